// VIEW / -VIEW, NEWVIEW and VIEWGO: saving, restoring, listing, deleting and
// the settings of named views, their undo steps, and the name rules.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/view/CmdNamedView.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "core/UcsFrame.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObjectClasses.h"
#include "entities/Layer.h"
#include "formats/native/VLMLDocument.h"
#include "support/TempDir.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr TColor kOrange = 24768;

class NamedViewCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override {
    h.Canvas.RulerVisible = false;
    h.Canvas.SetViewWindow(0, 100, 0, 100);
    h.MarkHistory();
  }
  TCADNamedViewList& Views() { return h.Canvas.DrawingVars->GetNamedViews(); }
  TCADNamedView View(const std::string& Name) {
    TCADNamedView v;
    Views().GetView(Views().IndexOf(Name), v);
    return v;
  }
  const TViewportParams& Window() const { return h.Canvas.OwnView(); }
};

TEST(ViewNames, ValidNamesAndPatterns) {
  EXPECT_TRUE(IsValidViewName("Front elevation"));
  EXPECT_TRUE(IsValidViewName(std::string(255, 'a')));
  EXPECT_FALSE(IsValidViewName(std::string(256, 'a')));
  // The length counts characters, not bytes.
  std::string accented;
  for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(IsValidViewName(accented));
  EXPECT_FALSE(IsValidViewName(accented + "e"));
  for (const char* bad :
       {"", "a\"b", "a*", "a,b", "a/b", "a:b", "a;b", "a<b", "a=b", "a>b", "a?", "a\\b", "a`b", "a|b"})
    EXPECT_FALSE(IsValidViewName(bad)) << bad;
  EXPECT_TRUE(ViewNameMatches("alpha", "a*,b?"));
  EXPECT_TRUE(ViewNameMatches("A", "a*,b?"));
  EXPECT_TRUE(ViewNameMatches("b1", "a*,b?"));
  EXPECT_FALSE(ViewNameMatches("b12", "a*,b?"));
  EXPECT_TRUE(ViewNameMatches("\xC3\xA9t\xC3\xA9", "?t?"));
  EXPECT_FALSE(ViewNameMatches("x", " , "));
}

TEST_F(NamedViewCommandTest, NewViewSavesAndReplacesKeepingCategory) {
  h.Script({{"NEWVIEW", "Enter view name to save:"}, {"A,B", "Enter view name to save:"}, {"A", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid view name.", clCmdError));
  ASSERT_EQ(Views().Count(), 1);
  TCADNamedView first = View("A");
  EXPECT_NEAR(first.CenterX, 50.0, 1e-9);
  EXPECT_NEAR(first.Width, 100.0, 1e-9);
  EXPECT_TRUE(first.HasUcs);
  EXPECT_TRUE(first.HasLayerSnapshot);
  EXPECT_EQ(h.UndoText(), "VIEW Save");
  ASSERT_TRUE(Views().SetCategory("A", "Plans"));
  first = View("A");
  h.Canvas.SetViewWindow(200, 240, 0, 40);
  h.Script({{"NEWVIEW a", "Command:"}});
  ASSERT_EQ(Views().Count(), 1);
  EXPECT_EQ(View("A").Category, "Plans");
  EXPECT_NEAR(View("A").CenterX, 220.0, 1e-9);
  h.Canvas.Undo();
  EXPECT_EQ(View("A"), first);
  h.Canvas.Redo();
  EXPECT_NEAR(View("A").CenterX, 220.0, 1e-9);
}

TEST_F(NamedViewCommandTest, RestoreByViewGoAndViewRestore) {
  h.Line("NEWVIEW Whole");
  h.Canvas.SetViewWindow(500, 520, 500, 520);
  h.Script({{"VIEWGO", "Enter view name to restore:"}, {"Nope", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Cannot find view \"Nope\".", clCmdError));
  h.Script({{"VIEWGO whole", "Command:"}});
  EXPECT_NEAR((Window().MinX + Window().MaxX) / 2, 50.0, 1e-6);
  EXPECT_NEAR(Window().MaxY - Window().MinY, 100.0, 1e-6);
  const int undo = h.UndoCount();
  h.Canvas.SetViewWindow(500, 520, 500, 520);
  h.Script({{"-VIEW", "Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:"},
            {"R", "Enter view name to restore:"},
            {"Whole", "Command:"}});
  EXPECT_NEAR((Window().MinY + Window().MaxY) / 2, 50.0, 1e-6);
  EXPECT_EQ(h.UndoCount(), undo);  // a restore is no change of the list
  // Two words after VIEWGO are two tokens: the first is the name.
  h.Canvas.SetViewWindow(500, 520, 500, 520);
  h.Script({{"VIEWGO Whole extra", "Command:"}});
  EXPECT_NEAR((Window().MinX + Window().MaxX) / 2, 50.0, 1e-6);
}

TEST_F(NamedViewCommandTest, ViewMainPromptWalk) {
  h.Script({{"VIEW", "Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:"},
            {"Q", "Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:"},
            {"S", "Enter view name to save:"},
            {"my view", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_GE(Views().IndexOf("my view"), 0);
  h.Script({{"VIEW", "Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:"}, {"", "Command:"}});
}

TEST_F(NamedViewCommandTest, ListAndDeleteByPatterns) {
  for (const char* name : {"a", "alpha", "b1", "b12"}) h.Line(std::string("NEWVIEW ") + name);
  h.MarkHistory();
  h.Script({{"-VIEW ?", "Enter view name(s) to list <*>:"}, {"a*,b?", "Command:"}});
  const std::vector<std::string> expected = {
      "Saved views:", Format("%-32s %s", {"View name", "Space"}), Format("%-32s %s", {"\"a\"", "M"}),
      Format("%-32s %s", {"\"alpha\"", "M"}), Format("%-32s %s", {"\"b1\"", "M"})};
  for (const std::string& line : expected) EXPECT_TRUE(h.HasMessage(line, clCmdDefaultColor)) << line;
  EXPECT_FALSE(h.HasMessage(Format("%-32s %s", {"\"b12\"", "M"})));
  h.Script({{"-VIEW ?", "Enter view name(s) to list <*>:"}, {"zz*", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No matching views found.", kOrange));
  const int undo = h.UndoCount();
  h.Script({{"-VIEW D", "Enter view name(s) to delete:"}, {"zz", "Command:"}});
  EXPECT_EQ(h.UndoCount(), undo);
  h.Script({{"-VIEW D", "Enter view name(s) to delete:"}, {"b*, A", "Command:"}});
  ASSERT_EQ(Views().Count(), 1);
  EXPECT_EQ(View("alpha").Name, "alpha");
  EXPECT_EQ(h.UndoText(), "VIEW Delete");
  h.Canvas.Undo();
  EXPECT_EQ(Views().Count(), 4);
}

TEST_F(NamedViewCommandTest, WindowViewFromTwoCorners) {
  h.Script({{"-VIEW W", "Enter view name to save:"},
            {"Win", "Specify first corner:"},
            {"here", "Specify first corner:"},
            {"10,20", "Specify opposite corner:"},
            {"10,50", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid window.", clCmdError));
  EXPECT_EQ(Views().IndexOf("Win"), -1);
  h.Script({{"-VIEW W Win 10,20 30,60", "Command:"}});
  const TCADNamedView v = View("Win");
  EXPECT_NEAR(v.CenterX, 20.0, 1e-9);
  EXPECT_NEAR(v.CenterY, 40.0, 1e-9);
  EXPECT_NEAR(v.Width, 20.0, 1e-9);
  EXPECT_NEAR(v.Height, 40.0, 1e-9);
}

TEST_F(NamedViewCommandTest, UcsSavedOnlyWithUcsView) {
  h.Script({{"-VIEW E", "Enter an option [Background/Categorize/Layer snapshot/live Section/Ucs/Visual style]:"},
            {"U", "Save current UCS with named views? [Yes/No] <Yes>:"},
            {"perhaps", "Save current UCS with named views? [Yes/No] <Yes>:"},
            {"N", "Command:"}});
  EXPECT_EQ(ProcessSettings().UCSVIEW, 0);
  h.Line("NEWVIEW NoUcs");
  EXPECT_FALSE(View("NoUcs").HasUcs);
  TUcsFrame moved;
  ASSERT_TRUE(MakeUcsFrame({5, 5, 0}, {0, 1, 0}, {-1, 0, 0}, moved));
  h.Canvas.SetUcs(moved, true);
  h.Line("VIEWGO NoUcs");
  TUcsFrame now;
  h.Canvas.GetUcsFrame(now);
  EXPECT_TRUE(SameUcsFrame(now, moved));
  // With a UCS saved, restoring brings it back.
  ProcessSettings().UCSVIEW = 1;
  h.Line("NEWVIEW WithUcs");
  TUcsFrame world;
  InitWorldUcsFrame(world);
  h.Canvas.SetUcs(world, true);
  h.Line("VIEWGO WithUcs");
  h.Canvas.GetUcsFrame(now);
  EXPECT_NEAR(now.XAxis.Y, 1.0, 1e-12);
}

TEST_F(NamedViewCommandTest, LayerSnapshotNeverFreezesTheCurrentLayer) {
  TLayer* walls = h.Canvas.GetOrCreateLayer("Walls");
  TLayer* doors = h.Canvas.GetOrCreateLayer("Doors");
  walls->SetFrozen(true);
  doors->SetOn(false);
  h.Line("NEWVIEW Snap");
  ASSERT_EQ(View("Snap").LayerSnapshot.size(), static_cast<std::size_t>(h.Canvas.GetLayers().Count()));
  walls->SetFrozen(false);
  doors->SetOn(true);
  h.Canvas.SetCurrentLayer(walls);
  h.Line("VIEWGO Snap");
  EXPECT_FALSE(walls->Frozen);
  EXPECT_FALSE(doors->Visible);
  EXPECT_EQ(h.UndoText(), "VIEW Restore");
  // Switched off, no snapshot is saved.
  h.Script({{"-VIEW E L", "Save layer snapshot with view? [Yes/No] <Yes>:"}, {"N", "Command:"}});
  h.Line("NEWVIEW Bare");
  EXPECT_FALSE(View("Bare").HasLayerSnapshot);
}

TEST_F(NamedViewCommandTest, SettingsCategorizeVisualStyleAndLiveSection) {
  h.Line("NEWVIEW Plan");
  h.Script({{"-VIEW E C", "Enter view name to categorize or [?]:"},
            {"Nope", "Enter view name to categorize or [?]:"},
            {"plan", "Enter category name or [?]:"},
            {"?", "Enter category name or [?]:"},
            {"Site plans", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Cannot find view \"Nope\".", clCmdError));
  EXPECT_TRUE(h.HasMessage("No view categories.", clCmdDefaultColor));
  EXPECT_EQ(View("Plan").Category, "Site plans");
  EXPECT_EQ(h.UndoText(), "VIEW Categorize");
  h.Script({{"-VIEW E V Plan",
             "Enter an option [?/Current/None/Wireframe/Hidden/Flat/Gouraud/shaded with Edges/X-ray/Realistic] "
             "<Current>:"},
            {"?",
             "Enter an option [?/Current/None/Wireframe/Hidden/Flat/Gouraud/shaded with Edges/X-ray/Realistic] "
             "<Current>:"},
            {"X", "Command:"}});
  EXPECT_TRUE(h.HasMessage("  shaded with Edges", clCmdDefaultColor));
  EXPECT_TRUE(View("Plan").HasVisualStyle);
  EXPECT_EQ(View("Plan").VisualStyle, 5);
  EXPECT_EQ(h.UndoText(), "VIEW Visual style");
  h.Script({{"-VIEW E V Plan", "Enter an option [?/Current/None/Wireframe/Hidden/Flat/Gouraud/shaded with Edges/"
                               "X-ray/Realistic] <Current>:"},
            {"N", "Command:"}});
  EXPECT_FALSE(View("Plan").HasVisualStyle);
  h.Script({{"-VIEW E S Plan", "Enter section plane name or [?/None] <None>:"},
            {"?", "Enter section plane name or [?/None] <None>:"},
            {"Cut A", "Enter section plane name or [?/None] <None>:"},
            {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("The drawing has no section planes.", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Cannot find section plane \"Cut A\".", clCmdError));
  EXPECT_TRUE(View("Plan").HasLiveSection);
  EXPECT_EQ(h.UndoText(), "VIEW Live section");
  h.Script({{"-VIEW E B", "Command:"}});
  EXPECT_TRUE(h.HasMessage(
      "View backgrounds are not available in Velmo (the drawing area has one background colour).", kOrange));
}

TEST_F(NamedViewCommandTest, OrthographicViewsOnTheModelCanvas) {
  h.AddLine({0, 0, 0}, {50, 20, 0});
  h.Script({{"-VIEW O", "Enter an option [Top/Bottom/Front/BAck/Left/Right] <Top>:"},
            {"Sideways", "Enter an option [Top/Bottom/Front/BAck/Left/Right] <Top>:"},
            {"BA", "Command:"}});
  EXPECT_TRUE(h.Canvas.F3DMode);
  EXPECT_NEAR(h.Canvas.Camera.Yaw, 180.0, 1e-9);
  TUcsFrame f;
  h.Canvas.GetUcsFrame(f);
  EXPECT_EQ(f.Ortho, 4);
  h.Script({{"-VIEW O", "Enter an option [Top/Bottom/Front/BAck/Left/Right] <Top>:"}, {"", "Command:"}});
  EXPECT_FALSE(h.Canvas.F3DMode);
  EXPECT_EQ(h.Canvas.ViewTwist, 0.0);
}

TEST_F(NamedViewCommandTest, ThreeDViewRoundTrip) {
  h.Line("VPOINT SE");
  h.Line("NEWVIEW Iso");
  const TCADNamedView v = View("Iso");
  EXPECT_TRUE(v.HasCamera);
  EXPECT_TRUE(v.HasVisualStyle);
  EXPECT_NEAR(v.CamAzimuth, 315.0, 1e-9);
  h.Line("VPOINT TOP");
  EXPECT_FALSE(h.Canvas.F3DMode);
  h.Line("VIEWGO Iso");
  EXPECT_TRUE(h.Canvas.F3DMode);
  EXPECT_NEAR(h.Canvas.Camera.Yaw, 315.0, 1e-9);
  EXPECT_NEAR(h.Canvas.Camera.Pitch, 30.0, 1e-9);
  // A window is picked in plan views only.
  h.Line("-VIEW W W3 0,0 10,10");
  EXPECT_TRUE(h.HasMessage(
      "A window is picked in a plan view: return to one (PLAN) first, or save the 3D view with Save.", kOrange));
  EXPECT_EQ(Views().IndexOf("W3"), -1);
}

TEST_F(NamedViewCommandTest, ViewWithoutSizeIsNotRestored) {
  Views().Add("Flat", false, 0, 0, 10, 0, 0);
  h.Line("VIEWGO Flat");
  EXPECT_TRUE(h.HasMessage("View \"Flat\" has no size and cannot be restored.", clCmdError));
  Views().Add("Paper", true, 0, 0, 10, 10, 0);
  h.Line("VIEWGO Paper");
  EXPECT_TRUE(h.HasMessage("A paper space view cannot be restored in the Model tab.", kOrange));
}

TEST_F(NamedViewCommandTest, EscRemovesTheRubberWindow) {
  h.Script({{"-VIEW W Win", "Specify first corner:"}, {"0,0", "Specify opposite corner:"}});
  EXPECT_TRUE(h.Bridge->RubberWindowOn);
  h.Esc();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_FALSE(h.Bridge->RubberWindowOn);
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
}

// Named views are part of the saved drawing: saved, reopened in another
// window and restored there.
TEST_F(NamedViewCommandTest, ViewsSurviveSaveAndReopen) {
  RegisterCoreEntityClasses();
  RegisterNativeDrawingFiles();
  TempDir dir;
  h.Canvas.SetViewWindow(10, 30, 40, 60);
  h.Script({{"NEWVIEW Detail", "Command:"}});
  h.Script({{"-VIEW E C Detail", "Enter category name or [?]:"}, {"Sheets", "Command:"}});
  const std::string file = (dir / "views.vlxml").string();
  h.Canvas.SaveDrawingFile(file);
  TCommandTestHarness other;
  other.Canvas.RulerVisible = false;
  other.Canvas.LoadDrawingFile(file);
  TCADNamedView v;
  ASSERT_TRUE(other.Canvas.DrawingVars->GetNamedViews().GetView(0, v));
  EXPECT_EQ(v, View("Detail"));
  other.Canvas.SetViewWindow(500, 600, 500, 600);
  other.Script({{"VIEWGO detail", "Command:"}});
  const TViewportParams& w = other.Canvas.OwnView();
  EXPECT_NEAR((w.MinX + w.MaxX) / 2, 20.0, 1e-6);
  EXPECT_NEAR((w.MinY + w.MaxY) / 2, 50.0, 1e-6);
}

}  // namespace
}  // namespace velmo::test
