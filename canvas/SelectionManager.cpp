#include "canvas/SelectionManager.h"

#include <algorithm>
#include <unordered_set>

void TSelectionManager::Add(TDrawObject* Entity) {
  if (Entity == nullptr || Entity->IsSelected()) return;
  Entity->SetSelected(true);
  if (Removing && RemovedInBatch) ReAddedInBatch = true;
  Items.Add(Entity);
}

void TSelectionManager::Remove(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  Entity->SetSelected(false);
  if (Removing) {
    RemovedInBatch = true;
    return;
  }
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

void TSelectionManager::BeginRemoval() {
  Removing = true;
  RemovedInBatch = false;
  ReAddedInBatch = false;
}

void TSelectionManager::EndRemoval() {
  if (!Removing) return;
  Removing = false;
  if (!RemovedInBatch) return;
  auto& items = Items.Items();
  std::erase_if(items, [](const TDrawObject* e) { return e == nullptr || !e->IsSelected(); });
  if (ReAddedInBatch) {
    // An entity removed and added again is listed twice: keep the later.
    std::unordered_set<const TDrawObject*> seen;
    std::vector<TDrawObject*> kept;
    kept.reserve(items.size());
    for (std::size_t i = items.size(); i-- > 0;)
      if (seen.insert(items[i]).second) kept.push_back(items[i]);
    std::reverse(kept.begin(), kept.end());
    items.swap(kept);
  }
  RemovedInBatch = false;
  ReAddedInBatch = false;
}
