// TCADCanvas, mouse: the press handler that decides who gets a click, the
// move handler that carries the drags a press began and computes the
// cursor's drawing point, the release handler that ends them, the wheel
// zoom, the pointer entering and leaving the view, and the wheel and middle
// button settings shared by every canvas.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "core/DebugLog.h"
#include "core/ProcessSettings.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADRectangle.h"
#include "entities/CADXLine.h"
#include "entities/DrawObject.h"

using velmo::mbLeft;
using velmo::mbMiddle;
using velmo::mbRight;
using velmo::ssCtrl;
using velmo::ssDouble;
using velmo::ssLeft;
using velmo::ssMiddle;
using velmo::ssRight;
using velmo::ssShift;
using velmo::TMouseButton;
using velmo::TShiftState;

namespace velmo {
std::function<void(TCADCanvas* Canvas, const TPoint& ScreenPos)> OsnapMenuHook;
std::function<bool(TCADCanvas* Canvas, TDrawObject* Insert)> InsertDoubleClickHook;
std::function<bool(TCADCanvas* Canvas, TDrawObject* Legend)> LegendDoubleClickHook;
}  // namespace velmo

namespace {

// Two presses this close in time (ms) and place (pixels in x and in y) are a
// double click.
constexpr std::int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;
// A release this close to its press (pixels in x and in y) is a click, not a
// drag; a move drag ignores motion this close to the press.
constexpr int kClickSlop = 4;
// Grips are grabbed within this many pixels of the press.
constexpr int kGripAperture = 12;
// A lasso starts after this many pixels and samples every so many.
constexpr int kLassoStart = 5;
constexpr int kLassoStep = 3;
// The object-snap search runs again after a move of this many pixels.
constexpr int kSnapSearchStep = 3;
// A release this close to its press opens selection cycling.
constexpr int kCycleSlop = 10;
// Tracking keeps the cursor when its point lies further than this many
// pixels from the nearest snap.
constexpr double kNearestSlopPx = 3.0;
constexpr double kDegToRad = std::numbers::pi / 180.0;

constexpr TColor clViewportMessage = 0x008000;  // clGreen
// The position of a typed point's synthetic press, which no real press can
// have.
constexpr std::int32_t kInjectedPosition = -99999;

// |A - B| at most D in x and in y (64-bit, so far positions never overflow).
bool Within(const TPoint& A, const TPoint& B, int D) {
  return std::llabs(static_cast<long long>(A.X) - B.X) <= D && std::llabs(static_cast<long long>(A.Y) - B.Y) <= D;
}

// |A - B| at least D in x or in y.
bool MovedAtLeast(const TPoint& A, const TPoint& B, int D) {
  return std::llabs(static_cast<long long>(A.X) - B.X) >= D || std::llabs(static_cast<long long>(A.Y) - B.Y) >= D;
}

constexpr TShiftState kButtons = ssLeft | ssRight | ssMiddle;

}  // namespace

// ===========================================================================
// Settings of the wheel and the middle button
// ===========================================================================

// The process-wide settings of the wheel and the middle button are fields of
// the process settings record.

std::int32_t GetZoomFactor() {
  const std::int32_t factor = velmo::ProcessSettings().ZoomFactor;
  return factor == 0 ? 60 : factor;
}

void SetZoomFactor(std::int32_t Value) { velmo::ProcessSettings().ZoomFactor = std::clamp(Value, 3, 100); }

std::int32_t GetZoomWheel() { return velmo::ProcessSettings().ZoomWheel; }

void SetZoomWheel(std::int32_t Value) { velmo::ProcessSettings().ZoomWheel = std::clamp(Value, 0, 1); }

std::int32_t GetMButtonPan() { return velmo::ProcessSettings().MiddleButtonDisabled ? 0 : 1; }

void SetMButtonPan(std::int32_t Value) { velmo::ProcessSettings().MiddleButtonDisabled = Value == 0; }

double WheelZoomStep() { return std::pow(1.1, GetZoomFactor() / 60.0); }

// ===========================================================================
// Cursor
// ===========================================================================

void TCADCanvas::SetCursorShape(TCursorShape Shape) {
  CursorShape = Shape;
  if (Host != nullptr) Host->SetCursor(Shape);
}

// ===========================================================================
// Press
// ===========================================================================

void TCADCanvas::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  // A press whose pointer moved without a move event (a synthetic or a
  // touch press) first gets the cursor point of its own position, so that
  // the click never goes to a command with a stale point.
  if (!InjectingPoint && !MouseIsDown && pt != LastMousePos) MouseMove(Shift & ~kButtons, X, Y);
  // The object-snap menu while a point is asked for.
  if (Button == mbRight && (Shift & ssShift) != 0 && IsPointInputActive() && velmo::OsnapMenuHook) {
    PopupShown = true;
    velmo::OsnapMenuHook(this, Host != nullptr ? Host->ClientToScreen(pt) : pt);
    return;
  }
  // A pending special snap takes the click (or has just produced the point).
  if (Button == mbLeft && SpecialSnapPending() && (State == cstDrawing || WaitingForPoint)) {
    if (!ApplySpecialSnapClick()) {
      SpecialSnapTookClick = true;
      RestoreOsnapOverride();
      Invalidate();
      return;
    }
  }
  if (Button == mbLeft) ResetTrackingDisplay();

  ClickConsumed = false;
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  MouseIsDown = true;
  MouseDownPos = pt;
  // A typed point's synthetic press lies far off the view; the cross-hair
  // stays where the pointer is.
  if (!InjectingPoint) LastMousePos = pt;
  PressHit = false;

  if (ClickConsumed) {
    if (RubberBandActive() && (Button == mbLeft || Button == mbRight)) ResetDynamicInput(!InjectingPoint);
    Invalidate();
    return;
  }

  if (CurrentTool == dtOrbit) {
    if (Button == mbLeft) {
      Orbiting = true;
      OrbitLastPos = pt;
    } else if (Button == mbMiddle) {
      OrbitLastPos = pt;
      OrbitToolPan = true;
    } else {
      CurrentTool = PreviousTool;
      State = cstNone;
      Invalidate();
    }
    return;
  }

  if (Button != mbMiddle && ViewCubeMouseDown(Button, X, Y)) return;
  if (Button == mbLeft && UcsIconMouseDown(X, Y)) return;
  if (UcsGizmoMouseDown(Button, X, Y)) return;

  if (IsEditingTableCell() && (Shift & ssDouble) == 0) CommitTableCellEdit();
  if (IsEditingMText() && MTextEditMouseDown(Button, Shift, X, Y)) return;

  // The control takes the focus through the window's own focus policy.
  if ((Button == mbLeft || Button == mbRight) && State == cstDrawing) ResetDynamicInput(!InjectingPoint);

  switch (Button) {
    case mbRight:
      RightPress(Shift, X, Y);
      break;
    case mbMiddle:
      MiddlePress(Shift, X, Y);
      break;
    default:
      LeftPress(Shift, X, Y);
      break;
  }
}

void TCADCanvas::RightPress(TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  if ((Shift & ssCtrl) != 0 && HostCanvas != nullptr) {
    if (ActiveViewport == nullptr) {
      if (TDrawObject* viewport = ViewportAtPoint(ScreenToWorld(pt))) {
        ActivateViewport(viewport);
        DoMessage("Viewport activated. Scroll to zoom, Ctrl+drag to pan.", clViewportMessage, false);
      }
    } else {
      DeactivateViewport();
      DoMessage("Viewport deactivated.", clViewportMessage, false);
    }
    return;
  }
  if (MiddlePan) {
    MiddlePan = false;
    State = cstNone;
    SetCursorShape(crNone);
    DoStateChanged();
    return;
  }
  if (CurrentTool != dtNone) {
    ToolRightPressStep();
    return;
  }
  if (ToolObject != nullptr) return;
  if (OnContextPopup) {
    MouseIsDown = false;
    PopupShown = true;
    OnContextPopup(this);
  } else {
    DoMessage("#REPEAT", 0, false);
  }
}

void TCADCanvas::MiddlePress(TShiftState Shift, int X, int Y) {
  if (GetMButtonPan() != 1) return;
  const TPoint pt{X, Y};
  const std::int64_t now = TickCount();
  bool isDouble = (Shift & ssDouble) != 0;
  if (!isDouble && LastMiddleClickTick > 0 && now - LastMiddleClickTick <= kDoubleClickMs &&
      Within(pt, LastMiddleClickPos, kDoubleClickSlop))
    isDouble = true;
  if (isDouble) {
    LastMiddleClickTick = 0;
    RecordViewChange(false);
    ZoomExtents();
    return;
  }
  LastMiddleClickTick = now;
  LastMiddleClickPos = pt;
  if ((Shift & ssShift) != 0 && HostCanvas == nullptr) {
    ShiftOrbit = true;
    OrbitLastPos = pt;
    return;
  }
  BeginPan();
}

void TCADCanvas::LeftPress(TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  // Double clicks: the platform's, or two presses close in time and place.
  // A double click, either way, is never the first press of the next one.
  if ((Shift & ssDouble) == 0) {
    const std::int64_t now = TickCount();
    if (LastLeftClickTick > 0 && now - LastLeftClickTick <= kDoubleClickMs &&
        Within(pt, LastLeftClickPos, kDoubleClickSlop)) {
      Shift |= ssDouble;
      LastLeftClickTick = 0;
    } else {
      LastLeftClickTick = now;
      LastLeftClickPos = pt;
    }
  } else {
    LastLeftClickTick = 0;
  }

  if ((Shift & ssDouble) != 0) {
    // On a layout: the viewport is entered or left.
    if (HostCanvas != nullptr) {
      if (ActiveViewport != nullptr) {
        DeactivateViewport();
        return;
      }
      TDrawObject* picked = PickOtherObjectAt(pt, PickTolerance(), nullptr, nullptr);
      if (!IsInPlaceTextEntity(picked)) {
        if (TDrawObject* viewport = ViewportAtPoint(ScreenToWorld(pt))) {
          ActivateViewport(viewport);
          return;
        }
      }
    }
    // Editing by double click; each test picks afresh.
    if (DoubleClickInPlaceEdit(pt, PickOtherObjectAt(pt, PickTolerance(), nullptr, nullptr))) return;
    const bool noPointRequest = State != cstDrawing && !WaitingForPoint;
    if (velmo::InsertDoubleClickHook && noPointRequest) {
      TDrawObject* picked = PickOtherObjectAt(pt, PickTolerance(), nullptr, nullptr);
      if (IsInsertWithAttributes(picked) && velmo::InsertDoubleClickHook(this, picked)) return;
    }
    if (velmo::LegendDoubleClickHook && noPointRequest) {
      TDrawObject* picked = PickOtherObjectAt(pt, PickTolerance(), nullptr, nullptr);
      if (IsLegendEntity(picked) && velmo::LegendDoubleClickHook(this, picked)) return;
    }
    if (OnEditCulvert) {
      if (TDrawObject* picked = PickOtherObjectAt(pt, PickTolerance(), nullptr, nullptr)) {
        std::string typeName;
        picked->GetTypeName(typeName);
        if (typeName == "Culvert") {
          RequestEditCulvert(picked);
          return;
        }
      }
    }
  }

  switch (CurrentTool) {
    case dtPickSectionLine:
    case dtPickPoint:
    case dtBoundaryPick:
    case dtWipeout:
      // A typed point's synthetic press brings its point in CursorPoint; its
      // off-screen position is no drawing point.
      ToolEntityClickStep(pt, InjectingPoint                       ? CursorPoint
                              : (OsnapEnabled && CurrentSnap.Found) ? CurrentSnap.Point
                                                                   : ScreenToWorld(pt));
      return;
    default:
      break;
  }

  const bool removeFlag = (Shift & ssShift) != 0 || SelectRemoveMode;
  switch (State) {
    case cstNone:
      IdleLeftPress(Shift, X, Y);
      break;
    case cstSelecting:
      if (WindowAwaitingSecondClick) {
        WindowAwaitingSecondClick = false;
        WindowCrossing = X < WindowStart.X;
        SelectInRect(TPoint{std::min(WindowStart.X, X), std::min(WindowStart.Y, Y)},
                     TPoint{std::max(WindowStart.X, X), std::max(WindowStart.Y, Y)}, WindowCrossing, removeFlag);
        PressHit = true;
        State = cstNone;
        Invalidate();
      }
      break;
    case cstZooming:
      if (ZoomWindowHasFirst == 0) {
        ZoomWindowFirst = pt;
        ZoomWindowHasFirst = 1;
        ShowZoomWindowRect(pt);
      } else {
        ZoomWindowHasFirst = 0;
        HideZoomWindowRect();
        ZoomWindowScreen(ZoomWindowFirst, pt);
        State = cstNone;
        DoStateChanged();
      }
      break;
    case cstDrawing:
      LastPoint = CursorPoint;
      LastPointValid = true;
      ToolLeftPressStep(CursorPoint);
      Invalidate();
      break;
    default:
      break;
  }
}

void TCADCanvas::IdleLeftPress(TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  const bool removeFlag = (Shift & ssShift) != 0 || SelectRemoveMode;
  // Ctrl pans (unless it grabs a viewport's grip).
  if ((Shift & ssCtrl) != 0 && !IsViewportGripAt(pt)) {
    RecordViewChange(false);
    CtrlPanPending = true;
    State = cstPanning;
    SetCursorShape(crHandPoint);
    return;
  }
  // A grip of the selection.
  TDrawObject* gripEntity = nullptr;
  int gripIndex = -1;
  if (GripAt(pt, kGripAperture, gripEntity, gripIndex) && gripEntity != nullptr) {
    BeginGripDrag(gripEntity, gripIndex);
    return;
  }
  // A cell of the one selected table.
  if (PressTableCell(pt, Shift)) {
    GripObject = nullptr;
    GripIndex = -1;
    PressHit = true;
    State = cstNone;
    return;
  }
  // Several entities under the pick box: the release opens selection cycling.
  if (HasCycleCandidatesAt(pt)) {
    CyclePending = true;
    CyclePos = pt;
    CycleAdd = removeFlag;
    GripObject = nullptr;
    GripIndex = -1;
    PressHit = true;
    State = cstNone;
    return;
  }
  const TDrawObjectList& sel = GetSelection();
  const bool oneExempt = sel.Count() == 1 && IsInsideDragExempt(sel.First());
  if (oneExempt && HitsSelectionInside(pt)) {
    State = cstNone;
    return;
  }
  if (HitsSelectionInside(pt)) {
    GripObject = nullptr;
    GripIndex = -1;
    StartMoveDrag();
    return;
  }
  if (!PickAt(pt, removeFlag)) {
    if ((PickAuto & 5) == 0) {
      if ((PickAdd == 0 || PickAdd == 3) && (Shift & ssShift) == 0) ClearSelection();
      State = cstNone;
    } else {
      LassoActive = false;
      LassoCrossingFixed = false;
      LassoCount = 0;
      WindowCrossing = false;
      State = cstSelecting;  // the window's corner is MouseDownPos
    }
    return;
  }
  PressHit = true;
  const TDrawObjectList& now = GetSelection();
  if (now.Count() == 0 || (now.Count() == 1 && IsInsideDragExempt(now.First()))) {
    State = cstNone;
    return;
  }
  GripObject = nullptr;
  GripIndex = -1;
  StartMoveDrag();
}

void TCADCanvas::StartMoveDrag() {
  State = cstMoving;
  GripDragging = false;
  auto record = std::make_unique<TSetPositionsCommand>(GetSelection().Items());
  record->CaptureOld();
  MoveRecord = std::move(record);
  ExcludeSelectionFromBatches();
}

void TCADCanvas::CommitDragMove() {
  if (!MoveRecord) return;
  std::unique_ptr<TCommand> record = std::move(MoveRecord);
  if (auto* moves = dynamic_cast<TSetPositionsCommand*>(record.get())) {
    moves->CaptureNew();
    if (moves->Changed()) {
      UndoManager->AddExecuted(std::move(record));
      Modified();
    }
  }
  InvalidateSpatialIndex();
}

// ===========================================================================
// Move
// ===========================================================================

void TCADCanvas::MouseMove(TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  const bool buttonHeld = (Shift & kButtons) != 0;
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);

  if (UcsIconDragging()) {
    UcsIconMouseMove(X, Y);
    Invalidate();
    return;
  }
  if (!buttonHeld) UpdateArrayGripHover(pt);
  if (IsEditingMText()) MTextEditDragMove(Shift, X, Y);

  // Fly mode: the pointer turns the camera (the first move anchors it).
  if (Camera.Mode == cmFly) {
    if (!FlyAnchorValid) {
      FlyAnchor = pt;
      FlyAnchorValid = true;
      return;
    }
    const int dx = X - FlyAnchor.X, dy = Y - FlyAnchor.Y;
    FlyAnchor = pt;
    Camera.FlyYaw -= 0.2 * dx;
    Camera.FlyPitch = std::clamp(Camera.FlyPitch - 0.2 * dy, -89.0, 89.0);
    const double yaw = Camera.FlyYaw * kDegToRad, pitch = Camera.FlyPitch * kDegToRad;
    Camera.Direction = TPoint3D{std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), std::sin(pitch)};
    UpdateCameraMatrix(Camera);
    Invalidate();
    return;
  }
  FlyAnchorValid = false;

  if (CurrentTool == dtOrbit && Orbiting) {
    CentreCameraOnExtents(this, false);
    OrbitCameraBy(X - OrbitLastPos.X, Y - OrbitLastPos.Y);
    OrbitLastPos = pt;
    Invalidate();
    return;
  }
  if (CurrentTool == dtOrbit && OrbitToolPan) {
    PanCameraBy(X - OrbitLastPos.X, Y - OrbitLastPos.Y);
    OrbitLastPos = pt;
    Invalidate();
    return;
  }
  if (ShiftOrbit) {
    if (pt != OrbitLastPos) {
      if (!F3DMode)
        Enter3DView();
      else
        CentreCameraOnExtents(this, false);
      OrbitCameraBy(X - OrbitLastPos.X, Y - OrbitLastPos.Y);
      Invalidate();
    }
    OrbitLastPos = pt;
    return;
  }

  if (ViewCubeMouseMove(X, Y)) Invalidate();
  if (State != cstPanning) {
    bool wasHovered = false;
    if (UcsGizmoMouseMove(X, Y, wasHovered)) {
      Invalidate();
      return;
    }
    if (wasHovered) Invalidate();
  }

  // A pan drag.
  if (State == cstPanning && (MouseIsDown || OrbitToolPan || (Shift & (ssLeft | ssMiddle)) != 0)) {
    const TPoint delta{X - LastMousePos.X, Y - LastMousePos.Y};
    const bool moved = delta.X != 0 || delta.Y != 0;
    if (ActiveViewport == nullptr) {
      if (CursorShape != crHandPoint) SetCursorShape(crHandPoint);
      if (moved) {
        if (!F3DMode)
          PanByPixels(delta);
        else
          PanCameraBy(delta.X, delta.Y);
        LastMousePos = pt;
        Invalidate();
      }
    } else if (!ActiveViewport->IsViewLocked()) {
      if (moved && FView.ScaleX != 0.0 && FView.ScaleY != 0.0) {
        const double viewScale = ActiveViewport->GetViewScale();
        ActiveViewport->SetViewCenter(ActiveViewport->GetViewCenterX() + (-delta.X * viewScale) / FView.ScaleX,
                                      ActiveViewport->GetViewCenterY() + (delta.Y * viewScale) / FView.ScaleY);
      }
      LastMousePos = pt;
      Invalidate();
    }
  }

  // A window opened by a click follows the pointer.
  if (WindowAwaitingSecondClick && !buttonHeld && State == cstSelecting) {
    WindowCrossing = X < WindowStart.X;
    Invalidate();
  }

  // Drags with a button held (a grip drag started from a menu follows the
  // pointer without one).
  if ((buttonHeld || (GripDragging && MouseIsDown)) && State > cstPointAdding) {
    if (State == cstSelecting) {
      WindowCrossing = X < MouseDownPos.X;
      if ((PickAuto & 4) != 0 && PickDrag != 0) {
        if (!LassoActive && MovedAtLeast(pt, MouseDownPos, kLassoStart)) {
          LassoActive = true;
          if (!LassoCrossingFixed) LassoCrossing = X < MouseDownPos.X ? 1 : 0;
          LassoPoints.assign(64, TPoint{});
          LassoPoints[0] = MouseDownPos;
          LassoCount = 1;
        }
        if (LassoActive && LassoCount > 0 &&
            MovedAtLeast(pt, LassoPoints[static_cast<std::size_t>(LassoCount - 1)], kLassoStep)) {
          if (LassoCount >= static_cast<int>(LassoPoints.size()))
            LassoPoints.resize(std::max<std::size_t>(64, LassoPoints.size() * 2));
          LassoPoints[static_cast<std::size_t>(LassoCount++)] = pt;
        }
      }
      Invalidate();
    } else if (State == cstMoving && !Within(pt, MouseDownPos, kClickSlop)) {
      if (!GripDragging) {
        if (GetSelection().Count() > 0) {
          const TPoint3D a = ScreenToWorld(LastMousePos), b = ScreenToWorld(pt);
          MoveSelection(TPoint3D{b.X - a.X, b.Y - a.Y, b.Z - a.Z});
        }
      } else {
        DragGripTo(pt);
      }
    }
  }

  if (!buttonHeld) UpdateCursorPoint(pt, Shift);
  if (State == cstPanning) CurrentSnap = TOsnapResultClear;

  if (pt == LastMousePos) return;
  LastMousePos = pt;

  // Selection previews.
  const bool previews = SelectionPreviewEnabled(WaitingForSelection);
  if (State == cstSelecting && previews) {
    if (LassoActive) {
      const std::size_t used =
          static_cast<std::size_t>(std::clamp(LassoCount, 0, static_cast<int>(LassoPoints.size())));
      PreviewPolygonSelection(
          std::vector<TPoint>(LassoPoints.begin(), LassoPoints.begin() + static_cast<std::ptrdiff_t>(used)),
          LassoCrossing);
    } else if (WindowAwaitingSecondClick) {
      PreviewRectSelection(WindowStart, pt, X < WindowStart.X ? 1 : 0);
    } else if (buttonHeld && MovedAtLeast(pt, MouseDownPos, kLassoStart)) {
      PreviewRectSelection(MouseDownPos, pt, X < MouseDownPos.X ? 1 : 0);
    }
  }

  // The hover highlight.
  if (State == cstNone && CurrentTool == dtNone && !WaitingForPoint && !buttonHeld && previews)
    UpdateHoverCandidates(pt);
  else if (WaitingForPoint)
    CancelHoverTip();

  // Idle moves repaint on the repaint timer's tick, everything else now.
  if (State == cstNone && !WaitingForPoint && !WaitingForSelection && !buttonHeld) {
    if (!IdleRepaintPending) {
      IdleRepaintPending = true;
      RepaintTimerEnabled = true;
    }
  } else {
    Invalidate();
  }
}

void TCADCanvas::UpdateCursorPoint(const TPoint& ScreenPt, TShiftState Shift) {
  const bool request = IsPointInputActive();
  // Object snap (searched again only after a move of a few pixels).
  if (!OsnapEnabled || !request) {
    CurrentSnap = TOsnapResultClear;
  } else if (MovedAtLeast(ScreenPt, SnapSearchPos, kSnapSearchStep)) {
    UpdateObjectSnap(ScreenPt);
    SnapSearchPos = ScreenPt;
  }
  // The base point: the snap, the grid or the UCS plane.
  const bool snapped = OsnapEnabled && request && CurrentSnap.Found;
  TPoint3D planePoint;
  ScreenToUcsPlane(planePoint, ScreenPt);
  if (snapped) {
    CursorPoint = CurrentSnap.Point;
  } else {
    CursorPoint = planePoint;
    if (SnapMode && DrawingVars->DraftingSettings.snapType == 0) SnapToGrid(CursorPoint, CursorPoint);
  }
  // The nearest snap competes with tracking.
  TrackingUsed = false;
  const bool nearest = snapped && CurrentSnap.Kind == ostNearest;
  if (nearest) CursorPoint = planePoint;
  const bool trackable = nearest || !snapped;

  if (!request) {
    ResetTrackingDisplay();
  } else {
    UpdateTrackingAcquisition(ScreenPt, ScreenToWorld(ScreenPt), (Shift & ssShift) != 0);
    TPoint3D locked;
    bool dropsTracking = false;
    if (State != cstDrawing) {
      // A command's point request.
      if (trackable) {
        if (CommandBaseValid && OrthoMode)
          ApplyOrtho(CursorPoint, CommandBasePoint, CursorPoint);
        else if (CommandBaseValid)
          TrackFromCommandBase(CommandBasePoint);
        else
          ResolveTracking(false, CursorPoint, false, UcsXAxisAngle() * 180.0 / std::numbers::pi);
      }
      if (DynamicInputLockedPoint(locked, dropsTracking)) {
        CursorPoint = locked;
        if (dropsTracking) {
          TrackingUsed = false;
          TrackHit.Found = false;
        }
      }
      if (nearest) ArbitrateNearestSnap();
    } else {
      // A built-in tool's point.
      TPoint3D base;
      const bool hasBase = GetSnapBasePoint(base);
      if (nearest && OrthoMode && hasBase) CursorPoint = CurrentSnap.Point;
      if (OrthoMode && hasBase) {
        ApplyOrtho(CursorPoint, base, CursorPoint);
      } else if (trackable && CurrentTool != dtViewport) {
        if (hasBase && ToolObject != nullptr && ToolObject->PointCount() > 0)
          TrackFromToolVertex();
        else if (!hasBase)
          ResolveTracking(false, CursorPoint, false, UcsXAxisAngle() * 180.0 / std::numbers::pi);
        else
          TrackFromCommandBase(base);
        if (nearest) ArbitrateNearestSnap();
      }
      if (DynamicInputLockedPoint(locked, dropsTracking)) {
        CursorPoint = locked;
        if (dropsTracking) {
          TrackingUsed = false;
          TrackHit.Found = false;
        }
      }
    }
  }
  if (ToolObject != nullptr) UpdateToolRubberBand();
}

void TCADCanvas::ArbitrateNearestSnap() {
  const double scale = FView.ScaleX > 0.0 ? FView.ScaleX : 1.0;
  const double d = std::hypot(CursorPoint.X - CurrentSnap.Point.X, CursorPoint.Y - CurrentSnap.Point.Y);
  if (TrackingUsed && d > kNearestSlopPx / scale) {
    CurrentSnap = TOsnapResultClear;  // tracking wins
  } else {
    TrackingUsed = false;
    CursorPoint = CurrentSnap.Point;
  }
}

void TCADCanvas::UpdateToolRubberBand() {
  TDrawObject* e = ToolObject.get();
  switch (CurrentTool) {
    case dtLine:
      if (auto* line = dynamic_cast<TCADLine*>(e); line != nullptr && line->PointCount() >= 2)
        line->SetPoint(1, CursorPoint);
      break;
    case dtCircle:
      if (auto* circle = dynamic_cast<TCADCircle*>(e)) {
        const TPoint3D c = circle->GetCenter();
        circle->Radius =
            std::sqrt((CursorPoint.X - c.X) * (CursorPoint.X - c.X) + (CursorPoint.Y - c.Y) * (CursorPoint.Y - c.Y) +
                      (CursorPoint.Z - c.Z) * (CursorPoint.Z - c.Z));
      }
      break;
    case dtEllipse:
      if (auto* ellipse = dynamic_cast<TCADEllipse*>(e); ellipse != nullptr && ellipse->PointCount() >= 1) {
        const TPoint3D c = ellipse->GetCenter();
        const double dx = CursorPoint.X - c.X, dy = CursorPoint.Y - c.Y;
        if (ellipse->PointCount() == 1) {
          ellipse->RadiusX = std::hypot(dx, dy);
          if (ellipse->RadiusX > 1e-9) ellipse->Rotation = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        } else {
          const double r = ellipse->Rotation * kDegToRad;
          ellipse->RadiusY = std::fabs(-dx * std::sin(r) + dy * std::cos(r));
        }
        ellipse->UpdateBounds();
      }
      break;
    case dtRectangle:
    case dtArrow:
      if (e->PointCount() >= 2 && (dynamic_cast<TCADRectangle*>(e) != nullptr || dynamic_cast<TCADArrow*>(e) != nullptr))
        e->SetPoint(1, CursorPoint);
      break;
    case dtXLine:
      if (dynamic_cast<TCADXLine*>(e) != nullptr && e->PointCount() >= 2) e->MoveGrip(1, CursorPoint);
      break;
    default:
      // The text frame and viewport tools follow the cursor here as their
      // entities arrive; the other tools' previews are painted from
      // ToolObject and CursorPoint.
      break;
  }
}

// ===========================================================================
// Camera drags of the 3-D view
// ===========================================================================

void TCADCanvas::OrbitCameraBy(int DX, int DY) {
  const double t = Camera.Roll * kDegToRad;
  const double dAz = -(DY * std::sin(t) + DX * std::cos(t)) / 2.0;
  const double dEl = (DY * std::cos(t) - DX * std::sin(t)) / 2.0;
  Camera.Yaw += dAz;
  Camera.Pitch = std::clamp(Camera.Pitch + dEl, -90.0, 90.0);
  if (Camera.Yaw >= 360.0)
    Camera.Yaw -= 360.0;
  else if (Camera.Yaw < 0.0)
    Camera.Yaw += 360.0;
  UpdateCameraMatrix(Camera);
}

void TCADCanvas::PanCameraBy(int DX, int DY) {
  if (FView.ScaleX == 0.0 || FView.ScaleY == 0.0) return;
  const double u = DX / FView.ScaleX, v = -DY / FView.ScaleY;
  const auto& m = Camera.ViewMatrix.M;
  Camera.Target.X -= m[1][0] * v + m[0][0] * u;
  Camera.Target.Y -= m[1][1] * v + m[0][1] * u;
  Camera.Target.Z -= m[1][2] * v + m[0][2] * u;
}

// ===========================================================================
// Release
// ===========================================================================

void TCADCanvas::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  if (Button == mbRight && PopupShown) {
    PopupShown = false;
    return;
  }
  if (Button == mbLeft && SpecialSnapTookClick) {
    SpecialSnapTookClick = false;
    return;
  }
  if (Button == mbLeft) {
    RestoreOsnapOverride();
    ResetSnapCycle();
  }
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  MTextEditMouseUp();
  MouseIsDown = false;

  if (Button == mbLeft && UcsIconDragging()) {
    UcsIconMouseUp(X, Y);
    return;
  }
  if (CyclePending) {
    CyclePending = false;
    if (Button == mbLeft && Within(pt, CyclePos, kCycleSlop)) {
      SelectionCyclingClick(CyclePos, CycleAdd);
      return;
    }
  }
  if (CurrentTool == dtOrbit) {
    Orbiting = false;
    OrbitToolPan = false;
    return;
  }
  ViewCubeMouseUp(Button, X, Y);
  if (UcsGizmoMouseUp(Button, X, Y)) return;

  if (Button == mbMiddle) {
    // A drag is no first click of a double click.
    if (!Within(pt, MouseDownPos, kClickSlop)) LastMiddleClickTick = 0;
    if (ShiftOrbit) {
      ShiftOrbit = false;
      return;
    }
    if (MiddlePan) {
      MiddlePan = false;
      if (ResumeToolAfterPan && CurrentTool != dtNone)
        State = cstDrawing;
      else if (WindowAwaitingSecondClick)
        State = cstSelecting;
      else
        State = cstNone;
      ResumeToolAfterPan = false;
      SetCursorShape(crNone);
      DoStateChanged();
      return;
    }
  }

  switch (State) {
    case cstSelecting:
      SelectingRelease(Shift, X, Y);
      break;
    case cstMoving:
      if (GripDragging) {
        CommitGripMove();
        if (GripObject != nullptr) {
          GripObject->EndUpdate();
          if (RetainedGeometry) ReincludeInBatches(GripObject);
        }
      } else {
        CommitDragMove();
        ReincludeSelectionInBatches();
      }
      GripDragging = false;
      State = cstNone;
      if (ObjectInspector != nullptr && GripObject != nullptr) ShowInInspector(GripObject);
      Invalidate();
      break;
    case cstPanning:
      if (!MiddlePan) {
        State = cstNone;
        SetCursorShape(crNone);
        if (CtrlPanPending && Within(pt, MouseDownPos, kClickSlop)) PickArrayItemAt(pt);
      }
      CtrlPanPending = false;
      break;
    default:
      break;
  }
}

void TCADCanvas::SelectingRelease(TShiftState Shift, int X, int Y) {
  const TPoint pt{X, Y};
  const bool removeFlag = (Shift & ssShift) != 0 || SelectRemoveMode;
  if (LassoActive) {
    FinishLasso(removeFlag);
  } else if (!Within(pt, MouseDownPos, kClickSlop)) {
    WindowCrossing = X < MouseDownPos.X;
    SelectInRect(TPoint{std::min(MouseDownPos.X, X), std::min(MouseDownPos.Y, Y)},
                 TPoint{std::max(MouseDownPos.X, X), std::max(MouseDownPos.Y, Y)}, WindowCrossing, removeFlag);
  } else if (!PressHit) {
    if (!PickAt(pt, removeFlag) && (PickAuto & 1) != 0 && PickDrag != 1) {
      // The window stays open for its opposite corner.
      WindowAwaitingSecondClick = true;
      WindowStart = MouseDownPos;
      Invalidate();
      return;
    }
  }
  State = cstNone;
  Invalidate();
}

// ===========================================================================
// Wheel, enter and leave
// ===========================================================================

bool TCADCanvas::DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos) {
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos);
  const bool zoomIn = (GetZoomWheel() == 1) != (WheelDelta > 0);
  const double step = WheelZoomStep();
  const double f = zoomIn ? step : 1.0 / step;

  if (F3DMode) {
    // The camera comes closer; the drawing point under the pointer stays.
    const TPoint3D w0 = ScreenToWorld(MousePos);
    Camera.Distance /= f;
    const double cx = (FView.MinX + FView.MaxX) / 2.0, cy = (FView.MinY + FView.MaxY) / 2.0;
    const double hw = (FView.MaxX - FView.MinX) / (2.0 * f), hh = (FView.MaxY - FView.MinY) / (2.0 * f);
    FView.MinX = cx - hw;
    FView.MaxX = cx + hw;
    FView.MinY = cy - hh;
    FView.MaxY = cy + hh;
    FitView();
    const TPoint3D w1 = ScreenToWorld(MousePos);
    Camera.Target.X += w0.X - w1.X;
    Camera.Target.Y += w0.Y - w1.Y;
    Camera.Target.Z += w0.Z - w1.Z;
    DoViewportChanged();
    Invalidate();
    return true;
  }

  if (ActiveViewport != nullptr) {
    DebugLogFmt("Wheel", "Redirecting zoom to active viewport Scale=%.4f", ActiveViewport->GetViewScale());
    if (!ActiveViewport->IsViewLocked()) {
      const double scale = ActiveViewport->GetViewScale();
      ActiveViewport->SetViewScale(zoomIn ? scale / step : scale * step);
      RequestRepaint();
      Invalidate();
    }
    return true;
  }

  DebugLogFmt("Wheel", "Paper zoom path. ActiveVP=%s Scale=%.4f", "no", FView.ScaleX);
  const TPoint3D p = ScreenToWorld(MousePos);
  RecordViewChange(true);
  ZoomAboutPoint(p, f);
  return true;
}

void TCADCanvas::MouseEnter() {
  MouseInside = true;
  if (State != cstPanning) SetCursorShape(crNone);
  Invalidate();
}

void TCADCanvas::MouseLeave() {
  MouseInside = false;
  SetCursorShape(crDefault);
  Invalidate();
}

// ===========================================================================
// Typed points as presses
// ===========================================================================

void TCADCanvas::InjectToolPress(bool RightButton) {
  MouseDown(RightButton ? mbRight : mbLeft, velmo::ssNone, kInjectedPosition, kInjectedPosition);
}
