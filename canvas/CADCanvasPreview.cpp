// TCADCanvas: what commands show before a pick happens (a rubber band built
// by the command for the cursor point, the temporary entity, the transform
// preview of the selection and its DRAGMODE rule), the built-in tool
// preview, the drag readout, and the REGENMODE rule.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

namespace {

bool ToolIgnoresRubberBand(TDrawTool Tool) {
  return Tool == dtPolyline || Tool == dtTSLine || Tool == dtMultiline || Tool == dt3DPolyline;
}

void ResetPreviewStyle(TCADRenderContext& RC) {
  if (TPen* pen = RC.GetPen()) {
    pen->Style = TPenStyle::psSolid;
    pen->Width = 1;
    pen->Color = 0;
    pen->Mode = TPenMode::pmCopy;
  }
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  RC.GetFont()->Color = 0;
}

void Line(TCADRenderContext& RC, const TPoint& A, const TPoint& B) {
  RC.MoveTo(A.X, A.Y);
  RC.LineTo(B.X, B.Y);
}

void Cross(TCADRenderContext& RC, const TPoint& Q, int S) {
  Line(RC, {Q.X - S, Q.Y}, {Q.X + S, Q.Y});
  Line(RC, {Q.X, Q.Y - S}, {Q.X, Q.Y + S});
}

void Ring(TCADRenderContext& RC, const TPoint& Q) {
  const TBrushStyle saved = RC.GetBrush()->Style;
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  RC.Ellipse(Q.X - 3, Q.Y - 3, Q.X + 3, Q.Y + 3);
  RC.GetBrush()->Style = saved;
}

void SetPenStyle(TCADRenderContext& RC, TPenStyle Style) {
  if (TPen* pen = RC.GetPen()) pen->Style = Style;
}

}  // namespace

// --- Rubber bands and the temporary entity ----------------------------------------------

void TCADCanvas::SetRubberBandTool(TDrawTool Tool) {
  // The canvas's tool switch: the tool becomes current and the canvas draws
  // with it (or leaves the drawing state when it is none).
  CurrentTool = Tool;
  const TCanvasState next = Tool == dtNone ? cstNone : cstDrawing;
  if (State != next) {
    State = next;
    DoStateChanged();
  }
}

void TCADCanvas::StartRubberBand(TDrawTool Kind, TRubberBandCallback Callback) {
  SetRubberBandTool(dtNone);
  RubberBandKind = Kind;
  DragPreviewRequested = false;
  RubberBandUsesToolBase = false;
  RubberBandCallback = std::move(Callback);
  SetRubberBandTool(Kind);
}

void TCADCanvas::StopRubberBand() {
  const bool wasActive = RubberBandActive();
  // The deferred perpendicular and tangent state belongs to the preview's
  // command: it ends with it.
  DeferredSnapsEnabled = false;
  ClearTracking();
  RubberBandKind = dtNone;
  RubberBandUsesToolBase = false;
  RubberBandCallback = nullptr;
  if (wasActive) SetRubberBandTool(dtNone);
}

bool TCADCanvas::RubberBandActive() const {
  return RubberBandKind != dtNone && CurrentTool == RubberBandKind && State == cstDrawing;
}

void TCADCanvas::SetTempObject(std::unique_ptr<TDrawObject> Obj) { ToolObject = std::move(Obj); }

// --- Transform previews -----------------------------------------------------------------

void TCADCanvas::BeginPreview(std::int32_t Kind, const TPoint3D& Base, double Value) {
  PreviewKind = Kind;
  DragPreviewRequested = false;
  PreviewBase = Base;
  PreviewPoint = Base;
  PreviewValue = Value;
}

void TCADCanvas::ClearPreview() {
  PreviewKind = 0;
  DragPreviewRequested = false;
  Invalidate();
}

void TCADCanvas::BeginDragPreview(const TDrawObjectList& Objects, const TPoint3D& Base) {
  DragPreviewObjects.Clear();
  for (TDrawObject* e : Objects) DragPreviewObjects.Add(e);
  DragPreviewRequested = false;
  PreviewKind = 5;
  PreviewBase = Base;
  PreviewPoint = Base;
}

void TCADCanvas::EndDragPreview() {
  if (PreviewKind != 5) return;
  DragPreviewObjects.Clear();
  PreviewKind = 0;
  Invalidate();
}

bool TCADCanvas::DragPreviewWanted() const {
  const std::int32_t dragMode = velmo::ProcessSettings().DRAGMODE;
  if (dragMode >= 2) return true;
  if (dragMode == 1) return DragPreviewRequested;
  return false;
}

bool TCADCanvas::RequestDragPreview() {
  if (velmo::ProcessSettings().DRAGMODE != 1) return false;
  DragPreviewRequested = true;
  Invalidate();
  return true;
}

int TCADCanvas::PreviewObjectCount(const TDrawObjectList& List) const {
  return DragPreviewWanted() ? List.Count() : 0;
}

void TCADCanvas::RegenOrQueue() {
  if (DrawingVars->RegenMode != 0)
    RequestRepaint();
  else
    DrawingVars->RegenQueued = true;
}

bool TCADCanvas::IsRegenQueued() const { return DrawingVars->RegenQueued; }

std::unique_ptr<TDrawObject> TCADCanvas::CloneForPreview(TDrawObject* Obj) {
  // A civil point's preview copy is to be marked temporary here (it must
  // never link into the survey database) once civil points exist.
  return Obj != nullptr ? Obj->Clone() : nullptr;
}

void TCADCanvas::DrawTransformPreview() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || PreviewKind < 1 || PreviewKind > 5) return;
  const TDrawObjectList& source = PreviewKind == 5 ? DragPreviewObjects : GetSelection();
  if (source.Count() == 0) return;
  TCADRenderContext& rc = device->FrameRC();
  TViewportParams view;
  GetViewportParams(view);
  if (TPen* pen = rc.GetPen()) {
    pen->Color = 0x808080;
    pen->Style = TPenStyle::psDot;
    pen->Width = 1;
  }
  rc.GetBrush()->Style = TBrushStyle::bsClear;
  const double dx = PreviewPoint.X - PreviewBase.X, dy = PreviewPoint.Y - PreviewBase.Y;
  const int count = std::min(PreviewObjectCount(source), source.Count());
  for (int i = 0; i < count; ++i) {
    TDrawObject* original = source.Get(i);
    if (original == nullptr) continue;
    std::unique_ptr<TDrawObject> clone = CloneForPreview(original);
    if (!clone) continue;
    switch (PreviewKind) {
      case 1:
      case 2:
      case 5:
        clone->Move(TPoint3D{dx, dy, 0.0});
        break;
      case 3:
        if (std::fabs(dx) > 1e-12 || std::fabs(dy) > 1e-12) clone->Rotate(PreviewBase, std::atan2(dy, dx));
        break;
      case 4: {
        const double factor = PreviewValue > 1e-12 ? std::hypot(dx, dy) / PreviewValue : 0.0;
        if (PreviewValue > 1e-12 && factor > 1e-6) clone->Scale(PreviewBase, factor);
        break;
      }
      default:
        break;
    }
    clone->Color = 0x808080;
    clone->Paint(rc, view);
  }
  rc.Flush();
  TPoint a = WorldToScreen(PreviewBase), b = WorldToScreen(PreviewPoint);
  double x1 = a.X, y1 = a.Y, x2 = b.X, y2 = b.Y;
  // Only the part across the view is stroked.
  if (velmo::ClipSegmentToRect(x1, y1, x2, y2, -4.0, -4.0, ClientWidth() + 4.0, ClientHeight() + 4.0)) {
    const TPoint ends[2] = {{static_cast<std::int32_t>(velmo::RoundHalfEven(x1)),
                             static_cast<std::int32_t>(velmo::RoundHalfEven(y1))},
                            {static_cast<std::int32_t>(velmo::RoundHalfEven(x2)),
                             static_cast<std::int32_t>(velmo::RoundHalfEven(y2))}};
    device->StrokeSegments(ends, {128, 128, 128, 255}, 1.0f, velmo::StippleDash);
  }
  ResetPreviewStyle(rc);
}

void TCADCanvas::DrawDistanceAngleReadout() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr) return;
  const TPoint3D a = ScreenToWorld(MouseDownPos), b = ScreenToWorld(LastMousePos);
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double d = std::hypot(dx, dy);
  if (d < 1e-9) return;
  double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  if (angle < 0.0) angle += 360.0;
  const TPoint line[2] = {MouseDownPos, LastMousePos};
  constexpr TOverlayColor green{0, 255, 0, 255};
  device->StrokeSegments(line, green, 1.0f, velmo::StippleDash);
  const int x = MouseDownPos.X, y = MouseDownPos.Y;
  const TPoint cross[4] = {{x - 5, y}, {x + 6, y}, {x, y - 5}, {x, y + 6}};
  device->StrokeSegments(cross, green, 1.0f, velmo::StippleNone);
  const std::string text = velmo::Format("D=%.4f  A=%.2f\xC2\xB0", {d, angle});
  const int tw = 7 * static_cast<int>(text.size()), th = 14;
  int tx = LastMousePos.X + 14, ty = LastMousePos.Y - 14 - 6;
  if (tx + tw + 4 > ClientWidth()) tx = LastMousePos.X - tw - 14;
  if (ty < 0) ty = LastMousePos.Y + 14;
  const TPoint box[4] = {{tx - 2, ty - 1}, {tx + tw + 2, ty - 1}, {tx + tw + 2, ty + th + 1}, {tx - 2, ty + th + 1}};
  device->FillPolygon(box, {51, 51, 51, 220});
  if (!device->HasOverlayFont()) return;
  TFont font;
  font.Name = "Consolas";
  font.Height = -12;
  font.Color = 0x00FF00;
  device->DrawOverlayText(tx, ty, text, font);
}

// --- Built-in tool preview ---------------------------------------------------------------

TColor TCADCanvas::ToolPreviewColor() const {
  TColor c = DrawingVars->CurrentColor;
  if (c == ColorByLayer) {
    const TLayer* layer = GetCurrentLayer();
    c = layer ? layer->Color : 0xFFFFFF;
  }
  const int r = BackgroundColor & 0xFF, g = (BackgroundColor >> 8) & 0xFF, b = (BackgroundColor >> 16) & 0xFF;
  if (299 * r + 587 * g + 114 * b > 128000 && c == 0xFFFFFF) c = 0;
  return c;
}

void TCADCanvas::PaintToolPreview(TCADRenderContext& RC) {
  TViewportParams view;
  GetViewportParams(view);
  const TPoint C = ::WorldToScreen(CursorPoint, view);
  const TColor colour = ToolPreviewColor();
  if (TPen* pen = RC.GetPen()) {
    pen->Style = TPenStyle::psSolid;
    pen->Width = 1;
    pen->Color = colour;
    pen->Mode = TPenMode::pmCopy;
  }
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  velmo::TScopeExit resetStyle([&RC] { ResetPreviewStyle(RC); });

  const bool commandPreview = RubberBandActive() && RubberBandCallback != nullptr;
  if (commandPreview && !ToolIgnoresRubberBand(CurrentTool)) {
    if (TDrawObject* e = RubberBandCallback(CursorPoint)) {
      e->Color = colour;
      SetPenStyle(RC, TPenStyle::psSolid);
      e->Paint(RC, view);
    }
    return;
  }

  TDrawObject* t = ToolObject.get();
  const int n = t ? t->PointCount() : 0;
  const auto screen = [&](int i) { return ::WorldToScreen(t->GetPoint(i), view); };
  // The tool's entity painted in the preview colour.
  const auto tempPaint = [&]() {
    velmo::TRestoreValue keepColour(t->Color, colour);
    t->Paint(RC, view);
  };

  switch (CurrentTool) {
    case dtPoint:
    case dtSurveyPoint:
      Cross(RC, C, 6);
      break;
    case dtLine:
      if (n > 0) tempPaint();
      break;
    case dtCircle:
      if (n > 0) {
        tempPaint();
        if (const auto* circle = dynamic_cast<const TCADCircle*>(t))
          Cross(RC, ::WorldToScreen(circle->GetCenter(), view), 4);
      }
      break;
    case dtRectangle:
    case dtArrow:
      if (n > 0) {
        tempPaint();
        Ring(RC, screen(0));
      }
      break;
    case dtXLine:
      if (n > 0) {
        tempPaint();
        Cross(RC, screen(0), 4);
      }
      break;
    case dtPolyline:
    case dtTSLine:
    case dtMultiline:
    case dt3DPolyline:
      if (n > 0) {
        tempPaint();
        TDrawObject* band = commandPreview ? RubberBandCallback(CursorPoint) : nullptr;
        if (band != nullptr) {
          band->Color = colour;
          band->Paint(RC, view);
        } else if (!commandPreview) {
          Line(RC, screen(n - 1), C);
        }
        if (commandPreview) {
          const TPoint p0 = screen(0);
          Line(RC, {p0.X - 4, p0.Y}, {p0.X + 5, p0.Y});
          Line(RC, {p0.X, p0.Y - 4}, {p0.X, p0.Y + 5});
        }
      }
      break;
    case dtPolygon:
      if (n == 1) {
        const TPoint3D q = t->GetPoint(0);
        double r = std::hypot(CursorPoint.X - q.X, CursorPoint.Y - q.Y);
        const int k = PolygonSides < 3 ? 4 : PolygonSides;
        const double a0 = std::atan2(CursorPoint.Y - q.Y, CursorPoint.X - q.X);
        if (!PolygonInscribed) r /= std::cos(std::numbers::pi / k);
        std::vector<TPoint> pts;
        for (int i = 0; i <= k; ++i) {
          const double a = a0 + (i % k) * 2.0 * std::numbers::pi / k;
          pts.push_back(::WorldToScreen(TPoint3D{q.X + r * std::cos(a), q.Y + r * std::sin(a), q.Z}, view));
        }
        RC.Polyline(pts);
        Cross(RC, screen(0), 4);
      }
      break;
    case dtSpline:
      if (n > 0) {
        if (n >= 2) tempPaint();
        for (int i = 0; i < n; ++i) Ring(RC, screen(i));
        Line(RC, screen(n - 1), C);
      }
      break;
    case dtHatch:
      if (n > 0) {
        SetPenStyle(RC, TPenStyle::psDot);
        for (int i = 1; i < n; ++i) Line(RC, screen(i - 1), screen(i));
        Line(RC, screen(n - 1), C);
        if (n > 1) {
          SetPenStyle(RC, TPenStyle::psDash);
          Line(RC, C, screen(0));
        }
      }
      break;
    case dt3DFace:
      if (n > 0) {
        if (n > 1) Line(RC, screen(0), screen(1));
        if (n > 2) {
          Line(RC, screen(1), screen(2));
          SetPenStyle(RC, TPenStyle::psDash);
          Line(RC, screen(2), screen(0));
        }
        SetPenStyle(RC, TPenStyle::psDot);
        Line(RC, screen(n - 1), C);
        SetPenStyle(RC, TPenStyle::psSolid);
        for (int i = 0; i < n; ++i) Ring(RC, screen(i));
      }
      break;
    case dtInsert:
      Cross(RC, C, 8);
      RC.Rectangle(C.X - 4, C.Y - 4, C.X + 4, C.Y + 4);
      break;
    case dtImage:
      Cross(RC, C, 8);
      if (t != nullptr && n > 0) {
        SetPenStyle(RC, TPenStyle::psDash);
        const TPoint p0 = screen(0);
        RC.Rectangle(p0.X, p0.Y, C.X, C.Y);
      }
      break;
    case dtArc:
      if (n == 1) {
        Line(RC, screen(0), C);
        Ring(RC, screen(0));
      } else if (n >= 2) {
        Line(RC, screen(0), screen(1));
        Ring(RC, screen(0));
        Ring(RC, screen(1));
        // The arc the third click would make, through the cursor.
        TCADArc arc(nullptr);
        arc.AddPoint(t->GetPoint(0));
        arc.AddPoint(t->GetPoint(1));
        arc.AddPoint(CursorPoint);
        arc.Color = colour;
        arc.Lineweight = 1;
        arc.UpdateBounds();
        arc.Paint(RC, view);
      }
      break;
    case dtEllipse:
      if (auto* ellipse = dynamic_cast<TCADEllipse*>(t); ellipse != nullptr && n > 0) {
        const TPoint centre = ::WorldToScreen(ellipse->GetCenter(), view);
        if (n >= 2 && ellipse->RadiusX > 1e-9) {
          SetPenStyle(RC, TPenStyle::psDot);
          tempPaint();
        }
        SetPenStyle(RC, TPenStyle::psSolid);
        if (n == 1) {
          SetPenStyle(RC, TPenStyle::psDot);
          Line(RC, centre, C);
          SetPenStyle(RC, TPenStyle::psSolid);
          Ring(RC, centre);
        } else {
          Ring(RC, centre);
          SetPenStyle(RC, TPenStyle::psDot);
          Line(RC, centre, C);
        }
      }
      break;
    case dtSolid:
      if (n > 0) {
        if (n >= 2) {
          // The face the next click would close, hatched.
          std::vector<TPoint> face = {screen(0), screen(1), C};
          if (n > 2) face.push_back(screen(2));
          TBrush* brush = RC.GetBrush();
          brush->Style = TBrushStyle::bsBDiagonal;
          brush->Color = colour;
          if (TPen* pen = RC.GetPen()) pen->Style = TPenStyle::psClear;
          RC.Polygon(face);
          brush->Style = TBrushStyle::bsClear;
          SetPenStyle(RC, TPenStyle::psSolid);
        }
        for (int i = 1; i < n; ++i) Line(RC, screen(i - 1), screen(i));
        SetPenStyle(RC, TPenStyle::psDot);
        Line(RC, screen(n - 1), C);
        SetPenStyle(RC, TPenStyle::psSolid);
        for (int i = 0; i < n; ++i) Ring(RC, screen(i));
      }
      break;
    case dtBoundaryPick:
    case dtWipeout:
      if (!ToolPoints.empty()) {
        const std::size_t k = ToolPoints.size();
        const auto at = [&](std::size_t i) { return ::WorldToScreen(ToolPoints[i], view); };
        if (TPen* pen = RC.GetPen()) {
          pen->Width = 2;
          pen->Color = 0xFF00FF;
        }
        for (std::size_t i = 1; i < k; ++i) Line(RC, at(i - 1), at(i));
        SetPenStyle(RC, TPenStyle::psDot);
        Line(RC, at(k - 1), C);
        if (k >= 2) {
          SetPenStyle(RC, TPenStyle::psDash);
          Line(RC, C, at(0));
        }
        if (TPen* pen = RC.GetPen()) {
          pen->Style = TPenStyle::psSolid;
          pen->Width = 1;
        }
        for (std::size_t i = 0; i < k; ++i) Ring(RC, at(i));
      }
      break;
    default:
      // The text, multiline text, multileader, dimension and viewport
      // previews join here with their entity kinds.
      break;
  }
}
