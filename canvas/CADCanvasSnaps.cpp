// TCADCanvas, object snaps: the snap search for the pointer and the current
// snap it leaves, Tab cycling through the candidates, one-shot overrides, the
// special snaps (temporary tracking point, from, mid between two points,
// point filters), the state around deferred perpendicular and tangent snaps,
// and the snap marker.
//
// The search itself (ObjectSnap.h) and the deferred-snap geometry
// (DeferredSnap.h) keep no state; what lives from one pointer move to the
// next is here, as plain values: CurrentSnap and the cycle list hold points,
// the deferred records hold geometry, never entity pointers, so nothing read
// later can refer to an entity freed meanwhile.
#include <cmath>

#include "canvas/CADCanvas.h"
#include "canvas/ObjectSnap.h"
#include "entities/CADDrawingVars.h"

namespace {

constexpr TColor clMsgBlack = 0x000000;

bool ToolDrawsItself(TDrawTool Tool) {
  return Tool == dtPolyline || Tool == dtSpline || Tool == dtTSLine || Tool == dtMultiline || Tool == dt3DPolyline;
}

}  // namespace

// ===========================================================================
// The search
// ===========================================================================

double TCADCanvas::SnapViewScale(TViewportParams& View) const {
  GetViewportParams(View);
  return View.ScaleX <= 1e-4 ? 1e-4 : View.ScaleX;
}

bool TCADCanvas::SnapIncludesDrawing() const {
  return ToolObject != nullptr && ToolObject->PointCount() >= 1 && ToolDrawsItself(CurrentTool);
}

void TCADCanvas::UpdateObjectSnap(const TPoint& ScreenPos) {
  if (SnapCycleIndex >= 0) {
    const double dx = static_cast<double>(ScreenPos.X) - SnapCyclePos.X;
    const double dy = static_cast<double>(ScreenPos.Y) - SnapCyclePos.Y;
    if (OsnapEnabled && std::hypot(dx, dy) <= OsnapAperture) return;
    ResetSnapCycle();
  }
  DeferredPending = false;
  DeferredPairResolved = false;
  if (!OsnapEnabled) {
    CurrentSnap = TOsnapResultClear;
    return;
  }
  TPoint3D base;
  const bool hasBase = SnapExcludeObject == nullptr && GetSnapBasePoint(base);
  const TPoint3D cursor = ScreenToWorld(ScreenPos);
  TViewportParams view;
  const double scale = SnapViewScale(view);
  const double apertureWorld = OsnapAperture / scale;
  const double apertureSq = static_cast<double>(OsnapAperture) * OsnapAperture;
  TDrawObjectList candidates{false};
  ObjectsNearPoint(cursor, &candidates, apertureWorld);
  const bool includeDrawing = SnapIncludesDrawing();
  CurrentSnap = FindObjectSnap(ScreenPos, view, cursor, OsnapTypes, &candidates, apertureWorld, apertureSq,
                               SnapExcludeObject, SnapExcludeVertex, ToolObject.get(), includeDrawing, hasBase, base);
  if (!CurrentSnap.Found && (DrawingVars->DraftingSettings.os3DMode & 1) == 0)
    CurrentSnap = CollectFaceSplineSnapPoints(ScreenPos, view, DrawingVars->DraftingSettings.os3DMode, &candidates,
                                              SnapExcludeObject, apertureSq);
  if (CurrentSnap.Found || SnapExcludeObject != nullptr) return;
  if (!((DeferredSnapsEnabled && !hasBase) || DeferredAcquired)) return;
  TDeferredSnap record;
  TPoint3D nearPoint;
  if (!FindDeferredSnap(cursor, OsnapTypes, &candidates, nullptr, record, nearPoint, apertureWorld)) return;
  if (!DeferredAcquired) {
    DeferredPending = true;
    DeferredCandidate = record;
    CurrentSnap.Point = nearPoint;
  } else {
    TPoint3D first, second;
    if (ResolveDeferredPair(AcquiredDeferred, record, first, second)) {
      DeferredPairResolved = true;
      DeferredPairFirst = first;
      CurrentSnap.Point = second;
    }
  }
  if (DeferredPending || DeferredPairResolved) {
    CurrentSnap.Kind = record.Kind;
    CurrentSnap.ScreenPoint = WorldToScreen(CurrentSnap.Point);
    CurrentSnap.Found = true;
  }
}

bool TCADCanvas::GetSnapBasePoint(TPoint3D& P) {
  P = TPoint3D{};
  if (State == cstDrawing && (CurrentTool == dtRectangle || CurrentTool == dtMText || CurrentTool == dtViewport))
    return false;
  if (DeferredAcquired && ToolObject != nullptr && ToolObject->PointCount() == 1) return false;
  if (State == cstDrawing && ToolObject != nullptr && ToolObject->PointCount() > 0) {
    P = ToolObject->GetPoint(ToolBaseVertexIndex());
    return true;
  }
  if (WaitingForPoint && CommandBaseValid && !DeferredAcquired) {
    P = CommandBasePoint;
    return true;
  }
  return false;
}

void TCADCanvas::SetCommandBasePoint(bool Valid, const TPoint3D& P) {
  CommandBaseValid = Valid;
  CommandBasePoint = Valid ? P : TPoint3D{};
  if (!Valid) SetRelativePolarBase(false, 0.0);
}

// ===========================================================================
// Tab cycling
// ===========================================================================

void TCADCanvas::ResetSnapCycle() {
  SnapCycleIndex = -1;
  SnapCycleCandidates.clear();
}

bool TCADCanvas::CycleObjectSnap() {
  if (!OsnapEnabled || !IsPointInputActive()) return false;
  if (SnapCycleIndex < 0) {
    TPoint3D base;
    const bool hasBase = SnapExcludeObject == nullptr && GetSnapBasePoint(base);
    const TPoint3D cursor = ScreenToWorld(LastMousePos);
    TViewportParams view;
    const double scale = SnapViewScale(view);
    const double apertureWorld = OsnapAperture / scale;
    const double apertureSq = static_cast<double>(OsnapAperture) * OsnapAperture;
    TDrawObjectList candidates{false};
    ObjectsNearPoint(cursor, &candidates, apertureWorld);
    SnapCycleCandidates = CollectSnapCandidates(LastMousePos, view, cursor, OsnapTypes, &candidates, apertureWorld,
                                                apertureSq, SnapExcludeObject, SnapExcludeVertex, ToolObject.get(),
                                                SnapIncludesDrawing(), hasBase, base);
    if (SnapCycleCandidates.size() < 2) {
      SnapCycleCandidates.clear();
      return false;
    }
    SnapCycleIndex = 0;
    if (CurrentSnap.Found)
      for (std::size_t i = 0; i < SnapCycleCandidates.size(); ++i)
        if (SnapCycleCandidates[i].ScreenPoint == CurrentSnap.ScreenPoint) {
          SnapCycleIndex = static_cast<int>((i + 1) % SnapCycleCandidates.size());
          break;
        }
    SnapCyclePos = LastMousePos;
  } else {
    SnapCycleIndex = (SnapCycleIndex + 1) % static_cast<int>(SnapCycleCandidates.size());
  }
  CurrentSnap = SnapCycleCandidates[static_cast<std::size_t>(SnapCycleIndex)];
  CursorPoint = CurrentSnap.Point;
  DeferredPending = false;
  DeferredPairResolved = false;
  Invalidate();
  return true;
}

// ===========================================================================
// Overrides
// ===========================================================================

void TCADCanvas::SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Msg) {
  TDraftingSettings& s = DrawingVars->DraftingSettings;
  if (!OsnapOverrideActive) {
    SavedOsnapEnabled = OsnapEnabled;
    SavedOsnapTypes = OsnapTypes;
    Saved3DOsMode = s.os3DMode;
  }
  OsnapOverrideActive = true;
  if (Mode3D < 0) {
    OsnapEnabled = !Types.IsEmpty();
    OsnapTypes = Types;
    s.os3DMode |= 1;
  } else {
    OsnapEnabled = Mode3D != 0;
    OsnapTypes = TOsnapTypes{};
    s.os3DMode = Mode3D;
  }
  CurrentSnap = TOsnapResultClear;
  SnapSearchPos = TPoint{-100000, -100000};
  if (!Msg.empty()) DoMessage(Msg, clMsgBlack, false);
  Invalidate();
}

void TCADCanvas::RestoreOsnapOverride() {
  if (!OsnapOverrideActive) return;
  OsnapOverrideActive = false;
  OsnapEnabled = SavedOsnapEnabled;
  OsnapTypes = SavedOsnapTypes;
  DrawingVars->DraftingSettings.os3DMode = Saved3DOsMode;
  CurrentSnap = TOsnapResultClear;
  SnapSearchPos = TPoint{-100000, -100000};
  Invalidate();
}

// ===========================================================================
// Special snaps
// ===========================================================================

namespace {

struct TSpecialSnapText {
  const char* Start;
  const char* Second;
};

// By mode 1..9.
constexpr TSpecialSnapText kSpecialSnaps[9] = {
    {"_tt Specify temporary OTRACK point:", ""},
    {"_from Base point:", "<Offset>:"},
    {"_m2p First point of mid:", "Second point of mid:"},
    {".X of", "(need YZ):"},
    {".Y of", "(need XZ):"},
    {".Z of", "(need XY):"},
    {".XY of", "(need Z):"},
    {".XZ of", "(need Y):"},
    {".YZ of", "(need X):"},
};

}  // namespace

bool TCADCanvas::SpecialSnapPending() const { return SpecialSnapMode != 0; }

void TCADCanvas::StartSpecialSnap(int Mode) {
  SpecialSnapMode = Mode;
  SpecialSnapStep = 0;
  if (Mode >= 1 && Mode <= 9) DoMessage(kSpecialSnaps[Mode - 1].Start, clMsgBlack, false);
}

void TCADCanvas::CancelSpecialSnap() {
  SpecialSnapMode = 0;
  SpecialSnapStep = 0;
}

bool TCADCanvas::ApplySpecialSnapClick() {
  const TPoint3D p = CursorPoint;
  const int mode = SpecialSnapMode;
  if (mode < 1 || mode > 9) {
    CancelSpecialSnap();
    return true;
  }
  switch (mode) {
    case 1: {
      TTrackRay ray;
      InitTrackRay(ray, 2, p, "Temporary track point", 0.0);
      TrackPoints.push_back(ray);
      TempTrackingActive = true;
      CancelSpecialSnap();
      return false;
    }
    case 2:
      LastPoint = p;
      LastPointValid = true;
      DoMessage(kSpecialSnaps[1].Second, clMsgBlack, false);
      CancelSpecialSnap();
      return false;
    default:
      break;
  }
  if (SpecialSnapStep == 0) {
    SpecialSnapFirst = p;
    SpecialSnapStep = 1;
    DoMessage(kSpecialSnaps[mode - 1].Second, clMsgBlack, false);
    return false;
  }
  TPoint3D r = p;
  if (mode == 3) {
    r = TPoint3D{(SpecialSnapFirst.X + p.X) / 2.0, (SpecialSnapFirst.Y + p.Y) / 2.0, (SpecialSnapFirst.Z + p.Z) / 2.0};
  } else {
    // Modes 4..9: .X .Y .Z .XY .XZ .YZ take those coordinates from the first
    // point.
    static constexpr bool kX[6] = {true, false, false, true, true, false};
    static constexpr bool kY[6] = {false, true, false, true, false, true};
    static constexpr bool kZ[6] = {false, false, true, false, true, true};
    const int k = mode - 4;
    if (kX[k]) r.X = SpecialSnapFirst.X;
    if (kY[k]) r.Y = SpecialSnapFirst.Y;
    if (kZ[k]) r.Z = SpecialSnapFirst.Z;
  }
  CursorPoint = r;
  CancelSpecialSnap();
  return true;
}

// ===========================================================================
// Deferred perpendicular and tangent snaps
// ===========================================================================

void TCADCanvas::SetTrackingEnabled(bool On) {
  DeferredSnapsEnabled = On;
  if (!On) DeferredPending = false;
}

bool TCADCanvas::AcquireTrackingPoint() {
  if (!DeferredSnapsEnabled || !DeferredPending || !CurrentSnap.Found) return false;
  AcquiredDeferred = DeferredCandidate;
  DeferredAcquired = true;
  DeferredPending = false;
  return true;
}

bool TCADCanvas::ApplyTracking(const TPoint3D& P, TPoint3D& Q) {
  Q = P;
  if (!DeferredAcquired) return false;
  if (DeferredPairResolved && CurrentSnap.Found && std::fabs(P.X - CurrentSnap.Point.X) <= 1e-9 &&
      std::fabs(P.Y - CurrentSnap.Point.Y) <= 1e-9) {
    Q = DeferredPairFirst;
    return true;
  }
  return ResolveDeferredSnap(AcquiredDeferred, P, Q);
}

void TCADCanvas::ClearTracking() {
  DeferredAcquired = false;
  DeferredPending = false;
  DeferredPairResolved = false;
}

// ===========================================================================
// The marker
// ===========================================================================

void TCADCanvas::DrawSnapMarker(const TOsnapResult& Snap, TColor Color, int Size) {
  if (!Snap.Found || FPaintDevice == nullptr) return;
  DrawOsnapMarker(FPaintDevice->FrameRC(), Snap, Color, Size);
}
