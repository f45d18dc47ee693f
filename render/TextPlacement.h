// Placement of text runs on a y-down screen, and the arithmetic between
// bulges and arc descriptions.
//
// The placement routines build affine records (TAffineMatrix2D, see
// render/CADRenderContext.h, where MakeRotationTranslation2D, ApplyAffine2D
// and AffineAngle2D live) that take a point (u, v) of a text run laid out
// from its top-left corner, u to the right and v downwards, to screen pixels.
//
// A bulge b of a segment from P1 to P2 is tan(theta / 4), theta the included
// angle of the arc, positive for counter-clockwise arcs. Only X and Y of the
// points take part; the Z of the start point is carried into computed end
// points. Angles are radians. Each bulge routine answers true on success; on
// false its bulge (or angle) output is 0.
#pragma once

#include "core/Geometry.h"
#include "render/CADRenderContext.h"

// The record that puts a run's baseline start at (X, Y): turned by AngleDeg
// counter-clockwise on screen, stretched by WidthFactor (1 when 0 or less),
// slanted by ObliqueDeg, mirrored along the run (MirrorX) or across it
// (UpsideDown). H is the text ascent; L and N are extra offsets along and
// across the run.
void TextPlacementMatrix(TAffineMatrix2D& M, double X, double Y, double AngleDeg, double WidthFactor,
                         double ObliqueDeg, bool MirrorX, bool UpsideDown, double H, double L, double N);

// Offset (DX along the run, DY across it, upwards positive) that moves the
// alignment point of a run of the given Width, Height and Descent to the
// baseline start. HAlign: 0 left, 1 centre, 2 right, 4 middle; VAlign: 0
// baseline, 1 bottom, 2 middle, 3 top.
void TextAlignmentOffset(int HAlign, int VAlign, bool MirrorX, bool UpsideDown, double& DX, double& DY,
                         double Width, double Height, double Descent, double WidthFactor);

// Length and direction of P1 -> P2 (both always written); true when the
// length exceeds 1e-9.
bool SegmentLengthAndAngle(const TPoint3D& P1, const TPoint3D& P2, double& Len, double& Angle);
// A in (-pi, pi].
double NormalizeRadians(double A);
bool BulgeFromIncludedAngle(double& Bulge, double Theta);
// The arc from P1 to P2 that leaves P1 in the direction Tangent.
bool BulgeFromStartTangent(const TPoint3D& P1, const TPoint3D& P2, double& Bulge, double Tangent);
// The arc from P1 to P3 through P2.
bool BulgeFromThreePoints(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3, double& Bulge);
// The counter-clockwise minor arc of the given radius from P1 to P2.
bool BulgeFromRadius(const TPoint3D& P1, const TPoint3D& P2, double& Bulge, double Radius);
// The end of the arc about Center that starts at Start and turns by Theta.
bool ArcEndFromIncludedAngle(const TPoint3D& Start, const TPoint3D& Center, TPoint3D& End, double& Bulge,
                             double Theta);
// The counter-clockwise arc about Center from Start to the ray through DirPoint.
bool ArcEndFromDirectionPoint(const TPoint3D& Start, const TPoint3D& Center, const TPoint3D& DirPoint,
                              TPoint3D& End, double& Bulge);
// Direction of travel at P2 of the arc from P1 with the given bulge.
bool EndTangentFromBulge(const TPoint3D& P1, const TPoint3D& P2, double& Angle, double Bulge);
