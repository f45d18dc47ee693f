// The geometry kernel: points and vectors, point arrays, axis-aligned boxes,
// 4x4 matrices, object coordinate systems, 2-D intersections, the bulge
// convention of polyline arcs, arc and ellipse tessellation, and the view
// record with the world/screen projection and the camera of 3-D views.
//
// Everything here is a plain value type or a free routine. No routine throws,
// none keeps state, and none allocates except the tessellation routines,
// which size their output once. Out parameters (references) are written on
// every path, including the degenerate ones.
//
// Conventions: lengths, determinants and cross products below GeomEpsilon
// count as zero; angles are radians unless a name says Deg; screen points are
// integer pixels with Y growing downwards.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/EnumSet.h"

// ===========================================================================
// Points, arrays, boxes, planes, matrices
// ===========================================================================

// A 3-D point or vector.
struct TPoint3D {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  friend constexpr bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

struct TPoint2D {
  double X = 0.0;
  double Y = 0.0;
  friend constexpr bool operator==(const TPoint2D&, const TPoint2D&) = default;
};

// The platform's integer screen point (pixels, Y down).
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

using TPoint3DArray = std::vector<TPoint3D>;
using TPoint3DArrayOfArray = std::vector<TPoint3DArray>;
using TPoint3DArrayArray = std::vector<TPoint3DArray>;
using TPointArray = std::vector<TPoint>;

// Axis-aligned box. The empty box (BoxReset) has every Min at the largest
// finite double and every Max at its negative, so that including a first
// point replaces both corners.
struct TBoundingBox {
  double MinX = 0.0;
  double MinY = 0.0;
  double MinZ = 0.0;
  double MaxX = 0.0;
  double MaxY = 0.0;
  double MaxZ = 0.0;
  friend constexpr bool operator==(const TBoundingBox&, const TBoundingBox&) = default;
};

// The plane A*x + B*y + C*z + D = 0; a point with A*x + B*y + C*z + D >= 0 is
// on its positive side.
struct TPlane {
  double A = 0.0;
  double B = 0.0;
  double C = 0.0;
  double D = 0.0;
  friend constexpr bool operator==(const TPlane&, const TPlane&) = default;
};

// 4x4 matrix, row-major M[row][column]. Points are column vectors: a
// transform computes M * (x, y, z, 1), so the translation sits in the fourth
// column (M[0][3], M[1][3], M[2][3]) and the fourth row is the homogeneous row.
// A default-constructed matrix is all zeros.
struct TMatrix {
  double M[4][4] = {};
  friend constexpr bool operator==(const TMatrix&, const TMatrix&) = default;
};

inline constexpr TMatrix IdentityMatrix{{{1.0, 0.0, 0.0, 0.0},
                                         {0.0, 1.0, 0.0, 0.0},
                                         {0.0, 0.0, 1.0, 0.0},
                                         {0.0, 0.0, 0.0, 1.0}}};

// A face of a polyface mesh: four vertex numbers counted from 1 (a fourth
// number of 0 makes a triangle), the visibility of the edge that starts at
// each corner, and the face colour ($20000000: no colour of its own).
struct TPolyfaceFaceRec {
  std::int32_t Index[4] = {0, 0, 0, 0};
  bool Visible[4] = {false, false, false, false};
  std::int32_t Color = 0;
};
using TPolyfaceFaceArray = std::vector<TPolyfaceFaceRec>;

// The zero tolerance of the geometry routines.
inline constexpr double GeomEpsilon = 1e-12;

// ===========================================================================
// Point and vector arithmetic (inline: they run per vertex)
// ===========================================================================

constexpr TPoint3D MakePoint3D(double X, double Y, double Z = 0.0) { return TPoint3D{X, Y, Z}; }

constexpr TPoint3D PointAdd(const TPoint3D& A, const TPoint3D& B) {
  return TPoint3D{A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

constexpr TPoint3D PointSub(const TPoint3D& A, const TPoint3D& B) {
  return TPoint3D{A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

constexpr TPoint3D VectorScale(const TPoint3D& V, double F) { return TPoint3D{V.X * F, V.Y * F, V.Z * F}; }

constexpr double DotProduct(const TPoint3D& A, const TPoint3D& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

constexpr TPoint3D CrossProduct(const TPoint3D& A, const TPoint3D& B) {
  return TPoint3D{A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

inline double VectorLength(const TPoint3D& V) { return std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z); }

constexpr double DistanceSquared3D(const TPoint3D& A, const TPoint3D& B) {
  const double dx = A.X - B.X, dy = A.Y - B.Y, dz = A.Z - B.Z;
  return dx * dx + dy * dy + dz * dz;
}

inline double Distance3D(const TPoint3D& A, const TPoint3D& B) { return std::sqrt(DistanceSquared3D(A, B)); }

// Distance in X and Y; Z is ignored.
inline double Distance2D(const TPoint3D& A, const TPoint3D& B) {
  const double dx = A.X - B.X, dy = A.Y - B.Y;
  return std::sqrt(dx * dx + dy * dy);
}

// V / |V|; the zero vector when |V| < GeomEpsilon.
inline TPoint3D VectorNormalize(const TPoint3D& V) {
  const double len = VectorLength(V);
  if (len < GeomEpsilon) return TPoint3D{};
  return TPoint3D{V.X / len, V.Y / len, V.Z / len};
}

// |A - B| < GeomEpsilon.
constexpr bool NearlyEqual(double A, double B) {
  const double d = A - B;
  return (d < 0.0 ? -d : d) < GeomEpsilon;
}

// ===========================================================================
// Boxes (all comparisons inclusive: touching boxes overlap)
// ===========================================================================

// Makes the box empty (Min = +largest double, Max = -largest double).
inline void BoxReset(TBoundingBox& Box) {
  constexpr double big = std::numeric_limits<double>::max();
  Box = TBoundingBox{big, big, big, -big, -big, -big};
}

// Sets all six coordinates to 0.
inline void BoxClear(TBoundingBox& Box) { Box = TBoundingBox{}; }

// MaxX < MinX or MaxY < MinY or MaxZ < MinZ.
constexpr bool BoxIsEmpty(const TBoundingBox& Box) {
  return Box.MaxX < Box.MinX || Box.MaxY < Box.MinY || Box.MaxZ < Box.MinZ;
}

// An empty box becomes the single point P; otherwise the box grows to P.
inline void BoxIncludePoint(TBoundingBox& Box, const TPoint3D& P) {
  if (BoxIsEmpty(Box)) {
    Box = TBoundingBox{P.X, P.Y, P.Z, P.X, P.Y, P.Z};
    return;
  }
  if (P.X < Box.MinX) Box.MinX = P.X;
  if (P.Y < Box.MinY) Box.MinY = P.Y;
  if (P.Z < Box.MinZ) Box.MinZ = P.Z;
  if (P.X > Box.MaxX) Box.MaxX = P.X;
  if (P.Y > Box.MaxY) Box.MaxY = P.Y;
  if (P.Z > Box.MaxZ) Box.MaxZ = P.Z;
}

constexpr bool BoxContainsPoint(const TBoundingBox& Box, const TPoint3D& P) {
  return P.X >= Box.MinX && P.X <= Box.MaxX && P.Y >= Box.MinY && P.Y <= Box.MaxY && P.Z >= Box.MinZ &&
         P.Z <= Box.MaxZ;
}

constexpr bool BoxesIntersect2D(const TBoundingBox& A, const TBoundingBox& B) {
  return A.MaxX >= B.MinX && A.MinX <= B.MaxX && A.MaxY >= B.MinY && A.MinY <= B.MaxY;
}

constexpr bool BoxesIntersect(const TBoundingBox& A, const TBoundingBox& B) {
  return BoxesIntersect2D(A, B) && A.MaxZ >= B.MinZ && A.MinZ <= B.MaxZ;
}

// Inner lies within Outer in X and Y.
constexpr bool BoxContainsBox2D(const TBoundingBox& Outer, const TBoundingBox& Inner) {
  return Inner.MinX >= Outer.MinX && Inner.MinY >= Outer.MinY && Inner.MaxX <= Outer.MaxX &&
         Inner.MaxY <= Outer.MaxY;
}

// ===========================================================================
// Matrices
// ===========================================================================

// A x B.
TMatrix MatrixMultiply(const TMatrix& A, const TMatrix& B);
TMatrix MatrixTranslation(const TPoint3D& V);
// Counter-clockwise rotation about Z by Angle radians.
TMatrix MatrixRotationZ(double Angle);
// The diagonal (Sx, Sy, Sz, 1).
TMatrix MatrixScaling3(double Sx, double Sy, double Sz);
TMatrix MatrixScaling3(const TPoint3D& S);
// MatrixScaling3(F, F, F).
TMatrix MatrixScaling(double F);
// The inverse by cofactors; the identity when |det| < GeomEpsilon.
TMatrix MatrixInverse(const TMatrix& M);
// (x, y, z, w) = M * (P, 1); x, y, z are divided by w only when w differs
// from 1 by GeomEpsilon or more and |w| > GeomEpsilon.
TPoint3D TransformPoint(const TMatrix& M, const TPoint3D& P);
// The same product; W receives w, and x, y, z are divided by w when
// |w| > GeomEpsilon.
TPoint3D TransformPointHomogeneous(const TMatrix& M, const TPoint3D& P, double& W);

// ===========================================================================
// Object coordinate systems (entity normals, DXF group 210)
// ===========================================================================

// |Nx| < 1e-9, |Ny| < 1e-9 and Nz > 0.
bool IsWorldZNormal(const TPoint3D& N);
// The arbitrary-axis rule of DXF: the OCS axes of the normal N. A zero normal
// gives the world axes.
void ArbitraryAxis(const TPoint3D& N, TPoint3D& AX, TPoint3D& AY, TPoint3D& AZ);
TPoint3D OCSToWCS(const TPoint3D& P, const TPoint3D& N);
TPoint3D WCSToOCS(const TPoint3D& P, const TPoint3D& N);

// ===========================================================================
// 2-D intersections and projections (input Z ignored, computed Z = 0)
// ===========================================================================

// The infinite lines AB and CD meet at P = A + T*(B - A) = C + U*(D - C).
// False (P = origin, T = U = 0) when the lines are parallel or degenerate.
// No range test: callers test T and U.
bool LineIntersection2D(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& D,
                        TPoint3D& P, double& T, double& U);

// Intersections of the infinite line AB with a circle: 0, 1 (tangent) or 2,
// P = A + T*(B - A), T1 < T2. Outputs not computed are the origin and 0.
int LineCircleIntersection2D(const TPoint3D& A, const TPoint3D& B, const TPoint3D& Centre, double Radius,
                             TPoint3D& P1, TPoint3D& P2, double& T1, double& T2);

// Intersections of two circles: 0, 1 (touching) or 2. Coincident centres
// give 0. Outputs not computed are the origin.
int CircleCircleIntersection2D(const TPoint3D& C1, const TPoint3D& C2, double R1, double R2, TPoint3D& P1,
                               TPoint3D& P2);

// The point of segment AB nearest to P, with its parameter T in [0, 1]. A
// degenerate segment gives A itself (Z included) and T = 0.
TPoint3D ClosestPointOnSegment2D(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B, double& T);

// Even-odd test of a screen point against a closed polygon (the last vertex
// joins the first). An empty polygon gives false.
bool PointInPolygonScreen(const TPoint& Pt, const TPointArray& Poly);

// ===========================================================================
// Bulges, arcs and tessellation
//
// The bulge of a polyline segment is tan(theta/4) of its signed included
// angle; a positive bulge is a counter-clockwise arc from the first point to
// the second.
// ===========================================================================

// The arc of a bulged segment. Radius carries the sign of the bulge. A bulge
// of (nearly) 0 gives the origin and zeros; coincident points give P1 and
// zeros. Positive bulges give EndAngle > StartAngle, negative ones
// StartAngle > EndAngle.
void BulgeToArc(const TPoint3D& P1, const TPoint3D& P2, double Bulge, TPoint3D& Centre, double& Radius,
                double& StartAngle, double& EndAngle);

// Distance3D(P1, P2) / (2 sin(2 atan(Bulge))), signed like the bulge; 0 when
// |Bulge| < GeomEpsilon.
double BulgeRadius(const TPoint3D& P1, const TPoint3D& P2, double Bulge);

// Replaces Pts by Segments + 1 points of an arc in the plane parallel to XY
// at Centre's Z. Segments <= 0 picks ceil(r * sweep / 0.02) within
// [4, 10000]. A radius below GeomEpsilon gives the single point Centre.
void TessellateArcXY(TPoint3DArray& Pts, const TPoint3D& Centre, bool CCW, int Segments, double Radius,
                     double StartAngle, double EndAngle);

// The same arc in the plane of Normal through the world point Centre, with
// the OCS axes of the arbitrary-axis rule.
void TessellateArc(TPoint3DArray& Pts, const TPoint3D& Centre, bool CCW, const TPoint3D& Normal, int Segments,
                   double Radius, double StartAngle, double EndAngle);

// The points of one polyline segment: the two end points when
// |Bulge| < 1e-9, otherwise its tessellated arc.
void TessellateBulgeSegment(TPoint3DArray& Pts, const TPoint3D& P1, const TPoint3D& P2, int Segments,
                            double Bulge);

// An elliptical arc in the plane parallel to XY. Segments are per full turn
// (72 when below 1); the parameters are eccentric-anomaly angles.
void TessellateEllipseArc(TPoint3DArray& Pts, const TPoint3D& Centre, int Segments, double RadiusX,
                          double RadiusY, double RotationDeg, double StartParam, double EndParam);

void TessellateEllipse(TPoint3DArray& Pts, const TPoint3D& Centre, int Segments, double RadiusX, double RadiusY,
                       double RotationDeg);

// The move (Delta = Dst1 - Src1), rotation (Angle, radians, when DoRotate)
// and scale (Factor, only when DoRotate and DoScale) that carry the source
// pair onto the destination pair. Unused outputs are 0 and 1.
void AlignTransform(const TPoint3D& Src1, const TPoint3D& Dst1, const TPoint3D& Src2, const TPoint3D& Dst2,
                    bool DoRotate, bool DoScale, TPoint3D& Delta, double& Angle, double& Factor);

// ===========================================================================
// View state: enumerations, camera, lights, the view record
// ===========================================================================

enum TViewPlane : std::int32_t { vpXY, vpXZ, vpYZ, vpCustom };

enum TProjectionMode : std::int32_t { pmOrthographic, pmPerspective };

enum TCameraMode : std::int32_t { cmOrbit, cmFly };

enum TCanvasState : std::int32_t {
  cstNone,
  cstDrawing,
  cstPointAdding,
  cstSelecting,
  cstMoving,
  cstPanning,
  cstZooming,
  cstRotating,
  cstScaling,
  cstSkewing
};

enum TGridStyle : std::int32_t { gsLines, gsDashed, gsDots, gsCrosses };

enum TGridLineStyle : std::int32_t { glsSolid, glsDash, glsDot, glsCross };

enum TVPClipMode : std::int32_t { vcmRectangle, vcmCircle, vcmPolygon, vcmEntity };

enum TVPBorderStyle : std::int32_t { vbsNone, vbsTicks, vbsCrosses, vbsLadder };

enum TVPCoordMode : std::int32_t { vcWorld, vcLocal };

enum TVPLabelPos : std::int32_t { vlpBelow, vlpAbove };

enum TVPBorderSide : std::int32_t { bsTop, bsBottom, bsLeft, bsRight };
// Bit n of ToBits() is side n: bsTop 1, bsBottom 2, bsLeft 4, bsRight 8.
using TVPBorderSides = velmo::EnumSet<TVPBorderSide>;

// The interactive drawing tools.
enum TDrawTool : std::int32_t {
  dtNone,
  dtPoint,
  dtLine,
  dtArc,
  dtCircle,
  dtEllipse,
  dtRectangle,
  dtPolyline,
  dtPolygon,
  dtBezier,
  dtSpline,
  dtText,
  dtMText,
  dtHatch,
  dt3DFace,
  dtSolid,
  dtArrow,
  dtXLine,
  dtTSLine,
  dtSurveyPoint,
  dtInsert,
  dtMultiline,
  dtMultileader,
  dt3DPolyline,
  dtDimLinear,
  dtDimAligned,
  dtDimAngular,
  dtDimRadius,
  dtDimDiameter,
  dtDimOrdinate,
  dtDimArcLength,
  dtDimBaseline,
  dtDimContinue,
  dtDimJogged,
  dtImage,
  dtPickSectionLine,
  dtViewport,
  dtBoundaryPick,
  dtWipeout,
  dtTable,
  dtOrbit,
  dtSectionPlane,
  dtSectionPlane3Pt,
  dtPickPoint
};

// Point marker styles; PDMODE values in enumeration order are 0, 1, 2, 3, 4,
// 32, 34, 35, 36, 64, 66, 67, 68, 96, 98, 99, 100, 128, 130, 131, 132.
enum TPointStyle : std::int32_t {
  psDot,
  psNone,
  psCross,
  psX,
  psTick,
  psDotCircle,
  psCrossCircle,
  psXCircle,
  psTickCircle,
  psDotSquare,
  psCrossSquare,
  psXSquare,
  psTickSquare,
  psCircleSquare,
  psCrossCircleSquare,
  psXCircleSquare,
  psTickCircleSquare,
  psDotTriangle,
  psCrossTriangle,
  psXTriangle,
  psTickTriangle
};

// Built-in linetypes; ltByLayer defers to the layer.
enum TLineType : std::int32_t {
  ltByLayer,
  ltSolid,
  ltDashed,
  ltDotted,
  ltDashDot,
  ltDashDotDot,
  ltCenter,
  ltPhantom,
  ltHidden
};

// A dash pattern: element lengths in pattern units (positive dash, negative
// gap, 0 a dot) and their count. The elements belong to whoever handed the
// pattern out (a constant table or a linetype entry).
struct TDashPattern {
  const double* Elements = nullptr;
  int Count = 0;
};

// A light of the 3-D view; only the 3-D renderer reads it.
struct TLight {
  TPoint3D Direction;
  double Color[3] = {0.0, 0.0, 0.0};  // red, green, blue in 0..1
  float Intensity = 0.0f;
};
using TLightArray = std::vector<TLight>;

// The camera of a 3-D view. Angles are degrees.
struct TCADCamera {
  TPoint3D Target;          // the point looked at; the projection centre
  double Yaw = 0.0;         // orbit azimuth
  double Pitch = 0.0;       // orbit elevation
  double Distance = 0.0;    // zoom distance of the orbit; not read by the projection
  double Roll = 0.0;        // roll about the viewing axis
  TMatrix ViewMatrix;       // world-to-view rotation: row 0 screen right, row 1 screen up,
                            // row 2 towards the viewer
  TCameraMode Mode = cmOrbit;
  TPoint3D Position;        // fly-mode eye point
  TPoint3D Direction;       // fly-mode look direction
  TPoint3D Up;              // fly-mode up vector
  double FlyYaw = 0.0;      // fly-mode heading turned by mouse look; not read here
  double FlyPitch = 0.0;    // fly-mode pitch turned by mouse look; not read here
};

// Classes of the drawing the view record refers to (non-owning).
class TLinetypeList;
class TAECPointStyleLibrary;
class TCADTextStyleLibrary;
class TCADCanvas;
class TCADDimStyleLibrary;
class TTableStyleLibrary;
class TMLeaderStyleLibrary;
class TSurfaceStyleLibrary;
class TAlignmentStyleLibrary;
class TCivilLabelStyleLibrary;
class TSurveyDatabase;
class TTunnelSectionLineStyleLibrary;
class TAECCPCSectionSheetStyleLibrary;
class TCorridorSectionStyleLibrary;
class TParcelStyleLibrary;

// The view an entity is drawn in, filled afresh by the canvas for every paint
// and passed by reference. Default-constructed, every field is zero, null or
// false. The projection routines read only the view window (the first eight
// fields), Is3D, Camera, Twist, DepthNear and DepthFar.
struct TViewportParams {
  double MinX = 0.0;     // left edge of the view window, world units
  double MaxX = 0.0;     // right edge
  double MinY = 0.0;     // bottom edge
  double MaxY = 0.0;     // top edge
  double ScaleX = 0.0;   // pixels per drawing unit in X
  double ScaleY = 0.0;   // pixels per drawing unit in Y
  double CenterX = 0.0;  // view centre X, the centre of the twist
  double CenterY = 0.0;  // view centre Y
  double LtScale = 0.0;  // global linetype scale (LTSCALE)
  TLinetypeList* Linetypes = nullptr;
  TAECPointStyleLibrary* PointStyleLibrary = nullptr;
  TPointStyle PointStyle = psDot;  // PDMODE
  double PointSize = 0.0;      // PDSIZE
  bool WipeoutFrame = false;
  bool QuickText = false;          // QTEXT
  bool CivilLabelsHidden = false;  // the civil settings do not show labels
  // Style libraries and civil data of the drawing.
  TCADTextStyleLibrary* TextStyles = nullptr;
  TCADCanvas* Canvas = nullptr;
  const void* MultilineStyles = nullptr;  // the multiline style library, untyped here
  TCADDimStyleLibrary* DimStyles = nullptr;
  TTableStyleLibrary* TableStyles = nullptr;
  TMLeaderStyleLibrary* MLeaderStyles = nullptr;
  TSurfaceStyleLibrary* SurfaceStyles = nullptr;
  TAlignmentStyleLibrary* AlignmentStyles = nullptr;
  TAlignmentStyleLibrary* AlignmentLabelStyles = nullptr;  // the same library again
  TCivilLabelStyleLibrary* CivilLabelStyles = nullptr;
  TSurveyDatabase* SurveyDatabase = nullptr;
  TTunnelSectionLineStyleLibrary* TunnelSectionLineStyles = nullptr;
  TAECCPCSectionSheetStyleLibrary* SectionSheetStyles = nullptr;
  TCorridorSectionStyleLibrary* CorridorSectionStyles = nullptr;
  TParcelStyleLibrary* ParcelStyles = nullptr;
  bool Is3D = false;  // projection goes through Camera
  TCADCamera Camera;
  std::int32_t Measurement = 0;   // MEASUREMENT
  bool InLayoutViewport = false;  // drawing model space through a layout viewport
  double ViewportScale = 0.0;     // scale of that viewport; 0 otherwise
  // The layer names frozen in the layout viewport being drawn through (the
  // viewport's own list); untyped here.
  const void* ViewportFrozenLayers = nullptr;
  double CivilScale = 0.0;                // civil drawing-scale denominator
  double Twist = 0.0;                     // view twist, radians
  std::int32_t StationInterval = 0;       // civil station interval
  std::int32_t StationDecimals = 0;       // civil station decimals
  double DepthNear = 0.0;                 // depth range along the view direction
  double DepthFar = 0.0;
  double VisibleZMin = 0.0;               // elevation range of the drawn content,
  double VisibleZMax = 0.0;               // both 0 when unknown
  std::int32_t BackgroundColor = 0;       // red in the low byte
  std::string AnnoScaleName;              // current annotation scale, at most 63 characters
  bool AnnoAllVisible = false;
  double AnnoScaleFactor = 0.0;           // 0 when not applied
  bool AnnoUnitScale = false;             // layout or viewport without its own scale
};

// ===========================================================================
// World <-> screen projection
// ===========================================================================

// World point to screen pixels as doubles. 3-D views project through the
// camera (Plane and Twist ignored); 2-D views take the plane's two
// coordinates and apply the twist about the view centre.
void WorldToScreenFloatEx(const TPoint3D& P, const TViewportParams& View, TViewPlane Plane, double& SX,
                          double& SY);
void WorldToScreenFloat(const TPoint3D& P, const TViewportParams& View, double& SX, double& SY);

// The same, rounded to the nearest pixel (ties to even). Coordinates beyond
// the 32-bit range saturate at its ends; NaN gives 0.
TPoint WorldToScreenEx(const TPoint3D& P, const TViewportParams& View, TViewPlane Plane);
TPoint WorldToScreen(const TPoint3D& P, const TViewportParams& View);

// WorldToScreen, and the normalised depth in [0, 1] of a 3-D view for the
// depth buffer (0 in 2-D views, 0.5 for an empty depth range).
TPoint WorldToScreenDepth(const TPoint3D& P, const TViewportParams& View, float& Depth);

// Screen pixel to world. In 3-D views the point lies in the plane through the
// target spanned by the screen axes, with Z then set to 0; in 2-D views Depth
// is the coordinate along the plane's normal.
TPoint3D ScreenToWorldEx(const TPoint& Pt, const TViewportParams& View, TViewPlane Plane, double Depth = 0.0);
TPoint3D ScreenToWorld(const TPoint& Pt, const TViewportParams& View);

// The unit direction on screen from P1 to P2; (1, 0) when they coincide there.
void ScreenDirection(const TPoint3D& P1, const TPoint3D& P2, const TViewportParams& View, double& DX, double& DY);

// Fits the view window to a Width x Height control (0 means 400 x 300) with
// square pixels, keeping the whole former window visible and its centre.
void FitViewWindow(TViewportParams& View, int Width, int Height);

// Whether stepping from Lo to Hi by Step takes at most MaxSteps steps and the
// step does not vanish at those magnitudes. Guards grid and ruler loops.
bool RangeStepsWithin(double Lo, double Hi, double Step, double MaxSteps);

// ===========================================================================
// Camera matrices and frustum culling
// ===========================================================================

void MatrixPerspective(TMatrix& M, double FovDeg, double Aspect, double Near, double Far);
void MatrixOrtho(TMatrix& M, double Left, double Right, double Bottom, double Top, double Near, double Far);
void MatrixLookAt(TMatrix& M, const TPoint3D& Eye, const TPoint3D& Target, const TPoint3D& Up);

// Rebuilds Camera.ViewMatrix from the orbit angles and roll, or in fly mode
// from Position, Direction and Up.
void UpdateCameraMatrix(TCADCamera& Camera);

// The look-at matrix of an eye at Distance from the target (pitch clamped to
// +-89 degrees, a distance below 1e-6 counting as 1), then rolled.
void OrbitViewMatrix(TMatrix& M, const TCADCamera& Camera, double Distance);

// Turns rows 0 and 1 of M by RollDeg degrees about the viewing axis.
void ApplyCameraRoll(TMatrix& M, double RollDeg);

// The six planes (left, right, bottom, top, near, far) of a combined
// projection-view matrix, normalised. Nothing is written when Planes has
// fewer than six slots.
void ExtractFrustumPlanes(const TMatrix& M, std::span<TPlane> Planes);

// Divides A, B, C and D by |(A, B, C)| when that exceeds GeomEpsilon.
void NormalizePlane(TPlane& Plane);

// False when the box lies wholly on the negative side of one of the planes.
bool BoxInFrustum(std::span<const TPlane> Planes, const TBoundingBox& Box);
