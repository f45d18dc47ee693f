// OFFSET: the session with every prompt and option (distance typed or by two
// points, Through, Erase, Layer, Multiple, Undo, Exit), the copies of each
// kind against hand-worked values, straight polylines against ezdxf's
// offset_vertices_2d, the arcs of bulged polylines checked through ezdxf's
// bulge_to_arc, and the refusals (a radius that would reach 0 is refused, not
// replaced by a small one).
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
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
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

}  // namespace
}  // namespace velmo::test
