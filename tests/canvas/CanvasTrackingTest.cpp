// Tracking, ortho and grid snap at the canvas, and the drafting-aid
// switches: hover acquisition and its timing, polar rays from a command's
// base point, the polar snap distance, tracking through acquired points,
// extension and parallel rays, ortho, grid snap, and the toggles with their
// messages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "tests/canvas/CanvasTestSupport.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class CanvasTrackingTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TFakeHost host{800, 600};
  TCADCanvas c{&host};
  std::vector<std::pair<std::string, TColor>> messages;

  void SetUp() override {
    ShowPixelWindow(c);
    c.WaitingForPoint = true;
    c.OnMessage = [this](TCADCanvas*, const std::string& M, TColor Colour, bool) { messages.push_back({M, Colour}); };
  }
  TDraftingSettings Drafting() const {
    TDraftingSettings s;
    c.DrawingVars->GetDraftingSettings(s);
    return s;
  }
  void SetDrafting(const std::function<void(TDraftingSettings&)>& Change) {
    TDraftingSettings s = Drafting();
    Change(s);
    c.DrawingVars->SetDraftingSettings(s);
  }
  // The cursor at drawing point P (pixel (x, 600 - y)), tracked from Base.
  TPoint3D TrackFrom(const TPoint3D& Base, const TPoint3D& P) {
    c.CursorPoint = P;
    c.TrackFromCommandBase(Base);
    return c.CursorPoint;
  }
  // One pointer move over drawing point P at time Now.
  void Hover(const TPoint3D& P, std::int64_t Now) {
    host.Now = Now;
    c.MouseMove(velmo::ssNone, static_cast<int>(P.X), static_cast<int>(600 - P.Y));
  }
};

TEST_F(CanvasTrackingTest, PolarRaysFollowTheIncrement) {
  SetDrafting([](TDraftingSettings& S) {
    S.autoSnap = 63;
    S.polarAng = 90;
  });
  const TPoint3D base{100, 100, 0};
  // 44 degrees from the base: the ray at 0; at 46 degrees the ray at 90.
  TPoint3D p = TrackFrom(base, {100 + 20 * std::cos(44 * kDeg), 100 + 20 * std::sin(44 * kDeg), 0});
  ASSERT_TRUE(c.TrackHit.Found);
  EXPECT_EQ(c.TrackHit.Rays[0].Angle, 0);
  TrackFrom(base, {100 + 20 * std::cos(46 * kDeg), 100 + 20 * std::sin(46 * kDeg), 0});
  ASSERT_TRUE(c.TrackHit.Found);
  EXPECT_EQ(c.TrackHit.Rays[0].Angle, 90);
  p = TrackFrom(base, {160, 108, 0});
  ASSERT_TRUE(c.TrackHit.Found);
  EXPECT_NEAR(p.X, 160, 1e-9);
  EXPECT_NEAR(p.Y, 100, 1e-9);
  EXPECT_EQ(c.TrackHit.Rays[0].Caption, "Polar");
  EXPECT_TRUE(c.TrackingUsed);
  EXPECT_EQ(c.TrackHit.Tooltip, "Polar: 60.0000 < 0\xC2\xB0");
  p = TrackFrom(base, {107, 170, 0});
  EXPECT_NEAR(p.X, 100, 1e-9);  // the 90 degree ray
  // POLARANG 0 counts as 90.
  SetDrafting([](TDraftingSettings& S) { S.polarAng = 0; });
  p = TrackFrom(base, {107, 170, 0});
  EXPECT_NEAR(p.X, 100, 1e-9);
  // Polar tracking off: no polar ray.
  SetDrafting([](TDraftingSettings& S) {
    S.polarAng = 90;
    S.autoSnap = 63 & ~8;
  });
  TrackFrom(base, {160, 108, 0});
  EXPECT_FALSE(c.TrackHit.Found);
}

TEST_F(CanvasTrackingTest, PolarSnapDistanceAndRelativeAngles) {
  SetDrafting([](TDraftingSettings& S) {
    S.autoSnap = 63;
    S.polarAng = 90;
    S.snapType = 1;
    S.polarDist = 2.5;
  });
  c.SnapMode = true;
  const TPoint3D p = TrackFrom({0, 0, 0}, {6.2, 0.3, 0});
  EXPECT_NEAR(p.X, 5, 1e-9);
  // Relative polar angles measure from the command's last segment.
  SetDrafting([](TDraftingSettings& S) {
    S.polarMode = 1;
    S.snapType = 0;
    S.polarAng = 90;
  });
  c.SetRelativePolarBase(true, 30 * kDeg);
  TrackFrom({0, 0, 0}, {50 * std::cos(30 * kDeg) + 1, 50 * std::sin(30 * kDeg), 0});
  ASSERT_TRUE(c.TrackHit.Found);
  EXPECT_EQ(c.TrackHit.Rays[0].Caption, "Relative Polar");
  EXPECT_NEAR(c.TrackHit.Rays[0].Angle, 30, 1e-9);
  EXPECT_EQ(c.TrackHit.Tooltip.substr(c.TrackHit.Tooltip.size() - 5), "< 0\xC2\xB0");
  // A command base without validity drops the relative base.
  c.SetCommandBasePoint(false, {});
  EXPECT_FALSE(c.RelativePolarBaseValid);
}

TEST_F(CanvasTrackingTest, HoverAcquiresAfterTheDelayAndReleasesOnReturn) {
  SetDrafting([](TDraftingSettings& S) { S.autoSnap = 63; });
  c.OsnapTypes = TOsnapTypes{ostEndpoint};
  c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0}));
  Hover({101, 101, 0}, 1000);
  Hover({102, 101, 0}, 1299);
  EXPECT_TRUE(c.TrackPoints.empty());  // 299 ms: nothing yet
  Hover({101, 102, 0}, 1300);
  ASSERT_EQ(c.TrackPoints.size(), 1u);
  EXPECT_EQ(c.TrackPoints[0].Caption, "Endpoint");
  EXPECT_EQ(c.TrackPoints[0].Origin, (TPoint3D{100, 100, 0}));
  Hover({102, 102, 0}, 2000);
  EXPECT_EQ(c.TrackPoints.size(), 1u);  // staying acquires nothing more
  // Away and back for another 300 ms: released.
  Hover({150, 300, 0}, 2100);
  Hover({101, 101, 0}, 2200);
  Hover({102, 101, 0}, 2500);
  EXPECT_TRUE(c.TrackPoints.empty());
  // With POLARMODE bit 8 only a Shift hover acquires.
  SetDrafting([](TDraftingSettings& S) { S.polarMode = 8; });
  Hover({150, 300, 0}, 3000);
  Hover({101, 101, 0}, 3100);
  Hover({102, 101, 0}, 3500);
  EXPECT_TRUE(c.TrackPoints.empty());
  host.Now = 3600;
  c.MouseMove(velmo::ssShift, 101, 499);
  host.Now = 4000;
  c.MouseMove(velmo::ssShift, 102, 499);
  EXPECT_EQ(c.TrackPoints.size(), 1u);
}

TEST_F(CanvasTrackingTest, AcquiredPointsGiveTrackingRaysAndTheEighthDropsTheFirst) {
  SetDrafting([](TDraftingSettings& S) { S.autoSnap = 63; });
  c.OsnapTypes = TOsnapTypes{ostEndpoint};
  for (int i = 0; i < 8; ++i) {
    c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{50.0 + 60 * i, 50, 0}, TPoint3D{50.0 + 60 * i, 20, 0}));
    Hover({50.0 + 60 * i + 1, 51, 0}, 10000 * (i + 1));
    Hover({50.0 + 60 * i + 1, 52, 0}, 10000 * (i + 1) + 400);
  }
  ASSERT_EQ(c.TrackPoints.size(), 7u);
  EXPECT_EQ(c.TrackPoints[0].Origin.X, 110);  // the first went
  // A ray through the acquired point at (110, 50) along 90 degrees.
  c.CursorPoint = {112, 250, 0};
  c.ResolveTracking(false, c.CursorPoint, false, 0);
  ASSERT_TRUE(c.TrackHit.Found);
  EXPECT_EQ(c.TrackHit.Rays[0].Kind, 2);
  EXPECT_NEAR(c.CursorPoint.X, 110, 1e-9);
  // Object-snap tracking off empties them.
  c.ToggleOsnapTracking();
  EXPECT_TRUE(c.TrackPoints.empty());
}

TEST_F(CanvasTrackingTest, ExtensionAndParallelAcquisitions) {
  c.OsnapTypes = TOsnapTypes{ostExtension, ostParallel};
  c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{100, 100, 0}, TPoint3D{200, 200, 0}));
  // Near the end: an extension ray past it, along 45 degrees.
  c.UpdateTrackingAcquisition({199, 401}, {199, 199, 0}, false);
  host.Now = 500;
  c.UpdateTrackingAcquisition({199, 401}, {199, 199, 0}, false);
  ASSERT_EQ(c.ExtensionRays.size(), 1u);
  EXPECT_EQ(c.ExtensionRays[0].Origin, (TPoint3D{200, 200, 0}));
  EXPECT_NEAR(c.ExtensionRays[0].Angle, 45, 1e-9);
  // In the middle: the direction, once, 10 and 190 being one entry.
  c.UpdateTrackingAcquisition({150, 450}, {150, 150, 0}, false);
  host.Now = 1000;
  c.UpdateTrackingAcquisition({150, 450}, {150, 150, 0}, false);
  ASSERT_EQ(c.ParallelAngles.size(), 1u);
  EXPECT_NEAR(c.ParallelAngles[0], 45, 1e-9);
  c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{400, 400, 0}, TPoint3D{300, 300, 0}));
  c.UpdateTrackingAcquisition({350, 250}, {350, 350, 0}, false);
  host.Now = 1500;
  c.UpdateTrackingAcquisition({350, 250}, {350, 350, 0}, false);
  EXPECT_EQ(c.ParallelAngles.size(), 1u);
  // The extension ray captures a cursor beyond the line's end.
  c.CursorPoint = {250, 253, 0};
  c.ResolveTracking(false, c.CursorPoint, false, 0);
  ASSERT_TRUE(c.TrackHit.Found);
  EXPECT_EQ(c.TrackHit.Rays[0].Caption, "Extension");
  EXPECT_NEAR(c.CursorPoint.X, c.CursorPoint.Y, 1e-9);
  c.ResetTrackingDisplay();
  EXPECT_TRUE(c.ExtensionRays.empty() && c.ParallelAngles.empty() && !c.TrackHit.Found);
}

TEST_F(CanvasTrackingTest, OrthoAndGridSnap) {
  TPoint3D p;
  c.ApplyOrtho(p, {10, 10, 0}, {14, 30, 5});
  EXPECT_EQ(p, (TPoint3D{10, 30, 5}));
  c.ApplyOrtho(p, {0, 0, 0}, {5, 5, 0});
  EXPECT_EQ(p, (TPoint3D{5, 0, 0}));  // a tie keeps X
  SetDrafting([](TDraftingSettings& S) {
    S.snapUnitX = 5;
    S.snapUnitY = 0;
  });
  c.SnapToGrid(p, {12.6, -7.4, 3});
  EXPECT_EQ(p, (TPoint3D{15, -5, 3}));  // a Y spacing below 1e-9 is the X spacing
  // Isometric ortho: the left plane's axes are 90 and 150 degrees.
  SetDrafting([](TDraftingSettings& S) { S.snapStyl = 1; });
  c.ApplyOrtho(p, {0, 0, 0}, {1, 10, 0});
  EXPECT_NEAR(p.X, 0, 1e-9);
  EXPECT_NEAR(p.Y, 10, 1e-9);
  // The pointer pipeline: with snap on and no object snap, the grid point.
  SetDrafting([](TDraftingSettings& S) {
    S.snapStyl = 0;
    S.autoSnap = 0;
  });
  c.SnapMode = true;
  c.MouseMove(velmo::ssNone, 103, 600 - 97);
  EXPECT_EQ(c.CursorPoint, (TPoint3D{105, 95, 0}));
}

TEST_F(CanvasTrackingTest, TogglesAndTheirMessages) {
  SetDrafting([](TDraftingSettings& S) {
    S.autoSnap = 63;
    S.qpMode = -2;
    S.dynMode = 0;
  });
  int stateChanges = 0;
  c.OnStateChanged = [&](TCADCanvas*, TCanvasState) { ++stateChanges; };
  // Ortho on clears polar tracking and its hit; polar on clears ortho.
  c.TrackHit.Found = true;
  c.SetOrthoMode(true);
  EXPECT_FALSE(c.IsPolarOn());
  EXPECT_FALSE(c.TrackHit.Found);
  EXPECT_EQ(stateChanges, 1);
  c.SetOrthoMode(true);
  EXPECT_EQ(stateChanges, 1);
  c.TogglePolar();
  EXPECT_TRUE(c.IsPolarOn());
  EXPECT_FALSE(c.OrthoMode);
  EXPECT_FALSE(c.DrawingVars->OrthoMode);
  messages.clear();
  c.ToggleOsnapTracking();
  c.ToggleOsnapTracking();
  c.Toggle3DOsnap();
  c.Toggle3DOsnap();
  c.ToggleQuickProperties();
  EXPECT_EQ(Drafting().qpMode, 2);
  c.ToggleQuickProperties();
  EXPECT_EQ(Drafting().qpMode, -2);
  c.ToggleDynamicInput();
  EXPECT_EQ(Drafting().dynMode, 3);
  const std::vector<std::pair<std::string, TColor>> expected = {
      {"<Object Snap Tracking off>", 0x808080}, {"<Object Snap Tracking on>", 0x00FF00},
      {"<3D Osnap on>", 0x00FF00},              {"<3D Osnap off>", 0x808080},
      {"<Quick Properties on>", 0x00FF00},      {"<Quick Properties off>", 0x808080},
      {"<Dynamic Input on>", 0x00FF00},
  };
  EXPECT_EQ(messages, expected);
  // The isoplane cycles Left, Top, Right.
  messages.clear();
  for (int i = 0; i < 3; ++i) c.CycleIsoplane();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].first, "<Isoplane Top>");
  EXPECT_EQ(messages[2].first, "<Isoplane Left>");
}

TEST_F(CanvasTrackingTest, QuickPropertiesFollowTheSelection) {
  std::vector<bool> shown;
  velmo::QuickPropertiesHook = [&](TCADCanvas*, const velmo::TQuickPropertiesRequest& R) { shown.push_back(R.Show); };
  SetDrafting([](TDraftingSettings& S) { S.qpMode = 1; });
  c.WaitingForPoint = false;
  TDrawObject* line = AddTo(c, std::make_unique<TCADLine>(&c, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}));
  c.SelectObject(line);
  c.WaitingForPoint = true;
  c.UpdateQuickProperties();
  velmo::QuickPropertiesHook = nullptr;
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace velmo::test
