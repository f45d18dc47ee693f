// TCADCanvas, UCS side: the current user coordinate system as undoable
// state, the host's named UCS table, and the conversions between world and
// UCS coordinates that commands, snaps and the status bar use.
#include <cmath>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "entities/CADDrawingVars.h"

namespace {

// The state as a record keeps it: a copy of Source.
std::shared_ptr<TUcsState> Snapshot(const TUcsState& Source) {
  auto s = std::make_shared<TUcsState>();
  s->Assign(Source);
  return s;
}

}  // namespace

// ===========================================================================
// Reading and changing the UCS
// ===========================================================================

void TCADCanvas::GetUcsFrame(TUcsFrame& Frame) const { Frame = UcsState->Current; }

void TCADCanvas::GetActiveUcs(TUcsFrame& Frame) const { Frame = UcsState->Current; }

void TCADCanvas::SetUcs(const TUcsFrame& Frame, bool PushHistory) {
  std::shared_ptr<TUcsState> before = Snapshot(*UcsState);
  UcsState->SetCurrent(Frame, PushHistory);
  // Filed directly as done, never into an open undo group: a UCS change is
  // always its own step.
  UndoManager->AddExecuted(std::make_unique<TUcsChangeCommand>(
      std::move(before), Snapshot(*UcsState), [this](const TUcsState& S) { ApplyUcsState(S); }));
  UcsChanged();
}

bool TCADCanvas::RestorePreviousUcs() {
  std::shared_ptr<TUcsState> before = Snapshot(*UcsState);
  if (!UcsState->PopPrevious()) return false;
  UndoManager->AddExecuted(std::make_unique<TUcsChangeCommand>(
      std::move(before), Snapshot(*UcsState), [this](const TUcsState& S) { ApplyUcsState(S); }));
  UcsChanged();
  return true;
}

void TCADCanvas::ApplyUcsState(const TUcsState& State) {
  UcsState->Assign(State);
  UcsChanged();
}

void TCADCanvas::UcsChanged() {
  Invalidate();
  Modified();
  if (OnStateChanged) OnStateChanged(this, State);
  if (OnUcsChanged) OnUcsChanged(this);
}

TUcsTable* TCADCanvas::GetUcsTable() {
  if (HostCanvas != nullptr && HostCanvas != this) return HostCanvas->UcsTable.get();
  return UcsTable.get();
}

// ===========================================================================
// UCS-derived frames and points
// ===========================================================================

void TCADCanvas::GetSnapFrame(TUcsFrame& Frame) const {
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if (s.snapAng != 0.0 || s.snapBaseX != 0.0 || s.snapBaseY != 0.0) {
    MakeSnapUcsFrame(Frame, UcsState->Current, TPoint2D{s.snapBaseX, s.snapBaseY}, s.snapAng);
    return;
  }
  Frame = UcsState->Current;
}

void TCADCanvas::ScreenToUcsPlane(TPoint3D& P, const TPoint& Screen) const {
  const TUcsFrame& f = UcsState->Current;
  const double e = DrawingVars->Elevation;
  if (IsPlanUcsFrame(f) && std::fabs(f.Origin.Z + e) < 1e-12) {
    P = ScreenToWorld(Screen);
    return;
  }
  TPoint3D base, dir;
  if (F3DMode) {
    // The line of sight through the pixel: through the view plane's point
    // under it, along the camera's viewing axis.
    const TViewportParams v = ProjectionView();
    const double u = (Screen.X - (v.CenterX - v.MinX) * v.ScaleX) / v.ScaleX;
    const double w = -(Screen.Y - (v.MaxY - v.CenterY) * v.ScaleY) / v.ScaleY;
    const auto& m = Camera.ViewMatrix.M;
    const TPoint3D r0{m[0][0], m[0][1], m[0][2]};
    const TPoint3D r1{m[1][0], m[1][1], m[1][2]};
    base = PointAdd(Camera.Target, PointAdd(VectorScale(r0, u), VectorScale(r1, w)));
    dir = TPoint3D{m[2][0], m[2][1], m[2][2]};
  } else {
    base = ScreenToWorld(Screen);
    dir = TPoint3D{0.0, 0.0, 1.0};
  }
  ProjectToUcsPlane(P, f, base, dir, e);
}

void TCADCanvas::ApplyUcsNormal(TDrawObject* Entity) const {
  if (Entity == nullptr || IsPlanUcsFrame(UcsState->Current)) return;
  // Circles, arcs and polylines take the UCS Z axis as their normal; those
  // entity kinds join the drawing model later, and every other kind is left
  // alone.
}

void TCADCanvas::GetCoordinateInputContext(TCoordInputContext& Context) const {
  Context.Ucs = UcsState->Current;
  Context.AngBase = DrawingVars->AngBase;
  Context.AngDir = DrawingVars->AngDir;
  Context.AUnits = DrawingVars->AUnits;
}

void TCADCanvas::FormatCoordinatesXY(std::string& Text, const TPoint3D& P) const {
  TPoint3D q;
  WorldToUcs(P, q);
  std::string x, y;
  FormatLength(x, q.X);
  FormatLength(y, q.Y);
  Text = "X: " + x + "  Y: " + y;
  const TUcsFrame& f = UcsState->Current;
  if (IsWorldUcsFrame(f)) return;
  Text += f.Name.empty() ? std::string("  [UCS]") : "  [UCS: " + f.Name + "]";
}

bool TCADCanvas::GetCrosshairAxes(double& XDirX, double& XDirY, double& YDirX, double& YDirY) const {
  const double a = UcsXAxisAngle() + ViewTwist;
  if (a == 0.0 || ViewPlane != vpXY) {
    XDirX = 1.0;
    XDirY = 0.0;
    YDirX = 0.0;
    YDirY = -1.0;
    return false;
  }
  const double c = std::cos(a), s = std::sin(a);
  XDirX = c;
  XDirY = -s;
  YDirX = -s;
  YDirY = -c;
  return !(std::fabs(s) <= 1e-12 && c >= 0.0);
}

// ===========================================================================
// Conversions in the current frame
// ===========================================================================

void TCADCanvas::WorldToUcs(const TPoint3D& P, TPoint3D& Q) const { ::WorldToUcs(Q, UcsState->Current, P); }

TPoint3D TCADCanvas::PointToUcs(const TPoint3D& P) const {
  TPoint3D q;
  ::WorldToUcs(q, UcsState->Current, P);
  return q;
}

void TCADCanvas::UcsToWorld(const TPoint3D& Q, TPoint3D& P) const { ::UcsToWorld(P, UcsState->Current, Q); }

void TCADCanvas::WorldToUcsVector(const TPoint3D& V, TPoint3D& W) const { WorldDirToUcs(W, UcsState->Current, V); }

double TCADCanvas::UcsXAxisAngle() const { return UcsFrameXAngle(UcsState->Current); }

double TCADCanvas::GetUcsXAngle() const { return UcsFrameXAngle(UcsState->Current); }

double TCADCanvas::WorldAngleToUcs(double A) const { return A - UcsXAxisAngle(); }
