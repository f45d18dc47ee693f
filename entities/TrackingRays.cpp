#include "entities/TrackingRays.h"

#include <cmath>
#include <numbers>

#include "core/CADDraftingVars.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

double RoundEven(double V) { return std::nearbyint(V); }

// Z always from the cursor: the tracked point lies in the cursor's plane.
TPoint3D AlongRay(const TTrackRay& R, double S, double Z) {
  return TPoint3D{R.Origin.X + S * std::cos(R.Angle * kDeg), R.Origin.Y + S * std::sin(R.Angle * kDeg), Z};
}

}  // namespace

double NormalizeAngle360(double A) {
  double r = A - std::floor(A / 360.0) * 360.0;
  if (r > 359.999999999) r = 0.0;
  return r;
}

bool PolarTrackAngle(const TPoint3D& Base, const TPoint3D& Cursor, std::string_view AddAngles, double& Angle,
                     double Increment, double BaseAngle) {
  Angle = 0.0;
  const double dx = Cursor.X - Base.X, dy = Cursor.Y - Base.Y;
  if (std::hypot(dx, dy) < 1e-12) return false;
  const double inc = ValidPolarAngle(Increment);
  const double c = std::atan2(dy, dx) / kDeg;
  double best = 1e9, winner = 0.0;
  auto consider = [&](double X) {
    const double b = X - c;
    const double score = std::fabs(b - RoundEven(b / 360.0) * 360.0);
    if (score < best) {
      best = score;
      winner = X;
    }
  };
  consider(BaseAngle + RoundEven((c - BaseAngle) / inc) * inc);
  if (!AddAngles.empty())
    for (const std::string& entry : ParsePolarAngleList(AddAngles)) {
      double a = 0.0;
      if (velmo::TryStrToFloat(entry, a)) consider(BaseAngle + a);
    }
  Angle = NormalizeAngle360(winner);
  return true;
}

void InitTrackRay(TTrackRay& R, std::int32_t Kind, const TPoint3D& Origin, std::string_view Caption, double Angle) {
  R.Kind = Kind;
  R.Origin = Origin;
  R.Caption = std::string(Caption);
  R.Angle = NormalizeAngle360(Angle);
  R.HasRefAngle = false;
  R.RefAngle = 0.0;
}

void InitTrackFormat(TTrackFormat& F, std::int32_t LUnits, std::int32_t LUPrec, std::int32_t AUnits,
                     std::int32_t AUPrec) {
  F.Active = true;
  F.LUnits = LUnits;
  F.LUPrec = LUPrec;
  F.AUnits = AUnits;
  F.AUPrec = AUPrec;
}

void TrackTooltip(std::string& S, const TTrackRay& R, const TPoint3D& P, const TTrackFormat& F, double BaseAngle) {
  const double d = std::hypot(P.X - R.Origin.X, P.Y - R.Origin.Y);
  const double a = NormalizeAngle360(R.Angle - (R.HasRefAngle ? R.RefAngle : BaseAngle));
  if (F.Active) {
    S = R.Caption + ": " + FormatDistance(F.LUnits, F.LUPrec, d) + " < " +
        AngleToText(F.AUnits, F.AUPrec, 0, 0, a * kDeg, 0.0);
    if (F.AUnits == 0) S += "\xC2\xB0";
    return;
  }
  S = R.Caption + ": " + velmo::FormatFloat("0.0000", d) + " < " + velmo::FormatFloat("0.####", a) + "\xC2\xB0";
}

void EvaluateTrackRays(TTrackHit& Hit, const TTrackRayArray& Rays, int High, const TPoint3D& Cursor,
                       const TTrackFormat& F, double Aperture, double Increment, double BaseAngle) {
  Hit = TTrackHit{};
  Hit.Point = Cursor;
  const int count = std::min(High + 1, static_cast<int>(Rays.size()));
  if (count <= 0) return;
  std::vector<double> along(static_cast<std::size_t>(count)), perp(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TTrackRay& r = Rays[static_cast<std::size_t>(i)];
    const double ux = std::cos(r.Angle * kDeg), uy = std::sin(r.Angle * kDeg);
    const double dx = Cursor.X - r.Origin.X, dy = Cursor.Y - r.Origin.Y;
    along[static_cast<std::size_t>(i)] = dx * ux + dy * uy;
    perp[static_cast<std::size_t>(i)] = along[static_cast<std::size_t>(i)] < 0.0 ? 1e300 : std::fabs(dx * uy - dy * ux);
  }
  int b = -1;
  for (int i = 0; i < count; ++i)
    if (perp[static_cast<std::size_t>(i)] <= Aperture && (b < 0 || perp[static_cast<std::size_t>(i)] < perp[static_cast<std::size_t>(b)]))
      b = i;
  if (b < 0) return;
  const TTrackRay& rb = Rays[static_cast<std::size_t>(b)];
  const double cb = std::cos(rb.Angle * kDeg), sb = std::sin(rb.Angle * kDeg);
  int j = -1;
  for (int i = 0; i < count; ++i) {
    if (i == b || perp[static_cast<std::size_t>(i)] > Aperture) continue;
    const TTrackRay& ri = Rays[static_cast<std::size_t>(i)];
    const double cross = cb * std::sin(ri.Angle * kDeg) - sb * std::cos(ri.Angle * kDeg);
    if (std::fabs(cross) < 1e-6) continue;
    if (j < 0 || perp[static_cast<std::size_t>(i)] < perp[static_cast<std::size_t>(j)]) j = i;
  }
  Hit.Found = true;
  Hit.Rays[0] = rb;
  Hit.RayCount = 1;
  if (j >= 0) {
    const TTrackRay& rj = Rays[static_cast<std::size_t>(j)];
    const double cj = std::cos(rj.Angle * kDeg), sj = std::sin(rj.Angle * kDeg);
    const double t = ((rj.Origin.X - rb.Origin.X) * sj - (rj.Origin.Y - rb.Origin.Y) * cj) / (cb * sj - sb * cj);
    const TPoint3D x{rb.Origin.X + t * cb, rb.Origin.Y + t * sb, Cursor.Z};
    if (std::hypot(x.X - Cursor.X, x.Y - Cursor.Y) <= 3.0 * Aperture) {
      Hit.Point = x;
      Hit.Rays[1] = rj;
      Hit.RayCount = 2;
      std::string t1, t2;
      TrackTooltip(t1, rb, x, F, BaseAngle);
      TrackTooltip(t2, rj, x, F, BaseAngle);
      Hit.Tooltip = t1 + ",  " + t2;
      return;
    }
  }
  double s = along[static_cast<std::size_t>(b)];
  if (rb.Kind == 0 && Increment > 1e-12) s = RoundEven(s / Increment) * Increment;
  Hit.Point = AlongRay(rb, s, Cursor.Z);
  TrackTooltip(Hit.Tooltip, rb, Hit.Point, F, BaseAngle);
}

void ApplyDynInputLocks(TPoint3D& R, const TDynInputLocks& L, const TPoint3D& Base, const TPoint3D& Cursor) {
  R = Cursor;
  if (L.Kind == 1) {
    if (L.Locked[0]) R.X = L.Values[0] + (L.Relative ? Base.X : 0.0);
    if (L.Locked[1]) R.Y = L.Values[1] + (L.Relative ? Base.Y : 0.0);
    return;
  }
  const double dx = Cursor.X - Base.X, dy = Cursor.Y - Base.Y;
  if (L.Kind == 2) {
    const double c = std::cos(L.Angle), s = std::sin(L.Angle);
    double along = dx * c + dy * s, across = -dx * s + dy * c;
    if (L.Locked[0]) along = along < 0.0 ? -L.Values[0] : L.Values[0];
    if (L.Locked[1]) across = across < 0.0 ? -L.Values[1] : L.Values[1];
    R = TPoint3D{Base.X + along * c - across * s, Base.Y + along * s + across * c, Base.Z};
    return;
  }
  if (!L.Locked[0] && !L.Locked[1]) return;
  double ux = 1.0, uy = 0.0, distance = 0.0;
  if (L.Locked[1]) {
    ux = std::cos(L.Values[1] * kDeg);
    uy = std::sin(L.Values[1] * kDeg);
    distance = std::fabs(dx * ux + dy * uy);
  } else {
    const double len = std::hypot(dx, dy);
    if (len > 1e-12) {
      ux = dx / len;
      uy = dy / len;
    }
    distance = len;
  }
  if (L.Locked[0]) distance = L.Values[0];
  R = TPoint3D{Base.X + distance * ux, Base.Y + distance * uy, Base.Z};
}

void ApplyDynInputLocksInUcs(TPoint3D& R, const TDynInputLocks& L, const TUcsFrame& Frame, const TPoint3D& Base,
                             const TPoint3D& Cursor) {
  TPoint3D b, c, r;
  WorldToUcs(b, Frame, Base);
  WorldToUcs(c, Frame, Cursor);
  ApplyDynInputLocks(r, L, b, c);
  UcsToWorld(R, Frame, r);
}

void ApplyOrthoConstraint(TPoint3D& R, const TUcsFrame& Frame, const TPoint3D& Base, const TPoint3D& Cursor) {
  TPoint3D b, c;
  WorldToUcs(b, Frame, Base);
  WorldToUcs(c, Frame, Cursor);
  if (std::fabs(c.Y - b.Y) > std::fabs(c.X - b.X))
    c.X = b.X;
  else
    c.Y = b.Y;
  UcsToWorld(R, Frame, c);
}

void SnapPointToGrid(TPoint3D& R, const TUcsFrame& Frame, const TPoint3D& P, double SpacingX, double SpacingY) {
  TPoint3D q;
  WorldToUcs(q, Frame, P);
  q.X = RoundEven(q.X / SpacingX) * SpacingX;
  q.Y = RoundEven(q.Y / SpacingY) * SpacingY;
  UcsToWorld(R, Frame, q);
}

bool ParseInputNumber(std::string_view Text, bool CommaIsDecimal, double& Value) {
  Value = 0.0;
  std::string s(velmo::TrimView(Text));
  if (CommaIsDecimal)
    for (char& ch : s)
      if (ch == ',') ch = '.';
  if (s.empty()) return false;
  return velmo::TryStrToFloat(s, Value);
}
