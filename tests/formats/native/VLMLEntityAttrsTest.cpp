// The common entity attributes: what each form writes, the reader's
// defaults and fallbacks, the layer rule and hostile values.
#include <gtest/gtest.h>

#include "VLMLTestSupport.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "formats/native/VLMLEntityAttrs.h"

namespace {

using vlmltest::NativeCodecTest;
using vlmltest::ReadAttrs;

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
  line.EditExtra().Thickness = -1.5;
  EXPECT_EQ(StreamThicknessAttr(line), " thickness=\"-1.5\"");
}

TEST_F(NativeCodecTest, ReaderDefaultsOfAnElementWithoutAttributes) {
  auto e = ReadAttrs("<Entity/>", Canvas, Ctx);
  EXPECT_EQ(e->Handle, "");
  EXPECT_EQ(e->Color, ColorByLayer);
  EXPECT_EQ(e->Lineweight, 0);  // default 1 snapped to the standard list
  EXPECT_EQ(e->LineType, ltByLayer);
  EXPECT_EQ(e->LinetypeScale, 1.0);
  EXPECT_EQ(e->Extra().Thickness, 0.0);
  EXPECT_FALSE(e->Extra().FillVisible);
  EXPECT_EQ(e->Extra().FillPatternName, "");  // hatchStyle "None" names no pattern
  EXPECT_EQ(e->Extra().FillScale, 1.0);
  EXPECT_EQ(e->Extra().FillColor, 0);  // "000000"
  EXPECT_EQ(e->Extra().FillBgColor, -1);
  EXPECT_EQ(e->Extra().FillAlpha, 255);
  EXPECT_TRUE(e->Extra().FillTranspByLayer);
  ASSERT_NE(e->Layer, nullptr);
  EXPECT_EQ(e->Layer->Name, "0");
  EXPECT_EQ(e->Extra().Tag, 0);

  Ctx.LegacyLineWidths = true;
  EXPECT_EQ(ReadAttrs("<Entity/>", Canvas, Ctx)->Lineweight, 9);  // 1 -> 10 -> 9
}

// The rules for missing, older and odd attribute values, in one table that
// both readers walk: the DOM reader (ReadAttrs) and the streamed reader
// (StreamRead) must make the same entity of every case.
TEST_F(NativeCodecTest, BothReadersFollowTheSameFallbackRules) {
  Canvas.GetOrCreateLayer("Walls");
  struct TCase {
    const char* Attrs;
    const char* Pattern;
    double Scale;
    int Alpha;
    bool ByLayer;
    const char* Layer;
    std::int32_t Color;
  };
  const TCase cases[] = {
      // Fill pattern: the name, then the older pattern attribute, then the
      // older style words.
      {"", "", 1, 255, true, "0", ColorByLayer},
      {R"(hatchStyle="Lines")", "ANSI31", 1, 255, true, "0", ColorByLayer},
      {R"(hatchStyle="cross")", "ANSI37", 1, 255, true, "0", ColorByLayer},
      {R"(hatchStyle="DOTS")", "DOTS", 1, 255, true, "0", ColorByLayer},
      {R"(hatchStyle="Solid")", "SOLID", 1, 255, true, "0", ColorByLayer},
      {R"(hatchStyle="None")", "", 1, 255, true, "0", ColorByLayer},
      {R"(hatchStyle="Wavy")", "", 1, 255, true, "0", ColorByLayer},
      {R"(hatchPattern="BRICK" hatchStyle="Lines")", "BRICK", 1, 255, true, "0", ColorByLayer},
      {R"(hatchPatternName="" hatchPattern="BRICK")", "BRICK", 1, 255, true, "0", ColorByLayer},
      {R"(hatchPatternName="" hatchPattern="DOTS" hatchStyle="Solid")", "DOTS", 1, 255, true, "0", ColorByLayer},
      {R"(hatchPatternName="NET" hatchPattern="BRICK" hatchSpacing="2")", "NET", 2, 255, true, "0", ColorByLayer},
      // Fill scale: the scale, else the older spacing.
      {R"(hatchSpacing="2")", "", 2, 255, true, "0", ColorByLayer},
      {R"(hatchScale="3" hatchSpacing="2")", "", 3, 255, true, "0", ColorByLayer},
      {R"(hatchScale="" hatchSpacing="x")", "", 1, 255, true, "0", ColorByLayer},
      // Fill transparency: present, the ByLayer flag follows it unless given.
      {R"(hatchTransparency="128")", "", 1, 128, false, "0", ColorByLayer},
      {R"(hatchTransparency="128" hatchTranspByLayer="true")", "", 1, 128, true, "0", ColorByLayer},
      {R"(hatchTranspByLayer="FALSE")", "", 1, 255, false, "0", ColorByLayer},
      {R"(hatchTranspByLayer="0")", "", 1, 255, false, "0", ColorByLayer},
      {R"(hatchTranspByLayer="7")", "", 1, 255, true, "0", ColorByLayer},
      {R"(hatchTranspByLayer="maybe")", "", 1, 255, true, "0", ColorByLayer},
      {R"(hatchTransparency="300")", "", 1, 44, false, "0", ColorByLayer},  // the low 8 bits of 300
      {R"(hatchTransparency="300" hatchTranspByLayer="1")", "", 1, 44, true, "0", ColorByLayer},
      {R"(hatchTransparency="x")", "", 1, 255, false, "0", ColorByLayer},
      // Layer: looked up ignoring case, a missing one is layer "0".
      {R"(layer="Missing")", "", 1, 255, true, "0", ColorByLayer},
      {R"(layer="walls")", "", 1, 255, true, "Walls", ColorByLayer},
      // Colour: "rrggbb" text, red in the low byte; a word is black.
      {R"(color="ff0000")", "", 1, 255, true, "0", 0x0000FF},
      {R"(color="red")", "", 1, 255, true, "0", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Attrs);
    const std::string attrs = *c.Attrs ? std::string(" ") + c.Attrs : std::string();
    std::unique_ptr<TDrawObject> read[] = {vlmltest::ReadAttrs("<Entity" + attrs + "/>", Canvas, Ctx),
                                           vlmltest::StreamRead("<Entity type=\"Line\"" + attrs + "/>", Canvas, Ctx)};
    for (const std::unique_ptr<TDrawObject>& e : read) {
      SCOPED_TRACE(&e == &read[0] ? "DOM reader" : "streamed reader");
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->Extra().FillPatternName, c.Pattern);
      EXPECT_EQ(e->Extra().FillScale, c.Scale);
      EXPECT_EQ(e->Extra().FillAlpha, c.Alpha);
      EXPECT_EQ(e->Extra().FillTranspByLayer, c.ByLayer);
      ASSERT_NE(e->Layer, nullptr);
      EXPECT_EQ(e->Layer->Name, c.Layer);
      EXPECT_EQ(e->Color, c.Color);
    }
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
  EXPECT_EQ(back->Extra().XData, (std::vector<std::string>{"1001|APP", "1070|5"}));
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
  EXPECT_EQ(named.Extra().Name, "Keep");
  TCADLine unnamed(nullptr);
  DomReadEntityAttrs(doc.first_child(), unnamed, &Canvas, Ctx);
  EXPECT_EQ(unnamed.Extra().Name, "Other");
}

TEST_F(NativeCodecTest, HostileValuesReadAsDefaultsOrClamped) {
  auto e = ReadAttrs(R"(<Entity tag="99999999999999999999" color="#12" lineWidth="99999999999" )"
                     R"(lineType="Wiggly" ltScale="-5" thickness="1e999" hatchAngle="NaN" hatchScale="inf" )"
                     R"(hatchColor="ZZZZZZ" hatchBgColor="12" anno="garbage"/>)",
                     Canvas, Ctx);
  EXPECT_EQ(e->Extra().Tag, 0);
  EXPECT_EQ(e->Color, 0);
  EXPECT_EQ(e->Lineweight, 0);
  EXPECT_EQ(e->LineType, ltByLayer);
  EXPECT_EQ(e->LinetypeScale, 0.0001);  // the setter's lower bound
  EXPECT_EQ(e->Extra().Thickness, 0.0);
  EXPECT_EQ(e->Extra().FillAngle, 0.0);
  EXPECT_EQ(e->Extra().FillScale, 1.0);
  EXPECT_EQ(e->Extra().FillColor, 0);
  EXPECT_EQ(e->Extra().FillBgColor, 0);  // present but not six characters: black
  EXPECT_FALSE(e->HasAnnoReps());
}

TEST_F(NativeCodecTest, AnnotativeRepresentationsTravelInBothForms) {
  TCADLine line(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0});
  line.MakeAnnotative("1:50", 50);
  line.AddAnnoScale("1:100", 100);
  line.StoreCurrentAnnoRep();
  const std::string text = line.Extra().AnnoReps->ToText();

  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("Entity");
  DomWriteEntityAttrs(e, line);
  EXPECT_EQ(DomGetAttr(e, "anno", ""), text);
  EXPECT_NE(StreamEntityAttrs(line).find(" anno=\"" + XmlEscapeText(text) + "\""), std::string::npos);

  TCADLine back(nullptr);
  DomReadEntityAttrs(e, back, &Canvas, Ctx);
  ASSERT_TRUE(back.HasAnnoReps());
  EXPECT_EQ(back.Extra().AnnoReps->ToText(), text);
}

}  // namespace
