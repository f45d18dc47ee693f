#include "canvas/CADCanvasAnnoScale.h"

#include <memory>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADScaleList.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace velmo {

namespace {

// The canvas whose CANNOSCALE and list hold the current scale.
const TCADCanvas& ScaleOwner(const TCADCanvas& Canvas) {
  return Canvas.HostCanvas != nullptr && Canvas.HostCanvas != &Canvas ? *Canvas.HostCanvas : Canvas;
}

bool OnLayoutCanvas(const TCADCanvas& Canvas) {
  return Canvas.HostCanvas != nullptr && Canvas.HostCanvas != &Canvas;
}

// Names of scales compare without ASCII case; a name is trimmed of
// characters below 33 at both ends.
std::string TrimControl(std::string_view Name) {
  std::size_t a = 0, b = Name.size();
  while (a < b && static_cast<unsigned char>(Name[a]) < 33) ++a;
  while (b > a && static_cast<unsigned char>(Name[b - 1]) < 33) --b;
  return std::string(Name.substr(a, b - a));
}

// The entity is left out of ANNOAUTOSCALE by its layer.
bool ExcludedByLayerRule(const TDrawObject& Entity, int Rule) {
  const TLayer* layer = Entity.Layer;
  if (layer == nullptr || Rule >= 4) return false;
  switch (Rule) {
    case 1:
      return !layer->Visible || layer->Frozen || layer->Locked;
    case 2:
      return !layer->Visible || layer->Frozen;
    case 3:
      return layer->Locked;
    default:
      return false;
  }
}

// CANNOSCALE := Name and every annotative entity follows.
void ApplyScaleName(TCADCanvas& Canvas, const std::string& Name) {
  Canvas.DrawingVars->CAnnoScale = Name;
  SwitchAnnoReps(Canvas, Name);
  Canvas.Modified();
  Canvas.Invalidate();
}

}  // namespace

int GetCurrentAnnoScaleName(const TCADCanvas& Canvas, std::string& Name) {
  const TCADCanvas& owner = ScaleOwner(Canvas);
  const TCADScaleList* list = owner.GetScaleList();
  Name = owner.DrawingVars->CAnnoScale;
  const int index = list != nullptr ? list->IndexOf(Name) : -1;
  if (index < 0) {
    Name = "1:1";
    return 0;
  }
  return index;
}

double GetAnnoScaleFactor(const TCADCanvas& Canvas, std::string_view Name) {
  const TCADScaleList* list = Canvas.GetScaleList();
  const int index = list != nullptr ? list->IndexOf(Name) : -1;
  if (index >= 0) return list->GetScaleFactor(index);
  return SameTextAscii(Name, "1:1") ? 1.0 : 0.0;
}

double GetAnnoScaleDivisor(const TCADCanvas& Canvas) {
  std::string name;
  GetCurrentAnnoScaleName(Canvas, name);
  const double factor = GetAnnoScaleFactor(Canvas, name);
  return factor > 0.0 ? 1.0 / factor : 1.0;
}

void GetEffectiveAnnoScaleName(const TCADCanvas& Canvas, std::string& Name) {
  if (OnLayoutCanvas(Canvas)) {
    Name = "1:1";
    return;
  }
  GetCurrentAnnoScaleName(Canvas, Name);
}

bool SetCurrentAnnoScale(TCADCanvas& Canvas, std::string_view Name, std::string& ErrorText) {
  ErrorText.clear();
  if (OnLayoutCanvas(Canvas)) return SetCurrentAnnoScale(*Canvas.HostCanvas, Name, ErrorText);
  const std::string trimmed = TrimControl(Name);
  TCADScaleList* list = Canvas.GetScaleList();
  const int index = list != nullptr ? list->IndexOf(trimmed) : -1;
  if (index < 0) {
    ErrorText = Format("Scale \"%s\" does not exist in the scale list.", {trimmed});
    return false;
  }
  const TCADScale scale = list->GetScale(index);
  if (scale.Name == Canvas.DrawingVars->CAnnoScale) return true;
  std::string oldName;
  GetCurrentAnnoScaleName(Canvas, oldName);
  const double factor = list->GetScaleFactor(index);
  auto group = std::make_unique<TCompositeCommand>("CANNOSCALE");
  const int rule = ProcessSettings().AnnoAutoScale;
  if (rule > 0) {
    for (TDrawObject* e : Canvas.Objects()) {
      if (!e->HasAnnoReps()) continue;
      const TAnnoReps* reps = e->Extra().AnnoReps.get();
      if (reps == nullptr || reps->IndexOf(oldName) < 0 || reps->IndexOf(scale.Name) >= 0) continue;
      if (ExcludedByLayerRule(*e, rule)) continue;
      auto record = std::make_unique<TEntityStateCommand>(e);
      record->CaptureBefore();
      e->AddAnnoScale(scale.Name, factor);
      record->CaptureAfter();
      group->Add(std::move(record));
    }
  }
  auto var = std::make_unique<TAnnoScaleVarUndo>(&Canvas, Canvas.DrawingVars->CAnnoScale, scale.Name);
  var->Execute();
  group->Add(std::move(var));
  Canvas.UndoManager->AddExecuted(std::move(group));
  return true;
}

void SwitchAnnoReps(TCADCanvas& Canvas, std::string_view Name) {
  for (TDrawObject* e : Canvas.Objects()) {
    if (!e->HasAnnoReps()) continue;
    const TAnnoReps* reps = e->Extra().AnnoReps.get();
    if (reps == nullptr) continue;
    const int index = reps->IndexOf(Name);
    if (index >= 0 && index != reps->Current) e->SetAnnoRepIndex(index);
  }
}

void GetViewportAnnoScaleName(const TCADCanvas& Canvas, const ICanvasViewport* Viewport, std::string& Name) {
  Name.clear();
  if (Viewport == nullptr) return;
  // The viewport seam has no annotation-scale name of its own yet: the scale
  // follows from the viewport's view scale.
  const double s = Viewport->GetViewScale();
  const TCADScaleList* list = Canvas.GetScaleList();
  if (s > 0.0 && list != nullptr) {
    const int index = list->IndexOfRatio(1.0 / s, 1e-9 / s);
    if (index >= 0) {
      Name = list->GetScale(index).Name;
      return;
    }
  }
  Name = "1:1";
}

void FillAnnoViewParams(const TCADCanvas& Canvas, TViewportParams& View, const ICanvasViewport* Viewport) {
  View.AnnoAllVisible = true;
  View.AnnoUnitScale = false;
  View.AnnoScaleFactor = 0.0;
  View.AnnoScaleName.clear();
  std::string name;
  if (Viewport != nullptr) {
    GetViewportAnnoScaleName(Canvas, Viewport, name);
  } else if (OnLayoutCanvas(Canvas)) {
    View.AnnoUnitScale = true;  // annotative entities draw at paper size
    return;
  } else {
    GetCurrentAnnoScaleName(Canvas, name);
    View.AnnoAllVisible = Canvas.DrawingVars->AnnoAllVisible != 0;
    const double factor = GetAnnoScaleFactor(Canvas, name);
    if (Canvas.DrawingVars->MSLTScale == 1 && factor > 0.0) View.AnnoScaleFactor = factor;
  }
  if (name.size() > 63) name.resize(63);
  View.AnnoScaleName = name;
}

bool IsAnnoScaleInUse(const TCADCanvas& Canvas, std::string_view Name) {
  for (const TDrawObject* e : Canvas.Objects()) {
    if (!e->HasAnnoReps()) continue;
    const TAnnoReps* reps = e->Extra().AnnoReps.get();
    if (reps != nullptr && reps->IndexOf(Name) >= 0) return true;
  }
  return SameTextAscii(Canvas.DrawingVars->CAnnoScale, Name);
}

void RenameAnnoScale(TCADCanvas& Canvas, std::string_view OldName, std::string_view NewName) {
  for (TDrawObject* e : Canvas.Objects()) {
    if (!e->HasAnnoReps()) continue;
    if (TAnnoReps* reps = e->EditExtra().AnnoReps.get()) reps->RenameScale(OldName, NewName);
  }
  if (SameTextAscii(Canvas.DrawingVars->CAnnoScale, OldName)) Canvas.DrawingVars->CAnnoScale = std::string(NewName);
}

void ApplyAnnotativeDefaults(TCADCanvas& Canvas, TDrawObject* Entity) {
  if (Entity == nullptr || Entity->HasAnnoReps()) return;
  // Hatches follow HPANNOTATIVE. Texts, multiline texts, dimensions,
  // multileaders and block references follow their style or block once
  // those kinds are part of the drawing.
  const bool annotative = dynamic_cast<TCADHatch*>(Entity) != nullptr && Canvas.DrawingVars->HPAnnotative;
  if (!annotative) return;
  std::string name;
  GetEffectiveAnnoScaleName(Canvas, name);
  double factor = GetAnnoScaleFactor(Canvas, name);
  if (!(factor > 0.0)) factor = 1.0;
  Entity->MakeAnnotative(name, 1.0);
  TAnnoReps* reps = Entity->EditExtra().AnnoReps.get();
  if (reps != nullptr && reps->Count() > 0) {
    reps->SetRep(0, AnnoRepWithScale(reps->GetRep(0), factor));
    Entity->ApplyCurrentAnnoRep();
  }
}

void InstallScaleList(TCADCanvas& Canvas) {
  Canvas.SetOwnedObject<&TCanvasOwnedObjects::ScaleList>(std::make_unique<TCADScaleList>());
  TCADCanvas* canvas = &Canvas;
  Canvas.GetScaleList()->OnScaleInUse = [canvas](const std::string& Name) { return IsAnnoScaleInUse(*canvas, Name); };
}

}  // namespace velmo

void TAnnoScaleVarUndo::Execute() { velmo::ApplyScaleName(*Canvas, NewName); }

void TAnnoScaleVarUndo::Undo() { velmo::ApplyScaleName(*Canvas, OldName); }

void TAnnoScaleVarUndo::Description(std::string& Text) const { Text = "CANNOSCALE"; }
