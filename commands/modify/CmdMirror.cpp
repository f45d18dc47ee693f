#include "commands/modify/CmdMirror.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/DrawCommands.h"
#include "commands/modify/ModifyKinds.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/Layer.h"

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Nested containers deeper than this are not searched (a block that holds
// itself must not exhaust the stack).
constexpr int kMaxNestingDepth = 32;

TPoint3D ReflectCallback(void* Ctx, const TPoint3D& P) { return ReflectPoint(*static_cast<TMirrorMap*>(Ctx), P); }

}  // namespace

// ===========================================================================
// Mirror geometry
// ===========================================================================

TPoint3D ReflectPoint(const TMirrorMap& Map, const TPoint3D& P) {
  const double t =
      ((P.X - Map.Origin.X) * Map.DirectionX + (P.Y - Map.Origin.Y) * Map.DirectionY) / Map.LengthSquared;
  const double fx = Map.Origin.X + t * Map.DirectionX, fy = Map.Origin.Y + t * Map.DirectionY;
  return TPoint3D{2.0 * fx - P.X, 2.0 * fy - P.Y, P.Z};
}

double NormalizeDegrees180(double X) {
  double r = X - 360.0 * std::floor(X / 360.0);
  if (r > 180.0) r -= 360.0;
  return r;
}

double MirroredTextAngle(double LineAngle, double Angle, bool& Flipped) {
  const double m = 2.0 * LineAngle - Angle;
  Flipped = std::fabs(NormalizeDegrees180(m + 180.0 - Angle)) <= std::fabs(NormalizeDegrees180(m - Angle));
  return NormalizeDegrees180(Flipped ? m + 180.0 : m);
}

void MirrorEntity(TDrawObject& Entity, const TPoint3D& P1, const TPoint3D& P2, bool MirrorText) {
  TMirrorMap map;
  map.Origin = P1;
  map.DirectionX = P2.X - P1.X;
  map.DirectionY = P2.Y - P1.Y;
  map.LengthSquared = map.DirectionX * map.DirectionX + map.DirectionY * map.DirectionY;
  if (map.LengthSquared < 1e-20) return;
  const double lineAngle = std::atan2(map.DirectionY, map.DirectionX) * kRadToDeg;
  Entity.TransformPoints(ReflectCallback, &map, 1.0, 0.0);
  if (const velmo::TModifyKind* kind = velmo::FindModifyKind(&Entity); kind != nullptr && kind->AfterMirror)
    kind->AfterMirror(Entity, lineAngle, MirrorText);
  if (Entity.Extra().FillVisible) {
    const double oldAngle = Entity.Extra().FillAngle;
    Entity.EditExtra().FillAngle = NormalizeDegrees180(2.0 * lineAngle - oldAngle);
    if (auto* hatch = dynamic_cast<TCADHatch*>(&Entity)) hatch->RescalePattern(hatch->Extra().FillScale, oldAngle);
  }
  Entity.SyncFromPoints();
}

int MirrorEntities(TCADCanvas* Canvas, const std::vector<TDrawObject*>& Entities, const TPoint3D& P1,
                   const TPoint3D& P2, bool EraseSources, bool MirrorText) {
  if (Canvas == nullptr) return 0;
  const double dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  if (dx * dx + dy * dy < 1e-20) return 0;
  Canvas->ClearSelection();
  Canvas->BeginUpdate();
  velmo::TScopeExit endUpdate([Canvas] { Canvas->EndUpdate(); });
  auto group = std::make_unique<TCompositeCommand>("Mirror");
  std::vector<TDrawObject*> images;
  images.reserve(Entities.size());
  for (TDrawObject* e : Entities) {
    if (e == nullptr) continue;
    std::unique_ptr<TDrawObject> image = velmo::CloneForCopy(*e);
    if (!image) continue;
    // A kind that cannot hold its image becomes another kind first.
    if (const velmo::TModifyKind* kind = velmo::FindModifyKind(image.get()); kind != nullptr && kind->MirrorAs)
      if (std::unique_ptr<TDrawObject> other = kind->MirrorAs(*image, std::atan2(dy, dx) * kRadToDeg)) {
        image->CopyAttributes(*other);
        image = std::move(other);
      }
    MirrorEntity(*image, P1, P2, MirrorText);
    if (!EraseSources) MakeCivilNameUnique(Canvas, image.get());
    TDrawObject* added = image.get();
    const TCommand* record = Canvas->AddObject(std::move(image));
    group->Add(Canvas->TakeBackRecord(record));
    images.push_back(added);
  }
  if (images.empty()) return 0;
  if (EraseSources) {
    // The sources leave together, as one run of delete records (the records
    // then hold them).
    auto erase = std::make_unique<TCompositeCommand>("Delete");
    for (TDrawObject* e : Entities)
      if (e != nullptr) erase->Add(Canvas->NewDeleteObjectCommand(e));
    erase->Execute();
    group->Add(std::move(erase));
    Canvas->InvalidateSpatialIndex();
  }
  Canvas->UndoManager->AddExecuted(std::move(group));
  // The images become the selection with one notification.
  for (std::size_t i = 0; i + 1 < images.size(); ++i) Canvas->Selection->Add(images[i]);
  Canvas->SelectObject(images.back());
  Canvas->Modified();
  Canvas->Invalidate();
  return static_cast<int>(images.size());
}

// ===========================================================================
// MIRROR
// ===========================================================================

void TMirrorCmd::PromptFirstPoint() {
  Step = 1;
  SetPointPrompt("Specify first point of mirror line:", false);
}

void TMirrorCmd::PointGiven(const TPoint3D& P) {
  if (Step == 1) {
    MirrorPoint1 = P;
    Step = 2;
    SetPointPrompt("Specify second point of mirror line:", false);
    SetBasePoint(MirrorPoint1, 0.0);
  } else if (Step == 2) {
    const double dx = P.X - MirrorPoint1.X, dy = P.Y - MirrorPoint1.Y;
    if (dx * dx + dy * dy < 1e-20) {
      Error("The two points of the mirror line are the same.");
      SetPointPrompt("Specify second point of mirror line:", false);
      return;
    }
    MirrorPoint2 = P;
    Step = 3;
    InputMode = imText;
    SetPrompt("Erase source objects? [Yes/No] <No>:");
  }
}

void TMirrorCmd::Answer(const std::string& Text) {
  if (Step != 3) return;  // text at the point prompts is ignored
  const std::string option = MatchCurrent(Text);
  if (Text.empty() || option == "No") {
    ApplyMirror(false);
  } else if (option == "Yes") {
    ApplyMirror(true);
  } else {
    Error("Invalid option keyword.");
    SetPrompt("Erase source objects? [Yes/No] <No>:");
  }
}

void TMirrorCmd::RightClick() {
  if (Step == 3)
    ApplyMirror(false);
  else
    Cancel();
}

void TMirrorCmd::ApplyMirror(bool EraseSources) {
  if (EraseSources) LockedObjectsNote();
  TCADCanvas* canvas = Canvas();
  const std::vector<TDrawObject*> entities = velmo::SelectedEntities(*this);
  const bool mirrorText = canvas != nullptr && canvas->DrawingVars->MirrText != 0;
  MirrorEntities(canvas, entities, MirrorPoint1, MirrorPoint2, EraseSources, mirrorText);
  Finish();
}

// ===========================================================================
// NCOPY: finding nested pieces
// ===========================================================================

double SegmentDistanceSquared(const TPoint& P, const TPoint& A, const TPoint& B) {
  const double dx = static_cast<double>(B.X) - A.X, dy = static_cast<double>(B.Y) - A.Y;
  const double len2 = dx * dx + dy * dy;
  double t = 0.0;
  if (len2 >= 1e-12) t = std::clamp(((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2, 0.0, 1.0);
  const double qx = A.X + t * dx - P.X, qy = A.Y + t * dy - P.Y;
  return qx * qx + qy * qy;
}

bool EntityNearScreenPoint(TCADCanvas* Canvas, TDrawObject& Entity, const TPoint& ScreenPoint, int Aperture) {
  if (Canvas == nullptr) return false;
  const double r = static_cast<double>(Aperture) * Aperture;
  TPoint3DArray pts;
  Entity.GetTessellation(pts);
  if (pts.size() == 1 && SegmentDistanceSquared(ScreenPoint, Canvas->WorldToScreen(pts[0]),
                                                Canvas->WorldToScreen(pts[0])) <= r)
    return true;
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (SegmentDistanceSquared(ScreenPoint, Canvas->WorldToScreen(pts[i - 1]), Canvas->WorldToScreen(pts[i])) <= r)
      return true;
  const velmo::TModifyKind* kind = velmo::FindModifyKind(&Entity);
  if (kind != nullptr && kind->PickByOutlineOnly) return false;
  TPoint3DArray grips;
  Entity.GetGripPoints(grips);
  for (const TPoint3D& g : grips) {
    const TPoint s = Canvas->WorldToScreen(g);
    if (SegmentDistanceSquared(ScreenPoint, s, s) <= r) return true;
  }
  return false;
}

namespace {

bool IsNestedContainer(const TDrawObject& Entity) {
  const velmo::TModifyKind* kind = velmo::FindModifyKind(&Entity);
  return kind != nullptr && kind->NestedContainer;
}

std::unique_ptr<TDrawObject> FindNested(TCADCanvas* Canvas, TDrawObject& Container, const TPoint& ScreenPoint,
                                        int Aperture, int Depth) {
  if (Depth > kMaxNestingDepth) return nullptr;
  TDrawObjectArray parts;
  Container.Explode(parts);
  for (std::size_t i = parts.size(); i-- > 0;) {
    std::unique_ptr<TDrawObject>& part = parts[i];
    if (!part) continue;
    if (IsNestedContainer(*part)) {
      if (auto found = FindNested(Canvas, *part, ScreenPoint, Aperture, Depth + 1)) return found;
      continue;
    }
    if (EntityNearScreenPoint(Canvas, *part, ScreenPoint, Aperture)) return std::move(part);
  }
  return nullptr;  // the other pieces go with the array
}

}  // namespace

std::unique_ptr<TDrawObject> FindNestedEntityAt(TCADCanvas* Canvas, TDrawObject& Container,
                                                const TPoint& ScreenPoint, int Aperture) {
  return FindNested(Canvas, Container, ScreenPoint, Aperture, 0);
}

// ===========================================================================
// NCOPY
// ===========================================================================

TNCopyCmd::TNCopyCmd(TCommandContext* AContext) : TCopyCmd(AContext) {}

TNCopyCmd::~TNCopyCmd() {
  // The canvas must not keep pointers to the pieces freed with the command.
  if (TCADCanvas* canvas = Canvas()) {
    canvas->EndDragPreview();
    canvas->DragPreviewObjects.Clear();
  }
}

void TNCopyCmd::Execute(const std::string& /*Args*/) {
  Message(velmo::ProcessSettings().ModifyDefaults.NCopyBind ? "Current settings: Bind" : "Current settings: Insert",
          clCmdDefaultColor);
  PromptNested();
}

void TNCopyCmd::PromptNested() {
  Picking = true;
  SettingsActive = false;
  Step = -1;
  SetPointPrompt("Select nested objects to copy or [Settings]:", false);
}

void TNCopyCmd::PromptSettings() {
  SettingsActive = true;
  InputMode = imText;
  SetPrompt(velmo::ProcessSettings().ModifyDefaults.NCopyBind ? "Enter an option [Insert/Bind] <Bind>:"
                                                              : "Enter an option [Insert/Bind] <Insert>:");
}

void TNCopyCmd::PromptBasePoint() {
  Step = 1;
  SetPointPrompt(MultipleMode ? "Specify base point or [Displacement] <Displacement>:"
                              : "Specify base point or [Displacement/Multiple] <Displacement>:",
                 false);
}

std::string TNCopyCmd::CurrentOptions() const {
  if (SettingsActive) return "Insert/Bind";
  if (Picking) return "Settings";
  if (Step == 1) return MultipleMode ? "Displacement" : "Displacement/Multiple";
  return TCopyCmd::CurrentOptions();
}

void TNCopyCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (SettingsActive) {
    const std::string option = MatchCurrent(t);
    if (option == "Insert") {
      velmo::ProcessSettings().ModifyDefaults.NCopyBind = false;
    } else if (option == "Bind") {
      velmo::ProcessSettings().ModifyDefaults.NCopyBind = true;
    } else if (!t.empty()) {
      Error("Invalid option keyword.");
      PromptSettings();
      return;
    }
    PromptNested();
    return;
  }
  if (Picking) {
    if (t.empty()) {
      if (Picked.empty())
        Finish();
      else
        StartNestedCopy();
    } else if (MatchCurrent(t) == "Settings") {
      PromptSettings();
    } else {
      Error("Point or option keyword required.");
      PromptNested();
    }
    return;
  }
  TCopyCmd::TextInput(Text);
}

void TNCopyCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  if (!Picking) {
    TCopyCmd::MouseClick(P, Button, Shift, X, Y);
    return;
  }
  if (Button == velmo::mbRight) {
    velmo::CommandSuppressContextMenu(*this);
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft || SettingsActive) return;
  if (std::unique_ptr<TDrawObject> piece = PickNested(X, Y)) {
    Picked.push_back(std::move(piece));
    Message(velmo::Format("1 found, %d total", {static_cast<int>(Picked.size())}), clCmdDefaultColor);
  } else {
    Error("No nested object found.");
  }
  PromptNested();
}

std::unique_ptr<TDrawObject> TNCopyCmd::PickNested(int X, int Y) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return nullptr;
  const TPoint screen{X, Y};
  const TPoint3D world = canvas->ScreenToWorld(screen);
  const int aperture = canvas->PickTolerance();
  TViewportParams view;
  canvas->GetViewportParams(view);
  const double units = view.ScaleX > 0.0 ? aperture / view.ScaleX : 0.0;
  const auto& items = canvas->Objects().Items();
  for (std::size_t i = items.size(); i-- > 0;) {
    TDrawObject* e = items[i];
    if (!IsNestedContainer(*e)) continue;
    if (e->Layer != nullptr && !e->Layer->IsVisible()) continue;
    const TBoundingBox& b = e->Bounds;
    if (world.X < b.MinX - units || world.X > b.MaxX + units || world.Y < b.MinY - units || world.Y > b.MaxY + units)
      continue;
    if (auto found = FindNestedEntityAt(canvas, *e, screen, aperture)) return found;
  }
  return nullptr;
}

void TNCopyCmd::StartNestedCopy() {
  Picking = false;
  Sources.clear();
  TCADCanvas* canvas = Canvas();
  TLayer* current = canvas != nullptr ? canvas->GetCurrentLayer() : nullptr;
  for (auto& piece : Picked) {
    if (!velmo::ProcessSettings().ModifyDefaults.NCopyBind && current != nullptr) piece->SetLayer(current);
    Sources.push_back(piece.get());
  }
  MultipleMode = false;
  PromptBasePoint();
}

void TNCopyCmd::BasePointAnswer(const std::string& Text) {
  const std::string option = MatchCurrent(Text);
  if (Text.empty() || option == "Displacement") {
    PromptDisplacement();
    return;
  }
  if (option == "Multiple")
    MultipleMode = true;
  else
    Error("Point or option keyword required.");
  PromptBasePoint();
}

void TNCopyCmd::BeginCopyPreview() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TDrawObjectList list{false};
  for (auto& piece : Picked) list.Add(piece.get());
  canvas->BeginDragPreview(list, BasePoint);
  canvas->Invalidate();
}

void TNCopyCmd::Cancel() {
  if (TCADCanvas* canvas = Canvas()) canvas->EndDragPreview();
  TCopyCmd::Cancel();
}
