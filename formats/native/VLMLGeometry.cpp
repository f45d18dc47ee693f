#include "formats/native/VLMLGeometry.h"

#include <cmath>
#include <numbers>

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

void ReadEllipseInto(pugi::xml_node Element, TCADEllipse& Ellipse) {
  Ellipse.RadiusX = DomGetFloat(Element, "radiusX", 1.0);
  Ellipse.RadiusY = DomGetFloat(Element, "radiusY", 0.5);
  Ellipse.Rotation = DomGetFloat(Element, "rotation", 0.0);
  Ellipse.SetCenter(DomReadPointChild(Element, "Center"));
  const double start = DomGetFloat(Element, "startParam", 0.0);
  double end = DomGetFloat(Element, "endParam", 2.0 * std::numbers::pi);
  // The DOM number text keeps 15 digits: a full turn written as 2 pi reads
  // back as 2 pi, not as the 15-digit number short of it.
  if (start == 0.0 && std::fabs(end - 2.0 * std::numbers::pi) < 1e-13) end = 2.0 * std::numbers::pi;
  Ellipse.SetArcAngles(start, end);
}

void ReadRectangleInto(pugi::xml_node Element, TCADRectangle& Rectangle) {
  Rectangle.ClearPoints();
  Rectangle.AddPoint(DomReadPointChild(Element, "P1"));
  Rectangle.AddPoint(DomReadPointChild(Element, "P2"));
  Rectangle.UpdateBounds();
}

void ReadArrowInto(pugi::xml_node Element, TCADArrow& Arrow) {
  Arrow.ClearPoints();
  Arrow.AddPoint(DomReadPointChild(Element, "Start"));
  Arrow.AddPoint(DomReadPointChild(Element, "End"));
  Arrow.ArrowStart = DomGetBool(Element, "arrowStart", false);
  Arrow.ArrowEnd = DomGetBool(Element, "arrowEnd", true);
  Arrow.ArrowSize = DomGetFloat(Element, "arrowSize", 5.0);
  Arrow.ArrowStyle = ArrowStyleFromName(DomGetAttr(Element, "arrowStyle", "Open")) == asFilled ? asFilled : asOpen;
  Arrow.UpdateBounds();
}

TPoint3D XLineDirPoint(const TPoint3D& P) { return P == TPoint3D{} ? TPoint3D{1.0, 0.0, 0.0} : P; }

void ReadXLineInto(pugi::xml_node Element, TCADXLine& XLine) {
  XLine.ClearPoints();
  XLine.AddPoint(DomReadPointChild(Element, "PassPoint"));
  XLine.AddPoint(XLineDirPoint(DomReadPointChild(Element, "DirPoint")));
  XLine.IsRay = DomGetBool(Element, "isRay", false);
  XLine.UpdateBounds();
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

// --- Ellipse ----------------------------------------------------------------------------

void WriteEllipseElement(pugi::xml_node Element, TCADEllipse& Ellipse) {
  DomSetAttr(Element, "type", "Ellipse");
  DomSetFloat(Element, "radiusX", Ellipse.RadiusX);
  DomSetFloat(Element, "radiusY", Ellipse.RadiusY);
  DomSetFloat(Element, "rotation", Ellipse.Rotation);
  DomSetFloat(Element, "startParam", Ellipse.StartParam);
  DomSetFloat(Element, "endParam", Ellipse.EndParam);
  DomWritePointChild(Element, "Center", Ellipse.GetCenter());
}

std::unique_ptr<TCADEllipse> ReadEllipseElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto ellipse = std::make_unique<TCADEllipse>(Canvas);
  velmo::ReadEllipseInto(Element, *ellipse);
  return ellipse;
}

void EmitEllipseElement(velmo::TVLMLTextWriter& Out, TCADEllipse& Ellipse) {
  std::string line = velmo::StreamEntityStart("Ellipse", Ellipse);
  velmo::StreamAppendAttr(line, "radiusX", StreamFloatText(Ellipse.RadiusX));
  velmo::StreamAppendAttr(line, "radiusY", StreamFloatText(Ellipse.RadiusY));
  velmo::StreamAppendAttr(line, "rotation", StreamFloatText(Ellipse.Rotation));
  velmo::StreamAppendAttr(line, "startParam", StreamFloatText(Ellipse.StartParam));
  velmo::StreamAppendAttr(line, "endParam", StreamFloatText(Ellipse.EndParam));
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "Center", Ellipse.GetCenter());
  Out.WriteLine("</Entity>");
}

// --- Rectangle --------------------------------------------------------------------------

void WriteRectangleElement(pugi::xml_node Element, TCADRectangle& Rectangle) {
  DomSetAttr(Element, "type", "Rectangle");
  DomWritePointChild(Element, "P1", Rectangle.GetPoint(0));
  DomWritePointChild(Element, "P2", Rectangle.GetPoint(1));
}

std::unique_ptr<TCADRectangle> ReadRectangleElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto rectangle = std::make_unique<TCADRectangle>(Canvas);
  velmo::ReadRectangleInto(Element, *rectangle);
  return rectangle;
}

void EmitRectangleElement(velmo::TVLMLTextWriter& Out, TCADRectangle& Rectangle) {
  Out.WriteLine(velmo::StreamEntityStart("Rectangle", Rectangle) + ">");
  StreamWritePointChild(Out, "P1", Rectangle.GetPoint(0));
  StreamWritePointChild(Out, "P2", Rectangle.GetPoint(1));
  Out.WriteLine("</Entity>");
}

// --- Arrow ------------------------------------------------------------------------------

void WriteArrowElement(pugi::xml_node Element, TCADArrow& Arrow) {
  DomSetAttr(Element, "type", "Arrow");
  DomWritePointChild(Element, "Start", Arrow.GetPoint(0));
  DomWritePointChild(Element, "End", Arrow.GetPoint(1));
  DomSetBool(Element, "arrowStart", Arrow.ArrowStart);
  DomSetBool(Element, "arrowEnd", Arrow.ArrowEnd);
  DomSetFloat(Element, "arrowSize", Arrow.ArrowSize);
  DomSetAttr(Element, "arrowStyle", ArrowStyleToName(Arrow.ArrowStyle));
}

std::unique_ptr<TCADArrow> ReadArrowElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto arrow = std::make_unique<TCADArrow>(Canvas);
  velmo::ReadArrowInto(Element, *arrow);
  return arrow;
}

void EmitArrowElement(velmo::TVLMLTextWriter& Out, TCADArrow& Arrow) {
  std::string line = velmo::StreamEntityStart("Arrow", Arrow);
  velmo::StreamAppendAttr(line, "arrowStart", Arrow.ArrowStart ? "true" : "false");
  velmo::StreamAppendAttr(line, "arrowEnd", Arrow.ArrowEnd ? "true" : "false");
  velmo::StreamAppendAttr(line, "arrowSize", StreamFloatText(Arrow.ArrowSize));
  velmo::StreamAppendAttr(line, "arrowStyle", ArrowStyleToName(Arrow.ArrowStyle));
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "Start", Arrow.GetPoint(0));
  StreamWritePointChild(Out, "End", Arrow.GetPoint(1));
  Out.WriteLine("</Entity>");
}

// --- Construction line ------------------------------------------------------------------

void WriteXLineElement(pugi::xml_node Element, TCADXLine& XLine) {
  DomSetAttr(Element, "type", "XLine");
  if (XLine.IsRay) DomSetAttr(Element, "isRay", "true");
  DomWritePointChild(Element, "PassPoint", XLine.GetPoint(0));
  DomWritePointChild(Element, "DirPoint", XLine.GetPoint(1));
}

std::unique_ptr<TCADXLine> ReadXLineElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto xline = std::make_unique<TCADXLine>(Canvas);
  velmo::ReadXLineInto(Element, *xline);
  return xline;
}

void EmitXLineElement(velmo::TVLMLTextWriter& Out, TCADXLine& XLine) {
  std::string line = velmo::StreamEntityStart("XLine", XLine);
  if (XLine.IsRay) velmo::StreamAppendAttr(line, "isRay", "true");
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "PassPoint", XLine.GetPoint(0));
  StreamWritePointChild(Out, "DirPoint", XLine.GetPoint(1));
  Out.WriteLine("</Entity>");
}
