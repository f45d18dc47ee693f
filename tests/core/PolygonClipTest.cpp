// Polygon clipping and boolean geometry: the rectangle clip, point in
// polygon, the overlap walk with its pieces, the winding decomposition, and
// the areas of union, intersection and difference checked against shapely
// (Debian's python3-shapely) on a table of cases with holes, touching edges
// and collinear overlaps.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/PolygonClip.h"
#include "support/TempDir.h"

namespace {

using velmo::test::TempDir;
using velmo::test::WriteFileText;

TPoint3DArray Rect(double X0, double Y0, double X1, double Y1) {
  return {{X0, Y0, 0}, {X1, Y0, 0}, {X1, Y1, 0}, {X0, Y1, 0}};
}

double Area(const TPoint3DArrayArray& Faces, const TPoint3DArrayArray& Holes) {
  double a = 0;
  for (const auto& f : Faces) a += PolygonArea2D(f);
  for (const auto& h : Holes) a -= PolygonArea2D(h);
  return a;
}

double TotalArea(const TPoint3DArrayArray& Polys) {
  double a = 0;
  for (const auto& p : Polys) a += std::fabs(PolygonSignedArea2D(p));
  return a;
}

// --- Rectangle clipping ----------------------------------------------------------------

TEST(ClipPolygonToRect, KeepsInsideDropsOutsideAndCutsAcross) {
  TPoint3DArray r;
  const TPoint3DArray square = Rect(1, 1, 3, 3);
  ClipPolygonToRect(r, square, 0, 10, 0, 10);
  EXPECT_EQ(r, square);  // each pass starts at the second point: four passes come back round

  ClipPolygonToRect(r, Rect(20, 20, 30, 30), 0, 10, 0, 10);
  EXPECT_TRUE(r.empty());
  ClipPolygonToRect(r, TPoint3DArray{{0, 0, 0}, {5, 5, 0}}, 0, 10, 0, 10);
  EXPECT_TRUE(r.empty());

  ClipPolygonToRect(r, Rect(-5, -5, 5, 5), 0, 10, 0, 10);
  EXPECT_DOUBLE_EQ(PolygonArea2D(r), 25.0);
  for (const TPoint3D& p : r) {
    EXPECT_GE(p.X, 0.0);
    EXPECT_GE(p.Y, 0.0);
    EXPECT_EQ(p.Z, 0.0);
  }
}

// --- Point in polygon and areas ---------------------------------------------------------

TEST(PointInPolygon2D, WindingRuleCountsBothLobesOfAFigureEight) {
  // A figure eight crossing at (2, 2): both lobes, nothing beside them.
  const TPoint3DArray bowtie{{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}};
  EXPECT_TRUE(PointInPolygon2D(bowtie, 3.5, 2.0));
  EXPECT_TRUE(PointInPolygon2D(bowtie, 0.5, 2.0));
  EXPECT_FALSE(PointInPolygon2D(bowtie, 2.0, 0.5));
  EXPECT_FALSE(PointInPolygon2D({}, 0, 0));
  EXPECT_DOUBLE_EQ(PolygonSignedArea2D(Rect(0, 0, 2, 3)), 6.0);
  TPoint3DArray cw = Rect(0, 0, 2, 3);
  std::reverse(cw.begin(), cw.end());
  EXPECT_DOUBLE_EQ(PolygonSignedArea2D(cw), -6.0);
  EXPECT_DOUBLE_EQ(PolygonArea2D(cw), 6.0);
  EXPECT_EQ(PolygonArea2D(TPoint3DArray{{0, 0, 0}, {1, 1, 0}}), 0.0);
}

// --- Overlap ---------------------------------------------------------------------------------

TEST(PolygonOverlap, CrossingSquaresGiveTheOverlapAndOneLShapedPieceEach) {
  TPoint3DArrayArray aOnly, bOnly;
  EXPECT_NEAR(PolygonOverlap(Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), aOnly, bOnly), 25.0, 1e-9);
  ASSERT_EQ(aOnly.size(), 1u);
  ASSERT_EQ(bOnly.size(), 1u);
  EXPECT_NEAR(PolygonArea2D(aOnly[0]), 75.0, 1e-9);
  EXPECT_NEAR(PolygonArea2D(bOnly[0]), 75.0, 1e-9);
}

TEST(PolygonOverlap, WithoutAProperCrossingTellsDisjointTouchingAndNested) {
  struct Case {
    const char* Name;
    TPoint3DArray A, B;
    double Overlap;
    double AOnlyArea, BOnlyArea;
  } cases[] = {
      // Disjoint polygons overlap nowhere, and each stays whole.
      {"disjoint", Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), 0.0, 100.0, 100.0},
      {"edge to edge", Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), 0.0, 100.0, 100.0},
      {"corner to corner", Rect(0, 0, 10, 10), Rect(10, 10, 20, 20), 0.0, 100.0, 100.0},
      // Collinear edges and vertices on edges: no crossing is recorded, yet
      // half of B lies in A.
      {"collinear overlap", Rect(0, 0, 10, 10), Rect(5, 0, 15, 10), 50.0, 50.0, 50.0},
      // Nested: the outer piece is the outline with the inner cut out.
      {"B inside A", Rect(0, 0, 10, 10), Rect(2, 2, 4, 4), 4.0, 96.0, 0.0},
      {"A inside B", Rect(2, 2, 4, 4), Rect(0, 0, 10, 10), 4.0, 0.0, 96.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPoint3DArrayArray aOnly, bOnly;
    EXPECT_NEAR(PolygonOverlap(c.A, c.B, aOnly, bOnly), c.Overlap, 1e-9);
    const auto slitArea = [](const TPoint3DArrayArray& P) { return TotalArea(P); };
    EXPECT_NEAR(slitArea(aOnly), c.AOnlyArea, 1e-9);
    EXPECT_NEAR(slitArea(bOnly), c.BOnlyArea, 1e-9);
  }
}

TEST(PolygonOverlap, DegenerateInputGivesNothing) {
  TPoint3DArrayArray aOnly{{}}, bOnly{{}};
  EXPECT_EQ(PolygonOverlap(TPoint3DArray{{0, 0, 0}, {1, 0, 0}}, Rect(0, 0, 1, 1), aOnly, bOnly), 0.0);
  EXPECT_TRUE(aOnly.empty());
  EXPECT_TRUE(bOnly.empty());
}

// --- Winding faces ----------------------------------------------------------------------------

TEST(ResolveWindingFaces, WeightsGiveUnionDifferenceAndHoles) {
  TPoint3DArrayArray faces, holes;
  PolygonUnion(Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), faces, holes);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(holes.empty());
  EXPECT_GT(PolygonSignedArea2D(faces[0]), 0.0);
  EXPECT_NEAR(PolygonArea2D(faces[0]), 175.0, 1e-9);
  EXPECT_EQ(faces[0].size(), 8u);  // straight runs collapse to their corners

  PolygonUnion(Rect(0, 0, 1, 1), Rect(5, 5, 6, 6), faces, holes);
  EXPECT_EQ(faces.size(), 2u);

  const int ring[] = {1, -1};
  ResolveWindingFaces({Rect(0, 0, 10, 10), Rect(2, 2, 4, 4)}, ring, faces, holes);
  ASSERT_EQ(faces.size(), 1u);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_LT(PolygonSignedArea2D(holes[0]), 0.0);
  EXPECT_NEAR(Area(faces, holes), 96.0, 1e-9);

  // A square sharing half an edge with another: the shared half is no
  // boundary of the union.
  PolygonUnion(Rect(0, 0, 10, 10), Rect(10, 5, 20, 15), faces, holes);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_NEAR(PolygonArea2D(faces[0]), 200.0, 1e-9);

  ResolveWindingFaces({}, {}, faces, holes);
  EXPECT_TRUE(faces.empty());
  const int one[] = {1};
  ResolveWindingFaces({TPoint3DArray{{0, 0, 0}, {1, 1, 0}}}, one, faces, holes);
  EXPECT_TRUE(faces.empty());
}

TEST(ResolveWindingFaces, LargeLoopsGoThroughTheGridAndAgreeWithSmallOnes) {
  // Two regular polygons of 400 edges: the split search goes through its grid
  // (64 edges and up); the area of their union is that of two overlapping
  // discs, which the fine polygons approach.
  const auto disc = [](double Cx, double Cy, double R, int N) {
    TPoint3DArray p;
    for (int i = 0; i < N; ++i) {
      const double a = 2 * M_PI * i / N;
      p.push_back({Cx + R * std::cos(a), Cy + R * std::sin(a), 0});
    }
    return p;
  };
  TPoint3DArrayArray faces, holes;
  PolygonUnion(disc(0, 0, 1, 400), disc(1, 0, 1, 400), faces, holes);
  ASSERT_EQ(faces.size(), 1u);
  const double lens = 2 * std::acos(0.5) - 0.5 * std::sqrt(3.0);  // overlap of unit discs 1 apart
  EXPECT_NEAR(Area(faces, holes), 2 * M_PI - lens, 2e-3);
}

// --- Against shapely ------------------------------------------------------------------------

bool RunPython(const std::string& Script, const std::string& Arg, std::string& Out) {
  FILE* pipe = popen(("/usr/bin/python3 " + Script + " " + Arg + " 2>&1").c_str(), "r");
  if (!pipe) return false;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) Out.append(buf, n);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ShapelyAvailable() {
  std::string out;
  return RunPython("-c 'import shapely'", "", out);
}

std::string PolyText(const TPoint3DArray& P) {
  std::string s;
  for (const TPoint3D& p : P) s += " " + velmo::FloatToStrGeneral(p.X, 17) + " " + velmo::FloatToStrGeneral(p.Y, 17);
  return s;
}

TEST(PolygonBooleansOracle, AreasAgreeWithShapely) {
  if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  const TPoint3DArray star{{0, 10, 0}, {3, 3, 0}, {10, 2, 0}, {4, -2, 0}, {6, -10, 0},
                           {0, -5, 0}, {-6, -10, 0}, {-4, -2, 0}, {-10, 2, 0}, {-3, 3, 0}};
  const TPoint3DArray ell{{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {3, 3, 0}, {3, 10, 0}, {0, 10, 0}};
  TPoint3DArray clockwise = Rect(4, -3, 8, 6);
  std::reverse(clockwise.begin(), clockwise.end());
  struct Case {
    const char* Name;
    TPoint3DArray A, B;
    bool Crossing;  // PolygonOverlap walks proper crossings
  } cases[] = {
      {"crossing squares", Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), true},
      {"touching edges", Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), false},
      {"half a shared edge", Rect(0, 0, 10, 10), Rect(10, 5, 20, 15), false},
      {"collinear overlap", Rect(0, 0, 10, 10), Rect(5, 0, 15, 10), false},
      {"corner touch", Rect(0, 0, 10, 10), Rect(10, 10, 20, 20), false},
      {"hole", Rect(0, 0, 10, 10), Rect(2, 2, 4, 4), false},
      {"disjoint", Rect(0, 0, 1, 1), Rect(5, 5, 6, 6), false},
      {"star and square", star, Rect(-5.5, -4.5, 5.5, 4.5), true},
      {"L and a clockwise bar", ell, clockwise, true},
      {"triangle through a square", {{-5, -5.5, 0}, {15, -4.5, 0}, {5.2, 15, 0}}, Rect(0, 0, 10, 10), true},
  };
  std::string input;
  for (const Case& c : cases) input += "A" + PolyText(c.A) + "\nB" + PolyText(c.B) + "\n";
  TempDir dir;
  WriteFileText(dir / "cases.txt", input);
  WriteFileText(dir / "oracle.py",
                "import sys\n"
                "from shapely.geometry import Polygon\n"
                "lines = open(sys.argv[1]).read().split('\\n')\n"
                "for a, b in zip(lines[0::2], lines[1::2]):\n"
                "    if not a: break\n"
                "    pa = [float(v) for v in a.split()[1:]]; pb = [float(v) for v in b.split()[1:]]\n"
                "    A = Polygon(list(zip(pa[0::2], pa[1::2]))); B = Polygon(list(zip(pb[0::2], pb[1::2])))\n"
                "    print('areas', repr(A.union(B).area), repr(A.intersection(B).area),\n"
                "          repr(A.difference(B).area), repr(B.difference(A).area))\n");
  std::string out;
  ASSERT_TRUE(RunPython((dir / "oracle.py").string(), (dir / "cases.txt").string(), out)) << out;
  std::vector<std::vector<double>> expected;
  for (std::size_t at = 0; (at = out.find("areas ", at)) != std::string::npos;) {
    std::vector<double> v;
    std::size_t p = at + 6;
    for (int k = 0; k < 4; ++k) {
      const std::size_t e = out.find_first_of(" \n", p);
      double x = 0;
      EXPECT_TRUE(velmo::TryStrToFloat(out.substr(p, e - p), x));
      v.push_back(x);
      p = e + 1;
    }
    expected.push_back(v);
    at = p;
  }
  ASSERT_EQ(expected.size(), std::size(cases)) << out;

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.Name);
    const std::vector<double>& e = expected[i];
    const double tol = 1e-9 * std::max(1.0, e[0]);
    TPoint3DArrayArray faces, holes;
    PolygonUnion(c.A, c.B, faces, holes);
    EXPECT_NEAR(Area(faces, holes), e[0], tol) << "union";
    TPoint3DArrayArray aOnly, bOnly;
    const double overlap = PolygonOverlap(c.A, c.B, aOnly, bOnly);
    EXPECT_NEAR(overlap, e[1], tol) << "overlap";
    if (c.Crossing) {
      EXPECT_NEAR(TotalArea(aOnly), e[2], tol) << "A-only pieces";
      EXPECT_NEAR(TotalArea(bOnly), e[3], tol) << "B-only pieces";
    }
    const int minus[] = {1, -1};
    ResolveWindingFaces({c.A, c.B}, minus, faces, holes);
    EXPECT_NEAR(Area(faces, holes), e[2], tol) << "A - B";
    ResolveWindingFaces({c.B, c.A}, minus, faces, holes);
    EXPECT_NEAR(Area(faces, holes), e[3], tol) << "B - A";
  }
}

}  // namespace
