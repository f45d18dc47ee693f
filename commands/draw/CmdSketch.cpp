#include "commands/draw/CmdSketch.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "core/NumberText.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"

namespace {

const char* TypeName(TSketchType T) { return T == sktPolyline ? "Polyline" : T == sktSpline ? "Spline" : "Line"; }

// Douglas-Peucker over the ranges on an explicit stack (a stroke of many
// pointer moves must not recurse as deep as it is long): the interior point
// farthest from the chord of a range (the first of equal maxima) is kept when
// it lies beyond Tolerance, and both halves are processed.
void Simplify(const TPoint3DArray& P, int S, int E, double Tolerance, std::vector<bool>& Keep) {
  std::vector<std::pair<int, int>> ranges{{S, E}};
  while (!ranges.empty()) {
    const auto [s, e] = ranges.back();
    ranges.pop_back();
    if (s + 1 >= e) continue;
    double best = -1.0;
    int index = -1;
    for (int i = s + 1; i < e; ++i) {
      const double d = DistanceToSegment2D(P[static_cast<std::size_t>(i)], P[static_cast<std::size_t>(s)],
                                           P[static_cast<std::size_t>(e)]);
      if (d > best) {
        best = d;
        index = i;
      }
    }
    if (best <= Tolerance) continue;
    Keep[static_cast<std::size_t>(index)] = true;
    ranges.emplace_back(index, e);
    ranges.emplace_back(s, index);
  }
}

}  // namespace

TPoint3DArray SimplifyStroke(const TPoint3DArray& Points, double Tolerance) {
  if (Points.size() < 3 || Tolerance <= 0.0) return Points;
  std::vector<bool> keep(Points.size(), false);
  keep.front() = keep.back() = true;
  Simplify(Points, 0, static_cast<int>(Points.size()) - 1, Tolerance, keep);
  TPoint3DArray out;
  for (std::size_t i = 0; i < Points.size(); ++i)
    if (keep[i]) out.push_back(Points[i]);
  return out;
}

void TSketchCmd::Execute(const std::string& /*Args*/) {
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  Message(velmo::Format(
              "Type = %s  Increment = %s  Tolerance = %s",
              {TypeName(d.SketchType), FormatLength(d.SketchIncrement), velmo::FormatFixed(d.SketchTolerance, 4)}),
          clCmdDefaultColor);
  StartRubberBand(dtPolyline);
  SetStage(0);
}

std::string TSketchCmd::GetOptions() const {
  if (Stage == 0) return Recorded == 0 && !PenDown ? "Type/Increment/toLerance" : std::string();
  if (Stage == 1) return "Line/Polyline/Spline";
  return {};
}

void TSketchCmd::SetStage(std::int32_t S) {
  Stage = S;
  const velmo::TDrawDefaults& d = velmo::DrawDefaults();
  switch (S) {
    case 0: {
      const std::string options = GetOptions();
      Ask(options.empty() ? "Specify sketch:" : "Specify sketch or [" + options + "]:", TAsk::Point);
      break;
    }
    case 1:
      Ask(std::string("Enter sketch type [Line/Polyline/Spline] <") + TypeName(d.SketchType) + ">:", TAsk::Text);
      break;
    case 2:
      Ask("Specify sketch increment <" + FormatLength(d.SketchIncrement) + ">:", TAsk::Text);
      break;
    default:
      Ask("Specify spline-fit tolerance <" + velmo::FormatFixed(d.SketchTolerance, 4) + ">:", TAsk::Text);
      break;
  }
}

void TSketchCmd::RecordPoint(const TPoint3D& P) {
  if (Count >= static_cast<int>(Stroke.size())) Stroke.resize(2 * Stroke.size() + 64);
  Stroke[static_cast<std::size_t>(Count++)] = P;
  velmo::ShowCommandAnchor(*this, &P);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

void TSketchCmd::PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (Stage != 0) return;
  if (Typed || !PenDown) {
    PenDown = true;
    RecordPoint(P);
  } else {
    RecordPoint(P);
    EndStroke();
  }
  SetStage(0);
}

void TSketchCmd::PointerMoved(const TPoint3D& P, velmo::TShiftState /*Shift*/) {
  if (!PenDown || Stage != 0 || !velmo::CommandRubberBandActive(*this)) return;
  if (Count > 0 && Distance2D(Stroke[static_cast<std::size_t>(Count - 1)], P) < velmo::DrawDefaults().SketchIncrement)
    return;
  RecordPoint(P);
}

TDrawObject* TSketchCmd::BuildPreview(const TPoint3D& Cursor) {
  if (!PenDown || Count == 0) return nullptr;
  auto preview = std::make_unique<TCADPolyline>(Canvas());
  for (int i = 0; i < Count; ++i) preview->AddVertex(Stroke[static_cast<std::size_t>(i)]);
  preview->AddVertex(Cursor);
  return ShowPreview(std::move(preview));
}

void TSketchCmd::EndStroke() {
  PenDown = false;
  TCADCanvas* canvas = Canvas();
  if (Count > 1 && canvas != nullptr) {
    const velmo::TDrawDefaults& d = velmo::DrawDefaults();
    const TPoint3DArray points(Stroke.begin(), Stroke.begin() + Count);
    std::vector<std::unique_ptr<TDrawObject>> made;
    if (d.SketchType == sktLine) {
      for (std::size_t i = 1; i < points.size(); ++i)
        made.push_back(std::make_unique<TCADLine>(canvas, points[i - 1], points[i]));
    } else if (d.SketchType == sktPolyline) {
      auto polyline = std::make_unique<TCADPolyline>(canvas);
      for (const TPoint3D& p : points) polyline->AddVertex(p);
      polyline->UpdateBounds();
      made.push_back(std::move(polyline));
    } else {
      auto spline = std::make_unique<TCADSpline>(canvas);
      for (const TPoint3D& p : SimplifyStroke(points, d.SketchTolerance * d.SketchIncrement)) spline->AddPoint(p);
      made.push_back(std::move(spline));
    }
    Recorded += static_cast<int>(made.size());
    if (canvas->UndoGroupOpen()) {
      // A script's undo group holds the records already: one step.
      for (auto& e : made) AddNewEntity(canvas, std::move(e));
    } else {
      // The run's group goes on only while it is still the newest record;
      // it is claimed back by identity, never as "the newest record".
      std::unique_ptr<TCompositeCommand> group;
      if (Group != nullptr && velmo::NewestUndoRecordOf(canvas) == Group) {
        std::unique_ptr<TCommand> taken = canvas->TakeBackRecord(Group);
        group.reset(dynamic_cast<TCompositeCommand*>(taken.get()));
        if (group) taken.release();
      }
      if (!group) group = std::make_unique<TCompositeCommand>("Sketch");
      for (auto& e : made) {
        const TCommand* record = AddNewEntity(canvas, std::move(e));
        if (std::unique_ptr<TCommand> own = canvas->TakeBackRecord(record)) group->Add(std::move(own));
      }
      Group = group.get();
      canvas->UndoManager->AddExecuted(std::move(group));
    }
    canvas->Invalidate();
  }
  Count = 0;
  velmo::CommandSetTempObject(*this, nullptr);
  if (canvas != nullptr) canvas->Invalidate();
}

void TSketchCmd::EnterInput() {
  if (Stage == 0) {
    EndCommand();
    return;
  }
  SetStage(0);
}

void TSketchCmd::KeywordInput(const std::string& Option) {
  velmo::TDrawDefaults& d = velmo::DrawDefaults();
  if (Stage == 0) {
    SetStage(Option == "Type" ? 1 : Option == "Increment" ? 2 : 3);
    return;
  }
  d.SketchType = Option == "Polyline" ? sktPolyline : Option == "Spline" ? sktSpline : sktLine;
  SetStage(0);
}

void TSketchCmd::ValueInput(const std::string& Text) {
  double v = 0.0;
  switch (Stage) {
    case 0:
      Reprompt("Point or option keyword required.");
      return;
    case 1:
      Reprompt("Invalid option keyword.");
      return;
    case 2:
      if (TryParseNumber(Text, v) && v > 0.0) {
        velmo::DrawDefaults().SketchIncrement = v;
        SetStage(0);
      } else {
        Reprompt("Value must be positive and nonzero.");
      }
      return;
    default:
      if (TryParseNumber(Text, v) && v >= 0.0 && v <= 1.0) {
        velmo::DrawDefaults().SketchTolerance = v;
        SetStage(0);
      } else {
        Reprompt("Requires a value between 0 and 1.");
      }
      return;
  }
}

void TSketchCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  PenDown = false;
  Count = 0;
  EndCommand();
}

void TSketchCmd::Ending() {
  if (PenDown) EndStroke();
  if (Recorded > 0) Message(velmo::Format("%d object(s) recorded.", {Recorded}), clCmdDefaultColor);
  velmo::CommandSetTempObject(*this, nullptr);
}
