// Object snaps at the canvas: for every snap mode and every entity kind of the
// drawing model, the pointer near the entity on a known view gives the
// snapped point, the marker's kind and the label; the passes' priorities;
// Tab cycling; one-shot overrides; special snaps; deferred snaps; the
// candidate list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "canvas/ObjectSnap.h"
#include "canvas/SnapGeometry.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "render/RecordingRenderContext.h"
#include "tests/canvas/CanvasTestSupport.h"

namespace velmo::test {
namespace {

// The view: 800 x 600 pixels, one pixel per unit, drawing point (x, y) at
// pixel (x, 600 - y). The aperture is 15 pixels, so 15 units.
class CanvasSnapsTest : public ::testing::Test {
 protected:
  TFakeHost host{800, 600};
  TCADCanvas c{&host};

  void SetUp() override {
    ShowPixelWindow(c);
    c.WaitingForPoint = true;
    // A line, a circle, a quarter arc, a polyline with a bulged segment, a
    // closed square, a point, two crossing lines and a hatch.
    AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0}));
    AddTo(c, std::make_unique<TCADCircle>(&c, TPoint3D{400, 300, 0}, 50));
    auto arc = std::make_unique<TCADArc>(&c);
    arc->AddPoint({650, 300, 0});
    arc->AddPoint({600 + 50 / std::numbers::sqrt2, 300 + 50 / std::numbers::sqrt2, 0});
    arc->AddPoint({600, 350, 0});
    arc->UpdateBounds();
    AddTo(c, std::move(arc));
    auto pl = std::make_unique<TCADPolyline>(&c);
    pl->AddVertex({100, 400, 0});
    pl->AddVertex({200, 400, 0});
    pl->AddVertex({200, 480, 0});
    pl->SetBulge(1, 1.0);  // a half circle about (200, 440) through (240, 440)
    pl->UpdateBounds();
    AddTo(c, std::move(pl));
    auto square = std::make_unique<TCADPolyline>(&c);
    for (const TPoint3D& p : {TPoint3D{500, 50, 0}, {560, 50, 0}, {560, 110, 0}, {500, 110, 0}}) square->AddVertex(p);
    square->Closed = true;
    square->UpdateBounds();
    AddTo(c, std::move(square));
    AddTo(c, std::make_unique<TCADPoint>(&c, TPoint3D{300, 50, 0}));
    AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{650, 450, 0}, TPoint3D{750, 550, 0}));
    AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{650, 550, 0}, TPoint3D{750, 450, 0}));
    auto hatch = std::make_unique<TCADHatch>(&c);
    for (const TPoint3D& p : {TPoint3D{300, 450, 0}, {380, 450, 0}, {380, 530, 0}, {300, 530, 0}}) hatch->AddPoint(p);
    hatch->UpdateBounds();
    AddTo(c, std::move(hatch));
  }

  static TPoint Pixel(const TPoint3D& P) {
    return TPoint{static_cast<int>(std::lround(P.X)), static_cast<int>(std::lround(600 - P.Y))};
  }
  const TOsnapResult& SnapAt(const TPoint3D& Cursor, TOsnapTypes Types) {
    c.OsnapTypes = Types;
    c.UpdateObjectSnap(Pixel(Cursor));
    return c.CurrentSnap;
  }
};

struct TSnapCase {
  const char* Name;
  TOsnapTypes Types;
  TPoint3D Cursor;
  TOsnapType Kind;
  TPoint3D Expected;
  const char* Label;
};

TEST_F(CanvasSnapsTest, EveryModeOnEveryEntityKind) {
  const double r2 = 50 / std::numbers::sqrt2;
  const TSnapCase cases[] = {
      {"line end", {ostEndpoint}, {103, 102, 0}, ostEndpoint, {100, 100, 0}, "Endpoint"},
      {"line midpoint", {ostMidpoint}, {151, 104, 0}, ostMidpoint, {150, 100, 0}, "Midpoint"},
      {"line nearest", {ostNearest}, {130, 106, 0}, ostNearest, {130, 100, 0}, "Nearest"},
      {"circle centre", {ostCenter}, {404, 302, 0}, ostCenter, {400, 300, 0}, "Center"},
      {"circle centre by its curve", {ostCenter}, {449, 301, 0}, ostCenter, {400, 300, 0}, "Center"},
      {"circle quadrant", {ostQuadrant}, {446, 303, 0}, ostQuadrant, {450, 300, 0}, "Quadrant"},
      {"circle nearest", {ostNearest}, {400, 356, 0}, ostNearest, {400, 350, 0}, "Nearest"},
      {"arc end", {ostEndpoint}, {647, 303, 0}, ostEndpoint, {650, 300, 0}, "Endpoint"},
      {"arc midpoint", {ostMidpoint}, {600 + r2 + 2, 300 + r2 - 1, 0}, ostMidpoint, {600 + r2, 300 + r2, 0}, "Midpoint"},
      {"arc quadrant", {ostQuadrant}, {603, 346, 0}, ostQuadrant, {600, 350, 0}, "Quadrant"},
      {"arc centre by its curve", {ostCenter}, {600 + r2, 300 + r2, 0}, ostCenter, {600, 300, 0}, "Center"},
      {"polyline vertex", {ostEndpoint}, {197, 402, 0}, ostEndpoint, {200, 400, 0}, "Endpoint"},
      {"polyline straight midpoint", {ostMidpoint}, {152, 397, 0}, ostMidpoint, {150, 400, 0}, "Midpoint"},
      {"polyline arc midpoint", {ostMidpoint}, {237, 442, 0}, ostMidpoint, {240, 440, 0}, "Midpoint"},
      {"polyline arc quadrant", {ostQuadrant}, {243, 438, 0}, ostQuadrant, {240, 440, 0}, "Quadrant"},
      {"polyline arc centre", {ostCenter}, {238, 441, 0}, ostCenter, {200, 440, 0}, "Center"},
      {"closed polyline geometric centre", {ostGeometricCenter}, {533, 78, 0}, ostGeometricCenter, {530, 80, 0},
       "Geometric Center"},
      {"point node", {ostNode}, {303, 47, 0}, ostNode, {300, 50, 0}, "Node"},
      {"intersection", {ostIntersection}, {703, 502, 0}, ostIntersection, {700, 500, 0}, "Intersection"},
      {"apparent intersection", {ostApparentInt}, {698, 503, 0}, ostApparentInt, {700, 500, 0},
       "Apparent Intersection"},
      {"hatch corner", {ostEndpoint}, {303, 448, 0}, ostEndpoint, {300, 450, 0}, "Endpoint"},
      {"hatch edge midpoint", {ostMidpoint}, {338, 452, 0}, ostMidpoint, {340, 450, 0}, "Midpoint"},
  };
  for (const TSnapCase& k : cases) {
    const TOsnapResult& s = SnapAt(k.Cursor, k.Types);
    ASSERT_TRUE(s.Found) << k.Name;
    EXPECT_EQ(s.Kind, k.Kind) << k.Name;
    EXPECT_NEAR(s.Point.X, k.Expected.X, 1e-9) << k.Name;
    EXPECT_NEAR(s.Point.Y, k.Expected.Y, 1e-9) << k.Name;
    EXPECT_EQ(s.ScreenPoint, c.WorldToScreen(s.Point)) << k.Name;
    EXPECT_EQ(SnapTypeName(s.Kind), k.Label) << k.Name;
  }
}

TEST_F(CanvasSnapsTest, PerpendicularAndTangentMeasureFromTheBasePoint) {
  // From (130, 50) the foot on the line lies at (130, 100), far from the
  // cursor: accepted because the cursor is on the line.
  c.SetCommandBasePoint(true, {130, 50, 0});
  const TOsnapResult& foot = SnapAt({180, 102, 0}, {ostPerpendicular});
  ASSERT_TRUE(foot.Found);
  EXPECT_EQ(foot.Kind, ostPerpendicular);
  EXPECT_NEAR(foot.Point.X, 130, 1e-9);
  EXPECT_NEAR(foot.Point.Y, 100, 1e-9);
  // With nearest on too, the foot itself must be under the cursor.
  EXPECT_NE(SnapAt({180, 102, 0}, {ostPerpendicular, ostNearest}).Kind, ostPerpendicular);
  // Beyond the line's end the foot lies on its extension.
  c.SetCommandBasePoint(true, {250, 50, 0});
  EXPECT_NEAR(SnapAt({195, 101, 0}, {ostPerpendicular}).Point.X, 250, 1e-9);
  // On the circle: of the two points on the line through the centre, the
  // one nearer the cursor.
  c.SetCommandBasePoint(true, {400, 200, 0});
  const TOsnapResult& onCircle = SnapAt({402, 348, 0}, {ostPerpendicular});
  EXPECT_NEAR(onCircle.Point.Y, 350, 1e-9);
  // Tangent from (400, 400): the points at 30 and 150 degrees.
  c.SetCommandBasePoint(true, {400, 400, 0});
  const TOsnapResult& tangent = SnapAt({445, 326, 0}, {ostTangent});
  ASSERT_TRUE(tangent.Found);
  EXPECT_EQ(tangent.Kind, ostTangent);
  EXPECT_NEAR(tangent.Point.X, 400 + 25 * std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(tangent.Point.Y, 325, 1e-9);
  EXPECT_EQ(SnapTypeName(tangent.Kind), "Tangent");
  // Without a base point neither is offered.
  c.SetCommandBasePoint(false, {});
  EXPECT_FALSE(SnapAt({180, 102, 0}, {ostPerpendicular}).Found);
}

TEST_F(CanvasSnapsTest, PassesDecideBetweenKinds) {
  // An end within the aperture wins over a nearer intersection: pass 1 ends
  // the search.
  c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{110, 90, 0}, TPoint3D{110, 120, 0}));
  EXPECT_EQ(SnapAt({109, 101, 0}, {ostEndpoint, ostIntersection}).Kind, ostEndpoint);
  EXPECT_EQ(SnapAt({109, 101, 0}, {ostIntersection}).Kind, ostIntersection);
  // Midpoint and quadrant share a pass: the nearer wins.
  EXPECT_EQ(SnapAt({446, 303, 0}, {ostMidpoint, ostQuadrant}).Kind, ostQuadrant);
  // The arc's end within the aperture wins over its far centre.
  EXPECT_EQ(SnapAt({647, 303, 0}, {ostEndpoint, ostCenter}).Kind, ostEndpoint);
  // Snaps off: nothing.
  c.OsnapEnabled = false;
  EXPECT_FALSE(SnapAt({103, 102, 0}, {ostEndpoint}).Found);
}

TEST_F(CanvasSnapsTest, HiddenLayersIsolationAndADraggedVertexOfferNothing) {
  c.GetOrCreateLayer("Off")->Visible = false;
  TDrawObject* line = c.Objects()[0];
  line->SetLayer(c.FindLayer("Off"));
  EXPECT_FALSE(SnapAt({103, 102, 0}, {ostEndpoint}).Found);
  line->SetLayer(c.FindLayer("0"));
  line->Hidden = true;
  EXPECT_FALSE(SnapAt({103, 102, 0}, {ostEndpoint}).Found);
  line->Hidden = false;
  // While vertex 0 is dragged: its end offers nothing, the other end does.
  c.SnapExcludeObject = line;
  c.SnapExcludeVertex = 0;
  EXPECT_FALSE(SnapAt({103, 102, 0}, {ostEndpoint}).Found);
  EXPECT_TRUE(SnapAt({197, 102, 0}, {ostEndpoint}).Found);
  // A dragged circle offers none of its whole-entity snaps.
  c.SnapExcludeObject = c.Objects()[1];
  c.SnapExcludeVertex = -1;
  EXPECT_FALSE(SnapAt({404, 302, 0}, {ostCenter, ostQuadrant}).Found);
}

TEST_F(CanvasSnapsTest, ManyCandidatesSkipIntersections) {
  for (int i = 0; i <= MaxIntersectionCandidates; ++i)
    c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{690, 480, 0}, TPoint3D{710, 520 + i * 1e-6, 0}));
  EXPECT_FALSE(SnapAt({703, 502, 0}, {ostIntersection}).Found);
}

TEST_F(CanvasSnapsTest, ZeroViewScaleUsesTheSmallestScale) {
  TViewportParams view;
  EXPECT_EQ(c.SnapViewScale(view), 1.0);
  c.SetViewWindow(0, 1e9, 0, 1e9);
  EXPECT_GE(c.SnapViewScale(view), 1e-4);
}

TEST_F(CanvasSnapsTest, TabCyclesThroughTheCandidates) {
  // The line's left end, its nearest point and the crossing vertical line:
  // end, intersection, nearest.
  c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{108, 90, 0}, TPoint3D{108, 130, 0}));
  c.OsnapTypes = TOsnapTypes{ostEndpoint, ostIntersection, ostNearest};
  c.LastMousePos = Pixel({104, 101, 0});
  c.UpdateObjectSnap(c.LastMousePos);
  ASSERT_EQ(c.CurrentSnap.Kind, ostEndpoint);
  const TOsnapResult first = c.CurrentSnap;
  ASSERT_TRUE(c.CycleObjectSnap());
  ASSERT_GE(c.SnapCycleCandidates.size(), 3u);
  EXPECT_NE(c.CurrentSnap, first);
  for (std::size_t i = 1; i < c.SnapCycleCandidates.size(); ++i) EXPECT_TRUE(c.CycleObjectSnap());
  EXPECT_EQ(c.CurrentSnap, first);  // round to the snap current before the first Tab
  EXPECT_EQ(c.CursorPoint, first.Point);
  // Moving within the aperture keeps the cycled snap; further starts afresh.
  ASSERT_TRUE(c.CycleObjectSnap());
  const TOsnapResult cycled = c.CurrentSnap;
  c.UpdateObjectSnap(Pixel({110, 103, 0}));
  EXPECT_EQ(c.CurrentSnap, cycled);
  c.UpdateObjectSnap(Pixel({160, 103, 0}));
  EXPECT_EQ(c.SnapCycleIndex, -1);
  EXPECT_EQ(c.CurrentSnap.Kind, ostNearest);
  // A single candidate starts no cycle; no point input, no cycle.
  c.OsnapTypes = TOsnapTypes{ostNode};
  c.LastMousePos = Pixel({303, 47, 0});
  EXPECT_FALSE(c.CycleObjectSnap());
  c.WaitingForPoint = false;
  EXPECT_FALSE(c.CycleObjectSnap());
}

TEST_F(CanvasSnapsTest, CandidateListOrderAndDuplicates) {
  TViewportParams view;
  c.SnapViewScale(view);
  TDrawObjectList near{false};
  c.ObjectsNearPoint({104, 101, 0}, &near, 15);
  const auto list = CollectSnapCandidates(Pixel({104, 101, 0}), view, {104, 101, 0},
                                          TOsnapTypes{ostNearest, ostEndpoint, ostExtension}, &near, 15, 225,
                                          nullptr, -1, nullptr, false, false, {});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Kind, ostEndpoint);  // first though the nearest point is closer
  EXPECT_EQ(list[1].Kind, ostNearest);
  // Two coinciding ends give one entry.
  c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{100, 100, 0}, TPoint3D{100, 50, 0}));
  near.Clear();
  c.ObjectsNearPoint({104, 101, 0}, &near, 15);
  const auto ends = CollectSnapCandidates(Pixel({104, 101, 0}), view, {104, 101, 0}, TOsnapTypes{ostEndpoint},
                                          &near, 15, 225, nullptr, -1, nullptr, false, false, {});
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_TRUE(CollectSnapCandidates({}, view, {}, TOsnapTypes{ostEndpoint}, nullptr, 15, 225, nullptr, -1, nullptr,
                                    false, false, {})
                  .empty());
}

TEST_F(CanvasSnapsTest, OverridesSaveTheRunningSnapsOnce) {
  c.OsnapTypes = TOsnapTypes{ostEndpoint, ostMidpoint};
  std::vector<std::string> messages;
  c.OnMessage = [&](TCADCanvas*, const std::string& M, TColor, bool) { messages.push_back(M); };
  c.SetOsnapOverride(TOsnapTypes{ostCenter}, -1, "_cen of");
  c.SetOsnapOverride(TOsnapTypes{}, -1, "_non");
  EXPECT_FALSE(c.OsnapEnabled);  // "_non" switches snapping off until the restore
  EXPECT_EQ(c.DrawingVars->DraftingSettings.os3DMode & 1, 1);
  EXPECT_EQ(messages, (std::vector<std::string>{"_cen of", "_non"}));
  c.RestoreOsnapOverride();
  EXPECT_TRUE(c.OsnapEnabled);
  EXPECT_EQ(c.OsnapTypes, (TOsnapTypes{ostEndpoint, ostMidpoint}));
  EXPECT_FALSE(c.OsnapOverrideActive);
  // A 3-D override: no 2-D kinds, the 3-D mask given.
  c.SetOsnapOverride(TOsnapTypes{}, 4, "_zmid of");
  EXPECT_TRUE(c.OsnapEnabled);
  EXPECT_TRUE(c.OsnapTypes.IsEmpty());
  EXPECT_EQ(c.DrawingVars->DraftingSettings.os3DMode, 4);
  c.RestoreOsnapOverride();
  EXPECT_EQ(c.DrawingVars->DraftingSettings.os3DMode, 139);
}

TEST_F(CanvasSnapsTest, SpecialSnapsTakeTheirClicks) {
  std::vector<std::string> prompts;
  c.OnMessage = [&](TCADCanvas*, const std::string& M, TColor, bool) { prompts.push_back(M); };
  struct TCase {
    int Mode;
    const char* First;
    const char* Second;
    TPoint3D Expected;
  };
  // First click (1, 2, 3), second click (7, 8, 9).
  const TCase cases[] = {
      {3, "_m2p First point of mid:", "Second point of mid:", {4, 5, 6}},
      {4, ".X of", "(need YZ):", {1, 8, 9}},   {5, ".Y of", "(need XZ):", {7, 2, 9}},
      {6, ".Z of", "(need XY):", {7, 8, 3}},   {7, ".XY of", "(need Z):", {1, 2, 9}},
      {8, ".XZ of", "(need Y):", {1, 8, 3}},   {9, ".YZ of", "(need X):", {7, 2, 3}},
  };
  for (const TCase& k : cases) {
    prompts.clear();
    c.StartSpecialSnap(k.Mode);
    c.CursorPoint = {1, 2, 3};
    EXPECT_FALSE(c.ApplySpecialSnapClick()) << k.Mode;
    c.CursorPoint = {7, 8, 9};
    EXPECT_TRUE(c.ApplySpecialSnapClick()) << k.Mode;
    EXPECT_EQ(c.CursorPoint, k.Expected) << k.Mode;
    EXPECT_FALSE(c.SpecialSnapPending());
    EXPECT_EQ(prompts, (std::vector<std::string>{k.First, k.Second})) << k.Mode;
  }
  // From: the base becomes the last point for a relative offset.
  prompts.clear();
  c.StartSpecialSnap(2);
  c.CursorPoint = {10, 20, 0};
  EXPECT_FALSE(c.ApplySpecialSnapClick());
  EXPECT_TRUE(c.LastPointValid);
  EXPECT_EQ(c.LastPoint, (TPoint3D{10, 20, 0}));
  EXPECT_EQ(prompts, (std::vector<std::string>{"_from Base point:", "<Offset>:"}));
  // A temporary tracking point.
  c.StartSpecialSnap(1);
  c.CursorPoint = {5, 5, 0};
  EXPECT_FALSE(c.ApplySpecialSnapClick());
  ASSERT_EQ(c.TrackPoints.size(), 1u);
  EXPECT_EQ(c.TrackPoints[0].Caption, "Temporary track point");
  EXPECT_TRUE(c.TempTrackingActive);
}

TEST_F(CanvasSnapsTest, APendingSpecialSnapTakesTheViewsClick) {
  c.StartSpecialSnap(3);
  c.OsnapTypes = TOsnapTypes{ostEndpoint};
  c.MouseMove(velmo::ssNone, 103, 600 - 102);
  int presses = 0;
  c.OnMouseDown = [&](TCADCanvas*, velmo::TMouseButton, velmo::TShiftState, int, int) { ++presses; };
  c.MouseDown(velmo::mbLeft, velmo::ssNone, 103, 600 - 102);
  c.MouseUp(velmo::mbLeft, velmo::ssNone, 103, 600 - 102);
  EXPECT_EQ(presses, 0);  // the first click only advanced the special snap
  c.MouseMove(velmo::ssNone, 197, 600 - 102);
  c.MouseDown(velmo::mbLeft, velmo::ssNone, 197, 600 - 102);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(c.CursorPoint, (TPoint3D{150, 100, 0}));  // mid between the two snapped ends
}

TEST_F(CanvasSnapsTest, DeferredPerpendicularFromTheFirstPoint) {
  c.OsnapTypes = TOsnapTypes{ostPerpendicular};
  c.SetTrackingEnabled(true);
  c.UpdateObjectSnap(Pixel({150, 103, 0}));
  ASSERT_TRUE(c.DeferredPending);
  EXPECT_EQ(c.CurrentSnap.Kind, ostPerpendicular);
  EXPECT_EQ(c.CurrentSnap.Point, (TPoint3D{150, 100, 0}));
  ASSERT_TRUE(c.AcquireTrackingPoint());
  TPoint3D first;
  ASSERT_TRUE(c.ApplyTracking({170, 40, 0}, first));
  EXPECT_EQ(first, (TPoint3D{170, 100, 0}));
  c.ClearTracking();
  EXPECT_FALSE(c.ApplyTracking({170, 40, 0}, first));
  EXPECT_EQ(first, (TPoint3D{170, 40, 0}));
  // During a grip drag no deferred snap is offered.
  c.SnapExcludeObject = c.Objects()[1];
  c.UpdateObjectSnap(Pixel({150, 103, 0}));
  EXPECT_FALSE(c.DeferredPending);
}

TEST_F(CanvasSnapsTest, TheMarkerDrawsItsKindsShape) {
  TRecordingRC rc;
  TOsnapResult snap{ostEndpoint, {0, 0, 0}, {50, 60}, true};
  DrawOsnapMarker(rc, snap, c.SnapColor, 8);
  const auto squares = rc.CallsOf("Rectangle");
  ASSERT_EQ(squares.size(), 1u);
  EXPECT_EQ(squares[0].Args, (std::vector<std::int32_t>{42, 52, 59, 69}));
  EXPECT_EQ(squares[0].Pen.Color, c.SnapColor);
  const std::size_t before = rc.Calls.size();
  snap.Kind = ostExtension;
  DrawOsnapMarker(rc, snap, c.SnapColor, 8);
  EXPECT_EQ(rc.Calls.size(), before);  // extension and parallel draw nothing
}

}  // namespace
}  // namespace velmo::test
