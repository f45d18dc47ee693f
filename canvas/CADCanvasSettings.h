// The published settings of TCADCanvas as data.
//
// Every published property of the canvas has one descriptor in a fixed table:
// its name, kind, type name, default, range rule, whether a change repaints,
// and a getter and setter that go through the canvas's own property accessors
// (so a write through the table behaves exactly like a write through the
// named setter: an equal value is ignored, a range-checked value outside its
// range is ignored or clamped as the property's rule says, and a change
// repaints where the property does). The native drawing-settings section, the
// system variables and the options dialogs walk the table by name.
//
// The enumerations of the view's display settings are declared here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class TCADCanvas;

// Corner of the UCS axes gizmo.
enum TUCSGizmoCorner : std::int32_t { ugcBottomLeft, ugcTopLeft, ugcTopRight, ugcBottomRight };
// Corner of the view cube.
enum TViewCubeCorner : std::int32_t { vcBottomLeft, vcTopLeft, vcTopRight, vcBottomRight };
// Shapes of the north arrow.
enum TNorthArrowStyle : std::int32_t {
  nasSimpleArrow,
  nasCompassRose,
  nasOrnateArrow,
  nasCircleArrow,
  nasCalligraphic,
  nasBoldCircle,
  nasEngineeringArrow
};
// Corner of the north arrow.
enum TNorthArrowCorner : std::int32_t { nacTopLeft, nacTopRight, nacBottomLeft, nacBottomRight };
// What Esc does to the in-place text editor, as the host answers it.
enum TMTextEscapeAction : std::int32_t { meaCommit, meaCancel, meaContinue };

// What a published property holds.
enum TCanvasPropKind : std::int32_t {
  cpkControl,  // a property of the window control itself (alignment, tab order, mouse events)
  cpkBoolean,
  cpkInteger,  // 32-bit integer
  cpkByte,     // 0..255
  cpkDouble,
  cpkColor,    // $00BBGGRR colour value
  cpkEnum,     // ordinal of an enumeration
  cpkSet,      // bit mask of a set of enumeration values (bit n = value n)
  cpkString,
  cpkObject,   // an object of the drawing or a linked control (read-only here)
  cpkEvent     // an event handler
};

// How a setter treats a value outside [Min, Max].
enum TCanvasPropRange : std::int32_t {
  cprNone,    // no range
  cprIgnore,  // the value is refused silently; the old one stays
  cprClamp    // the value is brought into the range first
};

// When a change of the value asks for a repaint.
enum TCanvasPropRepaint : std::int32_t {
  cpwNever,
  cpwAlways,
  cpwWhileGridVisible,   // only while GridVisible
  cpwWhileRulersVisible  // only while RulerVisible
};

// A property value: nothing, a Boolean, an integer (integers, bytes,
// colours, enumeration ordinals and set masks), a Double or a string.
using TCanvasPropValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct TCanvasPropertyDesc {
  std::string_view Name;      // the property name
  TCanvasPropKind Kind;
  std::string_view TypeName;  // the declared type ("Boolean", "LongInt", "TGridStyle", ...)
  // The default of a new canvas. For objects and events: whether one is
  // present (true for the canvas's own objects, false for nil); monostate
  // for window properties and values of objects not yet built.
  TCanvasPropValue Default;
  TCanvasPropRange Range = cprNone;
  double Min = 0.0;  // the range, inclusive (enumerations: 0 .. last ordinal)
  double Max = 0.0;
  TCanvasPropRepaint Repaint = cpwNever;
  // The value now. For objects and events: whether one is assigned. nullptr
  // for window properties.
  TCanvasPropValue (*Get)(const TCADCanvas& Canvas) = nullptr;
  // nullptr for read-only properties. Called only with a value of the
  // property's kind (SetCanvasProperty checks it).
  void (*Set)(TCADCanvas& Canvas, const TCanvasPropValue& Value) = nullptr;
  bool ReadOnly() const { return Set == nullptr; }
};

// Every published property in declaration order (148 entries).
const std::vector<TCanvasPropertyDesc>& CanvasPublishedProperties();
// The property of that name (ASCII case-insensitive); nullptr when none.
const TCanvasPropertyDesc* FindCanvasProperty(std::string_view Name);
// The property's value; monostate for an unknown name or a window property.
TCanvasPropValue GetCanvasProperty(const TCADCanvas& Canvas, std::string_view Name);
// Writes through the property's setter. False for an unknown name, a
// read-only property, or a value of another kind (an integer is accepted
// for a Double property, and converted); true otherwise, also when the setter
// ignored the value as equal or out of range.
bool SetCanvasProperty(TCADCanvas& Canvas, std::string_view Name, const TCanvasPropValue& Value);
