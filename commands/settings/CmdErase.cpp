#include "commands/settings/CmdErase.h"

#include <memory>

#include "canvas/UndoRedo.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/Layer.h"

namespace velmo {

bool SkippedByOops(const TDrawObject& Entity) {
  // The kinds whose objects belong to other structures of the drawing
  // (civil data, survey points, point clouds, layout viewports) are not
  // brought back by OOPS. Until those classes exist, their type names
  // stand for them.
  static constexpr const char* kSkipped[] = {"POINTCLOUD", "Viewport", "SurveyPoint", "AECC_POINT"};
  const std::string name = Entity.TypeName();
  for (const char* s : kSkipped)
    if (SameTextAscii(name, s)) return true;
  return AsciiUpper(name).rfind("AECC_", 0) == 0;
}

}  // namespace velmo

TOopsBuffer* FindOopsBuffer(TCADCanvas* Canvas, bool CreateIfMissing) {
  if (Canvas == nullptr) return nullptr;
  if (auto* buffer = Canvas->FindComponent<TOopsBuffer>()) return buffer;
  if (!CreateIfMissing) return nullptr;
  Canvas->Components.push_back(std::make_unique<TOopsBuffer>());
  return static_cast<TOopsBuffer*>(Canvas->Components.back().get());
}

void ClearOopsBuffer(TOopsBuffer* Buffer) {
  if (Buffer == nullptr) return;
  Buffer->Objects.Clear();
  Buffer->LayerNames.clear();
  Buffer->Handles.clear();
}

void SaveErasedObjects(TCADCanvas* Canvas, const TDrawObjectList& Selection) {
  TOopsBuffer* buffer = FindOopsBuffer(Canvas, true);
  if (buffer == nullptr) return;
  ClearOopsBuffer(buffer);
  for (TDrawObject* e : Selection.Items()) {
    if (e == nullptr || velmo::SkippedByOops(*e)) continue;
    std::unique_ptr<TDrawObject> copy = e->Clone();
    if (!copy) continue;
    buffer->LayerNames.push_back(copy->Layer != nullptr ? copy->Layer->Name : std::string());
    copy->SetLayer(nullptr);
    buffer->Objects.Add(copy.get());
    (void)copy.release();  // the buffer owns it now
    buffer->Handles.push_back(e->Handle);
  }
}

void EraseSelected(TCADCommand& Command) {
  TCADCanvas* canvas = Command.Canvas();
  if (canvas == nullptr) {
    Command.Finish();
    return;
  }
  // Locked entities leave the selection here with their note, so the count
  // is that of the entities the erase removes.
  Command.LockedObjectsNote();
  const int count = canvas->GetSelection().Count();
  SaveErasedObjects(canvas, canvas->GetSelection());
  canvas->EraseSelection();
  canvas->Invalidate();
  Command.Message(velmo::Format("%d object(s) erased.", {count}), clCmdSuccess);
  Command.Finish();
}

// ===========================================================================
// ERASE
// ===========================================================================

void TEraseCmd::Execute(const std::string& /*Args*/) {
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    EraseSelected(*this);
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TEraseCmd::TextInput(const std::string& /*Text*/) {
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    EraseSelected(*this);
    return;
  }
  Message("No objects selected.", clCmdError);
  Finish();
}

void TEraseCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                           int /*Y*/) {
  if (Button != velmo::mbRight) return;
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0)
    EraseSelected(*this);
  else
    Cancel();
}

// ===========================================================================
// OOPS
// ===========================================================================

void TOopsCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  TOopsBuffer* buffer = FindOopsBuffer(canvas, false);
  if (buffer == nullptr) {
    Finish();
    return;
  }
  auto composite = std::make_unique<TCompositeCommand>("Oops");
  int restored = 0;
  for (int i = 0; i < buffer->Objects.Count(); ++i) {
    const std::string& handle = buffer->Handles[static_cast<std::size_t>(i)];
    // Back already (the erase was undone, or restored before).
    if (canvas->FindObjectByHandle(handle) != nullptr) continue;
    const std::string& layerName = buffer->LayerNames[static_cast<std::size_t>(i)];
    TLayer* layer = nullptr;
    if (!layerName.empty()) {
      layer = canvas->FindLayer(layerName);
      if (layer == nullptr) continue;
    }
    // A copy of the kept clone, so that OOPS can run again later.
    std::unique_ptr<TDrawObject> copy = buffer->Objects[i]->Clone();
    if (!copy) continue;
    copy->SetLayer(layer);
    copy->SetHandle(handle);
    // Exactly the record this addition made joins the step.
    const TCommand* record = canvas->AddObject(std::move(copy));
    composite->Add(canvas->TakeBackRecord(record));
    ++restored;
  }
  if (restored > 0) {
    canvas->UndoManager->AddExecuted(std::move(composite));
    canvas->Modified();
    canvas->Invalidate();
  }
  Finish();
}
