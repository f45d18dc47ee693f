// TCADShape: one shape of an SHX shape file placed at a point (its only
// vertex), with a size, a rotation, a width factor and an obliquing angle.
// It comes from DXF, DWG and the native format. Its strokes come from the
// program's shape registry (render/SHXParser.h); a shape that cannot be
// found draws a placeholder diamond, so the entity can still be seen,
// picked and erased.
#pragma once

#include <cstdint>
#include <string>

#include "entities/DrawObject.h"

class TSHXShape;

class TCADShape : public TDrawObject {
 public:
  // The virtual constructor: no vertex, the defaults below.
  explicit TCADShape(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  TCADShape(IEntityOwner* AOwner, const TPoint3D& InsertionPoint);

  double Size = 1.0;         // the height drawn, drawing units
  double Rotation = 0.0;     // degrees
  double WidthFactor = 1.0;  // stretch along the shape's own X
  double Oblique = 0.0;      // degrees: X slanted by Y tan(Oblique)
  std::int32_t ShapeIndex = 0;
  std::string ShapeName;
  std::string ShapeFile;  // empty: any loaded file

  // Vertex 0, or the origin when there is none.
  TPoint3D GetInsertPoint() const;
  // Replaces vertex 0 (appends it when there is none), then the bounds.
  void SetInsertPoint(const TPoint3D& P);
  // The shape drawn: by name in ShapeFile, by ShapeIndex in ShapeFile, and
  // without a file by ShapeIndex in "ltypeshp.shx"; nullptr without a shape
  // registry or when none is found.
  const TSHXShape* FindShape() const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  bool DoHitTestInside(const TPoint& ScreenPt) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
  // The vertex grown by Size (1 when below 1e-9) each way in X and Y.
  void UpdateBounds() override;
  // The base snapshot followed by Size and Rotation (doubles).
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
  // Size scaled, the rotation added to Rotation, then the vertex mapped.
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }

 private:
  void DrawShapePlaceholder(TCADRenderContext& RC, const TViewportParams& View);
};

// Registers the kind under "Shape" in the entity class registry.
void RegisterShapeEntityClass();
