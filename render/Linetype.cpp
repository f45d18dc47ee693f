// Linetype definitions and the linetype list.
#include "render/Linetype.h"

#include <cmath>

// ===========================================================================
// TLinetypeEntry
// ===========================================================================

TLinetypeEntry::TLinetypeEntry(std::string_view AName, std::string_view ADescription,
                               const std::vector<double>& Lengths, bool ABuiltin)
    : Name(AName), Description(ADescription), Builtin(ABuiltin) {
  Elements.reserve(Lengths.size());
  for (double L : Lengths) {
    TPatternElement E;
    E.Kind = pekDash;
    E.Length = L;
    Elements.push_back(std::move(E));
  }
  Rebuild();
}

TLinetypeEntry::TLinetypeEntry(std::string_view AName, std::string_view ADescription,
                               const std::vector<TPatternElement>& AElements, bool ABuiltin)
    : Elements(AElements), Name(AName), Description(ADescription), Builtin(ABuiltin) {
  Rebuild();
}

void TLinetypeEntry::SetElements(const std::vector<TPatternElement>& AElements) {
  if (&AElements != &Elements) Elements = AElements;
  Rebuild();
}

void TLinetypeEntry::Rebuild() {
  DashLengths.clear();
  PatternLength = 0.0;
  for (const TPatternElement& E : Elements) {
    if (E.Kind == pekDash) DashLengths.push_back(E.Length);
    PatternLength += std::fabs(E.Length);
  }
  DashCount = static_cast<std::int32_t>(DashLengths.size());
}

TDashPattern TLinetypeEntry::GetDashPattern() const {
  if (DashCount <= 0) return TDashPattern{nullptr, 0};
  return TDashPattern{DashLengths.data(), DashCount};
}

bool TLinetypeEntry::HasComplexElements() const {
  for (const TPatternElement& E : Elements)
    if (E.Kind != pekDash) return true;
  return false;
}

// ===========================================================================
// TLinetypeList
// ===========================================================================

namespace velmo {
bool NameLessIgnoreCase::operator()(std::string_view A, std::string_view B) const {
  const std::size_t n = A.size() < B.size() ? A.size() : B.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(A[i]);
    unsigned char b = static_cast<unsigned char>(B[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + ('a' - 'A'));
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + ('a' - 'A'));
    if (a != b) return a < b;
  }
  return A.size() < B.size();
}
}  // namespace velmo

TLinetypeList::~TLinetypeList() { NameIndex.clear(); }

int TLinetypeList::Add(TLinetypeEntry* E) {
  const int Index = TFPGObjectList<TLinetypeEntry>::Add(E);
  // emplace keeps an existing key: a duplicate name stays with the first entry.
  if (E != nullptr) NameIndex.emplace(E->Name, E);
  return Index;
}

TLinetypeEntry* TLinetypeList::Find(std::string_view Name) const {
  const auto It = NameIndex.find(Name);
  return It == NameIndex.end() ? nullptr : It->second;
}

bool TLinetypeList::Rename(TLinetypeEntry* E, std::string_view NewName) {
  if (E == nullptr || NewName.empty() || IndexOf(E) < 0) return false;
  const velmo::NameLessIgnoreCase Less;
  for (const TLinetypeEntry* Other : Items())
    if (Other != nullptr && Other != E && !Less(Other->Name, NewName) && !Less(NewName, Other->Name)) return false;
  Unindex(E);
  E->Name = std::string(NewName);
  NameIndex.emplace(E->Name, E);
  return true;
}

void TLinetypeList::Unindex(TLinetypeEntry* E) {
  if (E == nullptr) return;
  // Look the entry up by identity: its name may have changed since it was added.
  for (auto It = NameIndex.begin(); It != NameIndex.end(); ++It) {
    if (It->second != E) continue;
    const std::string Key = It->first;
    NameIndex.erase(It);
    // Another entry of that name becomes findable instead of vanishing with it.
    const velmo::NameLessIgnoreCase Less;
    for (TLinetypeEntry* Other : Items()) {
      if (Other != nullptr && Other != E && !Less(Other->Name, Key) && !Less(Key, Other->Name)) {
        NameIndex.emplace(Other->Name, Other);
        break;
      }
    }
    return;
  }
}

void TLinetypeList::Delete(int Index) {
  TLinetypeEntry* E = Get(Index);  // raises EListError for a bad index
  Items().erase(Items().begin() + Index);
  Unindex(E);
  if (FreeObjects) delete E;
}

TLinetypeEntry* TLinetypeList::Extract(TLinetypeEntry* E) {
  TLinetypeEntry* Result = TFPGObjectList<TLinetypeEntry>::Extract(E);
  if (Result != nullptr) Unindex(Result);
  return Result;
}

void TLinetypeList::Clear() {
  NameIndex.clear();
  TFPGObjectList<TLinetypeEntry>::Clear();
}
