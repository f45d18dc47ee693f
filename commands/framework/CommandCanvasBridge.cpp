#include "commands/framework/CommandCanvasBridge.h"

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADDrawingVarsTables.h"
#include "entities/DrawObject.h"
#include "entities/Ucs.h"

namespace velmo {

TCommandCanvasBridge::TCommandCanvasBridge(TCADCanvas* ACanvas) : FCanvas(ACanvas) {}

TCommandCanvasBridge::~TCommandCanvasBridge() { DetachCanvas(); }

void TCommandCanvasBridge::DetachCanvas() {
  if (FCanvas != nullptr && DownHook) {
    FCanvas->OnMouseDown = nullptr;
    FCanvas->OnMouseMove = nullptr;
    // The running command's object request leaves with it: nobody would
    // remove its pick filter or the area it was collecting afterwards.
    FCanvas->ClearPickFilter();
    FCanvas->ClearSelectionWindow();
  }
  if (FCanvas != nullptr) {
    FCanvas->WaitingForPoint = false;
    FCanvas->WaitingForSelection = false;
    FCanvas->CommandBaseValid = false;
  }
  FCanvas = nullptr;
}

TPoint3D TCommandCanvasBridge::LastPoint() const { return FCanvas != nullptr ? FCanvas->LastPoint : FLastPoint; }

bool TCommandCanvasBridge::LastPointValid() const {
  return FCanvas != nullptr ? FCanvas->LastPointValid : FLastPointValid;
}

void TCommandCanvasBridge::SetLastPoint(const TPoint3D& P) {
  if (FCanvas != nullptr) {
    FCanvas->SetLastPoint(P);
    return;
  }
  FLastPoint = P;
  FLastPointValid = true;
}

TPoint3D TCommandCanvasBridge::CursorPoint() const {
  return FCanvas != nullptr ? FCanvas->CursorPoint : FCursorPoint;
}

void TCommandCanvasBridge::SetCursorPoint(const TPoint3D& P) {
  if (FCanvas != nullptr)
    FCanvas->CursorPoint = P;
  else
    FCursorPoint = P;
}

bool TCommandCanvasBridge::ParseCoordinateText(const std::string& Text, TPoint3D& P) {
  if (FCanvas == nullptr) return ParseWorldCoordinateText(Text, FLastPoint, FLastPointValid, nullptr, P);
  TCoordInputContext context;
  FCanvas->GetCoordinateInputContext(context);
  return ::ParseCoordinateText(Text, FCanvas->LastPoint, FCanvas->LastPointValid, FCanvas, context, P);
}

TPoint TCommandCanvasBridge::WorldToScreen(const TPoint3D& P) {
  return FCanvas != nullptr ? FCanvas->WorldToScreen(P) : TPoint{};
}

bool TCommandCanvasBridge::ApplyTracking(const TPoint3D& Cursor, TPoint3D& P) {
  P = Cursor;
  return FCanvas != nullptr && FCanvas->ApplyTracking(Cursor, P);
}

bool TCommandCanvasBridge::TrackingOn() { return FCanvas != nullptr && FCanvas->DeferredAcquired; }

bool TCommandCanvasBridge::ToolRunning() const {
  if (FCanvas == nullptr || FCanvas->CurrentTool == dtNone) return false;
  // The tool of a command's rubber band belongs to that command.
  return !FCanvas->RubberBandActive();
}

bool TCommandCanvasBridge::EnterTypedPoint(const std::string& Text) {
  return FCanvas != nullptr && FCanvas->EnterTypedPoint(Text);
}

void TCommandCanvasBridge::EnterToTool() {
  if (FCanvas != nullptr) FCanvas->FinishToolByEnter();
}

void TCommandCanvasBridge::EndTool() {
  if (FCanvas == nullptr) return;
  FCanvas->ToolObject.reset();
  FCanvas->CurrentTool = dtNone;
  FCanvas->Invalidate();
}

// WAITING (built-in tool switching).
bool TCommandCanvasBridge::SetCurrentTool(TDrawTool /*Tool*/) { return false; }

// WAITING (built-in tool switching).
bool TCommandCanvasBridge::StartWipeoutTool() { return false; }

void TCommandCanvasBridge::SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Echo) {
  OsnapOverrideActive = true;
  OsnapOverrideTypes = Types;
  if (FCanvas != nullptr) FCanvas->SetOsnapOverride(Types, Mode3D, Echo);
}

void TCommandCanvasBridge::RestoreOsnapOverride() {
  OsnapOverrideActive = false;
  OsnapOverrideTypes = TOsnapTypes{};
  if (FCanvas != nullptr) FCanvas->RestoreOsnapOverride();
}

void TCommandCanvasBridge::StartSpecialSnap(int Mode) {
  SpecialSnapMode = Mode;
  if (FCanvas != nullptr) FCanvas->StartSpecialSnap(Mode);
}

bool TCommandCanvasBridge::TypedPointForSpecialSnap(TPoint3D& P) {
  if (FCanvas == nullptr || !FCanvas->SpecialSnapPending()) return true;
  FCanvas->CursorPoint = P;
  const bool use = FCanvas->ApplySpecialSnapClick();
  SpecialSnapMode = FCanvas->SpecialSnapMode;
  if (use) P = FCanvas->CursorPoint;
  FCanvas->Invalidate();
  return use;
}

void TCommandCanvasBridge::CancelSpecialSnap() {
  SpecialSnapMode = 0;
  if (FCanvas != nullptr) FCanvas->CancelSpecialSnap();
}

void TCommandCanvasBridge::SetRubberBandFrom(bool On, const TPoint3D& P) {
  RubberBandOn = On;
  RubberBandFrom = P;
}

void TCommandCanvasBridge::SetPointPromptState(bool APointPrompt, bool HasBase, const TPoint3D& Base) {
  PointPrompt = APointPrompt;
  TrackingBaseValid = HasBase;
  TrackingBase = HasBase ? Base : TPoint3D{};
  if (FCanvas != nullptr) {
    FCanvas->WaitingForPoint = APointPrompt;
    FCanvas->SetCommandBasePoint(HasBase, TrackingBase);
  }
}

void TCommandCanvasBridge::SetSelectionPromptState(bool On) {
  SelectionPrompt = On;
  if (FCanvas != nullptr) FCanvas->WaitingForSelection = On;
}

void TCommandCanvasBridge::SetBaseValue(bool On, double Value) {
  BaseValueOn = On;
  BaseValue = Value;
}

void TCommandCanvasBridge::StartRubberBand(TDrawTool Kind, TRubberBandCallback Callback, const void* Owner) {
  FRubberBandOwner = Owner;
  if (FCanvas != nullptr) {
    FCanvas->StartRubberBand(Kind, std::move(Callback));
    return;
  }
  FPolarBaseFlag = false;
  FRubberBandKind = Kind;
  FRubberBandCallback = std::move(Callback);
}

void TCommandCanvasBridge::StopRubberBand(const void* Owner) {
  if (Owner != nullptr && Owner != FRubberBandOwner) return;
  FRubberBandOwner = nullptr;
  SetTrackingEnabled(false);
  ClearTracking();
  if (FCanvas != nullptr) {
    const bool wasActive = FCanvas->RubberBandActive();
    FCanvas->StopRubberBand();
    // The canvas's tool switch drops the temporary entity with the tool.
    if (wasActive) FCanvas->SetTempObject(nullptr);
    FCanvas->Invalidate();
    return;
  }
  FRubberBandKind = dtNone;
  FRubberBandCallback = nullptr;
  FPolarBaseFlag = false;
  FTempObject.reset();
}

bool TCommandCanvasBridge::RubberBandActive() const {
  return FCanvas != nullptr ? FCanvas->RubberBandActive() : FRubberBandKind != dtNone;
}

TDrawTool TCommandCanvasBridge::RubberBandKind() const {
  return FCanvas != nullptr ? FCanvas->RubberBandKind : FRubberBandKind;
}

TDrawObject* TCommandCanvasBridge::RubberBandPreview(const TPoint3D& Cursor) const {
  if (!RubberBandActive()) return nullptr;
  const TRubberBandCallback& callback = FCanvas != nullptr ? FCanvas->RubberBandCallback : FRubberBandCallback;
  return callback ? callback(Cursor) : nullptr;
}

void TCommandCanvasBridge::SetTempObject(std::unique_ptr<TDrawObject> Entity) {
  if (FCanvas == nullptr) {
    FTempObject = std::move(Entity);
    return;
  }
  FCanvas->SetTempObject(std::move(Entity));
  FCanvas->Invalidate();
}

TDrawObject* TCommandCanvasBridge::TempObject() const {
  return FCanvas != nullptr ? FCanvas->ToolObject.get() : FTempObject.get();
}

void TCommandCanvasBridge::SetPolarBaseFlag(bool On) {
  if (FCanvas != nullptr)
    FCanvas->RubberBandUsesToolBase = On;
  else
    FPolarBaseFlag = On;
}

bool TCommandCanvasBridge::PolarBaseFlag() const {
  return FCanvas != nullptr ? FCanvas->RubberBandUsesToolBase : FPolarBaseFlag;
}

void TCommandCanvasBridge::SetTrackingEnabled(bool On) {
  FTrackingEnabled = On;
  if (FCanvas != nullptr) FCanvas->SetTrackingEnabled(On);
}

bool TCommandCanvasBridge::AcquireTrackingPoint() { return FCanvas != nullptr && FCanvas->AcquireTrackingPoint(); }

void TCommandCanvasBridge::ClearTracking() {
  if (FCanvas != nullptr) FCanvas->ClearTracking();
}

void TCommandCanvasBridge::SetLastSegmentAngle(bool Known, double Angle) {
  LastSegmentAngleKnown = Known;
  LastSegmentAngle = Known ? Angle : 0.0;
  if (FCanvas != nullptr) FCanvas->SetRelativePolarBase(Known, LastSegmentAngle);
}

void TCommandCanvasBridge::BeginRubberWindow(const TPoint& ScreenCorner) {
  RubberWindowOn = true;
  RubberWindowCorner = ScreenCorner;
  if (FCanvas != nullptr) FCanvas->ShowZoomWindowRect(ScreenCorner);
}

void TCommandCanvasBridge::EndRubberWindow() {
  RubberWindowOn = false;
  if (FCanvas != nullptr) FCanvas->HideZoomWindowRect();
}

void TCommandCanvasBridge::DrawSelectionBox(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G,
                                            std::uint8_t B, bool Dashed, std::uint8_t FillAlpha) {
  if (FCanvas != nullptr) FCanvas->DrawSelectionBox(P1, P2, R, G, B, Dashed, FillAlpha);
}

void TCommandCanvasBridge::DrawRubberLine(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G,
                                          std::uint8_t B, bool Dotted) {
  if (FCanvas != nullptr) FCanvas->DrawRubberLine(P1, P2, R, G, B, Dotted);
}

TDrawObject* TCommandCanvasBridge::PickObjectOfClasses(const TPoint& ScreenPt, int Aperture,
                                                       const TPickClassTest& Accept) {
  if (FCanvas == nullptr) return nullptr;
  TPickFilterFunc filter;
  if (Accept) filter = [&Accept](TDrawObject* E) { return Accept(E); };
  return FCanvas->PickObjectAt(ScreenPt, Aperture, {}, filter);
}

void TCommandCanvasBridge::ClearPickFilter() {
  if (FCanvas != nullptr) FCanvas->ClearPickFilter();
}

bool TCommandCanvasBridge::RejectByPickFilter(TDrawObject* Entity) {
  return FCanvas != nullptr && FCanvas->RejectByPickFilter(Entity);
}

bool TCommandCanvasBridge::RequestDragPreview() { return FCanvas != nullptr && FCanvas->RequestDragPreview(); }

void TCommandCanvasBridge::ClearUcsPreview() {
  if (FCanvas != nullptr) FCanvas->ClearUcsPreview();
}

void TCommandCanvasBridge::SuppressContextMenu() {
  ContextMenuSuppressed = true;
  if (FCanvas != nullptr) FCanvas->SuppressContextMenu();
}

bool TCommandCanvasBridge::TypedPick() const { return FCanvas != nullptr ? FCanvas->PickTyped : FTypedPick; }

void TCommandCanvasBridge::SetTypedPick(bool On) {
  if (FCanvas != nullptr)
    FCanvas->PickTyped = On;
  else
    FTypedPick = On;
}

TDrawObject* TCommandCanvasBridge::ForcedPick() const {
  return FCanvas != nullptr ? FCanvas->ForcedPick : FForcedPick;
}

void TCommandCanvasBridge::SetForcedPick(TDrawObject* Entity) {
  if (FCanvas != nullptr)
    FCanvas->ForcedPick = Entity;
  else
    FForcedPick = Entity;
}

void TCommandCanvasBridge::SetSelectionPreview(const std::vector<TPoint>& ScreenPts, int /*LastIndex*/, int Kind,
                                               bool Rectangle) {
  if (FCanvas != nullptr) FCanvas->SetSelectionWindow(ScreenPts, Kind, Rectangle);
}

void TCommandCanvasBridge::ClearSelectionPreview() {
  if (FCanvas != nullptr) FCanvas->ClearSelectionWindow();
}

TDrawObject* TCommandCanvasBridge::PickOtherObjectAt(const TPoint& ScreenPt, int Aperture) {
  return FCanvas != nullptr ? FCanvas->PickOtherObjectAt(ScreenPt, Aperture, nullptr, nullptr) : nullptr;
}

void TCommandCanvasBridge::SelectInRect(const TPoint& TopLeft, const TPoint& BottomRight, bool Crossing, bool Remove) {
  if (FCanvas == nullptr) return;
  if (!Remove) {
    // Added by the canvas's PICKADD rule, as a pick at the prompt is.
    FCanvas->SelectInRect(TopLeft, BottomRight, Crossing, false);
    return;
  }
  // The canvas's rectangle removes with Shift under PICKADD 1 or 2 only;
  // under PICKADD 0 or 3 Shift adds. The prompt's remove mode always
  // removes, so the rectangle runs under PICKADD 2 for the call.
  velmo::TRestoreValue keepPickAdd(FCanvas->PickAdd);
  if (FCanvas->PickAdd != 1 && FCanvas->PickAdd != 2) FCanvas->PickAdd = 2;
  FCanvas->SelectInRect(TopLeft, BottomRight, Crossing, true);
}

void TCommandCanvasBridge::SelectByPolygon(const std::vector<TPoint3D>& Pts, int Kind, bool Remove) {
  if (FCanvas != nullptr) FCanvas->SelectByPolygon(Pts, Kind, Remove);
}

bool TCommandCanvasBridge::IsObjectPickable(TDrawObject* Entity) {
  return FCanvas != nullptr && FCanvas->IsObjectPickable(Entity);
}

bool TCommandCanvasBridge::FindGroup(const std::string& Name, std::vector<std::string>& Handles) {
  Handles.clear();
  const TCADGroup* group =
      FCanvas != nullptr && FCanvas->DrawingVars ? FCanvas->DrawingVars->Groups.Find(Name) : nullptr;
  if (group == nullptr) return false;
  Handles = group->Members;
  return true;
}

int TCommandCanvasBridge::PickFirst() { return FCanvas != nullptr ? FCanvas->PickFirst : 1; }

bool TCommandCanvasBridge::RemoveMode() const { return FCanvas != nullptr && FCanvas->SelectRemoveMode; }

void TCommandCanvasBridge::SetRemoveMode(bool On) {
  if (FCanvas != nullptr) FCanvas->SelectRemoveMode = On;
}

void TCommandCanvasBridge::InstallMouseHooks(TMouseDownHook Down, TMouseMoveHook Move) {
  DownHook = std::move(Down);
  MoveHook = std::move(Move);
  if (FCanvas == nullptr) return;
  FCanvas->OnMouseDown = [this](TCADCanvas*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MouseDown(Button, Shift, X, Y);
  };
  FCanvas->OnMouseMove = [this](TCADCanvas*, TShiftState Shift, int X, int Y) { MouseMove(Shift, X, Y); };
}

void TCommandCanvasBridge::RemoveMouseHooks() {
  if (FCanvas != nullptr && DownHook) {
    FCanvas->OnMouseDown = nullptr;
    FCanvas->OnMouseMove = nullptr;
  }
  DownHook = nullptr;
  MoveHook = nullptr;
}

void TCommandCanvasBridge::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (DownHook) DownHook(Button, Shift, X, Y);
}

void TCommandCanvasBridge::MouseMove(TShiftState Shift, int X, int Y) {
  if (MoveHook) MoveHook(Shift, X, Y);
}

std::vector<std::string> TCommandCanvasBridge::BridgeWaits() {
  return {
      "EndTool, SetCurrentTool, StartWipeoutTool: the canvas's built-in tool switching",
      "rubber band, base value: the canvas's point-prompt state",
  };
}

}  // namespace velmo
