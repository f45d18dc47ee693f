// The geometry under MASSPROP: a closed entity as a list of boundary
// segments (straight lines, circular arcs, elliptical arcs) with its extent,
// and each segment's share of the area integrals by Green's theorem, taken by
// five-point Gauss-Legendre quadrature. Only X and Y take part.
//
// The sums are taken about a reference point (RefX, RefY) that the caller
// chooses near the shape (MASSPROP takes the lower-left corner of the
// selection's box), so the higher moments stay free of cancellation. A
// boundary traversed counter-clockwise gives positive area integrals,
// clockwise negative ones; Length is always positive.
#pragma once

#include <vector>

#include "core/Geometry.h"

class TDrawObject;

// One boundary segment.
struct TMassSeg {
  int Kind = 0;  // 0 straight, 1 circular arc, 2 elliptical arc
  TPoint3D StartPoint{};
  TPoint3D EndPoint{};
  double CenterX = 0.0;
  double CenterY = 0.0;
  double Radius = 0.0;
  double MajorRadius = 0.0;
  double MinorRadius = 0.0;
  double Rotation = 0.0;    // radians, direction of the major axis
  double StartAngle = 0.0;  // radians, start of the arc's parameter
  double Sweep = 0.0;       // radians, signed, positive counter-clockwise
};
using TMassSegArray = std::vector<TMassSeg>;

struct TBox2D {
  bool Valid = false;
  double MinX = 0.0;
  double MinY = 0.0;
  double MaxX = 0.0;
  double MaxY = 0.0;
};

// The seven sums of one boundary about (RefX, RefY), with l = x - RefX and
// m = y - RefY.
struct TMassSums {
  double Area = 0.0;   // integral of dA
  double SumX = 0.0;   // integral of l dA
  double SumY = 0.0;   // integral of m dA
  double SumYY = 0.0;  // integral of m^2 dA
  double SumXX = 0.0;  // integral of l^2 dA
  double SumXY = 0.0;  // integral of l m dA
  double Length = 0.0;
};

// The boundary segments of a closed entity (its kind's row in QueryKinds.h),
// Box grown by its extent. False, Segs empty, when the entity encloses no
// area.
bool BuildMassSegments(TDrawObject* Entity, TMassSegArray& Segs, TBox2D& Box);
// One polyline segment from P0 to P1 with its bulge: a circular arc when
// |Bulge| and the chord are at least 1e-12, else straight.
TMassSeg MassSegmentFromBulge(const TPoint3D& P0, const TPoint3D& P1, double Bulge);
// Adds one segment's contributions to Sums.
void IntegrateMassSegment(const TMassSeg& Seg, TMassSums& Sums, double RefX, double RefY);
// The first point sets the box, later points widen it.
void ExtendBox2D(TBox2D& Box, double X, double Y);
// Widens Box by a circular arc: its ends and the quadrant points it passes.
void ExtendBoxByArc(TBox2D& Box, const TMassSeg& Seg);

namespace velmo {

// Building blocks for the kinds' rows.
// A full circle: one arc of sweep 2 pi; False for a radius of 0 or less.
bool MassSegmentsOfCircle(double CX, double CY, double Radius, TMassSegArray& Segs, TBox2D& Box);
// A full ellipse from its centre, major-axis vector and minor-to-major
// ratio; False when the minor radius is 0 or less.
bool MassSegmentsOfEllipse(double CX, double CY, double MajorX, double MajorY, double Ratio, TMassSegArray& Segs,
                           TBox2D& Box);
// A closed ring of points (a last point repeating the first within 1e-12 is
// dropped) as straight segments, the closing one included; False with two
// points or fewer, or when the ring's shoelace sum is 1e-12 or less.
bool MassSegmentsOfRing(const TPoint3DArray& Points, TMassSegArray& Segs, TBox2D& Box);

}  // namespace velmo
