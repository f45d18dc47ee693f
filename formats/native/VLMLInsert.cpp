#include "formats/native/VLMLInsert.h"

#include <algorithm>
#include <string>

#include "canvas/CADCanvas.h"
#include "entities/CADText.h"
#include "formats/native/VLMLGeometry.h"

namespace {

std::int32_t GridCount(std::int32_t N) { return std::clamp<std::int32_t>(N, 0, kMaxInsertArrayCount); }

TTextHAlign HAlignValue(std::int32_t V) { return static_cast<TTextHAlign>(V); }
TTextVAlign VAlignValue(std::int32_t V) { return static_cast<TTextVAlign>(V); }

const char* CapitalBool(bool V) { return V ? "True" : "False"; }

bool HasGrid(const TCADInsert& Insert) { return Insert.ColumnCount > 1 || Insert.RowCount > 1; }

void PlaceInsertionPoint(TCADInsert& Insert, const TPoint3D& P) {
  if (Insert.Points.empty())
    Insert.AddPoint(P);
  else
    Insert.Points[0] = P;
}

}  // namespace

// --- DOM form ------------------------------------------------------------------------------

void WriteInsertElement(pugi::xml_node Element, TCADInsert& Insert) {
  DomSetAttr(Element, "type", "Insert");
  DomWritePointChild(Element, "InsertPt", Insert.GetPoint(0));
  DomSetAttr(Element, "blockName", Insert.BlockName);
  DomSetFloat(Element, "scaleX", Insert.ScaleX);
  DomSetFloat(Element, "scaleY", Insert.ScaleY);
  DomSetFloat(Element, "scaleZ", Insert.ScaleZ);
  DomSetFloat(Element, "rotation", Insert.Rotation);
  if (HasGrid(Insert)) {
    DomSetInt(Element, "columnCount", Insert.ColumnCount);
    DomSetInt(Element, "rowCount", Insert.RowCount);
    DomSetFloat(Element, "columnSpacing", Insert.ColumnSpacing);
    DomSetFloat(Element, "rowSpacing", Insert.RowSpacing);
  }
  if (Insert.Attributes.Count() == 0) return;
  pugi::xml_node list = Element.append_child("Attributes");
  for (int i = 0; i < Insert.Attributes.Count(); ++i) {
    const auto* t = dynamic_cast<const TCADText*>(Insert.Attributes.Get(i));
    if (!t) continue;
    pugi::xml_node a = list.append_child("Attribute");
    DomSetAttr(a, "text", t->Text);
    DomSetFloat(a, "height", t->Height);
    DomSetFloat(a, "rotation", t->Rotation);
    DomSetAttr(a, "visible", CapitalBool(t->Visible));
    DomSetAttr(a, "tag", t->AttribTag);
    if (t->AttribMultiline) DomSetAttr(a, "multiline", "true");
    DomSetAttr(a, "style", t->StyleName);
    DomSetInt(a, "hAlign", t->HAlign);
    DomSetInt(a, "vAlign", t->VAlign);
    DomSetFloat(a, "widthFactor", t->WidthFactor);
    DomSetFloat(a, "obliqueAngle", t->ObliqueAngle);
    DomWritePointChild(a, "Pt", t->GetPoint(0));
    DomWritePointChild(a, "AlignPt", t->AlignPt);
  }
}

void velmo::ReadInsertInto(pugi::xml_node Element, TCADInsert& Insert) {
  PlaceInsertionPoint(Insert, DomReadPointChild(Element, "InsertPt"));
  Insert.BlockName = DomGetAttr(Element, "blockName", "");
  Insert.ScaleX = DomGetFloat(Element, "scaleX", 1.0);
  Insert.ScaleY = DomGetFloat(Element, "scaleY", 1.0);
  Insert.ScaleZ = DomGetFloat(Element, "scaleZ", 1.0);
  Insert.Rotation = DomGetFloat(Element, "rotation", 0.0);
  Insert.ColumnCount = GridCount(DomGetInt(Element, "columnCount", 1));
  Insert.RowCount = GridCount(DomGetInt(Element, "rowCount", 1));
  Insert.ColumnSpacing = DomGetFloat(Element, "columnSpacing", 0.0);
  Insert.RowSpacing = DomGetFloat(Element, "rowSpacing", 0.0);
  if (const pugi::xml_node list = DomFindChild(Element, "Attributes")) {
    for (pugi::xml_node a = list.first_child(); a; a = a.next_sibling()) {
      if (a.type() != pugi::node_element || std::string_view(a.name()) != "Attribute") continue;
      auto t = std::make_unique<TCADText>(Insert.GetOwner(), DomReadPointChild(a, "Pt"), DomGetAttr(a, "text", ""));
      t->Height = DomGetFloat(a, "height", 2.5);
      t->Rotation = DomGetFloat(a, "rotation", 0.0);
      t->Visible = TextToBoolDef(DomGetAttr(a, "visible", "True"), true);
      t->AttribTag = DomGetAttr(a, "tag", "");
      t->AttribMultiline = TextToBoolDef(DomGetAttr(a, "multiline", "false"), false);
      t->StyleName = DomGetAttr(a, "style", "Standard");
      t->HAlign = HAlignValue(DomGetInt(a, "hAlign", 0));
      t->VAlign = VAlignValue(DomGetInt(a, "vAlign", 0));
      t->WidthFactor = DomGetFloat(a, "widthFactor", 1.0);
      t->ObliqueAngle = DomGetFloat(a, "obliqueAngle", 0.0);
      if (DomFindChild(a, "AlignPt")) t->AlignPt = DomReadPointChild(a, "AlignPt");
      t->UpdateBounds();
      Insert.Attributes.Add(t.release());
    }
  }
  Insert.ClearBlockEntities();
  Insert.UpdateBounds();
}

// --- Streamed form -------------------------------------------------------------------------

void EmitInsertElement(velmo::TVLMLTextWriter& Out, TCADInsert& Insert) {
  std::string line = velmo::StreamEntityStart("Insert", Insert);
  velmo::StreamAppendAttr(line, "blockName", XmlEscapeText(Insert.BlockName));
  velmo::StreamAppendAttr(line, "scaleX", StreamFloatText(Insert.ScaleX));
  velmo::StreamAppendAttr(line, "scaleY", StreamFloatText(Insert.ScaleY));
  velmo::StreamAppendAttr(line, "scaleZ", StreamFloatText(Insert.ScaleZ));
  velmo::StreamAppendAttr(line, "rotation", StreamFloatText(Insert.Rotation));
  if (HasGrid(Insert)) {
    velmo::StreamAppendAttr(line, "columnCount", std::to_string(Insert.ColumnCount));
    velmo::StreamAppendAttr(line, "rowCount", std::to_string(Insert.RowCount));
    velmo::StreamAppendAttr(line, "columnSpacing", StreamFloatText(Insert.ColumnSpacing));
    velmo::StreamAppendAttr(line, "rowSpacing", StreamFloatText(Insert.RowSpacing));
  }
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "InsertPt", Insert.GetPoint(0));
  if (Insert.Attributes.Count() > 0) {
    Out.WriteLine("<Attributes>");
    for (int i = 0; i < Insert.Attributes.Count(); ++i) {
      const auto* t = dynamic_cast<const TCADText*>(Insert.Attributes.Get(i));
      if (!t) continue;
      std::string a = "<Attribute";
      velmo::StreamAppendAttr(a, "text", XmlEscapeText(t->Text));
      velmo::StreamAppendAttr(a, "height", StreamFloatText(t->Height));
      velmo::StreamAppendAttr(a, "rotation", StreamFloatText(t->Rotation));
      velmo::StreamAppendAttr(a, "visible", CapitalBool(t->Visible));
      velmo::StreamAppendAttr(a, "tag", XmlEscapeText(t->AttribTag));
      if (t->AttribMultiline) velmo::StreamAppendAttr(a, "multiline", "True");
      velmo::StreamAppendAttr(a, "style", XmlEscapeText(t->StyleName));
      velmo::StreamAppendAttr(a, "hAlign", std::to_string(static_cast<int>(t->HAlign)));
      velmo::StreamAppendAttr(a, "vAlign", std::to_string(static_cast<int>(t->VAlign)));
      velmo::StreamAppendAttr(a, "widthFactor", StreamFloatText(t->WidthFactor));
      velmo::StreamAppendAttr(a, "obliqueAngle", StreamFloatText(t->ObliqueAngle));
      Out.WriteLine(a + ">");
      StreamWritePointChild(Out, "Pt", t->GetPoint(0));
      StreamWritePointChild(Out, "AlignPt", t->AlignPt);
      Out.WriteLine("</Attribute>");
    }
    Out.WriteLine("</Attributes>");
  }
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADInsert> velmo::LoadInsert(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  // The reference's own children stand before its "Attributes" list.
  std::size_t own = 0;
  while (own < Lines.size() && Lines[own].find("<Attributes") == std::string_view::npos) ++own;
  auto insert =
      std::make_unique<TCADInsert>(Canvas, ReadChildPoint(Lines.first(own), "InsertPt"), S.Attr("blockName", ""));
  insert->ScaleX = S.Float("scaleX", 1.0);
  insert->ScaleY = S.Float("scaleY", 1.0);
  insert->ScaleZ = S.Float("scaleZ", 1.0);
  insert->Rotation = S.Float("rotation", 0.0);
  insert->ColumnCount = GridCount(S.Int("columnCount", 1));
  insert->RowCount = GridCount(S.Int("rowCount", 1));
  insert->ColumnSpacing = S.Float("columnSpacing", 0.0);
  insert->RowSpacing = S.Float("rowSpacing", 0.0);
  // Each "<Attribute " line starts one attribute; its point lines follow up to
  // its "</Attribute>" line.
  for (std::size_t i = own; i < Lines.size(); ++i) {
    if (Lines[i].find("<Attribute ") == std::string_view::npos) continue;
    std::size_t end = i + 1;
    while (end < Lines.size() && Lines[end].find("</Attribute>") == std::string_view::npos) ++end;
    const TVLMLLines children = Lines.subspan(i + 1, end - (i + 1));
    const TStartTag a(Lines[i]);
    auto t = std::make_unique<TCADText>(Canvas, ReadChildPoint(children, "Pt"), a.Attr("text", ""));
    t->Height = a.Float("height", 2.5);
    t->Rotation = a.Float("rotation", 0.0);
    t->Visible = TextToBoolDef(a.Attr("visible", "True"), true);
    t->AttribTag = a.Attr("tag", "");
    t->AttribMultiline = TextToBoolDef(a.Attr("multiline", "false"), false);
    t->StyleName = a.Attr("style", "Standard");
    t->HAlign = HAlignValue(a.Int("hAlign", 0));
    t->VAlign = VAlignValue(a.Int("vAlign", 0));
    t->WidthFactor = a.Float("widthFactor", 1.0);
    t->ObliqueAngle = a.Float("obliqueAngle", 0.0);
    if (HasChildElement(children, "AlignPt")) t->AlignPt = ReadChildPoint(children, "AlignPt");
    t->UpdateBounds();
    insert->Attributes.Add(t.release());
    i = end;
  }
  insert->UpdateBounds();
  return insert;
}
