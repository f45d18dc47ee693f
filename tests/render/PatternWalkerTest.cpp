// Linetype pattern walking with shape and text elements.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/ProcessSettings.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "render/TextStyle.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace {

constexpr double kPi = std::numbers::pi;

TPatternElement Dash(double L) {
  TPatternElement e;
  e.Length = L;
  return e;
}

TPatternElement Text(const char* S, double Scale = 1.0) {
  TPatternElement e;
  e.Kind = pekText;
  e.Text = S;
  e.TextStyle = "STANDARD";
  e.Scale = Scale;
  return e;
}

TPatternElement Shape(const char* Name, double Scale) {
  TPatternElement e;
  e.Kind = pekShape;
  e.ShapeName = Name;
  e.ShapeFile = "ltypeshp.shx";
  e.Scale = Scale;
  return e;
}

TEST(PatternWalker, TextAfterEveryGapTurnedToTheLine) {
  // Dash 10, gap 5, a text: along 100 px the text follows each of the six
  // complete gaps, at the gap's end.
  const TPatternElementArray elements = {Dash(10), Dash(-5), Text("T", 8)};
  TRecordingRC rc;
  TPatternWalker w(elements, nullptr, 1.0);
  w.WalkLine(rc, 0, 50, 100, 50);
  const std::vector<TRecordedCall> texts = rc.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(rc.CountOf("LineTo"), 7);  // six whole dashes and the cut seventh
  EXPECT_EQ(texts[0].Text, "T");
  EXPECT_EQ(texts[0].Font.Name, "Liberation Sans");  // "Arial" without styles
  EXPECT_EQ(texts[0].Font.Orientation, 0);
  // The baseline start is at the gap's end: the top-left of the text box
  // lies one ascent above it.
  EXPECT_EQ(texts[0].Args[0], 15);
  EXPECT_EQ(texts[1].Args[0], 30);
  EXPECT_LT(texts[0].Args[1], 50);
  // A line running down the screen turns the text by -90 degrees.
  rc.Clear();
  TPatternWalker down(elements, nullptr, 1.0);
  down.WalkLine(rc, 10, 0, 10, 100);
  ASSERT_FALSE(rc.CallsOf("TextOut").empty());
  EXPECT_EQ(rc.CallsOf("TextOut")[0].Font.Orientation, -900);
}

TEST(PatternWalker, UprightTextOnALineRunningBackwards) {
  // Right to left: the text would read upside down; upright, it is turned
  // half round and moved so that it covers the same box.
  TPatternElement t = Text("AB", 10);
  t.Upright = true;
  double px = 0, py = 0, angle = 0, size = 0;
  ElementPlacement(t, px, py, angle, size, 100, 50, kPi, 1.0, 0.0, 20.0);
  EXPECT_NEAR(angle, 0.0, 1e-9);
  EXPECT_NEAR(size, 10.0, 1e-12);
  EXPECT_NEAR(px, 80.0, 1e-9);  // the far end of the 20-pixel text
  EXPECT_NEAR(py, 60.0, 1e-9);  // one height lower: the box stays put
  t.Upright = false;
  ElementPlacement(t, px, py, angle, size, 100, 50, kPi, 1.0, 0.0, 20.0);
  EXPECT_NEAR(angle, 180.0, 1e-9);
  // Offsets: along the line and "up" across it on a y-down screen.
  TPatternElement o = Text("x");
  o.OffsetX = 2;
  o.OffsetY = 3;
  ElementOffsetPoint(o, px, py, 10, 10, 0.0, 2.0);
  EXPECT_NEAR(px, 14, 1e-12);
  EXPECT_NEAR(py, 4, 1e-12);
  EXPECT_NEAR(NormalizeDegrees(540), 180, 1e-12);
  EXPECT_NEAR(NormalizeDegrees(-180), 180, 1e-12);
  EXPECT_NEAR(NormalizeDegrees(-190), 170, 1e-12);
  o.AbsoluteRotation = true;
  o.Rotation = 30;
  EXPECT_NEAR(ElementRotationRadians(o, 1.0), -kPi / 6, 1e-12);
  o.AbsoluteRotation = false;
  EXPECT_NEAR(ElementRotationRadians(o, 1.0), 1.0 - kPi / 6, 1e-12);
  EXPECT_DOUBLE_EQ(ElementSize(o, 2.0, 0.0), 2.0);
  EXPECT_DOUBLE_EQ(ElementSize(o, 2.0, 2.5), 5.0);
}

TEST(PatternWalker, ShapesFromTheRegistryAndMissingShapes) {
  velmo::TResourceManagerScope resources;
  const TPatternElementArray box = {Dash(10), Dash(-5), Shape("BOX", 4), Dash(-5)};
  TRecordingRC rc;
  TPatternWalker w(box, nullptr, 1.0);
  w.WalkLine(rc, 0, 0, 40, 0);
  // Two periods of 20: each dash (MoveTo, LineTo) and each box (MoveTo and
  // four LineTo) centred at the end of the first gap.
  EXPECT_EQ(rc.CountOf("LineTo"), 2 + 2 * 4);
  bool corner = false;
  for (const TRecordedCall& c : rc.CallsOf("MoveTo")) corner |= (c.Args == std::vector<std::int32_t>{13, 2});
  EXPECT_TRUE(corner);  // the corner (-0.5, -0.5) * 4 about (15, 0), y down
  // A shape that is found nowhere draws nothing but the dashes.
  const TPatternElementArray missing = {Dash(10), Dash(-5), Shape("NOSUCH", 4), Dash(-5)};
  rc.Clear();
  TPatternWalker m(missing, nullptr, 1.0);
  m.WalkLine(rc, 0, 0, 40, 0);
  EXPECT_EQ(rc.CountOf("LineTo"), 2);
}

TEST(PatternWalker, DotsTinyPatternsAndTinyTexts) {
  // A dot puts one pixel in the pen's colour.
  TRecordingRC rc;
  rc.Pen.Color = 0x00FF00;
  TPatternWalker dots({Dash(0), Dash(-4), Text("x")}, nullptr, 1.0);
  dots.WalkLine(rc, 0, 0, 10, 0);
  ASSERT_EQ(rc.CountOf("SetPixel"), 3);
  EXPECT_EQ(rc.CallsOf("SetPixel")[0].Args, (std::vector<std::int32_t>{0, 0, 0x00FF00}));
  // A pattern 0.4 px long in all draws a solid line.
  rc.Clear();
  TPatternWalker tiny({Dash(0.2), Dash(-0.2), Text("x")}, nullptr, 1.0);
  tiny.WalkLine(rc, 0, 0, 50, 0);
  EXPECT_EQ(rc.CountOf("MoveTo"), 1);
  EXPECT_EQ(rc.CountOf("LineTo"), 1);
  EXPECT_EQ(rc.CountOf("TextOut"), 0);
  // A text whose size is below half a pixel is not drawn.
  rc.Clear();
  TPatternWalker small({Dash(10), Text("x", 0.4)}, nullptr, 1.0);
  small.WalkLine(rc, 0, 0, 50, 0);
  EXPECT_EQ(rc.CountOf("TextOut"), 0);
  EXPECT_EQ(rc.CountOf("LineTo"), 5);
}

TEST(PatternWalker, PhaseRunsOnAcrossSegments) {
  // Dash 10, gap 10: the first leg of 15 px ends 5 px into the gap, so the
  // second leg leaves 5 px blank before its first dash.
  TRecordingRC rc;
  TPatternWalker w({Dash(10), Dash(-10), Text("x", 0)}, nullptr, 1.0);
  w.WalkLine(rc, 0, 0, 15, 0);
  w.WalkLine(rc, 15, 0, 15, 30);
  const std::vector<TRecordedCall> moves = rc.CallsOf("MoveTo");
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(moves[0].Args, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(moves[1].Args, (std::vector<std::int32_t>{15, 5}));
  EXPECT_EQ(rc.CallsOf("LineTo")[1].Args, (std::vector<std::int32_t>{15, 15}));
}

TEST(PatternWalker, ArcsChordsAndTangents) {
  // Solid (pattern below half a pixel): one chord per two pixels, at least 4.
  TRecordingRC rc;
  TPatternWalker solid({Dash(0.1), Text("x", 0)}, nullptr, 1.0);
  solid.WalkArc(rc, 0, 0, 10, 0, kPi / 2);
  EXPECT_EQ(rc.CountOf("LineTo"), 8);
  rc.Clear();
  solid.WalkArc(rc, 0, 0, 2, 0, kPi / 2);
  EXPECT_EQ(rc.CountOf("LineTo"), 4);
  rc.Clear();
  solid.WalkArc(rc, 0, 0, 0.1, 0, 1);  // shorter than half a pixel
  EXPECT_TRUE(rc.Calls.empty());
  // A text at the top of a counter-clockwise arc reads along the tangent,
  // to the left.
  rc.Clear();
  TPatternWalker t({Dash(-kPi * 50), Text("x", 5)}, nullptr, 1.0);
  t.WalkArc(rc, 0, 0, 100, 0, kPi);
  ASSERT_EQ(rc.CountOf("TextOut"), 1);
  EXPECT_EQ(rc.CallsOf("TextOut")[0].Font.Orientation, 1800);
}

TEST(PatternWalker, WalksAreBounded) {
  // Gaps only over a line a billion pixels long: the part outside the view
  // costs nothing and the walk ends.
  TRecordingRC rc;
  rc.ClipRect = TRect{0, 0, 800, 600};
  TPatternWalker gaps({Dash(-1), Dash(-2), Text("x", 0)}, nullptr, 1.0);
  gaps.WalkLine(rc, -1e9, 300, 1e9, 300);
  EXPECT_LT(gaps.Steps, 10000);
  EXPECT_TRUE(rc.Calls.empty());
  // Dashes crossing the view draw only near it, in phase with the whole.
  TPatternWalker dashes({Dash(10), Dash(-10), Text("x", 0)}, nullptr, 1.0);
  dashes.WalkLine(rc, -1e9, 300, 1e9, 300);
  EXPECT_GT(rc.CountOf("LineTo"), 30);
  EXPECT_LT(rc.CountOf("LineTo"), 200);
  for (const TRecordedCall& c : rc.CallsOf("MoveTo")) EXPECT_EQ(((c.Args[0] % 20) + 20) % 20, 0);
  // Without a view bound a huge walk stops at the step limit.
  TNullRC unbounded;
  TPatternWalker many({Dash(1), Dash(-1), Text("x", 0)}, nullptr, 1.0);
  many.WalkLine(unbounded, 0, 0, 1e12, 0);
  EXPECT_LE(many.Steps, velmo::MaxPatternWalkSteps + 1);
}

TEST(PatternWalker, TextStylesAndShxFonts) {
  velmo::test::TProcessSettingsScope settings;
  velmo::ProcessSettings().ProgramFolderOverride = velmo::test::SourceDir().string();
  velmo::TResourceManagerScope resources;
  TCADTextStyleLibrary styles;
  styles.CreateDefaults();
  auto shx = std::make_unique<TCADTextStyle>();
  shx->Name = "LABELS";
  shx->FontName = "romans.shx";
  shx->IsSHX = true;
  shx->Height = 2;
  styles.Add(std::move(shx));
  auto gone = std::make_unique<TCADTextStyle>();
  gone->Name = "GONE";
  gone->FontName = "nosuchfont.shx";
  gone->IsSHX = true;
  styles.Add(std::move(gone));
  // An SHX style draws strokes and no TextOut; its height scales the text.
  TPatternElement e = Text("HH", 5);
  e.TextStyle = "labels";
  TRecordingRC rc;
  TPatternWalker w({Dash(10), e}, &styles, 1.0);
  w.WalkLine(rc, 0, 100, 30, 100);
  EXPECT_EQ(rc.CountOf("TextOut"), 0);
  double top = 100;
  for (const TRecordedCall& c : rc.Calls) top = std::min<double>(top, c.Args[1]);
  EXPECT_NEAR(top, 90, 1);  // 2 * 5 pixels high
  // An SHX style whose font is missing falls back to the outline path.
  e.TextStyle = "GONE";
  rc.Clear();
  TPatternWalker g({Dash(10), e}, &styles, 1.0);
  g.WalkLine(rc, 0, 100, 30, 100);
  EXPECT_EQ(rc.CountOf("TextOut"), 2);  // after each of the two whole dashes
  // An unknown style falls back to "Standard"; on a suspended OpenGL
  // context the outline path draws nothing.
  e.TextStyle = "UNKNOWN";
  rc.Clear();
  rc.OpenGL = true;
  rc.Suspended = true;
  TPatternWalker s({Dash(10), e}, &styles, 1.0);
  s.WalkLine(rc, 0, 100, 30, 100);
  EXPECT_EQ(rc.CountOf("TextOut"), 0);
  EXPECT_GT(rc.CountOf("LineTo"), 0);
}

}  // namespace
