// Layer filters: named filters that select layers for the layer manager and
// the layers toolbar.
//
// A property filter selects layers through criteria rows (a row is the AND of
// its cells, the rows are ORed); a group filter selects the layers named in
// its member list. Filters nest by parent name, and a layer passes a filter
// only when it passes every filter up the chain. The rows of a property
// filter have a text form, the filter expression, which the drawing formats
// store and the layer tools accept:
//   NAME=="A*" AND ON=="True" OR COLOR=="red"
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectList.h"
#include "entities/Layer.h"

// The criteria columns, in order.
enum TLayerFilterField : std::int32_t {
  lffStatus,        // "USED": "Used" or "Unused"
  lffName,          // "NAME"
  lffOn,            // "ON"
  lffFreeze,        // "FROZEN"
  lffLock,          // "LOCKED"
  lffPlot,          // "PLOTTABLE"
  lffColor,         // "COLOR": colour index, or red,green,blue
  lffLinetype,      // "LINETYPE"
  lffLineweight,    // "LINEWEIGHT"
  lffTransparency,  // "TRANSPARENCY"
  lffNewVPFreeze,   // "NEWVPFROZEN"
  lffDescription    // "DESCRIPTION"
};
inline constexpr int LayerFilterFieldCount = 12;

// The keyword of a column in the expression text.
std::string_view LayerFilterFieldKeyword(TLayerFilterField Field);

// One criteria row: a cell per column; a cell that is empty after trimming
// sets no condition.
using TLayerFilterRow = std::array<std::string, LayerFilterFieldCount>;
using TLayerFilterRows = std::vector<TLayerFilterRow>;

void ClearLayerFilterRow(TLayerFilterRow& Row);
// Every cell empty after trimming.
bool IsLayerFilterRowEmpty(const TLayerFilterRow& Row);
// The text a layer shows in a column; Used is the status to show.
std::string LayerFilterFieldText(const TLayer& Layer, TLayerFilterField Field, bool Used);
// Every non-empty cell holds for the layer (false for nullptr).
bool LayerFilterRowMatches(const TLayer* Layer, const TLayerFilterRow& Row, bool Used);
// The rows as expression text; empty rows are skipped.
std::string LayerFilterExpression(const TLayerFilterRows& Rows);
// Reads expression text into rows; false on a syntax error (Rows then holds
// the rows finished before it) or when no row results.
bool ParseLayerFilterExpression(std::string_view Text, TLayerFilterRows& Rows);

// Group filter members: sorted, compared ignoring ASCII case, no duplicates.
using TLayerFilterMembers = std::set<std::string, velmo::NameLessIgnoreCase>;

class TLayerFilter {
 public:
  // No parent, no members, no rows.
  TLayerFilter(std::string_view AName, std::int32_t AKind);
  TLayerFilter(const TLayerFilter&) = delete;
  TLayerFilter& operator=(const TLayerFilter&) = delete;

  std::string Name;
  std::string ParentName;      // empty at the top level
  std::int32_t Kind = 0;       // 1 group filter; any other value a property filter
  TLayerFilterMembers Members; // layer names of a group filter
  TLayerFilterRows Rows;       // criteria of a property filter

  // Name, parent name, kind, members and rows.
  void Assign(const TLayerFilter& Source);
  // The filter's own test, without its parents (false for nullptr).
  bool Matches(const TLayer* Layer) const;
};

class TLayerFilterList {
 public:
  TLayerFilterList() = default;
  TLayerFilterList(const TLayerFilterList&) = delete;
  TLayerFilterList& operator=(const TLayerFilterList&) = delete;

  TFPGObjectList<TLayerFilter> Items{true};  // owned, in insertion order
  std::string CurrentName;                   // the filter applied; empty for none
  bool ApplyToToolbar = false;               // the filter also limits the layers toolbar

  int Count() const { return Items.Count(); }
  // Raises EListError outside 0..Count-1.
  TLayerFilter* GetItem(int Index) const { return Items.Get(Index); }
  // A new filter appended; the name is not tested.
  TLayerFilter* Add(std::string_view Name, std::int32_t Kind);
  // Case-insensitive, the first hit; -1 / nullptr when absent.
  int IndexOfName(std::string_view Name) const;
  TLayerFilter* FindByName(std::string_view Name) const;
  // Frees every filter and empties CurrentName; ApplyToToolbar stays.
  void Clear();
  // A deep copy of Source (nothing for itself or nullptr).
  void Assign(const TLayerFilterList* Source);
  // Deletes the filter with its whole subtree of children (a cycle of parent
  // names included), emptying CurrentName when it names any of them.
  // Nothing for nullptr or a filter not in the list.
  void Delete(TLayerFilter* Filter);
  // Children receives the filters whose parent name is Name (ignoring case),
  // in list order.
  void CollectChildren(std::string_view Name, std::vector<TLayerFilter*>& Children) const;
  // The layer passes Filter and every parent up the chain (at most 64
  // filters are tested); false for nullptr.
  bool LayerPassesFilter(const TLayerFilter* Filter, const TLayer* Layer) const;
  // "Group Filter" (kind 1) or "Properties Filter" followed by the first
  // number 1, 2, ... that makes a name no filter carries.
  std::string UniqueName(std::int32_t Kind) const;
  // Renames the filter and the parent names of its children; CurrentName
  // follows.
  void RenameFilter(TLayerFilter* Filter, std::string_view NewName);
  // In every group filter that holds OldName, the member becomes NewName.
  void RenameLayerInGroups(std::string_view OldName, std::string_view NewName);
};
