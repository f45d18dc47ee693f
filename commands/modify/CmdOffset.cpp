#include "commands/modify/CmdOffset.h"

#include <cmath>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/modify/ModifyKinds.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"

namespace {

bool& OffsetLayerCurrent() { return velmo::ProcessSettings().ModifyDefaults.OffsetLayerCurrent; }

// The canvas's phantom hook while an OFFSET shows its preview; its Owner
// tells whose it is.
struct TOffsetPhantomHook {
  TOffsetCmd* Owner;
  void operator()(TCADCanvas*, TCADRenderContext& RC, const TViewportParams& View) const {
    Owner->OffsetPhantom(RC, View);
  }
};

}  // namespace

std::unique_ptr<TDrawObject> OffsetEntity(TDrawObject& Source, const TPoint3D& P, double D) {
  const velmo::TModifyKind* kind = velmo::FindModifyKind(&Source);
  if (kind == nullptr || !kind->Offset) return nullptr;
  std::unique_ptr<TDrawObject> copy = kind->Offset(Source, P, D);
  if (copy) Source.CopyAttributes(*copy);
  return copy;
}

double ThroughDistance(TDrawObject& Source, const TPoint3D& P) {
  const velmo::TModifyKind* kind = velmo::FindModifyKind(&Source);
  if (kind == nullptr || !kind->ThroughDistance) return 0.0;
  return kind->ThroughDistance(Source, P);
}

TOffsetCmd::~TOffsetCmd() { RemovePreview(); }

double TOffsetCmd::OffsetDistSetting() const { return GetSysVarNumber(Context, "OFFSETDIST", -1.0); }

void TOffsetCmd::Execute(const std::string& /*Args*/) {
  Message(velmo::Format("Current settings: Erase source=%s  Layer=%s  OFFSETGAPTYPE=0",
                        {YesNoText(GetSysVarBool(Context, "OFFSETERASE", false)),
                         std::string(OffsetLayerCurrent() ? "Current" : "Source")}),
          clModifyNote);
  ShowState(0);
}

void TOffsetCmd::ShowState(int AState) {
  if (State == 5 && AState != 5) RemovePreview();
  State = AState;
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && State != 4) canvas->ClearPickFilter();
  switch (State) {
    case 0: {
      const double d = OffsetDistSetting();
      Options = "Through/Erase/Layer";
      SetPointOrNumberPrompt("Specify offset distance or [Through/Erase/Layer] <" +
                             (d >= 0.0 ? FormatLength(d) : std::string("Through")) + ">:");
      break;
    }
    case 1:
      Options.clear();
      SetPointPrompt("Specify second point:", false);
      SetBasePoint(FirstPoint, 0.0);
      break;
    case 2:
      SetOptionPrompt("Erase source object after offsetting? [Yes/No] <" +
                          YesNoText(GetSysVarBool(Context, "OFFSETERASE", false)) + ">:",
                      "Yes/No");
      break;
    case 3:
      SetOptionPrompt(std::string("Enter layer option for offset objects [Current/Source] <") +
                          (OffsetLayerCurrent() ? "Current" : "Source") + ">:",
                      "Current/Source");
      break;
    case 4:
      Source = nullptr;
      SourceIsPicked = false;
      Multiple = false;
      SetOptionSelectPrompt("Select object to offset or [Exit/Undo] <Exit>:", "Exit/Undo");
      if (canvas != nullptr) canvas->SetPickFilter(velmo::OffsetClasses(), nullptr, "");
      break;
    case 5: {
      const std::string options = Multiple ? "Exit/Undo" : "Exit/Multiple/Undo";
      const std::string def = Multiple ? "next object" : "Exit";
      SetOptionPointPrompt(std::string(Through ? "Specify through point or [" : "Specify point on side to offset or [") +
                               options + "] <" + def + ">:",
                           options);
      InstallPreview();
      break;
    }
    default:
      break;
  }
}

void TOffsetCmd::SetOffsetDistance(double D) {
  Distance = D;
  Through = false;
  SetSysVarNumber(Context, "OFFSETDIST", D);
  ShowState(4);
}

void TOffsetCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  const std::string option = MatchCurrentOption(t);
  switch (State) {
    case 0: {
      if (t.empty()) {
        const double d = OffsetDistSetting();
        if (d >= 0.0) {
          SetOffsetDistance(d);
        } else {
          Through = true;
          ShowState(4);
        }
        return;
      }
      if (option == "Through") {
        SetSysVarNumber(Context, "OFFSETDIST", -1.0);
        Through = true;
        ShowState(4);
        return;
      }
      if (option == "Erase") {
        ShowState(2);
        return;
      }
      if (option == "Layer") {
        ShowState(3);
        return;
      }
      double d = 0.0;
      if (!TryParseNumber(t, d)) {
        Message("Requires numeric distance, second point, or option keyword.", clCmdError);
      } else if (d <= 0.0) {
        Message("Value must be positive and nonzero.", clCmdError);
      } else {
        SetOffsetDistance(d);
        return;
      }
      ShowState(0);
      return;
    }
    case 1:
      if (t.empty()) {
        ShowState(0);
      } else {
        Message("Invalid point.", clCmdError);
        ShowState(1);
      }
      return;
    case 2:
      if (option == "Yes") {
        SetSysVarNumber(Context, "OFFSETERASE", 1);
      } else if (option == "No") {
        SetSysVarNumber(Context, "OFFSETERASE", 0);
      } else if (!t.empty()) {
        Message("Invalid option keyword.", clCmdError);
        ShowState(2);
        return;
      }
      ShowState(0);
      return;
    case 3:
      if (option == "Current") {
        OffsetLayerCurrent() = true;
      } else if (option == "Source") {
        OffsetLayerCurrent() = false;
      } else if (!t.empty()) {
        Message("Invalid option keyword.", clCmdError);
        ShowState(3);
        return;
      }
      ShowState(0);
      return;
    case 4:
      if (t.empty() || option == "Exit") {
        EndRun();
      } else if (option == "Undo") {
        UndoLastStep();
        ShowState(4);
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowState(4);
      }
      return;
    case 5:
      if (t.empty()) {
        if (Multiple)
          ShowState(4);
        else
          EndRun();
      } else if (option == "Exit") {
        EndRun();
      } else if (option == "Multiple") {
        Multiple = true;
        ShowState(5);
      } else if (option == "Undo") {
        UndoLastStep();
        ShowState(4);
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowState(5);
      }
      return;
    default:
      return;
  }
}

void TOffsetCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                            int Y) {
  if (Button == velmo::mbRight) {
    if (TCADCanvas* canvas = Canvas()) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  switch (State) {
    case 0:
      FirstPoint = P;
      ShowState(1);
      break;
    case 1: {
      const double d = Distance3D(FirstPoint, P);
      if (d <= 1e-10) {
        Message("Value must be positive and nonzero.", clCmdError);
        ShowState(0);
      } else {
        SetOffsetDistance(d);
      }
      break;
    }
    case 4: {
      TCADCanvas* canvas = Canvas();
      TDrawObject* picked =
          canvas != nullptr ? canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), velmo::OffsetClasses())
                            : nullptr;
      if (picked == nullptr) {
        Message("No object to offset at that point.", clCmdError);
        ShowState(4);
        return;
      }
      Cursor = P;
      ShowState(5);
      Source = picked;
      SourceIsPicked = true;
      break;
    }
    case 5:
      DoOffset(P);
      break;
    default:
      break;
  }
}

void TOffsetCmd::MouseMove(const TPoint3D& P, velmo::TShiftState /*Shift*/) {
  Cursor = P;
  if (State == 5 && Source != nullptr)
    if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

void TOffsetCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  EndRun();
}

void TOffsetCmd::EndRun() {
  RemovePreview();
  if (TCADCanvas* canvas = Canvas()) canvas->ClearPickFilter();
  Source = nullptr;
  Finish();
}

void TOffsetCmd::DoOffset(const TPoint3D& P) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || Source == nullptr) return;
  double d = Distance;
  if (Through) {
    d = ThroughDistance(*Source, P);
    if (d < 1e-10) {
      Message("Through point is on the object. Pick a different point.", clCmdError);
      ShowState(5);
      return;
    }
  }
  std::unique_ptr<TDrawObject> copy = OffsetEntity(*Source, P, d);
  if (!copy) {
    const velmo::TModifyKind* kind = velmo::FindModifyKind(Source);
    if (kind != nullptr && !kind->OffsetRefusal.empty()) {
      Message(kind->OffsetRefusal, clCmdError);
    } else {
      std::string name;
      Source->GetDisplayName(name);
      Message("Cannot offset this entity type (" + name + ").", clCmdError);
    }
    ShowState(4);
    return;
  }
  if (OffsetLayerCurrent())
    if (TLayer* current = canvas->GetCurrentLayer()) copy->SetLayer(current);
  TDrawObject* added = copy.get();
  const TCommand* record = canvas->AddObject(std::move(copy));
  bool erased = false;
  // The source picked for this object is erased once, at its first copy;
  // later copies of a Multiple run step on from the newest copy.
  if (GetSysVarBool(Context, "OFFSETERASE", false) && SourceIsPicked) {
    auto group = std::make_unique<TCompositeCommand>("Offset");
    group->Add(canvas->TakeBackRecord(record));
    const int before = velmo::UndoRecordCount(canvas);
    const std::string handle = Source->Handle;
    EraseSingleEntity(canvas, Source);
    erased = canvas->FindObjectByHandle(handle) == nullptr;
    // The erase record joins the step when it went onto the history (inside
    // a script's open undo group it stays in that group).
    if (erased && velmo::UndoRecordCount(canvas) > before)
      group->Add(canvas->TakeBackRecord(velmo::NewestUndoRecord(canvas)));
    record = group.get();
    canvas->UndoManager->AddExecuted(std::move(group));
    Source = nullptr;
    SourceIsPicked = false;
  }
  RecordStep(record);
  canvas->Modified();
  canvas->Invalidate();
  if (Multiple) {
    if (!Through || erased) {
      Source = added;
      SourceIsPicked = false;
    }
    ShowState(5);
  } else {
    ShowState(4);
  }
}

void TOffsetCmd::InstallPreview() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  canvas->OnDrawPhantom = TOffsetPhantomHook{this};
  canvas->Invalidate();
}

void TOffsetCmd::RemovePreview() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // Only while the handler is this command's own.
  const auto* hook = canvas->OnDrawPhantom.target<TOffsetPhantomHook>();
  if (hook == nullptr || hook->Owner != this) return;
  canvas->OnDrawPhantom = nullptr;
  canvas->Invalidate();
}

void TOffsetCmd::OffsetPhantom(TCADRenderContext& RC, const TViewportParams& View) {
  if (Source == nullptr) return;
  const double d = Through ? ThroughDistance(*Source, Cursor) : Distance;
  if (d < 1e-10) return;
  std::unique_ptr<TDrawObject> candidate = OffsetEntity(*Source, Cursor, d);
  if (!candidate) return;
  candidate->Color = 0x808080;
  if (TPen* pen = RC.GetPen()) {
    pen->Color = 0x808080;
    pen->Style = TPenStyle::psDash;
  }
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  candidate->Paint(RC, View);
}
