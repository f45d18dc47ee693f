// Text and multiline-text elements in both forms with their streamed
// readers, the text-style section, and whole documents with texts and styles
// saved and opened again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VLMLDrawingSupport.h"
#include "VLMLTestSupport.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "formats/native/VLMLStyles.h"
#include "formats/native/VLMLText.h"
#include "render/TextStyle.h"

namespace {

using vlmltest::DomOf;
using vlmltest::DomRead;
using vlmltest::DomRoundTrip;
using vlmltest::NativeCodecTest;
using vlmltest::StreamOf;
using vlmltest::StreamRead;

template <class T>
std::unique_ptr<T> As(std::unique_ptr<TDrawObject> E) {
  EXPECT_NE(dynamic_cast<T*>(E.get()), nullptr);
  return std::unique_ptr<T>(dynamic_cast<T*>(E.release()));
}

// A streamed element with the given own attributes and children.
std::string StreamElement(const std::string& Type, const std::string& Attrs, const std::string& Children) {
  return "<Entity type=\"" + Type + "\" layer=\"0\"" + Attrs + ">\n" + Children + "</Entity>\n";
}

std::string DomElement(const std::string& Type, const std::string& Attrs, const std::string& Children) {
  return "<Entity type=\"" + Type + "\"" + Attrs + ">" + Children + "</Entity>";
}

// --- Text --------------------------------------------------------------------------------

TEST_F(NativeCodecTest, TextElementsInBothForms) {
  TCADText t(nullptr, {1, 2, 3}, "A & <b>");
  t.SetHandle("T1");
  t.Height = 2.5;
  t.Bold = true;
  const std::string stream = StreamOf(t, Ctx);
  EXPECT_NE(stream.find(" text=\"A &amp; &lt;b&gt;\" styleName=\"Standard\" fontName=\"Arial\" fontSize=\"12\" "
                        "height=\"2.5\" rotation=\"0\" bold=\"true\" italic=\"false\">\n"
                        "<InsertPt x=\"1\" y=\"2\" z=\"3\"/>\n</Entity>\n"),
            std::string::npos)
      << stream;
  const std::string dom = DomOf(t, Ctx);
  EXPECT_NE(dom.find("bold=\"True\" italic=\"False\" hAlign=\"0\" vAlign=\"0\""), std::string::npos) << dom;
  EXPECT_NE(dom.find("<AlignPt x=\"0\" y=\"0\" z=\"0\" />"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("widthFactor"), std::string::npos);
  EXPECT_EQ(dom.find("fieldCode"), std::string::npos);

  // Every field through both forms.
  t.HAlign = thaFit;
  t.VAlign = tvaTop;
  t.AlignPt = {7, 8, 9};
  t.Rotation = 12.5;
  t.WidthFactor = 0.8;
  t.ObliqueAngle = 15;
  t.StyleName = "Roman";
  t.FontName = "Courier New";
  t.FontSize = 9;
  t.Italic = true;
  t.Visible = false;
  t.AttribTag = "TAG";
  t.AttribMultiline = true;
  t.IsAttribDef = true;
  t.Prompt = "Say \"it\"";
  t.AttribDefFlags = 12;
  t.GenerationFlags = 4;
  t.SetFieldText("%<\\AcVar Date>%", "A & <b>");
  std::unique_ptr<TCADText> dom2 = As<TCADText>(DomRoundTrip(t, Canvas, Ctx));
  std::unique_ptr<TCADText> str2 = As<TCADText>(StreamRead(StreamOf(t, Ctx), Canvas, Ctx));
  for (TCADText* back : {dom2.get(), str2.get()}) {
    ASSERT_NE(back, nullptr);
    vlmltest::ExpectSameEntity(t, *back);
    EXPECT_EQ(back->Prompt, t.Prompt);
    EXPECT_EQ(back->Visible, false);
    EXPECT_EQ(back->GenerationFlags, 4);
  }
}

TEST_F(NativeCodecTest, TextReadersDefaultsAndClamps) {
  struct Case {
    const char* Attrs;
    bool Streamed;
    int H, V;
    bool Bold, Visible;
    double Height;
  } cases[] = {
      {"", true, 0, 0, false, true, 1},
      {"", false, 0, 0, false, true, 1},
      {" hAlign=\"9\" vAlign=\"-2\"", true, 5, 0, false, true, 1},
      {" hAlign=\"-2\" vAlign=\"7\"", false, 0, 3, false, true, 1},
      {" bold=\"1\" visible=\"maybe\"", true, 0, 0, true, true, 1},
      {" bold=\"maybe\" visible=\"0\"", true, 0, 0, false, false, 1},
      {" bold=\"TRUE\" visible=\"FALSE\"", false, 0, 0, true, false, 1},
      {" bold=\"maybe\" visible=\"maybe\" height=\"x\"", false, 0, 0, false, true, 1},
      {" height=\"0.125\"", true, 0, 0, false, true, 0.125},
  };
  for (const Case& c : cases) {
    const std::string text = c.Streamed ? StreamElement("Text", c.Attrs, "<InsertPt x=\"1\" y=\"2\" z=\"0\"/>\n")
                                        : DomElement("Text", c.Attrs, "<InsertPt x=\"1\" y=\"2\" z=\"0\"/>");
    std::unique_ptr<TCADText> t =
        As<TCADText>(c.Streamed ? StreamRead(text, Canvas, Ctx) : DomRead(text, Canvas, Ctx));
    ASSERT_NE(t, nullptr) << text;
    EXPECT_EQ(t->HAlign, c.H) << text;
    EXPECT_EQ(t->VAlign, c.V) << text;
    EXPECT_EQ(t->Bold, c.Bold) << text;
    EXPECT_EQ(t->Visible, c.Visible) << text;
    EXPECT_EQ(t->Height, c.Height) << text;
    EXPECT_EQ(t->GetPoint(0), (TPoint3D{1, 2, 0}));
    EXPECT_EQ(t->StyleName, "Standard");
    EXPECT_EQ(t->FontSize, 12);
    EXPECT_EQ(t->AlignPt, (TPoint3D{0, 0, 0}));  // no AlignPt child: the constructor's
    EXPECT_TRUE(t->FieldCode.empty());
  }
  // A streamed text with left/baseline alignment has no AlignPt child; the
  // widths at the edge of being written.
  TCADText t(nullptr, {0, 0, 0}, "x");
  t.AlignPt = {5, 5, 5};
  t.WidthFactor = 1.0000000001;
  std::string s = StreamOf(t, Ctx);
  EXPECT_EQ(s.find("AlignPt"), std::string::npos);
  EXPECT_EQ(s.find("widthFactor"), std::string::npos);
  t.WidthFactor = 1.00001;
  EXPECT_NE(StreamOf(t, Ctx).find("widthFactor=\"1.00001\""), std::string::npos);
}

// --- Multiline text -----------------------------------------------------------------------

TEST_F(NativeCodecTest, MTextElementsInBothForms) {
  TCADMText m(nullptr, {1, 2, 0}, "A\r\nB\\P{\\C1;C:\\\\new}");
  m.SetHandle("M1");
  m.Attachment = maMiddleCenter;
  const std::string stream = StreamOf(m, Ctx);
  // Carriage returns go, the line feed stays (escaped), and so does the
  // literal backslash followed by "n".
  EXPECT_NE(stream.find(" content=\"A&#xA;B\\P{\\C1;C:\\\\new}\""), std::string::npos) << stream;
  EXPECT_NE(stream.find(" attachment=\"MiddleCenter\" lineSpacing=\"1\" bold=\"false\" italic=\"false\" "
                        "textBreaks=\"lf\">"),
            std::string::npos)
      << stream;
  std::unique_ptr<TCADMText> back = As<TCADMText>(StreamRead(stream, Canvas, Ctx));
  EXPECT_EQ(back->Contents, "A\nB\\P{\\C1;C:\\\\new}");
  std::unique_ptr<TCADMText> dom = As<TCADMText>(DomRoundTrip(m, Canvas, Ctx));
  EXPECT_EQ(dom->Contents, "A\nB\\P{\\C1;C:\\\\new}");

  // Every field, the mask included, through both forms.
  m.Contents = "x\\Py";
  m.TextHeight = 2.5;
  m.Width = 30;
  m.Rotation = 15;
  m.Attachment = maBottomRight;
  m.LineSpacing = 1.25;
  m.LineSpacingStyle = 2;
  m.DefinedHeight = 7;
  m.StyleName = "Notes";
  m.FontName = "Verdana";
  m.Bold = m.Italic = true;
  m.BgFill = true;
  m.BgColor = 0x00FF80;
  m.BgOffset = 1.25;
  m.ColumnsFromText("2,3,10,1.5,0,1,20,15");
  m.SetFieldText("%<f>%\nsecond", "x\\Py");
  for (bool streamed : {false, true}) {
    std::unique_ptr<TCADMText> b =
        As<TCADMText>(streamed ? StreamRead(StreamOf(m, Ctx), Canvas, Ctx) : DomRoundTrip(m, Canvas, Ctx));
    ASSERT_NE(b, nullptr);
    vlmltest::ExpectSameEntity(m, *b);
    EXPECT_EQ(b->BgFill, true) << streamed;
    EXPECT_EQ(b->BgColor, 0x00FF80) << streamed;
    EXPECT_EQ(b->FieldCode, "%<f>%\nsecond") << streamed;
  }
}

TEST_F(NativeCodecTest, MTextReadersDefaultsAndOlderFiles) {
  struct Case {
    const char* Attrs;
    bool Streamed;
    const char* Contents;
    std::int32_t Attachment;
    std::int32_t ColumnType;
  } cases[] = {
      // An older file: backslash-"n" pairs were its line breaks.
      {" content=\"A\\nB\\nC\"", true, "A\nB\nC", 0, 0},
      {" content=\"A\\nB\"", false, "A\nB", 0, 0},
      {" content=\"A\\nB\" textBreaks=\"lf\"", true, "A\\nB", 0, 0},
      {" attachment=\"bottomright\"", true, "", 8, 0},
      {" attachment=\"middlecenter\"", false, "", 4, 0},
      {" attachment=\"Centre\"", true, "", 0, 0},
      {" columns=\"1,2,30\"", true, "", 0, 0},
      {" columns=\"1,2,30,5,0,1,12.5,10\"", false, "", 0, 1},
  };
  for (const Case& c : cases) {
    const std::string text = c.Streamed ? StreamElement("MText", c.Attrs, "<InsertPt x=\"1\" y=\"2\" z=\"0\"/>\n")
                                        : DomElement("MText", c.Attrs, "<InsertPt x=\"1\" y=\"2\" z=\"0\"/>");
    std::unique_ptr<TCADMText> m =
        As<TCADMText>(c.Streamed ? StreamRead(text, Canvas, Ctx) : DomRead(text, Canvas, Ctx));
    ASSERT_NE(m, nullptr) << text;
    EXPECT_EQ(m->Contents, c.Contents) << text;
    EXPECT_EQ(m->Attachment, c.Attachment) << text;
    EXPECT_EQ(m->ColumnType, c.ColumnType) << text;
    EXPECT_EQ(m->Width, 10) << text;
    EXPECT_EQ(m->LineSpacing, 1.5) << text;
    EXPECT_EQ(m->TextHeight, 0.5) << text;
    EXPECT_EQ(m->LineSpacingStyle, 1) << text;
    EXPECT_FALSE(m->BgFill) << text;
  }
  // A mask colour is read only with the mask on.
  std::unique_ptr<TCADMText> m = As<TCADMText>(
      DomRead(DomElement("MText", " bgColor=\"FF0000\" bgOffset=\"3\"", ""), Canvas, Ctx));
  EXPECT_EQ(m->BgColor, 0x20000000);
  EXPECT_EQ(m->BgOffset, 1.5);
  m = As<TCADMText>(DomRead(DomElement("MText", " bgFill=\"true\"", ""), Canvas, Ctx));
  EXPECT_EQ(m->BgColor, 0);
  EXPECT_EQ(m->BgOffset, 1.5);
}

// --- Text styles --------------------------------------------------------------------------

std::unique_ptr<TCADCanvas> ReadStyles(const std::string& Xml) {
  auto canvas = std::make_unique<TCADCanvas>();
  canvas->GetTextStyleLibrary()->Clear();
  pugi::xml_document doc;
  vlmltest::Parse(doc, Xml);
  ReadTextStylesSection(doc.document_element(), *canvas);
  return canvas;
}

std::vector<std::string> StyleNames(TCADCanvas& C) {
  std::vector<std::string> n;
  const TCADTextStyleLibrary& lib = *C.GetTextStyleLibrary();
  for (int i = 0; i < lib.Count(); ++i) n.push_back(lib.GetItem(i)->Name);
  return n;
}

TEST_F(NativeCodecTest, TextStyleSectionReading) {
  const std::vector<std::string> builtIn = {"Standard", "Title", "Subtitle", "Annotative", "Mono"};
  struct Case {
    const char* Xml;
    std::vector<std::string> Names;
  } cases[] = {
      {"<VLMLDocument/>", builtIn},
      {"<VLMLDocument><TextStyles/></VLMLDocument>", builtIn},
      {"<VLMLDocument><TextStyles><Other/></TextStyles></VLMLDocument>", builtIn},
      {"<VLMLDocument><Settings><TextStyles><TextStyle name=\"Deep\"/></TextStyles></Settings></VLMLDocument>",
       builtIn},
      {"<VLMLDocument><TextStyles><TextStyle name=\"A\"/><TextStyle name=\"A\"/></TextStyles></VLMLDocument>",
       {"A", "A"}},
      {"<VLMLDocument><TextStyles><TextStyle/><TextStyle name=\"\"/></TextStyles></VLMLDocument>",
       {"Standard", "Standard"}},
      {"<VLMLDocument><textstyles><TextStyle name=\"X\"/></textstyles></VLMLDocument>", builtIn},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TCADCanvas> canvas = ReadStyles(c.Xml);
    EXPECT_EQ(StyleNames(*canvas), c.Names) << c.Xml;
  }
  std::unique_ptr<TCADCanvas> canvas = ReadStyles(
      "<VLMLDocument><TextStyles>"
      "<TextStyle name=\"a\" bold=\"1\" italic=\"TRUE\" height=\"2.5\" widthFactor=\"x\" upsideDown=\"true\"/>"
      "<TextStyle name=\"b\" bold=\"yes\" italic=\"0\" isSHX=\"TRUE\" annotative=\"1\" fontName=\"\"/>"
      "</TextStyles></VLMLDocument>");
  const TCADTextStyle& a = *canvas->GetTextStyleLibrary()->GetItem(0);
  const TCADTextStyle& b = *canvas->GetTextStyleLibrary()->GetItem(1);
  EXPECT_TRUE(a.Bold);
  EXPECT_TRUE(a.Italic);
  EXPECT_EQ(a.Height, 2.5);
  EXPECT_EQ(a.WidthFactor, 1.0);
  EXPECT_TRUE(a.UpsideDown);
  EXPECT_FALSE(b.Bold);
  EXPECT_FALSE(b.Italic);
  EXPECT_TRUE(b.IsSHX);
  EXPECT_FALSE(b.Annotative);  // Booleans of this section are words only
  EXPECT_EQ(b.FontName, "Arial");
}

TEST_F(NativeCodecTest, TextStyleSectionWriting) {
  vlmltest::AddTextStyles(Canvas);
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("VLMLDocument");
  WriteTextStylesSection(root, Canvas);
  const std::string text = vlmltest::DomText(root);
  EXPECT_NE(text.find("<TextStyle name=\"Standard\" description=\"Default text style \u2014 Arial variable height\" "
                      "fontName=\"Arial\" height=\"0\" widthFactor=\"1\" oblique=\"0\" bold=\"False\" "
                      "italic=\"False\" backwards=\"false\" upsideDown=\"false\" vertical=\"false\" "
                      "isSHX=\"false\" />"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("name=\"Notes\" description=\"\" fontName=\"Times New Roman\" height=\"3.5\" "
                      "widthFactor=\"0.85\" oblique=\"10\" bold=\"True\" italic=\"True\" backwards=\"true\" "
                      "upsideDown=\"true\" vertical=\"true\" annotative=\"true\" matchOrientation=\"true\" "
                      "isSHX=\"false\""),
            std::string::npos)
      << text;
  // An empty library still writes its section.
  Canvas.GetTextStyleLibrary()->Clear();
  pugi::xml_document empty;
  WriteTextStylesSection(empty.append_child("VLMLDocument"), Canvas);
  EXPECT_TRUE(empty.document_element().child("TextStyles"));
}

TEST(StyleSectionLineweights, UnitAttributeDecidesPixelsOrHundredthsOfAMillimetre) {
  struct Case {
    const char* Xml;
    std::int32_t DefaultPixels;
    std::int32_t Expected;
  } cases[] = {
      // Legacy: pixel widths become the standard weight drawn that wide.
      {"<S><Style weight=\"2\"/></S>", 1, 50},
      {"<S><Style weight=\"3\"/></S>", 1, 70},
      {"<S><Style weight=\"4\"/></S>", 1, 100},
      {"<S><Style weight=\"5\"/></S>", 1, 120},
      {"<S><Style weight=\"99\"/></S>", 1, 211},
      {"<S><Style/></S>", 1, 25},
      {"<S><Style/></S>", 2, 50},
      {"<S><Style weight=\"0\"/></S>", 1, 0},
      {"<S><Style weight=\"-1\"/></S>", 1, -1},
      {"<S lineweightUnit=\"100MM\"><Style weight=\"52\"/></S>", 1, 211},
      {"<S lineweightUnit=\"\"><Style weight=\"2\"/></S>", 1, 50},
      // Hundredths of a millimetre, snapped; codes kept.
      {"<S lineweightUnit=\"100mm\"><Style weight=\"52\"/></S>", 1, 53},
      {"<S lineweightUnit=\"100mm\"><Style weight=\"2\"/></S>", 1, 0},
      {"<S lineweightUnit=\"100mm\"><Style weight=\"500\"/></S>", 1, 211},
      {"<S lineweightUnit=\"100mm\"><Style weight=\"-2\"/></S>", 1, -2},
      {"<S lineweightUnit=\"100mm\"><Style/></S>", 2, 50},
      {"<S lineweightUnit=\"100mm\"><Style weight=\"thin\"/></S>", 1, 25},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    vlmltest::Parse(doc, c.Xml);
    const pugi::xml_node section = doc.document_element();
    const bool legacy = SectionUsesLegacyLineweights(section);
    EXPECT_EQ(ReadSectionLineweight(section.child("Style"), "weight", c.DefaultPixels, legacy), c.Expected) << c.Xml;
  }
}

// --- Whole documents ----------------------------------------------------------------------

class NativeTextDocuments : public NativeCodecTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NativeTextDocuments, TextsAndStylesSurviveSaveOpenSave) {
  velmo::test::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path first = dir / (std::string("texts") + GetParam());
  const fs::path second = dir / (std::string("again") + GetParam());
  vlmltest::AddTextStyles(Canvas);
  vlmltest::AddTextKinds(Canvas, [&](std::unique_ptr<TDrawObject> E, const char* Layer) {
    vlmltest::Put(Canvas, std::move(E), Layer);
  });
  SaveVLMLFile(Canvas, first.string());
  TCADCanvas reopened;
  LoadVLMLFile(reopened, first.string());
  SaveVLMLFile(reopened, second.string());
  EXPECT_EQ(vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(first)),
            vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(second)));
  ASSERT_EQ(reopened.EntityList.Count(), Canvas.EntityList.Count());
  for (int i = 0; i < Canvas.EntityList.Count(); ++i) {
    SCOPED_TRACE(i);
    vlmltest::ExpectSameEntity(*Canvas.EntityList[i], *reopened.EntityList[i]);
  }
  EXPECT_EQ(StyleNames(reopened), StyleNames(Canvas));
  const TCADTextStyleLibrary& lib = *reopened.GetTextStyleLibrary();
  EXPECT_EQ(lib.FindStyle("NOTES")->FontName, "Courier New");  // names differing in case keep their styles
  EXPECT_EQ(lib.FindStyle("Notes")->Height, 3.5);
  EXPECT_TRUE(lib.FindStyle("Roman")->IsSHX);
  EXPECT_EQ(reopened.GetTexts().Count(), Canvas.GetTexts().Count());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NativeTextDocuments, ::testing::Values(".vlxml", ".vlz"));

}  // namespace
