#include "render/TextPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTiny = 1e-9;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double DirectionAngle(const TPoint3D& From, const TPoint3D& To) { return std::atan2(To.Y - From.Y, To.X - From.X); }

}  // namespace

void TextPlacementMatrix(TAffineMatrix2D& M, double X, double Y, double AngleDeg, double WidthFactor,
                         double ObliqueDeg, bool MirrorX, bool UpsideDown, double H, double L, double N) {
  const double t = AngleDeg * std::numbers::pi / 180.0;
  double w = WidthFactor <= 0.0 ? 1.0 : WidthFactor;
  if (MirrorX) w = -w;
  const double g = UpsideDown ? -1.0 : 1.0;
  const double k = std::fabs(ObliqueDeg) <= kTiny ? 0.0 : std::tan(ObliqueDeg * std::numbers::pi / 180.0);
  const double P = w * k * H + L;
  const double Q = g * H + N;
  const double c = std::cos(t), s = std::sin(t);
  M.A = w * c;
  M.B = g * s - w * k * c;
  M.C = -w * s;
  M.D = g * c + w * k * s;
  M.E = X + P * c - Q * s;
  M.F = Y - P * s - Q * c;
}

void TextAlignmentOffset(int HAlign, int VAlign, bool MirrorX, bool UpsideDown, double& DX, double& DY,
                         double Width, double Height, double Descent, double WidthFactor) {
  const double w = WidthFactor <= 0.0 ? 1.0 : WidthFactor;
  const double left = MirrorX ? -Width * w : 0.0;
  const double right = MirrorX ? 0.0 : Width * w;
  const double up = UpsideDown ? -Height : Height;
  const double down = UpsideDown ? Descent : -Descent;

  if (HAlign == 1 || HAlign == 4)
    DX = -(left + right) / 2.0;
  else if (HAlign == 2)
    DX = -right;
  else
    DX = -left;

  if (HAlign == 4)
    DY = -up / 2.0;
  else if (VAlign == 1)
    DY = -down;
  else if (VAlign == 2)
    DY = -up / 2.0;
  else if (VAlign == 3)
    DY = -up;
  else
    DY = 0.0;
}

bool SegmentLengthAndAngle(const TPoint3D& P1, const TPoint3D& P2, double& Len, double& Angle) {
  Len = std::hypot(P2.X - P1.X, P2.Y - P1.Y);
  Angle = DirectionAngle(P1, P2);
  return Len > kTiny;
}

double NormalizeRadians(double A) {
  double r = A - std::floor(A / kTwoPi) * kTwoPi;
  if (r > std::numbers::pi) r -= kTwoPi;
  return r;
}

bool BulgeFromIncludedAngle(double& Bulge, double Theta) {
  Bulge = 0.0;
  const double a = std::fabs(Theta);
  if (!(a > kTiny && a < kTwoPi - kTiny)) return false;
  Bulge = std::tan(Theta / 4.0);
  return true;
}

bool BulgeFromStartTangent(const TPoint3D& P1, const TPoint3D& P2, double& Bulge, double Tangent) {
  Bulge = 0.0;
  double len = 0.0, chord = 0.0;
  if (!SegmentLengthAndAngle(P1, P2, len, chord)) return false;
  const double delta = NormalizeRadians(chord - Tangent);
  if (std::fabs(delta) < kTiny) return true;  // along the chord: a straight segment
  return BulgeFromIncludedAngle(Bulge, 2.0 * delta);
}

bool BulgeFromThreePoints(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3, double& Bulge) {
  Bulge = 0.0;
  double len1 = 0.0, a1 = 0.0, len2 = 0.0, a2 = 0.0;
  if (!SegmentLengthAndAngle(P1, P2, len1, a1)) return false;
  if (!SegmentLengthAndAngle(P2, P3, len2, a2)) return false;
  const double delta = NormalizeRadians(a2 - a1);
  if (std::fabs(delta) < kTiny) return false;  // collinear
  return BulgeFromIncludedAngle(Bulge, 2.0 * delta);
}

bool BulgeFromRadius(const TPoint3D& P1, const TPoint3D& P2, double& Bulge, double Radius) {
  Bulge = 0.0;
  double chord = 0.0, angle = 0.0;
  if (!SegmentLengthAndAngle(P1, P2, chord, angle)) return false;
  if (Radius < kTiny) return false;
  const double ratio = chord / (2.0 * Radius);
  if (ratio > 1.000000001) return false;
  // The ratio is carried in single precision; a chord a hair longer than the
  // diameter still gives the half circle.
  const float r = std::min(static_cast<float>(ratio), 1.0f);
  return BulgeFromIncludedAngle(Bulge, 2.0 * std::asin(static_cast<double>(r)));
}

bool ArcEndFromIncludedAngle(const TPoint3D& Start, const TPoint3D& Center, TPoint3D& End, double& Bulge,
                             double Theta) {
  End = Start;
  Bulge = 0.0;
  double r = 0.0, a = 0.0;
  if (!SegmentLengthAndAngle(Center, Start, r, a)) return false;
  if (!BulgeFromIncludedAngle(Bulge, Theta)) return false;
  End.X = Center.X + r * std::cos(a + Theta);
  End.Y = Center.Y + r * std::sin(a + Theta);
  return true;
}

bool ArcEndFromDirectionPoint(const TPoint3D& Start, const TPoint3D& Center, const TPoint3D& DirPoint,
                              TPoint3D& End, double& Bulge) {
  End = Start;
  Bulge = 0.0;
  double rs = 0.0, as = 0.0, rd = 0.0, ad = 0.0;
  if (!SegmentLengthAndAngle(Center, Start, rs, as)) return false;
  if (!SegmentLengthAndAngle(Center, DirPoint, rd, ad)) return false;
  double x = NormalizeRadians(ad - as);
  if (x <= 0.0) x += kTwoPi;
  return ArcEndFromIncludedAngle(Start, Center, End, Bulge, x);
}

bool EndTangentFromBulge(const TPoint3D& P1, const TPoint3D& P2, double& Angle, double Bulge) {
  double len = 0.0, chord = 0.0;
  if (!SegmentLengthAndAngle(P1, P2, len, chord)) {
    Angle = 0.0;
    return false;
  }
  Angle = NormalizeRadians(chord + 2.0 * std::atan(Bulge));
  return true;
}
