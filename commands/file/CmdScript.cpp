#include "commands/file/CmdScript.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <typeinfo>

#include "canvas/CADCommandLine.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"

namespace velmo {
std::function<void()> ScriptPumpHook;
std::function<void(std::function<void()>)> ScriptPostHook;
}  // namespace velmo

namespace {

constexpr TColor clScriptEcho = 0x808080;
constexpr TColor clScriptNote = 0x0060C0;
constexpr TColor clScriptError = 0x0000FF;
constexpr TColor clScriptDone = 0x008000;

std::string RTrim(std::string S) {
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.pop_back();
  return S;
}

std::string Trim(const std::string& S) {
  const auto a = S.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return S.substr(a, S.find_last_not_of(" \t\r\n") - a + 1);
}

std::string Unquote(std::string S) {
  S = Trim(S);
  if (S.size() >= 2 && S.front() == '"' && S.back() == '"') S = S.substr(1, S.size() - 2);
  return S;
}

TCADCommandLine* LineOf(TCADCommandRegistry* Registry) { return Registry ? Registry->CommandLine() : nullptr; }

void Say(TCADCommandLine* Line, const std::string& Text, TColor Colour) {
  if (Line) Line->AddMessage(Text, Colour);
}

}  // namespace

TScriptState& ScriptState() {
  static TScriptState state;
  return state;
}

bool IsScriptRunning() { return ScriptState().CurrentScriptPlayer != nullptr; }

bool HasSuspendedScript() { return ScriptState().SuspendedScriptPlayer && ScriptState().SuspendedScriptPlayer->FrameCount() > 0; }

TScriptPlayer::TScriptPlayer(TCADCommandRegistry* ARegistry, bool AUnattended)
    : Registry(ARegistry), Unattended(AUnattended) {}

void TScriptPlayer::PushFrame(std::vector<std::string> Lines, const std::string& Source, std::int32_t NextIndex) {
  Frames.push_back(TScriptFrame{std::move(Lines), Source, NextIndex});
}

void TScriptPlayer::PopFrame() {
  if (!Frames.empty()) Frames.pop_back();
}

bool TScriptPlayer::PushFile(const std::string& FileName, std::string& Message) {
  if (FrameCount() >= MaxScriptNesting) {
    Message = "Scripts nested more than " + std::to_string(MaxScriptNesting) + " deep: " + FileName;
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec)) {
    Message = "Could not read script \"" + FileName + "\": not a regular file";
    return false;
  }
  std::ifstream in(FileName, std::ios::binary);
  if (!in) {
    Message = "Could not read script \"" + FileName + "\": cannot open the file";
    return false;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  PushFrame(std::move(lines), FileName, 0);
  return true;
}

void TScriptPlayer::AddLines(const std::vector<std::string>& Lines, const std::string& Source) {
  PushFrame(Lines, Source, 0);
}

void TScriptPlayer::TakeFrames(TScriptPlayer& Other) {
  for (auto& f : Other.Frames) Frames.push_back(std::move(f));
  Other.Frames.clear();
}

void TScriptPlayer::HandOff() {
  if (Frames.empty()) return;
  TScriptState& s = ScriptState();
  if (!s.SuspendedScriptPlayer) s.SuspendedScriptPlayer = std::make_unique<TScriptPlayer>(Registry, false);
  s.SuspendedScriptPlayer->Clear();
  s.SuspendedScriptPlayer->Registry = Registry;
  s.SuspendedScriptPlayer->TakeFrames(*this);
}

std::string TScriptPlayer::TopSourceName() const { return Frames.empty() ? "" : Frames.back().SourceName; }

int TScriptPlayer::TopLineCount() const { return Frames.empty() ? 0 : static_cast<int>(Frames.back().Lines.size()); }

std::string TScriptPlayer::PositionText() const {
  std::string text = "line " + std::to_string(LineNo);
  if (!SourceName.empty()) text += " of " + std::filesystem::path(SourceName).filename().string();
  return text;
}

int TScriptPlayer::Run() {
  TScriptState& state = ScriptState();
  int reason = ScriptComplete;
  velmo::TRestoreValue keepCurrent(state.CurrentScriptPlayer, this);
  velmo::TScopeExit clearRequest([&state] { state.ScriptRequest = 0; });
  TCADCommandLine* line = LineOf(Registry);
  while (!Frames.empty()) {
    if (!Unattended && state.ScriptCancelRequested) {
      reason = ScriptCancelled;
      break;
    }
    TScriptFrame& top = Frames.back();
    if (top.NextIndex >= static_cast<std::int32_t>(top.Lines.size())) {
      PopFrame();
      continue;
    }
    std::string text = top.Lines[static_cast<std::size_t>(top.NextIndex++)];
    if (IsScriptComment(text)) continue;
    text = RTrim(text);
    LineNo = top.NextIndex;
    LineText = text;
    SourceName = top.SourceName;
    if (Echo && !text.empty()) Say(line, "[script] " + text, clScriptEcho);
    int ms = 0;
    const bool freeText = Registry && Registry->ActiveCommand && Registry->ActiveCommand->FreeTextPrompt;
    if (ParseDelayLine(text, ms) && !freeText) {
      if (Unattended) {
        // An unattended run holds the GUI thread: its pauses share one budget.
        ms = std::min(ms, std::max(0, PauseBudgetMs - PausedMs));
        PausedMs += ms;
      }
      ScriptWait(ms);
      ++LinesRun;
      continue;
    }
    state.ScriptRequest = 0;
    try {
      Registry->ProcessCommandLine(line, text);
    } catch (const std::exception& e) {
      ErrorText = std::string(typeid(e).name()) + ": " + e.what();
      reason = ScriptError;
      break;
    }
    ++LinesRun;
    if (!Registry->LastLineRecognised) {
      reason = ScriptUnknownLine;
      break;
    }
    if (!ApplyRequest(reason)) break;
    if (!Unattended && velmo::ScriptPumpHook) velmo::ScriptPumpHook();
  }
  return reason;
}

bool TScriptPlayer::ApplyRequest(int& Reason) {
  TScriptState& state = ScriptState();
  const int request = state.ScriptRequest;
  state.ScriptRequest = 0;
  switch (request) {
    case 1:
      if (Unattended && ++RepeatCount > MaxUnattendedRepeats) {
        Reason = ScriptRepeatLimit;
        return false;
      }
      if (!Frames.empty()) Frames.back().NextIndex = 0;
      return true;
    case 2:
    case 3: {
      if (request == 3) Frames.clear();
      std::string message;
      if (!PushFile(state.ScriptRequestArg, message)) {
        ErrorText = message;
        Reason = ScriptError;
        return false;
      }
      return true;
    }
    case 4:
      if (state.SuspendedScriptPlayer && state.SuspendedScriptPlayer.get() != this) TakeFrames(*state.SuspendedScriptPlayer);
      return true;
    case 5:
      ErrorText = state.ScriptRequestArg;
      Reason = ScriptError;
      return false;
    default:
      return true;
  }
}

void ScriptWait(int Milliseconds) {
  TScriptState& state = ScriptState();
  state.DelayCancelRequested = false;
  const bool unattended = state.CurrentScriptPlayer != nullptr && state.CurrentScriptPlayer->Unattended;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (state.DelayCancelRequested) break;
    if (!unattended && state.ScriptCancelRequested) break;
    if (!unattended && velmo::ScriptPumpHook) velmo::ScriptPumpHook();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool ParseDelayLine(const std::string& Line, int& Milliseconds) {
  std::string t = Trim(Line);
  if (!t.empty() && t[0] == '\'') t.erase(0, 1);
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
    if (i > start) parts.push_back(t.substr(start, i - start));
  }
  if (parts.size() != 2) return false;
  std::string word = parts[0];
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (word != "DELAY") return false;
  long long value = 0;
  const auto r = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), value);
  if (r.ec == std::errc::result_out_of_range && parts[1].find_first_not_of("0123456789") == std::string::npos)
    value = MaxDelayMs;
  else if (r.ec != std::errc() || r.ptr != parts[1].data() + parts[1].size() || value < 0)
    return false;
  Milliseconds = static_cast<int>(std::min<long long>(value, MaxDelayMs));
  return true;
}

bool IsScriptComment(const std::string& Line) {
  const auto a = Line.find_first_not_of(" \t");
  return a != std::string::npos && Line[a] == ';';
}

bool ResolveScriptFile(const std::string& Name, std::string& FullName) {
  namespace fs = std::filesystem;
  const std::string name = Unquote(Name);
  if (name.empty()) return false;
  std::vector<fs::path> tries{fs::path(name)};
  if (!fs::path(name).has_extension()) tries.emplace_back(name + ".scr");
  TScriptPlayer* current = ScriptState().CurrentScriptPlayer;
  if (current && !current->TopSourceName().empty()) {
    const fs::path folder = fs::path(current->TopSourceName()).parent_path();
    if (!folder.empty()) {
      tries.push_back(folder / name);
      if (!fs::path(name).has_extension()) tries.push_back(folder / (name + ".scr"));
    }
  }
  for (const auto& p : tries) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      FullName = fs::absolute(p, ec).string();
      return true;
    }
  }
  return false;
}

void ReportScriptStop(TCADCommandLine* CommandLine, const TScriptPlayer& Player, int Reason) {
  if (Reason == ScriptComplete) {
    Say(CommandLine, "Script complete.", clScriptDone);
    return;
  }
  std::string text;
  if (Reason == ScriptCancelled)
    text = "Script cancelled.";
  else if (Reason == ScriptError)
    text = "Script stopped at " + Player.PositionText() + ": " + Player.ErrorText;
  else
    text = "Script stopped at " + Player.PositionText() + " (dispatch failed).";
  if (Player.FrameCount() > 0) text += " RESUME continues it.";
  Say(CommandLine, text, clScriptError);
}

void TScriptRunner::ScriptCancelHook(TCADCommandLine* Sender,
                                     const std::function<void(TCADCommandLine*)>& Previous) {
  ScriptState().ScriptCancelRequested = true;
  if (Previous) Previous(Sender);
}

void TScriptRunner::RunPending() {
  TScriptState& state = ScriptState();
  if (!state.PendingSet) return;
  TCommandContext* context = state.PendingScriptContext;
  const std::string file = state.PendingScriptFile;
  const bool resume = state.PendingScriptResume;
  state.PendingSet = false;
  state.PendingScriptContext = nullptr;
  state.PendingScriptFile.clear();
  if (!context || !context->Registry || !context->CommandLine) return;
  TCADCommandLine* line = context->CommandLine;
  TScriptPlayer player(context->Registry, false);
  player.Echo = true;
  std::string start;
  if (resume) {
    if (!HasSuspendedScript()) {
      Say(line, "No script to resume.", clScriptNote);
      return;
    }
    player.TakeFrames(*state.SuspendedScriptPlayer);
    start = "Resuming script.";
  } else {
    std::string message;
    if (!player.PushFile(file, message)) {
      Say(line, message, clScriptError);
      return;
    }
    start = "Running script: " + std::filesystem::path(file).filename().string() + " (" +
            std::to_string(player.TopLineCount()) + " lines)";
  }
  Say(line, start, clScriptDone);
  state.ScriptCancelRequested = false;
  TCommandLineNotifyEvent previous = line->OnCancel;
  line->OnCancel = [previous](TCADCommandLine* Sender) { TScriptRunner::ScriptCancelHook(Sender, previous); };
  int reason = ScriptComplete;
  {
    velmo::TScopeExit restore([line, previous] {
      line->OnCancel = previous;
      ScriptState().ScriptCancelRequested = false;
    });
    ++velmo::ProcessSettings().ScriptedRunDepth;
    velmo::TScopeExit lower([] { --velmo::ProcessSettings().ScriptedRunDepth; });
    reason = player.Run();
  }
  ReportScriptStop(line, player, reason);
  player.HandOff();
}

namespace {

bool QueuePendingRun(TCommandContext* Context, const std::string& File, bool Resume) {
  TScriptState& state = ScriptState();
  if (state.PendingSet) return false;
  state.PendingSet = true;
  state.PendingScriptContext = Context;
  state.PendingScriptFile = File;
  state.PendingScriptResume = Resume;
  if (velmo::ScriptPostHook)
    velmo::ScriptPostHook([] { TScriptRunner::RunPending(); });
  return true;
}

class TScriptCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  virtual bool IsCall() const { return false; }
  void Execute(const std::string& Args) override {
    InputMode = imText;
    if (!Trim(Args).empty()) {
      StartFile(Args);
      return;
    }
    if (IsScriptRunning() || velmo::ProcessSettings().ScriptedRunDepth > 0) {
      SetPrompt("Enter script file name:");
      return;
    }
    // The file dialog comes here once the dialogs are wired; meanwhile the
    // name is typed.
    SetPrompt("Enter script file name:");
  }
  void TextInput(const std::string& Text) override {
    if (Trim(Text).empty()) {
      Finish();
      return;
    }
    StartFile(Text);
  }

 private:
  void StartFile(const std::string& Name) {
    Finish();
    TScriptState& state = ScriptState();
    std::string full;
    if (!ResolveScriptFile(Name, full)) {
      const std::string message = "Script file not found: " + Unquote(Name);
      if (IsScriptRunning()) {
        state.ScriptRequest = 5;
        state.ScriptRequestArg = message;
      } else {
        Message(message, clScriptError);
      }
      return;
    }
    if (IsScriptRunning()) {
      state.ScriptRequest = IsCall() ? 2 : 3;
      state.ScriptRequestArg = full;
      return;
    }
    if (!QueuePendingRun(Context, full, false)) Message("A script is already waiting to run.", clScriptError);
  }
};

class TScriptCallCmd : public TScriptCmd {
 public:
  using TScriptCmd::TScriptCmd;
  bool IsCall() const override { return true; }
};

class TRScriptCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    if (IsScriptRunning())
      ScriptState().ScriptRequest = 1;
    else
      Message("RSCRIPT repeats the script it is in; no script is running.", clScriptNote);
    Finish();
  }
};

class TResumeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string&) override {
    if (!HasSuspendedScript())
      Message("No script to resume.", clScriptNote);
    else if (IsScriptRunning())
      ScriptState().ScriptRequest = 4;
    else
      QueuePendingRun(Context, "", true);
    Finish();
  }
};

class TDelayCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override {
    InputMode = imText;
    if (!Trim(Args).empty()) {
      TextInput(Args);
      return;
    }
    SetPrompt("Enter delay time (in milliseconds):");
  }
  void TextInput(const std::string& Text) override {
    const std::string t = Trim(Text);
    int value = -1;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || value < 0 || value > MaxDelayMs) {
      Message("Requires an integer between 0 and " + std::to_string(MaxDelayMs) + ".", clScriptError);
      SetPrompt("Enter delay time (in milliseconds):");
      return;
    }
    Finish();
    ScriptWait(value);
  }
  void Cancel() override {
    ScriptState().DelayCancelRequested = true;
    TCADCommand::Cancel();
  }
};

}  // namespace

void RegisterScriptCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("SCRIPT", "SCR", "Tools", "Run a script file of commands (.scr)", CommandClassOf<TScriptCmd>());
  Registry.RegisterCommand("SCRIPTCALL", "", "Tools", "Run a script file that can call other scripts",
                           CommandClassOf<TScriptCallCmd>());
  Registry.RegisterCommand("RSCRIPT", "", "Tools", "Repeat the running script from the top",
                           CommandClassOf<TRScriptCmd>());
  Registry.RegisterCommand("RESUME", "", "Tools", "Continue an interrupted script", CommandClassOf<TResumeCmd>());
  Registry.RegisterCommand("DELAY", "", "Tools", "Pause a script (milliseconds)", CommandClassOf<TDelayCmd>());
}
