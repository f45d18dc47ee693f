#include "commands/settings/CmdAnnoScale.h"

#include <memory>

#include "canvas/CADCanvas.h"
#include "canvas/CADCanvasAnnoScale.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADScaleList.h"
#include "entities/DrawObject.h"

namespace {

TAnnoReps* RepsOf(const TDrawObject* Entity) { return Entity->Extra().AnnoReps.get(); }

// The composite goes to the undo list when it holds a change.
void FileComposite(TCADCanvas* Canvas, std::unique_ptr<TCompositeCommand> Group) {
  if (Group->Count() == 0) return;
  Canvas->UndoManager->AddExecuted(std::move(Group));
  Canvas->Modified();
  Canvas->Invalidate();
}

std::vector<TDrawObject*> SelectionOf(const TCADCanvas* Canvas) {
  if (Canvas == nullptr) return {};
  return std::vector<TDrawObject*>(Canvas->GetSelection().begin(), Canvas->GetSelection().end());
}

}  // namespace

// ===========================================================================
// Routines
// ===========================================================================

void CollectAnnotativeObjects(const std::vector<TDrawObject*>& Source, TDrawObjectRefs& Dest) {
  Dest.clear();
  for (TDrawObject* e : Source)
    if (e != nullptr && e->HasAnnoReps()) Dest.push_back(e);
}

int ChangeObjectAnnoScale(TCADCanvas* Canvas, const TDrawObjectRefs& Objects, const std::string& ScaleName, bool Add,
                          std::string& Msg) {
  Msg.clear();
  if (Canvas == nullptr) return 0;
  const double factor = velmo::GetAnnoScaleFactor(*Canvas, ScaleName);
  if (!(factor > 0.0)) {
    Msg = velmo::Format("Scale \"%s\" does not exist in the scale list.", {ScaleName});
    return 0;
  }
  std::string current;
  velmo::GetCurrentAnnoScaleName(*Canvas, current);
  auto group = std::make_unique<TCompositeCommand>("OBJECTSCALE");
  int changed = 0, kept = 0;
  for (TDrawObject* e : Objects) {
    if (e == nullptr || !e->HasAnnoReps()) continue;
    const TAnnoReps* reps = RepsOf(e);
    const int index = reps->IndexOf(ScaleName);
    if (Add && index >= 0) continue;
    if (!Add) {
      if (index < 0) continue;
      if (reps->Count() == 1) {
        ++kept;
        continue;
      }
    }
    auto record = BeginEntityChange(e);
    if (Add) {
      const int added = e->AddAnnoScale(ScaleName, factor);
      if (velmo::SameTextAscii(ScaleName, current)) e->SetAnnoRepIndex(added);
    } else {
      e->RemoveAnnoScale(ScaleName);
    }
    record->CaptureAfter();
    group->Add(std::move(record));
    ++changed;
  }
  if (kept > 0) Msg = velmo::Format("%d object(s) support only that scale; it was kept.", {kept});
  FileComposite(Canvas, std::move(group));
  return changed;
}

int ApplyAnnoChange(TCADCanvas* Canvas, const TDrawObjectRefs& Objects, const std::string& UndoName,
                    TAnnoObjectRoutine PerObject, bool Arg) {
  if (Canvas == nullptr) return 0;
  auto group = std::make_unique<TCompositeCommand>(UndoName);
  int changed = 0;
  for (TDrawObject* e : Objects) {
    if (e == nullptr) continue;
    auto record = BeginEntityChange(e);
    if (!PerObject(Canvas, e, Arg)) continue;
    record->CaptureAfter();
    group->Add(std::move(record));
    ++changed;
  }
  FileComposite(Canvas, std::move(group));
  return changed;
}

bool SetObjectAnnotative(TCADCanvas* Canvas, TDrawObject* Entity, bool Value) {
  if (Canvas == nullptr || Entity == nullptr || Entity->HasAnnoReps() == Value) return false;
  // Block references and dimensions have rules of their own; those kinds
  // are not part of the drawing yet, so every entity here takes the
  // general path.
  if (Value) {
    std::string name;
    velmo::GetEffectiveAnnoScaleName(*Canvas, name);
    double factor = velmo::GetAnnoScaleFactor(*Canvas, name);
    if (!(factor > 0.0)) factor = 1.0;
    Entity->MakeAnnotative(name, factor);
  } else {
    Entity->StoreCurrentAnnoRep();
    Entity->ClearAnnoReps();
  }
  Entity->UpdateBounds();
  return true;
}

bool ResetObjectAnnoReps(TCADCanvas* /*Canvas*/, TDrawObject* Entity, bool /*Unused*/) {
  TAnnoReps* reps = Entity != nullptr ? RepsOf(Entity) : nullptr;
  if (reps == nullptr || reps->Count() <= 1) return false;
  Entity->StoreCurrentAnnoRep();
  reps->SyncPlacement(reps->Current);
  return true;
}

bool UpdateObjectToStyle(TCADCanvas* /*Canvas*/, TDrawObject* /*Entity*/, bool /*Unused*/) {
  // Texts, multiline texts and dimensions follow their style's annotative
  // flag; none of those kinds is part of the drawing yet, and any other
  // entity has nothing to follow.
  return false;
}

int SetObjectsAnnotative(TCADCanvas* Canvas, const TDrawObjectRefs& Objects, bool Value) {
  return ApplyAnnoChange(Canvas, Objects, "ANNOTATIVE", SetObjectAnnotative, Value);
}

int ResetObjectsAnnoReps(TCADCanvas* Canvas, const TDrawObjectRefs& Objects) {
  return ApplyAnnoChange(Canvas, Objects, "ANNORESET", ResetObjectAnnoReps, false);
}

int UpdateObjectsToStyles(TCADCanvas* Canvas, const TDrawObjectRefs& Objects) {
  return ApplyAnnoChange(Canvas, Objects, "ANNOUPDATE", UpdateObjectToStyle, false);
}

void RegisterAnnoScaleCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("OBJECTSCALE", "", "Settings",
                           "Add or delete supported scales of annotative objects (dialog)",
                           CommandClassOf<TObjectScaleCmd>());
  Registry.RegisterCommand("-OBJECTSCALE", "", "Settings", "Add or delete supported scales of annotative objects",
                           CommandClassOf<TDashObjectScaleCmd>());
  Registry.RegisterCommand("ANNORESET", "", "Settings", "Reset alternate scale representations to the current one",
                           CommandClassOf<TAnnoResetCmd>());
  Registry.RegisterCommand("ANNOUPDATE", "", "Settings", "Update annotative objects to their styles",
                           CommandClassOf<TAnnoUpdateCmd>());
}

// ===========================================================================
// OBJECTSCALE
// ===========================================================================

void TObjectScaleCmd::Execute(const std::string& /*Args*/) {
  const bool shown = Context != nullptr && Context->OnHostAction && Context->OnHostAction("OBJECTSCALE");
  if (!shown) Message("The Annotative Object Scale dialog is not available here; use -OBJECTSCALE.", clCmdDefaultColor);
  Finish();
}

// ===========================================================================
// -OBJECTSCALE
// ===========================================================================

void TDashObjectScaleCmd::Ask(std::int32_t NewStep) {
  Step = NewStep;
  switch (Step) {
    case 0:
      InputMode = imSelection;
      SetPrompt("Select annotative objects:");
      break;
    case 1:
      InputMode = imText;
      SetPrompt("Enter an option [Add/Delete/?] <Add>:");
      break;
    case 2: {
      std::string current = "1:1";
      if (const TCADCanvas* canvas = Canvas()) velmo::GetCurrentAnnoScaleName(*canvas, current);
      InputMode = imText;
      SetPrompt("Enter named scale to add or [?] <" + current + ">:");
      break;
    }
    default:
      InputMode = imText;
      SetPrompt("Enter named scale to delete or [?]:");
      break;
  }
}

void TDashObjectScaleCmd::ListScales() {
  const TCADCanvas* canvas = Canvas();
  const TCADScaleList* list = canvas != nullptr ? canvas->GetScaleList() : nullptr;
  if (list == nullptr) return;
  for (const TCADScale& s : list->GetAll()) Message("  " + s.Name, clCmdDefaultColor);
}

void TDashObjectScaleCmd::Change(const std::string& Name, bool Add) {
  std::string msg;
  const int changed = ChangeObjectAnnoScale(Canvas(), Objects, Name, Add, msg);
  if (!msg.empty()) Message(msg, clCmdError);
  if (changed > 0) Message(velmo::Format("%d object(s) updated.", {changed}), clCmdDefaultColor);
}

void TDashObjectScaleCmd::End() {
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  Finish();
}

void TDashObjectScaleCmd::Execute(const std::string& /*Args*/) {
  Objects.clear();
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    Step = 0;
    TextInput("");
    return;
  }
  Ask(0);
}

bool TDashObjectScaleCmd::IsOwnKeyword(const std::string& Text) {
  if (Step != 1) return false;
  std::string match;
  MatchOption(match, Text, "Add/Delete");
  return velmo::Trim(Text) == "?" || !match.empty();
}

void TDashObjectScaleCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  switch (Step) {
    case 0: {
      if (!answer.empty()) {
        Ask(0);
        return;
      }
      const std::vector<TDrawObject*> selection = SelectionOf(Canvas());
      CollectAnnotativeObjects(selection, Objects);
      if (!Objects.empty()) {
        Ask(1);
        return;
      }
      if (!selection.empty()) Message("No annotative objects selected.", clCmdError);
      End();
      return;
    }
    case 1: {
      if (answer == "?") {
        ListScales();
        Ask(1);
        return;
      }
      std::string match = "Add";
      if (!answer.empty()) MatchOption(match, answer, "Add/Delete");
      if (match == "Add") {
        Ask(2);
      } else if (match == "Delete") {
        Ask(3);
      } else {
        Message("Invalid option keyword.", clCmdError);
        Ask(1);
      }
      return;
    }
    case 2: {
      if (answer == "?") {
        ListScales();
        Ask(2);
        return;
      }
      if (answer.empty()) {
        std::string current = "1:1";
        if (const TCADCanvas* canvas = Canvas()) velmo::GetCurrentAnnoScaleName(*canvas, current);
        Change(current, true);
        End();
        return;
      }
      Change(answer, true);
      Ask(2);
      return;
    }
    default:
      if (answer == "?") {
        ListScales();
        Ask(3);
        return;
      }
      if (answer.empty()) {
        End();
        return;
      }
      Change(answer, false);
      Ask(3);
      return;
  }
}

void TDashObjectScaleCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  End();
}

// ===========================================================================
// ANNORESET and ANNOUPDATE
// ===========================================================================

void TAnnoSelectCmd::Execute(const std::string& /*Args*/) {
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    ApplyToSelection();
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TAnnoSelectCmd::TextInput(const std::string& Text) {
  if (!velmo::Trim(Text).empty()) {
    SetPrompt("Select objects:");
    return;
  }
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0)
    ApplyToSelection();
  else
    Finish();
}

void TAnnoSelectCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

void TAnnoResetCmd::ApplyToSelection() {
  TCADCanvas* canvas = Canvas();
  const TDrawObjectRefs objects = SelectionOf(canvas);
  ResetObjectsAnnoReps(canvas, objects);
  canvas->ClearSelection();
  Finish();
}

void TAnnoUpdateCmd::ApplyToSelection() {
  TCADCanvas* canvas = Canvas();
  const TDrawObjectRefs objects = SelectionOf(canvas);
  const int changed = UpdateObjectsToStyles(canvas, objects);
  Message(velmo::Format("%d object(s) updated.", {changed}), clCmdDefaultColor);
  canvas->ClearSelection();
  Finish();
}
