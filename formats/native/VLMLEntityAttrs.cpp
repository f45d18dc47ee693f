#include "formats/native/VLMLEntityAttrs.h"

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace {

std::string LayerNameOf(const TDrawObject& Entity) { return Entity.Layer ? Entity.Layer->Name : std::string("0"); }

std::string JoinXData(const std::vector<std::string>& Lines) {
  std::string text;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += Lines[i];
  }
  return text;
}

// The annotative text, taken after the entity stored its current state.
std::string AnnoText(TDrawObject& Entity) {
  Entity.StoreCurrentAnnoRep();
  return Entity.Extra().AnnoReps->ToText();
}

std::string EntityName(const TDrawObject& Entity) {
  std::string name;
  Entity.GetName(name);
  return name;
}

// Older files name the fill by style instead of pattern.
std::string PatternOfHatchStyle(std::string_view Style) {
  struct TMap {
    const char* Style;
    const char* Pattern;
  };
  static constexpr TMap kMap[] = {{"solid", "SOLID"}, {"lines", "ANSI31"}, {"cross", "ANSI37"}, {"dots", "DOTS"}};
  std::string lower(Style);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (const TMap& m : kMap)
    if (lower == m.Style) return m.Pattern;
  return std::string();
}

// A Boolean that also reads numbers (0 false, any other true); true for
// anything unreadable.
bool ReadLenientBool(std::string_view Text) {
  std::string lower(Text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (lower == "false") return false;
  if (lower == "true") return true;
  std::int64_t n = 0;
  if (velmo::TryStrToInt(velmo::TrimView(Text), n)) return n != 0;
  return true;
}

// The drawing's layer named exactly Name. The drawing's name index ignores
// letter case; when it finds a layer spelled differently, a layer of the
// exact spelling is preferred, and the one found is taken when there is none.
TLayer* FindLayerExact(TCADCanvas& Canvas, const std::string& Name) {
  TLayer* found = Canvas.FindLayer(Name);
  if (!found || found->Name == Name) return found;
  const auto& layers = Canvas.DrawingVars->Layers;
  for (int i = 0; i < layers.Count(); ++i)
    if (layers[i]->Name == Name) return layers[i];
  return found;
}

}  // namespace

void DomWriteEntityAttrs(pugi::xml_node Element, TDrawObject& Entity) {
  DomSetAttr(Element, "handle", Entity.Handle);
  if (Entity.HasAnnoReps()) DomSetAttr(Element, "anno", AnnoText(Entity));
  DomSetAttr(Element, "name", EntityName(Entity));
  if (!Entity.Extra().Description.empty()) DomSetAttr(Element, "description", Entity.Extra().Description);
  DomSetInt(Element, "tag", static_cast<std::int64_t>(Entity.Extra().Tag));
  if (!Entity.Extra().Provider.empty()) DomSetAttr(Element, "provider", Entity.Extra().Provider);
  if (!Entity.Extra().ProviderArgs.empty()) DomSetAttr(Element, "providerArgs", Entity.Extra().ProviderArgs);
  DomSetAttr(Element, "layer", LayerNameOf(Entity));
  DomSetAttr(Element, "color", ColorToAttrText(Entity.Color));
  DomSetInt(Element, "lineWidth", Entity.Lineweight);
  DomSetAttr(Element, "lineType", LineTypeToName(Entity.LineType));
  if (!Entity.Extra().CustomLinetype.empty()) DomSetAttr(Element, "customLt", Entity.Extra().CustomLinetype);
  if (Entity.LinetypeScale != 1.0) DomSetFloat(Element, "ltScale", Entity.LinetypeScale);
  if (Entity.Extra().Thickness != 0.0) DomSetFloat(Element, "thickness", Entity.Extra().Thickness);
  DomSetBool(Element, "hatchVisible", Entity.Extra().FillVisible);
  DomSetAttr(Element, "hatchPatternName", Entity.Extra().FillPatternName);
  DomSetFloat(Element, "hatchAngle", Entity.Extra().FillAngle);
  DomSetFloat(Element, "hatchScale", Entity.Extra().FillScale);
  DomSetAttr(Element, "hatchColor", ColorToAttrText(Entity.Extra().FillColor));
  if (Entity.Extra().FillBgColor != -1)
    DomSetAttr(Element, "hatchBgColor", ColorToAttrText(Entity.Extra().FillBgColor));
  if (Entity.Extra().FillAlpha != 255) DomSetInt(Element, "hatchTransparency", Entity.Extra().FillAlpha);
  if (!Entity.Extra().FillTranspByLayer) DomSetAttr(Element, "hatchTranspByLayer", "false");
  if (!Entity.Extra().OwnerHandle.empty()) DomSetAttr(Element, "ownerHandle", Entity.Extra().OwnerHandle);
  if (!Entity.Extra().XData.empty()) DomSetAttr(Element, "xdata", JoinXData(Entity.Extra().XData));
}

std::string StreamThicknessAttr(TDrawObject& Entity) {
  std::string s;
  if (Entity.Extra().Thickness != 0.0)
    velmo::StreamAppendAttr(s, "thickness", StreamFloatText(Entity.Extra().Thickness));
  return s;
}

std::string StreamEntityAttrs(TDrawObject& Entity) {
  using velmo::StreamAppendAttr;
  std::string s;
  s.reserve(320);
  StreamAppendAttr(s, "handle", XmlEscapeText(Entity.Handle));
  StreamAppendAttr(s, "name", XmlEscapeText(EntityName(Entity)));
  StreamAppendAttr(s, "tag", velmo::IntToStr(static_cast<std::int64_t>(Entity.Extra().Tag)));
  StreamAppendAttr(s, "layer", XmlEscapeText(LayerNameOf(Entity)));
  StreamAppendAttr(s, "color", ColorToAttrText(Entity.Color));
  StreamAppendAttr(s, "lineWidth", velmo::IntToStr(Entity.Lineweight));
  StreamAppendAttr(s, "lineType", LineTypeToName(Entity.LineType));
  StreamAppendAttr(s, "customLt", XmlEscapeText(Entity.Extra().CustomLinetype));
  StreamAppendAttr(s, "ltScale", StreamFloatText(Entity.LinetypeScale));
  s += StreamThicknessAttr(Entity);
  StreamAppendAttr(s, "hatchVisible", Entity.Extra().FillVisible ? "true" : "false");
  StreamAppendAttr(s, "hatchPatternName", XmlEscapeText(Entity.Extra().FillPatternName));
  StreamAppendAttr(s, "hatchAngle", StreamFloatText(Entity.Extra().FillAngle));
  StreamAppendAttr(s, "hatchScale", StreamFloatText(Entity.Extra().FillScale));
  StreamAppendAttr(s, "hatchColor", ColorToAttrText(Entity.Extra().FillColor));
  if (Entity.Extra().FillBgColor != -1)
    StreamAppendAttr(s, "hatchBgColor", ColorToAttrText(Entity.Extra().FillBgColor));
  if (Entity.Extra().FillAlpha != 255)
    StreamAppendAttr(s, "hatchTransparency", velmo::IntToStr(Entity.Extra().FillAlpha));
  if (!Entity.Extra().FillTranspByLayer) StreamAppendAttr(s, "hatchTranspByLayer", "false");
  if (!Entity.Extra().Provider.empty()) StreamAppendAttr(s, "provider", XmlEscapeText(Entity.Extra().Provider));
  if (!Entity.Extra().ProviderArgs.empty())
    StreamAppendAttr(s, "providerArgs", XmlEscapeText(Entity.Extra().ProviderArgs));
  if (!Entity.Extra().Description.empty())
    StreamAppendAttr(s, "description", XmlEscapeText(Entity.Extra().Description));
  if (!Entity.Extra().OwnerHandle.empty())
    StreamAppendAttr(s, "ownerHandle", XmlEscapeText(Entity.Extra().OwnerHandle));
  if (!Entity.Extra().XData.empty()) StreamAppendAttr(s, "xdata", XmlEscapeText(JoinXData(Entity.Extra().XData)));
  if (Entity.HasAnnoReps()) StreamAppendAttr(s, "anno", XmlEscapeText(AnnoText(Entity)));
  return s;
}

void DomReadEntityAttrs(pugi::xml_node Element, TDrawObject& Entity, TCADCanvas* Canvas,
                        const velmo::TVLMLContext& Ctx) {
  // 1-2. Identity.
  Entity.SetHandle(DomGetAttr(Element, "handle", ""));
  Entity.SetExtra(&TDrawObject::TExtra::OwnerHandle, DomGetAttr(Element, "ownerHandle", ""));

  // 3. Extension data: "code|value" lines split at line feeds and unit
  // separators; only codes of 1000 and above are kept.
  const std::string xdata = DomGetAttr(Element, "xdata", "");
  if (!xdata.empty()) {
    std::size_t start = 0;
    while (start <= xdata.size()) {
      std::size_t end = xdata.find_first_of("\n\x1F", start);
      if (end == std::string::npos) end = xdata.size();
      int code = 0;
      std::string value;
      if (ParseXDataLine(std::string_view(xdata).substr(start, end - start), code, value)) Entity.AddXData(code, value);
      start = end + 1;
    }
  }

  // 4. A name that the kind's reader already set is kept.
  const std::string name = DomGetAttr(Element, "name", "");
  if (!name.empty() && EntityName(Entity).empty()) Entity.SetName(name);

  // 5-8.
  Entity.SetExtra(&TDrawObject::TExtra::Description, DomGetAttr(Element, "description", ""));
  Entity.SetExtra(&TDrawObject::TExtra::Tag, static_cast<std::intptr_t>(DomGetInt64(Element, "tag", 0)));
  const std::string anno = DomGetAttr(Element, "anno", "");
  if (!anno.empty()) Entity.SetAnnoReps(TAnnoReps::FromText(anno));
  Entity.SetExtra(&TDrawObject::TExtra::Provider, DomGetAttr(Element, "provider", ""));
  Entity.SetExtra(&TDrawObject::TExtra::ProviderArgs, DomGetAttr(Element, "providerArgs", ""));

  // 9-14. Drawing attributes. A missing line width reads as 1, which the
  // standard list turns into 0 (9 in a legacy file).
  Entity.Color = ColorFromAttrText(DomGetAttr(Element, "color", "ByLayer"));
  Entity.Lineweight = NormalizeReadLineWidth(Ctx, DomGetInt(Element, "lineWidth", 1));
  Entity.LineType = LineTypeFromName(DomGetAttr(Element, "lineType", "ByLayer"));
  Entity.SetExtra(&TDrawObject::TExtra::CustomLinetype, DomGetAttr(Element, "customLt", ""));
  Entity.SetLinetypeScale(DomGetFloat(Element, "ltScale", 1.0));
  Entity.SetExtra(&TDrawObject::TExtra::Thickness, DomGetFloat(Element, "thickness", 0.0));

  // 15-22. Inline fill.
  Entity.SetExtra(&TDrawObject::TExtra::FillVisible, DomGetBool(Element, "hatchVisible", false));
  std::string pattern = DomGetAttr(Element, "hatchPatternName", "");
  if (pattern.empty()) pattern = DomGetAttr(Element, "hatchPattern", "");
  if (pattern.empty()) pattern = PatternOfHatchStyle(DomGetAttr(Element, "hatchStyle", "None"));
  Entity.SetExtra(&TDrawObject::TExtra::FillPatternName, pattern);
  Entity.SetExtra(&TDrawObject::TExtra::FillAngle, DomGetFloat(Element, "hatchAngle", 0.0));
  if (DomGetAttr(Element, "hatchScale", "").empty() && !DomGetAttr(Element, "hatchSpacing", "").empty())
    Entity.SetExtra(&TDrawObject::TExtra::FillScale, DomGetFloat(Element, "hatchSpacing", 1.0));
  else
    Entity.SetExtra(&TDrawObject::TExtra::FillScale, DomGetFloat(Element, "hatchScale", 1.0));
  Entity.SetExtra(&TDrawObject::TExtra::FillColor, ColorFromAttrText(DomGetAttr(Element, "hatchColor", "000000")));
  const std::string bg = DomGetAttr(Element, "hatchBgColor", "");
  Entity.SetExtra(&TDrawObject::TExtra::FillBgColor, bg.empty() ? -1 : ColorFromAttrText(bg));
  const bool hasTransparency = !DomGetAttr(Element, "hatchTransparency", "").empty();
  Entity.SetExtra(&TDrawObject::TExtra::FillAlpha,
                  static_cast<std::uint8_t>(DomGetInt(Element, "hatchTransparency", 255) & 0xFF));
  const std::string byLayer = DomGetAttr(Element, "hatchTranspByLayer", "");
  Entity.SetExtra(&TDrawObject::TExtra::FillTranspByLayer,
                  byLayer.empty() ? !hasTransparency : ReadLenientBool(byLayer));

  // 23. Layer: a layer the drawing lacks is not created; its entities land
  // on layer "0".
  if (Canvas) {
    TLayer* layer = FindLayerExact(*Canvas, DomGetAttr(Element, "layer", "0"));
    if (!layer) layer = FindLayerExact(*Canvas, "0");
    if (!layer) layer = Canvas->GetOrCreateLayer("0");
    Entity.SetLayer(layer);
  }
}
