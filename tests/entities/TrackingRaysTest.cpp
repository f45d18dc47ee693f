// Tracking rays and drafting-aid geometry: angle normalisation, the polar
// angle nearest the cursor, ray capture and crossings, tooltips, dynamic-input
// locks, ortho and grid snap, typed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/UcsFrame.h"
#include "entities/TrackingRays.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

TPoint3D Polar(double Distance, double AngleDeg) {
  return TPoint3D{Distance * std::cos(AngleDeg * kDeg), Distance * std::sin(AngleDeg * kDeg), 0.0};
}

TTrackRay Ray(int Kind, const TPoint3D& Origin, double Angle, const char* Caption = "Polar") {
  TTrackRay r;
  InitTrackRay(r, Kind, Origin, Caption, Angle);
  return r;
}

TEST(TrackingRays, NormalizeAngle360) {
  EXPECT_DOUBLE_EQ(NormalizeAngle360(-30), 330);
  EXPECT_DOUBLE_EQ(NormalizeAngle360(720), 0);
  EXPECT_DOUBLE_EQ(NormalizeAngle360(359.9999999995), 0);
  EXPECT_DOUBLE_EQ(NormalizeAngle360(45), 45);
}

TEST(TrackingRays, PolarAngleNearestTheCursor) {
  struct TCase {
    double CursorDeg, Increment;
    const char* AddAngles;
    double BaseAngle, Expected;
  };
  const TCase cases[] = {
      {50, 45, "", 0, 45},       // the nearest multiple
      {50, 45, "52", 0, 52},     // an additional angle nearer still
      {44, 90, "", 0, 0},        {46, 90, "", 0, 90},
      {50, 0, "", 0, 90},        // increments outside (0, 360] are 90
      {50, 400, "", 0, 90},      {-10, 90, "", 0, 0},  // wraps below 0
      {100, 90, "", 30, 120},    // multiples counted from the base angle
      {45.75, 45, "46.5", 0, 45},  // a tie keeps the increment candidate, scored first
  };
  for (const TCase& c : cases) {
    double a = -1;
    EXPECT_TRUE(PolarTrackAngle({0, 0, 0}, Polar(10, c.CursorDeg), c.AddAngles, a, c.Increment, c.BaseAngle))
        << c.CursorDeg;
    EXPECT_NEAR(a, c.Expected, 1e-9) << c.CursorDeg << " inc " << c.Increment;
  }
  double a = 7;
  EXPECT_FALSE(PolarTrackAngle({1, 1, 0}, {1 + 1e-13, 1, 0}, "", a, 45, 0));
  EXPECT_EQ(a, 0);
}

TEST(TrackingRays, EvaluateCapturesTheNearestRayAndSlidesAlongIt) {
  TTrackFormat f;
  TTrackHit hit;
  // No rays, or a cursor behind the only ray: the point stays the cursor.
  EvaluateTrackRays(hit, {}, -1, {5, 1, 0}, f, 2, 0, 0);
  EXPECT_FALSE(hit.Found);
  EXPECT_EQ(hit.Point, (TPoint3D{5, 1, 0}));
  EvaluateTrackRays(hit, {Ray(0, {0, 0, 0}, 0)}, 0, {-5, 0.5, 0}, f, 2, 0, 0);
  EXPECT_FALSE(hit.Found);
  // A polar ray with increment 10: 23 along becomes 20; a parallel ray keeps 23.
  EvaluateTrackRays(hit, {Ray(0, {0, 0, 0}, 0)}, 0, {23, 0.5, 4}, f, 2, 10, 0);
  ASSERT_TRUE(hit.Found);
  EXPECT_EQ(hit.RayCount, 1);
  EXPECT_NEAR(hit.Point.X, 20, 1e-12);
  EXPECT_NEAR(hit.Point.Y, 0, 1e-12);
  EXPECT_EQ(hit.Point.Z, 4);
  EvaluateTrackRays(hit, {Ray(1, {0, 0, 0}, 0, "Parallel")}, 0, {23, 0.5, 0}, f, 2, 10, 0);
  EXPECT_NEAR(hit.Point.X, 23, 1e-12);
  // A polar snap distance of 2.5 with the cursor 6.2 along: 5.
  EvaluateTrackRays(hit, {Ray(0, {0, 0, 0}, 0)}, 0, {6.2, 0.1, 0}, f, 2, 2.5, 0);
  EXPECT_NEAR(hit.Point.X, 5, 1e-12);
  // Beyond the aperture nothing is captured.
  EvaluateTrackRays(hit, {Ray(0, {0, 0, 0}, 0)}, 0, {20, 3, 0}, f, 2, 0, 0);
  EXPECT_FALSE(hit.Found);
}

TEST(TrackingRays, TwoRaysGiveTheirCrossingWithinThreeApertures) {
  TTrackFormat f;
  TTrackHit hit;
  const TTrackRayArray rays = {Ray(2, {0, 0, 0}, 0, "Endpoint"), Ray(2, {10, -20, 0}, 90, "Midpoint")};
  EvaluateTrackRays(hit, rays, 1, {11, 0.5, 0}, f, 2, 0, 0);
  ASSERT_TRUE(hit.Found);
  EXPECT_EQ(hit.RayCount, 2);
  EXPECT_NEAR(hit.Point.X, 10, 1e-12);
  EXPECT_NEAR(hit.Point.Y, 0, 1e-12);
  EXPECT_EQ(hit.Tooltip, "Endpoint: 10.0000 < 0\xC2\xB0,  Midpoint: 20.0000 < 90\xC2\xB0");
  // Crossing 4 apertures (8 units) away: the single nearer ray.
  const TTrackRayArray far = {Ray(2, {0, 0, 0}, 0, "A"), Ray(2, {18, -20, 0}, 90, "B")};
  EvaluateTrackRays(hit, far, 1, {10, 1, 0}, f, 2, 0, 0);
  ASSERT_TRUE(hit.Found);
  EXPECT_EQ(hit.RayCount, 1);
  // Parallel rays never cross.
  const TTrackRayArray parallel = {Ray(2, {0, 0, 0}, 0, "A"), Ray(2, {0, 1, 0}, 180, "B")};
  EvaluateTrackRays(hit, parallel, 1, {5, 0.4, 0}, f, 2, 0, 0);
  EXPECT_EQ(hit.RayCount, 1);
}

TEST(TrackingRays, TooltipTexts) {
  std::string s;
  TTrackFormat fixed;
  TrackTooltip(s, Ray(0, {0, 0, 0}, 30), Polar(5, 30), fixed, 0);
  EXPECT_EQ(s, "Polar: 5.0000 < 30\xC2\xB0");
  TTrackRay relative = Ray(0, {0, 0, 0}, 30, "Relative Polar");
  relative.HasRefAngle = true;
  relative.RefAngle = 45;
  TrackTooltip(s, relative, Polar(2.5, 30), fixed, 0);
  EXPECT_EQ(s, "Relative Polar: 2.5000 < 345\xC2\xB0");
  TTrackFormat units;
  InitTrackFormat(units, 2, 2, 0, 1);
  TrackTooltip(s, Ray(0, {0, 0, 0}, 30), Polar(5, 30), units, 0);
  EXPECT_EQ(s, "Polar: 5.00 < 30.0\xC2\xB0");
}

TEST(TrackingRays, DynamicInputLocks) {
  TDynInputLocks l;
  TPoint3D r;
  // Kind 0, only the distance 10: 10 from the base towards the cursor.
  l.Locked = {true, false};
  l.Values = {10, 0};
  ApplyDynInputLocks(r, l, {0, 0, 0}, {3, 4, 0});
  EXPECT_NEAR(r.X, 6, 1e-12);
  EXPECT_NEAR(r.Y, 8, 1e-12);
  // The angle 90 locked with the cursor below the base: above it.
  l.Locked = {false, true};
  l.Values = {0, 90};
  ApplyDynInputLocks(r, l, {0, 0, 0}, {1, -5, 0});
  EXPECT_NEAR(r.X, 0, 1e-12);
  EXPECT_NEAR(r.Y, 5, 1e-12);
  // Kind 1 relative X.
  l = TDynInputLocks{};
  l.Kind = 1;
  l.Relative = true;
  l.Locked = {true, false};
  l.Values = {2, 0};
  ApplyDynInputLocks(r, l, {10, 10, 0}, {3, 4, 7});
  EXPECT_EQ(r, (TPoint3D{12, 4, 7}));
  // Nothing locked: the cursor.
  l = TDynInputLocks{};
  ApplyDynInputLocks(r, l, {0, 0, 0}, {3, 4, 1});
  EXPECT_EQ(r, (TPoint3D{3, 4, 1}));
}

TEST(TrackingRays, OrthoAndGridSnap) {
  TUcsFrame world;
  TPoint3D r;
  ApplyOrthoConstraint(r, world, {0, 0, 0}, {5, 5, 2});  // a tie moves horizontally
  EXPECT_EQ(r, (TPoint3D{5, 0, 2}));
  ApplyOrthoConstraint(r, world, {1, 1, 0}, {2, 7, 0});
  EXPECT_EQ(r, (TPoint3D{1, 7, 0}));
  TUcsFrame turned;
  MakeRotatedUcsFrame(turned, {0, 0, 0}, std::numbers::pi / 2);
  ApplyOrthoConstraint(r, turned, {0, 0, 0}, {1, 5, 0});  // UCS X is world Y
  EXPECT_NEAR(r.X, 0, 1e-12);
  EXPECT_NEAR(r.Y, 5, 1e-12);
  SnapPointToGrid(r, world, {12.6, -7.4, 3}, 5, 2);
  EXPECT_EQ(r, (TPoint3D{15, -8, 3}));
  SnapPointToGrid(r, world, {2.5, 7.5, 0}, 5, 5);  // halves to even
  EXPECT_EQ(r, (TPoint3D{0, 10, 0}));
}

TEST(TrackingRays, ParseInputNumber) {
  double v = 9;
  EXPECT_TRUE(ParseInputNumber(" 2.5 ", false, v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(ParseInputNumber("2,5", false, v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(ParseInputNumber("2,5", true, v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(ParseInputNumber("1,000.5", true, v));
  EXPECT_FALSE(ParseInputNumber("", true, v));
}

}  // namespace
