// BOUNDARY and -BOUNDARY: closed polylines (or regions) from the areas that
// existing entities enclose.
//
// The user picks internal points; for each, the smallest closed area around
// it is found (with its islands when island detection is on), kept pending
// and outlined on the canvas; Enter adds every pending boundary in one undo
// step "BOUNDARY". Both names run the same command-line dialogue. An area
// bounded by one closed polyline or one circle keeps its true arcs (the
// polyline's vertices and bulges, or two half circles); any other area
// becomes a polyline through the traced outline. Regions are made when the
// object type is Region and the region entity provides them
// (RegionHooks()); otherwise the boundaries are polylines.
//
// States: 0 internal point, 1 advanced options, 2 boundary set, 3 selecting
// the boundary set, 4 island detection, 5 object type. The island detection
// and object type answers are remembered for the program run
// (ProcessSettings()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"
#include "entities/DrawObject.h"
#include "render/BoundaryGraph.h"

class TCADCanvas;
class TCADCommandRegistry;

namespace velmo {

// Rows 15 and 16 of the query commands' catalogue (category "Draw").
void RegisterBoundaryCommands(TCADCommandRegistry& Registry);

}  // namespace velmo

// A closed polyline through the points (a last point equal to the first
// within 1e-12 dropped) with the drawing's current colour, line weight,
// settings and layer.
std::unique_ptr<TDrawObject> BoundaryPolylineFromPoints(TCADCanvas* Canvas, const TPoint3DArray& Points);
// The boundary of an area that one closed polyline (not spline- or
// curve-fitted) or one circle encloses, with its true arcs; nullptr when the
// source is another kind, the loop has two points or fewer, or the loop's
// area differs from the source's by more than 1 %.
std::unique_ptr<TDrawObject> BoundaryFromSourceEntity(TCADCanvas* Canvas, TDrawObject* Source,
                                                      const TPoint3DArray& Loop);
// A region along the loop with the candidates' curves refitted (current
// properties); nullptr when no region can be made. Approximated: part of it
// stays as short line segments.
std::unique_ptr<TDrawObject> BoundaryRegionFromLoop(TCADCanvas* Canvas, const TPoint3DArray& Loop,
                                                    const std::vector<TDrawObject*>& Candidates,
                                                    bool& Approximated);

class TBoundaryCmd : public TCADCommand {
 public:
  explicit TBoundaryCmd(TCommandContext* AContext);
  ~TBoundaryCmd() override;

  std::int32_t State = 0;
  std::unique_ptr<TBoundaryGraph> Graph;
  // The candidates chosen with "New" (not owned); empty with UseBoundarySet
  // false: everything in view.
  std::vector<TDrawObject*> BoundarySet;
  bool UseBoundarySet = false;
  // The boundaries found and not yet added (owned).
  std::vector<std::unique_ptr<TDrawObject>> Pending;
  bool PreviewHooked = false;

  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  void SetState(std::int32_t AState);
  void EnsureGraph();
  void BuildBoundaryAt(const TPoint3D& P);
  void CommitBoundaries();
  void PaintPreview(TCADRenderContext& RC, const TViewportParams& View);
  void StopPreview();

 private:
  std::int64_t GraphStamp = 0;
  int GraphEntityCount = -1;
  std::string StateOptions() const;
  void DiscardGraph();
};
