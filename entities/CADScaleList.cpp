#include "entities/CADScaleList.h"

#include "core/NumberText.h"
#include "core/TextUtils.h"

TCADScaleList::TCADScaleList() { ResetToDefaults(); }

TCADScale TCADScaleList::GetScale(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EScaleListIndex(velmo::Format("Scale list index %d out of bounds (count=%d)", {Index, Count()}));
  return Items[static_cast<std::size_t>(Index)];
}

void TCADScaleList::Add(std::string_view Name, double PaperUnits, double DrawingUnits) {
  // The storage grows in steps of 16 entries.
  if (Items.size() == Items.capacity()) Items.reserve(Items.size() + 16);
  Items.push_back(TCADScale{std::string(Name), PaperUnits, DrawingUnits});
}

void TCADScaleList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Items.erase(Items.begin() + Index);
}

void TCADScaleList::ResetToDefaults() {
  static constexpr int kDefaults[] = {1, 2, 5, 10, 20, 50, 100, 200, 250, 500, 1000, 2000, 5000};
  Clear();
  for (int n : kDefaults) Add("1:" + std::to_string(n), 1.0, n);
}

int TCADScaleList::IndexOf(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i)
    if (velmo::SameTextAscii(Items[static_cast<std::size_t>(i)].Name, Name)) return i;
  return -1;
}

int TCADScaleList::IndexOfRatio(double Ratio, double Tolerance) const {
  for (int i = 0; i < Count(); ++i) {
    const TCADScale& s = Items[static_cast<std::size_t>(i)];
    const double r = s.DrawingUnits != 0.0 ? s.PaperUnits / s.DrawingUnits : 0.0;
    if ((r > Ratio ? r - Ratio : Ratio - r) < Tolerance) return i;
  }
  return -1;
}

double TCADScaleList::GetScaleFactor(int Index) const {
  if (Index < 0 || Index >= Count()) return 1.0;
  const TCADScale& s = Items[static_cast<std::size_t>(Index)];
  return s.PaperUnits > 0.0 && s.DrawingUnits > 0.0 ? s.DrawingUnits / s.PaperUnits : 1.0;
}

bool TCADScaleList::IsScaleInUse(int Index) const {
  if (Index < 0 || Index >= Count() || !OnScaleInUse) return false;
  return OnScaleInUse(Items[static_cast<std::size_t>(Index)].Name);
}
