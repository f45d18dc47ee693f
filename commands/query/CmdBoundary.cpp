#include "commands/query/CmdBoundary.h"

#include <cmath>
#include <numbers>
#include <unordered_set>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/query/CmdQuery.h"
#include "core/NumberText.h"
#include "core/PolygonClip.h"
#include "core/ProcessSettings.h"
#include "entities/BoundaryDetect.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"

namespace {

constexpr TColor kSystemHighlight = static_cast<TColor>(0x8000000D);
constexpr TColor kCurveNote = 24768;

// The canvas's after-paint handler of one command: the command it belongs
// to, so that only its own handler is removed.
struct TBoundaryPreviewPainter {
  TBoundaryCmd* Owner;
  void operator()(TCADCanvas*, TCADRenderContext& RC, const TViewportParams& View) const {
    Owner->PaintPreview(RC, View);
  }
};

// Colour, line weight, current settings and layer of a new entity.
void ApplyCurrentProperties(TCADCanvas* Canvas, TDrawObject& Entity) {
  if (Canvas == nullptr) return;
  Entity.Color = Canvas->DrawingVars->CurrentColor;
  Entity.Lineweight = Canvas->GetCurrentLineWidth();
  velmo::ApplyCurrentToEntity(Canvas, &Entity);
  if (TLayer* layer = Canvas->DrawingVars->CurrentLayer) Entity.SetLayer(layer);
}

// The area of a closed polyline or a circle, as the inquiry commands
// measure it (false for other kinds).
bool SourceArea(TDrawObject* Source, double& Area) {
  if (dynamic_cast<TCADCircle*>(Source) == nullptr && dynamic_cast<TCADPolyline*>(Source) == nullptr) return false;
  double perimeter = 0.0;
  bool closed = false;
  if (!GetEntityAreaPerimeter(Source, Area, perimeter, closed)) return false;
  Area = std::fabs(Area);
  return true;
}

bool IsRegion(const TDrawObject& E) { return E.TypeName() == "Region"; }

}  // namespace

namespace velmo {

void RegisterBoundaryCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("BOUNDARY", "", "Draw", "Create polylines from enclosed areas",
                           CommandClassOf<TBoundaryCmd>());
  Registry.RegisterCommand("-BOUNDARY", "", "Draw", "Create polylines from enclosed areas (command line)",
                           CommandClassOf<TBoundaryCmd>());
}

}  // namespace velmo

// ===========================================================================
// Boundary entities
// ===========================================================================

std::unique_ptr<TDrawObject> BoundaryPolylineFromPoints(TCADCanvas* Canvas, const TPoint3DArray& Points) {
  auto poly = std::make_unique<TCADPolyline>(Canvas);
  std::size_t n = Points.size();
  if (n >= 2 && std::fabs(Points[n - 1].X - Points[0].X) <= 1e-12 && std::fabs(Points[n - 1].Y - Points[0].Y) <= 1e-12)
    --n;
  for (std::size_t i = 0; i < n; ++i) poly->AddVertex(Points[i]);
  poly->Closed = true;
  ApplyCurrentProperties(Canvas, *poly);
  poly->UpdateBounds();
  return poly;
}

std::unique_ptr<TDrawObject> BoundaryFromSourceEntity(TCADCanvas* Canvas, TDrawObject* Source,
                                                      const TPoint3DArray& Loop) {
  if (Loop.size() <= 2 || Source == nullptr) return nullptr;
  auto* circle = dynamic_cast<TCADCircle*>(Source);
  auto* source = dynamic_cast<TCADPolyline*>(Source);
  if (circle == nullptr && (source == nullptr || !source->Closed || source->SplineFlag || source->CurveFit))
    return nullptr;
  double area = 0.0;
  if (!SourceArea(Source, area) || !(area > 0.0)) return nullptr;
  if (std::fabs(PolygonArea2D(Loop) - area) > 0.01 * area) return nullptr;
  auto poly = std::make_unique<TCADPolyline>(Canvas);
  poly->Closed = true;
  ApplyCurrentProperties(Canvas, *poly);
  if (circle != nullptr) {
    const TPoint3D c = circle->GetCenter();
    poly->AddVertex(TPoint3D{c.X + circle->Radius, c.Y, c.Z});
    poly->AddVertex(TPoint3D{c.X - circle->Radius, c.Y, c.Z});
    poly->SetBulge(0, 1.0);
    poly->SetBulge(1, 1.0);
  } else {
    for (int i = 0; i < source->PointCount(); ++i) {
      poly->AddVertex(source->GetPoint(i));
      poly->SetBulge(i, source->GetBulge(i));
    }
  }
  poly->UpdateBounds();
  return poly;
}

std::unique_ptr<TDrawObject> BoundaryRegionFromLoop(TCADCanvas* Canvas, const TPoint3DArray& Loop,
                                                    const std::vector<TDrawObject*>& Candidates,
                                                    bool& Approximated) {
  Approximated = false;
  const auto& make = velmo::RegionHooks().RegionFromBoundaryLoop;
  if (!make) return nullptr;
  std::unique_ptr<TDrawObject> region = make(Loop, Candidates, Approximated);
  if (region) ApplyCurrentProperties(Canvas, *region);
  return region;
}

// ===========================================================================
// The command
// ===========================================================================

TBoundaryCmd::TBoundaryCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

TBoundaryCmd::~TBoundaryCmd() { StopPreview(); }

void TBoundaryCmd::Execute(const std::string& /*Args*/) {
  Pending.clear();
  SetState(0);
}

std::string TBoundaryCmd::StateOptions() const {
  switch (State) {
    case 0:
      return "Advanced options";
    case 1:
      return "Boundary set/Island detection/Object type";
    case 2:
      return "New/Everything";
    case 4:
      return "Yes/No";
    case 5:
      return "Region/Polyline";
    default:
      return "";
  }
}

bool TBoundaryCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = StateOptions();
  if (options.empty()) return false;
  std::string m;
  MatchOption(m, Text, options);
  return !m.empty();
}

void TBoundaryCmd::SetState(std::int32_t AState) {
  State = AState;
  const velmo::TProcessSettings& s = velmo::ProcessSettings();
  switch (State) {
    case 0:
      SetPointPrompt("Specify internal point or [Advanced options]:", false);
      break;
    case 1:
      InputMode = imText;
      SetPrompt("Enter an option [Boundary set/Island detection/Object type]:");
      break;
    case 2:
      InputMode = imText;
      SetPrompt("Specify candidate set for boundary [New/Everything] <Everything>:");
      break;
    case 3:
      InputMode = imSelection;
      SetPrompt("Select objects:");
      break;
    case 4:
      InputMode = imText;
      SetPrompt(std::string("Do you want island detection? [Yes/No] <") + (s.BoundaryIslandDetection ? "Y" : "N") +
                ">:");
      break;
    case 5:
      InputMode = imText;
      SetPrompt(s.BoundaryMakesRegion ? "Enter type of boundary object [Region/Polyline] <Region>:"
                                      : "Enter type of boundary object [Region/Polyline] <Polyline>:");
      break;
    default:
      break;
  }
}

void TBoundaryCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  std::string m;
  if (!t.empty()) MatchOption(m, t, StateOptions());
  TCADCanvas* canvas = Canvas();
  velmo::TProcessSettings& s = velmo::ProcessSettings();
  switch (State) {
    case 0:
      if (t.empty()) {
        CommitBoundaries();
      } else if (m == "Advanced options") {
        SetState(1);
      } else {
        Message("Point or option keyword required.", clCmdError);
        SetState(0);
      }
      return;
    case 1:
      if (t.empty()) {
        SetState(0);
      } else if (m == "Boundary set") {
        SetState(2);
      } else if (m == "Island detection") {
        SetState(4);
      } else if (m == "Object type") {
        SetState(5);
      } else {
        Message("Invalid option keyword.", clCmdError);
        SetState(1);
      }
      return;
    case 2:
      if (m == "New") {
        if (canvas != nullptr) canvas->ClearSelection();
        SetState(3);
      } else if (t.empty() || m == "Everything") {
        BoundarySet.clear();
        UseBoundarySet = false;
        DiscardGraph();
        SetState(1);
      } else {
        Message("Invalid option keyword.", clCmdError);
        SetState(2);
      }
      return;
    case 3:
      BoundarySet.clear();
      UseBoundarySet = false;
      DiscardGraph();
      if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
        BoundarySet = canvas->GetSelection().Items();
        UseBoundarySet = true;
      }
      if (canvas != nullptr) canvas->ClearSelection();
      SetState(1);
      return;
    case 4:
    case 5:
      if (!t.empty() && m.empty()) {
        Message("Invalid option keyword.", clCmdError);
        SetState(State);
        return;
      }
      if (State == 4 && !m.empty()) s.BoundaryIslandDetection = m == "Yes";
      if (State == 5 && !m.empty()) s.BoundaryMakesRegion = m == "Region";
      SetState(1);
      return;
    default:
      return;
  }
}

void TBoundaryCmd::PointInput(const TPoint3D& P, bool, velmo::TShiftState, int, int) {
  if (State == 0) BuildBoundaryAt(P);
}

void TBoundaryCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X,
                              int Y) {
  if (Button == velmo::mbRight) {
    if (InputMode != imSelection) {
      velmo::CommandSuppressContextMenu(*this);
      TextInput("");
    }
    return;
  }
  if (Button == velmo::mbLeft && State == 0) PointInput(P, false, Shift, X, Y);
}

void TBoundaryCmd::Cancel() {
  StopPreview();
  if (TCADCanvas* canvas = Canvas()) canvas->Invalidate();
  Message("*Cancel*", clCmdError);
  Pending.clear();
  Finish();
}

// --- The search ------------------------------------------------------------------------------

void TBoundaryCmd::DiscardGraph() {
  Graph.reset();
  GraphEntityCount = -1;
}

void TBoundaryCmd::EnsureGraph() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // The graph refers to the drawing's entities: a change of the drawing
  // since it was built (an undo record filed, undone or redone, entities
  // added or removed) builds it again.
  if (Graph && GraphStamp == velmo::ProcessSettings().Generations.UndoHistoryStamp &&
      GraphEntityCount == canvas->Objects().Count())
    return;
  Graph.reset();
  if (UseBoundarySet) {
    const std::unordered_set<TDrawObject*> present(canvas->Objects().begin(), canvas->Objects().end());
    std::erase_if(BoundarySet, [&present](TDrawObject* E) { return present.count(E) == 0; });
    Graph = CreateBoundaryGraph(BoundarySet, false, 0.0, 0, 0, 0, 0);
  } else {
    Message("Selecting everything...", clMsgPlain);
    Message("Selecting everything visible...", clMsgPlain);
    const TPoint3D a = canvas->ScreenToWorld(TPoint{0, canvas->ClientHeight()});
    const TPoint3D b = canvas->ScreenToWorld(TPoint{canvas->ClientWidth(), 0});
    const double minX = std::min(a.X, b.X), maxX = std::max(a.X, b.X);
    const double minY = std::min(a.Y, b.Y), maxY = std::max(a.Y, b.Y);
    if (canvas->GetHost() != nullptr && maxX > minX && maxY > minY)
      Graph = CreateBoundaryGraph(canvas->Objects().Items(), true, 0.0, minX, minY, maxX, maxY);
    else
      Graph = CreateBoundaryGraph(canvas->Objects().Items(), false, 0.0, 0, 0, 0, 0);
  }
  GraphStamp = velmo::ProcessSettings().Generations.UndoHistoryStamp;
  GraphEntityCount = canvas->Objects().Count();
  Message("Analyzing the selected data...", clMsgPlain);
}

void TBoundaryCmd::BuildBoundaryAt(const TPoint3D& P) {
  TCADCanvas* canvas = Canvas();
  EnsureGraph();
  const velmo::TProcessSettings& s = velmo::ProcessSettings();
  TBoundaryResult r;
  if (Graph) Graph->FindBoundary(r, P, s.BoundaryIslandDetection ? imNormal : imIgnore);
  if (!r.Found) {
    Message("No closed boundary found around this point.", clCmdError);
    SetState(0);
    return;
  }
  bool approximated = false;
  auto regionOf = [&](const TPoint3DArray& Loop) -> std::unique_ptr<TDrawObject> {
    if (!s.BoundaryMakesRegion || canvas == nullptr) return nullptr;
    TPoint3D lo, hi;
    lo = hi = Loop.empty() ? TPoint3D{} : Loop[0];
    for (const TPoint3D& p : Loop) {
      lo = TPoint3D{std::min(lo.X, p.X), std::min(lo.Y, p.Y), 0};
      hi = TPoint3D{std::max(hi.X, p.X), std::max(hi.Y, p.Y), 0};
    }
    TBoundingBox box{lo.X, lo.Y, -1e30, hi.X, hi.Y, 1e30};
    TDrawObjectList candidates(false);
    canvas->ObjectsInRect(box, &candidates);
    bool partly = false;
    std::unique_ptr<TDrawObject> region = BoundaryRegionFromLoop(canvas, Loop, candidates.Items(), partly);
    if (region && partly) approximated = true;
    return region;
  };
  std::unique_ptr<TDrawObject> outer = regionOf(r.Outer);
  if (!outer && r.Entities.size() == 1) outer = BoundaryFromSourceEntity(canvas, r.Entities[0], r.Outer);
  if (!outer) outer = BoundaryPolylineFromPoints(canvas, r.Outer);
  Pending.push_back(std::move(outer));
  if (s.BoundaryIslandDetection) {
    Message("Analyzing internal islands...", clMsgPlain);
    for (const TPoint3DArray& island : r.Islands) {
      if (island.size() <= 2) continue;
      std::unique_ptr<TDrawObject> inner = regionOf(island);
      if (!inner) inner = BoundaryPolylineFromPoints(canvas, island);
      Pending.push_back(std::move(inner));
    }
  }
  if (approximated) Message("Part of the boundary follows a curve that is kept as short line segments.", kCurveNote);
  if (!PreviewHooked && canvas != nullptr) {
    canvas->OnDrawPhantom = TBoundaryPreviewPainter{this};
    PreviewHooked = true;
  }
  if (canvas != nullptr) canvas->Invalidate();
  SetState(0);
}

void TBoundaryCmd::CommitBoundaries() {
  StopPreview();
  TCADCanvas* canvas = Canvas();
  int regions = 0, polylines = 0;
  for (const std::unique_ptr<TDrawObject>& e : Pending) (IsRegion(*e) ? regions : polylines)++;
  if (!Pending.empty() && canvas != nullptr) {
    const bool ownGroup = !canvas->UndoGroupOpen();
    if (ownGroup) canvas->BeginUndoGroup("BOUNDARY");
    for (std::unique_ptr<TDrawObject>& e : Pending) canvas->AddObject(std::move(e));
    if (ownGroup) canvas->EndUndoGroup();
    Pending.clear();
  }
  if (canvas != nullptr) canvas->Invalidate();
  if (regions == 1) Message("BOUNDARY created 1 region", clMsgPlain);
  if (regions > 1) Message(velmo::Format("BOUNDARY created %d regions", {regions}), clMsgPlain);
  if (polylines == 1)
    Message("BOUNDARY created 1 polyline", clMsgPlain);
  else if (polylines > 1 || regions == 0)
    Message(velmo::Format("BOUNDARY created %d polylines", {polylines}), clMsgPlain);
  Finish();
}

void TBoundaryCmd::PaintPreview(TCADRenderContext& RC, const TViewportParams& View) {
  TPen* pen = RC.GetPen();
  if (pen != nullptr) {
    pen->Color = kSystemHighlight;
    pen->Style = TPenStyle::psDash;
    pen->Width = 2;
  }
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  TPoint3DArray pts;
  std::vector<TPoint> screen;
  for (const std::unique_ptr<TDrawObject>& e : Pending) {
    e->GetTessellation(pts);
    if (pts.size() < 2) continue;
    screen.clear();
    for (const TPoint3D& p : pts) screen.push_back(WorldToScreen(p, View));
    screen.push_back(screen.front());
    RC.Polyline(screen);
  }
  if (pen != nullptr) {
    pen->Width = 1;
    pen->Style = TPenStyle::psSolid;
  }
}

void TBoundaryCmd::StopPreview() {
  if (!PreviewHooked) return;
  PreviewHooked = false;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const auto* painter = canvas->OnDrawPhantom.target<TBoundaryPreviewPainter>();
  if (painter != nullptr && painter->Owner == this) canvas->OnDrawPhantom = nullptr;
}
