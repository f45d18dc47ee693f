// TCADHatch: a closed region filled with a hatch pattern, a solid colour or a
// gradient.
//
// The outer boundary is the vertex array with a bulge per edge (Bulges[i]
// belongs to the edge from vertex i to the next; the last edge leads back to
// the first vertex); further closed loops (islands, world points, no bulges)
// lie inside it. The pattern is named, scaled and turned through the
// inline-fill attributes every entity carries (FillPatternName, FillScale,
// FillAngle in degrees); the hatch keeps its own resolved copy of the
// pattern (PatternDef), built from the hatch pattern registry at that scale
// and angle and shifted to PatternOrigin. Its fill is always on and is drawn
// by the entity display pipeline from the outline (GetTessellation), the
// islands (GetBoundaryLoops), the island mode and the resolved pattern; the
// hatch itself draws its outer boundary dotted.
//
// The transforms carry everything along: the islands, the resolved pattern
// (base points, angle and spacing), the pattern origin and the pattern
// scale and angle attributes follow Move, Rotate, Scale, Transform and
// TransformPoints together with the outer vertices.
//
// WriteFillAsDXFHatch exports the inline fill of any other entity as a
// separate HATCH entity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entities/DrawObject.h"
#include "render/HatchPatterns.h"

namespace velmo {

// The attributes a new hatch of a drawing takes: the drawing variables HPName,
// HPScale, HPAng (degrees), HPColor, HPAssoc, HPBackgroundColor and
// HPTransparency (an opacity byte). The member defaults are those of a hatch
// made without a drawing.
struct THatchDefaults {
  std::string PatternName = "ANSI31";
  double Scale = 1.0;
  double Angle = 0.0;
  std::int32_t Color = 0;
  bool Associative = false;
  std::int32_t BgColor = -1;
  std::uint8_t Alpha = 255;
};

// The hatch defaults of the drawing Owner: its HPNAME, HPSCALE, HPANG,
// HPCOLOR, HPASSOC, HPBACKGROUNDCOLOR and HPTRANSPARENCY. Without a drawing
// (or one without drawing variables) the member defaults above. This is the
// one place that reads them.
THatchDefaults HatchDefaultsOf(const IEntityOwner* Owner);

// The measurement system (MEASUREMENT: 0 imperial, 1 metric) of the drawing
// Owner; -1 without a drawing (or one without drawing variables). This is
// the one place that reads it.
std::int32_t DrawingMeasurementOf(const IEntityOwner* Owner);

// Whether WriteFillAsDXFHatch writes a HATCH for Entity: its fill is on, its
// pattern name is not empty and its tessellation has more than two points.
bool FillWritesDXFHatch(TDrawObject& Entity);

}  // namespace velmo

class TCADHatch : public TDrawObject {
 public:
  // Fill on; with an owner, the attributes from the drawing's hatch defaults
  // (velmo::HatchDefaultsOf), without one the defaults of THatchDefaults.
  // HatchDouble False, Style 1, PatternType 1, no pattern resolved, no loops,
  // IslandMode 0, no gradient. Creators call ResolvePatternForDrawing once
  // boundary and attributes are set.
  explicit TCADHatch(IEntityOwner* AOwner);
  // The same with the given defaults in place of the drawing's.
  TCADHatch(IEntityOwner* AOwner, const velmo::THatchDefaults& Defaults);
  ~TCADHatch() override;

  // --- Own fields, in declared order ------------------------------------------------
  std::vector<double> Bulges;  // per outer edge; missing entries count as 0
  bool Associative = false;    // DXF 71
  bool HatchDouble = false;    // DXF 77
  std::int32_t Style = 1;        // DXF 75
  std::int32_t PatternType = 1;  // DXF 76 (1 predefined)
  // The resolved pattern (owned): the registry pattern at the pattern scale
  // and angle, shifted to PatternOrigin; nullptr for SOLID, gradients and
  // patterns the registry does not hold.
  std::unique_ptr<THatchPatternDef> PatternDef;
  TPoint3DArrayOfArray Loops;  // islands, closed point lists in world coordinates
  // 0 normal (nesting levels alternate), 1 outer, 2 ignore.
  std::int32_t IslandMode = 0;
  std::string GradientName;  // not empty: a gradient hatch
  TPoint3D PatternOrigin;    // X and Y are used
  double GradientAngle = 0.0;  // degrees
  double GradientShift = 0.0;
  bool GradientSingleColor = false;
  double GradientTint = 0.0;
  std::int32_t GradientColor2 = 0;
  // The handles of the entities the hatch was made from (its associative
  // boundary), one per entry; empty when it has none.
  std::vector<std::string> BoundaryHandles;

  // --- Pattern ---------------------------------------------------------------------------
  // Takes ownership of Def (nullptr allowed); nothing when Def is the current
  // definition. Recomputes the bounds.
  void SetPatternDef(std::unique_ptr<THatchPatternDef> Def);
  // The drawing's measurement system (velmo::DrawingMeasurementOf).
  std::int32_t GetMeasurement() const;
  // Adds (DX, DY) to every family's base point; nothing for nullptr or a
  // zero shift.
  static void ShiftPatternDef(THatchPatternDef* Def, double DX, double DY);
  // Shifts the pattern by the change of origin, then stores P.
  void SetPatternOrigin(const TPoint3D& P);
  // Stores P without touching the pattern (readers, before resolution).
  void StorePatternOrigin(const TPoint3D& P);
  // Builds PatternDef from the registry. SOLID (any case), an empty name or a
  // gradient: no definition, true. Found: the registry's pattern at the
  // pattern scale and angle shifted to PatternOrigin, true. Not found (or no
  // registry): no definition, false.
  bool ResolvePattern(std::int32_t Measurement);
  bool ResolvePatternForDrawing();
  // After the pattern scale or angle attribute changed from OldScale,
  // OldAngle: resolves again; a pattern the registry does not hold is
  // rescaled and turned about PatternOrigin instead.
  void RescalePattern(double OldScale, double OldAngle);

  // --- Bulges and loops ------------------------------------------------------------------
  void SetBulgeCount(int N);
  int BulgeCount() const { return static_cast<int>(Bulges.size()); }
  // 0 <= Index < BulgeCount (callers size the array first). Changing the
  // bulges counts as a change of the outline (ModCount).
  double GetBulge(int Index) const { return Bulges[static_cast<std::size_t>(Index)]; }
  void SetBulge(int Index, double Value) {
    Bulges[static_cast<std::size_t>(Index)] = Value;
    ++ModCount;
  }
  std::vector<double> GetBulges() const { return Bulges; }
  int LoopCount() const { return static_cast<int>(Loops.size()); }
  // A copy of loop Index (0 <= Index < LoopCount).
  TPoint3DArray GetLoop(int Index) const { return Loops[static_cast<std::size_t>(Index)]; }
  // Replaces the loops by copies of the first Count lists, then the bounds.
  void SetLoops(const TPoint3DArrayOfArray& ALoops, int Count);
  void AddLoop(const TPoint3DArray& Pts);

  // --- Virtual operations -------------------------------------------------------------------
  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  double GetAnnoSize() override { return Extra().FillScale; }
  // The pattern scale becomes Value; the resolved pattern follows and the
  // fill is rebuilt at the next draw.
  void SetAnnoSize(double Value) override;
  void SaveAnnoState(TAnnoRep&) override {}
  void RestoreAnnoState(const TAnnoRep&) override {}
  void DrawOverlay(TCADRenderContext&, const TViewportParams&) override {}
  std::unique_ptr<TDrawObject> Clone() override;
  void Move(const TPoint3D& Delta) override;
  void Rotate(const TPoint3D& Base, double Angle) override;
  void Scale(const TPoint3D& Base, double Factor) override;
  void Transform(const TMatrix& M) override;
  void GetTypeName(std::string& S) const override;
  void WriteDXF(TDXFWriter& W) override;
  // The outline with its bulged edges expanded (16 points per arc edge).
  void GetTessellation(TPoint3DArray& Pts) override;
  // One closed polyline for the outer boundary (with its bulges) and one per
  // loop of more than two points.
  void Explode(TDrawObjectArray& Parts) override;
  void GetBoundaryLoops(TPoint3DArrayOfArray& ALoops) override;
  // IslandMode when there is a loop, else -1.
  int GetIslandMode() override;
  const THatchPatternDef* GetPatternDef() override { return PatternDef.get(); }
  // The base XData, then the pattern origin (1001 "ACAD", 1010, 1020, 1030)
  // when its X or Y is not 0.
  void WriteXData(TDXFWriter& W) override;
  // The box of the outer vertices and of every loop point.
  void UpdateBounds() override;
  void SaveToStream(TStream& S) override;
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) override;
  bool NeedsFullUndoState() override { return true; }
  void LoadFromStream(TStream& S) override;

 private:
  // The islands, the pattern, its origin and the pattern attributes carried
  // through the affine map M (only its XY part acts on the pattern).
  void TransformExtras(const TMatrix& M);
};

// Writes the inline fill of Entity as a separate HATCH entity (nothing when
// velmo::FillWritesDXFHatch is false): a temporary hatch without owner over
// the entity's tessellation with its layer, owner handle and fill attributes,
// the pattern resolved in the measurement system of the entity's drawing, and
// a fresh handle from the writer.
void WriteFillAsDXFHatch(TDXFWriter& W, TDrawObject& Entity);
