// Arrowhead kinds and shapes, the dimension style with its Standard and
// ISO-25 values, and the style library.
#include "entities/CADDimStyle.h"

#include <gtest/gtest.h>

#include "core/NumberText.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Arrowheads
// ---------------------------------------------------------------------------

TEST(ArrowHeads, BlockNamesAndCaptions) {
  struct Row {
    TDimArrowHead kind;
    const char* block;
    const char* caption;
  } rows[] = {
      {ahClosedFilled, "", "Closed filled"},
      {ahOpen, "_Open", "Open"},
      {ahDot, "_Dot", "Dot"},
      {ahArchTick, "_ArchTick", "Architectural tick"},
      {ahNone, "_None", "None"},
      {ahClosedBlank, "_ClosedBlank", "Closed blank"},
      {ahClosed, "_Closed", "Closed"},
      {ahDotBlank, "_DotBlank", "Dot blank"},
      {ahOblique, "_Oblique", "Oblique"},
      {ahRightAngle, "_Open90", "Right angle"},
      {ahDotSmall, "_DotSmall", "Dot small"},
      {ahSmall, "_Small", "Dot small blank"},
      {ahOrigin, "_Origin", "Origin indicator"},
      {ahOrigin2, "_Origin2", "Origin indicator 2"},
      {ahOpen30, "_Open30", "Open 30"},
      {ahBoxBlank, "_BoxBlank", "Box"},
      {ahBoxFilled, "_BoxFilled", "Box filled"},
      {ahDatumBlank, "_DatumBlank", "Datum triangle"},
      {ahDatumFilled, "_DatumFilled", "Datum triangle filled"},
      {ahIntegral, "_Integral", "Integral"},
      {ahUser, "", "User Arrow"},
  };
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(static_cast<int>(rows[i].kind), i);
    EXPECT_EQ(ArrowHeadBlockName(i), rows[i].block) << i;
    EXPECT_EQ(ArrowHeadDisplayName(rows[i].kind), rows[i].caption) << i;
  }
  EXPECT_EQ(ArrowHeadBlockName(25), "");
  EXPECT_EQ(ArrowHeadBlockName(-1), "");
}

TEST(ArrowHeads, KindFromBlockName) {
  struct Case {
    const char* name;
    TDimArrowHead kind;
    bool standard;
  } cases[] = {
      {"", ahClosedFilled, true},
      {"_ClosedFilled", ahClosedFilled, true},
      {"_CLOSEDFILLED", ahClosedFilled, true},
      {"closedfilled", ahClosedFilled, true},  // the underscore is put in front
      {"_open90", ahRightAngle, true},
      {"Open", ahOpen, true},
      {"  oPEN \t", ahOpen, true},
      {"_Open30", ahOpen30, true},
      {"_INTEGRAL", ahIntegral, true},
      {"MyArrow", ahUser, false},
      {"_Open 90", ahUser, false},
      {"__Open", ahUser, false},
  };
  for (const Case& c : cases) {
    TDimArrowHead k = ahDot;
    EXPECT_EQ(ArrowHeadFromBlockName(c.name, k), c.standard) << c.name;
    EXPECT_EQ(k, c.kind) << c.name;
  }
}

TEST(ArrowHeads, EveryShapeStartsEmpty) {
  TDimArrowPrims Shape(3);
  BuildArrowHeadShape(Shape, ahNone);
  EXPECT_TRUE(Shape.empty());
  BuildArrowHeadShape(Shape, ahDot);
  BuildArrowHeadShape(Shape, ahDot);
  ASSERT_EQ(Shape.size(), 1u);
  EXPECT_EQ(Shape[0].Kind, velmo::ArrowPrimFilledDisc);
  EXPECT_EQ(Shape[0].Radius, 0.5);
}

TEST(ArrowHeads, UserArrowDrawsAsClosedFilled) {
  TDimArrowPrims User, Closed;
  BuildArrowHeadShape(User, ahUser);
  BuildArrowHeadShape(Closed, ahClosedFilled);
  EXPECT_EQ(User, Closed);
  ASSERT_EQ(Closed.size(), 1u);
  EXPECT_EQ(Closed[0].Kind, velmo::ArrowPrimFilledPolygon);
  ASSERT_EQ(Closed[0].Points.size(), 3u);
  EXPECT_EQ(Closed[0].Points[0], (TDimPt2{0, 0}));
  // 1/6 in single precision.
  EXPECT_DOUBLE_EQ(Closed[0].Points[1].Y, 0.1666666716337204);
  EXPECT_EQ(Closed[0].Points[1].X, -1);
  EXPECT_EQ(Closed[0].Points[2].Y, -Closed[0].Points[1].Y);
}

TEST(ArrowHeads, PrimitiveKindsAndCounts) {
  using namespace velmo;
  struct Case {
    TDimArrowHead kind;
    std::vector<std::pair<std::int32_t, std::size_t>> prims;  // kind, point count
  } cases[] = {
      {ahOpen, {{ArrowPrimOpenPolyline, 3}}},
      {ahArchTick, {{ArrowPrimFilledPolygon, 4}}},
      {ahClosedBlank, {{ArrowPrimClosedOutline, 3}}},
      {ahClosed, {{ArrowPrimClosedOutline, 3}, {ArrowPrimOpenPolyline, 2}}},
      {ahDotBlank, {{ArrowPrimCircle, 0}}},
      {ahOblique, {{ArrowPrimOpenPolyline, 2}}},
      {ahRightAngle, {{ArrowPrimOpenPolyline, 3}}},
      {ahDotSmall, {{ArrowPrimFilledDisc, 0}}},
      {ahSmall, {{ArrowPrimCircle, 0}}},
      {ahOrigin, {{ArrowPrimCircle, 0}}},
      {ahOrigin2, {{ArrowPrimCircle, 0}, {ArrowPrimCircle, 0}}},
      {ahOpen30, {{ArrowPrimOpenPolyline, 3}}},
      {ahBoxBlank, {{ArrowPrimClosedOutline, 4}}},
      {ahBoxFilled, {{ArrowPrimFilledPolygon, 4}}},
      {ahDatumBlank, {{ArrowPrimClosedOutline, 3}}},
      {ahDatumFilled, {{ArrowPrimFilledPolygon, 3}}},
      {ahIntegral, {{ArrowPrimOpenPolyline, 17}}},
  };
  for (const Case& c : cases) {
    TDimArrowPrims S;
    BuildArrowHeadShape(S, c.kind);
    ASSERT_EQ(S.size(), c.prims.size()) << c.kind;
    for (std::size_t i = 0; i < S.size(); ++i) {
      EXPECT_EQ(S[i].Kind, c.prims[i].first) << c.kind;
      EXPECT_EQ(S[i].Points.size(), c.prims[i].second) << c.kind;
    }
  }
}

TEST(ArrowHeads, ShapeGeometry) {
  TDimArrowPrims S;
  // The open 30 arrow spreads 15 degrees each side of the line.
  BuildArrowHeadShape(S, ahOpen30);
  EXPECT_NEAR(std::atan2(S[0].Points[0].Y, -S[0].Points[0].X) * 180 / std::numbers::pi, 15.0, 1e-12);

  // The datum triangle is equilateral: side 2/sqrt(3) each way.
  BuildArrowHeadShape(S, ahDatumFilled);
  const auto& P = S[0].Points;
  auto dist = [](TDimPt2 a, TDimPt2 b) { return std::hypot(a.X - b.X, a.Y - b.Y); };
  EXPECT_NEAR(dist(P[0], P[1]), 2 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(dist(P[1], P[2]), 2 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(dist(P[2], P[0]), 2 / std::sqrt(3.0), 1e-12);

  // The architectural tick is a band 0.15 wide along the diagonal: the two
  // long edges are 0.15 apart.
  BuildArrowHeadShape(S, ahArchTick);
  const auto& T = S[0].Points;
  EXPECT_NEAR(dist(T[0], T[3]), 0.15, 1e-12);
  EXPECT_NEAR(dist(T[1], T[2]), 0.15, 1e-12);
  EXPECT_NEAR(dist(T[0], T[1]), std::sqrt(2.0), 1e-12);

  // The integral runs from (0,-0.5) through (0,0) to (0,0.5).
  BuildArrowHeadShape(S, ahIntegral);
  const auto& I = S[0].Points;
  EXPECT_NEAR(I[0].X, 0, 1e-12);
  EXPECT_EQ(I[0].Y, -0.5);
  EXPECT_EQ(I[8], (TDimPt2{0, 0}));
  EXPECT_NEAR(I[16].X, 0, 1e-12);
  EXPECT_EQ(I[16].Y, 0.5);
  EXPECT_NEAR(I[4].X, -0.22, 1e-12);  // u = -0.5: 0.22 sin(-pi/2)

  BuildArrowHeadShape(S, ahOrigin2);
  EXPECT_EQ(S[0].Radius, 0.5);
  EXPECT_EQ(S[1].Radius, 0.25);
}

// ---------------------------------------------------------------------------
// Settings by name (through the descriptor list)
// ---------------------------------------------------------------------------

using Value = std::variant<double, std::int32_t, bool, char, std::string, TDimArrowHead>;

Value Str(const char* s) { return Value(std::string(s)); }

// The value of a setting, found by its name in the descriptor list.
bool ReadSetting(const TCADDimStyle& S, const std::string& Name, Value& Out) {
  bool Found = false;
  velmo::ForEachDimStyleSetting([&](const velmo::TDimStyleSettingInfo& Info, auto Member, const auto&, const auto&) {
    if (Name == Info.Name) {
      Out = Value(S.*Member);
      Found = true;
    }
  });
  return Found;
}

std::vector<std::string> SettingNames() {
  std::vector<std::string> Names;
  velmo::ForEachDimStyleSetting([&](const velmo::TDimStyleSettingInfo& Info, auto, const auto&, const auto&) {
    Names.emplace_back(Info.Name);
  });
  return Names;
}

constexpr std::int32_t ByBlock = 0x02000000;

// Every setting with its Standard value, as the style's reference table
// gives it.
const std::map<std::string, Value>& StandardValues() {
  static const std::map<std::string, Value> V = {
      {"DimLineColor", ByBlock},       {"DimLineWeight", -2},           {"DimLineType", Str("")},
      {"DimLineExtend", 0.0},          {"BaselineSpacing", 0.38},       {"SuppressDimLine1", false},
      {"SuppressDimLine2", false},     {"ExtLineColor", ByBlock},       {"ExtLineWeight", -2},
      {"ExtLine1Type", Str("")},       {"ExtLine2Type", Str("")},       {"ExtLineExtend", 0.18},
      {"ExtLineOffset", 0.0625},       {"SuppressExtLine1", false},     {"SuppressExtLine2", false},
      {"ArrowHead1", ahClosedFilled},  {"ArrowHead2", ahClosedFilled},  {"LeaderArrowHead", ahClosedFilled},
      {"ArrowSize", 0.18},             {"TickSize", 0.0},               {"CenterMarkSize", 0.09},
      {"BreakSize", 0.125},            {"JogHeightFactor", 1.5},        {"TextStyleName", Str("Standard")},
      {"TextColor", ByBlock},          {"TextHeight", 0.18},            {"TextVertical", 0},
      {"TextHorizontal", 0},           {"TextGap", 0.09},               {"TextInsideAlign", true},
      {"TextOutsideAlign", true},      {"FitOption", 3},                {"TextMovement", 0},
      {"ForceTextInside", false},      {"ForceDimLineInside", false},   {"SuppressArrowsOutside", false},
      {"OverallScale", 1.0},           {"Annotative", false},           {"UnitFormat", 2},
      {"Precision", 4},                {"DecimalSeparator", '.'},       {"RoundOff", 0.0},
      {"Prefix", Str("")},             {"Suffix", Str("")},             {"LinearScale", 1.0},
      {"ZeroSuppression", 0},          {"SubUnitFactor", 100.0},        {"SubUnitSuffix", Str("")},
      {"AngularZeroSupp", 0},          {"AngularFormat", 0},            {"AngularPrecision", 0},
      {"FractionFormat", 0},           {"TextVerticalPos", 0.0},        {"AltEnabled", false},
      {"AltFormat", 2},                {"AltPrecision", 2},             {"AltScale", 25.4},
      {"AltRoundOff", 0.0},            {"AltPrefix", Str("")},          {"AltSuffix", Str("")},
      {"AltZeroSupp", 0},              {"AltSubUnitFactor", 100.0},     {"AltSubUnitSuffix", Str("")},
      {"AltBelow", false},             {"TolMode", false},              {"LimMode", false},
      {"TolUpper", 0.0},               {"TolLower", 0.0},               {"TolPrecision", 4},
      {"TolAltPrecision", 2},          {"TolZeroSupp", 0},              {"AltTolZeroSupp", 0},
      {"TolScale", 1.0},               {"TolVertical", 1},              {"TolAlignOperators", false},
      {"TextFill", 0},                 {"TextFillColor", ByBlock},      {"TextDirection", 0},
      {"FixedLength", false},          {"FixedLengthValue", 1.0},       {"JogAngle", std::numbers::pi / 4},
      {"ArcSymbolFormat", 0},          {"UPT", false},                  {"ArrowBlockName", Str("")},
      {"ArrowBlock1Name", Str("")},    {"ArrowBlock2Name", Str("")},    {"LeaderBlockName", Str("")},
      {"TextStyleHandle", Str("")},    {"LeaderArrowHandle", Str("")},  {"ArrowBlockHandle", Str("")},
      {"ArrowBlock1Handle", Str("")},  {"ArrowBlock2Handle", Str("")},  {"DimLineTypeHandle", Str("")},
      {"ExtLine1TypeHandle", Str("")}, {"ExtLine2TypeHandle", Str("")}, {"StandardFlags", 0},
      {"SAH", false},
  };
  return V;
}

// The twenty settings of the metric (ISO-25) preset.
const std::map<std::string, Value>& MetricValues() {
  static const std::map<std::string, Value> V = {
      {"BaselineSpacing", 3.75},  {"ExtLineExtend", 1.25},      {"ExtLineOffset", 0.625},
      {"ArrowSize", 2.5},         {"CenterMarkSize", 2.5},      {"BreakSize", 3.75},
      {"TextHeight", 2.5},        {"TextVertical", 1},          {"TextGap", 0.625},
      {"TextInsideAlign", false}, {"TextOutsideAlign", false},  {"ForceDimLineInside", true},
      {"Precision", 2},           {"DecimalSeparator", ','},    {"ZeroSuppression", 8},
      {"AltPrecision", 3},        {"AltScale", 0.03937007874015748},  // 1/25.4
      {"TolPrecision", 2},        {"TolAltPrecision", 3},       {"TolZeroSupp", 0},
  };
  return V;
}

void ExpectValues(const TCADDimStyle& S, const std::map<std::string, Value>& Expected, const char* What) {
  for (const auto& [name, expected] : Expected) {
    Value actual;
    ASSERT_TRUE(ReadSetting(S, name, actual)) << What << ": no setting " << name;
    EXPECT_EQ(actual, expected) << What << ": " << name;
  }
}

TEST(DimStyleSettings, DescriptorListIsCompleteAndUnique) {
  const std::vector<std::string> Names = SettingNames();
  const std::set<std::string> Unique(Names.begin(), Names.end());
  EXPECT_EQ(Unique.size(), Names.size());
  // Every setting of the reference table, and nothing else.
  EXPECT_EQ(Names.size(), StandardValues().size());
  for (const std::string& N : Names) EXPECT_EQ(StandardValues().count(N), 1u) << N;
  EXPECT_EQ(MetricValues().size(), 20u);
}

TEST(DimStyleSettings, KeysAndHeaderVariables) {
  std::set<std::string> NoKey;
  std::map<std::string, std::string> Header;
  velmo::ForEachDimStyleSetting([&](const velmo::TDimStyleSettingInfo& I, auto, const auto&, const auto&) {
    if (!I.HasKey) NoKey.insert(I.Name);
    if (I.HeaderVar != nullptr) Header[I.Name] = I.HeaderVar;
  });
  EXPECT_EQ(NoKey, (std::set<std::string>{"ArrowHead1", "ArrowHead2", "LeaderArrowHead", "AltBelow"}));
  // A sample of the header variable column.
  EXPECT_EQ(Header["ArrowSize"], "$DIMASZ");
  EXPECT_EQ(Header["OverallScale"], "$DIMSCALE");
  EXPECT_EQ(Header["ArcSymbolFormat"], "$DIMARCSYM");
  EXPECT_EQ(Header["TextFillColor"], "$DIMTFILLCLR");
  EXPECT_EQ(Header["TolAltPrecision"], "$DIMALTTD");
  EXPECT_EQ(Header.count("BreakSize"), 0u);
  EXPECT_EQ(Header.count("JogAngle"), 0u);
}

// ---------------------------------------------------------------------------
// TCADDimStyle
// ---------------------------------------------------------------------------

TEST(DimStyle, CreatedWithStandardValues) {
  TCADDimStyle S("Mine");
  EXPECT_EQ(S.Name, "Mine");
  EXPECT_EQ(S.Description, "");
  EXPECT_TRUE(S.OpaquePairs.empty());
  ExpectValues(S, StandardValues(), "Standard");
}

TEST(DimStyle, MetricPresetChangesOnlyItsTwentySettings) {
  TCADDimStyle S("ISO-25");
  S.SetMetricDefaults();
  ExpectValues(S, MetricValues(), "ISO-25");
  for (const auto& [name, standard] : StandardValues()) {
    if (MetricValues().count(name) != 0) continue;
    Value actual;
    ASSERT_TRUE(ReadSetting(S, name, actual));
    EXPECT_EQ(actual, standard) << name;
  }
}

TEST(DimStyle, SetDefaultsKeepsNameAndDescriptionAndDropsOpaquePairs) {
  TCADDimStyle S("A");
  S.Description = "desc";
  S.SetMetricDefaults();
  S.Prefix = "R";
  S.AddOpaqueInt(271, 3);
  S.SetDefaults();
  EXPECT_EQ(S.Name, "A");
  EXPECT_EQ(S.Description, "desc");
  EXPECT_TRUE(S.OpaquePairs.empty());
  ExpectValues(S, StandardValues(), "after SetDefaults");
}

// A value of the member's type that differs from the Standard one.
template <class M, class D>
M Different(const D& Standard, int Salt) {
  if constexpr (std::is_same_v<M, std::string>)
    return "v" + velmo::IntToStr(Salt);
  else if constexpr (std::is_same_v<M, bool>)
    return !static_cast<bool>(Standard);
  else if constexpr (std::is_same_v<M, char>)
    return 'x';
  else if constexpr (std::is_same_v<M, TDimArrowHead>)
    return ahIntegral;
  else
    return static_cast<M>(1000 + Salt);
}

TEST(DimStyle, AssignCopiesEverySettingAndComparisonSeesEach) {
  TCADDimStyle Src("Src");
  Src.Description = "source";
  int Salt = 0;
  velmo::ForEachDimStyleSetting([&](const velmo::TDimStyleSettingInfo&, auto Member, const auto& Standard,
                                    const auto&) {
    using M = std::decay_t<decltype(Src.*Member)>;
    Src.*Member = Different<M>(Standard, ++Salt);
  });
  Src.AddOpaqueReal(40, 1.5);

  TCADDimStyle Dst("Dst");
  EXPECT_FALSE(velmo::SameDimStyle(Src, Dst));
  Dst.Assign(Src);
  EXPECT_TRUE(velmo::SameDimStyle(Src, Dst));
  EXPECT_EQ(Dst.Name, "Src");
  EXPECT_EQ(Dst.Description, "source");

  // Each setting on its own makes the two differ.
  velmo::ForEachDimStyleSetting([&](const velmo::TDimStyleSettingInfo& Info, auto Member, const auto& Standard,
                                    const auto&) {
    using M = std::decay_t<decltype(Src.*Member)>;
    const M Saved = Dst.*Member;
    Dst.*Member = Different<M>(Standard, 5000);
    if constexpr (std::is_same_v<M, bool>) Dst.*Member = !Saved;
    if constexpr (std::is_same_v<M, char>) Dst.*Member = 'y';
    if constexpr (std::is_same_v<M, TDimArrowHead>) Dst.*Member = ahDot;
    EXPECT_FALSE(velmo::SameDimStyle(Src, Dst)) << Info.Name;
    Dst.*Member = Saved;
  });
  EXPECT_TRUE(velmo::SameDimStyle(Src, Dst));
}

TEST(DimStyle, AssignOfNothingLeavesTheStyle) {
  TCADDimStyle S("Keep");
  S.ArrowSize = 7;
  S.AddOpaqueString(3, "x");
  S.Assign(nullptr);
  EXPECT_EQ(S.Name, "Keep");
  EXPECT_EQ(S.ArrowSize, 7);
  EXPECT_EQ(S.OpaquePairs.size(), 1u);
}

TEST(DimStyle, OpaquePairsAreCopiedInOrderAndReplaceTheTargets) {
  TCADDimStyle Src("S");
  Src.AddOpaqueInt(271, 1234567890123LL);
  Src.AddOpaqueReal(140, 2.5);
  Src.AddOpaqueString(3, "text");
  TCADDimStyle Dst("D");
  Dst.AddOpaqueInt(1, 1);
  Dst.AddOpaqueInt(2, 2);
  Dst.Assign(Src);
  ASSERT_EQ(Dst.OpaquePairs.size(), 3u);
  EXPECT_EQ(Dst.OpaquePairs[0].Code, 271);
  EXPECT_EQ(Dst.OpaquePairs[0].Kind, 0);
  EXPECT_EQ(Dst.OpaquePairs[0].IntValue, 1234567890123LL);
  EXPECT_EQ(Dst.OpaquePairs[1].Kind, 1);
  EXPECT_EQ(Dst.OpaquePairs[1].RealValue, 2.5);
  EXPECT_EQ(Dst.OpaquePairs[1].IntValue, 0);
  EXPECT_EQ(Dst.OpaquePairs[2].Kind, 2);
  EXPECT_EQ(Dst.OpaquePairs[2].StrValue, "text");
  // Independent copies.
  Src.OpaquePairs[2].StrValue = "changed";
  Src.ClearOpaque();
  ASSERT_EQ(Dst.OpaquePairs.size(), 3u);
  EXPECT_EQ(Dst.OpaquePairs[2].StrValue, "text");
}

TEST(DimStyle, CloneIsAnEqualIndependentStyle) {
  TCADDimStyle S("Orig");
  S.SetMetricDefaults();
  S.Suffix = " mm";
  S.AddOpaqueInt(70, 0);
  std::unique_ptr<TCADDimStyle> C = S.Clone();
  EXPECT_TRUE(velmo::SameDimStyle(S, *C));
  C->ArrowSize = 9;
  EXPECT_EQ(S.ArrowSize, 2.5);
}

TEST(DimStyle, ArrowBlockNamesAndKinds) {
  TCADDimStyle S("A");
  EXPECT_EQ(S.GetArrow1BlockName(), "");
  S.ArrowHead1 = ahDot;
  S.ArrowHead2 = ahOblique;
  S.LeaderArrowHead = ahUser;
  S.LeaderBlockName = "Pin";
  S.ArrowBlock1Name = "ignored unless user";
  EXPECT_EQ(S.GetArrow1BlockName(), "_Dot");
  EXPECT_EQ(S.GetArrowBlockName(), "_Dot");
  EXPECT_EQ(S.GetArrow2BlockName(), "_Oblique");
  EXPECT_EQ(S.GetLeaderArrowBlockName(), "Pin");
  EXPECT_TRUE(S.ArrowsDiffer());
  S.ArrowHead1 = ahUser;
  EXPECT_EQ(S.GetArrow1BlockName(), "ignored unless user");
}

TEST(DimStyle, ArrowKindsFromAUserBlockWithoutSeparateArrows) {
  TCADDimStyle S("A");
  S.ArrowBlockName = "MyTick";
  S.LeaderBlockName = "_Dot";
  S.ArrowKindsFromBlockNames();
  EXPECT_EQ(S.ArrowHead1, ahUser);
  EXPECT_EQ(S.ArrowHead2, ahUser);
  EXPECT_EQ(S.ArrowBlock1Name, "MyTick");
  EXPECT_EQ(S.ArrowBlock2Name, "MyTick");
  EXPECT_EQ(S.LeaderArrowHead, ahDot);
  EXPECT_EQ(S.GetArrow1BlockName(), "MyTick");
  EXPECT_FALSE(S.ArrowsDiffer());
}

TEST(DimStyle, ArrowKindsFromStandardAndSeparateBlocks) {
  TCADDimStyle S("A");
  S.ArrowBlockName = "_Dot";
  S.ArrowBlock1Name = "kept";
  S.ArrowKindsFromBlockNames();
  EXPECT_EQ(S.ArrowHead1, ahDot);
  EXPECT_EQ(S.ArrowHead2, ahDot);
  EXPECT_EQ(S.ArrowBlock1Name, "kept");  // only a user block is copied
  EXPECT_EQ(S.GetArrow2BlockName(), "_Dot");
  EXPECT_EQ(S.LeaderArrowHead, ahClosedFilled);  // empty leader block

  S.SAH = true;
  S.ArrowBlock1Name = "_Open";
  S.ArrowBlock2Name = "Custom";
  S.ArrowKindsFromBlockNames();
  EXPECT_EQ(S.ArrowHead1, ahOpen);
  EXPECT_EQ(S.ArrowHead2, ahUser);
  EXPECT_EQ(S.GetArrow2BlockName(), "Custom");
  EXPECT_TRUE(S.ArrowsDiffer());
}

TEST(DimStyle, ArrowsDifferIgnoresCase) {
  TCADDimStyle S("A");
  S.ArrowHead1 = ahUser;
  S.ArrowHead2 = ahUser;
  S.ArrowBlock1Name = "_Dot";
  S.ArrowBlock2Name = "_DOT";
  EXPECT_FALSE(S.ArrowsDiffer());
  S.ArrowHead2 = ahDot;  // the standard name "_Dot" against the user text "_Dot"
  EXPECT_FALSE(S.ArrowsDiffer());
}

TEST(DimStyle, ArcSymbolAccessors) {
  TCADDimStyle S("A");
  EXPECT_EQ(S.GetArcSymbolFormat(), 0);
  S.SetArcSymbolFormat(2);
  EXPECT_EQ(S.ArcSymbolFormat, 2);
  EXPECT_EQ(S.GetArcSymbolFormat(), 2);
}

// ---------------------------------------------------------------------------
// TCADDimStyleLibrary
// ---------------------------------------------------------------------------

TEST(DimStyleLibrary, BuiltInStyles) {
  TCADDimStyleLibrary L;
  ASSERT_EQ(L.Count(), 0);
  L.Add(std::make_unique<TCADDimStyle>("Old"));
  L.ResetToDefaults();
  ASSERT_EQ(L.Count(), 3);
  const char* names[] = {"Standard", "ISO-25", "Annotative"};
  const char* descriptions[] = {"Default dimension style", "ISO 25 metric dimension style",
                                "Annotative dimension style"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(L.GetItem(i)->Name, names[i]);
    EXPECT_EQ(L.GetItem(i)->Description, descriptions[i]);
    EXPECT_EQ(L.GetItem(i)->Annotative, i == 2) << names[i];
  }
  ExpectValues(*L.GetItem(0), StandardValues(), "Standard");
  ExpectValues(*L.GetItem(1), MetricValues(), "ISO-25");
  ExpectValues(*L.GetItem(2), MetricValues(), "Annotative");
  EXPECT_THROW(L.GetItem(3), EListError);
}

TEST(DimStyleLibrary, FindAndRemove) {
  TCADDimStyleLibrary L;
  L.ResetToDefaults();
  EXPECT_EQ(L.FindByName("iso-25"), L.GetItem(1));
  EXPECT_EQ(L.FindByName("ISO 25"), nullptr);

  L.Remove("STANDARD");
  ASSERT_EQ(L.Count(), 3);
  L.Remove("missing");
  ASSERT_EQ(L.Count(), 3);

  TCADDimStyle* First = L.Add(std::make_unique<TCADDimStyle>("Twin"));
  TCADDimStyle* Second = L.Add(std::make_unique<TCADDimStyle>("TWIN"));
  EXPECT_EQ(L.FindByName("twin"), First);
  L.Remove("twin");  // the later one goes
  ASSERT_EQ(L.Count(), 4);
  EXPECT_EQ(L.GetItem(3), First);
  (void)Second;
  L.Remove("Annotative");
  EXPECT_EQ(L.FindByName("Annotative"), nullptr);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

}  // namespace
