// CURVECALCULATOR: the elements of a circular curve at the command line,
// from a radius (or degree of curve) and one other element, from a central
// angle and one other element, or from an arc picked in the drawing: radius,
// delta, degree of curve, tangent, length, chord, external and
// mid-ordinate. It draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TDrawObject;

class TCurveCalculatorCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t State = 0;  // 0..9
  double FixedRadius = 0.0;
  double FixedDelta = 0.0;  // radians
  bool ChordDegree = false;
  int RadiusEntryKind = 2;  // 0 Tangent, 1 Chord, 2 Delta, 3 Length, 4 External, 5 Mid-ordinate
  int DeltaEntryKind = 0;   // 0 Radius, 1 Tangent, 2 External, 3 Degree, 4 Chord, 5 Length, 6 Mid-ordinate

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  void SetState(std::int32_t S);
  // The report lines of the curve of radius R and central angle Delta
  // (radians), then the end of the command.
  void Report(double R, double Delta);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }

 private:
  std::string AngleFormat() const;
  std::string UnitName() const;
};
