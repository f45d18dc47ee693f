// -LAYER as a user meets it: every option's prompts and messages in one
// walk, the rules for the current layer (OFF asks, Freeze refuses, Set
// refuses a frozen layer), name lists with patterns, rename, the value
// options, one undo step for a whole run, and the layer properties kept by a
// save and reopen of the native drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/format/CmdDashLayer.h"
#include "commands/format/LayerText.h"
#include "commands/utility/CmdProps.h"
#include "commands/utility/LayerUndo.h"
#include "core/Colors.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObjectClasses.h"
#include "entities/Layer.h"
#include "formats/native/VLMLDocument.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kOrange = 0x60C0;
constexpr TColor kDefault = 0x20000000;

const std::string kOptionPrompt =
    "Enter an option [?/Make/Set/New/Rename/ON/OFF/Color/Ltype/LWeight/TRansparency/MATerial/Plot/Freeze/Thaw/"
    "LOck/Unlock/stAte/Description/rEconcile/Xref]:";

std::int32_t Aci(int Index) { return static_cast<std::int32_t>(ACIToRGB(Index)); }

class DashLayerTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TLayer* Layer(const std::string& Name) { return h.Canvas.FindLayer(Name); }
  TLayer* Make(const std::string& Name) { return h.Canvas.GetOrCreateLayer(Name); }
};

// Every prompt of every option, in one run, with the message each answer
// writes; the whole run is one undo step.
TEST_F(DashLayerTest, EveryOptionPromptsAndAppliesAsOneUndoStep) {
  Make("A");
  Make("B");
  const int undoBefore = h.UndoCount();
  h.MarkHistory();
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"N", "Enter name list for new layer(s):"},
      {"Walls,Doors", kOptionPrompt},
      {"C", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"red", "Enter name list of layer(s) for color 1 (red) <0>:"},
      {"Walls", kOptionPrompt},
      {"C", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"T", "Red, Green, Blue:"},
      {"1,2,3", "Enter name list of layer(s) for color 1,2,3 <0>:"},
      {"Doors", kOptionPrompt},
      {"L", "Enter a loaded linetype name or [?] <Continuous>:"},
      {"hidden", "Enter name list of layer(s) for linetype \"Hidden\" <0>:"},
      {"Walls", kOptionPrompt},
      {"LW", "Enter lineweight (0.0mm - 2.11mm):"},
      {"0.26mm", "Enter name list of layer(s) for lineweight 0.25mm <0>:"},
      {"Walls", kOptionPrompt},
      {"TR", "Enter transparency value (0-90):"},
      {"40", "Enter name list of layer(s) for transparency 40% <0>:"},
      {"Walls", kOptionPrompt},
      {"P", "Enter a plotting preference [Plot/No plot] <Plot>:"},
      {"N", "Enter layer name(s) for this plot preference <0>:"},
      {"Doors", kOptionPrompt},
      {"D", "Enter layer description:"},
      {"Outer walls", "Enter name list of layer(s) to apply description or <select objects>:"},
      {"Walls", kOptionPrompt},
      {"F", "Enter name list of layer(s) to freeze or <select objects>:"},
      {"A", kOptionPrompt},
      {"T", "Enter name list of layer(s) to thaw:"},
      {"A", kOptionPrompt},
      {"LO", "Enter name list of layer(s) to lock or <select objects>:"},
      {"B", kOptionPrompt},
      {"U", "Enter name list of layer(s) to unlock or <select objects>:"},
      {"B", kOptionPrompt},
      {"OFF", "Enter name list of layer(s) to turn off or <select objects>:"},
      {"A", kOptionPrompt},
      {"ON", "Enter name list of layer(s) to turn On:"},
      {"A", kOptionPrompt},
      {"M", "Enter name for new layer (becomes the current layer) <0>:"},
      {"Site", kOptionPrompt},
      {"S", "Enter layer name to make current or <select object>:"},
      {"Walls", kOptionPrompt},
      {"R", "Enter layer to rename:"},
      {"Doors", "Enter new layer name:"},
      {"Openings", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Current layer:  \"0\"", kDefault));
  const TLayer* walls = Layer("Walls");
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(walls->Color, Aci(1));
  EXPECT_TRUE(walls->Visible);
  EXPECT_EQ(walls->LineType, ltHidden);
  EXPECT_EQ(walls->Lineweight, 25);
  EXPECT_EQ(walls->Transparency, 40);
  EXPECT_EQ(walls->Description, "Outer walls");
  const TLayer* openings = Layer("Openings");
  ASSERT_NE(openings, nullptr);
  EXPECT_EQ(Layer("Doors"), nullptr);
  EXPECT_EQ(openings->Color, 1 + 2 * 256 + 3 * 65536);
  EXPECT_FALSE(openings->Printable);
  EXPECT_FALSE(Layer("A")->Frozen);
  EXPECT_TRUE(Layer("A")->Visible);
  EXPECT_FALSE(Layer("B")->Locked);
  EXPECT_EQ(Layer("Site")->Color, Aci(7));
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), walls);
  // One step for the whole run; undone, the created layers go and the
  // current layer comes back.
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "-LAYER");
  h.Canvas.Undo();
  EXPECT_EQ(Layer("Walls"), nullptr);
  EXPECT_EQ(Layer("Openings"), nullptr);
  EXPECT_EQ(Layer("Site"), nullptr);
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), Layer("0"));
  h.Canvas.Redo();
  ASSERT_NE(Layer("Walls"), nullptr);
  EXPECT_EQ(Layer("Walls")->Lineweight, 25);
  EXPECT_EQ(Layer("Openings")->Color, 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), Layer("Walls"));
}

TEST_F(DashLayerTest, EnterAtOnceLeavesNoUndoStep) {
  const int before = h.UndoCount();
  h.Script({{"-LA", kOptionPrompt}, {"", "Command:"}});
  EXPECT_EQ(h.UndoCount(), before);
}

TEST_F(DashLayerTest, OptionAbbreviations) {
  struct TCase {
    std::string Answer;
    std::string Prompt;
  };
  const std::vector<TCase> cases = {
      {"MA", "Enter name for new layer (becomes the current layer) <0>:"},
      {"MAT", "Enter material name or [?] <Global>:"},
      {"E", "Enter name list of layer(s) to reconcile or [?]:"},
      {"?", "Enter layer name(s) to list <*>:"},
      {"zz", kOptionPrompt},
      {"X", kOptionPrompt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Answer);
    h.Script({{"-LAYER", kOptionPrompt}, {c.Answer, c.Prompt}});
    h.Esc();
  }
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("Velmo does not load xrefs: there are no xref layer overrides to reset.", kOrange));
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  // Without the layer-state command the stAte option says so.
  h.MarkHistory();
  h.Script({{"-LAYER", kOptionPrompt}, {"A", kOptionPrompt}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Layer states are not available: the LAYERSTATE command is not loaded.", kRed));
}

TEST_F(DashLayerTest, OffOfTheCurrentLayerAsksFirst) {
  Make("A");
  Make("B");
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"OFF", "Enter name list of layer(s) to turn off or <select objects>:"},
      {"0,A", "Really want layer 0 (the CURRENT layer) off? <N>"},
      {"", kOptionPrompt},
  });
  EXPECT_TRUE(Layer("0")->Visible);
  EXPECT_FALSE(Layer("A")->Visible);
  h.Script({
      {"OFF", "Enter name list of layer(s) to turn off or <select objects>:"},
      {"*", "Really want layer 0 (the CURRENT layer) off? <N>"},
      {"Y", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_FALSE(Layer("0")->Visible);
  EXPECT_FALSE(Layer("B")->Visible);
}

TEST_F(DashLayerTest, FreezeEverythingSparesTheCurrentLayer) {
  Make("A");
  Make("B");
  h.MarkHistory();
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"F", "Enter name list of layer(s) to freeze or <select objects>:"},
      {"*", kOptionPrompt},
      {"S", "Enter layer name to make current or <select object>:"},
      {"a", kOptionPrompt},
      {"S", "Enter layer name to make current or <select object>:"},
      {"Nowhere", "Enter layer name to make current or <select object>:"},  // upper-cased by the command line
      {"", "Select object:"},
      {"", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Cannot freeze layer \"0\".  It is the CURRENT layer.", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot set frozen layer \"A\" current.", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"NOWHERE\".", kRed));
  EXPECT_FALSE(Layer("0")->Frozen);
  EXPECT_TRUE(Layer("A")->Frozen);
  EXPECT_TRUE(Layer("B")->Frozen);
}

TEST_F(DashLayerTest, NameListsNewLayersAndRename) {
  Make("Wall-1");
  Make("Wall-2");
  h.MarkHistory();
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"N", "Enter name list for new layer(s):"},
      {"A,B,,A,\"Bad*\"", kOptionPrompt},
      {"LO", "Enter name list of layer(s) to lock or <select objects>:"},
      {"wall-?,Q*,Missing", kOptionPrompt},
      {"R", "Enter layer to rename:"},
      {"0", kOptionPrompt},
      {"R", "Enter layer to rename:"},
      {"Nothing", "Enter layer to rename:"},
      {"a", "Enter new layer name:"},
      {"B", "Enter new layer name:"},
      {"x|y", "Enter new layer name:"},
      {"A", kOptionPrompt},
      {"R", "Enter layer to rename:"},
      {"A", "Enter new layer name:"},
      {"a", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Layer \"A\" already exists.", kOrange));
  EXPECT_TRUE(h.HasMessage("Invalid layer name \"Bad*\".", kRed));
  EXPECT_TRUE(h.HasMessage("No matching layer names found.", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"MISSING\".", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot rename layer \"0\".", kRed));
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"NOTHING\".", kRed));
  EXPECT_TRUE(h.HasMessage("Layer \"B\" already exists.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid layer name.", kRed));
  EXPECT_TRUE(Layer("Wall-1")->Locked);
  EXPECT_TRUE(Layer("Wall-2")->Locked);
  // A change of letter case alone is a rename, and undone as one.
  ASSERT_NE(Layer("a"), nullptr);
  EXPECT_EQ(Layer("a")->Name, "a");
  h.Canvas.Undo();
  EXPECT_EQ(Layer("A"), nullptr);
  EXPECT_EQ(Layer("B"), nullptr);
}

TEST_F(DashLayerTest, ListingOfLayers) {
  TLayer* a = Make("A");
  a->Color = Aci(3);
  a->Frozen = true;
  a->Printable = false;
  a->Lineweight = 50;
  a->CustomLinetype = "FENCE";
  h.MarkHistory();
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"?", "Enter layer name(s) to list <*>:"},
      {"", kOptionPrompt},
      {"", "Command:"},
  });
  const std::vector<std::string> expected = {
      "Layer name                State                  Color        Linetype            Lineweight",
      "\"0\"                       On                     7 (white)    \"Continuous\"        Default",
      "\"A\"                       On Frozen No plot      3 (green)    \"FENCE\"             0.50mm",
      "Current layer:  \"0\"",
  };
  std::vector<std::string> got;
  for (const std::string& m : h.Messages())
    if (m.find("Layer name") == 0 || m.find('"') == 0 || m.find("Current layer:  ") == 0) got.push_back(m);
  // The first "Current layer" line comes from the command's start.
  ASSERT_GE(got.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(expected.size()), got.end()), expected);
}

TEST_F(DashLayerTest, ValueOptionsRefuseBadAnswers) {
  h.MarkHistory();
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"C", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"BYLAYER", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"256", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"CO", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"T", "Red, Green, Blue:"},
      {"255", "Red, Green, Blue:"},
      {"255,0,0", "Enter name list of layer(s) for color 1 (red) <0>:"},
      {"", kOptionPrompt},
      {"L", "Enter a loaded linetype name or [?] <Continuous>:"},
      {"Wiggly", "Enter a loaded linetype name or [?] <Continuous>:"},
      {"dot", "Enter name list of layer(s) for linetype \"Dotted\" <0>:"},
      {"", kOptionPrompt},
      {"LW", "Enter lineweight (0.0mm - 2.11mm):"},
      {"2.2", "Enter lineweight (0.0mm - 2.11mm):"},
      {"abc", "Enter lineweight (0.0mm - 2.11mm):"},
      {"0", "Enter name list of layer(s) for lineweight 0.00mm <0>:"},
      {"", kOptionPrompt},
      {"TR", "Enter transparency value (0-90):"},
      {"91", "Enter transparency value (0-90):"},
      {"", "Enter transparency value (0-90):"},
      {"90", "Enter name list of layer(s) for transparency 90% <0>:"},
      {"", kOptionPrompt},
      {"P", "Enter a plotting preference [Plot/No plot] <Plot>:"},
      {"Q", "Enter a plotting preference [Plot/No plot] <Plot>:"},
      {"", "Enter layer name(s) for this plot preference <0>:"},
      {"", kOptionPrompt},
      {"MAT", "Enter material name or [?] <Global>:"},
      {"?", "Enter material name or [?] <Global>:"},
      {"Brick", "Enter material name or [?] <Global>:"},
      {"global", "Enter name list of layer(s) for material \"Global\" <0>:"},
      {"", kOptionPrompt},
      {"", "Command:"},
  });
  const std::string hint = "A color is a name (red, yellow, green, cyan, blue, magenta, white) or a number from 1 to 255.";
  const std::vector<std::string> messages = h.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), hint), 2);
  EXPECT_TRUE(h.HasMessage("No color books are loaded.", kOrange));
  EXPECT_TRUE(h.HasMessage("Requires three integers from 0 to 255, separated by commas.", kRed));
  EXPECT_TRUE(h.HasMessage("Linetype \"WIGGLY\" not found. Use the LINETYPE command to load it.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid lineweight.", kRed));
  EXPECT_TRUE(h.HasMessage("Requires an integer between 0 and 90.", kRed));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("  \"Global\"", kDefault));
  EXPECT_TRUE(h.HasMessage("Cannot find material \"Brick\".", kRed));
  const TLayer* zero = Layer("0");
  EXPECT_EQ(zero->Color, 255);
  EXPECT_EQ(zero->LineType, ltDotted);
  EXPECT_EQ(zero->Lineweight, 0);
  EXPECT_EQ(zero->Transparency, 90);
  EXPECT_TRUE(zero->Printable);
}

TEST_F(DashLayerTest, ColourWithMinusTurnsTheLayersOff) {
  Make("A");
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"C", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"-1", "Enter name list of layer(s) for color 1 (red) <0>:"},
      {"A", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_EQ(Layer("A")->Color, Aci(1));
  EXPECT_FALSE(Layer("A")->Visible);
}

TEST_F(DashLayerTest, SelectingObjectsNamesTheirLayers) {
  TLayer* a = Make("A");
  TDrawObject* line = h.AddLine({100, 100, 0}, {200, 100, 0});
  line->SetLayer(a);
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"S", "Enter layer name to make current or <select object>:"},
      {"", "Select object:"},
      {"500,500", "Select object:"},
      {"150,100", kOptionPrompt},
      {"LO", "Enter name list of layer(s) to lock or <select objects>:"},
      {"", "Select objects:"},
      {"150,100", "Select objects:"},
      {"", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), a);
  EXPECT_TRUE(a->Locked);
  EXPECT_EQ(h.SelectedCount(), 0);
}

TEST_F(DashLayerTest, MaterialAndReconcileAreTheirOwnUndoSteps) {
  TLayer* a = Make("A");
  a->Unreconciled = true;
  a->Material = "Oak";
  h.MarkHistory();
  const int before = h.UndoCount();
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"E", "Enter name list of layer(s) to reconcile or [?]:"},
      {"?", "Enter name list of layer(s) to reconcile or [?]:"},
      {"*", kOptionPrompt},
      {"MAT", "Enter material name or [?] <Global>:"},
      {"", "Enter name list of layer(s) for material \"Global\" <0>:"},
      {"A", kOptionPrompt},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Unreconciled layers:", kDefault));
  EXPECT_TRUE(h.HasMessage("  \"A\"", kDefault));
  EXPECT_TRUE(h.HasMessage("1 layer(s) reconciled.", kDefault));
  EXPECT_FALSE(a->Unreconciled);
  EXPECT_EQ(a->Material, "");
  EXPECT_EQ(h.UndoCount(), before + 2);
  h.Canvas.Undo();
  EXPECT_EQ(a->Material, "Oak");
  h.Canvas.Undo();
  EXPECT_TRUE(a->Unreconciled);
}

// What -LAYER sets survives a save and a reopen of the native drawing, plain
// and compressed.
TEST_F(DashLayerTest, LayerPropertiesSurviveSaveAndReopen) {
  RegisterCoreEntityClasses();
  RegisterNativeDrawingFiles();
  TempDir dir;
  h.Script({
      {"-LAYER", kOptionPrompt},
      {"M", "Enter name for new layer (becomes the current layer) <0>:"},
      {"Walls", kOptionPrompt},
      {"C", "Enter color name or number (1-255) or [Truecolor/COlorbook]:"},
      {"10,20,30", "Enter name list of layer(s) for color 10,20,30 <Walls>:"},
      {"", kOptionPrompt},
      {"L", "Enter a loaded linetype name or [?] <Continuous>:"},
      {"center", "Enter name list of layer(s) for linetype \"Center\" <Walls>:"},
      {"", kOptionPrompt},
      {"LW", "Enter lineweight (0.0mm - 2.11mm):"},
      {"0.5", "Enter name list of layer(s) for lineweight 0.50mm <Walls>:"},
      {"", kOptionPrompt},
      {"TR", "Enter transparency value (0-90):"},
      {"35", "Enter name list of layer(s) for transparency 35% <Walls>:"},
      {"", kOptionPrompt},
      {"P", "Enter a plotting preference [Plot/No plot] <Plot>:"},
      {"N", "Enter layer name(s) for this plot preference <Walls>:"},
      {"", kOptionPrompt},
      {"D", "Enter layer description:"},
      {"Load-bearing walls", "Enter name list of layer(s) to apply description or <select objects>:"},
      {"Walls", kOptionPrompt},
      {"N", "Enter name list for new layer(s):"},
      {"Hidden1,Frozen1,Locked1", kOptionPrompt},
      {"OFF", "Enter name list of layer(s) to turn off or <select objects>:"},
      {"Hidden1", kOptionPrompt},
      {"F", "Enter name list of layer(s) to freeze or <select objects>:"},
      {"Frozen1", kOptionPrompt},
      {"LO", "Enter name list of layer(s) to lock or <select objects>:"},
      {"Locked1", kOptionPrompt},
      {"", "Command:"},
  });
  for (const char* name : {"drawing.vlxml", "drawing.vlz"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir / name).string();
    h.Canvas.SaveDrawingFile(path);
    TCADCanvas reopened;
    reopened.LoadDrawingFile(path);
    const TLayer* walls = reopened.FindLayer("Walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->Color, 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(walls->LineType, ltCenter);
    EXPECT_EQ(walls->Lineweight, 50);
    EXPECT_EQ(walls->Transparency, 35);
    EXPECT_FALSE(walls->Printable);
    EXPECT_EQ(walls->Description, "Load-bearing walls");
    EXPECT_EQ(reopened.GetCurrentLayer(), walls);
    EXPECT_FALSE(reopened.FindLayer("Hidden1")->Visible);
    EXPECT_TRUE(reopened.FindLayer("Frozen1")->Frozen);
    EXPECT_TRUE(reopened.FindLayer("Locked1")->Locked);
  }
}

// The small routines the layer commands share.
TEST(LayerTextTest, NamesColoursLineweights) {
  struct TName {
    std::string Name;
    bool Valid;
  };
  for (const TName& c : std::vector<TName>{{"Walls", true},
                                           {"  ", false},
                                           {"", false},
                                           {"A B", true},
                                           {"A#1", true},
                                           {"a<b", false},
                                           {"a=b", false},
                                           {"a`b", false},
                                           {std::string(255, 'x'), true},
                                           {std::string(256, 'x'), false}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsValidLayerName(c.Name), c.Valid);
  }
  EXPECT_TRUE(IsNamePattern("W*"));
  EXPECT_TRUE(IsNamePattern("[ab]"));
  EXPECT_FALSE(IsNamePattern("Walls"));
  EXPECT_EQ(LayerColorText(Aci(1)), "1 (red)");
  EXPECT_EQ(LayerColorText(Aci(7)), "7 (white)");
  EXPECT_EQ(LayerColorText(1 + 2 * 256 + 3 * 65536), "1,2,3");
  EXPECT_EQ(LineweightText(-3), "Default");
  EXPECT_EQ(LineweightText(25), "0.25mm");
  EXPECT_EQ(LineweightText(211), "2.11mm");
  EXPECT_EQ(MaterialDisplayName(""), "Global");
  TLayer layer("L");
  SetLayerLinetype(layer, "dashdot");
  EXPECT_EQ(layer.LineType, ltDashDot);
  EXPECT_EQ(LayerLinetypeText(layer), "DashDot");
  SetLayerLinetype(layer, "FENCE");
  EXPECT_EQ(layer.LineType, ltSolid);
  EXPECT_EQ(LayerLinetypeText(layer), "FENCE");
  EXPECT_EQ(ResolveLinetypeName(nullptr, "divide"), "DashDotDot");
  EXPECT_EQ(ResolveLinetypeName(nullptr, " dot "), "Dotted");
  EXPECT_EQ(ResolveLinetypeName(nullptr, "Nothing"), "");
}

}  // namespace
}  // namespace velmo::test
