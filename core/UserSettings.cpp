#include "core/UserSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "core/NumberText.h"
#include "core/PrivateFile.h"
#include "core/PrivateJsonFile.h"

using velmo::TBoolKey;
using velmo::TDoubleKey;
using velmo::TDraftingKey;
using velmo::TIntKey;
using velmo::TMapProvidersKey;
using velmo::TMenuBarFlagsKey;
using velmo::TPluginStatesKey;
using velmo::TSlotsKey;
using velmo::TTextKey;
using velmo::TTextListKey;

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSettingsFileName = "settings.json";

template <class T>
struct IsSlotsKey : std::false_type {};
template <std::size_t N>
struct IsSlotsKey<TSlotsKey<N>> : std::true_type {};

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i];
    char b = B[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// ===========================================================================
// Reading
// ===========================================================================

// A JSON number as a 32-bit integer. Ranged keys take only values inside the
// 32-bit range; the others also take 2^31 .. 2^32 - 1 as the colour with the
// same bits (0x8000000F written unsigned is the system button-face colour).
enum class TIntRead { Missing, Ok, OutOfRange };

TIntRead ReadInt(const Json& V, bool Wrap, std::int32_t& Out) {
  if (!V.is_number()) return TIntRead::Missing;
  std::int64_t n = 0;
  if (V.is_number_unsigned()) {
    const std::uint64_t u = V.get<std::uint64_t>();
    if (u > std::numeric_limits<std::uint32_t>::max()) return TIntRead::OutOfRange;
    n = static_cast<std::int64_t>(u);
  } else if (V.is_number_integer()) {
    n = V.get<std::int64_t>();
  } else {
    const double d = V.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 4294967295.0) return TIntRead::OutOfRange;
    n = velmo::RoundHalfEven(d);
  }
  if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
    Out = static_cast<std::int32_t>(n);
    return TIntRead::Ok;
  }
  if (Wrap && n > 0 && n <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
    Out = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
    return TIntRead::Ok;
  }
  return TIntRead::OutOfRange;
}

// The member Key of Object, nullptr when absent.
const Json* Member(const Json* Object, const char* Key) {
  if (Object == nullptr || !Object->is_object()) return nullptr;
  const auto it = Object->find(Key);
  return it == Object->end() ? nullptr : &*it;
}

TMapSource MapSourceFromJson(const Json& O) {
  TMapSource s;
  auto text = [&](const char* Key, std::string& Field) {
    if (const Json* v = Member(&O, Key); v != nullptr && v->is_string()) Field = v->get<std::string>();
  };
  auto integer = [&](const char* Key, std::int32_t& Field) {
    std::int32_t n = 0;
    if (const Json* v = Member(&O, Key); v != nullptr && ReadInt(*v, false, n) == TIntRead::Ok) Field = n;
  };
  text("name", s.Name);
  text("url", s.Url);
  text("attribution", s.Attribution);
  text("apiKey", s.ApiKey);
  text("subdomains", s.Subdomains);
  text("wmsLayers", s.WmsLayers);
  text("wmsFormat", s.WmsFormat);
  integer("minZoom", s.MinZoom);
  integer("maxZoom", s.MaxZoom);
  integer("tileSize", s.TileSize);
  integer("tileProjection", s.TileProjection);
  if (const Json* v = Member(&O, "builtIn"); v != nullptr && v->is_boolean()) s.BuiltIn = v->get<bool>();
  std::string type = "XYZ";
  text("providerType", type);
  s.ProviderType = type == "WMS" ? mptWMS : mptXYZ;
  return s;
}

// A list entry of an element that is no object: every field cleared.
TMapSource EmptyMapSource() {
  TMapSource s;
  s.MaxZoom = 0;
  s.TileSize = 0;
  s.TileProjection = 0;
  return s;
}

void ReadDrafting(TDraftingPrefs& D, const Json& Section) {
  velmo::ForEachDraftingUserField([&](const char* Key, auto Field, auto, auto, auto) {
    const Json* v = Member(&Section, Key);
    if (v == nullptr) return;
    using T = std::remove_reference_t<decltype(D.*Field)>;
    std::int32_t n = 0;
    if constexpr (std::is_same_v<T, bool>) {
      if (v->is_boolean())
        D.*Field = v->get<bool>();
      else if (ReadInt(*v, false, n) == TIntRead::Ok)
        D.*Field = n != 0;
    } else if constexpr (std::is_same_v<T, TCursorQuadrant>) {
      // Only the low two bits name a quadrant.
      if (ReadInt(*v, false, n) == TIntRead::Ok) D.*Field = static_cast<TCursorQuadrant>(n & 3);
    } else {
      if (ReadInt(*v, false, n) == TIntRead::Ok) D.*Field = n;
    }
  });
  // Selection cycling 2 was once written by mistake for 0; a file that says
  // so with "selCycleReset" keeps it.
  const Json* reset = Member(&Section, "selCycleReset");
  const bool resetDone = reset != nullptr && reset->is_boolean() && reset->get<bool>();
  if (!resetDone && D.selectionCycling == 2) D.selectionCycling = 0;
  ClampDraftingUserSettings(D);
}

// Applies the keys of Root onto S by the load rules.
class TLoader {
 public:
  TLoader(TVelmoSettings& S, const Json& Root) : s_(S), root_(Root) {}

  void operator()(const TIntKey& K) {
    if (K.Field == nullptr) return;  // "version" is not read
    const Json* v = Member(Section(K.Section), K.Key);
    if (v == nullptr) return;
    std::int32_t n = 0;
    switch (ReadInt(*v, !K.Ranged, n)) {
      case TIntRead::Missing:
        return;
      case TIntRead::Ok:
        s_.*K.Field = K.Ranged && (n < K.Min || n > K.Max) ? K.OutOfRange : n;
        return;
      case TIntRead::OutOfRange:
        if (K.Ranged) s_.*K.Field = K.OutOfRange;
        return;
    }
  }

  void operator()(const TBoolKey& K) {
    const Json* v = Member(Section(K.Section), K.Key);
    if (v != nullptr && v->is_boolean()) s_.*K.Field = v->get<bool>();
  }

  void operator()(const TDoubleKey& K) {
    const Json* v = Member(Section(K.Section), K.Key);
    if (v != nullptr && v->is_number()) {
      const double d = v->get<double>();
      if (std::isfinite(d)) s_.*K.Field = d;
    }
  }

  void operator()(const TTextKey& K) {
    const Json* v = Member(Section(K.Section), K.Key);
    if (v == nullptr || !v->is_string()) return;
    std::string text = v->get<std::string>();
    if (!K.Choices.empty()) {
      bool known = false;
      for (std::string_view c : K.Choices) known = known || text == c;
      if (!known) text = K.Default;
    }
    s_.*K.Field = std::move(text);
  }

  template <std::size_t N>
  void operator()(const TSlotsKey<N>& K) {
    const Json* v = Member(&root_, K.Key);
    if (v == nullptr || !v->is_array()) return;
    auto& slots = s_.*K.Slots;
    std::int32_t count = 0;
    for (auto& slot : slots) slot.clear();
    for (std::size_t i = 0; i < v->size() && i < N; ++i) {
      const Json& e = (*v)[i];
      if (!e.is_string()) continue;
      std::string text = e.get<std::string>();
      if (text.empty()) continue;
      slots[static_cast<std::size_t>(count++)] = std::move(text);
    }
    s_.*K.Count = count;
  }

  void operator()(const TTextListKey& K) {
    const Json* v = Member(&root_, K.Key);
    if (v == nullptr || !v->is_array()) return;
    auto& list = s_.*K.Field;
    list.clear();
    for (const Json& e : *v)
      if (e.is_string()) list.push_back(e.get<std::string>());
  }

  void operator()(const TMenuBarFlagsKey& K) {
    const std::string_view prefix = K.Prefix;
    for (auto it = root_.begin(); it != root_.end(); ++it) {
      const std::string& key = it.key();
      if (key.size() < prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
      if (!it.value().is_boolean()) continue;
      SetMenuBarFlag(s_, std::string_view(key).substr(prefix.size()), it.value().get<bool>());
    }
  }

  void operator()(const TDraftingKey& K) {
    const Json* v = Member(&root_, K.Section);
    if (v != nullptr && v->is_object()) ReadDrafting(s_.drafting, *v);
  }

  void operator()(const TMapProvidersKey& K) {
    const Json* v = Member(&root_, K.Key);
    if (v == nullptr || !v->is_array()) return;
    s_.mapProviders.clear();
    for (const Json& e : *v) s_.mapProviders.push_back(e.is_object() ? MapSourceFromJson(e) : EmptyMapSource());
    NormalizeMapSources(s_.mapProviders);
  }

  void operator()(const TPluginStatesKey& K) {
    s_.pluginStates.clear();
    const Json* v = Member(&root_, K.Key);
    if (v == nullptr || !v->is_array()) return;
    for (const Json& e : *v) {
      TPluginState p;
      if (e.is_object()) {
        if (const Json* id = Member(&e, "id"); id != nullptr && id->is_string()) p.Id = id->get<std::string>();
        if (const Json* b = Member(&e, "enabled"); b != nullptr && b->is_boolean()) p.Enabled = b->get<bool>();
        if (const Json* b = Member(&e, "consented"); b != nullptr && b->is_boolean()) p.Consented = b->get<bool>();
      }
      s_.pluginStates.push_back(std::move(p));
    }
  }

 private:
  // The root for "", else the section when it is an object.
  const Json* Section(const char* Name) const {
    if (Name[0] == '\0') return &root_;
    const Json* v = Member(&root_, Name);
    return v != nullptr && v->is_object() ? v : nullptr;
  }

  TVelmoSettings& s_;
  const Json& root_;
};

// ===========================================================================
// Writing
// ===========================================================================

class TWriter {
 public:
  TWriter(const TVelmoSettings& S, Json& Root) : s_(S), root_(Root) {}

  void operator()(const TIntKey& K) { Slot(K.Section, K.Key) = K.Field == nullptr ? K.Default : s_.*K.Field; }
  void operator()(const TBoolKey& K) { Slot(K.Section, K.Key) = s_.*K.Field; }
  void operator()(const TDoubleKey& K) { Slot(K.Section, K.Key) = s_.*K.Field; }
  void operator()(const TTextKey& K) { Slot(K.Section, K.Key) = s_.*K.Field; }

  template <std::size_t N>
  void operator()(const TSlotsKey<N>& K) {
    const std::int32_t count = std::clamp<std::int32_t>(s_.*K.Count, 0, static_cast<std::int32_t>(N));
    if (count == 0 && !K.WrittenWhenEmpty) return;
    Json a = Json::array();
    for (std::int32_t i = 0; i < count; ++i) a.push_back((s_.*K.Slots)[static_cast<std::size_t>(i)]);
    root_[K.Key] = std::move(a);
  }

  void operator()(const TTextListKey& K) {
    if ((s_.*K.Field).empty()) return;
    root_[K.Key] = s_.*K.Field;
  }

  void operator()(const TMenuBarFlagsKey& K) {
    for (const TMenuBarFlag& f : s_.menuBarFlags)
      if (!f.Name.empty()) root_[std::string(K.Prefix) + f.Name] = f.Visible;
  }

  void operator()(const TDraftingKey& K) {
    Json d = Json::object();
    const TDraftingPrefs& p = s_.drafting;
    velmo::ForEachDraftingUserField([&](const char* Key, auto Field, auto, auto, auto) {
      using T = std::remove_cvref_t<decltype(p.*Field)>;
      if constexpr (std::is_same_v<T, bool>)
        d[Key] = p.*Field;
      else
        d[Key] = static_cast<std::int32_t>(p.*Field);
      if (std::string_view(Key) == "selectionCycling") d["selCycleReset"] = true;
    });
    root_[K.Section] = std::move(d);
  }

  void operator()(const TMapProvidersKey& K) {
    Json a = Json::array();
    for (const TMapSource& m : s_.mapProviders) {
      Json o = Json::object();
      o["name"] = m.Name;
      o["url"] = m.Url;
      o["attribution"] = m.Attribution;
      o["minZoom"] = m.MinZoom;
      o["maxZoom"] = m.MaxZoom;
      o["apiKey"] = m.ApiKey;
      o["tileSize"] = m.TileSize;
      o["subdomains"] = m.Subdomains;
      o["builtIn"] = m.BuiltIn;
      o["tileProjection"] = m.TileProjection;
      o["providerType"] = m.ProviderType == mptWMS ? "WMS" : "XYZ";
      o["wmsLayers"] = m.WmsLayers;
      o["wmsFormat"] = m.WmsFormat;
      a.push_back(std::move(o));
    }
    root_[K.Key] = std::move(a);
  }

  void operator()(const TPluginStatesKey& K) {
    Json a = Json::array();
    for (const TPluginState& p : s_.pluginStates)
      a.push_back(Json{{"id", p.Id}, {"enabled", p.Enabled}, {"consented", p.Consented}});
    root_[K.Key] = std::move(a);
  }

 private:
  Json& Slot(const char* Section, const char* Key) {
    if (Section[0] == '\0') return root_[Key];
    return root_[Section][Key];
  }

  const TVelmoSettings& s_;
  Json& root_;
};

// ===========================================================================
// Defaults
// ===========================================================================

class TDefaulter {
 public:
  explicit TDefaulter(TVelmoSettings& S) : s_(S) {}

  void operator()(const TIntKey& K) {
    if (K.Field != nullptr) s_.*K.Field = K.Default;
  }
  void operator()(const TBoolKey& K) { s_.*K.Field = K.Default; }
  void operator()(const TDoubleKey& K) { s_.*K.Field = K.Default; }
  void operator()(const TTextKey& K) { s_.*K.Field = K.Default; }
  template <std::size_t N>
  void operator()(const TSlotsKey<N>& K) {
    for (auto& slot : s_.*K.Slots) slot.clear();
    s_.*K.Count = 0;
  }
  void operator()(const TTextListKey& K) { (s_.*K.Field).clear(); }
  void operator()(const TMenuBarFlagsKey&) { s_.menuBarFlags.clear(); }
  void operator()(const TDraftingKey&) { DefaultDraftingUserSettings(s_.drafting); }
  void operator()(const TMapProvidersKey&) { s_.mapProviders.clear(); }
  void operator()(const TPluginStatesKey&) { s_.pluginStates.clear(); }

 private:
  TVelmoSettings& s_;
};

}  // namespace

// ===========================================================================
// Public operations
// ===========================================================================

TVelmoSettings::TVelmoSettings() { InitSettingsDefaults(*this); }

void InitSettingsDefaults(TVelmoSettings& Settings) { velmo::ForEachSettingsKey(TDefaulter(Settings)); }

namespace velmo {

std::string SettingsFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = home != nullptr ? home : "";
  if (folder.empty() || folder.back() != '/') folder += '/';
  folder += ".config/Velmo";
  EnsurePrivateFolder(folder, true);
  return folder + "/";
}

void AddRecentFile(TVelmoSettings& Settings, const std::string& FileName) {
  if (FileName.empty()) return;
  auto& slots = Settings.recentFiles;
  std::int32_t count = std::clamp<std::int32_t>(Settings.recentFileCount, 0, MaxRecentFiles);
  for (std::int32_t i = 0; i < count; ++i) {
    if (slots[static_cast<std::size_t>(i)] != FileName) continue;
    for (std::int32_t j = i; j + 1 < count; ++j)
      slots[static_cast<std::size_t>(j)] = std::move(slots[static_cast<std::size_t>(j + 1)]);
    slots[static_cast<std::size_t>(--count)].clear();
    break;
  }
  for (std::int32_t i = std::min(count, MaxRecentFiles - 1); i >= 1; --i)
    slots[static_cast<std::size_t>(i)] = std::move(slots[static_cast<std::size_t>(i - 1)]);
  slots[0] = FileName;
  Settings.recentFileCount = std::min(count + 1, MaxRecentFiles);
}

}  // namespace velmo

std::string SettingsFilePath() { return velmo::SettingsFolder() + kSettingsFileName; }

std::string UserTemplatesFolder(const TVelmoSettings& Settings) {
  if (!Settings.templatesUserFolder.empty()) return Settings.templatesUserFolder;
  return velmo::SettingsFolder() + "Templates";
}

namespace {

// Applies a parsed root object by the load rules.
void ApplyRoot(TVelmoSettings& Settings, const Json& Root) {
  try {
    velmo::ForEachSettingsKey(TLoader(Settings, Root));
    // The workbench theme counts only when the user chose it.
    velmo::ForEachSettingsKey([&](const auto& K) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(K)>, TTextKey>)
        if (K.OnlyWhen != nullptr && !(Settings.*K.OnlyWhen)) Settings.*K.Field = K.Default;
    });
  } catch (const std::exception&) {
    // The values read so far stand.
  }
}

}  // namespace

bool SettingsFromJsonText(TVelmoSettings& Settings, std::string_view Text) {
  const Json root = Json::parse(Text.begin(), Text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  ApplyRoot(Settings, root);
  return true;
}

TSettingsLoadReport LoadSettingsFile(TVelmoSettings& Settings, const std::string& FileName) {
  InitSettingsDefaults(Settings);
  Json root;
  TSettingsLoadReport report =
      velmo::ReadPrivateJsonObject(FileName, "settings file", "the default settings are used", root);
  if (report.State == sfsLoaded) ApplyRoot(Settings, root);
  return report;
}

TSettingsLoadReport LoadSettings(TVelmoSettings& Settings) { return LoadSettingsFile(Settings, SettingsFilePath()); }

std::string SettingsToJsonText(const TVelmoSettings& Settings) {
  Json root = Json::object();
  velmo::ForEachSettingsKey(TWriter(Settings, root));
  // Text that is not UTF-8 (a path in another encoding) is written with
  // replacement characters rather than failing the whole save.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void SaveSettingsFile(const TVelmoSettings& Settings, const std::string& FileName) {
  try {
    velmo::WritePrivateJsonText(FileName, SettingsToJsonText(Settings));
  } catch (const std::exception& e) {
    throw ESettingsError(e.what());
  }
}

void SaveSettings(const TVelmoSettings& Settings) { SaveSettingsFile(Settings, SettingsFilePath()); }

bool GetMenuBarFlag(const TVelmoSettings& Settings, std::string_view Name, bool Default) {
  for (const TMenuBarFlag& f : Settings.menuBarFlags)
    if (SameTextAscii(f.Name, Name)) return f.Visible;
  return Default;
}

void SetMenuBarFlag(TVelmoSettings& Settings, std::string_view Name, bool Value) {
  for (TMenuBarFlag& f : Settings.menuBarFlags)
    if (SameTextAscii(f.Name, Name)) {
      f.Visible = Value;
      return;
    }
  Settings.menuBarFlags.push_back(TMenuBarFlag{std::string(Name), Value});
}
