#include "entities/CADEllipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/CADHatch.h"
#include "entities/DXFEntityTables.h"
#include "entities/LinetypeStroke.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;

bool Degenerate(double RX, double RY) { return RX < 1e-12 || RY < 1e-12; }

// A into [0, 2 pi).
double NormalizeAngle(double A) {
  if (!std::isfinite(A)) return 0.0;
  A = std::fmod(A, kTwoPi);
  if (A < 0.0) A += kTwoPi;
  return A;
}

// Whether parameter T lies on the arc that starts at Start and sweeps Sweep.
bool OnArc(double T, double Start, double Sweep) { return NormalizeAngle(T - Start) <= Sweep; }

}  // namespace

namespace velmo {

int EllipseScreenSegments(double RadiusX, double RadiusY, double PixelScale) {
  const double n = std::nearbyint(0.5 * std::max(RadiusX, RadiusY) * PixelScale);
  if (!(n >= 8.0)) return 8;
  return n > 72.0 ? 72 : static_cast<int>(n);
}

}  // namespace velmo

TCADEllipse::TCADEllipse(IEntityOwner* AOwner) : TDrawObject(AOwner), EndParam(kTwoPi) {}

TCADEllipse::TCADEllipse(IEntityOwner* AOwner, const TPoint3D& Center, double ARadiusX, double ARadiusY,
                         double ARotation)
    : TDrawObject(AOwner), RadiusX(ARadiusX), RadiusY(ARadiusY), Rotation(ARotation), EndParam(kTwoPi) {
  AddPoint(Center);
  UpdateBounds();
}

TPoint3D TCADEllipse::GetCenter() const { return GetPoint(0); }

void TCADEllipse::SetCenter(const TPoint3D& P) {
  if (Points.empty())
    Points.push_back(P);
  else
    Points[0] = P;
  UpdateBounds();
}

void TCADEllipse::SetArcAngles(double AStartParam, double AEndParam) {
  if (std::fabs(AEndParam - AStartParam) < 1e-12) {
    StartParam = 0.0;
    EndParam = kTwoPi;
  } else {
    StartParam = AStartParam;
    EndParam = AEndParam;
  }
  UpdateBounds();
}

double TCADEllipse::GetSweep() const {
  double sweep = EndParam - StartParam;
  if (!std::isfinite(sweep)) return kTwoPi;
  if (sweep <= 0.0) sweep += kTwoPi * std::ceil(-sweep / kTwoPi);
  while (sweep <= 0.0) sweep += kTwoPi;
  return std::min(sweep, kTwoPi);
}

bool TCADEllipse::IsFull() const { return GetSweep() >= kTwoPi - 1e-9; }

void TCADEllipse::GetAngleRange(double& DxfStart, double& DxfEnd) const {
  DxfStart = std::isfinite(StartParam) ? StartParam : 0.0;
  DxfEnd = DxfStart + GetSweep();
  if (RadiusY > RadiusX) {
    DxfStart -= kPi / 2.0;
    DxfEnd -= kPi / 2.0;
  }
  const double turns = std::floor(DxfStart / kTwoPi);
  DxfStart -= turns * kTwoPi;
  DxfEnd -= turns * kTwoPi;
  while (DxfStart < 0.0) {
    DxfStart += kTwoPi;
    DxfEnd += kTwoPi;
  }
  while (DxfStart >= kTwoPi) {
    DxfStart -= kTwoPi;
    DxfEnd -= kTwoPi;
  }
}

void TCADEllipse::GetAxes(double& MajorX, double& MajorY, double& Ratio) const {
  double major = RadiusX, minor = RadiusY, angle = Rotation;
  if (RadiusX < RadiusY) {
    major = RadiusY;
    minor = RadiusX;
    angle = Rotation + 90.0;
  }
  MajorX = major * std::cos(angle * kDegToRad);
  MajorY = major * std::sin(angle * kDegToRad);
  Ratio = major > 1e-12 ? minor / major : 1.0;
}

double TCADEllipse::GetLength() const {
  const double a = RadiusX, b = RadiusY;
  if (a + b < 1e-12) return 0.0;
  if (IsFull()) {
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return kPi * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
  }
  TPoint3DArray pts;
  TessellateEllipseArc(pts, GetCenter(), 360, a, b, Rotation, StartParam, EndParam);
  double len = 0.0;
  for (std::size_t i = 1; i < pts.size(); ++i) len += Distance2D(pts[i - 1], pts[i]);
  return len;
}

double TCADEllipse::GetArea() const {
  if (IsFull()) return kPi * RadiusX * RadiusY;
  const double s = GetSweep();
  return RadiusX * RadiusY * (s - std::sin(s)) / 2.0;
}

TPoint3D TCADEllipse::PointAtParam(double T) const {
  const TPoint3D c = GetCenter();
  const double r = Rotation * kDegToRad;
  const double cr = std::cos(r), sr = std::sin(r);
  const double ex = RadiusX * std::cos(T), ey = RadiusY * std::sin(T);
  return TPoint3D{c.X + ex * cr - ey * sr, c.Y + ex * sr + ey * cr, c.Z};
}

void TCADEllipse::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (Points.empty() || Degenerate(RadiusX, RadiusY)) return;
  const int n = velmo::EllipseScreenSegments(RadiusX, RadiusY, RC.PixelScale);
  TPoint3DArray pts;
  TessellateEllipseArc(pts, Points[0], n, RadiusX, RadiusY, Rotation, StartParam, EndParam);
  TPointArray screen;
  screen.reserve(pts.size());
  for (const TPoint3D& p : pts) screen.push_back(WorldToScreen(p, View));
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  velmo::StrokeScreenPolyline(*this, RC, View, screen);
}

std::unique_ptr<TDrawObject> TCADEllipse::Clone() {
  auto copy = std::make_unique<TCADEllipse>(Owner, GetCenter(), RadiusX, RadiusY, Rotation);
  if (Points.empty()) copy->ClearPoints();
  copy->SetArcAngles(StartParam, EndParam);
  CopyAttributes(*copy);
  return copy;
}

void TCADEllipse::Rotate(const TPoint3D& Base, double Angle) {
  Rotation += Angle * 180.0 / kPi;
  TDrawObject::Rotate(Base, Angle);
}

void TCADEllipse::Scale(const TPoint3D& Base, double Factor) {
  RadiusX *= std::fabs(Factor);
  RadiusY *= std::fabs(Factor);
  // Scaling by a negative factor turns every point by half a circle about
  // the centre: the point at t is then the one at t + pi.
  if (Factor < 0.0 && !IsFull()) {
    const double sweep = GetSweep();
    StartParam = NormalizeAngle(StartParam + kPi);
    EndParam = StartParam + sweep;
  }
  TDrawObject::Scale(Base, Factor);
}

void TCADEllipse::Transform(const TMatrix& M) {
  const bool full = IsFull();
  const double sweep = GetSweep();
  const double r = Rotation * kDegToRad;
  const double cr = std::cos(r), sr = std::sin(r);
  // The columns u and v: the images of the two semi-axes.
  const double p = (M.M[0][0] * cr + M.M[0][1] * sr) * RadiusX;
  const double rr = (M.M[1][0] * cr + M.M[1][1] * sr) * RadiusX;
  const double q = (-M.M[0][0] * sr + M.M[0][1] * cr) * RadiusY;
  const double s = (-M.M[1][0] * sr + M.M[1][1] * cr) * RadiusY;
  // [u v] = Rot(theta) diag(s1, s2) Rot(phi).
  const double e = (p + s) / 2.0, f = (p - s) / 2.0, g = (rr + q) / 2.0, h = (rr - q) / 2.0;
  const double qq = std::hypot(e, h), rq = std::hypot(f, g);
  const double s1 = qq + rq, s2 = qq - rq;
  const double a1 = std::atan2(g, f), a2 = std::atan2(h, e);
  const double theta = (a2 + a1) / 2.0, phi = (a2 - a1) / 2.0;
  if (std::isfinite(s1) && std::isfinite(s2) && std::isfinite(theta) && std::isfinite(phi)) {
    RadiusX = s1;
    RadiusY = std::fabs(s2);
    Rotation = theta * 180.0 / kPi;
    if (full) {
      StartParam = 0.0;
      EndParam = kTwoPi;
    } else if (s2 >= 0.0) {
      StartParam = NormalizeAngle(StartParam + phi);
      EndParam = StartParam + sweep;
    } else {
      // A mirroring map: the parameter runs backwards, so the arc starts at
      // the image of its old end.
      StartParam = NormalizeAngle(-(StartParam + sweep + phi));
      EndParam = StartParam + sweep;
    }
  }
  TDrawObject::Transform(M);
}

void TCADEllipse::GetTypeName(std::string& S) const { S = "Ellipse"; }

void TCADEllipse::WriteDXF(TDXFWriter& W) {
  if (Points.empty() || Degenerate(RadiusX, RadiusY)) return;
  velmo::WriteDxfEntityHeader(*this, W, "ELLIPSE");
  W.WriteString(100, "AcDbEllipse");
  const TPoint3D c = Points[0];
  W.WriteReal(10, c.X);
  W.WriteReal(20, c.Y);
  W.WriteReal(30, c.Z);
  double mx = 0.0, my = 0.0, ratio = 1.0;
  GetAxes(mx, my, ratio);
  W.WriteReal(11, mx);
  W.WriteReal(21, my);
  W.WriteReal(31, 0.0);
  W.WriteReal(40, ratio);
  double s = 0.0, e = 0.0;
  GetAngleRange(s, e);
  W.WriteReal(41, s);
  W.WriteReal(42, e);
  if (velmo::FillWritesDXFHatch(*this)) {
    TDrawObject::WriteXData(W);
    WriteFillAsDXFHatch(W, *this);
  }
}

void TCADEllipse::WriteXData(TDXFWriter& W) {
  if (!Points.empty() && !Degenerate(RadiusX, RadiusY) && velmo::FillWritesDXFHatch(*this)) return;
  TDrawObject::WriteXData(W);
}

void TCADEllipse::GetGripPoints(TPoint3DArray& Pts) {
  Pts.clear();
  const TPoint3D c = GetCenter();
  const double r = Rotation * kDegToRad;
  const double cx = std::cos(r), sx = std::sin(r);
  Pts.push_back(c);
  Pts.push_back(TPoint3D{c.X + RadiusX * cx, c.Y + RadiusX * sx, c.Z});
  Pts.push_back(TPoint3D{c.X - RadiusY * sx, c.Y + RadiusY * cx, c.Z});
  Pts.push_back(TPoint3D{c.X - RadiusX * cx, c.Y - RadiusX * sx, c.Z});
  Pts.push_back(TPoint3D{c.X + RadiusY * sx, c.Y - RadiusY * cx, c.Z});
}

void TCADEllipse::MoveGrip(int Index, const TPoint3D& P) {
  const TPoint3D c = GetCenter();
  const double r = Rotation * kDegToRad;
  const double cx = std::cos(r), sx = std::sin(r);
  const double dx = P.X - c.X, dy = P.Y - c.Y;
  bool changed = false;
  if (Index == 0) {
    if (Points.empty())
      Points.push_back(P);
    else
      Points[0] = P;
    changed = true;
  } else if (Index == 1 || Index == 3) {
    const double v = std::fabs(dx * cx + dy * sx);
    if (v > 1e-12) {
      RadiusX = v;
      changed = true;
    }
  } else if (Index == 2 || Index == 4) {
    const double v = std::fabs(dy * cx - dx * sx);
    if (v > 1e-12) {
      RadiusY = v;
      changed = true;
    }
  }
  UpdateBounds();
  if (changed) NotifyReactors();
}

void TCADEllipse::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (Points.empty()) return;
  TessellateEllipseArc(Pts, Points[0], 0, RadiusX, RadiusY, Rotation, StartParam, EndParam);
}

void TCADEllipse::UpdateBounds() {
  ++ModCount;
  BoxReset(Bounds);
  if (Points.empty()) return;
  const TPoint3D c = Points[0];
  if (Degenerate(RadiusX, RadiusY) || !std::isfinite(RadiusX) || !std::isfinite(RadiusY) ||
      !std::isfinite(Rotation)) {
    BoxIncludePoint(Bounds, c);
    return;
  }
  const double r = Rotation * kDegToRad;
  const double cr = std::cos(r), sr = std::sin(r);
  const double sweep = GetSweep();
  const double start = std::isfinite(StartParam) ? StartParam : 0.0;
  // Where x and y of the curve are extreme.
  const double tx = std::atan2(-RadiusY * sr, RadiusX * cr);
  const double ty = std::atan2(RadiusY * cr, RadiusX * sr);
  const bool full = sweep >= kTwoPi - 1e-9;
  for (const double t : {tx, tx + kPi, ty, ty + kPi})
    if (full || OnArc(t, start, sweep)) BoxIncludePoint(Bounds, PointAtParam(t));
  if (!full) {
    BoxIncludePoint(Bounds, PointAtParam(start));
    BoxIncludePoint(Bounds, PointAtParam(start + sweep));
  }
}

void TCADEllipse::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(RadiusX);
  S.WriteDouble(RadiusY);
  S.WriteDouble(Rotation);
  S.WriteDouble(StartParam);
  S.WriteDouble(EndParam);
}

void TCADEllipse::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double ARotation) {
  RadiusX *= std::fabs(ScaleFactor);
  RadiusY *= std::fabs(ScaleFactor);
  Rotation += ARotation * 180.0 / kPi;
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, ARotation);
}

void TCADEllipse::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  RadiusX = S.ReadDouble();
  RadiusY = S.ReadDouble();
  Rotation = S.ReadDouble();
  StartParam = S.ReadDouble();
  EndParam = S.ReadDouble();
  UpdateBounds();
}
