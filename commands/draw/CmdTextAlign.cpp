#include "commands/draw/CmdTextAlign.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/TextFrame.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"

namespace {

constexpr TColor kOrange = 24768;
constexpr TColor kDefaultText = 536870912;
constexpr const char* kModeNames[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR", "Left", "Center", "Right"};
constexpr const char* kModeOptions = "Left/Center/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR";
constexpr const char* kSpacingNames[] = {"Distribute", "Set spacing", "Current vertical", "current Horizontal"};
constexpr const char* kSpacingOptions = "Distribute/Set spacing/Current vertical/current Horizontal";

struct TAlignItem {
  TDrawObject* Entity = nullptr;
  TPoint3D Point{};
  double Projection = 0.0;
  double Min = 0.0;
  double Max = 0.0;
};

void SetJustificationByName(TDrawObject& E, const std::string& Name) {
  if (auto* t = dynamic_cast<TCADText*>(&E))
    velmo::SetTextJustification(*t, Name);
  else if (auto* m = dynamic_cast<TCADMText*>(&E))
    velmo::SetMTextJustification(*m, Name);
}

void MoveTextBy(TDrawObject& E, double Dx, double Dy) {
  const TPoint3D p = E.GetPoint(0);
  E.SetPoint(0, TPoint3D{p.X + Dx, p.Y + Dy, p.Z});
  if (auto* t = dynamic_cast<TCADText*>(&E)) t->AlignPt = TPoint3D{t->AlignPt.X + Dx, t->AlignPt.Y + Dy, t->AlignPt.Z};
}

bool IsText(const TDrawObject* E) {
  return dynamic_cast<const TCADText*>(E) != nullptr || dynamic_cast<const TCADMText*>(E) != nullptr;
}

}  // namespace

namespace velmo {

TPoint3D TextPointForName(TDrawObject& Entity, const std::string& Name) {
  if (auto* t = dynamic_cast<TCADText*>(&Entity)) return FramePoint(ComputeTextFrame(*t), Name);
  if (auto* m = dynamic_cast<TCADMText*>(&Entity)) return MTextAttachmentPoint(*m, JustifyNameToAttachment(Name));
  return Entity.GetPoint(0);
}

void ProjectExtent(TDrawObject& Entity, const TPoint3D& Origin, double Ux, double Uy, double& Min, double& Max) {
  TPoint3DArray corners;
  if (auto* t = dynamic_cast<TCADText*>(&Entity)) {
    const TTextFrame f = ComputeTextFrame(*t);
    for (const char* n : {"TL", "TR", "BL", "BR"}) corners.push_back(FramePoint(f, n));
  } else {
    Entity.GetTessellation(corners);
    if (corners.size() > 4) corners.resize(4);
  }
  Min = 0.0;
  Max = 0.0;
  bool first = true;
  for (const TPoint3D& p : corners) {
    const double v = (p.X - Origin.X) * Ux + (p.Y - Origin.Y) * Uy;
    if (first || v < Min) Min = v;
    if (first || v > Max) Max = v;
    first = false;
  }
}

}  // namespace velmo

// ===========================================================================
// Settings and steps
// ===========================================================================

void TTextAlignCmd::LoadTextAlignSettings() {
  TCADSystemVars* vars = Context != nullptr ? Context->SystemVars : nullptr;
  if (vars == nullptr) return;
  velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  const auto clamp = [](double V, int Hi) {
    const long r = std::lround(V);
    return static_cast<std::int32_t>(r < 0 ? 0 : r > Hi ? Hi : r);
  };
  if (vars->FindVar("TEXTALIGNMODE") != nullptr) d.TextAlignMode = clamp(vars->GetValue("TEXTALIGNMODE"), 11);
  if (vars->FindVar("TEXTALIGNSPACING") != nullptr) d.TextAlignSpacing = clamp(vars->GetValue("TEXTALIGNSPACING"), 3);
}

void TTextAlignCmd::SaveTextAlignSettings() {
  TCADSystemVars* vars = Context != nullptr ? Context->SystemVars : nullptr;
  if (vars == nullptr) return;
  const velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  vars->SetValue("TEXTALIGNMODE", d.TextAlignMode);
  vars->SetValue("TEXTALIGNSPACING", d.TextAlignSpacing);
}

std::string TTextAlignCmd::OptionsOfStep() const {
  switch (Step) {
    case 0:
      return "alIgnment/Options";
    case 1:
      return kModeOptions;
    case 2:
      return kSpacingOptions;
    case 4:
      return "Points";
    case 5:
      return velmo::TextToolDefaults().TextAlignSpacing == 0 ? "Options" : "";
    case 6:
      return "Options";
    default:
      return {};
  }
}

bool TTextAlignCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = OptionsOfStep();
  if (options.empty()) return false;
  std::string match;
  MatchOption(match, Text, options);
  return !match.empty();
}

void TTextAlignCmd::SetStep(std::int32_t S) {
  Step = S;
  const velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  switch (S) {
    case 0:
      InputMode = imSelection;
      SetPrompt("Select text objects to align [alIgnment/Options]:");
      break;
    case 1:
      InputMode = imText;
      SetPrompt(std::string("Enter text alignment option [") + kModeOptions + "] <" + kModeNames[d.TextAlignMode] +
                ">:");
      FreeTextPrompt = false;
      break;
    case 2:
      InputMode = imText;
      SetPrompt(std::string("Enter text alignment option [") + kSpacingOptions + "] <" +
                kSpacingNames[d.TextAlignSpacing] + ">:");
      FreeTextPrompt = false;
      break;
    case 3:
      InputMode = imText;
      SetPrompt("Specify spacing <" + FormatLength(d.TextAlignGap) + ">:");
      break;
    case 4:
      InputMode = imSelection;
      SetPrompt("Select text object to align to [Points]:");
      break;
    case 5:
      SetPointPrompt(d.TextAlignSpacing != 0 ? "Specify first point:" : "Specify first point or [Options]:", false);
      break;
    case 6:
      velmo::CommandSetLastPoint(*this, LineStart());
      SetPointPrompt("Pick second point or [Options]:", false);
      break;
    default:
      break;
  }
}

void TTextAlignCmd::StartLine() {
  ReferenceText = nullptr;
  PointsChosen = false;
  SetStep(velmo::TextToolDefaults().TextAlignSpacing == 0 ? 5 : 4);
}

void TTextAlignCmd::BackFromOptions() {
  if (OptionsReturn == 0) {
    SetStep(0);
  } else if (velmo::TextToolDefaults().TextAlignSpacing == 0) {
    StartLine();
  } else {
    SetStep(ReferenceText != nullptr || PointsChosen ? 6 : 4);
  }
}

TPoint3D TTextAlignCmd::LineStart() {
  if (ReferenceText != nullptr)
    return velmo::TextPointForName(*ReferenceText, kModeNames[velmo::TextToolDefaults().TextAlignMode]);
  return FirstPoint;
}

void TTextAlignCmd::Execute(const std::string& /*Args*/) {
  LoadTextAlignSettings();
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr) velmo::CollectSelectedTexts(*canvas, Texts);
  if (Texts.empty()) {
    SetStep(0);
    return;
  }
  canvas->ClearSelection();
  StartLine();
}

void TTextAlignCmd::Cancel() {
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  Message("*Cancel*", clCmdError);
  Finish();
}

// ===========================================================================
// Input
// ===========================================================================

void TTextAlignCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/,
                               int /*Y*/) {
  if (Step == 5) {
    FirstPoint = P;
    SetStep(6);
  } else if (Step == 6) {
    Align(P);
  }
}

void TTextAlignCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/,
                               int X, int Y) {
  if (Button == velmo::mbRight && InputMode == imPoint) {
    velmo::CommandSuppressContextMenu(*this);
    TextInput("");
    return;
  }
  if (Button != velmo::mbLeft || InputMode != imSelection || Prompt.rfind("Select objects", 0) == 0) return;
  TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  TDrawObject* e = nullptr;
  if (canvas != nullptr && bridge != nullptr) e = bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize, IsText);
  if (Step == 0) {
    if (e != nullptr) {
      const bool duplicate = e->IsSelected();
      if (!duplicate) canvas->SelectObject(e);
      const int total = canvas->GetSelection().Count();
      Message(velmo::Format(duplicate ? "1 found (1 duplicate), %d total" : "1 found, %d total", {total}),
              kDefaultText);
    }
    SetStep(0);
  } else if (Step == 4) {
    if (e != nullptr) {
      ReferenceText = e;
      SetStep(6);
    } else {
      SetStep(4);
    }
  }
}

void TTextAlignCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  TCADCanvas* canvas = Canvas();
  switch (Step) {
    case 0: {
      if (t.empty()) {
        const int locked = canvas != nullptr ? velmo::CollectSelectedTexts(*canvas, Texts) : 0;
        if (locked > 0) Message(velmo::Format("%d were on a locked layer.", {locked}), kOrange);
        if (canvas != nullptr) canvas->ClearSelection();
        if (Texts.empty()) {
          Message("No text objects selected.", kOrange);
          Finish();
        } else {
          StartLine();
        }
        return;
      }
      std::string match;
      MatchOption(match, t, "alIgnment/Options");
      if (match == "alIgnment") {
        SetStep(1);
      } else if (match == "Options") {
        OptionsReturn = 0;
        SetStep(2);
      } else {
        Message("*Invalid selection*", clCmdError);
        SetStep(0);
      }
      return;
    }
    case 1:
      if (!t.empty()) {
        std::string match;
        MatchOption(match, t, kModeOptions);
        if (match.empty()) {
          Message("Invalid option keyword.", clCmdError);
          SetStep(1);
          return;
        }
        for (std::int32_t i = 0; i < 12; ++i)
          if (match == kModeNames[i]) d.TextAlignMode = i;
        SaveTextAlignSettings();
      }
      SetStep(0);
      return;
    case 2:
      if (!t.empty()) {
        std::string match;
        MatchOption(match, t, kSpacingOptions);
        if (match.empty()) {
          Message("Invalid option keyword.", clCmdError);
          SetStep(2);
          return;
        }
        for (std::int32_t i = 0; i < 4; ++i)
          if (match == kSpacingNames[i]) d.TextAlignSpacing = i;
        SaveTextAlignSettings();
        if (d.TextAlignSpacing == 1) {
          SetStep(3);
          return;
        }
      }
      BackFromOptions();
      return;
    case 3:
      if (!t.empty()) {
        double gap = 0.0;
        if (!TryParseNumber(t, gap) || gap < 0.0) {
          Message("Value must be positive or zero.", clCmdError);
          SetStep(3);
          return;
        }
        d.TextAlignGap = gap;
      }
      BackFromOptions();
      return;
    case 4: {
      if (t.empty()) {
        Finish();
        return;
      }
      std::string match;
      MatchOption(match, t, "Points");
      if (!match.empty()) {
        PointsChosen = true;
        SetStep(5);
      } else {
        Message("*Invalid selection*", clCmdError);
        SetStep(4);
      }
      return;
    }
    case 5:
    case 6: {
      if (t.empty()) {
        Finish();
        return;
      }
      std::string match;
      const std::string options = OptionsOfStep();
      if (!options.empty()) MatchOption(match, t, options);
      if (match == "Options") {
        OptionsReturn = Step;
        SetStep(2);
      } else {
        Message("Point or option keyword required.", clCmdError);
        SetStep(Step);
      }
      return;
    }
    default:
      SetStep(Step);
      return;
  }
}

// ===========================================================================
// Alignment
// ===========================================================================

void TTextAlignCmd::Align(const TPoint3D& Q) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  const velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  const std::string name = kModeNames[d.TextAlignMode];
  const TPoint3D o = LineStart();
  const double dist = std::hypot(Q.X - o.X, Q.Y - o.Y);
  if (dist < 1e-6) {
    Message("Invalid point.", clCmdError);
    SetStep(6);
    return;
  }
  const double ux = (Q.X - o.X) / dist, uy = (Q.Y - o.Y) / dist;
  std::vector<TAlignItem> items;
  for (TDrawObject* e : Texts) {
    if (d.TextAlignSpacing != 0 && e == ReferenceText) continue;
    TAlignItem it;
    it.Entity = e;
    it.Point = velmo::TextPointForName(*e, name);
    it.Projection = (it.Point.X - o.X) * ux + (it.Point.Y - o.Y) * uy;
    velmo::ProjectExtent(*e, o, ux, uy, it.Min, it.Max);
    items.push_back(it);
  }
  for (std::size_t i = 1; i < items.size(); ++i)
    for (std::size_t j = i; j > 0 && items[j].Projection < items[j - 1].Projection; --j)
      std::swap(items[j], items[j - 1]);
  double cursor = 0.0;
  if (d.TextAlignSpacing == 1 && ReferenceText != nullptr) {
    double lo = 0.0;
    velmo::ProjectExtent(*ReferenceText, o, ux, uy, lo, cursor);
  }
  auto group = std::make_unique<TCompositeCommand>("Align text");
  std::vector<std::unique_ptr<TEntityStateCommand>> changes;
  for (TDrawObject* e : Texts) {
    changes.push_back(BeginEntityChange(e));
    SetJustificationByName(*e, name);
  }
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    TAlignItem& it = items[i];
    double t = 0.0;
    switch (d.TextAlignSpacing) {
      case 0:
        t = n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1) * dist;
        break;
      case 1:
        // The box's extent is measured from the line start; relative to the
        // text's own point it reaches back Projection - Min and forward
        // Max - Projection, so the box starts one gap after the cursor.
        t = cursor + d.TextAlignGap + (it.Projection - it.Min);
        cursor = t + (it.Max - it.Projection);
        break;
      case 2:
        t = std::fabs(uy) <= 1e-6 ? it.Projection : (it.Point.Y - o.Y) / uy;
        break;
      default:
        t = std::fabs(ux) <= 1e-6 ? it.Projection : (it.Point.X - o.X) / ux;
        break;
    }
    MoveTextBy(*it.Entity, o.X + t * ux - it.Point.X, o.Y + t * uy - it.Point.Y);
  }
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    Texts[i]->UpdateBounds();
    changes[i]->CaptureAfter();
    group->Add(std::move(changes[i]));
  }
  canvas->UndoManager->AddExecuted(std::move(group));
  canvas->ClearSelection();
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  Finish();
}
