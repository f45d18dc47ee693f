#include "commands/draw/CmdCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/Ucs.h"

double LastCircleRadius = 0.0;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Dot2(double Ax, double Ay, double Bx, double By) { return Ax * Bx + Ay * By; }

}  // namespace

TCircleCmd::TCircleCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TCircleCmd::~TCircleCmd() {
  velmo::StopCommandRubberBand(*this);
  Preview.reset();
}

// ===========================================================================
// States
// ===========================================================================

std::string TCircleCmd::GetOptions() const {
  if (State == 0) return "3P/2P/Ttr";
  if (State == 1) return "Diameter";
  return {};
}

std::string TCircleCmd::MatchCircleOption(const std::string& Text) const {
  const std::string options = GetOptions();
  if (options.empty()) return {};
  std::string match;
  MatchOption(match, Text, options);
  if ((match == "3P" || match == "2P") && velmo::Trim(Text).size() < 2) return {};
  return match;
}

bool TCircleCmd::IsOwnKeyword(const std::string& Text) { return !MatchCircleOption(Text).empty(); }

void TCircleCmd::SetState(std::int32_t S) {
  State = S;
  const auto withDefault = [this](const std::string& Text, double Value) {
    return Value > 0.0 ? Text + " <" + FormatLength(Value) + ">:" : Text + ":";
  };
  const TPoint3D* anchor = nullptr;
  switch (S) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 11:
      anchor = &Point1;
      break;
    case 7:
      anchor = &Point2;
      break;
    default:
      break;
  }
  velmo::ShowCommandAnchor(*this, anchor);
  velmo::SetCommandPolarBase(*this, S == 1 || S == 2 || S == 4);
  switch (S) {
    case 0:
      SetPointPrompt("Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:", false);
      break;
    case 1:
      SetPointOrNumberPrompt(withDefault("Specify radius of circle or [Diameter]", LastCircleRadius));
      break;
    case 2:
      SetPointOrNumberPrompt(withDefault("Specify diameter of circle", 2.0 * LastCircleRadius));
      break;
    case 3:
      SetPointPrompt("Specify first end point of circle's diameter:", false);
      break;
    case 4:
      SetPointPrompt("Specify second end point of circle's diameter:", true);
      break;
    case 5:
      SetPointPrompt("Specify first point on circle:", false);
      break;
    case 6:
      SetPointPrompt("Specify second point on circle:", false);
      break;
    case 7:
      SetPointPrompt("Specify third point on circle:", false);
      break;
    case 8:
      SetPointPrompt("Specify point on object for first tangent of circle:", false);
      break;
    case 9:
      SetPointPrompt("Specify point on object for second tangent of circle:", false);
      break;
    case 10:
      SetPointOrNumberPrompt(withDefault("Specify radius of circle", LastCircleRadius));
      break;
    default:
      SetPointPrompt("Specify second point:", false);
      break;
  }
}

void TCircleCmd::Reprompt(const std::string& Msg) {
  Message(Msg, clCmdError);
  SetState(State);
}

void TCircleCmd::EndCommand() {
  velmo::StopCommandRubberBand(*this);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

bool TCircleCmd::CheckPreviewLost() {
  if (velmo::CommandRubberBandActive(*this)) return false;
  EndCommand();
  return true;
}

// ===========================================================================
// Input
// ===========================================================================

void TCircleCmd::Execute(const std::string& /*Args*/) {
  velmo::StartCommandRubberBand(*this, dtPolyline, [this](const TPoint3D& C) { return BuildPreview(C); });
  SetState(0);
}

void TCircleCDCmd::Execute(const std::string& Args) {
  DiameterMode = true;
  TCircleCmd::Execute(Args);
}

void TCircle2PCmd::Execute(const std::string& Args) {
  TCircleCmd::Execute(Args);
  KeywordInput("2P");
}

void TCircle3PCmd::Execute(const std::string& Args) {
  TCircleCmd::Execute(Args);
  KeywordInput("3P");
}

void TCircleCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X, int Y) {
  if (CheckPreviewLost()) return;
  PointValue(P, X, Y);
}

void TCircleCmd::PointValue(const TPoint3D& P, int X, int Y) {
  switch (State) {
    case 0:
      Point1 = P;
      SetState(DiameterMode ? 2 : 1);
      return;
    case 3:
      Point1 = P;
      SetState(4);
      return;
    case 5:
      Point1 = P;
      SetState(6);
      return;
    case 6:
      if (Distance2D(Point1, P) <= 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      Point2 = P;
      SetState(7);
      return;
    case 8:
    case 9:
      PickTangent(P, X, Y);
      return;
    case 10:
      Point1 = P;
      SetState(11);
      return;
    case 11:
      SetRadius(Distance2D(Point1, P));
      return;
    default: {
      TPoint3D center;
      double r = 0.0;
      if (ComputeCircle(P, center, r))
        MakeCircle(center, r);
      else
        Reprompt(State == 7 ? "Circle does not exist." : "Value must be positive and nonzero.");
      return;
    }
  }
}

void TCircleCmd::TextInput(const std::string& Text) {
  if (CheckPreviewLost()) return;
  const std::string t = velmo::Trim(Text);
  if (t.empty()) {
    EnterInput();
    return;
  }
  const std::string option = MatchCircleOption(t);
  if (!option.empty())
    KeywordInput(option);
  else
    ValueInput(t);
}

void TCircleCmd::KeywordInput(const std::string& Option) {
  if (Option == "3P")
    SetState(5);
  else if (Option == "2P")
    SetState(3);
  else if (Option == "Ttr")
    SetState(8);
  else if (Option == "Diameter")
    SetState(2);
}

void TCircleCmd::ValueInput(const std::string& Text) {
  if (State == 1 || State == 2 || State == 10) {
    double v = 0.0;
    if (TryParseNumber(Text, v))
      SetRadius(State == 2 ? v / 2.0 : v);
    else
      Reprompt("Requires numeric distance or second point.");
    return;
  }
  Reprompt(GetOptions().empty() ? "Invalid point." : "Point or option keyword required.");
}

void TCircleCmd::EnterInput() {
  if ((State == 1 || State == 2 || State == 10) && LastCircleRadius > 0.0)
    SetRadius(LastCircleRadius);
  else
    EndCommand();
}

void TCircleCmd::SetRadius(double R) {
  if (R <= 1e-9) {
    Message("Value must be positive and nonzero.", clCmdError);
    SetState(State == 11 ? 10 : State);
    return;
  }
  if (State != 10 && State != 11) {
    MakeCircle(Point1, R);
    return;
  }
  TPoint3D center;
  if (SolveTTR(Tangent1, Tangent2, R, center)) {
    MakeCircle(center, R);
    return;
  }
  Message("Circle does not exist.", clCmdError);
  EndCommand();
}

void TCircleCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                            int /*Y*/) {
  if (Button != velmo::mbRight) return;
  velmo::CommandSuppressContextMenu(*this);
  TextInput("");
}

void TCircleCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  EndCommand();
}

// ===========================================================================
// Circles
// ===========================================================================

bool TCircleCmd::ComputeCircle(const TPoint3D& P, TPoint3D& Center, double& R) {
  TPoint3D a = Point1, b = Point2, p = P;
  TUcsFrame ucs;
  bool converted = false;
  if (const TCADCanvas* canvas = Canvas()) {
    canvas->GetActiveUcs(ucs);
    if (!IsPlanUcsFrame(ucs)) {
      WorldToUcs(a, ucs, Point1);
      WorldToUcs(b, ucs, Point2);
      WorldToUcs(p, ucs, P);
      converted = true;
    }
  }
  Center = a;
  R = 0.0;
  switch (State) {
    case 1:
      R = Distance2D(a, p);
      break;
    case 2:
      R = Distance2D(a, p) / 2.0;
      break;
    case 4:
      Center = TPoint3D{(a.X + p.X) / 2.0, (a.Y + p.Y) / 2.0, a.Z};
      R = Distance2D(a, p) / 2.0;
      break;
    case 7:
      if (!Circumcircle(a, b, p, Center, R)) return false;
      break;
    default:
      return false;
  }
  if (converted) {
    const TPoint3D local = Center;
    UcsToWorld(Center, ucs, local);
  }
  return R > 1e-9;
}

void TCircleCmd::MakeCircle(const TPoint3D& Center, double R) {
  TCADCanvas* canvas = Canvas();
  auto* circle = new TCADCircle(canvas, Center, R);
  if (canvas != nullptr) canvas->ApplyUcsNormal(circle);
  AddNewEntity(canvas, std::unique_ptr<TDrawObject>(circle));
  LastCircleRadius = R;
  EndCommand();
}

TDrawObject* TCircleCmd::BuildPreview(const TPoint3D& Cursor) {
  TPoint3D center;
  double r = 0.0;
  if (!ComputeCircle(Cursor, center, r)) return nullptr;
  Preview = std::make_unique<TCADCircle>(Canvas(), center, r);
  if (const TCADCanvas* canvas = Canvas()) canvas->ApplyUcsNormal(Preview.get());
  return Preview.get();
}

// ===========================================================================
// Ttr
// ===========================================================================

void TCircleCmd::PickTangent(const TPoint3D& P, int X, int Y) {
  TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  TDrawObject* e = nullptr;
  if (canvas != nullptr && bridge != nullptr) {
    // Only lines, circles, arcs and polylines are candidates.
    e = bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize, [](const TDrawObject* E) {
      return dynamic_cast<const TCADLine*>(E) != nullptr || dynamic_cast<const TCADCircle*>(E) != nullptr ||
             dynamic_cast<const TCADArc*>(E) != nullptr || dynamic_cast<const TCADPolyline*>(E) != nullptr;
    });
  }
  TTangentTarget& target = State == 8 ? Tangent1 : Tangent2;
  if (e == nullptr || !TangentObjectOf(e, P, target)) {
    Reprompt("No line, circle or arc found.");
    return;
  }
  SetState(State == 8 ? 9 : 10);
}

bool Circumcircle(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, TPoint3D& Center, double& R) {
  const double ux = B.X - A.X, uy = B.Y - A.Y;
  const double vx = C.X - A.X, vy = C.Y - A.Y;
  const double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
  const double den = 2.0 * (ux * vy - uy * vx);
  Center = A;
  R = 0.0;
  if (std::fabs(den) <= (uu + vv) * 1e-12) return false;
  Center = TPoint3D{A.X + (vy * uu - uy * vv) / den, A.Y + (ux * vv - vx * uu) / den, A.Z};
  R = Distance2D(Center, A);
  return R > 1e-9;
}

double SegmentDistance2D(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0.0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Distance2D(P, TPoint3D{A.X + t * dx, A.Y + t * dy, A.Z});
}

void ArcFromBulge(const TPoint3D& A, const TPoint3D& B, double Bulge, TPoint3D& Center, double& R) {
  const double l = Distance2D(A, B);
  const double k = (1.0 - Bulge * Bulge) * l / (4.0 * Bulge);
  Center = TPoint3D{(A.X + B.X) / 2.0 - (B.Y - A.Y) * k / l, (A.Y + B.Y) / 2.0 + (B.X - A.X) * k / l, A.Z};
  R = (Bulge * Bulge + 1.0) * l / (4.0 * std::fabs(Bulge));
}

void NearestPolylineSegment(TCADPolyline& Polyline, const TPoint3D& P, TTangentTarget& T) {
  const int n = Polyline.PointCount();
  const int segments = Polyline.Closed ? n : n - 1;
  double best = -1.0;
  for (int i = 0; i < segments; ++i) {
    const TPoint3D a = Polyline.GetPoint(i);
    const TPoint3D b = Polyline.GetPoint((i + 1) % n);
    if (Distance2D(a, b) < 1e-9) continue;
    const double bulge = Polyline.GetBulge(i);
    double d = 0.0;
    TPoint3D center = a;
    double r = 0.0;
    const bool straight = std::fabs(bulge) < 1e-9;
    if (straight) {
      d = SegmentDistance2D(P, a, b);
    } else {
      ArcFromBulge(a, b, bulge, center, r);
      const double sweep = 4.0 * std::atan(bulge);
      double rel = std::atan2(P.Y - center.Y, P.X - center.X) - std::atan2(a.Y - center.Y, a.X - center.X);
      if (sweep < 0.0) rel = -rel;
      rel -= std::floor(rel / kTwoPi) * kTwoPi;
      if (rel <= std::fabs(sweep))
        d = std::fabs(Distance2D(P, center) - r);
      else
        d = std::min(Distance2D(P, a), Distance2D(P, b));
    }
    if (best >= 0.0 && d >= best) continue;
    best = d;
    T.IsLine = straight;
    T.LineStart = a;
    T.LineEnd = b;
    T.Center = straight ? a : center;
    T.Radius = straight ? 0.0 : r;
  }
}

bool TangentObjectOf(TDrawObject* Entity, const TPoint3D& P, TTangentTarget& T) {
  T = TTangentTarget{};
  T.PickPoint = P;
  if (auto* line = dynamic_cast<TCADLine*>(Entity)) {
    T.IsLine = true;
    T.LineStart = line->GetStartPoint();
    T.LineEnd = line->GetEndPoint();
    return Distance2D(T.LineStart, T.LineEnd) > 1e-9;
  }
  if (auto* circle = dynamic_cast<TCADCircle*>(Entity)) {
    T.Center = circle->GetCenter();
    T.Radius = circle->Radius;
    return T.Radius > 1e-9;
  }
  if (auto* arc = dynamic_cast<TCADArc*>(Entity)) {
    if (arc->PointCount() < 3) return false;
    T.Center = arc->GetCenter();
    T.Radius = arc->GetRadius();
    return T.Radius > 1e-9;
  }
  if (auto* pl = dynamic_cast<TCADPolyline*>(Entity)) {
    if (pl->PointCount() <= 1) return false;
    NearestPolylineSegment(*pl, P, T);
    if (T.IsLine) return Distance2D(T.LineStart, T.LineEnd) > 1e-9;
    return T.Radius > 1e-9;
  }
  return false;
}

void OffsetCandidates(const TTangentTarget& T, double R, std::vector<TTangentCandidate>& Out) {
  if (T.IsLine) {
    const double l = Distance2D(T.LineStart, T.LineEnd);
    if (l <= 0.0) return;
    const TPoint3D u{(T.LineEnd.X - T.LineStart.X) / l, (T.LineEnd.Y - T.LineStart.Y) / l, 0.0};
    for (const double side : {-R, R}) {
      TTangentCandidate c;
      c.IsLine = true;
      c.Point = TPoint3D{T.LineStart.X + side * -u.Y, T.LineStart.Y + side * u.X, T.LineStart.Z};
      c.Dir = u;
      Out.push_back(c);
    }
    return;
  }
  TTangentCandidate outer;
  outer.Point = T.Center;
  outer.Radius = T.Radius + R;
  Out.push_back(outer);
  if (std::fabs(T.Radius - R) > R * 1e-9) {
    TTangentCandidate inner;
    inner.Point = T.Center;
    inner.Radius = std::fabs(T.Radius - R);
    Out.push_back(inner);
  }
}

void AppendCandidatePoint(std::vector<TPoint3D>& Points, const TPoint3D& P) { Points.push_back(P); }

void IntersectLineCircle(const TPoint3D& Q, const TPoint3D& U, const TPoint3D& C, double R,
                         std::vector<TPoint3D>& Points) {
  const double cx = C.X - Q.X, cy = C.Y - Q.Y;
  const double e = Dot2(cx, cy, U.X, U.Y);
  double f = R * R - (cx * cx + cy * cy - e * e);
  if (f < -R * R * 1e-9) return;
  if (f < 0.0) f = 0.0;
  const double s = std::sqrt(f);
  AppendCandidatePoint(Points, TPoint3D{Q.X + (e - s) * U.X, Q.Y + (e - s) * U.Y, Q.Z});
  if (s > R * 1e-12) AppendCandidatePoint(Points, TPoint3D{Q.X + (e + s) * U.X, Q.Y + (e + s) * U.Y, Q.Z});
}

void IntersectOffsets(const TTangentCandidate& A, const TTangentCandidate& B, std::vector<TPoint3D>& Points) {
  if (A.IsLine && B.IsLine) {
    const double cross = A.Dir.X * B.Dir.Y - A.Dir.Y * B.Dir.X;
    if (std::fabs(cross) < 1e-12) return;
    const double t = ((B.Point.X - A.Point.X) * B.Dir.Y - (B.Point.Y - A.Point.Y) * B.Dir.X) / cross;
    AppendCandidatePoint(Points, TPoint3D{A.Point.X + t * A.Dir.X, A.Point.Y + t * A.Dir.Y, A.Point.Z});
    return;
  }
  if (A.IsLine) {
    IntersectLineCircle(A.Point, A.Dir, B.Point, B.Radius, Points);
    return;
  }
  if (B.IsLine) {
    IntersectLineCircle(B.Point, B.Dir, A.Point, A.Radius, Points);
    return;
  }
  const double dx = B.Point.X - A.Point.X, dy = B.Point.Y - A.Point.Y;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d < 1e-12) return;
  const double r1 = A.Radius, r2 = B.Radius;
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  double h2 = r1 * r1 - a * a;
  if (h2 < -r1 * r1 * 1e-9) return;
  if (h2 < 0.0) h2 = 0.0;
  const double h = std::sqrt(h2);
  AppendCandidatePoint(Points,
                       TPoint3D{A.Point.X + (a * dx - h * dy) / d, A.Point.Y + (a * dy + h * dx) / d, A.Point.Z});
  if (h > r1 * 1e-12)
    AppendCandidatePoint(Points,
                         TPoint3D{A.Point.X + (a * dx + h * dy) / d, A.Point.Y + (a * dy - h * dx) / d, A.Point.Z});
}

TPoint3D TangentPointOn(const TTangentTarget& T, const TPoint3D& X, double R) {
  if (T.IsLine) {
    const double dx = T.LineEnd.X - T.LineStart.X, dy = T.LineEnd.Y - T.LineStart.Y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? ((X.X - T.LineStart.X) * dx + (X.Y - T.LineStart.Y) * dy) / len2 : 0.0;
    return TPoint3D{T.LineStart.X + t * dx, T.LineStart.Y + t * dy, T.LineStart.Z};
  }
  const double d = Distance2D(T.Center, X);
  if (d < 1e-12) return X;
  const double ux = (X.X - T.Center.X) / d, uy = (X.Y - T.Center.Y) / d;
  const TPoint3D nearPt{T.Center.X + ux * T.Radius, T.Center.Y + uy * T.Radius, T.Center.Z};
  const TPoint3D farPt{T.Center.X - ux * T.Radius, T.Center.Y - uy * T.Radius, T.Center.Z};
  return std::fabs(Distance2D(X, nearPt) - R) <= std::fabs(Distance2D(X, farPt) - R) ? nearPt : farPt;
}

bool SolveTTR(const TTangentTarget& T1, const TTangentTarget& T2, double R, TPoint3D& Center) {
  Center = T1.PickPoint;
  if (R <= 1e-9) return false;
  std::vector<TTangentCandidate> c1, c2;
  OffsetCandidates(T1, R, c1);
  OffsetCandidates(T2, R, c2);
  std::vector<TPoint3D> points;
  for (const TTangentCandidate& a : c1)
    for (const TTangentCandidate& b : c2) IntersectOffsets(a, b, points);
  if (points.empty()) return false;
  double best = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPoint3D& x = points[i];
    const double sum =
        Distance2D(TangentPointOn(T1, x, R), T1.PickPoint) + Distance2D(TangentPointOn(T2, x, R), T2.PickPoint);
    if (i == 0 || sum < best) {
      best = sum;
      Center = x;
    }
  }
  return true;
}
