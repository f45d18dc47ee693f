// Matrices, object coordinate systems, 2-D intersections, bulges and
// tessellation. The view and camera routines are in GeometryView.cpp.
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Normals closer than this to +Z (in X and Y) are the world Z axis.
constexpr double kWorldZTolerance = 1e-9;
// The arbitrary-axis rule of DXF switches from world Z to world Y as the
// helper axis when both Nx and Ny of the unit normal are below 1/64.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
// Bulges below this make a straight polyline segment.
constexpr double kStraightBulge = 1e-9;
// Chord length, in drawing units, of automatic arc tessellation.
constexpr double kArcChord = 0.02;
constexpr int kArcMinSegments = 4;
constexpr int kArcMaxSegments = 10000;
// Points per full turn of an ellipse when the caller gives none.
constexpr int kEllipseDefaultSegments = 72;

// Whole-turn adjustments of angles add 2pi one turn at a time, as long as
// that takes at most this many turns. Beyond it (a huge gap, or magnitudes at
// which adding 2pi no longer changes the value) they switch to a closed form,
// so that a hostile angle cannot keep the loop going forever.
constexpr int kLoopTurnLimit = 64;

// The smallest Value + k*2pi (k >= 0 whole) that is >= Limit.
double RaiseByTurnsTo(double value, double limit) {
  const double gap = limit - value;
  if (!(gap > 0.0)) return value;
  if (gap <= kLoopTurnLimit * kTwoPi) {
    double v = value;
    for (int turn = 0; turn <= kLoopTurnLimit && v < limit; ++turn) v += kTwoPi;
    if (v >= limit) return v;
  }
  const double rest = std::fmod(gap, kTwoPi);
  return rest == 0.0 ? limit : limit + (kTwoPi - rest);
}

// The largest Value - k*2pi (k >= 0 whole) that is <= Limit.
double LowerByTurnsTo(double value, double limit) { return -RaiseByTurnsTo(-value, -limit); }

// The smallest Value + k*2pi (k >= 0 whole) that is > 0.
double RaiseAbovePositive(double value) {
  if (value > 0.0) return value;
  if (value >= -kLoopTurnLimit * kTwoPi) {
    while (value <= 0.0) value += kTwoPi;
    return value;
  }
  const double rest = std::fmod(-value, kTwoPi);  // value = -(k*2pi + rest)
  return kTwoPi - rest;                           // in (0, 2pi]
}

// Segments + 1 points of the arc angle_i = Start + i*(End - Start)/Segments
// mapped through Place(angle) -> TPoint3D, after the sweep rule and the
// automatic segment count of arc tessellation. A degenerate radius (or
// non-finite angles) gives the single point Centre.
template <typename PlaceFn>
void TessellateArcWith(TPoint3DArray& pts, const TPoint3D& centre, bool ccw, int segments, double radius,
                       double startAngle, double endAngle, PlaceFn place) {
  const double r = std::fabs(radius);
  pts.clear();
  if (!(r >= GeomEpsilon) || !std::isfinite(r) || !std::isfinite(startAngle) || !std::isfinite(endAngle)) {
    pts.push_back(centre);
    return;
  }
  endAngle = ccw ? RaiseByTurnsTo(endAngle, startAngle) : LowerByTurnsTo(endAngle, startAngle);
  const double sweep = std::fabs(endAngle - startAngle);
  if (segments <= 0) {
    // Clamp in floating point before converting: r*sweep/0.02 can exceed int.
    const double wanted = std::ceil(r * sweep / kArcChord);
    segments = static_cast<int>(std::clamp(wanted, static_cast<double>(kArcMinSegments),
                                           static_cast<double>(kArcMaxSegments)));
  }
  const std::size_t count = static_cast<std::size_t>(segments) + 1;
  pts.reserve(count);
  const double step = (endAngle - startAngle) / segments;
  for (std::size_t i = 0; i < count; ++i) {
    const double a = startAngle + static_cast<double>(i) * step;
    pts.push_back(place(r * std::cos(a), r * std::sin(a)));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------

TMatrix MatrixMultiply(const TMatrix& A, const TMatrix& B) {
  TMatrix R;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      R.M[i][j] = A.M[i][0] * B.M[0][j] + A.M[i][1] * B.M[1][j] + A.M[i][2] * B.M[2][j] + A.M[i][3] * B.M[3][j];
  return R;
}

TMatrix MatrixTranslation(const TPoint3D& V) {
  TMatrix R = IdentityMatrix;
  R.M[0][3] = V.X;
  R.M[1][3] = V.Y;
  R.M[2][3] = V.Z;
  return R;
}

TMatrix MatrixRotationZ(double Angle) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  TMatrix R = IdentityMatrix;
  R.M[0][0] = c;
  R.M[0][1] = -s;
  R.M[1][0] = s;
  R.M[1][1] = c;
  return R;
}

TMatrix MatrixScaling3(double Sx, double Sy, double Sz) {
  TMatrix R = IdentityMatrix;
  R.M[0][0] = Sx;
  R.M[1][1] = Sy;
  R.M[2][2] = Sz;
  return R;
}

TMatrix MatrixScaling3(const TPoint3D& S) { return MatrixScaling3(S.X, S.Y, S.Z); }

TMatrix MatrixScaling(double F) { return MatrixScaling3(F, F, F); }

TMatrix MatrixInverse(const TMatrix& M) {
  const auto& m = M.M;
  // 2x2 minors of the upper two rows (s) and the lower two rows (c).
  const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  const double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
  const double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
  const double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
  const double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
  const double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
  const double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];

  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (!(std::fabs(det) >= GeomEpsilon)) return IdentityMatrix;
  const double k = 1.0 / det;

  TMatrix R;
  auto& r = R.M;
  r[0][0] = (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * k;
  r[0][1] = (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * k;
  r[0][2] = (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * k;
  r[0][3] = (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * k;

  r[1][0] = (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * k;
  r[1][1] = (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * k;
  r[1][2] = (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * k;
  r[1][3] = (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * k;

  r[2][0] = (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * k;
  r[2][1] = (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * k;
  r[2][2] = (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * k;
  r[2][3] = (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * k;

  r[3][0] = (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * k;
  r[3][1] = (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * k;
  r[3][2] = (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * k;
  r[3][3] = (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * k;
  return R;
}

TPoint3D TransformPoint(const TMatrix& M, const TPoint3D& P) {
  const auto& m = M.M;
  const double x = m[0][0] * P.X + m[0][1] * P.Y + m[0][2] * P.Z + m[0][3];
  const double y = m[1][0] * P.X + m[1][1] * P.Y + m[1][2] * P.Z + m[1][3];
  const double z = m[2][0] * P.X + m[2][1] * P.Y + m[2][2] * P.Z + m[2][3];
  const double w = m[3][0] * P.X + m[3][1] * P.Y + m[3][2] * P.Z + m[3][3];
  if (std::fabs(w - 1.0) >= GeomEpsilon && std::fabs(w) > GeomEpsilon) return TPoint3D{x / w, y / w, z / w};
  return TPoint3D{x, y, z};
}

TPoint3D TransformPointHomogeneous(const TMatrix& M, const TPoint3D& P, double& W) {
  const auto& m = M.M;
  const double x = m[0][0] * P.X + m[0][1] * P.Y + m[0][2] * P.Z + m[0][3];
  const double y = m[1][0] * P.X + m[1][1] * P.Y + m[1][2] * P.Z + m[1][3];
  const double z = m[2][0] * P.X + m[2][1] * P.Y + m[2][2] * P.Z + m[2][3];
  W = m[3][0] * P.X + m[3][1] * P.Y + m[3][2] * P.Z + m[3][3];
  if (std::fabs(W) > GeomEpsilon) return TPoint3D{x / W, y / W, z / W};
  return TPoint3D{x, y, z};
}

// ---------------------------------------------------------------------------
// Object coordinate systems
// ---------------------------------------------------------------------------

bool IsWorldZNormal(const TPoint3D& N) {
  return std::fabs(N.X) < kWorldZTolerance && std::fabs(N.Y) < kWorldZTolerance && N.Z > 0.0;
}

void ArbitraryAxis(const TPoint3D& N, TPoint3D& AX, TPoint3D& AY, TPoint3D& AZ) {
  const TPoint3D n = VectorNormalize(N);
  if (std::fabs(n.X) < GeomEpsilon && std::fabs(n.Y) < GeomEpsilon && std::fabs(n.Z) < GeomEpsilon) {
    AX = TPoint3D{1.0, 0.0, 0.0};
    AY = TPoint3D{0.0, 1.0, 0.0};
    AZ = TPoint3D{0.0, 0.0, 1.0};
    return;
  }
  const TPoint3D helper = (std::fabs(n.X) < kArbitraryAxisLimit && std::fabs(n.Y) < kArbitraryAxisLimit)
                              ? TPoint3D{0.0, 1.0, 0.0}
                              : TPoint3D{0.0, 0.0, 1.0};
  AX = VectorNormalize(CrossProduct(helper, n));
  AY = VectorNormalize(CrossProduct(n, AX));
  AZ = n;
}

TPoint3D OCSToWCS(const TPoint3D& P, const TPoint3D& N) {
  if (IsWorldZNormal(N)) return P;
  TPoint3D ax, ay, az;
  ArbitraryAxis(N, ax, ay, az);
  return TPoint3D{P.X * ax.X + P.Y * ay.X + P.Z * az.X, P.X * ax.Y + P.Y * ay.Y + P.Z * az.Y,
                  P.X * ax.Z + P.Y * ay.Z + P.Z * az.Z};
}

TPoint3D WCSToOCS(const TPoint3D& P, const TPoint3D& N) {
  if (IsWorldZNormal(N)) return P;
  TPoint3D ax, ay, az;
  ArbitraryAxis(N, ax, ay, az);
  return TPoint3D{DotProduct(P, ax), DotProduct(P, ay), DotProduct(P, az)};
}

// ---------------------------------------------------------------------------
// 2-D intersections and projections
// ---------------------------------------------------------------------------

bool LineIntersection2D(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& D,
                        TPoint3D& P, double& T, double& U) {
  const double rx = B.X - A.X, ry = B.Y - A.Y;  // direction of AB
  const double sx = D.X - C.X, sy = D.Y - C.Y;  // direction of CD
  const double denom = rx * sy - ry * sx;
  if (!(std::fabs(denom) >= GeomEpsilon)) {
    P = TPoint3D{};
    T = 0.0;
    U = 0.0;
    return false;
  }
  const double qx = C.X - A.X, qy = C.Y - A.Y;
  T = (qx * sy - qy * sx) / denom;
  U = (qx * ry - qy * rx) / denom;
  P = TPoint3D{A.X + T * rx, A.Y + T * ry, 0.0};
  return true;
}

int LineCircleIntersection2D(const TPoint3D& A, const TPoint3D& B, const TPoint3D& Centre, double Radius,
                             TPoint3D& P1, TPoint3D& P2, double& T1, double& T2) {
  P1 = TPoint3D{};
  P2 = TPoint3D{};
  T1 = 0.0;
  T2 = 0.0;
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double a = dx * dx + dy * dy;
  if (!(a >= GeomEpsilon)) return 0;
  const double fx = A.X - Centre.X, fy = A.Y - Centre.Y;
  const double b = 2.0 * (fx * dx + fy * dy);
  const double c = fx * fx + fy * fy - Radius * Radius;
  const double disc = b * b - 4.0 * a * c;
  if (disc < -GeomEpsilon) return 0;
  if (disc >= GeomEpsilon) {
    const double root = std::sqrt(disc);
    T1 = (-b - root) / (2.0 * a);
    T2 = (-b + root) / (2.0 * a);
    P1 = TPoint3D{A.X + T1 * dx, A.Y + T1 * dy, 0.0};
    P2 = TPoint3D{A.X + T2 * dx, A.Y + T2 * dy, 0.0};
    return 2;
  }
  if (std::isnan(disc)) return 0;
  T1 = -b / (2.0 * a);
  P1 = TPoint3D{A.X + T1 * dx, A.Y + T1 * dy, 0.0};
  return 1;
}

int CircleCircleIntersection2D(const TPoint3D& C1, const TPoint3D& C2, double R1, double R2, TPoint3D& P1,
                               TPoint3D& P2) {
  P1 = TPoint3D{};
  P2 = TPoint3D{};
  const double d = Distance2D(C1, C2);
  if (!(d >= GeomEpsilon) || d > R1 + R2 + GeomEpsilon || d < std::fabs(R1 - R2) - GeomEpsilon) return 0;
  const double a = (d * d + R1 * R1 - R2 * R2) / (2.0 * d);
  const double h = std::sqrt(std::max(0.0, R1 * R1 - a * a));
  const double ex = (C2.X - C1.X) / d, ey = (C2.Y - C1.Y) / d;
  const double qx = C1.X + a * ex, qy = C1.Y + a * ey;
  if (h >= GeomEpsilon) {
    P1 = TPoint3D{qx + h * ey, qy - h * ex, 0.0};
    P2 = TPoint3D{qx - h * ey, qy + h * ex, 0.0};
    return 2;
  }
  P1 = TPoint3D{qx, qy, 0.0};
  return 1;
}

TPoint3D ClosestPointOnSegment2D(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double& T) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len2 = dx * dx + dy * dy;
  if (!(len2 >= GeomEpsilon)) {
    T = 0.0;
    return A;
  }
  T = std::clamp(((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2, 0.0, 1.0);
  return TPoint3D{A.X + T * dx, A.Y + T * dy, 0.0};
}

bool PointInPolygonScreen(const TPoint& Pt, const TPointArray& Poly) {
  bool inside = false;
  const std::size_t n = Poly.size();
  const double x = Pt.X, y = Pt.Y;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = Poly[i].X, yi = Poly[i].Y;
    const double xj = Poly[j].X, yj = Poly[j].Y;
    // The edge crosses the horizontal through Pt, and does so right of Pt.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// ---------------------------------------------------------------------------
// Bulges and tessellation
// ---------------------------------------------------------------------------

void BulgeToArc(const TPoint3D& P1, const TPoint3D& P2, double Bulge, TPoint3D& Centre, double& Radius,
                double& StartAngle, double& EndAngle) {
  Centre = TPoint3D{};
  Radius = 0.0;
  StartAngle = 0.0;
  EndAngle = 0.0;
  if (!(std::fabs(Bulge) >= GeomEpsilon)) return;
  const double chord = Distance3D(P1, P2);
  if (!(chord >= GeomEpsilon)) {
    Centre = P1;
    return;
  }
  const double theta = 4.0 * std::atan(Bulge);
  Radius = chord / (2.0 * std::sin(theta / 2.0));
  const double sagitta = std::fabs(Bulge) * chord / 2.0;

  const double dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  double nx = -dy, ny = dx;  // left normal of the chord
  const double chordXY = std::sqrt(dx * dx + dy * dy);
  if (chordXY > GeomEpsilon) {
    nx /= chordXY;
    ny /= chordXY;
  }
  double e = std::fabs(Radius) - sagitta;  // centre offset from the chord midpoint
  if (Bulge < 0.0) e = -e;
  Centre = TPoint3D{(P1.X + P2.X) / 2.0 + e * nx, (P1.Y + P2.Y) / 2.0 + e * ny, (P1.Z + P2.Z) / 2.0};

  StartAngle = std::atan2(P1.Y - Centre.Y, P1.X - Centre.X);
  EndAngle = std::atan2(P2.Y - Centre.Y, P2.X - Centre.X);
  if (Bulge > 0.0) {
    if (EndAngle <= StartAngle) EndAngle += kTwoPi;
  } else if (StartAngle <= EndAngle) {
    StartAngle += kTwoPi;
  }
}

double BulgeRadius(const TPoint3D& P1, const TPoint3D& P2, double Bulge) {
  if (!(std::fabs(Bulge) >= GeomEpsilon)) return 0.0;
  return Distance3D(P1, P2) / (2.0 * std::sin(2.0 * std::atan(Bulge)));
}

void TessellateArcXY(TPoint3DArray& Pts, const TPoint3D& Centre, bool CCW, int Segments, double Radius,
                     double StartAngle, double EndAngle) {
  TessellateArcWith(Pts, Centre, CCW, Segments, Radius, StartAngle, EndAngle, [&Centre](double u, double v) {
    return TPoint3D{Centre.X + u, Centre.Y + v, Centre.Z};
  });
}

void TessellateArc(TPoint3DArray& Pts, const TPoint3D& Centre, bool CCW, const TPoint3D& Normal, int Segments,
                   double Radius, double StartAngle, double EndAngle) {
  if (IsWorldZNormal(Normal)) {
    TessellateArcXY(Pts, Centre, CCW, Segments, Radius, StartAngle, EndAngle);
    return;
  }
  TPoint3D ax, ay, az;
  ArbitraryAxis(Normal, ax, ay, az);
  TessellateArcWith(Pts, Centre, CCW, Segments, Radius, StartAngle, EndAngle,
                    [&Centre, &ax, &ay](double u, double v) {
                      return TPoint3D{Centre.X + u * ax.X + v * ay.X, Centre.Y + u * ax.Y + v * ay.Y,
                                      Centre.Z + u * ax.Z + v * ay.Z};
                    });
}

void TessellateBulgeSegment(TPoint3DArray& Pts, const TPoint3D& P1, const TPoint3D& P2, int Segments,
                            double Bulge) {
  if (!(std::fabs(Bulge) >= kStraightBulge)) {
    Pts.assign({P1, P2});
    return;
  }
  TPoint3D centre;
  double radius, startAngle, endAngle;
  BulgeToArc(P1, P2, Bulge, centre, radius, startAngle, endAngle);
  TessellateArcXY(Pts, centre, Bulge > 0.0, Segments, radius, startAngle, endAngle);
}

void TessellateEllipseArc(TPoint3DArray& Pts, const TPoint3D& Centre, int Segments, double RadiusX,
                          double RadiusY, double RotationDeg, double StartParam, double EndParam) {
  Pts.clear();
  if (!std::isfinite(StartParam) || !std::isfinite(EndParam)) {
    Pts.push_back(Centre);
    return;
  }
  if (Segments < 1) Segments = kEllipseDefaultSegments;
  double sweep = RaiseAbovePositive(EndParam - StartParam);
  if (sweep > kTwoPi) sweep = kTwoPi;
  if (sweep < kTwoPi) {
    // Ties to even, like every rounding of the drawing model.
    const double scaled = std::nearbyint(static_cast<double>(Segments) * sweep / kTwoPi);
    Segments = std::max(2, static_cast<int>(scaled));  // scaled <= Segments: fits
  }
  const double rad = RotationDeg * std::numbers::pi / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const std::size_t count = static_cast<std::size_t>(Segments) + 1;
  Pts.reserve(count);
  const double step = sweep / Segments;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = StartParam + static_cast<double>(i) * step;
    const double ex = RadiusX * std::cos(t), ey = RadiusY * std::sin(t);
    Pts.push_back(TPoint3D{Centre.X + ex * c - ey * s, Centre.Y + ex * s + ey * c, Centre.Z});
  }
}

void TessellateEllipse(TPoint3DArray& Pts, const TPoint3D& Centre, int Segments, double RadiusX, double RadiusY,
                       double RotationDeg) {
  TessellateEllipseArc(Pts, Centre, Segments, RadiusX, RadiusY, RotationDeg, 0.0, kTwoPi);
}

void AlignTransform(const TPoint3D& Src1, const TPoint3D& Dst1, const TPoint3D& Src2, const TPoint3D& Dst2,
                    bool DoRotate, bool DoScale, TPoint3D& Delta, double& Angle, double& Factor) {
  Delta = PointSub(Dst1, Src1);
  Angle = 0.0;
  Factor = 1.0;
  if (!DoRotate) return;
  Angle = std::atan2(Dst2.Y - Dst1.Y, Dst2.X - Dst1.X) - std::atan2(Src2.Y - Src1.Y, Src2.X - Src1.X);
  if (DoScale) {
    const double d1 = Distance2D(Src1, Src2);
    if (d1 > GeomEpsilon) Factor = Distance2D(Dst1, Dst2) / d1;
  }
}
