#include "render/SHXFont.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "core/DebugLog.h"
#include "core/ProgramFolder.h"
#include "core/TextUtils.h"

TSHXFontCache* SHXFontCache = nullptr;

namespace {

// Length of the UTF-8 sequence starting at Pos and its code point; 0 for a
// byte that starts no valid sequence.
std::size_t DecodeUtf8(std::string_view Text, std::size_t Pos, std::uint32_t& Code) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(Text[i]); };
  const std::uint8_t lead = b(Pos);
  if (lead < 0x80) {
    Code = lead;
    return 1;
  }
  std::size_t len = 0;
  std::uint32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (Pos + len > Text.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((b(Pos + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(Pos + i) & 0x3F);
  }
  // Overlong forms, surrogates and values above U+10FFFF are invalid.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  Code = cp;
  return len;
}

}  // namespace

std::uint8_t NextSHXChar(std::string_view Text, std::size_t& Pos) {
  if (Pos >= Text.size()) return 0;
  std::uint32_t cp = 0;
  const std::size_t len = DecodeUtf8(Text, Pos, cp);
  if (len == 0) {
    // An invalid byte advances one at a time and reads as itself when it
    // could be a Latin-1 character.
    const std::uint8_t byte = static_cast<std::uint8_t>(Text[Pos]);
    ++Pos;
    return byte;
  }
  Pos += len;
  return cp < 256 ? static_cast<std::uint8_t>(cp) : std::uint8_t{'?'};
}

// ---------------------------------------------------------------------------
// TSHXFont
// ---------------------------------------------------------------------------

TSHXFont::TSHXFont(TSHXFile* File, std::string Name, bool OwnsFile)
    : FFile(File), FOwnsFile(OwnsFile), FName(std::move(Name)) {
  // The first shape of each number in name order, once: glyph lookups are
  // then constant-time.
  if (FFile)
    for (auto it = FFile->FShapes.rbegin(); it != FFile->FShapes.rend(); ++it) {
      const std::int32_t n = it->second->Number;
      if (n >= 0 && n < 256) shapes_[static_cast<std::size_t>(n)] = it->second.get();
    }
  BuildMetrics();
}

TSHXFont::~TSHXFont() {
  if (FOwnsFile) delete FFile;
}

void TSHXFont::BuildMetrics() {
  FAscent = 0.0;
  FDescent = 0.0;
  for (TSHXGlyphMetrics& g : FGlyphs) g = TSHXGlyphMetrics{8.0, 12.0, 0.0, false};
  FGlyphs[32].Defined = true;
  for (int code = 32; code < 256; ++code) {
    const TSHXShape* shape = shapes_[static_cast<std::size_t>(code)];
    if (!shape || shape->Vertices.empty()) continue;
    TSHXGlyphMetrics& g = FGlyphs[static_cast<std::size_t>(code)];
    g.Advance = shape->Vertices.back().X;
    if (code == 32) continue;
    double top = 0.0;
    double bottom = 0.0;
    for (const TSHXVertex& v : shape->Vertices) {
      top = std::max(top, v.Y);
      bottom = std::min(bottom, v.Y);
    }
    g.Top = top;
    g.Bottom = bottom;
    // Glyphs above 126 (Latin-1 letters, the degree sign, plus-minus and
    // diameter) get full metrics too, so that they move the pen like any
    // other character instead of being drawn over the next one; only the
    // printable ASCII glyphs decide the font's height.
    g.Defined = true;
    if (code <= 126) {
      FAscent = std::max(FAscent, top);
      FDescent = std::min(FDescent, bottom);
    }
  }
  if (FFile && FFile->Above > 0) FAscent = FFile->Above;
  if (FAscent < 1.0) FAscent = 12.0;
}

double TSHXFont::TextWidth(std::string_view Text, double Height, double WidthFactor) const {
  if (Text.empty() || FAscent == 0.0) return 0.0;
  const double k = Height / FAscent * WidthFactor;
  double w = 0.0;
  for (std::size_t pos = 0; pos < Text.size();) w += FGlyphs[NextSHXChar(Text, pos)].Advance * k;
  return w;
}

// ---------------------------------------------------------------------------
// TSHXFontCache
// ---------------------------------------------------------------------------

std::int32_t TSHXFontCache::RegisterName(const std::string& Folder) {
  const auto it = std::find(FSearchPaths.begin(), FSearchPaths.end(), Folder);
  if (it != FSearchPaths.end()) return static_cast<std::int32_t>(it - FSearchPaths.begin());
  FSearchPaths.push_back(Folder);
  return static_cast<std::int32_t>(FSearchPaths.size()) - 1;
}

namespace {

// The cache key of a font name: the file-name part without its extension,
// upper-cased; "" for a name that is no plain file name.
std::string FontKey(std::string_view Name) {
  std::string base = velmo::ResourceFileName(Name);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return velmo::AsciiUpper(base);
}

}  // namespace

TSHXFont* TSHXFontCache::GetFont(std::string_view Name) {
  const std::string key = FontKey(Name);
  if (key.empty()) return nullptr;
  if (const auto it = FFonts.find(key); it != FFonts.end()) return it->second.get();
  std::unique_ptr<TSHXFont> font = LoadFont(key);
  if (!font) {
    DebugLogFmt("SHX", "GetFont: FAILED to load \"%s\"", key);
    return nullptr;
  }
  DebugLogFmt("SHX", "GetFont: LOADED \"%s\" ascent=%.1f glyphs=%d", key, font->FAscent,
              static_cast<std::int64_t>(font->FFile ? font->FFile->ShapeCount() : 0));
  TSHXFont* raw = font.get();
  FFonts[key] = std::move(font);
  return raw;
}

void TSHXFontCache::FindFontFile(std::string& Path, std::string_view Name) const {
  Path.clear();
  std::string f = velmo::AsciiLower(velmo::ResourceFileName(Name));
  if (f.empty()) return;
  const std::size_t dot = f.rfind('.');
  if (dot == std::string::npos || f.substr(dot) != ".shx") f += ".shx";
  std::vector<std::string> folders;
  const std::string app = velmo::ProgramFolder();
  if (!app.empty()) {
    folders.push_back(app + "resources/fonts");
    folders.push_back(app + "resources/linetypes");
    folders.push_back(app + "fonts");
  }
  folders.insert(folders.end(), FSearchPaths.begin(), FSearchPaths.end());
  for (const std::string& folder : folders) {
    Path = FindFileInFolder(folder, f);
    if (!Path.empty()) return;
  }
  DebugLogFmt("SHX", "FindFontFile: NOT FOUND \"%s\"", f);
}

std::unique_ptr<TSHXFont> TSHXFontCache::LoadFont(const std::string& Key) const {
  std::string path;
  FindFontFile(path, Key);
  if (path.empty()) return nullptr;
  try {
    auto file = std::make_unique<TSHXFile>();
    file->LoadFromFile(path);
    auto font = std::make_unique<TSHXFont>(file.get(), Key, true);
    file.release();
    return font;
  } catch (const std::exception& e) {
    DebugLog("SHX", "font not loaded: " + path + " (" + e.what() + ")");
    return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Drawing and measuring
// ---------------------------------------------------------------------------

void DrawSHXTextGL(TCADRenderContext& RC, std::string_view Text, const TSHXFont* Font, TColor Color, bool MirrorX,
                   bool MirrorY, double X, double Y, double Height, double Rotation, double WidthFactor,
                   double Oblique) {
  if (!RC.IsOpenGL()) return;
  DrawSHXTextStrokes(RC, Text, Font, Color, MirrorX, MirrorY, X, Y, Height, Rotation, WidthFactor, Oblique);
}

void DrawSHXTextStrokes(TCADRenderContext& RC, std::string_view Text, const TSHXFont* Font, TColor Color,
                        bool MirrorX, bool MirrorY, double X, double Y, double Height, double Rotation,
                        double WidthFactor, double Oblique) {
  if (Text.empty() || !Font || Height < 1.0 || Font->FAscent < 0.001) return;
  const double k = Height / Font->FAscent;
  const double t = std::tan(Oblique * std::numbers::pi / 180.0);
  const double s = std::sin(Rotation * std::numbers::pi / 180.0);
  const double c = std::cos(Rotation * std::numbers::pi / 180.0);
  const double mx = MirrorX ? -1.0 : 1.0;
  const double my = MirrorY ? -1.0 : 1.0;
  TPen* pen = RC.GetPen();
  TPen saved;
  if (pen) {
    saved = *pen;
    pen->Color = Color;
    pen->Width = 1;
    pen->Style = TPenStyle::psSolid;
  }
  double p = 0.0;
  for (std::size_t pos = 0; pos < Text.size();) {
    const std::uint8_t code = NextSHXChar(Text, pos);
    const TSHXGlyphMetrics& g = Font->FGlyphs[code];
    const TSHXShape* shape = Font->GetShape(code);
    if (shape && shape->Vertices.size() >= 2) {
      double px = 0.0;
      double py = 0.0;
      for (std::size_t i = 0; i < shape->Vertices.size(); ++i) {
        const TSHXVertex& v = shape->Vertices[i];
        const double lx = (v.X * k * WidthFactor + v.Y * k * t + p) * mx;
        const double ly = v.Y * k * my;
        const double sx = X + lx * c - ly * s;
        const double sy = Y - (lx * s + ly * c);
        if (i >= 1 && v.PenDown) RC.LineSegmentF(px, py, sx, sy);
        px = sx;
        py = sy;
      }
    }
    if (g.Defined) p += g.Advance * k * WidthFactor;
  }
  if (pen) *pen = saved;
}

std::pair<std::int32_t, std::int32_t> SHXTextSize(const TSHXFont* Font, std::string_view Text, double Height,
                                                 double WidthFactor) {
  if (!Font || Text.empty() || Height < 1.0) return {0, 0};
  return {static_cast<std::int32_t>(std::nearbyint(Font->TextWidth(Text, Height, WidthFactor))),
          static_cast<std::int32_t>(std::nearbyint(Height))};
}
