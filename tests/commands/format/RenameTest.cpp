// RENAME for every kind of named item the drawing has so far: the refusals,
// the references that follow a new name, and one undo step that renames
// back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/format/CmdRename.h"
#include "core/UcsFrame.h"
#include "entities/CADBlock.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "entities/LayerFilters.h"
#include "entities/Ucs.h"
#include "render/Linetype.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kOrange = 0x60C0;
const std::string kKindPrompt =
    "Enter object type to rename [Block/Dimstyle/LAyer/LType/Material/multileadeRstyle/Plotstyle/textStyle/"
    "Tablestyle/Ucs/VIew/VPort]:";

class RenameTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TCADDrawingVars& vars = *h.Canvas.DrawingVars;
  void SetUp() override { h.MarkHistory(); }
};

TEST_F(RenameTest, KindPromptAndNotes) {
  h.Script({{"RENAME", kKindPrompt}, {"Q", kKindPrompt}, {"P", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Also: MLinestyle/layerFilter/layerSTate"));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("This drawing uses color-dependent plot styles: it has no named plot styles to rename.",
                           kOrange));
  h.Script({{"-RENAME VP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Velmo has no named viewport configurations.", kOrange));
  h.Script({{"RENAME T", "Enter old table style name:"}, {"", "Command:"}});
}

TEST_F(RenameTest, LayerWithItsFiltersAndStates) {
  TLayer* a = h.Canvas.GetOrCreateLayer("Walls");
  h.Canvas.GetOrCreateLayer("Doors");
  h.Canvas.EnsureDefpointsLayer();
  TLayerFilter* group = vars.LayerFilters.Add("Group", 1);
  group->Members.insert("walls");
  TCADLayerState* state = vars.LayerStates.Add("Saved");
  state->CurrentLayer = "WALLS";
  TCADLayerStateLayer walls;
  walls.Name = "Walls";
  state->Layers.push_back(walls);
  const int undoBefore = h.UndoCount();
  h.Script({
      {"RENAME", kKindPrompt},
      {"LA", "Enter old layer name:"},
      {"defpoints", "Enter old layer name:"},
      {"0", "Enter old layer name:"},
      {"Nothing", "Enter old layer name:"},
      {"walls", "Enter new layer name:"},
      {"Doors", "Enter new layer name:"},
      {"a=b", "Enter new layer name:"},
      {"DEFPOINTS", "Enter new layer name:"},
      {"Outer walls", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Cannot rename layer \"defpoints\".", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot rename layer \"0\".", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"Nothing\".", kRed));
  EXPECT_TRUE(h.HasMessage("layer \"Doors\" already exists.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid name.", kRed));
  EXPECT_TRUE(h.HasMessage("layer \"DEFPOINTS\" already exists.", kRed));
  EXPECT_EQ(a->Name, "Outer walls");
  EXPECT_EQ(group->Members.count("Outer walls"), 1u);
  EXPECT_EQ(state->CurrentLayer, "Outer walls");
  EXPECT_EQ(state->Layers[0].Name, "Outer walls");
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Rename Walls to Outer walls");
  h.Canvas.Undo();
  EXPECT_EQ(a->Name, "Walls");
  EXPECT_EQ(state->Layers[0].Name, "Walls");
  EXPECT_EQ(group->Members.count("Walls"), 1u);
  h.Canvas.Redo();
  EXPECT_EQ(a->Name, "Outer walls");
  // A change of letter case alone is carried out; the same name is not.
  h.Script({{"RENAME LA", "Enter old layer name:"}, {"outer walls", "Enter new layer name:"}, {"OUTER WALLS",
                                                                                                 "Command:"}});
  EXPECT_EQ(a->Name, "OUTER WALLS");
  const int undo = h.UndoCount();
  h.Script({{"RENAME LA", "Enter old layer name:"}, {"OUTER WALLS", "Enter new layer name:"}, {"OUTER WALLS",
                                                                                                 "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo);
}

TEST_F(RenameTest, LinetypeWithEveryReference) {
  vars.GetLinetypes().Add(new TLinetypeEntry("Fence", "Fence", std::vector<double>{0.5, -0.25}, false));
  TLayer* layer = h.Canvas.GetOrCreateLayer("L");
  layer->CustomLinetype = "FENCE";
  TDrawObject* line = h.AddLine({0, 0, 0}, {1, 0, 0});
  line->EditExtra().CustomLinetype = "fence";
  TCADBlock* block = h.Canvas.AddBlock("B", TPoint3D{});
  block->AddObject(std::make_unique<TCADLine>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}));
  block->Entities[0]->EditExtra().CustomLinetype = "Fence";
  vars.SetCurrentLinetypeName("Fence");
  TCADDimStyle* dim = h.Canvas.GetDimStyleLibrary()->GetItem(0);
  dim->ExtLine2Type = "Fence";
  TCADLayerState* state = vars.LayerStates.Add("S");
  TCADLayerStateLayer record;
  record.Name = "L";
  record.CustomLinetype = "Fence";
  state->Layers.push_back(record);
  h.Script({
      {"RENAME", kKindPrompt},
      {"LT", "Enter old linetype name:"},
      {"continuous", "Enter old linetype name:"},
      {"Fence", "Enter new linetype name:"},
      {"ByLayer", "Enter new linetype name:"},
      {"Rail", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Cannot rename linetype \"continuous\".", kRed));
  EXPECT_TRUE(h.HasMessage("linetype \"ByLayer\" already exists.", kRed));
  EXPECT_NE(vars.FindLinetype("Rail"), nullptr);
  EXPECT_EQ(vars.FindLinetype("Fence"), nullptr);
  EXPECT_EQ(layer->CustomLinetype, "Rail");
  EXPECT_EQ(line->Extra().CustomLinetype, "Rail");
  EXPECT_EQ(block->Entities[0]->Extra().CustomLinetype, "Rail");
  EXPECT_EQ(vars.GetCurrentLinetypeName(), "Rail");
  EXPECT_EQ(dim->ExtLine2Type, "Rail");
  EXPECT_EQ(state->Layers[0].CustomLinetype, "Rail");
  h.Canvas.Undo();
  EXPECT_NE(vars.FindLinetype("Fence"), nullptr);
  EXPECT_EQ(layer->CustomLinetype, "Fence");
  EXPECT_EQ(vars.GetCurrentLinetypeName(), "Fence");
}

TEST_F(RenameTest, BlocksDimensionStylesAndTextStyles) {
  h.Canvas.AddBlock("Chair", TPoint3D{});
  TCADBlock* anonymous = h.Canvas.AddBlock("*U1", TPoint3D{});
  anonymous->Flags = BlockFlagAnonymous;
  h.Script({
      {"RENAME B", "Enter old block name:"},
      {"*U1", "Enter old block name:"},
      {"chair", "Enter new block name:"},
      {"Seat", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Cannot rename block \"*U1\".", kRed));
  EXPECT_NE(h.Canvas.FindBlock("Seat"), nullptr);
  EXPECT_EQ(h.Canvas.FindBlock("Chair"), nullptr);
  const std::string current = vars.CurrentDimStyleName;
  h.Script({{"RENAME D", "Enter old dimension style name:"}, {current, "Enter new dimension style name:"},
            {"Metric", "Command:"}});
  EXPECT_EQ(vars.CurrentDimStyleName, "Metric");
  EXPECT_NE(h.Canvas.GetDimStyleLibrary()->FindByName("Metric"), nullptr);
  h.Canvas.Undo();
  EXPECT_EQ(vars.CurrentDimStyleName, current);
  // Text styles have no library yet: nothing to find.
  h.Script({{"RENAME S", "Enter old text style name:"}, {"Standard", "Enter old text style name:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Cannot find text style \"Standard\".", kRed));
}

TEST_F(RenameTest, UcsViewsFiltersAndStates) {
  TUcsFrame frame;
  InitWorldUcsFrame(frame);
  frame.Origin = TPoint3D{5, 5, 0};
  h.Canvas.GetUcsTable()->SaveFrame("Site", frame);
  frame.Name = "Site";
  h.Canvas.UcsState->SetCurrent(frame, false);
  vars.GetNamedViews().Add("Front", false, 0, 0, 10, 10, 0);
  TLayerFilter* parent = vars.LayerFilters.Add("Parent", 1);
  TLayerFilter* child = vars.LayerFilters.Add("Child", 1);
  child->ParentName = "Parent";
  vars.LayerStates.Add("Before");
  h.Script({
      {"RENAME U", "Enter old UCS name:"},
      {"site", "Enter new UCS name:"},
      {"World", "Enter new UCS name:"},
      {"Plot", "Command:"},
      {"RENAME VI", "Enter old view name:"},
      {"front", "Enter new view name:"},
      {"Elevation", "Command:"},
      {"RENAME F", "Enter old layer filter name:"},
      {"Parent", "Enter new layer filter name:"},
      {"Top", "Command:"},
      {"RENAME ST", "Enter old layer state name:"},
      {"before", "Enter new layer state name:"},
      {"After", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid name.", kRed));
  TUcsFrame found;
  EXPECT_TRUE(h.Canvas.GetUcsTable()->TryGetFrame("Plot", found));
  EXPECT_EQ(h.Canvas.UcsState->Current.Name, "Plot");
  EXPECT_EQ(vars.GetNamedViews().IndexOf("Elevation"), 0);
  EXPECT_EQ(parent->Name, "Top");
  EXPECT_EQ(child->ParentName, "Top");
  EXPECT_NE(vars.LayerStates.Find("After"), nullptr);
  h.Canvas.Undo();
  EXPECT_NE(vars.LayerStates.Find("Before"), nullptr);
}

}  // namespace
}  // namespace velmo::test
