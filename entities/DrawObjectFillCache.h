// The fill cache of TDrawObject (private to the entity's implementation
// files): the computed fill segments and the key they were computed for.
#pragma once

#include <cstdint>
#include <string>

#include "entities/DrawObject.h"
#include "render/HatchFill.h"

struct TDrawObject::TFillCache {
  THatchSegmentArray FillCacheSegments;
  std::int32_t FillCacheModCount = -1;
  double FillCacheScale = 0.0;
  double FillCacheAngle = 0.0;
  std::string FillCacheKey;
  std::int32_t FillCacheIslandMode = -2;
  bool FillCacheValid = false;
};
