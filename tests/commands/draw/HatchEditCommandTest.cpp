// HATCHEDIT, -HATCHEDIT and the hatch tools as a user meets them: the option
// list for one or several hatches, each property changed as one undo step,
// the values refused, adding boundaries taken back by Esc, separation into
// one hatch per area, the dialog's answers, and HATCHTOBACK,
// HATCHSETORIGIN, HATCHSETBOUNDARY and HATCHGENERATEBOUNDARY.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdHatch.h"
#include "commands/draw/HatchDialogModel.h"
#include "core/PolygonClip.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "render/ResourceManager.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class HatchEditCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TResourceManagerScope resources;
  TCommandTestHarness h;

  void SetUp() override { resources.Manager().HatchRegistry->AddBuiltins(); }
  void TearDown() override { HatchDialogHooks().RunHatchDialog = nullptr; }

  TCADPolyline* Rect(double X0, double Y0, double X1, double Y1) {
    auto p = std::make_unique<TCADPolyline>(&h.Canvas);
    for (TPoint3D q : {TPoint3D{X0, Y0, 0}, {X1, Y0, 0}, {X1, Y1, 0}, {X0, Y1, 0}}) p->AddVertex(q);
    p->Closed = true;
    p->UpdateBounds();
    return h.Add(std::move(p));
  }
  // A hatch over the rectangle, with the given holes, pattern ANSI31, not
  // associative.
  TCADHatch* Hatch(double X0, double Y0, double X1, double Y1, const TPoint3DArrayOfArray& Holes = {}) {
    auto hatch = std::make_unique<TCADHatch>(&h.Canvas);
    hatch->Points = {{X0, Y0, 0}, {X1, Y0, 0}, {X1, Y1, 0}, {X0, Y1, 0}};
    hatch->SetLoops(Holes, static_cast<int>(Holes.size()));
    hatch->EditExtra().FillPatternName = "ANSI31";
    hatch->Associative = false;
    hatch->ResolvePatternForDrawing();
    hatch->UpdateBounds();
    return h.Add(std::move(hatch));
  }
  static TPoint3DArray Square(double X0, double Y0, double Size) {
    return {{X0, Y0, 0}, {X0 + Size, Y0, 0}, {X0 + Size, Y0 + Size, 0}, {X0, Y0 + Size, 0}};
  }
  std::vector<TCADHatch*> Hatches() {
    std::vector<TCADHatch*> out;
    for (TDrawObject* e : h.Canvas.Objects())
      if (auto* hatch = dynamic_cast<TCADHatch*>(e)) out.push_back(hatch);
    return out;
  }
  // -HATCHEDIT with the hatches selected beforehand.
  void EditSelected(std::initializer_list<TCADHatch*> Selected) {
    for (TCADHatch* hatch : Selected) h.Canvas.SelectObject(hatch);
    h.MarkHistory();
    h.Type("-HATCHEDIT");
  }
};

const std::string kOneHatchOptions =
    "Enter hatch option [Style/Properties/DRaw order/ADd boundaries/Remove boundaries/recreate Boundary/"
    "ASsociate/separate Hatches/Origin/ANnotative/hatch COlor/LAyer/Transparency] <Properties>:";

TEST_F(HatchEditCommandTest, TheOptionListFollowsTheHatches) {
  TCADHatch* a = Hatch(0, 0, 10, 10);
  TCADHatch* b = Hatch(20, 0, 30, 10);
  h.Script({{"-HATCHEDIT", "Select hatch object:"}});
  h.MarkHistory();
  h.Type("abc");
  EXPECT_TRUE(h.HasMessage("Select a hatch object.", clCmdError));
  h.Click({50, 50, 0});
  EXPECT_TRUE(h.HasMessage("No hatch object found.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select hatch object:");
  h.Esc();

  EditSelected({a});
  EXPECT_EQ(h.Prompt(), kOneHatchOptions);
  h.Esc();

  b->Associative = true;
  EditSelected({a, b});
  EXPECT_EQ(h.Prompt(),
            "Enter hatch option [Disassociate/Style/Properties/DRaw order/Origin/ANnotative/hatch COlor/LAyer/"
            "Transparency] <Properties>:");
  h.MarkHistory();
  h.Type("AD");  // a single-hatch option
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  h.Type("D");
  EXPECT_FALSE(b->Associative);
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.UndoText(), "Hatch edit");
}

TEST_F(HatchEditCommandTest, EachPropertyIsOneUndoStep) {
  struct Case {
    std::vector<TScriptStep> Steps;
    std::function<void(TCADHatch&)> Check;
  } cases[] = {
      {{{"S", "Enter hatching style [Ignore/Outer/Normal] <Normal>:"}, {"O", "Command:"}},
       [](TCADHatch& H) { EXPECT_EQ(H.IslandMode, 1); }},
      {{{"P", "Enter a pattern name or [?/Solid/User defined/Gradient] <ANSI31>:"},
        {"NOSUCH", "Enter a pattern name or [?/Solid/User defined/Gradient] <ANSI31>:"},
        {"dots", "Specify a scale for the pattern <1.0000>:"},
        {"-1", "Specify a scale for the pattern <1.0000>:"},
        {"2", "Specify an angle for the pattern <0>:"},
        {"x", "Specify an angle for the pattern <0>:"},
        {"15", "Command:"}},
       [](TCADHatch& H) {
         EXPECT_EQ(H.Extra().FillPatternName, "DOTS");
         EXPECT_EQ(H.Extra().FillScale, 2.0);
         EXPECT_EQ(H.Extra().FillAngle, 15.0);
         EXPECT_NE(H.PatternDef, nullptr);
       }},
      {{{"P", "Enter a pattern name or [?/Solid/User defined/Gradient] <ANSI31>:"}, {"S", "Command:"}},
       [](TCADHatch& H) {
         EXPECT_EQ(H.Extra().FillPatternName, "SOLID");
         EXPECT_EQ(H.PatternDef, nullptr);
       }},
      {{{"P", "Enter a pattern name or [?/Solid/User defined/Gradient] <ANSI31>:"},
        {"U", "Specify angle for crosshatch lines <0>:"},
        {"30", "Specify spacing between the lines <1.0000>:"},
        {"0.5", "Double hatch area? [Yes/No] <N>:"},
        {"Y", "Command:"}},
       [](TCADHatch& H) {
         EXPECT_EQ(H.Extra().FillPatternName, "_USER");
         EXPECT_EQ(H.PatternType, 0);
         EXPECT_TRUE(H.HatchDouble);
         ASSERT_NE(H.PatternDef, nullptr);
         EXPECT_EQ(H.PatternDef->Lines.size(), 2u);
       }},
      {{{"T", "Enter transparency value (0-90) or [Use current] <Use current>:"},
        {"95", "Enter transparency value (0-90) or [Use current] <Use current>:"},
        {"90", "Command:"}},
       [](TCADHatch& H) { EXPECT_EQ(H.GetFillAlpha(), 26); }},
      {{{"LA", "Enter a layer name or [Use current] <Use current>:"},
        {"nowhere", "Enter a layer name or [Use current] <Use current>:"},
        {"", "Command:"}},
       [](TCADHatch&) {}},
      {{{"CO", "Enter new hatch color or [Truecolor/COlorbook/Use current] <Use current>:"},
        {"T", "Red, Green, Blue:"},
        {"300", "Red, Green, Blue:"},
        {"255,0,0", "Enter new background color or [Truecolor/COlorbook/None] <None>:"},
        {"", "Command:"}},
       [](TCADHatch& H) {
         EXPECT_EQ(H.Extra().FillColor, 0x0000FF);
         EXPECT_EQ(H.Extra().FillBgColor, -1);
       }},
  };
  for (const Case& c : cases) {
    TCADHatch* hatch = Hatch(0, 0, 10, 10);
    const int undoBefore = h.UndoCount();
    EditSelected({hatch});
    h.Script(c.Steps);
    c.Check(*hatch);
    EXPECT_EQ(h.UndoCount(), undoBefore + 1) << c.Steps[0].Input;
    h.Canvas.PurgeObject(hatch);
  }
}

TEST_F(HatchEditCommandTest, RefusedAnswersSayWhy) {
  TCADHatch* hatch = Hatch(0, 0, 10, 10);
  EditSelected({hatch});
  h.MarkHistory();
  for (const char* step : {"XYZ", "P", "NOSUCH", "dots", "-1"}) h.Type(step);
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Unknown pattern name: NOSUCH.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires a positive number.", clCmdError));
  h.Esc();
  EXPECT_EQ(hatch->Extra().FillPatternName, "ANSI31");
  EditSelected({hatch});
  h.Type("LA");
  h.MarkHistory();
  h.Type("nowhere");
  EXPECT_TRUE(h.HasMessage("Layer \"nowhere\" not found.", clCmdError)) << h.LastMessage();
  h.Esc();
  EditSelected({hatch});
  h.Type("T");
  h.MarkHistory();
  h.Type("95");
  EXPECT_TRUE(h.HasMessage("Requires a value from 0 to 90.", clCmdError));
  h.Esc();
}

TEST_F(HatchEditCommandTest, AddedBoundariesComeOffOnEscape) {
  Rect(0, 0, 10, 10);
  Rect(20, 0, 30, 10);
  Rect(40, 0, 50, 10);
  TCADHatch* hatch = Hatch(0, 0, 10, 10);
  EditSelected({hatch});
  h.Script({{"AD", "Pick internal point or [Select objects]:"}});
  h.MarkHistory();
  h.Type("5,5");
  EXPECT_TRUE(h.HasMessage("This area is already in the hatch.", clHatchNotice));
  h.Type("25,5");
  h.Type("45,5");
  EXPECT_EQ(hatch->LoopCount(), 2);
  h.Type("200,200");
  EXPECT_TRUE(h.HasMessage("No closed boundary found around this point.", clCmdError));
  const int undoBefore = h.UndoCount();
  h.Esc();
  EXPECT_EQ(hatch->LoopCount(), 0);
  EXPECT_EQ(h.UndoCount(), undoBefore);
  // Enter keeps them, as one undo step.
  EditSelected({hatch});
  h.Type("AD");
  h.Type("25,5");
  h.Enter();
  EXPECT_EQ(hatch->LoopCount(), 1);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  h.Canvas.UndoManager->Undo();
  EXPECT_EQ(hatch->LoopCount(), 0);
}

TEST_F(HatchEditCommandTest, SeparateHatchesTakesTheSourcePlace) {
  TCADPolyline* first = Rect(100, 100, 110, 110);
  // Two outer areas, the first with a hole.
  TCADHatch* hatch = Hatch(0, 0, 10, 10, {Square(2, 2, 2), Square(20, 0, 10)});
  TCADPolyline* last = Rect(200, 200, 210, 210);
  EditSelected({hatch});
  h.MarkHistory();
  h.Type("H");
  EXPECT_TRUE(h.HasMessage("2 hatch objects created.", clHatchNote)) << h.LastMessage();
  ASSERT_EQ(h.EntityCount(), 4);
  EXPECT_EQ(h.Entity(0), first);
  EXPECT_EQ(h.Entity(3), last);
  auto* a = dynamic_cast<TCADHatch*>(h.Entity(1));
  auto* b = dynamic_cast<TCADHatch*>(h.Entity(2));
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_EQ(a->LoopCount(), 1);
  EXPECT_EQ(b->LoopCount(), 0);
  EXPECT_NEAR(PolygonArea2D(b->Points), 100.0, 1e-9);
  h.Canvas.UndoManager->Undo();  // one step back to the single hatch
  EXPECT_EQ(Hatches().size(), 1u);
  // A hatch of one area.
  TCADHatch* single = Hatch(300, 300, 310, 310);
  EditSelected({single});
  h.MarkHistory();
  h.Type("H");
  EXPECT_TRUE(h.HasMessage("The hatch has only one area.", clHatchNotice));
}

TEST_F(HatchEditCommandTest, TheDialogEditsTheCommonSettings) {
  TCADHatch* a = Hatch(0, 0, 10, 10);
  TCADHatch* b = Hatch(20, 0, 30, 10);
  ProcessSettings().LastHatchSettings.PatternName = "ANSI37";
  const TLastHatchSettings remembered = ProcessSettings().LastHatchSettings;
  std::string shown;
  HatchDialogHooks().RunHatchDialog = [&](THatchDialogModel& M) {
    shown = M.ChosenPatternName();
    EXPECT_EQ(M.DrawOrderIndex, 2);  // "None"
    M.SelectPattern("DOTS");
    M.ScaleText = "3";
    M.IslandIndex = 2;
    M.Action = hdaOK;
  };
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  h.Type("HATCHEDIT");
  EXPECT_EQ(shown, "ANSI31");  // the first hatch's pattern
  for (TCADHatch* hatch : {a, b}) {
    EXPECT_EQ(hatch->Extra().FillPatternName, "DOTS");
    EXPECT_EQ(hatch->Extra().FillScale, 3.0);
    EXPECT_EQ(hatch->IslandMode, 2);
  }
  EXPECT_EQ(ProcessSettings().LastHatchSettings, remembered);  // put back
  EXPECT_EQ(h.UndoText(), "HATCHEDIT");
  h.Canvas.UndoManager->Undo();
  EXPECT_EQ(a->Extra().FillPatternName, "ANSI31");
  EXPECT_EQ(b->Extra().FillPatternName, "ANSI31");
}

// --- The hatch tools -----------------------------------------------------------------------

TEST_F(HatchEditCommandTest, HatchToBack) {
  h.Type("HATCHTOBACK");
  EXPECT_TRUE(h.HasMessage("No hatch objects found.", clHatchNotice));
  Rect(0, 0, 10, 10);
  TCADHatch* a = Hatch(0, 0, 10, 10);
  Rect(20, 0, 30, 10);
  TCADHatch* b = Hatch(20, 0, 30, 10);
  const int undoBefore = h.UndoCount();
  h.MarkHistory();
  h.Type("HATCHTOBACK");
  EXPECT_TRUE(h.HasMessage("2 hatch objects sent to back.", clHatchNote));
  EXPECT_EQ(h.Entity(0), a);
  EXPECT_EQ(h.Entity(1), b);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  h.Type("HATCHTOBACK");  // already at the back: reported, not recorded
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
}

TEST_F(HatchEditCommandTest, HatchSetOrigin) {
  TCADHatch* patterned = Hatch(0, 0, 10, 10);
  TCADHatch* solid = Hatch(20, 0, 30, 10);
  solid->EditExtra().FillPatternName = "SOLID";
  solid->ResolvePatternForDrawing();
  h.Script({{"HATCHSETORIGIN", "Select hatch object:"}});
  h.MarkHistory();
  h.Type("abc");
  EXPECT_TRUE(h.HasMessage("Invalid input.", clCmdError));
  h.Click({25, 5, 0});
  EXPECT_EQ(h.Prompt(), "Select new hatch origin:");
  h.MarkHistory();
  h.Click({3, 4, 0});
  EXPECT_TRUE(h.HasMessage("A solid fill or gradient has no pattern origin.", clHatchNotice));
  h.Canvas.SelectObject(patterned);
  h.Canvas.SelectObject(solid);
  h.Type("HATCHSETORIGIN");
  h.Click({3, 4, 0});
  EXPECT_EQ(patterned->PatternOrigin.X, 3.0);
  EXPECT_EQ(patterned->PatternOrigin.Y, 4.0);
  EXPECT_EQ(h.UndoText(), "Hatch edit");
}

TEST_F(HatchEditCommandTest, HatchSetBoundaryTakesTheLargestObject) {
  TCADHatch* hatch = Hatch(0, 0, 10, 10);
  TCADHatch* other = Hatch(0, 0, 500, 500);
  TCADPolyline* big = Rect(0, 0, 100, 100);
  TCADPolyline* small = Rect(40, 40, 60, 60);
  h.Canvas.SelectObject(hatch);
  h.Script({{"HATCHSETBOUNDARY", "Select objects to be used for the new boundary:"}});
  for (TDrawObject* e : std::initializer_list<TDrawObject*>{hatch, other, big, small}) h.Canvas.SelectObject(e);
  h.Enter();
  EXPECT_NEAR(PolygonArea2D(hatch->Points), 10000.0, 1e-9);
  EXPECT_EQ(hatch->LoopCount(), 1);
  EXPECT_FALSE(hatch->Associative);
  EXPECT_EQ(h.UndoText(), "Hatch edit");
  h.Canvas.SelectObject(hatch);
  h.Type("HATCHSETBOUNDARY");
  h.MarkHistory();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("No closed objects selected.", clHatchNotice));
}

TEST_F(HatchEditCommandTest, HatchGenerateBoundary) {
  TCADHatch* hatch = Hatch(0, 0, 100, 100, {Square(10, 10, 10), Square(50, 50, 10)});
  h.Script({{"HATCHGENERATEBOUNDARY", "Select hatch objects:"}});
  h.Click({5, 5, 0});
  EXPECT_EQ(h.SelectedCount(), 1);
  h.MarkHistory();
  h.Enter();
  EXPECT_TRUE(h.HasMessage("3 boundary object(s) created.", clHatchNote));
  EXPECT_EQ(h.EntityCount(), 4);
  EXPECT_FALSE(hatch->Associative);
  h.Canvas.UndoManager->Undo();  // one step
  EXPECT_EQ(h.EntityCount(), 1);
}

}  // namespace
}  // namespace velmo::test
