// Input dispatch: typed points, direct distances, numbers at point prompts,
// object-snap overrides and special snaps, object selection in every form
// the registry handles, handle picks, mouse presses and the canvas state
// mirrored from the running command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "core/Layer.h"

namespace velmo::test {
namespace {

class DispatchTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override {
    RegisterSpineTestCommands(h);
    h.MarkHistory();
  }
};

// --- Points ---------------------------------------------------------------------------

TEST_F(DispatchTest, TypedPointsAreAbsoluteOrRelativeToTheLastPoint) {
  struct Case {
    const char* Text;
    const char* Logged;
  };
  // After the first point 10,5,2 (so the last point is (10, 5, 2)):
  const Case cases[] = {
      {"3,4", "TYPED:3,4,2"},       // two fields keep the last point's elevation
      {"3,4,7", "TYPED:3,4,7"},
      {"@3,4", "TYPED:13,9,2"},
      {"@1,1,1", "TYPED:11,6,3"},
      {"#3,4", "TYPED:3,4,2"},
  };
  for (const Case& c : cases) {
    h.Run("TLINE");
    h.Type("10,5,2");
    SpineLog.clear();
    h.Type(c.Text);
    ASSERT_FALSE(SpineLog.empty()) << c.Text;
    EXPECT_EQ(SpineLog.front(), c.Logged) << c.Text;
    h.Esc();
  }
}

TEST_F(DispatchTest, TextThatIsNoPointReachesTheCommand) {
  // TOPT takes a typed line whole (no token stream) and has no last point.
  for (const char* text : {"3 4", "1,2,3,4", "@3,4", "abc", "5,3<45"}) {
    h.Run("TOPT");
    SpineLog.clear();
    h.Type(text);
    EXPECT_EQ(SpineLog, (std::vector<std::string>{std::string("TEXT:") + AsciiUpper(text)})) << text;
  }
  h.Run("TOPT");
  h.Type(" 3 , 4 ");  // blanks around the numbers are allowed
  EXPECT_EQ(SpineLog.back(), "POINT:3,4,0");
}

TEST_F(DispatchTest, DirectDistanceGoesTowardTheCursor) {
  h.Run("TLINE");
  h.Type("0,0");
  h.MoveCursor({3, 4, 0});  // direction (0.6, 0.8)
  SpineLog.clear();
  h.Type("10");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TYPED:6,8,0"}));
}

TEST_F(DispatchTest, DirectDistanceWithTheCursorOnTheLastPointIsText) {
  h.Run("TLINE");
  h.Type("5,5");
  h.MoveCursor({5, 5, 0});
  SpineLog.clear();
  h.Type("10");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:10"}));
}

TEST_F(DispatchTest, NumberAtAPointOrNumberPromptIsTextButACommaPairIsAPoint) {
  h.Run("TNUM");
  h.Type("5");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:5"}));
  h.Run("TNUM");
  h.Type("5,5");
  EXPECT_EQ(SpineLog.back(), "POINT:5,5,0");
}

TEST_F(DispatchTest, DragAskesTheCanvasAndIsTextWhenItHasNoPreview) {
  h.Run("TOPT");
  h.Type("drag");
  EXPECT_EQ(h.Bridge->DragPreviewRequests, 1);
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:DRAG"}));
  h.Bridge->DragPreviewAvailable = true;
  h.Run("TOPT");
  h.Type("DRAG");
  EXPECT_EQ(SpineLog.size(), 1u);  // consumed by the canvas
  EXPECT_TRUE(h.CommandActive());
}

TEST_F(DispatchTest, TypedPointMovesTheLastPointAndRestoresASnapOverride) {
  h.Run("TLINE");
  h.Type("END");
  EXPECT_TRUE(h.Bridge->OsnapOverrideActive);
  h.Type("1,2");
  EXPECT_FALSE(h.Bridge->OsnapOverrideActive);
  EXPECT_TRUE(h.Bridge->LastPointValid());
  EXPECT_EQ(h.Bridge->LastPoint(), (TPoint3D{1, 2, 0}));
  ASSERT_NE(h.Registry().ActiveCommand, nullptr);
  EXPECT_EQ(h.Registry().ActiveCommand->PointCount, 1);
}

// --- Object-snap overrides ---------------------------------------------------------------

struct TSnapCase {
  const char* Typed;
  TOsnapType Kind;     // ostNone with Special 0: "no snap"
  int Special;         // special-snap number, 0 for none
  const char* Echo;
};

TEST_F(DispatchTest, ObjectSnapOverrideKeywordsAndAbbreviations) {
  const TSnapCase cases[] = {
      {"END", ostEndpoint, 0, "_endp of"},       {"ENDP", ostEndpoint, 0, "_endp of"},
      {"endpoint", ostEndpoint, 0, "_endp of"},  {"_MID", ostMidpoint, 0, "_mid of"},
      {"INT", ostIntersection, 0, "_int of"},    {"APP", ostApparentInt, 0, "_appint of"},
      {"APPA", ostApparentInt, 0, "_appint of"}, {"EXT", ostExtension, 0, "_ext of"},
      {"CEN", ostCenter, 0, "_cen of"},          {"GCE", ostGeometricCenter, 0, "_gcen of"},
      {"QUA", ostQuadrant, 0, "_qua of"},        {"TAN", ostTangent, 0, "_tan to"},
      {"PER", ostPerpendicular, 0, "_per to"},   {"PAR", ostParallel, 0, "_par to"},
      {"NOD", ostNode, 0, "_nod of"},            {"INS", ostInsertion, 0, "_ins of"},
      {"NEA", ostNearest, 0, "_nea to"},         {"NON", ostNone, 0, "_non"},
      {"FROM", ostNone, 2, ""},                  {"TT", ostNone, 1, ""},
      {"M2P", ostNone, 3, ""},                   {"MTP", ostNone, 3, ""},
      {".X", ostNone, 4, ""},                    {".Y", ostNone, 5, ""},
      {".Z", ostNone, 6, ""},                    {".XY", ostNone, 7, ""},
      {".XZ", ostNone, 8, ""},                   {".YZ", ostNone, 9, ""},
  };
  for (const TSnapCase& c : cases) {
    h.Run("TLINE");
    h.Bridge->OsnapEchoes.clear();
    SpineLog.clear();
    h.Type(c.Typed);
    EXPECT_TRUE(SpineLog.empty()) << c.Typed << " reached the command";
    if (c.Special != 0) {
      EXPECT_EQ(h.Bridge->SpecialSnapMode, c.Special) << c.Typed;
    } else {
      ASSERT_TRUE(h.Bridge->OsnapOverrideActive) << c.Typed;
      const TOsnapTypes expected = c.Kind == ostNone ? TOsnapTypes{} : TOsnapTypes{c.Kind};
      EXPECT_EQ(h.Bridge->OsnapOverrideTypes, expected) << c.Typed;
      EXPECT_EQ(h.Bridge->OsnapEchoes, (std::vector<std::string>{c.Echo})) << c.Typed;
      EXPECT_TRUE(h.HasMessage(c.Echo, 0)) << c.Typed;  // the canvas shows the echo
    }
    h.Esc();  // Esc restores the override and cancels the special snap
    EXPECT_FALSE(h.Bridge->OsnapOverrideActive);
    EXPECT_EQ(h.Bridge->SpecialSnapMode, 0);
  }
}

TEST_F(DispatchTest, TooShortOrUnknownSnapWordsReachTheCommand) {
  h.Run("TLINE");
  for (const char* text : {"EN", "AP", "FRO", "ENDPOINTS", "XYZ", "_"}) {
    SpineLog.clear();
    h.Type(text);
    EXPECT_EQ(SpineLog.size(), 1u) << text;
    EXPECT_FALSE(h.Bridge->OsnapOverrideActive) << text;
  }
}

TEST_F(DispatchTest, OptionOfThePromptWinsOverASnapOverride) {
  h.Run("TOPT");  // "Specify point or [Midpoint/Close]:"
  h.Type("MID");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:MID"}));
  EXPECT_FALSE(h.Bridge->OsnapOverrideActive);
  // At a prompt without that option MID is the midpoint snap.
  h.Run("TLINE");
  h.Type("MID");
  EXPECT_EQ(h.Bridge->OsnapOverrideTypes, TOsnapTypes{ostMidpoint});
}

TEST_F(DispatchTest, OwnKeywordIsNeverASnapOverride) {
  h.Run("TLINE");
  h.Type("0,0");
  SpineLog.clear();
  h.Type("CLOSE");  // CLOSE is its keyword, not a snap
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:CLOSE"}));
}

// --- Mouse -----------------------------------------------------------------------------------

TEST_F(DispatchTest, ClicksAtAPointPromptArePointsAndTheMiddleButtonIsIgnored) {
  h.Run("TLINE");
  h.Click({1, 1, 0});
  h.Click({9, 9, 0}, mbMiddle);
  h.Click({4, 5, 0});
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"CLICK:1,1,0", "CLICK:4,5,0"}));
  EXPECT_EQ(h.EntityCount(), 1);
  EXPECT_TRUE(h.Bridge->ContextMenuSuppressed);
}

TEST_F(DispatchTest, HooksAreInstalledWhileACommandRunsOnly) {
  EXPECT_FALSE(h.Bridge->MouseHooksInstalled());
  h.Run("TLINE");
  EXPECT_TRUE(h.Bridge->MouseHooksInstalled());
  EXPECT_TRUE(h.Bridge->PointPrompt);
  h.Esc();
  EXPECT_FALSE(h.Bridge->MouseHooksInstalled());
  EXPECT_FALSE(h.Bridge->PointPrompt);
  h.Click({1, 1, 0});  // nobody listens
  EXPECT_TRUE(SpineLog.empty());
}

TEST_F(DispatchTest, CanvasStateFollowsThePrompt) {
  h.Run("TLINE");
  EXPECT_TRUE(h.Bridge->PointPrompt);
  EXPECT_FALSE(h.Bridge->RubberBandOn);  // the first point has no direct distance
  h.Type("2,3");
  EXPECT_TRUE(h.Bridge->RubberBandOn);
  EXPECT_EQ(h.Bridge->RubberBandFrom, (TPoint3D{2, 3, 0}));
  EXPECT_TRUE(h.Bridge->TrackingBaseValid);
  EXPECT_EQ(h.Bridge->TrackingBase, (TPoint3D{2, 3, 0}));
  h.Run("TSEL");
  EXPECT_FALSE(h.Bridge->PointPrompt);
  EXPECT_TRUE(h.Bridge->SelectionPrompt);
  EXPECT_FALSE(h.Bridge->RubberBandOn);
}

// --- Selection ---------------------------------------------------------------------------------

class SelectionTest : public DispatchTest {
 protected:
  TDrawObject* a = nullptr;  // (0,0)-(10,0)
  TDrawObject* b = nullptr;  // (20,0)-(30,0)
  TDrawObject* c = nullptr;  // (0,20)-(10,20)
  void SetUp() override {
    DispatchTest::SetUp();
    a = h.AddLine({0, 0, 0}, {10, 0, 0});
    b = h.AddLine({20, 0, 0}, {30, 0, 0});
    c = h.AddLine({0, 20, 0}, {10, 20, 0});
    h.Run("TSEL");
    h.MarkHistory();
  }
};

TEST_F(SelectionTest, AllLastAndRemoveReportFoundAndTotals) {
  h.Script({
      {"ALL", "Select objects:"},
      {"R", "Remove objects:"},
      {"L", "Remove objects:"},
      {"A", "Select objects:"},
      {"LAST", "Select objects:"},
  });
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"> ALL", "3 found, 3 total", "> R", "> L",
                                                    "1 removed, 2 total", "> A", "> LAST", "1 found, 3 total"}));
  h.Enter();
  EXPECT_TRUE(h.HasMessage("3 selected"));
}

TEST_F(SelectionTest, LastSkipsEntitiesOnLockedOrHiddenLayers) {
  TLayer* locked = h.Canvas.GetOrCreateLayer("LOCKED");
  locked->Locked = true;
  c->SetLayer(locked);
  h.Type("L");
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(c->IsSelected());
}

TEST_F(SelectionTest, WindowAndCrossingByKeyword) {
  h.Script({
      {"W", "Specify first corner:"},
      {"-1,-1", "Specify opposite corner:"},
      {"25,25", "Select objects:"},
  });
  // The window holds a and c whole; b only crosses it.
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  EXPECT_TRUE(c->IsSelected());
  ASSERT_EQ(h.Bridge->RectCalls.size(), 1u);
  EXPECT_FALSE(h.Bridge->RectCalls[0].Crossing);
  // Screen rectangle: y grows downwards from the top at world y 1000.
  EXPECT_EQ(h.Bridge->RectCalls[0].TopLeft, (TPoint{-1, 975}));
  EXPECT_EQ(h.Bridge->RectCalls[0].BottomRight, (TPoint{25, 1001}));
  EXPECT_TRUE(h.HasMessage("2 found, 2 total"));
  h.Script({
      {"C", "Specify first corner:"},
      {"25,25", "Specify opposite corner:"},
      {"-1,-1", "Select objects:"},
  });
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(h.Bridge->RectCalls[1].Crossing);
}

TEST_F(SelectionTest, ImplicitWindowByDirectionOfTheSecondCorner) {
  // A point on empty space (no entity within 10 pixels) starts a window; to
  // the right it is a window...
  h.Type("-50,-50");
  EXPECT_EQ(h.Registry().SelectionMode, 6);
  EXPECT_EQ(h.Prompt(), "Specify opposite corner:");
  h.Type("25,25");
  EXPECT_FALSE(h.Bridge->RectCalls.back().Crossing);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  // ...and to the left a crossing.
  h.Type("25,25");
  h.Type("-50,-50");
  EXPECT_TRUE(h.Bridge->RectCalls.back().Crossing);
  EXPECT_TRUE(b->IsSelected());
}

TEST_F(SelectionTest, ClicksStartAndEndAnImplicitWindowToo) {
  h.Type("-30,-30");  // starts the window
  h.MoveCursor({40, 40, 0});
  EXPECT_TRUE(h.Bridge->SelectionPreviewOn);
  EXPECT_TRUE(h.Bridge->SelectionPreviewRectangle);
  EXPECT_EQ(h.Bridge->SelectionPreviewKind, 0);
  h.MoveCursor({-40, 40, 0});
  EXPECT_EQ(h.Bridge->SelectionPreviewKind, 1);  // leftwards: crossing
  h.Click({40, 40, 0});
  EXPECT_EQ(h.SelectedCount(), 3);
  EXPECT_FALSE(h.Bridge->SelectionPreviewOn);
  EXPECT_EQ(h.Registry().SelectionMode, 0);
}

TEST_F(SelectionTest, PointOnAnEntityPicksIt) {
  h.Type("5,0");
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(h.HasMessage("1 found, 1 total"));
  EXPECT_EQ(h.Registry().SelectionMode, 0);
}

TEST_F(SelectionTest, WindowPolygonNeedsThreePoints) {
  h.Script({
      {"WP", "First polygon point:"},
      {"-1,-1", "Specify endpoint of line or [Undo]:"},
      {"11,-1", "Specify endpoint of line or [Undo]:"},
      {"", "Select objects:"},  // two points: abandoned
  });
  EXPECT_TRUE(h.Bridge->PolygonCalls.empty());
  h.Script({
      {"WP", "First polygon point:"},
      {"-1,-1", "Specify endpoint of line or [Undo]:"},
      {"11,-1", "Specify endpoint of line or [Undo]:"},
      {"99,99", "Specify endpoint of line or [Undo]:"},
      {"U", "Specify endpoint of line or [Undo]:"},  // takes 99,99 back
      {"11,30", "Specify endpoint of line or [Undo]:"},
      {"-1,30", "Specify endpoint of line or [Undo]:"},
      {"", "Select objects:"},
  });
  ASSERT_EQ(h.Bridge->PolygonCalls.size(), 1u);
  EXPECT_EQ(h.Bridge->PolygonCalls[0].Kind, 0);
  EXPECT_EQ(h.Bridge->PolygonCalls[0].Points.size(), 4u);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(c->IsSelected());
  EXPECT_FALSE(b->IsSelected());
}

TEST_F(SelectionTest, CrossingPolygonAndFence) {
  h.Script({
      {"CP", "First polygon point:"},
      {"5,-5", "Specify endpoint of line or [Undo]:"},
      {"25,-5", "Specify endpoint of line or [Undo]:"},
      {"25,5", "Specify endpoint of line or [Undo]:"},
      {"5,5", "Specify endpoint of line or [Undo]:"},
      {"", "Select objects:"},
  });
  // The rectangle from x 5 to 25 holds an end of a and one of b.
  EXPECT_EQ(h.Bridge->PolygonCalls.back().Kind, 1);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(c->IsSelected());
  h.Script({
      {"F", "Specify first fence point:"},
      {"5,25", "Specify next fence point or [Undo]:"},
      {"5,15", "Specify next fence point or [Undo]:"},
      {"", "Select objects:"},  // two points are enough for a fence
  });
  EXPECT_EQ(h.Bridge->PolygonCalls.back().Kind, 2);
  EXPECT_TRUE(c->IsSelected());
}

TEST_F(SelectionTest, InvalidPointDuringAWindowIsReported) {
  h.Type("W");
  h.Type("nonsense");
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Specify first corner:");
}

TEST_F(SelectionTest, PreviousSetIsStoredOnEnterAndReselected) {
  h.Type("P");
  EXPECT_TRUE(h.HasMessage("No previous selection set.", clCmdError));
  h.Type("5,0");
  h.Enter();  // the selection becomes the previous set; TSEL gets the Enter
  EXPECT_TRUE(h.HasMessage("1 selected"));
  EXPECT_EQ(h.Registry().PreviousSelection, (std::vector<std::string>{a->Handle}));
  h.Canvas.ClearSelection();
  h.Run("TSEL");
  h.Type("PREVIOUS");
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(h.HasMessage("1 found, 1 total"));
}

TEST_F(SelectionTest, QuestionMarkExplainsTheForms) {
  h.Type("?");
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", clCmdError));
  EXPECT_TRUE(h.HasMessage(
      "Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Previous", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select objects:");
}

TEST_F(SelectionTest, GroupNameSelectsItsPickableMembers) {
  h.Bridge->Groups.push_back({"PAIR", {a->Handle, c->Handle, "FFFF"}});
  h.Script({{"G", "Enter group name:"}, {"pair", "Select objects:"}});
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(c->IsSelected());
  EXPECT_TRUE(h.HasMessage("2 found, 2 total"));
  h.Script({{"GROUP", "Enter group name:"}, {"nothing", "Select objects:"}});
  EXPECT_TRUE(h.HasMessage("Group \"NOTHING\" not found.", clCmdError));
}

TEST_F(SelectionTest, HandleSelectsAtSelectObjects) {
  h.Type("HANDLE:" + b->Handle);
  EXPECT_TRUE(b->IsSelected());
  h.Type("HANDLE:ABCDEF");
  EXPECT_TRUE(h.HasMessage("No object with handle ABCDEF.", clCmdError));
  TLayer* frozen = h.Canvas.GetOrCreateLayer("FROZEN");
  frozen->Frozen = true;
  c->SetLayer(frozen);
  h.Type("handle: " + c->Handle);
  EXPECT_TRUE(h.HasMessage("Object " + c->Handle + " is on a locked, off or frozen layer.", clCmdError));
  EXPECT_FALSE(c->IsSelected());
}

TEST_F(SelectionTest, UnknownWordGoesToTheCommand) {
  h.Type("ZAP");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:ZAP"}));
}

// --- A command's own pick prompt -----------------------------------------------------------

TEST_F(DispatchTest, HandleWithAPointClicksThatPointWithTheEntityForced) {
  TDrawObject* e = h.AddLine({0, 0, 0}, {10, 0, 0});
  h.Run("TPICK");
  h.Type("HANDLE:" + e->Handle + "@3,4");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"PICK:3,4,0 FORCED:" + e->Handle}));
  EXPECT_EQ(h.Bridge->ForcedPick(), nullptr);  // cleared after the click
}

TEST_F(DispatchTest, HandleWithoutAPointClicksTheMidpointOfItsFirstSegment) {
  TDrawObject* e = h.AddLine({0, 0, 0}, {10, 4, 2});
  h.Run("TPICK");
  h.Type("HANDLE:" + e->Handle);
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"PICK:5,2,1 FORCED:" + e->Handle}));
}

TEST_F(DispatchTest, HandleWithABadPointIsReportedAndThePromptShownAgain) {
  TDrawObject* e = h.AddLine({0, 0, 0}, {10, 0, 0});
  h.Run("TPICK");
  h.Type("HANDLE:" + e->Handle + "@x");
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select object to inspect or [Info]:");
  EXPECT_TRUE(h.CommandActive());
}

TEST_F(DispatchTest, OwnPickPromptLeavesOptionsAndGroupWordsToTheCommand) {
  h.Run("TPICK");
  h.Type("I");  // Info, an option of the prompt
  h.Type("G");  // G means group only at "Select objects"
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:I", "TEXT:G"}));
  h.Type("7,8");  // a point at its own prompt is the command's click
  EXPECT_EQ(SpineLog.back(), "PICK:7,8,0");
}

TEST_F(DispatchTest, RightClickAtASelectionPromptIsEnter) {
  h.Run("TSEL");
  h.RightClick();
  EXPECT_TRUE(h.HasMessage("0 selected"));
  EXPECT_FALSE(h.CommandActive());
}

}  // namespace
}  // namespace velmo::test
