// TCADCanvas, keyboard: keys pressed while the drawing view has the focus.
// Function keys switch the drafting aids, Esc cancels what runs in a fixed
// order, Enter and Space accept the command line, Delete erases the
// selection, Ctrl+Z and Ctrl+Y undo and redo; printable characters go to
// the command line so that commands can be typed without clicking into it.
// In fly mode eight keys steer the camera instead.
#include <cstdlib>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "entities/CADDrawingVars.h"

using velmo::ssAlt;
using velmo::ssCtrl;
using velmo::ssShift;
using velmo::TShiftState;

namespace {

constexpr TColor clLime = 0x00FF00;  // "on" switches
constexpr TColor clGray = 0x808080;  // "off" switches and cancellations
constexpr TColor clNavy = 0x800000;  // the selection-cycling mode
constexpr TColor clBlue = 0xFF0000;  // the "Command:" prompt

// The keys that steer the camera in fly mode: Shift, Space, A, D, E, Q, S, W.
bool IsFlyKey(std::uint16_t Key) {
  switch (Key) {
    case 16:
    case 32:
    case 65:
    case 68:
    case 69:
    case 81:
    case 83:
    case 87:
      return true;
    default:
      return false;
  }
}

constexpr TShiftState kModifiers = ssShift | ssAlt | ssCtrl;

}  // namespace

// ===========================================================================
// Key down and up
// ===========================================================================

void TCADCanvas::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  // An open in-place editor has the keys.
  if (IsEditingTableCell()) return;
  if (IsEditingMText()) {
    MTextEditKeyDown(Key, Shift);
    return;
  }
  if (Camera.Mode == cmFly) {
    if (IsFlyKey(Key)) FlyKeys[Key & 0xFF] = true;
    if (Key == velmo::VK_ESCAPE) StopFlyMode();
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    return;
  }
  if (OnKeyDown) {
    OnKeyDown(this, Key, Shift);
    if (Key == 0) return;
  }
  if (Key == velmo::VK_ESCAPE && CurrentTool == dtOrbit) {
    CurrentTool = PreviousTool;
    State = cstNone;
    Orbiting = false;
    Invalidate();
    Key = 0;
    return;
  }
  const bool ctrl = (Shift & ssCtrl) != 0;
  switch (Key) {
    case velmo::VK_TAB:
      DynamicInputKeyDown(Key, Shift);
      break;
    case velmo::VK_RETURN:
      if (CommandLine != nullptr) {
        EnterFromView();
        Key = 0;
      }
      break;
    case velmo::VK_ESCAPE:
      EscapeChain();
      Key = 0;
      break;
    case velmo::VK_DELETE:
      EraseSelection();
      Key = 0;
      break;
    case 'E':
      if ((Shift & kModifiers) == ssCtrl) {
        CycleIsoplane();
        Key = 0;
      }
      break;
    case velmo::VK_F1 + 4:  // F5
      CycleIsoplane();
      Key = 0;
      break;
    case 'W':
      if (ctrl && (Shift & ssShift) != 0) {
        ToggleSelectionCyclingMode();
        Invalidate();
        Key = 0;
      }
      break;
    case 'Y':
      if (ctrl) {
        Redo();
        Key = 0;
      }
      break;
    case 'Z':
      if (ctrl) {
        Undo();
        Key = 0;
      }
      break;
    case velmo::VK_F2:
      if (CommandLine != nullptr) CommandLine->ShowHistoryWindow();
      Key = 0;
      break;
    case velmo::VK_F1 + 6:  // F7
      GridVisible = !GridVisible;
      DoMessage(GridVisible ? "<Grid on>" : "<Grid off>", GridVisible ? clLime : clGray, false);
      DoStateChanged();
      Invalidate();
      Key = 0;
      break;
    case velmo::VK_F1 + 7:  // F8
      OrthoMode = !OrthoMode;
      DrawingVars->OrthoMode = OrthoMode;
      if (OrthoMode) {
        // Ortho and polar tracking are never on together.
        SetAutoSnapFlag(8, false);
        DoMessage("<Ortho on>", clLime, false);
      } else {
        DoMessage("<Ortho off>", clGray, false);
      }
      DoStateChanged();
      Invalidate();
      Key = 0;
      break;
    case velmo::VK_F1 + 8:  // F9
      // The drawing's SNAPMODE follows, as every snap switch keeps the two
      // together.
      SnapMode = !SnapMode;
      DrawingVars->SnapMode = SnapMode;
      DoMessage(SnapMode ? "<Snap on>" : "<Snap off>", SnapMode ? clLime : clGray, false);
      DoStateChanged();
      Invalidate();
      Key = 0;
      break;
    case velmo::VK_F1 + 9:  // F10
      TogglePolar();
      Key = 0;
      break;
    default:
      break;
  }
}

void TCADCanvas::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (Camera.Mode == cmFly && IsFlyKey(Key)) FlyKeys[Key & 0xFF] = false;
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// ===========================================================================
// Typed characters
// ===========================================================================

void TCADCanvas::KeyPress(char& Key, TShiftState Shift) {
  if (IsEditingMText()) {
    Key = '\0';
    return;
  }
  if (OnKeyPress) {
    OnKeyPress(this, Key);
    if (Key == '\0') return;
  }
  if (Camera.Mode == cmFly) return;
  // Space during a lasso drag: window, crossing, fence.
  if (Key == ' ' && LassoActive && MouseIsDown) {
    LassoCrossing = (LassoCrossing + 1) % 3;
    LassoCrossingFixed = true;
    Key = '\0';
    Invalidate();
    return;
  }
  if (CommandLine == nullptr || static_cast<unsigned char>(Key) <= 31) return;
  if (Key == ' ' && (Shift & ssShift) != 0 && GetSelectionCycling() != 0 && HoverCount > 1) {
    CycleHoverCandidate();
    Invalidate();
    Key = '\0';
    return;
  }
  if (Key == ' ' && CommandLine->SpaceSubmits()) {
    Key = '\0';
    EnterFromView();
    return;
  }
  if (!DynamicInputKeyPress(Key)) CommandLine->AppendInputChar(Key);
  Key = '\0';
}

bool TCADCanvas::KeyEvent(const velmo::TCanvasKeyEvent& E) {
  std::uint16_t key = E.Key;
  bool used = false;
  if (key != velmo::VK_UNKNOWN) {
    KeyDown(key, E.Shift);
    if (key == 0) return true;
  }
  for (char c : E.Text) {
    char ch = c;
    KeyPress(ch, E.Shift);
    if (ch == '\0') used = true;
  }
  return used;
}

void TCADCanvas::EnterFromView() {
  if (CommandLine == nullptr) return;
  if (DynamicInputEnter(CommandLine->GetInputText()))
    CommandLine->SetInputText("");
  else
    CommandLine->ProcessInput();
}

// ===========================================================================
// Esc
// ===========================================================================

bool TCADCanvas::CommandRunning() const {
  return CommandLink != nullptr && CommandLink->IsCommandActive();
}

void TCADCanvas::EndToolByEsc() {
  CurrentTool = dtNone;
  State = cstNone;
  DoMessage("Command:", clBlue, true);
  Invalidate();
}

bool TCADCanvas::EndImpliedWindow() {
  if (!WindowAwaitingSecondClick && !LassoActive) return false;
  WindowAwaitingSecondClick = false;
  LassoActive = false;
  LassoCount = 0;
  ClearSelectionPreview();
  State = cstNone;
  DoStateChanged();
  Invalidate();
  return true;
}

void TCADCanvas::EscapeChain() {
  ResetDynamicInput(false);
  // A window waiting for its second corner, or a lasso.
  if (EndImpliedWindow()) return;
  if (HasCellSelection()) {
    ClearCellSelection();
    return;
  }
  if (ActiveViewport != nullptr) {
    ActiveViewport = nullptr;
    Invalidate();
    return;
  }
  if (State == cstZooming) {
    ZoomWindowHasFirst = 0;
    HideZoomWindowRect();
    State = cstNone;
    DoStateChanged();
    Invalidate();
    return;
  }
  if (MiddlePan) {
    MiddlePan = false;
    State = cstNone;
    SetCursorShape(crNone);
    DoStateChanged();
    Invalidate();
    return;
  }
  if (CommandRunning()) {
    DoMessage("#CANCEL", 0, false);
    if (CurrentTool != dtNone || ToolObject != nullptr) {
      // The tool goes without telling its receivers.
      PointPickCallback = nullptr;
      BoundaryCallback = nullptr;
      ToolPoints.clear();
      SectionLineTarget = nullptr;
      ToolObject.reset();
      CurrentTool = dtNone;
      State = cstNone;
      Invalidate();
    }
    return;
  }
  switch (CurrentTool) {
    case dtPickSectionLine:
      SectionLineTarget = nullptr;
      CurrentTool = dtNone;
      State = cstNone;
      DoMessage("Section line pick cancelled.", clGray, false);
      EndToolByEsc();
      return;
    case dtPickPoint: {
      CurrentTool = dtNone;
      State = cstNone;
      DoMessage("Point pick cancelled.", clGray, false);
      DoMessage("Command:", clBlue, true);
      auto callback = std::move(PointPickCallback);
      PointPickCallback = nullptr;
      if (callback) callback(this, TPoint3D{}, true);
      Invalidate();
      return;
    }
    case dtWipeout:
    case dtBoundaryPick:
      DoMessage(CurrentTool == dtWipeout ? "WIPEOUT cancelled." : "Boundary pick cancelled.", clGray, false);
      ToolPoints.clear();
      BoundaryCallback = nullptr;
      EndToolByEsc();
      return;
    case dtNone:
      if (ToolObject == nullptr) break;
      [[fallthrough]];
    default:
      ToolObject.reset();
      EndToolByEsc();
      return;
  }
  // Nothing runs: the command framework clears the selection.
  DoMessage("#CANCEL", 0, false);
}

// ===========================================================================
// Drafting toggles of the function keys
// ===========================================================================

void TCADCanvas::TogglePolar() {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  const bool on = (s.autoSnap & 8) == 0;
  SetAutoSnapFlag(8, on);
  if (on) {
    OrthoMode = false;
    DrawingVars->OrthoMode = false;
  }
  DoMessage(on ? "<Polar on>" : "<Polar off>", on ? clLime : clGray, false);
  DoStateChanged();
  Invalidate();
}

void TCADCanvas::CycleIsoplane() {
  static const char* const kSides[3] = {"Left", "Top", "Right"};
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  int next = (s.snapIsoPair + 1) % 3;
  if (next < 0) next = 0;
  s.snapIsoPair = next;
  DrawingVars->SetDraftingSettings(s);
  DoMessage(std::string("<Isoplane ") + kSides[next] + ">", clLime, false);
  DoStateChanged();
  Invalidate();
}

void TCADCanvas::ToggleSelectionCyclingMode() {
  // Every reader of the mode uses its magnitude: the key changes the stored
  // sign, which remembers the mode, and reports the mode.
  const std::int32_t m = GetSelectionCycling();
  const std::int32_t next = m != 0 ? -m : 2;
  SetSelectionCycling(next);
  DoMessage(std::abs(next) == 1 ? "Selection cycling: badge only" : "Selection cycling: badge + list", clNavy, false);
}
