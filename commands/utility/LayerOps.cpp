#include "commands/utility/LayerOps.h"

#include <algorithm>
#include <memory>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/utility/CmdProps.h"
#include "commands/utility/LayerUndo.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace {

void Touch(TCADCanvas* Canvas) {
  Canvas->Modified();
  Canvas->Invalidate();
}

// Files a visibility record that changed something (with its history
// entry); frees one that did not. Answers the number of changes.
int FileVisibility(TCADCanvas* Canvas, std::unique_ptr<TLayerVisibilityCommand> Record, bool ClearSelection) {
  const int n = Record->Count();
  if (n == 0) return 0;
  Record->RecordPrevious();
  Canvas->UndoManager->AddExecuted(std::move(Record));
  if (ClearSelection) Canvas->ClearSelection();
  Touch(Canvas);
  return n;
}

}  // namespace

int ShowOnlyLayers(TCADCanvas* Canvas, const TLayerRefList* Keep, const std::string& Description) {
  if (Canvas == nullptr) return 0;
  auto record = std::make_unique<TLayerVisibilityCommand>(Canvas, Description);
  for (TLayer* layer : Canvas->GetLayers()) {
    const bool on = Keep == nullptr || std::find(Keep->begin(), Keep->end(), layer) != Keep->end();
    record->AddChange(layer, on);
  }
  return FileVisibility(Canvas, std::move(record), false);
}

int TurnAllLayersOn(TCADCanvas* Canvas) { return ShowOnlyLayers(Canvas, nullptr, "All layers on"); }

int TurnLayersOffButSelected(TCADCanvas* Canvas, const TLayerRefList& Keep) {
  return ShowOnlyLayers(Canvas, &Keep, "Layers off but selected");
}

int TurnLayersOff(TCADCanvas* Canvas, const TLayerRefList& Layers) {
  if (Canvas == nullptr) return 0;
  auto record = std::make_unique<TLayerVisibilityCommand>(Canvas, "Layers off");
  for (TLayer* layer : Layers) record->AddChange(layer, false);
  return FileVisibility(Canvas, std::move(record), true);
}

std::string CanDeleteLayer(TCADCanvas* Canvas, const TLayer& Layer) {
  if (velmo::SameTextAscii(Layer.Name, "0")) return "layer \"0\" cannot be deleted.";
  if (Canvas != nullptr && Canvas->GetCurrentLayer() == &Layer)
    return velmo::Format("\"%s\" is the current layer. Make another layer current first.", {Layer.Name});
  return {};
}

void CountLayerObjects(TCADCanvas* Canvas, const TLayer& Layer, int& InList, int& Elsewhere) {
  InList = 0;
  if (Canvas != nullptr)
    for (const TDrawObject* e : Canvas->Objects())
      if (e->Layer == &Layer) ++InList;
  Elsewhere = Layer.Members.Count() - InList;
}

bool DeleteLayerWithObjects(TCADCanvas* Canvas, TLayer* Layer, int& InList, int& Elsewhere) {
  InList = Elsewhere = 0;
  if (Canvas == nullptr || Layer == nullptr || !CanDeleteLayer(Canvas, *Layer).empty()) return false;
  const std::string name = Layer->Name;
  Canvas->ClearSelection();
  for (TDrawObject* e : Canvas->Objects()) {
    if (e->Layer != Layer) continue;
    Canvas->Selection->Add(e);
    ++InList;
  }
  Elsewhere = Layer->Members.Count() - InList;
  auto remove = std::make_unique<TLayerRemoveCommand>(Canvas, *Layer);
  std::unique_ptr<TCommand> erase;
  if (InList > 0) {
    // The erase files its own step; it is claimed back by identity (the
    // newest record before and after the erase differ only when it filed
    // one).
    TUndoManager& undo = *Canvas->UndoManager;
    const TCommand* newestBefore = undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
    Canvas->EraseSelection();
    const TCommand* newestAfter = undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
    if (newestAfter != nullptr && newestAfter != newestBefore) erase = undo.Extract(newestAfter);
  }
  remove->Execute();
  if (erase) {
    auto group = std::make_unique<TCompositeCommand>("Delete layer " + name);
    group->Add(std::move(erase));
    group->Add(std::move(remove));
    Canvas->UndoManager->AddExecuted(std::move(group));
  } else {
    Canvas->UndoManager->AddExecuted(std::move(remove));
  }
  Touch(Canvas);
  return true;
}

int SelectObjectsOnLayer(TCADCanvas* Canvas, TLayer* Layer) {
  if (Canvas == nullptr || Layer == nullptr) return -1;
  if (Layer->Locked || !Layer->IsVisible()) return -1;
  std::vector<TDrawObject*> found;
  for (TDrawObject* e : Canvas->Objects())
    if (e->Layer == Layer && !e->IsSelected()) found.push_back(e);
  if (found.empty()) return 0;
  for (std::size_t i = 0; i + 1 < found.size(); ++i) Canvas->Selection->Add(found[i]);
  Canvas->SelectObject(found.back());
  return static_cast<int>(found.size());
}

int MoveObjectsToLayer(TCADCanvas* Canvas, const std::vector<TDrawObject*>& Objects, int HighIndex,
                       TLayer* Target, const std::string& Description) {
  if (Canvas == nullptr) return 0;
  auto group = std::make_unique<TCompositeCommand>(Description);
  int count = 0;
  const int last = std::min(HighIndex, static_cast<int>(Objects.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    TDrawObject* e = Objects[static_cast<std::size_t>(i)];
    if (e == nullptr || e->Layer == Target) continue;
    std::unique_ptr<TObjectPropsCommand> record = CreateObjectPropsCommand(Canvas, e);
    e->SetLayer(Target);
    CommitObjectPropsCommand(record.get());
    group->Add(std::move(record));
    ++count;
  }
  if (count > 0) Canvas->UndoManager->AddExecuted(std::move(group));
  Canvas->ClearSelection();
  Touch(Canvas);
  return count;
}

std::string ObjectCountText(int Count) {
  return Count == 1 ? std::string("1 object") : velmo::Format("%d objects", {Count});
}
