#include "commands/modify/CmdMove.h"

#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"

namespace {

velmo::TModifyDefaults& Defaults() { return velmo::ProcessSettings().ModifyDefaults; }

}  // namespace

// ===========================================================================
// MOVE
// ===========================================================================

void TMoveCmd::PromptBasePoint() {
  Step = 1;
  SetPointPrompt("Specify base point or [Displacement] <Displacement>:", false);
}

void TMoveCmd::PromptDisplacement() {
  Step = 3;
  InputMode = imText;
  SetPrompt("Specify displacement <" + FormatDisplacement(Canvas(), Defaults().LastMoveDisplacement) + ">:");
}

std::string TMoveCmd::CurrentOptions() const { return Step == 1 ? "Displacement" : ""; }

void TMoveCmd::PointGiven(const TPoint3D& P) {
  if (Step == 1) {
    BasePoint = P;
    velmo::BeginCommandPreview(*this, 1, BasePoint, 0.0);
    Step = 2;
    SetPointPrompt("Specify second point or <use first point as displacement>:", true);
    SetBasePoint(BasePoint, 0.0);
  } else if (Step == 2) {
    ApplyMove(PointSub(P, BasePoint));
  }
}

void TMoveCmd::Answer(const std::string& Text) {
  switch (Step) {
    case 1:
      if (Text.empty() || MatchCurrent(Text) == "Displacement") {
        PromptDisplacement();
      } else {
        Error("Point or option keyword required.");
        PromptBasePoint();
      }
      break;
    case 2:
      if (Text.empty()) {
        ApplyMove(BasePoint);  // the base point taken as a vector from the origin
      } else {
        Error("Invalid point.");
        SetPointPrompt(Prompt, true);
        SetBasePoint(BasePoint, 0.0);
      }
      break;
    case 3: {
      TPoint3D v;
      if (Text.empty()) {
        ApplyMove(Defaults().LastMoveDisplacement);
      } else if (ParseDisplacement(Text, v)) {
        ApplyMove(v);
      } else {
        Error("Invalid point.");
        PromptDisplacement();
      }
      break;
    }
    default:
      break;
  }
}

void TMoveCmd::ApplyMove(const TPoint3D& Vector) {
  velmo::EndCommandPreview(*this);
  LockedObjectsNote();
  Defaults().LastMoveDisplacement = Vector;
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0 && !(Vector == TPoint3D{})) {
    // The entities MoveSelection moves: the selected ones not locked by
    // their kind.
    std::vector<TDrawObject*> moved;
    moved.reserve(static_cast<std::size_t>(canvas->GetSelection().Count()));
    for (TDrawObject* e : canvas->GetSelection())
      if (!e->IsLocked()) moved.push_back(e);
    if (!moved.empty()) {
      auto record = std::make_unique<TMoveCommand>(moved, Vector);
      canvas->MoveSelection(Vector);
      canvas->UndoManager->AddExecuted(std::move(record));
      canvas->Modified();
      canvas->Invalidate();
    }
  }
  Finish();
}

// ===========================================================================
// COPY
// ===========================================================================

TCopyCmd::TCopyCmd(TCommandContext* AContext)
    : TSelectModifyCommand(AContext), UndoGroup(AContext != nullptr ? AContext->Canvas : nullptr, "Copy") {}

TCopyCmd::~TCopyCmd() = default;

bool TCopyCmd::CopyModeSingle() const { return GetSysVarBool(Context, "COPYMODE", false); }

void TCopyCmd::StartCopy() {
  Sources = velmo::SelectedEntities(*this);
  MultipleMode = !CopyModeSingle();
  Message(MultipleMode ? "Current settings:  Copy mode = Multiple" : "Current settings:  Copy mode = Single",
          clCmdDefaultColor);
  PromptBasePoint();
}

void TCopyCmd::PromptBasePoint() {
  Step = 1;
  if (CopyModeSingle() && !MultipleMode)
    SetPointPrompt("Specify base point or [Displacement/mOde/Multiple] <Displacement>:", false);
  else
    SetPointPrompt("Specify base point or [Displacement/mOde] <Displacement>:", false);
}

void TCopyCmd::PromptMode() {
  Step = 4;
  InputMode = imText;
  SetPrompt(CopyModeSingle() ? "Enter a copy mode option [Single/Multiple] <Single>:"
                             : "Enter a copy mode option [Single/Multiple] <Multiple>:");
}

void TCopyCmd::PromptDisplacement() {
  Step = 3;
  InputMode = imText;
  SetPrompt("Specify displacement <" + FormatDisplacement(Canvas(), Defaults().LastCopyDisplacement) + ">:");
}

void TCopyCmd::PromptSecondPoint() {
  Step = 2;
  if (PlacedCount > 0)
    SetPointPrompt("Specify second point or [Array/Exit/Undo] <Exit>:", true);
  else
    SetPointPrompt("Specify second point or [Array] <use first point as displacement>:", true);
  SetBasePoint(BasePoint, 0.0);
}

void TCopyCmd::PromptArrayCount() {
  Step = 5;
  ArrayFit = false;
  InputMode = imText;
  SetPrompt("Enter number of items to array:");
}

void TCopyCmd::PromptArrayPoint() {
  Step = 6;
  SetPointPrompt(ArrayFit ? "Specify second point or [Array]:" : "Specify second point or [Fit]:", true);
  SetBasePoint(BasePoint, 0.0);
}

std::string TCopyCmd::CurrentOptions() const {
  switch (Step) {
    case 1:
      return CopyModeSingle() && !MultipleMode ? "Displacement/mOde/Multiple" : "Displacement/mOde";
    case 2:
      return PlacedCount > 0 ? "Array/Exit/Undo" : "Array";
    case 4:
      return "Single/Multiple";
    case 6:
      return "Fit/Array";
    default:
      return {};
  }
}

void TCopyCmd::BeginCopyPreview() { velmo::BeginCommandPreview(*this, 2, BasePoint, 0.0); }

void TCopyCmd::PointGiven(const TPoint3D& P) {
  switch (Step) {
    case 1:
      BasePoint = P;
      BeginCopyPreview();
      PromptSecondPoint();
      break;
    case 2:
      PlaceCopies(PointSub(P, BasePoint), 2, false);
      AfterPlacement();
      break;
    case 6:
      PlaceCopies(PointSub(P, BasePoint), ArrayCount, ArrayFit);
      AfterPlacement();
      break;
    default:
      break;
  }
}

void TCopyCmd::BasePointAnswer(const std::string& Text) {
  if (IsModeKeyword(Text)) {
    PromptMode();
    return;
  }
  std::string m;
  MatchOption(m, Text, "Displacement");
  if (Text.empty() || !m.empty()) {
    PromptDisplacement();
    return;
  }
  MatchOption(m, Text, "Multiple");
  if (CopyModeSingle() && !m.empty())
    MultipleMode = true;
  else
    Error("Point or option keyword required.");
  PromptBasePoint();
}

void TCopyCmd::Answer(const std::string& Text) {
  switch (Step) {
    case 1:
      BasePointAnswer(Text);
      break;
    case 2: {
      if (Text.empty()) {
        if (PlacedCount == 0) PlaceCopies(BasePoint, 2, false);
        FinishCopy();
        return;
      }
      const std::string option = MatchCurrent(Text);
      if (option == "Array") {
        PromptArrayCount();
      } else if (option == "Exit") {
        FinishCopy();
      } else if (option == "Undo") {
        if (UndoGroup.UndoLast()) {
          --PlacedCount;
          ReselectSources();
        }
        PromptSecondPoint();
      } else {
        Error("Point or option keyword required.");
        PromptSecondPoint();
      }
      break;
    }
    case 3: {
      TPoint3D v = Defaults().LastCopyDisplacement;
      if (!Text.empty() && !ParseDisplacement(Text, v)) {
        Error("Invalid point.");
        PromptDisplacement();
        return;
      }
      Defaults().LastCopyDisplacement = v;
      PlaceCopies(v, 2, false);
      FinishCopy();
      break;
    }
    case 4: {
      const std::string option = MatchCurrent(Text);
      if (option == "Single") {
        SetSysVarNumber(Context, "COPYMODE", 1);
        MultipleMode = false;
      } else if (option == "Multiple") {
        SetSysVarNumber(Context, "COPYMODE", 0);
        MultipleMode = true;
      } else if (!Text.empty()) {
        Error("Invalid option keyword.");
        PromptMode();
        return;
      }
      PromptBasePoint();
      break;
    }
    case 5: {
      int n = 0;
      if (velmo::TryStrToInt(Text, n) && n > 0) {
        ArrayCount = n;
        ArrayFit = false;
        PromptArrayPoint();
      } else {
        Error("Value must be positive and nonzero.");
        PromptArrayCount();
      }
      break;
    }
    case 6: {
      if (Text.empty()) {
        PromptSecondPoint();
        return;
      }
      const std::string option = MatchCurrent(Text);
      if (option == "Fit" && !ArrayFit) {
        ArrayFit = true;
      } else if (option == "Array" && ArrayFit) {
        PromptArrayCount();
        return;
      } else {
        Error("Point or option keyword required.");
      }
      PromptArrayPoint();
      break;
    }
    default:
      break;
  }
}

void TCopyCmd::PlaceCopies(const TPoint3D& Vector, int Count, bool Fit) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || Count < 2) return;
  const TPoint3D spacing = Fit ? VectorScale(Vector, 1.0 / (Count - 1)) : Vector;
  auto group = std::make_unique<TCompositeCommand>("Copy");
  int made = 0;
  for (int i = 1; i < Count; ++i)
    made += AddTransformedCopies(canvas, *group, Sources, TCopyTransform::Move, VectorScale(spacing, i), 0.0);
  const TCommand* record = CommitCopyGroup(canvas, std::move(group), made);
  UndoGroup.Remember(record);
  if (made > 0) ++PlacedCount;
}

void TCopyCmd::AfterPlacement() {
  if (MultipleMode)
    PromptSecondPoint();
  else
    FinishCopy();
}

void TCopyCmd::ReselectSources() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // One notification for the whole set; only entities of the drawing.
  for (TDrawObject* e : Sources)
    if (!e->Handle.empty() && canvas->FindObjectByHandle(e->Handle) == e) canvas->Selection->Add(e);
  canvas->DoSelectionChanged();
  canvas->Invalidate();
}

void TCopyCmd::FinishCopy() {
  velmo::EndCommandPreview(*this);
  UndoGroup.Collapse();
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  Finish();
}

void TCopyCmd::Cancelling() {
  UndoGroup.Collapse();
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
}
