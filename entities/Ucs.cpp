// User coordinate systems of a drawing: the UCS state and the named UCS
// table.
#include "entities/Ucs.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/TextUtils.h"

using velmo::SameTextAscii;

namespace {

constexpr std::size_t kMaxNameLength = 255;

}  // namespace

// ===========================================================================
// TUcsState
// ===========================================================================

void TUcsState::SetCurrent(const TUcsFrame& F, bool PushHistory) {
  if (PushHistory) {
    if (HistoryCount >= MaxHistory) {
      for (std::size_t i = 1; i < History.size(); ++i) History[i - 1] = History[i];
      HistoryCount = MaxHistory - 1;
    }
    History[static_cast<std::size_t>(HistoryCount)] = Current;
    ++HistoryCount;
  }
  Current = F;
  if (OnChange) OnChange(this);
}

bool TUcsState::PopPrevious() {
  if (HistoryCount <= 0) return false;
  --HistoryCount;
  Current = History[static_cast<std::size_t>(HistoryCount)];
  if (OnChange) OnChange(this);
  return true;
}

void TUcsState::GetHistoryFrame(TUcsFrame& F, int Index) const {
  if (Index < 0 || Index >= HistoryCount) {
    InitWorldUcsFrame(F);
    return;
  }
  F = History[static_cast<std::size_t>(HistoryCount - 1 - Index)];
}

void TUcsState::Assign(const TUcsState& Source) {
  if (&Source == this) return;
  Current = Source.Current;
  HistoryCount = std::clamp(Source.HistoryCount, 0, MaxHistory);
  for (std::size_t i = 0; i < static_cast<std::size_t>(HistoryCount); ++i) History[i] = Source.History[i];
}

// ===========================================================================
// TUcsTable
// ===========================================================================

TUcsTableEntry::TUcsTableEntry() {
  Frame.XAxis = TPoint3D{};
  Frame.YAxis = TPoint3D{};
  Frame.ZAxis = TPoint3D{};
}

bool TUcsTable::IsValidName(std::string_view Name) {
  const std::string_view n = velmo::TrimView(Name);
  if (n.empty() || n.size() > kMaxNameLength) return false;
  if (SameTextAscii(n, "WORLD")) return false;
  return n.find_first_of("<>/\\\":;?*|,=`") == std::string_view::npos;
}

int TUcsTable::IndexOf(std::string_view Name) const {
  const std::string_view n = velmo::TrimView(Name);
  for (int i = 0; i < Items.Count(); ++i)
    if (SameTextAscii(Items.Get(i)->Frame.Name, n)) return i;
  return -1;
}

bool TUcsTable::TryGetFrame(std::string_view Name, TUcsFrame& F) const {
  const int i = IndexOf(Name);
  if (i < 0) {
    InitWorldUcsFrame(F);
    return false;
  }
  F = Items.Get(i)->Frame;
  return true;
}

bool TUcsTable::SaveFrame(std::string_view Name, const TUcsFrame& F) {
  if (!IsValidName(Name)) return false;
  const int i = IndexOf(Name);
  TUcsTableEntry* entry = nullptr;
  if (i < 0) {
    entry = new TUcsTableEntry();
    Items.Add(entry);
    entry->Frame.Name = velmo::Trim(Name);
  } else {
    entry = Items.Get(i);
  }
  entry->Frame.Origin = F.Origin;
  entry->Frame.XAxis = F.XAxis;
  entry->Frame.YAxis = F.YAxis;
  entry->Frame.ZAxis = F.ZAxis;
  entry->Frame.Ortho = F.Ortho;
  return true;
}

bool TUcsTable::Delete(std::string_view Name) {
  const int i = IndexOf(Name);
  if (i < 0) return false;
  Items.Delete(i);
  return true;
}

bool TUcsTable::Rename(std::string_view OldName, std::string_view NewName) {
  const int i = IndexOf(OldName);
  if (i < 0) return false;
  if (!IsValidName(NewName)) return false;
  const int j = IndexOf(NewName);
  if (j >= 0 && j != i) return false;
  Items.Get(i)->Frame.Name = velmo::Trim(NewName);
  return true;
}

void TUcsTable::Assign(const TUcsTable& Source) {
  if (&Source == this) return;
  Clear();
  for (int i = 0; i < Source.Count(); ++i) {
    const TUcsTableEntry* s = Source.GetItem(i);
    auto* e = new TUcsTableEntry();
    e->Frame = s->Frame;
    e->Elevation = s->Elevation;
    e->Flags = s->Flags;
    e->Handle = s->Handle;
    Items.Add(e);
  }
}
