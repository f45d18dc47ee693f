// Entity elements: the golden texts of both forms, round trips through the
// DOM form, the type dispatch, hostile elements, and xmllint over written
// documents.
#include <gtest/gtest.h>

#include "VLMLTestSupport.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "formats/native/VLMLEntities.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLGeometry.h"

namespace {

using vlmltest::NativeCodecTest;

// The line of the golden texts line-dom.xml and line-stream.txt.
std::unique_ptr<TCADLine> GoldenLine(TCADCanvas& Canvas) {
  auto line = std::make_unique<TCADLine>(&Canvas, TPoint3D{1, 2.5, 0}, TPoint3D{1.0 / 3.0, -4, 0.000001});
  line->SetHandle("2A");
  line->SetLayer(Canvas.GetOrCreateLayer("Walls"));
  line->Color = 0x0000FF;
  line->Lineweight = 25;
  line->LineType = ltDashed;
  return line;
}

// The point of the golden texts point-dom.xml and point-stream.txt: every
// optional common attribute set.
std::unique_ptr<TCADPoint> GoldenPoint() {
  auto p = std::make_unique<TCADPoint>(nullptr, TPoint3D{10, 0.00000015, 1e15});
  p->SetHandle("8001");
  p->SetName("P1");
  p->EditExtra().Description = "a \"b\" <c> & d";
  p->EditExtra().Tag = -7;
  p->EditExtra().Provider = "survey";
  p->EditExtra().ProviderArgs = "id=4";
  p->Color = ColorByBlock;
  p->Lineweight = -2;
  p->EditExtra().CustomLinetype = "BORDER";
  p->SetLinetypeScale(2.5);
  p->EditExtra().Thickness = 0.5;
  p->EditExtra().FillVisible = true;
  p->EditExtra().FillPatternName = "ANSI31";
  p->EditExtra().FillAngle = 45;
  p->EditExtra().FillScale = 0.5;
  p->EditExtra().FillColor = 0x00FF00;
  p->EditExtra().FillBgColor = 0x030201;
  p->SetFillTransparency(128);
  p->EditExtra().OwnerHandle = "1F";
  p->AddXData(1001, "APP");
  p->AddXData(1000, "x<y");
  p->MarkerStyle = psXCircle;
  p->MarkerSize = 0.25;
  return p;
}

using vlmltest::DomOf;
using vlmltest::DomRoundTrip;
using vlmltest::StreamOf;

TEST_F(NativeCodecTest, LineGoldenTexts) {
  auto line = GoldenLine(Canvas);
  EXPECT_EQ(DomOf(*line, Ctx), vlmltest::Golden("line-dom.xml"));
  EXPECT_EQ(StreamOf(*line, Ctx), vlmltest::Golden("line-stream.txt"));
}

TEST_F(NativeCodecTest, PointGoldenTexts) {
  auto point = GoldenPoint();
  EXPECT_EQ(DomOf(*point, Ctx), vlmltest::Golden("point-dom.xml"));
  EXPECT_EQ(StreamOf(*point, Ctx), vlmltest::Golden("point-stream.txt"));
}

TEST_F(NativeCodecTest, LineAndPointRoundTripThroughTheDomForm) {
  // Every value here has a shortest text of at most 15 significant digits,
  // so the DOM number text carries it exactly.
  auto line = GoldenLine(Canvas);
  line->SetPoint(1, TPoint3D{0.3, -4, 0.000001});
  line->MakeAnnotative("1:20", 20);
  auto lineBack = DomRoundTrip(*line, Canvas, Ctx);
  ASSERT_NE(lineBack, nullptr);
  vlmltest::ExpectSameEntity(*line, *lineBack);

  auto point = GoldenPoint();
  point->SetLayer(Canvas.GetOrCreateLayer("Survey"));
  auto pointBack = DomRoundTrip(*point, Canvas, Ctx);
  ASSERT_NE(pointBack, nullptr);
  vlmltest::ExpectSameEntity(*point, *pointBack);
  auto* p = dynamic_cast<TCADPoint*>(pointBack.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->MarkerStyle, psXCircle);
  EXPECT_EQ(p->MarkerSize, 0.25);
}

TEST_F(NativeCodecTest, DomFormKeepsFifteenSignificantDigits) {
  auto line = GoldenLine(Canvas);  // its end point has x = 1/3
  auto back = DomRoundTrip(*line, Canvas, Ctx);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPoint(1).X, 0.333333333333333);
  EXPECT_NEAR(back->GetPoint(1).X, 1.0 / 3.0, 1e-15);
}

TEST_F(NativeCodecTest, StreamedLineReadsBackAlikeWhereItsNumbersFitTenDecimals) {
  // The streamed element is well-formed XML whose common attributes and
  // children the DOM readers take as well.
  auto line = GoldenLine(Canvas);
  line->SetPoint(1, TPoint3D{0.125, -4, 1e9});
  line->EditExtra().CustomLinetype = "FENCE";
  line->SetLinetypeScale(0.75);
  line->AddXData(1001, "APP");
  line->AddXData(1000, "<&>");
  pugi::xml_document doc;
  vlmltest::Parse(doc, StreamOf(*line, Ctx));
  const pugi::xml_node e = doc.child("Entity");
  auto back = ReadEntityElement(e, &Canvas, Ctx);
  ASSERT_NE(back, nullptr);
  DomReadEntityAttrs(e, *back, &Canvas, Ctx);
  vlmltest::ExpectSameEntity(*line, *back);
}

// An entity class the format does not know.
class TStrangeEntity : public TDrawObject {
 public:
  using TDrawObject::TDrawObject;
  void Draw(TCADRenderContext&, const TViewportParams&) override {}
  std::unique_ptr<TDrawObject> Clone() override { return std::make_unique<TStrangeEntity>(Owner); }
  void GetTypeName(std::string& S) const override { S = "Strange"; }
};

TEST_F(NativeCodecTest, UnknownClassIsWrittenAsUnknownAndDroppedOnRead) {
  TStrangeEntity strange(nullptr);
  strange.SetHandle("FF");
  pugi::xml_document doc;
  pugi::xml_node e = WriteEntityElement(doc, strange, Ctx);
  EXPECT_STREQ(e.attribute("type").value(), "Unknown");
  EXPECT_STREQ(e.attribute("handle").value(), "FF");
  EXPECT_EQ(ReadEntityElement(e, &Canvas, Ctx), nullptr);
  EXPECT_EQ(velmo::VLMLTypeName(strange), "Unknown");
  EXPECT_EQ(vlmltest::StreamText(
                [&](velmo::TVLMLTextWriter& out) { EXPECT_FALSE(velmo::EmitEntityElement(out, strange, Ctx)); }),
            "");
}

TEST_F(NativeCodecTest, TypeNamesCompareCaseSensitively) {
  const char* types[] = {R"(<Entity type="line"/>)",    R"(<Entity type="LINE"/>)",
                         R"(<Entity type=""/>)",        R"(<Entity/>)",
                         R"(<Entity type="Unknown"/>)", R"(<Entity type="Bogus"/>)"};
  for (const char* xml : types) {
    pugi::xml_document doc;
    vlmltest::Parse(doc, xml);
    EXPECT_EQ(ReadEntityElement(doc.first_child(), &Canvas, Ctx), nullptr) << xml;
  }
  pugi::xml_document doc;
  vlmltest::Parse(doc, R"(<Entity type="Line"/>)");
  EXPECT_NE(ReadEntityElement(doc.first_child(), &Canvas, Ctx), nullptr);
}

TEST_F(NativeCodecTest, MissingAndGarbageGeometryReadsAsTheOrigin) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, R"(<Entity type="Line"><Start x="abc" y="1e999" z=""/></Entity>)");
  auto line = ReadEntityElement(doc.first_child(), &Canvas, Ctx);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->PointCount(), 2);
  EXPECT_EQ(line->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(line->GetPoint(1), (TPoint3D{0, 0, 0}));

  pugi::xml_document pdoc;
  vlmltest::Parse(pdoc, R"(<Entity type="Point" pointStyle="Hexagon" pointSize="big"><Position x="5"/></Entity>)");
  auto point = ReadPointElement(pdoc.first_child(), &Canvas);
  EXPECT_EQ(point->GetPoint(0), (TPoint3D{0, 0, 0}));  // the DOM form's child is Pt
  EXPECT_EQ(point->MarkerStyle, psDot);
  EXPECT_EQ(point->MarkerSize, 0.0);
}

TEST_F(NativeCodecTest, StreamedPointCarriesItsMarkerInPositionForm) {
  TCADPoint p(nullptr, TPoint3D{1, 2, 3});
  const std::string text = StreamOf(p, Ctx);
  pugi::xml_document doc;
  vlmltest::Parse(doc, text);
  const pugi::xml_node e = doc.child("Entity");
  EXPECT_EQ(DomReadPointChild(e, "Position"), (TPoint3D{1, 2, 3}));
  EXPECT_FALSE(DomFindChild(e, "Pt"));
  EXPECT_EQ(PointStyleFromName(DomGetAttr(e, "pointStyle", "Dot")), psCrossCircle);
  EXPECT_EQ(DomGetFloat(e, "pointSize", 0), 0.15);
}

TEST_F(NativeCodecTest, AddLoadedEntityKeepsTheReadLayerWhenAsked) {
  TLayer* survey = Canvas.GetOrCreateLayer("Survey");
  auto keptOwned = std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  auto* kept = keptOwned.get();
  kept->SetLayer(survey);
  AddLoadedEntity(Canvas, std::move(keptOwned), true);
  EXPECT_EQ(kept->Layer, survey);
  EXPECT_EQ(kept->Owner, &Canvas);
  EXPECT_EQ(Canvas.EntityList.Count(), 1);
  auto plainOwned = std::make_unique<TCADLine>(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  auto* plain = plainOwned.get();
  AddLoadedEntity(Canvas, std::move(plainOwned), false);
  EXPECT_EQ(plain->Layer, Canvas.DrawingVars->CurrentLayer);
  AddLoadedEntity(Canvas, nullptr, true);  // nothing
  EXPECT_EQ(Canvas.EntityList.Count(), 2);
}

TEST_F(NativeCodecTest, WrittenDocumentsPassXmllint) {
  if (vlmltest::Run("xmllint --version") != 0) GTEST_SKIP() << "xmllint is not installed";
  velmo::test::TempDir dir;
  auto line = GoldenLine(Canvas);
  auto point = GoldenPoint();
  point->EditExtra().Description = "tab\there, new\nline, \"quoted\" & <angled> 'single' \xC3\xA4";
  point->AddXData(1000, "third");

  // Streamed top-level entities inside a document written around them.
  TMemoryStream mem;
  velmo::TVLMLTextWriter out(mem);
  out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.WriteLine("<VelmoDrawing lineweightUnit=\"100mm\">");
  out.WriteLine("<Entities>");
  velmo::EmitEntityElement(out, *line, Ctx);
  velmo::EmitEntityElement(out, *point, Ctx);
  out.WriteLine("</Entities>");
  // The same entities in the DOM form, as a block definition holds them.
  pugi::xml_document dom;
  pugi::xml_node entities = dom.append_child("Blocks").append_child("Block").append_child("Entities");
  WriteEntityElement(entities, *line, Ctx);
  WriteEntityElement(entities, *point, Ctx);
  out.Write(vlmltest::DomText(dom.first_child()));
  out.WriteLine("</VelmoDrawing>");
  out.Flush();
  const auto file = dir / "drawing.vlxml";
  velmo::test::WriteFileText(file, mem.AsString());
  EXPECT_EQ(vlmltest::Run("xmllint --noout " + vlmltest::Quote(file)), 0) << mem.AsString();

  // The checker is not lenient: a broken document fails.
  const auto broken = dir / "broken.vlxml";
  velmo::test::WriteFileText(broken, "<Entity type=\"Line\" name=\"a<b\"/>\n");
  EXPECT_NE(vlmltest::Run("xmllint --noout " + vlmltest::Quote(broken)), 0);
}

}  // namespace
