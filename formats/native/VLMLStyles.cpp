#include "formats/native/VLMLStyles.h"

#include <memory>
#include <string_view>

#include "canvas/CADCanvas.h"
#include "formats/native/VLMLValues.h"
#include "render/GeometryStyle.h"
#include "render/TextStyle.h"

namespace {

template <class F>
void ForEachChild(pugi::xml_node Parent, const char* Name, F&& Use) {
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::string_view(c.name()) == Name) Use(c);
}

}  // namespace

void WriteTextStylesSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  const TCADTextStyleLibrary* library = Canvas.GetTextStyleLibrary();
  if (!library) return;
  pugi::xml_node section = Root.append_child("TextStyles");
  for (std::int32_t i = 0; i < library->Count(); ++i) {
    const TCADTextStyle& s = *library->GetItem(i);
    pugi::xml_node e = section.append_child("TextStyle");
    DomSetAttr(e, "name", s.Name);
    DomSetAttr(e, "description", s.Description);
    DomSetAttr(e, "fontName", s.FontName);
    DomSetFloat(e, "height", s.Height);
    DomSetFloat(e, "widthFactor", s.WidthFactor);
    DomSetFloat(e, "oblique", s.Oblique);
    DomSetAttr(e, "bold", s.Bold ? "True" : "False");
    DomSetAttr(e, "italic", s.Italic ? "True" : "False");
    DomSetBool(e, "backwards", s.Backwards);
    DomSetBool(e, "upsideDown", s.UpsideDown);
    DomSetBool(e, "vertical", s.Vertical);
    if (s.Annotative) DomSetAttr(e, "annotative", "true");
    if (s.MatchOrientation) DomSetAttr(e, "matchOrientation", "true");
    DomSetBool(e, "isSHX", s.IsSHX);
  }
}

void ReadTextStylesSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  TCADTextStyleLibrary* library = Canvas.GetTextStyleLibrary();
  if (!library) return;
  const pugi::xml_node section = DomFindChild(Root, "TextStyles");
  if (!section) {
    library->CreateDefaults();
    return;
  }
  library->Clear();
  ForEachChild(section, "TextStyle", [&](pugi::xml_node e) {
    auto s = std::make_unique<TCADTextStyle>();
    s->Name = DomGetAttr(e, "name", "Standard");
    s->Description = DomGetAttr(e, "description", "");
    s->FontName = DomGetAttr(e, "fontName", "Arial");
    s->Height = DomGetFloat(e, "height", 0.0);
    s->WidthFactor = DomGetFloat(e, "widthFactor", 1.0);
    s->Oblique = DomGetFloat(e, "oblique", 0.0);
    s->Bold = velmo::TextToBoolDef(DomGetAttr(e, "bold", ""), false);
    s->Italic = velmo::TextToBoolDef(DomGetAttr(e, "italic", ""), false);
    s->Backwards = DomGetBool(e, "backwards", false);
    s->UpsideDown = DomGetBool(e, "upsideDown", false);
    s->Vertical = DomGetBool(e, "vertical", false);
    s->Annotative = DomGetBool(e, "annotative", false);
    s->MatchOrientation = DomGetBool(e, "matchOrientation", false);
    s->IsSHX = DomGetBool(e, "isSHX", false);
    library->Add(std::move(s));
  });
  if (library->Count() == 0) library->CreateDefaults();
}

bool SectionUsesLegacyLineweights(pugi::xml_node Section) {
  const pugi::xml_attribute unit = Section.attribute("lineweightUnit");
  return !unit || std::string_view(unit.value()) != "100mm";
}

std::int32_t ReadSectionLineweight(pugi::xml_node Element, const char* Name, std::int32_t DefaultPixels,
                                   bool Legacy) {
  if (Legacy) return LineweightFromPixels(DomGetInt(Element, Name, DefaultPixels));
  const std::int32_t lw = DomGetInt(Element, Name, LineweightFromPixels(DefaultPixels));
  return lw >= 0 ? SnapToStandardLineweight(lw) : lw;
}
