// What the drawing does with the spline, ellipse, face, 3-D polyline,
// construction line, polyface mesh and wipeout kinds: the document index's
// typed lists, extents without construction lines, wipeouts painted last,
// and the pick rules that name these kinds.
#include <gtest/gtest.h>

#include "canvas/CADCanvas.h"
#include "canvas/CADDocumentIndex.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

std::unique_ptr<TCADWipeout> Wipeout(double X0, double Y0, double X1, double Y1) {
  auto w = std::make_unique<TCADWipeout>(nullptr);
  for (const TPoint3D& p : {TPoint3D{X0, Y0, 0}, TPoint3D{X1, Y0, 0}, TPoint3D{X1, Y1, 0}, TPoint3D{X0, Y1, 0}})
    w->AddPoint(p);
  return w;
}

TEST(CanvasShapeKinds, TypedListsHoldTheNewKinds) {
  TPickFixture f;
  TCADCanvas& c = f.Canvas;
  auto* xline = f.Add(std::make_unique<TCADXLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}));
  auto* poly = f.Add(std::make_unique<TCAD3DPolyline>(nullptr));
  poly->SetVertices({{0, 0, 0}, {1, 1, 1}});
  auto* face = f.Add(std::make_unique<TCADFace>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}));
  auto* mesh = f.Add(std::make_unique<TCADPolyfaceMesh>(nullptr));
  f.AddLine(0, 0, 1, 1);
  EXPECT_EQ(Items(c.GetXLines()), (std::vector<TDrawObject*>{xline}));
  EXPECT_EQ(Items(c.GetPolylines()), (std::vector<TDrawObject*>{poly}));
  EXPECT_EQ(Items(c.GetMeshSources()), (std::vector<TDrawObject*>{face, mesh}));
  EXPECT_EQ(Items(c.GetPolyline3DSources()), (std::vector<TDrawObject*>{poly}));
}

TEST(CanvasShapeKinds, ConstructionLinesStayOutOfTheExtents) {
  TPickFixture f;
  f.AddLine(0, 0, 10, 5);
  f.Add(std::make_unique<TCADXLine>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{200, 150, 0}));
  TBoundingBox box;
  ASSERT_TRUE(f.Canvas.DocumentIndex->GetBounds(box));
  EXPECT_EQ(box.MaxX, 10.0);
  EXPECT_EQ(box.MaxY, 5.0);
}

TEST(CanvasShapeKinds, WipeoutsArePaintedAfterEverythingElse) {
  TPickFixture f;
  auto* w1 = f.Add(Wipeout(10, 10, 50, 50));
  auto* line = f.AddLine(0, 0, 100, 100);
  auto* w2 = f.Add(Wipeout(60, 60, 90, 90));
  auto* ellipse = f.Add(std::make_unique<TCADEllipse>(nullptr, TPoint3D{200, 200, 0}, 20, 10, 0));
  TDrawObjectList list{false};
  f.Canvas.CollectVisibleObjects(list);
  EXPECT_EQ(Items(list), (std::vector<TDrawObject*>{line, ellipse, w1, w2}));
}

TEST(CanvasShapeKinds, AClickInsideAWipeoutOrOnAnEllipseCentreDoesNotPickIt) {
  TPickFixture f;
  auto* w = f.Add(Wipeout(100, 100, 300, 300));
  EXPECT_EQ(f.Canvas.PickObjectAt(f.Px(200, 200), 3), nullptr);
  EXPECT_EQ(f.Canvas.PickObjectAt(f.Px(100, 200), 3), w);  // its outline picks it

  TPickFixture g;
  // An elliptical arc: its centre grip is no linework.
  auto* e = g.Add(std::make_unique<TCADEllipse>(nullptr, TPoint3D{400, 300, 0}, 100, 50, 0));
  e->SetArcAngles(0, 3);
  EXPECT_EQ(g.Canvas.PickObjectAt(g.Px(400, 300), 3), nullptr);
  EXPECT_EQ(g.Canvas.PickObjectAt(g.Px(500, 300), 3), e);
}

}  // namespace
}  // namespace velmo::test
