#include "commands/query/QueryKinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/query/CmdQueryList.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADText.h"

namespace velmo {
namespace {

// --- Line -----------------------------------------------------------------------------------

void ListLine(TListCmd& C, TDrawObject& E) {
  auto& line = static_cast<TCADLine&>(E);
  if (line.PointCount() < 2) return;
  const TPoint3D a = line.GetPoint(0), b = line.GetPoint(1);
  TPoint3D d{};
  if (TCADCanvas* canvas = C.Canvas()) {
    canvas->WorldToUcsVector(PointSub(b, a), d);
  } else {
    d = PointSub(b, a);
  }
  C.Line("  From:         ", C.P(a));
  C.Line("  To:           ", C.P(b));
  C.Line("  Length:       ", C.L(line.GetLength()));
  C.Line("  Angle in XY:  ", C.D(std::atan2(d.Y, d.X)));
  C.Line("  Delta:        ", "(" + C.L(d.X) + ", " + C.L(d.Y) + ", " + C.L(d.Z) + ")");
}

bool Always(TDrawObject& /*E*/) { return true; }
bool Never(TDrawObject& /*E*/) { return false; }

// --- Circle ---------------------------------------------------------------------------------

void ListCircle(TListCmd& C, TDrawObject& E) {
  auto& circle = static_cast<TCADCircle&>(E);
  C.Line("  Center:       ", C.P(circle.GetCenter()));
  C.Line("  Radius:       ", C.L(circle.Radius));
  C.Line("  Diameter:     ", C.L(2.0 * circle.Radius));
  C.Line("  Circumference:", C.L(circle.GetCircumference()));
  C.Line("  Area:         ", C.L(circle.GetArea()));
}

bool CircleArea(TDrawObject& E, double& Area, double& Perimeter, bool& Closed) {
  auto& circle = static_cast<TCADCircle&>(E);
  Area = circle.GetArea();
  Perimeter = circle.GetCircumference();
  Closed = true;
  return true;
}

bool CircleMass(TDrawObject& E, TMassSegArray& Segs, TBox2D& Box) {
  auto& circle = static_cast<TCADCircle&>(E);
  const TPoint3D c = circle.GetCenter();
  return MassSegmentsOfCircle(c.X, c.Y, circle.Radius, Segs, Box);
}

// --- Arc --------------------------------------------------------------------------------------

void ListArc(TListCmd& C, TDrawObject& E) {
  auto& arc = static_cast<TCADArc&>(E);
  if (arc.PointCount() < 3) return;
  TCADCanvas* canvas = C.Canvas();
  auto ucs = [canvas](double A) { return canvas != nullptr ? canvas->WorldAngleToUcs(A) : A; };
  C.Line("  Center:       ", C.P(arc.GetCenter()));
  C.Line("  Radius:       ", C.L(arc.GetRadius()));
  C.Line("  Start point:  ", C.P(arc.GetPoint(0)));
  C.Line("  End point:    ", C.P(arc.GetPoint(2)));
  C.Line("  Start angle:  ", C.D(ucs(arc.GetStartAngle())));
  C.Line("  End angle:    ", C.D(ucs(arc.GetEndAngle())));
  C.Line("  Length:       ", C.L(arc.GetLength()));
  C.Line("  Area:         ", C.L(arc.GetSectorArea()));
}

// --- Polyline -----------------------------------------------------------------------------------

void ListPolyline(TListCmd& C, TDrawObject& E) {
  auto& pl = static_cast<TCADPolyline&>(E);
  C.Line("  Closed:       ", pl.Closed ? "Yes" : "No");
  if (pl.SplineFlag) C.Line("  Type:         spline-fit polyline", "");
  if (pl.Elevation != 0.0) C.Line("  Elevation:    ", C.L(pl.Elevation));
  C.Line("  Length:       ", C.L(pl.GetLength()));
  C.Line("  Area:         ", C.L(pl.GetArea()));
  const int n = pl.PointCount();
  C.Line("  Vertices:     ", IntToStr(n));
  std::string line;
  for (int i = 0; i < n; ++i) {
    line = "    [";
    line += IntToStr(i + 1);
    line += "]  ";
    line += C.P2(pl.GetPoint(i));
    const double bulge = pl.GetBulge(i);
    if (std::fabs(bulge) > 1e-12) {
      line += "   bulge ";
      line += FormatFixed(bulge, 4);
    }
    C.Line(line, "");
  }
}

bool PolylineArea(TDrawObject& E, double& Area, double& Perimeter, bool& Closed) {
  auto& pl = static_cast<TCADPolyline&>(E);
  if (pl.PointCount() < 2) return false;
  Area = std::fabs(pl.GetArea());
  Perimeter = pl.GetLength();
  Closed = pl.Closed;
  return true;
}

bool PolylineMass(TDrawObject& E, TMassSegArray& Segs, TBox2D& Box) {
  auto& pl = static_cast<TCADPolyline&>(E);
  Segs.clear();
  const int count = pl.PointCount();
  if (count < 2) return false;
  const TPoint3D first = pl.GetPoint(0), last = pl.GetPoint(count - 1);
  // An open polyline encloses nothing, unless its ends meet.
  if (!pl.Closed && std::hypot(last.X - first.X, last.Y - first.Y) > 1e-9) return false;
  if (!pl.SplineFlag && !pl.CurveFit) {
    const int n = pl.Closed ? count : count - 1;
    Segs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const TPoint3D p = pl.GetPoint(i);
      const TMassSeg seg = MassSegmentFromBulge(p, pl.GetPoint((i + 1) % count), pl.GetBulge(i));
      ExtendBox2D(Box, p.X, p.Y);
      if (seg.Kind == 1) ExtendBoxByArc(Box, seg);
      Segs.push_back(seg);
    }
    return true;
  }
  TPoint3DArray pts;
  pl.GetTessellation(pts);
  if (pts.size() <= 2) return false;
  Segs.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    Segs.push_back(MassSegmentFromBulge(pts[i], pts[(i + 1) % pts.size()], 0.0));
    ExtendBox2D(Box, pts[i].X, pts[i].Y);
  }
  return true;
}

bool PolylineStraight(TDrawObject& E) {
  auto& pl = static_cast<TCADPolyline&>(E);
  return !pl.HasBulges() && !pl.SplineFlag && !pl.CurveFit;
}

bool PolylineClosed(TDrawObject& E) { return static_cast<TCADPolyline&>(E).Closed; }

// --- Ellipse --------------------------------------------------------------------------------------

void ListEllipse(TListCmd& C, TDrawObject& E) {
  auto& ellipse = static_cast<TCADEllipse&>(E);
  C.Line("  Center:       ", C.P(ellipse.GetCenter()));
  C.Line("  Major radius: ", C.L(ellipse.RadiusX));
  C.Line("  Minor radius: ", C.L(ellipse.RadiusY));
  C.Line("  Rotation:     ", C.FormatEntityAngle(true, C.DegreesToUcs(ellipse.Rotation)));
  C.Line("  Area:         ", C.L(ellipse.GetArea()));
}

// Only a full ellipse encloses an area; an elliptical arc has none.
bool EllipseArea(TDrawObject& E, double& Area, double& Perimeter, bool& Closed) {
  auto& ellipse = static_cast<TCADEllipse&>(E);
  if (!ellipse.IsFull()) return false;
  Area = ellipse.GetArea();
  Perimeter = ellipse.GetLength();
  Closed = true;
  return true;
}

bool EllipseMass(TDrawObject& E, TMassSegArray& Segs, TBox2D& Box) {
  auto& ellipse = static_cast<TCADEllipse&>(E);
  Segs.clear();
  if (!ellipse.IsFull()) return false;
  double mx = 0.0, my = 0.0, ratio = 0.0;
  ellipse.GetAxes(mx, my, ratio);
  const TPoint3D c = ellipse.GetCenter();
  return MassSegmentsOfEllipse(c.X, c.Y, mx, my, ratio, Segs, Box);
}

// --- Rectangle ------------------------------------------------------------------------------------

void ListRectangle(TListCmd& C, TDrawObject& E) {
  auto& rect = static_cast<TCADRectangle&>(E);
  if (rect.PointCount() < 2) return;
  C.Line("  Corner 1:     ", C.P(rect.GetPoint(0)));
  C.Line("  Corner 2:     ", C.P(rect.GetPoint(1)));
  C.Line("  Width:        ", C.L(rect.GetWidth()));
  C.Line("  Height:       ", C.L(rect.GetHeight()));
  C.Line("  Area:         ", C.L(rect.GetArea()));
}

bool RectangleArea(TDrawObject& E, double& Area, double& Perimeter, bool& Closed) {
  auto& rect = static_cast<TCADRectangle&>(E);
  if (rect.PointCount() < 2) return false;
  Area = rect.GetArea();
  Perimeter = rect.GetPerimeter();
  Closed = true;
  return true;
}

bool RectangleMass(TDrawObject& E, TMassSegArray& Segs, TBox2D& Box) {
  TPoint3DArray pts;
  E.GetTessellation(pts);
  Segs.clear();
  return MassSegmentsOfRing(pts, Segs, Box);
}

// --- 3-D polyline ---------------------------------------------------------------------------------

void List3DPolyline(TListCmd& C, TDrawObject& E) {
  auto& pl = static_cast<TCAD3DPolyline&>(E);
  C.Line("  Closed:       ", pl.Closed ? "Yes" : "No");
  C.Line("  Length:       ", C.L(pl.GetLength()));
  const int n = pl.PointCount();
  C.Line("  Vertices:     ", IntToStr(n));
  for (int i = 0; i < n; ++i) C.Line("    [" + IntToStr(i + 1) + "]  " + C.P(pl.GetPoint(i)), "");
}

// --- 3-D face -------------------------------------------------------------------------------------

void ListFace(TListCmd& C, TDrawObject& E) {
  auto& face = static_cast<TCADFace&>(E);
  const int n = face.PointCount();
  for (int i = 0; i < n; ++i) C.Line("  Corner " + IntToStr(i + 1) + ":     " + C.P(face.GetPoint(i)), "");
  C.Line("  Area:         ", C.L(face.GetArea()));
}

// --- Point ----------------------------------------------------------------------------------------

void ListPoint(TListCmd& C, TDrawObject& E) {
  if (E.PointCount() < 1) return;
  C.Line("  Position:     ", C.P(E.GetPoint(0)));
}

void ListText(TListCmd& C, TDrawObject& E) {
  auto& text = static_cast<TCADText&>(E);
  if (E.PointCount() >= 1) C.Line("  Position:     ", C.P(E.GetPoint(0)));
  C.Line("  Style:        ", text.StyleName);
  C.Line("  Height:       ", C.L(text.Height));
  C.Line("  Rotation:     ", C.E(text.Rotation));
  if (std::fabs(text.WidthFactor - 1.0) > 1e-9) C.Line("  Width factor: ", C.L(text.WidthFactor));
  if (std::fabs(text.ObliqueAngle) > 1e-9) {
    const TCADCanvas* canvas = C.Canvas();
    C.Line("  Oblique:      ", AngleToTextPlain(DrawingAUnits(canvas), DrawingAUprec(canvas),
                                                text.ObliqueAngle * std::numbers::pi / 180.0));
  }
  if (!text.AttribTag.empty()) C.Line("  Attrib tag:   ", text.AttribTag);
  C.Line("  Text:         ", "\"" + text.Text + "\"");
}

void ListMText(TListCmd& C, TDrawObject& E) {
  auto& mtext = static_cast<TCADMText&>(E);
  if (E.PointCount() >= 1) C.Line("  Position:     ", C.P(E.GetPoint(0)));
  C.Line("  Style:        ", mtext.StyleName);
  C.Line("  Text height:  ", C.L(mtext.TextHeight));
  if (mtext.Width > 0) C.Line("  Width:        ", C.L(mtext.Width));
  C.Line("  Rotation:     ", C.E(mtext.Rotation));
  C.Line("  Content:      ", "\"" + CutListingText(mtext.Contents, 60) + "\"");
}

std::vector<TQueryKind> BuiltInKinds() {
  std::vector<TQueryKind> rows;
  {
    TQueryKind k;
    k.Name = "Line";
    k.ListOrder = 1;
    k.Class = EntityClassOf<TCADLine>();
    k.ListLines = ListLine;
    k.RayStraight = Always;
    k.RayClosed = Never;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Circle";
    k.ListOrder = 2;
    k.Class = EntityClassOf<TCADCircle>();
    k.ListLines = ListCircle;
    k.AreaPerimeter = CircleArea;
    k.MassSegments = CircleMass;
    k.RayStraight = Never;
    k.RayClosed = Always;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Arc";
    k.ListOrder = 3;
    k.Class = EntityClassOf<TCADArc>();
    k.ListLines = ListArc;
    k.RayStraight = Never;
    k.RayClosed = Never;
    rows.push_back(std::move(k));
  }
  // Regions (4) join here with their class.
  {
    TQueryKind k;
    k.Name = "Ellipse";
    k.ListOrder = 5;
    k.Class = EntityClassOf<TCADEllipse>();
    k.ListLines = ListEllipse;
    k.AreaPerimeter = EllipseArea;
    k.MassSegments = EllipseMass;
    k.RayStraight = Never;
    k.RayClosed = Never;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Rectangle";
    k.ListOrder = 6;
    k.Class = EntityClassOf<TCADRectangle>();
    k.ListLines = ListRectangle;
    k.AreaPerimeter = RectangleArea;
    k.MassSegments = RectangleMass;
    k.RayStraight = Always;
    k.RayClosed = Always;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Polyline";
    k.ListOrder = 7;
    k.Class = EntityClassOf<TCADPolyline>();
    k.ListLines = ListPolyline;
    k.AreaPerimeter = PolylineArea;
    k.MassSegments = PolylineMass;
    k.RayStraight = PolylineStraight;
    k.RayClosed = PolylineClosed;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "3DPolyline";
    k.ListOrder = 8;
    k.Class = EntityClassOf<TCAD3DPolyline>();
    k.ListLines = List3DPolyline;
    k.RayStraight = Always;
    k.RayClosed = Never;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Text";
    k.ListOrder = 9;
    k.Class = EntityClassOf<TCADText>();
    k.ListLines = ListText;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "MText";
    k.ListOrder = 10;
    k.Class = EntityClassOf<TCADMText>();
    k.ListLines = ListMText;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Point";
    k.ListOrder = 11;
    k.Class = EntityClassOf<TCADPoint>();
    k.ListLines = ListPoint;
    rows.push_back(std::move(k));
  }
  {
    TQueryKind k;
    k.Name = "Face";
    k.ListOrder = 12;
    k.Class = EntityClassOf<TCADFace>();
    k.ListLines = ListFace;
    rows.push_back(std::move(k));
  }
  // Block references (13, arrays included) join here.
  return rows;
}

std::vector<TQueryKind>& Rows() {
  static std::vector<TQueryKind> rows = BuiltInKinds();
  return rows;
}

}  // namespace

const std::vector<TQueryKind>& QueryKinds() { return Rows(); }

void RegisterQueryKind(TQueryKind Kind) {
  auto& rows = Rows();
  const auto at = std::upper_bound(rows.begin(), rows.end(), Kind.ListOrder,
                                   [](int Order, const TQueryKind& Row) { return Order < Row.ListOrder; });
  rows.insert(at, std::move(Kind));
}

void UnregisterQueryKind(const std::string& Name) {
  auto& rows = Rows();
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if (Name == it->Name) {
      rows.erase(it);
      return;
    }
  }
}

const TQueryKind* FindQueryKind(const TDrawObject* Entity) {
  if (Entity == nullptr) return nullptr;
  for (const TQueryKind& k : Rows())
    if (k.Class.IsInstance != nullptr && k.Class.IsInstance(Entity)) return &k;
  return nullptr;
}

}  // namespace velmo
