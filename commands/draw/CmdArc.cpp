#include "commands/draw/CmdArc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "render/TextPlacement.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

using TAsk = velmo::TPointDrawCommand::TAsk;

struct TArcStateRow {
  const char* Prompt;
  const char* Options;
  TAsk Ask;
};

// One row per TArcState, in the enumeration's order.
constexpr TArcStateRow kArcStates[] = {
    {"Specify start point of arc or [Center]:", "Center", TAsk::Point},
    {"Specify second point of arc or [Center/End]:", "Center/End", TAsk::PointDirectDistance},
    {"Specify end point of arc:", "", TAsk::PointDirectDistance},
    {"Specify center point of arc:", "", TAsk::Point},
    {"Specify end point of arc (hold Ctrl to switch direction) or [Angle/chord Length]:", "Angle/Length", TAsk::Point},
    {"Specify included angle (hold Ctrl to switch direction):", "", TAsk::PointOrNumber},
    {"Specify length of chord (hold Ctrl to switch direction):", "", TAsk::PointOrNumber},
    {"Specify end point of arc:", "", TAsk::PointDirectDistance},
    {"Specify center point of arc (hold Ctrl to switch direction) or [Angle/Direction/Radius]:",
     "Angle/Direction/Radius", TAsk::Point},
    {"Specify included angle (hold Ctrl to switch direction):", "", TAsk::PointOrNumber},
    {"Specify tangent direction for the start point of arc (hold Ctrl to switch direction):", "", TAsk::PointOrNumber},
    {"Specify radius of arc (hold Ctrl to switch direction):", "", TAsk::PointOrNumber},
    {"Specify center point of arc:", "", TAsk::Point},
    {"Specify start point of arc:", "", TAsk::Point},
    {"Specify end point of arc (hold Ctrl to switch direction):", "", TAsk::PointDirectDistance},
};
static_assert(std::size(kArcStates) == static_cast<std::size_t>(TArcState::ContinuedEnd) + 1);

const TArcStateRow& RowOf(TArcState S) { return kArcStates[static_cast<std::size_t>(S)]; }

}  // namespace

// ===========================================================================
// Unit procedures
// ===========================================================================

std::vector<TArcPreset> ArcMethodPresets(const std::string& Name) {
  using enum TArcState;
  const std::string n = velmo::AsciiUpper(Name);
  if (n == "ARC_SCE") return {{Second, "Center"}};
  if (n == "ARC_SCA") return {{Second, "Center"}, {EndAroundCenter, "Angle"}};
  if (n == "ARC_SCL") return {{Second, "Center"}, {EndAroundCenter, "Length"}};
  if (n == "ARC_SEA") return {{Second, "End"}, {CenterAfterEnd, "Angle"}};
  if (n == "ARC_SED") return {{Second, "End"}, {CenterAfterEnd, "Direction"}};
  if (n == "ARC_SER") return {{Second, "End"}, {CenterAfterEnd, "Radius"}};
  if (n == "ARC_CSE") return {{Start, "Center"}};
  if (n == "ARC_CSA") return {{Start, "Center"}, {EndAroundCenter, "Angle"}};
  if (n == "ARC_CSL") return {{Start, "Center"}, {EndAroundCenter, "Length"}};
  if (n == "ARC_CONT") return {{Start, ""}};
  return {};
}

TPoint3D ArcMidFromBulge(const TPoint3D& A, const TPoint3D& B, double Bulge) {
  return TPoint3D{(A.X + B.X) / 2.0 + (B.Y - A.Y) * Bulge / 2.0, (A.Y + B.Y) / 2.0 - (B.X - A.X) * Bulge / 2.0, A.Z};
}

std::unique_ptr<TCADArc> MakeArcFromBulge(TCADCanvas* Canvas, const TPoint3D& A, const TPoint3D& B, double Bulge) {
  auto arc = std::make_unique<TCADArc>(Canvas);
  arc->AddPoint(A);
  arc->AddPoint(ArcMidFromBulge(A, B, Bulge));
  arc->AddPoint(TPoint3D{B.X, B.Y, A.Z});
  arc->UpdateBounds();
  return arc;
}

bool FindArcContinuation(TCADCanvas* Canvas, TPoint3D& P, double& Direction) {
  if (Canvas == nullptr) return false;
  const auto& items = Canvas->Objects().Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    TDrawObject* e = *it;
    if (auto* line = dynamic_cast<TCADLine*>(e)) {
      if (line->PointCount() < 2) continue;
      const TPoint3D a = line->GetPoint(0), b = line->GetPoint(1);
      if (Distance2D(a, b) < 1e-9) continue;
      P = b;
      Direction = Angle2D(a, b);
      return true;
    }
    if (auto* arc = dynamic_cast<TCADArc*>(e)) {
      if (arc->PointCount() < 3) continue;
      const TPoint3D a = arc->GetPoint(0), m = arc->GetPoint(1), b = arc->GetPoint(2);
      double bulge = 0.0, direction = 0.0;
      if (!BulgeFromThreePoints(a, m, b, bulge) || !EndTangentFromBulge(a, b, direction, bulge)) continue;
      P = b;
      Direction = direction;
      return true;
    }
    if (auto* pl = dynamic_cast<TCADPolyline*>(e)) {
      const int n = pl->PointCount();
      if (n <= 1) continue;
      const int from = pl->Closed ? n - 1 : n - 2;
      const TPoint3D a = pl->GetPoint(from);
      const TPoint3D b = pl->Closed ? pl->GetPoint(0) : pl->GetPoint(n - 1);
      double direction = 0.0;
      if (!EndTangentFromBulge(a, b, direction, pl->GetBulge(from))) continue;
      P = b;
      Direction = direction;
      return true;
    }
  }
  return false;
}

// ===========================================================================
// TArcCmd
// ===========================================================================

std::string TArcCmd::GetOptions() const { return RowOf(State).Options; }

void TArcCmd::UpdateAnchor() {
  using enum TArcState;
  const TPoint3D* anchor = nullptr;
  switch (State) {
    case Second:
    case CenterAfterStart:
    case ChordAroundCenter:
    case EndAfterStart:
    case AngleToEnd:
    case DirectionToEnd:
    case ContinuedEnd:
      anchor = &StartPoint;
      break;
    case ThirdPointEnd:
      anchor = &SecondPoint;
      break;
    case EndAroundCenter:
    case AngleAroundCenter:
    case StartAfterCenter:
      anchor = &CenterPoint;
      break;
    case CenterAfterEnd:
    case RadiusToEnd:
      anchor = &EndPoint;
      break;
    case Start:
    case CenterFirst:
      break;
  }
  if (anchor != nullptr) velmo::CommandSetLastPoint(*this, *anchor);
  velmo::ShowCommandAnchor(*this, anchor);
}

void TArcCmd::SetState(TArcState S) {
  using enum TArcState;
  State = S;
  UpdateAnchor();
  velmo::SetCommandPolarBase(*this, S == Second || S == ThirdPointEnd || S == EndAfterStart || S == ContinuedEnd);
  Ask(RowOf(S).Prompt, RowOf(S).Ask);
  if (PresetIndex < static_cast<std::int32_t>(Presets.size()) &&
      Presets[static_cast<std::size_t>(PresetIndex)].PresetState == S) {
    const std::string keyword = Presets[static_cast<std::size_t>(PresetIndex)].Keyword;
    ++PresetIndex;
    if (keyword.empty())
      EnterInput();
    else
      KeywordInput(keyword);
  }
}

void TArcCmd::Execute(const std::string& /*Args*/) {
  StartRubberBand(dtPolyline);
  SetState(TArcState::Start);
}

void TArcMethodCmd::Execute(const std::string& Args) {
  // The name the command was started under: the first word of the line,
  // through the registry (so an alias leads to the registered name).
  std::string name;
  if (Context != nullptr && Context->Registry != nullptr) {
    const std::string line = velmo::Trim(Context->Registry->LastLine);
    const std::string word = line.substr(0, line.find(' '));
    if (const TCommandInfo* info = Context->Registry->FindCommand(word)) name = info->Name;
  }
  const std::vector<TArcPreset> presets = ArcMethodPresets(name);
  Presets.insert(Presets.end(), presets.begin(), presets.end());
  TArcCmd::Execute(Args);
}

void TArcCmd::PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int /*X*/, int /*Y*/) {
  PointValue(P, PickedReversed(Typed, Shift));
}

void TArcCmd::PointValue(const TPoint3D& P, bool Reverse) {
  using enum TArcState;
  switch (State) {
    case Start:
      StartPoint = P;
      SetState(Second);
      return;
    case Second:
      if (Distance2D(P, StartPoint) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      SecondPoint = P;
      SetState(ThirdPointEnd);
      return;
    case CenterAfterStart:
    case StartAfterCenter:
      if (State == CenterAfterStart)
        CenterPoint = P;
      else
        StartPoint = P;
      if (Distance2D(StartPoint, CenterPoint) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      SetState(EndAroundCenter);
      return;
    case EndAfterStart:
      if (Distance2D(P, StartPoint) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      EndPoint = P;
      SetState(CenterAfterEnd);
      return;
    case CenterFirst:
      CenterPoint = P;
      SetState(StartAfterCenter);
      return;
    default: {
      TPoint3D end;
      double bulge = 0.0;
      if (ComputeArc(P, Reverse, end, bulge))
        MakeArc(end, bulge);
      else
        Reprompt("No such arc: give another point.");
      return;
    }
  }
}

bool TArcCmd::ComputeArc(const TPoint3D& P, bool Reverse, TPoint3D& End, double& Bulge) {
  using enum TArcState;
  End = P;
  Bulge = 0.0;
  bool ok = false;
  switch (State) {
    case ThirdPointEnd:
      ok = BulgeFromThreePoints(StartPoint, SecondPoint, P, Bulge);
      break;
    case EndAroundCenter:
      ok = ArcEndFromDirectionPoint(StartPoint, CenterPoint, P, End, Bulge);
      if (ok && Reverse) Bulge = velmo::ComplementBulge(Bulge);
      break;
    case AngleAroundCenter:
      if (Distance2D(P, CenterPoint) > 1e-9) {
        double angle = Angle2D(CenterPoint, P);
        if (Reverse) angle = -angle;
        ok = ArcEndFromIncludedAngle(StartPoint, CenterPoint, End, Bulge, angle);
      }
      break;
    case ChordAroundCenter: {
      const double chord = Distance2D(StartPoint, P);
      const double r = Distance2D(CenterPoint, StartPoint);
      if (r > 1e-9 && chord / (2.0 * r) <= 1.0) {
        double sweep = 2.0 * std::asin(chord / (2.0 * r));
        if (Reverse) sweep = -sweep;
        ok = ArcEndFromIncludedAngle(StartPoint, CenterPoint, End, Bulge, sweep);
      }
      break;
    }
    case CenterAfterEnd:
      ok = ArcEndFromDirectionPoint(StartPoint, P, EndPoint, End, Bulge);
      if (ok && Reverse) Bulge = velmo::ComplementBulge(Bulge);
      break;
    case AngleToEnd:
      End = EndPoint;
      if (Distance2D(P, StartPoint) > 1e-9) {
        ok = BulgeFromIncludedAngle(Bulge, Angle2D(StartPoint, P));
        if (ok && Reverse) Bulge = -Bulge;
      }
      break;
    case DirectionToEnd:
      End = EndPoint;
      if (Distance2D(P, StartPoint) > 1e-9) {
        ok = BulgeFromStartTangent(StartPoint, EndPoint, Bulge, Angle2D(StartPoint, P));
        if (ok && Reverse) Bulge = velmo::ComplementBulge(Bulge);
      }
      break;
    case RadiusToEnd:
      End = EndPoint;
      ok = BulgeFromRadius(StartPoint, EndPoint, Bulge, Distance2D(EndPoint, P));
      if (ok && Reverse) Bulge = -Bulge;
      break;
    case ContinuedEnd:
      ok = BulgeFromStartTangent(StartPoint, P, Bulge, ContinueDirection);
      if (ok && Reverse) Bulge = velmo::ComplementBulge(Bulge);
      break;
    default:
      break;
  }
  // A straight result is no arc.
  return ok && std::fabs(Bulge) > 1e-12;
}

void TArcCmd::KeywordInput(const std::string& Option) {
  using enum TArcState;
  if (Option == "Center")
    SetState(State == Start ? CenterFirst : CenterAfterStart);
  else if (Option == "End")
    SetState(EndAfterStart);
  else if (Option == "Angle")
    SetState(State == EndAroundCenter ? AngleAroundCenter : AngleToEnd);
  else if (Option == "Length")
    SetState(ChordAroundCenter);
  else if (Option == "Direction")
    SetState(DirectionToEnd);
  else if (Option == "Radius")
    SetState(RadiusToEnd);
}

void TArcCmd::ValueInput(const std::string& Text) {
  using enum TArcState;
  switch (State) {
    case AngleAroundCenter:
    case AngleToEnd: {
      double angle = 0.0;
      if (!velmo::ParsePlainAngle(Canvas(), Text, angle)) {
        Reprompt("Requires valid numeric angle or second point.");
        return;
      }
      TPoint3D end = EndPoint;
      double bulge = 0.0;
      const bool ok = State == AngleAroundCenter ? ArcEndFromIncludedAngle(StartPoint, CenterPoint, end, bulge, angle)
                                                 : BulgeFromIncludedAngle(bulge, angle);
      if (ok)
        MakeArc(end, bulge);
      else
        Reprompt("Invalid angle.");
      return;
    }
    case ChordAroundCenter: {
      double v = 0.0;
      if (!TryParseNumber(Text, v)) {
        Reprompt("Requires numeric distance or second point.");
        return;
      }
      const double r = Distance2D(CenterPoint, StartPoint);
      if (std::fabs(v) < 1e-9 || std::fabs(v) > 2.0 * r + 1e-9) {
        Reprompt("Invalid chord length.");
        return;
      }
      double sweep = 2.0 * std::asin(std::min(std::fabs(v) / (2.0 * r), 1.0));
      if (v < 0.0) sweep = kTwoPi - sweep;
      TPoint3D end;
      double bulge = 0.0;
      if (ArcEndFromIncludedAngle(StartPoint, CenterPoint, end, bulge, sweep))
        MakeArc(end, bulge);
      else
        Reprompt("Invalid chord length.");
      return;
    }
    case DirectionToEnd: {
      double direction = 0.0;
      if (!TryParseAngle(Canvas(), Text, direction)) {
        Reprompt("Requires valid numeric angle or second point.");
        return;
      }
      double bulge = 0.0;
      if (BulgeFromStartTangent(StartPoint, EndPoint, bulge, direction) && std::fabs(bulge) > 1e-12)
        MakeArc(EndPoint, bulge);
      else
        Reprompt("Invalid direction.");
      return;
    }
    case RadiusToEnd: {
      double v = 0.0;
      if (!TryParseNumber(Text, v)) {
        Reprompt("Requires numeric distance or second point.");
        return;
      }
      double bulge = 0.0;
      if (!BulgeFromRadius(StartPoint, EndPoint, bulge, std::fabs(v))) {
        Reprompt("Invalid radius.");
        return;
      }
      if (v < 0.0) bulge = 1.0 / bulge;  // the major arc
      MakeArc(EndPoint, bulge);
      return;
    }
    default:
      Reprompt(GetOptions().empty() ? "Invalid point." : "Point or option keyword required.");
      return;
  }
}

void TArcCmd::EnterInput() {
  if (State == TArcState::Start)
    ContinueArc();
  else
    EndCommand();
}

void TArcCmd::ContinueArc() {
  TPoint3D p;
  double direction = 0.0;
  if (!FindArcContinuation(Canvas(), p, direction)) {
    Message("No line or arc to continue.", clCmdError);
    EndCommand();
    return;
  }
  StartPoint = p;
  ContinueDirection = direction;
  SetState(TArcState::ContinuedEnd);
}

void TArcCmd::MakeArc(const TPoint3D& End, double Bulge) {
  TCADCanvas* canvas = Canvas();
  AddNewEntity(canvas, std::unique_ptr<TDrawObject>(MakeArcFromBulge(canvas, StartPoint, End, Bulge)));
  EndCommand();
}

TDrawObject* TArcCmd::BuildPreview(const TPoint3D& Cursor) {
  TPoint3D end;
  double bulge = 0.0;
  if (!ComputeArc(Cursor, CtrlHeld(), end, bulge)) return nullptr;
  return ShowPreview(MakeArcFromBulge(Canvas(), StartPoint, end, bulge));
}
