// Object snaps on the kinds beyond lines, arcs and polylines: ellipses and
// elliptical arcs, splines, 3-D faces, 3-D polylines, rectangles, arrows,
// construction lines and rays, solids, wipeouts and polyface meshes. For
// every mode a kind offers, the pointer near it on a known view gives the
// snapped point, the marker's kind and the label; what a kind does not
// offer is asserted absent. Curves are snapped on the curve itself
// (intersections, nearest, perpendicular and tangent points agree with
// hand-worked values within 1e-9).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "canvas/DeferredSnap.h"
#include "canvas/ObjectSnap.h"
#include "canvas/SnapGeometry.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArrow.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "tests/canvas/CanvasTestSupport.h"

namespace velmo::test {
namespace {

constexpr int kNo3D = 139;  // the default 3DOSMODE: bit 1 keeps 3-D snaps off

// The view: 800 x 600 pixels, one pixel per unit, drawing point (x, y) at
// pixel (x, 600 - y); the aperture is 15 pixels, so 15 units.
//
// The parabola spline is the quadratic Bezier (450, 420), (525, 520),
// (600, 420): x = 450 + 150 t, y = 420 + 200 t (1 - t), that is
// y = 470 - (x - 525)^2 / 112.5.
class CanvasSnapKindsTest : public ::testing::Test {
 protected:
  TFakeHost host{800, 600};
  TCADCanvas c{&host};
  TCADXLine* xline = nullptr;
  TCADSpline* parabola = nullptr;

  void SetUp() override {
    ShowPixelWindow(c);
    c.WaitingForPoint = true;
    AddTo(c, std::make_unique<TCADEllipse>(&c, TPoint3D{100, 480, 0}, 60, 30, 0));
    auto arc = std::make_unique<TCADEllipse>(&c, TPoint3D{300, 480, 0}, 60, 30, 0);
    arc->SetArcAngles(0, std::numbers::pi / 2);
    AddTo(c, std::move(arc));
    auto spline = std::make_unique<TCADSpline>(&c);
    for (const TPoint3D& p : {TPoint3D{450, 420, 0}, {525, 520, 0}, {600, 420, 0}}) spline->AddPoint(p);
    spline->SetNurbs(2, {0, 0, 0, 1, 1, 1}, {});
    spline->UpdateBounds();
    parabola = AddTo(c, std::move(spline));
    AddTo(c, std::make_unique<TCADFace>(&c, TPoint3D{650, 300, 0}, TPoint3D{750, 300, 0}, TPoint3D{750, 380, 5},
                                        TPoint3D{650, 380, 5}));
    auto p3 = std::make_unique<TCAD3DPolyline>(&c);
    p3->SetVertices({{50, 300, 0}, {150, 300, 10}, {150, 400, 20}});
    p3->Closed = true;
    AddTo(c, std::move(p3));
    AddTo(c, std::make_unique<TCADRectangle>(&c, TPoint3D{250, 200, 0}, TPoint3D{350, 260, 0}));
    AddTo(c, std::make_unique<TCADArrow>(&c, TPoint3D{400, 200, 0}, TPoint3D{500, 200, 0}));
    // y = x - 500, defined far from where it is snapped.
    xline = AddTo(c, std::make_unique<TCADXLine>(&c, TPoint3D{600, 100, 0}, TPoint3D{601, 101, 0}));
    auto ray = std::make_unique<TCADXLine>(&c, TPoint3D{50, 590, 0}, TPoint3D{60, 590, 0});
    ray->IsRay = true;
    AddTo(c, std::move(ray));
    AddTo(c, TCADSolid::CreateFrom4Points(&c, {400, 50, 0}, {480, 50, 0}, {400, 120, 0}, {480, 120, 0}));
    auto wipeout = std::make_unique<TCADWipeout>(&c);
    for (const TPoint3D& p : {TPoint3D{20, 20, 0}, {90, 20, 0}, {90, 80, 0}, {20, 80, 0}}) wipeout->AddPoint(p);
    wipeout->UpdateBounds();
    AddTo(c, std::move(wipeout));
    // Two quads side by side; the vertex list runs 650..750 along y = 20,
    // then along y = 140.
    auto mesh = std::make_unique<TCADPolyfaceMesh>(&c);
    TPolyfaceFaceRec left{{1, 2, 5, 4}, {true, true, true, true}, 0};
    TPolyfaceFaceRec right{{2, 3, 6, 5}, {true, true, true, true}, 0};
    mesh->SetMesh({{650, 20, 0}, {700, 20, 0}, {750, 20, 0}, {650, 140, 0}, {700, 140, 0}, {750, 140, 0}},
                  {left, right});
    AddTo(c, std::move(mesh));
    // Lines that cross the ellipse, the spline and the construction line.
    AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{130, 420, 0}, TPoint3D{130, 540, 0}));
    AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{555, 440, 0}, TPoint3D{555, 500, 0}));
    AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{700, 240, 0}, TPoint3D{740, 200, 0}));
  }

  static TPoint Pixel(const TPoint3D& P) {
    return TPoint{static_cast<int>(std::lround(P.X)), static_cast<int>(std::lround(600 - P.Y))};
  }
  const TOsnapResult& SnapAt(const TPoint3D& Cursor, TOsnapTypes Types, int Mask3D = kNo3D) {
    c.OsnapTypes = Types;
    c.DrawingVars->DraftingSettings.os3DMode = Mask3D;
    c.UpdateObjectSnap(Pixel(Cursor));
    return c.CurrentSnap;
  }
};

struct TKindCase {
  const char* Name;
  TOsnapTypes Types;
  int Mask3D;
  TPoint3D Cursor;
  TOsnapType Kind;
  TPoint3D Expected;
  const char* Label;
};

TEST_F(CanvasSnapKindsTest, EveryModeEachKindOffers) {
  const double ellipseCross = 480 + std::sqrt(675.0);  // x = 130 on (x-100)^2/3600 + (y-480)^2/900 = 1
  const TKindCase cases[] = {
      {"ellipse centre", {ostCenter}, kNo3D, {103, 482, 0}, ostCenter, {100, 480, 0}, "Center"},
      {"ellipse quadrant", {ostQuadrant}, kNo3D, {157, 482, 0}, ostQuadrant, {160, 480, 0}, "Quadrant"},
      {"ellipse minor quadrant", {ostQuadrant}, kNo3D, {102, 447, 0}, ostQuadrant, {100, 450, 0}, "Quadrant"},
      {"ellipse nearest", {ostNearest}, kNo3D, {100, 515, 0}, ostNearest, {100, 510, 0}, "Nearest"},
      {"ellipse crossing a line", {ostIntersection}, kNo3D, {132, 503, 0}, ostIntersection, {130, ellipseCross, 0},
       "Intersection"},
      {"ellipse crossing, apparent", {ostApparentInt}, kNo3D, {132, 503, 0}, ostApparentInt,
       {130, ellipseCross, 0}, "Apparent Intersection"},
      {"elliptical arc start", {ostEndpoint}, kNo3D, {357, 482, 0}, ostEndpoint, {360, 480, 0}, "Endpoint"},
      {"elliptical arc end", {ostEndpoint}, kNo3D, {302, 507, 0}, ostEndpoint, {300, 510, 0}, "Endpoint"},
      {"elliptical arc centre", {ostCenter}, kNo3D, {302, 478, 0}, ostCenter, {300, 480, 0}, "Center"},
      {"spline end", {ostEndpoint}, kNo3D, {453, 422, 0}, ostEndpoint, {450, 420, 0}, "Endpoint"},
      {"spline nearest", {ostNearest}, kNo3D, {525, 476, 0}, ostNearest, {525, 470, 0}, "Nearest"},
      {"spline crossing a line", {ostIntersection}, kNo3D, {557, 464, 0}, ostIntersection, {555, 462, 0},
       "Intersection"},
      {"spline knot", {ostEndpoint}, 16, {527, 518, 0}, ost3DKnot, {525, 520, 0}, "Knot"},
      {"face first corner", {ostEndpoint}, kNo3D, {652, 302, 0}, ostEndpoint, {650, 300, 0}, "Endpoint"},
      {"face last corner", {ostEndpoint}, kNo3D, {652, 378, 0}, ostEndpoint, {650, 380, 5}, "Endpoint"},
      {"face edge midpoint", {ostMidpoint}, kNo3D, {748, 342, 0}, ostMidpoint, {750, 340, 0}, "Midpoint"},
      {"face corner, 3-D", {ostEndpoint}, 2, {748, 302, 0}, ost3DVertex, {750, 300, 0}, "Vertex"},
      {"face closing edge, 3-D", {ostMidpoint}, 4, {652, 342, 0}, ost3DMidEdge, {650, 340, 2.5},
       "Midpoint on edge"},
      {"face centre, 3-D", {ostCenter}, 8, {702, 338, 0}, ost3DFaceCenter, {700, 340, 2.5}, "Center of face"},
      {"3-D polyline end", {ostEndpoint}, kNo3D, {148, 398, 0}, ostEndpoint, {150, 400, 20}, "Endpoint"},
      {"3-D polyline midpoint", {ostMidpoint}, kNo3D, {102, 303, 0}, ostMidpoint, {100, 300, 0}, "Midpoint"},
      {"3-D polyline closing segment", {ostNearest}, kNo3D, {100, 356, 0}, ostNearest, {103, 353, 0}, "Nearest"},
      {"rectangle corner", {ostEndpoint}, kNo3D, {348, 258, 0}, ostEndpoint, {350, 260, 0}, "Endpoint"},
      {"rectangle side midpoint", {ostMidpoint}, kNo3D, {252, 232, 0}, ostMidpoint, {250, 230, 0}, "Midpoint"},
      {"rectangle nearest", {ostNearest}, kNo3D, {300, 263, 0}, ostNearest, {300, 260, 0}, "Nearest"},
      {"arrow end", {ostEndpoint}, kNo3D, {497, 202, 0}, ostEndpoint, {500, 200, 0}, "Endpoint"},
      {"arrow midpoint", {ostMidpoint}, kNo3D, {452, 203, 0}, ostMidpoint, {450, 200, 0}, "Midpoint"},
      {"construction line nearest", {ostNearest}, kNo3D, {700, 205, 0}, ostNearest, {702.5, 202.5, 0}, "Nearest"},
      {"construction line crossing", {ostIntersection}, kNo3D, {722, 222, 0}, ostIntersection, {720, 220, 0},
       "Intersection"},
      {"ray start", {ostEndpoint}, kNo3D, {53, 592, 0}, ostEndpoint, {50, 590, 0}, "Endpoint"},
      {"solid corner", {ostEndpoint}, kNo3D, {403, 52, 0}, ostEndpoint, {400, 50, 0}, "Endpoint"},
      {"solid edge midpoint", {ostMidpoint}, kNo3D, {478, 87, 0}, ostMidpoint, {480, 85, 0}, "Midpoint"},
      {"wipeout corner", {ostEndpoint}, kNo3D, {22, 22, 0}, ostEndpoint, {20, 20, 0}, "Endpoint"},
      {"wipeout edge midpoint", {ostMidpoint}, kNo3D, {88, 52, 0}, ostMidpoint, {90, 50, 0}, "Midpoint"},
      {"mesh edge nearest", {ostNearest}, kNo3D, {725, 24, 0}, ostNearest, {725, 20, 0}, "Nearest"},
  };
  for (const TKindCase& k : cases) {
    const TOsnapResult& s = SnapAt(k.Cursor, k.Types, k.Mask3D);
    ASSERT_TRUE(s.Found) << k.Name;
    EXPECT_EQ(s.Kind, k.Kind) << k.Name;
    EXPECT_NEAR(s.Point.X, k.Expected.X, 1e-9) << k.Name;
    EXPECT_NEAR(s.Point.Y, k.Expected.Y, 1e-9) << k.Name;
    EXPECT_NEAR(s.Point.Z, k.Expected.Z, 1e-9) << k.Name;
    EXPECT_EQ(s.ScreenPoint, c.WorldToScreen(s.Point)) << k.Name;
    EXPECT_EQ(SnapTypeName(s.Kind), k.Label) << k.Name;
  }
}

TEST_F(CanvasSnapKindsTest, WhatAKindDoesNotOffer) {
  struct TCase {
    const char* Name;
    TOsnapTypes Types;
    TPoint3D Cursor;
  };
  const TCase cases[] = {
      // The centre vertex of an ellipse is no end, and a full ellipse has none.
      {"full ellipse ends", {ostEndpoint}, {103, 482, 0}},
      {"ellipse midpoint", {ostMidpoint}, {160, 480, 0}},
      {"elliptical arc quadrants", {ostQuadrant}, {357, 482, 0}},
      // The midpoint of the first two control points.
      {"spline midpoint", {ostMidpoint}, {487.5, 470, 0}},
      {"face closing edge midpoint", {ostMidpoint}, {652, 342, 0}},
      {"face middle corner", {ostEndpoint}, {748, 302, 0}},
      // The middle of a solid's diagonal is no edge's.
      {"solid diagonal", {ostMidpoint}, {440, 85, 0}},
      // An infinite line has no end at its base point.
      {"construction line base", {ostEndpoint}, {602, 102, 0}},
      {"construction line midpoint", {ostMidpoint}, {601, 101, 0}},
      // The mesh's vertex list runs from (750, 20) to (650, 140): no edge.
      {"mesh between listed vertices", {ostNearest}, {725, 50, 0}},
  };
  for (const TCase& k : cases) EXPECT_FALSE(SnapAt(k.Cursor, k.Types).Found) << k.Name;
  // A closed spline has no ends.
  parabola->SetClosed(true);
  parabola->SetNurbs(2, {0, 0, 0, 1, 1, 1}, {});
  parabola->UpdateBounds();
  EXPECT_FALSE(SnapAt({453, 422, 0}, {ostEndpoint}).Found);
}

TEST_F(CanvasSnapKindsTest, PerpendicularAndTangentFromTheBasePoint) {
  struct TCase {
    const char* Name;
    TOsnapType Kind;
    TPoint3D Base;
    TPoint3D Cursor;
    TPoint3D Expected;
  };
  const TCase cases[] = {
      {"ellipse perpendicular", ostPerpendicular, {100, 300, 0}, {103, 452, 0}, {100, 450, 0}},
      // From (100, 540) the polar line of the ellipse is y = 495.
      {"ellipse tangent", ostTangent, {100, 540, 0}, {150, 496, 0}, {100 + std::sqrt(2700.0), 495, 0}},
      {"spline perpendicular", ostPerpendicular, {525, 300, 0}, {490, 461, 0}, {525, 470, 0}},
      // From (525, 500): u^2 = 3375 on y = 470 - u^2 / 112.5.
      {"spline tangent", ostTangent, {525, 500, 0}, {583, 441, 0}, {525 + std::sqrt(3375.0), 440, 0}},
      // The foot lies far from the line's defining points.
      {"construction line perpendicular", ostPerpendicular, {800, 100, 0}, {760, 262, 0}, {700, 200, 0}},
      {"rectangle perpendicular", ostPerpendicular, {300, 150, 0}, {320, 202, 0}, {300, 200, 0}},
      {"mesh perpendicular", ostPerpendicular, {725, 0, 0}, {740, 22, 0}, {725, 20, 0}},
  };
  for (const TCase& k : cases) {
    c.SetCommandBasePoint(true, k.Base);
    const TOsnapResult& s = SnapAt(k.Cursor, {k.Kind});
    ASSERT_TRUE(s.Found) << k.Name;
    EXPECT_EQ(s.Kind, k.Kind) << k.Name;
    // A spline's tangent is a central difference over a millionth of its
    // parameter range: its feet agree to about 1e-8 of the drawing's size.
    const double tol = std::string(k.Name).starts_with("spline") ? 1e-7 : 1e-9;
    EXPECT_NEAR(s.Point.X, k.Expected.X, tol) << k.Name;
    EXPECT_NEAR(s.Point.Y, k.Expected.Y, tol) << k.Name;
    EXPECT_EQ(SnapTypeName(s.Kind), k.Kind == ostTangent ? "Tangent" : "Perpendicular") << k.Name;
  }
  // A ray has its foot only ahead of its base point.
  c.SetCommandBasePoint(true, {80, 500, 0});
  const TOsnapResult& ahead = SnapAt({60, 592, 0}, {ostPerpendicular});
  ASSERT_TRUE(ahead.Found);
  EXPECT_NEAR(ahead.Point.X, 80, 1e-9);
  EXPECT_NEAR(ahead.Point.Y, 590, 1e-9);
  c.SetCommandBasePoint(true, {0, 500, 0});
  EXPECT_FALSE(SnapAt({60, 592, 0}, {ostPerpendicular}).Found);
  // Construction lines, rectangles and meshes offer no tangents.
  c.SetCommandBasePoint(true, {800, 100, 0});
  EXPECT_FALSE(SnapAt({760, 262, 0}, {ostTangent}).Found);
}

TEST_F(CanvasSnapKindsTest, RotatedEllipseQuadrantsAndTheCentreWhileDragged) {
  // Y the larger semi-axis, turned by 30 degrees: the major axis points at
  // 120 degrees.
  auto* e = AddTo(c, std::make_unique<TCADEllipse>(&c, TPoint3D{400, 350, 0}, 20, 40, 30));
  const double a = 120 * std::numbers::pi / 180;
  const TPoint3D major{400 + 40 * std::cos(a), 350 + 40 * std::sin(a), 0};
  const TOsnapResult& q = SnapAt({major.X + 2, major.Y - 1, 0}, {ostQuadrant});
  ASSERT_TRUE(q.Found);
  EXPECT_NEAR(q.Point.X, major.X, 1e-9);
  EXPECT_NEAR(q.Point.Y, major.Y, 1e-9);
  const TPoint3D minor{400 + 20 * std::cos(a - std::numbers::pi / 2), 350 + 20 * std::sin(a - std::numbers::pi / 2),
                       0};
  const TOsnapResult& m = SnapAt({minor.X + 1, minor.Y + 2, 0}, {ostQuadrant});
  ASSERT_TRUE(m.Found);
  EXPECT_NEAR(m.Point.X, minor.X, 1e-9);
  EXPECT_NEAR(m.Point.Y, minor.Y, 1e-9);
  // A dragged ellipse offers neither its centre nor its quadrants.
  c.SnapExcludeObject = e;
  c.SnapExcludeVertex = 0;
  EXPECT_FALSE(SnapAt({402, 352, 0}, {ostCenter}).Found);
  EXPECT_FALSE(SnapAt({major.X + 2, major.Y - 1, 0}, {ostQuadrant}).Found);
}

TEST_F(CanvasSnapKindsTest, TheTabListTakesTheNewKinds) {
  // At the rectangle's corner: the corner first, then the sides' nearest.
  TViewportParams view;
  c.SnapViewScale(view);
  TDrawObjectList near{false};
  c.ObjectsNearPoint({347, 257, 0}, &near, 15);
  const auto list = CollectSnapCandidates(Pixel({347, 257, 0}), view, {347, 257, 0},
                                          TOsnapTypes{ostEndpoint, ostMidpoint, ostNearest}, &near, 15, 225,
                                          nullptr, -1, nullptr, false, false, {});
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0].Kind, ostEndpoint);
  EXPECT_EQ(list[0].Point, (TPoint3D{350, 260, 0}));
  EXPECT_EQ(list.back().Kind, ostNearest);
}

TEST_F(CanvasSnapKindsTest, PolarRaysAndDeferredSnapsCrossConstructionLinesAnywhere) {
  // A ray straight up from (700, 150) meets y = x - 500 at (700, 200).
  TDrawObjectList all{false};
  for (TDrawObject* e : c.Objects()) all.Add(e);
  TPoint3D hit;
  ASSERT_TRUE(PolarRaySnap({700, 150, 0}, {701, 203, 0}, &all, nullptr, hit, 90, 15));
  EXPECT_NEAR(hit.X, 700, 1e-9);
  EXPECT_NEAR(hit.Y, 200, 1e-9);
  // A ray across the ellipse meets it on the curve.
  ASSERT_TRUE(PolarRaySnap({0, 480, 0}, {162, 481, 0}, &all, nullptr, hit, 0, 15));
  EXPECT_NEAR(hit.X, 160, 1e-9);
  EXPECT_NEAR(hit.Y, 480, 1e-9);
  // A deferred perpendicular picked on the construction line far from its
  // points resolves on the infinite line.
  TDeferredSnap rec;
  TPoint3D nearPoint;
  ASSERT_TRUE(FindDeferredSnap({700, 205, 0}, TOsnapTypes{ostPerpendicular}, &all, nullptr, rec, nearPoint, 15));
  EXPECT_EQ(rec.Kind, ostPerpendicular);
  EXPECT_FALSE(rec.IsArc);
  EXPECT_NEAR(nearPoint.X, 702.5, 1e-9);
  EXPECT_NEAR(nearPoint.Y, 202.5, 1e-9);
  TPoint3D foot;
  ASSERT_TRUE(ResolveDeferredSnap(rec, {800, 100, 0}, foot));
  EXPECT_NEAR(foot.X, 700, 1e-9);
  EXPECT_NEAR(foot.Y, 200, 1e-9);
  // Far from every entity the construction line is not a candidate.
  EXPECT_FALSE(SnapAt({780, 560, 0}, {ostNearest}).Found);
  ASSERT_NE(xline, nullptr);
}

}  // namespace
}  // namespace velmo::test
