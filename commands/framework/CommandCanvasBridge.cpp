#include "commands/framework/CommandCanvasBridge.h"

#include "canvas/CADCanvas.h"
#include "core/DrawObject.h"
#include "core/Layer.h"
#include "core/NumberText.h"

namespace velmo {
namespace {

// Two or three comma-separated numbers ("." decimal separator, blanks
// around a number allowed).
bool ParseFields(std::string_view Text, double (&V)[3], int& Count) {
  Count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = Text.find(',', start);
    const std::string_view field =
        TrimView(Text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (Count == 3) return false;
    if (!TryStrToFloat(field, V[Count])) return false;
    ++Count;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return Count >= 2;
}

}  // namespace

TCommandCanvasBridge::TCommandCanvasBridge(TCADCanvas* ACanvas) : FCanvas(ACanvas) {}

TCommandCanvasBridge::~TCommandCanvasBridge() = default;

void TCommandCanvasBridge::SetLastPoint(const TPoint3D& P) {
  LastPoint = P;
  LastPointValid = true;
}

// Interim reading of typed points, until the canvas's coordinate reader
// (with the UCS, polar forms, the world-frame "*" and survey point numbers)
// replaces it: "x,y" and "x,y,z" absolute, "@dx,dy" and "@dx,dy,dz" relative
// to the last point, in the world frame; a two-field absolute point keeps the
// last point's elevation. Every other text is no point.
bool TCommandCanvasBridge::ParseCoordinateText(const std::string& Text, TPoint3D& P) {
  P = TPoint3D{};
  std::string_view t = TrimView(Text);
  if (t.empty()) return false;
  bool relative = false;
  if (t.front() == '#') {
    t.remove_prefix(1);
  } else if (t.front() == '@') {
    if (!LastPointValid) return false;
    relative = true;
    t.remove_prefix(1);
  }
  double v[3] = {0.0, 0.0, 0.0};
  int count = 0;
  if (!ParseFields(t, v, count)) return false;
  if (relative) {
    P = TPoint3D{LastPoint.X + v[0], LastPoint.Y + v[1], LastPoint.Z + (count == 3 ? v[2] : 0.0)};
  } else {
    const double z = count == 3 ? v[2] : (LastPointValid ? LastPoint.Z : 0.0);
    P = TPoint3D{v[0], v[1], z};
  }
  return true;
}

// WAITING (view): the canvas has no view transform yet.
TPoint TCommandCanvasBridge::WorldToScreen(const TPoint3D& /*P*/) { return TPoint{}; }

// WAITING (object-snap tracking).
bool TCommandCanvasBridge::ApplyTracking(const TPoint3D& Cursor, TPoint3D& P) {
  P = Cursor;
  return false;
}

// WAITING (object-snap tracking).
bool TCommandCanvasBridge::TrackingOn() { return false; }

bool TCommandCanvasBridge::ToolRunning() const { return FCanvas != nullptr && FCanvas->CurrentTool != dtNone; }

// WAITING (built-in tools): no built-in tool takes typed points yet.
bool TCommandCanvasBridge::EnterTypedPoint(const std::string& /*Text*/) { return false; }

// WAITING (built-in tools).
void TCommandCanvasBridge::EnterToTool() {}

// Until the canvas switches tools itself: the tool is dropped and the view
// repainted.
void TCommandCanvasBridge::EndTool() {
  if (FCanvas == nullptr) return;
  FCanvas->CurrentTool = dtNone;
  FCanvas->Invalidate();
}

void TCommandCanvasBridge::SetOsnapOverride(TOsnapTypes Types, int /*Mode3D*/, const std::string& Echo) {
  OsnapOverrideActive = true;
  OsnapOverrideTypes = Types;
  if (FCanvas != nullptr) {
    if (!Echo.empty()) FCanvas->DoMessage(Echo, 0, false);
    FCanvas->Invalidate();
  }
}

void TCommandCanvasBridge::RestoreOsnapOverride() {
  if (!OsnapOverrideActive) return;
  OsnapOverrideActive = false;
  OsnapOverrideTypes = TOsnapTypes{};
  if (FCanvas != nullptr) FCanvas->Invalidate();
}

// The special snap's own prompts belong to the canvas's snap handling.
void TCommandCanvasBridge::StartSpecialSnap(int Mode) { SpecialSnapMode = Mode; }

void TCommandCanvasBridge::CancelSpecialSnap() { SpecialSnapMode = 0; }

void TCommandCanvasBridge::SetRubberBandFrom(bool On, const TPoint3D& P) {
  RubberBandOn = On;
  RubberBandFrom = P;
}

void TCommandCanvasBridge::SetPointPromptState(bool APointPrompt, bool HasBase, const TPoint3D& Base) {
  PointPrompt = APointPrompt;
  TrackingBaseValid = HasBase;
  TrackingBase = HasBase ? Base : TPoint3D{};
}

void TCommandCanvasBridge::SetBaseValue(bool On, double Value) {
  BaseValueOn = On;
  BaseValue = Value;
}

// WAITING (pick filter).
void TCommandCanvasBridge::ClearPickFilter() {}

// WAITING (pick filter).
bool TCommandCanvasBridge::RejectByPickFilter(TDrawObject* /*Entity*/) { return false; }

// WAITING (drag preview).
bool TCommandCanvasBridge::RequestDragPreview() { return false; }

// WAITING (UCS preview).
void TCommandCanvasBridge::ClearUcsPreview() {}

void TCommandCanvasBridge::SuppressContextMenu() { ContextMenuSuppressed = true; }

void TCommandCanvasBridge::SetSelectionPreview(const std::vector<TPoint>& ScreenPts, int /*LastIndex*/, int Kind,
                                               bool Rectangle) {
  SelectionPreviewOn = true;
  SelectionPreviewPoints = ScreenPts;
  SelectionPreviewKind = Kind;
  SelectionPreviewRectangle = Rectangle;
  if (FCanvas != nullptr) FCanvas->Invalidate();
}

void TCommandCanvasBridge::ClearSelectionPreview() {
  if (!SelectionPreviewOn) return;
  SelectionPreviewOn = false;
  SelectionPreviewPoints.clear();
  if (FCanvas != nullptr) FCanvas->Invalidate();
}

// WAITING (picking).
TDrawObject* TCommandCanvasBridge::PickOtherObjectAt(const TPoint& /*ScreenPt*/, int /*Aperture*/) {
  return nullptr;
}

// WAITING (window selection).
void TCommandCanvasBridge::SelectInRect(const TPoint& /*TopLeft*/, const TPoint& /*BottomRight*/,
                                        bool /*Crossing*/, bool /*Remove*/) {}

// WAITING (window selection).
void TCommandCanvasBridge::SelectByPolygon(const std::vector<TPoint3D>& /*Pts*/, int /*Kind*/, bool /*Remove*/) {}

bool TCommandCanvasBridge::IsObjectPickable(TDrawObject* Entity) {
  if (Entity == nullptr || FCanvas == nullptr) return false;
  if (Entity->Handle.empty() || FCanvas->FindObjectByHandle(Entity->Handle) != Entity) return false;
  const TLayer* layer = Entity->Layer;
  return layer == nullptr || (layer->Visible && !layer->Locked && !layer->Frozen);
}

// WAITING (group list).
bool TCommandCanvasBridge::FindGroup(const std::string& /*Name*/, std::vector<std::string>& Handles) {
  Handles.clear();
  return false;
}

// WAITING (canvas PICKFIRST): the application default.
int TCommandCanvasBridge::PickFirst() { return 1; }

bool TCommandCanvasBridge::RemoveMode() const { return FCanvas != nullptr && FCanvas->SelectRemoveMode; }

void TCommandCanvasBridge::SetRemoveMode(bool On) {
  if (FCanvas != nullptr) FCanvas->SelectRemoveMode = On;
}

void TCommandCanvasBridge::InstallMouseHooks(TMouseDownHook Down, TMouseMoveHook Move) {
  DownHook = std::move(Down);
  MoveHook = std::move(Move);
}

void TCommandCanvasBridge::RemoveMouseHooks() {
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
      "ParseCoordinateText: interim reader (absolute and relative x,y[,z] in the world frame) until the "
      "canvas's typed-coordinate reader exists",
      "WorldToScreen: the canvas's view transform",
      "ApplyTracking, TrackingOn: object-snap tracking",
      "EnterTypedPoint, EnterToTool: the built-in drawing tools",
      "EndTool: the canvas's SetCurrentTool",
      "SetOsnapOverride, RestoreOsnapOverride, StartSpecialSnap, CancelSpecialSnap: the canvas's object snaps",
      "last point, cursor point, prompt flags, rubber band, base value: the canvas's point-prompt state",
      "ClearPickFilter, RejectByPickFilter: the canvas's pick filter",
      "RequestDragPreview: the canvas's drag preview",
      "ClearUcsPreview: the canvas's UCS preview",
      "SetSelectionPreview, ClearSelectionPreview: the canvas's selection preview drawing",
      "PickOtherObjectAt: the canvas's picking",
      "SelectInRect, SelectByPolygon: the canvas's window, crossing, polygon and fence selection",
      "IsObjectPickable: the canvas's own test",
      "FindGroup: the drawing's group list",
      "PickFirst: the canvas's PICKFIRST",
      "InstallMouseHooks, RemoveMouseHooks: the canvas's OnMouseDown and OnMouseMove events",
  };
}

}  // namespace velmo
