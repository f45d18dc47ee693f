// TCADText: painting through the render context, with the TrueType face of
// the text's font or the strokes of its style's SHX font, honouring
// alignment, rotation, width factor, obliquing, mirroring, aligned and fit
// stretching, quick-text display and the field background; multiline
// attributes line by line.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "entities/CADText.h"
#include "render/SHXFont.h"
#include "render/TextLayout.h"
#include "render/TextPlacement.h"
#include "render/TextStyle.h"

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

std::int32_t RoundInt(double V) { return static_cast<std::int32_t>(velmo::RoundHalfEven(V)); }

void ProjectBox(TPointArray& Out, const TPoint3DArray& Box, const TViewportParams& View) {
  Out.clear();
  Out.reserve(Box.size());
  for (const TPoint3D& p : Box) Out.push_back(WorldToScreen(p, View));
}

}  // namespace

void TCADText::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (AttribMultiline && !DrawingLines && Text.find("\\P") != std::string::npos) {
    DrawLines(RC, View);
    return;
  }
  DrawOne(RC, View, Text, GetPoint(0), AlignPt);
}

void TCADText::DrawLines(TCADRenderContext& RC, const TViewportParams& View) {
  const std::vector<std::string> lines = SplitAttribLines();
  const double pitch = Height * 5.0 / 3.0;
  const double shift = LineBlockShift(static_cast<int>(lines.size()));
  const double r = Rotation / kDegPerRad;
  const double sx = std::sin(r), sy = -std::cos(r);
  DrawingLines = true;
  velmo::TScopeExit done([this] { DrawingLines = false; });
  const TPoint3D insert = GetPoint(0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double offset = (static_cast<double>(i) - shift) * pitch;
    const TPoint3D d{offset * sx, offset * sy, 0.0};
    DrawOne(RC, View, lines[i], PointAdd(insert, d), PointAdd(AlignPt, d));
  }
}

void TCADText::DrawOne(TCADRenderContext& RC, const TViewportParams& View, std::string_view LineText,
                       const TPoint3D& Insert, const TPoint3D& Align) {
  const bool gl = RC.IsOpenGL();
  if (gl && RC.IsSuspended()) return;
  if (Points.empty()) return;
  const TColor color = GetEffectiveColor(RC.Frame);
  const std::string display = DecodeTextControlCodes(LineText);
  const bool wholeText = !DrawingLines;

  // Quick text: only the outline box.
  if (View.QuickText) {
    TPoint3DArray box;
    LineBox(box, display, Insert, Align, wholeText);
    if (box.size() < 2) return;
    TPointArray screen;
    ProjectBox(screen, box, View);
    if (TPen* pen = RC.GetPen()) {
      pen->Style = TPenStyle::psSolid;
      pen->Width = 1;
      pen->Color = color;
    }
    RC.Polyline(screen);
    return;
  }
  if (!FieldCode.empty()) {
    TPoint3DArray box;
    LineBox(box, display, Insert, Align, wholeText);
    TPointArray screen;
    ProjectBox(screen, box, View);
    DrawFieldBackground(RC, screen);
  }

  // The font: the entity's, replaced by its style's.
  std::string fontName = FontName;
  double height = Height;
  bool bold = Bold, italic = Italic;
  const TCADTextStyle* style = nullptr;
  if (View.TextStyles && !StyleName.empty()) style = View.TextStyles->FindStyle(StyleName);
  if (style) {
    fontName = style->FontName;
    bold = style->Bold;
    italic = style->Italic;
    if (style->Height > 0) height = style->Height;
  }
  double ph = (View.ScaleX + View.ScaleY) * 0.5 * height;
  std::int32_t fpx = std::max(1, RoundInt(ph));
  if (gl) {
    ph = std::max(ph, 0.01);
    fpx = std::max(fpx, 8);
  } else {
    ph = std::max(ph, 1.0);
  }
  const bool backwards = (GenerationFlags & 2) != 0 || (style && style->Backwards);
  const bool upsideDown = (GenerationFlags & 4) != 0 || (style && style->UpsideDown);

  const TPoint p0 = WorldToScreen(Insert, View);
  const bool stretched = HAlign == thaAligned || HAlign == thaFit;
  const bool aligned = HAlign != thaLeft || VAlign != tvaBaseline;
  const TPoint anchor = (!aligned || stretched) ? p0 : WorldToScreen(Align, View);
  double rot = Rotation;
  if (!View.Is3D) {
    const double r = Rotation / kDegPerRad;
    double dx = 1.0, dy = 0.0;
    ScreenDirection(Insert, TPoint3D{Insert.X + std::cos(r), Insert.Y + std::sin(r), Insert.Z}, View, dx, dy);
    rot = std::atan2(-dy, dx) * kDegPerRad;
  }
  const double w = WidthFactor <= 0 ? 1.0 : WidthFactor;

  // Aligned and fit texts span the screen distance between their points.
  double alignedFactor = 1.0, fitFactor = 1.0;
  auto stretch = [&](double TextWidthPx) {
    if (!stretched) return;
    const TPoint p1 = WorldToScreen(Align, View);
    const double ddx = p1.X - p0.X, ddy = p1.Y - p0.Y;
    const double a = std::hypot(ddx, ddy);
    if (a < 1 || TextWidthPx < 1) return;
    rot = std::atan2(-ddy, ddx) * kDegPerRad;
    (HAlign == thaAligned ? alignedFactor : fitFactor) = a / TextWidthPx;
  };

  const TSHXFont* shx = nullptr;
  if (style && style->IsSHX && SHXFontCache) shx = SHXFontCache->GetFont(fontName);
  if (shx) {
    const double widthPx = SHXTextSize(shx, display, ph, w).first;
    if (ph > 0) StoreMeasuredWidth(widthPx * height / ph, height);
    const double descent = shx->FAscent > 0 ? ph * (-shx->FDescent / shx->FAscent) : 0.0;
    double ox = 0.0, oy = 0.0;
    if (stretched)
      stretch(widthPx);
    else
      TextAlignmentOffset(HAlign, VAlign, backwards, upsideDown, ox, oy, widthPx, ph, descent, 1.0);
    TAffineMatrix2D m;
    TextPlacementMatrix(m, anchor.X, anchor.Y, rot, 1.0, 0.0, false, false, 0.0, ox, oy);
    double sx = 0.0, sy = 0.0;
    ApplyAffine2D(m, 0.0, 0.0, sx, sy);
    DrawSHXTextStrokes(RC, display, shx, color, backwards, upsideDown, sx, sy, ph * alignedFactor, rot,
                       w * fitFactor, ObliqueAngle);
    return;
  }

  TFont* font = RC.GetFont();
  if (!font) return;
  font->Name = SubstituteFontName(fontName);
  font->Style = (bold ? fsBold : 0u) | (italic ? fsItalic : 0u);
  font->Color = color;
  font->Size = 0;
  font->Height = FontPointsToHeight(fpx);
  font->Orientation = 0;
  const double tw = RC.TextWidth(display);
  const double th = RC.TextHeight(display);
  double asc = RC.TextAscent();
  if (asc < 1 || th < asc) asc = velmo::RoundHalfEven(std::abs(font->Height) * 0.8);
  const double descent = std::max(0.0, th - asc);
  if (fpx >= 1) StoreMeasuredWidth(tw * w * height / fpx, height);
  double ox = 0.0, oy = 0.0;
  if (stretched)
    stretch(tw * w);
  else
    TextAlignmentOffset(HAlign, VAlign, backwards, upsideDown, ox, oy, tw, fpx, descent, w);
  TAffineMatrix2D m;
  TextPlacementMatrix(m, anchor.X, anchor.Y, rot, w * fitFactor, ObliqueAngle, backwards, upsideDown,
                      asc * alignedFactor, ox, oy);
  if (alignedFactor != 1.0) {
    m.A *= alignedFactor;
    m.B *= alignedFactor;
    m.C *= alignedFactor;
    m.D *= alignedFactor;
  }
  if (gl) {
    const double k = ph / (std::abs(FontPointsToHeight(fpx)) * 0.72);
    m.A *= k;
    m.B *= k;
    m.C *= k;
    m.D *= k;
    m.E = (m.E - anchor.X) * k + anchor.X;
    m.F = (m.F - anchor.Y) * k + anchor.Y;
  }
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  RC.TextOutTransformed(display, m);
}
