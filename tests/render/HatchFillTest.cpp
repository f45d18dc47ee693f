#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "core/NumberText.h"
#include "render/HatchFill.h"
#include "render/RecordingRenderContext.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kSqrt2 = std::sqrt(2.0);

THatchPatternLine Family(double angle, double ox, double oy, double dx, double dy, std::vector<double> dashes = {}) {
  THatchPatternLine l;
  l.Angle = angle;
  l.OriginX = ox;
  l.OriginY = oy;
  l.DeltaX = dx;
  l.DeltaY = dy;
  l.Dashes = std::move(dashes);
  return l;
}

std::unique_ptr<THatchPatternDef> Def(std::initializer_list<THatchPatternLine> families) {
  auto d = THatchPatternDef::Create();
  d->Name = "TEST";
  for (const auto& f : families) d->AddLine(f);
  return d;
}

// The built-in imperial definitions, as the program draws them.
const THatchPatternDef& Builtin(const char* name) {
  static THatchPatternRegistry reg;
  if (reg.MainList->Count() == 0) reg.AddBuiltins();
  return *reg.Find(name, 0);
}

TPoint2DArray Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TPoint3DArray Square3D(double lo, double hi) { return {{lo, lo, 0}, {hi, lo, 0}, {hi, hi, 0}, {lo, hi, 0}}; }

::testing::AssertionResult SegNear(const THatchSegment& a, const THatchSegment& e, double tol) {
  if (std::fabs(a.X1 - e.X1) <= tol && std::fabs(a.Y1 - e.Y1) <= tol && std::fabs(a.X2 - e.X2) <= tol &&
      std::fabs(a.Y2 - e.Y2) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.X1 << ", " << a.Y1 << ")-(" << a.X2 << ", " << a.Y2
                                       << ") is not (" << e.X1 << ", " << e.Y1 << ")-(" << e.X2 << ", " << e.Y2
                                       << ")";
}

void ExpectSegments(const THatchSegmentArray& actual, const std::vector<THatchSegment>& expected,
                    double tol = 1e-9) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(SegNear(actual[i], expected[i], tol)) << "#" << i;
}

using Intervals = std::vector<std::pair<double, double>>;

// For horizontal segments: per line (y in millionths) the union of the x
// intervals, touching intervals merged. Joining edges of islands split a line
// into abutting pieces; the covered ground is what counts.
std::map<std::int64_t, Intervals> Coverage(const THatchSegmentArray& segs) {
  std::map<std::int64_t, Intervals> raw;
  for (const auto& s : segs) {
    EXPECT_NEAR(s.Y1, s.Y2, 1e-9);
    raw[velmo::RoundHalfEven(s.Y1 * 1e6)].push_back({std::min(s.X1, s.X2), std::max(s.X1, s.X2)});
  }
  std::map<std::int64_t, Intervals> merged;
  for (auto& [y, list] : raw) {
    std::sort(list.begin(), list.end());
    Intervals out;
    for (const auto& iv : list) {
      if (!out.empty() && iv.first <= out.back().second + 1e-9)
        out.back().second = std::max(out.back().second, iv.second);
      else
        out.push_back(iv);
    }
    merged[y] = out;
  }
  return merged;
}

void ExpectCoverage(const THatchSegmentArray& segs, const std::map<std::int64_t, Intervals>& expected) {
  const auto actual = Coverage(segs);
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [y, want] : expected) {
    auto it = actual.find(y);
    ASSERT_NE(it, actual.end()) << "no line at y = " << static_cast<double>(y) / 1e6;
    ASSERT_EQ(it->second.size(), want.size()) << "y = " << static_cast<double>(y) / 1e6;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(it->second[i].first, want[i].first, 1e-9) << "y = " << static_cast<double>(y) / 1e6;
      EXPECT_NEAR(it->second[i].second, want[i].second, 1e-9) << "y = " << static_cast<double>(y) / 1e6;
    }
  }
}

std::int64_t YKey(double y) { return velmo::RoundHalfEven(y * 1e6); }

}  // namespace

// --- Line families ------------------------------------------------------------------

TEST(HatchFill, Ansi31OverTheUnitSquare) {
  // ANSI31: lines at 45 degrees through the origin, 0.125 apart. Line m is
  // y - x = m * 0.125 * sqrt(2); it crosses the unit square for |m| <= 5
  // (5 * 0.177 < 1 < 6 * 0.177). Lines run from the lower-left end, in
  // order of m.
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 1, 1), Builtin("ANSI31"), segs, 1.0, 0.0));
  std::vector<THatchSegment> expected;
  for (int m = -5; m <= 5; ++m) {
    const double d = m * 0.125 * kSqrt2;
    expected.push_back(d >= 0 ? THatchSegment{0, d, 1 - d, 1} : THatchSegment{-d, 0, 1, 1 + d});
  }
  ExpectSegments(segs, expected);
}

TEST(HatchFill, Ansi37CrossesTwoFamilies) {
  // ANSI37 over the square [0.05, 0.95]: the 45 degree family first, lines
  // y - x = m * 0.125 * sqrt(2) with |y - x| < 0.9, so |m| <= 5 (11 lines);
  // then the 135 degree family, lines x + y = j * 0.125 * sqrt(2) with
  // 0.1 < x + y < 1.9, so j = 1..10 (10 lines). No line touches a corner.
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0.05, 0.05, 0.95, 0.95), Builtin("ANSI37"), segs, 1.0, 0.0));
  ASSERT_EQ(segs.size(), 21u);
  const double step = 0.125 * kSqrt2;
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_NEAR(segs[i].Y1 - segs[i].X1, (static_cast<double>(i) - 5) * step, 1e-9);
    EXPECT_NEAR(segs[i].Y2 - segs[i].X2, (static_cast<double>(i) - 5) * step, 1e-9);
  }
  std::vector<double> sums;
  for (std::size_t i = 11; i < segs.size(); ++i) {
    EXPECT_NEAR(segs[i].X1 + segs[i].Y1, segs[i].X2 + segs[i].Y2, 1e-9);
    sums.push_back(segs[i].X1 + segs[i].Y1);
  }
  std::sort(sums.begin(), sums.end());
  for (std::size_t j = 0; j < sums.size(); ++j) EXPECT_NEAR(sums[j], static_cast<double>(j + 1) * step, 1e-9);
}

TEST(HatchFill, ScaleAndAngleOfTheCall) {
  // Scale 2: lines 0.25 apart, y - x = m * 0.25 * sqrt(2) for |m| <= 2.
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 1, 1), Builtin("ANSI31"), segs, 2.0, 0.0));
  ASSERT_EQ(segs.size(), 5u);
  for (std::size_t i = 0; i < segs.size(); ++i) {
    EXPECT_NEAR(segs[i].Y1 - segs[i].X1, (static_cast<double>(i) - 2) * 0.25 * kSqrt2, 1e-9);
    EXPECT_NEAR(segs[i].Y2 - segs[i].X2, segs[i].Y1 - segs[i].X1, 1e-9);
  }

  // Angle 45 turns ANSI31 to vertical lines through the origin, x = j / 8;
  // inside [0.05, 0.95] those are j = 1..7, each from bottom to top.
  ASSERT_TRUE(HatchPolygonSegments(Rect(0.05, 0.05, 0.95, 0.95), Builtin("ANSI31"), segs, 1.0, 45.0));
  ASSERT_EQ(segs.size(), 7u);
  std::sort(segs.begin(), segs.end(), [](const auto& a, const auto& b) { return a.X1 < b.X1; });
  for (int j = 1; j <= 7; ++j)
    EXPECT_TRUE(SegNear(segs[static_cast<std::size_t>(j - 1)], THatchSegment{j / 8.0, 0.05, j / 8.0, 0.95}, 1e-9));
}

TEST(HatchFill, LinesPassThroughTheFamilyBasePointWhereverThePolygonLies) {
  // A square far from the origin: every ANSI31 line must still be one of
  // y - x = m * 0.125 * sqrt(2), so neighbouring fills of one pattern line up.
  // A base point moved to (0.05, 0), or the call's offset of the same amount,
  // moves every line with it.
  const TPoint2DArray square = Rect(10.3, 7.1, 11.3, 8.1);
  const double step = 0.125 * kSqrt2;
  auto shifted = Def({Family(45, 0.05, 0, 0, 0.125)});
  struct Case {
    const THatchPatternDef* def;
    double offsetX;
    double baseX;
  };
  for (const Case c : {Case{&Builtin("ANSI31"), 0, 0}, Case{shifted.get(), 0, 0.05},
                       Case{&Builtin("ANSI31"), 0.05, 0.05}}) {
    THatchSegmentArray segs;
    ASSERT_TRUE(HatchPolygonSegmentsAt(square, *c.def, segs, 1.0, 0.0, c.offsetX, 0.0));
    ASSERT_EQ(segs.size(), 11u);  // as in the unit square: 11 lines cross a unit square
    for (const auto& s : segs) {
      const double m = (s.Y1 - (s.X1 - c.baseX)) / step;
      EXPECT_NEAR(m, std::nearbyint(m), 1e-6);
      EXPECT_NEAR(s.Y2 - (s.X2 - c.baseX), s.Y1 - (s.X1 - c.baseX), 1e-9);
    }
  }
}

TEST(HatchFill, DashPhaseFollowsTheLineIndex) {
  // Lines y = 0.25 + 0.5 m; dash 0.5, gap 0.25 (period 0.75); each line's
  // pattern starts 0.25 further along than the previous one's. In the 2 x 1
  // rectangle: m = 0 (y = 0.25) starts at x = 0, m = 1 (y = 0.75) at 0.25 (its
  // period before x = 0 ends exactly at 0 and gives nothing).
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 2, 1), *Def({Family(0, 0, 0.25, 0.25, 0.5, {0.5, -0.25})}), segs,
                                   1.0, 0.0));
  ExpectSegments(segs, {{0, 0.25, 0.5, 0.25},
                        {0.75, 0.25, 1.25, 0.25},
                        {1.5, 0.25, 2, 0.25},
                        {0.25, 0.75, 0.75, 0.75},
                        {1, 0.75, 1.5, 0.75},
                        {1.75, 0.75, 2, 0.75}},
                 1e-12);
}

TEST(HatchFill, DotsGiveZeroLengthSegments) {
  // DOTS: rows 1/8 apart from y = 0, a dot every 1/8 from x = 0. In the unit
  // square the rows y = 0 .. 7/8 (the top edge gives no line) and the dots
  // x = 0 .. 7/8 (the walk ends at x = 1): 64 dots.
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 1, 1), Builtin("DOTS"), segs, 1.0, 0.0));
  std::vector<THatchSegment> expected;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      expected.push_back({col / 8.0, row / 8.0, col / 8.0, row / 8.0});
  ExpectSegments(segs, expected);
  for (const auto& s : segs) {
    EXPECT_EQ(s.X1, s.X2);
    EXPECT_EQ(s.Y1, s.Y2);
  }
}

TEST(HatchFill, ScanLinesOnEdgesAndVertices) {
  auto horizontal = Def({Family(0, 0, 0, 0, 0.5)});
  THatchSegmentArray segs;
  // Lines y = 0, 0.5, 1 over a 2 x 1 rectangle: the bottom edge lies on
  // y = 0 and adds no crossing of its own (the sides count at their lower
  // ends); the top edge on y = 1 gives nothing (the sides do not count at
  // their upper ends).
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 2, 1), *horizontal, segs, 1.0, 0.0));
  ExpectSegments(segs, {{0, 0, 2, 0}, {0, 0.5, 2, 0.5}}, 0.0);

  // A diamond on lines y = -1, 0, 1 (spacing 1): the side vertices on y = 0
  // are each counted once (one full segment); the bottom vertex starts both
  // its edges, and the two equal crossings enclose nothing; the top vertex
  // ends both its edges and counts on neither.
  auto unit = Def({Family(0, 0, 0, 0, 1)});
  const TPoint2DArray diamond = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  ASSERT_TRUE(HatchPolygonSegments(diamond, *unit, segs, 1.0, 0.0));
  ExpectSegments(segs, {{-1, 0, 1, 0}}, 0.0);
}

TEST(HatchFill, IslandStyles) {
  // Horizontal lines y = 0.25 + 0.5 m over an outer square 0..4 with an
  // island 1..3: lines through the island's height keep only [0,1] and [3,4]
  // unless islands are ignored (style 2).
  auto def = Def({Family(0, 0, 0.25, 0, 0.5)});
  const TPoint3DArray outer = Square3D(0, 4);
  const TPoint3DArrayOfArray islands = {Square3D(1, 3), {{9, 9, 0}, {10, 10, 0}}};  // the second is too short
  for (int style : {0, 1, 2, -1}) {
    THatchSegmentArray segs;
    ASSERT_TRUE(HatchLoopsSegments(outer, islands, style, *def, segs, 1.0, 0.0)) << style;
    std::map<std::int64_t, Intervals> expected;
    for (int m = 0; m < 8; ++m) {
      const double y = 0.25 + 0.5 * m;
      const bool cut = style != 2 && y > 1 && y < 3;
      expected[YKey(y)] = cut ? Intervals{{0, 1}, {3, 4}} : Intervals{{0, 4}};
    }
    SCOPED_TRACE(style);
    ExpectCoverage(segs, expected);
    // The joins between boundary and island leave no stray points behind.
    for (const auto& s : segs) EXPECT_LT(s.X1, s.X2);
  }
  // A dashed pattern keeps out of the island too.
  auto dashed = Def({Family(0, 0, 0.25, 0, 0.5, {0.3, -0.2})});
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchLoopsSegments(outer, islands, 0, *dashed, segs, 1.0, 0.0));
  for (const auto& s : segs) {
    EXPECT_LT(s.X1, s.X2);
    const bool inIsland = s.Y1 > 1 && s.Y1 < 3 && s.X2 > 1 + 1e-9 && s.X1 < 3 - 1e-9;
    EXPECT_FALSE(inIsland) << s.X1 << ".." << s.X2 << " at " << s.Y1;
  }
}

TEST(HatchFill, NestedIslandsAlternateOrStopAtTheFirstLevel) {
  // Three nested squares 0..6, 1..5, 2..4. Normal (0): the outer ring and the
  // innermost square are filled; outer (1): only the outer ring; ignore (2):
  // everything.
  auto def = Def({Family(0, 0, 0.25, 0, 0.5)});
  const TPoint3DArray outer = Square3D(0, 6);
  const TPoint3DArrayOfArray islands = {Square3D(2, 4), Square3D(1, 5)};  // order does not matter
  for (int style : {0, 1, 2}) {
    THatchSegmentArray segs;
    ASSERT_TRUE(HatchLoopsSegments(outer, islands, style, *def, segs, 1.0, 0.0));
    std::map<std::int64_t, Intervals> expected;
    for (int m = 0; m < 12; ++m) {
      const double y = 0.25 + 0.5 * m;
      const bool inMiddle = y > 1 && y < 5, inInner = y > 2 && y < 4;
      Intervals iv{{0, 6}};
      if (style != 2 && inMiddle) iv = {{0, 1}, {5, 6}};
      if (style == 0 && inInner) iv = {{0, 1}, {2, 4}, {5, 6}};
      expected[YKey(y)] = iv;
    }
    SCOPED_TRACE(style);
    ExpectCoverage(segs, expected);
  }
}

TEST(HatchFill, DegenerateInputGivesFalse) {
  auto def = Def({Family(0, 0, 0, 0, 0.1)});
  const TPoint2DArray cases[] = {
      {},
      {{0, 0}, {1, 1}},                     // two vertices
      {{0, 0}, {1, 0}, {2, 0}},             // flat: every edge horizontal
      {{0, 0}, {1, kNaN}, {1, 1}},          // a vertex that is not a number
      {{0, 0}, {kInf, 0}, {1, 1}},          // an infinite vertex
  };
  for (const auto& poly : cases) {
    THatchSegmentArray segs = {{1, 2, 3, 4}};
    EXPECT_FALSE(HatchPolygonSegments(poly, *def, segs, 1.0, 0.0));
    EXPECT_TRUE(segs.empty());
    EXPECT_FALSE(HatchPolygonSegments(poly, Builtin("SOLID"), segs, 1.0, 0.0));
    EXPECT_TRUE(segs.empty());
  }
  THatchSegmentArray segs = {{1, 2, 3, 4}};
  EXPECT_FALSE(HatchLoopsSegments(TPoint3DArray{{0, 0, 0}, {1, 1, 0}}, {}, 0, *def, segs, 1.0, 0.0));
  EXPECT_TRUE(segs.empty());
}

TEST(HatchFill, FamiliesThatCannotBePlacedAreSkipped) {
  // The first family is unusable (NaN angle, infinite spacing); the second
  // gives lines y = 0.25 and 0.75.
  auto def = Def({Family(kNaN, 0, 0, 0, 1), Family(0, 0, 0, 0, kInf), Family(0, 0, 0.25, 0, 0.5)});
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 1, 1), *def, segs, 1.0, 0.0));
  ExpectSegments(segs, {{0, 0.25, 1, 0.25}, {0, 0.75, 1, 0.75}});
  // An infinite scale makes every family unusable.
  EXPECT_FALSE(HatchPolygonSegments(Rect(0, 0, 1, 1), Builtin("ANSI31"), segs, kInf, 0.0));
}

TEST(HatchFill, WorkOnPatternsThatGiveNothingIsBounded) {
  // Only gaps, 2e-9 long: half a billion steps per line if walked out. The
  // fill gives up within its work budget and reports nothing.
  THatchSegmentArray segs;
  EXPECT_FALSE(HatchPolygonSegments(Rect(0, 0, 1, 1), *Def({Family(0, 0, 0, 0, 0.5, {-2e-9})}), segs, 1.0, 0.0));
  // Dashes far below the precision of coordinates near 1e12: no step would
  // advance. Nothing hangs, and what is drawn stays inside the square.
  const double x0 = 1e12;
  EXPECT_NO_FATAL_FAILURE(
      HatchPolygonSegments(Rect(x0, 0, x0 + 1, 1), *Def({Family(0, 0, 0, 0, 0.5, {2e-9, -2e-9})}), segs, 1, 0));
  for (const auto& s : segs) {
    EXPECT_GE(std::min(s.X1, s.X2), x0);
    EXPECT_LE(std::max(s.X1, s.X2), x0 + 1);
  }
}

// --- Segment limit --------------------------------------------------------------------

TEST(HatchFill, LimitIsTestedBeforeEachLineAndEachDash) {
  // A U shape: the line y = 0.5 crosses it once ([0,3]), the lines y = 1.5
  // and 2.5 twice ([0,1] and [2,3]): 5 continuous segments in all.
  const TPoint2DArray u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  auto lines = Def({Family(0, 0, 0.5, 0, 1)});
  struct Case {
    int max;
    std::size_t count;
  };
  // A line of continuous segments is finished: with the limit 2, the second
  // line starts at 1 segment and ends at 3.
  for (const Case c : {Case{100, 5}, Case{5, 5}, Case{3, 3}, Case{2, 3}, Case{1, 1}, Case{0, 0}}) {
    THatchSegmentArray segs;
    EXPECT_EQ(HatchPolygonSegmentsLimited(u, *lines, c.max, segs, 1.0, 0.0, 0.0, 0.0), c.count > 0) << c.max;
    EXPECT_EQ(segs.size(), c.count) << c.max;
  }
  // Dashes stop at the limit exactly.
  THatchSegmentArray segs;
  EXPECT_TRUE(HatchPolygonSegmentsLimited(u, *Def({Family(0, 0, 0.5, 0, 1, {0.25, -0.25})}), 4, segs, 1, 0, 0, 0));
  EXPECT_EQ(segs.size(), 4u);
  // A family that starts at the limit does not run: only horizontal lines.
  auto two = Def({Family(0, 0, 0.5, 0, 1), Family(90, 0.5, 0, 0, 1)});
  EXPECT_TRUE(HatchPolygonSegmentsLimited(u, *two, 5, segs, 1.0, 0.0, 0.0, 0.0));
  ASSERT_EQ(segs.size(), 5u);
  for (const auto& s : segs) EXPECT_EQ(s.Y1, s.Y2);
}

TEST(HatchFill, AMillionSegmentsAtMost) {
  // Lines 1e-6 apart over a rectangle 2 tall would be 2,000,001 lines of one
  // segment each; the fill stops at 1,000,000. Scales of 0 and below count
  // as 1e-9, which makes ANSI31's spacing the 1e-6 minimum: about 1.4 million
  // lines across the unit square's diagonal, again cut at 1,000,000.
  THatchSegmentArray segs;
  EXPECT_TRUE(HatchPolygonSegments(Rect(0, 0, 1, 2), *Def({Family(0, 0, 0, 0, 1e-6)}), segs, 1.0, 0.0));
  EXPECT_EQ(segs.size(), 1000000u);
  for (double scale : {0.0, -2.0}) {
    EXPECT_TRUE(HatchPolygonSegments(Rect(0, 0, 1, 1), Builtin("ANSI31"), segs, scale, 0.0));
    EXPECT_EQ(segs.size(), 1000000u);
  }
}

// --- Solid fill -----------------------------------------------------------------------

TEST(HatchFill, SolidScanLines) {
  // Step 0.001 over a height of 10 would be 10,000 lines: the step becomes
  // 10 / 2000 and the lines run from the bottom edge (y = 0) to 9.995; the
  // top edge gives none.
  THatchSegmentArray segs;
  ASSERT_TRUE(HatchPolygonSegments(Rect(0, 0, 3, 10), Builtin("SOLID"), segs, 1.0, 0.0));
  ASSERT_EQ(segs.size(), 2000u);
  for (std::size_t k = 0; k < segs.size(); ++k)
    EXPECT_EQ(segs[k], (THatchSegment{0, static_cast<double>(k) * (10.0 / 2000.0), 3,
                                      static_cast<double>(k) * (10.0 / 2000.0)}));

  // Directly, with a coarse step: y = 0, 0.25, 0.5, 0.75 over the unit square.
  ASSERT_TRUE(SolidScanSegments(Rect(0, 0, 1, 1), segs, 0.25));
  ExpectSegments(segs, {{0, 0, 1, 0}, {0, 0.25, 1, 0.25}, {0, 0.5, 1, 0.5}, {0, 0.75, 1, 0.75}}, 0.0);
  // A step of 0 counts as 1e-9 and is then widened to 2000 lines.
  ASSERT_TRUE(SolidScanSegments(Rect(0, 0, 1, 1), segs, 0.0));
  EXPECT_EQ(segs.size(), 2000u);
  EXPECT_FALSE(SolidScanSegments(TPoint2DArray{{0, 0}, {1, 1}}, segs, 0.25));
}

// --- Loops -----------------------------------------------------------------------------

TEST(HatchFill, PointInLoop) {
  const TPoint3DArray square = Square3D(0, 2);
  struct Case {
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {1, 1, true},  {0.5, 1.999, true}, {3, 1, false}, {-1, 1, false}, {1, -0.5, false}, {1, 2.5, false},
      {1, 0, true},  // the bottom edge belongs to the loop ...
      {1, 2, false},  // ... the top edge does not
  };
  for (const Case& c : cases) EXPECT_EQ(PointInLoop(square, c.x, c.y), c.inside) << c.x << ", " << c.y;
  EXPECT_FALSE(PointInLoop(TPoint3DArray{{0, 0, 0}, {2, 2, 0}}, 1, 1));
}

// --- Bulges ------------------------------------------------------------------------------

TEST(HatchFill, DensifyBulgeHalfCircle) {
  // Bulge 1 over the chord (0,0)-(2,0): a counter-clockwise half circle about
  // (1, 0) of radius 1, below the chord; 4 points per arc, then the straight
  // closing edge from (2, 0).
  const TPoint2DArray pts = {{0, 0}, {2, 0}};
  const double bulges[] = {1, 0};
  const TPoint2DArray out = DensifyBulgePolygon(pts, bulges, 4);
  const double r = std::sqrt(0.5);
  const TPoint2DArray expected = {{0, 0}, {1 - r, -r}, {1, -1}, {1 + r, -r}, {2, 0}};
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i].X, expected[i].X, 1e-12) << i;
    EXPECT_NEAR(out[i].Y, expected[i].Y, 1e-12) << i;
  }
}

TEST(HatchFill, DensifyBulgeArcs) {
  // For a chord of length l and bulge b the arc's midpoint lies b * l / 2
  // from the chord's midpoint, to the right of the travel direction for
  // b > 0 and to the left for b < 0, and the radius is l (1 + b^2) / (4 |b|)
  // (from tan(theta/4) = b). Chord (0,0)-(2,0): midpoint (1, -b), radius
  // (1 + b^2) / (2 |b|), centre (1, -b + radius) for b > 0.
  for (double b : {0.5, 1.0, 2.0, -0.5, -1.0, -2.0}) {
    const TPoint2DArray pts = {{0, 0}, {2, 0}};
    const double bulges[] = {b};
    const TPoint2DArray out = DensifyBulgePolygon(pts, bulges, 4);
    ASSERT_EQ(out.size(), 5u) << b;
    EXPECT_EQ(out[0], (TPoint2D{0, 0}));
    EXPECT_EQ(out[4], (TPoint2D{2, 0}));
    EXPECT_NEAR(out[2].X, 1.0, 1e-12) << b;
    EXPECT_NEAR(out[2].Y, -b, 1e-12) << b;
    const double radius = (1 + b * b) / (2 * std::fabs(b));
    const double cy = b > 0 ? -b + radius : -b - radius;
    for (const auto& p : out) EXPECT_NEAR(std::hypot(p.X - 1, p.Y - cy), radius, 1e-12) << b;
  }
}

TEST(HatchFill, DensifyBulgeKeepsStraightEdges) {
  // Missing bulges, tiny bulges, a non-number and a zero-length chord keep
  // the vertex alone.
  const TPoint2DArray pts = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
  const double bulges[] = {1e-11, 1.0, kNaN};  // the chord after vertex 1 has length 0
  EXPECT_EQ(DensifyBulgePolygon(pts, bulges, 16), pts);
  EXPECT_TRUE(DensifyBulgePolygon({}, bulges, 16).empty());
  // Fewer than one point per arc counts as one: the vertex itself.
  const TPoint2DArray two = {{0, 0}, {2, 0}};
  const double one[] = {1.0};
  EXPECT_EQ(DensifyBulgePolygon(two, one, 0), two);
  TPoint2DArray viaExpand;
  ExpandBulgedPolygon(viaExpand, two, one, 4);
  EXPECT_EQ(viaExpand, DensifyBulgePolygon(two, one, 4));
}

// --- Drawing ------------------------------------------------------------------------------

namespace {

// A 100 x 100 window at 2 pixels per unit: screen = (2x, 2 (100 - y)).
TViewportParams View100() {
  TViewportParams v;
  v.MinX = 0;
  v.MaxX = 100;
  v.MinY = 0;
  v.MaxY = 100;
  v.ScaleX = 2;
  v.ScaleY = 2;
  v.CenterX = 50;
  v.CenterY = 50;
  return v;
}

const THatchSegmentArray kDrawSegments = {
    {10, 10, 20, 20},     // inside: (20,180)-(40,160)
    {-10, 50, -5, 50},    // wholly left of the window
    {110, 50, 120, 60},   // wholly right
    {50, -20, 60, -10},   // wholly below
    {50, 120, 60, 130},   // wholly above
    {-10, 50, 10, 50},    // across the left edge: (-20,100)-(20,100)
    {50, 50, 50.1, 50},   // both ends on pixel (100,100)
    {30, 30, 30, 30},     // a dot: pixel (60,140)
};

}  // namespace

TEST(HatchFill, DrawSkipsWhatLiesOutsideThePlainView) {
  TRecordingRC rc;
  rc.Pen.Color = 0x123456;
  rc.Pen.Width = 5;
  DrawHatchSegments(rc, kDrawSegments, View100(), 0x0000FF);
  ASSERT_EQ(rc.Calls.size(), 5u) << rc.Dump();
  const std::vector<std::pair<std::string, std::vector<int>>> expected = {
      {"MoveTo", {20, 180}}, {"LineTo", {40, 160}}, {"MoveTo", {-20, 100}}, {"LineTo", {20, 100}},
      {"SetPixel", {60, 140, 0x0000FF}}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rc.Calls[i].Op, expected[i].first) << i;
    EXPECT_EQ(rc.Calls[i].Args, expected[i].second) << i;
    EXPECT_EQ(rc.Calls[i].Pen.Color, 0x0000FF) << i;
    EXPECT_EQ(rc.Calls[i].Pen.Width, 1) << i;
  }
  // The pen is as it was.
  EXPECT_EQ(rc.Pen.Color, 0x123456);
  EXPECT_EQ(rc.Pen.Width, 5);
}

TEST(HatchFill, DrawEverythingWhenTheViewCannotCull) {
  // Twisted, three-dimensional or without a valid window: every segment is
  // drawn (7 strokes and the dot).
  TViewportParams twisted = View100();
  twisted.Twist = 0.5;
  TViewportParams threeD = View100();
  threeD.Is3D = true;
  TViewportParams noWindow = View100();
  noWindow.MaxX = noWindow.MinX;
  for (const TViewportParams& view : {twisted, threeD, noWindow}) {
    TRecordingRC rc;
    DrawHatchSegments(rc, kDrawSegments, view, 0x00FF00);
    EXPECT_EQ(rc.CountOf("LineTo"), 7);
    EXPECT_EQ(rc.CountOf("MoveTo"), 7);
    EXPECT_EQ(rc.CountOf("SetPixel"), 1);
  }
}

TEST(HatchFill, DrawNothingForNoSegmentsAndWithoutAPen) {
  TRecordingRC rc;
  DrawHatchSegments(rc, THatchSegmentArray{}, View100(), 0xFF);
  EXPECT_TRUE(rc.Calls.empty());
  rc.HasPen = false;  // a context without a pen still gets the strokes
  DrawHatchSegments(rc, THatchSegmentArray{{10, 10, 20, 20}}, View100(), 0xFF);
  EXPECT_EQ(rc.CountOf("LineTo"), 1);
}
