#include "commands/settings/CmdSetVar.h"

#include <algorithm>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"

void SysVarPrompt(std::string& Text, const TCADSystemVars& Vars, const std::string& Name) {
  const TSysVarDef* d = Vars.FindVar(Name);
  Text = velmo::Format("Enter new value for %s <%s>:",
                       {velmo::AsciiUpper(Name), d != nullptr ? Vars.FormatValue(d) : std::string("?")});
}

// ===========================================================================
// SETVAR
// ===========================================================================

void TSetVarCmd::AskVariableName() {
  VarName.clear();
  InputMode = imText;
  SetPrompt("Enter variable name or [?]:");
}

bool TSetVarCmd::SelectVariable(const std::string& Name) {
  const TSysVarDef* d = Context->SystemVars->FindVar(velmo::Trim(Name));
  if (d == nullptr) {
    Message("Unknown variable name. Type SETVAR ? for a list of variables.", clCmdError);
    return false;
  }
  VarName = d->Name;
  return true;
}

void TSetVarCmd::AskVariableValue() {
  const TCADSystemVars& vars = *Context->SystemVars;
  const TSysVarDef* d = vars.FindVar(VarName);
  if (d->ReadOnly) {
    Message(velmo::Format("%s = %s (read only)", {d->Name, vars.FormatValue(d)}), 0);
    Finish();
    return;
  }
  InputMode = imText;
  std::string prompt;
  SysVarPrompt(prompt, vars, VarName);
  SetPrompt(prompt);
}

void TSetVarCmd::ApplyVariableValue(const std::string& Text) {
  TCADSystemVars& vars = *Context->SystemVars;
  const TSysVarDef* d = vars.FindVar(VarName);
  if (d->ReadOnly) {
    AskVariableValue();
    return;
  }
  std::string msg;
  if (vars.SetFromText(VarName, Text, msg)) {
    Message(velmo::Format("%s = %s", {d->Name, vars.FormatValue(vars.FindVar(VarName))}), clCmdSuccess);
    Finish();
    return;
  }
  Message(msg, clCmdError);
  AskVariableValue();
}

void TSetVarCmd::ListVariables() {
  const TCADSystemVars& vars = *Context->SystemVars;
  std::vector<const TSysVarDef*> defs;
  for (const TSysVarDef& d : vars.Items) defs.push_back(&d);
  std::stable_sort(defs.begin(), defs.end(), [](const TSysVarDef* A, const TSysVarDef* B) {
    return velmo::CompareTextAscii(A->Name, B->Name) < 0;
  });
  for (const TSysVarDef* d : defs) Message(velmo::Format("%-18s %s", {d->Name, vars.FormatValue(d)}), 0);
}

void TSetVarCmd::Execute(const std::string& Args) {
  if (Context == nullptr || Context->SystemVars == nullptr) {
    Message("System variables are not available.", clCmdError);
    Finish();
    return;
  }
  const std::string args = velmo::Trim(Args);
  if (args.empty()) {
    AskVariableName();
    return;
  }
  if (args == "?") {
    ListVariables();
    Finish();
    return;
  }
  const std::size_t blank = args.find(' ');
  const std::string name = args.substr(0, blank);
  const std::string value = blank == std::string::npos ? std::string() : velmo::Trim(args.substr(blank + 1));
  if (!SelectVariable(name)) {
    AskVariableName();
    return;
  }
  if (!value.empty())
    ApplyVariableValue(value);
  else
    AskVariableValue();
}

void TSetVarCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  if (!VarName.empty()) {
    if (answer.empty()) {
      Finish();
      return;
    }
    ApplyVariableValue(answer);
    return;
  }
  if (answer.empty()) {
    Finish();
  } else if (answer == "?") {
    ListVariables();
    Finish();
  } else if (SelectVariable(answer)) {
    AskVariableValue();
  } else {
    AskVariableName();
  }
}

// ===========================================================================
// UNITS
// ===========================================================================

void TUnitsCmd::StepPrompt() {
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  switch (UnitsStep) {
    case 1:
      SetPrompt("Linear unit type [1=Scientific 2=Decimal 3=Engineering 4=Architectural 5=Fractional] <2>:");
      break;
    case 2:
      SetPrompt(velmo::Format("Precision (0-8) <%d>:", {canvas != nullptr ? canvas->GetLUprec() : 4}));
      break;
    case 3:
      SetPrompt("Angle unit [1=Degrees 2=DMS 3=Grads 4=Radians 5=Surveyor] <1>:");
      break;
    default:
      SetPrompt(velmo::Format("Angle precision (0-8) <%d>:", {canvas != nullptr ? canvas->GetAUprec() : 0}));
      break;
  }
}

void TUnitsCmd::Execute(const std::string& Args) {
  if (velmo::Trim(Args).empty() && Context != nullptr && Context->OnHostAction && Context->OnHostAction("Units")) {
    Finish();
    return;
  }
  UnitsStep = 1;
  StepPrompt();
}

void TUnitsCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  TCADCanvas* canvas = Canvas();
  const bool precisionStep = UnitsStep == 2 || UnitsStep == 4;
  int value = 0;
  if (answer.empty()) {
    switch (UnitsStep) {
      case 1:
        value = 2;
        break;
      case 2:
        value = canvas != nullptr ? canvas->GetLUprec() : 4;
        break;
      case 3:
        value = 1;
        break;
      default:
        value = canvas != nullptr ? canvas->GetAUprec() : 0;
        break;
    }
  } else if (!velmo::TryStrToInt(answer, value) || value < (precisionStep ? 0 : 1) ||
             value > (precisionStep ? 8 : 5)) {
    Message(precisionStep ? "Invalid (0-8)." : "Invalid (1-5).", clCmdError);
    StepPrompt();
    return;
  }
  if (canvas != nullptr) {
    switch (UnitsStep) {
      case 1:
        canvas->SetLUnits(value);
        break;
      case 2:
        canvas->SetLUprec(value);
        break;
      case 3:
        canvas->SetAUnits(value - 1);
        break;
      default:
        canvas->SetAUprec(value);
        break;
    }
  }
  if (UnitsStep == 4) {
    Message("Units configured.", clCmdSuccess);
    Finish();
    return;
  }
  ++UnitsStep;
  StepPrompt();
}

// ===========================================================================
// LIMITS
// ===========================================================================

bool TLimitsCmd::AcceptsTokenStream() { return true; }

void TLimitsCmd::StepPrompt() {
  const TCADCanvas* canvas = Canvas();
  const TPoint3D p = canvas == nullptr ? TPoint3D{}
                     : LimitsStep == 1 ? canvas->DrawingVars->LimMin
                                       : canvas->DrawingVars->LimMax;
  const std::string corner = FormatLength(p.X) + "," + FormatLength(p.Y);
  InputMode = imPoint;
  if (LimitsStep == 1)
    SetPointPrompt("Specify lower left corner or [ON/OFF] <" + corner + ">:", false);
  else
    SetPointPrompt("Specify upper right corner <" + corner + ">:", false);
}

void TLimitsCmd::Execute(const std::string& /*Args*/) {
  Message("Reset Model space limits:", 0);
  LimitsStep = 1;
  StepPrompt();
}

void TLimitsCmd::TakeCorner(const TPoint3D& P) {
  TCADCanvas* canvas = Canvas();
  if (LimitsStep == 1) {
    LowerLeft = TPoint3D{P.X, P.Y, 0.0};
    LimitsStep = 2;
    StepPrompt();
    return;
  }
  if (canvas != nullptr) {
    canvas->DrawingVars->LimMin = LowerLeft;
    canvas->DrawingVars->LimMax = TPoint3D{P.X, P.Y, 0.0};
    canvas->Modified();
  }
  Finish();
}

void TLimitsCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/,
                            int /*Y*/) {
  TakeCorner(P);
}

void TLimitsCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::AsciiUpper(velmo::Trim(Text));
  TCADCanvas* canvas = Canvas();
  if (answer.empty()) {
    const TPoint3D shown = canvas == nullptr ? TPoint3D{}
                           : LimitsStep == 1 ? canvas->DrawingVars->LimMin
                                             : canvas->DrawingVars->LimMax;
    TakeCorner(shown);
    return;
  }
  if (LimitsStep == 1 && (answer == "ON" || answer == "OFF")) {
    if (canvas != nullptr) {
      canvas->DrawingVars->LimCheck = answer == "ON" ? 1 : 0;
      canvas->Modified();
    }
    Finish();
    return;
  }
  Message("Point or option keyword required.", clCmdError);
  StepPrompt();
}
