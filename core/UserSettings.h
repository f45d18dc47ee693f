// TVelmoSettings: the user settings of the whole run and their file,
// settings.json in the per-user configuration folder ($HOME/.config/Velmo).
//
// The main window loads the record at start-up, lends parts of it to the
// canvases, panels, workspace chooser, DWG exchange, script workbench,
// plug-in manager and MCP server, and writes it back at shutdown; the console
// relay reads the "mcp" section of the same file. The record is plain data;
// the functions below give its defaults, its file and its load and save rules.
//
// Field names follow the JSON keys: a key of a section is the section name
// followed by the key with its first letter raised (window.left is
// windowLeft, ucsIcon.bgOpacity is ucsIconBgOpacity); root keys keep their
// name. ForEachSettingsKey (below) lists the simple keys once; reading,
// writing, the defaults and the tests all walk that list.
//
// The file holds secrets (mcpToken, the map sources' ApiKey): it is written
// with mode 0600 in a folder of mode 0700, and no message or log line made
// here ever contains a value read from it.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CADDraftingVars.h"
#include "core/MapSource.h"
#include "core/PrivateFile.h"

// The drafting preferences kept in the "drafting" section: the user-wide
// drafting defaults of the drafting-settings module.
using TDraftingPrefs = TDraftingUserSettings;

// A per-name menu-bar flag ("menuBarVisible." + Name at the file's root).
struct TMenuBarFlag {
  std::string Name;
  bool Visible = false;

  friend bool operator==(const TMenuBarFlag&, const TMenuBarFlag&) = default;
};

// A plug-in's enabled and consent flags ("pluginStates").
struct TPluginState {
  std::string Id;
  bool Enabled = false;
  bool Consented = false;

  friend bool operator==(const TPluginState&, const TPluginState&) = default;
};

inline constexpr int MaxRecentFiles = 10;
inline constexpr int MaxSupportPaths = 32;
inline constexpr int MaxRecentQuillFiles = 10;

// The LCL system button-face colour, the ruler's default background.
inline constexpr std::int32_t ColorBtnFace = static_cast<std::int32_t>(0x8000000FU);

struct TVelmoSettings {
  // window
  std::int32_t windowLeft{};
  std::int32_t windowTop{};
  std::int32_t windowWidth{};
  std::int32_t windowHeight{};
  bool windowMaximized{};
  // canvas, cursor, colors
  std::int32_t canvasGripSize{};
  std::int32_t cursorCrossSize{};
  std::int32_t cursorPickSize{};
  std::int32_t colorsBackground{};  // colours: LCL values 0x00BBGGRR, system colours
  std::int32_t colorsSnapColor{};   // with the top bit set (negative as int32)
  std::int32_t canvasOsmode{};      // running object snaps as the OSMODE mask
  std::int32_t canvasOsnapAperture{};
  // ruler
  bool rulerVisible{};
  std::int32_t rulerSize{};
  std::int32_t rulerColor{};
  std::int32_t rulerTextColor{};
  std::int32_t rulerOpacity{};  // 0..255
  // grid
  bool gridVisible{};
  double gridSize{};
  std::int32_t gridMajor{};
  bool gridText{};
  std::int32_t gridStyle{};
  // ucsIcon
  bool ucsIconVisible{};
  bool ucsIconAtOrigin{};
  std::int32_t ucsIconSize{};
  std::int32_t ucsIconCorner{};
  std::int32_t ucsIconBgOpacity{};
  // viewCube
  bool viewCubeVisible{};
  std::int32_t viewCubeCorner{};
  std::int32_t viewCubeSize{};
  // northArrow
  bool northArrowVisible{};
  std::int32_t northArrowStyle{};
  std::int32_t northArrowCorner{};
  std::int32_t northArrowSize{};
  std::int32_t northArrowColor{};
  // Most recently used drawings, newest first: the first recentFileCount
  // slots are used.
  std::array<std::string, MaxRecentFiles> recentFiles;
  std::int32_t recentFileCount{};
  // Extra resource search folders: the first supportPathCount slots.
  std::array<std::string, MaxSupportPaths> supportPaths;
  std::int32_t supportPathCount{};
  std::vector<std::string> plotStyleSearchPaths;
  std::string themeName;
  bool menuBarVisible{};
  std::string workspace;
  std::vector<TMenuBarFlag> menuBarFlags;  // "menuBarVisible.<name>"
  std::string gpuMode;                     // "On", "Off" or "Auto"
  bool debugLog{};
  bool checkForUpdates{};
  // layout
  std::int32_t layoutProspectorWidth{};
  std::int32_t layoutInspectorWidth{};
  std::int32_t layoutInspectorColWidth{};
  std::int32_t layoutCommandHeight{};
  TDraftingPrefs drafting;               // InitSettingsDefaults sets the factory defaults
  std::vector<TMapSource> mapProviders;  // its size is the source count
  // dwg
  std::string dwgPreferredBackend;
  std::string dwgOutputVersion;
  std::string dwgSurveyExport;
  // mcp
  bool mcpEnabled{};
  std::int32_t mcpPort{};
  std::string mcpToken;  // secret: never logged, never shown in a message
  bool mcpAllowScripts{};
  // templates
  std::string templatesDefault;
  std::string templatesUserFolder;
  // quill (the script workbench)
  std::int32_t quillLeft{};
  std::int32_t quillTop{};
  std::int32_t quillWidth{};
  std::int32_t quillHeight{};
  std::int32_t quillOutputHeight{};
  std::array<std::string, MaxRecentQuillFiles> recentQuillFiles;
  std::int32_t recentQuillFileCount{};
  std::string quillTheme;
  bool quillThemeChosen{};
  bool quillSidebarVisible{};
  std::int32_t quillSidebarWidth{};
  std::string quillActivePanel;  // "recent", "snippets", "outline" or "explorer"
  std::string quillExplorerRoot;
  std::string quillEditorFont;
  std::int32_t quillEditorFontSize{};
  std::string quillOutputFont;
  std::int32_t quillOutputFontSize{};
  std::vector<TPluginState> pluginStates;

  // Every default set (InitSettingsDefaults).
  TVelmoSettings();

  friend bool operator==(const TVelmoSettings&, const TVelmoSettings&) = default;
};

// ===========================================================================
// The keys of settings.json, in the order the file lists them
// ===========================================================================

namespace velmo {

using S_ = TVelmoSettings;

// An integer key. When Ranged, a loaded value outside [Min, Max] becomes
// OutOfRange (which is not always the default).
struct TIntKey {
  const char* Section;  // "" at the root
  const char* Key;
  std::int32_t S_::*Field;
  std::int32_t Default;
  bool Ranged = false;
  std::int32_t Min = 0;
  std::int32_t Max = 0;
  std::int32_t OutOfRange = 0;
};

struct TBoolKey {
  const char* Section;
  const char* Key;
  bool S_::*Field;
  bool Default;
};

struct TDoubleKey {
  const char* Section;
  const char* Key;
  double S_::*Field;
  double Default;
};

// A text key. With Choices, a loaded text that is none of them (compared
// exactly) becomes the default; with OnlyWhen, the loaded text is kept only
// when that Boolean is true after loading. Secret: the value never appears in
// a message or a log line.
struct TTextKey {
  const char* Section;
  const char* Key;
  std::string S_::*Field;
  const char* Default;
  std::vector<std::string_view> Choices = {};
  bool S_::*OnlyWhen = nullptr;
  bool Secret = false;
};

// A root array of texts kept in N slots with a count: loading skips empty
// entries and keeps the first N non-empty ones among the first N entries;
// saving writes the used slots, or nothing when WrittenWhenEmpty is false and
// the count is 0.
template <std::size_t N>
struct TSlotsKey {
  const char* Key;
  std::array<std::string, N> S_::*Slots;
  std::int32_t S_::*Count;
  bool WrittenWhenEmpty;
};

// A root array of texts, taken whole (empty entries included); written only
// when not empty.
struct TTextListKey {
  const char* Key;
  std::vector<std::string> S_::*Field;
};

// The per-name menu-bar flags: root keys "menuBarVisible." + name.
struct TMenuBarFlagsKey {
  const char* Prefix;
};
// The "drafting" section: the drafting-preference fields in their order, then
// "selCycleReset" (always written true).
struct TDraftingKey {
  const char* Section;
};
// The "mapProviders" array (always written).
struct TMapProvidersKey {
  const char* Key;
};
// The "pluginStates" array (always written).
struct TPluginStatesKey {
  const char* Key;
};

// Calls F with one descriptor per key, in the order of the file. The
// defaults, the load rules, the save order and the tests all walk this list.
template <class Fn>
void ForEachSettingsKey(Fn&& F) {
  using S = TVelmoSettings;
  F(TIntKey{"", "version", nullptr, 1});  // written as 1, never read
  F(TIntKey{"window", "left", &S::windowLeft, 100, true, -1000, 10000, 100});
  F(TIntKey{"window", "top", &S::windowTop, 100, true, -1000, 10000, 100});
  F(TIntKey{"window", "width", &S::windowWidth, 1280, true, 320, 8000, 1280});
  F(TIntKey{"window", "height", &S::windowHeight, 800, true, 240, 8000, 800});
  F(TBoolKey{"window", "maximized", &S::windowMaximized, false});
  F(TIntKey{"canvas", "gripSize", &S::canvasGripSize, 5});
  F(TIntKey{"canvas", "osmode", &S::canvasOsmode, 575});
  F(TIntKey{"canvas", "osnapAperture", &S::canvasOsnapAperture, 15});
  F(TIntKey{"cursor", "crossSize", &S::cursorCrossSize, 50});
  F(TIntKey{"cursor", "pickSize", &S::cursorPickSize, 5});
  F(TIntKey{"colors", "background", &S::colorsBackground, 0});
  F(TIntKey{"colors", "snapColor", &S::colorsSnapColor, 65535});
  F(TBoolKey{"ruler", "visible", &S::rulerVisible, true});
  F(TIntKey{"ruler", "size", &S::rulerSize, 28});
  F(TIntKey{"ruler", "color", &S::rulerColor, ColorBtnFace});
  F(TIntKey{"ruler", "textColor", &S::rulerTextColor, 0});
  F(TIntKey{"ruler", "opacity", &S::rulerOpacity, 200});
  F(TBoolKey{"grid", "visible", &S::gridVisible, false});
  F(TDoubleKey{"grid", "size", &S::gridSize, 10.0});
  F(TIntKey{"grid", "major", &S::gridMajor, 5});
  F(TBoolKey{"grid", "text", &S::gridText, false});
  F(TIntKey{"grid", "style", &S::gridStyle, 0});
  F(TBoolKey{"ucsIcon", "visible", &S::ucsIconVisible, true});
  F(TBoolKey{"ucsIcon", "atOrigin", &S::ucsIconAtOrigin, true});
  F(TIntKey{"ucsIcon", "size", &S::ucsIconSize, 80});
  F(TIntKey{"ucsIcon", "corner", &S::ucsIconCorner, 0});
  F(TIntKey{"ucsIcon", "bgOpacity", &S::ucsIconBgOpacity, 80});
  F(TBoolKey{"viewCube", "visible", &S::viewCubeVisible, true});
  F(TIntKey{"viewCube", "corner", &S::viewCubeCorner, 2});
  F(TIntKey{"viewCube", "size", &S::viewCubeSize, 100});
  F(TBoolKey{"northArrow", "visible", &S::northArrowVisible, false});
  F(TIntKey{"northArrow", "style", &S::northArrowStyle, 0});
  F(TIntKey{"northArrow", "corner", &S::northArrowCorner, 1});
  F(TIntKey{"northArrow", "size", &S::northArrowSize, 48});
  F(TIntKey{"northArrow", "color", &S::northArrowColor, 0});
  F(TTextKey{"", "themeName", &S::themeName, "Zorvek Gray"});
  F(TBoolKey{"", "menuBarVisible", &S::menuBarVisible, true});
  F(TTextKey{"", "workspace", &S::workspace, "Velmo"});
  F(TMenuBarFlagsKey{"menuBarVisible."});
  F(TTextKey{"", "gpuMode", &S::gpuMode, "Auto"});
  F(TBoolKey{"", "debugLog", &S::debugLog, false});
  F(TBoolKey{"", "checkForUpdates", &S::checkForUpdates, true});
  F(TIntKey{"layout", "prospectorWidth", &S::layoutProspectorWidth, 220, true, 50, 4000, 220});
  F(TIntKey{"layout", "inspectorWidth", &S::layoutInspectorWidth, 360, true, 50, 4000, 360});
  F(TIntKey{"layout", "inspectorColWidth", &S::layoutInspectorColWidth, 150, true, 30, 4000, 140});
  F(TIntKey{"layout", "commandHeight", &S::layoutCommandHeight, 120, true, 50, 4000, 120});
  F(TDraftingKey{"drafting"});
  F(TSlotsKey<MaxRecentFiles>{"recentFiles", &S::recentFiles, &S::recentFileCount, true});
  F(TSlotsKey<MaxSupportPaths>{"supportPaths", &S::supportPaths, &S::supportPathCount, false});
  F(TTextListKey{"plotStyleSearchPaths", &S::plotStyleSearchPaths});
  F(TTextKey{"dwg", "preferredBackend", &S::dwgPreferredBackend, "native"});
  F(TTextKey{"dwg", "outputVersion", &S::dwgOutputVersion, "R2018"});
  F(TTextKey{"dwg", "surveyExport", &S::dwgSurveyExport, "labelled"});
  F(TTextKey{"templates", "default", &S::templatesDefault, ""});
  F(TTextKey{"templates", "userFolder", &S::templatesUserFolder, ""});
  F(TBoolKey{"mcp", "enabled", &S::mcpEnabled, false});
  F(TIntKey{"mcp", "port", &S::mcpPort, 47800, true, 1024, 65535, 47800});
  F(TTextKey{"mcp", "token", &S::mcpToken, "", {}, nullptr, true});
  // Off unless the user turns it on: it lets an AI client run commands and scripts.
  F(TBoolKey{"mcp", "allowScripts", &S::mcpAllowScripts, false});
  F(TIntKey{"quill", "left", &S::quillLeft, 100, true, -1000, 10000, 100});
  F(TIntKey{"quill", "top", &S::quillTop, 100, true, -1000, 10000, 100});
  F(TIntKey{"quill", "width", &S::quillWidth, 900, true, 320, 8000, 900});
  F(TIntKey{"quill", "height", &S::quillHeight, 700, true, 240, 8000, 700});
  F(TIntKey{"quill", "outputHeight", &S::quillOutputHeight, 180, true, 50, 4000, 180});
  F(TTextKey{"quill", "theme", &S::quillTheme, "light", {}, &S::quillThemeChosen});
  F(TBoolKey{"quill", "themeChosen", &S::quillThemeChosen, false});
  F(TBoolKey{"quill", "sidebarVisible", &S::quillSidebarVisible, true});
  F(TIntKey{"quill", "sidebarWidth", &S::quillSidebarWidth, 200, true, 80, 1200, 200});
  F(TTextKey{"quill", "activePanel", &S::quillActivePanel, "recent", {"recent", "snippets", "outline", "explorer"}});
  F(TTextKey{"quill", "explorerRoot", &S::quillExplorerRoot, ""});
  F(TTextKey{"quill", "editorFont", &S::quillEditorFont, ""});
  F(TIntKey{"quill", "editorFontSize", &S::quillEditorFontSize, 0, true, 0, 72, 0});
  F(TTextKey{"quill", "outputFont", &S::quillOutputFont, ""});
  F(TIntKey{"quill", "outputFontSize", &S::quillOutputFontSize, 0, true, 0, 72, 0});
  F(TSlotsKey<MaxRecentQuillFiles>{"recentQuillFiles", &S::recentQuillFiles, &S::recentQuillFileCount, true});
  F(TMapProvidersKey{"mapProviders"});
  F(TPluginStatesKey{"pluginStates"});
}

// The per-user configuration folder, $HOME/.config/Velmo, with a trailing
// "/"; created (mode 0700) like SettingsFilePath.
std::string SettingsFolder();

// Puts FileName at the top of the recent drawings (slot 0), removing an
// equal entry first; paths are compared exactly (on Linux names that differ in
// letter case are different files). An empty name changes nothing. With ten
// entries and a new name the oldest is dropped.
void AddRecentFile(TVelmoSettings& Settings, const std::string& FileName);

}  // namespace velmo

// Raised by SaveSettings when the file cannot be written.
class ESettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Clears the record and sets every default (the drafting block from the
// drafting-preference factory defaults).
void InitSettingsDefaults(TVelmoSettings& Settings);

// $HOME/.config/Velmo/settings.json ("/.config/Velmo/settings.json" with HOME
// empty). The folder is created with its missing parents (mode 0700) on
// every call.
std::string SettingsFilePath();

// The "templates" userFolder when set, else the settings folder (with its
// trailing delimiter) followed by "Templates".
std::string UserTemplatesFolder(const TVelmoSettings& Settings);

// Defaults, then the file at SettingsFilePath. Never raises. A file that is
// not JSON, whose root is not an object, or that cannot be read, is moved
// aside to "settings.json.bad-<timestamp>" and reported, so that the next save
// does not destroy it.
TSettingsLoadReport LoadSettings(TVelmoSettings& Settings);
// The same with an explicit file name.
TSettingsLoadReport LoadSettingsFile(TVelmoSettings& Settings, const std::string& FileName);

// Writes the whole file from the record, atomically (temporary file in the
// same folder, flushed and renamed over the target), mode 0600. Raises
// ESettingsError when the file cannot be written; the previous file is then
// left as it was.
void SaveSettings(const TVelmoSettings& Settings);
void SaveSettingsFile(const TVelmoSettings& Settings, const std::string& FileName);

// The JSON text SaveSettings writes (pretty-printed, two-blank indent).
std::string SettingsToJsonText(const TVelmoSettings& Settings);
// Applies a JSON text by the load rules onto a record that already holds its
// defaults; false when the text is not JSON or its root is not an object.
bool SettingsFromJsonText(TVelmoSettings& Settings, std::string_view Text);

// The flag stored under Name (ASCII case-insensitive), else Default.
bool GetMenuBarFlag(const TVelmoSettings& Settings, std::string_view Name, bool Default);
// Sets the flag of Name (ASCII case-insensitive); appends an entry when none
// matches.
void SetMenuBarFlag(TVelmoSettings& Settings, std::string_view Name, bool Value);
