// Picking by pointing: the pick tolerance, the probe and its verdicts, the
// diagnostics, candidate collection and ordering, the command pick
// operations and filter, the rollover candidates and selection cycling.
//
// Every test works in a pixel window (800 x 600 client, rulers off, one
// pixel per drawing unit): drawing point (x, y) is pixel (x, 600 - y), so
// the expected pixel distances follow from the coordinates by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADText.h"
#include "entities/Layer.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

// An entity that picks through its own segments and may declare a pick
// area; its vertices give its tessellation and bounds.
class TOwnPickEntity : public TCountedEntity {
 public:
  TOwnPickEntity(const TPoint3D& A, const TPoint3D& B) : TCountedEntity(nullptr, A, B) {}
  bool Handles = true;
  TPoint3DArray Segments;  // an open chain fed to the visitor
  TPoint3DArray Boundary;
  bool CustomPick(const TBoundingBox& Box, TPickVisitor Visitor, void* Ctx) override {
    if (!Handles) return false;
    PickSegments(Segments, false, Box, Visitor, Ctx);
    return true;
  }
  bool GetPickBoundary(TPoint3DArray& Pts) override {
    Pts = Boundary;
    return !Boundary.empty();
  }
};

class PickTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope Restore;

  TPickVerdict Verdict(TDrawObject* E, const TPoint& At, double& Distance, bool Unbounded = false) {
    TViewportParams view;
    C.GetViewportParams(view);
    auto probe = C.CreatePickProbe(At, C.PickTolerance(), view, Unbounded);
    return C.GetPickVerdict(E, *probe, Distance);
  }
  TPickVerdict Verdict(TDrawObject* E, const TPoint& At) {
    double d = 0.0;
    return Verdict(E, At, d);
  }
  std::vector<TDrawObject*> At(const TPoint& P) {
    TDrawObjectList l{false};
    C.ObjectsAtPoint(P, C.PickTolerance(), &l);
    return l.Items();
  }
  TCADHatch* AddSquareHatch(double X0, double Y0, double X1, double Y1) {
    auto h = std::make_unique<TCADHatch>(nullptr);
    h->AddPoint(TPoint3D{X0, Y0, 0});
    h->AddPoint(TPoint3D{X1, Y0, 0});
    h->AddPoint(TPoint3D{X1, Y1, 0});
    h->AddPoint(TPoint3D{X0, Y1, 0});
    return F.Add(std::move(h));
  }
};

// --- Tolerance, distances, probe -----------------------------------------------------

TEST_F(PickTest, PickToleranceScalesWithTheScreenAndRoundsTiesToEven) {
  struct Case {
    int PickBox, Ppi, Expected;
  };
  // PickBox * ppi / 96: 10 at 144 is 15; 3 at 112 is 3.5 -> 4; 9 at 112 is
  // 10.5 -> 10; 7 at 144 is 10.5 -> 10; 5 at 120 is 6.25 -> 6; 0 is raised to 1.
  const Case cases[] = {{10, 96, 10}, {10, 144, 15}, {0, 96, 1},  {3, 112, 4},
                        {9, 112, 10}, {7, 144, 10},  {5, 120, 6}, {-4, 96, 1}};
  for (const Case& c : cases) {
    C.PickBox = c.PickBox;
    F.Host.Ppi = c.Ppi;
    EXPECT_EQ(C.PickTolerance(), c.Expected) << c.PickBox << " at " << c.Ppi;
  }
  TCADCanvas hostless;
  hostless.PickBox = 10;
  EXPECT_EQ(hostless.PickTolerance(), 10);
}

TEST(PickGeometry, PointSegmentDistSqrRoundsTheSquaredDistance) {
  struct Case {
    TPoint P, A, B;
    std::int64_t Expected;
  };
  const Case cases[] = {
      {{3, 4}, {0, 0}, {0, 0}, 25},    // a point segment: distance to A
      {{5, 5}, {0, 0}, {10, 0}, 25},   // perpendicular foot inside
      {{15, 0}, {0, 0}, {10, 0}, 25},  // clamped to B
      {{-3, 4}, {0, 0}, {10, 0}, 25},  // clamped to A
      {{0, 3}, {0, 0}, {4, 2}, 7},     // foot (1.2, 0.6): 1.44 + 5.76 = 7.2
      {{1, 0}, {0, 0}, {1, 1}, 0},     // 0.5 ties to 0
      {{3, 0}, {0, 0}, {2, 2}, 4},     // foot (1.5, 1.5): 4.5 ties to 4
  };
  for (const Case& c : cases)
    EXPECT_EQ(velmo::PointSegmentDistSqr(c.P, c.A, c.B), c.Expected) << c.P.X << "," << c.P.Y;
}

TEST_F(PickTest, ProbeHoldsTheWorldSquareOfThePickBox) {
  EXPECT_EQ(F.Px(100, 100), (TPoint{100, 500}));
  TViewportParams view;
  C.GetViewportParams(view);
  auto probe = C.CreatePickProbe(TPoint{100, 500}, 10, view, false);
  EXPECT_EQ(probe->ApertureSq, 100);
  EXPECT_FALSE(probe->Hit);
  EXPECT_EQ(probe->BestDistSq, -1.0);
  EXPECT_EQ(probe->WorldBox, (TBoundingBox{90, 90, -1e30, 110, 110, 1e30}));
  auto unbounded = C.CreatePickProbe(TPoint{100, 500}, 10, view, true);
  EXPECT_EQ(unbounded->WorldBox, (TBoundingBox{-1e30, -1e30, -1e30, 1e30, 1e30, 1e30}));
  auto negative = C.CreatePickProbe(TPoint{100, 500}, -5, view, false);
  EXPECT_EQ(negative->Aperture, 0);
  EXPECT_EQ(negative->ApertureSq, 0);
}

// --- Verdicts -----------------------------------------------------------------------------

TEST_F(PickTest, LineVerdictsByPixelDistance) {
  TCADLine* flat = F.AddLine(100, 100, 300, 100);   // pixel row 500
  TCADLine* slant = F.AddLine(100, 100, 300, 200);  // pixels (100, 500) - (300, 400)
  struct Case {
    TDrawObject* E;
    TPoint At;
    TPickVerdict Verdict;
    double Distance;
  };
  const Case cases[] = {
      {flat, {200, 500}, pvLinework, 0.0},
      {flat, {200, 510}, pvLinework, 10.0},            // on the aperture
      {flat, {200, 511}, pvNotHit, 11.0},              // a flat box is never rejected
      {flat, {305, 506}, pvLinework, std::sqrt(61.0)}, // 5^2 + 6^2 from the end point
      {flat, {315, 500}, pvNotHit, 15.0},
      {slant, {200, 450}, pvLinework, 0.0},
      {slant, {50, 450}, pvBBoxRejected, -1.0},  // left of 100 - 10
      {slant, {200, 300}, pvBBoxRejected, -1.0}, // above 400 - 10
  };
  for (const Case& c : cases) {
    double d = -2.0;
    EXPECT_EQ(Verdict(c.E, c.At, d), c.Verdict) << c.At.X << "," << c.At.Y;
    EXPECT_NEAR(d, c.Distance, 1e-9) << c.At.X << "," << c.At.Y;
  }
}

TEST_F(PickTest, VisibilityVerdictsComeFirst) {
  TLayer* off = C.GetOrCreateLayer("Off");
  off->Visible = false;
  TLayer* frozen = C.GetOrCreateLayer("Frozen");
  frozen->Frozen = true;
  TLayer* locked = C.GetOrCreateLayer("Locked");
  locked->Locked = true;
  TLayer* offLocked = C.GetOrCreateLayer("OffLocked");
  offLocked->Visible = false;
  offLocked->Locked = true;
  struct Case {
    TLayer* Layer;
    bool Hidden, AnnoHidden, AllowLocked;
    TPickVerdict Expected;
  };
  const Case cases[] = {
      {nullptr, false, false, false, pvLinework},  {off, false, false, false, pvLayerOff},
      {frozen, false, false, false, pvLayerOff},   {locked, false, false, false, pvLayerLocked},
      {locked, false, false, true, pvLinework},    {offLocked, false, false, true, pvLayerOff},
      {nullptr, true, false, false, pvHidden},     {nullptr, false, true, false, pvAnnoHidden},
      {locked, true, false, false, pvLayerLocked}, {nullptr, true, true, false, pvHidden},
  };
  TCADLine* l = F.AddLine(100, 100, 300, 100);
  for (const Case& c : cases) {
    l->Layer = c.Layer;
    l->Hidden = c.Hidden;
    l->AnnoHidden = c.AnnoHidden;
    C.AllowLockedPicks = c.AllowLocked;
    EXPECT_EQ(Verdict(l, TPoint{200, 500}), c.Expected);
    EXPECT_EQ(C.GetBaseVerdict(l, c.AllowLocked), c.Expected);
    EXPECT_EQ(C.IsObjectPickable(l), C.GetBaseVerdict(l, false) == pvLinework);
  }
  C.AllowLockedPicks = false;
  EXPECT_FALSE(C.IsObjectPickable(nullptr));
}

TEST_F(PickTest, CirclesArcsAndPoints) {
  auto* circle = F.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{400, 300, 0}, 50));  // centre pixel (400, 300)
  double d = 0.0;
  // The centre grip is no linework; the ring is 50 pixels away.
  EXPECT_EQ(Verdict(circle, TPoint{400, 300}, d), pvNotHit);
  EXPECT_NEAR(d, 50.0, 1.0);
  EXPECT_EQ(Verdict(circle, TPoint{450, 300}), pvLinework);
  EXPECT_EQ(Verdict(circle, TPoint{400, 259}), pvLinework);  // 9 inside the ring
  // (445, 255) is 45 * sqrt(2) = 63.6 from the centre: 13.6 outside the ring
  // but inside its box grown by the aperture (350 - 10 .. 450 + 10).
  EXPECT_EQ(Verdict(circle, TPoint{445, 255}, d), pvNotHit);
  EXPECT_NEAR(d, 45 * std::sqrt(2.0) - 50, 1.0);
  EXPECT_EQ(Verdict(circle, TPoint{465, 300}), pvBBoxRejected);

  // A quarter arc about (400, 300) of radius 100 from 0 to 90 degrees.
  auto arcOwned = std::make_unique<TCADArc>(nullptr);
  auto* arc = arcOwned.get();
  arc->AddPoint(TPoint3D{500, 300, 0});
  arc->AddPoint(TPoint3D{400 + 100 * std::sqrt(0.5), 300 + 100 * std::sqrt(0.5), 0});
  arc->AddPoint(TPoint3D{400, 400, 0});
  F.Add(std::move(arcOwned));
  EXPECT_EQ(Verdict(arc, F.Px(400 + 100 * std::sqrt(0.5), 300 + 100 * std::sqrt(0.5))), pvLinework);
  EXPECT_EQ(Verdict(arc, F.Px(400, 300)), pvNotHit);        // its centre grip
  EXPECT_EQ(Verdict(arc, F.Px(300, 300)), pvBBoxRejected);  // the missing part of the circle

  // A point has no segment: its grip picks it.
  auto* point = F.Add(std::make_unique<TCADPoint>(nullptr, TPoint3D{600, 300, 0}));
  EXPECT_EQ(Verdict(point, TPoint{605, 300}), pvLinework);
  EXPECT_EQ(Verdict(point, TPoint{611, 300}, d), pvNotHit);
  EXPECT_EQ(d, -1.0);
}

TEST_F(PickTest, FilledHatchIsAnAreaInsideAndLineworkOnEveryEdge) {
  // Vertices (200, 200) (400, 200) (400, 400) (200, 400); the closing edge
  // is x = 200, pixels (200, 200)-(200, 400).
  TCADHatch* h = AddSquareHatch(200, 200, 400, 400);
  double d = 0.0;
  EXPECT_EQ(Verdict(h, TPoint{300, 300}, d), pvArea);
  EXPECT_EQ(d, 100.0);
  EXPECT_EQ(Verdict(h, TPoint{203, 300}), pvLinework);  // the closing edge
  EXPECT_EQ(Verdict(h, TPoint{397, 300}), pvLinework);
  EXPECT_EQ(Verdict(h, TPoint{100, 300}), pvBBoxRejected);

  // An island (250, 250)-(350, 350) is not filled in the normal mode, and
  // filled again when islands are ignored.
  h->AddLoop(TPoint3DArray{{250, 250, 0}, {350, 250, 0}, {350, 350, 0}, {250, 350, 0}});
  h->IslandMode = 0;
  EXPECT_EQ(Verdict(h, TPoint{300, 300}), pvNotHit);
  EXPECT_EQ(Verdict(h, TPoint{225, 300}), pvArea);
  h->IslandMode = 2;
  EXPECT_EQ(Verdict(h, TPoint{300, 300}), pvArea);
}

TEST_F(PickTest, ClosedOutlinesOfOtherEntitiesAndPolylines) {
  // A closed polyline is only lines, unless its fill is drawn.
  auto plOwned = std::make_unique<TCADPolyline>(nullptr);
  auto* pl = plOwned.get();
  for (const TPoint3D& p : {TPoint3D{200, 200, 0}, TPoint3D{400, 200, 0}, TPoint3D{400, 400, 0}, TPoint3D{200, 400, 0}})
    pl->AddVertex(p);
  pl->Closed = true;
  F.Add(std::move(plOwned));
  EXPECT_EQ(Verdict(pl, TPoint{300, 300}), pvNotHit);
  EXPECT_EQ(Verdict(pl, TPoint{205, 300}), pvLinework);  // its closing segment
  pl->EditExtra().FillVisible = true;
  EXPECT_EQ(Verdict(pl, TPoint{300, 300}), pvArea);

  // Another entity whose tessellation closes (last point = first) with
  // more than four points is an area inside; a closed triangle (four
  // points) is not.
  auto pentOwned = std::make_unique<TCountedEntity>(nullptr);
  auto* pent = pentOwned.get();
  for (const TPoint3D& p : {TPoint3D{200, 200, 0}, TPoint3D{400, 200, 0}, TPoint3D{400, 400, 0},
                            TPoint3D{300, 450, 0}, TPoint3D{200, 400, 0}, TPoint3D{200, 200, 0}})
    pent->AddPoint(p);
  F.Add(std::move(pentOwned));
  EXPECT_EQ(Verdict(pent, TPoint{300, 300}), pvArea);
  auto triOwned = std::make_unique<TCountedEntity>(nullptr);
  auto* tri = triOwned.get();
  for (const TPoint3D& p : {TPoint3D{200, 200, 0}, TPoint3D{400, 200, 0}, TPoint3D{300, 450, 0}, TPoint3D{200, 200, 0}})
    tri->AddPoint(p);
  F.Add(std::move(triOwned));
  EXPECT_EQ(Verdict(tri, F.Px(300, 280)), pvNotHit);
}

TEST_F(PickTest, OwnPickPrimitivesAndTheDeclaredPickArea) {
  // Vertices (100, 50) and (400, 250): the diagonal passes (325, 200). Own
  // segment (100, 100)-(200, 100); pick area (250..350) x (150..240).
  auto* e = F.Add(std::make_unique<TOwnPickEntity>(TPoint3D{100, 50, 0}, TPoint3D{400, 250, 0}));
  e->Segments = {{100, 100, 0}, {200, 100, 0}};
  e->Boundary = {{250, 150, 0}, {350, 150, 0}, {350, 240, 0}, {250, 240, 0}};
  EXPECT_EQ(Verdict(e, F.Px(150, 100)), pvLinework);
  // Handled: the tessellation is not looked at, the pick area is.
  EXPECT_EQ(Verdict(e, F.Px(325, 200)), pvExtentArea);
  EXPECT_EQ(Verdict(e, F.Px(130, 200)), pvNotHit);
  e->Handles = false;
  EXPECT_EQ(Verdict(e, F.Px(325, 200)), pvLinework);
  EXPECT_EQ(Verdict(e, F.Px(150, 100)), pvNotHit);
}

TEST_F(PickTest, RecordedTextBoxesAndSegments) {
  TViewportParams view;
  C.GetViewportParams(view);
  ++ProcessSettings().Generations.DrawStamp;  // a new paint
  // A text box (500, 400)-(600, 450) on an entity whose diagonal lies 30
  // pixels from the click.
  auto* text = F.Add(std::make_unique<TCountedEntity>(nullptr, TPoint3D{500, 400, 0}, TPoint3D{600, 450, 0}));
  EXPECT_EQ(Verdict(text, F.Px(520, 440)), pvNotHit);
  text->AddPickQuad(TPoint3D{500, 400, 0}, TPoint3D{600, 400, 0}, TPoint3D{600, 450, 0}, TPoint3D{500, 450, 0});
  EXPECT_EQ(Verdict(text, F.Px(520, 440)), pvLinework);

  // A recorded segment far from the click is skipped in a plan view (no
  // distance measured before the box rejects the entity) and measured when
  // the world box is unbounded: from (400, 300) to pixel (110, 495) is
  // 290^2 + 195^2 = 122125.
  auto* far = F.Add(std::make_unique<TCountedEntity>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{110, 105, 0}));
  far->EditExtra().PickCache = std::make_unique<TDrawPickCache>(far);
  far->Extra().PickCache->View = view;
  far->Extra().PickCache->Refresh();
  far->Extra().PickCache->AddSegment(100, 500, 110, 495);
  ASSERT_NE(far->GetValidPickCache(), nullptr);
  double d = 0.0;
  EXPECT_EQ(Verdict(far, TPoint{400, 300}, d, false), pvBBoxRejected);
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(Verdict(far, TPoint{400, 300}, d, true), pvBBoxRejected);
  EXPECT_DOUBLE_EQ(d, std::sqrt(122125.0));
  EXPECT_EQ(Verdict(far, TPoint{105, 498}), pvLinework);
  // A later paint makes the recording stale.
  ++ProcessSettings().Generations.DrawStamp;
  EXPECT_EQ(far->GetValidPickCache(), nullptr);
}

TEST_F(PickTest, TwistedViewsRejectByTheProjectedBox) {
  // Turned by 90 degrees about the window centre (400, 300), the line
  // (100, 290)-(300, 310) shows near x = 390..410; the plan mapping of its
  // box would reject a click on it.
  TCADLine* l = F.AddLine(100, 290, 300, 310);
  C.SetViewTwist(std::acos(-1.0) / 2);
  const TPoint on = F.Px(200, 300);
  EXPECT_EQ(Verdict(l, on), pvLinework);
}

// --- Diagnostics ---------------------------------------------------------------------------

TEST_F(PickTest, DiagnosticsExplainEveryEntityNearThePoint) {
  AddSquareHatch(200, 200, 400, 400);  // 8000
  F.AddLine(250, 300, 350, 300);       // 8001, through the click
  TCADLine* locked = F.AddLine(300, 250, 300, 350);  // 8002
  locked->SetLayer(C.GetOrCreateLayer("Locked"));
  locked->Layer->Locked = true;
  // 8003: its box touches the pick square; its nearest point (315, 315) is
  // sqrt(15^2 + 15^2) = 21.2 pixels from the click.
  F.AddLine(310, 320, 320, 310);
  std::vector<std::string> lines;
  C.PickDiagnostics(F.Px(300, 300), 10, &lines);
  const std::vector<std::string> expected = {
      "Line  handle 8003  layer 0 - not hit (nearest linework 21 px, pick box 10 px)",
      "Line  handle 8002  layer Locked - skipped: layer locked",
      "Line  handle 8001  layer 0 - picked: visible linework under the pick box",
      "Hatch  handle 8000  layer 0 - not picked: inside its area, but linework of another object is under the pick box",
  };
  EXPECT_EQ(lines, expected);

  lines.clear();
  C.PickDiagnostics(F.Px(220, 380), 10, &lines);
  EXPECT_EQ(lines, std::vector<std::string>{
                       "Hatch  handle 8000  layer 0 - picked: inside its area (no linework under the pick box)"});

  // A pick filter that refuses lines.
  C.SetPickFilter({EntityClassOf<TCADHatch>()}, nullptr, "");
  lines.clear();
  C.PickDiagnostics(F.Px(300, 300), 10, &lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Line  handle 8001  layer 0 - skipped: filtered by the prompt");
  EXPECT_EQ(lines[3], "Hatch  handle 8000  layer 0 - picked: inside its area (no linework under the pick box)");
  C.PickDiagnostics(F.Px(300, 300), 10, nullptr);  // nothing to write to
}

// --- Candidates and picks --------------------------------------------------------------------

TEST_F(PickTest, CandidateOrderFollowsDrawOrderOrHandles) {
  TCADLine* a = F.AddLine(250, 300, 350, 300);  // 8000
  TCADLine* b = F.AddLine(300, 250, 300, 350);  // 8001, drawn last
  const TPoint p = F.Px(300, 300);
  EXPECT_EQ(At(p), (std::vector<TDrawObject*>{b, a}));
  C.SendToBack(b);  // draw order b, a
  EXPECT_EQ(At(p), (std::vector<TDrawObject*>{a, b}));
  C.DrawingVars->SortEnts = 0;  // newest handle first, whatever the draw order
  EXPECT_EQ(At(p), (std::vector<TDrawObject*>{b, a}));
  EXPECT_TRUE(At(F.Px(600, 100)).empty());
}

TEST_F(PickTest, LineworkBeatsAreasWhateverTheDrawOrder) {
  TCADLine* line = F.AddLine(250, 300, 350, 300);
  TCADHatch* hatch = AddSquareHatch(200, 200, 400, 400);  // drawn on top
  EXPECT_EQ(At(F.Px(300, 300)), (std::vector<TDrawObject*>{line}));
  EXPECT_EQ(At(F.Px(300, 350)), (std::vector<TDrawObject*>{hatch}));
  EXPECT_EQ(C.PickObjectAt(F.Px(300, 350), 10), hatch);
}

TEST_F(PickTest, TextsArePickedAnywhereInsideTheirFrame) {
  TCADHatch* hatch = AddSquareHatch(100, 100, 500, 500);
  // "ABCD" 40 high: a box 144 wide (the estimate before any draw) and 50
  // high from y 190 to 240.
  auto* text = F.Add(std::make_unique<TCADText>(nullptr, TPoint3D{200, 200, 0}, "ABCD"));
  text->Height = 40;
  text->UpdateBounds();
  auto* mtext = F.Add(std::make_unique<TCADMText>(nullptr, TPoint3D{200, 400, 0}, "Note"));
  mtext->TextHeight = 10;
  mtext->Width = 100;
  mtext->UpdateBounds();
  C.InvalidateSpatialIndex();
  EXPECT_TRUE(IsFramedPickClass(text));
  EXPECT_TRUE(IsFramedPickClass(mtext));
  EXPECT_FALSE(IsFramedPickClass(hatch));
  EXPECT_EQ(At(F.Px(270, 215)), (std::vector<TDrawObject*>{text}));  // inside the frame, over the hatch
  EXPECT_EQ(At(F.Px(250, 392)), (std::vector<TDrawObject*>{mtext}));
  EXPECT_EQ(At(F.Px(450, 300)), (std::vector<TDrawObject*>{hatch}));
}

TEST_F(PickTest, HiddenLockedAndInvisibleEntitiesAreNotPicked) {
  const TPoint p = F.Px(300, 300);
  TCADLine* plain = F.AddLine(250, 300, 350, 300);
  TCADLine* locked = F.AddLine(250, 301, 350, 301);
  locked->SetLayer(C.GetOrCreateLayer("Locked"));
  locked->Layer->Locked = true;
  TCADLine* off = F.AddLine(250, 302, 350, 302);
  off->SetLayer(C.GetOrCreateLayer("Off"));
  off->Layer->Visible = false;
  TCADLine* frozen = F.AddLine(250, 303, 350, 303);
  frozen->SetLayer(C.GetOrCreateLayer("Frozen"));
  frozen->Layer->Frozen = true;
  F.AddLine(250, 304, 350, 304)->Hidden = true;
  F.AddLine(250, 305, 350, 305)->AnnoHidden = true;
  EXPECT_EQ(At(p), (std::vector<TDrawObject*>{plain}));
  EXPECT_EQ(C.PickObjectAt(p, 10), plain);
  // The rollover shows the locked one unless PreviewFilter bit 1 says no.
  C.PreviewFilter = 0;
  C.UpdateHoverCandidates(p);
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{locked, plain}));
  EXPECT_FALSE(C.AllowLockedPicks);
  // A locked rollover choice is never the cycled pick.
  EXPECT_EQ(C.GetCycledObjectAt(p), nullptr);
  C.PreviewFilter = 1;
  C.UpdateHoverCandidates(F.Px(300, 299));
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{plain}));
}

TEST_F(PickTest, PickObjectAtHonoursClassesFilterAndForcedPick) {
  TCADLine* line = F.AddLine(250, 300, 350, 300);
  auto* circle = F.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{300, 300, 0}, 20));  // passes (320, 300)
  const TPoint p = F.Px(320, 300);
  EXPECT_EQ(C.PickObjectAt(p, 10), circle);  // drawn last
  EXPECT_TRUE(C.ClickConsumed);
  EXPECT_EQ(C.PickObjectAt(p, 10, {EntityClassOf<TCADLine>()}), line);
  EXPECT_EQ(C.PickObjectAt(p, 10, {EntityClassOf<TCADLine>(), EntityClassOf<TCADCircle>()}), circle);
  EXPECT_EQ(C.PickObjectAt(p, 10, {EntityClassOf<TDrawObject>()}), circle);  // subclasses count
  EXPECT_EQ(C.PickObjectAt(p, 10, {}, [&](TDrawObject* E) { return E != circle; }), line);
  EXPECT_EQ(C.PickObjectAt(p, 10, {EntityClassOf<TCADPoint>()}), nullptr);
  EXPECT_EQ(C.PickObjectAt(F.Px(600, 100), 10), nullptr);

  // A forced pick answers without looking at the point.
  C.ForcedPick = line;
  EXPECT_EQ(C.PickObjectAt(F.Px(700, 50), 10), line);
  EXPECT_EQ(C.PickObjectAt(p, 10, {EntityClassOf<TCADCircle>()}), nullptr);
  EXPECT_EQ(C.PickObjectAt(p, 10, {}, [](TDrawObject*) { return false; }), nullptr);
  // Candidate lists name it first, once.
  EXPECT_EQ(At(p), (std::vector<TDrawObject*>{line, circle}));
  C.ForcedPick = nullptr;
}

TEST_F(PickTest, ThePickFilterOfACommand) {
  TCADLine* line = F.AddLine(250, 300, 350, 300);
  auto* circle = F.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{300, 300, 0}, 20));
  std::vector<std::pair<std::string, TColor>> messages;
  C.OnMessage = [&](TCADCanvas*, const std::string& M, TColor Col, bool IsPrompt) {
    EXPECT_FALSE(IsPrompt);
    messages.emplace_back(M, Col);
  };

  // An empty filter accepts everything but is active.
  C.LastHoverPos = TPoint{1, 1};
  C.SetPickFilter({}, nullptr, "Select a circle");
  EXPECT_TRUE(C.PickFilterActive);
  EXPECT_EQ(C.LastHoverPos, (TPoint{0x7FFFFFFF, 0x7FFFFFFF}));
  EXPECT_FALSE(C.RejectByPickFilter(line));
  EXPECT_TRUE(messages.empty());

  C.SetPickFilter({EntityClassOf<TCADCircle>()}, nullptr, "Select a circle");
  EXPECT_TRUE(C.RejectByPickFilter(line));
  EXPECT_FALSE(C.RejectByPickFilter(circle));
  EXPECT_FALSE(C.RejectByPickFilter(nullptr));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], (std::pair<std::string, TColor>{"Select a circle", 0x0000FF}));
  // The rollover follows the filter; the command's own pick does not.
  const TPoint p = F.Px(320, 300);
  C.UpdateHoverCandidates(p);
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{circle}));
  EXPECT_EQ(C.PickObjectAt(p, 10, {EntityClassOf<TCADLine>()}), line);

  C.SetPickFilter({}, [&](TDrawObject* E) { return E == line; }, "");
  EXPECT_TRUE(C.RejectByPickFilter(circle));
  EXPECT_EQ(messages.size(), 1u);  // no message to show

  C.ClearPickFilter();
  EXPECT_FALSE(C.PickFilterActive);
  EXPECT_TRUE(C.PickFilterClasses.empty());
  EXPECT_FALSE(C.PickFilterFunc);
  EXPECT_FALSE(C.RejectByPickFilter(circle));
  C.LastHoverPos = TPoint{5, 5};
  C.ClearPickFilter();  // none active: nothing
  EXPECT_EQ(C.LastHoverPos, (TPoint{5, 5}));
}

TEST(PickHandles, CompareHandlesDescendingNeverRaises) {
  struct Case {
    const char *A, *B;
    int Expected;
  };
  const Case cases[] = {
      {"8001", "8000", -1}, {"8000", "8001", 1}, {"FFFF", "8000", -1}, {"1A", "1a", 0},
      {"A", "9", -1},       {"ZZ", "1", 1},      {"ZZ", "", 0},        {"", "8000", 1},
      {"-1", "1", 1},       {"10000000000000000", "1", 1},  // beyond 64 bits reads as 0
      {"FFFFFFFFFFFFFFFF", "1", -1},
  };
  for (const Case& c : cases) {
    TCountedEntity a, b;
    a.Handle = c.A;
    b.Handle = c.B;
    EXPECT_EQ(CompareHandlesDescending(&a, &b), c.Expected) << c.A << " vs " << c.B;
  }
}

TEST_F(PickTest, HandlesThatAreNotHexadecimalDoNotStopPicking) {
  TCADLine* a = F.AddLine(250, 300, 350, 300);
  TCADLine* b = F.AddLine(300, 250, 300, 350);
  a->Handle = "G1";
  b->Handle = "$$";
  C.DrawingVars->SortEnts = 0;
  // Both read as 0: equal, so the draw order decides.
  EXPECT_EQ(At(F.Px(300, 300)), (std::vector<TDrawObject*>{b, a}));
}

// --- Rollover and cycling --------------------------------------------------------------------

class RolloverTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    // Three long lines 3 pixels apart; the middle one passes pixel row 297.
    l1 = F.AddLine(100, 300, 700, 300);
    l2 = F.AddLine(100, 303, 700, 303);
    l3 = F.AddLine(100, 306, 700, 306);
  }
  TCADLine *l1 = nullptr, *l2 = nullptr, *l3 = nullptr;
  const TPoint p{400, 297};
};

TEST_F(RolloverTest, CandidatesAndRepaints) {
  const int before = F.Host.Repaints;
  C.UpdateHoverCandidates(p);
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{l3, l2, l1}));
  EXPECT_EQ(C.HoverCount, 3);
  EXPECT_EQ(C.CycleIndex, 0);
  EXPECT_EQ(C.HoverCyclePos, p);
  EXPECT_EQ(C.LastHoverPos, p);
  const int afterFirst = F.Host.Repaints;
  EXPECT_GT(afterFirst, before);
  C.UpdateHoverCandidates(p);  // the pointer did not move
  EXPECT_EQ(F.Host.Repaints, afterFirst);
  // Nothing under the pointer, nothing before it either: no repaint.
  C.UpdateHoverCandidates(TPoint{50, 50});
  EXPECT_EQ(C.HoverCount, 0);
  const int afterEmpty = F.Host.Repaints;
  EXPECT_GT(afterEmpty, afterFirst);  // the highlight went away
  C.UpdateHoverCandidates(TPoint{51, 50});
  EXPECT_EQ(F.Host.Repaints, afterEmpty);
}

TEST_F(RolloverTest, CyclingChoiceSurvivesSmallMovesAndDecidesNearbyClicks) {
  C.UpdateHoverCandidates(p);
  EXPECT_TRUE(C.CycleHoverCandidate());
  EXPECT_EQ(C.CycleIndex, 1);
  EXPECT_EQ(C.GetCycledObjectAt(p), l2);
  // 8 pixels away the cycled candidate is what a click picks; 11 away the
  // collection decides again (l3 drawn last).
  EXPECT_EQ(C.GetCycledObjectAt(TPoint{p.X + 8, p.Y}), l2);
  EXPECT_EQ(C.PickObjectAt(TPoint{p.X + 8, p.Y}, 10), l2);
  EXPECT_EQ(C.GetCycledObjectAt(TPoint{p.X + 11, p.Y}), nullptr);
  EXPECT_EQ(C.PickObjectAt(TPoint{p.X + 11, p.Y}, 10), l3);
  EXPECT_EQ(C.GetCycledObjectAt(TPoint{p.X, p.Y - 11}), nullptr);
  EXPECT_EQ(C.PickObjectAt(TPoint{p.X + 8, p.Y}, 10, {}, [&](TDrawObject* E) { return E != l2; }), l3);
  // Typed input never uses the rollover choice.
  C.PickTyped = true;
  EXPECT_EQ(C.PickObjectAt(TPoint{p.X + 8, p.Y}, 10), l3);
  C.PickTyped = false;

  // A small move keeps the choice while the first candidate stays.
  C.UpdateHoverCandidates(TPoint{p.X + 5, p.Y});
  EXPECT_EQ(C.CycleIndex, 1);
  EXPECT_TRUE(C.CycleHoverCandidate());
  EXPECT_TRUE(C.CycleHoverCandidate());
  EXPECT_EQ(C.CycleIndex, 0);  // wrapped
  // Only l1 within the box (10, 13 and 16 pixels): the choice is reset.
  C.UpdateHoverCandidates(TPoint{400, 310});
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{l1}));
  EXPECT_EQ(C.CycleIndex, 0);
  EXPECT_FALSE(C.CycleHoverCandidate());
}

TEST_F(RolloverTest, RemovedEntitiesLeaveTheRollover) {
  C.UpdateHoverCandidates(p);
  C.CycleHoverCandidate();
  C.CycleHighlight = l2;
  C.ForcedPick = l2;
  C.RemoveObject(l2);
  EXPECT_TRUE(C.HoverCandidates.Empty());
  EXPECT_EQ(C.HoverCount, 0);
  EXPECT_EQ(C.GetCycledObjectAt(p), nullptr);
  EXPECT_EQ(C.CycleHighlight, nullptr);
  EXPECT_EQ(C.ForcedPick, nullptr);
  // The next pointer move computes them again.
  C.UpdateHoverCandidates(p);
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{l3, l1}));

  // An entity that leaves through undo: the last record adds l3.
  C.Undo();
  EXPECT_TRUE(C.HoverCandidates.Empty());
  C.UpdateHoverCandidates(TPoint{p.X + 1, p.Y});
  EXPECT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{l1}));
  // A new drawing drops everything.
  C.NewDrawing();
  EXPECT_TRUE(C.HoverCandidates.Empty());
  EXPECT_TRUE(C.Objects().Empty());
}

TEST_F(RolloverTest, SelectionCyclingList) {
  C.SetSelectionCycling(2);
  TDraftingUserSettings& user = ProcessSettings().DraftingUserDefaults;
  user.selCycleStatic = true;
  user.selCycleQuadrant = cqTopLeft;
  user.selCycleDistance = 33;
  user.selCycleTitleBar = false;
  F.Host.ScreenOffset = TPoint{100, 50};
  F.Host.ChooseIndex = 1;
  C.MouseIsDown = true;
  EXPECT_EQ(C.PickObjectAt(p, 10), l2);
  EXPECT_EQ(F.Host.PopupCalls, 1);
  EXPECT_EQ(F.Host.PopupPos, (TPoint{p.X + 100, p.Y + 50}));
  EXPECT_EQ(F.Host.PopupCandidates, (std::vector<TDrawObject*>{l3, l2, l1}));
  EXPECT_EQ(F.Host.Highlighted, (std::vector<TDrawObject*>{l3, l2, l1}));
  EXPECT_TRUE(F.Host.PopupStatic);
  EXPECT_EQ(F.Host.PopupQuadrant, 1);
  EXPECT_EQ(F.Host.PopupDistance, 33);
  EXPECT_FALSE(F.Host.PopupTitleBar);
  EXPECT_EQ(C.CycleHighlight, nullptr);
  EXPECT_FALSE(C.MouseIsDown);

  F.Host.ChooseIndex = -1;  // dismissed
  EXPECT_EQ(C.PickObjectAt(p, 10), nullptr);
  // One candidate: no list.
  EXPECT_EQ(C.PickObjectAt(TPoint{400, 310}, 10), l1);
  EXPECT_EQ(F.Host.PopupCalls, 2);

  EXPECT_TRUE(C.HasCycleCandidatesAt(p));
  EXPECT_FALSE(C.HasCycleCandidatesAt(TPoint{400, 310}));
  C.WaitingForPoint = true;
  EXPECT_FALSE(C.HasCycleCandidatesAt(p));
  EXPECT_FALSE(C.SelectionCyclingClick(p, false));
  C.WaitingForPoint = false;

  F.Host.ChooseIndex = 2;
  EXPECT_TRUE(C.SelectionCyclingClick(p, false));
  EXPECT_EQ(Items(C.GetSelection()), (std::vector<TDrawObject*>{l1}));
  F.Host.ChooseIndex = -1;
  EXPECT_TRUE(C.SelectionCyclingClick(p, false));
  EXPECT_EQ(Items(C.GetSelection()), (std::vector<TDrawObject*>{l1}));
  EXPECT_FALSE(C.SelectionCyclingClick(TPoint{400, 310}, false));

  C.SetSelectionCycling(-1);  // only the badge
  EXPECT_FALSE(C.HasCycleCandidatesAt(p));
  EXPECT_FALSE(C.SelectionCyclingClick(p, false));
  EXPECT_EQ(C.PickObjectAt(p, 10), l3);
}

TEST_F(PickTest, SelectionCyclingIsClampedAndOffClearsTheBadge) {
  C.SetSelectionCycling(5);
  EXPECT_EQ(C.GetSelectionCycling(), 2);
  C.SetSelectionCycling(-7);
  EXPECT_EQ(C.GetSelectionCycling(), -2);
  C.HoverCount = 4;
  C.SetSelectionCycling(0);
  EXPECT_EQ(C.HoverCount, 0);
}

// --- Click selection -------------------------------------------------------------------------

TEST_F(PickTest, PickAtCombinesByPickAdd) {
  TCADLine* a = F.AddLine(100, 100, 300, 100);
  TCADLine* b = F.AddLine(100, 400, 300, 400);
  const TPoint pa = F.Px(200, 100), pb = F.Px(200, 400), empty = F.Px(600, 250);
  using V = std::vector<TDrawObject*>;
  struct Step {
    TPoint At;
    bool Shift;
    V Expected;
  };
  struct Case {
    int PickAdd;
    std::vector<Step> Steps;
  };
  const Case cases[] = {
      {2, {{pa, false, V{a}}, {pb, false, V{a, b}}, {pa, true, V{b}}, {empty, false, V{b}}}},
      {1, {{pa, false, V{a}}, {pa, true, V{}}, {pb, true, V{b}}}},
      {0, {{pa, false, V{a}}, {pb, false, V{b}}, {pa, true, V{b, a}}, {empty, false, V{}}}},
      {3, {{pb, false, V{b}}, {pa, false, V{a}}, {empty, true, V{a}}}},
  };
  for (const Case& c : cases) {
    C.ClearSelection();
    C.SetPickAdd(c.PickAdd);
    for (const Step& s : c.Steps) {
      EXPECT_EQ(C.PickAt(s.At, s.Shift), !(s.At == empty));
      EXPECT_EQ(Items(C.GetSelection()), s.Expected) << "PICKADD " << c.PickAdd;
    }
  }
}

TEST_F(PickTest, PickAtRemoveModeFilterAndCycledChoice) {
  TCADLine* a = F.AddLine(100, 100, 300, 100);
  TCADLine* b = F.AddLine(100, 400, 300, 400);
  C.SelectObject(a);
  C.SelectRemoveMode = true;
  EXPECT_TRUE(C.PickAt(F.Px(200, 100), false));
  EXPECT_TRUE(C.GetSelection().Empty());
  EXPECT_TRUE(C.PickAt(F.Px(200, 400), false));
  EXPECT_TRUE(C.GetSelection().Empty());
  C.SelectRemoveMode = false;

  std::vector<std::string> messages;
  C.OnMessage = [&](TCADCanvas*, const std::string& M, TColor, bool) { messages.push_back(M); };
  C.SetPickFilter({EntityClassOf<TCADCircle>()}, nullptr, "Select a circle");
  EXPECT_TRUE(C.PickAt(F.Px(200, 100), false));
  EXPECT_TRUE(C.GetSelection().Empty());
  EXPECT_EQ(messages, std::vector<std::string>{"Select a circle"});
  C.ClearPickFilter();

  // Two lines under the pointer; the rollover cycled to the lower one.
  TCADLine* c = F.AddLine(100, 402, 300, 402);
  C.UpdateHoverCandidates(F.Px(200, 401));
  ASSERT_EQ(Items(C.HoverCandidates), (std::vector<TDrawObject*>{c, b}));
  C.CycleHoverCandidate();
  EXPECT_TRUE(C.PickAt(F.Px(203, 401), false));
  EXPECT_EQ(Items(C.GetSelection()), (std::vector<TDrawObject*>{b}));
  EXPECT_EQ(C.CycleIndex, 0);
}

TEST_F(PickTest, DeselectLockedTakesEditLockedEntitiesOut) {
  TCADLine* a = F.AddLine(100, 100, 300, 100);
  auto* locked = F.Add(std::make_unique<TCountedEntity>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}));
  locked->Locked = true;
  C.SelectObject(locked);
  C.SelectObject(a);
  EXPECT_TRUE(C.IsEditLocked(locked));
  EXPECT_FALSE(C.IsEditLocked(a));
  EXPECT_FALSE(C.IsEditLocked(nullptr));
  int notified = 0;
  C.OnSelectionChanged = [&](TCADCanvas*, const TDrawObjectList&) { ++notified; };
  EXPECT_EQ(C.DeselectLocked(), 1);
  EXPECT_EQ(Items(C.GetSelection()), (std::vector<TDrawObject*>{a}));
  EXPECT_FALSE(locked->IsSelected());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(C.DeselectLocked(), 0);
  EXPECT_EQ(notified, 1);
}

TEST_F(PickTest, PreviewFilterBits) {
  TCADLine* plain = F.AddLine(100, 100, 300, 100);
  TCADLine* locked = F.AddLine(100, 200, 300, 200);
  locked->SetLayer(C.GetOrCreateLayer("Locked"));
  locked->Layer->Locked = true;
  TCADHatch* hatch = AddSquareHatch(400, 100, 500, 200);
  TCADLine* member = F.AddLine(100, 300, 300, 300);
  C.DrawingVars->Groups.Add("G")->AddMember(member->Handle);
  struct Case {
    int Filter;
    bool Plain, Locked, Hatch, Member;
  };
  const Case cases[] = {{0, false, false, false, false},
                        {1, false, true, false, false},
                        {16, false, false, true, false},
                        {32, false, false, false, true},
                        {1 | 16 | 32, false, true, true, true}};
  for (const Case& c : cases) {
    C.PreviewFilter = c.Filter;
    EXPECT_EQ(C.IsPreviewFiltered(plain), c.Plain) << c.Filter;
    EXPECT_EQ(C.IsPreviewFiltered(locked), c.Locked) << c.Filter;
    EXPECT_EQ(C.IsPreviewFiltered(hatch), c.Hatch) << c.Filter;
    EXPECT_EQ(C.IsPreviewFiltered(member), c.Member) << c.Filter;
  }
}

TEST_F(PickTest, RequestEditCulvertSetsTheEntityOnlyDuringTheHandler) {
  TCADLine* a = F.AddLine(100, 100, 300, 100);
  C.RequestEditCulvert(a);  // no handler: nothing
  TDrawObject* seen = nullptr;
  C.OnEditCulvert = [&](TCADCanvas* S) { seen = S->EditingCulvert; };
  C.RequestEditCulvert(nullptr);
  EXPECT_EQ(seen, nullptr);
  C.RequestEditCulvert(a);
  EXPECT_EQ(seen, a);
  EXPECT_EQ(C.EditingCulvert, nullptr);
  C.OnEditCulvert = [](TCADCanvas*) { throw std::runtime_error("editor failed"); };
  EXPECT_THROW(C.RequestEditCulvert(a), std::runtime_error);
  EXPECT_EQ(C.EditingCulvert, nullptr);
}

}  // namespace
}  // namespace velmo::test

namespace velmo::test {
namespace {

// --- Draw-order positions ---------------------------------------------------------------------

TEST(DrawOrderIndex, PositionsAreCheckedRepairedOrRefused) {
  std::vector<std::unique_ptr<TCountedEntity>> owned;
  std::vector<TDrawObject*> items;
  for (int i = 0; i < 1000; ++i) {
    owned.push_back(std::make_unique<TCountedEntity>());
    items.push_back(owned.back().get());
  }
  velmo::TDrawOrderIndex index;
  EXPECT_EQ(index.Locate(items, items[5]), -1);  // nothing recorded, not near the end
  EXPECT_EQ(index.Locate(items, items[999]), 999);
  index.Rebuild(items);
  for (int i : {0, 1, 500, 999}) EXPECT_EQ(index.Locate(items, items[static_cast<std::size_t>(i)]), i);
  EXPECT_EQ(index.Locate(items, nullptr), -1);

  // Ten entities taken out in front: everything after them moved down by ten.
  TDrawObject* probe = items[700];
  items.erase(items.begin() + 100, items.begin() + 110);
  EXPECT_EQ(index.Locate(items, probe), 690);
  EXPECT_EQ(index.Locate(items, probe), 690);  // recorded again
  // The last one moved to the front: the others moved up by one; the moved
  // one is far from where it was recorded.
  std::rotate(items.begin(), items.begin() + 989, items.begin() + 990);
  EXPECT_EQ(items[0], owned[999].get());
  EXPECT_EQ(index.Locate(items, probe), 691);
  EXPECT_EQ(index.Locate(items, items[0]), -1);
  // A new entity at the end.
  TCountedEntity extra;
  items.push_back(&extra);
  EXPECT_EQ(index.Locate(items, &extra), static_cast<std::int64_t>(items.size()) - 1);
  // Far moves and unknown entities are refused, so the caller rebuilds.
  std::rotate(items.begin(), items.begin() + 500, items.end());
  EXPECT_EQ(index.Locate(items, probe), -1);
  TCountedEntity stranger;
  EXPECT_EQ(index.Locate(items, &stranger), -1);
  index.Rebuild(items);
  for (std::size_t i = 0; i < items.size(); i += 37) EXPECT_EQ(index.Locate(items, items[i]), static_cast<std::int64_t>(i));
}

TEST(DrawOrderIndex, CandidateOrderFollowsEveryEdit) {
  // 300 lines through the point (300, 300): every one is a candidate there,
  // so with SORTENTS bit 1 the candidates are the entity list read from its
  // end. Random edits reorder, remove and add lines between the picks.
  TPickFixture f;
  TCADCanvas& c = f.Canvas;
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t Mod) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % Mod;
  };
  const auto addSpoke = [&]() {
    const double a = next(3600) * 3.14159265358979 / 3600.0;
    f.AddLine(300 - 80 * std::cos(a), 300 - 80 * std::sin(a), 300 + 80 * std::cos(a), 300 + 80 * std::sin(a));
  };
  for (int i = 0; i < 300; ++i) addSpoke();
  const TPoint p = f.Px(300, 300);
  for (int step = 0; step < 150; ++step) {
    const auto& list = c.Objects().Items();
    TDrawObject* e = list[next(static_cast<std::uint32_t>(list.size()))];
    switch (next(5)) {
      case 0: c.SendToBack(e); break;
      case 1: c.BringToFront(e); break;
      case 2: c.RemoveObject(e); break;
      case 3: addSpoke(); break;
      default: c.MoveBelow(e, list[next(static_cast<std::uint32_t>(list.size()))]); break;
    }
    TDrawObjectList got{false};
    c.ObjectsAtPoint(p, 10, &got);
    const std::vector<TDrawObject*> expected(c.Objects().Items().rbegin(), c.Objects().Items().rend());
    ASSERT_EQ(got.Items(), expected) << "step " << step;
  }
}

}  // namespace
}  // namespace velmo::test
