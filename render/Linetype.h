// Linetype definitions: the elements of a linetype, one named linetype and
// the list of linetypes with a name index that ignores case. The same list
// type holds a drawing's linetype table and each loaded linetype file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/ObjectList.h"

// ===========================================================================
// Linetype definitions
// ===========================================================================

enum TPatternElementKind : std::int32_t { pekDash, pekShape, pekText };

// One element of a linetype definition (native attribute names in brackets).
// A default element is a dot: a dash of length 0 with every other field zero
// or empty.
struct TPatternElement {
  TPatternElementKind Kind = pekDash;  // ("kind")
  double Length = 0.0;                 // positive dash, negative gap, 0 dot ("len")
  double Scale = 0.0;                  // shape or text scale ("scale")
  double Rotation = 0.0;               // degrees ("rot")
  bool AbsoluteRotation = false;       // rotation absolute, not relative to the line ("absRot")
  double OffsetX = 0.0;                // along the line ("ox")
  double OffsetY = 0.0;                // across the line ("oy")
  std::string ShapeName;               // ("shapeName")
  std::int32_t ShapeNumber = 0;        // ("shapeNumber")
  std::string ShapeFile;               // ("shapeFile")
  std::string Text;                    // ("text")
  std::string TextStyle;               // ("style")
  bool Upright = false;                // ("upright")
  friend bool operator==(const TPatternElement&, const TPatternElement&) = default;
};

class TLinetypeEntry {
 public:
  // One pekDash element per length, every other element field zero or empty.
  TLinetypeEntry(std::string_view AName, std::string_view ADescription, const std::vector<double>& Lengths,
                 bool ABuiltin);
  // A copy of the elements.
  TLinetypeEntry(std::string_view AName, std::string_view ADescription,
                 const std::vector<TPatternElement>& AElements, bool ABuiltin);
  TLinetypeEntry(const TLinetypeEntry&) = delete;
  TLinetypeEntry& operator=(const TLinetypeEntry&) = delete;

  std::vector<TPatternElement> Elements;  // the definition in order
  // The Length of every pekDash element, in order; rebuilt from Elements.
  std::vector<double> DashLengths;
  std::int32_t DashCount = 0;
  // The sum of |Length| over all elements, dashes and complex elements alike.
  double PatternLength = 0.0;
  std::string Name;
  std::string Description;
  // A built-in linetype; the native writer does not save built-in entries.
  bool Builtin = false;

  // Replaces the elements (and rebuilds DashLengths, DashCount, PatternLength).
  void SetElements(const std::vector<TPatternElement>& AElements);
  // (DashLengths, DashCount); no array (nullptr) when the count is 0. The
  // pattern points into this entry and is valid until its elements change.
  TDashPattern GetDashPattern() const;
  // True when any element is not a pekDash.
  bool HasComplexElements() const;
  // A copy of Elements.
  std::vector<TPatternElement> GetElements() const { return Elements; }

 private:
  void Rebuild();
};

namespace velmo {
// Orders names ignoring ASCII letter case (the comparison of table names).
struct NameLessIgnoreCase {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const;
};
}  // namespace velmo

// The drawing's linetypes: an ordered list, owning or not as created, with a
// name index that ignores case. When two entries share a name, the index (and
// so Find) keeps the first one added while both stay in the list.
//
// Add, Delete, Clear and Extract keep the index; the base operations that
// would bypass it (Insert, Put, Remove, Assign, AddList) are not offered.
class TLinetypeList : public TFPGObjectList<TLinetypeEntry> {
 public:
  explicit TLinetypeList(bool AFreeObjects = true) : TFPGObjectList<TLinetypeEntry>(AFreeObjects) {}
  ~TLinetypeList();

  // Name -> entry, ignoring case; duplicates are silently ignored.
  std::map<std::string, TLinetypeEntry*, velmo::NameLessIgnoreCase> NameIndex;

  // Appends E; when E is not nullptr its name goes into the index.
  int Add(TLinetypeEntry* E);
  // The entry whose name equals Name ignoring case; nullptr when none.
  TLinetypeEntry* Find(std::string_view Name) const;
  // Removes the entry at Index (freeing it when owning) and its name from
  // the index. An index that raised EListError leaves everything unchanged.
  void Delete(int Index);
  // Takes E out of the list (never freeing it) and out of the index; nullptr
  // when E is not in the list.
  TLinetypeEntry* Extract(TLinetypeEntry* E);
  // Empties the list and the index.
  void Clear();
  // E (an entry of the list) takes NewName, in the index too. False, nothing
  // changed, when E is not in the list, NewName is empty or another entry
  // has that name ignoring case; a change of letter case alone is allowed.
  bool Rename(TLinetypeEntry* E, std::string_view NewName);

 private:
  using TFPGObjectList<TLinetypeEntry>::Insert;
  using TFPGObjectList<TLinetypeEntry>::Put;
  using TFPGObjectList<TLinetypeEntry>::Remove;
  using TFPGObjectList<TLinetypeEntry>::Assign;
  using TFPGObjectList<TLinetypeEntry>::AddList;
  // Drops E's name from the index when the index maps it to E, and then
  // indexes the first remaining entry of that name, if any.
  void Unindex(TLinetypeEntry* E);
};
