// Boundary detection over entities: which entities close an area, how each
// kind is collected (curves closed by their flag, layers that are off,
// elliptical arcs, texts as islands, block references expanded eight levels
// deep), the one-call search with its gap tolerance, and the areas of the
// found regions against shapely's polygonizer (Debian's python3-shapely) on
// a table of drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/PolygonClip.h"
#include "entities/BoundaryDetect.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/DrawObjectTestSupport.h"
#include "entities/DxfOracle.h"
#include "entities/Layer.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

// A drawing's entity list, owned.
struct TDrawing {
  std::vector<std::unique_ptr<TDrawObject>> Owned;
  std::vector<TDrawObject*> List;
  template <class T>
  T* Add(std::unique_ptr<T> E) {
    T* e = E.get();
    List.push_back(e);
    Owned.push_back(std::move(E));
    return e;
  }
  TDrawObject* Line(double X1, double Y1, double X2, double Y2) {
    return Add(std::make_unique<TCADLine>(nullptr, TPoint3D{X1, Y1, 0}, TPoint3D{X2, Y2, 0}));
  }
  TCADPolyline* Poly(const std::vector<TPoint3D>& Pts, bool Closed, const std::vector<double>& Bulges = {}) {
    auto p = std::make_unique<TCADPolyline>(nullptr);
    for (const TPoint3D& q : Pts) p->AddVertex(q);
    for (std::size_t i = 0; i < Bulges.size(); ++i) p->SetBulge(static_cast<int>(i), Bulges[i]);
    p->Closed = Closed;
    p->UpdateBounds();
    return Add(std::move(p));
  }
  TDrawObject* Rect(double X0, double Y0, double X1, double Y1) {
    return Poly({{X0, Y0, 0}, {X1, Y0, 0}, {X1, Y1, 0}, {X0, Y1, 0}}, true);
  }
  TDrawObject* Circle(double X, double Y, double R) {
    return Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{X, Y, 0}, R));
  }
  TBoundaryResult Find(double X, double Y, int Mode = 0, double Gap = 0.0) {
    TBoundaryResult r;
    FindBoundaryAtPoint(r, TPoint3D{X, Y, 0}, List, Mode, Gap);
    return r;
  }
};

// Stands in for a text: its points are its frame.
class TFrameEntity : public TTestEntity {
 public:
  using TTestEntity::TTestEntity;
};

// Stands in for a block reference: explodes into a copy of its parts.
class TExpandEntity : public TTestEntity {
 public:
  using TTestEntity::TTestEntity;
  std::vector<std::function<std::unique_ptr<TDrawObject>()>> Parts;
  void Explode(TDrawObjectArray& Out) override {
    Out.clear();
    for (const auto& make : Parts) Out.push_back(make());
  }
};

TBoundaryRole TestRoles(TDrawObject& E) {
  if (dynamic_cast<TFrameEntity*>(&E)) return TBoundaryRole::TextFrame;
  if (dynamic_cast<TExpandEntity*>(&E)) return TBoundaryRole::Expand;
  return DefaultBoundaryRole(E);
}

// A reference holding a reference ... Levels deep; the innermost holds a
// square of lines from (60, 60) to (80, 80).
std::unique_ptr<TDrawObject> NestedReference(int Levels) {
  auto ref = std::make_unique<TExpandEntity>();
  if (Levels == 0) {
    const double sq[4][4] = {{60, 60, 80, 60}, {80, 60, 80, 80}, {80, 80, 60, 80}, {60, 80, 60, 60}};
    for (const auto& l : sq)
      ref->Parts.push_back([l0 = l[0], l1 = l[1], l2 = l[2], l3 = l[3]] {
        return std::make_unique<TCADLine>(nullptr, TPoint3D{l0, l1, 0}, TPoint3D{l2, l3, 0});
      });
  } else {
    ref->Parts.push_back([Levels] { return NestedReference(Levels - 1); });
  }
  ref->Points = {{60, 60, 0}, {80, 80, 0}};
  ref->UpdateBounds();
  return ref;
}

TEST(BoundaryDetect, ClosedEntitiesAreTheOnesThatBoundAnAreaByThemselves) {
  TDrawing d;
  auto arc = std::make_unique<TCADEllipse>(nullptr, TPoint3D{0, 0, 0}, 4, 2, 0);
  arc->SetArcAngles(0, std::numbers::pi);
  TCADPolyline* open = d.Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
  auto spline = std::make_unique<TCADSpline>(nullptr);
  spline->Closed = true;
  TDrawObject* closedSpline = d.Add(std::move(spline));
  struct Case {
    const char* Name;
    TDrawObject* Entity;
    bool Closed;
  } cases[] = {
      {"circle", d.Circle(0, 0, 1), true},
      {"full ellipse", d.Add(std::make_unique<TCADEllipse>(nullptr, TPoint3D{0, 0, 0}, 4, 2, 0)), true},
      {"elliptical arc", d.Add(std::move(arc)), true},
      {"rectangle", d.Add(std::make_unique<TCADRectangle>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{2, 1, 0})), true},
      {"hatch", d.Add(std::make_unique<TCADHatch>(nullptr)), true},
      {"closed polyline", d.Rect(0, 0, 1, 1), true},
      {"open polyline", open, false},
      {"line", d.Line(0, 0, 1, 1), false},
      {"closed spline", closedSpline, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsClosedEntity(c.Entity), c.Closed) << c.Name;
  // Collected, the arc is not closed by a chord; the full ellipse is.
  EXPECT_FALSE(IsClosedBoundaryCurve(cases[2].Entity));
  EXPECT_TRUE(IsClosedBoundaryCurve(cases[1].Entity));
  EXPECT_TRUE(IsBoundaryCurve(cases[2].Entity));
  EXPECT_FALSE(IsBoundaryCurve(cases[4].Entity));  // a hatch bounds nothing
}

TEST(BoundaryDetect, AnEllipticalArcIsNotClosedByItsChord) {
  TDrawing d;
  auto arc = std::make_unique<TCADEllipse>(nullptr, TPoint3D{0, 0, 0}, 4, 2, 0);
  arc->SetArcAngles(0, std::numbers::pi);
  d.Add(std::move(arc));
  EXPECT_FALSE(d.Find(0, 1).Found);
  d.Line(-4, 0, 4, 0);  // the chord drawn as a line closes it
  const TBoundaryResult r = d.Find(0, 1);
  ASSERT_TRUE(r.Found);
  EXPECT_NEAR(PolygonArea2D(r.Outer), std::numbers::pi * 4 * 2 / 2, 0.05);
  EXPECT_EQ(r.Entities.size(), 2u);
}

TEST(BoundaryDetect, EntitiesOnALayerThatIsOffOrFrozenBoundNothing) {
  TLayer off("off"), frozen("frozen");
  off.Visible = false;
  frozen.Frozen = true;
  for (TLayer* layer : {&off, &frozen}) {
    TDrawing d;
    d.Rect(0, 0, 10, 10)->SetLayer(layer);
    EXPECT_FALSE(d.Find(5, 5).Found) << layer->Name;
    d.Rect(0, 0, 10, 10);  // without a layer it is taken
    EXPECT_TRUE(d.Find(5, 5).Found) << layer->Name;
  }
}

TEST(BoundaryDetect, TheOneCallSearchBridgesGapsWithinItsTolerance) {
  TDrawing empty;
  TBoundaryResult none = empty.Find(0, 0, 0, 0.01);
  EXPECT_FALSE(none.Found);
  EXPECT_TRUE(none.Outer.empty());
  EXPECT_TRUE(none.Islands.empty());
  EXPECT_TRUE(none.Entities.empty());

  TDrawing d;
  d.Line(0, 0, 10, 0);
  d.Line(10, 0, 10, 10);
  d.Line(10, 10, 0, 10);
  d.Line(0, 10, 0.004, 0.004);  // misses the first corner by less than 0.01
  EXPECT_FALSE(d.Find(5, 5, 0, 0.0).Found);
  const TBoundaryResult r = d.Find(5, 5, 0, 0.01);
  ASSERT_TRUE(r.Found);
  EXPECT_EQ(r.Entities, d.List);
}

TEST(BoundaryDetect, TextFramesBecomeIslandsAndBlockReferencesAreExpandedEightLevelsDeep) {
  TDrawing d;
  d.Rect(0, 0, 100, 100);
  auto text = std::make_unique<TFrameEntity>();
  text->Points = {{10, 10, 0}, {40, 10, 0}, {40, 20, 0}, {10, 20, 0}};
  d.Add(std::move(text));
  for (int depth : {7, 8}) {
    TDrawing withRef;
    withRef.List = d.List;
    TDrawObject* ref = withRef.Add(NestedReference(depth));
    auto graph = CreateBoundaryGraph(withRef.List, false, 0.0, 0, 0, 0, 0, TestRoles);
    TBoundaryResult r;
    graph->FindBoundary(r, TPoint3D{5, 95, 0}, imNormal);
    ASSERT_TRUE(r.Found);
    // The text frame, and the square when its reference is at most 8 levels deep.
    EXPECT_EQ(r.Islands.size(), depth == 7 ? 2u : 1u) << depth;
    // Inside the square: the square itself, or the big rectangle around it
    // when the square was not collected.
    graph->FindBoundary(r, TPoint3D{70, 70, 0}, imNormal);
    ASSERT_TRUE(r.Found);
    EXPECT_NEAR(PolygonArea2D(r.Outer), depth == 7 ? 400.0 : 10000.0, 1e-9) << depth;
    if (depth == 7) {
      EXPECT_EQ(r.Entities, std::vector<TDrawObject*>{ref});  // the listed reference, not its parts
    }
    graph->TextIslands = false;
    graph->FindBoundary(r, TPoint3D{5, 95, 0}, imNormal);
    EXPECT_EQ(r.Islands.size(), depth == 7 ? 1u : 0u) << depth;
  }
}

TEST(BoundaryDetect, TheWindowKeepsOnlyEntitiesWhoseBoxesMeetIt) {
  TDrawing d;
  d.Rect(0, 0, 10, 10);
  d.Rect(100, 100, 110, 110);
  auto graph = CreateBoundaryGraph(d.List, true, 0.0, -5, -5, 50, 50);
  TBoundaryResult r;
  graph->FindBoundary(r, TPoint3D{5, 5, 0}, imNormal);
  EXPECT_TRUE(r.Found);
  graph->FindBoundary(r, TPoint3D{105, 105, 0}, imNormal);
  EXPECT_FALSE(r.Found);
}

// --- Against shapely ----------------------------------------------------------------------

bool ShapelyAvailable() {
  std::string out;
  return RunCommand("/usr/bin/python3 -c 'import shapely' 2>/dev/null", out);
}

// The drawing as the boundary search sees it: each entity's tessellation,
// closed as the collector closes it.
std::string DrawingText(const TDrawing& D, double X, double Y) {
  std::string s = "P " + FloatToStrGeneral(X, 17) + " " + FloatToStrGeneral(Y, 17) + "\n";
  for (TDrawObject* e : D.List) {
    TPoint3DArray pts;
    e->GetTessellation(pts);
    if (IsClosedBoundaryCurve(e) && pts.size() >= 2) pts.push_back(pts.front());
    s += "L";
    for (const TPoint3D& p : pts) s += " " + FloatToStrGeneral(p.X, 17) + " " + FloatToStrGeneral(p.Y, 17);
    s += "\n";
  }
  return s + "E\n";
}

TEST(BoundaryDetectOracle, RegionAreasAgreeWithShapelysPolygonizer) {
  if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  struct Case {
    const char* Name;
    std::function<void(TDrawing&)> Build;
    double X, Y;
  };
  const std::vector<Case> cases = {
      {"square with a diagonal", [](TDrawing& d) {
         d.Rect(0, 0, 10, 10);
         d.Line(-2, -2, 12, 12);
       }, 7, 2},
      {"rectangle around a circle", [](TDrawing& d) {
         d.Rect(0, 0, 50, 30);
         d.Circle(25, 15, 8);
       }, 3, 3},
      {"nested islands", [](TDrawing& d) {
         d.Rect(0, 0, 100, 100);
         d.Circle(50, 50, 30);
         d.Rect(45, 45, 55, 55);
         d.Circle(20, 80, 5);
       }, 5, 5},
      {"lens of two circles", [](TDrawing& d) {
         d.Circle(0, 0, 10);
         d.Circle(12, 0, 10);
       }, 6, 0},
      {"crescent of two circles", [](TDrawing& d) {
         d.Circle(0, 0, 10);
         d.Circle(12, 0, 10);
       }, -5, 0},
      {"two rectangles sharing part of an edge", [](TDrawing& d) {
         d.Rect(0, 0, 10, 10);
         d.Rect(10, 3, 25, 7);
       }, 5, 5},
      {"polyline with arcs cut by a line", [](TDrawing& d) {
         d.Poly({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}, true, {0, 0.6, 0, -0.4});
         d.Line(10, -5, 10, 20);
       }, 15, 5},
      {"ellipse crossed by a spline", [](TDrawing& d) {
         d.Add(std::make_unique<TCADEllipse>(nullptr, TPoint3D{0, 0, 0}, 20, 10, 30));
         auto s = std::make_unique<TCADSpline>(nullptr);
         for (TPoint3D p : {TPoint3D{-30, -5, 0}, {-10, 5, 0}, {10, -5, 0}, {30, 5, 0}}) s->AddPoint(p);
         s->UpdateBounds();
         d.Add(std::move(s));
       }, 0, 6},
      {"star of lines", [](TDrawing& d) {
         for (int i = 0; i < 5; ++i) {
           const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
           const double b = a + 4 * std::numbers::pi / 5;
           d.Line(10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(b), 10 * std::sin(b));
         }
       }, 0, 0},
  };
  std::string input;
  std::vector<double> outer, region;
  for (const Case& c : cases) {
    TDrawing d;
    c.Build(d);
    const TBoundaryResult r = d.Find(c.X, c.Y, 1);  // islands inside no other island: the face's holes
    ASSERT_TRUE(r.Found) << c.Name;
    double holes = 0;
    for (const TPoint3DArray& island : r.Islands) holes += PolygonArea2D(island);
    outer.push_back(PolygonArea2D(r.Outer));
    region.push_back(outer.back() - holes);
    input += DrawingText(d, c.X, c.Y);
  }
  TempDir dir;
  WriteFileText(dir / "drawings.txt", input);
  std::string out;
  ASSERT_TRUE(RunPython(dir, "oracle.py",
                        "import sys\n"
                        "from shapely.geometry import LineString, Point, Polygon\n"
                        "from shapely.ops import unary_union, polygonize\n"
                        "lines, pick = [], None\n"
                        "for row in open(sys.argv[1]):\n"
                        "    v = row.split()\n"
                        "    if v[0] == 'P': pick = Point(float(v[1]), float(v[2])); lines = []\n"
                        "    elif v[0] == 'L':\n"
                        "        c = [float(x) for x in v[1:]]; lines.append(LineString(list(zip(c[0::2], c[1::2]))))\n"
                        "    else:\n"
                        "        faces = [f for f in polygonize(unary_union(lines)) if f.contains(pick)]\n"
                        "        f = faces[0]\n"
                        "        print('area', repr(Polygon(f.exterior).area), repr(f.area))\n",
                        (dir / "drawings.txt").string(), out))
      << out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    at = out.find("area ", at);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t a = at + 5, b = out.find(' ', a), e = out.find('\n', b);
    double shell = 0, face = 0;
    ASSERT_TRUE(TryStrToFloat(out.substr(a, b - a), shell)) << out;
    ASSERT_TRUE(TryStrToFloat(out.substr(b + 1, e - b - 1), face)) << out;
    EXPECT_NEAR(outer[i], shell, 1e-6 * shell) << cases[i].Name;
    EXPECT_NEAR(region[i], face, 1e-6 * shell) << cases[i].Name;
    at = e;
  }
}

}  // namespace
}  // namespace velmo::test
