#include "render/LinetypeWalk.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "render/GeometryStyle.h"
#include "render/SHXFont.h"
#include "render/SHXParser.h"
#include "render/TextLayout.h"
#include "render/TextPlacement.h"
#include "render/TextStyle.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::int32_t R(double V) { return static_cast<std::int32_t>(velmo::RoundHalfEven(V)); }

bool HasClip(const TCADRenderContext& RC) {
  return RC.ClipRect.Right > RC.ClipRect.Left && RC.ClipRect.Bottom > RC.ClipRect.Top;
}

// [T0, T1] of the segment inside the clip rectangle grown by Margin
// (Liang-Barsky); false when it misses.
bool ClipParams(const TCADRenderContext& RC, double Margin, double X1, double Y1, double X2, double Y2, double& T0,
                double& T1) {
  const double l = RC.ClipRect.Left - Margin, r = RC.ClipRect.Right + Margin;
  const double t = RC.ClipRect.Top - Margin, b = RC.ClipRect.Bottom + Margin;
  const double dx = X2 - X1, dy = Y2 - Y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {X1 - l, r - X1, Y1 - t, b - Y1};
  T0 = 0.0;
  T1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double u = q[i] / p[i];
    if (p[i] < 0.0) {
      if (u > T1) return false;
      T0 = std::max(T0, u);
    } else {
      if (u < T0) return false;
      T1 = std::min(T1, u);
    }
  }
  return T0 <= T1;
}

// The text style a text element draws with: its own style, else "Standard".
const TCADTextStyle* ElementStyle(const TCADTextStyleLibrary* Styles, const TPatternElement& E) {
  if (!Styles) return nullptr;
  const TCADTextStyle* s = E.TextStyle.empty() ? nullptr : Styles->FindStyle(E.TextStyle);
  return s ? s : Styles->FindStyle("Standard");
}

}  // namespace

// ---------------------------------------------------------------------------
// Placement helpers
// ---------------------------------------------------------------------------

void ElementOffsetPoint(const TPatternElement& Element, double& PX, double& PY, double X, double Y,
                        double Direction, double WalkerScale) {
  const double ox = Element.OffsetX * WalkerScale;
  const double oy = Element.OffsetY * WalkerScale;
  PX = X + ox * std::cos(Direction) + oy * std::sin(Direction);
  PY = Y + ox * std::sin(Direction) - oy * std::cos(Direction);
}

double ElementSize(const TPatternElement& Element, double WalkerScale, double StyleHeight) {
  return StyleHeight > 0 ? StyleHeight * Element.Scale * WalkerScale : Element.Scale * WalkerScale;
}

double NormalizeDegrees(double A) {
  double r = A - std::floor((A + 180.0) / 360.0) * 360.0;
  if (r <= -179.999999999) r += 360.0;
  return r;
}

double ElementRotationRadians(const TPatternElement& Element, double Direction) {
  return Element.AbsoluteRotation ? -Element.Rotation * kPi / 180.0 : Direction - Element.Rotation * kPi / 180.0;
}

void ElementPlacement(const TPatternElement& Element, double& PX, double& PY, double& AngleDeg, double& Size,
                      double X, double Y, double Direction, double WalkerScale, double StyleHeight,
                      double TextWidth) {
  ElementOffsetPoint(Element, PX, PY, X, Y, Direction, WalkerScale);
  Size = ElementSize(Element, WalkerScale, StyleHeight);
  AngleDeg = NormalizeDegrees(Element.AbsoluteRotation ? Element.Rotation
                                                       : Element.Rotation - Direction * 180.0 / kPi);
  if (Element.Upright && (AngleDeg > 90.000000001 || AngleDeg <= -89.999999999)) {
    const double t = AngleDeg * kPi / 180.0;
    PX += TextWidth * std::cos(t) - Size * std::sin(t);
    PY -= TextWidth * std::sin(t) + Size * std::cos(t);
    AngleDeg = NormalizeDegrees(AngleDeg + 180.0);
  }
}

void DrawSHXText(TCADRenderContext& RC, const TSHXFont* Font, std::string_view Text, double X, double Y,
                 double Height, double AngleDeg, double WidthFactor, double ObliqueDeg) {
  if (!Font || Font->FAscent < 0.001) return;
  const double k = Height / Font->FAscent;
  const double q = std::tan(ObliqueDeg * kPi / 180.0);
  const double c = std::cos(AngleDeg * kPi / 180.0);
  const double s = std::sin(AngleDeg * kPi / 180.0);
  double p = 0.0;
  for (std::size_t pos = 0; pos < Text.size();) {
    const std::uint8_t code = NextSHXChar(Text, pos);
    const TSHXShape* shape = Font->GetShape(code);
    if (shape && shape->Vertices.size() >= 2) {
      bool first = true;
      for (const TSHXVertex& v : shape->Vertices) {
        const double u = v.X * k * WidthFactor + v.Y * k * q + p;
        const double w = v.Y * k;
        const std::int32_t sx = R(u * c - w * s + X);
        const std::int32_t sy = R(Y - (u * s + w * c));
        if (v.PenDown && !first)
          RC.LineTo(sx, sy);
        else
          RC.MoveTo(sx, sy);
        first = false;
      }
    }
    const TSHXGlyphMetrics& g = Font->FGlyphs[code];
    if (g.Defined) p += g.Advance * k * WidthFactor;
  }
}

// ---------------------------------------------------------------------------
// TPatternWalker
// ---------------------------------------------------------------------------

TPatternWalker::TPatternWalker(const TPatternElementArray& AElements, const TCADTextStyleLibrary* ATextStyles,
                               double AScale)
    : Elements(AElements), Scale(AScale), TextStyles(ATextStyles) {
  for (const TPatternElement& e : Elements) PatternLength += std::abs(e.Length) * Scale;
  if (!std::isfinite(PatternLength)) PatternLength = 0.0;
}

const TPatternElement& TPatternWalker::Current() const {
  return Elements[static_cast<std::size_t>(ElementIndex) % Elements.size()];
}

void TPatternWalker::CompleteElement() {
  ElementIndex = static_cast<std::int32_t>((static_cast<std::size_t>(ElementIndex) + 1) % Elements.size());
  Remaining = -1.0;
}

// How far outside the view a shape or text of this pattern can still reach
// into it: a walk skips what lies farther out.
double TPatternWalker::Margin() const {
  double m = 8.0 + PatternLength;
  for (const TPatternElement& e : Elements) {
    if (e.Kind == pekDash) continue;
    double height = 1.0;
    if (e.Kind == pekText)
      if (const TCADTextStyle* s = ElementStyle(TextStyles, e); s && s->Height > 0) height = s->Height;
    const double extent = e.Kind == pekText ? (2.0 + static_cast<double>(e.Text.size())) * height : 2.0;
    m += (std::abs(e.OffsetX) + std::abs(e.OffsetY) + std::abs(e.Scale) * extent) * Scale;
  }
  return std::isfinite(m) ? m : 1e300;
}

void TPatternWalker::Advance(double Distance) {
  if (Elements.empty()) return;
  while (Distance > 1e-6) {
    if (Remaining < 0 && ElementIndex == 0 && PatternLength > 0 && Distance >= PatternLength) {
      Distance -= std::floor(Distance / PatternLength) * PatternLength;
      continue;
    }
    if (Remaining < 0) Remaining = std::abs(Current().Length) * Scale;
    const double step = std::min(Remaining, Distance);
    Distance -= step;
    Remaining -= step;
    if (Remaining <= 1e-6) CompleteElement();
  }
}

void TPatternWalker::Walk(TCADRenderContext& RC, const TWalkGeometry& Geometry) {
  switch (Geometry.Kind) {
    case 0:
      WalkLine(RC, Geometry.X1, Geometry.Y1, Geometry.X2, Geometry.Y2);
      break;
    case 1:
      WalkArc(RC, Geometry.CX, Geometry.CY, Geometry.Radius, Geometry.A1, Geometry.A2);
      break;
    case 2:
      for (std::size_t i = 1; i < Geometry.Points.size(); ++i)
        WalkLine(RC, Geometry.Points[i - 1].X, Geometry.Points[i - 1].Y, Geometry.Points[i].X,
                 Geometry.Points[i].Y);
      break;
    default:
      break;
  }
}

void TPatternWalker::WalkLine(TCADRenderContext& RC, double X1, double Y1, double X2, double Y2) {
  const double len = std::hypot(X2 - X1, Y2 - Y1);
  if (!(len >= 1e-6) || !std::isfinite(len)) return;
  if (PatternLength < 0.5 || Elements.empty()) {
    RC.MoveTo(R(X1), R(Y1));
    RC.LineTo(R(X2), R(Y2));
    return;
  }
  const double d = std::atan2(Y2 - Y1, X2 - X1);
  double from = 0.0;
  double to = len;
  if (HasClip(RC)) {
    double t0 = 0.0, t1 = 1.0;
    if (!ClipParams(RC, Margin(), X1, Y1, X2, Y2, t0, t1)) {
      Advance(len);
      return;
    }
    from = t0 * len;
    to = t1 * len;
  }
  Advance(from);
  WalkLinePart(RC, X1, Y1, d, from, to);
  Advance(len - to);
}

void TPatternWalker::WalkLinePart(TCADRenderContext& RC, double X1, double Y1, double D, double From, double To) {
  const double c = std::cos(D);
  const double s = std::sin(D);
  double pos = From;
  while (pos < To - 1e-6) {
    if (++Steps > velmo::MaxPatternWalkSteps) return;
    const TPatternElement& e = Current();
    if (Remaining < 0) Remaining = std::abs(e.Length) * Scale;
    const double step = std::min(Remaining, To - pos);
    const double end = pos + step;
    if (e.Length > 0) {
      RC.MoveTo(R(X1 + pos * c), R(Y1 + pos * s));
      RC.LineTo(R(X1 + end * c), R(Y1 + end * s));
    } else if (e.Length == 0 && e.Kind == pekDash) {
      const TPen* pen = RC.GetPen();
      RC.SetPixel(R(X1 + pos * c), R(Y1 + pos * s), pen ? pen->Color : 0);
    }
    pos = end;
    Remaining -= step;
    if (Remaining <= 1e-6) {
      DrawElement(RC, e, X1 + pos * c, Y1 + pos * s, D);
      CompleteElement();
    }
  }
}

void TPatternWalker::WalkArc(TCADRenderContext& RC, double CX, double CY, double Radius, double A1, double A2) {
  const double sweep = A2 - A1;
  const double arcLen = std::abs(sweep) * Radius;
  if (!(arcLen >= 0.5) || !std::isfinite(arcLen)) return;
  auto point = [&](double a, std::int32_t& x, std::int32_t& y) {
    x = R(CX + Radius * std::cos(a));
    y = R(CY - Radius * std::sin(a));
  };
  auto chords = [&](double a, double b, std::int32_t n) {
    std::int32_t x = 0, y = 0;
    point(a, x, y);
    RC.MoveTo(x, y);
    for (std::int32_t k = 1; k <= n; ++k) {
      point(a + (b - a) * k / n, x, y);
      RC.LineTo(x, y);
    }
  };
  if (PatternLength < 0.5 || Elements.empty()) {
    chords(A1, A2, static_cast<std::int32_t>(std::max<double>(4.0, velmo::RoundHalfEven(arcLen / 2.0))));
    return;
  }
  const double dir = sweep < 0 ? -1.0 : 1.0;
  double pos = 0.0;
  while (pos < arcLen - 1e-6) {
    if (++Steps > velmo::MaxPatternWalkSteps) return;
    const TPatternElement& e = Current();
    if (Remaining < 0) Remaining = std::abs(e.Length) * Scale;
    const double step = std::min(Remaining, arcLen - pos);
    const double end = pos + step;
    const double a = A1 + dir * pos / Radius;
    const double b = A1 + dir * end / Radius;
    if (e.Length > 0) {
      chords(a, b, static_cast<std::int32_t>(std::max<double>(1.0, velmo::RoundHalfEven(step / 2.0))));
    } else if (e.Length == 0 && e.Kind == pekDash) {
      std::int32_t x = 0, y = 0;
      point(a, x, y);
      const TPen* pen = RC.GetPen();
      RC.SetPixel(x, y, pen ? pen->Color : 0);
    }
    pos = end;
    Remaining -= step;
    if (Remaining <= 1e-6) {
      double tangent = std::atan2(-std::cos(b), -std::sin(b));
      if (dir < 0) tangent += kPi;
      DrawElement(RC, e, CX + Radius * std::cos(b), CY - Radius * std::sin(b), tangent);
      CompleteElement();
    }
  }
}

void TPatternWalker::DrawElement(TCADRenderContext& RC, const TPatternElement& Element, double X, double Y,
                                 double Direction) {
  if (Element.Kind == pekShape)
    DrawShapeElement(RC, Element, X, Y, Direction);
  else if (Element.Kind == pekText)
    DrawTextElement(RC, Element, X, Y, Direction);
}

void TPatternWalker::DrawShapeElement(TCADRenderContext& RC, const TPatternElement& E, double X, double Y,
                                      double Direction) {
  if (!ShapeRegistry) return;
  const TSHXShape* shape = E.ShapeName.empty() ? nullptr : ShapeRegistry->FindShape(E.ShapeName, E.ShapeFile);
  if (!shape && E.ShapeNumber > 0) shape = ShapeRegistry->FindShapeNumber(E.ShapeNumber, E.ShapeFile);
  if (!shape) return;
  const double size = E.Scale * Scale;
  const double theta = ElementRotationRadians(E, Direction);
  double ox = 0.0, oy = 0.0;
  ElementOffsetPoint(E, ox, oy, X, Y, Direction, Scale);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  bool first = true;
  for (const TSHXVertex& v : shape->Vertices) {
    const double px = v.X * size;
    const double py = -v.Y * size;
    const std::int32_t sx = R(px * c - py * s + ox);
    const std::int32_t sy = R(px * s + py * c + oy);
    if (v.PenDown && !first)
      RC.LineTo(sx, sy);
    else
      RC.MoveTo(sx, sy);
    first = false;
  }
}

void TPatternWalker::DrawTextElement(TCADRenderContext& RC, const TPatternElement& E, double X, double Y,
                                     double Direction) {
  if (E.Text.empty()) return;
  double styleHeight = 0.0, widthFactor = 1.0, oblique = 0.0;
  std::string fontName = "Arial";
  bool isShx = false, bold = false, italic = false;
  if (const TCADTextStyle* style = ElementStyle(TextStyles, E)) {
    styleHeight = style->Height;
    if (style->WidthFactor > 0) widthFactor = style->WidthFactor;
    oblique = style->Oblique;
    if (!style->FontName.empty()) fontName = style->FontName;
    isShx = style->IsSHX;
    bold = style->Bold;
    italic = style->Italic;
  }
  const double size = ElementSize(E, Scale, styleHeight);
  if (!(size >= 0.5)) return;
  double px = 0.0, py = 0.0, angle = 0.0, placedSize = 0.0;
  if (isShx && SHXFontCache) {
    if (const TSHXFont* font = SHXFontCache->GetFont(fontName)) {
      const double w = font->TextWidth(E.Text, size, widthFactor);
      ElementPlacement(E, px, py, angle, placedSize, X, Y, Direction, Scale, styleHeight, w);
      DrawSHXText(RC, font, E.Text, px, py, placedSize, angle, widthFactor, oblique);
      return;
    }
  }
  const bool gl = RC.IsOpenGL();
  if (gl && RC.IsSuspended()) return;
  TFont* font = RC.GetFont();
  if (!font) return;
  const TFont savedFont = *font;
  velmo::TScopeExit restore([font, savedFont] { *font = savedFont; });
  std::int32_t pixels = std::max(1, R(size));
  if (gl) pixels = std::max(8, pixels);
  font->Name = SubstituteFontName(fontName);
  font->Style = (bold ? fsBold : 0u) | (italic ? fsItalic : 0u);
  if (const TPen* pen = RC.GetPen()) font->Color = pen->Color;
  font->Height = FontPointsToHeight(pixels);
  font->Orientation = 0;
  const double g = gl ? size / (std::abs(FontPointsToHeight(pixels)) * 0.72) : 1.0;
  const double w = RC.TextWidth(E.Text) * widthFactor * g;
  double ascent = RC.TextAscent();
  if (ascent < 1 || RC.TextHeight(E.Text) < ascent) ascent = velmo::RoundHalfEven(std::abs(font->Height) * 0.8);
  ElementPlacement(E, px, py, angle, placedSize, X, Y, Direction, Scale, styleHeight, w);
  TAffineMatrix2D m;
  TextPlacementMatrix(m, px, py, angle, widthFactor, oblique, false, false, ascent, 0, 0);
  if (g != 1.0) {
    m.A *= g;
    m.B *= g;
    m.C *= g;
    m.D *= g;
    m.E = (m.E - px) * g + px;
    m.F = (m.F - py) * g + py;
  }
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  RC.TextOutTransformed(E.Text, m);
}

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

void DrawComplexLinetypeSegment(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                std::int32_t Y2, const TLinetypeEntry* Entry, double Scale,
                                const TCADTextStyleLibrary* TextStyles) {
  if (Entry && Entry->HasComplexElements()) {
    TPatternWalker walker(Entry->GetElements(), TextStyles, Scale);
    walker.WalkLine(RC, X1, Y1, X2, Y2);
    return;
  }
  if (!Entry) {
    RC.MoveTo(X1, Y1);
    RC.LineTo(X2, Y2);
    return;
  }
  DrawPatternedLine(RC, X1, Y1, X2, Y2, Scale, Entry->GetDashPattern());
}

void DrawComplexLinetypeArc(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TLinetypeEntry* Entry,
                            const TCADTextStyleLibrary* TextStyles, double Radius, double StartAngle,
                            double EndAngle, double Scale) {
  if (Entry && Entry->HasComplexElements()) {
    TPatternWalker walker(Entry->GetElements(), TextStyles, Scale);
    walker.WalkArc(RC, CX, CY, Radius, StartAngle, EndAngle);
    return;
  }
  if (!Entry) {
    DrawPatternedArc(RC, CX, CY, GetBuiltinDashPattern(ltSolid), Radius, StartAngle, EndAngle, 1.0);
    return;
  }
  DrawPatternedArc(RC, CX, CY, Entry->GetDashPattern(), Radius, StartAngle, EndAngle, Scale);
}

void DrawComplexLinetype(TCADRenderContext& RC, std::span<const TPoint> Points, const TLinetypeEntry* Entry,
                         const TCADTextStyleLibrary* TextStyles, double Scale) {
  if (Points.size() < 2) return;
  if (Entry && Entry->HasComplexElements()) {
    TPatternWalker walker(Entry->GetElements(), TextStyles, Scale);
    for (std::size_t i = 1; i < Points.size(); ++i)
      walker.WalkLine(RC, Points[i - 1].X, Points[i - 1].Y, Points[i].X, Points[i].Y);
    return;
  }
  if (!Entry) {
    DrawDashedPolyline(RC, Points, GetBuiltinDashPattern(ltSolid), 1.0);
    return;
  }
  DrawDashedPolyline(RC, Points, Entry->GetDashPattern(), Scale);
}

void DrawComplexLinetypeWorld(TCADRenderContext& RC, const TViewportParams& View, const TPoint3DArray& Points,
                              bool Closed, const TLinetypeEntry* Entry, double Scale, const TDashPattern& Dashes) {
  if (Points.size() < 2) return;
  TPointArray screen;
  screen.reserve(Points.size() + 1);
  for (const TPoint3D& p : Points) screen.push_back(WorldToScreen(p, View));
  if (Closed) screen.push_back(screen.front());
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  if (Entry && Entry->HasComplexElements())
    DrawComplexLinetype(RC, screen, Entry, View.TextStyles, Scale);
  else
    DrawDashedPolyline(RC, screen, Dashes, Scale);
}
