#include "canvas/SelectionManager.h"

void TSelectionManager::Add(TDrawObject* Entity) {
  if (Entity == nullptr || Entity->IsSelected()) return;
  Entity->SetSelected(true);
  Items.Add(Entity);
}

void TSelectionManager::Remove(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  Entity->SetSelected(false);
  auto& items = Items.Items();
  // The most recently selected entities are the likeliest to leave first.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (items[i] == Entity) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void TSelectionManager::Clear() {
  for (TDrawObject* e : Items)
    if (e != nullptr) e->SetSelected(false);
  Items.Clear();
}
