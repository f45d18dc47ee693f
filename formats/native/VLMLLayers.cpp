#include "formats/native/VLMLLayers.h"

#include <string_view>

#include "canvas/CADCanvas.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

using velmo::SameTextAscii;

namespace {

template <class F>
void ForEachChild(pugi::xml_node Parent, const char* Name, F&& Use) {
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::string_view(c.name()) == Name) Use(c);
}

const char* KindName(TPatternElementKind Kind) {
  switch (Kind) {
    case pekShape:
      return "shape";
    case pekText:
      return "text";
    default:
      return "dash";
  }
}

TPatternElementKind KindOf(std::string_view Text) {
  if (SameTextAscii(Text, "shape")) return pekShape;
  if (SameTextAscii(Text, "text")) return pekText;
  return pekDash;
}

}  // namespace

void WriteLayersSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  pugi::xml_node layers = Root.append_child("Layers");
  auto& list = Canvas.GetLayers();
  for (int i = 0; i < list.Count(); ++i) {
    const TLayer& l = *list[i];
    pugi::xml_node e = layers.append_child("Layer");
    DomSetAttr(e, "name", l.Name);
    DomSetAttr(e, "color", ColorToAttrText(l.Color));
    DomSetAttr(e, "lineType", LineTypeToName(l.LineType));
    if (!l.CustomLinetype.empty()) DomSetAttr(e, "customLt", l.CustomLinetype);
    DomSetInt(e, "lineWidth", l.Lineweight);
    DomSetBool(e, "visible", l.Visible);
    DomSetBool(e, "frozen", l.Frozen);
    DomSetBool(e, "locked", l.Locked);
    DomSetBool(e, "printable", l.Printable);
    if (l.NewVpFrozen) DomSetBool(e, "newVpFrozen", true);
    DomSetInt(e, "transparency", l.Transparency);
    DomSetAttr(e, "plotStyle", l.PlotStyle);
    DomSetAttr(e, "description", l.Description);
    if (!l.Material.empty()) DomSetAttr(e, "material", l.Material);
    if (l.Unreconciled) DomSetBool(e, "unreconciled", true);
  }
}

void ReadLayersSection(pugi::xml_node Layers, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  ForEachChild(Layers, "Layer", [&](pugi::xml_node e) {
    TLayer* l = Canvas.GetOrCreateLayer(DomGetAttr(e, "name", "0"));
    if (!l) return;
    l->Color = ColorFromAttrText(DomGetAttr(e, "color", "000000"));
    l->LineType = LineTypeFromName(DomGetAttr(e, "lineType", "ByLayer"));
    l->CustomLinetype = DomGetAttr(e, "customLt", "");
    const std::int32_t weight = NormalizeReadLineWidth(Ctx, DomGetInt(e, "lineWidth", 1));
    l->Lineweight = weight < 0 ? -3 : weight;
    l->SetOn(DomGetBool(e, "visible", true));
    l->SetFrozen(DomGetBool(e, "frozen", false));
    l->NewVpFrozen = DomGetBool(e, "newVpFrozen", false);
    l->SetLocked(DomGetBool(e, "locked", false));
    l->Printable = DomGetBool(e, "printable", true);
    l->SetTransparency(DomGetInt(e, "transparency", 0));
    l->PlotStyle = DomGetAttr(e, "plotStyle", "Normal");
    l->Description = DomGetAttr(e, "description", "");
    l->Material = DomGetAttr(e, "material", "");
    l->Unreconciled = DomGetBool(e, "unreconciled", false);
  });
}

void WriteLinetypesSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  TLinetypeList& list = Canvas.GetLinetypeList();
  pugi::xml_node linetypes = Root.append_child("Linetypes");
  for (int i = 0; i < list.Count(); ++i) {
    const TLinetypeEntry* lt = list[i];
    if (!lt || lt->Builtin) continue;
    pugi::xml_node e = linetypes.append_child("Linetype");
    DomSetAttr(e, "name", lt->Name);
    if (!lt->Description.empty()) DomSetAttr(e, "desc", lt->Description);
    for (const TPatternElement& p : lt->Elements) {
      pugi::xml_node c = e.append_child("E");
      DomSetAttr(c, "kind", KindName(p.Kind));
      DomSetFloat(c, "len", p.Length);
      if (p.Kind == pekDash) continue;
      DomSetFloat(c, "scale", p.Scale);
      DomSetFloat(c, "rot", p.Rotation);
      DomSetBool(c, "absRot", p.AbsoluteRotation);
      DomSetFloat(c, "ox", p.OffsetX);
      DomSetFloat(c, "oy", p.OffsetY);
      if (p.Kind == pekShape) {
        DomSetAttr(c, "shapeName", p.ShapeName);
        DomSetInt(c, "shapeNumber", p.ShapeNumber);
        DomSetAttr(c, "shapeFile", p.ShapeFile);
      } else {
        DomSetAttr(c, "text", p.Text);
        DomSetAttr(c, "style", p.TextStyle);
        DomSetBool(c, "upright", p.Upright);
      }
    }
  }
}

void ReadLinetypesSection(pugi::xml_node Root, TCADCanvas& Canvas) {
  const pugi::xml_node linetypes = DomFindChild(Root, "Linetypes");
  if (!linetypes) return;
  TLinetypeList& list = Canvas.GetLinetypeList();
  ForEachChild(linetypes, "Linetype", [&](pugi::xml_node e) {
    std::vector<TPatternElement> elements;
    ForEachChild(e, "E", [&](pugi::xml_node c) {
      TPatternElement p;
      p.Kind = KindOf(DomGetAttr(c, "kind", "dash"));
      p.Length = DomGetFloat(c, "len", 0.0);
      p.Scale = DomGetFloat(c, "scale", 1.0);
      p.Rotation = DomGetFloat(c, "rot", 0.0);
      p.AbsoluteRotation = DomGetBool(c, "absRot", false);
      p.OffsetX = DomGetFloat(c, "ox", 0.0);
      p.OffsetY = DomGetFloat(c, "oy", 0.0);
      p.ShapeName = DomGetAttr(c, "shapeName", "");
      p.ShapeNumber = DomGetInt(c, "shapeNumber", 0);
      p.ShapeFile = DomGetAttr(c, "shapeFile", "");
      p.Text = DomGetAttr(c, "text", "");
      p.TextStyle = DomGetAttr(c, "style", "");
      p.Upright = DomGetBool(c, "upright", false);
      elements.push_back(std::move(p));
    });
    const std::string name = DomGetAttr(e, "name", "");
    if (name.empty()) return;
    const std::string desc = DomGetAttr(e, "desc", "");
    TLinetypeEntry* existing = list.Find(name);
    if (!existing) {
      list.Add(new TLinetypeEntry(name, desc, elements, false));
    } else if (!existing->Builtin) {
      existing->Description = desc;
      existing->SetElements(elements);
    }
  });
}
