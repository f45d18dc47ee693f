// CAL (and QUICKCALC): one arithmetic expression, on the command line after
// the name or at the ">> Expression:" prompt, evaluated by the program's own
// expression evaluator (core/ExprEvaluator.h) with "pi" and seventeen
// functions, angles in degrees. The number is printed with 15 significant
// digits; a failure prints ">> Error: " and the reason in red.
#pragma once

#include <string>

#include "commands/framework/CADCommand.h"

class TCalCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  void EvaluateAndPrint(const std::string& Text);
};

// The calculator's evaluation: True with Value, or False with Error.
bool EvaluateExpression(const std::string& Text, double& Value, std::string& Error);
