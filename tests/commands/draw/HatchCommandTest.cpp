// HATCH, GRADIENT and -HATCH as a user meets them: the prompts and messages
// of each mode, areas picked (with islands, twice, outside everything),
// selected and drawn, the Undo option, the dialog's answers (through a
// scripted dialog), one or several hatches with their draw order, the
// preview under the cursor, and -HATCH's questions with the values it
// refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdHatch.h"
#include "commands/draw/HatchDialogModel.h"
#include "core/PolygonClip.h"
#include "entities/BoundaryDetect.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "render/ResourceManager.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class HatchCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TResourceManagerScope resources;
  TCommandTestHarness h;

  void SetUp() override {
    resources.Manager().HatchRegistry->AddBuiltins();
    h.MarkHistory();
  }
  void TearDown() override { HatchDialogHooks().RunHatchDialog = nullptr; }

  TCADPolyline* Rect(double X0, double Y0, double X1, double Y1) {
    auto p = std::make_unique<TCADPolyline>(&h.Canvas);
    for (TPoint3D q : {TPoint3D{X0, Y0, 0}, {X1, Y0, 0}, {X1, Y1, 0}, {X0, Y1, 0}}) p->AddVertex(q);
    p->Closed = true;
    p->UpdateBounds();
    return h.Add(std::move(p));
  }
  TCADCircle* Circle(double X, double Y, double R) {
    return h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{X, Y, 0}, R));
  }
  std::vector<TCADHatch*> Hatches() {
    std::vector<TCADHatch*> out;
    for (TDrawObject* e : h.Canvas.Objects())
      if (auto* hatch = dynamic_cast<TCADHatch*>(e)) out.push_back(hatch);
    return out;
  }
  // The area the hatch fills: its outline less its loops.
  static double FilledArea(TCADHatch& H) {
    TPoint3DArray outline;
    H.GetTessellation(outline);
    double a = PolygonArea2D(outline);
    for (const TPoint3DArray& loop : H.Loops) a -= PolygonArea2D(loop);
    return a;
  }
  // The dialog answers one Action per opening, in order; each answer may
  // also change the dialog's fields.
  void ScriptDialog(std::vector<std::function<void(THatchDialogModel&)>> Answers) {
    auto queue = std::make_shared<std::vector<std::function<void(THatchDialogModel&)>>>(std::move(Answers));
    auto next = std::make_shared<std::size_t>(0);
    HatchDialogHooks().RunHatchDialog = [queue, next](THatchDialogModel& M) {
      ASSERT_LT(*next, queue->size()) << "the dialog opened once too often";
      (*queue)[(*next)++](M);
    };
  }
};

const std::string kPickPrompt = "Pick internal point or [Select objects/Undo/seTtings]:";
const std::string kSelectPrompt = "Select objects or [picK internal point/Undo/seTtings]:";

TEST_F(HatchCommandTest, PromptsAndMessagesOfTheDialogue) {
  Rect(0, 0, 100, 50);
  struct Step {
    std::string Input, Prompt, Message;
    TColor Colour;
  } steps[] = {
      {"HATCH", kPickPrompt, "", 0},
      {"U", kPickPrompt, "Nothing to undo.", clHatchNotice},
      {"nonsense", kPickPrompt, "Invalid option: NONSENSE", clHatchNotice},  // the line upper-cases answers
      {"200,200", kPickPrompt, "No closed boundary found around this point.", clCmdError},
      {"10,10", kPickPrompt, "Area 1 added.", clHatchStep},
      {"90,40", kPickPrompt, "This area is already in the hatch.", clHatchNotice},
      {"S", kSelectPrompt, "", 0},
      {"K", kPickPrompt, "", 0},
      {"T", kPickPrompt, "HATCH: dialog not available", clHatchNotice},
      {"", "Command:", "Hatch created over 1 area(s).", clHatchStep},
  };
  for (const Step& s : steps) {
    h.MarkHistory();
    h.Type(s.Input);
    EXPECT_EQ(h.Prompt(), s.Prompt) << s.Input;
    if (!s.Message.empty()) {
      EXPECT_TRUE(h.HasMessage(s.Message, s.Colour)) << s.Input << ": " << h.LastMessage();
    }
  }
  const std::vector<TCADHatch*> hatches = Hatches();
  ASSERT_EQ(hatches.size(), 1u);
  TCADHatch& hatch = *hatches[0];
  EXPECT_EQ(hatch.Extra().FillPatternName, "ANSI31");
  EXPECT_NE(hatch.PatternDef, nullptr);
  EXPECT_NEAR(FilledArea(hatch), 5000.0, 1e-6);
  EXPECT_EQ(h.Canvas.Objects().IndexOf(&hatch), 0);  // sent to the back
  EXPECT_EQ(h.UndoText(), "Add Hatch");
  EXPECT_EQ(ActiveHatchCommand(), nullptr);
}

TEST_F(HatchCommandTest, IslandsFollowTheRememberedIslandMode) {
  Rect(0, 0, 100, 100);
  Circle(50, 50, 30);
  Rect(45, 45, 55, 55);
  struct Case {
    std::int32_t Mode;
    const char* Message;
    int Loops;
    double Area;
  } cases[] = {
      {0, "Area 1 added (2 islands).", 2, 0},
      {1, "Area 1 added (1 islands).", 1, 0},
      {2, "Area 1 added.", 0, 10000},
  };
  for (const Case& c : cases) {
    ProcessSettings().LastHatchSettings.IslandMode = c.Mode;
    h.MarkHistory();
    h.Type("HATCH");
    h.Type("5,5");
    EXPECT_TRUE(h.HasMessage(c.Message, clHatchStep)) << c.Mode << ": " << h.LastMessage();
    h.Enter();
    TCADHatch* hatch = Hatches().front();
    EXPECT_EQ(hatch->LoopCount(), c.Loops) << c.Mode;
    EXPECT_EQ(hatch->IslandMode, c.Mode);
    if (c.Area > 0) {
      EXPECT_NEAR(FilledArea(*hatch), c.Area, 1e-6);
    }
    h.Canvas.RemoveObject(hatch);
  }
}

TEST_F(HatchCommandTest, TwoAreasThatOnlyShareACornerAreTwoAreas) {
  // Same point count, one common corner: not the same area.
  Rect(0, 0, 10, 10);
  Rect(10, 10, 20, 20);
  h.Type("HATCH");
  h.Type("5,5");
  h.MarkHistory();
  h.Type("15,15");
  EXPECT_TRUE(h.HasMessage("Area 2 added.", clHatchStep)) << h.LastMessage();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("Hatch created over 2 area(s).", clHatchStep));
  ASSERT_EQ(Hatches().size(), 1u);
  EXPECT_EQ(Hatches()[0]->LoopCount(), 1);  // the second outer loop
}

TEST_F(HatchCommandTest, SameLoopReadsAnyStartAndDirection) {
  const TPoint3DArray square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const TPoint3DArray turned{{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}};
  const TPoint3DArray reversed{{10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
  const TPoint3DArray sharingCorner{{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}};
  EXPECT_TRUE(SameLoop(square, turned));
  EXPECT_TRUE(SameLoop(square, reversed));
  EXPECT_FALSE(SameLoop(turned, sharingCorner));
  EXPECT_FALSE(SameLoop(square, TPoint3DArray{}));
}

TEST_F(HatchCommandTest, UndoTakesAreasBackOneAtATime) {
  Rect(0, 0, 10, 10);
  Rect(20, 0, 30, 10);
  h.Type("HATCH");
  h.Type("5,5");
  h.Type("25,5");
  h.MarkHistory();
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("1 area(s) in the hatch.", clHatchStep));
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("0 area(s) in the hatch.", clHatchStep));
  h.MarkHistory();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("No boundaries selected.", clHatchNotice));
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(Hatches().empty());
}

TEST_F(HatchCommandTest, SelectedClosedObjectsBecomeAreasOrIslands) {
  Rect(0, 0, 100, 100);
  Circle(50, 50, 20);
  h.Type("HATCH");
  h.Type("S");
  h.MarkHistory();
  h.Type("0,50");  // on the rectangle's edge
  EXPECT_TRUE(h.HasMessage("Area 1 added.", clHatchStep)) << h.LastMessage();
  h.Type("70,50");  // on the circle: inside the first area
  EXPECT_TRUE(h.HasMessage("Island added.", clHatchStep)) << h.LastMessage();
  h.Type("200,200");
  EXPECT_TRUE(h.HasMessage("No closed object found here.", clCmdError));
  EXPECT_EQ(h.Prompt(), kSelectPrompt);
  h.Enter();
  ASSERT_EQ(Hatches().size(), 1u);
  EXPECT_EQ(Hatches()[0]->LoopCount(), 1);
}

TEST_F(HatchCommandTest, SeparateHatchesAndDrawOrder) {
  Rect(0, 0, 10, 10);
  Rect(20, 0, 30, 10);
  ProcessSettings().LastHatchSettings.SeparateHatches = true;
  ProcessSettings().LastHatchSettings.DrawOrder = 2;  // None: the hatches stay at the end
  h.Type("HATCH");
  h.Type("5,5");
  h.Type("25,5");
  h.MarkHistory();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("2 hatches created.", clHatchStep));
  ASSERT_EQ(h.EntityCount(), 4);
  EXPECT_NE(dynamic_cast<TCADHatch*>(h.Entity(2)), nullptr);
  EXPECT_NE(dynamic_cast<TCADHatch*>(h.Entity(3)), nullptr);
  EXPECT_EQ(h.UndoCount(), 4);  // the two rectangles and one record per hatch
}

TEST_F(HatchCommandTest, TheDialogsButtonsDriveTheModes) {
  Rect(0, 0, 10, 10);
  // Draw Boundary, then OK once the drawn area is back in the dialog.
  std::vector<int> boundariesSeen;
  ScriptDialog({
      [](THatchDialogModel& M) { M.Action = hdaDrawBoundary; },
      [&](THatchDialogModel& M) {
        boundariesSeen.push_back(M.BoundaryCount());
        M.SelectPattern("DOTS");
        M.ScaleText = "2";
        M.Color = 0x0000FF;
        M.Action = hdaOK;
      },
  });
  h.Script({
      {"HATCH", kPickPrompt},
      {"T", "Pick point 1 or <Enter> to close:"},
      {"20,20", "Pick point 2 or <Enter> to close:"},
      {"30,20", "Pick point 3 or <Enter> to close:"},
      {"30,30", "Pick point 4 or <Enter> to close:"},
      {"", "Command:"},  // the area is added, the dialog opens again and OK creates the hatch
  });
  EXPECT_EQ(boundariesSeen, std::vector<int>{1});
  ASSERT_EQ(Hatches().size(), 1u);
  TCADHatch& hatch = *Hatches()[0];
  EXPECT_EQ(hatch.Extra().FillPatternName, "DOTS");
  EXPECT_EQ(hatch.Extra().FillScale, 2.0);
  EXPECT_EQ(hatch.Extra().FillColor, 0x0000FF);
  EXPECT_NEAR(FilledArea(hatch), 50.0, 1e-9);
  EXPECT_EQ(ProcessSettings().LastHatchSettings.PatternName, "DOTS");
  EXPECT_EQ(h.Canvas.DrawingVars->HPColor, 0x0000FF);
}

TEST_F(HatchCommandTest, AfterTheDialogsPickAreaEnterReturnsToIt) {
  Rect(0, 0, 10, 10);
  int opened = 0;
  ScriptDialog({
      [&](THatchDialogModel& M) {
        ++opened;
        M.Action = hdaPickArea;
      },
      [&](THatchDialogModel& M) {
        ++opened;
        EXPECT_EQ(M.BoundaryCount(), 1);
        M.RemoveBoundary(0);  // discarded: Cancel changes nothing
        M.Action = hdaNone;
      },
      [&](THatchDialogModel& M) {
        ++opened;
        EXPECT_EQ(M.BoundaryCount(), 1);
        M.Action = hdaNone;
      },
  });
  h.Type("HATCH");
  h.Type("T");
  h.Type("5,5");
  h.Enter();  // back to the dialog, which is cancelled
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(h.Prompt(), kPickPrompt);
  EXPECT_TRUE(Hatches().empty());
  h.Enter();  // Enter still returns to the dialog
  EXPECT_EQ(opened, 3);
  h.Type("X");  // "X" creates the hatch at once
  EXPECT_EQ(opened, 3);
  ASSERT_EQ(Hatches().size(), 1u);
  EXPECT_NEAR(FilledArea(*Hatches()[0]), 100.0, 1e-9);
}

TEST_F(HatchCommandTest, GradientTakesItsColourFromTheGradient) {
  Rect(0, 0, 10, 10);
  ProcessSettings().LastHatchSettings.Color = 0x00FF00;
  h.Type("GRADIENT");
  EXPECT_EQ(h.Prompt(), kPickPrompt);
  h.Type("5,5");
  h.Enter();
  ASSERT_EQ(Hatches().size(), 1u);
  TCADHatch& hatch = *Hatches()[0];
  const TGradientSettings& g = ProcessSettings().CurrentGradient;
  EXPECT_EQ(hatch.GradientName, "LINEAR");
  EXPECT_EQ(hatch.Extra().FillColor, g.Color1);
  EXPECT_EQ(hatch.GradientColor2, g.Color2);
  EXPECT_EQ(hatch.GradientShift, 0.0);
  EXPECT_EQ(hatch.Extra().FillPatternName, "SOLID");
  EXPECT_EQ(h.Canvas.DrawingVars->HPColor, 0x00FF00);
}

TEST_F(HatchCommandTest, ThePreviewFollowsTheCursor) {
  Rect(0, 0, 10, 10);
  Rect(20, 0, 30, 10);
  h.Type("HATCH");
  h.MoveCursor({5, 5, 0});
  EXPECT_EQ(h.Canvas.DragPreviewObjects.Count(), 1);  // the area under the cursor
  h.MoveCursor({50, 50, 0});
  EXPECT_EQ(h.Canvas.DragPreviewObjects.Count(), 0);
  h.Type("5,5");
  h.MoveCursor({25, 5, 0});
  EXPECT_EQ(h.Canvas.DragPreviewObjects.Count(), 2);  // the collected area and the one under the cursor
  h.MoveCursor({5, 5, 0});
  EXPECT_EQ(h.Canvas.DragPreviewObjects.Count(), 1);  // already collected: no hover
  h.Esc();
  EXPECT_EQ(h.Canvas.DragPreviewObjects.Count(), 0);
  EXPECT_TRUE(Hatches().empty());
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

TEST_F(HatchCommandTest, TheBoundaryGraphFollowsChangesOfTheDrawing) {
  Rect(0, 0, 10, 10);
  h.Type("HATCH");
  h.Type("5,5");
  // A square drawn meanwhile (a script, a transparent command) is seen.
  TCADPolyline* later = Rect(20, 0, 30, 10);
  h.MarkHistory();
  h.Type("25,5");
  EXPECT_TRUE(h.HasMessage("Area 2 added.", clHatchStep)) << h.LastMessage();
  h.Canvas.PurgeObject(later);
  h.MarkHistory();
  h.Type("25,5");
  EXPECT_TRUE(h.HasMessage("No closed boundary found around this point.", clCmdError));
  h.Esc();
}

// --- -HATCH ---------------------------------------------------------------------------------

TEST_F(HatchCommandTest, CommandLineHatchAsksAndRefusesBadValues) {
  Rect(0, 0, 20, 10);
  struct Step {
    std::string Input, Prompt, Message;
    TColor Colour;
  } steps[] = {
      {"-HATCH", "Pattern name [?/Solid] <ANSI31>:", "", 0},
      {"?", "Pattern name [?/Solid] <ANSI31>:", "  ANSI37", 0xFFFFFF},
      {"NOSUCH", "Pattern name [?/Solid] <ANSI31>:", "Unknown pattern name: NOSUCH.", clCmdError},
      {"ansi37", "Scale <1.0000>:", "", 0},
      {"abc", "Scale <1.0000>:", "Requires a positive number.", clCmdError},
      {"-2", "Scale <1.0000>:", "Requires a positive number.", clCmdError},
      {"2.5", "Angle <0.0000>:", "", 0},
      {"east", "Angle <0.0000>:", "Requires a number.", clCmdError},
      {"30", "Pick internal point or <Enter> to finish:", "", 0},
      {"50,50", "Pick internal point or <Enter> to finish:", "No closed boundary found at this point.", clCmdError},
      {"5,5", "Pick another point or <Enter> to finish:", "Boundary found.", clHatchStep},
      {"15,5", "Pick another point or <Enter> to finish:", "Boundary found.", clHatchStep},
      {"", "Command:", "Created 2 hatch(es).", clHatchStep},
  };
  const TLastHatchSettings before = ProcessSettings().LastHatchSettings;
  for (const Step& s : steps) {
    h.MarkHistory();
    h.Type(s.Input);
    EXPECT_EQ(h.Prompt(), s.Prompt) << s.Input;
    if (!s.Message.empty()) {
      EXPECT_TRUE(h.HasMessage(s.Message, s.Colour)) << s.Input << ": " << h.LastMessage();
    }
  }
  const std::vector<TCADHatch*> hatches = Hatches();
  ASSERT_EQ(hatches.size(), 2u);  // the same area twice: no duplicate check
  for (TCADHatch* hatch : hatches) {
    EXPECT_EQ(hatch->Extra().FillPatternName, "ANSI37");
    EXPECT_EQ(hatch->Extra().FillScale, 2.5);
    EXPECT_EQ(hatch->Extra().FillAngle, 30.0);
    EXPECT_EQ(hatch->Extra().FillColor, 0x1000000);
    EXPECT_NE(hatch->PatternDef, nullptr);
  }
  EXPECT_EQ(ProcessSettings().LastHatchSettings, before);
}

TEST_F(HatchCommandTest, CommandLineHatchSolidAndItsFixedGapTolerance) {
  // A square whose last line stops 0.005 short: -HATCH bridges gaps up to
  // 0.01 whatever the remembered tolerance is.
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.AddLine({10, 0, 0}, {10, 10, 0});
  h.AddLine({10, 10, 0}, {0, 10, 0});
  h.AddLine({0, 10, 0}, {0, 0.005, 0});
  ProcessSettings().LastHatchSettings.GapTolerance = 0.0;
  h.Type("-HATCH");
  h.Type("S");
  h.Enter();
  h.Enter();
  h.Type("5,5");
  h.Enter();
  ASSERT_EQ(Hatches().size(), 1u);
  EXPECT_EQ(Hatches()[0]->Extra().FillPatternName, "SOLID");
  EXPECT_EQ(Hatches()[0]->PatternDef, nullptr);
  EXPECT_NEAR(FilledArea(*Hatches()[0]), 100.0, 1e-9);
}

}  // namespace
}  // namespace velmo::test
