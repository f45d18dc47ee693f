#include "commands/framework/CADCommandLineIntegration.h"

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"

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

bool TCADCommandLineHelper::IsCommandActive() const { return Registry && Registry->IsCommandActive(); }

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
    Canvas->CommandLink = nullptr;
    TCADCommandLineHelper::SafeFree(std::unique_ptr<TCADCommandLineHelper>(old), Post);
  }
  if (Canvas->CommandLine != nullptr && Canvas->CommandLine != Line) {
    Canvas->CommandLine->OnInputKeyDown = nullptr;
    Canvas->CommandLine->OnInputKeyPress = nullptr;
  }
  Canvas->CommandLine = Line;
  if (Line != nullptr) {
    // The input line offers its keys to dynamic input of the drawing it
    // serves (looked up at each key, so a closed drawing is never reached).
    Line->OnInputKeyDown = [](TCADCommandLine* Sender, std::uint16_t& Key, velmo::TShiftState Shift) {
      if (TCADCanvas* c = Sender->LinkedCanvas; c != nullptr && c->CommandLine == Sender)
        c->DynamicInputKeyDown(Key, Shift);
    };
    Line->OnInputKeyPress = [](TCADCommandLine* Sender, char& Key) {
      TCADCanvas* c = Sender->LinkedCanvas;
      if (c == nullptr || c->CommandLine != Sender) return;
      if (c->DynamicInputKeyPress(Key)) Key = '\0';
    };
    Canvas->CommandLineHelper = new TCADCommandLineHelper(Line, Canvas);
    Canvas->CommandLink = Canvas->CommandLineHelper;
  }
}

}  // namespace velmo
