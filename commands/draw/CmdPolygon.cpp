#include "commands/draw/CmdPolygon.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "entities/CADPolyline.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

void TPolygonCmd::Execute(const std::string& /*Args*/) {
  if (Context != nullptr && Context->SystemVars != nullptr && Context->SystemVars->FindVar("POLYSIDES") != nullptr) {
    const double v = Context->SystemVars->GetValue("POLYSIDES");
    velmo::DrawDefaults().PolygonSides = static_cast<std::int32_t>(velmo::RoundHalfEven(v));
  }
  StartRubberBand(dtPolyline);
  SetState(0);
}

std::string TPolygonCmd::GetOptions() const {
  if (State == 1) return "Edge";
  if (State == 2) return "Inscribed in circle/Circumscribed about circle";
  return {};
}

void TPolygonCmd::SetState(std::int32_t S) {
  State = S;
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const TPoint3D* anchor = S == 2 || S == 3 ? &CenterPoint : S == 5 ? &EdgeStart : nullptr;
  velmo::ShowCommandAnchor(*this, anchor);
  switch (S) {
    case 0:
      Ask(velmo::Format("Enter number of sides <%d>:", {d.PolygonSides}), TAsk::Text);
      break;
    case 1:
      Ask("Specify center of polygon or [" + GetOptions() + "]:", TAsk::Point);
      break;
    case 2:
      Ask("Enter an option [" + GetOptions() + "] <" + (d.PolygonInscribed ? "I" : "C") + ">:", TAsk::Text);
      break;
    case 3:
      Ask("Specify radius of circle:", TAsk::PointOrNumber);
      break;
    case 4:
      Ask("Specify first endpoint of edge:", TAsk::Point);
      break;
    default:
      Ask("Specify second endpoint of edge:", TAsk::PointDirectDistance);
      break;
  }
}

std::unique_ptr<TCADPolyline> TPolygonCmd::BuildPolygon(double R, double A0) const {
  const int n = velmo::DrawDefaults().PolygonSides;
  auto polygon = std::make_unique<TCADPolyline>(Canvas());
  for (int i = 0; i < n; ++i) {
    const double a = (i + 1) * 2.0 * kPi / n + A0;
    polygon->AddVertex(TPoint3D{CenterPoint.X + R * std::cos(a), CenterPoint.Y + R * std::sin(a), CenterPoint.Z});
  }
  polygon->Closed = true;
  polygon->UpdateBounds();
  return polygon;
}

std::unique_ptr<TCADPolyline> TPolygonCmd::BuildFromEdge(const TPoint3D& P) const {
  const int n = velmo::DrawDefaults().PolygonSides;
  const double l = Distance2D(EdgeStart, P);
  const double a = Angle2D(EdgeStart, P);
  auto polygon = std::make_unique<TCADPolyline>(Canvas());
  TPoint3D v = EdgeStart;
  polygon->AddVertex(v);
  for (int i = 0; i < n - 1; ++i) {
    TPoint3D next;
    PolarPoint(next, v, i * 2.0 * kPi / n + a, l);
    polygon->AddVertex(next);
    v = next;
  }
  polygon->Closed = true;
  polygon->UpdateBounds();
  return polygon;
}

std::unique_ptr<TCADPolyline> TPolygonCmd::PolygonFromPoint(const TPoint3D& P) const {
  const double r = Distance2D(CenterPoint, P);
  if (r < 1e-9) return nullptr;
  const double a = Angle2D(CenterPoint, P);
  const int n = velmo::DrawDefaults().PolygonSides;
  if (velmo::DrawDefaults().PolygonInscribed) return BuildPolygon(r, a);
  return BuildPolygon(r / std::cos(kPi / n), a + kPi / n);
}

std::unique_ptr<TCADPolyline> TPolygonCmd::PolygonFromRadius(double R) const {
  const int n = velmo::DrawDefaults().PolygonSides;
  if (!velmo::DrawDefaults().PolygonInscribed) R /= std::cos(kPi / n);
  return BuildPolygon(R, kPi / n - kPi / 2.0);
}

void TPolygonCmd::AddPolygon(std::unique_ptr<TCADPolyline> Polygon) {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) canvas->ApplyUcsNormal(Polygon.get());
  AddNewEntity(canvas, std::move(Polygon));
  EndCommand();
}

void TPolygonCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  switch (State) {
    case 1:
      CenterPoint = P;
      SetState(2);
      return;
    case 3:
      if (auto polygon = PolygonFromPoint(P))
        AddPolygon(std::move(polygon));
      else
        Reprompt("Invalid point.");
      return;
    case 4:
      EdgeStart = P;
      SetState(5);
      return;
    case 5:
      if (Distance2D(EdgeStart, P) <= 1e-9)
        Reprompt("Invalid point.");
      else
        AddPolygon(BuildFromEdge(P));
      return;
    default:
      return;
  }
}

void TPolygonCmd::KeywordInput(const std::string& Option) {
  if (Option == "Edge") {
    SetState(4);
    return;
  }
  velmo::DrawDefaults().PolygonInscribed = Option == "Inscribed in circle";
  SetState(3);
}

void TPolygonCmd::ValueInput(const std::string& Text) {
  switch (State) {
    case 0: {
      std::int64_t sides = 0;
      if (!velmo::TryStrToInt(velmo::Trim(Text), sides) || sides < 3 || sides > 1024) {
        Reprompt("Requires an integer between 3 and 1024.");
        return;
      }
      velmo::DrawDefaults().PolygonSides = static_cast<std::int32_t>(sides);
      if (Context != nullptr && Context->SystemVars != nullptr)
        Context->SystemVars->SetValue("POLYSIDES", static_cast<double>(sides));
      SetState(1);
      return;
    }
    case 1:
      Reprompt("Point or option keyword required.");
      return;
    case 2:
      Reprompt("Invalid option keyword.");
      return;
    case 3: {
      double v = 0.0;
      if (!TryParseNumber(Text, v))
        Reprompt("Requires numeric distance or second point.");
      else if (v < 1e-9)
        Reprompt("Value must be positive and nonzero.");
      else
        AddPolygon(PolygonFromRadius(v));
      return;
    }
    default:
      Reprompt("Invalid point.");
      return;
  }
}

void TPolygonCmd::EnterInput() {
  if (State == 0)
    SetState(1);
  else if (State == 2)
    SetState(3);
  else
    EndCommand();
}

TDrawObject* TPolygonCmd::BuildPreview(const TPoint3D& Cursor) {
  if (State == 3) {
    auto polygon = PolygonFromPoint(Cursor);
    return polygon ? ShowPreview(std::move(polygon)) : nullptr;
  }
  if (State == 5 && Distance2D(EdgeStart, Cursor) >= 1e-9) return ShowPreview(BuildFromEdge(Cursor));
  return nullptr;
}

void TPolygonCmd::Ending() { velmo::ShowCommandAnchor(*this, nullptr); }
