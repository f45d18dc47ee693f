#include "formats/native/VLMLText.h"

#include <algorithm>
#include <cmath>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"

namespace {

std::string BoolWord(bool V) { return V ? "True" : "False"; }
std::string StreamBoolWord(bool V) { return V ? "true" : "false"; }

bool WidthFactorWritten(double V) { return std::fabs(V - 1.0) > 1e-9; }
bool ObliqueWritten(double V) { return std::fabs(V) > 1e-9; }

TTextHAlign HAlignOf(std::int32_t V) { return static_cast<TTextHAlign>(std::clamp(V, 0, 5)); }
TTextVAlign VAlignOf(std::int32_t V) { return static_cast<TTextVAlign>(std::clamp(V, 0, 3)); }

void SetInsertPoint(TDrawObject& E, const TPoint3D& P) {
  if (E.Points.empty())
    E.AddPoint(P);
  else
    E.Points[0] = P;
}

}  // namespace

// ===========================================================================
// Text
// ===========================================================================

void WriteTextElement(pugi::xml_node Element, TCADText& Text) {
  DomSetAttr(Element, "type", "Text");
  DomWritePointChild(Element, "InsertPt", Text.GetPoint(0));
  DomSetAttr(Element, "text", Text.Text);
  if (!Text.FieldCode.empty()) DomSetAttr(Element, "fieldCode", Text.FieldCode);
  DomSetAttr(Element, "styleName", Text.StyleName);
  DomSetAttr(Element, "fontName", Text.FontName);
  DomSetInt(Element, "fontSize", Text.FontSize);
  DomSetFloat(Element, "height", Text.Height);
  DomSetFloat(Element, "rotation", Text.Rotation);
  DomSetAttr(Element, "bold", BoolWord(Text.Bold));
  DomSetAttr(Element, "italic", BoolWord(Text.Italic));
  DomSetInt(Element, "hAlign", Text.HAlign);
  DomSetInt(Element, "vAlign", Text.VAlign);
  DomWritePointChild(Element, "AlignPt", Text.AlignPt);
  if (WidthFactorWritten(Text.WidthFactor)) DomSetFloat(Element, "widthFactor", Text.WidthFactor);
  if (ObliqueWritten(Text.ObliqueAngle)) DomSetFloat(Element, "obliqueAngle", Text.ObliqueAngle);
  if (!Text.Visible) DomSetAttr(Element, "visible", "false");
  if (!Text.AttribTag.empty()) DomSetAttr(Element, "attribTag", Text.AttribTag);
  if (Text.AttribMultiline) DomSetAttr(Element, "attribMultiline", "true");
  if (Text.IsAttribDef) {
    DomSetAttr(Element, "isAttribDef", "true");
    DomSetAttr(Element, "prompt", Text.Prompt);
    DomSetInt(Element, "attribDefFlags", Text.AttribDefFlags);
  }
  if (Text.GenerationFlags != 0) DomSetInt(Element, "generationFlags", Text.GenerationFlags);
}

void velmo::ReadTextInto(pugi::xml_node Element, TCADText& Text) {
  SetInsertPoint(Text, DomReadPointChild(Element, "InsertPt"));
  Text.Text = DomGetAttr(Element, "text", "");
  Text.StyleName = DomGetAttr(Element, "styleName", "Standard");
  Text.FontName = DomGetAttr(Element, "fontName", "Arial");
  Text.FontSize = DomGetInt(Element, "fontSize", 12);
  Text.Height = DomGetFloat(Element, "height", 1.0);
  Text.Rotation = DomGetFloat(Element, "rotation", 0.0);
  Text.Bold = TextToBoolDef(DomGetAttr(Element, "bold", "False"), false);
  Text.Italic = TextToBoolDef(DomGetAttr(Element, "italic", "False"), false);
  Text.HAlign = HAlignOf(DomGetInt(Element, "hAlign", 0));
  Text.VAlign = VAlignOf(DomGetInt(Element, "vAlign", 0));
  if (DomFindChild(Element, "AlignPt")) Text.AlignPt = DomReadPointChild(Element, "AlignPt");
  Text.WidthFactor = DomGetFloat(Element, "widthFactor", 1.0);
  Text.ObliqueAngle = DomGetFloat(Element, "obliqueAngle", 0.0);
  Text.Visible = DomGetBool(Element, "visible", true);
  Text.AttribTag = DomGetAttr(Element, "attribTag", "");
  Text.IsAttribDef = DomGetBool(Element, "isAttribDef", false);
  Text.Prompt = DomGetAttr(Element, "prompt", "");
  Text.AttribDefFlags = DomGetInt(Element, "attribDefFlags", 0);
  Text.AttribMultiline = DomGetBool(Element, "attribMultiline", false);
  Text.GenerationFlags = DomGetInt(Element, "generationFlags", 0);
  const std::string field = DomGetAttr(Element, "fieldCode", "");
  if (!field.empty()) Text.SetFieldText(field, Text.Text);
  Text.UpdateBounds();
}

std::unique_ptr<TCADText> ReadTextElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto text = std::make_unique<TCADText>(Canvas);
  velmo::ReadTextInto(Element, *text);
  return text;
}

void EmitTextElement(velmo::TVLMLTextWriter& Out, TCADText& Text) {
  using velmo::StreamAppendAttr;
  std::string line = velmo::StreamEntityStart("Text", Text);
  StreamAppendAttr(line, "text", XmlEscapeText(Text.Text));
  if (!Text.FieldCode.empty()) StreamAppendAttr(line, "fieldCode", XmlEscapeText(Text.FieldCode));
  StreamAppendAttr(line, "styleName", XmlEscapeText(Text.StyleName));
  StreamAppendAttr(line, "fontName", XmlEscapeText(Text.FontName));
  StreamAppendAttr(line, "fontSize", velmo::IntToStr(Text.FontSize));
  StreamAppendAttr(line, "height", StreamFloatText(Text.Height));
  StreamAppendAttr(line, "rotation", StreamFloatText(Text.Rotation));
  StreamAppendAttr(line, "bold", StreamBoolWord(Text.Bold));
  StreamAppendAttr(line, "italic", StreamBoolWord(Text.Italic));
  if (Text.HAlign != thaLeft) StreamAppendAttr(line, "hAlign", velmo::IntToStr(Text.HAlign));
  if (Text.VAlign != tvaBaseline) StreamAppendAttr(line, "vAlign", velmo::IntToStr(Text.VAlign));
  if (WidthFactorWritten(Text.WidthFactor)) StreamAppendAttr(line, "widthFactor", StreamFloatText(Text.WidthFactor));
  if (ObliqueWritten(Text.ObliqueAngle)) StreamAppendAttr(line, "obliqueAngle", StreamFloatText(Text.ObliqueAngle));
  if (!Text.Visible) StreamAppendAttr(line, "visible", "false");
  if (!Text.AttribTag.empty()) StreamAppendAttr(line, "attribTag", XmlEscapeText(Text.AttribTag));
  if (Text.AttribMultiline) StreamAppendAttr(line, "attribMultiline", "true");
  if (Text.IsAttribDef) {
    StreamAppendAttr(line, "isAttribDef", "true");
    StreamAppendAttr(line, "prompt", XmlEscapeText(Text.Prompt));
    StreamAppendAttr(line, "attribDefFlags", velmo::IntToStr(Text.AttribDefFlags));
  }
  if (Text.GenerationFlags != 0) StreamAppendAttr(line, "generationFlags", velmo::IntToStr(Text.GenerationFlags));
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "InsertPt", Text.GetPoint(0));
  if (Text.HAlign != thaLeft || Text.VAlign != tvaBaseline) StreamWritePointChild(Out, "AlignPt", Text.AlignPt);
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADText> velmo::LoadText(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto text = std::make_unique<TCADText>(Canvas, ReadChildPoint(Lines, "InsertPt"), S.Attr("text", ""));
  text->StyleName = S.Attr("styleName", "Standard");
  text->FontName = S.Attr("fontName", "Arial");
  text->FontSize = S.Int("fontSize", 12);
  text->Height = S.Float("height", 1.0);
  text->Rotation = S.Float("rotation", 0.0);
  text->Bold = TextToBoolDef(S.Attr("bold", "False"), false);
  text->Italic = TextToBoolDef(S.Attr("italic", "False"), false);
  text->HAlign = HAlignOf(S.Int("hAlign", 0));
  text->VAlign = VAlignOf(S.Int("vAlign", 0));
  text->WidthFactor = S.Float("widthFactor", 1.0);
  text->ObliqueAngle = S.Float("obliqueAngle", 0.0);
  text->Visible = TextToBoolDef(S.Attr("visible", "True"), true);
  text->AttribTag = S.Attr("attribTag", "");
  text->AttribMultiline = TextToBoolDef(S.Attr("attribMultiline", "False"), false);
  text->IsAttribDef = TextToBoolDef(S.Attr("isAttribDef", "False"), false);
  text->Prompt = S.Attr("prompt", "");
  text->AttribDefFlags = S.Int("attribDefFlags", 0);
  text->GenerationFlags = S.Int("generationFlags", 0);
  if (HasChildElement(Lines, "AlignPt")) text->AlignPt = ReadChildPoint(Lines, "AlignPt");
  const std::string field = S.Attr("fieldCode", "");
  if (!field.empty()) text->SetFieldText(field, text->Text);
  text->UpdateBounds();
  return text;
}

std::unique_ptr<TCADText> StreamLoadText(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return velmo::LoadText(TStartTag(StartLine), Lines, Canvas);
}

// ===========================================================================
// Multiline text
// ===========================================================================

void WriteMTextElement(pugi::xml_node Element, TCADMText& MText) {
  DomSetAttr(Element, "type", "MText");
  DomWritePointChild(Element, "InsertPt", MText.GetPoint(0));
  DomSetAttr(Element, "content", velmo::DropCarriageReturns(MText.Contents));
  if (!MText.FieldCode.empty()) DomSetAttr(Element, "fieldCode", velmo::DropCarriageReturns(MText.FieldCode));
  DomSetAttr(Element, "styleName", MText.StyleName);
  DomSetAttr(Element, "fontName", MText.FontName);
  DomSetFloat(Element, "textHeight", MText.TextHeight);
  DomSetFloat(Element, "width", MText.Width);
  DomSetFloat(Element, "rotation", MText.Rotation);
  DomSetAttr(Element, "attachment", AttachmentNames[static_cast<std::size_t>(std::clamp<int>(MText.Attachment, 0, 8))]);
  DomSetFloat(Element, "lineSpacing", MText.LineSpacing);
  if (MText.LineSpacingStyle == 2) DomSetAttr(Element, "lineSpacingStyle", "2");
  if (MText.DefinedHeight > 0) DomSetFloat(Element, "definedHeight", MText.DefinedHeight);
  if (MText.HasColumns()) DomSetAttr(Element, "columns", MText.ColumnsToText());
  DomSetAttr(Element, "bold", BoolWord(MText.Bold));
  DomSetAttr(Element, "italic", BoolWord(MText.Italic));
  if (MText.BgFill) {
    DomSetAttr(Element, "bgFill", "true");
    DomSetAttr(Element, "bgColor", ColorToAttrText(MText.BgColor));
    DomSetFloat(Element, "bgOffset", MText.BgOffset);
  }
  DomSetAttr(Element, velmo::TextLineBreaksAttr, velmo::TextLineBreaksRaw);
}

void velmo::ReadMTextInto(pugi::xml_node Element, TCADMText& MText) {
  const bool raw = DomGetAttr(Element, TextLineBreaksAttr, "") == TextLineBreaksRaw;
  SetInsertPoint(MText, DomReadPointChild(Element, "InsertPt"));
  MText.Contents = UnfoldTextLineBreaks(DomGetAttr(Element, "content", ""), raw);
  const std::string field = DomGetAttr(Element, "fieldCode", "");
  if (!field.empty()) MText.SetFieldText(UnfoldTextLineBreaks(field, raw), MText.Contents);
  MText.StyleName = DomGetAttr(Element, "styleName", "Standard");
  MText.FontName = DomGetAttr(Element, "fontName", "Arial");
  MText.TextHeight = DomGetFloat(Element, "textHeight", 0.5);
  MText.Width = DomGetFloat(Element, "width", 10.0);
  MText.Rotation = DomGetFloat(Element, "rotation", 0.0);
  MText.Attachment = static_cast<TMTextAttachment>(AttachmentFromName(DomGetAttr(Element, "attachment", "TopLeft")));
  MText.LineSpacing = DomGetFloat(Element, "lineSpacing", 1.5);
  MText.LineSpacingStyle = DomGetInt(Element, "lineSpacingStyle", 1);
  MText.DefinedHeight = DomGetFloat(Element, "definedHeight", 0.0);
  const std::string columns = DomGetAttr(Element, "columns", "");
  if (!columns.empty()) MText.ColumnsFromText(columns);
  MText.Bold = TextToBoolDef(DomGetAttr(Element, "bold", "False"), false);
  MText.Italic = TextToBoolDef(DomGetAttr(Element, "italic", "False"), false);
  MText.BgFill = DomGetBool(Element, "bgFill", false);
  if (MText.BgFill) {
    MText.BgColor = ColorFromAttrText(DomGetAttr(Element, "bgColor", "000000"));
    MText.BgOffset = DomGetFloat(Element, "bgOffset", 1.5);
  }
  MText.UpdateBounds();
}

std::unique_ptr<TCADMText> ReadMTextElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto mtext = std::make_unique<TCADMText>(Canvas);
  velmo::ReadMTextInto(Element, *mtext);
  return mtext;
}

void EmitMTextElement(velmo::TVLMLTextWriter& Out, TCADMText& MText) {
  using velmo::StreamAppendAttr;
  std::string line = velmo::StreamEntityStart("MText", MText);
  StreamAppendAttr(line, "content", XmlEscapeText(velmo::DropCarriageReturns(MText.Contents)));
  if (!MText.FieldCode.empty())
    StreamAppendAttr(line, "fieldCode", XmlEscapeText(velmo::DropCarriageReturns(MText.FieldCode)));
  StreamAppendAttr(line, "styleName", XmlEscapeText(MText.StyleName));
  StreamAppendAttr(line, "fontName", XmlEscapeText(MText.FontName));
  StreamAppendAttr(line, "textHeight", StreamFloatText(MText.TextHeight));
  StreamAppendAttr(line, "width", StreamFloatText(MText.Width));
  StreamAppendAttr(line, "rotation", StreamFloatText(MText.Rotation));
  StreamAppendAttr(line, "attachment",
                   AttachmentNames[static_cast<std::size_t>(std::clamp<int>(MText.Attachment, 0, 8))]);
  StreamAppendAttr(line, "lineSpacing", StreamFloatText(MText.LineSpacing));
  if (MText.LineSpacingStyle == 2) StreamAppendAttr(line, "lineSpacingStyle", "2");
  if (MText.DefinedHeight > 0) StreamAppendAttr(line, "definedHeight", StreamFloatText(MText.DefinedHeight));
  if (MText.HasColumns()) StreamAppendAttr(line, "columns", MText.ColumnsToText());
  StreamAppendAttr(line, "bold", StreamBoolWord(MText.Bold));
  StreamAppendAttr(line, "italic", StreamBoolWord(MText.Italic));
  // The mask travels in this form too: a drawing keeps it through a save.
  if (MText.BgFill) {
    StreamAppendAttr(line, "bgFill", "true");
    StreamAppendAttr(line, "bgColor", ColorToAttrText(MText.BgColor));
    StreamAppendAttr(line, "bgOffset", StreamFloatText(MText.BgOffset));
  }
  StreamAppendAttr(line, velmo::TextLineBreaksAttr, velmo::TextLineBreaksRaw);
  Out.WriteLine(line + ">");
  StreamWritePointChild(Out, "InsertPt", MText.GetPoint(0));
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADMText> velmo::LoadMText(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas) {
  const bool raw = S.Attr(TextLineBreaksAttr, "") == TextLineBreaksRaw;
  auto mtext = std::make_unique<TCADMText>(Canvas, ReadChildPoint(Lines, "InsertPt"),
                                           UnfoldTextLineBreaks(S.Attr("content", ""), raw));
  mtext->StyleName = S.Attr("styleName", "Standard");
  mtext->FontName = S.Attr("fontName", "Arial");
  mtext->TextHeight = S.Float("textHeight", 0.5);
  mtext->Width = S.Float("width", 10.0);
  mtext->Rotation = S.Float("rotation", 0.0);
  mtext->Attachment = static_cast<TMTextAttachment>(AttachmentFromName(S.Attr("attachment", "TopLeft")));
  mtext->LineSpacing = S.Float("lineSpacing", 1.5);
  mtext->LineSpacingStyle = S.Int("lineSpacingStyle", 1);
  mtext->DefinedHeight = S.Float("definedHeight", 0.0);
  const std::string columns = S.Attr("columns", "");
  if (!columns.empty()) mtext->ColumnsFromText(columns);
  mtext->Bold = TextToBoolDef(S.Attr("bold", "False"), false);
  mtext->Italic = TextToBoolDef(S.Attr("italic", "False"), false);
  mtext->BgFill = TextToBoolDef(S.Attr("bgFill", "False"), false);
  if (mtext->BgFill) {
    mtext->BgColor = ColorFromAttrText(S.Attr("bgColor", "000000"));
    mtext->BgOffset = S.Float("bgOffset", 1.5);
  }
  const std::string field = S.Attr("fieldCode", "");
  if (!field.empty()) mtext->SetFieldText(UnfoldTextLineBreaks(field, raw), mtext->Contents);
  mtext->UpdateBounds();
  return mtext;
}

std::unique_ptr<TCADMText> StreamLoadMText(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  return velmo::LoadMText(TStartTag(StartLine), Lines, Canvas);
}
