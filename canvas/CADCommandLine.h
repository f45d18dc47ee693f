// TCADCommandLine: the command line under the drawing, as a model.
//
// A coloured history of messages above a one-line input with a prompt. The
// user types command names, aliases, coordinates and option keywords; the
// command line resolves its own aliases, echoes the line into the history,
// remembers submitted lines for Up/Down recall, completes aliases with Tab,
// offers command suggestions while a name is typed, and hands every
// submitted line to its owner through OnCommand. Whatever reports to the
// user appends history lines through AddMessage, which also copies each line
// to the command log file while logging is on.
//
// This class holds the state and behaviour; the widget in ui/ derives from
// it, draws the history, the prompt, the input and the suggestion list, and
// forwards keys and typed characters to InputKeyDown and TypeCharacter. The
// protected hooks tell the widget what to redraw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas/CanvasEvents.h"
#include "render/CADRenderContext.h"

class TCADCanvas;
class TCADCommandLine;

// A submitted line, alias-resolved; the empty text for Enter on an empty line.
using TCommandEvent = std::function<void(TCADCommandLine* Sender, const std::string& Command)>;
// Esc in the input.
using TCommandLineNotifyEvent = std::function<void(TCADCommandLine* Sender)>;
// True when a typed blank belongs to the text (otherwise a blank submits).
using TQueryLiteralSpaceEvent = std::function<bool(TCADCommandLine* Sender)>;
// Fills AResults with suggestion entries "name|alias|description".
using TGetSuggestionsEvent = std::function<void(TCADCommandLine* Sender, const std::string& APartial,
                                                std::vector<std::string>& AResults)>;
// Offered every key of the input first; Key := 0 consumes it.
using TCommandLineKeyEvent =
    std::function<void(TCADCommandLine* Sender, std::uint16_t& Key, velmo::TShiftState Shift)>;
// Offered typed characters; '\0' consumes them.
using TCommandLineKeyPressEvent = std::function<void(TCADCommandLine* Sender, char& Key)>;

namespace velmo {
// Colours of the platform that the history uses.
inline constexpr TColor clDefault = 0x20000000;  // "the default colour"
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clWindowColor = static_cast<TColor>(0x80000005);
}  // namespace velmo

// The command log (velmo.log): the switch (LOGFILEMODE, 0 or 1, start 0) and
// the folder override (LOGFILEPATH, empty for the per-user configuration
// folder) are LogFileMode and LogFileFolder of the process settings
// (core/ProcessSettings.h). GUI thread only.

// The log folder with a trailing "/": LogFileFolder when set, otherwise the
// per-user configuration folder ($XDG_CONFIG_HOME or ~/.config, then
// "velmo").
std::string CommandLogDirectory();
// CommandLogDirectory + "velmo.log".
std::string CommandLogPath();
// Appends Text and a line feed to the log, creating the missing folders and
// the file. A failure to open, create or write switches logging off
// (LogFileMode := 0) without a word.
void AppendLogLine(std::string_view Text);

// The history colour to draw C in on Background: Default for 0, clWindowText
// and clDefault; otherwise C, unless both C and Background are dark (luma
// 127 or less), when each of C's channels goes halfway to white.
TColor ContrastTextColor(TColor C, TColor Background, TColor Default);
// (30 red + 59 green + 11 blue) div 100 of the colour resolved to RGB.
int ColorLuma(TColor C);

class TCADCommandLine {
 public:
  // The published values after construction, the default aliases, and the
  // history holding the line "CAD Command Line Ready" in TextColor.
  TCADCommandLine();
  virtual ~TCADCommandLine();
  TCADCommandLine(const TCADCommandLine&) = delete;
  TCADCommandLine& operator=(const TCADCommandLine&) = delete;

  // --- Published values ---------------------------------------------------------
  std::string PromptText = "Command:";
  TColor PromptColor = 0;
  TColor BackgroundColor = 0xFFFFFF;
  std::string FontName = "Courier New";
  std::int32_t FontSize = 9;
  TColor TextColor = 0;
  TColor InputBackColor = 0xFFFFFF;
  TColor InputTextColor = 0;
  std::int32_t MaxHistoryCommands = 50;  // most lines kept for Up/Down
  std::int32_t MaxHistoryLines = 1000;   // most lines kept in the history
  TCommandEvent OnCommand;
  TCommandLineNotifyEvent OnCancel;
  TQueryLiteralSpaceEvent OnQueryLiteralSpace;
  TGetSuggestionsEvent OnGetSuggestions;

  // --- Public members ------------------------------------------------------------------
  TCommandLineKeyEvent OnInputKeyDown;
  TCommandLineKeyPressEvent OnInputKeyPress;
  TCADCanvas* LinkedCanvas = nullptr;  // repainted when the input text changes
  // Set by the command framework while a command runs: typed lines are then
  // only upper-cased, not alias-resolved, and no suggestions are offered.
  bool CommandActive = false;
  // The history list exists (the widget clears it while it has no window);
  // lines added meanwhile are logged but not kept.
  bool ControlsCreated = true;
  // Set by the owner while the command line is being torn down.
  bool Destroying = false;
  // While set, every line added to the history is appended here too (tools
  // that drive commands return what the command line printed). Not owned.
  std::vector<std::string>* CaptureList = nullptr;
  // The command line's own alias table, name=value, in table order.
  std::vector<std::pair<std::string, std::string>> Aliases;

  // --- Operations -------------------------------------------------------------------
  // "Z" = "ZOOM", "CLEAR" = "CLEAR". "U" is no alias: it names the command
  // that undoes one step.
  void InitDefaultAliases();
  // Shows a prompt (every prompt of the command framework comes here).
  void SetPromptText(const std::string& Text);
  // PromptText := Text; whether it is the command prompt; any other prompt
  // hides the suggestions.
  void StorePromptText(const std::string& Text);
  bool IsCommandPrompt() const { return FIsCommandPrompt; }
  // Runs a command name as if typed (menus, ribbon, toolbars); not recalled
  // by Up/Down.
  void ExecuteCommand(const std::string& Name);
  // Submits the input line.
  void ProcessInput();
  void AddMessage(std::string Text, TColor Color);
  void ClearHistory();
  // The widget shows the history window (F2); nothing in the model.
  virtual void ShowHistoryWindow() {}
  // Each argument may be nullptr.
  void GetHistory(std::vector<std::string>* Lines, std::vector<TColor>* Colors,
                  std::vector<std::string>* Recent) const;
  void SetHistory(const std::vector<std::string>* Lines, const std::vector<TColor>* Colors,
                  const std::vector<std::string>* Recent);
  std::string GetInputText() const { return Input; }
  // Sets the input without a new suggestion query.
  void SetInputText(const std::string& S);
  // Upper-cases Ch and appends it.
  void AppendInputChar(char Ch);
  // No OnQueryLiteralSpace, or it answers False.
  bool SpaceSubmits();
  bool IsHistoryShown() const { return ControlsCreated; }
  // The value stored under the trimmed, upper-cased Text, else that text.
  std::string ResolveAlias(const std::string& Text) const;
  // The first alias name or value beginning with Text (ignoring case); with
  // several, the grey line "Suggestions: " and all of them.
  std::string CompleteFromAliases(const std::string& Text);

  // --- Keys and typing -------------------------------------------------------------------
  // A key of the input line; Key := 0 when handled.
  void InputKeyDown(std::uint16_t& Key, velmo::TShiftState Shift);
  // A typed character: Key is '\0' afterwards when it was consumed,
  // otherwise the character the input receives.
  void InputKeyPress(char& Key, velmo::TShiftState Shift);
  // What the input does with a typed character: InputKeyPress, then the
  // character (when not consumed) appended and the change handled.
  void TypeCharacter(char Ch, velmo::TShiftState Shift = velmo::ssNone);
  // The user replaced the input text (typing, pasting).
  void EditInput(const std::string& S);
  // Enter as the input submits it.
  void SubmitInput();
  // The input's change handler.
  void InputChange();

  // --- Suggestions -------------------------------------------------------------------------
  // Entries "name|alias|description" of the last query.
  std::vector<std::string> Suggestions;
  std::int32_t SelectedSuggestion = -1;
  void UpdateSuggestions();
  void ShowSuggestions();
  void HideSuggestions();
  bool SuggestionsVisible() const { return FSuggestionsShown; }
  // The text before the first "|" of entry Index; "" outside the list.
  std::string SuggestionName(int Index) const;
  void AcceptSuggestion(bool Execute);
  // A click on entry Index of the list.
  void SuggestionClick(int Index);
  // The input lost the focus (to the list itself when ToList).
  void InputExit(bool ToList);

  // --- History access ------------------------------------------------------------------------
  // The kept lines, oldest first (at most MaxHistoryLines).
  const std::vector<std::string>& HistoryLines() const {
    DropLeftLines();
    return FHistoryLines;
  }
  const std::vector<TColor>& HistoryColors() const {
    DropLeftLines();
    return FHistoryColors;
  }
  const std::vector<std::string>& RecentLines() const { return RecentCommands; }
  std::int32_t HistoryIndex() const { return FHistoryIndex; }

 protected:
  // Hooks for the widget: the prompt, the history, the input or the
  // suggestion list changed; the input should take the focus.
  virtual void PromptChanged() {}
  virtual void HistoryChanged() {}
  virtual void InputChanged() {}
  virtual void SuggestionsChanged() {}
  virtual void FocusInput() {}

 private:
  // The history, oldest first. The first FHistoryLeft entries have left it
  // already: AddMessage drops old lines in batches, so that a long report
  // (DBLIST of a large drawing) does not move the whole kept history for
  // every new line; the accessors drop them before they answer.
  mutable std::vector<std::string> FHistoryLines;
  mutable std::vector<TColor> FHistoryColors;
  mutable std::size_t FHistoryLeft = 0;
  void DropLeftLines() const;
  std::vector<std::string> RecentCommands;  // oldest first
  std::int32_t FHistoryIndex = -1;
  std::string Input;
  bool FIsCommandPrompt = true;
  bool UpdatingInput = false;
  bool FSuggestionsShown = false;

  void SetInputInternal(const std::string& S);
};
