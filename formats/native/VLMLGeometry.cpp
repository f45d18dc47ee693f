#include "formats/native/VLMLGeometry.h"

#include <cmath>

#include "canvas/CADCanvas.h"
#include "formats/native/VLMLEntityAttrs.h"

namespace velmo {

std::string StreamEntityStart(std::string_view Type, TDrawObject& Entity) {
  std::string line = "<Entity type=\"";
  line += Type;
  line += '"';
  line += StreamEntityAttrs(Entity);
  return line;
}

bool IsDefaultNormal(const TPoint3D& Normal) {
  return std::fabs(Normal.X) <= 1e-9 && std::fabs(Normal.Y) <= 1e-9 && Normal.Z > 0.0;
}

void ReadLineInto(pugi::xml_node Element, TCADLine& Line) {
  Line.AddPoint(DomReadPointChild(Element, "Start"));
  Line.AddPoint(DomReadPointChild(Element, "End"));
}

void ReadPointInto(pugi::xml_node Element, TCADPoint& Point) {
  Point.AddPoint(DomReadPointChild(Element, "Pt"));
  Point.MarkerStyle = PointStyleFromName(DomGetAttr(Element, "pointStyle", "Dot"));
  Point.MarkerSize = DomGetFloat(Element, "pointSize", 0.0);
}

void ReadArcInto(pugi::xml_node Element, TCADArc& Arc) {
  Arc.AddPoint(DomReadPointChild(Element, "Start"));
  Arc.AddPoint(DomReadPointChild(Element, "Mid"));
  Arc.AddPoint(DomReadPointChild(Element, "End"));
  if (const pugi::xml_node n = DomFindChild(Element, "Normal")) Arc.SetNormal(DomReadPointAttrs(n));
  Arc.UpdateBounds();
}

void ReadCircleInto(pugi::xml_node Element, TCADCircle& Circle) {
  Circle.Radius = DomGetFloat(Element, "radius", 1.0);
  Circle.SetCenter(DomReadPointChild(Element, "Center"));
  if (const pugi::xml_node n = DomFindChild(Element, "Normal")) Circle.SetNormal(DomReadPointAttrs(n));
  Circle.UpdateBounds();
}

}  // namespace velmo

// --- Line -----------------------------------------------------------------------------

void WriteLineElement(pugi::xml_node Element, TCADLine& Line) {
  DomSetAttr(Element, "type", "Line");
  DomWritePointChild(Element, "Start", Line.GetPoint(0));
  DomWritePointChild(Element, "End", Line.GetPoint(1));
}

std::unique_ptr<TCADLine> ReadLineElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto line = std::make_unique<TCADLine>(Canvas);
  velmo::ReadLineInto(Element, *line);
  return line;
}

void EmitLineElement(velmo::TVLMLTextWriter& Out, TCADLine& Line) {
  Out.WriteLine(velmo::StreamEntityStart("Line", Line) + ">");
  StreamWritePointChild(Out, "Start", Line.GetPoint(0));
  StreamWritePointChild(Out, "End", Line.GetPoint(1));
  Out.WriteLine("</Entity>");
}

// --- Point ----------------------------------------------------------------------------

void WritePointElement(pugi::xml_node Element, TCADPoint& Point) {
  DomSetAttr(Element, "type", "Point");
  DomWritePointChild(Element, "Pt", Point.GetPoint(0));
  DomSetAttr(Element, "pointStyle", PointStyleToName(Point.MarkerStyle));
  DomSetFloat(Element, "pointSize", Point.MarkerSize);
}

std::unique_ptr<TCADPoint> ReadPointElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto point = std::make_unique<TCADPoint>(Canvas);
  velmo::ReadPointInto(Element, *point);
  return point;
}

void EmitPointElement(velmo::TVLMLTextWriter& Out, TCADPoint& Point) {
  std::string line = velmo::StreamEntityStart("Point", Point);
  velmo::StreamAppendAttr(line, "pointStyle", PointStyleToName(Point.MarkerStyle));
  velmo::StreamAppendAttr(line, "pointSize", StreamFloatText(Point.MarkerSize));
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "Position", Point.GetPoint(0));
  Out.WriteLine("</Entity>");
}

// --- Arc ------------------------------------------------------------------------------

void WriteArcElement(pugi::xml_node Element, TCADArc& Arc) {
  DomSetAttr(Element, "type", "Arc");
  DomWritePointChild(Element, "Start", Arc.GetPoint(0));
  DomWritePointChild(Element, "Mid", Arc.GetPoint(1));
  DomWritePointChild(Element, "End", Arc.GetPoint(2));
  if (!velmo::IsDefaultNormal(Arc.Normal)) DomWritePointChild(Element, "Normal", Arc.Normal);
}

std::unique_ptr<TCADArc> ReadArcElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto arc = std::make_unique<TCADArc>(Canvas);
  velmo::ReadArcInto(Element, *arc);
  return arc;
}

void EmitArcElement(velmo::TVLMLTextWriter& Out, TCADArc& Arc) {
  Out.WriteLine(velmo::StreamEntityStart("Arc", Arc) + ">");
  StreamWritePointChild(Out, "Start", Arc.GetPoint(0));
  StreamWritePointChild(Out, "Mid", Arc.GetPoint(1));
  StreamWritePointChild(Out, "End", Arc.GetPoint(2));
  if (!velmo::IsDefaultNormal(Arc.Normal)) StreamWritePointChild(Out, "Normal", Arc.Normal);
  Out.WriteLine("</Entity>");
}

// --- Circle ---------------------------------------------------------------------------

void WriteCircleElement(pugi::xml_node Element, TCADCircle& Circle) {
  DomSetAttr(Element, "type", "Circle");
  DomSetFloat(Element, "radius", Circle.Radius);
  DomWritePointChild(Element, "Center", Circle.GetCenter());
  if (!velmo::IsDefaultNormal(Circle.Normal)) DomWritePointChild(Element, "Normal", Circle.Normal);
}

std::unique_ptr<TCADCircle> ReadCircleElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto circle = std::make_unique<TCADCircle>(Canvas);
  velmo::ReadCircleInto(Element, *circle);
  return circle;
}

void EmitCircleElement(velmo::TVLMLTextWriter& Out, TCADCircle& Circle) {
  std::string line = velmo::StreamEntityStart("Circle", Circle);
  velmo::StreamAppendAttr(line, "radius", StreamFloatText(Circle.Radius));
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "Center", Circle.GetCenter());
  if (!velmo::IsDefaultNormal(Circle.Normal)) StreamWritePointChild(Out, "Normal", Circle.Normal);
  Out.WriteLine("</Entity>");
}
