// LENGTHEN, REVERSE, BREAKATPOINT and CONVERTPOLY: four small editing
// commands, each leaving at most one undo step per run.
//
// LENGTHEN changes the length of lines, arcs and open polylines at the end
// nearer the pick, by a delta, a percentage, a new total or a dragged end;
// its defaults live in ProcessSettings().ModifyDefaults for the program run.
// Every change is its own record while the run goes on (its Undo option
// takes the newest back); the run ends as one "Lengthen" step.
#pragma once

#include <string>

#include "commands/modify/CmdEdit.h"
#include "commands/modify/CmdModify2.h"

bool IsLengthenable(const TDrawObject* Entity);
// True when the start of the entity is the end that changes for a pick at
// PickPoint (a pick exactly at mid-length changes the end).
bool PickNearStart(TDrawObject* Entity, const TPoint3D& PickPoint);
// The entity set to a new total length (or included angle when IsAngle) at
// one end; false (nothing changed) when the rule cannot.
bool ApplyLengthen(TDrawObject* Entity, bool AtStart, bool IsAngle, double Value);
// The new total length or included angle that puts the changing end at
// Point.
bool DynamicLengthenValue(TDrawObject* Entity, bool AtStart, const TPoint3D& Point, bool& IsAngle, double& Value);

class TLengthenCmd : public TCADCommand {
 public:
  explicit TLengthenCmd(TCommandContext* AContext);
  ~TLengthenCmd() override;
  std::int32_t Step = 0;
  TDrawObject* PendingEntity = nullptr;  // not owned
  bool PendingAtStart = false;
  TCommandUndoGroup UndoGroup;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;
  void ChangeObject(TDrawObject* Entity, bool AtStart, bool IsAngle, double Value);

 private:
  void ShowStep(int AStep);
  std::string CurrentOptions() const;
  void Measure(TDrawObject* Entity);
  bool ParseAngleText(const std::string& Text, double& Angle) const;
};

class TReverseCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  void Reverse();
};

class TBreakAtPointCmd : public TBreakCmd {
 public:
  using TBreakCmd::TBreakCmd;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
};

class TConvertPolyCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool TargetHeavy = false;
  bool OptionChosen = false;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  bool IsOwnKeyword(const std::string& Text) override;
  void Convert();
};
