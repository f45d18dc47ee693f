// Object-snap kinds and one snap result: the values the drafting settings,
// the snap search and the snap markers share.
#pragma once

#include <cstdint>

#include "core/EnumSet.h"
#include "core/Geometry.h"

enum TOsnapType : std::int32_t {
  ostNone,
  ostEndpoint,
  ostMidpoint,
  ostCenter,
  ostNode,
  ostQuadrant,
  ostIntersection,
  ostNearest,
  ostPerpendicular,
  ostTangent,
  ostInsertion,
  ostGeometricCenter,
  ostApparentInt,
  ostExtension,
  ostParallel,
  ost3DVertex,
  ost3DMidEdge,
  ost3DFaceCenter,
  ost3DKnot
};
using TOsnapTypes = velmo::EnumSet<TOsnapType>;

struct TOsnapResult {
  TOsnapType Kind = ostNone;
  TPoint3D Point;       // world point
  TPoint ScreenPoint;   // screen pixels
  bool Found = false;   // a snap was found
  friend constexpr bool operator==(const TOsnapResult&, const TOsnapResult&) = default;
};

// The empty result: ostNone at the origin, not found.
inline constexpr TOsnapResult TOsnapResultClear{};

// ost3DVertex -> ostEndpoint, ost3DMidEdge -> ostMidpoint, ost3DFaceCenter ->
// ostCenter, ost3DKnot -> ostNode; others unchanged.
TOsnapType Osnap3DTo2D(TOsnapType Kind);
