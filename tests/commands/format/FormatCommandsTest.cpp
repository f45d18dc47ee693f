// The one-step format commands: MAKELAYER and its colour argument,
// CURRENTLAYER, the windows of LAYER and LINETYPE, and the style commands
// with and without a host that opens their dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/format/FormatCommands.h"
#include "core/Colors.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 0x008000;
constexpr TColor kOrange = 0x60C0;

std::int32_t Aci(int Index) { return static_cast<std::int32_t>(ACIToRGB(Index)); }

class FormatCommandsTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  void TearDown() override {
    ShowLayersFormProc = nullptr;
    ShowLinetypesFormProc = nullptr;
  }
};

TEST_F(FormatCommandsTest, MakeLayerWithColours) {
  struct TCase {
    std::string Line;
    std::string Layer;
    std::int32_t Color;
    bool Note;
  };
  const std::vector<TCase> cases = {
      {"MAKELAYER \"Two words\" 3", "Two words", Aci(3), false},
      {"MAKELAYER P1 purple", "P1", Aci(7), true},
      {"MAKELAYER P2 0", "P2", Aci(7), true},
      {"MAKELAYER P3 300", "P3", Aci(7), true},
      {"MAKELAYER P4 black", "P4", Aci(7), false},
      {"MAKELAYER P5 Cyan extra", "P5", Aci(4), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    h.MarkHistory();
    h.Line(c.Line);
    const TLayer* layer = h.Canvas.FindLayer(c.Layer);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Name, c.Layer);
    EXPECT_EQ(layer->Color, c.Color);
    EXPECT_EQ(h.LastMessage(), "Layer \"" + c.Layer + "\" created.");
    const std::vector<std::string> m = h.Messages();
    EXPECT_EQ(m.size() >= 2 && m[m.size() - 2].find("Unrecognised colour") == 0, c.Note);
  }
  EXPECT_TRUE(h.HasMessage("Layer \"P5\" created.", kGreen));
  h.MarkHistory();
  h.Line("MAKELAYER p5 red");
  EXPECT_TRUE(h.HasMessage("Layer \"p5\" already exists.", kOrange));
  EXPECT_EQ(h.Canvas.FindLayer("P5")->Color, Aci(4));
  h.Line("MAKELAYER");
  EXPECT_TRUE(h.HasMessage("Usage: MAKELAYER name [color]", kRed));
  // A wildcard pattern is refused, not made a layer no list could name.
  h.Line("MAKELAYER W*");
  EXPECT_TRUE(h.HasMessage("Invalid layer name \"W*\".", kRed));
  EXPECT_EQ(h.Canvas.FindLayer("W*"), nullptr);
  EXPECT_EQ(h.UndoCount(), 0);
  bool unrecognised = false;
  EXPECT_EQ(ParseMakeLayerColor("", unrecognised), Aci(7));
  EXPECT_FALSE(unrecognised);
}

TEST_F(FormatCommandsTest, CurrentLayer) {
  TLayer* a = h.Canvas.GetOrCreateLayer("A b");
  TLayer* frozen = h.Canvas.GetOrCreateLayer("F");
  frozen->Frozen = true;
  a->Visible = false;
  h.Line("CURRENTLAYER \"A b\"");
  EXPECT_TRUE(h.HasMessage("Current layer: \"A b\".", kGreen));
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), a);
  EXPECT_FALSE(a->Visible);  // an off layer stays off
  h.Line("CLAYER f");
  EXPECT_TRUE(h.HasMessage("Layer \"f\" is frozen \xE2\x80\x94 cannot be the current layer.", kRed));
  EXPECT_EQ(h.Canvas.GetCurrentLayer(), a);
  h.Line("CURRENTLAYER Missing");
  EXPECT_TRUE(h.HasMessage("Layer \"Missing\" not found.", kRed));
  h.Line("CURRENTLAYER");
  EXPECT_TRUE(h.HasMessage("Usage: CURRENTLAYER name", kRed));
  EXPECT_EQ(h.UndoCount(), 0);
}

TEST_F(FormatCommandsTest, DialogsThroughHandlersHostOrNotes) {
  struct TCase {
    std::string Command;
    std::string Note;
  };
  const std::vector<TCase> notes = {{"LAYER", "LAYER: dialog not available"},
                                    {"LINETYPE", "LINETYPE: dialog not available"},
                                    {"STYLE", "TEXTSTYLE: dialog not available"},
                                    {"DIMSTYLE", "DIMSTYLE: dialog not available"},
                                    {"POINTSTYLE", "POINTSTYLE: dialog not available"},
                                    {"PLOTSTYLE", "PLOTSTYLE: dialog not available"},
                                    {"PROPERTIES", "PROPERTIES: use View menu or Ctrl+1"}};
  for (const TCase& c : notes) {
    SCOPED_TRACE(c.Command);
    h.Script({{c.Command, "Command:"}});
    EXPECT_TRUE(h.HasMessage(c.Note, kOrange));
  }
  std::vector<std::string> actions, shown;
  h.Context().OnHostAction = [&actions](const std::string& Action) {
    actions.push_back(Action);
    return true;
  };
  ShowLayersFormProc = [&shown](TCADCanvas*) { shown.push_back("layers"); };
  ShowLinetypesFormProc = [&shown](TCADCanvas*) { shown.push_back("linetypes"); };
  h.MarkHistory();
  for (const char* command : {"LA", "LT", "ST", "POINTSTYLE", "PLOTSTYLE", "PR", "D"}) h.Line(command);
  EXPECT_EQ(actions, (std::vector<std::string>{"TextStyle", "PointStyle", "PlotStyle", "Properties"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"layers", "linetypes"}));
  // DIMSTYLE has no host-action fallback.
  EXPECT_TRUE(h.HasMessage("DIMSTYLE: dialog not available", kOrange));
  EXPECT_EQ(h.Messages().size(), 1u);  // the DIMSTYLE note alone
  int dimStyles = 0;
  h.Context().OnDimStyle = [&dimStyles] { ++dimStyles; };
  h.Line("DIMSTYLE");
  EXPECT_EQ(dimStyles, 1);
}

}  // namespace
}  // namespace velmo::test
