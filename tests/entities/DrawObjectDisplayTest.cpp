// Entity display through the recording context: effective colour, fading,
// linetypes, lineweights, the inline fill with its cache, annotative
// visibility, pick recording and PickSegments.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DrawObjectTestSupport.h"
#include "core/ProcessSettings.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/HatchPatterns.h"
#include "render/RecordingRenderContext.h"

using velmo::test::MakeView;
using velmo::test::TTestEntity;

namespace {

// The frame parameters of a view with the given background and fade.
velmo::TFrameParams FrameOf(bool Light, int Fade) {
  velmo::TFrameParams f;
  f.LightBackground = Light;
  f.FadePercent = Fade;
  return f;
}

int CallsWithPenColour(const TRecordingRC& RC, TColor Colour) {
  return static_cast<int>(std::count_if(RC.Calls.begin(), RC.Calls.end(),
                                        [&](const TRecordedCall& c) { return c.Pen.Color == Colour; }));
}

// --- Colours ---------------------------------------------------------------------------------

TEST(DrawObjectDisplay, ByLayerWhiteFlipsToBlackOnLightBackgroundButNotTheFill) {
  TLayer layer("0");  // white by default
  struct Case {
    bool Light;
    std::int32_t Line, Fill;
  } cases[] = {{false, 0xFFFFFF, 0xFFFFFF}, {true, 0x000000, 0xFFFFFF}};
  for (const Case& c : cases) {
    const velmo::TFrameParams frame = FrameOf(c.Light, 0);
    TCADLine line(nullptr, {10, 10, 0}, {100, 10, 0});
    line.SetLayer(&layer);
    EXPECT_EQ(line.GetEffectiveColor(frame), c.Line);
    EXPECT_EQ(line.GetEffectiveFillColor(frame), c.Fill);
    TRecordingRC rc;
    rc.Frame = frame;
    line.Paint(rc, MakeView());
    ASSERT_EQ(rc.CountOf("LineTo"), 1);
    EXPECT_EQ(rc.CallsOf("LineTo")[0].Pen.Color, c.Line);
    EXPECT_EQ(line.Color, ColorByLayer) << "the frame's rule is not written into the entity";
  }
  TCADLine orphan(nullptr);
  EXPECT_EQ(orphan.GetEffectiveColor({}), 0xFFFFFF);  // ByLayer without a layer
}

TEST(DrawObjectDisplay, FadeColorBlendsTowardsTheBackground) {
  struct Case {
    bool Light;
    int Fade;
    std::int32_t In, Out;
  } cases[] = {
      // Red 255 at 50 %: 255*50/100 = 127 on black; (255*50 + 255*50)/100 =
      // 255 and (0*50 + 255*50)/100 = 127 for the other channels on white.
      {false, 50, 0x0000FF, 0x00007F},
      {true, 50, 0x0000FF, 0x7F7FFF},
      {false, 0, 0x123456, 0x123456},
      {false, -10, 0x123456, 0x123456},
      {true, 50, 0x1000000, 0x1000000},    // a marker is never faded
      {true, 50, 0x20000000, 0x20000000},
      // 0x10 * 75 / 100 = 12 (0x0C), 0x20 -> 24 (0x18), 0x30 -> 36 (0x24).
      {false, 25, 0x302010, 0x24180C},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FadeColor(c.In, FrameOf(c.Light, c.Fade)), c.Out) << std::hex << c.In << " fade " << std::dec << c.Fade;
  TTestEntity e;
  e.Color = 0x0000FF;
  EXPECT_EQ(e.GetEffectiveColor(FrameOf(false, 50)), 0x00007F);
  // The fade travels with the context the entity is painted with.
  TRecordingRC faded, plain;
  faded.Frame = FrameOf(false, 50);
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  e.Paint(faded, MakeView());
  e.Paint(plain, MakeView());
  EXPECT_GT(CallsWithPenColour(faded, 0x00007F), 0);
  EXPECT_EQ(CallsWithPenColour(faded, 0x0000FF), 0);
  EXPECT_GT(CallsWithPenColour(plain, 0x0000FF), 0);
  EXPECT_EQ(e.Color, 0x0000FF);
}

TEST(DrawObjectDisplay, FillAlphaFollowsLayerTransparencyOrOwnValue) {
  TLayer layer("L");
  layer.SetTransparency(50);
  TTestEntity e;
  EXPECT_EQ(e.GetFillAlpha(), 255);  // no layer
  e.SetLayer(&layer);
  EXPECT_EQ(e.GetFillAlpha(), TransparencyToAlpha(50));
  e.SetFillTransparency(40);
  EXPECT_EQ(e.GetFillAlpha(), 40);
}

// --- Linetypes -------------------------------------------------------------------------------

TEST(DrawObjectDisplay, EffectiveLinetypeAndDashPattern) {
  TLayer layer("L");
  layer.LineType = ltDashed;
  TTestEntity e;
  // ltByLayer without a layer draws solid.
  EXPECT_EQ(e.GetEffectiveLineType(), ltSolid);
  EXPECT_EQ(e.GetDashPattern(nullptr).Elements, GetBuiltinDashPattern(ltSolid).Elements);
  e.SetLayer(&layer);
  EXPECT_EQ(e.GetEffectiveLineType(), ltDashed);
  const TDashPattern p = e.GetDashPattern(nullptr);
  ASSERT_EQ(p.Count, 2);
  EXPECT_EQ(p.Elements[0], 0.5);
  EXPECT_EQ(p.Elements[1], -0.25);
  e.LineType = ltHidden;
  EXPECT_EQ(e.GetEffectiveLineType(), ltHidden);

  // Named linetypes: the entity's own, else the layer's when ByLayer.
  TLinetypeList list;
  list.Add(new TLinetypeEntry("CENTER", "", std::vector<double>{1.25, -0.25, 0.25, -0.25}, false));
  e.LineType = ltByLayer;
  layer.CustomLinetype = "center";
  EXPECT_EQ(e.GetEffectiveLinetypeName(), "center");
  ASSERT_NE(e.ResolveLinetypeEntry(&list), nullptr);
  EXPECT_EQ(e.GetDashPattern(&list).Count, 4);
  EXPECT_EQ(e.ResolveLinetypeEntry(nullptr), nullptr);
  e.LineType = ltSolid;  // not ByLayer: the layer's name no longer applies
  EXPECT_EQ(e.GetEffectiveLinetypeName(), "");
  e.EditExtra().CustomLinetype = "MISSING";
  EXPECT_EQ(e.ResolveLinetypeEntry(&list), nullptr);
  EXPECT_EQ(e.GetDashPattern(&list).Elements, GetBuiltinDashPattern(ltSolid).Elements);
}

TEST(DrawObjectDisplay, ByLayerDashedLineDrawsDashes) {
  TLayer layer("L");
  layer.LineType = ltDashed;
  TCADLine line(nullptr, {0, 0, 0}, {100, 0, 0});
  line.SetLayer(&layer);
  TRecordingRC rc;
  TViewportParams view = MakeView();
  view.LtScale = 10.0;  // dashes of 5 px, gaps of 2.5 px: 14 dashes start within 100 px
  line.Paint(rc, view);
  EXPECT_EQ(rc.CountOf("LineTo"), 14);
  TCADLine solid(nullptr, {0, 0, 0}, {100, 0, 0});
  rc.Clear();
  solid.Paint(rc, view);
  EXPECT_EQ(rc.CountOf("LineTo"), 1);
}

TEST(DrawObjectDisplay, EffectiveLinetypeScale) {
  TTestEntity e;
  e.LinetypeScale = 4.0;
  TViewportParams v = MakeView(2.0);
  v.LtScale = 3.0;
  EXPECT_DOUBLE_EQ(e.GetEffectiveLinetypeScale(v), 24.0);
  v.AnnoScaleFactor = 2.0;  // no scale name: ignored
  EXPECT_DOUBLE_EQ(e.GetEffectiveLinetypeScale(v), 24.0);
  v.AnnoScaleName = "1:2";
  EXPECT_DOUBLE_EQ(e.GetEffectiveLinetypeScale(v), 48.0);
  v.AnnoScaleFactor = 0.0;
  EXPECT_DOUBLE_EQ(e.GetEffectiveLinetypeScale(v), 24.0);
}

// --- Lineweights -----------------------------------------------------------------------------

TEST(DrawObjectDisplay, EffectiveLineweightResolution) {
  TLayer layer("L");
  layer.Lineweight = 35;
  TTestEntity insert, inner, outer;
  insert.Lineweight = 50;
  inner.Lineweight = -2;
  inner.EditExtra().ParentInsert = &insert;
  outer.Lineweight = -2;
  EXPECT_EQ(inner.GetEffectiveLineweight(), 50);
  EXPECT_EQ(outer.GetEffectiveLineweight(), velmo::ProcessSettings().DefaultLineweight);
  outer.Lineweight = -1;
  EXPECT_EQ(outer.GetEffectiveLineweight(), velmo::ProcessSettings().DefaultLineweight);
  outer.SetLayer(&layer);
  EXPECT_EQ(outer.GetEffectiveLineweight(), 35);
  outer.Lineweight = -3;
  EXPECT_EQ(outer.GetEffectiveLineweight(), velmo::ProcessSettings().DefaultLineweight);
  // ByBlock through a ByLayer block reference.
  insert.Lineweight = -1;
  insert.SetLayer(&layer);
  EXPECT_EQ(inner.GetEffectiveLineweight(), 35);
  // A chain that loops back on itself ends at the default.
  TTestEntity a, b;
  a.Lineweight = b.Lineweight = -2;
  a.EditExtra().ParentInsert = &b;
  b.EditExtra().ParentInsert = &a;
  EXPECT_EQ(a.GetEffectiveLineweight(), velmo::ProcessSettings().DefaultLineweight);
}

TEST(DrawObjectDisplay, PenWidthFromLineweight) {
  TTestEntity insert;
  insert.Lineweight = 50;
  TCADLine line(nullptr, {0, 0, 0}, {10, 0, 0});
  line.Lineweight = -2;
  line.EditExtra().ParentInsert = &insert;
  TRecordingRC rc;
  EXPECT_EQ(line.GetPenWidthPixels(rc), 1);  // lineweights not shown
  rc.ShowLineweights = true;
  // Fixed rate: (50 + 24) div 25 = 2 px.
  EXPECT_EQ(line.GetPenWidthPixels(rc), 2);
  line.Paint(rc, MakeView());
  ASSERT_EQ(rc.CountOf("LineTo"), 1);
  EXPECT_EQ(rc.CallsOf("LineTo")[0].Pen.Width, 2);
  // Scaled: 0.5 mm at 8 px per mm = 4 px.
  rc.LineweightScale = 8.0;
  EXPECT_EQ(line.GetPenWidthPixels(rc), 4);
  // Outside the block reference: the default 0.25 mm, 1 px at the fixed rate.
  line.EditExtra().ParentInsert = nullptr;
  rc.LineweightScale = 0.0;
  EXPECT_EQ(line.GetPenWidthPixels(rc), LineweightPixelsFixed(velmo::ProcessSettings().DefaultLineweight, true));
}

// --- Fill --------------------------------------------------------------------------------------

// A rectangle of W x H drawing units at the origin with a visible fill.
std::unique_ptr<TTestEntity> FilledRect(double W, double H) {
  auto e = std::make_unique<TTestEntity>();
  for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{W, 0, 0}, TPoint3D{W, H, 0}, TPoint3D{0, H, 0}, TPoint3D{0, 0, 0}})
    e->AddPoint(p);
  e->Color = 0x0000FF;
  e->EditExtra().FillVisible = true;
  e->EditExtra().FillColor = 0x00FF00;
  return e;
}

TEST(DrawObjectDisplay, FillIsSkippedBelowTenPixelsInBothDirections) {
  struct Case {
    double W, H;
    bool Filled;
  } cases[] = {{5, 5, false}, {12, 5, true}, {5, 12, true}, {9.9, 9.9, false}};
  for (const Case& c : cases) {
    auto e = FilledRect(c.W, c.H);
    TRecordingRC rc;
    rc.PixelScale = 1.0;
    TViewportParams view = MakeView(1.0);
    view.MinX = -10;  // keep the rectangle inside the screen
    view.MinY = -10;
    e->Paint(rc, view);
    EXPECT_EQ(CallsWithPenColour(rc, 0x00FF00) > 0, c.Filled) << c.W << " x " << c.H;
    // The outline is always drawn, in the entity's colour after the fill.
    EXPECT_EQ(rc.CallsOf("LineTo").back().Pen.Color, 0x0000FF);
    std::string key;
    int segments = 0;
    EXPECT_EQ(e->GetFillCacheState(key, segments), c.Filled);
    if (c.Filled) {
      EXPECT_EQ(key, "SOLID");
      EXPECT_GT(segments, 0);
    }
  }
}

TEST(DrawObjectDisplay, DensePatternIsDrawnSolidUnderItsOwnKey) {
  // One family 0.5 drawing units apart: at 2 px per unit the lines are 1 px
  // apart (below 1.5 px) and the fill goes solid; at 10 px per unit they are
  // 5 px apart and the pattern is kept.
  THatchPatternDef dense;
  dense.Name = "DENSE";
  THatchPatternLine family;
  family.Angle = 45.0;
  family.DeltaY = 0.5;
  dense.AddLine(family);
  struct Case {
    double PixelsPerUnit;
    const char* Key;
  } cases[] = {{2.0, "DENSE|solid"}, {10.0, "DENSE"}};
  for (const Case& c : cases) {
    auto e = FilledRect(20, 20);
    e->EditExtra().FillPatternName = "DENSE";
    e->OwnPattern = &dense;
    TRecordingRC rc;
    rc.PixelScale = c.PixelsPerUnit;
    e->Paint(rc, MakeView(c.PixelsPerUnit));
    std::string key;
    int segments = 0;
    ASSERT_TRUE(e->GetFillCacheState(key, segments)) << c.PixelsPerUnit;
    EXPECT_EQ(key, c.Key);
  }
}

TEST(DrawObjectDisplay, FillCacheIsReusedUntilTheGeometryChanges) {
  // Horizontal lines one unit apart (10 px at this scale): about one line per
  // unit of height.
  THatchPatternDef lines;
  lines.Name = "LINES";
  THatchPatternLine family;
  family.DeltaY = 1.0;
  lines.AddLine(family);
  auto e = FilledRect(20, 20);
  e->EditExtra().FillPatternName = "LINES";
  e->OwnPattern = &lines;
  TRecordingRC rc;
  rc.PixelScale = 10.0;
  const TViewportParams view = MakeView(10.0);
  e->Paint(rc, view);
  std::string key;
  int first = 0;
  ASSERT_TRUE(e->GetFillCacheState(key, first));
  const int fillCalls = CallsWithPenColour(rc, 0x00FF00);
  rc.Clear();
  e->Paint(rc, view);
  EXPECT_EQ(CallsWithPenColour(rc, 0x00FF00), fillCalls);
  // Twice the height: a new outline, more fill segments.
  e->SetPoint(2, {20, 40, 0});
  e->SetPoint(3, {0, 40, 0});
  rc.Clear();
  e->Paint(rc, view);
  int second = 0;
  ASSERT_TRUE(e->GetFillCacheState(key, second));
  EXPECT_NEAR(first, 20, 1);
  EXPECT_NEAR(second, 40, 1);
}

TEST(DrawObjectDisplay, FillPatternLookup) {
  THatchPatternDef own;
  own.Name = "OWN";
  TTestEntity e;
  double scale = 0, angle = 0;
  e.EditExtra().FillScale = 3.0;
  e.EditExtra().FillAngle = 30.0;
  EXPECT_EQ(e.GetFillPattern(0, scale, angle), SolidFillPattern());
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(angle, 0.0);
  e.EditExtra().FillPatternName = "solid";
  EXPECT_EQ(e.GetFillPattern(0, scale, angle), SolidFillPattern());
  EXPECT_EQ(SolidFillPattern()->Name, "SOLID");
  EXPECT_TRUE(SolidFillPattern()->Lines.empty());
  // A name no registry knows: no pattern, no fill.
  e.EditExtra().FillPatternName = "NO_SUCH_PATTERN";
  EXPECT_EQ(e.GetFillPattern(1, scale, angle), nullptr);
  EXPECT_EQ(scale, 3.0);
  EXPECT_EQ(angle, 30.0);
  // The entity's own definition comes first.
  e.OwnPattern = &own;
  EXPECT_EQ(e.GetFillPattern(1, scale, angle), &own);
  EXPECT_EQ(scale, 1.0);
}

// --- Annotative visibility -----------------------------------------------------------------

TEST(DrawObjectDisplay, AnnotativeEntityHiddenForAScaleItLacks) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  e.MakeAnnotative("1:1", 1.0);
  TViewportParams view = MakeView();
  view.AnnoScaleName = "1:100";
  TRecordingRC rc;
  e.Paint(rc, view);
  EXPECT_TRUE(e.AnnoHidden);
  EXPECT_EQ(e.DrawCalls, 0);
  EXPECT_FALSE(e.HitTestInside({0, 0}));
  view.AnnoAllVisible = true;  // falls back to the current representation
  e.Paint(rc, view);
  EXPECT_FALSE(e.AnnoHidden);
  EXPECT_EQ(e.DrawCalls, 1);
}

TEST(DrawObjectDisplay, AnnotativeEntityDrawsTheViewsRepresentationAndSwitchesBack) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  e.MakeAnnotative("1:1", 1.0);
  e.AddAnnoScale("1:2", 2.0);
  e.SetAnnoRepIndex(1);
  e.SetPoint(0, {5, 0, 0});  // the 1:2 representation starts at x = 5
  e.SetAnnoRepIndex(0);
  TViewportParams view = MakeView();
  view.AnnoScaleName = "1:2";
  TRecordingRC rc;
  e.Paint(rc, view);
  ASSERT_EQ(rc.CountOf("MoveTo"), 1);
  const TPoint start = WorldToScreen({5, 0, 0}, view);
  EXPECT_EQ(rc.CallsOf("MoveTo")[0].Args, (std::vector<std::int32_t>{start.X, start.Y}));
  EXPECT_EQ(e.Extra().AnnoReps->Current, 0);
  EXPECT_EQ(e.GetPoint(0), (TPoint3D{0, 0, 0}));
  // A failing draw still switches back.
  e.ThrowInDraw = true;
  EXPECT_THROW(e.Paint(rc, view), std::runtime_error);
  EXPECT_EQ(e.Extra().AnnoReps->Current, 0);
}

TEST(DrawObjectDisplay, UnitScaleViewDrawsAtFactorOneAndRestores) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AnnoSize = 1.0;
  e.MakeAnnotative("1:1", 1.0);
  e.AddAnnoScale("1:50", 50.0);
  e.SetAnnoRepIndex(1);
  ASSERT_EQ(e.AnnoSize, 50.0);
  TViewportParams view = MakeView();
  view.AnnoUnitScale = true;
  TRecordingRC rc;
  e.Paint(rc, view);
  EXPECT_EQ(e.DrawCalls, 1);
  EXPECT_EQ(e.AnnoSize, 50.0);
  EXPECT_EQ(e.Extra().AnnoReps->GetRep(1).ScaleFactor, 50.0);
}

// --- Grips, thickness ---------------------------------------------------------------------

TEST(DrawObjectDisplay, SelectedEntitySetsGripColoursOnlyWithAnOwner) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  e.SetSelected(true);
  TRecordingRC rc;
  rc.Brush.Color = 0x123456;
  e.Paint(rc, MakeView());
  EXPECT_EQ(rc.Brush.Color, 0x123456);  // no owner drawing: nothing
  velmo::test::TTestDrawing drawing;
  TTestEntity owned(&drawing);
  owned.AddPoint({0, 0, 0});
  owned.AddPoint({10, 0, 0});
  owned.SetSelected(true);
  const std::size_t before = rc.Calls.size();
  owned.Paint(rc, MakeView());
  EXPECT_EQ(rc.Pen.Color, 0xFF0000);
  EXPECT_EQ(rc.Brush.Color, 0xFFFFFF);
  EXPECT_EQ(rc.Calls.size() - before, 2u);  // the entity's own MoveTo and LineTo only
}

TEST(DrawObjectDisplay, ThicknessDrawsTheExtrudedCopyInThreeDimensionalViewsOnly) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  e.EditExtra().Thickness = 5.0;
  TRecordingRC rc;
  TViewportParams view = MakeView();
  e.Paint(rc, view);
  EXPECT_EQ(e.DrawCalls, 1);
  view.Is3D = true;
  view.Camera.ViewMatrix = IdentityMatrix;
  rc.Clear();
  e.Paint(rc, view);
  // The entity, its top, and one edge per profile point.
  EXPECT_EQ(e.DrawCalls, 3);
  EXPECT_EQ(rc.CountOf("LineTo"), 1 + 1 + 2);
  EXPECT_TRUE(e.SupportsThickness());
}

// --- Pick recording ---------------------------------------------------------------------------

TEST(DrawObjectDisplay, PickRecordingCollectsStrokesInDrawingUnits) {
  TTestEntity e;
  e.PickRecording = true;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  e.AddPoint({10, 10, 0});
  ++velmo::ProcessSettings().Generations.DrawStamp;
  TRecordingRC rc;
  const TViewportParams view = MakeView(2.0);
  e.Paint(rc, view);
  EXPECT_EQ(rc.PickRecorder, nullptr);
  TDrawPickCache* cache = e.GetValidPickCache();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->SegmentCount, 4);  // two strokes
  ASSERT_GE(cache->Segments.size(), 64u);
  EXPECT_NEAR(cache->Segments[0].X, 0.0, 1e-9);
  EXPECT_NEAR(cache->Segments[1].X, 10.0, 1e-9);
  EXPECT_NEAR(cache->Segments[3].Y, 10.0, 1e-9);
  // A new repaint makes the recording stale.
  ++velmo::ProcessSettings().Generations.DrawStamp;
  EXPECT_EQ(e.GetValidPickCache(), nullptr);
  e.Paint(rc, view);
  ASSERT_NE(e.GetValidPickCache(), nullptr);
  EXPECT_EQ(e.GetValidPickCache()->SegmentCount, 4);  // started afresh
  // A failing draw still detaches the recorder.
  e.ThrowInDraw = true;
  EXPECT_THROW(e.Paint(rc, view), std::runtime_error);
  EXPECT_EQ(rc.PickRecorder, nullptr);
}

TEST(DrawObjectDisplay, PickRecordingIsOffInThreeDimensionalAndPlotViews) {
  TTestEntity e;
  e.PickRecording = true;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  TRecordingRC rc;
  TViewportParams view = MakeView();
  view.Is3D = true;
  view.Camera.ViewMatrix = IdentityMatrix;
  e.Paint(rc, view);
  EXPECT_EQ(e.Extra().PickCache, nullptr);
  view.Is3D = false;
  rc.Frame.Plotting = true;
  e.Paint(rc, view);
  EXPECT_EQ(e.Extra().PickCache, nullptr);
  // The same context painting for the screen records.
  rc.Frame.Plotting = false;
  e.Paint(rc, view);
  EXPECT_NE(e.Extra().PickCache, nullptr);
}

TEST(DrawObjectDisplay, PickCacheIgnoresDegenerateInputAndTracksOvershoot) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 10, 0});
  ++velmo::ProcessSettings().Generations.DrawStamp;
  TDrawPickCache cache(&e);
  cache.View = MakeView(1.0);
  cache.Refresh();
  cache.AddSegment(5, 5, 5, 5);
  EXPECT_EQ(cache.SegmentCount, 0);
  cache.AddTextBox(0, 0, 0, 10, 0);
  cache.AddTextBox(0, 0, 10, -1, 0);
  EXPECT_EQ(cache.BoxCount, 0);
  double overshoot = 0.0;
  cache.Overshoot = &overshoot;
  // Screen (0, 990) is world (0, 10); (13, 990) is world (13, 10): 3 units
  // right of the bounds.
  cache.AddSegment(0, 990, 13, 990);
  EXPECT_EQ(cache.SegmentCount, 2);
  EXPECT_DOUBLE_EQ(overshoot, 3.0);
  // A text box 20 x 10 px at orientation 0 from screen (0, 980): corners
  // (0, 980), (20, 980), (20, 990), (0, 990), i.e. world y 20, 20, 10, 10.
  cache.AddTextBox(0, 980, 20, 10, 0);
  ASSERT_EQ(cache.BoxCount, 4);
  ASSERT_GE(cache.Boxes.size(), 16u);
  EXPECT_NEAR(cache.Boxes[1].X, 20.0, 1e-9);
  EXPECT_NEAR(cache.Boxes[1].Y, 20.0, 1e-9);
  EXPECT_NEAR(cache.Boxes[2].Y, 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(overshoot, 10.0);
  // Rotated by 90 degrees (900 tenths): the width runs up the screen.
  cache.AddTextBox(100, 500, 20, 10, 900);
  EXPECT_NEAR(cache.Boxes[5].X, 100.0, 1e-9);
  EXPECT_NEAR(cache.Boxes[5].Y, 1000.0 - 480.0, 1e-9);
  // AddPickQuad creates the entity's cache on demand.
  e.AddPickQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  ASSERT_NE(e.GetValidPickCache(), nullptr);
  EXPECT_EQ(e.GetValidPickCache()->BoxCount, 4);
}

TEST(DrawObjectDisplay, PickRecordingReportsItsOvershootToThePaintingContext) {
  TTestEntity e;
  e.PickRecording = true;
  e.AddPoint({0, 0, 0});
  e.AddPoint({10, 0, 0});
  // Bounds that end 4 units short of the drawn stroke, as text or a marker
  // drawn beyond an entity's box would.
  e.Bounds = TBoundingBox{0, -1, 0, 6, 1, 0};
  ++velmo::ProcessSettings().Generations.DrawStamp;
  double overshoot = 0.0;
  TRecordingRC rc;
  rc.PickOvershoot = &overshoot;
  e.Paint(rc, MakeView(1.0));
  EXPECT_DOUBLE_EQ(overshoot, 4.0);
  ASSERT_NE(e.Extra().PickCache, nullptr);
  EXPECT_EQ(e.Extra().PickCache->Overshoot, nullptr) << "the report ends with the recording";
  // A context with no report target records without reporting.
  overshoot = 0.0;
  TRecordingRC quiet;
  e.Paint(quiet, MakeView(1.0));
  EXPECT_EQ(overshoot, 0.0);
  ASSERT_NE(e.GetValidPickCache(), nullptr);
}

TEST(DrawObjectDisplay, PickSegmentsVisitsOpenAndClosedLists) {
  const TPoint3DArray pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const TBoundingBox everything{-100, -100, -100, 100, 100, 100};
  int visits = 0;
  auto count = [](void* ctx, const TPoint3D&, const TPoint3D&) {
    ++*static_cast<int*>(ctx);
    return false;
  };
  EXPECT_FALSE(PickSegments(pts, false, everything, count, &visits));
  EXPECT_EQ(visits, 2);
  visits = 0;
  EXPECT_FALSE(PickSegments(pts, true, everything, count, &visits));
  EXPECT_EQ(visits, 3);
  // A box left of x = 5 below y = 5 skips the segment (10,0)-(10,10) and the
  // closing one (10,10)-(0,0) still crosses it.
  visits = 0;
  EXPECT_FALSE(PickSegments(pts, true, TBoundingBox{-1, -1, -1, 5, 5, 1}, count, &visits));
  EXPECT_EQ(visits, 2);
  // A hit ends the walk.
  visits = 0;
  auto hitFirst = [](void* ctx, const TPoint3D&, const TPoint3D&) {
    ++*static_cast<int*>(ctx);
    return true;
  };
  EXPECT_TRUE(PickSegments(pts, true, everything, hitFirst, &visits));
  EXPECT_EQ(visits, 1);
  EXPECT_FALSE(PickSegments({{1, 1, 1}}, true, everything, count, &visits));
}

}  // namespace
