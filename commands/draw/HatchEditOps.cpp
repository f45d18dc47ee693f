#include "commands/draw/HatchEditOps.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CADCommand.h"
#include "core/NumberText.h"
#include "core/PolygonClip.h"
#include "core/TextUtils.h"
#include "entities/BoundaryDetect.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

namespace velmo {

namespace {

// The entity's outline when it is a closed object the hatch tools take as a
// boundary (not a hatch, more than two points).
bool ClosedOutline(TDrawObject* E, TPoint3DArray& Pts) {
  if (E == nullptr || dynamic_cast<TCADHatch*>(E) != nullptr || !IsClosedEntity(E)) return false;
  E->GetTessellation(Pts);
  return Pts.size() > 2;
}

}  // namespace

// ===========================================================================
// Undo records
// ===========================================================================

THatchStateCommand::THatchStateCommand(TCADCanvas* ACanvas, TCADHatch* AHatch)
    : TEntityStateCommand(AHatch), Canvas(ACanvas) {}

void THatchStateCommand::CaptureBeforeState() {
  CaptureBefore();
  LayerBefore = Entity != nullptr && Entity->Layer != nullptr ? Entity->Layer->Name : std::string();
}

void THatchStateCommand::CaptureAfterState() {
  CaptureAfter();
  LayerAfter = Entity != nullptr && Entity->Layer != nullptr ? Entity->Layer->Name : std::string();
}

void THatchStateCommand::ApplyLayer(const std::string& Name) {
  if (Entity == nullptr || Canvas == nullptr || Name.empty()) return;
  if (TLayer* layer = Canvas->FindLayer(Name)) Entity->SetLayer(layer);
}

void THatchStateCommand::Execute() {
  TEntityStateCommand::Execute();
  ApplyLayer(LayerAfter);
}

void THatchStateCommand::Undo() {
  TEntityStateCommand::Undo();
  ApplyLayer(LayerBefore);
}

THatchEditUndo::THatchEditUndo(TCADCanvas* Canvas, std::span<TCADHatch* const> Hatches)
    : TCompositeCommand("Hatch edit") {
  for (TCADHatch* h : Hatches) {
    auto item = std::make_unique<THatchStateCommand>(Canvas, h);
    item->CaptureBeforeState();
    Add(std::move(item));
  }
}

void THatchEditUndo::CaptureAfter() {
  for (const std::unique_ptr<TCommand>& r : Records) {
    auto* item = static_cast<THatchStateCommand*>(r.get());
    if (item->Entity != nullptr) item->Entity->UpdateBounds();
    item->CaptureAfterState();
  }
}

TDrawOrderUndo::TDrawOrderUndo(TCADCanvas* ACanvas) : Canvas(ACanvas) {
  if (Canvas != nullptr) Before = Canvas->Objects().Items();
  After = Before;
}

void TDrawOrderUndo::CaptureAfter() {
  if (Canvas != nullptr) After = Canvas->Objects().Items();
}

bool TDrawOrderUndo::Changed() const { return Before != After; }

void TDrawOrderUndo::Execute() { Apply(After); }

void TDrawOrderUndo::Undo() { Apply(Before); }

void TDrawOrderUndo::Description(std::string& Text) const { Text = "Draw order"; }

void TDrawOrderUndo::Apply(const std::vector<TDrawObject*>& Order) {
  if (Canvas == nullptr) return;
  std::vector<TDrawObject*>& items = Canvas->Objects().Items();
  if (items.size() != Order.size()) return;
  // Only a permutation of what the drawing holds now is applied: an entity
  // that left the drawing meanwhile is never put back into its list.
  const std::unordered_set<TDrawObject*> present(items.begin(), items.end());
  for (TDrawObject* e : Order)
    if (present.count(e) == 0) return;
  items = Order;
  Canvas->InvalidateBatchCache();
  Canvas->Invalidate();
}

const TCommand* NewestUndoRecord(TCADCanvas* Canvas) {
  if (Canvas == nullptr || Canvas->UndoManager->UndoCount() == 0) return nullptr;
  return Canvas->UndoManager->GetUndo(Canvas->UndoManager->UndoCount() - 1);
}

void CommitHatchEditUndo(TCADCanvas* Canvas, std::unique_ptr<THatchEditUndo> Rec, const TCommand* Merge,
                         const std::string& Name) {
  if (Canvas == nullptr || Rec == nullptr) return;
  Rec->CaptureAfter();
  std::unique_ptr<TCommand> filed = std::move(Rec);
  if (Merge != nullptr) {
    if (std::unique_ptr<TCommand> earlier = Canvas->UndoManager->Extract(Merge)) {
      auto group = std::make_unique<TCompositeCommand>(Name);
      group->Add(std::move(earlier));
      group->Add(std::move(filed));
      filed = std::move(group);
    }
  }
  Canvas->UndoManager->AddExecuted(std::move(filed));
  RefreshAfterHatchEdit(Canvas);
}

void RefreshAfterHatchEdit(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return;
  Canvas->InvalidateSpatialIndex();
  Canvas->Modified();
  Canvas->Invalidate();
}

// ===========================================================================
// Selection and search
// ===========================================================================

std::vector<TDrawObject*> SelectedObjects(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return {};
  return Canvas->GetSelection().Items();
}

std::vector<TCADHatch*> SelectedHatches(TCADCanvas* Canvas) {
  std::vector<TCADHatch*> hatches;
  if (Canvas == nullptr) return hatches;
  for (TDrawObject* e : Canvas->GetSelection())
    if (auto* h = dynamic_cast<TCADHatch*>(e)) hatches.push_back(h);
  if (!hatches.empty()) Canvas->ClearSelection();
  return hatches;
}

TCADHatch* PickHatchAt(TCADCanvas* Canvas, const TCADCommand& Command, int X, int Y) {
  TCommandCanvasBridge* bridge = CommandBridge(Command);
  if (Canvas == nullptr || bridge == nullptr) return nullptr;
  TDrawObject* e = bridge->PickObjectOfClasses(
      TPoint{X, Y}, Canvas->PickSize, [](const TDrawObject* Entity) { return dynamic_cast<const TCADHatch*>(Entity); });
  return dynamic_cast<TCADHatch*>(e);
}

std::unique_ptr<TBoundaryGraph> CreateViewBoundaryGraph(TCADCanvas* Canvas) {
  const double gap = ProcessSettings().LastHatchSettings.GapTolerance;
  if (Canvas == nullptr) return std::make_unique<TBoundaryGraph>(TCollector{}, gap);
  const TPoint3D a = Canvas->ScreenToWorld(TPoint{0, Canvas->ClientHeight()});
  const TPoint3D b = Canvas->ScreenToWorld(TPoint{Canvas->ClientWidth(), 0});
  const double minX = std::min(a.X, b.X), maxX = std::max(a.X, b.X);
  const double minY = std::min(a.Y, b.Y), maxY = std::max(a.Y, b.Y);
  if (Canvas->GetHost() != nullptr && maxX > minX && maxY > minY)
    return CreateBoundaryGraph(Canvas->Objects().Items(), true, gap, minX, minY, maxX, maxY);
  return CreateBoundaryGraph(Canvas->Objects().Items(), false, gap, 0, 0, 0, 0);
}

// ===========================================================================
// Prompt texts
// ===========================================================================

std::string FormatDecimal12(double Value) { return FloatToStrGeneral(Value, 12); }

std::string YesNoText(bool Value) { return Value ? "Y" : "N"; }

std::string HatchColorText(std::int32_t Color) {
  if (Color == 0x1000000) return "BYLAYER";
  const auto c = static_cast<std::uint32_t>(Color);
  return Format("%d,%d,%d", {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                             static_cast<int>((c >> 16) & 0xFF)});
}

// ===========================================================================
// Loops
// ===========================================================================

void HatchLoopsWithOuter(TPoint3DArrayOfArray& Loops, TCADHatch& Hatch) {
  Loops.clear();
  TPoint3DArray outline;
  Hatch.GetTessellation(outline);
  Loops.push_back(std::move(outline));
  for (const TPoint3DArray& loop : Hatch.Loops) Loops.push_back(loop);
}

void LoopBounds(const TPoint3DArray& Pts, TPoint3D& Min, TPoint3D& Max) {
  Min = Max = TPoint3D{};
  if (Pts.empty()) return;
  Min = Max = TPoint3D{Pts[0].X, Pts[0].Y, Pts[0].Z};
  for (const TPoint3D& p : Pts) {
    Min.X = std::min(Min.X, p.X);
    Min.Y = std::min(Min.Y, p.Y);
    Max.X = std::max(Max.X, p.X);
    Max.Y = std::max(Max.Y, p.Y);
  }
}

bool SameLoopApprox(const TPoint3DArray& A, const TPoint3DArray& B) {
  if (A.size() <= 2 || B.size() < 3) return false;
  TPoint3D aMin, aMax, bMin, bMax;
  LoopBounds(A, aMin, aMax);
  LoopBounds(B, bMin, bMax);
  const double size = std::max({bMax.X - bMin.X, bMax.Y - bMin.Y, 1e-9});
  const double t = size * 0.001;
  if (std::fabs(aMin.X - bMin.X) > t || std::fabs(aMin.Y - bMin.Y) > t || std::fabs(aMax.X - bMax.X) > t ||
      std::fabs(aMax.Y - bMax.Y) > t)
    return false;
  const double a = PolygonArea2D(A);
  double b = PolygonArea2D(B);
  if (!(b > 1e-12)) b = 1e-12;
  return std::fabs(a - b) <= 0.01 * b;
}

void RemoveHatchLoop(TCADHatch& Hatch, int Index) {
  if (Index < 0 || Index >= Hatch.LoopCount()) return;
  TPoint3DArrayOfArray loops = Hatch.Loops;
  loops.erase(loops.begin() + Index);
  Hatch.SetLoops(loops, static_cast<int>(loops.size()));
}

int AddAreaToHatch(TCADHatch& Hatch, const TPoint3DArray& Outer, const TPoint3DArrayOfArray& Islands) {
  TPoint3DArrayOfArray loops;
  HatchLoopsWithOuter(loops, Hatch);
  if (SameLoopApprox(Outer, loops[0])) return 1;
  int result = 0;
  for (std::size_t k = 1; k < loops.size(); ++k)
    if (SameLoopApprox(Outer, loops[k])) {
      RemoveHatchLoop(Hatch, static_cast<int>(k) - 1);
      result = 2;
      break;
    }
  if (result == 0) Hatch.AddLoop(Outer);
  for (const TPoint3DArray& island : Islands) {
    const bool known =
        std::any_of(loops.begin(), loops.end(), [&](const TPoint3DArray& L) { return SameLoopApprox(island, L); });
    if (!known) Hatch.AddLoop(island);
  }
  return result;
}

int AddObjectsAsLoops(TCADHatch& Hatch, std::span<TDrawObject* const> Objects) {
  int added = 0;
  TPoint3DArray pts;
  TPoint3DArrayOfArray loops;
  for (TDrawObject* e : Objects) {
    if (!ClosedOutline(e, pts)) continue;
    HatchLoopsWithOuter(loops, Hatch);
    if (std::any_of(loops.begin(), loops.end(), [&](const TPoint3DArray& L) { return SameLoopApprox(pts, L); }))
      continue;
    Hatch.AddLoop(pts);
    ++added;
  }
  return added;
}

int RemoveLoopsOfObjects(TCADHatch& Hatch, std::span<TDrawObject* const> Objects, bool& HitOuter) {
  HitOuter = false;
  TPoint3DArray outline, pts;
  Hatch.GetTessellation(outline);
  int removed = 0;
  for (TDrawObject* e : Objects) {
    if (!ClosedOutline(e, pts)) continue;
    if (SameLoopApprox(pts, outline)) {
      HitOuter = true;
      continue;
    }
    for (int k = 0; k < Hatch.LoopCount(); ++k)
      if (SameLoopApprox(pts, Hatch.Loops[static_cast<std::size_t>(k)])) {
        RemoveHatchLoop(Hatch, k);
        ++removed;
        break;
      }
  }
  return removed;
}

bool SetHatchBoundaryFromObjects(TCADHatch& Hatch, std::span<TDrawObject* const> Objects) {
  struct TCandidate {
    TDrawObject* Entity;
    TPoint3DArray Outline;
  };
  std::vector<TCandidate> candidates;
  for (TDrawObject* e : Objects) {
    TPoint3DArray pts;
    if (e == &Hatch || !ClosedOutline(e, pts)) continue;
    candidates.push_back(TCandidate{e, std::move(pts)});
  }
  if (candidates.empty()) return false;
  std::size_t outer = 0;
  for (std::size_t i = 1; i < candidates.size(); ++i)
    if (PolygonArea2D(candidates[i].Outline) > PolygonArea2D(candidates[outer].Outline)) outer = i;
  Hatch.ClearPoints();
  Hatch.Bulges.clear();
  if (auto* poly = dynamic_cast<TCADPolyline*>(candidates[outer].Entity)) {
    Hatch.Points = poly->Points;
    if (poly->HasBulges()) Hatch.Bulges = poly->Bulges;
  } else {
    Hatch.Points = candidates[outer].Outline;
  }
  TPoint3DArrayOfArray loops;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (i != outer) loops.push_back(candidates[i].Outline);
  Hatch.SetLoops(loops, static_cast<int>(loops.size()));
  Hatch.BoundaryHandles.clear();
  for (const TCandidate& c : candidates) Hatch.BoundaryHandles.push_back(c.Entity->Handle);
  ++Hatch.ModCount;
  Hatch.UpdateBounds();
  return true;
}

void SetHatchBoundaryFromArea(TCADHatch& Hatch, const TBoundaryResult& R) {
  Hatch.ClearPoints();
  Hatch.Bulges.clear();
  Hatch.Points = R.Outer;
  Hatch.SetLoops(R.Islands, static_cast<int>(R.Islands.size()));
  Hatch.BoundaryHandles.clear();
  for (TDrawObject* e : R.Entities) Hatch.BoundaryHandles.push_back(e->Handle);
  Hatch.Associative = true;
  ++Hatch.ModCount;
  Hatch.UpdateBounds();
}

// ===========================================================================
// Fill kinds
// ===========================================================================

bool SetPredefinedPattern(TCADHatch& Hatch, const std::string& Name, std::int32_t Measurement, double Scale,
                          double Angle) {
  const bool same = SameTextAscii(Name, Hatch.Extra().FillPatternName) && Hatch.GradientName.empty() &&
                    Hatch.PatternType != 0 && Hatch.PatternDef != nullptr;
  const double oldScale = Hatch.Extra().FillScale, oldAngle = Hatch.Extra().FillAngle;
  Hatch.GradientName.clear();
  Hatch.PatternType = 1;
  Hatch.HatchDouble = false;
  Hatch.EditExtra().FillScale = Scale;
  Hatch.EditExtra().FillAngle = Angle;
  ++Hatch.ModCount;
  if (same) {
    Hatch.RescalePattern(oldScale, oldAngle);
    return true;
  }
  Hatch.EditExtra().FillPatternName = Name;
  return Hatch.ResolvePattern(Measurement);
}

void MakeSolidFill(TCADHatch& Hatch) {
  Hatch.GradientName.clear();
  Hatch.EditExtra().FillPatternName = "SOLID";
  Hatch.PatternType = 1;
  Hatch.HatchDouble = false;
  ++Hatch.ModCount;
  Hatch.ResolvePatternForDrawing();
}

void MakeUserDefinedPattern(TCADHatch& Hatch, bool Double, double Angle, double Spacing) {
  Hatch.GradientName.clear();
  Hatch.EditExtra().FillPatternName = "_USER";
  Hatch.PatternType = 0;
  Hatch.HatchDouble = Double;
  Hatch.EditExtra().FillScale = Spacing;
  Hatch.EditExtra().FillAngle = Angle;
  std::unique_ptr<THatchPatternDef> def = THatchPatternDef::Create();
  def->Name = "_USER";
  THatchPatternLine line;
  line.Angle = 0.0;
  line.DeltaY = Spacing;
  def->AddLine(line);
  if (Double) {
    line.Angle = 90.0;
    def->AddLine(line);
  }
  std::unique_ptr<THatchPatternDef> turned = THatchPatternDef::CreateTransformed(def.get(), 1.0, Angle);
  // Like every resolved pattern of a hatch, it lies at the pattern origin.
  TCADHatch::ShiftPatternDef(turned.get(), Hatch.PatternOrigin.X, Hatch.PatternOrigin.Y);
  Hatch.SetPatternDef(std::move(turned));
  ++Hatch.ModCount;
}

void MakeGradientFill(TCADHatch& Hatch, const TGradientSettings& G) {
  Hatch.EditExtra().FillPatternName = "SOLID";
  Hatch.PatternType = 1;
  Hatch.HatchDouble = false;
  Hatch.GradientName = G.Name;
  Hatch.GradientAngle = G.Angle;
  Hatch.GradientSingleColor = G.SingleColor;
  Hatch.GradientTint = G.Tint;
  Hatch.GradientColor2 = G.Color2;
  Hatch.GradientShift = G.Centered ? 0.0 : 1.0;
  Hatch.EditExtra().FillColor = G.Color1;
  ++Hatch.ModCount;
  Hatch.ResolvePatternForDrawing();
}

void GradientSettingsOfHatch(TGradientSettings& G, const TCADHatch& Hatch) {
  G.Name = Hatch.GradientName;
  G.Angle = Hatch.GradientAngle;
  G.Centered = std::fabs(Hatch.GradientShift) < 0.5;
  G.SingleColor = Hatch.GradientSingleColor;
  G.Color1 = Hatch.Extra().FillColor;
  G.Color2 = Hatch.GradientColor2;
  G.Tint = Hatch.GradientTint;
}

// ===========================================================================
// Origin
// ===========================================================================

bool SetOriginAtPoint(TCADHatch& Hatch, const TPoint3D& P) {
  if (Hatch.PatternDef == nullptr || Hatch.PatternDef->Lines.empty()) return false;
  Hatch.SetPatternOrigin(TPoint3D{P.X, P.Y, 0.0});
  return true;
}

void OriginPointOfKind(TPoint3D& P, TCADHatch& Hatch, int Kind) {
  Hatch.UpdateBounds();
  const TBoundingBox& b = Hatch.Bounds;
  switch (Kind) {
    case 2:
      P = TPoint3D{b.MaxX, b.MinY, 0.0};
      break;
    case 3:
      P = TPoint3D{b.MaxX, b.MaxY, 0.0};
      break;
    case 4:
      P = TPoint3D{b.MinX, b.MaxY, 0.0};
      break;
    case 5:
      P = TPoint3D{(b.MinX + b.MaxX) / 2, (b.MinY + b.MaxY) / 2, 0.0};
      break;
    default:
      P = TPoint3D{b.MinX, b.MinY, 0.0};
      break;
  }
}

// ===========================================================================
// Whole hatches
// ===========================================================================

int SeparateHatchAreas(TCADCanvas* Canvas, TCADHatch* Hatch) {
  if (Canvas == nullptr || Hatch == nullptr) return 0;
  TPoint3DArrayOfArray loops;
  HatchLoopsWithOuter(loops, *Hatch);
  const std::size_t n = loops.size();
  std::vector<int> depth(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    if (loops[i].size() <= 2) continue;
    depth[i] = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && loops[j].size() > 2 && PointInPolygon2D(loops[j], loops[i][0].X, loops[i][0].Y)) ++depth[i];
  }
  std::vector<std::size_t> outer;
  for (std::size_t i = 0; i < n; ++i)
    if (depth[i] >= 0 && depth[i] % 2 == 0) outer.push_back(i);
  if (outer.size() <= 1) return 0;

  std::vector<std::unique_ptr<TDrawObject>> clones;
  for (std::size_t k = 0; k < outer.size(); ++k) {
    const std::size_t i = outer[k];
    std::unique_ptr<TDrawObject> copy = Hatch->Clone();
    auto* clone = static_cast<TCADHatch*>(copy.get());
    if (i > 0) {
      clone->Points = loops[i];
      clone->Bulges.clear();
    }
    TPoint3DArrayOfArray inner;
    for (std::size_t j = 0; j < n; ++j)
      if (depth[j] == depth[i] + 1 && PointInPolygon2D(loops[i], loops[j][0].X, loops[j][0].Y))
        inner.push_back(loops[j]);
    clone->SetLoops(inner, static_cast<int>(inner.size()));
    clone->BoundaryHandles.clear();
    clone->Associative = false;
    clone->UpdateBounds();
    clones.push_back(std::move(copy));
  }
  const int position = Canvas->Objects().IndexOf(Hatch);
  Canvas->RemoveObject(Hatch);
  const int count = static_cast<int>(clones.size());
  for (int k = 0; k < count; ++k) {
    Canvas->AddObject(std::move(clones[static_cast<std::size_t>(k)]));
    if (position >= 0) {
      TDrawObjectList& list = Canvas->Objects();
      list.Move(list.Count() - 1, std::min(position + k, list.Count() - 1));
    }
  }
  Canvas->InvalidateBatchCache();
  return count;
}

int RecreateHatchBoundary(TCADCanvas* Canvas, TCADHatch* Hatch, bool Associate, bool AsRegion) {
  if (Canvas == nullptr || Hatch == nullptr) return 0;
  TDrawObjectArray parts;
  Hatch->Explode(parts);
  if (AsRegion && RegionHooks().ConvertToRegion) {
    for (std::unique_ptr<TDrawObject>& part : parts)
      if (std::unique_ptr<TDrawObject> region = RegionHooks().ConvertToRegion(*part)) part = std::move(region);
  }
  std::vector<std::string> handles;
  for (std::unique_ptr<TDrawObject>& part : parts) {
    TDrawObject* added = part.get();
    Canvas->AddObject(std::move(part));
    handles.push_back(added->Handle);
  }
  if (Associate && !handles.empty()) {
    Hatch->BoundaryHandles = std::move(handles);
    Hatch->Associative = true;
  }
  return static_cast<int>(parts.size());
}

bool SetEntityAnnotative(TCADCanvas* Canvas, TDrawObject* Entity, bool Value) {
  if (Entity == nullptr) return false;
  if (Value) {
    if (Entity->HasAnnoReps()) return false;
    // The factor of the current annotation scale comes from the drawing's
    // scale list; without one the scale counts as 1.
    const std::string scale = Canvas != nullptr ? Canvas->DrawingVars->CAnnoScale : std::string("1:1");
    Entity->MakeAnnotative(scale.empty() ? std::string("1:1") : scale, 1.0);
    return true;
  }
  if (!Entity->HasAnnoReps()) return false;
  Entity->ClearAnnoReps();
  return true;
}

}  // namespace velmo
