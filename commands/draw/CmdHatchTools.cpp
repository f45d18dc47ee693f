#include "commands/draw/CmdHatchTools.h"

#include <algorithm>
#include <memory>

#include "canvas/CADCanvas.h"
#include "commands/draw/CmdHatch.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/HatchEditOps.h"
#include "core/NumberText.h"
#include "entities/CADHatch.h"

using velmo::Format;

// ===========================================================================
// HATCHTOBACK
// ===========================================================================

void THatchToBackCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  std::vector<TDrawObject*>& items = canvas->Objects().Items();
  const auto count = std::count_if(items.begin(), items.end(),
                                   [](const TDrawObject* E) { return dynamic_cast<const TCADHatch*>(E) != nullptr; });
  if (count == 0) {
    Message("No hatch objects found.", velmo::clHatchNotice);
    Finish();
    return;
  }
  auto record = std::make_unique<velmo::TDrawOrderUndo>(canvas);
  // Every hatch first, each group in its previous order: what sending each
  // hatch to the back from the last to the first does, in one pass.
  std::stable_partition(items.begin(), items.end(),
                        [](const TDrawObject* E) { return dynamic_cast<const TCADHatch*>(E) != nullptr; });
  record->CaptureAfter();
  if (record->Changed()) {
    canvas->UndoManager->AddExecuted(std::move(record));
    canvas->InvalidateBatchCache();
    canvas->Modified();
  }
  Message(Format("%d hatch objects sent to back.", {static_cast<int>(count)}), velmo::clHatchNote);
  canvas->Invalidate();
  Finish();
}

// ===========================================================================
// HATCHSETORIGIN
// ===========================================================================

void THatchSetOriginCmd::AskHatch() {
  InputMode = imSelection;
  SetPrompt("Select hatch object:");
}

void THatchSetOriginCmd::AskPoint() { SetPointPrompt("Select new hatch origin:", false); }

void THatchSetOriginCmd::Execute(const std::string& /*Args*/) {
  Hatches = velmo::SelectedHatches(Canvas());
  if (Hatches.empty())
    AskHatch();
  else
    AskPoint();
}

void THatchSetOriginCmd::TextInput(const std::string& Text) {
  if (!velmo::Trim(Text).empty()) {
    Message("Invalid input.", clCmdError);
    if (Hatches.empty())
      AskHatch();
    else
      AskPoint();
    return;
  }
  if (!Hatches.empty()) {
    Finish();
    return;
  }
  Hatches = velmo::SelectedHatches(Canvas());
  if (Hatches.empty())
    Finish();
  else
    AskPoint();
}

void THatchSetOriginCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button == velmo::mbRight) {
    if (InputMode != imSelection) {
      velmo::CommandSuppressContextMenu(*this);
      TextInput("");
    }
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  if (Hatches.empty()) {
    velmo::CommandSuppressContextMenu(*this);
    TCADHatch* hatch = velmo::PickHatchAt(canvas, *this, X, Y);
    if (hatch == nullptr) {
      Message("No hatch object found.", clCmdError);
      AskHatch();
      return;
    }
    Hatches = {hatch};
    AskPoint();
    return;
  }
  auto undo = std::make_unique<velmo::THatchEditUndo>(canvas, Hatches);
  int moved = 0;
  for (TCADHatch* h : Hatches)
    if (velmo::SetOriginAtPoint(*h, P)) ++moved;
  if (moved == 0)
    Message("A solid fill or gradient has no pattern origin.", velmo::clHatchNotice);
  else
    velmo::CommitHatchEditUndo(canvas, std::move(undo), nullptr, "HATCHSETORIGIN");
  Finish();
}

// ===========================================================================
// HATCHSETBOUNDARY
// ===========================================================================

void THatchSetBoundaryCmd::AskHatch() {
  InputMode = imSelection;
  SetPrompt("Select hatch object:");
}

void THatchSetBoundaryCmd::AskObjects() {
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  InputMode = imSelection;
  SetPrompt("Select objects to be used for the new boundary:");
}

void THatchSetBoundaryCmd::Execute(const std::string& /*Args*/) {
  const std::vector<TCADHatch*> hatches = velmo::SelectedHatches(Canvas());
  if (hatches.size() == 1) {
    Hatch = hatches[0];
    AskObjects();
  } else {
    AskHatch();
  }
}

void THatchSetBoundaryCmd::TextInput(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  if (!velmo::Trim(Text).empty()) {
    Message("Invalid input.", clCmdError);
    InputMode = imSelection;
    SetPrompt(Prompt);
    return;
  }
  if (Hatch == nullptr) {
    const std::vector<TCADHatch*> hatches = velmo::SelectedHatches(canvas);
    if (hatches.size() == 1) {
      Hatch = hatches[0];
      AskObjects();
    } else {
      Finish();
    }
    return;
  }
  const std::vector<TDrawObject*> objects = velmo::SelectedObjects(canvas);
  if (canvas != nullptr) canvas->ClearSelection();
  auto undo = std::make_unique<velmo::THatchEditUndo>(canvas, std::vector<TCADHatch*>{Hatch});
  if (velmo::SetHatchBoundaryFromObjects(*Hatch, objects))
    velmo::CommitHatchEditUndo(canvas, std::move(undo), nullptr, "HATCHSETBOUNDARY");
  else
    Message("No closed objects selected.", velmo::clHatchNotice);
  Finish();
}

void THatchSetBoundaryCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X,
                                      int Y) {
  if (Button != velmo::mbLeft || Hatch != nullptr) return;
  velmo::CommandSuppressContextMenu(*this);
  TCADHatch* hatch = velmo::PickHatchAt(Canvas(), *this, X, Y);
  if (hatch == nullptr) {
    Message("No hatch object found.", clCmdError);
    AskHatch();
    return;
  }
  Hatch = hatch;
  AskObjects();
}

// ===========================================================================
// HATCHGENERATEBOUNDARY
// ===========================================================================

void THatchGenerateBoundaryCmd::AskHatches() {
  InputMode = imSelection;
  SetPrompt("Select hatch objects:");
}

void THatchGenerateBoundaryCmd::Execute(const std::string& /*Args*/) {
  const std::vector<TCADHatch*> hatches = velmo::SelectedHatches(Canvas());
  if (hatches.empty()) {
    AskHatches();
    return;
  }
  Generate(hatches);
  Finish();
}

void THatchGenerateBoundaryCmd::TextInput(const std::string& Text) {
  if (!velmo::Trim(Text).empty()) {
    Message("Invalid input.", clCmdError);
    AskHatches();
    return;
  }
  const std::vector<TCADHatch*> hatches = velmo::SelectedHatches(Canvas());
  if (!hatches.empty()) Generate(hatches);
  Finish();
}

void THatchGenerateBoundaryCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X,
                                           int Y) {
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  velmo::CommandSuppressContextMenu(*this);
  if (TCADHatch* hatch = velmo::PickHatchAt(canvas, *this, X, Y)) canvas->SelectObject(hatch);
  AskHatches();
}

void THatchGenerateBoundaryCmd::Generate(const std::vector<TCADHatch*>& Hatches) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const bool ownGroup = !canvas->UndoGroupOpen();
  if (ownGroup) canvas->BeginUndoGroup("HATCHGENERATEBOUNDARY");
  int total = 0;
  for (TCADHatch* h : Hatches) total += velmo::RecreateHatchBoundary(canvas, h, false, false);
  if (ownGroup) canvas->EndUndoGroup();
  Message(Format("%d boundary object(s) created.", {total}), velmo::clHatchNote);
  velmo::RefreshAfterHatchEdit(canvas);
}
