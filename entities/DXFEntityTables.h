// DXF records of the drawing model: the groups every entity record starts
// with, and the UCS table with the UCS header variables that name its
// entries. The table-free DXF helpers (colours, releases, UCS frames) are in
// core/DXFTables.h.
#pragma once

#include <string>
#include <string_view>

#include "core/DXFTables.h"
#include "entities/Ucs.h"

class TDrawObject;

namespace velmo {
// The groups every entity record starts with: 0 Type, 5 the handle (a new
// one when the entity has none), 330 the owner, 100 "AcDbEntity", 8 the
// layer ("0" without one), 6 a named linetype, 48 a linetype scale other
// than 1, the colour codes and 370.
void WriteDxfEntityHeader(TDrawObject& Entity, TDXFWriter& W, std::string_view Type);
}  // namespace velmo

// One UCS record of the TABLES section: the frame is stored under Name
// (TUcsTable::SaveFrame) and the entry then receives Elevation, Flags and
// Handle. Nothing when Table is absent, the directions are degenerate or the
// name is refused.
void AddDxfUcsTableRecord(TUcsTable* Table, std::string_view Name, std::string_view Handle, std::int32_t Flags,
                          const TPoint3D& Origin, const TPoint3D& XDirection, const TPoint3D& YDirection,
                          double Elevation);

// --- UCS writing ---------------------------------------------------------------

// The frame's name as the table's entry spells it; empty when there is no
// table, the frame has no name or the table does not know it.
std::string UcsTableNameOf(const TUcsTable* Table, const TUcsFrame& Frame);

// The $UCS... variables of ModelFrame, then the $PUCS... variables of
// PaperFrame. The R12 subset leaves out BASE, ORTHOREF, ORTHOVIEW and the six
// orthographic origins. Nothing without a writer.
void WriteDxfUcsHeaderVars(TDXFWriter* Writer, const TUcsTable* Table, const TUcsFrame& ModelFrame,
                           const TUcsFrame& PaperFrame, bool R12Subset);

// The UCS table: TABLE/UCS with the fixed handle 7 and owner 0, one UCS
// record per entry (fresh handles, flags AND 48, the frame, elevation), then
// ENDTAB. An absent table writes an empty one. Nothing without a writer.
void WriteDxfUcsTable(TDXFWriter* Writer, const TUcsTable* Table, bool R12Subset);
