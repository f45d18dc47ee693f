#include "render/GeometryStyle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"

using velmo::SameTextAscii;

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Nearest integer (ties to even) as a screen coordinate; saturates.
std::int32_t RoundPx(double V) {
  const std::int64_t R = velmo::RoundHalfEven(V);
  if (R > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (R < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(R);
}

std::int32_t ClampToInt32(std::int64_t V) {
  if (V > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (V < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(V);
}

TColor PenColour(TCADRenderContext& RC) {
  const TPen* Pen = RC.GetPen();
  return Pen != nullptr ? Pen->Color : 0;
}

// No elements, or the single element 0: the solid pattern.
bool IsSolidPattern(const TDashPattern& Pattern) {
  return Pattern.Count <= 0 || Pattern.Elements == nullptr || (Pattern.Count == 1 && Pattern.Elements[0] == 0.0);
}

// The pattern's length in pixels.
double PatternPixels(const TDashPattern& Pattern, double Scale) {
  double Total = 0.0;
  for (int i = 0; i < Pattern.Count; ++i) Total += std::fabs(Pattern.Elements[i]) * Scale;
  return Total;
}

// --- The view bound of dash walking --------------------------------------------
//
// Walking a pattern restarts identically after two whole patterns (a dot
// forces the pen off and every other element flips it, so the pen state at
// the start of a pattern repeats after at most two), so a walk may skip any
// multiple of two pattern lengths without changing the dashes drawn after it.

bool HasClipRect(const TCADRenderContext& RC) {
  return RC.ClipRect.Right > RC.ClipRect.Left && RC.ClipRect.Bottom > RC.ClipRect.Top;
}

// Dashes this close outside the view still touch it (wide pens, smoothing).
double ClipMarginOf(TCADRenderContext& RC) {
  const TPen* Pen = RC.GetPen();
  return 4.0 + (Pen != nullptr ? std::max(Pen->Width, 1) : 1);
}

// The parameters [T0, T1] of the part of the segment inside the clip
// rectangle grown by Margin (Liang-Barsky); false when the segment misses it.
bool ClipSegmentParams(const TCADRenderContext& RC, double Margin, double X1, double Y1, double X2, double Y2,
                       double& T0, double& T1) {
  const double L = RC.ClipRect.Left - Margin, R = RC.ClipRect.Right + Margin;
  const double T = RC.ClipRect.Top - Margin, B = RC.ClipRect.Bottom + Margin;
  const double DX = X2 - X1, DY = Y2 - Y1;
  T0 = 0.0;
  T1 = 1.0;
  const double P[4] = {-DX, DX, -DY, DY};
  const double Q[4] = {X1 - L, R - X1, Y1 - T, B - Y1};
  for (int i = 0; i < 4; ++i) {
    if (P[i] == 0.0) {
      if (Q[i] < 0.0) return false;
      continue;
    }
    const double U = Q[i] / P[i];
    if (P[i] < 0.0) {
      if (U > T1) return false;
      if (U > T0) T0 = U;
    } else {
      if (U < T0) return false;
      if (U < T1) T1 = U;
    }
  }
  return T0 <= T1;
}

// --- Built-in dash tables ---------------------------------------------------

constexpr double DashedElements[] = {0.5, -0.25};
constexpr double DottedElements[] = {0.0, -0.25};
constexpr double DashDotElements[] = {0.5, -0.25, 0.0, -0.25};
constexpr double DashDotDotElements[] = {0.5, -0.25, 0.0, -0.25, 0.0, -0.25};
constexpr double CenterElements[] = {1.25, -0.25, 0.25, -0.25};
constexpr double PhantomElements[] = {1.25, -0.25, 0.25, -0.25, 0.25, -0.25};
constexpr double HiddenElements[] = {0.25, -0.125};
constexpr double SolidElements[] = {0.0};

template <std::size_t N>
constexpr TDashPattern PatternOf(const double (&Elements)[N]) {
  return TDashPattern{Elements, static_cast<int>(N)};
}

// --- Point marker components ---------------------------------------------------

enum class TMarkerSymbol { None, Dot, Cross, X, Tick };

struct TMarkerParts {
  TMarkerSymbol Symbol;
  bool Circle;
  bool Square;
  bool Triangle;
};

// In TPointStyle order.
constexpr TMarkerParts MarkerParts[] = {
    {TMarkerSymbol::Dot, false, false, false},    // psDot
    {TMarkerSymbol::None, false, false, false},   // psNone
    {TMarkerSymbol::Cross, false, false, false},  // psCross
    {TMarkerSymbol::X, false, false, false},      // psX
    {TMarkerSymbol::Tick, false, false, false},   // psTick
    {TMarkerSymbol::Dot, true, false, false},     // psDotCircle
    {TMarkerSymbol::Cross, true, false, false},   // psCrossCircle
    {TMarkerSymbol::X, true, false, false},       // psXCircle
    {TMarkerSymbol::Tick, true, false, false},    // psTickCircle
    {TMarkerSymbol::Dot, false, true, false},     // psDotSquare
    {TMarkerSymbol::Cross, false, true, false},   // psCrossSquare
    {TMarkerSymbol::X, false, true, false},       // psXSquare
    {TMarkerSymbol::Tick, false, true, false},    // psTickSquare
    {TMarkerSymbol::Dot, true, true, false},      // psCircleSquare
    {TMarkerSymbol::Cross, true, true, false},    // psCrossCircleSquare
    {TMarkerSymbol::X, true, true, false},        // psXCircleSquare
    {TMarkerSymbol::Tick, true, true, false},     // psTickCircleSquare
    {TMarkerSymbol::Dot, false, false, true},     // psDotTriangle
    {TMarkerSymbol::Cross, false, false, true},   // psCrossTriangle
    {TMarkerSymbol::X, false, false, true},       // psXTriangle
    {TMarkerSymbol::Tick, false, false, true},    // psTickTriangle
};

constexpr std::int32_t PDMODEValues[] = {0,  1,  2,  3,  4,  32,  34,  35,  36,  64, 66,
                                         67, 68, 96, 98, 99, 100, 128, 130, 131, 132};

bool IsPointStyle(TPointStyle Style) {
  return Style >= psDot && Style <= psTickTriangle;
}

}  // namespace

// ===========================================================================
// Dash patterns
// ===========================================================================

TDashPattern GetBuiltinDashPattern(TLineType LineType) {
  switch (LineType) {
    case ltDashed:
      return PatternOf(DashedElements);
    case ltDotted:
      return PatternOf(DottedElements);
    case ltDashDot:
      return PatternOf(DashDotElements);
    case ltDashDotDot:
      return PatternOf(DashDotDotElements);
    case ltCenter:
      return PatternOf(CenterElements);
    case ltPhantom:
      return PatternOf(PhantomElements);
    case ltHidden:
      return PatternOf(HiddenElements);
    default:
      return PatternOf(SolidElements);
  }
}

void DrawPatternedLine(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                       double Scale, const TDashPattern& Pattern) {
  auto Solid = [&] {
    RC.MoveTo(X1, Y1);
    RC.LineTo(X2, Y2);
  };
  if (IsSolidPattern(Pattern)) {
    Solid();
    return;
  }
  const double DX = static_cast<double>(X2) - X1;
  const double DY = static_cast<double>(Y2) - Y1;
  const double Len = std::sqrt(DX * DX + DY * DY);
  if (Len < 0.5) {
    RC.SetPixel(X1, Y1, PenColour(RC));
    return;
  }
  if (!(Scale >= 0.01) || !(PatternPixels(Pattern, Scale) >= 0.5)) {
    Solid();
    return;
  }
  const double Angle = std::atan2(DY, DX);
  const double C = std::cos(Angle), S = std::sin(Angle);
  // Only the part of the line across the view is walked, from the last
  // double pattern that starts before it.
  double Start = 0.0, Stop = Len;
  if (HasClipRect(RC)) {
    double T0 = 0.0, T1 = 1.0;
    if (!ClipSegmentParams(RC, ClipMarginOf(RC), X1, Y1, X2, Y2, T0, T1)) return;
    const double Period = 2.0 * PatternPixels(Pattern, Scale);
    Start = std::floor(T0 * Len / Period) * Period;
    Stop = std::min(Len, T1 * Len + 1.0);
  }
  double PX = X1 + Start * C, PY = Y1 + Start * S;
  bool On = true;
  double Walked = Start;
  int N = 0;
  while (Walked < Stop - 0.5) {
    const double E = Pattern.Elements[N];
    N = (N + 1) % Pattern.Count;
    if (E == 0.0) {
      // A dot does not advance.
      RC.SetPixel(RoundPx(PX), RoundPx(PY), PenColour(RC));
      On = false;
      continue;
    }
    double L = std::fabs(E) * Scale;
    if (Walked + L > Len) L = Len - Walked;
    const double NX = PX + L * C, NY = PY + L * S;
    if (On) {
      RC.MoveTo(RoundPx(PX), RoundPx(PY));
      RC.LineTo(RoundPx(NX), RoundPx(NY));
    }
    On = !On;
    Walked += L;
    PX = NX;
    PY = NY;
  }
}

void DrawDashedPolyline(TCADRenderContext& RC, std::span<const TPoint> Points, const TDashPattern& Pattern,
                        double Scale) {
  if (Points.size() < 2) return;
  if (IsSolidPattern(Pattern) || !(Scale >= 0.01)) {
    RC.MoveTo(Points[0].X, Points[0].Y);
    for (std::size_t i = 1; i < Points.size(); ++i) RC.LineTo(Points[i].X, Points[i].Y);
    return;
  }
  if (!(PatternPixels(Pattern, Scale) >= 0.5)) return;

  const int Count = Pattern.Count;
  const double* El = Pattern.Elements;
  // The phase, carried from segment to segment.
  double Remaining = std::fabs(El[0]) * Scale;
  bool On = true;
  int N = 0;
  const bool Clipped = HasClipRect(RC);
  const double Margin = Clipped ? ClipMarginOf(RC) : 0.0;
  const double Period = 2.0 * PatternPixels(Pattern, Scale);
  // Walks Len pixels from (PX, PY) along (C, S), drawing the dashes when
  // Draw; the pattern state carries on.
  const auto Walk = [&](double Len, double PX, double PY, double C, double S, bool Draw) {
    while (Len > 0.01) {
      if (El[N] == 0.0) {
        if (Draw) RC.SetPixel(RoundPx(PX), RoundPx(PY), PenColour(RC));
        On = false;
        N = (N + 1) % Count;
        Remaining = std::fabs(El[N]) * Scale;
        continue;
      }
      const double Step = Remaining < Len ? Remaining : Len;
      const double NX = PX + Step * C, NY = PY + Step * S;
      if (On && Draw) {
        RC.MoveTo(RoundPx(PX), RoundPx(PY));
        RC.LineTo(RoundPx(NX), RoundPx(NY));
      }
      Remaining -= Step;
      Len -= Step;
      PX = NX;
      PY = NY;
      if (Remaining < 0.01) {
        On = !On;
        N = (N + 1) % Count;
        Remaining = std::fabs(El[N]) * Scale;
      }
    }
  };
  // Outside the view only the phase moves on: whole double patterns are
  // dropped, the rest is walked without drawing.
  const auto Skip = [&](double Len) { Walk(std::fmod(Len, Period), 0.0, 0.0, 1.0, 0.0, false); };
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    const double X0 = Points[i].X, Y0 = Points[i].Y;
    const double DX = static_cast<double>(Points[i + 1].X) - X0;
    const double DY = static_cast<double>(Points[i + 1].Y) - Y0;
    const double Len = std::sqrt(DX * DX + DY * DY);
    if (Len < 0.5) continue;
    const double Angle = std::atan2(DY, DX);
    const double C = std::cos(Angle), S = std::sin(Angle);
    double T0 = 0.0, T1 = 1.0;
    if (Clipped && !ClipSegmentParams(RC, Margin, X0, Y0, X0 + DX, Y0 + DY, T0, T1)) {
      Skip(Len);
      continue;
    }
    if (T0 > 0.0) Skip(T0 * Len);
    Walk((T1 - T0) * Len, X0 + T0 * Len * C, Y0 + T0 * Len * S, C, S, true);
    if (T1 < 1.0) Skip((1.0 - T1) * Len);
  }
}

void DrawPatternedArc(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TDashPattern& Pattern,
                      double Radius, double StartAngle, double EndAngle, double Scale) {
  if (!(Radius >= 0.5)) return;
  if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle)) return;
  if (EndAngle < StartAngle) {
    // Whole turns at once when the gap is large; the loop settles the rest.
    const double Turns = std::floor((StartAngle - EndAngle) / TwoPi);
    if (Turns > 64.0) EndAngle += Turns * TwoPi;
    while (EndAngle < StartAngle) EndAngle += TwoPi;
  }
  if (IsSolidPattern(Pattern) || !(Scale >= 0.01) || !(PatternPixels(Pattern, Scale) >= 0.5)) {
    DrawArcPolyline(RC, CX, CY, Radius, StartAngle, EndAngle);
    return;
  }
  const double ArcLen = (EndAngle - StartAngle) * Radius;
  // Walks the arc from Start pixels (a multiple of two pattern lengths) to
  // about Stop pixels along it.
  const auto WalkArc = [&](double Start, double Stop) {
    bool On = true;
    double Walked = Start;
    int N = 0;
    double Angle = StartAngle + Start / Radius;
    while (Walked < Stop - 0.5) {
      const double E = Pattern.Elements[N];
      N = (N + 1) % Pattern.Count;
      if (E != 0.0) {
        double L = std::fabs(E) * Scale;
        if (Walked + L > ArcLen) L = ArcLen - Walked;
        const double DTheta = L / Radius;
        if (On) DrawArcPolyline(RC, CX, CY, Radius, Angle, Angle + DTheta);
        On = !On;
        Angle += DTheta;
        Walked += L;
      } else {
        RC.SetPixel(RoundPx(CX + Radius * std::cos(Angle)), RoundPx(CY - Radius * std::sin(Angle)),
                    PenColour(RC));
        On = false;
      }
    }
  };
  if (!HasClipRect(RC)) {
    WalkArc(0.0, ArcLen);
    return;
  }
  // Only the stretches of the circle that can cross the view are walked.
  const double M = ClipMarginOf(RC);
  const double L = RC.ClipRect.Left - M, R = RC.ClipRect.Right + M;
  const double T = RC.ClipRect.Top - M, B = RC.ClipRect.Bottom + M;
  const double NX = std::max({L - CX, 0.0, CX - R}), NY = std::max({T - CY, 0.0, CY - B});
  if (NX * NX + NY * NY > Radius * Radius) return;  // the circle passes outside the view
  const double FX = std::max(std::fabs(L - CX), std::fabs(R - CX));
  const double FY = std::max(std::fabs(T - CY), std::fabs(B - CY));
  if (FX * FX + FY * FY < Radius * Radius) return;  // the view lies inside the circle
  const bool CentreInside = CX >= L && CX <= R && CY >= T && CY <= B;
  if (CentreInside) {
    WalkArc(0.0, ArcLen);  // then the radius is at most the view's diagonal
    return;
  }
  // The angles under which the view is seen from the centre: less than a
  // half turn around the direction of its middle.
  const double Mid = std::atan2(-((T + B) * 0.5 - CY), (L + R) * 0.5 - CX);
  double Lo = 0.0, Hi = 0.0;
  const double Corners[4][2] = {{L, T}, {R, T}, {R, B}, {L, B}};
  for (const auto& K : Corners) {
    double D = std::atan2(-(K[1] - CY), K[0] - CX) - Mid;
    D = std::remainder(D, TwoPi);
    Lo = std::min(Lo, D);
    Hi = std::max(Hi, D);
  }
  Lo += Mid;
  Hi += Mid;
  const double KMin = std::floor((StartAngle - Hi) / TwoPi), KMax = std::ceil((EndAngle - Lo) / TwoPi);
  if (!(KMax - KMin <= 8.0)) {
    WalkArc(0.0, ArcLen);
    return;
  }
  const double Period = 2.0 * PatternPixels(Pattern, Scale);
  for (double K = KMin; K <= KMax; K += 1.0) {
    const double P0 = std::max(StartAngle, Lo + K * TwoPi), P1 = std::min(EndAngle, Hi + K * TwoPi);
    if (P0 > P1) continue;
    const double From = std::floor((P0 - StartAngle) * Radius / Period) * Period;
    WalkArc(From, std::min(ArcLen, (P1 - StartAngle) * Radius + 1.0));
  }
}

void DrawPatternedCircle(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TDashPattern& Pattern,
                         double Radius, double Scale) {
  DrawPatternedArc(RC, CX, CY, Pattern, Radius, 0.0, TwoPi, Scale);
}

void DrawArcPolyline(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, double Radius, double StartAngle,
                     double EndAngle) {
  const double Sweep = EndAngle - StartAngle;
  if (!(Sweep > 0.0) || !std::isfinite(Sweep)) return;
  if (!(Radius >= 0.5) || Radius > 1e9) return;
  const double Step = Radius > 0.2 ? 2.0 * std::acos(1.0 - 0.2 / Radius) : std::numbers::pi / 2.0;
  double Steps = std::ceil(Sweep / Step);
  if (!(Steps >= 1.0)) Steps = 1.0;
  if (Steps > 4096.0) Steps = 4096.0;
  const int Count = static_cast<int>(Steps);
  std::vector<TPoint> Pts(static_cast<std::size_t>(Count) + 1);
  for (int i = 0; i <= Count; ++i) {
    const double A = StartAngle + i * Sweep / Count;
    Pts[static_cast<std::size_t>(i)] = TPoint{RoundPx(CX + Radius * std::cos(A)), RoundPx(CY - Radius * std::sin(A))};
  }
  RC.Polyline(Pts);
}

// ===========================================================================
// Point styles and markers
// ===========================================================================

TPointStyle PDMODEToPointStyle(std::int32_t Mode) {
  if (Mode < 0 || Mode > 228) return psDot;
  std::int32_t B = Mode & ~(32 | 64 | 128);
  if (B > 4) return psDot;
  const std::int32_t Frame = Mode & 224;
  if (B == 1 && Frame != 0) B = 0;  // a frame with nothing inside shows a dot
  switch (Frame) {
    case 0: {
      constexpr TPointStyle Plain[] = {psDot, psNone, psCross, psX, psTick};
      return Plain[B];
    }
    case 32: {
      constexpr TPointStyle Circle[] = {psDotCircle, psDotCircle, psCrossCircle, psXCircle, psTickCircle};
      return Circle[B];
    }
    case 64: {
      constexpr TPointStyle Square[] = {psDotSquare, psDotSquare, psCrossSquare, psXSquare, psTickSquare};
      return Square[B];
    }
    case 96: {
      constexpr TPointStyle Both[] = {psCircleSquare, psCircleSquare, psCrossCircleSquare, psXCircleSquare,
                                      psTickCircleSquare};
      return Both[B];
    }
    default: {
      // 128, 160, 192, 224: the triangle replaces any circle or square bit.
      constexpr TPointStyle Triangle[] = {psDotTriangle, psDotTriangle, psCrossTriangle, psXTriangle,
                                          psTickTriangle};
      return Triangle[B];
    }
  }
}

std::int32_t PointStyleToPDMODE(TPointStyle Style) {
  if (!IsPointStyle(Style)) return 0;
  return PDMODEValues[Style];
}

TPointStyle PointStyleInnerSymbol(TPointStyle Style) {
  switch (Style) {
    case psDotTriangle:
      return psDot;
    case psCrossTriangle:
      return psCross;
    case psXTriangle:
      return psX;
    case psTickTriangle:
      return psTick;
    default:
      return Style;
  }
}

std::int32_t PointMarkerPixelSize(const TViewportParams& View, std::int32_t DefaultPixels, double Size) {
  std::int32_t Px;
  if (Size == 0.0) {
    Px = DefaultPixels;
  } else if (Size < 0.0) {
    Px = ClampToInt32(velmo::RoundHalfEven(-Size / 100.0 * (View.MaxY - View.MinY) * View.ScaleY));
  } else {
    Px = ClampToInt32(velmo::RoundHalfEven(Size * (View.ScaleX + View.ScaleY) / 2.0));
    if (View.InLayoutViewport && Px < DefaultPixels) Px = DefaultPixels;
  }
  return Px < 1 ? 1 : Px;
}

void DrawPointMarker(TCADRenderContext& RC, std::int32_t X, std::int32_t Y, TPointStyle Style,
                     std::int32_t SizePixels, TColor Colour) {
  TPen* Pen = nullptr;
  TBrush* Brush = nullptr;
  try {
    Pen = RC.GetPen();
    Brush = RC.GetBrush();
  } catch (...) {
    return;
  }
  if (Pen == nullptr || !IsPointStyle(Style)) return;

  const std::int32_t S = SizePixels;
  const std::int32_t B = S + S / 2 + 2;  // half-size of the frame
  Pen->Color = Colour;
  Pen->Width = 1;
  Pen->Style = TPenStyle::psSolid;
  if (Brush != nullptr) Brush->Style = TBrushStyle::bsClear;

  const TMarkerParts& Parts = MarkerParts[Style];
  switch (Parts.Symbol) {
    case TMarkerSymbol::None:
      break;
    case TMarkerSymbol::Dot:
      if (Brush != nullptr) {
        Brush->Color = Colour;
        Brush->Style = TBrushStyle::bsSolid;
      }
      RC.Ellipse(X - 2, Y - 2, X + 2, Y + 2);
      if (Brush != nullptr) Brush->Style = TBrushStyle::bsClear;
      break;
    case TMarkerSymbol::Cross:
      RC.MoveTo(X - S, Y);
      RC.LineTo(X + S, Y);
      RC.MoveTo(X, Y - S);
      RC.LineTo(X, Y + S);
      break;
    case TMarkerSymbol::X:
      RC.MoveTo(X - S, Y - S);
      RC.LineTo(X + S, Y + S);
      RC.MoveTo(X + S, Y - S);
      RC.LineTo(X - S, Y + S);
      break;
    case TMarkerSymbol::Tick:
      RC.MoveTo(X, Y);
      RC.LineTo(X, Y - S);
      break;
  }
  if (Parts.Circle) RC.Ellipse(X - B, Y - B, X + B, Y + B);
  if (Parts.Square) RC.Rectangle(X - B, Y - B, X + B, Y + B);
  if (Parts.Triangle) {
    const std::int32_t Top = 4 * B / 3, Bottom = 2 * B / 3;
    RC.MoveTo(X, Y - Top);
    RC.LineTo(X + B, Y + Bottom);
    RC.LineTo(X - B, Y + Bottom);
    RC.LineTo(X, Y - Top);
  }
}

void DrawPointMarker(TCADRenderContext* RC, std::int32_t X, std::int32_t Y, TPointStyle Style,
                     std::int32_t SizePixels, TColor Colour) {
  if (RC != nullptr) DrawPointMarker(*RC, X, Y, Style, SizePixels, Colour);
}

// ===========================================================================
// Object-snap markers
// ===========================================================================

void DrawOsnapMarker(TCADRenderContext& RC, const TOsnapResult& Hit, TColor Colour, std::int32_t Size) {
  if (!Hit.Found) return;
  TPen* Pen = RC.GetPen();
  TBrush* Brush = RC.GetBrush();
  if (Pen == nullptr || Brush == nullptr) return;

  const TColor SavedPenColor = Pen->Color;
  const std::int32_t SavedPenWidth = Pen->Width;
  const TPenStyle SavedPenStyle = Pen->Style;
  const TColor SavedBrushColor = Brush->Color;
  const TBrushStyle SavedBrushStyle = Brush->Style;

  Pen->Mode = TPenMode::pmCopy;
  Pen->Color = Colour;
  Pen->Width = 2;
  Pen->Style = TPenStyle::psSolid;
  Brush->Style = TBrushStyle::bsClear;

  const std::int32_t X = Hit.ScreenPoint.X, Y = Hit.ScreenPoint.Y, S = Size;
  auto Diagonals = [&] {
    RC.MoveTo(X - S, Y - S);
    RC.LineTo(X + S, Y + S);
    RC.MoveTo(X + S, Y - S);
    RC.LineTo(X - S, Y + S);
  };
  auto Line = [&](std::int32_t AX, std::int32_t AY, std::int32_t BX, std::int32_t BY) {
    RC.MoveTo(AX, AY);
    RC.LineTo(BX, BY);
  };

  switch (Osnap3DTo2D(Hit.Kind)) {
    case ostEndpoint:
      RC.Rectangle(X - S, Y - S, X + S + 1, Y + S + 1);
      break;
    case ostMidpoint:
      RC.MoveTo(X, Y - S);
      RC.LineTo(X + S, Y + S);
      RC.LineTo(X - S, Y + S);
      RC.LineTo(X, Y - S);
      break;
    case ostCenter:
      RC.Ellipse(X - S, Y - S, X + S + 1, Y + S + 1);
      Pen->Width = 1;
      Line(X - S + 2, Y, X + S - 1, Y);
      Line(X, Y - S + 2, X, Y + S - 1);
      break;
    case ostNode:
      RC.Ellipse(X - S, Y - S, X + S + 1, Y + S + 1);
      Pen->Width = 1;
      Line(X - S - 3, Y, X + S + 3, Y);
      Line(X, Y - S - 3, X, Y + S + 3);
      break;
    case ostQuadrant:
      RC.MoveTo(X, Y - S);
      RC.LineTo(X + S, Y);
      RC.LineTo(X, Y + S);
      RC.LineTo(X - S, Y);
      RC.LineTo(X, Y - S);
      break;
    case ostIntersection:
      Diagonals();
      Pen->Width = 1;
      RC.Rectangle(X - 3, Y - 3, X + 4, Y + 4);
      break;
    case ostNearest:
      Diagonals();
      break;
    case ostPerpendicular:
      RC.MoveTo(X - S, Y + S);
      RC.LineTo(X - S, Y - S);
      RC.LineTo(X + S, Y - S);
      RC.MoveTo(X - S, Y - S + 6);
      RC.LineTo(X - S + 6, Y - S + 6);
      RC.LineTo(X - S + 6, Y - S);
      break;
    case ostTangent:
      RC.Ellipse(X - S, Y - S, X + S + 1, Y + S + 1);
      Line(X - S - 3, Y - S, X + S + 3, Y - S);
      break;
    case ostInsertion:
      RC.Rectangle(X - S, Y - S, X + 2, Y + 2);
      RC.Rectangle(X - 2, Y - 2, X + S + 1, Y + S + 1);
      break;
    case ostGeometricCenter:
      RC.Ellipse(X - S, Y - S, X + S + 1, Y + S + 1);
      Pen->Width = 1;
      Line(X - S + 2, Y, X + S - 1, Y);
      Line(X - 3, Y - S + 3, X + 4, Y + S - 2);
      Line(X + 3, Y - S + 3, X - 4, Y + S - 2);
      break;
    case ostApparentInt:
      RC.Rectangle(X - S, Y - S, X + S + 1, Y + S + 1);
      Diagonals();
      break;
    default:  // ostNone, ostExtension, ostParallel
      break;
  }

  Pen->Color = SavedPenColor;
  Pen->Width = SavedPenWidth;
  Pen->Style = SavedPenStyle;
  Brush->Color = SavedBrushColor;
  Brush->Style = SavedBrushStyle;
}

// ===========================================================================
// Lineweights
// ===========================================================================

std::int32_t SnapToStandardLineweight(std::int32_t LW) {
  if (LW < 0) return LW;
  std::int32_t Best = velmo::StandardLineweights[0];
  std::int64_t BestDiff = static_cast<std::int64_t>(LW) - Best;
  for (std::int32_t V : velmo::StandardLineweights) {
    std::int64_t D = static_cast<std::int64_t>(LW) - V;
    if (D < 0) D = -D;
    if (D < BestDiff) {  // only a strictly smaller difference replaces: ties keep the smaller value
      Best = V;
      BestDiff = D;
    }
  }
  return Best;
}

double LineweightToMillimetres(std::int32_t LW) {
  if (LW < 0) return 0.0;
  return static_cast<double>(static_cast<float>(LW) / 100.0f);
}

std::string LineweightToStr(std::int32_t LW) {
  if (LW == -1) return "ByLayer";
  if (LW == -2) return "ByBlock";
  if (LW < 0) return "Default";
  const float Mm = static_cast<float>(LW) / 100.0f;
  return velmo::FormatFloat("0.00", static_cast<double>(Mm)) + " mm";
}

bool StrToLineweight(std::string_view Text, std::int32_t& LW) {
  std::string T = velmo::Trim(Text);
  if (SameTextAscii(T, "ByLayer")) {
    LW = -1;
    return true;
  }
  if (SameTextAscii(T, "ByBlock")) {
    LW = -2;
    return true;
  }
  if (SameTextAscii(T, "Default")) {
    LW = -3;
    return true;
  }
  if (T.size() >= 2 && SameTextAscii(std::string_view(T).substr(T.size() - 2), "mm"))
    T = velmo::Trim(std::string_view(T).substr(0, T.size() - 2));
  const std::size_t Comma = T.find(',');
  if (Comma != std::string::npos) T[Comma] = '.';
  double V = 0.0;
  if (!velmo::TryStrToFloat(T, V)) return false;
  if (!(V >= 0.0 && V <= 2.110000001)) return false;
  LW = SnapToStandardLineweight(static_cast<std::int32_t>(velmo::RoundHalfEven(V * 100.0)));
  return true;
}

std::int32_t LineweightPixelsFixed(std::int32_t LW, bool ShowLineweights) {
  if (!ShowLineweights) return 1;
  if (LW < 0) LW = velmo::ProcessSettings().DefaultLineweight;
  const std::int64_t Px = (static_cast<std::int64_t>(LW) + 24) / 25;
  return Px < 1 ? 1 : ClampToInt32(Px);
}

std::int32_t LineweightPixelsScaled(std::int32_t LW, double PixelsPerMm) {
  if (LW < 0) LW = velmo::ProcessSettings().DefaultLineweight;
  if (PixelsPerMm <= 0.0) return 1;
  const float Mm = static_cast<float>(LW) / 100.0f;
  const std::int64_t Px = velmo::RoundHalfEven(static_cast<double>(Mm) * PixelsPerMm);
  return Px < 1 ? 1 : ClampToInt32(Px);
}

std::int32_t LineweightFromPixels(std::int32_t Pixels) {
  if (Pixels <= 0) return Pixels;
  const std::int64_t Target = static_cast<std::int64_t>(Pixels) * 25;
  std::int32_t Best = -1;
  std::int64_t BestDiff = 0;
  for (std::int32_t V : velmo::StandardLineweights) {
    if (LineweightPixelsFixed(V, true) != Pixels) continue;
    std::int64_t D = V - Target;
    if (D < 0) D = -D;
    if (Best < 0 || D < BestDiff) {
      Best = V;
      BestDiff = D;
    }
  }
  return Best < 0 ? 211 : Best;
}
