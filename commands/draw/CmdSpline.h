// SPLINE and 3DPOLY: a list of points collected in the command and shown as
// the canvas's temporary entity; one curve enters the drawing when the
// command finishes. SPLINE makes a fit-point spline through the points or a
// NURBS spline whose control points they are (its method and degree last for
// the program run); 3DPOLY a 3-D polyline through the points with their Z.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADCanvas;
class TCADSpline;
class TDrawObject;

// The spline of the points 0..H for Canvas, in the remembered method: fit
// points (closed when Closed and more than two points), or a NURBS of the
// remembered degree (at most n - 1) with a clamped knot vector when open, a
// uniform one when closed (the first d points repeated; the closed flag
// stays off) and unit weights. A single point sets no NURBS data.
std::unique_ptr<TCADSpline> BuildSpline(TCADCanvas* Canvas, const TPoint3DArray& Points, int H, bool Closed);

class TSplineCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  // 0 first point, 1 further points, 2 creation method, 3 degree.
  std::int32_t State = 0;
  TPoint3DArray Points;

  void Execute(const std::string& Args) override;
  // Esc: "*Cancel*" in red; the points are dropped and nothing is added.
  void Cancel() override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  // State 1: the spline through the points and the cursor.
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetState(std::int32_t S);
  // "Current settings: Method=..." in colour 0.
  void ShowSettings();
  void AddPoint(const TPoint3D& P);
  void UndoPoint();
  // The answer at the method (state 2) or degree (state 3) prompt.
  void SettingInput(const std::string& Text);
  // The points so far as the canvas's temporary entity.
  void RefreshPreview();
  // Ends the command; the spline enters the drawing with two points or more.
  void FinishSpline(bool Closed);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  void Ending() override;

 private:
  bool CloseAtEnd = false;
};

class T3DPolyCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  TPoint3DArray Points;

  void Execute(const std::string& Args) override;
  // '' without points, "Undo" with one or two, "Close/Undo" from three on.
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  // The canvas draws its own rubber line.
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  void UpdatePrompt();
  void AddPoint(const TPoint3D& P);
  void UndoPoint();
  void RefreshPreview();
  // Ends the command; the 3-D polyline enters the drawing with two points or
  // more (also after Esc).
  void Finish3DPoly(bool Closed);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { UpdatePrompt(); }
  void Ending() override;

 private:
  bool CloseAtEnd = false;
};
