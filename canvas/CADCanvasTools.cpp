// TCADCanvas, the built-in drawing tools: switching the tool (CurrentTool)
// with its name and first prompt, what each left and right press does for
// each tool, and the tools of the canvas's own that commands start: the
// wipeout tool, the point pick and the modal object pick built on it.
//
// A tool builds its entity in ToolObject (not in the drawing) and hands it
// to the drawing with AddObject, which records the undo step. Tools whose
// entity kinds do not exist yet (text, multiline text, multileader,
// dimensions, block references, images, viewports, tables, section planes,
// multilines, survey points, tunnel section lines) show their name and
// prompt and wait: their presses change nothing until the kinds arrive.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/UndoRedo.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"

namespace velmo {
std::function<bool(TCADCanvas* Canvas, TTableInsertParams& Params)> TableDialogHook;
}  // namespace velmo

namespace {

constexpr TColor clBlack = 0x000000;
constexpr TColor clGreen = 0x008000;  // tool names and completions
constexpr TColor clGray = 0x808080;   // cancellations
constexpr TColor clRed = 0x0000FF;    // errors
constexpr TColor clNavy = 0x800000;   // prompts
constexpr TColor clBlue = 0xFF0000;   // "Command:"

const char* const kNextPoint = "Specify next point (right-click to finish):";

}  // namespace

// ===========================================================================
// Switching the tool
// ===========================================================================

void TCADCanvas::ShowToolIntro(TDrawTool Tool) {
  std::string name, prompt;
  switch (Tool) {
    case dtPoint: name = "POINT", prompt = "Specify point location:"; break;
    case dtLine: name = "LINE", prompt = "Specify start point:"; break;
    case dtArc: name = "ARC", prompt = "Specify start point:"; break;
    case dtCircle: name = "CIRCLE", prompt = "Specify center point:"; break;
    case dtEllipse: name = "ELLIPSE", prompt = "Specify center point:"; break;
    case dtRectangle: name = "RECTANG", prompt = "Specify first corner:"; break;
    case dtPolyline:
      if (!RubberBandActive()) name = "PLINE";
      prompt = "Specify first point (right-click to finish):";
      break;
    case dtPolygon:
      name = velmo::Format(PolygonInscribed ? "POLYGON  %d sides, Inscribed" : "POLYGON  %d sides, Circumscribed",
                           {PolygonSides});
      prompt = "Specify center point of polygon:";
      break;
    case dtBezier: name = "BEZIER", prompt = "Specify first point (right-click to finish):"; break;
    case dtSpline: name = "SPLINE", prompt = "Specify first point (right-click to finish):"; break;
    case dtText: name = "TEXT", prompt = "Specify insertion point:"; break;
    case dtMText:
      name = "MTEXT";
      prompt = PendingText.empty() ? "Specify first corner:" : "Specify insertion point:";
      break;
    case dtHatch: name = "HATCH", prompt = "Specify first boundary point (right-click to finish):"; break;
    case dt3DFace: name = "3DFACE", prompt = "Specify P1 (3 clicks=triangle, 4th=quad, right-click to commit):"; break;
    case dtSolid: name = "SOLID", prompt = "Specify first point:"; break;
    case dtArrow: name = "ARROW", prompt = "Specify start point (tail):"; break;
    case dtXLine: name = "XLINE", prompt = "Specify pass-through point:"; break;
    case dtTSLine: name = "TSLINE", prompt = "Specify first point (right-click to finish):"; break;
    case dtSurveyPoint: name = "SURVEYPOINT", prompt = "Specify survey point location:"; break;
    case dtInsert: name = "INSERT (" + InsertBlockName + ")", prompt = "Specify insertion point:"; break;
    case dtMultiline: name = "MLINE", prompt = "Specify first point (right-click to finish):"; break;
    case dtMultileader: name = "MLEADER", prompt = "Specify arrowhead location:"; break;
    case dt3DPolyline: name = "3DPOLY", prompt = "Specify first point (right-click to finish):"; break;
    case dtDimLinear:
    case dtDimAligned: name = "DIMENSION", prompt = "Specify first extension line origin:"; break;
    case dtDimAngular: name = "DIMANGULAR", prompt = "Specify angle vertex:"; break;
    case dtDimRadius:
    case dtDimDiameter: name = "DIMRADIUS", prompt = "Specify center point:"; break;
    case dtDimOrdinate: name = "DIMORDINATE", prompt = "Specify feature location:"; break;
    case dtDimArcLength: name = "DIMARC", prompt = "Specify arc center:"; break;
    case dtDimBaseline: name = "DIMBASELINE", prompt = "Specify second extension line origin:"; break;
    case dtDimContinue: name = "DIMCONTINUE", prompt = "Specify second extension line origin:"; break;
    case dtDimJogged: name = "DIMJOGGED", prompt = "Specify center point:"; break;
    case dtImage:
      name = "IMAGEATTACH";
      prompt = ImageWidth > 0.0 ? "Specify insertion point (world file loaded):" : "Specify insertion point:";
      break;
    case dtViewport: name = "MVIEW", prompt = "Specify first corner of viewport:"; break;
    case dtWipeout: name = "WIPEOUT", prompt = "Specify first point (right-click to finish, Esc to cancel):"; break;
    case dtTable:
      name = "TABLE";
      prompt = TableParams.TwoCorners ? "Specify first corner:" : "Specify insertion point:";
      break;
    case dtSectionPlane: name = "SECTIONPLANE", prompt = "Specify origin point for horizontal section plane:"; break;
    case dtSectionPlane3Pt:
      SectionPlanePointCount = 0;
      name = "SECTIONPLANE3";
      prompt = "Pick point 1 of 3:";
      break;
    default: return;
  }
  if (!name.empty()) DoMessage(name, clGreen, false);
  DoMessage(prompt, clNavy, true);
}

void TCADCanvas::SetCurrentTool(TDrawTool Value) {
  ResetDynamicInput(false);
  // An open in-place text editor is committed here, and the 3-D view
  // returns to the plan view for a drawing tool, once those exist.
  if (Value == dtTable && CurrentTool != dtTable && velmo::TableDialogHook) {
    if (TableParams.StyleName.empty()) TableParams.StyleName = DrawingVars->CurrentTableStyleName;
    if (!velmo::TableDialogHook(this, TableParams)) {
      DoMessage("TABLE cancelled.", clGray, false);
      return;
    }
    DrawingVars->CurrentTableStyleName = TableParams.StyleName;
    TableFirstCornerSet = false;
  }
  if (Value == CurrentTool) return;
  if (Value == dtOrbit) {
    PreviousTool = CurrentTool;
    Enter3DView();
  }
  CurrentTool = Value;
  MoveRecord.reset();
  ToolObject.reset();
  ResumeToolAfterPan = false;
  if (MouseInside) SetCursorShape(crNone);
  if (Value == dtNone) {
    State = cstNone;
  } else {
    State = cstDrawing;
    ClearSelection();
  }
  if (!(RubberBandActive() && RubberBandKind == Value)) ShowToolIntro(Value);
  DoStateChanged();
  Invalidate();
}

// ===========================================================================
// Shared steps of the presses
// ===========================================================================

void TCADCanvas::StampNewEntity(TDrawObject& E) {
  E.Color = DrawingVars->CurrentColor;
  E.Lineweight = DrawingVars->CurrentLineWidth;
  DrawingVars->ApplyCurrentToEntity(&E);
  if (TLayer* layer = GetCurrentLayer()) E.SetLayer(layer);
}

std::string TCADCanvas::ToolXY(const TPoint3D& P) const {
  std::string text;
  FormatPoint2D(text, P.X, P.Y);
  return text;
}

void TCADCanvas::ToolEcho(const std::string& Label, const TPoint3D& P) {
  DoMessage(Label + ToolXY(P) + ")", clBlack, false);
}

void TCADCanvas::EndToolStep() {
  DoMessage("Command:", clBlue, true);
  ToolObject.reset();
  CurrentTool = dtNone;
  State = cstNone;
}

void TCADCanvas::AddToolObject(bool Stamp) {
  if (!ToolObject) return;
  if (Stamp) StampNewEntity(*ToolObject);
  ToolObject->UpdateBounds();
  AddObject(std::move(ToolObject));
}

// ===========================================================================
// Left press
// ===========================================================================

void TCADCanvas::ToolLeftPressStep(const TPoint3D& P) {
  TDrawObject* t = ToolObject.get();
  std::string text;
  switch (CurrentTool) {
    case dtPoint:
      AddObject(std::make_unique<TCADPoint>(this, P));
      ToolEcho("Point: (", P);
      DoMessage("Specify next point  (right-click to exit):", clNavy, true);
      break;
    case dtLine:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADLine>(this, P, P);
        ToolEcho("Start: (", P);
        DoMessage("Specify end point:", clNavy, true);
      } else {
        const TPoint3D a = t->GetPoint(0);
        t->SetPoint(1, P);
        ToolEcho("End: (", P);
        FormatLength(text, std::sqrt((P.X - a.X) * (P.X - a.X) + (P.Y - a.Y) * (P.Y - a.Y) + (P.Z - a.Z) * (P.Z - a.Z)));
        DoMessage("Length: " + text, clBlack, false);
        AddToolObject(false);
        ToolObject = std::make_unique<TCADLine>(this, P, P);
        DoMessage(kNextPoint, clNavy, true);
      }
      break;
    case dtArc:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADArc>(this);
        ToolObject->AddPoint(P);
        ToolEcho("Start: (", P);
        DoMessage("Specify mid point:", clNavy, true);
      } else if (t->PointCount() == 1) {
        t->AddPoint(P);
        ToolEcho("Mid: (", P);
        DoMessage("Specify end point:", clNavy, true);
      } else {
        t->AddPoint(P);
        ToolEcho("End: (", P);
        AddToolObject(true);
        DoMessage("ARC completed", clGreen, false);
        EndToolStep();
      }
      break;
    case dtCircle:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADCircle>(this, P, 0.0);
        ToolEcho("Center: (", P);
        DoMessage("Specify radius point:", clNavy, true);
      } else if (auto* circle = dynamic_cast<TCADCircle*>(t)) {
        const TPoint3D c = circle->GetCenter();
        circle->Radius = std::sqrt((P.X - c.X) * (P.X - c.X) + (P.Y - c.Y) * (P.Y - c.Y) + (P.Z - c.Z) * (P.Z - c.Z));
        FormatLength(text, circle->Radius);
        DoMessage("Radius: " + text, clBlack, false);
        AddToolObject(false);
        DoMessage("CIRCLE completed", clGreen, false);
        EndToolStep();
      }
      break;
    case dtEllipse:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADEllipse>(this, P, 0.0, 0.0, 0.0);
        ToolEcho("Center: (", P);
        DoMessage("Specify radius X point:", clNavy, true);
      } else if (auto* ellipse = dynamic_cast<TCADEllipse*>(t)) {
        if (ellipse->PointCount() == 1) {
          ellipse->AddPoint(P);
          FormatLength(text, ellipse->RadiusX);
          DoMessage("RadiusX: " + text, clBlack, false);
          DoMessage("Specify radius Y point:", clNavy, true);
        } else {
          FormatLength(text, ellipse->RadiusY);
          DoMessage("RadiusY: " + text, clBlack, false);
          // The helper vertex of the first radius point is no part of the
          // ellipse.
          ellipse->Points.resize(1);
          AddToolObject(true);
          DoMessage("ELLIPSE completed", clGreen, false);
          EndToolStep();
        }
      }
      break;
    case dtRectangle:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADRectangle>(this, P, P);
        ToolEcho("Corner 1: (", P);
        DoMessage("Specify opposite corner:", clNavy, true);
      } else {
        t->SetPoint(1, P);
        ToolEcho("Corner 2: (", P);
        AddToolObject(false);
        DoMessage("RECTANGLE completed", clGreen, false);
        EndToolStep();
      }
      break;
    case dtPolyline:
    case dtSpline:
    case dtHatch:
    case dt3DPolyline:
      if (t == nullptr) {
        switch (CurrentTool) {
          case dtPolyline: ToolObject = std::make_unique<TCADPolyline>(this); break;
          case dtSpline: ToolObject = std::make_unique<TCADSpline>(this); break;
          case dtHatch: ToolObject = std::make_unique<TCADHatch>(this); break;
          default: ToolObject = std::make_unique<TCAD3DPolyline>(this); break;
        }
        t = ToolObject.get();
      }
      t->AddPoint(P);
      DoMessage(velmo::Format("Point %d: ", {t->PointCount()}) + "(" + ToolXY(P) + ")", clBlack, false);
      DoMessage(kNextPoint, clNavy, true);
      break;
    case dtPolygon:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADPolyline>(this);
        ToolObject->AddPoint(P);
        ToolEcho("Center: (", P);
        DoMessage("Specify radius point:", clNavy, true);
      } else {
        PolygonSecondPress(P);
      }
      break;
    case dt3DFace:
    case dtSolid: {
      const bool face = CurrentTool == dt3DFace;
      if (t == nullptr) {
        if (face)
          ToolObject = std::make_unique<TCADFace>(this);
        else
          ToolObject = std::make_unique<TCADSolid>(this);
        ToolObject->AddPoint(P);
        ToolStep = 0;
        if (face) ToolEcho("P1: (", P);
        DoMessage(face ? "Specify P2:" : "Specify second point:", clNavy, true);
      } else if (ToolStep < 2) {
        t->AddPoint(P);
        ++ToolStep;
        if (face) {
          ToolEcho(ToolStep == 1 ? "P2: (" : "P3: (", P);
          DoMessage(ToolStep == 1 ? "Specify P3 (right-click = triangle):"
                                  : "Specify P4 or right-click to commit as triangle:",
                    clNavy, true);
        } else {
          DoMessage(ToolStep == 1 ? "Specify third point:" : "Specify fourth point or <exit>:", clNavy, true);
        }
      } else {
        t->AddPoint(P);
        if (face) ToolEcho("P4: (", P);
        AddToolObject(true);
        if (face) DoMessage("3DFACE completed (quad)", clGreen, false);
        EndToolStep();
        ToolStep = 0;
      }
      break;
    }
    case dtArrow:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADArrow>(this, P, P);
        ToolEcho("Start (tail): (", P);
        DoMessage("Specify end point (arrowhead):", clNavy, true);
      } else {
        t->SetPoint(1, P);
        ToolEcho("End: (", P);
        AddToolObject(false);
        DoMessage("ARROW completed", clGreen, false);
        EndToolStep();
      }
      break;
    case dtXLine:
      if (t == nullptr) {
        ToolObject = std::make_unique<TCADXLine>(this, P, TPoint3D{P.X + 1.0, P.Y, P.Z});
        ToolEcho("Pass-through: (", P);
        DoMessage("Specify direction point:", clNavy, true);
      } else {
        const TPoint3D base = t->GetPoint(0);
        t->MoveGrip(1, P);
        double angle = std::atan2(P.Y - base.Y, P.X - base.X) - UcsXAxisAngle();
        angle = std::fmod(angle, 2.0 * std::numbers::pi);
        if (angle < 0.0) angle += 2.0 * std::numbers::pi;
        AddToolObject(false);
        FormatAngle(text, angle);
        DoMessage("Angle: " + text, clBlack, false);
        DoMessage("XLINE completed", clGreen, false);
        EndToolStep();
      }
      break;
    case dtText:
      // Without a text the tool simply ends; placing one waits for the text
      // entity kind.
      if (PendingText.empty()) {
        CurrentTool = dtNone;
        State = cstNone;
      }
      break;
    case dtInsert:
      // Placing a block reference waits for that entity kind.
      if (InsertBlockName.empty()) {
        DoMessage("No block name set \xE2\x80\x94 use StartInsert first.", clRed, false);
        EndToolStep();
      }
      break;
    case dtImage:
      // Placing a raster image waits for that entity kind.
      if (ImagePath.empty()) {
        DoMessage("No image path set \xE2\x80\x94 use StartImageInsert first.", clRed, false);
        EndToolStep();
      }
      break;
    default:
      // dtBezier takes no points; the other tools whose entity kinds are
      // not built yet wait for them.
      break;
  }
}

void TCADCanvas::PolygonSecondPress(const TPoint3D& P) {
  const TPoint3D c = ToolObject->GetPoint(0);
  double r = std::hypot(P.X - c.X, P.Y - c.Y);
  if (r < 1e-12) {
    DoMessage("Radius too small \xE2\x80\x94 cancelled.", clRed, false);
    ToolObject.reset();
    CurrentTool = dtNone;
    State = cstNone;
    DoMessage("Command:", clBlue, true);
    return;
  }
  const int n = PolygonSides < 3 ? 4 : PolygonSides;
  const double a0 = std::atan2(P.Y - c.Y, P.X - c.X);
  if (!PolygonInscribed) r /= std::cos(std::numbers::pi / n);
  auto poly = std::make_unique<TCADPolyline>(this);
  for (int i = 0; i < n; ++i) {
    const double a = a0 + 2.0 * std::numbers::pi * i / n;
    poly->AddPoint(TPoint3D{c.X + r * std::cos(a), c.Y + r * std::sin(a), c.Z});
  }
  poly->Closed = true;
  ToolObject = std::move(poly);
  AddToolObject(true);
  std::string text;
  FormatLength(text, r);
  DoMessage("Radius: " + text, clBlack, false);
  DoMessage(velmo::Format("POLYGON completed \xE2\x80\x94 %d sides", {n}), clGreen, false);
  EndToolStep();
}

// ===========================================================================
// Presses of the pick tools (any state)
// ===========================================================================

void TCADCanvas::ToolEntityClickStep(const TPoint& /*ScreenPt*/, const TPoint3D& P) {
  switch (CurrentTool) {
    case dtPickPoint: {
      CurrentTool = dtNone;
      State = cstNone;
      auto callback = std::move(PointPickCallback);
      PointPickCallback = nullptr;
      if (callback) callback(this, P, false);
      DoMessage("Command:", clBlue, true);
      Invalidate();
      break;
    }
    case dtBoundaryPick:
    case dtWipeout:
      ToolPoints.push_back(CursorPoint);
      DoMessage(velmo::Format(CurrentTool == dtWipeout ? "Wipeout point %d: (%s)" : "Boundary point %d: (%s)",
                              {static_cast<int>(ToolPoints.size()), ToolXY(CursorPoint)}),
                clBlack, false);
      DoMessage("Pick next point (right-click to finish):", clNavy, true);
      Invalidate();
      break;
    default:
      // The section-line pick waits for tunnel section lines.
      break;
  }
}

// ===========================================================================
// Right press
// ===========================================================================

void TCADCanvas::ToolRightPressStep() {
  const auto reset = [this] {
    CurrentTool = dtNone;
    State = cstNone;
  };
  TDrawObject* t = ToolObject.get();
  switch (CurrentTool) {
    case dtLine:
      if (t == nullptr) break;
      ToolObject.reset();
      reset();
      DoMessage("Command:", clBlue, true);
      Invalidate();
      return;
    case dtPoint:
    case dtSurveyPoint:
      reset();
      DoMessage("Command:", clBlue, true);
      Invalidate();
      return;
    case dtPolygon:
      if (t == nullptr) break;
      ToolObject.reset();
      reset();
      DoMessage("POLYGON cancelled.", clGray, false);
      DoMessage("Command:", clBlue, true);
      Invalidate();
      return;
    case dtPickPoint: {
      reset();
      DoMessage("Point pick cancelled.", clGray, false);
      DoMessage("Command:", clBlue, true);
      auto callback = std::move(PointPickCallback);
      PointPickCallback = nullptr;
      if (callback) callback(this, TPoint3D{}, true);
      Invalidate();
      return;
    }
    case dtWipeout:
      if (ToolPoints.size() < 3)
        DoMessage("A wipeout needs at least 3 points \xE2\x80\x94 pick more, or press Esc to cancel.", clRed, false);
      else
        FinishWipeoutTool();
      Invalidate();
      return;
    case dtBoundaryPick:
      if (ToolPoints.size() < 3) {
        DoMessage("Need at least 3 points \xE2\x80\x94 pick more or press Esc to cancel.", clRed, false);
      } else {
        DoMessage(velmo::Format("Boundary completed (%d points)", {static_cast<int>(ToolPoints.size())}), clGreen,
                  false);
        reset();
        DoMessage("Command:", clBlue, true);
        auto callback = std::move(BoundaryCallback);
        BoundaryCallback = nullptr;
        const TPoint3DArray points = std::move(ToolPoints);
        ToolPoints.clear();
        if (callback) callback(this, points);
      }
      Invalidate();
      return;
    case dtPolyline:
    case dtTSLine:
    case dtSpline:
    case dtHatch:
    case dtMultiline:
    case dt3DPolyline:
      if (t == nullptr) break;
      if (t->PointCount() > 1) {
        FinishPointListTool();
      } else {
        ToolObject.reset();
      }
      reset();
      Invalidate();
      return;
    case dt3DFace:
    case dtSolid:
      if (t == nullptr || t->PointCount() <= 2) break;
      AddToolObject(true);
      if (CurrentTool == dt3DFace) DoMessage("3DFACE completed (triangle)", clGreen, false);
      DoMessage("Command:", clBlue, true);
      reset();
      ToolStep = 0;
      Invalidate();
      return;
    default:
      break;
  }
  // Any other tool: without an entity under construction it ends; with one
  // (an arc, circle, ellipse, rectangle, arrow or construction line taking
  // its points, a face or solid of two points) the press changes nothing.
  if (ToolObject != nullptr) return;
  reset();
  DoMessage("Command:", clBlue, true);
  Invalidate();
}

void TCADCanvas::FinishPointListTool() {
  TDrawObject* t = ToolObject.get();
  StampNewEntity(*t);
  auto* hatch = dynamic_cast<TCADHatch*>(t);
  if (hatch != nullptr) {
    if (!DrawingVars->HPLayer.empty())
      if (TLayer* layer = FindLayer(DrawingVars->HPLayer)) hatch->SetLayer(layer);
    hatch->ResolvePatternForDrawing();
  }
  std::string typeName;
  t->GetTypeName(typeName);
  const int count = t->PointCount();
  ToolObject->UpdateBounds();
  AddObject(std::move(ToolObject));
  if (hatch != nullptr) {
    // The finished hatch's settings become those of the next one.
    TCADDrawingVars& v = *DrawingVars;
    v.HPName = hatch->Extra().FillPatternName;
    v.HPScale = hatch->Extra().FillScale;
    v.HPAng = hatch->Extra().FillAngle;
    v.HPColor = hatch->Extra().FillColor;
    v.HPAssoc = hatch->Associative;
    v.HPDouble = hatch->HatchDouble;
    v.HPType = hatch->PatternType;
    v.HPBackgroundColor = hatch->Extra().FillBgColor;
    v.HPLayer = hatch->Layer != nullptr ? hatch->Layer->Name : std::string();
  }
  DoMessage(velmo::Format("%s completed (%d points)", {typeName, count}), clGreen, false);
  DoMessage("Command:", clBlue, true);
}

// ===========================================================================
// Wipeout tool, point pick, object pick
// ===========================================================================

void TCADCanvas::StartWipeoutTool() {
  ToolPoints.clear();
  ClearSelection();
  SetCurrentTool(dtWipeout);
  ToolStep = 0;
  Invalidate();
}

void TCADCanvas::FinishWipeoutTool() {
  if (ToolPoints.size() < 3) return;
  auto wipeout = std::make_unique<TCADWipeout>(this);
  for (const TPoint3D& p : ToolPoints) wipeout->AddPoint(p);
  if (TLayer* layer = GetCurrentLayer()) wipeout->SetLayer(layer);
  wipeout->UpdateBounds();
  TDrawObject* added = wipeout.get();
  AddObject(std::move(wipeout));
  BringToFront(added);
  DoMessage(velmo::Format("WIPEOUT created (%d points).", {static_cast<int>(ToolPoints.size())}), clGreen, false);
  ToolPoints.clear();
  CurrentTool = dtNone;
  State = cstNone;
  ToolStep = 0;
  DoMessage("Command:", clBlue, true);
  Invalidate();
}

void TCADCanvas::StartPointPick(TPointPickCallback Callback) {
  PointPickCallback = std::move(Callback);
  CurrentTool = dtPickPoint;
  ToolStep = 0;
  ClearSelection();
  DoMessage("Pick insertion point (Esc to cancel):", clNavy, true);
  Invalidate();
}

void TCADCanvas::CancelPointPick() {
  if (CurrentTool != dtPickPoint) return;
  PointPickCallback = nullptr;
  CurrentTool = dtNone;
  ToolStep = 0;
  DoMessage("Point pick cancelled.", clGray, false);
  DoMessage("Command:", clBlue, true);
  Invalidate();
}

bool TCADCanvas::PromptPickObject(const std::string& Prompt, TDrawObject*& Obj) {
  Obj = nullptr;
  // The wait's result lives on the caller's frame, not on the canvas: the
  // drawing may not be touched again until the wait has returned, and the
  // window keeps the drawing alive while ModalWaitDepth counts the wait.
  struct TResult {
    bool Done = false;
    bool Cancelled = false;
    TPoint3D Point;
  };
  auto result = std::make_shared<TResult>();
  StartPointPick([result](TCADCanvas*, const TPoint3D& P, bool Cancelled) {
    result->Done = true;
    result->Cancelled = Cancelled;
    result->Point = P;
  });
  DoMessage(Prompt, clNavy, true);
  bool finished = false;
  {
    ++ModalWaitDepth;
    velmo::TScopeExit leave([this] { --ModalWaitDepth; });
    finished = Host != nullptr && Host->WaitUntil([result] { return result->Done; });
  }
  if (!finished || !result->Done) {
    CancelPointPick();
    return false;
  }
  if (result->Cancelled) return false;
  Obj = PickOtherObjectAt(WorldToScreen(result->Point), PickTolerance(), nullptr, nullptr);
  return Obj != nullptr;
}
