#include "formats/native/VLMLShape.h"

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"

namespace velmo {

void ReadShapeInto(pugi::xml_node Element, TCADShape& Shape) {
  Shape.Size = DomGetFloat(Element, "size", 1.0);
  Shape.Rotation = DomGetFloat(Element, "rotation", 0.0);
  Shape.WidthFactor = DomGetFloat(Element, "widthFactor", 1.0);
  Shape.Oblique = DomGetFloat(Element, "oblique", 0.0);
  Shape.ShapeIndex = DomGetInt(Element, "shapeIndex", 0);
  Shape.ShapeName = DomGetAttr(Element, "shapeName", "");
  Shape.ShapeFile = DomGetAttr(Element, "shapeFile", "");
  Shape.SetInsertPoint(DomReadPointChild(Element, "Pt"));
}

std::unique_ptr<TCADShape> LoadShape(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto shape = std::make_unique<TCADShape>(Canvas, ReadChildPoint(Lines, "Pt"));
  shape->Size = S.Float("size", 1.0);
  shape->Rotation = S.Float("rotation", 0.0);
  shape->WidthFactor = S.Float("widthFactor", 1.0);
  shape->Oblique = S.Float("oblique", 0.0);
  shape->ShapeIndex = S.Int("shapeIndex", 0);
  shape->ShapeName = S.Attr("shapeName", "");
  shape->ShapeFile = S.Attr("shapeFile", "");
  shape->UpdateBounds();
  return shape;
}

}  // namespace velmo

void WriteShapeElement(pugi::xml_node Element, TCADShape& Shape) {
  DomSetAttr(Element, "type", "Shape");
  DomSetFloat(Element, "size", Shape.Size);
  DomSetFloat(Element, "rotation", Shape.Rotation);
  DomSetFloat(Element, "widthFactor", Shape.WidthFactor);
  DomSetFloat(Element, "oblique", Shape.Oblique);
  DomSetInt(Element, "shapeIndex", Shape.ShapeIndex);
  DomSetAttr(Element, "shapeName", Shape.ShapeName);
  DomSetAttr(Element, "shapeFile", Shape.ShapeFile);
  DomWritePointChild(Element, "Pt", Shape.GetInsertPoint());
}

std::unique_ptr<TCADShape> ReadShapeElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto shape = std::make_unique<TCADShape>(Canvas);
  velmo::ReadShapeInto(Element, *shape);
  return shape;
}

void EmitShapeElement(velmo::TVLMLTextWriter& Out, TCADShape& Shape) {
  std::string line = velmo::StreamEntityStart("Shape", Shape);
  velmo::StreamAppendAttr(line, "size", StreamFloatText(Shape.Size));
  velmo::StreamAppendAttr(line, "rotation", StreamFloatText(Shape.Rotation));
  velmo::StreamAppendAttr(line, "widthFactor", StreamFloatText(Shape.WidthFactor));
  velmo::StreamAppendAttr(line, "oblique", StreamFloatText(Shape.Oblique));
  velmo::StreamAppendAttr(line, "shapeIndex", velmo::IntToStr(Shape.ShapeIndex));
  velmo::StreamAppendAttr(line, "shapeName", XmlEscapeText(Shape.ShapeName));
  velmo::StreamAppendAttr(line, "shapeFile", XmlEscapeText(Shape.ShapeFile));
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "Pt", Shape.GetInsertPoint());
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADShape> StreamLoadShape(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return velmo::LoadShape(TStartTag(StartLine), Lines, Canvas);
}
