// TCADCanvas, dynamic input: the prompt and two input fields beside the
// cursor while a point is asked for. The user types into the command line;
// Tab (or ',' and '<' after a number) locks the typed value of the field it
// leaves and moves to the other field; the locks constrain the cursor on
// every move; Enter completes the point from the typed and locked values.
// Fields read distance and angle (mode 0), X and Y (mode 1) or width and
// height (mode 2). Settings: DYNMODE, DYNPROMPT, DYNINFOTIPS, DYNPICOORDS,
// DYNPIFORMAT, DYNPIVIS.
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/CanvasPaintDevice.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr TColor clError = 0x0000FF;

bool SameXY(const TPoint3D& A, const TPoint3D& B) { return A.X == B.X && A.Y == B.Y; }

bool StartsWithLetter(const std::string& S) {
  return !S.empty() && std::isalpha(static_cast<unsigned char>(S[0])) != 0;
}

// Up to 17 significant digits, "." as decimal separator.
std::string CoordText(double V) { return velmo::FloatToStrGeneral(V, 17); }

}  // namespace

// A typed field value: blanks trimmed; with CommaIsDecimal a comma counts as
// the decimal point.
bool ParseDynamicInputNumber(std::string_view Text, bool CommaIsDecimal, double& Value) {
  std::string t = velmo::Trim(Text);
  if (t.empty()) return false;
  if (CommaIsDecimal)
    for (char& c : t)
      if (c == ',') c = '.';
  return velmo::TryStrToFloat(t, Value) && std::isfinite(Value);
}

// ===========================================================================
// Settings of the running command and the queries
// ===========================================================================

TDraftingSettings TCADCanvas::DynSettings() const {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  return s;
}

void TCADCanvas::SetCommandDynamicInput(bool Enabled, bool HasBase, const TPoint3D& Base) {
  CmdDynEnabled = Enabled;
  CmdDynHasBase = Enabled && HasBase;
  if (HasBase) CmdDynBase = Base;
}

void TCADCanvas::SetCommandWidthHeightInput(bool On, double Angle) {
  CmdDynWidthHeight = On;
  CmdDynAngle = Angle;
}

bool TCADCanvas::GetCommandDynamicInputBase(TPoint3D& Base, bool& HasCommandBase) const {
  HasCommandBase = CmdDynHasBase;
  const TDraftingSettings s = DynSettings();
  if (!(s.dynMode > 0 && CmdDynEnabled && WaitingForPoint && !F3DMode && !DeferredAcquired)) return false;
  if (CmdDynHasBase) {
    Base = CmdDynBase;
    return true;
  }
  if ((s.dynMode & 1) == 0) return false;
  Base = LastPointValid ? LastPoint : TPoint3D{};
  return true;
}

bool TCADCanvas::GetDynamicInputBase(TPoint3D& Base) const {
  const TDraftingSettings s = DynSettings();
  if (s.dynMode > 0 && State == cstDrawing && (RubberBandUsesToolBase || !RubberBandActive())) {
    if ((CurrentTool == dtLine || CurrentTool == dtPolyline) && ToolObject != nullptr &&
        ToolObject->PointCount() > 0 && !F3DMode) {
      Base = ToolObject->GetPoint(CurrentTool == dtLine ? 0 : ToolObject->PointCount() - 1);
      return true;
    }
  }
  bool hasCommandBase = false;
  return GetCommandDynamicInputBase(Base, hasCommandBase);
}

int TCADCanvas::GetDynamicInputMode() const {
  TPoint3D base;
  bool hasCommandBase = false;
  const bool command = GetCommandDynamicInputBase(base, hasCommandBase);
  if (CmdDynWidthHeight && CmdDynHasBase && command) return 2;
  if (DynCartesianForced || (command && !hasCommandBase)) return 1;
  const TDraftingSettings s = DynSettings();
  return ((s.dynMode & 2) == 0 && s.dynPiFormat != 0) ? 1 : 0;
}

bool TCADCanvas::DynamicInputRelativeDefault() const {
  const TDraftingSettings s = DynSettings();
  if (s.dynPiCoords != 0 || (s.dynMode & 1) == 0) return false;
  TPoint3D base;
  bool hasCommandBase = false;
  return GetCommandDynamicInputBase(base, hasCommandBase) && hasCommandBase;
}

bool TCADCanvas::IsDynamicInputLocked(TPoint3D& Base) const {
  if (!DynLocks.Locked[0] && !DynLocks.Locked[1]) return false;
  return GetDynamicInputBase(Base) && SameXY(Base, DynLockBase);
}

int TCADCanvas::DynamicInputEditField() const {
  TPoint3D base;
  return GetDynamicInputBase(base) && SameXY(base, DynLockBase) ? DynEditField : 0;
}

bool TCADCanvas::DynamicInputLockedPoint(TPoint3D& P, bool& DropsTracking) const {
  TPoint3D base;
  DropsTracking = false;
  if (!IsDynamicInputLocked(base)) return false;
  P = ApplyDynamicInputLocks(DynLocks, base, CursorPoint);
  DropsTracking = DynLocks.Kind != 0 || DynLocks.Locked[1];
  return true;
}

TPoint3D TCADCanvas::ApplyDynamicInputLocks(const TDynInputLocks& L, const TPoint3D& BaseWorld,
                                            const TPoint3D& PointWorld) const {
  TUcsFrame frame;
  GetActiveUcs(frame);
  TPoint3D r;
  ApplyDynInputLocksInUcs(r, L, frame, BaseWorld, PointWorld);
  return r;
}

// ===========================================================================
// Actions
// ===========================================================================

void TCADCanvas::ResetDynamicInput(bool ClearCommandLine) {
  const bool wasSet = DynLocks.Locked[0] || DynLocks.Locked[1] || DynEditField != 0;
  DynCartesianForced = false;
  DynLocks.Locked = {false, false};
  DynLocks.Relative = false;
  DynLockText1.clear();
  DynLockText2.clear();
  DynEditField = 0;
  if (wasSet && ClearCommandLine && CommandLine != nullptr) CommandLine->SetInputText("");
}

bool TCADCanvas::DynamicInputTab(const std::string& Text, std::string& Next) {
  TPoint3D base;
  if (!GetDynamicInputBase(base)) return false;
  const int mode = GetDynamicInputMode();
  if (!SameXY(base, DynLockBase) || mode != DynLocks.Kind) ResetDynamicInput(false);

  std::string t = velmo::Trim(Text);
  bool relative = false, onlyAt = false;
  if (!t.empty() && t[0] == '@') {
    relative = true;
    t.erase(0, 1);
    onlyAt = t.empty();
  } else if (!t.empty() && t[0] == '#') {
    t.erase(0, 1);
  } else if (!t.empty() && mode == 1) {
    relative = DynamicInputRelativeDefault();
  }
  if (!t.empty()) {
    double v = 0.0;
    if (!ParseDynamicInputNumber(t, mode == 0, v)) return false;
    if (mode == 0 && DynEditField == 0 && std::fabs(v) < 1e-12) return false;
    const bool otherLocked = DynEditField == 0 ? DynLocks.Locked[1] : DynLocks.Locked[0];
    if (mode == 1 && !otherLocked) DynLocks.Relative = relative;
    if (DynEditField == 0) {
      DynLocks.Locked[0] = true;
      DynLocks.Values[0] = v;
      DynLockText1 = t;
    } else {
      DynLocks.Locked[1] = true;
      DynLocks.Values[1] = v;
      DynLockText2 = t;
    }
  } else if (onlyAt) {
    return false;
  }
  DynLocks.Kind = mode;
  DynLocks.Angle = CmdDynAngle - UcsXAxisAngle();
  DynLockBase = base;
  DynEditField = 1 - DynEditField;
  // The field entered is edited again: its lock is lifted, its text returns.
  if (DynEditField == 0) {
    DynLocks.Locked[0] = false;
    Next = DynLockText1;
  } else {
    DynLocks.Locked[1] = false;
    Next = DynLockText2;
  }
  if (DynLocks.Relative && mode == 1) Next = "@" + Next;
  MouseMove(velmo::ssNone, LastMousePos.X, LastMousePos.Y);
  Invalidate();
  return true;
}

bool TCADCanvas::DynamicInputSeparator(char Ch, const std::string& Text, std::string& Next) {
  if (Ch != ',' && Ch != '<') return false;
  TPoint3D base;
  if (!GetDynamicInputBase(base) || DynamicInputEditField() != 0) return false;
  const bool polar = GetDynamicInputMode() == 0;
  if (Ch == '<' && !polar) return false;
  std::string t = velmo::Trim(Text);
  if (!t.empty() && t[0] == '@') t.erase(0, 1);
  double v = 0.0;
  if (!ParseDynamicInputNumber(t, Ch == '<' && polar, v)) return false;
  if (Ch == ',' && polar) {
    ResetDynamicInput(false);
    DynCartesianForced = true;
    DynLocks.Kind = 1;
    DynLockBase = base;
  }
  return DynamicInputTab(Text, Next);
}

bool TCADCanvas::DynamicInputEnter(const std::string& Text) {
  TPoint3D base;
  if (!IsDynamicInputLocked(base)) {
    const std::string t = velmo::Trim(Text);
    if (DynamicInputRelativeDefault() && CommandLine != nullptr && !t.empty() &&
        (t[0] == '+' || t[0] == '-' || t[0] == '.' || std::isdigit(static_cast<unsigned char>(t[0])) != 0) &&
        t.find_first_of(",<") != std::string::npos)
      CommandLine->SetInputText("@" + t);
    return false;
  }
  std::string t = velmo::Trim(Text);
  if (StartsWithLetter(t)) {
    // A keyword: the locks go and the command reads the text.
    ResetDynamicInput(false);
    return false;
  }
  TDynInputLocks locks = DynLocks;
  if (!t.empty() && t[0] == '@') t.erase(0, 1);
  TPoint3D point;
  if (locks.Kind == 1 && !t.empty() && DynEditField == 1 && locks.Locked[0] && t.find(',') != std::string::npos) {
    // The user typed a whole coordinate after locking X.
    const std::string whole = (locks.Relative ? "@" : "") + DynLockText1 + "," + t;
    TCoordInputContext context;
    GetCoordinateInputContext(context);
    if (!ParseCoordinateText(whole, base, true, this, context, point)) {
      DoMessage("Invalid point.", clError, false);
      return true;
    }
  } else {
    if (!t.empty()) {
      double v = 0.0;
      if (!ParseDynamicInputNumber(t, locks.Kind == 0, v)) {
        DoMessage("Requires a numeric value.", clError, false);
        return true;
      }
      if (DynEditField == 0) {
        locks.Locked[0] = true;
        locks.Values[0] = v;
      } else {
        locks.Locked[1] = true;
        locks.Values[1] = v;
      }
    }
    point = ApplyDynamicInputLocks(locks, base, locks.Kind == 2 ? ScreenToWorld(LastMousePos) : CursorPoint);
  }
  ResetDynamicInput(false);
  TPoint3D commandBase;
  bool hasCommandBase = false;
  const bool toolDrawing = State == cstDrawing && ToolObject != nullptr && ToolObject->PointCount() > 0;
  if (GetCommandDynamicInputBase(commandBase, hasCommandBase) && !toolDrawing && CommandLine != nullptr) {
    // The command reads "*" coordinates as absolute world coordinates.
    CommandLine->SetInputText("*" + CoordText(point.X) + "," + CoordText(point.Y) + "," + CoordText(point.Z));
    return false;
  }
  FeedTypedPoint(point);
  return true;
}

void TCADCanvas::DynamicInputKeyDown(std::uint16_t& Key, velmo::TShiftState Shift) {
  using velmo::ssAlt;
  using velmo::ssCtrl;
  using velmo::ssShift;
  if (Key == velmo::VK_TAB) {
    if ((Shift & (ssShift | ssAlt | ssCtrl)) == 0 && CycleObjectSnap()) {
      Key = 0;
      return;
    }
    if ((Shift & (ssAlt | ssCtrl)) != 0 || CommandLine == nullptr) return;
    std::string next;
    if (DynamicInputTab(CommandLine->GetInputText(), next)) {
      CommandLine->SetInputText(next);
      Key = 0;
    }
    return;
  }
  if (CommandLine == nullptr) return;
  if (Key == velmo::VK_RETURN) {
    if (DynamicInputEnter(CommandLine->GetInputText())) {
      CommandLine->SetInputText("");
      Key = 0;
    }
  } else if (Key == velmo::VK_ESCAPE) {
    ResetDynamicInput(false);
  }
}

bool TCADCanvas::DynamicInputKeyPress(char Key) {
  if (CommandLine == nullptr) return false;
  std::string next;
  if (!DynamicInputSeparator(Key, CommandLine->GetInputText(), next)) return false;
  CommandLine->SetInputText(next);
  return true;
}

void TCADCanvas::GetDynamicInputHint(std::string& S) const {
  S.clear();
  const TDraftingSettings s = DynSettings();
  if (s.dynMode <= 0 || s.dynInfoTips == 0 || s.dynPrompt == 0) return;
  TPoint3D base;
  if (GetDynamicInputBase(base)) {
    switch (GetDynamicInputMode()) {
      case 2: S = "Tab: next field   width, height"; break;
      case 1: S = "Tab: next field   @ : from the last point"; break;
      default: S = "Tab: next field   , : X,Y   < : angle"; break;
    }
  } else if (IsPointInputActive()) {
    S = "Type x,y";
    if (LastPointValid) S += "   @dx,dy   @dist<angle";
  }
}

// ===========================================================================
// The overlay
// ===========================================================================

void TCADCanvas::BuildDynamicInputView(TDynInputView& V) const {
  V = TDynInputView{};
  const TDraftingSettings s = DynSettings();
  if (s.dynMode <= 0) return;
  const bool pointInput = IsPointInputActive();
  std::string prompt = CommandLine != nullptr ? velmo::Trim(CommandLine->PromptText) : std::string();
  if ((!pointInput && velmo::SameTextAscii(prompt, "Command:")) || s.dynPrompt == 0) prompt.clear();
  const std::string typed = CommandLine != nullptr ? CommandLine->GetInputText() : std::string();
  TPoint3D base;
  const bool hasBase = GetDynamicInputBase(base);
  TPoint3D lockBase;
  const bool locked = IsDynamicInputLocked(lockBase);
  const int editing = DynamicInputEditField();
  TPoint3D commandBasePoint;
  bool hasCommandBase = false;
  const bool toolWithVertices = State == cstDrawing && ToolObject != nullptr && ToolObject->PointCount() > 0;
  const bool commandBase = GetCommandDynamicInputBase(commandBasePoint, hasCommandBase) && !toolWithVertices;
  V.Prompt = prompt;
  V.PointInput = pointInput;

  std::string f1, f2;
  const auto length = [this](double D) {
    std::string t;
    FormatLength(t, D);
    return t;
  };
  const auto angle = [this](double A) {
    std::string t;
    FormatAngle(t, A);
    return t;
  };
  if (hasBase && (!typed.empty() || locked || editing == 1 || commandBase)) {
    V.Fields = true;
    V.Mode = GetDynamicInputMode();
    TPoint3D c, b;
    WorldToUcs(CursorPoint, c);
    WorldToUcs(base, b);
    const double dx = c.X - b.X, dy = c.Y - b.Y;
    bool relative = false;
    switch (V.Mode) {
      case 2: {
        const double wx = CursorPoint.X - base.X, wy = CursorPoint.Y - base.Y;
        const double ca = std::cos(CmdDynAngle), sa = std::sin(CmdDynAngle);
        V.Width = wx * ca + wy * sa;
        V.Height = -wx * sa + wy * ca;
        f1 = length(std::fabs(V.Width));
        f2 = length(std::fabs(V.Height));
        break;
      }
      case 1:
        relative = locked ? DynLocks.Relative
                          : ((!typed.empty() && typed[0] == '@' && editing == 0) || DynamicInputRelativeDefault());
        if (relative) {
          f1 = "@" + length(dx);
          f2 = length(dy);
        } else {
          f1 = length(c.X);
          f2 = length(c.Y);
        }
        break;
      default: {
        double a = 0.0;
        if (std::fabs(dx) > 1e-12 || std::fabs(dy) > 1e-12) {
          a = std::atan2(dy, dx);
          if (a < 0.0) a += 2.0 * std::numbers::pi;
        }
        f1 = length(std::hypot(dx, dy));
        f2 = "< " + angle(a);
        break;
      }
    }
    if (locked && DynLocks.Locked[0]) {
      f1 = (V.Mode == 1 && DynLocks.Relative ? "@" : "") + DynLockText1;
      V.Locked1 = true;
    }
    if (locked && DynLocks.Locked[1]) {
      f2 = DynLockText2;
      V.Locked2 = true;
    }
    if (editing == 0 && !typed.empty()) f1 = typed;
    if (editing == 1 && !typed.empty()) f2 = typed;
    V.ActiveField = editing;
  } else if (!typed.empty()) {
    f1 = typed;
  } else if ((s.dynMode & 1) != 0 && (s.dynPiVis == 2 || (s.dynPiVis == 1 && pointInput))) {
    if (toolWithVertices && (s.dynMode & 2) != 0) {
      // Dimensional input speaks for the tool.
    } else if (toolWithVertices && s.dynPiCoords == 0) {
      const TPoint3D v = ToolObject->GetPoint(CurrentTool == dtLine ? 0 : ToolObject->PointCount() - 1);
      TPoint3D c, b;
      WorldToUcs(CursorPoint, c);
      WorldToUcs(v, b);
      const double dx = c.X - b.X, dy = c.Y - b.Y;
      if (s.dynPiFormat != 0) {
        f1 = "@" + length(dx);
        f2 = length(dy);
      } else {
        double a = std::atan2(dy, dx);
        if (a < 0.0) a += 2.0 * std::numbers::pi;
        f1 = length(std::hypot(dx, dy));
        f2 = "< " + angle(a);
      }
    } else {
      TPoint3D c;
      WorldToUcs(CursorPoint, c);
      f1 = length(c.X);
      f2 = length(c.Y);
    }
  }
  V.Field1 = f1;
  V.Field2 = f2;
  GetDynamicInputHint(V.Hint);
  V.Base = base;
}

void TCADCanvas::PaintDynamicInput() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || !device->HasOverlayFont()) return;
  TDynInputView v;
  BuildDynamicInputView(v);
  const std::string typed = CommandLine != nullptr ? CommandLine->GetInputText() : std::string();
  if (v.Field1.empty() || !(v.PointInput || !typed.empty())) return;
  TPoint anchor = (!v.PointInput || v.Locked1 || v.Locked2) ? LastMousePos : WorldToScreen(CursorPoint);
  int x = anchor.X + 18, y = anchor.Y + 30;
  if (TrackHit.Found) y += 20;
  int w = 0, h = 0, rowHeight = 0;
  constexpr TOverlayColor prompt{51, 51, 51, 255}, field{41, 69, 107, 255}, active{51, 107, 184, 255},
      lockedColour{140, 92, 20, 255}, hint{33, 33, 33, 255};
  if (!v.Prompt.empty()) {
    DrawOverlayTextBox(x, y, v.Prompt, prompt, 0xFFFFFF, w, h);
    x += w + 12;
    rowHeight = h + 9;
  }
  const auto fieldColour = [&](int Index, bool Locked) {
    if (Locked) return lockedColour;
    return v.Fields && v.ActiveField == Index ? active : field;
  };
  if (v.Fields && v.Mode == 2) {
    // Width and height beside the edges of the rectangle being sized.
    const double ca = std::cos(CmdDynAngle), sa = std::sin(CmdDynAngle);
    const TPoint3D mid{v.Base.X + ca * v.Width / 2.0, v.Base.Y + sa * v.Width / 2.0, v.Base.Z};
    const TPoint3D side{v.Base.X + ca * v.Width - sa * v.Height / 2.0, v.Base.Y + sa * v.Width + ca * v.Height / 2.0,
                        v.Base.Z};
    const TPoint p1 = WorldToScreen(mid), p2 = WorldToScreen(side);
    DrawOverlayTextBox(p1.X - 12, p1.Y + 6, v.Field1, fieldColour(0, v.Locked1), 0xFFFFFF, w, h);
    if (!v.Field2.empty()) DrawOverlayTextBox(p2.X + 8, p2.Y - 6, v.Field2, fieldColour(1, v.Locked2), 0xFFFFFF, w, h);
  } else {
    DrawOverlayTextBox(x, y, v.Field1, fieldColour(0, v.Locked1), 0xFFFFFF, w, h);
    x += w + 12;
    rowHeight = std::max(rowHeight, h + 9);
    if (!v.Field2.empty()) DrawOverlayTextBox(x, y, v.Field2, fieldColour(1, v.Locked2), 0xFFFFFF, w, h);
  }
  if (!v.Prompt.empty() && !v.Hint.empty()) DrawOverlayTextBox(anchor.X + 18, y + rowHeight, v.Hint, hint, 0xC8C8C8, w, h);
}
