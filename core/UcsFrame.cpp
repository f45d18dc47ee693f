// User coordinate system frames: the frame functions.
#include "core/UcsFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"

namespace {

// Below this length a direction counts as vanished.
constexpr double kDegenerateLength = 1e-10;
// A second direction is collinear with the first when its part perpendicular
// to the first is at most this fraction of its own length.
constexpr double kCollinearRatio = 1e-9;
// Below this |Dir . Z| a line of sight runs parallel to the plane.
constexpr double kParallelSlack = 0.001;
constexpr double kWorldTolerance = 1e-12;
constexpr double kPlanTolerance = 1e-9;

bool Near(const TPoint3D& A, const TPoint3D& B, double Tol) {
  return std::fabs(A.X - B.X) <= Tol && std::fabs(A.Y - B.Y) <= Tol && std::fabs(A.Z - B.Z) <= Tol;
}

// The part of V perpendicular to the unit vector U.
TPoint3D Reject(const TPoint3D& V, const TPoint3D& U) { return PointSub(V, VectorScale(U, DotProduct(V, U))); }

}  // namespace

// ===========================================================================
// Frame functions
// ===========================================================================

void InitWorldUcsFrame(TUcsFrame& F) { F = TUcsFrame{}; }

bool IsWorldUcsFrame(const TUcsFrame& F) {
  const TUcsFrame w;
  return Near(F.Origin, w.Origin, kWorldTolerance) && Near(F.XAxis, w.XAxis, kWorldTolerance) &&
         Near(F.YAxis, w.YAxis, kWorldTolerance) && Near(F.ZAxis, w.ZAxis, kWorldTolerance);
}

bool IsPlanUcsFrame(const TUcsFrame& F) { return Near(F.ZAxis, TPoint3D{0.0, 0.0, 1.0}, kPlanTolerance); }

bool SameUcsFrame(const TUcsFrame& A, const TUcsFrame& B) {
  return Near(A.Origin, B.Origin, kWorldTolerance) && Near(A.XAxis, B.XAxis, kWorldTolerance) &&
         Near(A.YAxis, B.YAxis, kWorldTolerance) && Near(A.ZAxis, B.ZAxis, kWorldTolerance);
}

void UcsDirToWorld(TPoint3D& R, const TUcsFrame& F, const TPoint3D& V) {
  R = PointAdd(PointAdd(VectorScale(F.XAxis, V.X), VectorScale(F.YAxis, V.Y)), VectorScale(F.ZAxis, V.Z));
}

void WorldDirToUcs(TPoint3D& R, const TUcsFrame& F, const TPoint3D& V) {
  R = TPoint3D{DotProduct(V, F.XAxis), DotProduct(V, F.YAxis), DotProduct(V, F.ZAxis)};
}

void UcsToWorld(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P) {
  TPoint3D d;
  UcsDirToWorld(d, F, P);
  R = PointAdd(d, F.Origin);
}

void WorldToUcs(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P) { WorldDirToUcs(R, F, PointSub(P, F.Origin)); }

double UcsFrameXAngle(const TUcsFrame& F) { return std::atan2(F.XAxis.Y, F.XAxis.X); }

double UcsHorizontalDirection(const TUcsFrame& F) {
  const double a = UcsFrameXAngle(F) * 180.0 / std::numbers::pi;
  if (std::fabs(a) < 1e-12) return 0.0;
  if (a < 0.0) return -a;
  return 360.0 - a;
}

void MakeRotatedUcsFrame(TUcsFrame& F, const TPoint3D& Origin, double Angle) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  F = TUcsFrame{};
  F.Origin = Origin;
  F.XAxis = TPoint3D{c, s, 0.0};
  F.YAxis = TPoint3D{-s, c, 0.0};
}

void RotateUcsFrameAboutZ(TUcsFrame& F, const TUcsFrame& Src, double Angle) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  F = Src;
  F.XAxis = VectorNormalize(PointAdd(VectorScale(Src.XAxis, c), VectorScale(Src.YAxis, s)));
  F.YAxis = VectorNormalize(CrossProduct(Src.ZAxis, F.XAxis));
  F.Name.clear();
}

void RotateUcsFrameAboutAxis(TUcsFrame& F, const TUcsFrame& Src, std::int32_t Axis, double Angle) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  F = Src;
  F.Name.clear();
  F.Ortho = 0;
  if (Axis == 0) {
    F.YAxis = VectorNormalize(PointAdd(VectorScale(Src.YAxis, c), VectorScale(Src.ZAxis, s)));
    F.ZAxis = VectorNormalize(CrossProduct(F.XAxis, F.YAxis));
  } else {
    F.ZAxis = VectorNormalize(PointAdd(VectorScale(Src.ZAxis, c), VectorScale(Src.XAxis, s)));
    F.XAxis = VectorNormalize(CrossProduct(F.YAxis, F.ZAxis));
  }
}

bool MakeUcsFrameByXPoint(const TUcsFrame& Src, const TPoint3D& NewOrigin, const TPoint3D& XPoint,
                          TUcsFrame& F) {
  F = Src;
  const TPoint3D d = Reject(PointSub(XPoint, NewOrigin), Src.ZAxis);
  const double len = VectorLength(d);
  if (len <= kDegenerateLength) return false;
  F.Origin = NewOrigin;
  F.XAxis = VectorScale(d, 1.0 / len);
  F.YAxis = VectorNormalize(CrossProduct(Src.ZAxis, F.XAxis));
  F.Name.clear();
  F.Ortho = 0;
  return true;
}

bool MakeUcsFrame(const TPoint3D& Origin, const TPoint3D& XDir, const TPoint3D& YDir, TUcsFrame& F) {
  F = TUcsFrame{};
  const double xLen = VectorLength(XDir);
  if (xLen <= kDegenerateLength) return false;
  const TPoint3D x = VectorScale(XDir, 1.0 / xLen);
  const double vLen = VectorLength(YDir);
  if (vLen <= kDegenerateLength) return false;
  const TPoint3D w = Reject(YDir, x);
  const double wLen = VectorLength(w);
  if (wLen <= kCollinearRatio * vLen) return false;
  F.Origin = Origin;
  F.XAxis = x;
  F.YAxis = VectorScale(w, 1.0 / wLen);
  F.ZAxis = VectorNormalize(CrossProduct(F.XAxis, F.YAxis));
  return true;
}

bool MakeUcsFrameFrom3Points(const TPoint3D& Origin, const TPoint3D& XPoint, const TPoint3D& YPoint,
                             TUcsFrame& F) {
  return MakeUcsFrame(Origin, PointSub(XPoint, Origin), PointSub(YPoint, Origin), F);
}

bool MakeUcsFrameFromZAxis(const TPoint3D& Origin, const TPoint3D& ZDir, TUcsFrame& F) {
  F = TUcsFrame{};
  const double len = VectorLength(ZDir);
  if (len <= kDegenerateLength) return false;
  const TPoint3D n = VectorScale(ZDir, 1.0 / len);
  TPoint3D ax, ay, az;
  ArbitraryAxis(n, ax, ay, az);
  F.Origin = Origin;
  F.XAxis = ax;
  F.YAxis = ay;
  F.ZAxis = az;
  return true;
}

void MakeOrthoUcsFrame(TUcsFrame& F, const TUcsFrame& Base, std::int32_t Kind, double Depth) {
  TPoint3D localX{1.0, 0.0, 0.0}, localY{0.0, 1.0, 0.0};
  switch (Kind) {
    case 2:  // Bottom
      localY = TPoint3D{0.0, -1.0, 0.0};
      break;
    case 3:  // Front
      localY = TPoint3D{0.0, 0.0, 1.0};
      break;
    case 4:  // Back
      localX = TPoint3D{-1.0, 0.0, 0.0};
      localY = TPoint3D{0.0, 0.0, 1.0};
      break;
    case 5:  // Left
      localX = TPoint3D{0.0, -1.0, 0.0};
      localY = TPoint3D{0.0, 0.0, 1.0};
      break;
    case 6:  // Right
      localX = TPoint3D{0.0, 1.0, 0.0};
      localY = TPoint3D{0.0, 0.0, 1.0};
      break;
    default:  // Top
      break;
  }
  TPoint3D x, y;
  UcsDirToWorld(x, Base, localX);
  UcsDirToWorld(y, Base, localY);
  F = Base;
  F.Name.clear();
  F.XAxis = VectorNormalize(x);
  F.YAxis = VectorNormalize(y);
  F.ZAxis = VectorNormalize(CrossProduct(F.XAxis, F.YAxis));
  F.Origin = PointAdd(Base.Origin, VectorScale(F.ZAxis, Depth));
  F.Ortho = (Kind >= 1 && Kind <= 6) ? Kind : 1;
}

void MakeSnapUcsFrame(TUcsFrame& F, const TUcsFrame& Src, const TPoint2D& Base, double Angle) {
  RotateUcsFrameAboutZ(F, Src, Angle);
  UcsToWorld(F.Origin, Src, TPoint3D{Base.X, Base.Y, 0.0});
  F.Name = Src.Name;
}

void ProjectToUcsPlane(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P, const TPoint3D& Dir,
                       double Elevation) {
  const TPoint3D& z = F.ZAxis;
  const TPoint3D q = PointAdd(F.Origin, VectorScale(z, Elevation));
  const double a = DotProduct(Dir, z);
  if (std::fabs(a) < kParallelSlack) {
    R = PointSub(P, VectorScale(z, DotProduct(PointSub(P, q), z)));
    return;
  }
  const double t = DotProduct(PointSub(q, P), z) / a;
  R = PointAdd(P, VectorScale(Dir, t));
}

void InitCoordInputContext(TCoordInputContext& C) { C = TCoordInputContext{}; }

