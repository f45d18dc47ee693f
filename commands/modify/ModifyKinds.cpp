#include "commands/modify/ModifyKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "commands/modify/CmdMirror.h"
#include "commands/modify/OffsetGeometry.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADInsert.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADText.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"

namespace velmo {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// --- Polyline -----------------------------------------------------------------------------

void MirrorPolyline(TDrawObject& E, double LineAngle, bool /*MirrorText*/) {
  auto& pl = static_cast<TCADPolyline&>(E);
  // Only the lightweight polyline itself: a kind derived from it brings its
  // own row.
  if (typeid(pl) != typeid(TCADPolyline)) return;
  if (pl.HasBulges())
    for (double& b : pl.Bulges) b = -b;
  pl.MirrorTangents(LineAngle * kDegToRad);
}

bool PolylineChain(TDrawObject& E, std::vector<TChainVertex>& Chain) {
  auto& pl = static_cast<TCADPolyline&>(E);
  Chain.clear();
  const int n = pl.PointCount();
  for (int i = 0; i < n; ++i)
    Chain.push_back({pl.GetPoint(i), pl.GetBulge(i), pl.GetStartWidth(i), pl.GetEndWidth(i)});
  return n >= 2;
}

// --- Line -----------------------------------------------------------------------------------

std::unique_ptr<TCADPolyline> LineToPolyline(TDrawObject& E) {
  if (E.PointCount() < 2) return nullptr;
  auto pl = std::make_unique<TCADPolyline>(E.Owner);
  pl->AddVertex(E.GetPoint(0));
  pl->AddVertex(E.GetPoint(1));
  return pl;
}

bool LineChain(TDrawObject& E, std::vector<TChainVertex>& Chain) {
  Chain.clear();
  if (E.PointCount() < 2) return false;
  Chain.push_back({E.GetPoint(0)});
  Chain.push_back({E.GetPoint(1)});
  return true;
}

// --- Arc and circle ---------------------------------------------------------------------------

std::unique_ptr<TCADPolyline> ArcToPolyline(TDrawObject& E) {
  auto& arc = static_cast<TCADArc&>(E);
  if (arc.PointCount() < 3) return nullptr;
  auto pl = std::make_unique<TCADPolyline>(E.Owner);
  pl->SetNormal(arc.Normal);
  pl->AddVertex(arc.GetPoint(0));
  pl->AddVertex(arc.GetPoint(2));
  pl->SetBulge(0, ArcBulge(arc));
  return pl;
}

bool ArcChain(TDrawObject& E, std::vector<TChainVertex>& Chain) {
  auto& arc = static_cast<TCADArc&>(E);
  Chain.clear();
  if (arc.PointCount() < 3) return false;
  Chain.push_back({arc.GetPoint(0), ArcBulge(arc)});
  Chain.push_back({arc.GetPoint(2)});
  return true;
}

std::unique_ptr<TCADPolyline> CircleToPolyline(TDrawObject& E) {
  auto& circle = static_cast<TCADCircle&>(E);
  if (circle.PointCount() < 1 || circle.Radius <= 0.0) return nullptr;
  // Bottom, top and bottom again of the circle in its own plane.
  const TPoint3D c = WCSToOCS(circle.GetCenter(), circle.Normal);
  const TPoint3D bottom = OCSToWCS(TPoint3D{c.X, c.Y - circle.Radius, c.Z}, circle.Normal);
  const TPoint3D top = OCSToWCS(TPoint3D{c.X, c.Y + circle.Radius, c.Z}, circle.Normal);
  auto pl = std::make_unique<TCADPolyline>(E.Owner);
  pl->SetNormal(circle.Normal);
  pl->AddVertex(bottom);
  pl->AddVertex(top);
  pl->AddVertex(bottom);
  pl->SetBulge(0, 1.0);
  pl->SetBulge(1, 1.0);
  pl->SetBulge(2, 0.0);
  pl->Closed = true;
  return pl;
}

// --- Ellipse ----------------------------------------------------------------------------------

void MirrorEllipse(TDrawObject& E, double LineAngle, bool /*MirrorText*/) {
  // The image of the point at parameter t is the point at -t of the ellipse
  // turned to 2L - rotation; an arc from s to e runs from -e to -s.
  auto& ellipse = static_cast<TCADEllipse&>(E);
  ellipse.Rotation = NormalizeDegrees180(2.0 * LineAngle - ellipse.Rotation);
  if (!ellipse.IsFull()) ellipse.SetArcAngles(-ellipse.EndParam, -ellipse.StartParam);
  ellipse.UpdateBounds();
}

// --- Rectangle --------------------------------------------------------------------------------

// The rectangle as a closed polyline through its four corners.
std::unique_ptr<TDrawObject> RectanglePolyline(TDrawObject& E) {
  const TPoint3DArray corners = static_cast<TCADRectangle&>(E).GetCorners();
  if (corners.size() < 4) return nullptr;
  auto pl = std::make_unique<TCADPolyline>(E.Owner);
  for (const TPoint3D& p : corners) pl->AddVertex(p);
  pl->Elevation = corners[0].Z;
  pl->Closed = true;
  pl->UpdateBounds();
  return pl;
}

// A whole multiple of Step degrees, to 1e-9 of a step.
bool MultipleOf(double Degrees, double Step) {
  const double k = Degrees / Step;
  return std::fabs(k - std::nearbyint(k)) < 1e-9;
}

std::unique_ptr<TDrawObject> RectangleMirrorImage(TDrawObject& E, double LineAngle) {
  // Reflected about a line at a multiple of 45 degrees a rectangle stays
  // axis-parallel (its two corners span the image); about any other line
  // the image is turned: a closed polyline through the four corners.
  if (MultipleOf(LineAngle, 45.0)) return nullptr;
  return RectanglePolyline(E);
}

std::unique_ptr<TDrawObject> RectangleTurned(TDrawObject& E, double Angle) {
  // Turned by a multiple of 90 degrees it stays a rectangle.
  if (MultipleOf(Angle / kDegToRad, 90.0)) return nullptr;
  return RectanglePolyline(E);
}

// --- 3-D polyline -------------------------------------------------------------------------------

bool VertexChain(TDrawObject& E, std::vector<TChainVertex>& Chain) {
  Chain.clear();
  for (int i = 0; i < E.PointCount(); ++i) Chain.push_back({E.GetPoint(i)});
  return Chain.size() >= 2;
}

// --- Hatch ------------------------------------------------------------------------------------

void MirrorHatch(TDrawObject& E, double /*LineAngle*/, bool /*MirrorText*/) {
  // A reflection turns the sense of every arc edge of the boundary.
  auto& hatch = static_cast<TCADHatch&>(E);
  for (int i = 0; i < hatch.BulgeCount(); ++i) hatch.SetBulge(i, -hatch.GetBulge(i));
}

// --- Texts ------------------------------------------------------------------------------------

// A text stays readable (MIRRTEXT 0: its alignment mirrored instead) or is
// reflected itself (MIRRTEXT 1: backwards or upside down).
void MirrorText(TDrawObject& E, double LineAngle, bool Reflect) {
  auto& text = static_cast<TCADText&>(E);
  bool flipped = false;
  text.Rotation = MirroredTextAngle(LineAngle, text.Rotation, flipped);
  if (Reflect) {
    text.GenerationFlags ^= flipped ? 2 : 4;
  } else if (flipped) {
    if (text.HAlign == thaLeft)
      text.HAlign = thaRight;
    else if (text.HAlign == thaRight)
      text.HAlign = thaLeft;
  } else {
    if (text.VAlign == tvaTop)
      text.VAlign = tvaBottom;
    else if (text.VAlign == tvaBottom)
      text.VAlign = tvaTop;
  }
  text.UpdateBounds();
}

// A multiline text always stays readable: its attachment mirrors its column
// (flipped) or its row.
void MirrorMText(TDrawObject& E, double LineAngle, bool /*MirrorText*/) {
  auto& mtext = static_cast<TCADMText&>(E);
  bool flipped = false;
  mtext.Rotation = MirroredTextAngle(LineAngle, mtext.Rotation, flipped);
  const std::int32_t a = mtext.Attachment;
  mtext.Attachment = static_cast<TMTextAttachment>(flipped ? 3 * (a / 3) + 2 - a % 3 : 6 - 3 * (a / 3) + a % 3);
  mtext.UpdateBounds();
}

std::vector<TModifyKind> BuiltInKinds() {
  std::vector<TModifyKind> rows;
  {
    TModifyKind k;
    k.Name = "Line";
    k.Class = EntityClassOf<TCADLine>();
    k.Offset = OffsetLine;
    k.ThroughDistance = LineThroughDistance;
    k.ToPolyline = LineToPolyline;
    k.JoinChain = LineChain;
    k.Join3DChain = LineChain;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Circle";
    k.Class = EntityClassOf<TCADCircle>();
    k.Offset = OffsetCircle;
    k.ThroughDistance = CircleThroughDistance;
    k.ToPolyline = CircleToPolyline;
    k.PickByOutlineOnly = true;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Arc";
    k.Class = EntityClassOf<TCADArc>();
    k.Offset = OffsetArc;
    k.ThroughDistance = ArcThroughDistance;
    k.ToPolyline = ArcToPolyline;
    k.JoinChain = ArcChain;
    k.PickByOutlineOnly = true;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Polyline";
    k.Class = EntityClassOf<TCADPolyline>();
    k.AfterMirror = MirrorPolyline;
    k.Offset = OffsetPolyline;
    k.ThroughDistance = PolylineThroughDistance;
    k.JoinChain = PolylineChain;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Hatch";
    k.Class = EntityClassOf<TCADHatch>();
    k.AfterMirror = MirrorHatch;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Point";
    k.Class = EntityClassOf<TCADPoint>();
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Text";
    k.Class = EntityClassOf<TCADText>();
    k.AfterMirror = MirrorText;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Ellipse";
    k.Class = EntityClassOf<TCADEllipse>();
    k.AfterMirror = MirrorEllipse;
    k.Offset = OffsetEllipse;
    k.ThroughDistance = EllipseThroughDistance;
    k.PickByOutlineOnly = true;  // its centre grip is no place on it
    rows.push_back(std::move(k));
  }
  {
    // Control and fit points reflect like any vertices: the curve through
    // them is the mirror image.
    TModifyKind k;
    k.Name = "Spline";
    k.Class = EntityClassOf<TCADSpline>();
    k.Offset = OffsetSpline;
    k.ThroughDistance = SplineThroughDistance;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "MText";
    k.Class = EntityClassOf<TCADMText>();
    k.AfterMirror = MirrorMText;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "XLine";
    k.Class = EntityClassOf<TCADXLine>();
    k.Offset = OffsetXLine;
    k.ThroughDistance = XLineThroughDistance;
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Rectangle";
    k.Class = EntityClassOf<TCADRectangle>();
    k.MirrorAs = RectangleMirrorImage;
    k.RotateAs = RectangleTurned;
    k.Offset = OffsetRectangle;
    k.ThroughDistance = RectangleThroughDistance;
    k.OffsetRefusal = "Cannot offset: the distance leaves no rectangle on that side.";
    rows.push_back(std::move(k));
  }
  {
    // PEDIT edits it as a polyline of its own (no widths, bulges or
    // tangents); it joins lines and other 3-D polylines.
    TModifyKind k;
    k.Name = "3D Polyline";
    k.Class = EntityClassOf<TCAD3DPolyline>();
    k.Join3DChain = VertexChain;
    rows.push_back(std::move(k));
  }
  // The kinds whose vertices are all their geometry: MIRROR reflects them,
  // EXPLODE takes their own pieces (a mesh its 3-D faces), and nothing else
  // applies to them.
  {
    TModifyKind k;
    k.Name = "3D Face";
    k.Class = EntityClassOf<TCADFace>();
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Solid";
    k.Class = EntityClassOf<TCADSolid>();
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Arrow";
    k.Class = EntityClassOf<TCADArrow>();
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Polyface Mesh";
    k.Class = EntityClassOf<TCADPolyfaceMesh>();
    rows.push_back(std::move(k));
  }
  {
    TModifyKind k;
    k.Name = "Wipeout";
    k.Class = EntityClassOf<TCADWipeout>();
    rows.push_back(std::move(k));
  }
  {
    // NCOPY reaches into a block reference through its Explode.
    TModifyKind k;
    k.Name = "Insert";
    k.Class = EntityClassOf<TCADInsert>();
    k.NestedContainer = true;
    rows.push_back(std::move(k));
  }
  // Dimensions join here with their class.
  return rows;
}

std::vector<TModifyKind>& Rows() {
  static std::vector<TModifyKind> rows = BuiltInKinds();
  return rows;
}

// How many rows at the front came from RegisterModifyKind.
std::size_t& RegisteredCount() {
  static std::size_t count = 0;
  return count;
}

}  // namespace

const std::vector<TModifyKind>& ModifyKinds() { return Rows(); }

void RegisterModifyKind(TModifyKind Kind) {
  Rows().insert(Rows().begin(), std::move(Kind));
  ++RegisteredCount();
}

void UnregisterModifyKind(const std::string& Name) {
  auto& rows = Rows();
  for (std::size_t i = 0; i < RegisteredCount() && i < rows.size(); ++i) {
    if (Name == rows[i].Name) {
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      --RegisteredCount();
      return;
    }
  }
}

std::unique_ptr<TDrawObject> RotateAsOtherKind(TDrawObject& Entity, double Angle) {
  const TModifyKind* kind = FindModifyKind(&Entity);
  if (kind == nullptr || !kind->RotateAs) return nullptr;
  std::unique_ptr<TDrawObject> other = kind->RotateAs(Entity, Angle);
  if (other) Entity.CopyAttributes(*other);
  return other;
}

const TModifyKind* FindModifyKind(const TDrawObject* Entity) {
  if (Entity == nullptr) return nullptr;
  for (const TModifyKind& k : Rows())
    if (k.Class.IsInstance != nullptr && k.Class.IsInstance(Entity)) return &k;
  return nullptr;
}

TEntityClassArray OffsetClasses() {
  TEntityClassArray classes;
  for (const TModifyKind& k : Rows())
    if (k.Offset) classes.push_back(k.Class);
  return classes;
}

TEntityClassArray PeditPickClasses() {
  TEntityClassArray classes{EntityClassOf<TCADPolyline>(), EntityClassOf<TCAD3DPolyline>()};
  for (const TModifyKind& k : Rows())
    if (k.ToPolyline) classes.push_back(k.Class);
  return classes;
}

}  // namespace velmo
