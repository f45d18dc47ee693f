#include "formats/native/VLMLStreamReaders.h"

#include <algorithm>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "entities/DrawObject.h"
#include "formats/native/VLMLGeometry.h"
#include "formats/native/VLMLHatch.h"
#include "formats/native/VLMLInsert.h"
#include "formats/native/VLMLPolylines.h"
#include "formats/native/VLMLShape.h"
#include "formats/native/VLMLSurfaces.h"
#include "formats/native/VLMLText.h"
#include "render/HatchPatterns.h"

namespace {

bool Contains(std::string_view Line, std::string_view Text) { return Line.find(Text) != std::string_view::npos; }

}  // namespace

// --- Line, arc, circle, point -------------------------------------------------------

namespace {

std::unique_ptr<TCADLine> LoadLine(const TStartTag&, TVLMLLines Lines, TCADCanvas* Canvas) {
  const TPoint3D end = ReadChildPoint(Lines, "End");
  const TPoint3D start = ReadChildPoint(Lines, "Start");
  return std::make_unique<TCADLine>(Canvas, start, end);
}

std::unique_ptr<TCADArc> LoadArc(const TStartTag&, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto arc = std::make_unique<TCADArc>(Canvas);
  arc->AddPoint(ReadChildPoint(Lines, "Start"));
  arc->AddPoint(ReadChildPoint(Lines, "Mid"));
  arc->AddPoint(ReadChildPoint(Lines, "End"));
  if (HasChildElement(Lines, "Normal")) arc->SetNormal(ReadChildPoint(Lines, "Normal"));
  return arc;
}

std::unique_ptr<TCADCircle> LoadCircle(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  const double radius = S.Float("radius", 1.0);
  auto circle = std::make_unique<TCADCircle>(Canvas, ReadChildPoint(Lines, "Center"), radius);
  if (HasChildElement(Lines, "Normal")) circle->SetNormal(ReadChildPoint(Lines, "Normal"));
  return circle;
}

std::unique_ptr<TCADPoint> LoadPoint(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  const TPoint3D p =
      HasChildElement(Lines, "Position") ? ReadChildPoint(Lines, "Position") : ReadChildPoint(Lines, "Pt");
  auto point = std::make_unique<TCADPoint>(Canvas, p);
  point->MarkerStyle = PointStyleFromName(S.Attr("pointStyle", "Dot"));
  point->MarkerSize = S.Float("pointSize", 0.0);
  return point;
}

std::unique_ptr<TCADEllipse> LoadEllipse(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto ellipse = std::make_unique<TCADEllipse>(Canvas, ReadChildPoint(Lines, "Center"), S.Float("radiusX", 1.0),
                                               S.Float("radiusY", 0.5), S.Float("rotation", 0.0));
  ellipse->SetArcAngles(S.Float("startParam", 0.0), S.Float("endParam", 2.0 * std::numbers::pi));
  return ellipse;
}

std::unique_ptr<TCADRectangle> LoadRectangle(const TStartTag&, TVLMLLines Lines, TCADCanvas* Canvas) {
  const TPoint3D p2 = ReadChildPoint(Lines, "P2");
  const TPoint3D p1 = ReadChildPoint(Lines, "P1");
  auto rectangle = std::make_unique<TCADRectangle>(Canvas, p1, p2);
  rectangle->UpdateBounds();
  return rectangle;
}

std::unique_ptr<TCADXLine> LoadXLine(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  const TPoint3D pass = ReadChildPoint(Lines, "PassPoint");
  const TPoint3D dir = velmo::XLineDirPoint(ReadChildPoint(Lines, "DirPoint"));
  auto xline = std::make_unique<TCADXLine>(Canvas, pass, dir);
  xline->IsRay = S.Bool("isRay", false);
  xline->UpdateBounds();
  return xline;
}

std::unique_ptr<TCADArrow> LoadArrow(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  const TPoint3D end = ReadChildPoint(Lines, "End");
  const TPoint3D start = ReadChildPoint(Lines, "Start");
  auto arrow = std::make_unique<TCADArrow>(Canvas, start, end);
  arrow->ArrowStart = S.Bool("arrowStart", false);
  arrow->ArrowEnd = S.Bool("arrowEnd", true);
  arrow->ArrowSize = S.Float("arrowSize", 5.0);
  arrow->ArrowStyle = ArrowStyleFromName(S.Attr("arrowStyle", "Open")) == asFilled ? asFilled : asOpen;
  arrow->UpdateBounds();
  return arrow;
}

std::int32_t StreamSplineSteps(const TStartTag& S, const char* Name) {
  const std::int32_t steps = S.Int(Name, 20);
  return (steps >= 1 && steps <= velmo::MaxSplineSteps) ? steps : 20;
}

std::unique_ptr<TCADSpline> LoadSpline(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto spline = std::make_unique<TCADSpline>(Canvas);
  spline->SetClosed(S.Bool("closed", false));
  spline->SetTension(S.Float("tension", 0.5));
  spline->SetSteps(StreamSplineSteps(S, "steps"));
  spline->ShowPoints = S.Bool("showPoints", false);
  ReadPointsList(Lines, *spline, false);
  velmo::ApplySplineNurbs(*spline, S.Bool("nurbs", false), S.Int("degree", 3), S.Attr("knots", ""),
                          S.Attr("weights", ""));
  spline->UpdateBounds();
  return spline;
}

std::unique_ptr<TCAD3DPolyline> Load3DPolyline(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto polyline = std::make_unique<TCAD3DPolyline>(Canvas);
  polyline->Closed = S.Bool("closed", false);
  polyline->SplineFlag = S.Bool("splineFlag", false);
  polyline->SplineSteps = StreamSplineSteps(S, "splineSteps");
  polyline->SplineType = S.Int("splineType", 6);
  ReadPointsList(Lines, *polyline, false);
  polyline->UpdateBounds();
  return polyline;
}

std::unique_ptr<TCADFace> Load3DFace(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  return StreamLoad3DFace(S.Line(), Lines, Canvas);
}

std::unique_ptr<TCADSolid> LoadSolid(const TStartTag&, TVLMLLines Lines, TCADCanvas* Canvas) {
  return StreamLoadSolid(Lines, Canvas);
}

std::unique_ptr<TCADWipeout> LoadWipeout(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  return StreamLoadWipeout(S.Line(), Lines, Canvas);
}

std::unique_ptr<TCADPolyfaceMesh> LoadPolyfaceMesh(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  return StreamLoadPolyfaceMesh(S.Line(), Lines, Canvas);
}

// --- Polyline ---------------------------------------------------------------------------

std::unique_ptr<TCADPolyline> LoadPolyline(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto p = std::make_unique<TCADPolyline>(Canvas);
  p->Closed = S.Bool("closed", false);
  p->SplineFlag = S.Bool("splineFlag", false);
  // A step count sizes the drawn curve: a hostile one reads as the default.
  const std::int32_t steps = S.Int("splineSteps", 20);
  p->SplineSteps = (steps >= 1 && steps <= velmo::MaxSplineSteps) ? steps : 20;
  p->ShowPoints = S.Bool("showPoints", false);
  ReadPointsList(Lines, *p, true);
  p->SetElevation(S.Float("elevation", 0.0));
  p->Heavy = S.Bool("heavy", false);
  p->SplineType = S.Int("splineType", 6);
  ApplyTangentsText(*p, S.Attr("tangents", ""));
  p->CurveFit = S.Bool("curveFit", false);
  if (!S.Attr("normalZ", "").empty())
    p->SetNormal(TPoint3D{S.Float("normalX", 0.0), S.Float("normalY", 0.0), S.Float("normalZ", 1.0)});
  velmo::ApplyWidthsText(*p, S.Attr("widths", ""));
  p->LinetypeGeneration = S.Bool("linetypeGen", false);
  return p;
}

}  // namespace

// --- Hatch ------------------------------------------------------------------------------

void ReadHatchChildren(TVLMLLines Lines, TCADHatch& Hatch) {
  TPoint3DArrayOfArray islands;
  TPoint3DArray current;
  bool inIsland = false;
  for (const std::string_view line : Lines) {
    if (Contains(line, "<HatchIslands")) {
      Hatch.IslandMode = std::clamp(GetRawInt(line, "mode", 0), 0, 2);
    } else if (Contains(line, "<HatchIsland>")) {
      current.clear();  // an island still open is dropped
      inIsland = true;
    } else if (Contains(line, "</HatchIsland>")) {
      if (inIsland) islands.push_back(std::move(current));
      current.clear();
      inIsland = false;
    } else if (inIsland && Contains(line, "<V ")) {
      current.push_back(
          TPoint3D{GetRawFloat(line, "x", 0.0), GetRawFloat(line, "y", 0.0), GetRawFloat(line, "z", 0.0)});
    } else if (Contains(line, "<HatchBulges")) {
      const std::vector<double> values = ParseNumberList(GetRawAttr(line, "values", ""));
      Hatch.SetBulgeCount(Hatch.PointCount());
      for (int i = 0; i < Hatch.BulgeCount(); ++i)
        Hatch.SetBulge(i, static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0);
    } else if (Contains(line, "<HatchGradient")) {
      Hatch.GradientName = GetRawAttr(line, "name", "LINEAR");
      Hatch.GradientAngle = GetRawFloat(line, "angle", 0.0);
      Hatch.GradientShift = GetRawFloat(line, "shift", 0.0);
      Hatch.GradientSingleColor = GetRawBool(line, "single", false);
      Hatch.GradientTint = GetRawFloat(line, "tint", 0.0);
      Hatch.GradientColor2 = ColorFromAttrText(GetRawAttr(line, "color2", "000000"));
    } else if (Contains(line, "<HatchOptions")) {
      Hatch.Associative = GetRawBool(line, "associative", false);
      Hatch.HatchDouble = GetRawBool(line, "double", false);
      Hatch.PatternType = GetRawInt(line, "patternType", 1);
      Hatch.Style = GetRawInt(line, "style", 1);
      Hatch.SetPatternOrigin(TPoint3D{GetRawFloat(line, "originX", 0.0), GetRawFloat(line, "originY", 0.0), 0.0});
    }
  }
  if (!islands.empty()) Hatch.SetLoops(islands, static_cast<int>(islands.size()));
}

namespace {

std::unique_ptr<TCADHatch> LoadHatch(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto hatch = std::make_unique<TCADHatch>(Canvas);
  ReadPointsList(Lines, *hatch, false);
  ReadHatchChildren(Lines, *hatch);

  // An embedded definition: a later HatchPattern replaces an earlier one.
  // Families and dashes are bounded as those of a pattern file are.
  std::unique_ptr<THatchPatternDef> def;
  for (const std::string_view line : Lines) {
    if (Contains(line, "<HatchPattern")) {
      def = THatchPatternDef::Create();
      def->Name = GetRawAttr(line, "name", "");
      def->Description = GetRawAttr(line, "desc", "");
    } else if (def && Contains(line, "<PatternLine")) {
      if (def->LineCount >= velmo::MaxPatternFamilies) continue;
      THatchPatternLine l;
      l.Angle = GetRawFloat(line, "a", 0.0);
      l.OriginX = GetRawFloat(line, "ox", 0.0);
      l.OriginY = GetRawFloat(line, "oy", 0.0);
      l.DeltaX = GetRawFloat(line, "dx", 0.0);
      l.DeltaY = GetRawFloat(line, "dy", 0.0);
      l.Dashes = ParseNumberList(GetRawAttr(line, "dashes", ""));
      if (l.Dashes.size() > static_cast<std::size_t>(velmo::MaxPatternDashes)) continue;
      def->AddLine(l);
    }
  }
  if (def) {
    hatch->SetPatternDef(std::move(def));
  } else {
    std::string name = S.Attr("hatchPatternName", "");
    if (name.empty()) name = S.Attr("hatchPattern", "");
    ApplyNamedHatchPattern(*hatch, name, hatch->GetMeasurement(), S.Float("hatchScale", 1.0),
                           S.Float("hatchAngle", 0.0));
  }
  return hatch;
}

}  // namespace

std::unique_ptr<TCADLine> StreamLoadLine(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadLine(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADArc> StreamLoadArc(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadArc(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADCircle> StreamLoadCircle(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadCircle(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADPoint> StreamLoadPoint(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadPoint(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADPolyline> StreamLoadPolyline(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadPolyline(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADEllipse> StreamLoadEllipse(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadEllipse(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADRectangle> StreamLoadRectangle(std::string_view StartLine, TVLMLLines Lines,
                                                   TCADCanvas* Canvas) {
  return LoadRectangle(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADXLine> StreamLoadXLine(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadXLine(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADArrow> StreamLoadArrow(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadArrow(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADSpline> StreamLoadSpline(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadSpline(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCAD3DPolyline> StreamLoad3DPolyline(std::string_view StartLine, TVLMLLines Lines,
                                                     TCADCanvas* Canvas) {
  return Load3DPolyline(TStartTag(StartLine), Lines, Canvas);
}
std::unique_ptr<TCADHatch> StreamLoadHatch(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return LoadHatch(TStartTag(StartLine), Lines, Canvas);
}

// --- Dispatch ---------------------------------------------------------------------------

namespace velmo {

namespace {

template <class T, std::unique_ptr<T> (*F)(const TStartTag&, TVLMLLines, TCADCanvas*)>
std::unique_ptr<TDrawObject> Reader(const TStartTag& Start, TVLMLLines Lines, TCADCanvas* Canvas) {
  return F(Start, Lines, Canvas);
}

struct TStreamRow {
  std::string_view Type;
  TStreamReader Read;
};

// The types in the order of the format's dispatch table.
constexpr TStreamRow kReaders[] = {
    {"Line", &Reader<TCADLine, LoadLine>},       {"Arc", &Reader<TCADArc, LoadArc>},
    {"Circle", &Reader<TCADCircle, LoadCircle>}, {"Polyline", &Reader<TCADPolyline, LoadPolyline>},
    {"Point", &Reader<TCADPoint, LoadPoint>},    {"Hatch", &Reader<TCADHatch, LoadHatch>},
    {"Shape", &Reader<TCADShape, velmo::LoadShape>},
    {"Text", &Reader<TCADText, velmo::LoadText>},
    {"MText", &Reader<TCADMText, velmo::LoadMText>},
    {"Spline", &Reader<TCADSpline, LoadSpline>},
    {"Ellipse", &Reader<TCADEllipse, LoadEllipse>},
    {"Rectangle", &Reader<TCADRectangle, LoadRectangle>},
    {"XLine", &Reader<TCADXLine, LoadXLine>},
    {"Arrow", &Reader<TCADArrow, LoadArrow>},
    {"3DFace", &Reader<TCADFace, Load3DFace>},
    {"Solid", &Reader<TCADSolid, LoadSolid>},
    {"3DPolyline", &Reader<TCAD3DPolyline, Load3DPolyline>},
    {"Wipeout", &Reader<TCADWipeout, LoadWipeout>},
    {"PolyfaceMesh", &Reader<TCADPolyfaceMesh, LoadPolyfaceMesh>},
    {"Insert", &Reader<TCADInsert, velmo::LoadInsert>},
};

}  // namespace

TStreamReader FindStreamReader(std::string_view Type) {
  for (const TStreamRow& r : kReaders)
    if (r.Type == Type) return r.Read;
  return nullptr;
}

std::unique_ptr<TDrawObject> StreamReadEntity(std::string_view Type, TVLMLLines Lines, TCADCanvas* Canvas) {
  if (Lines.empty()) return nullptr;
  const TStreamReader read = FindStreamReader(Type);
  return read ? read(TStartTag(Lines[0]), Lines, Canvas) : nullptr;
}

}  // namespace velmo
