// MEASUREGEOM: distance (two points, or a path with straight and arc
// segments), radius, angle (of an arc, at a circle, between two lines, at a
// vertex), area and volume (by corners with arc segments, or of objects, with
// running add and subtract totals), and a quick mode that shows the
// distances and angles around the cursor and measures the closed region
// under a click. It only reports; it never changes the drawing.
//
// The command is a state machine over its prompts (TMeasureState); the last
// option chosen at the main prompt and whether the command starts in quick
// mode last for the program run (ProcessSettings().QueryDefaults).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "commands/query/QueryBoundary.h"
#include "commands/query/QuickMeasure.h"

class TMeasureGeomCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TMeasureGeomCmd() override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  // --- Fields ---------------------------------------------------------------------------------
  std::int32_t State = 0;      // the prompt, 0..23
  std::int32_t PathState = 3;  // 3 distance path, 12 area path
  bool ArcMode = false;
  // How the next arc segment is given: 0 tangent, 1 included angle, 2
  // centre, 3 start direction, 4 radius, 5 through a second point.
  std::int32_t ArcStep = 0;
  double ArcValue = 0.0;
  TPoint3D ArcRefPoint{};
  std::vector<double> Bulges;  // Bulges[i]: the segment ending at Points[i]
  double ClosingBulge = 0.0;
  TPoint3D QuickCursor{};
  bool QuickActive = false;
  bool OverlayHooked = false;
  std::unique_ptr<velmo::IQueryBoundaryGraph> QuickGraph;
  bool QuickGraphTried = false;
  bool VolumeMode = false;
  std::int32_t AddSubMode = 0;  // 0 none, 1 add, 2 subtract
  double RunningTotal = 0.0;
  bool HasResult = false;
  std::vector<TPoint3D> Points;
  std::int32_t PointCount = 0;
  TPoint3D AngleVertex{};
  TPoint3D AngleEnd1{};
  TPoint3D FirstLineStart{};
  TPoint3D FirstLineEnd{};
  double AreaForVolume = 0.0;

  // --- Operations ---------------------------------------------------------------------------
  void SetState(std::int32_t S);
  void SelectOption(const std::string& Option);
  void AddPathPoint(const TPoint3D& P, double Bulge);
  void ArcEndpointInput(const TPoint3D& P);
  void FinishPath();
  void ComputePathArea();
  void ReportArea(bool Closed, double Area, double Perimeter);
  void ReportVolume(double Volume);
  void ReportDistance(const TPoint3D& P1, const TPoint3D& P2);
  void ReportAngle(double Angle);
  void PickObjectInput(const TPoint3D& P, int X, int Y);
  void QuickMeasureAt(const TPoint3D& P, bool Snapped);
  void PaintQuickOverlay(TCADRenderContext& RC, const TViewportParams& View);
  void StopQuickMode();

  // The options the current state offers ("" when none).
  std::string StateOptions() const;
  // The measuring direction and range of quick mode for the current view.
  void QuickFrame(double& Angle, double& Range) const;
  double PathLength() const;
  double EndTangent() const;

 private:
  std::string ModePrefix() const;
  std::string AreaOptions() const;
  void ShowPrompt();
  void PathTextInput(const std::string& Option, const std::string& Text);
  void ArcValueInput(const std::string& Text);
  bool WaitsForPick() const;
  void InstallOverlay();
};
