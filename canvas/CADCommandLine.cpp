#include "canvas/CADCommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"

namespace {

using velmo::AsciiUpper;
using velmo::clDefault;
using velmo::clWindowText;
using velmo::Trim;

constexpr TColor clLogGrey = 0x808080;
constexpr TColor clHistoryCleared = 0x008000;
constexpr TColor clCancelledRed = 255;

// The RGB value ($00BBGGRR) of a colour; platform colours resolve to the
// window background (white) for the window and button faces and to black
// otherwise.
TColor ResolveToRGB(TColor C) {
  const auto u = static_cast<std::uint32_t>(C);
  if ((u & 0xFF000000u) == 0) return C;
  if (C == clDefault) return 0xFFFFFF;
  const std::uint32_t index = u & 0xFFu;
  if (index == 5 || index == 15) return 0xFFFFFF;  // window, button face
  return 0;
}

}  // namespace

// ===========================================================================
// Command log
// ===========================================================================

std::string CommandLogDirectory() {
  std::string dir;
  const std::string& folder = velmo::ProcessSettings().LogFileFolder;
  if (!folder.empty()) {
    dir = folder;
  } else {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0') {
      dir = xdg;
    } else {
      const char* home = std::getenv("HOME");
      dir = std::string(home != nullptr ? home : "") + "/.config";
    }
    if (dir.empty() || dir.back() != '/') dir += '/';
    dir += "velmo";
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string CommandLogPath() { return CommandLogDirectory() + "velmo.log"; }

void AppendLogLine(std::string_view Text) {
  const std::string path = CommandLogPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }
  // The log is appended to a regular file only: a link or a device put in
  // its place is never followed or written to.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    velmo::ProcessSettings().LogFileMode = 0;
    return;
  }
  std::FILE* f = ::fdopen(fd, "ab");
  if (f == nullptr) {
    ::close(fd);
    velmo::ProcessSettings().LogFileMode = 0;
    return;
  }
  std::string data(Text);
  data += '\n';
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) velmo::ProcessSettings().LogFileMode = 0;
}

// ===========================================================================
// Colours
// ===========================================================================

int ColorLuma(TColor C) {
  const auto rgb = static_cast<std::uint32_t>(ResolveToRGB(C));
  const int r = static_cast<int>(rgb & 0xFF);
  const int g = static_cast<int>((rgb >> 8) & 0xFF);
  const int b = static_cast<int>((rgb >> 16) & 0xFF);
  return (30 * r + 59 * g + 11 * b) / 100;
}

TColor ContrastTextColor(TColor C, TColor Background, TColor Default) {
  if (C == 0 || C == clWindowText || C == clDefault) return Default;
  if (ColorLuma(Background) > 127 || ColorLuma(C) > 127) return C;
  const auto rgb = static_cast<std::uint32_t>(ResolveToRGB(C));
  const std::uint32_t r = ((rgb & 0xFF) + 255) / 2;
  const std::uint32_t g = (((rgb >> 8) & 0xFF) + 255) / 2;
  const std::uint32_t b = (((rgb >> 16) & 0xFF) + 255) / 2;
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// ===========================================================================
// TCADCommandLine
// ===========================================================================

TCADCommandLine::TCADCommandLine() {
  InitDefaultAliases();
  FHistoryLines.emplace_back("CAD Command Line Ready");
  FHistoryColors.push_back(TextColor);
}

TCADCommandLine::~TCADCommandLine() { Destroying = true; }

void TCADCommandLine::InitDefaultAliases() {
  Aliases.clear();
  Aliases.emplace_back("Z", "ZOOM");
  Aliases.emplace_back("CLEAR", "CLEAR");
}

void TCADCommandLine::StorePromptText(const std::string& Text) {
  PromptText = Text;
  FIsCommandPrompt = velmo::SameTextAscii(Trim(Text), "Command:");
  if (!FIsCommandPrompt) HideSuggestions();
}

void TCADCommandLine::SetPromptText(const std::string& Text) {
  if (!ControlsCreated) return;
  StorePromptText(Text);
  PromptChanged();
  FocusInput();
}

std::string TCADCommandLine::ResolveAlias(const std::string& Text) const {
  const std::string s = AsciiUpper(Trim(Text));
  for (const auto& [name, value] : Aliases)
    if (velmo::SameTextAscii(name, s)) return value;
  return s;
}

std::string TCADCommandLine::CompleteFromAliases(const std::string& Text) {
  if (Text.empty()) return {};
  const std::string p = AsciiUpper(Text);
  std::vector<std::string> found;
  auto consider = [&](const std::string& S) {
    if (!velmo::StartsWithText(S, p)) return;
    for (const std::string& f : found)
      if (f == S) return;
    found.push_back(S);
  };
  for (const auto& [name, value] : Aliases) {
    consider(name);
    consider(value);
  }
  if (found.empty()) return {};
  if (found.size() > 1) {
    std::string line = "Suggestions: ";
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (i > 0) line += ',';
      line += found[i];
    }
    AddMessage(line, clLogGrey);
  }
  return found.front();
}

void TCADCommandLine::ProcessInput() {
  const std::string t = Trim(Input);
  if (t.empty()) {
    SetInputInternal("");
    if (OnCommand) OnCommand(this, "");
    return;
  }
  // While a command runs the line is only upper-cased; at a free-text prompt
  // (a blank belongs to the answer) it goes on exactly as typed, since a
  // text the user writes must keep its letter case.
  // At the command prompt the command word is alias-resolved and upper-cased;
  // the rest of the line (arguments such as file names) stays as typed. The
  // echo names the command when an alias was resolved.
  std::string cmd;
  bool aliasResolved = false;
  if (CommandActive) {
    const bool literal = OnQueryLiteralSpace && OnQueryLiteralSpace(this);
    cmd = literal ? t : AsciiUpper(t);
  } else {
    const std::size_t blank = t.find_first_of(" \t");
    const std::string word = blank == std::string::npos ? t : t.substr(0, blank);
    const std::string resolved = ResolveAlias(word);
    aliasResolved = resolved != AsciiUpper(word);
    cmd = blank == std::string::npos ? resolved : resolved + t.substr(blank);
  }
  if (aliasResolved)
    AddMessage("> " + t + " (" + cmd + ")", 0);
  else
    AddMessage("> " + t, 0);
  if (MaxHistoryCommands > 0 && static_cast<std::int32_t>(RecentCommands.size()) >= MaxHistoryCommands)
    RecentCommands.erase(RecentCommands.begin());
  RecentCommands.push_back(t);
  FHistoryIndex = -1;
  SetInputInternal("");
  if (OnCommand)
    OnCommand(this, cmd);
  else
    SetPromptText(PromptText);
}

void TCADCommandLine::ExecuteCommand(const std::string& Name) {
  const std::string s = AsciiUpper(Trim(Name));
  if (s.empty()) return;
  const std::string full = ResolveAlias(s);
  if (full != s)
    AddMessage("> " + s + " (" + full + ")", 0);
  else
    AddMessage("> " + s, 0);
  SetInputInternal("");
  HideSuggestions();
  if (OnCommand) OnCommand(this, full);
}

void TCADCommandLine::AddMessage(std::string Text, TColor Color) {
  if (velmo::ProcessSettings().LogFileMode == 1) AppendLogLine(Text);
  if (CaptureList != nullptr) CaptureList->push_back(Text);
  if (!ControlsCreated || Destroying) return;
  const std::size_t kept = FHistoryLines.size() - FHistoryLeft;
  if (kept > 0 && static_cast<std::int64_t>(kept) >= MaxHistoryLines) ++FHistoryLeft;  // the oldest line leaves
  FHistoryLines.push_back(std::move(Text));
  FHistoryColors.push_back(Color);
  // Once as many lines have left as are kept, they go in one move: adding a
  // line stays constant time on average.
  if (FHistoryLeft > 0 && FHistoryLeft >= FHistoryLines.size() - FHistoryLeft) DropLeftLines();
  HistoryChanged();
}

void TCADCommandLine::DropLeftLines() const {
  if (FHistoryLeft == 0) return;
  const auto n = static_cast<std::ptrdiff_t>(FHistoryLeft);
  FHistoryLines.erase(FHistoryLines.begin(), FHistoryLines.begin() + n);
  FHistoryColors.erase(FHistoryColors.begin(), FHistoryColors.begin() + n);
  FHistoryLeft = 0;
}

void TCADCommandLine::ClearHistory() {
  RecentCommands.clear();
  FHistoryIndex = -1;
  if (!ControlsCreated) return;
  FHistoryLines.clear();
  FHistoryColors.clear();
  FHistoryLeft = 0;
  AddMessage("History cleared", clHistoryCleared);
  SetPromptText(PromptText);
}

void TCADCommandLine::GetHistory(std::vector<std::string>* Lines, std::vector<TColor>* Colors,
                                 std::vector<std::string>* Recent) const {
  DropLeftLines();
  if (Lines != nullptr) *Lines = FHistoryLines;
  if (Colors != nullptr) *Colors = FHistoryColors;
  if (Recent != nullptr) *Recent = RecentCommands;
}

void TCADCommandLine::SetHistory(const std::vector<std::string>* Lines, const std::vector<TColor>* Colors,
                                 const std::vector<std::string>* Recent) {
  if (ControlsCreated && Lines != nullptr) {
    FHistoryLines = *Lines;
    FHistoryLeft = 0;
    if (Colors != nullptr && Colors->size() == Lines->size())
      FHistoryColors = *Colors;
    else
      FHistoryColors.assign(Lines->size(), TextColor);
    HistoryChanged();
  }
  if (Recent != nullptr) {
    RecentCommands = *Recent;
    FHistoryIndex = -1;
  }
}

void TCADCommandLine::SetInputInternal(const std::string& S) {
  const bool was = UpdatingInput;
  UpdatingInput = true;
  Input = S;
  InputChange();
  UpdatingInput = was;
}

void TCADCommandLine::SetInputText(const std::string& S) { SetInputInternal(S); }

void TCADCommandLine::AppendInputChar(char Ch) {
  if (!ControlsCreated) return;
  // At a free-text prompt (a file name, a text) the answer keeps the case it
  // is typed in: on Linux "Plan.vlz" and "PLAN.VLZ" are two files.
  if (SpaceSubmits() && Ch >= 'a' && Ch <= 'z') Ch = static_cast<char>(Ch - 'a' + 'A');
  FocusInput();
  Input += Ch;
  InputChange();
}

bool TCADCommandLine::SpaceSubmits() { return !OnQueryLiteralSpace || !OnQueryLiteralSpace(this); }

void TCADCommandLine::EditInput(const std::string& S) {
  Input = S;
  InputChange();
}

void TCADCommandLine::InputChange() {
  UpdateSuggestions();
  InputChanged();
  if (LinkedCanvas != nullptr) LinkedCanvas->Invalidate();
}

void TCADCommandLine::InputKeyDown(std::uint16_t& Key, velmo::TShiftState Shift) {
  if (OnInputKeyDown && !SuggestionsVisible()) {
    OnInputKeyDown(this, Key, Shift);
    if (Key == 0) return;
  }
  if (SuggestionsVisible()) {
    const int count = static_cast<int>(Suggestions.size());
    switch (Key) {
      case velmo::VK_TAB:
        Key = 0;
        AcceptSuggestion(false);
        return;
      case velmo::VK_RETURN:
        Key = 0;
        if (SelectedSuggestion >= 0) {
          AcceptSuggestion(true);
        } else {
          HideSuggestions();
          ProcessInput();
        }
        return;
      case velmo::VK_ESCAPE:
        Key = 0;
        HideSuggestions();
        return;
      case velmo::VK_UP:
        Key = 0;
        if (count > 0) SelectedSuggestion = SelectedSuggestion < 1 ? count - 1 : SelectedSuggestion - 1;
        SuggestionsChanged();
        return;
      case velmo::VK_DOWN:
        Key = 0;
        if (count > 0) SelectedSuggestion = (SelectedSuggestion + 1) % count;
        SuggestionsChanged();
        return;
      default:
        break;
    }
  }
  const int count = static_cast<int>(RecentCommands.size());
  switch (Key) {
    case velmo::VK_TAB: {
      Key = 0;
      const std::string c = CompleteFromAliases(Trim(Input));
      if (!c.empty()) EditInput(c);
      return;
    }
    case velmo::VK_RETURN:
      Key = 0;
      HideSuggestions();
      ProcessInput();
      return;
    case velmo::VK_ESCAPE:
      Key = 0;
      SetInputInternal("");
      // A running command reports its own cancel ("*Cancel*"): one message.
      if (!CommandActive) AddMessage("*Cancelled*", clCancelledRed);
      SetPromptText("Command:");
      if (OnCancel) OnCancel(this);
      return;
    case velmo::VK_UP:
      Key = 0;
      if (count > 0 && FHistoryIndex < count - 1) {
        ++FHistoryIndex;
        SetInputInternal(RecentCommands[static_cast<std::size_t>(count - 1 - FHistoryIndex)]);
      }
      return;
    case velmo::VK_DOWN:
      Key = 0;
      if (FHistoryIndex >= 1) {
        --FHistoryIndex;
        SetInputInternal(RecentCommands[static_cast<std::size_t>(count - 1 - FHistoryIndex)]);
      } else if (FHistoryIndex == 0) {
        FHistoryIndex = -1;
        SetInputInternal("");
      }
      return;
    case velmo::VK_F2:
      Key = 0;
      ShowHistoryWindow();
      return;
    default:
      return;
  }
}

void TCADCommandLine::InputKeyPress(char& Key, velmo::TShiftState Shift) {
  bool offered = false;
  if (Key == ' ' && (Shift & velmo::ssShift) != 0 && OnInputKeyPress) {
    OnInputKeyPress(this, Key);
    offered = true;
    if (Key == '\0') return;
  }
  if (Key == ' ' && SpaceSubmits()) {
    Key = '\0';
    SubmitInput();
    return;
  }
  if (!offered && OnInputKeyPress) {
    OnInputKeyPress(this, Key);
    if (Key == '\0') return;
  }
  if (SpaceSubmits() && Key >= 'a' && Key <= 'z') Key = static_cast<char>(Key - 'a' + 'A');
}

void TCADCommandLine::TypeCharacter(char Ch, velmo::TShiftState Shift) {
  InputKeyPress(Ch, Shift);
  if (Ch == '\0') return;
  Input += Ch;
  InputChange();
}

void TCADCommandLine::SubmitInput() {
  if (!SuggestionsVisible() && OnInputKeyDown) {
    std::uint16_t key = velmo::VK_RETURN;
    OnInputKeyDown(this, key, velmo::ssNone);
    if (key == 0) return;
  }
  if (SuggestionsVisible() && SelectedSuggestion >= 0) {
    AcceptSuggestion(true);
    return;
  }
  HideSuggestions();
  ProcessInput();
}

// ===========================================================================
// Suggestions
// ===========================================================================

void TCADCommandLine::UpdateSuggestions() {
  if (UpdatingInput || Destroying || !ControlsCreated) return;
  const std::string t = Trim(Input);
  if (!t.empty() && !CommandActive && FIsCommandPrompt && OnGetSuggestions) {
    Suggestions.clear();
    OnGetSuggestions(this, t, Suggestions);
    if (!Suggestions.empty()) {
      SelectedSuggestion = -1;
      ShowSuggestions();
    } else {
      HideSuggestions();
    }
    return;
  }
  HideSuggestions();
}

void TCADCommandLine::ShowSuggestions() {
  if (Destroying) return;
  FSuggestionsShown = true;
  SuggestionsChanged();
}

void TCADCommandLine::HideSuggestions() {
  if (Destroying) return;
  SelectedSuggestion = -1;
  if (FSuggestionsShown) {
    FSuggestionsShown = false;
    SuggestionsChanged();
  }
}

std::string TCADCommandLine::SuggestionName(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(Suggestions.size())) return {};
  const std::string& e = Suggestions[static_cast<std::size_t>(Index)];
  const std::size_t bar = e.find('|');
  if (bar == std::string::npos) return {};  // a description-only entry
  return e.substr(0, bar);
}

void TCADCommandLine::AcceptSuggestion(bool Execute) {
  int i = SelectedSuggestion;
  if (i < 0 && !Suggestions.empty()) i = 0;
  const std::string name = SuggestionName(i);
  if (name.empty()) return;
  HideSuggestions();
  SetInputInternal(name);
  if (Execute) ProcessInput();
}

void TCADCommandLine::SuggestionClick(int Index) {
  if (Destroying || !FSuggestionsShown) return;
  SelectedSuggestion = Index;
  if (SelectedSuggestion >= 0) AcceptSuggestion(true);
  FocusInput();
}

void TCADCommandLine::InputExit(bool ToList) {
  if (Destroying) return;
  if (!ToList) HideSuggestions();
}
