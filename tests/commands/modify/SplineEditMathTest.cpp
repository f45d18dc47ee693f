// The spline editing mathematics: evaluation and knot insertion of rational
// curves against ezdxf's BSpline, degree elevation keeping the shape, the
// closest parameter of a point, joining, closing and opening, deleting
// control points, and the conversions, with the hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "commands/modify/SplineEditMath.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;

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

std::string Py(double V) { return FormatFloat("0.#################", V); }

// A rational cubic with an interior knot of multiplicity 1, clamped.
TSplCurve SampleCurve() {
  TSplCurve c;
  c.Degree = 3;
  c.Knots = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
  const TPoint3D pts[] = {{0, 0, 0}, {1, 2, 0.5}, {3, 3, 1}, {4, 0, 0}, {6, 1, 2}};
  const double w[] = {1, 2, 0.5, 1.5, 1};
  for (int i = 0; i < 5; ++i) c.Points.push_back(SplHomogeneous(pts[i], w[i]));
  return c;
}

std::string EzdxfCurve(const TSplCurve& C) {
  std::string s = "from ezdxf.math import BSpline\npts=[";
  std::string w = "[";
  for (const TSplHPt& p : C.Points) {
    const TPoint3D q = SplProject(p);
    s += "(" + Py(q.X) + "," + Py(q.Y) + "," + Py(q.Z) + "),";
    w += Py(p[3]) + ",";
  }
  std::string k = "[";
  for (double v : C.Knots) k += Py(v) + ",";
  return s + "]\nsp=BSpline(pts, order=" + std::to_string(C.Degree + 1) + ", knots=" + k + "], weights=" + w + "])\n";
}

TEST(SplineMath, EvaluationAndKnotInsertionAgreeWithEzdxf) {
  const TSplCurve c = SampleCurve();
  const std::vector<double> us{0, 0.1, 0.4, 0.55, 0.9, 1};
  std::string script = EzdxfCurve(c);
  for (double u : us) script += "p=sp.point(" + Py(u) + ")\nprint(repr(p.x),repr(p.y),repr(p.z))\n";
  // ezdxf inserts knots into non-rational splines only; the insertion is
  // linear in each homogeneous component, so (X*W, Y*W, Z*W) and (W, 0, 0)
  // are inserted separately.
  std::string homogeneous = "hp=[", weights = "hw=[";
  for (const TSplHPt& p : c.Points) {
    homogeneous += "(" + Py(p[0]) + "," + Py(p[1]) + "," + Py(p[2]) + "),";
    weights += "(" + Py(p[3]) + ",0,0),";
  }
  script += homogeneous + "]\n" + weights + "]\nkn=sp.knots()\n" +
            "a=BSpline(hp, order=4, knots=kn).insert_knot(0.7)\nb=BSpline(hw, order=4, knots=kn).insert_knot(0.7)\n" +
            "for p,w in zip(a.control_points,b.control_points):\n  "
            "print(repr(p.x/w.x),repr(p.y/w.x),repr(p.z/w.x),repr(w.x))\n";
  const std::vector<double> expected = RunOracle(script);
  ASSERT_EQ(expected.size(), 3 * us.size() + 4 * 6);
  for (std::size_t i = 0; i < us.size(); ++i) {
    const TPoint3D p = EvaluateCurve(c, us[i]);
    EXPECT_NEAR(p.X, expected[3 * i], 1e-9) << us[i];
    EXPECT_NEAR(p.Y, expected[3 * i + 1], 1e-9) << us[i];
    EXPECT_NEAR(p.Z, expected[3 * i + 2], 1e-9) << us[i];
  }
  TSplCurve k = c;
  InsertKnot(k, 0.7);
  ASSERT_EQ(k.Points.size(), 6u);
  EXPECT_EQ(k.Knots, (TSplReals{0, 0, 0, 0, 0.4, 0.7, 1, 1, 1, 1}));
  for (std::size_t i = 0; i < 6; ++i) {
    const TPoint3D p = SplProject(k.Points[i]);
    const std::size_t o = 3 * us.size() + 4 * i;
    EXPECT_NEAR(p.X, expected[o], 1e-9);
    EXPECT_NEAR(p.Y, expected[o + 1], 1e-9);
    EXPECT_NEAR(p.Z, expected[o + 2], 1e-9);
    EXPECT_NEAR(k.Points[i][3], expected[o + 3], 1e-9);
  }
  // Inserting an existing knot raises its multiplicity and keeps the shape.
  TSplCurve twice = c;
  InsertKnot(twice, 0.4);
  EXPECT_EQ(KnotMultiplicity(twice, 0.4), 2);
  for (double u : us) {
    const TPoint3D a = EvaluateCurve(c, u), b = EvaluateCurve(twice, u);
    EXPECT_NEAR(a.X, b.X, 1e-12);
    EXPECT_NEAR(a.Y, b.Y, 1e-12);
  }
}

TEST(SplineMath, KnotsAndBezierVectors) {
  EXPECT_TRUE(KnotsEqual(1000, 1000.00000001));
  EXPECT_FALSE(KnotsEqual(0, 1e-9));
  EXPECT_EQ(BezierKnotVector(4, 2), (TSplReals{0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
  EXPECT_EQ(BezierKnotVector(1, 3), (TSplReals{0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_NEAR(AngleSweep(kPi, -kPi / 2), kPi / 2, 1e-15);
  EXPECT_NEAR(AngleSweep(0, 2 * kPi), 0, 1e-15);
}

TEST(SplineMath, DegreeElevationKeepsTheShape) {
  TSplCurve line;
  line.Degree = 1;
  line.Points = {SplHomogeneous({0, 0, 0}, 1), SplHomogeneous({3, 6, 0}, 1)};
  line.Knots = {0, 0, 1, 1};
  ElevateDegree(line, 3);
  EXPECT_EQ(line.Degree, 3);
  EXPECT_EQ(line.Knots, (TSplReals{0, 0, 0, 0, 1, 1, 1, 1}));
  ASSERT_EQ(line.Points.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(SplProject(line.Points[static_cast<std::size_t>(i)]).X, i, 1e-12);
    EXPECT_NEAR(SplProject(line.Points[static_cast<std::size_t>(i)]).Y, 2 * i, 1e-12);
  }
  // A rational cubic raised to degree 5: the Bezier spans keep their shape
  // (span j runs over [j, j + 1] afterwards).
  const TSplCurve c = SampleCurve();
  TSplCurve e = c;
  ElevateDegree(e, 5);
  EXPECT_EQ(e.Degree, 5);
  ASSERT_EQ(e.Points.size(), 11u);  // two spans
  const double spans[][2] = {{0, 0.4}, {0.4, 1}};
  for (int j = 0; j < 2; ++j)
    for (double t : {0.0, 0.25, 0.6, 1.0}) {
      const TPoint3D a = EvaluateCurve(c, spans[j][0] + t * (spans[j][1] - spans[j][0]));
      const TPoint3D b = EvaluateCurve(e, j + t);
      EXPECT_NEAR(a.X, b.X, 1e-9);
      EXPECT_NEAR(a.Y, b.Y, 1e-9);
      EXPECT_NEAR(a.Z, b.Z, 1e-9);
    }
}

TEST(SplineMath, ClosestParameterFindsThePointsOwnParameter) {
  const TSplCurve c = SampleCurve();
  for (double u : {0.0, 0.13, 0.5, 0.77, 1.0}) EXPECT_NEAR(ClosestParameter(c, EvaluateCurve(c, u)), u, 1e-9) << u;
}

TEST(SplineMath, ArcsAreExact) {
  TSplCurve full;
  ArcToCurve(full, {1, 2, 0}, 3, 0, 2 * kPi, 5);
  EXPECT_EQ(full.Points.size(), 9u);
  EXPECT_EQ(full.Knots, (TSplReals{0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
  for (double u = 0; u <= 4; u += 0.37) {
    const TPoint3D p = EvaluateCurve(full, u);
    EXPECT_NEAR(std::hypot(p.X - 1, p.Y - 2), 3, 1e-12);
    EXPECT_NEAR(p.Z, 5, 1e-12);
  }
  TSplCurve quarter;
  ArcToCurve(quarter, {0, 0, 0}, 1, 0, kPi / 2, 0);
  EXPECT_EQ(quarter.Points.size(), 3u);
  TSplCurve cw;
  ArcToCurve(cw, {0, 0, 0}, 1, 0, -kPi, 0);
  EXPECT_NEAR(EvaluateCurve(cw, 1).Y, -1, 1e-12);  // clockwise through the bottom
}

TEST(SplineMath, JoinCloseOpenDelete) {
  const auto line = [](TPoint3D A, TPoint3D B) {
    TSplCurve c;
    c.Degree = 1;
    c.Points = {SplHomogeneous(A, 1), SplHomogeneous(B, 1)};
    c.Knots = {0, 0, 1, 1};
    return c;
  };
  struct TCase {
    TPoint3D A, B;
    bool Joined;
    std::size_t Count;
    TPoint3D First;
  };
  const TCase cases[] = {
      {{10.005, 0, 0}, {20, 0, 0}, true, 3, {0, 0, 0}},  // appended
      {{20, 0, 0}, {10.005, 0, 0}, true, 3, {0, 0, 0}},  // reversed, appended
      {{-5, 0, 0}, {0.005, 0, 0}, true, 3, {-5, 0, 0}},  // prepended
      {{0.005, 0, 0}, {-5, 0, 0}, true, 3, {-5, 0, 0}},  // reversed, prepended
      {{10.02, 0, 0}, {20, 0, 0}, false, 2, {0, 0, 0}},  // too far
  };
  for (const TCase& c : cases) {
    TSplCurve a = line({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(JoinCurves(a, line(c.A, c.B)), c.Joined);
    ASSERT_EQ(a.Points.size(), c.Count);
    EXPECT_NEAR(SplProject(a.Points.front()).X, c.First.X, 1e-12);
    if (c.Joined && c.First.X == 0) {
      EXPECT_NEAR(SplProject(a.Points[1]).X, 10, 1e-12);  // A's point stays
    }
  }

  TSplCurve bezier;
  FitPointsToCurve(bezier, {{0, 0, 0}, {1, 1, 0}}, false, false);
  EXPECT_FALSE(OpenCurve(bezier));  // a single span
  EXPECT_FALSE(DeleteControlPoint(bezier, 1));
  TSplCurve open3;
  FitPointsToCurve(open3, {{0, 0, 0}, {4, 4, 0}, {8, 0, 0}}, false, false);
  EXPECT_EQ(open3.Points.size(), 7u);
  TSplCurve closed3;
  FitPointsToCurve(closed3, {{0, 0, 0}, {4, 4, 0}, {8, 0, 0}}, true, false);
  ASSERT_EQ(closed3.Points.size(), 10u);
  EXPECT_NEAR(SplProject(closed3.Points.back()).X, 0, 1e-12);

  // Closing adds one span that ends on the first point; opening removes it.
  TSplCurve c = open3;
  CloseCurve(c);
  EXPECT_EQ(c.Points.size(), 10u);
  EXPECT_EQ(c.Knots.size(), c.Points.size() + 4);
  const TPoint3D end = EvaluateCurve(c, c.Knots.back());
  EXPECT_NEAR(end.X, 0, 1e-12);
  EXPECT_NEAR(end.Y, 0, 1e-12);
  ASSERT_TRUE(OpenCurve(c));
  EXPECT_EQ(c.Points.size(), 7u);
  EXPECT_NEAR(EvaluateCurve(c, c.Knots.back()).X, 8, 1e-12);
  ASSERT_TRUE(DeleteControlPoint(c, 3));
  EXPECT_EQ(c.Points.size(), 6u);
  EXPECT_EQ(c.Knots.size(), 10u);

  TSplCurve r = SampleCurve();
  ReverseCurve(r);
  EXPECT_EQ(r.Knots, (TSplReals{0, 0, 0, 0, 0.6, 1, 1, 1, 1}));
  const TPoint3D a = EvaluateCurve(SampleCurve(), 0.3), b = EvaluateCurve(r, 0.7);
  EXPECT_NEAR(a.X, b.X, 1e-12);
  EXPECT_NEAR(a.Y, b.Y, 1e-12);
}

TEST(SplineMath, EntityConversions) {
  TCADPolyline pl(nullptr);
  pl.AddVertex({0, 0, 0});
  pl.AddVertex({0, 0, 0});  // a zero-length segment is left out
  pl.AddVertex({10, 0, 0});
  pl.AddVertex({10, 10, 0});
  pl.SetBulge(2, 1);  // a half circle from (10, 0) to (10, 10)
  TSplCurve c;
  ASSERT_TRUE(PolylineToCurve(pl, c));
  EXPECT_EQ(c.Degree, 2);
  EXPECT_EQ(c.Points.size(), 7u);            // straight (2 points) + half circle in two quarters (4)
  const TPoint3D top = EvaluateCurve(c, 2);  // the half circle's middle
  EXPECT_NEAR(top.X, 15, 1e-12);
  EXPECT_NEAR(top.Y, 5, 1e-12);

  TCADLine line(nullptr, {0, 0, 0}, {5, 0, 0});
  ASSERT_TRUE(EntityToCurve(&line, c));
  EXPECT_EQ(c.Degree, 1);
  TCADArc arc(nullptr);
  arc.AddPoint({1, 0, 0});
  arc.AddPoint({0, -1, 0});
  arc.AddPoint({-1, 0, 0});  // clockwise through the bottom
  ASSERT_TRUE(EntityToCurve(&arc, c));
  EXPECT_NEAR(EvaluateCurve(c, 1).Y, -1, 1e-12);

  TCADSpline spline(nullptr);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{3, 4, 0}, TPoint3D{6, -2, 0}, TPoint3D{10, 3, 0}})
    spline.AddPoint(p);
  ASSERT_TRUE(SplineToCurve(spline, c));
  // The fit-point form converted keeps its shape.
  double s0 = 0, s1 = 0;
  spline.GetParamRange(s0, s1);
  for (double t : {0.0, 0.5, 1.3, 2.0, 3.0}) {
    const TPoint3D a = spline.PointAt(t), b = EvaluateCurve(c, t);
    EXPECT_NEAR(a.X, b.X, 1e-9) << t;
    EXPECT_NEAR(a.Y, b.Y, 1e-9) << t;
  }
  TCADSpline stored(nullptr);
  StoreCurveInSpline(stored, c);
  EXPECT_TRUE(stored.IsNurbs);
  EXPECT_FALSE(IsSplineClosed(stored));
  TSplCurve back;
  ASSERT_TRUE(SplineToCurve(stored, back));
  EXPECT_EQ(back.Knots, c.Knots);
}

}  // namespace
}  // namespace velmo::test
