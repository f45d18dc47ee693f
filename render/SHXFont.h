// SHX files as text fonts, and the program's SHX font cache.
//
// A TSHXFont wraps one TSHXFile whose shape numbers are character codes 0 to
// 255 and keeps per-character metrics taken from the glyph shapes: where the
// next glyph starts (the x of the glyph's last vertex), how far it rises and
// falls. The font height in shape units (FAscent) is record 0's "above"
// value, else the tallest printable ASCII glyph; text height / FAscent turns
// shape units into drawing units or pixels.
//
// Text is UTF-8. NextSHXChar maps each character to a code: Latin-1
// characters (U+0080..U+00FF: the degree sign, plus-minus, diameter and
// accented letters) to the codes 128..255, everything above to "?".
//
// The cache (one per program, SHXFontCache) loads each font once by name from
// the program's font folders and the user's support paths. A name comes from
// a drawing or a text style: it is a file name, never a path (only its
// file-name part is used), and it is found in a folder whatever the letter
// case of the file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/CADRenderContext.h"
#include "render/SHXParser.h"

struct TSHXGlyphMetrics {
  double Advance = 0.0;  // x of the glyph's last vertex: where the next glyph starts
  double Top = 0.0;      // highest y, never below 0
  double Bottom = 0.0;   // lowest y, never above 0
  bool Defined = false;  // the glyph has full metrics and moves the pen
};

// Decodes the UTF-8 character at Pos (0-based), moves Pos past it and returns
// its code point when below 256, else '?' (63). A byte that starts no valid
// sequence moves Pos by one and reads as that byte (a Latin-1 character).
std::uint8_t NextSHXChar(std::string_view Text, std::size_t& Pos);

class TSHXFont {
 public:
  // Takes File over when OwnsFile (the cache's fonts do); otherwise File
  // must outlive the font.
  TSHXFont(TSHXFile* File, std::string Name, bool OwnsFile);
  ~TSHXFont();
  TSHXFont(const TSHXFont&) = delete;
  TSHXFont& operator=(const TSHXFont&) = delete;

  TSHXFile* FFile = nullptr;
  bool FOwnsFile = false;
  std::string FName;      // the cache key
  double FAscent = 0.0;   // the font height in shape units
  double FDescent = 0.0;  // the lowest y of the glyphs 33..126 (0 or negative)
  std::array<TSHXGlyphMetrics, 256> FGlyphs{};

  // The glyph of a code: the file's first shape with that number; nullptr.
  const TSHXShape* GetShape(std::uint8_t Code) const { return shapes_[Code]; }
  void GetGlyphMetrics(TSHXGlyphMetrics& Metrics, std::uint8_t Code) const { Metrics = FGlyphs[Code]; }
  // Sum of the advances of Text's characters at Height (drawing units or
  // pixels per FAscent) and WidthFactor; 0 for an empty text.
  double TextWidth(std::string_view Text, double Height, double WidthFactor) const;

 private:
  void BuildMetrics();
  std::array<const TSHXShape*, 256> shapes_{};
};

class TSHXFontCache {
 public:
  TSHXFontCache() = default;
  TSHXFontCache(const TSHXFontCache&) = delete;
  TSHXFontCache& operator=(const TSHXFontCache&) = delete;

  // Key (upper-cased file name without extension) -> font.
  std::map<std::string, std::unique_ptr<TSHXFont>, velmo::NameLessIgnoreCase> FFonts;
  // Extra folders searched after the program's own, in the order added.
  std::vector<std::string> FSearchPaths;

  // The index of Folder in FSearchPaths, appended when new.
  std::int32_t RegisterName(const std::string& Folder);
  // The font of that name ("romans", "ROMANS.SHX", "fonts/romans.shx" all
  // name one font), loaded on first use; nullptr when it cannot be found or
  // loaded (then searched again on the next request).
  TSHXFont* GetFont(std::string_view Name);
  // Where the font file is: resources/fonts, resources/linetypes and fonts
  // below the program folder, then every registered folder; the file name
  // matched exactly first and then ignoring ASCII case. "" when none has it.
  void FindFontFile(std::string& Path, std::string_view Name) const;
  std::unique_ptr<TSHXFont> LoadFont(const std::string& Key) const;
};

// The program's font cache; nullptr until start-up (or a test) installs one
// (velmo::TResourceManagerScope does). Not owned by this pointer.
extern TSHXFontCache* SHXFontCache;

// Single-line text as line segments through an OpenGL render context, with
// subpixel coordinates: the origin (baseline start) at (X, Y) in pixels,
// Height in pixels, Rotation in degrees counter-clockwise, obliquing angle
// in degrees; MirrorX draws the text backwards, MirrorY upside down. Nothing
// for a non-OpenGL context, an empty text, a missing font or a height
// below 1.
void DrawSHXTextGL(TCADRenderContext& RC, std::string_view Text, const TSHXFont* Font, TColor Color, bool MirrorX,
                   bool MirrorY, double X, double Y, double Height, double Rotation, double WidthFactor,
                   double Oblique);

// The same strokes through any render context: on a context that draws
// whole pixels only (LineSegmentF's base) the ends are rounded.
void DrawSHXTextStrokes(TCADRenderContext& RC, std::string_view Text, const TSHXFont* Font, TColor Color,
                        bool MirrorX, bool MirrorY, double X, double Y, double Height, double Rotation,
                        double WidthFactor, double Oblique);

// (Width, Height) in whole units of Text at Height: (0, 0) without a font,
// for an empty text or a height below 1.
std::pair<std::int32_t, std::int32_t> SHXTextSize(const TSHXFont* Font, std::string_view Text, double Height,
                                                 double WidthFactor);
