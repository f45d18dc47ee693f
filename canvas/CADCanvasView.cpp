// TCADCanvas, view side: the view record the canvas draws with, the view
// settings it depends on, fitting the 3-D view, regeneration and the texts
// of lengths, angles and points in the drawing's units.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "canvas/CADCanvasAnnoScale.h"
#include "canvas/CADDocumentIndex.h"
#include "core/CivilDatabase.h"
#include "entities/CADDrawingVars.h"

namespace {

// The control's size before it has a window.
constexpr int kDefaultClientWidth = 400;
constexpr int kDefaultClientHeight = 300;
// The view window of a new canvas.
constexpr double kInitialMin = -1000.0;
constexpr double kInitialMax = 1100.0;
// Civil values of a drawing without civil settings.
constexpr double kDefaultCivilScale = 1000.0;
constexpr std::int32_t kDefaultStationInterval = 1000;
constexpr std::int32_t kDefaultStationDecimals = 3;

constexpr double kDegToRad = std::numbers::pi / 180.0;

}  // namespace

// ===========================================================================
// Construction of the view
// ===========================================================================

void TCADCanvas::InitView() {
  FView.MinX = kInitialMin;
  FView.MaxX = kInitialMax;
  FView.MinY = kInitialMin;
  FView.MaxY = kInitialMax;
  FitView();
  Camera = TCADCamera{};
  Camera.Pitch = 90.0;  // looking straight down
  Camera.Distance = 1.0;
  UpdateCameraMatrix(Camera);
}

void TCADCanvas::NewDrawingView() {
  InitWorldUcsFrame(UcsState->Current);
  UcsState->ClearHistory();
  UcsTable->Clear();
  const TPoint3D lo = DrawingVars->LimMin, hi = DrawingVars->LimMax;
  FView.MinX = lo.X - 10.0;
  FView.MaxX = hi.X + 10.0;
  FView.MinY = lo.Y - 10.0;
  FView.MaxY = hi.Y + 10.0;
  FitView();
  DoViewportChanged();
}

// ===========================================================================
// The drawing area and the clock
// ===========================================================================

int TCADCanvas::ClientWidth() const { return Host != nullptr ? Host->ClientWidth() : kDefaultClientWidth; }

int TCADCanvas::ClientHeight() const { return Host != nullptr ? Host->ClientHeight() : kDefaultClientHeight; }

int TCADCanvas::ClientDrawWidth() const {
  return std::max(1, ClientWidth() - (RulerVisible ? RulerSize : 0));
}

int TCADCanvas::ClientDrawHeight() const {
  return std::max(1, ClientHeight() - (RulerVisible ? RulerSize : 0));
}

std::int64_t TCADCanvas::TickCount() const { return Host != nullptr ? Host->TickCount() : velmo::CanvasTickMs(); }

void TCADCanvas::FitView() { FitViewWindow(FView, ClientDrawWidth(), ClientDrawHeight()); }

// ===========================================================================
// The view record
// ===========================================================================

TViewportParams TCADCanvas::ProjectionView() const {
  TViewportParams v;
  v.MinX = FView.MinX;
  v.MaxX = FView.MaxX;
  v.MinY = FView.MinY;
  v.MaxY = FView.MaxY;
  v.ScaleX = FView.ScaleX;
  v.ScaleY = FView.ScaleY;
  v.CenterX = FView.CenterX;
  v.CenterY = FView.CenterY;
  // Drawing X starts right of the left ruler.
  if (RulerVisible && v.ScaleX > 0.0) v.MinX -= RulerSize / v.ScaleX;
  v.Is3D = F3DMode;
  v.Camera = Camera;
  v.Twist = ViewTwist;
  return v;
}

void TCADCanvas::GetViewportParams(TViewportParams& View) const {
  View = FView;
  if (RulerVisible && View.ScaleX > 0.0) View.MinX -= RulerSize / View.ScaleX;
  TCADDrawingVars& vars = *DrawingVars;
  View.LtScale = vars.LtScale;
  View.Linetypes = &vars.GetLinetypes();
  View.PointStyle = vars.PointStyle;
  View.PointSize = vars.PointSize;
  View.WipeoutFrame = vars.WipeoutFrame;
  // A layout shows text as its host drawing does.
  const TCADDrawingVars& textVars =
      (HostCanvas != nullptr && HostCanvas != this) ? *HostCanvas->DrawingVars : vars;
  View.QuickText = textVars.QTextMode != 0;
  View.BackgroundColor = BackgroundColor;
  View.Canvas = const_cast<TCADCanvas*>(this);
  // Text, dimension and multileader styles follow the host of a layout.
  View.PointStyleLibrary = GetPointStyleLibrary();
  View.TextStyles = GetTextStyleLibrary();
  View.MultilineStyles = GetMultilineStyleLibrary();
  View.DimStyles = GetDimStyleLibrary();
  View.TableStyles = GetTableStyleLibrary();
  View.MLeaderStyles = GetMLeaderStyleLibrary();
  View.SurfaceStyles = GetSurfaceStyleLibrary();
  View.AlignmentStyles = GetAlignmentStyleLibrary();
  View.AlignmentLabelStyles = GetAlignmentLabelStyleLibrary();
  View.CivilLabelStyles = GetCivilLabelStyleLibrary();
  View.SurveyDatabase = GetSurveyDatabase();
  View.TunnelSectionLineStyles = GetTunnelSectionLineStyleLibrary();
  View.SectionSheetStyles = GetPCSectionSheetStyleLibrary();
  View.CorridorSectionStyles = GetCorridorSectionStyleLibrary();
  View.ParcelStyles = GetParcelStyleLibrary();
  View.Measurement = vars.Measurement;
  View.Is3D = F3DMode;
  View.Camera = Camera;
  View.InLayoutViewport = false;
  View.ViewportScale = 0.0;
  // The civil values are the defaults until the drawing has civil settings
  // (their labels-visible flag, drawing scale and stations); the
  // annotation scale entries follow the drawing's annotation scales below.
  View.CivilScale = kDefaultCivilScale;
  View.StationInterval = kDefaultStationInterval;
  View.StationDecimals = kDefaultStationDecimals;
  View.Twist = ViewTwist;
  if (F3DMode) {
    NearFarPlanes(View.DepthNear, View.DepthFar);
  } else {
    View.DepthNear = -1.0;
    View.DepthFar = 1.0;
  }
  if (VisibleZRangeValid) {
    View.VisibleZMin = VisibleZMin;
    View.VisibleZMax = VisibleZMax;
  } else {
    View.VisibleZMin = 0.0;
    View.VisibleZMax = 0.0;
  }
  velmo::FillAnnoViewParams(*this, View, nullptr);
}

void TCADCanvas::NearFarPlanes(double& Near, double& Far) const {
  DocumentIndex->GetClipRange(Camera.Distance, Near, Far);
}

// ===========================================================================
// Regeneration and repaints
// ===========================================================================

void TCADCanvas::Regen() {
  // The glyph atlas of the OpenGL context and the retained-geometry cache,
  // which a regeneration also rebuilds, arrive with the paint pipeline.
  EvaluateFields(16);
  DrawingVars->RegenQueued = false;
  RefreshAllObjects(EntityList, true);
  InvalidateSpatialIndex();
  InvalidateExtents();
  RequestRepaint();
}

void TCADCanvas::RequestRepaint() {
  if (FUpdateCount > 0) {
    RepaintPending = true;
    return;
  }
  Invalidate();
}

void TCADCanvas::ObjectInspectorApply() {
  ApplyPointDisplay();
  Invalidate();
}

void TCADCanvas::ApplyPointDisplay() {
  static constexpr TDocumentIndex::TTypedList kPointDisplayLists[] = {
      TDocumentIndex::tlPolylines,    TDocumentIndex::tlLines, TDocumentIndex::tlPoints,
      TDocumentIndex::tlSurveyPoints, TDocumentIndex::tlCircles, TDocumentIndex::tlArcs,
      TDocumentIndex::tlXLines};
  const TPointStyle style = DrawingVars->PointStyle;
  const double size = DrawingVars->PointSize;
  for (TDocumentIndex::TTypedList kind : kPointDisplayLists)
    for (TDrawObject* e : DocumentIndex->GetList(kind)) e->SetPointDisplay(style, size);
  RequestRepaint();
}

void TCADCanvas::DoViewportChanged() {
  if (OnViewportChanged) OnViewportChanged(this);
  // The map background follows the view once it exists.
}

// ===========================================================================
// Fitting the 3-D view
// ===========================================================================

void CentreCameraOnExtents(TCADCanvas* Canvas, bool Force) {
  if (Canvas == nullptr) return;
  TPoint3D& target = Canvas->Camera.Target;
  const bool atOrigin = std::fabs(target.X) + std::fabs(target.Y) + std::fabs(target.Z) < 1e-6;
  TBoundingBox box;
  if (Canvas->GetDrawingExtents(box)) {
    const TPoint3D c{(box.MinX + box.MaxX) / 2.0, (box.MinY + box.MaxY) / 2.0, (box.MinZ + box.MaxZ) / 2.0};
    const double h = std::max({box.MaxX - box.MinX, box.MaxY - box.MinY, box.MaxZ - box.MinZ, 1.0});
    const bool near = std::fabs(target.X - c.X) <= 10.0 * h && std::fabs(target.Y - c.Y) <= 10.0 * h &&
                      std::fabs(target.Z - c.Z) <= 2.0 * h;
    if (!Force && !atOrigin && near) return;
    target = c;
    return;
  }
  if (!Force && !atOrigin) return;
  const TViewportParams& v = Canvas->OwnView();
  target = TPoint3D{(v.MinX + v.MaxX) / 2.0, (v.MinY + v.MaxY) / 2.0, 0.0};
}

void Fit3DViewToExtents(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return;
  TBoundingBox box;
  if (!Canvas->GetDrawingExtents(box)) return;
  const TPoint3D c{(box.MinX + box.MaxX) / 2.0, (box.MinY + box.MaxY) / 2.0, (box.MinZ + box.MaxZ) / 2.0};
  Canvas->Camera.Target = c;
  UpdateCameraMatrix(Canvas->Camera);
  double t = 0.0, u = 0.0;
  velmo::CameraSpans(Canvas->Camera, box, c, t, u);
  const double m = std::max(0.05 * std::max(t, u), 0.001);
  TViewportParams& v = Canvas->FView;
  v.MinX = c.X - t - m;
  v.MaxX = c.X + t + m;
  v.MinY = c.Y - u - m;
  v.MaxY = c.Y + u + m;
  Canvas->FitView();
  Canvas->DoViewportChanged();
}

namespace velmo {

void CameraSpans(const TCADCamera& Camera, const TBoundingBox& Box, const TPoint3D& Centre, double& HalfWidth,
                 double& HalfHeight) {
  const auto& m = Camera.ViewMatrix.M;
  double loR = 0.0, hiR = 0.0, loU = 0.0, hiU = 0.0;
  for (int i = 0; i < 8; ++i) {
    const TPoint3D corner{(i & 1) ? Box.MaxX : Box.MinX, (i & 2) ? Box.MaxY : Box.MinY,
                          (i & 4) ? Box.MaxZ : Box.MinZ};
    const TPoint3D d = PointSub(corner, Centre);
    const double r = m[0][0] * d.X + m[0][1] * d.Y + m[0][2] * d.Z;
    const double up = m[1][0] * d.X + m[1][1] * d.Y + m[1][2] * d.Z;
    if (i == 0 || r < loR) loR = r;
    if (i == 0 || r > hiR) hiR = r;
    if (i == 0 || up < loU) loU = up;
    if (i == 0 || up > hiU) hiU = up;
  }
  HalfWidth = (hiR - loR) / 2.0;
  HalfHeight = (hiU - loU) / 2.0;
}

}  // namespace velmo

// ===========================================================================
// Unit texts
// ===========================================================================

void TCADCanvas::FormatLength(std::string& Text, double Value) const {
  Text = FormatDistance(DrawingVars->LUnits, DrawingVars->LUprec, Value);
}

void TCADCanvas::FormatAngle(std::string& Text, double Value) const {
  const TCADDrawingVars& v = *DrawingVars;
  Text = ::FormatAngle(v.AUnits, v.AUprec, v.AngDir, Value, v.AngBase * kDegToRad);
}

void TCADCanvas::FormatPoint2D(std::string& Text, double X, double Y) const {
  std::string x, y;
  FormatLength(x, X);
  FormatLength(y, Y);
  Text = x + ", " + y;
}

// ===========================================================================
// Screen <-> world
// ===========================================================================

TPoint3D TCADCanvas::ScreenToWorld(const TPoint& Screen) const {
  return ::ScreenToWorldEx(Screen, ProjectionView(), ViewPlane, 0.0);
}

TPoint TCADCanvas::WorldToScreen(const TPoint3D& P) const { return ::WorldToScreenEx(P, ProjectionView(), ViewPlane); }
