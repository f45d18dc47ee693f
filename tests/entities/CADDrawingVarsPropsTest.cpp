// The published drawing variables walked by name: defaults, notifying and
// silent setters, clamps, refused values, Assign and ResetToDefaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "support/ProcessSettingsScope.h"

namespace {

using velmo::TDrawingVarDesc;
using V = velmo::TDrawingVarValue;
using I64 = std::int64_t;

V Int(I64 X) { return V{X}; }
V Str(const char* S) { return V{std::string(S)}; }

struct Expected {
  const char* name;
  V value;
  bool notifies;
};

// Every published variable in declared order with its default and whether
// its setter notifies, as the variables are documented (colours: $1000000
// ByLayer, $2000000 ByBlock; PointStyle psCrossCircle is ordinal 6 of
// TPointStyle; CurrentLinetype ltByLayer is 0; an unset reference reads as
// "" for the layer and false for the scale list).
const std::vector<Expected>& PublishedDefaults() {
  static const std::vector<Expected> table = {
      {"CurrentLayer", Str(""), true},
      {"LUnits", Int(2), false},
      {"LUprec", Int(4), false},
      {"LtScale", V{1.0}, true},
      {"CELTScale", V{1.0}, true},
      {"MSLTScale", Int(1), true},
      {"PointSize", V{0.15}, true},
      {"PointStyle", Int(6), true},
      {"WipeoutFrame", V{false}, false},
      {"LwDisplay", V{false}, false},
      {"TextHeight", V{2.5}, true},
      {"CMLJust", Int(0), false},
      {"CMLScale", V{1.0}, false},
      {"DimScale", V{1.0}, true},
      {"CurrentDimStyleName", Str("ISO-25"), true},
      {"CurrentMultilineStyleName", Str("Standard"), false},
      {"SortEnts", Int(127), false},
      {"CurrentTableStyleName", Str("Standard"), false},
      {"CurrentMLeaderStyleName", Str("Standard"), false},
      {"InsUnits", Int(4), false},
      {"AngBase", V{0.0}, false},
      {"PlineWid", V{0.0}, false},
      {"PlineGen", V{false}, false},
      {"QTextMode", Int(0), false},
      {"ViewRes", Int(1000), false},
      {"RegenMode", Int(1), false},
      {"RegenQueued", V{false}, false},
      {"XClipFrame", Int(2), false},
      {"ImageFrame", Int(1), false},
      {"ImageQuality", Int(1), false},
      {"MirrText", Int(0), false},
      {"FillMode", Int(1), false},
      {"FieldEval", Int(31), false},
      {"AttMode", Int(1), false},
      {"Elevation", V{0.0}, false},
      {"Thickness", V{0.0}, false},
      {"TraceWid", V{0.05}, false},
      {"DimLayer", Str(""), false},
      {"AngDir", Int(0), false},
      {"Measurement", Int(1), false},
      {"AUnits", Int(0), false},
      {"AUprec", Int(0), false},
      {"UnitMode", Int(0), false},
      {"LimCheck", Int(0), false},
      {"OrthoMode", V{false}, false},
      {"SnapMode", V{false}, false},
      {"GridUnit", V{10.0}, false},
      {"GridMajor", Int(5), false},
      {"GridText", V{false}, false},
      {"ChamferDist1", V{0.0}, false},
      {"ChamferDist2", V{0.0}, false},
      {"FilletRadius", V{0.0}, false},
      {"ChamferLength", V{0.0}, false},
      {"ChamferAngle", V{0.0}, false},
      {"DimClrD", Int(0x2000000), true},
      {"DimLwd", Int(-2), true},
      {"DimDle", V{0.0}, true},
      {"DimDli", V{3.75}, true},
      {"DimSd1", V{false}, false},
      {"DimSd2", V{false}, false},
      {"DimClrE", Int(0x2000000), true},
      {"DimLwe", Int(-2), true},
      {"DimExe", V{1.25}, true},
      {"DimExo", V{0.625}, true},
      {"DimSe1", V{false}, false},
      {"DimSe2", V{false}, false},
      {"DimBlk", Int(0), true},
      {"DimBlk2", Int(0), true},
      {"DimLdrBlk", Int(0), true},
      {"DimAsz", V{2.5}, true},
      {"DimTsz", V{0.0}, true},
      {"DimCen", V{2.5}, true},
      {"DimArcSym", Int(0), true},
      {"DimTxSty", Str("Standard"), true},
      {"DimClrT", Int(0x2000000), true},
      {"DimTxt", V{2.5}, true},
      {"DimTad", Int(1), true},
      {"DimJust", Int(0), true},
      {"DimGap", V{0.625}, true},
      {"DimTih", V{false}, false},
      {"DimToh", V{false}, false},
      {"DimAtFit", Int(3), true},
      {"DimTMove", Int(0), true},
      {"DimTix", V{false}, false},
      {"DimTofl", V{true}, false},
      {"DimSoxd", V{false}, false},
      {"DimLUnit", Int(2), true},
      {"DimDec", Int(2), true},
      {"DimDSep", Str(","), true},
      {"DimRnd", V{0.0}, true},
      {"DimPrefix", Str(""), true},
      {"DimSuffix", Str(""), true},
      {"DimLFac", V{1.0}, true},
      {"DimZin", Int(8), true},
      {"DimAUnit", Int(0), true},
      {"DimADec", Int(0), true},
      {"CurrentColor", Int(0x1000000), true},
      {"CurrentLinetype", Int(0), true},
      {"CurrentLinetypeName", Str("ByLayer"), true},
      {"CurrentLineWidth", Int(-1), true},
      {"CurrentTextStyleName", Str("Standard"), false},
      {"HPName", Str("SOLID"), false},
      {"HPScale", V{1.0}, false},
      {"HPAng", V{0.0}, false},
      {"HPColor", Int(0x1000000), false},
      {"HPAssoc", V{true}, false},
      {"HPBackgroundColor", Int(-1), false},
      {"HPTransparency", Int(255), false},
      {"HPDrawOrder", Int(3), false},
      {"HPOriginX", V{0.0}, false},
      {"HPOriginY", V{0.0}, false},
      {"HPOriginMode", Int(0), false},
      {"HPDouble", V{false}, false},
      {"HPSpace", V{1.0}, false},
      {"HPType", Int(1), false},
      {"HPBound", Int(1), false},
      {"HPIslandDetection", Int(0), false},
      {"HPSeparate", V{false}, false},
      {"HPMaxLines", Int(1000000), false},
      {"HPLayer", Str(""), false},
      {"HPAnnotative", V{false}, false},
      {"CAnnoScale", Str("1:1"), false},
      {"AnnoAllVisible", Int(1), false},
      {"ScaleListRef", V{false}, false},
  };
  return table;
}

// A value of the variable's type that differs from its default and lies
// inside any range it has.
V OtherValue(const TDrawingVarDesc& d) {
  switch (d.Kind) {
    case velmo::dvkBoolean:
      return !std::get<bool>(d.Default);
    case velmo::dvkInteger:
      if (d.Range == velmo::dvrClamp)
        return Int(std::get<I64>(d.Default) == static_cast<I64>(d.Min) ? static_cast<I64>(d.Max)
                                                                         : static_cast<I64>(d.Min));
      return Int(std::get<I64>(d.Default) + 1);
    case velmo::dvkByte:
      return Int(100);
    case velmo::dvkDouble:
      return std::get<double>(d.Default) + 0.5;
    case velmo::dvkColor:
      return Int(0x0000FF);
    case velmo::dvkChar:
      return Str(".");
    case velmo::dvkEnum:
      return Int(std::get<I64>(d.Default) == static_cast<I64>(d.Min) ? static_cast<I64>(d.Min) + 1
                                                                       : static_cast<I64>(d.Min));
    case velmo::dvkString:
      return V{std::get<std::string>(d.Default) + "X"};
    case velmo::dvkLayer:
      return Str("Walk");
    case velmo::dvkObject:
      break;
  }
  return {};
}

// Every settable variable given its OtherValue (the layer "Walk" is made).
void SetEveryVariable(TCADDrawingVars& Vars) {
  Vars.GetOrCreateLayer("Walk");
  for (const TDrawingVarDesc& d : velmo::DrawingVarTable())
    if (!d.ReadOnly()) {
      ASSERT_TRUE(velmo::SetDrawingVar(Vars, d.Name, OtherValue(d))) << d.Name;
    }
}

TEST(DrawingVarTable, ListsEveryPublishedVariableInOrderWithItsDefault) {
  const auto& table = velmo::DrawingVarTable();
  const auto& expected = PublishedDefaults();
  ASSERT_EQ(table.size(), expected.size());
  TCADDrawingVars fresh;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(table[i].Name, e.name) << i;
    EXPECT_EQ(table[i].Default, e.value) << e.name;
    EXPECT_EQ(table[i].Notifies, e.notifies) << e.name;
    // The value after construction is the documented default too; the
    // dimension variables get there through the ISO-25 style.
    EXPECT_EQ(velmo::GetDrawingVar(fresh, e.name), e.value) << e.name;
  }
}

TEST(DrawingVarTable, LookupIgnoresCaseAndKnowsTheSystemVariables) {
  struct Case {
    const char* name;
    const char* canonical;
    const char* sysVar;
  } cases[] = {{"celtscale", "CELTScale", "CELTSCALE"},  {"POINTSTYLE", "PointStyle", "PDMODE"},
               {"TextHeight", "TextHeight", "TEXTSIZE"}, {"currentlinewidth", "CurrentLineWidth", "CELWEIGHT"},
               {"FilletRadius", "FilletRadius", "FILLETRAD"}, {"HPName", "HPName", ""}};
  for (const Case& c : cases) {
    const TDrawingVarDesc* d = velmo::FindDrawingVar(c.name);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_EQ(d->Name, c.canonical);
    EXPECT_EQ(d->SysVar, c.sysVar);
  }
  EXPECT_EQ(velmo::FindDrawingVar("NoSuchVariable"), nullptr);
  EXPECT_EQ(velmo::FindDrawingVar("Layers"), nullptr);  // tables are not published
  EXPECT_EQ(velmo::FindDrawingVar("InsBase"), nullptr);
  TCADDrawingVars vars;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(velmo::GetDrawingVar(vars, "NoSuchVariable")));
}

TEST(DrawingVarTable, NotifyingSettersFireOnceAndSilentOnesNever) {
  for (const Expected& e : PublishedDefaults()) {
    const TDrawingVarDesc* d = velmo::FindDrawingVar(e.name);
    ASSERT_NE(d, nullptr) << e.name;
    if (d->ReadOnly()) continue;
    TCADDrawingVars vars;
    vars.GetOrCreateLayer("Walk");
    int changes = 0;
    vars.OnChange = [&](TCADDrawingVars*) { ++changes; };
    const V other = OtherValue(*d);
    ASSERT_TRUE(velmo::SetDrawingVar(vars, e.name, other)) << e.name;
    EXPECT_EQ(changes, e.notifies ? 1 : 0) << e.name;
    EXPECT_EQ(velmo::GetDrawingVar(vars, e.name), other) << e.name;
    // The same value again changes nothing.
    changes = 0;
    ASSERT_TRUE(velmo::SetDrawingVar(vars, e.name, other)) << e.name;
    EXPECT_EQ(changes, 0) << e.name;
  }
}

TEST(DrawingVarTable, ClampsAndRefusals) {
  TCADDrawingVars vars;
  int changes = 0;
  vars.OnChange = [&](TCADDrawingVars*) { ++changes; };
  struct Case {
    const char* name;
    V value;
    bool accepted;
    V stored;  // monostate: the default stays
  } cases[] = {
      {"CELTScale", Int(0), true, V{0.0001}},  // an integer for a Double, clamped
      {"CELTScale", V{5e12}, true, V{1e9}},
      {"MSLTScale", Int(5), true, Int(1)},
      {"MSLTScale", Int(-7), true, Int(0)},
      {"LUnits", Int(I64{1} << 40), false, {}},     // beyond 32 bits
      {"LUnits", V{2.0}, false, {}},                // a Double for an integer
      {"OrthoMode", Int(1), false, {}},             // an integer for a Boolean
      {"HPTransparency", Int(256), false, {}},      // a byte
      {"HPTransparency", Int(-1), false, {}},
      {"PointStyle", Int(21), false, {}},           // psTickTriangle (20) is the last style
      {"PointStyle", Int(20), true, Int(20)},
      {"CurrentLinetype", Int(9), false, {}},       // ltHidden (8) is the last kind
      {"DimDSep", Str(""), false, {}},
      {"DimDSep", Str(".."), false, {}},
      {"CurrentLayer", Str("Nowhere"), false, {}},  // no such layer
      {"ScaleListRef", V{true}, false, {}},         // set by the drawing only
      {"NoSuchVariable", Int(1), false, {}},
      {"HPName", V{}, false, {}},
  };
  for (const Case& c : cases) {
    const V before = velmo::GetDrawingVar(vars, c.name);
    EXPECT_EQ(velmo::SetDrawingVar(vars, c.name, c.value), c.accepted) << c.name;
    if (std::holds_alternative<std::monostate>(c.stored)) {
      EXPECT_EQ(velmo::GetDrawingVar(vars, c.name), before) << c.name;
    } else {
      EXPECT_EQ(velmo::GetDrawingVar(vars, c.name), c.stored) << c.name;
    }
  }
  const TDrawingVarDesc* celt = velmo::FindDrawingVar("CELTScale");
  EXPECT_EQ(celt->Range, velmo::dvrClamp);
  EXPECT_EQ(celt->Min, 0.0001);
  EXPECT_EQ(celt->Max, 1e9);
}

TEST(DrawingVarTable, CurrentLayerIsWrittenByName) {
  TCADDrawingVars vars;
  vars.EnsureLayerZero();
  TLayer* walls = vars.GetOrCreateLayer("Walls");
  int changes = 0;
  vars.OnChange = [&](TCADDrawingVars*) { ++changes; };
  EXPECT_EQ(velmo::GetDrawingVar(vars, "CurrentLayer"), Str("0"));
  EXPECT_TRUE(velmo::SetDrawingVar(vars, "CurrentLayer", Str("WALLS")));
  EXPECT_EQ(vars.CurrentLayer, walls);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(velmo::GetDrawingVar(vars, "CurrentLayer"), Str("Walls"));
}

TEST(DrawingVarsAssign, CopiesTheValuesButNotTheExcludedOnesNorTheTables) {
  TCADDrawingVars source;
  SetEveryVariable(source);
  source.InsBase = TPoint3D{1, 2, 3};
  source.LimMin = TPoint3D{-1, -2, 0};
  source.LimMax = TPoint3D{7, 8, 0};
  source.DraftingSettings.gridUnitY = 42;
  int token = 0;  // stands for a library; never dereferenced
  source.ScaleListRef = reinterpret_cast<TCADScaleList*>(&token);
  source.MultilineStyleLibrary = reinterpret_cast<TMultilineStyleLibrary*>(&token);
  source.NamedViews.Add("Front", false, 0, 0, 10, 10, 0);
  source.Groups.Add("G");

  TCADDrawingVars dest, host;
  dest.EnsureLayerZero();
  TLayer* ownLayer = dest.CurrentLayer;
  dest.Parent = &host;
  int changes = 0;
  dest.OnChange = [&](TCADDrawingVars*) { ++changes; };
  dest.Assign(source);
  EXPECT_EQ(changes, 1);

  // Left out of the copy, as documented.
  const std::vector<std::string> kept = {"WipeoutFrame", "RegenQueued", "CurrentLayer", "ScaleListRef"};
  TCADDrawingVars fresh;
  fresh.EnsureLayerZero();
  for (const Expected& e : PublishedDefaults()) {
    const bool isKept = std::find(kept.begin(), kept.end(), e.name) != kept.end();
    if (isKept) {
      EXPECT_EQ(velmo::GetDrawingVar(dest, e.name), velmo::GetDrawingVar(fresh, e.name)) << e.name;
      EXPECT_FALSE(velmo::FindDrawingVar(e.name)->Assigned) << e.name;
    } else {
      EXPECT_EQ(velmo::GetDrawingVar(dest, e.name), velmo::GetDrawingVar(source, e.name)) << e.name;
    }
  }
  EXPECT_EQ(dest.InsBase, (TPoint3D{1, 2, 3}));
  EXPECT_EQ(dest.LimMin, (TPoint3D{-1, -2, 0}));
  EXPECT_EQ(dest.LimMax, (TPoint3D{7, 8, 0}));
  EXPECT_EQ(dest.DraftingSettings.gridUnitY, 42);
  EXPECT_EQ(dest.CurrentLayer, ownLayer);
  EXPECT_EQ(dest.MultilineStyleLibrary, nullptr);
  EXPECT_EQ(dest.Parent, &host);
  EXPECT_EQ(dest.NamedViews.Count(), 0);
  EXPECT_EQ(dest.Groups.Count(), 0);
  EXPECT_EQ(dest.Layers.Count(), 1);
}

TEST(DrawingVarsReset, EveryValueButTheKeptOnesReturnsToItsDefault) {
  TCADDrawingVars vars;
  SetEveryVariable(vars);
  TLayer* walk = vars.FindLayer("Walk");
  ASSERT_EQ(vars.CurrentLayer, walk);
  int token = 0;
  vars.ScaleListRef = reinterpret_cast<TCADScaleList*>(&token);
  vars.InsBase = TPoint3D{1, 2, 3};
  vars.LimMin = TPoint3D{0, 0, 0};
  vars.LimMax = TPoint3D{1, 1, 0};
  vars.DraftingSettings.gridUnitY = 42;
  vars.NamedViews.Add("Front", false, 0, 0, 10, 10, 0);
  int changes = 0;
  vars.OnChange = [&](TCADDrawingVars*) { ++changes; };
  vars.ResetToDefaults();
  EXPECT_EQ(changes, 1);
  for (const Expected& e : PublishedDefaults()) {
    const std::string name = e.name;
    if (name == "CurrentLayer" || name == "WipeoutFrame" || name == "ScaleListRef") continue;
    EXPECT_EQ(velmo::GetDrawingVar(vars, e.name), e.value) << e.name;
  }
  EXPECT_EQ(vars.CurrentLayer, walk);
  EXPECT_TRUE(vars.WipeoutFrame);
  EXPECT_NE(vars.ScaleListRef, nullptr);
  EXPECT_EQ(vars.InsBase, (TPoint3D{0, 0, 0}));
  EXPECT_EQ(vars.LimMin, (TPoint3D{-500, -500, 0}));
  EXPECT_EQ(vars.LimMax, (TPoint3D{500, 500, 0}));
  EXPECT_EQ(vars.DraftingSettings.gridUnitY, 10);
  EXPECT_EQ(vars.NamedViews.Count(), 1);  // tables stay
}

TEST(DrawingVarsReset, FillModeComesFromTheProgramSetting) {
  velmo::test::TProcessSettingsScope restore;
  velmo::TProcessSettings& settings = velmo::ProcessSettings();
  EXPECT_EQ(settings.FILLMODE, 1);
  settings.FILLMODE = 0;
  TCADDrawingVars vars;
  EXPECT_EQ(vars.FillMode, 0);
  settings.FILLMODE = 1;
  vars.ResetToDefaults();
  EXPECT_EQ(vars.FillMode, 1);
}

TEST(DrawingVarsModule, ProgramSettingsStartAtTheirDefaults) {
  velmo::test::TProcessSettingsScope restore;
  velmo::TProcessSettings& settings = velmo::ProcessSettings();
  EXPECT_EQ(settings.PICKSTYLE, 1);
  EXPECT_EQ(settings.FILLMODE, 1);
  EXPECT_EQ(settings.DRAGMODE, 2);
  EXPECT_EQ(settings.UCSORTHO, 1);
  EXPECT_EQ(settings.UCSVIEW, 1);
  EXPECT_TRUE(IsUcsViewOn());
  settings.UCSVIEW = 0;
  EXPECT_FALSE(IsUcsViewOn());
}

}  // namespace
