#include "commands/draw/CmdLine.h"

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "entities/CADLine.h"

TPoint3D LastLineEnd{};
bool HasLastLineEnd = false;

TLineCmd::TLineCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TLineCmd::~TLineCmd() {
  // The bridge holds the preview's callback on this command.
  velmo::StopCommandRubberBand(*this);
  Preview.reset();
}

std::string TLineCmd::GetOptions() const {
  if (Points.empty()) return {};
  return Points.size() >= 3 ? "Close/Undo" : "Undo";
}

bool TLineCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = GetOptions();
  if (options.empty()) return false;
  std::string match;
  MatchOption(match, Text, options);
  return !match.empty();
}

void TLineCmd::Execute(const std::string& /*Args*/) {
  velmo::StartCommandRubberBand(*this, dtLine, [this](const TPoint3D& C) { return BuildPreview(C); });
  UpdatePrompt();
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

bool TLineCmd::CheckPreviewLost() {
  if (velmo::CommandRubberBandActive(*this)) return false;
  EndCommand();
  return true;
}

void TLineCmd::EndCommand() {
  velmo::StopCommandRubberBand(*this);
  Points.clear();
  Segments.clear();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

void TLineCmd::PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (CheckPreviewLost()) return;
  if (Points.empty() && !Typed) velmo::CommandAcquireTracking(*this);
  AddPoint(P);
}

void TLineCmd::AddPoint(const TPoint3D& P) {
  if (Points.size() == 1 && velmo::CommandTrackingInUse(*this)) {
    TPoint3D first;
    if (!velmo::CommandApplyTracking(*this, P, first)) {
      Message("No Perpendicular or Tangent found for specified point.", clCmdError);
      UpdatePrompt();
      return;
    }
    Points[0] = first;
    velmo::CommandClearTracking(*this);
  }
  if (!Points.empty()) {
    TCADCanvas* canvas = Canvas();
    auto* segment = new TCADLine(canvas, Points.back(), P);
    const TCommand* record = AddNewEntity(canvas, std::unique_ptr<TDrawObject>(segment));
    Segments.push_back({record, canvas != nullptr ? segment->Handle : std::string()});
    LastLineEnd = P;
    HasLastLineEnd = true;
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
  if (!Points.empty()) {
    LastLineEnd = Points.back();
    HasLastLineEnd = true;
  }
  UpdatePrompt();
}

void TLineCmd::TextInput(const std::string& Text) {
  if (CheckPreviewLost()) return;
  const std::string t = velmo::Trim(Text);
  if (t.empty()) {
    if (Points.empty() && HasLastLineEnd)
      AddPoint(LastLineEnd);
    else
      EndCommand();
    return;
  }
  std::string option;
  MatchOption(option, t, GetOptions());
  if (option == "Close") {
    AddPoint(Points.front());
    EndCommand();
  } else if (option == "Undo") {
    UndoLastPoint();
  } else {
    Message(Points.empty() ? "Invalid point." : "Point or option keyword required.", clCmdError);
    UpdatePrompt();
  }
}

void TLineCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                          int /*Y*/) {
  if (Button != velmo::mbRight) return;
  velmo::CommandSuppressContextMenu(*this);
  TextInput("");
}

void TLineCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  EndCommand();
}

TDrawObject* TLineCmd::BuildPreview(const TPoint3D& Cursor) {
  if (Points.empty()) return nullptr;
  TPoint3D start = Points.back();
  if (Points.size() == 1 && velmo::CommandTrackingInUse(*this) && !velmo::CommandApplyTracking(*this, Cursor, start))
    return nullptr;
  Preview = std::make_unique<TCADLine>(Canvas(), start, Cursor);
  return Preview.get();
}
