// LINE: a chain of straight segments, each a TCADLine of its own that enters
// the drawing (one undo record) the moment its end point is given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADLine;
class TDrawObject;
class TCommand;

// The end point of the most recent segment LINE created (or the point its
// Undo option went back to), in any drawing; HasLastLineEnd is False until
// the first one and never cleared.
extern TPoint3D LastLineEnd;
extern bool HasLastLineEnd;

class TLineCmd : public TCADCommand {
 public:
  explicit TLineCmd(TCommandContext* AContext);
  ~TLineCmd() override;

  TPoint3DArray Points;               // the points given in this run, world coordinates
  std::unique_ptr<TCADLine> Preview;  // the rubber band's line, rebuilt for every repaint

  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  // '' with no point, "Undo" with one or two, "Close/Undo" from three on.
  std::string GetOptions() const;
  void UpdatePrompt();
  void AddPoint(const TPoint3D& P);
  void UndoLastPoint();
  void EndCommand();
  bool CheckPreviewLost();
  // The rubber band's callback: the line from the last point to the cursor.
  TDrawObject* BuildPreview(const TPoint3D& Cursor);

 private:
  // The add record and handle of every segment of this run, so that Undo
  // takes back exactly the command's own last segment.
  struct TSegmentRecord {
    const TCommand* Record;
    std::string Handle;
  };
  std::vector<TSegmentRecord> Segments;
};
