// The command and script tools: a list of command-line inputs played at once
// (run_command_script, through an unattended script player), one interactive
// command driven across several calls (command_start, command_input,
// command_cancel), and the two script languages. Each captures what the
// command line printed during the call. Registered only when the user allows
// AI to run commands and scripts.
#include <memory>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/file/CmdScript.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "mcp/McpToolsCommon.h"
#include "mcp/McpToolsCore.h"

namespace {

const char* const kRegistryMissing = "The command registry is not available for this drawing.";

// The command started with command_start (GUI thread only).
struct TMcpCommandSession {
  TCADCanvas* Canvas = nullptr;
  const TCADCommand* Command = nullptr;
  TDrawTool Tool = dtNone;
  std::string Name;
};

TMcpCommandSession& Session() {
  static TMcpCommandSession session;
  return session;
}

void ClearSession() { Session() = TMcpCommandSession{}; }

void RememberSession(TCADCanvas* Canvas, TCADCommandRegistry* Registry) {
  if (Registry->IsCommandActive() || Canvas->CurrentTool != dtNone) {
    Session().Canvas = Canvas;
    Session().Command = Registry->ActiveCommand.get();
    Session().Tool = Canvas->CurrentTool;
  } else {
    ClearSession();
  }
}

bool IsSessionActive(TCADCanvas* Canvas, TCADCommandRegistry* Registry) {
  const TMcpCommandSession& s = Session();
  if (s.Name.empty() || s.Canvas != Canvas) return false;
  if (s.Command) return Registry->IsCommandActive() && Registry->ActiveCommand.get() == s.Command;
  return s.Tool != dtNone && Canvas->CurrentTool == s.Tool;
}

}  // namespace

TCADCommandLine* StartCommandCapture(TCADCanvas* Canvas, std::vector<std::string>& Lines) {
  TCADCommandLine* line = nullptr;
  if (TCADCommandRegistry* registry = CommandRegistryOf(Canvas)) line = registry->CommandLine();
  if (line) line->CaptureList = &Lines;
  return line;
}

std::int32_t BeginScriptedInput() {
  const std::int32_t saved = velmo::ProcessSettings().FileDia;
  velmo::ProcessSettings().FileDia = 0;
  ++velmo::ProcessSettings().ScriptedRunDepth;
  return saved;
}

void EndScriptedInput(std::int32_t Saved) {
  --velmo::ProcessSettings().ScriptedRunDepth;
  if (velmo::ProcessSettings().FileDia == 0) velmo::ProcessSettings().FileDia = Saved;
}

namespace {

// The capture list attached to the canvas's command line for its lifetime.
class TCommandCapture {
 public:
  explicit TCommandCapture(TCADCanvas* Canvas) { Line = StartCommandCapture(Canvas, Lines); }
  ~TCommandCapture() {
    if (Line) Line->CaptureList = nullptr;
  }
  TCommandCapture(const TCommandCapture&) = delete;
  TCommandCapture& operator=(const TCommandCapture&) = delete;
  TCADCommandLine* Line = nullptr;
  std::vector<std::string> Lines;
};

// FILEDIA 0 and the scripted-run depth raised while commands are driven.
class TScriptedInput {
 public:
  TScriptedInput() : Saved(BeginScriptedInput()) {}
  ~TScriptedInput() { EndScriptedInput(Saved); }
  TScriptedInput(const TScriptedInput&) = delete;
  TScriptedInput& operator=(const TScriptedInput&) = delete;

 private:
  std::int32_t Saved;
};

std::string WithOutput(std::string Error, const std::vector<std::string>& Lines) {
  if (Lines.empty()) return Error;
  Error += "\nOutput:\n";
  for (const auto& l : Lines) Error += l + "\n";
  return Error;
}

std::string PromptOf(TCADCommandLine* Line) { return Line ? TrimText(Line->PromptText) : ""; }

TJson SessionStateJson(TCADCanvas* Canvas, TCADCommandRegistry* Registry, TCADCommandLine* Line,
                       const std::vector<std::string>& Output, const std::string& Name) {
  const bool waiting = IsSessionActive(Canvas, Registry);
  TJson o = TJson::object();
  o["command"] = Name;
  o["waiting"] = waiting;
  const std::string prompt = waiting ? PromptOf(Line) : "";
  o["prompt"] = prompt;
  ParsePromptOptions(prompt, o);
  o["output"] = StringsToJsonArray(Output);
  return o;
}

std::string ReadInputs(const TJson& Arguments, std::vector<std::string>& Inputs) {
  const auto input = Arguments.find("input");
  if (input != Arguments.end()) {
    if (!input->is_string()) return "\"input\" must be a string (\"\" is Enter)";
    Inputs.push_back(input->get<std::string>());
  }
  const auto inputs = Arguments.find("inputs");
  if (inputs != Arguments.end()) {
    if (!inputs->is_array()) return "\"inputs\" must be an array of strings";
    for (const auto& e : *inputs) {
      if (!e.is_string()) return "\"inputs\" must contain only strings";
      Inputs.push_back(e.get<std::string>());
    }
  }
  return "";
}

// ---- run_command_script -----------------------------------------------------------------------

std::string RunCommandScript(const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TCADCommandRegistry* registry = CommandRegistryOf(canvas);
  if (!registry) return kRegistryMissing;
  const auto lines = Arguments.find("lines");
  if (lines == Arguments.end() || !lines->is_array()) return "\"lines\" must be an array of strings, one input per line";
  std::vector<std::string> script;
  for (const auto& e : *lines) script.push_back(e.is_string() ? e.get<std::string>() : mcp::JsonToLine(e));
  TCommandCapture capture(canvas);
  TScriptPlayer player(registry, true);
  player.AddLines(script, "");
  std::string error;
  int linesRun = 0;
  {
    TScriptedInput scripted;
    const int status = player.Run();
    linesRun = player.LinesRun;
    const std::string position = player.PositionText() + " of " + std::to_string(script.size());
    if (status == ScriptError)
      error = "Stopped at " + position + " (" + player.LineText + "): " + player.ErrorText;
    else if (status == ScriptUnknownLine)
      error = "Stopped at " + position + ": \"" + player.LineText +
              "\" was not understood (unknown command, or input the active command rejected).";
    else if (status == ScriptRepeatLimit)
      error = "RSCRIPT restarted the script " + std::to_string(MaxUnattendedRepeats) +
              " times; run_command_script stops there (it has no Esc to end it).";
    player.HandOff();
    if (error.empty() && (registry->IsCommandActive() || canvas->CurrentTool != dtNone)) {
      const std::string prompt = PromptOf(capture.Line);
      registry->Cancel(capture.Line);
      error = "After the last line a command still waited for input (prompt: \"" + prompt +
              "\"); it was cancelled. Add the missing inputs, or an empty line to press Enter.";
    }
  }
  if (!error.empty()) return WithOutput(error, capture.Lines);
  TJson result = TJson::object();
  result["lines_run"] = linesRun;
  result["output"] = StringsToJsonArray(capture.Lines);
  Output.SetJson(std::move(result));
  Output.Summary = std::to_string(linesRun) + " lines";
  return "";
}

// ---- command_start / command_input ------------------------------------------------------------

std::string StartOrInput(bool Start, const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TCADCommandRegistry* registry = CommandRegistryOf(canvas);
  if (!registry) return kRegistryMissing;
  velmo::TScopeExit forget([canvas, registry] {
    if (!IsSessionActive(canvas, registry)) ClearSession();
  });
  std::string name;
  if (Start) {
    std::string busy = McpBusyText(canvas, false);
    if (!busy.empty()) return busy;
    name = AsciiUpperText(TrimText(ReadStringArg(&Arguments, "command")));
    if (name.empty()) return "\"command\" is empty";
  } else if (IsSessionActive(canvas, registry)) {
    std::string busy = McpBusyText(canvas, true);
    if (!busy.empty()) return busy;
    name = Session().Name;
  } else {
    ClearSession();
    return "No command started with command_start is waiting for input (it finished, or the user cancelled it). Use "
           "command_start.";
  }
  std::vector<std::string> inputs;
  std::string error = ReadInputs(Arguments, inputs);
  if (!error.empty()) return error;
  TCommandCapture capture(canvas);
  {
    TScriptedInput scripted;
    if (Start) {
      ClearSession();
      try {
        registry->ProcessCommandLine(capture.Line, name);
        if (!registry->LastLineRecognised) error = "\"" + name + "\" is not an VELMO command (see list_commands).";
      } catch (const std::exception& e) {
        error = name + " failed: " + e.what();
      }
      Session().Name = name;
      RememberSession(canvas, registry);
      Session().Name = name;
    }
    for (std::size_t i = 0; error.empty() && i < inputs.size(); ++i) {
      if (!IsSessionActive(canvas, registry)) {
        error = name + " finished after " + std::to_string(i) + " of " + std::to_string(inputs.size()) +
                " inputs; the rest were not used.";
        break;
      }
      std::string input = inputs[i];
      while (!input.empty() && static_cast<unsigned char>(input.back()) <= ' ') input.pop_back();
      try {
        registry->ProcessCommandLine(capture.Line, input);
      } catch (const std::exception& e) {
        RememberSession(canvas, registry);
        error = "Input " + std::to_string(i + 1) + " (\"" + input + "\") failed: " + e.what();
        break;
      }
      if (!registry->LastLineRecognised) {
        error = "Input " + std::to_string(i + 1) + " (\"" + input + "\") was rejected by " + name + ".";
        break;
      }
      RememberSession(canvas, registry);
      if (Session().Name.empty()) Session().Name = name;
    }
  }
  if (!error.empty()) {
    const std::string prompt = PromptOf(capture.Line);
    if (IsSessionActive(canvas, registry) && !prompt.empty()) error += " It still waits at: \"" + prompt + "\".";
    return WithOutput(error, capture.Lines);
  }
  Output.SetJson(SessionStateJson(canvas, registry, capture.Line, capture.Lines, name));
  Output.Summary = name;
  return "";
}

std::string CommandCancel(const TMcpToolContext& Context, TJson&, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TCADCommandRegistry* registry = CommandRegistryOf(canvas);
  if (!registry) return kRegistryMissing;
  TJson result = TJson::object();
  if (IsSessionActive(canvas, registry)) {
    const std::string name = Session().Name;
    registry->Cancel(registry->CommandLine());
    ClearSession();
    result["cancelled"] = true;
    result["command"] = name;
    Output.Summary = name + " cancelled";
  } else {
    ClearSession();
    result["cancelled"] = false;
    result["note"] = "No command started with command_start was waiting.";
  }
  Output.SetJson(std::move(result));
  return "";
}

// ---- run_pascal_script / run_python -------------------------------------------------------------

// The script engines join when scripting exists; until then both report
// that they are not available.
std::string RunScript(bool Python, const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput&) {
  if (!CommandRegistryOf(Context.Canvas)) return kRegistryMissing;
  const std::string source = ReadStringArg(&Arguments, "source");
  if (TrimText(source).empty()) return "\"source\" is empty";
  if (Python) return "The Python engine is not available in this VELMO installation: no Python engine is built in.";
  return "The Pascal script engine is not available.";
}

}  // namespace

void RegisterCommandTools(TMcpServerHost& Host) {
  Host.RegisterTool(
      "run_command_script",
      "Run VELMO commands as if typed: one input per line (command names, options, points like 10,20 or @5<45 or #12, "
      "\"\" for Enter). Typed points are in the current UCS, as at the command line; *x,y is WCS. Read the "
      "velmo://commands/reference resource for syntax. Fails, and cancels, if a command is still waiting after the "
      "last line. Returns the command-line output. Drawing changes are one undo step. Script commands work as in a "
      ".scr file: DELAY n waits n ms, SCRIPTCALL file plays a nested script and returns, RSCRIPT restarts the lines "
      "(at most 100 times here), RESUME continues a script that stopped on an error.",
      R"({"type":"object","properties":{"lines":{"type":"array","items":{"type":"string"}}},"required":["lines"]})",
      RunCommandScript, McpToolAppValidated);
  Host.RegisterTool(
      "command_start",
      "Start any VELMO command (name or alias, e.g. LINE, OFFSET, ARRAY) and see what it asks for. Returns "
      "\"waiting\", the live \"prompt\", its \"options\" and \"default\", and the command-line output. Continue with "
      "command_input until waiting is false; command_cancel stops it. Optional \"inputs\" are fed straight away. "
      "Point input: x,y  x,y,z  @dx,dy  @dist<angle  #N (survey point); \"\" is Enter. Typed points are in the "
      "current UCS (see get_drawing_info); *x,y and @*dx,dy are WCS. While a command waits, other drawing tools "
      "report VELMO as busy. File commands ask for the file name at the prompt instead of a file dialog (FILEDIA is "
      "0 while you drive a command). Other commands that open a dialog wait for the user to close it: "
      "get_command_help tells which (\"needs_dialog\").",
      R"({"type":"object","properties":{"command":{"type":"string"},"inputs":{"type":"array","items":{"type":"string"}}},"required":["command"]})",
      [](const TMcpToolContext& C, TJson& A, TMcpToolOutput& O) { return StartOrInput(true, C, A, O); },
      McpToolAppValidated | McpToolNoBusyCheck);
  Host.RegisterTool(
      "command_input",
      "Answer the prompt of the command started with command_start: \"input\" (one answer; \"\" is Enter) and/or "
      "\"inputs\" (several, in order). Returns the next prompt, or waiting=false once the command has finished. A "
      "rejected answer is an error that quotes the prompt still waiting. Typed points follow the current UCS (*x,y "
      "is WCS); the draw_* and modify tools always take WCS.",
      R"({"type":"object","properties":{"input":{"type":"string"},"inputs":{"type":"array","items":{"type":"string"}}}})",
      [](const TMcpToolContext& C, TJson& A, TMcpToolOutput& O) { return StartOrInput(false, C, A, O); },
      McpToolAppValidated | McpToolNoBusyCheck);
  Host.RegisterTool("command_cancel",
                    "Cancel (Esc) the command started with command_start. What it already committed stays and can be "
                    "undone.",
                    R"({"type":"object","properties":{}})", CommandCancel, McpToolNoBusyCheck);
  Host.RegisterTool(
      "run_pascal_script",
      "Run PascalScript against the open drawing through the VELMO script API (the same one the PASCAL command "
      "uses). Send either bare statements (no begin/end) or a full \"program x; var ...; begin ... end.\" - a "
      "begin/end block without \"program\" is not valid. Print with WriteLine(s). Example: d := ActiveDrawing; "
      "d.AddLine(0,0,0, 10,5,0). Returns what it printed. Drawing changes are one undo step.",
      R"({"type":"object","properties":{"source":{"type":"string"}},"required":["source"]})",
      [](const TMcpToolContext& C, TJson& A, TMcpToolOutput& O) { return RunScript(false, C, A, O); }, 0);
  Host.RegisterTool(
      "run_python",
      "Run Python code against the open drawing through the VELMO script API (the same one the PYTHON command "
      "uses). Returns what it printed. Fails clearly when this installation has no Python engine.",
      R"({"type":"object","properties":{"source":{"type":"string"}},"required":["source"]})",
      [](const TMcpToolContext& C, TJson& A, TMcpToolOutput& O) { return RunScript(true, C, A, O); }, 0);
}
