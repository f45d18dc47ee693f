#include "commands/modify/CmdSplinEdit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/SplineEditMath.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"

namespace {

constexpr TColor clSplineNote = 32896;  // olive

int& Precision() { return velmo::ProcessSettings().ModifyDefaults.SplinePolylinePrecision; }

bool IsExit(const std::string& T) { return MatchKeyword(T, "EXIT", 2, "X"); }
bool Is(const std::string& T, const char* Keyword) { return MatchKeyword(T, Keyword, 1, ""); }

}  // namespace

bool IsSplineEditable(const TDrawObject* Entity) {
  if (dynamic_cast<const TCADSpline*>(Entity) != nullptr) return true;
  const auto* pl = dynamic_cast<const TCADPolyline*>(Entity);
  return pl != nullptr && pl->SplineFlag;
}

bool MatchKeyword(const std::string& Answer, const std::string& Keyword, int MinLength, const std::string& Alias) {
  const std::string a = velmo::AsciiUpper(velmo::Trim(Answer));
  if (a.empty()) return false;
  if (!Alias.empty() && a == Alias) return true;
  return static_cast<int>(a.size()) >= MinLength && a.size() <= Keyword.size() && Keyword.compare(0, a.size(), a) == 0;
}

std::string FormatWeight(double Value) { return velmo::FormatFixed(Value, 4); }

bool ParseReal(const std::string& Text, double& Value) {
  std::string t = velmo::Trim(Text);
  if (const std::size_t comma = t.find(','); comma != std::string::npos) t[comma] = '.';
  return velmo::TryStrToFloat(t, Value);
}

TSplinEditCmd::~TSplinEditCmd() {
  // A dirty pending change is kept while the drawing is still there.
  if (PendingRecord && Dirty && Canvas() != nullptr)
    CommitEntityChange(Canvas()->UndoManager.get(), std::move(PendingRecord));
}

bool TSplinEditCmd::FitForm() const { return Spline != nullptr && !Spline->IsNurbs; }

void TSplinEditCmd::Execute(const std::string& /*Args*/) {
  const std::vector<TDrawObject*> sel = velmo::SelectedEntities(*this);
  if (sel.size() == 1 && IsSplineEditable(sel.front())) {
    StartEdit(sel.front());
    return;
  }
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  ShowStep(0);
}

void TSplinEditCmd::StartEdit(TDrawObject* Entity) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  canvas->ClearSelection();
  if (auto* pl = dynamic_cast<TCADPolyline*>(Entity)) {
    auto spline = std::make_unique<TCADSpline>(nullptr);
    pl->CopyAttributes(*spline);
    for (const TPoint3D& p : pl->Points) spline->AddPoint(p);
    spline->Closed = pl->Closed && pl->PointCount() > 2;
    TCADSpline* added = spline.get();
    const TCommand* record = canvas->AddObject(std::move(spline));
    added->SetLinetypeScale(pl->LinetypeScale);
    auto group = std::make_unique<TCompositeCommand>("SPLINEDIT");
    group->Add(canvas->TakeBackRecord(record));
    std::unique_ptr<TDeleteObjectCommand> del = canvas->NewDeleteObjectCommand(pl);
    del->Execute();
    group->Add(std::move(del));
    canvas->UndoManager->AddExecuted(std::move(group));
    canvas->InvalidateSpatialIndex();
    canvas->Modified();
    canvas->Invalidate();
    Spline = added;
  } else {
    Spline = static_cast<TCADSpline*>(Entity);
  }
  ShowStep(1);
}

void TSplinEditCmd::ShowStep(int AStep) {
  Step = AStep;
  switch (Step) {
    case 0:
      InputMode = imSelection;
      SetPrompt("Select spline:");
      return;
    case 1:
      InputMode = imText;
      SetPrompt(std::string("Enter an option [") + (IsSplineClosed(*Spline) ? "Open" : "Close") + "/Join/" +
                (FitForm() ? "Fit data/" : "") + "Edit vertex/convert to Polyline/Reverse/Undo/eXit] <eXit>:");
      return;
    case 2:
      InputMode = imSelection;
      SetPrompt("Select objects to join to source:");
      return;
    case 3:
      InputMode = imText;
      SetPrompt(std::string("Enter a fit data option [Add/") + (Spline->Closed ? "Open" : "Close") +
                "/Delete/Kink/Move/Purge/Tangents/toLerance/eXit] <eXit>:");
      return;
    case 4:
    case 6:
      SetPointPrompt("Specify existing fit point <exit>:", false);
      return;
    case 5:
      SetPointPrompt(
          AfterBeforeOffered ? "Specify new fit point or [After/Before] <exit>:" : "Specify new fit point <exit>:",
          false);
      return;
    case 7:
    case 13:
      SetPointPrompt("Specify new location or [Next/Previous/Select point/eXit] <N>:", false);
      return;
    case 8:
      SetPointPrompt("Specify fit point:", false);
      return;
    case 9:
      InputMode = imText;
      SetPrompt("Enter fit tolerance <0.0000>:");
      return;
    case 10:
      InputMode = imText;
      SetPrompt("Enter a vertex editing option [Add/Delete/Elevate order/Move/Weight/eXit] <eXit>:");
      return;
    case 11:
      SetPointPrompt("Specify a point on the spline <exit>:", false);
      return;
    case 12:
      SetPointPrompt("Specify control point <exit>:", false);
      return;
    case 14:
    case 16:
      SetPointPrompt("Specify control point:", false);
      return;
    case 15:
      InputMode = imText;
      SetPrompt("Specify new weight (current = " + FormatWeight(Spline->GetWeight(CurrentVertex)) +
                ") or [Next/Previous/Select point/eXit] <N>:");
      return;
    case 17:
      InputMode = imText;
      SetPrompt(velmo::Format("Enter new order <%d>:", {Spline->Degree + 1}));
      return;
    case 18:
      InputMode = imText;
      SetPrompt(velmo::Format("Specify a precision <%d>:", {Precision()}));
      return;
    default:
      return;
  }
}

// --- Change bookkeeping --------------------------------------------------------------------

void TSplinEditCmd::BeginChange() {
  if (PendingRecord) return;
  PendingRecord = BeginEntityChange(Spline);
  Dirty = false;
}

void TSplinEditCmd::MarkChanged() {
  Dirty = true;
  Spline->UpdateBounds();
  if (TCADCanvas* canvas = Canvas()) {
    canvas->InvalidateSpatialIndex();
    canvas->InvalidateBatchCache();
    canvas->Modified();
    canvas->Invalidate();
  }
}

void TSplinEditCmd::CommitChange() {
  if (!PendingRecord) return;
  TCADCanvas* canvas = Canvas();
  if (Dirty && canvas != nullptr) {
    CommitEntityChange(canvas->UndoManager.get(), std::move(PendingRecord));
    ++UndoCount;
  }
  PendingRecord.reset();
  Dirty = false;
}

// --- Operations ---------------------------------------------------------------------------

void TSplinEditCmd::CloseOrOpen() {
  BeginChange();
  bool changed = false;
  if (!FitForm()) {
    TSplCurve c;
    if (SplineToCurve(*Spline, c)) {
      if (!IsSplineClosed(*Spline)) {
        CloseCurve(c);
        StoreCurveInSpline(*Spline, c);
        Spline->Closed = true;
        changed = true;
      } else if (OpenCurve(c)) {
        StoreCurveInSpline(*Spline, c);
        Spline->Closed = false;
        changed = true;
      } else {
        Message("The spline has a single span: it cannot be opened.", clCmdError);
      }
    }
  } else if (Spline->Closed || Spline->PointCount() > 2) {
    Spline->SetClosed(!Spline->Closed);
    changed = true;
  } else {
    Message("A spline needs three fit points to close.", clCmdError);
  }
  if (changed) MarkChanged();
  CommitChange();
}

void TSplinEditCmd::ReverseSpline() {
  BeginChange();
  if (!FitForm()) {
    TSplCurve c;
    if (SplineToCurve(*Spline, c)) {
      ReverseCurve(c);
      StoreCurveInSpline(*Spline, c);
    }
  } else {
    TPoint3DArray pts = Spline->Points;
    std::reverse(pts.begin(), pts.end());
    Spline->ClearPoints();
    for (const TPoint3D& p : pts) Spline->AddPoint(p);
  }
  MarkChanged();
  CommitChange();
}

void TSplinEditCmd::ConvertToControlPoints() {
  TSplCurve c;
  if (!SplineToCurve(*Spline, c)) return;
  if (!FitForm()) {
    const int p = c.Degree;
    if (KnotMultiplicity(c, c.Knots.front()) > p && KnotMultiplicity(c, c.Knots.back()) > p) return;
    ClampCurve(c);
  }
  BeginChange();
  StoreCurveInSpline(*Spline, c);
  MarkChanged();
  CommitChange();
}

void TSplinEditCmd::UndoStep() {
  CommitChange();
  TCADCanvas* canvas = Canvas();
  if (UndoCount > 0 && canvas != nullptr) {
    canvas->Undo();
    --UndoCount;
  } else {
    Message("Nothing to undo.", clSplineNote);
  }
}

void TSplinEditCmd::ConvertToPolyline(int APrecision) {
  TCADCanvas* canvas = Canvas();
  CommitChange();
  if (canvas == nullptr) return;
  std::unique_ptr<TDrawObject> clone = Spline->Clone();
  static_cast<TCADSpline&>(*clone).SetSteps(APrecision == 0 ? 1 : 2 * APrecision);
  TDrawObjectArray parts;
  clone->Explode(parts);
  if (parts.empty() || !parts.front()) {
    Message("The spline cannot be converted.", clCmdError);
    ShowStep(1);
    return;
  }
  std::unique_ptr<TDrawObject> first = std::move(parts.front());
  first->LineType = Spline->LineType;
  TDrawObject* added = first.get();
  const TCommand* record = canvas->AddObject(std::move(first));
  added->SetLinetypeScale(Spline->LinetypeScale);
  auto group = std::make_unique<TCompositeCommand>("SPLINEDIT");
  group->Add(canvas->TakeBackRecord(record));
  std::unique_ptr<TDeleteObjectCommand> del = canvas->NewDeleteObjectCommand(Spline);
  del->Execute();
  group->Add(std::move(del));
  canvas->UndoManager->AddExecuted(std::move(group));
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  Spline = nullptr;
  Finish();
}

void TSplinEditCmd::JoinSelected() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TSplCurve s;
  if (!SplineToCurve(*Spline, s)) {
    canvas->ClearSelection();
    return;
  }
  std::vector<std::pair<TDrawObject*, TSplCurve>> candidates;
  int d = s.Degree;
  for (TDrawObject* e : velmo::SelectedEntities(*this)) {
    if (e == Spline) continue;
    TSplCurve c;
    if (!EntityToCurve(e, c)) continue;
    d = std::max(d, c.Degree);
    candidates.emplace_back(e, std::move(c));
  }
  canvas->ClearSelection();
  ElevateDegree(s, d);
  for (auto& [e, c] : candidates) ElevateDegree(c, d);
  std::vector<TDrawObject*> joined;
  for (bool any = true; any;) {
    any = false;
    for (auto& [e, c] : candidates) {
      if (std::find(joined.begin(), joined.end(), e) != joined.end()) continue;
      if (JoinCurves(s, c)) {
        joined.push_back(e);
        any = true;
      }
    }
  }
  if (joined.empty()) {
    Message("0 objects joined to the spline.", 0);
    return;
  }
  const TPoint3D first = SplProject(s.Points.front()), last = SplProject(s.Points.back());
  if (Distance3D(first, last) < 0.01) s.Points.back() = SplHomogeneous(first, s.Points.back()[3]);
  s.Knots = BezierKnotVector((static_cast<int>(s.Points.size()) - 1) / d, d);
  CommitChange();
  std::unique_ptr<TEntityStateCommand> state = BeginEntityChange(Spline);
  StoreCurveInSpline(*Spline, s);
  state->CaptureAfter();
  auto group = std::make_unique<TCompositeCommand>("SPLINEDIT");
  group->Add(std::move(state));
  for (TDrawObject* e : joined) {
    std::unique_ptr<TDeleteObjectCommand> del = canvas->NewDeleteObjectCommand(e);
    del->Execute();
    group->Add(std::move(del));
  }
  canvas->UndoManager->AddExecuted(std::move(group));
  ++UndoCount;
  canvas->InvalidateSpatialIndex();
  canvas->InvalidateBatchCache();
  canvas->Modified();
  canvas->Invalidate();
  Message(velmo::Format("%d object(s) joined to the spline.", {static_cast<int>(joined.size())}), 0);
}

int TSplinEditCmd::NearestVertex(const TPoint3D& P) const {
  int best = 0;
  double bestD = -1.0;
  for (int i = 0; i < Spline->PointCount(); ++i) {
    const TPoint3D v = Spline->GetPoint(i);
    const double d = std::hypot(v.X - P.X, v.Y - P.Y);
    if (bestD < 0.0 || d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

void TSplinEditCmd::StepVertex(int Delta) {
  const int n = Spline->PointCount();
  if (n == 0) return;
  CurrentVertex = (n + (CurrentVertex + Delta) % n) % n;
}

void TSplinEditCmd::SetWeight(double Value) {
  TSplCurve c;
  if (!SplineToCurve(*Spline, c)) return;
  if (CurrentVertex < 0 || CurrentVertex >= static_cast<int>(c.Points.size())) return;
  BeginChange();
  TSplHPt& p = c.Points[static_cast<std::size_t>(CurrentVertex)];
  p = SplHomogeneous(SplProject(p), Value);
  StoreCurveInSpline(*Spline, c);
  MarkChanged();
}

// --- Menus --------------------------------------------------------------------------------

bool TSplinEditCmd::MainMenu(const std::string& T) {
  const bool closed = IsSplineClosed(*Spline);
  if (T.empty() || IsExit(T)) {
    CommitChange();
    Finish();
    return true;
  }
  if ((!closed && Is(T, "CLOSE")) || (closed && Is(T, "OPEN"))) {
    CloseOrOpen();
  } else if (Is(T, "JOIN")) {
    if (!closed) {
      if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
      ShowStep(2);
      return true;
    }
    Message("A closed spline cannot be joined.", clCmdError);
  } else if (FitForm() && Is(T, "FIT")) {
    ShowStep(3);
    return true;
  } else if (Is(T, "EDIT")) {
    ConvertToControlPoints();
    ShowStep(10);
    return true;
  } else if (Is(T, "POLYLINE")) {
    ShowStep(18);
    return true;
  } else if (Is(T, "REVERSE")) {
    ReverseSpline();
  } else if (Is(T, "UNDO")) {
    UndoStep();
  } else {
    Message("Invalid option keyword.", clCmdError);
  }
  ShowStep(1);
  return true;
}

bool TSplinEditCmd::FitMenu(const std::string& T) {
  if (T.empty() || IsExit(T)) {
    ShowStep(1);
  } else if (Is(T, "ADD")) {
    ShowStep(4);
  } else if ((!Spline->Closed && Is(T, "CLOSE")) || (Spline->Closed && Is(T, "OPEN"))) {
    CloseOrOpen();
    ShowStep(3);
  } else if (Is(T, "DELETE")) {
    ShowStep(6);
  } else if (Is(T, "KINK")) {
    Message("A fit-point spline is smooth through every fit point here; for a kink use Edit vertex.", clSplineNote);
    ShowStep(3);
  } else if (Is(T, "MOVE")) {
    CurrentVertex = 0;
    ShowStep(7);
  } else if (Is(T, "PURGE")) {
    ConvertToControlPoints();
    ShowStep(1);
  } else if (Is(T, "TANGENTS")) {
    Message("The end tangents of a fit-point spline follow from its fit points here (System default).", clSplineNote);
    ShowStep(3);
  } else if (MatchKeyword(T, "TOLERANCE", 3, "L")) {
    ShowStep(9);
  } else {
    Message("Invalid option keyword.", clCmdError);
    ShowStep(3);
  }
  return true;
}

bool TSplinEditCmd::VertexMenu(const std::string& T) {
  if (T.empty() || IsExit(T)) {
    ShowStep(1);
  } else if (Is(T, "ADD")) {
    ShowStep(11);
  } else if (Is(T, "DELETE")) {
    ShowStep(12);
  } else if (Is(T, "ELEVATE")) {
    ShowStep(17);
  } else if (Is(T, "MOVE")) {
    CurrentVertex = 0;
    ShowStep(13);
  } else if (Is(T, "WEIGHT")) {
    CurrentVertex = 0;
    ShowStep(15);
  } else {
    Message("Invalid option keyword.", clCmdError);
    ShowStep(10);
  }
  return true;
}

void TSplinEditCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::AsciiUpper(velmo::Trim(Text));
  switch (Step) {
    case 0:
      if (t.empty())
        Finish();
      else
        ShowStep(0);
      return;
    case 1:
      MainMenu(t);
      return;
    case 2:
      if (!t.empty()) {
        ShowStep(2);
        return;
      }
      JoinSelected();
      ShowStep(1);
      return;
    case 3:
      FitMenu(t);
      return;
    case 9: {
      double v = 0.0;
      if (!t.empty() && !(ParseReal(t, v) && std::fabs(v) < 1e-12))
        Message("A fit-point spline passes through its fit points here: the fit tolerance stays 0.", clSplineNote);
      ShowStep(3);
      return;
    }
    case 10:
      VertexMenu(t);
      return;
    case 17: {
      if (t.empty()) {
        ShowStep(10);
        return;
      }
      int n = 0;
      if (velmo::TryStrToInt(t, n) && n > Spline->Degree + 1 && n <= 26) {
        TSplCurve c;
        if (SplineToCurve(*Spline, c)) {
          BeginChange();
          ElevateDegree(c, n - 1);
          StoreCurveInSpline(*Spline, c);
          MarkChanged();
          CommitChange();
        }
        ShowStep(10);
        return;
      }
      Message(velmo::Format("Requires an integer between %d and %d.", {Spline->Degree + 2, 26}), clCmdError);
      ShowStep(17);
      return;
    }
    case 18: {
      int n = Precision();
      if (!t.empty() && !(velmo::TryStrToInt(t, n) && n >= 0 && n <= 99)) {
        Message("Requires an integer between 0 and 99.", clCmdError);
        ShowStep(18);
        return;
      }
      Precision() = n;
      ConvertToPolyline(n);
      return;
    }
    default:
      PointAnswer(t);
      return;
  }
}

void TSplinEditCmd::PointAnswer(const std::string& T) {
  switch (Step) {
    case 4:
    case 6:
    case 11:
    case 12:
      if (T.empty()) {
        CommitChange();
        ShowStep(Step <= 6 ? 3 : 10);
      } else {
        Message("Point or option keyword required.", clCmdError);
        ShowStep(Step);
      }
      return;
    case 5:
      if (T.empty()) {
        ShowStep(4);
        return;
      }
      if (AfterBeforeOffered && Is(T, "AFTER")) {
        AfterBeforeOffered = false;
      } else if (AfterBeforeOffered && Is(T, "BEFORE")) {
        AfterBeforeOffered = false;
        InsertBefore = true;
      } else {
        Message("Point or option keyword required.", clCmdError);
      }
      ShowStep(5);
      return;
    case 7:
    case 13:
    case 15:
      if (T.empty() || Is(T, "NEXT")) {
        StepVertex(1);
      } else if (Is(T, "PREVIOUS")) {
        StepVertex(-1);
      } else if (Is(T, "SELECT")) {
        ShowStep(Step == 7 ? 8 : Step == 13 ? 14 : 16);
        return;
      } else if (IsExit(T)) {
        CommitChange();
        ShowStep(Step == 7 ? 3 : 10);
        return;
      } else if (double v = 0.0; Step == 15 && ParseReal(T, v)) {
        if (v > 0.0)
          SetWeight(v);
        else
          Message("Requires numeric value greater than zero.", clCmdError);
      } else {
        Message(Step == 15 ? "Requires numeric value greater than zero." : "Point or option keyword required.",
                clCmdError);
      }
      ShowStep(Step);
      return;
    case 8:
    case 14:
    case 16:
      ShowStep(Step == 8 ? 7 : Step == 14 ? 13 : 15);
      return;
    default:
      return;
  }
}

void TSplinEditCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                               int Y) {
  if (Button == velmo::mbRight) {
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  if (Step == 0) {
    TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance(), {},
                                          [](TDrawObject* E) { return IsSplineEditable(E); });
    if (e != nullptr) {
      StartEdit(e);
      return;
    }
    if (canvas->PickOtherObjectAt(TPoint{X, Y}, canvas->PickTolerance(), nullptr, nullptr) != nullptr)
      Message("Object selected is not a spline.", clCmdError);
    ShowStep(0);
    return;
  }
  if (Spline == nullptr) return;
  switch (Step) {
    case 4:
      CurrentVertex = NearestVertex(P);
      AfterBeforeOffered = CurrentVertex == 0 && !Spline->Closed;
      InsertBefore = false;
      ShowStep(5);
      return;
    case 5: {
      BeginChange();
      TPoint3DArray pts = Spline->Points;
      int at = InsertBefore ? CurrentVertex : CurrentVertex + 1;
      at = std::clamp(at, 0, static_cast<int>(pts.size()));
      pts.insert(pts.begin() + at, P);
      Spline->ClearPoints();
      for (const TPoint3D& p : pts) Spline->AddPoint(p);
      CurrentVertex = at;
      AfterBeforeOffered = InsertBefore = false;
      MarkChanged();
      ShowStep(5);
      return;
    }
    case 6:
      if (Spline->PointCount() > 2) {
        BeginChange();
        TPoint3DArray pts = Spline->Points;
        pts.erase(pts.begin() + NearestVertex(P));
        Spline->ClearPoints();
        for (const TPoint3D& p : pts) Spline->AddPoint(p);
        if (Spline->Closed && Spline->PointCount() < 3) Spline->SetClosed(false);
        MarkChanged();
      } else {
        Message("A spline needs at least two fit points.", clCmdError);
      }
      ShowStep(6);
      return;
    case 7:
    case 13:
      BeginChange();
      Spline->MoveGrip(CurrentVertex, P);
      MarkChanged();
      ShowStep(Step);
      return;
    case 8:
    case 14:
    case 16:
      CurrentVertex = NearestVertex(P);
      ShowStep(Step == 8 ? 7 : Step == 14 ? 13 : 15);
      return;
    case 11: {
      TSplCurve c;
      if (SplineToCurve(*Spline, c)) {
        const double u = ClosestParameter(c, P);
        if (KnotMultiplicity(c, u) < c.Degree) {
          BeginChange();
          InsertKnot(c, u);
          StoreCurveInSpline(*Spline, c);
          MarkChanged();
        }
      }
      ShowStep(11);
      return;
    }
    case 12: {
      TSplCurve c;
      if (SplineToCurve(*Spline, c) && DeleteControlPoint(c, NearestVertex(P))) {
        BeginChange();
        StoreCurveInSpline(*Spline, c);
        MarkChanged();
      } else {
        Message(velmo::Format("The spline needs at least %d control vertices.", {Spline->Degree + 1}), clCmdError);
      }
      ShowStep(12);
      return;
    }
    default:
      return;
  }
}

void TSplinEditCmd::Cancel() {
  CommitChange();
  Message("*Cancel*", clCmdError);
  Finish();
}
