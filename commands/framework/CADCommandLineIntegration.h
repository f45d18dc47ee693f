// TCADCommandLineHelper: joins one canvas to the command line and owns that
// canvas's command machinery: the command context, the registry with every
// command family registered, the aliases, the command line's events and the
// canvas's message event. The host (the main window, or a test) creates one
// whenever a canvas gets the command line, then hands it its handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasCommandLink.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandRegistry.h"
#include "render/CADRenderContext.h"

class TCADCanvas;
class TCADCommandLine;
class TCADSystemVars;

// Registers every command family on a registry, in the one order of the
// program, logging each group's count (category "Commands"). The start-up
// wiring and the test set-up both call it, so the two never differ. Defined
// by commands/CommandFamilies.cpp, above the families it lists.
void RegisterCommandFamilies(TCADCommandRegistry& Registry);

namespace velmo {
// Puts a call on the application's queue of asynchronous calls.
using TPostAsyncCall = std::function<void(std::function<void()> Call)>;
}  // namespace velmo

class TCADCommandLineHelper;

namespace velmo {
// Gives a canvas a command line (nullptr: none), as the canvas's
// SetCommandLine does: another line than the canvas has frees the old wiring
// (SafeFree, through Post while a command operation runs) and builds a new
// one; the same line again connects the wiring again. The wiring is kept in
// Canvas->CommandLineHelper and owned through it, so whoever destroys the
// canvas gives it no command line first.
void SetCanvasCommandLine(TCADCanvas* Canvas, TCADCommandLine* Line, const TPostAsyncCall& Post);
}  // namespace velmo

class TCADCommandLineHelper final : public ICanvasCommandLink {
 public:
  // Builds the context and the registry (Bridge: the canvas seam; a plain
  // bridge on Canvas when nullptr), registers the command families, loads
  // the aliases (problems become red start-up notes), adds the ready note
  // and connects the events.
  TCADCommandLineHelper(TCADCommandLine* ACommandLine, TCADCanvas* ACanvas,
                        std::unique_ptr<velmo::TCommandCanvasBridge> Bridge = nullptr);
  // Disconnect, then the registry (ending any active command) and the
  // context.
  ~TCADCommandLineHelper() override;
  // A command of the registry runs.
  bool IsCommandActive() const override;
  TCADCommandLineHelper(const TCADCommandLineHelper&) = delete;
  TCADCommandLineHelper& operator=(const TCADCommandLineHelper&) = delete;

  // --- Fields in declared order -------------------------------------------------------
  std::unique_ptr<TCommandContext> Context;
  std::unique_ptr<TCADCommandRegistry> Registry;
  TCADCommandLine* CommandLine = nullptr;  // not owned; nullptr after Disconnect
  TCADCanvas* Canvas = nullptr;            // not owned; nullptr after Disconnect
  std::vector<std::string> StartupNotes;   // alias-file problems and the ready line
  std::vector<TColor> StartupNoteColours;
  bool NotesPending = false;

  // Frees the helper now, or, while a command operation of its registry is
  // on the stack, disconnects it and frees it through Post once no
  // operation runs any more.
  static void SafeFree(std::unique_ptr<TCADCommandLineHelper> Helper, const velmo::TPostAsyncCall& Post);
  // Sets the command line's four events and the canvas's OnMessage (again).
  void Connect();
  // Clears those five events and forgets the command line and the canvas.
  void Disconnect();
  // The canvas's prompts and messages, and its "#REPEAT" and "#CANCEL".
  void HandleCanvasMessage(const std::string& Msg, TColor MsgColor, bool IsPrompt);

  // --- Host handlers ------------------------------------------------------------------------
  void SetSystemVars(TCADSystemVars* Vars);
  void SetDimStyleHandler(TCommandHostHandler H) { Context->OnDimStyle = std::move(H); }
  void SetPlotHandler(TCommandHostHandler H) { Context->OnPlot = std::move(H); }
  void SetPlotPdfHandler(TCommandHostHandler H) { Context->OnPlotPdf = std::move(H); }
  void SetCloseHandler(TCommandHostHandler H) { Context->OnClose = std::move(H); }
  void SetSaveHandler(TCommandHostHandler H) { Context->OnQSave = std::move(H); }
  void SetSaveAsHandler(TCommandHostHandler H) { Context->OnSaveAs = std::move(H); }
  void SetQuitHandler(TCommandHostHandler H) { Context->OnQuit = std::move(H); }
  void SetHostWindowHandler(TCommandHostAction H) { Context->OnHostAction = std::move(H); }
  void SetNewHandler(TCommandHostHandler H) { Context->OnNew = std::move(H); }
  void SetQNewHandler(TCommandHostHandler H) { Context->OnQNew = std::move(H); }
  void SetPlotAllHandler(TCommandHostHandler H) { Context->OnPlotAll = std::move(H); }
  void SetPageSetupHandler(TCommandHostHandler H) { Context->OnPageSetup = std::move(H); }
  void SetMapSettingsHandler(TCommandHostHandler H) { Context->OnMapSettings = std::move(H); }
  void SetElevTrackHandler(TCommandHostHandler H) { Context->OnElevTrack = std::move(H); }
  void SetPcElevTrackHandler(TCommandHostHandler H) { Context->OnPcElevTrack = std::move(H); }
  void SetAddSampleEntitiesHandler(TCommandHostHandler H) { Context->OnAddSampleEntities = std::move(H); }
  void SetAddTunnelSectionHandler(TCommandHostHandler H) { Context->OnAddTunnelSection = std::move(H); }
  void SetAddRealTunnelSectionHandler(TCommandHostHandler H) { Context->OnAddRealTunnelSection = std::move(H); }
  void SetImportPointCloudHandler(TImportPointCloudHandler H) { Context->OnImportPointCloud = std::move(H); }

 private:
  void AddNote(const std::string& Text, TColor Colour);
  static void DeferredFree(TCADCommandLineHelper* Helper, const velmo::TPostAsyncCall& Post);
};
