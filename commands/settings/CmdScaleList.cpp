#include "commands/settings/CmdScaleList.h"

#include <vector>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace velmo {

std::function<bool(TCADCanvas* Canvas, TCADScaleList* List)> ShowScaleListEditor;

bool ParseScaleRatio(const std::string& Text, double& Paper, double& Drawing) {
  const std::string t = Trim(Text);
  std::size_t sep = t.find(':');
  if (sep == std::string::npos) sep = t.find('=');
  bool ok = false;
  if (sep != std::string::npos) {
    ok = TryParseNumber(t.substr(0, sep), Paper) && TryParseNumber(t.substr(sep + 1), Drawing);
  } else {
    Drawing = 1.0;
    ok = TryParseNumber(t, Paper);
  }
  return ok && Paper > 0.0 && Drawing > 0.0 && Paper < 1e300 && Drawing < 1e300;
}

std::string FormatScaleNumber(double Value) { return FormatFloat("0.####", Value); }

void ResetScaleListKeepingUsed(TCADScaleList& List) {
  std::vector<TCADScale> used;
  for (int i = 0; i < List.Count(); ++i)
    if (List.IsScaleInUse(i)) used.push_back(List.GetScale(i));
  List.ResetToDefaults();
  for (const TCADScale& s : used)
    if (List.IndexOf(s.Name) < 0) List.Add(s.Name, s.PaperUnits, s.DrawingUnits);
}

}  // namespace velmo

namespace {

TCADScaleList* ListOf(TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetScaleList() : nullptr; }

bool SameScales(const TCADScaleArray& A, const TCADScaleArray& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (A[i].Name != B[i].Name || A[i].PaperUnits != B[i].PaperUnits || A[i].DrawingUnits != B[i].DrawingUnits)
      return false;
  return true;
}

}  // namespace

// ===========================================================================
// TScaleListUndo
// ===========================================================================

TScaleListUndo::TScaleListUndo(TCADCanvas* ACanvas) : Canvas(ACanvas) {
  if (const TCADScaleList* list = ListOf(Canvas)) Before = list->GetAll();
}

bool TScaleListUndo::Commit(std::unique_ptr<TScaleListUndo>& Record) {
  if (!Record) return false;
  const TCADScaleList* list = ListOf(Record->Canvas);
  if (list == nullptr) return false;
  Record->After = list->GetAll();
  if (SameScales(Record->Before, Record->After)) return false;
  TCADCanvas* canvas = Record->Canvas;
  canvas->UndoManager->AddExecuted(std::move(Record));
  canvas->Modified();
  return true;
}

void TScaleListUndo::Execute() {
  if (TCADScaleList* list = ListOf(Canvas)) list->SetAll(After);
  Canvas->Modified();
}

void TScaleListUndo::Undo() {
  if (TCADScaleList* list = ListOf(Canvas)) list->SetAll(Before);
  Canvas->Modified();
}

void TScaleListUndo::Description(std::string& Text) const { Text = "-SCALELISTEDIT"; }

// ===========================================================================
// SCALELISTEDIT
// ===========================================================================

void TScaleListCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (!velmo::ShowScaleListEditor) {
    Message("SCALELISTEDIT: dialog not available", clCmdNoDialog);
  } else if (velmo::ShowScaleListEditor(canvas, ListOf(canvas)) && canvas != nullptr) {
    canvas->Invalidate();
  }
  Finish();
}

// ===========================================================================
// -SCALELISTEDIT
// ===========================================================================

bool TDashScaleListCmd::AcceptsTokenStream() { return true; }

bool TDashScaleListCmd::IsOwnKeyword(const std::string& Text) {
  if (ScaleStep != 0) return false;
  std::string match;
  MatchOption(match, Text, "Add/Delete/Reset/Exit");
  return velmo::Trim(Text) == "?" || !match.empty();
}

void TDashScaleListCmd::Ask(std::int32_t Step) {
  static constexpr const char* kPrompts[] = {"Enter option [?/Add/Delete/Reset/Exit] <Add>:",
                                             "Enter name of scale to add:", "Enter scale ratio:",
                                             "Enter name of scale to delete:",
                                             "Reset scale list to default entries? [Yes/No] <No>:"};
  ScaleStep = Step;
  InputMode = imText;
  SetPrompt(kPrompts[Step]);
}

void TDashScaleListCmd::ListScales() {
  const TCADScaleList* list = ListOf(Canvas());
  if (list == nullptr) return;
  for (const TCADScale& s : list->GetAll())
    Message(velmo::Format("  %-16s %s paper unit(s) = %s drawing unit(s)",
                          {s.Name, velmo::FormatScaleNumber(s.PaperUnits), velmo::FormatScaleNumber(s.DrawingUnits)}),
            clCmdDefaultColor);
}

void TDashScaleListCmd::End() {
  TScaleListUndo::Commit(PendingUndo);
  PendingUndo.reset();
  Finish();
}

void TDashScaleListCmd::Execute(const std::string& /*Args*/) {
  if (ListOf(Canvas()) == nullptr) {
    Finish();
    return;
  }
  PendingUndo = std::make_unique<TScaleListUndo>(Canvas());
  Ask(0);
}

void TDashScaleListCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  End();
}

void TDashScaleListCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  TCADScaleList* list = ListOf(Canvas());
  switch (ScaleStep) {
    case 0: {
      if (answer == "?") {
        ListScales();
        Ask(0);
        return;
      }
      std::string match = "Add";
      if (!answer.empty()) MatchOption(match, answer, "Add/Delete/Reset/Exit");
      if (match == "Add")
        Ask(1);
      else if (match == "Delete")
        Ask(3);
      else if (match == "Reset")
        Ask(4);
      else if (match == "Exit")
        End();
      else {
        Message("Invalid option keyword.", clCmdError);
        Ask(0);
      }
      return;
    }
    case 1:
      if (answer.empty()) {
        Ask(0);
      } else if (list->IndexOf(answer) >= 0) {
        Message(velmo::Format("Scale \"%s\" already exists.", {answer}), clCmdError);
        Ask(0);
      } else {
        NewScaleName = answer;
        Ask(2);
      }
      return;
    case 2: {
      if (answer.empty()) {
        Ask(0);
        return;
      }
      double paper = 0.0, drawing = 0.0;
      if (!velmo::ParseScaleRatio(answer, paper, drawing)) {
        Message("Invalid scale ratio. Enter paper units:drawing units, such as 1:100.", clCmdError);
        Ask(2);
        return;
      }
      list->Add(NewScaleName, paper, drawing);
      Ask(0);
      return;
    }
    case 3: {
      if (!answer.empty()) {
        const int index = list->IndexOf(answer);
        if (index < 0)
          Message(velmo::Format("Cannot find scale \"%s\".", {answer}), clCmdError);
        else if (list->Count() == 1)
          Message("The scale list must keep at least one scale.", clCmdError);
        else if (list->IsScaleInUse(index))
          Message(velmo::Format("Scale \"%s\" is in use and cannot be deleted.", {list->GetScale(index).Name}),
                  clCmdError);
        else
          list->Delete(index);
      }
      Ask(0);
      return;
    }
    default: {
      std::string match;
      MatchOption(match, answer, "Yes/No");
      if (match == "Yes") velmo::ResetScaleListKeepingUsed(*list);
      Ask(0);
      return;
    }
  }
}
