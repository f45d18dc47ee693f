#include "commands/draw/CmdArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

enum class TAsk { Point, PointDirectDistance, PointOrNumber };

struct TArcStateRow {
  const char* Prompt;
  const char* Options;
  TAsk Ask;
};

constexpr TArcStateRow kArcStates[15] = {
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

// The rest of the same circle, run the other way.
double Complement(double Bulge) { return std::fabs(Bulge) > 1e-12 ? -1.0 / Bulge : Bulge; }

}  // namespace

// ===========================================================================
// Unit procedures
// ===========================================================================

std::vector<TArcPreset> ArcMethodPresets(const std::string& Name) {
  const std::string n = velmo::AsciiUpper(Name);
  if (n == "ARC_SCE") return {{1, "Center"}};
  if (n == "ARC_SCA") return {{1, "Center"}, {4, "Angle"}};
  if (n == "ARC_SCL") return {{1, "Center"}, {4, "Length"}};
  if (n == "ARC_SEA") return {{1, "End"}, {8, "Angle"}};
  if (n == "ARC_SED") return {{1, "End"}, {8, "Direction"}};
  if (n == "ARC_SER") return {{1, "End"}, {8, "Radius"}};
  if (n == "ARC_CSE") return {{0, "Center"}};
  if (n == "ARC_CSA") return {{0, "Center"}, {4, "Angle"}};
  if (n == "ARC_CSL") return {{0, "Center"}, {4, "Length"}};
  if (n == "ARC_CONT") return {{0, ""}};
  return {};
}

TPoint3D ArcMidFromBulge(const TPoint3D& A, const TPoint3D& B, double Bulge) {
  return TPoint3D{(A.X + B.X) / 2.0 + (B.Y - A.Y) * Bulge / 2.0, (A.Y + B.Y) / 2.0 - (B.X - A.X) * Bulge / 2.0, A.Z};
}

TCADArc* MakeArcFromBulge(TCADCanvas* Canvas, const TPoint3D& A, const TPoint3D& B, double Bulge) {
  auto* arc = new TCADArc(Canvas);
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

TArcCmd::TArcCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TArcCmd::~TArcCmd() {
  velmo::StopCommandRubberBand(*this);
  Preview.reset();
}

std::string TArcCmd::GetOptions() const { return kArcStates[State].Options; }

bool TArcCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = GetOptions();
  if (options.empty()) return false;
  std::string match;
  MatchOption(match, Text, options);
  return !match.empty();
}

void TArcCmd::UpdateAnchor() {
  const TPoint3D* anchor = nullptr;
  switch (State) {
    case 1:
    case 3:
    case 6:
    case 7:
    case 9:
    case 10:
    case 14:
      anchor = &StartPoint;
      break;
    case 2:
      anchor = &SecondPoint;
      break;
    case 4:
    case 5:
    case 13:
      anchor = &CenterPoint;
      break;
    case 8:
    case 11:
      anchor = &EndPoint;
      break;
    default:
      break;
  }
  if (anchor != nullptr) velmo::CommandSetLastPoint(*this, *anchor);
  velmo::ShowCommandAnchor(*this, anchor);
}

void TArcCmd::SetState(std::int32_t S) {
  State = S;
  UpdateAnchor();
  velmo::SetCommandPolarBase(*this, S == 1 || S == 2 || S == 7 || S == 14);
  const TArcStateRow& row = kArcStates[S];
  switch (row.Ask) {
    case TAsk::Point:
      SetPointPrompt(row.Prompt, false);
      break;
    case TAsk::PointDirectDistance:
      SetPointPrompt(row.Prompt, true);
      break;
    case TAsk::PointOrNumber:
      SetPointOrNumberPrompt(row.Prompt);
      break;
  }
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

void TArcCmd::Reprompt(const std::string& Msg) {
  Message(Msg, clCmdError);
  SetState(State);
}

void TArcCmd::EndCommand() {
  velmo::StopCommandRubberBand(*this);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

bool TArcCmd::CheckPreviewLost() {
  if (velmo::CommandRubberBandActive(*this)) return false;
  EndCommand();
  return true;
}

void TArcCmd::Execute(const std::string& /*Args*/) {
  velmo::StartCommandRubberBand(*this, dtPolyline, [this](const TPoint3D& C) { return BuildPreview(C); });
  SetState(0);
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

void TArcCmd::PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int /*X*/, int /*Y*/) {
  if (CheckPreviewLost()) return;
  PointValue(P, !Typed && (Shift & velmo::ssCtrl) != 0);
}

void TArcCmd::MouseMove(const TPoint3D& /*P*/, velmo::TShiftState Shift) { FCtrlHeld = (Shift & velmo::ssCtrl) != 0; }

void TArcCmd::PointValue(const TPoint3D& P, bool Reverse) {
  switch (State) {
    case 0:
      StartPoint = P;
      SetState(1);
      return;
    case 1:
      if (Distance2D(P, StartPoint) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      SecondPoint = P;
      SetState(2);
      return;
    case 3:
    case 13:
      if (State == 3)
        CenterPoint = P;
      else
        StartPoint = P;
      if (Distance2D(StartPoint, CenterPoint) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      SetState(4);
      return;
    case 7:
      if (Distance2D(P, StartPoint) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      EndPoint = P;
      SetState(8);
      return;
    case 12:
      CenterPoint = P;
      SetState(13);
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
  End = P;
  Bulge = 0.0;
  bool ok = false;
  switch (State) {
    case 2:
      ok = BulgeFromThreePoints(StartPoint, SecondPoint, P, Bulge);
      break;
    case 4:
      ok = ArcEndFromDirectionPoint(StartPoint, CenterPoint, P, End, Bulge);
      if (ok && Reverse) Bulge = Complement(Bulge);
      break;
    case 5:
      if (Distance2D(P, CenterPoint) > 1e-9) {
        double angle = Angle2D(CenterPoint, P);
        if (Reverse) angle = -angle;
        ok = ArcEndFromIncludedAngle(StartPoint, CenterPoint, End, Bulge, angle);
      }
      break;
    case 6: {
      const double chord = Distance2D(StartPoint, P);
      const double r = Distance2D(CenterPoint, StartPoint);
      if (r > 1e-9 && chord / (2.0 * r) <= 1.0) {
        double sweep = 2.0 * std::asin(chord / (2.0 * r));
        if (Reverse) sweep = -sweep;
        ok = ArcEndFromIncludedAngle(StartPoint, CenterPoint, End, Bulge, sweep);
      }
      break;
    }
    case 8:
      ok = ArcEndFromDirectionPoint(StartPoint, P, EndPoint, End, Bulge);
      if (ok && Reverse) Bulge = Complement(Bulge);
      break;
    case 9:
      End = EndPoint;
      if (Distance2D(P, StartPoint) > 1e-9) {
        ok = BulgeFromIncludedAngle(Bulge, Angle2D(StartPoint, P));
        if (ok && Reverse) Bulge = -Bulge;
      }
      break;
    case 10:
      End = EndPoint;
      if (Distance2D(P, StartPoint) > 1e-9) {
        ok = BulgeFromStartTangent(StartPoint, EndPoint, Bulge, Angle2D(StartPoint, P));
        if (ok && Reverse) Bulge = Complement(Bulge);
      }
      break;
    case 11:
      End = EndPoint;
      ok = BulgeFromRadius(StartPoint, EndPoint, Bulge, Distance2D(EndPoint, P));
      if (ok && Reverse) Bulge = -Bulge;
      break;
    case 14:
      ok = BulgeFromStartTangent(StartPoint, P, Bulge, ContinueDirection);
      if (ok && Reverse) Bulge = Complement(Bulge);
      break;
    default:
      break;
  }
  // A straight result is no arc.
  return ok && std::fabs(Bulge) > 1e-12;
}

void TArcCmd::TextInput(const std::string& Text) {
  if (CheckPreviewLost()) return;
  const std::string t = velmo::Trim(Text);
  if (t.empty()) {
    EnterInput();
    return;
  }
  std::string option;
  const std::string options = GetOptions();
  if (!options.empty()) MatchOption(option, t, options);
  if (!option.empty())
    KeywordInput(option);
  else
    ValueInput(t);
}

void TArcCmd::KeywordInput(const std::string& Option) {
  if (Option == "Center")
    SetState(State == 0 ? 12 : 3);
  else if (Option == "End")
    SetState(7);
  else if (Option == "Angle")
    SetState(State == 4 ? 5 : 9);
  else if (Option == "Length")
    SetState(6);
  else if (Option == "Direction")
    SetState(10);
  else if (Option == "Radius")
    SetState(11);
}

void TArcCmd::ValueInput(const std::string& Text) {
  switch (State) {
    case 5:
    case 9: {
      double angle = 0.0;
      if (!velmo::ParsePlainAngle(Canvas(), Text, angle)) {
        Reprompt("Requires valid numeric angle or second point.");
        return;
      }
      TPoint3D end = EndPoint;
      double bulge = 0.0;
      const bool ok = State == 5 ? ArcEndFromIncludedAngle(StartPoint, CenterPoint, end, bulge, angle)
                                 : BulgeFromIncludedAngle(bulge, angle);
      if (ok)
        MakeArc(end, bulge);
      else
        Reprompt("Invalid angle.");
      return;
    }
    case 6: {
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
    case 10: {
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
    case 11: {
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
  if (State == 0)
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
  SetState(14);
}

void TArcCmd::MakeArc(const TPoint3D& End, double Bulge) {
  TCADCanvas* canvas = Canvas();
  AddNewEntity(canvas, std::unique_ptr<TDrawObject>(MakeArcFromBulge(canvas, StartPoint, End, Bulge)));
  EndCommand();
}

TDrawObject* TArcCmd::BuildPreview(const TPoint3D& Cursor) {
  TPoint3D end;
  double bulge = 0.0;
  if (!ComputeArc(Cursor, FCtrlHeld, end, bulge)) return nullptr;
  Preview.reset(MakeArcFromBulge(Canvas(), StartPoint, end, bulge));
  return Preview.get();
}

void TArcCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                         int /*Y*/) {
  if (Button != velmo::mbRight) return;
  velmo::CommandSuppressContextMenu(*this);
  if (State == 0)
    Cancel();
  else
    TextInput("");
}

void TArcCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  EndCommand();
}
