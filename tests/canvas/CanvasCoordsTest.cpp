// Typed coordinates and command tokens: numbers, fields and angles, the
// coordinate forms in the world frame and in moved, turned and tilted UCSs
// (worked out by hand), and the built-in tools' typed points with direct
// distance entry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "core/GeometryTestSupport.h"
#include "entities/CADDrawingVars.h"

namespace {

using velmo::test::PointNear;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

constexpr double kPi = std::numbers::pi;

TCoordInputContext Context(const TUcsFrame& F = TUcsFrame{}, double AngBase = 0, int AngDir = 0, int AUnits = 0) {
  TCoordInputContext c;
  c.Ucs = F;
  c.AngBase = AngBase;
  c.AngDir = AngDir;
  c.AUnits = AUnits;
  return c;
}

struct TCoordCase {
  const char* text;
  bool ok;
  TPoint3D expected;
};

// Runs a table of texts against LastPoint (10, 5, 2).
void RunTable(const TCoordInputContext& C, const TCoordCase* Cases, std::size_t N, bool HasLast = true,
              TCADCanvas* Canvas = nullptr) {
  const TPoint3D last{10, 5, 2};
  for (std::size_t i = 0; i < N; ++i) {
    const TCoordCase& c = Cases[i];
    TPoint3D p{9, 9, 9};
    EXPECT_EQ(ParseCoordinateText(c.text, last, HasLast, Canvas, C, p), c.ok) << "\"" << c.text << "\"";
    if (c.ok) {
      EXPECT_TRUE(PointNear(p, c.expected, 1e-12)) << "\"" << c.text << "\"";
    } else {
      EXPECT_EQ(p, (TPoint3D{})) << "\"" << c.text << "\"";
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers, fields and angles
// ---------------------------------------------------------------------------

TEST(ParseInvariantFloat, Table) {
  struct TCase {
    const char* text;
    bool ok;
    double value;
  };
  const TCase cases[] = {
      {"1.5", true, 1.5}, {"  2  ", true, 2},     {"\t-3e2\n", true, -300}, {".5", true, 0.5},
      {"1,5", false, 0},  {"1 5", false, 0},      {"", false, 0},           {"   ", false, 0},
      {"abc", false, 0},  {"1.5.2", false, 0},    {"+7", true, 7},
  };
  for (const TCase& c : cases) {
    double v = -1;
    EXPECT_EQ(ParseInvariantFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(SplitCoordinateFields, Table) {
  struct TCase {
    const char* text;
    int n;
    const char *a, *b, *c;
  };
  const TCase cases[] = {
      {"1", 1, "1", "", ""},           {"", 1, "", "", ""},
      {"1,2", 2, "1", "2", ""},        {" 1 , 2", 2, " 1 ", " 2", ""},
      {"1,2,3", 3, "1", "2", "3"},     {"1,,3", 3, "1", "", "3"},
      {"1,2,3,4", 0, "", "", ""},      {",", 2, "", "", ""},
  };
  for (const TCase& c : cases) {
    std::string a = "x", b = "x", cc = "x";
    EXPECT_EQ(SplitCoordinateFields(c.text, a, b, cc), c.n) << c.text;
    EXPECT_EQ(a, c.a) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
    EXPECT_EQ(cc, c.c) << c.text;
  }
}

TEST(ParseAngleInput, Table) {
  struct TCase {
    const char* text;
    double base;
    int dir, units;
    bool ok;
    double radians;
  };
  const TCase cases[] = {
      {"90", 0, 0, 0, true, kPi / 2},
      {"90", 90, 1, 0, true, 0},            // -90 + 90
      {"45", 0, 1, 0, true, -kPi / 4},      // clockwise
      {"30", 90, 0, 0, true, 2 * kPi / 3},  // 30 + 90 degrees
      {"100g", 0, 0, 2, true, kPi / 2},     // grads
      {"1r", 0, 0, 3, true, 1},             // radians
      {"1r", 0, 1, 3, true, -1},
      // Surveyor's bearings carry their own direction: N 45 E is 45 degrees
      // from the X axis whatever the base and direction.
      {"N45d0'0\"E", 0, 0, 4, true, kPi / 4},
      {"N45d0'0\"E", 90, 1, 4, true, kPi / 4},
      {"S0d0'0\"E", 0, 0, 4, true, 3 * kPi / 2},
      {"abc", 0, 0, 0, false, 0},
      {"1,5", 0, 0, 0, false, 0},
      {"X45E", 0, 0, 4, false, 0},
  };
  for (const TCase& c : cases) {
    double r = 99;
    EXPECT_EQ(ParseAngleInput(c.text, Context(TUcsFrame{}, c.base, c.dir, c.units), r), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(r, c.radians, 1e-12) << c.text << " base " << c.base << " dir " << c.dir;
    }
  }
}

// ---------------------------------------------------------------------------
// Typed coordinates
// ---------------------------------------------------------------------------

TEST(ParseCoordinateText, WorldFrame) {
  const TCoordCase cases[] = {
      {"3,4", true, {3, 4, 2}},  // keeps the last point's elevation
      {"3,4,7", true, {3, 4, 7}},
      {" 3 , 4 ", true, {3, 4, 2}},
      {"@3,4", true, {13, 9, 2}},
      {"@3,4,1", true, {13, 9, 3}},
      {"@-2,4", true, {8, 9, 2}},
      {"@5<90", true, {10, 10, 2}},
      {"@5<-90", true, {10, 0, 2}},
      {"5<0", true, {5, 0, 2}},
      {"#3,4", true, {3, 4, 2}},
      {"#@3,4", false, {}},  // "#" is absolute: no relative form after it
      {"*3,4", true, {3, 4, 2}},
      {"@*3,4", true, {13, 9, 2}},
      {"3 4", false, {}},
      {"1,2,3,4", false, {}},
      {"5,3<45", false, {}},
      {"3,x", false, {}},
      {"", false, {}},
      {"   ", false, {}},
      {"@", false, {}},
      {"#", false, {}},
      {"#12", false, {}},  // a point number needs a drawing
      {"<45", false, {}},  // no distance
      {"5<", false, {}},   // no angle
  };
  RunTable(Context(), cases, std::size(cases));
}

// Values the view cannot show are no point: the prompt refuses them.
TEST(ParseCoordinateText, ValuesThatCannotBeDrawnAreRefused) {
  const TCoordCase cases[] = {
      {"1e308,0", false, {}},
      {"0,-1e308", false, {}},
      {"0,0,1e300", false, {}},
      {"nan,0", false, {}},
      {"inf,0", false, {}},
      {"@1e308,0", false, {}},
      {"1e308<45", false, {}},
      {"1e15,-1e15", true, {1e15, -1e15, 2}},  // the largest drawable
      {"123456789.5,-42", true, {123456789.5, -42, 2}},
  };
  RunTable(Context(), cases, std::size(cases));
}

TEST(ParseCoordinateText, WithoutALastPoint) {
  const TCoordCase cases[] = {
      {"3,4", true, {3, 4, 0}},
      {"5<0", true, {5, 0, 0}},
      {"@3,4", false, {}},
      {"@5<90", false, {}},
  };
  RunTable(Context(), cases, std::size(cases), false);
}

TEST(ParseCoordinateText, MovedAndTurnedUcs) {
  // Origin (100, 0, 0), X = world Y, Y = -world X. The last point (10, 5, 2)
  // has UCS elevation 2.
  TUcsFrame f;
  MakeRotatedUcsFrame(f, TPoint3D{100, 0, 0}, kPi / 2);
  const TCoordCase cases[] = {
      {"3,4", true, {96, 3, 2}},      // (100, 0) + 3 (0, 1) + 4 (-1, 0)
      {"3,4,7", true, {96, 3, 7}},
      {"@3,4", true, {6, 8, 2}},      // (10, 5) + (-4, 3)
      {"@5<0", true, {10, 10, 2}},    // along the UCS X axis, not world X
      {"@5<90", true, {5, 5, 2}},     // along the UCS Y axis
      {"5<0", true, {100, 5, 2}},
      {"#3,4", true, {96, 3, 2}},
      {"*3,4", true, {3, 4, 2}},      // the world frame
      {"@*5<0", true, {15, 5, 2}},
  };
  RunTable(Context(f), cases, std::size(cases));
}

TEST(ParseCoordinateText, TiltedUcs) {
  // The front frame moved to (0, 10, 0): X (1,0,0), Y (0,0,1), Z (0,-1,0).
  // The last point (10, 5, 2) is (10, 2, 5) in it.
  TUcsFrame f;
  MakeOrthoUcsFrame(f, TUcsFrame{}, 3, 0);
  f.Origin = TPoint3D{0, 10, 0};
  const TCoordCase cases[] = {
      {"3,4", true, {3, 5, 4}},  // (0,10,0) + 3 X + 4 Y + 5 Z
      {"3,4,0", true, {3, 10, 4}},
      {"@0,0,1", true, {10, 4, 2}},
      {"@2<90", true, {10, 5, 4}},  // UCS Y is world Z
  };
  RunTable(Context(f), cases, std::size(cases));
}

TEST(ParseCoordinateText, AngleConventions) {
  // Base 90 and clockwise: a typed 90 is the X axis.
  const TCoordCase clockwise[] = {{"@5<90", true, {15, 5, 2}}, {"@5<0", true, {10, 10, 2}}};
  RunTable(Context(TUcsFrame{}, 90, 1, 0), clockwise, std::size(clockwise));
  // Bearings ignore base and direction: due north is +Y.
  const TCoordCase bearings[] = {{"@10<N0d0'0\"E", true, {10, 15, 2}}, {"@10<S90d0'0\"W", true, {0, 5, 2}}};
  RunTable(Context(TUcsFrame{}, 90, 1, 4), bearings, std::size(bearings));
}

TEST(ParseCoordinateText, PointNumbersWaitForTheSurveyDatabase) {
  TCADCanvas canvas;
  const TCoordCase cases[] = {{"#12", false, {}}, {"#", false, {}}, {"#1,2", true, {1, 2, 2}}};
  RunTable(Context(), cases, std::size(cases), true, &canvas);
}

TEST(ParseWorldCoordinateText, IgnoresTheDrawingsUcs) {
  TCADCanvas canvas;
  TUcsFrame f;
  MakeRotatedUcsFrame(f, TPoint3D{100, 0, 0}, kPi / 2);
  canvas.SetUcs(f, false);
  canvas.DrawingVars->AngDir = 1;
  TPoint3D p;
  ASSERT_TRUE(ParseWorldCoordinateText("@5<90", TPoint3D{10, 5, 2}, true, &canvas, p));
  EXPECT_TRUE(PointNear(p, TPoint3D{10, 10, 2}, 1e-12));
  ASSERT_TRUE(ParseWorldCoordinateText("3,4", TPoint3D{10, 5, 2}, false, &canvas, p));
  EXPECT_EQ(p, (TPoint3D{3, 4, 0}));
  TCoordInputContext c = Context(f, 5, 1, 4);
  InitCoordinateInputContext(c);
  EXPECT_TRUE(IsWorldUcsFrame(c.Ucs));
  EXPECT_EQ(c.AUnits, 0);
}

// ---------------------------------------------------------------------------
// Command tokens
// ---------------------------------------------------------------------------

TEST(ParseCommandTokens, Table) {
  struct TCase {
    const char* line;
    std::vector<std::string> tokens;
  };
  const TCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"LINE  0,0   10,10", {"LINE", "0,0", "10,10"}},
      {"\tA\tB ", {"A", "B"}},
      {"ab\"c d\"e", {"ab", "c d", "e"}},
      {"\"\"", {""}},
      {"say \"hello world", {"say", "hello world"}},
      {"-LAYER \"My Layer\" ON", {"-LAYER", "My Layer", "ON"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> t{"stale"};
    ParseCommandTokens(t, c.line);
    EXPECT_EQ(t, c.tokens) << c.line;
  }
}

// ---------------------------------------------------------------------------
// Typed points of the built-in tools
// ---------------------------------------------------------------------------

namespace {

class TypedPointTest : public ::testing::Test {
 protected:
  TFakeHost host;
  TCADCanvas canvas{&host};

  void SetUp() override {
    canvas.CurrentTool = dtLine;
    canvas.State = cstDrawing;
    canvas.ToolObject = std::make_unique<TCountedEntity>();
    canvas.SetLastPoint(TPoint3D{10, 5, 3});
  }
};

}  // namespace

TEST_F(TypedPointTest, DirectDistanceAlongTheCursor) {
  struct TCase {
    const char* what;
    TPoint3D cursor;
    const char* text;
    bool used;
    TPoint3D next;
  };
  const TCase cases[] = {
      {"north", {10, 50, 0}, "25", true, {10, 30, 3}},
      {"on the last point", {10, 5, 0}, "25", true, {35, 5, 3}},
      // A 3-4-5 direction: 10 along (0.6, 0.8).
      {"slanted", {13, 9, 0}, " 10 ", true, {16, 13, 3}},
      {"zero", {10, 50, 0}, "0", false, {10, 5, 3}},
      {"negative", {10, 50, 0}, "-5", false, {10, 5, 3}},
      {"not a number", {10, 50, 0}, "five", false, {10, 5, 3}},
  };
  for (const TCase& c : cases) {
    canvas.SetLastPoint(TPoint3D{10, 5, 3});
    canvas.CursorPoint = c.cursor;
    EXPECT_EQ(canvas.EnterTypedPoint(c.text), c.used) << c.what;
    EXPECT_TRUE(PointNear(canvas.LastPoint, c.next, 1e-12)) << c.what;
    EXPECT_FALSE(canvas.InjectingPoint);
  }
}

TEST_F(TypedPointTest, TypedCoordinatesComeFirst) {
  canvas.CursorPoint = TPoint3D{10, 50, 0};
  ASSERT_TRUE(canvas.EnterTypedPoint("@3,4"));
  EXPECT_EQ(canvas.LastPoint, (TPoint3D{13, 9, 3}));
  EXPECT_EQ(canvas.CursorPoint, (TPoint3D{13, 9, 3}));
  EXPECT_TRUE(canvas.LastPointValid);
  EXPECT_FALSE(canvas.MouseIsDown);
  // "2,5" is a point, never a distance with a decimal comma.
  ASSERT_TRUE(canvas.EnterTypedPoint("2,5"));
  EXPECT_EQ(canvas.LastPoint, (TPoint3D{2, 5, 3}));

  // In a turned UCS the typed point is read in the UCS.
  TUcsFrame f;
  MakeRotatedUcsFrame(f, TPoint3D{100, 0, 0}, kPi / 2);
  canvas.SetUcs(f, false);
  ASSERT_TRUE(canvas.EnterTypedPoint("@5<0"));
  EXPECT_TRUE(PointNear(canvas.LastPoint, TPoint3D{2, 10, 3}, 1e-12));
}

TEST_F(TypedPointTest, OnlyWhileABuiltInToolDraws) {
  canvas.CursorPoint = TPoint3D{10, 50, 0};
  canvas.CurrentTool = dtNone;
  EXPECT_FALSE(canvas.EnterTypedPoint("1,2"));
  EXPECT_FALSE(canvas.EnterTypedPoint("25"));
  canvas.CurrentTool = dtLine;
  canvas.State = cstPanning;
  EXPECT_FALSE(canvas.EnterTypedPoint("1,2"));
  canvas.State = cstDrawing;

  // Without a rubber band a bare number is no point; a coordinate still is.
  canvas.ToolObject.reset();
  EXPECT_FALSE(canvas.EnterTypedPoint("25"));
  EXPECT_TRUE(canvas.EnterTypedPoint("1,2"));
  // Without a last point neither relative input nor distances work.
  canvas.ToolObject = std::make_unique<TCountedEntity>();
  canvas.LastPointValid = false;
  EXPECT_FALSE(canvas.EnterTypedPoint("@1,2"));
  EXPECT_FALSE(canvas.EnterTypedPoint("25"));
  EXPECT_TRUE(canvas.EnterTypedPoint("1,2"));
  EXPECT_EQ(canvas.LastPoint, (TPoint3D{1, 2, 0}));
}

TEST_F(TypedPointTest, FinishToolByEnter) {
  canvas.MouseIsDown = true;
  canvas.CurrentTool = dtNone;
  canvas.FinishToolByEnter();
  EXPECT_TRUE(canvas.MouseIsDown);  // nothing without a tool
  canvas.CurrentTool = dtLine;
  canvas.FinishToolByEnter();
  EXPECT_FALSE(canvas.MouseIsDown);
}
