#include "commands/draw/CmdTextEdit.h"

#include <memory>
#include <string>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "core/NumberText.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "entities/Layer.h"

namespace velmo {

TMTextEditStartProc& MTextEditStartHook() {
  static TMTextEditStartProc hook;
  return hook;
}

bool IsEditableAnnotation(const TDrawObject* Entity) {
  return dynamic_cast<const TCADText*>(Entity) != nullptr || dynamic_cast<const TCADMText*>(Entity) != nullptr;
}

std::string TextEditModeName() { return TextToolDefaults().TextEditMultiple ? "Multiple" : "Single"; }

}  // namespace velmo

namespace {

constexpr TColor kOrange = 24768;

}  // namespace

void TTextEditCmd::Execute(const std::string& /*Args*/) {
  Message("Current settings: Edit mode = " + velmo::TextEditModeName(), 0);
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() == 1) {
    TDrawObject* e = canvas->GetSelection()[0];
    if (velmo::IsEditableAnnotation(e) && e->PointCount() > 0) {
      const TPoint3D p = e->GetPoint(0);
      canvas->ClearSelection();
      EditObject(e, p);
      return;
    }
  }
  SetStep(0);
}

void TTextEditCmd::SetStep(std::int32_t S) {
  Step = S;
  switch (S) {
    case 0:
      InputMode = imSelection;
      SetPrompt("Select an annotation object or [Undo/Mode]:");
      break;
    case 1:
      InputMode = imText;
      SetPrompt("Enter a text edit mode option [Single/Multiple] <" + velmo::TextEditModeName() + ">:");
      break;
    case 2: {
      InputMode = imText;
      const auto* text = dynamic_cast<const TCADText*>(Target);
      SetPrompt("Enter new text <" + (text != nullptr ? text->Text : std::string()) + ">:");
      FreeTextPrompt = true;
      break;
    }
    default:
      break;
  }
}

bool TTextEditCmd::IsOwnKeyword(const std::string& Text) {
  std::string match;
  if (Step == 0) {
    MatchOption(match, Text, "Undo/Mode");
  } else if (Step == 1) {
    MatchOption(match, Text, "Single/Multiple");
  } else {
    return true;
  }
  return !match.empty();
}

void TTextEditCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                              int Y) {
  if (Step != 0) {
    velmo::CommandSuppressContextMenu(*this);
    if (Button == velmo::mbRight) TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  TDrawObject* e = nullptr;
  if (canvas != nullptr && bridge != nullptr)
    e = bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize,
                                    [](const TDrawObject* E) { return velmo::IsEditableAnnotation(E); });
  if (e != nullptr)
    EditObject(e, P);
  else
    SetStep(0);
}

void TTextEditCmd::EditObject(TDrawObject* Entity, const TPoint3D& P) {
  if (Entity->Layer != nullptr && Entity->Layer->Locked) {
    Message("The object is on a locked layer.", kOrange);
    SetStep(0);
    return;
  }
  Target = Entity;
  if (dynamic_cast<TCADMText*>(Entity) != nullptr) {
    TCADCanvas* canvas = Canvas();
    const velmo::TMTextEditStartProc& start = velmo::MTextEditStartHook();
    if (canvas != nullptr && start && start(*canvas, Entity, P) && canvas->IsEditingMText()) {
      Target = nullptr;
      FinishKeepPrompt();
      return;
    }
    Message("The multileader has no text to edit.", kOrange);
    NextOrFinish();
    return;
  }
  SetStep(2);
}

void TTextEditCmd::AfterEdit() {
  ++EditCount;
  if (TCADCanvas* canvas = Canvas()) {
    canvas->InvalidateSpatialIndex();
    canvas->Modified();
    canvas->Invalidate();
  }
  NextOrFinish();
}

void TTextEditCmd::NextOrFinish() {
  Target = nullptr;
  if (velmo::TextToolDefaults().TextEditMultiple)
    SetStep(0);
  else
    Finish();
}

void TTextEditCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

void TTextEditCmd::UndoOwnEdit() {
  TCADCanvas* canvas = Canvas();
  while (EditCount > 0 && !FOwnRecords.empty() && canvas != nullptr) {
    const TCommand* own = FOwnRecords.back();
    FOwnRecords.pop_back();
    --EditCount;
    TUndoManager& undo = *canvas->UndoManager;
    const TCommand* newest = undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
    if (newest == own) {
      canvas->Undo();
      return;
    }
    // Records of others came after this one: they stay, and this edit alone
    // is taken back. A record no longer in the list was undone elsewhere.
    if (std::unique_ptr<TCommand> record = undo.Extract(own)) {
      record->Undo();
      canvas->InvalidateSpatialIndex();
      canvas->Modified();
      canvas->Invalidate();
      return;
    }
  }
  EditCount = 0;
  Message("Everything has been undone.", kOrange);
}

void TTextEditCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  switch (Step) {
    case 0: {
      if (t.empty()) {
        Finish();
        return;
      }
      std::string match;
      MatchOption(match, t, "Undo/Mode");
      if (match == "Undo") {
        if (EditCount <= 0)
          Message("Everything has been undone.", kOrange);
        else
          UndoOwnEdit();
        SetStep(0);
      } else if (match == "Mode") {
        SetStep(1);
      } else {
        Message("*Invalid selection*", clCmdError);
        SetStep(0);
      }
      return;
    }
    case 1: {
      std::string match;
      MatchOption(match, t, "Single/Multiple");
      if (!t.empty() && match.empty()) {
        Message("Invalid option keyword.", clCmdError);
        SetStep(1);
        return;
      }
      if (!match.empty()) velmo::TextToolDefaults().TextEditMultiple = match == "Multiple";
      SetStep(0);
      return;
    }
    case 2: {
      auto* text = dynamic_cast<TCADText*>(Target);
      TCADCanvas* canvas = Canvas();
      if (text == nullptr || canvas == nullptr || Text.empty() || Text == text->Text) {
        NextOrFinish();
        return;
      }
      std::unique_ptr<TEntityStateCommand> change = BeginEntityChange(text);
      text->SetText(Text);
      text->SetPoint(0, text->GetPoint(0));
      text->UpdateBounds();
      FOwnRecords.push_back(change.get());
      CommitEntityChange(canvas->UndoManager.get(), std::move(change));
      AfterEdit();
      return;
    }
    default:
      SetStep(Step);
      return;
  }
}
