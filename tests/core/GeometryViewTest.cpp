// The world/screen projection, view fitting, stepping guard, camera matrices
// and frustum culling. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/Geometry.h"
#include "tests/core/GeometryTestSupport.h"

namespace {

using velmo::test::MatrixNear;
using velmo::test::PlaneNear;
using velmo::test::PointNear;
using velmo::test::Rows;

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-12;
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A plan view of the window [minX, maxX] x [minY, maxY] at `scale` pixels per
// unit, centred on the window.
TViewportParams PlanView(double minX, double maxX, double minY, double maxY, double scale, double twist = 0) {
  TViewportParams v;
  v.MinX = minX;
  v.MaxX = maxX;
  v.MinY = minY;
  v.MaxY = maxY;
  v.ScaleX = scale;
  v.ScaleY = scale;
  v.CenterX = (minX + maxX) / 2;
  v.CenterY = (minY + maxY) / 2;
  v.Twist = twist;
  return v;
}

// A 3-D view of the window [-10, 10]^2 (centre 0, 1 pixel per unit) through
// an orbit camera.
TViewportParams OrbitView(double yaw, double pitch, const TPoint3D& target) {
  TViewportParams v = PlanView(-10, 10, -10, 10, 1);
  v.Is3D = true;
  v.Camera.Target = target;
  v.Camera.Yaw = yaw;
  v.Camera.Pitch = pitch;
  UpdateCameraMatrix(v.Camera);
  return v;
}

// ---------------------------------------------------------------------------
// World to screen
// ---------------------------------------------------------------------------

TEST(GeometryView, WindowCornersMapToControlCorners) {
  TViewportParams v = PlanView(0, 100, 0, 50, 1);
  // 400 x 300: scale min(400/100, 300/50) = 4; the window keeps its centre
  // (50, 25) and grows in Y to 25 -+ 300/4/2 = -12.5 .. 62.5.
  FitViewWindow(v, 400, 300);
  EXPECT_EQ(WorldToScreen({v.MinX, v.MaxY, 0}, v), (TPoint{0, 0}));
  EXPECT_EQ(WorldToScreen({v.MaxX, v.MinY, 0}, v), (TPoint{400, 300}));
  EXPECT_EQ(WorldToScreen({50, 25, 0}, v), (TPoint{200, 150}));
  EXPECT_EQ(WorldToScreen({0, 62.5, 9}, v), (TPoint{0, 0}));  // Z is not used in plan
}

struct RoundCase {
  double x, y;
  TPoint expected;
};

TEST(GeometryView, RoundingIsTiesToEvenAndSaturates) {
  // MinX = 0, MaxY = 0, 1 pixel per unit: SX = x, SY = -y.
  const TViewportParams v = PlanView(0, 100, -100, 0, 1);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const RoundCase cases[] = {
      {2.5, -0.5, {2, 0}},
      {3.5, -1.5, {4, 2}},
      {-2.5, 2.5, {-2, -2}},
      {0.49, -0.51, {0, 1}},
      {2147483647.4, -2147483646.5, {kIntMax, 2147483646}},
      {2147483647.5, 0, {kIntMax, 0}},
      {-2147483648.4, 0, {kIntMin, 0}},
      {1e300, -1e300, {kIntMax, kIntMax}},
      {-1e300, 1e300, {kIntMin, kIntMin}},
      {inf, inf, {kIntMax, kIntMin}},
      {nan, nan, {0, 0}},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(WorldToScreen({c.x, c.y, 0}, v), c.expected) << c.x << ", " << c.y;
  }
}

TEST(GeometryView, RoundingMatchesNearbyIntAcrossTheRange) {
  // SX = x exactly in this view, so the pixel is nearbyint(x) wherever x is
  // inside the 32-bit range: random values, and ties at every magnitude.
  const TViewportParams v = PlanView(0, 100, -100, 0, 1);
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> wide(-2147483647.0, 2147483646.0);
  std::uniform_real_distribution<double> narrow(-1000.0, 1000.0);
  for (int n = 0; n < 20000; ++n) {
    const double x = n % 2 ? wide(rng) : narrow(rng);
    EXPECT_EQ(WorldToScreen({x, 0, 0}, v).X, static_cast<std::int32_t>(std::nearbyint(x))) << x;
    const double tie = std::floor(x) + 0.5;
    EXPECT_EQ(WorldToScreen({tie, 0, 0}, v).X, static_cast<std::int32_t>(std::nearbyint(tie))) << tie;
  }
}

TEST(GeometryView, TwistTurnsAboutTheViewCentre) {
  // Twist pi/2 about (0,0), window [-10,10]^2, 2 px/unit: world (1,0) has
  // du = 1, dv = 0 -> ru = 0, rv = 1 -> SX = (0 + 10)*2, SY = (10 - 1)*2.
  const TViewportParams v = PlanView(-10, 10, -10, 10, 2, kPi / 2);
  double sx, sy;
  WorldToScreenFloat({1, 0, 0}, v, sx, sy);
  EXPECT_NEAR(sx, 20, kTol);
  EXPECT_NEAR(sy, 18, kTol);
  EXPECT_EQ(WorldToScreen({1, 0, 0}, v), (TPoint{20, 18}));
  EXPECT_EQ(WorldToScreen({0, 0, 0}, v), (TPoint{20, 20}));  // the centre stays put

  // Half a turn about (5,5) in the window [0,10]^2 at 1 px/unit: world
  // (6,5) shows one unit left of the centre pixel (5,5).
  const TViewportParams w = PlanView(0, 10, 0, 10, 1, kPi);
  WorldToScreenFloat({6, 5, 0}, w, sx, sy);
  EXPECT_NEAR(sx, 4, kTol);
  EXPECT_NEAR(sy, 5, kTol);
}

TEST(GeometryView, PlanesChooseTheScreenCoordinates) {
  // MinX = 0, MaxY = 10, 1 px/unit: SX = u, SY = 10 - v.
  const TViewportParams v = PlanView(0, 10, 0, 10, 1);
  EXPECT_EQ(WorldToScreenEx({3, 99, 7}, v, vpXZ), (TPoint{3, 3}));  // (u, v) = (X, Z)
  EXPECT_EQ(WorldToScreenEx({99, 4, 6}, v, vpYZ), (TPoint{6, 6}));  // (u, v) = (Z, Y)
  EXPECT_EQ(WorldToScreenEx({3, 4, 99}, v, vpXY), (TPoint{3, 6}));
  EXPECT_EQ(WorldToScreenEx({3, 4, 99}, v, vpCustom), (TPoint{3, 6}));

  // The way back puts the depth on the plane's normal axis.
  EXPECT_EQ(ScreenToWorldEx({3, 3}, v, vpXZ, 2), (TPoint3D{3, 2, 7}));
  EXPECT_EQ(ScreenToWorldEx({6, 6}, v, vpYZ, 2), (TPoint3D{2, 4, 6}));
  EXPECT_EQ(ScreenToWorldEx({3, 6}, v, vpXY, 2), (TPoint3D{3, 4, 2}));
  EXPECT_EQ(ScreenToWorld({3, 6}, v), (TPoint3D{3, 4, 0}));
}

TEST(GeometryView, ScreenToWorldInvertsWorldToScreenWithinAPixel) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> coord(-1000, 1000), unit(0, 1);
  const TViewPlane planes[] = {vpXY, vpXZ, vpYZ};
  for (int n = 0; n < 500; ++n) {
    const double minX = coord(rng), minY = coord(rng);
    const double width = 1 + 500 * unit(rng), height = 1 + 500 * unit(rng);
    const double scale = std::pow(10.0, -1 + 3 * unit(rng));  // 0.1 .. 100 px/unit
    const double twist = n % 5 == 0 ? 0.0 : 2 * kPi * unit(rng);
    TViewportParams v = PlanView(minX, minX + width, minY, minY + height, scale, twist);
    v.CenterX += coord(rng) / 10;  // the twist centre need not be the window centre
    v.CenterY += coord(rng) / 10;
    const TPoint3D p{minX + width * unit(rng), minY + height * unit(rng), coord(rng)};
    for (TViewPlane plane : planes) {
      const TPoint pixel = WorldToScreenEx(p, v, plane);
      const double depth = plane == vpXZ ? p.Y : plane == vpYZ ? p.X : p.Z;
      const TPoint3D back = ScreenToWorldEx(pixel, v, plane, depth);
      // Rounding moves at most half a pixel on each axis.
      EXPECT_LE(Distance3D(back, p), std::sqrt(0.5) / scale + 1e-9) << "case " << n << " plane " << plane;
    }
  }
}

// ---------------------------------------------------------------------------
// Three-dimensional views
// ---------------------------------------------------------------------------

TEST(GeometryView, ThreeDimensionalProjectionUsesTheCameraRows) {
  // Yaw 0, pitch 90: rows X, Y, Z. P - T = (1, 0, 100): SX = 1 + (0 + 10),
  // SY = (10 - 0) - 0.
  const TViewportParams top = OrbitView(0, 90, {5, 5, 0});
  EXPECT_EQ(WorldToScreen({6, 5, 100}, top), (TPoint{11, 10}));
  // The plane and the twist do not matter in 3-D.
  TViewportParams twisted = top;
  twisted.Twist = 1;
  EXPECT_EQ(WorldToScreenEx({6, 5, 100}, twisted, vpYZ), (TPoint{11, 10}));

  // Yaw 90, pitch 0: rows (0,1,0), (0,0,1), (1,0,0). P - T = (0, 2, 3):
  // SX = 2 + 10, SY = 10 - 3.
  const TViewportParams side = OrbitView(90, 0, {5, 5, 0});
  EXPECT_EQ(WorldToScreen({5, 7, 3}, side), (TPoint{12, 7}));
  // Back: a = 12 - 10 = 2, b = -(7 - 10) = 3: T + 2*(0,1,0) + 3*(0,0,1) =
  // (5, 7, 3), and the elevation is dropped.
  EXPECT_TRUE(PointNear(ScreenToWorld({12, 7}, side), {5, 7, 0}, 1e-12));
}

TEST(GeometryView, ThreeDimensionalScreenToWorldHasZeroElevation) {
  const double angles[][2] = {{30, 40}, {-120, 10}, {200, -60}, {0, 0}};
  for (const auto& a : angles) {
    const TViewportParams v = OrbitView(a[0], a[1], {3, -4, 25});
    for (const TPoint pt : {TPoint{0, 0}, TPoint{7, 13}, TPoint{-50, 80}})
      EXPECT_EQ(ScreenToWorldEx(pt, v, vpXZ, 5).Z, 0.0);
  }
}

TEST(GeometryView, DepthOfThreeDimensionalViews) {
  float depth = -1;
  const TViewportParams plan = PlanView(0, 10, 0, 10, 1);
  EXPECT_EQ(WorldToScreenDepth({3, 4, 100}, plan, depth), WorldToScreen({3, 4, 100}, plan));
  EXPECT_EQ(depth, 0.0f);

  // Rows X, Y, Z about the origin: the depth coordinate is Z.
  TViewportParams v = OrbitView(0, 90, {0, 0, 0});
  v.DepthNear = v.DepthFar = 5;
  WorldToScreenDepth({0, 0, 3}, v, depth);
  EXPECT_EQ(depth, 0.5f);

  v.DepthNear = -10;
  v.DepthFar = 10;
  const struct {
    double z;
    float depth;
  } cases[] = {{0, 0.5f}, {5, 0.75f}, {-10, 0.0f}, {50, 1.0f}, {-50, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(WorldToScreenDepth({1, 2, c.z}, v, depth), WorldToScreen({1, 2, c.z}, v));
    EXPECT_FLOAT_EQ(depth, c.depth) << "z = " << c.z;
  }
}

// ---------------------------------------------------------------------------
// Screen direction, fitting, stepping
// ---------------------------------------------------------------------------

TEST(GeometryView, ScreenDirection) {
  const TViewportParams v = PlanView(0, 10, 0, 10, 3);
  double dx = 9, dy = 9;
  ScreenDirection({0, 0, 0}, {5, 0, 0}, v, dx, dy);
  EXPECT_NEAR(dx, 1, kTol);
  EXPECT_NEAR(dy, 0, kTol);
  ScreenDirection({0, 0, 0}, {0, 5, 0}, v, dx, dy);  // world up is screen up: -Y
  EXPECT_NEAR(dx, 0, kTol);
  EXPECT_NEAR(dy, -1, kTol);
  ScreenDirection({0, 0, 0}, {3, 4, 0}, v, dx, dy);
  EXPECT_NEAR(dx, 0.6, kTol);
  EXPECT_NEAR(dy, -0.8, kTol);
  ScreenDirection({1, 1, 0}, {1, 1, 7}, v, dx, dy);  // same pixel
  EXPECT_EQ(dx, 1.0);
  EXPECT_EQ(dy, 0.0);

  // A quarter-turn twist shows world +X as screen up.
  const TViewportParams t = PlanView(0, 10, 0, 10, 3, kPi / 2);
  ScreenDirection({0, 0, 0}, {1, 0, 0}, t, dx, dy);
  EXPECT_NEAR(dx, 0, kTol);
  EXPECT_NEAR(dy, -1, kTol);
}

TEST(GeometryView, FitViewWindowKeepsTheWindowVisibleWithSquarePixels) {
  TViewportParams v = PlanView(0, 200, 0, 50, 7);
  v.LtScale = 2.5;
  // 400 x 300: scale min(400/200, 300/50) = 2; centre (100, 25); the window
  // becomes 100 -+ 100 by 25 -+ 75.
  FitViewWindow(v, 400, 300);
  EXPECT_EQ(v.ScaleX, 2.0);
  EXPECT_EQ(v.ScaleY, 2.0);
  EXPECT_EQ(v.CenterX, 100.0);
  EXPECT_EQ(v.CenterY, 25.0);
  EXPECT_EQ(v.MinX, 0.0);
  EXPECT_EQ(v.MaxX, 200.0);
  EXPECT_EQ(v.MinY, -50.0);
  EXPECT_EQ(v.MaxY, 100.0);
  EXPECT_EQ(v.LtScale, 2.5);
}

TEST(GeometryView, FitViewWindowOfDegenerateWindowAndControl) {
  // Both sizes 0: the window is 0.001 square, the control 400 x 300; scale
  // min(400/0.001, 300/0.001) = 300000; the window becomes 400 x 300 pixels.
  TViewportParams v = PlanView(3, 3, 4, 4, 1);
  FitViewWindow(v, 0, 0);
  EXPECT_DOUBLE_EQ(v.ScaleX, 300000);
  EXPECT_DOUBLE_EQ(v.ScaleY, 300000);
  EXPECT_NEAR(v.MaxX - v.MinX, 400.0 / 300000, 1e-15);  // around 3: cancellation
  EXPECT_NEAR(v.MaxY - v.MinY, 300.0 / 300000, 1e-15);
  EXPECT_DOUBLE_EQ((v.MinX + v.MaxX) / 2, 3);
  EXPECT_EQ(v.LtScale, 1.0);  // was 0
  EXPECT_EQ(WorldToScreen({v.MaxX, v.MinY, 0}, v), (TPoint{400, 300}));

  // Only the width 0: the height limits, min(400/0.001, 300/10) = 30.
  TViewportParams w = PlanView(3, 3, 0, 10, 1);
  w.LtScale = -2;
  FitViewWindow(w, 0, 0);
  EXPECT_DOUBLE_EQ(w.ScaleX, 30);
  EXPECT_DOUBLE_EQ(w.MaxX - w.MinX, 400.0 / 30);
  EXPECT_EQ(w.LtScale, 1.0);
}

struct StepCase {
  double lo, hi, step, maxSteps;
  bool expected;
};

TEST(GeometryView, RangeStepsWithinTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const StepCase cases[] = {
      {0, 1e20, 1, 200000, false},       // far too many steps (and 1 vanishes at 1e20)
      {0, 1e9, 1, 200000, false},        // too many steps
      {1e20, 1e20 + 1, 1, 5, false},     // the step vanishes at the low end
      {0, 1, 1e-20, 1e30, false},        // the step vanishes at the high end
      {5, 1, 1, 0, true},                // nothing to step
      {0, 10, 1, 10, true},              // exactly MaxSteps
      {0, 10, 1, 9, false},
      {-5, 5, 0.5, 20, true},
      {0, 10, 0, 100, false},
      {0, 10, -1, 100, false},
      {nan, 10, 1, 100, false},
      {0, inf, 1, 100, false},
      {0, 10, inf, 100, false},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(RangeStepsWithin(c.lo, c.hi, c.step, c.maxSteps), c.expected)
        << c.lo << " .. " << c.hi << " by " << c.step << " within " << c.maxSteps;
  }
}

// ---------------------------------------------------------------------------
// Camera matrices
// ---------------------------------------------------------------------------

TEST(GeometryCamera, PerspectiveMapsNearAndFarToTheDepthEnds) {
  TMatrix m;
  // Field of view 90 degrees: t = 1/tan 45 = 1; aspect 2; near 1, far 10.
  MatrixPerspective(m, 90, 2, 1, 10);
  EXPECT_TRUE(MatrixNear(m, Rows({0.5, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -11.0 / 9, -20.0 / 9}, {0, 0, -1, 0}), kTol));
  // Eye space looks down -Z: (0,0,-1) is on the near plane, (0,0,-10) on
  // the far one; (2,1,-1) is the top right corner of the near plane.
  EXPECT_TRUE(PointNear(TransformPoint(m, {0, 0, -1}), {0, 0, -1}, kTol));
  EXPECT_TRUE(PointNear(TransformPoint(m, {0, 0, -10}), {0, 0, 1}, kTol));
  EXPECT_TRUE(PointNear(TransformPoint(m, {2, 1, -1}), {1, 1, -1}, kTol));
}

TEST(GeometryCamera, OrthoMapsTheBoxToTheUnitCube) {
  TMatrix m;
  MatrixOrtho(m, -2, 2, -1, 1, 1, 10);
  EXPECT_TRUE(MatrixNear(m, Rows({0.5, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2.0 / 9, -11.0 / 9}, {0, 0, 0, 1}), kTol));
  EXPECT_TRUE(PointNear(TransformPoint(m, {-2, -1, -1}), {-1, -1, -1}, kTol));
  EXPECT_TRUE(PointNear(TransformPoint(m, {2, 1, -10}), {1, 1, 1}, kTol));
}

TEST(GeometryCamera, LookAt) {
  TMatrix m;
  // Eye on +Z looking at the origin with +Y up: f = (0,0,-1),
  // s = f x up = (1,0,0), u = s x f = (0,1,0); rows (s, -s.E), (u, -u.E),
  // (-f, f.E).
  MatrixLookAt(m, {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(MatrixNear(m, Rows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -10}, {0, 0, 0, 1}), kTol));

  // Any eye: the eye goes to the origin and the target onto -Z at its
  // distance.
  const TPoint3D eye{3, -7, 2}, target{-1, 4, 6};
  MatrixLookAt(m, eye, target, {0, 0, 1});
  EXPECT_TRUE(PointNear(TransformPoint(m, eye), {0, 0, 0}, 1e-12));
  EXPECT_TRUE(PointNear(TransformPoint(m, target), {0, 0, -Distance3D(eye, target)}, 1e-12));
}

TEST(GeometryCamera, OrbitCameraMatrix) {
  TCADCamera cam;
  cam.Yaw = 0;
  cam.Pitch = 90;  // looking straight down
  UpdateCameraMatrix(cam);
  EXPECT_TRUE(MatrixNear(cam.ViewMatrix, IdentityMatrix, kTol));

  cam.Yaw = 90;
  cam.Pitch = 0;  // from +X: right is +Y, up is +Z, towards the viewer +X
  UpdateCameraMatrix(cam);
  EXPECT_TRUE(MatrixNear(cam.ViewMatrix, Rows({0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}), kTol));

  cam.Yaw = 0;
  cam.Pitch = 90;
  cam.Roll = 90;  // a quarter roll: row 0 becomes row 1, row 1 becomes -row 0
  UpdateCameraMatrix(cam);
  EXPECT_TRUE(MatrixNear(cam.ViewMatrix, Rows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}), kTol));

  // Any angles give a rotation: orthonormal rows with row0 x row1 = row2.
  cam = TCADCamera{};
  cam.Yaw = 37;
  cam.Pitch = -23;
  cam.Roll = 11;
  UpdateCameraMatrix(cam);
  const auto& r = cam.ViewMatrix.M;
  const TPoint3D r0{r[0][0], r[0][1], r[0][2]}, r1{r[1][0], r[1][1], r[1][2]}, r2{r[2][0], r[2][1], r[2][2]};
  EXPECT_NEAR(VectorLength(r0), 1, kTol);
  EXPECT_NEAR(VectorLength(r1), 1, kTol);
  EXPECT_NEAR(DotProduct(r0, r1), 0, kTol);
  EXPECT_TRUE(PointNear(CrossProduct(r0, r1), r2, kTol));
}

TEST(GeometryCamera, FlyCameraMatrixIsALookAt) {
  TCADCamera cam;
  cam.Mode = cmFly;
  cam.Yaw = 45;  // not read in fly mode
  cam.Position = {1, 2, 3};
  cam.Direction = {0, 0, -1};
  cam.Up = {0, 1, 0};
  UpdateCameraMatrix(cam);
  // f = (0,0,-1), s = (1,0,0), u = (0,1,0): rows (1,0,0,-1), (0,1,0,-2),
  // (0,0,1,-3).
  EXPECT_TRUE(MatrixNear(cam.ViewMatrix, Rows({1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {0, 0, 0, 1}), kTol));
}

TEST(GeometryCamera, OrbitViewMatrix) {
  TCADCamera cam;
  TMatrix m;
  // Yaw 0, pitch 0, distance 10: eye (10,0,0), f = (-1,0,0),
  // s = f x (0,0,1) = (0,1,0), u = s x f = (0,0,1).
  OrbitViewMatrix(m, cam, 10);
  EXPECT_TRUE(MatrixNear(m, Rows({0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, -10}, {0, 0, 0, 1}), kTol));

  // A pitch of 95 degrees behaves as 89.
  TMatrix clamped, at89;
  cam.Yaw = 30;
  cam.Pitch = 95;
  OrbitViewMatrix(clamped, cam, 5);
  cam.Pitch = 89;
  OrbitViewMatrix(at89, cam, 5);
  EXPECT_EQ(clamped, at89);
  cam.Pitch = -95;
  OrbitViewMatrix(clamped, cam, 5);
  cam.Pitch = -89;
  OrbitViewMatrix(at89, cam, 5);
  EXPECT_EQ(clamped, at89);

  // A distance below 1e-6 counts as 1.
  TMatrix unit, tiny;
  OrbitViewMatrix(unit, cam, 1);
  OrbitViewMatrix(tiny, cam, 1e-7);
  EXPECT_EQ(tiny, unit);
  OrbitViewMatrix(tiny, cam, -3);
  EXPECT_EQ(tiny, unit);

  // The roll turns the result about the viewing axis.
  cam = TCADCamera{};
  cam.Roll = 90;
  OrbitViewMatrix(m, cam, 10);
  EXPECT_TRUE(MatrixNear(m, Rows({0, 0, 1, 0}, {0, -1, 0, 0}, {1, 0, 0, -10}, {0, 0, 0, 1}), kTol));
}

TEST(GeometryCamera, ApplyCameraRoll) {
  const TMatrix base = Rows({1, 0, 0, 5}, {0, 1, 0, 7}, {0, 0, 1, 9}, {0, 0, 0, 1});
  TMatrix m = base;
  ApplyCameraRoll(m, 0);
  EXPECT_EQ(m, base);

  // Quarter and half turns are exact: the sine and cosine snap to 0.
  m = base;
  ApplyCameraRoll(m, 90);
  EXPECT_EQ(m, Rows({0, 1, 0, 7}, {-1, 0, 0, -5}, {0, 0, 1, 9}, {0, 0, 0, 1}));
  m = base;
  ApplyCameraRoll(m, 180);
  EXPECT_EQ(m, Rows({-1, 0, 0, -5}, {0, -1, 0, -7}, {0, 0, 1, 9}, {0, 0, 0, 1}));

  // 30 degrees: c = sqrt 3 / 2, s = 1/2; r0' = c r0 + s r1, r1' = c r1 - s r0,
  // the translation column included.
  m = base;
  ApplyCameraRoll(m, 30);
  const double c = std::sqrt(3.0) / 2, s = 0.5;
  EXPECT_TRUE(MatrixNear(m, Rows({c, s, 0, 5 * c + 7 * s}, {-s, c, 0, 7 * c - 5 * s}, {0, 0, 1, 9}, {0, 0, 0, 1}),
                         kTol));
}

// ---------------------------------------------------------------------------
// Frustum
// ---------------------------------------------------------------------------

TEST(GeometryFrustum, PlanesOfAnOrthographicBox) {
  TMatrix m;
  MatrixOrtho(m, -1, 1, -1, 1, 1, 10);
  std::array<TPlane, 6> planes{};
  ExtractFrustumPlanes(m, planes);
  // Rows r0 = (1,0,0,0), r1 = (0,1,0,0), r2 = (0,0,-2/9,-11/9), r3 = (0,0,0,1):
  // near = r3 + r2 = (0,0,-2/9,-2/9) -> (0,0,-1,-1), i.e. z <= -1;
  // far = r3 - r2 = (0,0,2/9,20/9) -> (0,0,1,10), i.e. z >= -10.
  EXPECT_TRUE(PlaneNear(planes[0], {1, 0, 0, 1}, kTol));    // left: x >= -1
  EXPECT_TRUE(PlaneNear(planes[1], {-1, 0, 0, 1}, kTol));   // right: x <= 1
  EXPECT_TRUE(PlaneNear(planes[2], {0, 1, 0, 1}, kTol));    // bottom
  EXPECT_TRUE(PlaneNear(planes[3], {0, -1, 0, 1}, kTol));   // top
  EXPECT_TRUE(PlaneNear(planes[4], {0, 0, -1, -1}, kTol));  // near
  EXPECT_TRUE(PlaneNear(planes[5], {0, 0, 1, 10}, kTol));   // far

  const struct {
    const char* name;
    TBoundingBox box;
    bool visible;
  } cases[] = {
      {"inside", {-0.5, -0.5, -5, 0.5, 0.5, -4}, true},
      {"right of the box", {2, -0.5, -5, 3, 0.5, -4}, false},
      {"straddling the left side", {-2, -0.5, -5, 0, 0.5, -4}, true},
      {"touching the top", {0, 1, -5, 0.5, 2, -4}, true},
      {"beyond the far plane", {-0.5, -0.5, -20, 0.5, 0.5, -15}, false},
      {"between the eye and the near plane", {-0.5, -0.5, -0.5, 0.5, 0.5, 0}, false},
      {"enclosing the whole box", {-100, -100, -100, 100, 100, 100}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(BoxInFrustum(planes, c.box), c.visible) << c.name;
  EXPECT_TRUE(BoxInFrustum({}, TBoundingBox{5, 5, 5, 6, 6, 6}));  // no planes, no culling
}

TEST(GeometryFrustum, TooFewSlotsAreLeftAlone) {
  TMatrix m;
  MatrixOrtho(m, -1, 1, -1, 1, 1, 10);
  std::vector<TPlane> planes(5, TPlane{7, 7, 7, 7});
  ExtractFrustumPlanes(m, planes);
  for (const TPlane& p : planes) EXPECT_EQ(p, (TPlane{7, 7, 7, 7}));
  // More than six: the first six are written, the rest untouched.
  planes.assign(8, TPlane{7, 7, 7, 7});
  ExtractFrustumPlanes(m, planes);
  EXPECT_TRUE(PlaneNear(planes[0], {1, 0, 0, 1}, kTol));
  EXPECT_EQ(planes[6], (TPlane{7, 7, 7, 7}));
}

TEST(GeometryFrustum, PerspectiveCameraCullsWhatIsBehindTheEye) {
  // Camera at (0,0,10) looking at the origin, 60 degree view, near 1, far 100.
  TMatrix proj, view;
  MatrixPerspective(proj, 60, 1, 1, 100);
  MatrixLookAt(view, {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  std::array<TPlane, 6> planes{};
  ExtractFrustumPlanes(MatrixMultiply(proj, view), planes);
  EXPECT_TRUE(BoxInFrustum(planes, TBoundingBox{-1, -1, -1, 1, 1, 1}));
  EXPECT_FALSE(BoxInFrustum(planes, TBoundingBox{-1, -1, 20, 1, 1, 22}));       // behind the eye
  EXPECT_FALSE(BoxInFrustum(planes, TBoundingBox{50, -1, -1, 52, 1, 1}));      // far off to the side
  EXPECT_FALSE(BoxInFrustum(planes, TBoundingBox{-1, -1, -200, 1, 1, -150}));  // beyond far
}

TEST(GeometryFrustum, NormalizePlane) {
  TPlane p{0, 3, 4, 10};
  NormalizePlane(p);
  EXPECT_TRUE(PlaneNear(p, {0, 0.6, 0.8, 2}, kTol));
  TPlane flat{0, 0, 0, 5};
  NormalizePlane(flat);
  EXPECT_EQ(flat, (TPlane{0, 0, 0, 5}));
  TPlane tiny{1e-13, 0, 0, 1};
  NormalizePlane(tiny);
  EXPECT_EQ(tiny, (TPlane{1e-13, 0, 0, 1}));
}

}  // namespace
