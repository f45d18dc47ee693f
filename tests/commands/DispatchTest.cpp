// Input dispatch: typed points, direct distances, numbers at point prompts,
// object-snap overrides and special snaps, handle picks at a command's own
// pick prompt, mouse presses and the canvas state mirrored from the running
// command. The selection forms at "Select objects:" are in
// SelectionFormsTest.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "entities/CADDrawingVars.h"
#include "support/ProcessSettingsScope.h"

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

TEST_F(DispatchTest, DragAsksTheCanvasAndIsTextWhenItHasNoPreview) {
  // The canvas takes a request for its drag preview only under DRAGMODE 1
  // (2 previews always, 0 never).
  TProcessSettingsScope restore;
  ProcessSettings().DRAGMODE = 2;
  h.Run("TOPT");
  h.Type("drag");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:DRAG"}));
  EXPECT_FALSE(h.Canvas.DragPreviewRequested);
  ProcessSettings().DRAGMODE = 1;
  h.Run("TOPT");
  h.Type("DRAG");
  EXPECT_EQ(SpineLog.size(), 1u);  // consumed by the canvas
  EXPECT_TRUE(h.Canvas.DragPreviewRequested);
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
