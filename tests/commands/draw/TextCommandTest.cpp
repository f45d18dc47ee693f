// TEXT: the prompt of every step, the justification table, line spacing,
// Align and Fit baselines, the style option, and refused answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADText.h"
#include "render/TextStyle.h"

namespace velmo::test {
namespace {

class TextCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    TextToolDefaults() = {};
    h.MarkHistory();
  }
  void TearDown() override { TextToolDefaults() = {}; }
  TCADText* TextAt(int I) { return dynamic_cast<TCADText*>(h.Entity(I)); }
  TCADTextStyleLibrary& Styles() {
    if (h.Canvas.GetTextStyleLibrary() == nullptr) {
      auto lib = std::make_unique<TCADTextStyleLibrary>();
      lib->CreateDefaults();
      h.Canvas.SetOwnedObject<&TCanvasOwnedObjects::TextStyleLibrary>(std::move(lib));
    }
    return *h.Canvas.GetTextStyleLibrary();
  }
};

// Every prompt and message of the command, walked once.
TEST_F(TextCommandTest, PromptsAndMessagesOfEveryStep) {
  Styles();
  h.Script({
      {"TEXT", "Specify start point of text or [Justify/Style]:"},
      {"nonsense", "Specify start point of text or [Justify/Style]:"},
      {"J", "Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]:"},
      {"XX", "Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]:"},
      {"TR", "Specify top-right point of text:"},
      {"S", "Enter style name or [?] <Standard>:"},
      {"Nowhere", "Enter style name or [?] <Standard>:"},
      {"?", "Specify top-right point of text:"},
      {"S", "Enter style name or [?] <Standard>:"},
      {"mono", "Specify top-right point of text:"},
      {"5,5", "Specify height <2.5000>:"},
      {"0", "Specify height <2.5000>:"},
      {"abc", "Specify height <2.5000>:"},
      {"3", "Specify rotation angle of text <0°>:"},
      {"x1", "Specify rotation angle of text <0°>:"},
      {"", "Enter text:"},
      {"Hello world LINE", "Enter text:"},
      {"", "Command:"},
  });
  const std::vector<std::string> expected = {
      "Point or option keyword required.",
      "Invalid option keyword.",
      "Cannot find text style \"Nowhere\".",
      "Text styles:",
      "  Standard",
      "  Mono",
      "Current text style:  Standard",
      "Current text style:  \"Mono\"  Text height:  2.5000  Annotative:  No  Justify:  TR",
      "Value must be positive and nonzero.",
      "Requires valid numeric angle or second point.",
  };
  for (const std::string& m : expected) EXPECT_TRUE(h.HasMessage(m)) << m;
  EXPECT_TRUE(h.HasMessage("Current text style:  \"Standard\"  Text height:  2.5000  Annotative:  No  Justify:  Left"));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  ASSERT_EQ(h.EntityCount(), 1);
  TCADText* t = TextAt(0);
  EXPECT_EQ(t->Text, "Hello world LINE");
  EXPECT_EQ(t->StyleName, "Mono");
  EXPECT_EQ(t->HAlign, thaRight);
  EXPECT_EQ(t->VAlign, tvaTop);
  EXPECT_DOUBLE_EQ(t->Height, 3.0);
  EXPECT_DOUBLE_EQ(h.Canvas.DrawingVars->TextHeight, 3.0);  // the height typed becomes current
}

TEST_F(TextCommandTest, LinesFollowOneAnotherDownwardsEachItsOwnUndoStep) {
  h.Script({
      {"TEXT", "Specify start point of text or [Justify/Style]:"},
      {"0,0", "Specify height <2.5000>:"},
      {"", "Specify rotation angle of text <0°>:"},
      {"", "Enter text:"},
      {"A", "Enter text:"},
  });
  h.Line("   ");  // blanks only, as a script sends them: a text of blanks
  h.Script({{"B", "Enter text:"}, {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 3);
  const double step = 2.5 * 5.0 / 3.0;
  EXPECT_EQ(TextAt(1)->Text, "   ");
  EXPECT_EQ(TextAt(2)->Text, "B");
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(TextAt(i)->GetPoint(0).X, 0.0, 1e-9);
    EXPECT_NEAR(TextAt(i)->GetPoint(0).Y, -step * i, 1e-9);
    EXPECT_DOUBLE_EQ(TextAt(i)->Height, 2.5);
  }
  EXPECT_EQ(h.UndoCount(), 3);
}

TEST_F(TextCommandTest, RotatedLinesStepPerpendicularToTheBaselineAndTheRotationIsRemembered) {
  h.Type("TEXT 0,0 2.5 90");
  h.Type("A");
  h.Type("B");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_NEAR(TextAt(1)->GetPoint(0).X, 2.5 * 5.0 / 3.0, 1e-9);
  EXPECT_NEAR(TextAt(1)->GetPoint(0).Y, 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(TextAt(1)->Rotation, 90.0);
  h.Script({{"TEXT", "Specify start point of text or [Justify/Style]:"},
            {"10,10", "Specify height <2.5000>:"},
            {"", "Specify rotation angle of text <90°>:"}});
  h.Esc();
}

TEST_F(TextCommandTest, JustificationNamesGiveTheirCodes) {
  struct Row {
    const char* Name;
    TTextHAlign H;
    TTextVAlign V;
  };
  const Row rows[] = {{"Left", thaLeft, tvaBaseline},  {"Center", thaCenter, tvaBaseline},
                      {"Right", thaRight, tvaBaseline}, {"Align", thaAligned, tvaBaseline},
                      {"Middle", thaMiddle, tvaBaseline}, {"Fit", thaFit, tvaBaseline},
                      {"TL", thaLeft, tvaTop},          {"TC", thaCenter, tvaTop},
                      {"TR", thaRight, tvaTop},         {"ML", thaLeft, tvaMiddle},
                      {"MC", thaCenter, tvaMiddle},     {"MR", thaRight, tvaMiddle},
                      {"BL", thaLeft, tvaBottom},       {"BC", thaCenter, tvaBottom},
                      {"BR", thaRight, tvaBottom},      {"left", thaLeft, tvaBaseline},
                      {"mc", thaLeft, tvaBaseline}};
  for (const Row& r : rows) {
    TTextHAlign hAlign = thaFit;
    TTextVAlign vAlign = tvaTop;
    ParseTextJustification(r.Name, hAlign, vAlign);
    EXPECT_EQ(hAlign, r.H) << r.Name;
    EXPECT_EQ(vAlign, r.V) << r.Name;
  }
  EXPECT_EQ(JustificationPointPrompt("MC"), "Specify middle point of text");
  EXPECT_EQ(JustificationPointPrompt("BC"), "Specify bottom-center point of text");
  EXPECT_EQ(JustificationPointPrompt("Other"), "Specify start point of text");
}

TEST_F(TextCommandTest, MiddleCenterKeepsTheAlignmentPointOnTheInsertionPoint) {
  h.Script({{"TEXT", "Specify start point of text or [Justify/Style]:"},
            {"J", "Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]:"},
            {"MC", "Specify middle point of text:"},
            {"4,6", "Specify height <2.5000>:"},
            {"2", "Specify rotation angle of text <0°>:"},
            {"0", "Enter text:"},
            {"X", "Enter text:"},
            {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(TextAt(0)->HAlign, thaCenter);
  EXPECT_EQ(TextAt(0)->VAlign, tvaMiddle);
  EXPECT_NEAR(TextAt(0)->AlignPt.X, 4.0, 1e-12);
  EXPECT_NEAR(TextAt(0)->AlignPt.Y, 6.0, 1e-12);
}

TEST_F(TextCommandTest, FitAsksTwoPointsAndTheHeightButNoRotation) {
  h.Script({{"TEXT", "Specify start point of text or [Justify/Style]:"},
            {"F", "Specify first endpoint of text baseline:"},
            {"0,0", "Specify second endpoint of text baseline:"},
            {"10,10", "Specify height <2.5000>:"},
            {"1", "Enter text:"},
            {"Fit", "Enter text:"},
            {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(TextAt(0)->HAlign, thaFit);
  EXPECT_NEAR(TextAt(0)->Rotation, 45.0, 1e-9);
  EXPECT_NEAR(TextAt(0)->AlignPt.X, 10.0, 1e-12);
  EXPECT_NEAR(TextAt(0)->AlignPt.Y, 10.0, 1e-12);
}

TEST_F(TextCommandTest, AlignTakesTheCurrentHeightAndTheBaselineDirection) {
  h.Script({{"TEXT", "Specify start point of text or [Justify/Style]:"},
            {"A", "Specify first endpoint of text baseline:"},
            {"0,0", "Specify second endpoint of text baseline:"},
            {"0,10", "Enter text:"},
            {"Up", "Enter text:"},
            {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_NEAR(TextAt(0)->Rotation, 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(TextAt(0)->Height, 2.5);
  EXPECT_EQ(TextAt(0)->HAlign, thaAligned);
}

TEST_F(TextCommandTest, AStyleWithAFixedHeightSkipsTheHeightPrompt) {
  Styles().FindStyle("Mono")->Height = 4.0;
  Styles().FindStyle("Mono")->WidthFactor = 0.8;
  h.Script({{"TEXT", "Specify start point of text or [Justify/Style]:"},
            {"S", "Enter style name or [?] <Standard>:"},
            {"Mono", "Specify start point of text or [Justify/Style]:"},
            {"0,0", "Specify rotation angle of text <0°>:"},
            {"", "Enter text:"},
            {"Fixed", "Enter text:"},
            {"", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_DOUBLE_EQ(TextAt(0)->Height, 4.0);
  EXPECT_DOUBLE_EQ(TextAt(0)->WidthFactor, 0.8);
}

TEST_F(TextCommandTest, HeightAndRotationByPointsAndAClickStartsANewLineThere) {
  h.Script({{"TEXT", "Specify start point of text or [Justify/Style]:"},
            {"0,0", "Specify height <2.5000>:"}});
  h.Click({0, 0, 0});
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero."));
  h.Click({0, 4, 0});
  EXPECT_EQ(h.Prompt(), "Specify rotation angle of text <0°>:");
  h.Click({0, 5, 0});  // straight up: 90 degrees
  EXPECT_EQ(h.Prompt(), "Enter text:");
  h.Click({20, 20, 0});
  h.Type("There");
  h.Enter();
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_NEAR(TextAt(0)->GetPoint(0).X, 20.0, 1e-9);
  EXPECT_NEAR(TextAt(0)->Rotation, 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(TextAt(0)->Height, 4.0);
}

}  // namespace
}  // namespace velmo::test
