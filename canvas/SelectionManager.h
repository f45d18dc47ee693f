// TSelectionManager: the selection set of a drawing.
//
// Items lists the selected entities in the order they were selected and never
// owns them. An entity is in Items exactly when its selected flag is set; the
// manager keeps both in step through TDrawObject::SetSelected, so the flag
// answers "is it selected?" without a list search.
#pragma once

#include "entities/DrawObject.h"

class TSelectionManager {
 public:
  TSelectionManager() = default;
  TSelectionManager(const TSelectionManager&) = delete;
  TSelectionManager& operator=(const TSelectionManager&) = delete;

  TDrawObjectList Items{false};

  // nullptr or an entity already flagged selected: nothing. Otherwise flags
  // it and appends it.
  void Add(TDrawObject* Entity);
  // nullptr: nothing. Otherwise clears its flag (also when it was not listed)
  // and takes it out of Items when it is there.
  void Remove(TDrawObject* Entity);
  // Clears the flag of every item, then empties Items.
  void Clear();
  // Bulk removal: between BeginRemoval and EndRemoval, Remove only clears
  // the flag and EndRemoval takes every unflagged entity out of Items in one
  // pass, so that removing many entities costs one pass over the list. An
  // entity removed and added again in the same batch ends up once, at the
  // end. Until EndRemoval, Items still lists the removed entities (their
  // flags are already clear). Batches do not nest.
  void BeginRemoval();
  void EndRemoval();
  bool IsSelected(const TDrawObject* Entity) const { return Entity != nullptr && Entity->IsSelected(); }
  int Count() const { return Items.Count(); }
  TDrawObject* GetItem(int Index) const { return Items[Index]; }

 private:
  bool Removing = false;      // inside BeginRemoval .. EndRemoval
  bool RemovedInBatch = false;
  bool ReAddedInBatch = false;
};
