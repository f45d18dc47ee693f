#include "commands/draw/CmdRevCloud.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "commands/draw/PolylinePath.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"

namespace {

const double kCloudBulge = std::tan(0.4799655442984406);  // 27.5 degrees: an arc of 110 degrees

double SignedArea(const TPoint3DArray& P) {
  double s = 0.0;
  const std::size_t n = P.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint3D& a = P[i];
    const TPoint3D& b = P[(i + 1) % n];
    s += a.X * b.Y - b.X * a.Y;
  }
  return s;
}

TPoint3D Lerp(const TPoint3D& A, const TPoint3D& B, double T) {
  return TPoint3D{A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T, A.Z + (B.Z - A.Z) * T};
}

bool IsCloudSource(const TDrawObject* E) {
  return dynamic_cast<const TCADCircle*>(E) != nullptr || dynamic_cast<const TCADEllipse*>(E) != nullptr ||
         dynamic_cast<const TCADPolyline*>(E) != nullptr || dynamic_cast<const TCADSpline*>(E) != nullptr ||
         dynamic_cast<const TCADArc*>(E) != nullptr;
}

bool IsPolyline(const TDrawObject* E) { return dynamic_cast<const TCADPolyline*>(E) != nullptr; }

const char* TypeName(std::int32_t Type) { return Type == 1 ? "Polygonal" : Type == 2 ? "Freehand" : "Rectangular"; }

}  // namespace

// ===========================================================================
// Cloud geometry
// ===========================================================================

TPoint3DArray PlaceCloudArcPoints(const TPoint3DArray& P, bool Closed, bool PerEdge, double L) {
  TPoint3DArray out;
  const int n = static_cast<int>(P.size());
  if (n < 2 || L <= 0.0) return out;
  const int edges = Closed ? n : n - 1;
  const auto edgeEnd = [&](int I) -> const TPoint3D& { return P[static_cast<std::size_t>((I + 1) % n)]; };
  if (PerEdge) {
    for (int i = 0; i < edges; ++i) {
      const TPoint3D& a = P[static_cast<std::size_t>(i)];
      const TPoint3D& b = edgeEnd(i);
      const double d = Distance2D(a, b);
      if (d <= 1e-9) continue;
      const auto k = std::max<std::int64_t>(1, velmo::RoundHalfEven(d / L));
      for (std::int64_t j = 0; j < k; ++j) out.push_back(Lerp(a, b, static_cast<double>(j) / static_cast<double>(k)));
    }
    if (!Closed) out.push_back(P.back());
    return out;
  }
  std::vector<double> c(static_cast<std::size_t>(edges) + 1, 0.0);
  for (int i = 0; i < edges; ++i)
    c[static_cast<std::size_t>(i) + 1] =
        c[static_cast<std::size_t>(i)] + Distance2D(P[static_cast<std::size_t>(i)], edgeEnd(i));
  const double total = c.back();
  if (total <= 1e-9) return out;
  std::int64_t k = velmo::RoundHalfEven(total / L);
  if (Closed && k < 3) k = 3;
  if (k < 1) k = 1;
  const double step = total / static_cast<double>(k);
  const std::int64_t count = Closed ? k : k + 1;
  int e = 0;
  for (std::int64_t j = 0; j < count; ++j) {
    const double at = static_cast<double>(j) * step;
    while (e < edges - 1 && c[static_cast<std::size_t>(e) + 1] < at) ++e;
    const double len = c[static_cast<std::size_t>(e) + 1] - c[static_cast<std::size_t>(e)];
    const double f = len > 0.0 ? std::clamp((at - c[static_cast<std::size_t>(e)]) / len, 0.0, 1.0) : 0.0;
    out.push_back(Lerp(P[static_cast<std::size_t>(e)], edgeEnd(e), f));
  }
  return out;
}

std::unique_ptr<TCADPolyline> BuildCloudPolyline(TCADCanvas* Canvas, const TPoint3DArray& Points, bool Closed,
                                                 bool PerEdge, bool Reverse) {
  TPoint3DArray pts = Points;
  if (Closed && pts.size() > 2 && SignedArea(pts) < 0.0) std::reverse(pts.begin(), pts.end());
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const TPoint3DArray a = PlaceCloudArcPoints(pts, Closed, PerEdge, d.RevCloudArcLength);
  if (a.size() < 2) return nullptr;
  auto cloud = std::make_unique<TCADPolyline>(Canvas);
  cloud->SetVertices(a);
  cloud->Closed = Closed;
  const double b = Reverse ? -kCloudBulge : kCloudBulge;
  const int n = static_cast<int>(a.size());
  const int segments = Closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    cloud->SetBulge(i, b);
    if (d.RevCloudCalligraphy)
      cloud->SetSegmentWidths(
          i, 0.0, 0.1 * Distance2D(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>((i + 1) % n)]));
  }
  cloud->UpdateBounds();
  return cloud;
}

// ===========================================================================
// Prompts
// ===========================================================================

void TRevCloudCmd::Execute(const std::string& /*Args*/) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (d.RevCloudArcLength <= 0.0) {
    double diagonal = 0.0;
    if (const TCADCanvas* canvas = Canvas()) {
      const TViewportParams& v = canvas->OwnView();
      diagonal = std::hypot(v.MaxX - v.MinX, v.MaxY - v.MinY);
    }
    d.RevCloudArcLength = diagonal > 0.0 ? 0.025 * diagonal : 1.0;
  }
  const std::string length = FormatLength(d.RevCloudArcLength);
  Message(velmo::Format("Minimum arc length: %s   Maximum arc length: %s   Style: %s   Type: %s",
                        {length, length, d.RevCloudCalligraphy ? "Calligraphy" : "Normal", TypeName(d.RevCloudType)}),
          clCmdDefaultColor);
  StartRubberBand(dtPolyline);
  SetStage(0);
}

std::string TRevCloudCmd::GetOptions() const {
  switch (Stage) {
    case 0:
      return "Arc length/Object/Rectangular/Polygonal/Freehand/Style/Modify";
    case 2:
      return Path.size() > 1 ? "Undo" : std::string();
    case 5:
      return "Normal/Calligraphy";
    case 7:
    case 12:
      return "Yes/No";
    case 9:
      return Path.size() < 2 ? "First point" : "Undo";
    default:
      return {};
  }
}

void TRevCloudCmd::SetStage(std::int32_t S) {
  Stage = S;
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (S) {
    case 0: {
      const char* first = d.RevCloudType == 1   ? "Specify start point"
                          : d.RevCloudType == 2 ? "Specify first point"
                                                : "Specify first corner point";
      Ask(std::string(first) + " or [" + GetOptions() + "] <Object>:", TAsk::Point);
      break;
    }
    case 1:
      Ask("Specify opposite corner:", TAsk::Point);
      break;
    case 2:
      Ask(Path.size() > 1 ? "Specify next point or [Undo]:" : "Specify next point:", TAsk::PointDirectDistance);
      break;
    case 3:
      Ask("Guide crosshairs along cloud path...", TAsk::Point);
      break;
    case 4:
      Ask("Specify approximate length of arc <" + FormatLength(d.RevCloudArcLength) + ">:", TAsk::Text);
      break;
    case 5:
      Ask(std::string("Select arc style [Normal/Calligraphy] <") + (d.RevCloudCalligraphy ? "Calligraphy" : "Normal") +
              ">:",
          TAsk::Text);
      break;
    case 6:
      Ask("Select object:", TAsk::Point);
      break;
    case 7:
    case 12:
      Ask("Reverse direction [Yes/No] <No>:", TAsk::Text);
      break;
    case 8:
      Ask("Select polyline to modify:", TAsk::Point);
      break;
    case 9:
      Ask(Path.size() < 2 ? "Specify next point or [First point]:" : "Specify next point or [Undo]:",
          TAsk::PointDirectDistance);
      break;
    case 10:
      Ask("Specify first point:", TAsk::Point);
      break;
    default:
      Ask("Pick a side to erase:", TAsk::Point);
      break;
  }
}

// ===========================================================================
// Input
// ===========================================================================

void TRevCloudCmd::MarkLast() {
  if (Path.empty())
    velmo::ShowCommandAnchor(*this, nullptr);
  else
    velmo::ShowCommandAnchor(*this, &Path.back());
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

void TRevCloudCmd::TakePathPoint(const TPoint3D& P) {
  Path.push_back(P);
  MarkLast();
}

TCADPolyline* TRevCloudCmd::SourcePolyline() const {
  return dynamic_cast<TCADPolyline*>(velmo::FindDrawingObject(*this, Source));
}

double TRevCloudCmd::PickTolerance() const {
  const TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return 1e-9;
  const double scale = canvas->OwnView().ScaleX;
  if (scale <= 0.0) return 1e-9;
  const double t = canvas->PickSize / scale;
  return t >= 1e-9 ? t : 1e-9;
}

bool TRevCloudCmd::FreehandPoint(const TPoint3D& P) {
  const double l = velmo::DrawDefaults().RevCloudArcLength;
  if (!Path.empty() && Distance2D(Path.back(), P) < l) return false;
  TakePathPoint(P);
  return Path.size() > 3 && Distance2D(P, Path.front()) < l;
}

void TRevCloudCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X, int Y) {
  switch (Stage) {
    case 0: {
      Path.clear();
      TakePathPoint(P);
      const std::int32_t type = velmo::DrawDefaults().RevCloudType;
      SetStage(type == 1 ? 2 : type == 2 ? 3 : 1);
      return;
    }
    case 1: {
      const TPoint3D a = Path.front();
      if (std::fabs(P.X - a.X) < 1e-9 || std::fabs(P.Y - a.Y) < 1e-9) {
        Reprompt("Invalid point.");
        return;
      }
      const TPoint3DArray corners{a, {P.X, a.Y, a.Z}, {P.X, P.Y, a.Z}, {a.X, P.Y, a.Z}};
      AddNewCloud(BuildCloudPolyline(Canvas(), corners, true, true, false));
      return;
    }
    case 2:
      TakePathPoint(P);
      SetStage(2);
      return;
    case 3:
      if (FreehandPoint(P))
        EnterInput();
      else
        SetStage(3);
      return;
    case 6: {
      TDrawObject* e = velmo::PickCommandObject(*this, X, Y, IsCloudSource);
      if (e == nullptr || !AcceptObject(e)) {
        SetStage(6);
        return;
      }
      SetStage(7);
      return;
    }
    case 8: {
      auto* polyline = dynamic_cast<TCADPolyline*>(velmo::PickCommandObject(*this, X, Y, IsPolyline));
      if (polyline == nullptr) {
        SetStage(8);
        return;
      }
      if (velmo::PolylinePathSegmentCount(polyline) == 0) {
        Message("A spline-fit polyline cannot be modified.", clCmdError);
        SetStage(8);
        return;
      }
      Source = polyline->Handle;
      [[fallthrough]];
    }
    case 10: {
      TPoint3D q;
      StartParam = velmo::PolylineParamAt(SourcePolyline(), P, q);
      Path.clear();
      TakePathPoint(q);
      SetStage(9);
      return;
    }
    case 9: {
      TPoint3D q;
      const double t = velmo::PolylineParamAt(SourcePolyline(), P, q);
      const double tol = PickTolerance();
      if (Distance2D(P, q) > tol || Path.empty() || Distance2D(q, Path.front()) <= tol) {
        TakePathPoint(P);
        SetStage(9);
        return;
      }
      EndParam = t;
      TakePathPoint(q);
      SetStage(11);
      return;
    }
    case 11: {
      TPoint3D q;
      const double t = velmo::PolylineParamAt(SourcePolyline(), P, q);
      EraseInside = std::min(StartParam, EndParam) < t && t < std::max(StartParam, EndParam);
      SetStage(12);
      return;
    }
    default:
      SetStage(Stage);
      return;
  }
}

void TRevCloudCmd::PointerMoved(const TPoint3D& P, velmo::TShiftState /*Shift*/) {
  if (Stage != 3 || !velmo::CommandRubberBandActive(*this)) return;
  if (!FreehandPoint(P)) return;
  // The loop closed: Enter, as the user would give it.
  if (Context != nullptr && Context->Registry != nullptr)
    Context->Registry->SendInput("");
  else
    EnterInput();
}

void TRevCloudCmd::KeywordInput(const std::string& Option) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (Stage) {
    case 0:
      if (Option == "Arc length") {
        SetStage(4);
      } else if (Option == "Object") {
        SetStage(6);
      } else if (Option == "Style") {
        SetStage(5);
      } else if (Option == "Modify") {
        SetStage(8);
      } else {
        d.RevCloudType = Option == "Polygonal" ? 1 : Option == "Freehand" ? 2 : 0;
        SetStage(0);
      }
      return;
    case 2:
    case 9:
      if (Option == "First point") {
        SetStage(10);
        return;
      }
      if (!Path.empty()) Path.pop_back();
      MarkLast();
      SetStage(Stage);
      return;
    case 5:
      d.RevCloudCalligraphy = Option == "Calligraphy";
      SetStage(0);
      return;
    case 7:
      ConvertObject(Option == "Yes");
      return;
    case 12:
      ModifyPolyline(Option == "Yes");
      return;
    default:
      return;
  }
}

void TRevCloudCmd::ValueInput(const std::string& Text) {
  if (Stage == 4) {
    double v = 0.0;
    if (TryParseNumber(Text, v) && v > 0.0) {
      velmo::DrawDefaults().RevCloudArcLength = v;
      SetStage(0);
    } else {
      Reprompt("Value must be positive and nonzero.");
    }
    return;
  }
  if (Stage == 5 || Stage == 7 || Stage == 12) {
    Reprompt("Invalid option keyword.");
    return;
  }
  Reprompt("Point or option keyword required.");
}

void TRevCloudCmd::EnterInput() {
  switch (Stage) {
    case 0:
      SetStage(6);
      return;
    case 2:
    case 3:
      if (Path.size() > 2)
        AddNewCloud(BuildCloudPolyline(Canvas(), Path, true, true, false));
      else
        EndCommand();
      return;
    case 4:
    case 5:
      SetStage(0);
      return;
    case 7:
      ConvertObject(false);
      return;
    case 12:
      ModifyPolyline(false);
      return;
    default:
      EndCommand();
      return;
  }
}

TDrawObject* TRevCloudCmd::BuildPreview(const TPoint3D& Cursor) {
  if (Path.empty()) return nullptr;
  std::unique_ptr<TCADPolyline> cloud;
  switch (Stage) {
    case 1: {
      const TPoint3D a = Path.front();
      if (std::fabs(Cursor.X - a.X) < 1e-9 || std::fabs(Cursor.Y - a.Y) < 1e-9) return nullptr;
      const TPoint3DArray corners{a, {Cursor.X, a.Y, a.Z}, {Cursor.X, Cursor.Y, a.Z}, {a.X, Cursor.Y, a.Z}};
      cloud = BuildCloudPolyline(Canvas(), corners, true, true, false);
      break;
    }
    case 2:
    case 3:
    case 9: {
      TPoint3DArray pts = Path;
      pts.push_back(Cursor);
      cloud = BuildCloudPolyline(Canvas(), pts, Stage == 2 && pts.size() >= 3, true, false);
      break;
    }
    default:
      return nullptr;
  }
  if (!cloud) return nullptr;
  return ShowPreview(std::move(cloud));
}

// ===========================================================================
// Results
// ===========================================================================

void TRevCloudCmd::AddNewCloud(std::unique_ptr<TCADPolyline> Cloud) {
  velmo::StopCommandRubberBand(*this);
  if (Cloud) {
    AddNewEntity(Canvas(), std::move(Cloud));
    Message("Revision cloud finished.", clCmdDefaultColor);
  }
  EndCommand();
}

bool TRevCloudCmd::AcceptObject(TDrawObject* Object) {
  SourcePoints.clear();
  Object->GetTessellation(SourcePoints);
  if (SourcePoints.size() < 2) return false;
  double length = 0.0;
  for (std::size_t i = 1; i < SourcePoints.size(); ++i) length += Distance2D(SourcePoints[i - 1], SourcePoints[i]);
  const auto* polyline = dynamic_cast<const TCADPolyline*>(Object);
  SourceClosed = dynamic_cast<const TCADCircle*>(Object) != nullptr || (polyline != nullptr && polyline->Closed) ||
                 Distance2D(SourcePoints.front(), SourcePoints.back()) <= length * 1e-6;
  Source = Object->Handle;
  return true;
}

void TRevCloudCmd::ReplaceSource(std::unique_ptr<TCADPolyline> Cloud) {
  TCADCanvas* canvas = Canvas();
  TDrawObject* source = velmo::FindDrawingObject(*this, Source);
  if (canvas == nullptr || source == nullptr) {
    EndCommand();
    return;
  }
  std::string handle;
  canvas->NewHandle(handle);
  Cloud->SetHandle(handle);
  Cloud->UpdateBounds();
  canvas->ClearSelection();
  {
    velmo::TDrawUndoStep step(canvas, "Revision cloud");
    canvas->RemoveObject(source);
    canvas->AddObject(std::move(Cloud));
  }
  Source.clear();
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  Message("Revision cloud finished.", clCmdDefaultColor);
  EndCommand();
}

void TRevCloudCmd::ConvertObject(bool Reverse) {
  velmo::StopCommandRubberBand(*this);
  std::unique_ptr<TCADPolyline> cloud = BuildCloudPolyline(Canvas(), SourcePoints, SourceClosed, false, Reverse);
  const TDrawObject* source = velmo::FindDrawingObject(*this, Source);
  if (!cloud || source == nullptr) {
    EndCommand();
    return;
  }
  if (source->Layer != nullptr) cloud->SetLayer(source->Layer);
  cloud->Color = source->Color;
  cloud->Lineweight = source->Lineweight;
  ReplaceSource(std::move(cloud));
}

void TRevCloudCmd::ModifyPolyline(bool Reverse) {
  velmo::StopCommandRubberBand(*this);
  TCADPolyline* source = SourcePolyline();
  if (source == nullptr || Path.size() < 2) {
    EndCommand();
    return;
  }
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const int segments = velmo::PolylinePathSegmentCount(source);
  const double lo = std::min(StartParam, EndParam), hi = std::max(StartParam, EndParam);
  TPoint3DArray forward = Path;
  if (StartParam > EndParam) std::reverse(forward.begin(), forward.end());
  TPoint3DArray backward(forward.rbegin(), forward.rend());

  struct TVertex {
    TPoint3D Point;
    bool Cloud = false;
    double Bulge = 0.0;
    double StartWidth = 0.0;
    double EndWidth = 0.0;
  };
  std::vector<TVertex> v;
  double bulgeSum = 0.0;
  const auto stretch = [&](double A, double B) {
    TCADPolyline scratch(nullptr);
    if (!velmo::CopyPolylinePiece(source, &scratch, A, B)) return;
    if (!v.empty()) v.pop_back();
    for (int i = 0; i < scratch.PointCount(); ++i) {
      const double b = scratch.GetBulge(i);
      v.push_back({scratch.GetPoint(i), false, b, scratch.GetStartWidth(i), scratch.GetEndWidth(i)});
      bulgeSum += b;
    }
  };
  const auto cloudAlong = [&](const TPoint3DArray& Q) {
    const TPoint3DArray a = PlaceCloudArcPoints(Q, false, true, d.RevCloudArcLength);
    if (a.size() <= 1) return;
    if (!v.empty()) v.pop_back();
    for (std::size_t i = 0; i < a.size(); ++i) {
      const bool last = i + 1 == a.size();
      const double ew = d.RevCloudCalligraphy && !last ? 0.1 * Distance2D(a[i], a[i + 1]) : 0.0;
      v.push_back({a[i], !last, 0.0, 0.0, ew});
    }
  };
  bool closed = true;
  if (!EraseInside) {
    stretch(lo, hi);
    cloudAlong(backward);
  } else if (source->IsClosedLoop()) {
    stretch(hi, segments + lo);
    cloudAlong(forward);
  } else {
    stretch(0.0, lo);
    cloudAlong(forward);
    stretch(hi, segments);
    closed = false;
  }
  if (closed && v.size() > 1) v.pop_back();
  if (v.size() <= 1) {
    EndCommand();
    return;
  }
  TPoint3DArray points;
  for (const TVertex& x : v) points.push_back(x.Point);
  double sign = 1.0;
  if (bulgeSum < 0.0 || (bulgeSum == 0.0 && closed && SignedArea(points) < 0.0)) sign = -1.0;
  std::unique_ptr<TDrawObject> copy = source->Clone();
  if (dynamic_cast<TCADPolyline*>(copy.get()) == nullptr) {
    EndCommand();
    return;
  }
  std::unique_ptr<TCADPolyline> result(static_cast<TCADPolyline*>(copy.release()));
  result->SetVertices(points);
  bool widths = false;
  for (const TVertex& x : v) widths = widths || x.StartWidth != 0.0 || x.EndWidth != 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    double b = v[i].Bulge;
    if (v[i].Cloud) {
      b = kCloudBulge * sign;
      if (Reverse) b = -b;
    }
    result->SetBulge(static_cast<int>(i), b);
    if (widths) result->SetSegmentWidths(static_cast<int>(i), v[i].StartWidth, v[i].EndWidth);
  }
  result->Closed = closed;
  ReplaceSource(std::move(result));
}

void TRevCloudCmd::Ending() { velmo::CommandSetTempObject(*this, nullptr); }
