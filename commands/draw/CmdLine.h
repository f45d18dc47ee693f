// LINE: a chain of straight segments, each a TCADLine of its own that enters
// the drawing (one undo record) the moment its end point is given.
#pragma once

#include <string>
#include <vector>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TDrawObject;
class TCommand;

class TLineCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  TPoint3DArray Points;  // the points given in this run, world coordinates

  void Execute(const std::string& Args) override;
  // '' with no point, "Undo" with one or two, "Close/Undo" from three on.
  std::string GetOptions() const override;
  // With no point yet: the last line's end, when LINE drew one in this
  // drawing; otherwise the end of the command.
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  // The line from the last point to the cursor.
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void UpdatePrompt();
  void AddPoint(const TPoint3D& P);
  void UndoLastPoint();

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { UpdatePrompt(); }
  void Ending() override;

 private:
  // The add record and handle of every segment of this run, so that Undo
  // takes back exactly the command's own last segment.
  struct TSegmentRecord {
    const TCommand* Record;
    std::string Handle;
  };
  std::vector<TSegmentRecord> Segments;

  void RememberLineEnd(const TPoint3D& P);
};
