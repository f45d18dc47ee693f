#include "formats/native/VLMLEntities.h"

#include <span>
#include <string_view>

#include "canvas/CADCanvas.h"
#include "core/DrawObject.h"
#include "core/DrawObjectClasses.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"
#include "formats/native/VLMLHatch.h"
#include "formats/native/VLMLPolylines.h"

namespace {

using velmo::TVLMLContext;
using velmo::TVLMLTextWriter;

// One row of the type table.
struct TVLMLCodec {
  const char* TypeName;
  bool (*IsKind)(const TDrawObject& Entity);
  void (*Write)(pugi::xml_node Element, TDrawObject& Entity, const TVLMLContext& Ctx);
  void (*ReadInto)(pugi::xml_node Element, TDrawObject& Entity, const TVLMLContext& Ctx);
  void (*Emit)(TVLMLTextWriter& Out, TDrawObject& Entity, const TVLMLContext& Ctx);
};

template <class T>
bool IsKindOf(const TDrawObject& Entity) {
  return dynamic_cast<const T*>(&Entity) != nullptr;
}

// Adapters from the kinds' own signatures to the table's.
template <class T, void (*F)(pugi::xml_node, T&)>
void WriteAs(pugi::xml_node Element, TDrawObject& Entity, const TVLMLContext&) {
  F(Element, static_cast<T&>(Entity));
}
template <class T, void (*F)(pugi::xml_node, T&)>
void ReadAs(pugi::xml_node Element, TDrawObject& Entity, const TVLMLContext&) {
  F(Element, static_cast<T&>(Entity));
}
template <class T, void (*F)(TVLMLTextWriter&, T&)>
void EmitAs(TVLMLTextWriter& Out, TDrawObject& Entity, const TVLMLContext&) {
  F(Out, static_cast<T&>(Entity));
}

template <class T, void (*W)(pugi::xml_node, T&), void (*R)(pugi::xml_node, T&), void (*E)(TVLMLTextWriter&, T&)>
constexpr TVLMLCodec Row(const char* TypeName) {
  return TVLMLCodec{TypeName, &IsKindOf<T>, &WriteAs<T, W>, &ReadAs<T, R>, &EmitAs<T, E>};
}

// In the order in which the writer tests the classes.
const TVLMLCodec kCodecs[] = {
    Row<TCADPolyline, WritePolylineElement, velmo::ReadPolylineInto, EmitPolylineElement>("Polyline"),
    Row<TCADLine, WriteLineElement, velmo::ReadLineInto, EmitLineElement>("Line"),
    Row<TCADArc, WriteArcElement, velmo::ReadArcInto, EmitArcElement>("Arc"),
    Row<TCADCircle, WriteCircleElement, velmo::ReadCircleInto, EmitCircleElement>("Circle"),
    Row<TCADPoint, WritePointElement, velmo::ReadPointInto, EmitPointElement>("Point"),
    Row<TCADHatch, WriteHatchElement, velmo::ReadHatchInto, EmitHatchElement>("Hatch"),
};

const TVLMLCodec* CodecOfEntity(const TDrawObject& Entity) {
  for (const TVLMLCodec& c : kCodecs)
    if (c.IsKind(Entity)) return &c;
  return nullptr;
}

const TVLMLCodec* CodecOfType(std::string_view Type) {
  for (const TVLMLCodec& c : kCodecs)
    if (Type == c.TypeName) return &c;
  return nullptr;
}

}  // namespace

pugi::xml_node WriteEntityElement(pugi::xml_node Parent, TDrawObject& Entity, const velmo::TVLMLContext& Ctx) {
  pugi::xml_node element = Parent.append_child("Entity");
  DomWriteEntityAttrs(element, Entity);
  if (const TVLMLCodec* codec = CodecOfEntity(Entity))
    codec->Write(element, Entity, Ctx);
  else
    DomSetAttr(element, "type", "Unknown");
  return element;
}

std::unique_ptr<TDrawObject> ReadEntityElement(pugi::xml_node Element, TCADCanvas* Canvas,
                                               const velmo::TVLMLContext& Ctx) {
  const std::string type = DomGetAttr(Element, "type", "");
  const TVLMLCodec* codec = CodecOfType(type);
  if (!codec) return nullptr;
  std::unique_ptr<TDrawObject> entity = CreateDrawObjectByName(type, Canvas);
  // A registry entry of another class under this name cannot take the
  // kind's fields.
  if (!entity || !codec->IsKind(*entity)) return nullptr;
  codec->ReadInto(Element, *entity, Ctx);
  return entity;
}

void AddLoadedEntity(TCADCanvas& Canvas, TDrawObject* Entity, bool KeepLayer) {
  if (!Entity) return;
  TLayer* before = Entity->Layer;
  Canvas.AddObject(Entity);
  if (KeepLayer && before && Entity->Layer != before) Entity->SetLayer(before);
}

namespace velmo {

bool EmitEntityElement(TVLMLTextWriter& Out, TDrawObject& Entity, const TVLMLContext& Ctx) {
  const TVLMLCodec* codec = CodecOfEntity(Entity);
  if (!codec || !codec->Emit) return false;
  codec->Emit(Out, Entity, Ctx);
  return true;
}

std::string VLMLTypeName(const TDrawObject& Entity) {
  const TVLMLCodec* codec = CodecOfEntity(Entity);
  return codec ? codec->TypeName : "Unknown";
}

}  // namespace velmo
