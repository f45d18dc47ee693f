#include "entities/CADInsert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/ScopeExit.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADBlock.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"
#include "entities/CADText.h"
#include "entities/DXFEntityTables.h"
#include "entities/DrawObjectClasses.h"
#include "entities/Layer.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Largest attribute count a snapshot may announce.
constexpr std::int32_t kMaxSnapshotAttributes = 1 << 20;

// Depth of block references being drawn, measured or meshed inside one
// another on this thread; a cycle of blocks stops at kMaxInsertNesting.
thread_local int gInsertDepth = 0;

struct TDepthGuard {
  TDepthGuard() { ++gInsertDepth; }
  ~TDepthGuard() { --gInsertDepth; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;
  bool TooDeep() const { return gInsertDepth > kMaxInsertNesting; }
};

std::int32_t ClampCount(std::int32_t N) { return std::clamp<std::int32_t>(N, 0, kMaxInsertArrayCount); }

// Widths follow the size factor and a mirrored transform turns every arc
// segment the other way.
void ScaleForInsert(TCADPolyline& P, bool Mirrored) {
  if (!Mirrored) return;
  for (double& b : P.Bulges)
    if (b != 0.0) b = -b;
}

}  // namespace

TPoint3D TInsertExplodeMap::MapPoint(void* Ctx, const TPoint3D& P) {
  auto* map = static_cast<TInsertExplodeMap*>(Ctx);
  TPoint3D w;
  map->Insert.BlockToWorld(w, P, map->BasePoint);
  w.X += map->DX;
  w.Y += map->DY;
  return w;
}

TCADInsert::TCADInsert(IEntityOwner* AOwner, const TPoint3D& InsertionPoint, std::string_view ABlockName)
    : TDrawObject(AOwner), BlockName(ABlockName) {
  AddPoint(InsertionPoint);
}

TCADInsert::~TCADInsert() { ClearBlockEntities(); }

std::function<TCADBlock*(IEntityOwner* Owner, std::string_view Name)> velmo::InsertBlockLookupHook;

TCADBlock* TCADInsert::FindBlockDef() const {
  return Owner && velmo::InsertBlockLookupHook ? velmo::InsertBlockLookupHook(Owner, BlockName) : nullptr;
}

void TCADInsert::GetLinearPart(double& A, double& B, double& C, double& D) const {
  if (HasLinearPart) {
    A = LinearPart[0];
    B = LinearPart[1];
    C = LinearPart[2];
    D = LinearPart[3];
    return;
  }
  const double r = Rotation * kDegToRad;
  const double cs = std::cos(r), sn = std::sin(r);
  A = ScaleX * cs;
  B = -ScaleY * sn;
  C = ScaleX * sn;
  D = ScaleY * cs;
}

void TCADInsert::SetLinearPart(double A, double B, double C, double D) {
  LinearPart[0] = A;
  LinearPart[1] = B;
  LinearPart[2] = C;
  LinearPart[3] = D;
  HasLinearPart = true;
  BlockEntitiesValid = false;
}

void TCADInsert::BlockToWorld(TPoint3D& W, const TPoint3D& P, const TPoint3D& BasePoint) const {
  double a, b, c, d;
  GetLinearPart(a, b, c, d);
  const TPoint3D i = GetPoint(0);
  const double x = P.X - BasePoint.X, y = P.Y - BasePoint.Y;
  W = TPoint3D{a * x + b * y + i.X, c * x + d * y + i.Y, (P.Z - BasePoint.Z) + i.Z};
}

bool TCADInsert::WorldToBlock(const TPoint3D& W, const TPoint3D& BasePoint, TPoint3D& P) const {
  double a, b, c, d;
  GetLinearPart(a, b, c, d);
  const double det = a * d - b * c;
  if (std::fabs(det) < 1e-300) return false;
  const TPoint3D i = GetPoint(0);
  const double x = W.X - i.X, y = W.Y - i.Y;
  P = TPoint3D{(d * x - b * y) / det + BasePoint.X, (a * y - c * x) / det + BasePoint.Y, BasePoint.Z};
  return true;
}

void TCADInsert::CellOffset(int J, int K, double& DX, double& DY) const {
  const double r = Rotation * kDegToRad;
  const double cs = std::cos(r), sn = std::sin(r);
  DX = K * ColumnSpacing * cs - J * RowSpacing * sn;
  DY = J * RowSpacing * cs + K * ColumnSpacing * sn;
}

double TCADInsert::SizeFactor() const {
  double a, b, c, d;
  GetLinearPart(a, b, c, d);
  return std::sqrt(c * c + a * a);
}

bool TCADInsert::IsMirrored() const {
  double a, b, c, d;
  GetLinearPart(a, b, c, d);
  return a * d - b * c < 0.0;
}

// --- Cache ---------------------------------------------------------------------------------------

std::unique_ptr<TDrawObject> TCADInsert::MapCopy(TDrawObject& Source, const TPoint3D& BasePoint, double DX,
                                                 double DY) {
  std::unique_ptr<TDrawObject> copy = Source.Clone();
  if (!copy) return nullptr;
  double a, b, c, d;
  GetLinearPart(a, b, c, d);
  TInsertExplodeMap map(*this, BasePoint);
  map.SetCellOffset(DX, DY);
  if (auto* nested = dynamic_cast<TCADInsert*>(copy.get())) {
    // The nested reference keeps its own block; its insertion point moves and
    // its linear part becomes (outer) x (own).
    double na, nb, nc, nd;
    nested->GetLinearPart(na, nb, nc, nd);
    for (TPoint3D& p : nested->Points) p = TInsertExplodeMap::MapPoint(&map, p);
    nested->SetLinearPart(a * na + b * nc, a * nb + b * nd, c * na + d * nc, c * nb + d * nd);
    for (int i = 0; i < nested->Attributes.Count(); ++i)
      nested->Attributes.Get(i)->TransformPoints(&TInsertExplodeMap::MapPoint, &map, SizeFactor(),
                                                 std::atan2(c, a));
  } else {
    // Every kind maps its own vertices, radii, heights, angles and widths.
    copy->TransformPoints(&TInsertExplodeMap::MapPoint, &map, SizeFactor(), std::atan2(c, a));
    if (auto* poly = dynamic_cast<TCADPolyline*>(copy.get())) ScaleForInsert(*poly, IsMirrored());
  }
  copy->UpdateBounds();
  if (copy->Color == ColorDefaultMarker) copy->Color = Color;
  return copy;
}

void TCADInsert::BuildBlockEntities() {
  ClearBlockEntities();
  TCADBlock* block = FindBlockDef();
  if (!block || Points.empty()) return;
  const int n = block->ObjectCount();
  const int rows = ClampCount(RowCount), cols = ClampCount(ColumnCount);
  BlockEntities.reserve(static_cast<std::size_t>(std::max(1, rows * cols)) * static_cast<std::size_t>(n));
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < cols; ++k) {
      double dx, dy;
      CellOffset(j, k, dx, dy);
      for (int e = 0; e < n; ++e) {
        std::unique_ptr<TDrawObject> copy = MapCopy(*block->Entities.Get(e), block->Origin, dx, dy);
        if (!copy) continue;
        copy->EditExtra().ParentInsert = this;
        BlockEntities.push_back(std::move(copy));
      }
    }
  BlockEntitiesValid = true;
}

void TCADInsert::GetBlockEntities(std::vector<TDrawObject*>& List) {
  if (!BlockEntitiesValid) BuildBlockEntities();
  List.clear();
  for (auto& e : BlockEntities) List.push_back(e.get());
}

void TCADInsert::ClearBlockEntities() {
  BlockEntities.clear();
  BlockEntitiesValid = false;
}

void TCADInsert::Invalidate() {
  ++ModCount;
  BlockEntitiesValid = false;
}

void TCADInsert::InvalidateBlockGeometry() {
  BlockEntitiesValid = false;
  UpdateBounds();
}

void TCADInsert::CopyInsertFields(TCADInsert& Dest) const {
  CopyAttributes(Dest);
  Dest.ScaleX = ScaleX;
  Dest.ScaleY = ScaleY;
  Dest.ScaleZ = ScaleZ;
  Dest.Rotation = Rotation;
  Dest.ColumnCount = ColumnCount;
  Dest.RowCount = RowCount;
  Dest.ColumnSpacing = ColumnSpacing;
  Dest.RowSpacing = RowSpacing;
  Dest.HasLinearPart = HasLinearPart;
  std::copy(std::begin(LinearPart), std::end(LinearPart), std::begin(Dest.LinearPart));
  for (int i = 0; i < Attributes.Count(); ++i) Dest.Attributes.Add(Attributes.Get(i)->Clone().release());
  Dest.BlockEntitiesValid = false;
}

TDrawObject* TCADInsert::FindAttribute(std::string_view Tag) const {
  for (int i = 0; i < Attributes.Count(); ++i)
    if (auto* t = dynamic_cast<TCADText*>(Attributes.Get(i)); t && velmo::SameTextAscii(t->AttribTag, Tag)) return t;
  return nullptr;
}

// --- Drawing -------------------------------------------------------------------------------------

namespace {

std::int32_t AttributeMode(const IEntityOwner* Owner) {
  const TCADDrawingVars* vars = Owner ? Owner->GetDrawingVars() : nullptr;
  return vars ? vars->AttMode : 1;
}

}  // namespace

void TCADInsert::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (Points.empty()) return;
  TDepthGuard depth;
  if (depth.TooDeep()) return;
  if (!FindBlockDef()) {
    if (TPen* pen = RC.GetPen()) {
      pen->Color = Color;
      pen->Width = 1;
    }
    const TPoint p = WorldToScreen(Points[0], View);
    RC.MoveTo(p.X - 6, p.Y);
    RC.LineTo(p.X + 6, p.Y);
    RC.MoveTo(p.X, p.Y - 6);
    RC.LineTo(p.X, p.Y + 6);
    return;
  }
  if (!BlockEntitiesValid) BuildBlockEntities();
  const std::int32_t mode = AttributeMode(Owner);
  for (auto& e : BlockEntities) {
    // Attribute definitions stay hidden, except a constant one the display
    // mode lets show and no attribute of this reference overrides.
    if (auto* t = dynamic_cast<TCADText*>(e.get()); t && t->IsAttribDef) {
      const bool constant = (t->AttribDefFlags & 2) != 0;
      const bool shown = (mode == 1 && (t->AttribDefFlags & 1) == 0) || mode >= 2 || mode < 0;
      if (!constant || !shown || FindAttribute(t->AttribTag)) continue;
    }
    e->Paint(RC, View);
  }
  if (mode == 0) return;
  for (int i = 0; i < Attributes.Count(); ++i) {
    TDrawObject* a = Attributes.Get(i);
    if (auto* t = dynamic_cast<TCADText*>(a); t && mode != 2 && !t->Visible) continue;
    a->Paint(RC, View);
  }
}

void TCADInsert::DrawOverlay(TCADRenderContext&, const TViewportParams&) {}

double TCADInsert::GetAnnoSize() { return std::fabs(ScaleX); }

void TCADInsert::SetAnnoSize(double Value) {
  if (ScaleX == 0.0 || !(Value > 0.0)) return;
  const double f = Value / std::fabs(ScaleX);
  ScaleX *= f;
  ScaleY *= f;
  ScaleZ *= f;
  BlockEntitiesValid = false;
}

void TCADInsert::SaveAnnoState(TAnnoRep& Rep) {
  TDrawObject::SaveAnnoState(Rep);
  Rep.Rotation = Rotation;
}

void TCADInsert::RestoreAnnoState(const TAnnoRep& Rep) {
  TDrawObject::RestoreAnnoState(Rep);
  Rotation = Rep.Rotation;
  BlockEntitiesValid = false;
}

bool TCADInsert::DoHitTestInside(const TPoint&) { return false; }

std::unique_ptr<TDrawObject> TCADInsert::Clone() {
  auto copy = Points.empty() ? std::make_unique<TCADInsert>(Owner) : std::make_unique<TCADInsert>(Owner, Points[0], BlockName);
  copy->BlockName = BlockName;
  CopyInsertFields(*copy);
  copy->UpdateBounds();
  return copy;
}

// --- Transforms ----------------------------------------------------------------------------------

void TCADInsert::Move(const TPoint3D& Delta) {
  for (int i = 0; i < Attributes.Count(); ++i) Attributes.Get(i)->Move(Delta);
  ClearBlockEntities();
  TDrawObject::Move(Delta);
}

void TCADInsert::Rotate(const TPoint3D& Base, double Angle) {
  Rotation += Angle * kRadToDeg;
  for (int i = 0; i < Attributes.Count(); ++i) Attributes.Get(i)->Rotate(Base, Angle);
  ClearBlockEntities();
  TDrawObject::Rotate(Base, Angle);
}

void TCADInsert::Scale(const TPoint3D& Base, double Factor) {
  const double f = std::fabs(Factor);
  ScaleX *= f;
  ScaleY *= f;
  ScaleZ *= f;
  ColumnSpacing *= f;
  RowSpacing *= f;
  for (int i = 0; i < Attributes.Count(); ++i) Attributes.Get(i)->Scale(Base, Factor);
  ClearBlockEntities();
  TDrawObject::Scale(Base, Factor);
}

void TCADInsert::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double RotationArg) {
  ScaleX *= ScaleFactor;
  ScaleY *= ScaleFactor;
  ColumnSpacing *= ScaleFactor;
  RowSpacing *= ScaleFactor;
  Rotation += RotationArg * kRadToDeg;
  for (int i = 0; i < Attributes.Count(); ++i) Attributes.Get(i)->TransformPoints(Map, Ctx, ScaleFactor, RotationArg);
  ClearBlockEntities();
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, RotationArg);
}

void TCADInsert::GetTypeName(std::string& S) const { S = "Insert"; }

void TCADInsert::GetGripPoints(TPoint3DArray& Pts) {
  Pts.clear();
  if (!Points.empty()) Pts.push_back(Points[0]);
}

void TCADInsert::MoveGrip(int Index, const TPoint3D& P) {
  if (Index == 0 && !Points.empty()) {
    const TPoint3D delta{P.X - Points[0].X, P.Y - Points[0].Y, P.Z - Points[0].Z};
    // The attributes travel with the insertion point.
    for (int i = 0; i < Attributes.Count(); ++i) Attributes.Get(i)->Move(delta);
    Points[0] = P;
  }
  BlockEntitiesValid = false;
  UpdateBounds();
}

// --- Explode -------------------------------------------------------------------------------------

void TCADInsert::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  TCADBlock* block = FindBlockDef();
  if (!block || block->ObjectCount() == 0 || Points.empty()) return;
  const int n = block->ObjectCount();
  const int rows = ClampCount(RowCount), cols = ClampCount(ColumnCount);
  Parts.reserve(static_cast<std::size_t>(std::max(1, rows * cols)) * static_cast<std::size_t>(n) +
                static_cast<std::size_t>(Attributes.Count()));
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < cols; ++k) {
      double dx, dy;
      CellOffset(j, k, dx, dy);
      for (int e = 0; e < n; ++e)
        if (auto copy = MapCopy(*block->Entities.Get(e), block->Origin, dx, dy)) Parts.push_back(std::move(copy));
    }
  for (int i = 0; i < Attributes.Count(); ++i) {
    auto copy = Attributes.Get(i)->Clone();
    copy->Color = Color;
    Parts.push_back(std::move(copy));
  }
}

// --- Bounds --------------------------------------------------------------------------------------

void TCADInsert::UpdateBounds() {
  BoxReset(Bounds);
  TDepthGuard depth;
  if (depth.TooDeep()) return;
  TCADBlock* block = FindBlockDef();
  if (!block || Points.empty() || block->ObjectCount() == 0) return;
  const int rows = ClampCount(RowCount), cols = ClampCount(ColumnCount);
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < cols; ++k) {
      double dx, dy;
      CellOffset(j, k, dx, dy);
      for (int e = 0; e < block->ObjectCount(); ++e) {
        const TBoundingBox& b = block->Entities.Get(e)->Bounds;
        if (BoxIsEmpty(b)) continue;
        for (const TPoint3D& corner : {TPoint3D{b.MinX, b.MinY, b.MinZ}, TPoint3D{b.MaxX, b.MinY, b.MinZ},
                                       TPoint3D{b.MaxX, b.MaxY, b.MinZ}, TPoint3D{b.MinX, b.MaxY, b.MinZ}}) {
          TPoint3D w;
          BlockToWorld(w, corner, block->Origin);
          BoxIncludePoint(Bounds, TPoint3D{w.X + dx, w.Y + dy, w.Z});
        }
      }
    }
  for (int i = 0; i < Attributes.Count(); ++i) {
    TDrawObject* a = Attributes.Get(i);
    a->UpdateBounds();
    if (BoxIsEmpty(a->Bounds)) continue;
    BoxIncludePoint(Bounds, TPoint3D{a->Bounds.MinX, a->Bounds.MinY, a->Bounds.MinZ});
    BoxIncludePoint(Bounds, TPoint3D{a->Bounds.MaxX, a->Bounds.MaxY, a->Bounds.MaxZ});
  }
}

// --- DXF -----------------------------------------------------------------------------------------

void TCADInsert::WriteDXF(TDXFWriter& W) {
  if (Points.empty()) return;
  // The attributes and SEQEND name the handle the INSERT record carries,
  // which is a fresh one when the reference has none.
  const std::string ownHandle = (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle;
  {
    velmo::TRestoreValue<std::string> keep(Handle, ownHandle);
    velmo::WriteDxfEntityHeader(*this, W, "INSERT");
  }
  W.WriteString(100, "AcDbBlockReference");
  if (Attributes.Count() > 0) W.WriteInt(66, 1);
  W.WriteString(2, BlockName);
  W.WriteReal(10, Points[0].X);
  W.WriteReal(20, Points[0].Y);
  W.WriteReal(30, Points[0].Z);
  W.WriteReal(41, ScaleX);
  W.WriteReal(42, ScaleY);
  W.WriteReal(43, ScaleZ);
  W.WriteReal(50, Rotation);
  if (ColumnCount > 1 || RowCount > 1) {
    W.WriteInt(70, ColumnCount);
    W.WriteInt(71, RowCount);
    W.WriteReal(44, ColumnSpacing);
    W.WriteReal(45, RowSpacing);
  }
  if (Attributes.Count() == 0) return;
  TDrawObject::WriteXData(W);
  const std::string insertLayer = Layer ? Layer->Name : std::string("0");
  for (int i = 0; i < Attributes.Count(); ++i) {
    auto* t = dynamic_cast<TCADText*>(Attributes.Get(i));
    if (!t) continue;
    const TPoint3D p = t->GetPoint(0);
    W.WriteString(0, "ATTRIB");
    W.WriteString(5, W.NextHandle());
    W.WriteString(330, ownHandle);
    W.WriteString(100, "AcDbEntity");
    W.WriteString(8, t->Layer ? t->Layer->Name : insertLayer);
    W.WriteString(100, "AcDbText");
    W.WriteReal(10, p.X);
    W.WriteReal(20, p.Y);
    W.WriteReal(30, p.Z);
    W.WriteReal(40, t->Height);
    W.WriteString(1, t->Text);
    if (std::fabs(t->Rotation) > 1e-9) W.WriteReal(50, t->Rotation);
    if (t->StyleName != "Standard") W.WriteString(7, t->StyleName);
    if (std::fabs(t->WidthFactor - 1.0) > 1e-9) W.WriteReal(41, t->WidthFactor);
    if (std::fabs(t->ObliqueAngle) > 1e-9) W.WriteReal(51, t->ObliqueAngle);
    if (t->GenerationFlags != 0) W.WriteInt(71, t->GenerationFlags);
    if (t->HAlign != thaLeft || t->VAlign != tvaBaseline) {
      W.WriteInt(72, t->HAlign);
      W.WriteReal(11, t->AlignPt.X);
      W.WriteReal(21, t->AlignPt.Y);
      W.WriteReal(31, t->AlignPt.Z);
    }
    W.WriteString(100, "AcDbAttribute");
    W.WriteString(2, t->AttribTag.empty() ? "ATTR" + std::to_string(i + 1) : t->AttribTag);
    W.WriteInt(70, t->Visible ? 0 : 1);
    if (t->VAlign != tvaBaseline) W.WriteInt(74, t->VAlign);
  }
  W.WriteString(0, "SEQEND");
  W.WriteString(5, W.NextHandle());
  W.WriteString(330, ownHandle);
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, insertLayer);
}

void TCADInsert::WriteXData(TDXFWriter& W) {
  if (Attributes.Count() == 0) TDrawObject::WriteXData(W);
}

// --- Snapshot ------------------------------------------------------------------------------------

void TCADInsert::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(ScaleX);
  S.WriteDouble(ScaleY);
  S.WriteDouble(ScaleZ);
  S.WriteDouble(ColumnSpacing);
  S.WriteDouble(RowSpacing);
  S.WriteDouble(Rotation);
  StreamWriteString(S, BlockName);
  S.WriteInt32(ColumnCount);
  S.WriteInt32(RowCount);
  S.WriteInt32(Attributes.Count());
  for (int i = 0; i < Attributes.Count(); ++i) Attributes.Get(i)->SaveToStream(S);
}

void TCADInsert::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  ScaleX = S.ReadDouble();
  ScaleY = S.ReadDouble();
  ScaleZ = S.ReadDouble();
  ColumnSpacing = S.ReadDouble();
  RowSpacing = S.ReadDouble();
  Rotation = S.ReadDouble();
  BlockName = StreamReadString(S);
  ColumnCount = ClampCount(S.ReadInt32());
  RowCount = ClampCount(S.ReadInt32());
  const std::int32_t count = S.ReadInt32();
  if (count < 0 || count > kMaxSnapshotAttributes) throw EReadError();
  if (count != Attributes.Count()) {
    Attributes.Clear();
    for (int i = 0; i < count; ++i) Attributes.Add(new TCADText(Owner));
  }
  for (int i = 0; i < count; ++i) Attributes.Get(i)->LoadFromStream(S);
  Invalidate();
  ClearBlockEntities();
  UpdateBounds();
}

// --- Mesh ----------------------------------------------------------------------------------------

bool TCADInsert::GetMesh(TPoint3DArray& Positions, TPoint3DArray& Normals, TInteger3Array& Triangles,
                         TColorArray& Colors) {
  Positions.clear();
  Normals.clear();
  Triangles.clear();
  Colors.clear();
  TDepthGuard depth;
  if (depth.TooDeep() || Points.empty()) return false;
  TCADBlock* block = FindBlockDef();
  if (!block || block->ObjectCount() == 0) return false;
  const double r = Rotation * kDegToRad;
  const double cs = std::cos(r), sn = std::sin(r);
  const TPoint3D i0 = Points[0];
  const TPoint3D& o = block->Origin;
  auto mapPoint = [&](const TPoint3D& p) {
    const double x = (p.X - o.X) * ScaleX, y = (p.Y - o.Y) * ScaleY, z = (p.Z - o.Z) * ScaleZ;
    return TPoint3D{cs * x - sn * y + i0.X, sn * x + cs * y + i0.Y, z + i0.Z};
  };
  auto mapNormal = [&](const TPoint3D& n) {
    const double x = n.X * ScaleX, y = n.Y * ScaleY, z = n.Z * ScaleZ;
    TPoint3D v{cs * x - sn * y, sn * x + cs * y, z};
    const double len = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    if (len > 0.0) v = TPoint3D{v.X / len, v.Y / len, v.Z / len};
    return v;
  };
  for (int e = 0; e < block->ObjectCount(); ++e) {
    auto* src = dynamic_cast<IMeshSource*>(block->Entities.Get(e));
    TPoint3DArray pos, nrm;
    TInteger3Array tri;
    TColorArray col;
    if (!src || !src->GetMesh(pos, nrm, tri, col) || pos.empty()) continue;
    const auto v0 = static_cast<std::int32_t>(Positions.size());
    const bool colorsAligned = Colors.size() == Positions.size();
    for (const TPoint3D& p : pos) Positions.push_back(mapPoint(p));
    for (const TPoint3D& n : nrm) Normals.push_back(mapNormal(n));
    for (const TInteger3& t : tri) Triangles.push_back(TInteger3{t[0] + v0, t[1] + v0, t[2] + v0});
    if (colorsAligned) Colors.insert(Colors.end(), col.begin(), col.end());
  }
  if (Positions.empty()) return false;
  MeshStamp = ModCount;
  return true;
}

bool TCADInsert::IsMeshStale() {
  if (MeshStamp != ModCount) return true;
  TDepthGuard depth;
  if (depth.TooDeep()) return false;
  TCADBlock* block = FindBlockDef();
  if (!block) return false;
  for (int e = 0; e < block->ObjectCount(); ++e)
    if (auto* src = dynamic_cast<IMeshSource*>(block->Entities.Get(e)); src && src->IsMeshStale()) return true;
  return false;
}

void RegisterInsertEntityClass() { RegisterDrawObjectClass("Insert", &CreateDrawObjectOf<TCADInsert>); }
