// RETAINEDGEOMETRY, RETLOD and RETAINEDSTATS (the retained GPU geometry of
// the canvas: switch, level-of-detail tunables, counters of the last paint)
// and the sample-content commands ADDSAMPLEENTITIES, ADDTUNNELSECTION and
// ADDREALTUNNELSECTION, which hand over to the main window.
//
// The retained renderer owns its counters and tunables; it makes them
// reachable through velmo::RetainedGeometryDiagnostics when it starts.
// Until then RETLOD and RETAINEDSTATS say that they are not available, and
// RETAINEDGEOMETRY reports no buckets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/framework/CADCommand.h"

class TCADCanvas;

namespace velmo {

// The counters of the last retained paint.
struct TRetainedDetails {
  bool HasPaint = false;
  std::int64_t PaintNumber = 0;
  std::int32_t Buckets = 0;
  std::int32_t Drawn = 0;
  std::int32_t Uploaded = 0;
  std::int64_t Vertices = 0;
  bool Rebuilt = false;
  std::int32_t EdgeBuckets = 0;
  std::int64_t EdgeVertices = 0;
  std::int32_t PointBuckets = 0;
  std::int64_t PointsDrawn = 0;
  std::int64_t PointsAvailable = 0;
  double SampleAvgFacePx = 0.0;
  double MvpScale00 = 0.0;
  double MvpScale11 = 0.0;
  double RenderOrigin[3] = {0.0, 0.0, 0.0};
  bool RenderOriginValid = false;
  std::int64_t GpuBytesUsed = 0;
  std::int64_t GpuBytesBudget = 0;
  bool OverBudget = false;
  bool ColourSampled = false;
  bool ColourAttribEnabled = false;
};

// The first entity retained geometry would draw, with its colours.
struct TRetainedSample {
  bool Found = false;
  std::string TypeName;
  std::int32_t Color = 0;
  std::int32_t EffectiveColor = 0;
  std::int32_t EffectiveRGB = 0;
  bool LayerAssigned = false;
  std::string LayerName;
  std::int32_t LayerColor = 0;
};

struct TRetainedGeometryDiagnostics {
  std::function<void(TCADCanvas& Canvas, std::int32_t& Buckets, std::int32_t& Members)> GetBatchCounts;
  std::function<void(TCADCanvas& Canvas, TRetainedDetails& Details)> GetDetails;
  std::function<void(TCADCanvas& Canvas, TRetainedSample& Sample)> GetSample;
  std::function<void(TCADCanvas& Canvas)> ArmColourProbe;
  // The level-of-detail tunables: edge face size (pixels), point density,
  // point size.
  std::function<double(TCADCanvas& Canvas, int Which)> GetTunable;
  std::function<void(TCADCanvas& Canvas, int Which, double Value)> SetTunable;
};

// Set by the retained renderer when it starts; empty until then.
extern TRetainedGeometryDiagnostics RetainedGeometryDiagnostics;

}  // namespace velmo

class TRetainedGeometryCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TRetainedLODCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TRetainedStatsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TAddSampleEntitiesCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TAddTunnelSectionCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TAddRealTunnelSectionCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};
