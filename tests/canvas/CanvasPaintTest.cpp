// The frame of the canvas painted into recording contexts: the order of its
// passes, the entity pass and its rules, the grid, the overlays, the
// previews and rubber bands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintTestSupport.h"
#include "canvas/CanvasTestSupport.h"
#include "core/DebugLog.h"
#include "core/Stream.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

using namespace velmo::test;
using ::testing::ElementsAre;

namespace {

// A 200 x 100 canvas without rulers at one pixel per drawing unit: drawing
// point (x, y) is pixel (x, 100 - y).
class CanvasPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas = std::make_unique<TCADCanvas>(&Host);
    ShowPixelWindow(*Canvas);
    Back.Suspended = true;
    Device = std::make_unique<TLoggingDevice>(Frame, &Back, Log);
  }

  TLogEntity* AddEntity(const std::string& Name, const TPoint3D& A, const TPoint3D& B) {
    return AddTo(*Canvas, std::make_unique<TLogEntity>(&Log, Name, A, B));
  }

  // The entity names drawn in the frame's second pass, in order (the first
  // pass draws them too, before MakeCurrent).
  std::vector<std::string> SecondPassDraws() const {
    std::vector<std::string> r;
    auto it = std::find(Log.begin(), Log.end(), "BeginEntityFrame");
    for (; it != Log.end() && *it != "EndEntityFrame"; ++it)
      if (*it != "BeginEntityFrame") r.push_back(*it);
    return r;
  }

  int Index(const std::string& Step) const {
    const auto it = std::find(Log.begin(), Log.end(), Step);
    return it == Log.end() ? -1 : static_cast<int>(it - Log.begin());
  }

  TFakeHost Host{200, 100};
  std::unique_ptr<TCADCanvas> Canvas;
  std::vector<std::string> Log;
  TRecordingRC Frame;
  TRecordingRC Back;
  std::unique_ptr<TLoggingDevice> Device;
};

TEST_F(CanvasPaint, FramePassesRunInTheirOrder) {
  AddEntity("A", {10, 10, 0}, {20, 20, 0});
  Canvas->DrawingVars->DraftingSettings.gridDisplay = 0;
  Canvas->GridVisible = true;
  Canvas->ZoomRectShown = true;
  Canvas->ZoomWindowFirst = {10, 10};
  Canvas->LastMousePos = {60, 40};
  Canvas->MouseInside = true;
  Canvas->RulerVisible = true;
  Canvas->OnGLOverlay = [&](TCADCanvas*) { Log.push_back("OnGLOverlay"); };
  Canvas->Paint(*Device);

  // First pass, then the 2-D path: clear, back buffer, grid (segments),
  // entities, zoom rectangle (fill and outline), the overlay hook, the
  // rulers (drawn through the frame's context here) and the cross-hair
  // (XOR segments, then the pick box).
  const std::vector<std::string> expected = {"PrepareBackBuffer", "BeginBackBufferPass", "A", "MakeCurrent",
                                             "ClearFrame", "PresentBackBuffer", "Segments", "Segments",
                                             "BeginEntityFrame", "A", "EndEntityFrame", "DisableDepthTest",
                                             "Fill", "Loop", "OnGLOverlay", "Segments", "Loop"};
  EXPECT_EQ(Log, expected);
  EXPECT_FALSE(Canvas->Painting);
  // The first pass draws into the suspended back-buffer context.
  EXPECT_EQ(Back.CountOf("LineTo"), 1);
  // VIEWRES 1000: 48 segments per circle.
  EXPECT_EQ(Device->LastArcSegments, 48);
}

TEST_F(CanvasPaint, NothingIsPaintedWithoutASizeOrAfterTheContextIsReleased) {
  AddEntity("A", {10, 10, 0}, {20, 20, 0});
  Host.Width = 0;
  Canvas->Paint(*Device);
  EXPECT_TRUE(Log.empty());
  Host.Width = 200;
  Canvas->ContextReleased = true;
  Canvas->Paint(*Device);
  EXPECT_TRUE(Log.empty());
}

TEST_F(CanvasPaint, AnUnavailableSurfaceQueuesOneRepaint) {
  Device->Available = false;
  const int before = Host.Repaints;
  Canvas->Paint(*Device);
  Canvas->Paint(*Device);
  EXPECT_EQ(Host.Repaints, before + 1);
  EXPECT_TRUE(Canvas->IdleRepaintPending);
  EXPECT_EQ(Index("ClearFrame"), -1);
  Device->Available = true;
  Canvas->Paint(*Device);
  EXPECT_FALSE(Canvas->IdleRepaintPending);
  EXPECT_NE(Index("ClearFrame"), -1);
}

TEST_F(CanvasPaint, ArcResolutionAndLineweightsFollowTheDrawingOrItsHost) {
  Canvas->DrawingVars->ViewRes = 4000;  // round(48 * sqrt(4)) = 96
  Canvas->DrawingVars->LwDisplay = true;
  Canvas->Paint(*Device);
  EXPECT_EQ(Device->LastArcSegments, 96);
  EXPECT_TRUE(Frame.ShowLineweights);
  EXPECT_EQ(Frame.LineweightScale, 0.0);

  // A layout canvas takes both from its host; its paper lineweight scale is
  // the view scale.
  TFakeHost layoutHost{200, 100};
  TCADCanvas layout(&layoutHost);
  ShowPixelWindow(layout);
  layout.SetHostCanvas(Canvas.get());
  layout.DrawingVars->ViewRes = 1000;
  layout.DrawingVars->LwDisplay = false;
  layout.Paint(*Device);
  EXPECT_EQ(Device->LastArcSegments, 96);
  EXPECT_TRUE(Frame.ShowLineweights);
  EXPECT_EQ(Frame.LineweightScale, 1.0);
  layout.SetHostCanvas(nullptr);
}

// --- Entity pass ------------------------------------------------------------------------

TEST_F(CanvasPaint, EntitiesAreDrawnInDrawingOrderWhateverTheIndexReturns) {
  // Spread over the view so that the spatial index holds them in different
  // cells: its answer goes bottom row first, the drawing order is the list.
  AddEntity("TopRight", {180, 90, 0}, {190, 95, 0});
  AddEntity("BottomLeft", {5, 5, 0}, {10, 8, 0});
  AddEntity("Middle", {100, 50, 0}, {110, 55, 0});
  Canvas->Paint(*Device);
  EXPECT_THAT(SecondPassDraws(), ElementsAre("TopRight", "BottomLeft", "Middle"));

  Log.clear();
  Canvas->SendToBack(Canvas->Objects().Get(2));
  Canvas->Paint(*Device);
  EXPECT_THAT(SecondPassDraws(), ElementsAre("Middle", "TopRight", "BottomLeft"));

  // The same with a drawing much larger than the view (the listed few are
  // put in order without touching the rest).
  for (int i = 0; i < 100; ++i) AddEntity("Far", {1000.0 + i, 1000, 0}, {1001.0 + i, 1001, 0});
  Canvas->BringToFront(Canvas->Objects().Get(1));  // TopRight
  Log.clear();
  Canvas->Paint(*Device);
  EXPECT_THAT(SecondPassDraws(), ElementsAre("Middle", "BottomLeft", "TopRight"));
}

TEST_F(CanvasPaint, HiddenLayersAndEntitiesAndEntitiesOutsideTheViewAreNotDrawn) {
  TLayer* off = Canvas->GetOrCreateLayer("Off");
  TLayer* frozen = Canvas->GetOrCreateLayer("Frozen");
  off->SetOn(false);
  frozen->SetFrozen(true);
  AddEntity("Shown", {10, 10, 0}, {20, 20, 0});
  AddEntity("OnOff", {30, 10, 0}, {40, 20, 0})->SetLayer(off);
  AddEntity("OnFrozen", {50, 10, 0}, {60, 20, 0})->SetLayer(frozen);
  AddEntity("Hidden", {70, 10, 0}, {80, 20, 0})->Hidden = true;
  AddEntity("Outside", {500, 500, 0}, {510, 510, 0});
  Canvas->Paint(*Device);
  EXPECT_THAT(SecondPassDraws(), ElementsAre("Shown"));
}

TEST_F(CanvasPaint, AFailingEntityIsLoggedAndSkippedAndTheFrameGoesOn) {
  TempDir dir;
  velmo::DebugLogSetFolder(dir.Path().string());
  DebugLogEnabled = true;
  AddEntity("A", {10, 10, 0}, {20, 20, 0});
  AddEntity("Bad", {30, 10, 0}, {40, 20, 0})->Fail = true;
  AddEntity("C", {50, 10, 0}, {60, 20, 0});
  Canvas->MouseInside = true;
  EXPECT_NO_THROW(Canvas->Paint(*Device));
  DebugLogEnabled = false;
  DebugLogShutdown();
  velmo::DebugLogSetFolder("");

  EXPECT_THAT(SecondPassDraws(), ElementsAre("A", "Bad", "C"));
  EXPECT_NE(Index("Loop"), -1) << "the overlays after the entity pass still ran";
  EXPECT_FALSE(Canvas->Painting);
  EXPECT_THAT(ReadFileText(dir / "velmo_debug.log"), ::testing::HasSubstr("[Draw] entity draw failed LogEntity: boom"));
}

TEST_F(CanvasPaint, TinyEntitiesBecomeADotButAZeroWidthOneNever) {
  // At one pixel per unit a 1 x 1 box is below the 1.5-pixel threshold; its
  // dot sits at the pixel of the box centre (10.5, 10.5) -> (10, 90) (halves
  // to even).
  TLogEntity* tiny = AddEntity("Tiny", {10, 10, 0}, {11, 11, 0});
  AddEntity("Vertical", {30, 10, 0}, {30, 11, 0});
  tiny->Color = 0x0000FF;
  Canvas->Paint(*Device);
  EXPECT_THAT(SecondPassDraws(), ElementsAre("Vertical"));
  const auto pixels = Frame.CallsOf("SetPixel");
  ASSERT_EQ(pixels.size(), 1u);
  EXPECT_THAT(pixels[0].Args, ElementsAre(10, 90, 0x0000FF));
}

TEST(EntityPass, DotThresholdFollowsTheFrameSize) {
  EXPECT_EQ(velmo::DotThresholdFor(50000), 1.5);
  EXPECT_EQ(velmo::DotThresholdFor(50001), 6.0);
  EXPECT_EQ(velmo::DotThresholdFor(200000), 6.0);
  EXPECT_EQ(velmo::DotThresholdFor(200001), 12.0);
}

TEST_F(CanvasPaint, AWhiteEntityIsDrawnBlackOnALightBackgroundAndStaysWhite) {
  TLogEntity* e = AddEntity("White", {10, 10, 0}, {20, 20, 0});
  e->Color = 0xFFFFFF;
  Canvas->BackgroundColor = 0xFFFFFF;
  Canvas->Paint(*Device);
  ASSERT_FALSE(e->PenColors.empty());
  EXPECT_EQ(e->PenColors.back(), 0);
  EXPECT_EQ(e->Color, 0xFFFFFF);
  // Not even for the pass: the entity read its own colour as white while it
  // drew black.
  ASSERT_FALSE(e->OwnColors.empty());
  EXPECT_THAT(e->OwnColors, ::testing::Each(0xFFFFFF));
  EXPECT_EQ(Frame.Frame, velmo::TFrameParams{}) << "the frame's rule is put back on the context";
  EXPECT_EQ(Frame.PickOvershoot, nullptr);
}

// Everything of an entity that painting could write: its snapshot (points,
// colours, linetype, lineweight, fill, name) and the fields outside it.
struct TEntityState {
  std::string Snapshot;
  TColor Color = 0;
  TColor FillColor = 0;
  const TLayer* Layer = nullptr;
  bool Selected = false;
  bool Hidden = false;
  TBoundingBox Bounds;
  std::int32_t ModCount = 0;
  friend bool operator==(const TEntityState&, const TEntityState&) = default;
};

TEntityState StateOf(TDrawObject& E) {
  TMemoryStream s;
  E.SaveToStream(s);
  return {s.AsString(), E.Color, E.Extra().FillColor, E.Layer, E.Selected, E.Hidden, E.Bounds, E.ModCount};
}

// The pen colours of the line work a context received, each once.
std::set<TColor> LineworkPenColours(const TRecordingRC& RC) {
  std::set<TColor> r;
  for (const TRecordedCall& c : RC.Calls)
    if (c.Op == "LineTo" || c.Op == "Arc" || c.Op == "Ellipse" || c.Op == "Polyline" || c.Op == "Polygon")
      r.insert(c.Pen.Color);
  return r;
}

TEST_F(CanvasPaint, PaintingReadsTheDrawingAndNeverWritesIt) {
  // A white line, a circle white by its layer, a red square with a green
  // fill and a white line below the dot threshold.
  TLayer* whiteLayer = Canvas->GetOrCreateLayer("White");
  auto line = std::make_unique<TCADLine>(nullptr, TPoint3D{10, 10, 0}, TPoint3D{60, 10, 0});
  line->Color = 0xFFFFFF;
  auto circle = std::make_unique<TCADCircle>(nullptr, TPoint3D{100, 50, 0}, 20.0);
  circle->SetLayer(whiteLayer);
  auto square = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{130, 20, 0}, TPoint3D{170, 20, 0}, TPoint3D{170, 60, 0}, TPoint3D{130, 60, 0}})
    square->AddVertex(p);
  square->Closed = true;
  square->Color = 0x0000FF;
  square->EditExtra().FillVisible = true;
  square->EditExtra().FillColor = 0x00FF00;
  auto tiny = std::make_unique<TCADLine>(nullptr, TPoint3D{180, 80, 0}, TPoint3D{180.5, 80.5, 0});
  tiny->Color = 0xFFFFFF;
  const std::vector<TDrawObject*> all = {line.get(), circle.get(), square.get(), tiny.get()};
  Canvas->AddObject(std::move(line));
  Canvas->AddObject(std::move(circle));
  Canvas->AddObject(std::move(square));
  Canvas->AddObject(std::move(tiny));
  std::vector<TEntityState> before;
  for (TDrawObject* e : all) before.push_back(StateOf(*e));

  struct Case {
    TColor Background;
    TColor White;  // what white draws as
  } cases[] = {{0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xE0F0F0, 0x000000}, {0x404040, 0xFFFFFF}};
  for (const Case& c : cases) {
    Canvas->BackgroundColor = c.Background;
    Frame.Clear();
    Canvas->Paint(*Device);
    // What the context received carries the frame's colour rule: white as
    // the background asks, the red outline and the green fill as they are.
    const std::set<TColor> pens = LineworkPenColours(Frame);
    EXPECT_EQ(pens, (std::set<TColor>{c.White, 0x0000FF, 0x00FF00})) << std::hex << c.Background;
    const auto pixels = Frame.CallsOf("SetPixel");
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0].Args[2], c.White) << std::hex << c.Background;
    // Every entity call was drawn in a frame that knew its background.
    const bool light = c.White == 0x000000;
    for (const TRecordedCall& call : Frame.Calls) {
      if (call.Op != "LineTo" && call.Op != "SetPixel") continue;
      EXPECT_EQ(call.Frame.LightBackground, light) << call.Op;
    }
    // The rule stays on the context for the pass only.
    EXPECT_EQ(Frame.Frame, velmo::TFrameParams{});
    // No entity was written.
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(StateOf(*all[i]), before[i]) << i << std::hex << " on " << c.Background;
  }
}

// A log entity whose recorded stroke runs Reach units past its second
// vertex, beyond its bounds (as text or a marker can).
class TReachingEntity : public TLogEntity {
 public:
  using TLogEntity::TLogEntity;
  double Reach = 0.0;
  bool UsesDrawPickCache() const override { return true; }
  void Draw(TCADRenderContext& RC, const TViewportParams& View) override {
    TLogEntity::Draw(RC, View);
    const TPoint a = WorldToScreen(Points[1], View);
    const TPoint b = WorldToScreen(PointAdd(Points[1], TPoint3D{Reach, 0, 0}), View);
    RC.MoveTo(a.X, a.Y);
    RC.LineTo(b.X, b.Y);
  }
};

TEST(EntityPass, TwoCanvasesKeepTheirPaintStateApart) {
  // Two drawings of 200 x 100 pixels at one pixel per unit: A on a light
  // view with a white entity whose stroke reaches 7 units past its bounds,
  // B on a dark view with a plain white line.
  TFakeHost hostA{200, 100}, hostB{200, 100};
  TCADCanvas a(&hostA), b(&hostB);
  ShowPixelWindow(a);
  ShowPixelWindow(b);
  a.BackgroundColor = 0xFFFFFF;
  b.BackgroundColor = 0x000000;
  auto* reaching = AddTo(a, std::make_unique<TReachingEntity>(nullptr, "R", TPoint3D{10, 50, 0}, TPoint3D{50, 50, 0}));
  reaching->Reach = 7.0;
  reaching->Color = 0xFFFFFF;
  auto* plain = AddTo(b, std::make_unique<TLogEntity>(nullptr, "P", TPoint3D{10, 50, 0}, TPoint3D{50, 50, 0}));
  plain->Color = 0xFFFFFF;
  std::vector<std::string> log;
  TRecordingRC frameA, frameB;
  TLoggingDevice deviceA(frameA, nullptr, log), deviceB(frameB, nullptr, log);

  a.Paint(deviceA);
  EXPECT_DOUBLE_EQ(a.PickOvershoot, 7.0);
  b.Paint(deviceB);
  EXPECT_DOUBLE_EQ(b.PickOvershoot, 0.0);
  EXPECT_DOUBLE_EQ(a.PickOvershoot, 7.0) << "B's paint leaves A's reach alone";
  // A click on the far end of A's stroke (pixel (56, 50), outside the
  // entity's bounds) still finds A's entity after B painted.
  TDrawObjectList nearEnd{false};
  a.ObjectsNearScreenPoint(TPoint{56, 50}, 2, &nearEnd);
  EXPECT_THAT(nearEnd.Items(), ElementsAre(reaching));
  // It is the reach that finds it: without it the same click misses.
  const double reach = a.PickOvershoot;
  a.PickOvershoot = 0.0;
  a.ObjectsNearScreenPoint(TPoint{56, 50}, 2, &nearEnd);
  EXPECT_TRUE(nearEnd.Empty());
  a.PickOvershoot = reach;
  // Each drew white by its own background.
  EXPECT_THAT(reaching->PenColors, ::testing::Each(0x000000));
  EXPECT_THAT(plain->PenColors, ::testing::Each(0xFFFFFF));

  // One context shared by both passes (as one GL context serves every
  // view): each pass brings its own rule and takes it away again.
  TRecordingRC shared;
  a.DrawEntities(shared);
  b.DrawEntities(shared);
  a.DrawEntities(shared);
  EXPECT_THAT(reaching->PenColors, ::testing::Each(0x000000));
  EXPECT_THAT(plain->PenColors, ::testing::Each(0xFFFFFF));
  EXPECT_EQ(shared.Frame, velmo::TFrameParams{});
  EXPECT_EQ(shared.PickOvershoot, nullptr);

  // A's next paint measures afresh.
  reaching->Reach = 0.0;
  a.Paint(deviceA);
  EXPECT_DOUBLE_EQ(a.PickOvershoot, 0.0);
}

TEST(EntityPass, WipeoutsGoLastUnlessAllAreWipeouts) {
  std::vector<std::string> log;
  TLogEntity a(&log, "a", {}, {}), w1(&log, "w1", {}, {}), b(&log, "b", {}, {}), w2(&log, "w2", {}, {});
  const auto isWipeout = [](const TDrawObject* E) { return static_cast<const TLogEntity*>(E)->EntityName[0] == 'w'; };
  TDrawObjectList list{false};
  for (TDrawObject* e : {static_cast<TDrawObject*>(&w1), static_cast<TDrawObject*>(&a),
                         static_cast<TDrawObject*>(&w2), static_cast<TDrawObject*>(&b)})
    list.Add(e);
  velmo::MoveWipeoutsLast(list, isWipeout);
  EXPECT_THAT(list.Items(), ElementsAre(&a, &b, &w1, &w2));

  TDrawObjectList only{false};
  only.Add(&w2);
  only.Add(&w1);
  velmo::MoveWipeoutsLast(only, isWipeout);
  EXPECT_THAT(only.Items(), ElementsAre(&w2, &w1));
}

TEST_F(CanvasPaint, DrawEntitiesOutsideAFrameCollectsItsOwnList) {
  AddEntity("A", {10, 10, 0}, {20, 20, 0});
  TRecordingRC rc;
  Canvas->DrawEntities(rc);
  EXPECT_THAT(Log, ElementsAre("A"));
  EXPECT_EQ(rc.PixelScale, 1.0);
}

// --- Grid ------------------------------------------------------------------------------

class CanvasGrid : public CanvasPaint {
 protected:
  void SetUp() override {
    CanvasPaint::SetUp();
    Canvas->DrawingVars->DraftingSettings.gridDisplay = 0;  // no adaptive spacing, limits ignored
    Canvas->DrawingVars->LimMin = {-1000, -1000, 0};
    Canvas->DrawingVars->LimMax = {1000, 1000, 0};
    Canvas->GridVisible = true;
  }
  // The x of every vertical segment (equal x at both ends) of a primitive.
  static std::vector<int> VerticalXs(const TPrimitive& P) {
    std::vector<int> xs;
    for (std::size_t i = 0; i + 1 < P.Points.size(); i += 2)
      if (P.Points[i].X == P.Points[i + 1].X) xs.push_back(P.Points[i].X);
    return xs;
  }
};

TEST_F(CanvasGrid, MinorAndMajorLinesWhereTheSpacingPutsThem) {
  // Spacing 10 at one pixel per unit over x 0..200, y 0..100; every fifth
  // line is major. Minor lines: 10, 20, 30, 40, 60, ...; major: 0, 50, ...
  Canvas->GridSize = 10;
  Canvas->GridMajor = 5;
  Canvas->Paint(*Device);
  const auto segments = Device->Of("Segments");
  ASSERT_GE(segments.size(), 2u);
  const TPrimitive& minor = segments[0];
  const TPrimitive& major = segments[1];
  EXPECT_EQ(minor.Color, (TOverlayColor{64, 64, 64, 255}));
  EXPECT_EQ(minor.Width, 1.0f);
  EXPECT_EQ(major.Color, (TOverlayColor{192, 192, 192, 255}));
  EXPECT_EQ(major.Width, 2.0f);
  EXPECT_THAT(VerticalXs(minor), ElementsAre(10, 20, 30, 40, 60, 70, 80, 90, 110, 120, 130, 140, 160, 170, 180, 190));
  EXPECT_THAT(VerticalXs(major), ElementsAre(0, 50, 100, 150, 200));
  // A vertical line runs across the window: y 0 -> pixel 100, y 100 -> 0.
  EXPECT_EQ(minor.Points[0], (TPoint{10, 100}));
  EXPECT_EQ(minor.Points[1], (TPoint{10, 0}));
  EXPECT_EQ(minor.Stipple, velmo::StippleNone);
}

TEST_F(CanvasGrid, DenseGridsShowOnlyMajorLinesOrNothing) {
  // Spacing 1 at 2 pixels per unit: minor lines 2 pixels apart are left
  // out, the majors (every 5th) are 10 pixels apart.
  Canvas->SetViewWindow(0, 100, 0, 50);
  Canvas->GridSize = 1;
  Canvas->GridMajor = 5;
  Canvas->Paint(*Device);
  auto segments = Device->Of("Segments");
  ASSERT_EQ(segments.size(), 1u);
  const auto xs = VerticalXs(segments[0]);
  ASSERT_GE(xs.size(), 3u);
  EXPECT_EQ(xs[0], 0);
  EXPECT_EQ(xs[1], 10);
  EXPECT_EQ(xs[2], 20);

  // Spacing 1 at one pixel per unit with every second line major: 2 < 3,
  // nothing.
  Device->Primitives.clear();
  Canvas->SetViewWindow(0, 200, 0, 100);
  Canvas->GridMajor = 2;
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Segments").empty());
}

TEST_F(CanvasGrid, NoGridWhereTheStepsCannotBeCounted) {
  // Around 1e20 a step of 1 no longer changes the coordinate: the grid is
  // skipped rather than stepped forever.
  Canvas->DrawingVars->DraftingSettings.gridDisplay = 1;  // beyond the limits
  Canvas->SetViewWindow(1e20, 1e20 + 20, 1e20, 1e20 + 10);
  Canvas->GridSize = 1;
  Canvas->GridMajor = 5;
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Segments").empty());
  EXPECT_TRUE(Device->Of("Dots").empty());
}

TEST_F(CanvasGrid, ASnapRotationShowsDotsAndDotsMarkMajorIntersections) {
  Canvas->DrawingVars->DraftingSettings.snapAng = 15.0 * 3.141592653589793 / 180.0;
  Canvas->GridSize = 10;
  Canvas->GridMajor = 5;
  Canvas->GridStyle = gsLines;
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Segments").empty());
  const auto dots = Device->Of("Dots");
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[0].Width, 2.0f);  // minor dots, spacing 10 pixels (not above 30)
  EXPECT_EQ(dots[1].Width, 4.0f);  // major dots
  EXPECT_FALSE(dots[1].Points.empty());
}

TEST_F(CanvasGrid, TheGridStopsAtTheLimitsUnlessAskedToGoBeyond) {
  Canvas->DrawingVars->LimMin = {0, 0, 0};
  Canvas->DrawingVars->LimMax = {60, 40, 0};
  Canvas->GridSize = 10;
  Canvas->GridMajor = 1;  // every line major
  Canvas->Paint(*Device);
  EXPECT_THAT(VerticalXs(Device->Of("Segments").at(0)), ElementsAre(0, 10, 20, 30, 40, 50, 60));

  Device->Primitives.clear();
  Canvas->DrawingVars->DraftingSettings.gridDisplay = 1;
  Canvas->Paint(*Device);
  EXPECT_EQ(VerticalXs(Device->Of("Segments").at(0)).size(), 21u);  // 0, 10, ..., 200
}

TEST(GridMajor, MajorLines) {
  TFakeHost host;
  TCADCanvas canvas(&host);
  canvas.GridMajor = 5;
  EXPECT_TRUE(canvas.IsMajorGridLine(50, 10));
  EXPECT_TRUE(canvas.IsMajorGridLine(-50, 10));
  EXPECT_FALSE(canvas.IsMajorGridLine(30, 10));
  canvas.GridMajor = 1;
  EXPECT_TRUE(canvas.IsMajorGridLine(30, 10));
  canvas.GridMajor = 0;
  EXPECT_TRUE(canvas.IsMajorGridLine(30, 10));
}

// --- Overlays ----------------------------------------------------------------------------

TEST_F(CanvasPaint, TheDraggedSelectionWindowIsTintedByItsDirection) {
  Canvas->State = cstSelecting;
  Canvas->MouseDownPos = {20, 20};
  Canvas->LastMousePos = {80, 60};
  Canvas->Paint(*Device);
  // SelectionAreaOpacity 25: alpha round(25 * 255 / 100) = 64.
  ASSERT_EQ(Device->Of("Fill").size(), 1u);
  EXPECT_EQ(Device->Of("Fill")[0].Color, (TOverlayColor{0, 0, 128, 64}));
  EXPECT_THAT(Device->Of("Fill")[0].Points,
              ElementsAre(TPoint{20, 20}, TPoint{80, 20}, TPoint{80, 60}, TPoint{20, 60}));
  EXPECT_EQ(Device->Of("Loop")[0].Color, (TOverlayColor{0, 0, 200, 255}));
  EXPECT_EQ(Device->Of("Loop")[0].Stipple, velmo::StippleNone);

  Device->Primitives.clear();
  Canvas->WindowCrossing = true;
  Canvas->Paint(*Device);
  EXPECT_EQ(Device->Of("Fill")[0].Color, (TOverlayColor{0, 128, 0, 64}));
  EXPECT_EQ(Device->Of("Loop")[0].Stipple, velmo::StippleDot);

  // A click without movement draws no window.
  Device->Primitives.clear();
  Canvas->LastMousePos = {21, 21};
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Fill").empty());
  EXPECT_TRUE(Device->Of("Loop").empty());
}

TEST(SelectionAreaAlpha, Table) {
  TFakeHost host;
  TCADCanvas canvas(&host);
  const struct {
    int Area, Opacity, Alpha;
  } cases[] = {{1, 25, 64}, {1, 100, 255}, {1, 150, 255}, {1, 0, 0}, {1, -1, 0}, {0, 50, 0}, {1, 50, 128}};
  for (const auto& c : cases) {
    canvas.SelectionArea = c.Area;
    canvas.SelectionAreaOpacity = c.Opacity;
    EXPECT_EQ(canvas.SelectionAreaAlpha(), c.Alpha) << c.Area << " " << c.Opacity;
  }
}

TEST_F(CanvasPaint, FencesAreOpenAndUnfilledLassosInCrossingAreGreen) {
  Canvas->SelectionWindowPoints = {{10, 10}, {50, 20}, {90, 10}};
  Canvas->SelectionWindowMode = 2;
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Fill").empty());
  ASSERT_EQ(Device->Of("Polyline").size(), 1u);
  EXPECT_EQ(Device->Of("Polyline")[0].Color, (TOverlayColor{200, 120, 0, 255}));

  Device->Primitives.clear();
  Canvas->SelectionWindowPoints.clear();
  Canvas->State = cstSelecting;
  Canvas->LassoActive = true;
  Canvas->LassoPoints = {{10, 10}, {50, 20}, {40, 60}, {0, 0}};
  Canvas->LassoCount = 3;  // only the used points
  Canvas->LassoCrossing = 1;
  Canvas->Paint(*Device);
  ASSERT_EQ(Device->Of("Fill").size(), 1u);
  EXPECT_EQ(Device->Of("Fill")[0].Points.size(), 3u);
  EXPECT_EQ(Device->Of("Fill")[0].Color.G, 128);
  EXPECT_EQ(Device->Of("Loop")[0].Stipple, velmo::StippleDot);
}

TEST_F(CanvasPaint, RubberRectanglesFollowThePointerUntilHidden) {
  const int before = Host.Repaints;
  Canvas->ShowRubberRect({10, 10});
  EXPECT_TRUE(Canvas->IsRubberRectShown());
  EXPECT_GT(Host.Repaints, before);
  Canvas->LastMousePos = {30, 40};
  Canvas->Paint(*Device);
  ASSERT_EQ(Device->Of("Loop").size(), 1u);
  EXPECT_EQ(Device->Of("Loop")[0].Color, (TOverlayColor{0, 200, 255, 255}));
  EXPECT_EQ(Device->Of("Loop")[0].Stipple, velmo::StippleDash);
  EXPECT_TRUE(Device->Of("Fill").empty());
  Canvas->HideRubberRect();
  Device->Primitives.clear();
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Loop").empty());
}

TEST_F(CanvasPaint, OverlayPrimitivesOutsideAFrameDrawNothing) {
  EXPECT_NO_THROW(Canvas->GLDrawText(5, 5, "text", 0xFFFFFF));
  EXPECT_NO_THROW(Canvas->DrawRubberLine({1, 1}, {5, 5}, 255, 0, 0, true));
  EXPECT_TRUE(Device->Primitives.empty());
  // Inside a frame (an overlay handler) they draw; equal ends draw nothing.
  Canvas->OnGLOverlay = [](TCADCanvas* C) {
    C->DrawRubberLine({1, 1}, {1, 1}, 255, 0, 0, false);
    C->DrawRubberLine({1, 1}, {9, 1}, 255, 0, 0, true);
    C->DrawSelectionBox({2, 2}, {40, 30}, 10, 20, 30, true, 77);
  };
  Canvas->Paint(*Device);
  ASSERT_EQ(Device->Of("Segments").size(), 1u);
  EXPECT_EQ(Device->Of("Segments")[0].Stipple, velmo::StippleDash);
  EXPECT_EQ(Device->Of("Fill")[0].Color, (TOverlayColor{10, 20, 30, 77}));
  EXPECT_EQ(Device->Of("Loop")[0].Color, (TOverlayColor{10, 20, 30, 255}));
}

TEST_F(CanvasPaint, TheCrossHairIsAnXorCrossWithAPickBox) {
  Canvas->MouseInside = true;
  Canvas->LastMousePos = {100, 50};
  Canvas->PickSize = 5;
  Canvas->CrossSize = 30;
  Canvas->Paint(*Device);
  const auto arms = Device->Of("Segments");
  ASSERT_EQ(arms.size(), 1u);
  EXPECT_TRUE(arms[0].Xor);
  EXPECT_THAT(arms[0].Points, ElementsAre(TPoint{70, 50}, TPoint{95, 50}, TPoint{105, 50}, TPoint{130, 50},
                                          TPoint{100, 20}, TPoint{100, 45}, TPoint{100, 55}, TPoint{100, 80}));
  const auto box = Device->Of("Loop");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_THAT(box[0].Points, ElementsAre(TPoint{95, 45}, TPoint{105, 45}, TPoint{105, 55}, TPoint{95, 55}));
  // The arms stop at the edges of the drawing area.
  Device->Primitives.clear();
  Canvas->LastMousePos = {10, 5};
  Canvas->Paint(*Device);
  EXPECT_EQ(Device->Of("Segments")[0].Points[0], (TPoint{0, 5}));
  EXPECT_EQ(Device->Of("Segments")[0].Points[4], (TPoint{10, 0}));
}

TEST_F(CanvasPaint, TheMoveReadoutWaitsForADragOfFivePixels) {
  Canvas->MouseIsDown = true;
  Canvas->State = cstMoving;
  Canvas->MouseDownPos = {50, 50};
  Canvas->LastMousePos = {54, 46};
  Canvas->Paint(*Device);
  EXPECT_TRUE(Device->Of("Fill").empty());
  Canvas->LastMousePos = {55, 50};
  Canvas->Paint(*Device);
  ASSERT_EQ(Device->Of("Fill").size(), 1u);
  // 5 units at 0 degrees.
  ASSERT_EQ(Device->Of("Text").size(), 1u);
  EXPECT_EQ(Device->Of("Text")[0].Text, "D=5.0000  A=0.00\xC2\xB0");
}

// --- Rulers ------------------------------------------------------------------------------

TEST(RulerStep, Table) {
  // raw = 60 / scale; steps 1, 2, 5 or 10 times the power of ten below it.
  const struct {
    double Scale, Step;
  } cases[] = {{2.0, 50.0}, {0.7, 100.0}, {60.0, 1.0}, {30.0, 2.0}, {6.0, 10.0}, {0.0, 1.0}, {-1.0, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RulerStep(60, c.Scale), c.Step) << c.Scale;
}

TEST(RulerLabel, DecimalUnits) {
  TFakeHost host;
  TCADCanvas canvas(&host);
  std::string text;
  canvas.RulerLabel(text, 1e-12);
  EXPECT_EQ(text, "0");
  canvas.RulerLabel(text, 12.5);
  EXPECT_EQ(text, "12.5");
  canvas.RulerLabel(text, 0.1 + 0.2);
  EXPECT_EQ(text, "0.3");
}

TEST_F(CanvasPaint, RulerLabelsThatWouldOverhangAreLeftOutButTheirTicksStay) {
  Canvas->SetRulerVisible(true);
  Canvas->SetViewWindow(0, 172, 0, 72);  // 200 x 100 less the 28-pixel bands
  TRecordingRC rc;
  Canvas->DrawRulerMarks(rc);
  // The bands: left, bottom and the corner.
  const auto fills = rc.CallsOf("FillRect");
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_THAT(fills[0].Args, ElementsAre(0, 0, 28, 100));
  // One pixel per unit: RulerStep(60, 1) = 100 (raw 60, r 6), so the
  // horizontal ruler has major ticks at x = 0 and 100, reaching 8 pixels
  // down from the band's top (72..80).
  int majors = 0;
  for (const auto& c : rc.CallsOf("LineTo"))
    if (c.Args[1] == 80) ++majors;
  EXPECT_EQ(majors, 2);
  // The label "0" at x = 28 would overhang the corner: not written; "100" is.
  std::vector<std::string> texts;
  for (const auto& c : rc.CallsOf("TextOut")) texts.push_back(c.Text);
  EXPECT_THAT(texts, ::testing::Contains("100"));
  for (const auto& c : rc.CallsOf("TextOut")) {
    if (c.Font.Orientation == 0) {
      EXPECT_NE(c.Text, "0");
    }
  }
}

// --- Previews and rubber bands ------------------------------------------------------------

TEST_F(CanvasPaint, ARubberBandDrawsTheCommandsEntityForTheCursorPoint) {
  std::vector<TPoint3D> asked;
  TLogEntity band(&Log, "Band", {0, 0, 0}, {10, 10, 0});
  Canvas->StartRubberBand(dtLine, [&](const TPoint3D& P) {
    asked.push_back(P);
    return &band;
  });
  EXPECT_TRUE(Canvas->RubberBandActive());
  EXPECT_EQ(Canvas->State, cstDrawing);
  Canvas->CursorPoint = {30, 40, 0};
  Canvas->DrawingVars->CurrentColor = 0x00FF00;
  Canvas->Paint(*Device);
  // Once in the back buffer's pass, once in the frame's.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].X, 30);
  EXPECT_EQ(asked[0].Y, 40);
  EXPECT_THAT(SecondPassDraws(), ElementsAre("Band"));
  EXPECT_EQ(band.Color, 0x00FF00);
  // The pen is left solid, black and 1 wide.
  EXPECT_EQ(Frame.Pen.Color, 0);
  EXPECT_EQ(Frame.Pen.Width, 1);

  Canvas->StopRubberBand();
  EXPECT_FALSE(Canvas->RubberBandActive());
  EXPECT_EQ(Canvas->CurrentTool, dtNone);
  EXPECT_EQ(Canvas->State, cstNone);
}

TEST_F(CanvasPaint, StoppingWithoutARubberBandLeavesTheToolAlone) {
  Canvas->CurrentTool = dtCircle;
  Canvas->State = cstDrawing;
  Canvas->StopRubberBand();
  EXPECT_EQ(Canvas->CurrentTool, dtCircle);
  EXPECT_EQ(Canvas->State, cstDrawing);
}

TEST_F(CanvasPaint, TheTemporaryEntityIsFreedOnceWhenReplacedOrCleared) {
  int destroyed = 0;
  auto first = std::make_unique<TCountedEntity>(&destroyed);
  TCountedEntity* held = first.get();
  Canvas->SetTempObject(std::move(first));
  EXPECT_EQ(Canvas->ToolObject.get(), held);
  EXPECT_EQ(destroyed, 0);
  Canvas->SetTempObject(std::make_unique<TCountedEntity>(&destroyed));
  EXPECT_EQ(destroyed, 1);
  Canvas->SetTempObject(nullptr);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(Canvas->ToolObject, nullptr);
}

TEST_F(CanvasPaint, MovePreviewsFollowDragMode) {
  TLogEntity* e = AddEntity("E", {10, 10, 0}, {20, 20, 0});
  Canvas->SelectObject(e);
  TProcessSettingsScope restore;

  velmo::ProcessSettings().DRAGMODE = 0;
  Canvas->BeginPreview(1, {10, 10, 0}, 1.0);
  Canvas->UpdateDragPreview({40, 30, 0});
  Log.clear();
  Canvas->Paint(*Device);
  EXPECT_EQ(Index("E'"), -1) << "DRAGMODE 0 shows no entities";
  ASSERT_EQ(Device->Of("Segments").size(), 1u);
  const TPrimitive line = Device->Of("Segments")[0];
  EXPECT_EQ(line.Stipple, velmo::StippleDash);
  EXPECT_EQ(line.Color, (TOverlayColor{128, 128, 128, 255}));
  EXPECT_THAT(line.Points, ElementsAre(TPoint{10, 90}, TPoint{40, 70}));

  velmo::ProcessSettings().DRAGMODE = 1;
  EXPECT_TRUE(Canvas->RequestDragPreview());
  Log.clear();
  Frame.Clear();
  Canvas->Paint(*Device);
  EXPECT_NE(Index("E'"), -1);
  // The copy moved by (30, 20): its line from (40, 30) to (50, 40), pixels
  // (40, 70) to (50, 60), in grey.
  bool movedLine = false;
  for (const auto& c : Frame.CallsOf("LineTo"))
    if (c.Args == std::vector<std::int32_t>{50, 60} && c.Pen.Color == 0x808080) movedLine = true;
  EXPECT_TRUE(movedLine);

  // A new preview hides the entities again until the next request.
  Canvas->BeginPreview(1, {10, 10, 0}, 1.0);
  EXPECT_FALSE(Canvas->DragPreviewWanted());
  // Ending a drag preview leaves a move preview alone.
  Canvas->EndDragPreview();
  EXPECT_EQ(Canvas->PreviewKind, 1);
  Canvas->ClearPreview();
  EXPECT_EQ(Canvas->PreviewKind, 0);

  velmo::ProcessSettings().DRAGMODE = 2;
  EXPECT_FALSE(Canvas->RequestDragPreview());
}

TEST_F(CanvasPaint, RegenModeZeroQueuesInsteadOfRepainting) {
  Canvas->DrawingVars->RegenMode = 0;
  const int before = Host.Repaints;
  Canvas->RegenOrQueue();
  EXPECT_EQ(Host.Repaints, before);
  EXPECT_TRUE(Canvas->IsRegenQueued());
  Canvas->DrawingVars->RegenMode = 1;
  Canvas->DrawingVars->RegenQueued = false;
  Canvas->RegenOrQueue();
  EXPECT_EQ(Host.Repaints, before + 1);
  EXPECT_FALSE(Canvas->IsRegenQueued());
}

TEST_F(CanvasPaint, ThePolygonToolPreviewCircumscribesTheCursor) {
  // Six sides about (100, 50) with the cursor 20 units to the right marking
  // the middle of a side: corners at 20 / cos 30 = 23.09 units.
  Canvas->CurrentTool = dtPolygon;
  Canvas->State = cstDrawing;
  Canvas->PolygonSides = 6;
  Canvas->PolygonInscribed = false;
  auto t = std::make_unique<TLogEntity>(nullptr, "T", TPoint3D{100, 50, 0}, TPoint3D{100, 50, 0});
  t->Points.resize(1);
  Canvas->SetTempObject(std::move(t));
  Canvas->CursorPoint = {120, 50, 0};
  Canvas->Paint(*Device);
  const auto polys = Frame.CallsOf("Polyline");
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0].Args.size(), 14u);  // 7 points, the last closes
  EXPECT_EQ(polys[0].Args[0], 123);      // 100 + 23.09
  EXPECT_EQ(polys[0].Args[1], 50);
  EXPECT_EQ(polys[0].Args[12], polys[0].Args[0]);
}

// --- Resize ------------------------------------------------------------------------------

TEST_F(CanvasPaint, ResizeKeepsTheCentreAndTheScale) {
  // 200 x 100 at one pixel per unit around (100, 50); at 300 x 200 the
  // window grows to 300 x 200 units around the same centre.
  Host.Width = 300;
  Host.Height = 200;
  Canvas->Resize();
  TViewportParams v;
  Canvas->GetViewportParams(v);
  EXPECT_DOUBLE_EQ(v.ScaleX, 1.0);
  EXPECT_DOUBLE_EQ(v.MinX, -50.0);
  EXPECT_DOUBLE_EQ(v.MaxX, 250.0);
  EXPECT_DOUBLE_EQ(v.MinY, -50.0);
  EXPECT_DOUBLE_EQ(v.MaxY, 150.0);
}

}  // namespace
