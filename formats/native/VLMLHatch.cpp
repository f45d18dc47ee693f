#include "formats/native/VLMLHatch.h"

#include <algorithm>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"

namespace {

using velmo::DomFloatText;
using velmo::StreamAppendAttr;

bool HasNonZeroBulge(const TCADHatch& Hatch) {
  return std::any_of(Hatch.Bulges.begin(), Hatch.Bulges.end(), [](double b) { return b != 0.0; });
}

bool HasOptions(const TCADHatch& Hatch) {
  return Hatch.Associative || Hatch.HatchDouble || Hatch.PatternType != 1 || Hatch.Style != 1 ||
         Hatch.PatternOrigin.X != 0.0 || Hatch.PatternOrigin.Y != 0.0;
}

// The attribute lists of the children that are alike in both forms, as
// (name, text) pairs in writing order; texts are unescaped.
using TAttrs = std::vector<std::pair<const char*, std::string>>;

TAttrs PatternAttrs(const THatchPatternDef& Def) {
  TAttrs a{{"name", Def.Name}};
  if (!Def.Description.empty()) a.emplace_back("desc", Def.Description);
  return a;
}

TAttrs PatternLineAttrs(const THatchPatternLine& L) {
  TAttrs a{{"a", DomFloatText(L.Angle)},
           {"ox", DomFloatText(L.OriginX)},
           {"oy", DomFloatText(L.OriginY)},
           {"dx", DomFloatText(L.DeltaX)},
           {"dy", DomFloatText(L.DeltaY)}};
  if (!L.Dashes.empty()) a.emplace_back("dashes", FormatNumberList(L.Dashes));
  return a;
}

TAttrs GradientAttrs(const TCADHatch& H) {
  return {{"name", H.GradientName},
          {"angle", DomFloatText(H.GradientAngle)},
          {"shift", DomFloatText(H.GradientShift)},
          {"single", H.GradientSingleColor ? "true" : "false"},
          {"tint", DomFloatText(H.GradientTint)},
          {"color2", ColorToAttrText(H.GradientColor2)}};
}

TAttrs OptionAttrs(const TCADHatch& H) {
  return {{"associative", H.Associative ? "true" : "false"}, {"double", H.HatchDouble ? "true" : "false"},
          {"patternType", velmo::IntToStr(H.PatternType)},   {"style", velmo::IntToStr(H.Style)},
          {"originX", DomFloatText(H.PatternOrigin.X)},      {"originY", DomFloatText(H.PatternOrigin.Y)}};
}

pugi::xml_node DomChild(pugi::xml_node Parent, const char* Name, const TAttrs& Attrs) {
  pugi::xml_node e = Parent.append_child(Name);
  for (const auto& [name, text] : Attrs) DomSetAttr(e, name, text);
  return e;
}

// `<Name a="…" …` with every text escaped; the caller closes the tag.
std::string StreamTag(std::string_view Name, const TAttrs& Attrs) {
  std::string line = "<";
  line += Name;
  for (const auto& [name, text] : Attrs) StreamAppendAttr(line, name, XmlEscapeText(text));
  return line;
}

// Element children named exactly Name, in document order.
template <class F>
void ForEachChild(pugi::xml_node Parent, const char* Name, F&& Use) {
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::string_view(c.name()) == Name) Use(c);
}

}  // namespace

// --- Number lists and the named pattern -----------------------------------------------

std::string FormatNumberList(const std::vector<double>& Values) {
  std::string text;
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if (i > 0) text += ',';
    text += DomFloatText(Values[i]);
  }
  return text;
}

std::vector<double> ParseNumberList(std::string_view Text) {
  std::vector<double> values;
  std::size_t start = 0;
  while (start <= Text.size()) {
    std::size_t comma = Text.find(',', start);
    if (comma == std::string_view::npos) comma = Text.size();
    double v = 0.0;
    if (velmo::TryStrToFloat(velmo::TrimView(Text.substr(start, comma - start)), v)) values.push_back(v);
    start = comma + 1;
  }
  return values;
}

void ApplyNamedHatchPattern(TCADHatch& Hatch, std::string_view Name, std::int32_t Measurement, double Scale,
                            double Angle) {
  Hatch.EditExtra().FillPatternName = std::string(Name);
  Hatch.EditExtra().FillScale = Scale;
  Hatch.EditExtra().FillAngle = Angle;
  Hatch.ResolvePattern(Measurement);
}

// --- DOM form ---------------------------------------------------------------------------

void WriteHatchPatternChild(pugi::xml_node Element, TCADHatch& Hatch) {
  if (!Hatch.PatternDef) return;
  pugi::xml_node pattern = DomChild(Element, "HatchPattern", PatternAttrs(*Hatch.PatternDef));
  for (const THatchPatternLine& line : Hatch.PatternDef->Lines)
    DomChild(pattern, "PatternLine", PatternLineAttrs(line));
}

void WriteHatchExtraChildren(pugi::xml_node Element, TCADHatch& Hatch) {
  if (HasNonZeroBulge(Hatch)) DomChild(Element, "HatchBulges", {{"values", FormatNumberList(Hatch.Bulges)}});
  if (Hatch.LoopCount() > 0) {
    pugi::xml_node islands = DomChild(Element, "HatchIslands", {{"mode", velmo::IntToStr(Hatch.IslandMode)}});
    for (const TPoint3DArray& loop : Hatch.Loops) {
      pugi::xml_node island = islands.append_child("HatchIsland");
      for (const TPoint3D& p : loop) DomWritePointChild(island, "V", p);
    }
  }
  if (!Hatch.GradientName.empty()) DomChild(Element, "HatchGradient", GradientAttrs(Hatch));
  if (HasOptions(Hatch)) DomChild(Element, "HatchOptions", OptionAttrs(Hatch));
}

void WriteHatchElement(pugi::xml_node Element, TCADHatch& Hatch) {
  DomSetAttr(Element, "type", "Hatch");
  DomWritePoints(Element, Hatch, false);
  WriteHatchPatternChild(Element, Hatch);
  WriteHatchExtraChildren(Element, Hatch);
}

namespace velmo {

void ReadHatchInto(pugi::xml_node Element, TCADHatch& Hatch) {
  DomReadPoints(Element, Hatch, false);

  if (const pugi::xml_node bulges = DomFindChild(Element, "HatchBulges")) {
    const std::vector<double> values = ParseNumberList(DomGetAttr(bulges, "values", ""));
    Hatch.SetBulgeCount(Hatch.PointCount());
    for (int i = 0; i < Hatch.BulgeCount(); ++i)
      Hatch.SetBulge(i, static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0);
  }

  if (const pugi::xml_node islands = DomFindChild(Element, "HatchIslands")) {
    Hatch.IslandMode = std::clamp(DomGetInt(islands, "mode", 0), 0, 2);
    TPoint3DArrayOfArray loops;
    ForEachChild(islands, "HatchIsland", [&](pugi::xml_node island) {
      TPoint3DArray loop;
      ForEachChild(island, "V", [&](pugi::xml_node v) { loop.push_back(DomReadPointAttrs(v)); });
      loops.push_back(std::move(loop));
    });
    Hatch.SetLoops(loops, static_cast<int>(loops.size()));
  }

  if (const pugi::xml_node g = DomFindChild(Element, "HatchGradient")) {
    Hatch.GradientName = DomGetAttr(g, "name", "LINEAR");
    Hatch.GradientAngle = DomGetFloat(g, "angle", 0.0);
    Hatch.GradientShift = DomGetFloat(g, "shift", 0.0);
    Hatch.GradientSingleColor = DomGetBool(g, "single", false);
    Hatch.GradientTint = DomGetFloat(g, "tint", 0.0);
    Hatch.GradientColor2 = ColorFromAttrText(DomGetAttr(g, "color2", "000000"));
  }

  if (const pugi::xml_node o = DomFindChild(Element, "HatchOptions")) {
    Hatch.Associative = DomGetBool(o, "associative", false);
    Hatch.HatchDouble = DomGetBool(o, "double", false);
    Hatch.PatternType = DomGetInt(o, "patternType", 1);
    Hatch.Style = DomGetInt(o, "style", 1);
    Hatch.SetPatternOrigin(TPoint3D{DomGetFloat(o, "originX", 0.0), DomGetFloat(o, "originY", 0.0), 0.0});
  }

  if (const pugi::xml_node p = DomFindChild(Element, "HatchPattern")) {
    // The stored definition is kept as it is; no lookup takes place. Its
    // families are bounded as those of a pattern file are.
    std::unique_ptr<THatchPatternDef> def = THatchPatternDef::Create();
    def->Name = DomGetAttr(p, "name", "");
    def->Description = DomGetAttr(p, "desc", "");
    ForEachChild(p, "PatternLine", [&](pugi::xml_node l) {
      if (def->LineCount >= MaxPatternFamilies) return;
      THatchPatternLine line;
      line.Angle = DomGetFloat(l, "a", 0.0);
      line.OriginX = DomGetFloat(l, "ox", 0.0);
      line.OriginY = DomGetFloat(l, "oy", 0.0);
      line.DeltaX = DomGetFloat(l, "dx", 0.0);
      line.DeltaY = DomGetFloat(l, "dy", 0.0);
      line.Dashes = ParseNumberList(DomGetAttr(l, "dashes", ""));
      if (line.Dashes.size() > static_cast<std::size_t>(MaxPatternDashes)) return;
      def->AddLine(line);
    });
    Hatch.SetPatternDef(std::move(def));
  } else {
    std::string name = DomGetAttr(Element, "hatchPatternName", "");
    if (name.empty()) name = DomGetAttr(Element, "hatchPattern", "");
    ApplyNamedHatchPattern(Hatch, name, Hatch.GetMeasurement(), DomGetFloat(Element, "hatchScale", 1.0),
                           DomGetFloat(Element, "hatchAngle", 0.0));
  }
  Hatch.UpdateBounds();
}

}  // namespace velmo

std::unique_ptr<TCADHatch> ReadHatchElement(pugi::xml_node Element, TCADCanvas* Owner) {
  auto hatch = std::make_unique<TCADHatch>(Owner);
  velmo::ReadHatchInto(Element, *hatch);
  return hatch;
}

// --- Streamed form ------------------------------------------------------------------------

void EmitHatchPatternChild(velmo::TVLMLTextWriter& Out, TCADHatch& Hatch) {
  if (!Hatch.PatternDef) return;
  Out.WriteLine(StreamTag("HatchPattern", PatternAttrs(*Hatch.PatternDef)) + ">");
  for (const THatchPatternLine& line : Hatch.PatternDef->Lines)
    Out.WriteLine(StreamTag("PatternLine", PatternLineAttrs(line)) + "/>");
  Out.WriteLine("</HatchPattern>");
}

void EmitHatchExtraChildren(velmo::TVLMLTextWriter& Out, TCADHatch& Hatch) {
  if (HasNonZeroBulge(Hatch))
    Out.WriteLine(StreamTag("HatchBulges", {{"values", FormatNumberList(Hatch.Bulges)}}) + "/>");
  if (Hatch.LoopCount() > 0) {
    Out.WriteLine(StreamTag("HatchIslands", {{"mode", velmo::IntToStr(Hatch.IslandMode)}}) + ">");
    for (const TPoint3DArray& loop : Hatch.Loops) {
      Out.WriteLine("<HatchIsland>");
      for (const TPoint3D& p : loop) StreamWritePointChild(Out, "V", p);
      Out.WriteLine("</HatchIsland>");
    }
    Out.WriteLine("</HatchIslands>");
  }
  if (!Hatch.GradientName.empty()) Out.WriteLine(StreamTag("HatchGradient", GradientAttrs(Hatch)) + "/>");
  if (HasOptions(Hatch)) Out.WriteLine(StreamTag("HatchOptions", OptionAttrs(Hatch)) + "/>");
}

void EmitHatchElement(velmo::TVLMLTextWriter& Out, TCADHatch& Hatch) {
  Out.WriteLine(velmo::StreamEntityStart("Hatch", Hatch) + ">");
  StreamWritePointList(Out, Hatch, false);
  EmitHatchPatternChild(Out, Hatch);
  EmitHatchExtraChildren(Out, Hatch);
  Out.WriteLine("</Entity>");
}
