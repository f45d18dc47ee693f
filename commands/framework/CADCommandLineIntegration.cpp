#include "commands/framework/CADCommandLineIntegration.h"

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/draw/DrawCommands.h"
#include "commands/file/CmdFile.h"
#include "commands/settings/SettingsCommands.h"
#include "commands/view/ViewCommands.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"

namespace {

using TRegisterProc = void (*)(TCADCommandRegistry& Registry);

// One logged group of command families.
struct TFamilyGroup {
  const char* LogFormat;  // nullptr: not logged
  std::vector<TRegisterProc> Procedures;
};

// The command families in the one order of the program. A family joins its
// group (in the position given in the comment) when it is built:
//   Query:        RegisterQueryCommands
//   View:         RegisterViewCommands (which calls RegisterUcsCommands)
//   Settings:     RegisterSettingsCommands
//   (not logged)  RegisterAnnoScaleCommands
//   Draw:         RegisterDrawCommands
//   Edit:         RegisterEditCommands
//   Modify2:      RegisterModify2Commands
//   Dimension:    RegisterDimensionCommands
//   Block:        RegisterBlockCommands, RegisterImageCorrelateCommands, RegisterPDFImportCommands
//   Layout:       RegisterLayoutCommands
//   Plot:         RegisterPlotCommands
//   Civil:        RegisterCivilCommands, RegisterPointTableCommands
//   TunnelSection: RegisterTunnelSectionCommands
//   PCSection:    RegisterPCSectionCommands
//   Transform:    RegisterTransformCommands
//   Map:          RegisterMapCommands
//   Convert:      RegisterConvertCommands
//   PointCloud:   RegisterPointCloudCommands, RegisterDroneSurveyCommands
//   (not logged)  RegisterFileCommands, RegisterClipboardCommands, RegisterFormatCommands,
//                 RegisterScriptCommands, RegisterPythonCommands, RegisterPascalCommands,
//                 RegisterQuillCommands
//   SuperTools:   RegisterSuperToolsCommands, RegisterPropsCommands, RegisterStretchCommands,
//                 RegisterOverkillCommands, RegisterDrawingUtilsCommands
std::vector<TFamilyGroup> FamilyGroups() {
  return {
      {"Query: %d commands", {}},
      {"View: %d commands", {RegisterViewCommands}},
      {"Settings: %d commands", {RegisterSettingsCommands}},
      {nullptr, {}},
      {"Draw: %d commands", {RegisterDrawCommands}},
      {"Edit: %d commands", {}},
      {"Modify2: %d commands", {}},
      {"Dimension: %d commands", {}},
      {"Block: %d commands", {}},
      {"Layout: %d commands", {}},
      {"Plot: %d commands", {}},
      {"Civil: %d commands", {}},
      {"TunnelSection: %d commands", {}},
      {"PCSection: %d commands", {}},
      {"Transform: %d commands", {}},
      {"Map: %d commands", {}},
      {"Convert: %d commands", {}},
      {"PointCloud: %d commands", {}},
      {nullptr, {RegisterFileCommands}},
      {"SuperTools: %d commands", {}},
  };
}

}  // namespace

void RegisterCommandFamilies(TCADCommandRegistry& Registry) {
  for (const TFamilyGroup& group : FamilyGroups()) {
    const int before = Registry.CommandCount();
    for (TRegisterProc proc : group.Procedures) proc(Registry);
    if (group.LogFormat != nullptr && !group.Procedures.empty())
      DebugLogFmt("Commands", group.LogFormat, Registry.CommandCount() - before);
  }
  DebugLogFmt("Commands", "Total: %d commands registered", Registry.CommandCount());
}

TCADCommandLineHelper::TCADCommandLineHelper(TCADCommandLine* ACommandLine, TCADCanvas* ACanvas,
                                             std::unique_ptr<velmo::TCommandCanvasBridge> Bridge)
    : CommandLine(ACommandLine), Canvas(ACanvas) {
  Context = std::make_unique<TCommandContext>();
  Context->Canvas = Canvas;
  Context->CommandLine = CommandLine;
  Registry = std::make_unique<TCADCommandRegistry>(Context.get(), std::move(Bridge));
  RegisterCommandFamilies(*Registry);
  std::vector<std::string> messages;
  Registry->LoadAliases(&messages);
  for (const std::string& m : messages) AddNote(m, clCmdError);
  AddNote(velmo::Format("Velmo ready \xE2\x80\x94 %d commands and %d aliases. Type ? for help.",
                        {Registry->CommandCount(), Registry->AliasCount()}),
          clCmdStartupNote);
  NotesPending = true;
  Connect();
}

TCADCommandLineHelper::~TCADCommandLineHelper() {
  Disconnect();
  Registry.reset();
  Context.reset();
}

void TCADCommandLineHelper::AddNote(const std::string& Text, TColor Colour) {
  StartupNotes.push_back(Text);
  StartupNoteColours.push_back(Colour);
}

void TCADCommandLineHelper::Connect() {
  if (CommandLine != nullptr) {
    CommandLine->OnCommand = [this](TCADCommandLine* Sender, const std::string& Command) {
      if (Registry) Registry->ProcessCommandLine(Sender, Command);
    };
    CommandLine->OnCancel = [this](TCADCommandLine* Sender) {
      if (Registry) Registry->Cancel(Sender);
    };
    CommandLine->OnQueryLiteralSpace = [this](TCADCommandLine*) {
      return Registry && Registry->ActiveCommand && Registry->ActiveCommand->FreeTextPrompt;
    };
    CommandLine->OnGetSuggestions = [this](TCADCommandLine* Sender, const std::string& Partial,
                                           std::vector<std::string>& Results) {
      if (Registry) Registry->GetSuggestions(Sender, Partial, Results);
    };
  }
  if (Canvas != nullptr) {
    Canvas->OnMessage = [this](TCADCanvas*, const std::string& Msg, TColor MsgColor, bool IsPrompt) {
      HandleCanvasMessage(Msg, MsgColor, IsPrompt);
    };
  }
}

void TCADCommandLineHelper::Disconnect() {
  if (CommandLine != nullptr) {
    CommandLine->OnCommand = nullptr;
    CommandLine->OnCancel = nullptr;
    CommandLine->OnQueryLiteralSpace = nullptr;
    CommandLine->OnGetSuggestions = nullptr;
    CommandLine->CommandActive = false;
  }
  if (Canvas != nullptr) Canvas->OnMessage = nullptr;
  CommandLine = nullptr;
  Canvas = nullptr;
  // The commands still running reach neither any more.
  if (Context) {
    Context->CommandLine = nullptr;
    Context->Canvas = nullptr;
  }
  if (Registry) Registry->Bridge().DetachCanvas();
}

void TCADCommandLineHelper::HandleCanvasMessage(const std::string& Msg, TColor MsgColor, bool IsPrompt) {
  if (Msg == "#REPEAT") {
    if (Registry) Registry->RepeatLastCommand();
    return;
  }
  if (Msg == "#CANCEL") {
    if (Registry && Registry->IsCommandActive())
      Registry->Cancel(nullptr);
    else if (Canvas != nullptr)
      Canvas->ClearSelection();
    return;
  }
  if (CommandLine == nullptr) return;
  if (CommandLine->Destroying || !CommandLine->IsHistoryShown()) return;
  try {
    if (IsPrompt)
      CommandLine->SetPromptText(Msg);
    else
      CommandLine->AddMessage(Msg, MsgColor);
  } catch (...) {
    CommandLine = nullptr;
    if (Context) Context->CommandLine = nullptr;
  }
}

void TCADCommandLineHelper::SetSystemVars(TCADSystemVars* Vars) { Context->SystemVars = Vars; }

void TCADCommandLineHelper::SafeFree(std::unique_ptr<TCADCommandLineHelper> Helper, const velmo::TPostAsyncCall& Post) {
  if (!Helper) return;
  if (!Helper->Registry || !Helper->Registry->InProgress()) return;  // freed here
  Helper->Disconnect();
  TCADCommandLineHelper* raw = Helper.release();
  if (!Post) {
    // Without a queue the helper cannot be freed safely under its own
    // operation; it is kept rather than freed under the running command.
    DebugLog("Commands", "command-line wiring kept: no queue to free it later");
    return;
  }
  Post([raw, Post] { DeferredFree(raw, Post); });
}

void TCADCommandLineHelper::DeferredFree(TCADCommandLineHelper* Helper, const velmo::TPostAsyncCall& Post) {
  if (Helper->Registry && Helper->Registry->InProgress()) {
    Post([Helper, Post] { DeferredFree(Helper, Post); });
    return;
  }
  delete Helper;
}

namespace velmo {

void SetCanvasCommandLine(TCADCanvas* Canvas, TCADCommandLine* Line, const TPostAsyncCall& Post) {
  if (Canvas == nullptr) return;
  if (Line != nullptr && Line == Canvas->CommandLine && Canvas->CommandLineHelper != nullptr) {
    Canvas->CommandLineHelper->Connect();
    return;
  }
  if (TCADCommandLineHelper* old = Canvas->CommandLineHelper) {
    Canvas->CommandLineHelper = nullptr;
    TCADCommandLineHelper::SafeFree(std::unique_ptr<TCADCommandLineHelper>(old), Post);
  }
  Canvas->CommandLine = Line;
  if (Line != nullptr) Canvas->CommandLineHelper = new TCADCommandLineHelper(Line, Canvas);
}

}  // namespace velmo
