// Trimming and extending entities directly (without the command): arcs
// extended around their circle, polyline ends straight and on an arc, an
// elliptical arc, 3-D polylines keeping their Z, rectangles replaced by open
// polylines, the not-parallel messages, and the polyline piece operations
// offered to the revision-cloud command.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/draw/PolylinePath.h"
#include "commands/modify/TrimExtendEntities.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

void ExpectPoint(const TPoint3D& P, double X, double Y, const std::string& What = "") {
  EXPECT_NEAR(P.X, X, kTol) << What;
  EXPECT_NEAR(P.Y, Y, kTol) << What;
}

struct TScene {
  TCADCanvas Canvas;
  std::vector<TDrawObject*> Created;
  template <class T>
  T* Add(std::unique_ptr<T> E) {
    T* e = E.get();
    Canvas.AddObject(std::move(E));
    return e;
  }
  TTEJob Job(const std::vector<TDrawObject*>& Edges) {
    TTEJob job;
    job.Canvas = &Canvas;
    job.Created = &Created;
    CollectEdgePrims(Edges, nullptr, job.Frame, false, job.Edges);
    return job;
  }
};

TEST(TrimEntities, ArcExtendsAroundItsCircle) {
  struct TCase {
    const char* Name;
    TPoint3D Pick;
    int Vertex;
    double Angle;  // degrees of the moved end
  };
  // A quarter of the circle of radius 10 about the origin, from 0 to 90
  // degrees; the edge y = -5 crosses the circle at 210 and 330 degrees.
  const TCase cases[] = {
      {"the end runs on to 210", {10 * std::cos(1.4), 10 * std::sin(1.4), 0}, 2, 210},
      {"the start runs back to 330", {10 * std::cos(0.1), 10 * std::sin(0.1), 0}, 0, 330},
  };
  for (const TCase& c : cases) {
    TScene s;
    auto* arc = s.Add(std::make_unique<TCADArc>(nullptr));
    arc->AddPoint({10, 0, 0});
    arc->AddPoint({10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0});
    arc->AddPoint({0, 10, 0});
    auto* edge = s.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{-15, -5, 0}, TPoint3D{15, -5, 0}));
    TTEJob job = s.Job({edge});
    ASSERT_TRUE(ExtendAtPick(job, arc, c.Pick)) << c.Name;
    const double a = c.Angle * kPi / 180;
    ExpectPoint(arc->GetPoint(c.Vertex), 10 * std::cos(a), 10 * std::sin(a), c.Name);
    EXPECT_NEAR(arc->GetRadius(), 10, kTol);
  }
}

TEST(TrimEntities, PolylineEndsExtendStraightAndAlongTheirArc) {
  TScene s;
  auto* pl = s.Add(std::make_unique<TCADPolyline>(nullptr));
  pl->AddVertex({0, 0, 0});
  pl->AddVertex({10, 0, 0});
  pl->AddVertex({10, 10, 0});
  auto* top = s.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{-20, 20, 0}, TPoint3D{20, 20, 0}));
  TTEJob job = s.Job({top});
  ASSERT_TRUE(ExtendAtPick(job, pl, {10, 9, 0}));
  ExpectPoint(pl->GetPoint(2), 10, 20);
  EXPECT_FALSE(ExtendAtPick(job, pl, {1, 0, 0}));  // nothing before the start

  // A quarter arc about (5, 5) from (0, 0) to (10, 0) below its chord; the
  // edge x = 12 meets its circle at (12, 4) first.
  TScene t;
  auto* bulged = t.Add(std::make_unique<TCADPolyline>(nullptr));
  bulged->AddVertex({0, 0, 0});
  bulged->AddVertex({10, 0, 0});
  bulged->SetBulge(0, std::tan(kPi / 8));
  auto* right = t.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{12, -20, 0}, TPoint3D{12, 20, 0}));
  TTEJob job2 = t.Job({right});
  ASSERT_TRUE(ExtendAtPick(job2, bulged, {9, -1, 0}));
  ExpectPoint(bulged->GetPoint(1), 12, 4);
  const double sweep = kPi / 2 + std::atan2(-1, 7) - (-kPi / 4);  // from 225 degrees to the new end
  EXPECT_NEAR(bulged->GetBulge(0), std::tan(sweep / 4), kTol);
}

TEST(TrimEntities, EllipticalArcExtends) {
  TScene s;
  auto* el = s.Add(std::make_unique<TCADEllipse>(nullptr, TPoint3D{0, 0, 0}, 10, 5, 0));
  el->SetArcAngles(0, kPi / 2);
  auto* edge = s.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{-5, -10, 0}, TPoint3D{-5, 10, 0}));
  TTEJob job = s.Job({edge});
  ASSERT_TRUE(ExtendAtPick(job, el, el->PointAtParam(1.4)));
  EXPECT_NEAR(el->StartParam, 0, kTol);
  EXPECT_NEAR(el->GetSweep(), 2 * kPi / 3, kTol);  // x = -5 at the parameter 120 degrees
}

TEST(TrimEntities, ThreeDPolylineKeepsItsHeights) {
  TScene s;
  auto* p3 = s.Add(std::make_unique<TCAD3DPolyline>(nullptr));
  p3->SetVertices({{0, 0, 0}, {10, 0, 5}, {10, 10, 5}});
  auto* edge = s.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{5, -5, 0}, TPoint3D{5, 5, 0}));
  TTEJob job = s.Job({edge});
  ASSERT_TRUE(TrimAtPick(job, p3, {2, 0, 0}, false));
  ASSERT_EQ(p3->PointCount(), 3);
  EXPECT_NEAR(p3->GetPoint(0).X, 5, kTol);
  EXPECT_NEAR(p3->GetPoint(0).Z, 2.5, kTol);
  EXPECT_NEAR(p3->GetPoint(2).Y, 10, kTol);
}

TEST(TrimEntities, RectangleBecomesAnOpenPolyline) {
  TScene s;
  auto* rect = s.Add(std::make_unique<TCADRectangle>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{10, 10, 0}));
  rect->Color = 6;
  auto* edge = s.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{5, -5, 0}, TPoint3D{5, 15, 0}));
  TTEJob job = s.Job({edge});
  ASSERT_TRUE(TrimAtPick(job, rect, {10, 5, 0}, false));
  EXPECT_TRUE(job.SourceErased);
  ASSERT_EQ(s.Created.size(), 1u);
  auto* pl = dynamic_cast<TCADPolyline*>(s.Created[0]);
  ASSERT_NE(pl, nullptr);
  EXPECT_FALSE(pl->Closed);
  EXPECT_EQ(pl->Color, 6);
  ASSERT_EQ(pl->PointCount(), 4);
  EXPECT_NEAR(pl->GetPoint(0).X, 5, kTol);
  EXPECT_NEAR(pl->GetPoint(1).X, 0, kTol);
  EXPECT_NEAR(pl->GetPoint(2).X, 0, kTol);
  EXPECT_NEAR(pl->GetPoint(3).X, 5, kTol);
  // Nothing of it lies right of the cut any more.
  for (int i = 0; i < 4; ++i) EXPECT_LE(pl->GetPoint(i).X, 5 + kTol);
}

TEST(TrimEntities, MessagesForWhatHasNoExactPath) {
  TScene s;
  auto* arc = s.Add(std::make_unique<TCADArc>(nullptr));
  arc->AddPoint({0, 1, 0});
  arc->AddPoint({0, 0, 1});
  arc->AddPoint({0, -1, 0});
  arc->SetNormal({1, 0, 0});
  auto* edge = s.Add(std::make_unique<TCADLine>(nullptr, TPoint3D{-5, 0, 0}, TPoint3D{5, 0, 0}));
  for (bool view : {false, true}) {
    TTEJob job = s.Job({edge});
    job.ViewFrame = view;
    EXPECT_FALSE(TrimAtPick(job, arc, {0, 1, 0}, false));
    EXPECT_EQ(job.Message, view ? "The object is not parallel to the view." : "The object is not parallel to the UCS.");
  }
  TTEJob job = s.Job({edge});
  auto* closed = s.Add(std::make_unique<TCADPolyline>(nullptr));
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, TPoint3D{1, 1, 0}}) closed->AddVertex(p);
  closed->Closed = true;
  EXPECT_FALSE(ExtendAtPick(job, closed, {1, 0.5, 0}));
  EXPECT_EQ(job.Message, "Cannot EXTEND this object.");
}

TEST(TrimEntities, PolylinePiecesForTheRevisionCloud) {
  TCADPolyline pl(nullptr);
  pl.AddVertex({0, 0, 0});
  pl.AddVertex({10, 0, 0});
  pl.AddVertex({10, 10, 0});
  EXPECT_EQ(PolylinePathSegmentCount(&pl), 2);
  EXPECT_EQ(PolylinePathSegmentCount(nullptr), 0);
  TPoint3D nearest;
  EXPECT_NEAR(PolylineParamAt(&pl, {4, 1, 0}, nearest), 0.4, kTol);
  ExpectPoint(nearest, 4, 0);
  TCADPolyline piece(nullptr);
  ASSERT_TRUE(CopyPolylinePiece(&pl, &piece, 0.5, 1.5));
  ASSERT_EQ(piece.PointCount(), 3);
  ExpectPoint(piece.GetPoint(0), 5, 0);
  ExpectPoint(piece.GetPoint(1), 10, 0);
  ExpectPoint(piece.GetPoint(2), 10, 5);
  EXPECT_FALSE(CopyPolylinePiece(&pl, &piece, 0.5, 2.5));  // past the end of an open polyline
  EXPECT_FALSE(CopyPolylinePiece(&pl, &pl, 0, 1));
}

}  // namespace
}  // namespace velmo::test
