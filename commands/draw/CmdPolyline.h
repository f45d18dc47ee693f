// PLINE: one lightweight polyline of straight and arc segments with a start
// and an end width per segment. The vertices are collected in the command
// and shown as the canvas's temporary entity; the polyline enters the
// drawing as one entity when the command finishes (Enter, Close, Esc, or the
// loss of the canvas preview).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADPolyline;
class TDrawObject;

// The direction at the end of the last segment that PLINE drew or continued
// from (radians, 0 at program start), in any drawing: the tangent of the
// first arc when the polyline has no segment of its own yet.
extern double PlineLastTangent;

class TPolylineCmd : public TCADCommand {
 public:
  // One vertex; the bulge and widths belong to the segment that starts here.
  struct TVertex {
    TPoint3D Point;
    double Bulge = 0.0;
    double SegStartWidth = 0.0;
    double SegEndWidth = 0.0;
  };

  explicit TPolylineCmd(TCommandContext* AContext);
  ~TPolylineCmd() override;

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
  std::unique_ptr<TCADPolyline> Preview;  // the next segment's rubber band

  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  // Remembers the Ctrl key for the preview.
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  void SetState(std::int32_t S);
  std::string GetOptions() const;
  void ReturnToDrawing();
  void Reprompt(const std::string& Msg);
  void AddVertex(const TPoint3D& P);
  void AppendSegment(TPoint3D End, double Bulge);
  void RefreshPreview();
  // The next segment from a point, by state; False when none results.
  bool ComputeSegment(const TPoint3D& P, bool Reverse, TPoint3D& End, double& Bulge);
  void PointValue(const TPoint3D& P, bool Reverse);
  void ValueInput(const std::string& Text);
  void KeywordInput(const std::string& Option);
  void EnterInput();
  void SetWidthValue(double W);
  void SetAngleValue(double A);
  void ContinueFromLast();
  void CloseCmd();
  void UndoSegment();
  void FinishPolyline(bool Closed);
  bool CheckPreviewLost();
  double LastTangentDirection() const;
  // The rubber band's callback: the next segment to the cursor, or nothing.
  TDrawObject* BuildPreview(const TPoint3D& Cursor);

 private:
  bool FCtrlHeld = false;  // at the last pointer move
  const TPoint3D& LastVertex() const { return Vertices.back().Point; }
};
