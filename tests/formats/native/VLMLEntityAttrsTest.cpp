// The common entity attributes: what each form writes, the reader's
// defaults and fallbacks, the layer rule and hostile values.
#include <gtest/gtest.h>

#include "VLMLTestSupport.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "formats/native/VLMLEntityAttrs.h"

namespace {

using vlmltest::NativeCodecTest;

// Reads the attributes of an element given as text onto a new line entity.
std::unique_ptr<TCADLine> ReadAttrs(const std::string& Xml, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, Xml);
  auto line = std::make_unique<TCADLine>(&Canvas);
  DomReadEntityAttrs(doc.first_child(), *line, &Canvas, Ctx);
  return line;
}

TEST_F(NativeCodecTest, DefaultEntityWritesNoScaleThicknessOrCustomLinetypeInTheDomForm) {
  TCADLine line(nullptr);
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("Entity");
  DomWriteEntityAttrs(e, line);
  // No layer: "0". A new entity's fill colour is ByLayer.
  EXPECT_EQ(vlmltest::DomText(e),
            "<Entity handle=\"\" name=\"\" tag=\"0\" layer=\"0\" color=\"ByLayer\" lineWidth=\"-1\" "
            "lineType=\"ByLayer\" hatchVisible=\"false\" hatchPatternName=\"SOLID\" hatchAngle=\"0\" "
            "hatchScale=\"1\" hatchColor=\"ByLayer\" />\n");
  // The streamed form always writes customLt and ltScale, never a zero
  // thickness.
  EXPECT_EQ(StreamEntityAttrs(line),
            " handle=\"\" name=\"\" tag=\"0\" layer=\"0\" color=\"ByLayer\" lineWidth=\"-1\" lineType=\"ByLayer\" "
            "customLt=\"\" ltScale=\"1\" hatchVisible=\"false\" hatchPatternName=\"SOLID\" hatchAngle=\"0\" "
            "hatchScale=\"1\" hatchColor=\"ByLayer\"");
  EXPECT_EQ(StreamThicknessAttr(line), "");
  line.Thickness = -1.5;
  EXPECT_EQ(StreamThicknessAttr(line), " thickness=\"-1.5\"");
}

TEST_F(NativeCodecTest, ReaderDefaultsOfAnElementWithoutAttributes) {
  auto e = ReadAttrs("<Entity/>", Canvas, Ctx);
  EXPECT_EQ(e->Handle, "");
  EXPECT_EQ(e->Color, ColorByLayer);
  EXPECT_EQ(e->Lineweight, 0);  // default 1 snapped to the standard list
  EXPECT_EQ(e->LineType, ltByLayer);
  EXPECT_EQ(e->LinetypeScale, 1.0);
  EXPECT_EQ(e->Thickness, 0.0);
  EXPECT_FALSE(e->FillVisible);
  EXPECT_EQ(e->FillPatternName, "");  // hatchStyle "None" names no pattern
  EXPECT_EQ(e->FillScale, 1.0);
  EXPECT_EQ(e->FillColor, 0);  // "000000"
  EXPECT_EQ(e->FillBgColor, -1);
  EXPECT_EQ(e->FillAlpha, 255);
  EXPECT_TRUE(e->FillTranspByLayer);
  ASSERT_NE(e->Layer, nullptr);
  EXPECT_EQ(e->Layer->Name, "0");
  EXPECT_EQ(e->Tag, 0);

  Ctx.LegacyLineWidths = true;
  EXPECT_EQ(ReadAttrs("<Entity/>", Canvas, Ctx)->Lineweight, 9);  // 1 -> 10 -> 9
}

TEST_F(NativeCodecTest, FillFallbacksOfOlderFiles) {
  struct TCase {
    const char* Xml;
    const char* Pattern;
    double Scale;
  };
  const TCase cases[] = {
      {R"(<Entity hatchStyle="Lines"/>)", "ANSI31", 1},
      {R"(<Entity hatchStyle="cross"/>)", "ANSI37", 1},
      {R"(<Entity hatchStyle="DOTS"/>)", "DOTS", 1},
      {R"(<Entity hatchStyle="Solid"/>)", "SOLID", 1},
      {R"(<Entity hatchStyle="Wavy"/>)", "", 1},
      {R"(<Entity hatchPattern="BRICK" hatchStyle="Lines"/>)", "BRICK", 1},
      {R"(<Entity hatchPatternName="" hatchPattern="BRICK"/>)", "BRICK", 1},
      {R"(<Entity hatchPatternName="NET" hatchPattern="BRICK" hatchSpacing="2"/>)", "NET", 2},
      {R"(<Entity hatchScale="3" hatchSpacing="2"/>)", "", 3},
      {R"(<Entity hatchScale="" hatchSpacing="x"/>)", "", 1},
  };
  for (const TCase& c : cases) {
    auto e = ReadAttrs(c.Xml, Canvas, Ctx);
    EXPECT_EQ(e->FillPatternName, c.Pattern) << c.Xml;
    EXPECT_EQ(e->FillScale, c.Scale) << c.Xml;
  }
}

TEST_F(NativeCodecTest, FillTransparencyAndItsByLayerFlag) {
  struct TCase {
    const char* Xml;
    int Alpha;
    bool ByLayer;
  };
  const TCase cases[] = {
      {R"(<Entity hatchTransparency="128"/>)", 128, false},
      {R"(<Entity/>)", 255, true},
      {R"(<Entity hatchTransparency="128" hatchTranspByLayer="true"/>)", 128, true},
      {R"(<Entity hatchTranspByLayer="FALSE"/>)", 255, false},
      {R"(<Entity hatchTranspByLayer="0"/>)", 255, false},
      {R"(<Entity hatchTranspByLayer="7"/>)", 255, true},
      {R"(<Entity hatchTranspByLayer="maybe"/>)", 255, true},
      {R"(<Entity hatchTransparency="300"/>)", 44, false},  // low 8 bits of 300
      {R"(<Entity hatchTransparency="x"/>)", 255, false},   // present: the flag follows it
  };
  for (const TCase& c : cases) {
    auto e = ReadAttrs(c.Xml, Canvas, Ctx);
    EXPECT_EQ(e->FillAlpha, c.Alpha) << c.Xml;
    EXPECT_EQ(e->FillTranspByLayer, c.ByLayer) << c.Xml;
  }
}

TEST_F(NativeCodecTest, ExtensionDataKeepsOnlyApplicationCodes) {
  TCADLine line(nullptr);
  line.AddXData(1001, "APP");
  line.AddXData(1000, "a<b");
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("Entity");
  DomWriteEntityAttrs(e, line);
  EXPECT_STREQ(e.attribute("xdata").value(), "1001|APP\n1000|a<b");
  EXPECT_NE(StreamEntityAttrs(line).find(" xdata=\"1001|APP&#xA;1000|a&lt;b\""), std::string::npos);

  auto back =
      ReadAttrs("<Entity xdata=\"1001|APP&#10;999|comment&#10;no bar&#10;|x&#10;x1000|y&#31;1070|5\"/>", Canvas, Ctx);
  EXPECT_EQ(back->XData, (std::vector<std::string>{"1001|APP", "1070|5"}));
}

TEST_F(NativeCodecTest, LayerIsLookedUpAndFallsBackToLayerZero) {
  TLayer* walls = Canvas.GetOrCreateLayer("Walls");
  // A second layer that differs only in letter case; the drawing's name
  // index finds "Walls" for both spellings.
  TLayer* lower = new TLayer("walls");
  Canvas.DrawingVars->Layers.Add(lower);
  EXPECT_EQ(ReadAttrs(R"(<Entity layer="Walls"/>)", Canvas, Ctx)->Layer, walls);
  EXPECT_EQ(ReadAttrs(R"(<Entity layer="walls"/>)", Canvas, Ctx)->Layer, lower);
  EXPECT_EQ(ReadAttrs(R"(<Entity layer="WALLS"/>)", Canvas, Ctx)->Layer, walls);
  const int layers = Canvas.DrawingVars->Layers.Count();
  auto e = ReadAttrs(R"(<Entity layer="Missing"/>)", Canvas, Ctx);
  EXPECT_EQ(e->Layer->Name, "0");
  EXPECT_EQ(Canvas.DrawingVars->Layers.Count(), layers);  // no layer created
}

TEST_F(NativeCodecTest, DrawingWithoutLayerZeroGainsOne) {
  TCADDrawingVars& vars = *Canvas.DrawingVars;
  vars.CurrentLayer = nullptr;
  vars.Layers.Clear();
  auto e = ReadAttrs(R"(<Entity layer="Missing"/>)", Canvas, Ctx);
  ASSERT_NE(e->Layer, nullptr);
  EXPECT_EQ(e->Layer->Name, "0");
  EXPECT_EQ(vars.Layers.Count(), 1);
  e.reset();  // leaves the layer's member list before the layers go
}

TEST_F(NativeCodecTest, NameSetByTheKindsReaderIsKept) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, R"(<Entity name="Other"/>)");
  TCADLine named(nullptr);
  named.SetName("Keep");
  DomReadEntityAttrs(doc.first_child(), named, &Canvas, Ctx);
  EXPECT_EQ(named.Name, "Keep");
  TCADLine unnamed(nullptr);
  DomReadEntityAttrs(doc.first_child(), unnamed, &Canvas, Ctx);
  EXPECT_EQ(unnamed.Name, "Other");
}

TEST_F(NativeCodecTest, HostileValuesReadAsDefaultsOrClamped) {
  auto e = ReadAttrs(R"(<Entity tag="99999999999999999999" color="#12" lineWidth="99999999999" )"
                     R"(lineType="Wiggly" ltScale="-5" thickness="1e999" hatchAngle="NaN" hatchScale="inf" )"
                     R"(hatchColor="ZZZZZZ" hatchBgColor="12" anno="garbage"/>)",
                     Canvas, Ctx);
  EXPECT_EQ(e->Tag, 0);
  EXPECT_EQ(e->Color, 0);
  EXPECT_EQ(e->Lineweight, 0);
  EXPECT_EQ(e->LineType, ltByLayer);
  EXPECT_EQ(e->LinetypeScale, 0.0001);  // the setter's lower bound
  EXPECT_EQ(e->Thickness, 0.0);
  EXPECT_EQ(e->FillAngle, 0.0);
  EXPECT_EQ(e->FillScale, 1.0);
  EXPECT_EQ(e->FillColor, 0);
  EXPECT_EQ(e->FillBgColor, 0);  // present but not six characters: black
  EXPECT_FALSE(e->HasAnnoReps());
}

TEST_F(NativeCodecTest, AnnotativeRepresentationsTravelInBothForms) {
  TCADLine line(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0});
  line.MakeAnnotative("1:50", 50);
  line.AddAnnoScale("1:100", 100);
  line.StoreCurrentAnnoRep();
  const std::string text = line.AnnoReps->ToText();

  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("Entity");
  DomWriteEntityAttrs(e, line);
  EXPECT_EQ(DomGetAttr(e, "anno", ""), text);
  EXPECT_NE(StreamEntityAttrs(line).find(" anno=\"" + XmlEscapeText(text) + "\""), std::string::npos);

  TCADLine back(nullptr);
  DomReadEntityAttrs(e, back, &Canvas, Ctx);
  ASSERT_TRUE(back.HasAnnoReps());
  EXPECT_EQ(back.AnnoReps->ToText(), text);
}

}  // namespace
