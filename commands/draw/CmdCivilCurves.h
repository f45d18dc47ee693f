// Civil drafting commands that draw circular curves.
//
// Off the end of a line or arc (one input state machine, three classes):
// CURVEFROMENDOFOBJECT draws one tangent curve, REVERSEORCOMPOUND a reverse
// or compound curve off the end of an arc, ATTACHMULTIPLE chains lines and
// curves one after another with an Undo of the last element.
//
// Between two tangent lines meeting at a point of intersection (PI), on the
// base TCgTwoTangentCmd that selects the tangents: CURVEONTWOLINES draws the
// curve and leaves the lines, CURVEBETWEENTWOLINES also trims or extends the
// lines to its tangent points, CURVETHROUGHPOINT fits the curve through a
// picked point and trims, MULTIPLECURVES fits a chain of compound curves
// with one floating curve. A curve with its trims is one undo step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/draw/DrawSupport.h"
#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADLine;
class TDrawObject;

// ===========================================================================
// Curves off the end of an object
// ===========================================================================

class TCurveFromEndOfObjectCmd : public velmo::TPointDrawCommand {
 public:
  explicit TCurveFromEndOfObjectCmd(TCommandContext* AContext);

  bool ChordDegree = false;   // a degree of curve by the chord definition
  int EntryKind = 3;          // 0 Tangent, 1 Chord, 2 Delta, 3 Length, 4 External, 5 Mid-ordinate
  TPoint3D FirstValuePoint;   // first click of a two-click distance
  bool HasFirstValuePoint = false;
  std::int32_t State = 0;     // 0..9
  TPoint3D CurrentPoint;      // where the next element starts
  TPoint3D Direction;         // plan unit tangent there, forward
  bool EndTurnsRight = false;
  bool Reverse = false;       // REVERSEORCOMPOUND: reverse (true) or compound
  double Radius = 0.0;        // signed: positive turns right (clockwise)

  virtual std::string SelectPrompt() const { return "Select line or arc:"; }
  virtual bool ArcOnly() const { return false; }
  virtual std::int32_t StartState() const { return 4; }
  virtual void SetRadius(double Value);
  virtual void AfterElement(const TPoint3D& EndPoint, const TPoint3D& EndDirection);
  virtual void UndoElement() { SetState(StartState()); }

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  void SetState(std::int32_t S);
  void DrawLineElement(double L);
  void DrawCurveFromEntry(double V);
  void DrawCurveToChordEnd(const TPoint3D& Q);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override;
  void Ending() override;
  // The entities this run added (one undo step at the end).
  velmo::TDrawRunRecords Run;
  std::string AngleUnit() const;
};

class TReverseOrCompoundCmd : public TCurveFromEndOfObjectCmd {
 public:
  using TCurveFromEndOfObjectCmd::TCurveFromEndOfObjectCmd;
  std::string SelectPrompt() const override { return "Select arc:"; }
  bool ArcOnly() const override { return true; }
  std::int32_t StartState() const override { return 1; }
  // The sign comes from the picked arc: a compound curve turns as the arc
  // does at its end, a reverse curve the other way.
  void SetRadius(double Value) override;
};

class TAttachMultipleCmd : public TCurveFromEndOfObjectCmd {
 public:
  using TCurveFromEndOfObjectCmd::TCurveFromEndOfObjectCmd;
  std::int32_t StartState() const override { return 2; }
  void AfterElement(const TPoint3D& EndPoint, const TPoint3D& EndDirection) override;
  // The last element leaves the drawing and the chain goes back to its start.
  void UndoElement() override;

  // The start point and start direction of every element drawn.
  std::vector<TPoint3D> HistoryPoints;
  std::vector<TPoint3D> HistoryDirections;
};

// ===========================================================================
// Curves between two tangents
// ===========================================================================

class TCgTwoTangentCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t State = 0;  // 0 first tangent, 1 second tangent, 2 on: the subclass's
  std::string FirstTangent;   // handles of the two lines
  std::string SecondTangent;
  TPoint3D FirstPick;
  TPoint3D PIPoint;
  TPoint3D FirstDirection;   // from the PI toward the picked side of each line
  TPoint3D SecondDirection;
  double PIAngle = 0.0;      // between the two directions, in (0, pi)

  // Both tangents are known.
  virtual void AfterTangents() = 0;
  // A click from state 2 on.
  virtual void PointStage(const TPoint3D& /*P*/) {}

  void Execute(const std::string& Args) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }
  // The curve through TC, Mid and CT, the tangent lines trimmed to it when
  // Trim: one undo step "Curve".
  void BuildCurve(const TPoint3D& TC, const TPoint3D& Mid, const TPoint3D& CT, bool Trim);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  // States 0 and 1: Enter finishes; text is refused.
  void TangentText(const std::string& Text);
  void AskTangent();
  TCADLine* LineOf(const std::string& Handle) const;
};

class TCurveOnTwoLinesCmd : public TCgTwoTangentCmd {
 public:
  using TCgTwoTangentCmd::TCgTwoTangentCmd;

  virtual bool TrimTangents() const { return false; }

  int EntryKind = 0;  // 0 Radius, 1 Tangent, 2 External, 3 Degree, 4 Chord, 5 Length, 6 Mid-ordinate
  bool ChordDegree = false;
  TPoint3D FirstValuePoint;
  bool HasFirstValuePoint = false;

  void AfterTangents() override;
  void PointStage(const TPoint3D& P) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  // The curve of radius R, when it fits.
  void CurveWithRadius(double R);

 protected:
  void AskAgain() override;
  void AskEntry();
};

class TCurveBetweenTwoLinesCmd : public TCurveOnTwoLinesCmd {
 public:
  using TCurveOnTwoLinesCmd::TCurveOnTwoLinesCmd;
  bool TrimTangents() const override { return true; }
};

class TCurveThroughPointCmd : public TCgTwoTangentCmd {
 public:
  using TCgTwoTangentCmd::TCgTwoTangentCmd;

  void AfterTangents() override;
  void PointStage(const TPoint3D& P) override;
  std::string GetOptions() const override { return {}; }
  void EnterInput() override { EndCommand(); }
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& Text) override;

 protected:
  void AskAgain() override;
};

class TMultipleCurvesCmd : public TCgTwoTangentCmd {
 public:
  using TCgTwoTangentCmd::TCgTwoTangentCmd;

  int CurveCount = 2;     // 1..10
  int FloatingCurve = 1;  // 1-based
  int CurrentCurve = 0;   // 0-based
  std::vector<double> Radii;
  std::vector<double> Lengths;

  void AfterTangents() override;
  std::string GetOptions() const override { return {}; }
  void EnterInput() override;
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& Text) override;
  // Lays the chain out between the tangents and adds it as one undo step.
  void Solve();

 protected:
  void AskAgain() override;
  void NextCurve();
};
