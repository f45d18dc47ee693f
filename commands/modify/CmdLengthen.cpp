#include "commands/modify/CmdLengthen.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <typeinfo>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "canvas/UndoRedo.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "core/TextUtils.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CurveSampling.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr const char* kModes = "DElta/Percent/Total/DYnamic";
const char* const kModeNames[] = {"DElta", "Percent", "Total", "DYnamic"};

velmo::TModifyDefaults& Defaults() { return velmo::ProcessSettings().ModifyDefaults; }

template <class T>
bool IsExactly(const TDrawObject* E) {
  return E != nullptr && typeid(*E) == typeid(T);
}

// Centre, radius, start and end angles and direction (+1 counter-clockwise)
// of an arc entity.
bool ArcFrame(TCADArc& Arc, TPoint3D& C, double& R, double& A0, double& A1, double& S) {
  if (Arc.PointCount() < 3) return false;
  C = Arc.GetCenter();
  R = Arc.GetRadius();
  const TPoint3D v0 = Arc.GetPoint(0), v1 = Arc.GetPoint(1), v2 = Arc.GetPoint(2);
  A0 = std::atan2(v0.Y - C.Y, v0.X - C.X);
  A1 = std::atan2(v2.Y - C.Y, v2.X - C.X);
  bool ccw = true;
  ArcSweepThroughPoints(v0, v1, v2, C, ccw);
  S = ccw ? 1.0 : -1.0;
  return true;
}

double IncludedAngle(TCADArc& Arc) {
  if (Arc.PointCount() < 3) return 0.0;
  bool ccw = true;
  return ArcSweepThroughPoints(Arc.GetPoint(0), Arc.GetPoint(1), Arc.GetPoint(2), Arc.GetCenter(), ccw);
}

bool LengthenLine(TDrawObject& Line, bool AtStart, double Value) {
  if (Value <= 1e-9) return false;
  const int moving = AtStart ? 0 : 1;
  const TPoint3D m = Line.GetPoint(moving), f = Line.GetPoint(1 - moving);
  const double d = Distance3D(m, f);
  if (d <= 1e-9) return false;
  const double k = Value / d;
  Line.SetPoint(moving, TPoint3D{f.X + (m.X - f.X) * k, f.Y + (m.Y - f.Y) * k, f.Z + (m.Z - f.Z) * k});
  return true;
}

bool LengthenArc(TCADArc& Arc, bool AtStart, bool IsAngle, double Value) {
  TPoint3D c;
  double r = 0.0, a0 = 0.0, a1 = 0.0, s = 1.0;
  if (!ArcFrame(Arc, c, r, a0, a1, s) || r <= 1e-9) return false;
  const double a = IsAngle ? Value : Value / r;
  if (a <= 1e-9 || a >= kTwoPi - 1e-9) return false;
  const double z0 = Arc.GetPoint(0).Z;
  const auto at = [&](double Angle, double Z) {
    return TPoint3D{c.X + r * std::cos(Angle), c.Y + r * std::sin(Angle), Z};
  };
  if (AtStart) {
    const double b = a1 - s * a;
    Arc.SetPoint(0, at(b, z0));
    Arc.SetPoint(1, at(b + s * a / 2.0, z0));
  } else {
    const double z2 = Arc.GetPoint(2).Z;
    Arc.SetPoint(1, at(a0 + s * a / 2.0, z0));
    Arc.SetPoint(2, at(a0 + s * a, z2));
  }
  return true;
}

bool LengthenPolylineAtEnd(TCADPolyline& Pl, double Value) {
  const int n = Pl.PointCount();
  const double l = CurveLength(&Pl);
  if (Value < l - 1e-9) {
    int k = 0;
    TPoint3D p;
    double before = 0.0, after = 0.0;
    if (!PolylinePointAtDistance(Pl, Value, k, p, before, after)) return false;
    while (Pl.PointCount() > k + 2) Pl.DeleteVertex(Pl.PointCount() - 1);
    Pl.SetPoint(k + 1, p);
    Pl.SetBulge(k, before);
    Pl.SetBulge(k + 1, 0.0);
    return true;
  }
  if (Value > l + 1e-9) {
    const double e = Value - l;
    const TPoint3D a = Pl.GetPoint(n - 2), b = Pl.GetPoint(n - 1);
    const double g = Pl.GetBulge(n - 2);
    if (std::fabs(g) >= 1e-12) {
      TPoint3D c;
      double r = 0.0, sa = 0.0, ea = 0.0;
      BulgeToArc(a, b, g, c, r, sa, ea);
      r = std::fabs(r);
      if (r <= 1e-9) return false;
      const double w = e / r + 4.0 * std::atan(std::fabs(g));
      if (w >= kTwoPi - 1e-9) return false;
      const double t = g < 0.0 ? -1.0 : 1.0;
      const double alpha = std::atan2(a.Y - c.Y, a.X - c.X);
      Pl.SetPoint(n - 1, TPoint3D{c.X + r * std::cos(alpha + t * w), c.Y + r * std::sin(alpha + t * w), b.Z});
      Pl.SetBulge(n - 2, t * std::tan(w / 4.0));
      return true;
    }
    const double d = Distance3D(a, b);
    if (d <= 1e-9) return false;
    const double k = (d + e) / d;
    Pl.SetPoint(n - 1, TPoint3D{a.X + (b.X - a.X) * k, a.Y + (b.Y - a.Y) * k, a.Z + (b.Z - a.Z) * k});
    return true;
  }
  return false;
}

}  // namespace

bool IsLengthenable(const TDrawObject* Entity) {
  if (IsExactly<TCADLine>(Entity) || IsExactly<TCADArc>(Entity)) return true;
  if (IsExactly<TCADPolyline>(Entity)) {
    const auto* pl = static_cast<const TCADPolyline*>(Entity);
    return !pl->Closed && !pl->SplineFlag;
  }
  return false;
}

bool PickNearStart(TDrawObject* Entity, const TPoint3D& PickPoint) {
  const double l = CurveLength(Entity);
  double d = 0.0;
  if (l > 0.0 && ProjectOnCurve(Entity, PickPoint, d)) return d < l / 2.0;
  if (Entity->PointCount() == 0) return false;
  return Distance3D(PickPoint, Entity->GetPoint(Entity->PointCount() - 1)) > Distance3D(PickPoint, Entity->GetPoint(0));
}

bool ApplyLengthen(TDrawObject* Entity, bool AtStart, bool IsAngle, double Value) {
  bool ok = false;
  if (auto* arc = dynamic_cast<TCADArc*>(Entity)) {
    ok = LengthenArc(*arc, AtStart, IsAngle, Value);
  } else if (IsAngle) {
    ok = false;
  } else if (dynamic_cast<TCADLine*>(Entity) != nullptr) {
    ok = LengthenLine(*Entity, AtStart, Value);
  } else if (IsLengthenable(Entity)) {
    auto* pl = static_cast<TCADPolyline*>(Entity);
    if (pl->PointCount() < 2 || Value <= 1e-9) return false;
    if (AtStart) pl->Reverse();
    // Reversed back on every way out, exceptions included.
    velmo::TScopeExit back([&] {
      if (AtStart) pl->Reverse();
    });
    ok = LengthenPolylineAtEnd(*pl, Value);
  }
  if (ok) {
    Entity->SyncFromPoints();
    Entity->UpdateBounds();
  }
  return ok;
}

bool DynamicLengthenValue(TDrawObject* Entity, bool AtStart, const TPoint3D& Point, bool& IsAngle, double& Value) {
  if (auto* arc = dynamic_cast<TCADArc*>(Entity)) {
    TPoint3D c;
    double r = 0.0, a0 = 0.0, a1 = 0.0, s = 1.0;
    if (!ArcFrame(*arc, c, r, a0, a1, s)) return false;
    const double a = std::atan2(Point.Y - c.Y, Point.X - c.X);
    double v = AtStart ? s * (a1 - a) : s * (a - a0);
    v -= std::floor(v / kTwoPi) * kTwoPi;
    IsAngle = true;
    Value = v;
    return Value > 1e-9;
  }
  const double l = CurveLength(Entity);
  TPoint3D e, t;
  if (!CurvePointAtLength(Entity, e, t, AtStart ? 0.0 : l)) return false;
  if (AtStart) t = TPoint3D{-t.X, -t.Y, -t.Z};
  IsAngle = false;
  Value = l + (Point.X - e.X) * t.X + (Point.Y - e.Y) * t.Y;
  return Value > 1e-9;
}

// ===========================================================================
// LENGTHEN
// ===========================================================================

TLengthenCmd::TLengthenCmd(TCommandContext* AContext) : TCADCommand(AContext), UndoGroup(nullptr, "Lengthen") {}

TLengthenCmd::~TLengthenCmd() = default;

std::string TLengthenCmd::CurrentOptions() const {
  if (Step == 0) return kModes;
  if (Step == 1 || Step == 4) return "Angle";
  if (Step == 6) return "Undo";
  return {};
}

bool TLengthenCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = CurrentOptions();
  if (options.empty()) return false;
  std::string match;
  MatchOption(match, Text, options);
  return !match.empty();
}

void TLengthenCmd::ShowStep(int AStep) {
  Step = AStep;
  velmo::TModifyDefaults& d = Defaults();
  const TCADCanvas* canvas = Canvas();
  switch (Step) {
    case 0:
      InputMode = imSelection;
      SetPrompt(std::string("Select an object to measure or [") + kModes + "] <" +
                kModeNames[std::clamp(d.LengthenMode, 0, 3)] + ">:");
      break;
    case 1:
      InputMode = imText;
      SetPrompt("Enter delta length or [Angle] <" + FormatLength(d.LengthenDeltaLength) + ">:");
      break;
    case 2:
      InputMode = imText;
      SetPrompt("Enter delta angle <" + FormatAngleForPrompt(canvas, false, false, d.LengthenDeltaAngle) + ">:");
      break;
    case 3:
      InputMode = imText;
      SetPrompt("Enter percentage length <" + FormatLength(d.LengthenPercent) + ">:");
      break;
    case 4:
      InputMode = imText;
      SetPrompt("Specify total length or [Angle] <" + FormatLength(d.LengthenTotalLength) + ">:");
      break;
    case 5:
      InputMode = imText;
      SetPrompt("Specify total angle <" + FormatAngleForPrompt(canvas, false, false, d.LengthenTotalAngle) + ">:");
      break;
    case 6:
      InputMode = imSelection;
      SetPrompt("Select an object to change or [Undo]:");
      break;
    case 7:
      SetPointPrompt("Specify new end point:", false);
      break;
    default:
      break;
  }
}

void TLengthenCmd::Execute(const std::string& /*Args*/) {
  UndoGroup.Canvas = Canvas();
  ShowStep(0);
}

bool TLengthenCmd::ParseAngleText(const std::string& Text, double& Angle) const {
  std::string t = Text;
  for (char& c : t)
    if (c == ',') c = '.';
  t = velmo::Trim(t);
  return ParseAngle(t, velmo::DrawingAUnits(Canvas()), 0, Angle);
}

void TLengthenCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  velmo::TModifyDefaults& d = Defaults();
  std::string option;
  if (!CurrentOptions().empty()) MatchOption(option, t, CurrentOptions());
  double value = 0.0;
  switch (Step) {
    case 0: {
      int mode = -1;
      if (t.empty()) mode = d.LengthenMode;
      for (int i = 0; i < 4; ++i)
        if (option == kModeNames[i]) mode = i;
      if (mode < 0) {
        Message("Point or option keyword required.", clCmdError);
        ShowStep(0);
        return;
      }
      d.LengthenMode = mode;
      ShowStep(mode == 0 ? 1 : mode == 1 ? 3 : mode == 2 ? 4 : 6);
      return;
    }
    case 1:
      if (option == "Angle") {
        ShowStep(2);
        return;
      }
      if (!t.empty()) {
        if (!TryParseNumber(t, value)) {
          Message("Requires numeric distance or option keyword.", clCmdError);
          ShowStep(1);
          return;
        }
        d.LengthenDeltaLength = value;
      }
      d.LengthenDeltaIsAngle = false;
      ShowStep(6);
      return;
    case 2:
      if (!t.empty()) {
        if (!ParseAngleText(t, value)) {
          Message("Requires valid numeric angle.", clCmdError);
          ShowStep(2);
          return;
        }
        d.LengthenDeltaAngle = value;
      }
      d.LengthenDeltaIsAngle = true;
      ShowStep(6);
      return;
    case 3:
      if (!t.empty()) {
        if (!TryParseNumber(t, value) || !(value > 0.0)) {
          Message("Value must be positive and nonzero.", clCmdError);
          ShowStep(3);
          return;
        }
        d.LengthenPercent = value;
      }
      ShowStep(6);
      return;
    case 4:
      if (option == "Angle") {
        ShowStep(5);
        return;
      }
      if (!t.empty()) {
        if (!TryParseNumber(t, value) || !(value > 0.0)) {
          Message("Value must be positive and nonzero.", clCmdError);
          ShowStep(4);
          return;
        }
        d.LengthenTotalLength = value;
      }
      d.LengthenTotalIsAngle = false;
      ShowStep(6);
      return;
    case 5:
      if (!t.empty()) {
        if (!ParseAngleText(t, value) || !(value > 0.0)) {
          Message("Value must be positive and nonzero.", clCmdError);
          ShowStep(5);
          return;
        }
        d.LengthenTotalAngle = value;
      }
      d.LengthenTotalIsAngle = true;
      ShowStep(6);
      return;
    case 6:
      if (t.empty()) {
        UndoGroup.Collapse();
        Finish();
        return;
      }
      if (option == "Undo")
        UndoGroup.UndoLast();
      else
        Message("Invalid option keyword.", clCmdError);
      ShowStep(6);
      return;
    case 7:
      if (t.empty()) {
        PendingEntity = nullptr;
        ShowStep(6);
        return;
      }
      Message("Invalid point.", clCmdError);
      ShowStep(7);
      return;
    default:
      return;
  }
}

void TLengthenCmd::Measure(TDrawObject* Entity) {
  const double l = CurveLength(Entity);
  if (!(l > 0.0)) return;
  if (auto* arc = dynamic_cast<TCADArc*>(Entity))
    Message(velmo::Format("Current length: %s, included angle: %s",
                          {FormatLength(l), FormatAngleForPrompt(Canvas(), false, false, IncludedAngle(*arc))}),
            clCmdDefaultColor);
  else
    Message("Current length: " + FormatLength(l), clCmdDefaultColor);
}

void TLengthenCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                              int Y) {
  if (Button == velmo::mbRight) {
    if (TCADCanvas* canvas = Canvas()) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  velmo::TModifyDefaults& d = Defaults();
  if (Step == 0) {
    if (TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance())) Measure(e);
    ShowStep(0);
    return;
  }
  if (Step == 7) {
    bool isAngle = false;
    double value = 0.0;
    if (PendingEntity != nullptr && DynamicLengthenValue(PendingEntity, PendingAtStart, P, isAngle, value))
      ChangeObject(PendingEntity, PendingAtStart, isAngle, value);
    PendingEntity = nullptr;
    ShowStep(6);
    return;
  }
  if (Step != 6) return;
  static const TEntityClassArray classes{EntityClassOf<TCADLine>(), EntityClassOf<TCADArc>(),
                                         EntityClassOf<TCADPolyline>()};
  TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), classes);
  if (e == nullptr || !IsLengthenable(e)) {
    ShowStep(6);
    return;
  }
  const bool atStart = PickNearStart(e, P);
  if (d.LengthenMode == 3) {
    PendingEntity = e;
    PendingAtStart = atStart;
    ShowStep(7);
    return;
  }
  const double l = CurveLength(e);
  auto* arc = dynamic_cast<TCADArc*>(e);
  bool isAngle = false;
  double value = 0.0;
  switch (d.LengthenMode) {
    case 0:
      if (d.LengthenDeltaIsAngle) {
        isAngle = true;
        value = (arc != nullptr ? IncludedAngle(*arc) : 0.0) + d.LengthenDeltaAngle;
      } else {
        value = l + d.LengthenDeltaLength;
      }
      break;
    case 1:
      value = l * d.LengthenPercent / 100.0;
      break;
    default:
      isAngle = d.LengthenTotalIsAngle;
      value = isAngle ? d.LengthenTotalAngle : d.LengthenTotalLength;
      break;
  }
  ChangeObject(e, atStart, isAngle, value);
  ShowStep(6);
}

void TLengthenCmd::ChangeObject(TDrawObject* Entity, bool AtStart, bool IsAngle, double Value) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  std::unique_ptr<TEntityStateCommand> record = BeginEntityChange(Entity);
  if (!ApplyLengthen(Entity, AtStart, IsAngle, Value)) {
    CancelEntityChange(std::move(record));
    return;
  }
  const TCommand* filed = record.get();
  CommitEntityChange(canvas->UndoManager.get(), std::move(record));
  if (velmo::NewestUndoRecord(canvas) == filed) UndoGroup.Remember(filed);
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
}

void TLengthenCmd::Cancel() {
  UndoGroup.Collapse();
  Message("*Cancel*", clCmdError);
  Finish();
}

// ===========================================================================
// REVERSE
// ===========================================================================

void TReverseCmd::Execute(const std::string& /*Args*/) {
  if (velmo::HasSelection(*this)) {
    Reverse();
    return;
  }
  Message("Select the lines, polylines, splines or helixes to reverse direction.", clCmdDefaultColor);
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TReverseCmd::TextInput(const std::string& Text) {
  if (!velmo::Trim(Text).empty()) {
    SetPrompt("Select objects:");
    return;
  }
  if (velmo::HasSelection(*this))
    Reverse();
  else
    Finish();
}

void TReverseCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

void TReverseCmd::Reverse() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  auto group = std::make_unique<TCompositeCommand>("Reverse");
  int count = 0;
  for (TDrawObject* e : velmo::SelectedEntities(*this)) {
    const bool line = IsExactly<TCADLine>(e), pl = IsExactly<TCADPolyline>(e), p3 = IsExactly<TCAD3DPolyline>(e);
    if (!line && !pl && !p3) continue;
    std::unique_ptr<TEntityStateCommand> record = BeginEntityChange(e);
    if (line) {
      const TPoint3D a = e->GetPoint(0), b = e->GetPoint(1);
      e->SetPoint(0, b);
      e->SetPoint(1, a);
    } else if (pl) {
      static_cast<TCADPolyline*>(e)->Reverse();
    } else {
      static_cast<TCAD3DPolyline*>(e)->Reverse();
    }
    e->SyncFromPoints();
    e->UpdateBounds();
    record->CaptureAfter();
    group->Add(std::move(record));
    ++count;
  }
  if (count > 0) {
    canvas->UndoManager->AddExecuted(std::move(group));
    canvas->Modified();
    canvas->Invalidate();
  }
  Message(velmo::Format("%d object(s) direction has been reversed.", {count}), clCmdDefaultColor);
  canvas->ClearSelection();
  Finish();
}

// ===========================================================================
// BREAKATPOINT
// ===========================================================================

namespace {

bool BreakAtPointFilter(TDrawObject* E) {
  if (IsClosedCurve(E)) return false;
  if (dynamic_cast<TCADLine*>(E) != nullptr || dynamic_cast<TCADArc*>(E) != nullptr) return true;
  const auto* pl = dynamic_cast<const TCADPolyline*>(E);
  return pl != nullptr && !pl->SplineFlag;
}

}  // namespace

void TBreakAtPointCmd::Execute(const std::string& /*Args*/) {
  Entity = nullptr;
  State = 0;
  InputMode = imSelection;
  SetPrompt("Select object:");
}

void TBreakAtPointCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                                  int Y) {
  if (Button == velmo::mbRight) {
    TextInput("");
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (Button != velmo::mbLeft || canvas == nullptr) return;
  if (State == 0) {
    TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), {}, BreakAtPointFilter);
    if (e == nullptr) {
      SetPrompt("Select object:");
      return;
    }
    Entity = e;
    State = 1;
    SetPointPrompt("Specify break point:", false);
    return;
  }
  double d = 0.0;
  if (Entity == nullptr || !ProjectOnCurve(Entity, P, d)) {
    SetPointPrompt("Specify break point:", false);
    return;
  }
  FirstDistance = SecondDistance = d;
  DoBreak();
}

void TBreakAtPointCmd::TextInput(const std::string& Text) {
  if (velmo::Trim(Text).empty()) {
    Finish();
    return;
  }
  if (State == 1) {
    Message("Invalid point.", clCmdError);
    SetPointPrompt("Specify break point:", false);
  } else {
    SetPrompt("Select object:");
  }
}

void TBreakAtPointCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

// ===========================================================================
// CONVERTPOLY
// ===========================================================================

bool TConvertPolyCmd::IsOwnKeyword(const std::string& Text) {
  if (OptionChosen) return false;
  std::string match;
  MatchOption(match, Text, "Heavy/Light");
  return !match.empty();
}

void TConvertPolyCmd::Execute(const std::string& Args) {
  if (!velmo::Trim(Args).empty()) {
    TextInput(Args);
    return;
  }
  InputMode = imText;
  SetPrompt("Enter polyline conversion option [Heavy/Light] <Light>:");
}

void TConvertPolyCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (!OptionChosen) {
    std::string match = t.empty() ? "Light" : "";
    if (!t.empty()) MatchOption(match, t, "Heavy/Light");
    if (match.empty()) {
      Message("Invalid option keyword.", clCmdError);
      InputMode = imText;
      SetPrompt("Enter polyline conversion option [Heavy/Light] <Light>:");
      return;
    }
    TargetHeavy = match == "Heavy";
    OptionChosen = true;
    if (velmo::HasSelection(*this)) {
      Convert();
    } else {
      InputMode = imSelection;
      SetPrompt("Select objects:");
    }
    return;
  }
  if (!t.empty()) {
    SetPrompt("Select objects:");
    return;
  }
  if (velmo::HasSelection(*this))
    Convert();
  else
    Finish();
}

void TConvertPolyCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

void TConvertPolyCmd::Convert() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  int count = 0;
  canvas->BeginUndoGroup("Convertpoly");
  {
    velmo::TScopeExit end([canvas] { canvas->EndUndoGroup(); });
    for (TDrawObject* e : velmo::SelectedEntities(*this)) {
      if (!IsExactly<TCADPolyline>(e)) continue;
      auto* pl = static_cast<TCADPolyline*>(e);
      if (pl->Heavy == TargetHeavy) continue;
      if (!TargetHeavy && (pl->CurveFit || pl->SplineFlag)) continue;
      canvas->RecordObjectState(pl);
      pl->Heavy = TargetHeavy;
      ++count;
    }
  }
  if (count > 0) canvas->Modified();
  canvas->ClearSelection();
  Finish();
}
