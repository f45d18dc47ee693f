#include "entities/CADBlock.h"

TCADBlock::TCADBlock(std::string_view AName, const TPoint3D& AOrigin) : Name(AName), Origin(AOrigin) {}

void TCADBlock::AddObject(std::unique_ptr<TDrawObject> Entity) {
  if (!Entity) return;
  Entities.Add(Entity.get());
  // The list holds it now; had Add raised, Entity would have freed it.
  (void)Entity.release();
}

void TCADBlock::DeleteObject(int Index) { Entities.Delete(Index); }

void TCADBlock::ClearObjects() { Entities.Clear(); }
