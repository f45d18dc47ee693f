// SPLINEDIT edits one spline through nested option menus: close and open,
// join curves to it, fit-point editing, control-vertex editing (add,
// delete, move, weight, degree elevation), reverse, conversion to a
// polyline, and an Undo of its own steps. A spline-fit polyline is first
// replaced by the equivalent fit-point spline. The curve mathematics is in
// SplineEditMath.h.
//
// Undo: every menu operation is one step; an interactive visit (adding,
// deleting or moving fit points, inserting or deleting control points,
// moving them, changing weights) keeps one record open over all its clicks
// and files it when the visit ends. The command's Undo takes back only the
// steps this run filed.
#pragma once

#include <memory>
#include <string>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"

class TCADSpline;

bool IsSplineEditable(const TDrawObject* Entity);
// The trimmed, upper-cased answer equals Alias, or is a prefix of Keyword at
// least MinLength long.
bool MatchKeyword(const std::string& Answer, const std::string& Keyword, int MinLength, const std::string& Alias);
// "0.0000" with "." as decimal separator.
std::string FormatWeight(double Value);
// The trimmed text with its first "," read as "."; false when not a number.
bool ParseReal(const std::string& Text, double& Value);

class TSplinEditCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TSplinEditCmd() override;

  std::int32_t Step = 0;
  TCADSpline* Spline = nullptr;  // not owned
  std::unique_ptr<TEntityStateCommand> PendingRecord;
  bool Dirty = false;
  std::int32_t UndoCount = 0;
  std::int32_t CurrentVertex = 0;
  bool AfterBeforeOffered = false;
  bool InsertBefore = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void StartEdit(TDrawObject* Entity);
  void ShowStep(int AStep);
  void BeginChange();
  void MarkChanged();
  void CommitChange();
  void CloseOrOpen();
  void ReverseSpline();
  void ConvertToControlPoints();
  void JoinSelected();
  void UndoStep();
  void ConvertToPolyline(int Precision);
  int NearestVertex(const TPoint3D& P) const;
  void StepVertex(int Delta);
  bool MainMenu(const std::string& Text);
  bool FitMenu(const std::string& Text);
  bool VertexMenu(const std::string& Text);
  void PointAnswer(const std::string& Text);
  void SetWeight(double Value);
  bool FitForm() const;
};
