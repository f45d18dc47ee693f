// Zoom, pan and the view history: every zoom operation on the canvas's own
// window, the zoom of an active layout viewport with its locked guard, the
// pan operations, VIEWBACK/VIEWFORWARD with the 750 ms merge of wheel bursts
// on the host's clock, and the zoom-window and pan tools. The host is
// 800 x 600 pixels; most tests hide the rulers so that the drawing area is
// the whole client.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "canvas/CanvasBackBuffer.h"
#include "canvas/SelectionManager.h"
#include "core/GeometryTestSupport.h"
#include "core/ScopeExit.h"

namespace {

using velmo::test::AddTo;
using velmo::test::PointNear;
using velmo::test::ShowPixelWindow;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

constexpr double kPi = std::numbers::pi;

struct TMessage {
  std::string Text;
  TColor Color;
};

// A layout viewport: paper corner (20, 20), 350 x 230, showing model (0, 0)
// at 100 model units per paper unit.
class TFakeViewport : public ICanvasViewport {
 public:
  double CX = 0, CY = 0, Scale = 100, Twist = 0, Width = 350, Height = 230;
  TPoint3D Corner{20, 20, 0};
  bool Locked = false;
  double GetViewCenterX() const override { return CX; }
  double GetViewCenterY() const override { return CY; }
  void SetViewCenter(double X, double Y) override {
    CX = X;
    CY = Y;
  }
  double GetViewScale() const override { return Scale; }
  void SetViewScale(double Value) override { Scale = Value; }
  double GetTwistDegrees() const override { return Twist; }
  double GetPaperWidth() const override { return Width; }
  double GetPaperHeight() const override { return Height; }
  TPoint3D GetPaperCorner() const override { return Corner; }
  bool IsViewLocked() const override { return Locked; }
};

class CanvasZoomTest : public ::testing::Test {
 protected:
  TFakeHost host;
  TCADCanvas canvas{&host};
  int destroyed = 0;
  int announced = 0;
  int modified = 0;
  std::vector<TMessage> messages;

  void SetUp() override {
    canvas.SetRulerVisible(false);
    canvas.OnViewportChanged = [this](TCADCanvas*) { ++announced; };
    canvas.OnModified = [this](TCADCanvas*) { ++modified; };
    canvas.OnMessage = [this](TCADCanvas*, const std::string& Msg, TColor Color, bool) {
      messages.push_back({Msg, Color});
    };
  }
  TCountedEntity* AddBox(TCADCanvas& C, const TPoint3D& A, const TPoint3D& B) {
    return AddTo(C, std::make_unique<TCountedEntity>(&destroyed, A, B));
  }
  TViewWindow Window() const {
    const TViewportParams& v = canvas.OwnView();
    return TViewWindow{v.MinX, v.MaxX, v.MinY, v.MaxY};
  }
  static ::testing::AssertionResult WindowNear(const TViewWindow& A, const TViewWindow& B, double Tol = 1e-9) {
    if (std::fabs(A.XMin - B.XMin) <= Tol && std::fabs(A.XMax - B.XMax) <= Tol &&
        std::fabs(A.YMin - B.YMin) <= Tol && std::fabs(A.YMax - B.YMax) <= Tol)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << A.XMin << ", " << A.XMax << ", " << A.YMin << ", " << A.YMax
                                         << ") vs (" << B.XMin << ", " << B.XMax << ", " << B.YMin << ", "
                                         << B.YMax << ")";
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Zoom extents
// ---------------------------------------------------------------------------

TEST_F(CanvasZoomTest, ZoomExtentsMargins) {
  struct TCase {
    const char* what;
    TPoint3D a, b;
    double margin;
  };
  // 10 % of the larger side, clamped to 1..5.
  const TCase cases[] = {
      {"1000 x 10", {0, 0, 0}, {1000, 10, 0}, 5},
      {"3 x 2", {0, 0, 0}, {3, 2, 0}, 1},
      {"30 x 20", {-10, 5, 0}, {20, 25, 0}, 3},
  };
  for (const TCase& c : cases) {
    TCADCanvas drawing(&host);
    drawing.SetRulerVisible(false);
    AddBox(drawing, c.a, c.b);
    drawing.ZoomExtents();
    const TViewportParams& v = drawing.OwnView();
    // The window before fitting is the extents widened by the margin; fitting
    // keeps its centre and the side that decides the scale.
    const double w = c.b.X - c.a.X + 2 * c.margin, h = c.b.Y - c.a.Y + 2 * c.margin;
    EXPECT_NEAR(v.CenterX, (c.a.X + c.b.X) / 2, 1e-9) << c.what;
    EXPECT_NEAR(v.CenterY, (c.a.Y + c.b.Y) / 2, 1e-9) << c.what;
    EXPECT_NEAR(v.ScaleX, std::min(800 / w, 600 / h), 1e-9) << c.what;
    if (800 / w < 600 / h) {
      EXPECT_NEAR(v.MinX, c.a.X - c.margin, 1e-9) << c.what;
    } else {
      EXPECT_NEAR(v.MinY, c.a.Y - c.margin, 1e-9) << c.what;
    }
    // The camera target follows the extents' centre.
    EXPECT_EQ(drawing.Camera.Target, (TPoint3D{(c.a.X + c.b.X) / 2, (c.a.Y + c.b.Y) / 2, 0})) << c.what;
    EXPECT_EQ(drawing.BackHistory().size(), 1u) << c.what;
  }
}

TEST_F(CanvasZoomTest, ZoomExtentsOfAnEmptyDrawingDoesNothing) {
  const TViewWindow before = Window();
  canvas.ZoomExtents();
  EXPECT_EQ(Window(), before);
  EXPECT_EQ(announced, 0);
  EXPECT_TRUE(canvas.BackHistory().empty());
}

TEST_F(CanvasZoomTest, ZoomExtentsWithATwistShowsEverything) {
  AddBox(canvas, TPoint3D{0, 0, 0}, TPoint3D{30, 20, 0});
  for (double twist : {0.3, kPi / 4, 2.0, 5.0}) {
    canvas.SetViewTwist(twist);
    canvas.ZoomExtents();
    // The window is square before fitting: half its side is half the
    // diagonal of the 36 x 26 margin window, times 1.05.
    const double half = std::hypot(36.0, 26.0) / 2 * 1.05;
    EXPECT_NEAR(canvas.OwnView().ScaleY, 600 / (2 * half), 1e-9) << twist;
    for (TPoint3D corner : {TPoint3D{0, 0, 0}, TPoint3D{30, 0, 0}, TPoint3D{0, 20, 0}, TPoint3D{30, 20, 0}}) {
      const TPoint s = canvas.WorldToScreen(corner);
      EXPECT_TRUE(s.X >= 0 && s.X <= 800 && s.Y >= 0 && s.Y <= 600) << twist << ": " << s.X << ", " << s.Y;
    }
  }
}

TEST_F(CanvasZoomTest, ZoomExtentsInThe3DView) {
  AddBox(canvas, TPoint3D{0, 0, 0}, TPoint3D{10, 4, 2});
  canvas.F3DMode = true;
  canvas.Camera.Pitch = 90;  // from above: right is X, up is Y
  canvas.ZoomExtents();
  EXPECT_EQ(canvas.Camera.Target, (TPoint3D{5, 2, 1}));
  // Half spans 5 and 2, margin 0.25: the window 10.5 wide keeps its width.
  EXPECT_NEAR(canvas.OwnView().MinX, -0.25, 1e-9);
  EXPECT_NEAR(canvas.OwnView().MaxX, 10.25, 1e-9);
  EXPECT_TRUE(canvas.BackHistory().empty());  // no history in the 3-D view
  EXPECT_EQ(announced, 1);
}

// ---------------------------------------------------------------------------
// Zoom to a window, an entity, a point, a factor
// ---------------------------------------------------------------------------

TEST_F(CanvasZoomTest, ZoomWindowNormalisesTheCorners) {
  canvas.ZoomWindow(10, 20, 0, 0);
  // 10 x 20 fitted to 800 x 600: 30 pixels per unit decides; X widened
  // around 5 to 800 / 30.
  const TViewportParams& v = canvas.OwnView();
  EXPECT_NEAR(v.MinY, 0, 1e-9);
  EXPECT_NEAR(v.MaxY, 20, 1e-9);
  EXPECT_NEAR(v.ScaleX, 30, 1e-9);
  EXPECT_NEAR(v.MaxX - v.MinX, 800.0 / 30, 1e-9);
  EXPECT_NEAR(v.CenterX, 5, 1e-9);
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
  EXPECT_EQ(announced, 1);
}

TEST_F(CanvasZoomTest, ZoomWindowScreen) {
  ShowPixelWindow(canvas);
  const std::size_t history = canvas.BackHistory().size();
  // Pixels (100, 500) and (300, 100) are the points (100, 100) and (300, 500).
  canvas.ZoomWindowScreen(TPoint{300, 100}, TPoint{100, 500});
  EXPECT_NEAR(canvas.OwnView().MinY, 100, 1e-9);
  EXPECT_NEAR(canvas.OwnView().MaxY, 500, 1e-9);
  EXPECT_NEAR(canvas.OwnView().CenterX, 200, 1e-9);
  EXPECT_EQ(canvas.BackHistory().size(), history + 1);
}

TEST_F(CanvasZoomTest, ZoomToObject) {
  struct TCase {
    const char* what;
    TPoint3D a, b;
    TViewWindow window;  // before fitting: the bounds widened by 5 % of the larger side
  };
  const TCase cases[] = {
      {"point-sized: margin 1", {5, 5, 0}, {5, 5, 0}, {4, 6, 4, 6}},
      {"10 x 20: margin 1", {0, 0, 0}, {10, 20, 0}, {-1, 11, -1, 21}},
      {"40 x 8: margin 2", {0, 0, 0}, {40, 8, 0}, {-2, 42, -2, 10}},
  };
  for (const TCase& c : cases) {
    TCountedEntity* e = AddBox(canvas, c.a, c.b);
    canvas.ZoomToObject(e);
    const TViewportParams& v = canvas.OwnView();
    const double w = c.window.XMax - c.window.XMin, h = c.window.YMax - c.window.YMin;
    EXPECT_NEAR(v.ScaleX, std::min(800 / w, 600 / h), 1e-9) << c.what;
    EXPECT_NEAR(v.CenterX, (c.window.XMin + c.window.XMax) / 2, 1e-9) << c.what;
    EXPECT_NEAR(v.CenterY, (c.window.YMin + c.window.YMax) / 2, 1e-9) << c.what;
  }
  // Nothing for no entity or an entity without geometry.
  const std::size_t history = canvas.BackHistory().size();
  canvas.ZoomToObject(nullptr);
  TCountedEntity* empty = AddTo(canvas, std::make_unique<TCountedEntity>(&destroyed));
  canvas.ZoomToObject(empty);
  EXPECT_EQ(canvas.BackHistory().size(), history);
}

TEST_F(CanvasZoomTest, ZoomAboutPointKeepsThePointInPlace) {
  ShowPixelWindow(canvas);
  const TPoint3D p{200, 150, 0};
  ASSERT_EQ(canvas.WorldToScreen(p), (TPoint{200, 450}));
  canvas.ZoomAboutPoint(p, 2);
  // The sides 200, 600, 150, 450 away halve to 100, 300, 75, 225.
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{100, 500, 75, 375}));
  EXPECT_EQ(canvas.OwnView().ScaleX, 2.0);
  EXPECT_EQ(canvas.OwnView().ScaleY, 2.0);
  EXPECT_EQ(canvas.OwnView().CenterX, 300.0);
  EXPECT_EQ(canvas.WorldToScreen(p), (TPoint{200, 450}));
  EXPECT_TRUE(canvas.BackHistory().empty());  // the caller records history

  for (double f : {0.0, -1.0}) {
    canvas.ZoomAboutPoint(p, f);
    EXPECT_TRUE(WindowNear(Window(), TViewWindow{100, 500, 75, 375}));
  }
  // Any factor keeps the point in place.
  const TPoint3D q{333, 222, 0};
  for (double f : {0.3, 1.7, 13.0}) {
    TViewportParams v;
    canvas.GetViewportParams(v);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    WorldToScreenFloat(q, v, x0, y0);
    canvas.ZoomAboutPoint(q, f);
    canvas.GetViewportParams(v);
    WorldToScreenFloat(q, v, x1, y1);
    EXPECT_NEAR(x1, x0, 1e-9) << f;
    EXPECT_NEAR(y1, y0, 1e-9) << f;
  }
}

TEST_F(CanvasZoomTest, ZoomInAndOut) {
  ShowPixelWindow(canvas);
  canvas.ZoomFactor = 2;
  canvas.ZoomIn();  // about the centre (400, 300)
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{200, 600, 150, 450}));
  canvas.ZoomOut();
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{0, 800, 0, 600}));
  EXPECT_EQ(canvas.BackHistory().size(), 2u);
}

TEST_F(CanvasZoomTest, ZoomScale) {
  ShowPixelWindow(canvas);
  EXPECT_FALSE(canvas.ZoomScale(true, 0));
  EXPECT_FALSE(canvas.ZoomScale(true, -2));
  EXPECT_TRUE(canvas.BackHistory().empty());
  EXPECT_TRUE(canvas.ZoomScale(false, 4));
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{300, 500, 225, 375}));
  EXPECT_TRUE(canvas.BackHistory().empty());
  EXPECT_TRUE(canvas.ZoomScale(true, 0.5));
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{200, 600, 150, 450}));
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
}

TEST_F(CanvasZoomTest, ZoomInOtherViewPlanes) {
  ShowPixelWindow(canvas);
  canvas.SetViewPlane(vpXZ);
  // The point (200, 7, 150) lies at u = 200, v = 150 of the XZ plane.
  const TPoint3D p{200, 7, 150};
  const TPoint before = canvas.WorldToScreen(p);
  canvas.ZoomAboutPoint(p, 2);
  EXPECT_EQ(canvas.WorldToScreen(p), before);
  canvas.ZoomFactor = 2;
  canvas.ZoomIn();
  EXPECT_NEAR(canvas.OwnView().CenterX, 300, 1e-9);  // about the window centre
  EXPECT_NEAR(canvas.OwnView().CenterY, 225, 1e-9);
}

// ---------------------------------------------------------------------------
// Setting the window, pan
// ---------------------------------------------------------------------------

TEST_F(CanvasZoomTest, SetViewWindowAndTinyControls) {
  canvas.SetViewWindow(0, 80, 0, 60);
  EXPECT_EQ(canvas.OwnView().ScaleX, 10.0);
  EXPECT_TRUE(canvas.BackHistory().empty());
  EXPECT_EQ(announced, 1);
  const int repaints = host.Repaints;
  host.Width = 1;
  canvas.SetViewWindow(0, 80, 0, 60);
  EXPECT_EQ(canvas.OwnView().ScaleX, 0.0);
  EXPECT_EQ(canvas.OwnView().ScaleY, 0.0);
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(host.Repaints, repaints + 1);
}

TEST_F(CanvasZoomTest, SetSavedView) {
  AddBox(canvas, TPoint3D{0, 0, 0}, TPoint3D{10, 4, 2});
  canvas.Camera.Target = TPoint3D{55, 2, 1};  // near the drawing, still moved
  canvas.SetSavedView(0, 80, 0, 60);
  EXPECT_TRUE(canvas.ViewRestored);
  EXPECT_EQ(canvas.OwnView().ScaleX, 10.0);
  EXPECT_EQ(canvas.Camera.Target, (TPoint3D{5, 2, 1}));
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(canvas.BackHistory().empty());
}

TEST_F(CanvasZoomTest, PanBy) {
  ShowPixelWindow(canvas);
  canvas.PanBy(10, -5);
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{-10, 790, 5, 605}));
  EXPECT_TRUE(canvas.BackHistory().empty());
}

TEST_F(CanvasZoomTest, PanByPixelsMovesTheDrawingWithThePointer) {
  canvas.SetViewWindow(0, 400, 0, 300);  // 2 pixels per unit
  // The offset (30, 40) is (15, -20) units: the window moves by (-15, 20).
  canvas.PanByPixels(TPoint{30, 40});
  EXPECT_TRUE(WindowNear(Window(), TViewWindow{-15, 385, 20, 320}));
  struct TCase {
    TViewPlane plane;
    double twist;
  };
  for (TCase c : {TCase{vpXY, 0}, TCase{vpXY, 0.7}, TCase{vpXZ, 0}, TCase{vpYZ, 2.0}}) {
    canvas.SetViewPlane(c.plane);
    canvas.SetViewTwist(c.twist);
    const TPoint3D q{37, 41, 43};
    const TPoint before = canvas.WorldToScreen(q);
    canvas.PanByPixels(TPoint{-25, 12});
    const TPoint after = canvas.WorldToScreen(q);
    EXPECT_NEAR(after.X - before.X, -25, 1) << c.plane << " " << c.twist;
    EXPECT_NEAR(after.Y - before.Y, 12, 1) << c.plane << " " << c.twist;
  }
}

// ---------------------------------------------------------------------------
// View history
// ---------------------------------------------------------------------------

TEST_F(CanvasZoomTest, BackAndForwardWithinTheLimit) {
  EXPECT_FALSE(canvas.ViewBack());
  EXPECT_FALSE(canvas.ViewForward());
  // Windows W1..W12 after the start window W0; W0 and W1 fall out of the ten.
  const auto w = [](int k) { return TViewWindow{0, 80.0 * k, 0, 60.0 * k}; };
  for (int k = 1; k <= 12; ++k) canvas.ZoomWindow(0, 0, 80.0 * k, 60.0 * k);
  ASSERT_EQ(canvas.BackHistory().size(), 10u);
  for (int k = 11; k >= 2; --k) {
    ASSERT_TRUE(canvas.ViewBack()) << k;
    EXPECT_TRUE(WindowNear(Window(), w(k))) << k;
  }
  EXPECT_FALSE(canvas.ViewBack());
  EXPECT_EQ(canvas.ForwardHistory().size(), 10u);
  for (int k = 3; k <= 12; ++k) {
    ASSERT_TRUE(canvas.ViewForward()) << k;
    EXPECT_TRUE(WindowNear(Window(), w(k))) << k;
  }
  EXPECT_FALSE(canvas.ViewForward());
  EXPECT_EQ(canvas.BackHistory().size(), 10u);
}

TEST_F(CanvasZoomTest, ANewChangeEmptiesTheForwardHistory) {
  canvas.ZoomWindow(0, 0, 80, 60);
  canvas.ZoomWindow(0, 0, 160, 120);
  ASSERT_TRUE(canvas.ViewBack());
  ASSERT_EQ(canvas.ForwardHistory().size(), 1u);
  canvas.ZoomWindow(0, 0, 8, 6);
  EXPECT_TRUE(canvas.ForwardHistory().empty());
  EXPECT_FALSE(canvas.ViewForward());
}

TEST_F(CanvasZoomTest, AnUnchangedWindowIsStoredOnce) {
  canvas.RecordViewChange(false);
  canvas.RecordViewChange(false);
  host.Now += 5000;
  canvas.RecordViewChange(false);
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
}

TEST_F(CanvasZoomTest, WheelBurstsWithin750MsAreOneStep) {
  ShowPixelWindow(canvas);
  const TViewWindow start = Window();
  const auto wheel = [this] {
    canvas.RecordViewChange(true);
    canvas.ZoomAboutPoint(TPoint3D{123, 321, 0}, 1.1);
  };
  for (int i = 0; i < 5; ++i) {
    wheel();
    host.Now += 100;
  }
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
  // 749 ms later the burst goes on; 750 ms later a new step begins.
  host.Now += 649;  // 749 ms after the last step
  wheel();
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
  host.Now += 750;
  wheel();
  EXPECT_EQ(canvas.BackHistory().size(), 2u);

  ASSERT_TRUE(canvas.ViewBack());
  ASSERT_TRUE(canvas.ViewBack());
  EXPECT_TRUE(WindowNear(Window(), start));
}

TEST_F(CanvasZoomTest, ViewBackEndsAWheelBurst) {
  ShowPixelWindow(canvas);
  canvas.ZoomWindow(0, 0, 80, 60);
  canvas.RecordViewChange(true);
  canvas.ZoomAboutPoint(TPoint3D{40, 30, 0}, 1.1);
  ASSERT_EQ(canvas.BackHistory().size(), 2u);
  ASSERT_TRUE(canvas.ViewBack());
  host.Now += 10;  // well inside the merge time
  canvas.RecordViewChange(true);
  EXPECT_EQ(canvas.BackHistory().size(), 2u);  // stored again: a new burst
}

TEST_F(CanvasZoomTest, NoHistoryInThe3DViewOrThroughAViewport) {
  canvas.F3DMode = true;
  canvas.RecordViewChange(false);
  canvas.ZoomWindow(0, 0, 8, 6);
  EXPECT_TRUE(canvas.BackHistory().empty());
  canvas.F3DMode = false;
  canvas.ZoomWindow(0, 0, 80, 60);
  ASSERT_EQ(canvas.BackHistory().size(), 1u);
  canvas.F3DMode = true;
  EXPECT_FALSE(canvas.ViewBack());
  canvas.F3DMode = false;
  TFakeViewport vp;
  canvas.ActiveViewport = &vp;
  canvas.RecordViewChange(false);
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
  EXPECT_FALSE(canvas.ViewBack());
  canvas.ActiveViewport = nullptr;
  EXPECT_TRUE(canvas.ViewBack());
}

// ---------------------------------------------------------------------------
// Zooming an active layout viewport
// ---------------------------------------------------------------------------

namespace {

class ViewportZoomTest : public CanvasZoomTest {
 protected:
  TCADCanvas model{&host};
  TFakeViewport vp;
  void SetUp() override {
    CanvasZoomTest::SetUp();
    canvas.SetHostCanvas(&model);
    canvas.ActiveViewport = &vp;
  }
  void TearDown() override {
    canvas.SetHostCanvas(nullptr);
    canvas.ActiveViewport = nullptr;
  }
};

const char kLocked[] = "The viewport is locked: unlock it to change its view.";

}  // namespace

TEST_F(ViewportZoomTest, LockedViewportRefusesEveryZoom) {
  vp.Locked = true;
  AddBox(model, TPoint3D{0, 0, 0}, TPoint3D{100, 50, 0});
  const TViewWindow before = Window();
  EXPECT_FALSE(canvas.ZoomScale(true, 2));  // ZOOM 2XP
  EXPECT_FALSE(canvas.SetViewportScale(2));
  EXPECT_FALSE(canvas.ZoomViewportExtents(nullptr));
  canvas.ZoomExtents();
  canvas.ZoomWindowScreen(TPoint{0, 0}, TPoint{100, 100});
  ASSERT_EQ(messages.size(), 5u);
  for (const TMessage& m : messages) {
    EXPECT_EQ(m.Text, kLocked);
    EXPECT_EQ(m.Color, 255);
  }
  EXPECT_EQ(vp.Scale, 100);
  EXPECT_EQ(vp.CX, 0);
  EXPECT_EQ(Window(), before);
  EXPECT_EQ(modified, 0);
}

TEST_F(ViewportZoomTest, ScaleFactors) {
  EXPECT_TRUE(canvas.ZoomScale(true, 2));  // 100 / 2
  EXPECT_EQ(vp.Scale, 50);
  EXPECT_EQ(modified, 1);
  EXPECT_TRUE(canvas.SetViewportScale(4));  // 1:4 units per paper unit
  EXPECT_EQ(vp.Scale, 0.25);
  EXPECT_FALSE(canvas.SetViewportScale(0));
  EXPECT_FALSE(canvas.ZoomScale(true, 0));
  EXPECT_TRUE(canvas.BackHistory().empty());
  canvas.ActiveViewport = nullptr;
  EXPECT_FALSE(canvas.SetViewportScale(4));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ViewportZoomTest, ExtentsOfTheModel) {
  EXPECT_FALSE(canvas.ZoomViewportExtents(nullptr));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, "The model has nothing to zoom to.");
  EXPECT_EQ(messages[0].Color, 255);

  AddBox(model, TPoint3D{0, 0, 0}, TPoint3D{100, 50, 0});
  struct TCase {
    double twist;
    double scale;
  };
  // Untwisted: max(100 / 350, 50 / 230) x 1.05 = 0.3. A quarter turn swaps
  // the sides: max(50 / 350, 100 / 230) x 1.05.
  const TCase cases[] = {{0, 0.3}, {90, 100.0 / 230 * 1.05}};
  for (const TCase& c : cases) {
    vp.Twist = c.twist;
    ASSERT_TRUE(canvas.ZoomViewportExtents(nullptr));
    EXPECT_NEAR(vp.Scale, c.scale, 1e-12) << c.twist;
    EXPECT_EQ(vp.CX, 50);
    EXPECT_EQ(vp.CY, 25);
  }
  EXPECT_EQ(modified, 2);

  // ZoomExtents works through the viewport too.
  vp.Twist = 0;
  vp.Scale = 7;
  canvas.ZoomExtents();
  EXPECT_NEAR(vp.Scale, 0.3, 1e-12);

  // A viewport of no size refuses silently; so does a canvas without a host.
  messages.clear();
  vp.Width = 0;
  EXPECT_FALSE(canvas.ZoomViewportExtents(&vp));
  vp.Width = 350;
  canvas.SetHostCanvas(nullptr);
  EXPECT_FALSE(canvas.ZoomViewportExtents(&vp));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ViewportZoomTest, WindowOnTheSheet) {
  ShowPixelWindow(canvas);  // sheet point (x, y) at pixel (x, 600 - y)
  vp.Scale = 2;
  // The paper centre (195, 135) shows (0, 0); the sheet point (395, 235) is
  // ((395 - 195) x 2, (235 - 135) x 2) = (400, 200) in the model.
  canvas.ZoomWindowScreen(TPoint{195, 465}, TPoint{395, 365});
  EXPECT_NEAR(vp.Scale, 400.0 / 350, 1e-12);
  EXPECT_NEAR(vp.CX, 200, 1e-12);
  EXPECT_NEAR(vp.CY, 100, 1e-12);
  EXPECT_EQ(modified, 1);
  // A window of one point changes nothing.
  canvas.ZoomWindowScreen(TPoint{10, 10}, TPoint{10, 10});
  EXPECT_NEAR(vp.Scale, 400.0 / 350, 1e-12);
  EXPECT_EQ(modified, 1);
}

// ---------------------------------------------------------------------------
// Zoom-window and pan tools
// ---------------------------------------------------------------------------

TEST_F(CanvasZoomTest, BeginPanRemembersADrawingTool) {
  std::vector<TCanvasState> states;
  canvas.OnStateChanged = [&](TCADCanvas*, TCanvasState S) { states.push_back(S); };
  canvas.CurrentTool = dtLine;
  canvas.State = cstDrawing;
  canvas.BeginPan();
  EXPECT_TRUE(canvas.ResumeToolAfterPan);
  EXPECT_TRUE(canvas.MiddlePan);
  EXPECT_EQ(canvas.State, cstPanning);
  EXPECT_EQ(host.Cursor, crHandPoint);
  EXPECT_EQ(states, (std::vector<TCanvasState>{cstPanning}));
  EXPECT_EQ(canvas.BackHistory().size(), 1u);
  canvas.BeginPan();  // still panning: the tool stays remembered
  EXPECT_TRUE(canvas.ResumeToolAfterPan);
  canvas.MiddlePan = false;
  canvas.BeginPan();
  EXPECT_FALSE(canvas.ResumeToolAfterPan);
}

TEST_F(CanvasZoomTest, CancelToolAndBeginZoomWindow) {
  std::vector<TCanvasState> states;
  canvas.OnStateChanged = [&](TCADCanvas*, TCanvasState S) { states.push_back(S); };
  TCountedEntity* e = AddBox(canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0});
  canvas.SelectObject(e);
  canvas.CurrentTool = dtLine;
  canvas.State = cstDrawing;
  canvas.ToolObject = std::make_unique<TCountedEntity>(&destroyed);
  canvas.CancelTool();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(canvas.ToolObject, nullptr);
  EXPECT_EQ(canvas.CurrentTool, dtNone);
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_FALSE(canvas.ResumeToolAfterPan);
  EXPECT_EQ(canvas.State, cstPanning);

  canvas.SelectObject(e);
  canvas.ToolObject = std::make_unique<TCountedEntity>(&destroyed);
  canvas.ZoomWindowHasFirst = 1;
  canvas.BeginZoomWindow();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_EQ(canvas.ZoomWindowHasFirst, 0);
  EXPECT_EQ(canvas.State, cstZooming);
  EXPECT_EQ(states, (std::vector<TCanvasState>{cstPanning, cstZooming}));
}

// With the view's frame at hand (the window's hook), the capture is that
// frame fitted into the size asked for, proportions kept, each pixel the
// average of those it covers.
TEST_F(CanvasZoomTest, CaptureFitsTheViewsFrame) {
  velmo::CanvasBackBufferHook = [](const TCADCanvas&, TRawImage& Frame) {
    // 4 x 2: a white left half and a black right half.
    Frame.Width = 4;
    Frame.Height = 2;
    Frame.Stride = 16;
    Frame.Bytes.assign(32, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 4; ++c)
          Frame.Bytes[static_cast<std::size_t>(y * 16 + x * 4 + c)] = (x < 2 || c == 3) ? 255 : 0;
    return true;
  };
  velmo::TScopeExit unhook([] { velmo::CanvasBackBufferHook = nullptr; });
  const TRawImage half = canvas.CaptureBitmap(2, 2);  // halved: 2 x 1
  ASSERT_EQ(half.Width, 2);
  ASSERT_EQ(half.Height, 1);
  EXPECT_EQ(half.Bytes, (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
  const TRawImage grown = canvas.CaptureBitmap(8, 8);  // doubled: 8 x 4
  ASSERT_EQ(grown.Width, 8);
  ASSERT_EQ(grown.Height, 4);
  EXPECT_EQ(grown.Bytes[0], 255);
  EXPECT_EQ(grown.Bytes[static_cast<std::size_t>(3 * grown.Stride + 7 * 4)], 0);
  // A frame the window does not have: the background.
  velmo::CanvasBackBufferHook = [](const TCADCanvas&, TRawImage&) { return false; };
  EXPECT_EQ(canvas.CaptureBitmap(4, 3).Width, 4);
}

TEST_F(CanvasZoomTest, CaptureWithoutAFrameIsTheBackground) {
  canvas.BackgroundColor = 0x336699;  // blue 0x33, green 0x66, red 0x99
  const TRawImage image = canvas.CaptureBitmap(4, 3);
  EXPECT_EQ(image.Width, 4);
  EXPECT_EQ(image.Height, 3);
  EXPECT_EQ(image.Stride, 16);
  ASSERT_EQ(image.Bytes.size(), 48u);
  for (std::size_t i = 0; i < image.Bytes.size(); i += 4) {
    EXPECT_EQ(image.Bytes[i], 0x99);
    EXPECT_EQ(image.Bytes[i + 1], 0x66);
    EXPECT_EQ(image.Bytes[i + 2], 0x33);
    EXPECT_EQ(image.Bytes[i + 3], 0xFF);
  }
}

TEST_F(CanvasZoomTest, NewDrawingShowsTheLimits) {
  canvas.ZoomWindow(0, 0, 8, 6);
  announced = 0;
  canvas.NewDrawing();
  // Limits (-500, -500) - (500, 500) widened by 10: 1020 units high.
  EXPECT_NEAR(canvas.OwnView().MaxY - canvas.OwnView().MinY, 1020, 1e-9);
  EXPECT_NEAR(canvas.OwnView().CenterX, 0, 1e-9);
  EXPECT_EQ(announced, 1);
}
