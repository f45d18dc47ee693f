// The spline (interpolated and NURBS forms, tessellation, parameters,
// cutting, DXF) and the ellipse (measures, DXF axis form, grips, transforms),
// with ezdxf.math as the oracle for B-spline evaluation, knot insertion, the
// exact conversion of the fit form, and ellipse points, transforms and
// lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "core/Stream.h"
#include "entities/CADEllipse.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "render/RecordingRenderContext.h"

namespace {

using namespace velmo::test;
constexpr double kPi = std::numbers::pi;

void ExpectNear(const TPoint3D& A, const TPoint3D& B, double Tol, const std::string& What = "") {
  EXPECT_NEAR(A.X, B.X, Tol) << What;
  EXPECT_NEAR(A.Y, B.Y, Tol) << What;
  EXPECT_NEAR(A.Z, B.Z, Tol) << What;
}

std::unique_ptr<TCADSpline> FitSpline(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  auto s = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : Pts) s->AddPoint(p);
  s->SetClosed(Closed);
  s->UpdateBounds();
  return s;
}

std::unique_ptr<TCADSpline> NurbsSpline(std::vector<TPoint3D> Pts, int Degree, std::vector<double> Knots,
                                        std::vector<double> Weights = {}) {
  auto s = std::make_unique<TCADSpline>(nullptr);
  for (const TPoint3D& p : Pts) s->AddPoint(p);
  s->SetNurbs(Degree, Knots, Weights);
  s->UpdateBounds();
  return s;
}

std::string Num(double V) { return velmo::FloatToStrGeneral(V, 17); }

std::vector<double> Numbers(const std::string& Line) {
  std::vector<double> out;
  std::size_t at = 0;
  while (at < Line.size()) {
    std::size_t end = Line.find(' ', at);
    if (end == std::string::npos) end = Line.size();
    double v = 0;
    if (velmo::TryStrToFloat(std::string_view(Line).substr(at, end - at), v)) out.push_back(v);
    at = end + 1;
  }
  return out;
}

// --- Spline: the interpolated form ------------------------------------------------------

TEST(CADSpline, FitFormTessellationPassesThroughEveryPoint) {
  auto open = FitSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  TPoint3DArray t;
  open->GetTessellation(t);
  ASSERT_EQ(t.size(), 41u);
  EXPECT_EQ(t[0], (TPoint3D{0, 0, 0}));
  EXPECT_EQ(t[20], (TPoint3D{1, 1, 0}));
  EXPECT_EQ(t[40], (TPoint3D{2, 0, 0}));
  EXPECT_EQ(open->TypeName(), "Spline");

  auto closed = FitSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, true);
  closed->GetTessellation(t);
  ASSERT_EQ(t.size(), 61u);
  EXPECT_EQ(t.back(), t.front());
  EXPECT_EQ(closed->TypeName(), "Closed Spline");

  auto raised = FitSpline({{0, 0, 5}, {1, 3, 5}, {4, 1, 5}, {6, 2, 5}});
  raised->GetTessellation(t);
  for (const TPoint3D& p : t) EXPECT_NEAR(p.Z, 5.0, 1e-12);

  auto two = FitSpline({{0, 0, 0}, {4, 2, 0}});
  two->GetTessellation(t);
  EXPECT_EQ(t.size(), 2u);
  double t0, t1;
  two->GetParamRange(t0, t1);
  EXPECT_EQ(t0, 0.0);
  EXPECT_EQ(t1, 1.0);
  EXPECT_EQ(two->PointAt(0.5), (TPoint3D{2, 1, 0}));
  EXPECT_EQ(TCADSpline(nullptr).PointAt(3), TPoint3D{});
}

TEST(CADSpline, TensionRebuildsTheCacheButNotTheCurve) {
  auto s = FitSpline({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 3, 0}});
  TPoint3DArray before, after;
  s->GetTessellation(before);
  s->SetTension(0.9);
  EXPECT_TRUE(s->Dirty);
  s->GetTessellation(after);
  EXPECT_FALSE(s->Dirty);
  EXPECT_EQ(before, after);
}

TEST(CADSpline, EveryVertexChangeReachesTheCacheAndTheBoundsCoverTheCurve) {
  // A fit curve swings outside its fit points: the box holds the swing.
  auto s = FitSpline({{0, 0, 0}, {1, 10, 0}, {4, 10, 0}, {5, 0, 0}});
  TPoint3DArray t;
  s->GetTessellation(t);
  double maxY = 0;
  for (const TPoint3D& p : t) maxY = std::max(maxY, p.Y);
  EXPECT_GT(maxY, 10.0);
  EXPECT_DOUBLE_EQ(s->Bounds.MaxY, maxY);

  // SetPoint of the base class leaves no stale cache behind.
  s->SetPoint(1, TPoint3D{1, 20, 0});
  s->GetTessellation(t);
  EXPECT_EQ(t[20], (TPoint3D{1, 20, 0}));
  EXPECT_GE(s->Bounds.MaxY, 20.0);

  // A matrix moves the drawn curve at the next draw.
  s->Transform(MatrixTranslation(TPoint3D{100, 0, 0}));
  s->GetTessellation(t);
  EXPECT_EQ(t[0].X, 100.0);
  EXPECT_GE(s->Bounds.MinX, 100.0);
  s->MoveGrip(0, TPoint3D{90, 0, 0});
  s->GetTessellation(t);
  EXPECT_EQ(t[0].X, 90.0);
}

// --- Spline: NURBS ------------------------------------------------------------------------

TEST(CADSpline, ClampedCubicIsABezierCurveAndAnInvalidRecordDrawsAsFitCurve) {
  auto bezier = NurbsSpline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3, {0, 0, 0, 0, 1, 1, 1, 1});
  TPoint3DArray t;
  bezier->GetTessellation(t);
  ASSERT_EQ(t.size(), 21u);
  EXPECT_EQ(t.front(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(t.back(), (TPoint3D{4, 0, 0}));
  ExpectNear(bezier->PointAt(0.5), {2, 1.5, 0}, 1e-12);
  EXPECT_NEAR(bezier->TessellationParam(10), 0.5, 1e-15);

  auto broken = NurbsSpline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3, {0, 0, 1, 1});
  EXPECT_FALSE(broken->IsValidNurbs());
  broken->GetTessellation(t);
  EXPECT_EQ(t.size(), 61u);  // three Catmull-Rom spans of 20
  const Groups g = WriteOf(*broken);
  int knots = 0;
  for (const auto& [code, value] : g) {
    if (code == 71) {
      EXPECT_EQ(value, "3");
    }
    if (code == 40) ++knots;
  }
  EXPECT_EQ(knots, 4);
}

TEST(CADSpline, SetNurbsRaisesTheDegreeAndWeightsReadAsOneBeyondTheArray) {
  TCADSpline s(nullptr);
  s.SetNurbs(0, {0, 1}, {2});
  EXPECT_EQ(s.Degree, 1);
  EXPECT_EQ(s.GetWeight(0), 2.0);
  EXPECT_EQ(s.GetWeight(5), 1.0);
  EXPECT_EQ(s.GetKnot(-1), 0.0);
  EXPECT_TRUE(s.IsRational());
  s.SetNurbs(2, {0, 1}, {1, 1 + 1e-10});
  EXPECT_FALSE(s.IsRational());
}

TEST(CADSpline, SnapshotKeepsTheNurbsRecordAndRefusesHostileCounts) {
  auto s = NurbsSpline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 2, 1});
  s->SetClosed(true);
  s->Tension = 0.25;
  s->Steps = 7;
  TMemoryStream m;
  s->SaveToStream(m);
  TCADSpline back(nullptr);
  m.SetPosition(0);
  back.LoadFromStream(m);
  EXPECT_EQ(back.Knots, s->Knots);
  EXPECT_EQ(back.Weights, s->Weights);
  EXPECT_EQ(back.Degree, 3);
  EXPECT_TRUE(back.IsNurbs);
  EXPECT_TRUE(back.Closed);
  EXPECT_EQ(back.Steps, 7);
  EXPECT_EQ(back.Tension, 0.25);
  EXPECT_EQ(back.Bounds, s->Bounds);

  // A knot count beyond the bytes left fails before it allocates.
  TMemoryStream bad;
  TCADSpline(nullptr).SaveToStream(bad);
  bad.SetSize(bad.Size() - 8);  // drop both counts ...
  bad.SetPosition(bad.Size());
  bad.WriteInt32(0x7FFFFFFF);  // ... and announce two billion knots
  bad.SetPosition(0);
  TCADSpline victim(nullptr);
  EXPECT_THROW(victim.LoadFromStream(bad), EReadError);
}

// --- Spline: cutting ------------------------------------------------------------------------

TEST(CADSplineCut, PieceOfAFitSplineFollowsTheSourceCurve) {
  auto s = FitSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  auto piece = s->SubSpline(0.5, 1.5);
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->IsValidNurbs());
  EXPECT_EQ(piece->Degree, 3);
  EXPECT_TRUE(piece->Weights.empty());
  EXPECT_FALSE(piece->Closed);
  ExpectNear(piece->Points.front(), s->PointAt(0.5), 1e-12);
  ExpectNear(piece->Points.back(), s->PointAt(1.5), 1e-12);
  double a, b;
  piece->GetParamRange(a, b);
  for (int i = 0; i <= 10; ++i) {
    const double u = 0.5 + i * 0.1;
    ExpectNear(piece->PointAt(a + (u - 0.5) / (1.0) * (b - a)), s->PointAt(u), 1e-12, "u " + Num(u));
  }
}

TEST(CADSplineCut, ClosedSplinesWrapAndDegenerateCutsGiveNothing) {
  auto closed = FitSpline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
  auto wrap = closed->SubSpline(3.5, 4.5);
  ASSERT_NE(wrap, nullptr);
  ExpectNear(wrap->Points.front(), closed->PointAt(3.5), 1e-12);
  ExpectNear(wrap->Points.back(), closed->PointAt(0.5), 1e-12);
  double a, b;
  wrap->GetParamRange(a, b);
  EXPECT_NEAR(b - a, 1.0, 1e-12);
  ExpectNear(wrap->PointAt(a + 0.5), closed->PointAt(0.0), 1e-12);

  auto tail = closed->SubSpline(4, 4.5);
  ASSERT_NE(tail, nullptr);
  ExpectNear(tail->Points.front(), closed->PointAt(0.0), 1e-12);
  ExpectNear(tail->Points.back(), closed->PointAt(0.5), 1e-12);

  EXPECT_EQ(closed->SubSpline(0, 10), nullptr);
  EXPECT_EQ(closed->SubSpline(1, 1), nullptr);
  EXPECT_EQ(FitSpline({{0, 0, 0}})->SubSpline(0, 1), nullptr);

  auto line = FitSpline({{0, 0, 0}, {8, 4, 0}});
  auto mid = line->SubSpline(0.25, 0.75);
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->Degree, 1);
  ExpectNear(mid->Points.front(), {2, 1, 0}, 1e-12);
  ExpectNear(mid->Points.back(), {6, 3, 0}, 1e-12);
}

TEST(CADSplineCut, RationalPiecesKeepTheirWeights) {
  // A quarter circle as a rational quadratic.
  const double w = std::sqrt(0.5);
  auto arc = NurbsSpline({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, {0, 0, 0, 1, 1, 1}, {1, w, 1});
  auto piece = arc->SubSpline(0.25, 0.75);
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(piece->Weights.empty());
  TPoint3DArray t;
  piece->GetTessellation(t);
  for (const TPoint3D& p : t) EXPECT_NEAR(std::hypot(p.X, p.Y), 1.0, 1e-12);
}

// --- Spline: DXF, explode -------------------------------------------------------------------

TEST(CADSpline, DxfRecordsOfBothForms) {
  auto fit = FitSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  fit->Handle = "2A";
  const Groups f = WriteOf(*fit);
  const Groups fitHead{{0, "SPLINE"}, {5, "2A"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}};
  EXPECT_TRUE(std::equal(fitHead.begin(), fitHead.end(), f.begin()));
  const auto has = [](const Groups& G, int Code, const std::string& V) {
    return std::find(G.begin(), G.end(), std::make_pair(Code, V)) != G.end();
  };
  EXPECT_FALSE(std::any_of(f.begin(), f.end(), [](const auto& G) { return G.first == 62; }));  // ByLayer
  fit->Color = 0x0000FF;
  EXPECT_TRUE(has(WriteOf(*fit), 420, "16711680"));
  EXPECT_TRUE(has(f, 70, "8"));
  EXPECT_TRUE(has(f, 74, "3"));
  EXPECT_TRUE(has(f, 44, Real(1e-10)));
  EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const auto& G) { return G.first == 11; }), 3);

  auto rational = NurbsSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, {0, 0, 0, 1, 1, 1}, {1, 0.5, 1});
  rational->SetClosed(true);
  const Groups n = WriteOf(*rational);
  EXPECT_TRUE(has(n, 70, "13"));
  EXPECT_TRUE(has(n, 72, "6"));
  EXPECT_TRUE(has(n, 73, "3"));
  EXPECT_EQ(std::count_if(n.begin(), n.end(), [](const auto& G) { return G.first == 41; }), 3);
  EXPECT_TRUE(WriteOf(*FitSpline({{0, 0, 0}})).empty());
}

TEST(CADSpline, ExplodeKeepsEveryStrokeAttribute) {
  auto s = FitSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, true);
  s->Color = 0x0000FF;
  s->LineType = ltDashed;
  s->EditExtra().CustomLinetype = "FENCE";
  s->Lineweight = 35;
  s->SetLinetypeScale(2);
  s->EditExtra().Thickness = 4;
  TDrawObjectArray parts;
  s->Explode(parts);
  ASSERT_EQ(parts.size(), 1u);
  auto* p = dynamic_cast<TCADPolyline*>(parts[0].get());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Closed);
  EXPECT_EQ(p->PointCount(), 60);  // the closing segment stands for the repeated first point
  EXPECT_EQ(p->Color, 0x0000FF);
  EXPECT_EQ(p->LineType, ltDashed);
  EXPECT_EQ(p->Extra().CustomLinetype, "FENCE");
  EXPECT_EQ(p->Lineweight, 35);
  EXPECT_EQ(p->LinetypeScale, 2.0);
  EXPECT_EQ(p->Extra().Thickness, 4.0);
}

// --- Spline against ezdxf.math ---------------------------------------------------------------

TEST(CADSplineOracle, EvaluationKnotInsertionAndFitFormAgreeWithEzdxf) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  struct Nurbs {
    std::vector<TPoint3D> P;
    int Degree;
    std::vector<double> Knots, Weights;
    double Insert;
  } cases[] = {
      {{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {}, 0.3},
      {{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 1, 2}, {6, -1, 0}, {8, 0, 0}}, 3, {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, {}, 3.1},
      {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}}, 2, {0, 0, 0, 1, 1, 2, 2, 2},
       {1, std::sqrt(0.5), 1, std::sqrt(0.5), 1}, 0.4},
      {{{0, 0, 0}, {2, 5, 1}, {4, -1, 0}, {6, 3, 2}, {9, 0, 0}}, 4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
       {0.5, 2, 1, 3, 1}, 0.6},
  };
  std::string input;
  for (const Nurbs& c : cases) {
    input += "nurbs " + velmo::IntToStr(c.Degree) + " " + Num(c.Insert) + "\n";
    for (const TPoint3D& p : c.P) input += Num(p.X) + " " + Num(p.Y) + " " + Num(p.Z) + "\n";
    input += "k";
    for (double k : c.Knots) input += " " + Num(k);
    input += "\nw";
    for (std::size_t i = 0; i < c.P.size(); ++i) input += " " + Num(i < c.Weights.size() ? c.Weights[i] : 1.0);
    input += "\n";
  }
  // The fit form: its exact NURBS conversion evaluated by ezdxf must be our
  // Catmull-Rom curve.
  auto fit = FitSpline({{0, 0, 0}, {2, 3, 0}, {5, 1, 1}, {7, 4, 0}, {9, 0, 0}}, true);
  TSplineNurbs converted;
  ASSERT_TRUE(fit->ToSplineNurbs(converted));
  input += "nurbs 3 1.5\n";
  for (const TSplineHPoint& h : converted.Points) input += Num(h[0]) + " " + Num(h[1]) + " " + Num(h[2]) + "\n";
  input += "k";
  for (double k : converted.Knots) input += " " + Num(k);
  input += "\nw";
  for (std::size_t i = 0; i < converted.Points.size(); ++i) input += " 1";
  input += "\n";

  TempDir dir;
  WriteFileText(dir / "input.txt", input);
  const std::string script =
      "import sys\n"
      "from ezdxf.math import BSpline, Vec3\n"
      "lines = open(sys.argv[1]).read().split('\\n')\n"
      "i = 0\n"
      "while i < len(lines) and lines[i]:\n"
      "    head = lines[i].split(); p = int(head[1]); u = float(head[2]); i += 1\n"
      "    pts = []\n"
      "    while not lines[i].startswith('k'):\n"
      "        pts.append(Vec3([float(v) for v in lines[i].split()])); i += 1\n"
      "    knots = [float(v) for v in lines[i].split()[1:]]; i += 1\n"
      "    weights = [float(v) for v in lines[i].split()[1:]]; i += 1\n"
      "    s = BSpline(pts, order=p + 1, knots=knots, weights=weights)\n"
      "    lo, hi = knots[p], knots[len(pts)]\n"
      "    for k in range(11):\n"
      "        t = lo + (hi - lo) * k / 10\n"
      "        q = s.point(t); print('pt', repr(t), repr(q.x), repr(q.y), repr(q.z))\n"
      "    # Insertion is linear in homogeneous space: insert into the weighted\n"
      "    # points and into the weights as two polynomial splines.\n"
      "    r = BSpline([p * w for p, w in zip(pts, weights)], order=p + 1, knots=knots).insert_knot(u)\n"
      "    rw = BSpline([Vec3(w, 0, 0) for w in weights], order=p + 1, knots=knots).insert_knot(u)\n"
      "    print('ins', *[repr(x) for x in r.knots()])\n"
      "    for c, w in zip(r.control_points, rw.control_points):\n"
      "        print('cp', repr(c.x / w.x), repr(c.y / w.x), repr(c.z / w.x), repr(w.x))\n"
      "    print('end')\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "oracle.py", script, (dir / "input.txt").string(), out)) << out;

  // Walk the oracle's answer case by case.
  std::vector<std::string> blocks;
  for (std::size_t at = 0, end; (end = out.find("end\n", at)) != std::string::npos; at = end + 4)
    blocks.push_back(out.substr(at, end - at));
  ASSERT_EQ(blocks.size(), std::size(cases) + 1) << out;
  for (std::size_t c = 0; c <= std::size(cases); ++c) {
    SCOPED_TRACE(c);
    TSplineNurbs n;
    TPoint3DArray ctrl;
    std::vector<double> weights;
    if (c < std::size(cases)) {
      ctrl = cases[c].P;
      weights = cases[c].Weights;
      n.Degree = cases[c].Degree;
      n.Knots = cases[c].Knots;
      for (std::size_t i = 0; i < ctrl.size(); ++i)
        n.Points.push_back(TCADSpline::MakeHomogeneous(ctrl[i], i < weights.size() ? weights[i] : 1.0));
    } else {
      n = converted;
      for (const TSplineHPoint& h : n.Points) ctrl.push_back({h[0], h[1], h[2]});
    }
    for (const std::string& line : LinesStartingWith(blocks[c], "pt ")) {
      const std::vector<double> v = Numbers(line);
      ASSERT_EQ(v.size(), 4u);
      ExpectNear(velmo::EvaluateNurbs(n.Degree, n.Knots, ctrl, weights, v[0]), {v[1], v[2], v[3]}, 1e-9,
                 "at " + Num(v[0]));
      if (c == std::size(cases)) ExpectNear(fit->PointAt(v[0]), {v[1], v[2], v[3]}, 1e-9, "fit at " + Num(v[0]));
    }
    // Knot insertion.
    const double u = c < std::size(cases) ? cases[c].Insert : 1.5;
    TCADSpline::InsertKnot(n, u);
    const std::vector<double> knots = Numbers(LinesStartingWith(blocks[c], "ins ").at(0));
    ASSERT_EQ(knots.size(), n.Knots.size());
    for (std::size_t k = 0; k < knots.size(); ++k) EXPECT_NEAR(n.Knots[k], knots[k], 1e-9);
    const auto cps = LinesStartingWith(blocks[c], "cp ");
    ASSERT_EQ(cps.size(), n.Points.size());
    for (std::size_t k = 0; k < cps.size(); ++k) {
      const std::vector<double> v = Numbers(cps[k]);
      const TSplineHPoint& h = n.Points[k];
      ExpectNear({h[0] / h[3], h[1] / h[3], h[2] / h[3]}, {v[0], v[1], v[2]}, 1e-9, "cp " + Num(k));
      EXPECT_NEAR(h[3], v[3], 1e-9);
    }
  }
}

// --- Ellipse ------------------------------------------------------------------------------------

TEST(CADEllipse, MeasuresAndTheDxfAxisForm) {
  TCADEllipse e(nullptr, {0, 0, 0}, 2, 1, 0);
  EXPECT_TRUE(e.IsFull());
  EXPECT_NEAR(e.GetLength(), 9.688448, 1e-6);
  EXPECT_NEAR(e.GetArea(), 2 * kPi, 1e-12);
  double mx, my, ratio, s, en;
  e.GetAxes(mx, my, ratio);
  e.GetAngleRange(s, en);
  EXPECT_NEAR(mx, 2, 1e-12);
  EXPECT_NEAR(my, 0, 1e-12);
  EXPECT_EQ(ratio, 0.5);
  EXPECT_EQ(s, 0.0);
  EXPECT_NEAR(en, 2 * kPi, 1e-12);

  TCADEllipse tall(nullptr, {0, 0, 0}, 1, 2, 30);
  tall.GetAxes(mx, my, ratio);
  tall.GetAngleRange(s, en);
  EXPECT_NEAR(std::hypot(mx, my), 2, 1e-12);
  EXPECT_NEAR(std::atan2(my, mx), 120 * kPi / 180, 1e-12);
  EXPECT_EQ(ratio, 0.5);
  EXPECT_NEAR(s, 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(en, 7 * kPi / 2, 1e-12);

  e.SetArcAngles(1, 1);
  EXPECT_EQ(e.StartParam, 0.0);
  EXPECT_EQ(e.EndParam, 2 * kPi);
  e.SetArcAngles(3, 1);
  EXPECT_NEAR(e.GetSweep(), 2 * kPi - 2, 1e-12);
  e.SetArcAngles(0, kPi / 2);
  EXPECT_NEAR(e.GetArea(), kPi / 2 - 1, 1e-12);
}

TEST(CADEllipse, ScreenSegmentsFollowTheSizeInPixels) {
  struct Case {
    double Scale;
    int Segments;
  } cases[] = {{5, 50}, {0.1, 8}, {100, 72}};
  for (const Case& c : cases) EXPECT_EQ(velmo::EllipseScreenSegments(20, 4, c.Scale), c.Segments) << c.Scale;
  TCADEllipse e(nullptr, {50, 50, 0}, 20, 4, 0);
  TRecordingRC rc;
  rc.PixelScale = 5;
  e.Draw(rc, MakeView(5));
  // A solid stroke of 50 segments.
  EXPECT_EQ(rc.CallsOf("MoveTo").size(), 1u);
  EXPECT_EQ(rc.CallsOf("LineTo").size(), 50u);
}

TEST(CADEllipse, GripsScaleAndBounds) {
  TCADEllipse e(nullptr, {10, 5, 2}, 4, 2, 90);
  TPoint3DArray g;
  e.GetGripPoints(g);
  ASSERT_EQ(g.size(), 5u);
  ExpectNear(g[1], {10, 9, 2}, 1e-12);
  ExpectNear(g[2], {8, 5, 2}, 1e-12);
  e.MoveGrip(1, TPoint3D{13, 5, 2});  // on the minor axis: the projection is 0
  EXPECT_EQ(e.RadiusX, 4.0);
  e.MoveGrip(2, TPoint3D{7, 6, 0});
  EXPECT_NEAR(e.RadiusY, 3.0, 1e-12);
  e.MoveGrip(0, TPoint3D{0, 0, 1});
  EXPECT_EQ(e.GetCenter(), (TPoint3D{0, 0, 1}));
  EXPECT_NEAR(e.Bounds.MaxX, 3, 1e-12);
  EXPECT_NEAR(e.Bounds.MaxY, 4, 1e-12);

  e.Scale(TPoint3D{0, 0, 0}, -2);  // a full ellipse keeps its parameters
  EXPECT_EQ(e.RadiusX, 8.0);
  EXPECT_EQ(e.Rotation, 90.0);

  // A negative factor turns an arc by half a circle: its end points follow.
  TCADEllipse arc(nullptr, {1, 1, 0}, 3, 1, 20);
  arc.SetArcAngles(0.3, 2.0);
  const TPoint3D a = arc.PointAtParam(arc.StartParam), b = arc.PointAtParam(arc.EndParam);
  arc.Scale(TPoint3D{0, 0, 0}, -1);
  ExpectNear(arc.PointAtParam(arc.StartParam), {-a.X, -a.Y, 0}, 1e-12);
  ExpectNear(arc.PointAtParam(arc.EndParam), {-b.X, -b.Y, 0}, 1e-12);

  TCADEllipse flat(nullptr, {1, 1, 0}, 0, 1, 0);
  EXPECT_EQ(flat.Bounds, (TBoundingBox{1, 1, 0, 1, 1, 0}));
  EXPECT_TRUE(WriteOf(flat).empty());
}

TEST(CADEllipseOracle, PointsTransformsAndLengthsAgreeWithEzdxf) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  struct Case {
    TPoint3D C;
    double RX, RY, Rot, S, E;
    TMatrix M;
  };
  TMatrix shear = IdentityMatrix;
  shear.M[0][1] = 0.7;
  shear.M[0][3] = 3;
  TMatrix mirror = IdentityMatrix;
  mirror.M[0][0] = -1;
  mirror.M[1][3] = -2;
  TMatrix squeeze = MatrixMultiply(MatrixRotationZ(0.6), MatrixScaling3(2, 0.5, 1));
  const Case cases[] = {
      {{0, 0, 0}, 2, 1, 0, 0, 2 * kPi, shear},
      {{1, 2, 3}, 1, 2, 30, 0.5, 4, squeeze},
      {{-4, 1, 0}, 3, 1.5, 200, 5, 1, mirror},
      {{0, 0, 0}, 5, 5, 0, 1, 2, MatrixMultiply(mirror, squeeze)},
  };
  std::string input;
  for (const Case& c : cases) {
    TCADEllipse e(nullptr, c.C, c.RX, c.RY, c.Rot);
    e.SetArcAngles(c.S, c.E);
    double mx, my, r, s, en;
    e.GetAxes(mx, my, r);
    e.GetAngleRange(s, en);
    input += "e " + Num(c.C.X) + " " + Num(c.C.Y) + " " + Num(c.C.Z) + " " + Num(mx) + " " + Num(my) + " " +
             Num(r) + " " + Num(s) + " " + Num(en);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) input += " " + Num(c.M.M[col][row]);  // ezdxf: row vectors
    input += "\n";
  }
  TempDir dir;
  WriteFileText(dir / "input.txt", input);
  const std::string script =
      "import sys, math\n"
      "from ezdxf.math import ConstructionEllipse, Matrix44\n"
      "for line in open(sys.argv[1]):\n"
      "    v = [float(x) for x in line.split()[1:]]\n"
      "    e = ConstructionEllipse(center=v[0:3], major_axis=(v[3], v[4], 0), ratio=v[5], start_param=v[6],"
      " end_param=v[7])\n"
      "    pts = list(e.vertices(e.params(9)))\n"
      "    print('pts', *[repr(c) for p in pts for c in (p.x, p.y, p.z)])\n"
      "    dense = list(e.vertices(e.params(200001)))\n"
      "    print('len', repr(sum(a.distance(b) for a, b in zip(dense, dense[1:]))))\n"
      "    e.transform(Matrix44(v[8:24]))\n"
      "    pts = list(e.vertices(e.params(9)))\n"
      "    print('moved', *[repr(c) for p in pts for c in (p.x, p.y, p.z)])\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "oracle.py", script, (dir / "input.txt").string(), out)) << out;
  const auto pts = LinesStartingWith(out, "pts ");
  const auto lens = LinesStartingWith(out, "len ");
  const auto moved = LinesStartingWith(out, "moved ");
  ASSERT_EQ(pts.size(), std::size(cases)) << out;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    TCADEllipse e(nullptr, c.C, c.RX, c.RY, c.Rot);
    e.SetArcAngles(c.S, c.E);
    // Nine points evenly over the arc, from its start.
    // A mirroring map runs the arc the other way round in ezdxf (its normal
    // turns to -Z): then its points come in the reverse order.
    const auto check = [&](const std::string& Line) {
      const std::vector<double> v = Numbers(Line);
      ASSERT_EQ(v.size(), 27u);
      if (e.IsFull()) {
        // A full turn may start anywhere: every point lies on our curve.
        const double r = e.Rotation * kPi / 180, c = std::cos(r), s = std::sin(r);
        for (int k = 0; k < 9; ++k) {
          const double dx = v[3 * k] - e.GetCenter().X, dy = v[3 * k + 1] - e.GetCenter().Y;
          const double x = (dx * c + dy * s) / e.RadiusX, y = (-dx * s + dy * c) / e.RadiusY;
          EXPECT_NEAR(x * x + y * y, 1.0, 1e-9) << "point " << k;
        }
        return;
      }
      const TPoint3D first = e.PointAtParam(e.StartParam);
      const bool reversed = Distance3D(first, {v[0], v[1], v[2]}) > 1e-9;
      for (int k = 0; k < 9; ++k) {
        const int j = reversed ? 8 - k : k;
        ExpectNear(e.PointAtParam(e.StartParam + e.GetSweep() * k / 8), {v[3 * j], v[3 * j + 1], v[3 * j + 2]}, 1e-9,
                   "point " + Num(k));
      }
    };
    check(pts[i]);
    const double length = Numbers(lens[i]).at(0);
    EXPECT_NEAR(e.GetLength(), length, (e.IsFull() ? 1e-6 : 1e-4) * length);
    e.Transform(c.M);
    check(moved[i]);
  }
}

}  // namespace
