// The registry: registration, command lines, execution, the end of a
// command, queued, repeated and nested lines, suggestions and UNDEFINE.
#include "commands/framework/CADCommandRegistry.h"

#include <algorithm>
#include <map>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"

using velmo::AsciiUpper;
using velmo::Trim;

namespace {

constexpr std::size_t kMaxRecentCommands = 10;
constexpr std::size_t kMaxSuggestions = 50;

// Splits a comma-separated list; pieces trimmed, empty ones skipped.
std::vector<std::string> SplitList(const std::string& List) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= List.size()) {
    std::size_t comma = List.find(',', start);
    if (comma == std::string::npos) comma = List.size();
    std::string piece = Trim(std::string_view(List).substr(start, comma - start));
    if (!piece.empty()) out.push_back(std::move(piece));
    start = comma + 1;
  }
  return out;
}

// Sets Alias -> Command in a pair table (replacing an earlier mapping).
void MapAlias(std::vector<std::pair<std::string, std::string>>& Table, const std::string& Alias,
              const std::string& Command) {
  for (auto& pair : Table) {
    if (pair.first == Alias) {
      pair.second = Command;
      return;
    }
  }
  Table.emplace_back(Alias, Command);
}

}  // namespace

// ===========================================================================
// Construction
// ===========================================================================

TCADCommandRegistry::TCADCommandRegistry(TCommandContext* AContext,
                                         std::unique_ptr<velmo::TCommandCanvasBridge> ABridge)
    : Context(AContext), FBridge(std::move(ABridge)) {
  if (!FBridge) FBridge = std::make_unique<velmo::TCommandCanvasBridge>(Context != nullptr ? Context->Canvas : nullptr);
  if (Context != nullptr) Context->Registry = this;
}

TCADCommandRegistry::~TCADCommandRegistry() {
  RepeatLine.clear();
  QueuedLine.clear();
  if (ActiveCommand) EndActiveCommand();
  FireQueueCallback(true);
  ParkedCommands.clear();
  EndedWhileRunning.clear();
  if (Context != nullptr && Context->Registry == this) Context->Registry = nullptr;
}

// ===========================================================================
// Registration
// ===========================================================================

void TCADCommandRegistry::RegisterCommand(const std::string& Name, const std::string& AAliases,
                                          const std::string& Category, const std::string& Description,
                                          TCADCommandClass CommandClass) {
  const std::string name = AsciiUpper(Name);
  if (Commands.find(name) == Commands.end()) {
    auto info = std::make_unique<TCommandInfo>();
    info->Name = name;
    info->Aliases = AAliases;
    info->Category = Category;
    info->Description = Description;
    info->CommandClass = std::move(CommandClass);
    Commands.emplace(name, std::move(info));
  }
  for (const std::string& piece : SplitList(AAliases)) {
    const std::string alias = AsciiUpper(piece);
    const std::string old = AliasTarget(alias);
    if (!old.empty() && !velmo::SameTextAscii(old, name)) Warnings.push_back(alias + ": " + old + ", " + name);
    MapAlias(Aliases, alias, name);
    if (BuiltInAliases) MapAlias(*BuiltInAliases, alias, name);
  }
}

void TCADCommandRegistry::UnregisterCommand(const std::string& Name) {
  const std::string name = AsciiUpper(Name);
  Commands.erase(name);
  auto drop = [&](std::vector<std::pair<std::string, std::string>>& Table) {
    for (std::size_t i = Table.size(); i-- > 0;)
      if (velmo::SameTextAscii(Table[i].second, name)) Table.erase(Table.begin() + static_cast<std::ptrdiff_t>(i));
  };
  drop(Aliases);
  if (BuiltInAliases) drop(*BuiltInAliases);
}

std::string TCADCommandRegistry::StripCommandPrefix(const std::string& Name) {
  std::size_t i = 0;
  while (Name.size() - i >= 2 && (Name[i] == '.' || Name[i] == '_')) ++i;
  return Name.substr(i);
}

bool TCADCommandRegistry::HasDotPrefix(const std::string& Name) {
  for (std::size_t i = 0; i + 1 < Name.size(); ++i) {
    if (Name[i] == '_') continue;
    return Name[i] == '.';
  }
  return false;
}

TCommandInfo* TCADCommandRegistry::FindCommand(const std::string& Name) const {
  const std::string name = AsciiUpper(StripCommandPrefix(Name));
  auto it = Commands.find(name);
  if (it != Commands.end()) return it->second.get();
  const std::string target = AliasTarget(name);
  if (target.empty()) return nullptr;
  it = Commands.find(target);
  return it != Commands.end() ? it->second.get() : nullptr;
}

std::vector<const TCommandInfo*> TCADCommandRegistry::AllCommands() const {
  std::vector<const TCommandInfo*> out;
  out.reserve(Commands.size());
  for (const auto& [name, info] : Commands) out.push_back(info.get());
  return out;
}

// ===========================================================================
// Running commands
// ===========================================================================

void TCADCommandRegistry::Report(const std::string& Text, TColor Colour) {
  if (TCADCommandLine* line = CommandLine()) line->AddMessage(Text, Colour);
}

void TCADCommandRegistry::ShowCommandPrompt() {
  if (TCADCommandLine* line = CommandLine()) line->SetPromptText("Command:");
}

void TCADCommandRegistry::MarkCommandLineBusy(bool Busy) {
  if (TCADCommandLine* line = CommandLine()) line->CommandActive = Busy;
}

void TCADCommandRegistry::SetActiveCommand(std::unique_ptr<TCADCommand> Cmd) {
  ActiveCommand = std::move(Cmd);
  ++ActiveSerial;
}

void TCADCommandRegistry::ExecuteCommand(const std::string& Line) {
  LastLineRecognised = true;
  if (AliasGeneration >= 0 && AliasGeneration != velmo::ProcessSettings().Generations.AliasGenerationCounter)
    LoadAliases(nullptr);
  const std::string line = Trim(Line);
  if (line.empty()) {
    ShowCommandPrompt();
    return;
  }
  const std::size_t blank = line.find(' ');
  const std::string word = blank == std::string::npos ? line : line.substr(0, blank);
  const std::string args = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));

  TCommandInfo* info = FindCommand(word);
  if (info != nullptr && IsUndefined(info->Name) && !HasDotPrefix(word)) info = nullptr;
  if (info == nullptr) {
    if (Bridge().EnterTypedPoint(line)) return;
    if (Context != nullptr && Context->SystemVars != nullptr && Context->SystemVars->FindVar(word) != nullptr &&
        FindCommand("SETVAR") != nullptr) {
      ExecuteCommand("SETVAR " + line);
      return;
    }
    Report("Unknown command: " + word, clCmdError);
    LastLineRecognised = false;
    ShowCommandPrompt();
    return;
  }

  const std::string name = info->Name;
  const TCADCommandClass commandClass = info->CommandClass;
  if (!Replaying) RepeatLine.clear();
  if (ActiveCommand) EndActiveCommand();
  LastLine = AsciiUpper(line);
  LastName = name;
  RecentCommands.erase(std::remove(RecentCommands.begin(), RecentCommands.end(), name), RecentCommands.end());
  RecentCommands.insert(RecentCommands.begin(), name);
  while (RecentCommands.size() > kMaxRecentCommands) RecentCommands.pop_back();
  if (IsUndefined(name)) LastName = "." + name;

  if (Canvas() != nullptr && Bridge().PickFirst() == 0) Canvas()->ClearSelection();
  // A window begun by a click on empty canvas belongs to no command: the
  // command's start ends it, so that a later pan cannot bring it back.
  if (Canvas() != nullptr) Canvas()->EndImpliedWindow();

  if (!commandClass) return;
  std::unique_ptr<TCADCommand> cmd = commandClass(Context);
  if (!cmd) return;
  TCADCommand* started = cmd.get();
  // A command started while another one's operation runs replaces it; the
  // replaced one is freed once its operation has returned.
  if (ActiveCommand) EndActiveCommand();
  SetActiveCommand(std::move(cmd));
  InstallCanvasHooks();
  MarkCommandLineBusy(true);
  RunCommandMethod(started, args, true);
  SyncCanvasState();
  CheckFinished();
}

void TCADCommandRegistry::RunCommandMethod(TCADCommand* Cmd, const std::string& Text, bool AsExecute) {
  RunCommandOperation(Cmd, [&] {
    if (AsExecute)
      Cmd->Execute(Text);
    else
      Cmd->TextInput(Text);
  });
}

void TCADCommandRegistry::RunCommandOperation(TCADCommand* Cmd, const std::function<void()>& Operation) {
  TCADCommand* previous = ExecutingCommand;
  ExecutingCommand = Cmd;
  ++NestDepth;
  RunningCommands.push_back(Cmd);
  auto restore = [&] {
    --NestDepth;
    ExecutingCommand = previous;
    RunningCommands.pop_back();
    for (std::size_t i = 0; i < ParkedCommands.size(); ++i) {
      if (ParkedCommands[i].get() != Cmd) continue;
      std::unique_ptr<TCADCommand> parked = std::move(ParkedCommands[i]);
      ParkedCommands.erase(ParkedCommands.begin() + static_cast<std::ptrdiff_t>(i));
      LastLineRecognised = true;
      if (!ActiveCommand) {
        SetActiveCommand(std::move(parked));
        InstallCanvasHooks();
        MarkCommandLineBusy(true);
      } else {
        DisposeCommand(std::move(parked));
      }
      break;
    }
    if (NestDepth == 0) FreeEndedCommands();
  };
  try {
    Operation();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TCADCommandRegistry::DisposeCommand(std::unique_ptr<TCADCommand> Cmd) {
  if (!Cmd) return;
  if (std::find(RunningCommands.begin(), RunningCommands.end(), Cmd.get()) != RunningCommands.end())
    EndedWhileRunning.push_back(std::move(Cmd));
}

void TCADCommandRegistry::FreeEndedCommands() { EndedWhileRunning.clear(); }

bool TCADCommandRegistry::EnterLineNesting() {
  if (LineNesting >= velmo::MaxCommandLineNesting) {
    Report(velmo::Format("Command line nesting is deeper than %d levels; the line was not run.",
                         {velmo::MaxCommandLineNesting}),
           clCmdError);
    return false;
  }
  ++LineNesting;
  return true;
}

void TCADCommandRegistry::RunNestedCommandLine(const std::string& Line) {
  if (!EnterLineNesting()) return;
  struct Leave {
    int& Depth;
    ~Leave() { --Depth; }
  } leave{LineNesting};
  if (ActiveCommand && ActiveCommand.get() == ExecutingCommand) {
    ParkedCommands.push_back(std::move(ActiveCommand));
    ++ActiveSerial;
  }
  ProcessCommandLine(nullptr, Line);
  NestedLineRan = true;
}

void TCADCommandRegistry::ProcessCommandLine(TCADCommandLine* /*Sender*/, const std::string& Line) {
  // Scripts read it after each line: it speaks of this line only.
  LastLineRecognised = true;
  if (Line.empty()) {
    if (ActiveCommand)
      SendInput("");
    else if (Bridge().ToolRunning())
      Bridge().EnterToTool();
    else
      RepeatLastCommand();
    return;
  }
  if (!ActiveCommand || EndsActiveCommand(Line)) {
    std::vector<std::string> tokens;
    ParseCommandTokens(tokens, Line);
    if (tokens.empty()) return;
    if (Bridge().ToolRunning() && FindCommand(tokens[0]) != nullptr) Bridge().EnterToTool();
    NestedLineRan = false;
    ExecuteCommand(Line);
    if (NestedLineRan) return;
    if (ActiveCommand && ActiveCommand->AcceptsTokenStream()) {
      FeedTokens(tokens, 1);
    } else if (!ActiveCommand && Bridge().ToolRunning() && tokens.size() >= 2) {
      for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].empty())
          Bridge().EnterToTool();
        else
          Bridge().EnterTypedPoint(tokens[i]);
      }
    }
    return;
  }
  if (!ActiveCommand->AcceptsTokenStream() || ActiveCommand->FreeTextPrompt) {
    SendInput(Line);
    return;
  }
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Line);
  FeedTokens(tokens, 0);
}

bool TCADCommandRegistry::EndsActiveCommand(const std::string& Line) {
  if (!ActiveCommand || !ActiveCommand->AcceptsTokenStream()) return false;
  // A line typed at a free-text prompt is the command's answer whole, even
  // when it starts with a command name ("New text", "Line 2").
  if (ActiveCommand->FreeTextPrompt) return false;
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Line);
  if (tokens.empty()) return false;
  if (Commands.find(AsciiUpper(tokens[0])) == Commands.end()) return false;
  if (ActiveCommand->IsOwnKeyword(tokens[0]) && tokens.size() < 2) return false;
  RepeatLine.clear();
  TCADCommand* c = ActiveCommand.get();
  RunCommandOperation(c, [c] { c->Cancel(); });
  CheckFinished();
  return true;
}

void TCADCommandRegistry::FeedTokens(const std::vector<std::string>& Tokens, std::size_t First) {
  const std::uint64_t serial = ActiveSerial;
  for (std::size_t i = First; i < Tokens.size(); ++i) {
    if (!ActiveCommand || ActiveSerial != serial) return;
    if (ActiveCommand->FreeTextPrompt) {
      std::string rest = Tokens[i];
      for (std::size_t j = i + 1; j < Tokens.size(); ++j) rest += " " + Tokens[j];
      SendInput(rest);
      return;
    }
    SendInput(Tokens[i]);
  }
}

void TCADCommandRegistry::SendInput(const std::string& Text) {
  if (!ActiveCommand) {
    ExecuteCommand(Text);
    return;
  }
  Bridge().SetTypedPick(true);
  try {
    DispatchInput(Text);
  } catch (...) {
    Bridge().SetTypedPick(false);
    throw;
  }
  Bridge().SetTypedPick(false);
}

void TCADCommandRegistry::CheckFinished() {
  if (ActiveCommand && ActiveCommand->Finished) EndActiveCommand();
}

void TCADCommandRegistry::EndActiveCommand() {
  if (!ActiveCommand) return;
  const bool keepPrompt = ActiveCommand->KeepPromptOnFinish;
  SelectionMode = 0;
  SelectionPoints.clear();
  AwaitingGroupName = false;
  Bridge().SetRemoveMode(false);
  RemoveCanvasHooks();
  const bool wasQueued = QueuedCommand != nullptr && ActiveCommand.get() == QueuedCommand;
  std::unique_ptr<TCADCommand> ending = std::move(ActiveCommand);
  ++ActiveSerial;
  DisposeCommand(std::move(ending));
  MarkCommandLineBusy(false);
  if (!QueuedLine.empty()) {
    RunQueuedCommand();
    return;
  }
  if (wasQueued) FireQueueCallback(false);
  if (!RepeatLine.empty() && !Replaying) {
    RunRepeatLine();
    return;
  }
  if (!keepPrompt) ShowCommandPrompt();
}

void TCADCommandRegistry::QueueCommand(const std::string& Line, TQueueCallback Callback, void* Data) {
  QueuedLine = Trim(Line);
  QueueCallback = std::move(Callback);
  QueueData = Data;
}

void TCADCommandRegistry::RunQueuedCommand() {
  const std::string line = QueuedLine;
  QueuedLine.clear();
  QueuedCommand = nullptr;
  if (!EnterLineNesting()) {
    FireQueueCallback(false);
    return;
  }
  try {
    ExecuteCommand(line);
  } catch (...) {
    --LineNesting;
    throw;
  }
  --LineNesting;
  NestedLineRan = true;
  QueuedCommand = ActiveCommand.get();
  if (!ActiveCommand) FireQueueCallback(false);
}

void TCADCommandRegistry::FireQueueCallback(bool Aborted) {
  TQueueCallback callback = std::move(QueueCallback);
  void* data = QueueData;
  QueueCallback = nullptr;
  QueueData = nullptr;
  QueuedCommand = nullptr;
  if (callback) callback(data, Aborted ? nullptr : this);
}

void TCADCommandRegistry::RunRepeatLine() {
  if (!EnterLineNesting()) {
    RepeatLine.clear();
    return;
  }
  Replaying = true;
  try {
    ExecuteCommand(RepeatLine);
  } catch (...) {
    Replaying = false;
    --LineNesting;
    throw;
  }
  Replaying = false;
  --LineNesting;
  NestedLineRan = true;
  if (!ActiveCommand) RepeatLine.clear();
}

void TCADCommandRegistry::RepeatLastCommand() {
  if (!LastName.empty())
    ExecuteCommand(LastName);
  else
    ShowCommandPrompt();
}

void TCADCommandRegistry::Cancel(TCADCommandLine* /*Sender*/) {
  Bridge().RestoreOsnapOverride();
  Bridge().CancelSpecialSnap();
  RepeatLine.clear();
  if (ActiveCommand) {
    TCADCommand* c = ActiveCommand.get();
    RunCommandOperation(c, [c] { c->Cancel(); });
    CheckFinished();
    return;
  }
  if (Bridge().ToolRunning())
    Bridge().EndTool();
  else if (Canvas() != nullptr)
    Canvas()->ClearSelection();
  ShowCommandPrompt();
}

// ===========================================================================
// Categories and suggestions
// ===========================================================================

void TCADCommandRegistry::GetCategories(std::vector<std::string>& List) const {
  std::map<std::string, std::string> sorted;  // upper case -> first spelling
  for (const auto& [name, info] : Commands)
    if (!info->Category.empty()) sorted.emplace(AsciiUpper(info->Category), info->Category);
  List.clear();
  for (const auto& [key, category] : sorted) List.push_back(category);
}

void TCADCommandRegistry::GetCommandsOfCategory(const std::string& Category, std::vector<std::string>& List) const {
  List.clear();
  for (const auto& [name, info] : Commands)
    if (velmo::SameTextAscii(info->Category, Category)) List.push_back(name);
}

void TCADCommandRegistry::GetSuggestions(TCADCommandLine* /*Sender*/, const std::string& Partial,
                                         std::vector<std::string>& Results) const {
  Results.clear();
  const std::string p = AsciiUpper(Trim(Partial));
  if (p.empty()) return;
  std::vector<std::string> exact, prefix, contained;
  for (const auto& [name, info] : Commands) {
    const std::vector<std::string> aliases = SplitList(info->Aliases);
    bool isExact = name == p;
    bool isPrefix = velmo::StartsWithText(name, p);
    for (const std::string& a : aliases) {
      if (velmo::SameTextAscii(a, p)) isExact = true;
      if (velmo::StartsWithText(a, p)) isPrefix = true;
    }
    const std::string entry = name + "|" + info->Aliases + "|" + info->Description;
    if (isExact)
      exact.push_back(entry);
    else if (isPrefix)
      prefix.push_back(entry);
    else if (name.find(p) != std::string::npos)
      contained.push_back(entry);
  }
  for (const auto* group : {&exact, &prefix, &contained}) {
    for (const std::string& e : *group) {
      if (Results.size() >= kMaxSuggestions) return;
      Results.push_back(e);
    }
  }
}

// ===========================================================================
// UNDEFINE and REDEFINE
// ===========================================================================

bool TCADCommandRegistry::Undefine(const std::string& Name) {
  const std::string name = AsciiUpper(StripCommandPrefix(Name));
  if (Commands.find(name) == Commands.end()) return false;
  UndefinedCommands.insert(name);
  return true;
}

bool TCADCommandRegistry::Redefine(const std::string& Name) {
  const std::string name = AsciiUpper(StripCommandPrefix(Name));
  if (Commands.find(name) == Commands.end()) return false;
  UndefinedCommands.erase(name);
  return true;
}

bool TCADCommandRegistry::IsUndefined(const std::string& Name) const {
  return UndefinedCommands.count(AsciiUpper(Name)) != 0;
}
