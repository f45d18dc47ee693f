// TCADEllipse: a full ellipse or an elliptical arc. Vertex 0 is the centre;
// the two semi-axes, the rotation of the own X axis (degrees, from world X,
// counter-clockwise) and the start and end parameters (eccentric angles,
// radians) are fields. The point at parameter t is the centre plus the
// rotated (RadiusX cos t, RadiusY sin t); the arc runs counter-clockwise from
// StartParam to EndParam, and every curve point has the centre's Z. Either
// radius may be the larger: the major axis exists only in the DXF form
// (GetAxes).
//
// An ellipse without a vertex or with a radius below 1e-12 is degenerate: it
// draws nothing, writes nothing, and its bounds are the centre alone.
#pragma once

#include "entities/DrawObject.h"

class TCADEllipse : public TDrawObject {
 public:
  // The virtual constructor: no vertex, radii and rotation 0, full turn.
  explicit TCADEllipse(IEntityOwner* AOwner);
  TCADEllipse(IEntityOwner* AOwner, const TPoint3D& Center, double ARadiusX, double ARadiusY, double ARotation);

  double RadiusX = 0.0;
  double RadiusY = 0.0;
  double Rotation = 0.0;  // degrees
  double StartParam = 0.0;
  double EndParam = 0.0;  // 2 pi after construction

  // Vertex 0, or the origin without one.
  TPoint3D GetCenter() const;
  // Replaces vertex 0 (appends it when there is none), then UpdateBounds.
  void SetCenter(const TPoint3D& P);
  // Parameters closer than 1e-12 give the full turn 0 .. 2 pi; otherwise
  // both are stored as passed. Then UpdateBounds.
  void SetArcAngles(double AStartParam, double AEndParam);
  // EndParam - StartParam raised by 2 pi while not positive, capped at 2 pi.
  double GetSweep() const;
  // The sweep is at least 2 pi - 1e-9.
  bool IsFull() const;
  // The DXF parameters: StartParam and StartParam + sweep, both lowered by
  // pi/2 when RadiusY > RadiusX, then moved by whole turns until the start
  // lies in [0, 2 pi) (the end may lie above 2 pi).
  void GetAngleRange(double& DxfStart, double& DxfEnd) const;
  // The DXF major-axis vector (relative to the centre) and minor/major ratio
  // (1 when the major radius is not above 1e-12).
  void GetAxes(double& MajorX, double& MajorY, double& Ratio) const;
  // The perimeter (Ramanujan's second approximation) or the arc length (360
  // segments per turn, measured in X and Y).
  double GetLength() const;
  // The area of the full ellipse, or of the segment between arc and chord.
  double GetArea() const;
  // The point at parameter T.
  TPoint3D PointAtParam(double T) const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  std::unique_ptr<TDrawObject> Clone() override;
  // The centre turns about Base and Rotation grows by Angle.
  void Rotate(const TPoint3D& Base, double Angle) override;
  // The centre is scaled about Base and the radii by |Factor|; a negative
  // factor (a turn by half a circle) moves an arc's parameters by pi.
  void Scale(const TPoint3D& Base, double Factor) override;
  // The whole curve through M: the centre is mapped, and the image of the
  // two semi-axes (by the linear part of M in X and Y) gives the new axes,
  // rotation and parameters; a mirroring map reverses the arc.
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  // ELLIPSE, then the inline fill as a HATCH entity.
  void WriteDXF(TDXFWriter& W) override;
  // The base XData, except when WriteDXF wrote it already (before the fill
  // HATCH, so that a reader gives it to the ellipse).
  void WriteXData(TDXFWriter& W) override;
  // Five grips, with ax and ay the own axes: c, c + RadiusX ax,
  // c + RadiusY ay, c - RadiusX ax, c - RadiusY ay (all at the centre's Z).
  void GetGripPoints(TPoint3DArray& Pts) override;
  // 0 moves the centre; 1 and 3 set RadiusX, 2 and 4 RadiusY to the distance
  // of P from the centre along that axis (a distance not above 1e-12 keeps
  // the radius).
  void MoveGrip(int Index, const TPoint3D& P) override;
  // 72 segments per full turn; empty without a vertex.
  void GetTessellation(TPoint3DArray& Pts) override;
  // The exact box of the curve: the arc's ends and the extreme points of the
  // ellipse that lie on the arc.
  void UpdateBounds() override;
  // The base snapshot, then the five doubles RadiusX, RadiusY, Rotation,
  // StartParam, EndParam.
  void SaveToStream(TStream& S) override;
  // Radii * |ScaleFactor|, Rotation + Rotation argument (radians), then the
  // base mapping of the centre.
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }
  void LoadFromStream(TStream& S) override;
};

namespace velmo {
// The on-screen segment count per full turn: half a segment per pixel of the
// larger radius (ties to even), within 8 .. 72.
int EllipseScreenSegments(double RadiusX, double RadiusY, double PixelScale);
}  // namespace velmo
