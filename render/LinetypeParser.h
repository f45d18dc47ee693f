// Linetype definition files (".lin"), the element conversions of DXF and DWG
// linetype records, and the linetype registry of the resource manager.
//
// A linetype file is plain text:
//
//   ; comment
//   *DASHED,Dashed line
//   A,.5,-.25
//   *FENCE,Fence with a mark
//   A,.25,-.1,["o",STANDARD,S=.1,X=-.1,Y=-.05],-.1
//
// a header line "*NAME,description" followed by a pattern line that starts
// with the alignment letter "A": dashes (positive), gaps (negative), dots (0)
// and bracketed elements that draw a shape of an SHX file or a text along the
// line. The reader never fails on bad content: malformed lines, tokens and
// settings are skipped and the rest of the file is still read; the counts in
// velmo:: below bound what one file may contribute.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/Linetype.h"

// One field of a bracketed element: its text and whether it held a
// double-quoted part.
struct TLinElemField {
  std::string Text;
  bool Quoted = false;
  friend bool operator==(const TLinElemField&, const TLinElemField&) = default;
};
using TLinElemFieldArray = std::vector<TLinElemField>;

// Reads a linetype file: an empty list when Path names no regular file (or a
// file larger than velmo::MaxLinetypeFileBytes); otherwise the whole file
// through ParseLinetypeText. Errors while reading an existing file raise
// (EFOpenError, EReadError). The caller owns the list and its entries.
std::unique_ptr<TLinetypeList> LoadLinetypeFile(const std::string& Path);
// The linetypes of a file's bytes (decoded with DecodeLinetypeFileText).
std::unique_ptr<TLinetypeList> ParseLinetypeText(std::string_view Raw);
// DecodeSupportFileText of the hatch pattern files: UTF-8 kept, anything else
// converted from CodePage (the system's legacy code page when empty).
std::string DecodeLinetypeFileText(std::string_view Raw, std::string_view CodePage);
// Fills Element from a bracketed token "[...]": a text element when the
// first field is double-quoted (text, style), else a shape element (shape
// name or number, SHX file), then the settings S, R, A, X, Y and U (any
// case) as "key=value". Fewer than two fields: a dash of length 0. Scale is
// 1 unless S says otherwise; a setting whose value is not a number leaves
// its field as it was.
void ParseComplexLinetypeElement(TPatternElement& Element, std::string_view Token);
// The fields of S cut at the commas outside double quotes; two double quotes
// inside quotes stand for one; characters after a closing quote are dropped.
// Texts are not trimmed. At most velmo::MaxLinetypeElementFields fields; the
// rest of S is ignored.
TLinElemFieldArray SplitLinetypeFields(std::string_view S);
// S is not empty and holds only the digits 0 to 9.
bool IsAllDigits(std::string_view S);

// Element type flags of DXF group 74 and of DWG: 1 absolute rotation, 2 text
// element, 4 shape element, 8 upright (text elements only).
// Sets Kind (text when bit 2, else shape when bit 4, else dash),
// AbsoluteRotation and Upright (text elements only); other fields stay.
void DecodeLinetypeElementFlags(TPatternElement& Element, std::int32_t Flags);
// 0 for a dash element; 4 for a shape and 2 for a text element, plus 1 with
// AbsoluteRotation and 8 for an upright text element.
std::int32_t LinetypeElementFlags(const TPatternElement& Element);
// The elements of a DXF or DWG linetype record: a shape or text element of
// length exactly 0 that follows a copied dash of non-zero length takes that
// dash's place and its length; every other element is kept as it is.
std::vector<TPatternElement> BuildLinetypeRecordElements(const std::vector<TPatternElement>& Elements);
// The shape number of an element: ShapeNumber when above 0; for a shape
// element with a name, the number of the shape the shape registry finds for
// it; otherwise ShapeNumber as stored.
std::int32_t LinetypeElementShapeNumber(const TPatternElement& Element);

// --- The linetype registry -----------------------------------------------------

// One loaded linetype file.
struct TLinetypeFile {
  std::string Path;
  std::unique_ptr<TLinetypeList> List;
};

// "acad.lin" for measurement 0 (imperial), "velmo.lin" for any other value.
std::string DefaultLinetypeFileName(int M);

// The linetypes the program knows: the linetype files found in the support
// folders, in load order, and Linetypes holding "Continuous". Measurement
// values are those of the drawing variable MEASUREMENT (0 imperial, anything
// else metric); -1 stands for any system. Entries returned belong to the
// registry and stay valid until the next Clear; drawings copy them.
class TLinetypeRegistry {
 public:
  TLinetypeRegistry() = default;
  TLinetypeRegistry(const TLinetypeRegistry&) = delete;
  TLinetypeRegistry& operator=(const TLinetypeRegistry&) = delete;

  std::vector<TLinetypeFile> Files;
  TLinetypeList Linetypes{true};

  // Frees every loaded file and empties Linetypes.
  void Clear();
  // The entry "Continuous" of Linetypes, created ("Solid line", one dash of
  // length 0, built-in) when missing.
  TLinetypeEntry* EnsureContinuous();
  // Loads each path not yet loaded (IndexOfFile), in order. Reading errors
  // raise and end the loading there; what was loaded before stays.
  void LoadFiles(std::span<const std::string> Paths);
  // The index in Files: the first entry equal to Name (case-sensitive), else
  // the first whose file-name part equals Name's ignoring ASCII case; -1.
  int IndexOfFile(std::string_view Name) const;
  // IndexOfFile(DefaultLinetypeFileName(M)); for M other than 0 the file
  // "acadiso.lin" when that is not loaded.
  int IndexOfMeasurementFile(int M) const;
  // The entry of that name in the standard file of M; nullptr when that file
  // is not loaded or lacks it.
  const TLinetypeEntry* FindInMeasurementFile(std::string_view Name, int M) const;
  // The full path of the standard file of M as loaded; empty when none.
  std::string GetFileName(int M) const;
  // Linetypes, then (M >= 0) the standard file of M, then every loaded file
  // in order; nullptr when none has the name.
  const TLinetypeEntry* Find(std::string_view Name, int M) const;
};

namespace velmo {

// Bounds on what one linetype file may contribute. A definition beyond
// MaxLinetypeDefinitions is dropped, a pattern line of more tokens than
// MaxLinetypeElements drops its definition, and fields of a bracketed
// element beyond MaxLinetypeElementFields are ignored. Real linetype files
// stay far below.
inline constexpr std::int32_t MaxLinetypeDefinitions = 65536;
inline constexpr std::int32_t MaxLinetypeElements = 1024;
inline constexpr std::int32_t MaxLinetypeElementFields = 64;
inline constexpr std::int64_t MaxLinetypeFileBytes = 32 * 1024 * 1024;

}  // namespace velmo
