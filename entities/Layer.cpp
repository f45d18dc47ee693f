#include "entities/Layer.h"

#include <cmath>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/DrawObject.h"

// ===========================================================================
// TLayer
// ===========================================================================

TLayer::TLayer(std::string_view AName) : Name(AName) {
  ++velmo::ProcessSettings().Generations.LayerChangeCount;
}

TLayer::~TLayer() {
  for (TDrawObject* E : Members.Items()) {
    E->MemberLayer = nullptr;
    E->MemberIndex = -1;
  }
  ++velmo::ProcessSettings().Generations.LayerChangeCount;
}

void TLayer::SetName(std::string_view S) {
  if (Name == S) return;
  Name = std::string(S);
  ++velmo::ProcessSettings().Generations.LayerChangeCount;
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
