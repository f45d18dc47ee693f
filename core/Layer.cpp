#include "core/Layer.h"

#include <cmath>

#include "core/DrawObject.h"
#include "core/NumberText.h"

std::int32_t LayerChangeCount = 0;

// ===========================================================================
// TLayer
// ===========================================================================

TLayer::TLayer(std::string_view AName) : Name(AName) { ++LayerChangeCount; }

TLayer::~TLayer() {
  for (TDrawObject* E : Members.Items()) {
    E->MemberLayer = nullptr;
    E->MemberIndex = -1;
  }
  ++LayerChangeCount;
}

void TLayer::SetName(std::string_view S) {
  if (Name == S) return;
  Name = std::string(S);
  ++LayerChangeCount;
}

void TLayer::SetTransparency(std::int32_t P) {
  if (P < 0) P = 0;
  if (P > 90) P = 90;
  Transparency = P;
}

bool TLayer::HasMember(const TDrawObject* E) const {
  if (E == nullptr || E->MemberLayer != this) return false;
  const auto& items = Members.Items();
  const auto i = static_cast<std::size_t>(E->MemberIndex);
  if (E->MemberIndex >= 0 && i < items.size() && items[i] == E) return true;
  // The recorded position is off only when the list was changed behind the
  // layer's back; the list itself decides then.
  return Members.IndexOf(E) >= 0;
}

void TLayer::AddMember(TDrawObject* E) {
  if (E == nullptr) return;
  if (E->MemberLayer == this) {
    const auto& items = Members.Items();
    const auto i = static_cast<std::size_t>(E->MemberIndex);
    if (E->MemberIndex >= 0 && i < items.size() && items[i] == E) return;
    // The list was changed behind the layer's back: find the entity again.
    const int found = Members.IndexOf(E);
    if (found >= 0) {
      E->MemberIndex = found;
      return;
    }
  } else if (E->MemberLayer != nullptr) {
    E->MemberLayer->RemoveMember(E);
  }
  E->MemberIndex = Members.Add(E);
  E->MemberLayer = this;
}

void TLayer::RemoveMember(TDrawObject* E) {
  if (E == nullptr || E->MemberLayer != this) return;
  auto& items = Members.Items();
  auto i = static_cast<std::size_t>(E->MemberIndex);
  if (E->MemberIndex < 0 || i >= items.size() || items[i] != E) {
    const int found = Members.IndexOf(E);
    if (found < 0) {
      E->MemberLayer = nullptr;
      E->MemberIndex = -1;
      return;
    }
    i = static_cast<std::size_t>(found);
  }
  TDrawObject* last = items.back();
  items[i] = last;
  last->MemberIndex = static_cast<std::int32_t>(i);
  items.pop_back();
  E->MemberLayer = nullptr;
  E->MemberIndex = -1;
}

std::unique_ptr<TLayer> TLayer::Clone() const {
  auto L = std::make_unique<TLayer>(Name + " Copy");
  L->Color = Color;
  L->LineType = LineType;
  L->Lineweight = Lineweight;
  L->Visible = Visible;
  L->Frozen = Frozen;
  L->Locked = Locked;
  L->Printable = Printable;
  L->NewVpFrozen = NewVpFrozen;
  L->Transparency = Transparency;
  L->PlotStyle = PlotStyle;
  L->Description = Description;
  L->Material = Material;
  return L;
}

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

// ===========================================================================
// Transparency conversions
// ===========================================================================

std::uint8_t TransparencyToAlpha(std::int32_t P) {
  if (P < 0) P = 0;
  if (P > 90) P = 90;
  return static_cast<std::uint8_t>(std::trunc((1.0 - P / 100.0) * 255.0));
}

std::int32_t AlphaToTransparency(std::uint8_t A) {
  auto P = static_cast<std::int32_t>(velmo::RoundHalfEven((255.0 - A) * 100.0 / 255.0));
  if (P < 0) P = 0;
  if (P > 90) P = 90;
  return P;
}
