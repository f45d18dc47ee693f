#include "commands/draw/CmdCivilLines.h"

#include <cmath>
#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/CivilGeometry.h"
#include "commands/draw/CivilReportFormat.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"

namespace {

bool IsLineOrArc(const TDrawObject* E) {
  return dynamic_cast<const TCADLine*>(E) != nullptr || dynamic_cast<const TCADArc*>(E) != nullptr;
}

}  // namespace

// ===========================================================================
// LINEFROMENDOFOBJECT, LINETANGENT, LINEPERPENDICULAR
// ===========================================================================

void TLineFromEndOfObjectCmd::Execute(const std::string& /*Args*/) {
  BaseObject.clear();
  SetState(0);
}

void TLineFromEndOfObjectCmd::SetState(std::int32_t S) {
  State = S;
  switch (S) {
    case 0:
      Ask("Select line or arc:", TAsk::Point);
      break;
    case 1:
      Ask(LineMode() == 1 ? "Specify point of tangency:" : "Specify point on object:", TAsk::Point);
      break;
    default:
      velmo::CommandSetLastPoint(*this, BasePoint);
      Ask("Specify distance:", TAsk::PointOrNumber);
      break;
  }
}

void TLineFromEndOfObjectCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X,
                                         int Y) {
  switch (State) {
    case 0: {
      TDrawObject* e = velmo::PickCommandObject(*this, X, Y, IsLineOrArc);
      if (e == nullptr) {
        Reprompt("No line or arc found at that point.");
        return;
      }
      BaseObject = e->Handle;
      if (LineMode() != 0) {
        SetState(1);
        return;
      }
      bool turnsRight = false;
      if (!EndOfObject(e, P, BasePoint, Direction, turnsRight)) {
        Reprompt("The object has no length.");
        return;
      }
      SetState(2);
      return;
    }
    case 1: {
      TPoint3D point, tangent;
      const TDrawObject* e = velmo::FindDrawingObject(*this, BaseObject);
      if (e == nullptr || !PointOnObject(e, P, point, tangent)) {
        Reprompt("No point on the object there.");
        return;
      }
      BasePoint = point;
      Direction = LineMode() == 1 ? tangent : TPoint3D{tangent.Y, -tangent.X, 0.0};
      SetState(2);
      return;
    }
    default: {
      double d = Distance2D(BasePoint, P);
      if (d < 1e-12) {
        Reprompt("Value must be nonzero.");
        return;
      }
      if ((P.X - BasePoint.X) * Direction.X + (P.Y - BasePoint.Y) * Direction.Y < 0.0) d = -d;
      DrawLine(d);
      return;
    }
  }
}

void TLineFromEndOfObjectCmd::EnterInput() {
  if (State == 0)
    EndCommand();
  else
    SetState(0);
}

void TLineFromEndOfObjectCmd::ValueInput(const std::string& Text) {
  if (State != 2) {
    Reprompt("Requires a point.");
    return;
  }
  double v = 0.0;
  if (!TryParseNumber(Text, v)) {
    Reprompt("Requires a distance or a point.");
    return;
  }
  if (std::fabs(v) < 1e-12) {
    Reprompt("Value must be nonzero.");
    return;
  }
  DrawLine(v);
}

void TLineFromEndOfObjectCmd::DrawLine(double D) {
  TCADCanvas* canvas = Canvas();
  const TPoint3D end{BasePoint.X + Direction.X * D, BasePoint.Y + Direction.Y * D, BasePoint.Z};
  if (canvas != nullptr) {
    canvas->AddObject(NewCurrentLine(canvas, BasePoint, end));
    velmo::CommandSetLastPoint(*this, end);
  }
  EndCommand();
}

// ===========================================================================
// LINEEXTENSION
// ===========================================================================

void TLineExtensionCmd::Execute(const std::string& /*Args*/) { SetState(0); }

TCADLine* TLineExtensionCmd::Line() const {
  return dynamic_cast<TCADLine*>(velmo::FindDrawingObject(*this, ExtendedLine));
}

double TLineExtensionCmd::CurrentLength() const {
  const TCADLine* line = Line();
  return line != nullptr ? Distance2D(line->GetPoint(0), line->GetPoint(1)) : 0.0;
}

void TLineExtensionCmd::SetState(std::int32_t S) {
  State = S;
  switch (S) {
    case 0:
      Ask("Select line to extend:", TAsk::Point);
      break;
    case 1:
      Ask("Specify distance or [Total]:", TAsk::PointOrNumber);
      break;
    case 3:
      Ask("Specify total length <" + FormatLength(CurrentLength()) + ">:", TAsk::PointOrNumber);
      break;
    default:
      Ask("Specify second point:", TAsk::Point);
      break;
  }
}

void TLineExtensionCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X, int Y) {
  switch (State) {
    case 0: {
      auto* line = dynamic_cast<TCADLine*>(velmo::PickCommandObject(
          *this, X, Y, [](const TDrawObject* E) { return dynamic_cast<const TCADLine*>(E) != nullptr; }));
      if (line == nullptr || line->PointCount() < 2) {
        Reprompt("No line found at that point.");
        return;
      }
      if (Distance2D(line->GetPoint(0), line->GetPoint(1)) < 1e-12) {
        Reprompt("The line has no length.");
        return;
      }
      ExtendedLine = line->Handle;
      MoveSecondVertex = Distance2D(P, line->GetPoint(0)) >= Distance2D(P, line->GetPoint(1));
      SetState(1);
      return;
    }
    case 1:
    case 3:
      DistanceStart = P;
      SetState(State + 1);
      return;
    case 2:
      ApplyLength(CurrentLength() + Distance2D(DistanceStart, P));
      return;
    default:
      ApplyLength(Distance2D(DistanceStart, P));
      return;
  }
}

void TLineExtensionCmd::EnterInput() {
  if (State == 0)
    EndCommand();
  else
    SetState(0);
}

void TLineExtensionCmd::KeywordInput(const std::string& /*Option*/) { SetState(3); }

void TLineExtensionCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 1:
      if (TryParseNumber(Text, v))
        ApplyLength(CurrentLength() + v);
      else
        Reprompt("Requires a distance, a point or option keyword.");
      return;
    case 3:
      if (TryParseNumber(Text, v))
        ApplyLength(v);
      else
        Reprompt("Requires a distance or a point.");
      return;
    default:
      Reprompt("Requires a point.");
      return;
  }
}

void TLineExtensionCmd::ApplyLength(double N) {
  TCADLine* line = Line();
  const double l = CurrentLength();
  if (line == nullptr || l < 1e-12) {
    // The line went while the command waited.
    SetState(0);
    return;
  }
  if (N <= 1e-12) {
    Message("The line would have no length.", clCmdError);
    SetState(1);
    return;
  }
  const int moving = MoveSecondVertex ? 1 : 0;
  const TPoint3D f = line->GetPoint(1 - moving), m = line->GetPoint(moving);
  const double k = N / l;
  const TPoint3D moved{f.X + (m.X - f.X) * k, f.Y + (m.Y - f.Y) * k, f.Z + (m.Z - f.Z) * k};
  velmo::ChangeEntity(Canvas(), line, [&] {
    line->SetPoint(moving, moved);
    line->UpdateBounds();
  });
  EndCommand();
}
