// The projection between world and screen, view fitting, and the camera and
// frustum routines of 3-D views.
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// The orbit camera never looks straight down the Z axis: its pitch stays
// within +-89 degrees, where the look-at up vector (0, 0, 1) is still usable.
constexpr double kMaxOrbitPitch = 89.0 * kDegToRad;  // 1.5533430342749533
// Orbit distances below this count as 1.
constexpr double kMinOrbitDistance = 1e-6;
// A control size of 0 stands for this many pixels.
constexpr int kDefaultControlWidth = 400;
constexpr int kDefaultControlHeight = 300;
// A view window of exactly zero width or height is widened to this.
constexpr double kMinWindowSize = 0.001;

// Nearest integer pixel, ties to even. Values beyond the 32-bit range
// saturate at its ends (a point far off screen must still give a defined
// pixel, and converting an out-of-range double to an integer would not), and
// NaN gives 0.
//
// Within the range, adding and subtracting 1.5 * 2^52 rounds to an integer in
// the floating-point unit's rounding mode, which the program leaves at
// round-to-nearest-even: the same result as std::nearbyint for |v| < 2^51,
// without its library call (this runs twice for every projected vertex). The
// tree is built without -ffast-math, so the compiler keeps both operations;
// the projection tests check the ties.
std::int32_t RoundToPixel(double v) {
  constexpr double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double shifter = 6755399441055744.0;  // 1.5 * 2^52
  if (!(v > lo)) return v <= lo ? std::numeric_limits<std::int32_t>::min() : 0;
  if (!(v < hi)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>((v + shifter) - shifter);
}

// Row i of the camera's view matrix applied to P - Target.
double ViewRow(const TCADCamera& camera, int row, const TPoint3D& p) {
  const auto& m = camera.ViewMatrix.M[row];
  return m[0] * (p.X - camera.Target.X) + m[1] * (p.Y - camera.Target.Y) + m[2] * (p.Z - camera.Target.Z);
}

TPlane PlaneOfRows(const double (&a)[4], const double (&b)[4], double sign) {
  return TPlane{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2], a[3] + sign * b[3]};
}

}  // namespace

// ---------------------------------------------------------------------------
// World <-> screen
// ---------------------------------------------------------------------------

void WorldToScreenFloatEx(const TPoint3D& P, const TViewportParams& View, TViewPlane Plane, double& SX,
                          double& SY) {
  if (View.Is3D) {
    const double right = ViewRow(View.Camera, 0, P);
    const double up = ViewRow(View.Camera, 1, P);
    SX = right * View.ScaleX + (View.CenterX - View.MinX) * View.ScaleX;
    SY = (View.MaxY - View.CenterY) * View.ScaleY - up * View.ScaleY;
    return;
  }
  double u, v;
  switch (Plane) {
    case vpXZ:
      u = P.X;
      v = P.Z;
      break;
    case vpYZ:
      u = P.Z;
      v = P.Y;
      break;
    default:  // vpXY, vpCustom and anything else
      u = P.X;
      v = P.Y;
      break;
  }
  if (View.Twist == 0.0) {
    SX = (u - View.MinX) * View.ScaleX;
    SY = (View.MaxY - v) * View.ScaleY;  // screen Y grows downwards
    return;
  }
  const double s = std::sin(View.Twist), c = std::cos(View.Twist);
  const double du = u - View.CenterX, dv = v - View.CenterY;
  const double ru = du * c - dv * s;
  const double rv = dv * c + du * s;
  SX = (ru + (View.CenterX - View.MinX)) * View.ScaleX;
  SY = ((View.MaxY - View.CenterY) - rv) * View.ScaleY;
}

void WorldToScreenFloat(const TPoint3D& P, const TViewportParams& View, double& SX, double& SY) {
  WorldToScreenFloatEx(P, View, vpXY, SX, SY);
}

TPoint WorldToScreenEx(const TPoint3D& P, const TViewportParams& View, TViewPlane Plane) {
  double sx, sy;
  WorldToScreenFloatEx(P, View, Plane, sx, sy);
  return TPoint{RoundToPixel(sx), RoundToPixel(sy)};
}

TPoint WorldToScreen(const TPoint3D& P, const TViewportParams& View) { return WorldToScreenEx(P, View, vpXY); }

TPoint WorldToScreenDepth(const TPoint3D& P, const TViewportParams& View, float& Depth) {
  const TPoint pt = WorldToScreen(P, View);
  Depth = 0.0f;
  if (!View.Is3D) return pt;
  const double range = View.DepthFar - View.DepthNear;
  if (!(std::fabs(range) > GeomEpsilon)) {
    Depth = 0.5f;
    return pt;
  }
  double d = (ViewRow(View.Camera, 2, P) - View.DepthNear) / range;
  if (!(d > 0.0)) d = 0.0;  // NaN included
  if (d > 1.0) d = 1.0;
  Depth = static_cast<float>(d);
  return pt;
}

TPoint3D ScreenToWorldEx(const TPoint& Pt, const TViewportParams& View, TViewPlane Plane, double Depth) {
  const double sx = Pt.X, sy = Pt.Y;
  if (View.Is3D) {
    const double b = -(sy - (View.MaxY - View.CenterY) * View.ScaleY) / View.ScaleY;
    const double a = (sx - (View.CenterX - View.MinX) * View.ScaleX) / View.ScaleX;
    const auto& m = View.Camera.ViewMatrix.M;
    const TPoint3D& t = View.Camera.Target;
    // The point lies in the plane through the target spanned by the screen
    // axes; its elevation is then dropped.
    return TPoint3D{t.X + a * m[0][0] + b * m[1][0], t.Y + a * m[0][1] + b * m[1][1], 0.0};
  }
  double u, v;
  if (View.Twist != 0.0) {
    const double s = std::sin(View.Twist), c = std::cos(View.Twist);
    const double vr = (View.MaxY - View.CenterY) - sy / View.ScaleY;
    const double ur = sx / View.ScaleX - (View.CenterX - View.MinX);
    v = vr * c - ur * s + View.CenterY;
    u = vr * s + ur * c + View.CenterX;
  } else {
    u = sx / View.ScaleX + View.MinX;
    v = View.MaxY - sy / View.ScaleY;
  }
  switch (Plane) {
    case vpXZ:
      return TPoint3D{u, Depth, v};
    case vpYZ:
      return TPoint3D{Depth, v, u};
    default:
      return TPoint3D{u, v, Depth};
  }
}

TPoint3D ScreenToWorld(const TPoint& Pt, const TViewportParams& View) {
  return ScreenToWorldEx(Pt, View, vpXY, 0.0);
}

void ScreenDirection(const TPoint3D& P1, const TPoint3D& P2, const TViewportParams& View, double& DX, double& DY) {
  double x1, y1, x2, y2;
  WorldToScreenFloat(P1, View, x1, y1);
  WorldToScreenFloat(P2, View, x2, y2);
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > GeomEpsilon)) {
    DX = 1.0;
    DY = 0.0;
    return;
  }
  DX = dx / len;
  DY = dy / len;
}

void FitViewWindow(TViewportParams& View, int Width, int Height) {
  if (Width == 0) Width = kDefaultControlWidth;
  if (Height == 0) Height = kDefaultControlHeight;
  double windowWidth = View.MaxX - View.MinX;
  double windowHeight = View.MaxY - View.MinY;
  if (windowWidth == 0.0) windowWidth = kMinWindowSize;
  if (windowHeight == 0.0) windowHeight = kMinWindowSize;
  const double scale = std::min(Width / windowWidth, Height / windowHeight);
  View.ScaleX = scale;
  View.ScaleY = scale;
  View.CenterX = (View.MinX + View.MaxX) / 2.0;
  View.CenterY = (View.MinY + View.MaxY) / 2.0;
  const double halfWidth = Width / scale / 2.0;
  const double halfHeight = Height / scale / 2.0;
  View.MinX = View.CenterX - halfWidth;
  View.MaxX = View.CenterX + halfWidth;
  View.MinY = View.CenterY - halfHeight;
  View.MaxY = View.CenterY + halfHeight;
  if (View.LtScale <= 0.0) View.LtScale = 1.0;
}

bool RangeStepsWithin(double Lo, double Hi, double Step, double MaxSteps) {
  if (!std::isfinite(Lo) || !std::isfinite(Hi) || !std::isfinite(Step)) return false;
  if (Step <= 0.0) return false;
  if (Lo + Step == Lo || Hi + Step == Hi) return false;  // the step vanishes at this magnitude
  if (Lo > Hi) return true;                              // nothing to step
  return (Hi - Lo) / Step <= MaxSteps;
}

// ---------------------------------------------------------------------------
// Camera matrices
// ---------------------------------------------------------------------------

void MatrixPerspective(TMatrix& M, double FovDeg, double Aspect, double Near, double Far) {
  const double t = 1.0 / std::tan(FovDeg * kDegToRad / 2.0);
  M = TMatrix{};
  M.M[0][0] = t / Aspect;
  M.M[1][1] = t;
  M.M[2][2] = (Far + Near) / (Near - Far);
  M.M[2][3] = 2.0 * Far * Near / (Near - Far);
  M.M[3][2] = -1.0;
}

void MatrixOrtho(TMatrix& M, double Left, double Right, double Bottom, double Top, double Near, double Far) {
  M = TMatrix{};
  M.M[0][0] = 2.0 / (Right - Left);
  M.M[0][3] = -(Right + Left) / (Right - Left);
  M.M[1][1] = 2.0 / (Top - Bottom);
  M.M[1][3] = -(Top + Bottom) / (Top - Bottom);
  M.M[2][2] = -2.0 / (Far - Near);
  M.M[2][3] = -(Far + Near) / (Far - Near);
  M.M[3][3] = 1.0;
}

void MatrixLookAt(TMatrix& M, const TPoint3D& Eye, const TPoint3D& Target, const TPoint3D& Up) {
  const TPoint3D f = VectorNormalize(PointSub(Target, Eye));
  const TPoint3D s = VectorNormalize(CrossProduct(f, Up));
  const TPoint3D u = CrossProduct(s, f);
  M = TMatrix{{{s.X, s.Y, s.Z, -DotProduct(s, Eye)},
               {u.X, u.Y, u.Z, -DotProduct(u, Eye)},
               {-f.X, -f.Y, -f.Z, DotProduct(f, Eye)},
               {0.0, 0.0, 0.0, 1.0}}};
}

void UpdateCameraMatrix(TCADCamera& Camera) {
  if (Camera.Mode == cmFly) {
    MatrixLookAt(Camera.ViewMatrix, Camera.Position, PointAdd(Camera.Position, Camera.Direction), Camera.Up);
    return;
  }
  const double yaw = Camera.Yaw * kDegToRad, pitch = Camera.Pitch * kDegToRad;
  const double cy = std::cos(yaw), sy = std::sin(yaw);
  const double cp = std::cos(pitch), sp = std::sin(pitch);
  Camera.ViewMatrix = TMatrix{{{cy, sy, 0.0, 0.0},
                               {-sy * sp, cy * sp, cp, 0.0},
                               {sy * cp, -cy * cp, sp, 0.0},
                               {0.0, 0.0, 0.0, 1.0}}};
  ApplyCameraRoll(Camera.ViewMatrix, Camera.Roll);
}

void OrbitViewMatrix(TMatrix& M, const TCADCamera& Camera, double Distance) {
  if (Distance < kMinOrbitDistance) Distance = 1.0;
  const double yaw = Camera.Yaw * kDegToRad;
  const double pitch = std::clamp(Camera.Pitch * kDegToRad, -kMaxOrbitPitch, kMaxOrbitPitch);
  const TPoint3D towardsEye{std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch)};
  const TPoint3D eye = PointAdd(Camera.Target, VectorScale(towardsEye, Distance));
  MatrixLookAt(M, eye, Camera.Target, TPoint3D{0.0, 0.0, 1.0});
  ApplyCameraRoll(M, Camera.Roll);
}

void ApplyCameraRoll(TMatrix& M, double RollDeg) {
  if (RollDeg == 0.0) return;
  const double roll = RollDeg * kDegToRad;
  double s = std::sin(roll), c = std::cos(roll);
  // Snap the sine and cosine of quarter turns to exact zeros.
  if (std::fabs(s) < GeomEpsilon) s = 0.0;
  if (std::fabs(c) < GeomEpsilon) c = 0.0;
  for (int i = 0; i < 4; ++i) {
    const double r0 = M.M[0][i], r1 = M.M[1][i];
    M.M[0][i] = c * r0 + s * r1;
    M.M[1][i] = c * r1 - s * r0;
  }
}

// ---------------------------------------------------------------------------
// Frustum
// ---------------------------------------------------------------------------

void ExtractFrustumPlanes(const TMatrix& M, std::span<TPlane> Planes) {
  if (Planes.size() < 6) return;
  const auto& r = M.M;
  Planes[0] = PlaneOfRows(r[3], r[0], 1.0);   // left
  Planes[1] = PlaneOfRows(r[3], r[0], -1.0);  // right
  Planes[2] = PlaneOfRows(r[3], r[1], 1.0);   // bottom
  Planes[3] = PlaneOfRows(r[3], r[1], -1.0);  // top
  Planes[4] = PlaneOfRows(r[3], r[2], 1.0);   // near
  Planes[5] = PlaneOfRows(r[3], r[2], -1.0);  // far
  for (std::size_t i = 0; i < 6; ++i) NormalizePlane(Planes[i]);
}

void NormalizePlane(TPlane& Plane) {
  const double len = std::sqrt(Plane.A * Plane.A + Plane.B * Plane.B + Plane.C * Plane.C);
  if (!(len > GeomEpsilon)) return;
  Plane.A /= len;
  Plane.B /= len;
  Plane.C /= len;
  Plane.D /= len;
}

bool BoxInFrustum(std::span<const TPlane> Planes, const TBoundingBox& Box) {
  for (const TPlane& p : Planes) {
    // The corner furthest along the plane normal.
    const double x = p.A >= 0.0 ? Box.MaxX : Box.MinX;
    const double y = p.B >= 0.0 ? Box.MaxY : Box.MinY;
    const double z = p.C >= 0.0 ? Box.MaxZ : Box.MinZ;
    if (p.A * x + p.B * y + p.C * z + p.D < 0.0) return false;
  }
  return true;
}
