// The property commands as a user meets them, prompt by prompt: CHPROP and
// CHANGE with every property and their refusals, CHANGE's change point,
// circle radius and elevation, MATCHPROP with its settings, SETBYLAYER with
// its mode; each run one undo step that marks the drawing modified.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/utility/CmdProps.h"
#include "entities/CADBlock.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kOlive = 32896;
constexpr TColor kBlack = 0;
constexpr TColor kDefault = 0x20000000;
constexpr std::int32_t kByLayer = 0x1000000;
constexpr std::int32_t kByBlock = 0x2000000;
constexpr std::int32_t kRedColor = 255;

class PropsCommandsTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  int Modifications = 0;
  void SetUp() override {
    h.Canvas.OnModified = [this](TCADCanvas*) { ++Modifications; };
    h.MarkHistory();
  }
  void TearDown() override { MatchPropSettings() = kMatchPropEnabled; }
  TDrawObject* Line(double Y) { return h.AddLine({0, Y, 0}, {10, Y, 0}); }
  TCADCircle* Circle(const TPoint3D& C, double R) { return h.Add(std::make_unique<TCADCircle>(&h.Canvas, C, R)); }
};

// ---------------------------------------------------------------------------
// CHPROP
// ---------------------------------------------------------------------------

TEST_F(PropsCommandsTest, ChpropWalksEveryPropertyAsOneUndoStep) {
  TDrawObject* a = Line(100);
  TDrawObject* b = Line(200);
  a->Color = kRedColor;
  h.Canvas.GetOrCreateLayer("WALL");
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  const int undo = h.UndoCount();
  const std::string property =
      "Enter property to change [Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:";
  h.Script({
      {"CHPROP", property},
      {"C", "New color [Truecolor/COlorbook] <varies>:"},
      {"BYBLOCK", "New color [Truecolor/COlorbook] <varies>:"},
      {"purple", "New color [Truecolor/COlorbook] <varies>:"},
      {"T", "Red,Green,Blue:"},
      {"10,20,30", property},
      {"C", "New color [Truecolor/COlorbook] <10,20,30>:"},
      {"", property},
      {"L", property},
      {"LA", "Enter new layer name <0>:"},
      {"NOPE", "Enter new layer name <0>:"},
      {"wall", property},
      {"LT", "Enter new linetype name <ByLayer>:"},
      {"NOSUCH", "Enter new linetype name <ByLayer>:"},
      {"Continuous", property},
      {"LTS", "Specify new linetype scale <1.0000>:"},
      {"0", "Specify new linetype scale <1.0000>:"},
      {"-1", "Specify new linetype scale <1.0000>:"},
      {"0,5", property},
      {"S", "Specify new linetype scale <0.5000>:"},
      {"", property},
      {"LW", "Enter new lineweight <ByLayer>:"},
      {"3", "Enter new lineweight <ByLayer>:"},
      {"0.25", property},
      {"TR", "Enter new transparency value (0-90) or [ByLayer] <ByLayer>:"},
      {"45.5", "Enter new transparency value (0-90) or [ByLayer] <ByLayer>:"},
      {"91", "Enter new transparency value (0-90) or [ByLayer] <ByLayer>:"},
      {"byb", "Enter new transparency value (0-90) or [ByLayer] <ByLayer>:"},
      {"45", property},
      {"TR", "Enter new transparency value (0-90) or [ByLayer] <45>:"},
      {"byl", property},
      {"M", property},
      {"PL", property},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Velmo objects have no ByBlock color.", kOlive));
  EXPECT_TRUE(h.HasMessage(
      "A color is BYLAYER, a name (red, yellow, green, cyan, blue, magenta, white), a number from 1 to 255, or "
      "red,green,blue.",
      kRed));
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"NOPE\".", kRed));
  EXPECT_TRUE(h.HasMessage("Linetype \"NOSUCH\" not found. Use LINETYPE to load it.", kRed));
  EXPECT_TRUE(h.HasMessage("Requires numeric value greater than zero.", kRed));
  EXPECT_TRUE(
      h.HasMessage("A lineweight is ByLayer, ByBlock, Default or a value in millimetres from 0 to 2.11.", kRed));
  EXPECT_TRUE(h.HasMessage("Requires an integer between 0 and 90, or ByLayer.", kRed));
  EXPECT_TRUE(h.HasMessage("Velmo objects have no ByBlock transparency.", kOlive));
  EXPECT_TRUE(h.HasMessage("Velmo objects have no material of their own; a material is set per layer (LAYER).",
                           kOlive));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  for (TDrawObject* e : {a, b}) {
    EXPECT_EQ(e->Color, 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(e->Layer->Name, "WALL");
    EXPECT_EQ(LinetypeText(*e), "Continuous");
    EXPECT_DOUBLE_EQ(e->LinetypeScale, 0.5);
    EXPECT_EQ(e->Lineweight, 25);
    EXPECT_TRUE(e->Extra().FillTranspByLayer);
  }
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "CHPROP");
  EXPECT_GT(Modifications, 0);
  h.Canvas.Undo();
  EXPECT_EQ(a->Color, kRedColor);
  EXPECT_EQ(b->Color, kByLayer);
  EXPECT_EQ(a->Layer->Name, "0");
  EXPECT_DOUBLE_EQ(a->LinetypeScale, 1.0);
  h.Canvas.Redo();
  EXPECT_EQ(a->Layer->Name, "WALL");
}

TEST_F(PropsCommandsTest, ChpropThicknessWithoutSupportAndNothingAppliedPushesNothing) {
  TDrawObject* a = Line(100);
  const int undo = h.UndoCount();
  // Selecting at the prompt; Enter at the value and the list changes nothing.
  h.Script({
      {"CHPROP", "Select objects:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("No objects selected.", kRed));
  h.Canvas.SelectObject(a);
  h.Script({{"CHPROP", "Enter property to change "
                       "[Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:"},
            {"C", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"", "Enter property to change "
                 "[Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:"},
            {"", "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo);
  // A circle has thickness, a hatch has not: the hatch is counted.
  TCADCircle* c = Circle({50, 50, 0}, 5);
  auto hatch = std::make_unique<TCADHatch>(&h.Canvas);
  hatch->AddPoint({0, 0, 0});
  hatch->AddPoint({10, 0, 0});
  hatch->AddPoint({10, 10, 0});
  a = h.Add(std::move(hatch));
  const int before = h.UndoCount();
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(c);
  h.Script({{"CHPROP", "Enter property to change "
                       "[Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:"},
            {"T", "Specify new thickness <0.0000>:"},
            {"x", "Specify new thickness <0.0000>:"},
            {"5", "Enter property to change "
                  "[Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:"}});
  EXPECT_TRUE(h.HasMessage("Requires numeric value.", kRed));
  EXPECT_TRUE(h.HasMessage("1 object(s) have no thickness.", kOlive));
  EXPECT_DOUBLE_EQ(c->Extra().Thickness, 5.0);
  // Esc keeps what was applied as one step.
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  EXPECT_EQ(h.UndoCount(), before + 1);
  h.Canvas.Undo();
  EXPECT_DOUBLE_EQ(c->Extra().Thickness, 0.0);
}

TEST_F(PropsCommandsTest, ChpropAnnotativeAndColourBooks) {
  auto hatch = std::make_unique<TCADHatch>(&h.Canvas);
  hatch->AddPoint({0, 0, 0});
  hatch->AddPoint({10, 0, 0});
  hatch->AddPoint({10, 10, 0});
  TCADHatch* ht = h.Add(std::move(hatch));
  TDrawObject* line = Line(300);
  h.Canvas.SelectObject(ht);
  h.Canvas.SelectObject(line);
  const std::string property =
      "Enter property to change [Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:";
  h.Script({{"CHPROP", property},
            {"A", "Make annotative? [Yes/No] <No>:"},
            {"maybe", "Make annotative? [Yes/No] <No>:"},
            {"Y", property},
            {"C", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"CO", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"Acme$Red", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"", property},
            {"", "Command:"}});
  EXPECT_TRUE(ht->HasAnnoReps());
  EXPECT_FALSE(line->HasAnnoReps());
  EXPECT_TRUE(h.HasMessage("1 object(s) cannot change: only text, dimensions, hatches and multileaders are "
                           "annotative, and a block reference follows its definition.",
                           kOlive));
  EXPECT_TRUE(h.HasMessage("No color books are loaded.", kOlive));
}

TEST_F(PropsCommandsTest, ChpropColourFromALoadedColourBook) {
  TDrawObject* a = Line(100);
  ColorBookHooks().Count = [] { return 1; };
  ColorBookHooks().FindBook = [](const std::string& Book) { return Book == "ACME"; };
  ColorBookHooks().Lookup = [](const std::string&, const std::string& Color, std::int32_t& Value) {
    Value = 0x123456;
    return Color == "TEAL";
  };
  h.Canvas.SelectObject(a);
  const std::string property =
      "Enter property to change [Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:";
  h.Script({{"CHPROP", property},
            {"C", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"CO", "Enter Color Book name:"},
            {"OTHER", "Enter Color Book name:"},
            {"", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"CO", "Enter Color Book name:"},
            {"ACME", "Enter color name:"},
            {"PINK", "Enter color name:"},
            {"TEAL", property},
            {"", "Command:"}});
  ColorBookHooks() = TColorBookHooks{};
  EXPECT_TRUE(h.HasMessage("Color book \"OTHER\" not found.", kRed));
  EXPECT_EQ(a->Color, 0x123456);
}

// ---------------------------------------------------------------------------
// CHANGE
// ---------------------------------------------------------------------------

TEST_F(PropsCommandsTest, ChangePointMovesTheNearerLineEndAndSetsCircleRadius) {
  TDrawObject* line = h.AddLine({0, 0, 0}, {10, 0, 0});
  TCADCircle* circle = Circle({50, 50, 0}, 5);
  h.Canvas.SelectObject(line);
  h.Canvas.SelectObject(circle);
  const int undo = h.UndoCount();
  h.Script({{"CHANGE", "Specify change point or [Properties]:"},
            {"xyz", "Specify change point or [Properties]:"},
            {"12,3", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", kRed));
  EXPECT_EQ(line->GetPoint(1), (TPoint3D{12, 3, 0}));
  EXPECT_EQ(line->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_NEAR(circle->Radius, std::hypot(38.0, 47.0), 1e-9);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "CHANGE");
  h.Canvas.Undo();
  EXPECT_EQ(line->GetPoint(1), (TPoint3D{10, 0, 0}));
  EXPECT_DOUBLE_EQ(circle->Radius, 5.0);
  // Ortho: the end moves orthogonally to the fixed end; a tie moves the first.
  h.Canvas.SetOrthoMode(true);
  h.Canvas.SelectObject(line);
  h.Script({{"CHANGE", "Specify change point or [Properties]:"}, {"12,3", "Command:"}});
  EXPECT_EQ(line->GetPoint(1), (TPoint3D{12, 0, 0}));
  h.Canvas.SetOrthoMode(false);
  h.Canvas.SelectObject(line);
  h.Script({{"CHANGE", "Specify change point or [Properties]:"}, {"6,0", "Command:"}});
  EXPECT_EQ(line->GetPoint(0), (TPoint3D{6, 0, 0}));
}

TEST_F(PropsCommandsTest, ChangeWithoutPointAsksEachCircleThenProperties) {
  TCADCircle* c1 = Circle({50, 50, 0}, 5);
  TCADCircle* c2 = Circle({150, 50, 0}, 7);
  h.Canvas.SelectObject(c1);
  h.Canvas.SelectObject(c2);
  h.Script({{"CHANGE", "Specify change point or [Properties]:"},
            {"", "Specify new circle radius <no change>:"},
            {"-2", "Specify new circle radius <no change>:"},
            {"8", "Specify new circle radius <no change>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Requires numeric value greater than zero.", kRed));
  EXPECT_DOUBLE_EQ(c1->Radius, 8.0);
  EXPECT_DOUBLE_EQ(c2->Radius, 7.0);

  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  pl->AddPoint({0, 0, 0});
  pl->AddPoint({10, 10, 0});
  TCADPolyline* poly = h.Add(std::move(pl));
  h.Canvas.SelectObject(poly);
  const std::string property =
      "Enter property to change "
      "[Color/Elev/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:";
  h.Script({{"CHANGE", "Specify change point or [Properties]:"},
            {"P", property},
            {"PL", property},
            {"E", "Specify new elevation <0.0000>:"},
            {"up", "Specify new elevation <0.0000>:"},
            {"5", property},
            {"C", "New color [Truecolor/COlorbook] <BYLAYER>:"},
            {"red", property},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Velmo objects have no plot style of their own; plot styles are color-dependent.",
                           kOlive));
  EXPECT_TRUE(h.HasMessage("Requires numeric value.", kRed));
  EXPECT_DOUBLE_EQ(poly->GetPoint(1).Z, 5.0);
  EXPECT_EQ(poly->Color, kRedColor);
  EXPECT_EQ(h.UndoText(), "CHANGE");
  h.Canvas.Undo();
  EXPECT_DOUBLE_EQ(poly->GetPoint(1).Z, 0.0);
  EXPECT_EQ(poly->Color, kByLayer);
}

// ---------------------------------------------------------------------------
// MATCHPROP
// ---------------------------------------------------------------------------

TEST_F(PropsCommandsTest, MatchpropCopiesOntoEachPickedDestination) {
  TDrawObject* source = Line(100);
  source->Color = kRedColor;
  source->SetLayer(h.Canvas.GetOrCreateLayer("SRC"));
  source->SetLinetypeScale(2.0);
  TCADCircle* circle = Circle({50, 500, 0}, 20);
  TDrawObject* other = Line(300);
  const int undo = h.UndoCount();
  h.Script({{"MATCHPROP", "Select source object:"}, {"x", "Select source object:"}});
  EXPECT_TRUE(h.HasMessage("Click the source object.", kRed));
  h.Click({5, 100, 0});
  EXPECT_EQ(h.Prompt(), "Select destination object(s) or [Settings]:");
  EXPECT_TRUE(h.HasMessage(
      "Current active settings:  Color Layer Ltype Ltscale Lineweight Dim Text Hatch Polyline Table Multileader",
      kBlack));
  h.Click({5, 100, 0});  // the source itself: ignored
  h.Click({70, 500, 0});
  h.Click({500, 900, 0});  // empty space
  h.Click({5, 300, 0});
  h.Script({{"Q", "Select destination object(s) or [Settings]:"},
            {"S", "Select destination object(s) or [Settings]:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  for (TDrawObject* e : std::vector<TDrawObject*>{circle, other}) {
    EXPECT_EQ(e->Color, kRedColor);
    EXPECT_EQ(e->Layer->Name, "SRC");
    EXPECT_DOUBLE_EQ(e->LinetypeScale, 2.0);
  }
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "MATCHPROP");
  h.Canvas.Undo();
  EXPECT_EQ(circle->Color, kByLayer);
  EXPECT_EQ(other->Layer->Name, "0");
}

TEST_F(PropsCommandsTest, MatchpropSettingsDialogAndPreselectedSource) {
  TDrawObject* source = Line(100);
  source->Color = kRedColor;
  TDrawObject* target = Line(200);
  std::int32_t shown = -1;
  ShowMatchPropSettingsProc = [&](std::int32_t& S) {
    shown = S;
    S = 0;
    return true;
  };
  h.Canvas.SelectObject(source);
  h.Script({{"MA", "Select destination object(s) or [Settings]:"}});
  EXPECT_EQ(h.SelectedCount(), 0);
  h.Script({{"S", "Select destination object(s) or [Settings]:"}});
  EXPECT_EQ(shown, kMatchPropEnabled);
  EXPECT_TRUE(h.HasMessage("Current active settings: ", kBlack));
  const int undo = h.UndoCount();
  h.Click({5, 200, 0});
  h.Enter();
  ShowMatchPropSettingsProc = nullptr;
  // Nothing chosen: nothing copied, still one step.
  EXPECT_EQ(target->Color, kByLayer);
  EXPECT_EQ(h.UndoCount(), undo + 1);
  // Without a dialog the keyword says so.
  h.Canvas.SelectObject(source);
  h.Script({{"MATCHPROP", "Select destination object(s) or [Settings]:"},
            {"S", "Select destination object(s) or [Settings]:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("The Property Settings dialog is not available.", 0x60C0));
}

TEST(MatchPropSettings, CopyRespectsMembersAndFill) {
  TCommandTestHarness h;
  auto a = std::make_unique<TCADPolyline>(&h.Canvas);
  auto b = std::make_unique<TCADPolyline>(&h.Canvas);
  for (TCADPolyline* p : {a.get(), b.get()}) {
    p->AddPoint({0, 0, 0});
    p->AddPoint({10, 0, 0});
  }
  a->SetConstantWidth(2.0);
  a->LinetypeGeneration = true;
  a->Color = kRedColor;
  a->EditExtra().FillVisible = true;
  a->EditExtra().FillPatternName = "ANSI31";
  a->SetFillTransparency(100);
  b->EditExtra().FillVisible = true;
  CopyMatchedProperties(a.get(), b.get(), 1 << mpPolyline | 1 << mpHatch);
  double w = 0.0;
  EXPECT_TRUE(b->HasConstantWidth(w));
  EXPECT_DOUBLE_EQ(w, 2.0);
  EXPECT_TRUE(b->LinetypeGeneration);
  EXPECT_EQ(b->Extra().FillPatternName, "ANSI31");
  EXPECT_EQ(b->Extra().FillAlpha, 100);
  EXPECT_EQ(b->Color, kByLayer);  // colour was not chosen
  // The source's fill off: nothing of the hatch member.
  b->EditExtra().FillPatternName = "SOLID";
  a->EditExtra().FillVisible = false;
  CopyMatchedProperties(a.get(), b.get(), 1 << mpHatch);
  EXPECT_EQ(b->Extra().FillPatternName, "SOLID");
  // The same entity or none: nothing.
  CopyMatchedProperties(a.get(), a.get(), -1);
  CopyMatchedProperties(nullptr, b.get(), -1);
}

// ---------------------------------------------------------------------------
// SETBYLAYER
// ---------------------------------------------------------------------------

TEST_F(PropsCommandsTest, SetByLayerWithByBlockAnswers) {
  TDrawObject* a = Line(100);
  TDrawObject* b = Line(200);
  TDrawObject* c = Line(300);
  a->Color = kByBlock;
  a->Lineweight = 25;
  b->Color = kRedColor;
  b->EditExtra().CustomLinetype = "BYBLOCK";
  for (TDrawObject* e : {a, b, c}) h.Canvas.SelectObject(e);
  const int undo = h.UndoCount();
  h.Script({{"SETBYLAYER", "Change ByBlock to ByLayer? [Yes/No] <Yes>:"},
            {"maybe", "Change ByBlock to ByLayer? [Yes/No] <Yes>:"},
            {"N", "Include blocks? [Yes/No] <Yes>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current active settings: Color Linetype Lineweight Material Plotstyle Transparency",
                           kDefault));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", kRed));
  EXPECT_TRUE(h.HasMessage("2 objects modified.", kDefault));
  EXPECT_EQ(a->Color, kByBlock);
  EXPECT_EQ(a->Lineweight, -1);
  EXPECT_EQ(b->Color, kByLayer);
  EXPECT_EQ(b->Extra().CustomLinetype, "BYBLOCK");
  EXPECT_EQ(h.UndoCount(), undo + 1);
  EXPECT_EQ(h.UndoText(), "SETBYLAYER");
  h.Canvas.Undo();
  EXPECT_EQ(b->Color, kRedColor);
  EXPECT_EQ(a->Lineweight, 25);
  // Yes: ByBlock too. Everything ByLayer then: nothing changes, no step.
  for (TDrawObject* e : {a, b, c}) h.Canvas.SelectObject(e);
  h.Script({{"SETBYLAYER", "Change ByBlock to ByLayer? [Yes/No] <Yes>:"},
            {"Y", "Include blocks? [Yes/No] <Yes>:"},
            {"N", "Command:"}});
  EXPECT_EQ(a->Color, kByLayer);
  EXPECT_TRUE(b->Extra().CustomLinetype.empty());
  const int after = h.UndoCount();
  h.MarkHistory();
  h.Canvas.SelectObject(c);
  h.Script({{"SETBYLAYER", "Change ByBlock to ByLayer? [Yes/No] <Yes>:"}, {"", "Include blocks? [Yes/No] <Yes>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("0 objects modified.", kDefault));
  EXPECT_EQ(h.UndoCount(), after);
}

TEST_F(PropsCommandsTest, SetByLayerSettingsAndModes) {
  TDrawObject* a = Line(100);
  a->Color = kRedColor;
  a->Lineweight = 25;
  h.Script({{"SETBYLAYER", "Select objects or [Settings]:"},
            {"S", "Enter new value for SETBYLAYERMODE <255>:"},
            {"300", "Enter new value for SETBYLAYERMODE <255>:"},
            {"1", "Select objects or [Settings]:"},
            {"5,100", "Select objects:"},
            {"", "Change ByBlock to ByLayer? [Yes/No] <No>:"},
            {"", "Include blocks? [Yes/No] <No>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current active settings: Color", kDefault));
  EXPECT_TRUE(h.HasMessage("1 object modified.", kDefault));
  EXPECT_EQ(a->Color, kByLayer);
  EXPECT_EQ(a->Lineweight, 25);
  EXPECT_EQ(TSetByLayerCmd::SetByLayerSettingsText(8 | 16 | 128),
            "Current active settings: Material Plotstyle Transparency");
}

TEST_F(PropsCommandsTest, SetByLayerIncludesBlockDefinitionsOnce) {
  // A test stand-in for block references: a line whose name is a block.
  TDrawObject* ref = Line(100);
  ref->EditExtra().Name = "OUTER";
  velmo::BlockReferenceNameProc = [](const TDrawObject& E, std::string& Name) {
    Name = E.Extra().Name;
    return !Name.empty();
  };
  TCADBlock* outer = h.Canvas.AddBlock("OUTER", TPoint3D{});
  TCADBlock* inner = h.Canvas.AddBlock("INNER", TPoint3D{});
  TCADBlock* xref = h.Canvas.AddBlock("XR", TPoint3D{});
  xref->Flags = BlockFlagXref;
  auto redIn = std::make_unique<TCADLine>(&h.Canvas);
  redIn->Color = kRedColor;
  TDrawObject* innerLine = redIn.get();
  inner->AddObject(std::move(redIn));
  for (int i = 0; i < 2; ++i) {
    auto use = std::make_unique<TCADLine>(&h.Canvas);
    use->EditExtra().Name = "INNER";
    outer->AddObject(std::move(use));
  }
  auto xrefUse = std::make_unique<TCADLine>(&h.Canvas);
  xrefUse->EditExtra().Name = "XR";
  outer->AddObject(std::move(xrefUse));
  auto xrefLine = std::make_unique<TCADLine>(&h.Canvas);
  xrefLine->Color = kRedColor;
  TDrawObject* xrefInner = xrefLine.get();
  xref->AddObject(std::move(xrefLine));
  h.Canvas.SelectObject(ref);
  h.Script({{"SETBYLAYER", "Change ByBlock to ByLayer? [Yes/No] <Yes>:"},
            {"", "Include blocks? [Yes/No] <Yes>:"},
            {"", "Command:"}});
  velmo::BlockReferenceNameProc = nullptr;
  EXPECT_TRUE(h.HasMessage("1 object modified.", kDefault));
  EXPECT_EQ(innerLine->Color, kByLayer);
  EXPECT_EQ(xrefInner->Color, kRedColor);
  h.Canvas.Undo();
  EXPECT_EQ(innerLine->Color, kRedColor);
}

}  // namespace
}  // namespace velmo::test
