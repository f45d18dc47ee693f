#include "formats/native/VLMLStream.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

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
    pos = after > pos ? after : pos + 1;  // an empty name moves on too
  }
}

std::string Unescaped(std::string_view Raw) {
  return Raw.find('&') == std::string_view::npos ? std::string(Raw) : ResolveXmlRefs(Raw);
}

// The index of the first pair named Name; -1 when none.
inline int CacheIndex(const TAttrCache& Cache, std::string_view Name) {
  const std::uint64_t key = velmo::AttrNameKey(Name);
  for (int i = 0; i < Cache.Count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (Cache.Keys[at] == key && (Name.size() <= 7 || Cache.Pairs[at].Name.substr(7) == Name.substr(7))) return i;
  }
  return -1;
}

// The raw value of the first pair named Name; false when none.
inline bool CacheRaw(const TAttrCache& Cache, std::string_view Name, std::string_view& Value) {
  const int i = CacheIndex(Cache, Name);
  if (i < 0) return false;
  Value = Cache.Pairs[static_cast<std::size_t>(i)].Value;
  return true;
}

// Letters, digits and underscores only: a name a regular line holds exactly
// where its record does (see TAttrCache::Exact).
bool IsPlainName(std::string_view Name) {
  if (Name.empty()) return false;
  for (const char c : Name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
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

// The raw values of x, y, z and b (the first pair of each name) of a
// regular child line: "<" and a name without blanks, then pairs each of one
// blank, a name without blanks, "=", a quoted value not ending in "=", and
// nothing after them but "/>" or ">". False for any other line. In such a
// line a blank, a name, "=" and a quote occur only where a pair starts, so
// the raw getters find exactly these values.
bool RegularPointPairs(std::string_view Line, std::string_view (&Values)[4], bool (&Found)[4]) {
  const char* s = Line.data();
  const std::size_t n = Line.size();
  std::size_t i = Line.find(' ');
  if (i == std::string_view::npos) return false;
  for (;;) {
    const std::size_t nameStart = i + 1;
    std::size_t k = nameStart;
    while (k < n && s[k] != '=' && s[k] != ' ' && s[k] != '"') ++k;
    if (k == nameStart || k + 1 >= n || s[k] != '=' || s[k + 1] != '"') return false;
    const std::size_t valueStart = k + 2;
    const void* quote = std::memchr(s + valueStart, '"', n - valueStart);
    if (quote == nullptr) return false;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(quote) - s);
    if (close > valueStart && s[close - 1] == '=') return false;
    if (k - nameStart == 1) {
      int slot = -1;
      switch (s[nameStart]) {
        case 'x': slot = 0; break;
        case 'y': slot = 1; break;
        case 'z': slot = 2; break;
        case 'b': slot = 3; break;
        default: break;
      }
      if (slot >= 0 && !Found[slot]) {
        Found[slot] = true;
        Values[slot] = Line.substr(valueStart, close - valueStart);
      }
    }
    i = close + 1;
    if (i == n) return true;
    if (s[i] == ' ') continue;
    const std::string_view tail = Line.substr(i);
    return tail == "/>" || tail == ">";
  }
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
  // The plain form (an optional sign, then a digit or point and a number
  // std::from_chars takes whole) goes straight to from_chars, which is what
  // TryStrToFloat does with it after checking the form; anything else (blanks,
  // a value out of range, malformed text) takes the full way.
  const char* p = Text.data();
  const char* end = p + Text.size();
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p != end && ((*p >= '0' && *p <= '9') || *p == '.')) {
    double v = 0.0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == end && std::isfinite(v)) {
      Value = negative ? -v : v;
      return true;
    }
  }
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
  Cache.Exact = false;
  std::size_t i = Line.find(' ');
  if (i == std::string_view::npos) return;
  const std::size_t n = Line.size();
  bool exact = true;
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
        if (close == std::string_view::npos) return;  // unterminated: this and later pairs are lost
        if (name.empty() || Line[nameStart - 1] != ' ' || (close > valueStart && Line[close - 1] == '='))
          exact = false;
        if (Cache.Count < TAttrCache::MaxPairs) {
          const auto at = static_cast<std::size_t>(Cache.Count++);
          Cache.Pairs[at] = {name, Line.substr(valueStart, close - valueStart)};
          Cache.Keys[at] = velmo::AttrNameKey(name);
        } else {
          exact = false;
        }
        i = close + 1;
      } else {
        i += 2;  // an unquoted value is not stored; its rest reads as names
        exact = false;
      }
    } else {
      ++i;
      exact = false;
    }
  }
  if (exact) {
    const std::string_view tail = i < n ? Line.substr(i) : std::string_view();
    Cache.Exact = tail.empty() || tail == ">" || tail == "/>";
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

TStartTag::TStartTag(std::string_view Line) : line_(Line) {
  own_.emplace();
  ParseAttrCache(Line, *own_);
  cache_ = &*own_;
}

bool TStartTag::Raw(std::string_view Name, std::string_view& Value) const {
  if (CacheRaw(*cache_, Name, Value)) return true;
  // A regular line holds a plain name nowhere its record does not.
  if (cache_->Exact && IsPlainName(Name)) return false;
  return FindRawValue(line_, Name, Value);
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
    if (LineHasChild(line, ElementName)) return velmo::PointOfLine(line);
  return TPoint3D{0.0, 0.0, 0.0};
}

bool HasChildElement(TVLMLLines Lines, std::string_view ElementName) {
  for (const std::string_view line : Lines)
    if (LineHasChild(line, ElementName)) return true;
  return false;
}

void ReadPointsList(TVLMLLines Lines, TDrawObject& Entity, bool WithBulges) {
  auto* polyline = WithBulges ? dynamic_cast<TCADPolyline*>(&Entity) : nullptr;
  // The vertex lines are counted first, so that the arrays are sized once:
  // the "<P " lines after the first "<Points" line up to the first
  // "</Points>" line (which ends the search wherever it stands).
  const auto holds = [](std::string_view Line, std::string_view Tag) {
    return Line.find(Tag) != std::string_view::npos;
  };
  const std::size_t n = Lines.size();
  std::size_t first = n, last = n, count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (holds(Lines[i], "<Points")) {
      if (first == n) first = i + 1;
    } else if (holds(Lines[i], "</Points>")) {
      last = i;
      break;
    } else if (first != n && holds(Lines[i], "<P ")) {
      ++count;
    }
  }
  if (count == 0) return;
  const std::size_t total = Entity.Points.size() + count;
  Entity.Points.reserve(total);
  if (polyline) {
    polyline->Bulges.reserve(total);
    polyline->StartWidths.reserve(total);
    polyline->EndWidths.reserve(total);
  }
  for (std::size_t i = first; i < last; ++i) {
    if (holds(Lines[i], "<Points") || !holds(Lines[i], "<P ")) continue;
    if (polyline) {
      double bulge = 0.0;
      const TPoint3D p = velmo::PointOfLine(Lines[i], &bulge);
      polyline->AddVertex(p);
      polyline->SetBulge(polyline->PointCount() - 1, bulge);
    } else {
      Entity.AddPoint(velmo::PointOfLine(Lines[i]));
    }
  }
}

TPoint3D velmo::PointOfLine(std::string_view Line, double* Bulge) {
  std::string_view values[4];
  bool found[4] = {false, false, false, false};
  if (RegularPointPairs(Line, values, found)) {
    if (Bulge) *Bulge = found[3] ? FloatOf(values[3], 0.0) : 0.0;
    return TPoint3D{found[0] ? FloatOf(values[0], 0.0) : 0.0, found[1] ? FloatOf(values[1], 0.0) : 0.0,
                    found[2] ? FloatOf(values[2], 0.0) : 0.0};
  }
  if (Bulge) *Bulge = GetRawFloat(Line, "b", 0.0);
  return TPoint3D{GetRawFloat(Line, "x", 0.0), GetRawFloat(Line, "y", 0.0), GetRawFloat(Line, "z", 0.0)};
}

// ===========================================================================
// Layer lookup
// ===========================================================================

namespace velmo {

void TVLMLLayerLookup::Clear() {
  exact_.clear();
  folded_.clear();
  lastName_.clear();
  lastLayer_ = nullptr;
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
  // A name once found keeps its layer: entries are only ever added, and a
  // name is added only when neither table holds it.
  if (lastLayer_ != nullptr && Name == lastName_) return lastLayer_;
  TLayer* layer = FindUncached(Name, Canvas);
  if (layer) {
    lastName_.assign(Name);
    lastLayer_ = layer;
  }
  return layer;
}

TLayer* TVLMLLayerLookup::FindUncached(std::string_view Name, TCADCanvas& Canvas) {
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

namespace {

// The common attributes, each found once per record.
enum TCommonAttr : int {
  caHandle,
  caOwnerHandle,
  caXData,
  caName,
  caDescription,
  caTag,
  caAnno,
  caProvider,
  caProviderArgs,
  caColor,
  caLineWidth,
  caLineType,
  caCustomLt,
  caLtScale,
  caThickness,
  caHatchVisible,
  caHatchPatternName,
  caHatchPattern,
  caHatchStyle,
  caHatchAngle,
  caHatchScale,
  caHatchSpacing,
  caHatchColor,
  caHatchBgColor,
  caHatchTransparency,
  caHatchTranspByLayer,
  caLayer,
  caCount
};

constexpr std::string_view kCommonNames[caCount] = {
    "handle",       "ownerHandle",     "xdata",      "name",         "description",  "tag",
    "anno",         "provider",        "providerArgs", "color",      "lineWidth",    "lineType",
    "customLt",     "ltScale",         "thickness",  "hatchVisible", "hatchPatternName", "hatchPattern",
    "hatchStyle",   "hatchAngle",      "hatchScale", "hatchSpacing", "hatchColor",   "hatchBgColor",
    "hatchTransparency", "hatchTranspByLayer", "layer"};

int CommonAttrOfKey(std::uint64_t Key) {
  using velmo::AttrNameKey;
  switch (Key) {
#define VELMO_COMMON_CASE(Id) \
  case AttrNameKey(kCommonNames[Id]): \
    return Id;
    VELMO_COMMON_CASE(caHandle)
    VELMO_COMMON_CASE(caOwnerHandle)
    VELMO_COMMON_CASE(caXData)
    VELMO_COMMON_CASE(caName)
    VELMO_COMMON_CASE(caDescription)
    VELMO_COMMON_CASE(caTag)
    VELMO_COMMON_CASE(caAnno)
    VELMO_COMMON_CASE(caProvider)
    VELMO_COMMON_CASE(caProviderArgs)
    VELMO_COMMON_CASE(caColor)
    VELMO_COMMON_CASE(caLineWidth)
    VELMO_COMMON_CASE(caLineType)
    VELMO_COMMON_CASE(caCustomLt)
    VELMO_COMMON_CASE(caLtScale)
    VELMO_COMMON_CASE(caThickness)
    VELMO_COMMON_CASE(caHatchVisible)
    VELMO_COMMON_CASE(caHatchPatternName)
    VELMO_COMMON_CASE(caHatchPattern)
    VELMO_COMMON_CASE(caHatchStyle)
    VELMO_COMMON_CASE(caHatchAngle)
    VELMO_COMMON_CASE(caHatchScale)
    VELMO_COMMON_CASE(caHatchSpacing)
    VELMO_COMMON_CASE(caHatchColor)
    VELMO_COMMON_CASE(caHatchBgColor)
    VELMO_COMMON_CASE(caHatchTransparency)
    VELMO_COMMON_CASE(caHatchTranspByLayer)
    VELMO_COMMON_CASE(caLayer)
#undef VELMO_COMMON_CASE
    default:
      return -1;
  }
}

// The raw values of the common attributes in one walk over the record: for
// each, the first pair of that exact name, as AttrCacheValue finds it.
class TCommonAttrs {
 public:
  explicit TCommonAttrs(const TAttrCache& Cache) {
    for (int i = 0; i < Cache.Count; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const int id = CommonAttrOfKey(Cache.Keys[at]);
      if (id < 0 || found_[id] || Cache.Pairs[at].Name != kCommonNames[id]) continue;
      found_[id] = true;
      values_[id] = Cache.Pairs[at].Value;
    }
  }
  // The raw value; false when the record lacks the attribute.
  bool Raw(TCommonAttr Id, std::string_view& Value) const {
    if (!found_[Id]) return false;
    Value = values_[Id];
    return true;
  }
  // Present with a non-empty value (AttrCacheHas).
  bool Has(TCommonAttr Id) const { return found_[Id] && !values_[Id].empty(); }
  // The value unescaped (a view of the raw text or of Scratch), Default when
  // absent.
  std::string_view Text(TCommonAttr Id, std::string_view Default, std::string& Scratch) const {
    if (!found_[Id]) return Default;
    return Resolved(values_[Id], Scratch);
  }
  double Float(TCommonAttr Id, double Default) const { return found_[Id] ? FloatOf(values_[Id], Default) : Default; }
  std::int32_t Int(TCommonAttr Id, std::int32_t Default) const {
    return found_[Id] ? IntOf(values_[Id], Default) : Default;
  }
  bool Bool(TCommonAttr Id, bool Default) const { return found_[Id] ? BoolOf(values_[Id], Default) : Default; }

  static std::string_view Resolved(std::string_view Raw, std::string& Scratch) {
    if (Raw.find('&') == std::string_view::npos) return Raw;
    Scratch = ResolveXmlRefs(Raw);
    return Scratch;
  }

 private:
  bool found_[caCount] = {};
  std::string_view values_[caCount];
};

// The common attributes but the layer (see ReadStreamEntityAttrsExceptLayer);
// returns the layer's raw value, empty when absent or empty.
std::string_view ReadCommonAttrs(const TAttrCache& Cache, TDrawObject& Entity, const velmo::TVLMLContext& Ctx) {
  const TCommonAttrs a(Cache);
  std::string scratch;
  std::string_view raw;
  Entity.SetHandle(a.Text(caHandle, "", scratch));
  Entity.SetExtra(&TDrawObject::TExtra::OwnerHandle, std::string(a.Text(caOwnerHandle, "", scratch)));

  // Extension data: "code|value" lines split at line feeds and unit
  // separators; codes below 1000 and lines without "|" are dropped.
  if (a.Raw(caXData, raw) && !raw.empty()) {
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

  if (a.Raw(caName, raw) && !raw.empty()) {
    std::string current;
    Entity.GetName(current);
    if (current.empty()) Entity.SetName(Unescaped(raw));
  }
  if (a.Raw(caDescription, raw))
    Entity.SetExtra(&TDrawObject::TExtra::Description, std::string(TCommonAttrs::Resolved(raw, scratch)));
  {
    std::int64_t tag = 0;
    Entity.SetExtra(&TDrawObject::TExtra::Tag,
                    (a.Raw(caTag, raw) && velmo::TryStrToInt(raw, tag)) ? static_cast<std::intptr_t>(tag) : 0);
  }
  if (a.Raw(caAnno, raw) && !raw.empty()) {
    std::unique_ptr<TAnnoReps> reps = TAnnoReps::FromText(Unescaped(raw));
    if (reps) Entity.SetAnnoReps(std::move(reps));
  }
  Entity.SetExtra(&TDrawObject::TExtra::Provider, std::string(a.Text(caProvider, "", scratch)));
  Entity.SetExtra(&TDrawObject::TExtra::ProviderArgs, std::string(a.Text(caProviderArgs, "", scratch)));

  Entity.Color = ColorFromAttrText(a.Has(caColor) ? a.Text(caColor, "", scratch) : std::string_view("ByLayer"));
  Entity.Lineweight = NormalizeReadLineWidth(Ctx, a.Int(caLineWidth, 1));
  Entity.LineType = LineTypeFromName(a.Has(caLineType) ? a.Text(caLineType, "", scratch) : std::string_view("ByLayer"));
  Entity.SetExtra(&TDrawObject::TExtra::CustomLinetype, std::string(a.Text(caCustomLt, "", scratch)));
  Entity.SetLinetypeScale(a.Float(caLtScale, 1.0));
  Entity.SetExtra(&TDrawObject::TExtra::Thickness, a.Float(caThickness, 0.0));

  // The inline fill.
  Entity.SetExtra(&TDrawObject::TExtra::FillVisible, a.Bool(caHatchVisible, false));
  std::string_view pattern = a.Text(caHatchPatternName, "", scratch);
  if (pattern.empty()) pattern = a.Text(caHatchPattern, "", scratch);
  if (pattern.empty())
    Entity.SetExtra(&TDrawObject::TExtra::FillPatternName, PatternOfHatchStyle(a.Text(caHatchStyle, "None", scratch)));
  else
    Entity.SetExtra(&TDrawObject::TExtra::FillPatternName, std::string(pattern));
  Entity.SetExtra(&TDrawObject::TExtra::FillAngle, a.Float(caHatchAngle, 0.0));
  if (!a.Has(caHatchScale) && a.Has(caHatchSpacing))
    Entity.SetExtra(&TDrawObject::TExtra::FillScale, a.Float(caHatchSpacing, 1.0));
  else
    Entity.SetExtra(&TDrawObject::TExtra::FillScale, a.Float(caHatchScale, 1.0));
  Entity.SetExtra(&TDrawObject::TExtra::FillColor, ColorFromAttrText(a.Text(caHatchColor, "000000", scratch)));
  Entity.SetExtra(&TDrawObject::TExtra::FillBgColor,
                  a.Has(caHatchBgColor) ? ColorFromAttrText(a.Text(caHatchBgColor, "", scratch)) : -1);
  const bool hasTransparency = a.Has(caHatchTransparency);
  Entity.SetExtra(&TDrawObject::TExtra::FillAlpha, static_cast<std::uint8_t>(a.Int(caHatchTransparency, 255) & 0xFF));
  if (a.Has(caHatchTranspByLayer))
    Entity.SetExtra(&TDrawObject::TExtra::FillTranspByLayer,
                    PlatformBool(a.Text(caHatchTranspByLayer, "", scratch), true));
  else
    Entity.SetExtra(&TDrawObject::TExtra::FillTranspByLayer, !hasTransparency);

  return a.Raw(caLayer, raw) ? raw : std::string_view();
}

}  // namespace

void ReadStreamEntityAttrs(const TAttrCache& Cache, TDrawObject& Entity, TCADCanvas& Canvas,
                           const velmo::TVLMLContext& Ctx, velmo::TVLMLLayerLookup* Lookup) {
  const std::string_view raw = ReadCommonAttrs(Cache, Entity, Ctx);
  // The layer: one the drawing lacks gives layer "0".
  std::string scratch;
  const std::string_view name = raw.empty() ? std::string_view("0") : TCommonAttrs::Resolved(raw, scratch);
  TLayer* layer = LookupLayer(name, Canvas, Lookup);
  if (!layer) layer = LookupLayer("0", Canvas, Lookup);
  Entity.SetLayer(layer);
}

void velmo::ApplyStreamEntityLayer(const std::string& LayerName, TDrawObject& Entity, TCADCanvas& Canvas,
                                   TVLMLLayerLookup* Lookup) {
  TLayer* layer = LookupLayer(LayerName, Canvas, Lookup);
  if (!layer) layer = LookupLayer("0", Canvas, Lookup);
  Entity.SetLayer(layer);
}

void velmo::ReadStreamEntityAttrsExceptLayer(const TAttrCache& Cache, TDrawObject& Entity, const TVLMLContext& Ctx,
                                             std::string& LayerName) {
  const std::string_view raw = ReadCommonAttrs(Cache, Entity, Ctx);
  // The layer: one the drawing lacks gives layer "0".
  LayerName = raw.empty() ? std::string("0") : Unescaped(raw);
}
