// SPLINE and 3DPOLY walked as the user's sessions: the prompts of every
// state, the settings that last for the program run, the NURBS data of the
// method CV worked out by hand, the refusals, and one undo record per curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/draw/DrawTestSupport.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADSpline.h"

namespace velmo::test {
namespace {

class SplineCommandTest : public TDrawCommandTest {
 protected:
  std::vector<double> Knots(const TCADSpline& S) { return S.Knots; }
};

TEST_F(SplineCommandTest, PromptsOfEveryStateWithTheMethodFit) {
  Walk({
      {"SPL", "Specify first point or [Method]:"},
      {"0,0", "Enter next point:"},
      {"1,1", "Enter next point or [Undo]:"},
      {"2,0", "Enter next point or [Undo/Close]:"},
      {"U", "Enter next point or [Undo]:"},
      {"2,0", "Enter next point or [Undo/Close]:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("SPLINE", clCmdSuccess));
  EXPECT_TRUE(h.HasMessage("Current settings: Method=Fit", 0));
  EXPECT_TRUE(h.HasMessage("SPLINE completed (3 points)", clCmdSuccess));
  auto* s = Last<TCADSpline>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->IsNurbs);
  EXPECT_FALSE(s->Closed);
  EXPECT_EQ(s->PointCount(), 3);
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(SplineCommandTest, SettingsPromptsAndTheirRefusals) {
  Walk({{"SPLINE", "Specify first point or [Method]:"}});
  // "D" is no option while the method is Fit.
  ExpectRefused("D", "Point or option keyword required.", "Specify first point or [Method]:");
  Walk({{"M", "Enter spline creation method [Fit/CV] <Fit>:"}});
  ExpectRefused("X", "Invalid option keyword.", "Enter spline creation method [Fit/CV] <Fit>:");
  Walk({
      {"CV", "Specify first point or [Method/Degree]:"},
      {"D", "Enter degree of spline <3>:"},
  });
  EXPECT_TRUE(h.HasMessage("Current settings: Method=CV   Degree=3", 0));
  for (const char* bad : {"11", "0", "2.5", "x"})
    ExpectRefused(bad, "Requires an integer between 1 and 10.", "Enter degree of spline <3>:");
  Walk({
      {"4", "Specify first point or [Method/Degree]:"},
      {"M", "Enter spline creation method [Fit/CV] <CV>:"},
      {"", "Specify first point or [Method/Degree]:"},  // Enter keeps CV
      {"0,0", "Enter next point:"},
  });
  EXPECT_TRUE(h.HasMessage("Current settings: Method=CV   Degree=4", 0));
  ExpectRefused("abc", "Invalid point.", "Enter next point:");
  ExpectRefused("0,0", "Invalid point.", "Enter next point:");  // the same point again
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.EntityCount(), 0);
  // The next run starts with the method and degree chosen last.
  Walk({{"SPLINE", "Specify first point or [Method/Degree]:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Method=CV   Degree=4", 0));
}

TEST_F(SplineCommandTest, CVSplinesCarryTheirKnotVectors) {
  struct TCase {
    std::string Points;
    std::string Last;  // "" (Enter) or "C"
    int Degree;
    std::vector<double> Knots;
    int ControlPoints;
  };
  const std::vector<TCase> cases = {
      {"0,0 1,1 2,0 3,1", "", 3, {0, 0, 0, 0, 1, 1, 1, 1}, 4},
      {"0,0 1,1", "", 1, {0, 0, 1, 1}, 2},  // the degree drops to n - 1
      {"0,0 1,1 2,0 3,1 4,0", "C", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 8},
  };
  DrawDefaults().SplineMethodCV = true;
  for (const TCase& c : cases) {
    const int before = h.EntityCount();
    h.Type("SPLINE " + c.Points);
    h.Type(c.Last);
    const std::string& Input = c.Points;
    ASSERT_EQ(h.EntityCount(), before + 1) << Input;
    auto* s = Last<TCADSpline>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsNurbs);
    EXPECT_FALSE(s->Closed) << Input;  // a closed CV spline is closed by its repeated points
    EXPECT_EQ(s->Degree, c.Degree) << Input;
    EXPECT_EQ(Knots(*s), c.Knots) << Input;
    EXPECT_EQ(s->PointCount(), c.ControlPoints) << Input;
    EXPECT_EQ(s->WeightCount(), c.ControlPoints);
    for (int i = 0; i < s->WeightCount(); ++i) EXPECT_EQ(s->GetWeight(i), 1.0);
  }
  // The closed one repeats its first three points.
  auto* s = Last<TCADSpline>();
  EXPECT_EQ(s->GetPoint(5), s->GetPoint(0));
  EXPECT_EQ(s->GetPoint(7), s->GetPoint(2));
}

TEST_F(SplineCommandTest, CloseOfAFitSplineIsAClosedSpline) {
  h.Type("SPLINE 0,0 10,0 10,10 C");
  auto* s = Last<TCADSpline>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Closed);
  EXPECT_TRUE(h.HasMessage("CLOSED SPLINE completed (3 points)", clCmdSuccess));
}

TEST_F(SplineCommandTest, OnePointAddsNothingAndTheCurveSoFarIsShown) {
  h.Type("SPLINE 0,0 5,5");
  auto* shown = dynamic_cast<TCADSpline*>(h.Bridge->TempObject());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->PointCount(), 2);
  EXPECT_EQ(h.EntityCount(), 0);
  h.Type("U");
  h.Enter();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_EQ(h.EntityCount(), 0);
  EXPECT_EQ(h.UndoCount(), 0);
}

TEST_F(SplineCommandTest, ThreeDPolyWalk) {
  Walk({
      {"3DPOLY", "Specify start point of polyline:"},
  });
  EXPECT_TRUE(h.HasMessage("3DPOLY", clCmdSuccess));
  ExpectRefused("abc", "Invalid point.", "Specify start point of polyline:");
  Walk({
      {"0,0,0", "Specify endpoint of line or [Undo]:"},
      {"U", "Specify endpoint of line or [Undo]:"},
  });
  EXPECT_TRUE(h.HasMessage("All segments already undone.", 0));
  ExpectRefused("abc", "Point or option keyword required.", "Specify endpoint of line or [Undo]:");
  Walk({
      {"10,0,5", "Specify endpoint of line or [Undo]:"},
      {"10,10,7", "Specify endpoint of line or [Close/Undo]:"},
      {"C", "Command:"},
  });
  auto* p = Last<TCAD3DPolyline>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Closed);
  ASSERT_EQ(p->PointCount(), 3);
  EXPECT_EQ(p->GetPoint(2), (TPoint3D{10, 10, 7}));
  EXPECT_TRUE(h.HasMessage("3D POLYLINE completed (3 points)", clCmdSuccess));
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(SplineCommandTest, ThreeDPolyEscStillAddsWhatWasGiven) {
  h.Type("3DPOLY 0,0,0 1,0,1 1,1,2");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  auto* p = Last<TCAD3DPolyline>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Closed);
  EXPECT_EQ(p->PointCount(), 3);
}

}  // namespace
}  // namespace velmo::test
