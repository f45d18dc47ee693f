// Exploding the lightweight polyline into lines and three-point arcs; the
// arcs cross-checked with ezdxf.math.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "PolylineTestSupport.h"
#include "core/GeometryTestSupport.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

using velmo::test::PointNear;

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<TCADPolyline> Poly(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  return velmo::test::MakePolyline(Pts, Closed);
}

TEST(CADPolylineExplode, HalfCirclesBecomeArcsThroughTheirMiddle) {
  // From (0, 0) to (2, 0): bulge -1 runs clockwise over the top, bulge 1
  // counter-clockwise underneath.
  struct Case {
    double Bulge;
    TPoint3D Middle;
  } cases[] = {{-1, {1, 1, 0}}, {1, {1, -1, 0}}};
  for (const Case& c : cases) {
    auto p = Poly({{0, 0, 0}, {2, 0, 0}});
    p->SetBulge(0, c.Bulge);
    TDrawObjectArray parts;
    p->Explode(parts);
    ASSERT_EQ(parts.size(), 1u);
    auto* arc = dynamic_cast<TCADArc*>(parts[0].get());
    ASSERT_NE(arc, nullptr);
    ASSERT_EQ(arc->PointCount(), 3);
    EXPECT_EQ(arc->Points[0], (TPoint3D{0, 0, 0}));
    EXPECT_TRUE(PointNear(arc->Points[1], c.Middle, 1e-15));
    EXPECT_EQ(arc->Points[2], (TPoint3D{2, 0, 0}));
    EXPECT_EQ(arc->Normal, (TPoint3D{0, 0, 1}));
    EXPECT_TRUE(PointNear(arc->GetCenter(), {1, 0, 0}, 1e-15));
    EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-15);
    EXPECT_NEAR(arc->GetLength(), kPi, 1e-12);
  }
}

TEST(CADPolylineExplode, ArcsLieInThePolylinesPlane) {
  // Normal -Z: the OCS X axis is world -X, so bulge 1 runs above the chord.
  auto p = Poly({{0, 0, 0}, {2, 0, 0}});
  p->SetNormal({0, 0, -1});
  p->SetBulge(0, 1);
  TDrawObjectArray parts;
  p->Explode(parts);
  ASSERT_EQ(parts.size(), 1u);
  auto* arc = dynamic_cast<TCADArc*>(parts[0].get());
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(PointNear(arc->Points[1], {1, 1, 0}, 1e-15));
  EXPECT_EQ(arc->Normal, (TPoint3D{0, 0, -1}));
  // A tilted plane: the middle stands in that plane at the arc's radius.
  auto q = Poly({{0, 0, 0}, {0, 3, 4}});
  q->SetNormal({1, 0, 0});
  q->SetBulge(0, -1);
  q->Explode(parts);
  ASSERT_EQ(parts.size(), 1u);
  arc = dynamic_cast<TCADArc*>(parts[0].get());
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->Points[1].X, 0.0, 1e-15);
  EXPECT_NEAR(Distance3D(arc->Points[1], {0, 1.5, 2}), 2.5, 1e-12);
  EXPECT_EQ(arc->Normal, (TPoint3D{1, 0, 0}));
}

TEST(CADPolylineExplode, SegmentsInOrderWithTheClosingOne) {
  auto p = Poly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
  p->SetBulge(1, 0.5);
  p->SetBulge(3, 1e-12);  // at the tolerance: still straight
  TDrawObjectArray parts;
  p->Explode(parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0]->TypeName(), "Line");
  EXPECT_EQ(parts[1]->TypeName(), "Arc");
  EXPECT_EQ(parts[2]->TypeName(), "Line");
  EXPECT_EQ(parts[3]->TypeName(), "Line");
  EXPECT_EQ(parts[3]->Points, (TPoint3DArray{{0, 4, 0}, {0, 0, 0}}));
  EXPECT_EQ(parts[1]->Points.front(), (TPoint3D{4, 0, 0}));
  EXPECT_EQ(parts[1]->Points.back(), (TPoint3D{4, 4, 0}));
  // Open, the closing segment gives nothing.
  p->Closed = false;
  p->Explode(parts);
  EXPECT_EQ(parts.size(), 3u);
}

TEST(CADPolylineExplode, DegenerateCases) {
  struct Case {
    const char* Name;
    TPoint3DArray Pts;
    bool Closed;
    std::vector<double> Bulges;
    std::size_t Parts;
  } cases[] = {
      {"no vertex", {}, false, {}, 0},
      {"one vertex", {{1, 1, 0}}, true, {1}, 0},
      // Closed with two vertices and no bulge is no closed loop: one line.
      {"closed two-vertex line", {{0, 0, 0}, {2, 0, 0}}, true, {0, 0}, 1},
      // With a bulged closing segment it is: line and arc.
      {"closed two-vertex loop", {{0, 0, 0}, {2, 0, 0}}, true, {0, 1}, 2},
      // An arc segment without a chord gives no part; a straight one a line.
      {"arc without chord", {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, false, {1, 0, 0}, 1},
      {"line without length", {{0, 0, 0}, {0, 0, 0}}, false, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    TCADPolyline p(nullptr);
    p.SetVertices(c.Pts);
    p.Closed = c.Closed;
    p.Bulges = c.Bulges;
    TDrawObjectArray parts;
    p.Explode(parts);
    EXPECT_EQ(parts.size(), c.Parts) << c.Name;
  }
}

TEST(CADPolylineExplode, SplineFitGivesLinesAlongTheCurve) {
  for (bool closed : {false, true}) {
    auto p = Poly({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, closed);
    p->SplineFlag = true;
    p->SplineSteps = 4;
    p->SetBulge(0, 1);  // ignored: the curve is the spline
    TPoint3DArray curve;
    p->ComputeSplinePoints(curve);
    TDrawObjectArray parts;
    p->Explode(parts);
    ASSERT_EQ(parts.size(), curve.size() - 1) << closed;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      ASSERT_EQ(parts[i]->TypeName(), "Line");
      EXPECT_EQ(parts[i]->Points, (TPoint3DArray{curve[i], curve[i + 1]})) << closed << " " << i;
    }
    if (closed) {
      EXPECT_TRUE(PointNear(parts.back()->Points[1], parts.front()->Points[0], 1e-12));
    }
  }
}

TEST(CADPolylineExplode, PartsTakeThePolylinesStyle) {
  TLayer layer("Kerbs");
  auto p = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  p->SetBulge(1, 0.3);
  p->SetLayer(&layer);
  p->Color = 0x00FF00;
  p->Lineweight = 35;
  p->LinetypeScale = 2.5;
  p->EditExtra().CustomLinetype = "DASHED";
  p->LineType = ltDashed;  // not carried: the parts keep their own default
  p->EditExtra().Thickness = 2;  // not carried either
  TDrawObjectArray parts;
  p->Explode(parts);
  ASSERT_EQ(parts.size(), 2u);
  for (const auto& part : parts) {
    EXPECT_EQ(part->Layer, &layer);
    EXPECT_EQ(part->Color, 0x00FF00);
    EXPECT_EQ(part->Lineweight, 35);
    EXPECT_EQ(part->LinetypeScale, 2.5);
    EXPECT_EQ(part->Extra().CustomLinetype, "DASHED");
    EXPECT_EQ(part->LineType, ltByLayer);
    EXPECT_EQ(part->Extra().Thickness, 0.0);
    EXPECT_EQ(part->Owner, p->Owner);
  }
}

TEST(CADPolylineExplodeOracle, ArcsAgreeWithEzdxfMath) {
  if (!velmo::test::EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  struct Case {
    TPoint3D A, B;
    double Bulge;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1},     {{0, 0, 0}, {2, 0, 0}, -0.5},  {{1, 2, 0}, {-3, 5, 0}, 0.3},
      {{5, 5, 0}, {5, 9, 0}, -3.0},  {{-2, 1, 0}, {4, -2, 0}, 0.02},
  };
  auto num = [](double v) { return velmo::FloatToStrGeneral(v, 17); };
  std::string script =
      "import math\n"
      "from ezdxf.math import bulge_to_arc\n"
      "cases = [\n";
  for (const Case& c : cases)
    script += "  ((" + num(c.A.X) + ", " + num(c.A.Y) + "), (" + num(c.B.X) + ", " + num(c.B.Y) + "), " +
              num(c.Bulge) + "),\n";
  script +=
      "]\n"
      "for p1, p2, b in cases:\n"
      "    c, sa, ea, r = bulge_to_arc(p1, p2, b)\n"
      "    span = (ea - sa) % math.tau\n"
      "    m = sa + span / 2\n"
      "    print('arc', repr(c.x), repr(c.y), repr(r), repr(c.x + r * math.cos(m)), repr(c.y + r * math.sin(m)),\n"
      "          repr(r * span))\n";
  velmo::test::TempDir dir;
  std::string out;
  ASSERT_TRUE(velmo::test::RunPython(dir, "arcs.py", script, "", out)) << out;
  const auto rows = velmo::test::TokenLines(out, "arc ");
  ASSERT_EQ(rows.size(), std::size(cases)) << out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 7u);
    double v[6];
    for (int k = 0; k < 6; ++k) v[k] = velmo::test::ParsePythonNumber(rows[i][static_cast<std::size_t>(k) + 1]);
    auto p = Poly({cases[i].A, cases[i].B});
    p->SetBulge(0, cases[i].Bulge);
    TDrawObjectArray parts;
    p->Explode(parts);
    ASSERT_EQ(parts.size(), 1u);
    auto* arc = dynamic_cast<TCADArc*>(parts[0].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(PointNear(arc->GetCenter(), {v[0], v[1], 0}, 1e-9)) << i;
    EXPECT_NEAR(arc->GetRadius(), v[2], 1e-9) << i;
    EXPECT_TRUE(PointNear(arc->Points[1], {v[3], v[4], 0}, 1e-9)) << i;
    EXPECT_NEAR(arc->GetLength(), v[5], 1e-9) << i;
    EXPECT_NEAR(p->GetLength(), v[5], 1e-9) << i;
  }
}

}  // namespace
