// OFFSET: the session with every prompt and option (distance typed or by two
// points, Through, Erase, Layer, Multiple, Undo, Exit), the copies of each
// kind against hand-worked values, straight polylines against ezdxf's
// offset_vertices_2d, the arcs of bulged polylines checked through ezdxf's
// bulge_to_arc, ellipses against the points and tangents of ezdxf's
// ConstructionEllipse, and the refusals (a radius that would reach 0 is
// refused, not replaced by a small one; a rectangle shrunk away has its own
// message).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdOffset.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;

void ExpectPoint(const TPoint3D& P, double X, double Y, const std::string& What = "") {
  EXPECT_NEAR(P.X, X, kTol) << What;
  EXPECT_NEAR(P.Y, Y, kTol) << What;
}

std::unique_ptr<TCADPolyline> Polyline(const std::vector<TPoint3D>& Pts, const std::vector<double>& Bulges = {},
                                       bool Closed = false) {
  auto pl = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& p : Pts) pl->AddVertex(p);
  for (std::size_t i = 0; i < Bulges.size(); ++i) pl->SetBulge(static_cast<int>(i), Bulges[i]);
  pl->Closed = Closed;
  return pl;
}

// Runs a Python script with the system Python (with Debian's ezdxf) and
// answers the numbers it printed; empty when it could not run.
std::vector<double> RunOracle(const std::string& Script) {
  TempDir dir;
  WriteFileText(dir / "oracle.py", Script);
  const std::string command = "/usr/bin/python3 " + (dir / "oracle.py").string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  if (pclose(pipe) != 0) {
    ADD_FAILURE() << "oracle failed: " << out;
    return {};
  }
  std::vector<double> values;
  std::istringstream words(out);
  for (std::string w; words >> w;) {
    double v = 0.0;
    if (TryStrToFloat(w, v)) values.push_back(v);
  }
  return values;
}

std::string PyNumber(double V) { return FormatFloat("0.################", V); }
std::string PyPoint(const TPoint3D& P) { return "(" + PyNumber(P.X) + "," + PyNumber(P.Y) + ")"; }
std::string PyPoints(const std::vector<TPoint3D>& Pts) {
  std::string s = "[";
  for (const TPoint3D& p : Pts) s += PyPoint(p) + ",";
  return s + "]";
}

TEST(OffsetGeometry, StraightPolylinesAgreeWithEzdxf) {
  struct TCase {
    std::vector<TPoint3D> Pts;
    bool Closed;
    TPoint3D Side;  // the picked side
    double Signed;  // ezdxf's offset: positive to the left
  };
  const TCase cases[] = {
      {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 15, 0}}, false, {5, 3, 0}, 1.5},
      {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 15, 0}}, false, {5, -3, 0}, -0.75},
      {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, {5, -3, 0}, -1},  // outward
      {{{0, 0, 0}, {10, 0, 0}, {12, 7, 0}, {3, 9, 0}, {-1, 4, 0}}, true, {5, 1, 0}, 0.5},  // inward
  };
  for (const TCase& c : cases) {
    auto pl = Polyline(c.Pts, {}, c.Closed);
    std::unique_ptr<TDrawObject> copy = OffsetEntity(*pl, c.Side, std::fabs(c.Signed));
    ASSERT_NE(copy, nullptr);
    const std::vector<double> expected =
        RunOracle("from ezdxf.math import offset_vertices_2d\n"
                  "for v in offset_vertices_2d(" + PyPoints(c.Pts) + ", " + PyNumber(c.Signed) +
                  ", closed=" + (c.Closed ? "True" : "False") + "):\n    print(repr(v.x), repr(v.y))\n");
    ASSERT_EQ(expected.size(), 2 * c.Pts.size());
    // A closed copy repeats its first vertex at the end.
    ASSERT_EQ(copy->PointCount(), static_cast<int>(c.Pts.size()) + (c.Closed ? 1 : 0));
    for (std::size_t i = 0; i < c.Pts.size(); ++i)
      ExpectPoint(copy->GetPoint(static_cast<int>(i)), expected[2 * i], expected[2 * i + 1],
                  "vertex " + std::to_string(i));
    if (c.Closed) {
      EXPECT_EQ(copy->GetPoint(copy->PointCount() - 1), copy->GetPoint(0));
    }
  }
}

// The arcs of a polyline as ezdxf reads its vertices and bulges: centre x,
// centre y and radius per arc segment.
std::vector<double> EzdxfArcs(TDrawObject& E) {
  auto& pl = static_cast<TCADPolyline&>(E);
  std::string script = "from ezdxf.math import bulge_to_arc\n";
  const int n = pl.PointCount();
  const int segments = pl.Closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    if (pl.GetBulge(i) == 0.0) continue;
    const TPoint3D a = pl.GetPoint(i), b = pl.GetPoint((i + 1) % n);
    script += "c, s, e, r = bulge_to_arc(" + PyPoint(a) + ", " + PyPoint(b) + ", " + PyNumber(pl.GetBulge(i)) +
              ")\nprint(repr(c.x), repr(c.y), repr(r))\n";
  }
  return RunOracle(script);
}

TEST(OffsetGeometry, BulgedPolylinesKeepTheirCentresAtTheNewRadius) {
  // A slot: two straight sides and two half circles of radius 2.
  const std::vector<TPoint3D> slot{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};
  auto pl = Polyline(slot, {0, 1, 0, 1}, true);
  struct TCase {
    TPoint3D Side;
    double D;
    double Y0, Y1, Radius;
  };
  const TCase cases[] = {{{5, -5, 0}, 1, -1, 5, 3}, {{5, 2, 0}, 1, 1, 3, 1}, {{5, 2, 0}, 1.5, 1.5, 2.5, 0.5}};
  for (const TCase& c : cases) {
    std::unique_ptr<TDrawObject> copy = OffsetEntity(*pl, c.Side, c.D);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->PointCount(), 5);
    ExpectPoint(copy->GetPoint(0), 0, c.Y0);
    ExpectPoint(copy->GetPoint(1), 10, c.Y0);
    ExpectPoint(copy->GetPoint(2), 10, c.Y1);
    ExpectPoint(copy->GetPoint(3), 0, c.Y1);
    const std::vector<double> arcs = EzdxfArcs(*copy);
    ASSERT_EQ(arcs.size(), 6u);
    EXPECT_NEAR(arcs[0], 10, kTol);
    EXPECT_NEAR(arcs[1], 2, kTol);
    EXPECT_NEAR(arcs[2], c.Radius, kTol);
    EXPECT_NEAR(arcs[3], 0, kTol);
    EXPECT_NEAR(arcs[4], 2, kTol);
    EXPECT_NEAR(arcs[5], c.Radius, kTol);
  }
  // Inward by the radius or more the half circles would vanish: refused.
  EXPECT_EQ(OffsetEntity(*pl, {5, 2, 0}, 2), nullptr);
  EXPECT_EQ(OffsetEntity(*pl, {5, 2, 0}, 3), nullptr);
}

TEST(OffsetGeometry, AnArcMeetsALineWhereTheOffsetCurvesCross) {
  // East along a line, then a half circle about (15, 0) turning down: a
  // corner. To the left the offset line (y = 1) meets the offset circle of
  // radius 4 at x = 15 - sqrt(15).
  auto pl = Polyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0, 1});
  std::unique_ptr<TDrawObject> copy = OffsetEntity(*pl, {5, 3, 0}, 1);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->PointCount(), 3);
  ExpectPoint(copy->GetPoint(0), 0, 1);
  ExpectPoint(copy->GetPoint(1), 15 - std::sqrt(15.0), 1);
  ExpectPoint(copy->GetPoint(2), 19, 0);
  const std::vector<double> arcs = EzdxfArcs(*copy);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_NEAR(arcs[0], 15, kTol);
  EXPECT_NEAR(arcs[1], 0, kTol);
  EXPECT_NEAR(arcs[2], 4, kTol);
}

TEST(OffsetGeometry, LinesArcsAndCircles) {
  TCADLine line(nullptr, {0, 0, 2}, {10, 0, 3});
  auto l = OffsetEntity(line, {5, 4, 0}, 1);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetPoint(0), (TPoint3D{0, 1, 2}));
  EXPECT_EQ(l->GetPoint(1), (TPoint3D{10, 1, 3}));
  l = OffsetEntity(line, {-5, 0, 0}, 1);  // on the line's extension: left
  EXPECT_EQ(l->GetPoint(0).Y, 1);
  l = OffsetEntity(line, {5, -4, 0}, 2);
  EXPECT_EQ(l->GetPoint(0).Y, -2);

  TCADArc arc(nullptr);
  for (TPoint3D p : {TPoint3D{5, 0, 0}, TPoint3D{0, 5, 0}, TPoint3D{-5, 0, 0}}) arc.AddPoint(p);
  auto a = OffsetEntity(arc, {0, 10, 0}, 2);
  ASSERT_NE(a, nullptr);
  ExpectPoint(a->GetPoint(0), 7, 0);
  ExpectPoint(a->GetPoint(1), 0, 7);
  ExpectPoint(a->GetPoint(2), -7, 0);
  a = OffsetEntity(arc, {0, 1, 0}, 2);
  ExpectPoint(static_cast<TCADArc&>(*a).GetCenter(), 0, 0);
  EXPECT_NEAR(static_cast<TCADArc&>(*a).GetRadius(), 3, kTol);
  EXPECT_EQ(OffsetEntity(arc, {0, 1, 0}, 5), nullptr);

  TCADCircle circle(nullptr, {1, 1, 0}, 5);
  auto c = OffsetEntity(circle, {1, 20, 0}, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(static_cast<TCADCircle&>(*c).Radius, 7);
  c = OffsetEntity(circle, {1, 2, 0}, 2);
  EXPECT_DOUBLE_EQ(static_cast<TCADCircle&>(*c).Radius, 3);
  EXPECT_EQ(OffsetEntity(circle, {1, 2, 0}, 5), nullptr);

  EXPECT_NEAR(ThroughDistance(line, {5, 3, 0}), 3, kTol);
  EXPECT_NEAR(ThroughDistance(line, {13, 4, 0}), 5, kTol);
  EXPECT_NEAR(ThroughDistance(circle, {1, 8, 0}), 2, kTol);
  EXPECT_NEAR(ThroughDistance(arc, {0, -9, 0}), std::hypot(5.0, 9.0), kTol);  // off the arc: its nearer end
}

TEST(OffsetGeometry, EllipsesAgreeWithEzdxfsCurve) {
  // The copy's 72 points are the ellipse's points at 5-degree steps moved
  // along the outward normal (the tangent turned clockwise).
  struct TCase {
    const char* Name;
    double Rx, Ry, Rotation;
    TPoint3D Side;
    double D;
    double Signed;  // + outward, - inward
  };
  const TCase cases[] = {
      {"outward", 6, 3, 25, {20, 20, 0}, 1.25, 1.25},
      {"inward", 6, 3, 25, {10, 20, 0}, 0.75, -0.75},
      // Outside the curve near the minor axis, though nearer the centre than
      // the major radius: outward.
      {"outward by the minor axis", 6, 3, 0, {10, 23.5, 0}, 1, 1},
      {"Y the larger radius", 2, 5, -40, {30, 0, 0}, 2, 2},
  };
  for (const TCase& c : cases) {
    TCADEllipse e(nullptr, {10, 20, 3}, c.Rx, c.Ry, c.Rotation);
    e.SetArcAngles(0.3, 1.1);  // an arc: the copy is still the whole curve
    std::unique_ptr<TDrawObject> copy = OffsetEntity(e, c.Side, c.D);
    ASSERT_NE(copy, nullptr) << c.Name;
    auto* spline = dynamic_cast<TCADSpline*>(copy.get());
    ASSERT_NE(spline, nullptr) << c.Name;
    EXPECT_TRUE(spline->Closed) << c.Name;
    EXPECT_FALSE(spline->IsNurbs) << c.Name;
    ASSERT_EQ(spline->PointCount(), 72) << c.Name;
    // ezdxf's ellipse: the major axis and the ratio; its parameters are
    // ours when X is the larger radius, a quarter turn less otherwise.
    double mx = 0, my = 0, ratio = 1;
    e.GetAxes(mx, my, ratio);
    const double shift = c.Ry > c.Rx ? std::numbers::pi / 2 : 0.0;
    const std::vector<double> expected = RunOracle(
        "import math\n"
        "from ezdxf.math import ConstructionEllipse\n"
        "e = ConstructionEllipse(center=(10, 20), major_axis=(" + PyNumber(mx) + ", " + PyNumber(my) +
        "), ratio=" + PyNumber(ratio) + ")\n"
        "ps = [2 * math.pi * k / 72 - " + PyNumber(shift) + " for k in range(1, 73)]\n"
        "for p, t in zip(e.vertices(ps), e.tangents(ps)):\n"
        "    t = t.normalize()\n"
        "    print(repr(p.x + " + PyNumber(c.Signed) + " * t.y), repr(p.y - " + PyNumber(c.Signed) + " * t.x))\n");
    ASSERT_EQ(expected.size(), 144u) << c.Name;
    for (int k = 0; k < 72; ++k) {
      const TPoint3D p = spline->GetPoint(k);
      EXPECT_NEAR(p.X, expected[2 * static_cast<std::size_t>(k)], kTol) << c.Name << " " << k;
      EXPECT_NEAR(p.Y, expected[2 * static_cast<std::size_t>(k) + 1], kTol) << c.Name << " " << k;
      EXPECT_EQ(p.Z, 3) << c.Name;
    }
  }
  // Inward by the smallest radius of curvature (3^2 / 6) or more the copy
  // would fold over itself: refused.
  TCADEllipse e(nullptr, {0, 0, 0}, 6, 3, 0);
  EXPECT_NE(OffsetEntity(e, {0, 0, 0}, 1.4), nullptr);
  EXPECT_EQ(OffsetEntity(e, {0, 0, 0}, 1.5), nullptr);
  EXPECT_NE(OffsetEntity(e, {0, 9, 0}, 50), nullptr);
  // The through distance is the distance to the whole curve.
  const double t = 1.0, d = 0.7;
  const TPoint3D onCurve = e.PointAtParam(t);
  const double nx = std::cos(t) / 6, ny = std::sin(t) / 3, len = std::hypot(nx, ny);
  EXPECT_NEAR(ThroughDistance(e, {onCurve.X + d * nx / len, onCurve.Y + d * ny / len, 0}), d, kTol);
  EXPECT_NEAR(ThroughDistance(e, {9, 0, 0}), 3, kTol);
  EXPECT_NEAR(ThroughDistance(e, onCurve), 0, kTol);
  e.SetArcAngles(0, 0.5);
  EXPECT_NEAR(ThroughDistance(e, {0, -4, 0}), 1, kTol);  // the arc's copy is the whole ellipse
}

TEST(OffsetGeometry, SplinesMoveTheirDefiningPointsAlongTheChordNormals) {
  // Open: the ends take their one neighbour's chord, the middle point the
  // chord between its neighbours (10, 10) at 45 degrees.
  TCADSpline open(nullptr);
  for (TPoint3D p : {TPoint3D{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}) open.AddPoint(p);
  open.SetTension(0.25);
  auto a = OffsetEntity(open, {5, 5, 0}, 2);
  ASSERT_NE(a, nullptr);
  auto& left = static_cast<TCADSpline&>(*a);
  ASSERT_EQ(left.PointCount(), 3);
  EXPECT_FALSE(left.Closed);
  EXPECT_EQ(left.Tension, 0.25);
  EXPECT_EQ(left.GetPoint(0), (TPoint3D{0, 2, 1}));
  ExpectPoint(left.GetPoint(1), 10 - std::sqrt(2.0), std::sqrt(2.0));
  EXPECT_EQ(left.GetPoint(1).Z, 2);
  EXPECT_EQ(left.GetPoint(2), (TPoint3D{8, 10, 3}));
  auto b = OffsetEntity(open, {5, -5, 0}, 2);  // the right of the first segment
  EXPECT_EQ(b->GetPoint(0), (TPoint3D{0, -2, 1}));
  // Closed: each point's neighbours wrap round; inside the square the
  // copy shrinks.
  TCADSpline square(nullptr);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}) square.AddPoint(p);
  square.SetClosed(true);
  auto in = OffsetEntity(square, {5, 5, 0}, 1);
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(static_cast<TCADSpline&>(*in).Closed);
  const double h = 1 / std::sqrt(2.0);
  ExpectPoint(in->GetPoint(0), h, h);
  ExpectPoint(in->GetPoint(2), 10 - h, 10 - h);
  auto out = OffsetEntity(square, {5, -5, 0}, 1);
  ExpectPoint(out->GetPoint(0), -h, -h);
  // A NURBS spline keeps its record: its control points move.
  TCADSpline nurbs(nullptr);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}) nurbs.AddPoint(p);
  nurbs.SetNurbs(2, {0, 0, 0, 1, 1, 1}, {1, 3, 1});
  auto n = OffsetEntity(nurbs, {5, 10, 0}, 1);
  ASSERT_NE(n, nullptr);
  auto& copy = static_cast<TCADSpline&>(*n);
  EXPECT_TRUE(copy.IsNurbs);
  EXPECT_EQ(copy.Degree, 2);
  EXPECT_EQ(copy.Knots, nurbs.Knots);
  EXPECT_EQ(copy.Weights, nurbs.Weights);
  ExpectPoint(copy.GetPoint(1), 5, 6);
  // Through: the distance to the curve.
  EXPECT_NEAR(ThroughDistance(open, {-3, 0, 0}), 3, kTol);
  EXPECT_NEAR(ThroughDistance(square, {10, 0, 0}), 0, kTol);
}

TEST(OffsetGeometry, ConstructionLinesAndRectangles) {
  // y = x through (1, 1, 5); a ray stays a ray.
  TCADXLine xl(nullptr, {1, 1, 5}, {2, 2, 5});
  xl.IsRay = true;
  auto x = OffsetEntity(xl, {0, 5, 0}, std::sqrt(2.0));
  ASSERT_NE(x, nullptr);
  auto& copy = static_cast<TCADXLine&>(*x);
  EXPECT_TRUE(copy.IsRay);
  ExpectPoint(copy.GetBasePoint(), 0, 2);
  EXPECT_EQ(copy.GetBasePoint().Z, 5);
  EXPECT_NEAR(copy.GetAngle(), 45, 1e-12);
  EXPECT_NEAR(copy.GetDirectionX(), std::sqrt(0.5), 1e-12);  // the direction point at the base's Z
  ExpectPoint(OffsetEntity(xl, {5, 0, 0}, std::sqrt(2.0))->GetPoint(0), 2, 0);
  EXPECT_NEAR(ThroughDistance(xl, {0, 5, 0}), 5 / std::sqrt(2.0), kTol);
  EXPECT_NEAR(ThroughDistance(xl, {-4, -4, 0}), 0, kTol);  // behind the ray, on its line

  TCADRectangle rect(nullptr, {10, 6, 1}, {0, 0, 2});
  struct TCase {
    const char* Name;
    TPoint3D Side;
    double D;
    bool Made;
    double MinX, MinY, MaxX, MaxY;
  };
  const TCase cases[] = {
      {"outside grows", {12, 3, 0}, 1, true, -1, -1, 11, 7},
      {"on the border grows", {10, 3, 0}, 1, true, -1, -1, 11, 7},
      {"inside shrinks", {5, 3, 0}, 1, true, 1, 1, 9, 5},
      {"shrunk to nothing", {5, 3, 0}, 3, false, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    auto r = OffsetEntity(rect, c.Side, c.D);
    ASSERT_EQ(r != nullptr, c.Made) << c.Name;
    if (!r) continue;
    ASSERT_NE(dynamic_cast<TCADRectangle*>(r.get()), nullptr) << c.Name;
    EXPECT_EQ(r->GetPoint(0), (TPoint3D{c.MinX, c.MinY, 1})) << c.Name;
    EXPECT_EQ(r->GetPoint(1), (TPoint3D{c.MaxX, c.MaxY, 2})) << c.Name;
  }
  EXPECT_NEAR(ThroughDistance(rect, {13, 8, 0}), 3, kTol);
  EXPECT_NEAR(ThroughDistance(rect, {2, 3, 0}), 2, kTol);
}

class OffsetCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  TDrawObject* line = nullptr;
  void SetUp() override {
    line = h.AddLine({100, 100, 0}, {200, 100, 0});
    h.MarkHistory();
  }
};

TEST_F(OffsetCommandTest, DistanceSessionWithMultipleAndUndo) {
  h.Script({
      {"O", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"0", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"far", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"10", "Select object to offset or [Exit/Undo] <Exit>:"},
      {"x", "Select object to offset or [Exit/Undo] <Exit>:"},
      {"U", "Select object to offset or [Exit/Undo] <Exit>:"},
  });
  EXPECT_TRUE(h.HasMessage("Current settings: Erase source=No  Layer=Source  OFFSETGAPTYPE=0", clModifyNote));
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires numeric distance, second point, or option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Command has been completely undone.", clModifyNote));
  EXPECT_EQ(h.SystemVars.GetValue("OFFSETDIST"), 10.0);
  h.Click({300, 300, 0});
  EXPECT_TRUE(h.HasMessage("No object to offset at that point.", clCmdError));
  h.Click({150, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify point on side to offset or [Exit/Multiple/Undo] <Exit>:");
  EXPECT_TRUE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  h.Script({{"M", "Specify point on side to offset or [Exit/Undo] <next object>:"}});
  h.Click({150, 120, 0});
  h.Click({150, 130, 0});
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.Entity(1)->GetPoint(0).Y, 110);
  EXPECT_EQ(h.Entity(2)->GetPoint(0).Y, 120);  // Multiple steps on from the newest copy
  EXPECT_EQ(h.UndoCount(), 3);                  // one step per offset
  h.Script({{"U", "Select object to offset or [Exit/Undo] <Exit>:"}});
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  h.Script({{"", "Command:"}});
  EXPECT_EQ(h.UndoCount(), 2);
}

TEST_F(OffsetCommandTest, DistanceByTwoPointsAndTheDefault) {
  h.Script({
      {"OFFSET", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"0,0", "Specify second point:"},
      {"abc", "Specify second point:"},
      {"0,0", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"0,0", "Specify second point:"},
      {"3,4", "Select object to offset or [Exit/Undo] <Exit>:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  h.Script({
      {"OFFSET", "Specify offset distance or [Through/Erase/Layer] <5.0000>:"},
      {"", "Select object to offset or [Exit/Undo] <Exit>:"},
  });
  h.Click({150, 100, 0});
  h.Click({150, 50, 0});
  EXPECT_EQ(h.Prompt(), "Select object to offset or [Exit/Undo] <Exit>:");
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(h.Entity(1)->GetPoint(0).Y, 95);
  h.Esc();
  EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
}

TEST_F(OffsetCommandTest, ThroughEraseAndLayerOptions) {
  TLayer* other = h.Canvas.GetOrCreateLayer("Other");
  h.Canvas.SetCurrentLayer(other);
  h.Script({
      {"OFFSET", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"E", "Erase source object after offsetting? [Yes/No] <No>:"},
      {"q", "Erase source object after offsetting? [Yes/No] <No>:"},
      {"Y", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"L", "Enter layer option for offset objects [Current/Source] <Source>:"},
      {"C", "Specify offset distance or [Through/Erase/Layer] <Through>:"},
      {"T", "Select object to offset or [Exit/Undo] <Exit>:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  h.Click({150, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify through point or [Exit/Multiple/Undo] <Exit>:");
  h.Click({160, 100, 0});
  EXPECT_TRUE(h.HasMessage("Through point is on the object. Pick a different point.", clCmdError));
  h.Click({160, 107, 0});
  ASSERT_EQ(h.EntityCount(), 1);  // the source was erased
  EXPECT_EQ(h.Entity(0)->GetPoint(0).Y, 107);
  EXPECT_EQ(h.Entity(0)->Layer, other);
  EXPECT_EQ(h.UndoText(), "Offset");
  h.Enter();
  h.Canvas.Undo();  // one step takes the copy away and brings the source back
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(h.Entity(0)->GetPoint(0).Y, 100);
  // The settings outlive the run.
  h.Script({{"OFFSET", "Specify offset distance or [Through/Erase/Layer] <Through>:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Erase source=Yes  Layer=Current  OFFSETGAPTYPE=0", clModifyNote));
  h.Esc();
}

TEST_F(OffsetCommandTest, RefusalsNameTheKind) {
  auto circle = std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{500, 500, 0}, 10);
  h.Add(std::move(circle));
  h.Type("OFFSET");
  h.Type("20");
  h.Click({510, 500, 0});
  h.Click({502, 500, 0});
  EXPECT_TRUE(h.HasMessage("Cannot offset this entity type (Circle).", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select object to offset or [Exit/Undo] <Exit>:");
  h.Enter();
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST_F(OffsetCommandTest, NewKindsArePickedAndARectangleShrunkAwayIsRefused) {
  auto* rect = h.Add(std::make_unique<TCADRectangle>(&h.Canvas, TPoint3D{300, 300, 0}, TPoint3D{340, 320, 0}));
  h.Add(std::make_unique<TCADEllipse>(&h.Canvas, TPoint3D{500, 500, 0}, 30, 15, 0));
  h.Type("OFFSET");
  h.Type("12");
  h.Click({340, 310, 0});
  h.Click({320, 310, 0});  // inside: the height 20 cannot lose 24
  EXPECT_TRUE(h.HasMessage("Cannot offset: the distance leaves no rectangle on that side.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select object to offset or [Exit/Undo] <Exit>:");
  h.Click({340, 310, 0});
  h.Click({360, 310, 0});
  ASSERT_EQ(h.EntityCount(), 4);
  EXPECT_EQ(h.Entity(3)->GetPoint(0), (TPoint3D{288, 288, 0}));
  // The ellipse is picked on its curve; outside it the copy is a closed
  // spline 12 units out.
  h.Click({530, 500, 0});
  EXPECT_EQ(h.Prompt(), "Specify point on side to offset or [Exit/Multiple/Undo] <Exit>:");
  h.Click({560, 500, 0});
  ASSERT_EQ(h.EntityCount(), 5);
  auto* spline = dynamic_cast<TCADSpline*>(h.Entity(4));
  ASSERT_NE(spline, nullptr);
  ExpectPoint(spline->GetPoint(71), 542, 500);
  // A construction line and a spline (on its curve, at a fit point) are
  // picked and offset.
  h.Add(std::make_unique<TCADXLine>(&h.Canvas, TPoint3D{600, 100, 0}, TPoint3D{601, 100, 0}));
  auto fit = std::make_unique<TCADSpline>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{100, 200, 0}, {150, 250, 0}, {200, 200, 0}}) fit->AddPoint(p);
  fit->UpdateBounds();
  h.Add(std::move(fit));
  h.Click({600, 100, 0});
  EXPECT_EQ(h.Prompt(), "Specify point on side to offset or [Exit/Multiple/Undo] <Exit>:");
  h.Click({600, 130, 0});
  ASSERT_EQ(h.EntityCount(), 8);
  auto* xl = dynamic_cast<TCADXLine*>(h.Entity(7));
  ASSERT_NE(xl, nullptr);
  EXPECT_EQ(xl->GetBasePoint(), (TPoint3D{600, 112, 0}));
  h.Click({150, 250, 0});
  EXPECT_EQ(h.Prompt(), "Specify point on side to offset or [Exit/Multiple/Undo] <Exit>:");
  h.Click({150, 280, 0});
  ASSERT_EQ(h.EntityCount(), 9);
  ASSERT_NE(dynamic_cast<TCADSpline*>(h.Entity(8)), nullptr);
  ExpectPoint(h.Entity(8)->GetPoint(1), 150, 262);
  h.Enter();
  EXPECT_EQ(rect->GetPoint(0), (TPoint3D{300, 300, 0}));
}

}  // namespace
}  // namespace velmo::test
