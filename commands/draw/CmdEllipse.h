// ELLIPSE: a full ellipse or an elliptical arc from the two ends of one axis
// (or its centre and one end) and the half-length of the other axis (or a
// rotation about the first axis); an arc then takes its start and end as
// angles or ellipse parameters, or a start and an included angle. One
// TCADEllipse with the drawing's current properties enters the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADEllipse;
class TDrawObject;

class TEllipseCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t State = 0;  // 0..10
  bool ArcMode = false;    // an elliptical arc is drawn (the Arc option)
  bool ParamMode = false;  // the start was given as a parameter
  TPoint3D FirstAxisEnd;
  TPoint3D Center;
  double AxisAngle = 0.0;  // radians, from the centre towards the first axis end
  double FirstRadius = 0.0;
  double SecondRadius = 0.0;
  double StartValue = 0.0;  // the start as entered, relative to the first axis
  double StartParam = 0.0;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return StateOptions(); }
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override { return PreviewAt(Cursor); }

  void SetState(std::int32_t S);
  std::string StateOptions() const;
  // The ellipse parameter of the polar angle Theta (relative to the first axis).
  double ParamOfAngle(double Theta) const;
  void SetSecondRadius(double R);
  void RotationInput(double Alpha);
  void AngleInput(double X);
  void CreateArc(double A, double B);
  void CreateEllipse(double A, double B);
  std::unique_ptr<TCADEllipse> BuildEllipse(double RY, double A, double B) const;
  TDrawObject* PreviewAt(const TPoint3D& Cursor);
  // An angle typed in the drawing's angular units (surveyor's read as
  // degrees), commas read as points, without base or direction.
  bool ParseAngleText(const std::string& Text, double& Angle) const;

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  void Ending() override;

 private:
  void Mark(const TPoint3D& P);
  // The end parameter of a point in states 8 to 10 (ParamMode or state 9:
  // its angle taken as the parameter).
  double EndOfPoint(const TPoint3D& P) const;
};
