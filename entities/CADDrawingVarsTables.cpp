#include "entities/CADDrawingVarsTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "core/DXFStream.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

using velmo::SameTextAscii;
using velmo::UpperAscii;

namespace {

constexpr double RadToDeg = 180.0 / std::numbers::pi;
constexpr double DegToRad = std::numbers::pi / 180.0;

}  // namespace

// ===========================================================================
// TCADGroup
// ===========================================================================

TCADGroup::TCADGroup(std::string_view AName) : Name(AName) {}

std::string TCADGroup::GetMemberHandle(int Index) const {
  if (Index < 0 || Index >= MemberCount()) return {};
  return Members[static_cast<std::size_t>(Index)];
}

bool TCADGroup::HasMember(std::string_view Handle) const {
  return std::any_of(Members.begin(), Members.end(),
                     [&](const std::string& M) { return SameTextAscii(M, Handle); });
}

void TCADGroup::AddMember(std::string_view Handle) {
  if (Handle.empty() || HasMember(Handle)) return;
  Members.emplace_back(Handle);
  Changed();
}

void TCADGroup::DeleteMember(int Index) {
  if (Index < 0 || Index >= MemberCount()) return;
  Members.erase(Members.begin() + Index);
  Changed();
}

void TCADGroup::ClearMembers() {
  Members.clear();
  Changed();
}

void TCADGroup::Assign(const TCADGroup& Source) {
  if (&Source != this) {
    Name = Source.Name;
    Description = Source.Description;
    Selectable = Source.Selectable;
    Unnamed = Source.Unnamed;
    Members = Source.Members;
  }
  Changed();
}

void TCADGroup::Changed() {
  if (Owner != nullptr) Owner->DropHandleIndex();
}

// ===========================================================================
// TCADGroupList
// ===========================================================================

TCADGroupList::~TCADGroupList() { Clear(); }

TCADGroup* TCADGroupList::Get(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return Items[Index];
}

TCADGroup* TCADGroupList::Add(std::string_view Name) {
  auto* G = new TCADGroup(Name);
  G->Owner = this;
  Items.Add(G);
  DropHandleIndex();
  return G;
}

void TCADGroupList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  DropHandleIndex();
  Items.Delete(Index);
}

void TCADGroupList::Clear() {
  DropHandleIndex();
  Items.Clear();
}

int TCADGroupList::IndexOf(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextAscii(Items[i]->Name, Name)) return i;
  return -1;
}

TCADGroup* TCADGroupList::Find(std::string_view Name) const { return Get(IndexOf(Name)); }

void TCADGroupList::Assign(const TCADGroupList& Source) {
  if (&Source == this) return;
  Clear();
  for (const TCADGroup* S : Source.Items) Add(S->Name)->Assign(*S);
}

std::string TCADGroupList::NextAnonymousName() const {
  std::int64_t Largest = 0;
  for (const TCADGroup* G : Items) {
    const std::string& N = G->Name;
    if (N.size() <= 2 || N[0] != '*' || (N[1] != 'A' && N[1] != 'a')) continue;
    std::int64_t Value = 0;
    if (!velmo::TryStrToInt(std::string_view(N).substr(2), Value)) Value = 0;
    Largest = std::max(Largest, Value);
  }
  return "*A" + velmo::IntToStr(Largest + 1);
}

void TCADGroupList::GetGroupsOfHandle(std::string_view Handle, std::vector<TCADGroup*>& Result) {
  Result.clear();
  if (Handle.empty() || Count() == 0) return;
  if (!HandleIndex) {
    HandleIndex = std::make_unique<THandleIndex>();
    for (TCADGroup* G : Items)
      for (const std::string& M : G->Members) HandleIndex->emplace(M, G);
  }
  const auto Range = HandleIndex->equal_range(Handle);
  std::unordered_set<const TCADGroup*> Found;
  for (auto It = Range.first; It != Range.second; ++It) Found.insert(It->second);
  if (Found.empty()) return;
  // The index orders entries by handle only; list order comes from Items.
  for (TCADGroup* G : Items)
    if (Found.count(G) != 0) Result.push_back(G);
}

// ===========================================================================
// Layer states
// ===========================================================================

TCADLayerState::TCADLayerState(std::string_view AName) : Name(AName) {}

void TCADLayerState::Assign(const TCADLayerState& Source) {
  if (&Source == this) return;
  Name = Source.Name;
  Description = Source.Description;
  CurrentLayer = Source.CurrentLayer;
  Mask = Source.Mask;
  Layers = Source.Layers;
}

int TCADLayerState::IndexOfLayer(std::string_view AName) const {
  for (std::size_t i = 0; i < Layers.size(); ++i)
    if (SameTextAscii(Layers[i].Name, AName)) return static_cast<int>(i);
  return -1;
}

TCADLayerState* TCADLayerStateList::Get(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return Items[Index];
}

TCADLayerState* TCADLayerStateList::Add(std::string_view Name) {
  auto* S = new TCADLayerState(Name);
  Items.Add(S);
  return S;
}

void TCADLayerStateList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Items.Delete(Index);
}

void TCADLayerStateList::Clear() { Items.Clear(); }

int TCADLayerStateList::IndexOf(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextAscii(Items[i]->Name, Name)) return i;
  return -1;
}

TCADLayerState* TCADLayerStateList::Find(std::string_view Name) const { return Get(IndexOf(Name)); }

void TCADLayerStateList::Assign(const TCADLayerStateList& Source) {
  if (&Source == this) return;
  Clear();
  for (const TCADLayerState* S : Source.Items) Add(S->Name)->Assign(*S);
}

// ===========================================================================
// Named views
// ===========================================================================

bool TCADNamedViewList::GetView(int Index, TCADNamedView& View) const {
  if (Index < 0 || Index >= Count()) {
    View = TCADNamedView{};
    return false;
  }
  View = Views[static_cast<std::size_t>(Index)];
  return true;
}

int TCADNamedViewList::IndexOf(std::string_view Name) const {
  for (std::size_t i = 0; i < Views.size(); ++i)
    if (SameTextAscii(Views[i].Name, Name)) return static_cast<int>(i);
  return -1;
}

int TCADNamedViewList::AddOrReplace(const TCADNamedView& View) {
  const int i = IndexOf(View.Name);
  if (i >= 0) {
    Views[static_cast<std::size_t>(i)] = View;
    return i;
  }
  Views.push_back(View);
  return Count() - 1;
}

int TCADNamedViewList::Add(std::string_view Name, bool PaperSpace, double CenterX, double CenterY, double Width,
                           double Height, double Twist) {
  TCADNamedView V;
  V.Name = std::string(Name);
  V.PaperSpace = PaperSpace;
  V.CenterX = CenterX;
  V.CenterY = CenterY;
  V.Width = Width;
  V.Height = Height;
  V.Twist = Twist;
  return AddOrReplace(V);
}

void TCADNamedViewList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Views.erase(Views.begin() + Index);
}

TCADNamedView* TCADNamedViewList::FindView(std::string_view Name) {
  const int i = IndexOf(Name);
  return i < 0 ? nullptr : &Views[static_cast<std::size_t>(i)];
}

bool TCADNamedViewList::SetCategory(std::string_view Name, std::string_view Category) {
  TCADNamedView* V = FindView(Name);
  if (V == nullptr) return false;
  V->Category = std::string(Category);
  return true;
}

bool TCADNamedViewList::SetViewUcs(std::string_view Name, const TPoint3D& Origin, const TPoint3D& XAxis,
                                   const TPoint3D& YAxis, std::int32_t OrthoType, double Elevation) {
  TCADNamedView* V = FindView(Name);
  if (V == nullptr) return false;
  V->HasUcs = true;
  V->UcsOrigin = Origin;
  V->UcsXAxis = XAxis;
  V->UcsYAxis = YAxis;
  V->UcsOrthoType = OrthoType;
  V->UcsElevation = Elevation;
  return true;
}

bool TCADNamedViewList::SetViewCamera(std::string_view Name, const TPoint3D& Direction, const TPoint3D& Target,
                                      double CenterX, double CenterY, double LensLength, bool Perspective) {
  TCADNamedView* V = FindView(Name);
  if (V == nullptr) return false;
  V->LensLength = LensLength;
  V->Perspective = Perspective;

  const double Len = VectorLength(Direction);
  if (Len < 1e-12) return true;
  const TPoint3D D = VectorScale(Direction, 1.0 / Len);
  const double H = std::sqrt(D.X * D.X + D.Y * D.Y);
  if (H < 1e-9 && D.Z > 0.0) return true;  // a plan view looking down

  V->HasCamera = true;
  DirectionToAzimuthElevation(D, V->CamAzimuth, V->CamElevation);

  const TPoint3D X = H < 1e-9 ? TPoint3D{1.0, 0.0, 0.0} : TPoint3D{-D.Y / H, D.X / H, 0.0};
  const TPoint3D Y = CrossProduct(D, X);
  const double C = std::cos(V->Twist);
  const double S = std::sin(V->Twist);
  const TPoint3D XT = PointSub(VectorScale(X, C), VectorScale(Y, S));
  const TPoint3D YT = PointAdd(VectorScale(Y, C), VectorScale(X, S));

  V->CamTarget = PointAdd(Target, PointAdd(VectorScale(XT, CenterX), VectorScale(YT, CenterY)));
  V->CenterX = V->CamTarget.X;
  V->CenterY = V->CamTarget.Y;
  return true;
}

bool TCADNamedViewList::SetViewRenderMode(std::string_view Name, std::int32_t RenderMode) {
  TCADNamedView* V = FindView(Name);
  if (V == nullptr) return false;
  const std::int32_t Style = RenderModeToVisualStyle(RenderMode);
  V->HasVisualStyle = Style >= 0;
  if (V->HasVisualStyle) V->VisualStyle = Style;
  return true;
}

// ===========================================================================
// Viewport configurations
// ===========================================================================

bool TCADVPortConfigList::GetConfig(int Index, TCADVPortConfig& Config) const {
  if (Index < 0 || Index >= Count()) {
    Config = TCADVPortConfig{};
    return false;
  }
  Config = Configs[static_cast<std::size_t>(Index)];
  return true;
}

int TCADVPortConfigList::IndexOf(std::string_view Name) const {
  for (std::size_t i = 0; i < Configs.size(); ++i)
    if (SameTextAscii(Configs[i].Name, Name)) return static_cast<int>(i);
  return -1;
}

int TCADVPortConfigList::Add(std::string_view Name, const TCADVPortTiles& Tiles) {
  TCADVPortConfig C{std::string(Name), Tiles};
  const int i = IndexOf(Name);
  if (i >= 0) {
    Configs[static_cast<std::size_t>(i)] = std::move(C);
    return i;
  }
  Configs.push_back(std::move(C));
  return Count() - 1;
}

void TCADVPortConfigList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Configs.erase(Configs.begin() + Index);
}

// ===========================================================================
// DXF VIEW conversions
// ===========================================================================

TPoint3D CameraDirection(double AzimuthDeg, double ElevationDeg) {
  const double A = AzimuthDeg * DegToRad;
  const double E = ElevationDeg * DegToRad;
  return {std::sin(A) * std::cos(E), -std::cos(A) * std::cos(E), std::sin(E)};
}

void DirectionToAzimuthElevation(const TPoint3D& Direction, double& AzimuthDeg, double& ElevationDeg) {
  const double H = std::sqrt(Direction.X * Direction.X + Direction.Y * Direction.Y);
  if (H < 1e-12 && std::fabs(Direction.Z) < 1e-12) {
    AzimuthDeg = 0.0;
    ElevationDeg = 90.0;
    return;
  }
  ElevationDeg = std::atan2(Direction.Z, H) * RadToDeg;
  if (H < 1e-12) {
    AzimuthDeg = 0.0;
    return;
  }
  AzimuthDeg = std::atan2(Direction.X, -Direction.Y) * RadToDeg;
  if (AzimuthDeg < 0.0) AzimuthDeg += 360.0;
}

std::int32_t VisualStyleToRenderMode(std::int32_t VisualStyle) {
  switch (VisualStyle) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3:
    case 6: return 4;
    case 4:
    case 5: return 6;
    default: return 0;  // negative codes included
  }
}

std::int32_t RenderModeToVisualStyle(std::int32_t RenderMode) {
  switch (RenderMode) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5:
    case 6: return 4;
    default: return -1;
  }
}

void GetViewDxfData(const TCADNamedView& View, TPoint3D& Direction, TPoint3D& Target, double& CenterX,
                    double& CenterY, std::int32_t& RenderMode) {
  if (View.HasCamera) {
    Direction = CameraDirection(View.CamAzimuth, View.CamElevation);
    Target = View.CamTarget;
    CenterX = 0.0;
    CenterY = 0.0;
  } else {
    Direction = {0.0, 0.0, 1.0};
    Target = {0.0, 0.0, 0.0};
    CenterX = View.CenterX;
    CenterY = View.CenterY;
  }
  RenderMode = View.HasVisualStyle ? VisualStyleToRenderMode(View.VisualStyle) : 0;
}

void WriteViewDxfBody(TDXFWriter& W, const TCADNamedView& View, bool OmitRenderMode) {
  TPoint3D Direction, Target;
  double CX = 0.0, CY = 0.0;
  std::int32_t RenderMode = 0;
  GetViewDxfData(View, Direction, Target, CX, CY, RenderMode);
  W.WriteReal(10, CX);
  W.WriteReal(20, CY);
  W.WriteReal(41, View.Width);
  W.WriteReal(11, Direction.X);
  W.WriteReal(21, Direction.Y);
  W.WriteReal(31, Direction.Z);
  W.WriteReal(12, Target.X);
  W.WriteReal(22, Target.Y);
  W.WriteReal(32, Target.Z);
  W.WriteReal(42, View.LensLength > 0.0 ? View.LensLength : 50.0);
  W.WriteReal(43, 0.0);
  W.WriteReal(44, 0.0);
  W.WriteReal(50, View.Twist * RadToDeg);
  W.WriteInt(71, View.Perspective ? 1 : 0);
  if (!OmitRenderMode) W.WriteInt(281, RenderMode);
}
