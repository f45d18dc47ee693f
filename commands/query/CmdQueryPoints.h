// ID and PICKINFO (one point each), DIST (two points, with a dashed rubber
// line and a live label) and ANGLE (a vertex and two points). Each prints its
// result into the command-line history and ends; Esc or a right click
// prints "Cancelled." in red.
#pragma once

#include <string>

#include "commands/framework/CADCommand.h"

class TIdCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
};

class TPickInfoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
};

class TDistCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TDistCmd() override;
  void Execute(const std::string& Args) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;

  std::int32_t HasFirst = 0;
  TPoint3D FirstPoint{};
  TPoint3D CurrentPoint{};
  bool OverlayHooked = false;

  // The rubber line and its label, on every repaint while installed.
  void PaintOverlay(TCADRenderContext& RC, const TViewportParams& View);
  void UnhookOverlay();
  // The label next to the cursor.
  std::string OverlayLabel() const;
};

class TAngleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

  std::int32_t Step = 0;  // 0 vertex, 1 first point, 2 second point
  TPoint3D Vertex{};
  TPoint3D FirstPoint{};
};
