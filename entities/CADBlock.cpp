#include "entities/CADBlock.h"

TCADBlock::TCADBlock(std::string_view AName, const TPoint3D& AOrigin) : Name(AName), Origin(AOrigin) {}

void TCADBlock::AddObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  Entities.Add(Entity);
}

void TCADBlock::DeleteObject(int Index) { Entities.Delete(Index); }

void TCADBlock::ClearObjects() { Entities.Clear(); }
