// The settings sections of a native drawing document: `Settings` (the
// drawing's settings and per-drawing variables as attributes of one
// element), `Thumbnail` (a PNG preview), `Template` (the template header)
// and `UcsTable` (the named UCSs).
//
// `Settings` is driven by one table of attribute descriptors in the order the
// attributes are written: name, value form, the default a reader takes for
// an absent or empty attribute, and where the value lives. Values that the
// canvas publishes are reached through the canvas's property table by
// property name (so they behave exactly as the named setters do); the
// drafting group walks the drawing's drafting-field table, so a drafting
// field added there is written and read without a change here; the rest are
// drawing variables. Attributes whose variables the drawing does not carry
// yet stay in the table without a home: they are neither written nor read
// (SettingsAttributesWaiting lists them).
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "formats/native/VLMLValues.h"

class TCADCanvas;

// Appends `Settings` to Root.
void WriteSettingsSection(pugi::xml_node Root, TCADCanvas& Canvas);
// Applies a `Settings` element to the canvas, attribute by attribute in the
// table's order (a later attribute wins over an earlier one of the same
// setting). `currentLayer` is left to the loader.
void ReadSettingsSection(pugi::xml_node Settings, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx);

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

// The attribute names of `Settings` in writing order (homes or not).
std::vector<std::string> SettingsAttributeNames();
// The attributes the drawing has no variable for yet.
std::vector<std::string> SettingsAttributesWaiting();

// A PNG file (8-bit RGBA, no interlace) of the pixels; Stride bytes per row.
std::string EncodePNG(int Width, int Height, int Stride, const std::uint8_t* RGBA);
// Standard Base64 with padding.
std::string Base64Encode(std::string_view Bytes);

}  // namespace velmo
