// PLINE: one lightweight polyline of straight and arc segments with a start
// and an end width per segment. The vertices are collected in the command
// and shown as the canvas's temporary entity; the polyline enters the
// drawing as one entity when the command finishes (Enter, Close, Esc, or the
// loss of the canvas preview).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADPolyline;
class TDrawObject;

class TPolylineCmd : public velmo::TPointDrawCommand {
 public:
  // One vertex; the bulge and widths belong to the segment that starts here.
  struct TVertex {
    TPoint3D Point;
    double Bulge = 0.0;
    double SegStartWidth = 0.0;
    double SegEndWidth = 0.0;
  };

  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t State = 0;  // 0..21, what the command waits for
  bool ArcMode = false;
  std::vector<TVertex> Vertices;
  double StartWidth = 0.0;  // of the next segment
  double EndWidth = 0.0;
  bool HalfWidthMode = false;
  double IncludedAngle = 0.0;  // radians
  double Radius = 0.0;
  double DirectionAngle = 0.0;  // radians
  TPoint3D CenterPoint;
  TPoint3D SecondPoint;
  bool CloseAtEnd = false;  // the polyline is closed when it enters the drawing

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  // The next segment to the cursor, or nothing.
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetState(std::int32_t S);
  void ReturnToDrawing();
  void AddVertex(const TPoint3D& P);
  void AppendSegment(TPoint3D End, double Bulge);
  // The vertices so far as a polyline in the current UCS.
  std::unique_ptr<TCADPolyline> PolylineOfVertices() const;
  // Shows the vertices so far as the canvas's temporary entity.
  void RefreshPreview();
  // The next segment from a point, by state; False when none results.
  bool ComputeSegment(const TPoint3D& P, bool Reverse, TPoint3D& End, double& Bulge);
  void PointValue(const TPoint3D& P, bool Reverse);
  void SetWidthValue(double W);
  void SetAngleValue(double A);
  void ContinueFromLast();
  void CloseCmd();
  void UndoSegment();
  // Ends the command; the polyline enters the drawing when it has a segment.
  void FinishPolyline(bool Closed);
  double LastTangentDirection() const;

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  // At the start point: Esc.
  bool RightClickCancels() const override { return State == 0; }
  // The polyline of the vertices given enters the drawing.
  void Ending() override;

 private:
  const TPoint3D& LastVertex() const { return Vertices.back().Point; }
  // The drawing's PlineLastTangent.
  double& LastTangent() const { return Remembered().PlineLastTangent; }
};
