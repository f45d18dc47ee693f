// Object groups by command: GROUP (named, unnamed, described), the group
// operations and their one-step undo, UNGROUP and GROUPEDIT with picking,
// candidates and names, and groups used by later selections.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/file/CmdClipboard.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADDrawingVarsTables.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kDefault = 0x20000000;

class GroupCommandsTest : public ::testing::Test {
 protected:
  TProcessSettingsScope restore;  // PICKSTYLE is program-wide
  TCommandTestHarness h;
  TCADGroupList& Groups() { return h.Canvas.DrawingVars->Groups; }
  std::vector<TDrawObject*> Lines(int N) {
    std::vector<TDrawObject*> v;
    for (int i = 0; i < N; ++i) v.push_back(h.AddLine({0, 100.0 * (i + 1), 0}, {10, 100.0 * (i + 1), 0}));
    return v;
  }
  TCADGroup* Make(const std::string& Name, const std::vector<TDrawObject*>& Members) {
    TCADGroup* g = Groups().Add(Name);
    for (TDrawObject* e : Members) g->AddMember(e->Handle);
    return g;
  }
  void SetUp() override { h.MarkHistory(); }
};

TEST_F(GroupCommandsTest, GroupFromPreselectionIsUnnamedAndOneUndoStep) {
  std::vector<TDrawObject*> l = Lines(3);
  for (TDrawObject* e : l) h.Canvas.SelectObject(e);
  const int undo = h.UndoCount();
  h.Script({{"GROUP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Unnamed group has been created.", kDefault));
  EXPECT_EQ(h.SelectedCount(), 0);
  ASSERT_EQ(Groups().Count(), 1);
  EXPECT_EQ(Groups().Get(0)->Name, "*A1");
  EXPECT_TRUE(Groups().Get(0)->Unnamed);
  EXPECT_EQ(Groups().Get(0)->MemberCount(), 3);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "GROUP");
  h.Canvas.Undo();
  EXPECT_EQ(Groups().Count(), 0);
  h.Canvas.Redo();
  ASSERT_EQ(Groups().Count(), 1);
  EXPECT_EQ(Groups().Get(0)->MemberCount(), 3);
}

TEST_F(GroupCommandsTest, GroupNamesAndDescriptionAtThePrompt) {
  std::vector<TDrawObject*> l = Lines(2);
  Make("T\xC3\x9CREN", {});  // read from a file with its case kept
  const std::string select = "Select objects or [Name/Description]:";
  h.Script({{"G", select},
            {"xyz", select},
            {"N", "Enter a group name or [?]:"},
            {"a b", "Enter a group name or [?]:"},
            {"x*y", "Enter a group name or [?]:"},
            {std::string(32, 'a'), "Enter a group name or [?]:"},
            {"t\xC3\xBCren", "Enter a group name or [?]:"},
            {"?", "Enter a group name or [?]:"},
            {"door_1", select},
            {"D", "Enter group description:"},
            {"front doors", select},
            {"5,100", "Select objects:"},
            {"5,200", "Select objects:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid group name.", kRed));
  EXPECT_TRUE(h.HasMessage("A group named \"T\xC3\x9CREN\" already exists.", kRed));
  EXPECT_TRUE(h.HasMessage("Defined groups.", kDefault));
  EXPECT_TRUE(h.HasMessage("  T\xC3\x9CREN", kDefault));
  EXPECT_TRUE(h.HasMessage("Group \"DOOR_1\" has been created.", kDefault));
  TCADGroup* g = Groups().Find("Door_1");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Description, "front doors");
  EXPECT_EQ(g->MemberCount(), 2);
  // 31 characters with non-ASCII letters are accepted (more than 31 bytes).
  EXPECT_TRUE(IsValidGroupName(std::string(29, 'A') + "\xC3\x84\xC3\x84"));
  // Enter with nothing selected creates nothing, even after a name.
  const int undo = h.UndoCount();
  h.Script({{"GROUP", select}, {"N", "Enter a group name or [?]:"}, {"OTHER", select}, {"", "Command:"}});
  EXPECT_EQ(Groups().Count(), 2);
  EXPECT_EQ(h.UndoCount(), undo);
  // A group selects its members at a later prompt.
  h.Script({{"SELECT", "Select objects:"}, {"G", "Enter group name:"}, {"door_1", "Select objects:"}});
  EXPECT_EQ(h.SelectedCount(), 2);
  h.Esc();
}

TEST_F(GroupCommandsTest, SharedOperations) {
  std::vector<TDrawObject*> l = Lines(5);
  TCADGroup* g = Make("G", l);
  std::vector<std::string> handles;
  for (TDrawObject* e : l) handles.push_back(e->Handle);
  const auto order = [&](std::initializer_list<int> Idx) {
    std::vector<std::string> v;
    for (int i : Idx) v.push_back(handles[static_cast<std::size_t>(i)]);
    return v;
  };
  ReorderGroupMembers(&h.Canvas, g, 1, 2, 3, false);
  EXPECT_EQ(g->Members, order({0, 3, 4, 1, 2}));
  ReorderGroupMembers(&h.Canvas, g, 1, 10, 99, false);
  EXPECT_EQ(g->Members, order({0, 3, 4, 1, 2}));
  g->Members = handles;
  g->AddMember("DEAD");
  ReorderGroupMembers(&h.Canvas, g, 0, 0, 0, true);
  std::vector<std::string> reversed = order({4, 3, 2, 1, 0});
  reversed.push_back("DEAD");
  EXPECT_EQ(g->Members, reversed);
  EXPECT_EQ(CountLiveMembers(&h.Canvas, g), 5);
  // Renaming to the same name in another case changes nothing.
  Make("DOORS", {});
  Make("WALL", {});
  Make("WALLS", {});
  h.Script({{"GROUPEDIT", "Select group or [Name]:"},
            {"N", "Enter a group name or [?]:"},
            {"doors", "Enter an option [Add objects/Remove objects/REName]:"},
            {"REN", "Enter new name for group or [?] <DOORS>:"},
            {"Doors", "Command:"}});
  EXPECT_EQ(Groups().Find("DOORS")->Name, "DOORS");
  EXPECT_NE(h.UndoText(), "GROUP");
}

TEST_F(GroupCommandsTest, UngroupBySelectionPickAndName) {
  std::vector<TDrawObject*> l = Lines(4);
  Make("DOORS", {l[0]});
  Make("WALLS", {l[1]});
  Make("A", {l[3]});
  Make("B", {l[3]});
  Make("C", {l[3]});
  h.Canvas.SelectObject(l[0]);
  h.Canvas.SelectObject(l[1]);
  h.Canvas.SelectObject(l[2]);
  const int undo = h.UndoCount();
  h.Script({{"UNGROUP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Group \"DOORS\" has been exploded.", kDefault));
  EXPECT_TRUE(h.HasMessage("Group \"WALLS\" has been exploded.", kDefault));
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "UNGROUP");
  h.Canvas.Undo();
  EXPECT_NE(Groups().Find("DOORS"), nullptr);
  EXPECT_NE(Groups().Find("WALLS"), nullptr);
  // Picking: no group, then several candidates.
  h.MarkHistory();
  h.Script({{"UNGROUP", "Select group or [Name]:"}});
  h.Click({5, 300, 0});
  EXPECT_TRUE(h.HasMessage("Object is not a member of any group.", kRed));
  h.Click({500, 900, 0});
  EXPECT_EQ(h.Prompt(), "Select group or [Name]:");
  h.Click({5, 400, 0});
  EXPECT_TRUE(h.HasMessage("Group \"A\"", kDefault));
  h.Script({{"N", "Object is a member of more than one group [Accept/Next] <Accept>:"},
            {"N", "Object is a member of more than one group [Accept/Next] <Accept>:"},
            {"N", "Object is a member of more than one group [Accept/Next] <Accept>:"},
            {"N", "Object is a member of more than one group [Accept/Next] <Accept>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Group \"C\"", kDefault));
  EXPECT_TRUE(h.HasMessage("Group \"B\" has been exploded.", kDefault));
  EXPECT_EQ(Groups().Find("B"), nullptr);
  // By name: a missing one is reported as it reached the command (the
  // command line upper-cases answers to keyword prompts).
  h.Script({{"UNGROUP", "Select group or [Name]:"},
            {"N", "Enter a group name or [?]:"},
            {"nope", "Enter a group name or [?]:"},
            {"doors", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Group \"NOPE\" not found.", kRed));
  EXPECT_EQ(Groups().Find("DOORS"), nullptr);
  // All.
  h.Script({{"UNGROUP", "Select group or [Name]:"}, {"A", "Command:"}});
  EXPECT_EQ(Groups().Count(), 0);
  const int none = h.UndoCount();
  h.Script({{"UNGROUP", "Select group or [Name]:"}, {"A", "Command:"}});
  EXPECT_EQ(h.UndoCount(), none);
}

TEST_F(GroupCommandsTest, GroupEditAddsRemovesAndRenames) {
  std::vector<TDrawObject*> l = Lines(5);
  Make("G", {l[0], l[1], l[2], l[3]});
  Make("TAKEN", {});
  const std::string option = "Enter an option [Add objects/Remove objects/REName]:";
  const int undo = h.UndoCount();
  h.Script({{"GROUPEDIT", "Select group or [Name]:"}});
  h.Click({5, 100, 0});
  EXPECT_EQ(h.Prompt(), option);
  h.Script({{"X", option},
            {"A", "Select objects:"},
            {"5,100", "Select objects:"},
            {"5,500", "Select objects:"},
            {"", "Command:"}});
  EXPECT_EQ(Groups().Find("G")->MemberCount(), 5);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "GROUPEDIT");
  // Remove: picks deselect, and picking a member does not take its group.
  ProcessSettings().PICKSTYLE = 1;
  h.Script({{"GROUPEDIT", "Select group or [Name]:"},
            {"N", "Enter a group name or [?]:"},
            {"g", option},
            {"R", "Remove objects:"}});
  EXPECT_EQ(h.SelectedCount(), 5);
  EXPECT_EQ(ProcessSettings().PICKSTYLE, 0);
  h.Script({{"5,200", "Remove objects:"}, {"5,300", "Remove objects:"}, {"", "Command:"}});
  EXPECT_EQ(ProcessSettings().PICKSTYLE, 1);
  EXPECT_EQ(Groups().Find("G")->MemberCount(), 3);
  EXPECT_FALSE(Groups().Find("G")->HasMember(l[1]->Handle));
  // Esc while removing: selection cleared, PICKSTYLE restored.
  h.Script({{"GROUPEDIT", "Select group or [Name]:"},
            {"N", "Enter a group name or [?]:"},
            {"G", option},
            {"R", "Remove objects:"}});
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  EXPECT_EQ(h.SelectedCount(), 0);
  EXPECT_EQ(ProcessSettings().PICKSTYLE, 1);
  // Rename: refusals, then a new name.
  h.Script({{"GROUPEDIT", "Select group or [Name]:"},
            {"N", "Enter a group name or [?]:"},
            {"G", option},
            {"REN", "Enter new name for group or [?] <G>:"},
            {"taken", "Enter new name for group or [?] <G>:"},
            {"a b", "Enter new name for group or [?] <G>:"},
            {"gates", "Command:"}});
  EXPECT_TRUE(h.HasMessage("A group named \"TAKEN\" already exists.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid group name.", kRed));
  ASSERT_NE(Groups().Find("GATES"), nullptr);
  EXPECT_EQ(h.UndoText(), "GROUP");
}

}  // namespace
}  // namespace velmo::test

namespace velmo::test {
namespace {

// A later command's pick takes the whole group while group selection is on
// and the group is selectable; an unselectable group leaves the pick alone.
TEST(GroupsInLaterSelections, PickingOneMemberTakesSelectableGroups) {
  TProcessSettingsScope restore;
  TCommandTestHarness h;
  TDrawObject* a = h.AddLine({0, 100, 0}, {10, 100, 0});
  TDrawObject* b = h.AddLine({0, 200, 0}, {10, 200, 0});
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  h.Script({{"GROUP", "Command:"}});
  TCADGroup* g = h.Canvas.DrawingVars->Groups.Get(0);
  ASSERT_NE(g, nullptr);
  ProcessSettings().PICKSTYLE = 1;
  h.Script({{"SELECT", "Select objects:"}, {"5,100", "Select objects:"}});
  EXPECT_EQ(h.SelectedCount(), 2);
  h.Esc();
  h.Canvas.ClearSelection();
  g->Selectable = false;
  h.Script({{"SELECT", "Select objects:"}, {"5,100", "Select objects:"}});
  EXPECT_EQ(h.SelectedCount(), 1);
  h.Esc();
}

}  // namespace
}  // namespace velmo::test
