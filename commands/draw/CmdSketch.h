// SKETCH: freehand strokes. While the pen is down, every cursor position at
// least one record increment from the last recorded point becomes a stroke
// point; lifting the pen turns the stroke into lines, one polyline or one
// spline (its points simplified first). All strokes of one run are one undo
// step, as long as nothing else files a record in between.
#pragma once

#include <cstdint>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCommand;
class TDrawObject;

// The points of a stroke simplified by Douglas-Peucker with Tolerance
// (planar); all kept below three points or with a tolerance of 0 or less.
TPoint3DArray SimplifyStroke(const TPoint3DArray& Points, double Tolerance);

class TSketchCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t Stage = 0;  // 0 sketching, 1 type, 2 increment, 3 tolerance
  bool PenDown = false;
  TPoint3DArray Stroke;    // grows to 2 x its length + 64 when full
  int Count = 0;           // points of the current stroke
  int Recorded = 0;        // entities made in this run

  void Execute(const std::string& Args) override;
  // "*Cancel*" in red; the stroke in progress is dropped, the strokes
  // already made stay.
  void Cancel() override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetStage(std::int32_t S);
  void RecordPoint(const TPoint3D& P);
  // The pen goes up; a stroke of two points or more becomes entities.
  void EndStroke();

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void PointerMoved(const TPoint3D& P, velmo::TShiftState Shift) override;
  void AskAgain() override { SetStage(Stage); }
  void Ending() override;

 private:
  const TCommand* Group = nullptr;  // the run's undo record, owned by the undo manager
};
