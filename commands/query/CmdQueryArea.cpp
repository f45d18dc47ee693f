#include "commands/query/CmdQueryArea.h"

#include <cmath>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace {

constexpr TColor clNormal = 0;
constexpr TColor clGrey = 0x808080;
constexpr TColor clHighlight = static_cast<TColor>(0x8000000D);

constexpr const char* kFirstCornerPrompt = "Specify first corner point or [Internal point] <Select point>:";
constexpr const char* kInternalPrompt = "Pick internal point or <Enter> to finish:";
constexpr const char* kNextCornerPrompt = "Specify next point (or right-click to finish):";

struct TAreaPhantomHook {
  TAreaCmd* Owner;
  void operator()(TCADCanvas* /*Sender*/, TCADRenderContext& RC, const TViewportParams& View) const {
    Owner->PaintOverlay(RC, View);
  }
};

// Shoelace sum and perimeter of a closed ring in X and Y.
void RingMeasures(const TPoint3D* P, std::size_t N, double& Shoelace, double& Perimeter) {
  Shoelace = 0.0;
  Perimeter = 0.0;
  for (std::size_t k = 0; k < N; ++k) {
    const TPoint3D& a = P[k];
    const TPoint3D& b = P[(k + 1) % N];
    Shoelace += a.X * b.Y - b.X * a.Y;
    Perimeter += std::hypot(b.X - a.X, b.Y - a.Y);
  }
}

}  // namespace

namespace velmo {

TQueryBoundaryFactory& QueryBoundaryFactory() {
  static TQueryBoundaryFactory factory;
  return factory;
}

}  // namespace velmo

// ===========================================================================
// Loop arithmetic
// ===========================================================================

bool PointInLoopXY(const TPoint3DArray& Loop, double X, double Y) {
  bool inside = false;
  if (Loop.empty()) return false;
  std::size_t j = Loop.size() - 1;
  for (std::size_t i = 0; i < Loop.size(); ++i) {
    const TPoint3D& pi = Loop[i];
    const TPoint3D& pj = Loop[j];
    if ((Y < pi.Y) != (Y < pj.Y) && X < (Y - pi.Y) * (pj.X - pi.X) / (pj.Y - pi.Y) + pi.X) inside = !inside;
    j = i;
  }
  return inside;
}

void LoopsArea(const std::vector<TPoint3DArray>& Loops, double& Area, double& Perimeter) {
  Area = 0.0;
  Perimeter = 0.0;
  for (std::size_t i = 0; i < Loops.size(); ++i) {
    const TPoint3DArray& loop = Loops[i];
    if (loop.size() <= 2) continue;
    double s = 0.0, perim = 0.0;
    RingMeasures(loop.data(), loop.size(), s, perim);
    int depth = 0;
    for (std::size_t j = 0; j < Loops.size(); ++j)
      if (j != i && Loops[j].size() > 2 && PointInLoopXY(Loops[j], loop[0].X, loop[0].Y)) ++depth;
    if (depth % 2 == 1)
      Area -= std::fabs(s) / 2.0;
    else
      Area += std::fabs(s) / 2.0;
    Perimeter += perim;
  }
}

// ===========================================================================
// TAreaCmd
// ===========================================================================

TAreaCmd::~TAreaCmd() { UnhookOverlay(); }

void TAreaCmd::Execute(const std::string& /*Args*/) {
  CornerCount = 0;
  Corners.clear();
  OverlayHooked = false;
  InternalMode = false;
  TotalArea = 0.0;
  AreaCount = 0;
  SetPointPrompt(kFirstCornerPrompt, false);
}

void TAreaCmd::HookOverlay() {
  if (OverlayHooked) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  canvas->OnDrawPhantom = TAreaPhantomHook{this};
  OverlayHooked = true;
}

void TAreaCmd::UnhookOverlay() {
  if (!OverlayHooked) return;
  OverlayHooked = false;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const auto* hook = canvas->OnDrawPhantom.target<TAreaPhantomHook>();
  if (hook != nullptr && hook->Owner == this) canvas->OnDrawPhantom = nullptr;
}

void TAreaCmd::FinishArea() {
  UnhookOverlay();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  if (AreaCount > 1)
    Message(velmo::Format("Total area = %s  (%d areas)", {FormatLength(TotalArea), AreaCount}), clNormal);
  Finish();
}

void TAreaCmd::StartInternalMode() {
  TCADCanvas* canvas = Canvas();
  const velmo::TQueryBoundaryFactory& factory = velmo::QueryBoundaryFactory();
  if (!factory || canvas == nullptr) {
    // No boundary search in this program: say so and stay in corner mode.
    Message(velmo::BoundaryUnavailableMessage, clCmdError);
    SetPointPrompt(kFirstCornerPrompt, false);
    return;
  }
  InternalMode = true;
  Graph.reset();
  velmo::TQueryBoundaryOptions options;
  const TPoint3D lowerLeft = canvas->ScreenToWorld(TPoint{0, canvas->ClientHeight()});
  const TPoint3D upperRight = canvas->ScreenToWorld(TPoint{canvas->ClientWidth(), 0});
  if (canvas->ClientWidth() > 0 && canvas->ClientHeight() > 0 && upperRight.X > lowerLeft.X &&
      upperRight.Y > lowerLeft.Y) {
    options.UseWindow = true;
    options.MinX = lowerLeft.X;
    options.MinY = lowerLeft.Y;
    options.MaxX = upperRight.X;
    options.MaxY = upperRight.Y;
  }
  options.GapTolerance = 0.0;
  options.TextIslands = false;  // text frames never bound areas here
  Graph = factory(canvas->Objects(), options);
  HoverLoops.clear();
  HookOverlay();
  SetPointPrompt(kInternalPrompt, false);
}

bool TAreaCmd::FindLoopsAt(const TPoint3D& P, std::vector<TPoint3DArray>& Loops) {
  Loops.clear();
  if (!Graph) return false;
  if (Graph->FindLoops(P, Loops) && !Loops.empty()) return true;
  Loops.clear();
  return false;
}

void TAreaCmd::TextInput(const std::string& Text) {
  const std::string s = velmo::AsciiUpper(velmo::Trim(Text));
  if (InternalMode) {
    if (s.empty()) {
      FinishArea();
      return;
    }
    Message("Invalid option: " + Text, clCmdError);
    SetPointPrompt(kInternalPrompt, false);
    return;
  }
  if (s == "I" || s == "INTERNAL" || s == "INTERNAL POINT") {
    StartInternalMode();
    return;
  }
  if (!s.empty()) {
    Message("Invalid option: " + Text, clCmdError);
    SetPointPrompt(kFirstCornerPrompt, false);
    return;
  }
  // Enter: nothing to close yet, or the polygon is done.
  if (CornerCount == 0) {
    SetPointPrompt(kFirstCornerPrompt, false);
    return;
  }
  CloseCorners();
}

void TAreaCmd::CloseCorners() {
  UnhookOverlay();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  if (CornerCount > 2) {
    double s = 0.0, perim = 0.0;
    RingMeasures(Corners.data(), static_cast<std::size_t>(CornerCount), s, perim);
    Message(velmo::Format("Area = %s,  Perimeter = %s", {FormatLength(std::fabs(s) / 2.0), FormatLength(perim)}),
            clNormal);
  } else {
    Message("Need at least 3 points.", clCmdError);
  }
  Finish();
}

void TAreaCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                          int /*Y*/) {
  if (InternalMode) {
    if (Button == velmo::mbRight) {
      FinishArea();
      return;
    }
    std::vector<TPoint3DArray> loops;
    if (FindLoopsAt(P, loops)) {
      double a = 0.0, p = 0.0;
      LoopsArea(loops, a, p);
      ++AreaCount;
      TotalArea += a;
      if (loops.size() == 1)
        Message(velmo::Format("Area = %s,  Perimeter = %s", {FormatLength(a), FormatLength(p)}), clNormal);
      else
        Message(velmo::Format("Area = %s,  Perimeter = %s  (%d islands subtracted)",
                              {FormatLength(a), FormatLength(p), static_cast<std::int64_t>(loops.size() - 1)}),
                clNormal);
      if (AreaCount > 1) Message(velmo::Format("Total area = %s", {FormatLength(TotalArea)}), clNormal);
    } else {
      Message("No closed boundary found around this point.", clCmdError);
    }
    SetPointPrompt(kInternalPrompt, false);
    return;
  }
  if (Button == velmo::mbRight) {
    CloseCorners();
    return;
  }
  if (CornerCount >= static_cast<std::int32_t>(Corners.size()))
    Corners.resize(static_cast<std::size_t>(CornerCount) + 8);
  Corners[static_cast<std::size_t>(CornerCount)] = P;
  ++CornerCount;
  CurrentPoint = P;
  HookOverlay();
  Message(velmo::Format("Point %d: %s", {CornerCount, FormatUcsPoint(P)}), clNormal);
  SetPointPrompt(kNextCornerPrompt, false);
}

void TAreaCmd::MouseMove(const TPoint3D& P, velmo::TShiftState /*Shift*/) {
  if (!OverlayHooked) return;
  CurrentPoint = P;
  if (InternalMode) FindLoopsAt(P, HoverLoops);
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

void TAreaCmd::Cancel() {
  UnhookOverlay();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Message("Cancelled.", clCmdError);
  Finish();
}

void TAreaCmd::PaintOverlay(TCADRenderContext& RC, const TViewportParams& View) {
  TPen* pen = RC.GetPen();
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  std::vector<TPoint> pts;
  if (InternalMode) {
    if (pen != nullptr) {
      pen->Color = clHighlight;
      pen->Width = 2;
      pen->Style = TPenStyle::psSolid;
    }
    for (const TPoint3DArray& loop : HoverLoops) {
      if (loop.size() <= 2) continue;
      pts.clear();
      for (const TPoint3D& p : loop) pts.push_back(WorldToScreen(p, View));
      pts.push_back(pts.front());
      RC.Polyline(pts);
    }
    if (pen != nullptr) pen->Width = 1;
    return;
  }
  if (CornerCount <= 0) return;
  if (pen != nullptr) {
    pen->Color = clGrey;
    pen->Width = 1;
    pen->Style = TPenStyle::psSolid;
  }
  for (std::int32_t i = 0; i < CornerCount; ++i)
    pts.push_back(WorldToScreen(Corners[static_cast<std::size_t>(i)], View));
  if (pts.size() > 1) RC.Polyline(pts);
  if (pen != nullptr) pen->Style = TPenStyle::psDash;
  const TPoint cur = WorldToScreen(CurrentPoint, View);
  RC.MoveTo(pts.back().X, pts.back().Y);
  RC.LineTo(cur.X, cur.Y);
  if (CornerCount >= 2) {
    RC.MoveTo(cur.X, cur.Y);
    RC.LineTo(pts.front().X, pts.front().Y);
  }
}
