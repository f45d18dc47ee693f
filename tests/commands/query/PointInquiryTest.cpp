// ID, PICKINFO, DIST and ANGLE as a user meets them: their prompts, their
// reports in every linear and angular unit, the current UCS, DIST's rubber
// line and label, and cancelling by Esc or a right click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "core/UcsFrame.h"
#include "entities/CADDrawingVars.h"
#include "render/RecordingRenderContext.h"

namespace velmo::test {
namespace {

class PointInquiryTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  void Units(int LUnits, int LUprec, int AUnits, int AUprec) {
    TCADDrawingVars& v = *h.Canvas.DrawingVars;
    v.LUnits = LUnits;
    v.LUprec = LUprec;
    v.AUnits = AUnits;
    v.AUprec = AUprec;
  }
  void MoveUcs(const TPoint3D& Origin, const TPoint3D& XAxis, const TPoint3D& YAxis) {
    TUcsFrame ucs;
    ucs.Origin = Origin;
    ucs.XAxis = XAxis;
    ucs.YAxis = YAxis;
    h.Canvas.SetUcs(ucs, false);
  }
};

// --- ID ---------------------------------------------------------------------------------------

TEST_F(PointInquiryTest, IdReportsTheUcsCoordinates) {
  h.Script({{"ID", "Specify point:"}, {"15,5,2", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "X = 15.0000   Y = 5.0000   Z = 2.0000");
  MoveUcs({10, 0, 0}, {1, 0, 0}, {0, 1, 0});
  h.Run("ID");
  h.Click({15, 5, 0});
  EXPECT_EQ(h.LastMessage(), "X = 5.0000   Y = 5.0000   Z = 0.0000");
  EXPECT_EQ(h.Prompt(), "Command:");
}

TEST_F(PointInquiryTest, IdInEveryLinearUnit) {
  struct TCase {
    int LUnits;
    int LUprec;
    const char* Line;
  } cases[] = {
      {1, 2, "X = 1.2E+001   Y = -3.0E+000   Z = 0.0E+000"},  // two significant digits
      {2, 3, "X = 12.500   Y = -3.000   Z = 0.000"},
      {3, 1, "X = 1'-0.5\"   Y = -3.0\"   Z = 0.0\""},          // inches below a foot stand alone
      {4, 2, "X = 1'- 1/2\"   Y = -3\"   Z = \""},              // zero is a lone inch mark
      {5, 3, "X = 12 1/2   Y = -3   Z = 0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LUnits);
    Units(c.LUnits, c.LUprec, 0, 0);
    h.Script({{"ID", "Specify point:"}, {"12.5,-3", "Command:"}});
    EXPECT_EQ(h.LastMessage(), c.Line);
  }
}

TEST_F(PointInquiryTest, RightClickOrEscCancels) {
  for (const char* name : {"ID", "PICKINFO", "DIST", "ANGLE"}) {
    SCOPED_TRACE(name);
    h.MarkHistory();
    h.Run(name);
    h.RightClick();
    EXPECT_EQ(h.Messages().back(), "Cancelled.");
    EXPECT_EQ(h.MessageColours().back(), clCmdError);
    EXPECT_FALSE(h.CommandActive());
    h.MarkHistory();
    h.Run(name);
    h.Esc();
    EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
    EXPECT_FALSE(h.CommandActive());
  }
}

// --- PICKINFO ------------------------------------------------------------------------------------

TEST_F(PointInquiryTest, PickInfoSummaryAndOneLinePerObject) {
  h.Script({{"PICKINFO", "Specify point:"}, {"700,700", "Command:"}});
  const std::string size = std::to_string(h.Canvas.PickTolerance());
  EXPECT_EQ(h.LastMessage(), "Pick box " + size + " px at (700.0000, 700.0000): 0 object(s), topmost first.");
  h.AddLine({0, 100, 0}, {200, 100, 0});
  h.MarkHistory();
  h.Script({{"PICKINFO", "Specify point:"}, {"50,100", "Command:"}});
  const std::vector<std::string> lines = h.Messages();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Pick box " + size + " px at (50.0000, 100.0000): 1 object(s), topmost first.");
  EXPECT_EQ(lines.back().rfind("1. ", 0), 0u);
}

// --- DIST ------------------------------------------------------------------------------------------

TEST_F(PointInquiryTest, DistWalksItsPromptsAndReports) {
  h.Script({{"DI", "Specify first point:"}, {"0,0,0", "Specify second point:"}, {"3,4,0", "Command:"}});
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{
                              "> DI",  // the echoes of the typed lines
                              "> 0,0,0",
                              "> 3,4,0",
                              "Distance = 5.0000,  Angle in XY Plane = 53,  Angle from XY Plane = 0",
                              "Delta X = 3.0000,  Delta Y = 4.0000,  Delta Z = 0.0000",
                          }));
}

TEST_F(PointInquiryTest, DistAboveThePlaneAddsThe2DDistance) {
  h.Script({{"DIST", "Specify first point:"}, {"0,0,0", "Specify second point:"}, {"3,4,12", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Distance = 13.0000,  Angle in XY Plane = 53,  Angle from XY Plane = 67", 0));
  EXPECT_EQ(h.LastMessage(), "2D distance = 5.0000");
  h.Script({{"DIST", "Specify first point:"}, {"0,0,10", "Specify second point:"}, {"1,0,0", "Command:"}});
  // A downward slope is normalised: 360 less the plain angle.
  EXPECT_TRUE(h.HasMessage("Distance = 10.0499,  Angle in XY Plane = 0,  Angle from XY Plane = 276", 0));
  h.Script({{"DIST", "Specify first point:"}, {"2,2,0", "Specify second point:"}, {"2,2,0", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Distance = 0.0000,  Angle in XY Plane = 0,  Angle from XY Plane = 0", 0));
}

TEST_F(PointInquiryTest, DistInEveryAngularUnitAndInTheUcs) {
  struct TCase {
    int AUnits;
    int AUprec;
    const char* Line;
  } cases[] = {
      {0, 2, "Distance = 5.0000,  Angle in XY Plane = 53.13,  Angle from XY Plane = 0.00"},
      {1, 4, "Distance = 5.0000,  Angle in XY Plane = 53d7'48\",  Angle from XY Plane = 0d0'0\""},
      {2, 1, "Distance = 5.0000,  Angle in XY Plane = 59.0g,  Angle from XY Plane = 0.0g"},
      {3, 3, "Distance = 5.0000,  Angle in XY Plane = 0.927r,  Angle from XY Plane = 0.000r"},
      {4, 2, "Distance = 5.0000,  Angle in XY Plane = N 36d52' E,  Angle from XY Plane = 0d0'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.AUnits);
    Units(2, 4, c.AUnits, c.AUprec);
    h.MarkHistory();
    h.Script({{"DIST", "Specify first point:"}, {"0,0", "Specify second point:"}, {"3,4", "Command:"}});
    EXPECT_TRUE(h.HasMessage(c.Line, 0));
  }
  // A UCS turned by 90 degrees: the deltas run along its axes.
  Units(2, 4, 0, 0);
  MoveUcs({0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  h.MarkHistory();
  h.Run("DIST");
  h.Click({0, 0, 0});
  h.Click({3, 4, 0});
  EXPECT_TRUE(h.HasMessage("Delta X = 4.0000,  Delta Y = -3.0000,  Delta Z = 0.0000", 0));
}

TEST_F(PointInquiryTest, DistRubberLineAndLabelUntilTheSecondPoint) {
  h.Script({{"DIST", "Specify first point:"}, {"100,100", "Specify second point:"}});
  ASSERT_TRUE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  h.MoveCursor({400, 500, 0});
  TViewportParams view;
  h.Canvas.GetViewportParams(view);
  TRecordingRC rc;
  h.Canvas.OnDrawPhantom(&h.Canvas, rc, view);
  const std::vector<TRecordedCall> lines = rc.CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Pen.Style, TPenStyle::psDash);
  EXPECT_EQ(lines[0].Pen.Color, 0x808080);
  const TPoint cursor = h.Canvas.WorldToScreen({400, 500, 0});
  EXPECT_EQ(lines[0].Args, (std::vector<std::int32_t>{cursor.X, cursor.Y}));
  const std::vector<TRecordedCall> texts = rc.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "500.0000  ∠53  Δ300.0000,400.0000");
  EXPECT_EQ(texts[0].Args, (std::vector<std::int32_t>{cursor.X + 16, cursor.Y + 8}));
  ASSERT_EQ(rc.CountOf("Rectangle"), 1);
  EXPECT_EQ(rc.CallsOf("Rectangle")[0].Brush.Color, static_cast<TColor>(0x80000018));
  h.Type("400,500");
  EXPECT_FALSE(static_cast<bool>(h.Canvas.OnDrawPhantom));
}

TEST_F(PointInquiryTest, DistLeavesAnotherCommandsPainterAlone) {
  h.Script({{"DIST", "Specify first point:"}, {"0,0", "Specify second point:"}});
  bool othersCalled = false;
  h.Canvas.OnDrawPhantom = [&](TCADCanvas*, TCADRenderContext&, const TViewportParams&) { othersCalled = true; };
  h.Esc();
  ASSERT_TRUE(static_cast<bool>(h.Canvas.OnDrawPhantom));
  TViewportParams view;
  TRecordingRC rc;
  h.Canvas.OnDrawPhantom(&h.Canvas, rc, view);
  EXPECT_TRUE(othersCalled);
}

// --- ANGLE ---------------------------------------------------------------------------------------------

TEST_F(PointInquiryTest, AngleIsTheSmallerAngleBetweenTheRays) {
  struct TCase {
    const char* First;
    const char* Second;
    const char* Line;
  } cases[] = {
      {"1,0", "0,-1", "Angle = 90°"},                // regardless of the picking order
      {"0,-1", "1,0", "Angle = 90°"},
      {"10<350", "10<10", "Angle = 20°"},           // across 0, not 340
      {"1,1", "-1,-1", "Angle = 180°"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.First);
    h.Script({{"AN", "Specify angle vertex:"},
              {"0,0", "Specify first angle point:"},
              {c.First, "Specify second angle point:"},
              {c.Second, "Command:"}});
    EXPECT_EQ(h.LastMessage(), c.Line);
  }
  Units(2, 4, 1, 4);
  h.Script({{"ANGLE", "Specify angle vertex:"},
            {"0,0", "Specify first angle point:"},
            {"3,4", "Specify second angle point:"},
            {"1,0", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "Angle = 53d7'48\"");
}

}  // namespace
}  // namespace velmo::test
