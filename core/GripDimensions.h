// The values the grip-dimension labels show while a grip is dragged: the
// distance from an anchor to the grip, its change since the press, the
// direction and its change. Pure plane geometry in X and Y.
#pragma once

#include <cstdint>

#include "core/Geometry.h"

namespace velmo {

// Bits of the label fields: 1 result, 2 length change, 4 angle, 8 angle
// change, 16 arc radius.
enum : std::int32_t {
  gdfResult = 1,
  gdfLengthChange = 2,
  gdfAngle = 4,
  gdfAngleChange = 8,
  gdfRadius = 16,
};

// The fields shown for DYNDIVIS and DYNDIGRIP: DYNDIVIS 0 the length change
// only, 1 the result and the length change, anything else DYNDIGRIP's bits.
std::int32_t GripDimFields(std::int32_t DynDiVis, std::int32_t DynDiGrip);

struct TGripDimValues {
  double Result = 0.0;        // |Current - Anchor|
  double LengthChange = 0.0;  // Result less |Start - Anchor|
  double Angle = 0.0;         // direction Anchor -> Current in [0, 2 pi); 0 when they coincide
  double AngleChange = 0.0;   // Angle less the direction Anchor -> Start, in (-pi, pi]
};

void GripDimValues(TGripDimValues& V, const TPoint3D& Anchor, const TPoint3D& Start, const TPoint3D& Current);

}  // namespace velmo
