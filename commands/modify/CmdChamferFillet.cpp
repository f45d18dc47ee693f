#include "commands/modify/CmdChamferFillet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADArc.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace {

const TEntityClassArray& CornerClasses() {
  static const TEntityClassArray classes{EntityClassOf<TCADLine>(), EntityClassOf<TCADArc>(),
                                         EntityClassOf<TCADPolyline>()};
  return classes;
}

const TEntityClassArray& PolylineClasses() {
  static const TEntityClassArray classes{EntityClassOf<TCADPolyline>()};
  return classes;
}

TPoint3D Along(const TPoint3D& C, const TPoint3D& U, double D) { return TPoint3D{C.X + D * U.X, C.Y + D * U.Y, 0.0}; }

}  // namespace

bool ChamferDistances(const TCADDrawingVars& Vars, int ChamMode, double Theta, double& A, double& B) {
  if (ChamMode == 0) {
    A = Vars.ChamferDist1;
    B = Vars.ChamferDist2;
    return true;
  }
  A = Vars.ChamferLength;
  const double alpha = Vars.ChamferAngle * std::numbers::pi / 180.0;
  B = 0.0;
  if (std::sin(Theta + alpha) <= 1e-9 || std::sin(alpha) < 0.0) return false;
  B = A * std::sin(alpha) / std::sin(Theta + alpha);
  return true;
}

bool ChamferCornerFunc(TCADCommand* Command, double Theta, double /*CosTheta*/, double& A, double& B, double& Bulge) {
  Bulge = 0.0;
  auto* cmd = dynamic_cast<TCornerCmdBase*>(Command);
  const TCADDrawingVars* v = cmd != nullptr ? cmd->Vars() : nullptr;
  if (v == nullptr) return false;
  const int mode = static_cast<int>(GetSysVarNumber(cmd->Context, "CHAMMODE", 0));
  return ChamferDistances(*v, mode, Theta, A, B) && (A > 1e-12 || B > 1e-12);
}

bool FilletCornerFunc(TCADCommand* Command, double Theta, double /*CosTheta*/, double& A, double& B, double& Bulge) {
  auto* cmd = dynamic_cast<TCornerCmdBase*>(Command);
  const TCADDrawingVars* v = cmd != nullptr ? cmd->Vars() : nullptr;
  const double radius = v != nullptr ? v->FilletRadius : 0.0;
  A = B = radius / std::tan(Theta / 2.0);
  Bulge = std::tan((std::numbers::pi - Theta) / 4.0);
  return radius > 1e-12;
}

// ===========================================================================
// The shared part
// ===========================================================================

TCADDrawingVars* TCornerCmdBase::Vars() const {
  TCADCanvas* canvas = Canvas();
  return canvas != nullptr ? canvas->DrawingVars.get() : nullptr;
}

bool TCornerCmdBase::TrimMode() const { return GetSysVarBool(Context, "TRIMMODE", true); }

void TCornerCmdBase::Cancel() {
  Message("Cancelled.", clCmdError);
  if (TCADCanvas* canvas = Canvas()) canvas->ClearPickFilter();
  Finish();
}

void TCornerCmdBase::SetCornerPickFilter(bool PolylineOnly) {
  if (TCADCanvas* canvas = Canvas())
    canvas->SetPickFilter(PolylineOnly ? PolylineClasses() : CornerClasses(), nullptr, "");
}

void TCornerCmdBase::AfterCorner(bool Done, const TCommand* Record) {
  if (Done) RecordStep(Record);
  if (Done && !Multiple) {
    if (TCADCanvas* canvas = Canvas()) canvas->ClearPickFilter();
    Finish();
    return;
  }
  ShowState(0);
}

void TCornerCmdBase::PickCorner(const TPoint3D& P, int X, int Y, bool Shift, int PolylineState, const char* OnlyLines) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  if (State == PolylineState) {
    TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), PolylineClasses());
    if (e == nullptr) {
      Message("No 2D polyline at that point.", clCmdError);
      ShowState(State);
      return;
    }
    CornerRecord = nullptr;
    const bool done = CornerPolyline(e);
    AfterCorner(done, CornerRecord);
    return;
  }
  TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), CornerClasses());
  if (e == nullptr) {
    Message("No object found at that point.", clCmdError);
    ShowState(State);
    return;
  }
  if (dynamic_cast<TCADLine*>(e) == nullptr) {
    Message(OnlyLines, clCmdError);
    ShowState(State);
    return;
  }
  if (State == 0) {
    FirstLine = e;
    FirstPick = P;
    ShowState(1);
    return;
  }
  if (e == FirstLine) {
    Message("Select a different line.", clCmdError);
    ShowState(1);
    return;
  }
  CornerRecord = nullptr;
  const bool done = CornerLines(FirstLine, e, P, Shift);
  AfterCorner(done, CornerRecord);
}

bool TCornerCmdBase::FileCorner(const char* Name, TDrawObject* L1, TDrawObject* L2, const TPoint3D& C,
                                const TPoint3D& U1, const TPoint3D& U2, const TPoint3D& Q1, const TPoint3D& Q2,
                                bool MoveLines, std::unique_ptr<TDrawObject> NewEntity) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return false;
  auto group = std::make_unique<TCompositeCommand>(Name);
  if (MoveLines) {
    std::unique_ptr<TEntityStateCommand> s1 = BeginEntityChange(L1);
    std::unique_ptr<TEntityStateCommand> s2 = BeginEntityChange(L2);
    MoveNearEndpoint(*L1, C, U1, Q1);
    MoveNearEndpoint(*L2, C, U2, Q2);
    s1->CaptureAfter();
    s2->CaptureAfter();
    group->Add(std::move(s1));
    group->Add(std::move(s2));
  }
  if (NewEntity) {
    ApplyCornerAttributes(canvas, *NewEntity, *L1, *L2);
    const TCommand* added = canvas->AddObject(std::move(NewEntity));
    group->Add(canvas->TakeBackRecord(added));
  }
  CornerRecord = group.get();
  canvas->UndoManager->AddExecuted(std::move(group));
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  return true;
}

// ===========================================================================
// CHAMFER
// ===========================================================================

void TChamferCmd::Execute(const std::string& /*Args*/) {
  FirstLine = nullptr;
  Multiple = false;
  const TCADDrawingVars* v = Vars();
  const std::string mode = TrimMode() ? "TRIM" : "NOTRIM";
  if (v != nullptr) {
    if (GetSysVarNumber(Context, "CHAMMODE", 0) == 0)
      Message(velmo::Format("(%s mode) Current chamfer Dist1 = %s, Dist2 = %s",
                            {mode, FormatLength(v->ChamferDist1), FormatLength(v->ChamferDist2)}),
              clModifyNote);
    else
      Message(velmo::Format("(%s mode) Current chamfer Length = %s, Angle = %s",
                            {mode, FormatLength(v->ChamferLength), FormatPlainNumber(v->ChamferAngle)}),
              clModifyNote);
  }
  ShowState(0);
}

void TChamferCmd::ShowState(int AState) {
  State = AState;
  const TCADDrawingVars* v = Vars();
  const auto len = [&](double TCADDrawingVars::*Field) { return v != nullptr ? FormatLength(v->*Field) : "0"; };
  switch (State) {
    case 0:
      SetOptionSelectPrompt("Select first line or [Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple]:",
                            "Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple");
      SetCornerPickFilter(false);
      break;
    case 1:
      SetOptionSelectPrompt("Select second line or shift-select to apply corner or [Distance/Angle/Method]:",
                            "Distance/Angle/Method");
      SetCornerPickFilter(false);
      break;
    case 2:
      SetOptionPrompt("Specify first chamfer distance <" + len(&TCADDrawingVars::ChamferDist1) + ">:", "");
      break;
    case 3:
      SetOptionPrompt("Specify second chamfer distance <" + len(&TCADDrawingVars::ChamferDist2) + ">:", "");
      break;
    case 4:
      SetOptionPrompt("Specify chamfer length on the first line <" + len(&TCADDrawingVars::ChamferLength) + ">:", "");
      break;
    case 5:
      SetOptionPrompt("Specify chamfer angle from the first line <" +
                          FormatPlainNumber(v != nullptr ? v->ChamferAngle : 0.0) + ">:",
                      "");
      break;
    case 6:
      SetOptionPrompt(std::string("Enter Trim mode option [Trim/No trim] <") + (TrimMode() ? "Trim" : "No trim") + ">:",
                      "Trim/No trim");
      break;
    case 7:
      SetOptionPrompt(std::string("Enter trim method [Distance/Angle] <") +
                          (GetSysVarNumber(Context, "CHAMMODE", 0) == 1 ? "Angle" : "Distance") + ">:",
                      "Distance/Angle");
      break;
    case 8:
      SetOptionSelectPrompt("Select 2D polyline or [Distance/Angle/Method]:", "Distance/Angle/Method");
      SetCornerPickFilter(true);
      break;
    default:
      break;
  }
}

void TChamferCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  const std::string option = MatchCurrentOption(t);
  TCADDrawingVars* v = Vars();
  double value = 0.0;
  const bool isNumber = TryParseNumber(t, value);
  // The distance prompts: a number 0 or above, or a message and the same prompt.
  const auto distance = [&]() -> bool {
    if (!isNumber) {
      Message("Requires a numeric distance.", clCmdError);
    } else if (value < 0.0) {
      Message("Value must be positive or zero.", clCmdError);
    } else {
      return true;
    }
    ShowState(State);
    return false;
  };
  switch (State) {
    case 0:
    case 1:
    case 8:
      if (t.empty()) {
        if (State == 0) {
          if (TCADCanvas* canvas = Canvas()) canvas->ClearPickFilter();
          Finish();
        } else {
          ShowState(0);
        }
      } else if (option == "Distance") {
        ReturnState = State;
        ShowState(2);
      } else if (option == "Angle") {
        ReturnState = State;
        ShowState(4);
      } else if (option == "mEthod" || option == "Method") {
        ReturnState = State;
        ShowState(7);
      } else if (option == "Undo") {
        UndoLastStep();
        ShowState(0);
      } else if (option == "Polyline") {
        ShowState(8);
      } else if (option == "Trim") {
        ShowState(6);
      } else if (option == "Multiple") {
        Multiple = true;
        ShowState(0);
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowState(State);
      }
      return;
    case 2:
      if (t.empty()) {
        ShowState(3);
      } else if (distance()) {
        if (v != nullptr) v->ChamferDist1 = v->ChamferDist2 = value;
        ShowState(3);
      }
      return;
    case 3:
      if (!t.empty()) {
        if (!distance()) return;
        if (v != nullptr) v->ChamferDist2 = value;
      }
      SetSysVarNumber(Context, "CHAMMODE", 0);
      ShowState(ReturnState);
      return;
    case 4:
      if (!t.empty()) {
        if (!distance()) return;
        if (v != nullptr) v->ChamferLength = value;
      }
      ShowState(5);
      return;
    case 5:
      if (!t.empty()) {
        if (!isNumber) {
          Message("Requires a numeric angle.", clCmdError);
          ShowState(5);
          return;
        }
        if (v != nullptr) v->ChamferAngle = value;
      }
      SetSysVarNumber(Context, "CHAMMODE", 1);
      ShowState(ReturnState);
      return;
    case 6:
      if (option == "Trim" || option == "No trim") {
        SetSysVarNumber(Context, "TRIMMODE", option == "Trim" ? 1 : 0);
      } else if (!t.empty()) {
        Message("Invalid option keyword.", clCmdError);
        ShowState(6);
        return;
      }
      ShowState(0);
      return;
    case 7:
      if (option == "Distance" || option == "Angle") {
        SetSysVarNumber(Context, "CHAMMODE", option == "Angle" ? 1 : 0);
      } else if (!t.empty()) {
        Message("Invalid option keyword.", clCmdError);
        ShowState(7);
        return;
      }
      ShowState(ReturnState);
      return;
    default:
      return;
  }
}

void TChamferCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  if (Button == velmo::mbRight) {
    if (TCADCanvas* canvas = Canvas()) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft || (State != 0 && State != 1 && State != 8)) return;
  PickCorner(P, X, Y, (Shift & velmo::ssShift) != 0, 8,
             "Only lines can be chamfered here; use Polyline for a 2D polyline.");
}

bool TChamferCmd::ChamferLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift) {
  TPoint3D c, u1, u2;
  if (!CornerOfTwoLines(*L1, *L2, FirstPick, P2, c, u1, u2)) {
    Message("Lines are parallel.", clCmdError);
    return false;
  }
  double a = 0.0, b = 0.0;
  if (!Shift) {
    const double theta = std::acos(std::clamp(u1.X * u2.X + u1.Y * u2.Y, -1.0, 1.0));
    const TCADDrawingVars* v = Vars();
    if (v == nullptr || !ChamferDistances(*v, static_cast<int>(GetSysVarNumber(Context, "CHAMMODE", 0)), theta, a, b)) {
      Message("The chamfer angle is too large for these lines.", clCmdError);
      return false;
    }
  }
  if (a - 1e-9 > FarExtentAlong(*L1, c, u1) || b - 1e-9 > FarExtentAlong(*L2, c, u2)) {
    Message("Distance is too large.", clCmdError);
    return false;
  }
  const bool sharp = a <= 1e-12 && b <= 1e-12;
  const TPoint3D q1 = Along(c, u1, a), q2 = Along(c, u2, b);
  std::unique_ptr<TDrawObject> cut;
  if (!sharp) cut = std::make_unique<TCADLine>(nullptr, q1, q2);
  return FileCorner("Chamfer", L1, L2, c, u1, u2, q1, q2, TrimMode() || sharp, std::move(cut));
}

bool TChamferCmd::ChamferPolyline(TDrawObject* P) {
  auto* pl = dynamic_cast<TCADPolyline*>(P);
  TCADCanvas* canvas = Canvas();
  if (pl == nullptr || canvas == nullptr) return false;
  const TCommand* before = velmo::NewestUndoRecord(canvas);
  int skipped = 0;
  const int count = TreatPolylineCorners(canvas, *pl, ChamferCornerFunc, this, skipped);
  const TCommand* filed = velmo::NewestUndoRecord(canvas);
  if (filed != before) CornerRecord = filed;
  Message(velmo::Format("%d lines were chamfered", {count}), clModifyNote);
  if (skipped > 0) Message(velmo::Format("%d were too short", {skipped}), clModifyNote);
  return count > 0;
}

// ===========================================================================
// FILLET
// ===========================================================================

void TFilletCmd::Execute(const std::string& /*Args*/) {
  FirstLine = nullptr;
  Multiple = false;
  const TCADDrawingVars* v = Vars();
  Message(
      velmo::Format("Current settings: Mode = %s, Radius = %s",
                    {std::string(TrimMode() ? "TRIM" : "NOTRIM"), FormatLength(v != nullptr ? v->FilletRadius : 0.0)}),
      clModifyNote);
  ShowState(0);
}

void TFilletCmd::ShowState(int AState) {
  State = AState;
  const TCADDrawingVars* v = Vars();
  switch (State) {
    case 0:
      SetOptionSelectPrompt("Select first object or [Undo/Polyline/Radius/Trim/Multiple]:",
                            "Undo/Polyline/Radius/Trim/Multiple");
      SetCornerPickFilter(false);
      break;
    case 1:
      SetOptionSelectPrompt("Select second object or shift-select to apply corner or [Radius]:", "Radius");
      SetCornerPickFilter(false);
      break;
    case 2:
      SetOptionPrompt("Specify fillet radius <" + FormatLength(v != nullptr ? v->FilletRadius : 0.0) + ">:", "");
      break;
    case 3:
      SetOptionPrompt(std::string("Enter Trim mode option [Trim/No trim] <") + (TrimMode() ? "Trim" : "No trim") + ">:",
                      "Trim/No trim");
      break;
    case 4:
      SetOptionSelectPrompt("Select 2D polyline or [Radius]:", "Radius");
      SetCornerPickFilter(true);
      break;
    default:
      break;
  }
}

void TFilletCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  const std::string option = MatchCurrentOption(t);
  TCADDrawingVars* v = Vars();
  switch (State) {
    case 0:
      if (t.empty()) {
        if (TCADCanvas* canvas = Canvas()) canvas->ClearPickFilter();
        Finish();
      } else if (option == "Undo") {
        UndoLastStep();
        ShowState(0);
      } else if (option == "Polyline") {
        ShowState(4);
      } else if (option == "Radius") {
        ReturnState = 0;
        ShowState(2);
      } else if (option == "Trim") {
        ShowState(3);
      } else if (option == "Multiple") {
        Multiple = true;
        ShowState(0);
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowState(0);
      }
      return;
    case 1:
    case 4:
      if (t.empty()) {
        ShowState(0);
      } else if (option == "Radius") {
        ReturnState = State;
        ShowState(2);
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowState(State);
      }
      return;
    case 2: {
      if (!t.empty()) {
        double value = 0.0;
        if (!TryParseNumber(t, value)) {
          Message("Requires a numeric distance.", clCmdError);
          ShowState(2);
          return;
        }
        if (value < 0.0) {
          Message("Value must be positive or zero.", clCmdError);
          ShowState(2);
          return;
        }
        if (v != nullptr) v->FilletRadius = value;
      }
      ShowState(ReturnState);
      return;
    }
    case 3:
      if (option == "Trim" || option == "No trim") {
        SetSysVarNumber(Context, "TRIMMODE", option == "Trim" ? 1 : 0);
      } else if (!t.empty()) {
        Message("Invalid option keyword.", clCmdError);
        ShowState(3);
        return;
      }
      ShowState(0);
      return;
    default:
      return;
  }
}

void TFilletCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  if (Button == velmo::mbRight) {
    if (TCADCanvas* canvas = Canvas()) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft || (State != 0 && State != 1 && State != 4)) return;
  PickCorner(P, X, Y, (Shift & velmo::ssShift) != 0, 4,
             "Only lines can be filleted here; use Polyline for a 2D polyline.");
}

bool TFilletCmd::FilletLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift) {
  TPoint3D c, u1, u2;
  if (!CornerOfTwoLines(*L1, *L2, FirstPick, P2, c, u1, u2)) {
    Message("Lines are parallel.", clCmdError);
    return false;
  }
  const TCADDrawingVars* v = Vars();
  const double r = Shift || v == nullptr ? 0.0 : v->FilletRadius;
  const double theta = std::acos(std::clamp(u1.X * u2.X + u1.Y * u2.Y, -1.0, 1.0));
  if (std::sin(theta / 2.0) < 1e-9) {
    Message("Lines are parallel.", clCmdError);
    return false;
  }
  double t = 0.0;
  if (r > 1e-12) {
    t = r / std::tan(theta / 2.0);
    if (t - 1e-9 > FarExtentAlong(*L1, c, u1) || t - 1e-9 > FarExtentAlong(*L2, c, u2)) {
      Message("Radius is too large.", clCmdError);
      return false;
    }
  }
  const TPoint3D q1 = Along(c, u1, t), q2 = Along(c, u2, t);
  std::unique_ptr<TDrawObject> arc;
  if (r > 1e-12) {
    TPoint3D w{u1.X + u2.X, u1.Y + u2.Y, 0.0};
    const double wl = std::hypot(w.X, w.Y);
    w = TPoint3D{w.X / wl, w.Y / wl, 0.0};
    const double h = r / std::sin(theta / 2.0);
    const TPoint3D centre{c.X + w.X * h, c.Y + w.Y * h, 0.0};
    const TPoint3D mid{centre.X - w.X * r, centre.Y - w.Y * r, 0.0};
    auto a = std::make_unique<TCADArc>(nullptr);
    a->AddPoint(q1);
    a->AddPoint(mid);
    a->AddPoint(q2);
    arc = std::move(a);
  }
  return FileCorner("Fillet", L1, L2, c, u1, u2, q1, q2, TrimMode() || r <= 1e-12, std::move(arc));
}

bool TFilletCmd::FilletPolyline(TDrawObject* P) {
  auto* pl = dynamic_cast<TCADPolyline*>(P);
  TCADCanvas* canvas = Canvas();
  if (pl == nullptr || canvas == nullptr) return false;
  const TCommand* before = velmo::NewestUndoRecord(canvas);
  int skipped = 0;
  const int count = TreatPolylineCorners(canvas, *pl, FilletCornerFunc, this, skipped);
  const TCommand* filed = velmo::NewestUndoRecord(canvas);
  if (filed != before) CornerRecord = filed;
  Message(velmo::Format("%d lines were filleted", {count}), clModifyNote);
  if (skipped > 0) Message(velmo::Format("%d were too short", {skipped}), clModifyNote);
  return count > 0;
}
