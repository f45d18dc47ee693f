// -OBJECTSCALE, OBJECTSCALE, ANNORESET and ANNOUPDATE with each prompt and
// message, the routines behind them, CANNOSCALE through SETVAR, and the
// two helper routines of annotative representations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "canvas/CADCanvasAnnoScale.h"
#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdAnnoScale.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"

namespace velmo::test {
namespace {

TEST(AnnoRepHelpers, SameRelative) {
  EXPECT_TRUE(SameRelative(0, 0));
  EXPECT_FALSE(SameRelative(0, 1e-300));
  EXPECT_TRUE(SameRelative(1, 1.0000000001));
  EXPECT_FALSE(SameRelative(1, 1.000000002));
  EXPECT_FALSE(SameRelative(3, -3));
  EXPECT_TRUE(SameRelative(1e12, 1e12 + 500));
  EXPECT_FALSE(SameRelative(1e12, 1e12 + 1500));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(SameRelative(nan, nan));
  EXPECT_FALSE(SameRelative(nan, 1));
}

TEST(AnnoRepHelpers, AnnoRepWithScaleChangesOnlyTheFactor) {
  TAnnoRep rep;
  rep.ScaleName = "1:50";
  rep.ScaleFactor = 50;
  rep.Position = {1, 2, 3};
  rep.Size = 7;
  rep.Extra = "x";
  for (double scale : {0.0, -2.0, 100.0}) {
    TAnnoRep copy = AnnoRepWithScale(rep, scale);
    EXPECT_EQ(copy.ScaleFactor, scale);
    copy.ScaleFactor = rep.ScaleFactor;
    EXPECT_EQ(copy, rep);
  }
}

class AnnoScaleCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADHatch* AddHatch(bool Annotative) {
    auto hatch = std::make_unique<TCADHatch>(&h.Canvas);
    hatch->SetExtra(&TDrawObject::TExtra::FillScale, 2.0);
    if (Annotative) hatch->MakeAnnotative("1:1", 1.0);
    return h.Add(std::move(hatch));
  }
  static int Reps(const TDrawObject* E) { return E->HasAnnoReps() ? E->Extra().AnnoReps->Count() : 0; }
  static std::string Shown(const TDrawObject* E) {
    const TAnnoReps* reps = E->Extra().AnnoReps.get();
    return reps != nullptr ? reps->GetRep(reps->Current).ScaleName : std::string();
  }
};

TEST_F(AnnoScaleCommandTest, AddAndDeleteScales) {
  TCADHatch* a = AddHatch(true);
  TCADHatch* b = AddHatch(true);
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  h.Script({{"-OBJECTSCALE", "Enter an option [Add/Delete/?] <Add>:"},
            {"X", "Enter an option [Add/Delete/?] <Add>:"},
            {"?", "Enter an option [Add/Delete/?] <Add>:"},
            {"", "Enter named scale to add or [?] <1:1>:"},
            {"1:7", "Enter named scale to add or [?] <1:1>:"},
            {"1:50", "Enter named scale to add or [?] <1:1>:"},
            {"1:50", "Enter named scale to add or [?] <1:1>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("  1:100", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Scale \"1:7\" does not exist in the scale list.", clCmdError));
  EXPECT_TRUE(h.HasMessage("2 object(s) updated.", clCmdDefaultColor));
  EXPECT_EQ(Reps(a), 2);
  EXPECT_EQ(Shown(a), "1:1");  // a scale other than the current one is only added
  EXPECT_EQ(h.SelectedCount(), 0);
  EXPECT_EQ(h.UndoText(), "OBJECTSCALE");
  // Delete 1:50 from a, and 1:1 from a and from b: b keeps its last scale.
  h.Canvas.SelectObject(a);
  h.MarkHistory();
  h.Script({{"-OBJECTSCALE", "Enter an option [Add/Delete/?] <Add>:"},
            {"D", "Enter named scale to delete or [?]:"},
            {"1:50", "Enter named scale to delete or [?]:"}});
  h.Esc();
  EXPECT_EQ(Reps(a), 1);
  EXPECT_EQ(Shown(a), "1:1");
  b->RemoveAnnoScale("1:50");
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  a->AddAnnoScale("1:20", 20);
  h.MarkHistory();
  h.Script({{"-OBJECTSCALE", "Enter an option [Add/Delete/?] <Add>:"},
            {"D", "Enter named scale to delete or [?]:"},
            {"1:1", "Enter named scale to delete or [?]:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("1 object(s) support only that scale; it was kept.", clCmdError));
  EXPECT_TRUE(h.HasMessage("1 object(s) updated.", clCmdDefaultColor));
  EXPECT_EQ(Reps(b), 1);
  EXPECT_EQ(Reps(a), 1);
}

TEST_F(AnnoScaleCommandTest, AddingTheCurrentScaleMakesItShown) {
  TCADHatch* a = AddHatch(true);
  std::string error;
  ASSERT_TRUE(SetCurrentAnnoScale(h.Canvas, "1:20", error));
  EXPECT_EQ(Reps(a), 1);  // ANNOAUTOSCALE is off by default
  h.Canvas.SelectObject(a);
  h.Script({{"-OBJECTSCALE", "Enter an option [Add/Delete/?] <Add>:"},
            {"A", "Enter named scale to add or [?] <1:20>:"},
            {"", "Command:"}});
  EXPECT_EQ(Shown(a), "1:20");
  EXPECT_DOUBLE_EQ(a->Extra().FillScale, 40.0);
  // Adding a scale every entity has changes nothing and records nothing.
  const int undo = h.UndoCount();
  h.Canvas.SelectObject(a);
  h.Script({{"-OBJECTSCALE", "Enter an option [Add/Delete/?] <Add>:"},
            {"A", "Enter named scale to add or [?] <1:20>:"},
            {"1:20", "Enter named scale to add or [?] <1:20>:"},
            {"", "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo);
}

TEST_F(AnnoScaleCommandTest, SelectionWithoutAnnotativeObjects) {
  TCADHatch* plain = AddHatch(false);
  h.Script({{"-OBJECTSCALE", "Select annotative objects:"}, {"", "Command:"}});
  EXPECT_FALSE(h.HasMessage("No annotative objects selected.", clCmdError));
  h.Canvas.SelectObject(plain);
  h.Script({{"-OBJECTSCALE", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No annotative objects selected.", clCmdError));
}

TEST_F(AnnoScaleCommandTest, AnnotativeSwitchResetAndUpdate) {
  TCADHatch* e = AddHatch(false);
  const int undo = h.UndoCount();
  EXPECT_EQ(SetObjectsAnnotative(&h.Canvas, {e}, true), 1);
  EXPECT_EQ(h.UndoText(), "ANNOTATIVE");
  EXPECT_EQ(SetObjectsAnnotative(&h.Canvas, {e}, true), 0);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  // ANNORESET: one representation changes nothing; with two, the placement
  // of the current one goes to the other.
  h.Canvas.SelectObject(e);
  h.Script({{"ANNORESET", "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo + 1);
  e->AddAnnoScale("1:50", 50);
  TAnnoRep other = e->Extra().AnnoReps->GetRep(1);
  other.Position = {99, 99, 0};
  e->Extra().AnnoReps->SetRep(1, other);
  h.Canvas.SelectObject(e);
  h.Script({{"ANNORESET", "Command:"}});
  EXPECT_EQ(h.UndoText(), "ANNORESET");
  EXPECT_EQ(e->Extra().AnnoReps->GetRep(1).Position, e->Extra().AnnoReps->GetRep(0).Position);
  h.Script({{"ANNOUPDATE", "Select objects:"}, {"", "Command:"}});
  h.Canvas.SelectObject(e);
  h.Script({{"ANNOUPDATE", "Command:"}});
  EXPECT_TRUE(h.HasMessage("0 object(s) updated.", clCmdDefaultColor));
  EXPECT_EQ(SetObjectsAnnotative(&h.Canvas, {e}, false), 1);
  EXPECT_FALSE(e->HasAnnoReps());
  h.Script({{"OBJECTSCALE", "Command:"}});
  EXPECT_TRUE(h.HasMessage("The Annotative Object Scale dialog is not available here; use -OBJECTSCALE.",
                           clCmdDefaultColor));
}

TEST_F(AnnoScaleCommandTest, CannoscaleThroughSetvar) {
  TCADHatch* a = AddHatch(true);
  a->AddAnnoScale("1:100", 100);
  h.Script({{"SETVAR CANNOSCALE 1:100", "Command:"}});
  EXPECT_TRUE(h.HasMessage("CANNOSCALE = \"1:100\"", clCmdSuccess));
  EXPECT_EQ(h.Canvas.DrawingVars->CAnnoScale, "1:100");
  EXPECT_EQ(Shown(a), "1:100");
  EXPECT_DOUBLE_EQ(h.SystemVars.GetValue("CANNOSCALEVALUE"), 0.01);
  h.Script({{"SETVAR CANNOSCALE 1:3", "Enter new value for CANNOSCALE <\"1:100\">:"}});
  EXPECT_TRUE(h.HasMessage("Scale \"1:3\" does not exist in the scale list.", clCmdError));
  h.Esc();
  EXPECT_EQ(h.Canvas.DrawingVars->CAnnoScale, "1:100");
  h.Line("U");
  EXPECT_EQ(h.Canvas.DrawingVars->CAnnoScale, "1:1");
  EXPECT_EQ(Shown(a), "1:1");
}

}  // namespace
}  // namespace velmo::test
