// TCADCanvas, zoom and pan: the operations that move or resize the view
// window, the view history walked by VIEWBACK and VIEWFORWARD, and the zoom
// of the layout viewport a paper canvas works through.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasBackBuffer.h"
#include "canvas/SelectionManager.h"

namespace {

constexpr char kLockedMessage[] = "The viewport is locked: unlock it to change its view.";
constexpr char kEmptyModelMessage[] = "The model has nothing to zoom to.";
// Wheel zooms closer together than this are one step of the view history.
constexpr std::int64_t kMergeWindowMs = 750;
constexpr double kDegToRad = std::numbers::pi / 180.0;

// The view-plane coordinates (u, v) of a drawing point.
void PlaneUV(const TPoint3D& P, TViewPlane Plane, double& U, double& V) {
  switch (Plane) {
    case vpXZ:
      U = P.X;
      V = P.Z;
      break;
    case vpYZ:
      U = P.Z;
      V = P.Y;
      break;
    default:
      U = P.X;
      V = P.Y;
      break;
  }
}

// A drawing point whose view-plane coordinates are (U, V).
TPoint3D PlanePoint(double U, double V, TViewPlane Plane) {
  switch (Plane) {
    case vpXZ:
      return TPoint3D{U, 0.0, V};
    case vpYZ:
      return TPoint3D{0.0, V, U};
    default:
      return TPoint3D{U, V, 0.0};
  }
}

// A box's extent in view-plane coordinates.
void PlaneBox(const TBoundingBox& B, TViewPlane Plane, double& UMin, double& UMax, double& VMin, double& VMax) {
  PlaneUV(TPoint3D{B.MinX, B.MinY, B.MinZ}, Plane, UMin, VMin);
  PlaneUV(TPoint3D{B.MaxX, B.MaxY, B.MaxZ}, Plane, UMax, VMax);
}

}  // namespace

// ===========================================================================
// Helpers
// ===========================================================================

TViewWindow TCADCanvas::CurrentWindow() const { return TViewWindow{FView.MinX, FView.MaxX, FView.MinY, FView.MaxY}; }

void TCADCanvas::ShowWindow(double XMin, double XMax, double YMin, double YMax) {
  FView.MinX = XMin;
  FView.MaxX = XMax;
  FView.MinY = YMin;
  FView.MaxY = YMax;
  FitView();
  DoViewportChanged();
  RequestRepaint();
}

bool TCADCanvas::ViewportLocked(const ICanvasViewport* Viewport) {
  if (!Viewport->IsViewLocked()) return false;
  DoMessage(kLockedMessage, clMsgError, false);
  return true;
}

// ===========================================================================
// Zoom
// ===========================================================================

void TCADCanvas::ZoomExtents() {
  if (ActiveViewport != nullptr) {
    ZoomViewportExtents(ActiveViewport);
    return;
  }
  TBoundingBox box;
  if (EntityList.Count() == 0 || !GetDrawingExtents(box)) return;
  RecordViewChange(false);

  if (F3DMode) {
    const TPoint3D c{(box.MinX + box.MaxX) / 2.0, (box.MinY + box.MaxY) / 2.0, (box.MinZ + box.MaxZ) / 2.0};
    Camera.Target = c;
    UpdateCameraMatrix(Camera);
    double halfW = 0.0, halfH = 0.0;
    velmo::CameraSpans(Camera, box, c, halfW, halfH);
    const double t = std::max(0.05 * std::max(halfW, halfH), 0.001);
    ShowWindow(c.X - halfW - t, c.X + halfW + t, c.Y - halfH - t, c.Y + halfH + t);
    return;
  }

  double uMin, uMax, vMin, vMax;
  PlaneBox(box, ViewPlane, uMin, uMax, vMin, vMax);
  const double margin = std::clamp(0.1 * std::max(uMax - uMin, vMax - vMin), 1.0, 5.0);
  uMin -= margin;
  uMax += margin;
  vMin -= margin;
  vMax += margin;
  if (ViewTwist != 0.0) {
    // A square around the centre that holds the whole window at any twist.
    const double cu = (uMin + uMax) / 2.0, cv = (vMin + vMax) / 2.0;
    const double half = std::hypot(uMax - uMin, vMax - vMin) / 2.0 * 1.05;
    uMin = cu - half;
    uMax = cu + half;
    vMin = cv - half;
    vMax = cv + half;
  }
  FView.MinX = uMin;
  FView.MaxX = uMax;
  FView.MinY = vMin;
  FView.MaxY = vMax;
  FitView();
  CentreCameraOnExtents(this, true);
  DoViewportChanged();
  RequestRepaint();
}

bool TCADCanvas::ZoomViewportExtents(ICanvasViewport* Viewport) {
  if (Viewport == nullptr) Viewport = ActiveViewport;
  if (Viewport == nullptr || HostCanvas == nullptr || HostCanvas == this) return false;
  if (ViewportLocked(Viewport)) return false;
  const double pw = Viewport->GetPaperWidth(), ph = Viewport->GetPaperHeight();
  if (!(pw > 0.0) || !(ph > 0.0)) return false;
  TBoundingBox box;
  if (!HostCanvas->GetDrawingExtents(box)) {
    DoMessage(kEmptyModelMessage, clMsgError, false);
    return false;
  }
  const double dx = box.MaxX - box.MinX, dy = box.MaxY - box.MinY;
  const double t = Viewport->GetTwistDegrees() * kDegToRad;
  const double w = std::fabs(std::cos(t) * dx) + std::fabs(std::sin(t) * dy);
  const double h = std::fabs(std::sin(t) * dx) + std::fabs(std::cos(t) * dy);
  const double scale = std::max(w / pw, h / ph) * 1.05;
  if (scale > 1e-9) Viewport->SetViewScale(scale);
  Viewport->SetViewCenter((box.MinX + box.MaxX) / 2.0, (box.MinY + box.MaxY) / 2.0);
  Modified();
  RequestRepaint();
  return true;
}

void TCADCanvas::ZoomWindow(double X1, double Y1, double X2, double Y2) {
  RecordViewChange(false);
  ShowWindow(std::min(X1, X2), std::max(X1, X2), std::min(Y1, Y2), std::max(Y1, Y2));
}

void TCADCanvas::ZoomWindowScreen(const TPoint& Corner1, const TPoint& Corner2) {
  if (ActiveViewport != nullptr) {
    // The corners are sheet points; they map into model space through the
    // viewport's centre and scale.
    ICanvasViewport* vp = ActiveViewport;
    if (ViewportLocked(vp)) return;
    const double w = vp->GetPaperWidth(), h = vp->GetPaperHeight(), s = vp->GetViewScale();
    if (!(w > 0.0) || !(h > 0.0) || !(s > 0.0)) return;
    const TPoint3D p1 = ScreenToWorld(Corner1), p2 = ScreenToWorld(Corner2);
    const TPoint3D corner = vp->GetPaperCorner();
    const double pcx = corner.X + w / 2.0, pcy = corner.Y + h / 2.0;
    const double vcx = vp->GetViewCenterX(), vcy = vp->GetViewCenterY();
    const double x1 = (p1.X - pcx) * s + vcx, y1 = (p1.Y - pcy) * s + vcy;
    const double x2 = (p2.X - pcx) * s + vcx, y2 = (p2.Y - pcy) * s + vcy;
    const double scale = std::max(std::fabs(x2 - x1) / w, std::fabs(y2 - y1) / h);
    if (scale <= 1e-9) return;
    vp->SetViewCenter((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    vp->SetViewScale(scale);
    Modified();
    RequestRepaint();
    return;
  }
  // The view-plane coordinates under the two pixels.
  const TViewportParams v = ProjectionView();
  const TPoint3D a = ::ScreenToWorldEx(Corner1, v, vpXY, 0.0);
  const TPoint3D b = ::ScreenToWorldEx(Corner2, v, vpXY, 0.0);
  RecordViewChange(false);
  ShowWindow(std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y));
}

void TCADCanvas::ZoomToObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  const TBoundingBox& box = Entity->Bounds;
  if (BoxIsEmpty(box)) return;
  double uMin, uMax, vMin, vMax;
  PlaneBox(box, ViewPlane, uMin, uMax, vMin, vMax);
  double m = 0.05 * std::max(uMax - uMin, vMax - vMin);
  if (!(m > 0.0)) m = 1.0;
  ZoomWindow(uMin - m, vMin - m, uMax + m, vMax + m);
}

void TCADCanvas::ZoomAboutPoint(const TPoint3D& P, double Factor) {
  if (!(Factor > 0.0)) return;
  double px, py;
  PlaneUV(P, ViewPlane, px, py);
  double l = (px - FView.MinX) / Factor, r = (FView.MaxX - px) / Factor;
  double b = (py - FView.MinY) / Factor, t = (FView.MaxY - py) / Factor;
  const double w = ClientDrawWidth(), h = ClientDrawHeight();
  // Splits a new span in the proportion of the two old parts (halves when
  // both are 0).
  const auto split = [](double span, double& lo, double& hi) {
    const double sum = lo + hi;
    const double f = sum != 0.0 ? lo / sum : 0.5;
    lo = span * f;
    hi = span - lo;
  };
  double ppu;
  if (h * (l + r) <= w * (b + t)) {
    ppu = h / (b + t);
    split(w / ppu, l, r);
  } else {
    ppu = w / (l + r);
    split(h / ppu, b, t);
  }
  FView.MinX = px - l;
  FView.MaxX = px + r;
  FView.MinY = py - b;
  FView.MaxY = py + t;
  FView.ScaleX = ppu;
  FView.ScaleY = ppu;
  FView.CenterX = (FView.MinX + FView.MaxX) / 2.0;
  FView.CenterY = (FView.MinY + FView.MaxY) / 2.0;
  DoViewportChanged();
  RequestRepaint();
}

void TCADCanvas::ZoomIn() {
  RecordViewChange(false);
  ZoomAboutPoint(PlanePoint((FView.MinX + FView.MaxX) / 2.0, (FView.MinY + FView.MaxY) / 2.0, ViewPlane),
                 ZoomFactor);
}

void TCADCanvas::ZoomOut() {
  RecordViewChange(false);
  ZoomAboutPoint(PlanePoint((FView.MinX + FView.MaxX) / 2.0, (FView.MinY + FView.MaxY) / 2.0, ViewPlane),
                 1.0 / ZoomFactor);
}

bool TCADCanvas::ZoomScale(bool RecordHistory, double Factor) {
  if (!(Factor > 0.0)) return false;
  if (ActiveViewport != nullptr) {
    if (ViewportLocked(ActiveViewport)) return false;
    ActiveViewport->SetViewScale(ActiveViewport->GetViewScale() / Factor);
    Modified();
    RequestRepaint();
    return true;
  }
  if (RecordHistory) RecordViewChange(false);
  ZoomAboutPoint(PlanePoint((FView.MinX + FView.MaxX) / 2.0, (FView.MinY + FView.MaxY) / 2.0, ViewPlane),
                 Factor);
  return true;
}

bool TCADCanvas::SetViewportScale(double Factor) {
  if (ActiveViewport == nullptr || !(Factor > 0.0)) return false;
  if (ViewportLocked(ActiveViewport)) return false;
  ActiveViewport->SetViewScale(1.0 / Factor);
  Modified();
  RequestRepaint();
  return true;
}

void TCADCanvas::SetViewWindow(double XMin, double XMax, double YMin, double YMax) {
  FView.MinX = XMin;
  FView.MaxX = XMax;
  FView.MinY = YMin;
  FView.MaxY = YMax;
  if (ClientWidth() < 2 || ClientHeight() < 2) {
    FView.ScaleX = 0.0;
    FView.ScaleY = 0.0;
  } else {
    FitView();
  }
  DoViewportChanged();
  RequestRepaint();
}

void TCADCanvas::SetSavedView(double XMin, double XMax, double YMin, double YMax) {
  FView.MinX = XMin;
  FView.MaxX = XMax;
  FView.MinY = YMin;
  FView.MaxY = YMax;
  ViewRestored = true;
  FitView();
  CentreCameraOnExtents(this, true);
  DoViewportChanged();
}

// ===========================================================================
// Pan
// ===========================================================================

void TCADCanvas::PanBy(double DX, double DY) {
  ShowWindow(FView.MinX - DX, FView.MaxX - DX, FView.MinY - DY, FView.MaxY - DY);
}

void TCADCanvas::PanByPixels(const TPoint& Offset) {
  double du, dv;
  if (F3DMode) {
    const TPoint3D a = ScreenToWorld(TPoint{0, 0}), b = ScreenToWorld(Offset);
    du = b.X - a.X;
    dv = b.Y - a.Y;
  } else {
    // In view-plane coordinates, so that every plane pans alike.
    const TViewportParams v = ProjectionView();
    const TPoint3D a = ::ScreenToWorldEx(TPoint{0, 0}, v, vpXY, 0.0), b = ::ScreenToWorldEx(Offset, v, vpXY, 0.0);
    du = b.X - a.X;
    dv = b.Y - a.Y;
  }
  ShowWindow(FView.MinX - du, FView.MaxX - du, FView.MinY - dv, FView.MaxY - dv);
}

// ===========================================================================
// View history
// ===========================================================================

void TCADCanvas::RecordViewChange(bool Merge) {
  if (F3DMode || ActiveViewport != nullptr) return;
  FForwardHistory.clear();
  const std::int64_t now = TickCount();
  if (Merge && LastChangeMerged && !FBackHistory.empty() && now - LastChangeTime < kMergeWindowMs) {
    LastChangeTime = now;
    return;
  }
  LastChangeTime = now;
  LastChangeMerged = Merge;
  const TViewWindow current = CurrentWindow();
  if (!FBackHistory.empty() && FBackHistory.back() == current) return;
  if (static_cast<int>(FBackHistory.size()) >= MaxViewHistory) FBackHistory.erase(FBackHistory.begin());
  FBackHistory.push_back(current);
}

bool TCADCanvas::ViewBack() {
  if (F3DMode || ActiveViewport != nullptr || FBackHistory.empty()) return false;
  if (static_cast<int>(FForwardHistory.size()) >= MaxViewHistory) FForwardHistory.erase(FForwardHistory.begin());
  FForwardHistory.push_back(CurrentWindow());
  const TViewWindow w = FBackHistory.back();
  FBackHistory.pop_back();
  LastChangeMerged = false;
  SetViewWindow(w.XMin, w.XMax, w.YMin, w.YMax);
  return true;
}

bool TCADCanvas::ViewForward() {
  if (F3DMode || ActiveViewport != nullptr || FForwardHistory.empty()) return false;
  std::vector<TViewWindow> rest = FForwardHistory;
  const TViewWindow w = rest.back();
  rest.pop_back();
  RecordViewChange(false);
  FForwardHistory = std::move(rest);
  LastChangeMerged = false;
  SetViewWindow(w.XMin, w.XMax, w.YMin, w.YMax);
  return true;
}

// ===========================================================================
// Zoom-window and pan tools
// ===========================================================================

void TCADCanvas::BeginZoomWindow() {
  ToolObject.reset();
  ClearSelection();
  ZoomWindowHasFirst = 0;
  State = cstZooming;
  if (OnStateChanged) OnStateChanged(this, cstZooming);
  RequestRepaint();
}

void TCADCanvas::BeginPan() {
  RecordViewChange(false);
  ResumeToolAfterPan = CurrentTool != dtNone && (State == cstDrawing || (ResumeToolAfterPan && MiddlePan));
  MiddlePan = true;
  State = cstPanning;
  if (Host != nullptr) Host->SetCursor(crHandPoint);
  if (OnStateChanged) OnStateChanged(this, cstPanning);
  RequestRepaint();
}

void TCADCanvas::CancelTool() {
  ToolObject.reset();
  ClearSelection();
  CurrentTool = dtNone;
  BeginPan();
}

// ===========================================================================
// Capture
// ===========================================================================

namespace velmo {

std::function<bool(const TCADCanvas& Canvas, TRawImage& Frame)> CanvasBackBufferHook;

TRawImage FitImage(const TRawImage& Frame, int Width, int Height) {
  TRawImage out;
  if (Frame.Width <= 0 || Frame.Height <= 0 || Width <= 0 || Height <= 0) return out;
  const double m = std::min(static_cast<double>(Width) / Frame.Width, static_cast<double>(Height) / Frame.Height);
  out.Width = std::max(1, static_cast<int>(std::nearbyint(Frame.Width * m)));
  out.Height = std::max(1, static_cast<int>(std::nearbyint(Frame.Height * m)));
  out.Stride = out.Width * 4;
  out.Format = TRawImageFormat::rifRGBA8;
  out.Bytes.resize(static_cast<std::size_t>(out.Stride) * static_cast<std::size_t>(out.Height));
  for (int y = 0; y < out.Height; ++y) {
    // The source rows and columns this pixel covers (at least one).
    const int y0 = y * Frame.Height / out.Height;
    const int y1 = std::max(y0 + 1, (y + 1) * Frame.Height / out.Height);
    for (int x = 0; x < out.Width; ++x) {
      const int x0 = x * Frame.Width / out.Width;
      const int x1 = std::max(x0 + 1, (x + 1) * Frame.Width / out.Width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = Frame.Bytes.data() + static_cast<std::size_t>(sy) * Frame.Stride + sx * 4;
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* q = out.Bytes.data() + static_cast<std::size_t>(y) * out.Stride + x * 4;
      for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace velmo

TRawImage TCADCanvas::CaptureBitmap(int Width, int Height) {
  // The view's last composed frame, fitted into the size asked for; until
  // a frame exists the picture is the background colour.
  if (velmo::CanvasBackBufferHook) {
    TRawImage frame;
    if (velmo::CanvasBackBufferHook(*this, frame) && frame.Width > 0 && frame.Height > 0 &&
        frame.Stride >= frame.Width * 4 &&
        frame.Bytes.size() >= static_cast<std::size_t>(frame.Stride) * static_cast<std::size_t>(frame.Height)) {
      TRawImage fitted = velmo::FitImage(frame, Width, Height);
      if (fitted.Width > 0) return fitted;
    }
  }
  TRawImage image;
  image.Width = std::max(Width, 0);
  image.Height = std::max(Height, 0);
  image.Stride = image.Width * 4;
  image.Format = TRawImageFormat::rifRGBA8;
  image.Bytes.resize(static_cast<std::size_t>(image.Stride) * static_cast<std::size_t>(image.Height));
  const auto r = static_cast<std::uint8_t>(BackgroundColor & 0xFF);
  const auto g = static_cast<std::uint8_t>((BackgroundColor >> 8) & 0xFF);
  const auto b = static_cast<std::uint8_t>((BackgroundColor >> 16) & 0xFF);
  for (std::size_t i = 0; i < image.Bytes.size(); i += 4) {
    image.Bytes[i] = r;
    image.Bytes[i + 1] = g;
    image.Bytes[i + 2] = b;
    image.Bytes[i + 3] = 0xFF;
  }
  return image;
}
