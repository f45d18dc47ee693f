// The streamed entities section of a native drawing document: access to one
// `Entity` element given as its text lines, and the common entity
// attributes read from its start line.
//
// The loader never builds a DOM for the entities section. It collects the
// lines of one element (the start line, which holds the whole start tag, then
// every line up to and including the one holding "</Entity>") and hands them
// to the reader of the element's type. The readers use the primitives here:
// getters that find one attribute in the start line, the parsed attribute
// record TAttrCache, and the child-line functions (a child point, the
// presence of a child, the vertex list "Points").
//
// Lines are views into the loader's buffer; nothing here copies a line.
// Nothing here raises on malformed text: absent, empty and unreadable values
// give the caller's default.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Geometry.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;
class TDrawObject;
class TLayer;

// The lines of one element: item 0 is the start line.
using TVLMLLines = std::span<const std::string_view>;

// ---------------------------------------------------------------------------
// Attribute values
// ---------------------------------------------------------------------------

// Resolves the seven references the writers produce ("&amp;", "&lt;",
// "&gt;", "&quot;", "&#x9;", "&#xA;", "&#xD;"), each once; any other text that
// begins with an ampersand stays as it is.
std::string ResolveXmlRefs(std::string_view Value);

// A number in the invariant format, blanks around it ignored; false for
// anything else (an empty text, "1,5", "NaN").
bool ParseStreamFloat(std::string_view Text, double& Value);
// A complete, optionally signed decimal 32-bit integer.
bool ParseStreamInt(std::string_view Text, std::int32_t& Value);
// "true" in any letter case or "1"; false for any other non-empty text;
// Default for the empty text.
bool ParseStreamBool(std::string_view Text, bool Default);

// ---------------------------------------------------------------------------
// Raw getters on a start-tag line (each call searches the line anew)
// ---------------------------------------------------------------------------

// The value of the attribute (the key is a blank, Name, "=" and a double
// quote), unescaped; Default when the line has no such attribute; an
// attribute present with an empty value gives the empty text. A value whose
// closing quote is missing runs to the end of the line.
std::string GetRawAttr(std::string_view Line, std::string_view Name, std::string_view Default);
double GetRawFloat(std::string_view Line, std::string_view Name, double Default);
std::int32_t GetRawInt(std::string_view Line, std::string_view Name, std::int32_t Default);
bool GetRawBool(std::string_view Line, std::string_view Name, bool Default);

// ---------------------------------------------------------------------------
// The parsed attributes of one start tag
// ---------------------------------------------------------------------------

struct TAttrPair {
  std::string_view Name;
  std::string_view Value;  // as it stands in the line, still escaped
};

struct TAttrCache {
  static constexpr int MaxPairs = 128;
  std::array<TAttrPair, MaxPairs> Pairs;
  // Keys[i] is velmo::AttrNameKey(Pairs[i].Name): a name is compared whole
  // only where the keys agree.
  std::array<std::uint64_t, MaxPairs> Keys;
  std::int32_t Count = 0;
  // The line is regular: every pair quoted, preceded by a blank and stored,
  // no value ending in "=", nothing after the pairs but ">" or "/>". A raw
  // getter then finds a name of letters, digits and underscores exactly
  // where the record has it, and nowhere when the record lacks it.
  bool Exact = false;
};

// Fills Cache from the line: pairs in line order, at most 128 (later ones
// are parsed and dropped). The pairs point into Line.
void ParseAttrCache(std::string_view Line, TAttrCache& Cache);

namespace velmo {
// The length of Name (255 for any longer) and its first seven bytes in one
// number: names of at most seven bytes have keys of their own.
constexpr std::uint64_t AttrNameKey(std::string_view Name) {
  const std::size_t length = Name.size() < 255 ? Name.size() : 255;
  std::uint64_t key = static_cast<std::uint64_t>(length) << 56;
  for (std::size_t i = 0; i < Name.size() && i < 7; ++i)
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(Name[i])) << (8 * i);
  return key;
}
}  // namespace velmo
// The first pair named exactly Name, unescaped; Default when none.
std::string AttrCacheValue(const TAttrCache& Cache, std::string_view Name, std::string_view Default);
// Whether a pair named Name exists with a non-empty value.
bool AttrCacheHas(const TAttrCache& Cache, std::string_view Name);
double AttrCacheFloat(const TAttrCache& Cache, std::string_view Name, double Default);
std::int32_t AttrCacheInt(const TAttrCache& Cache, std::string_view Name, std::int32_t Default);
bool AttrCacheBool(const TAttrCache& Cache, std::string_view Name, bool Default);

// A start line with its attributes parsed once: a value comes from the
// record, and a name the record lacks (beyond its 128 pairs, or in a line it
// could not parse) from the line itself, so it reads as the raw getters do.
class TStartTag {
 public:
  // Parses the line.
  explicit TStartTag(std::string_view Line);
  // Uses a record already parsed from this line (it must outlive the tag).
  TStartTag(std::string_view Line, const TAttrCache& Cache) : line_(Line), cache_(&Cache) {}
  TStartTag(const TStartTag&) = delete;
  TStartTag& operator=(const TStartTag&) = delete;

  std::string_view Line() const { return line_; }
  std::string Attr(std::string_view Name, std::string_view Default) const;
  double Float(std::string_view Name, double Default) const;
  std::int32_t Int(std::string_view Name, std::int32_t Default) const;
  bool Bool(std::string_view Name, bool Default) const;

 private:
  // The raw value and true, or false when the line has no such attribute.
  bool Raw(std::string_view Name, std::string_view& Value) const;
  std::string_view line_;
  std::optional<TAttrCache> own_;  // only for a tag that parses its own line
  const TAttrCache* cache_ = nullptr;
};

// ---------------------------------------------------------------------------
// Child lines
// ---------------------------------------------------------------------------

// x, y, z (default 0) of the first line holding "<", ElementName and a blank;
// the origin when none does.
TPoint3D ReadChildPoint(TVLMLLines Lines, std::string_view ElementName);
bool HasChildElement(TVLMLLines Lines, std::string_view ElementName);
// The vertices of the first "Points" list, one per "<P " line inside it;
// with WithBulges each line's b (default 0) becomes the bulge of the segment
// starting at that vertex on the classes that carry bulges.
void ReadPointsList(TVLMLLines Lines, TDrawObject& Entity, bool WithBulges);

namespace velmo {
// x, y, z (default 0) of a child line, and with Bulge its b (default 0), as
// GetRawFloat reads each of them.
TPoint3D PointOfLine(std::string_view Line, double* Bulge = nullptr);
}  // namespace velmo

// ---------------------------------------------------------------------------
// Common entity attributes
// ---------------------------------------------------------------------------

namespace velmo {

// The layers of the drawing by name for one load. A name is found exactly
// first, then without regard to letter case (the first layer of equal names
// wins), so entities keep the layer they were saved on even when two layers'
// names differ only in case. Names missing from the table fall back to the
// drawing's own lookup; layer "0" is created when the drawing lacks it.
class TVLMLLayerLookup {
 public:
  // Every layer of the drawing's list.
  void Build(TCADCanvas& Canvas);
  void Clear();
  TLayer* Find(std::string_view Name, TCADCanvas& Canvas);

 private:
  void Add(const std::string& Name, TLayer* Layer);
  TLayer* FindUncached(std::string_view Name, TCADCanvas& Canvas);
  std::unordered_map<std::string, TLayer*> exact_;
  std::unordered_map<std::string, TLayer*> folded_;  // ASCII lower case
  // The last name found and its layer (entities come in runs of one layer).
  std::string lastName_;
  TLayer* lastLayer_ = nullptr;
};

}  // namespace velmo

namespace velmo {
// The common attributes but the layer (they touch nothing but the entity, so
// elements can be decoded side by side). The layer name the cache gives
// ("0" when absent or empty) goes to LayerName.
void ReadStreamEntityAttrsExceptLayer(const TAttrCache& Cache, TDrawObject& Entity, const TVLMLContext& Ctx,
                                      std::string& LayerName);
// The layer part: the named layer, or layer "0" for a name the drawing lacks.
void ApplyStreamEntityLayer(const std::string& LayerName, TDrawObject& Entity, TCADCanvas& Canvas,
                            TVLMLLayerLookup* Lookup);
}  // namespace velmo

// Applies the common attributes of the cache to Entity in the order of the
// format (handle, owner handle, extension data, name when the entity has
// none, description, tag, annotative representations, provider texts,
// colour, line width (the context's legacy rule), linetype, custom linetype,
// linetype scale, thickness, the inline fill, the layer). With Lookup nullptr
// the drawing's own layer lookup is used.
void ReadStreamEntityAttrs(const TAttrCache& Cache, TDrawObject& Entity, TCADCanvas& Canvas,
                           const velmo::TVLMLContext& Ctx, velmo::TVLMLLayerLookup* Lookup);
