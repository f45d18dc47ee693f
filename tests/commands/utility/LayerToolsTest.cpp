// The layer tools as a user meets them, prompt by prompt: isolation and its
// restore, off and freeze by picking with their Undo option and settings,
// thaw, lock and unlock, delete and select, the current layer and matching,
// copy to layer, merge, and stepping back with LAYERP.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/utility/CmdLayerTools.h"
#include "commands/utility/LayerUndo.h"
#include "core/Colors.h"
#include "core/ProcessSettings.h"
#include "entities/CADBlock.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 32768;
constexpr TColor kBlack = 0;
constexpr TColor kOrange = 0x60C0;
constexpr TColor kDefault = 0x20000000;

class LayerToolsTest : public ::testing::Test {
 protected:
  TProcessSettingsScope restore;  // the tools' settings are program-wide
  TCommandTestHarness h;
  TLayer* Layer(const std::string& Name) { return h.Canvas.FindLayer(Name); }
  TLayer* Make(const std::string& Name) { return h.Canvas.GetOrCreateLayer(Name); }
  // A horizontal line at height Y on the layer; a click at (5, Y) picks it.
  TDrawObject* LineOn(TLayer* L, double Y) {
    TDrawObject* e = h.AddLine({0, Y, 0}, {10, Y, 0});
    e->SetLayer(L);
    return e;
  }
  void SetUp() override { h.MarkHistory(); }
};

// ---------------------------------------------------------------------------
// Isolation
// ---------------------------------------------------------------------------

TEST_F(LayerToolsTest, IsolateWithPreselectionThenRestore) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  TLayer* c = Make("C");
  a->SetOn(false);
  a->SetLocked(true);
  h.Canvas.SelectObject(LineOn(a, 100));
  LineOn(b, 200);
  h.Script({{"LAYISO", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current setting: Hide layers, Viewports=Vpfreeze", kDefault));
  EXPECT_TRUE(h.HasMessage("Layer \"A\" has been isolated.", kDefault));
  EXPECT_TRUE(a->Visible);
  EXPECT_FALSE(a->Locked);
  EXPECT_FALSE(b->Visible);
  EXPECT_FALSE(Layer("0")->Visible);
  EXPECT_EQ(h.UndoText(), "LAYISO");
  // A hidden layer the user turns on by hand stays on after LAYUNISO.
  c->SetOn(true);
  h.Script({{"LAYUNISO", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Layers isolated by LAYISO command have been restored.", kDefault));
  EXPECT_FALSE(a->Visible);
  EXPECT_TRUE(a->Locked);
  EXPECT_TRUE(b->Visible);
  EXPECT_TRUE(c->Visible);
  h.MarkHistory();
  h.Script({{"LAYUNISO", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYISO not used, no layers restored.", kDefault));
}

TEST_F(LayerToolsTest, IsolateSettingsPrompts) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  LineOn(a, 100);
  LineOn(b, 200);
  h.Script({
      {"LAYISO", "Select objects on the layer(s) to be isolated or [Settings]:"},
      {"S", "Enter setting for layers not isolated [Off/Lock and fade] <Off>:"},
      {"X", "Enter setting for layers not isolated [Off/Lock and fade] <Off>:"},
      {"O", "In paper space viewport use [Vpfreeze/Off] <Vpfreeze>:"},
      {"Q", "In paper space viewport use [Vpfreeze/Off] <Vpfreeze>:"},
      {"OFF", "Select objects on the layer(s) to be isolated or [Settings]:"},
      {"S", "Enter setting for layers not isolated [Off/Lock and fade] <Off>:"},
      {"L", "Enter fade value (0-90) <50>:"},
      {"-1", "Enter fade value (0-90) <50>:"},
      {"91", "Enter fade value (0-90) <50>:"},
      {"abc", "Enter fade value (0-90) <50>:"},
      {"90", "Select objects on the layer(s) to be isolated or [Settings]:"},
      {"5,100", "Select objects:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("Current setting: Hide layers, Viewports=Off", kDefault));
  EXPECT_TRUE(h.HasMessage("Requires an integer between 0 and 90.", kRed));
  EXPECT_TRUE(h.HasMessage("Current setting: Lock layers, Fade=90", kDefault));
  // Lock and fade: the other layers are locked and stay on.
  EXPECT_TRUE(b->Visible);
  EXPECT_TRUE(b->Locked);
  EXPECT_FALSE(a->Locked);
  bool lock = false, vp = true;
  int fade = 0;
  GetLayIsoSettings(lock, fade, vp);
  EXPECT_TRUE(lock);
  EXPECT_EQ(fade, 90);
  EXPECT_FALSE(vp);
  // Enter with nothing selected ends without a word; Esc cancels.
  h.MarkHistory();
  h.Script({{"LAYISO", "Select objects on the layer(s) to be isolated or [Settings]:"}, {"", "Command:"}});
  h.Type("LAYISO");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
}

TEST_F(LayerToolsTest, IsolateCurrentAndAllOn) {
  Make("A");
  h.Script({{"LAYISOCUR", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYISOCUR: every layer off except \"0\" (1 changed).", kGreen));
  const int undo = h.UndoCount();
  h.Script({{"LAYISOCUR", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYISOCUR: only layer \"0\" was on already.", kBlack));
  EXPECT_EQ(h.UndoCount(), undo);
  h.Script({{"LAYON", "Command:"}});
  EXPECT_TRUE(h.HasMessage("All layers have been turned on.", kDefault));
  EXPECT_TRUE(Layer("A")->Visible);
}

// ---------------------------------------------------------------------------
// Off, freeze, thaw, lock
// ---------------------------------------------------------------------------

TEST_F(LayerToolsTest, OffByPickingWithUndoAndTheCurrentLayer) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  TLayer* c = Make("C");
  LineOn(a, 100);
  LineOn(b, 200);
  LineOn(c, 300);
  LineOn(Layer("0"), 400);
  const std::string main = "Select an object on the layer to be turned off or [Settings/Undo]:";
  const int undoBefore = h.UndoCount();
  h.Script({
      {"LAYOFF", main},
      {"5,100", main},
      {"5,200", main},
      {"5,300", main},
      {"U", main},
      {"U", main},
      {"5,400", "Layer \"0\" is the current layer, do you want to turn it off? [Yes/No] <No>:"},
      {"", main},
      {"5,700", main},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Current settings: Viewports=Vpfreeze, Block nesting level=Block", kDefault));
  EXPECT_TRUE(h.HasMessage("Layer \"C\" has been turned off.", kDefault));
  EXPECT_TRUE(h.HasMessage("Layer \"C\" has been turned on.", kDefault));
  EXPECT_FALSE(a->Visible);
  EXPECT_TRUE(b->Visible);
  EXPECT_TRUE(c->Visible);
  EXPECT_TRUE(Layer("0")->Visible);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "LAYOFF");
  h.MarkHistory();
  h.Script({{"LAYOFF", main}, {"U", main}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Nothing to undo.", kDefault));
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  // Yes turns the current layer off; Esc keeps the change as one step.
  h.Script({
      {"LAYOFF", main},
      {"5,400", "Layer \"0\" is the current layer, do you want to turn it off? [Yes/No] <No>:"},
      {"Y", main},
  });
  h.Esc();
  EXPECT_FALSE(Layer("0")->Visible);
  EXPECT_EQ(h.UndoCount(), undoBefore + 2);
}

TEST_F(LayerToolsTest, FreezeRefusesTheCurrentLayerAndKeepsSettings) {
  TLayer* a = Make("A");
  LineOn(a, 100);
  LineOn(Layer("0"), 400);
  const std::string main = "Select an object on a layer to be frozen or [Settings/Undo]:";
  const std::string type = "Enter setting type for [Viewports/Block selection]:";
  h.Script({
      {"LAYFRZ", main},
      {"5,400", main},
      {"S", type},
      {"V", "In paper space viewport use [Freeze/Vpfreeze] <Vpfreeze>:"},
      {"F", type},
      {"B", "Enter Block Selection nesting level [Block/Entity/None] <Block>:"},
      {"Q", "Enter Block Selection nesting level [Block/Entity/None] <Block>:"},
      {"N", type},
      {"Z", type},
      {"", main},
      {"5,100", main},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Cannot freeze layer \"0\". It is the CURRENT layer.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("Layer \"A\" has been frozen.", kDefault));
  EXPECT_TRUE(a->Frozen);
  EXPECT_FALSE(Layer("0")->Frozen);
  h.MarkHistory();
  h.Script({{"LAYFRZ", main}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Viewports=Freeze, Block nesting level=None", kDefault));
  h.Script({{"LAYTHW", "Command:"}});
  EXPECT_TRUE(h.HasMessage("All layers have been thawed.", kDefault));
  EXPECT_FALSE(a->Frozen);
  const int undo = h.UndoCount();
  h.Script({{"LAYTHW", "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo);
}

TEST_F(LayerToolsTest, LockAndUnlockByPicking) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  LineOn(a, 100);
  b->SetLocked(true);
  h.Script({
      {"LAYLCK", "Select an object on the layer to be locked:"},
      {"5,700", "Select an object on the layer to be locked:"},
      {"5,100", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Layer \"A\" has been locked.", kDefault));
  EXPECT_TRUE(a->Locked);
  // LAYULK picks on a locked layer; the other locked layers stay locked.
  h.Script({{"LAYULK", "Select an object on the layer to be unlocked:"}, {"5,100", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Layer \"A\" has been unlocked.", kDefault));
  EXPECT_FALSE(a->Locked);
  EXPECT_TRUE(b->Locked);
  h.Script({
      {"LAYULK", "Select an object on the layer to be unlocked:"},
      {"5,100", "Select an object on the layer to be unlocked:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Layer \"A\" is not locked.", kDefault));
  h.Canvas.Undo();
  EXPECT_TRUE(a->Locked);
}

// ---------------------------------------------------------------------------
// Delete, select, merge
// ---------------------------------------------------------------------------

TEST_F(LayerToolsTest, LayDelAsksAndDeletesWithObjects) {
  TLayer* a = Make("A");
  LineOn(a, 100);
  TCADBlock* block = h.Canvas.AddBlock("Blk", TPoint3D{});
  auto inner = std::make_unique<TCADLine>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  inner->SetLayer(a);
  block->AddObject(std::move(inner));
  const std::string choose = "LAYDEL: Click an object on the layer to delete, or type the layer name (Esc to cancel):";
  h.Script({
      {"LAYDEL 0", choose},
      {"Nowhere", choose},
      {"A", "LAYDEL: Delete layer \"A\" and the 1 object(s) on it? [Yes/No] <No>:"},
      {"yess", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("LAYDEL: layer \"0\" cannot be deleted.", kRed));
  EXPECT_TRUE(h.HasMessage("LAYDEL: no layer named \"NOWHERE\".", kRed));
  EXPECT_TRUE(h.HasMessage("LAYDEL: nothing deleted.", kBlack));
  ASSERT_NE(Layer("A"), nullptr);
  h.Type("LAYDEL");
  h.Click({5, 700, 0});
  h.Click({5, 100, 0});
  EXPECT_EQ(h.Prompt(), "LAYDEL: Delete layer \"A\" and the 1 object(s) on it? [Yes/No] <No>:");
  h.Script({{"yes", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYDEL: no object at that location.", kRed));
  EXPECT_TRUE(h.HasMessage("LAYDEL: layer \"A\" deleted with 1 object(s).", kGreen));
  EXPECT_TRUE(h.HasMessage("LAYDEL: 1 other object(s) on it (in blocks or other layouts) moved to layer \"0\".",
                           kBlack));
  EXPECT_EQ(Layer("A"), nullptr);
  EXPECT_EQ(h.EntityCount(), 0);
  h.Canvas.Undo();
  ASSERT_NE(Layer("A"), nullptr);
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_EQ(h.Entity(0)->Layer, Layer("A"));
  // The current layer is refused; a right click cancels.
  h.Canvas.SetCurrentLayer(Layer("A"));
  h.MarkHistory();
  h.Type("LAYDEL A");
  EXPECT_TRUE(h.HasMessage("LAYDEL: \"A\" is the current layer. Make another layer current first.", kRed));
  h.RightClick();
  EXPECT_TRUE(h.HasMessage("Cancelled.", kRed));
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(LayerToolsTest, DashLayDelCollectsLayersAndDeletesInOneStep) {
  TLayer* current = Make("Cur");
  h.Canvas.SetCurrentLayer(current);
  for (const char* name : {"Wall1", "Wall2", "Door"}) LineOn(Make(name), 100);
  LineOn(Layer("Door"), 300);
  const std::string pick = "Select object on layer to delete or [Name]:";
  const std::string pickMore = "Select object on layer to delete or [Name/Undo]:";
  const int undoBefore = h.UndoCount();
  h.Script({
      {"-LAYDEL", pick},
      {"U", pick},
      {"N", "Enter layer name or [?]:"},
      {"?", "Enter layer name or [?]:"},
      {"*", pickMore},
      {"N", "Enter layer name or [?]:"},
      {"0, Missing, Q*", pickMore},
      {"U", pickMore},
      {"5,300", pickMore},
      {"", "Do you wish to continue? [Yes/No] <No>:"},
      {"Y", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("  Wall1", kDefault));
  EXPECT_TRUE(h.HasMessage("Selected layers: Wall1, Wall2, Door.", kDefault));
  EXPECT_TRUE(h.HasMessage("Cannot delete layer \"0\": layer \"0\" cannot be deleted.", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"Missing\".", kRed));
  EXPECT_TRUE(h.HasMessage("No matching layer names found.", kRed));
  EXPECT_TRUE(h.HasMessage("Selected layers: Wall1, Wall2.", kDefault));
  EXPECT_TRUE(h.HasMessage("******** WARNING ********", kOrange));
  EXPECT_TRUE(h.HasMessage("You are about to delete 3 layers from this drawing.", kOrange));
  EXPECT_TRUE(h.HasMessage("Deleting layer \"Door\".", kDefault));
  EXPECT_TRUE(h.HasMessage("3 layers deleted.", kDefault));
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "-LAYDEL");
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 4);
  EXPECT_NE(Layer("Wall2"), nullptr);
  // Nothing chosen: Enter ends without a warning.
  h.MarkHistory();
  h.Script({{"-LAYDEL", pick}, {"", "Command:"}});
  EXPECT_FALSE(h.HasMessage("******** WARNING ********"));
}

TEST_F(LayerToolsTest, LaySelAddsToTheSelection) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  TDrawObject* a1 = LineOn(a, 100);
  LineOn(a, 150);
  TDrawObject* b1 = LineOn(b, 200);
  LineOn(b, 250);
  LineOn(Layer("0"), 300);
  h.Canvas.SelectObject(a1);
  h.Canvas.SelectObject(b1);
  h.Script({{"LAYSEL", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYSEL: 4 object(s) selected on 2 layer(s).", kGreen));
  h.Canvas.ClearSelection();
  b->SetFrozen(true);
  const std::string prompt = "LAYSEL: Click an object on the layer to select, or type the layer name (Esc to cancel):";
  h.Script({{"LAYSEL B", prompt}, {"Q", prompt}, {"a", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYSEL: layer \"B\" is locked, off or frozen; its objects cannot be selected.", kRed));
  EXPECT_TRUE(h.HasMessage("LAYSEL: no layer named \"Q\".", kRed));
  EXPECT_TRUE(h.HasMessage("LAYSEL: 2 object(s) selected on layer \"A\".", kGreen));
  EXPECT_EQ(h.SelectedCount(), 2);
}

TEST_F(LayerToolsTest, MergeLayersIntoATarget) {
  TLayer* target = Make("Target");
  std::vector<TDrawObject*> lines;
  for (const char* name : {"M1", "M2", "M3"}) lines.push_back(LineOn(Make(name), 100 + 100.0 * lines.size()));
  LineOn(target, 700);
  LineOn(Layer("0"), 800);
  const std::string merge = "Select object on layer to merge or [Name]:";
  const std::string mergeMore = "Select object on layer to merge or [Name/Undo]:";
  const std::string targetPrompt = "Select object on target layer or [Name]:";
  h.Script({
      {"LAYMRG", merge},
      {"5,100", mergeMore},
      {"5,100", mergeMore},
      {"5,800", mergeMore},
      {"N", "Enter layer name to merge or [?]:"},
      {"m*", mergeMore},
      {"U", mergeMore},
      {"N", "Enter layer name to merge or [?]:"},
      {"m3", mergeMore},
      {"", targetPrompt},
      {"N", "Enter target layer name or [?]:"},
      {"M2", targetPrompt},
      {"5,700", "Do you wish to continue? [Yes/No] <No>:"},
      {"Y", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Selected layers: M1.", kDefault));
  EXPECT_TRUE(h.HasMessage("Cannot merge layer \"0\": layer \"0\" cannot be deleted.", kRed));
  EXPECT_TRUE(h.HasMessage("Selected layers: M1, M2, M3.", kDefault));
  EXPECT_TRUE(h.HasMessage("Cannot merge a layer into itself.", kRed));
  EXPECT_TRUE(h.HasMessage("You are about to merge 3 layers into layer \"Target\".", kOrange));
  EXPECT_TRUE(h.HasMessage("Deleting layer \"M2\".", kDefault));
  EXPECT_TRUE(h.HasMessage("3 layers deleted.", kDefault));
  for (TDrawObject* e : lines) EXPECT_EQ(e->Layer, target);
  EXPECT_EQ(Layer("M1"), nullptr);
  EXPECT_EQ(h.UndoText(), "LAYMRG");
  h.Canvas.Undo();
  EXPECT_EQ(lines[0]->Layer, Layer("M1"));
  EXPECT_EQ(lines[2]->Layer, Layer("M3"));
  EXPECT_EQ(h.Canvas.GetLayers().IndexOf(Layer("M1")), 2);
  // Enter at the confirmation changes nothing.
  h.Script({
      {"LAYMRG", merge},
      {"5,100", mergeMore},
      {"", targetPrompt},
      {"5,700", "Do you wish to continue? [Yes/No] <No>:"},
      {"", "Command:"},
  });
  EXPECT_NE(Layer("M1"), nullptr);
}

// ---------------------------------------------------------------------------
// Current layer, matching, copy to layer
// ---------------------------------------------------------------------------

TEST_F(LayerToolsTest, MakeTheLayerOfAnObjectCurrent) {
  TLayer* a = Make("A");
  TLayer* f = Make("F");
  LineOn(a, 100);
  LineOn(f, 200);
  LineOn(Layer("0"), 300);
  const std::string prompt = "Select object whose layer will become current:";
  const int undo = h.UndoCount();
  h.Script({{"LAYMCUR", prompt}, {"5,300", "Command:"}});
  EXPECT_TRUE(h.HasMessage("0 is now the current layer.", kDefault));
  EXPECT_EQ(h.UndoCount(), undo);
  h.Script({{"LAYMCUR", prompt}, {"5,700", prompt}, {"5,100", "Command:"}});
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), a);
  EXPECT_EQ(h.UndoText(), "LAYMCUR");
  f->SetFrozen(true);
  h.Canvas.SelectObject(h.Entity(1));
  h.Script({{"LAYMCUR", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Cannot set frozen layer \"F\" current.", kRed));
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), a);
}

TEST_F(LayerToolsTest, MatchObjectsToALayerByPickOrName) {
  TLayer* a = Make("A");
  TLayer* spaced = Make("Two words");
  TDrawObject* e1 = LineOn(Layer("0"), 100);
  TDrawObject* e2 = LineOn(spaced, 200);
  LineOn(a, 300);
  const std::string destination = "Select object on destination layer or [Name]:";
  h.Script({
      {"LAYMCH", "Select objects to be changed:"},
      {"5,100", "Select objects:"},
      {"5,200", "Select objects:"},
      {"", destination},
      {"N", "Enter layer name:"},
      {"Nope", "Enter layer name:"},
      {"Two words", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"Nope\".", kRed));
  EXPECT_TRUE(h.HasMessage("1 object changed to layer \"Two words\".", kDefault));
  EXPECT_EQ(e1->Layer, spaced);
  h.Canvas.SelectObject(e1);
  h.Canvas.SelectObject(e2);
  h.Script({{"-LAYMCH", destination}, {"5,300", "Command:"}});
  EXPECT_TRUE(h.HasMessage("2 objects changed to layer \"A\".", kDefault));
  h.Canvas.Undo();
  EXPECT_EQ(e1->Layer, spaced);
  EXPECT_EQ(e2->Layer, spaced);
  // To the current layer.
  h.Canvas.SelectObject(e2);
  h.Script({{"LAYCUR", "Command:"}});
  EXPECT_TRUE(h.HasMessage("1 object changed to layer \"0\" (the current layer).", kDefault));
  EXPECT_EQ(e2->Layer, Layer("0"));
  EXPECT_EQ(h.SelectedCount(), 0);
}

TEST_F(LayerToolsTest, CopyToANewLayerAndMoveTheCopies) {
  TLayer* current = Make("Cur");
  current->Color = 255;
  current->Lineweight = 50;
  h.Canvas.SetCurrentLayer(current);
  TDrawObject* source = LineOn(Layer("0"), 100);
  source->SetLinetypeScale(3.0);
  h.Canvas.SelectObject(source);
  const int undoBefore = h.UndoCount();
  h.Script({
      {"-COPYTOLAYER", "Specify the destination layer name or [?/=(select object)] <Cur>:"},
      {"?", "Enter layer name(s) to list <*>:"},
      {"", "Specify the destination layer name or [?/=(select object)] <Cur>:"},
      {"a/b", "Specify the destination layer name or [?/=(select object)] <Cur>:"},
      {"New copies", "Specify base point or [Displacement/eXit] <eXit>:"},
      {"Q", "Specify base point or [Displacement/eXit] <eXit>:"},
      {"0,0", "Specify second point of displacement or <use first point as displacement>:"},
      {"5,5", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("  Cur", kDefault));
  EXPECT_TRUE(h.HasMessage("Invalid layer name.", kRed));
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", kRed));
  EXPECT_TRUE(h.HasMessage("1 object copied and placed on layer \"New copies\".", kDefault));
  const TLayer* made = Layer("New copies");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Color, 255);
  EXPECT_EQ(made->Lineweight, 50);
  ASSERT_EQ(h.EntityCount(), 2);
  TDrawObject* copy = h.Entity(1);
  EXPECT_EQ(copy->Layer, made);
  EXPECT_DOUBLE_EQ(copy->LinetypeScale, 3.0);
  EXPECT_DOUBLE_EQ(copy->GetPoint(0).X, 5.0);
  EXPECT_DOUBLE_EQ(copy->GetPoint(0).Y, 105.0);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "COPYTOLAYER");
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(LayerToolsTest, CopyToALayerOfAPickedObject) {
  TLayer* a = Make("A");
  TDrawObject* source = LineOn(Layer("0"), 100);
  LineOn(a, 300);
  h.Canvas.SelectObject(source);
  h.Script({
      {"COPYTOLAYER", "Select object on destination layer or [Name] <Name>:"},
      {"", "Specify the destination layer name or [?/=(select object)] <0>:"},
      {"=", "Select object on destination layer:"},
      {"5,300", "Specify base point or [Displacement/eXit] <eXit>:"},
      {"D", "Specify displacement <0.0000, 0.0000, 0.0000>:"},
      {"", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.Entity(2)->Layer, a);
  EXPECT_DOUBLE_EQ(h.Entity(2)->GetPoint(0).Y, 100.0);
}

// ---------------------------------------------------------------------------
// LAYERP and LAYERPMODE
// ---------------------------------------------------------------------------

TEST_F(LayerToolsTest, LayerPreviousStepsBackThroughLayerChanges) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  LineOn(a, 100);
  h.Script({{"LAYERP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("*No previous layer states*", kOrange));
  // Off, then current, then frozen: LAYERP walks back newest first.
  h.Script({{"LAYOFF", "Select an object on the layer to be turned off or [Settings/Undo]:"},
            {"5,100", "Select an object on the layer to be turned off or [Settings/Undo]:"},
            {"", "Command:"}});
  EXPECT_FALSE(a->Visible);
  h.Canvas.SelectObject(h.Entity(0));
  h.Script({{"LAYERP", "Command:"}});
  EXPECT_TRUE(a->Visible);
  EXPECT_TRUE(h.HasMessage("Restored previous layer states.", kDefault));
  EXPECT_EQ(h.UndoText(), "LAYERP");
  EXPECT_EQ(h.SelectedCount(), 0);
  // LAYERP's own step is not in the history: the next LAYERP finds none.
  h.MarkHistory();
  h.Script({{"LAYERP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("*No previous layer states*", kOrange));
  // A frozen layer that was current is thawed when it becomes current again.
  h.Script({{"LAYMCUR", "Select object whose layer will become current:"}, {"5,100", "Command:"}});
  ASSERT_EQ(h.Canvas.GetCurrentLayer(), a);
  auto undo = std::make_unique<TLayerStateUndo>(&h.Canvas, "Test");
  undo->AddLayer(a);
  undo->AddLayer(b);
  undo->CaptureCurrentLayer();
  h.Canvas.SetCurrentLayer(b);
  a->SetFrozen(true);
  b->SetName("B2");
  b->Color = 255;
  ASSERT_TRUE(TLayerStateUndo::Commit(std::move(undo)));
  h.Script({{"LAYERP", "Command:"}});
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), a);
  EXPECT_FALSE(a->Frozen);
  EXPECT_EQ(b->Name, "B2");  // a rename is not stepped back
  EXPECT_EQ(b->Color, 0xFFFFFF);
}

// Changes made with -LAYER feed the history too: LAYERP takes back the
// newest run and then the one before, whatever else is on the undo list.
TEST_F(LayerToolsTest, LayerPreviousAfterDashLayerRuns) {
  TLayer* a = Make("A");
  const std::string options =
      "Enter an option [?/Make/Set/New/Rename/ON/OFF/Color/Ltype/LWeight/TRansparency/MATerial/Plot/Freeze/Thaw/"
      "LOck/Unlock/stAte/Description/rEconcile/Xref]:";
  h.Script({{"-LAYER", options},
            {"C", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
            {"1", "Enter name list of layer(s) for color 1 (red) <0>:"},
            {"A", options},
            {"", "Command:"}});
  h.Script({{"-LAYER", options},
            {"LO", "Enter name list of layer(s) to lock or <select objects>:"},
            {"A", options},
            {"", "Command:"}});
  h.AddLine({0, 0, 0}, {1, 1, 0});  // another undo step on top
  h.Script({{"LAYERP", "Command:"}});
  EXPECT_FALSE(a->Locked);
  EXPECT_EQ(a->Color, static_cast<std::int32_t>(ACIToRGB(1)));
  h.Script({{"LAYERP", "Command:"}});
  EXPECT_EQ(a->Color, 0xFFFFFF);
  EXPECT_EQ(h.EntityCount(), 1);
}

TEST_F(LayerToolsTest, LayerPreviousModeOff) {
  TLayer* a = Make("A");
  LineOn(a, 100);
  h.Script({
      {"LAYERPMODE", "Enter LAYERP mode [ON/OFF] <ON>:"},
      {"X", "Enter LAYERP mode [ON/OFF] <ON>:"},
      {"OFF", "Command:"},
      {"LAYERPMODE", "Enter LAYERP mode [ON/OFF] <OFF>:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  h.Script({{"LAYISOCUR", "Command:"}, {"LAYERP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("LAYERP is not available: LAYERPMODE is off.", kOrange));
  h.MarkHistory();
  h.Script({{"LAYERPMODE", "Enter LAYERP mode [ON/OFF] <OFF>:"}, {"ON", "Command:"}, {"LAYERP", "Command:"}});
  EXPECT_TRUE(h.HasMessage("*No previous layer states*", kOrange));
}

TEST_F(LayerToolsTest, EveryLayerToolIsRegisteredInTheFormatCategory) {
  for (const char* name : {"LAYON", "LAYISO", "LAYISOCUR", "LAYOFF", "LAYDEL", "-LAYDEL", "LAYSEL", "LAYFRZ",
                           "LAYTHW", "LAYLCK", "LAYULK", "LAYUNISO", "LAYMCH", "-LAYMCH", "LAYMCUR", "LAYCUR",
                           "LAYERP", "LAYERPMODE", "COPYTOLAYER", "-COPYTOLAYER", "LAYMRG", "-LAYMRG"}) {
    const TCommandInfo* info = h.Registry().FindCommand(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->Category, "Format") << name;
  }
}

}  // namespace
}  // namespace velmo::test
