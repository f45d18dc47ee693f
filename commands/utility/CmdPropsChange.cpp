// CHPROP and CHANGE: the common properties of a set of entities at the
// command line, and CHANGE's change point, circle radius and elevation.
// A run is one undo step: one TObjectPropsCommand per entity, captured when
// the set is taken and committed when the command ends.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

using velmo::Format;
using velmo::Trim;

namespace {

constexpr std::int32_t kByLayerColor = 0x1000000;

// Scale name "A:B" to the factor B / A; 1 when it does not read so.
double ScaleFactorOfName(const std::string& Name) {
  const std::size_t colon = Name.find(':');
  if (colon == std::string::npos) return 1.0;
  double a = 0.0, b = 0.0;
  if (!ParseDecimal(Name.substr(0, colon), a) || !ParseDecimal(Name.substr(colon + 1), b)) return 1.0;
  if (!(a > 0.0) || !(b > 0.0)) return 1.0;
  return b / a;
}

// The annotative kinds: the hatch is the one built; texts, dimensions,
// multileaders and block references join with their modules.
bool IsAnnotativeKind(const TDrawObject* Entity) { return dynamic_cast<const TCADHatch*>(Entity) != nullptr; }

}  // namespace

namespace velmo {

std::function<bool(const TDrawObject& Entity, std::string& BlockName)> BlockReferenceNameProc;

bool SetObjectAnnotative(TCADCanvas* Canvas, TDrawObject* Entity, bool Annotative) {
  if (Entity == nullptr || !IsAnnotativeKind(Entity) || Entity->HasAnnoReps() == Annotative) return false;
  if (Annotative) {
    std::string name = "1:1";
    if (Canvas != nullptr && Canvas->DrawingVars != nullptr) name = Canvas->DrawingVars->CAnnoScale;
    Entity->MakeAnnotative(name, ScaleFactorOfName(name));
  } else {
    Entity->StoreCurrentAnnoRep();
    Entity->ClearAnnoReps();
  }
  Entity->UpdateBounds();
  return true;
}

}  // namespace velmo

std::string FormatAngleText(double Value) { return velmo::FormatFloat("0.####", Value); }

// ===========================================================================
// CHPROP
// ===========================================================================

TChPropCmd::~TChPropCmd() = default;

void TChPropCmd::Execute(const std::string&) {
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0) {
    StartWithSelection();
    return;
  }
  Step = 0;
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TChPropCmd::CaptureObjects(const std::string& Name) {
  UndoGroup = std::make_unique<TCompositeCommand>(Name);
  Objects.clear();
  Records.clear();
  for (TDrawObject* e : Canvas()->GetSelection()) {
    Objects.push_back(e);
    std::unique_ptr<TObjectPropsCommand> record = CreateObjectPropsCommand(Canvas(), e);
    Records.push_back(record.get());
    UndoGroup->Add(std::move(record));
  }
}

void TChPropCmd::StartWithSelection() {
  CaptureObjects("CHPROP");
  PromptProperty();
}

void TChPropCmd::PromptProperty() {
  Step = 1;
  InputMode = imText;
  SetPrompt(
      "Enter property to change "
      "[Color/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:");
}

void TChPropCmd::PromptValue() {
  static const char* const kPrompts[] = {
      nullptr,
      "New color [Truecolor/COlorbook] <%s>:",
      "Enter new layer name <%s>:",
      "Enter new linetype name <%s>:",
      "Specify new linetype scale <%s>:",
      "Enter new lineweight <%s>:",
      "Specify new thickness <%s>:",
      "Enter new transparency value (0-90) or [ByLayer] <%s>:",
      nullptr,
      "Make annotative? [Yes/No] <%s>:",
  };
  if (PropertyCode < 1 || PropertyCode > 9 || kPrompts[PropertyCode] == nullptr) {
    PromptProperty();
    return;
  }
  const std::string current = CurrentValueText();
  Step = 2;
  InputMode = imText;
  SetPrompt(Format(kPrompts[PropertyCode], {current}));
}

std::string TChPropCmd::CurrentValueText() const {
  std::string first;
  for (TDrawObject* e : Objects) {
    std::string v;
    switch (PropertyCode) {
      case 1:
        v = ColorToText(e->Color);
        break;
      case 2:
        v = e->Layer != nullptr ? e->Layer->Name : "0";
        break;
      case 3:
        v = LinetypeText(*e);
        break;
      case 4:
        v = velmo::FormatFloat("0.0000", e->LinetypeScale);
        break;
      case 5:
        v = LineweightToStr(e->Lineweight);
        break;
      case 6:
        if (!e->SupportsThickness()) continue;
        v = velmo::FormatFloat("0.0000", e->Extra().Thickness);
        break;
      case 7:
        v = e->Extra().FillTranspByLayer ? "ByLayer" : Format("%d", {AlphaToTransparency(e->Extra().FillAlpha)});
        break;
      case 9:
        v = e->HasAnnoReps() ? "Yes" : "No";
        break;
      default:
        break;
    }
    if (v.empty()) continue;
    if (first.empty())
      first = v;
    else if (!velmo::SameTextAscii(first, v))
      return "varies";
  }
  if (first.empty() && PropertyCode == 6) return "0.0000";
  return first;
}

void TChPropCmd::AfterChange() {
  TCADCanvas* canvas = Canvas();
  for (TDrawObject* e : Objects) e->UpdateBounds();
  canvas->InvalidateSpatialIndex();
  canvas->InvalidateBatchCache();
  canvas->Modified();
  canvas->Refresh();
}

void TChPropCmd::ApplyValue(const std::string& Answer) {
  TCADCanvas* canvas = Canvas();
  bool success = true;
  switch (PropertyCode) {
    case 1: {
      if (Step == 2 && IsKeywordAbbrev(Answer, "Truecolor", 1)) {
        Step = 3;
        InputMode = imText;
        SetPrompt("Red,Green,Blue:");
        return;
      }
      if (Step == 2 && IsKeywordAbbrev(Answer, "COlorbook", 2)) {
        std::string msg;
        if (CheckColorBook("", msg)) {
          Step = 4;
          InputMode = imText;
          SetPrompt("Enter Color Book name:");
          FreeTextPrompt = true;
        } else {
          Message(msg, clPropsOlive);
          PromptValue();
        }
        return;
      }
      if (Step == 2 && velmo::SameTextAscii(Answer, "BYBLOCK")) {
        Message("Velmo objects have no ByBlock color.", clPropsOlive);
        PromptValue();
        return;
      }
      std::int32_t color = kByLayerColor;
      if (Step == 4) {
        std::string msg;
        if (CheckColorBook(Answer, msg)) {
          BookName = Answer;
          Step = 5;
          SetPrompt("Enter color name:");
        } else {
          Message(msg, clPropsRed);
          SetPrompt("Enter Color Book name:");
        }
        FreeTextPrompt = true;
        return;
      }
      if (Step == 5) {
        std::string msg;
        if (!ColorFromColorBook(BookName, Answer, color, msg)) {
          Message(msg, clPropsRed);
          SetPrompt("Enter color name:");
          FreeTextPrompt = true;
          return;
        }
      } else if (!ParseColorSpec(Answer, color)) {
        std::string msg;
        ParseColorBookColor(msg, Answer,
                            "A color is BYLAYER, a name (red, yellow, green, cyan, blue, magenta, white), a number "
                            "from 1 to 255, or red,green,blue.");
        Message(msg, clPropsRed);
        success = false;
        break;
      }
      for (TDrawObject* e : Objects) e->Color = color;
      break;
    }
    case 2: {
      TLayer* layer = canvas->DrawingVars != nullptr ? canvas->DrawingVars->FindLayer(Answer) : nullptr;
      if (layer == nullptr) {
        Message(Format("Cannot find layer \"%s\".", {Answer}), clPropsRed);
        success = false;
        break;
      }
      for (TDrawObject* e : Objects) e->SetLayer(layer);
      break;
    }
    case 3:
      for (TDrawObject* e : Objects) {
        if (!ResolveLinetypeName(canvas, *e, Answer)) {
          Message(Format("Linetype \"%s\" not found. Use LINETYPE to load it.", {Answer}), clPropsRed);
          success = false;
          break;
        }
      }
      break;
    case 4: {
      double v = 0.0;
      if (!ParseDecimal(Answer, v) || !(v > 0.0)) {
        Message("Requires numeric value greater than zero.", clPropsRed);
        success = false;
        break;
      }
      for (TDrawObject* e : Objects) e->SetLinetypeScale(v);
      break;
    }
    case 5: {
      std::int32_t lw = 0;
      if (!StrToLineweight(Answer, lw)) {
        Message("A lineweight is ByLayer, ByBlock, Default or a value in millimetres from 0 to 2.11.", clPropsRed);
        success = false;
        break;
      }
      for (TDrawObject* e : Objects) e->Lineweight = lw;
      break;
    }
    case 6: {
      double v = 0.0;
      if (!ParseDecimal(Answer, v)) {
        Message("Requires numeric value.", clPropsRed);
        success = false;
        break;
      }
      int without = 0;
      for (TDrawObject* e : Objects) {
        if (e->SupportsThickness())
          e->SetExtra(&TDrawObject::TExtra::Thickness, v);
        else
          ++without;
      }
      if (without > 0) Message(Format("%d object(s) have no thickness.", {without}), clPropsOlive);
      break;
    }
    case 7: {
      double v = 0.0;
      if (IsKeywordAbbrev(Answer, "ByLayer", 3)) {
        for (TDrawObject* e : Objects) e->SetExtra(&TDrawObject::TExtra::FillTranspByLayer, true);
      } else if (IsKeywordAbbrev(Answer, "ByBlock", 3)) {
        Message("Velmo objects have no ByBlock transparency.", clPropsOlive);
        success = false;
      } else if (ParseDecimal(Answer, v) && v >= 0.0 && v <= 90.0 && v == std::floor(v)) {
        for (TDrawObject* e : Objects) e->SetFillTransparency(TransparencyToAlpha(static_cast<std::int32_t>(v)));
      } else {
        Message("Requires an integer between 0 and 90, or ByLayer.", clPropsRed);
        success = false;
      }
      break;
    }
    case 9: {
      bool yes = false;
      if (IsKeywordAbbrev(Answer, "Yes", 1))
        yes = true;
      else if (!IsKeywordAbbrev(Answer, "No", 1)) {
        Message("Invalid option keyword.", clPropsRed);
        success = false;
        break;
      }
      for (TDrawObject* e : Objects)
        if (IsAnnotativeKind(e)) velmo::SetObjectAnnotative(canvas, e, yes);
      int refused = 0;
      for (TDrawObject* e : Objects)
        if (e->HasAnnoReps() != yes) ++refused;
      if (refused > 0)
        Message(Format("%d object(s) cannot change: only text, dimensions, hatches and multileaders are annotative, "
                       "and a block reference follows its definition.",
                       {refused}),
                clPropsOlive);
      canvas->InvalidateSpatialIndex();
      break;
    }
    default:
      break;
  }
  if (success) {
    Changed = true;
    AfterChange();
    PromptProperty();
    return;
  }
  Step = 2;
  PromptValue();
}

void TChPropCmd::PropertyAnswer(const std::string& Answer) {
  struct TKey {
    const char* Keyword;
    int MinLen;
    int Code;
  };
  static const TKey kKeys[] = {{"Color", 1, 1},     {"LAyer", 2, 2},        {"LType", 2, 3},
                               {"ltScale", 3, 4},   {"LWeight", 2, 5},      {"TRansparency", 2, 7},
                               {"Thickness", 1, 6}, {"Material", 1, 8},     {"Annotative", 1, 9}};
  int code = 0;
  for (const TKey& k : kKeys) {
    if (IsKeywordAbbrev(Answer, k.Keyword, k.MinLen) || (k.Code == 4 && velmo::SameTextAscii(Answer, "S"))) {
      code = k.Code;
      break;
    }
  }
  if (code == 0) {
    Message("Invalid option keyword.", clPropsRed);
    PromptProperty();
    return;
  }
  if (code == 8) {
    Message("Velmo objects have no material of their own; a material is set per layer (LAYER).", clPropsOlive);
    PromptProperty();
    return;
  }
  PropertyCode = code;
  PromptValue();
}

void TChPropCmd::PropertyDialogue(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Step) {
    case 1:
      if (t.empty())
        FinishCommand();
      else
        PropertyAnswer(t);
      return;
    case 2:
    case 3:
      if (t.empty())
        PromptProperty();
      else
        ApplyValue(t);
      return;
    case 4:
    case 5:
      if (t.empty())
        PromptValue();
      else
        ApplyValue(t);
      return;
    default:
      return;
  }
}

void TChPropCmd::TextInput(const std::string& Text) {
  if (Step == 0) {
    if (Canvas() == nullptr || Canvas()->GetSelection().Count() == 0) {
      Message("No objects selected.", clPropsRed);
      Finish();
      return;
    }
    StartWithSelection();
    return;
  }
  PropertyDialogue(Text);
}

void TChPropCmd::FinishCommand() {
  if (UndoGroup && Changed) {
    for (TObjectPropsCommand* r : Records) CommitObjectPropsCommand(r);
    Canvas()->UndoManager->AddExecuted(std::move(UndoGroup));
  }
  UndoGroup.reset();
  Records.clear();
  Finish();
}

void TChPropCmd::Cancel() {
  Message("*Cancel*", clPropsRed);
  FinishCommand();
}

// ===========================================================================
// CHANGE
// ===========================================================================

void TChangeCmd::Execute(const std::string&) {
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0) {
    CaptureSelection();
    PromptChangePoint();
    return;
  }
  Step = 0;
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TChangeCmd::CaptureSelection() { CaptureObjects("CHANGE"); }

void TChangeCmd::PromptChangePoint() {
  Step = 10;
  InputMode = imPoint;
  SetPointPrompt("Specify change point or [Properties]:", false);
}

void TChangeCmd::PromptProperty() {
  Step = 1;
  InputMode = imText;
  SetPrompt(
      "Enter property to change "
      "[Color/Elev/LAyer/LType/ltScale/LWeight/Thickness/TRansparency/Material/Annotative]:");
}

void TChangeCmd::ObjectChanged(TDrawObject* Entity) {
  TCADCanvas* canvas = Canvas();
  Entity->UpdateBounds();
  Changed = true;
  canvas->InvalidateSpatialIndex();
  canvas->InvalidateBatchCache();
  canvas->Modified();
  canvas->Refresh();
}

void TChangeCmd::ChangeLineEnds() {
  for (TDrawObject* e : Objects) {
    if (dynamic_cast<TCADLine*>(e) == nullptr || e->PointCount() < 2) continue;
    const TPoint3D p0 = e->GetPoint(0), p1 = e->GetPoint(1);
    const double d0 = Distance3D(p0, ChangePoint), d1 = Distance3D(p1, ChangePoint);
    const int index = d1 >= d0 ? 0 : 1;
    const TPoint3D fixed = index == 0 ? p1 : p0;
    TPoint3D target = ChangePoint;
    if (Canvas()->OrthoMode) {
      const double dx = ChangePoint.X - fixed.X, dy = ChangePoint.Y - fixed.Y;
      target = std::fabs(dy) > std::fabs(dx) ? TPoint3D{fixed.X, ChangePoint.Y, fixed.Z}
                                              : TPoint3D{ChangePoint.X, fixed.Y, fixed.Z};
    }
    e->SetPoint(index, target);
    e->SyncFromPoints();
    ObjectChanged(e);
  }
}

void TChangeCmd::ProcessPending() {
  Pending.clear();
  for (TDrawObject* e : Objects) {
    auto* circle = dynamic_cast<TCADCircle*>(e);
    if (circle == nullptr) continue;  // texts and block references join with their modules
    if (!HasChangePoint) {
      Pending.push_back(e);
      continue;
    }
    const TPoint3D c = circle->GetCenter();
    const double r = std::hypot(ChangePoint.X - c.X, ChangePoint.Y - c.Y);
    if (r > 1e-12) circle->Radius = r;
    circle->SyncFromPoints();
    ObjectChanged(e);
  }
  NextPending();
}

void TChangeCmd::NextPending() {
  if (Pending.empty()) {
    FinishCommand();
    return;
  }
  Current = Pending.front();
  Pending.erase(Pending.begin());
  PromptPending(11);
}

void TChangeCmd::PromptPending(std::int32_t AStep) {
  Step = AStep;
  if (AStep == 11) {
    InputMode = imPoint;
    SetPointOrNumberPrompt("Specify new circle radius <no change>:");
  }
}

void TChangeCmd::PendingPoint(const TPoint3D& P) {
  if (Step != 11) return;
  auto* circle = dynamic_cast<TCADCircle*>(Current);
  const TPoint3D c = circle->GetCenter();
  const double r = std::hypot(P.X - c.X, P.Y - c.Y);
  if (r > 1e-12) {
    circle->Radius = r;
    circle->SyncFromPoints();
    ObjectChanged(circle);
  }
  NextPending();
}

void TChangeCmd::PendingAnswer(const std::string& Text) {
  const std::string t = Trim(Text);
  if (Step != 11) return;
  if (t.empty()) {
    NextPending();
    return;
  }
  double v = 0.0;
  if (!ParseDecimal(t, v) || !(v > 0.0)) {
    Message("Requires numeric value greater than zero.", clPropsRed);
    PromptPending(11);
    return;
  }
  auto* circle = dynamic_cast<TCADCircle*>(Current);
  circle->Radius = v;
  circle->SyncFromPoints();
  ObjectChanged(circle);
  NextPending();
}

void TChangeCmd::PromptElevation() {
  Step = 30;
  InputMode = imText;
  double z = 0.0;
  if (!Objects.empty() && Objects.front()->PointCount() > 0) z = Objects.front()->GetPoint(0).Z;
  SetPrompt(Format("Specify new elevation <%s>:", {FormatLength(z)}));
}

void TChangeCmd::ApplyElevation(const std::string& Text) {
  const std::string t = Trim(Text);
  if (t.empty()) {
    PromptProperty();
    return;
  }
  double e = 0.0;
  if (!ParseDecimal(t, e)) {
    Message("Requires numeric value.", clPropsRed);
    PromptElevation();
    return;
  }
  for (TDrawObject* obj : Objects) {
    if (obj->PointCount() == 0) continue;
    const double z0 = obj->GetPoint(0).Z;
    bool planar = true;
    for (int i = 1; i < obj->PointCount() && planar; ++i) planar = std::fabs(obj->GetPoint(i).Z - z0) <= 1e-9;
    if (!planar) continue;
    if (auto* pl = dynamic_cast<TCADPolyline*>(obj))
      pl->SetElevation(e);
    else
      obj->Move(TPoint3D{0.0, 0.0, e - z0});
    ObjectChanged(obj);
  }
  PromptProperty();
}

void TChangeCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Step) {
    case 0:
      if (Canvas() == nullptr || Canvas()->GetSelection().Count() == 0) {
        Message("No objects selected.", clPropsRed);
        Finish();
        return;
      }
      CaptureSelection();
      PromptChangePoint();
      return;
    case 1:
      if (!t.empty() && IsKeywordAbbrev(t, "Elev", 1)) {
        PromptElevation();
        return;
      }
      if (!t.empty() && IsKeywordAbbrev(t, "PLotstyle", 2)) {
        Message("Velmo objects have no plot style of their own; plot styles are color-dependent.", clPropsOlive);
        PromptProperty();
        return;
      }
      PropertyDialogue(Text);
      return;
    case 10:
      if (t.empty()) {
        HasChangePoint = false;
        ProcessPending();
      } else if (IsKeywordAbbrev(t, "Properties", 1)) {
        PromptProperty();
      } else {
        Message("Point or option keyword required.", clPropsRed);
        PromptChangePoint();
      }
      return;
    case 30:
      ApplyElevation(Text);
      return;
    default:
      if (Step >= 11 && Step <= 21)
        PendingAnswer(Text);
      else
        PropertyDialogue(Text);
      return;
  }
}

void TChangeCmd::PointInput(const TPoint3D& P, bool, velmo::TShiftState, int, int) {
  if (Step == 10) {
    HasChangePoint = true;
    ChangePoint = P;
    ChangeLineEnds();
    ProcessPending();
    return;
  }
  if (Step == 11 || Step == 12 || Step == 20) PendingPoint(P);
}

void TChangeCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  if (Button == velmo::mbRight) {
    if (Step != 0) TextInput("");
    return;
  }
  if (Button == velmo::mbLeft) PointInput(P, false, Shift, X, Y);
}
