// BOUNDARY and -BOUNDARY as a user meets them: every prompt and refusal, a
// circle kept as a true circle, four loose lines as one closed polyline,
// islands by the remembered answer, one undo step for all picks, and nothing
// added on Esc or without a pick.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/query/CmdBoundary.h"
#include "core/PolygonClip.h"
#include "entities/CADCircle.h"
#include "entities/CADPolyline.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class BoundaryCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;

  void Square(double X0, double Y0, double Size) {
    h.AddLine({X0, Y0, 0}, {X0 + Size, Y0, 0});
    h.AddLine({X0 + Size, Y0, 0}, {X0 + Size, Y0 + Size, 0});
    h.AddLine({X0 + Size, Y0 + Size, 0}, {X0, Y0 + Size, 0});
    h.AddLine({X0, Y0 + Size, 0}, {X0, Y0, 0});
  }
  TCADPolyline* NewPolyline(int Index) { return dynamic_cast<TCADPolyline*>(h.Entity(Index)); }
};

const std::string kPointPrompt = "Specify internal point or [Advanced options]:";
const std::string kAdvanced = "Enter an option [Boundary set/Island detection/Object type]:";

TEST_F(BoundaryCommandTest, PromptsAndRefusals) {
  struct Step {
    std::string Input, Prompt, Message;
  } steps[] = {
      {"BOUNDARY", kPointPrompt, ""},
      {"xyz", kPointPrompt, "Point or option keyword required."},
      {"A", kAdvanced, ""},
      {"xyz", kAdvanced, "Invalid option keyword."},
      {"B", "Specify candidate set for boundary [New/Everything] <Everything>:", ""},
      {"xyz", "Specify candidate set for boundary [New/Everything] <Everything>:", "Invalid option keyword."},
      {"", kAdvanced, ""},
      {"I", "Do you want island detection? [Yes/No] <Y>:", ""},
      {"xyz", "Do you want island detection? [Yes/No] <Y>:", "Invalid option keyword."},
      {"N", kAdvanced, ""},
      {"O", "Enter type of boundary object [Region/Polyline] <Polyline>:", ""},
      {"xyz", "Enter type of boundary object [Region/Polyline] <Polyline>:", "Invalid option keyword."},
      {"R", kAdvanced, ""},
      {"O", "Enter type of boundary object [Region/Polyline] <Region>:", ""},
      {"P", kAdvanced, ""},
      {"", kPointPrompt, ""},
      {"500,500", kPointPrompt, "No closed boundary found around this point."},
      {"", "Command:", "BOUNDARY created 0 polylines"},
  };
  for (const Step& s : steps) {
    h.MarkHistory();
    h.Type(s.Input);
    EXPECT_EQ(h.Prompt(), s.Prompt) << s.Input;
    if (!s.Message.empty()) {
      EXPECT_TRUE(h.HasMessage(s.Message)) << s.Input << ": " << h.LastMessage();
    }
  }
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.UndoCount(), 0);
  // The answers are remembered for the next BOUNDARY.
  EXPECT_FALSE(ProcessSettings().BoundaryIslandDetection);
  h.Type("-BOUNDARY");
  h.Type("A");
  h.Type("I");
  EXPECT_EQ(h.Prompt(), "Do you want island detection? [Yes/No] <N>:");
  h.Esc();
}

TEST_F(BoundaryCommandTest, ACircleStaysATrueCircle) {
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{50, 50, 0}, 10.0));
  h.Type("BOUNDARY");
  h.Type("50,50");
  h.MarkHistory();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("BOUNDARY created 1 polyline"));
  ASSERT_EQ(h.EntityCount(), 2);
  TCADPolyline* p = NewPolyline(1);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->PointCount(), 2);
  EXPECT_TRUE(p->Closed);
  EXPECT_EQ(p->GetBulge(0), 1.0);
  EXPECT_EQ(p->GetBulge(1), 1.0);
  EXPECT_EQ(p->GetPoint(0).X, 60.0);
  EXPECT_EQ(p->GetPoint(1).X, 40.0);
}

TEST_F(BoundaryCommandTest, LooseLinesAndIslandsInOneUndoStep) {
  Square(0, 0, 100);
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{50, 50, 0}, 10.0));
  Square(200, 0, 10);
  const int before = h.EntityCount();
  const int undoBefore = h.UndoCount();
  h.Type("BOUNDARY");
  h.Type("5,5");    // the square with the circle as an island
  h.Type("205,5");  // the small square
  h.MarkHistory();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("BOUNDARY created 3 polylines")) << h.LastMessage();
  ASSERT_EQ(h.EntityCount(), before + 3);
  TCADPolyline* outer = NewPolyline(before);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->PointCount(), 4);
  EXPECT_NEAR(std::abs(PolygonArea2D(outer->Points)), 10000.0, 1e-9);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "BOUNDARY");
  h.Canvas.UndoManager->Undo();
  EXPECT_EQ(h.EntityCount(), before);

  // Without island detection only the outer one.
  ProcessSettings().BoundaryIslandDetection = false;
  h.Type("BOUNDARY");
  h.Type("5,5");
  h.Enter();
  EXPECT_EQ(h.EntityCount(), before + 1);
}

TEST_F(BoundaryCommandTest, EscapeAddsNothing) {
  Square(0, 0, 10);
  h.Type("BOUNDARY");
  h.Type("5,5");
  h.MarkHistory();
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.EntityCount(), 4);
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(BoundaryCommandTest, ANewCandidateSetLimitsTheSearch) {
  Square(0, 0, 10);
  h.Type("BOUNDARY");
  h.Type("A");
  h.Type("B");
  h.Type("N");
  EXPECT_EQ(h.Prompt(), "Select objects:");
  // Only three sides of the square: no closed area (all four close one).
  for (int i = 0; i < 3; ++i) h.Canvas.SelectObject(h.Entity(i));
  h.Enter();
  EXPECT_EQ(h.Prompt(), kAdvanced);
  h.Enter();
  h.MarkHistory();
  h.Type("5,5");
  EXPECT_TRUE(h.HasMessage("No closed boundary found around this point."));
  h.Esc();
}

}  // namespace
}  // namespace velmo::test
