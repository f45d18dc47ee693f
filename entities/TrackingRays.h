// Tracking rays and drafting-aid geometry: what polar tracking, object-snap
// tracking, ortho, grid snap and dynamic-input locks share, without any state
// of their own.
//
// The canvas collects the rays (polar rays from the base point, parallel
// rays, rays through acquired tracking points, extension rays), asks
// EvaluateTrackRays on every pointer move which ray (or crossing of two)
// captures the cursor, may move the found point further onto an entity, and
// draws rays and tooltip. Angles are degrees unless a name says radians;
// distances are measured in the world XY plane (Z is carried, never
// compared). Every rounding to a multiple rounds half to even.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/UcsFrame.h"

// One alignment ray. It extends forward from its origin only.
struct TTrackRay {
  std::int32_t Kind = 0;  // 0 polar, 1 parallel, 2 through a tracking point, 3 extension
  TPoint3D Origin;
  double Angle = 0.0;        // degrees in [0, 360)
  std::string Caption;       // the tooltip's label ("Polar", "Parallel", ...)
  bool HasRefAngle = false;  // the tooltip measures the angle from RefAngle (relative polar)
  double RefAngle = 0.0;     // degrees
};
using TTrackRayArray = std::vector<TTrackRay>;

// The result of one evaluation of the rays against the cursor.
struct TTrackHit {
  bool Found = false;
  TPoint3D Point;                 // the tracked point (the cursor when nothing was found)
  std::int32_t RayCount = 0;      // 0 none, 1 on one ray, 2 at the crossing of two
  std::array<TTrackRay, 2> Rays;  // the ray(s) used
  std::string Tooltip;
  bool ObjectSnapped = false;     // the canvas moved Point further onto an entity
};

// How tooltip numbers are written: the drawing's unit kinds and precisions
// when Active, fixed formats otherwise.
struct TTrackFormat {
  bool Active = false;
  std::int32_t LUnits = 2;
  std::int32_t LUPrec = 4;
  std::int32_t AUnits = 0;
  std::int32_t AUPrec = 0;
};

// Values typed into dynamic input that lock the cursor point.
struct TDynInputLocks {
  std::int32_t Kind = 0;  // 0 polar (distance, angle), 1 cartesian (X, Y), 2 along/across Angle
  std::array<bool, 2> Locked{};
  std::array<double, 2> Values{};  // kind 0: distance, angle (degrees); 1: X, Y; 2: along, across
  bool Relative = false;           // kind 1: offsets from the base point
  double Angle = 0.0;              // kind 2: the direction, radians
};

// A - floor(A / 360) * 360; a result above 359.999999999 becomes 0.
double NormalizeAngle360(double A);

// The polar direction nearest the cursor's direction from Base: candidates
// are BaseAngle + round((c - BaseAngle) / Increment) * Increment (the
// increment made valid by ValidPolarAngle) and BaseAngle + each additional
// angle of AddAngles (";"-separated degrees); the strictly nearest by
// circular distance wins, the increment candidate first. False (Angle 0)
// when the cursor lies within 1e-12 of Base.
bool PolarTrackAngle(const TPoint3D& Base, const TPoint3D& Cursor, std::string_view AddAngles, double& Angle,
                     double Increment, double BaseAngle);

// The ray's fields; Angle through NormalizeAngle360, no reference angle.
void InitTrackRay(TTrackRay& R, std::int32_t Kind, const TPoint3D& Origin, std::string_view Caption, double Angle);
// Active, with the four unit values.
void InitTrackFormat(TTrackFormat& F, std::int32_t LUnits, std::int32_t LUPrec, std::int32_t AUnits,
                     std::int32_t AUPrec);

// Caption + ": " + the XY distance from the ray's origin to P + " < " + the
// ray's angle measured from its reference angle (or BaseAngle), in [0, 360).
void TrackTooltip(std::string& S, const TTrackRay& R, const TPoint3D& P, const TTrackFormat& F, double BaseAngle);

// Which of Rays[0..High] captures Cursor within Aperture (world units): the
// ray with the smallest perpendicular distance (rays behind their origin do
// not count; ties keep the earlier ray); with a second, non-parallel ray
// within Aperture whose crossing lies within 3 apertures of the cursor, that
// crossing. On a single polar ray the distance along it is rounded to a
// multiple of Increment when Increment > 1e-12.
void EvaluateTrackRays(TTrackHit& Hit, const TTrackRayArray& Rays, int High, const TPoint3D& Cursor,
                       const TTrackFormat& F, double Aperture, double Increment, double BaseAngle);

// The cursor point under typed dynamic-input values, in the XY plane of the
// inputs.
void ApplyDynInputLocks(TPoint3D& R, const TDynInputLocks& L, const TPoint3D& Base, const TPoint3D& Cursor);
// The same in Frame's coordinates, the result back in world coordinates.
void ApplyDynInputLocksInUcs(TPoint3D& R, const TDynInputLocks& L, const TUcsFrame& Frame, const TPoint3D& Base,
                             const TPoint3D& Cursor);

// In Frame: the cursor keeps the coordinate in which it moved further from
// Base and takes the other from Base (a tie moves horizontally); Z is the
// cursor's. Back in world coordinates.
void ApplyOrthoConstraint(TPoint3D& R, const TUcsFrame& Frame, const TPoint3D& Base, const TPoint3D& Cursor);

// In Frame: X and Y rounded to multiples of the spacings (half to even), Z
// kept; back in world coordinates. The spacings must be positive.
void SnapPointToGrid(TPoint3D& R, const TUcsFrame& Frame, const TPoint3D& P, double SpacingX, double SpacingY);

// A typed number: trimmed, "," read as "." when CommaIsDecimal, then a
// floating-point number with "." as the decimal separator and no thousands
// separator. Value is 0 when the text is not one.
bool ParseInputNumber(std::string_view Text, bool CommaIsDecimal, double& Value);
