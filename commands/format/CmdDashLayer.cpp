#include "commands/format/CmdDashLayer.h"

#include <algorithm>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/format/LayerText.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/utility/CmdProps.h"
#include "core/Colors.h"
#include "core/NamePattern.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/Linetype.h"

using velmo::Format;
using velmo::Trim;

namespace {

constexpr TColor kRed = 255;
constexpr TColor kOrange = 0x60C0;
constexpr TColor kDefault = 0x20000000;
constexpr int kPickAperture = 10;

constexpr const char* kOptions =
    "?/Make/Set/New/Rename/ON/OFF/Color/Ltype/LWeight/TRansparency/MATerial/Plot/Freeze/Thaw/LOck/Unlock/stAte/"
    "Description/rEconcile/Xref";

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

void Touch(TCADCanvas* Canvas) {
  Canvas->Modified();
  Canvas->Invalidate();
}

}  // namespace

// ===========================================================================
// TLayerExtrasUndo
// ===========================================================================

namespace {

std::vector<TLayerExtrasUndo::TEntry> TakeExtras(TCADCanvas* Canvas) {
  std::vector<TLayerExtrasUndo::TEntry> entries;
  for (const TLayer* layer : Canvas->GetLayers()) entries.push_back({layer->Name, layer->Material, layer->Unreconciled});
  return entries;
}

}  // namespace

TLayerExtrasUndo::TLayerExtrasUndo(TCADCanvas* ACanvas) : Canvas(ACanvas), Before(TakeExtras(ACanvas)) {}

bool TLayerExtrasUndo::Commit(std::unique_ptr<TLayerExtrasUndo> Record) {
  if (!Record) return false;
  Record->After = TakeExtras(Record->Canvas);
  const auto& a = Record->Before;
  const auto& b = Record->After;
  bool changed = a.size() != b.size();
  for (std::size_t i = 0; !changed && i < a.size(); ++i)
    changed = a[i].Name != b[i].Name || a[i].Material != b[i].Material || a[i].Unreconciled != b[i].Unreconciled;
  if (!changed) return false;
  TCADCanvas* canvas = Record->Canvas;
  canvas->UndoManager->AddExecuted(std::move(Record));
  canvas->Modified();
  return true;
}

void TLayerExtrasUndo::Apply(const std::vector<TEntry>& Entries) {
  for (const TEntry& e : Entries) {
    TLayer* layer = Canvas->FindLayer(e.Name);
    if (layer == nullptr) continue;
    layer->Material = e.Material;
    layer->Unreconciled = e.Unreconciled;
  }
  Touch(Canvas);
}

void TLayerExtrasUndo::Execute() { Apply(After); }

void TLayerExtrasUndo::Undo() { Apply(Before); }

// ===========================================================================
// TDashLayerCmd: steps
// ===========================================================================

TDashLayerCmd::~TDashLayerCmd() = default;

void TDashLayerCmd::Execute(const std::string&) {
  LayerUndo = std::make_unique<TLayerStateUndo>(Canvas(), "-LAYER");
  Message(Format("Current layer:  \"%s\"", {CurrentLayerName(Canvas())}), kDefault);
  GotoStep(0);
}

void TDashLayerCmd::GotoStep(int S) {
  Step = S;
  if (S == 32) return;
  InputMode = S == 4 || S == 28 ? imSelection : imText;
  const std::string current = CurrentLayerName(Canvas());
  std::string prompt;
  switch (S) {
    case 0: prompt = std::string("Enter an option [") + kOptions + "]:"; break;
    case 1: prompt = "Enter layer name(s) to list <*>:"; break;
    case 2: prompt = Format("Enter name for new layer (becomes the current layer) <%s>:", {current}); break;
    case 3: prompt = "Enter layer name to make current or <select object>:"; break;
    case 4: prompt = "Select object:"; break;
    case 5: prompt = "Enter name list for new layer(s):"; break;
    case 6: prompt = "Enter layer to rename:"; break;
    case 7: prompt = "Enter new layer name:"; break;
    case 8: prompt = "Enter name list of layer(s) to turn On:"; break;
    case 9: prompt = "Enter name list of layer(s) to turn off or <select objects>:"; break;
    case 10: prompt = Format("Really want layer %s (the CURRENT layer) off? <N>", {current}); break;
    case 11: prompt = "Enter color name or number (1-255) or [Truecolor/COlorbook]:"; break;
    case 12: prompt = "Red, Green, Blue:"; break;
    case 13: prompt = Format("Enter name list of layer(s) for color %s <%s>:", {ValueText, current}); break;
    case 14: prompt = "Enter a loaded linetype name or [?] <Continuous>:"; break;
    case 15: prompt = Format("Enter name list of layer(s) for linetype \"%s\" <%s>:", {Linetype, current}); break;
    case 16: prompt = "Enter lineweight (0.0mm - 2.11mm):"; break;
    case 17: prompt = Format("Enter name list of layer(s) for lineweight %s <%s>:", {ValueText, current}); break;
    case 18: prompt = "Enter transparency value (0-90):"; break;
    case 19: prompt = Format("Enter name list of layer(s) for transparency %d%% <%s>:", {Transparency, current}); break;
    case 20: prompt = "Enter a plotting preference [Plot/No plot] <Plot>:"; break;
    case 21: prompt = Format("Enter layer name(s) for this plot preference <%s>:", {current}); break;
    case 22: prompt = "Enter name list of layer(s) to freeze or <select objects>:"; break;
    case 23: prompt = "Enter name list of layer(s) to thaw:"; break;
    case 24: prompt = "Enter name list of layer(s) to lock or <select objects>:"; break;
    case 25: prompt = "Enter name list of layer(s) to unlock or <select objects>:"; break;
    case 26: prompt = "Enter layer description:"; break;
    case 27: prompt = "Enter name list of layer(s) to apply description or <select objects>:"; break;
    case 28: prompt = "Select objects:"; break;
    case 29: prompt = "Enter material name or [?] <Global>:"; break;
    case 30:
      prompt = Format("Enter name list of layer(s) for material \"%s\" <%s>:", {MaterialDisplayName(Material), current});
      break;
    case 31: prompt = "Enter name list of layer(s) to reconcile or [?]:"; break;
    case 33: prompt = "Enter Color Book name:"; break;
    default: prompt = "Enter color name:"; break;
  }
  SetPrompt(prompt);
  // Free text: the whole line is one answer, blanks and letter case kept. A
  // name the user gives a new layer (Make, New, Rename) is such a text: the
  // command line would otherwise upper-case it.
  if (S == 2 || S == 5 || S == 7 || S == 26 || S == 29 || S == 33 || S == 34) FreeTextPrompt = true;
}

bool TDashLayerCmd::AcceptsTokenStream() {
  if (StateCommand) return StateCommand->AcceptsTokenStream();
  return Step != 26;
}

bool TDashLayerCmd::IsOwnKeyword(const std::string& Text) {
  if (StateCommand) return StateCommand->IsOwnKeyword(Text);
  if (Step == 0) return !Matched(Text, kOptions).empty();
  return true;
}

void TDashLayerCmd::TextInput(const std::string& Text) {
  if (Step == 32) {
    if (StateCommand) StateCommand->TextInput(Text);
    SyncStateCommand();
    return;
  }
  const std::string t = Trim(Text);
  switch (Step) {
    case 0: HandleOption(t); return;
    case 1:
      ListLayers(t.empty() ? "*" : t);
      GotoStep(0);
      return;
    case 2: MakeOrSetCurrent(t.empty() ? CurrentLayerName(Canvas()) : t, true); return;
    case 3:
      if (t.empty())
        GotoStep(4);
      else
        MakeOrSetCurrent(t, false);
      return;
    case 4: GotoStep(t.empty() ? 0 : 4); return;
    case 5:
      NewLayers(t);
      GotoStep(0);
      return;
    case 6: RenameOldName(t); return;
    case 7: RenameNewName(t); return;
    case 10: {
      if (Matched(t, "Yes/No") != "Yes") {
        TLayer* current = Canvas()->GetCurrentLayer();
        PendingOff.erase(std::remove(PendingOff.begin(), PendingOff.end(), current), PendingOff.end());
      }
      const TLayerRefList layers = std::move(PendingOff);
      PendingOff.clear();
      ApplyToLayers(9, layers);
      return;
    }
    case 11: ColorAnswer(t); return;
    case 12: TrueColorAnswer(t); return;
    case 14: LinetypeAnswer(t); return;
    case 16: LineweightAnswer(t); return;
    case 18: TransparencyAnswer(t); return;
    case 20: PlotAnswer(t); return;
    case 26:
      Description = t;
      GotoStep(27);
      return;
    case 28:
      if (t.empty())
        ApplyToSelectedLayers();
      else
        GotoStep(28);
      return;
    case 29: MaterialAnswer(t); return;
    case 31:
      if (t == "?") {
        ListUnreconciled();
        GotoStep(31);
      } else {
        HandleLayerList(t);
      }
      return;
    case 33:
    case 34: ColorBookAnswer(t); return;
    default: HandleLayerList(t); return;
  }
}

void TDashLayerCmd::HandleOption(const std::string& Text) {
  if (Text.empty()) {
    FinishCommand();
    return;
  }
  const std::string m = Matched(Text, kOptions);
  if (velmo::SameTextAscii(Text, "A") || m == "stAte") {
    StartStateOption();
    return;
  }
  if (velmo::SameTextAscii(Text, "E") || m == "rEconcile") {
    GotoStep(31);
    return;
  }
  static const std::pair<const char*, int> kSteps[] = {
      {"?", 1},         {"Make", 2},   {"Set", 3},      {"New", 5},   {"Rename", 6},        {"ON", 8},
      {"OFF", 9},       {"Color", 11}, {"Ltype", 14},   {"LWeight", 16}, {"TRansparency", 18}, {"Plot", 20},
      {"Freeze", 22},   {"Thaw", 23},  {"LOck", 24},    {"Unlock", 25}, {"Description", 26},  {"MATerial", 29}};
  for (const auto& [option, step] : kSteps) {
    if (m != option) continue;
    GotoStep(step);
    return;
  }
  if (m == "Xref") {
    Message("Velmo does not load xrefs: there are no xref layer overrides to reset.", kOrange);
  } else {
    Message("Invalid option keyword.", kRed);
  }
  GotoStep(0);
}

TLayerRefList TDashLayerCmd::ResolveList(const std::string& Text) {
  TLayerRefList layers;
  std::vector<std::string> report;
  ResolveLayerList(Canvas(), Text, layers, &report);
  for (const std::string& line : report) Message(line, kRed);
  return layers;
}

void TDashLayerCmd::HandleLayerList(const std::string& Text) {
  TLayerRefList layers;
  if (Text.empty()) {
    switch (Step) {
      case 8:
      case 23:
      case 31: GotoStep(0); return;
      case 9:
      case 22:
      case 24:
      case 25:
      case 27:
        SelectStep = Step;
        GotoStep(28);
        return;
      default:
        if (TLayer* current = Canvas()->GetCurrentLayer()) layers.push_back(current);
        break;
    }
  } else {
    layers = ResolveList(Text);
  }
  ApplyOrConfirm(Step, layers);
}

void TDashLayerCmd::ApplyToSelectedLayers() {
  TCADCanvas* canvas = Canvas();
  TLayerRefList layers;
  for (const TDrawObject* e : canvas->GetSelection())
    if (e->Layer != nullptr && std::find(layers.begin(), layers.end(), e->Layer) == layers.end())
      layers.push_back(e->Layer);
  canvas->ClearSelection();
  if (layers.empty()) {
    GotoStep(0);
    return;
  }
  ApplyOrConfirm(SelectStep, layers);
}

void TDashLayerCmd::ApplyOrConfirm(int S, const TLayerRefList& Layers) {
  TLayer* current = Canvas()->GetCurrentLayer();
  if (S == 9 && current != nullptr && std::find(Layers.begin(), Layers.end(), current) != Layers.end()) {
    PendingOff = Layers;
    GotoStep(10);
    return;
  }
  ApplyToLayers(S, Layers);
}

void TDashLayerCmd::ApplyToLayers(int S, const TLayerRefList& Layers) {
  TCADCanvas* canvas = Canvas();
  std::unique_ptr<TLayerExtrasUndo> extras;
  if (S == 30 || S == 31) {
    RestartLayerUndo();
    extras = std::make_unique<TLayerExtrasUndo>(canvas);
  }
  int reconciled = 0;
  for (TLayer* layer : Layers) {
    if (S == 22 && layer == canvas->GetCurrentLayer()) {
      Message(Format("Cannot freeze layer \"%s\".  It is the CURRENT layer.", {layer->Name}), kRed);
      continue;
    }
    LayerUndo->AddLayer(layer);
    switch (S) {
      case 8: layer->SetOn(true); break;
      case 9: layer->SetOn(false); break;
      case 13:
        layer->Color = Color;
        layer->SetOn(!ColorTurnsOff);
        break;
      case 15: SetLayerLinetype(*layer, Linetype); break;
      case 17: layer->Lineweight = Lineweight; break;
      case 19: layer->SetTransparency(Transparency); break;
      case 21: layer->Printable = PlotFlag; break;
      case 22: layer->SetFrozen(true); break;
      case 23: layer->SetFrozen(false); break;
      case 24: layer->SetLocked(true); break;
      case 25: layer->SetLocked(false); break;
      case 27: layer->Description = Description; break;
      case 30: layer->Material = Material; break;
      case 31:
        if (layer->Unreconciled) {
          layer->Unreconciled = false;
          ++reconciled;
        }
        break;
      default: break;
    }
  }
  if (S == 31) Message(Format("%d layer(s) reconciled.", {reconciled}), kDefault);
  if (extras) TLayerExtrasUndo::Commit(std::move(extras));
  if (S == 9 || S == 13 || S == 22) canvas->ClearSelection();
  canvas->Modified();
  if (S == 23) {
    canvas->RegenOrQueue();
    if (canvas->IsRegenQueued())
      Message("Regen queued.", kDefault);
    else
      canvas->Invalidate();
  } else {
    canvas->Invalidate();
  }
  GotoStep(0);
}

void TDashLayerCmd::RestartLayerUndo() {
  TLayerStateUndo::Commit(std::move(LayerUndo));
  LayerUndo = std::make_unique<TLayerStateUndo>(Canvas(), "-LAYER");
}

void TDashLayerCmd::FinishCommand() {
  TLayerStateUndo::Commit(std::move(LayerUndo));
  Finish();
}

void TDashLayerCmd::Cancel() {
  if (StateCommand) {
    StateCommand->Cancel();
    StateCommand.reset();
  } else {
    Message("*Cancel*", kRed);
  }
  FinishCommand();
}

// ===========================================================================
// Listing, making, new layers, rename
// ===========================================================================

void TDashLayerCmd::ListLayers(const std::string& Pattern) {
  const TLayerRefList layers = ResolveList(Pattern);
  const char* const format = "%-25s %-22s %-12s %-19s %s";
  Message(Format(format, {"Layer name", "State", "Color", "Linetype", "Lineweight"}), kDefault);
  for (const TLayer* layer : layers) {
    std::string state = layer->Visible ? "On" : "Off";
    if (layer->Frozen) state += " Frozen";
    if (layer->Locked) state += " Locked";
    if (!layer->Printable) state += " No plot";
    Message(Format(format, {"\"" + layer->Name + "\"", state, LayerColorText(layer->Color),
                            "\"" + LayerLinetypeText(*layer) + "\"", LineweightText(layer->Lineweight)}),
            kDefault);
  }
  Message(Format("Current layer:  \"%s\"", {CurrentLayerName(Canvas())}), kDefault);
}

void TDashLayerCmd::MakeOrSetCurrent(const std::string& Name, bool Create) {
  TCADCanvas* canvas = Canvas();
  TLayer* layer = canvas->FindLayer(Name);
  if (layer != nullptr && layer->Frozen) {
    Message(Format("Cannot set frozen layer \"%s\" current.", {layer->Name}), kRed);
    GotoStep(0);
    return;
  }
  if (layer != nullptr && !layer->Visible) {
    LayerUndo->AddLayer(layer);
    layer->SetOn(true);
  }
  if (layer == nullptr && !Create) {
    Message(Format("Cannot find layer \"%s\".", {Name}), kRed);
    GotoStep(3);
    return;
  }
  if (layer == nullptr) {
    if (!IsValidLayerName(Name)) {
      Message("Invalid layer name.", kRed);
      GotoStep(2);
      return;
    }
    layer = canvas->GetOrCreateLayer(Name);
    layer->Color = static_cast<std::int32_t>(ACIToRGB(7));
    LayerUndo->AddNewLayer(layer);
  }
  LayerUndo->CaptureCurrentLayer();
  canvas->SetCurrentLayer(layer);
  Touch(canvas);
  GotoStep(0);
}

void TDashLayerCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Step != 4 || Button != velmo::mbLeft) return;
  TDrawObject* e = Canvas()->PickObjectAt(TPoint{X, Y}, kPickAperture);
  if (e == nullptr || e->Layer == nullptr) {
    GotoStep(4);
    return;
  }
  MakeOrSetCurrent(e->Layer->Name, false);
}

void TDashLayerCmd::NewLayers(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  for (const std::string& name : velmo::SplitNameList(Text)) {
    if (!IsValidLayerName(name)) {
      Message(Format("Invalid layer name \"%s\".", {name}), kRed);
    } else if (canvas->FindLayer(name) != nullptr) {
      Message(Format("Layer \"%s\" already exists.", {name}), kOrange);
    } else {
      TLayer* layer = canvas->GetOrCreateLayer(name);
      layer->Color = static_cast<std::int32_t>(ACIToRGB(7));
      LayerUndo->AddNewLayer(layer);
    }
  }
  canvas->Modified();
}

void TDashLayerCmd::RenameOldName(const std::string& Text) {
  if (Text.empty()) {
    GotoStep(0);
    return;
  }
  TLayer* layer = Canvas()->FindLayer(Text);
  if (layer == nullptr) {
    Message(Format("Cannot find layer \"%s\".", {Text}), kRed);
    GotoStep(6);
    return;
  }
  if (velmo::SameTextAscii(layer->Name, "0")) {
    Message("Cannot rename layer \"0\".", kRed);
    GotoStep(0);
    return;
  }
  RenameLayer = layer;
  GotoStep(7);
}

void TDashLayerCmd::RenameNewName(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  if (Text.empty() || RenameLayer == nullptr) {
    RenameLayer = nullptr;
    GotoStep(0);
    return;
  }
  if (!IsValidLayerName(Text)) {
    Message("Invalid layer name.", kRed);
    GotoStep(7);
    return;
  }
  const TLayer* other = canvas->FindLayer(Text);
  if (other != nullptr && other != RenameLayer) {
    Message(Format("Layer \"%s\" already exists.", {Text}), kRed);
    GotoStep(7);
    return;
  }
  LayerUndo->AddLayer(RenameLayer);
  RenameLayer->SetName(Text);
  RenameLayer = nullptr;
  Touch(canvas);
  GotoStep(0);
}

void TDashLayerCmd::ListUnreconciled() {
  bool any = false;
  for (const TLayer* layer : Canvas()->GetLayers()) {
    if (!layer->Unreconciled) continue;
    if (!any) Message("Unreconciled layers:", kDefault);
    any = true;
    Message("  \"" + layer->Name + "\"", kDefault);
  }
  if (!any) Message("No unreconciled layers.", kDefault);
}

// ===========================================================================
// The nested layer-state command
// ===========================================================================

void TDashLayerCmd::StartStateOption() {
  RestartLayerUndo();
  // The layer-state manager is the registry's -LAYERSTATE command; without
  // it the option says so and the option prompt returns.
  const TCommandInfo* info =
      Context != nullptr && Context->Registry != nullptr ? Context->Registry->FindCommand("-LAYERSTATE") : nullptr;
  if (info == nullptr || !info->CommandClass) {
    Message("Layer states are not available: the LAYERSTATE command is not loaded.", kRed);
    GotoStep(0);
    return;
  }
  Step = 32;
  StateCommand = info->CommandClass(Context);
  StateCommand->Execute("");
  SyncStateCommand();
}

void TDashLayerCmd::SyncStateCommand() {
  if (!StateCommand || StateCommand->Finished) {
    StateCommand.reset();
    GotoStep(0);
    return;
  }
  InputMode = imText;
  const bool freeText = StateCommand->FreeTextPrompt;
  SetPrompt(StateCommand->Prompt);
  FreeTextPrompt = freeText;
}

// ===========================================================================
// Value options
// ===========================================================================

void TDashLayerCmd::ColorAnswer(const std::string& Text) {
  if (Text.empty()) {
    GotoStep(11);
    return;
  }
  const std::string m = Matched(Text, "Truecolor/COlorbook");
  if (m == "Truecolor") {
    GotoStep(12);
    return;
  }
  if (m == "COlorbook") {
    std::string msg;
    if (CheckColorBook("", msg)) {
      GotoStep(33);
    } else {
      Message(msg, kOrange);
      GotoStep(11);
    }
    return;
  }
  std::string t = Text;
  ColorTurnsOff = !t.empty() && t.front() == '-';
  if (ColorTurnsOff) t.erase(0, 1);
  std::int32_t color = 0;
  const std::string u = velmo::AsciiUpper(Trim(t));
  if (u == "BYLAYER" || u == "BYBLOCK" || !ParseColorSpec(t, color)) {
    std::string msg;
    ParseColorBookColor(msg, t,
                        "A color is a name (red, yellow, green, cyan, blue, magenta, white) or a number from 1 to 255.");
    Message(msg, kRed);
    GotoStep(11);
    return;
  }
  Color = color;
  ValueText = LayerColorText(color);
  GotoStep(13);
}

void TDashLayerCmd::TrueColorAnswer(const std::string& Text) {
  std::int32_t color = 0;
  if (Text.find(',') == std::string::npos || !ParseColorSpec(Text, color)) {
    Message("Requires three integers from 0 to 255, separated by commas.", kRed);
    GotoStep(12);
    return;
  }
  Color = color;
  ColorTurnsOff = false;
  ValueText = LayerColorText(color);
  GotoStep(13);
}

void TDashLayerCmd::ColorBookAnswer(const std::string& Text) {
  if (Text.empty()) {
    GotoStep(11);
    return;
  }
  std::string msg;
  if (Step == 33) {
    if (CheckColorBook(Text, msg)) {
      ColorBook = Text;
      GotoStep(34);
    } else {
      Message(msg, kRed);
      GotoStep(33);
    }
    return;
  }
  std::int32_t color = 0;
  if (!ColorFromColorBook(ColorBook, Text, color, msg)) {
    Message(msg, kRed);
    GotoStep(34);
    return;
  }
  Color = color;
  ColorTurnsOff = false;
  ValueText = LayerColorText(color);
  GotoStep(13);
}

void TDashLayerCmd::LinetypeAnswer(const std::string& Text) {
  if (Text == "?") {
    ListLinetypes();
    GotoStep(14);
    return;
  }
  const std::string name = ResolveLinetypeName(Canvas(), Text.empty() ? std::string("Continuous") : Text);
  if (name.empty()) {
    Message(Format("Linetype \"%s\" not found. Use the LINETYPE command to load it.", {Text}), kRed);
    GotoStep(14);
    return;
  }
  Linetype = name;
  GotoStep(15);
}

void TDashLayerCmd::ListLinetypes() {
  for (int i = 1; i <= 8; ++i) Message("  " + LinetypeIndexName(i), kDefault);
  for (const TLinetypeEntry* entry : Canvas()->GetLinetypeList())
    if (entry != nullptr) Message("  " + entry->Name, kDefault);
}

void TDashLayerCmd::LineweightAnswer(const std::string& Text) {
  std::string u = velmo::AsciiUpper(Text);
  if (u.size() > 2 && u.ends_with("MM")) u.erase(u.size() - 2);
  double v = 0.0;
  if (!TryParseNumber(u, v) || v < 0.0 || v > 2.11) {
    Message("Invalid lineweight.", kRed);
    GotoStep(16);
    return;
  }
  Lineweight = SnapToStandardLineweight(static_cast<std::int32_t>(velmo::RoundHalfEven(v * 100.0)));
  ValueText = LineweightText(Lineweight);
  GotoStep(17);
}

void TDashLayerCmd::TransparencyAnswer(const std::string& Text) {
  int value = 0;
  if (!velmo::TryStrToInt(Text, value) || value < 0 || value > 90) {
    Message("Requires an integer between 0 and 90.", kRed);
    GotoStep(18);
    return;
  }
  Transparency = value;
  GotoStep(19);
}

void TDashLayerCmd::PlotAnswer(const std::string& Text) {
  const std::string m = Text.empty() ? std::string("Plot") : Matched(Text, "Plot/No plot");
  if (m.empty()) {
    Message("Invalid option keyword.", kRed);
    GotoStep(20);
    return;
  }
  PlotFlag = m == "Plot";
  GotoStep(21);
}

void TDashLayerCmd::MaterialAnswer(const std::string& Text) {
  const velmo::TMaterialNameHooks& materials = velmo::MaterialNameHooks();
  if (Text == "?") {
    Message("Materials:", kDefault);
    Message("  \"Global\"", kDefault);
    if (materials.List)
      for (const std::string& name : materials.List(Canvas())) Message("  \"" + name + "\"", kDefault);
    GotoStep(29);
    return;
  }
  if (Text.empty() || velmo::SameTextAscii(Text, "Global")) {
    Material.clear();
    GotoStep(30);
    return;
  }
  const std::string found = materials.Find ? materials.Find(Canvas(), Text) : std::string();
  if (found.empty()) {
    Message(Format("Cannot find material \"%s\".", {Text}), kRed);
    GotoStep(29);
    return;
  }
  Material = found;
  GotoStep(30);
}
