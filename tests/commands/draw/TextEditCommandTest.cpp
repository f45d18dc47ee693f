// TEXTEDIT: prompts and messages, Single and Multiple mode, a preselected
// text, locked layers, and Undo taking back only the command's own edits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/CmdTextEdit.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

class TextEditCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TCADText* A = nullptr;
  TCADText* B = nullptr;
  void SetUp() override {
    TextToolDefaults() = {};
    A = AddText({100, 100, 0}, "Alpha");
    B = AddText({100, 300, 0}, "Beta");
    h.MarkHistory();
  }
  void TearDown() override {
    TextToolDefaults() = {};
    MTextEditStartHook() = nullptr;
  }
  TCADText* AddText(const TPoint3D& P, const std::string& S) {
    auto t = std::make_unique<TCADText>(&h.Canvas, P, S);
    t->Height = 10;
    return h.Add(std::move(t));
  }
  // A pick on the middle of the text's first characters.
  void Pick(const TCADText* T) { h.Click({T->GetPoint(0).X + 4, T->GetPoint(0).Y + 4, 0}); }
};

TEST_F(TextEditCommandTest, PromptsAndMessagesInMultipleMode) {
  h.Script({{"TEXTEDIT", "Select an annotation object or [Undo/Mode]:"},
            {"U", "Select an annotation object or [Undo/Mode]:"},
            {"Q", "Select an annotation object or [Undo/Mode]:"},
            {"M", "Enter a text edit mode option [Single/Multiple] <Multiple>:"},
            {"X", "Enter a text edit mode option [Single/Multiple] <Multiple>:"},
            {"", "Select an annotation object or [Undo/Mode]:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Edit mode = Multiple"));
  EXPECT_TRUE(h.HasMessage("Everything has been undone."));
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  Pick(A);
  EXPECT_EQ(h.Prompt(), "Enter new text <Alpha>:");
  h.Script({{"New alpha text", "Select an annotation object or [Undo/Mode]:"}});
  EXPECT_EQ(A->Text, "New alpha text");
  const int undoAfterEdit = h.UndoCount();
  Pick(B);
  h.Script({{"", "Select an annotation object or [Undo/Mode]:"},  // Enter: unchanged
            {"", "Command:"}});
  EXPECT_EQ(B->Text, "Beta");
  EXPECT_EQ(h.UndoCount(), undoAfterEdit);
}

TEST_F(TextEditCommandTest, SingleModeEndsAfterOneEditAndIsKept) {
  h.Script({{"TEXTEDIT", "Select an annotation object or [Undo/Mode]:"},
            {"M", "Enter a text edit mode option [Single/Multiple] <Multiple>:"},
            {"S", "Select an annotation object or [Undo/Mode]:"}});
  Pick(B);
  h.Script({{"Gamma", "Command:"}});
  EXPECT_EQ(B->Text, "Gamma");
  h.Type("ED");
  EXPECT_TRUE(h.HasMessage("Current settings: Edit mode = Single"));
  h.Esc();
}

TEST_F(TextEditCommandTest, APreselectedTextGoesStraightToItsNewTextAndTheSelectionIsCleared) {
  h.Canvas.SelectObject(A);
  h.Script({{"TEXTEDIT", "Enter new text <Alpha>:"}});
  EXPECT_EQ(h.SelectedCount(), 0);
  h.Script({{"Alpha 2", "Select an annotation object or [Undo/Mode]:"}, {"", "Command:"}});
  EXPECT_EQ(A->Text, "Alpha 2");
}

TEST_F(TextEditCommandTest, ATextOnALockedLayerIsRefused) {
  auto layer = std::make_unique<TLayer>("Locked");
  layer->Locked = true;
  A->Layer = layer.get();
  h.Canvas.SelectObject(A);  // picking skips locked layers; a selection may hold one
  h.Type("TEXTEDIT");
  EXPECT_TRUE(h.HasMessage("The object is on a locked layer."));
  EXPECT_EQ(h.Prompt(), "Select an annotation object or [Undo/Mode]:");
  h.Esc();
  A->Layer = nullptr;
}

TEST_F(TextEditCommandTest, UndoTakesBackOnlyTheCommandsOwnEdits) {
  h.Type("TEXTEDIT");
  Pick(A);
  h.Type("A1");
  Pick(B);
  h.Type("B1");
  // Someone else's record arrives after the command's edits.
  TDrawObject* line = h.AddLine({0, 0, 0}, {5, 5, 0});
  h.Type("U");
  EXPECT_EQ(B->Text, "Beta");
  EXPECT_EQ(h.EntityCount(), 3);  // the line stays, and so does its record
  EXPECT_EQ(h.Canvas.Objects().IndexOf(line), 2);
  h.Type("U");
  EXPECT_EQ(A->Text, "Alpha");
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("Everything has been undone."));
  h.Enter();
  EXPECT_EQ(h.UndoText(), "Add Line");
}

TEST_F(TextEditCommandTest, AMultilineTextOpensTheEditorOrSaysItCannot) {
  auto m = std::make_unique<TCADMText>(&h.Canvas);
  m->AddPoint({500, 500, 0});
  TCADMText* mtext = h.Add(std::move(m));
  h.Canvas.SelectObject(mtext);
  h.Type("TEXTEDIT");
  EXPECT_TRUE(h.HasMessage("The multileader has no text to edit."));
  EXPECT_EQ(h.Prompt(), "Select an annotation object or [Undo/Mode]:");
  h.Esc();
  bool opened = false;
  MTextEditStartHook() = [&](TCADCanvas&, TDrawObject* E, const TPoint3D&) {
    opened = E == mtext;
    return false;  // no editor in this test: the canvas reports none open
  };
  h.Canvas.SelectObject(mtext);
  h.Type("TEXTEDIT");
  EXPECT_TRUE(opened);
  h.Esc();
}

}  // namespace
}  // namespace velmo::test
