// DXF records of the drawing model.
#include "entities/DXFEntityTables.h"

#include "core/DXFStream.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

void AddDxfUcsTableRecord(TUcsTable* Table, std::string_view Name, std::string_view Handle, std::int32_t Flags,
                          const TPoint3D& Origin, const TPoint3D& XDirection, const TPoint3D& YDirection,
                          double Elevation) {
  if (Table == nullptr) return;
  TUcsFrame frame;
  if (!MakeUcsFrame(Origin, XDirection, YDirection, frame)) return;
  if (!Table->SaveFrame(Name, frame)) return;
  const int i = Table->IndexOf(Name);
  if (i < 0) return;
  TUcsTableEntry* entry = Table->GetItem(i);
  entry->Elevation = Elevation;
  entry->Flags = Flags;
  entry->Handle = std::string(Handle);
}

// --- UCS writing -----------------------------------------------------------------

std::string UcsTableNameOf(const TUcsTable* Table, const TUcsFrame& Frame) {
  if (Table == nullptr || Frame.Name.empty()) return {};
  const int i = Table->IndexOf(Frame.Name);
  if (i < 0) return {};
  return Table->GetItem(i)->Frame.Name;
}

namespace {

void WriteUcsVarSet(TDXFWriter& W, const std::string& Prefix, const TUcsTable* Table, const TUcsFrame& Frame,
                    bool R12Subset) {
  if (!R12Subset) {
    W.WriteString(9, Prefix + "BASE");
    W.WriteString(2, "");
  }
  W.WriteString(9, Prefix + "NAME");
  W.WriteString(2, UcsTableNameOf(Table, Frame));
  W.WriteString(9, Prefix + "ORG");
  velmo::WriteDxfPoint(W, 10, Frame.Origin);
  W.WriteString(9, Prefix + "XDIR");
  velmo::WriteDxfPoint(W, 10, Frame.XAxis);
  W.WriteString(9, Prefix + "YDIR");
  velmo::WriteDxfPoint(W, 10, Frame.YAxis);
  if (R12Subset) return;
  W.WriteString(9, Prefix + "ORTHOREF");
  W.WriteString(2, "");
  W.WriteString(9, Prefix + "ORTHOVIEW");
  W.WriteInt(70, 0);
  for (const char* suffix : {"TOP", "BOTTOM", "LEFT", "RIGHT", "FRONT", "BACK"}) {
    W.WriteString(9, Prefix + "ORG" + suffix);
    velmo::WriteDxfPoint(W, 10, TPoint3D{});
  }
}

}  // namespace

void WriteDxfUcsHeaderVars(TDXFWriter* Writer, const TUcsTable* Table, const TUcsFrame& ModelFrame,
                           const TUcsFrame& PaperFrame, bool R12Subset) {
  if (Writer == nullptr) return;
  WriteUcsVarSet(*Writer, "$UCS", Table, ModelFrame, R12Subset);
  WriteUcsVarSet(*Writer, "$PUCS", Table, PaperFrame, R12Subset);
}

void WriteDxfUcsTable(TDXFWriter* Writer, const TUcsTable* Table, bool R12Subset) {
  if (Writer == nullptr) return;
  TDXFWriter& w = *Writer;
  const int n = Table != nullptr ? Table->Count() : 0;
  w.WriteString(0, "TABLE");
  w.WriteString(2, "UCS");
  if (!R12Subset) {
    w.WriteString(5, "7");
    w.WriteString(330, "0");
    w.WriteString(100, "AcDbSymbolTable");
  }
  w.WriteInt(70, n);
  for (int i = 0; i < n; ++i) {
    const TUcsTableEntry* e = Table->GetItem(i);
    w.WriteString(0, "UCS");
    if (!R12Subset) {
      w.WriteString(5, w.NextHandle());
      w.WriteString(330, "7");
      w.WriteString(100, "AcDbSymbolTableRecord");
      w.WriteString(100, "AcDbUCSTableRecord");
    }
    w.WriteString(2, e->Frame.Name);
    w.WriteInt(70, e->Flags & 0x30);
    WriteDxfUcsFrame(Writer, e->Frame, 10, 11, 12);
    if (!R12Subset) {
      w.WriteInt(79, 0);
      w.WriteReal(146, e->Elevation);
    }
  }
  w.WriteString(0, "ENDTAB");
}

void velmo::WriteDxfEntityHeader(TDrawObject& Entity, TDXFWriter& W, std::string_view Type) {
  W.WriteString(0, Type);
  W.WriteString(5, (Entity.Handle.empty() || Entity.Handle == "0") ? W.NextHandle() : Entity.Handle);
  W.WriteString(330, Entity.GetOwnerHandle());
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, Entity.Layer ? Entity.Layer->Name : std::string("0"));
  if (!Entity.Extra().CustomLinetype.empty()) W.WriteString(6, Entity.Extra().CustomLinetype);
  if (Entity.LinetypeScale != 1.0) W.WriteReal(48, Entity.LinetypeScale);
  WriteDxfColorCodes(&W, Entity.Color);
  Entity.WriteDXFLineweight(W);
}
