#include "canvas/CADDocumentIndex.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "core/ParallelFor.h"
#include "core/ScopeExit.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADInsert.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADText.h"
#include "entities/CADXLine.h"
#include "render/MeshSource.h"

namespace {

// Typed lists up to this length are searched for an entity before it is
// appended; longer ones are refilled from the source instead.
constexpr int kSearchedListCount = 64;

}  // namespace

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

// Fibonacci hashing: handles given out one after the other spread evenly.
std::size_t THandleTable::HomeOf(std::uint64_t Key) const {
  return static_cast<std::size_t>((Key * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t THandleTable::Probe(std::uint64_t Key) const {
  const std::size_t mask = size_ - 1;
  std::size_t i = HomeOf(Key);
  while (slots_[i].Entity != nullptr && slots_[i].Key != Key) i = (i + 1) & mask;
  return i;
}

std::size_t THandleTable::SlotsFor(std::size_t Count) {
  std::size_t size = 16;
  while (size - size / 4 < Count) size *= 2;
  return size;
}

void THandleTable::Allocate(std::size_t Size) {
  slots_.reset(new TSlot[Size]);
  size_ = Size;
  shift_ = 64 - std::countr_zero(Size);
}

void THandleTable::Grow(std::size_t Count) {
  const std::size_t size = SlotsFor(Count);
  if (size <= size_) return;
  std::unique_ptr<TSlot[]> old = std::move(slots_);
  const std::size_t oldSize = size_;
  Allocate(size);
  std::fill(slots_.get(), slots_.get() + size_, TSlot{0, nullptr});
  for (std::size_t i = 0; i < oldSize; ++i)
    if (old[i].Entity != nullptr) slots_[Probe(old[i].Key)] = old[i];
}

void THandleTable::PutNumeric(std::uint64_t Key, TDrawObject* Entity, bool Replace) {
  if (Entity == nullptr) {
    if (Replace) EraseNumeric(Key);
    return;
  }
  if (size_ == 0) Grow(1);
  std::size_t i = Probe(Key);
  if (slots_[i].Entity != nullptr) {
    if (Replace) slots_[i].Entity = Entity;
    return;
  }
  if (size_ - size_ / 4 < numericCount_ + 1) {
    Grow(numericCount_ + 1);
    i = Probe(Key);
  }
  slots_[i] = TSlot{Key, Entity};
  ++numericCount_;
}

void THandleTable::EraseNumeric(std::uint64_t Key) {
  if (size_ == 0) return;
  const std::size_t mask = size_ - 1;
  std::size_t hole = Probe(Key);
  if (slots_[hole].Entity == nullptr) return;
  --numericCount_;
  // Entries after the hole whose probe passed it move back into it.
  for (std::size_t j = (hole + 1) & mask; slots_[j].Entity != nullptr; j = (j + 1) & mask) {
    const std::size_t home = HomeOf(slots_[j].Key);
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = TSlot{0, nullptr};
}

TDrawObject* THandleTable::Find(std::string_view Handle) const {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key)) {
    if (size_ == 0) return nullptr;
    return slots_[Probe(key)].Entity;
  }
  if (Handle.empty() || text_.empty()) return nullptr;
  const auto it = text_.find(UpperAscii(Handle));
  return it == text_.end() ? nullptr : it->second;
}

void THandleTable::Put(std::string_view Handle, TDrawObject* Entity) {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key))
    PutNumeric(key, Entity, true);
  else if (Entity == nullptr)
    text_.erase(UpperAscii(Handle));
  else
    text_[UpperAscii(Handle)] = Entity;
}

void THandleTable::PutIfAbsent(std::string_view Handle, TDrawObject* Entity) {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key))
    PutNumeric(key, Entity, false);
  else if (Entity != nullptr)
    text_.try_emplace(UpperAscii(Handle), Entity);
}

void THandleTable::Erase(std::string_view Handle) {
  std::uint64_t key = 0;
  if (CanonicalHandleKey(Handle, key))
    EraseNumeric(key);
  else
    text_.erase(UpperAscii(Handle));
}

void THandleTable::Clear() {
  slots_.reset();
  size_ = 0;
  shift_ = 64;
  numericCount_ = 0;
  text_.clear();
}

void THandleTable::Reserve(std::size_t Count) { Grow(Count); }

namespace {

// From this many entities a bulk assignment of handles works on several
// threads.
constexpr std::size_t kParallelHandlesFrom = 1u << 15;

// Passes over a list of entities ask for the entity this many places ahead
// early: each is a cache miss.
constexpr std::size_t kReadAhead = 16;

}  // namespace

void THandleTable::Assign(const std::vector<TDrawObject*>& Entities, std::int64_t& MaxValue) {
  try {
    AssignEntries(Entities, MaxValue);
  } catch (...) {
    Clear();
    MaxValue = 0;
    throw;
  }
}

void THandleTable::AssignEntries(const std::vector<TDrawObject*>& Entities, std::int64_t& MaxValue) {
  text_.clear();
  numericCount_ = 0;
  MaxValue = 0;
  const std::size_t n = Entities.size();
  const bool parallel = n >= kParallelHandlesFrom && ProcessorCount() > 1;

  // The table gets room for as many values as there are entities, in the
  // memory of before when that has the size.
  const std::size_t size = SlotsFor(n);
  if (size != size_) Allocate(size);
  const std::size_t mask = size_ - 1;
  TSlot* slots = slots_.get();
  // On several threads the table is cut into regions of consecutive slots
  // small enough to stay in a core's cache, one task each (see below).
  constexpr std::size_t kRegionSlots = 2048;
  const std::size_t regions = parallel ? std::max<std::size_t>(1, size_ / kRegionSlots) : 1;
  const auto regionOf = [&](std::size_t Slot) { return Slot * regions / size_; };
  const auto regionStart = [&](std::size_t Region) { return (size_ * Region + regions - 1) / regions; };

  // First every handle is read: its key when it is canonical (kind 1), or
  // kind 2 for another non-empty text; chunks of a large list on several
  // threads, each with the largest value it met and the number of its
  // values per region.
  std::vector<std::uint64_t> keys(n);
  std::vector<std::uint8_t> kinds(n);
  constexpr std::size_t kChunk = 16384;
  const std::size_t chunks = (n + kChunk - 1) / kChunk;
  std::vector<std::int64_t> chunkMax(chunks, 0);
  std::vector<std::size_t> chunkText(chunks, 0);
  // perRegion[c * regions + r]: values of chunk c whose home slot lies in
  // region r; later where chunk c writes the first of them.
  std::vector<std::size_t> perRegion(chunks * regions, 0);
  const auto read = [&](std::size_t c) {
    const std::size_t from = c * kChunk, to = std::min(n, from + kChunk);
    std::int64_t max = 0;
    std::size_t* counts = perRegion.data() + c * regions;
    for (std::size_t i = from; i < to; ++i) {
      if (i + kReadAhead < to)
        if (const TDrawObject* a = Entities[i + kReadAhead]) __builtin_prefetch(&a->Handle);
      const TDrawObject* e = Entities[i];
      kinds[i] = 0;
      if (e == nullptr || e->Handle.empty()) continue;
      std::uint64_t key = 0;
      std::int64_t value = 0;
      if (CanonicalHandleKey(e->Handle, key)) {
        keys[i] = key;
        kinds[i] = 1;
        ++counts[regionOf(HomeOf(key))];
        if (key <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          value = static_cast<std::int64_t>(key);
      } else {
        kinds[i] = 2;
        ++chunkText[c];
        value = HandleValue(e->Handle);
      }
      if (value > max) max = value;
    }
    chunkMax[c] = max;
  };

  if (!parallel) {
    for (std::size_t c = 0; c < chunks; ++c) read(c);
    std::fill(slots, slots + size_, TSlot{0, nullptr});
    for (std::size_t i = 0; i < n; ++i) {
      if (kinds[i] != 1) continue;
      const std::uint64_t key = keys[i];
      std::size_t at = HomeOf(key);
      while (slots[at].Entity != nullptr && slots[at].Key != key) at = (at + 1) & mask;
      if (slots[at].Entity != nullptr) continue;  // a shared handle: the first stays
      slots[at] = TSlot{key, Entities[i]};
      ++numericCount_;
    }
  } else {
    ParallelFor(0, static_cast<int>(chunks) - 1, [&](int c) { read(static_cast<std::size_t>(c)); });
    // Each region gets the list of its values with their entities in list
    // order: every chunk writes into its own stretch of each region's list.
    std::vector<std::size_t> listStart(regions + 1, 0);
    std::size_t at = 0;
    for (std::size_t r = 0; r < regions; ++r) {
      listStart[r] = at;
      for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t count = perRegion[c * regions + r];
        perRegion[c * regions + r] = at;
        at += count;
      }
    }
    listStart[regions] = at;
    std::unique_ptr<TSlot[]> values(new TSlot[at]);
    ParallelFor(0, static_cast<int>(chunks) - 1, [&](int c) {
      const std::size_t from = static_cast<std::size_t>(c) * kChunk, to = std::min(n, from + kChunk);
      std::size_t* next = perRegion.data() + static_cast<std::size_t>(c) * regions;
      for (std::size_t i = from; i < to; ++i)
        if (kinds[i] == 1) values[next[regionOf(HomeOf(keys[i]))]++] = TSlot{keys[i], Entities[i]};
    });
    // A task empties its region, then enters its values in list order. A
    // probe that would run past the region's end is left over (a later
    // occurrence of the same value would run there too) and entered
    // afterwards on this thread, where it may continue into the next region.
    std::vector<std::vector<std::size_t>> spilled(regions);
    std::vector<std::size_t> entered(regions, 0);
    ParallelFor(0, static_cast<int>(regions) - 1, [&](int Region) {
      const std::size_t r = static_cast<std::size_t>(Region);
      const std::size_t lo = regionStart(r), hi = regionStart(r + 1);
      std::fill(slots + lo, slots + hi, TSlot{0, nullptr});
      std::size_t count = 0;
      for (std::size_t k = listStart[r]; k < listStart[r + 1]; ++k) {
        const TSlot v = values[k];
        std::size_t to = HomeOf(v.Key);
        while (to < hi && slots[to].Entity != nullptr && slots[to].Key != v.Key) ++to;
        if (to == hi) {
          spilled[r].push_back(k);
          continue;
        }
        if (slots[to].Entity != nullptr) continue;  // a shared handle: the first stays
        slots[to] = v;
        ++count;
      }
      entered[r] = count;
    });
    for (std::size_t c : entered) numericCount_ += c;
    // All occurrences of a value share its home slot and so its region, in
    // list order there: the left-over values of each region in their order
    // keep the first of a shared handle; values of different regions are
    // different handles, whose order does not matter.
    for (const auto& list : spilled)
      for (std::size_t k : list) {
        const TSlot v = values[k];
        std::size_t to = HomeOf(v.Key);
        while (slots[to].Entity != nullptr && slots[to].Key != v.Key) to = (to + 1) & mask;
        if (slots[to].Entity != nullptr) continue;
        slots[to] = v;
        ++numericCount_;
      }
  }

  std::size_t text = 0;
  for (std::size_t c = 0; c < chunks; ++c) {
    MaxValue = std::max(MaxValue, chunkMax[c]);
    text += chunkText[c];
  }
  if (text > 0)
    for (std::size_t i = 0; i < n; ++i)
      if (kinds[i] == 2) text_.try_emplace(UpperAscii(Entities[i]->Handle), Entities[i]);
}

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
  if (Source == nullptr) {
    HandleTable.Clear();
    MaxHandle = 0;
    return;
  }
  HandleTable.Assign(Source->Items(), MaxHandle);
}

// --- Typed lists ----------------------------------------------------------------------

std::uint32_t TDocumentIndex::TypedListMask(const TDrawObject* Entity) {
  if (Entity == nullptr) return 0;
  std::uint32_t mask = 0;
  // Lists of entity classes that exist so far. The others stay empty until
  // their classes arrive:
  //   section planes                  - with the section plane entity
  //   surfaces, alignments, corridors, point clouds, parcels, gradings,
  //   feature lines, survey points, culverts, profile views, section views,
  //   section sheets, tunnel section lines, point-cloud sections
  //                                   - with the civil and point-cloud objects
  //   viewports                       - with the secondary entities
  if (dynamic_cast<const IMeshSource*>(Entity) != nullptr) mask |= 1u << tlMeshSources;
  if (dynamic_cast<const IPolyline3DSource*>(Entity) != nullptr) mask |= 1u << tlPolyline3DSources;
  if (dynamic_cast<const TCADXLine*>(Entity) != nullptr) mask |= 1u << tlXLines;
  if (dynamic_cast<const TCADPoint*>(Entity) != nullptr) mask |= 1u << tlPoints;
  if (dynamic_cast<const TCADPolyline*>(Entity) != nullptr || dynamic_cast<const TCAD3DPolyline*>(Entity) != nullptr)
    mask |= 1u << tlPolylines;
  if (dynamic_cast<const TCADLine*>(Entity) != nullptr) mask |= 1u << tlLines;
  if (dynamic_cast<const TCADCircle*>(Entity) != nullptr) mask |= 1u << tlCircles;
  if (dynamic_cast<const TCADArc*>(Entity) != nullptr) mask |= 1u << tlArcs;
  if (dynamic_cast<const TCADText*>(Entity) != nullptr) mask |= 1u << tlTexts;
  if (dynamic_cast<const TCADInsert*>(Entity) != nullptr) mask |= 1u << tlInserts;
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

void TDocumentIndex::AddObject(TDrawObject* Entity, bool KnownNew) {
  if (Entity == nullptr) return;
  NamesStale = true;
  ExtentsValid = false;
  // Stale lists are refilled from Source on the next request anyway.
  if (TypedStale && !Rebuilding) return;
  std::uint32_t mask = TypedListMask(Entity);
  for (int k = 0; mask != 0; ++k, mask >>= 1) {
    if ((mask & 1u) == 0) continue;
    TDrawObjectList& l = TypedLists[static_cast<std::size_t>(k)];
    if (Rebuilding || KnownNew) {
      l.Add(Entity);
    } else if (l.Count() > 0 && l.Items().back() == Entity) {
      // there already
    } else if (l.Count() <= kSearchedListCount) {
      if (!ContainsFromBack(l, Entity)) l.Add(Entity);
    } else {
      // A search of a long list for every addition would make a batch of
      // additions quadratic: the lists are refilled from Source (which
      // holds the entity) on the next request, in one pass.
      TypedStale = true;
      return;
    }
  }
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

namespace {

// TypedListMask remembered per entity class: the lists an entity belongs to
// follow from its class alone, so one test per class answers for every
// entity of that class.
class TMaskMemo {
 public:
  std::uint32_t Of(const TDrawObject* E) {
    if (E == nullptr) return 0;
    const std::type_info* type = &typeid(*E);
    for (int i = 0; i < count_; ++i)
      if (types_[i] == type) return masks_[i];
    const std::uint32_t mask = TDocumentIndex::TypedListMask(E);
    if (count_ < kSize) {
      types_[count_] = type;
      masks_[count_] = mask;
      ++count_;
    }
    return mask;
  }

 private:
  static constexpr int kSize = 16;
  const std::type_info* types_[kSize] = {};
  std::uint32_t masks_[kSize] = {};
  int count_ = 0;
};

}  // namespace

void TDocumentIndex::Rebuild() {
  Rebuilding = true;
  velmo::TScopeExit rebuilt([this] { Rebuilding = false; });
  for (auto& l : TypedLists) l.Clear();
  if (Source != nullptr && !Source->Empty()) {
    // The same as AddObject for every entity in list order while
    // Rebuilding: the lists of each entity are found first (for a large
    // drawing in chunks on several threads), then the entities appended.
    const std::vector<TDrawObject*>& items = Source->Items();
    const std::size_t n = items.size();
    std::vector<std::uint32_t> masks(n);
    constexpr std::size_t kChunk = 16384;
    const std::size_t chunks = (n + kChunk - 1) / kChunk;
    const bool parallel = chunks > 1 && ProcessorCount() > 1;
    // perChunk[c * tlCount + k]: entities of chunk c in list k; later where
    // chunk c writes the first of them.
    std::vector<std::size_t> perChunk(chunks * tlCount, 0);
    std::vector<std::uint8_t> chunkHasEntity(chunks, 0);
    const auto classify = [&](std::size_t c) {
      TMaskMemo memo;
      std::size_t* counts = perChunk.data() + c * tlCount;
      const std::size_t from = c * kChunk, to = std::min(n, from + kChunk);
      for (std::size_t i = from; i < to; ++i) {
        if (i + velmo::kReadAhead < to)
          if (const TDrawObject* a = items[i + velmo::kReadAhead]) __builtin_prefetch(a);
        if (items[i] != nullptr) chunkHasEntity[c] = 1;
        const std::uint32_t mask = memo.Of(items[i]);
        masks[i] = mask;
        for (std::uint32_t m = mask; m != 0; m &= m - 1) ++counts[static_cast<std::size_t>(std::countr_zero(m))];
      }
    };
    if (parallel)
      ParallelFor(0, static_cast<int>(chunks) - 1, [&](int c) { classify(static_cast<std::size_t>(c)); });
    else
      for (std::size_t c = 0; c < chunks; ++c) classify(c);
    // Each list is sized at once and every chunk fills its own stretch of
    // it. Out of memory while sizing, the lists are left empty rather than
    // holding empty places.
    try {
      for (std::size_t k = 0; k < tlCount; ++k) {
        std::size_t at = 0;
        for (std::size_t c = 0; c < chunks; ++c) {
          const std::size_t count = perChunk[c * tlCount + k];
          perChunk[c * tlCount + k] = at;
          at += count;
        }
        TypedLists[k].Items().resize(at);
      }
    } catch (...) {
      for (auto& l : TypedLists) l.Clear();
      throw;
    }
    const auto fill = [&](std::size_t c) {
      std::size_t* next = perChunk.data() + c * tlCount;
      const std::size_t from = c * kChunk, to = std::min(n, from + kChunk);
      for (std::size_t i = from; i < to; ++i)
        for (std::uint32_t m = masks[i]; m != 0; m &= m - 1) {
          const auto k = static_cast<std::size_t>(std::countr_zero(m));
          TypedLists[k].Items()[next[k]++] = items[i];
        }
    };
    if (parallel)
      ParallelFor(0, static_cast<int>(chunks) - 1, [&](int c) { fill(static_cast<std::size_t>(c)); });
    else
      for (std::size_t c = 0; c < chunks; ++c) fill(c);
    const bool anyEntity = std::any_of(chunkHasEntity.begin(), chunkHasEntity.end(), [](std::uint8_t h) { return h != 0; });
    if (anyEntity) {
      NamesStale = true;
      ExtentsValid = false;
    }
  }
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
      if (e == nullptr || !e->InExtents || BoxIsEmpty(e->Bounds)) continue;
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
