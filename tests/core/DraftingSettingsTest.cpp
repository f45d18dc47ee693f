// Drafting settings: defaults, clamps, the stored user defaults and their
// change handler, object-snap masks, the grid layout, isometric snapping and
// grip dimensional input. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include "core/CADDraftingVars.h"
#include "core/ProcessSettings.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Every test starts and ends with the factory user defaults and no handler.
class DraftingDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDraftingUserSettings();
    DraftingUserSettingsChanged = nullptr;
  }
  void TearDown() override { SetUp(); }
};

// A value of any field as a double (Booleans 0/1, quadrants by ordinal).
template <class T>
double AsNumber(const T& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
    return static_cast<double>(v);
  else
    return std::numeric_limits<double>::quiet_NaN();
}

// The user fields by key, in table order.
std::vector<std::pair<std::string, double>> UserFields(const TDraftingUserSettings& U) {
  std::vector<std::pair<std::string, double>> out;
  velmo::ForEachDraftingUserField(
      [&](const char* key, auto field, auto, auto, auto) { out.emplace_back(key, AsNumber(U.*field)); });
  return out;
}

// The numeric drawing fields by attribute name, in table order (the text
// field polarAddAng as NaN).
std::vector<std::pair<std::string, double>> DrawingFields(const TDraftingSettings& S) {
  std::vector<std::pair<std::string, double>> out;
  velmo::ForEachDraftingSettingsField(
      [&](const char* name, auto field, auto) { out.emplace_back(name, AsNumber(S.*field)); });
  return out;
}

// The factory user defaults, key by key, in the order of the settings file.
const std::vector<std::pair<std::string, double>> kFactory = {
    {"autoSnap", 63},        {"dynMode", 3},          {"dynPrompt", 1},        {"dynInfoTips", 1},
    {"dynPiCoords", 0},      {"dynPiFormat", 1},      {"dynPiVis", 1},         {"dynDiVis", 1},
    {"dynDiGrip", 31},       {"dynToolTips", 1},      {"qpMode", -1},          {"qpLocation", 0},
    {"qpQuadrant", 0},       {"qpDistance", 50},      {"qpCollapse", 0},       {"qpMinRows", 3},
    {"selectionCycling", 0}, {"selCycleStatic", 0},   {"selCycleQuadrant", 2}, {"selCycleDistance", 25},
    {"selCycleTitleBar", 1},
};

TEST_F(DraftingDefaults, FactoryUserDefaultsKeyByKey) {
  TDraftingUserSettings u;
  u.qpDistance = 999;
  DefaultDraftingUserSettings(u);
  EXPECT_EQ(UserFields(u), kFactory);
  EXPECT_EQ(u.qpQuadrant, cqTopRight);
  EXPECT_EQ(u.selCycleQuadrant, cqBottomRight);
  // The stored defaults start as the factory ones.
  EXPECT_EQ(velmo::ProcessSettings().DraftingUserDefaults, u);
  EXPECT_EQ(velmo::TProcessSettings{}.DraftingUserDefaults, u);
}

TEST_F(DraftingDefaults, DrawingDefaultsAttributeByAttribute) {
  TDraftingSettings s;
  s.polarAddAng = "45";
  s.snapAng = 1.0;
  DefaultDraftingSettings(s);
  const double text = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<std::string, double>> expected = {
      {"snapUnitX", 10},       {"snapUnitY", 10},      {"snapType", 0},        {"snapStyl", 0},
      {"snapIsoPair", 0},      {"snapAng", 0},         {"snapBaseX", 0},       {"snapBaseY", 0},
      {"polarDist", 0},        {"gridUnitY", 10},      {"gridStyleBits", 0},   {"gridDisplay", 3},
      {"autoSnap", 63},        {"polarAng", 90},       {"polarMode", 0},       {"polarAddAng", text},
      {"os3DMode", 139},       {"dynMode", 3},         {"dynPrompt", 1},       {"dynInfoTips", 1},
      {"dynPiCoords", 0},      {"dynPiFormat", 1},     {"dynPiVis", 1},        {"dynDiVis", 1},
      {"dynDiGrip", 31},       {"dynToolTips", 1},     {"qpMode", -1},         {"qpLocation", 0},
      {"qpQuadrant", 0},       {"qpDistance", 50},     {"qpCollapse", 0},      {"qpMinRows", 3},
      {"selCycleStatic", 0},   {"selCycleQuadrant", 2}, {"selCycleDistance", 25}, {"selCycleTitleBar", 1},
  };
  const auto got = DrawingFields(s);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    if (!std::isnan(expected[i].second)) {
      EXPECT_EQ(got[i].second, expected[i].second) << got[i].first;
    }
  }
  EXPECT_EQ(s.polarAddAng, "");
}

TEST_F(DraftingDefaults, DrawingDefaultsTakeChangedUserDefaults) {
  TDraftingUserSettings& stored = velmo::ProcessSettings().DraftingUserDefaults;
  stored.qpDistance = 120;
  stored.dynMode = -3;
  stored.autoSnap = 5;
  stored.selCycleTitleBar = false;
  stored.qpQuadrant = cqBottomLeft;
  TDraftingSettings s;
  DefaultDraftingSettings(s);
  EXPECT_EQ(s.qpDistance, 120);
  EXPECT_EQ(s.dynMode, -3);
  EXPECT_EQ(s.autoSnap, 5);
  EXPECT_FALSE(s.selCycleTitleBar);
  EXPECT_EQ(s.qpQuadrant, cqBottomLeft);
  EXPECT_EQ(s.gridUnitY, 10.0);  // drawing defaults are not the user's
}

TEST_F(DraftingDefaults, ApplyCopiesEveryUserFieldButSelectionCycling) {
  // Give every stored user field a distinct value from 100 on, in table
  // order (Booleans flipped instead).
  TDraftingUserSettings& stored = velmo::ProcessSettings().DraftingUserDefaults;
  int n = 100;
  velmo::ForEachDraftingUserField([&](const char*, auto field, auto, auto, auto) {
    using T = std::remove_cvref_t<decltype(stored.*field)>;
    if constexpr (std::is_same_v<T, bool>)
      stored.*field = !(stored.*field);
    else
      stored.*field = static_cast<T>(n++);
  });
  TDraftingSettings s;
  ApplyDraftingUserSettings(s);
  EXPECT_EQ(s.autoSnap, 100);
  EXPECT_EQ(s.dynMode, 101);
  EXPECT_EQ(s.dynToolTips, 109);
  EXPECT_EQ(s.qpQuadrant, static_cast<TCursorQuadrant>(112));
  EXPECT_EQ(s.qpDistance, 113);
  EXPECT_EQ(s.qpCollapse, true);
  EXPECT_EQ(s.qpMinRows, 114);  // selectionCycling took 115
  EXPECT_EQ(s.selCycleStatic, true);
  EXPECT_EQ(s.selCycleQuadrant, static_cast<TCursorQuadrant>(116));
  EXPECT_EQ(s.selCycleDistance, 117);
  EXPECT_EQ(s.selCycleTitleBar, false);
  EXPECT_EQ(s.snapUnitX, 0.0);  // drawing fields untouched
  // Storing those settings back changes nothing, selectionCycling included.
  const TDraftingUserSettings before = stored;
  StoreDraftingUserSettings(s);
  EXPECT_EQ(stored, before);
  EXPECT_EQ(stored.selectionCycling, 115);
}

TEST_F(DraftingDefaults, StoreCallsTheHandlerOnlyForARealChange) {
  int calls = 0;
  DraftingUserSettingsChanged = [&] { ++calls; };
  velmo::ProcessSettings().DraftingUserDefaults.selectionCycling = 2;
  TDraftingSettings s;
  DefaultDraftingSettings(s);
  s.snapUnitX = 25;  // not a user field
  StoreDraftingUserSettings(s);
  EXPECT_EQ(calls, 0);

  s.qpDistance = 75;
  StoreDraftingUserSettings(s);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(velmo::ProcessSettings().DraftingUserDefaults.qpDistance, 75);
  EXPECT_EQ(velmo::ProcessSettings().DraftingUserDefaults.selectionCycling, 2);  // not carried by drawings
  StoreDraftingUserSettings(s);
  EXPECT_EQ(calls, 1);

  // Without a handler the change is still stored.
  DraftingUserSettingsChanged = nullptr;
  s.qpCollapse = true;
  StoreDraftingUserSettings(s);
  EXPECT_TRUE(velmo::ProcessSettings().DraftingUserDefaults.qpCollapse);

  ResetDraftingUserSettings();
  TDraftingUserSettings factory;
  DefaultDraftingUserSettings(factory);
  EXPECT_EQ(velmo::ProcessSettings().DraftingUserDefaults, factory);
}

TEST(ClampDraftingUserSettings, KnownCases) {
  TDraftingUserSettings u;
  DefaultDraftingUserSettings(u);
  u.dynMode = 7;
  u.qpMinRows = 0;
  u.qpDistance = 500;
  u.qpQuadrant = static_cast<TCursorQuadrant>(9);
  ClampDraftingUserSettings(u);
  EXPECT_EQ(u.dynMode, 3);
  EXPECT_EQ(u.qpMinRows, 1);
  EXPECT_EQ(u.qpDistance, 400);
  EXPECT_EQ(u.qpQuadrant, static_cast<TCursorQuadrant>(9));
}

TEST(ClampDraftingUserSettings, EveryRangeFromBothSides) {
  // The ranges of the settings file; fields without one stay as they are.
  struct Range {
    double min, max;
  };
  const std::map<std::string, Range> ranges = {
      {"autoSnap", {0, 63}},      {"dynMode", {-3, 3}},          {"dynPrompt", {0, 1}},
      {"dynInfoTips", {0, 1}},    {"dynPiCoords", {0, 1}},       {"dynPiFormat", {0, 1}},
      {"dynPiVis", {0, 2}},       {"dynDiVis", {0, 2}},          {"dynDiGrip", {0, 31}},
      {"dynToolTips", {0, 1}},    {"qpMode", {-2, 2}},           {"qpLocation", {0, 1}},
      {"qpDistance", {0, 400}},   {"qpMinRows", {1, 30}},        {"selectionCycling", {-2, 2}},
      {"selCycleDistance", {0, 400}},
  };
  for (const int extreme : {-1000, 1000}) {
    TDraftingUserSettings u;
    velmo::ForEachDraftingUserField([&](const char*, auto field, auto, auto, auto) {
      using T = std::remove_cvref_t<decltype(u.*field)>;
      if constexpr (std::is_same_v<T, bool>)
        u.*field = true;
      else
        u.*field = static_cast<T>(extreme);
    });
    ClampDraftingUserSettings(u);
    for (const auto& [key, value] : UserFields(u)) {
      const auto it = ranges.find(key);
      if (it == ranges.end()) {
        EXPECT_TRUE(value == extreme || value == 1.0) << key;  // unclamped quadrant or Boolean
      } else {
        EXPECT_EQ(value, extreme < 0 ? it->second.min : it->second.max) << key;
      }
    }
  }
}

TEST(OsnapModeBits, BitOfEveryKind) {
  const std::int32_t expected[] = {0,   1,   2,    4,    8,    16,   32, 512, 128, 256,
                                   64,  1024, 2048, 4096, 8192, 0,    0,  0,   0};
  ASSERT_EQ(std::size(expected), OsnapModeBits.size());
  for (std::size_t k = 0; k < OsnapModeBits.size(); ++k) EXPECT_EQ(OsnapModeBits[k], expected[k]) << k;
}

TEST(OsnapMasks, TypesToOSMODE) {
  struct Case {
    TOsnapTypes types;
    bool on;
    std::int32_t mask;
  };
  const Case cases[] = {
      {{ostEndpoint, ostNearest}, false, 16897},  // 1 + 512 + 16384
      {{ostEndpoint, ostNearest}, true, 513},
      {{}, true, 0},
      {{}, false, 16384},
      {{ostNone, ost3DVertex, ost3DKnot}, true, 0},  // kinds without a bit
      {{ostCenter, ostPerpendicular, ostTangent, ostInsertion}, true, 4 + 128 + 256 + 64},
      {{ostEndpoint, ostMidpoint, ostCenter, ostNode, ostQuadrant, ostIntersection, ostNearest,
        ostPerpendicular, ostTangent, ostInsertion, ostGeometricCenter, ostApparentInt, ostExtension,
        ostParallel},
       true, 16383},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsnapTypesToOSMODE(c.types, c.on), c.mask) << c.mask;
    EXPECT_EQ(OsnapTypesToMask(c.types), c.mask & 16383) << c.mask;
  }
}

TEST(OsnapMasks, OSMODEToTypes) {
  struct Case {
    std::int32_t mask;
    TOsnapTypes types;
    bool on;
  };
  const Case cases[] = {
      {4133, {ostEndpoint, ostCenter, ostIntersection, ostExtension}, true},  // 4096 + 32 + 4 + 1
      {16384 + 2, {ostMidpoint}, false},
      {0, {}, true},
      {512 + 64, {ostNearest, ostInsertion}, true},
      {32768 + 8, {ostNode}, true},  // bits above the off bit mean nothing
      {-1, {ostEndpoint, ostMidpoint, ostCenter, ostNode, ostQuadrant, ostIntersection, ostNearest,
            ostPerpendicular, ostTangent, ostInsertion, ostGeometricCenter, ostApparentInt, ostExtension,
            ostParallel},
       false},
  };
  for (const Case& c : cases) {
    TOsnapTypes types{ostParallel, ost3DKnot};  // overwritten
    bool on = !c.on;
    OSMODEToOsnapTypes(c.mask, types, on);
    EXPECT_EQ(types, c.types) << c.mask;
    EXPECT_EQ(on, c.on) << c.mask;
    EXPECT_EQ(MaskToOsnapTypes(c.mask), c.types) << c.mask;
  }
}

TEST(ValidPolarAngle, OnlyAngleInHalfOpenTurn) {
  const std::pair<double, double> cases[] = {{0, 90},   {400, 90},   {360, 360}, {45, 45},
                                             {-10, 90}, {0.5, 0.5},  {360.0001, 90},
                                             {std::numeric_limits<double>::quiet_NaN(), 90}};
  for (const auto& [in, out] : cases) EXPECT_EQ(ValidPolarAngle(in), out) << in;
}

TEST(ComputeGridLayout, SpacingAndWindow) {
  struct Case {
    const char* what;
    int major, display;
    double sx, sy, ppu;
    double lim[4];  // LimMinX, LimMinY, LimMaxX, LimMaxY
    bool valid;
    double spacingX, spacingY;
    double window[4];  // MinX, MaxX, MinY, MaxY
  };
  // The view window is always x -100..100, y -50..50.
  const Case cases[] = {
      // 1 unit at 2 px is below 8 px: one step of 5 gives 10 px.
      {"adaptive, major 5", 5, 2 | 1, 1, 1, 2, {0, 0, 0, 0}, true, 5, 5, {-100, 100, -50, 50}},
      {"spacing too small", 5, 2, 1e-13, 1, 2, {0, 0, 0, 0}, false, 1e-13, 1, {-100, 100, -50, 50}},
      {"no pixels per unit", 5, 2, 1, 1, 0, {0, 0, 0, 0}, false, 1, 1, {-100, 100, -50, 50}},
      // Major below 2 is 10: 0.5 px -> 5 -> 50.
      {"adaptive, default factor", 1, 2 | 1, 1, 1, 0.5, {0, 0, 0, 0}, true, 100, 100, {-100, 100, -50, 50}},
      // The smaller spacing decides: 1 at 3 px -> 30 px after one step.
      {"unequal spacings", 0, 2 | 1, 1, 4, 3, {0, 0, 0, 0}, true, 10, 40, {-100, 100, -50, 50}},
      {"Y spacing from X", 0, 1, 2, 0, 1, {0, 0, 0, 0}, true, 2, 2, {-100, 100, -50, 50}},
      {"not adaptive", 0, 1, 1, 1, 0.001, {0, 0, 0, 0}, true, 1, 1, {-100, 100, -50, 50}},
      // 10 at 100 px = 1000 px; 1000 / 10 >= 80: subdivide once; 100 / 10 < 80.
      {"subdivided", 10, 2 | 4 | 1, 10, 10, 100, {0, 0, 0, 0}, true, 1, 1, {-100, 100, -50, 50}},
      // Factor 2 at 100 px: 100 / 2 >= 16 -> 50; 50 / 2 >= 16 -> 25; 12.5 < 16.
      {"subdivided by 2", 2, 2 | 4 | 1, 1, 1, 100, {0, 0, 0, 0}, true, 0.25, 0.25, {-100, 100, -50, 50}},
      {"subdivision needs adaptive", 2, 4 | 1, 1, 1, 100, {0, 0, 0, 0}, true, 1, 1, {-100, 100, -50, 50}},
      {"limits clip", 0, 0, 1, 1, 10, {0, 0, 420, 297}, true, 1, 1, {0, 100, 0, 50}},
      {"beyond limits", 0, 1, 1, 1, 10, {0, 0, 420, 297}, true, 1, 1, {-100, 100, -50, 50}},
      {"improper limits", 0, 0, 1, 1, 10, {0, 0, 0, 297}, true, 1, 1, {-100, 100, -50, 50}},
      {"window outside limits", 0, 0, 1, 1, 10, {200, 0, 420, 297}, false, 1, 1, {200, 100, 0, 50}},
      {"window touching limits", 0, 0, 1, 1, 10, {100, 50, 420, 297}, true, 1, 1, {100, 100, 50, 50}},
  };
  for (const Case& c : cases) {
    TGridLayout g;
    g.Valid = !c.valid;
    ComputeGridLayout(g, c.major, c.display, c.sx, c.sy, c.ppu, -100, 100, -50, 50, c.lim[0], c.lim[1], c.lim[2],
                      c.lim[3]);
    EXPECT_EQ(g.Valid, c.valid) << c.what;
    EXPECT_DOUBLE_EQ(g.SpacingX, c.spacingX) << c.what;
    EXPECT_DOUBLE_EQ(g.SpacingY, c.spacingY) << c.what;
    EXPECT_EQ(g.MinX, c.window[0]) << c.what;
    EXPECT_EQ(g.MaxX, c.window[1]) << c.what;
    EXPECT_EQ(g.MinY, c.window[2]) << c.what;
    EXPECT_EQ(g.MaxY, c.window[3]) << c.what;
  }
}

TEST(ComputeGridLayout, AtMostSixtyFourSteps) {
  // 1e-300 px per unit would need 301 steps of 10; it stops after 64.
  TGridLayout g;
  ComputeGridLayout(g, 10, 2 | 1, 1, 1, 1e-300, 0, 1, 0, 1, 0, 0, 0, 0);
  EXPECT_TRUE(g.Valid);
  EXPECT_NEAR(g.SpacingX / 1e64, 1.0, 1e-12);
}

TEST(IsoPlanes, AxisAnglesAndNames) {
  struct Case {
    int plane;
    double a1, a2;
    const char* name;
  };
  const Case cases[] = {{0, 90, 150, "Left"}, {1, 30, 150, "Top"}, {2, 30, 90, "Right"}, {7, 90, 150, "Left"},
                        {-1, 90, 150, "Left"}};
  for (const Case& c : cases) {
    double a1 = 0, a2 = 0;
    IsoAxisAngles(c.plane, a1, a2);
    EXPECT_EQ(a1, c.a1) << c.plane;
    EXPECT_EQ(a2, c.a2) << c.plane;
    EXPECT_EQ(IsoPlaneName(c.plane), c.name) << c.plane;
  }
}

TEST(IsoOrthoConstrain, ProjectsOntoTheNearerAxis) {
  const double c30 = std::sqrt(3.0) / 2;  // cos 30, sin 60
  struct Case {
    int plane;
    TPoint3D cursor;
    TPoint3D expected;
  };
  // Base (1, 1, 0); the cursor's Z is kept.
  const Case cases[] = {
      // Top plane (30 and 150): a cursor along 30 degrees stays (p1 10,
      // p2 10 cos 120 = -5).
      {1, {1 + 10 * c30, 6, 5}, {1 + 10 * c30, 6, 5}},
      // Top plane, cursor offset (-10, 1): p1 = -8.66 + 0.5 = -8.16,
      // p2 = 8.66 + 0.5 = 9.16: the second axis, 9.16 along 150 degrees.
      {1, {-9, 2, 0}, {1 - (10 * c30 + 0.5) * c30, 1 + (10 * c30 + 0.5) * 0.5, 0}},
      // Left plane (90 and 150): cursor up (0, 10): p1 10, p2 5: stays.
      {0, {1, 11, -2}, {1, 11, -2}},
      // Right plane (30 and 90): cursor (0, 10): p1 5, p2 10: straight up.
      {2, {1, 11, 0}, {1, 11, 0}},
      // Right plane, cursor (10, 1): p1 = 8.66 + 0.5 = 9.16 beats p2 = 1.
      {2, {11, 2, 0}, {1 + (10 * c30 + 0.5) * c30, 1 + (10 * c30 + 0.5) * 0.5, 0}},
  };
  for (const Case& c : cases) {
    const TPoint3D r = IsoOrthoConstrain(TPoint3D{1, 1, 0}, c.cursor, c.plane);
    EXPECT_NEAR(r.X, c.expected.X, 1e-9) << c.plane << " " << c.cursor.X << "," << c.cursor.Y;
    EXPECT_NEAR(r.Y, c.expected.Y, 1e-9) << c.plane << " " << c.cursor.X << "," << c.cursor.Y;
    EXPECT_EQ(r.Z, c.expected.Z);
  }
}

TEST(IsoSnapPoint, NearestLatticePoint) {
  const double w = std::sqrt(3.0) / 2;  // column spacing for spacing 1
  struct Case {
    TPoint3D p;
    double spacing;
    TPoint3D expected;
  };
  const Case cases[] = {
      {{0.1, 0.1, 7}, 1, {0, 0, 7}},
      // Near the first shifted column: (w, 0.5) at squared distance 0.003
      // against (0, 0) at 0.925.
      {{0.85, 0.45, 0}, 1, {w, 0.5, 0}},
      {{-0.1, -0.1, 0}, 1, {0, 0, 0}},
      // Spacing 2: columns 1.732 apart; column 1 is shifted by 1.
      {{1.8, 1.1, 0}, 2, {2 * w, 1, 0}},
      // A spacing below 1e-9 is 1.
      {{0.85, 0.45, 0}, 0, {w, 0.5, 0}},
      // 0.5 rounds to the even 0: (0, 0), not (0, 1).
      {{0, 0.5, 0}, 1, {0, 0, 0}},
      {{0, 1.5, 0}, 1, {0, 2, 0}},
      // Column 2 (x = 2w) is not shifted: y 3 is a lattice point.
      {{2 * w + 0.01, 2.9, 0}, 1, {2 * w, 3, 0}},
  };
  for (const Case& c : cases) {
    const TPoint3D r = IsoSnapPoint(c.p, c.spacing);
    EXPECT_NEAR(r.X, c.expected.X, 1e-12) << c.p.X << "," << c.p.Y;
    EXPECT_NEAR(r.Y, c.expected.Y, 1e-12) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(r.Z, c.expected.Z);
  }
}

TEST(DynGripFields, ByVisibilitySetting) {
  struct Case {
    int vis, grip, fields;
  };
  const Case cases[] = {{-1, 100, 4},  // 100 and 31
                        {0, 31, 2},    {1, 31, 3}, {1, 0, 3}, {2, 31, 31}, {2, 33, 1}, {5, 12, 12}};
  for (const Case& c : cases) EXPECT_EQ(DynGripFields(c.vis, c.grip), c.fields) << c.vis << " " << c.grip;
}

TEST(GripDimensionInfo, LengthsAndAngles) {
  struct Case {
    const char* what;
    TPoint3D anchor, oldP, newP;
    double length, lengthChange, angle, angleChange;
  };
  const double d10 = 10 * kPi / 180;
  const Case cases[] = {
      {"quarter turn", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 10, 0, kPi / 2, kPi / 2},
      {"stretch", {1, 1, 0}, {4, 5, 0}, {7, 9, 0}, 10, 5, std::atan2(8.0, 6.0), 0},
      {"Z ignored", {0, 0, 5}, {3, 4, -5}, {6, 8, 100}, 10, 5, std::atan2(8.0, 6.0), 0},
      {"new on anchor", {2, 2, 0}, {5, 6, 0}, {2, 2, 0}, 0, -5, 0, 0},
      {"old on anchor", {2, 2, 0}, {2, 2, 0}, {2, 5, 0}, 3, 3, kPi / 2, 0},
      {"below the axis", {0, 0, 0}, {1, 0, 0}, {0, -2, 0}, 2, 1, 3 * kPi / 2, -kPi / 2},
      {"across east, forwards", {0, 0, 0}, {std::cos(-d10), std::sin(-d10), 0}, {std::cos(d10), std::sin(d10), 0},
       1, 0, d10, 2 * d10},
      {"across east, backwards", {0, 0, 0}, {std::cos(d10), std::sin(d10), 0}, {std::cos(-d10), std::sin(-d10), 0},
       1, 0, 2 * kPi - d10, -2 * d10},
      {"half turn from east", {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 1, 0, kPi, kPi},
      {"half turn from west", {0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1, 0, 0, kPi},  // -pi is brought to pi
  };
  for (const Case& c : cases) {
    double length = -1, change = -1, angle = -1, angleChange = -1;
    GripDimensionInfo(c.anchor, c.oldP, c.newP, length, change, angle, angleChange);
    EXPECT_NEAR(length, c.length, 1e-12) << c.what;
    EXPECT_NEAR(change, c.lengthChange, 1e-12) << c.what;
    EXPECT_NEAR(angle, c.angle, 1e-12) << c.what;
    EXPECT_NEAR(angleChange, c.angleChange, 1e-12) << c.what;
  }
}

}  // namespace
