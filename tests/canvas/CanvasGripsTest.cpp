// Grips through the canvas's mouse handlers: every grip of every entity kind
// is pressed, dragged and released on a known view, and must change the
// geometry as its kind says and leave exactly one "Move Grip" undo record
// that undoes and redoes the change. Then the rules around the drag: the
// first-selected of two coincident grips wins, locked entities keep their
// grips, a drag back to its start records nothing, grid and object snap,
// the menu-started drag, the grip squares painted, and the dimension texts
// that follow a dragged grip.
//
// The view is a pixel window (800 x 600 client, one pixel per drawing
// unit): drawing point (x, y) is pixel (x, 600 - y).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "core/Colors.h"
#include "core/GripDimensions.h"
#include "entities/CAD3DFace.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"
#include "render/RecordingRenderContext.h"
#include "tests/canvas/PickTestSupport.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;

class GripsTest : public ::testing::Test {
 protected:
  TPickFixture F;
  TCADCanvas& C = F.Canvas;
  TProcessSettingsScope Restore;

  void SetUp() override {
    F.Host.Now = 10000;
    C.OsnapEnabled = false;
  }
  void Move(int X, int Y, TShiftState Shift = ssNone) { C.MouseMove(TCanvasMouseEvent{mbLeft, Shift, X, Y}); }
  // Presses at the grip's pixel, drags through a midway point to the
  // target's pixel and releases there.
  void DragPixels(const TPoint& From, const TPoint& To) {
    Move(From.X, From.Y);
    C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, From.X, From.Y});
    Move((From.X + To.X) / 2, (From.Y + To.Y) / 2 + 7, ssLeft);
    Move(To.X, To.Y, ssLeft);
    C.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, To.X, To.Y});
  }
  void DragGrip(TDrawObject* E, int Index, double X, double Y) {
    TPoint3DArray g;
    E->GetGripPoints(g);
    ASSERT_LT(Index, static_cast<int>(g.size()));
    DragPixels(F.Px(g[static_cast<std::size_t>(Index)].X, g[static_cast<std::size_t>(Index)].Y), F.Px(X, Y));
  }
  static TPoint3DArray Grips(TDrawObject* E) {
    TPoint3DArray g;
    E->GetGripPoints(g);
    return g;
  }
};

void ExpectSamePoints(const TPoint3DArray& A, const TPoint3DArray& B, const char* What) {
  ASSERT_EQ(A.size(), B.size()) << What;
  for (std::size_t i = 0; i < A.size(); ++i) {
    EXPECT_NEAR(A[i].X, B[i].X, 1e-7) << What << " grip " << i;
    EXPECT_NEAR(A[i].Y, B[i].Y, 1e-7) << What << " grip " << i;
    EXPECT_NEAR(A[i].Z, B[i].Z, 1e-7) << What << " grip " << i;
  }
}

std::unique_ptr<TDrawObject> MakeArc() {
  // Centre (300, 200), radius 50, from (350, 200) through (300, 250) to (250, 200).
  auto a = std::make_unique<TCADArc>(nullptr);
  a->AddPoint(TPoint3D{350, 200, 0});
  a->AddPoint(TPoint3D{300, 250, 0});
  a->AddPoint(TPoint3D{250, 200, 0});
  a->UpdateBounds();
  return a;
}

std::unique_ptr<TDrawObject> MakePolyline() {
  auto p = std::make_unique<TCADPolyline>(nullptr);
  p->AddPoint(TPoint3D{100, 100, 0});
  p->AddPoint(TPoint3D{200, 100, 0});
  p->AddPoint(TPoint3D{200, 200, 0});
  p->UpdateBounds();
  return p;
}

struct TGripCase {
  const char* Name;
  std::function<std::unique_ptr<TDrawObject>()> Make;
  int Grip;
  TPoint3D Target;
  // The kind's own meaning of the drag.
  std::function<void(TDrawObject&)> Check;
};

TEST_F(GripsTest, EveryGripOfEveryKindEditsItsEntityAsOneUndoStep) {
  const std::vector<TGripCase> cases = {
      {"line end stretches", [] { return std::make_unique<TCADLine>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0}); },
       1, {260, 140, 0},
       [](TDrawObject& E) {
         EXPECT_NEAR(E.GetPoint(0).X, 100, kTol);
         EXPECT_NEAR(E.GetPoint(1).X, 260, kTol);
         EXPECT_NEAR(E.GetPoint(1).Y, 140, kTol);
       }},
      {"polyline vertex", MakePolyline, 1, {240, 60, 0},
       [](TDrawObject& E) {
         EXPECT_NEAR(E.GetPoint(1).X, 240, kTol);
         EXPECT_NEAR(E.GetPoint(1).Y, 60, kTol);
         EXPECT_NEAR(E.GetPoint(2).Y, 200, kTol);
       }},
      {"circle centre moves", [] { return std::make_unique<TCADCircle>(nullptr, TPoint3D{300, 300, 0}, 50.0); }, 0,
       {320, 310, 0},
       [](TDrawObject& E) {
         auto& c = dynamic_cast<TCADCircle&>(E);
         EXPECT_NEAR(c.GetCenter().X, 320, kTol);
         EXPECT_NEAR(c.GetCenter().Y, 310, kTol);
         EXPECT_NEAR(c.Radius, 50, kTol);
       }},
      {"circle quadrant sets the radius",
       [] { return std::make_unique<TCADCircle>(nullptr, TPoint3D{300, 300, 0}, 50.0); }, 1, {380, 300, 0},
       [](TDrawObject& E) {
         auto& c = dynamic_cast<TCADCircle&>(E);
         EXPECT_NEAR(c.Radius, 80, kTol);
         EXPECT_NEAR(c.GetCenter().X, 300, kTol);
       }},
      {"arc centre moves", MakeArc, 0, {330, 220, 0},
       [](TDrawObject& E) {
         auto& a = dynamic_cast<TCADArc&>(E);
         EXPECT_NEAR(a.GetCenter().X, 330, 1e-7);
         EXPECT_NEAR(a.GetCenter().Y, 220, 1e-7);
         EXPECT_NEAR(a.GetRadius(), 50, 1e-7);
       }},
      {"arc start stretches", MakeArc, 1, {400, 200, 0},
       [](TDrawObject& E) {
         EXPECT_NEAR(E.GetPoint(0).X, 400, kTol);
         EXPECT_NEAR(E.GetPoint(2).X, 250, kTol);
       }},
      {"arc midpoint bends the arc", MakeArc, 2, {300, 270, 0},
       [](TDrawObject& E) {
         // The circle through (350, 200), (300, 270), (250, 200): centre
         // (300, k) with 50^2 + (k - 200)^2 = (270 - k)^2.
         auto& a = dynamic_cast<TCADArc&>(E);
         const double k = (270.0 * 270.0 - 200.0 * 200.0 - 2500.0) / (2.0 * (270.0 - 200.0));
         EXPECT_NEAR(a.GetCenter().X, 300, 1e-7);
         EXPECT_NEAR(a.GetCenter().Y, k, 1e-7);
         EXPECT_NEAR(a.GetRadius(), 270 - k, 1e-7);
       }},
      {"ellipse axis end sets radius X",
       [] { return std::make_unique<TCADEllipse>(nullptr, TPoint3D{400, 300, 0}, 60.0, 30.0, 0.0); }, 1,
       {490, 300, 0},
       [](TDrawObject& E) {
         auto& e = dynamic_cast<TCADEllipse&>(E);
         EXPECT_NEAR(e.RadiusX, 90, kTol);
         EXPECT_NEAR(e.RadiusY, 30, kTol);
       }},
      {"ellipse minor end sets radius Y",
       [] { return std::make_unique<TCADEllipse>(nullptr, TPoint3D{400, 300, 0}, 60.0, 30.0, 0.0); }, 2,
       {400, 345, 0},
       [](TDrawObject& E) { EXPECT_NEAR(dynamic_cast<TCADEllipse&>(E).RadiusY, 45, kTol); }},
      {"ellipse centre moves",
       [] { return std::make_unique<TCADEllipse>(nullptr, TPoint3D{400, 300, 0}, 60.0, 30.0, 0.0); }, 0,
       {420, 280, 0},
       [](TDrawObject& E) {
         EXPECT_NEAR(dynamic_cast<TCADEllipse&>(E).GetCenter().X, 420, kTol);
         EXPECT_NEAR(dynamic_cast<TCADEllipse&>(E).RadiusX, 60, kTol);
       }},
      {"rectangle corner stretches",
       [] { return std::make_unique<TCADRectangle>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{200, 150, 0}); }, 2,
       {250, 180, 0},
       [](TDrawObject& E) {
         EXPECT_NEAR(E.GetPoint(1).X, 250, kTol);
         EXPECT_NEAR(E.GetPoint(1).Y, 180, kTol);
         EXPECT_NEAR(E.GetPoint(0).X, 100, kTol);
       }},
      {"rectangle centre moves",
       [] { return std::make_unique<TCADRectangle>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{200, 150, 0}); }, 4,
       {170, 145, 0},
       [](TDrawObject& E) {
         EXPECT_NEAR(E.GetPoint(0).X, 120, kTol);
         EXPECT_NEAR(E.GetPoint(0).Y, 120, kTol);
         EXPECT_NEAR(E.GetPoint(1).X, 220, kTol);
       }},
      {"point moves", [] { return std::make_unique<TCADPoint>(nullptr, TPoint3D{50, 50, 0}); }, 0, {90, 70, 0},
       [](TDrawObject& E) { EXPECT_NEAR(E.GetPoint(0).X, 90, kTol); }},
      {"construction line base",
       [] { return std::make_unique<TCADXLine>(nullptr, TPoint3D{100, 300, 0}, TPoint3D{200, 300, 0}); }, 0,
       {120, 330, 0},
       [](TDrawObject& E) {
         TPoint3DArray g;
         E.GetGripPoints(g);
         EXPECT_NEAR(g[0].X, 120, kTol);
         EXPECT_NEAR(g[0].Y, 330, kTol);
       }},
      {"arrow head", [] { return std::make_unique<TCADArrow>(nullptr, TPoint3D{100, 400, 0}, TPoint3D{200, 400, 0}); },
       1, {230, 440, 0}, [](TDrawObject& E) { EXPECT_NEAR(E.GetPoint(1).Y, 440, kTol); }},
      {"3-D face corner",
       [] {
         return std::make_unique<TCADFace>(nullptr, TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0},
                                           TPoint3D{150, 180, 0});
       },
       2, {160, 220, 0}, [](TDrawObject& E) { EXPECT_NEAR(E.GetPoint(2).Y, 220, kTol); }},
      {"solid corner",
       [] {
         auto s = std::make_unique<TCADSolid>(nullptr);
         for (TPoint3D p : {TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0}, TPoint3D{100, 200, 0}, TPoint3D{200, 200, 0}})
           s->AddPoint(p);
         s->UpdateBounds();
         return s;
       },
       3, {240, 230, 0}, [](TDrawObject& E) { EXPECT_NEAR(E.GetPoint(3).X, 240, kTol); }},
      {"spline fit point",
       [] {
         auto s = std::make_unique<TCADSpline>(nullptr);
         for (TPoint3D p : {TPoint3D{100, 100, 0}, TPoint3D{150, 160, 0}, TPoint3D{200, 100, 0}}) s->AddPoint(p);
         s->UpdateBounds();
         return s;
       },
       1, {150, 200, 0}, [](TDrawObject& E) { EXPECT_NEAR(E.GetPoint(1).Y, 200, kTol); }},
  };
  for (const TGripCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TDrawObject* e = F.Add(k.Make());
    C.SelectObject(e);
    const TPoint3DArray before = Grips(e);
    const int records = C.UndoManager->UndoCount();
    DragGrip(e, k.Grip, k.Target.X, k.Target.Y);
    k.Check(*e);
    EXPECT_EQ(C.State, cstNone);
    EXPECT_FALSE(C.GripDragging);
    ASSERT_EQ(C.UndoManager->UndoCount(), records + 1);
    EXPECT_EQ(C.UndoManager->UndoDescription(), "Move Grip");
    const TPoint3DArray after = Grips(e);
    C.UndoManager->Undo();
    ExpectSamePoints(Grips(e), before, "undone");
    C.UndoManager->Redo();
    ExpectSamePoints(Grips(e), after, "redone");
    C.ClearSelection();
  }
}

TEST_F(GripsTest, OfTwoCoincidentGripsTheFirstSelectedIsTaken) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  TCADLine* b = F.AddLine(200, 100, 200, 200);
  C.SelectObject(b);
  C.SelectObject(a);
  TDrawObject* e = nullptr;
  int index = -1;
  ASSERT_TRUE(C.GripAt(F.Px(201, 101), 12, e, index));
  EXPECT_EQ(e, b);
  EXPECT_EQ(index, 0);
  // Out of the aperture: nothing.
  EXPECT_FALSE(C.GripAt(F.Px(220, 100), 12, e, index));
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(index, -1);
}

TEST_F(GripsTest, LockedEntitiesKeepTheirGripsAndShowThemGreyWithAPadlock) {
  int destroyed = 0;
  auto owned = std::make_unique<TCountedEntity>(&destroyed, TPoint3D{100, 100, 0}, TPoint3D{200, 100, 0});
  owned->Locked = true;
  owned->UpdateBounds();
  TCountedEntity* e = F.Add(std::move(owned));
  C.SelectObject(e);
  TDrawObject* hit = nullptr;
  int index = -1;
  EXPECT_FALSE(C.GripAt(F.Px(100, 100), 12, hit, index));
  const int records = C.UndoManager->UndoCount();
  DragPixels(F.Px(100, 100), F.Px(150, 150));
  EXPECT_NEAR(e->GetPoint(0).X, 100, kTol);
  EXPECT_EQ(C.UndoManager->UndoCount(), records);

  TRecordingRC rc;
  C.DrawGrips(rc);
  int grey = 0, badge = 0;
  for (const TRecordedCall& op : rc.CallsOf("Rectangle")) {
    if (op.Brush.Color == 0x808080) ++grey;
    if (op.Brush.Color == 0x00C0FF) ++badge;
  }
  EXPECT_EQ(grey, 2);
  EXPECT_EQ(badge, 1);
}

TEST_F(GripsTest, AGripBroughtBackToWithin1e4OfItsStartRecordsNothing) {
  // 1e-5 drawing units per pixel: 5 pixels off the start are 5e-5.
  C.SetViewWindow(0, 0.008, 0, 0.006);
  TCADLine* a = F.AddLine(0.001, 0.001, 0.002, 0.001);
  C.SelectObject(a);
  const int records = C.UndoManager->UndoCount();
  const TPoint start = C.WorldToScreen(TPoint3D{0.002, 0.001, 0});
  Move(start.X, start.Y);
  C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, start.X, start.Y});
  Move(start.X + 40, start.Y, ssLeft);
  Move(start.X + 5, start.Y, ssLeft);
  C.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, start.X + 5, start.Y});
  EXPECT_NEAR(a->GetPoint(1).X, 0.00205, 1e-9);
  EXPECT_EQ(C.UndoManager->UndoCount(), records);
  // Further off it is one step.
  Move(start.X + 5, start.Y);
  C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, start.X + 5, start.Y});
  Move(start.X + 40, start.Y, ssLeft);
  C.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, start.X + 40, start.Y});
  EXPECT_EQ(C.UndoManager->UndoCount(), records + 1);
}

TEST_F(GripsTest, WithoutObjectSnapTheGripLandsOnTheSnapGrid) {
  TDraftingSettings s;
  C.DrawingVars->GetDraftingSettings(s);
  s.snapUnitX = s.snapUnitY = 25.0;
  C.DrawingVars->SetDraftingSettings(s);
  C.SnapMode = true;
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  C.SelectObject(a);
  DragGrip(a, 1, 262, 138);
  EXPECT_NEAR(a->GetPoint(1).X, 250, kTol);
  EXPECT_NEAR(a->GetPoint(1).Y, 150, kTol);
}

TEST_F(GripsTest, ObjectSnapTakesTheGripToAnotherEntitysEndpointButNeverToItsOwn) {
  C.OsnapEnabled = true;
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  F.AddLine(300, 150, 400, 150);
  C.SelectObject(a);
  DragGrip(a, 1, 297, 153);
  EXPECT_NEAR(a->GetPoint(1).X, 300, kTol);
  EXPECT_NEAR(a->GetPoint(1).Y, 150, kTol);
  EXPECT_EQ(C.SnapExcludeObject, nullptr);
  EXPECT_EQ(C.SnapExcludeVertex, -1);
}

TEST_F(GripsTest, AMenuStartedDragFollowsThePointerWithoutAButtonAndEndsAtTheRelease) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  const int records = C.UndoManager->UndoCount();
  // Unselected or out of range: nothing.
  C.BeginMenuGripDrag(a, 0);
  EXPECT_FALSE(C.GripDragging);
  C.SelectObject(a);
  C.BeginMenuGripDrag(a, 2);
  EXPECT_FALSE(C.GripDragging);

  C.BeginMenuGripDrag(a, 0);
  EXPECT_TRUE(C.GripDragging);
  EXPECT_EQ(C.State, cstMoving);
  const TPoint p = F.Px(60, 130);
  Move(p.X, p.Y);
  EXPECT_NEAR(a->GetPoint(0).X, 60, kTol);
  C.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, p.X, p.Y});
  EXPECT_FALSE(C.GripDragging);
  EXPECT_EQ(C.UndoManager->UndoCount(), records + 1);
}

TEST_F(GripsTest, GripSquaresFollowTheScreenResolutionAndTheHotGripGetsItsCross) {
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  C.SelectObject(a);
  F.Host.Ppi = 192;
  C.GripObject = a;
  C.GripIndex = 1;
  TRecordingRC rc;
  C.DrawGrips(rc);
  const std::vector<TRecordedCall> squares = rc.CallsOf("Rectangle");
  ASSERT_EQ(squares.size(), 2u);
  // h = 10: side 21 (the right and bottom edges one pixel out).
  const TPoint g = F.Px(100, 100);
  EXPECT_EQ(squares[0].Args, (std::vector<std::int32_t>{g.X - 10, g.Y - 10, g.X + 11, g.Y + 11}));
  EXPECT_EQ(squares[0].Brush.Color, ACIToRGB(C.GripColor));
  EXPECT_EQ(squares[1].Brush.Color, ACIToRGB(C.GripHot));
  int redStrokes = 0;
  for (const TRecordedCall& op : rc.CallsOf("LineTo"))
    if (op.Pen.Color == 0x0000FF) ++redStrokes;
  EXPECT_EQ(redStrokes, 2);
  C.GripObject = nullptr;
  C.GripIndex = -1;
}

// --- Dimension texts of a dragged grip -------------------------------------------------

class GripDimTextsTest : public GripsTest {
 protected:
  void SetDyn(int DiVis, int DiGrip) {
    TDraftingSettings s;
    C.DrawingVars->GetDraftingSettings(s);
    s.dynMode = 3;
    s.dynDiVis = DiVis;
    s.dynDiGrip = DiGrip;
    C.DrawingVars->SetDraftingSettings(s);
    C.DrawingVars->LUprec = 2;
  }
  std::vector<std::string> TextsWhileDragging(TDrawObject* E, int Index, double X, double Y) {
    C.SelectObject(E);
    const TPoint3DArray g = Grips(E);
    const TPoint from = F.Px(g[static_cast<std::size_t>(Index)].X, g[static_cast<std::size_t>(Index)].Y);
    const TPoint to = F.Px(X, Y);
    Move(from.X, from.Y);
    C.MouseDown(TCanvasMouseEvent{mbLeft, ssLeft, from.X, from.Y});
    Move(to.X, to.Y, ssLeft);
    std::vector<std::string> texts;
    C.BuildGripDimTexts(texts);
    C.MouseUp(TCanvasMouseEvent{mbLeft, ssNone, to.X, to.Y});
    return texts;
  }
};

TEST_F(GripDimTextsTest, TheFieldsFollowDynDiVis) {
  struct TCase {
    int DiVis;
    int DiGrip;
    std::vector<std::string> Expected;
  };
  // A line from (100, 100) to (200, 100); its end dragged to (200, 130).
  const double len = std::hypot(100.0, 30.0);
  char result[32], change[32];
  std::snprintf(result, sizeof result, "%.2f", len);
  std::snprintf(change, sizeof change, "+%.2f", len - 100.0);
  const std::vector<TCase> cases = {
      {0, 31, {change}},
      {1, 31, {result, change}},
      {2, 1, {result}},
      {2, 0, {}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.DiVis * 100 + k.DiGrip);
    SetDyn(k.DiVis, k.DiGrip);
    TCADLine* a = F.AddLine(100, 100, 200, 100);
    EXPECT_EQ(TextsWhileDragging(a, 1, 200, 130), k.Expected);
    C.ClearSelection();
  }
}

TEST_F(GripDimTextsTest, ACircleQuadrantShowsFiveFieldsEndingInTheRadius) {
  SetDyn(2, 31);
  C.DrawingVars->AUprec = 0;
  auto* c = F.Add(std::make_unique<TCADCircle>(nullptr, TPoint3D{300, 300, 0}, 50.0));
  const std::vector<std::string> texts = TextsWhileDragging(c, 2, 300, 380);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "80.00");
  EXPECT_EQ(texts[1], "+30.00");
  EXPECT_EQ(texts[4], "R 80.00");
}

TEST_F(GripDimTextsTest, APolylineVertexMeasuresFromThePreviousVertex) {
  SetDyn(1, 31);
  auto* p = F.Add(MakePolyline());
  // Vertex 2 (200, 200) dragged to (200, 250): 150 from vertex 1.
  EXPECT_EQ(TextsWhileDragging(p, 2, 200, 250), (std::vector<std::string>{"150.00", "+50.00"}));
  // Vertex 0 measures from vertex 1: (100, 100) to (60, 100) is 140 from (200, 100).
  EXPECT_EQ(TextsWhileDragging(p, 0, 60, 100), (std::vector<std::string>{"140.00", "+40.00"}));
}

TEST_F(GripDimTextsTest, NoTextsWithoutDimensionalInput) {
  SetDyn(1, 31);
  TDraftingSettings s;
  C.DrawingVars->GetDraftingSettings(s);
  s.dynMode = 1;
  C.DrawingVars->SetDraftingSettings(s);
  TCADLine* a = F.AddLine(100, 100, 200, 100);
  EXPECT_TRUE(TextsWhileDragging(a, 1, 200, 130).empty());
}

TEST(GripDimValues, AnglesAndChanges) {
  TGripDimValues v;
  GripDimValues(v, TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{0, 5, 0});
  EXPECT_NEAR(v.Result, 5, 1e-12);
  EXPECT_NEAR(v.LengthChange, -5, 1e-12);
  EXPECT_NEAR(v.Angle, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(v.AngleChange, std::numbers::pi / 2, 1e-12);
  // Across the zero direction the change stays within (-pi, pi].
  GripDimValues(v, TPoint3D{0, 0, 0}, TPoint3D{1, 0.1, 0}, TPoint3D{1, -0.1, 0});
  EXPECT_LT(v.AngleChange, 0.0);
  EXPECT_GT(v.Angle, 3 * std::numbers::pi / 2);
  // Start on the anchor: no angle change; current on the anchor: angle 0.
  GripDimValues(v, TPoint3D{1, 1, 0}, TPoint3D{1, 1, 0}, TPoint3D{1, 1, 0});
  EXPECT_EQ(v.Angle, 0.0);
  EXPECT_EQ(v.AngleChange, 0.0);
  EXPECT_EQ(GripDimFields(0, 31), 2);
  EXPECT_EQ(GripDimFields(1, 0), 3);
  EXPECT_EQ(GripDimFields(2, 12), 12);
  EXPECT_EQ(GripDimFields(-1, 31), 31);
}

TEST_F(GripsTest, TheGridIsDottedByGridStyleOnlyInLayoutsAndTheBlockEditor) {
  TDraftingSettings s;
  C.DrawingVars->GetDraftingSettings(s);
  s.gridStyleBits = 4;
  C.DrawingVars->SetDraftingSettings(s);
  C.GridStyle = gsLines;
  EXPECT_EQ(C.EffectiveGridStyle(), gsLines);  // model space
  TFakeHost host;
  TCADCanvas paper(&host);
  paper.DrawingVars->SetDraftingSettings(s);
  paper.HostCanvas = &C;
  paper.GridStyle = gsLines;
  EXPECT_EQ(paper.EffectiveGridStyle(), gsDots);
  paper.BlockEditActive = true;  // bit 2 now, not set
  paper.GridStyle = gsDots;
  EXPECT_EQ(paper.EffectiveGridStyle(), gsLines);
  paper.HostCanvas = nullptr;
}

}  // namespace
}  // namespace velmo::test
