#include "commands/draw/CmdLine.h"

#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "entities/CADLine.h"

void TLineCmd::Execute(const std::string& /*Args*/) {
  StartRubberBand(dtLine);
  UpdatePrompt();
}

std::string TLineCmd::GetOptions() const {
  if (Points.empty()) return {};
  return Points.size() >= 3 ? "Close/Undo" : "Undo";
}

void TLineCmd::UpdatePrompt() {
  // A pending perpendicular or tangent snap may wait only for the first point.
  velmo::SetCommandTracking(*this, Points.empty());
  if (Points.empty()) {
    SetPointPrompt("Specify first point:", false);
    return;
  }
  const std::size_t n = Points.size();
  velmo::CommandSetLastPoint(*this, Points[n - 1]);
  if (n >= 2 && (Points[n - 2].X != Points[n - 1].X || Points[n - 2].Y != Points[n - 1].Y))
    velmo::CommandSetLastSegmentAngle(*this, true, Angle2D(Points[n - 2], Points[n - 1]));
  else
    velmo::CommandSetLastSegmentAngle(*this, false, 0.0);
  SetPointPrompt("Specify next point or [" + GetOptions() + "]:", true);
}

void TLineCmd::PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (Points.empty() && !Typed) velmo::CommandAcquireTracking(*this);
  AddPoint(P);
}

void TLineCmd::AddPoint(const TPoint3D& P) {
  if (Points.size() == 1 && velmo::CommandTrackingInUse(*this) && !SolveDeferredFirstPoint(P, Points[0])) return;
  if (!Points.empty()) {
    TCADCanvas* canvas = Canvas();
    auto segment = std::make_unique<TCADLine>(canvas, Points.back(), P);
    const TCADLine& added = *segment;  // the drawing's once added; freed without a canvas
    const TCommand* record = AddNewEntity(canvas, std::move(segment));
    Segments.push_back({record, canvas != nullptr ? added.Handle : std::string()});
    RememberLineEnd(P);
  }
  Points.push_back(P);
  UpdatePrompt();
}

void TLineCmd::UndoLastPoint() {
  if (Points.size() >= 2) {
    if (!Segments.empty()) {
      velmo::TakeBackAddedEntity(Canvas(), Segments.back().Record, Segments.back().Handle);
      Segments.pop_back();
    }
  } else {
    velmo::CommandClearTracking(*this);
  }
  Points.pop_back();
  if (!Points.empty()) RememberLineEnd(Points.back());
  UpdatePrompt();
}

void TLineCmd::RememberLineEnd(const TPoint3D& P) {
  velmo::TDrawCommandMemory& memory = Remembered();
  memory.LastLineEnd = P;
  memory.HasLastLineEnd = true;
}

void TLineCmd::EnterInput() {
  const velmo::TDrawCommandMemory& memory = Remembered();
  if (Points.empty() && memory.HasLastLineEnd)
    AddPoint(memory.LastLineEnd);
  else
    EndCommand();
}

void TLineCmd::KeywordInput(const std::string& Option) {
  if (Option == "Close") {
    AddPoint(Points.front());
    EndCommand();
  } else if (Option == "Undo") {
    UndoLastPoint();
  }
}

void TLineCmd::ValueInput(const std::string& /*Text*/) {
  Reprompt(Points.empty() ? "Invalid point." : "Point or option keyword required.");
}

void TLineCmd::Ending() {
  Points.clear();
  Segments.clear();
}

TDrawObject* TLineCmd::BuildPreview(const TPoint3D& Cursor) {
  if (Points.empty()) return nullptr;
  TPoint3D start = Points.back();
  if (Points.size() == 1 && velmo::CommandTrackingInUse(*this) && !velmo::CommandApplyTracking(*this, Cursor, start))
    return nullptr;
  return ShowPreview(std::make_unique<TCADLine>(Canvas(), start, Cursor));
}
