// TCADInsert: a block reference. It shows the entities of a block definition
// (TCADBlock) at its insertion point (vertex 0), scaled, rotated and repeated
// as a rectangular array, and carries its own attribute texts.
//
// The block is kept by name and looked up in the owning drawing on every use
// (velmo::InsertBlockLookupHook, which the drawing document installs). Drawing paints a cache of transformed
// copies of the block's entities, built once per change; Explode hands out
// independent copies of the same kind. A block that refers to itself, directly
// or through other blocks, is cut off at kMaxInsertNesting levels, so a file
// that brings such a cycle in cannot make drawing, bounds or meshing recurse
// without end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/ObjectList.h"
#include "entities/DrawObject.h"
#include "render/MeshSource.h"

class TCADBlock;

namespace velmo {
// The block definition of that name (case ignored) in the drawing Owner, or
// nullptr. Entities sit below the drawing document, so the document sets
// this when its first drawing is made; unset, no reference finds a block.
extern std::function<TCADBlock*(IEntityOwner* Owner, std::string_view Name)> InsertBlockLookupHook;
}  // namespace velmo

// Deepest chain of references inside references that is drawn, measured or
// meshed; deeper levels show nothing.
inline constexpr int kMaxInsertNesting = 32;
// Largest row and column count a reference keeps; larger values are clamped
// where they are set (readers, commands).
inline constexpr std::int32_t kMaxInsertArrayCount = 32767;

class TCADInsert : public TDrawObject, public IMeshSource {
 public:
  // The virtual constructor: no vertex, no block name.
  explicit TCADInsert(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  // One vertex at InsertionPoint, the defaults below.
  TCADInsert(IEntityOwner* AOwner, const TPoint3D& InsertionPoint, std::string_view ABlockName);
  ~TCADInsert() override;

  std::string BlockName;             // referenced definition ("blockName")
  std::int32_t MeshStamp = -1;       // ModCount at the last successful GetMesh
  double ScaleX = 1.0;               // ("scaleX")
  double ScaleY = 1.0;               // ("scaleY")
  double ScaleZ = 1.0;               // ("scaleZ"); used by the mesh only
  double Rotation = 0.0;             // degrees, counter-clockwise ("rotation")
  std::int32_t ColumnCount = 1;      // below 1: no copies in that direction ("columnCount")
  std::int32_t RowCount = 1;         // ("rowCount")
  double ColumnSpacing = 0.0;        // along the rotated X axis ("columnSpacing")
  double RowSpacing = 0.0;           // along the rotated Y axis ("rowSpacing")
  double LinearPart[4] = {0, 0, 0, 0};  // a, b, c, d (row-major) when HasLinearPart
  bool HasLinearPart = false;        // set on the copies of nested references only
  TDrawObjectArray BlockEntities;    // the cache of transformed copies, owned
  bool BlockEntitiesValid = false;
  TDrawObjectList Attributes{true};  // the attribute texts (TCADText with a tag), owned

  // The definition of BlockName in the owning drawing; nullptr without owner.
  TCADBlock* FindBlockDef() const;

  // The linear part of the block transform: from the scales and Rotation, or
  // LinearPart when HasLinearPart is set.
  void GetLinearPart(double& A, double& B, double& C, double& D) const;
  // Stores an explicit linear part (nested copies) and marks the cache stale.
  void SetLinearPart(double A, double B, double C, double D);
  // Block point P (BasePoint the block's origin) to world; no cell offset.
  void BlockToWorld(TPoint3D& W, const TPoint3D& P, const TPoint3D& BasePoint) const;
  // The inverse in X-Y (Z becomes the base point's); false on a singular
  // linear part, P then unchanged.
  bool WorldToBlock(const TPoint3D& W, const TPoint3D& BasePoint, TPoint3D& P) const;
  // The shift of the array cell in row J and column K (from Rotation).
  void CellOffset(int J, int K, double& DX, double& DY) const;
  // Size factor of the transform (length of the linear part's first column)
  // and whether it mirrors.
  double SizeFactor() const;
  bool IsMirrored() const;

  // A copy of the cache (the entities stay owned here), rebuilt when stale.
  void GetBlockEntities(std::vector<TDrawObject*>& List);
  void ClearBlockEntities();
  void Invalidate();
  // The definition changed: the cache is stale and the bounds are new.
  void InvalidateBlockGeometry();
  // The common attributes, scales, rotation, array, linear part and a clone of
  // every attribute into Dest (whose attributes are appended to).
  void CopyInsertFields(TCADInsert& Dest) const;
  // The attribute whose tag matches (case ignored), or nullptr.
  TDrawObject* FindAttribute(std::string_view Tag) const;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  void DrawOverlay(TCADRenderContext& RC, const TViewportParams& View) override;
  double GetAnnoSize() override;
  void SetAnnoSize(double Value) override;
  void SaveAnnoState(TAnnoRep& Rep) override;
  void RestoreAnnoState(const TAnnoRep& Rep) override;
  bool DoHitTestInside(const TPoint& ScreenPt) override;
  std::unique_ptr<TDrawObject> Clone() override;
  void Move(const TPoint3D& Delta) override;
  void Rotate(const TPoint3D& Base, double Angle) override;
  void Scale(const TPoint3D& Base, double Factor) override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
  void GetGripPoints(TPoint3DArray& Pts) override;
  void MoveGrip(int Index, const TPoint3D& P) override;
  void Explode(TDrawObjectArray& Parts) override;
  void WriteXData(TDXFWriter& W) override;
  void UpdateBounds() override;
  // The base snapshot, the scales (X, Y, Z), spacings and rotation, the block
  // name, the array counts, the attribute count and each attribute's own
  // snapshot: enough for undo to restore every field into this very object.
  void SaveToStream(TStream& S) override;
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }
  // Reads what SaveToStream wrote; an attribute count that differs from the
  // list's rebuilds the list from fresh texts.
  void LoadFromStream(TStream& S) override;

  bool GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
               TColorArray& Colors) override;
  bool IsMeshStale() override;
  void ReleaseMesh() override {}

 private:
  void BuildBlockEntities();
  // Maps a clone of a block entity into the cell (DX, DY); Parent set on the
  // copy when given (cache copies).
  std::unique_ptr<TDrawObject> MapCopy(TDrawObject& Source, const TPoint3D& BasePoint, double DX, double DY);
};

// The point mapping that carries block coordinates of one array cell into the
// world, handed to TransformPoints while a reference is exploded or cached.
class TInsertExplodeMap {
 public:
  TInsertExplodeMap(const TCADInsert& AInsert, const TPoint3D& ABasePoint) : Insert(AInsert), BasePoint(ABasePoint) {}
  void SetCellOffset(double ADX, double ADY) {
    DX = ADX;
    DY = ADY;
  }
  // TPointMapProc: Ctx is the map.
  static TPoint3D MapPoint(void* Ctx, const TPoint3D& P);

 private:
  const TCADInsert& Insert;
  TPoint3D BasePoint;
  double DX = 0.0;
  double DY = 0.0;
};

void RegisterInsertEntityClass();
