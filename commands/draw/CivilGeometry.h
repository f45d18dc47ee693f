// The plan geometry of the civil drafting commands: the end of a line or arc
// with its direction, a point on one with its tangent, the arc that leaves a
// point on a given tangent, the curve entries (tangent, chord, delta, length,
// external, mid-ordinate, degree of curve) and the curve between two tangent
// lines. Angles are radians counter-clockwise from +X unless said otherwise;
// 1e-12 is the zero tolerance; directions are plan unit vectors (Z 0).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Geometry.h"

class TCADArc;
class TCADCanvas;
class TCADLine;
class TDrawObject;

// An arc through the three points with the current colour, line weight and
// layer; not yet added.
std::unique_ptr<TCADArc> NewCurrentArc(TCADCanvas* Canvas, const TPoint3D& StartPoint, const TPoint3D& MidPoint,
                                       const TPoint3D& EndPoint);
// The plan unit tangent of a circle about Centre at P, in the direction of
// travel; the zero vector when P lies on the centre.
TPoint3D ArcTangentAt(const TPoint3D& Centre, const TPoint3D& P, bool CounterClockwise);
// The end of a line or arc nearer the pick, the direction out of the object
// there, and whether the object, followed to that end, turns clockwise.
bool EndOfObject(const TDrawObject* Entity, const TPoint3D& PickPoint, TPoint3D& EndPoint, TPoint3D& Direction,
                 bool& EndTurnsRight);
// The foot of the pick on a line (extended) or on an arc's circle, with the
// tangent there.
bool PointOnObject(const TDrawObject* Entity, const TPoint3D& PickPoint, TPoint3D& Point, TPoint3D& Tangent);
// The arc of radius R and central angle Delta that leaves P along U, turning
// right or left: its mid point, end point (both with P's Z) and the end
// direction.
void CurveFromTangent(const TPoint3D& P, const TPoint3D& U, bool TurnRight, double R, double Delta,
                      TPoint3D& MidPoint, TPoint3D& EndPoint, TPoint3D& EndDirection);

// --- Curve entries off the end of an object -------------------------------------------
// 0 Tangent, 1 Chord, 2 Delta, 3 Length, 4 External, 5 Mid-ordinate.
bool CurveEntryKind(std::string_view Keyword, int& Kind);
std::string CurveEntryPrompt(int Kind, const std::string& AngleUnitName);
// The central angle of a curve of radius R from an entry value V (Delta in
// degrees); False when no curve results.
bool DeltaFromEntry(int Kind, double V, double R, double& Delta);
// The radius of a degree of curve D (degrees): 100 units of arc, or a
// 100-unit chord, subtend D; 0 when none.
double DegreeToRadius(bool ChordDefinition, double D);

// --- Curves between two tangents -------------------------------------------------------
// 0 Radius, 1 Tangent, 2 External, 3 Degree, 4 Chord, 5 Length, 6 Mid-ordinate.
bool TwoTangentEntryKind(std::string_view Keyword, int& Kind);
std::string TwoTangentEntryPrompt(int Kind);
// The radius of the curve of central angle Delta from an entry value; 0
// when none results.
double RadiusFromEntry(int Kind, double V, double Delta);
// The crossing of the two lines (Z of line 1's first vertex) and each line's
// unit direction from there toward where it was picked.
bool TangentIntersection(const TCADLine& Line1, const TCADLine& Line2, const TPoint3D& Pick1,
                         const TPoint3D& Pick2, TPoint3D& PI, TPoint3D& Direction1, TPoint3D& Direction2);
// How far the line reaches from the PI along D.
double FarthestAlongTangent(const TCADLine& Line, const TPoint3D& PI, const TPoint3D& D);
// The end of the line nearer the PI (along D) moves to Q in X and Y.
void MoveNearEndTo(TCADLine& Line, const TPoint3D& PI, const TPoint3D& D, const TPoint3D& Q);
// The tangent points and the mid point of the curve of radius R between the
// tangents from PI along D1 and D2 that meet at PIAngle.
void CurveBetweenTangents(const TPoint3D& PI, const TPoint3D& D1, const TPoint3D& D2, double R, double PIAngle,
                          TPoint3D& TC, TPoint3D& MidPoint, TPoint3D& CT);
