// TDocumentIndex: the drawing's cache of questions that would otherwise walk
// the whole entity list (all lines, the entity with a handle, the surface of a
// name, the extents).
//
// It holds references only: typed lists of the entities of 26 kinds, a handle
// table, five name tables and the extents, each with its own staleness rule
// and rebuilt lazily and whole on first use. The canvas owns one index over
// its entity list. Spatial questions by rectangle go to the spatial index.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Geometry.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace velmo {

// Handle text -> entity, ignoring letter case. A handle in the canonical form
// the drawing gives out (hexadecimal digits without a leading zero, at most 16
// of them) is keyed by its value, any other text by its upper-case form; both
// compare exactly as the case-insensitive handle texts do.
//
// The values live in one flat open-addressing table (linear probing, deletion
// by shifting the following entries back, at most three quarters full), so
// that a million handles cost one block of memory and no allocation per
// handle; the rare other texts live in a hash map of their own.
class THandleTable {
 public:
  TDrawObject* Find(std::string_view Handle) const;
  // Stores or replaces the entry of Handle (a null entity erases it).
  void Put(std::string_view Handle, TDrawObject* Entity);
  // Stores the entry only when Handle has none.
  void PutIfAbsent(std::string_view Handle, TDrawObject* Entity);
  void Erase(std::string_view Handle);
  // Empties the table and gives its memory back.
  void Clear();
  void Reserve(std::size_t Count);
  std::size_t Count() const { return numericCount_ + text_.size(); }
  // Empties the table, then enters the handle of every entity in Entities
  // with a non-empty one in turn, of entities sharing a handle the first;
  // MaxValue becomes the largest HandleValue among them (0 for none). The
  // same as Clear and PutIfAbsent for each, but a large list is entered on
  // several threads, into the table's memory of before when it has the
  // right size. Out of memory, the table is left empty.
  void Assign(const std::vector<TDrawObject*>& Entities, std::int64_t& MaxValue);

 private:
  struct TSlot {
    std::uint64_t Key;
    TDrawObject* Entity;  // nullptr: a free slot
  };
  std::size_t HomeOf(std::uint64_t Key) const;
  // The slot holding Key, or the free slot where the probe for it ends.
  std::size_t Probe(std::uint64_t Key) const;
  void PutNumeric(std::uint64_t Key, TDrawObject* Entity, bool Replace);
  void EraseNumeric(std::uint64_t Key);
  void AssignEntries(const std::vector<TDrawObject*>& Entities, std::int64_t& MaxValue);
  // Room for Count values at most three quarters full; existing entries are
  // carried over.
  void Grow(std::size_t Count);
  // Slots for Count values at most three quarters full (16 at least).
  static std::size_t SlotsFor(std::size_t Count);
  // Slots of that many entries, their contents undefined.
  void Allocate(std::size_t Size);

  std::unique_ptr<TSlot[]> slots_;  // size_ of them, a power of two, or none
  std::size_t size_ = 0;
  int shift_ = 64;  // 64 - log2(size_)
  std::size_t numericCount_ = 0;
  std::unordered_map<std::string, TDrawObject*> text_;
};

// The value of a handle read as hexadecimal (either case), 0 when the text is
// empty, is not hexadecimal or exceeds the signed 64-bit range.
std::int64_t HandleValue(std::string_view Handle);

}  // namespace velmo

class TDocumentIndex {
 public:
  // The typed lists; an entity goes into every list whose test it passes,
  // subclasses included.
  enum TTypedList : int {
    tlMeshSources,         // implements IMeshSource
    tlPolyline3DSources,   // implements IPolyline3DSource
    tlSectionPlanes,       // TCADSectionPlane
    tlSurfaces,            // TAECC_SURFACE
    tlAlignments,          // TAECC_ALIGNMENT
    tlCorridors,           // TAECC_CORRIDOR
    tlPointClouds,         // TPOINTCLOUD
    tlParcels,             // TAECC_PARCEL
    tlGradings,            // TAECC_GRADING
    tlFeatureLines,        // TAECC_FEATURELINE
    tlSurveyPoints,        // TAECC_POINT or TCADSurveyPoint
    tlCulverts,            // TAECC_CULVERT
    tlXLines,              // TCADXLine
    tlPoints,              // TCADPoint
    tlPolylines,           // TCADPolyline or TCAD3DPolyline
    tlProfileViews,        // TAECC_PROFILEVIEW
    tlSectionViews,        // TAECC_SECTIONVIEW
    tlSectionSheets,       // TAECC_SECTIONSHEET
    tlInserts,             // TCADInsert
    tlLines,               // TCADLine
    tlCircles,             // TCADCircle
    tlArcs,                // TCADArc
    tlTunnelSectionLines,  // TAECC_TunnelSectionLine
    tlPointCloudSections,  // TAECC_PointCloudSection
    tlViewports,           // TCADViewport
    tlTexts,               // TCADText
    tlCount
  };

  using TNameTable = std::map<std::string, TDrawObject*, velmo::NameLessIgnoreCase>;

  // Everything empty, ViewRadius 100, Extents empty, MaxHandle 0, nothing
  // stale.
  TDocumentIndex();
  TDocumentIndex(const TDocumentIndex&) = delete;
  TDocumentIndex& operator=(const TDocumentIndex&) = delete;

  // --- Fields in declared order --------------------------------------------------
  TDrawObjectList* Source = nullptr;  // not owned
  velmo::THandleTable HandleTable;
  std::array<TDrawObjectList, tlCount> TypedLists;  // not owning
  bool TypedStale = false;
  bool Rebuilding = false;
  TNameTable SurfaceNames, AlignmentNames, CorridorNames, GradingNames, AllNames;
  bool NamesStale = false;
  bool ExtentsValid = false;
  double ViewRadius = 100.0;
  TBoundingBox Extents;  // empty
  std::int64_t MaxHandle = 0;

  // --- Source -----------------------------------------------------------------------
  // Source := List; typed lists and names stale, extents invalid.
  void Link(TDrawObjectList* List);
  // Handle table, typed lists and name tables emptied; the empty typed lists
  // are current, the names stale, the extents invalid; MaxHandle kept.
  void Clear();

  // --- Handles ----------------------------------------------------------------------
  // Entities with a non-empty handle only: the entry is stored or replaced;
  // MaxHandle grows to the handle's value.
  void AddHandle(TDrawObject* Entity);
  // Deletes the entry of the entity's handle, whichever entity it names.
  void RemoveHandle(TDrawObject* Entity);
  // From Source in list order; of two entities sharing a handle the first
  // stays. MaxHandle is recomputed.
  void RebuildHandles();
  TDrawObject* FindByHandle(std::string_view Handle) const { return HandleTable.Find(Handle); }

  // --- Typed lists --------------------------------------------------------------------
  // Appends the entity to every list whose test it passes, unless it is there
  // already (while Rebuilding without that check); names stale, extents
  // invalid. KnownNew: the caller knows the entity is in no list (a new
  // entity just handed to the drawing), so no list is searched. Otherwise
  // Source holds the entity: a long list is marked stale instead of
  // searched, and refilled from Source on the next request.
  void AddObject(TDrawObject* Entity, bool KnownNew = false);
  // Takes the entity out of every typed list; names stale, extents invalid.
  void RemoveObject(TDrawObject* Entity);
  void Invalidate() { TypedStale = true; }
  // Every list emptied and refilled from Source in list order.
  void Rebuild();
  // The list, rebuilt first when stale. Use at once; do not hold it across
  // changes to the drawing.
  const TDrawObjectList& GetList(TTypedList Kind);
  // Bit (1 << list) for every typed list the entity belongs to.
  static std::uint32_t TypedListMask(const TDrawObject* Entity);

  // --- Names ---------------------------------------------------------------------------
  void MarkNamesStale() { NamesStale = true; }
  // Only when stale: the five tables refilled from the typed lists.
  void RebuildNames();
  // Case-insensitive lookups; nullptr for an empty or unknown name. Of equal
  // names the entity that came first in the fill order wins.
  TDrawObject* FindSurface(std::string_view Name);
  TDrawObject* FindAlignment(std::string_view Name);
  TDrawObject* FindCorridor(std::string_view Name);
  TDrawObject* FindGrading(std::string_view Name);
  TDrawObject* FindNamed(std::string_view Name);
  // The first point cloud whose handle, read as hexadecimal into 32 bits,
  // equals Number; nullptr for 0.
  TDrawObject* FindPointCloudByHandle(std::int32_t Number);

  // --- Extents ---------------------------------------------------------------------------
  void InvalidateExtents() { ExtentsValid = false; }
  // Only when invalid: the union of every non-empty entity box of Source and
  // the view radius (half its diagonal, at least 1; 100 for none).
  void UpdateExtents();
  // UpdateExtents; Box := Extents; true when it is not empty.
  bool GetBounds(TBoundingBox& Box);
  // The depth range of a 3-D view at camera distance Distance.
  void GetClipRange(double Distance, double& Near, double& Far);

 private:
  TDrawObject* FindIn(TNameTable& Table, std::string_view Name);
};
