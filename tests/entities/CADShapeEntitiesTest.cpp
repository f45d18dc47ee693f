// The face, 3-D polyline, rectangle, arrow, construction line, solid,
// polyface mesh and wipeout kinds one by one: their measures, grips,
// drawing, meshes and DXF records as the edge cases of each kind ask.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArrow.h"
#include "entities/CADLine.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "entities/CurveSampling.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "render/RecordingRenderContext.h"

namespace {

using namespace velmo::test;

bool Has(const Groups& G, int Code, const std::string& Value) {
  return std::find(G.begin(), G.end(), std::make_pair(Code, Value)) != G.end();
}
int CountOf(const Groups& G, int Code, const std::string& Value) {
  return static_cast<int>(std::count(G.begin(), G.end(), std::make_pair(Code, Value)));
}

// --- 3-D face ---------------------------------------------------------------------------

TEST(CADFace, AreaMeshAndStaleness) {
  TCADFace tri(nullptr, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(tri.GetArea(), 0.5);
  TPoint3DArray pos, nor;
  TInteger3Array tris;
  TColorArray col;
  ASSERT_TRUE(tri.GetMesh(pos, nor, tris, col));
  EXPECT_EQ(pos.size(), 3u);
  EXPECT_EQ(nor, TPoint3DArray(3, TPoint3D{0, 0, 1}));
  EXPECT_EQ(tris, (TInteger3Array{{0, 1, 2}}));
  EXPECT_TRUE(col.empty());
  EXPECT_FALSE(tri.IsMeshStale());
  tri.MoveGrip(1, TPoint3D{2, 0, 0});
  EXPECT_TRUE(tri.IsMeshStale());

  TCADFace quad(nullptr, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  EXPECT_EQ(quad.GetArea(), 1.0);
  ASSERT_TRUE(quad.GetMesh(pos, nor, tris, col));
  EXPECT_EQ(tris, (TInteger3Array{{0, 1, 2}, {0, 2, 3}}));

  TCADFace empty(nullptr);
  EXPECT_FALSE(empty.GetMesh(pos, nor, tris, col));
  EXPECT_TRUE(WriteOf(empty).empty());
}

TEST(CADFace, InvisibleEdgesAreNotDrawnAndTheTriangleRepeatsItsThirdCorner) {
  TCADFace tri(nullptr, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  tri.EdgeFlags = 4;
  TRecordingRC rc;
  tri.Draw(rc, MakeView(10));
  EXPECT_EQ(rc.CallsOf("LineTo").size(), 2u);
  const Groups g = WriteOf(tri);
  EXPECT_TRUE(Has(g, 13, "0"));
  EXPECT_TRUE(Has(g, 23, "10"));
  EXPECT_TRUE(Has(g, 70, "4"));
  EXPECT_TRUE(Has(g, 100, "AcDbFace"));
}

// --- 3-D polyline ---------------------------------------------------------------------------

TEST(CAD3DPolyline, ExplodeTessellationAndDxfFlags) {
  TCAD3DPolyline p(nullptr);
  p.SetVertices({{0, 0, 0}, {4, 0, 1}, {4, 4, 2}, {0, 4, 3}});
  p.Closed = true;
  TDrawObjectArray parts;
  p.Explode(parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[3]->Points[0], (TPoint3D{0, 4, 3}));
  EXPECT_EQ(parts[3]->Points[1], (TPoint3D{0, 0, 0}));
  TPoint3DArray t;
  p.GetTessellation(t);
  EXPECT_EQ(t.size(), 4u);
  Groups g = WriteOf(p);
  EXPECT_TRUE(Has(g, 70, "9"));
  EXPECT_EQ(CountOf(g, 75, "5") + CountOf(g, 75, "6"), 0);

  p.SplineFlag = true;
  p.Explode(parts);
  TPoint3DArray fitted;
  p.ComputeSplinePoints(fitted);
  EXPECT_EQ(parts.size(), fitted.size() - 1);  // no extra closing line

  TCAD3DPolyline open(nullptr);
  open.SetVertices({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  open.SplineFlag = true;
  open.SplineType = 5;
  open.Handle = "0";
  TCaptureWriter w;
  w.SetHandSeed(0x40);
  open.WriteDXF(w);
  g = w.Written;
  EXPECT_TRUE(Has(g, 70, "12"));
  EXPECT_TRUE(Has(g, 75, "5"));
  EXPECT_EQ(g[1], std::make_pair(5, std::string("41")));
  EXPECT_EQ(CountOf(g, 330, "41"), CountOf(g, 0, "VERTEX") + 1);  // every VERTEX and the SEQEND

  open.InsertVertex(-1, TPoint3D{9, 9, 9});
  EXPECT_EQ(open.Points.back(), (TPoint3D{9, 9, 9}));
  TPoint3DArray segs;
  TInteger3Array segments;
  TColorArray extra;
  ASSERT_TRUE(open.GetPolyline(segs, segments, extra));
  EXPECT_EQ(segments.size(), 3u);
}

// --- Rectangle, arrow, construction line -------------------------------------------------------

TEST(CADRectangle, MeasuresGripsAndDxf) {
  TCADRectangle r(nullptr, {0, 0, 0}, {4, 3, 0});
  EXPECT_EQ(r.GetWidth(), 4.0);
  EXPECT_EQ(r.GetHeight(), 3.0);
  EXPECT_EQ(r.GetArea(), 12.0);
  EXPECT_EQ(r.GetPerimeter(), 14.0);
  EXPECT_EQ(r.GetCenter(), (TPoint3D{2, 1.5, 0}));
  const Groups g = WriteOf(r);
  EXPECT_TRUE(Has(g, 90, "4"));
  EXPECT_TRUE(Has(g, 70, "1"));
  r.MoveGrip(4, TPoint3D{3, 2.5, 0});
  EXPECT_EQ(r.Points[0], (TPoint3D{1, 1, 0}));
  EXPECT_EQ(r.Points[1], (TPoint3D{5, 4, 0}));
  r.MoveGrip(1, TPoint3D{9, -1, 7});
  EXPECT_EQ(r.Points[1].X, 9.0);
  EXPECT_EQ(r.Points[0].Y, -1.0);
  EXPECT_EQ(r.Points[1].Z, 0.0);
}

TEST(CADArrow, HeadsDrawAndWrite) {
  TCADArrow a(nullptr, {0, 0, 0}, {10, 0, 0});
  TPoint3D b1, b2;
  a.GetHeadPoints(a.Points[1], a.Points[0], b1, b2);
  EXPECT_EQ(b1, (TPoint3D{5, 1.5, 0}));
  EXPECT_EQ(b2, (TPoint3D{5, -1.5, 0}));
  Groups g = WriteOf(a);
  EXPECT_EQ(CountOf(g, 0, "LINE"), 1);
  EXPECT_EQ(CountOf(g, 0, "SOLID"), 1);
  EXPECT_TRUE(Has(g, 13, "5") && Has(g, 23, "-1.5"));
  EXPECT_GE(a.Bounds.MaxY, 1.5);  // the head is inside the bounds

  a.ArrowStyle = asOpen;
  a.ArrowStart = true;
  g = WriteOf(a);
  EXPECT_EQ(CountOf(g, 0, "LINE"), 5);
  TRecordingRC rc;
  a.Draw(rc, MakeView(10));
  EXPECT_TRUE(rc.CallsOf("Polygon").empty());

  a.Scale({0, 0, 0}, -2);
  EXPECT_EQ(a.ArrowSize, 10.0);
  TCADArrow zero(nullptr, {1, 1, 0}, {1, 1, 0});
  zero.GetHeadPoints(zero.Points[1], zero.Points[0], b1, b2);
  EXPECT_EQ(b1, zero.Points[1]);
}

TEST(CADXLine, VisibleSegmentAngleAndExtents) {
  TCADXLine ray(nullptr, {0, 0, 0}, {1, 0, 0});
  ray.IsRay = true;
  TViewportParams v;
  v.MinX = 10, v.MaxX = 20, v.MinY = -5, v.MaxY = 5;
  TPoint3D p1, p2;
  ASSERT_TRUE(ray.GetVisibleSegment(v, p1, p2));
  EXPECT_EQ(p1, (TPoint3D{10, 0, 0}));
  EXPECT_EQ(p2, (TPoint3D{20, 0, 0}));
  v.MinX = -20, v.MaxX = -10;
  EXPECT_FALSE(ray.GetVisibleSegment(v, p1, p2));
  ray.IsRay = false;
  ASSERT_TRUE(ray.GetVisibleSegment(v, p1, p2));
  EXPECT_EQ(p1, (TPoint3D{-20, 0, 0}));
  EXPECT_EQ(p2, (TPoint3D{-10, 0, 0}));

  TCADXLine vertical(nullptr, {25, 0, 0}, {25, 1, 0});
  v.MinX = 10, v.MaxX = 20;
  EXPECT_FALSE(vertical.GetVisibleSegment(v, p1, p2));

  TCADXLine based(nullptr, {1, 2, 3}, {5, 2, 3});
  based.SetAngle(90);
  EXPECT_NEAR(based.Points[1].X, 1, 1e-12);
  EXPECT_NEAR(based.Points[1].Y, 3, 1e-12);
  EXPECT_EQ(based.Points[1].Z, 3.0);
  EXPECT_FALSE(based.InExtents);
  EXPECT_FALSE(based.Clone()->InExtents);
  TCADXLine same(nullptr, {1, 1, 0}, {1, 1, 0});
  EXPECT_EQ(same.GetDirectionX(), 1.0);
  based.Color = ColorByBlock;
  const Groups g = WriteOf(based);
  EXPECT_TRUE(Has(g, 100, "AcDbXline"));
  EXPECT_TRUE(Has(g, 62, "0"));
}

// --- Solid --------------------------------------------------------------------------------------

TEST(CADSolid, OutlineAreaThicknessAndDegenerateSolids) {
  auto square = TCADSolid::CreateFrom4Points(nullptr, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
  EXPECT_EQ(square->Area(), 1.0);
  TPoint3DArray t, grips;
  square->GetTessellation(t);
  EXPECT_EQ(t, (TPoint3DArray{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  square->GetGripPoints(grips);
  EXPECT_EQ(grips.size(), 4u);
  TRecordingRC rc;
  rc.GetPen()->Color = 0x00FF00;
  square->Draw(rc, MakeView(100));
  const auto polys = rc.CallsOf("Polygon");
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].Brush.Style, TBrushStyle::bsSolid);
  EXPECT_EQ(polys[0].Brush.Color, 0x00FF00);
  EXPECT_EQ(rc.GetBrush()->Style, TBrushStyle::bsSolid);  // the brush is put back as it was
  EXPECT_EQ(rc.GetBrush()->Color, TBrush{}.Color);

  auto tri = TCADSolid::CreateFrom3Points(nullptr, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  tri->GetTessellation(t);
  EXPECT_EQ(t.size(), 4u);
  tri->EditExtra().Thickness = 1e-13;
  Groups g = WriteOf(*tri);
  EXPECT_TRUE(Has(g, 12, "0") && Has(g, 13, "0") && Has(g, 23, "2"));
  EXPECT_EQ(std::count_if(g.begin(), g.end(), [](const auto& G) { return G.first == 39; }), 0);
  tri->EditExtra().Thickness = -2;
  EXPECT_TRUE(Has(WriteOf(*tri), 39, "-2"));
  const TPoint3DArray before = tri->Points;
  tri->MoveGrip(4, TPoint3D{9, 9, 9});
  tri->MoveGrip(-1, TPoint3D{9, 9, 9});
  EXPECT_EQ(tri->Points, before);

  TCADSolid two(nullptr);
  two.AddPoint({0, 0, 0});
  two.AddPoint({1, 0, 0});
  EXPECT_EQ(two.Area(), 0.0);
  EXPECT_TRUE(WriteOf(two).empty());
}

// --- Polyface mesh ---------------------------------------------------------------------------------

TPolyfaceFaceRec Face(int A, int B, int C, int D = 0, std::int32_t Color = TCADPolyfaceMesh::NoFaceColor) {
  TPolyfaceFaceRec f;
  f.Index[0] = A, f.Index[1] = B, f.Index[2] = C, f.Index[3] = D;
  for (bool& v : f.Visible) v = true;
  f.Color = Color;
  return f;
}

TEST(CADPolyfaceMesh, EdgesColoursInvalidFacesAndTheMesh) {
  TCADPolyfaceMesh m(nullptr);
  TPolyfaceFaceRec hidden = Face(1, 2, 3);
  hidden.Visible[1] = false;
  m.SetMesh({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 15, 0}, {20, 20, 0}},
            {hidden, Face(1, 3, 4, 0, 0x0000FF), Face(3, 4, 5), Face(1, 2, 7)});
  TRecordingRC rc;
  rc.GetPen()->Color = 0x00FF00;
  m.Draw(rc, MakeView(10));
  const auto lines = rc.CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 2u + 3u + 3u);  // the invalid face is not drawn
  EXPECT_EQ(lines[2].Pen.Color, 0x0000FF);
  EXPECT_EQ(lines[5].Pen.Color, 0x00FF00);

  TPoint3DArray pos, nor;
  TInteger3Array tris;
  TColorArray col;
  ASSERT_TRUE(m.GetMesh(pos, nor, tris, col));
  EXPECT_EQ(tris.size(), 3u);
  ASSERT_EQ(col.size(), pos.size());
  EXPECT_EQ(col[3], 0x0000FF);
  EXPECT_EQ(col[0], 0);
  EXPECT_FALSE(m.IsMeshStale());
  m.Move({1, 0, 0});
  EXPECT_TRUE(m.IsMeshStale());

  const Groups g = WriteOf(m);
  EXPECT_TRUE(Has(g, 92, "6"));
  EXPECT_TRUE(Has(g, 93, "12"));  // three valid triangles of 1 + 3 entries

  TDrawObjectArray parts;
  m.Explode(parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(static_cast<TCADFace*>(parts[0].get())->EdgeFlags, 2);
  EXPECT_EQ(parts[3]->Points[2], TPoint3D{});  // vertex 7 of six: the origin

  TCADPolyfaceMesh quad(nullptr);
  quad.SetMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {Face(1, 2, 3, 4)});
  const Groups q = WriteOf(quad);
  const auto at = std::find(q.begin(), q.end(), std::make_pair(90, std::string("4")));
  ASSERT_NE(at, q.end());
  EXPECT_EQ(*(at + 1), std::make_pair(90, std::string("0")));
  EXPECT_EQ(*(at + 4), std::make_pair(90, std::string("3")));
  EXPECT_TRUE(quad.GetMesh(pos, nor, tris, col));
  EXPECT_TRUE(col.empty());
}

TEST(CADPolyfaceMesh, GripsUpToFiveHundredVerticesAndPickingByEdges) {
  TCADPolyfaceMesh m(nullptr);
  TPoint3DArray v(500, TPoint3D{});
  m.SetMesh(v, {});
  TPoint3DArray grips;
  m.GetGripPoints(grips);
  EXPECT_EQ(grips.size(), 500u);
  v.push_back({});
  m.SetMesh(v, {});
  m.GetGripPoints(grips);
  EXPECT_TRUE(grips.empty());

  // A pick runs along the visible face edges, not between unrelated vertices.
  TCADPolyfaceMesh two(nullptr);
  two.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 10, 0}, {11, 10, 0}, {10, 11, 0}},
              {Face(1, 2, 3), Face(4, 5, 6)});
  int visited = 0;
  const TBoundingBox everywhere{-100, -100, -100, 100, 100, 100};
  EXPECT_TRUE(two.CustomPick(everywhere, [](void* C, const TPoint3D&, const TPoint3D&) {
    ++*static_cast<int*>(C);
    return false;
  }, &visited));
  EXPECT_EQ(visited, 6);
}

// --- Wipeout ------------------------------------------------------------------------------------

TEST(CADWipeout, FillFrameTessellationAndDxf) {
  TCADWipeout w(nullptr);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{10, 5, 0}, TPoint3D{0, 5, 0}}) w.AddPoint(p);
  TPoint3DArray t;
  w.GetTessellation(t);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t.back(), (TPoint3D{0, 0, 0}));
  Groups g = WriteOf(w);
  EXPECT_TRUE(Has(g, 13, "10") && Has(g, 23, "5") && Has(g, 91, "4"));
  EXPECT_EQ(std::count_if(g.begin(), g.end(), [](const auto& G) { return G.first == 14; }), 4);

  TViewportParams view = MakeView(10);
  view.BackgroundColor = 0x20000000;
  EXPECT_EQ(TCADWipeout::FillColor(view), 0xFFFFFF);
  view.BackgroundColor = 0x1FFFFFFF;
  EXPECT_EQ(TCADWipeout::FillColor(view), 0xFFFFFF);
  view.BackgroundColor = 0x202020;
  w.Color = 0x0000FF;
  for (const bool frame : {false, true}) {
    view.WipeoutFrame = frame;
    TRecordingRC rc;
    w.Draw(rc, view);
    const auto polys = rc.CallsOf("Polygon");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Brush.Color, 0x202020);
    EXPECT_EQ(polys[0].Pen.Color, frame ? 0x0000FF : 0x202020);
    EXPECT_EQ(rc.CallsOf("Flush").size(), 1u);
  }

  TCADWipeout offset(nullptr);
  for (const TPoint3D& p : {TPoint3D{-3, 1, 0}, TPoint3D{7, 1, 0}, TPoint3D{7, 2, 0}}) offset.AddPoint(p);
  g = WriteOf(offset);
  EXPECT_TRUE(Has(g, 13, "10") && Has(g, 10, "0"));

  TCADWipeout two(nullptr);
  two.AddPoint({0, 0, 0});
  two.AddPoint({1, 1, 0});
  two.GetTessellation(t);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(WriteOf(two).empty());
  TRecordingRC rc;
  two.Draw(rc, view);
  EXPECT_TRUE(rc.Calls.empty());
  TPoint3DArray grips;
  two.GetGripPoints(grips);
  EXPECT_EQ(grips.size(), 2u);
}

// --- Curve sampling ---------------------------------------------------------------------------

TEST(CurveSampling, LengthsPointsAndProjections) {
  TCADCircle circle(nullptr, {0, 0, 0}, 5);
  EXPECT_NEAR(CurveLength(&circle), 10 * std::numbers::pi, 1e-12);
  TPoint3D p, d;
  ASSERT_TRUE(CurvePointAtLength(&circle, p, d, 0));
  EXPECT_NEAR(p.X, 5, 1e-12);
  EXPECT_NEAR(d.Y, 1, 1e-12);
  ASSERT_TRUE(CurvePointAtLength(&circle, p, d, 5 * std::numbers::pi));
  EXPECT_NEAR(p.X, -5, 1e-12);
  EXPECT_NEAR(p.Y, 0, 1e-9);

  TCADPolyline open(nullptr);
  for (const TPoint3D& q : {TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{10, 10, 0}}) open.AddVertex(q);
  EXPECT_EQ(CurveLength(&open), 20.0);
  ASSERT_TRUE(CurvePointAtLength(&open, p, d, 15));
  EXPECT_EQ(p, (TPoint3D{10, 5, 0}));
  EXPECT_EQ(d, (TPoint3D{0, 1, 0}));
  ASSERT_TRUE(CurvePointAtLength(&open, p, d, -3));
  EXPECT_EQ(p, (TPoint3D{0, 0, 0}));
  ASSERT_TRUE(CurvePointAtLength(&open, p, d, 99));
  EXPECT_EQ(p, (TPoint3D{10, 10, 0}));
  double s = 0;
  ASSERT_TRUE(ProjectOnCurve(&open, TPoint3D{12, 7, 0}, s));
  EXPECT_EQ(s, 17.0);
  open.Closed = true;
  EXPECT_NEAR(CurveLength(&open), 20 + std::sqrt(200.0), 1e-12);

  // Curves without segments of their own go along their tessellation.
  TCADEllipse e(nullptr, {0, 0, 0}, 4, 2, 0);
  TPoint3DArray t;
  e.GetTessellation(t);
  double chord = 0;
  for (std::size_t i = 1; i < t.size(); ++i) chord += Distance3D(t[i - 1], t[i]);
  EXPECT_NEAR(CurveLength(&e), chord, 1e-12);

  TCADLine stub(nullptr);
  stub.AddPoint({1, 1, 0});
  EXPECT_EQ(CurveLength(&stub), 0.0);
  EXPECT_FALSE(CurvePointAtLength(&stub, p, d, 0));
  EXPECT_FALSE(ProjectOnCurve(&stub, {}, s));
  TCADLine dot(nullptr, {1, 1, 0}, {1, 1, 0});
  EXPECT_FALSE(CurvePointAtLength(&dot, p, d, 0));
  EXPECT_FALSE(CurvePointAtLength(nullptr, p, d, 0));

  EXPECT_TRUE(IsClosedCurve(&circle));
  EXPECT_TRUE(IsClosedCurve(&e));
  e.SetArcAngles(0, 1);
  EXPECT_FALSE(IsClosedCurve(&e));  // an elliptical arc has two ends
  EXPECT_TRUE(IsClosedCurve(&open));
  EXPECT_FALSE(IsClosedCurve(nullptr));

  bool ccw = false;
  EXPECT_NEAR(ArcSweepThroughPoints({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {}, ccw), std::numbers::pi, 1e-12);
  EXPECT_TRUE(ccw);
  EXPECT_NEAR(ArcSweepThroughPoints({1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {}, ccw), std::numbers::pi, 1e-12);
  EXPECT_FALSE(ccw);
}

}  // namespace
