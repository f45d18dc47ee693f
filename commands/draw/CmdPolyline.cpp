#include "commands/draw/CmdPolyline.h"

#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "render/TextPlacement.h"

double PlineLastTangent = 0.0;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// How a state asks.
enum class TAsk { Point, PointDirectDistance, PointOrNumber };

struct TStateRow {
  const char* Prompt;
  TAsk Ask;
};

// The prompt text of every state; the options follow in brackets where the
// state has any, the defaults of states 3, 4 and 10 are added by SetState.
constexpr TStateRow kStates[22] = {
    {"Specify start point:", TAsk::Point},
    {"Specify next point or", TAsk::PointDirectDistance},
    {"Specify endpoint of arc (hold Ctrl to switch direction) or", TAsk::PointDirectDistance},
    {"", TAsk::PointOrNumber},  // starting (half-)width
    {"", TAsk::PointOrNumber},  // ending (half-)width
    {"Specify length of line:", TAsk::PointOrNumber},
    {"Specify included angle:", TAsk::PointOrNumber},
    {"Specify endpoint of arc (hold Ctrl to switch direction) or", TAsk::PointDirectDistance},
    {"Specify center point of arc:", TAsk::Point},
    {"Specify radius of arc:", TAsk::PointOrNumber},
    {"", TAsk::PointOrNumber},  // direction of the chord
    {"Specify center point of arc:", TAsk::Point},
    {"Specify endpoint of arc (hold Ctrl to switch direction) or", TAsk::Point},
    {"Specify included angle (hold Ctrl to switch direction):", TAsk::PointOrNumber},
    {"Specify length of chord (hold Ctrl to switch direction):", TAsk::PointOrNumber},
    {"Specify the tangent direction for the start point of arc:", TAsk::PointOrNumber},
    {"Specify endpoint of the arc (hold Ctrl to switch direction):", TAsk::PointDirectDistance},
    {"Specify radius of arc:", TAsk::PointOrNumber},
    {"Specify endpoint of arc (hold Ctrl to switch direction) or", TAsk::PointDirectDistance},
    {"Specify included angle:", TAsk::PointOrNumber},
    {"Specify second point on arc:", TAsk::PointDirectDistance},
    {"Specify end point of arc:", TAsk::PointDirectDistance},
};

bool IsPolarBaseState(std::int32_t S) { return S == 1 || S == 2 || S == 7 || S == 16 || S == 18 || S == 21; }

// The complementary arc: the rest of the same circle, run the other way.
double Complement(double Bulge) { return std::fabs(Bulge) > 1e-12 ? -1.0 / Bulge : Bulge; }

}  // namespace

TPolylineCmd::TPolylineCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TPolylineCmd::~TPolylineCmd() {
  velmo::StopCommandRubberBand(*this);
  Preview.reset();
}

// ===========================================================================
// States and prompts
// ===========================================================================

std::string TPolylineCmd::GetOptions() const {
  const bool two = Vertices.size() >= 2;
  switch (State) {
    case 1:
      return two ? "Arc/Close/Halfwidth/Length/Undo/Width" : "Arc/Halfwidth/Length/Undo/Width";
    case 2:
      return two ? "Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width"
                 : "Angle/CEnter/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width";
    case 7:
      return "CEnter/Radius";
    case 12:
      return "Angle/Length";
    case 18:
      return "Angle";
    default:
      return {};
  }
}

bool TPolylineCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = GetOptions();
  if (options.empty()) return false;
  std::string match;
  MatchOption(match, Text, options);
  return !match.empty();
}

void TPolylineCmd::SetState(std::int32_t S) {
  State = S;
  velmo::SetCommandTracking(*this, S == 0);
  if (S != 1 && velmo::CommandTrackingInUse(*this)) velmo::CommandClearTracking(*this);
  velmo::SetCommandPolarBase(*this, IsPolarBaseState(S));

  std::string prompt;
  if (S == 3 || S == 4) {
    const double shown = HalfWidthMode ? StartWidth / 2.0 : StartWidth;
    prompt = std::string(S == 3 ? "Specify starting " : "Specify ending ") + (HalfWidthMode ? "half-width" : "width") +
             " <" + FormatLength(shown) + ">:";
  } else if (S == 10) {
    std::string direction;
    if (const TCADCanvas* canvas = Canvas())
      canvas->FormatAngle(direction, LastTangentDirection());
    else
      direction = velmo::FormatFixed(LastTangentDirection(), 4);
    prompt = "Specify direction of chord for arc (hold Ctrl to switch direction) <" + direction + ">:";
  } else {
    prompt = kStates[S].Prompt;
    const std::string options = GetOptions();
    if (!options.empty()) prompt += " [" + options + "]:";
  }
  switch (kStates[S].Ask) {
    case TAsk::Point:
      SetPointPrompt(prompt, false);
      break;
    case TAsk::PointDirectDistance:
      SetPointPrompt(prompt, true);
      break;
    case TAsk::PointOrNumber:
      SetPointOrNumberPrompt(prompt);
      break;
  }
}

void TPolylineCmd::Reprompt(const std::string& Msg) {
  Message(Msg, clCmdError);
  SetState(State);
}

void TPolylineCmd::ReturnToDrawing() {
  velmo::CommandSetLastPoint(*this, LastVertex());
  velmo::CommandSetLastSegmentAngle(*this, Vertices.size() > 1, LastTangentDirection());
  SetState(ArcMode ? 2 : 1);
}

double TPolylineCmd::LastTangentDirection() const {
  for (std::size_t i = Vertices.size(); i-- > 1;) {
    const TVertex& a = Vertices[i - 1];
    double angle = 0.0;
    if (EndTangentFromBulge(a.Point, Vertices[i].Point, angle, a.Bulge)) return angle;
  }
  return PlineLastTangent;
}

// ===========================================================================
// Vertices and preview
// ===========================================================================

void TPolylineCmd::AddVertex(const TPoint3D& P) { Vertices.push_back(TVertex{P, 0.0, 0.0, 0.0}); }

void TPolylineCmd::AppendSegment(TPoint3D End, double Bulge) {
  TVertex& last = Vertices.back();
  last.Bulge = Bulge;
  last.SegStartWidth = StartWidth;
  last.SegEndWidth = EndWidth;
  if (Bulge != 0.0) End.Z = last.Point.Z;
  AddVertex(End);
  PlineLastTangent = LastTangentDirection();
  StartWidth = EndWidth;
  RefreshPreview();
  ReturnToDrawing();
}

void TPolylineCmd::RefreshPreview() {
  auto* shown = new TCADPolyline(Canvas());
  for (std::size_t i = 0; i < Vertices.size(); ++i) {
    shown->AddVertex(Vertices[i].Point);
    const int k = static_cast<int>(i);
    shown->SetBulge(k, Vertices[i].Bulge);
    shown->SetSegmentWidths(k, Vertices[i].SegStartWidth, Vertices[i].SegEndWidth);
  }
  if (const TCADCanvas* canvas = Canvas()) canvas->ApplyUcsNormal(shown);
  velmo::CommandSetTempObject(*this, shown);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

TDrawObject* TPolylineCmd::BuildPreview(const TPoint3D& Cursor) {
  if (Vertices.empty()) return nullptr;
  TPoint3D start = LastVertex();
  TPoint3D end = Cursor;
  double bulge = 0.0;
  if (State == 1 && Vertices.size() == 1 && velmo::CommandTrackingInUse(*this)) {
    if (!velmo::CommandApplyTracking(*this, Cursor, start)) start = Cursor;
  } else {
    if (!ComputeSegment(Cursor, FCtrlHeld, end, bulge)) return nullptr;
    // A plain straight segment is the canvas's own rubber line.
    if (bulge == 0.0 && State != 5 && StartWidth == 0.0 && EndWidth == 0.0) return nullptr;
    if (bulge != 0.0) end.Z = start.Z;
  }
  Preview = std::make_unique<TCADPolyline>(Canvas());
  Preview->AddVertex(start);
  Preview->AddVertex(end);
  Preview->SetBulge(0, bulge);
  Preview->SetSegmentWidths(0, StartWidth, EndWidth);
  return Preview.get();
}

// ===========================================================================
// Segment geometry
// ===========================================================================

bool TPolylineCmd::ComputeSegment(const TPoint3D& P, bool Reverse, TPoint3D& End, double& Bulge) {
  End = P;
  Bulge = 0.0;
  if (Vertices.empty()) return false;
  const TPoint3D L = LastVertex();
  switch (State) {
    case 1:
      return true;
    case 2:
    case 16: {
      const double direction = State == 2 ? LastTangentDirection() : DirectionAngle;
      if (!BulgeFromStartTangent(L, P, Bulge, direction)) return false;
      if (Reverse) Bulge = Complement(Bulge);
      return true;
    }
    case 5: {
      PolarPoint(End, L, LastTangentDirection(), Distance2D(L, P));
      return Distance2D(End, L) > 1e-9;
    }
    case 7:
      if (Distance2D(L, P) <= 1e-9) return false;
      BulgeFromIncludedAngle(Bulge, IncludedAngle);
      if (Reverse) Bulge = -Bulge;
      return true;
    case 8:
      return ArcEndFromIncludedAngle(L, P, End, Bulge, IncludedAngle);
    case 10: {
      const double direction = Angle2D(L, P);
      const double chord = 2.0 * Radius * std::fabs(std::sin(IncludedAngle / 2.0));
      PolarPoint(End, L, direction, chord);
      if (Distance2D(L, P) <= 1e-9 || Distance2D(L, End) <= 1e-9) return false;
      BulgeFromIncludedAngle(Bulge, IncludedAngle);
      if (Reverse) Bulge = -Bulge;
      return true;
    }
    case 12:
      if (!ArcEndFromDirectionPoint(L, CenterPoint, P, End, Bulge)) return false;
      if (Reverse) Bulge = Complement(Bulge);
      return true;
    case 13: {
      double angle = Angle2D(CenterPoint, P);
      if (Reverse) angle = -angle;
      return ArcEndFromIncludedAngle(L, CenterPoint, End, Bulge, angle);
    }
    case 14: {
      const double chord = Distance2D(L, P);
      const double r = Distance2D(CenterPoint, L);
      if (r <= 1e-9 || chord / (2.0 * r) > 1.0) return false;
      double sweep = 2.0 * std::asin(chord / (2.0 * r));
      if (Reverse) sweep = -sweep;
      return ArcEndFromIncludedAngle(L, CenterPoint, End, Bulge, sweep);
    }
    case 18:
      if (!BulgeFromRadius(L, P, Bulge, Radius)) return false;
      if (Reverse) Bulge = -Bulge;
      return true;
    case 21:
      return BulgeFromThreePoints(L, SecondPoint, P, Bulge);
    default:
      return false;
  }
}

// ===========================================================================
// Input
// ===========================================================================

void TPolylineCmd::Execute(const std::string& /*Args*/) {
  StartWidth = EndWidth = velmo::DrawingPlineWid(Canvas());
  Message("PLINE", clCmdSuccess);
  velmo::StartCommandRubberBand(*this, dtPolyline, [this](const TPoint3D& C) { return BuildPreview(C); });
  SetState(0);
}

void TPolylineCmd::PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int /*X*/, int /*Y*/) {
  if (CheckPreviewLost()) return;
  if (State == 0 && !Typed) velmo::CommandAcquireTracking(*this);
  PointValue(P, !Typed && (Shift & velmo::ssCtrl) != 0);
}

void TPolylineCmd::MouseMove(const TPoint3D& /*P*/, velmo::TShiftState Shift) {
  FCtrlHeld = (Shift & velmo::ssCtrl) != 0;
}

void TPolylineCmd::PointValue(const TPoint3D& P, bool Reverse) {
  const double d = Vertices.empty() ? 0.0 : Distance2D(LastVertex(), P);
  switch (State) {
    case 0:
      AddVertex(P);
      RefreshPreview();
      Message("Current line-width is " + FormatLength(StartWidth), 0);
      ReturnToDrawing();
      return;
    case 3:
    case 4:
      SetWidthValue(d);
      return;
    case 9:
    case 17:
      if (d <= 1e-9) {
        Reprompt("Value must be positive and nonzero.");
        return;
      }
      Radius = d;
      SetState(State == 17 ? 18 : 10);
      return;
    case 11:
      if (d <= 1e-9) {
        Reprompt("Invalid center point.");
        return;
      }
      CenterPoint = P;
      SetState(12);
      return;
    case 15:
      if (d <= 1e-9) {
        Reprompt("Invalid direction.");
        return;
      }
      SetAngleValue(Angle2D(LastVertex(), P));
      return;
    case 6:
    case 19:
      SetAngleValue(Angle2D(LastVertex(), P));
      return;
    case 20:
      if (d <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      SecondPoint = P;
      SetState(21);
      return;
    default:
      break;
  }
  if (State == 1 && Vertices.size() == 1 && velmo::CommandTrackingInUse(*this)) {
    TPoint3D start;
    if (!velmo::CommandApplyTracking(*this, P, start)) {
      Reprompt("No Perpendicular or Tangent found for specified point.");
      return;
    }
    Vertices[0].Point = start;
    velmo::CommandClearTracking(*this);
  }
  TPoint3D end;
  double bulge = 0.0;
  if (ComputeSegment(P, Reverse, end, bulge))
    AppendSegment(end, bulge);
  else
    Reprompt("No such arc: give another point or option.");
}

void TPolylineCmd::TextInput(const std::string& Text) {
  if (CheckPreviewLost()) return;
  const std::string t = velmo::Trim(Text);
  if (t.empty()) {
    EnterInput();
    return;
  }
  std::string option;
  MatchOption(option, t, GetOptions());
  if (!option.empty())
    KeywordInput(option);
  else
    ValueInput(t);
}

void TPolylineCmd::KeywordInput(const std::string& Option) {
  if (Option == "Arc") {
    ArcMode = true;
    ReturnToDrawing();
  } else if (Option == "Line") {
    ArcMode = false;
    ReturnToDrawing();
  } else if (Option == "Close" || Option == "CLose") {
    CloseCmd();
  } else if (Option == "Width" || Option == "Halfwidth") {
    HalfWidthMode = Option == "Halfwidth";
    SetState(3);
  } else if (Option == "Undo") {
    UndoSegment();
  } else if (Option == "Length") {
    SetState(State == 12 ? 14 : 5);
  } else if (Option == "Angle") {
    SetState(State == 12 ? 13 : State == 18 ? 19 : 6);
  } else if (Option == "CEnter") {
    SetState(State == 7 ? 8 : 11);
  } else if (Option == "Radius") {
    SetState(State == 7 ? 9 : 17);
  } else if (Option == "Direction") {
    SetState(15);
  } else if (Option == "Second pt") {
    SetState(20);
  }
}

void TPolylineCmd::EnterInput() {
  switch (State) {
    case 0:
      ContinueFromLast();
      break;
    case 1:
    case 2:
      FinishPolyline(false);
      break;
    case 3:
    case 4:
      SetWidthValue(HalfWidthMode ? StartWidth / 2.0 : StartWidth);
      break;
    case 10:
      SetAngleValue(LastTangentDirection());
      break;
    default:
      Reprompt("Point or value required.");
      break;
  }
}

void TPolylineCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  const bool number = TryParseNumber(Text, v);
  const TPoint3D L = Vertices.empty() ? TPoint3D{} : LastVertex();
  switch (State) {
    case 1:
      if (number && std::fabs(v) > 1e-9) {
        TPoint3D end;
        PolarPoint(end, L, 0.0, v);
        AppendSegment(end, 0.0);
      } else {
        Reprompt("Point or option keyword required.");
      }
      return;
    case 2:
      if (velmo::AsciiUpper(Text) == "C" && Vertices.size() >= 2)
        Reprompt("Ambiguous response, please clarify: CEnter or CLose?");
      else
        Reprompt("Point or option keyword required.");
      return;
    case 3:
    case 4:
      if (number)
        SetWidthValue(v);
      else
        Reprompt("Requires numeric distance or point.");
      return;
    case 5:
      if (!number) {
        Reprompt("Requires numeric distance or point.");
      } else if (std::fabs(v) < 1e-9) {
        Reprompt("Value must be nonzero.");
      } else {
        TPoint3D end;
        PolarPoint(end, L, LastTangentDirection(), v);
        AppendSegment(end, 0.0);
      }
      return;
    case 6:
    case 13:
    case 19: {
      double a = 0.0;
      if (velmo::ParsePlainAngle(Canvas(), Text, a))
        SetAngleValue(a);
      else
        Reprompt("Requires valid numeric angle or point.");
      return;
    }
    case 10:
    case 15: {
      double a = 0.0;
      if (TryParseAngle(Canvas(), Text, a))
        SetAngleValue(a);
      else
        Reprompt("Requires valid numeric angle or point.");
      return;
    }
    case 9:
    case 17:
      if (number && v > 1e-9) {
        Radius = v;
        SetState(State == 17 ? 18 : 10);
      } else {
        Reprompt("Value must be positive and nonzero.");
      }
      return;
    case 14: {
      if (!number) {
        Reprompt("Requires numeric distance or point.");
        return;
      }
      const double r = Distance2D(CenterPoint, L);
      if (std::fabs(v) < 1e-9 || std::fabs(v) > 2.0 * r) {
        Reprompt("Invalid chord length.");
        return;
      }
      double sweep = 2.0 * std::asin(std::fabs(v) / (2.0 * r));
      if (v < 0.0) sweep = kTwoPi - sweep;
      TPoint3D end;
      double bulge = 0.0;
      if (ArcEndFromIncludedAngle(L, CenterPoint, end, bulge, sweep))
        AppendSegment(end, bulge);
      else
        Reprompt("Invalid chord length.");
      return;
    }
    case 7:
    case 12:
    case 18:
      Reprompt("Point or option keyword required.");
      return;
    default:
      Reprompt("Invalid point.");
      return;
  }
}

void TPolylineCmd::SetWidthValue(double W) {
  if (W < 0.0) {
    Reprompt("Value must be positive or zero.");
    return;
  }
  if (HalfWidthMode) W *= 2.0;
  if (State == 3) {
    StartWidth = W;
    SetState(4);
    return;
  }
  EndWidth = W;
  velmo::SetDrawingPlineWid(Canvas(), W);
  ReturnToDrawing();
}

void TPolylineCmd::SetAngleValue(double A) {
  if (State == 10) {
    TPoint3D p;
    PolarPoint(p, LastVertex(), A, 1.0);
    PointValue(p, false);
    return;
  }
  if (State == 15) {
    DirectionAngle = A;
    SetState(16);
    return;
  }
  if (!(std::fabs(A) > 1e-9 && std::fabs(A) < kTwoPi - 1e-9)) {
    Reprompt("Invalid angle.");
    return;
  }
  if (State == 6) {
    IncludedAngle = A;
    SetState(7);
  } else if (State == 19) {
    IncludedAngle = A;
    SetState(10);
  } else if (State == 13) {
    TPoint3D end;
    double bulge = 0.0;
    if (ArcEndFromIncludedAngle(LastVertex(), CenterPoint, end, bulge, A))
      AppendSegment(end, bulge);
    else
      Reprompt("Invalid angle.");
  }
}

void TPolylineCmd::ContinueFromLast() {
  if (TCADCanvas* canvas = Canvas()) {
    const auto& items = canvas->Objects().Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      TDrawObject* e = *it;
      if (dynamic_cast<TCADLine*>(e) == nullptr && dynamic_cast<TCADArc*>(e) == nullptr &&
          dynamic_cast<TCADPolyline*>(e) == nullptr)
        continue;
      if (e->PointCount() <= 1) continue;
      TPoint3DArray pts;
      e->GetTessellation(pts);
      if (pts.size() <= 1) continue;
      const TPoint3D& a = pts[pts.size() - 2];
      const TPoint3D& b = pts.back();
      if (Distance2D(a, b) > 1e-9) PlineLastTangent = Angle2D(a, b);
      velmo::CommandSetLastPoint(*this, b);
      PointValue(b, false);
      return;
    }
  }
  Message("No line or arc to continue.", clCmdError);
  FinishPolyline(false);
}

void TPolylineCmd::CloseCmd() {
  const TPoint3D first = Vertices.front().Point;
  double bulge = 0.0;
  if (ArcMode && !BulgeFromStartTangent(LastVertex(), first, bulge, LastTangentDirection())) {
    Reprompt("The polyline cannot be closed with an arc here.");
    return;
  }
  TVertex& last = Vertices.back();
  last.Bulge = bulge;
  last.SegStartWidth = StartWidth;
  last.SegEndWidth = EndWidth;
  double tangent = 0.0;
  if (EndTangentFromBulge(last.Point, first, tangent, bulge)) PlineLastTangent = tangent;
  FinishPolyline(true);
}

void TPolylineCmd::UndoSegment() {
  if (Vertices.size() >= 2) {
    Vertices.pop_back();
    TVertex& last = Vertices.back();
    StartWidth = last.SegStartWidth;
    EndWidth = last.SegEndWidth;
    last.Bulge = 0.0;
    last.SegStartWidth = 0.0;
    last.SegEndWidth = 0.0;
    RefreshPreview();
  } else {
    Message("All segments already undone.", 0);
  }
  ReturnToDrawing();
}

void TPolylineCmd::FinishPolyline(bool Closed) {
  velmo::StopCommandRubberBand(*this);
  TCADCanvas* canvas = Canvas();
  if (Vertices.size() > 1 && canvas != nullptr) {
    auto* pl = new TCADPolyline(canvas);
    for (std::size_t i = 0; i < Vertices.size(); ++i) {
      pl->AddVertex(Vertices[i].Point);
      const int k = static_cast<int>(i);
      pl->SetBulge(k, Vertices[i].Bulge);
      pl->SetSegmentWidths(k, Vertices[i].SegStartWidth, Vertices[i].SegEndWidth);
    }
    pl->Closed = Closed;
    canvas->ApplyUcsNormal(pl);
    pl->LinetypeGeneration = velmo::DrawingPlineGen(canvas);
    std::string typeName;
    pl->GetTypeName(typeName);
    const int count = pl->PointCount();
    AddNewEntity(canvas, std::unique_ptr<TDrawObject>(pl));
    Message(velmo::Format("%s completed (%d points)", {velmo::AsciiUpper(typeName), count}), clCmdSuccess);
  }
  Vertices.clear();
  if (canvas != nullptr) canvas->Invalidate();
  Finish();
}

bool TPolylineCmd::CheckPreviewLost() {
  if (velmo::CommandRubberBandActive(*this)) return false;
  FinishPolyline(false);
  return true;
}

void TPolylineCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/,
                              int /*X*/, int /*Y*/) {
  if (Button != velmo::mbRight) return;
  velmo::CommandSuppressContextMenu(*this);
  if (State == 0)
    Cancel();
  else
    TextInput("");
}

void TPolylineCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  FinishPolyline(false);
}
