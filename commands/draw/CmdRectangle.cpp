#include "commands/draw/CmdRectangle.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "core/NumberText.h"
#include "core/UcsFrame.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"
#include "entities/Ucs.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The active UCS of the canvas; the world frame without one.
TUcsFrame ActiveFrame(const TCADCanvas* Canvas) {
  TUcsFrame f;
  InitWorldUcsFrame(f);
  if (Canvas != nullptr) Canvas->GetActiveUcs(f);
  return f;
}

TPoint3D Toward(const TPoint3D& From, const TPoint3D& To, double D) {
  const double l = Distance2D(From, To);
  if (l <= 0.0) return From;
  return TPoint3D{From.X + (To.X - From.X) * D / l, From.Y + (To.Y - From.Y) * D / l, From.Z};
}

}  // namespace

void TRectangleCmd::Execute(const std::string& /*Args*/) {
  ShowModes();
  StartRubberBand(dtPolyline);
  SetState(0);
}

void TRectangleCmd::ShowModes() {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  std::string text;
  if (d.RectChamfer1 > 0.0 || d.RectChamfer2 > 0.0)
    text += "  Chamfer=" + FormatLength(d.RectChamfer1) + " x " + FormatLength(d.RectChamfer2);
  if (d.RectElevation != 0.0) text += "  Elevation=" + FormatLength(d.RectElevation);
  if (d.RectFillet > 0.0) text += "  Fillet=" + FormatLength(d.RectFillet);
  if (d.RectThickness > 0.0) text += "  Thickness=" + FormatLength(d.RectThickness);
  if (d.RectLineWidth > 0.0) text += "  Width=" + FormatLength(d.RectLineWidth);
  if (d.RectRotation != 0.0) {
    std::string angle;
    if (const TCADCanvas* canvas = Canvas())
      canvas->FormatAngle(angle, d.RectRotation);
    else
      angle = velmo::FloatToStr(d.RectRotation * 180.0 / kPi);
    text += "  Rotation=" + angle;
  }
  if (!text.empty()) Message("Current rectangle modes:" + text, 0);
}

std::string TRectangleCmd::StateOptions() const {
  switch (State) {
    case 0:
      return "Chamfer/Elevation/Fillet/Thickness/Width";
    case 1:
      return "Area/Dimensions/Rotation";
    case 9:
      return "Length/Width";
    case 14:
      return "Pick points";
    default:
      return {};
  }
}

double TRectangleCmd::StateDefault(std::int32_t S) const {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (S) {
    case 2:
      return d.RectChamfer1;
    case 3:
      return FirstChamfer;
    case 4:
      return d.RectElevation;
    case 5:
      return d.RectFillet;
    case 6:
      return d.RectThickness;
    case 7:
      return d.RectLineWidth;
    case 8:
      return d.RectArea;
    case 10:
    case 12:
      return d.RectLength;
    case 11:
    case 13:
      return d.RectWidth;
    default:
      return 0.0;
  }
}

void TRectangleCmd::AskValue(const std::string& Base, double Default) {
  Ask(Base + " <" + FormatLength(Default) + ">:", TAsk::PointOrNumber);
}

void TRectangleCmd::SetState(std::int32_t S) {
  State = S;
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (S == 16 || S == 17)
    velmo::ShowCommandAnchor(*this, &RefPoint);
  else
    velmo::ShowCommandAnchor(*this, HasFirstCorner ? &FirstCorner : nullptr);
  switch (S) {
    case 0:
      Ask("Specify first corner point or [" + StateOptions() + "]:", TAsk::Point);
      break;
    case 1:
      Ask("Specify other corner point or [" + StateOptions() + "]:", TAsk::Point);
      if (!DimensionsMode) SetBasePoint(FirstCorner, RectAngle());
      break;
    case 2:
      AskValue("Specify first chamfer distance for rectangles", StateDefault(S));
      break;
    case 3:
      AskValue("Specify second chamfer distance for rectangles", StateDefault(S));
      break;
    case 4:
      AskValue("Specify the elevation for rectangles", StateDefault(S));
      break;
    case 5:
      AskValue("Specify fillet radius for rectangles", StateDefault(S));
      break;
    case 6:
      AskValue("Specify thickness for rectangles", StateDefault(S));
      break;
    case 7:
      AskValue("Specify line width for rectangles", StateDefault(S));
      break;
    case 8: {
      const TCADCanvas* canvas = Canvas();
      const int prec = canvas != nullptr ? canvas->GetLUprec() : 4;
      Ask("Enter area of rectangle in current units <" + velmo::FormatFixed(d.RectArea, prec) + ">:", TAsk::Text);
      break;
    }
    case 9:
      Ask("Calculate rectangle dimensions based on [" + StateOptions() + "] <" +
              (d.RectByWidth ? "Width" : "Length") + ">:",
          TAsk::Text);
      break;
    case 10:
      AskValue("Enter rectangle length", StateDefault(S));
      break;
    case 11:
      AskValue("Enter rectangle width", StateDefault(S));
      break;
    case 12:
      AskValue("Specify length for rectangles", StateDefault(S));
      break;
    case 13:
      AskValue("Specify width for rectangles", StateDefault(S));
      break;
    case 14: {
      std::string angle;
      if (const TCADCanvas* canvas = Canvas())
        canvas->FormatAngle(angle, d.RectRotation);
      else
        angle = velmo::FloatToStr(d.RectRotation * 180.0 / kPi);
      Ask("Specify rotation angle or [" + StateOptions() + "] <" + angle + ">:", TAsk::PointOrNumber);
      break;
    }
    case 15:
      Ask("Specify first point:", TAsk::Point);
      break;
    default:
      Ask("Specify second point:", TAsk::Point);
      break;
  }
}

double TRectangleCmd::RectAngle() const {
  const double rotation = velmo::DrawDefaults().RectRotation;
  const TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return rotation;
  if (!IsPlanUcsFrame(ActiveFrame(canvas))) return rotation;
  return canvas->UcsXAxisAngle() + rotation;
}

bool TRectangleCmd::SizeFromPoint(const TPoint3D& P, double& L, double& W) const {
  const TUcsFrame frame = ActiveFrame(Canvas());
  TPoint3D c = FirstCorner, p = P;
  if (!IsPlanUcsFrame(frame)) {
    WorldToUcs(c, frame, FirstCorner);
    WorldToUcs(p, frame, P);
  }
  const double dx = p.X - c.X, dy = p.Y - c.Y;
  const double a = RectAngle();
  L = dx * std::cos(a) + dy * std::sin(a);
  W = -dx * std::sin(a) + dy * std::cos(a);
  if (DimensionsMode) {
    const velmo::TDrawDefaults& d = velmo::DrawDefaults();
    L = L < 0.0 ? -d.RectLength : d.RectLength;
    W = W < 0.0 ? -d.RectWidth : d.RectWidth;
  }
  return std::fabs(L) > 1e-9 && std::fabs(W) > 1e-9;
}

std::unique_ptr<TCADPolyline> TRectangleCmd::BuildPolyline(double L, double W) const {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const TUcsFrame frame = ActiveFrame(Canvas());
  const bool plan = IsPlanUcsFrame(frame);
  TPoint3D c = FirstCorner;
  if (!plan) WorldToUcs(c, frame, FirstCorner);
  const double z = d.RectElevation != 0.0 ? d.RectElevation : c.Z;
  const double a = RectAngle();
  const double ux = std::cos(a), uy = std::sin(a);
  const double vx = -std::sin(a), vy = std::cos(a);
  const TPoint3D k0{c.X, c.Y, z};
  const TPoint3D k1{c.X + L * ux, c.Y + L * uy, z};
  const TPoint3D k2{k1.X + W * vx, k1.Y + W * vy, z};
  const TPoint3D k3{c.X + W * vx, c.Y + W * vy, z};
  const TPoint3D corners[4] = {k0, k1, k2, k3};

  double f = d.RectFillet;
  double c1 = d.RectChamfer1, c2 = d.RectChamfer2;
  if (2.0 * f > std::fabs(L) || 2.0 * f > std::fabs(W)) f = 0.0;
  if (c1 + c2 > std::fabs(L) || c1 + c2 > std::fabs(W)) c1 = c2 = 0.0;
  double cornerBulge = std::tan(kPi / 8.0);
  if (L * W < 0.0) cornerBulge = -cornerBulge;

  TPoint3DArray pts;
  std::vector<double> bulges;
  const auto add = [&](const TPoint3D& P, double Bulge) {
    if (!pts.empty() && Distance3D(pts.back(), P) <= 1e-12) {
      bulges.back() = Bulge;
      return;
    }
    pts.push_back(P);
    bulges.push_back(Bulge);
  };
  for (int i = 0; i < 4; ++i) {
    const TPoint3D& k = corners[i];
    const TPoint3D& prev = corners[(i + 3) % 4];
    const TPoint3D& next = corners[(i + 1) % 4];
    if (f > 0.0) {
      add(Toward(k, prev, f), cornerBulge);
      add(Toward(k, next, f), 0.0);
    } else if (c1 > 0.0 || c2 > 0.0) {
      add(Toward(k, prev, c1), 0.0);
      add(Toward(k, next, c2), 0.0);
    } else {
      add(k, 0.0);
    }
  }
  if (pts.size() > 1 && Distance3D(pts.back(), pts.front()) <= 1e-12) {
    pts.pop_back();
    bulges.pop_back();
  }
  if (!plan)
    for (TPoint3D& p : pts) {
      const TPoint3D local = p;
      UcsToWorld(p, frame, local);
    }
  auto polyline = std::make_unique<TCADPolyline>(Canvas());
  polyline->SetVertices(pts);
  for (std::size_t i = 0; i < bulges.size(); ++i) polyline->SetBulge(static_cast<int>(i), bulges[i]);
  polyline->Closed = true;
  if (plan) polyline->SetElevation(z);
  if (d.RectLineWidth > 0.0) polyline->SetConstantWidth(d.RectLineWidth);
  polyline->UpdateBounds();
  return polyline;
}

void TRectangleCmd::CreateRect(double L, double W) {
  TCADCanvas* canvas = Canvas();
  std::unique_ptr<TCADPolyline> rect = BuildPolyline(L, W);
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (canvas != nullptr) {
    canvas->ApplyUcsNormal(rect.get());
    rect->Color = canvas->DrawingVars->CurrentColor;
    rect->Lineweight = canvas->GetCurrentLineWidth();
    canvas->DrawingVars->ApplyCurrentToEntity(rect.get());
    // The rectangle's own thickness setting wins over the drawing's current
    // thickness.
    if (d.RectThickness > 0.0) rect->SetExtra(&TDrawObject::TExtra::Thickness, d.RectThickness);
    if (TLayer* layer = canvas->DrawingVars->CurrentLayer) rect->SetLayer(layer);
    canvas->AddObject(std::move(rect));
  }
  d.RectLength = std::fabs(L);
  d.RectWidth = std::fabs(W);
  EndCommand();
}

void TRectangleCmd::ValueInput(double X) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (State) {
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
      if (X < 1e-9) {
        Reprompt("Value must be positive and nonzero.");
        return;
      }
      break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
      if (X < 0.0) {
        Reprompt("Value must be positive or zero.");
        return;
      }
      break;
    default:
      break;
  }
  switch (State) {
    case 2:
      FirstChamfer = X;
      SetState(3);
      return;
    case 3:
      d.RectChamfer1 = FirstChamfer;
      d.RectChamfer2 = X;
      d.RectFillet = 0.0;
      SetState(0);
      return;
    case 4:
      d.RectElevation = X;
      SetState(0);
      return;
    case 5:
      d.RectFillet = X;
      d.RectChamfer1 = d.RectChamfer2 = 0.0;
      SetState(0);
      return;
    case 6:
      d.RectThickness = X;
      SetState(0);
      return;
    case 7:
      d.RectLineWidth = X;
      SetState(0);
      return;
    case 8:
      d.RectArea = X;
      SetState(9);
      return;
    case 10:
    case 11: {
      const double e = d.RectFillet > 0.0 ? 0.8584073464102067615 * d.RectFillet * d.RectFillet
                                          : 2.0 * d.RectChamfer1 * d.RectChamfer2;
      if (State == 10)
        CreateRect(X, (d.RectArea + e) / X);
      else
        CreateRect((d.RectArea + e) / X, X);
      return;
    }
    case 12:
      d.RectLength = X;
      SetState(13);
      return;
    case 13:
      d.RectWidth = X;
      DimensionsMode = true;
      SetState(1);
      return;
    default:
      return;
  }
}

void TRectangleCmd::RotationInput(double Angle) {
  const TCADCanvas* canvas = Canvas();
  velmo::DrawDefaults().RectRotation = Angle - (canvas != nullptr ? canvas->UcsXAxisAngle() : 0.0);
  SetState(1);
}

void TRectangleCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  switch (State) {
    case 0:
      FirstCorner = P;
      HasFirstCorner = true;
      SetState(1);
      return;
    case 1: {
      double l = 0.0, w = 0.0;
      if (SizeFromPoint(P, l, w))
        CreateRect(l, w);
      else
        Reprompt("Invalid point.");
      return;
    }
    case 8:
    case 9:
      return;
    case 14:
      if (Distance3D(P, FirstCorner) <= 1e-9)
        Reprompt("Invalid point.");
      else
        RotationInput(Angle2D(FirstCorner, P));
      return;
    case 15:
      RefPoint = P;
      SetState(16);
      return;
    case 16:
      if (Distance3D(P, RefPoint) <= 1e-9)
        Reprompt("Invalid point.");
      else
        RotationInput(Angle2D(RefPoint, P));
      return;
    case 17:
      State = ReturnState;
      ValueInput(Distance2D(RefPoint, P));
      return;
    default:
      // A value prompt: the point starts a two-point distance.
      ReturnState = State;
      RefPoint = P;
      SetState(17);
      return;
  }
}

void TRectangleCmd::KeywordInput(const std::string& Option) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (Option == "Chamfer") {
    SetState(2);
  } else if (Option == "Elevation") {
    SetState(4);
  } else if (Option == "Fillet") {
    SetState(5);
  } else if (Option == "Thickness") {
    SetState(6);
  } else if (Option == "Width") {
    if (State == 9) {
      d.RectByWidth = true;
      SetState(11);
    } else {
      SetState(7);
    }
  } else if (Option == "Length") {
    d.RectByWidth = false;
    SetState(10);
  } else if (Option == "Area") {
    SetState(8);
  } else if (Option == "Dimensions") {
    SetState(12);
  } else if (Option == "Rotation") {
    SetState(14);
  } else if (Option == "Pick points") {
    SetState(15);
  }
}

void TRectangleCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (State) {
    case 0:
    case 1:
      Reprompt("Point or option keyword required.");
      return;
    case 9:
      Reprompt("Invalid option keyword.");
      return;
    case 14:
      if (TryParseAngle(Canvas(), Text, v))
        RotationInput(v);
      else
        Reprompt("Requires valid numeric angle, second point, or option keyword.");
      return;
    case 15:
    case 16:
    case 17:
      Reprompt("Invalid point.");
      return;
    default:
      if (TryParseNumber(Text, v))
        ValueInput(v);
      else
        Reprompt("Requires numeric distance or second point.");
      return;
  }
}

void TRectangleCmd::EnterDefault() {
  switch (State) {
    case 0:
    case 1:
      EndCommand();
      return;
    case 9:
      KeywordInput(velmo::DrawDefaults().RectByWidth ? "Width" : "Length");
      return;
    case 14:
      RotationInput(RectAngle());
      return;
    case 15:
    case 16:
      SetState(14);
      return;
    case 17:
      SetState(ReturnState);
      return;
    default:
      ValueInput(StateDefault(State));
      return;
  }
}

TDrawObject* TRectangleCmd::BuildPreview(const TPoint3D& Cursor) {
  if (State != 1) return nullptr;
  double l = 0.0, w = 0.0;
  if (!SizeFromPoint(Cursor, l, w)) return nullptr;
  return ShowPreview(BuildPolyline(l, w));
}

void TRectangleCmd::Ending() { velmo::ShowCommandAnchor(*this, nullptr); }
