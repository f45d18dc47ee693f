// What every one of the spline, ellipse, 3-D face, 3-D polyline, rectangle,
// arrow, construction line, solid, polyface mesh and wipeout kinds does
// alike: registration, clone and undo snapshot, transforms that carry every
// field along, drawing through the recording context, explode with the
// stroke attributes, and DXF records that ezdxf reads with every field and
// audits clean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "core/Stream.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArrow.h"
#include "entities/CADEllipse.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "entities/DrawObjectClasses.h"
#include "render/RecordingRenderContext.h"

namespace {

using namespace velmo::test;

std::unique_ptr<TDrawObject> MakeSpline() {
  auto s = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{2, 3, 0}, TPoint3D{5, 1, 0}, TPoint3D{7, 4, 0}}) s->AddPoint(p);
  s->UpdateBounds();
  return s;
}
std::unique_ptr<TDrawObject> MakeNurbs() {
  auto s = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : {TPoint3D{0, 0, 1}, TPoint3D{1, 2, 1}, TPoint3D{3, 2, 1}, TPoint3D{4, 0, 1}}) s->AddPoint(p);
  s->SetNurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 0.5, 1});
  s->UpdateBounds();
  return s;
}
std::unique_ptr<TDrawObject> MakeEllipseArc() {
  auto e = std::make_unique<TCADEllipse>(nullptr, TPoint3D{3, 4, 0}, 5, 2, 25);
  e->SetArcAngles(0.5, 4.0);
  return e;
}
std::unique_ptr<TDrawObject> MakeFace() {
  auto f = std::make_unique<TCADFace>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{4, 0, 1}, TPoint3D{4, 3, 2},
                                      TPoint3D{0, 3, 1});
  f->EdgeFlags = 2;
  return f;
}
std::unique_ptr<TDrawObject> Make3DPolyline() {
  auto p = std::make_unique<TCAD3DPolyline>(nullptr);
  p->SetVertices({{0, 0, 0}, {3, 1, 2}, {5, 4, 1}, {1, 5, 3}});
  p->Closed = true;
  return p;
}
std::unique_ptr<TDrawObject> MakeFitted3DPolyline() {
  auto p = std::make_unique<TCAD3DPolyline>(nullptr);
  p->SetVertices({{0, 0, 0}, {3, 1, 2}, {5, 4, 1}, {1, 5, 3}});
  p->SplineFlag = true;
  p->SplineType = 5;
  p->SplineSteps = 4;
  return p;
}
std::unique_ptr<TDrawObject> MakeRectangle() {
  return std::make_unique<TCADRectangle>(nullptr, TPoint3D{1, 1, 0}, TPoint3D{5, 4, 0});
}
std::unique_ptr<TDrawObject> MakeArrow() {
  auto a = std::make_unique<TCADArrow>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0});
  a->ArrowStart = true;
  return a;
}
std::unique_ptr<TDrawObject> MakeRay() {
  auto x = std::make_unique<TCADXLine>(nullptr, TPoint3D{1, 2, 0}, TPoint3D{4, 6, 0});
  x->IsRay = true;
  return x;
}
std::unique_ptr<TDrawObject> MakeSolid() {
  auto s = TCADSolid::CreateFrom4Points(nullptr, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0});
  s->EditExtra().Thickness = 1.5;
  return s;
}
std::unique_ptr<TDrawObject> MakeMesh() {
  auto m = std::make_unique<TCADPolyfaceMesh>(nullptr);
  TPolyfaceFaceRec quad;
  quad.Index[0] = 1, quad.Index[1] = 2, quad.Index[2] = 3, quad.Index[3] = 4;
  for (bool& v : quad.Visible) v = true;
  quad.Color = TCADPolyfaceMesh::NoFaceColor;
  TPolyfaceFaceRec tri = quad;
  tri.Index[0] = 3, tri.Index[1] = 4, tri.Index[2] = 5, tri.Index[3] = 0;
  tri.Visible[1] = false;
  tri.Color = 0x0000FF;
  m->SetMesh({{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 1}, {1, 3, 2}}, {quad, tri});
  return m;
}
std::unique_ptr<TDrawObject> MakeWipeout() {
  auto w = std::make_unique<TCADWipeout>(nullptr);
  for (const TPoint3D& p : {TPoint3D{-3, 0, 0}, TPoint3D{7, 0, 0}, TPoint3D{7, 5, 0}, TPoint3D{-3, 5, 0}}) w->AddPoint(p);
  w->UpdateBounds();
  return w;
}

struct TKind {
  const char* Registered;  // name in the class registry
  std::function<std::unique_ptr<TDrawObject>()> Make;
  bool AnyMatrix;  // keeps its shape under any affine map (a rectangle only under axis-parallel ones)
};

const TKind kKinds[] = {
    {"Spline", MakeSpline, true},           {"Spline", MakeNurbs, true},
    {"Ellipse", MakeEllipseArc, true},      {"3DFace", MakeFace, true},
    {"3D Polyline", Make3DPolyline, true},  {"3D Polyline", MakeFitted3DPolyline, true},
    {"Rectangle", MakeRectangle, false},    {"Arrow", MakeArrow, true},
    {"XLine", MakeRay, true},               {"Solid", MakeSolid, true},
    {"Polyface Mesh", MakeMesh, true},      {"Wipeout", MakeWipeout, true},
};

std::string Snapshot(TDrawObject& E) {
  TMemoryStream m;
  E.SaveToStream(m);
  return m.AsString();
}

// Every point of A lies within Tol of a point of B and the other way round.
::testing::AssertionResult SamePointSet(const TPoint3DArray& A, const TPoint3DArray& B, double Tol) {
  const auto covered = [&](const TPoint3DArray& X, const TPoint3DArray& Y) -> int {
    for (std::size_t i = 0; i < X.size(); ++i) {
      double best = 1e300;
      for (const TPoint3D& q : Y) best = std::min(best, Distance3D(X[i], q));
      if (best > Tol) return static_cast<int>(i);
    }
    return -1;
  };
  if (A.empty() != B.empty()) return ::testing::AssertionFailure() << "one set is empty";
  if (const int i = covered(A, B); i >= 0) return ::testing::AssertionFailure() << "point " << i << " of A unmatched";
  if (const int i = covered(B, A); i >= 0) return ::testing::AssertionFailure() << "point " << i << " of B unmatched";
  return ::testing::AssertionSuccess();
}

class NewEntityKinds : public ::testing::TestWithParam<TKind> {
 protected:
  void SetUp() override { RegisterCoreEntityClasses(); }
};

TEST_P(NewEntityKinds, RegisteredCloneAndSnapshotKeepEveryField) {
  std::unique_ptr<TDrawObject> e = GetParam().Make();
  e->Color = 0x00FF00;
  e->Lineweight = 50;
  std::unique_ptr<TDrawObject> made = CreateDrawObjectByName(GetParam().Registered, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(typeid(*made), typeid(*e));

  std::unique_ptr<TDrawObject> copy = e->Clone();
  EXPECT_EQ(typeid(*copy), typeid(*e));
  EXPECT_EQ(Snapshot(*copy), Snapshot(*e));
  EXPECT_EQ(copy->Bounds, e->Bounds);
  EXPECT_EQ(copy->InExtents, e->InExtents);

  const std::string before = Snapshot(*e);
  TMemoryStream m(before);
  made->LoadFromStream(m);
  EXPECT_EQ(Snapshot(*made), before);
  EXPECT_EQ(made->Bounds, e->Bounds);
}

TEST_P(NewEntityKinds, TransformsCarryTheWholeShape) {
  TMatrix m = MatrixMultiply(MatrixTranslation({3, -2, 0}), MatrixScaling3(-1.5, 2, 1));  // mirrors and stretches
  if (GetParam().AnyMatrix) m = MatrixMultiply(MatrixRotationZ(0.4), MatrixMultiply(m, MatrixRotationZ(0.3)));
  std::unique_ptr<TDrawObject> e = GetParam().Make();
  TPoint3DArray before, after, expected;
  e->GetTessellation(before);
  for (const TPoint3D& p : before) expected.push_back(TransformPoint(m, p));
  const std::int32_t stamp = e->ModCount;
  e->Transform(m);
  e->GetTessellation(after);
  EXPECT_TRUE(SamePointSet(after, expected, 1e-9));
  EXPECT_NE(e->ModCount, stamp);

  // Move, rotate (a quarter turn keeps a rectangle a rectangle) and scale.
  std::unique_ptr<TDrawObject> f = GetParam().Make();
  const TMatrix moved = MatrixMultiply(
      MatrixTranslation({1, 2, 0}),
      MatrixMultiply(MatrixScaling(3), MatrixMultiply(MatrixRotationZ(std::numbers::pi / 2), MatrixTranslation({-1, -1, 0}))));
  f->GetTessellation(before);
  expected.clear();
  for (const TPoint3D& p : before) expected.push_back(TransformPoint(moved, p));
  f->Move({-1, -1, 0});
  f->Rotate({0, 0, 0}, std::numbers::pi / 2);
  f->Scale({0, 0, 0}, 3);
  f->Move({1, 2, 0});
  f->GetTessellation(after);
  EXPECT_TRUE(SamePointSet(after, expected, 1e-9));
  for (const TPoint3D& p : after) {
    if (!f->InExtents) break;
    EXPECT_TRUE(BoxContainsPoint(f->Bounds, p)) << p.X << " " << p.Y;
  }
}

TEST_P(NewEntityKinds, DrawsGripsAndExplodesWithTheStrokeAttributes) {
  std::unique_ptr<TDrawObject> e = GetParam().Make();
  TRecordingRC rc;
  rc.PixelScale = 20;
  TViewportParams view = MakeView(20);
  view.MinX = -20;
  view.MinY = -20;
  e->Draw(rc, view);
  EXPECT_FALSE(rc.Calls.empty());
  EXPECT_EQ(rc.Depth, 0.0f);

  TPoint3DArray grips;
  e->GetGripPoints(grips);
  ASSERT_FALSE(grips.empty());
  const std::int32_t stamp = e->ModCount;
  e->MoveGrip(0, PointAdd(grips[0], TPoint3D{0.25, 0.5, 0}));
  EXPECT_NE(e->ModCount, stamp);
  e->MoveGrip(-1, TPoint3D{});
  e->MoveGrip(100000, TPoint3D{});

  e->LineType = ltHidden;
  e->EditExtra().CustomLinetype = "BORDER";
  e->EditExtra().Thickness = 2;
  e->Color = 0x0000FF;
  TDrawObjectArray parts;
  e->Explode(parts);
  for (const auto& p : parts) {
    EXPECT_EQ(p->LineType, ltHidden);
    EXPECT_EQ(p->Extra().CustomLinetype, "BORDER");
    EXPECT_EQ(p->Extra().Thickness, 2.0);
    EXPECT_EQ(p->Color, 0x0000FF);
  }
}

TEST_P(NewEntityKinds, DxfRecordsCarryAHandleAndTheColour) {
  std::unique_ptr<TDrawObject> e = GetParam().Make();
  e->Color = 0x0080FF;
  const Groups g = WriteOf(*e, true);
  ASSERT_GE(g.size(), 5u);
  EXPECT_EQ(g[0].first, 0);
  EXPECT_EQ(g[1].first, 5);
  EXPECT_FALSE(g[1].second.empty());
  EXPECT_NE(std::find(g.begin(), g.end(), std::make_pair(420, std::string("16744448"))), g.end())
      << "true colour 0x0080FF (red FF, green 80) as 420";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewEntityKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<TKind>& I) {
                           std::string n = I.param.Registered;
                           n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                           return n + "_" + std::to_string(I.index);
                         });

// --- ezdxf reads every record with every field ---------------------------------------------

TEST(NewEntityKindsOracle, EzdxfReadsEveryRecordAndAuditsClean) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  TempDir dir;
  TEzdxfSkeleton skeleton;
  std::string log;
  ASSERT_TRUE(MakeEzdxfSkeleton(dir, "", skeleton, log)) << log;

  // An ASCII writer into a string, its handles counted on from the
  // skeleton's seed.
  TMemoryStream stream;
  TDXFAsciiWriter w(&stream);
  w.VersionIndex = 1;
  w.SetHandSeed(skeleton.Seed + 100);
  int n = 0;
  for (const TKind& k : kKinds) {
    std::unique_ptr<TDrawObject> e = k.Make();
    e->Handle = velmo::Format("%x", {skeleton.Seed + 5000 + n});
    e->EditExtra().OwnerHandle = skeleton.Owner;
    e->Color = 0x102030;
    e->WriteDXF(w);
    e->WriteXData(w);
    ++n;
  }
  const std::string records = stream.AsString();
  const std::string dxf = SpliceIntoSkeleton(skeleton, records, skeleton.Seed + 6000);
  ASSERT_FALSE(dxf.empty());
  WriteFileText(dir / "all.dxf", dxf);
  const std::string script = EzdxfReadAndAuditPython() +
                             "for e in doc.modelspace():\n"
                             "    t = e.dxftype(); c = e.dxf.get('true_color')\n"
                             "    if t == 'SPLINE':\n"
                             "        print(t, c, e.dxf.degree, len(e.control_points), len(e.fit_points), len(e.knots),\n"
                             "              len(e.weights), e.dxf.flags)\n"
                             "    elif t == 'ELLIPSE':\n"
                             "        print(t, c, round(e.dxf.ratio, 9), round(e.dxf.major_axis.magnitude, 9),\n"
                             "              round(e.dxf.start_param, 9), round(e.dxf.end_param, 9))\n"
                             "    elif t == '3DFACE':\n"
                             "        print(t, c, e.dxf.invisible, e.dxf.vtx2)\n"
                             "    elif t == 'POLYLINE':\n"
                             "        print(t, c, e.get_mode(), e.is_closed, len(e.vertices), e.dxf.smooth_type)\n"
                             "    elif t == 'LWPOLYLINE':\n"
                             "        print(t, c, e.closed, [tuple(p[:2]) for p in e.get_points()])\n"
                             "    elif t in ('LINE', 'SOLID', 'RAY', 'XLINE', 'WIPEOUT'):\n"
                             "        print(t, c)\n"
                             "    elif t == 'MESH':\n"
                             "        print(t, c, len(e.vertices), [list(f) for f in e.faces])\n"
                             "    else:\n"
                             "        print('other', t)\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "read.py", script, (dir / "all.dxf").string(), out)) << out;
  if (std::getenv("VELMO_KEEP_DXF")) WriteFileText(std::getenv("VELMO_KEEP_DXF"), dxf);
  EXPECT_TRUE(LinesStartingWith(out, "audit ").empty()) << out;
  EXPECT_TRUE(LinesStartingWith(out, "other ").empty()) << out;
  const std::string colour = velmo::IntToStr(0x302010);  // ezdxf's true colour is 0xRRGGBB
  const auto expect = [&](const std::string& Line) {
    EXPECT_NE(out.find(Line + "\n"), std::string::npos) << "missing: " << Line << "\n" << out;
  };
  expect("SPLINE " + colour + " 3 0 4 0 0 8");
  expect("SPLINE " + colour + " 3 4 0 8 4 12");
  expect("ELLIPSE " + colour + " 0.4 5.0 0.5 4.0");
  expect("3DFACE " + colour + " 2 (4.0, 3.0, 2.0)");
  expect("POLYLINE " + colour + " AcDb3dPolyline True 4 0");
  expect("POLYLINE " + colour + " AcDb3dPolyline False 13 5");
  expect("LWPOLYLINE " + colour + " True [(1.0, 1.0), (5.0, 1.0), (5.0, 4.0), (1.0, 4.0)]");
  expect("RAY " + colour);
  expect("MESH " + colour + " 5 [[0, 1, 2, 3], [2, 3, 4]]");
  expect("WIPEOUT " + colour);
  EXPECT_EQ(LinesStartingWith(out, "LINE ").size(), 1u);   // the arrow's shaft
  EXPECT_EQ(LinesStartingWith(out, "SOLID ").size(), 3u);  // two arrow heads and the solid
}

}  // namespace
