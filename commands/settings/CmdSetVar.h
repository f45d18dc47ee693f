// SETVAR (any entry of the system-variable table), UNITS (the linear and
// angular unit settings, or the main window's Units dialog) and LIMITS (the
// model-space limits and the limits check).
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADSystemVars;

// "Enter new value for NAME <value>:" with the upper-cased name and the
// variable's current value as the table shows it.
void SysVarPrompt(std::string& Text, const TCADSystemVars& Vars, const std::string& Name);

class TSetVarCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // The table's spelling of the chosen variable; empty while a name is asked.
  std::string VarName;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void AskVariableName();
  bool SelectVariable(const std::string& Name);
  void AskVariableValue();
  void ApplyVariableValue(const std::string& Text);
  void ListVariables();
};

class TUnitsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t UnitsStep = 1;  // 1..4
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void StepPrompt();
};

class TLimitsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t LimitsStep = 1;  // 1 lower-left corner, 2 upper-right corner
  TPoint3D LowerLeft;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  bool AcceptsTokenStream() override;

 private:
  void StepPrompt();
  void TakeCorner(const TPoint3D& P);
};
