#include "commands/query/MassProperties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/query/QueryKinds.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.906179845938664, 0.906179845938664};
constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                0.2369268850561891};

// One quadrature node: the point (X, Y), the derivative (C, H) of the
// parameterisation there and the node's weight F in the parameter.
void AddNode(TMassSums& S, double X, double Y, double C, double H, double F, double RefX, double RefY) {
  const double l = X - RefX;
  const double m = Y - RefY;
  S.Area += F * (l * H - m * C) / 2.0;
  S.SumX += F * l * l * H / 2.0;
  S.SumY -= F * m * m * C / 2.0;
  S.SumYY -= F * m * m * m * C / 3.0;
  S.SumXX += F * l * l * l * H / 3.0;
  S.SumXY += F * l * l * m * H / 2.0;
  S.Length += std::fabs(F) * std::sqrt(H * H + C * C);
}

}  // namespace

void ExtendBox2D(TBox2D& Box, double X, double Y) {
  if (!Box.Valid) {
    Box.Valid = true;
    Box.MinX = Box.MaxX = X;
    Box.MinY = Box.MaxY = Y;
    return;
  }
  if (X < Box.MinX) Box.MinX = X;
  if (X > Box.MaxX) Box.MaxX = X;
  if (Y < Box.MinY) Box.MinY = Y;
  if (Y > Box.MaxY) Box.MaxY = Y;
}

void ExtendBoxByArc(TBox2D& Box, const TMassSeg& Seg) {
  const double cx = Seg.CenterX, cy = Seg.CenterY, r = Seg.Radius;
  const double a0 = Seg.StartAngle, s = Seg.Sweep;
  ExtendBox2D(Box, cx + r * std::cos(a0), cy + r * std::sin(a0));
  ExtendBox2D(Box, cx + r * std::cos(a0 + s), cy + r * std::sin(a0 + s));
  for (int k = 0; k < 4; ++k) {
    const double q = k * kPi / 2.0;
    double delta = s >= 0.0 ? q - a0 : a0 - q;
    delta -= std::floor(delta / kTwoPi) * kTwoPi;
    if (delta <= std::fabs(s)) ExtendBox2D(Box, cx + r * std::cos(q), cy + r * std::sin(q));
  }
}

TMassSeg MassSegmentFromBulge(const TPoint3D& P0, const TPoint3D& P1, double Bulge) {
  TMassSeg seg;
  seg.StartPoint = P0;
  seg.EndPoint = P1;
  const double dx = P1.X - P0.X, dy = P1.Y - P0.Y;
  const double chord = std::hypot(dx, dy);
  if (std::fabs(Bulge) >= 1e-12 && chord >= 1e-12) {
    seg.Kind = 1;
    const double f = (1.0 - Bulge * Bulge) * chord / (4.0 * Bulge);
    seg.CenterX = (P0.X + P1.X) / 2.0 - dy / chord * f;
    seg.CenterY = (P0.Y + P1.Y) / 2.0 + dx / chord * f;
    seg.Radius = std::hypot(P0.X - seg.CenterX, P0.Y - seg.CenterY);
    seg.StartAngle = std::atan2(P0.Y - seg.CenterY, P0.X - seg.CenterX);
    seg.Sweep = 4.0 * std::atan(Bulge);
  }
  return seg;
}

void IntegrateMassSegment(const TMassSeg& Seg, TMassSums& Sums, double RefX, double RefY) {
  if (Seg.Kind == 0) {
    const double c = Seg.EndPoint.X - Seg.StartPoint.X;
    const double h = Seg.EndPoint.Y - Seg.StartPoint.Y;
    for (int j = 0; j < 5; ++j) {
      const double t = (1.0 + kNodes[j]) / 2.0;
      AddNode(Sums, Seg.StartPoint.X + t * c, Seg.StartPoint.Y + t * h, c, h, kWeights[j] / 2.0, RefX, RefY);
    }
    return;
  }
  // An arc is cut into pieces of at most 11.25 degrees.
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(Seg.Sweep) / (kPi / 16.0))));
  const double d = Seg.Sweep / (2.0 * n);
  const double cosPhi = std::cos(Seg.Rotation), sinPhi = std::sin(Seg.Rotation);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < 5; ++j) {
      const double theta = Seg.StartAngle + i * Seg.Sweep / n + (1.0 + kNodes[j]) * d;
      const double f = kWeights[j] * d;
      const double ct = std::cos(theta), st = std::sin(theta);
      if (Seg.Kind == 1) {
        const double r = Seg.Radius;
        AddNode(Sums, Seg.CenterX + r * ct, Seg.CenterY + r * st, -r * st, r * ct, f, RefX, RefY);
      } else {
        const double a = Seg.MajorRadius, b = Seg.MinorRadius;
        const double x = Seg.CenterX + a * ct * cosPhi - b * st * sinPhi;
        const double y = Seg.CenterY + a * ct * sinPhi + b * st * cosPhi;
        const double c = -a * st * cosPhi - b * ct * sinPhi;
        const double h = -a * st * sinPhi + b * ct * cosPhi;
        AddNode(Sums, x, y, c, h, f, RefX, RefY);
      }
    }
  }
}

bool BuildMassSegments(TDrawObject* Entity, TMassSegArray& Segs, TBox2D& Box) {
  Segs.clear();
  const velmo::TQueryKind* kind = velmo::FindQueryKind(Entity);
  if (kind == nullptr || !kind->MassSegments) return false;
  if (kind->MassSegments(*Entity, Segs, Box)) return true;
  Segs.clear();
  return false;
}

namespace velmo {

bool MassSegmentsOfCircle(double CX, double CY, double Radius, TMassSegArray& Segs, TBox2D& Box) {
  Segs.clear();
  if (!(Radius > 0.0)) return false;
  TMassSeg seg;
  seg.Kind = 1;
  seg.CenterX = CX;
  seg.CenterY = CY;
  seg.Radius = Radius;
  seg.StartAngle = 0.0;
  seg.Sweep = kTwoPi;
  Segs.push_back(seg);
  ExtendBox2D(Box, CX - Radius, CY - Radius);
  ExtendBox2D(Box, CX + Radius, CY + Radius);
  return true;
}

bool MassSegmentsOfEllipse(double CX, double CY, double MajorX, double MajorY, double Ratio, TMassSegArray& Segs,
                           TBox2D& Box) {
  Segs.clear();
  TMassSeg seg;
  seg.Kind = 2;
  seg.CenterX = CX;
  seg.CenterY = CY;
  seg.MajorRadius = std::hypot(MajorX, MajorY);
  seg.MinorRadius = seg.MajorRadius * Ratio;
  seg.Rotation = std::atan2(MajorY, MajorX);
  seg.StartAngle = 0.0;
  seg.Sweep = kTwoPi;
  if (!(seg.MinorRadius > 0.0)) return false;
  Segs.push_back(seg);
  const double a = seg.MajorRadius, b = seg.MinorRadius;
  const double c = std::cos(seg.Rotation), s = std::sin(seg.Rotation);
  const double hw = std::sqrt((c * a) * (c * a) + (s * b) * (s * b));
  const double hh = std::sqrt((s * a) * (s * a) + (c * b) * (c * b));
  ExtendBox2D(Box, CX - hw, CY - hh);
  ExtendBox2D(Box, CX + hw, CY + hh);
  return true;
}

bool MassSegmentsOfRing(const TPoint3DArray& Points, TMassSegArray& Segs, TBox2D& Box) {
  Segs.clear();
  TPoint3DArray pts = Points;
  if (pts.size() >= 2 && std::hypot(pts.back().X - pts.front().X, pts.back().Y - pts.front().Y) <= 1e-12)
    pts.pop_back();
  if (pts.size() <= 2) return false;
  double shoelace = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const TPoint3D& a = pts[i];
    const TPoint3D& b = pts[(i + 1) % pts.size()];
    Segs.push_back(MassSegmentFromBulge(a, b, 0.0));
    ExtendBox2D(Box, a.X, a.Y);
    shoelace += a.X * b.Y - b.X * a.Y;
  }
  if (std::fabs(shoelace) > 1e-12) return true;
  Segs.clear();
  return false;
}

}  // namespace velmo
