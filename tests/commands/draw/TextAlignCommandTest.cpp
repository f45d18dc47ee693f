// TEXTALIGN: prompts and messages, the three spacings, a reference text,
// the settings kept in the system variables, and one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/CmdTextAlign.h"
#include "commands/draw/TextFrame.h"
#include "entities/CADText.h"

namespace velmo::test {
namespace {

class TextAlignCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    TextToolDefaults() = {};
    h.SystemVars.SetValue("TEXTALIGNMODE", 9);
    h.SystemVars.SetValue("TEXTALIGNSPACING", 2);
    h.MarkHistory();
  }
  void TearDown() override { TextToolDefaults() = {}; }
  TCADText* AddText(const TPoint3D& P, const std::string& S, bool Select = true) {
    auto t = std::make_unique<TCADText>(&h.Canvas, P, S);
    t->Height = 2;
    t->AlignPt = P;
    TCADText* e = h.Add(std::move(t));
    if (Select) h.Canvas.SelectObject(e);
    return e;
  }
  static void ExpectAt(const TCADText* T, double X, double Y) {
    EXPECT_NEAR(T->GetPoint(0).X, X, 1e-9) << T->Text;
    EXPECT_NEAR(T->GetPoint(0).Y, Y, 1e-9) << T->Text;
  }
};

TEST_F(TextAlignCommandTest, PromptsAndMessagesAndDistribute) {
  TCADText* a = AddText({3, 7, 0}, "A", false);
  TCADText* b = AddText({9, 1, 0}, "B", false);
  TCADText* c = AddText({1, 4, 0}, "C", false);
  h.Script({{"TEXTALIGN", "Select text objects to align [alIgnment/Options]:"},
            {"zzz", "Select text objects to align [alIgnment/Options]:"},
            {"I", "Enter text alignment option [Left/Center/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <Left>:"},
            {"QQ", "Enter text alignment option [Left/Center/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <Left>:"},
            {"", "Select text objects to align [alIgnment/Options]:"},
            {"O", "Enter text alignment option [Distribute/Set spacing/Current vertical/current Horizontal] "
                  "<Current vertical>:"},
            {"S", "Specify spacing <0.0000>:"},
            {"-1", "Specify spacing <0.0000>:"},
            {"", "Select text objects to align [alIgnment/Options]:"},
            {"O", "Enter text alignment option [Distribute/Set spacing/Current vertical/current Horizontal] "
                  "<Set spacing>:"},
            {"D", "Select text objects to align [alIgnment/Options]:"}});
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Value must be positive or zero.", clCmdError));
  EXPECT_EQ(h.SystemVars.GetValue("TEXTALIGNSPACING"), 0);
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  h.Canvas.SelectObject(c);
  const int undoBefore = h.UndoCount();
  h.Script({{"", "Specify first point or [Options]:"},
            {"x", "Specify first point or [Options]:"},
            {"0,0", "Pick second point or [Options]:"},
            {"0,0", "Pick second point or [Options]:"},
            {"10,0", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  // In the order of their projections on the line: C (x 1), A (x 3), B (x 9).
  ExpectAt(c, 0, 0);
  ExpectAt(a, 5, 0);
  ExpectAt(b, 10, 0);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Align text");
  h.Canvas.Undo();
  ExpectAt(a, 3, 7);
  ExpectAt(b, 9, 1);
}

TEST_F(TextAlignCommandTest, CurrentVerticalKeepsEachTextsY) {
  TCADText* a = AddText({0, 3, 0}, "A");
  h.Script({{"TEXTALIGN", "Select text object to align to [Points]:"},
            {"P", "Specify first point:"},
            {"0,0", "Pick second point or [Options]:"},
            {"10,10", "Command:"}});
  ExpectAt(a, 3, 3);
}

TEST_F(TextAlignCommandTest, SetSpacingPacksAfterAReferenceText) {
  TextToolDefaults().TextAlignGap = 1;
  h.SystemVars.SetValue("TEXTALIGNSPACING", 1);
  TCADText* ref = AddText({0, 0, 0}, "RR", false);  // box 0 .. 2.2 along X
  TCADText* a = AddText({50, 9, 0}, "A");           // 1.1 wide
  TCADText* b = AddText({70, 3, 0}, "B");
  h.Type("TEXTALIGN");
  EXPECT_EQ(h.Prompt(), "Select text object to align to [Points]:");
  h.Click({1, 1, 0});
  EXPECT_EQ(h.Prompt(), "Pick second point or [Options]:");
  h.Type("10,0");
  ExpectAt(a, 3.2, 0);
  ExpectAt(b, 3.2 + 1.1 + 1, 0);
  ExpectAt(ref, 0, 0);
}

TEST_F(TextAlignCommandTest, OutOfRangeSettingsAreClamped) {
  h.SystemVars.SetValue("TEXTALIGNMODE", 20);
  h.Type("TEXTALIGN");
  h.Script({{"I", "Enter text alignment option [Left/Center/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <Right>:"}});
  h.Esc();
}

}  // namespace
}  // namespace velmo::test
