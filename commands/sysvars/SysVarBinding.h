// How a row of the system-variable catalogue binds its variable to where the
// value lives.
//
// Every entry of TCADSystemVars comes from one catalogue row: name, kind,
// saved flag, range, description and a binding. A binding is one of two
// things, and nothing else:
//   - accessors that name the value's home directly: a member pointer of the
//     drawing variables, of the drafting settings, of the canvas or of the
//     table, or a function that reads and writes a module's value. A
//     misspelt or removed field is a compile error, never a silent "?".
//   - Waits("what"): a mark written by hand in the row for a value that has
//     no home yet, naming what it waits for. Such an entry keeps its kind,
//     range and description, reads as "?" and refuses every change.
// Whether a field exists is never probed: an entry binds itself the day its
// row is rewritten from Waits(...) to accessors.
//
// The accessors take the table they are attached to, so one row serves every
// table; AddSysVarRows turns the rows into the table's entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/sysvars/CADSystemVars.h"
#include "core/Geometry.h"

namespace velmo {

using TSysVarRead = std::function<double(TCADSystemVars& T)>;
using TSysVarWrite = std::function<void(TCADSystemVars& T, double Value)>;
using TSysVarReadText = std::function<std::string(TCADSystemVars& T)>;
using TSysVarWriteText = std::function<void(TCADSystemVars& T, const std::string& Value)>;
using TSysVarCheckText = std::function<bool(TCADSystemVars& T, const std::string& Value, std::string& Msg)>;
using TSysVarReadPoint = std::function<TPoint3D(TCADSystemVars& T)>;

struct TSysVarBinding {
  // Numeric kinds. No writer: read only.
  TSysVarRead GetNumber;
  TSysVarWrite SetNumber;
  // The rounded value is brought into the entry's range before the writer
  // gets it.
  bool ClampToRange = false;
  TSysVarNumberValidator ValidateNumber;  // after the range check
  // svkString. No writer: read only.
  TSysVarReadText GetText;
  TSysVarWriteText SetText;
  TSysVarCheckText ValidateText;  // before the writer
  // svkPoint, always read only.
  TSysVarReadPoint GetPoint;
  // What the value waits for, written by hand; empty when bound. A waiting
  // binding has no accessor.
  std::string Waiting;
  bool WaitingReadOnly = false;
};

// One catalogue row.
struct TSysVarRow {
  const char* Name;  // upper-case ASCII, unique
  TSysVarKind Kind;
  std::int32_t Saved;  // 1: kept in systemvars.json
  double MinValue;     // inclusive; numeric kinds only (0, 0 otherwise)
  double MaxValue;
  const char* Description;
  TSysVarBinding Binding;
};

inline constexpr std::int32_t kNotSaved = 0;
inline constexpr std::int32_t kSaved = 1;

// A numeric value read by Get and written by Set (nullptr: read only),
// checked by Check after the range check when given.
inline TSysVarBinding Number(TSysVarRead Get, TSysVarWrite Set, TSysVarNumberValidator Check = nullptr) {
  TSysVarBinding b;
  b.GetNumber = std::move(Get);
  b.SetNumber = std::move(Set);
  b.ValidateNumber = std::move(Check);
  return b;
}

// A text value read by Get and written by Set (nullptr: read only), checked
// by Check first when given.
inline TSysVarBinding Text(TSysVarReadText Get, TSysVarWriteText Set, TSysVarCheckText Check = nullptr) {
  TSysVarBinding b;
  b.GetText = std::move(Get);
  b.SetText = std::move(Set);
  b.ValidateText = std::move(Check);
  return b;
}

// A read-only point.
inline TSysVarBinding Point(TSysVarReadPoint Get) {
  TSysVarBinding b;
  b.GetPoint = std::move(Get);
  return b;
}

// A value without a home yet: What names what it waits for. ReadOnly marks an
// entry that will be read only once bound (systemvars.json never loads it).
inline TSysVarBinding Waits(std::string What, bool ReadOnly = false) {
  TSysVarBinding b;
  b.Waiting = std::move(What);
  b.WaitingReadOnly = ReadOnly;
  return b;
}

// Adds one entry per row to T, in the rows' order; the accessors of a bound
// row are attached to T, a waiting row gets none. Rows must outlive T.
void AddSysVarRows(TCADSystemVars& T, const std::vector<TSysVarRow>& Rows);

// Nearest integer, ties to even, kept within the 32-bit range; 0 for NaN.
std::int32_t RoundSysVarInt(double V);

}  // namespace velmo
