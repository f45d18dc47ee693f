#include "core/GripDimensions.h"

#include <cmath>
#include <numbers>

namespace velmo {

std::int32_t GripDimFields(std::int32_t DynDiVis, std::int32_t DynDiGrip) {
  if (DynDiVis == 0) return gdfLengthChange;
  if (DynDiVis == 1) return gdfResult | gdfLengthChange;
  return DynDiGrip & 31;
}

namespace {

constexpr double kCoincide = 1e-12;

bool Coincide(const TPoint3D& A, const TPoint3D& B) {
  return std::fabs(A.X - B.X) <= kCoincide && std::fabs(A.Y - B.Y) <= kCoincide;
}

double Direction(const TPoint3D& From, const TPoint3D& To) {
  double a = std::atan2(To.Y - From.Y, To.X - From.X);
  if (a < 0.0) a += 2.0 * std::numbers::pi;
  if (a >= 2.0 * std::numbers::pi) a = 0.0;
  return a;
}

}  // namespace

void GripDimValues(TGripDimValues& V, const TPoint3D& Anchor, const TPoint3D& Start, const TPoint3D& Current) {
  V.Result = std::hypot(Current.X - Anchor.X, Current.Y - Anchor.Y);
  V.LengthChange = V.Result - std::hypot(Start.X - Anchor.X, Start.Y - Anchor.Y);
  V.Angle = Coincide(Current, Anchor) ? 0.0 : Direction(Anchor, Current);
  if (Coincide(Start, Anchor)) {
    V.AngleChange = 0.0;
    return;
  }
  double d = V.Angle - Direction(Anchor, Start);
  while (d <= -std::numbers::pi) d += 2.0 * std::numbers::pi;
  while (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  V.AngleChange = d;
}

}  // namespace velmo
