// Object selection at a command's "Select objects:" prompt, through the
// canvas's own picking and area selection: typed points and the pick box,
// window and crossing rectangles (by keyword and implicit), window and
// crossing polygons, fences, HANDLE: with and without a point, Previous,
// ALL, Last, Remove and Add, groups, the pick filter, the preview of the
// area being given, and a scripted session with a command that takes the
// set.
//
// The view is the harness's: one pixel per unit, drawing point (x, y) at
// pixel (x, 1000 - y), so typed coordinates are pixels too. The scene:
//
//   A  line (100,100)-(200,100)       D  line (150,150)-(350,350)
//   B  line (300,100)-(400,100)       E  circle, centre (600,600), radius 50
//   C  line (100,300)-(200,300)
//
// Window and crossing rectangles compare bounding boxes only (D's box is
// (150,150)-(350,350), E's (550,550)-(650,650)); polygons and fences use the
// linework (E's tessellated outline). Expected sets were worked out from
// those rules by hand; the comments give the reason where it is not plain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "canvas/CADCanvas.h"
#include "core/ProcessSettings.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADDrawingVarsTables.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

// TTAKE: takes a selection set. "Select objects:" until Enter, then the
// selected entities are logged (drawing order), "%d taken" is reported and
// the selection is cleared; with nothing selected "Nothing taken.".
inline std::vector<TDrawObject*> TakeLog;

class TTakeSelectionCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    InputMode = imSelection;
    SetPrompt("Select objects:");
  }
  void TextInput(const std::string& Text) override {
    if (!Text.empty()) {
      Message("Unknown option.", clCmdError);
      return;
    }
    TakeLog.clear();
    for (TDrawObject* e : Canvas()->Objects())
      if (e->IsSelected()) TakeLog.push_back(e);
    if (TakeLog.empty())
      Message("Nothing taken.", clCmdDefaultColor);
    else
      Message(Format("%d taken", {static_cast<int>(TakeLog.size())}), clCmdSuccess);
    Canvas()->ClearSelection();
    Finish();
  }
};

// TCIRC: selects circles only; the canvas's pick filter refuses the rest.
class TCircleSelectionCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    InputMode = imSelection;
    Canvas()->SetPickFilter({EntityClassOf<TCADCircle>()}, nullptr, "Only circles can be selected.");
    SetPrompt("Select objects:");
  }
  void TextInput(const std::string& Text) override {
    if (Text.empty()) Finish();
  }
};

// TPROBE: a pick prompt of its own; a click picks through the canvas
// (where a HANDLE: answer forces the entity) and logs the handle.
inline std::vector<std::string> ProbeLog;

class TProbeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    InputMode = imSelection;
    SetPrompt("Select object to probe:");
  }
  void MouseClick(const TPoint3D& P, TMouseButton, TShiftState, int X, int Y) override {
    TDrawObject* e = Canvas()->PickObjectAt(TPoint{X, Y}, Canvas()->PickTolerance());
    ProbeLog.push_back(PointText(P) + " -> " + (e != nullptr ? e->Handle : std::string("none")));
    Finish();
  }
  void TextInput(const std::string& Text) override {
    if (Text.empty()) Finish();
  }
};

class SelectionFormsTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TDrawObject* E[5] = {};  // A..E

  void SetUp() override {
    RegisterSpineTestCommands(h);
    h.Register<TTakeSelectionCmd>("TTAKE", "", "Test", "Take a selection set");
    h.Register<TCircleSelectionCmd>("TCIRC", "", "Test", "Select circles");
    h.Register<TProbeCmd>("TPROBE", "", "Test", "Probe one object");
    TakeLog.clear();
    ProbeLog.clear();
    E[0] = h.AddLine({100, 100, 0}, {200, 100, 0});
    E[1] = h.AddLine({300, 100, 0}, {400, 100, 0});
    E[2] = h.AddLine({100, 300, 0}, {200, 300, 0});
    E[3] = h.AddLine({150, 150, 0}, {350, 350, 0});
    E[4] = h.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{600, 600, 0}, 50));
    ASSERT_EQ(h.Canvas.WorldToScreen({150, 100, 0}), (TPoint{150, 900}));
    h.MarkHistory();
  }

  // The letters of the selected scene entities, in scene order ("" when
  // none).
  std::string Selected() const {
    std::string s;
    for (int i = 0; i < 5; ++i)
      if (E[i]->IsSelected()) s += static_cast<char>('A' + i);
    return s;
  }
  // The letters of the scene entities in List, in scene order.
  std::string Letters(const std::vector<TDrawObject*>& List) const {
    std::string s;
    for (int i = 0; i < 5; ++i)
      if (std::find(List.begin(), List.end(), E[i]) != List.end()) s += static_cast<char>('A' + i);
    return s;
  }
  // A fresh "Select objects:" prompt of TSEL with nothing selected.
  void FreshPrompt() {
    if (h.CommandActive()) h.Esc();
    h.Canvas.ClearSelection();
    h.Run("TSEL");
    h.MarkHistory();
  }
  void TypeAll(const std::vector<std::string>& Inputs) {
    for (const std::string& s : Inputs) h.Type(s);
  }
  TLayer* LayerWith(const std::string& Name, bool Visible, bool Frozen, bool Locked) {
    TLayer* l = h.Canvas.GetOrCreateLayer(Name);
    l->Visible = Visible;
    l->Frozen = Frozen;
    l->Locked = Locked;
    return l;
  }
};

struct TFormCase {
  std::vector<std::string> Inputs;
  std::string Expected;  // letters of the selected entities
  const char* Why;
};

std::string Describe(const TFormCase& C) {
  std::string s;
  for (const std::string& i : C.Inputs) s += "[" + i + "]";
  return s + " (" + C.Why + ")";
}

// --- Rectangles ---------------------------------------------------------------------------

TEST_F(SelectionFormsTest, WindowAndCrossingRectangles) {
  const TFormCase cases[] = {
      {{"W", "50,50", "250,350"}, "AC", "window: A and C lie inside; D's box reaches x 350"},
      {{"C", "50,50", "250,350"}, "ACD", "crossing: D's box meets the rectangle"},
      {{"W", "250,350", "50,50"}, "AC", "corners in either order"},
      {{"WINDOW", "100,100", "200,300"}, "AC", "borders included: A and C lie on them"},
      {{"W", "101,99", "200,101"}, "", "A's box sticks out by one unit on the left"},
      {{"CROSSING", "400,100", "450,150"}, "B", "only touches B's end point: touching counts"},
      {{"C", "300,160", "340,200"}, "D", "meets D's box, though the line passes at y 300..340 there"},
      {{"W", "500,500", "700,700"}, "E", "the circle's box lies inside"},
      {{"W", "560,560", "640,640"}, "", "inside the circle: its box is not"},
      {{"C", "560,560", "640,640"}, "E", "inside the circle: boxes meet"},
      {{"W", "0,0", "1000,1000"}, "ABCDE", "the whole view"},
      // A typed point with nothing within the pick box starts a window whose
      // kind the second corner's side decides.
      {{"50,50", "250,350"}, "AC", "implicit, rightwards: a window"},
      {{"250,350", "50,50"}, "ACD", "implicit, leftwards: a crossing"},
      {{"450,50", "250,150"}, "BD", "implicit crossing over B and D's corner"},
      {{"250,50", "450,150"}, "B", "implicit window around B"},
  };
  for (const TFormCase& c : cases) {
    FreshPrompt();
    TypeAll(c.Inputs);
    EXPECT_EQ(Selected(), c.Expected) << Describe(c);
    EXPECT_EQ(h.Prompt(), "Select objects:") << Describe(c);
    const int n = static_cast<int>(c.Expected.size());
    EXPECT_TRUE(h.HasMessage(Format("%d found, %d total", {n, n}))) << Describe(c);
    EXPECT_EQ(h.Registry().SelectionMode, 0) << Describe(c);
  }
}

TEST_F(SelectionFormsTest, TheRectangleReachesTheCanvasAsANormalisedScreenRectangle) {
  FreshPrompt();
  TypeAll({"C", "250,50", "50,350"});
  ASSERT_EQ(h.Bridge->RectCalls.size(), 1u);
  const TTestCanvasBridge::TRectCall& call = h.Bridge->RectCalls[0];
  EXPECT_TRUE(call.Crossing);
  EXPECT_FALSE(call.Remove);
  // Pixel rows grow downwards: y 350 is row 650, y 50 row 950.
  EXPECT_EQ(call.TopLeft, (TPoint{50, 650}));
  EXPECT_EQ(call.BottomRight, (TPoint{250, 950}));
  // The canvas kept the world box of the last rectangle.
  EXPECT_EQ(h.Canvas.LastSelectionBox.MinX, 50);
  EXPECT_EQ(h.Canvas.LastSelectionBox.MaxY, 350);
  EXPECT_TRUE(h.Canvas.LastSelectionCrossing);
}

TEST_F(SelectionFormsTest, SelectionsAccumulateWithTheirReports) {
  FreshPrompt();
  h.Script({
      {"W", "Specify first corner:"},
      {"50,50", "Specify opposite corner:"},
      {"250,350", "Select objects:"},
      {"C", "Specify first corner:"},
      {"50,50", "Specify opposite corner:"},
      {"250,350", "Select objects:"},
  });
  EXPECT_EQ(Selected(), "ACD");
  EXPECT_EQ(h.Messages(), (std::vector<std::string>{"> W", "> 50,50", "> 250,350", "2 found, 2 total", "> C", "> 50,50",
                                                    "> 250,350", "1 found, 3 total"}));
}

TEST_F(SelectionFormsTest, AnInvalidCornerIsReportedAndUndoTakesACornerBack) {
  FreshPrompt();
  h.Script({
      {"W", "Specify first corner:"},
      {"nonsense", "Specify first corner:"},
      {"500,500", "Specify opposite corner:"},
      {"U", "Specify first corner:"},
      {"50,50", "Specify opposite corner:"},
      {"250,350", "Select objects:"},
  });
  EXPECT_TRUE(h.HasMessage("Invalid point.", clCmdError));
  EXPECT_EQ(Selected(), "AC");
  // Enter with one corner abandons the window.
  h.Script({{"C", "Specify first corner:"}, {"0,0", "Specify opposite corner:"}, {"", "Select objects:"}});
  EXPECT_EQ(h.Registry().SelectionMode, 0);
  EXPECT_EQ(Selected(), "AC");
  EXPECT_TRUE(h.CommandActive());
}

// --- Points ----------------------------------------------------------------------------------

TEST_F(SelectionFormsTest, ATypedPointPicksWithinTheTenPixelPickBox) {
  struct Case {
    const char* Point;
    const char* Expected;
    int ModeAfter;  // 6: a window was started instead
  };
  const Case cases[] = {
      {"150,100", "A", 0},  // on A
      {"150,110", "A", 0},  // 10 pixels from A: inside the box
      {"150,111", "", 6},   // 11 pixels: empty space, a window starts
      {"210,100", "A", 0},  // 10 pixels beyond A's end
      {"650,600", "E", 0},  // on the circle
      {"600,600", "", 6},   // inside the circle, 50 pixels from its outline: empty space
      {"250,250", "D", 0},  // on the diagonal
  };
  for (const Case& c : cases) {
    FreshPrompt();
    h.Type(c.Point);
    EXPECT_EQ(Selected(), c.Expected) << c.Point;
    EXPECT_EQ(h.Registry().SelectionMode, c.ModeAfter) << c.Point;
    if (c.ModeAfter == 0) {
      EXPECT_TRUE(h.HasMessage("1 found, 1 total")) << c.Point;
    } else {
      EXPECT_EQ(h.Prompt(), "Specify opposite corner:") << c.Point;
    }
  }
}

TEST_F(SelectionFormsTest, ThePickBoxIsInPixelsOfTheViewShown) {
  // At two pixels per unit the ten-pixel box is five units wide.
  h.Canvas.SetViewWindow(0, 500, 0, 500);
  FreshPrompt();
  h.Type("150,105");
  EXPECT_EQ(Selected(), "A");
  FreshPrompt();
  h.Type("150,106");
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(h.Registry().SelectionMode, 6);
}

// --- Polygons and fences --------------------------------------------------------------------

TEST_F(SelectionFormsTest, WindowAndCrossingPolygonsAndFences) {
  const TFormCase cases[] = {
      {{"WP", "50,50", "250,50", "250,350", "50,350", ""}, "AC", "D leaves the polygon"},
      {{"CP", "50,50", "250,50", "250,350", "50,350", ""}, "ACD", "D crosses the right edge"},
      {{"CP", "300,160", "340,160", "340,200", "300,200", ""}, "", "D's box meets it, its line does not"},
      {{"WPOLYGON", "500,500", "700,500", "700,700", "500,700", ""}, "E", "around the circle"},
      {{"CPOLYGON", "590,590", "610,590", "610,610", "590,610", ""}, "", "wholly inside the circle"},
      {{"CP", "640,590", "700,590", "700,610", "640,610", ""}, "E", "cuts the circle's outline near (649,590)"},
      // A rectangle (250..450 x 50..150) with a notch cut down from its top
      // edge to y 90 between x 340 and 360: B's ends lie inside, its middle
      // runs through the notch.
      {{"WP", "250,50", "450,50", "450,150", "360,150", "360,90", "340,90", "340,150", "250,150", ""},
       "",
       "B leaves the concave polygon through the notch"},
      {{"CP", "250,50", "450,50", "450,150", "360,150", "360,90", "340,90", "340,150", "250,150", ""},
       "B",
       "the same polygon as a crossing"},
      {{"F", "150,50", "150,350", ""}, "AC", "D only touches the fence with its end (150,150)"},
      {{"FENCE", "350,50", "350,150", "450,150", ""}, "B", "the first leg crosses B"},
      {{"F", "600,500", "610,700", ""}, "E", "through the circle"},
      {{"F", "50,50", "50,950", ""}, "", "crosses nothing"},
  };
  for (const TFormCase& c : cases) {
    FreshPrompt();
    TypeAll(c.Inputs);
    EXPECT_EQ(Selected(), c.Expected) << Describe(c);
    EXPECT_EQ(h.Prompt(), "Select objects:") << Describe(c);
    const int n = static_cast<int>(c.Expected.size());
    EXPECT_TRUE(h.HasMessage(Format("%d found, %d total", {n, n}))) << Describe(c);
  }
}

TEST_F(SelectionFormsTest, PolygonsNeedThreePointsAndFencesTwo) {
  FreshPrompt();
  h.Script({
      {"WP", "First polygon point:"},
      {"50,50", "Specify endpoint of line or [Undo]:"},
      {"250,50", "Specify endpoint of line or [Undo]:"},
      {"", "Select objects:"},  // two points: abandoned
  });
  EXPECT_TRUE(h.Bridge->PolygonCalls.empty());
  EXPECT_EQ(Selected(), "");
  h.Script({
      {"CP", "First polygon point:"},
      {"50,50", "Specify endpoint of line or [Undo]:"},
      {"900,900", "Specify endpoint of line or [Undo]:"},
      {"UNDO", "Specify endpoint of line or [Undo]:"},  // takes 900,900 back
      {"250,50", "Specify endpoint of line or [Undo]:"},
      {"250,350", "Specify endpoint of line or [Undo]:"},
      {"", "Select objects:"},
  });
  // The triangle (50,50)-(250,50)-(250,350), below its slanted edge
  // y = 1.5 x - 25: A lies wholly inside (the edge is at y 125 over x 100);
  // D runs from (150,150) inside across the edge x = 250; C stays above the
  // slanted edge, which reaches y 300 only at x 216.7.
  ASSERT_EQ(h.Bridge->PolygonCalls.size(), 1u);
  EXPECT_EQ(h.Bridge->PolygonCalls[0].Kind, 1);
  EXPECT_EQ(h.Bridge->PolygonCalls[0].Points, (std::vector<TPoint3D>{{50, 50, 0}, {250, 50, 0}, {250, 350, 0}}));
  EXPECT_EQ(Selected(), "AD");
  h.Script({
      {"F", "Specify first fence point:"},
      {"150,50", "Specify next fence point or [Undo]:"},
      {"", "Select objects:"},  // one point: abandoned
  });
  EXPECT_EQ(h.Bridge->PolygonCalls.size(), 1u);
}

// --- Handles -----------------------------------------------------------------------------------

TEST_F(SelectionFormsTest, HandlesAtSelectObjects) {
  const std::string b = E[1]->Handle;
  const std::string c = E[2]->Handle;
  struct Case {
    std::string Input;
    std::string Expected;
    std::string Error;  // red message, "" for none
  };
  const Case cases[] = {
      {"HANDLE:" + b, "B", ""},
      {"handle: " + AsciiLower(b), "B", ""},  // any case, blanks after the colon
      {"HANDLE:" + c + "@150,100", "C", ""},  // the point is for a command's own pick prompt only
      {"HANDLE:FFFFF", "", "No object with handle FFFFF."},
      {"HANDLE:", "", "No object with handle ."},
  };
  for (const Case& k : cases) {
    FreshPrompt();
    h.Type(k.Input);
    EXPECT_EQ(Selected(), k.Expected) << k.Input;
    EXPECT_EQ(h.Prompt(), "Select objects:") << k.Input;
    if (k.Error.empty())
      EXPECT_TRUE(h.HasMessage("1 found, 1 total")) << k.Input;
    else
      EXPECT_TRUE(h.HasMessage(k.Error, clCmdError)) << k.Input;
  }
}

TEST_F(SelectionFormsTest, HandlesOnLayersThatAreOffFrozenOrLockedAreRefused) {
  struct Case {
    const char* Layer;
    bool Visible, Frozen, Locked;
  };
  const Case cases[] = {{"OFF", false, false, false}, {"FROZEN", true, true, false}, {"LOCKED", true, false, true}};
  const std::string c = E[2]->Handle;
  for (const Case& k : cases) {
    E[2]->SetLayer(LayerWith(k.Layer, k.Visible, k.Frozen, k.Locked));
    FreshPrompt();
    h.Type("HANDLE:" + c);
    EXPECT_EQ(Selected(), "") << k.Layer;
    EXPECT_TRUE(h.HasMessage("Object " + c + " is on a locked, off or frozen layer.", clCmdError)) << k.Layer;
    EXPECT_EQ(h.Prompt(), "Select objects:") << k.Layer;
  }
}

TEST_F(SelectionFormsTest, AHandleAtACommandsOwnPromptForcesTheCanvasPick) {
  const std::string c = E[2]->Handle;
  // A typed point at the command's own prompt is its click; the canvas
  // picks what lies there.
  h.Run("TPROBE");
  h.Type("150,100");
  // With a handle and a point the point on A is clicked, but the canvas
  // answers with C, forced; without a point the middle of C's first
  // segment is clicked.
  h.Run("TPROBE");
  h.Type("HANDLE:" + c + "@150,100");
  h.Run("TPROBE");
  h.Type("HANDLE:" + c);
  EXPECT_EQ(ProbeLog,
            (std::vector<std::string>{"150,100,0 -> " + E[0]->Handle, "150,100,0 -> " + c, "150,300,0 -> " + c}));
  EXPECT_EQ(h.Canvas.ForcedPick, nullptr);  // cleared after each click
}

// --- Previous, ALL, Last, Remove and Add --------------------------------------------------

TEST_F(SelectionFormsTest, PreviousReselectsTheSetStoredByEnterWhileItsEntitiesExist) {
  FreshPrompt();
  h.Type("P");
  EXPECT_TRUE(h.HasMessage("No previous selection set.", clCmdError));
  TypeAll({"W", "50,50", "250,350"});
  h.Enter();  // the set becomes the previous one; TSEL gets the Enter
  EXPECT_TRUE(h.HasMessage("2 selected"));
  EXPECT_FALSE(h.CommandActive());
  EXPECT_EQ(h.Registry().PreviousSelection, (std::vector<std::string>{E[0]->Handle, E[2]->Handle}));

  FreshPrompt();
  h.Type("P");
  EXPECT_EQ(Selected(), "AC");
  EXPECT_TRUE(h.HasMessage("2 found, 2 total"));
  h.Esc();

  // C erased: only A comes back.
  h.Canvas.ClearSelection();
  h.Canvas.SelectObject(E[2]);
  h.Canvas.EraseSelection();
  FreshPrompt();
  h.Type("PREVIOUS");
  EXPECT_TRUE(E[0]->IsSelected());
  EXPECT_EQ(h.SelectedCount(), 1);
  EXPECT_TRUE(h.HasMessage("1 found, 1 total"));
}

TEST_F(SelectionFormsTest, AllAndLastLeaveOutWhatCannotBeSelected) {
  FreshPrompt();
  h.Type("ALL");
  EXPECT_EQ(Selected(), "ABCDE");
  EXPECT_TRUE(h.HasMessage("5 found, 5 total"));
  FreshPrompt();
  h.Type("L");
  EXPECT_EQ(Selected(), "E");  // the last entity of the drawing
  // E on a locked layer, C on a frozen one.
  E[4]->SetLayer(LayerWith("LOCKED", true, false, true));
  E[2]->SetLayer(LayerWith("FROZEN", true, true, false));
  FreshPrompt();
  h.Type("ALL");
  EXPECT_EQ(Selected(), "ABD");
  FreshPrompt();
  h.Type("LAST");
  EXPECT_EQ(Selected(), "D");
  // Windows leave them out too.
  FreshPrompt();
  TypeAll({"W", "0,0", "1000,1000"});
  EXPECT_EQ(Selected(), "ABD");
}

TEST_F(SelectionFormsTest, EveryFormRemovesInRemoveMode) {
  const std::string b = E[1]->Handle;
  const TFormCase cases[] = {
      {{"W", "50,50", "250,350"}, "BDE", "window"},
      {{"C", "50,50", "250,350"}, "BE", "crossing"},
      {{"250,350", "50,50"}, "BE", "implicit crossing"},
      {{"WP", "50,50", "250,50", "250,350", "50,350", ""}, "BDE", "window polygon"},
      {{"CP", "50,50", "250,50", "250,350", "50,350", ""}, "BE", "crossing polygon"},
      {{"F", "150,50", "150,350", ""}, "BDE", "fence"},
      {{"150,100"}, "BCDE", "a point on A"},
      {{"HANDLE:" + b}, "ACDE", "a handle"},
      {{"L"}, "ABCD", "last"},
      {{"ALL"}, "", "all"},
  };
  for (const TFormCase& c : cases) {
    FreshPrompt();
    h.Type("ALL");
    h.Type("R");
    ASSERT_EQ(h.Prompt(), "Remove objects:");
    h.MarkHistory();
    TypeAll(c.Inputs);
    EXPECT_EQ(Selected(), c.Expected) << Describe(c);
    EXPECT_EQ(h.Prompt(), "Remove objects:") << Describe(c);
    const int left = static_cast<int>(c.Expected.size());
    EXPECT_TRUE(h.HasMessage(Format("%d removed, %d total", {5 - left, left}))) << Describe(c);
  }
  // Add returns to adding.
  h.Script({{"A", "Select objects:"}, {"150,100", "Select objects:"}});
  EXPECT_EQ(Selected(), "A");
  h.Script({{"REMOVE", "Remove objects:"}, {"ADD", "Select objects:"}});
}

TEST_F(SelectionFormsTest, RemoveModeRemovesUnderEveryPickAdd) {
  // Under PICKADD 0 a rectangle of the canvas replaces the selection, and
  // Shift adds to it; the prompt's remove mode still removes.
  h.Canvas.PickAdd = 0;
  FreshPrompt();
  TypeAll({"ALL", "R", "W", "50,50", "250,350"});
  EXPECT_EQ(Selected(), "BDE");
  EXPECT_TRUE(h.HasMessage("2 removed, 3 total"));
  EXPECT_EQ(h.Canvas.PickAdd, 0);  // left as it was
  // Adding follows the canvas's PICKADD rule, as a click does: the window
  // over B replaces what was selected.
  TypeAll({"A", "W", "250,50", "450,150"});
  EXPECT_EQ(Selected(), "B");
}

TEST_F(SelectionFormsTest, QuestionMarkExplainsTheFormsAndOtherWordsGoToTheCommand) {
  FreshPrompt();
  h.Type("?");
  EXPECT_TRUE(h.HasMessage("*Invalid selection*", clCmdError));
  EXPECT_TRUE(h.HasMessage(
      "Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Previous", clCmdError));
  EXPECT_EQ(h.Prompt(), "Select objects:");
  SpineLog.clear();
  h.Type("ZAP");
  EXPECT_EQ(SpineLog, (std::vector<std::string>{"TEXT:ZAP"}));
  EXPECT_EQ(Selected(), "");
}

// --- Groups ------------------------------------------------------------------------------------

TEST_F(SelectionFormsTest, GroupsFromTheDrawingsGroupList) {
  TCADGroup* pair = h.Canvas.DrawingVars->Groups.Add("PAIR");
  pair->AddMember(E[0]->Handle);
  pair->AddMember(E[2]->Handle);
  pair->AddMember(E[4]->Handle);
  pair->AddMember("FFFFF");  // a member that no longer exists
  E[4]->SetLayer(LayerWith("LOCKED", true, false, true));
  FreshPrompt();
  h.Script({{"G", "Enter group name:"}, {"pair", "Select objects:"}});
  EXPECT_EQ(Selected(), "AC");  // E is on a locked layer
  EXPECT_TRUE(h.HasMessage("2 found, 2 total"));
  h.Script({{"GROUP", "Enter group name:"}, {"nothing", "Select objects:"}});
  // Typed answers reach the registry in upper case.
  EXPECT_TRUE(h.HasMessage("Group \"NOTHING\" not found.", clCmdError));
  h.Script({{"G", "Enter group name:"}, {"", "Select objects:"}});  // Enter: no group
}

TEST_F(SelectionFormsTest, AreaSelectionsCarryGroupMatesUnderPickStyleOne) {
  TCADGroup* pair = h.Canvas.DrawingVars->Groups.Add("PAIR");
  pair->AddMember(E[0]->Handle);
  pair->AddMember(E[2]->Handle);
  TProcessSettingsScope restore;
  struct Case {
    std::int32_t PickStyle;
    bool Selectable;
    std::vector<std::string> Inputs;
    const char* Expected;
  };
  // A window around A alone, a fence through A alone, a point on A.
  const std::vector<std::string> window = {"W", "90,90", "210,110"};
  const std::vector<std::string> fence = {"F", "150,50", "150,150", ""};
  const std::vector<std::string> point = {"150,100"};
  const Case cases[] = {
      {1, true, window, "AC"}, {1, true, fence, "AC"}, {1, true, point, "AC"},  {0, true, window, "A"},
      {0, true, fence, "A"},   {0, true, point, "A"},  {1, false, window, "A"}, {1, false, point, "A"},
  };
  for (const Case& c : cases) {
    ProcessSettings().PICKSTYLE = c.PickStyle;
    pair->Selectable = c.Selectable;
    FreshPrompt();
    TypeAll(c.Inputs);
    EXPECT_EQ(Selected(), c.Expected) << "PICKSTYLE " << c.PickStyle << " selectable " << c.Selectable << " "
                                      << c.Inputs.front();
  }
}

// --- The pick filter -------------------------------------------------------------------------

TEST_F(SelectionFormsTest, TheCanvasPickFilterRefusesPicksAndFiltersAreasUntilThePromptEnds) {
  h.Run("TCIRC");
  h.MarkHistory();
  ASSERT_TRUE(h.Canvas.PickFilterActive);
  h.Type("150,100");  // on A
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(h.HasMessage("Only circles can be selected.", clMsgError));
  EXPECT_EQ(h.Prompt(), "Select objects:");
  EXPECT_EQ(h.Registry().SelectionMode, 0);  // refused, no window started
  TypeAll({"W", "0,0", "1000,1000"});
  EXPECT_EQ(Selected(), "E");
  h.Canvas.ClearSelection();
  TypeAll({"CP", "50,50", "700,50", "700,700", "50,700", ""});
  EXPECT_EQ(Selected(), "E");
  EXPECT_TRUE(h.Canvas.PickFilterActive);  // still asking for objects
  h.Enter();
  EXPECT_FALSE(h.CommandActive());
  EXPECT_FALSE(h.Canvas.PickFilterActive);  // removed with the prompt
}

TEST_F(SelectionFormsTest, TheFilterAndTheAreaLeaveTheCanvasWithTheWiring) {
  h.Run("TCIRC");
  TypeAll({"W", "50,50"});
  h.ViewMove({250, 350, 0});
  ASSERT_TRUE(h.Canvas.PickFilterActive);
  ASSERT_EQ(h.Canvas.SelectionWindowPoints.size(), 2u);
  h.Helper->Disconnect();
  EXPECT_FALSE(h.Canvas.PickFilterActive);
  EXPECT_TRUE(h.Canvas.SelectionWindowPoints.empty());
  ASSERT_NE(h.Canvas.PreviewObjects, nullptr);
  EXPECT_TRUE(h.Canvas.PreviewObjects->Empty());
}

// --- The preview of the area being given ----------------------------------------------------

TEST_F(SelectionFormsTest, TheCanvasPreviewsWhatTheAreaWouldSelect) {
  FreshPrompt();
  TypeAll({"W", "50,50"});
  h.ViewMove({250, 350, 0});
  EXPECT_EQ(h.Canvas.SelectionWindowPoints, (std::vector<TPoint>{{50, 950}, {250, 650}}));
  EXPECT_TRUE(h.Canvas.SelectionWindowIsRect);
  EXPECT_EQ(h.Canvas.SelectionWindowMode, 0);
  ASSERT_NE(h.Canvas.PreviewObjects, nullptr);
  EXPECT_EQ(Letters(h.Canvas.PreviewObjects->Items()), "AC");
  EXPECT_EQ(Selected(), "");  // only previewed
  h.Type("250,350");
  EXPECT_TRUE(h.Canvas.SelectionWindowPoints.empty());
  EXPECT_TRUE(h.Canvas.PreviewObjects->Empty());

  // An implicit window previews as a crossing while the pointer is left of
  // its first corner and as a window right of it.
  h.Canvas.ClearSelection();
  h.Type("250,350");
  h.ViewMove({50, 50, 0});
  EXPECT_EQ(h.Canvas.SelectionWindowMode, 1);
  EXPECT_EQ(Letters(h.Canvas.PreviewObjects->Items()), "ACD");
  h.ViewMove({450, 50, 0});
  EXPECT_EQ(h.Canvas.SelectionWindowMode, 0);
  EXPECT_EQ(Letters(h.Canvas.PreviewObjects->Items()), "B");
  h.Enter();  // abandoned
  EXPECT_TRUE(h.Canvas.SelectionWindowPoints.empty());
  EXPECT_EQ(Selected(), "");
  // Started by a typed point, ended by a click on the view leftwards.
  h.Type("250,350");
  h.ViewClick({50, 50, 0});
  EXPECT_EQ(Selected(), "ACD");
  EXPECT_TRUE(h.Canvas.SelectionWindowPoints.empty());
  EXPECT_TRUE(h.Canvas.PreviewObjects->Empty());
  EXPECT_EQ(h.Registry().SelectionMode, 0);
  h.Canvas.ClearSelection();

  // A crossing polygon: the two corners given and the pointer.
  TypeAll({"CP", "50,50", "250,50"});
  h.ViewMove({250, 350, 0});
  EXPECT_FALSE(h.Canvas.SelectionWindowIsRect);
  EXPECT_EQ(h.Canvas.SelectionWindowMode, 1);
  EXPECT_EQ(h.Canvas.SelectionWindowPoints.size(), 3u);
  EXPECT_EQ(Letters(h.Canvas.PreviewObjects->Items()), "AD");  // the triangle of the test above
  h.Esc();
  EXPECT_TRUE(h.Canvas.SelectionWindowPoints.empty());

  // Without previews during object requests only the area is kept.
  h.Canvas.SelectionPreview = 1;
  FreshPrompt();
  TypeAll({"W", "50,50"});
  h.ViewMove({250, 350, 0});
  EXPECT_EQ(h.Canvas.SelectionWindowPoints.size(), 2u);
  EXPECT_TRUE(h.Canvas.PreviewObjects->Empty());
}

// --- A scripted session ------------------------------------------------------------------------

TEST_F(SelectionFormsTest, ASessionOfACommandThatTakesTheSelection) {
  const std::string b = E[1]->Handle;
  h.Script({{"TTAKE", "Select objects:"}, {"W", "Specify first corner:"}});
  // The corners clicked on the view.
  h.ViewClick({50, 50, 0});
  EXPECT_EQ(h.Prompt(), "Specify opposite corner:");
  h.ViewClick({250, 350, 0});
  EXPECT_EQ(h.Prompt(), "Select objects:");
  h.Script({
      {"F", "Specify first fence point:"},
      {"350,50", "Specify next fence point or [Undo]:"},
      {"350,150", "Specify next fence point or [Undo]:"},
      {"", "Select objects:"},
      {"R", "Remove objects:"},
      {"150,300", "Remove objects:"},
      {"A", "Select objects:"},
      {"650,600", "Select objects:"},
  });
  EXPECT_EQ(Selected(), "ABE");
  // A click on D picks it through the canvas's own click selection.
  h.ViewClick({250, 250, 0});
  EXPECT_EQ(Selected(), "ABDE");
  h.Script({{"", "Command:"}});
  EXPECT_EQ(Letters(TakeLog), "ABDE");
  EXPECT_EQ(Selected(), "");
  // Typed answers are echoed (Enter with nothing), clicks are not.
  EXPECT_EQ(h.Messages(),
            (std::vector<std::string>{"> TTAKE", "> W", "2 found, 2 total", "> F", "> 350,50", "> 350,150",
                                      "1 found, 3 total", "> R", "> 150,300", "1 removed, 2 total", "> A", "> 650,600",
                                      "1 found, 3 total", "4 taken"}));

  // The next run takes the previous set back, less B.
  h.MarkHistory();
  h.Script({
      {"TTAKE", "Select objects:"},
      {"P", "Select objects:"},
      {"R", "Remove objects:"},
      {"HANDLE:" + b, "Remove objects:"},
      {"", "Command:"},
  });
  EXPECT_EQ(Letters(TakeLog), "ADE");
  EXPECT_TRUE(h.HasMessage("4 found, 4 total"));
  EXPECT_TRUE(h.HasMessage("1 removed, 3 total"));
  EXPECT_TRUE(h.HasMessage("3 taken", clCmdSuccess));
  // Nothing left selected: Enter takes nothing.
  h.Script({{"TTAKE", "Select objects:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Nothing taken."));
}

// --- What the bridge still waits for ----------------------------------------------------------

TEST_F(SelectionFormsTest, TheBridgeNoLongerWaitsForPickingOrAreaSelection) {
  for (const std::string& w : velmo::TCommandCanvasBridge::BridgeWaits()) {
    for (const char* done : {"PickOtherObjectAt", "SelectInRect", "SelectByPolygon", "PickFilter", "IsObjectPickable",
                             "SelectionPreview", "RequestDragPreview", "FindGroup"})
      EXPECT_EQ(w.find(done), std::string::npos) << w;
  }
}

}  // namespace
}  // namespace velmo::test
