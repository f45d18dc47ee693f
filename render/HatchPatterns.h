// Hatch pattern definitions, the pattern-file reader and the hatch pattern
// registry.
//
// A pattern (THatchPatternDef) is a named set of line families. Each family
// (THatchPatternLine) is a set of parallel lines through a base point, a given
// distance apart, optionally dashed. A pattern without families is a solid
// fill. Pattern files (".pat") are plain text:
//
//   ; comment
//   *ANSI31, ANSI Iron, Brick, Stone masonry
//   45, 0,0, 0,.125
//
// a header line "*NAME, description" followed by one line per family:
// angle, base x, base y, shift along, distance across, then dash lengths
// (positive drawn, negative gap, 0 a dot). The reader never fails on bad
// content: a malformed header or family line is dropped and the rest of the
// file is still read. Hatch entities take a definition from the registry and
// keep their own copy, scaled and turned (THatchPatternDef::CreateTransformed).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextUtils.h"

// One line family of a hatch pattern. Lengths are in drawing units as the
// file gives them; nothing is scaled at load.
struct THatchPatternLine {
  double Angle = 0.0;    // direction of the lines, degrees counter-clockwise from X
  double OriginX = 0.0;  // a point that one line of the family passes through
  double OriginY = 0.0;
  double DeltaX = 0.0;   // shift along the line from one line to the next (dash phase)
  double DeltaY = 0.0;   // distance between neighbouring lines, across them
  // Dash pattern along each line: > 0 a dash, < 0 a gap of |value|, 0 a dot.
  // Empty: continuous lines.
  std::vector<double> Dashes;
};

// A named hatch pattern. Whoever holds one owns it; definitions handed out by
// the registry belong to the registry and are copied (Clone,
// CreateTransformed) before being kept.
class THatchPatternDef {
 public:
  std::string Name;
  std::string Description;
  // The families; Lines holds exactly LineCount entries.
  std::vector<THatchPatternLine> Lines;
  std::int32_t LineCount = 0;

  // An empty definition (no families: a solid fill).
  static std::unique_ptr<THatchPatternDef> Create();
  // A copy of Source with every family turned by AngleDeg about the origin
  // and scaled by Scale: angle + AngleDeg, base point turned and scaled,
  // DeltaX, DeltaY and every dash scaled (the deltas are measured in the
  // family's own direction, so they are not turned). Name and description
  // are kept. nullptr for a nullptr Source. Scale and angle are not checked.
  static std::unique_ptr<THatchPatternDef> CreateTransformed(const THatchPatternDef* Source, double Scale,
                                                             double AngleDeg);
  // CreateTransformed(Source, 1, 0).
  static std::unique_ptr<THatchPatternDef> Clone(const THatchPatternDef* Source);

  // Appends a copy of the family.
  void AddLine(const THatchPatternLine& Line);
};

// The definitions one pattern file yields, in file order; owns them.
class THatchPatternList {
 public:
  std::vector<std::unique_ptr<THatchPatternDef>> Items;

  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  void Add(std::unique_ptr<THatchPatternDef> Def);
  // Raises ERangeError "THatchPatternList index %d out of range (0..%d)"
  // (the index and Count - 1) outside 0..Count-1.
  THatchPatternDef* GetItem(std::int32_t Index) const;
  // The first definition whose name equals Name ignoring ASCII case; nullptr
  // when there is none.
  THatchPatternDef* FindByName(std::string_view Name) const;
};

// --- Pattern-file text ---------------------------------------------------------

// S without the characters of code 32 and below at either end.
std::string TrimControlChars(std::string_view S);
// S cut at every comma (k commas give k + 1 fields), each field trimmed with
// TrimControlChars. No quoting.
std::vector<std::string> SplitPatternFields(std::string_view S);
// A header line (first character "*"): the text after "*" up to its first
// comma is the name, the rest the description, both trimmed. Without a comma
// the whole text is the name and the description is empty.
void ParsePatternHeader(std::string_view Line, std::string& Name, std::string& Description);
// A family line: at least five numbers (angle, base x, base y, delta x,
// delta y), then the dashes; empty fields at the end are not counted. Numbers
// are read with "." as the decimal separator whatever the locale. False when
// a field does not convert, when there are fewer than five, or when there are
// more dashes than velmo::MaxPatternDashes. Family is reset first.
bool ParsePatternLine(std::string_view Line, THatchPatternLine& Family);

// The code page in which support files that are not UTF-8 are read: the
// system's default text encoding (from the locale environment), lower-cased
// without hyphens; "cp1253" when the system's encoding is UTF-8 or unknown.
std::string DefaultLegacyCodePage();
// Support-file bytes as UTF-8: a UTF-8 byte-order mark is dropped; valid
// UTF-8 is kept as it is; anything else is converted from CodePage (or
// DefaultLegacyCodePage when CodePage is empty), or from "cp1253" when that
// code page is unknown. A byte the code page does not define becomes U+FFFD.
std::string DecodeSupportFileText(std::string_view Raw, std::string_view CodePage);

// The definitions of a pattern file's decoded text. Never fails: malformed
// lines are dropped; the counts in velmo:: below bound what is kept.
std::unique_ptr<THatchPatternList> ParsePatternText(std::string_view Text);
// Reads a pattern file: an empty list when Path names no regular file (or a
// file larger than velmo::MaxPatternFileBytes); otherwise the whole file,
// decoded with DecodeSupportFileText and parsed with ParsePatternText. Errors
// while reading an existing file raise (EFOpenError, EReadError).
std::unique_ptr<THatchPatternList> LoadPatternFile(const std::string& Path);

// --- The hatch pattern registry --------------------------------------------------

// One loaded pattern file.
namespace velmo {
// The index of the loaded file (a record with a Path) whose path is Name,
// else the first whose file name matches Name's without regard to ASCII
// case; -1 when none. The pattern and linetype registries share the rule.
template <class TFile>
int IndexOfLoadedFile(const std::vector<TFile>& Files, std::string_view Name) {
  for (std::size_t i = 0; i < Files.size(); ++i)
    if (Files[i].Path == Name) return static_cast<int>(i);
  const std::string_view namePart = FileNamePart(Name);
  for (std::size_t i = 0; i < Files.size(); ++i)
    if (SameTextAscii(FileNamePart(Files[i].Path), namePart)) return static_cast<int>(i);
  return -1;
}
}  // namespace velmo

struct THatchPatternFile {
  std::string Path;
  std::unique_ptr<THatchPatternList> List;
};

// The patterns the program knows: the pattern files found in the support
// folders, in load order, and the built-in lists. Measurement values are those
// of the drawing variable MEASUREMENT: 0 imperial, anything else metric; the
// lookups take -1 for any system. Definitions returned belong to the
// registry and stay valid until the next Clear.
class THatchPatternRegistry {
 public:
  THatchPatternRegistry();

  std::vector<THatchPatternFile> Files;
  // Patterns of every measurement system (SOLID only).
  std::unique_ptr<THatchPatternList> MainList;
  // Built-in patterns of inch drawings (measurement 0).
  std::unique_ptr<THatchPatternList> ImperialList;
  // Built-in patterns of every other measurement value (millimetres).
  std::unique_ptr<THatchPatternList> MetricList;

  // SOLID into MainList; ANSI31, ANSI37 and DOTS into ImperialList and, at
  // 25.4 times the size, into MetricList. Patterns already listed stay.
  void AddBuiltins();
  // Adds Def to List unless List already holds a pattern of that name.
  static void AddBuiltinPattern(THatchPatternList& List, std::unique_ptr<THatchPatternDef> Def);
  // Frees every loaded file and replaces the three built-in lists by empty
  // ones.
  void Clear();
  // Loads each path not yet loaded (IndexOfFile), in order. Reading errors
  // raise and end the loading there; what was loaded before stays.
  void LoadFiles(std::span<const std::string> Paths);
  // The index in Files: the first entry equal to Name (case-sensitive), else
  // the first whose file-name part equals Name's ignoring ASCII case; -1.
  int IndexOfFile(std::string_view Name) const;
  // "acad.pat" for measurement 0, else "acadiso.pat".
  static std::string PatternFileForMeasurement(int M);
  // The loaded standard file of that system, else its built-in list.
  const THatchPatternList& ListForMeasurement(int M) const;
  // FindByName in the loaded file FileName; nullptr when not loaded.
  const THatchPatternDef* FindInFile(std::string_view FileName, std::string_view Name) const;
  // MainList, ListForMeasurement(M), the file named Name + ".pat", then every
  // loaded file in order; first hit wins.
  const THatchPatternDef* FindForMeasurement(std::string_view Name, int M) const;
  // FindForMeasurement when M >= 0; otherwise MainList, every loaded file,
  // MetricList, ImperialList.
  const THatchPatternDef* Find(std::string_view Name, int M) const;
  // The names of MainList; of ListForMeasurement(M) when M >= 0; of every
  // loaded file; of MetricList and ImperialList when M < 0. Each name once,
  // spelt as first seen (case ignored), in that order.
  std::vector<std::string> GetPatternNames(int M) const;
};

namespace velmo {

// Bounds on what one pattern file may contribute. A definition beyond
// MaxPatternDefinitions is dropped with its families, a family beyond
// MaxPatternFamilies is dropped, and a family line with more dashes than
// MaxPatternDashes counts as malformed. Real pattern files stay far below.
inline constexpr std::int32_t MaxPatternDefinitions = 65536;
inline constexpr std::int32_t MaxPatternFamilies = 4096;
inline constexpr std::int32_t MaxPatternDashes = 1024;
inline constexpr std::int64_t MaxPatternFileBytes = 32 * 1024 * 1024;

// The code page named by a locale value such as "de_DE.ISO-8859-1@euro"
// ("iso88591"), lower-cased without hyphens; "cp1253" when it names none,
// UTF-8 or code page 65001.
std::string LegacyCodePageFromLocale(std::string_view LocaleName);
// True when Text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view Text);

}  // namespace velmo
