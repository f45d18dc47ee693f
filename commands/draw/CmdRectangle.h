// RECTANG: a rectangle as one closed polyline of four corners, optionally
// with every corner chamfered or filleted, at an elevation, with a thickness
// and a constant line width, rotated, and sized by its opposite corner, by
// its area and one side, or by a typed length and width. The settings and
// the last area, length and width last for the program run and are listed
// when the command starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADPolyline;
class TDrawObject;

class TRectangleCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t State = 0;        // 0..17
  std::int32_t ReturnState = 0;  // the value prompt a two-point distance returns to
  TPoint3D FirstCorner;
  TPoint3D RefPoint;  // first point of a two-point distance or rotation
  bool HasFirstCorner = false;
  bool DimensionsMode = false;  // the size is the remembered length and width
  double FirstChamfer = 0.0;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return StateOptions(); }
  void EnterInput() override { EnterDefault(); }
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  // State 1: the rectangle to the cursor.
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetState(std::int32_t S);
  std::string StateOptions() const;
  // "Current rectangle modes:" and the settings that differ from a plain
  // rectangle, in colour 0; nothing when none differs.
  void ShowModes();
  // The angle of the rectangle's own X axis: the rotation setting, plus the
  // UCS X axis angle in a plan UCS.
  double RectAngle() const;
  // The signed side lengths along and across the rectangle's X axis from
  // the first corner to P; False when either is below 1e-9.
  bool SizeFromPoint(const TPoint3D& P, double& L, double& W) const;
  std::unique_ptr<TCADPolyline> BuildPolyline(double L, double W) const;
  void CreateRect(double L, double W);
  void ValueInput(double X);
  void RotationInput(double Angle);
  void EnterDefault();

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  void Ending() override;

 private:
  // A value prompt with its default: Base + " <" + default + ">:".
  void AskValue(const std::string& Base, double Default);
  double StateDefault(std::int32_t S) const;
};
