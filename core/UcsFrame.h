// User coordinate system frames: the frame record that every conversion
// between UCS and world coordinates uses, and the pure frame functions that
// build, compare, rotate and apply frames.
//
// A frame is right-handed: Z = X cross Y. The builders keep the axes unit
// length and mutually perpendicular; the record itself does not enforce it.
// Nothing here draws, prompts or records undo steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Geometry.h"

// A user coordinate system. Default-constructed it is the world frame.
struct TUcsFrame {
  TPoint3D Origin;                 // origin in world coordinates
  TPoint3D XAxis{1.0, 0.0, 0.0};  // unit X direction in world coordinates
  TPoint3D YAxis{0.0, 1.0, 0.0};  // unit Y direction
  TPoint3D ZAxis{0.0, 0.0, 1.0};  // unit Z direction (X cross Y)
  std::string Name;                // empty for an unnamed UCS
  // Orthographic kind: 0 none, 1 Top, 2 Bottom, 3 Front, 4 Back, 5 Left,
  // 6 Right.
  std::int32_t Ortho = 0;
};

// The frame and angle conventions typed coordinates are read in.
struct TCoordInputContext {
  TUcsFrame Ucs;               // UCS of the typed coordinates
  double AngBase = 0.0;        // ANGBASE, degrees
  std::int32_t AngDir = 0;     // ANGDIR: 1 = angles run clockwise
  std::int32_t AUnits = 0;     // AUNITS: 0 decimal degrees, 4 surveyor's units, ...
};

// ---------------------------------------------------------------------------
// Frame functions. Out parameters are written in full, name and kind
// included.
// ---------------------------------------------------------------------------

void InitWorldUcsFrame(TUcsFrame& F);
// Origin and axes match the world values componentwise within 1e-12
// (inclusive); name and kind are ignored.
bool IsWorldUcsFrame(const TUcsFrame& F);
// ZAxis matches (0, 0, 1) componentwise within 1e-9: the UCS XY plane is
// parallel to the world XY plane.
bool IsPlanUcsFrame(const TUcsFrame& F);
// Origin and axes match componentwise within 1e-12; names and kinds ignored.
bool SameUcsFrame(const TUcsFrame& A, const TUcsFrame& B);

// V.X * XAxis + V.Y * YAxis + V.Z * ZAxis (no origin).
void UcsDirToWorld(TPoint3D& R, const TUcsFrame& F, const TPoint3D& V);
// (V . XAxis, V . YAxis, V . ZAxis) (no origin).
void WorldDirToUcs(TPoint3D& R, const TUcsFrame& F, const TPoint3D& V);
void UcsToWorld(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P);
void WorldToUcs(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P);

// atan2(XAxis.Y, XAxis.X), radians in (-pi, pi].
double UcsFrameXAngle(const TUcsFrame& F);
// The horizontal direction of new dimensions, degrees in [0, 360): 0 for an
// X axis at 0 (within 1e-12), -a for a negative angle a, else 360 - a.
double UcsHorizontalDirection(const TUcsFrame& F);

// The world frame moved to Origin and turned by Angle (radians) about Z;
// unnamed, kind 0.
void MakeRotatedUcsFrame(TUcsFrame& F, const TPoint3D& Origin, double Angle);
// Src turned about its own Z axis: X := normalise(X cos + Y sin),
// Y := normalise(Z x X). Name cleared, kind kept.
void RotateUcsFrameAboutZ(TUcsFrame& F, const TUcsFrame& Src, double Angle);
// Src turned about its X axis (Axis 0) or its Y axis (any other value). Name
// cleared, kind 0.
void RotateUcsFrameAboutAxis(TUcsFrame& F, const TUcsFrame& Src, std::int32_t Axis, double Angle);
// Src moved to NewOrigin with its X axis towards XPoint (projected into Src's
// XY plane); Z kept. False (F = copy of Src) when that direction vanishes.
bool MakeUcsFrameByXPoint(const TUcsFrame& Src, const TPoint3D& NewOrigin, const TPoint3D& XPoint,
                          TUcsFrame& F);
// The frame at Origin with X towards XPoint and YPoint on its positive Y
// side. False (F = world frame) for coincident or collinear points.
bool MakeUcsFrameFrom3Points(const TPoint3D& Origin, const TPoint3D& XPoint, const TPoint3D& YPoint,
                             TUcsFrame& F);
// As MakeUcsFrameFrom3Points with XDir and YDir taken as directions.
bool MakeUcsFrame(const TPoint3D& Origin, const TPoint3D& XDir, const TPoint3D& YDir, TUcsFrame& F);
// The frame at Origin whose axes the arbitrary-axis rule gives for ZDir.
// False (F = world frame) for a vanishing ZDir.
bool MakeUcsFrameFromZAxis(const TPoint3D& Origin, const TPoint3D& ZDir, TUcsFrame& F);
// One of the six orthographic frames (Kind 1 Top ... 6 Right; any other
// value Top) in the axes of Base, its origin moved Depth along the new Z.
void MakeOrthoUcsFrame(TUcsFrame& F, const TUcsFrame& Base, std::int32_t Kind, double Depth);
// The snap and grid frame: Src turned by Angle about its Z axis with its
// origin at the UCS point (Base.X, Base.Y, 0); name and kind of Src kept.
void MakeSnapUcsFrame(TUcsFrame& F, const TUcsFrame& Src, const TPoint2D& Base, double Angle);
// Where the line through P along Dir meets F's XY plane lifted by Elevation
// along F.ZAxis; the perpendicular foot of P on that plane when Dir is
// nearly parallel to it (|Dir . ZAxis| < 0.001).
void ProjectToUcsPlane(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P, const TPoint3D& Dir,
                       double Elevation);

// World frame, AngBase 0, AngDir 0, AUnits 0.
void InitCoordInputContext(TCoordInputContext& C);

