// The highlights of the frame: the outline of one entity, the rollover
// highlight and the selection preview, alone and inside a painted frame.
//
// The canvas shows drawing units as pixels: drawing point (x, y) is pixel
// (x, height - y), 800 x 600 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintDevice.h"
#include "core/NumberText.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/Layer.h"
#include "render/RecordingRenderContext.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

constexpr TColor kLightBlue = 0xFFB040;  // $00BBGGRR: red 40, green B0, blue FF

// The MoveTo/LineTo calls of a recording as "M x y" / "L x y".
std::vector<std::string> Strokes(const TRecordingRC& RC) {
  std::vector<std::string> r;
  for (const TRecordedCall& c : RC.Calls) {
    if (c.Op != "MoveTo" && c.Op != "LineTo") continue;
    r.push_back(velmo::Format("%s %d %d", {c.Op == "MoveTo" ? "M" : "L", c.Args[0], c.Args[1]}));
  }
  return r;
}

class HighlightTest : public ::testing::Test {
 protected:
  void SetUp() override { C.PreviewFilter = 0; }
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope Restore;
  TRecordingRC RC;
};

TEST_F(HighlightTest, AnEntityIsOutlinedAlongItsTessellation) {
  // A three-vertex chain: pixels (100, 500), (200, 450), (200, 300).
  auto built = std::make_unique<TCountedEntity>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{200, 150, 0});
  built->AddPoint(TPoint3D{200, 300, 0});
  auto* chain = F.Add(std::move(built));
  RC.Pen.Style = TPenStyle::psDot;
  RC.Brush.Style = TBrushStyle::bsSolid;
  C.DrawObjectHighlight(RC, chain);
  EXPECT_EQ(Strokes(RC), (std::vector<std::string>{"M 100 500", "L 200 450", "L 200 300"}));
  for (const TRecordedCall& c : RC.Calls) {
    EXPECT_EQ(c.Pen.Color, kLightBlue);
    EXPECT_EQ(c.Pen.Width, 3);
    EXPECT_EQ(c.Pen.Style, TPenStyle::psSolid);
    EXPECT_EQ(c.Brush.Style, TBrushStyle::bsClear);
  }
  EXPECT_EQ(RC.Pen.Width, 1);  // back to a thin pen
}

TEST_F(HighlightTest, FewerThanTwoPointsDrawNothing) {
  TCADPoint* point = F.Add(std::make_unique<TCADPoint>(nullptr, TPoint3D{50, 50, 0}));
  RC.Pen.Width = 5;
  C.DrawObjectHighlight(RC, point);
  C.DrawObjectHighlight(RC, nullptr);
  EXPECT_TRUE(RC.Calls.empty());
  EXPECT_EQ(RC.Pen.Width, 1);
  EXPECT_EQ(RC.Pen.Color, 0);  // the colour is not touched
}

TEST_F(HighlightTest, RolloverShowsTheCycledCandidateOnlyWhileTheCanvasIsIdle) {
  TCADLine* a = F.AddLine(100, 300, 700, 300);
  TCADLine* b = F.AddLine(100, 303, 700, 303);
  C.UpdateHoverCandidates(TPoint{400, 298});
  ASSERT_EQ(C.HoverCandidates.Count(), 2);
  ASSERT_EQ(C.HoverCandidates.Get(0), b);  // drawn last
  C.DrawRolloverHighlight(RC);
  EXPECT_EQ(Strokes(RC), (std::vector<std::string>{"M 100 297", "L 700 297"}));

  C.CycleHoverCandidate();
  RC.Clear();
  C.DrawRolloverHighlight(RC);
  EXPECT_EQ(Strokes(RC), (std::vector<std::string>{"M 100 300", "L 700 300"}));

  // Busy states show nothing.
  struct Case {
    bool Waiting;
    TCanvasState State;
    TDrawTool Tool;
  };
  const Case busy[] = {{true, cstNone, dtNone}, {false, cstSelecting, dtNone}, {false, cstNone, dtLine}};
  for (const Case& k : busy) {
    C.WaitingForPoint = k.Waiting;
    C.State = k.State;
    C.CurrentTool = k.Tool;
    RC.Clear();
    C.DrawRolloverHighlight(RC);
    EXPECT_TRUE(RC.Calls.empty()) << k.Waiting << " " << k.State << " " << k.Tool;
  }
  C.WaitingForPoint = false;
  C.State = cstNone;
  C.CurrentTool = dtNone;

  // The preview filter refuses a candidate on a locked layer.
  a->SetLayer(C.GetOrCreateLayer("Locked"));
  a->Layer->Locked = true;
  C.PreviewFilter = 1;
  RC.Clear();
  C.DrawRolloverHighlight(RC);
  EXPECT_TRUE(RC.Calls.empty());

  // An index outside the list shows nothing.
  C.PreviewFilter = 0;
  C.CycleIndex = 2;
  RC.Clear();
  C.DrawRolloverHighlight(RC);
  EXPECT_TRUE(RC.Calls.empty());
}

TEST_F(HighlightTest, TheCyclingListHighlightWinsInAnyState) {
  F.AddLine(100, 300, 700, 300);
  TCADLine* listed = F.AddLine(100, 100, 200, 100);
  C.UpdateHoverCandidates(TPoint{400, 300});
  C.CycleHighlight = listed;
  C.State = cstDrawing;
  C.DrawRolloverHighlight(RC);
  EXPECT_EQ(Strokes(RC), (std::vector<std::string>{"M 100 500", "L 200 500"}));
}

TEST_F(HighlightTest, SelectionPreviewIsDrawnOnlyWhileItsAreaLasts) {
  F.AddLine(100, 100, 150, 150);
  F.AddLine(300, 100, 350, 100);
  F.AddLine(600, 500, 700, 500);  // outside the window
  C.PreviewRectSelection(F.Px(90, 160), F.Px(400, 90), 0);  // a window round a and b
  ASSERT_EQ(C.PreviewObjects->Count(), 2);

  // While the window is dragged.
  C.State = cstSelecting;
  C.DrawSelectionPreview(RC);
  EXPECT_EQ(Strokes(RC), (std::vector<std::string>{"M 100 500", "L 150 450", "M 300 500", "L 350 500"}));

  // A command's selection window keeps the preview too.
  C.State = cstNone;
  C.SelectionPreview = 3;
  C.SetSelectionWindow({F.Px(90, 160), F.Px(400, 90)}, 0, true);
  ASSERT_EQ(C.PreviewObjects->Count(), 2);
  RC.Clear();
  C.DrawSelectionPreview(RC);
  EXPECT_EQ(RC.CountOf("MoveTo"), 2);

  // Neither: the stale preview is dropped and nothing is drawn.
  C.SelectionWindowPoints.clear();
  RC.Clear();
  C.DrawSelectionPreview(RC);
  EXPECT_TRUE(RC.Calls.empty());
  EXPECT_TRUE(C.PreviewObjects->Empty());
  EXPECT_TRUE(C.PreviewKey.empty());
}

TEST_F(HighlightTest, TheFrameDrawsTheRolloverAfterTheEntities) {
  F.AddLine(100, 300, 700, 300);
  C.UpdateHoverCandidates(TPoint{400, 300});
  ASSERT_EQ(C.HoverCandidates.Count(), 1);
  TRecordingRC frame;
  TRCPaintDevice device(frame, nullptr);
  C.Paint(device);
  // The entity pass first, then the highlight over it: a thick light-blue
  // stroke along the line.
  std::vector<std::string> highlight;
  std::size_t first = frame.Calls.size();
  for (std::size_t i = 0; i < frame.Calls.size(); ++i) {
    const TRecordedCall& c = frame.Calls[i];
    if (c.Pen.Color != kLightBlue || (c.Op != "MoveTo" && c.Op != "LineTo")) continue;
    first = std::min(first, i);
    EXPECT_EQ(c.Pen.Width, 3);
    highlight.push_back(velmo::Format("%s %d %d", {c.Op == "MoveTo" ? "M" : "L", c.Args[0], c.Args[1]}));
  }
  EXPECT_EQ(highlight, (std::vector<std::string>{"M 100 300", "L 700 300"}));
  EXPECT_GT(first, 0u);
}

}  // namespace
}  // namespace velmo::test
