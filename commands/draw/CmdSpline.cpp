#include "commands/draw/CmdSpline.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADSpline.h"

namespace {

// "Spline" upper-cased and the like.
std::string UpperTypeName(const TDrawObject& E) {
  std::string name;
  E.GetTypeName(name);
  return velmo::AsciiUpper(name);
}

}  // namespace

// ===========================================================================
// BuildSpline
// ===========================================================================

std::unique_ptr<TCADSpline> BuildSpline(TCADCanvas* Canvas, const TPoint3DArray& Points, int H, bool Closed) {
  auto spline = std::make_unique<TCADSpline>(Canvas);
  for (int i = 0; i <= H && i < static_cast<int>(Points.size()); ++i)
    spline->AddPoint(Points[static_cast<std::size_t>(i)]);
  const int n = spline->PointCount();
  const bool closed = Closed && n > 2;
  const velmo::TDrawDefaults& defaults = velmo::DrawDefaults();
  if (!defaults.SplineMethodCV) {
    spline->SetClosed(closed);
    return spline;
  }
  const int d = std::min(defaults.SplineDegree, n - 1);
  if (d <= 0) return spline;
  int m = n;
  if (closed) {
    // A closed control polygon: its first d points once more at the end.
    for (int i = 0; i < d; ++i) spline->AddPoint(spline->GetPoint(i));
    m = n + d;
  }
  std::vector<double> knots(static_cast<std::size_t>(m + d + 1));
  for (int i = 0; i < m + d + 1; ++i) {
    if (closed)
      knots[static_cast<std::size_t>(i)] = i;
    else if (i <= d)
      knots[static_cast<std::size_t>(i)] = 0;
    else if (i < m)
      knots[static_cast<std::size_t>(i)] = i - d;
    else
      knots[static_cast<std::size_t>(i)] = m - d;
  }
  const std::vector<double> weights(static_cast<std::size_t>(m), 1.0);
  spline->SetNurbs(d, knots, weights);
  return spline;
}

// ===========================================================================
// SPLINE
// ===========================================================================

void TSplineCmd::Execute(const std::string& /*Args*/) {
  Message("SPLINE", clCmdSuccess);
  StartRubberBand(dtSpline);
  ShowSettings();
  SetState(0);
}

void TSplineCmd::ShowSettings() {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (d.SplineMethodCV)
    Message(velmo::Format("Current settings: Method=CV   Degree=%d", {d.SplineDegree}), 0);
  else
    Message("Current settings: Method=Fit", 0);
}

std::string TSplineCmd::GetOptions() const {
  const bool cv = velmo::DrawDefaults().SplineMethodCV;
  switch (State) {
    case 0:
      return cv ? "Method/Degree" : "Method";
    case 1:
      if (Points.size() < 2) return {};
      if (Points.size() == 2) return "Undo";
      return cv ? "Close/Undo" : "Undo/Close";
    case 2:
      return "Fit/CV";
    default:
      return {};
  }
}

void TSplineCmd::SetState(std::int32_t S) {
  State = S;
  const std::string options = GetOptions();
  const std::string shown = options.empty() ? std::string() : " or [" + options + "]";
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (S) {
    case 0:
      Ask("Specify first point" + shown + ":", TAsk::Point);
      break;
    case 1:
      if (!Points.empty()) velmo::CommandSetLastPoint(*this, Points.back());
      Ask("Enter next point" + shown + ":", TAsk::PointDirectDistance);
      break;
    case 2:
      Ask(std::string("Enter spline creation method [Fit/CV] <") + (d.SplineMethodCV ? "CV" : "Fit") + ">:",
          TAsk::Text);
      break;
    default:
      Ask("Enter degree of spline <" + velmo::IntToStr(d.SplineDegree) + ">:", TAsk::Text);
      break;
  }
}

void TSplineCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (State == 0 || State == 1) AddPoint(P);
}

void TSplineCmd::AddPoint(const TPoint3D& P) {
  if (!Points.empty() && Distance3D(Points.back(), P) <= 1e-9) {
    Reprompt("Invalid point.");
    return;
  }
  Points.push_back(P);
  RefreshPreview();
  SetState(1);
}

void TSplineCmd::UndoPoint() {
  if (!Points.empty()) Points.pop_back();
  RefreshPreview();
  SetState(1);
}

void TSplineCmd::RefreshPreview() {
  TCADCanvas* canvas = Canvas();
  velmo::CommandSetTempObject(*this, BuildSpline(canvas, Points, static_cast<int>(Points.size()) - 1, false));
  if (canvas != nullptr) canvas->Invalidate();
}

TDrawObject* TSplineCmd::BuildPreview(const TPoint3D& Cursor) {
  if (State != 1 || Points.empty()) return nullptr;
  TPoint3DArray pts = Points;
  pts.push_back(Cursor);
  return ShowPreview(BuildSpline(Canvas(), pts, static_cast<int>(pts.size()) - 1, false));
}

void TSplineCmd::EnterInput() {
  if (State == 2 || State == 3) {
    SettingInput("");
    return;
  }
  FinishSpline(false);
}

void TSplineCmd::KeywordInput(const std::string& Option) {
  if (State == 2 || State == 3) {
    SettingInput(Option);
    return;
  }
  if (Option == "Method")
    SetState(2);
  else if (Option == "Degree")
    SetState(3);
  else if (Option == "Undo")
    UndoPoint();
  else if (Option == "Close")
    FinishSpline(true);
}

void TSplineCmd::ValueInput(const std::string& Text) {
  if (State == 2 || State == 3) {
    SettingInput(Text);
    return;
  }
  Reprompt(GetOptions().empty() ? "Invalid point." : "Point or option keyword required.");
}

void TSplineCmd::SettingInput(const std::string& Text) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  const std::string t = velmo::Trim(Text);
  if (State == 2) {
    if (!t.empty()) {
      std::string match;
      MatchOption(match, t, "Fit/CV");
      if (match.empty()) {
        Reprompt("Invalid option keyword.");
        return;
      }
      d.SplineMethodCV = match == "CV";
    }
  } else if (!t.empty()) {
    std::int64_t degree = 0;
    if (!velmo::TryStrToInt(t, degree) || degree < 1 || degree > 10) {
      Reprompt("Requires an integer between 1 and 10.");
      return;
    }
    d.SplineDegree = static_cast<std::int32_t>(degree);
  }
  ShowSettings();
  SetState(0);
}

void TSplineCmd::FinishSpline(bool Closed) {
  CloseAtEnd = Closed;
  EndCommand();
}

void TSplineCmd::Cancel() {
  Points.clear();
  TPointDrawCommand::Cancel();
}

void TSplineCmd::Ending() {
  TCADCanvas* canvas = Canvas();
  if (Points.size() > 1) {
    std::unique_ptr<TCADSpline> spline = BuildSpline(canvas, Points, static_cast<int>(Points.size()) - 1, CloseAtEnd);
    const std::string name = UpperTypeName(*spline);
    AddNewEntity(canvas, std::move(spline));
    Message(velmo::Format("%s completed (%d points)", {name, static_cast<int>(Points.size())}), clCmdSuccess);
  }
  Points.clear();
  velmo::CommandSetTempObject(*this, nullptr);
}

// ===========================================================================
// 3DPOLY
// ===========================================================================

void T3DPolyCmd::Execute(const std::string& /*Args*/) {
  Message("3DPOLY", clCmdSuccess);
  StartRubberBand(dt3DPolyline);
  UpdatePrompt();
}

std::string T3DPolyCmd::GetOptions() const {
  if (Points.empty()) return {};
  return Points.size() >= 3 ? "Close/Undo" : "Undo";
}

void T3DPolyCmd::UpdatePrompt() {
  if (Points.empty()) {
    Ask("Specify start point of polyline:", TAsk::Point);
    return;
  }
  velmo::CommandSetLastPoint(*this, Points.back());
  Ask("Specify endpoint of line or [" + GetOptions() + "]:", TAsk::PointDirectDistance);
}

void T3DPolyCmd::PointGiven(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  AddPoint(P);
}

void T3DPolyCmd::AddPoint(const TPoint3D& P) {
  Points.push_back(P);
  RefreshPreview();
  UpdatePrompt();
}

void T3DPolyCmd::UndoPoint() {
  if (Points.size() > 1) {
    Points.pop_back();
    RefreshPreview();
  } else {
    Message("All segments already undone.", 0);
  }
  UpdatePrompt();
}

void T3DPolyCmd::RefreshPreview() {
  TCADCanvas* canvas = Canvas();
  auto poly = std::make_unique<TCAD3DPolyline>(canvas);
  poly->SetVertices(Points);
  velmo::CommandSetTempObject(*this, std::move(poly));
  if (canvas != nullptr) canvas->Invalidate();
}

void T3DPolyCmd::EnterInput() { Finish3DPoly(false); }

void T3DPolyCmd::KeywordInput(const std::string& Option) {
  if (Option == "Close")
    Finish3DPoly(true);
  else if (Option == "Undo")
    UndoPoint();
}

void T3DPolyCmd::ValueInput(const std::string& /*Text*/) {
  Reprompt(Points.empty() ? "Invalid point." : "Point or option keyword required.");
}

void T3DPolyCmd::Finish3DPoly(bool Closed) {
  CloseAtEnd = Closed;
  EndCommand();
}

void T3DPolyCmd::Ending() {
  TCADCanvas* canvas = Canvas();
  if (Points.size() > 1) {
    auto poly = std::make_unique<TCAD3DPolyline>(canvas);
    poly->SetVertices(Points);
    poly->Closed = CloseAtEnd;
    const std::string name = UpperTypeName(*poly);
    const int count = poly->PointCount();
    AddNewEntity(canvas, std::move(poly));
    Message(velmo::Format("%s completed (%d points)", {name, count}), clCmdSuccess);
  }
  Points.clear();
  velmo::CommandSetTempObject(*this, nullptr);
}
