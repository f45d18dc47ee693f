#include "commands/modify/CmdPedit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/ModifyKinds.h"
#include "core/NumberText.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADPolyline.h"

namespace {

constexpr double kJoinTolerance = 0.01;
constexpr const char* kVertexOptions = "Next/Previous/Break/Insert/Move/Regen/Straighten/Tangent/Width/eXit";

std::string Match(const std::string& Text, const std::string& Options) {
  std::string m;
  TCADCommand::MatchOption(m, Text, Options);
  return m;
}

// The width every segment has (True), from the segments only: the entries
// of an open polyline's last vertex are not a segment's.
bool SegmentConstantWidth(TCADPolyline& Pl, double& W) {
  const int n = Pl.PointCount();
  const int segments = Pl.Closed ? n : n - 1;
  W = segments > 0 ? Pl.GetStartWidth(0) : 0.0;
  for (int i = 0; i < segments; ++i)
    if (std::fabs(Pl.GetStartWidth(i) - W) > GeomEpsilon || std::fabs(Pl.GetEndWidth(i) - W) > GeomEpsilon)
      return false;
  return true;
}

// The chain run backwards: each segment keeps its arc (bulge negated) and
// its widths (start and end exchanged).
std::vector<velmo::TChainVertex> Reversed(const std::vector<velmo::TChainVertex>& C) {
  const std::size_t m = C.size();
  std::vector<velmo::TChainVertex> r(m);
  for (std::size_t k = 0; k < m; ++k) {
    r[k].P = C[m - 1 - k].P;
    if (k + 1 < m) {
      const velmo::TChainVertex& seg = C[m - 2 - k];
      r[k].Bulge = -seg.Bulge;
      r[k].StartWidth = seg.EndWidth;
      r[k].EndWidth = seg.StartWidth;
    }
  }
  return r;
}

// Appends the chain (its first vertex is the polyline's last) to the
// polyline.
void AppendChain(TCADPolyline& Pl, const std::vector<velmo::TChainVertex>& Chain, bool UseWidth, double Width) {
  int last = Pl.PointCount() - 1;
  for (std::size_t k = 0; k + 1 < Chain.size(); ++k) {
    const velmo::TChainVertex& seg = Chain[k];
    Pl.SetBulge(last, seg.Bulge);
    if (UseWidth)
      Pl.SetSegmentWidths(last, Width, Width);
    else
      Pl.SetSegmentWidths(last, seg.StartWidth, seg.EndWidth);
    Pl.AddVertex(Chain[k + 1].P);
    last = Pl.PointCount() - 1;
  }
}

}  // namespace

// ===========================================================================
// Free operations
// ===========================================================================

TCADPolyline* ConvertToPolyline(TCADCanvas* Canvas, TDrawObject* Entity) {
  if (Canvas == nullptr || Entity == nullptr) return nullptr;
  const velmo::TModifyKind* kind = velmo::FindModifyKind(Entity);
  if (kind == nullptr || !kind->ToPolyline) return nullptr;
  std::unique_ptr<TCADPolyline> pl = kind->ToPolyline(*Entity);
  if (!pl) return nullptr;
  Entity->CopyAttributes(*pl);
  pl->UpdateBounds();
  TCADPolyline* result = pl.get();
  Canvas->AddObject(std::move(pl));
  Canvas->RemoveObject(Entity);
  return result;
}

namespace {

// One pass of joining onto Target: ChainOf gives a candidate's chain (false:
// not of a kind that joins), Reverse turns Target round and Append adds a
// chain whose first vertex is Target's last.
template <class TChainOf, class TReverse, class TAppend>
int JoinPassOf(TCADCanvas* Canvas, TDrawObject& Target, std::vector<TDrawObject*>& Candidates, TChainOf ChainOf,
               TReverse Reverse, TAppend Append) {
  int joined = 0;
  for (std::size_t i = 0; i < Candidates.size();) {
    TDrawObject* c = Candidates[i];
    std::vector<velmo::TChainVertex> chain;
    if (c == &Target || c->PointCount() < 2 || !ChainOf(*c, chain) || chain.size() < 2 || Target.PointCount() < 1) {
      ++i;
      continue;
    }
    const TPoint3D ps = Target.GetPoint(0), pe = Target.GetPoint(Target.PointCount() - 1);
    const TPoint3D cs = chain.front().P, ce = chain.back().P;
    const auto near = [](const TPoint3D& A, const TPoint3D& B) { return Distance3D(A, B) <= kJoinTolerance; };
    bool reverseTarget = false, reverseChain = false;
    if (near(pe, cs)) {
    } else if (near(pe, ce)) {
      reverseChain = true;
    } else if (near(ps, ce)) {
      reverseTarget = true;
      reverseChain = true;
    } else if (near(ps, cs)) {
      reverseTarget = true;
    } else {
      ++i;
      continue;
    }
    if (reverseTarget) Reverse();
    Append(*c, reverseChain ? Reversed(chain) : chain);
    if (Canvas != nullptr) Canvas->RemoveObject(c);
    Candidates.erase(Candidates.begin() + static_cast<std::ptrdiff_t>(i));
    ++joined;
  }
  return joined;
}

}  // namespace

int JoinPass(TCADCanvas* Canvas, TCADPolyline& Polyline, std::vector<TDrawObject*>& Candidates) {
  return JoinPassOf(
      Canvas, Polyline, Candidates,
      [](TDrawObject& C, std::vector<velmo::TChainVertex>& Chain) {
        const velmo::TModifyKind* kind = velmo::FindModifyKind(&C);
        return kind != nullptr && kind->JoinChain && kind->JoinChain(C, Chain);
      },
      [&] { Polyline.Reverse(); },
      [&](TDrawObject& C, const std::vector<velmo::TChainVertex>& Chain) {
        // Lines and arcs have no widths of their own: they take the
        // polyline's constant width.
        double w = 0.0;
        const bool useWidth =
            dynamic_cast<TCADPolyline*>(&C) == nullptr && SegmentConstantWidth(Polyline, w) && w > 0.0;
        AppendChain(Polyline, Chain, useWidth, w);
      });
}

int JoinPass(TCADCanvas* Canvas, TCAD3DPolyline& Polyline, std::vector<TDrawObject*>& Candidates) {
  return JoinPassOf(
      Canvas, Polyline, Candidates,
      [](TDrawObject& C, std::vector<velmo::TChainVertex>& Chain) {
        const velmo::TModifyKind* kind = velmo::FindModifyKind(&C);
        return kind != nullptr && kind->Join3DChain && kind->Join3DChain(C, Chain);
      },
      [&] { Polyline.Reverse(); },
      [&](TDrawObject&, const std::vector<velmo::TChainVertex>& Chain) {
        for (std::size_t k = 1; k < Chain.size(); ++k) Polyline.AddPoint(Chain[k].P);
      });
}

void SetAllSegmentWidths(TCADPolyline& Polyline, double Width) { Polyline.SetConstantWidth(Width); }

bool PolylineClosedFlag(const TDrawObject* Entity) {
  if (const auto* pl = dynamic_cast<const TCADPolyline*>(Entity)) return pl->Closed;
  const auto* p3 = dynamic_cast<const TCAD3DPolyline*>(Entity);
  return p3 != nullptr && p3->Closed;
}

bool IsPeditPolyline(const TDrawObject* Entity) {
  return dynamic_cast<const TCADPolyline*>(Entity) != nullptr || dynamic_cast<const TCAD3DPolyline*>(Entity) != nullptr;
}

// ===========================================================================
// TPeditCmd
// ===========================================================================

TPeditCmd::~TPeditCmd() = default;

TCADPolyline* TPeditCmd::TargetPolyline() const { return dynamic_cast<TCADPolyline*>(Target); }

void TPeditCmd::Execute(const std::string& /*Args*/) {
  Targets.clear();
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() == 1)
    SetTarget(canvas->GetSelection()[0]);
  else
    SetStep(0);
}

std::string TPeditCmd::MainOptions() const {
  if (Target == nullptr) return "Close/Open/Join/Width/Fit/Spline/Decurve/Ltype gen/Reverse/Undo";
  if (PolylineClosedFlag(Target)) return "Open/Join/Width/Edit vertex/Fit/Spline/Decurve/Ltype gen/Reverse/Undo";
  return "Close/Join/Width/Edit vertex/Fit/Spline/Decurve/Ltype gen/Reverse/Undo";
}

void TPeditCmd::SetStep(int AStep) {
  Step = AStep;
  TCADCanvas* canvas = Canvas();
  switch (Step) {
    case 0:
      InputMode = imSelection;
      SetPrompt("Select polyline or [Multiple]:");
      break;
    case 1:
      Message("Object selected is not a polyline", clModifyInfoBlack);
      InputMode = imText;
      SetPrompt("Do you want to turn it into one? <Y>");
      break;
    case 2:
    case 6:
      if (canvas != nullptr) canvas->ClearSelection();
      InputMode = imSelection;
      SetPrompt("Select objects:");
      break;
    case 3:
      InputMode = imText;
      SetPrompt("Convert Lines, Arcs and Splines to polylines [Yes/No]? <Y>:");
      break;
    case 4:
      InputMode = imText;
      SetPrompt("Enter an option [" + MainOptions() + "]:");
      break;
    case 5:
      InputMode = imText;
      SetPrompt("Specify new width for all segments:");
      break;
    case 7:
      InputMode = imText;
      SetPrompt("Enter polyline linetype generation option [ON/OFF] <Off>:");
      break;
    case 8:
      MarkVertex();
      InputMode = imText;
      SetPrompt(std::string("Enter a vertex editing option [") + kVertexOptions + "] <N>:");
      break;
    case 9:
      SetPointPrompt("Specify new location for marked vertex:", false);
      break;
    case 10:
      SetPointPrompt("Specify location for new vertex:", false);
      break;
    case 11: {
      TCADPolyline* pl = TargetPolyline();
      InputMode = imText;
      SetPrompt("Specify starting width for next segment <" +
                velmo::FormatFloat("0.0000", pl != nullptr ? pl->GetStartWidth(VertexIndex) : 0.0) + ">:");
      break;
    }
    case 12:
      InputMode = imText;
      SetPrompt("Specify ending width for next segment <" + velmo::FormatFloat("0.0000", StartWidth) + ">:");
      break;
    case 13:
      MarkVertex();
      InputMode = imText;
      SetPrompt("Enter an option [Next/Previous/Go/eXit] <N>:");
      break;
    case 14:
      if (Target != nullptr && canvas != nullptr) canvas->SetLastPoint(Target->GetPoint(VertexIndex));
      SetPointOrNumberPrompt("Specify direction of vertex tangent:");
      break;
    default:
      break;
  }
}

bool TPeditCmd::IsOwnKeyword(const std::string& Text) {
  switch (Step) {
    case 0:
      return !Match(Text, "Multiple").empty();
    case 4:
      return !Match(Text, MainOptions()).empty();
    case 8:
      return !Match(Text, kVertexOptions).empty();
    default:
      return false;
  }
}

void TPeditCmd::MarkVertex() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || Target == nullptr) return;
  canvas->ClearSelection();
  canvas->Selection->Add(Target);  // without a selection-changed notification
  canvas->GripObject = Target;
  canvas->GripIndex = VertexIndex;
  canvas->Invalidate();
}

void TPeditCmd::UnmarkVertex() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  canvas->GripObject = nullptr;
  canvas->GripIndex = -1;
  canvas->Invalidate();
}

void TPeditCmd::SetTarget(TDrawObject* Entity) {
  Target = Entity;
  if (IsPeditPolyline(Entity)) {
    PromptMainOptions();
    return;
  }
  const velmo::TModifyKind* kind = velmo::FindModifyKind(Entity);
  if (kind != nullptr && kind->ToPolyline) {
    SetStep(1);
    return;
  }
  Message("Object selected is not a polyline, line or arc.", clCmdError);
  Target = nullptr;
  SetStep(0);
}

std::vector<TDrawObject*> TPeditCmd::EditTargets() {
  if (Targets.empty() && Target != nullptr) Targets.push_back(Target);
  return Targets;
}

void TPeditCmd::BeginEdit() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  UndoCountAtEdit = velmo::UndoRecordCount(canvas);
  canvas->BeginUndoGroup("PEDIT");
  for (TDrawObject* e : EditTargets()) canvas->RecordObjectState(e);
}

void TPeditCmd::EndEdit() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  canvas->EndUndoGroup();
  RecordEdit(UndoCountAtEdit);
  canvas->Refresh();
}

void TPeditCmd::RecordEdit(int CountBefore) {
  TCADCanvas* canvas = Canvas();
  if (velmo::UndoRecordCount(canvas) <= CountBefore) return;
  ++EditCount;
  EditRecords.push_back(velmo::NewestUndoRecord(canvas));
}

void TPeditCmd::UndoEdit() {
  TCADCanvas* canvas = Canvas();
  if (EditCount <= 0 || EditRecords.empty() || canvas == nullptr) {
    Message("All PEDIT operations have been undone.", clModifyInfoBlack);
    return;
  }
  if (velmo::NewestUndoRecord(canvas) != EditRecords.back()) {
    // Something else was filed after this run's last edit: that is not
    // PEDIT's to take back.
    EditRecords.clear();
    EditCount = 0;
    Message("All PEDIT operations have been undone.", clModifyInfoBlack);
    return;
  }
  canvas->Undo();
  EditRecords.pop_back();
  --EditCount;
  // An undone conversion takes the polyline out of the drawing again.
  const auto inDrawing = [canvas](TDrawObject* e) {
    return e != nullptr && !e->Handle.empty() && canvas->FindObjectByHandle(e->Handle) == e;
  };
  std::erase_if(Targets, [&](TDrawObject* e) { return !inDrawing(e); });
  if (Target != nullptr && !inDrawing(Target)) Target = nullptr;
}

void TPeditCmd::FinishPedit() {
  UnmarkVertex();
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  Finish();
}

void TPeditCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  FinishPedit();
}

void TPeditCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                           int Y) {
  TCADCanvas* canvas = Canvas();
  if (Button == velmo::mbRight) {
    if (canvas != nullptr) canvas->SuppressContextMenu();
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  if (Step == 0) {
    TDrawObject* picked =
        canvas != nullptr ? canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), velmo::PeditPickClasses())
                          : nullptr;
    if (picked != nullptr) SetTarget(picked);
    return;
  }
  PointInput(P, false, velmo::ssNone, X, Y);
}

void TPeditCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int X, int Y) {
  TCADPolyline* pl = TargetPolyline();
  switch (Step) {
    case 0:
      MouseClick(P, velmo::mbLeft, velmo::ssNone, X, Y);
      return;
    case 9:
    case 10:
      if (auto* p3 = dynamic_cast<TCAD3DPolyline*>(Target)) {
        BeginEdit();
        if (Step == 9)
          p3->SetPoint(VertexIndex, P);
        else
          p3->InsertVertex(VertexIndex, P);  // after the marked vertex, as on a lightweight polyline
        p3->UpdateBounds();
        EndEdit();
        SetStep(8);
        return;
      }
      if (pl == nullptr) return;
      BeginEdit();
      if (Step == 9) {
        pl->SetPoint(VertexIndex, P);
      } else {
        // The split segment keeps its width where the new vertex lies.
        const int n = pl->PointCount();
        const int next = (VertexIndex + 1) % n;
        const double w0 = pl->GetStartWidth(VertexIndex), w1 = pl->GetEndWidth(VertexIndex);
        const double chord = Distance2D(pl->GetPoint(VertexIndex), pl->GetPoint(next));
        const double t = chord > GeomEpsilon ? std::clamp(Distance2D(pl->GetPoint(VertexIndex), P) / chord, 0.0, 1.0)
                                             : 0.5;
        const double wm = w0 + (w1 - w0) * t;
        const bool hadSegment = VertexIndex < n - 1 || pl->Closed;
        pl->InsertVertexAfter(VertexIndex, P);
        if (hadSegment) {
          pl->SetSegmentWidths(VertexIndex, w0, wm);
          pl->SetSegmentWidths(VertexIndex + 1, wm, w1);
        }
      }
      pl->UpdateBounds();
      EndEdit();
      SetStep(8);
      return;
    case 14:
      if (pl == nullptr) return;
      BeginEdit();
      pl->SetTangent(VertexIndex, std::atan2(P.Y - pl->GetPoint(VertexIndex).Y, P.X - pl->GetPoint(VertexIndex).X));
      EndEdit();
      SetStep(8);
      return;
    default:
      return;
  }
}

bool TPeditCmd::ParseNonNegative(const std::string& Text, double& Value) {
  return TryParseNumber(Text, Value) && Value >= 0.0;
}

void TPeditCmd::TextInput(const std::string& Text) { StepText(velmo::Trim(Text)); }

void TPeditCmd::StepText(const std::string& T) {
  TCADCanvas* canvas = Canvas();
  TCADPolyline* pl = TargetPolyline();
  switch (Step) {
    case 0:
      if (T.empty())
        FinishPedit();
      else if (Match(T, "Multiple") == "Multiple")
        SetStep(2);
      else {
        Message("Point or option keyword required.", clCmdError);
        SetStep(0);
      }
      return;
    case 1: {
      if (!T.empty() && Match(T, "Yes/No") != "Yes") {
        FinishPedit();
        return;
      }
      const int before = velmo::UndoRecordCount(canvas);
      if (canvas != nullptr) canvas->BeginUndoGroup("PEDIT");
      TCADPolyline* result = ConvertToPolyline(canvas, Target);
      if (canvas != nullptr) canvas->EndUndoGroup();
      if (result == nullptr) {
        FinishPedit();
        return;
      }
      RecordEdit(before);
      Target = result;
      PromptMainOptions();
      return;
    }
    case 2: {
      if (!T.empty()) {
        SetStep(2);
        return;
      }
      Targets = velmo::SelectedEntities(*this);
      Target = nullptr;
      if (Targets.empty()) {
        FinishPedit();
        return;
      }
      const bool allPolylines = std::all_of(Targets.begin(), Targets.end(), IsPeditPolyline);
      if (allPolylines)
        PromptMainOptions();
      else
        SetStep(3);
      return;
    }
    case 3: {
      const bool convert = T.empty() || Match(T, "Yes/No") == "Yes";
      const int before = velmo::UndoRecordCount(canvas);
      if (canvas != nullptr) canvas->BeginUndoGroup("PEDIT");
      std::vector<TDrawObject*> kept;
      for (TDrawObject* e : Targets) {
        if (IsPeditPolyline(e)) {
          kept.push_back(e);
        } else if (convert) {
          if (TCADPolyline* converted = ConvertToPolyline(canvas, e)) kept.push_back(converted);
        }
      }
      if (canvas != nullptr) canvas->EndUndoGroup();
      RecordEdit(before);
      Targets = std::move(kept);
      if (Targets.empty())
        FinishPedit();
      else
        PromptMainOptions();
      return;
    }
    case 4: {
      if (T.empty()) {
        FinishPedit();
        return;
      }
      const std::string option = Match(T, MainOptions());
      if (option.empty()) {
        Message("Invalid option keyword.", clCmdError);
        PromptMainOptions();
        return;
      }
      ApplyMainOption(option);
      return;
    }
    case 5: {
      double w = 0.0;
      if (!ParseNonNegative(T, w)) {
        Message("Requires a non-negative number.", clCmdError);
        SetStep(5);
        return;
      }
      BeginEdit();
      for (TDrawObject* e : EditTargets())
        if (auto* p = dynamic_cast<TCADPolyline*>(e)) SetAllSegmentWidths(*p, w);
      EndEdit();
      PromptMainOptions();
      return;
    }
    case 6:
      if (!T.empty()) {
        SetStep(6);
        return;
      }
      JoinSelected();
      PromptMainOptions();
      return;
    case 7: {
      const std::string option = Match(T, "ON/OFF");
      if (!T.empty() && option.empty()) {
        Message("Invalid option keyword.", clCmdError);
        SetStep(7);
        return;
      }
      BeginEdit();
      for (TDrawObject* e : EditTargets())
        if (auto* p = dynamic_cast<TCADPolyline*>(e)) p->LinetypeGeneration = option == "ON";
      EndEdit();
      PromptMainOptions();
      return;
    }
    case 8: {
      const std::string option = T.empty() ? std::string("Next") : Match(T, kVertexOptions);
      if (option.empty()) {
        Message("Invalid option keyword.", clCmdError);
        SetStep(8);
        return;
      }
      ApplyVertexOption(option);
      return;
    }
    case 9:
    case 10:
      Message("Invalid point.", clCmdError);
      SetStep(Step);
      return;
    case 11: {
      double w = pl != nullptr ? pl->GetStartWidth(VertexIndex) : 0.0;
      if (!T.empty() && !ParseNonNegative(T, w)) {
        Message("Requires a non-negative number.", clCmdError);
        SetStep(11);
        return;
      }
      StartWidth = w;
      SetStep(12);
      return;
    }
    case 12: {
      double w = StartWidth;
      if (!T.empty() && !ParseNonNegative(T, w)) {
        Message("Requires a non-negative number.", clCmdError);
        SetStep(12);
        return;
      }
      if (pl != nullptr) {
        BeginEdit();
        pl->SetSegmentWidths(VertexIndex, StartWidth, w);
        EndEdit();
      }
      SetStep(8);
      return;
    }
    case 13: {
      const int n = Target != nullptr ? Target->PointCount() : 1;
      const std::string option = T.empty() ? std::string("Next") : Match(T, "Next/Previous/Go/eXit");
      if (option == "Next") {
        VertexIndex = (VertexIndex + 1) % n;
        SetStep(13);
      } else if (option == "Previous") {
        VertexIndex = (VertexIndex + n - 1) % n;
        SetStep(13);
      } else if (option == "Go") {
        BreakOrStraighten();
      } else {
        PendingVertexAction.clear();
        SetStep(8);
      }
      return;
    }
    case 14: {
      double a = 0.0;
      if (!TryParseAngle(canvas, T, a)) {
        Message("Requires valid numeric angle or second point.", clCmdError);
        SetStep(14);
        return;
      }
      if (pl != nullptr) {
        BeginEdit();
        pl->SetTangent(VertexIndex, a);
        EndEdit();
      }
      SetStep(8);
      return;
    }
    default:
      return;
  }
}

void TPeditCmd::ApplyMainOption(const std::string& Option) {
  if (Option == "Undo") {
    UndoEdit();
    if (Target == nullptr && Targets.empty()) {
      SetStep(0);
      return;
    }
    PromptMainOptions();
    return;
  }
  if (Option == "Join") {
    SetStep(6);
    return;
  }
  if (Option == "Width") {
    SetStep(5);
    return;
  }
  if (Option == "Ltype gen") {
    SetStep(7);
    return;
  }
  if (Option == "Edit vertex") {
    VertexIndex = 0;
    PromptVertexEdit();
    return;
  }
  BeginEdit();
  for (TDrawObject* e : EditTargets()) {
    if (auto* p3 = dynamic_cast<TCAD3DPolyline*>(e)) {
      // No curve fit: Fit leaves a 3-D polyline as it is.
      if (Option == "Close")
        p3->Closed = true;
      else if (Option == "Open")
        p3->Closed = false;
      else if (Option == "Spline")
        p3->SplineFlag = true;
      else if (Option == "Decurve")
        p3->SplineFlag = false;
      else if (Option == "Reverse")
        p3->Reverse();
      p3->UpdateBounds();
      continue;
    }
    auto* p = dynamic_cast<TCADPolyline*>(e);
    if (p == nullptr) continue;
    if (Option == "Close") {
      p->Closed = true;
    } else if (Option == "Open") {
      p->Closed = false;
    } else if (Option == "Spline") {
      p->SplineFlag = true;
    } else if (Option == "Fit") {
      p->ApplyCurveFit();
      p->SplineFlag = false;
    } else if (Option == "Decurve") {
      p->Decurve();
      p->SplineFlag = false;
    } else if (Option == "Reverse") {
      p->Reverse();
    }
    p->UpdateBounds();
  }
  EndEdit();
  if (Option == "Reverse" && Target != nullptr) Message("Polyline vertex order reversed.", clModifyInfoBlack);
  PromptMainOptions();
}

void TPeditCmd::ApplyVertexOption(const std::string& Option) {
  const int n = Target != nullptr ? std::max(Target->PointCount(), 1) : 1;
  if (Option == "Next") {
    VertexIndex = (VertexIndex + 1) % n;
    SetStep(8);
  } else if (Option == "Previous") {
    VertexIndex = (VertexIndex + n - 1) % n;
    SetStep(8);
  } else if (Option == "Move") {
    SetStep(9);
  } else if (Option == "Insert") {
    SetStep(10);
  } else if (Option == "Regen") {
    if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
    SetStep(8);
  } else if (Option == "Break" || Option == "Straighten") {
    if (TargetPolyline() == nullptr) {
      Message(Option + " is for 2D polylines.", clCmdError);
      SetStep(8);
      return;
    }
    PendingVertexAction = Option;
    BreakVertex = VertexIndex;
    SetStep(13);
  } else if (Option == "Width") {
    if (TargetPolyline() == nullptr) {
      Message("3D polylines have no width.", clCmdError);
      SetStep(8);
      return;
    }
    SetStep(11);
  } else if (Option == "Tangent") {
    if (TargetPolyline() == nullptr) {
      Message("Tangent is for 2D polylines.", clCmdError);
      SetStep(8);
      return;
    }
    SetStep(14);
  } else if (Option == "eXit") {
    UnmarkVertex();
    PromptMainOptions();
  }
}

void TPeditCmd::JoinSelected() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  std::vector<TDrawObject*> candidates;
  const std::vector<TDrawObject*> targets = EditTargets();
  for (TDrawObject* e : velmo::SelectedEntities(*this))
    if (std::find(targets.begin(), targets.end(), e) == targets.end()) candidates.push_back(e);
  BeginEdit();
  int total = 0;
  // With several polylines edited together, each takes what touches it.
  for (TDrawObject* e : targets) {
    if (auto* p3 = dynamic_cast<TCAD3DPolyline*>(e)) {
      for (int joined = JoinPass(canvas, *p3, candidates); joined > 0; joined = JoinPass(canvas, *p3, candidates))
        total += joined;
      p3->UpdateBounds();
      continue;
    }
    auto* p = dynamic_cast<TCADPolyline*>(e);
    if (p == nullptr) continue;
    for (int joined = JoinPass(canvas, *p, candidates); joined > 0; joined = JoinPass(canvas, *p, candidates))
      total += joined;
    p->UpdateBounds();
  }
  EndEdit();
  canvas->ClearSelection();
  Message(velmo::Format("%d segments added to polyline", {total}), clModifyInfoBlack);
}

void TPeditCmd::BreakOrStraighten() {
  TCADPolyline* pl = TargetPolyline();
  TCADCanvas* canvas = Canvas();
  if (pl == nullptr || canvas == nullptr) return;
  const int lo = std::min(VertexIndex, BreakVertex), hi = std::max(VertexIndex, BreakVertex);
  const int n = pl->PointCount();
  if (PendingVertexAction == "Break" && !pl->Closed && lo == hi && (lo == 0 || lo == n - 1)) {
    Message("Cannot break at an end vertex.", clCmdError);
    PendingVertexAction.clear();
    SetStep(8);
    return;
  }
  BeginEdit();
  if (PendingVertexAction == "Straighten") {
    // The straight segment runs from the start width at Lo to the end width
    // the last removed segment had.
    const double endWidth = hi > lo ? pl->GetEndWidth(hi - 1) : pl->GetEndWidth(lo);
    for (int k = hi - 1; k > lo; --k) pl->DeleteVertex(k);
    pl->SetBulge(lo, 0.0);
    pl->SetSegmentWidths(lo, pl->GetStartWidth(lo), endWidth);
    VertexIndex = lo;
  } else if (pl->Closed) {
    pl->OpenBetween(lo, hi);
    VertexIndex = 0;
  } else {
    auto rest = std::make_unique<TCADPolyline>(pl->Owner);
    pl->CopyAttributes(*rest);
    rest->SetNormal(pl->Normal);
    rest->Elevation = pl->Elevation;
    for (int k = hi; k < n; ++k) {
      rest->AddVertex(pl->GetPoint(k));
      const int j = rest->PointCount() - 1;
      rest->SetBulge(j, pl->GetBulge(k));
      rest->SetSegmentWidths(j, pl->GetStartWidth(k), pl->GetEndWidth(k));
    }
    pl->EnsureBulges();
    pl->EnsureWidths();
    const std::size_t keep = static_cast<std::size_t>(lo) + 1;
    pl->Points.resize(keep);
    pl->Bulges.resize(keep);
    pl->StartWidths.resize(keep);
    pl->EndWidths.resize(keep);
    if (!pl->Tangents.empty()) pl->Tangents.resize(keep);
    pl->SetBulge(lo, 0.0);
    rest->UpdateBounds();
    canvas->AddObject(std::move(rest));
    VertexIndex = lo;
  }
  pl->UpdateBounds();
  EndEdit();
  PendingVertexAction.clear();
  SetStep(8);
}
