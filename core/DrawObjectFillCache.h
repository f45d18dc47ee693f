// The fill cache of TDrawObject (private to the entity's implementation
// files): the computed fill segments and the key they were computed for.
#pragma once

#include <cstdint>
#include <string>

#include "core/DrawObject.h"
#include "render/HatchFill.h"

struct TDrawObject::TFillCache {
  THatchSegmentArray Segments;
  std::int32_t ModCount = -1;
  double Scale = 0.0;
  double Angle = 0.0;
  std::string Key;
  std::int32_t IslandMode = -2;
  bool Valid = false;
};
