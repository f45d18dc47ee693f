#include "mcp/McpToolsCore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "canvas/ObjectSpatialIndex.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/UcsFrame.h"
#include "entities/Layer.h"
#include "entities/Ucs.h"
#include "mcp/McpToolsCommon.h"

namespace velmo {
TMcpRenderPngHook McpRenderPngHook;
}  // namespace velmo

namespace {

const char* const kRegistryMissing = "The command registry is not available for this drawing.";

bool EqualsIgnoreCase(const std::string& A, const std::string& LowerB) {
  if (A.size() != LowerB.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char c = A[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != LowerB[i]) return false;
  }
  return true;
}

TJson CommandInfoToJson(const TCommandInfo& Info) {
  TJson o = TJson::object();
  o["name"] = Info.Name;
  o["aliases"] = Info.Aliases;
  o["category"] = Info.Category;
  o["description"] = Info.Description;
  return o;
}

// The categories as the command list walks them: sorted, the empty one first
// when there is no filter.
std::vector<std::string> CategoriesOf(TCADCommandRegistry& Registry, bool WithEmpty) {
  std::vector<std::string> categories;
  Registry.GetCategories(categories);
  if (WithEmpty) categories.insert(categories.begin(), "");
  return categories;
}

// ---- get_drawing_info -------------------------------------------------------------------------

std::string DrawingInfo(const TMcpToolContext& Context, TJson&, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TJson o = TJson::object();
  o["file"] = Context.FileName;
  o["insunits"] = canvas->GetInsUnits();
  o["units"] = InsUnitsName(canvas->GetInsUnits());
  if (TLayer* layer = canvas->GetCurrentLayer()) o["active_layer"] = layer->Name;
  o["layer_count"] = canvas->GetLayers().Count();
  o["entity_count"] = canvas->EntityList.Count();
  o["point_count"] = canvas->GetSurveyPoints().Count();
  o["surfaces"] = TJson::array();  // the drawing has no surface objects yet
  TBoundingBox box;
  if (canvas->GetDrawingExtents(box))
    o["extents"] = BoundsToJson(box);
  else
    o["extents"] = nullptr;
  AddUcsInfo(canvas, o);
  Output.SetJson(std::move(o));
  return "";
}

// ---- list_layers --------------------------------------------------------------------------------

std::string ListLayers(const TMcpToolContext& Context, TJson&, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TFPGObjectList<TLayer>& layers = canvas->GetLayers();
  TLayer* current = canvas->GetCurrentLayer();
  TJson list = TJson::array();
  for (int i = 0; i < layers.Count(); ++i) {
    TLayer* l = layers[i];
    TJson o = TJson::object();
    o["name"] = l->Name;
    o["color"] = ColorToHexText(l->Color);
    o["on"] = l->Visible;
    o["frozen"] = l->Frozen;
    o["locked"] = l->Locked;
    o["entities"] = l->Members.Count();
    o["current"] = l == current;
    list.push_back(std::move(o));
  }
  TJson result = TJson::object();
  result["layers"] = std::move(list);
  Output.SetJson(std::move(result));
  Output.Summary = std::to_string(layers.Count()) + " layers";
  return "";
}

// ---- list_entities ------------------------------------------------------------------------------

std::string ListEntities(const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TBoundingBox window;
  std::string error;
  const bool hasWindow = ReadRectArg(&Arguments, "window", window, error);
  if (!error.empty()) return error;
  const auto sel = Arguments.find("selected");
  const bool selected = sel != Arguments.end() && sel->is_boolean() && sel->get<bool>();
  const std::string type = AsciiLower(ReadStringArg(&Arguments, "type"));
  const std::string layer = AsciiLower(ReadStringArg(&Arguments, "layer"));
  const std::string name = AsciiLower(ReadStringArg(&Arguments, "name"));
  const int offset = ReadIntArg(&Arguments, "offset", 0, 0, 2147483647);
  const int limit = ReadIntArg(&Arguments, "limit", 200, 1, 2000);
  // A window over the whole drawing asks the spatial index for the
  // candidates and puts them back in drawing order, rather than walking a
  // large entity list; the overlap test below stays the judge.
  std::vector<TDrawObject*> candidates;
  const bool indexed = hasWindow && !selected;
  if (indexed) {
    TDrawObjectList found{false};
    canvas->ObjectsInRect(TBoundingBox{window.MinX, window.MinY, -1e300, window.MaxX, window.MaxY, 1e300}, &found);
    velmo::RestoreDrawOrder(found, canvas->EntityList, canvas->SpatialIndex->QueryStamp);
    candidates = found.Items();
  }
  const TDrawObjectList& source = selected ? canvas->GetSelection() : canvas->EntityList;
  const int count = indexed ? static_cast<int>(candidates.size()) : source.Count();
  TJson entities = TJson::array();
  int matched = 0, returned = 0;
  std::string text;
  for (int i = 0; i < count; ++i) {
    TDrawObject* e = indexed ? candidates[static_cast<std::size_t>(i)] : source[i];
    if (hasWindow) {
      const TBoundingBox& b = e->Bounds;
      if (b.MaxX < window.MinX || b.MinX > window.MaxX || b.MaxY < window.MinY || b.MinY > window.MaxY) continue;
    }
    if (!layer.empty() && (e->Layer == nullptr || !EqualsIgnoreCase(e->Layer->Name, layer))) continue;
    if (!type.empty()) {
      e->GetTypeName(text);
      if (!EqualsIgnoreCase(text, type)) continue;
    }
    std::string entityName;
    e->GetName(entityName);
    if (!name.empty() && !EqualsIgnoreCase(entityName, name)) continue;
    const int k = matched++;
    if (k < offset || returned >= limit) continue;
    e->GetTypeName(text);
    TJson o = TJson::object();
    o["handle"] = e->Handle;
    o["type"] = text;
    o["vertices"] = e->PointCount();
    o["extents"] = BoundsToJson(e->Bounds);
    if (e->Layer) o["layer"] = e->Layer->Name;
    if (!entityName.empty()) o["name"] = entityName;
    entities.push_back(std::move(o));
    ++returned;
  }
  TJson result = TJson::object();
  result["entities"] = std::move(entities);
  result["total_matched"] = matched;
  result["has_more"] = static_cast<std::int64_t>(offset) + returned < matched;
  Output.SetJson(std::move(result));
  Output.Summary = std::to_string(returned) + " of " + std::to_string(matched) + " entities";
  return "";
}

// ---- list_commands, get_command_help, the command reference -----------------------------------

std::string ListCommands(const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCommandRegistry* registry = CommandRegistryOf(Context.Canvas);
  if (!registry) return kRegistryMissing;
  const std::string category = ReadStringArg(&Arguments, "category");
  const std::vector<std::string> categories = CategoriesOf(*registry, category.empty());
  TJson commands = TJson::array();
  for (const auto& c : categories) {
    if (!category.empty() && !SameTextIgnoreCase(c, category)) continue;
    std::vector<std::string> names;
    registry->GetCommandsOfCategory(c, names);
    for (const auto& n : names)
      if (const TCommandInfo* info = registry->FindCommand(n)) commands.push_back(CommandInfoToJson(*info));
  }
  if (!category.empty() && commands.empty())
    return "No commands in category '" + category + "'. Categories: " + CommaText(categories);
  const std::size_t count = commands.size();
  TJson result = TJson::object();
  result["commands"] = std::move(commands);
  Output.SetJson(std::move(result));
  Output.Summary = std::to_string(count) + " commands";
  return "";
}

std::string CommandHelp(bool LookUp, const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCommandRegistry* registry = CommandRegistryOf(Context.Canvas);
  if (!registry) return kRegistryMissing;
  const std::string name = TrimText(ReadStringArg(&Arguments, "name"));
  const TCommandInfo* info = registry->FindCommand(name);
  if (!info) return "Unknown command '" + name + "'. Use list_commands to see them.";
  TJson o = CommandInfoToJson(*info);
  Output.Summary = info->Name;
  if (!name.empty() && name[0] != '-' && registry->FindCommand("-" + name) != nullptr)
    o["command_line_variant"] = "-" + AsciiUpperText(name);
  if (LookUp) {
    o["probed"] = false;
    o["waits"] = false;
    o["prompt"] = "";
    ParsePromptOptions("", o);
    o["needs_dialog"] = false;
    o["host_action"] = false;
    o["output"] = TJson::array();
    o["note"] = "How a command starts is only looked up on Windows.";
  } else {
    o["probed"] = false;
    o["note"] = "Prompts are not looked up while \"Allow AI to run commands and scripts\" is off.";
  }
  Output.SetJson(std::move(o));
  return "";
}

std::string CommandReference(const TMcpToolContext& Context, TJson&, TMcpToolOutput& Output) {
  TCADCommandRegistry* registry = CommandRegistryOf(Context.Canvas);
  if (!registry) return kRegistryMissing;
  std::vector<std::string> lines = {
      "# VELMO command reference",
      "",
      "Use with run_command_script: one input per line, exactly as typed",
      "on the VELMO command line. An empty line is Enter (ends LINE/PLINE,",
      "accepts a default, or repeats the last command). Lines starting with",
      "\";\" are comments. Point input:",
      "  x,y   x,y,z      absolute (Z defaults to the last point's Z)",
      "  @dx,dy[,dz]      relative to the last point",
      "  @dist<angle      polar, angle in degrees from +X, counter-clockwise",
      "  #N               survey point number N",
      "The decimal separator is always \".\". Commands that open a dialog wait",
      "for the user."};
  for (const auto& c : CategoriesOf(*registry, true)) {
    std::vector<std::string> names;
    registry->GetCommandsOfCategory(c, names);
    std::vector<std::string> entries;
    for (const auto& n : names) {
      const TCommandInfo* info = registry->FindCommand(n);
      if (!info) continue;
      entries.push_back(info->Aliases.empty() ? "- " + info->Name + ": " + info->Description
                                              : "- " + info->Name + " (" + info->Aliases + "): " + info->Description);
    }
    if (entries.empty()) continue;
    lines.push_back("");
    lines.push_back("## " + (c.empty() ? std::string("Other") : c));
    lines.insert(lines.end(), entries.begin(), entries.end());
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  Output.Text = std::move(text);
  return "";
}

// ---- get_view_image and zoom ------------------------------------------------------------------------

std::string ViewImage(const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  const int width = ReadIntArg(&Arguments, "width", 1280, 64, 2048);
  const int height = ReadIntArg(&Arguments, "height", 800, 64, 2048);
  TBoundingBox window;
  std::string error;
  bool hasWindow = ReadRectArg(&Arguments, "window", window, error);
  if (!error.empty()) return error;
  const std::string surface = ReadStringArg(&Arguments, "surface");
  if (!surface.empty()) {
    TDrawObject* s = FindSurfaceByName(canvas, surface);
    if (!s) return SurfaceNotFoundMessage(canvas, surface);
    window = s->Bounds;
    hasWindow = true;
  }
  const std::string background = AsciiLower(ReadStringArg(&Arguments, "background", "drawing"));
  TColor colour;
  if (background == "white")
    colour = 0xFFFFFF;
  else if (background == "drawing")
    colour = canvas->BackgroundColor;
  else
    return "background must be \"drawing\" or \"white\"";
  if (!velmo::McpRenderPngHook) return "Pictures of the drawing are not available in this VELMO process.";
  std::string png;
  TBoundingBox shown;
  if (!velmo::McpRenderPngHook(*canvas, width, height, hasWindow ? &window : nullptr, colour, png, shown))
    return "The drawing could not be rendered.";
  Output.ImageData = std::move(png);
  Output.ImageMimeType = "image/png";
  Output.Text = velmo::Format(
      "Plan view, %d x %d px. World rectangle: bottom-left (%.3f, %.3f), top-right (%.3f, %.3f); %.6g drawing units "
      "per pixel. Image y grows downward, world y grows upward.",
      {width, height, shown.MinX, shown.MinY, shown.MaxX, shown.MaxY, (shown.MaxX - shown.MinX) / width});
  Output.Summary = std::to_string(width) + " x " + std::to_string(height) + " image";
  return "";
}

std::string Zoom(const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  const std::string mode = AsciiLower(ReadStringArg(&Arguments, "mode", "extents"));
  if (mode == "extents") {
    canvas->ZoomExtents();
  } else if (mode == "window") {
    TBoundingBox w;
    std::string error;
    const bool present = ReadRectArg(&Arguments, "window", w, error);
    if (!present) return "mode \"window\" needs \"window\": {x1,y1,x2,y2}";
    if (!error.empty()) return error;
    canvas->ZoomWindow(w.MinX, w.MinY, w.MaxX, w.MaxY);
  } else if (mode == "surface") {
    const std::string name = ReadStringArg(&Arguments, "surface");
    TDrawObject* s = FindSurfaceByName(canvas, name);
    if (!s) return SurfaceNotFoundMessage(canvas, name);
    canvas->ZoomToObject(s);
  } else {
    return "mode must be \"extents\", \"window\" or \"surface\"";
  }
  Output.Summary = mode;
  Output.Text = "OK";
  return "";
}

// ---- set_ucs ----------------------------------------------------------------------------------------

// The drawing's named-UCS table replaced by a copy, as one undo step.
class TUcsTableChange : public TCommand {
 public:
  TUcsTableChange(TCADCanvas* ACanvas, std::unique_ptr<TUcsTable> AOld, std::unique_ptr<TUcsTable> ANew)
      : Canvas(ACanvas), Old(std::move(AOld)), New(std::move(ANew)) {}
  void Execute() override { Apply(*New); }
  void Undo() override { Apply(*Old); }
  void Description(std::string& Text) const override { Text = "UCS table"; }

 private:
  TCADCanvas* Canvas;
  std::unique_ptr<TUcsTable> Old;
  std::unique_ptr<TUcsTable> New;
  void Apply(const TUcsTable& T) {
    Canvas->GetUcsTable()->Assign(T);
    Canvas->UcsChanged();
  }
};

// The drawing's named-UCS table replaced by Table as one undo step (the UCS
// commands' operation; it moves to them once they exist).
void ApplyUcsTableChange(TCADCanvas* Canvas, std::unique_ptr<TUcsTable> Table) {
  auto old = std::make_unique<TUcsTable>();
  old->Assign(*Canvas->GetUcsTable());
  auto record = std::make_unique<TUcsTableChange>(Canvas, std::move(old), std::move(Table));
  record->Execute();
  Canvas->UndoManager->AddExecuted(std::move(record));
}

// Frame made current with an undo record (UCSFOLLOW's plan view joins when
// the 3-D view exists).
void SetActiveUcs(TCADCanvas* Canvas, const TUcsFrame& Frame) { Canvas->SetUcs(Frame, true); }

bool SaveOrDeleteNamedUcs(TCADCanvas* Canvas, const std::string& Name, const TUcsFrame& Frame, bool Delete) {
  auto copy = std::make_unique<TUcsTable>();
  copy->Assign(*Canvas->GetUcsTable());
  const bool ok = Delete ? copy->Delete(Name) : copy->SaveFrame(Name, Frame);
  if (!ok) return false;
  ApplyUcsTableChange(Canvas, std::move(copy));
  return true;
}

std::string SetUcs(const TMcpToolContext& Context, TJson& Arguments, TMcpToolOutput& Output) {
  TCADCanvas* canvas = Context.Canvas;
  TUcsFrame current;
  canvas->GetUcsFrame(current);
  TUcsFrame next = current;
  const std::string action = AsciiLower(ReadStringArg(&Arguments, "action", "set"));
  const std::string name = TrimText(ReadStringArg(&Arguments, "name"));
  constexpr double rad = std::numbers::pi / 180.0;
  const auto setActive = [canvas](const TUcsFrame& F) { SetActiveUcs(canvas, F); };
  const std::string noSuch = "No UCS named \"" + name + "\" (get_drawing_info lists \"named_ucs\").";
  if (action == "world") {
    TUcsFrame world;
    InitWorldUcsFrame(world);
    setActive(world);
  } else if (action == "previous") {
    if (!canvas->RestorePreviousUcs()) return "No previous UCS.";
  } else if (action == "restore") {
    TUcsFrame f;
    if (SameTextIgnoreCase(name, "WORLD")) {
      InitWorldUcsFrame(f);
    } else if (!canvas->GetUcsTable()->TryGetFrame(name, f)) {
      return noSuch;
    }
    setActive(f);
  } else if (action == "save") {
    next.Name = name;
    if (SameTextIgnoreCase(name, "WORLD") || !TUcsTable::IsValidName(name) ||
        !SaveOrDeleteNamedUcs(canvas, name, next, false))
      return "\"" + name + "\" cannot name a UCS.";
    canvas->SetUcs(next, false);
  } else if (action == "delete") {
    if (!SaveOrDeleteNamedUcs(canvas, name, next, true)) return noSuch;
    if (SameTextIgnoreCase(current.Name, name)) {
      next.Name.clear();
      canvas->SetUcs(next, false);
    }
  } else if (action == "rotate") {
    const auto a = Arguments.find("angle");
    if (a == Arguments.end() || !a->is_number()) return "\"angle\" (degrees, right-hand about the axis) is required to rotate.";
    const double angle = a->get<double>() * rad;
    const std::string axis = AsciiLower(ReadStringArg(&Arguments, "axis", "z"));
    TUcsFrame f;
    if (axis == "z")
      RotateUcsFrameAboutZ(f, current, angle);
    else if (axis == "x")
      RotateUcsFrameAboutAxis(f, current, 0, angle);
    else if (axis == "y")
      RotateUcsFrameAboutAxis(f, current, 1, angle);
    else
      return "\"axis\" must be x, y or z.";
    f.Name.clear();
    setActive(f);
  } else if (action == "set") {
    std::string error;
    TPoint3D origin = current.Origin;
    const bool hasOrigin = ReadPointArg(&Arguments, "origin", origin, error);
    if (!error.empty()) return error;
    TPoint3D xdir, ydir, xpoint, xypoint, zdir;
    const bool hasX = ReadPointArg(&Arguments, "xdir", xdir, error);
    const bool hasY = ReadPointArg(&Arguments, "ydir", ydir, error);
    const bool hasXP = ReadPointArg(&Arguments, "x_point", xpoint, error);
    const bool hasXY = ReadPointArg(&Arguments, "xy_point", xypoint, error);
    const bool hasZ = ReadPointArg(&Arguments, "zdir", zdir, error);
    if (!error.empty()) return error;
    const auto angleIt = Arguments.find("angle");
    TUcsFrame f;
    if (hasX || hasY) {
      if (!(hasX && hasY)) return "Give both \"xdir\" and \"ydir\" (WCS direction vectors).";
      if (!MakeUcsFrame(origin, xdir, ydir, f)) return "\"xdir\" and \"ydir\" must be two directions that are not parallel.";
    } else if (hasXP && hasXY) {
      if (!MakeUcsFrameFrom3Points(origin, xpoint, xypoint, f))
        return "\"origin\", \"x_point\" and \"xy_point\" must not lie on one line.";
    } else if (hasXP) {
      if (!MakeUcsFrameByXPoint(current, origin, xpoint, f))
        return "\"x_point\" must differ from the origin (seen along the UCS Z).";
    } else if (hasZ) {
      if (!MakeUcsFrameFromZAxis(origin, zdir, f)) return "\"zdir\" must not be zero.";
    } else if (angleIt != Arguments.end() && angleIt->is_number()) {
      MakeRotatedUcsFrame(f, origin, angleIt->get<double>() * rad);
    } else if (hasOrigin) {
      f = current;
      f.Origin = origin;
    } else {
      return "Give \"origin\", \"angle\", \"x_point\", \"xdir\" with \"ydir\" or \"zdir\" to define the UCS, or "
             "\"action\": world | previous | rotate | restore | save | delete.";
    }
    f.Name.clear();
    setActive(f);
  } else {
    return "\"action\" must be set, world, previous, rotate, restore, save or delete.";
  }
  canvas->Invalidate();
  TJson result = TJson::object();
  AddUcsInfo(canvas, result);
  Output.Summary = "UCS: " + result["ucs"]["name"].get<std::string>();
  Output.SetJson(std::move(result));
  return "";
}

}  // namespace

// ---- Shared operations ---------------------------------------------------------------------------------

std::string InsUnitsName(int Code) {
  static const char* const names[] = {"unitless",    "inches",      "feet",   "miles",
                                      "millimeters", "centimeters", "meters", "kilometers"};
  if (Code >= 0 && Code <= 7) return names[Code];
  return "code " + std::to_string(Code);
}

TJson UcsFrameToJson(const TUcsFrame& Frame, const std::string& Name) {
  TJson o = TJson::object();
  o["name"] = Name;
  o["origin"] = PointToJson(Frame.Origin);
  o["xdir"] = PointToJson(Frame.XAxis);
  o["ydir"] = PointToJson(Frame.YAxis);
  o["angle"] = UcsFrameXAngle(Frame) * 180.0 / std::numbers::pi;
  return o;
}

void AddUcsInfo(TCADCanvas* Canvas, TJson& Object) {
  TUcsFrame frame;
  Canvas->GetUcsFrame(frame);
  const bool world = IsWorldUcsFrame(frame);
  TJson ucs = UcsFrameToJson(frame, frame.Name.empty() && world ? std::string("WORLD") : frame.Name);
  ucs["is_world"] = world;
  ucs["planar"] = IsPlanUcsFrame(frame);
  Object["ucs"] = std::move(ucs);
  TJson named = TJson::array();
  TUcsTable* table = Canvas->GetUcsTable();
  for (int i = 0; i < table->Count(); ++i) {
    const TUcsTableEntry* entry = table->GetItem(i);
    named.push_back(UcsFrameToJson(entry->Frame, entry->Frame.Name));
  }
  Object["named_ucs"] = std::move(named);
}

void ParsePromptOptions(const std::string& Prompt, TJson& Object) {
  TJson options = TJson::array();
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = Prompt.find('[', from);
    if (open == std::string::npos) break;
    const std::size_t close = Prompt.find(']', open + 1);
    if (close == std::string::npos) break;
    const std::string group = Prompt.substr(open + 1, close - open - 1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      const std::size_t slash = group.find('/', start);
      parts.push_back(group.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    const bool letterAfter = close + 1 < Prompt.size() && std::isalpha(static_cast<unsigned char>(Prompt[close + 1]));
    if (!(parts.size() <= 1 && letterAfter))
      for (const auto& p : parts) {
        const std::string t = TrimText(p);
        if (!t.empty()) options.push_back(t);
      }
    from = close + 1;
  }
  Object["options"] = std::move(options);
  const std::size_t lt = Prompt.find('<');
  const std::size_t gt = lt == std::string::npos ? std::string::npos : Prompt.find('>', lt + 1);
  Object["default"] = gt == std::string::npos ? std::string() : Prompt.substr(lt + 1, gt - lt - 1);
}

std::string CommaText(const std::vector<std::string>& Items) {
  std::string text;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) text += ",";
    const std::string& item = Items[i];
    if (item.find_first_of(" ,\"") != std::string::npos) {
      std::string quoted = "\"";
      for (char c : item) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += quoted + "\"";
    } else {
      text += item;
    }
  }
  return text;
}

// ---- Registration ---------------------------------------------------------------------------------------

void RegisterUcsAndPlotTools(TMcpServerHost& Host) {
  const char* point = R"({"description":"WCS: {x,y,z} or [x,y,z]"})";
  const std::string schema = std::string(R"({"type":"object","properties":{)") +
                             R"("action":{"type":"string","enum":["set","world","previous","rotate","restore","save","delete"]},)"
                             R"("name":{"type":"string"},)" +
                             "\"origin\":" + point + ",\"x_point\":" + point + ",\"xy_point\":" + point +
                             ",\"xdir\":" + point + ",\"ydir\":" + point + ",\"zdir\":" + point +
                             R"(,"angle":{"type":"number"},"axis":{"type":"string","enum":["x","y","z"]}}})";
  Host.RegisterTool(
      "set_ucs",
      "Set the current UCS, like the UCS command (get_drawing_info reports it and the named ones). \"action\": set "
      "(default) | world | previous | rotate | restore | save | delete. set: \"origin\" (WCS; default the current "
      "origin) with one of \"angle\" (degrees of the X axis from world +X, Z = world Z), \"x_point\" (a WCS point on "
      "+X; with \"xy_point\" on the +Y side: the 3-point UCS), \"xdir\" + \"ydir\" (WCS vectors) or \"zdir\" "
      "(ZAxis); the origin alone moves the UCS. rotate: \"axis\" x | y | z (default z) and \"angle\" degrees about "
      "that axis of the current UCS. restore / save / delete: \"name\" of a named UCS (restore also takes WORLD); "
      "save names the current UCS. Tool coordinates stay WCS whatever the UCS; it changes what points typed through "
      "command_input mean, the grid, ortho and new dimensions. One undo step.",
      schema, SetUcs, McpToolAppValidated);
}

void RegisterCoreTools(TMcpServerHost& Host) {
  // The annotation-scale tools come first once that module exists.
  RegisterUcsAndPlotTools(Host);
  Host.RegisterTool(
      "get_drawing_info",
      "Summary of the drawing open in VELMO: file, units, active layer, entity and survey point counts, surface "
      "names, extents (WCS), the current UCS (\"ucs\": name, origin, xdir, ydir in WCS, angle in degrees, is_world, "
      "planar) and the named UCSs (\"named_ucs\").",
      R"({"type":"object","properties":{}})", DrawingInfo, McpToolReadOnly);
  Host.RegisterTool("list_layers",
                    "All layers with colour (#RRGGBB), on/frozen/locked state, entity count and which one is current.",
                    R"({"type":"object","properties":{}})", ListLayers, McpToolReadOnly);
  Host.RegisterTool(
      "get_view_image",
      "Render the drawing in plan view to a PNG so you can see it. Defaults to the user's current view. The text "
      "part gives the WCS rectangle and units per pixel. Does not change the user's view.",
      R"({"type":"object","properties":{"window":{"type":"object","description":"WCS rectangle to show","properties":{"x1":{"type":"number"},"y1":{"type":"number"},"x2":{"type":"number"},"y2":{"type":"number"}},"required":["x1","y1","x2","y2"]},"surface":{"type":"string","description":"Fit to this surface"},"width":{"type":"integer","description":"Pixels, 64-2048, default 1280"},"height":{"type":"integer","description":"Pixels, 64-2048, default 800"},"background":{"type":"string","enum":["drawing","white"],"description":"white is often easier to read"}}})",
      ViewImage, McpToolReadOnly | McpToolAppValidated);
  Host.RegisterTool(
      "zoom", "Change the user's view: to the drawing extents, a WCS window, or a surface.",
      R"({"type":"object","properties":{"mode":{"type":"string","enum":["extents","window","surface"]},"window":{"type":"object","properties":{"x1":{"type":"number"},"y1":{"type":"number"},"x2":{"type":"number"},"y2":{"type":"number"}}},"surface":{"type":"string"}},"required":["mode"]})",
      Zoom, McpToolAppValidated);
  Host.RegisterTool("list_commands", "VELMO commands with aliases, category and a one-line description.",
                    R"({"type":"object","properties":{"category":{"type":"string","description":"Only this category"}}})",
                    ListCommands, McpToolReadOnly);
  const bool lookUp = Host.AllowScripts;
  Host.RegisterTool(
      "get_command_help",
      "One command (name or alias): name, aliases, category, description and how to drive it with command_start: "
      "\"waits\" and its first \"prompt\" with the \"options\" and \"default\" of that prompt, \"needs_dialog\" (it "
      "opens a dialog, which only the user can close), \"host_action\" (the program carries it out: a window, tab or "
      "setting, no prompt), \"output\" (what it prints at the start), \"command_line_variant\" (the dialog-free -NAME "
      "command, when there is one) and a \"note\". The prompt is read by starting the command on a scratch empty "
      "drawing, never the user's; \"probed\" false means it was not started (see \"note\").",
      R"({"type":"object","properties":{"name":{"type":"string"}},"required":["name"]})",
      [lookUp](const TMcpToolContext& C, TJson& A, TMcpToolOutput& O) { return CommandHelp(lookUp, C, A, O); },
      McpToolReadOnly);
  Host.RegisterTool(
      "list_entities",
      "Find drawing entities and their handles, e.g. polylines to use as surface breaklines or boundaries. Filters: "
      "\"selected\" (only what the user has selected), type (as reported, e.g. Polyline, Line, 3DPolyline), layer, "
      "name (exact, any case), window (WCS; entities overlapping it). Each entity has \"name\" when it has one (set "
      "it with change_properties). Paged; default limit 200.",
      R"({"type":"object","properties":{"selected":{"type":"boolean"},"type":{"type":"string"},"layer":{"type":"string"},"name":{"type":"string"},"window":{"type":"object","properties":{"x1":{"type":"number"},"y1":{"type":"number"},"x2":{"type":"number"},"y2":{"type":"number"}}},"offset":{"type":"integer"},"limit":{"type":"integer"}}})",
      ListEntities, McpToolReadOnly | McpToolAppValidated);
  Host.RegisterResource("velmo://commands/reference", "command-reference", "text/markdown",
                        "All VELMO commands and the input syntax for run_command_script.", CommandReference);
  Host.RegisterResource("velmo://drawing/summary", "drawing-summary", "application/json",
                        "Same data as get_drawing_info.", DrawingInfo);
  if (Host.AllowScripts) RegisterCommandTools(Host);
}

void RegisterMcpToolModules() {
  static bool done = false;
  if (done) return;
  done = true;
  // In the order of tools/list: the survey and layer modules come before the
  // core one once they exist.
  AddToolRegistrar(RegisterCoreTools);
}
