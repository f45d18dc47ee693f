// LAYDEL, -LAYDEL, LAYSEL and LAYMRG.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/utility/CmdLayerTools.h"
#include "commands/utility/LayerOps.h"
#include "commands/utility/LayerUndo.h"
#include "core/NamePattern.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/Layer.h"

using velmo::Format;
using velmo::Trim;

namespace {

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

bool ContainsName(const std::vector<std::string>& List, const std::string& Name) {
  return std::any_of(List.begin(), List.end(), [&](const std::string& n) { return velmo::SameTextAscii(n, Name); });
}

std::string JoinNames(const std::vector<std::string>& Names) {
  std::string text;
  for (const std::string& n : Names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

void ListAllLayers(TCADCommand& Command) {
  if (Command.Canvas() == nullptr) return;
  for (const TLayer* layer : Command.Canvas()->GetLayers()) Command.Message("  " + layer->Name, clLayerDefault);
}

}  // namespace

// ===========================================================================
// LAYDEL
// ===========================================================================

void TLayDelCmd::ChoosingPrompt() {
  State = 0;
  InputMode = imNone;
  SetPrompt("LAYDEL: Click an object on the layer to delete, or type the layer name (Esc to cancel):");
}

void TLayDelCmd::Execute(const std::string& Args) {
  LayerName.clear();
  const std::string t = Trim(Args);
  if (t.empty()) {
    ChoosingPrompt();
    return;
  }
  if (TLayer* layer = Canvas() != nullptr ? Canvas()->FindLayer(t) : nullptr) {
    Confirm(layer);
    return;
  }
  Message(Format("LAYDEL: no layer named \"%s\".", {t}), clLayerRed);
  ChoosingPrompt();
}

void TLayDelCmd::Confirm(TLayer* Layer) {
  const std::string reason = CanDeleteLayer(Canvas(), *Layer);
  if (!reason.empty()) {
    Message("LAYDEL: " + reason, clLayerRed);
    ChoosingPrompt();
    return;
  }
  int inList = 0, elsewhere = 0;
  CountLayerObjects(Canvas(), *Layer, inList, elsewhere);
  LayerName = Layer->Name;
  State = 1;
  InputMode = imText;
  SetPrompt(Format("LAYDEL: Delete layer \"%s\" and the %d object(s) on it? [Yes/No] <No>:", {LayerName, inList}));
}

void TLayDelCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (State == 1) {
    if (velmo::SameTextAscii(t, "Y") || velmo::SameTextAscii(t, "YES")) {
      Delete();
    } else {
      Message("LAYDEL: nothing deleted.", clLayerBlack);
      Finish();
    }
    return;
  }
  if (t.empty()) {
    Finish();
    return;
  }
  if (TLayer* layer = Canvas() != nullptr ? Canvas()->FindLayer(t) : nullptr) {
    Confirm(layer);
    return;
  }
  Message(Format("LAYDEL: no layer named \"%s\".", {t}), clLayerRed);
  ChoosingPrompt();
}

void TLayDelCmd::Delete() {
  TLayer* layer = Canvas() != nullptr ? Canvas()->FindLayer(LayerName) : nullptr;
  int inList = 0, elsewhere = 0;
  if (layer == nullptr || !DeleteLayerWithObjects(Canvas(), layer, inList, elsewhere)) {
    Message("LAYDEL: the layer is no longer there to delete.", clLayerRed);
    Finish();
    return;
  }
  Message(Format("LAYDEL: layer \"%s\" deleted with %d object(s).", {LayerName, inList}), clLayerGreen);
  if (elsewhere > 0)
    Message(Format("LAYDEL: %d other object(s) on it (in blocks or other layouts) moved to layer \"0\".", {elsewhere}),
            clLayerBlack);
  Finish();
}

void TLayDelCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  if (Button != velmo::mbLeft || State != 0) return;
  if (TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y)) {
    Confirm(layer);
    return;
  }
  Message("LAYDEL: no object at that location.", clLayerRed);
  ChoosingPrompt();
}

void TLayDelCmd::Cancel() {
  Message("Cancelled.", clLayerRed);
  Finish();
}

// ===========================================================================
// -LAYDEL
// ===========================================================================

void TDashLayDelCmd::Execute(const std::string&) {
  if (Canvas() != nullptr) Canvas()->ClearSelection();
  PickPrompt();
}

void TDashLayDelCmd::PickPrompt() {
  Step = 0;
  InputMode = imSelection;
  SetPrompt(Chosen.empty() ? "Select object on layer to delete or [Name]:"
                           : "Select object on layer to delete or [Name/Undo]:");
}

void TDashLayDelCmd::NamePrompt() {
  Step = 1;
  InputMode = imText;
  SetPrompt("Enter layer name or [?]:");
  FreeTextPrompt = true;
}

void TDashLayDelCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button != velmo::mbLeft || Step != 0) return;
  if (TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y)) {
    ChooseLayer(layer, false);
    ReportChosen();
  }
  PickPrompt();
}

void TDashLayDelCmd::ChooseLayer(TLayer* Layer, bool Quiet) {
  const std::string reason = CanDeleteLayer(Canvas(), *Layer);
  if (reason.empty()) {
    if (!ContainsName(Chosen, Layer->Name)) Chosen.push_back(Layer->Name);
  } else if (!Quiet) {
    Message(Format("Cannot delete layer \"%s\": %s", {Layer->Name, reason}), clLayerRed);
  }
}

void TDashLayDelCmd::ChooseByNames(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  // Split at commas only: blanks belong to the names.
  std::string item;
  std::vector<std::string> items;
  for (std::size_t i = 0; i <= Text.size(); ++i) {
    if (i == Text.size() || Text[i] == ',') {
      const std::string t = Trim(item);
      if (!t.empty()) items.push_back(t);
      item.clear();
    } else {
      item += Text[i];
    }
  }
  for (const std::string& t : items) {
    if (!velmo::HasWildcard(t)) {
      if (TLayer* layer = canvas->FindLayer(t))
        ChooseLayer(layer, false);
      else
        Message(Format("Cannot find layer \"%s\".", {t}), clLayerRed);
      continue;
    }
    bool any = false;
    for (TLayer* layer : canvas->GetLayers()) {
      if (!velmo::MatchesNamePattern(layer->Name, t)) continue;
      any = true;
      ChooseLayer(layer, true);
    }
    if (!any) Message("No matching layer names found.", clLayerRed);
  }
}

void TDashLayDelCmd::ReportChosen() {
  if (!Chosen.empty()) Message("Selected layers: " + JoinNames(Chosen) + ".", clLayerDefault);
}

void TDashLayDelCmd::ListLayers() { ListAllLayers(*this); }

void TDashLayDelCmd::Confirm() {
  Message("******** WARNING ********", clLayerOrange);
  if (Chosen.size() == 1)
    Message(Format("You are about to delete layer \"%s\" from this drawing.", {Chosen.front()}), clLayerOrange);
  else
    Message(Format("You are about to delete %d layers from this drawing.", {static_cast<int>(Chosen.size())}),
            clLayerOrange);
  Step = 2;
  InputMode = imText;
  SetPrompt("Do you wish to continue? [Yes/No] <No>:");
}

void TDashLayDelCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Step) {
    case 0: {
      if (t.empty()) {
        if (Chosen.empty())
          Finish();
        else
          Confirm();
        return;
      }
      const std::string m = Matched(t, "Name/Undo");
      if (m == "Name") {
        NamePrompt();
        return;
      }
      if (m == "Undo" && !Chosen.empty()) {
        Chosen.pop_back();
        ReportChosen();
      }
      PickPrompt();
      return;
    }
    case 1:
      if (t == "?") {
        ListLayers();
        NamePrompt();
        return;
      }
      if (!t.empty()) ChooseByNames(t);
      ReportChosen();
      PickPrompt();
      return;
    default:
      if (Matched(t, "Yes/No") == "Yes")
        DeleteChosen();
      else
        Finish();
      return;
  }
}

void TDashLayDelCmd::DeleteChosen() {
  TCADCanvas* canvas = Canvas();
  auto group = std::make_unique<TCompositeCommand>("-LAYDEL");
  int deleted = 0;
  for (const std::string& name : Chosen) {
    TLayer* layer = canvas->FindLayer(name);
    if (layer == nullptr) continue;
    const std::string stored = layer->Name;
    int inList = 0, elsewhere = 0;
    // The step it files is claimed back by identity into this run's step.
    TUndoManager& undo = *canvas->UndoManager;
    const TCommand* newestBefore = undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
    if (!DeleteLayerWithObjects(canvas, layer, inList, elsewhere)) continue;
    const TCommand* newestAfter = undo.UndoCount() > 0 ? undo.GetUndo(undo.UndoCount() - 1) : nullptr;
    if (newestAfter != nullptr && newestAfter != newestBefore) group->Add(undo.Extract(newestAfter));
    Message(Format("Deleting layer \"%s\".", {stored}), clLayerDefault);
    if (elsewhere > 0)
      Message(Format("%d other object(s) on it (in blocks or other layouts) moved to layer \"0\".", {elsewhere}),
              clLayerDefault);
    ++deleted;
  }
  if (group->Count() > 0) canvas->UndoManager->AddExecuted(std::move(group));
  Message(deleted == 1 ? std::string("1 layer deleted.") : Format("%d layers deleted.", {deleted}), clLayerDefault);
  Finish();
}

void TDashLayDelCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}

// ===========================================================================
// LAYSEL
// ===========================================================================

void TLaySelCmd::ShowPrompt() {
  InputMode = imNone;
  SetPrompt("LAYSEL: Click an object on the layer to select, or type the layer name (Esc to cancel):");
}

void TLaySelCmd::Execute(const std::string& Args) {
  TCADCanvas* canvas = Canvas();
  if (!Trim(Args).empty()) {
    TextInput(Args);
    return;
  }
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    const std::vector<TLayer*> layers = velmo::LayersOfSelection(canvas);
    for (TLayer* layer : layers)
      if (SelectObjectsOnLayer(canvas, layer) < 0)
        Message(Format("LAYSEL: layer \"%s\" is locked, off or frozen; its objects cannot be selected.", {layer->Name}),
                clLayerRed);
    Message(Format("LAYSEL: %d object(s) selected on %d layer(s).",
                   {canvas->GetSelection().Count(), static_cast<int>(layers.size())}),
            clLayerGreen);
    Finish();
    return;
  }
  ShowPrompt();
}

void TLaySelCmd::SelectLayer(TLayer* Layer) {
  const int added = SelectObjectsOnLayer(Canvas(), Layer);
  if (added < 0) {
    Message(Format("LAYSEL: layer \"%s\" is locked, off or frozen; its objects cannot be selected.", {Layer->Name}),
            clLayerRed);
    ShowPrompt();
    return;
  }
  Message(Format("LAYSEL: %d object(s) selected on layer \"%s\".", {added, Layer->Name}), clLayerGreen);
  Finish();
}

void TLaySelCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (t.empty()) {
    Finish();
    return;
  }
  if (TLayer* layer = Canvas() != nullptr ? Canvas()->FindLayer(t) : nullptr) {
    SelectLayer(layer);
    return;
  }
  Message(Format("LAYSEL: no layer named \"%s\".", {t}), clLayerRed);
  ShowPrompt();
}

void TLaySelCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  if (Button != velmo::mbLeft) return;
  if (TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y)) {
    SelectLayer(layer);
    return;
  }
  Message("LAYSEL: no object at that location.", clLayerRed);
  ShowPrompt();
}

void TLaySelCmd::Cancel() {
  Message("Cancelled.", clLayerRed);
  Finish();
}

// ===========================================================================
// LAYMRG
// ===========================================================================

void TLayMrgCmd::Execute(const std::string&) {
  if (Canvas() != nullptr) Canvas()->ClearSelection();
  MergePrompt();
}

void TLayMrgCmd::MergePrompt() {
  State = 0;
  InputMode = imSelection;
  SetPrompt(MergeList.empty() ? "Select object on layer to merge or [Name]:"
                              : "Select object on layer to merge or [Name/Undo]:");
}

void TLayMrgCmd::NamePrompt() {
  State = 1;
  InputMode = imText;
  SetPrompt("Enter layer name to merge or [?]:");
  FreeTextPrompt = true;
}

void TLayMrgCmd::TargetPrompt() {
  State = 2;
  InputMode = imSelection;
  SetPrompt("Select object on target layer or [Name]:");
}

void TLayMrgCmd::TargetNamePrompt() {
  State = 3;
  InputMode = imText;
  SetPrompt("Enter target layer name or [?]:");
  FreeTextPrompt = true;
}

bool TLayMrgCmd::AddLayer(TLayer* Layer, bool Quiet) {
  const std::string reason = CanDeleteLayer(Canvas(), *Layer);
  if (!reason.empty()) {
    if (!Quiet) Message(Format("Cannot merge layer \"%s\": %s", {Layer->Name, reason}), clLayerRed);
    return false;
  }
  if (!ContainsName(MergeList, Layer->Name)) MergeList.push_back(Layer->Name);
  return true;
}

void TLayMrgCmd::ReportList() {
  if (!MergeList.empty()) Message("Selected layers: " + JoinNames(MergeList) + ".", clLayerDefault);
}

void TLayMrgCmd::ChooseTarget(TLayer* Layer) {
  if (ContainsName(MergeList, Layer->Name)) {
    Message("Cannot merge a layer into itself.", clLayerRed);
    TargetPrompt();
    return;
  }
  TargetName = Layer->Name;
  Message("******** WARNING ********", clLayerOrange);
  if (MergeList.size() == 1)
    Message(Format("You are about to merge layer \"%s\" into layer \"%s\".", {MergeList.front(), TargetName}),
            clLayerOrange);
  else
    Message(Format("You are about to merge %d layers into layer \"%s\".",
                   {static_cast<int>(MergeList.size()), TargetName}),
            clLayerOrange);
  State = 4;
  InputMode = imText;
  SetPrompt("Do you wish to continue? [Yes/No] <No>:");
}

void TLayMrgCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  TCADCanvas* canvas = Canvas();
  switch (State) {
    case 0: {
      if (t.empty()) {
        if (MergeList.empty())
          Finish();
        else
          TargetPrompt();
        return;
      }
      const std::string m = Matched(t, "Name/Undo");
      if (m == "Name") {
        NamePrompt();
        return;
      }
      if (m == "Undo" && !MergeList.empty()) MergeList.pop_back();
      MergePrompt();
      return;
    }
    case 1:
    case 3: {
      const bool target = State == 3;
      if (t.empty()) {
        if (target)
          TargetPrompt();
        else
          MergePrompt();
        return;
      }
      if (t == "?") {
        ListAllLayers(*this);
        if (target)
          TargetNamePrompt();
        else
          NamePrompt();
        return;
      }
      if (!target && velmo::HasWildcard(t)) {
        // A pattern names every layer it matches; layer "0" and the current
        // layer are passed over without a word.
        bool any = false;
        for (TLayer* layer : canvas->GetLayers())
          if (velmo::MatchesNamePattern(layer->Name, t)) {
            any = true;
            AddLayer(layer, true);
          }
        if (!any) {
          Message("No matching layer names found.", clLayerRed);
          NamePrompt();
          return;
        }
        ReportList();
        MergePrompt();
        return;
      }
      TLayer* layer = canvas->FindLayer(t);
      if (layer == nullptr) {
        Message(Format("Cannot find layer \"%s\".", {t}), clLayerRed);
        if (target)
          TargetNamePrompt();
        else
          NamePrompt();
        return;
      }
      if (target) {
        ChooseTarget(layer);
      } else {
        AddLayer(layer, false);
        ReportList();
        MergePrompt();
      }
      return;
    }
    case 2:
      if (Matched(t, "Name") == "Name")
        TargetNamePrompt();
      else
        TargetPrompt();
      return;
    default:
      if (Matched(t, "Yes/No") == "Yes")
        Merge();
      else
        Finish();
      return;
  }
}

void TLayMrgCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button != velmo::mbLeft || (State != 0 && State != 2)) return;
  TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y);
  if (State == 0) {
    if (layer != nullptr) {
      AddLayer(layer, false);
      ReportList();
    }
    MergePrompt();
    return;
  }
  if (layer != nullptr)
    ChooseTarget(layer);
  else
    TargetPrompt();
}

void TLayMrgCmd::Merge() {
  TCADCanvas* canvas = Canvas();
  TLayer* target = canvas->FindLayer(TargetName);
  auto group = std::make_unique<TCompositeCommand>("LAYMRG");
  int count = 0;
  for (const std::string& name : MergeList) {
    TLayer* source = canvas->FindLayer(name);
    if (source == nullptr || target == nullptr || source == target) continue;
    Message(Format("Deleting layer \"%s\".", {source->Name}), clLayerDefault);
    auto merge = std::make_unique<TLayerMergeCommand>(canvas, *source, *target);
    merge->Execute();
    group->Add(std::move(merge));
    ++count;
  }
  if (count > 0) canvas->UndoManager->AddExecuted(std::move(group));
  Message(count == 1 ? std::string("1 layer deleted.") : Format("%d layers deleted.", {count}), clLayerDefault);
  canvas->ClearSelection();
  canvas->Modified();
  canvas->Invalidate();
  Finish();
}

void TLayMrgCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}
