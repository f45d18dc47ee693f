// The drawing variables: notifying setters, defaults, layers and linetypes.
#include "entities/CADDrawingVars.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "entities/CADDimStyle.h"
#include "support/ProcessSettingsScope.h"

namespace {

class DrawingVarsTest : public ::testing::Test {
 protected:
  TCADDrawingVars vars;
  int changes = 0;
  void SetUp() override {
    vars.OnChange = [this](TCADDrawingVars* Sender) {
      EXPECT_EQ(Sender, &vars);
      ++changes;
    };
  }
};

TEST_F(DrawingVarsTest, DefaultsAfterConstruction) {
  TCADDrawingVars fresh;
  EXPECT_EQ(fresh.Layers.Count(), 0);
  EXPECT_EQ(fresh.CurrentLayer, nullptr);
  ASSERT_EQ(fresh.Linetypes.Count(), 1);
  EXPECT_EQ(fresh.Linetypes[0]->Name, "Continuous");
  EXPECT_EQ(fresh.Linetypes[0]->Description, "Solid line");
  EXPECT_TRUE(fresh.Linetypes[0]->Builtin);
  EXPECT_EQ(fresh.LayerIndexStamp, -1);
  EXPECT_EQ(fresh.LtScale, 1.0);
  EXPECT_EQ(fresh.CELTScale, 1.0);
  EXPECT_EQ(fresh.PointSize, 0.15);
  EXPECT_EQ(fresh.PointStyle, psCrossCircle);
  EXPECT_EQ(fresh.CurrentDimStyleName, "ISO-25");
  EXPECT_EQ(fresh.LimMin, (TPoint3D{-500, -500, 0}));
  EXPECT_EQ(fresh.LimMax, (TPoint3D{500, 500, 0}));
}

TEST_F(DrawingVarsTest, CeltscaleIsClampedAndNotifiesOnlyOnChange) {
  struct Case {
    double value, stored;
    int changes;
  } cases[] = {
      {0.0, 0.0001, 1},   // clamped up, a change
      {0.0, 0.0001, 0},   // the same again: no notification
      {-3.0, 0.0001, 0},  // clamps to the stored value
      {2.0, 2.0, 1},
      {1e12, 1e9, 1},
  };
  for (const auto& c : cases) {
    changes = 0;
    vars.SetCELTScale(c.value);
    EXPECT_EQ(vars.CELTScale, c.stored) << c.value;
    EXPECT_EQ(changes, c.changes) << c.value;
  }
}

TEST_F(DrawingVarsTest, SettersNotifyWhenTheValueDiffers) {
  TLayer other("Other");
  struct Step {
    const char* what;
    std::function<void()> run;
    int changes;
  } steps[] = {
      {"LtScale new", [&] { vars.SetLtScale(2.0); }, 1},
      {"LtScale same", [&] { vars.SetLtScale(2.0); }, 0},
      {"LtScale NaN", [&] { vars.SetLtScale(std::numeric_limits<double>::quiet_NaN()); }, 1},
      {"LtScale NaN again", [&] { vars.SetLtScale(std::numeric_limits<double>::quiet_NaN()); }, 1},
      {"PointSize", [&] { vars.SetPointSize(0.15); }, 0},
      {"PointSize new", [&] { vars.SetPointSize(1.5); }, 1},
      {"PointStyle same", [&] { vars.SetPointStyle(psCrossCircle); }, 0},
      {"PointStyle new", [&] { vars.SetPointStyle(psDot); }, 1},
      {"dim style other case", [&] { vars.SetCurrentDimStyleName("iso-25"); }, 1},
      {"dim style same", [&] { vars.SetCurrentDimStyleName("iso-25"); }, 0},
      {"layer", [&] { vars.SetCurrentLayer(&other); }, 1},
      {"layer same", [&] { vars.SetCurrentLayer(&other); }, 0},
      {"layer none", [&] { vars.SetCurrentLayer(nullptr); }, 1},
  };
  for (const auto& s : steps) {
    changes = 0;
    s.run();
    EXPECT_EQ(changes, s.changes) << s.what;
  }
}

TEST_F(DrawingVarsTest, ResetToDefaultsRestoresValuesNotTables) {
  TLayer* l = vars.GetOrCreateLayer("Keep");
  vars.SetCurrentLayer(l);
  vars.SetLtScale(5.0);
  vars.SetCELTScale(3.0);
  vars.SetPointStyle(psX);
  vars.SetCurrentDimStyleName("Mine");
  vars.LimMax = TPoint3D{1, 1, 0};
  changes = 0;
  vars.ResetToDefaults();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(vars.LtScale, 1.0);
  EXPECT_EQ(vars.CELTScale, 1.0);
  EXPECT_EQ(vars.PointStyle, psCrossCircle);
  EXPECT_EQ(vars.CurrentDimStyleName, "ISO-25");
  EXPECT_EQ(vars.LimMax, (TPoint3D{500, 500, 0}));
  EXPECT_EQ(vars.CurrentLayer, l);
  EXPECT_EQ(vars.Layers.Count(), 1);
}

TEST_F(DrawingVarsTest, FindLayerIgnoresCaseAndPrefersTheEarlierLayer) {
  TLayer* upper = vars.GetOrCreateLayer("Walls");
  vars.Layers.Add(new TLayer("WALLS"));  // same name in another case, later
  EXPECT_EQ(vars.FindLayer("walls"), upper);
  EXPECT_EQ(vars.FindLayer(""), nullptr);
  EXPECT_EQ(vars.FindLayer("Doors"), nullptr);
  EXPECT_EQ(vars.GetOrCreateLayer("wALLS"), upper);
  ASSERT_EQ(vars.Layers.Count(), 2);
  upper->SetName("Fences");  // renaming makes the index rebuild
  EXPECT_EQ(vars.FindLayer("walls"), vars.Layers[1]);
  EXPECT_EQ(vars.FindLayer("fences"), upper);
}

TEST_F(DrawingVarsTest, ALayerIndexStaysHonestWhenATestPutsTheSettingsBack) {
  // The index is built, then a layer is renamed inside a scope that puts the
  // process settings back: the change count must not go back with them, or
  // the index built before the rename would look current again.
  TLayer* walls = vars.GetOrCreateLayer("Walls");
  EXPECT_EQ(vars.FindLayer("Walls"), walls);
  {
    velmo::test::TProcessSettingsScope restore;
    walls->SetName("Fences");
  }
  EXPECT_EQ(vars.FindLayer("Fences"), walls);
  EXPECT_EQ(vars.FindLayer("Walls"), nullptr);
}

TEST_F(DrawingVarsTest, EnsureLayerZeroCreatesItOnceAndMakesItCurrentWhenNoneIs) {
  vars.EnsureLayerZero();
  ASSERT_EQ(vars.Layers.Count(), 1);
  TLayer* zero = vars.Layers[0];
  EXPECT_EQ(zero->Name, "0");
  EXPECT_EQ(zero->Color, 0xFFFFFF);
  EXPECT_EQ(zero->LineType, ltSolid);
  EXPECT_EQ(zero->Lineweight, -3);
  EXPECT_TRUE(zero->Visible);
  EXPECT_FALSE(zero->Locked);
  EXPECT_TRUE(zero->Printable);
  EXPECT_EQ(vars.CurrentLayer, zero);
  TLayer* other = vars.GetOrCreateLayer("Other");
  vars.CurrentLayer = other;
  vars.EnsureLayerZero();
  EXPECT_EQ(vars.Layers.Count(), 2);
  EXPECT_EQ(vars.CurrentLayer, other);
}

TEST_F(DrawingVarsTest, ResetLayersKeepsOnlyLayerZero) {
  TLayer* a = vars.GetOrCreateLayer("A");
  TLayer* zero = vars.GetOrCreateLayer("0");
  zero->Color = 0x00FF00;
  zero->Locked = true;
  zero->Frozen = true;
  zero->Description = "old";
  vars.GetOrCreateLayer("B");
  vars.CurrentLayer = a;
  changes = 0;
  vars.ResetLayers();
  ASSERT_EQ(vars.Layers.Count(), 1);
  EXPECT_EQ(vars.Layers[0], zero);
  EXPECT_EQ(zero->Color, 0xFFFFFF);
  EXPECT_FALSE(zero->Locked);
  EXPECT_TRUE(zero->Frozen);  // left as it was
  EXPECT_EQ(zero->Description, "");
  EXPECT_EQ(vars.CurrentLayer, zero);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(vars.FindLayer("A"), nullptr);

  TCADDrawingVars none;  // no layer "0" at all: one is made
  none.GetOrCreateLayer("X");
  none.ResetLayers();
  ASSERT_EQ(none.Layers.Count(), 1);
  EXPECT_EQ(none.Layers[0]->Name, "0");
  EXPECT_EQ(none.CurrentLayer, none.Layers[0]);
}

TEST_F(DrawingVarsTest, LinetypesComeFromTheRootOfTheParentChain) {
  TCADDrawingVars host;
  host.Linetypes.Add(new TLinetypeEntry("DASHED", "Dashed", std::vector<double>{0.5, -0.25}, false));
  vars.Parent = &host;
  EXPECT_EQ(&vars.GetLinetypes(), &host.Linetypes);
  ASSERT_NE(vars.FindLinetype("dashed"), nullptr);
  EXPECT_EQ(vars.FindLinetype("dashed")->Name, "DASHED");
  vars.ResetLinetypes();  // a linked object leaves the lists alone
  ASSERT_EQ(host.Linetypes.Count(), 2);
  host.ResetLinetypes();
  ASSERT_EQ(host.Linetypes.Count(), 1);
  EXPECT_EQ(host.Linetypes[0]->Name, "Continuous");
  EXPECT_EQ(vars.FindLinetype("DASHED"), nullptr);
}

}  // namespace

// --- Values the canvas publishes again ---------------------------------------------

namespace {

TEST_F(DrawingVarsTest, CanvasSettingValuesStartAndResetToTheirDefaults) {
  const auto expectDefaults = [](const TCADDrawingVars& v) {
    EXPECT_EQ(v.TextHeight, 2.5);
    EXPECT_EQ(v.DimScale, 1.0);
    EXPECT_EQ(v.MSLTScale, 1);
    EXPECT_EQ(v.CurrentColor, 0x1000000);
    EXPECT_EQ(v.CurrentLinetype, ltByLayer);
    EXPECT_EQ(v.CurrentLinetypeName, "ByLayer");
    EXPECT_EQ(v.CurrentLineWidth, -1);
    EXPECT_EQ(v.InsUnits, 4);
    EXPECT_EQ(v.LUnits, 2);
    EXPECT_EQ(v.LUprec, 4);
    EXPECT_EQ(v.AUnits, 0);
    EXPECT_EQ(v.AUprec, 0);
    EXPECT_EQ(v.AngBase, 0.0);
    EXPECT_EQ(v.AngDir, 0);
    EXPECT_EQ(v.Measurement, 1);
    EXPECT_EQ(v.UnitMode, 0);
    EXPECT_EQ(v.LimCheck, 0);
    EXPECT_FALSE(v.OrthoMode);
    EXPECT_FALSE(v.SnapMode);
    EXPECT_EQ(v.GridUnit, 10.0);
    EXPECT_EQ(v.GridMajor, 5);
    EXPECT_FALSE(v.GridText);
    EXPECT_EQ(v.DimLayer, "");
    EXPECT_EQ(v.CurrentMultilineStyleName, "Standard");
    EXPECT_EQ(v.CurrentTableStyleName, "Standard");
    EXPECT_EQ(v.CurrentMLeaderStyleName, "Standard");
    EXPECT_EQ(v.CurrentTextStyleName, "Standard");
    EXPECT_EQ(v.DraftingSettings.gridUnitY, 10.0);
    EXPECT_EQ(v.DraftingSettings.os3DMode, 139);
  };
  expectDefaults(vars);
  vars.SetTextHeight(7);
  vars.SetCurrentLinetype(ltHidden);
  vars.LUnits = 4;
  vars.OrthoMode = true;
  vars.DimLayer = "Dims";
  vars.CurrentTextStyleName = "Roman";
  vars.DraftingSettings.gridUnitY = 3;
  vars.ResetToDefaults();
  expectDefaults(vars);
}

TEST_F(DrawingVarsTest, CanvasSettingSettersNotifyOnlyOnChange) {
  struct Step {
    const char* what;
    std::function<void()> run;
    int changes;
    std::function<bool()> stored;
  } steps[] = {
      {"TextHeight same", [&] { vars.SetTextHeight(2.5); }, 0, [&] { return vars.TextHeight == 2.5; }},
      {"TextHeight new", [&] { vars.SetTextHeight(3.5); }, 1, [&] { return vars.TextHeight == 3.5; }},
      {"DimScale new", [&] { vars.SetDimScale(2); }, 1, [&] { return vars.DimScale == 2; }},
      {"MSLTScale 5 is 1", [&] { vars.SetMSLTScale(5); }, 0, [&] { return vars.MSLTScale == 1; }},
      {"MSLTScale -3 is 0", [&] { vars.SetMSLTScale(-3); }, 1, [&] { return vars.MSLTScale == 0; }},
      {"MSLTScale 0 again", [&] { vars.SetMSLTScale(0); }, 0, [&] { return vars.MSLTScale == 0; }},
      {"CurrentColor same", [&] { vars.SetCurrentColor(0x1000000); }, 0, [] { return true; }},
      {"CurrentColor red", [&] { vars.SetCurrentColor(0x0000FF); }, 1, [&] { return vars.CurrentColor == 0xFF; }},
      {"lineweight", [&] { vars.SetCurrentLineWidth(25); }, 1, [&] { return vars.CurrentLineWidth == 25; }},
      {"lineweight same", [&] { vars.SetCurrentLineWidth(25); }, 0, [] { return true; }},
      {"linetype same", [&] { vars.SetCurrentLinetype(ltByLayer); }, 0, [] { return true; }},
  };
  for (const auto& s : steps) {
    changes = 0;
    s.run();
    EXPECT_EQ(changes, s.changes) << s.what;
    EXPECT_TRUE(s.stored()) << s.what;
  }
}

TEST_F(DrawingVarsTest, CurrentLinetypeNameFollowsTheKind) {
  struct Case {
    TLineType kind;
    const char* name;
  } cases[] = {{ltSolid, "Continuous"}, {ltDashed, "DASHED"},   {ltDotted, "DOT"},       {ltDashDot, "DASHDOT"},
               {ltDashDotDot, "DIVIDE"}, {ltCenter, "CENTER"},  {ltPhantom, "PHANTOM"},  {ltHidden, "HIDDEN"},
               {ltByLayer, "ByLayer"}};
  for (const auto& c : cases) {
    changes = 0;
    vars.SetCurrentLinetype(c.kind);
    EXPECT_EQ(vars.CurrentLinetypeName, c.name) << c.kind;
    EXPECT_EQ(changes, 1) << c.kind;
  }
  // A linetype the list holds is named as the list spells it.
  vars.Linetypes.Add(new TLinetypeEntry("Center", "Center line", std::vector<double>{1.0, -0.5}, false));
  vars.SetCurrentLinetype(ltCenter);
  EXPECT_EQ(vars.CurrentLinetypeName, "Center");
  vars.CurrentLinetypeName.clear();
  EXPECT_EQ(vars.GetCurrentLinetypeName(), "ByLayer");
}

TEST_F(DrawingVarsTest, EnsureLinetypeLoadedFindsListedNamesOnly) {
  TCADDrawingVars host;
  host.Linetypes.Add(new TLinetypeEntry("DASHED", "Dashed", std::vector<double>{0.5, -0.25}, false));
  vars.Parent = &host;  // the linetypes are the root's
  EXPECT_EQ(vars.EnsureLinetypeLoaded("  dashed\t"), host.Linetypes.Find("DASHED"));
  EXPECT_EQ(vars.EnsureLinetypeLoaded("continuous"), host.Linetypes.Find("Continuous"));
  for (const char* none : {"", "   ", "ByLayer", "BYBLOCK", "byblock "}) EXPECT_EQ(vars.EnsureLinetypeLoaded(none), nullptr) << none;
  // Without linetype definitions to copy from, a missing name stays missing.
  EXPECT_EQ(vars.EnsureLinetypeLoaded("ZIGZAG"), nullptr);
  EXPECT_EQ(host.Linetypes.Count(), 2);
  vars.Parent = nullptr;
}

TEST_F(DrawingVarsTest, DraftingSettingsKeepTheUserPartInTheUserStore) {
  TDraftingSettings s;
  vars.GetDraftingSettings(s);
  EXPECT_EQ(s.autoSnap, 63);  // the user default
  s.autoSnap = 55;
  s.gridUnitY = 4;
  vars.SetDraftingSettings(s);
  EXPECT_EQ(vars.DraftingSettings.gridUnitY, 4);
  TCADDrawingVars other;
  TDraftingSettings t;
  other.GetDraftingSettings(t);
  EXPECT_EQ(t.autoSnap, 55);   // every drawing sees the user's value
  EXPECT_EQ(t.gridUnitY, 10);  // the drawing's own value is not shared
  ResetDraftingUserSettings();
}

}  // namespace

// --- Dimension variables ---------------------------------------------------------------------


namespace {

TEST_F(DrawingVarsTest, DimensionVariablesComeFromTheIso25Style) {
  // The ISO-25 preset: comma separator, trailing zeros suppressed (8), two
  // decimals, text above the line (1), metric sizes.
  EXPECT_EQ(vars.DimDSep, ',');
  EXPECT_EQ(vars.DimZin, 8);
  EXPECT_EQ(vars.DimDec, 2);
  EXPECT_EQ(vars.DimTad, 1);
  EXPECT_EQ(vars.DimTxt, 2.5);
  EXPECT_EQ(vars.DimDli, 3.75);
  EXPECT_EQ(vars.DimExo, 0.625);
  EXPECT_TRUE(vars.DimTofl);
  EXPECT_FALSE(vars.DimTih);
  EXPECT_EQ(vars.DimClrD, 0x2000000);
  EXPECT_EQ(vars.DimLwe, -2);
  EXPECT_EQ(vars.DimTxSty, "Standard");
  vars.DimDSep = '.';
  vars.DimZin = 0;
  changes = 0;
  vars.ResetToDefaults();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(vars.DimDSep, ',');
  EXPECT_EQ(vars.DimZin, 8);
}

TEST_F(DrawingVarsTest, LoadDimVarsFromStyleTakesEverySettingAndNotifiesOnce) {
  TCADDimStyle s("Arch");
  s.OverallScale = 48;
  s.DimLineColor = 0x0000FF;
  s.ArrowHead2 = ahArchTick;
  s.DecimalSeparator = '.';
  s.Prefix = "~";
  s.Suffix = " mm";
  s.ForceDimLineInside = false;
  s.AngularPrecision = 3;
  s.TextStyleName = "Roman";
  changes = 0;
  vars.LoadDimVarsFromStyle(&s);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(vars.DimScale, 48.0);
  EXPECT_EQ(vars.DimClrD, 0x0000FF);
  EXPECT_EQ(vars.DimBlk2, static_cast<int>(ahArchTick));
  EXPECT_EQ(vars.DimBlk, static_cast<int>(ahClosedFilled));
  EXPECT_EQ(vars.DimDSep, '.');
  EXPECT_EQ(vars.DimPrefix, "~");
  EXPECT_EQ(vars.DimSuffix, " mm");
  EXPECT_FALSE(vars.DimTofl);
  EXPECT_EQ(vars.DimADec, 3);
  EXPECT_EQ(vars.DimTxSty, "Roman");
  // The Standard style's own values where the style keeps them.
  EXPECT_EQ(vars.DimTxt, 0.18);
  EXPECT_EQ(vars.DimDec, 4);
  vars.LoadDimVarsFromStyle(nullptr);
  EXPECT_EQ(changes, 1);
}

}  // namespace

// --- Current linetype by name --------------------------------------------------------------------

namespace {

TEST_F(DrawingVarsTest, LinetypeNameToKindReadsTheBuiltinNamesAndTheirAliases) {
  struct Case {
    const char* name;
    bool known;
    TLineType kind;
  } cases[] = {
      {"Continuous", true, ltSolid}, {" solid ", true, ltSolid},    {"dashed", true, ltDashed},
      {"DOT", true, ltDotted},       {"Dotted", true, ltDotted},    {"dashdot", true, ltDashDot},
      {"DIVIDE", true, ltDashDotDot}, {"DashDotDot", true, ltDashDotDot}, {"center", true, ltCenter},
      {"PHANTOM", true, ltPhantom},  {"\thidden", true, ltHidden},  {"ByLayer", false, ltByLayer},
      {"ZIGZAG", false, ltByLayer},  {"", false, ltByLayer},        {"DASHED2", false, ltByLayer},
  };
  for (const auto& c : cases) {
    TLineType kind = ltHidden;  // overwritten in every case
    EXPECT_EQ(TCADDrawingVars::LinetypeNameToKind(c.name, kind), c.known) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

TEST_F(DrawingVarsTest, SetCurrentLinetypeNameNormalisesTheName) {
  struct Step {
    const char* input;
    const char* name;
    TLineType kind;
    int changes;
  } steps[] = {
      {"  dashdotdot ", "DIVIDE", ltDashDotDot, 1},  // the built-in name it stands for
      {"divide", "DIVIDE", ltDashDotDot, 0},         // nothing new
      {" ZIGZAG ", "ZIGZAG", ltSolid, 1},            // neither listed nor built-in: trimmed
      {"byblock", "ByBlock", ltByLayer, 1},
      {"BYBLOCK", "ByBlock", ltByLayer, 0},
      {"", "ByLayer", ltByLayer, 1},
      {"bylayer", "ByLayer", ltByLayer, 0},
      {"continuous", "Continuous", ltSolid, 1},      // spelt as the list has it
  };
  for (const auto& s : steps) {
    changes = 0;
    vars.SetCurrentLinetypeName(s.input);
    EXPECT_EQ(vars.CurrentLinetypeName, s.name) << s.input;
    EXPECT_EQ(vars.CurrentLinetype, s.kind) << s.input;
    EXPECT_EQ(changes, s.changes) << s.input;
  }
  // A listed entry of the name gives the entry's spelling with the same kind.
  vars.Linetypes.Add(new TLinetypeEntry("DashDotDot", "Dash dot dot", std::vector<double>{0.5, -0.25, 0, -0.25, 0, -0.25},
                                        false));
  vars.Linetypes.Add(new TLinetypeEntry("Divide", "Dash dot dot", std::vector<double>{0.5, -0.25, 0, -0.25, 0, -0.25},
                                        false));
  vars.SetCurrentLinetypeName("  dashdotdot ");
  EXPECT_EQ(vars.CurrentLinetypeName, "DashDotDot");
  EXPECT_EQ(vars.CurrentLinetype, ltDashDotDot);
  vars.SetCurrentLinetypeName("DIVIDE ");
  EXPECT_EQ(vars.CurrentLinetypeName, "Divide");
  EXPECT_EQ(vars.CurrentLinetype, ltDashDotDot);
}

TEST_F(DrawingVarsTest, SetCurrentLinetypeIfKnownRefusesUnlistedNames) {
  vars.Linetypes.Add(new TLinetypeEntry("Fence", "Fence", std::vector<double>{1, -0.5}, false));
  EXPECT_FALSE(vars.SetCurrentLinetypeIfKnown("HIDDEN"));  // built-in, but not loaded
  EXPECT_EQ(vars.CurrentLinetypeName, "ByLayer");
  EXPECT_TRUE(vars.SetCurrentLinetypeIfKnown(" fence "));
  EXPECT_EQ(vars.CurrentLinetypeName, "Fence");
  EXPECT_EQ(vars.CurrentLinetype, ltSolid);
  EXPECT_TRUE(vars.SetCurrentLinetypeIfKnown("ByBlock"));
  EXPECT_EQ(vars.CurrentLinetypeName, "ByBlock");
  EXPECT_TRUE(vars.SetCurrentLinetypeIfKnown(""));
  EXPECT_EQ(vars.CurrentLinetypeName, "ByLayer");
}

}  // namespace

// --- New entities ---------------------------------------------------------------------------------

#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace {

TEST_F(DrawingVarsTest, ApplyCurrentToEntityGivesThicknessAndLinetype) {
  vars.Linetypes.Add(new TLinetypeEntry("Dashed", "Dashed", std::vector<double>{0.5, -0.25}, false));
  vars.Linetypes.Add(new TLinetypeEntry("Fence", "Fence", std::vector<double>{1, -0.5}, false));
  struct Case {
    const char* current;
    TLineType kind;
    const char* custom;
  } cases[] = {
      {"ByLayer", ltByLayer, ""},
      {"ByBlock", ltByLayer, "BYBLOCK"},
      {"DASHED", ltDashed, "Dashed"},        // the list's spelling
      {"fence", ltSolid, "Fence"},           // not built-in
      {"HIDDEN", ltHidden, "HIDDEN"},        // built-in, not listed: the name unchanged
      {"Unknown", ltSolid, "Unknown"},
  };
  for (const auto& c : cases) {
    vars.CurrentLinetypeName = c.current;  // as a drawing file may leave it
    TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
    line.EditExtra().CustomLinetype = "stale";
    TCADPolyline poly(nullptr);
    poly.AddVertex({0, 0, 0});
    poly.AddVertex({1, 1, 0});
    for (TDrawObject* e : {static_cast<TDrawObject*>(&line), static_cast<TDrawObject*>(&poly)}) {
      vars.ApplyCurrentToEntity(e);
      EXPECT_EQ(e->LineType, c.kind) << c.current;
      EXPECT_EQ(e->Extra().CustomLinetype, c.custom) << c.current;
    }
  }
  vars.ApplyCurrentToEntity(nullptr);  // nothing

  // Thickness only when set and supported.
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  vars.ApplyCurrentToEntity(&line);
  EXPECT_EQ(line.Extra().Thickness, 0.0);
  vars.Thickness = 2.5;
  TCADPolyline poly(nullptr);
  poly.AddVertex({0, 0, 0});
  poly.AddVertex({1, 1, 0});
  TCADHatch hatch(nullptr);
  for (TDrawObject* e : {static_cast<TDrawObject*>(&line), static_cast<TDrawObject*>(&poly),
                         static_cast<TDrawObject*>(&hatch)})
    vars.ApplyCurrentToEntity(e);
  EXPECT_EQ(line.Extra().Thickness, 2.5);
  EXPECT_EQ(poly.Extra().Thickness, 2.5);
  EXPECT_FALSE(hatch.SupportsThickness());
  EXPECT_EQ(hatch.Extra().Thickness, 0.0);
  EXPECT_EQ(line.Color, TCADLine(nullptr).Color);  // colour is the caller's
}

// --- Layers and tables ------------------------------------------------------------------------------

TEST_F(DrawingVarsTest, DeleteLayerMovesMembersToLayerZero) {
  vars.EnsureLayerZero();
  TLayer* zero = vars.CurrentLayer;
  TLayer* walls = vars.GetOrCreateLayer("Walls");
  vars.Layers.Add(new TLayer("WALLS"));  // a second one of that name, later
  TLayer* later = vars.Layers[2];
  TCADLine a(nullptr, {0, 0, 0}, {1, 0, 0}), b(nullptr, {0, 0, 0}, {0, 1, 0});
  a.SetLayer(later);
  b.SetLayer(later);
  vars.CurrentLayer = later;
  changes = 0;
  vars.DeleteLayer("walls");  // the last one of that name goes
  EXPECT_EQ(vars.Layers.Count(), 2);
  EXPECT_EQ(vars.Layers.IndexOf(walls), 1);
  EXPECT_EQ(a.Layer, zero);
  EXPECT_EQ(b.Layer, zero);
  EXPECT_EQ(zero->Members.Count(), 2);
  EXPECT_EQ(vars.CurrentLayer, zero);
  EXPECT_EQ(changes, 0);

  for (const char* never : {"0", "nothing"}) vars.DeleteLayer(never);
  EXPECT_EQ(vars.Layers.Count(), 2);
  vars.DeleteLayer("Walls");
  EXPECT_EQ(vars.Layers.Count(), 1);
  EXPECT_EQ(vars.FindLayer("walls"), nullptr);
  a.SetLayer(nullptr);
  b.SetLayer(nullptr);
}

TEST_F(DrawingVarsTest, DeleteLayerWithoutLayerZeroKeepsALayerThatHasMembers) {
  TLayer* full = vars.GetOrCreateLayer("Full");
  TLayer* empty = vars.GetOrCreateLayer("Empty");
  TCADLine a(nullptr, {0, 0, 0}, {1, 0, 0});
  a.SetLayer(full);
  vars.CurrentLayer = empty;
  vars.DeleteLayer("Full");  // the member would keep a freed layer
  EXPECT_EQ(vars.FindLayer("Full"), full);
  EXPECT_EQ(a.Layer, full);
  vars.DeleteLayer("Empty");
  EXPECT_EQ(vars.FindLayer("Empty"), nullptr);
  EXPECT_EQ(vars.CurrentLayer, nullptr);
  a.SetLayer(nullptr);
}

TEST_F(DrawingVarsTest, ClearTablesEmptiesEveryTableButLinetypes) {
  vars.EnsureLayerZero();
  TLayer* zero = vars.CurrentLayer;
  TLayer* a = vars.GetOrCreateLayer("A");
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  line.SetLayer(a);
  vars.CurrentLayer = a;
  vars.NamedViews.Add("Front", false, 0, 0, 10, 10, 0);
  vars.VPortConfigs.Add("Two", TCADVPortTiles(2));
  vars.Groups.Add("G")->AddMember("1F");
  vars.LayerStates.Add("S");
  vars.LayerFilters.Add("F", 1);
  vars.LayerFilters.CurrentName = "F";
  vars.PageSetup->Name = "Changed";
  vars.ModelPageSetups.Add(new TPageSetup());
  vars.Linetypes.Add(new TLinetypeEntry("Fence", "Fence", std::vector<double>{1, -0.5}, false));
  vars.LtScale = 3;
  changes = 0;
  vars.ClearTables();
  ASSERT_EQ(vars.Layers.Count(), 1);
  EXPECT_EQ(vars.Layers[0], zero);
  EXPECT_EQ(vars.CurrentLayer, zero);
  EXPECT_EQ(line.Layer, zero);  // an entity left on a removed layer is not left dangling
  EXPECT_EQ(vars.NamedViews.Count(), 0);
  EXPECT_EQ(vars.VPortConfigs.Count(), 0);
  EXPECT_EQ(vars.Groups.Count(), 0);
  EXPECT_EQ(vars.LayerStates.Count(), 0);
  EXPECT_EQ(vars.LayerFilters.Count(), 0);
  EXPECT_EQ(vars.LayerFilters.CurrentName, "");
  ASSERT_NE(vars.PageSetup, nullptr);
  EXPECT_EQ(vars.PageSetup->Name, TPageSetup().Name);
  EXPECT_EQ(vars.ModelPageSetups.Count(), 0);
  EXPECT_EQ(vars.Linetypes.Count(), 2);
  EXPECT_EQ(vars.LtScale, 3);
  EXPECT_EQ(changes, 0);
  line.SetLayer(nullptr);
}

TEST_F(DrawingVarsTest, LinkedVariablesShareViewsConfigurationsAndLinetypesOnly) {
  TCADDrawingVars host;
  host.NamedViews.Add("Front", false, 0, 0, 10, 10, 0);
  host.VPortConfigs.Add("Two", TCADVPortTiles(2));
  host.Groups.Add("HostGroup");
  host.LayerStates.Add("HostState");
  vars.NamedViews.Add("Own", false, 0, 0, 1, 1, 0);
  vars.Parent = &host;
  EXPECT_EQ(&vars.GetNamedViews(), &host.NamedViews);
  EXPECT_EQ(vars.GetNamedViews().IndexOf("front"), 0);
  EXPECT_EQ(&vars.GetVPortConfigs(), &host.VPortConfigs);
  EXPECT_EQ(vars.Groups.Count(), 0);  // groups and layer states stay the object's own
  EXPECT_EQ(vars.LayerStates.Count(), 0);
  TLinetypeEntry* added = vars.AddLinetypeIfMissing("Fence", "Fence", {TPatternElement{}}, false);
  EXPECT_EQ(host.Linetypes.Find("FENCE"), added);
  EXPECT_EQ(vars.AddLinetypeIfMissing("fence", "Other", {}, false), added);
  EXPECT_EQ(vars.Linetypes.Count(), 1);
  // A chain of two links ends at the root.
  TCADDrawingVars third;
  third.Parent = &vars;
  EXPECT_EQ(&third.GetNamedViews(), &host.NamedViews);
  vars.Parent = nullptr;
  EXPECT_EQ(&vars.GetNamedViews(), &vars.NamedViews);
}

// --- Free routines ------------------------------------------------------------------------------------

TEST(DrawingVarsFreeRoutines, CircleSegmentsFollowTheSquareRootOfViewRes) {
  // 48 * sqrt(n / 1000), worked by hand: 100 -> 15.18, 20000 -> 214.66,
  // 28 -> 8.03, 4000 -> 96, 1 -> 1.52 (below 8), 60000 -> 371.8 (above 360).
  struct Case {
    std::int32_t viewRes, segments;
  } cases[] = {{1000, 48}, {100, 15}, {20000, 215}, {28, 8},   {4000, 96},
               {1, 8},     {0, 8},    {-50, 8},     {60000, 360}, {2147483647, 360}};
  for (const auto& c : cases) {
    EXPECT_EQ(CircleSegmentsForViewRes(c.viewRes), c.segments) << c.viewRes;
    EXPECT_EQ(ArcSegmentsForViewRes(c.viewRes), c.segments) << c.viewRes;
  }
}

TEST(DrawingVarsFreeRoutines, AnswersForMissingVariablesAndSnapSettings) {
  EXPECT_EQ(GetInsBase(nullptr), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(GetThickness(nullptr), 0.0);
  EXPECT_EQ(GetSnapBase(nullptr, 0), 0.0);
  EXPECT_EQ(GetSnapAngleDegrees(nullptr), 0.0);
  SetSnapBaseAndAngle(nullptr, 1, 2, 3);  // nothing
  TCADDrawingVars vars;
  vars.InsBase = TPoint3D{4, 5, 6};
  vars.Thickness = 1.5;
  EXPECT_EQ(GetInsBase(&vars), (TPoint3D{4, 5, 6}));
  EXPECT_EQ(GetThickness(&vars), 1.5);
  SetSnapBaseAndAngle(&vars, 10, -20, 30);
  EXPECT_EQ(GetSnapBase(&vars, 0), 10.0);
  EXPECT_EQ(GetSnapBase(&vars, 1), -20.0);
  EXPECT_EQ(GetSnapBase(&vars, 7), -20.0);
  EXPECT_NEAR(vars.DraftingSettings.snapAng, 0.5235987755982988, 1e-15);  // pi / 6
  EXPECT_NEAR(GetSnapAngleDegrees(&vars), 30.0, 1e-12);
  ResetDraftingUserSettings();
}

}  // namespace
