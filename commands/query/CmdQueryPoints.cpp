#include "commands/query/CmdQueryPoints.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/query/CmdQuery.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"

namespace {

constexpr TColor clNormal = 0;
constexpr TColor clGrey = 0x808080;
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018);

// DIST's painter as the canvas's OnDrawPhantom handler; the owner tells
// whose it is, so the command removes only its own.
struct TDistPhantomHook {
  TDistCmd* Owner;
  void operator()(TCADCanvas* /*Sender*/, TCADRenderContext& RC, const TViewportParams& View) const {
    Owner->PaintOverlay(RC, View);
  }
};

}  // namespace

// ===========================================================================
// ID
// ===========================================================================

void TIdCmd::Execute(const std::string& /*Args*/) { SetPointPrompt("Specify point:", false); }

void TIdCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                        int /*Y*/) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  TPoint3D u = P;
  if (TCADCanvas* canvas = Canvas()) canvas->WorldToUcs(P, u);
  Message(velmo::Format("X = %s   Y = %s   Z = %s", {FormatLength(u.X), FormatLength(u.Y), FormatLength(u.Z)}),
          clNormal);
  Finish();
}

void TIdCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

// ===========================================================================
// PICKINFO
// ===========================================================================

void TPickInfoCmd::Execute(const std::string& /*Args*/) { SetPointPrompt("Specify point:", false); }

void TPickInfoCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                              int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  std::vector<std::string> lines;
  int size = 0;
  if (TCADCanvas* canvas = Canvas()) {
    size = canvas->PickTolerance();
    canvas->PickDiagnostics(TPoint{X, Y}, size, &lines);
  }
  Message(velmo::Format("Pick box %d px at %s: %d object(s), topmost first.",
                        {size, FormatUcsPoint(P), static_cast<std::int64_t>(lines.size())}),
          clNormal);
  for (std::size_t i = 0; i < lines.size(); ++i)
    Message(velmo::Format("%d. %s", {static_cast<std::int64_t>(i + 1), lines[i]}), clNormal);
  Finish();
}

void TPickInfoCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

// ===========================================================================
// DIST
// ===========================================================================

TDistCmd::~TDistCmd() { UnhookOverlay(); }

void TDistCmd::Execute(const std::string& /*Args*/) {
  HasFirst = 0;
  OverlayHooked = false;
  SetPointPrompt("Specify first point:", false);
}

void TDistCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                          int /*Y*/) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (HasFirst == 0) {
    FirstPoint = CurrentPoint = P;
    HasFirst = 1;
    if (canvas != nullptr) {
      canvas->OnDrawPhantom = TDistPhantomHook{this};
      OverlayHooked = true;
    }
    SetPointPrompt("Specify second point:", false);
    return;
  }
  UnhookOverlay();
  TPoint3D d = PointSub(P, FirstPoint);
  if (canvas != nullptr) canvas->WorldToUcsVector(PointSub(P, FirstPoint), d);
  const double d2 = std::sqrt(d.X * d.X + d.Y * d.Y);
  const double d3 = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
  const int aunits = velmo::DrawingAUnits(canvas), auprec = velmo::DrawingAUprec(canvas);
  Message(velmo::Format("Distance = %s,  Angle in XY Plane = %s,  Angle from XY Plane = %s",
                        {FormatLength(d3), FormatDirection(canvas, std::atan2(d.Y, d.X)),
                         AngleToTextPlain(aunits, auprec, std::atan2(d.Z, d2))}),
          clNormal);
  Message(velmo::Format("Delta X = %s,  Delta Y = %s,  Delta Z = %s",
                        {FormatLength(d.X), FormatLength(d.Y), FormatLength(d.Z)}),
          clNormal);
  if (std::fabs(d.Z) > 1e-10) Message("2D distance = " + FormatLength(d2), clNormal);
  if (canvas != nullptr) canvas->Invalidate();
  Finish();
}

void TDistCmd::MouseMove(const TPoint3D& P, velmo::TShiftState /*Shift*/) {
  if (!OverlayHooked) return;
  CurrentPoint = P;
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
}

void TDistCmd::Cancel() {
  UnhookOverlay();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Message("Cancelled.", clCmdError);
  Finish();
}

void TDistCmd::UnhookOverlay() {
  if (!OverlayHooked) return;
  OverlayHooked = false;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const auto* hook = canvas->OnDrawPhantom.target<TDistPhantomHook>();
  if (hook != nullptr && hook->Owner == this) canvas->OnDrawPhantom = nullptr;
}

std::string TDistCmd::OverlayLabel() const {
  TPoint3D d = PointSub(CurrentPoint, FirstPoint);
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) canvas->WorldToUcsVector(PointSub(CurrentPoint, FirstPoint), d);
  std::string label = FormatLength(std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z)) + "  ∠" +
                      FormatDirection(canvas, std::atan2(d.Y, d.X)) + "  Δ" + FormatLength(d.X) + "," +
                      FormatLength(d.Y);
  if (std::fabs(d.Z) > 1e-10) label += "  2D " + FormatLength(std::sqrt(d.X * d.X + d.Y * d.Y));
  return label;
}

void TDistCmd::PaintOverlay(TCADRenderContext& RC, const TViewportParams& View) {
  const TPoint s1 = WorldToScreen(FirstPoint, View);
  const TPoint s2 = WorldToScreen(CurrentPoint, View);
  TPen* pen = RC.GetPen();
  TBrush* brush = RC.GetBrush();
  TFont* font = RC.GetFont();
  if (pen != nullptr) {
    pen->Color = clGrey;
    pen->Style = TPenStyle::psDash;
    pen->Width = 1;
  }
  if (brush != nullptr) brush->Style = TBrushStyle::bsClear;
  RC.MoveTo(s1.X, s1.Y);
  RC.LineTo(s2.X, s2.Y);
  const std::string label = OverlayLabel();
  if (font != nullptr) font->Color = 0;
  if (brush != nullptr) {
    brush->Color = clInfoBk;
    brush->Style = TBrushStyle::bsSolid;
  }
  if (pen != nullptr) pen->Style = TPenStyle::psSolid;
  const int w = RC.TextWidth(label);
  const int h = RC.TextHeight(label);
  RC.Rectangle(s2.X + 12, s2.Y + 6, s2.X + 12 + w + 8, s2.Y + 6 + h + 4);
  RC.TextOut(s2.X + 16, s2.Y + 8, label);
}

// ===========================================================================
// ANGLE
// ===========================================================================

void TAngleCmd::Execute(const std::string& /*Args*/) {
  Step = 0;
  SetPointPrompt("Specify angle vertex:", false);
}

void TAngleCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                           int /*Y*/) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  switch (Step) {
    case 0:
      Vertex = P;
      Step = 1;
      SetPointPrompt("Specify first angle point:", false);
      return;
    case 1:
      FirstPoint = P;
      Step = 2;
      SetPointPrompt("Specify second angle point:", false);
      return;
    default: {
      const double a1 = std::atan2(FirstPoint.Y - Vertex.Y, FirstPoint.X - Vertex.X);
      const double a2 = std::atan2(P.Y - Vertex.Y, P.X - Vertex.X);
      double d = std::fabs(a2 - a1);
      if (d > std::numbers::pi) d = 2.0 * std::numbers::pi - d;
      Message("Angle = " + FormatIncludedAngle(Canvas(), d), clNormal);
      Finish();
    }
  }
}

void TAngleCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}
