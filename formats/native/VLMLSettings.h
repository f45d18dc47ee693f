// The settings sections of a native drawing document: `Settings` (the
// drawing's settings and per-drawing variables as attributes of one
// element), `Thumbnail` (a PNG preview), `Template` (the template header)
// and `UcsTable` (the named UCSs).
//
// `Settings` is driven by one table of attribute descriptors in the order the
// attributes are written: name, value form, the default a reader takes for
// an absent or empty attribute, the correction a reader applies (a clamp, or
// "any value but 0 is 1"), when it is written, and where the value lives.
// Values that the canvas publishes are reached through the canvas's property
// table by property name, and the drawing variables through the drawing's
// variable table by variable name (so both behave exactly as the named
// setters do); the drafting group walks the drawing's drafting-field table,
// so a drafting field added there is written and read without a change here.
// Attributes whose variables the drawing does not carry yet stay in the table
// without a home: they are neither written nor read
// (SettingsAttributesWaiting lists them).
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/CADCanvasSettings.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

// Appends `Settings` to Root.
void WriteSettingsSection(pugi::xml_node Root, TCADCanvas& Canvas);
// Applies a `Settings` element to the canvas, attribute by attribute in the
// table's order (a later attribute wins over an earlier one of the same
// setting). `currentLayer` is left to the loader.
void ReadSettingsSection(pugi::xml_node Settings, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx);

// The dimension variables that a `Settings` element carries (present and not
// empty), applied again. The end of loading copies the current dimension
// style into the drawing's dimension variables; the drawing's own values
// (its overrides of the style) come back with this. Absent ones keep the
// style's values.
void ReadDimensionOverrides(pugi::xml_node Settings, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx);

// The attribute groups of `Settings` that are written and read as a whole.
// The UCS and UCS icon groups also travel on `Layout` elements (of the
// layout's paper drawing), so they take any element.
//
// The drafting group: every drafting field the drawing carries (snap, grid,
// polar and 3-D snap settings), `osMode` before `os3DMode`, the snap angle
// triple only when one of them is not 0. Reading starts from a fresh default
// record, applies the format's corrections (snapIsoPair outside 0..2 is 0, a
// polar angle outside (0, 360] is 90, a snap unit that is not positive takes
// its default, the additional polar angles are normalised) and stores it;
// `osMode`, when present, replaces the running object-snap kinds and switch.
void WriteDraftingAttrs(pugi::xml_node Element, TCADCanvas& Canvas);
void ReadDraftingAttrs(pugi::xml_node Element, TCADCanvas& Canvas);
// The current UCS: origin, X and Y axis, name (when not empty) and ortho kind
// (when not 0); nothing for an unnamed world UCS. Reading, only when `ucsXx`
// is present, builds the frame from the axes (the world frame when they make
// none) and makes it current without adding it to the UCS history.
void WriteUcsAttrs(pugi::xml_node Element, TCADCanvas& Canvas);
void ReadUcsAttrs(pugi::xml_node Element, TCADCanvas& Canvas);
// The UCS icon: `ucsIcon` (bit 1 shown, bit 2 at the origin; read masked with
// 3 only when present) and the style six from `ucsIconStyle` to
// `ucsIconSingle` (written only when one differs from its default, read only
// when `ucsIconStyle` is present).
void WriteUcsIconAttrs(pugi::xml_node Element, TCADCanvas& Canvas);
void ReadUcsIconAttrs(pugi::xml_node Element, TCADCanvas& Canvas);

// Appends `Thumbnail`: the canvas's current view captured at 256 x 192,
// encoded as PNG and Base64 (format "png", width, height).
void WriteThumbnailSection(pugi::xml_node Root, TCADCanvas& Canvas);
// Appends `Template` (version 1, the canvas's template description) when the
// description is not empty or FileName ends in ".vlt" (any letter case).
void WriteTemplateHeader(pugi::xml_node Root, TCADCanvas& Canvas, std::string_view FileName);
// `UcsTable` with one `Ucs` per named UCS; nothing when there is none.
void WriteUcsTableSection(pugi::xml_node Root, TCADCanvas& Canvas);
// The `UcsTable` under Root into the canvas's table; entries whose axes make
// no frame, or whose name the table refuses, are skipped.
void ReadUcsTableSection(pugi::xml_node Root, TCADCanvas& Canvas);

namespace velmo {

// The value forms of `Settings` attributes.
enum class TSettingsForm { Bool, Int, Float, Text, Color, Name, OsnapSet };

// One row of the `Settings` table.
struct TSettingsAttrInfo {
  std::string Name;  // the attribute; for a group, its first and last names joined by "…"
  TSettingsForm Form = TSettingsForm::Text;
  std::string Default;   // the text a reader takes for an absent or empty attribute
  bool Group = false;    // written and read by its own code
  bool Bound = false;    // a single attribute whose value has a home in the drawing
  bool Written = true;   // false: never written (read only, or without a home)
  bool Clamped = false;  // a value read is brought into [Min, Max]
  std::int64_t Min = 0;
  std::int64_t Max = 0;
  bool OneWhenNotZero = false;  // a value read other than 0 is stored as 1 (true)
};

// Every row in writing order.
std::vector<TSettingsAttrInfo> SettingsAttributes();
// The attribute names of `Settings` in writing order (homes or not).
std::vector<std::string> SettingsAttributeNames();
// The attributes the drawing has no variable for yet (with what they wait
// for where only a part of a row waits).
std::vector<std::string> SettingsAttributesWaiting();
// The value of a bound single attribute as its home holds it (monostate for
// an unknown name, a group or an attribute without a home).
TCanvasPropValue GetSettingsAttribute(TCADCanvas& Canvas, std::string_view Name);
// Stores Value in the home of a bound single attribute through its setter,
// without the reader's corrections; false when there is no such home or the
// setter refused the value.
bool SetSettingsAttribute(TCADCanvas& Canvas, std::string_view Name, const TCanvasPropValue& Value);

// A PNG file (8-bit RGBA, no interlace) of the pixels; Stride bytes per row.
std::string EncodePNG(int Width, int Height, int Stride, const std::uint8_t* RGBA);
// Standard Base64 with padding.
std::string Base64Encode(std::string_view Bytes);

}  // namespace velmo
