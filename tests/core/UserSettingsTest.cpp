#include "core/UserSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "core/NumberText.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using velmo::test::ReadFileText;
using velmo::test::ScopedEnv;
using velmo::test::TempDir;
using velmo::test::WriteFileText;

// HOME points at a temporary folder for every test here.
class UserSettingsTest : public ::testing::Test {
 protected:
  UserSettingsTest() : home_("HOME", tmp_.Path().string()) {}

  fs::path Folder() const { return tmp_.Path() / ".config" / "Velmo"; }
  fs::path File() const { return Folder() / "settings.json"; }
  void WriteSettings(const std::string& Text) {
    fs::create_directories(Folder());
    WriteFileText(File(), Text);
  }
  // Loads Text as the settings file.
  TVelmoSettings LoadText(const std::string& Text) {
    WriteSettings(Text);
    TVelmoSettings s;
    const TSettingsLoadReport r = LoadSettings(s);
    EXPECT_EQ(r.State, sfsLoaded) << Text;
    return s;
  }
  std::vector<fs::path> BackupFiles() const {
    std::vector<fs::path> out;
    if (!fs::exists(Folder())) return out;
    for (const auto& e : fs::directory_iterator(Folder()))
      if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) out.push_back(e.path());
    return out;
  }

  TempDir tmp_;
  ScopedEnv home_;
};

mode_t ModeOf(const fs::path& P) {
  struct stat st {};
  EXPECT_EQ(::stat(P.c_str(), &st), 0) << P;
  return st.st_mode & 07777;
}

// A value of every key that differs from its default and survives the load
// rules (inside the key's range, one of its choices).
void SetNonDefaults(TVelmoSettings& S) {
  int n = 0;
  velmo::ForEachSettingsKey([&](const auto& K) {
    using K_ = std::remove_cvref_t<decltype(K)>;
    ++n;
    if constexpr (std::is_same_v<K_, velmo::TIntKey>) {
      if (K.Field == nullptr) return;
      if (K.Ranged)
        S.*K.Field = K.Default < K.Max ? K.Default + 1 : K.Default - 1;
      else
        // Negative values are colours too; one near the bottom of the
        // range moves up instead.
        S.*K.Field = K.Default > std::numeric_limits<int>::min() + 1000 + n ? K.Default - 1000 - n
                                                                             : K.Default + 1000 + n;
    } else if constexpr (std::is_same_v<K_, velmo::TBoolKey>) {
      S.*K.Field = !K.Default;
    } else if constexpr (std::is_same_v<K_, velmo::TDoubleKey>) {
      S.*K.Field = K.Default * 2.5 + 0.125;
    } else if constexpr (std::is_same_v<K_, velmo::TTextKey>) {
      if (!K.Choices.empty())
        S.*K.Field = std::string(K.Choices.back());
      else
        S.*K.Field = std::string(K.Default) + "-\xC3\xA9t\xC3\xA9 \"quoted\" " + K.Key;
    } else if constexpr (std::is_same_v<K_, velmo::TTextListKey>) {
      S.*K.Field = {"/p/one", "", "/p/three"};
    } else if constexpr (std::is_same_v<K_, velmo::TMenuBarFlagsKey>) {
      S.menuBarFlags = {{"Civil", false}, {"Velmo", true}};
    } else if constexpr (std::is_same_v<K_, velmo::TDraftingKey>) {
      velmo::ForEachDraftingUserField([&](const char*, auto Field, auto, auto, auto Clamp) {
        using T = std::remove_cvref_t<decltype(S.drafting.*Field)>;
        if constexpr (std::is_same_v<T, bool>) {
          S.drafting.*Field = !(S.drafting.*Field);
        } else if constexpr (std::is_same_v<T, TCursorQuadrant>) {
          S.drafting.*Field = static_cast<TCursorQuadrant>((S.drafting.*Field + 1) & 3);
        } else if constexpr (std::is_same_v<decltype(Clamp), velmo::TIntClamp>) {
          const std::int32_t v = S.drafting.*Field;
          S.drafting.*Field = v < Clamp.Max ? v + 1 : v - 1;
        }
      });
    } else if constexpr (std::is_same_v<K_, velmo::TMapProvidersKey>) {
      TMapSource wms{
          "Cadastre", mptWMS,     "https://example.invalid/wms", "(c) someone", 3, 17, "KEY-1", 512, "abc", true, 2100,
          "parcels",  "image/png"};
      TMapSource xyz;
      xyz.Name = "Tiles";
      xyz.Url = "https://{s}.example.invalid/{z}/{x}/{y}.png";
      S.mapProviders = {wms, xyz};
    } else if constexpr (std::is_same_v<K_, velmo::TPluginStatesKey>) {
      S.pluginStates = {{"org.example.one", true, false}, {"org.example.two", false, true}};
    } else {
      // Slots: as many entries as the slots hold, newest first.
      auto& slots = S.*K.Slots;
      for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = std::string("/drawings/") + K.Key + "-" + velmo::IntToStr(i);
      S.*K.Count = static_cast<std::int32_t>(slots.size());
    }
  });
}

// ===========================================================================
// Defaults
// ===========================================================================

TEST_F(UserSettingsTest, NewRecordHoldsEveryDefaultOfTheKeyTable) {
  const TVelmoSettings s;
  velmo::ForEachSettingsKey([&](const auto& K) {
    using K_ = std::remove_cvref_t<decltype(K)>;
    if constexpr (std::is_same_v<K_, velmo::TIntKey>) {
      if (K.Field != nullptr) {
        EXPECT_EQ(s.*K.Field, K.Default) << K.Section << "." << K.Key;
      }
    } else if constexpr (std::is_same_v<K_, velmo::TBoolKey> || std::is_same_v<K_, velmo::TDoubleKey>) {
      EXPECT_EQ(s.*K.Field, K.Default) << K.Section << "." << K.Key;
    } else if constexpr (std::is_same_v<K_, velmo::TTextKey>) {
      EXPECT_EQ(s.*K.Field, K.Default) << K.Section << "." << K.Key;
    }
  });
  // A few defaults by hand: the ruler's system colour 0x8000000F is
  // 2147483663 - 2^32 as a signed 32-bit value.
  EXPECT_EQ(s.rulerColor, -2147483633);
  EXPECT_EQ(s.themeName, "Zorvek Gray");
  EXPECT_EQ(s.mcpPort, 47800);
  EXPECT_EQ(s.canvasOsmode, 575);
  EXPECT_EQ(s.recentFileCount, 0);
  EXPECT_TRUE(s.mapProviders.empty());
  // The drafting block: 63, 3, 1, 1, 0, 1, 1, 1, 31, 1, -1, 0, 0, 50, 0, 3,
  // 0, 0, 2, 25, 1 in field order.
  EXPECT_EQ(s.drafting.autoSnap, 63);
  EXPECT_EQ(s.drafting.qpMode, -1);
  EXPECT_EQ(s.drafting.qpDistance, 50);
  EXPECT_EQ(s.drafting.selCycleQuadrant, 2);
  EXPECT_EQ(s.drafting.selCycleDistance, 25);
  EXPECT_TRUE(s.drafting.selCycleTitleBar);
}

TEST_F(UserSettingsTest, InitSettingsDefaultsClearsEverything) {
  TVelmoSettings s;
  SetNonDefaults(s);
  InitSettingsDefaults(s);
  EXPECT_EQ(s, TVelmoSettings());
}

TEST_F(UserSettingsTest, MissingFileGivesDefaultsWithoutMessage) {
  TVelmoSettings s;
  SetNonDefaults(s);
  const TSettingsLoadReport r = LoadSettings(s);
  EXPECT_EQ(r.State, sfsMissing);
  EXPECT_TRUE(r.Message.empty());
  EXPECT_EQ(s, TVelmoSettings());
}

// ===========================================================================
// Round trip
// ===========================================================================

TEST_F(UserSettingsTest, EveryKeyRoundTripsWithNonDefaultValues) {
  TVelmoSettings saved;
  SetNonDefaults(saved);
  // Every simple key was changed.
  const TVelmoSettings defaults;
  velmo::ForEachSettingsKey([&](const auto& K) {
    using K_ = std::remove_cvref_t<decltype(K)>;
    if constexpr (std::is_same_v<K_, velmo::TIntKey> || std::is_same_v<K_, velmo::TBoolKey> ||
                  std::is_same_v<K_, velmo::TDoubleKey> || std::is_same_v<K_, velmo::TTextKey>) {
      if constexpr (std::is_same_v<K_, velmo::TIntKey>)
        if (K.Field == nullptr) return;
      EXPECT_NE(saved.*K.Field, defaults.*K.Field) << K.Key;
    }
  });
  SaveSettings(saved);
  TVelmoSettings loaded;
  EXPECT_EQ(LoadSettings(loaded).State, sfsLoaded);
  EXPECT_EQ(loaded, saved);

  // Every key is in the file at its place, sections as objects.
  const Json root = Json::parse(ReadFileText(File()));
  velmo::ForEachSettingsKey([&](const auto& K) {
    using K_ = std::remove_cvref_t<decltype(K)>;
    if constexpr (std::is_same_v<K_, velmo::TIntKey> || std::is_same_v<K_, velmo::TBoolKey> ||
                  std::is_same_v<K_, velmo::TDoubleKey> || std::is_same_v<K_, velmo::TTextKey>) {
      const Json& sec = K.Section[0] == '\0' ? root : root.at(K.Section);
      EXPECT_TRUE(sec.contains(K.Key)) << K.Section << "." << K.Key;
    }
  });
  EXPECT_EQ(root.at("version"), 1);
  EXPECT_TRUE(root.at("grid").at("size").is_number_float());
  EXPECT_EQ(root.at("drafting").at("selCycleReset"), true);
  EXPECT_TRUE(root.at("drafting").at("qpCollapse").is_boolean());
  EXPECT_EQ(root.at("menuBarVisible.Civil"), false);
  EXPECT_EQ(root.at("mapProviders").at(0).at("providerType"), "WMS");
}

TEST_F(UserSettingsTest, FileListsTheKeysInTheirOrder) {
  TVelmoSettings s;
  s.menuBarFlags = {{"Civil", true}};
  s.supportPathCount = 1;
  s.supportPaths[0] = "/support";
  s.plotStyleSearchPaths = {"/plot"};
  const Json root = Json::parse(SettingsToJsonText(s));
  std::vector<std::string> keys;
  for (auto it = root.begin(); it != root.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"version",
                                             "window",
                                             "canvas",
                                             "cursor",
                                             "colors",
                                             "ruler",
                                             "grid",
                                             "ucsIcon",
                                             "viewCube",
                                             "northArrow",
                                             "themeName",
                                             "menuBarVisible",
                                             "workspace",
                                             "menuBarVisible.Civil",
                                             "gpuMode",
                                             "debugLog",
                                             "checkForUpdates",
                                             "layout",
                                             "drafting",
                                             "recentFiles",
                                             "supportPaths",
                                             "plotStyleSearchPaths",
                                             "dwg",
                                             "templates",
                                             "mcp",
                                             "quill",
                                             "recentQuillFiles",
                                             "mapProviders",
                                             "pluginStates"};
  EXPECT_EQ(keys, expected);
  std::vector<std::string> canvas;
  for (auto it = root.at("canvas").begin(); it != root.at("canvas").end(); ++it) canvas.push_back(it.key());
  EXPECT_EQ(canvas, (std::vector<std::string>{"gripSize", "osmode", "osnapAperture"}));
  std::vector<std::string> map;
  TVelmoSettings withMap;
  withMap.mapProviders.emplace_back();
  const Json m = Json::parse(SettingsToJsonText(withMap)).at("mapProviders").at(0);
  for (auto it = m.begin(); it != m.end(); ++it) map.push_back(it.key());
  EXPECT_EQ(map, (std::vector<std::string>{"name", "url", "attribution", "minZoom", "maxZoom", "apiKey", "tileSize",
                                           "subdomains", "builtIn", "tileProjection", "providerType", "wmsLayers",
                                           "wmsFormat"}));
  // Two-blank indent.
  EXPECT_EQ(SettingsToJsonText(s).substr(0, 16), "{\n  \"version\": 1");
}

// ===========================================================================
// Load rules
// ===========================================================================

TEST_F(UserSettingsTest, OutOfRangeValuesAreReplaced) {
  struct Case {
    const char* Text;
    std::int32_t TVelmoSettings::*Field;
    std::int32_t Expected;
  };
  const Case cases[] = {
      {R"({"mcp":{"port":80}})", &TVelmoSettings::mcpPort, 47800},
      {R"({"mcp":{"port":65536}})", &TVelmoSettings::mcpPort, 47800},
      {R"({"mcp":{"port":1024}})", &TVelmoSettings::mcpPort, 1024},
      {R"({"layout":{"inspectorColWidth":10}})", &TVelmoSettings::layoutInspectorColWidth, 140},
      {R"({"layout":{}})", &TVelmoSettings::layoutInspectorColWidth, 150},
      {R"({"window":{"left":-1001}})", &TVelmoSettings::windowLeft, 100},
      {R"({"window":{"left":-1000}})", &TVelmoSettings::windowLeft, -1000},
      {R"({"window":{"width":319}})", &TVelmoSettings::windowWidth, 1280},
      {R"({"window":{"height":8001}})", &TVelmoSettings::windowHeight, 800},
      {R"({"window":{"height":1e12}})", &TVelmoSettings::windowHeight, 800},
      {R"({"quill":{"editorFontSize":73}})", &TVelmoSettings::quillEditorFontSize, 0},
      {R"({"quill":{"sidebarWidth":79}})", &TVelmoSettings::quillSidebarWidth, 200},
      {R"({"quill":{"outputHeight":4001}})", &TVelmoSettings::quillOutputHeight, 180},
      {R"({"quill":{"width":100}})", &TVelmoSettings::quillWidth, 900},
      // Mistyped values keep the default; a section that is not an object is
      // not read.
      {R"({"window":{"left":"5"}})", &TVelmoSettings::windowLeft, 100},
      {R"({"window":[{"left":5}]})", &TVelmoSettings::windowLeft, 100},
      // A colour written unsigned has the same bits as the signed one.
      {R"({"ruler":{"color":2147483663}})", &TVelmoSettings::rulerColor, -2147483633},
  };
  for (const Case& c : cases) {
    const TVelmoSettings s = LoadText(c.Text);
    EXPECT_EQ(s.*c.Field, c.Expected) << c.Text;
  }
  // The port rule leaves every other key at its default.
  TVelmoSettings expected;
  EXPECT_EQ(LoadText(R"({"mcp":{"port":80}})"), expected);
}

TEST_F(UserSettingsTest, SystemColourIsWrittenSignedAndReadBack) {
  TVelmoSettings s;
  s.northArrowColor = static_cast<std::int32_t>(0x8000000FU);
  SaveSettings(s);
  EXPECT_NE(ReadFileText(File()).find("\"color\": -2147483633"), std::string::npos);
  TVelmoSettings back;
  LoadSettings(back);
  EXPECT_EQ(back.northArrowColor, -2147483633);
}

TEST_F(UserSettingsTest, DraftingSectionRules) {
  // Without "selCycleReset", selection cycling 2 becomes 0; with it, 2 stays.
  EXPECT_EQ(LoadText(R"({"drafting":{"selectionCycling":2}})").drafting.selectionCycling, 0);
  EXPECT_EQ(LoadText(R"({"drafting":{"selectionCycling":2,"selCycleReset":false}})").drafting.selectionCycling, 0);
  EXPECT_EQ(LoadText(R"({"drafting":{"selectionCycling":2,"selCycleReset":true}})").drafting.selectionCycling, 2);
  // Clamps: autoSnap 0..63, qpMinRows 1..30, qpDistance 0..400; quadrants
  // keep their low two bits (7 & 3 = 3, -1 & 3 = 3, 6 & 3 = 2).
  const TVelmoSettings s = LoadText(
      R"({"drafting":{"autoSnap":99,"qpMinRows":0,"qpDistance":-5,"qpQuadrant":7,"selCycleQuadrant":6,
          "dynMode":-9,"qpCollapse":true,"selCycleTitleBar":false}})");
  EXPECT_EQ(s.drafting.autoSnap, 63);
  EXPECT_EQ(s.drafting.qpMinRows, 1);
  EXPECT_EQ(s.drafting.qpDistance, 0);
  EXPECT_EQ(s.drafting.qpQuadrant, 3);
  EXPECT_EQ(s.drafting.selCycleQuadrant, 2);
  EXPECT_EQ(s.drafting.dynMode, -3);
  EXPECT_TRUE(s.drafting.qpCollapse);
  EXPECT_FALSE(s.drafting.selCycleTitleBar);
  EXPECT_EQ(LoadText(R"({"drafting":{"qpQuadrant":-1}})").drafting.qpQuadrant, 3);
}

TEST_F(UserSettingsTest, StringListsSkipEmptyEntriesAndStopAtTheirSize) {
  TVelmoSettings s = LoadText(R"({"recentFiles":["/a.vlz","","/c.vlz"]})");
  EXPECT_EQ(s.recentFileCount, 2);
  EXPECT_EQ(s.recentFiles[0], "/a.vlz");
  EXPECT_EQ(s.recentFiles[1], "/c.vlz");
  // Of 15 entries only the non-empty ones among the first ten are taken:
  // entries 1..10 with 3 and 7 empty give 8 files.
  Json a = Json::array();
  for (int i = 1; i <= 15; ++i) a.push_back(i == 3 || i == 7 ? std::string() : "/f" + velmo::IntToStr(i));
  s = LoadText(Json{{"recentFiles", a}}.dump());
  EXPECT_EQ(s.recentFileCount, 8);
  EXPECT_EQ(s.recentFiles[2], "/f4");
  EXPECT_EQ(s.recentFiles[7], "/f10");
  // Support paths hold 32; plot-style paths keep every entry, empty ones too.
  Json many = Json::array();
  for (int i = 0; i < 40; ++i) many.push_back("/s" + velmo::IntToStr(i));
  s = LoadText(Json{{"supportPaths", many}, {"plotStyleSearchPaths", {"/x", "", "/y"}}}.dump());
  EXPECT_EQ(s.supportPathCount, 32);
  EXPECT_EQ(s.supportPaths[31], "/s31");
  EXPECT_EQ(s.plotStyleSearchPaths, (std::vector<std::string>{"/x", "", "/y"}));
}

TEST_F(UserSettingsTest, WorkbenchThemeAndPanelRules) {
  TVelmoSettings s = LoadText(R"({"quill":{"theme":"dark"}})");
  EXPECT_EQ(s.quillTheme, "light");
  EXPECT_FALSE(s.quillThemeChosen);
  s = LoadText(R"({"quill":{"theme":"dark","themeChosen":true}})");
  EXPECT_EQ(s.quillTheme, "dark");
  EXPECT_EQ(LoadText(R"({"quill":{"activePanel":"Outline"}})").quillActivePanel, "recent");
  EXPECT_EQ(LoadText(R"({"quill":{"activePanel":"outline"}})").quillActivePanel, "outline");
}

TEST_F(UserSettingsTest, PerNameMenuBarFlags) {
  TVelmoSettings s = LoadText(R"({"menuBarVisible.Civil":false,"menuBarVisible.Other":"no","menuBarVisible":false})");
  ASSERT_EQ(s.menuBarFlags.size(), 1u);
  EXPECT_EQ(s.menuBarFlags[0], (TMenuBarFlag{"Civil", false}));
  EXPECT_FALSE(s.menuBarVisible);
  // Names that differ in letter case set one flag; the later key wins and
  // the name stays as first stored.
  s = LoadText(R"({"menuBarVisible.Civil":false,"menuBarVisible.CIVIL":true})");
  ASSERT_EQ(s.menuBarFlags.size(), 1u);
  EXPECT_EQ(s.menuBarFlags[0], (TMenuBarFlag{"Civil", true}));
  const Json root = Json::parse(SettingsToJsonText(s));
  EXPECT_TRUE(root.contains("menuBarVisible.Civil"));
  EXPECT_FALSE(root.contains("menuBarVisible.CIVIL"));

  EXPECT_TRUE(GetMenuBarFlag(s, "civil", false));
  EXPECT_FALSE(GetMenuBarFlag(s, "Road", false));
  SetMenuBarFlag(s, "cIvIl", false);
  SetMenuBarFlag(s, "Road", true);
  ASSERT_EQ(s.menuBarFlags.size(), 2u);
  EXPECT_EQ(s.menuBarFlags[0], (TMenuBarFlag{"Civil", false}));
  EXPECT_EQ(s.menuBarFlags[1], (TMenuBarFlag{"Road", true}));
}

TEST_F(UserSettingsTest, MapProvidersAreCompletedAndNormalised) {
  const TVelmoSettings s = LoadText(R"({"mapProviders":[
      {"name":"Tiles","url":"u1"},
      {"name":"Tiles","url":"u2"},
      {"name":"Greece Ktimatologio Ortho","providerType":"WMS"},
      {"name":"Ktimatologio Orthophoto"},
      {"name":"Lower","providerType":"wms"}]})");
  ASSERT_EQ(s.mapProviders.size(), 3u);
  const TMapSource& t = s.mapProviders[0];
  EXPECT_EQ(t.Url, "u1");  // the first of two equal names stays
  EXPECT_EQ(t.ProviderType, mptXYZ);
  EXPECT_EQ(t.MinZoom, 0);
  EXPECT_EQ(t.MaxZoom, 18);
  EXPECT_EQ(t.TileSize, 256);
  EXPECT_EQ(t.TileProjection, 3857);
  EXPECT_FALSE(t.BuiltIn);
  EXPECT_EQ(s.mapProviders[1].Name, "Greece Ktimatologio Orthophoto");
  EXPECT_EQ(s.mapProviders[1].ProviderType, mptWMS);
  EXPECT_EQ(s.mapProviders[2].ProviderType, mptXYZ);  // only "WMS" exactly is WMS
}

TEST_F(UserSettingsTest, PluginStatesTakeObjectsAndLeaveEmptyEntriesForOthers) {
  const TVelmoSettings s = LoadText(R"({"pluginStates":[{"id":"a","enabled":true},5,{"consented":true}]})");
  ASSERT_EQ(s.pluginStates.size(), 3u);
  EXPECT_EQ(s.pluginStates[0], (TPluginState{"a", true, false}));
  EXPECT_EQ(s.pluginStates[1], TPluginState{});
  EXPECT_EQ(s.pluginStates[2], (TPluginState{"", false, true}));
}

TEST_F(UserSettingsTest, SaveDropsUnknownKeysAndEmptyOptionalLists) {
  TVelmoSettings s = LoadText(R"({"unknownKey":1,"supportPaths":["/s"],"plotStyleSearchPaths":["/p"]})");
  s.supportPathCount = 0;
  s.plotStyleSearchPaths.clear();
  SaveSettings(s);
  const Json root = Json::parse(ReadFileText(File()));
  EXPECT_FALSE(root.contains("unknownKey"));
  EXPECT_FALSE(root.contains("supportPaths"));
  EXPECT_FALSE(root.contains("plotStyleSearchPaths"));
  // These lists are always written.
  EXPECT_TRUE(root.at("recentFiles").is_array());
  EXPECT_TRUE(root.at("recentQuillFiles").is_array());
  EXPECT_TRUE(root.at("mapProviders").is_array());
  EXPECT_TRUE(root.at("pluginStates").is_array());
}

// ===========================================================================
// Malformed files are kept aside
// ===========================================================================

TEST_F(UserSettingsTest, MalformedFileIsReportedKeptAsideAndNotOverwritten) {
  struct Case {
    const char* Text;
    const char* Problem;
  };
  const Case cases[] = {
      {"{\"mcp\": {\"token\": \"TOKEN-abc123\", \"port\": 47801,,}", "is not valid JSON"},
      {"[1, 2, 3]", "does not hold a JSON object"},
      {"", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    for (const fs::path& b : BackupFiles()) fs::remove(b);
    WriteSettings(c.Text);
    TVelmoSettings s;
    s.mcpPort = 1234;
    const TSettingsLoadReport r = LoadSettings(s);
    EXPECT_EQ(r.State, sfsMalformed) << c.Text;
    EXPECT_EQ(s, TVelmoSettings()) << c.Text;
    EXPECT_NE(r.Message.find(c.Problem), std::string::npos) << r.Message;
    // The secret near the error never reaches the message.
    EXPECT_EQ(r.Message.find("TOKEN-abc123"), std::string::npos) << r.Message;
    ASSERT_FALSE(r.KeptAsPath.empty());
    EXPECT_NE(r.Message.find(r.KeptAsPath), std::string::npos);
    EXPECT_EQ(fs::path(r.KeptAsPath).parent_path(), Folder());
    EXPECT_EQ(fs::path(r.KeptAsPath).filename().string().rfind("settings.json.bad-", 0), 0u);
    EXPECT_EQ(ReadFileText(r.KeptAsPath), c.Text);
    EXPECT_FALSE(fs::exists(File()));

    // The next save writes a new file and leaves the kept one alone.
    SaveSettings(s);
    EXPECT_EQ(ReadFileText(r.KeptAsPath), c.Text);
    EXPECT_EQ(BackupFiles().size(), 1u);
  }
}

TEST_F(UserSettingsTest, SecondMalformedFileGetsItsOwnBackupName) {
  WriteSettings("{broken");
  TVelmoSettings s;
  const TSettingsLoadReport first = LoadSettings(s);
  WriteSettings("{broken again");
  const TSettingsLoadReport second = LoadSettings(s);
  ASSERT_FALSE(first.KeptAsPath.empty());
  ASSERT_FALSE(second.KeptAsPath.empty());
  EXPECT_NE(first.KeptAsPath, second.KeptAsPath);
  EXPECT_EQ(ReadFileText(first.KeptAsPath), "{broken");
  EXPECT_EQ(ReadFileText(second.KeptAsPath), "{broken again");
}

TEST_F(UserSettingsTest, SaveOverAMalformedFileKeepsItAside) {
  // A file that went bad after loading is not replaced either.
  WriteSettings("not json at all");
  SaveSettings(TVelmoSettings());
  ASSERT_EQ(BackupFiles().size(), 1u);
  EXPECT_EQ(ReadFileText(BackupFiles()[0]), "not json at all");
  TVelmoSettings s;
  EXPECT_EQ(LoadSettings(s).State, sfsLoaded);
}

TEST_F(UserSettingsTest, UnreadableSettingsPathIsKeptAside) {
  fs::create_directories(File());  // a folder where the file should be
  TVelmoSettings s;
  const TSettingsLoadReport r = LoadSettings(s);
  EXPECT_EQ(r.State, sfsUnreadable);
  EXPECT_FALSE(r.KeptAsPath.empty());
  EXPECT_TRUE(fs::is_directory(r.KeptAsPath));
  EXPECT_EQ(s, TVelmoSettings());
}

// ===========================================================================
// The file and its folder
// ===========================================================================

TEST_F(UserSettingsTest, PathFollowsHomeAndCreatesPrivateFolders) {
  EXPECT_EQ(SettingsFilePath(), (tmp_.Path() / ".config/Velmo/settings.json").string());
  {
    ScopedEnv slash("HOME", tmp_.Path().string() + "/");
    EXPECT_EQ(SettingsFilePath(), (tmp_.Path() / ".config/Velmo/settings.json").string());
  }
  EXPECT_EQ(ModeOf(tmp_.Path() / ".config"), 0700u);
  EXPECT_EQ(ModeOf(Folder()), 0700u);
}

TEST_F(UserSettingsTest, SavedFileIsPrivateAndExistingModesAreTightened) {
  SaveSettings(TVelmoSettings());
  EXPECT_EQ(ModeOf(File()), 0600u);
  EXPECT_EQ(ModeOf(Folder()), 0700u);

  // A file and folder that others could read are tightened by loading.
  ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
  ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
  TVelmoSettings s;
  EXPECT_EQ(LoadSettings(s).State, sfsLoaded);
  EXPECT_EQ(ModeOf(File()), 0600u);
  EXPECT_EQ(ModeOf(Folder()), 0700u);

  // Saving over a readable file leaves a private one.
  ASSERT_EQ(::chmod(File().c_str(), 0666), 0);
  SaveSettings(s);
  EXPECT_EQ(ModeOf(File()), 0600u);
}

TEST_F(UserSettingsTest, FailedWriteLeavesThePreviousFileIntact) {
  TVelmoSettings first;
  first.themeName = "First";
  SaveSettings(first);
  const std::string before = ReadFileText(File());

  TVelmoSettings second;
  second.themeName = "Second";
  second.mcpToken = std::string(100000, 'x');  // more than the file-size limit below
  {
    // The process may not write files beyond 4 KiB: the write fails.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    std::string message;
    try {
      SaveSettings(second);
    } catch (const ESettingsError& e) {
      raised = true;
      message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(message.find("xxxx"), std::string::npos);
  }
  EXPECT_EQ(ReadFileText(File()), before);
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(Folder())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(UserSettingsTest, SaveIntoAFolderThatCannotExistRaises) {
  WriteFileText(tmp_.Path() / "plain", "x");
  EXPECT_THROW(SaveSettingsFile(TVelmoSettings(), (tmp_.Path() / "plain" / "settings.json").string()), ESettingsError);
}

TEST_F(UserSettingsTest, UserTemplatesFolderFallsBackToTheSettingsFolder) {
  TVelmoSettings s;
  EXPECT_EQ(UserTemplatesFolder(s), (tmp_.Path() / ".config/Velmo/Templates").string());
  s.templatesUserFolder = "/my/templates";
  EXPECT_EQ(UserTemplatesFolder(s), "/my/templates");
}

// ===========================================================================
// Recent drawings
// ===========================================================================

TEST_F(UserSettingsTest, RecentFilesCompareNamesExactly) {
  TVelmoSettings s;
  velmo::AddRecentFile(s, "/d/Plan.vlz");
  velmo::AddRecentFile(s, "/d/plan.vlz");  // another file on Linux
  ASSERT_EQ(s.recentFileCount, 2);
  EXPECT_EQ(s.recentFiles[0], "/d/plan.vlz");
  EXPECT_EQ(s.recentFiles[1], "/d/Plan.vlz");
  velmo::AddRecentFile(s, "/d/Plan.vlz");  // moves to the top, no duplicate
  ASSERT_EQ(s.recentFileCount, 2);
  EXPECT_EQ(s.recentFiles[0], "/d/Plan.vlz");
  EXPECT_EQ(s.recentFiles[1], "/d/plan.vlz");
  velmo::AddRecentFile(s, "");
  EXPECT_EQ(s.recentFileCount, 2);
}

TEST_F(UserSettingsTest, RecentFilesDropTheOldestBeyondTen) {
  TVelmoSettings s;
  for (int i = 0; i < 11; ++i) velmo::AddRecentFile(s, "/f" + velmo::IntToStr(i));
  ASSERT_EQ(s.recentFileCount, 10);
  EXPECT_EQ(s.recentFiles[0], "/f10");
  EXPECT_EQ(s.recentFiles[9], "/f1");  // /f0 dropped
  velmo::AddRecentFile(s, "/f5");
  EXPECT_EQ(s.recentFileCount, 10);
  EXPECT_EQ(s.recentFiles[0], "/f5");
  EXPECT_EQ(s.recentFiles[5], "/f6");
  EXPECT_EQ(s.recentFiles[6], "/f4");
}

}  // namespace
