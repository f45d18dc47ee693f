// The canvas's built-in drawing tools walked as a user does: choosing a
// tool (its name and first prompt), each press with the echo, prompt and
// completion texts, the entity added as one undo step, the right press that
// finishes or cancels; the wipeout tool, the point pick (also fed by a typed
// point) and the modal object pick.
//
// The view is a pixel window (800 x 600 client, one pixel per drawing
// unit): drawing point (x, y) is pixel (x, 600 - y). Object snap is off so
// that every press lands where it is made.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "entities/CAD3DFace.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "render/RecordingRenderContext.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

struct TMsg {
  std::string Text;
  TColor Colour;
  bool Prompt;
};

// A host whose event loop is a script: WaitUntil runs Step (the user's
// input during the wait), then answers whether the wait is done.
class TWaitHost : public TPickHost {
 public:
  TWaitHost() : TPickHost(800, 600) {}
  std::function<void()> Step;
  bool HasLoop = true;
  int Waits = 0;
  bool WaitUntil(const std::function<bool()>& Done) override {
    ++Waits;
    if (!HasLoop) return false;
    if (Step) Step();
    return Done();
  }
};

class ToolsTest : public ::testing::Test {
 protected:
  TWaitHost Host;
  TCADCanvas C{&Host};
  TProcessSettingsScope Restore;
  std::vector<TMsg> Msgs;
  int StateChanges = 0;

  void SetUp() override {
    ShowPixelWindow(C);
    Host.Now = 10000;
    C.OsnapEnabled = false;
    C.DrawingVars->LUprec = 2;
    C.OnMessage = [this](TCADCanvas*, const std::string& M, TColor Colour, bool Prompt) {
      Msgs.push_back({M, Colour, Prompt});
    };
    C.OnStateChanged = [this](TCADCanvas*, TCanvasState) { ++StateChanges; };
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const TMsg& m : Msgs) t.push_back(m.Text);
    return t;
  }
  // A left click at drawing point (X, Y), the presses of a tool a few
  // hundred milliseconds apart (no double clicks).
  void ClickAt(double X, double Y) {
    Host.Now += 1000;
    const TPoint p = C.WorldToScreen(TPoint3D{X, Y, 0});
    C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, p.X, p.Y});
    C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, p.X, p.Y});
    C.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, p.X, p.Y});
  }
  void RightClick() {
    const TPoint p = C.LastMousePos;
    C.MouseDown(TCanvasMouseEvent{mbRight, ssRight, p.X, p.Y});
    C.MouseUp(TCanvasMouseEvent{mbRight, ssNone, p.X, p.Y});
  }
  std::vector<TDrawObject*> Entities() const { return ListItems(C); }
};

TEST_F(ToolsTest, ChoosingAToolShowsItsNameAndFirstPrompt) {
  struct TCase {
    TDrawTool Tool;
    std::vector<std::string> Expected;
  };
  C.PolygonSides = 6;
  C.InsertBlockName = "Door";
  const std::vector<TCase> cases = {
      {dtPoint, {"POINT", "Specify point location:"}},
      {dtLine, {"LINE", "Specify start point:"}},
      {dtArc, {"ARC", "Specify start point:"}},
      {dtCircle, {"CIRCLE", "Specify center point:"}},
      {dtEllipse, {"ELLIPSE", "Specify center point:"}},
      {dtRectangle, {"RECTANG", "Specify first corner:"}},
      {dtPolyline, {"PLINE", "Specify first point (right-click to finish):"}},
      {dtPolygon, {"POLYGON  6 sides, Inscribed", "Specify center point of polygon:"}},
      {dtBezier, {"BEZIER", "Specify first point (right-click to finish):"}},
      {dtSpline, {"SPLINE", "Specify first point (right-click to finish):"}},
      {dtText, {"TEXT", "Specify insertion point:"}},
      {dtMText, {"MTEXT", "Specify first corner:"}},
      {dtHatch, {"HATCH", "Specify first boundary point (right-click to finish):"}},
      {dt3DFace, {"3DFACE", "Specify P1 (3 clicks=triangle, 4th=quad, right-click to commit):"}},
      {dtSolid, {"SOLID", "Specify first point:"}},
      {dtArrow, {"ARROW", "Specify start point (tail):"}},
      {dtXLine, {"XLINE", "Specify pass-through point:"}},
      {dtTSLine, {"TSLINE", "Specify first point (right-click to finish):"}},
      {dtSurveyPoint, {"SURVEYPOINT", "Specify survey point location:"}},
      {dtInsert, {"INSERT (Door)", "Specify insertion point:"}},
      {dtMultiline, {"MLINE", "Specify first point (right-click to finish):"}},
      {dtMultileader, {"MLEADER", "Specify arrowhead location:"}},
      {dt3DPolyline, {"3DPOLY", "Specify first point (right-click to finish):"}},
      {dtDimLinear, {"DIMENSION", "Specify first extension line origin:"}},
      {dtDimAligned, {"DIMENSION", "Specify first extension line origin:"}},
      {dtDimAngular, {"DIMANGULAR", "Specify angle vertex:"}},
      {dtDimRadius, {"DIMRADIUS", "Specify center point:"}},
      {dtDimDiameter, {"DIMRADIUS", "Specify center point:"}},
      {dtDimOrdinate, {"DIMORDINATE", "Specify feature location:"}},
      {dtDimArcLength, {"DIMARC", "Specify arc center:"}},
      {dtDimBaseline, {"DIMBASELINE", "Specify second extension line origin:"}},
      {dtDimContinue, {"DIMCONTINUE", "Specify second extension line origin:"}},
      {dtDimJogged, {"DIMJOGGED", "Specify center point:"}},
      {dtImage, {"IMAGEATTACH", "Specify insertion point:"}},
      {dtViewport, {"MVIEW", "Specify first corner of viewport:"}},
      {dtWipeout, {"WIPEOUT", "Specify first point (right-click to finish, Esc to cancel):"}},
      {dtTable, {"TABLE", "Specify insertion point:"}},
      {dtSectionPlane, {"SECTIONPLANE", "Specify origin point for horizontal section plane:"}},
      {dtSectionPlane3Pt, {"SECTIONPLANE3", "Pick point 1 of 3:"}},
      {dtPickSectionLine, {}},
      {dtBoundaryPick, {}},
      {dtPickPoint, {}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Expected.empty() ? std::string("silent") : k.Expected[0]);
    C.SetCurrentTool(dtNone);
    Msgs.clear();
    C.SetCurrentTool(k.Tool);
    EXPECT_EQ(Texts(), k.Expected);
    EXPECT_EQ(C.State, cstDrawing);
    if (k.Expected.size() == 2) {
      EXPECT_EQ(Msgs[0].Colour, 0x008000u);
      EXPECT_FALSE(Msgs[0].Prompt);
      EXPECT_EQ(Msgs[1].Colour, 0x800000u);
      EXPECT_TRUE(Msgs[1].Prompt);
    }
  }
  // The option-dependent texts.
  C.SetCurrentTool(dtNone);
  C.PolygonInscribed = false;
  C.PendingText = "Hello";
  C.ImageWidth = 5;
  C.TableParams.TwoCorners = true;
  const std::vector<std::pair<TDrawTool, std::vector<std::string>>> options = {
      {dtPolygon, {"POLYGON  6 sides, Circumscribed", "Specify center point of polygon:"}},
      {dtMText, {"MTEXT", "Specify insertion point:"}},
      {dtImage, {"IMAGEATTACH", "Specify insertion point (world file loaded):"}},
      {dtTable, {"TABLE", "Specify first corner:"}},
  };
  for (const auto& [tool, expected] : options) {
    C.SetCurrentTool(dtNone);
    Msgs.clear();
    C.SetCurrentTool(tool);
    EXPECT_EQ(Texts(), expected);
  }
}

TEST_F(ToolsTest, TheSameToolAgainShowsNothingAndASwitchFreesTheUnfinishedEntity) {
  C.SetCurrentTool(dtLine);
  ClickAt(100, 100);
  ASSERT_NE(C.ToolObject, nullptr);
  Msgs.clear();
  const int changes = StateChanges;
  C.SetCurrentTool(dtLine);
  EXPECT_TRUE(Msgs.empty());
  EXPECT_EQ(StateChanges, changes);
  EXPECT_NE(C.ToolObject, nullptr);
  C.SetCurrentTool(dtCircle);
  EXPECT_EQ(C.ToolObject, nullptr);
  EXPECT_EQ(StateChanges, changes + 1);
  C.SetCurrentTool(dtNone);
  EXPECT_EQ(C.State, cstNone);
}

TEST_F(ToolsTest, ACommandsOwnPreviewOfTheToolKeepsTheToolQuiet) {
  C.StartRubberBand(dtLine, [](const TPoint3D&) -> TDrawObject* { return nullptr; });
  Msgs.clear();
  C.SetCurrentTool(dtCircle);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"CIRCLE", "Specify center point:"}));
  Msgs.clear();
  C.SetCurrentTool(dtLine);
  EXPECT_TRUE(Msgs.empty());
  C.StopRubberBand();
}

TEST_F(ToolsTest, TheTableDialogDecidesWhetherTheTableToolStarts) {
  TableDialogHook = [](TCADCanvas*, TTableInsertParams& P) { return P.Columns == 3; };
  Msgs.clear();
  C.SetCurrentTool(dtTable);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"TABLE cancelled."}));
  EXPECT_EQ(C.CurrentTool, dtNone);
  C.TableParams.Columns = 3;
  C.TableParams.StyleName = "Wide";
  C.SetCurrentTool(dtTable);
  EXPECT_EQ(C.CurrentTool, dtTable);
  EXPECT_EQ(C.DrawingVars->CurrentTableStyleName, "Wide");
  TableDialogHook = nullptr;
}

TEST_F(ToolsTest, LineToolChainsSegmentsUntilTheRightPress) {
  C.SetCurrentTool(dtLine);
  Msgs.clear();
  ClickAt(100, 100);
  ClickAt(130, 140);
  ClickAt(130, 200);
  RightClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Start: (100.00, 100.00)", "Specify end point:",
                                               "End: (130.00, 140.00)", "Length: 50.00",
                                               "Specify next point (right-click to finish):", "End: (130.00, 200.00)",
                                               "Length: 60.00", "Specify next point (right-click to finish):",
                                               "Command:"}));
  const auto items = Entities();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(dynamic_cast<TCADLine*>(items[1]), nullptr);
  EXPECT_DOUBLE_EQ(items[1]->GetPoint(1).Y, 200);
  EXPECT_EQ(C.UndoManager->UndoCount(), 2);
  EXPECT_EQ(C.CurrentTool, dtNone);
  EXPECT_EQ(C.State, cstNone);
  EXPECT_EQ(C.ToolObject, nullptr);
}

TEST_F(ToolsTest, CircleArcEllipseRectangleArrowAndConstructionLine) {
  struct TCase {
    TDrawTool Tool;
    std::vector<TPoint3D> Clicks;
    std::vector<std::string> Expected;
    std::function<void(TDrawObject&)> Check;
  };
  C.DrawingVars->AUprec = 0;
  const std::vector<TCase> cases = {
      {dtCircle,
       {{300, 300, 0}, {330, 340, 0}},
       {"Center: (300.00, 300.00)", "Specify radius point:", "Radius: 50.00", "CIRCLE completed", "Command:"},
       [](TDrawObject& E) { EXPECT_DOUBLE_EQ(dynamic_cast<TCADCircle&>(E).Radius, 50); }},
      {dtArc,
       {{350, 200, 0}, {300, 250, 0}, {250, 200, 0}},
       {"Start: (350.00, 200.00)", "Specify mid point:", "Mid: (300.00, 250.00)", "Specify end point:",
        "End: (250.00, 200.00)", "ARC completed", "Command:"},
       [](TDrawObject& E) {
         auto& a = dynamic_cast<TCADArc&>(E);
         EXPECT_NEAR(a.GetRadius(), 50, 1e-9);
         EXPECT_NEAR(a.GetCenter().Y, 200, 1e-9);
       }},
      {dtEllipse,
       {{400, 300, 0}, {460, 300, 0}, {400, 330, 0}},
       {"Center: (400.00, 300.00)", "Specify radius X point:", "RadiusX: 60.00", "Specify radius Y point:",
        "RadiusY: 30.00", "ELLIPSE completed", "Command:"},
       [](TDrawObject& E) {
         auto& e = dynamic_cast<TCADEllipse&>(E);
         EXPECT_DOUBLE_EQ(e.RadiusX, 60);
         EXPECT_DOUBLE_EQ(e.RadiusY, 30);
         EXPECT_EQ(e.PointCount(), 1);
       }},
      {dtRectangle,
       {{100, 100, 0}, {200, 150, 0}},
       {"Corner 1: (100.00, 100.00)", "Specify opposite corner:", "Corner 2: (200.00, 150.00)",
        "RECTANGLE completed", "Command:"},
       [](TDrawObject& E) { EXPECT_DOUBLE_EQ(E.GetPoint(1).X, 200); }},
      {dtArrow,
       {{100, 400, 0}, {200, 400, 0}},
       {"Start (tail): (100.00, 400.00)", "Specify end point (arrowhead):", "End: (200.00, 400.00)",
        "ARROW completed", "Command:"},
       [](TDrawObject& E) { EXPECT_DOUBLE_EQ(E.GetPoint(1).X, 200); }},
      {dtXLine,
       {{100, 100, 0}, {200, 200, 0}},
       {"Pass-through: (100.00, 100.00)", "Specify direction point:", "Angle: 45\xC2\xB0", "XLINE completed",
        "Command:"},
       [](TDrawObject& E) { EXPECT_NE(dynamic_cast<TCADXLine*>(&E), nullptr); }},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Expected[0]);
    C.SetCurrentTool(k.Tool);
    Msgs.clear();
    const std::size_t before = Entities().size();
    for (const TPoint3D& p : k.Clicks) ClickAt(p.X, p.Y);
    EXPECT_EQ(Texts(), k.Expected);
    ASSERT_EQ(Entities().size(), before + 1);
    k.Check(*Entities().back());
    EXPECT_EQ(C.CurrentTool, dtNone);
    EXPECT_EQ(C.State, cstNone);
  }
}

TEST_F(ToolsTest, PolygonOfTwoSidesIsASquareAndCircumscribedReachesTheSideMiddles) {
  C.PolygonSides = 2;
  C.PolygonInscribed = false;
  C.SetCurrentTool(dtPolygon);
  Msgs.clear();
  ClickAt(300, 300);
  ClickAt(310, 300);
  auto* poly = dynamic_cast<TCADPolyline*>(Entities().back());
  ASSERT_NE(poly, nullptr);
  ASSERT_EQ(poly->PointCount(), 4);
  EXPECT_TRUE(poly->Closed);
  const double r = 10 / std::cos(std::numbers::pi / 4);
  EXPECT_NEAR(std::hypot(poly->GetPoint(0).X - 300, poly->GetPoint(0).Y - 300), r, 1e-9);
  EXPECT_EQ(Texts().back(), "Command:");
  EXPECT_EQ(Texts()[Texts().size() - 2], "POLYGON completed \xE2\x80\x94 4 sides");

  // A zero radius cancels.
  C.SetCurrentTool(dtPolygon);
  Msgs.clear();
  ClickAt(100, 100);
  ClickAt(100, 100);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Center: (100.00, 100.00)", "Specify radius point:",
                                               "Radius too small \xE2\x80\x94 cancelled.", "Command:"}));
  EXPECT_EQ(C.ToolObject, nullptr);
}

TEST_F(ToolsTest, PointListToolsFinishOnTheRightPressWithTwoPointsOrMore) {
  // One point: nothing added, nothing left over.
  C.SetCurrentTool(dtPolyline);
  ClickAt(100, 100);
  RightClick();
  EXPECT_TRUE(Entities().empty());
  EXPECT_EQ(C.ToolObject, nullptr);
  EXPECT_EQ(C.CurrentTool, dtNone);

  struct TCase {
    TDrawTool Tool;
    std::string TypeName;
  };
  for (const TCase& k : std::vector<TCase>{{dtPolyline, "Polyline"}, {dtSpline, "Spline"}, {dt3DPolyline, "3D Polyline"},
                                           {dtHatch, "Hatch"}}) {
    SCOPED_TRACE(k.TypeName);
    C.SetCurrentTool(k.Tool);
    Msgs.clear();
    ClickAt(100, 100);
    ClickAt(200, 100);
    ClickAt(200, 200);
    RightClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Point 1: (100.00, 100.00)", "Specify next point (right-click to finish):",
                           "Point 2: (200.00, 100.00)", "Specify next point (right-click to finish):",
                           "Point 3: (200.00, 200.00)", "Specify next point (right-click to finish):",
                           k.TypeName + " completed (3 points)", "Command:"}));
    EXPECT_EQ(Entities().back()->PointCount(), 3);
  }
}

TEST_F(ToolsTest, TheFinishedHatchIsOnTheHatchLayerAndItsSettingsCarryOver) {
  C.GetOrCreateLayer("Fills");
  C.DrawingVars->HPLayer = "fills";
  C.SetCurrentTool(dtHatch);
  ClickAt(100, 100);
  ClickAt(200, 100);
  ClickAt(200, 200);
  RightClick();
  auto* hatch = dynamic_cast<TCADHatch*>(Entities().back());
  ASSERT_NE(hatch, nullptr);
  ASSERT_NE(hatch->Layer, nullptr);
  EXPECT_EQ(hatch->Layer->Name, "Fills");
  EXPECT_EQ(C.DrawingVars->HPLayer, "Fills");
}

TEST_F(ToolsTest, FacesAndSolidsTakeThreeOrFourPoints) {
  C.SetCurrentTool(dt3DFace);
  Msgs.clear();
  ClickAt(100, 100);
  ClickAt(200, 100);
  RightClick();  // two points: nothing happens
  EXPECT_EQ(C.CurrentTool, dt3DFace);
  ClickAt(150, 180);
  RightClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"P1: (100.00, 100.00)", "Specify P2:", "P2: (200.00, 100.00)",
                                               "Specify P3 (right-click = triangle):", "P3: (150.00, 180.00)",
                                               "Specify P4 or right-click to commit as triangle:",
                                               "3DFACE completed (triangle)", "Command:"}));
  EXPECT_NE(dynamic_cast<TCADFace*>(Entities().back()), nullptr);

  C.SetCurrentTool(dtSolid);
  Msgs.clear();
  for (TPoint3D p : {TPoint3D{100, 300, 0}, TPoint3D{200, 300, 0}, TPoint3D{100, 400, 0}, TPoint3D{200, 400, 0}})
    ClickAt(p.X, p.Y);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Specify second point:", "Specify third point:",
                                               "Specify fourth point or <exit>:", "Command:"}));
  auto* solid = dynamic_cast<TCADSolid*>(Entities().back());
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->PointCount(), 4);
  EXPECT_EQ(C.ToolStep, 0);
}

TEST_F(ToolsTest, PointToolAddsAPointPerPressUntilTheRightPress) {
  C.SetCurrentTool(dtPoint);
  Msgs.clear();
  ClickAt(10, 20);
  ClickAt(30, 40);
  RightClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Point: (10.00, 20.00)", "Specify next point  (right-click to exit):",
                                               "Point: (30.00, 40.00)", "Specify next point  (right-click to exit):",
                                               "Command:"}));
  EXPECT_EQ(Entities().size(), 2u);
  EXPECT_NE(dynamic_cast<TCADPoint*>(Entities()[0]), nullptr);
}

TEST_F(ToolsTest, OnePressToolsWithoutTheirInputEndAtOnce) {
  struct TCase {
    TDrawTool Tool;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> cases = {
      {dtText, {}},
      {dtInsert, {"No block name set \xE2\x80\x94 use StartInsert first.", "Command:"}},
      {dtImage, {"No image path set \xE2\x80\x94 use StartImageInsert first.", "Command:"}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.Tool));
    C.InsertBlockName.clear();
    C.SetCurrentTool(k.Tool);
    Msgs.clear();
    ClickAt(10, 10);
    EXPECT_EQ(Texts(), k.Expected);
    EXPECT_EQ(C.CurrentTool, dtNone);
    EXPECT_EQ(C.State, cstNone);
    EXPECT_TRUE(Entities().empty());
  }
}

TEST_F(ToolsTest, NewEntitiesTakeTheCurrentColourAndLayer) {
  TLayer* walls = C.GetOrCreateLayer("Walls");
  C.SetCurrentLayer(walls);
  C.DrawingVars->CurrentColor = 0x0000FF;
  C.SetCurrentTool(dtArc);
  ClickAt(350, 200);
  ClickAt(300, 250);
  ClickAt(250, 200);
  TDrawObject* arc = Entities().back();
  EXPECT_EQ(arc->Color, 0x0000FF);
  EXPECT_EQ(arc->Layer, walls);
}

TEST_F(ToolsTest, TypedPointsAndDistancesDriveTheTools) {
  C.SetCurrentTool(dtLine);
  ASSERT_TRUE(C.EnterTypedPoint("100,100"));
  // The cursor due north of the last point: 25 along it.
  const TPoint north = C.WorldToScreen(TPoint3D{100, 300, 0});
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, north.X, north.Y});
  ASSERT_TRUE(C.EnterTypedPoint("25"));
  EXPECT_FALSE(C.EnterTypedPoint("0"));
  EXPECT_FALSE(C.EnterTypedPoint("-5"));
  C.FinishToolByEnter();
  ASSERT_EQ(Entities().size(), 1u);
  EXPECT_NEAR(Entities()[0]->GetPoint(1).Y, 125, 1e-9);
  EXPECT_NEAR(Entities()[0]->GetPoint(1).X, 100, 1e-9);
  EXPECT_FALSE(C.EnterTypedPoint("5,5"));
}

// --- Wipeout, point pick, object pick ----------------------------------------------------

TEST_F(ToolsTest, TheWipeoutToolNeedsThreePointsAndComesToTheFront) {
  C.StartWipeoutTool();
  Msgs.clear();
  ClickAt(100, 100);
  ClickAt(200, 100);
  RightClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Wipeout point 1: (100.00, 100.00)", "Pick next point (right-click to finish):",
                         "Wipeout point 2: (200.00, 100.00)", "Pick next point (right-click to finish):",
                         "A wipeout needs at least 3 points \xE2\x80\x94 pick more, or press Esc to cancel."}));
  EXPECT_EQ(C.CurrentTool, dtWipeout);
  Msgs.clear();
  ClickAt(150, 200);
  RightClick();
  EXPECT_EQ(Texts().size(), 4u);
  EXPECT_EQ(Texts()[2], "WIPEOUT created (3 points).");
  EXPECT_EQ(Texts()[3], "Command:");
  auto* wipeout = dynamic_cast<TCADWipeout*>(Entities().back());
  ASSERT_NE(wipeout, nullptr);
  EXPECT_EQ(wipeout->PointCount(), 3);
  EXPECT_EQ(C.CurrentTool, dtNone);
  EXPECT_TRUE(C.ToolPoints.empty());
}

TEST_F(ToolsTest, AWipeoutFromAPolylineNeedsStraightSidesAndErasesTheSourceInTheSameStep) {
  auto arcPoly = std::make_unique<TCADPolyline>(nullptr);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{10, 10, 0}}) arcPoly->AddPoint(p);
  arcPoly->Closed = true;
  arcPoly->SetBulge(1, 0.5);
  TCADPolyline* curved = AddTo(C, std::move(arcPoly));
  EXPECT_EQ(C.WipeoutFromObject(curved, true), nullptr);
  EXPECT_EQ(Entities().size(), 1u);

  auto plain = std::make_unique<TCADPolyline>(nullptr);
  for (TPoint3D p : {TPoint3D{20, 0, 0}, TPoint3D{30, 0, 0}, TPoint3D{30, 10, 0}}) plain->AddPoint(p);
  plain->Color = 0x00FF00;
  TCADPolyline* straight = AddTo(C, std::move(plain));
  const int records = C.UndoManager->UndoCount();
  C.BeginUndoGroup("Wipeout");
  TCADWipeout* w = C.WipeoutFromObject(straight, true);
  C.EndUndoGroup();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Color, 0x00FF00);
  EXPECT_EQ(C.UndoManager->UndoCount(), records + 1);
  EXPECT_EQ(Entities().size(), 2u);  // the curved one and the wipeout
  C.Undo();
  EXPECT_EQ(Entities().size(), 2u);  // the curved one and the polyline again
  EXPECT_NE(dynamic_cast<TCADPolyline*>(Entities().back()), nullptr);
}

TEST_F(ToolsTest, APointPickHandsOverTheClickedOrTypedPointOnce) {
  std::vector<TPoint3D> got;
  std::vector<bool> cancelled;
  const auto receiver = [&](TCADCanvas*, const TPoint3D& P, bool Cancelled) {
    got.push_back(P);
    cancelled.push_back(Cancelled);
  };
  C.StartPointPick(receiver);
  EXPECT_EQ(Texts().back(), "Pick insertion point (Esc to cancel):");
  ClickAt(120, 80);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_DOUBLE_EQ(got[0].X, 120);
  EXPECT_DOUBLE_EQ(got[0].Y, 80);
  EXPECT_FALSE(cancelled[0]);
  EXPECT_EQ(C.CurrentTool, dtNone);

  // A typed point is the point picked, not the press's off-screen position.
  C.StartPointPick(receiver);
  ASSERT_TRUE(C.EnterTypedPoint("15,25"));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_DOUBLE_EQ(got[1].X, 15);
  EXPECT_DOUBLE_EQ(got[1].Y, 25);

  // The right press cancels; the callback may start the next pick.
  bool again = false;
  C.StartPointPick([&](TCADCanvas* Sender, const TPoint3D&, bool Cancelled) {
    EXPECT_TRUE(Cancelled);
    if (!again) {
      again = true;
      Sender->StartPointPick(receiver);
    }
  });
  Msgs.clear();
  RightClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Point pick cancelled.", "Command:",
                                               "Pick insertion point (Esc to cancel):"}));
  EXPECT_EQ(C.CurrentTool, dtPickPoint);
  C.CancelPointPick();
  EXPECT_EQ(C.CurrentTool, dtNone);
  EXPECT_EQ(got.size(), 2u);  // cancelling does not call the receiver
}

TEST_F(ToolsTest, PromptPickObjectWaitsForTheClickAndCountsItsWait) {
  TCADLine* line = AddTo(C, std::make_unique<TCADLine>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{300, 100, 0}));
  int depth = -1;
  Host.Step = [&] {
    depth = C.ModalWaitDepth;
    ClickAt(200, 101);
  };
  TDrawObject* picked = nullptr;
  EXPECT_TRUE(C.PromptPickObject("Select the wall:", picked));
  EXPECT_EQ(picked, line);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(C.ModalWaitDepth, 0);

  // Esc during the wait.
  Host.Step = [&] {
    std::uint16_t key = VK_ESCAPE;
    C.KeyDown(key, ssNone);
  };
  Msgs.clear();
  EXPECT_FALSE(C.PromptPickObject("Select the wall:", picked));
  EXPECT_EQ(picked, nullptr);
  EXPECT_EQ(Texts()[Texts().size() - 2], "Point pick cancelled.");

  // The program shuts down during the wait: the pick is cancelled.
  Host.HasLoop = false;
  EXPECT_FALSE(C.PromptPickObject("Select the wall:", picked));
  EXPECT_EQ(C.CurrentTool, dtNone);
}

TEST_F(ToolsTest, PreviewsOfTheArcEllipseSolidAndWipeoutTools) {
  TRecordingRC rc;
  C.SetCurrentTool(dtArc);
  ClickAt(350, 200);
  ClickAt(300, 250);
  const TPoint cursor = C.WorldToScreen(TPoint3D{250, 200, 0});
  C.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, cursor.X, cursor.Y});
  C.PaintToolPreview(rc);
  EXPECT_EQ(rc.CountOf("Ellipse"), 2);  // rings at the two points
  EXPECT_GT(rc.CountOf("LineTo") + rc.CountOf("Polyline") + rc.CountOf("Arc"), 1);

  rc.Clear();
  C.StartWipeoutTool();
  ClickAt(100, 100);
  ClickAt(200, 100);
  C.PaintToolPreview(rc);
  EXPECT_EQ(rc.CountOf("Ellipse"), 2);
  bool magenta = false;
  for (const TRecordedCall& c : rc.CallsOf("LineTo"))
    if (c.Pen.Color == 0xFF00FF && c.Pen.Width == 2) magenta = true;
  EXPECT_TRUE(magenta);
  // The preview leaves the pen as it found it.
  EXPECT_EQ(rc.Pen.Width, 1);
  EXPECT_EQ(rc.Pen.Color, 0u);
}

}  // namespace
}  // namespace velmo::test
