#include "commands/view/CmdZoom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"

namespace {

constexpr TColor kNavy = 8388608;
constexpr TColor kOrange = 24768;
constexpr char kMainPrompt[] =
    "Specify corner of window, enter a scale factor (nX or nXP), or "
    "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:";
constexpr char kMainOptions[] = "All/Center/Dynamic/Extents/Previous/Scale/Window/Object";
constexpr char kRealTimePrompt[] = "Press ESC or ENTER to exit, or right-click to display shortcut menu.";
constexpr char kDynamicPrompt[] =
    "Move the view box and press ENTER to accept, or click to switch between panning and sizing it:";

}  // namespace

namespace velmo {

bool ParseZoomScale(const std::string& Text, int& Kind, double& N) {
  std::string t = AsciiUpper(Trim(Text));
  Kind = 0;
  N = 0.0;
  if (t.size() > 2 && t.ends_with("XP")) {
    Kind = 2;
    t.resize(t.size() - 2);
  } else if (t.size() > 1 && t.back() == 'X') {
    Kind = 1;
    t.pop_back();
  }
  double n = 0.0;
  if (!TryParseNumber(t, n) || !(n > 0.0)) return false;
  N = n;
  return true;
}

}  // namespace velmo

// ===========================================================================
// TZoomCmd
// ===========================================================================

TZoomCmd::TZoomCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TZoomCmd::~TZoomCmd() {
  EndRubberWindow();
  RemoveOverlay(true);
}

double TZoomCmd::ViewHeight() const {
  const TCADCanvas* canvas = Canvas();
  return canvas != nullptr ? canvas->OwnView().MaxY - canvas->OwnView().MinY : 0.0;
}

void TZoomCmd::MainPrompt() { SetPointPrompt(kMainPrompt, false); }

void TZoomCmd::Execute(const std::string& Args) {
  Step = zsMain;
  const std::string args = velmo::Trim(Args);
  if (args.empty()) {
    MainPrompt();
    return;
  }
  InputMode = imPoint;
  HandleTyped(args);
}

void TZoomCmd::TextInput(const std::string& Text) { HandleTyped(Text); }

void TZoomCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  HandlePoint(P);
}

void TZoomCmd::HandleTyped(const std::string& Line) {
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Line);
  if (tokens.empty()) tokens.emplace_back();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (Finished) return;
    if (i > 0 && InputMode == imSelection) return;
    if (Step <= zsCenter && bridge != nullptr) {
      TPoint3D p;
      if (!velmo::Trim(tokens[i]).empty() && bridge->ParseCoordinateText(velmo::Trim(tokens[i]), p)) {
        bridge->SetLastPoint(p);
        HandlePoint(p);
        continue;
      }
    }
    HandleText(velmo::Trim(tokens[i]));
  }
}

void TZoomCmd::HandlePoint(const TPoint3D& P) {
  switch (Step) {
    case zsMain:
    case zsWindow:
      FirstCorner = P;
      if (velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this)) {
        bridge->BeginRubberWindow(bridge->WorldToScreen(P));
        RubberWindow = true;
      }
      Step = zsOpposite;
      SetPointPrompt("Specify opposite corner:", false);
      break;
    case zsOpposite:
      ZoomWindowTo(P);
      break;
    case zsCenter:
      CenterPoint = P;
      Step = zsHeight;
      InputMode = imText;
      SetPrompt("Enter magnification or height <" + FormatLength(ViewHeight()) + ">:");
      break;
    default:
      break;
  }
}

void TZoomCmd::HandleText(const std::string& Text) {
  int kind = 0;
  double n = 0.0;
  switch (Step) {
    case zsMain: {
      if (Text.empty()) {
        StartRealTime();
        return;
      }
      if (velmo::ParseZoomScale(Text, kind, n)) {
        ApplyScale(kind, n);
        return;
      }
      std::string option;
      MatchOption(option, Text, kMainOptions);
      if (option.empty()) {
        Message("Point or option keyword required.", clCmdError);
        MainPrompt();
        return;
      }
      MainOption(option);
      return;
    }
    case zsWindow:
    case zsOpposite:
    case zsCenter:
      if (Text.empty()) {
        EndRubberWindow();
        Finish();
        return;
      }
      Message("Invalid point.", clCmdError);
      SetPointPrompt(std::string(Prompt), false);
      return;
    case zsHeight: {
      double h = ViewHeight();
      if (!Text.empty()) {
        if (!velmo::ParseZoomScale(Text, kind, n) || kind == 2) {
          Message("Requires a positive height or a magnification nX.", clCmdError);
          SetPrompt(std::string(Prompt));
          return;
        }
        h = kind == 1 ? ViewHeight() / n : n;
      }
      ZoomCenterHeight(CenterPoint.X, CenterPoint.Y, h);
      Finish();
      return;
    }
    case zsScale:
      if (velmo::ParseZoomScale(Text, kind, n)) {
        ApplyScale(kind, n);
        return;
      }
      Message("Requires a positive number, nX or nXP.", clCmdError);
      SetPrompt(std::string(Prompt));
      return;
    case zsObjects:
      if (Text.empty()) {
        ZoomObjects();
        return;
      }
      SetPrompt("Select objects:");
      return;
    case zsRealTime:
      if (Text.empty()) {
        Finish();
        return;
      }
      SetPrompt(kRealTimePrompt);
      return;
    case zsDynamic:
      if (Text.empty()) {
        AcceptDynamic();
        return;
      }
      SetPrompt(kDynamicPrompt);
      return;
    default:
      return;
  }
}

void TZoomCmd::MainOption(const std::string& Option) {
  TCADCanvas* canvas = Canvas();
  if (Option == "All") {
    if (RefusedInViewport()) return;
    ZoomAll();
    Finish();
  } else if (Option == "Center") {
    if (RefusedInViewport()) return;
    Step = zsCenter;
    SetPointPrompt("Specify center point:", false);
  } else if (Option == "Dynamic") {
    if (RefusedInViewport()) return;
    StartDynamic();
  } else if (Option == "Extents") {
    ZoomExtentsOption();
    Finish();
  } else if (Option == "Previous") {
    if (RefusedInViewport()) return;
    ZoomPrevious();
    Finish();
  } else if (Option == "Scale") {
    Step = zsScale;
    InputMode = imText;
    SetPrompt("Enter a scale factor (nX or nXP):");
  } else if (Option == "Window") {
    Step = zsWindow;
    SetPointPrompt("Specify first corner:", false);
  } else if (Option == "Object") {
    if (RefusedInViewport()) return;
    if (canvas == nullptr || canvas->GetSelection().Count() == 0) {
      Step = zsObjects;
      InputMode = imSelection;
      SetPrompt("Select objects:");
      return;
    }
    ZoomObjects();
  }
}

bool TZoomCmd::RefusedInViewport() {
  const TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || canvas->ActiveViewport == nullptr) return false;
  Message("This ZOOM option is not available inside a layout viewport.", kOrange);
  Finish();
  return true;
}

void TZoomCmd::ApplyScale(int Kind, double N) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  if (Kind == 1) {
    canvas->ZoomScale(true, N);
  } else if (Kind == 2) {
    if (!canvas->SetViewportScale(N) && canvas->ActiveViewport == nullptr)
      Message("nXP scales the view of a layout viewport: double-click into one first.", kOrange);
  } else {
    if (RefusedInViewport()) return;
    double h = std::fabs(canvas->DrawingVars->LimMax.Y - canvas->DrawingVars->LimMin.Y);
    if (h <= 0.0) h = ViewHeight();
    const TViewportParams& v = canvas->OwnView();
    ZoomCenterHeight((v.MinX + v.MaxX) / 2.0, (v.MinY + v.MaxY) / 2.0, h / N);
  }
  Finish();
}

void TZoomCmd::ZoomCenterHeight(double Cx, double Cy, double H) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const TViewportParams& v = canvas->OwnView();
  const double height = v.MaxY - v.MinY;
  const double a = height > 1e-12 ? (v.MaxX - v.MinX) / height : 1.0;
  canvas->ZoomWindow(Cx - H * a / 2.0, Cy - H / 2.0, Cx + H * a / 2.0, Cy + H / 2.0);
}

void TZoomCmd::ZoomAll() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  if (canvas->F3DMode) {
    canvas->ZoomExtents();
    return;
  }
  const TPoint3D a = canvas->DrawingVars->LimMin, b = canvas->DrawingVars->LimMax;
  double x1 = std::min(a.X, b.X), x2 = std::max(a.X, b.X);
  double y1 = std::min(a.Y, b.Y), y2 = std::max(a.Y, b.Y);
  TBoundingBox box;
  if (canvas->GetDrawingExtents(box) && !BoxIsEmpty(box)) {
    x1 = std::min(x1, box.MinX);
    x2 = std::max(x2, box.MaxX);
    y1 = std::min(y1, box.MinY);
    y2 = std::max(y2, box.MaxY);
  }
  canvas->ZoomWindow(x1, y1, x2, y2);
}

void TZoomCmd::ZoomExtentsOption() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  canvas->ZoomExtents();
  if (canvas->ActiveViewport != nullptr) Message("Viewport zoomed to the model extents.", clCmdSuccess);
}

void TZoomCmd::ZoomPrevious() {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && !canvas->ViewBack()) Message("No previous view saved.", kOrange);
}

void TZoomCmd::ZoomObjects() {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) {
    TBoundingBox u;
    bool any = false;
    for (TDrawObject* e : canvas->GetSelection().Items()) {
      const TBoundingBox& b = e->Bounds;
      if (BoxIsEmpty(b)) continue;
      if (!any) {
        u = b;
        any = true;
        continue;
      }
      u.MinX = std::min(u.MinX, b.MinX);
      u.MinY = std::min(u.MinY, b.MinY);
      u.MaxX = std::max(u.MaxX, b.MaxX);
      u.MaxY = std::max(u.MaxY, b.MaxY);
    }
    canvas->ClearSelection();
    if (any) {
      double m = 0.05 * std::max(u.MaxX - u.MinX, u.MaxY - u.MinY);
      if (m <= 0.0) m = 1.0;
      canvas->ZoomWindow(u.MinX - m, u.MinY - m, u.MaxX + m, u.MaxY + m);
    }
  }
  Finish();
}

void TZoomCmd::ZoomWindowTo(const TPoint3D& P) {
  EndRubberWindow();
  TCADCanvas* canvas = Canvas();
  if (std::fabs(P.X - FirstCorner.X) < 1e-12 && std::fabs(P.Y - FirstCorner.Y) < 1e-12) {
    Message("Invalid window.", clCmdError);
  } else if (canvas != nullptr) {
    if (canvas->ActiveViewport != nullptr)
      canvas->ZoomWindowScreen(canvas->WorldToScreen(FirstCorner), canvas->WorldToScreen(P));
    else
      canvas->ZoomWindow(FirstCorner.X, FirstCorner.Y, P.X, P.Y);
  }
  Finish();
}

void TZoomCmd::EndRubberWindow() {
  if (!RubberWindow) return;
  RubberWindow = false;
  if (velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this)) bridge->EndRubberWindow();
}

// ===========================================================================
// Real time
// ===========================================================================

void TZoomCmd::StartRealTime() {
  if (TCADCanvas* canvas = Canvas()) canvas->RecordViewChange(false);
  Step = zsRealTime;
  InputMode = imText;
  SetPrompt(kRealTimePrompt);
}

void TZoomCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                          int Y) {
  if (Step == zsRealTime) {
    velmo::CommandSuppressContextMenu(*this);
    if (Button == velmo::mbLeft) {
      Dragging = true;
      LastPointerY = Y;
    } else if (Button == velmo::mbRight) {
      Finish();
    }
    return;
  }
  if (Step == zsDynamic) {
    velmo::CommandSuppressContextMenu(*this);
    if (Button == velmo::mbLeft) {
      DynamicFollow(P);
      if (PanningMode) {
        const double t = Canvas() != nullptr ? Canvas()->ViewTwist : 0.0;
        SizingAnchor = TPoint3D{BoxCenter.X - std::cos(t) * BoxWidth / 2.0, BoxCenter.Y + std::sin(t) * BoxWidth / 2.0,
                                BoxCenter.Z};
      }
      PanningMode = !PanningMode;
      if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
    } else if (Button == velmo::mbRight) {
      AcceptDynamic();
    }
  }
}

void TZoomCmd::MouseMove(const TPoint3D& P, velmo::TShiftState Shift) {
  TCADCanvas* canvas = Canvas();
  if (RubberWindow && canvas != nullptr) canvas->Invalidate();
  if (Step == zsRealTime && Dragging) {
    if ((Shift & velmo::ssLeft) == 0) {
      Dragging = false;
      return;
    }
    velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
    if (bridge == nullptr || canvas == nullptr) return;
    const std::int32_t y = bridge->WorldToScreen(P).Y;
    if (y == LastPointerY) return;
    const double dy = static_cast<double>(LastPointerY - y);
    canvas->ZoomScale(false, std::pow(2.0, dy / 120.0));
    LastPointerY = y;
    return;
  }
  if (Step == zsDynamic) {
    DynamicFollow(P);
    if (canvas != nullptr) canvas->Invalidate();
  }
}

// ===========================================================================
// Dynamic
// ===========================================================================

void TZoomCmd::StartDynamic() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  if (canvas->F3DMode) {
    Message("ZOOM Dynamic works in a plan view: return to one (PLAN) first.", kOrange);
    Finish();
    return;
  }
  StartView = canvas->OwnView();
  BoxCenter = TPoint3D{(StartView.MinX + StartView.MaxX) / 2.0, (StartView.MinY + StartView.MaxY) / 2.0, 0.0};
  BoxWidth = StartView.MaxX - StartView.MinX;
  BoxHeight = StartView.MaxY - StartView.MinY;
  if (!(BoxWidth > 0.0) || !(BoxHeight > 0.0)) {
    Finish();
    return;
  }
  Aspect = BoxWidth / BoxHeight;
  PanningMode = true;

  const TPoint3D la = canvas->DrawingVars->LimMin, lb = canvas->DrawingVars->LimMax;
  double ux1 = std::min(la.X, lb.X), ux2 = std::max(la.X, lb.X);
  double uy1 = std::min(la.Y, lb.Y), uy2 = std::max(la.Y, lb.Y);
  TBoundingBox box;
  HasExtents = false;
  if (canvas->GetDrawingExtents(box) && !BoxIsEmpty(box)) {
    HasExtents = true;
    ExtentsMinX = box.MinX;
    ExtentsMinY = box.MinY;
    ExtentsWidth = box.MaxX - box.MinX;
    ExtentsHeight = box.MaxY - box.MinY;
    ux1 = std::min(ux1, box.MinX);
    ux2 = std::max(ux2, box.MaxX);
    uy1 = std::min(uy1, box.MinY);
    uy2 = std::max(uy2, box.MaxY);
  }
  const double uw = ux2 - ux1, uh = uy2 - uy1;
  const double ucx = (ux1 + ux2) / 2.0, ucy = (uy1 + uy2) / 2.0;
  const double t = canvas->ViewTwist;
  const double hx = std::cos(t), hy = -std::sin(t);
  const double vx = std::sin(t), vy = std::cos(t);
  double ih = (uw * std::fabs(hx) + uh * std::fabs(hy)) / 2.0;
  double iv = (uw * std::fabs(vx) + uh * std::fabs(vy)) / 2.0;
  const double ox = BoxCenter.X - ucx, oy = BoxCenter.Y - ucy;
  ih = std::max(ih, std::fabs(ox * hx + oy * hy) + BoxWidth / 2.0);
  iv = std::max(iv, std::fabs(ox * vx + oy * vy) + BoxHeight / 2.0);
  double n = 2.0 * ih / 0.8, o = 2.0 * iv / 0.8;
  if (n < o * Aspect)
    n = o * Aspect;
  else
    o = n / Aspect;
  canvas->SetViewWindow(ucx - n / 2.0, ucx + n / 2.0, ucy - o / 2.0, ucy + o / 2.0);

  SavedOverlay = canvas->OnGLOverlay;
  canvas->OnGLOverlay = [this](TCADCanvas* Sender) {
    if (SavedOverlay) SavedOverlay(Sender);
    PaintOverlay();
  };
  OverlayInstalled = true;
  OverlayCanvas = canvas;
  Step = zsDynamic;
  InputMode = imText;
  SetPrompt(kDynamicPrompt);
}

void TZoomCmd::DynamicFollow(const TPoint3D& P) {
  if (PanningMode) {
    BoxCenter = TPoint3D{P.X, P.Y, 0.0};
    return;
  }
  const TCADCanvas* canvas = Canvas();
  const double t = canvas != nullptr ? canvas->ViewTwist : 0.0;
  const double hx = std::cos(t), hy = -std::sin(t);
  const double vx = std::sin(t), vy = std::cos(t);
  const double dx = P.X - SizingAnchor.X, dy = P.Y - SizingAnchor.Y;
  const double u = dx * hx + dy * hy;
  const double w = dx * vx + dy * vy;
  const double scale = canvas != nullptr ? canvas->OwnView().ScaleX : 0.0;
  const double minWidth = scale > 0.0 ? 8.0 / scale : BoxWidth * 1e-6;
  BoxWidth = std::max(u, minWidth);
  BoxHeight = BoxWidth / Aspect;
  BoxCenter =
      TPoint3D{SizingAnchor.X + hx * BoxWidth / 2.0 + vx * w, SizingAnchor.Y + hy * BoxWidth / 2.0 + vy * w, 0.0};
}

void TZoomCmd::AcceptDynamic() {
  RemoveOverlay(true);
  if (TCADCanvas* canvas = Canvas())
    canvas->ZoomWindow(BoxCenter.X - BoxWidth / 2.0, BoxCenter.Y - BoxHeight / 2.0, BoxCenter.X + BoxWidth / 2.0,
                       BoxCenter.Y + BoxHeight / 2.0);
  Finish();
}

void TZoomCmd::RemoveOverlay(bool RestoreView) {
  if (!OverlayInstalled) return;
  OverlayInstalled = false;
  TCADCanvas* canvas = OverlayCanvas;
  OverlayCanvas = nullptr;
  if (canvas == nullptr) return;
  canvas->OnGLOverlay = SavedOverlay;
  SavedOverlay = nullptr;
  if (RestoreView) canvas->SetViewWindow(StartView.MinX, StartView.MaxX, StartView.MinY, StartView.MaxY);
}

void TZoomCmd::OverlayShapes(std::vector<TOverlayBox>& Boxes, std::vector<TOverlayLine>& Lines) const {
  Boxes.clear();
  Lines.clear();
  const TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  if (canvas == nullptr || bridge == nullptr) return;
  const double sx = canvas->OwnView().ScaleX, sy = canvas->OwnView().ScaleY;
  struct TScreenBox {
    TPoint Mid;
    std::int32_t HalfW, HalfH;
  };
  const auto toScreen = [&](double Cx, double Cy, double W, double H) {
    TScreenBox b;
    b.Mid = bridge->WorldToScreen(TPoint3D{Cx, Cy, 0.0});
    b.HalfW = static_cast<std::int32_t>(velmo::RoundHalfEven(W * sx / 2.0));
    b.HalfH = static_cast<std::int32_t>(velmo::RoundHalfEven(H * sy / 2.0));
    return b;
  };
  const auto add = [&](const TScreenBox& b, std::uint8_t R, std::uint8_t G, std::uint8_t B, bool Dashed,
                       std::uint8_t Alpha) {
    Boxes.push_back(TOverlayBox{TPoint{b.Mid.X - b.HalfW, b.Mid.Y - b.HalfH},
                                TPoint{b.Mid.X + b.HalfW, b.Mid.Y + b.HalfH}, R, G, B, Dashed, Alpha});
  };
  if (HasExtents && canvas->ViewTwist == 0.0)
    add(toScreen(ExtentsMinX + ExtentsWidth / 2.0, ExtentsMinY + ExtentsHeight / 2.0, ExtentsWidth, ExtentsHeight), 60,
        120, 255, true, 0);
  add(toScreen((StartView.MinX + StartView.MaxX) / 2.0, (StartView.MinY + StartView.MaxY) / 2.0,
               StartView.MaxX - StartView.MinX, StartView.MaxY - StartView.MinY),
      0, 200, 0, true, 0);
  const TScreenBox box = toScreen(BoxCenter.X, BoxCenter.Y, BoxWidth, BoxHeight);
  add(box, 200, 200, 200, false, 24);

  const std::int32_t mx = box.Mid.X, my = box.Mid.Y;
  const std::int32_t d = std::min<std::int32_t>(std::min(box.HalfW, box.HalfH) / 3, 12);
  const std::int32_t s = d > 3 ? d : 4;
  if (PanningMode) {
    Lines.push_back({TPoint{mx - s, my - s}, TPoint{mx + s, my + s}});
    Lines.push_back({TPoint{mx + s, my - s}, TPoint{mx - s, my + s}});
  } else {
    const std::int32_t r = mx + box.HalfW;
    Lines.push_back({TPoint{r - 3 * s, my}, TPoint{r - 2, my}});
    Lines.push_back({TPoint{r - 2, my}, TPoint{r - 2 - s, my - s / 2}});
    Lines.push_back({TPoint{r - 2, my}, TPoint{r - 2 - s, my + s / 2}});
  }
}

void TZoomCmd::PaintOverlay() {
  if (!OverlayInstalled) return;
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  if (bridge == nullptr) return;
  std::vector<TOverlayBox> boxes;
  std::vector<TOverlayLine> lines;
  OverlayShapes(boxes, lines);
  for (const TOverlayBox& b : boxes) bridge->DrawSelectionBox(b.P1, b.P2, b.R, b.G, b.B, b.Dashed, b.FillAlpha);
  for (const TOverlayLine& l : lines) bridge->DrawRubberLine(l.P1, l.P2, 200, 200, 200, false);
}

void TZoomCmd::Cancel() {
  EndRubberWindow();
  RemoveOverlay(true);
  if (Step != zsRealTime) Message("*Cancel*", clCmdError);
  Finish();
}

// ===========================================================================
// One-step commands
// ===========================================================================

void TZoomExtentsCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->ZoomExtents();
  Finish();
}

void TZoomInCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->ZoomIn();
  Finish();
}

void TZoomOutCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->ZoomOut();
  Finish();
}

void TZoomWindowCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->BeginZoomWindow();
  Message("ZOOM Window: click first corner, then second corner.", kNavy);
  FinishKeepPrompt();
}

void TPanCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->BeginPan();
  Message("PAN active \xE2\x80\x94 drag to pan, Escape or right-click to exit.", clCmdSuccess);
  FinishKeepPrompt();
}

void TRegenCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) {
    canvas->Regen();
    canvas->Refresh();
  }
  Message("Regenerating model \xE2\x80\x94 all caches rebuilt.", clCmdSuccess);
  Finish();
}

void TRedrawCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) canvas->Refresh();
  Finish();
}
