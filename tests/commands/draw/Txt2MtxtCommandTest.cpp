// TXT2MTXT and the text frame geometry it rests on: combining top-down,
// height codes, escaping, word-wrap, one text each, the settings prompts,
// refusals, and one undo step for the whole conversion.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/CmdTxt2Mtxt.h"
#include "commands/draw/TextFrame.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"

namespace velmo::test {
namespace {

class Txt2MtxtCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    TextToolDefaults() = {};
    h.MarkHistory();
  }
  void TearDown() override { TextToolDefaults() = {}; }
  TCADText* AddText(const TPoint3D& P, const std::string& S, double Height = 2.5) {
    auto t = std::make_unique<TCADText>(&h.Canvas, P, S);
    t->Height = Height;
    TCADText* e = h.Add(std::move(t));
    h.Canvas.SelectObject(e);
    return e;
  }
  TCADMText* OnlyMText() {
    for (int i = 0; i < h.EntityCount(); ++i)
      if (auto* m = dynamic_cast<TCADMText*>(h.Entity(i))) return m;
    return nullptr;
  }
};

TEST(TextFrame, LeftTextOfFourCharacters) {
  TCADText t(nullptr, {0, 0, 0}, "ABCD");
  t.Height = 2;
  const TTextFrame f = ComputeTextFrame(t);
  EXPECT_NEAR(f.Width, 4.4, 1e-12);
  EXPECT_NEAR(f.Descent, 2.0 / 3.0, 1e-12);
  EXPECT_NEAR(FramePoint(f, "TR").X, 4.4, 1e-12);
  EXPECT_NEAR(FramePoint(f, "TR").Y, 2.0, 1e-12);
  EXPECT_NEAR(FramePoint(f, "BC").X, 2.2, 1e-12);
  EXPECT_NEAR(FramePoint(f, "BC").Y, -2.0 / 3.0, 1e-12);
}

TEST(TextFrame, AttachmentCodesOfTheNames) {
  const std::pair<const char*, int> rows[] = {{"Center", 7}, {"Right", 8}, {"Middle", 4}, {"TL", 0},   {"MC", 4},
                                              {"BR", 8},     {"Left", 6},  {"Align", 6},  {"Fit", 6}};
  for (const auto& [name, code] : rows) EXPECT_EQ(JustifyNameToAttachment(name), code) << name;
}

TEST(TextFrame, JustifyingKeepsTheTextInPlace) {
  TCADText t(nullptr, {0, 0, 0}, "ABCD");
  t.Height = 2;
  SetTextJustification(t, "TR");
  EXPECT_EQ(t.HAlign, thaRight);
  EXPECT_EQ(t.VAlign, tvaTop);
  EXPECT_NEAR(t.AlignPt.X, 4.4, 1e-12);
  EXPECT_NEAR(t.AlignPt.Y, 2.0, 1e-12);
  const TTextFrame f = ComputeTextFrame(t);
  EXPECT_NEAR(f.Origin.X, 0.0, 1e-12);  // the box did not move
  EXPECT_NEAR(f.Origin.Y, 0.0, 1e-12);
  SetTextJustification(t, "Fit");
  EXPECT_NEAR(t.GetPoint(0).X, 0.0, 1e-12);
  EXPECT_NEAR(t.AlignPt.X, 4.4, 1e-12);
}

TEST(TextFrame, EscapingMTextSpecials) {
  EXPECT_EQ(EscapeMTextSpecials("a\\b{c}"), "a\\\\b\\{c\\}");
  EXPECT_EQ(EscapeMTextSpecials("plain"), "plain");
}

TEST_F(Txt2MtxtCommandTest, CombinesTopDownWithHeightCodesAsOneUndoStep) {
  AddText({0, 0, 0}, "B{x}", 5.0);
  AddText({0, 5, 0}, "A", 2.5);
  const int undoBefore = h.UndoCount();
  h.Script({{"TXT2MTXT", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 1);
  TCADMText* m = OnlyMText();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Contents, "A\n{\\H5;B\\{x\\}}");
  EXPECT_DOUBLE_EQ(m->TextHeight, 2.5);
  EXPECT_EQ(m->Attachment, maTopLeft);
  EXPECT_DOUBLE_EQ(m->Width, 0.0);
  EXPECT_NEAR(m->GetPoint(0).Y, 5.0 + 2.5, 1e-9);  // the top-left of "A"
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Text to Mtext");
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(OnlyMText(), nullptr);
}

TEST_F(Txt2MtxtCommandTest, SameBaselineLeftToRightAndWordWrap) {
  AddText({10, 0, 0}, "world");
  AddText({0, 0, 0}, "hello");
  h.Script({{"TXT2MTXT", "Command:"}});
  EXPECT_EQ(OnlyMText()->Contents, "hello\nworld");
  h.Canvas.Undo();
  h.Canvas.ClearSelection();
  h.Script({{"TXT2MTXT", "Select objects or [SEttings]:"},
            {"SE", "Combine into a single mtext object? [Yes/No] <Yes>:"},
            {"maybe", "Combine into a single mtext object? [Yes/No] <Yes>:"},
            {"", "Sort the text top-down? [Yes/No] <Yes>:"},
            {"", "Word-wrap the text? [Yes/No] <No>:"},
            {"Y", "Select objects or [SEttings]:"},
            {"xyz", "Select objects or [SEttings]:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", clCmdError));
  EXPECT_TRUE(TextToolDefaults().Txt2MtxtWordWrap);
  h.Esc();
  for (int i = 0; i < h.EntityCount(); ++i) h.Canvas.SelectObject(h.Entity(i));
  h.Type("TXT2MTXT");
  ASSERT_NE(OnlyMText(), nullptr);
  EXPECT_EQ(OnlyMText()->Contents, "hello world");
  EXPECT_NEAR(OnlyMText()->Width, 5 * 2.5 * 0.55, 1e-9);
}

TEST_F(Txt2MtxtCommandTest, EachSingleLineTextOnItsOwnLeavesMultilineTexts) {
  TextToolDefaults().Txt2MtxtCombine = false;
  AddText({0, 0, 0}, "one");
  auto m = std::make_unique<TCADMText>(&h.Canvas, TPoint3D{0, 20, 0}, "kept");
  TCADMText* kept = h.Add(std::move(m));
  h.Canvas.SelectObject(kept);
  h.Type("TXT2MTXT");
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(h.Canvas.Objects().IndexOf(kept), 0);
  auto* made = dynamic_cast<TCADMText*>(h.Entity(1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Contents, "one");
}

TEST_F(Txt2MtxtCommandTest, RefusalsEndWithoutChange) {
  TCADText* def = AddText({0, 0, 0}, "TAG");
  def->IsAttribDef = true;
  h.Type("TXT2MTXT");
  EXPECT_TRUE(h.HasMessage("No text objects selected."));
  h.Canvas.ClearSelection();
  TextToolDefaults().Txt2MtxtCombine = false;
  auto m = std::make_unique<TCADMText>(&h.Canvas, TPoint3D{0, 20, 0}, "only");
  h.Canvas.SelectObject(h.Add(std::move(m)));
  h.Type("TXT2MTXT");
  EXPECT_TRUE(h.HasMessage("No single-line text to convert."));
  EXPECT_EQ(h.EntityCount(), 2);
}

}  // namespace
}  // namespace velmo::test
