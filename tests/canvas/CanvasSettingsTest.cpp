// The canvas's published settings: the property table, the defaults of a new
// canvas, the setters' compare, range and repaint rules, and the repaint
// requests of the control.
#include "canvas/CADCanvasSettings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "core/CADDraftingVars.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

namespace {

using velmo::test::TFakeHost;
using V = TCanvasPropValue;

// The user-wide drafting settings are process-wide: every test starts and
// ends with the factory values.
class CanvasSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDraftingUserSettings(); }
  void TearDown() override { ResetDraftingUserSettings(); }
  TFakeHost host;
  TCADCanvas canvas{&host};
};

std::string Upper(std::string_view S) {
  std::string u(S);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Whether a change of this property repaints the canvas in its current state.
bool ExpectRepaint(const TCanvasPropertyDesc& D, const TCADCanvas& C) {
  switch (D.Repaint) {
    case cpwAlways:
      return true;
    case cpwWhileGridVisible:
      return C.GridVisible;
    case cpwWhileRulersVisible:
      return C.RulerVisible;
    default:
      return false;
  }
}

// A valid value that differs from Current.
V DifferentValue(const TCanvasPropertyDesc& D, const V& Current) {
  switch (D.Kind) {
    case cpkBoolean:
      return !std::get<bool>(Current);
    case cpkDouble:
      return std::get<double>(Current) + 0.5;
    case cpkString:
      return std::get<std::string>(Current) + "x";
    case cpkEnum:
      return (std::get<std::int64_t>(Current) + 1) % (static_cast<std::int64_t>(D.Max) + 1);
    case cpkSet:
      return std::get<std::int64_t>(Current) ^ (std::int64_t{1} << ostPerpendicular);
    case cpkByte: {
      const std::int64_t v = std::get<std::int64_t>(Current);
      return v < 255 ? v + 1 : v - 1;
    }
    default: {  // integers and colours
      const std::int64_t v = std::get<std::int64_t>(Current);
      return D.Range != cprNone && v + 1 > D.Max ? v - 1 : v + 1;
    }
  }
}

// --- The table ---------------------------------------------------------------------------

TEST(CanvasPropertyTable, ListsEveryPublishedPropertyOnceAndFindsThemIgnoringCase) {
  const auto& table = CanvasPublishedProperties();
  ASSERT_EQ(table.size(), 148u);
  std::set<std::string> names;
  for (const TCanvasPropertyDesc& d : table) {
    EXPECT_TRUE(names.insert(Upper(d.Name)).second) << d.Name;
    EXPECT_EQ(FindCanvasProperty(Upper(d.Name)), &d) << d.Name;
    EXPECT_FALSE(d.TypeName.empty()) << d.Name;
    // Only the window control's own properties have no getter; objects and
    // events are never written through the table.
    EXPECT_EQ(d.Get == nullptr, d.Kind == cpkControl) << d.Name;
    if (d.Kind == cpkObject || d.Kind == cpkEvent || d.Kind == cpkControl) {
      EXPECT_TRUE(d.ReadOnly()) << d.Name;
    }
  }
  EXPECT_EQ(FindCanvasProperty("NoSuchProperty"), nullptr);
  EXPECT_EQ(FindCanvasProperty(""), nullptr);
  // The first and last entries of the published list.
  EXPECT_EQ(table.front().Name, "Align");
  EXPECT_EQ(table.back().Name, "TemplateDescription");
}

TEST_F(CanvasSettingsTest, ANewCanvasHasEveryDefaultOfTheTable) {
  int checked = 0;
  for (const TCanvasPropertyDesc& d : CanvasPublishedProperties()) {
    if (d.Get == nullptr || std::holds_alternative<std::monostate>(d.Default)) continue;
    EXPECT_EQ(d.Get(canvas), d.Default) << d.Name;
    ++checked;
  }
  // Everything but the window's own properties and the objects whose
  // classes are still to come.
  EXPECT_GE(checked, 110);
}

TEST_F(CanvasSettingsTest, SpotDefaultsWorkedOutFromTheirMeaning) {
  // The seven running snaps endpoint .. nearest are bits 1..7: 0xFE.
  EXPECT_EQ(GetCanvasProperty(canvas, "OsnapTypes"), V{std::int64_t{0xFE}});
  // The button-face system colour $8000000F read as a signed 32-bit value.
  EXPECT_EQ(GetCanvasProperty(canvas, "RulerColor"), V{std::int64_t{-2147483633}});
  EXPECT_EQ(GetCanvasProperty(canvas, "PointStyle"), V{std::int64_t{psCrossCircle}});
  EXPECT_EQ(GetCanvasProperty(canvas, "ViewCubeCorner"), V{std::int64_t{vcTopRight}});
  EXPECT_EQ(GetCanvasProperty(canvas, "CurrentColor"), V{std::int64_t{0x1000000}});
  EXPECT_EQ(GetCanvasProperty(canvas, "Align"), V{});
  EXPECT_EQ(FindCanvasProperty("TabStop")->Default, V{true});
}

// --- Setters through the table --------------------------------------------------------------

TEST_F(CanvasSettingsTest, EverySetterIgnoresTheStoredValueAndStoresAndRepaintsANewOne) {
  for (const TCanvasPropertyDesc& d : CanvasPublishedProperties()) {
    if (d.ReadOnly()) continue;
    ResetDraftingUserSettings();
    TFakeHost h;
    TCADCanvas c{&h};
    const V before = d.Get(c);

    EXPECT_TRUE(SetCanvasProperty(c, d.Name, before)) << d.Name;
    EXPECT_EQ(d.Get(c), before) << d.Name;
    EXPECT_EQ(h.Repaints, 0) << d.Name << ": an equal value must change nothing";

    const V changed = DifferentValue(d, before);
    const bool repaint = ExpectRepaint(d, c);
    EXPECT_TRUE(SetCanvasProperty(c, d.Name, changed)) << d.Name;
    EXPECT_EQ(d.Get(c), changed) << d.Name;
    EXPECT_EQ(h.Repaints > 0, repaint) << d.Name;
  }
}

TEST_F(CanvasSettingsTest, RangedSettersIgnoreOrClampValuesOutsideTheRange) {
  int ranged = 0;
  for (const TCanvasPropertyDesc& d : CanvasPublishedProperties()) {
    if (d.ReadOnly() || d.Range == cprNone || d.Kind == cpkSet) continue;
    ++ranged;
    const bool real = d.Kind == cpkDouble;
    // Just outside each end, with the bound a clamp gives.
    struct Outside {
      double value, bound;
    };
    std::vector<Outside> outside{{d.Min - 1.0, d.Min}};
    // No value lies beyond a range that ends where the type does.
    if (d.Max < (real ? DBL_MAX : 2147483647.0)) outside.push_back({d.Max + 1.0, d.Max});
    const auto asValue = [real](double X) { return real ? V{X} : V{static_cast<std::int64_t>(X)}; };
    for (const Outside& o : outside) {
      ResetDraftingUserSettings();
      TFakeHost h;
      TCADCanvas c{&h};
      const V before = d.Get(c);
      SetCanvasProperty(c, d.Name, asValue(o.value));
      if (d.Range == cprIgnore) {
        EXPECT_EQ(d.Get(c), before) << d.Name;
        EXPECT_EQ(h.Repaints, 0) << d.Name;
      } else {
        const V bound = asValue(o.bound);
        EXPECT_EQ(d.Get(c), bound) << d.Name;
        EXPECT_EQ(h.Repaints > 0, bound != before && ExpectRepaint(d, c)) << d.Name;
      }
    }
  }
  EXPECT_GT(ranged, 20);
}

TEST_F(CanvasSettingsTest, SetCanvasPropertyRefusesWhatTheTypeCannotHold) {
  struct Case {
    const char* name;
    V value;
    bool written;
  } cases[] = {
      {"NoSuchProperty", V{true}, false},
      {"Loading", V{true}, false},            // read-only
      {"TextStyleLibrary", V{true}, false},   // objects are not written here
      {"GridVisible", V{std::int64_t{1}}, false},
      {"GridSize", V{std::string("5")}, false},
      {"GridSize", V{std::int64_t{5}}, true},  // an integer for a Double
      {"PickBox", V{std::int64_t{1} << 40}, false},
      {"RulerOpacity", V{std::int64_t{256}}, false},
      {"RulerOpacity", V{std::int64_t{-1}}, false},
      {"GridStyle", V{std::int64_t{4}}, false},  // no fifth grid style
      {"OsnapTypes", V{std::int64_t{1} << 30}, false},
      {"TemplateDescription", V{std::string("A4")}, true},
      {"gridvisible", V{true}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SetCanvasProperty(canvas, c.name, c.value), c.written) << c.name;
  EXPECT_EQ(canvas.GridSize, 5.0);
  EXPECT_EQ(canvas.GridStyle, gsLines);
  EXPECT_EQ(canvas.RulerOpacity, 200);
  EXPECT_EQ(canvas.TemplateDescription, "A4");
  EXPECT_TRUE(canvas.GridVisible);
}

// --- Individual rules ----------------------------------------------------------------------

TEST_F(CanvasSettingsTest, ViewTwistIsNormalisedIntoOneTurn) {
  const double pi = 3.14159265358979323846;
  struct Case {
    double value, stored;
  } cases[] = {
      {-pi / 2, 3 * pi / 2},
      {2 * pi - 1e-12, 0.0},  // within 1e-10 of a full turn
      {7 * pi, pi},
      {1e-11, 0.0},
      {2 * pi, 0.0},
      {-2 * pi, 0.0},
      {1.0, 1.0},
  };
  for (const auto& c : cases) {
    canvas.ViewTwist = 0.25;  // not equal to any value set
    canvas.SetViewTwist(c.value);
    EXPECT_NEAR(canvas.ViewTwist, c.stored, 1e-12) << c.value;
    EXPECT_GE(canvas.ViewTwist, 0.0);
    EXPECT_LT(canvas.ViewTwist, 2 * pi);
  }
  // No angle at all: the twist stays (and the call returns).
  canvas.SetViewTwist(1.0);
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    canvas.SetViewTwist(v);
    EXPECT_TRUE(std::isfinite(canvas.ViewTwist)) << v;
  }
}

TEST_F(CanvasSettingsTest, FieldOfViewIsClampedAndAnEqualValueDoesNotRepaint) {
  struct Case {
    double value, stored;
    bool repaints;
  } cases[] = {{2, 5, true},
               {200, 175, true},
               {175, 175, false},
               {90, 90, true},
               {std::numeric_limits<double>::quiet_NaN(), 90, false}};
  for (const auto& c : cases) {
    const int before = host.Repaints;
    canvas.SetFOV(c.value);
    EXPECT_EQ(canvas.FOV, c.stored) << c.value;
    EXPECT_EQ(host.Repaints > before, c.repaints) << c.value;
  }
}

TEST_F(CanvasSettingsTest, UnitSettersAcceptOnlyTheirRanges) {
  struct Case {
    const char* what;
    void (TCADCanvas::*set)(std::int32_t);
    std::int32_t (TCADCanvas::*get)() const;
    int value;
    bool accepted;
  } cases[] = {
      {"LUnits", &TCADCanvas::SetLUnits, &TCADCanvas::GetLUnits, 0, false},
      {"LUnits", &TCADCanvas::SetLUnits, &TCADCanvas::GetLUnits, 6, false},
      {"LUnits", &TCADCanvas::SetLUnits, &TCADCanvas::GetLUnits, 1, true},
      {"LUnits", &TCADCanvas::SetLUnits, &TCADCanvas::GetLUnits, 5, true},
      {"LUprec", &TCADCanvas::SetLUprec, &TCADCanvas::GetLUprec, -1, false},
      {"LUprec", &TCADCanvas::SetLUprec, &TCADCanvas::GetLUprec, 9, false},
      {"LUprec", &TCADCanvas::SetLUprec, &TCADCanvas::GetLUprec, 0, true},
      {"LUprec", &TCADCanvas::SetLUprec, &TCADCanvas::GetLUprec, 8, true},
      {"AUnits", &TCADCanvas::SetAUnits, &TCADCanvas::GetAUnits, 5, false},
      {"AUnits", &TCADCanvas::SetAUnits, &TCADCanvas::GetAUnits, 4, true},
      {"AUprec", &TCADCanvas::SetAUprec, &TCADCanvas::GetAUprec, -1, false},
      {"AUprec", &TCADCanvas::SetAUprec, &TCADCanvas::GetAUprec, 9, false},
      {"AUprec", &TCADCanvas::SetAUprec, &TCADCanvas::GetAUprec, 8, true},
      {"AUprec", &TCADCanvas::SetAUprec, &TCADCanvas::GetAUprec, 0, true},
  };
  for (const auto& c : cases) {
    (canvas.*c.set)(3);
    (canvas.*c.set)(c.value);
    EXPECT_EQ((canvas.*c.get)(), c.accepted ? c.value : 3) << c.what << " " << c.value;
  }
}

TEST_F(CanvasSettingsTest, DirectPassThroughWritesFireNoDrawingVariableEvent) {
  const int before = host.Repaints;
  canvas.SetInsUnits(6);
  canvas.SetAngBase(90);
  canvas.SetMeasurement(0);
  EXPECT_EQ(canvas.DrawingVars->InsUnits, 6);
  EXPECT_EQ(canvas.DrawingVars->AngBase, 90.0);
  EXPECT_EQ(host.Repaints, before);
  canvas.SetLtScale(2);  // through the drawing variables' setter: their change event repaints
  EXPECT_EQ(canvas.DrawingVars->LtScale, 2.0);
  EXPECT_EQ(host.Repaints, before + 1);
  // LineWidth and CurrentLineWidth are one value.
  EXPECT_TRUE(SetCanvasProperty(canvas, "LineWidth", V{std::int64_t{35}}));
  EXPECT_EQ(GetCanvasProperty(canvas, "CurrentLineWidth"), V{std::int64_t{35}});
  EXPECT_EQ(canvas.DrawingVars->CurrentLineWidth, 35);
}

TEST_F(CanvasSettingsTest, ClampedDisplaySettings) {
  struct Case {
    const char* name;
    std::int64_t value, stored;
  } cases[] = {{"NorthArrowSize", 500, 120}, {"NorthArrowSize", 3, 24}, {"PickAdd", 7, 3},
               {"PickAuto", -1, 0},          {"UCSIconSize", 10, 40},   {"UCSIconSize", 1000, 160},
               {"RulerSize", 8, 16},         {"RulerSize", 99, 64},     {"GridMajor", -4, 1},
               {"SelectionCycling", 5, 2},   {"SelectionCycling", -9, -2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCanvasProperty(canvas, c.name, V{c.value})) << c.name;
    EXPECT_EQ(GetCanvasProperty(canvas, c.name), V{c.stored}) << c.name << " " << c.value;
  }
  canvas.SetGridSize(0);
  EXPECT_EQ(canvas.GridSize, 1e-9);
}

TEST_F(CanvasSettingsTest, GridSettingsRepaintOnlyWhileTheGridIsShown) {
  std::vector<TCanvasState> states;
  canvas.OnStateChanged = [&](TCADCanvas* Sender, TCanvasState S) {
    EXPECT_EQ(Sender, &canvas);
    states.push_back(S);
  };
  int before = host.Repaints;
  canvas.SetGridStyle(gsDots);
  canvas.SetGridMajor(10);
  canvas.SetGridText(true);
  canvas.SetGridSize(2.5);
  EXPECT_EQ(canvas.GridStyle, gsDots);
  EXPECT_EQ(host.Repaints, before);
  // The drawing variables keep the grid values too.
  EXPECT_EQ(canvas.DrawingVars->GridMajor, 10);
  EXPECT_TRUE(canvas.DrawingVars->GridText);
  EXPECT_EQ(canvas.DrawingVars->GridUnit, 2.5);

  canvas.State = cstSelecting;
  canvas.SetGridVisible(true);
  EXPECT_EQ(states, (std::vector<TCanvasState>{cstSelecting}));
  canvas.SetGridVisible(true);  // unchanged: no event
  EXPECT_EQ(states.size(), 1u);
  before = host.Repaints;
  canvas.SetGridStyle(gsCrosses);
  EXPECT_EQ(host.Repaints, before + 1);
}

TEST_F(CanvasSettingsTest, TheDraftingGridSpacingFollowsOnlyWhenItWasTheGridSize) {
  TDraftingSettings& s = canvas.DrawingVars->DraftingSettings;
  ASSERT_EQ(s.gridUnitY, 10.0);
  canvas.SetGridSize(4);  // the spacing was the old size: it follows
  EXPECT_EQ(s.gridUnitY, 4.0);
  s.gridUnitY = 7;
  canvas.SetGridSize(5);  // a spacing of its own stays
  EXPECT_EQ(s.gridUnitY, 7.0);
  EXPECT_EQ(canvas.GridSize, 5.0);
}

TEST_F(CanvasSettingsTest, OrthoOnTurnsPolarTrackingOff) {
  int stateEvents = 0;
  canvas.OnStateChanged = [&](TCADCanvas*, TCanvasState) { ++stateEvents; };
  TDraftingSettings s;
  canvas.DrawingVars->GetDraftingSettings(s);
  ASSERT_EQ(s.autoSnap & 8, 8);  // polar tracking on by default (AUTOSNAP 63)
  canvas.SetOrthoMode(true);
  EXPECT_TRUE(canvas.OrthoMode);
  EXPECT_TRUE(canvas.DrawingVars->OrthoMode);
  canvas.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.autoSnap, 63 - 8);
  EXPECT_EQ(stateEvents, 1);
  // Already on: nothing at all, polar tracking untouched.
  canvas.SetAutoSnapFlag(8, true);
  canvas.SetOrthoMode(true);
  canvas.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.autoSnap, 63);
  EXPECT_EQ(stateEvents, 1);
  canvas.SetOrthoMode(false);
  canvas.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.autoSnap, 63);
  EXPECT_FALSE(canvas.DrawingVars->OrthoMode);
  canvas.SetSnapMode(true);
  EXPECT_TRUE(canvas.DrawingVars->SnapMode);
  EXPECT_EQ(stateEvents, 3);
}

TEST_F(CanvasSettingsTest, SelectionCyclingIsTheUsersAndTellsTheSettingsHook) {
  int told = 0;
  DraftingUserSettingsChanged = [&] { ++told; };
  canvas.SetSelectionCycling(2);
  TCADCanvas other;
  EXPECT_EQ(other.GetSelectionCycling(), 2);  // one value for every drawing
  canvas.SetSelectionCycling(2);
  EXPECT_EQ(told, 1);
  DraftingUserSettingsChanged = nullptr;
}

TEST_F(CanvasSettingsTest, RulerSettingsRepaintOnlyWhileRulersAreShown) {
  int before = host.Repaints;
  canvas.SetRulerOpacity(100);
  EXPECT_EQ(host.Repaints, before + 1);
  canvas.SetRulerVisible(false);
  before = host.Repaints;
  canvas.SetRulerOpacity(90);
  canvas.SetRulerSize(40);
  EXPECT_EQ(canvas.RulerOpacity, 90);
  EXPECT_EQ(canvas.RulerSize, 40);
  EXPECT_EQ(host.Repaints, before);
}

// The view window covers exactly the drawing area after every ruler change:
// the client size less the ruler band while rulers are shown.
TEST_F(CanvasSettingsTest, RulerChangesFitTheViewWindowToTheDrawingArea) {
  const auto expectFitted = [&](int Width, int Height) {
    const TViewportParams& v = canvas.OwnView();
    EXPECT_NEAR((v.MaxX - v.MinX) * v.ScaleX, Width, 1e-6);
    EXPECT_NEAR((v.MaxY - v.MinY) * v.ScaleY, Height, 1e-6);
  };
  expectFitted(800 - 28, 600 - 28);
  canvas.SetRulerVisible(false);
  expectFitted(800, 600);
  canvas.SetRulerSize(40);  // rulers hidden: no refit needed, the area is unchanged
  expectFitted(800, 600);
  canvas.SetRulerVisible(true);
  expectFitted(800 - 40, 600 - 40);
  canvas.SetRulerSize(16);
  expectFitted(800 - 16, 600 - 16);
}

TEST_F(CanvasSettingsTest, RepaintsInsideAnUpdateBlockWaitForItsEnd) {
  const int before = host.Repaints;
  canvas.BeginUpdate();
  canvas.SetBackgroundColor(0xE0E0E0);
  canvas.SetNorthArrowVisible(true);
  EXPECT_EQ(host.Repaints, before);
  canvas.EndUpdate();
  EXPECT_EQ(host.Repaints, before + 1);
}

// --- Construction and repaint requests of the control ------------------------------------------

TEST_F(CanvasSettingsTest, ANewCanvasIsReadyWithoutAWindow) {
  EXPECT_EQ(canvas.GetCurrentLayer(), canvas.FindLayer("0"));
  std::string name;
  canvas.GetCurrentMultilineStyleName(name);
  EXPECT_EQ(name, "Standard");
  canvas.CurrentMLeaderStyleName(name);
  EXPECT_EQ(name, "Standard");
  EXPECT_EQ(canvas.DrawingVars->CurrentTableStyleName, "Standard");
  EXPECT_EQ(canvas.DrawingVars->CurrentDimStyleName, "ISO-25");
  std::string h;
  canvas.NewHandle(h);
  EXPECT_EQ(h, "8000");
  ASSERT_EQ(canvas.Lights.size(), 2u);
  EXPECT_EQ(canvas.Lights[0].Direction, (TPoint3D{0.3, 0.4, 1.0}));
  EXPECT_EQ(canvas.Lights[0].Intensity, 1.0f);
  EXPECT_EQ(canvas.Lights[1].Direction, (TPoint3D{-0.4, -0.3, 0.8}));
  EXPECT_EQ(canvas.Lights[1].Color[1], 0.75);
  EXPECT_EQ(canvas.Lights[1].Intensity, 0.35f);
  EXPECT_FALSE(canvas.SunEnabled);
  EXPECT_EQ(canvas.SunYear * 10000 + canvas.SunMonth * 100 + canvas.SunDay, 20260621);
  EXPECT_EQ(canvas.RepaintTimerInterval, 66);
  EXPECT_FALSE(canvas.RepaintTimerEnabled);
  EXPECT_EQ(canvas.BlockCount(), 0);
}

TEST_F(CanvasSettingsTest, ThrottledAndQueuedRepaintsStopOnceTheContextIsReleased) {
  canvas.RepaintTimerEnabled = true;
  canvas.IdleRepaintPending = true;
  int before = host.Repaints;
  canvas.RepaintTimerTick();
  EXPECT_FALSE(canvas.RepaintTimerEnabled);
  EXPECT_FALSE(canvas.IdleRepaintPending);
  EXPECT_EQ(host.Repaints, before + 1);
  canvas.IdleRepaintPending = true;
  canvas.AsyncRepaint();
  EXPECT_FALSE(canvas.IdleRepaintPending);
  canvas.InvalidateUnlessClosing();
  EXPECT_EQ(host.Repaints, before + 3);

  canvas.ContextReleased = true;
  before = host.Repaints;
  canvas.IdleRepaintPending = true;
  canvas.RepaintTimerTick();
  canvas.AsyncRepaint();
  canvas.InvalidateUnlessClosing();
  EXPECT_FALSE(canvas.IdleRepaintPending);
  EXPECT_EQ(host.Repaints, before);
}

}  // namespace
