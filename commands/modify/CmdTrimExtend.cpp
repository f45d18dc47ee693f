#include "commands/modify/CmdTrimExtend.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/modify/TrimExtendEntities.h"
#include "commands/modify/TrimExtendGeometry.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADXLine.h"

namespace {

const char* ProjectionName(int Mode) {
  switch (Mode) {
    case 0:
      return "None";
    case 2:
      return "View";
    default:
      return "UCS";
  }
}

int ProjMode(const TCommandContext* Context) {
  return std::clamp(static_cast<int>(std::nearbyint(GetSysVarNumber(Context, "PROJMODE", 1.0))), 0, 2);
}

bool SameStream(TMemoryStream& A, TMemoryStream& B) { return A.Size() == B.Size() && A.Bytes() == B.Bytes(); }

}  // namespace

// ===========================================================================
// Edges
// ===========================================================================

void TTrimExtendCmd::AddEdge(TDrawObject* Entity) {
  if (Entity == nullptr || std::find(Edges.begin(), Edges.end(), Entity) != Edges.end()) return;
  Edges.push_back(Entity);
  EdgeHandles.push_back(Entity->Handle);
}

void TTrimExtendCmd::RemoveEdge(const TDrawObject* Entity) {
  for (std::size_t i = 0; i < Edges.size(); ++i)
    if (Edges[i] == Entity) {
      Edges.erase(Edges.begin() + static_cast<std::ptrdiff_t>(i));
      EdgeHandles.erase(EdgeHandles.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void TTrimExtendCmd::LiveEdges() {
  TCADCanvas* canvas = Canvas();
  std::vector<TDrawObject*> live;
  std::vector<std::string> handles;
  for (std::size_t i = 0; i < Edges.size(); ++i) {
    TDrawObject* e = canvas != nullptr ? canvas->FindObjectByHandle(EdgeHandles[i]) : nullptr;
    if (e == nullptr || e != Edges[i]) continue;
    live.push_back(e);
    handles.push_back(EdgeHandles[i]);
  }
  Edges = std::move(live);
  EdgeHandles = std::move(handles);
}

// ===========================================================================
// Prompts
// ===========================================================================

std::string TTrimExtendCmd::PickOptions() const {
  std::string options;
  if (IsExtend())
    options = Quick ? "Boundary edges/Crossing/mOde/Project" : "Boundary edges/Fence/Crossing/mOde/Project/Edge";
  else
    options =
        Quick ? "cuTting edges/Crossing/mOde/Project/eRase" : "cuTting edges/Fence/Crossing/mOde/Project/Edge/eRase";
  if (UndoSteps > 0 || !Quick) options += "/Undo";
  return options;
}

void TTrimExtendCmd::ShowPickPrompt() {
  State = 2;
  const std::string options = PickOptions();
  SetOptionSelectPrompt(std::string(IsExtend() ? "Select object to extend or shift-select to trim or ["
                                               : "Select object to trim or shift-select to extend or [") +
                            options + "]:",
                        options);
  if (TCADCanvas* canvas = Canvas())
    canvas->SetPickFilter(
        {}, [](TDrawObject* E) { return IsTrimmableKind(E); },
        IsExtend() ? "Cannot EXTEND this object." : "Cannot TRIM this object.");
}

void TTrimExtendCmd::ShowEdgePrompt() {
  State = 1;
  Message(IsExtend() ? "Select boundary edges ..." : "Select cutting edges ...", clModifyNote);
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) canvas->ClearSelection();
  SetOptionSelectPrompt("Select objects or <select all>:", "");
  if (canvas != nullptr)
    canvas->SetPickFilter(
        {}, [](TDrawObject* E) { return IsEdgeKind(E); }, "Invalid object selected.");
}

void TTrimExtendCmd::ShowFencePrompt() {
  State = 3;
  if (FencePoints.empty())
    SetOptionPointPrompt("Specify first fence point:", "");
  else
    SetOptionPointPrompt("Specify next fence point or [Undo]:", "Undo");
}

void TTrimExtendCmd::ShowSettingPrompt(int AState) {
  State = AState;
  if (AState == 6)
    SetOptionPrompt(std::string(IsExtend() ? "Enter an extend mode option [Quick/Standard] <"
                                           : "Enter a trim mode option [Quick/Standard] <") +
                        (Quick ? "Quick" : "Standard") + ">:",
                    "Quick/Standard");
  else if (AState == 7)
    SetOptionPrompt(
        std::string("Enter a projection option [None/Ucs/View] <") + ProjectionName(ProjMode(Context)) + ">:",
        "None/Ucs/View");
  else
    SetOptionPrompt(std::string("Enter an implied extension mode [Extend/No extend] <") +
                        (GetSysVarBool(Context, "EDGEMODE", false) ? "Extend" : "No extend") + ">:",
                    "Extend/No extend");
}

// ===========================================================================
// Input
// ===========================================================================

void TTrimExtendCmd::Execute(const std::string& /*Args*/) {
  Edges.clear();
  EdgeHandles.clear();
  Quick = GetSysVarBool(Context, "TRIMEXTENDMODE", true);
  const bool edgeExtend = GetSysVarBool(Context, "EDGEMODE", false);
  Message(velmo::Format("Current settings: Projection=%s, Edge=%s, Mode=%s",
                        {std::string(ProjectionName(ProjMode(Context))), std::string(edgeExtend ? "Extend" : "None"),
                         std::string(Quick ? "Quick" : "Standard")}),
          clModifyNote);
  if (Quick) {
    AllEdges = true;
    ShowPickPrompt();
  } else {
    ShowEdgePrompt();
  }
}

void TTrimExtendCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  const std::string option = MatchCurrentOption(t);
  TCADCanvas* canvas = Canvas();
  switch (State) {
    case 1:
      if (!t.empty()) {
        Message("*Invalid selection*", clCmdError);
        ShowEdgePrompt();
        return;
      }
      Edges.clear();
      EdgeHandles.clear();
      for (TDrawObject* e : velmo::SelectedEntities(*this))
        if (IsEdgeKind(e)) AddEdge(e);
      AllEdges = Edges.empty();
      if (canvas != nullptr) canvas->ClearSelection();
      ShowPickPrompt();
      return;
    case 2:
      if (t.empty()) {
        if (canvas != nullptr) canvas->ClearPickFilter();
        Finish();
      } else if (option == "cuTting edges" || option == "Boundary edges") {
        Quick = false;
        ShowEdgePrompt();
      } else if (option == "Fence") {
        FencePoints.clear();
        FenceShift = false;
        ShowFencePrompt();
      } else if (option == "Crossing") {
        State = 4;
        SetOptionPointPrompt("Specify first corner:", "");
      } else if (option == "mOde") {
        ShowSettingPrompt(6);
      } else if (option == "Project") {
        ShowSettingPrompt(7);
      } else if (option == "Edge") {
        ShowSettingPrompt(8);
      } else if (option == "eRase") {
        State = 9;
        if (canvas != nullptr) {
          canvas->ClearSelection();
          canvas->ClearPickFilter();
        }
        SetOptionSelectPrompt("Select objects to erase or <exit>:", "");
      } else if (option == "Undo") {
        UndoLastStep();
        ShowPickPrompt();
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowPickPrompt();
      }
      return;
    case 3:
      if (t.empty()) {
        if (FencePoints.size() >= 2) ApplyFence(FencePoints, FenceShift);
        FencePoints.clear();
        ShowPickPrompt();
      } else if (option == "Undo") {
        if (!FencePoints.empty()) FencePoints.pop_back();
        ShowFencePrompt();
      } else {
        Message("Invalid point.", clCmdError);
        ShowFencePrompt();
      }
      return;
    case 4:
    case 5:
      if (t.empty()) {
        ShowPickPrompt();
      } else {
        Message("Invalid point.", clCmdError);
        SetOptionPointPrompt(State == 4 ? "Specify first corner:" : "Specify opposite corner:", "");
      }
      return;
    case 6:
      if (option == "Quick") {
        SetSysVarNumber(Context, "TRIMEXTENDMODE", 1);
        Quick = true;
        AllEdges = true;
        ShowPickPrompt();
      } else if (option == "Standard") {
        SetSysVarNumber(Context, "TRIMEXTENDMODE", 0);
        Quick = false;
        ShowEdgePrompt();
      } else if (t.empty()) {
        ShowPickPrompt();
      } else {
        Message("Invalid option keyword.", clCmdError);
        ShowSettingPrompt(6);
      }
      return;
    case 7:
      if (option == "None" || option == "Ucs" || option == "View") {
        SetSysVarNumber(Context, "PROJMODE", option == "None" ? 0 : option == "Ucs" ? 1 : 2);
        ShowPickPrompt();
      } else if (t.empty()) {
        ShowPickPrompt();
      } else {
        Message("Invalid option keyword.", clCmdError);
        ShowSettingPrompt(7);
      }
      return;
    case 8:
      if (option == "Extend" || option == "No extend") {
        SetSysVarNumber(Context, "EDGEMODE", option == "Extend" ? 1 : 0);
        ShowPickPrompt();
      } else if (t.empty()) {
        ShowPickPrompt();
      } else {
        Message("Invalid option keyword.", clCmdError);
        ShowSettingPrompt(8);
      }
      return;
    case 9:
      if (!t.empty()) {
        Message("*Invalid selection*", clCmdError);
        SetOptionSelectPrompt("Select objects to erase or <exit>:", "");
        return;
      }
      if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
        for (TDrawObject* e : velmo::SelectedEntities(*this)) RemoveEdge(e);
        const TCommand* before = velmo::NewestUndoRecord(canvas);
        canvas->EraseSelection();
        const TCommand* filed = velmo::NewestUndoRecord(canvas);
        if (filed != nullptr && filed != before) RecordStep(filed);
      }
      ShowPickPrompt();
      return;
    default:
      return;
  }
}

void TTrimExtendCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  if (Button == velmo::mbRight) {
    if (TCADCanvas* canvas = Canvas()) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  const bool shift = (Shift & velmo::ssShift) != 0;
  TCADCanvas* canvas = Canvas();
  switch (State) {
    case 2: {
      TDrawObject* e = nullptr;
      if (canvas != nullptr)
        e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), {},
                                 [](TDrawObject* E) { return IsTrimmableKind(E); });
      if (e == nullptr && canvas != nullptr) {
        TDrawObject* other = canvas->PickOtherObjectAt(TPoint{X, Y}, canvas->PickTolerance(), nullptr, nullptr);
        if (other != nullptr && canvas->RejectByPickFilter(other)) {
          ShowPickPrompt();
          return;
        }
      }
      if (e != nullptr) {
        if (ProcessPick(e, P, shift)) RecordStep(LastStepRecord);
        ShowPickPrompt();
        return;
      }
      if (Quick) {
        FencePoints.assign(1, P);
        FenceShift = shift;
        ShowFencePrompt();
      } else {
        Corner1 = P;
        State = 5;
        SetOptionPointPrompt("Specify opposite corner:", "");
      }
      return;
    }
    case 3:
      FencePoints.push_back(P);
      ShowFencePrompt();
      return;
    case 4:
      Corner1 = P;
      State = 5;
      SetOptionPointPrompt("Specify opposite corner:", "");
      return;
    case 5:
      ApplyCrossing(Corner1, P, shift);
      ShowPickPrompt();
      return;
    default:
      return;
  }
}

bool TTrimExtendCmd::IsOwnKeyword(const std::string& Text) {
  if ((State == 2 || State == 3) && !MatchOptionKeyword(Text, "Undo").empty()) return true;
  return TOptionPromptCmd::IsOwnKeyword(Text);
}

void TTrimExtendCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  if (TCADCanvas* canvas = Canvas()) canvas->ClearPickFilter();
  Finish();
}

// ===========================================================================
// Picks
// ===========================================================================

bool TTrimExtendCmd::ProcessPick(TDrawObject* Entity, const TPoint3D& Point, bool Shift) {
  const bool extend = IsExtend() != Shift;
  LastMessage.clear();
  LastStepRecord = nullptr;
  if (!IsTrimmableKind(Entity)) {
    Message(extend ? "Cannot EXTEND this object." : "Cannot TRIM this object.", clCmdError);
    return false;
  }
  TCADCanvas* canvas = Canvas();
  if (!extend && Quick) {
    if (!ProcessObject(Entity, Point, false, true)) {
      if (!LastMessage.empty()) {
        Message(LastMessage, clCmdError);
        return false;
      }
      // No cutting edge on either side of the pick: the whole entity goes.
      if (canvas == nullptr) return false;
      const std::string handle = Entity->Handle;
      const TCommand* before = velmo::NewestUndoRecord(canvas);
      RemoveEdge(Entity);
      EraseSingleEntity(canvas, Entity);
      const TCommand* filed = velmo::NewestUndoRecord(canvas);
      if (filed != nullptr && filed != before) LastStepRecord = filed;
      return canvas->FindObjectByHandle(handle) == nullptr;
    }
  }
  if (PickWithUndo(Entity, Point, extend)) return true;
  if (!LastMessage.empty())
    Message(LastMessage, clCmdError);
  else
    Message(extend ? "No edge in that direction." : "Object does not intersect an edge.", clCmdError);
  return false;
}

bool TTrimExtendCmd::PickWithUndo(TDrawObject* Entity, const TPoint3D& Point, bool Extend) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return false;
  std::unique_ptr<TEntityStateCommand> state = BeginEntityChange(Entity);
  PickRecords.clear();
  const bool ok = ProcessObject(Entity, Point, Extend, false);
  std::vector<const TCommand*> records = PickRecords;
  if (ok && !LastErased) {
    state->CaptureAfter();
    if (!SameStream(state->Before, state->After)) {
      const TCommand* record = state.get();
      canvas->UndoManager->AddExecuted(std::move(state));
      if (velmo::NewestUndoRecord(canvas) == record) records.push_back(record);
    }
  }
  if (records.empty()) return false;
  if (records.size() > 1) {
    auto group = std::make_unique<TCompositeCommand>(TrimWord(Extend));
    for (const TCommand* r : records) group->Add(canvas->TakeBackRecord(r));
    LastStepRecord = group.get();
    canvas->UndoManager->AddExecuted(std::move(group));
  } else {
    LastStepRecord = records.front();
  }
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  return true;
}

bool TTrimExtendCmd::ProcessObject(TDrawObject* Entity, const TPoint3D& Point, bool Extend, bool CheckOnly) {
  TTEJob job;
  job.Canvas = Canvas();
  SetupProjection(Context, job.Canvas, Entity, job.Frame, job.MatchZ, job.ViewFrame);
  const bool openEdges = GetSysVarBool(Context, "EDGEMODE", false);
  const bool useWindow = !Extend && !openEdges && dynamic_cast<TCADXLine*>(Entity) == nullptr &&
                         std::fabs(job.Frame.ZAxis.Z) > 0.999999999;
  const std::vector<TDrawObject*> candidates = GatherEdges(Entity, useWindow);
  std::vector<TDrawObject*> created;
  job.Created = &created;
  CollectEdgePrims(candidates, Entity, job.Frame, openEdges, job.Edges);
  const bool result = Extend ? ExtendAtPick(job, Entity, Point) : TrimAtPick(job, Entity, Point, CheckOnly);
  LastMessage = job.Message;
  LastErased = job.SourceErased;
  PickRecords = job.Records;
  if (std::find(Edges.begin(), Edges.end(), Entity) != Edges.end()) {
    for (TDrawObject* e : created) AddEdge(e);
    if (LastErased) RemoveEdge(Entity);
  }
  return result;
}

std::vector<TDrawObject*> TTrimExtendCmd::GatherEdges(TDrawObject* Entity, bool UseWindow) {
  TCADCanvas* canvas = Canvas();
  if (!AllEdges) {
    LiveEdges();
    return Edges;
  }
  std::vector<TDrawObject*> result;
  if (canvas == nullptr) return result;
  if (UseWindow && Entity != nullptr) {
    Entity->UpdateBounds();
    const TBoundingBox b = Entity->Bounds;
    const double w = b.MaxX - b.MinX, h = b.MaxY - b.MinY;
    const double grow = 2.0 * std::max({w, h, 1.0}) + 1.0;
    const TBoundingBox box{b.MinX - grow, b.MinY - grow, -1e30, b.MaxX + grow, b.MaxY + grow, 1e30};
    TDrawObjectList found(false);
    canvas->ObjectsInRect(box, &found);
    if (found.Count() > 0) return found.Items();
  }
  for (TDrawObject* e : canvas->Objects())
    if (IsEdgeKind(e)) result.push_back(e);
  return result;
}

void TTrimExtendCmd::ApplyFence(const TPoint3DArray& Points, bool Shift) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || Points.size() < 2) return;
  TUcsFrame frame;
  bool matchZ = false, viewFrame = false;
  SetupProjection(Context, canvas, nullptr, frame, matchZ, viewFrame);
  TBoundingBox box{Points[0].X, Points[0].Y, -1e30, Points[0].X, Points[0].Y, 1e30};
  for (const TPoint3D& p : Points) {
    box.MinX = std::min(box.MinX, p.X);
    box.MinY = std::min(box.MinY, p.Y);
    box.MaxX = std::max(box.MaxX, p.X);
    box.MaxY = std::max(box.MaxY, p.Y);
  }
  TDrawObjectList found(false);
  canvas->ObjectsInRect(box, &found);
  std::vector<TDrawObject*> candidates = found.Count() > 0 ? found.Items() : canvas->Objects().Items();
  // The list is fixed before the first pick; a candidate is found again by
  // its handle, since an earlier pick may have taken it out of the drawing.
  std::vector<std::pair<TDrawObject*, std::string>> list;
  list.reserve(candidates.size());
  for (TDrawObject* e : candidates) list.emplace_back(e, e->Handle);
  // Each pick's step is taken straight back into the fence's step, so a
  // fence of any length stays one step whatever the history limit.
  auto fence = std::make_unique<TCompositeCommand>(TrimWord(IsExtend()));
  for (const auto& [entity, handle] : list) {
    if (handle.empty() || canvas->FindObjectByHandle(handle) != entity) continue;
    if (!IsTrimmableKind(entity) || !canvas->IsObjectPickable(entity)) continue;
    for (std::size_t k = 0; k + 1 < Points.size(); ++k) {
      const double t = FenceHitParam(frame, Points[k], Points[k + 1], entity);
      if (t > 1.0) continue;
      const TPoint3D a = Points[k], b = Points[k + 1];
      const TPoint3D at{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
      if (ProcessPick(entity, at, Shift) && LastStepRecord != nullptr)
        fence->Add(canvas->TakeBackRecord(LastStepRecord));
      break;
    }
  }
  if (fence->Count() == 0) return;
  std::unique_ptr<TCommand> step =
      fence->Count() == 1 ? std::move(fence->Records.front()) : std::unique_ptr<TCommand>(std::move(fence));
  const TCommand* filed = step.get();
  canvas->UndoManager->AddExecuted(std::move(step));
  if (velmo::NewestUndoRecord(canvas) == filed) RecordStep(filed);
}

void TTrimExtendCmd::ApplyCrossing(const TPoint3D& C1, const TPoint3D& C2, bool Shift) {
  TPoint3D second{C2.X, C1.Y, 0.0}, fourth{C1.X, C2.Y, 0.0};
  // Walked clockwise from C1 whatever the corners' order.
  const double turn = (second.X - C1.X) * (C2.Y - second.Y) - (second.Y - C1.Y) * (C2.X - second.X);
  if (turn > 0.0) std::swap(second, fourth);
  ApplyFence(TPoint3DArray{C1, second, C2, fourth, C1}, Shift);
}
