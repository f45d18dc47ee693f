// Input dispatch, object selection and the canvas hooks of the registry.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

using velmo::AsciiUpper;
using velmo::Trim;

const TObjectSnapOverride ObjectSnapOverrides[ObjectSnapOverrideCount] = {
    {"ENDPOINT", 3, ostEndpoint, 0, 0, "_endp of"},
    {"MIDPOINT", 3, ostMidpoint, 0, 0, "_mid of"},
    {"INTERSECTION", 3, ostIntersection, 0, 0, "_int of"},
    {"APPINT", 3, ostApparentInt, 0, 0, "_appint of"},
    {"APPARENT", 4, ostApparentInt, 0, 0, "_appint of"},
    {"EXTENSION", 3, ostExtension, 0, 0, "_ext of"},
    {"CENTER", 3, ostCenter, 0, 0, "_cen of"},
    {"GCENTER", 3, ostGeometricCenter, 0, 0, "_gcen of"},
    {"QUADRANT", 3, ostQuadrant, 0, 0, "_qua of"},
    {"TANGENT", 3, ostTangent, 0, 0, "_tan to"},
    {"PERPENDICULAR", 3, ostPerpendicular, 0, 0, "_per to"},
    {"PARALLEL", 3, ostParallel, 0, 0, "_par to"},
    {"NODE", 3, ostNode, 0, 0, "_nod of"},
    {"INSERTION", 3, ostInsertion, 0, 0, "_ins of"},
    {"NEAREST", 3, ostNearest, 0, 0, "_nea to"},
    {"NONE", 3, ostNone, 1, 0, "_non"},
    {"FROM", 4, ostNone, 2, 2, ""},
    {"TT", 2, ostNone, 2, 1, ""},
    {"M2P", 3, ostNone, 2, 3, ""},
    {"MTP", 3, ostNone, 2, 3, ""},
    {".X", 2, ostNone, 2, 4, ""},
    {".Y", 2, ostNone, 2, 5, ""},
    {".Z", 2, ostNone, 2, 6, ""},
    {".XY", 3, ostNone, 2, 7, ""},
    {".XZ", 3, ostNone, 2, 8, ""},
    {".YZ", 3, ostNone, 2, 9, ""},
};

namespace {

constexpr int kPickAperture = 10;

// The option list between "[" and a later "]" of a prompt; empty when none.
std::string PromptOptions(const std::string& Prompt) {
  const std::size_t open = Prompt.find('[');
  if (open == std::string::npos) return {};
  const std::size_t close = Prompt.find(']', open + 1);
  if (close == std::string::npos) return {};
  return Prompt.substr(open + 1, close - open - 1);
}

bool NamesOption(const TCADCommand& C, const std::string& Word) {
  const std::string options = PromptOptions(C.Prompt);
  if (options.empty()) return false;
  std::string match;
  TCADCommand::MatchOption(match, Word, options);
  return !match.empty();
}

}  // namespace

// ===========================================================================
// Dispatch
// ===========================================================================

void TCADCommandRegistry::DispatchInput(const std::string& Text) {
  TCADCommand* c = ActiveCommand.get();
  if (c == nullptr) return;
  if (c->InputMode == imSelection && SelectionInput(Text)) return;
  if (c->InputMode == imPoint) {
    TPoint3D p;
    if (c->WantsPointFromText() && TryParseTypedPoint(Text, p)) {
      PointFromPick(p, true, velmo::ssNone, 0, 0);
      return;
    }
    if (AsciiUpper(Trim(Text)) == "DRAG" && Bridge().RequestDragPreview()) return;
    if (TryObjectSnapOverride(Text)) return;
  }
  RunCommandMethod(c, Text, false);
  SyncCanvasState();
  CheckFinished();
}

bool TCADCommandRegistry::TryParseTypedPoint(const std::string& Text, TPoint3D& P) {
  TCADCommand* c = ActiveCommand.get();
  const std::string s = Trim(Text);
  if (s.empty()) return false;
  double number = 0.0;
  // A bare number is the command's when it takes numbers at its point
  // prompt; a text with a comma ("5,5") is read as coordinates first.
  if (c != nullptr && c->AcceptNumber && s.find(',') == std::string::npos && TryParseNumber(s, number))
    return false;
  if (Bridge().ParseCoordinateText(s, P)) return true;
  if (c == nullptr || !c->DirectDistance || !Bridge().LastPointValid() || !TryParseNumber(s, number)) return false;
  TPoint3D base = Bridge().LastPoint();
  if (Bridge().TrackingOn() && !Bridge().ApplyTracking(Bridge().CursorPoint(), base)) return false;
  const double dx = Bridge().CursorPoint().X - base.X;
  const double dy = Bridge().CursorPoint().Y - base.Y;
  const double length = std::hypot(dx, dy);
  if (length < 1e-12) return false;
  P = TPoint3D{base.X + dx / length * number, base.Y + dy / length * number, base.Z};
  return true;
}

void TCADCommandRegistry::PointFromPick(const TPoint3D& Picked, bool Typed, velmo::TShiftState Shift, int X, int Y) {
  TCADCommand* c = ActiveCommand.get();
  if (c == nullptr) return;
  // A typed point answers a pending special snap as a click would: it may
  // only advance it (a "from" base, the first of two points).
  TPoint3D P = Picked;
  if (Typed && !Bridge().TypedPointForSpecialSnap(P)) return;
  Bridge().SetLastPoint(P);
  if (Typed) {
    Bridge().RestoreOsnapOverride();
    Bridge().CancelSpecialSnap();
    const TPoint s = Bridge().WorldToScreen(P);
    X = s.X;
    Y = s.Y;
  }
  ++c->PointCount;
  RunCommandOperation(c, [&] { c->PointInput(P, Typed, Shift, X, Y); });
  SyncCanvasState();
  CheckFinished();
}

bool TCADCommandRegistry::TryObjectSnapOverride(const std::string& Text) {
  TCADCommand* c = ActiveCommand.get();
  if (c == nullptr) return false;
  std::string w = AsciiUpper(Trim(Text));
  if (!w.empty() && w.front() == '_') w.erase(0, 1);
  if (w.empty() || c->FreeTextPrompt) return false;
  if (c->IsOwnKeyword(Text)) return false;
  if (NamesOption(*c, w)) return false;
  if (Canvas() == nullptr) return false;
  for (const TObjectSnapOverride& row : ObjectSnapOverrides) {
    const std::size_t keywordLength = std::strlen(row.Keyword);
    if (w.size() < static_cast<std::size_t>(row.MinLength) || w.size() > keywordLength) continue;
    if (std::string_view(row.Keyword).substr(0, w.size()) != w) continue;
    switch (row.Kind) {
      case 0:
        Bridge().SetOsnapOverride(TOsnapTypes{row.SnapBit}, -1, row.Echo);
        break;
      case 1:
        Bridge().SetOsnapOverride(TOsnapTypes{}, -1, row.Echo);
        break;
      default:
        Bridge().StartSpecialSnap(row.SpecialMode);
        break;
    }
    return true;
  }
  return false;
}

// ===========================================================================
// Object selection
// ===========================================================================

int TCADCommandRegistry::SelectionCount() const {
  return Context != nullptr && Context->Canvas != nullptr ? Context->Canvas->GetSelection().Count() : 0;
}

bool TCADCommandRegistry::AtSelectObjectsPrompt() const {
  const TCADCommand* c = ActiveCommand.get();
  if (c == nullptr) return false;
  return c->Prompt.rfind("Select objects", 0) == 0 || c->Prompt.rfind("Remove objects", 0) == 0;
}

void TCADCommandRegistry::SelectionPrompt() {
  TCADCommand* c = ActiveCommand.get();
  if (c == nullptr) return;
  const bool first = SelectionPoints.empty();
  switch (SelectionMode) {
    case 1:
    case 2:
    case 6:
      c->SetPrompt(first ? "Specify first corner:" : "Specify opposite corner:");
      break;
    case 3:
    case 4:
      c->SetPrompt(first ? "First polygon point:" : "Specify endpoint of line or [Undo]:");
      break;
    case 5:
      c->SetPrompt(first ? "Specify first fence point:" : "Specify next fence point or [Undo]:");
      break;
    default:
      c->SetPrompt(Bridge().RemoveMode() ? "Remove objects:" : "Select objects:");
      break;
  }
}

void TCADCommandRegistry::ReportSelection(int Before) {
  const int n = SelectionCount();
  if (Bridge().RemoveMode())
    Report(velmo::Format("%d removed, %d total", {Before - n, n}), clCmdDefaultColor);
  else
    Report(velmo::Format("%d found, %d total", {n - Before, n}), clCmdDefaultColor);
  SelectionPrompt();
}

void TCADCommandRegistry::ApplyToSelection(TDrawObject* Entity) {
  if (Canvas() == nullptr || Entity == nullptr) return;
  if (Bridge().RemoveMode())
    Canvas()->DeselectObject(Entity);
  else
    Canvas()->SelectObject(Entity);
}

void TCADCommandRegistry::AddSelectionPoint(const TPoint3D& P) {
  SelectionPoints.push_back(P);
  if ((SelectionMode == 1 || SelectionMode == 2 || SelectionMode == 6) && SelectionPoints.size() == 2) {
    const TPoint3D a = SelectionPoints[0];
    const TPoint3D b = SelectionPoints[1];
    if (SelectionMode == 6) SelectionMode = b.X >= a.X ? 1 : 2;
    const TPoint sa = Bridge().WorldToScreen(a);
    const TPoint sb = Bridge().WorldToScreen(b);
    const TPoint topLeft{std::min(sa.X, sb.X), std::min(sa.Y, sb.Y)};
    const TPoint bottomRight{std::max(sa.X, sb.X), std::max(sa.Y, sb.Y)};
    const int before = SelectionCount();
    Bridge().SelectInRect(topLeft, bottomRight, SelectionMode == 2, Bridge().RemoveMode());
    SelectionMode = 0;
    SelectionPoints.clear();
    ReportSelection(before);
    return;
  }
  SelectionPrompt();
}

void TCADCommandRegistry::FinishPolygonSelection() {
  const int kind = SelectionMode == 3 ? 0 : SelectionMode == 4 ? 1 : 2;
  const int before = SelectionCount();
  Bridge().SelectByPolygon(SelectionPoints, kind, Bridge().RemoveMode());
  SelectionMode = 0;
  SelectionPoints.clear();
  ReportSelection(before);
}

void TCADCommandRegistry::SelectGroup(const std::string& Name) {
  std::vector<std::string> handles;
  if (!Bridge().FindGroup(Name, handles)) {
    Report(velmo::Format("Group \"%s\" not found.", {Name}), clCmdError);
    SelectionPrompt();
    return;
  }
  const int before = SelectionCount();
  for (const std::string& h : handles) {
    TDrawObject* e = Canvas()->FindObjectByHandle(h);
    if (e != nullptr && Bridge().IsObjectPickable(e)) ApplyToSelection(e);
  }
  ReportSelection(before);
}

void TCADCommandRegistry::RepromptAfterError() {
  if (AtSelectObjectsPrompt()) {
    SelectionPrompt();
    return;
  }
  if (ActiveCommand && CommandLine() != nullptr) CommandLine()->SetPromptText(ActiveCommand->Prompt);
}

void TCADCommandRegistry::HandlePick(const std::string& Text) {
  TCADCommand* c = ActiveCommand.get();
  TCADCanvas* canvas = Canvas();
  if (c == nullptr || canvas == nullptr) return;
  const std::size_t at = Text.find('@');
  const std::string handle = AsciiUpper(Trim(Text.substr(0, at)));
  const bool hasPoint = at != std::string::npos;
  const std::string pointText = hasPoint ? Trim(Text.substr(at + 1)) : std::string();
  TDrawObject* e = handle.empty() ? nullptr : canvas->FindObjectByHandle(handle);
  if (e == nullptr) {
    Report(velmo::Format("No object with handle %s.", {handle}), clCmdError);
    RepromptAfterError();
    return;
  }
  if (!Bridge().IsObjectPickable(e)) {
    Report(velmo::Format("Object %s is on a locked, off or frozen layer.", {handle}), clCmdError);
    RepromptAfterError();
    return;
  }
  if (AtSelectObjectsPrompt()) {
    const int before = SelectionCount();
    ApplyToSelection(e);
    ReportSelection(before);
    return;
  }
  TPoint3D p;
  if (hasPoint) {
    if (!TryParseTypedPoint(pointText, p)) {
      Report("Invalid point.", clCmdError);
      RepromptAfterError();
      return;
    }
  } else {
    TPoint3DArray tess;
    e->GetTessellation(tess);
    if (tess.size() >= 2)
      p = TPoint3D{(tess[0].X + tess[1].X) / 2, (tess[0].Y + tess[1].Y) / 2, (tess[0].Z + tess[1].Z) / 2};
    else if (tess.size() == 1)
      p = tess[0];
    else
      p = TPoint3D{(e->Bounds.MinX + e->Bounds.MaxX) / 2, (e->Bounds.MinY + e->Bounds.MaxY) / 2, 0.0};
  }
  const TPoint s = Bridge().WorldToScreen(p);
  Bridge().SetForcedPick(e);
  try {
    RunCommandOperation(c, [&] { c->MouseClick(p, velmo::mbLeft, velmo::ssNone, s.X, s.Y); });
  } catch (...) {
    Bridge().SetForcedPick(nullptr);
    throw;
  }
  Bridge().SetForcedPick(nullptr);
  SyncCanvasState();
  CheckFinished();
}

bool TCADCommandRegistry::SelectionInput(const std::string& Text) {
  TCADCommand* c = ActiveCommand.get();
  TCADCanvas* canvas = Canvas();
  if (c == nullptr || canvas == nullptr) return false;
  const std::string t = AsciiUpper(Trim(Text));
  const int before = SelectionCount();

  if (AwaitingGroupName) {
    AwaitingGroupName = false;
    if (!t.empty())
      SelectGroup(Trim(Text));
    else
      SelectionPrompt();
    return true;
  }

  if (SelectionMode != 0) {
    if (t == "U" || t == "UNDO") {
      if (!SelectionPoints.empty()) SelectionPoints.pop_back();
      SelectionPrompt();
    } else if (!t.empty()) {
      TPoint3D p;
      if (TryParseTypedPoint(Text, p)) {
        AddSelectionPoint(p);
      } else {
        Report("Invalid point.", clCmdError);
        SelectionPrompt();
      }
    } else if ((SelectionMode == 3 || SelectionMode == 4) && SelectionPoints.size() > 2) {
      FinishPolygonSelection();
    } else if (SelectionMode == 5 && SelectionPoints.size() >= 2) {
      FinishPolygonSelection();
    } else {
      SelectionMode = 0;
      SelectionPoints.clear();
      SelectionPrompt();
    }
    SyncCanvasState();
    return true;
  }

  if (t.rfind("HANDLE:", 0) == 0) {
    HandlePick(Trim(Trim(Text).substr(7)));
    return true;
  }

  TPoint3D p;
  if (TryParseTypedPoint(Text, p)) {
    const TPoint s = Bridge().WorldToScreen(p);
    if (!AtSelectObjectsPrompt()) {
      RunCommandOperation(c, [&] { c->MouseClick(p, velmo::mbLeft, velmo::ssNone, s.X, s.Y); });
      SyncCanvasState();
      CheckFinished();
      return true;
    }
    TDrawObject* e = Bridge().PickOtherObjectAt(s, kPickAperture);
    if (e != nullptr) {
      if (Bridge().RejectByPickFilter(e)) {
        SelectionPrompt();
      } else {
        canvas->PickSelect(e, false);
        ReportSelection(before);
      }
    } else {
      SelectionMode = 6;
      SelectionPoints.assign(1, p);
      SelectionPrompt();
      SyncCanvasState();
    }
    return true;
  }

  if (!t.empty()) {
    const bool selectPrompt = AtSelectObjectsPrompt();
    if (!selectPrompt && (c->IsOwnKeyword(Trim(Text)) || NamesOption(*c, t))) return false;
    const bool remove = Bridge().RemoveMode();
    if (t == "ALL") {
      if (remove)
        canvas->ClearSelection();
      else
        canvas->SelectAll();
      ReportSelection(before);
      return true;
    }
    if (t == "L" || t == "LAST") {
      const auto& items = canvas->Objects().Items();
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TDrawObject* e = *it;
        if (e->Layer == nullptr || (!e->Layer->Locked && e->Layer->IsVisible())) {
          ApplyToSelection(e);
          break;
        }
      }
      ReportSelection(before);
      return true;
    }
    if (t == "P" || t == "PREVIOUS") {
      if (PreviousSelection.empty()) {
        Report("No previous selection set.", clCmdError);
      } else {
        for (const std::string& h : PreviousSelection) ApplyToSelection(canvas->FindObjectByHandle(h));
      }
      ReportSelection(before);
      return true;
    }
    if (t == "R" || t == "REMOVE") {
      Bridge().SetRemoveMode(true);
      c->SetPrompt("Remove objects:");
      return true;
    }
    if (t == "A" || t == "ADD") {
      Bridge().SetRemoveMode(false);
      c->SetPrompt("Select objects:");
      return true;
    }
    if (selectPrompt && (t == "G" || t == "GROUP")) {
      AwaitingGroupName = true;
      c->SetPrompt("Enter group name:");
      return true;
    }
    if (selectPrompt && t == "?") {
      Report("*Invalid selection*", clCmdError);
      Report("Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Previous",
             clCmdError);
      SelectionPrompt();
      return true;
    }
    int mode = 0;
    if (t == "W" || t == "WINDOW")
      mode = 1;
    else if (t == "C" || t == "CROSSING")
      mode = 2;
    else if (t == "WP" || t == "WPOLYGON")
      mode = 3;
    else if (t == "CP" || t == "CPOLYGON")
      mode = 4;
    else if (t == "F" || t == "FENCE")
      mode = 5;
    if (mode == 0) return false;
    SelectionPoints.clear();
    SelectionMode = mode;
    SelectionPrompt();
    SyncCanvasState();
    return true;
  }

  // Enter with no pending window: the selection becomes the previous set
  // and the command gets the Enter.
  Bridge().SetRemoveMode(false);
  if (SelectionCount() > 0) {
    std::vector<std::string> handles;
    for (TDrawObject* e : canvas->GetSelection().Items()) handles.push_back(e->Handle);
    PreviousSelection = std::move(handles);
  }
  return false;
}

void TCADCommandRegistry::SetPreviousSelection(const std::vector<std::string>& Handles) {
  PreviousSelection = Handles;
}

// ===========================================================================
// Canvas hooks
// ===========================================================================

void TCADCommandRegistry::InstallCanvasHooks() {
  if (HooksInstalled) return;
  Bridge().InstallMouseHooks(
      [this](velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
        CanvasMouseDown(Button, Shift, X, Y);
      },
      [this](velmo::TShiftState Shift, int X, int Y) { CanvasMouseMove(Shift, X, Y); });
  HooksInstalled = true;
  SyncCanvasState();
}

void TCADCommandRegistry::RemoveCanvasHooks() {
  if (!HooksInstalled) return;
  velmo::TCommandCanvasBridge& b = Bridge();
  b.RemoveMouseHooks();
  b.SetPointPromptState(false, false, TPoint3D{});
  b.SetRubberBandFrom(false, TPoint3D{});
  b.RestoreOsnapOverride();
  b.CancelSpecialSnap();
  b.SetSelectionPromptState(false);
  b.ClearPickFilter();
  b.ClearUcsPreview();
  b.ClearSelectionPreview();
  b.SetBaseValue(false, 0.0);
  HooksInstalled = false;
}

void TCADCommandRegistry::CanvasMouseDown(velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  TCADCommand* c = ActiveCommand.get();
  if (c == nullptr || Button == velmo::mbMiddle) return;
  const TPoint3D q = Bridge().CursorPoint();
  if (c->InputMode == imSelection && SelectionMode != 0) {
    if (Button == velmo::mbLeft) {
      Bridge().SuppressContextMenu();
      AddSelectionPoint(q);
    } else {
      SelectionInput("");
    }
    SyncCanvasState();
    return;
  }
  if (Button == velmo::mbRight && c->InputMode == imSelection) {
    if (!SelectionInput("")) RunCommandMethod(c, "", false);
    SyncCanvasState();
    CheckFinished();
    return;
  }
  if (Button == velmo::mbLeft && c->InputMode == imPoint) {
    Bridge().SuppressContextMenu();
    PointFromPick(q, false, Shift, X, Y);
    return;
  }
  RunCommandOperation(c, [&] { c->MouseClick(q, Button, Shift, X, Y); });
  SyncCanvasState();
  CheckFinished();
}

void TCADCommandRegistry::CanvasMouseMove(velmo::TShiftState Shift, int X, int Y) {
  TCADCommand* c = ActiveCommand.get();
  if (c == nullptr) return;
  if (c->InputMode == imSelection && SelectionMode != 0) UpdateSelectionPreview(X, Y);
  const TPoint3D q = Bridge().CursorPoint();
  RunCommandOperation(c, [&] { c->MouseMove(q, Shift); });
}

void TCADCommandRegistry::UpdateSelectionPreview(int X, int Y) {
  if (SelectionPoints.empty()) {
    Bridge().ClearSelectionPreview();
    return;
  }
  std::vector<TPoint> pts;
  pts.reserve(SelectionPoints.size() + 1);
  for (const TPoint3D& p : SelectionPoints) pts.push_back(Bridge().WorldToScreen(p));
  pts.push_back(TPoint{X, Y});
  int kind = 0;
  if (SelectionMode == 2 || SelectionMode == 4)
    kind = 1;
  else if (SelectionMode == 5)
    kind = 2;
  else if (SelectionMode == 6)
    kind = X < pts.front().X ? 1 : 0;
  const bool rectangle = SelectionMode == 1 || SelectionMode == 2 || SelectionMode == 6;
  Bridge().SetSelectionPreview(pts, static_cast<int>(pts.size()) - 1, kind, rectangle);
}

void TCADCommandRegistry::SyncCanvasState() {
  velmo::TCommandCanvasBridge& b = Bridge();
  const TCADCommand* c = ActiveCommand.get();
  const bool pointPrompt = c != nullptr && c->InputMode == imPoint;
  b.SetRubberBandFrom(pointPrompt && c->DirectDistance && b.LastPointValid(), b.LastPoint());
  bool hasBase = pointPrompt && (c->DirectDistance || c->PointCount > 0) && b.LastPointValid();
  TPoint3D base = b.LastPoint();
  if (pointPrompt && c->HasBasePoint) {
    hasBase = true;
    base = c->BasePoint;
    b.SetBaseValue(true, c->BaseValue);
  } else {
    b.SetBaseValue(false, 0.0);
  }
  b.SetPointPromptState(pointPrompt, hasBase, base);
  b.SetSelectionPromptState(c != nullptr && c->InputMode == imSelection);
  if (!b.SelectionPrompt) b.ClearPickFilter();
  if (c != nullptr && c->InputMode == imSelection && SelectionMode != 0) {
    b.SetPointPromptState(true, !SelectionPoints.empty(),
                          SelectionPoints.empty() ? TPoint3D{} : SelectionPoints.back());
    b.SetSelectionPromptState(false);
  } else {
    b.ClearSelectionPreview();
  }
}
