// Civil drafting commands that draw or change one straight line relative to
// an existing line or arc: LINEFROMENDOFOBJECT continues it from its end by
// a distance, LINETANGENT draws a line tangent to it at a chosen point,
// LINEPERPENDICULAR one perpendicular (radial) to it, and LINEEXTENSION
// lengthens or shortens an existing line. Each draws or changes one line,
// one undo step, and finishes; Enter steps back to the object prompt first.
#pragma once

#include <cstdint>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADLine;
class TDrawObject;

class TLineFromEndOfObjectCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  // 0 from the end, 1 tangent, 2 perpendicular.
  virtual int LineMode() const { return 0; }

  std::int32_t State = 0;       // 0 select object, 1 point on object, 2 distance
  std::string BaseObject;       // handle of the picked line or arc
  TPoint3D BasePoint;
  TPoint3D Direction;           // plan unit vector

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return {}; }
  void EnterInput() override;
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  void SetState(std::int32_t S);
  // The line from BasePoint along Direction by the signed distance D.
  void DrawLine(double D);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
};

class TLineTangentCmd : public TLineFromEndOfObjectCmd {
 public:
  using TLineFromEndOfObjectCmd::TLineFromEndOfObjectCmd;
  int LineMode() const override { return 1; }
};

class TLinePerpendicularCmd : public TLineFromEndOfObjectCmd {
 public:
  using TLineFromEndOfObjectCmd::TLineFromEndOfObjectCmd;
  int LineMode() const override { return 2; }
};

class TLineExtensionCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  // 0 select line, 1 distance or Total, 2 second point of a distance, 3 total
  // length, 4 second point of a total length.
  std::int32_t State = 0;
  std::string ExtendedLine;  // handle of the line
  bool MoveSecondVertex = false;
  TPoint3D DistanceStart;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return State == 1 ? "Total" : std::string(); }
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  void SetState(std::int32_t S);
  // The line's new plan length N (its slope kept); one undo step.
  void ApplyLength(double N);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }

 private:
  TCADLine* Line() const;
  double CurrentLength() const;
};
