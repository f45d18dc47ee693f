// Screen text in OpenGL from one texture: each character is rasterised once
// (per font, height bucket and style) with Qt's font rasteriser, its
// coverage copied into a 1024 x 1024 RGBA texture, and afterwards every
// occurrence of it is one textured quad. Heights are quantised to a short
// list of buckets and the quads scaled to the exact height; when the texture
// is full the whole atlas is thrown away and refilled on demand.
//
// Every operation that touches the texture needs the view's OpenGL context
// current. Without a current context the atlas still measures text (glyphs
// are rasterised but neither uploaded nor kept) and draws nothing.
#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/CADRenderContext.h"
#include "render/qt/QtCanvas.h"

struct TGlyphInfo {
  // Texture coordinates of the glyph's cell, top-left and bottom-right, as
  // fractions of the atlas size.
  float U0 = 0.0f;
  float V0 = 0.0f;
  float U1 = 0.0f;
  float V1 = 0.0f;
  std::int32_t Width = 0;   // the cell in pixels
  std::int32_t Height = 0;
  std::int32_t Advance = 0;  // pen advance in pixels
  bool Valid = false;
};

namespace velmo {

// Orders glyph keys ignoring ASCII letter case.
struct CaseInsensitiveLess {
  bool operator()(const std::string& A, const std::string& B) const;
};

// The bucket a font height is rasterised at (same sign as Height) and the
// scale that brings the bucket back to the height.
std::pair<std::int32_t, double> QuantizeGlyphHeight(std::int32_t Height);

// Decodes UTF-8 one character at a time from Pos (advanced past it). A byte
// that starts no valid sequence is one character with that byte's value;
// characters beyond U+FFFF become U+FFFD.
std::uint16_t NextGlyphCode(std::string_view Text, std::size_t& Pos);

}  // namespace velmo

class TGLGlyphAtlas {
 public:
  TGLGlyphAtlas();
  ~TGLGlyphAtlas();
  TGLGlyphAtlas(const TGLGlyphAtlas&) = delete;
  TGLGlyphAtlas& operator=(const TGLGlyphAtlas&) = delete;

  std::uint32_t TextureId = 0;  // 0 while no texture exists
  std::int32_t AtlasWidth = 1024;
  std::int32_t AtlasHeight = 1024;
  std::int32_t CursorX = 1;  // where the next glyph goes
  std::int32_t CursorY = 1;
  std::int32_t RowHeight = 0;  // tallest glyph of the current row
  // Key -> glyph; keys compare ignoring letter case.
  std::map<std::string, std::unique_ptr<TGlyphInfo>, velmo::CaseInsensitiveLess> Glyphs;
  // The surface glyphs are rasterised on, and its canvas (fonts, measuring).
  QImage Bitmap;
  TCanvas BitmapCanvas;
  bool TextureReady = false;

  // Forgets every glyph and deletes the texture.
  void Clear();
  // Forgets every glyph and the texture name without deleting it (the
  // context that held it is gone).
  void Invalidate();
  // Width and height in pixels of Text drawn through the atlas.
  std::pair<std::int32_t, std::int32_t> MeasureText(const std::string& FontName, std::int32_t Height,
                                                    std::int32_t Style, std::string_view Text);
  std::int32_t Ascent(const std::string& FontName, std::int32_t Height, std::int32_t Style);
  // Text placed by an affine record (see TAffineMatrix2D).
  void DrawTextTransformed(std::string_view Text, const std::string& FontName, std::int32_t Height,
                           std::int32_t Style, TColor Color, const TAffineMatrix2D& M);

  // "Font name|bucket|style|code" with style = bold 1 + italic 2.
  static std::string MakeKey(const std::string& FontName, std::int32_t Bucket, std::int32_t Style,
                             std::uint16_t Code);
  // Creates the texture when there is none (and a context is current).
  void EnsureTexture();
  TGlyphInfo GetGlyph(const std::string& FontName, std::int32_t Bucket, std::int32_t Style, std::uint16_t Code);
  void RenderGlyph(const std::string& FontName, std::int32_t Bucket, std::int32_t Style, std::uint16_t Code,
                   TGlyphInfo& Info);

  // Times the atlas was emptied because it was full or cleared.
  std::uint32_t ClearCount() const { return clearCount_; }

 private:
  friend void GLDrawAtlasText(TGLGlyphAtlas& Atlas, std::int32_t X, std::int32_t Y, std::string_view Text,
                              const std::string& FontName, std::int32_t Height, std::int32_t Style, TColor Color,
                              std::int32_t Orientation);
  void SetBitmapFont(const std::string& FontName, std::int32_t Height, std::int32_t Style);
  // Every glyph of Text at the bucket size, all in the texture at once.
  std::vector<TGlyphInfo> GlyphsOf(std::string_view Text, const std::string& FontName, std::int32_t Bucket,
                                   std::int32_t Style);
  void DropGlyphs();

  std::uint32_t clearCount_ = 0;
};

// Draws Text with its top-left at (X, Y), turned about it by Orientation
// tenths of a degree from +x towards +y of the window-pixel frame (clockwise
// on screen for a positive value).
void GLDrawAtlasText(TGLGlyphAtlas& Atlas, std::int32_t X, std::int32_t Y, std::string_view Text,
                     const std::string& FontName, std::int32_t Height, std::int32_t Style, TColor Color,
                     std::int32_t Orientation);
