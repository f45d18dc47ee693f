// UNDO, U, REDO and MREDO on the drawing's undo history: counts, groups,
// marks, the undo-everything confirmation, the messages and their colours,
// and the group start and marks kept per drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdUndo.h"

namespace velmo::test {
namespace {

constexpr char kUndoPrompt[] = "Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>:";

class UndoCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  // One edit: a line added with its undo record "Add Line".
  void Edit(double X = 0) { h.AddLine({X, 0, 0}, {X + 1, 1, 0}); }
  int Count(const std::string& Text) const {
    int n = 0;
    for (const std::string& m : h.Messages()) n += m == Text ? 1 : 0;
    return n;
  }
};

TEST_F(UndoCommandTest, EnterUndoesExactlyOneStepAndNamesIt) {
  Edit(0);
  Edit(5);
  h.Script({{"UNDO", kUndoPrompt}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Auto = On, Control = All, Combine = Yes, Layer = Yes", 0));
  EXPECT_TRUE(h.HasMessage("Add Line", 0));
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(UndoCommandTest, ACountStopsWhereTheHistoryEnds) {
  Edit(0);
  Edit(5);
  h.Type("UNDO 3");
  EXPECT_EQ(Count("Add Line"), 2);
  EXPECT_FALSE(h.HasMessage("Everything has been undone"));
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(UndoCommandTest, UOnAnEmptyHistory) {
  h.Line("U");  // (typed, "U" is the command line's own alias of UNDO)
  EXPECT_TRUE(h.HasMessage("Everything has been undone", 0));
  Edit();
  h.MarkHistory();
  h.Line("U");  // (typed, "U" is the command line's own alias of UNDO)
  EXPECT_TRUE(h.HasMessage("Add Line", 0));
  EXPECT_EQ(h.EntityCount(), 0);
  // REDO brings it back, silently.
  h.MarkHistory();
  h.Type("REDO");
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(Count("Add Line"), 0);
}

TEST_F(UndoCommandTest, BeginAndEndGroupTheEditsBetween) {
  Edit(100);
  h.Type("UNDO BE");
  Edit(0);
  Edit(5);
  Edit(10);
  h.Type("UNDO E");
  ASSERT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoText(), "Group");
  h.MarkHistory();
  h.Line("U");  // (typed, "U" is the command line's own alias of UNDO)
  EXPECT_TRUE(h.HasMessage("Group", 0));
  EXPECT_EQ(h.EntityCount(), 1);  // all three at once; the edit before BEgin stays
  h.Type("REDO");
  EXPECT_EQ(h.EntityCount(), 4);
}

TEST_F(UndoCommandTest, AGroupOfOneStaysAsItWas) {
  h.Type("UNDO BE");
  Edit();
  h.Type("UNDO E");
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_EQ(h.UndoText(), "Add Line");
  // End without a group changes nothing.
  Edit(5);
  h.Type("UNDO E");
  EXPECT_EQ(h.UndoCount(), 2);
}

TEST_F(UndoCommandTest, EAtThePromptEndsAGroupAndStartsNoErase) {
  h.Type("UNDO");
  h.Type("BE");
  Edit(0);
  Edit(5);
  TDrawObject* kept = h.Entity(0);
  h.Canvas.SelectObject(kept);
  h.Script({{"UNDO", kUndoPrompt}, {"E", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(h.UndoText(), "Group");
}

TEST_F(UndoCommandTest, MarksAndBack) {
  h.Type("UNDO M");
  Edit(0);
  Edit(5);
  h.Type("UNDO M");
  Edit(10);
  h.Type("UNDO B");
  EXPECT_TRUE(h.HasMessage("Mark encountered", 0));
  EXPECT_EQ(h.EntityCount(), 2);
  h.MarkHistory();
  h.Type("UNDO B");
  EXPECT_TRUE(h.HasMessage("Mark encountered", 0));
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(UndoCommandTest, BackWithoutAMarkAsksFirst) {
  Edit(0);
  Edit(5);
  h.Script({{"UNDO B", "This will undo everything. OK? <Y>"}, {"N", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 2);
  h.Script({{"UNDO B", "This will undo everything. OK? <Y>"}, {"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.UndoCount(), 0);
  Edit(0);
  h.Script({{"UNDO B", "This will undo everything. OK? <Y>"}, {"yes", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 0);
}

TEST_F(UndoCommandTest, UndoEverythingStopsAtAnUndoFloor) {
  Edit(0);
  Edit(5);
  Edit(10);
  h.Canvas.RefEditName = "DOOR";
  h.Canvas.RefEditUndoFloor = 1;
  h.Script({{"UNDO B", "This will undo everything. OK? <Y>"}, {"Y", "Command:"}});
  EXPECT_EQ(h.UndoCount(), 1);
  h.Type("UNDO M");
  h.Type("UNDO 5");
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(UndoCommandTest, RefusedAnswers) {
  struct Case {
    const char* Input;
    const char* Message;
  };
  const Case cases[] = {
      {"0", "Requires a positive integer."},
      {"-2", "Requires a positive integer."},
      {"xyz", "Requires an integer or an option keyword."},
  };
  h.Type("UNDO");
  for (const Case& c : cases) {
    h.MarkHistory();
    h.Type(c.Input);
    EXPECT_TRUE(h.HasMessage(c.Message, clCmdError)) << c.Input;
    EXPECT_EQ(h.Prompt(), kUndoPrompt) << c.Input;
  }
  h.MarkHistory();
  h.Type("A");
  EXPECT_TRUE(h.HasMessage("Auto and Control are always on in Velmo.", 0));
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(UndoCommandTest, MRedoRedoesSeveralNamingEachFirst) {
  Edit(0);
  Edit(5);
  Edit(10);
  h.Type("UNDO 3");
  h.MarkHistory();
  h.Script({{"MREDO", "Enter number of actions or [All/Last]:"}, {"", "Command:"}});
  EXPECT_EQ(h.EntityCount(), 0);
  h.Type("MREDO L");
  EXPECT_EQ(h.EntityCount(), 1);
  h.MarkHistory();
  h.Type("MREDO A");
  EXPECT_EQ(Count("Add Line"), 2);
  EXPECT_EQ(h.EntityCount(), 3);
  h.MarkHistory();
  h.Type("MREDO 2");
  EXPECT_TRUE(h.HasMessage("Everything has been redone", 0));
  h.Type("MREDO");
  h.MarkHistory();
  h.Type("0");
  EXPECT_TRUE(h.HasMessage("Requires a positive integer.", clCmdError));
  h.Type("Q");
  EXPECT_TRUE(h.HasMessage("Requires an integer or an option keyword.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Enter number of actions or [All/Last]:");
}

// Group starts and marks belong to the drawing they were set in.
TEST(UndoMarksPerDrawing, TwoDrawingsKeepTheirOwnGroupsAndMarks) {
  TCommandTestHarness a;
  TCommandTestHarness b;
  a.Type("UNDO BE");
  for (int i = 0; i < 3; ++i) {
    a.AddLine({0, 0, 0}, {1, static_cast<double>(i), 0});
    b.AddLine({0, 0, 0}, {1, static_cast<double>(i), 0});
  }
  b.Type("UNDO E");  // no group is open in B
  EXPECT_EQ(b.UndoCount(), 3);
  EXPECT_EQ(b.UndoText(), "Add Line");
  a.Type("UNDO E");
  EXPECT_EQ(a.UndoCount(), 1);
  EXPECT_EQ(a.UndoText(), "Group");

  a.Type("UNDO M");
  a.AddLine({0, 0, 0}, {2, 2, 0});
  // B has no mark: Back there asks to undo everything.
  b.Script({{"UNDO B", "This will undo everything. OK? <Y>"}, {"N", "Command:"}});
  EXPECT_EQ(b.EntityCount(), 3);
  a.Type("UNDO B");
  EXPECT_EQ(a.EntityCount(), 3);
  EXPECT_TRUE(a.HasMessage("Mark encountered", 0));
  ASSERT_NE(FindUndoMarkState(&a.Canvas, false), nullptr);
  EXPECT_TRUE(FindUndoMarkState(&a.Canvas, false)->UndoMarks.empty());
}

}  // namespace
}  // namespace velmo::test

namespace velmo::test {
namespace {

// Typed at "Command:", U is the command that undoes one step (the command
// line has no alias that would turn it into UNDO and its prompt): each U
// undoes one edit, names it and is back at "Command:", ready for the next.
TEST(UCommand, TypedAtTheCommandPromptUndoesOneStepEachTime) {
  TCommandTestHarness h;
  h.AddLine({0, 0, 0}, {1, 1, 0});
  h.AddLine({5, 0, 0}, {6, 1, 0});
  h.MarkHistory();
  h.Type("U");
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_TRUE(h.HasMessage("Add Line", 0));
  EXPECT_FALSE(h.HasMessage("Requires an integer or an option keyword."));
  h.Type("u");
  EXPECT_EQ(h.EntityCount(), 0);
  h.Type("U");
  EXPECT_TRUE(h.HasMessage("Everything has been undone", 0));
  h.Type("LINE");
  EXPECT_EQ(h.Prompt(), "Specify first point:");
}

}  // namespace
}  // namespace velmo::test
