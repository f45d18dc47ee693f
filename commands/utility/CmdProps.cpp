#include "commands/utility/CmdProps.h"

#include <array>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/Colors.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "render/Linetype.h"

namespace {

constexpr std::int32_t kByLayer = 0x1000000;
constexpr std::array<const char*, 7> kColorNames = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
constexpr std::array<const char*, 9> kLinetypeNames = {"ByLayer", "Continuous", "Dashed",  "Dotted", "DashDot",
                                                      "DashDotDot", "Center", "Phantom", "Hidden"};

bool ParseByte(const std::string& Text, int& Value) {
  return velmo::TryStrToInt(velmo::Trim(Text), Value) && Value >= 0 && Value <= 255;
}

}  // namespace

namespace velmo {

TColorBookHooks& ColorBookHooks() {
  static TColorBookHooks hooks;
  return hooks;
}

}  // namespace velmo

bool CheckColorBook(const std::string& BookName, std::string& Msg) {
  Msg.clear();
  const velmo::TColorBookHooks& books = velmo::ColorBookHooks();
  const std::string name = velmo::Trim(BookName);
  if (!books.Count || books.Count() == 0)
    Msg = "No color books are loaded.";
  else if (!name.empty() && (!books.FindBook || !books.FindBook(name)))
    Msg = velmo::Format("Color book \"%s\" not found.", {name});
  return Msg.empty();
}

bool ColorFromColorBook(const std::string& BookName, const std::string& ColorName, std::int32_t& Color,
                        std::string& Msg) {
  Color = kByLayer;
  const std::string book = velmo::Trim(BookName), color = velmo::Trim(ColorName);
  if (!CheckColorBook(BookName, Msg)) return false;
  if (book.empty()) {
    Msg = "A color book name is required.";
    return false;
  }
  const velmo::TColorBookHooks& books = velmo::ColorBookHooks();
  std::int32_t value = 0;
  if (books.Lookup && books.Lookup(book, color, value)) {
    Color = value;
    return true;
  }
  Msg = velmo::Format("Color \"%s\" not found in color book \"%s\".", {color, book});
  return false;
}

bool ParseColorSpec(const std::string& Text, std::int32_t& Color) {
  Color = kByLayer;
  const std::string u = velmo::AsciiUpper(velmo::Trim(Text));
  if (u == "BYLAYER") return true;
  if (u.find('$') != std::string::npos) {
    const std::string t = velmo::Trim(Text);
    const std::size_t dollar = t.find('$');
    const std::string book = t.substr(0, dollar), name = t.substr(dollar + 1);
    std::string msg;
    if (book.empty() || name.empty()) return false;
    return ColorFromColorBook(book, name, Color, msg);
  }
  for (std::size_t i = 0; i < kColorNames.size(); ++i) {
    if (u == kColorNames[i]) {
      Color = static_cast<std::int32_t>(ACIToRGB(static_cast<int>(i) + 1));
      return true;
    }
  }
  int index = 0;
  if (velmo::TryStrToInt(u, index)) {
    if (index < 1 || index > 255) return false;
    Color = static_cast<std::int32_t>(ACIToRGB(index));
    return true;
  }
  std::array<std::string, 3> parts;
  std::size_t start = 0, k = 0;
  for (; k < 3; ++k) {
    const std::size_t comma = u.find(',', start);
    parts[k] = u.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (k != 2) return false;  // exactly three parts
  int r = 0, g = 0, b = 0;
  if (!ParseByte(parts[0], r) || !ParseByte(parts[1], g) || !ParseByte(parts[2], b)) return false;
  Color = r + 256 * g + 65536 * b;
  return true;
}

std::string ColorToText(std::int32_t Color) {
  if (Color == kByLayer) return "BYLAYER";
  for (int i = 1; i <= 255; ++i) {
    if (static_cast<std::int32_t>(ACIToRGB(i)) != Color) continue;
    if (i <= 7) return velmo::AsciiLower(kColorNames[static_cast<std::size_t>(i) - 1]);
    return std::to_string(i);
  }
  return velmo::Format("%d,%d,%d", {Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF});
}

void ParseColorBookColor(std::string& Msg, const std::string& Text, const std::string& DefaultMsg) {
  Msg = DefaultMsg;
  const std::string t = velmo::Trim(Text);
  const std::size_t dollar = t.find('$');
  if (dollar == std::string::npos) return;
  std::int32_t color = 0;
  std::string reason;
  if (!ColorFromColorBook(t.substr(0, dollar), t.substr(dollar + 1), color, reason)) Msg = reason;
}

std::string LinetypeIndexName(int Index) {
  return Index >= 0 && Index < static_cast<int>(kLinetypeNames.size()) ? kLinetypeNames[static_cast<std::size_t>(Index)]
                                                                         : "";
}

std::string LinetypeText(const TDrawObject& Entity) {
  if (!Entity.Extra().CustomLinetype.empty()) return Entity.Extra().CustomLinetype;
  const int index = static_cast<int>(Entity.LineType);
  return index >= 0 && index < static_cast<int>(kLinetypeNames.size()) ? kLinetypeNames[static_cast<std::size_t>(index)]
                                                                         : "Continuous";
}

bool ResolveLinetypeName(TCADCanvas* Canvas, TDrawObject& Entity, const std::string& Name) {
  std::string n = velmo::Trim(Name);
  if (velmo::SameTextAscii(n, "DIVIDE")) n = "DashDotDot";
  if (velmo::SameTextAscii(n, "DOT")) n = "Dotted";
  for (std::size_t i = 0; i < kLinetypeNames.size(); ++i) {
    if (velmo::SameTextAscii(n, kLinetypeNames[i])) {
      Entity.LineType = static_cast<TLineType>(i);
      Entity.SetExtra(&TDrawObject::TExtra::CustomLinetype, std::string());
      return true;
    }
  }
  if (Canvas == nullptr) return false;
  TLinetypeEntry* entry = Canvas->DrawingVars->EnsureLinetypeLoaded(n);
  if (entry == nullptr) return false;
  Entity.LineType = ltSolid;
  Entity.SetExtra(&TDrawObject::TExtra::CustomLinetype, entry->Name);
  return true;
}

// ===========================================================================
// TObjectPropsCommand
// ===========================================================================

namespace {

std::string LayerNameOf(const TDrawObject* Entity) {
  return Entity != nullptr && Entity->Layer != nullptr ? Entity->Layer->Name : std::string();
}

// The entity joins the layer of that name when the drawing has it; otherwise
// it stays where it is.
void RestoreLayer(TCADCanvas* Canvas, TDrawObject* Entity, const std::string& Name) {
  if (Canvas == nullptr || Entity == nullptr || Name.empty()) return;
  if (TLayer* layer = Canvas->DrawingVars->FindLayer(Name)) Entity->SetLayer(layer);
}

}  // namespace

TObjectPropsCommand::TObjectPropsCommand(TCADCanvas* ACanvas, TDrawObject* AEntity)
    : Canvas(ACanvas), Entity(AEntity), State(std::make_unique<TEntityStateCommand>(AEntity)) {
  State->CaptureBefore();
  LayerBefore = LayerAfter = LayerNameOf(AEntity);
}

void TObjectPropsCommand::Execute() {
  State->Execute();
  RestoreLayer(Canvas, Entity, LayerAfter);
}

void TObjectPropsCommand::Undo() {
  State->Undo();
  RestoreLayer(Canvas, Entity, LayerBefore);
}

void TObjectPropsCommand::Description(std::string& Text) const { Text = "Change properties"; }

bool TObjectPropsCommand::ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) {
  Removed = Entity != nullptr && Match(Entity);
  return Removed;
}

std::unique_ptr<TObjectPropsCommand> CreateObjectPropsCommand(TCADCanvas* Canvas, TDrawObject* Entity) {
  return std::make_unique<TObjectPropsCommand>(Canvas, Entity);
}

void CommitObjectPropsCommand(TCommand* Command) {
  auto* record = dynamic_cast<TObjectPropsCommand*>(Command);
  if (record == nullptr) return;
  record->State->CaptureAfter();
  record->LayerAfter = LayerNameOf(record->Entity);
}

// ===========================================================================
// Typed numbers, keywords and hyperlinks
// ===========================================================================

bool ParseDecimal(const std::string& Text, double& Value) {
  std::string t = velmo::Trim(Text);
  const std::size_t comma = t.find(',');
  if (comma != std::string::npos) t[comma] = '.';
  return velmo::TryStrToFloat(t, Value);
}

bool IsKeywordAbbrev(const std::string& Input, const std::string& Keyword, int MinLen) {
  if (static_cast<int>(Input.size()) < MinLen || Input.size() > Keyword.size()) return false;
  return velmo::SameTextAscii(Input, std::string_view(Keyword).substr(0, Input.size()));
}

void ReadHyperlink(THyperlinkData& Data, const TDrawObject& Entity) {
  Data = THyperlinkData{};
  Entity.GetHyperlink(Data.Url, Data.Description, Data.SubLocation);
}

bool HasHyperlink(const THyperlinkData& Data) { return !Data.Url.empty() || !Data.SubLocation.empty(); }

void WriteHyperlink(TDrawObject& Entity, const THyperlinkData& Data) {
  Entity.SetHyperlink(Data.Url, Data.Description, Data.SubLocation);
}

// ===========================================================================
// Registration
// ===========================================================================

// In the family's order; FIELD, UPDATEFIELD and the hyperlink commands join
// after FIND with their modules.
void RegisterPropsCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("SETBYLAYER", "", "Edit", "Set the color, linetype and lineweight of objects to ByLayer",
                           CommandClassOf<TSetByLayerCmd>());
  Registry.RegisterCommand("CHPROP", "", "Edit",
                           "Change color, layer, linetype, linetype scale and lineweight of objects",
                           CommandClassOf<TChPropCmd>());
  Registry.RegisterCommand("MATCHPROP", "MA", "Edit", "Apply the properties of one object to other objects",
                           CommandClassOf<TMatchPropCmd>());
  Registry.RegisterCommand("CHANGE", "", "Edit",
                           "Change line ends, circle radius, text and blocks, or object properties",
                           CommandClassOf<TChangeCmd>());
  Registry.RegisterCommand("FIND", "", "Edit",
                           "Find text, and replace it, in texts, attributes, dimensions and tables",
                           CommandClassOf<TFindCmd>());
}
