// The scale list itself, -SCALELISTEDIT with each prompt and message, its
// one undo step per run, and SCALELISTEDIT's window hook.
#include <gtest/gtest.h>

#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdScaleList.h"
#include "core/NumberText.h"
#include "entities/CADScaleList.h"

namespace velmo::test {
namespace {

TEST(ScaleList, DefaultsLookupsAndBounds) {
  TCADScaleList list;
  ASSERT_EQ(list.Count(), 13);
  EXPECT_EQ(list.GetScale(6), (TCADScale{"1:100", 1, 100}));
  EXPECT_EQ(list.GetScale(12).Name, "1:5000");
  EXPECT_THROW(list.GetScale(13), EScaleListIndex);
  try {
    list.GetScale(13);
  } catch (const EScaleListIndex& e) {
    EXPECT_STREQ(e.what(), "Scale list index 13 out of bounds (count=13)");
  }
  list.Delete(13);
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 13);
  EXPECT_EQ(list.IndexOf("1:100"), 6);
  EXPECT_EQ(list.IndexOf("1:100"), list.IndexOf("1:100"));
  EXPECT_EQ(list.IndexOfRatio(0.01, 1e-9), 6);
  EXPECT_EQ(list.IndexOfRatio(0.01, 0.0), -1);
  EXPECT_EQ(list.GetScaleFactor(6), 100.0);
  EXPECT_EQ(list.GetScaleFactor(99), 1.0);
  list.Add("odd", 0.0, 5.0);
  EXPECT_EQ(list.GetScaleFactor(13), 1.0);
  EXPECT_FALSE(list.IsScaleInUse(0));
  list.Clear();
  for (int i = 0; i < 17; ++i) list.Add("s" + std::to_string(i), 1, i + 1);
  ASSERT_EQ(list.Count(), 17);
  EXPECT_EQ(list.GetScale(16).Name, "s16");
}

TEST(ScaleList, RatiosAndNumbers) {
  struct Case {
    const char* Text;
    bool Ok;
    double Paper, Drawing;
  };
  const Case cases[] = {{"1:25", true, 1, 25}, {"2", true, 2, 1},   {"1=50", true, 1, 50}, {" 1,5:3 ", true, 1.5, 3},
                        {"0:1", false, 0, 0},  {"abc", false, 0, 0}, {"1:", false, 0, 0},  {"-1:5", false, 0, 0}};
  for (const Case& c : cases) {
    double p = 0, d = 0;
    EXPECT_EQ(ParseScaleRatio(c.Text, p, d), c.Ok) << c.Text;
    if (!c.Ok) continue;
    EXPECT_EQ(p, c.Paper) << c.Text;
    EXPECT_EQ(d, c.Drawing) << c.Text;
  }
  EXPECT_EQ(FormatScaleNumber(2.5), "2.5");
  EXPECT_EQ(FormatScaleNumber(1.0 / 3.0), "0.3333");
  EXPECT_EQ(FormatScaleNumber(100), "100");
}

class ScaleListCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADScaleList& List() { return *h.Canvas.GetScaleList(); }
  const std::string kMain = "Enter option [?/Add/Delete/Reset/Exit] <Add>:";
};

TEST_F(ScaleListCommandTest, AddListAndExitIsOneUndoStep) {
  const int undo = h.UndoCount();
  h.Script({{"-SCALELISTEDIT", kMain},
            {"", "Enter name of scale to add:"},
            {"1:25", "Enter scale ratio:"},
            {"0:1", "Enter scale ratio:"},
            {"abc", "Enter scale ratio:"},
            {"1:25", kMain},
            {"A", "Enter name of scale to add:"},
            {"1:25", kMain},
            {"a", "Enter name of scale to add:"},
            {"Double", "Enter scale ratio:"},  // typed answers reach the command upper-cased
            {"2", kMain},
            {"?", kMain},
            {"Q", kMain},
            {"E", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid scale ratio. Enter paper units:drawing units, such as 1:100.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Scale \"1:25\" already exists.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage(Format("  %-16s %s paper unit(s) = %s drawing unit(s)", {"1:25", "1", "25"}),
                           clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage(Format("  %-16s %s paper unit(s) = %s drawing unit(s)", {"DOUBLE", "2", "1"}),
                           clCmdDefaultColor));
  ASSERT_EQ(List().Count(), 15);
  EXPECT_EQ(List().GetScale(13), (TCADScale{"1:25", 1, 25}));
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "-SCALELISTEDIT");
  h.Canvas.Undo();
  EXPECT_EQ(List().Count(), 13);
  h.Canvas.Redo();
  EXPECT_EQ(List().Count(), 15);
  // A run that changes nothing records nothing.
  h.Script({{"-SCALELISTEDIT", kMain}, {"E", "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo + 1);
}

TEST_F(ScaleListCommandTest, DeleteRefusals) {
  List().OnScaleInUse = [](const std::string& Name) { return Name == "1:50"; };
  h.Script({{"-SCALELISTEDIT D", "Enter name of scale to delete:"},
            {"1:7", kMain},
            {"D", "Enter name of scale to delete:"},
            {"1:50", kMain},
            {"D", "Enter name of scale to delete:"},
            {"1:20", kMain},
            {"D", "Enter name of scale to delete:"},
            {"", kMain}});
  EXPECT_TRUE(h.HasMessage("Cannot find scale \"1:7\".", clCmdError));
  EXPECT_TRUE(h.HasMessage("Scale \"1:50\" is in use and cannot be deleted.", clCmdError));
  EXPECT_EQ(List().IndexOf("1:20"), -1);
  EXPECT_EQ(List().Count(), 12);
  h.Esc();
  List().OnScaleInUse = nullptr;
  List().Clear();
  List().Add("only", 1, 1);
  h.Script({{"-SCALELISTEDIT D", "Enter name of scale to delete:"}, {"only", kMain}});
  EXPECT_TRUE(h.HasMessage("The scale list must keep at least one scale.", clCmdError));
  h.Esc();
}

TEST_F(ScaleListCommandTest, ResetKeepsTheScalesInUse) {
  List().Add("Detail", 5, 1);
  List().Add("1:7", 1, 7);
  List().Delete(0);
  List().OnScaleInUse = [](const std::string& Name) { return Name == "1:7" || Name == "1:100"; };
  h.Script({{"-SCALELISTEDIT R", "Reset scale list to default entries? [Yes/No] <No>:"},
            {"", kMain},
            {"R", "Reset scale list to default entries? [Yes/No] <No>:"},
            {"Y", kMain}});
  ASSERT_EQ(List().Count(), 14);
  EXPECT_EQ(List().GetScale(0).Name, "1:1");
  EXPECT_EQ(List().GetScale(13), (TCADScale{"1:7", 1, 7}));
  EXPECT_EQ(List().IndexOf("Detail"), -1);
  List().OnScaleInUse = nullptr;
  h.Esc();
}

TEST_F(ScaleListCommandTest, EscKeepsTheChangesAsOneUndoStep) {
  h.Script({{"-SCALELISTEDIT A 1:25 1:25", kMain}});
  EXPECT_EQ(List().IndexOf("1:25"), 13);
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(List().IndexOf("1:25"), 13);
  h.Line("U");
  EXPECT_EQ(List().IndexOf("1:25"), -1);
}

TEST_F(ScaleListCommandTest, ScaleListEditWindow) {
  h.Line("SCALELISTEDIT");
  EXPECT_TRUE(h.HasMessage("SCALELISTEDIT: dialog not available", clCmdNoDialog));
  TCADScaleList* seen = nullptr;
  ShowScaleListEditor = [&](TCADCanvas*, TCADScaleList* List) {
    seen = List;
    return true;
  };
  h.Line("SLST");
  ShowScaleListEditor = nullptr;
  EXPECT_EQ(seen, &List());
}

}  // namespace
}  // namespace velmo::test
