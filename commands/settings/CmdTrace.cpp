#include "commands/settings/CmdTrace.h"

#include <cmath>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADSolid.h"

namespace velmo {

bool TraceDirection(const TPoint3D& A, const TPoint3D& B, TPoint3D& D) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double len = std::hypot(dx, dy);
  if (len <= 1e-12) {
    D = TPoint3D{};
    return false;
  }
  D = TPoint3D{dx / len, dy / len, 0.0};
  return true;
}

TPoint3D MiterOffset(const TPoint3D& N, double H, const TPoint3D& E) {
  // 1 plus the dot product of the two piece directions.
  const double k = 1.0 + N.Y * E.X - N.X * E.Y;
  if (k < 1e-6) return TPoint3D{N.X * H, N.Y * H, 0.0};  // the strip turns back on itself
  return TPoint3D{(N.X - E.Y) * H / k, (N.Y + E.X) * H / k, 0.0};
}

bool TraceSegmentCorners(const std::vector<TPoint3D>& Points, int Index, double Width, TPoint3D& C1, TPoint3D& C2,
                         TPoint3D& C3, TPoint3D& C4) {
  const int n = static_cast<int>(Points.size());
  if (Index < 0 || Index + 1 >= n) return false;
  const TPoint3D& a = Points[static_cast<std::size_t>(Index)];
  const TPoint3D& b = Points[static_cast<std::size_t>(Index + 1)];
  TPoint3D d, e;
  if (!TraceDirection(a, b, d)) return false;
  const double h = Width / 2.0;
  const TPoint3D normal{-d.Y, d.X, 0.0};
  const TPoint3D square{normal.X * h, normal.Y * h, 0.0};
  TPoint3D start = square;
  if (Index > 0 && TraceDirection(Points[static_cast<std::size_t>(Index - 1)], a, e))
    start = MiterOffset(normal, h, e);
  TPoint3D end = square;
  if (Index + 2 < n && TraceDirection(b, Points[static_cast<std::size_t>(Index + 2)], e))
    end = MiterOffset(normal, h, e);
  C1 = TPoint3D{a.X + start.X, a.Y + start.Y, a.Z};
  C2 = TPoint3D{a.X - start.X, a.Y - start.Y, a.Z};
  C3 = TPoint3D{b.X + end.X, b.Y + end.Y, b.Z};
  C4 = TPoint3D{b.X - end.X, b.Y - end.Y, b.Z};
  return true;
}

}  // namespace velmo

TTraceCmd::TTraceCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TTraceCmd::~TTraceCmd() {
  if (velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this)) bridge->StopRubberBand(this);
}

bool TTraceCmd::AcceptsTokenStream() { return true; }

double TTraceCmd::Width() const {
  const TCADCanvas* canvas = Canvas();
  return canvas != nullptr ? canvas->DrawingVars->TraceWid : 0.05;
}

void TTraceCmd::TracePrompt() {
  switch (TraceStep) {
    case 0:
      InputMode = imText;
      SetPrompt("Specify trace width <" + FormatLength(Width()) + ">:");
      break;
    case 1:
      InputMode = imPoint;
      SetPointPrompt("Specify start point:", false);
      break;
    default:
      InputMode = imPoint;
      SetPointPrompt("Specify next point:", true);
      break;
  }
}

void TTraceCmd::Execute(const std::string& /*Args*/) {
  TraceStep = 0;
  TracePoints.clear();
  TracePrompt();
}

void TTraceCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  if (TraceStep == 0) {
    if (!answer.empty()) {
      double w = 0.0;
      if (!TryParseNumber(answer, w) || w < 0.0 || !std::isfinite(w)) {
        Message("Requires numeric distance or two points.", clCmdError);
        TracePrompt();
        return;
      }
      if (TCADCanvas* canvas = Canvas()) {
        canvas->DrawingVars->TraceWid = w;
        canvas->Modified();
      }
    }
    TraceStep = 1;
    TracePrompt();
    return;
  }
  if (!answer.empty()) {
    Message("Invalid point.", clCmdError);
    TracePrompt();
    return;
  }
  if (TraceStep == 1)
    Finish();
  else
    EndTrace();
}

void TTraceCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (TraceStep == 0) return;
  TracePoints.push_back(P);
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  if (TraceStep == 1) {
    TraceStep = 2;
    if (bridge != nullptr) {
      bridge->StartRubberBand(
          dtSolid,
          [this](const TPoint3D& Cursor) -> TDrawObject* {
            if (TracePoints.empty() || TraceStep != 2) return nullptr;
            PreviewLine = std::make_unique<TCADLine>(nullptr, TracePoints.back(), Cursor);
            return PreviewLine.get();
          },
          this);
    }
  } else if (TracePoints.size() >= 3) {
    AddTraceSolid(static_cast<int>(TracePoints.size()) - 3);
  }
  if (bridge != nullptr) bridge->SetLastPoint(P);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  TracePrompt();
}

void TTraceCmd::AddTraceSolid(int Index) {
  TPoint3D c1, c2, c3, c4;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || !velmo::TraceSegmentCorners(TracePoints, Index, Width(), c1, c2, c3, c4)) return;
  AddNewEntity(canvas, TCADSolid::CreateFrom4Points(canvas, c1, c2, c3, c4));
}

void TTraceCmd::EndTrace() {
  if (velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this)) bridge->StopRubberBand(this);
  PreviewLine.reset();
  if (TracePoints.size() >= 2) AddTraceSolid(static_cast<int>(TracePoints.size()) - 2);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Finish();
}

void TTraceCmd::Cancel() {
  if (TraceStep < 2) {
    TCADCommand::Cancel();
    return;
  }
  EndTrace();
}
