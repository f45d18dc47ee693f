// ROTATE and SCALE as a user meets them: the settings line, every prompt,
// typed and picked amounts in the drawing's angle convention, Copy,
// Reference by values and by points, the refusals, the remembered defaults,
// the preview and one undo step per run.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;

class RotateScaleTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  TDrawObject* line = nullptr;
  void SetUp() override {
    line = h.AddLine({0, 0, 0}, {10, 0, 0});
    h.MarkHistory();
  }
  void ExpectEnd(int I, double X, double Y) {
    const TPoint3D p = h.Entity(I)->GetPoint(1);
    EXPECT_NEAR(p.X, X, kTol) << "entity " << I;
    EXPECT_NEAR(p.Y, Y, kTol) << "entity " << I;
  }
  void SelectLine() { h.Canvas.SelectObject(line); }
};

TEST_F(RotateScaleTest, RotateByAPickAboveTheBasePoint) {
  SelectLine();
  h.Script({
      {"RO", "Specify base point:"},
      {"0,0", "Specify rotation angle or [Copy/Reference] <0>:"},
  });
  EXPECT_TRUE(h.HasMessage("Current positive angle in UCS:  ANGDIR=counterclockwise  ANGBASE=0",
                           clCmdDefaultColor));
  EXPECT_EQ(h.Canvas.PreviewKind, 3);
  h.Click({0, 0, 0});  // on the base point itself: nothing
  EXPECT_EQ(h.Prompt(), "Specify rotation angle or [Copy/Reference] <0>:");
  h.Click({0, 5, 0});
  EXPECT_EQ(h.Prompt(), "Command:");
  ExpectEnd(0, 0, 10);
  EXPECT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoText(), "Rotate 1 object(s)");
  EXPECT_EQ(h.Canvas.PreviewKind, 0);
  h.Canvas.Undo();
  ExpectEnd(0, 10, 0);
}

TEST_F(RotateScaleTest, TypedAnglesFollowAngDirAndBecomeTheDefault) {
  // Table: ANGDIR, typed angle, expected end point of the unit line's end.
  struct TCase {
    int AngDir;
    const char* Typed;
    double X, Y;
    const char* NextDefault;
  };
  const TCase cases[] = {
      {0, "90", 0, 10, "<90>"},
      {1, "90", 0, -10, "<90>"},  // clockwise; offered back as typed
      // "," is read as the decimal point; AUPREC 0 rounds the default.
      {0, "45,5", 10 * std::cos(45.5 * std::numbers::pi / 180), 10 * std::sin(45.5 * std::numbers::pi / 180),
       "<46>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    line->SetPoint(1, {10, 0, 0});
    h.Canvas.DrawingVars->AngDir = c.AngDir;
    SelectLine();
    h.Type("ROTATE");
    h.Type("0,0");
    h.Type(c.Typed);
    EXPECT_EQ(h.Prompt(), "Command:");
    ExpectEnd(0, c.X, c.Y);
    h.Canvas.ClearSelection();
    SelectLine();
    h.Type("ROTATE");
    h.Type("0,0");
    EXPECT_NE(h.Prompt().find(c.NextDefault), std::string::npos) << h.Prompt();
    h.Esc();
  }
  EXPECT_NEAR(ProcessSettings().ModifyDefaults.LastRotation, 45.5 * std::numbers::pi / 180.0, kTol);
}

TEST_F(RotateScaleTest, RotateReferenceTakesTheDifference) {
  SelectLine();
  h.Script({
      {"ROTATE", "Specify base point:"},
      {"0,0", "Specify rotation angle or [Copy/Reference] <0>:"},
      {"R", "Specify the reference angle <0>:"},
      {"abc", "Specify the reference angle <0>:"},
      {"30", "Specify the new angle or [Points] <0>:"},
      {"90", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Requires valid numeric angle or second point.", clCmdError));
  ExpectEnd(0, 10 * std::cos(std::numbers::pi / 3), 10 * std::sin(std::numbers::pi / 3));
  // With ANGBASE 90 the typed angles are read from it; the rotation stays
  // their difference.
  h.Canvas.DrawingVars->AngBase = 90;
  line->SetPoint(1, {10, 0, 0});
  SelectLine();
  h.Type("ROTATE");
  h.Type("0,0");
  h.Type("R");
  h.Type("30");
  h.Type("90");
  ExpectEnd(0, 10 * std::cos(std::numbers::pi / 3), 10 * std::sin(std::numbers::pi / 3));
}

TEST_F(RotateScaleTest, RotateReferenceAndNewAngleByPoints) {
  SelectLine();
  h.Script({
      {"ROTATE", "Specify base point:"},
      {"0,0", "Specify rotation angle or [Copy/Reference] <0>:"},
      {"R", "Specify the reference angle <0>:"},
  });
  h.Click({1, 1, 0});  // typed text at a value prompt is a value: points are picked
  h.Script({
      {"x", "Specify second point:"},
      {"2,1", "Specify the new angle or [Points] <0>:"},
      {"P", "Specify first point:"},
      {"5,5", "Specify second point:"},
      {"5,9", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  ExpectEnd(0, 0, 10);  // from 0 degrees to 90 degrees
}

TEST_F(RotateScaleTest, RotateCopyTogglesAndLeavesTheSourceInPlace) {
  SelectLine();
  h.Script({
      {"ROTATE", "Specify base point:"},
      {"0,0", "Specify rotation angle or [Copy/Reference] <0>:"},
      {"C", "Specify rotation angle or [Copy/Reference] <0>:"},
      {"C", "Specify rotation angle or [Copy/Reference] <0>:"},
      {"C", "Specify rotation angle or [Copy/Reference] <0>:"},
      {"180", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Rotating a copy of the selected objects.", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Rotating the selected objects.", clCmdDefaultColor));
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectEnd(0, 10, 0);
  ExpectEnd(1, -10, 0);
  EXPECT_EQ(h.UndoCount(), 2);
  EXPECT_EQ(h.UndoText(), "Rotate copy");
}

TEST_F(RotateScaleTest, ARectangleTurnedOffTheAxesBecomesAPolyline) {
  // Corners (0, 0) and (4, 2), turned about the origin; the line is turned
  // with it in the same step.
  struct TCase {
    const char* Angle;
    bool Copy;
    bool StaysRectangle;
  };
  const TCase cases[] = {{"90", false, true}, {"30", false, false}, {"30", true, false}, {"180", true, true}};
  std::string last = "0";  // the remembered angle the prompt offers
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Angle) + (c.Copy ? " copy" : ""));
    auto* rect = h.Add(std::make_unique<TCADRectangle>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{4, 2, 0}));
    rect->Color = 3;
    rect->UpdateBounds();
    h.Canvas.ClearSelection();
    h.Canvas.Selection->Add(line);
    h.Canvas.SelectObject(rect);
    const int undo = h.UndoCount();
    const std::string ask = "Specify rotation angle or [Copy/Reference] <" + last + ">:";
    h.Script({{"ROTATE", "Specify base point:"}, {"0,0", ask}});
    if (c.Copy) h.Script({{"C", ask}});
    h.Script({{c.Angle, "Command:"}});
    last = c.Angle;
    EXPECT_EQ(h.UndoCount(), undo + 1);
    TDrawObject* turned = h.Entity(h.EntityCount() - 1);
    const double a = std::stod(c.Angle) * std::numbers::pi / 180.0;
    const TPoint3D far{4 * std::cos(a) - 2 * std::sin(a), 4 * std::sin(a) + 2 * std::cos(a), 0};
    if (c.StaysRectangle) {
      ASSERT_NE(dynamic_cast<TCADRectangle*>(turned), nullptr);
    } else {
      auto* pl = dynamic_cast<TCADPolyline*>(turned);
      ASSERT_NE(pl, nullptr);
      EXPECT_TRUE(pl->Closed);
      ASSERT_EQ(pl->PointCount(), 4);
      // Corner C3 (4, 2) lands where the turn takes it; the colour stays.
      EXPECT_NEAR(pl->GetPoint(2).X, far.X, kTol);
      EXPECT_NEAR(pl->GetPoint(2).Y, far.Y, kTol);
      EXPECT_EQ(pl->Color, 3);
      if (!c.Copy) {
        // The polyline and the line stay selected; the rectangle is gone.
        EXPECT_TRUE(h.Canvas.Selection->IsSelected(pl));
        EXPECT_TRUE(h.Canvas.Selection->IsSelected(line));
        EXPECT_EQ(h.EntityCount(), 2);
      }
    }
    // One undo brings back the rectangle and the line where they were.
    h.Canvas.Undo();
    ASSERT_NE(dynamic_cast<TCADRectangle*>(h.Entity(h.EntityCount() - 1)), nullptr);
    EXPECT_EQ(h.EntityCount(), 2);
    ExpectEnd(0, 10, 0);
    h.Canvas.ClearSelection();
    h.Canvas.RemoveObject(h.Entity(1));
  }
}

TEST_F(RotateScaleTest, ScaleByPickTypedValueAndRefusals) {
  SelectLine();
  h.Script({
      {"SC", "Specify base point:"},
      {"0,0", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"0", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"-2", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"two", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"2,5", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Requires numeric distance, second point, or option keyword.", clCmdError));
  ExpectEnd(0, 25, 0);  // "2,5" reads as 2.5
  EXPECT_EQ(h.UndoText(), "Scale 1 object(s)");
  SelectLine();
  h.Type("SCALE");
  h.Type("0,0");
  EXPECT_EQ(h.Prompt(), "Specify scale factor or [Copy/Reference] <2.5000>:");
  EXPECT_EQ(h.Canvas.PreviewKind, 4);
  h.Click({3, 0, 0});  // 3 units from the base point
  ExpectEnd(0, 75, 0);
}

TEST_F(RotateScaleTest, ScaleReferenceByValuesAndPoints) {
  SelectLine();
  h.Script({
      {"SCALE", "Specify base point:"},
      {"0,0", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"R", "Specify reference length <1.0000>:"},
      {"2", "Specify new length or [Points] <1.0000>:"},
      {"5", "Command:"},
  });
  ExpectEnd(0, 25, 0);
  SelectLine();
  h.Script({
      {"SCALE", "Specify base point:"},
      {"0,0", "Specify scale factor or [Copy/Reference] <2.5000>:"},
      {"R", "Specify reference length <2.0000>:"},
  });
  h.Click({1, 1, 0});
  h.Script({
      {"1,1", "Specify second point:"},  // coincident: refused
      {"1,6", "Specify new length or [Points] <5.0000>:"},
      {"P", "Specify first point:"},
      {"0,0", "Specify second point:"},
      {"10,0", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Value must be positive and nonzero.", clCmdError));
  ExpectEnd(0, 50, 0);  // 10 / 5
}

TEST_F(RotateScaleTest, ScaleCopyMakesOneStep) {
  SelectLine();
  h.Script({
      {"SCALE", "Specify base point:"},
      {"0,0", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"C", "Specify scale factor or [Copy/Reference] <1.0000>:"},
      {"3", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Scaling a copy of the selected objects.", clCmdDefaultColor));
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectEnd(0, 10, 0);
  ExpectEnd(1, 30, 0);
  EXPECT_EQ(h.UndoText(), "Scale copy");
}

TEST_F(RotateScaleTest, EscCancelsWithoutChange) {
  SelectLine();
  h.Type("ROTATE");
  h.Type("0,0");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.Canvas.PreviewKind, 0);
  EXPECT_EQ(h.UndoCount(), 1);
}

}  // namespace
}  // namespace velmo::test
