#include "entities/CADHatch.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/DXFStream.h"
#include "core/DXFTables.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "render/HatchFill.h"
#include "render/ResourceManager.h"

using velmo::SameTextAscii;

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;
constexpr double kBulgeEpsilon = 1e-10;
constexpr int kArcEdgeSegments = 16;

bool HasBulge(const std::vector<double>& Bulges) {
  for (double b : Bulges)
    if (std::fabs(b) > kBulgeEpsilon) return true;
  return false;
}

// 0x00BBGGRR -> 0x00RRGGBB.
std::int32_t SwapRedBlue(std::int32_t C) {
  const auto c = static_cast<std::uint32_t>(C);
  return static_cast<std::int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// A colour without a marker bit: one that has a true-colour value.
bool IsPlainColour(std::int32_t C) { return (static_cast<std::uint32_t>(C) & 0xFF000000u) == 0; }

// Group 62 of a colour: ByBlock 0, a plain colour its nearest index, ByLayer
// and the other markers 256.
std::int32_t ColourIndexOf(std::int32_t C) {
  if (C == ColorByBlock) return 0;
  if (!IsPlainColour(C)) return 256;
  return DxfColorNumber(C);
}

TMatrix AboutBase(const TPoint3D& Base, const TMatrix& Linear) {
  const TMatrix toOrigin = MatrixTranslation(TPoint3D{-Base.X, -Base.Y, -Base.Z});
  return MatrixMultiply(MatrixTranslation(Base), MatrixMultiply(Linear, toOrigin));
}

// Reads a count that is followed by at least Count * MinBytes bytes.
std::int32_t ReadCount(TStream& S, std::int64_t MinBytes) {
  const std::int32_t n = S.ReadInt32();
  const std::int64_t left = S.Size() - S.Position();
  if (n < 0 || static_cast<std::int64_t>(n) * MinBytes > left) throw EReadError();
  return n;
}

}  // namespace

// --- Drawing defaults -------------------------------------------------------------------

namespace velmo {

THatchDefaults HatchDefaultsOf(const IEntityOwner* Owner) {
  THatchDefaults d;
  const TCADDrawingVars* vars = Owner != nullptr ? Owner->GetDrawingVars() : nullptr;
  if (vars == nullptr) return d;
  d.PatternName = vars->HPName;
  d.Scale = vars->HPScale;
  d.Angle = vars->HPAng;
  d.Color = vars->HPColor;
  d.Associative = vars->HPAssoc;
  d.BgColor = vars->HPBackgroundColor;
  d.Alpha = vars->HPTransparency;
  return d;
}

std::int32_t DrawingMeasurementOf(const IEntityOwner* Owner) {
  const TCADDrawingVars* vars = Owner != nullptr ? Owner->GetDrawingVars() : nullptr;
  return vars != nullptr ? vars->Measurement : -1;
}

bool FillWritesDXFHatch(TDrawObject& Entity) {
  if (!Entity.Extra().FillVisible || Entity.Extra().FillPatternName.empty()) return false;
  TPoint3DArray pts;
  Entity.GetTessellation(pts);
  return pts.size() > 2;
}

}  // namespace velmo

// --- Construction -----------------------------------------------------------------------

TCADHatch::TCADHatch(IEntityOwner* AOwner) : TCADHatch(AOwner, velmo::HatchDefaultsOf(AOwner)) {}

TCADHatch::TCADHatch(IEntityOwner* AOwner, const velmo::THatchDefaults& Defaults) : TDrawObject(AOwner) {
  EditExtra().FillVisible = true;
  EditExtra().FillPatternName = Defaults.PatternName;
  EditExtra().FillScale = Defaults.Scale;
  EditExtra().FillAngle = Defaults.Angle;
  EditExtra().FillColor = Defaults.Color;
  Associative = Defaults.Associative;
  EditExtra().FillBgColor = Defaults.BgColor;
  SetFillTransparency(Defaults.Alpha);
}

TCADHatch::~TCADHatch() = default;

// --- Pattern ------------------------------------------------------------------------------

void TCADHatch::SetPatternDef(std::unique_ptr<THatchPatternDef> Def) {
  if (Def.get() == PatternDef.get()) {
    (void)Def.release();  // the same object: keep it once
    return;
  }
  PatternDef = std::move(Def);
  UpdateBounds();
}

std::int32_t TCADHatch::GetMeasurement() const { return velmo::DrawingMeasurementOf(Owner); }

void TCADHatch::ShiftPatternDef(THatchPatternDef* Def, double DX, double DY) {
  if (!Def || (DX == 0.0 && DY == 0.0)) return;
  for (THatchPatternLine& line : Def->Lines) {
    line.OriginX += DX;
    line.OriginY += DY;
  }
}

void TCADHatch::SetPatternOrigin(const TPoint3D& P) {
  const double dx = P.X - PatternOrigin.X, dy = P.Y - PatternOrigin.Y;
  ShiftPatternDef(PatternDef.get(), dx, dy);
  PatternOrigin = P;
  // The fill cache is keyed by the modification count.
  if (PatternDef && (dx != 0.0 || dy != 0.0)) ++ModCount;
}

void TCADHatch::StorePatternOrigin(const TPoint3D& P) { PatternOrigin = P; }

bool TCADHatch::ResolvePattern(std::int32_t Measurement) {
  if (SameTextAscii(Extra().FillPatternName, "SOLID") || Extra().FillPatternName.empty() || !GradientName.empty()) {
    SetPatternDef(nullptr);
    return true;
  }
  const THatchPatternDef* found = nullptr;
  if (ResourceManager && ResourceManager->HatchRegistry)
    found = ResourceManager->HatchRegistry->Find(Extra().FillPatternName, Measurement);
  if (!found) {
    SetPatternDef(nullptr);
    return false;
  }
  std::unique_ptr<THatchPatternDef> def =
      THatchPatternDef::CreateTransformed(found, Extra().FillScale, Extra().FillAngle);
  ShiftPatternDef(def.get(), PatternOrigin.X, PatternOrigin.Y);
  SetPatternDef(std::move(def));
  return true;
}

bool TCADHatch::ResolvePatternForDrawing() { return ResolvePattern(GetMeasurement()); }

void TCADHatch::RescalePattern(double OldScale, double OldAngle) {
  if (Extra().FillScale == OldScale && Extra().FillAngle == OldAngle) return;
  std::unique_ptr<THatchPatternDef> detached = std::move(PatternDef);
  if (ResolvePatternForDrawing() || !detached) return;
  // A pattern the registry does not hold: its own definition is rescaled
  // and turned about the pattern origin.
  ShiftPatternDef(detached.get(), -PatternOrigin.X, -PatternOrigin.Y);
  const double ratio = std::fabs(OldScale) <= GeomEpsilon ? 1.0 : Extra().FillScale / OldScale;
  std::unique_ptr<THatchPatternDef> def =
      THatchPatternDef::CreateTransformed(detached.get(), ratio, Extra().FillAngle - OldAngle);
  ShiftPatternDef(def.get(), PatternOrigin.X, PatternOrigin.Y);
  SetPatternDef(std::move(def));
}

// --- Bulges and loops ---------------------------------------------------------------------

void TCADHatch::SetBulgeCount(int N) {
  Bulges.resize(static_cast<std::size_t>(N < 0 ? 0 : N), 0.0);
  ++ModCount;
}

void TCADHatch::SetLoops(const TPoint3DArrayOfArray& ALoops, int Count) {
  const std::size_t n = std::min(ALoops.size(), static_cast<std::size_t>(Count < 0 ? 0 : Count));
  Loops.assign(ALoops.begin(), ALoops.begin() + static_cast<std::ptrdiff_t>(n));
  UpdateBounds();
}

void TCADHatch::AddLoop(const TPoint3DArray& Pts) {
  Loops.push_back(Pts);
  UpdateBounds();
}

// --- Display ------------------------------------------------------------------------------

void TCADHatch::GetTessellation(TPoint3DArray& Pts) {
  if (Points.empty() || !HasBulge(Bulges)) {
    Pts = Points;
    return;
  }
  std::vector<TPoint2D> flat;
  flat.reserve(Points.size());
  for (const TPoint3D& p : Points) flat.push_back(TPoint2D{p.X, p.Y});
  TPoint2DArray expanded;
  ExpandBulgedPolygon(expanded, flat, Bulges, kArcEdgeSegments);
  // The outline stays at the boundary's elevation.
  const double z = Points[0].Z;
  Pts.clear();
  Pts.reserve(expanded.size());
  for (const TPoint2D& p : expanded) Pts.push_back(TPoint3D{p.X, p.Y, z});
}

void TCADHatch::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (PointCount() <= 2) return;
  // The outline follows the bulged edges, as the fill does.
  TPoint3DArray outline;
  GetTessellation(outline);
  TPointArray screen(outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) screen[i] = WorldToScreen(outline[i], View);
  TPen* pen = RC.GetPen();
  if (pen) pen->Style = TPenStyle::psDot;
  RC.MoveTo(screen[0].X, screen[0].Y);
  for (std::size_t i = 1; i < screen.size(); ++i) RC.LineTo(screen[i].X, screen[i].Y);
  RC.LineTo(screen[0].X, screen[0].Y);
  if (pen) pen->Style = TPenStyle::psSolid;
}

void TCADHatch::SetAnnoSize(double Value) {
  const double oldScale = Extra().FillScale;
  EditExtra().FillScale = Value;
  RescalePattern(oldScale, Extra().FillAngle);
  ++ModCount;  // the fill is rebuilt at the next draw
}

void TCADHatch::GetBoundaryLoops(TPoint3DArrayOfArray& ALoops) { ALoops = Loops; }

int TCADHatch::GetIslandMode() { return Loops.empty() ? -1 : IslandMode; }

void TCADHatch::UpdateBounds() {
  TDrawObject::UpdateBounds();
  for (const TPoint3DArray& loop : Loops)
    for (const TPoint3D& p : loop) BoxIncludePoint(Bounds, p);
}

// --- Copy, explode ------------------------------------------------------------------------

std::unique_ptr<TDrawObject> TCADHatch::Clone() {
  auto copy = std::make_unique<TCADHatch>(Owner);
  CopyAttributes(*copy);
  copy->Points = Points;
  copy->Bulges = Bulges;
  copy->Associative = Associative;
  copy->HatchDouble = HatchDouble;
  copy->Style = Style;
  copy->PatternType = PatternType;
  copy->GradientName = GradientName;
  copy->GradientAngle = GradientAngle;
  copy->GradientShift = GradientShift;
  copy->GradientSingleColor = GradientSingleColor;
  copy->GradientTint = GradientTint;
  copy->GradientColor2 = GradientColor2;
  copy->PatternDef = THatchPatternDef::Clone(PatternDef.get());
  copy->PatternOrigin = PatternOrigin;
  copy->Loops = Loops;
  copy->IslandMode = IslandMode;
  copy->BoundaryHandles = BoundaryHandles;
  copy->UpdateBounds();
  return copy;
}

// --- Transforms -----------------------------------------------------------------------------

void TCADHatch::TransformExtras(const TMatrix& M) {
  for (TPoint3DArray& loop : Loops)
    for (TPoint3D& p : loop) p = TransformPoint(M, p);
  const double a = M.M[0][0], b = M.M[0][1], c = M.M[1][0], d = M.M[1][1];
  const double det = a * d - b * c;
  double scale = std::sqrt(std::fabs(det));
  if (std::fabs(scale - 1.0) < GeomEpsilon) scale = 1.0;
  const bool mirror = det < 0.0;
  const double turn = std::atan2(c, a) * kDegPerRad;
  // The direction AngleDeg carried through the XY part of M, in degrees.
  auto mapAngle = [&](double AngleDeg) {
    if (!mirror) return AngleDeg + turn;
    const double t = AngleDeg / kDegPerRad;
    const double x = std::cos(t), y = std::sin(t);
    return std::atan2(c * x + d * y, a * x + b * y) * kDegPerRad;
  };
  if (PatternDef) {
    auto def = THatchPatternDef::Clone(PatternDef.get());
    for (THatchPatternLine& line : def->Lines) {
      const TPoint3D base = TransformPoint(M, TPoint3D{line.OriginX, line.OriginY, 0.0});
      line.OriginX = base.X;
      line.OriginY = base.Y;
      line.Angle = mapAngle(line.Angle);
      // A mirror turns the side the next line lies on; stepping the other way
      // along the lines gives the same lines with a positive spacing.
      line.DeltaX *= mirror ? -scale : scale;
      line.DeltaY *= scale;
      for (double& dash : line.Dashes) dash *= scale;
    }
    PatternDef = std::move(def);
  }
  PatternOrigin = TransformPoint(M, PatternOrigin);
  EditExtra().FillScale *= scale;
  EditExtra().FillAngle = mapAngle(Extra().FillAngle);
  GradientAngle = mapAngle(GradientAngle);
}

void TCADHatch::Move(const TPoint3D& Delta) {
  TransformExtras(MatrixTranslation(Delta));
  TDrawObject::Move(Delta);
}

void TCADHatch::Rotate(const TPoint3D& Base, double Angle) {
  TransformExtras(AboutBase(Base, MatrixRotationZ(Angle)));
  TDrawObject::Rotate(Base, Angle);
}

void TCADHatch::Scale(const TPoint3D& Base, double Factor) {
  TransformExtras(AboutBase(Base, MatrixScaling(Factor)));
  TDrawObject::Scale(Base, Factor);
}

void TCADHatch::Transform(const TMatrix& M) {
  TransformExtras(M);
  TDrawObject::Transform(M);
}

void TCADHatch::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) {
  if (Map) {
    for (TPoint3DArray& loop : Loops)
      for (TPoint3D& p : loop) p = Map(Ctx, p);
  }
  if (Extra().FillVisible && PatternDef) {
    std::unique_ptr<THatchPatternDef> def =
        THatchPatternDef::CreateTransformed(PatternDef.get(), std::fabs(ScaleFactor), Rotation * kDegPerRad);
    if (Map) {
      for (std::size_t i = 0; i < def->Lines.size() && i < PatternDef->Lines.size(); ++i) {
        const THatchPatternLine& old = PatternDef->Lines[i];
        const TPoint3D p = Map(Ctx, TPoint3D{old.OriginX, old.OriginY, 0.0});
        def->Lines[i].OriginX = p.X;
        def->Lines[i].OriginY = p.Y;
      }
    }
    SetPatternDef(std::move(def));
  }
  // The origin goes with the pattern, so that a later resolution lands on it.
  if (Map) PatternOrigin = Map(Ctx, PatternOrigin);
  GradientAngle += Rotation * kDegPerRad;
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, Rotation);
}

void TCADHatch::GetTypeName(std::string& S) const { S = "Hatch"; }

// --- DXF ---------------------------------------------------------------------------------------

void TCADHatch::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 3) return;
  const bool bulged = HasBulge(Bulges);
  std::string name =
      Extra().FillPatternName.empty() || !GradientName.empty() ? std::string("SOLID") : Extra().FillPatternName;
  const bool solid = SameTextAscii(name, "SOLID");
  double seedX = 0.0, seedY = 0.0;
  for (const TPoint3D& p : Points) {
    seedX += p.X;
    seedY += p.Y;
  }
  seedX /= PointCount();
  seedY /= PointCount();

  W.WriteString(0, "HATCH");
  W.WriteString(5, (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle);
  W.WriteString(330, GetOwnerHandle());
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, Layer ? Layer->Name : std::string("0"));
  if (!Extra().CustomLinetype.empty()) W.WriteString(6, Extra().CustomLinetype);
  if (LinetypeScale != 1.0) W.WriteReal(48, LinetypeScale);
  W.WriteInt(62, ColourIndexOf(Extra().FillColor));
  if (IsPlainColour(Extra().FillColor)) W.WriteInt(420, SwapRedBlue(Extra().FillColor));
  if (!Extra().FillTranspByLayer && Extra().FillAlpha < 255) W.WriteInt(440, 0x2000000 | Extra().FillAlpha);
  WriteDXFLineweight(W);
  W.WriteString(100, "AcDbHatch");
  // The elevation point: the boundary lies in the plane Z = elevation.
  W.WriteReal(10, 0.0);
  W.WriteReal(20, 0.0);
  W.WriteReal(30, Points[0].Z);
  W.WriteReal(210, 0.0);
  W.WriteReal(220, 0.0);
  W.WriteReal(230, 1.0);
  W.WriteString(2, name);
  W.WriteInt(70, solid ? 1 : 0);
  W.WriteInt(71, Associative ? 1 : 0);
  int loops = 0;
  for (const TPoint3DArray& loop : Loops)
    if (loop.size() >= 3) ++loops;
  W.WriteInt(91, 1 + loops);
  W.WriteInt(92, 3);
  W.WriteInt(72, bulged ? 1 : 0);
  W.WriteInt(73, 1);
  W.WriteInt(93, PointCount());
  for (std::size_t i = 0; i < Points.size(); ++i) {
    W.WriteReal(10, Points[i].X);
    W.WriteReal(20, Points[i].Y);
    if (bulged) W.WriteReal(42, i < Bulges.size() ? Bulges[i] : 0.0);
  }
  W.WriteInt(97, 0);
  for (const TPoint3DArray& loop : Loops) {
    if (loop.size() < 3) continue;
    W.WriteInt(92, 2);
    W.WriteInt(72, 0);
    W.WriteInt(73, 1);
    W.WriteInt(93, static_cast<std::int32_t>(loop.size()));
    for (const TPoint3D& p : loop) {
      W.WriteReal(10, p.X);
      W.WriteReal(20, p.Y);
    }
    W.WriteInt(97, 0);
  }
  W.WriteInt(75, Style);
  W.WriteInt(76, PatternType);
  W.WriteReal(52, Extra().FillAngle);
  W.WriteReal(41, Extra().FillScale);
  W.WriteInt(77, HatchDouble ? 1 : 0);

  // The families: the resolved definition as it is, or the registry's
  // pattern scaled and turned here.
  const THatchPatternDef* def = nullptr;
  double f = 1.0, extra = 0.0;
  if (!solid) {
    if (PatternDef) {
      def = PatternDef.get();
    } else if (ResourceManager && ResourceManager->HatchRegistry) {
      def = ResourceManager->HatchRegistry->Find(name, GetMeasurement());
      f = Extra().FillScale;
      extra = Extra().FillAngle;
    }
  }
  const std::int32_t families = def ? static_cast<std::int32_t>(def->Lines.size()) : 0;
  W.WriteInt(78, families);
  if (def) {
    const double beta = extra / kDegPerRad;
    const double cb = std::cos(beta), sb = std::sin(beta);
    for (const THatchPatternLine& line : def->Lines) {
      const double alpha = line.Angle + extra;
      const double theta = alpha / kDegPerRad;
      const double ct = std::cos(theta), st = std::sin(theta);
      W.WriteReal(53, alpha);
      W.WriteReal(43, (line.OriginX * cb - line.OriginY * sb) * f);
      W.WriteReal(44, (line.OriginX * sb + line.OriginY * cb) * f);
      W.WriteReal(45, (line.DeltaX * ct - line.DeltaY * st) * f);
      W.WriteReal(46, (line.DeltaX * st + line.DeltaY * ct) * f);
      W.WriteInt(79, static_cast<std::int32_t>(line.Dashes.size()));
      for (double dash : line.Dashes) W.WriteReal(49, dash * f);
    }
  }
  W.WriteReal(47, Extra().FillScale);
  W.WriteInt(98, 1);
  W.WriteReal(10, seedX);
  W.WriteReal(20, seedY);

  if (GradientName.empty()) return;
  auto colourEntry = [&W](std::int32_t Value, std::int32_t Colour) {
    W.WriteReal(463, Value);
    W.WriteInt(63, ColourIndexOf(Colour));
    if (IsPlainColour(Colour)) W.WriteInt(421, SwapRedBlue(Colour));
  };
  W.WriteInt(450, 1);
  W.WriteInt(451, 0);
  W.WriteReal(460, GradientAngle / kDegPerRad);
  W.WriteReal(461, GradientShift);
  W.WriteInt(452, GradientSingleColor ? 1 : 0);
  W.WriteReal(462, GradientTint);
  W.WriteInt(453, 2);
  colourEntry(0, Extra().FillColor);
  colourEntry(1, GradientColor2);
  W.WriteString(470, GradientName);
}

void TCADHatch::WriteXData(TDXFWriter& W) {
  TDrawObject::WriteXData(W);
  if (PatternOrigin.X == 0.0 && PatternOrigin.Y == 0.0) return;
  W.WriteString(1001, "ACAD");
  W.WriteReal(1010, PatternOrigin.X);
  W.WriteReal(1020, PatternOrigin.Y);
  W.WriteReal(1030, 0.0);
}

void WriteFillAsDXFHatch(TDXFWriter& W, TDrawObject& Entity) {
  if (!Entity.Extra().FillVisible || Entity.Extra().FillPatternName.empty()) return;
  TPoint3DArray outline;
  Entity.GetTessellation(outline);
  if (outline.size() <= 2) return;
  auto hatch = std::make_unique<TCADHatch>(nullptr);
  hatch->Points = std::move(outline);
  hatch->SetLayer(Entity.Layer);
  hatch->EditExtra().OwnerHandle = Entity.Extra().OwnerHandle;
  hatch->EditExtra().FillVisible = true;
  hatch->EditExtra().FillPatternName = Entity.Extra().FillPatternName;
  hatch->EditExtra().FillAngle = Entity.Extra().FillAngle;
  hatch->EditExtra().FillScale = Entity.Extra().FillScale;
  hatch->EditExtra().FillColor = Entity.Extra().FillColor;
  hatch->EditExtra().FillAlpha = Entity.Extra().FillAlpha;
  hatch->EditExtra().FillTranspByLayer = Entity.Extra().FillTranspByLayer;
  hatch->UpdateBounds();
  hatch->ResolvePattern(velmo::DrawingMeasurementOf(Entity.Owner));
  // A record of its own: never an empty group 5.
  hatch->Handle = W.NextHandle();
  hatch->WriteDXF(W);
}

// --- Snapshot -----------------------------------------------------------------------------------

void TCADHatch::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteInt32(static_cast<std::int32_t>(Loops.size()));
  for (const TPoint3DArray& loop : Loops) StreamWritePoints(S, loop);
  S.WriteDouble(GradientAngle);
  S.WriteByte(PatternDef ? 1 : 0);
  if (PatternDef) {
    StreamWriteString(S, PatternDef->Name);
    StreamWriteString(S, PatternDef->Description);
    S.WriteInt32(static_cast<std::int32_t>(PatternDef->Lines.size()));
    for (const THatchPatternLine& line : PatternDef->Lines) {
      S.WriteDouble(line.Angle);
      S.WriteDouble(line.OriginX);
      S.WriteDouble(line.OriginY);
      S.WriteDouble(line.DeltaX);
      S.WriteDouble(line.DeltaY);
      S.WriteInt32(static_cast<std::int32_t>(line.Dashes.size()));
      for (double dash : line.Dashes) S.WriteDouble(dash);
    }
  }
  S.WriteDouble(PatternOrigin.X);
  S.WriteDouble(PatternOrigin.Y);
  S.WriteDouble(PatternOrigin.Z);
  // The fields an undo or a paste would otherwise lose: the bulged edges,
  // the flags, the island mode and the gradient.
  S.WriteInt32(static_cast<std::int32_t>(Bulges.size()));
  for (double b : Bulges) S.WriteDouble(b);
  S.WriteBoolean(Associative);
  S.WriteBoolean(HatchDouble);
  S.WriteInt32(Style);
  S.WriteInt32(PatternType);
  S.WriteInt32(IslandMode);
  StreamWriteString(S, GradientName);
  S.WriteDouble(GradientShift);
  S.WriteBoolean(GradientSingleColor);
  S.WriteDouble(GradientTint);
  S.WriteInt32(GradientColor2);
  S.WriteInt32(static_cast<std::int32_t>(BoundaryHandles.size()));
  for (const std::string& h : BoundaryHandles) StreamWriteString(S, h);
}

void TCADHatch::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  try {
    // Everything is read first and taken only when the whole tail is there.
    TPoint3DArrayOfArray loops(static_cast<std::size_t>(ReadCount(S, 4)));
    for (TPoint3DArray& loop : loops) loop = StreamReadPoints(S);
    const double gradientAngle = S.ReadDouble();
    std::unique_ptr<THatchPatternDef> def;
    if (S.ReadByte() != 0) {
      def = THatchPatternDef::Create();
      def->Name = StreamReadString(S);
      def->Description = StreamReadString(S);
      def->Lines.resize(static_cast<std::size_t>(ReadCount(S, 5 * 8 + 4)));
      for (THatchPatternLine& line : def->Lines) {
        line.Angle = S.ReadDouble();
        line.OriginX = S.ReadDouble();
        line.OriginY = S.ReadDouble();
        line.DeltaX = S.ReadDouble();
        line.DeltaY = S.ReadDouble();
        line.Dashes.resize(static_cast<std::size_t>(ReadCount(S, 8)));
        for (double& dash : line.Dashes) dash = S.ReadDouble();
      }
      def->LineCount = static_cast<std::int32_t>(def->Lines.size());
    }
    TPoint3D origin;
    origin.X = S.ReadDouble();
    origin.Y = S.ReadDouble();
    origin.Z = S.ReadDouble();
    std::vector<double> bulges(static_cast<std::size_t>(ReadCount(S, 8)));
    for (double& b : bulges) b = S.ReadDouble();
    const bool associative = S.ReadBoolean();
    const bool hatchDouble = S.ReadBoolean();
    const std::int32_t style = S.ReadInt32();
    const std::int32_t patternType = S.ReadInt32();
    const std::int32_t islandMode = S.ReadInt32();
    std::string gradientName = StreamReadString(S);
    const double gradientShift = S.ReadDouble();
    const bool singleColor = S.ReadBoolean();
    const double tint = S.ReadDouble();
    const std::int32_t colour2 = S.ReadInt32();
    std::vector<std::string> handles(static_cast<std::size_t>(ReadCount(S, 4)));
    for (std::string& h : handles) h = StreamReadString(S);

    Loops = std::move(loops);
    GradientAngle = gradientAngle;
    PatternDef = std::move(def);
    PatternOrigin = origin;
    Bulges = std::move(bulges);
    Associative = associative;
    HatchDouble = hatchDouble;
    Style = style;
    PatternType = patternType;
    IslandMode = islandMode;
    GradientName = std::move(gradientName);
    GradientShift = gradientShift;
    GradientSingleColor = singleColor;
    GradientTint = tint;
    GradientColor2 = colour2;
    BoundaryHandles = std::move(handles);
  } catch (...) {
    UpdateBounds();
    throw;
  }
  UpdateBounds();
}

// --- Explode ----------------------------------------------------------------------------------

void TCADHatch::Explode(TDrawObjectArray& Parts) {
  Parts.clear();
  if (PointCount() < 3) return;
  auto makePart = [this](const TPoint3DArray& Pts) {
    auto part = std::make_unique<TCADPolyline>(Owner);
    for (const TPoint3D& p : Pts) part->AddVertex(p);
    part->Closed = true;
    part->Elevation = Pts[0].Z;
    part->SetLayer(Layer);
    part->Color = Color;
    part->Lineweight = Lineweight;
    part->SetLinetypeScale(LinetypeScale);
    part->EditExtra().CustomLinetype = Extra().CustomLinetype;
    return part;
  };
  auto outer = makePart(Points);
  for (std::size_t i = 0; i < Bulges.size() && i < Points.size(); ++i)
    if (std::fabs(Bulges[i]) > GeomEpsilon) outer->SetBulge(static_cast<int>(i), Bulges[i]);
  outer->UpdateBounds();
  Parts.push_back(std::move(outer));
  // The pattern itself is not exploded.
  for (const TPoint3DArray& loop : Loops)
    if (loop.size() > 2) Parts.push_back(makePart(loop));
}
