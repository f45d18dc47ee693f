// SELECT, SELECTALL, SELECTSIMILAR, QSELECT and FILTER as a user meets
// them: the Previous set they leave for the next command, the prompts and
// their refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/file/CmdClipboard.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 0x008000;
constexpr TColor kOrange = 0x0060C0;
constexpr TColor kDefault = 0x20000000;

class SelectionCommandsTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    FilterItems().clear();
    h.MarkHistory();
  }
  void TearDown() override { FilterItems().clear(); }
  TDrawObject* Line(double Y, TLayer* L = nullptr) {
    TDrawObject* e = h.AddLine({0, Y, 0}, {10, Y, 0});
    if (L != nullptr) e->SetLayer(L);
    return e;
  }
  TCADCircle* Circle(double Y, TLayer* L = nullptr) {
    TCADCircle* c = h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{500, Y, 0}, 5));
    if (L != nullptr) c->SetLayer(L);
    return c;
  }
};

TEST_F(SelectionCommandsTest, SelectMakesThePreviousSet) {
  Line(100);
  Line(200);
  h.Script({{"SELECT", "Select objects:"},
            {"?", "Select objects:"},
            {"5,100", "Select objects:"},
            {"5,200", "Select objects:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", kRed));
  EXPECT_TRUE(h.HasMessage(
      "Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Previous", kRed));
  EXPECT_EQ(h.SelectedCount(), 0);
  h.Script({{"SELECT", "Select objects:"}, {"P", "Select objects:"}});
  EXPECT_EQ(h.SelectedCount(), 2);
  h.Esc();
}

TEST_F(SelectionCommandsTest, SelectAllLeavesLockedLayers) {
  TLayer* locked = h.Canvas.GetOrCreateLayer("L");
  Line(100);
  Line(200, locked);
  locked->SetLocked(true);
  h.Script({{"SELECTALL", "Command:"}});
  EXPECT_TRUE(h.HasMessage("1 object(s) selected.", kGreen));
  EXPECT_EQ(h.SelectedCount(), 1);
}

TEST_F(SelectionCommandsTest, SelectSimilarByModeAndSettings) {
  TLayer* a = h.Canvas.GetOrCreateLayer("A");
  TLayer* b = h.Canvas.GetOrCreateLayer("B");
  TCADCircle* ref = Circle(100, a);
  TCADCircle* sameLayer = Circle(200, a);
  Circle(300, b);
  auto arc = std::make_unique<TCADArc>(&h.Canvas);
  arc->AddPoint({0, 400, 0});
  arc->AddPoint({5, 405, 0});
  arc->AddPoint({10, 400, 0});
  arc->SetLayer(a);
  h.Add(std::move(arc));
  h.Canvas.SelectObject(ref);
  h.Script({{"SELECTSIMILAR", "Command:"}});
  EXPECT_TRUE(h.HasMessage("2 object(s) selected.", kDefault));
  EXPECT_TRUE(sameLayer->IsSelected());
  h.Canvas.ClearSelection();
  // Settings: 1 matches by colour alone (the class still counts).
  h.Script({{"SELECTSIMILAR", "Select objects or [SEttings]:"},
            {"SE", "Enter new value for SELECTSIMILARMODE <130>:"},
            {"", "Select objects or [SEttings]:"},
            {"SE", "Enter new value for SELECTSIMILARMODE <130>:"},
            {"999", "Enter new value for SELECTSIMILARMODE <130>:"},
            {"1", "Select objects or [SEttings]:"},
            {"500,95", "Select objects:"},
            {"", "Command:"}});
  EXPECT_EQ(h.SelectedCount(), 3);
}

TEST_F(SelectionCommandsTest, QSelectWalksItsSteps) {
  TLayer* wall = h.Canvas.GetOrCreateLayer("WALL");
  TDrawObject* red = Line(100);
  red->Color = 255;
  Line(200, wall);
  Circle(300, wall);
  h.Script({{"QSELECT", "Object type or [Multiple/?] <Multiple>:"},
            {"?", "Object type or [Multiple/?] <Multiple>:"},
            {"Spline", "Object type or [Multiple/?] <Multiple>:"},
            {"line", "Enter property [Color/LAyer/LType] <Color>:"},
            {"LA", "Operator [Equals/Not equal/Select all] <Equals>:"},
            {"x", "Operator [Equals/Not equal/Select all] <Equals>:"},
            {"=", "Enter value:"},
            {"W*", "How to apply [Include/Exclude] <Include>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("  Circle", kDefault));
  EXPECT_TRUE(h.HasMessage("No objects of type \"SPLINE\".", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("1 item(s) selected.", kDefault));
  EXPECT_EQ(h.SelectedCount(), 1);
  // Over the current selection, by colour, excluding, appended: step 6 asked
  // only when searching the whole drawing with something selected.
  h.MarkHistory();
  h.Script({{"QSELECT", "Apply to [Entire drawing/Current selection] <Entire drawing>:"},
            {"", "Object type or [Multiple/?] <Multiple>:"},
            {"", "Enter property [Color/LAyer/LType] <Color>:"},
            {"", "Operator [Equals/Not equal/Select all] <Equals>:"},
            {"", "Enter value:"},
            {"nocolour", "Enter value:"},
            {"1", "How to apply [Include/Exclude] <Include>:"},
            {"", "Append to current selection set [Yes/No] <No>:"},
            {"Y", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid color.", kRed));
  EXPECT_TRUE(h.HasMessage("1 item(s) selected.", kDefault));
  EXPECT_TRUE(red->IsSelected());
  EXPECT_EQ(h.SelectedCount(), 2);
}

TEST_F(SelectionCommandsTest, FilterBuildsListsAndAppliesToPrevious) {
  TLayer* wall = h.Canvas.GetOrCreateLayer("WALL");
  TDrawObject* red = Line(100, wall);
  red->Color = 255;
  TDrawObject* plain = Line(200, wall);
  TCADCircle* circle = Circle(300);
  circle->Color = 255;
  const std::string option =
      "Enter filter option [Type/Color/LAyer/LType/Style/Height/AND/OR/NOT/End/List/Undo/CLear/Apply] <Apply>:";
  h.Script({{"FILTER", option},
            {"L", option},
            {"End", option},
            {"U", option},
            {"OR", option},
            {"C", "Enter color (1-255, a color name or BYLAYER):"},
            {"nope", "Enter color (1-255, a color name or BYLAYER):"},
            {"1", option},
            {"T", "Enter object type(s) or [?]:"},
            {"?", "Enter object type(s) or [?]:"},
            {"Circle,Arc", option},
            {"End", option},
            {"LA", "Enter layer name(s) or [?]:"},
            {"w*", option},
            {"H", "Enter text height (may start with =, !=, <, <=, > or >=):"},
            {"=>2", "Enter text height (may start with =, !=, <, <=, > or >=):"},
            {"", option},
            {"O", option},
            {"L", option}});
  EXPECT_TRUE(h.HasMessage("The filter is empty: every object passes.", kDefault));
  EXPECT_TRUE(h.HasMessage("No group to end.", kRed));
  EXPECT_TRUE(h.HasMessage("Nothing to undo.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid color.", kRed));
  EXPECT_TRUE(h.HasMessage("Requires a number, optionally after =, !=, <, <=, > or >=.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("** Begin OR", kDefault));
  EXPECT_TRUE(h.HasMessage("  Color = 1", kDefault));
  EXPECT_TRUE(h.HasMessage("  Object = CIRCLE,ARC", kDefault));
  EXPECT_TRUE(h.HasMessage("** End OR", kDefault));
  EXPECT_TRUE(h.HasMessage("Layer = w*", kDefault));
  // (colour 1 or circle/arc) and layer W* and an empty AND group (which
  // passes): only the red line.
  h.Script({{"AND", option}, {"", "Select objects:"}});
  EXPECT_TRUE(h.HasMessage("Open groups were ended.", kOrange));
  EXPECT_TRUE(h.HasMessage("Applying filter to selection.", kDefault));
  h.Script({{"ALL", "Select objects:"}, {"xyz", "Select objects:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage(">>Exiting filtered selection. 1 found", kDefault));
  EXPECT_EQ(h.SelectedCount(), 0);
  h.Script({{"SELECT", "Select objects:"}, {"P", "Select objects:"}});
  EXPECT_TRUE(red->IsSelected());
  EXPECT_FALSE(plain->IsSelected());
  h.Esc();
  // The list outlives the run.
  h.MarkHistory();
  h.Script({{"FILTER", option}, {"CL", option}});
  EXPECT_TRUE(h.HasMessage("Current filter: 7 item(s); List shows them.", kDefault));
  EXPECT_TRUE(h.HasMessage("Filter cleared.", kDefault));
  h.Esc();
}

TEST(FilterEvaluation, GroupsAndComparisons) {
  TCommandTestHarness h;
  TDrawObject* line = h.AddLine({0, 0, 0}, {1, 0, 0});
  const auto item = [](TFilterKind Kind, const char* Text = "") {
    TFilterItem i;
    i.Kind = Kind;
    i.Text = Text;
    return i;
  };
  const auto pass = [&](const TFilterItems& Items) {
    std::size_t p = 0;
    return EvaluateFilterGroup(line, Items, p, flkAnd);
  };
  EXPECT_TRUE(pass({}));
  EXPECT_FALSE(pass({item(flkOr), item(flkEnd)}));
  EXPECT_TRUE(pass({item(flkNot), item(flkType, "Text"), item(flkEnd)}));
  EXPECT_TRUE(pass({item(flkType, "l*")}));
  EXPECT_FALSE(pass({item(flkStyle, "Standard")}));
  struct TCase {
    const char* Text;
    const char* Op;
    const char* Rest;
  };
  for (const TCase& c : {TCase{"<=2.5", "<=", "2.5"}, TCase{"2.5", "=", "2.5"}, TCase{"=>2", "=", ">2"},
                         TCase{"!= 3", "!=", "3"}}) {
    std::string op, rest;
    SplitComparison(c.Text, op, rest);
    EXPECT_EQ(op, c.Op) << c.Text;
    EXPECT_EQ(rest, c.Rest) << c.Text;
  }
  EXPECT_TRUE(NameMatchesList("WALL", " x , w?ll"));
  EXPECT_FALSE(NameMatchesList("WALLS", "W?LL"));
}

}  // namespace
}  // namespace velmo::test
