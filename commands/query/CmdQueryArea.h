// AREA: the area and perimeter of a polygon picked corner by corner (a right
// click or Enter closes it), or of the closed regions around picked internal
// points (the boundary search of QueryBoundary.h, islands subtracted) with a
// running total. The corner polygon and the region under the cursor are
// drawn on the canvas while the command runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "commands/query/QueryBoundary.h"

class TAreaCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TAreaCmd() override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;

  TPoint3DArray Corners;  // capacity grows in steps of 8
  std::int32_t CornerCount = 0;
  TPoint3D CurrentPoint{};
  bool OverlayHooked = false;
  bool InternalMode = false;
  std::unique_ptr<velmo::IQueryBoundaryGraph> Graph;
  std::vector<TPoint3DArray> HoverLoops;
  double TotalArea = 0.0;
  std::int32_t AreaCount = 0;

  void StartInternalMode();
  void FinishArea();
  void CloseCorners();
  void UnhookOverlay();
  void HookOverlay();
  bool FindLoopsAt(const TPoint3D& P, std::vector<TPoint3DArray>& Loops);
  void PaintOverlay(TCADRenderContext& RC, const TViewportParams& View);
};

// Area and perimeter of a boundary's loops in X and Y: a loop inside an odd
// number of the other loops is a hole; every loop's perimeter counts.
void LoopsArea(const std::vector<TPoint3DArray>& Loops, double& Area, double& Perimeter);
// The even-odd crossing rule.
bool PointInLoopXY(const TPoint3DArray& Loop, double X, double Y);
