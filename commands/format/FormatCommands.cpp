#include "commands/format/FormatCommands.h"

#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/format/CmdDashLayer.h"
#include "commands/format/CmdDashLinetype.h"
#include "commands/format/CmdRename.h"
#include "commands/format/LayerText.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/Colors.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/Layer.h"

using velmo::Format;

namespace velmo {
std::function<void(TCADCanvas* Canvas)> ShowLayersFormProc;
std::function<void(TCADCanvas* Canvas)> ShowLinetypesFormProc;
}  // namespace velmo

namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 0x008000;
constexpr TColor kOrange = 0x60C0;

bool HostHandles(const TCommandContext* Context, const std::string& Action) {
  return Context != nullptr && Context->OnHostAction && Context->OnHostAction(Action);
}

// The style commands: their own handler, else the host's action, else the
// note.
void RunStyleDialog(TCADCommand& Command, const TCommandHostHandler& Handler, const std::string& Action,
                    const std::string& Note) {
  if (Handler)
    Handler();
  else if (!HostHandles(Command.Context, Action))
    Command.Message(Note, kOrange);
  Command.Finish();
}

}  // namespace

void RegisterFormatCommands(TCADCommandRegistry& Registry) {
  const std::string rename = "Rename a block, dimension style, layer or text style";
  Registry.RegisterCommand("-RENAME", "", "Format", rename, CommandClassOf<TRenameCmd>());
  Registry.RegisterCommand("RENAME", "", "Format", rename, CommandClassOf<TRenameCmd>());
  Registry.RegisterCommand("LAYER", "LA,LAYERS", "Format", "Open layers dialog", CommandClassOf<TLayersCmd>());
  Registry.RegisterCommand("MAKELAYER", "", "Format", "Create a layer: MAKELAYER name [color]",
                           CommandClassOf<TMakeLayerCmd>());
  Registry.RegisterCommand("CURRENTLAYER", "CLAYER", "Format", "Set the active layer: CURRENTLAYER name",
                           CommandClassOf<TCurrentLayerCmd>());
  Registry.RegisterCommand("-LAYER", "-LA", "Format", "Layers and their properties at the command line",
                           CommandClassOf<TDashLayerCmd>());
  Registry.RegisterCommand("LINETYPE", "LT,LINETYPES", "Format", "Open linetypes dialog",
                           CommandClassOf<TLinetypesCmd>());
  Registry.RegisterCommand("-LINETYPE", "", "Format", "Linetypes at the command line: ?/Create/Load/Set",
                           CommandClassOf<TDashLinetypeCmd>());
  Registry.RegisterCommand("STYLE", "ST,TEXTSTYLE", "Format", "Open text styles dialog",
                           CommandClassOf<TTextStyleCmd>());
  Registry.RegisterCommand("DIMSTYLE", "D", "Format", "Open dimension styles dialog", CommandClassOf<TDimStyleCmd>());
  Registry.RegisterCommand("POINTSTYLE", "", "Format", "Open point style dialog", CommandClassOf<TPointStyleCmd>());
  Registry.RegisterCommand("PLOTSTYLE", "", "Format", "Open plot style dialog", CommandClassOf<TPlotStyleCmd>());
  Registry.RegisterCommand("PROPERTIES", "PR", "Format", "Toggle properties panel", CommandClassOf<TPropertiesCmd>());
}

void TLayersCmd::Execute(const std::string&) {
  if (velmo::ShowLayersFormProc)
    velmo::ShowLayersFormProc(Canvas());
  else
    Message("LAYER: dialog not available", kOrange);
  Finish();
}

void TLinetypesCmd::Execute(const std::string&) {
  if (velmo::ShowLinetypesFormProc)
    velmo::ShowLinetypesFormProc(Canvas());
  else
    Message("LINETYPE: dialog not available", kOrange);
  Finish();
}

std::int32_t ParseMakeLayerColor(const std::string& Text, bool& Unrecognised) {
  Unrecognised = false;
  const std::string t = velmo::AsciiUpper(velmo::Trim(Text));
  int index = 7;
  int number = 0;
  if (t.empty()) {
    index = 7;
  } else if (velmo::TryStrToInt(t, number)) {
    if (number >= 1 && number <= 255)
      index = number;
    else
      Unrecognised = true;
  } else {
    static const std::pair<const char*, int> kNames[] = {{"RED", 1},     {"YELLOW", 2},  {"GREEN", 3}, {"CYAN", 4},
                                                         {"BLUE", 5},    {"MAGENTA", 6}, {"WHITE", 7}, {"BLACK", 7}};
    Unrecognised = true;
    for (const auto& [name, i] : kNames)
      if (t == name) {
        index = i;
        Unrecognised = false;
      }
  }
  return static_cast<std::int32_t>(ACIToRGB(index));
}

void TMakeLayerCmd::Execute(const std::string& Args) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Args);
  if (tokens.empty()) {
    Message("Usage: MAKELAYER name [color]", kRed);
    Finish();
    return;
  }
  const std::string name = tokens[0];
  if (canvas->FindLayer(name) != nullptr) {
    Message(Format("Layer \"%s\" already exists.", {name}), kOrange);
    Finish();
    return;
  }
  // A name a layer may not carry (a wildcard pattern among them) is refused,
  // not made into a layer no name list could address.
  if (!IsValidLayerName(name)) {
    Message(Format("Invalid layer name \"%s\".", {name}), kRed);
    Finish();
    return;
  }
  std::int32_t color = static_cast<std::int32_t>(ACIToRGB(7));
  if (tokens.size() > 1) {
    bool unrecognised = false;
    color = ParseMakeLayerColor(tokens[1], unrecognised);
    if (unrecognised) Message(Format("Unrecognised colour \"%s\" \xE2\x80\x94 using white.", {tokens[1]}), kOrange);
  }
  TLayer* layer = canvas->GetOrCreateLayer(name);
  layer->Color = color;
  canvas->Modified();
  canvas->Invalidate();
  Message(Format("Layer \"%s\" created.", {name}), kGreen);
  Finish();
}

void TCurrentLayerCmd::Execute(const std::string& Args) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  std::string name = velmo::Trim(Args);
  if (name.empty()) {
    Message("Usage: CURRENTLAYER name", kRed);
    Finish();
    return;
  }
  if (name.size() > 1 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  TLayer* layer = canvas->FindLayer(name);
  if (layer == nullptr)
    Message(Format("Layer \"%s\" not found.", {name}), kRed);
  else if (layer->Frozen)
    Message(Format("Layer \"%s\" is frozen \xE2\x80\x94 cannot be the current layer.", {name}), kRed);
  else {
    canvas->SetCurrentLayer(layer);
    Message(Format("Current layer: \"%s\".", {name}), kGreen);
  }
  Finish();
}

void TTextStyleCmd::Execute(const std::string&) {
  RunStyleDialog(*this, Context != nullptr ? Context->OnTextStyle : nullptr, "TextStyle",
                 "TEXTSTYLE: dialog not available");
}

void TDimStyleCmd::Execute(const std::string&) {
  if (Context != nullptr && Context->OnDimStyle)
    Context->OnDimStyle();
  else
    Message("DIMSTYLE: dialog not available", kOrange);
  Finish();
}

void TPointStyleCmd::Execute(const std::string&) {
  RunStyleDialog(*this, Context != nullptr ? Context->OnPointStyle : nullptr, "PointStyle",
                 "POINTSTYLE: dialog not available");
}

void TPlotStyleCmd::Execute(const std::string&) {
  RunStyleDialog(*this, Context != nullptr ? Context->OnPlotStyle : nullptr, "PlotStyle",
                 "PLOTSTYLE: dialog not available");
}

void TPropertiesCmd::Execute(const std::string&) {
  Finish();
  if (!HostHandles(Context, "Properties")) Message("PROPERTIES: use View menu or Ctrl+1", kOrange);
}
