// TDrawObject: construction, vertices, attributes, XData and hyperlink,
// dependency links, the transform operations and the base behaviour of the
// virtual slots. Display lives in DrawObjectDisplay.cpp, the annotative
// operations in DrawObjectAnno.cpp and the snapshot in DrawObjectStream.cpp.
#include "entities/DrawObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/NumberText.h"
#include "entities/CADAnnoScale.h"
#include "entities/DrawObjectFillCache.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

namespace {

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// The rotation about the axis through Base parallel to Z.
TMatrix RotationAbout(const TPoint3D& Base, double Angle) {
  const TMatrix toOrigin = MatrixTranslation(TPoint3D{-Base.X, -Base.Y, -Base.Z});
  const TMatrix back = MatrixTranslation(Base);
  return MatrixMultiply(back, MatrixMultiply(MatrixRotationZ(Angle), toOrigin));
}

TMatrix ScalingAbout(const TPoint3D& Base, double Factor) {
  const TMatrix toOrigin = MatrixTranslation(TPoint3D{-Base.X, -Base.Y, -Base.Z});
  const TMatrix back = MatrixTranslation(Base);
  return MatrixMultiply(back, MatrixMultiply(MatrixScaling(Factor), toOrigin));
}

void RemoveFromList(std::vector<TDrawObject*>* List, const TDrawObject* Item) {
  if (!List) return;
  auto it = std::find(List->begin(), List->end(), Item);
  if (it != List->end()) List->erase(it);
}

constexpr double kMinLinetypeScale = 0.0001;
constexpr double kMaxLinetypeScale = 1e9;
constexpr std::size_t kXDataPieceBytes = 250;

}  // namespace

// --- Construction -----------------------------------------------------------------

TDrawObject::TDrawObject(IEntityOwner* AOwner) : Owner(AOwner) { BoxReset(Bounds); }

TDrawObject::TExtra::TExtra() = default;
TDrawObject::TExtra::~TExtra() = default;

const TDrawObject::TExtra& TDrawObject::Extra() const {
  // The defaults every entity without a record reads; never written (its
  // owning pointers stay empty).
  static const TExtra kDefaults;
  return Extra_ ? *Extra_ : kDefaults;
}

TDrawObject::TExtra& TDrawObject::EditExtra() {
  if (!Extra_) Extra_ = std::make_unique<TExtra>();
  return *Extra_;
}

TDrawObject::~TDrawObject() {
  if (Extra_) Extra_->PickCache.reset();
  // The list that actually holds the entity: a reader may have set Layer
  // without entering the entity in that layer's members.
  if (MemberLayer) MemberLayer->RemoveMember(this);
  Layer = nullptr;
  ClearReferences();
}

// --- Vertex access ------------------------------------------------------------------

TPoint3D TDrawObject::GetPoint(int Index) const {
  if (Index < 0 || Index >= PointCount()) return TPoint3D{};
  return Points[static_cast<std::size_t>(Index)];
}

void TDrawObject::SetPoint(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= PointCount()) return;
  Points[static_cast<std::size_t>(Index)] = P;
  ++ModCount;
  UpdateBounds();
  NotifyReactors();
}

void TDrawObject::AddPoint(const TPoint3D& P) {
  Points.push_back(P);
  BoxIncludePoint(Bounds, P);
}

void TDrawObject::ClearPoints() {
  Points.clear();
  BoxReset(Bounds);
}

// --- Attributes ---------------------------------------------------------------------

void TDrawObject::SetLayer(TLayer* L) {
  if (L == Layer) return;
  if (MemberLayer) MemberLayer->RemoveMember(this);
  Layer = L;
  if (L) L->AddMember(this);
}

void TDrawObject::SetLinetypeScale(double V) {
  // NaN is no scale at all; it takes the default.
  if (std::isnan(V)) V = 1.0;
  LinetypeScale = std::clamp(V, kMinLinetypeScale, kMaxLinetypeScale);
}

void TDrawObject::SetFillTransparency(std::uint8_t Alpha) {
  EditExtra().FillAlpha = Alpha;
  EditExtra().FillTranspByLayer = false;
}

void TDrawObject::SetPointDisplay(TPointStyle Style, double Size) {
  PointStyle = Style;
  PointSize = Size;
}

std::string TDrawObject::GetOwnerHandle() const {
  const std::string& handle = Extra().OwnerHandle;
  return handle.empty() ? std::string("1F") : handle;
}

bool TDrawObject::NeedsFullUndoState() { return Extra().FillVisible; }

void TDrawObject::WriteDXFLineweight(TDXFWriter& W) const {
  if (W.VersionIndex == 0 || Lineweight == -1) return;
  if (Lineweight >= 0)
    W.WriteInt(370, SnapToStandardLineweight(Lineweight));
  else if (Lineweight == -2 || Lineweight == -3)
    W.WriteInt(370, Lineweight);
}

void TDrawObject::CopyAttributes(TDrawObject& Target) const {
  Target.Color = Color;
  Target.LineType = LineType;
  Target.Lineweight = Lineweight;
  Target.LinetypeScale = LinetypeScale;
  Target.SetLayer(Layer);
  Target.InExtents = InExtents;
  if (&Target == this) return;
  // Neither side uses a rarely used field: the target stays without a record.
  if (!Extra_ && !Target.Extra_) return;
  const TExtra& s = Extra();
  TExtra& t = Target.EditExtra();
  t.Thickness = s.Thickness;
  t.CustomLinetype = s.CustomLinetype;
  t.Name = s.Name;
  t.Description = s.Description;
  t.Tag = s.Tag;
  t.Provider = s.Provider;
  t.ProviderArgs = s.ProviderArgs;
  t.FillVisible = s.FillVisible;
  t.FillAngle = s.FillAngle;
  t.FillColor = s.FillColor;
  t.FillPatternName = s.FillPatternName;
  t.FillScale = s.FillScale;
  t.FillBgColor = s.FillBgColor;
  t.FillAlpha = s.FillAlpha;
  t.FillTranspByLayer = s.FillTranspByLayer;
  t.OwnerHandle = s.OwnerHandle;
  t.XData = s.XData;
  t.AnnoReps.reset();
  if (HasAnnoReps()) t.AnnoReps = s.AnnoReps->Clone();
}

// --- XData and hyperlink ------------------------------------------------------------

bool ParseXDataLine(std::string_view Line, int& Code, std::string& Value) {
  Code = -1;
  Value.clear();
  const std::size_t bar = Line.find('|');
  if (bar == std::string_view::npos || bar == 0) return false;
  int code = 0;
  Code = velmo::TryStrToInt(Line.substr(0, bar), code) ? code : -1;
  Value.assign(Line.substr(bar + 1));
  return Code >= 1000;
}

bool FindXDataApp(const std::vector<std::string>& List, std::string_view AppName, int& First, int& Last) {
  First = -1;
  Last = -1;
  const int n = static_cast<int>(List.size());
  int code = 0;
  std::string value;
  for (int i = 0; i < n; ++i) {
    if (!ParseXDataLine(List[static_cast<std::size_t>(i)], code, value) || code != 1001) continue;
    if (!SameTextAscii(velmo::TrimView(value), AppName)) continue;
    First = i;
    Last = n;
    for (int j = i + 1; j < n; ++j) {
      if (ParseXDataLine(List[static_cast<std::size_t>(j)], code, value) && code == 1001) {
        Last = j;
        break;
      }
    }
    return true;
  }
  return false;
}

std::vector<std::string> SplitXDataString(std::string_view S) {
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  while (pos < S.size()) {
    std::size_t cut = S.size() - pos;
    if (cut > kXDataPieceBytes) {
      cut = kXDataPieceBytes;
      while (cut > 1 && (static_cast<unsigned char>(S[pos + cut]) & 0xC0) == 0x80) --cut;
    }
    pieces.emplace_back(S.substr(pos, cut));
    pos += cut;
  }
  return pieces;
}

void TDrawObject::AddXData(int Code, std::string_view Value) {
  std::string line = velmo::IntToStr(Code);
  line += '|';
  line += Value;
  EditExtra().XData.push_back(std::move(line));
}

bool TDrawObject::GetHyperlink(std::string& URL, std::string& Desc, std::string& SubLocation) const {
  URL.clear();
  Desc.clear();
  SubLocation.clear();
  int first = 0, last = 0;
  if (!FindXDataApp(Extra().XData, "PE_URL", first, last)) return false;
  int depth = 0;
  bool haveUrl = false;
  int innerStrings = 0;
  int code = 0;
  std::string value;
  for (int i = first + 1; i < last; ++i) {
    if (!ParseXDataLine(Extra().XData[static_cast<std::size_t>(i)], code, value)) continue;
    if (code == 1002) {
      if (value == "{")
        ++depth;
      else if (depth > 0)
        --depth;
    } else if (code == 1000) {
      if (depth == 0) {
        if (!haveUrl) {
          URL = value;
          haveUrl = true;
        }
      } else if (depth == 1) {
        if (innerStrings == 0)
          Desc = value;
        else if (innerStrings == 1)
          SubLocation = value;
        ++innerStrings;
      }
    }
  }
  return true;
}

bool TDrawObject::ClearHyperlink() {
  int first = 0, last = 0;
  if (!FindXDataApp(Extra().XData, "PE_URL", first, last)) return false;
  std::vector<std::string>& xdata = EditExtra().XData;
  xdata.erase(xdata.begin() + first, xdata.begin() + last);
  return true;
}

void TDrawObject::SetHyperlink(std::string_view URL, std::string_view Desc, std::string_view SubLocation) {
  ClearHyperlink();
  if (URL.empty() && SubLocation.empty()) return;
  AddXData(1001, "PE_URL");
  AddXData(1000, URL);
  AddXData(1002, "{");
  AddXData(1000, Desc);
  if (!SubLocation.empty()) AddXData(1000, SubLocation);
  AddXData(1002, "{");
  AddXData(1071, "1");
  AddXData(1002, "}");
  AddXData(1002, "}");
}

void TDrawObject::WriteXData(TDXFWriter& W) {
  int code = 0;
  std::string value;
  for (const std::string& line : Extra().XData)
    if (ParseXDataLine(line, code, value)) W.WriteString(code, value);
  std::string name;
  GetName(name);
  if (name.empty() || StoresNameNatively()) return;
  W.WriteString(1001, "VELMO_NAME");
  for (const std::string& piece : SplitXDataString(name)) W.WriteString(1000, piece);
}

// --- Dependencies -------------------------------------------------------------------

void TDrawObject::AddReference(TDrawObject* Source) {
  if (!Source || Source == this) return;
  auto& references = EditExtra().References;
  auto& reactors = Source->EditExtra().Reactors;
  if (!references) references = std::make_unique<std::vector<TDrawObject*>>();
  if (!reactors) reactors = std::make_unique<std::vector<TDrawObject*>>();
  if (std::find(references->begin(), references->end(), Source) != references->end()) return;
  references->push_back(Source);
  reactors->push_back(this);
}

void TDrawObject::RemoveReference(TDrawObject* Source) {
  if (!Extra_ || !Extra_->References || !Source) return;
  std::vector<TDrawObject*>& references = *Extra_->References;
  auto it = std::find(references.begin(), references.end(), Source);
  if (it == references.end()) return;
  references.erase(it);
  if (Source->Extra_) RemoveFromList(Source->Extra_->Reactors.get(), this);
}

void TDrawObject::ClearReferences() {
  if (!Extra_) return;
  if (std::vector<TDrawObject*>* references = Extra_->References.get()) {
    for (auto i = references->size(); i-- > 0;)
      if (TExtra* other = (*references)[i]->Extra_.get()) RemoveFromList(other->Reactors.get(), this);
    references->clear();
  }
  if (std::vector<TDrawObject*>* reactors = Extra_->Reactors.get()) {
    for (auto i = reactors->size(); i-- > 0;)
      if (TExtra* other = (*reactors)[i]->Extra_.get()) RemoveFromList(other->References.get(), this);
    reactors->clear();
  }
}

int TDrawObject::ReferenceCount() const {
  const auto& references = Extra().References;
  return references ? static_cast<int>(references->size()) : 0;
}

TDrawObject* TDrawObject::GetReference(int Index) const {
  const auto& references = Extra().References;
  if (!references || Index < 0 || Index >= static_cast<int>(references->size())) return nullptr;
  return (*references)[static_cast<std::size_t>(Index)];
}

int TDrawObject::ReferencedByCount() const {
  const auto& reactors = Extra().Reactors;
  return reactors ? static_cast<int>(reactors->size()) : 0;
}

void TDrawObject::NotifyReactors() {
  ++ChangeStamp;
  if (!Extra_ || !Extra_->Reactors) return;
  // Walk by index: a reactor may unlink itself while being told.
  const std::vector<TDrawObject*>& reactors = *Extra_->Reactors;
  for (std::size_t i = 0; i < reactors.size(); ++i) reactors[i]->OnReferenceChanged(this);
}

// --- Virtual operations: base behaviour ----------------------------------------------

void TDrawObject::SetSelected(bool Value) { Selected = Value; }

void TDrawObject::GetName(std::string& S) const { S = Extra().Name; }

void TDrawObject::SetName(std::string_view S) { EditExtra().Name = std::string(S); }

bool TDrawObject::GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) {
  Normal = TPoint3D{0.0, 0.0, 1.0};
  Pts.clear();
  return false;
}

double TDrawObject::GetAnnoSize() { return 0.0; }

void TDrawObject::SetAnnoSize(double) {}

void TDrawObject::SaveAnnoState(TAnnoRep& Rep) {
  if (!Points.empty()) Rep.Position = Points[0];
}

void TDrawObject::RestoreAnnoState(const TAnnoRep& Rep) {
  if (!Points.empty()) Points[0] = Rep.Position;
}

void TDrawObject::DrawOverlay(TCADRenderContext&, const TViewportParams&) {}

bool TDrawObject::DoHitTestInside(const TPoint&) { return false; }

void TDrawObject::Move(const TPoint3D& Delta) {
  for (TPoint3D& p : Points) p = PointAdd(p, Delta);
  if (HasAnnoReps()) Extra().AnnoReps->TransformOthers(MatrixTranslation(Delta), 0.0);
  ++ModCount;
  UpdateBounds();
  NotifyReactors();
}

void TDrawObject::Rotate(const TPoint3D& Base, double Angle) {
  const TMatrix m = RotationAbout(Base, Angle);
  for (TPoint3D& p : Points) p = TransformPoint(m, p);
  if (HasAnnoReps()) Extra().AnnoReps->TransformOthers(m, Angle * 180.0 / std::numbers::pi);
  UpdateBounds();
  NotifyReactors();
}

void TDrawObject::Scale(const TPoint3D& Base, double Factor) {
  const TMatrix m = ScalingAbout(Base, Factor);
  for (TPoint3D& p : Points) p = TransformPoint(m, p);
  if (HasAnnoReps()) {
    Extra().AnnoReps->TransformOthers(m, 0.0);
    Extra().AnnoReps->SizeRatio *= Factor;
  }
  UpdateBounds();
  NotifyReactors();
}

void TDrawObject::Transform(const TMatrix& M) {
  for (TPoint3D& p : Points) p = TransformPoint(M, p);
  if (HasAnnoReps()) Extra().AnnoReps->TransformOthers(M, std::atan2(M.M[1][0], M.M[0][0]) * 180.0 / std::numbers::pi);
  UpdateBounds();
  NotifyReactors();
}

void TDrawObject::WriteDXF(TDXFWriter&) {}

void TDrawObject::GetGripPoints(TPoint3DArray& Pts) { Pts = Points; }

void TDrawObject::MoveGrip(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= PointCount()) return;
  SetPoint(Index, P);
  NotifyReactors();
}

void TDrawObject::GetTessellation(TPoint3DArray& Pts) { Pts = Points; }

void TDrawObject::GetHoverText(std::string& S, const TPoint3D&, double) { S.clear(); }

void TDrawObject::GetViewTessellation(TPoint3DArray& Pts, const TViewportParams&, double) { GetTessellation(Pts); }

bool TDrawObject::CustomPick(const TBoundingBox&, TPickVisitor, void*) { return false; }

bool TDrawObject::GetPickBoundary(TPoint3DArray& Pts) {
  Pts.clear();
  return false;
}

void TDrawObject::GetDisplayName(std::string& S) const { GetTypeName(S); }

void TDrawObject::Explode(TDrawObjectArray& Parts) { Parts.clear(); }

void TDrawObject::GetBoundaryLoops(TPoint3DArrayOfArray& Loops) { Loops.clear(); }

void TDrawObject::UpdateBounds() {
  ++ModCount;
  BoxReset(Bounds);
  for (const TPoint3D& p : Points) BoxIncludePoint(Bounds, p);
}

void TDrawObject::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) {
  if (Extra().FillVisible) {
    EditExtra().FillScale *= ScaleFactor;
    EditExtra().FillAngle += Rotation * 180.0 / std::numbers::pi;
  }
  if (Map)
    for (TPoint3D& p : Points) p = Map(Ctx, p);
  ++ModCount;
  UpdateBounds();
  NotifyReactors();
}

void TDrawObject::OnReferenceChanged(TDrawObject*) {}

void TDrawObject::SetObjectMatrix(const TMatrix& M) {
  if (M == IdentityMatrix) {
    if (Extra_) Extra_->ObjectMatrix.reset();
  } else if (std::unique_ptr<TMatrix>& matrix = EditExtra().ObjectMatrix) {
    *matrix = M;
  } else {
    matrix = std::make_unique<TMatrix>(M);
  }
}

const TMatrix& TDrawObject::ObjectMatrix() const {
  const std::unique_ptr<TMatrix>& matrix = Extra().ObjectMatrix;
  return matrix ? *matrix : IdentityMatrix;
}
