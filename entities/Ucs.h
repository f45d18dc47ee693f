// User coordinate systems of a drawing: the per-drawing UCS state (the
// current UCS with a short history of earlier ones) and the per-drawing table
// of named UCSs. The frame record and the frame functions are in
// core/UcsFrame.h.
//
// Nothing here draws, prompts or records undo steps: the drawing wraps every
// change of its current UCS in an undo record of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/ObjectList.h"
#include "core/UcsFrame.h"

// ---------------------------------------------------------------------------
// UCS state: the current UCS and up to 10 earlier ones
// ---------------------------------------------------------------------------

struct TUcsState {
  static constexpr int MaxHistory = 10;

  // World frame current, empty history, no OnChange.
  TUcsState() = default;
  TUcsState(const TUcsState&) = delete;
  TUcsState& operator=(const TUcsState&) = delete;

  TUcsFrame Current;
  std::array<TUcsFrame, MaxHistory> History;  // slot 0 oldest
  std::int32_t HistoryCount = 0;              // valid history slots, 0..10
  std::function<void(TUcsState* Sender)> OnChange;

  // With PushHistory the current frame goes onto the history (the oldest is
  // dropped beyond 10); F becomes current even when unchanged; OnChange.
  void SetCurrent(const TUcsFrame& F, bool PushHistory);
  // The most recent history frame becomes current; OnChange. False (nothing
  // changes, no event) when the history is empty.
  bool PopPrevious();
  // Index 0 is the most recently pushed frame; the world frame outside
  // 0..HistoryCount-1.
  void GetHistoryFrame(TUcsFrame& F, int Index) const;
  // Empties the history (no event).
  void ClearHistory() { HistoryCount = 0; }
  // Current frame and history copied; OnChange neither copied nor fired.
  void Assign(const TUcsState& Source);
};

// ---------------------------------------------------------------------------
// Named UCS table
// ---------------------------------------------------------------------------

class TUcsTableEntry {
 public:
  // Every field zero or empty, the frame axes included; SaveFrame or Assign
  // gives the entry its frame and name.
  TUcsTableEntry();

  TUcsFrame Frame;         // Frame.Name is the entry's name, Frame.Ortho its kind
  double Elevation = 0.0;  // UCS elevation of DXF and DWG
  std::int32_t Flags = 0;  // symbol-table flags as read
  std::string Handle;      // the record's handle as read
};

// The drawing's named UCSs in insertion order. Names are unique under
// case-insensitive comparison of trimmed names.
class TUcsTable {
 public:
  TUcsTable() = default;
  TUcsTable(const TUcsTable&) = delete;
  TUcsTable& operator=(const TUcsTable&) = delete;

  int Count() const { return Items.Count(); }
  // Raises the list index error outside 0..Count-1.
  TUcsTableEntry* GetItem(int Index) const { return Items.Get(Index); }

  // The trimmed name is not empty, at most 255 characters, not "WORLD" in any
  // letter case, and holds none of < > / \ " : ; ? * | , = `.
  static bool IsValidName(std::string_view Name);
  // The first entry whose name equals the trimmed Name ignoring ASCII case;
  // -1 when none.
  int IndexOf(std::string_view Name) const;
  // The entry's frame (its stored name and kind) and true; the world frame
  // and false when the name is not in the table.
  bool TryGetFrame(std::string_view Name, TUcsFrame& F) const;
  // Stores F's origin, axes and kind under Name: a new entry named with the
  // trimmed Name, or the existing entry (whose spelling, elevation, flags and
  // handle stay). False for an invalid name.
  bool SaveFrame(std::string_view Name, const TUcsFrame& F);
  // Removes and frees the entry; false when there is none.
  bool Delete(std::string_view Name);
  // False when OldName is not found, NewName is invalid or names another
  // entry; a change of letter case only is allowed.
  bool Rename(std::string_view OldName, std::string_view NewName);
  void Clear() { Items.Clear(); }
  // A copy of every entry of Source in order (frame, elevation, flags,
  // handle).
  void Assign(const TUcsTable& Source);

 private:
  TFPGObjectList<TUcsTableEntry> Items{true};
};
