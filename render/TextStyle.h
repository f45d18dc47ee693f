// Text styles: a named font with a fixed or variable height, width factor,
// obliquing angle and style flags, and the owning list of a drawing's
// styles. Text and multiline-text entities, complex linetypes with text
// elements and the resource manager's built-in and SHX styles look styles up
// by name here.
//
// Only the style data and the lookups the drawing resources need live here;
// the extended data kept from DXF and DWG style records is carried by the
// annotation entities' code when they arrive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCADTextStyle {
 public:
  std::string Handle;       // handle of the style record it was read with
  std::string Name;         // style name
  std::string Description;  // free description
  std::string FontName = "Arial";  // a TrueType family or an SHX file name
  std::string BigFontName;  // big-font file name
  double Height = 0.0;      // fixed text height; 0 = variable
  double WidthFactor = 1.0;
  double Oblique = 0.0;     // degrees
  double LastHeight = 0.0;
  std::int32_t Flags = 0;            // standard flags of the style record
  std::int32_t GenerationFlags = 0;  // text generation flags
  bool Bold = false;
  bool Italic = false;
  bool IsSHX = false;  // FontName is an SHX font
  bool Backwards = false;
  bool UpsideDown = false;
  bool Vertical = false;
  bool Annotative = false;
  bool MatchOrientation = false;

  std::unique_ptr<TCADTextStyle> Clone() const { return std::make_unique<TCADTextStyle>(*this); }
};

// A drawing's text styles in insertion order; owns them. Names are not
// unique: lookups find the first.
class TCADTextStyleLibrary {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(styles_.size()); }
  // Raises EListError outside 0..Count-1.
  TCADTextStyle* GetItem(std::int32_t Index) const;
  // Takes the style over and returns it.
  TCADTextStyle* Add(std::unique_ptr<TCADTextStyle> Style);
  // The first style whose name equals Name ignoring ASCII case; nullptr.
  TCADTextStyle* FindStyle(std::string_view Name) const;
  // Deletes the last style of that name; "Standard" is never removed.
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
