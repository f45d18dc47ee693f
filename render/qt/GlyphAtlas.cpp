#include "render/qt/GlyphAtlas.h"

#include <QOpenGLFunctions_2_1>
#include <QPainter>
#include <algorithm>
#include <array>
#include <charconv>

#include "core/NumberText.h"
#include "render/qt/GLFunctions.h"
#include "core/TextUtils.h"

using velmo::LowerAscii;

namespace velmo {

namespace {

constexpr std::array<std::int32_t, 23> kHeightBuckets = {6,  7,  8,  10, 12,  14,  16,  19,  22,  26,  32, 38,
                                                          45, 54, 64, 76, 90, 108, 128, 152, 181, 215, 256};

std::string EncodeUtf8(std::uint16_t Code) {
  std::string s;
  if (Code < 0x80) {
    s += static_cast<char>(Code);
  } else if (Code < 0x800) {
    s += static_cast<char>(0xC0 | (Code >> 6));
    s += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (Code >> 12));
    s += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (Code & 0x3F));
  }
  return s;
}

void AppendInt(std::string& s, std::int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& A, const std::string& B) const {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    return static_cast<unsigned char>(LowerAscii(a)) < static_cast<unsigned char>(LowerAscii(b));
  });
}

std::pair<std::int32_t, double> QuantizeGlyphHeight(std::int32_t Height) {
  const std::int64_t m = Height < 0 ? -static_cast<std::int64_t>(Height) : Height;
  std::int32_t bucket = 0;
  if (m > 256)
    bucket = 256;
  else if (m <= 6)
    bucket = static_cast<std::int32_t>(m);
  else
    bucket = *std::lower_bound(kHeightBuckets.begin(), kHeightBuckets.end(), m);
  const double scale = bucket > 0 ? static_cast<double>(m) / bucket : 1.0;
  return {Height < 0 ? -bucket : bucket, scale};
}

std::uint16_t NextGlyphCode(std::string_view Text, std::size_t& Pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
  const auto cont = [&](std::size_t i) { return i < Text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned b0 = byte(Pos);
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(Pos + 1)) {
    const unsigned code = ((b0 & 0x1F) << 6) | (byte(Pos + 1) & 0x3F);
    Pos += 2;
    return static_cast<std::uint16_t>(code);
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(Pos + 1) && cont(Pos + 2)) {
    const unsigned b1 = byte(Pos + 1);
    // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
    if (!(b0 == 0xE0 && b1 < 0xA0) && !(b0 == 0xED && b1 > 0x9F)) {
      const unsigned code = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (byte(Pos + 2) & 0x3F);
      Pos += 3;
      return static_cast<std::uint16_t>(code);
    }
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(Pos + 1) && cont(Pos + 2) && cont(Pos + 3)) {
    const unsigned b1 = byte(Pos + 1);
    if (!(b0 == 0xF0 && b1 < 0x90) && !(b0 == 0xF4 && b1 > 0x8F)) {
      Pos += 4;
      return 0xFFFD;  // beyond the 16-bit range of the atlas
    }
  }
  Pos += 1;
  return static_cast<std::uint16_t>(b0);
}

}  // namespace velmo

using velmo::CurrentGLFunctions;

TGLGlyphAtlas::TGLGlyphAtlas() : Bitmap(1, 1, QImage::Format_RGB32) {}

TGLGlyphAtlas::~TGLGlyphAtlas() {
  Glyphs.clear();
  if (TextureId != 0) {
    if (QOpenGLFunctions_2_1* gl = CurrentGLFunctions()) {
      const GLuint id = TextureId;
      gl->glDeleteTextures(1, &id);
    }
  }
}

void TGLGlyphAtlas::DropGlyphs() {
  Glyphs.clear();
  CursorX = 1;
  CursorY = 1;
  RowHeight = 0;
  ++clearCount_;
}

void TGLGlyphAtlas::Clear() {
  DropGlyphs();
  if (TextureId != 0) {
    if (QOpenGLFunctions_2_1* gl = CurrentGLFunctions()) {
      const GLuint id = TextureId;
      gl->glDeleteTextures(1, &id);
    }
  }
  TextureId = 0;
  TextureReady = false;
}

void TGLGlyphAtlas::Invalidate() {
  DropGlyphs();
  TextureId = 0;
  TextureReady = false;
}

std::string TGLGlyphAtlas::MakeKey(const std::string& FontName, std::int32_t Bucket, std::int32_t Style,
                                   std::uint16_t Code) {
  std::string key = FontName;
  key += '|';
  velmo::AppendInt(key, Bucket);
  key += '|';
  velmo::AppendInt(key, Style & 3);
  key += '|';
  velmo::AppendInt(key, Code);
  return key;
}

void TGLGlyphAtlas::EnsureTexture() {
  if (TextureId != 0) return;
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl) return;
  // Glyphs laid out while there was no texture are in no texture: start
  // the packing again with the new one.
  if (!Glyphs.empty()) DropGlyphs();
  GLuint id = 0;
  gl->glGenTextures(1, &id);
  if (id == 0) return;
  gl->glBindTexture(GL_TEXTURE_2D, id);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Start from transparent texels so that the gaps between glyphs stay empty
  // under linear filtering.
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(AtlasWidth) * AtlasHeight * 4, 0);
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AtlasWidth, AtlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  TextureId = id;
  TextureReady = true;
}

void TGLGlyphAtlas::SetBitmapFont(const std::string& FontName, std::int32_t Height, std::int32_t Style) {
  BitmapCanvas.Font.Name = FontName;
  BitmapCanvas.Font.Height = Height;
  BitmapCanvas.Font.Size = 0;
  BitmapCanvas.Font.Style = static_cast<std::uint32_t>(Style) & (fsBold | fsItalic);
  BitmapCanvas.Font.Orientation = 0;
}

TGlyphInfo TGLGlyphAtlas::GetGlyph(const std::string& FontName, std::int32_t Bucket, std::int32_t Style,
                                   std::uint16_t Code) {
  std::string key = MakeKey(FontName, Bucket, Style, Code);
  if (auto it = Glyphs.find(key); it != Glyphs.end()) return *it->second;
  auto info = std::make_unique<TGlyphInfo>();
  RenderGlyph(FontName, Bucket, Style, Code, *info);
  // Added after rendering: a Clear while rendering cannot free it.
  const TGlyphInfo copy = *info;
  Glyphs.emplace(std::move(key), std::move(info));
  return copy;
}

void TGLGlyphAtlas::RenderGlyph(const std::string& FontName, std::int32_t Bucket, std::int32_t Style,
                                std::uint16_t Code, TGlyphInfo& Info) {
  Info.Valid = false;
  EnsureTexture();
  const std::string s = velmo::EncodeUtf8(Code);
  SetBitmapFont(FontName, Bucket, Style);
  const std::int32_t w = BitmapCanvas.TextWidth(s);
  const std::int32_t h = BitmapCanvas.TextHeight(s);
  if (w < 1 || h < 1 || w + 2 > AtlasWidth || h + 2 > AtlasHeight) {
    // No ink cell (or one larger than the whole atlas): the character only
    // advances the pen.
    Info = TGlyphInfo{};
    Info.Height = h;
    Info.Advance = std::max(w, 1);
    Info.Valid = true;
    return;
  }
  if (CursorX + w + 1 > AtlasWidth) {
    CursorX = 1;
    CursorY += RowHeight + 1;
    RowHeight = 0;
  }
  if (CursorY + h + 1 > AtlasHeight) {
    Clear();
    EnsureTexture();
  }

  Bitmap = QImage(w, h, QImage::Format_RGB32);
  Bitmap.fill(Qt::black);
  {
    QPainter painter(&Bitmap);
    BitmapCanvas.SetPainter(&painter);
    BitmapCanvas.Font.Color = 0xFFFFFF;
    BitmapCanvas.Brush.Style = TBrushStyle::bsClear;
    BitmapCanvas.TextOut(0, 0, s);
    BitmapCanvas.SetPainter(nullptr);
  }
  // White on black: the red channel is the coverage.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::size_t k = 0;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Bitmap.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      pixels[k++] = 255;
      pixels[k++] = 255;
      pixels[k++] = 255;
      pixels[k++] = static_cast<std::uint8_t>(qRed(line[x]));
    }
  }
  if (TextureId != 0) {
    if (QOpenGLFunctions_2_1* gl = CurrentGLFunctions()) {
      gl->glBindTexture(GL_TEXTURE_2D, TextureId);
      gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      gl->glTexSubImage2D(GL_TEXTURE_2D, 0, CursorX, CursorY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
  }
  Info.U0 = static_cast<float>(CursorX) / static_cast<float>(AtlasWidth);
  Info.V0 = static_cast<float>(CursorY) / static_cast<float>(AtlasHeight);
  Info.U1 = static_cast<float>(CursorX + w) / static_cast<float>(AtlasWidth);
  Info.V1 = static_cast<float>(CursorY + h) / static_cast<float>(AtlasHeight);
  Info.Width = w;
  Info.Height = h;
  Info.Advance = w;
  Info.Valid = true;
  CursorX += w + 1;
  RowHeight = std::max(RowHeight, h);
}

std::vector<TGlyphInfo> TGLGlyphAtlas::GlyphsOf(std::string_view Text, const std::string& FontName,
                                                std::int32_t Bucket, std::int32_t Style) {
  std::vector<TGlyphInfo> glyphs;
  // A text that fills the atlas half-way through clears it; the second pass
  // then finds every glyph of the text in the fresh texture.
  for (int pass = 0; pass < 2; ++pass) {
    const std::uint32_t clears = clearCount_;
    glyphs.clear();
    for (std::size_t pos = 0; pos < Text.size();)
      glyphs.push_back(GetGlyph(FontName, Bucket, Style, velmo::NextGlyphCode(Text, pos)));
    if (clearCount_ == clears) break;
  }
  return glyphs;
}

std::pair<std::int32_t, std::int32_t> TGLGlyphAtlas::MeasureText(const std::string& FontName, std::int32_t Height,
                                                                 std::int32_t Style, std::string_view Text) {
  const auto [bucket, scale] = velmo::QuantizeGlyphHeight(Height);
  std::int64_t width = 0;
  std::int32_t height = 0;
  for (std::size_t pos = 0; pos < Text.size();) {
    const TGlyphInfo g = GetGlyph(FontName, bucket, Style, velmo::NextGlyphCode(Text, pos));
    width += g.Advance;
    height = std::max(height, g.Height);
  }
  if (scale != 1.0) {
    width = velmo::RoundHalfEven(static_cast<double>(width) * scale);
    height = static_cast<std::int32_t>(velmo::RoundHalfEven(height * scale));
  }
  return {static_cast<std::int32_t>(width), height};
}

std::int32_t TGLGlyphAtlas::Ascent(const std::string& FontName, std::int32_t Height, std::int32_t Style) {
  SetBitmapFont(FontName, Height, Style);
  return velmo::QtCanvasTextAscent(&BitmapCanvas);
}

namespace {

void BeginAtlasQuads(QOpenGLFunctions_2_1* gl, GLuint Texture, TColor Color) {
  gl->glEnable(GL_TEXTURE_2D);
  gl->glBindTexture(GL_TEXTURE_2D, Texture);
  gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const std::uint32_t rgb = velmo::ColorToRGB(Color);
  gl->glColor4ub(static_cast<GLubyte>(rgb & 0xFF), static_cast<GLubyte>((rgb >> 8) & 0xFF),
                 static_cast<GLubyte>((rgb >> 16) & 0xFF), 255);
}

void EndAtlasQuads(QOpenGLFunctions_2_1* gl) {
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  gl->glDisable(GL_TEXTURE_2D);
}

}  // namespace

void GLDrawAtlasText(TGLGlyphAtlas& Atlas, std::int32_t X, std::int32_t Y, std::string_view Text,
                     const std::string& FontName, std::int32_t Height, std::int32_t Style, TColor Color,
                     std::int32_t Orientation) {
  if (Text.empty()) return;
  Atlas.EnsureTexture();
  const auto [bucket, scale] = velmo::QuantizeGlyphHeight(Height);
  // Every glyph goes into the texture before the first quad is drawn.
  const std::vector<TGlyphInfo> glyphs = Atlas.GlyphsOf(Text, FontName, bucket, Style);
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl || Atlas.TextureId == 0) return;

  const bool transformed = Orientation != 0 || scale != 1.0;
  BeginAtlasQuads(gl, Atlas.TextureId, Color);
  std::int32_t pen = X, top = Y;
  if (transformed) {
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPushMatrix();
    gl->glTranslatef(static_cast<GLfloat>(X), static_cast<GLfloat>(Y), 0.0f);
    gl->glRotatef(static_cast<GLfloat>(Orientation / 10.0), 0.0f, 0.0f, 1.0f);
    if (scale != 1.0) gl->glScalef(static_cast<GLfloat>(scale), static_cast<GLfloat>(scale), 1.0f);
    pen = 0;
    top = 0;
  }
  gl->glBegin(GL_QUADS);
  for (const TGlyphInfo& g : glyphs) {
    if (g.Valid && g.Width > 0) {
      gl->glTexCoord2f(g.U0, g.V0);
      gl->glVertex2i(pen, top);
      gl->glTexCoord2f(g.U1, g.V0);
      gl->glVertex2i(pen + g.Width, top);
      gl->glTexCoord2f(g.U1, g.V1);
      gl->glVertex2i(pen + g.Width, top + g.Height);
      gl->glTexCoord2f(g.U0, g.V1);
      gl->glVertex2i(pen, top + g.Height);
    }
    pen += g.Advance;
  }
  gl->glEnd();
  if (transformed) gl->glPopMatrix();
  EndAtlasQuads(gl);
}

void TGLGlyphAtlas::DrawTextTransformed(std::string_view Text, const std::string& FontName, std::int32_t Height,
                                        std::int32_t Style, TColor Color, const TAffineMatrix2D& M) {
  if (Text.empty()) return;
  EnsureTexture();
  const auto [bucket, scale] = velmo::QuantizeGlyphHeight(Height);
  const std::vector<TGlyphInfo> glyphs = GlyphsOf(Text, FontName, bucket, Style);
  QOpenGLFunctions_2_1* gl = CurrentGLFunctions();
  if (!gl || TextureId == 0) return;

  TAffineMatrix2D m = M;
  m.A *= scale;
  m.B *= scale;
  m.C *= scale;
  m.D *= scale;
  BeginAtlasQuads(gl, TextureId, Color);
  gl->glBegin(GL_QUADS);
  std::int32_t pen = 0;
  const auto vertex = [&](double u, double v, float s, float t) {
    double x = 0, y = 0;
    ApplyAffine2D(m, u, v, x, y);
    gl->glTexCoord2f(s, t);
    gl->glVertex2d(x, y);
  };
  for (const TGlyphInfo& g : glyphs) {
    if (g.Valid && g.Width > 0) {
      vertex(pen, 0, g.U0, g.V0);
      vertex(pen + g.Width, 0, g.U1, g.V0);
      vertex(pen + g.Width, g.Height, g.U1, g.V1);
      vertex(pen, g.Height, g.U0, g.V1);
    }
    pen += g.Advance;
  }
  gl->glEnd();
  EndAtlasQuads(gl);
}
