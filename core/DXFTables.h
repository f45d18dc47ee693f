// DXF table and release helpers shared by the DXF reader, the DXF exporter,
// the entities' own DXF writing (entities/DXFEntityTables.h) and the DWG writers: colour numbers, built-in
// linetype names, the UCS header variables, stable handles for named objects,
// release codes and the save-dialog filter list. Every routine is stateless;
// the UCS reading routines fill a record that the reader owns.
//
// Release index: throughout the DXF code a release is an index 0..6:
//   0 R12 AC1009, 1 R2000 AC1015, 2 R2004 AC1018, 3 R2007 AC1021,
//   4 R2010 AC1024, 5 R2013 AC1027, 6 R2018 AC1032.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "core/GeometryText.h"
#include "core/UcsFrame.h"

class TDXFWriter;

// Handle namespaces of DxfHandleForName.
inline constexpr std::uint32_t DxfHandleNamespaceMLineStyle = 0x10000000;
inline constexpr std::uint32_t DxfHandleNamespaceMLeaderStyle = 0x20000000;
inline constexpr std::uint32_t DxfHandleNamespaceTableStyle = 0x30000000;
inline constexpr std::uint32_t DxfHandleNamespaceLayerState = 0x40000000;

// A DXF group pair that a style or record keeps without interpreting it
// (unmapped groups, extended data), so that a file read and written again
// keeps it: its group code and one value, the one Kind names (0 integer,
// 1 real, 2 string); the other two stay 0 or empty.
struct TOpaquePair {
  std::int32_t Code = 0;
  std::int32_t Kind = 0;
  std::int64_t IntValue = 0;
  double RealValue = 0.0;
  std::string StrValue;
  friend bool operator==(const TOpaquePair&, const TOpaquePair&) = default;
};

// --- Colours and linetypes ---------------------------------------------------

// 256 for ByLayer (0x1000000), 0 for ByBlock (0x2000000), otherwise the
// nearest index of the 256-colour palette (RGBToACI).
std::int32_t DxfColorNumber(std::int32_t Colour);

// Nothing when Writer is absent or Colour is ByLayer; 62 = 0 for ByBlock;
// otherwise 62 = DxfColorNumber(Colour) and 420 = the colour as 0xRRGGBB,
// always both.
void WriteDxfColorCodes(TDXFWriter* Writer, std::int32_t Colour);


// "ByLayer", "DASHED", "DOT", "DASHDOT", "DIVIDE", "CENTER", "PHANTOM",
// "HIDDEN"; "Continuous" for ltSolid and anything else.
std::string LinetypeNameOfKind(TLineType Kind);

// The name trimmed and upper-cased: "CONTINUOUS"/"SOLID" ltSolid, "BYLAYER"
// ltByLayer, "DASHED", "DOT"/"DOTTED", "DASHDOT", "DIVIDE"/"DASHDOTDOT",
// "CENTER", "PHANTOM", "HIDDEN". Any other name (also "BYBLOCK") returns
// false and leaves Kind unchanged.
bool LinetypeKindOfName(std::string_view Name, TLineType& Kind);

// --- Number format -----------------------------------------------------------

// "." as decimal separator and no thousands separator.
void InvariantFormatSettings(velmo::NumberFormatSettings& Settings);

// --- Stable handles ----------------------------------------------------------

// The stable handle of a named object: 8 upper-case hexadecimal digits of the
// 32-bit FNV-1a hash of the trimmed, upper-cased name ("STANDARD" when empty)
// with Namespace folded into the offset basis and or-ed into the result.
std::string DxfHandleForName(std::string_view Name, std::uint32_t Namespace);

// --- Releases and the save dialog --------------------------------------------

// The $ACADVER code of a release index; outside 0..5 "AC1032".
std::string DxfReleaseCode(std::int32_t Index);
// The release index of a $ACADVER code (trimmed, upper-cased): AC1006,
// AC1009, AC1012 and AC1014 give 0, ..., AC1032 and every other value 6.
std::int32_t DxfVersionIndexOfCode(std::string_view Code);
// The $ACADMAINTVER variable to write: group code 0 (none) for R12, 70 with
// 6, 0, 25, 6, 105 for R2000 to R2013, 90 with 4 otherwise.
void DxfMaintenanceVersion(std::int32_t Index, std::int32_t& GroupCode, std::int32_t& Value);
// "R12 / AC1009 simplified", "R2000 / AC1015", ...; outside 0..5
// "R2018 / AC1032".
std::string DxfVersionDisplayName(std::int32_t Index);
// The save-as dialog's filter list: seven ASCII entries, newest first, then
// six binary entries (no binary R12), "|"-separated.
std::string DxfSaveFilter();
// Inverts DxfSaveFilter: 1..7 ASCII releases 6..0, 8..13 binary releases
// 6..1; any other index R2018 ASCII.
void DxfFilterIndexToVersion(std::int32_t FilterIndex, std::int32_t& Index, bool& Binary);

// --- UCS reading ---------------------------------------------------------------

// One coordinate system as read from DXF.
struct TDxfUcsSet {
  TPoint3D Origin;
  TPoint3D XDirection;
  TPoint3D YDirection;
  std::string Name;
  bool Present = false;  // set as soon as any of its values was read
};

// The coordinate systems found while one file is read: the model-space UCS
// (header variables "$UCS..."), the paper-space UCS ("$PUCS...") and the
// active viewport's UCS (VPORT groups 110, 111, 112).
struct TDxfUcsRead {
  TDxfUcsSet Model;
  TDxfUcsSet Paper;
  TDxfUcsSet Viewport;
};

// Every set: origin (0,0,0), X direction (1,0,0), Y direction (0,1,0), empty
// name, not present.
void InitDxfUcsRead(TDxfUcsRead& Ucs);

// Applies one pair of a header variable. "$PUCS..." targets the paper-space
// set, "$UCS..." the model-space set (case-sensitive). The suffixes "ORG",
// "XDIR" and "YDIR" store the trimmed value parsed as a double as x, y or z
// for codes 10, 20, 30 (unparsable values are skipped) and mark the set
// present; "NAME" with code 2 stores the trimmed value as the name and marks
// it present; everything else is ignored. True when VarName begins with
// "$UCS" or "$PUCS", whether or not the pair was used.
bool ReadDxfUcsHeaderVar(TDxfUcsRead& Ucs, std::string_view VarName, std::int32_t Code,
                         std::string_view Value);

// The frame MakeUcsFrame builds from a present set's origin and directions;
// the world frame when the set is absent or its directions are degenerate.
// The frame has no name.
void DxfUcsSetToFrame(const TDxfUcsSet& Set, TUcsFrame& Frame);


namespace velmo {
// The point as the real groups Code, Code + 10, Code + 20.
void WriteDxfPoint(TDXFWriter& W, std::int32_t Code, const TPoint3D& P);
}  // namespace velmo

// --- UCS writing -----------------------------------------------------------------



// The frame's origin, X axis and Y axis, each as the real groups c, c+10,
// c+20 of its own code c (10/11/12 for UCS records, 13/16/17 for layouts,
// 110/111/112 for viewport records). Nothing without a writer.
void WriteDxfUcsFrame(TDXFWriter* Writer, const TUcsFrame& Frame, std::int32_t OriginCode, std::int32_t XAxisCode,
                      std::int32_t YAxisCode);

