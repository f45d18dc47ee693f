// SCALETEXT and JUSTIFYTEXT: prompts and messages, base points, heights and
// factors, justifying in place, locked texts, one undo step each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/TextFrame.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

class ScaleJustifyTextTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    TextToolDefaults() = {};
    h.MarkHistory();
  }
  void TearDown() override { TextToolDefaults() = {}; }
  TCADText* AddText(const TPoint3D& P, const std::string& S, double Height, const std::string& Just = "Left") {
    auto t = std::make_unique<TCADText>(&h.Canvas, P, S);
    t->Height = Height;
    ParseTextJustification(Just, t->HAlign, t->VAlign);
    t->AlignPt = P;
    TCADText* e = h.Add(std::move(t));
    h.Canvas.SelectObject(e);
    return e;
  }
};

TEST_F(ScaleJustifyTextTest, ScaleTextPromptsAndMessages) {
  TCADText* t = AddText({10, 10, 0}, "Mid", 2.5, "Center");
  const int undoBefore = h.UndoCount();
  h.Script({
      {"SCALETEXT",
       "Enter a base point option for scaling [Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] "
       "<Existing>:"},
      {"Q",
       "Enter a base point option for scaling [Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] "
       "<Existing>:"},
      {"", "Specify new model height or [Paper height/Match object/Scale factor] <2.5000>:"},
      {"P", "Specify new model height or [Paper height/Match object/Scale factor] <2.5000>:"},
      {"-1", "Specify new model height or [Paper height/Match object/Scale factor] <2.5000>:"},
      {"M", "Select a text object with the desired height:"},
      {"abc", "Select a text object with the desired height:"},
      {"", "Specify new model height or [Paper height/Match object/Scale factor] <2.5000>:"},
      {"5", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Paper height applies to annotative text only."));
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", clCmdError));
  EXPECT_DOUBLE_EQ(t->Height, 5.0);
  EXPECT_NEAR(t->AlignPt.X, 10.0, 1e-12);  // the centre point stays
  EXPECT_NEAR(t->AlignPt.Y, 10.0, 1e-12);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Scale text");
  h.Canvas.Undo();
  EXPECT_DOUBLE_EQ(t->Height, 2.5);
}

TEST_F(ScaleJustifyTextTest, ScaleByFactorAndReferenceAboutTheTopLeft) {
  TCADText* a = AddText({0, 0, 0}, "ABCD", 2.0);
  TCADText* b = AddText({100, 0, 0}, "AB", 4.0);
  h.Script({{"SCALETEXT", "Enter a base point option for scaling "
                          "[Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <Existing>:"},
            {"TL", "Specify new model height or [Paper height/Match object/Scale factor] <2.5000>:"},
            {"S", "Specify scale factor or [Reference] <2>:"},
            {"R", "Specify reference length <1>:"},
            {"0", "Specify reference length <1>:"},
            {"4", "Specify new length:"},
            {"x", "Specify new length:"},
            {"6", "Command:"}});
  EXPECT_DOUBLE_EQ(a->Height, 3.0);
  EXPECT_DOUBLE_EQ(b->Height, 6.0);
  // About each text's own top-left point: (0, 2) stays for the first.
  EXPECT_NEAR(a->GetPoint(0).Y, 2.0 - 2.0 * 1.5, 1e-12);
  EXPECT_NEAR(b->GetPoint(0).X, 100.0, 1e-12);
  EXPECT_EQ(TextToolDefaults().ScaleTextBase, "TL");
}

TEST_F(ScaleJustifyTextTest, NothingSelectedAsksAndLockedTextsAreCounted) {
  TCADText* t = AddText({0, 0, 0}, "X", 2.0);
  auto layer = std::make_unique<TLayer>("Locked");
  layer->Locked = true;
  t->Layer = layer.get();
  h.Canvas.ClearSelection();
  h.Script({{"JUSTIFYTEXT", "Select objects:"}});
  h.Canvas.SelectObject(t);
  h.Script({{"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("1 were on a locked layer."));
  EXPECT_TRUE(h.HasMessage("No text objects selected."));
  t->Layer = nullptr;
}

TEST_F(ScaleJustifyTextTest, JustifyTextKeepsTextsInPlace) {
  TCADText* t = AddText({0, 0, 0}, "ABCD", 2.0);
  auto m = std::make_unique<TCADMText>(&h.Canvas, TPoint3D{50, 50, 0}, "Box");
  TCADMText* mt = h.Add(std::move(m));
  mt->UpdateBounds();
  h.Canvas.SelectObject(mt);
  const TPoint3D bottomCentre = MTextAttachmentPoint(*mt, 7);
  h.Script({{"JUSTIFYTEXT",
             "Enter a justification option [Left/Align/Fit/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] "
             "<Left>:"},
            {"ZZ",
             "Enter a justification option [Left/Align/Fit/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] "
             "<Left>:"},
            {"TR", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_NEAR(t->AlignPt.X, 4.4, 1e-12);
  EXPECT_NEAR(t->AlignPt.Y, 2.0, 1e-12);
  EXPECT_EQ(mt->Attachment, maTopRight);
  EXPECT_EQ(h.UndoText(), "Justify text");
  h.Canvas.Undo();
  EXPECT_EQ(t->HAlign, thaLeft);
  h.Canvas.SelectObject(mt);
  h.Type("JUSTIFYTEXT");
  EXPECT_EQ(h.Prompt(),
            "Enter a justification option [Left/Align/Fit/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <TL>:");
  h.Type("Center");
  EXPECT_EQ(mt->Attachment, maBottomCenter);
  EXPECT_NEAR(mt->GetPoint(0).X, bottomCentre.X, 1e-9);
  EXPECT_NEAR(mt->GetPoint(0).Y, bottomCentre.Y, 1e-9);
}

}  // namespace
}  // namespace velmo::test
