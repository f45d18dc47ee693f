// TCADCommandRegistry: the single door through which every command of a
// canvas runs. Lines typed on the command line, menu and toolbar clicks,
// scripts, plug-ins and MCP tools all end in ProcessCommandLine or
// ExecuteCommand.
//
// One registry per canvas. It holds the registered commands and their
// aliases, creates the command for a name, keeps the one running command,
// routes later input to it (typed points, direct distances, object-snap
// overrides, selection sets, text), ends it when it reports Finished, and
// keeps what repeat, MULTIPLE, queued lines and nested lines need.
//
// Implementation files: CADCommandRegistry.cpp (registration, lines,
// execution, queue, repeat, nesting, suggestions, UNDEFINE),
// CADCommandDispatch.cpp (input dispatch, object selection, canvas hooks)
// and CADCommandAliases.cpp (alias table and alias files).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "core/Geometry.h"

class TCADCommandLine;

// The registration record of a command.
struct TCommandInfo {
  std::string Name;         // upper case
  std::string Aliases;      // comma-separated; after alias loading, every alias naming it
  std::string Category;
  std::string Description;
  TCADCommandClass CommandClass;
};

// The completion notice of a queued line: Registry is nullptr when the
// registry went away before the line ran.
using TQueueCallback = std::function<void(void* Data, TCADCommandRegistry* Registry)>;

// One row of the object-snap override keywords.
struct TObjectSnapOverride {
  const char* Keyword;
  std::int32_t MinLength;   // shortest accepted abbreviation
  TOsnapType SnapBit;       // Kind 0: the snap kind of the override
  std::int32_t Kind;        // 0 a snap mode, 1 no snap, 2 a special snap
  std::int32_t SpecialMode; // Kind 2: the canvas's special-snap number
  const char* Echo;         // shown by the canvas; "" for none
};

inline constexpr int ObjectSnapOverrideCount = 26;
extern const TObjectSnapOverride ObjectSnapOverrides[ObjectSnapOverrideCount];

// The alias files are found through the process settings
// (core/ProcessSettings.h): UserAliasFolder, the per-user configuration
// folder, and ProgramFolderOverride, the folder the program's resources are
// read from when not the running program's. Every registry reloads its
// aliases before its next command when the shared AliasGenerationCounter
// (raised by REINIT) differs from the one it loaded under.

// The folder of the running program (or ProgramFolderOverride),
// "resources/velmo.pgp".
std::string ProgramAliasFilePath();
// UserAliasFolder, "/velmo.pgp"; empty without a user folder.
std::string UserAliasFilePath();

namespace velmo {
// Nested command lines deeper than this are refused with
// "Command line nesting is deeper than %d levels; the line was not run." so
// that a line that runs itself cannot exhaust the stack.
inline constexpr int MaxCommandLineNesting = 32;
}  // namespace velmo

class TCADCommandRegistry {
 public:
  // Writes itself into Context->Registry. Bridge: the canvas seam (a plain
  // bridge on Context->Canvas when nullptr); owned.
  explicit TCADCommandRegistry(TCommandContext* AContext,
                               std::unique_ptr<velmo::TCommandCanvasBridge> ABridge = nullptr);
  // Ends the active command, fires a pending queue callback with nullptr.
  ~TCADCommandRegistry();
  TCADCommandRegistry(const TCADCommandRegistry&) = delete;
  TCADCommandRegistry& operator=(const TCADCommandRegistry&) = delete;

  // --- Fields -------------------------------------------------------------------------------
  TCommandContext* Context;  // not owned
  std::unique_ptr<TCADCommand> ActiveCommand;
  // alias, command (both upper case), in table order.
  std::vector<std::pair<std::string, std::string>> Aliases;
  std::optional<std::vector<std::pair<std::string, std::string>>> BuiltInAliases;
  std::vector<std::string> Warnings;
  std::int32_t AliasGeneration = -1;
  // Object selection: 0 none, 1 window, 2 crossing, 3 window polygon,
  // 4 crossing polygon, 5 fence, 6 window or crossing by the second corner.
  std::int32_t SelectionMode = 0;
  std::vector<TPoint3D> SelectionPoints;
  std::vector<std::string> PreviousSelection;  // entity handles
  bool AwaitingGroupName = false;
  std::string LastLine;
  std::string LastName;
  std::vector<std::string> RecentCommands;  // newest first, at most 10
  std::string RepeatLine;
  bool Replaying = false;
  bool LastLineRecognised = true;
  std::int32_t NestDepth = 0;
  TCADCommand* ExecutingCommand = nullptr;
  std::vector<std::unique_ptr<TCADCommand>> ParkedCommands;
  bool NestedLineRan = false;
  bool HooksInstalled = false;
  std::set<std::string> UndefinedCommands;
  std::string QueuedLine;
  TQueueCallback QueueCallback;
  void* QueueData = nullptr;
  TCADCommand* QueuedCommand = nullptr;  // not owned separately

  velmo::TCommandCanvasBridge& Bridge() { return *FBridge; }
  TCADCanvas* Canvas() const { return Context != nullptr ? Context->Canvas : nullptr; }
  TCADCommandLine* CommandLine() const { return Context != nullptr ? Context->CommandLine : nullptr; }

  // --- Registration ---------------------------------------------------------------------------
  void RegisterCommand(const std::string& Name, const std::string& AAliases, const std::string& Category,
                       const std::string& Description, TCADCommandClass CommandClass);
  void UnregisterCommand(const std::string& Name);
  // The command of a name or (one level) of an alias; leading "." and "_"
  // are dropped; nullptr when none.
  TCommandInfo* FindCommand(const std::string& Name) const;
  int CommandCount() const { return static_cast<int>(Commands.size()); }
  int AliasCount() const { return static_cast<int>(Aliases.size()); }
  // Name order.
  std::vector<const TCommandInfo*> AllCommands() const;

  // --- Lines -----------------------------------------------------------------------------------
  void ExecuteCommand(const std::string& Line);
  // The command line's OnCommand, and the entry for scripts and tools.
  void ProcessCommandLine(TCADCommandLine* Sender, const std::string& Line);
  // One answer for the active command, or ExecuteCommand when idle.
  void SendInput(const std::string& Text);
  // A line run from inside a running command's operation.
  void RunNestedCommandLine(const std::string& Line);
  // Line runs when the active command ends.
  void QueueCommand(const std::string& Line, TQueueCallback Callback, void* Data);
  void RepeatLastCommand();
  // Esc.
  void Cancel(TCADCommandLine* Sender);
  void ShowCommandPrompt();
  bool IsCommandActive() const { return ActiveCommand != nullptr; }
  bool InProgress() const { return NestDepth > 0; }
  void GetCategories(std::vector<std::string>& List) const;
  void GetCommandsOfCategory(const std::string& Category, std::vector<std::string>& List) const;
  // Entries "name|aliases|description": exact matches, then prefixes, then
  // names containing the text; at most 50.
  void GetSuggestions(TCADCommandLine* Sender, const std::string& Partial, std::vector<std::string>& Results) const;
  bool Undefine(const std::string& Name);
  bool Redefine(const std::string& Name);
  bool IsUndefined(const std::string& Name) const;
  void EndActiveCommand();
  void CheckFinished();

  static std::string StripCommandPrefix(const std::string& Name);
  static bool HasDotPrefix(const std::string& Name);

  // --- Input dispatch and selection -------------------------------------------------------
  void DispatchInput(const std::string& Text);
  bool TryParseTypedPoint(const std::string& Text, TPoint3D& P);
  void PointFromPick(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y);
  bool TryObjectSnapOverride(const std::string& Text);
  bool SelectionInput(const std::string& Text);
  void SetPreviousSelection(const std::vector<std::string>& Handles);
  void InstallCanvasHooks();
  void RemoveCanvasHooks();
  // Cursor point: the bridge's CursorPoint.
  void CanvasMouseDown(velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y);
  void CanvasMouseMove(velmo::TShiftState Shift, int X, int Y);
  void SyncCanvasState();

  // --- Aliases -------------------------------------------------------------------------------------
  // Rebuilds the table from the built-in aliases and the alias files;
  // problems go to Messages when given. Answers the number of aliases.
  int LoadAliases(std::vector<std::string>* Messages);
  static bool ParseAliasLine(const std::string& Line, std::string& Alias, std::string& Command);
  void LoadAliasFile(const std::string& Path, std::vector<std::string>* Unknown, std::vector<std::string>* Failures);
  void RebuildAliasColumn();
  // The command an alias names; "" when none.
  std::string AliasTarget(const std::string& Alias) const;

 private:
  std::map<std::string, std::unique_ptr<TCommandInfo>> Commands;  // by upper-case name
  std::unique_ptr<velmo::TCommandCanvasBridge> FBridge;
  // Commands ended while one of their own operations was still running;
  // freed when no operation is on the stack any more.
  std::vector<std::unique_ptr<TCADCommand>> EndedWhileRunning;
  std::vector<TCADCommand*> RunningCommands;  // whose Execute or TextInput is on the stack
  int LineNesting = 0;  // nested, queued and repeated lines on the stack

  std::uint64_t ActiveSerial = 0;  // raised whenever another command becomes active

  void RunCommandMethod(TCADCommand* Cmd, const std::string& Text, bool AsExecute);
  // Runs one operation of Cmd with the bookkeeping of a command operation:
  // NestDepth, ExecutingCommand, the deferred free of a command ended under
  // its own operation, and the resumption or release of a parked command.
  void RunCommandOperation(TCADCommand* Cmd, const std::function<void()>& Operation);
  void SetActiveCommand(std::unique_ptr<TCADCommand> Cmd);
  void DisposeCommand(std::unique_ptr<TCADCommand> Cmd);
  void FreeEndedCommands();
  bool EnterLineNesting();
  bool EndsActiveCommand(const std::string& Line);
  void FeedTokens(const std::vector<std::string>& Tokens, std::size_t First);
  void RunQueuedCommand();
  void FireQueueCallback(bool Aborted);
  void RunRepeatLine();
  void MarkCommandLineBusy(bool Busy);
  void Report(const std::string& Text, TColor Colour);

  // Selection helpers.
  bool AtSelectObjectsPrompt() const;
  void SelectionPrompt();
  void ReportSelection(int Before);
  void AddSelectionPoint(const TPoint3D& P);
  void FinishPolygonSelection();
  void SelectGroup(const std::string& Name);
  void HandlePick(const std::string& Text);
  void UpdateSelectionPreview(int X, int Y);
  void ApplyToSelection(TDrawObject* Entity);
  int SelectionCount() const;
  void RepromptAfterError();
};
