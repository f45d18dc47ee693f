#include "commands/modify/CmdRotateScale.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/modify/ModifyKinds.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"

namespace {

velmo::TModifyDefaults& Defaults() { return velmo::ProcessSettings().ModifyDefaults; }

double WorldAngleOf(const TPoint3D& From, const TPoint3D& To) { return std::atan2(To.Y - From.Y, To.X - From.X); }

// ROTATE in place when a selected entity cannot hold its turned shape (a
// rectangle turned by other than a multiple of 90 degrees): such an entity
// is replaced by its other kind (a polyline), and the replacements and the
// rotation of the whole selection are one undo step; the
// selection then holds the turned entities. False (nothing done) when no
// selected entity needs it.
bool RotateReplacingKinds(TCADCanvas& Canvas, const std::vector<TDrawObject*>& Selected, const TPoint3D& Base,
                          double Angle) {
  std::vector<TDrawObject*> turned = Selected;
  auto group = std::make_unique<TCompositeCommand>("Rotate");
  for (TDrawObject*& e : turned) {
    if (e == nullptr) continue;
    std::unique_ptr<TDrawObject> other = velmo::RotateAsOtherKind(*e, Angle);
    if (!other) continue;
    TDrawObject* added = other.get();
    group->Add(Canvas.TakeBackRecord(Canvas.AddObject(std::move(other))));
    std::unique_ptr<TCommand> erase = Canvas.NewDeleteObjectCommand(e);
    erase->Execute();
    group->Add(std::move(erase));
    e = added;
  }
  if (group->Count() == 0) return false;
  auto rotate = std::make_unique<TRotateCommand>(turned, Base, Angle);
  rotate->Execute();
  rotate->Description(group->Text);  // the step reads as any rotation does
  group->Add(std::move(rotate));
  Canvas.UndoManager->AddExecuted(std::move(group));
  Canvas.ClearSelection();
  for (std::size_t i = 0; i + 1 < turned.size(); ++i) Canvas.Selection->Add(turned[i]);
  Canvas.SelectObject(turned.back());
  Canvas.InvalidateSpatialIndex();
  Canvas.Modified();
  Canvas.Invalidate();
  return true;
}

// A transform of the selected entities in place, or of copies of them, as
// one undo step; then the command ends.
void ApplyTransform(TCADCommand& Command, bool CopyMode, TCopyTransform Kind, const TPoint3D& Base, double Value,
                    const char* CopyDescription) {
  velmo::EndCommandPreview(Command);
  if (!CopyMode) Command.LockedObjectsNote();
  TCADCanvas* canvas = Command.Canvas();
  if (canvas != nullptr) {
    const std::vector<TDrawObject*> selected = velmo::SelectedEntities(Command);
    if (CopyMode) {
      auto group = std::make_unique<TCompositeCommand>(CopyDescription);
      const int made = AddTransformedCopies(canvas, *group, selected, Kind, Base, Value);
      CommitCopyGroup(canvas, std::move(group), made);
    } else if (Kind == TCopyTransform::Rotate && RotateReplacingKinds(*canvas, selected, Base, Value)) {
    } else if (!selected.empty()) {
      std::unique_ptr<TCommand> record;
      if (Kind == TCopyTransform::Rotate)
        record = std::make_unique<TRotateCommand>(selected, Base, Value);
      else
        record = std::make_unique<TScaleCommand>(selected, Base, Value);
      canvas->UndoManager->Execute(std::move(record));
      canvas->InvalidateSpatialIndex();
      canvas->Modified();
      canvas->Invalidate();
    }
  }
  Command.Finish();
}

}  // namespace

// ===========================================================================
// ROTATE
// ===========================================================================

void TRotateCmd::Execute(const std::string& Args) {
  const TCADCanvas* canvas = Canvas();
  const std::string dir = velmo::DrawingAngDir(canvas) == 1 ? "clockwise" : "counterclockwise";
  const std::string base =
      FormatAngleForPrompt(canvas, false, false, velmo::DrawingAngBase(canvas) * std::numbers::pi / 180.0);
  Message("Current positive angle in UCS:  ANGDIR=" + dir + "  ANGBASE=" + base, clCmdDefaultColor);
  TSelectModifyCommand::Execute(Args);
}

void TRotateCmd::PromptBasePoint() {
  Step = 1;
  SetPointPrompt("Specify base point:", false);
}

void TRotateCmd::PromptRotation() {
  Step = 2;
  SetPointOrNumberPrompt("Specify rotation angle or [Copy/Reference] <" +
                         FormatAngleForPrompt(Canvas(), true, false, Defaults().LastRotation) + ">:");
  SetBasePoint(BasePoint, 0.0);
}

void TRotateCmd::PromptReference() {
  Step = 3;
  SetPointOrNumberPrompt("Specify the reference angle <" +
                         FormatAngleForPrompt(Canvas(), true, true, Defaults().LastRefAngle) + ">:");
}

void TRotateCmd::PromptNewAngle() {
  Step = 5;
  SetPointOrNumberPrompt("Specify the new angle or [Points] <" +
                         FormatAngleForPrompt(Canvas(), true, true, Defaults().LastNewAngle) + ">:");
  SetBasePoint(BasePoint, 0.0);
}

std::string TRotateCmd::CurrentOptions() const {
  if (Step == 2) return "Copy/Reference";
  if (Step == 5) return "Points";
  return {};
}

bool TRotateCmd::ParseRotation(const std::string& Text, double& Angle) const {
  std::string t = velmo::Trim(Text);
  for (char& c : t)
    if (c == ',') c = '.';
  return ParseAngle(t, velmo::DrawingAUnits(Canvas()), velmo::DrawingAngDir(Canvas()), Angle);
}

void TRotateCmd::PointGiven(const TPoint3D& P) {
  switch (Step) {
    case 1:
      BasePoint = P;
      velmo::BeginCommandPreview(*this, 3, BasePoint, 0.0);
      PromptRotation();
      break;
    case 2:
      if (std::fabs(P.X - BasePoint.X) < 1e-12 && std::fabs(P.Y - BasePoint.Y) < 1e-12) {
        PromptRotation();
        return;
      }
      ApplyRotation(WorldAngleOf(BasePoint, P));
      break;
    case 3:
      RefPoint = P;
      Step = 4;
      SetPointPrompt("Specify second point:", false);
      break;
    case 4:
      RefAngle = WorldAngleOf(RefPoint, P);
      Defaults().LastRefAngle = WorldAngleToDisplay(Canvas(), RefAngle);
      PromptNewAngle();
      break;
    case 5:
      ApplyNewAngle(WorldAngleOf(BasePoint, P));
      break;
    case 6:
      RefPoint = P;
      Step = 7;
      SetPointPrompt("Specify second point:", false);
      break;
    case 7:
      ApplyNewAngle(WorldAngleOf(RefPoint, P));
      break;
    default:
      break;
  }
}

void TRotateCmd::Answer(const std::string& Text) {
  switch (Step) {
    case 1:
      if (!Text.empty()) Error("Invalid point.");
      PromptBasePoint();
      break;
    case 2: {
      if (Text.empty()) {
        ApplyRotation(Defaults().LastRotation);
        return;
      }
      const std::string option = MatchCurrent(Text);
      if (option == "Copy") {
        CopyMode = !CopyMode;
        Message(CopyMode ? "Rotating a copy of the selected objects." : "Rotating the selected objects.",
                clCmdDefaultColor);
        PromptRotation();
      } else if (option == "Reference") {
        velmo::EndCommandPreview(*this);
        PromptReference();
      } else {
        double a = 0.0;
        if (ParseRotation(Text, a)) {
          ApplyRotation(a);
        } else {
          Error("Requires valid numeric angle or second point.");
          PromptRotation();
        }
      }
      break;
    }
    case 3: {
      double a = 0.0;
      if (Text.empty()) {
        a = DisplayAngleToWorld(Canvas(), Defaults().LastRefAngle);
      } else if (!TryParseAngle(Canvas(), Text, a)) {
        Error("Requires valid numeric angle or second point.");
        PromptReference();
        return;
      }
      RefAngle = a;
      Defaults().LastRefAngle = WorldAngleToDisplay(Canvas(), RefAngle);
      PromptNewAngle();
      break;
    }
    case 5: {
      if (MatchCurrent(Text) == "Points") {
        Step = 6;
        SetPointPrompt("Specify first point:", false);
        return;
      }
      double a = 0.0;
      if (Text.empty()) {
        a = DisplayAngleToWorld(Canvas(), Defaults().LastNewAngle);
      } else if (!TryParseAngle(Canvas(), Text, a)) {
        Error("Requires valid numeric angle or second point.");
        PromptNewAngle();
        return;
      }
      ApplyNewAngle(a);
      break;
    }
    default:  // 4, 6, 7: point prompts
      if (!Text.empty()) Error("Invalid point.");
      SetPointPrompt(Prompt, false);
      break;
  }
}

void TRotateCmd::ApplyNewAngle(double Angle) {
  Defaults().LastNewAngle = WorldAngleToDisplay(Canvas(), Angle);
  ApplyRotation(Angle - RefAngle);
}

void TRotateCmd::ApplyRotation(double Angle) {
  Defaults().LastRotation = Angle;
  ApplyTransform(*this, CopyMode, TCopyTransform::Rotate, BasePoint, Angle, "Rotate copy");
}

// ===========================================================================
// SCALE
// ===========================================================================

void TScaleCmd::PromptBasePoint() {
  Step = 1;
  SetPointPrompt("Specify base point:", false);
}

void TScaleCmd::PromptFactor() {
  Step = 2;
  SetPointOrNumberPrompt("Specify scale factor or [Copy/Reference] <" +
                         FormatScaleFactor(Canvas(), Defaults().LastScaleFactor) + ">:");
  SetBasePoint(BasePoint, 0.0);
}

void TScaleCmd::PromptRefLength() {
  Step = 3;
  SetPointOrNumberPrompt("Specify reference length <" + FormatLength(Defaults().LastRefLength) + ">:");
}

void TScaleCmd::PromptNewLength() {
  Step = 5;
  SetPointOrNumberPrompt("Specify new length or [Points] <" + FormatLength(Defaults().LastNewLength) + ">:");
  SetBasePoint(BasePoint, 0.0);
}

std::string TScaleCmd::CurrentOptions() const {
  if (Step == 2) return "Copy/Reference";
  if (Step == 5) return "Points";
  return {};
}

void TScaleCmd::PointGiven(const TPoint3D& P) {
  switch (Step) {
    case 1:
      BasePoint = P;
      velmo::BeginCommandPreview(*this, 4, BasePoint, 1.0);
      PromptFactor();
      break;
    case 2: {
      const double d = Distance2D(P, BasePoint);
      if (d <= 1e-12) {
        PromptFactor();
        return;
      }
      ApplyScale(d);
      break;
    }
    case 3:
      RefPoint = P;
      Step = 4;
      SetPointPrompt("Specify second point:", false);
      break;
    case 4: {
      const double d = Distance2D(P, RefPoint);
      if (d <= 1e-12) {
        Error("Value must be positive and nonzero.");
        SetPointPrompt("Specify second point:", false);
        return;
      }
      RefLength = d;
      Defaults().LastRefLength = d;
      PromptNewLength();
      break;
    }
    case 5:
      ApplyNewLength(Distance2D(P, BasePoint));
      break;
    case 6:
      RefPoint = P;
      Step = 7;
      SetPointPrompt("Specify second point:", false);
      break;
    case 7:
      ApplyNewLength(Distance2D(P, RefPoint));
      break;
    default:
      break;
  }
}

void TScaleCmd::Answer(const std::string& Text) {
  switch (Step) {
    case 1:
      if (!Text.empty()) Error("Invalid point.");
      PromptBasePoint();
      break;
    case 2: {
      if (Text.empty()) {
        ApplyScale(Defaults().LastScaleFactor);
        return;
      }
      const std::string option = MatchCurrent(Text);
      if (option == "Copy") {
        CopyMode = !CopyMode;
        Message(CopyMode ? "Scaling a copy of the selected objects." : "Scaling the selected objects.",
                clCmdDefaultColor);
        PromptFactor();
        return;
      }
      if (option == "Reference") {
        velmo::EndCommandPreview(*this);
        PromptRefLength();
        return;
      }
      double f = 0.0;
      if (!TryParseNumber(Text, f)) {
        Error("Requires numeric distance, second point, or option keyword.");
        PromptFactor();
      } else if (f <= 0.0) {
        Error("Value must be positive and nonzero.");
        PromptFactor();
      } else {
        ApplyScale(f);
      }
      break;
    }
    case 3: {
      double v = Defaults().LastRefLength;
      if (!Text.empty() && (!TryParseNumber(Text, v) || v <= 0.0)) {
        Error("Value must be positive and nonzero.");
        PromptRefLength();
        return;
      }
      RefLength = v;
      Defaults().LastRefLength = v;
      PromptNewLength();
      break;
    }
    case 5: {
      if (MatchCurrent(Text) == "Points") {
        Step = 6;
        SetPointPrompt("Specify first point:", false);
        return;
      }
      double v = Defaults().LastNewLength;
      if (!Text.empty() && !TryParseNumber(Text, v)) {
        Error("Requires numeric distance, second point, or option keyword.");
        PromptNewLength();
        return;
      }
      ApplyNewLength(v);
      break;
    }
    default:  // 4, 6, 7: point prompts
      if (!Text.empty()) Error("Invalid point.");
      SetPointPrompt(Prompt, false);
      break;
  }
}

void TScaleCmd::ApplyNewLength(double Length) {
  if (Length <= 1e-12) {
    Error("Value must be positive and nonzero.");
    PromptNewLength();
    return;
  }
  Defaults().LastNewLength = Length;
  ApplyScale(Length / RefLength);
}

void TScaleCmd::ApplyScale(double Factor) {
  Defaults().LastScaleFactor = Factor;
  ApplyTransform(*this, CopyMode, TCopyTransform::Scale, BasePoint, Factor, "Scale copy");
}
