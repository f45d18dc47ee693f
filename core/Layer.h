// Layers and linetypes of a drawing.
//
// A drawing's layers are TLayer objects held by the drawing variables in a
// TFPGObjectList<TLayer>; its linetypes are TLinetypeEntry objects in a
// TLinetypeList, a list with a name index that ignores case. Entities refer to
// one layer each and resolve ByLayer colour, linetype, lineweight and
// transparency through it; they draw named linetypes through the linetype
// list. The module also holds the two conversions between transparency
// percentages (layers) and opacity bytes (fills).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/ObjectList.h"

class TDrawObject;

// Incremented whenever a layer is created, destroyed or given a new name.
// Readers that cache anything derived from layer names compare it with the
// value they last saw.
extern std::int32_t LayerChangeCount;

// ===========================================================================
// TLayer
// ===========================================================================

class TLayer {
 public:
  // A white, solid, on, thawed, unlocked, printable layer with the default
  // lineweight (-3), transparency 0 and plot style "Normal". Increments
  // LayerChangeCount.
  explicit TLayer(std::string_view AName);
  // Increments LayerChangeCount. The member entities are not touched (the
  // drawing moves or removes them first); should any still be listed, they
  // forget that they were.
  ~TLayer();
  TLayer(const TLayer&) = delete;
  TLayer& operator=(const TLayer&) = delete;

  // Fields in declared order (native attribute names in brackets).
  std::string Name;                  // ("name")
  std::int32_t Color = 0xFFFFFF;     // RGB, red in the low byte ("color")
  TLineType LineType = ltSolid;      // built-in linetype ("lineType")
  std::int32_t Lineweight = -3;      // 1/100 mm; -3 Default ("lineWidth")
  bool Visible = true;               // the layer is on ("visible")
  bool Frozen = false;               // ("frozen")
  bool Locked = false;               // ("locked")
  bool Printable = true;             // plotted ("printable")
  bool NewVpFrozen = false;          // frozen in new layout viewports ("newVpFrozen")
  std::int32_t Transparency = 0;     // percent, kept within 0..90 ("transparency")
  std::string PlotStyle = "Normal";  // ("plotStyle")
  std::string Description;           // ("description")
  std::string CustomLinetype;        // linetype list name; overrides LineType when set ("customLt")
  std::string Material;              // ("material")
  bool Unreconciled = false;         // ("unreconciled")
  // The entities on this layer; the list is the layer's, the entities are not.
  // The order of the list means nothing. Change it only through AddMember and
  // RemoveMember: each member records its position in the list
  // (TDrawObject::MemberIndex), which makes both operations take constant
  // time.
  TFPGObjectList<TDrawObject> Members{false};

  // Nothing when S equals Name (case-sensitive); otherwise stores it and
  // increments LayerChangeCount.
  void SetName(std::string_view S);
  void SetOn(bool B) { Visible = B; }
  void SetFrozen(bool B) { Frozen = B; }
  void SetLocked(bool B) { Locked = B; }
  // Stores P clamped to 0..90.
  void SetTransparency(std::int32_t P);
  // Visible and not Frozen.
  bool IsVisible() const { return Visible && !Frozen; }
  // Adds E unless it is nullptr or already a member. An entity is listed by
  // one layer only: a member of another layer leaves that layer's list first.
  void AddMember(TDrawObject* E);
  // Removes E when it is a member; nullptr is ignored. The last member takes
  // the freed position.
  void RemoveMember(TDrawObject* E);
  // E is in Members.
  bool HasMember(const TDrawObject* E) const;
  // A new layer named Name + " Copy" with the colour, linetype, lineweight,
  // flags, transparency, plot style, description and material copied; the
  // custom linetype, Unreconciled and the members are not copied.
  std::unique_ptr<TLayer> Clone() const;
};

// ===========================================================================
// Linetype definitions
// ===========================================================================

enum TPatternElementKind : std::int32_t { pekDash, pekShape, pekText };

// One element of a linetype definition (native attribute names in brackets).
// A default element is a dot: a dash of length 0 with every other field zero
// or empty.
struct TPatternElement {
  TPatternElementKind Kind = pekDash;  // ("kind")
  double Length = 0.0;                 // positive dash, negative gap, 0 dot ("len")
  double Scale = 0.0;                  // shape or text scale ("scale")
  double Rotation = 0.0;               // degrees ("rot")
  bool AbsoluteRotation = false;       // rotation absolute, not relative to the line ("absRot")
  double OffsetX = 0.0;                // along the line ("ox")
  double OffsetY = 0.0;                // across the line ("oy")
  std::string ShapeName;               // ("shapeName")
  std::int32_t ShapeNumber = 0;        // ("shapeNumber")
  std::string ShapeFile;               // ("shapeFile")
  std::string Text;                    // ("text")
  std::string TextStyle;               // ("style")
  bool Upright = false;                // ("upright")
  friend bool operator==(const TPatternElement&, const TPatternElement&) = default;
};

class TLinetypeEntry {
 public:
  // One pekDash element per length, every other element field zero or empty.
  TLinetypeEntry(std::string_view AName, std::string_view ADescription, const std::vector<double>& Lengths,
                 bool ABuiltin);
  // A copy of the elements.
  TLinetypeEntry(std::string_view AName, std::string_view ADescription,
                 const std::vector<TPatternElement>& AElements, bool ABuiltin);
  TLinetypeEntry(const TLinetypeEntry&) = delete;
  TLinetypeEntry& operator=(const TLinetypeEntry&) = delete;

  std::vector<TPatternElement> Elements;  // the definition in order
  // The Length of every pekDash element, in order; rebuilt from Elements.
  std::vector<double> DashLengths;
  std::int32_t DashCount = 0;
  // The sum of |Length| over all elements, dashes and complex elements alike.
  double PatternLength = 0.0;
  std::string Name;
  std::string Description;
  // A built-in linetype; the native writer does not save built-in entries.
  bool Builtin = false;

  // Replaces the elements (and rebuilds DashLengths, DashCount, PatternLength).
  void SetElements(const std::vector<TPatternElement>& AElements);
  // (DashLengths, DashCount); no array (nullptr) when the count is 0. The
  // pattern points into this entry and is valid until its elements change.
  TDashPattern GetDashPattern() const;
  // True when any element is not a pekDash.
  bool HasComplexElements() const;
  // A copy of Elements.
  std::vector<TPatternElement> GetElements() const { return Elements; }

 private:
  void Rebuild();
};

namespace velmo {
// Orders names ignoring ASCII letter case (the comparison of table names).
struct NameLessIgnoreCase {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const;
};
}  // namespace velmo

// The drawing's linetypes: an ordered list, owning or not as created, with a
// name index that ignores case. When two entries share a name, the index (and
// so Find) keeps the first one added while both stay in the list.
//
// Add, Delete, Clear and Extract keep the index; the base operations that
// would bypass it (Insert, Put, Remove, Assign, AddList) are not offered.
class TLinetypeList : public TFPGObjectList<TLinetypeEntry> {
 public:
  explicit TLinetypeList(bool AFreeObjects = true) : TFPGObjectList<TLinetypeEntry>(AFreeObjects) {}
  ~TLinetypeList();

  // Name -> entry, ignoring case; duplicates are silently ignored.
  std::map<std::string, TLinetypeEntry*, velmo::NameLessIgnoreCase> NameIndex;

  // Appends E; when E is not nullptr its name goes into the index.
  int Add(TLinetypeEntry* E);
  // The entry whose name equals Name ignoring case; nullptr when none.
  TLinetypeEntry* Find(std::string_view Name) const;
  // Removes the entry at Index (freeing it when owning) and its name from
  // the index. An index that raised EListError leaves everything unchanged.
  void Delete(int Index);
  // Takes E out of the list (never freeing it) and out of the index; nullptr
  // when E is not in the list.
  TLinetypeEntry* Extract(TLinetypeEntry* E);
  // Empties the list and the index.
  void Clear();

 private:
  using TFPGObjectList<TLinetypeEntry>::Insert;
  using TFPGObjectList<TLinetypeEntry>::Put;
  using TFPGObjectList<TLinetypeEntry>::Remove;
  using TFPGObjectList<TLinetypeEntry>::Assign;
  using TFPGObjectList<TLinetypeEntry>::AddList;
  // Drops E's name from the index when the index maps it to E, and then
  // indexes the first remaining entry of that name, if any.
  void Unindex(TLinetypeEntry* E);
};

// ===========================================================================
// Transparency conversions
// ===========================================================================

// Percentage (clamped to 0..90) to opacity byte: trunc((1 - P/100) * 255).
std::uint8_t TransparencyToAlpha(std::int32_t P);
// Opacity byte to percentage: round((255 - A) * 100 / 255), ties to even,
// clamped to 0..90.
std::int32_t AlphaToTransparency(std::uint8_t A);
