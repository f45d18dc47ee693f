// Selecting by area: the rectangle and polygon tests, window and crossing
// rectangles, polygons and fences, previews and their keys, the command
// selection window, lassos and object groups; dense drawings against
// brute-force expectations.
//
// The canvas shows drawing units as pixels: drawing point (x, y) is pixel
// (x, height - y).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

using V = std::vector<TDrawObject*>;

std::set<TDrawObject*> AsSet(const TDrawObjectList& L) { return std::set<TDrawObject*>(L.begin(), L.end()); }

// --- Free routines -----------------------------------------------------------------------

TEST(AreaGeometry, SegmentsCrossProperly) {
  struct Case {
    TPoint3D A1, A2, B1, B2;
    bool Expected;
  };
  const Case cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},   // an X
      {{0, 0}, {10, 0}, {5, 0}, {5, 5}, false},     // touching at an end point
      {{0, 0}, {10, 0}, {5, -5}, {5, 0}, false},    // touching from below
      {{0, 0}, {10, 0}, {2, 0}, {8, 0}, false},     // collinear overlap
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, false},     // apart
      {{0, 0}, {10, 0}, {5, -1}, {5, 1}, true},
      {{0, 0, 7}, {10, 0, -3}, {5, -1, 2}, {5, 1, 9}, true},  // Z ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsCrossProperly(c.A1, c.A2, c.B1, c.B2), c.Expected);
    EXPECT_EQ(SegmentsCrossProperly(c.B1, c.B2, c.A1, c.A2), c.Expected);
  }
}

TEST(AreaGeometry, PointInWorldPolygonAndBounds) {
  // A concave "U": (0,0) (30,0) (30,30) (20,30) (20,10) (10,10) (10,30) (0,30).
  const TPoint3DArray u = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
  struct Case {
    TPoint3D P;
    bool Inside;
  };
  const Case cases[] = {{{5, 5}, true},   {{15, 5}, true},   {{15, 20}, false}, {{25, 20}, true},
                        {{35, 5}, false}, {{-1, 5}, false},  {{5, 29.9}, true}, {{15, 10.1}, false}};
  for (const Case& c : cases) EXPECT_EQ(PointInWorldPolygon(c.P, u), c.Inside) << c.P.X << "," << c.P.Y;
  EXPECT_FALSE(PointInWorldPolygon(TPoint3D{1, 1}, TPoint3DArray{}));

  TBoundingBox b;
  PointsBounds2D(b, TPoint3DArray{{3, -2, 5}, {-1, 4, -9}, {2, 2, 0}});
  EXPECT_EQ(b, (TBoundingBox{-1, -2, -1e30, 3, 4, 1e30}));
  PointsBounds2D(b, TPoint3DArray{});
  EXPECT_TRUE(BoxIsEmpty(b));
}

TEST(AreaSettings, PreviewSwitchesAlphaAndRectangleBox) {
  TPickFixture f;
  TCADCanvas& c = f.Canvas;
  struct Case {
    int Preview;
    bool Idle, During;
  };
  for (const Case& k : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
    c.SelectionPreview = k.Preview;
    EXPECT_EQ(c.SelectionPreviewEnabled(false), k.Idle);
    EXPECT_EQ(c.SelectionPreviewEnabled(true), k.During);
  }
  struct Alpha {
    int Area, Opacity, Expected;
  };
  // Opacity * 255 / 100 ties to even: 25 -> 63.75 -> 64; 50 -> 127.5 -> 128;
  // 10 -> 25.5 -> 26; 30 -> 76.5 -> 76.
  const Alpha alphas[] = {{0, 25, 0},  {1, 25, 64},  {1, 50, 128}, {1, 10, 26},
                          {1, 30, 76}, {1, 150, 255}, {1, -5, 0},  {2, 100, 255}};
  for (const Alpha& a : alphas) {
    c.SelectionArea = a.Area;
    c.SelectionAreaOpacity = a.Opacity;
    EXPECT_EQ(c.SelectionAreaAlpha(), a.Expected) << a.Opacity;
  }
  TBoundingBox box;
  c.ScreenRectToWorldBox(box, TPoint{300, 100}, TPoint{100, 500});
  EXPECT_EQ(box, (TBoundingBox{100, 100, -1e30, 300, 500, 1e30}));
}

TEST(AreaSelection, BatchRemovalFromTheSelectionManager) {
  TSelectionManager s;
  TCountedEntity a, b, c, d;
  for (TDrawObject* e : {&a, &b, &c, &d}) s.Add(e);
  s.BeginRemoval();
  s.Remove(&b);
  s.Remove(&d);
  s.Remove(&a);
  s.Add(&a);  // back again: at the end
  EXPECT_FALSE(b.IsSelected());
  s.EndRemoval();
  EXPECT_EQ(s.Items.Items(), (V{&c, &a}));
  EXPECT_TRUE(a.IsSelected());
  s.EndRemoval();  // no batch open: nothing
  s.Remove(&c);
  EXPECT_EQ(s.Items.Items(), (V{&a}));
}

// --- Rectangles ---------------------------------------------------------------------------

class AreaTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope Restore;
};

TEST_F(AreaTest, RectangleTestComparesBoundingBoxes) {
  const TBoundingBox box{100, 100, -1e30, 300, 300, 1e30};
  TLayer* locked = C.GetOrCreateLayer("Locked");
  locked->Locked = true;
  struct Case {
    TPoint3D A, B;
    bool Locked;
    bool Window, Crossing;
  };
  const Case cases[] = {
      {{100, 100}, {300, 300}, false, true, true},   // exactly the box: borders count
      {{150, 150}, {200, 200}, false, true, true},
      {{250, 250}, {350, 350}, false, false, true},  // partly inside
      {{300, 300}, {400, 400}, false, false, true},  // touches the corner
      {{310, 310}, {400, 400}, false, false, false},
      {{150, 150}, {200, 200}, true, false, false},  // locked layer
      {{50, 150}, {350, 150}, false, false, true},   // passes through
  };
  for (const Case& c : cases) {
    TCADLine* l = F.AddLine(c.A.X, c.A.Y, c.B.X, c.B.Y);
    if (c.Locked) l->SetLayer(locked);
    EXPECT_EQ(C.ObjectInSelectionBox(l, box, false), c.Window) << c.A.X << "," << c.A.Y;
    EXPECT_EQ(C.ObjectInSelectionBox(l, box, true), c.Crossing) << c.A.X << "," << c.A.Y;
  }
  // No bounds: never in an area.
  auto* empty = F.Add(std::make_unique<TCountedEntity>(nullptr));
  EXPECT_FALSE(C.ObjectInSelectionBox(empty, box, true));
  EXPECT_FALSE(C.ObjectInSelectionPolygon(empty, TPoint3DArray{{0, 0}, {500, 0}, {500, 500}}, 1, box));
  // A pick filter that refuses lines.
  TCADLine* inside = F.AddLine(150, 150, 200, 200);
  C.SetPickFilter({EntityClassOf<TCADCircle>()}, nullptr, "");
  EXPECT_FALSE(C.ObjectInSelectionBox(inside, box, true));
  C.ClearPickFilter();
  EXPECT_TRUE(C.ObjectInSelectionBox(inside, box, true));
}

TEST_F(AreaTest, SelectInRectByPickAddAndShift) {
  TCADLine* a = F.AddLine(100, 100, 150, 150);
  TCADLine* b = F.AddLine(400, 100, 450, 150);
  const TPoint aFrom = F.Px(90, 160), aTo = F.Px(160, 90);
  const TPoint allFrom = F.Px(90, 160), allTo = F.Px(460, 90);

  // PICKADD 0: a window over a while b is selected leaves only a.
  C.SetPickAdd(0);
  C.SelectObject(b);
  C.SelectInRect(aFrom, aTo, false, false);
  EXPECT_EQ(Items(C.GetSelection()), (V{a}));
  EXPECT_EQ(C.LastSelectionBox, (TBoundingBox{90, 90, -1e30, 160, 160, 1e30}));
  EXPECT_FALSE(C.LastSelectionCrossing);
  EXPECT_EQ(C.SelectionRectCount, 1);
  // PICKADD 0 with Shift adds.
  C.SelectInRect(F.Px(390, 160), F.Px(460, 90), true, true);
  EXPECT_EQ(Items(C.GetSelection()), (V{a, b}));
  EXPECT_TRUE(C.LastSelectionCrossing);

  // PICKADD 2: Shift removes everything the window catches.
  C.SetPickAdd(2);
  C.SelectInRect(allFrom, allTo, false, true);
  EXPECT_TRUE(C.GetSelection().Empty());
  EXPECT_FALSE(a->IsSelected());
  C.SelectInRect(aFrom, aTo, false, false);
  C.SelectInRect(F.Px(390, 160), F.Px(460, 90), false, false);
  EXPECT_EQ(Items(C.GetSelection()), (V{a, b}));
  EXPECT_EQ(C.SelectionRectCount, 5);

  // A rectangle that only touches a's box: a crossing catches it, a window
  // does not.
  C.ClearSelection();
  C.SelectInRect(F.Px(150, 200), F.Px(200, 150), false, false);
  EXPECT_TRUE(C.GetSelection().Empty());
  C.SelectInRect(F.Px(150, 200), F.Px(200, 150), true, false);
  EXPECT_EQ(Items(C.GetSelection()), (V{a}));
}

// --- Polygons and fences ------------------------------------------------------------------

TEST_F(AreaTest, PolygonWindowCrossingAndFence) {
  auto* circle = F.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{300, 300, 0}, 50));
  TCADLine* h = F.AddLine(100, 100, 200, 100);
  TCADLine* v = F.AddLine(150, 50, 150, 110);
  const TPoint3DArray around = {{200, 200}, {400, 200}, {400, 400}, {200, 400}};
  const TPoint3DArray insideRing = {{280, 280}, {320, 280}, {320, 320}, {280, 320}};
  const TPoint3DArray overRing = {{330, 280}, {400, 280}, {400, 320}, {330, 320}};
  const TPoint3DArray fence2 = {{120, 60}, {160, 120}};    // crosses h at x 146.7, v at y 105
  const TPoint3DArray missFence = {{110, 20}, {190, 20}};  // crosses nothing
  struct Case {
    const char* Name;
    TPoint3DArray Polygon;
    int Mode;
    V Expected;
  };
  const Case cases[] = {
      {"window around the circle", around, 0, V{circle}},
      {"crossing inside the ring", insideRing, 1, V{}},
      {"window inside the ring", insideRing, 0, V{}},
      {"crossing over the ring", overRing, 1, V{circle}},
      {"window over the ring", overRing, 0, V{}},
      {"two-point fence", fence2, 2, V{h, v}},
      {"two-point window polygon", fence2, 0, V{}},
      {"fence crossing nothing", missFence, 2, V{}},
      {"one point", TPoint3DArray{{150, 100}}, 2, V{}},
  };
  for (const Case& c : cases) {
    C.ClearSelection();
    C.SelectByPolygon(c.Polygon, c.Mode, false);
    EXPECT_EQ(Items(C.GetSelection()), c.Expected) << c.Name;
  }
  // Remove takes the caught entities out again.
  C.SelectAll();
  C.SelectByPolygon(fence2, 2, true);
  EXPECT_EQ(Items(C.GetSelection()), (V{circle}));
}

TEST_F(AreaTest, LassoEnds) {
  TCADLine* h = F.AddLine(100, 100, 200, 100);
  TCADLine* v = F.AddLine(150, 50, 150, 110);
  struct Case {
    std::vector<TPoint> Points;
    int Count, Mode;
    bool Remove;
    V Before, After;
  };
  const std::vector<TPoint> fence = {F.Px(120, 60), F.Px(160, 120), F.Px(999, 999)};
  const std::vector<TPoint> box = {F.Px(90, 40), F.Px(210, 40), F.Px(210, 120), F.Px(90, 120)};
  const Case cases[] = {
      {fence, 2, 2, false, V{}, V{h, v}},  // a fence of two points
      {fence, 2, 0, false, V{}, V{}},      // a window lasso of two points: nothing
      {fence, 2, 1, false, V{}, V{}},
      {box, 4, 0, false, V{}, V{h, v}},
      {box, 4, 0, true, V{h, v}, V{}},     // Shift: removed
      {box, 3, 0, false, V{}, V{}},        // a window triangle: both cross its long side
      {box, 3, 1, false, V{}, V{h, v}},    // the same as a crossing
      {box, 9, 1, false, V{}, V{h, v}},    // a count beyond the points uses those there are
  };
  for (const Case& c : cases) {
    C.ClearSelection();
    for (TDrawObject* e : c.Before) C.SelectObject(e);
    C.LassoActive = true;
    C.State = cstSelecting;
    C.LassoPoints = c.Points;
    C.LassoCount = c.Count;
    C.LassoCrossing = c.Mode;
    C.FinishLasso(c.Remove);
    EXPECT_EQ(Items(C.GetSelection()), c.After) << c.Count << " points, mode " << c.Mode;
    EXPECT_FALSE(C.LassoActive);
    EXPECT_EQ(C.State, cstNone);
    EXPECT_EQ(C.LassoCount, 0);
  }
}

// --- Groups ---------------------------------------------------------------------------------

TEST_F(AreaTest, SelectingAGroupMemberSelectsItsPickableMembers) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  TCADLine* b = F.AddLine(400, 400, 500, 400);
  TCADLine* lockedMember = F.AddLine(400, 300, 500, 300);
  lockedMember->SetLayer(C.GetOrCreateLayer("Locked"));
  lockedMember->Layer->Locked = true;
  TCADLine* other = F.AddLine(600, 100, 700, 100);
  TCADGroup* g = C.DrawingVars->Groups.Add("G");
  for (TDrawObject* e : {static_cast<TDrawObject*>(a), static_cast<TDrawObject*>(b),
                         static_cast<TDrawObject*>(lockedMember)})
    g->AddMember(e->Handle);
  g->AddMember("FFFFF");  // no such entity
  const TPoint3DArray aroundA = {{90, 90}, {210, 90}, {210, 110}, {90, 110}};

  int notified = 0;
  C.OnSelectionChanged = [&](TCADCanvas*, const TDrawObjectList&) { ++notified; };
  ProcessSettings().PICKSTYLE = 1;
  C.SelectByPolygon(aroundA, 0, false);
  EXPECT_EQ(Items(C.GetSelection()), (V{a, b}));
  EXPECT_EQ(notified, 1);
  // Deselecting a member deselects the others.
  C.SelectByPolygon(aroundA, 0, true);
  EXPECT_TRUE(C.GetSelection().Empty());
  // A click and a window follow the same rule.
  C.PickSelect(b, false);
  EXPECT_EQ(AsSet(C.GetSelection()), (std::set<TDrawObject*>{a, b}));
  C.ClearSelection();
  C.SelectInRect(F.Px(90, 120), F.Px(210, 80), false, false);
  EXPECT_EQ(AsSet(C.GetSelection()), (std::set<TDrawObject*>{a, b}));
  C.SetPickAdd(2);
  C.SelectInRect(F.Px(390, 420), F.Px(510, 380), false, true);
  EXPECT_TRUE(C.GetSelection().Empty());

  // Not selectable, or PICKSTYLE without bit 1: only the entity itself.
  g->Selectable = false;
  C.SelectByPolygon(aroundA, 0, false);
  EXPECT_EQ(Items(C.GetSelection()), (V{a}));
  g->Selectable = true;
  C.ClearSelection();
  ProcessSettings().PICKSTYLE = 2;
  C.SelectByPolygon(aroundA, 0, false);
  EXPECT_EQ(Items(C.GetSelection()), (V{a}));
  EXPECT_FALSE(other->IsSelected());
}

// --- Previews -------------------------------------------------------------------------------

TEST_F(AreaTest, PreviewKeysAndRecomputation) {
  TCADLine* a = F.AddLine(100, 100, 150, 150);
  C.PreviewFilter = 0;
  const TPoint p1 = F.Px(90, 160), p2 = F.Px(160, 90);
  C.PreviewRectSelection(p1, p2, 0);
  EXPECT_EQ(C.PreviewKey, "R90,440,160,510,0");
  ASSERT_TRUE(C.PreviewObjects);
  EXPECT_EQ(Items(*C.PreviewObjects), (V{a}));
  // The same area again recomputes nothing, even though the drawing changed.
  TCADLine* b = F.AddLine(110, 110, 120, 120);
  const int repaints = F.Host.Repaints;
  C.PreviewRectSelection(p1, p2, 0);
  EXPECT_EQ(Items(*C.PreviewObjects), (V{a}));
  EXPECT_EQ(F.Host.Repaints, repaints);
  // Corners in the other order are another key; the box is normalised.
  C.PreviewRectSelection(p2, p1, 0);
  EXPECT_EQ(AsSet(*C.PreviewObjects), (std::set<TDrawObject*>{a, b}));

  // Polygon keys: count, mode and a 48-bit hash of the points. (1, 2): 7919
  // + 2 = 7921; then (3, 4): 3 * 7919 + 7921 * 31 + 4 = 269312; (-1, 0):
  // -7919 masked to 48 bits.
  C.PreviewPolygonSelection({TPoint{1, 2}}, 0);
  EXPECT_EQ(C.PreviewKey, "S1,0,7921");
  EXPECT_TRUE(C.PreviewObjects->Empty());
  C.PreviewPolygonSelection({TPoint{1, 2}, TPoint{3, 4}}, 0);
  EXPECT_EQ(C.PreviewKey, "S2,0,269312");
  C.PreviewPolygonSelection({TPoint{-1, 0}}, 2);
  EXPECT_EQ(C.PreviewKey, "S1,2,281474976702737");
  // A two-point fence previews; a two-point window does not.
  C.PreviewPolygonSelection({F.Px(100, 160), F.Px(160, 100)}, 2);
  EXPECT_EQ(AsSet(*C.PreviewObjects), (std::set<TDrawObject*>{a}));
  C.PreviewPolygonSelection({F.Px(100, 160), F.Px(160, 100)}, 0);
  EXPECT_TRUE(C.PreviewObjects->Empty());

  C.ClearSelectionPreview();
  EXPECT_TRUE(C.PreviewKey.empty());
  EXPECT_TRUE(C.PreviewObjects->Empty());
  // The entities of the preview leave with the entity.
  C.PreviewRectSelection(p1, p2, 0);
  C.RemoveObject(b);
  EXPECT_TRUE(C.PreviewObjects->Empty());
  EXPECT_TRUE(C.PreviewKey.empty());
}

TEST_F(AreaTest, PreviewLimitAndFilter) {
  // 20 lines in a row and a hatch.
  std::vector<TCADLine*> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(F.AddLine(100 + 10 * i, 100, 105 + 10 * i, 105));
  auto hatch = std::make_unique<TCADHatch>(nullptr);
  for (const TPoint3D& p : {TPoint3D{140, 290, 0}, TPoint3D{160, 290, 0}, TPoint3D{160, 310, 0}, TPoint3D{140, 310, 0}})
    hatch->AddPoint(p);
  const TCADHatch* added = F.Add(std::move(hatch));
  const TPoint from = F.Px(90, 320), to = F.Px(400, 90);
  C.PreviewFilter = 0;
  C.SelectionPreviewLimit = 21;
  C.PreviewRectSelection(from, to, 0);
  EXPECT_EQ(C.PreviewObjects->Count(), 21);
  C.SelectionPreviewLimit = 20;  // one over: nothing at all
  C.ClearSelectionPreview();
  C.PreviewRectSelection(from, to, 0);
  EXPECT_TRUE(C.PreviewObjects->Empty());
  C.SelectionPreviewLimit = 0;
  C.ClearSelectionPreview();
  C.PreviewRectSelection(from, to, 0);
  EXPECT_TRUE(C.PreviewObjects->Empty());
  // Hatches are left out with PreviewFilter bit 16; entities on locked
  // layers are not pickable, so no preview shows them.
  C.SelectionPreviewLimit = 20000;
  lines[0]->SetLayer(C.GetOrCreateLayer("Locked"));
  lines[0]->Layer->Locked = true;
  C.PreviewFilter = 16;
  C.ClearSelectionPreview();
  C.PreviewRectSelection(from, to, 0);
  EXPECT_EQ(C.PreviewObjects->Count(), 19);
  EXPECT_EQ(C.PreviewObjects->IndexOf(lines[0]), -1);
  EXPECT_EQ(C.PreviewObjects->IndexOf(added), -1);
}

TEST_F(AreaTest, CommandSelectionWindowShowsItsPreview) {
  TCADLine* a = F.AddLine(100, 100, 150, 150);
  C.PreviewFilter = 0;
  C.SelectionPreview = 2;  // previews during object requests
  const std::vector<TPoint> rect = {F.Px(140, 160), F.Px(200, 90)};
  C.SetSelectionWindow(rect, 1, true);
  EXPECT_EQ(C.SelectionWindowPoints, rect);
  EXPECT_EQ(C.SelectionWindowMode, 1);
  EXPECT_TRUE(C.SelectionWindowIsRect);
  EXPECT_EQ(Items(*C.PreviewObjects), (V{a}));  // a crossing
  C.SetSelectionWindow(rect, 2, true);            // a rectangle fence previews as a window
  EXPECT_TRUE(C.PreviewObjects->Empty());
  C.SetSelectionWindow({F.Px(90, 160), F.Px(160, 90)}, 2, false);  // a two-point fence
  EXPECT_EQ(Items(*C.PreviewObjects), (V{a}));
  C.ClearSelectionWindow();
  EXPECT_TRUE(C.SelectionWindowPoints.empty());
  EXPECT_TRUE(C.PreviewObjects->Empty());
  C.SelectionPreview = 1;  // no previews during object requests
  C.SetSelectionWindow(rect, 1, true);
  EXPECT_TRUE(C.PreviewObjects->Empty());
  EXPECT_TRUE(C.PreviewKey.empty());
}

// --- Dense drawings against brute force -----------------------------------------------------

// A 200 x 200 grid of short lines, 4 units apart: line (i, j) runs from
// (4i + 0.5, 4j + 0.5) to (4i + 3.1, 4j + 2.3). The client is 1000 x 1000
// pixels, one pixel per unit.
class DenseGridTest : public ::testing::Test {
 protected:
  static constexpr int N = 200;
  void SetUp() override {
    C.PreviewFilter = 0;
    C.SelectionPreviewLimit = 1000000;
    C.BeginLoading();
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) Lines.push_back(F.AddLine(X0(i), Y0(j), X1(i), Y1(j)));
    C.EndLoading();
    for (std::size_t k = 0; k < Lines.size(); ++k) Position[Lines[k]] = k;
  }
  static double X0(int i) { return 4.0 * i + 0.5; }
  static double Y0(int j) { return 4.0 * j + 0.5; }
  static double X1(int i) { return 4.0 * i + 3.1; }
  static double Y1(int j) { return 4.0 * j + 2.3; }
  TDrawObject* Line(int i, int j) const { return Lines[static_cast<std::size_t>(i * N + j)]; }

  TPickFixture F{1000, 1000};
  TCADCanvas& C = F.Canvas;
  std::vector<TDrawObject*> Lines;
  std::unordered_map<TDrawObject*, std::size_t> Position;
  TProcessSettingsScope Restore;
};

// Independent geometry for the expectations: the segments P1P2 and Q1Q2
// meet where P1 + t (P2 - P1) = Q1 + u (Q2 - Q1) with t and u in [0, 1].
bool Intersect(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Q1, const TPoint3D& Q2) {
  const double rx = P2.X - P1.X, ry = P2.Y - P1.Y, sx = Q2.X - Q1.X, sy = Q2.Y - Q1.Y;
  const double den = rx * sy - ry * sx;
  if (den == 0.0) return false;
  const double qx = Q1.X - P1.X, qy = Q1.Y - P1.Y;
  const double t = (qx * sy - qy * sx) / den;
  const double u = (qx * ry - qy * rx) / den;
  return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}
// Inside a convex polygon given counter-clockwise: left of every edge.
bool InsideConvex(const TPoint3D& P, const TPoint3DArray& Poly) {
  for (std::size_t k = 0; k < Poly.size(); ++k) {
    const TPoint3D& a = Poly[k];
    const TPoint3D& b = Poly[(k + 1) % Poly.size()];
    if ((b.X - a.X) * (P.Y - a.Y) - (b.Y - a.Y) * (P.X - a.X) <= 0.0) return false;
  }
  return true;
}

TEST_F(DenseGridTest, WindowAndCrossingRectangles) {
  struct Rect {
    int X0, Y0, X1, Y1;  // drawing units (= pixels)
  };
  const Rect rects[] = {{0, 0, 1000, 1000}, {101, 203, 402, 377}, {3, 3, 5, 5}, {400, 400, 401, 401},
                        {797, 13, 798, 799}, {250, 250, 251, 600}};
  for (const Rect& r : rects) {
    for (const bool crossing : {false, true}) {
      std::set<TDrawObject*> expected;
      for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
          const bool inside = X0(i) >= r.X0 && X1(i) <= r.X1 && Y0(j) >= r.Y0 && Y1(j) <= r.Y1;
          const bool meets = X1(i) >= r.X0 && X0(i) <= r.X1 && Y1(j) >= r.Y0 && Y0(j) <= r.Y1;
          if (crossing ? meets : inside) expected.insert(Line(i, j));
        }
      C.ClearSelection();
      const TPoint a = F.Px(r.X0, r.Y1), b = F.Px(r.X1, r.Y0);
      C.SelectInRect(a, b, crossing, false);
      EXPECT_EQ(AsSet(C.GetSelection()), expected) << r.X0 << "," << r.Y0 << " crossing " << crossing;
      EXPECT_EQ(C.GetSelection().Count(), static_cast<int>(expected.size()));
      C.ClearSelectionPreview();
      C.PreviewRectSelection(a, b, crossing ? 1 : 0);
      EXPECT_EQ(AsSet(*C.PreviewObjects), expected);
    }
  }
}

TEST_F(DenseGridTest, PolygonsAndFences) {
  // Convex polygons, counter-clockwise, with vertices off the grid lines.
  const TPoint3DArray diamond = {{400.37, 101.13}, {700.71, 400.29}, {400.43, 699.87}, {100.19, 400.61}};
  const TPoint3DArray sliver = {{12.3, 17.9}, {790.1, 33.7}, {795.7, 41.3}, {15.1, 25.2}};
  const TPoint3DArray fence = {{3.3, 7.7}, {501.7, 611.3}, {777.7, 5.1}, {779.2, 780.4}};
  struct Case {
    const char* Name;
    const TPoint3DArray* Polygon;
    int Mode;
  };
  const Case cases[] = {{"window diamond", &diamond, 0}, {"crossing diamond", &diamond, 1},
                        {"window sliver", &sliver, 0},   {"crossing sliver", &sliver, 1},
                        {"fence", &fence, 2}};
  for (const Case& c : cases) {
    const TPoint3DArray& poly = *c.Polygon;
    std::set<TDrawObject*> expected;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        const TPoint3D p{X0(i), Y0(j)}, q{X1(i), Y1(j)};
        bool hit = false;
        if (c.Mode == 2) {
          for (std::size_t k = 0; k + 1 < poly.size(); ++k) hit = hit || Intersect(p, q, poly[k], poly[k + 1]);
        } else {
          const bool inP = InsideConvex(p, poly), inQ = InsideConvex(q, poly);
          bool edge = false;
          for (std::size_t k = 0; k < poly.size(); ++k)
            edge = edge || Intersect(p, q, poly[k], poly[(k + 1) % poly.size()]);
          hit = c.Mode == 0 ? inP && inQ : inP || inQ || edge;
        }
        if (hit) expected.insert(Line(i, j));
      }
    ASSERT_FALSE(expected.empty()) << c.Name;
    C.ClearSelection();
    C.SelectByPolygon(poly, c.Mode, false);
    EXPECT_EQ(AsSet(C.GetSelection()), expected) << c.Name;
    // The selection follows the draw order (the order of Lines).
    const auto& sel = C.GetSelection().Items();
    EXPECT_TRUE(std::is_sorted(sel.begin(), sel.end(), [&](TDrawObject* A, TDrawObject* B) {
      return Position.at(A) < Position.at(B);
    })) << c.Name;
  }
}

TEST_F(DenseGridTest, PreviewOverTheLimitShowsNothing) {
  C.SelectionPreviewLimit = 20000;
  // Columns 0..99 (x 0.5 .. 399.1) hold exactly 20000 lines.
  C.PreviewRectSelection(F.Px(0, 1000), F.Px(400, 0), 0);
  EXPECT_EQ(C.PreviewObjects->Count(), 20000);
  C.PreviewRectSelection(F.Px(0, 1000), F.Px(404, 0), 0);  // columns 0..100: 20200 lines
  EXPECT_TRUE(C.PreviewObjects->Empty());
}

TEST_F(DenseGridTest, ShiftWindowRemovesManyAtOnce) {
  C.SelectAll();
  ASSERT_EQ(C.GetSelection().Count(), N * N);
  C.SetPickAdd(2);
  C.SelectInRect(F.Px(0, 1000), F.Px(400, 0), false, true);
  ASSERT_EQ(C.GetSelection().Count(), N * N / 2);
  EXPECT_FALSE(Line(0, 0)->IsSelected());
  EXPECT_TRUE(Line(100, 0)->IsSelected());
  EXPECT_EQ(C.GetSelection().Get(0), Line(100, 0));  // the rest keep their order
}

}  // namespace
}  // namespace velmo::test
