// ERASE and OOPS: the erase as one undo step with its green count, the
// per-drawing buffer, OOPS as one undo step "Oops" that brings back handles
// and layers and takes exactly its own records, and the cases that bring
// nothing back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdErase.h"
#include "core/Stream.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

class EraseCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  std::vector<std::string> handles;
  TLayer* walls = nullptr;
  void SetUp() override {
    walls = h.Canvas.GetOrCreateLayer("Walls");
    for (int i = 0; i < 3; ++i) {
      TDrawObject* e = h.AddLine({0, static_cast<double>(i), 0}, {10, static_cast<double>(i), 0});
      e->SetLayer(walls);
      handles.push_back(e->Handle);
    }
    h.MarkHistory();
  }
  void SelectAll() {
    for (const std::string& handle : handles) h.Canvas.SelectObject(h.Canvas.FindObjectByHandle(handle));
  }
};

TEST_F(EraseCommandTest, EraseThenOopsRestoresHandlesAndLayersAsOneStep) {
  SelectAll();
  h.Script({{"ERASE", "Command:"}});  // noun-verb: erased at once
  EXPECT_TRUE(h.HasMessage("3 object(s) erased.", clCmdSuccess));
  EXPECT_EQ(h.EntityCount(), 0);
  ASSERT_EQ(h.UndoCount(), 4);
  EXPECT_EQ(h.UndoText(), "Delete 3 objects");

  h.Type("OOPS");
  ASSERT_EQ(h.EntityCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(h.Entity(i)->Handle, handles[static_cast<std::size_t>(i)]);
    EXPECT_EQ(h.Entity(i)->Layer, walls);
  }
  ASSERT_EQ(h.UndoCount(), 5);
  EXPECT_EQ(h.UndoText(), "Oops");
  h.Line("U");                    // (typed, "U" is the command line's own alias of UNDO)
  EXPECT_EQ(h.EntityCount(), 0);  // one step took all three back out
}

TEST_F(EraseCommandTest, TextsComeBackWithEveryField) {
  auto text = std::make_unique<TCADText>(&h.Canvas, TPoint3D{1, 2, 0}, "Room %%d");
  text->IsAttribDef = true;
  text->Prompt = "Number?";
  text->GenerationFlags = 2;
  text->HAlign = thaRight;
  text->AlignPt = {9, 2, 0};
  auto mtext = std::make_unique<TCADMText>(&h.Canvas, TPoint3D{5, 5, 0}, "{\\H2x;A}\\PB");
  mtext->ColumnsFromText("1,2,10,2,0,0");
  mtext->BgFill = true;
  TDrawObject* added[] = {text.get(), mtext.get()};
  h.Canvas.AddObject(std::move(text));
  h.Canvas.AddObject(std::move(mtext));
  std::vector<std::string> before, names;
  for (TDrawObject* e : added) {
    TMemoryStream s;
    e->SaveToStream(s);
    before.push_back(s.AsString());
    names.push_back(e->Handle);
    h.Canvas.SelectObject(e);
  }
  EXPECT_EQ(h.Canvas.GetTexts().Count(), 1);
  h.Script({{"ERASE", "Command:"}});
  EXPECT_EQ(h.Canvas.GetTexts().Count(), 0);
  h.Type("OOPS");
  for (std::size_t i = 0; i < 2; ++i) {
    TDrawObject* back = h.Canvas.FindObjectByHandle(names[i]);
    ASSERT_NE(back, nullptr);
    TMemoryStream s;
    back->SaveToStream(s);
    EXPECT_EQ(s.AsString(), before[i]) << i;
  }
  EXPECT_EQ(h.Canvas.GetTexts().Count(), 1);
}

TEST_F(EraseCommandTest, SelectingAtThePrompt) {
  h.Script({{"E", "Select objects:"}, {"0,1", "Select objects:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("1 object(s) erased.", clCmdSuccess));
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(h.UndoText(), "Delete Line");
}

TEST_F(EraseCommandTest, NothingSelected) {
  h.Script({{"ERASE", "Select objects:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No objects selected.", clCmdError));
  EXPECT_EQ(h.EntityCount(), 3);
  // A right click with nothing selected cancels.
  h.Type("ERASE");
  h.RightClick();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 3);
}

TEST_F(EraseCommandTest, OopsAfterTheEraseWasUndoneOrRepeatedAddsNothing) {
  SelectAll();
  h.Type("ERASE");
  h.Line("U");  // (typed, "U" is the command line's own alias of UNDO)
  ASSERT_EQ(h.EntityCount(), 3);
  const int records = h.UndoCount();
  h.Type("OOPS");
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.UndoCount(), records);  // nothing recorded

  SelectAll();
  h.Type("ERASE");
  h.Type("OOPS");
  EXPECT_EQ(h.EntityCount(), 3);
  const int after = h.UndoCount();
  h.Type("OOPS");
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.UndoCount(), after);
}

TEST_F(EraseCommandTest, OopsCanRunAgainAfterTheRestoredAreGoneOtherwise) {
  SelectAll();
  h.Type("ERASE");
  h.Type("OOPS");
  // Removed by other means (not ERASE): the buffer still holds its copies.
  h.Canvas.RemoveObject(h.Canvas.FindObjectByHandle(handles[0]));
  ASSERT_EQ(h.EntityCount(), 2);
  h.Type("OOPS");
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_NE(h.Canvas.FindObjectByHandle(handles[0]), nullptr);
}

TEST_F(EraseCommandTest, AnEntityWhoseLayerWentIsNotRestored) {
  TLayer* doors = h.Canvas.GetOrCreateLayer("Doors");
  TDrawObject* door = h.AddLine({0, 9, 0}, {1, 9, 0});
  door->SetLayer(doors);
  const std::string doorHandle = door->Handle;
  SelectAll();
  h.Canvas.SelectObject(door);
  h.Type("ERASE");
  ASSERT_EQ(h.EntityCount(), 0);
  h.Canvas.DeleteLayer(doors);
  h.Type("OOPS");
  EXPECT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.Canvas.FindObjectByHandle(doorHandle), nullptr);
}

TEST_F(EraseCommandTest, BuffersArePerDrawing) {
  TCommandTestHarness other;
  other.AddLine({0, 0, 0}, {5, 5, 0});
  SelectAll();
  h.Type("ERASE");
  other.Type("OOPS");
  EXPECT_EQ(other.EntityCount(), 1);
  EXPECT_EQ(other.UndoCount(), 1);
  EXPECT_EQ(FindOopsBuffer(&other.Canvas, false), nullptr);
  ASSERT_NE(FindOopsBuffer(&h.Canvas, false), nullptr);
  ASSERT_EQ(FindOopsBuffer(&h.Canvas, false)->Objects.Count(), 3);
  // The kept copies are members of no layer.
  EXPECT_EQ(FindOopsBuffer(&h.Canvas, false)->Objects[0]->Layer, nullptr);
  EXPECT_EQ(FindOopsBuffer(&h.Canvas, false)->LayerNames[0], "Walls");
}

// An entity that reports itself locked.
class TLockedLine : public TCADLine {
 public:
  using TCADLine::TCADLine;
  bool IsLocked() const override { return true; }
};

TEST_F(EraseCommandTest, LockedEntitiesStayAndAreNotCounted) {
  auto* locked = h.Add(std::make_unique<TLockedLine>(&h.Canvas, TPoint3D{0, 20, 0}, TPoint3D{1, 20, 0}));
  SelectAll();
  h.Canvas.SelectObject(locked);
  h.MarkHistory();
  h.Type("ERASE");
  EXPECT_TRUE(h.HasMessage("1 locked object(s) left unchanged - unlock in Properties to edit.", clCmdError));
  EXPECT_TRUE(h.HasMessage("3 object(s) erased.", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(h.Entity(0), locked);
}

TEST_F(EraseCommandTest, OopsTakesExactlyItsOwnRecordsInsideAnOpenGroup) {
  SelectAll();
  h.Type("ERASE");
  const int records = h.UndoCount();
  // A script has a group open: the additions of OOPS pass through it, and
  // OOPS takes back exactly the records its additions made.
  h.Canvas.BeginUndoGroup("Script");
  h.AddLine({50, 50, 0}, {60, 60, 0});  // the group's own record
  h.Type("OOPS");
  h.Canvas.EndUndoGroup();
  ASSERT_EQ(h.UndoCount(), records + 2);
  EXPECT_EQ(h.UndoText(), "Script");  // filed after the OOPS step
  auto* group = dynamic_cast<TCompositeCommand*>(h.Canvas.UndoManager->GetUndo(records + 1));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 1);  // still only its own line
  EXPECT_EQ(h.Canvas.UndoManager->GetUndo(records)->GetDescription(), "Oops");
  EXPECT_EQ(dynamic_cast<TCompositeCommand*>(h.Canvas.UndoManager->GetUndo(records))->Count(), 3);
  EXPECT_EQ(h.EntityCount(), 4);
}

}  // namespace
}  // namespace velmo::test
