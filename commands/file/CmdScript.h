// Command scripts: text whose lines are fed to the command registry one by
// one, exactly as typed (a command name, the answers to its prompts, an empty
// line for Enter), and the commands SCRIPT, SCRIPTCALL, RSCRIPT, RESUME and
// DELAY. A script can call another (nested up to 16 files deep), chain to
// another, repeat itself, pause, be cancelled with Esc and be resumed after it
// stopped.
//
// TScriptPlayer plays. An interactive player (the SCRIPT command) lets the
// event loop run between lines so the user sees progress and can press Esc;
// an unattended player (the AI tool that runs command lines) never does,
// ignores Esc, allows RSCRIPT 100 times and pauses at most
// UnattendedPauseBudgetMs in all, since it holds the GUI thread while it runs.
//
// Script commands act only through a request that the player reads after
// each line (ScriptState().ScriptRequest), so a running line never re-enters the
// player. All of it is GUI-thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCADCommandRegistry;
class TCADCommandLine;
class TCommandContext;

struct TScriptFrame {
  std::vector<std::string> Lines;
  std::string SourceName;  // full file name, or empty
  std::int32_t NextIndex = 0;
};

// Stop reasons of TScriptPlayer::Run.
inline constexpr int ScriptComplete = 0;
inline constexpr int ScriptCancelled = 1;
inline constexpr int ScriptError = 2;
inline constexpr int ScriptUnknownLine = 3;
inline constexpr int ScriptRepeatLimit = 5;

inline constexpr int MaxScriptNesting = 16;
inline constexpr int MaxUnattendedRepeats = 100;
inline constexpr int MaxDelayMs = 32767;
inline constexpr int UnattendedPauseBudgetMs = 10000;

class TScriptPlayer {
 public:
  TScriptPlayer(TCADCommandRegistry* ARegistry, bool AUnattended);

  TCADCommandRegistry* Registry;
  bool Unattended;
  bool Echo = false;
  std::vector<TScriptFrame> Frames;
  std::int32_t LinesRun = 0;
  std::int32_t RepeatCount = 0;
  std::int32_t PausedMs = 0;  // pauses played in this run
  std::int32_t PauseBudgetMs = UnattendedPauseBudgetMs;  // unattended runs only
  std::int32_t LineNo = 0;
  std::string LineText;
  std::string SourceName;
  std::string ErrorText;

  int FrameCount() const { return static_cast<int>(Frames.size()); }
  void PushFrame(std::vector<std::string> Lines, const std::string& Source, std::int32_t NextIndex);
  void PopFrame();
  void Clear() { Frames.clear(); }
  bool PushFile(const std::string& FileName, std::string& Message);
  void AddLines(const std::vector<std::string>& Lines, const std::string& Source);
  void TakeFrames(TScriptPlayer& Other);
  // Unplayed frames go to the suspended script that RESUME continues.
  void HandOff();
  std::string TopSourceName() const;
  int TopLineCount() const;
  // "line N", and " of " + the file name without folder when there is one.
  std::string PositionText() const;
  int Run();

 private:
  bool ApplyRequest(int& Reason);
};

// The unit state.
struct TScriptState {
  TScriptPlayer* CurrentScriptPlayer = nullptr;
  std::unique_ptr<TScriptPlayer> SuspendedScriptPlayer;
  std::int32_t ScriptRequest = 0;  // 1 repeat, 2 call, 3 chain, 4 resume, 5 error
  std::string ScriptRequestArg;
  TCommandContext* PendingScriptContext = nullptr;
  std::string PendingScriptFile;
  bool PendingScriptResume = false;
  bool PendingSet = false;
  bool ScriptCancelRequested = false;
  bool DelayCancelRequested = false;
};
TScriptState& ScriptState();

namespace velmo {
// Lets the event loop run once (set by the user interface; unset: nothing).
extern std::function<void()> ScriptPumpHook;
// Queues a call on the application's asynchronous queue (set by the user
// interface; unset, interactive script runs cannot start).
extern std::function<void(std::function<void()>)> ScriptPostHook;
}  // namespace velmo

bool IsScriptRunning();
bool HasSuspendedScript();
void ScriptWait(int Milliseconds);
bool ParseDelayLine(const std::string& Line, int& Milliseconds);
bool IsScriptComment(const std::string& Line);
bool ResolveScriptFile(const std::string& Name, std::string& FullName);
void ReportScriptStop(TCADCommandLine* CommandLine, const TScriptPlayer& Player, int Reason);
// The interactive runs: RunPending is the queued start of one (it runs after
// the command that asked for it has ended, so the registry is idle);
// ScriptCancelHook is what Esc on the command line does meanwhile.
struct TScriptRunner {
  static void RunPending();
  static void ScriptCancelHook(TCADCommandLine* Sender, const std::function<void(TCADCommandLine*)>& Previous);
};

void RegisterScriptCommands(TCADCommandRegistry& Registry);
