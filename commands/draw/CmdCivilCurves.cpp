#include "commands/draw/CmdCivilCurves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/CivilGeometry.h"
#include "commands/draw/CivilReportFormat.h"
#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor clNotice = 24768;  // orange: a refusal that changes nothing

bool IsLineOrArc(const TDrawObject* E) {
  return dynamic_cast<const TCADLine*>(E) != nullptr || dynamic_cast<const TCADArc*>(E) != nullptr;
}

bool IsArc(const TDrawObject* E) { return dynamic_cast<const TCADArc*>(E) != nullptr; }

bool IsLine(const TDrawObject* E) { return dynamic_cast<const TCADLine*>(E) != nullptr; }

}  // namespace

// ===========================================================================
// TCurveFromEndOfObjectCmd
// ===========================================================================

TCurveFromEndOfObjectCmd::TCurveFromEndOfObjectCmd(TCommandContext* AContext)
    : TPointDrawCommand(AContext), Run("Curves") {}

std::string TCurveFromEndOfObjectCmd::AngleUnit() const { return CivilAngleUnitName(CivilAngleFormatOf(Canvas())); }

void TCurveFromEndOfObjectCmd::Execute(const std::string& /*Args*/) { SetState(0); }

std::string TCurveFromEndOfObjectCmd::GetOptions() const {
  switch (State) {
    case 1:
      return "Reverse/Compound";
    case 2:
      return "Line/Arc/Undo";
    case 4:
      return "Point/Radius";
    case 6:
      return "Arc degree/Chord degree";
    case 8:
      return "Tangent/Chord/Delta/Length/External/Mid-ordinate";
    default:
      return {};
  }
}

void TCurveFromEndOfObjectCmd::SetState(std::int32_t S) {
  State = S;
  HasFirstValuePoint = false;
  switch (S) {
    case 0:
      Ask(SelectPrompt(), TAsk::Point);
      break;
    case 1:
      Ask("Enter curve type [Reverse/Compound] <Compound>:", TAsk::Text);
      break;
    case 2:
      Ask("Enter an attachment option [Line/Arc/Undo]:", TAsk::Text);
      break;
    case 3:
      velmo::CommandSetLastPoint(*this, CurrentPoint);
      Ask("Specify length:", TAsk::PointOrNumber);
      break;
    case 4:
      Ask("Select entry [Point/Radius] <Radius>:", TAsk::Text);
      break;
    case 5:
      velmo::CommandSetLastPoint(*this, CurrentPoint);
      Ask("Specify end of chord:", TAsk::Point);
      break;
    case 6:
      Ask("Specify radius or [Arc degree/Chord degree]:", TAsk::Text);
      break;
    case 7:
      Ask(std::string(ChordDegree ? "Specify degree of curve, chord definition ("
                                  : "Specify degree of curve, arc definition (") +
              AngleUnit() + "):",
          TAsk::Text);
      break;
    case 8:
      Ask("Select entry [Tangent/Chord/Delta/Length/External/Mid-ordinate] <Length>:", TAsk::Text);
      break;
    default:
      Ask(CurveEntryPrompt(EntryKind, AngleUnit()), EntryKind == 2 ? TAsk::Text : TAsk::PointOrNumber);
      break;
  }
}

void TCurveFromEndOfObjectCmd::AskAgain() {
  // The prompt again without losing a first click of a distance.
  const bool first = HasFirstValuePoint;
  SetState(State);
  HasFirstValuePoint = first;
  if (first) Ask("Specify second point:", TAsk::Point);
}

void TCurveFromEndOfObjectCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X,
                                          int Y) {
  switch (State) {
    case 0: {
      TDrawObject* e = velmo::PickCommandObject(*this, X, Y, ArcOnly() ? IsArc : IsLineOrArc);
      if (e == nullptr || !EndOfObject(e, P, CurrentPoint, Direction, EndTurnsRight)) {
        Reprompt(ArcOnly() ? "No arc found at that point." : "No line or arc found at that point.");
        return;
      }
      SetState(StartState());
      return;
    }
    case 3: {
      const double d = Distance2D(CurrentPoint, P);
      if (d > 1e-12)
        DrawLineElement(d);
      else
        SetState(3);
      return;
    }
    case 5:
      DrawCurveToChordEnd(P);
      return;
    case 9:
      if (EntryKind == 2) return;
      if (!HasFirstValuePoint) {
        FirstValuePoint = P;
        HasFirstValuePoint = true;
        Ask("Specify second point:", TAsk::Point);
        return;
      }
      HasFirstValuePoint = false;
      DrawCurveFromEntry(Distance2D(FirstValuePoint, P));
      return;
    default:
      return;
  }
}

void TCurveFromEndOfObjectCmd::EnterInput() {
  switch (State) {
    case 0:
    case 2:
      EndCommand();
      return;
    case 1:
      KeywordInput("Compound");
      return;
    case 3:
    case 5:
    case 6:
      SetState(StartState());
      return;
    case 4:
      KeywordInput("Radius");
      return;
    case 7:
      SetState(6);
      return;
    case 8:
      KeywordInput("Length");
      return;
    default:
      SetState(8);
      return;
  }
}

void TCurveFromEndOfObjectCmd::KeywordInput(const std::string& Option) {
  switch (State) {
    case 1:
      Reverse = Option == "Reverse";
      SetState(6);
      return;
    case 2:
      if (Option == "Line")
        SetState(3);
      else if (Option == "Arc")
        SetState(4);
      else
        UndoElement();
      return;
    case 4:
      SetState(Option == "Point" ? 5 : 6);
      return;
    case 6:
      ChordDegree = Option == "Chord degree";
      SetState(7);
      return;
    case 8:
      CurveEntryKind(Option, EntryKind);
      SetState(9);
      return;
    default:
      return;
  }
}

void TCurveFromEndOfObjectCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 0:
    case 5:
      Reprompt("Requires a point.");
      return;
    case 1:
    case 2:
    case 4:
    case 8:
      Reprompt("Invalid option keyword.");
      return;
    case 3:
      if (TryParseNumber(Text, v) && v > 0.0)
        DrawLineElement(v);
      else
        Reprompt("Requires a positive distance.");
      return;
    case 6:
      if (TryParseNumber(Text, v) && std::fabs(v) > 1e-12)
        SetRadius(v);
      else
        Reprompt("Requires a nonzero radius or option keyword.");
      return;
    case 7:
      if (ParseCivilAngle(CivilAngleFormatOf(Canvas()), Text, v) && std::fabs(v) > 1e-12) {
        double r = DegreeToRadius(ChordDegree, v);
        if (v < 0.0) r = -r;
        if (std::fabs(r) > 1e-12) {
          SetRadius(r);
          return;
        }
      }
      Reprompt("Requires a degree of curve (" + AngleUnit() + ").");
      return;
    default: {
      const bool ok = EntryKind == 2 ? ParseCivilAngle(CivilAngleFormatOf(Canvas()), Text, v)
                                     : TryParseNumber(Text, v);
      if (ok && v > 0.0)
        DrawCurveFromEntry(v);
      else
        Reprompt("Requires a positive value.");
      return;
    }
  }
}

void TCurveFromEndOfObjectCmd::SetRadius(double Value) {
  Radius = Value;
  SetState(8);
}

void TCurveFromEndOfObjectCmd::DrawLineElement(double L) {
  TCADCanvas* canvas = Canvas();
  const TPoint3D end{CurrentPoint.X + Direction.X * L, CurrentPoint.Y + Direction.Y * L, CurrentPoint.Z};
  Run.AddAsIs(canvas, NewCurrentLine(canvas, CurrentPoint, end));
  if (canvas != nullptr) canvas->Invalidate();
  AfterElement(end, Direction);
}

void TCurveFromEndOfObjectCmd::DrawCurveFromEntry(double V) {
  double delta = 0.0;
  if (!DeltaFromEntry(EntryKind, V, std::fabs(Radius), delta)) {
    Reprompt("The value does not fit a curve of this radius.");
    return;
  }
  TPoint3D mid, end, endDirection;
  CurveFromTangent(CurrentPoint, Direction, Radius > 0.0, std::fabs(Radius), delta, mid, end, endDirection);
  TCADCanvas* canvas = Canvas();
  Run.AddAsIs(canvas, NewCurrentArc(canvas, CurrentPoint, mid, end));
  if (canvas != nullptr) canvas->Invalidate();
  AfterElement(end, endDirection);
}

void TCurveFromEndOfObjectCmd::DrawCurveToChordEnd(const TPoint3D& Q) {
  const double vx = Q.X - CurrentPoint.X, vy = Q.Y - CurrentPoint.Y;
  const double d = std::hypot(vx, vy);
  const double cross = Direction.X * vy - Direction.Y * vx;
  const double theta = std::atan2(std::fabs(cross), Direction.X * vx + Direction.Y * vy);
  if (d < 1e-12 || theta < 1e-9) {
    Reprompt("The point is on the tangent: no curve.");
    return;
  }
  const double r = d / (2.0 * std::sin(theta));
  TPoint3D mid, end, endDirection;
  CurveFromTangent(CurrentPoint, Direction, cross < 0.0, r, 2.0 * theta, mid, end, endDirection);
  end = TPoint3D{Q.X, Q.Y, CurrentPoint.Z};
  TCADCanvas* canvas = Canvas();
  Run.AddAsIs(canvas, NewCurrentArc(canvas, CurrentPoint, mid, end));
  if (canvas != nullptr) canvas->Invalidate();
  AfterElement(end, endDirection);
}

void TCurveFromEndOfObjectCmd::AfterElement(const TPoint3D& /*EndPoint*/, const TPoint3D& /*EndDirection*/) {
  EndCommand();
}

void TCurveFromEndOfObjectCmd::Ending() { Run.Collapse(Canvas()); }

void TReverseOrCompoundCmd::SetRadius(double Value) {
  Radius = EndTurnsRight == Reverse ? -std::fabs(Value) : std::fabs(Value);
  SetState(8);
}

void TAttachMultipleCmd::AfterElement(const TPoint3D& EndPoint, const TPoint3D& EndDirection) {
  HistoryPoints.push_back(CurrentPoint);
  HistoryDirections.push_back(Direction);
  CurrentPoint = EndPoint;
  Direction = EndDirection;
  SetState(2);
}

void TAttachMultipleCmd::UndoElement() {
  if (HistoryPoints.empty()) {
    Message("Nothing to undo.", clNotice);
  } else {
    Run.TakeBackLast(Canvas());
    CurrentPoint = HistoryPoints.back();
    Direction = HistoryDirections.back();
    HistoryPoints.pop_back();
    HistoryDirections.pop_back();
  }
  SetState(2);
}

// ===========================================================================
// TCgTwoTangentCmd
// ===========================================================================

void TCgTwoTangentCmd::Execute(const std::string& /*Args*/) {
  State = 0;
  FirstTangent.clear();
  SecondTangent.clear();
  AskTangent();
}

void TCgTwoTangentCmd::AskTangent() {
  Ask(State == 1 ? "Select second tangent:" : "Select first tangent:", TAsk::Point);
}

TCADLine* TCgTwoTangentCmd::LineOf(const std::string& Handle) const {
  return dynamic_cast<TCADLine*>(velmo::FindDrawingObject(*this, Handle));
}

void TCgTwoTangentCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X, int Y) {
  if (State >= 2) {
    PointStage(P);
    return;
  }
  auto* line = dynamic_cast<TCADLine*>(velmo::PickCommandObject(*this, X, Y, IsLine));
  if (line == nullptr) {
    Reprompt("No line found at that point.");
    return;
  }
  if (State == 0) {
    FirstTangent = line->Handle;
    FirstPick = P;
    State = 1;
    AskTangent();
    return;
  }
  if (line->Handle == FirstTangent) {
    Reprompt("Select a different line.");
    return;
  }
  const TCADLine* first = LineOf(FirstTangent);
  PIAngle = 0.0;
  if (first != nullptr &&
      TangentIntersection(*first, *line, FirstPick, P, PIPoint, FirstDirection, SecondDirection)) {
    const double dot = FirstDirection.X * SecondDirection.X + FirstDirection.Y * SecondDirection.Y;
    PIAngle = std::acos(std::clamp(dot, -1.0, 1.0));
  }
  if (PIAngle >= 1e-9 && PIAngle <= kPi - 1e-9) {
    SecondTangent = line->Handle;
    State = 2;
    AfterTangents();
    return;
  }
  Message("The lines are parallel.", clCmdError);
  State = 0;
  AskTangent();
}

void TCgTwoTangentCmd::TangentText(const std::string& Text) {
  if (Text.empty())
    EndCommand();
  else
    Reprompt("Requires a line.");
}

void TCgTwoTangentCmd::BuildCurve(const TPoint3D& TC, const TPoint3D& Mid, const TPoint3D& CT, bool Trim) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  {
    velmo::TDrawUndoStep step(canvas, "Curve");
    if (Trim) {
      TCADLine* first = LineOf(FirstTangent);
      TCADLine* second = LineOf(SecondTangent);
      if (first != nullptr && second != nullptr) {
        canvas->RecordObjectState(first);
        canvas->RecordObjectState(second);
        MoveNearEndTo(*first, PIPoint, FirstDirection, TC);
        MoveNearEndTo(*second, PIPoint, SecondDirection, CT);
        first->UpdateBounds();
        second->UpdateBounds();
        canvas->InvalidateSpatialIndex();
      }
    }
    canvas->AddObject(NewCurrentArc(canvas, TC, Mid, CT));
  }
  canvas->Modified();
  canvas->Invalidate();
}

// ===========================================================================
// CURVEONTWOLINES, CURVEBETWEENTWOLINES
// ===========================================================================

void TCurveOnTwoLinesCmd::AfterTangents() { AskEntry(); }

void TCurveOnTwoLinesCmd::AskEntry() {
  State = 2;
  Ask("Select entry [Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius] <Radius>:", TAsk::Text);
}

void TCurveOnTwoLinesCmd::AskAgain() {
  switch (State) {
    case 0:
    case 1:
      AskTangent();
      return;
    case 2:
      AskEntry();
      return;
    case 3:
      if (HasFirstValuePoint)
        Ask("Specify second point:", TAsk::Point);
      else
        Ask(TwoTangentEntryPrompt(EntryKind), TAsk::PointOrNumber);
      return;
    default:
      Ask(ChordDegree ? "Enter degree of curve (Chord), or [Arc]:" : "Enter degree of curve (Arc), or [Chord]:",
          TAsk::Text);
      return;
  }
}

std::string TCurveOnTwoLinesCmd::GetOptions() const {
  if (State == 2) return "Tangent/External/Degree/Chord/Length/Mid-ordinate/Radius";
  if (State == 4) return "Arc/Chord";
  return {};
}

void TCurveOnTwoLinesCmd::EnterInput() {
  if (State < 2)
    TangentText("");
  else if (State == 2)
    KeywordInput("Radius");
  else
    AskEntry();
}

void TCurveOnTwoLinesCmd::KeywordInput(const std::string& Option) {
  if (State == 4) {
    ChordDegree = Option == "Chord";
    AskAgain();
    return;
  }
  TwoTangentEntryKind(Option, EntryKind);
  if (EntryKind == 3) {
    ChordDegree = false;
    State = 4;
  } else {
    State = 3;
    HasFirstValuePoint = false;
  }
  AskAgain();
}

void TCurveOnTwoLinesCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 0:
    case 1:
      TangentText(Text);
      return;
    case 2:
      Reprompt("Invalid option keyword.");
      return;
    case 3:
      if (TryParseNumber(Text, v) && v > 0.0)
        CurveWithRadius(RadiusFromEntry(EntryKind, v, kPi - PIAngle));
      else
        Reprompt("Requires a positive value.");
      return;
    default:
      if (ParseCivilAngle(CivilAngleFormatOf(Canvas()), Text, v) && v > 0.0)
        CurveWithRadius(DegreeToRadius(ChordDegree, v));
      else
        Reprompt("Requires a degree of curve (" + CivilAngleUnitName(CivilAngleFormatOf(Canvas())) + ").");
      return;
  }
}

void TCurveOnTwoLinesCmd::PointStage(const TPoint3D& P) {
  if (State != 3) return;
  if (!HasFirstValuePoint) {
    FirstValuePoint = P;
    HasFirstValuePoint = true;
    AskAgain();
    return;
  }
  HasFirstValuePoint = false;
  const double v = Distance2D(FirstValuePoint, P);
  if (v > 0.0)
    CurveWithRadius(RadiusFromEntry(EntryKind, v, kPi - PIAngle));
  else
    Reprompt("Requires a positive value.");
}

void TCurveOnTwoLinesCmd::CurveWithRadius(double R) {
  if (R <= 1e-12) {
    Message("The value does not make a curve between these lines.", clCmdError);
    AskEntry();
    return;
  }
  const double t = R / std::tan(PIAngle / 2.0);
  if (TrimTangents()) {
    const TCADLine* first = LineOf(FirstTangent);
    const TCADLine* second = LineOf(SecondTangent);
    if (first == nullptr || second == nullptr || t - 1e-9 > FarthestAlongTangent(*first, PIPoint, FirstDirection) ||
        t - 1e-9 > FarthestAlongTangent(*second, PIPoint, SecondDirection)) {
      Message("The curve does not fit between the lines.", clCmdError);
      AskEntry();
      return;
    }
  }
  TPoint3D tc, mid, ct;
  CurveBetweenTangents(PIPoint, FirstDirection, SecondDirection, R, PIAngle, tc, mid, ct);
  BuildCurve(tc, mid, ct, TrimTangents());
  EndCommand();
}

// ===========================================================================
// CURVETHROUGHPOINT
// ===========================================================================

void TCurveThroughPointCmd::AfterTangents() { AskAgain(); }

void TCurveThroughPointCmd::AskAgain() {
  if (State < 2)
    AskTangent();
  else
    Ask("Specify pass-through point:", TAsk::Point);
}

void TCurveThroughPointCmd::ValueInput(const std::string& Text) {
  if (State < 2)
    TangentText(Text);
  else
    Reprompt("Requires a point.");
}

void TCurveThroughPointCmd::PointStage(const TPoint3D& P) {
  double bx = FirstDirection.X + SecondDirection.X, by = FirstDirection.Y + SecondDirection.Y;
  const double bl = std::hypot(bx, by);
  if (bl > 0.0) {
    bx /= bl;
    by /= bl;
  }
  const double s = std::sin(PIAngle / 2.0);
  const double c = std::cos(PIAngle / 2.0);
  const double c2 = c * c;
  const double px = P.X - PIPoint.X, py = P.Y - PIPoint.Y;
  const double g = px * bx + py * by;
  const double h = px * px + py * py;
  const double disc = g * g - c2 * h;
  if (disc >= 0.0 && c2 > 1e-12) {
    const double root = std::sqrt(disc);
    for (const double d : {(g - root) / c2, (g + root) / c2}) {
      if (d <= 1e-12) continue;
      const double r = d * s;
      const double cx = PIPoint.X + bx * d, cy = PIPoint.Y + by * d;
      const double ux = (P.X - cx) / r, uy = (P.Y - cy) / r;
      if (-(ux * bx + uy * by) < std::cos((kPi - PIAngle) / 2.0) - 1e-9) continue;
      TPoint3D tc, mid, ct;
      CurveBetweenTangents(PIPoint, FirstDirection, SecondDirection, r, PIAngle, tc, mid, ct);
      BuildCurve(tc, mid, ct, true);
      EndCommand();
      return;
    }
  }
  Reprompt("A curve tangent to both lines cannot pass through that point.");
}

// ===========================================================================
// MULTIPLECURVES
// ===========================================================================

void TMultipleCurvesCmd::AfterTangents() {
  State = 2;
  AskAgain();
}

void TMultipleCurvesCmd::AskAgain() {
  switch (State) {
    case 0:
    case 1:
      AskTangent();
      return;
    case 2:
      Ask("Enter number of curves <2>:", TAsk::Text);
      return;
    case 3:
      Ask(velmo::Format("Enter number of the floating curve <%d>:", {(CurveCount + 1) / 2}), TAsk::Text);
      return;
    case 4:
      Ask(velmo::Format("Enter radius of curve %d:", {CurrentCurve + 1}), TAsk::Text);
      return;
    default:
      Ask(velmo::Format("Enter length of curve %d:", {CurrentCurve + 1}), TAsk::Text);
      return;
  }
}

void TMultipleCurvesCmd::EnterInput() {
  switch (State) {
    case 0:
    case 1:
      TangentText("");
      return;
    case 2:
      ValueInput("2");
      return;
    case 3:
      ValueInput(velmo::IntToStr((CurveCount + 1) / 2));
      return;
    default:
      EndCommand();
      return;
  }
}

void TMultipleCurvesCmd::ValueInput(const std::string& Text) {
  std::int64_t n = 0;
  double v = 0.0;
  switch (State) {
    case 0:
    case 1:
      TangentText(Text);
      return;
    case 2:
      if (!velmo::TryStrToInt(velmo::Trim(Text), n) || n < 1 || n > 10) {
        Reprompt("Requires a number of curves from 1 to 10.");
        return;
      }
      CurveCount = static_cast<int>(n);
      Radii.assign(static_cast<std::size_t>(CurveCount), 0.0);
      Lengths.assign(static_cast<std::size_t>(CurveCount), 0.0);
      State = 3;
      AskAgain();
      return;
    case 3:
      if (!velmo::TryStrToInt(velmo::Trim(Text), n) || n < 1 || n > CurveCount) {
        Reprompt(velmo::Format("Requires a curve number from 1 to %d.", {CurveCount}));
        return;
      }
      FloatingCurve = static_cast<int>(n);
      CurrentCurve = 0;
      State = 4;
      AskAgain();
      return;
    default:
      if (!TryParseNumber(Text, v) || v <= 0.0) {
        Reprompt("Requires a positive value.");
        return;
      }
      if (State == 4) {
        Radii[static_cast<std::size_t>(CurrentCurve)] = v;
        if (CurrentCurve + 1 != FloatingCurve) {
          State = 5;
          AskAgain();
          return;
        }
      } else {
        Lengths[static_cast<std::size_t>(CurrentCurve)] = v;
      }
      NextCurve();
      return;
  }
}

void TMultipleCurvesCmd::NextCurve() {
  ++CurrentCurve;
  if (CurrentCurve < CurveCount) {
    State = 4;
    AskAgain();
    return;
  }
  Solve();
}

void TMultipleCurvesCmd::Solve() {
  const TPoint3D u{-FirstDirection.X, -FirstDirection.Y, 0.0};
  const bool left = u.X * SecondDirection.Y - u.Y * SecondDirection.X > 0.0;
  std::vector<double> deltas(static_cast<std::size_t>(CurveCount), 0.0);
  double sum = 0.0;
  for (int i = 0; i < CurveCount; ++i)
    if (i + 1 != FloatingCurve) {
      deltas[static_cast<std::size_t>(i)] = Lengths[static_cast<std::size_t>(i)] / Radii[static_cast<std::size_t>(i)];
      sum += deltas[static_cast<std::size_t>(i)];
    }
  const double floating = kPi - PIAngle - sum;
  const double d12 = FirstDirection.X * SecondDirection.Y - FirstDirection.Y * SecondDirection.X;
  if (floating <= 1e-9 || std::fabs(d12) < 1e-12) {
    Message("Curves cannot fit between the tangents chosen.", clCmdError);
    EndCommand();
    return;
  }
  deltas[static_cast<std::size_t>(FloatingCurve - 1)] = floating;

  // The chain from the origin along U.
  struct TCurvePoints {
    TPoint3D Start, Mid, End;
  };
  std::vector<TCurvePoints> chain;
  TPoint3D p{}, dir = u;
  for (int i = 0; i < CurveCount; ++i) {
    TCurvePoints c;
    c.Start = p;
    TPoint3D nextDir;
    CurveFromTangent(p, dir, !left, Radii[static_cast<std::size_t>(i)], deltas[static_cast<std::size_t>(i)], c.Mid,
                     c.End, nextDir);
    chain.push_back(c);
    p = c.End;
    dir = nextDir;
  }
  const TPoint3D e = p;
  const double a = -(e.X * SecondDirection.Y - e.Y * SecondDirection.X) / d12;
  const double b = (a * FirstDirection.X + e.X) * SecondDirection.X + (a * FirstDirection.Y + e.Y) * SecondDirection.Y;
  if (a <= 0.0 || b <= 0.0) {
    Message("Curves cannot fit between the tangents chosen.", clCmdError);
    EndCommand();
    return;
  }
  const TPoint3D s{PIPoint.X + FirstDirection.X * a, PIPoint.Y + FirstDirection.Y * a, PIPoint.Z};
  const auto at = [&s](const TPoint3D& Q) { return TPoint3D{s.X + Q.X, s.Y + Q.Y, s.Z}; };
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) {
    velmo::TDrawUndoStep step(canvas, "Multiple curves");
    for (const TCurvePoints& c : chain) canvas->AddObject(NewCurrentArc(canvas, at(c.Start), at(c.Mid), at(c.End)));
  }
  for (int i = 0; i < CurveCount; ++i) {
    const double r = Radii[static_cast<std::size_t>(i)], delta = deltas[static_cast<std::size_t>(i)];
    Message(velmo::Format("Curve %d: radius %s, length %s, delta %s",
                          {i + 1, FormatLength(r), FormatLength(r * delta), FormatDms(delta * 180.0 / kPi)}),
            0);
  }
  if (canvas != nullptr) {
    canvas->Modified();
    canvas->Invalidate();
  }
  EndCommand();
}
