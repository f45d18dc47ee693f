// Text styles: a named font with a fixed or variable height, width factor,
// obliquing angle and style flags, and the owning list of a drawing's
// styles. Every drawing keeps one TCADTextStyleLibrary (the canvas's
// TextStyleLibrary slot); text and multiline-text entities, complex linetypes
// with text elements, the renderer, the style editors and the exchange codecs
// look styles up by name there. The resource manager's registry of preset
// styles uses the same style record.
//
// Names are not unique: a library may hold two styles of one name, or of
// names that differ only in letter case (a DXF or DWG file can bring both).
// A lookup answers the first style whose name matches exactly and, when no
// name matches exactly, the first whose name matches ignoring ASCII case, so
// a text keeps the style it names even when another style's name differs
// from it only in case. The library never substitutes a missing style: each
// caller chooses its own fallback.
//
// A style read from a DXF or DWG style record keeps the groups that map to
// none of its fields, and the record's extended data, as TOpaquePair items in
// file order, so that they can be written back unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DXFTables.h"

class TCADTextStyle {
 public:
  std::string Handle;       // handle of the style record it was read with
  std::string Name;         // style name
  std::string Description;  // free description
  std::string FontName = "Arial";  // a TrueType family or an SHX file name
  std::string BigFontName;  // big-font file name (DXF group 4)
  double Height = 0.0;      // fixed text height; 0 = variable
  double WidthFactor = 1.0;
  double Oblique = 0.0;     // degrees
  double LastHeight = 0.0;  // last height used (DXF group 42)
  std::int32_t Flags = 0;            // standard flags of the style record (DXF 70)
  std::int32_t GenerationFlags = 0;  // text generation flags (DXF 71)
  bool Bold = false;
  bool Italic = false;
  bool IsSHX = false;  // FontName is an SHX font
  bool Backwards = false;
  bool UpsideDown = false;
  bool Vertical = false;
  bool Annotative = false;
  bool MatchOrientation = false;
  // Extended data and unmapped groups kept from the file, in file order.
  std::vector<TOpaquePair> XData;

  // A new style with every field and every extended-data item copied.
  std::unique_ptr<TCADTextStyle> Clone() const { return std::make_unique<TCADTextStyle>(*this); }

  // Append one kept item of kind 0, 1 or 2.
  void AddXDataInt(std::int32_t Code, std::int64_t Value);
  void AddXDataReal(std::int32_t Code, double Value);
  void AddXDataString(std::int32_t Code, std::string_view Value);
  void ClearXData() { XData.clear(); }
  // Annotative from the kept extended data: under an application name (1001)
  // "AcadAnnotative" (ASCII case ignored, blanks and control characters
  // around it dropped) the second 1070 item gives the flag (not 0 is true);
  // every 1001 starts the count anew. Without such an item the flag stays.
  void ReadAnnotativeXData();
};

// A drawing's text styles in insertion order; owns them.
class TCADTextStyleLibrary {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(styles_.size()); }
  // Raises EListError outside 0..Count-1.
  TCADTextStyle* GetItem(std::int32_t Index) const;
  // Takes the style over and returns it. Names are not compared.
  TCADTextStyle* Add(std::unique_ptr<TCADTextStyle> Style);
  // The first style named exactly Name, else the first whose name equals
  // Name ignoring ASCII case (only a-z fold, no blanks trimmed); nullptr.
  TCADTextStyle* FindStyle(std::string_view Name) const;
  // The index FindStyle's style has; -1 when none.
  std::int32_t IndexOf(std::string_view Name) const;
  // Deletes one style of that name: the last one named exactly Name, else
  // the last one whose name matches ignoring ASCII case. "Standard" (in any
  // letter case) is never removed; an unknown name does nothing.
  void Remove(std::string_view Name);
  void Clear() { styles_.clear(); }
  // Clear, then the five built-in styles "Standard", "Title", "Subtitle",
  // "Annotative" and "Mono".
  void CreateDefaults();

 private:
  std::vector<std::unique_ptr<TCADTextStyle>> styles_;
};

namespace velmo {

// The five built-in styles, in order (name, description, font, bold,
// italic, annotative); shared by the drawing's defaults and the resource
// manager's text style registry.
struct TBuiltinTextStyle {
  const char* Name;
  const char* Description;
  const char* FontName;
  bool Bold;
  bool Italic;
  bool Annotative;
};
extern const TBuiltinTextStyle BuiltinTextStyles[5];

}  // namespace velmo
