#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "render/GeometryStyle.h"
#include "render/RecordingRenderContext.h"
#include "support/ProcessSettingsScope.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr TColor Blue = 0xFF0000;

// The calls of a recording context as one line each: "MoveTo 0 0",
// "SetPixel 3 0 16711680"; with Width set, the pen width is appended ("w2").
std::vector<std::string> Ops(const TRecordingRC& RC, bool Width = false) {
  std::vector<std::string> Out;
  for (const TRecordedCall& C : RC.Calls) {
    std::string S = C.Op;
    for (std::int32_t A : C.Args) S += " " + velmo::IntToStr(A);
    if (Width) S += " w" + velmo::IntToStr(C.Pen.Width);
    Out.push_back(S);
  }
  return Out;
}

using Lines = std::vector<std::string>;

TDashPattern Pat(const std::vector<double>& V) { return TDashPattern{V.data(), static_cast<int>(V.size())}; }

// ---------------------------------------------------------------------------
// Built-in dash tables
// ---------------------------------------------------------------------------

TEST(BuiltinDashPattern, TablesOfEveryLinetype) {
  struct Case {
    TLineType Type;
    std::vector<double> Elements;
  };
  const Case Cases[] = {
      {ltDashed, {0.5, -0.25}},
      {ltDotted, {0.0, -0.25}},
      {ltDashDot, {0.5, -0.25, 0.0, -0.25}},
      {ltDashDotDot, {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}},
      {ltCenter, {1.25, -0.25, 0.25, -0.25}},
      {ltPhantom, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
      {ltHidden, {0.25, -0.125}},
      {ltByLayer, {0.0}},
      {ltSolid, {0.0}},
      {static_cast<TLineType>(42), {0.0}},
  };
  for (const Case& C : Cases) {
    const TDashPattern P = GetBuiltinDashPattern(C.Type);
    ASSERT_NE(P.Elements, nullptr) << C.Type;
    EXPECT_EQ(std::vector<double>(P.Elements, P.Elements + P.Count), C.Elements) << C.Type;
  }
}

// ---------------------------------------------------------------------------
// DrawPatternedLine
// ---------------------------------------------------------------------------

struct LineCase {
  const char* Name;
  std::int32_t X1, Y1, X2, Y2;
  double Scale;
  std::vector<double> Pattern;
  Lines Expected;
};

TEST(DrawPatternedLine, WalksThePattern) {
  const LineCase Cases[] = {
      // Dash 0.5 x 4 = 2 px, gap 1 px: dashes start at 0, 3, 6, 9; the last
      // is cut at the end (10).
      {"dashed along x",
       0, 0, 10, 0, 4.0, {0.5, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "MoveTo 3 0", "LineTo 5 0", "MoveTo 6 0", "LineTo 8 0", "MoveTo 9 0",
        "LineTo 10 0"}},
      // The same walk on a 6-8-10 diagonal: distance d lies at (0.6 d, 0.8 d),
      // so 2 -> (1.2, 1.6), 3 -> (1.8, 2.4), 6 -> (3.6, 4.8), 8 -> (4.8, 6.4),
      // 9 -> (5.4, 7.2), each rounded.
      {"dashed diagonal",
       0, 0, 6, 8, 4.0, {0.5, -0.25},
       {"MoveTo 0 0", "LineTo 1 2", "MoveTo 2 2", "LineTo 3 4", "MoveTo 4 5", "LineTo 5 6", "MoveTo 5 7",
        "LineTo 6 8"}},
      // Dash 2, gap 1, dot (no advance), gap 1: period 4. The dot after the
      // gap at 2..3 is set at 3, the next at 7.
      {"dash-dot",
       0, 0, 10, 0, 4.0, {0.5, -0.25, 0.0, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "SetPixel 3 0 16711680", "MoveTo 4 0", "LineTo 6 0", "SetPixel 7 0 16711680",
        "MoveTo 8 0", "LineTo 10 0"}},
      // Dash 1.6, gap 0.8: dashes at 0-1.6, 2.4-4, 4.8-6.4, 7.2-8.8; the walk
      // stops at 9.6, within half a pixel of the end.
      {"stops within half a pixel of the end",
       0, 0, 10, 0, 3.2, {0.5, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "MoveTo 2 0", "LineTo 4 0", "MoveTo 5 0", "LineTo 6 0", "MoveTo 7 0",
        "LineTo 9 0"}},
      // Pattern 0.5, -0.25 at scale 0.5 is 0.375 px in all: solid.
      {"pattern below half a pixel is solid", 0, 0, 10, 0, 0.5, {0.5, -0.25}, {"MoveTo 0 0", "LineTo 10 0"}},
      {"scale below 0.01 is solid", 0, 0, 10, 0, 0.005, {0.5, -0.25}, {"MoveTo 0 0", "LineTo 10 0"}},
      {"single 0 is solid", 0, 0, 10, 0, 4.0, {0.0}, {"MoveTo 0 0", "LineTo 10 0"}},
      {"no elements is solid", 0, 0, 10, 0, 4.0, {}, {"MoveTo 0 0", "LineTo 10 0"}},
      // Integer end points closer than half a pixel coincide: one pixel at the
      // start.
      {"zero length sets one pixel", 5, 7, 5, 7, 4.0, {0.5, -0.25}, {"SetPixel 5 7 16711680"}},
      // The solid test comes before the length test.
      {"zero length solid", 5, 7, 5, 7, 4.0, {0.0}, {"MoveTo 5 7", "LineTo 5 7"}},
  };
  for (const LineCase& C : Cases) {
    TRecordingRC RC;
    RC.Pen.Color = Blue;
    DrawPatternedLine(RC, C.X1, C.Y1, C.X2, C.Y2, C.Scale, Pat(C.Pattern));
    EXPECT_EQ(Ops(RC), C.Expected) << C.Name;
  }
}

TEST(DrawPatternedLine, DottedSetsAPixelEveryGap) {
  // Gap 0.25 x 40 = 10 px; dots do not advance, so one at 0, 10, ..., 90.
  TRecordingRC RC;
  RC.Pen.Color = Blue;
  const std::vector<double> Dotted{0.0, -0.25};
  DrawPatternedLine(RC, 0, 0, 100, 0, 40.0, Pat(Dotted));
  Lines Expected;
  for (int X = 0; X <= 90; X += 10) Expected.push_back("SetPixel " + velmo::IntToStr(X) + " 0 16711680");
  EXPECT_EQ(Ops(RC), Expected);
}

// ---------------------------------------------------------------------------
// DrawDashedPolyline
// ---------------------------------------------------------------------------

struct PolyCase {
  const char* Name;
  std::vector<TPoint> Points;
  double Scale;
  std::vector<double> Pattern;
  Lines Expected;
};

TEST(DrawDashedPolyline, CarriesThePhaseAcrossVertices) {
  const PolyCase Cases[] = {
      // Dash 2, gap 1 along 0..10: the same dashes as the single line.
      {"one segment",
       {{0, 0}, {10, 0}}, 4.0, {0.5, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "MoveTo 3 0", "LineTo 5 0", "MoveTo 6 0", "LineTo 8 0", "MoveTo 9 0",
        "LineTo 10 0"}},
      // The dash 3..5 is split at the corner (4, 0): one pixel before it, one
      // after it going down; then gap to 2, dash 2..4, gap, dash 5..6.
      {"corner",
       {{0, 0}, {4, 0}, {4, 6}}, 4.0, {0.5, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "MoveTo 3 0", "LineTo 4 0", "MoveTo 4 0", "LineTo 4 1", "MoveTo 4 2",
        "LineTo 4 4", "MoveTo 4 5", "LineTo 4 6"}},
      // Screen points are integers, so a middle segment shorter than half a
      // pixel is a repeated point; it is skipped and the dash that was cut at
      // (4, 0) goes on for its remaining pixel in the third segment.
      {"degenerate middle segment keeps the phase",
       {{0, 0}, {4, 0}, {4, 0}, {10, 0}}, 4.0, {0.5, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "MoveTo 3 0", "LineTo 4 0", "MoveTo 4 0", "LineTo 5 0", "MoveTo 6 0",
        "LineTo 8 0", "MoveTo 9 0", "LineTo 10 0"}},
      {"dash-dot",
       {{0, 0}, {10, 0}}, 4.0, {0.5, -0.25, 0.0, -0.25},
       {"MoveTo 0 0", "LineTo 2 0", "SetPixel 3 0 16711680", "MoveTo 4 0", "LineTo 6 0", "SetPixel 7 0 16711680",
        "MoveTo 8 0", "LineTo 10 0"}},
      // 0.375 px in all: nothing at all (the single line would draw solid).
      {"pattern below half a pixel draws nothing", {{0, 0}, {10, 0}, {10, 10}}, 0.5, {0.5, -0.25}, {}},
      {"single 0 is solid",
       {{0, 0}, {10, 0}, {10, 10}}, 4.0, {0.0}, {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10"}},
      {"scale below 0.01 is solid",
       {{0, 0}, {10, 0}, {10, 10}}, 0.001, {0.5, -0.25}, {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10"}},
      {"one point draws nothing", {{3, 3}}, 4.0, {0.0}, {}},
      {"no points draw nothing", {}, 4.0, {0.5, -0.25}, {}},
  };
  for (const PolyCase& C : Cases) {
    TRecordingRC RC;
    RC.Pen.Color = Blue;
    DrawDashedPolyline(RC, C.Points, Pat(C.Pattern), C.Scale);
    EXPECT_EQ(Ops(RC), C.Expected) << C.Name;
  }
}

TEST(DrawDashedPolyline, DottedPixelsEveryTenPixelsAcrossVertices) {
  // Gap 10 px. Straight: dots at 0..90. Bent at (55, 0): dots at path
  // distances 0..50 on the first leg, then 60, 70, 80, 90, i.e. 5, 15, 25, 35
  // pixels down the second leg; the end (distance 100) gets none.
  const std::vector<double> Dotted{0.0, -0.25};
  {
    TRecordingRC RC;
    RC.Pen.Color = Blue;
    const std::vector<TPoint> Pts{{0, 0}, {100, 0}};
    DrawDashedPolyline(RC, Pts, Pat(Dotted), 40.0);
    Lines Expected;
    for (int X = 0; X <= 90; X += 10) Expected.push_back("SetPixel " + velmo::IntToStr(X) + " 0 16711680");
    EXPECT_EQ(Ops(RC), Expected);
  }
  {
    TRecordingRC RC;
    RC.Pen.Color = Blue;
    const std::vector<TPoint> Pts{{0, 0}, {55, 0}, {55, 45}};
    DrawDashedPolyline(RC, Pts, Pat(Dotted), 40.0);
    Lines Expected;
    for (int X = 0; X <= 50; X += 10) Expected.push_back("SetPixel " + velmo::IntToStr(X) + " 0 16711680");
    for (int Y = 5; Y <= 35; Y += 10) Expected.push_back("SetPixel 55 " + velmo::IntToStr(Y) + " 16711680");
    EXPECT_EQ(Ops(RC), Expected);
  }
}

// ---------------------------------------------------------------------------
// Arcs
// ---------------------------------------------------------------------------

TEST(DrawArcPolyline, ChordsWithinTheTolerance) {
  // Radius 10: step 2 acos(0.98) = 0.4007 rad, so a quarter turn takes
  // ceil(1.5708 / 0.4007) = 4 chords: angles 0, 22.5, 45, 67.5, 90 degrees;
  // 10 (cos, sin) = (10, 0), (9.239, 3.827), (7.071, 7.071), (3.827, 9.239),
  // (0, 10), Y growing downwards.
  TRecordingRC RC;
  DrawArcPolyline(RC, 100, 100, 10.0, 0.0, Pi / 2);
  EXPECT_EQ(Ops(RC), Lines({"Polyline 110 100 109 96 107 93 104 91 100 90"}));
}

TEST(DrawArcPolyline, DrawsNothingForDegenerateInput) {
  struct Case {
    double Radius, Start, End;
  };
  const Case Cases[] = {{10.0, 1.0, 1.0}, {10.0, 1.0, 0.5}, {0.4, 0.0, 1.0}, {2e9, 0.0, 1.0},
                        {std::nan(""), 0.0, 1.0}};
  for (const Case& C : Cases) {
    TRecordingRC RC;
    DrawArcPolyline(RC, 0, 0, C.Radius, C.Start, C.End);
    EXPECT_TRUE(RC.Calls.empty()) << C.Radius << " " << C.Start << " " << C.End;
  }
}

TEST(DrawArcPolyline, AtMost4097Points) {
  // Radius 1e8: the step is about 1.3e-4 rad, some 50 000 chords per turn.
  TRecordingRC RC;
  DrawArcPolyline(RC, 0, 0, 1e8, 0.0, 2 * Pi);
  ASSERT_EQ(RC.Calls.size(), 1u);
  EXPECT_EQ(RC.Calls[0].Args.size(), 2u * 4097u);
}

TEST(DrawPatternedArc, DashesAreArcPolylines) {
  // Pattern 1, -1 at scale 10 pi / 8: every element spans pi / 8 of a radius
  // 10 arc. A quarter arc: dashes 0..pi/8 and pi/4..3pi/8, one chord each
  // (pi/8 < the 0.4007 rad step). Points as in the quarter arc above.
  TRecordingRC RC;
  const std::vector<double> P{1.0, -1.0};
  DrawPatternedArc(RC, 100, 100, Pat(P), 10.0, 0.0, Pi / 2, 10.0 * Pi / 8);
  EXPECT_EQ(Ops(RC), Lines({"Polyline 110 100 109 96", "Polyline 107 93 104 91"}));
}

TEST(DrawPatternedArc, DotsOnACircle) {
  // Dots every pi/4 (gap 10 pi / 4 px on radius 10): eight pixels at
  // 100 + 10 (cos, -sin) of k pi / 4, rounded.
  TRecordingRC RC;
  RC.Pen.Color = Blue;
  const std::vector<double> P{0.0, -1.0};
  DrawPatternedCircle(RC, 100, 100, Pat(P), 10.0, 10.0 * Pi / 4);
  EXPECT_EQ(Ops(RC), Lines({"SetPixel 110 100 16711680", "SetPixel 107 93 16711680", "SetPixel 100 90 16711680",
                            "SetPixel 93 93 16711680", "SetPixel 90 100 16711680", "SetPixel 93 107 16711680",
                            "SetPixel 100 110 16711680", "SetPixel 107 107 16711680"}));
}

TEST(DrawPatternedArc, FallsBackToOneSolidArc) {
  const std::vector<double> Dashed{0.5, -0.25};
  const std::vector<double> Solid{0.0};
  struct Case {
    const char* Name;
    std::vector<double> Pattern;
    double Scale;
  };
  const Case Cases[] = {{"single 0", Solid, 4.0}, {"no elements", {}, 4.0}, {"tiny scale", Dashed, 0.005},
                        {"pattern below half a pixel", Dashed, 0.5}};
  TRecordingRC Reference;
  DrawArcPolyline(Reference, 50, 60, 20.0, 0.5, 2.0);
  ASSERT_EQ(Reference.Calls.size(), 1u);
  for (const Case& C : Cases) {
    TRecordingRC RC;
    DrawPatternedArc(RC, 50, 60, Pat(C.Pattern), 20.0, 0.5, 2.0, C.Scale);
    EXPECT_EQ(Ops(RC), Ops(Reference)) << C.Name;
  }
}

TEST(DrawPatternedArc, EndBeforeStartWrapsAround) {
  // From 7 pi / 4 to pi / 4 is the quarter turn through angle 0.
  TRecordingRC Reference;
  DrawArcPolyline(Reference, 0, 0, 30.0, 7 * Pi / 4, 9 * Pi / 4);
  TRecordingRC RC;
  const std::vector<double> Solid{0.0};
  DrawPatternedArc(RC, 0, 0, Pat(Solid), 30.0, 7 * Pi / 4, Pi / 4, 1.0);
  ASSERT_EQ(Reference.Calls.size(), 1u);
  EXPECT_EQ(Ops(RC), Ops(Reference));
}

TEST(DrawPatternedArc, NothingForTinyRadiusOrEqualAngles) {
  const std::vector<double> Dashed{0.5, -0.25};
  TRecordingRC RC;
  DrawPatternedArc(RC, 0, 0, Pat(Dashed), 0.4, 0.0, Pi, 4.0);
  DrawPatternedArc(RC, 0, 0, Pat(Dashed), 10.0, 1.0, 1.0, 4.0);
  DrawPatternedArc(RC, 0, 0, Pat(Dashed), 10.0, 0.0, std::nan(""), 4.0);
  EXPECT_TRUE(RC.Calls.empty());
}

// ---------------------------------------------------------------------------
// Point styles
// ---------------------------------------------------------------------------

TEST(PDMODE, ToPointStyle) {
  struct Case {
    std::int32_t Mode;
    TPointStyle Style;
  };
  const Case Cases[] = {
      {0, psDot},           {1, psNone},           {2, psCross},           {3, psX},
      {4, psTick},          {5, psDot},            {31, psDot},            {32, psDotCircle},
      {33, psDotCircle},    {34, psCrossCircle},   {35, psXCircle},        {36, psTickCircle},
      {37, psDot},          {64, psDotSquare},     {65, psDotSquare},      {66, psCrossSquare},
      {67, psXSquare},      {68, psTickSquare},    {96, psCircleSquare},   {97, psCircleSquare},
      {98, psCrossCircleSquare}, {99, psXCircleSquare}, {100, psTickCircleSquare}, {128, psDotTriangle},
      {129, psDotTriangle}, {130, psCrossTriangle}, {131, psXTriangle},    {132, psTickTriangle},
      {160, psDotTriangle}, {194, psCrossTriangle}, {224, psDotTriangle},  {228, psTickTriangle},
      {229, psDot},         {-1, psDot},           {1000, psDot},
  };
  for (const Case& C : Cases) EXPECT_EQ(PDMODEToPointStyle(C.Mode), C.Style) << C.Mode;
}

TEST(PDMODE, FromPointStyleAndBack) {
  const std::int32_t Modes[] = {0, 1, 2, 3, 4, 32, 34, 35, 36, 64, 66, 67, 68, 96, 98, 99, 100, 128, 130, 131, 132};
  for (int S = psDot; S <= psTickTriangle; ++S) {
    const auto Style = static_cast<TPointStyle>(S);
    EXPECT_EQ(PointStyleToPDMODE(Style), Modes[S]) << S;
    EXPECT_EQ(PDMODEToPointStyle(PointStyleToPDMODE(Style)), Style) << S;
  }
  EXPECT_EQ(PointStyleToPDMODE(psCircleSquare), 96);
}

TEST(PointStyleInnerSymbol, TrianglesLoseTheirFrame) {
  const std::pair<TPointStyle, TPointStyle> Cases[] = {
      {psDotTriangle, psDot}, {psCrossTriangle, psCross}, {psXTriangle, psX},        {psTickTriangle, psTick},
      {psCrossCircle, psCrossCircle}, {psDotSquare, psDotSquare}, {psNone, psNone}, {psDot, psDot}};
  for (const auto& [In, Out] : Cases) EXPECT_EQ(PointStyleInnerSymbol(In), Out) << In;
}

TEST(PointMarkerPixelSize, DefaultPercentageAndDrawingUnits) {
  struct Case {
    const char* Name;
    double Size;
    std::int32_t Default;
    bool Layout;
    std::int32_t Expected;
  };
  // The view is 100 units high at 4 px per unit (400 px high); with ScaleX 6
  // a drawing unit counts (6 + 4) / 2 = 5 px.
  const Case Cases[] = {
      {"zero gives the default", 0.0, 3, false, 3},
      {"zero default gives 1", 0.0, 0, false, 1},
      {"-5 percent of 400 px", -5.0, 3, false, 20},
      {"-0.1 percent rounds to 0, then 1", -0.1, 3, false, 1},
      {"0.5 units = 2.5 px, ties to even", 0.5, 1, false, 2},
      {"0.7 units = 3.5 px, ties to even", 0.7, 1, false, 4},
      {"0.1 units = 0.5 px -> 0, at least 1", 0.1, 3, false, 1},
      {"in a layout viewport at least the default", 0.1, 3, true, 3},
      {"in a layout viewport above the default", 2.0, 3, true, 10},
  };
  for (const Case& C : Cases) {
    TViewportParams View;
    View.MinY = 0.0;
    View.MaxY = 100.0;
    View.ScaleX = 6.0;
    View.ScaleY = 4.0;
    View.InLayoutViewport = C.Layout;
    EXPECT_EQ(PointMarkerPixelSize(View, C.Default, C.Size), C.Expected) << C.Name;
  }
}

// ---------------------------------------------------------------------------
// DrawPointMarker
// ---------------------------------------------------------------------------

TEST(DrawPointMarker, ComponentsOfEachStyle) {
  struct Case {
    TPointStyle Style;
    std::int32_t S;
    Lines Expected;
  };
  // Frame half-size b = s + s div 2 + 2; triangle apex 4b div 3 above, base
  // 2b div 3 below, truncated towards zero.
  const Case Cases[] = {
      {psDot, 3, {"Ellipse 48 48 52 52"}},
      {psNone, 3, {}},
      {psCross, 3, {"MoveTo 47 50", "LineTo 53 50", "MoveTo 50 47", "LineTo 50 53"}},
      {psX, 3, {"MoveTo 47 47", "LineTo 53 53", "MoveTo 53 47", "LineTo 47 53"}},
      {psTick, 3, {"MoveTo 50 50", "LineTo 50 47"}},
      // s 4: b 8.
      {psDotCircle, 4, {"Ellipse 48 48 52 52", "Ellipse 42 42 58 58"}},
      {psXCircle, 4,
       {"MoveTo 46 46", "LineTo 54 54", "MoveTo 54 46", "LineTo 46 54", "Ellipse 42 42 58 58"}},
      {psTickSquare, 4, {"MoveTo 50 50", "LineTo 50 46", "Rectangle 42 42 58 58"}},
      // s 2: b 5.
      {psCircleSquare, 2, {"Ellipse 48 48 52 52", "Ellipse 45 45 55 55", "Rectangle 45 45 55 55"}},
      {psCrossCircleSquare, 2,
       {"MoveTo 48 50", "LineTo 52 50", "MoveTo 50 48", "LineTo 50 52", "Ellipse 45 45 55 55",
        "Rectangle 45 45 55 55"}},
      // s 4: b 8, apex 32 div 3 = 10, base 16 div 3 = 5.
      {psDotTriangle, 4,
       {"Ellipse 48 48 52 52", "MoveTo 50 40", "LineTo 58 55", "LineTo 42 55", "LineTo 50 40"}},
      // s 3: b 6, apex 8, base 4.
      {psXTriangle, 3,
       {"MoveTo 47 47", "LineTo 53 53", "MoveTo 53 47", "LineTo 47 53", "MoveTo 50 42", "LineTo 56 54",
        "LineTo 44 54", "LineTo 50 42"}},
      // s -4: b = -4 + (-2) + 2 = -4; apex -16 div 3 = -5, base -8 div 3 = -2.
      {psTickTriangle, -4, {"MoveTo 50 50", "LineTo 50 54", "MoveTo 50 55", "LineTo 46 48", "LineTo 54 48",
                            "LineTo 50 55"}},
  };
  for (const Case& C : Cases) {
    TRecordingRC RC;
    RC.Pen = TPen{0x123456, 5, TPenStyle::psDash, TPenMode::pmCopy};
    RC.Brush = TBrush{0x654321, TBrushStyle::bsSolid};
    DrawPointMarker(RC, 50, 50, C.Style, C.S, Blue);
    EXPECT_EQ(Ops(RC), C.Expected) << C.Style;
    for (const TRecordedCall& Call : RC.Calls) {
      EXPECT_EQ(Call.Pen.Color, Blue);
      EXPECT_EQ(Call.Pen.Width, 1);
      EXPECT_EQ(Call.Pen.Style, TPenStyle::psSolid);
      const bool IsDot = Call.Op == "Ellipse" && Call.Args[0] == 48 && Call.Args[2] == 52;
      EXPECT_EQ(Call.Brush.Style, IsDot ? TBrushStyle::bsSolid : TBrushStyle::bsClear) << C.Style;
      if (IsDot) {
        EXPECT_EQ(Call.Brush.Color, Blue);
      }
    }
    EXPECT_EQ(RC.Brush.Style, TBrushStyle::bsClear);
  }
}

TEST(DrawPointMarker, NothingWithoutAPenOrAContext) {
  TRecordingRC RC;
  RC.HasPen = false;
  DrawPointMarker(RC, 10, 10, psCrossCircle, 5, Blue);
  EXPECT_TRUE(RC.Calls.empty());
  DrawPointMarker(static_cast<TCADRenderContext*>(nullptr), 10, 10, psCrossCircle, 5, Blue);
  TRecordingRC Other;
  DrawPointMarker(&Other, 10, 10, psTick, 2, Blue);
  EXPECT_EQ(Ops(Other), Lines({"MoveTo 10 10", "LineTo 10 8"}));
}

// ---------------------------------------------------------------------------
// Object-snap markers
// ---------------------------------------------------------------------------

TEST(Osnap, ThreeDKindsMapToTwoD) {
  const std::pair<TOsnapType, TOsnapType> Cases[] = {
      {ost3DVertex, ostEndpoint}, {ost3DMidEdge, ostMidpoint}, {ost3DFaceCenter, ostCenter},
      {ost3DKnot, ostNode},       {ostTangent, ostTangent},     {ostNone, ostNone}};
  for (const auto& [In, Out] : Cases) EXPECT_EQ(Osnap3DTo2D(In), Out) << In;
  EXPECT_EQ(TOsnapResultClear.Kind, ostNone);
  EXPECT_EQ(TOsnapResultClear.Point, TPoint3D{});
  EXPECT_EQ(TOsnapResultClear.ScreenPoint, TPoint{});
  EXPECT_FALSE(TOsnapResultClear.Found);
}

TEST(DrawOsnapMarker, MarkerOfEachKind) {
  struct Case {
    TOsnapType Kind;
    Lines Expected;
  };
  // Centre (100, 100), s = 5; "w" is the pen width of each call.
  const Lines Diagonals{"MoveTo 95 95 w2", "LineTo 105 105 w2", "MoveTo 105 95 w2", "LineTo 95 105 w2"};
  const Lines Centre{"Ellipse 95 95 106 106 w2", "MoveTo 97 100 w1", "LineTo 104 100 w1", "MoveTo 100 97 w1",
                     "LineTo 100 104 w1"};
  const Lines Node{"Ellipse 95 95 106 106 w2", "MoveTo 92 100 w1", "LineTo 108 100 w1", "MoveTo 100 92 w1",
                   "LineTo 100 108 w1"};
  const Lines Midpoint{"MoveTo 100 95 w2", "LineTo 105 105 w2", "LineTo 95 105 w2", "LineTo 100 95 w2"};
  Lines Intersection = Diagonals;
  Intersection.push_back("Rectangle 97 97 104 104 w1");
  Lines ApparentInt{"Rectangle 95 95 106 106 w2"};
  ApparentInt.insert(ApparentInt.end(), Diagonals.begin(), Diagonals.end());
  const Case Cases[] = {
      {ostEndpoint, {"Rectangle 95 95 106 106 w2"}},
      {ost3DVertex, {"Rectangle 95 95 106 106 w2"}},
      {ostMidpoint, Midpoint},
      {ost3DMidEdge, Midpoint},
      {ostCenter, Centre},
      {ost3DFaceCenter, Centre},
      {ostNode, Node},
      {ost3DKnot, Node},
      {ostQuadrant,
       {"MoveTo 100 95 w2", "LineTo 105 100 w2", "LineTo 100 105 w2", "LineTo 95 100 w2", "LineTo 100 95 w2"}},
      {ostIntersection, Intersection},
      {ostNearest, Diagonals},
      {ostPerpendicular,
       {"MoveTo 95 105 w2", "LineTo 95 95 w2", "LineTo 105 95 w2", "MoveTo 95 101 w2", "LineTo 101 101 w2",
        "LineTo 101 95 w2"}},
      {ostTangent, {"Ellipse 95 95 106 106 w2", "MoveTo 92 95 w2", "LineTo 108 95 w2"}},
      {ostInsertion, {"Rectangle 95 95 102 102 w2", "Rectangle 98 98 106 106 w2"}},
      {ostGeometricCenter,
       {"Ellipse 95 95 106 106 w2", "MoveTo 97 100 w1", "LineTo 104 100 w1", "MoveTo 97 98 w1",
        "LineTo 104 103 w1", "MoveTo 103 98 w1", "LineTo 96 103 w1"}},
      {ostApparentInt, ApparentInt},
      {ostExtension, {}},
      {ostParallel, {}},
      {ostNone, {}},
  };
  for (const Case& C : Cases) {
    TRecordingRC RC;
    const TPen Pen0{0x123456, 3, TPenStyle::psDot, TPenMode::pmXor};
    const TBrush Brush0{0xABCDEF, TBrushStyle::bsSolid};
    RC.Pen = Pen0;
    RC.Brush = Brush0;
    TOsnapResult Hit;
    Hit.Kind = C.Kind;
    Hit.ScreenPoint = TPoint{100, 100};
    Hit.Found = true;
    DrawOsnapMarker(RC, Hit, Blue, 5);
    EXPECT_EQ(Ops(RC, true), C.Expected) << C.Kind;
    for (const TRecordedCall& Call : RC.Calls) {
      EXPECT_EQ(Call.Pen.Color, Blue);
      EXPECT_EQ(Call.Pen.Style, TPenStyle::psSolid);
      EXPECT_EQ(Call.Pen.Mode, TPenMode::pmCopy);
      EXPECT_EQ(Call.Brush.Style, TBrushStyle::bsClear);
    }
    // Colour, width and style come back; the mode stays copy.
    EXPECT_EQ(RC.Pen, (TPen{0x123456, 3, TPenStyle::psDot, TPenMode::pmCopy})) << C.Kind;
    EXPECT_EQ(RC.Brush, Brush0) << C.Kind;
  }
}

TEST(DrawOsnapMarker, NothingUnlessFound) {
  TRecordingRC RC;
  RC.Pen.Mode = TPenMode::pmXor;
  TOsnapResult Hit;
  Hit.Kind = ostEndpoint;
  Hit.ScreenPoint = TPoint{10, 10};
  DrawOsnapMarker(RC, Hit, Blue, 5);
  EXPECT_TRUE(RC.Calls.empty());
  EXPECT_EQ(RC.Pen.Mode, TPenMode::pmXor);
}

// ---------------------------------------------------------------------------
// Lineweights
// ---------------------------------------------------------------------------

// Restores the process settings (LWDEFAULT among them) after a test that
// changes them.
class LineweightTest : public ::testing::Test {
 protected:
  velmo::test::TProcessSettingsScope restore;
};

TEST_F(LineweightTest, DefaultIs25) { EXPECT_EQ(velmo::ProcessSettings().DefaultLineweight, 25); }

TEST_F(LineweightTest, SnapToStandard) {
  const std::pair<std::int32_t, std::int32_t> Cases[] = {
      {7, 5},     {14, 13},   {11, 9},  {23, 25}, {56, 53}, {1000, 211}, {-2, -2}, {-1, -1},
      {-3, -3},   {0, 0},     {211, 211}, {106, 106}, {103, 100}, {104, 106}};
  // 103: 100 is 3 away, 106 is 3 away -> the smaller; 104: 106 is nearer.
  for (const auto& [In, Out] : Cases) EXPECT_EQ(SnapToStandardLineweight(In), Out) << In;
}

TEST_F(LineweightTest, Millimetres) {
  EXPECT_EQ(LineweightToMillimetres(-1), 0.0);
  EXPECT_EQ(LineweightToMillimetres(25), 0.25);
  // 2.11 in single precision is 2.109999895095825..., not the double 2.11.
  EXPECT_EQ(LineweightToMillimetres(211), 2.1099998950958252);
  EXPECT_NE(LineweightToMillimetres(211), 2.11);
}

TEST_F(LineweightTest, ToText) {
  const std::pair<std::int32_t, const char*> Cases[] = {
      {211, "2.11 mm"}, {0, "0.00 mm"}, {5, "0.05 mm"},  {35, "0.35 mm"},   {100, "1.00 mm"},
      {-1, "ByLayer"},  {-2, "ByBlock"}, {-3, "Default"}, {-5, "Default"}};
  for (const auto& [LW, Text] : Cases) EXPECT_EQ(LineweightToStr(LW), Text) << LW;
}

TEST_F(LineweightTest, FromText) {
  struct Case {
    const char* Text;
    bool Ok;
    std::int32_t LW;
  };
  const Case Cases[] = {
      {" 0,35 MM ", true, 35}, {"0.25mm", true, 25},   {"0.25 mm", true, 25}, {"bylayer", true, -1},
      {"BYBLOCK", true, -2},   {" Default ", true, -3}, {"0.07", true, 5},     {"1,5", true, 158},
      {"2.11", true, 211},     {"0", true, 0},          {"2.2", false, 0},     {"-0.1", false, 0},
      {"abc", false, 0},       {"", false, 0},          {"mm", false, 0},      {"0.3 5", false, 0},
      {"1,2,3", false, 0},
  };
  for (const Case& C : Cases) {
    std::int32_t LW = 999;
    EXPECT_EQ(StrToLineweight(C.Text, LW), C.Ok) << C.Text;
    EXPECT_EQ(LW, C.Ok ? C.LW : 999) << C.Text;
  }
}

TEST_F(LineweightTest, FixedPixels) {
  const std::pair<std::int32_t, std::int32_t> Shown[] = {{0, 1}, {25, 1}, {26, 2}, {50, 2}, {211, 9}, {-1, 1}};
  for (const auto& [LW, Px] : Shown) EXPECT_EQ(LineweightPixelsFixed(LW, true), Px) << LW;
  EXPECT_EQ(LineweightPixelsFixed(211, false), 1);
  velmo::ProcessSettings().DefaultLineweight = 100;
  EXPECT_EQ(LineweightPixelsFixed(-3, true), 4);  // (100 + 24) div 25
}

TEST_F(LineweightTest, ScaledPixels) {
  struct Case {
    std::int32_t LW;
    double PxPerMm;
    std::int32_t Px;
  };
  const Case Cases[] = {
      {50, 10.0, 5},
      {25, 10.0, 2},  // 2.5 ties to even
      {35, 10.0, 3},  // 0.35 in single precision is 0.34999999...: 3.4999999 -> 3
      {0, 10.0, 1},
      {50, 0.0, 1},
      {50, -2.0, 1},
      {-1, 8.0, 2},  // DefaultLineweight 25: 0.25 x 8 = 2
  };
  for (const Case& C : Cases) EXPECT_EQ(LineweightPixelsScaled(C.LW, C.PxPerMm), C.Px) << C.LW << " " << C.PxPerMm;
  velmo::ProcessSettings().DefaultLineweight = 100;
  EXPECT_EQ(LineweightPixelsScaled(-2, 4.0), 4);
}

TEST_F(LineweightTest, FromPixels) {
  // Fixed widths: 1 px for 0..25, 2 px for 30..50, 3 px for 53..70, 4 px for
  // 80..100, 5 px for 106 and 120, 6 px for 140, 7 px for 158, 8 px for 200,
  // 9 px for 211. The nearest to Pixels x 25 wins.
  const std::pair<std::int32_t, std::int32_t> Cases[] = {{1, 25}, {2, 50}, {3, 70},  {4, 100}, {5, 120},
                                                         {6, 140}, {7, 158}, {8, 200}, {9, 211}, {20, 211},
                                                         {0, 0},  {-3, -3}};
  for (const auto& [Px, LW] : Cases) EXPECT_EQ(LineweightFromPixels(Px), LW) << Px;
}

}  // namespace
