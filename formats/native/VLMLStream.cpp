#include "formats/native/VLMLStream.h"

#include <charconv>
#include <cstring>

#include "canvas/CADCanvas.h"
#include "core/CADAnnoScale.h"
#include "core/CADDrawingVars.h"
#include "core/CADHatch.h"
#include "core/CADPolyline.h"
#include "core/DrawObject.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

using velmo::LowerAscii;
using velmo::SameTextAscii;

namespace {

std::string FoldName(std::string_view S) {
  std::string out(S);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// The raw (still escaped) value of the attribute Name in Line; false when
// the line has none. The key is a blank, the name, "=" and a double quote.
bool FindRawValue(std::string_view Line, std::string_view Name, std::string_view& Value) {
  std::size_t pos = 0;
  for (;;) {
    pos = Line.find(Name, pos);
    if (pos == std::string_view::npos) return false;
    const std::size_t after = pos + Name.size();
    if (pos > 0 && Line[pos - 1] == ' ' && Line.substr(after, 2) == "=\"") {
      const std::size_t start = after + 2;
      std::size_t end = Line.find('"', start);
      if (end == std::string_view::npos) end = Line.size();
      Value = Line.substr(start, end - start);
      return true;
    }
    pos = after;
  }
}

std::string Unescaped(std::string_view Raw) {
  return Raw.find('&') == std::string_view::npos ? std::string(Raw) : ResolveXmlRefs(Raw);
}

// The raw value of the first pair named Name; false when none.
bool CacheRaw(const TAttrCache& Cache, std::string_view Name, std::string_view& Value) {
  for (int i = 0; i < Cache.Count; ++i) {
    if (Cache.Pairs[static_cast<std::size_t>(i)].Name == Name) {
      Value = Cache.Pairs[static_cast<std::size_t>(i)].Value;
      return true;
    }
  }
  return false;
}

// Numbers and Booleans are plain ASCII; a reference inside one cannot make
// it valid, so they are converted from the raw text after resolving only when
// needed.
template <class F>
auto WithValue(std::string_view Raw, F&& Use) {
  if (Raw.find('&') == std::string_view::npos) return Use(Raw);
  const std::string s = ResolveXmlRefs(Raw);
  return Use(std::string_view(s));
}

double FloatOf(std::string_view Raw, double Default) {
  return WithValue(Raw, [&](std::string_view v) {
    double d = 0.0;
    return ParseStreamFloat(v, d) ? d : Default;
  });
}

std::int32_t IntOf(std::string_view Raw, std::int32_t Default) {
  return WithValue(Raw, [&](std::string_view v) {
    std::int32_t n = 0;
    return ParseStreamInt(v, n) ? n : Default;
  });
}

bool BoolOf(std::string_view Raw, bool Default) {
  return WithValue(Raw, [&](std::string_view v) { return ParseStreamBool(v, Default); });
}

// The vertex of a "<P " or "<V " line.
TPoint3D PointOfLine(std::string_view Line) {
  return TPoint3D{GetRawFloat(Line, "x", 0.0), GetRawFloat(Line, "y", 0.0), GetRawFloat(Line, "z", 0.0)};
}

// "<", Name and a blank.
bool LineHasChild(std::string_view Line, std::string_view Name) {
  std::size_t pos = 0;
  for (;;) {
    pos = Line.find('<', pos);
    if (pos == std::string_view::npos) return false;
    if (Line.substr(pos + 1, Name.size()) == Name && pos + 1 + Name.size() < Line.size() &&
        Line[pos + 1 + Name.size()] == ' ')
      return true;
    ++pos;
  }
}

}  // namespace

// ===========================================================================
// Attribute values
// ===========================================================================

std::string ResolveXmlRefs(std::string_view Value) {
  struct TRef {
    std::string_view Text;
    char Char;
  };
  static constexpr TRef kRefs[] = {{"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},  {"&quot;", '"'},
                                   {"&#x9;", '\t'}, {"&#xA;", '\n'}, {"&#xD;", '\r'}};
  std::string out;
  out.reserve(Value.size());
  std::size_t i = 0;
  while (i < Value.size()) {
    if (Value[i] == '&') {
      bool matched = false;
      for (const TRef& r : kRefs) {
        if (Value.substr(i, r.Text.size()) == r.Text) {
          out += r.Char;
          i += r.Text.size();
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    out += Value[i++];
  }
  return out;
}

bool ParseStreamFloat(std::string_view Text, double& Value) {
  return velmo::TryStrToFloat(velmo::TrimView(Text), Value);
}

bool ParseStreamInt(std::string_view Text, std::int32_t& Value) {
  int v = 0;
  if (!velmo::TryStrToInt(Text, v)) return false;
  Value = v;
  return true;
}

bool ParseStreamBool(std::string_view Text, bool Default) {
  if (Text.empty()) return Default;
  return SameTextAscii(Text, "true") || Text == "1";
}

// ===========================================================================
// Raw getters
// ===========================================================================

std::string GetRawAttr(std::string_view Line, std::string_view Name, std::string_view Default) {
  std::string_view raw;
  if (!FindRawValue(Line, Name, raw)) return std::string(Default);
  return Unescaped(raw);
}

double GetRawFloat(std::string_view Line, std::string_view Name, double Default) {
  std::string_view raw;
  return FindRawValue(Line, Name, raw) ? FloatOf(raw, Default) : Default;
}

std::int32_t GetRawInt(std::string_view Line, std::string_view Name, std::int32_t Default) {
  std::string_view raw;
  return FindRawValue(Line, Name, raw) ? IntOf(raw, Default) : Default;
}

bool GetRawBool(std::string_view Line, std::string_view Name, bool Default) {
  std::string_view raw;
  return FindRawValue(Line, Name, raw) ? BoolOf(raw, Default) : Default;
}

// ===========================================================================
// The attribute record
// ===========================================================================

void ParseAttrCache(std::string_view Line, TAttrCache& Cache) {
  Cache.Count = 0;
  std::size_t i = Line.find(' ');
  if (i == std::string_view::npos) return;
  const std::size_t n = Line.size();
  while (i < n) {
    while (i < n && static_cast<unsigned char>(Line[i]) <= 32) ++i;
    if (i >= n || Line[i] == '>' || Line[i] == '/') break;
    const std::size_t nameStart = i;
    while (i < n && Line[i] != '=' && Line[i] != ' ' && Line[i] != '>') ++i;
    const std::string_view name = Line.substr(nameStart, i - nameStart);
    if (i < n && Line[i] == '=') {
      if (i + 1 < n && Line[i + 1] == '"') {
        const std::size_t valueStart = i + 2;
        const std::size_t close = Line.find('"', valueStart);
        if (close == std::string_view::npos) break;  // unterminated: this and later pairs are lost
        if (Cache.Count < TAttrCache::MaxPairs)
          Cache.Pairs[static_cast<std::size_t>(Cache.Count++)] = {name, Line.substr(valueStart, close - valueStart)};
        i = close + 1;
      } else {
        i += 2;  // an unquoted value is not stored; its rest reads as names
      }
    } else {
      ++i;
    }
  }
}

std::string AttrCacheValue(const TAttrCache& Cache, std::string_view Name, std::string_view Default) {
  std::string_view raw;
  return CacheRaw(Cache, Name, raw) ? Unescaped(raw) : std::string(Default);
}

bool AttrCacheHas(const TAttrCache& Cache, std::string_view Name) {
  std::string_view raw;
  return CacheRaw(Cache, Name, raw) && !raw.empty();
}

double AttrCacheFloat(const TAttrCache& Cache, std::string_view Name, double Default) {
  std::string_view raw;
  return CacheRaw(Cache, Name, raw) ? FloatOf(raw, Default) : Default;
}

std::int32_t AttrCacheInt(const TAttrCache& Cache, std::string_view Name, std::int32_t Default) {
  std::string_view raw;
  return CacheRaw(Cache, Name, raw) ? IntOf(raw, Default) : Default;
}

bool AttrCacheBool(const TAttrCache& Cache, std::string_view Name, bool Default) {
  std::string_view raw;
  return CacheRaw(Cache, Name, raw) ? BoolOf(raw, Default) : Default;
}

// ===========================================================================
// Start tags
// ===========================================================================

TStartTag::TStartTag(std::string_view Line) : line_(Line), cache_(&own_) { ParseAttrCache(Line, own_); }

bool TStartTag::Raw(std::string_view Name, std::string_view& Value) const {
  return CacheRaw(*cache_, Name, Value) || FindRawValue(line_, Name, Value);
}

std::string TStartTag::Attr(std::string_view Name, std::string_view Default) const {
  std::string_view raw;
  return Raw(Name, raw) ? Unescaped(raw) : std::string(Default);
}

double TStartTag::Float(std::string_view Name, double Default) const {
  std::string_view raw;
  return Raw(Name, raw) ? FloatOf(raw, Default) : Default;
}

std::int32_t TStartTag::Int(std::string_view Name, std::int32_t Default) const {
  std::string_view raw;
  return Raw(Name, raw) ? IntOf(raw, Default) : Default;
}

bool TStartTag::Bool(std::string_view Name, bool Default) const {
  std::string_view raw;
  return Raw(Name, raw) ? BoolOf(raw, Default) : Default;
}

// ===========================================================================
// Child lines
// ===========================================================================

TPoint3D ReadChildPoint(TVLMLLines Lines, std::string_view ElementName) {
  for (const std::string_view line : Lines)
    if (LineHasChild(line, ElementName)) return PointOfLine(line);
  return TPoint3D{0.0, 0.0, 0.0};
}

bool HasChildElement(TVLMLLines Lines, std::string_view ElementName) {
  for (const std::string_view line : Lines)
    if (LineHasChild(line, ElementName)) return true;
  return false;
}

void ReadPointsList(TVLMLLines Lines, TDrawObject& Entity, bool WithBulges) {
  auto* polyline = WithBulges ? dynamic_cast<TCADPolyline*>(&Entity) : nullptr;
  bool inside = false;
  for (const std::string_view line : Lines) {
    if (line.find("<Points") != std::string_view::npos) {
      inside = true;
    } else if (line.find("</Points>") != std::string_view::npos) {
      break;
    } else if (inside && line.find("<P ") != std::string_view::npos) {
      const TPoint3D p = PointOfLine(line);
      if (polyline) {
        polyline->AddVertex(p);
        polyline->SetBulge(polyline->PointCount() - 1, GetRawFloat(line, "b", 0.0));
      } else {
        Entity.AddPoint(p);
      }
    }
  }
}

// ===========================================================================
// Layer lookup
// ===========================================================================

namespace velmo {

void TVLMLLayerLookup::Clear() {
  exact_.clear();
  folded_.clear();
}

void TVLMLLayerLookup::Add(const std::string& Name, TLayer* Layer) {
  exact_.emplace(Name, Layer);
  folded_.emplace(FoldName(Name), Layer);  // the first of equal names stays
}

void TVLMLLayerLookup::Build(TCADCanvas& Canvas) {
  Clear();
  auto& layers = Canvas.GetLayers();
  for (int i = 0; i < layers.Count(); ++i) Add(layers[i]->Name, layers[i]);
}

TLayer* TVLMLLayerLookup::Find(std::string_view Name, TCADCanvas& Canvas) {
  const std::string name(Name);
  if (auto it = exact_.find(name); it != exact_.end()) return it->second;
  if (auto it = folded_.find(FoldName(name)); it != folded_.end()) return it->second;
  TLayer* layer = Canvas.FindLayer(name);
  if (!layer && name == "0") layer = Canvas.GetOrCreateLayer("0");
  if (layer) Add(name, layer);
  return layer;
}

}  // namespace velmo

// ===========================================================================
// Common entity attributes
// ===========================================================================

namespace {

std::string PatternOfHatchStyle(std::string_view Style) {
  if (SameTextAscii(Style, "Solid")) return "SOLID";
  if (SameTextAscii(Style, "Lines")) return "ANSI31";
  if (SameTextAscii(Style, "Cross")) return "ANSI37";
  if (SameTextAscii(Style, "Dots")) return "DOTS";
  return std::string();
}

// "true"/"false" in any letter case, or an integer (0 false); Default for
// anything else.
bool PlatformBool(std::string_view Text, bool Default) {
  if (SameTextAscii(Text, "true")) return true;
  if (SameTextAscii(Text, "false")) return false;
  std::int64_t n = 0;
  if (velmo::TryStrToInt(Text, n)) return n != 0;
  return Default;
}

TLayer* LookupLayer(std::string_view Name, TCADCanvas& Canvas, velmo::TVLMLLayerLookup* Lookup) {
  if (Lookup) return Lookup->Find(Name, Canvas);
  TLayer* layer = Canvas.FindLayer(Name);
  if (!layer && Name == "0") layer = Canvas.GetOrCreateLayer("0");
  return layer;
}

}  // namespace

void ReadStreamEntityAttrs(const TAttrCache& Cache, TDrawObject& Entity, TCADCanvas& Canvas,
                           const velmo::TVLMLContext& Ctx, velmo::TVLMLLayerLookup* Lookup) {
  std::string layerName;
  velmo::ReadStreamEntityAttrsExceptLayer(Cache, Entity, Ctx, layerName);
  velmo::ApplyStreamEntityLayer(layerName, Entity, Canvas, Lookup);
}

void velmo::ApplyStreamEntityLayer(const std::string& LayerName, TDrawObject& Entity, TCADCanvas& Canvas,
                                   TVLMLLayerLookup* Lookup) {
  TLayer* layer = LookupLayer(LayerName, Canvas, Lookup);
  if (!layer) layer = LookupLayer("0", Canvas, Lookup);
  Entity.SetLayer(layer);
}

void velmo::ReadStreamEntityAttrsExceptLayer(const TAttrCache& Cache, TDrawObject& Entity, const TVLMLContext& Ctx,
                                             std::string& LayerName) {
  std::string_view raw;
  Entity.SetHandle(AttrCacheValue(Cache, "handle", ""));
  Entity.OwnerHandle = AttrCacheValue(Cache, "ownerHandle", "");

  // Extension data: "code|value" lines split at line feeds and unit
  // separators; codes below 1000 and lines without "|" are dropped.
  if (CacheRaw(Cache, "xdata", raw) && !raw.empty()) {
    const std::string xdata = Unescaped(raw);
    std::size_t start = 0;
    while (start <= xdata.size()) {
      std::size_t end = xdata.find_first_of("\n\x1F", start);
      if (end == std::string::npos) end = xdata.size();
      int code = 0;
      std::string value;
      if (ParseXDataLine(std::string_view(xdata).substr(start, end - start), code, value)) Entity.AddXData(code, value);
      start = end + 1;
    }
  }

  if (CacheRaw(Cache, "name", raw) && !raw.empty()) {
    std::string current;
    Entity.GetName(current);
    if (current.empty()) Entity.SetName(Unescaped(raw));
  }
  if (CacheRaw(Cache, "description", raw)) Entity.Description = Unescaped(raw);
  {
    std::int64_t tag = 0;
    Entity.Tag = (CacheRaw(Cache, "tag", raw) && velmo::TryStrToInt(raw, tag)) ? static_cast<std::intptr_t>(tag) : 0;
  }
  if (CacheRaw(Cache, "anno", raw) && !raw.empty()) {
    std::unique_ptr<TAnnoReps> reps = TAnnoReps::FromText(Unescaped(raw));
    if (reps) Entity.SetAnnoReps(std::move(reps));
  }
  Entity.Provider = AttrCacheValue(Cache, "provider", "");
  Entity.ProviderArgs = AttrCacheValue(Cache, "providerArgs", "");

  Entity.Color = ColorFromAttrText(CacheRaw(Cache, "color", raw) && !raw.empty() ? Unescaped(raw) : "ByLayer");
  Entity.Lineweight = NormalizeReadLineWidth(Ctx, AttrCacheInt(Cache, "lineWidth", 1));
  Entity.LineType =
      LineTypeFromName(CacheRaw(Cache, "lineType", raw) && !raw.empty() ? Unescaped(raw) : std::string("ByLayer"));
  Entity.CustomLinetype = AttrCacheValue(Cache, "customLt", "");
  Entity.SetLinetypeScale(AttrCacheFloat(Cache, "ltScale", 1.0));
  Entity.Thickness = AttrCacheFloat(Cache, "thickness", 0.0);

  // The inline fill.
  Entity.FillVisible = AttrCacheBool(Cache, "hatchVisible", false);
  std::string pattern = AttrCacheValue(Cache, "hatchPatternName", "");
  if (pattern.empty()) pattern = AttrCacheValue(Cache, "hatchPattern", "");
  if (pattern.empty()) pattern = PatternOfHatchStyle(AttrCacheValue(Cache, "hatchStyle", "None"));
  Entity.FillPatternName = pattern;
  Entity.FillAngle = AttrCacheFloat(Cache, "hatchAngle", 0.0);
  if (!AttrCacheHas(Cache, "hatchScale") && AttrCacheHas(Cache, "hatchSpacing"))
    Entity.FillScale = AttrCacheFloat(Cache, "hatchSpacing", 1.0);
  else
    Entity.FillScale = AttrCacheFloat(Cache, "hatchScale", 1.0);
  Entity.FillColor = ColorFromAttrText(AttrCacheValue(Cache, "hatchColor", "000000"));
  Entity.FillBgColor =
      AttrCacheHas(Cache, "hatchBgColor") ? ColorFromAttrText(AttrCacheValue(Cache, "hatchBgColor", "")) : -1;
  const bool hasTransparency = AttrCacheHas(Cache, "hatchTransparency");
  Entity.SetFillTransparency(static_cast<std::uint8_t>(AttrCacheInt(Cache, "hatchTransparency", 255) & 0xFF));
  if (AttrCacheHas(Cache, "hatchTranspByLayer"))
    Entity.FillTranspByLayer = PlatformBool(AttrCacheValue(Cache, "hatchTranspByLayer", ""), true);
  else
    Entity.FillTranspByLayer = !hasTransparency;

  // The layer: one the drawing lacks gives layer "0".
  LayerName = CacheRaw(Cache, "layer", raw) && !raw.empty() ? Unescaped(raw) : std::string("0");
}
