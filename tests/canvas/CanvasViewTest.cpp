// The canvas as a view: view settings, the drawing area, the view record
// entities draw in, screen/world conversions, fitting the 3-D view,
// regeneration and unit texts. The host is 800 x 600 pixels unless a test
// says otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "canvas/CADDocumentIndex.h"
#include "core/GeometryTestSupport.h"
#include "core/ScopeExit.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"

namespace {

using velmo::test::AddTo;
using velmo::test::PointNear;
using velmo::test::ShowPixelWindow;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

constexpr double kPi = std::numbers::pi;

class CanvasViewTest : public ::testing::Test {
 protected:
  TFakeHost host;
  TCADCanvas canvas{&host};
  int destroyed = 0;

  TCountedEntity* AddBox(const TPoint3D& A, const TPoint3D& B) {
    return AddTo(canvas, std::make_unique<TCountedEntity>(&destroyed, A, B));
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction and the drawing area
// ---------------------------------------------------------------------------

TEST_F(CanvasViewTest, NewCanvasFitsItsWindowToTheDrawingArea) {
  // The window -1000..1100 fitted to 772 x 572 pixels (rulers of 28 on both
  // axes): one scale, the smaller 572 / 2100, centred on (50, 50).
  const TViewportParams& v = canvas.OwnView();
  EXPECT_DOUBLE_EQ(v.ScaleX, 572.0 / 2100.0);
  EXPECT_DOUBLE_EQ(v.ScaleY, v.ScaleX);
  EXPECT_DOUBLE_EQ(v.CenterX, 50.0);
  EXPECT_DOUBLE_EQ(v.CenterY, 50.0);
  EXPECT_NEAR(v.MaxY - v.MinY, 2100.0, 1e-9);
  EXPECT_NEAR(v.MaxX - v.MinX, 2100.0 * 772.0 / 572.0, 1e-9);
  EXPECT_EQ(canvas.ViewPlane, vpXY);
  EXPECT_EQ(canvas.ViewTwist, 0.0);
  EXPECT_EQ(canvas.ZoomFactor, 1.1);
  EXPECT_FALSE(canvas.F3DMode);
  EXPECT_EQ(canvas.Camera.Pitch, 90.0);
  EXPECT_EQ(canvas.Camera.Distance, 1.0);
  EXPECT_EQ(host.Repaints, 0);
}

TEST_F(CanvasViewTest, DrawingArea) {
  struct TCase {
    int width, height;
    bool rulers;
    int rulerSize;
    int drawWidth, drawHeight;
  };
  const TCase cases[] = {
      {1000, 700, true, 28, 972, 672}, {1000, 700, false, 28, 1000, 700}, {1000, 700, true, 64, 936, 636},
      {10, 20, true, 28, 1, 1},        {0, 0, false, 28, 1, 1},
  };
  for (const TCase& c : cases) {
    host.Width = c.width;
    host.Height = c.height;
    canvas.SetRulerVisible(c.rulers);
    canvas.SetRulerSize(c.rulerSize);
    EXPECT_EQ(canvas.ClientDrawWidth(), c.drawWidth) << c.width << " " << c.rulers;
    EXPECT_EQ(canvas.ClientDrawHeight(), c.drawHeight) << c.height << " " << c.rulers;
  }
  // Without a host the control has its default 400 x 300 pixels.
  TCADCanvas bare;
  EXPECT_EQ(bare.ClientWidth(), 400);
  EXPECT_EQ(bare.ClientHeight(), 300);
  EXPECT_EQ(bare.ClientDrawWidth(), 372);
  EXPECT_EQ(bare.ClientDrawHeight(), 272);
}

// ---------------------------------------------------------------------------
// The view record
// ---------------------------------------------------------------------------

TEST_F(CanvasViewTest, ViewRecordShiftsTheWindowRightOfTheRuler) {
  // 386 x 286 units fill the 772 x 572 drawing area at 2 pixels per unit;
  // 28 ruler pixels are 14 units.
  canvas.SetViewWindow(0, 386, 0, 286);
  ASSERT_DOUBLE_EQ(canvas.OwnView().ScaleX, 2.0);
  TViewportParams v;
  canvas.GetViewportParams(v);
  EXPECT_DOUBLE_EQ(v.MinX, canvas.OwnView().MinX - 14.0);
  EXPECT_EQ(v.MaxX, canvas.OwnView().MaxX);
  EXPECT_EQ(v.MinY, canvas.OwnView().MinY);
  EXPECT_EQ(v.CenterX, canvas.OwnView().CenterX);
  // The drawing origin sits just right of the left ruler and just above the
  // bottom one.
  EXPECT_EQ(canvas.WorldToScreen(TPoint3D{0, 0, 0}), (TPoint{28, 572}));

  canvas.SetRulerVisible(false);
  canvas.GetViewportParams(v);
  EXPECT_EQ(v.MinX, canvas.OwnView().MinX);
}

TEST_F(CanvasViewTest, ViewRecordCarriesTheDrawingsSettings) {
  TCADDrawingVars& vars = *canvas.DrawingVars;
  vars.LtScale = 2.5;
  vars.PointStyle = psX;
  vars.PointSize = 3;
  vars.WipeoutFrame = true;
  vars.QTextMode = 1;
  vars.Measurement = 0;
  canvas.BackgroundColor = 0x123456;
  canvas.SetViewTwist(0.5);
  canvas.VisibleZRangeValid = true;
  canvas.VisibleZMin = -3;
  canvas.VisibleZMax = 8;

  TViewportParams v;
  canvas.GetViewportParams(v);
  EXPECT_EQ(v.LtScale, 2.5);
  EXPECT_EQ(v.Linetypes, &vars.GetLinetypes());
  EXPECT_EQ(v.PointStyle, psX);
  EXPECT_EQ(v.PointSize, 3);
  EXPECT_TRUE(v.WipeoutFrame);
  EXPECT_TRUE(v.QuickText);
  EXPECT_EQ(v.Measurement, 0);
  EXPECT_EQ(v.BackgroundColor, 0x123456);
  EXPECT_EQ(v.Canvas, &canvas);
  EXPECT_FALSE(v.Is3D);
  EXPECT_FALSE(v.InLayoutViewport);
  EXPECT_EQ(v.ViewportScale, 0.0);
  EXPECT_EQ(v.CivilScale, 1000.0);
  EXPECT_EQ(v.StationInterval, 1000);
  EXPECT_EQ(v.StationDecimals, 3);
  EXPECT_EQ(v.Twist, 0.5);
  EXPECT_EQ(v.DepthNear, -1.0);
  EXPECT_EQ(v.DepthFar, 1.0);
  EXPECT_EQ(v.VisibleZMin, -3.0);
  EXPECT_EQ(v.VisibleZMax, 8.0);

  canvas.VisibleZRangeValid = false;
  canvas.F3DMode = true;
  canvas.Camera.Distance = 2;
  AddBox(TPoint3D{0, 0, 0}, TPoint3D{10, 10, 10});
  canvas.GetViewportParams(v);
  double nearD = 0, farD = 0;
  canvas.DocumentIndex->GetClipRange(2, nearD, farD);
  EXPECT_TRUE(v.Is3D);
  EXPECT_EQ(v.Camera.Distance, 2.0);
  EXPECT_EQ(v.DepthNear, nearD);
  EXPECT_EQ(v.DepthFar, farD);
  EXPECT_EQ(v.VisibleZMin, 0.0);
  EXPECT_EQ(v.VisibleZMax, 0.0);
}

TEST_F(CanvasViewTest, LayoutTakesQuickTextFromItsHost) {
  TCADCanvas paper(&host);
  paper.SetHostCanvas(&canvas);
  canvas.DrawingVars->QTextMode = 1;
  TViewportParams v;
  paper.GetViewportParams(v);
  EXPECT_TRUE(v.QuickText);
  canvas.DrawingVars->QTextMode = 0;
  paper.DrawingVars->QTextMode = 1;
  paper.GetViewportParams(v);
  EXPECT_FALSE(v.QuickText);
}

// ---------------------------------------------------------------------------
// Screen <-> world
// ---------------------------------------------------------------------------

TEST_F(CanvasViewTest, PlanConversionsWorkedByHand) {
  ShowPixelWindow(canvas);  // (x, y) is pixel (x, 600 - y)
  struct TCase {
    const char* what;
    TViewPlane plane;
    double twist;
    TPoint3D world;
    TPoint screen;
  };
  const TCase cases[] = {
      {"origin", vpXY, 0, {0, 0, 0}, {0, 600}},
      {"inside", vpXY, 0, {100, 100, 9}, {100, 500}},
      {"half to even down", vpXY, 0, {10.5, 20.5, 0}, {10, 580}},  // 579.5 -> 580
      {"half to even up", vpXY, 0, {11.5, 19.5, 0}, {12, 580}},    // 580.5 -> 580
      // A quarter turn about the centre (400, 300): right of it goes up.
      {"twisted right", vpXY, kPi / 2, {410, 300, 0}, {400, 290}},
      {"twisted up", vpXY, kPi / 2, {400, 310, 0}, {390, 300}},
      {"XZ", vpXZ, 0, {100, 55, 500}, {100, 100}},
      {"YZ", vpYZ, 0, {55, 500, 100}, {100, 100}},
  };
  for (const TCase& c : cases) {
    canvas.SetViewPlane(c.plane);
    canvas.SetViewTwist(c.twist);
    EXPECT_EQ(canvas.WorldToScreen(c.world), c.screen) << c.what;
  }
  // A click gives a point on the view plane: Y 0 in XZ, X 0 in YZ.
  canvas.SetViewTwist(0);
  canvas.SetViewPlane(vpXZ);
  EXPECT_EQ(canvas.ScreenToWorld(TPoint{100, 100}), (TPoint3D{100, 0, 500}));
  canvas.SetViewPlane(vpYZ);
  EXPECT_EQ(canvas.ScreenToWorld(TPoint{100, 100}), (TPoint3D{0, 500, 100}));
  canvas.SetViewPlane(vpCustom);
  EXPECT_EQ(canvas.ScreenToWorld(TPoint{100, 100}), (TPoint3D{100, 500, 0}));
}

TEST_F(CanvasViewTest, RoundTripsAtManyZoomsAndTwists) {
  std::mt19937 rng(12345);
  const double scales[] = {0.001, 0.37, 1.0, 2.5, 1000.0};
  const double twists[] = {0.0, 1e-9, 0.3, kPi / 2, 3.0, 5.5};
  const bool rulers[] = {false, true};
  for (bool r : rulers) {
    canvas.SetRulerVisible(r);
    for (double s : scales) {
      // A window of the drawing area's size at s pixels per unit around (123, -45).
      const double w = canvas.ClientDrawWidth() / s, h = canvas.ClientDrawHeight() / s;
      canvas.SetViewWindow(123 - w / 2, 123 + w / 2, -45 - h / 2, -45 + h / 2);
      ASSERT_NEAR(canvas.OwnView().ScaleX, s, s * 1e-12);
      for (double t : twists) {
        canvas.SetViewTwist(t);
        std::uniform_real_distribution<double> dx(-w / 2, w / 2), dy(-h / 2, h / 2);
        for (int i = 0; i < 50; ++i) {
          const TPoint3D p{123 + dx(rng), -45 + dy(rng), 0};
          const TPoint sp = canvas.WorldToScreen(p);
          const TPoint3D q = canvas.ScreenToWorld(sp);
          // Within half a pixel in each screen direction.
          EXPECT_LE(Distance2D(p, q), std::sqrt(0.5) / s * (1 + 1e-9)) << s << " " << t;
          EXPECT_EQ(q.Z, 0.0);
          // The pixel's own point maps back to that pixel.
          EXPECT_EQ(canvas.WorldToScreen(q), sp) << s << " " << t;
        }
      }
    }
  }
}

TEST_F(CanvasViewTest, TinyTwistUsesTheRotatedFormulas) {
  ShowPixelWindow(canvas);
  canvas.SetViewTwist(1e-9);
  ASSERT_NE(canvas.ViewTwist, 0.0);
  // 1e-9 rad about (400, 300) moves the point (400 + 4e8, 300) up by 0.4.
  const TPoint3D far{400 + 4e8, 300, 0};
  TViewportParams v;
  canvas.GetViewportParams(v);
  double sx = 0, sy = 0;
  WorldToScreenFloatEx(far, v, vpXY, sx, sy);
  EXPECT_NEAR(sy, 300 - 0.4, 1e-6);
}

TEST_F(CanvasViewTest, ThreeDConversions) {
  ShowPixelWindow(canvas);
  canvas.F3DMode = true;
  // Looking straight down: screen right is world X, screen up world Y.
  canvas.Camera.Target = TPoint3D{5, 5, 0};
  canvas.Camera.Yaw = 0;
  canvas.Camera.Pitch = 90;
  UpdateCameraMatrix(canvas.Camera);
  // (15, 5, 7): 10 right of the target, which sits at the window centre (400, 300).
  EXPECT_EQ(canvas.WorldToScreen(TPoint3D{15, 5, 7}), (TPoint{410, 300}));
  EXPECT_EQ(canvas.WorldToScreen(TPoint3D{5, 8, 0}), (TPoint{400, 297}));
  const TPoint3D q = canvas.ScreenToWorld(TPoint{410, 300});
  EXPECT_NEAR(q.X, 15, 1e-12);
  EXPECT_NEAR(q.Y, 5, 1e-12);
  EXPECT_EQ(q.Z, 0.0);

  // A tilted camera still drops the elevation of a clicked point.
  canvas.Camera.Yaw = 30;
  canvas.Camera.Pitch = 20;
  UpdateCameraMatrix(canvas.Camera);
  for (TPoint s : {TPoint{0, 0}, TPoint{123, 456}, TPoint{799, 599}}) EXPECT_EQ(canvas.ScreenToWorld(s).Z, 0.0);
  // The view plane ignores the plane setting in 3-D.
  canvas.SetViewPlane(vpYZ);
  const TPoint3D p{7, -3, 2};
  canvas.SetViewPlane(vpXY);
  const TPoint a = canvas.WorldToScreen(p);
  canvas.SetViewPlane(vpYZ);
  EXPECT_EQ(canvas.WorldToScreen(p), a);
}

// ---------------------------------------------------------------------------
// Fitting the 3-D view
// ---------------------------------------------------------------------------

TEST_F(CanvasViewTest, CentreCameraOnExtents) {
  // Extents (0,0,0)-(10,4,2): centre (5, 2, 1), h = max(10, 4, 2, 1) = 10.
  AddBox(TPoint3D{0, 0, 0}, TPoint3D{10, 4, 2});
  const TPoint3D c{5, 2, 1};
  struct TCase {
    const char* what;
    TPoint3D target;
    bool force;
    bool moves;
  };
  const TCase cases[] = {
      {"5h away in X stays", {55, 2, 1}, false, false},
      {"3h away in Z moves", {5, 2, 31}, false, true},
      {"11h away in Y moves", {5, 112, 1}, false, true},
      {"origin moves", {0, 0, 0}, false, true},
      {"forced", {55, 2, 1}, true, true},
  };
  for (const TCase& k : cases) {
    canvas.Camera.Target = k.target;
    CentreCameraOnExtents(&canvas, k.force);
    EXPECT_EQ(canvas.Camera.Target, k.moves ? c : k.target) << k.what;
  }
}

TEST_F(CanvasViewTest, CentreCameraWithoutExtents) {
  canvas.SetViewWindow(10, 30, 100, 200);
  const double cx = (canvas.OwnView().MinX + canvas.OwnView().MaxX) / 2;
  const double cy = (canvas.OwnView().MinY + canvas.OwnView().MaxY) / 2;
  canvas.Camera.Target = TPoint3D{7, 7, 7};
  CentreCameraOnExtents(&canvas, false);
  EXPECT_EQ(canvas.Camera.Target, (TPoint3D{7, 7, 7}));
  CentreCameraOnExtents(&canvas, true);
  EXPECT_EQ(canvas.Camera.Target, (TPoint3D{cx, cy, 0}));
  canvas.Camera.Target = TPoint3D{};
  CentreCameraOnExtents(&canvas, false);
  EXPECT_EQ(canvas.Camera.Target, (TPoint3D{cx, cy, 0}));
}

TEST_F(CanvasViewTest, Fit3DViewToExtents) {
  canvas.SetRulerVisible(false);
  int announced = 0;
  canvas.OnViewportChanged = [&](TCADCanvas* Sender) {
    EXPECT_EQ(Sender, &canvas);
    ++announced;
  };
  Fit3DViewToExtents(&canvas);  // no extents: nothing
  EXPECT_EQ(announced, 0);

  // Seen from above, the box (0,0,0)-(10,4,2) spans 10 x 4: t = 5, u = 2,
  // margin 0.25; the window 10.5 x 4.5 around (5, 2) is fitted to 800 x 600,
  // which keeps its width.
  AddBox(TPoint3D{0, 0, 0}, TPoint3D{10, 4, 2});
  canvas.Camera.Pitch = 90;
  Fit3DViewToExtents(&canvas);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(canvas.Camera.Target, (TPoint3D{5, 2, 1}));
  const TViewportParams& v = canvas.OwnView();
  EXPECT_NEAR(v.MinX, -0.25, 1e-9);
  EXPECT_NEAR(v.MaxX, 10.25, 1e-9);
  EXPECT_NEAR(v.CenterY, 2, 1e-9);
  EXPECT_NEAR(v.ScaleX, 800 / 10.5, 1e-9);
}

TEST_F(CanvasViewTest, Fit3DViewOfASinglePoint) {
  canvas.SetRulerVisible(false);
  AddBox(TPoint3D{3, 4, 5}, TPoint3D{3, 4, 5});
  Fit3DViewToExtents(&canvas);
  // The margin alone: 0.002 units across, widened to the 4:3 area.
  const TViewportParams& v = canvas.OwnView();
  EXPECT_NEAR(v.MaxY - v.MinY, 0.002, 1e-12);
  EXPECT_NEAR(v.MaxX - v.MinX, 0.002 * 800 / 600, 1e-12);
  EXPECT_NEAR(v.CenterX, 3, 1e-12);
}

// ---------------------------------------------------------------------------
// Regeneration and repaints
// ---------------------------------------------------------------------------

TEST_F(CanvasViewTest, RegenRefreshesBoundsAndRepaints) {
  TCountedEntity* e = AddBox(TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0});
  e->Points[1] = TPoint3D{5, 6, 0};  // written behind the entity's back
  canvas.DrawingVars->RegenQueued = true;
  TBoundingBox box;
  ASSERT_TRUE(canvas.GetDrawingExtents(box));
  EXPECT_EQ(box.MaxX, 1.0);

  canvas.BeginUpdate();
  const int before = host.Repaints;
  canvas.Regen();
  EXPECT_EQ(host.Repaints, before);  // deferred
  canvas.EndUpdate();
  EXPECT_EQ(host.Repaints, before + 1);
  EXPECT_FALSE(canvas.DrawingVars->RegenQueued);
  EXPECT_EQ(e->Bounds.MaxX, 5.0);
  ASSERT_TRUE(canvas.GetDrawingExtents(box));
  EXPECT_EQ(box.MaxY, 6.0);
}

TEST_F(CanvasViewTest, ObjectInspectorApplyGivesThePointDisplayToThePointDrawingKinds) {
  // Lines, points, polylines, circles and arcs draw point markers; an entity
  // of another kind keeps what it had.
  TCountedEntity* other = AddBox(TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0});
  const std::vector<TDrawObject*> kinds = {
      AddTo(canvas, std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0})),
      AddTo(canvas, std::make_unique<TCADPoint>(nullptr, TPoint3D{2, 2, 0})),
      AddTo(canvas, std::make_unique<TCADCircle>(nullptr, TPoint3D{5, 5, 0}, 1.0)),
      AddTo(canvas, std::make_unique<TCADArc>(nullptr)), AddTo(canvas, std::make_unique<TCADPolyline>(nullptr))};
  const TPointStyle otherStyle = other->PointStyle;
  const double otherSize = other->PointSize;
  canvas.DrawingVars->PointStyle = psTickSquare;  // written without notification
  canvas.DrawingVars->PointSize = 7;
  const int before = host.Repaints;
  canvas.ObjectInspectorApply();
  for (TDrawObject* e : kinds) {
    EXPECT_EQ(e->PointStyle, psTickSquare);
    EXPECT_EQ(e->PointSize, 7.0);
  }
  EXPECT_EQ(other->PointStyle, otherStyle);
  EXPECT_EQ(other->PointSize, otherSize);
  EXPECT_GE(host.Repaints, before + 1);

  // Inside an update block the repaint of ApplyPointDisplay waits for the
  // end of the block.
  canvas.DrawingVars->PointSize = 3;
  canvas.BeginUpdate();
  const int inBlock = host.Repaints;
  canvas.ApplyPointDisplay();
  EXPECT_EQ(host.Repaints, inBlock);
  EXPECT_EQ(kinds[0]->PointSize, 3.0);
  canvas.EndUpdate();
  EXPECT_EQ(host.Repaints, inBlock + 1);
}

TEST_F(CanvasViewTest, FieldsAreEvaluatedForEventsInFieldEvalOfTheDrawingOrItsHost) {
  std::vector<TCADCanvas*> calls;
  velmo::TRestoreValue keepHook(FieldUpdateHook, [&](TCADCanvas* C) {
    calls.push_back(C);
    return 4;
  });
  canvas.DrawingVars->FieldEval = 1 | 16;  // open and regeneration
  canvas.EvaluateFields(2);  // saving is not in the mask
  EXPECT_TRUE(calls.empty());
  canvas.EvaluateFields(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], &canvas);
  canvas.Regen();  // the regeneration event
  ASSERT_EQ(calls.size(), 2u);

  // A layout canvas asks with its host's drawing and mask.
  TFakeHost layoutHost(100, 100);
  TCADCanvas layout(&layoutHost);
  layout.SetHostCanvas(&canvas);
  layout.DrawingVars->FieldEval = 0;
  layout.EvaluateFields(16);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2], &canvas);
  canvas.DrawingVars->FieldEval = 0;
  layout.EvaluateFields(16);
  EXPECT_EQ(calls.size(), 3u);
  layout.SetHostCanvas(nullptr);
}

// ---------------------------------------------------------------------------
// Unit texts
// ---------------------------------------------------------------------------

TEST_F(CanvasViewTest, UnitTexts) {
  TCADDrawingVars& vars = *canvas.DrawingVars;
  std::string text;
  struct TLength {
    int units, prec;
    double value;
    const char* expected;
  };
  const TLength lengths[] = {
      {2, 4, 1, "1.0000"},
      {2, 2, 2.345, "2.35"},  // 2.345 is stored a little above the tie
      {2, 0, -7.4, "-7"},
      {4, 1, 63.5, "5'-3 1/2\""},  // 5 feet 3 1/2 inches
  };
  for (const TLength& c : lengths) {
    vars.LUnits = c.units;
    vars.LUprec = c.prec;
    canvas.FormatLength(text, c.value);
    EXPECT_EQ(text, c.expected) << c.value;
  }
  vars.LUnits = 2;
  vars.LUprec = 2;
  canvas.FormatPoint2D(text, 1, 2);
  EXPECT_EQ(text, "1.00, 2.00");

  struct TAngle {
    int units, prec, dir;
    double base, value;
    const char* expected;
  };
  // Degrees from the base angle, negated for clockwise angles.
  const TAngle angles[] = {
      {0, 2, 0, 0, kPi / 2, "90.00°"},
      {0, 2, 0, 90, kPi, "90.00°"},
      {0, 2, 1, 0, -kPi / 2, "90.00°"},
      {0, 0, 0, 0, kPi / 4, "45°"},
  };
  for (const TAngle& c : angles) {
    vars.AUnits = c.units;
    vars.AUprec = c.prec;
    vars.AngDir = c.dir;
    vars.AngBase = c.base;
    canvas.FormatAngle(text, c.value);
    EXPECT_EQ(text, c.expected) << c.value << " base " << c.base;
  }
}
