// POINT, XLINE, RAY and DONUT: commands that place simple entities. POINT
// places one point entity; XLINE infinite construction lines through points,
// at fixed angles, bisecting angles or offset from existing lines; RAY
// half-infinite lines from one start point; DONUT filled rings (closed
// two-segment wide polylines). XLINE, RAY and DONUT repeat until Enter; each
// entity enters the drawing at once, and a whole run is one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "commands/draw/DrawSupport.h"
#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TDrawObject;

class TPointCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  void Execute(const std::string& Args) override;
  // Esc ends the command without a word.
  void Cancel() override { EndCommand(); }
  std::string GetOptions() const override { return {}; }
  void EnterInput() override { EndCommand(); }
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override;
};

class TXLineCmd : public velmo::TPointDrawCommand {
 public:
  explicit TXLineCmd(TCommandContext* AContext);

  std::int32_t State = 0;  // 0..13
  bool AngleKnown = false;  // Hor, Ver or an angle fixed the direction
  double Angle = 0.0;       // radians
  TPoint3D BasePoint;       // the first point, or the vertex of Bisect
  TPoint3D RefPoint;        // first point of a two-point angle or distance
  TPoint3D AngleStart;      // the start point of Bisect
  bool ReferenceMode = false;  // the angle is relative to a picked line
  TPoint3D RefLinePoint;
  double RefLineAngle = 0.0;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetState(std::int32_t S);
  void SetAngleValue(double A);
  // The bisecting direction of the angle at BasePoint from AngleStart to P;
  // False when P lies on the vertex.
  bool BisectAngle(const TPoint3D& P, double& Result) const;
  // The straight line under the click at screen (X, Y) becomes RefLinePoint
  // and RefLineAngle; False (after the message in red) when there is none.
  bool PickLine(const TPoint3D& P, int X, int Y);
  // A construction line through P in the direction A, added to the run.
  void AddXLine(const TPoint3D& P, double A);
  void AddXLineThrough(const TPoint3D& A, const TPoint3D& B);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  void Ending() override;

 private:
  velmo::TDrawRunRecords Run;
};

class TRayCmd : public velmo::TPointDrawCommand {
 public:
  explicit TRayCmd(TCommandContext* AContext);

  bool HasStart = false;
  TPoint3D StartPoint;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return {}; }
  void EnterInput() override { EndCommand(); }
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void UpdatePrompt();

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { UpdatePrompt(); }
  void Ending() override;

 private:
  velmo::TDrawRunRecords Run;
  // A ray from StartPoint toward +X as the canvas's temporary entity.
  void ShowStartRay();
};

class TDonutCmd : public velmo::TPointDrawCommand {
 public:
  explicit TDonutCmd(TCommandContext* AContext);

  std::int32_t State = 0;  // 0..4
  TPoint3D FirstPoint;     // first point of a two-point diameter

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return {}; }
  void EnterInput() override;
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  void SetState(std::int32_t S);
  void DiameterInput(double D);
  // The donut of the remembered diameters about C, added to the run.
  void AddDonut(const TPoint3D& C);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  void Ending() override;

 private:
  velmo::TDrawRunRecords Run;
};
