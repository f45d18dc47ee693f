#include "formats/native/VLMLEntities.h"

#include <span>
#include <string_view>
#include <utility>

#include "canvas/CADCanvas.h"
#include "entities/CADBlock.h"
#include "entities/DrawObject.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"
#include "formats/native/VLMLHatch.h"
#include "formats/native/VLMLInsert.h"
#include "formats/native/VLMLPolylines.h"
#include "formats/native/VLMLShape.h"
#include "formats/native/VLMLSurfaces.h"
#include "formats/native/VLMLText.h"

namespace {

using velmo::TVLMLContext;
using velmo::TVLMLTextWriter;

// One row of the type table.
struct TVLMLCodec {
  const char* TypeName;
  TDrawObjectClass Create;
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
  return TVLMLCodec{TypeName, &CreateDrawObjectOf<T>, &IsKindOf<T>, &WriteAs<T, W>, &ReadAs<T, R>, &EmitAs<T, E>};
}

// In the order in which the writer tests the classes.
const TVLMLCodec kCodecs[] = {
    Row<TCADPolyline, WritePolylineElement, velmo::ReadPolylineInto, EmitPolylineElement>("Polyline"),
    Row<TCADLine, WriteLineElement, velmo::ReadLineInto, EmitLineElement>("Line"),
    Row<TCADArc, WriteArcElement, velmo::ReadArcInto, EmitArcElement>("Arc"),
    Row<TCADCircle, WriteCircleElement, velmo::ReadCircleInto, EmitCircleElement>("Circle"),
    Row<TCADPoint, WritePointElement, velmo::ReadPointInto, EmitPointElement>("Point"),
    Row<TCADHatch, WriteHatchElement, velmo::ReadHatchInto, EmitHatchElement>("Hatch"),
    Row<TCADShape, WriteShapeElement, velmo::ReadShapeInto, EmitShapeElement>("Shape"),
    Row<TCADText, WriteTextElement, velmo::ReadTextInto, EmitTextElement>("Text"),
    Row<TCADMText, WriteMTextElement, velmo::ReadMTextInto, EmitMTextElement>("MText"),
    Row<TCADSpline, WriteSplineElement, velmo::ReadSplineInto, EmitSplineElement>("Spline"),
    Row<TCADEllipse, WriteEllipseElement, velmo::ReadEllipseInto, EmitEllipseElement>("Ellipse"),
    Row<TCADRectangle, WriteRectangleElement, velmo::ReadRectangleInto, EmitRectangleElement>("Rectangle"),
    Row<TCADXLine, WriteXLineElement, velmo::ReadXLineInto, EmitXLineElement>("XLine"),
    Row<TCADArrow, WriteArrowElement, velmo::ReadArrowInto, EmitArrowElement>("Arrow"),
    Row<TCADFace, Write3DFaceElement, velmo::Read3DFaceInto, Emit3DFaceElement>("3DFace"),
    Row<TCADSolid, WriteSolidElement, velmo::ReadSolidInto, EmitSolidElement>("Solid"),
    Row<TCAD3DPolyline, Write3DPolylineElement, velmo::Read3DPolylineInto, Emit3DPolylineElement>("3DPolyline"),
    Row<TCADWipeout, WriteWipeoutElement, velmo::ReadWipeoutInto, EmitWipeoutElement>("Wipeout"),
    Row<TCADPolyfaceMesh, WritePolyfaceMeshElement, velmo::ReadPolyfaceMeshInto, EmitPolyfaceMeshElement>(
        "PolyfaceMesh"),
    Row<TCADInsert, WriteInsertElement, velmo::ReadInsertInto, EmitInsertElement>("Insert"),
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
  std::unique_ptr<TDrawObject> entity = codec->Create(Canvas);
  if (!entity) return nullptr;
  codec->ReadInto(Element, *entity, Ctx);
  return entity;
}

namespace {

template <class F>
void ForEachChildElement(pugi::xml_node Parent, const char* Name, F&& Use) {
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::string_view(c.name()) == Name) Use(c);
}

}  // namespace

void WriteBlocksElement(pugi::xml_node Parent, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  if (Canvas.BlockCount() == 0) return;
  pugi::xml_node blocks = Parent.append_child("Blocks");
  for (int i = 0; i < Canvas.BlockCount(); ++i) {
    TCADBlock& block = *Canvas.GetBlock(i);
    pugi::xml_node e = blocks.append_child("Block");
    DomSetAttr(e, "name", block.Name);
    DomSetFloat(e, "originX", block.Origin.X);
    DomSetFloat(e, "originY", block.Origin.Y);
    DomSetFloat(e, "originZ", block.Origin.Z);
    if (block.Flags != 0) DomSetInt(e, "flags", block.Flags);
    if (!block.XrefPath.empty()) DomSetAttr(e, "xrefPath", block.XrefPath);
    if (block.Annotative) DomSetAttr(e, "annotative", "true");
    if (block.MatchOrientation) DomSetAttr(e, "matchOrientation", "true");
    if (!block.Description.empty()) DomSetAttr(e, "description", block.Description);
    if (!block.Handle.empty()) DomSetAttr(e, "handle", block.Handle);
    pugi::xml_node entities = e.append_child("Entities");
    for (int k = 0; k < block.ObjectCount(); ++k) WriteEntityElement(entities, *block.Entities[k], Ctx);
  }
}

void ReadBlocksElement(pugi::xml_node BlocksElement, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  ForEachChildElement(BlocksElement, "Block", [&](pugi::xml_node e) {
    const TPoint3D origin{DomGetFloat(e, "originX", 0.0), DomGetFloat(e, "originY", 0.0),
                          DomGetFloat(e, "originZ", 0.0)};
    TCADBlock* block = Canvas.AddBlock(DomGetAttr(e, "name", ""), origin);
    if (!block) return;
    block->Flags = DomGetInt(e, "flags", 0);
    block->XrefPath = DomGetAttr(e, "xrefPath", "");
    block->Description = DomGetAttr(e, "description", "");
    block->Handle = DomGetAttr(e, "handle", "");
    block->Annotative = DomGetBool(e, "annotative", false);
    block->MatchOrientation = DomGetBool(e, "matchOrientation", false);
    ForEachChildElement(e, "Entities", [&](pugi::xml_node entities) {
      ForEachChildElement(entities, "Entity", [&](pugi::xml_node element) {
        std::unique_ptr<TDrawObject> entity = ReadEntityElement(element, &Canvas, Ctx);
        if (!entity) return;
        DomReadEntityAttrs(element, *entity, &Canvas, Ctx);
        block->AddObject(std::move(entity));
      });
    });
  });
}

void AddLoadedEntity(TCADCanvas& Canvas, std::unique_ptr<TDrawObject> Entity, bool KeepLayer) {
  if (!Entity) return;
  TDrawObject* const added = Entity.get();
  TLayer* before = added->Layer;
  Canvas.AddObject(std::move(Entity));
  if (KeepLayer && before && added->Layer != before) added->SetLayer(before);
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
