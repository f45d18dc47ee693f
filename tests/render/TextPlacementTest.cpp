#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/TextPlacement.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct PlacementCase {
  const char* Name;
  double X, Y, Angle, WidthFactor, Oblique;
  bool MirrorX, UpsideDown;
  double H, L, N;
  TAffineMatrix2D Expected;
};

// Expected records worked out from the definition: with t the angle, w the
// width factor (signed), g = +-1, k = tan(oblique), P = w*k*H + L and
// Q = g*H + N, the record is (w cos t, g sin t - w k cos t, -w sin t,
// g cos t + w k sin t, X + P cos t - Q sin t, Y - P sin t - Q cos t).
const PlacementCase kPlacementCases[] = {
    // The run's top edge lies 10 pixels above the baseline point.
    {"plain", 100, 50, 0, 1, 0, false, false, 10, 0, 0, {1, 0, 0, 1, 100, 40}},
    {"width factor 0 is 1", 100, 50, 0, 0, 0, false, false, 10, 0, 0, {1, 0, 0, 1, 100, 40}},
    {"width factor -3 is 1", 100, 50, 0, -3, 0, false, false, 10, 0, 0, {1, 0, 0, 1, 100, 40}},
    {"mirrored, width 2", 100, 50, 0, 2, 0, true, false, 10, 0, 0, {-2, 0, 0, 1, 100, 40}},
    // Upside down the run hangs below the baseline.
    {"upside down", 100, 50, 0, 1, 0, false, true, 10, 0, 0, {1, 0, 0, -1, 100, 60}},
    // Turned 90 degrees counter-clockwise: the run goes up the screen and its
    // top edge lies 10 pixels to the left of the baseline.
    {"turned 90", 100, 50, 90, 1, 0, false, false, 10, 0, 0, {0, 1, -1, 0, 90, 50}},
    // Slanted 45 degrees: the top-left corner sits H to the right of the
    // baseline start, the bottom-left corner (0, 10) lands on it.
    {"oblique 45", 100, 50, 0, 1, 45, false, false, 10, 0, 0, {1, -1, 0, 1, 110, 40}},
    {"offsets", 100, 50, 0, 1, 0, false, false, 10, 3, 2, {1, 0, 0, 1, 103, 38}},
};

TEST(TextPlacement, PlacementMatrixTable) {
  for (const auto& c : kPlacementCases) {
    SCOPED_TRACE(c.Name);
    TAffineMatrix2D m;
    TextPlacementMatrix(m, c.X, c.Y, c.Angle, c.WidthFactor, c.Oblique, c.MirrorX, c.UpsideDown, c.H, c.L, c.N);
    EXPECT_NEAR(m.A, c.Expected.A, 1e-12);
    EXPECT_NEAR(m.B, c.Expected.B, 1e-12);
    EXPECT_NEAR(m.C, c.Expected.C, 1e-12);
    EXPECT_NEAR(m.D, c.Expected.D, 1e-12);
    EXPECT_NEAR(m.E, c.Expected.E, 1e-12);
    EXPECT_NEAR(m.F, c.Expected.F, 1e-12);
  }
}

TEST(TextPlacement, BottomLeftOfTheRunLandsOnTheBaselinePoint) {
  // Whatever the angle, the point (0, H) of the run (its baseline start) maps
  // to (X, Y) when there is no oblique and no extra offset.
  for (double angle : {0.0, 30.0, 135.0, -60.0}) {
    TAffineMatrix2D m;
    TextPlacementMatrix(m, 7, -3, angle, 1.5, 0, false, false, 12, 0, 0);
    double x = 0, y = 0;
    ApplyAffine2D(m, 0, 12, x, y);
    EXPECT_NEAR(x, 7, 1e-9) << angle;
    EXPECT_NEAR(y, -3, 1e-9) << angle;
  }
}

TEST(TextPlacement, AngleOfPlacementRecords) {
  EXPECT_NEAR(AffineAngle2D(MakeRotationTranslation2D(30, 5, 6)), 30.0, 1e-12);
  TAffineMatrix2D m;
  TextPlacementMatrix(m, 0, 0, 30, 2.5, 0, false, false, 10, 0, 0);
  EXPECT_NEAR(AffineAngle2D(m), 30.0, 1e-12);
  TextPlacementMatrix(m, 0, 0, 30, 1, 15, false, true, 10, 0, 0);
  EXPECT_NEAR(AffineAngle2D(m), 30.0, 1e-12);
}

struct AlignCase {
  int HAlign, VAlign;
  bool MirrorX, UpsideDown;
  double WidthFactor;
  double DX, DY;
};

TEST(TextPlacement, AlignmentOffsetTable) {
  // A run 10 wide (20 with width factor 2), 4 high, descent 1.
  const AlignCase cases[] = {
      {0, 0, false, false, 2, 0, 0},    // left, baseline
      {1, 0, false, false, 2, -10, 0},  // centre: half of 20
      {2, 0, false, false, 2, -20, 0},  // right
      {4, 0, false, false, 2, -10, -2}, // middle: centre and half the height
      {4, 3, false, false, 2, -10, -2}, // middle ignores the vertical code
      {0, 1, false, false, 2, 0, 1},    // bottom: up by the descent
      {0, 2, false, false, 2, 0, -2},   // middle
      {0, 3, false, false, 2, 0, -4},   // top
      {7, 9, false, false, 2, 0, 0},    // unknown codes: left, baseline
      {0, 0, true, false, 2, 20, 0},    // mirrored run extends to the left
      {1, 0, true, false, 2, 10, 0},
      {2, 0, true, false, 2, 0, 0},
      {0, 3, false, true, 2, 0, 4},     // upside down: the top is below
      {0, 1, false, true, 2, 0, -1},
      {2, 0, false, false, 0, -10, 0},  // width factor 0 counts as 1
  };
  for (const auto& c : cases) {
    double dx = 99, dy = 99;
    TextAlignmentOffset(c.HAlign, c.VAlign, c.MirrorX, c.UpsideDown, dx, dy, 10, 4, 1, c.WidthFactor);
    EXPECT_DOUBLE_EQ(dx, c.DX) << c.HAlign << "/" << c.VAlign << " mirror " << c.MirrorX << " upside " << c.UpsideDown;
    EXPECT_DOUBLE_EQ(dy, c.DY) << c.HAlign << "/" << c.VAlign << " mirror " << c.MirrorX << " upside " << c.UpsideDown;
  }
}

TEST(BulgeArithmetic, NormalizeRadians) {
  const struct {
    double In, Out;
  } cases[] = {{0, 0}, {kPi, kPi}, {-kPi, kPi}, {1.5 * kPi, -0.5 * kPi}, {5 * kPi, kPi}, {-0.25, -0.25}, {2 * kPi, 0}};
  for (const auto& c : cases) EXPECT_NEAR(NormalizeRadians(c.In), c.Out, 1e-12) << c.In;
}

TEST(BulgeArithmetic, SegmentLengthAndAngleAlwaysWrites) {
  double len = -1, angle = -1;
  EXPECT_TRUE(SegmentLengthAndAngle({1, 1, 0}, {4, 5, 0}, len, angle));
  EXPECT_DOUBLE_EQ(len, 5.0);  // 3-4-5 triangle
  EXPECT_DOUBLE_EQ(angle, std::atan2(4.0, 3.0));
  EXPECT_FALSE(SegmentLengthAndAngle({2, 2, 0}, {2, 2, 9}, len, angle));  // Z does not count
  EXPECT_EQ(len, 0.0);
  EXPECT_EQ(angle, 0.0);
}

TEST(BulgeArithmetic, BulgeFromIncludedAngle) {
  double b = 7;
  EXPECT_TRUE(BulgeFromIncludedAngle(b, kPi));
  EXPECT_NEAR(b, 1.0, 1e-12);  // half circle
  EXPECT_TRUE(BulgeFromIncludedAngle(b, -kPi / 2));
  EXPECT_NEAR(b, -std::tan(kPi / 8), 1e-12);
  EXPECT_FALSE(BulgeFromIncludedAngle(b, 0));
  EXPECT_EQ(b, 0.0);
  b = 7;
  EXPECT_FALSE(BulgeFromIncludedAngle(b, 2 * kPi));  // a full circle has no bulge
  EXPECT_EQ(b, 0.0);
}

TEST(BulgeArithmetic, BulgeFromStartTangent) {
  const TPoint3D p1{0, 0, 0}, p2{2, 0, 0};
  double b = 7;
  // Leaving upwards towards a point to the right: a clockwise half circle.
  EXPECT_TRUE(BulgeFromStartTangent(p1, p2, b, kPi / 2));
  EXPECT_NEAR(b, -1.0, 1e-12);
  // Leaving downwards: counter-clockwise.
  EXPECT_TRUE(BulgeFromStartTangent(p1, p2, b, -kPi / 2));
  EXPECT_NEAR(b, 1.0, 1e-12);
  // Along the chord: straight.
  b = 7;
  EXPECT_TRUE(BulgeFromStartTangent(p1, p2, b, 0));
  EXPECT_EQ(b, 0.0);
  b = 7;
  EXPECT_FALSE(BulgeFromStartTangent(p1, p1, b, 0));
  EXPECT_EQ(b, 0.0);
}

TEST(BulgeArithmetic, BulgeFromThreePoints) {
  double b = 7;
  EXPECT_TRUE(BulgeFromThreePoints({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, b));
  EXPECT_NEAR(b, -1.0, 1e-12);  // clockwise half circle over the top
  EXPECT_TRUE(BulgeFromThreePoints({0, 0, 0}, {1, -1, 0}, {2, 0, 0}, b));
  EXPECT_NEAR(b, 1.0, 1e-12);
  EXPECT_FALSE(BulgeFromThreePoints({0, 0, 0}, {1, 1, 0}, {3, 3, 0}, b));  // collinear
  EXPECT_EQ(b, 0.0);
  EXPECT_FALSE(BulgeFromThreePoints({0, 0, 0}, {0, 0, 0}, {3, 3, 0}, b));  // coincident
}

TEST(BulgeArithmetic, BulgeFromRadius) {
  double b = 7;
  EXPECT_TRUE(BulgeFromRadius({0, 0, 0}, {2, 0, 0}, b, 1.0));
  EXPECT_NEAR(b, 1.0, 1e-7);  // chord = diameter: half circle
  // Radius 2 over a chord of 2: theta = 2 asin(1/2) = 60 degrees.
  EXPECT_TRUE(BulgeFromRadius({0, 0, 0}, {2, 0, 0}, b, 2.0));
  EXPECT_NEAR(b, std::tan(kPi / 12), 1e-7);
  EXPECT_FALSE(BulgeFromRadius({0, 0, 0}, {2, 0, 0}, b, 0.9));
  EXPECT_EQ(b, 0.0);
  EXPECT_FALSE(BulgeFromRadius({0, 0, 0}, {2, 0, 0}, b, 0.0));
  EXPECT_FALSE(BulgeFromRadius({1, 1, 0}, {1, 1, 0}, b, 1.0));
  // A chord a few parts in 1e10 longer than the diameter still passes.
  EXPECT_TRUE(BulgeFromRadius({0, 0, 0}, {2.0000000002, 0, 0}, b, 1.0));
  EXPECT_NEAR(b, 1.0, 1e-6);
}

TEST(BulgeArithmetic, ArcEnds) {
  TPoint3D end;
  double b = 7;
  EXPECT_TRUE(ArcEndFromIncludedAngle({1, 0, 5}, {0, 0, 0}, end, b, kPi / 2));
  EXPECT_NEAR(end.X, 0, 1e-12);
  EXPECT_NEAR(end.Y, 1, 1e-12);
  EXPECT_EQ(end.Z, 5);  // the start's Z is carried
  EXPECT_NEAR(b, std::tan(kPi / 8), 1e-12);

  EXPECT_FALSE(ArcEndFromIncludedAngle({0, 0, 0}, {0, 0, 0}, end, b, kPi / 2));
  EXPECT_EQ(b, 0.0);

  // Counter-clockwise to the ray through the direction point.
  EXPECT_TRUE(ArcEndFromDirectionPoint({1, 0, 0}, {0, 0, 0}, {0, 3, 0}, end, b));
  EXPECT_NEAR(end.X, 0, 1e-12);
  EXPECT_NEAR(end.Y, 1, 1e-12);
  EXPECT_NEAR(b, std::tan(kPi / 8), 1e-12);
  EXPECT_TRUE(ArcEndFromDirectionPoint({1, 0, 0}, {0, 0, 0}, {0, -3, 0}, end, b));
  EXPECT_NEAR(end.Y, -1, 1e-12);
  EXPECT_NEAR(b, std::tan(3 * kPi / 8), 1e-12);  // three quarters of a turn
  // On the start ray the angle is a full turn, which has no bulge.
  EXPECT_FALSE(ArcEndFromDirectionPoint({1, 2, 3}, {0, 2, 0}, {5, 2, 0}, end, b));
  EXPECT_EQ(end, (TPoint3D{1, 2, 3}));
  EXPECT_EQ(b, 0.0);
}

TEST(BulgeArithmetic, EndTangentFromBulge) {
  double a = 7;
  EXPECT_TRUE(EndTangentFromBulge({0, 0, 0}, {2, 0, 0}, a, 1));
  EXPECT_NEAR(a, kPi / 2, 1e-12);  // moving up at the end of a ccw half circle
  EXPECT_TRUE(EndTangentFromBulge({0, 0, 0}, {2, 0, 0}, a, -1));
  EXPECT_NEAR(a, -kPi / 2, 1e-12);
  EXPECT_TRUE(EndTangentFromBulge({0, 0, 0}, {0, 2, 0}, a, 0));
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  EXPECT_FALSE(EndTangentFromBulge({1, 1, 0}, {1, 1, 0}, a, 1));
}

}  // namespace
