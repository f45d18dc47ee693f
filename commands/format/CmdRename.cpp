#include "commands/format/CmdRename.h"

#include <memory>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/format/LayerText.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "core/UcsFrame.h"
#include "entities/CADBlock.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "entities/LayerFilters.h"
#include "entities/Ucs.h"
#include "render/Linetype.h"

using velmo::Format;
using velmo::SameTextAscii;
using velmo::Trim;

namespace {

constexpr TColor kRed = 255;
constexpr TColor kOrange = 0x60C0;
constexpr TColor kDefault = 0x20000000;

constexpr const char* kKindOptions =
    "Block/Dimstyle/LAyer/LType/Material/multileadeRstyle/Plotstyle/textStyle/Tablestyle/Ucs/VIew/VPort/"
    "MLinestyle/layerFilter/layerSTate";

// Every entity of the model and of every block definition.
template <class F>
void ForEachEntity(TCADCanvas* Canvas, F&& Visit) {
  for (TDrawObject* e : Canvas->Objects()) Visit(*e);
  for (TCADBlock* b : Canvas->BlockList)
    for (TDrawObject* e : b->Entities) Visit(*e);
}

void RenameIfSame(std::string& Name, const std::string& Old, const std::string& New) {
  if (SameTextAscii(Name, Old)) Name = New;
}

}  // namespace

namespace velmo {

std::vector<TEntityReferenceRenamer>& EntityReferenceRenamers() {
  static std::vector<TEntityReferenceRenamer> renamers;
  return renamers;
}

}  // namespace velmo

std::string KindName(int Kind) {
  switch (Kind) {
    case nikBlock: return "block";
    case nikDimStyle: return "dimension style";
    case nikLayer: return "layer";
    case nikTextStyle: return "text style";
    case nikLinetype: return "linetype";
    case nikMaterial: return "material";
    case nikMLeaderStyle: return "multileader style";
    case nikMultilineStyle: return "multiline style";
    case nikTableStyle: return "table style";
    case nikUcs: return "UCS";
    case nikView: return "view";
    case nikLayerFilter: return "layer filter";
    case nikLayerState: return "layer state";
    default: return "";
  }
}

bool IsProtectedName(TCADCanvas* Canvas, int Kind, const std::string& Name) {
  const auto any = [&Name](std::initializer_list<const char*> Names) {
    for (const char* n : Names)
      if (SameTextAscii(Name, n)) return true;
    return false;
  };
  switch (Kind) {
    case nikLayer: return any({"0", "DEFPOINTS"});
    case nikLinetype: {
      if (any({"ByLayer", "ByBlock", "Continuous"})) return true;
      const TLinetypeEntry* entry = Canvas != nullptr ? Canvas->DrawingVars->FindLinetype(Name) : nullptr;
      return entry != nullptr && entry->Builtin;
    }
    case nikMaterial: return any({"Default", "Global", "ByLayer", "ByBlock"});
    case nikMLeaderStyle:
    case nikMultilineStyle:
    case nikTableStyle: return any({"Standard"});
    default: return false;
  }
}

std::string FindExistingName(TCADCanvas* Canvas, int Kind, const std::string& Name) {
  if (Canvas == nullptr || Name.empty()) return {};
  TCADDrawingVars& vars = *Canvas->DrawingVars;
  switch (Kind) {
    case nikBlock: {
      const TCADBlock* b = Canvas->FindBlock(Name);
      return b != nullptr ? b->Name : std::string();
    }
    case nikDimStyle: {
      const TCADDimStyleLibrary* lib = Canvas->GetDimStyleLibrary();
      const TCADDimStyle* s = lib != nullptr ? lib->FindByName(Name) : nullptr;
      return s != nullptr ? s->Name : std::string();
    }
    case nikLayer: {
      const TLayer* l = vars.FindLayer(Name);
      return l != nullptr ? l->Name : std::string();
    }
    case nikLinetype: {
      const TLinetypeEntry* e = vars.FindLinetype(Name);
      return e != nullptr ? e->Name : std::string();
    }
    case nikMaterial: {
      const velmo::TMaterialNameHooks& materials = velmo::MaterialNameHooks();
      return materials.Find ? materials.Find(Canvas, Name) : std::string();
    }
    case nikUcs: {
      TUcsFrame frame;
      const TUcsTable* table = Canvas->GetUcsTable();
      return table != nullptr && table->TryGetFrame(Name, frame) ? frame.Name : std::string();
    }
    case nikView: {
      TCADNamedView view;
      const TCADNamedViewList& views = vars.GetNamedViews();
      return views.GetView(views.IndexOf(Name), view) ? view.Name : std::string();
    }
    case nikLayerFilter: {
      const TLayerFilter* f = vars.LayerFilters.FindByName(Name);
      return f != nullptr ? f->Name : std::string();
    }
    case nikLayerState: {
      const TCADLayerState* s = vars.LayerStates.Find(Name);
      return s != nullptr ? s->Name : std::string();
    }
    default:
      // Text, multileader, multiline and table styles join with their
      // libraries.
      return {};
  }
}

void RenameLinetypeReferences(TCADCanvas* Canvas, const std::string& Old, const std::string& New) {
  TCADDrawingVars& vars = *Canvas->DrawingVars;
  for (TLayer* layer : Canvas->GetLayers()) RenameIfSame(layer->CustomLinetype, Old, New);
  if (SameTextAscii(vars.GetCurrentLinetypeName(), Old)) vars.SetCurrentLinetypeName(New);
  ForEachEntity(Canvas, [&](TDrawObject& e) {
    if (SameTextAscii(e.Extra().CustomLinetype, Old)) e.EditExtra().CustomLinetype = New;
  });
  if (TCADDimStyleLibrary* dims = Canvas->GetDimStyleLibrary())
    for (TCADDimStyle* d : dims->Items) {
      RenameIfSame(d->DimLineType, Old, New);
      RenameIfSame(d->ExtLine1Type, Old, New);
      RenameIfSame(d->ExtLine2Type, Old, New);
    }
  for (TCADLayerState* state : vars.LayerStates.Items)
    for (TCADLayerStateLayer& record : state->Layers) RenameIfSame(record.CustomLinetype, Old, New);
}

void RenameNamedItem(TCADCanvas* Canvas, int Kind, const std::string& Old, const std::string& New) {
  if (Canvas == nullptr) return;
  TCADDrawingVars& vars = *Canvas->DrawingVars;
  switch (Kind) {
    case nikBlock:
      Canvas->RenameBlockEntry(Canvas->FindBlock(Old), New);
      break;
    case nikDimStyle:
      if (TCADDimStyleLibrary* lib = Canvas->GetDimStyleLibrary())
        if (TCADDimStyle* s = lib->FindByName(Old)) s->Name = New;
      if (SameTextAscii(vars.CurrentDimStyleName, Old)) vars.SetCurrentDimStyleName(New);
      break;
    case nikLayer:
      if (TLayer* layer = vars.FindLayer(Old)) layer->SetName(New);
      vars.LayerFilters.RenameLayerInGroups(Old, New);
      for (TCADLayerState* state : vars.LayerStates.Items) {
        RenameIfSame(state->CurrentLayer, Old, New);
        for (TCADLayerStateLayer& record : state->Layers) RenameIfSame(record.Name, Old, New);
      }
      break;
    case nikTextStyle:
      RenameIfSame(vars.CurrentTextStyleName, Old, New);
      if (TCADDimStyleLibrary* dims = Canvas->GetDimStyleLibrary())
        for (TCADDimStyle* d : dims->Items) RenameIfSame(d->TextStyleName, Old, New);
      break;
    case nikLinetype:
      if (TLinetypeEntry* entry = vars.FindLinetype(Old)) Canvas->GetLinetypeList().Rename(entry, New);
      RenameLinetypeReferences(Canvas, Old, New);
      break;
    case nikMaterial:
      if (velmo::MaterialNameHooks().Rename) velmo::MaterialNameHooks().Rename(Canvas, Old, New);
      for (TLayer* layer : Canvas->GetLayers()) RenameIfSame(layer->Material, Old, New);
      break;
    case nikMLeaderStyle:
      RenameIfSame(vars.CurrentMLeaderStyleName, Old, New);
      break;
    case nikMultilineStyle:
      RenameIfSame(vars.CurrentMultilineStyleName, Old, New);
      break;
    case nikTableStyle:
      RenameIfSame(vars.CurrentTableStyleName, Old, New);
      break;
    case nikUcs: {
      if (TUcsTable* table = Canvas->GetUcsTable()) table->Rename(Old, New);
      TUcsState& state = *Canvas->UcsState;
      if (!state.Current.Name.empty() && SameTextAscii(state.Current.Name, Old)) {
        TUcsFrame frame = state.Current;
        frame.Name = New;
        state.SetCurrent(frame, false);
      }
      break;
    }
    case nikView: {
      TCADNamedViewList& list = vars.GetNamedViews();
      TCADNamedViewArray views;
      list.GetAll(views);
      const int i = list.IndexOf(Old);
      if (i >= 0) {
        views[static_cast<std::size_t>(i)].Name = New;
        list.SetAll(views);
      }
      break;
    }
    case nikLayerFilter:
      if (TLayerFilter* f = vars.LayerFilters.FindByName(Old)) vars.LayerFilters.RenameFilter(f, New);
      break;
    case nikLayerState:
      if (TCADLayerState* s = vars.LayerStates.Find(Old)) s->Name = New;
      break;
    default:
      break;
  }
  // Entities that keep such a name of their own.
  if (!velmo::EntityReferenceRenamers().empty())
    ForEachEntity(Canvas, [&](TDrawObject& e) {
      for (const velmo::TEntityReferenceRenamer& rename : velmo::EntityReferenceRenamers()) rename(e, Kind, Old, New);
    });
  Canvas->Modified();
  Canvas->Invalidate();
}

// ===========================================================================
// TNamedRenameUndo
// ===========================================================================

TNamedRenameUndo::TNamedRenameUndo(TCADCanvas* ACanvas, int AKind, std::string AOldName, std::string ANewName)
    : Canvas(ACanvas), Kind(AKind), OldName(std::move(AOldName)), NewName(std::move(ANewName)) {}

void TNamedRenameUndo::Execute() { RenameNamedItem(Canvas, Kind, OldName, NewName); }

void TNamedRenameUndo::Undo() { RenameNamedItem(Canvas, Kind, NewName, OldName); }

// ===========================================================================
// TRenameCmd
// ===========================================================================

void TRenameCmd::Execute(const std::string& Args) {
  const std::string t = Trim(Args);
  if (!t.empty()) {
    TextInput(t);
    return;
  }
  PromptKind();
}

void TRenameCmd::PromptKind() {
  Step = 0;
  InputMode = imText;
  Message("Also: MLinestyle/layerFilter/layerSTate", kDefault);
  SetPrompt(
      "Enter object type to rename [Block/Dimstyle/LAyer/LType/Material/multileadeRstyle/Plotstyle/textStyle/"
      "Tablestyle/Ucs/VIew/VPort]:");
}

void TRenameCmd::PromptOldName() {
  Step = 1;
  InputMode = imText;
  SetPrompt("Enter old " + KindName(Kind) + " name:");
  FreeTextPrompt = true;
}

void TRenameCmd::PromptNewName() {
  Step = 2;
  InputMode = imText;
  SetPrompt("Enter new " + KindName(Kind) + " name:");
  FreeTextPrompt = true;
}

void TRenameCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (t.empty()) {
    Finish();
    return;
  }
  switch (Step) {
    case 0: {
      std::string m;
      MatchOption(m, t, kKindOptions);
      static const std::pair<const char*, int> kKinds[] = {
          {"Block", nikBlock},          {"Dimstyle", nikDimStyle},       {"LAyer", nikLayer},
          {"LType", nikLinetype},       {"Material", nikMaterial},       {"multileadeRstyle", nikMLeaderStyle},
          {"textStyle", nikTextStyle},  {"Tablestyle", nikTableStyle},   {"Ucs", nikUcs},
          {"VIew", nikView},            {"MLinestyle", nikMultilineStyle}, {"layerFilter", nikLayerFilter},
          {"layerSTate", nikLayerState}};
      for (const auto& [option, kind] : kKinds) {
        if (m != option) continue;
        Kind = kind;
        PromptOldName();
        return;
      }
      if (m == "Plotstyle") {
        Message("This drawing uses color-dependent plot styles: it has no named plot styles to rename.", kOrange);
        Finish();
      } else if (m == "VPort") {
        Message("Velmo has no named viewport configurations.", kOrange);
        Finish();
      } else {
        Message("Invalid option keyword.", kRed);
        PromptKind();
      }
      return;
    }
    case 1: CheckOldName(t); return;
    default: CheckNewName(t); return;
  }
}

void TRenameCmd::CheckOldName(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  const std::string stored = FindExistingName(canvas, Kind, Text);
  if (stored.empty()) {
    Message(Format("Cannot find %s \"%s\".", {KindName(Kind), Text}), kRed);
    PromptOldName();
    return;
  }
  if (IsProtectedName(canvas, Kind, Text)) {
    Message(Format("Cannot rename %s \"%s\".", {KindName(Kind), Text}), kRed);
    PromptOldName();
    return;
  }
  if (Kind == nikBlock) {
    const TCADBlock* block = canvas->FindBlock(Text);
    if ((block != nullptr && (block->IsAnonymous() || block->IsXref())) || Text.front() == '*') {
      Message(Format("Cannot rename block \"%s\".", {Text}), kRed);
      PromptOldName();
      return;
    }
  }
  OldName = stored;
  PromptNewName();
}

void TRenameCmd::CheckNewName(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  if (Text.find_first_of("<>/\\\":;?*|,=`") != std::string::npos) {
    Message("Invalid name.", kRed);
    PromptNewName();
    return;
  }
  if (!SameTextAscii(Text, OldName) &&
      (!FindExistingName(canvas, Kind, Text).empty() || IsProtectedName(canvas, Kind, Text))) {
    Message(Format("%s \"%s\" already exists.", {KindName(Kind), Text}), kRed);
    PromptNewName();
    return;
  }
  if (Kind == nikUcs && !TUcsTable::IsValidName(Text)) {
    Message("Invalid name.", kRed);
    PromptNewName();
    return;
  }
  if (Text == OldName) {
    Finish();
    return;
  }
  auto record = std::make_unique<TNamedRenameUndo>(canvas, Kind, OldName, Text);
  record->Execute();
  canvas->UndoManager->AddExecuted(std::move(record));
  Finish();
}
