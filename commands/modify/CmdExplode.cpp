#include "commands/modify/CmdExplode.h"

#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "commands/draw/DrawCommands.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/ModifyKinds.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "core/TextUtils.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

namespace {

constexpr std::int32_t kByBlockColor = 0x2000000;
constexpr std::int32_t kByBlockLineweight = -2;
constexpr const char* kColorOptions =
    "Red/Yellow/Green/Cyan/Blue/Magenta/White/BYLayer/BYBlock/Truecolor/COlorbook";
constexpr const char* kObjectOptions = "All/Color/LAyer/LType/LWeight/Inherit from parent block/Explode";
constexpr const char* kColorError =
    "A color is BYLAYER, a name (red, yellow, green, cyan, blue, magenta, white), a number from 1 to 255, or "
    "red,green,blue.";

bool OnLayerZero(const TDrawObject& E) { return E.Layer == nullptr || velmo::SameTextAscii(E.Layer->Name, "0"); }

}  // namespace

TDrawObjectArray ExplodeEntity(TDrawObject& Entity) {
  TDrawObjectArray parts;
  const velmo::TModifyKind* kind = velmo::FindModifyKind(&Entity);
  if (kind != nullptr && kind->ExplodePieces)
    kind->ExplodePieces(Entity, parts);
  else
    Entity.Explode(parts);
  return parts;
}

// ===========================================================================
// EXPLODE
// ===========================================================================

void ExplodeSelection(TCADCommand& Command) {
  TCADCanvas* canvas = Command.Canvas();
  if (canvas == nullptr) return;
  const std::vector<TDrawObject*> entities = velmo::SelectedEntities(Command);
  int exploded = 0, pieces = 0;
  {
    canvas->BeginUpdate();
    canvas->BeginUndoGroup("Explode");
    // The group and the update block close on every way out.
    velmo::TScopeExit close([canvas] {
      canvas->EndUndoGroup();
      canvas->EndUpdate();
    });
    std::vector<TDrawObject*> replaced;
    for (TDrawObject* e : entities) {
      // An entity the drawing would not let go of keeps its place whole.
      if (canvas->IsEditLocked(e)) continue;
      TDrawObjectArray parts = ExplodeEntity(*e);
      bool any = false;
      for (auto& part : parts) {
        if (!part) continue;
        canvas->AddObject(std::move(part));
        ++pieces;
        any = true;
      }
      if (!any) continue;
      replaced.push_back(e);
      ++exploded;
    }
    // The exploded entities leave in one removal of the group, so that a
    // large selection costs one pass.
    if (!replaced.empty()) {
      canvas->ClearSelection();
      for (TDrawObject* e : replaced) canvas->Selection->Add(e);
      canvas->EraseSelection();
    }
  }
  if (exploded > 0)
    Command.Message(velmo::Format("Exploded %d object(s) into %d.", {exploded, pieces}), clCmdSuccess);
  else
    Command.Message("No explodable objects in selection.", clModifyPartial);
}

void TExplodeCmd::Execute(const std::string& /*Args*/) {
  if (velmo::HasSelection(*this)) {
    ExplodeSelection(*this);
    Finish();
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects to explode:");
}

void TExplodeCmd::TextInput(const std::string& /*Text*/) {
  if (velmo::HasSelection(*this))
    ExplodeSelection(*this);
  else
    Message("No objects selected.", clCmdError);
  Finish();
}

void TExplodeCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

// ===========================================================================
// XPLODE
// ===========================================================================

TXplodeCmd::~TXplodeCmd() {
  if (GroupOpen)
    if (TCADCanvas* canvas = Canvas()) canvas->EndUndoGroup();
}

std::string TXplodeCmd::CurrentOptions() const {
  switch (Step) {
    case 1:
      return "Individually/Globally";
    case 2:
      return kObjectOptions;
    case 3:
      return kColorOptions;
    default:
      return {};
  }
}

bool TXplodeCmd::IsOwnKeyword(const std::string& Text) {
  const std::string options = CurrentOptions();
  if (options.empty()) return false;
  std::string m;
  MatchOption(m, Text, options);
  return !m.empty();
}

void TXplodeCmd::Execute(const std::string& /*Args*/) {
  if (velmo::HasSelection(*this)) {
    StartXplode();
    return;
  }
  Step = 0;
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TXplodeCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/,
                            int /*X*/, int /*Y*/) {
  if (Button != velmo::mbRight) return;
  velmo::CommandSuppressContextMenu(*this);
  TextInput("");
}

void TXplodeCmd::StartXplode() {
  Sources = velmo::SelectedEntities(*this);
  if (TCADCanvas* canvas = Canvas()) canvas->ClearSelection();
  const int n = static_cast<int>(Sources.size());
  Message(n == 1 ? std::string("1 object found.") : velmo::Format("%d objects found.", {n}), clCmdDefaultColor);
  ObjectIndex = 0;
  if (n < 2) {
    Globally = true;
    PromptObjectOption();
  } else {
    PromptMode();
  }
}

void TXplodeCmd::PromptMode() {
  Step = 1;
  InputMode = imText;
  SetPrompt("Enter an option [Individually/Globally] <Globally>:");
}

void TXplodeCmd::PromptObjectOption() {
  AllMode = UseColor = UseLayer = UseLinetype = UseLineweight = InheritFromParent = false;
  if (!Globally && ObjectIndex < static_cast<int>(Sources.size()))
    Message(velmo::Format("Object %d of %d: %s", {ObjectIndex + 1, static_cast<int>(Sources.size()),
                                                  Sources[static_cast<std::size_t>(ObjectIndex)]->TypeName()}),
            clCmdDefaultColor);
  Step = 2;
  InputMode = imText;
  SetPrompt(std::string("Enter an option [") + kObjectOptions + "] <Explode>:");
}

void TXplodeCmd::PromptColor() {
  Step = 3;
  InputMode = imText;
  SetPrompt(std::string("New color for exploded objects [") + kColorOptions + "] <BYLAYER>:");
}

void TXplodeCmd::PromptLayer() {
  Step = 5;
  InputMode = imText;
  const TCADCanvas* canvas = Canvas();
  const TLayer* current = canvas != nullptr ? canvas->GetCurrentLayer() : nullptr;
  SetPrompt("Enter new layer name for exploded objects <" + (current != nullptr ? current->Name : std::string("0")) +
            ">:");
  FreeTextPrompt = true;  // a name, blanks and letter case kept
}

void TXplodeCmd::PromptLinetype() {
  Step = 6;
  InputMode = imText;
  SetPrompt("Enter new linetype name for exploded objects <BYLAYER>:");
}

void TXplodeCmd::PromptLineweight() {
  Step = 7;
  InputMode = imText;
  SetPrompt("Enter new lineweight <BYLAYER>:");
}

void TXplodeCmd::ColorChosen(std::int32_t Color) {
  PieceColor = Color;
  UseColor = true;
  Message("Object exploded with color " + ColorToText(Color) + ".", clCmdDefaultColor);
  AfterOption();
}

void TXplodeCmd::ColorText(const std::string& Text) {
  std::int32_t color = 0;
  if (ParseColorSpec(Text, color)) {
    ColorChosen(color);
    return;
  }
  std::string msg;
  ParseColorBookColor(msg, Text, kColorError);
  Message(msg, clCmdError);
  if (Step == 4) {
    SetPrompt(Prompt);
    return;
  }
  PromptColor();
}

void TXplodeCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  std::string option;
  if (!CurrentOptions().empty()) MatchOption(option, t, CurrentOptions());
  TCADCanvas* canvas = Canvas();
  switch (Step) {
    case 0:
      if (!t.empty()) {
        SetPrompt("Select objects:");
      } else if (velmo::HasSelection(*this)) {
        StartXplode();
      } else {
        Finish();
      }
      return;
    case 1:
      if (!t.empty() && option.empty()) {
        Message("Invalid option keyword.", clCmdError);
        PromptMode();
        return;
      }
      Globally = option != "Individually";
      PromptObjectOption();
      return;
    case 2:
      if (t.empty() || option == "Explode") {
        ApplyOptions();
      } else if (option == "All") {
        AllMode = true;
        PromptColor();
      } else if (option == "Color") {
        PromptColor();
      } else if (option == "LAyer") {
        PromptLayer();
      } else if (option == "LType") {
        PromptLinetype();
      } else if (option == "LWeight") {
        PromptLineweight();
      } else if (option == "Inherit from parent block") {
        InheritFromParent = true;
        ApplyOptions();
      } else {
        Message("Invalid option keyword.", clCmdError);
        PromptObjectOption();
      }
      return;
    case 3:
      if (t.empty()) {
        ColorText("BYLAYER");
      } else if (option == "Truecolor") {
        Step = 4;
        InputMode = imText;
        SetPrompt("Red,Green,Blue:");
      } else if (option == "COlorbook") {
        std::string msg;
        if (CheckColorBook("", msg)) {
          Step = 8;
          InputMode = imText;
          SetPrompt("Enter Color Book name:");
          FreeTextPrompt = true;
        } else {
          Message(msg, clModifyPartial);
          PromptColor();
        }
      } else if (option == "BYBlock") {
        Message("Velmo objects have no ByBlock color.", clModifyPartial);
        PromptColor();
      } else {
        ColorText(option.empty() ? t : option);
      }
      return;
    case 4:
      ColorText(t);
      return;
    case 5: {
      TLayer* layer = nullptr;
      if (t.empty())
        layer = canvas != nullptr ? canvas->GetCurrentLayer() : nullptr;
      else if (canvas != nullptr)
        layer = canvas->FindLayer(t);
      if (layer == nullptr) {
        Message(velmo::Format("Cannot find layer \"%s\".", {t.empty() ? std::string("0") : t}), clCmdError);
        PromptLayer();
        return;
      }
      PieceLayer = layer;
      UseLayer = true;
      Message("Object exploded onto layer " + layer->Name + ".", clCmdDefaultColor);
      AfterOption();
      return;
    }
    case 6: {
      const std::string name = t.empty() ? std::string("ByLayer") : t;
      TCADLine probe(canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
      if (!ResolveLinetypeName(canvas, probe, name)) {
        Message(velmo::Format("Linetype \"%s\" not found. Use LINETYPE to load it.", {name}), clCmdError);
        PromptLinetype();
        return;
      }
      PieceLinetype = name;
      UseLinetype = true;
      Message("Object exploded with linetype " + name + ".", clCmdDefaultColor);
      AfterOption();
      return;
    }
    case 7: {
      std::int32_t lw = -1;
      if (!t.empty() && !StrToLineweight(t, lw)) {
        Message("A lineweight is ByLayer, ByBlock, Default or a value in millimetres from 0 to 2.11.", clCmdError);
        PromptLineweight();
        return;
      }
      PieceLineweight = lw;
      UseLineweight = true;
      Message("Object exploded with lineweight " + LineweightToStr(lw) + ".", clCmdDefaultColor);
      AfterOption();
      return;
    }
    case 8: {
      if (t.empty()) {
        PromptColor();
        return;
      }
      std::string msg;
      if (!CheckColorBook(t, msg)) {
        Message(msg, clCmdError);
        SetPrompt("Enter Color Book name:");
        FreeTextPrompt = true;
        return;
      }
      ColorBookName = t;
      Step = 9;
      SetPrompt("Enter color name:");
      FreeTextPrompt = true;
      return;
    }
    case 9: {
      if (t.empty()) {
        PromptColor();
        return;
      }
      std::int32_t color = 0;
      std::string msg;
      if (!ColorFromColorBook(ColorBookName, t, color, msg)) {
        Message(msg, clCmdError);
        SetPrompt("Enter color name:");
        FreeTextPrompt = true;
        return;
      }
      ColorChosen(color);
      return;
    }
    default:
      return;
  }
}

void TXplodeCmd::AfterOption() {
  if (AllMode) {
    if (Step == 3 || Step == 4 || Step == 9) {
      PromptLayer();
      return;
    }
    if (Step == 5) {
      PromptLinetype();
      return;
    }
    if (Step == 6) {
      PromptLineweight();
      return;
    }
  }
  ApplyOptions();
}

void TXplodeCmd::ApplyOptions() {
  if (Globally) {
    for (TDrawObject* e : Sources) ExplodeOne(*e);
    FinishXplode();
    return;
  }
  if (ObjectIndex < static_cast<int>(Sources.size())) ExplodeOne(*Sources[static_cast<std::size_t>(ObjectIndex)]);
  ++ObjectIndex;
  if (ObjectIndex < static_cast<int>(Sources.size()))
    PromptObjectOption();
  else
    FinishXplode();
}

void TXplodeCmd::ExplodeOne(TDrawObject& Entity) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TDrawObjectArray parts = ExplodeEntity(Entity);
  bool any = false;
  for (const auto& p : parts) any = any || p != nullptr;
  if (!any) {
    ++FailedCount;
    return;
  }
  if (!GroupOpen) {
    canvas->BeginUndoGroup("XPLODE");
    GroupOpen = true;
  }
  canvas->BeginUpdate();
  velmo::TScopeExit endUpdate([canvas] { canvas->EndUpdate(); });
  for (auto& part : parts) {
    if (!part) continue;
    if (InheritFromParent) {
      if (part->Color == kByBlockColor) part->Color = Entity.Color;
      if (velmo::SameTextAscii(part->Extra().CustomLinetype, "BYBLOCK")) {
        part->LineType = Entity.LineType;
        part->SetExtra(&TDrawObject::TExtra::CustomLinetype, Entity.Extra().CustomLinetype);
      }
      if (part->Lineweight == kByBlockLineweight) part->Lineweight = Entity.Lineweight;
      if (OnLayerZero(*part)) part->SetLayer(Entity.Layer);
    }
    if (UseColor) part->Color = PieceColor;
    if (UseLayer) part->SetLayer(PieceLayer);
    if (UseLinetype) ResolveLinetypeName(canvas, *part, PieceLinetype);
    if (UseLineweight) part->Lineweight = PieceLineweight;
    const double linetypeScale = part->LinetypeScale;
    TDrawObject* added = part.get();
    canvas->AddObject(std::move(part));
    added->SetLinetypeScale(linetypeScale);
    ++PieceCount;
  }
  canvas->RemoveObject(&Entity);
  ++ExplodedCount;
}

void TXplodeCmd::FinishXplode() {
  TCADCanvas* canvas = Canvas();
  if (GroupOpen && canvas != nullptr) canvas->EndUndoGroup();
  GroupOpen = false;
  if (canvas != nullptr) canvas->Invalidate();
  if (ExplodedCount > 0)
    Message(velmo::Format("Exploded %d object(s) into %d.", {ExplodedCount, PieceCount}), clCmdSuccess);
  if (FailedCount > 0) Message(velmo::Format("%d object(s) could not be exploded.", {FailedCount}), clModifyPartial);
  Finish();
}

void TXplodeCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  FinishXplode();
}
