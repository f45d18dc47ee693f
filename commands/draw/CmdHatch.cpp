#include "commands/draw/CmdHatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/CmdHatchEdit.h"
#include "commands/draw/CmdHatchTools.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/PolygonClip.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/BoundaryDetect.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "render/ResourceManager.h"

namespace velmo {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;
constexpr std::int32_t kByLayer = 0x1000000;
// The gap tolerance of -HATCH, whatever the remembered one is.
constexpr double kCmdLineGapTolerance = 0.01;

THatchCmd* GActiveHatchCommand = nullptr;

// Something that changes whenever the drawing may have lost or gained
// entities: the undo history stamp and the entity count.
std::int64_t DrawingStamp() { return ProcessSettings().Generations.UndoHistoryStamp; }

bool SameLoopFrom(const TPoint3DArray& A, const TPoint3DArray& B, std::size_t Offset, bool Reversed) {
  const std::size_t n = A.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = Reversed ? (Offset + n - i) % n : (Offset + i) % n;
    if (A[i].X != B[j].X || A[i].Y != B[j].Y) return false;
  }
  return true;
}

}  // namespace

void RegisterHatchCommandRows(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("HATCH", "H", "Draw", "Create hatch pattern fill", CommandClassOf<THatchCmd>());
  Registry.RegisterCommand("-HATCH", "", "Draw", "Create hatch (command line)", CommandClassOf<TCmdLineHatchCmd>());
  Registry.RegisterCommand("GRADIENT", "GD", "Draw", "Fill an area with a gradient", CommandClassOf<TGradientCmd>());
  Registry.RegisterCommand("HATCHEDIT", "HE", "Edit", "Edit a hatch or fill", CommandClassOf<THatchEditCmd>());
  Registry.RegisterCommand("-HATCHEDIT", "", "Edit", "Edit a hatch or fill (command line)",
                           CommandClassOf<TCmdLineHatchEditCmd>());
  Registry.RegisterCommand("HATCHTOBACK", "HB", "Edit", "Send every hatch behind the other objects",
                           CommandClassOf<THatchToBackCmd>());
  Registry.RegisterCommand("HATCHSETORIGIN", "", "Edit", "Set the pattern origin of hatches",
                           CommandClassOf<THatchSetOriginCmd>());
  Registry.RegisterCommand("HATCHSETBOUNDARY", "", "Edit", "Redefine a hatch to a new boundary",
                           CommandClassOf<THatchSetBoundaryCmd>());
  Registry.RegisterCommand("HATCHGENERATEBOUNDARY", "", "Edit", "Create boundary polylines around hatches",
                           CommandClassOf<THatchGenerateBoundaryCmd>());
}

bool SameLoop(const TPoint3DArray& A, const TPoint3DArray& B) {
  if (A.size() != B.size() || A.empty()) return false;
  for (std::size_t k = 0; k < B.size(); ++k) {
    if (B[k].X != A[0].X || B[k].Y != A[0].Y) continue;
    if (SameLoopFrom(A, B, k, false) || SameLoopFrom(A, B, k, true)) return true;
  }
  return false;
}

void ApplyUcsToHatch(TCADCanvas* Canvas, TCADHatch& Hatch) {
  if (Canvas == nullptr) return;
  const double r = Canvas->UcsXAxisAngle() * kDegPerRad;
  Hatch.EditExtra().FillAngle += r;
  Hatch.GradientAngle += r;
  const TCADDrawingVars& vars = *Canvas->DrawingVars;
  if (vars.HPOriginMode == 0) {
    TPoint3D world;
    Canvas->UcsToWorld(TPoint3D{vars.HPOriginX, vars.HPOriginY, 0.0}, world);
    Hatch.SetPatternOrigin(TPoint3D{world.X, world.Y, 0.0});
  }
}

THatchCommandHooks& HatchCommandHooks() {
  static THatchCommandHooks hooks;
  return hooks;
}

THatchCmd* ActiveHatchCommand() { return GActiveHatchCommand; }

}  // namespace velmo

using velmo::Format;

// ===========================================================================
// HATCH
// ===========================================================================

THatchCmd::THatchCmd(TCommandContext* AContext) : TCADCommand(AContext) {}

THatchCmd::~THatchCmd() { Cleanup(); }

void THatchCmd::Execute(const std::string& Args) {
  Mode = 0;
  Areas.clear();
  AreaHistory.clear();
  HoverValid = false;
  PreviewList = std::make_unique<TDrawObjectList>(true);
  velmo::GActiveHatchCommand = this;
  if (const auto& start = velmo::HatchCommandHooks().OnHatchCommandStart) start(this);
  ShowPrompt();
  if (!velmo::Trim(Args).empty()) TextInput(Args);
}

void THatchCmd::ShowPrompt() {
  switch (Mode) {
    case 1:
      SetPointPrompt("Select objects or [picK internal point/Undo/seTtings]:", false);
      break;
    case 2:
      SetPointPrompt(Format("Pick point %d or <Enter> to close:", {static_cast<int>(DrawPoints.size()) + 1}), false);
      break;
    default:
      SetPointPrompt("Pick internal point or [Select objects/Undo/seTtings]:", false);
      break;
  }
}

bool THatchCmd::IsOwnKeyword(const std::string& Text) {
  static const char* const words[] = {"CLOSE", "X", "S", "SELECT", "SELECT OBJECTS", "K", "PICK",
                                      "PICK INTERNAL POINT", "U", "UNDO", "T", "SETTINGS"};
  const std::string s = velmo::AsciiUpper(velmo::Trim(Text));
  return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return s == w; });
}

void THatchCmd::TextInput(const std::string& Text) {
  const std::string s = velmo::AsciiUpper(velmo::Trim(Text));
  if (s.empty() || ((s == "CLOSE" || s == "X") && Mode == 2)) {
    if (Mode == 2) {
      if (DrawPoints.size() < 3) {
        Message("Need at least 3 points for a boundary.", velmo::clHatchNotice);
      } else {
        AddArea(DrawPoints, {});
        Message(Format("Area %d added.", {static_cast<int>(Areas.size())}), velmo::clHatchStep);
      }
      DrawPoints.clear();
      Mode = 0;
      if (ReturnToDialog) {
        OpenSettingsDialog();
      } else {
        UpdatePreview();
        ShowPrompt();
      }
      return;
    }
    if (ReturnToDialog)
      OpenSettingsDialog();
    else
      CreateHatches();
    return;
  }
  if (s == "CLOSE" || s == "X") {
    ReturnToDialog = false;
    CreateHatches();
    return;
  }
  if (s == "S" || s == "SELECT" || s == "SELECT OBJECTS") {
    Mode = 1;
    HoverValid = false;
    UpdatePreview();
  } else if (s == "K" || s == "PICK" || s == "PICK INTERNAL POINT") {
    Mode = 0;
  } else if (s == "U" || s == "UNDO") {
    if (!AreaHistory.empty()) {
      Areas = std::move(AreaHistory.back());
      AreaHistory.pop_back();
      Message(Format("%d area(s) in the hatch.", {static_cast<int>(Areas.size())}), velmo::clHatchStep);
      UpdatePreview();
    } else {
      Message("Nothing to undo.", velmo::clHatchNotice);
    }
  } else if (s == "T" || s == "SETTINGS") {
    OpenSettingsDialog();
    return;
  } else {
    Message("Invalid option: " + velmo::Trim(Text), velmo::clHatchNotice);
  }
  ShowPrompt();
}

void THatchCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button == velmo::mbRight) {
    velmo::CommandSuppressContextMenu(*this);
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft) return;
  switch (Mode) {
    case 0:
      PickArea(P);
      break;
    case 1:
      SelectObjectAt(X, Y);
      ShowPrompt();
      break;
    default:
      DrawPoints.push_back(P);
      ShowPrompt();
      break;
  }
}

void THatchCmd::PickArea(const TPoint3D& P) {
  TBoundaryResult r;
  if (!Detect(P, r)) {
    Message("No closed boundary found around this point.", clCmdError);
  } else if (IsCollected(r.Outer)) {
    Message("This area is already in the hatch.", velmo::clHatchNotice);
  } else {
    AddArea(r.Outer, r.Islands);
    const int n = static_cast<int>(Areas.size());
    if (r.Islands.empty())
      Message(Format("Area %d added.", {n}), velmo::clHatchStep);
    else
      Message(Format("Area %d added (%d islands).", {n, static_cast<int>(r.Islands.size())}), velmo::clHatchStep);
    HoverValid = false;
    UpdatePreview();
  }
  ShowPrompt();
}

void THatchCmd::SelectObjectAt(int X, int Y) {
  TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  TDrawObject* e = nullptr;
  if (canvas != nullptr && bridge != nullptr)
    e = bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize,
                                    [](const TDrawObject* Entity) { return IsClosedEntity(Entity); });
  if (e == nullptr) {
    Message("No closed object found here.", clCmdError);
    return;
  }
  // (A region of several loops adds one area per outer loop with its holes
  // when the region class exists.)
  TPoint3DArray pts;
  e->GetTessellation(pts);
  if (pts.size() <= 2) {
    Message("The object has no usable boundary.", clCmdError);
    return;
  }
  for (velmo::THatchBoundaryInfo& area : Areas) {
    if (!PolygonInsidePolygon(pts, area.Outer)) continue;
    SaveUndoState();
    area.Islands.push_back(pts);
    Message("Island added.", velmo::clHatchStep);
    UpdatePreview();
    return;
  }
  AddArea(pts, {});
  Message(Format("Area %d added.", {static_cast<int>(Areas.size())}), velmo::clHatchStep);
  UpdatePreview();
}

void THatchCmd::MouseMove(const TPoint3D& P, velmo::TShiftState) {
  if (Mode != 0 || PreviewList == nullptr) return;
  TBoundaryResult r;
  const bool valid = Detect(P, r) && !IsCollected(r.Outer);
  const bool changed = valid != HoverValid || (valid && !velmo::SameLoop(r.Outer, HoverArea.Outer));
  HoverValid = valid;
  if (valid) {
    HoverArea.Outer = std::move(r.Outer);
    HoverArea.Islands = std::move(r.Islands);
  }
  if (changed) UpdatePreview();
}

void THatchCmd::Cancel() {
  Cleanup();
  Message("*Cancel*", clCmdError);
  Finish();
}

void THatchCmd::SettingsChanged() {
  Graph.reset();
  UpdatePreview();
}

// --- Boundary search -----------------------------------------------------------------------

void THatchCmd::EnsureGraph() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const TPoint3D a = canvas->ScreenToWorld(TPoint{0, canvas->ClientHeight()});
  const TPoint3D b = canvas->ScreenToWorld(TPoint{canvas->ClientWidth(), 0});
  const double minX = std::min(a.X, b.X), maxX = std::max(a.X, b.X);
  const double minY = std::min(a.Y, b.Y), maxY = std::max(a.Y, b.Y);
  if (Graph && GraphMinX == minX && GraphMinY == minY && GraphMaxX == maxX && GraphMaxY == maxY &&
      GraphStamp == velmo::DrawingStamp() && GraphEntityCount == canvas->Objects().Count())
    return;
  Graph.reset();
  const bool window = canvas->GetHost() != nullptr && maxX > minX && maxY > minY;
  const double gap = velmo::ProcessSettings().LastHatchSettings.GapTolerance;
  Graph = window ? CreateBoundaryGraph(canvas->Objects().Items(), true, gap, minX, minY, maxX, maxY)
                 : CreateBoundaryGraph(canvas->Objects().Items(), false, gap, 0, 0, 0, 0);
  GraphMinX = minX;
  GraphMinY = minY;
  GraphMaxX = maxX;
  GraphMaxY = maxY;
  GraphStamp = velmo::DrawingStamp();
  GraphEntityCount = canvas->Objects().Count();
}

bool THatchCmd::Detect(const TPoint3D& P, TBoundaryResult& R) {
  EnsureGraph();
  if (!Graph) return false;
  Graph->FindBoundary(R, P, static_cast<TIslandMode>(velmo::ProcessSettings().LastHatchSettings.IslandMode));
  return R.Found;
}

bool THatchCmd::IsCollected(const TPoint3DArray& Outer) const {
  return std::any_of(Areas.begin(), Areas.end(),
                     [&](const velmo::THatchBoundaryInfo& A) { return velmo::SameLoop(A.Outer, Outer); });
}

// --- Areas -------------------------------------------------------------------------------------

void THatchCmd::SaveUndoState() { AreaHistory.push_back(Areas); }

void THatchCmd::AddArea(const TPoint3DArray& Outer, const TPoint3DArrayOfArray& Islands) {
  SaveUndoState();
  velmo::THatchBoundaryInfo info;
  info.Outer = Outer;
  info.Islands = Islands;
  info.Caption = Format("Boundary %d", {static_cast<int>(Areas.size()) + 1});
  Areas.push_back(std::move(info));
}

std::unique_ptr<TCADHatch> THatchCmd::BuildHatch(int First, int Last) {
  TCADCanvas* canvas = Canvas();
  auto hatch = std::make_unique<TCADHatch>(canvas);
  hatch->Points = Areas[static_cast<std::size_t>(First)].Outer;
  for (int i = First; i <= Last; ++i) {
    const velmo::THatchBoundaryInfo& area = Areas[static_cast<std::size_t>(i)];
    if (i != First) hatch->Loops.push_back(area.Outer);
    for (const TPoint3DArray& island : area.Islands) hatch->Loops.push_back(island);
  }
  const velmo::TLastHatchSettings& s = velmo::ProcessSettings().LastHatchSettings;
  hatch->IslandMode = s.IslandMode;
  hatch->EditExtra().FillPatternName = s.PatternName;
  hatch->EditExtra().FillScale = s.Scale;
  hatch->EditExtra().FillAngle = s.Angle;
  hatch->EditExtra().FillColor = s.Color;
  hatch->Associative = s.Associative;
  hatch->PatternType = s.PatternType;
  hatch->EditExtra().FillVisible = true;
  if (IsGradient) {
    const velmo::TGradientSettings& g = velmo::ProcessSettings().CurrentGradient;
    hatch->EditExtra().FillPatternName = "SOLID";
    hatch->GradientName = g.Name;
    hatch->GradientAngle = g.Angle;
    hatch->GradientSingleColor = g.SingleColor;
    hatch->GradientTint = g.Tint;
    hatch->GradientColor2 = g.Color2;
    hatch->GradientShift = g.Centered ? 0.0 : 1.0;
    hatch->EditExtra().FillColor = g.Color1;
  }
  velmo::ApplyUcsToHatch(canvas, *hatch);
  hatch->ResolvePattern(canvas != nullptr ? canvas->GetMeasurement() : -1);
  hatch->UpdateBounds();
  return hatch;
}

// --- Preview --------------------------------------------------------------------------------

void THatchCmd::UpdatePreview() {
  if (PreviewList == nullptr) return;
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) canvas->EndDragPreview();
  PreviewList->Clear();
  if (!Areas.empty()) PreviewList->Add(BuildHatch(0, static_cast<int>(Areas.size()) - 1).release());
  if (HoverValid) {
    Areas.push_back(HoverArea);
    const int last = static_cast<int>(Areas.size()) - 1;
    std::unique_ptr<TCADHatch> hover = BuildHatch(last, last);
    Areas.pop_back();
    PreviewList->Add(hover.release());
  }
  if (canvas == nullptr) return;
  if (PreviewList->Count() > 0) canvas->BeginDragPreview(*PreviewList, TPoint3D{});
  canvas->Invalidate();
}

void THatchCmd::ClearPreview() {
  if (TCADCanvas* canvas = Canvas()) canvas->EndDragPreview();
  if (PreviewList) PreviewList->Clear();
}

// --- Dialog -----------------------------------------------------------------------------------

void THatchCmd::OpenSettingsDialog() {
  ClearPreview();
  TCADCanvas* canvas = Canvas();
  velmo::TLastHatchSettings& remembered = velmo::ProcessSettings().LastHatchSettings;
  if (canvas != nullptr) remembered.Annotative = canvas->DrawingVars->HPAnnotative;
  const auto& run = velmo::HatchDialogHooks().RunHatchDialog;
  if (!run) {
    Message(Name() + ": dialog not available", velmo::clHatchNotice);
    UpdatePreview();
    ShowPrompt();
    return;
  }
  velmo::THatchDialogModel dialog(canvas != nullptr ? canvas->GetMeasurement() : -1);
  for (const velmo::THatchBoundaryInfo& area : Areas) dialog.AddBoundary(area);
  run(dialog);
  if (dialog.Action == velmo::hdaNone) {
    UpdatePreview();
    ShowPrompt();
    return;
  }
  velmo::TLastHatchSettings settings;
  dialog.GetSettings(settings);
  if (canvas != nullptr && canvas->DrawingVars->HPAnnotative != remembered.Annotative) {
    canvas->DrawingVars->HPAnnotative = remembered.Annotative;
    canvas->Modified();
  }
  if (dialog.BoundaryCount() != static_cast<std::int32_t>(Areas.size())) {
    SaveUndoState();
    Areas = dialog.GetBoundaries();
  }
  Graph.reset();
  ReturnToDialog = dialog.Action >= velmo::hdaPickArea && dialog.Action <= velmo::hdaDrawBoundary;
  switch (dialog.Action) {
    case velmo::hdaSelectObjects:
      Mode = 1;
      break;
    case velmo::hdaDrawBoundary:
      Mode = 2;
      DrawPoints.clear();
      break;
    case velmo::hdaApply:
    case velmo::hdaOK:
      CreateHatches();
      return;
    default:
      Mode = 0;
      break;
  }
  UpdatePreview();
  ShowPrompt();
}

// --- The end ------------------------------------------------------------------------------------

void THatchCmd::CreateHatches() {
  ClearPreview();
  TCADCanvas* canvas = Canvas();
  const velmo::TLastHatchSettings& s = velmo::ProcessSettings().LastHatchSettings;
  if (Areas.empty()) {
    Message("No boundaries selected.", velmo::clHatchNotice);
  } else if (canvas != nullptr) {
    std::vector<std::unique_ptr<TCADHatch>> hatches;
    if (s.SeparateHatches) {
      for (int i = 0; i < static_cast<int>(Areas.size()); ++i) hatches.push_back(BuildHatch(i, i));
    } else {
      hatches.push_back(BuildHatch(0, static_cast<int>(Areas.size()) - 1));
    }
    const int count = static_cast<int>(hatches.size());
    for (std::unique_ptr<TCADHatch>& h : hatches) {
      TCADHatch* added = h.get();
      canvas->AddObject(std::move(h));
      if (s.DrawOrder == 0) canvas->SendToBack(added);
    }
    if (canvas->DrawingVars->HPColor != s.Color) {
      canvas->DrawingVars->HPColor = s.Color;
      canvas->Modified();
    }
    if (count == 1)
      Message(Format("Hatch created over %d area(s).", {static_cast<int>(Areas.size())}), velmo::clHatchStep);
    else
      Message(Format("%d hatches created.", {count}), velmo::clHatchStep);
    canvas->Invalidate();
  }
  Cleanup();
  Finish();
}

void THatchCmd::Cleanup() {
  if (velmo::GActiveHatchCommand == this) {
    velmo::GActiveHatchCommand = nullptr;
    if (const auto& end = velmo::HatchCommandHooks().OnHatchCommandEnd) end(this);
  }
  if (PreviewList) ClearPreview();
  PreviewList.reset();
  Graph.reset();
}

// ===========================================================================
// GRADIENT
// ===========================================================================

void TGradientCmd::Execute(const std::string& Args) {
  IsGradient = true;
  THatchCmd::Execute(Args);
}

// ===========================================================================
// -HATCH
// ===========================================================================

void TCmdLineHatchCmd::Execute(const std::string& Args) {
  const velmo::TLastHatchSettings& s = velmo::ProcessSettings().LastHatchSettings;
  PatternName = s.PatternName.empty() ? std::string("ANSI31") : s.PatternName;
  Scale = s.Scale;
  Angle = s.Angle;
  IslandMode = s.IslandMode;
  Areas.clear();
  Step = 0;
  AskPattern();
  if (!velmo::Trim(Args).empty()) TextInput(Args);
}

void TCmdLineHatchCmd::AskPattern() {
  InputMode = imText;
  SetPrompt("Pattern name [?/Solid] <" + PatternName + ">:");
}

void TCmdLineHatchCmd::AskScale() {
  InputMode = imText;
  SetPrompt("Scale <" + FormatLength(Scale) + ">:");
}

void TCmdLineHatchCmd::AskAngle() {
  InputMode = imText;
  SetPrompt("Angle <" + FormatLength(Angle) + ">:");
}

void TCmdLineHatchCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  TCADCanvas* canvas = Canvas();
  const std::int32_t measurement = canvas != nullptr ? canvas->GetMeasurement() : -1;
  THatchPatternRegistry* registry = ResourceManager != nullptr ? ResourceManager->HatchRegistry.get() : nullptr;
  switch (Step) {
    case 0: {
      if (t == "?") {
        if (registry != nullptr)
          for (const std::string& name : registry->GetPatternNames(measurement)) Message("  " + name, 0xFFFFFF);
        AskPattern();
        return;
      }
      if (!t.empty()) {
        std::string solid;
        MatchOption(solid, t, "?/Solid");
        if (solid == "Solid") {
          PatternName = "SOLID";
        } else if (registry != nullptr && registry->Find(t, measurement) == nullptr) {
          // A name no loaded file defines would make a hatch without a pattern.
          Message("Unknown pattern name: " + t + ".", clCmdError);
          AskPattern();
          return;
        } else {
          PatternName = t;
        }
      }
      Step = 1;
      AskScale();
      return;
    }
    case 1: {
      if (!t.empty()) {
        double v = 0.0;
        if (!TryParseNumber(t, v) || !(v > 0.0) || !std::isfinite(v)) {
          Message("Requires a positive number.", clCmdError);
          AskScale();
          return;
        }
        Scale = v;
      }
      Step = 2;
      AskAngle();
      return;
    }
    case 2: {
      if (!t.empty()) {
        double v = 0.0;
        if (!TryParseNumber(t, v) || !std::isfinite(v)) {
          Message("Requires a number.", clCmdError);
          AskAngle();
          return;
        }
        Angle = v;
      }
      Step = 3;
      SetPointPrompt("Pick internal point or <Enter> to finish:", false);
      return;
    }
    default:
      if (t.empty()) CreateHatches();  // other text at the point prompt is ignored
      return;
  }
}

void TCmdLineHatchCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState, int, int) {
  if (Step != 3) return;
  if (Button == velmo::mbRight) {
    velmo::CommandSuppressContextMenu(*this);
    CreateHatches();
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TBoundaryResult r;
  FindBoundaryAtPoint(r, P, canvas->Objects().Items(), IslandMode, velmo::kCmdLineGapTolerance);
  if (r.Found) {
    Areas.push_back(std::move(r));
    Message("Boundary found.", velmo::clHatchStep);
    SetPointPrompt("Pick another point or <Enter> to finish:", false);
  } else {
    Message("No closed boundary found at this point.", clCmdError);
    SetPointPrompt("Pick internal point or <Enter> to finish:", false);
  }
}

void TCmdLineHatchCmd::Cancel() {
  Areas.clear();
  Message("*Cancel*", clCmdError);
  Finish();
}

void TCmdLineHatchCmd::CreateHatches() {
  TCADCanvas* canvas = Canvas();
  if (Areas.empty() || canvas == nullptr) {
    Message("No boundaries selected.", velmo::clHatchNotice);
    Finish();
    return;
  }
  for (TBoundaryResult& area : Areas) {
    auto hatch = std::make_unique<TCADHatch>(canvas);
    hatch->Points = area.Outer;
    hatch->SetLoops(area.Islands, static_cast<int>(area.Islands.size()));
    hatch->IslandMode = IslandMode;
    hatch->EditExtra().FillPatternName = PatternName;
    hatch->EditExtra().FillScale = Scale;
    hatch->EditExtra().FillAngle = Angle;
    hatch->EditExtra().FillColor = velmo::kByLayer;
    hatch->EditExtra().FillVisible = true;
    velmo::ApplyUcsToHatch(canvas, *hatch);
    hatch->ResolvePattern(canvas->GetMeasurement());
    hatch->UpdateBounds();
    canvas->AddObject(std::move(hatch));
    area.Entities.clear();
  }
  canvas->Invalidate();
  Message(Format("Created %d hatch(es).", {static_cast<int>(Areas.size())}), velmo::clHatchStep);
  Finish();
}
