#include "commands/draw/CmdPoint.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADXLine.h"
#include "render/GeometryStyle.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

// ===========================================================================
// POINT
// ===========================================================================

void TPointCmd::Execute(const std::string& /*Args*/) {
  Message("POINT", clCmdSuccess);
  if (const TCADCanvas* canvas = Canvas())
    Message(velmo::Format("Current point modes:  PDMODE=%d  PDSIZE=%s",
                          {PointStyleToPDMODE(canvas->DrawingVars->PointStyle),
                           FormatLength(canvas->DrawingVars->PointSize)}),
            0);
  AskAgain();
}

void TPointCmd::AskAgain() { Ask("Specify a point:", TAsk::Point); }

void TPointCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  TCADCanvas* canvas = Canvas();
  AddNewEntity(canvas, std::make_unique<TCADPoint>(canvas, P));
  EndCommand();
}

void TPointCmd::ValueInput(const std::string& /*Text*/) { Reprompt("Invalid point."); }

// ===========================================================================
// XLINE
// ===========================================================================

TXLineCmd::TXLineCmd(TCommandContext* AContext) : TPointDrawCommand(AContext), Run("XLINE") {}

void TXLineCmd::Execute(const std::string& /*Args*/) {
  StartRubberBand(dtXLine);
  SetState(0);
}

std::string TXLineCmd::GetOptions() const {
  switch (State) {
    case 0:
      return "Hor/Ver/Ang/Bisect/Offset";
    case 2:
      return "Reference";
    case 9:
      return "Through";
    default:
      return {};
  }
}

void TXLineCmd::SetState(std::int32_t S) {
  State = S;
  velmo::SetCommandTracking(*this, S == 0);
  if (S == 1 && !AngleKnown && !velmo::CommandTrackingInUse(*this)) {
    const TPoint3D toward{BasePoint.X + 1.0, BasePoint.Y, BasePoint.Z};
    velmo::CommandSetTempObject(*this, std::make_unique<TCADXLine>(Canvas(), BasePoint, toward));
  } else {
    velmo::CommandSetTempObject(*this, nullptr);
  }
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const TCADCanvas* canvas = Canvas();
  switch (S) {
    case 0:
      Ask("Specify a point or [" + GetOptions() + "]:", TAsk::Point);
      break;
    case 1:
    case 13:
      Ask("Specify through point:", TAsk::Point);
      break;
    case 2: {
      std::string angle;
      if (canvas != nullptr)
        canvas->FormatAngle(angle, d.XLineLastAngle);
      else
        angle = velmo::FloatToStr(d.XLineLastAngle * 180.0 / kPi);
      Ask("Enter angle of xline (" + angle + ") or [" + GetOptions() + "]:", TAsk::PointOrNumber);
      break;
    }
    case 3:
    case 10:
      Ask("Specify second point:", TAsk::Point);
      break;
    case 4:
    case 11:
      Ask("Select a line object:", TAsk::Point);
      break;
    case 5:
      Ask("Enter angle of xline <0>:", TAsk::PointOrNumber);
      break;
    case 6:
      Ask("Specify angle vertex point:", TAsk::Point);
      break;
    case 7:
      Ask("Specify angle start point:", TAsk::Point);
      break;
    case 8:
      Ask("Specify angle end point:", TAsk::Point);
      break;
    case 9: {
      const std::string def = d.XLineOffset < 0.0 ? std::string("Through") : FormatLength(d.XLineOffset);
      Ask("Specify offset distance or [" + GetOptions() + "] <" + def + ">:", TAsk::PointOrNumber);
      break;
    }
    default:
      Ask("Specify side to offset:", TAsk::Point);
      break;
  }
}

void TXLineCmd::AddXLine(const TPoint3D& P, double A) {
  TPoint3D q;
  PolarPoint(q, P, A, 1.0);
  AddXLineThrough(P, q);
}

void TXLineCmd::AddXLineThrough(const TPoint3D& A, const TPoint3D& B) {
  TCADCanvas* canvas = Canvas();
  Run.Add(canvas, std::make_unique<TCADXLine>(canvas, A, B));
  if (canvas != nullptr) canvas->Invalidate();
}

void TXLineCmd::SetAngleValue(double A) {
  if (ReferenceMode) {
    Angle = RefLineAngle + A;
  } else {
    Angle = A;
    velmo::DrawDefaults().XLineLastAngle = A;
  }
  AngleKnown = true;
  SetState(1);
}

bool TXLineCmd::BisectAngle(const TPoint3D& P, double& Result) const {
  if (Distance3D(P, BasePoint) <= 1e-9) return false;
  const double a1 = Angle2D(BasePoint, AngleStart);
  const double a2 = Angle2D(BasePoint, P);
  const double s = std::sin(a1) + std::sin(a2);
  const double c = std::cos(a1) + std::cos(a2);
  Result = std::sqrt(s * s + c * c) < 1e-9 ? a1 + kPi / 2.0 : std::atan2(s, c);
  return true;
}

bool TXLineCmd::PickLine(const TPoint3D& P, int X, int Y) {
  TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  TDrawObject* e = canvas != nullptr && bridge != nullptr
                       ? bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize, nullptr)
                       : nullptr;
  if (e == nullptr) {
    Message("No object found.", clCmdError);
    return false;
  }
  TPoint3D a, b;
  bool found = false;
  if (const auto* xl = dynamic_cast<const TCADXLine*>(e)) {
    a = xl->GetBasePoint();
    b = TPoint3D{a.X + xl->GetDirectionX(), a.Y + xl->GetDirectionY(), a.Z};
    found = true;
  } else if (const auto* line = dynamic_cast<const TCADLine*>(e)) {
    if (line->PointCount() == 2) {
      a = line->GetPoint(0);
      b = line->GetPoint(1);
      found = true;
    }
  } else if (auto* pl = dynamic_cast<TCADPolyline*>(e)) {
    const int n = pl->PointCount();
    const int segments = pl->Closed ? n : n - 1;
    double best = -1.0;
    int bestIndex = -1;
    for (int i = 0; i < segments; ++i) {
      const double d = DistanceToSegment2D(P, pl->GetPoint(i), pl->GetPoint((i + 1) % n));
      if (bestIndex < 0 || d < best) {
        best = d;
        bestIndex = i;
      }
    }
    if (bestIndex >= 0 && std::fabs(pl->GetBulge(bestIndex)) < 1e-12) {
      a = pl->GetPoint(bestIndex);
      b = pl->GetPoint((bestIndex + 1) % n);
      found = true;
    }
  }
  if (!found || Distance3D(a, b) <= 1e-9) {
    Message("Selected object is not a line.", clCmdError);
    return false;
  }
  RefLinePoint = a;
  RefLineAngle = Angle2D(a, b);
  return true;
}

void TXLineCmd::PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState /*Shift*/, int X, int Y) {
  switch (State) {
    case 0:
      if (!Typed) velmo::CommandAcquireTracking(*this);
      BasePoint = P;
      AngleKnown = false;
      SetState(1);
      return;
    case 1: {
      if (AngleKnown) {
        AddXLine(P, Angle);
        SetState(1);
        return;
      }
      bool solved = false;
      if (velmo::CommandTrackingInUse(*this)) {
        if (!SolveDeferredFirstPoint(P, BasePoint)) return;
        solved = true;
      }
      if (Distance3D(P, BasePoint) > 1e-9)
        AddXLineThrough(BasePoint, P);
      else if (!solved) {
        Reprompt("Invalid point.");
        return;
      }
      SetState(1);
      return;
    }
    case 2:
    case 5:
      RefPoint = P;
      SetState(3);
      return;
    case 9:
      RefPoint = P;
      SetState(10);
      return;
    case 3:
      if (Distance2D(RefPoint, P) > 1e-9)
        SetAngleValue(Angle2D(RefPoint, P));
      else
        Reprompt("Invalid point.");
      return;
    case 10:
      if (Distance3D(RefPoint, P) > 1e-9) {
        velmo::DrawDefaults().XLineOffset = Distance3D(RefPoint, P);
        SetState(11);
      } else {
        Reprompt("Value must be positive and nonzero.");
      }
      return;
    case 4:
      SetState(PickLine(P, X, Y) ? 5 : 4);
      return;
    case 11:
      if (!PickLine(P, X, Y))
        SetState(11);
      else
        SetState(velmo::DrawDefaults().XLineOffset < 0.0 ? 13 : 12);
      return;
    case 12: {
      const double s =
          (P.Y - RefLinePoint.Y) * std::cos(RefLineAngle) - (P.X - RefLinePoint.X) * std::sin(RefLineAngle);
      if (std::fabs(s) < 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      const double offset = velmo::DrawDefaults().XLineOffset;
      TPoint3D through;
      PolarPoint(through, RefLinePoint, RefLineAngle + kPi / 2.0, s > 0.0 ? offset : -offset);
      AddXLine(through, RefLineAngle);
      SetState(11);
      return;
    }
    case 13:
      AddXLine(P, RefLineAngle);
      SetState(11);
      return;
    case 6:
      BasePoint = P;
      SetState(7);
      return;
    case 7:
      if (Distance3D(P, BasePoint) > 1e-9) {
        AngleStart = P;
        SetState(8);
      } else {
        Reprompt("Invalid point.");
      }
      return;
    case 8: {
      double a = 0.0;
      if (BisectAngle(P, a)) {
        AddXLine(BasePoint, a);
        SetState(8);
      } else {
        Reprompt("Invalid point.");
      }
      return;
    }
    default:
      return;
  }
}

void TXLineCmd::KeywordInput(const std::string& Option) {
  const TCADCanvas* canvas = Canvas();
  const double ucsAngle = canvas != nullptr ? canvas->UcsXAxisAngle() : 0.0;
  if (Option == "Hor" || Option == "Ver") {
    AngleKnown = true;
    Angle = (Option == "Hor" ? 0.0 : kPi / 2.0) + ucsAngle;
    SetState(1);
  } else if (Option == "Ang") {
    ReferenceMode = false;
    SetState(2);
  } else if (Option == "Reference") {
    ReferenceMode = true;
    SetState(4);
  } else if (Option == "Bisect") {
    SetState(6);
  } else if (Option == "Offset") {
    SetState(9);
  } else if (Option == "Through") {
    velmo::DrawDefaults().XLineOffset = -1.0;
    SetState(11);
  }
}

void TXLineCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 0:
      Reprompt("Point or option keyword required.");
      return;
    case 2:
      if (TryParseAngle(Canvas(), Text, v))
        SetAngleValue(v);
      else
        Reprompt("Requires valid numeric angle or second point.");
      return;
    case 5:
      if (velmo::ParsePlainAngle(Canvas(), Text, v))
        SetAngleValue(v);
      else
        Reprompt("Requires valid numeric angle or second point.");
      return;
    case 9:
      if (!TryParseNumber(Text, v)) {
        Reprompt("Requires numeric distance, second point, or option keyword.");
      } else if (v <= 0.0) {
        Reprompt("Value must be positive and nonzero.");
      } else {
        velmo::DrawDefaults().XLineOffset = v;
        SetState(11);
      }
      return;
    default:
      Reprompt("Invalid point.");
      return;
  }
}

void TXLineCmd::EnterInput() {
  switch (State) {
    case 2:
      SetAngleValue(velmo::DrawDefaults().XLineLastAngle);
      return;
    case 5:
      SetAngleValue(0.0);
      return;
    case 9:
      SetState(11);
      return;
    default:
      EndCommand();
      return;
  }
}

TDrawObject* TXLineCmd::BuildPreview(const TPoint3D& Cursor) {
  TCADCanvas* canvas = Canvas();
  switch (State) {
    case 1: {
      if (AngleKnown) {
        TPoint3D q;
        PolarPoint(q, Cursor, Angle, 1.0);
        return ShowPreview(std::make_unique<TCADXLine>(canvas, Cursor, q));
      }
      TPoint3D base = BasePoint;
      if (velmo::CommandTrackingInUse(*this) && !velmo::CommandApplyTracking(*this, Cursor, base)) return nullptr;
      if (Distance3D(base, Cursor) < 1e-9) return nullptr;
      return ShowPreview(std::make_unique<TCADXLine>(canvas, base, Cursor));
    }
    case 8: {
      double a = 0.0;
      if (!BisectAngle(Cursor, a)) return nullptr;
      TPoint3D q;
      PolarPoint(q, BasePoint, a, 1.0);
      return ShowPreview(std::make_unique<TCADXLine>(canvas, BasePoint, q));
    }
    case 13: {
      TPoint3D q;
      PolarPoint(q, Cursor, RefLineAngle, 1.0);
      return ShowPreview(std::make_unique<TCADXLine>(canvas, Cursor, q));
    }
    default:
      return nullptr;
  }
}

void TXLineCmd::Ending() {
  velmo::CommandSetTempObject(*this, nullptr);
  Run.Collapse(Canvas());
}

// ===========================================================================
// RAY
// ===========================================================================

TRayCmd::TRayCmd(TCommandContext* AContext) : TPointDrawCommand(AContext), Run("RAY") {}

void TRayCmd::Execute(const std::string& /*Args*/) {
  Message("RAY", clCmdSuccess);
  StartRubberBand(dtXLine);
  UpdatePrompt();
}

void TRayCmd::UpdatePrompt() {
  velmo::SetCommandTracking(*this, !HasStart);
  Ask(HasStart ? "Specify through point:" : "Specify start point:", TAsk::Point);
}

void TRayCmd::ShowStartRay() {
  auto ray = std::make_unique<TCADXLine>(Canvas(), StartPoint,
                                         TPoint3D{StartPoint.X + 1.0, StartPoint.Y, StartPoint.Z});
  ray->IsRay = true;
  velmo::CommandSetTempObject(*this, std::move(ray));
}

void TRayCmd::PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  TCADCanvas* canvas = Canvas();
  if (!HasStart) {
    if (!Typed) velmo::CommandAcquireTracking(*this);
    StartPoint = P;
    HasStart = true;
    if (!velmo::CommandTrackingInUse(*this)) ShowStartRay();
    UpdatePrompt();
    return;
  }
  if (velmo::CommandTrackingInUse(*this)) {
    if (!SolveDeferredFirstPoint(P, StartPoint)) return;
    ShowStartRay();
  }
  if (Distance3D(P, StartPoint) <= 1e-9) {
    Reprompt("Invalid point.");
    return;
  }
  auto ray = std::make_unique<TCADXLine>(canvas, StartPoint, P);
  ray->IsRay = true;
  Run.Add(canvas, std::move(ray));
  if (canvas != nullptr) canvas->Invalidate();
  UpdatePrompt();
}

void TRayCmd::ValueInput(const std::string& /*Text*/) { Reprompt("Invalid point."); }

TDrawObject* TRayCmd::BuildPreview(const TPoint3D& Cursor) {
  if (!HasStart) return nullptr;
  TPoint3D start = StartPoint;
  if (velmo::CommandTrackingInUse(*this) && !velmo::CommandApplyTracking(*this, Cursor, start)) return nullptr;
  if (Distance3D(start, Cursor) < 1e-9) return nullptr;
  auto ray = std::make_unique<TCADXLine>(Canvas(), start, Cursor);
  ray->IsRay = true;
  return ShowPreview(std::move(ray));
}

void TRayCmd::Ending() {
  velmo::CommandSetTempObject(*this, nullptr);
  Run.Collapse(Canvas());
}

// ===========================================================================
// DONUT
// ===========================================================================

TDonutCmd::TDonutCmd(TCommandContext* AContext) : TPointDrawCommand(AContext), Run("DONUT") {}

void TDonutCmd::Execute(const std::string& /*Args*/) {
  Message("DONUT", clCmdSuccess);
  SetState(0);
}

void TDonutCmd::SetState(std::int32_t S) {
  State = S;
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (S) {
    case 0:
      Ask("Specify inside diameter of donut <" + FormatLength(d.DonutInside) + ">:", TAsk::PointOrNumber);
      break;
    case 2:
      Ask("Specify outside diameter of donut <" + FormatLength(d.DonutOutside) + ">:", TAsk::PointOrNumber);
      break;
    case 4:
      Ask("Specify center of donut or <exit>:", TAsk::Point);
      break;
    default:
      Ask("Specify second point:", TAsk::Point);
      break;
  }
}

void TDonutCmd::DiameterInput(double D) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (State <= 1) {
    if (D < 0.0) {
      Message("Value must be positive or zero.", clCmdError);
      SetState(0);
      return;
    }
    d.DonutInside = D;
    SetState(2);
    return;
  }
  if (D <= 0.0) {
    Message("Value must be positive and nonzero.", clCmdError);
    SetState(2);
    return;
  }
  d.DonutOutside = D;
  SetState(4);
}

void TDonutCmd::AddDonut(const TPoint3D& C) {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const double r = (d.DonutInside + d.DonutOutside) / 4.0;
  const double w = std::fabs(d.DonutOutside - d.DonutInside) / 2.0;
  TCADCanvas* canvas = Canvas();
  auto ring = std::make_unique<TCADPolyline>(canvas);
  ring->AddVertex(TPoint3D{C.X - r, C.Y, C.Z});
  ring->AddVertex(TPoint3D{C.X + r, C.Y, C.Z});
  for (int i = 0; i < 2; ++i) {
    ring->SetBulge(i, 1.0);
    ring->SetSegmentWidths(i, w, w);
  }
  ring->Closed = true;
  ring->UpdateBounds();
  Run.Add(canvas, std::move(ring));
  if (canvas != nullptr) canvas->Invalidate();
}

void TDonutCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  switch (State) {
    case 0:
    case 2:
      FirstPoint = P;
      SetState(State + 1);
      return;
    case 1:
    case 3:
      DiameterInput(Distance3D(FirstPoint, P));
      return;
    default:
      AddDonut(P);
      SetState(4);
      return;
  }
}

void TDonutCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  if (State == 0 || State == 2) {
    if (TryParseNumber(Text, v))
      DiameterInput(v);
    else
      Reprompt("Requires numeric distance or second point.");
    return;
  }
  Reprompt("Invalid point.");
}

void TDonutCmd::EnterInput() {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (State) {
    case 0:
      DiameterInput(d.DonutInside);
      return;
    case 2:
      DiameterInput(d.DonutOutside);
      return;
    case 4:
      EndCommand();
      return;
    default:
      Reprompt("Invalid point.");
      return;
  }
}

void TDonutCmd::Ending() { Run.Collapse(Canvas()); }
