// The readouts beside the cursor: how many tracker lines are shown, where
// the boxes go near the view's edges, the hover tip's size, and which
// entity's hover text wins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "entities/CADLine.h"
#include "ui/TrackerOverlay.h"

namespace {

std::vector<std::string> Hits(int N) {
  std::vector<std::string> h;
  for (int i = 0; i < N; ++i) h.push_back("Hit " + std::to_string(i));
  return h;
}

TEST(TrackerOverlay, AtMostEightLinesAndALineOfTheHitsNotShown) {
  EXPECT_EQ(velmo::TrackerReadoutLines(Hits(3)).size(), 3u);
  EXPECT_EQ(velmo::TrackerReadoutLines(Hits(8)).size(), 8u);
  std::vector<std::string> nine = velmo::TrackerReadoutLines(Hits(9));
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_EQ(nine.back(), "+1 more...");
  std::vector<std::string> twelve = velmo::TrackerReadoutLines(Hits(12));
  ASSERT_EQ(twelve.size(), 9u);
  EXPECT_EQ(twelve[7], "Hit 7");
  EXPECT_EQ(twelve.back(), "+4 more...");
  EXPECT_TRUE(velmo::TrackerReadoutLines({}).empty());
}

TEST(TrackerOverlay, BoxesFlipAtTheEdgesAndStayOnTheView) {
  struct TCase {
    const char* Name;
    TPoint Probe;
    int Width;
    TRect Expected;
  };
  // A view of 800 x 600; three lines: 56 pixels high.
  const std::vector<TCase> cases = {
      {"free", {100, 100}, 240, {116, 116, 356, 172}},
      {"right edge", {700, 100}, 240, {444, 116, 684, 172}},
      {"bottom edge", {100, 580}, 240, {116, 508, 356, 564}},
      {"elevation box", {650, 100}, 220, {414, 116, 634, 172}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    EXPECT_EQ(velmo::TrackerReadoutBox(k.Probe, k.Width, 3, 800, 600), k.Expected);
  }
  // A tiny view: flipped both ways and clamped to the top-left corner.
  EXPECT_EQ(velmo::TrackerReadoutBox({10, 10}, 240, 3, 100, 50), (TRect{0, 0, 240, 56}));
}

TEST(TrackerOverlay, AHoverTipOfTenCharactersIs92By24) {
  const TRect tip = velmo::HoverTipBox({100, 100}, "Alignment1", 800, 600);
  EXPECT_EQ(tip, (TRect{116, 116, 208, 140}));
  // Near the right and bottom edges it goes left and up.
  EXPECT_EQ(velmo::HoverTipBox({780, 590}, "Alignment1", 800, 600), (TRect{672, 550, 764, 574}));
}

class TTippedLine : public TCADLine {
 public:
  TTippedLine(const TPoint3D& A, const TPoint3D& B, std::string ATip) : TCADLine(nullptr, A, B), Tip(std::move(ATip)) {}
  std::string Tip;
  void GetHoverText(std::string& S, const TPoint3D& P, double Tolerance) override {
    S.clear();
    // Near the line only (it is horizontal).
    if (std::fabs(P.Y - GetPoint(0).Y) <= Tolerance && P.X >= GetPoint(0).X - Tolerance &&
        P.X <= GetPoint(1).X + Tolerance)
      S = Tip;
  }
};

class FixedHost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

TEST(TrackerOverlay, TheLastEntityOfferingATextWithinFivePixelsWins) {
  FixedHost host;
  TCADCanvas canvas(&host);
  canvas.SetRulerVisible(false);
  canvas.SetViewWindow(0, 800, 0, 600);  // one pixel per unit
  canvas.AddObject(std::make_unique<TTippedLine>(TPoint3D{100, 300, 0}, TPoint3D{500, 300, 0}, "Main road"));
  canvas.AddObject(std::make_unique<TTippedLine>(TPoint3D{200, 302, 0}, TPoint3D{300, 302, 0}, "Ramp"));
  canvas.AddObject(std::make_unique<TCADLine>(nullptr, TPoint3D{0, 304, 0}, TPoint3D{800, 304, 0}));
  const auto at = [&](double X, double Y) {
    const TPoint s = canvas.WorldToScreen(TPoint3D{X, Y, 0});
    return velmo::FindHoverText(canvas, TPoint3D{X, Y, 0}, s.X, s.Y);
  };
  EXPECT_EQ(at(250, 301), "Ramp");       // both answer; the later one wins
  EXPECT_EQ(at(400, 301), "Main road");  // only the road is there
  EXPECT_EQ(at(400, 320), "");           // 20 pixels away: nothing
}

}  // namespace
