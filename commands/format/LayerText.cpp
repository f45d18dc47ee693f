#include "commands/format/LayerText.h"

#include <algorithm>
#include <array>

#include "canvas/CADCanvas.h"
#include "commands/utility/CmdProps.h"
#include "core/Colors.h"
#include "core/NamePattern.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/Linetype.h"

namespace {

constexpr std::array<const char*, 7> kColorNames = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

}  // namespace

bool IsValidLayerName(const std::string& Name) {
  if (velmo::Trim(Name).empty() || Name.size() > 255) return false;
  return Name.find_first_of("<>/\\\":;?*|,=`") == std::string::npos;
}

bool IsNamePattern(const std::string& Name) { return velmo::HasWildcard(Name); }

std::string LayerColorText(std::int32_t Color) {
  for (int i = 1; i <= 255; ++i) {
    if (static_cast<std::int32_t>(ACIToRGB(i)) != Color) continue;
    if (i <= 7) return velmo::Format("%d (%s)", {i, kColorNames[static_cast<std::size_t>(i) - 1]});
    return std::to_string(i);
  }
  return velmo::Format("%d,%d,%d", {Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF});
}

std::string LayerLinetypeText(const TLayer& Layer) {
  if (!Layer.CustomLinetype.empty()) return Layer.CustomLinetype;
  const int index = static_cast<int>(Layer.LineType);
  return index >= 1 && index <= 8 ? LinetypeIndexName(index) : std::string("Continuous");
}

std::string LineweightText(std::int32_t Code) {
  if (Code < 0) return "Default";
  return FormatMillimetres(LineweightToMillimetres(Code)) + "mm";
}

std::string FormatMillimetres(double Value) { return velmo::FormatFixed(Value, 2); }

std::string ResolveLinetypeName(TCADCanvas* Canvas, const std::string& Text) {
  std::string t = velmo::Trim(Text);
  if (velmo::SameTextAscii(t, "DIVIDE")) t = "DashDotDot";
  if (velmo::SameTextAscii(t, "DOT")) t = "Dotted";
  for (int i = 1; i <= 8; ++i)
    if (velmo::SameTextAscii(t, LinetypeIndexName(i))) return LinetypeIndexName(i);
  if (Canvas == nullptr) return {};
  const TLinetypeEntry* entry = Canvas->DrawingVars->EnsureLinetypeLoaded(t);
  return entry != nullptr ? entry->Name : std::string();
}

void SetLayerLinetype(TLayer& Layer, const std::string& Name) {
  for (int i = 1; i <= 8; ++i) {
    if (!velmo::SameTextAscii(Name, LinetypeIndexName(i))) continue;
    Layer.LineType = static_cast<TLineType>(i);
    Layer.CustomLinetype.clear();
    return;
  }
  Layer.LineType = ltSolid;
  Layer.CustomLinetype = Name;
}

std::string MaterialDisplayName(const std::string& Material) { return Material.empty() ? "Global" : Material; }

std::string CurrentLayerName(const TCADCanvas* Canvas) {
  const TLayer* current = Canvas != nullptr ? Canvas->GetCurrentLayer() : nullptr;
  return current != nullptr ? current->Name : std::string("0");
}

void ResolveLayerList(TCADCanvas* Canvas, const std::string& Text, TLayerRefList& List,
                      std::vector<std::string>* Report) {
  if (Canvas == nullptr) return;
  const auto add = [&List](TLayer* Layer) {
    if (std::find(List.begin(), List.end(), Layer) == List.end()) List.push_back(Layer);
  };
  for (const std::string& item : velmo::SplitNameList(Text)) {
    if (IsNamePattern(item)) {
      bool any = false;
      for (TLayer* layer : Canvas->GetLayers())
        if (velmo::MatchesNamePattern(layer->Name, item)) {
          any = true;
          add(layer);
        }
      if (!any && Report != nullptr) Report->push_back("No matching layer names found.");
      continue;
    }
    if (TLayer* layer = Canvas->FindLayer(item))
      add(layer);
    else if (Report != nullptr)
      Report->push_back(velmo::Format("Cannot find layer \"%s\".", {item}));
  }
}

namespace velmo {

TMaterialNameHooks& MaterialNameHooks() {
  static TMaterialNameHooks hooks;
  return hooks;
}

}  // namespace velmo
