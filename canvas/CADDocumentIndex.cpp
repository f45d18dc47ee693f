#include "canvas/CADDocumentIndex.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/CADLine.h"
#include "core/CADPoint.h"

namespace velmo {

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The canonical form: 1..16 hexadecimal digits, no leading zero except "0"
// itself. Its value identifies the text, letter case aside.
bool CanonicalHandleKey(std::string_view H, std::uint64_t& Key) {
  if (H.empty() || H.size() > 16) return false;
  if (H.size() > 1 && H[0] == '0') return false;
  std::uint64_t v = 0;
  for (char c : H) {
    if (!IsHexDigit(c)) return false;
    const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  Key = v;
  return true;
}

std::string UpperAscii(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

TDrawObject* THandleTable::Find(std::string_view Handle) const {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key)) {
    const auto it = numeric_.find(key);
    return it == numeric_.end() ? nullptr : it->second;
  }
  if (Handle.empty()) return nullptr;
  const auto it = text_.find(UpperAscii(Handle));
  return it == text_.end() ? nullptr : it->second;
}

void THandleTable::Put(std::string_view Handle, TDrawObject* Entity) {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key))
    numeric_[key] = Entity;
  else
    text_[UpperAscii(Handle)] = Entity;
}

void THandleTable::PutIfAbsent(std::string_view Handle, TDrawObject* Entity) {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key))
    numeric_.try_emplace(key, Entity);
  else
    text_.try_emplace(UpperAscii(Handle), Entity);
}

void THandleTable::Erase(std::string_view Handle) {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key))
    numeric_.erase(key);
  else
    text_.erase(UpperAscii(Handle));
}

void THandleTable::Clear() {
  numeric_.clear();
  text_.clear();
}

void THandleTable::Reserve(std::size_t Count) { numeric_.reserve(Count); }

std::int64_t HandleValue(std::string_view Handle) {
  if (Handle.empty()) return 0;
  for (char c : Handle)
    if (!IsHexDigit(c)) return 0;
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(Handle.data(), Handle.data() + Handle.size(), v, 16);
  if (ec != std::errc() || end != Handle.data() + Handle.size()) return 0;
  if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
  return static_cast<std::int64_t>(v);
}

}  // namespace velmo

TDocumentIndex::TDocumentIndex() {
  for (auto& l : TypedLists) l.FreeObjects = false;
  BoxReset(Extents);
}

void TDocumentIndex::Link(TDrawObjectList* List) {
  Source = List;
  TypedStale = true;
  NamesStale = true;
  ExtentsValid = false;
}

void TDocumentIndex::Clear() {
  HandleTable.Clear();
  for (auto& l : TypedLists) l.Clear();
  SurfaceNames.clear();
  AlignmentNames.clear();
  CorridorNames.clear();
  GradingNames.clear();
  AllNames.clear();
  TypedStale = false;
  NamesStale = true;
  ExtentsValid = false;
}

// --- Handles ----------------------------------------------------------------------

void TDocumentIndex::AddHandle(TDrawObject* Entity) {
  if (Entity == nullptr || Entity->Handle.empty()) return;
  HandleTable.Put(Entity->Handle, Entity);
  const std::int64_t v = velmo::HandleValue(Entity->Handle);
  if (v > MaxHandle) MaxHandle = v;
}

void TDocumentIndex::RemoveHandle(TDrawObject* Entity) {
  if (Entity == nullptr || Entity->Handle.empty()) return;
  HandleTable.Erase(Entity->Handle);
}

void TDocumentIndex::RebuildHandles() {
  HandleTable.Clear();
  MaxHandle = 0;
  if (Source == nullptr) return;
  HandleTable.Reserve(static_cast<std::size_t>(Source->Count()));
  for (TDrawObject* e : *Source) {
    if (e == nullptr || e->Handle.empty()) continue;
    HandleTable.PutIfAbsent(e->Handle, e);
    const std::int64_t v = velmo::HandleValue(e->Handle);
    if (v > MaxHandle) MaxHandle = v;
  }
}

// --- Typed lists ----------------------------------------------------------------------

std::uint32_t TDocumentIndex::TypedListMask(const TDrawObject* Entity) {
  if (Entity == nullptr) return 0;
  std::uint32_t mask = 0;
  // Lists of entity classes that exist so far. The others stay empty until
  // their classes arrive:
  //   mesh and 3-D polyline sources   - with the 3-D view interfaces
  //   section planes                  - with the section plane entity
  //   surfaces, alignments, corridors, point clouds, parcels, gradings,
  //   feature lines, survey points, culverts, profile views, section views,
  //   section sheets, tunnel section lines, point-cloud sections
  //                                   - with the civil and point-cloud objects
  //   construction lines, polylines (and 3-D polylines), inserts, circles,
  //   arcs                            - with those basic entities
  //   viewports, texts                - with the secondary and annotation entities
  if (dynamic_cast<const TCADPoint*>(Entity) != nullptr) mask |= 1u << tlPoints;
  if (dynamic_cast<const TCADLine*>(Entity) != nullptr) mask |= 1u << tlLines;
  return mask;
}

namespace {
bool ContainsFromBack(const TDrawObjectList& List, const TDrawObject* E) {
  const auto& items = List.Items();
  for (std::size_t i = items.size(); i-- > 0;)
    if (items[i] == E) return true;
  return false;
}
}  // namespace

void TDocumentIndex::AddObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  std::uint32_t mask = TypedListMask(Entity);
  for (int k = 0; mask != 0; ++k, mask >>= 1) {
    if ((mask & 1u) == 0) continue;
    TDrawObjectList& l = TypedLists[static_cast<std::size_t>(k)];
    if (Rebuilding || !ContainsFromBack(l, Entity)) l.Add(Entity);
  }
  NamesStale = true;
  ExtentsValid = false;
}

void TDocumentIndex::RemoveObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  for (auto& l : TypedLists) {
    auto& items = l.Items();
    for (std::size_t i = items.size(); i-- > 0;)
      if (items[i] == Entity) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
  NamesStale = true;
  ExtentsValid = false;
}

void TDocumentIndex::Rebuild() {
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{Rebuilding};
  Rebuilding = true;
  for (auto& l : TypedLists) l.Clear();
  if (Source != nullptr)
    for (TDrawObject* e : *Source) AddObject(e);
  TypedStale = false;
}

const TDrawObjectList& TDocumentIndex::GetList(TTypedList Kind) {
  if (TypedStale) Rebuild();
  return TypedLists[static_cast<std::size_t>(Kind)];
}

// --- Names ------------------------------------------------------------------------------

void TDocumentIndex::RebuildNames() {
  if (!NamesStale) return;
  if (TypedStale) Rebuild();
  SurfaceNames.clear();
  AlignmentNames.clear();
  CorridorNames.clear();
  GradingNames.clear();
  AllNames.clear();
  // The four civil tables are filled from the civil-object names of the
  // surfaces, alignments, corridors and gradings, which arrive with the civil
  // object base class; until then their lists are empty.
  static constexpr TTypedList kAllNamesOrder[] = {
      tlSurfaces,        tlAlignments,    tlCorridors,    tlGradings,       tlFeatureLines,
      tlParcels,         tlCulverts,      tlPointClouds,  tlSurveyPoints,   tlPolylines,
      tlProfileViews,    tlSectionViews,  tlSectionSheets, tlTunnelSectionLines,
      tlPointCloudSections, tlInserts,    tlTexts,        tlLines,          tlCircles,
      tlArcs,            tlPoints};
  std::string name;
  for (TTypedList kind : kAllNamesOrder) {
    for (TDrawObject* e : TypedLists[static_cast<std::size_t>(kind)]) {
      name.clear();
      e->GetName(name);
      if (!name.empty()) AllNames.emplace(name, e);
    }
  }
  NamesStale = false;
}

TDrawObject* TDocumentIndex::FindIn(TNameTable& Table, std::string_view Name) {
  if (Name.empty()) return nullptr;
  RebuildNames();
  const auto it = Table.find(Name);
  return it == Table.end() ? nullptr : it->second;
}

TDrawObject* TDocumentIndex::FindSurface(std::string_view Name) { return FindIn(SurfaceNames, Name); }
TDrawObject* TDocumentIndex::FindAlignment(std::string_view Name) { return FindIn(AlignmentNames, Name); }
TDrawObject* TDocumentIndex::FindCorridor(std::string_view Name) { return FindIn(CorridorNames, Name); }
TDrawObject* TDocumentIndex::FindGrading(std::string_view Name) { return FindIn(GradingNames, Name); }
TDrawObject* TDocumentIndex::FindNamed(std::string_view Name) { return FindIn(AllNames, Name); }

TDrawObject* TDocumentIndex::FindPointCloudByHandle(std::int32_t Number) {
  if (Number == 0) return nullptr;
  for (TDrawObject* e : GetList(tlPointClouds)) {
    // Read into 32 bits as the point-cloud references store it.
    const auto v = static_cast<std::uint64_t>(velmo::HandleValue(e->Handle));
    if (static_cast<std::int32_t>(static_cast<std::uint32_t>(v)) == Number) return e;
  }
  return nullptr;
}

// --- Extents ------------------------------------------------------------------------------

void TDocumentIndex::UpdateExtents() {
  if (ExtentsValid) return;
  BoxReset(Extents);
  if (Source != nullptr) {
    for (const TDrawObject* e : *Source) {
      if (e == nullptr || BoxIsEmpty(e->Bounds)) continue;
      BoxIncludePoint(Extents, TPoint3D{e->Bounds.MinX, e->Bounds.MinY, e->Bounds.MinZ});
      BoxIncludePoint(Extents, TPoint3D{e->Bounds.MaxX, e->Bounds.MaxY, e->Bounds.MaxZ});
    }
  }
  if (BoxIsEmpty(Extents)) {
    ViewRadius = 100.0;
  } else {
    const double dx = (Extents.MaxX - Extents.MinX) / 2.0;
    const double dy = (Extents.MaxY - Extents.MinY) / 2.0;
    const double dz = (Extents.MaxZ - Extents.MinZ) / 2.0;
    ViewRadius = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (ViewRadius < 1.0) ViewRadius = 1.0;
  }
  ExtentsValid = true;
}

bool TDocumentIndex::GetBounds(TBoundingBox& Box) {
  UpdateExtents();
  Box = Extents;
  return !BoxIsEmpty(Extents);
}

void TDocumentIndex::GetClipRange(double Distance, double& Near, double& Far) {
  UpdateExtents();
  const double r = ViewRadius;
  if (Distance < r / 2.0) Distance = 2.5 * r;
  if (Distance < 1.0) Distance = 1.0;
  Near = Distance * 0.01;
  if (Near < 0.01) Near = 0.01;
  Far = 2.0 * r + Distance;
  if (Far < 100.0 * Near) Far = 100.0 * Near;
}
