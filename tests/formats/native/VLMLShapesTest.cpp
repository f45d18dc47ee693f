// Arc, circle, polyline and hatch elements: golden texts of both forms,
// round trips comparing every field, the readers' defaults and hostile
// attributes.
#include <gtest/gtest.h>

#include <cmath>

#include "VLMLTestSupport.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "formats/native/VLMLGeometry.h"
#include "formats/native/VLMLHatch.h"
#include "formats/native/VLMLPolylines.h"
#include "render/ResourceManager.h"

namespace {

using vlmltest::DomOf;
using vlmltest::DomRoundTrip;
using vlmltest::NativeCodecTest;
using vlmltest::StreamOf;

template <class T>
std::unique_ptr<T> ReadAs(const std::string& Xml, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, Xml);
  std::unique_ptr<TDrawObject> e = ReadEntityElement(doc.first_child(), &Canvas, Ctx);
  EXPECT_NE(dynamic_cast<T*>(e.get()), nullptr) << Xml;
  return std::unique_ptr<T>(dynamic_cast<T*>(e.release()));
}

// --- Golden entities --------------------------------------------------------------------

std::unique_ptr<TCADArc> GoldenArc() {
  auto arc = std::make_unique<TCADArc>(nullptr);
  arc->SetHandle("B1");
  arc->AddPoint(TPoint3D{1, 0, 0});
  arc->AddPoint(TPoint3D{0, 1, 0});
  arc->AddPoint(TPoint3D{-1, 0, 0});
  arc->SetNormal(TPoint3D{0, 0, -1});
  return arc;
}

std::unique_ptr<TCADCircle> GoldenCircle() {
  auto c = std::make_unique<TCADCircle>(nullptr, TPoint3D{3, -4, 0.5}, 2.5);
  c->SetHandle("C1");
  c->Color = 0xFFFFFF;
  c->EditExtra().Thickness = 2;
  return c;
}

std::unique_ptr<TCADPolyline> FullPolyline() {
  auto p = std::make_unique<TCADPolyline>(nullptr);
  p->SetHandle("P9");
  p->AddVertex(TPoint3D{0, 0, 1.5});
  p->AddVertex(TPoint3D{10, 0, 1.5});
  p->AddVertex(TPoint3D{10, 5, 1.5});
  p->Elevation = 1.5;
  p->SetBulge(1, 0.5);
  p->SetBulge(2, -1);
  p->Closed = true;
  p->SplineFlag = true;
  p->SplineSteps = 8;
  p->SplineType = 5;
  p->CurveFit = true;
  p->Heavy = true;
  p->Normal = TPoint3D{0, 0.6, 0.8};  // set as stored, not normalised again
  p->SetTangent(0, 0.5);
  p->SetTangent(2, -1.25);
  p->SetSegmentWidths(1, 0.5, 1);
  p->LinetypeGeneration = true;
  return p;
}

std::unique_ptr<TCADPolyline> PlainPolyline() {
  auto p = std::make_unique<TCADPolyline>(nullptr);
  p->SetHandle("PA");
  p->AddVertex(TPoint3D{0, 0, 0});
  p->AddVertex(TPoint3D{1, 1, 0});
  return p;
}

std::unique_ptr<TCADHatch> GoldenHatch() {
  auto h = std::make_unique<TCADHatch>(nullptr);
  h->SetHandle("H1");
  h->Color = ColorByLayer;
  h->EditExtra().FillColor = ColorByLayer;
  h->EditExtra().FillBgColor = -1;
  h->EditExtra().FillAlpha = 255;
  h->EditExtra().FillTranspByLayer = true;
  h->EditExtra().FillPatternName = "USER1";
  h->EditExtra().FillScale = 2;
  h->EditExtra().FillAngle = 30;
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{4, 0, 0}, TPoint3D{4, 4, 0}, TPoint3D{0, 4, 0}}) h->AddPoint(p);
  auto def = THatchPatternDef::Create();
  def->Name = "USER1";
  def->Description = "test & pattern";
  THatchPatternLine a;
  a.Angle = 45;
  a.DeltaY = 0.125;
  def->AddLine(a);
  THatchPatternLine b;
  b.OriginX = 0.5;
  b.OriginY = -0.25;
  b.DeltaX = 0.000001;
  b.DeltaY = 1.0 / 3.0;
  b.Dashes = {0.5, -0.25, 0};
  def->AddLine(b);
  h->SetPatternDef(std::move(def));
  h->SetBulgeCount(4);
  h->SetBulge(1, 0.5);
  h->IslandMode = 1;
  h->AddLoop({TPoint3D{1.0 / 3.0, 1, 0}, TPoint3D{2, 1, 0}, TPoint3D{2, 2, 0}});
  h->AddLoop({});
  h->GradientName = "CYLINDER";
  h->GradientAngle = 15;
  h->GradientShift = 0.25;
  h->GradientSingleColor = true;
  h->GradientTint = 0.5;
  h->GradientColor2 = 0xFF0000;
  h->Associative = true;
  h->StorePatternOrigin(TPoint3D{0, 5, 0});
  return h;
}

TEST_F(NativeCodecTest, GoldenTextsOfArcCirclePolylineAndHatch) {
  struct TCase {
    const char* Name;
    std::unique_ptr<TDrawObject> Entity;
  };
  TCase cases[] = {{"arc", GoldenArc()},
                   {"circle", GoldenCircle()},
                   {"polyline-full", FullPolyline()},
                   {"polyline-plain", PlainPolyline()},
                   {"hatch", GoldenHatch()}};
  for (TCase& c : cases) {
    EXPECT_EQ(DomOf(*c.Entity, Ctx), vlmltest::Golden(std::string(c.Name) + "-dom.xml")) << c.Name;
    EXPECT_EQ(StreamOf(*c.Entity, Ctx), vlmltest::Golden(std::string(c.Name) + "-stream.txt")) << c.Name;
  }
}

TEST_F(NativeCodecTest, ShapesRoundTripThroughTheDomForm) {
  auto circle = GoldenCircle();
  circle->SetNormal(TPoint3D{0, 0, -1});
  auto hatch = GoldenHatch();
  // Pattern numbers of at most 15 significant digits travel exactly.
  hatch->PatternDef->Lines[1].DeltaY = 0.375;
  hatch->Loops[0][0].X = 0.25;
  std::unique_ptr<TDrawObject> entities[] = {GoldenArc(), std::move(circle), FullPolyline(), PlainPolyline(),
                                             std::move(hatch)};
  for (auto& e : entities) {
    SCOPED_TRACE(e->TypeName());
    e->SetLayer(Canvas.GetOrCreateLayer("Shapes"));
    auto back = DomRoundTrip(*e, Canvas, Ctx);
    ASSERT_NE(back, nullptr);
    vlmltest::ExpectSameEntity(*e, *back);
    if (auto* p = dynamic_cast<TCADPolyline*>(e.get())) {
      EXPECT_EQ(p->LinetypeGeneration, dynamic_cast<TCADPolyline&>(*back).LinetypeGeneration);
    }
    e->SetLayer(nullptr);
  }
}

// --- Arc and circle ----------------------------------------------------------------------

TEST_F(NativeCodecTest, ArcAndCircleDefaults) {
  auto circle = ReadAs<TCADCircle>(R"(<Entity type="Circle"/>)", Canvas, Ctx);
  EXPECT_EQ(circle->Radius, 1.0);
  EXPECT_EQ(circle->GetCenter(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(circle->PointCount(), 1);
  EXPECT_EQ(circle->Normal, (TPoint3D{0, 0, 1}));

  auto arc = ReadAs<TCADArc>(R"(<Entity type="Arc"><Mid x="1"/><Normal x="0" y="0" z="0"/></Entity>)", Canvas, Ctx);
  ASSERT_EQ(arc->PointCount(), 3);
  EXPECT_EQ(arc->GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(arc->GetPoint(1), (TPoint3D{1, 0, 0}));
  EXPECT_EQ(arc->Normal, (TPoint3D{0, 0, 1}));  // too short to be a direction

  auto tilted = ReadAs<TCADArc>(R"(<Entity type="Arc"><Normal x="0" y="3" z="4"/></Entity>)", Canvas, Ctx);
  EXPECT_NEAR(tilted->Normal.Y, 0.6, 1e-15);  // normalised
  EXPECT_NEAR(tilted->Normal.Z, 0.8, 1e-15);

  // A normal counts as +Z while X and Y stay within 1e-9 of zero.
  auto nearlyZ = GoldenCircle();
  nearlyZ->SetNormal(TPoint3D{1e-10, -1e-10, 1});
  EXPECT_EQ(StreamOf(*nearlyZ, Ctx).find("<Normal"), std::string::npos);
  nearlyZ->SetNormal(TPoint3D{2e-9, 0, 1});
  EXPECT_NE(StreamOf(*nearlyZ, Ctx).find("<Normal x=\"0.000000002\" y=\"0\" z=\"1\"/>"), std::string::npos);
}

// --- Polyline -----------------------------------------------------------------------------

TEST_F(NativeCodecTest, PolylineReaderDefaultsAndOmittedAttributes) {
  auto p = ReadAs<TCADPolyline>(R"(<Entity type="Polyline"/>)", Canvas, Ctx);
  EXPECT_FALSE(p->Closed);
  EXPECT_FALSE(p->SplineFlag);
  EXPECT_EQ(p->SplineSteps, 20);
  EXPECT_EQ(p->SplineType, 6);
  EXPECT_FALSE(p->ShowPoints);
  EXPECT_EQ(p->Elevation, 0.0);
  EXPECT_FALSE(p->CurveFit);
  EXPECT_FALSE(p->Heavy);
  EXPECT_FALSE(p->LinetypeGeneration);
  EXPECT_EQ(p->PointCount(), 0);
  EXPECT_EQ(p->Normal, (TPoint3D{0, 0, 1}));

  // Elevation 1e-13 is not written and reads back as 0; a polyline that is
  // not spline-fitted is written without splineType and reads back with 6.
  auto low = PlainPolyline();
  low->Elevation = 1e-13;
  low->SplineType = 5;
  pugi::xml_document doc;
  pugi::xml_node e = WriteEntityElement(doc, *low, Ctx);
  EXPECT_FALSE(e.attribute("elevation"));
  EXPECT_FALSE(e.attribute("splineType"));
  EXPECT_FALSE(e.attribute("normalZ"));
  auto back = ReadAs<TCADPolyline>(vlmltest::DomText(e), Canvas, Ctx);
  EXPECT_EQ(back->Elevation, 0.0);
  EXPECT_EQ(back->SplineType, 6);
}

TEST_F(NativeCodecTest, PolylineElevationMovesTheVerticesOnlyWhenItDiffers) {
  auto p = ReadAs<TCADPolyline>(
      R"(<Entity type="Polyline" elevation="2"><Points><P x="1" y="1" z="7"/></Points></Entity>)", Canvas, Ctx);
  EXPECT_EQ(p->Elevation, 2.0);
  EXPECT_EQ(p->GetPoint(0).Z, 2.0);
  auto q = ReadAs<TCADPolyline>(
      R"(<Entity type="Polyline" elevation="0"><Points><P x="1" y="1" z="7"/></Points></Entity>)", Canvas, Ctx);
  EXPECT_EQ(q->GetPoint(0).Z, 7.0);
}

TEST_F(NativeCodecTest, PolylineTangentsText) {
  auto p = PlainPolyline();
  p->AddVertex(TPoint3D{2, 0, 0});
  p->AddVertex(TPoint3D{3, 0, 0});
  EXPECT_EQ(PolylineTangentsText(*p), "");
  p->SetTangent(0, 1.0 / 3.0);
  p->SetTangent(3, -2);
  // Both entries end with ";"; the angle keeps 15 digits in both forms.
  EXPECT_EQ(PolylineTangentsText(*p), "0:0.333333333333333;3:-2;");
  EXPECT_NE(StreamOf(*p, Ctx).find(" tangents=\"0:0.333333333333333;3:-2;\""), std::string::npos);

  auto q = PlainPolyline();
  q->AddVertex(TPoint3D{2, 0, 0});
  ApplyTangentsText(*q, "x:1;:2;1:abc;2: 0.5 ;99:1;-1:1;1;0:1e-3");
  EXPECT_FALSE(q->HasTangent(1));
  EXPECT_EQ(q->GetTangent(2), 0.5);
  EXPECT_EQ(q->GetTangent(0), 0.001);
  EXPECT_EQ(q->PointCount(), 3);
}

TEST_F(NativeCodecTest, PolylineWidthsSurviveBothForms) {
  auto p = PlainPolyline();
  p->SetSegmentWidths(0, 0.25, 0.75);
  EXPECT_EQ(velmo::PolylineWidthsText(*p), "0:0.25,0.75;");
  pugi::xml_document doc;
  vlmltest::Parse(doc, StreamOf(*p, Ctx));
  auto back = ReadAs<TCADPolyline>(vlmltest::DomText(doc.first_child()), Canvas, Ctx);
  EXPECT_EQ(back->GetStartWidth(0), 0.25);
  EXPECT_EQ(back->GetEndWidth(0), 0.75);
  EXPECT_EQ(back->GetStartWidth(1), 0.0);

  auto q = PlainPolyline();
  velmo::ApplyWidthsText(*q, "0:a,1;1:2;5:1,1;-1:1,1;1: 1.5 , 2 ");
  EXPECT_EQ(q->GetStartWidth(0), 0.0);
  EXPECT_EQ(q->GetStartWidth(1), 1.5);
  EXPECT_EQ(q->GetEndWidth(1), 2.0);
}

TEST_F(NativeCodecTest, PolylineFlagsAndNormalOnRead) {
  auto heavy = PlainPolyline();
  heavy->Heavy = true;
  EXPECT_TRUE(dynamic_cast<TCADPolyline&>(*DomRoundTrip(*heavy, Canvas, Ctx)).Heavy);
  EXPECT_NE(StreamOf(*heavy, Ctx).find(" heavy=\"true\""), std::string::npos);

  auto noZ = ReadAs<TCADPolyline>(R"(<Entity type="Polyline" normalX="1" normalY="0"/>)", Canvas, Ctx);
  EXPECT_EQ(noZ->Normal, (TPoint3D{0, 0, 1}));
  auto zero = ReadAs<TCADPolyline>(R"(<Entity type="Polyline" normalX="0" normalY="0" normalZ="0"/>)", Canvas, Ctx);
  EXPECT_EQ(zero->Normal, (TPoint3D{0, 0, 1}));
  auto down = ReadAs<TCADPolyline>(R"(<Entity type="Polyline" normalZ="-2"/>)", Canvas, Ctx);
  EXPECT_EQ(down->Normal, (TPoint3D{0, 0, -1}));
}

TEST_F(NativeCodecTest, HostileSplineStepCountsReadAsTheDefault) {
  struct TCase {
    const char* Steps;
    int Expected;
  };
  const TCase cases[] = {{"2000000000", 20}, {"0", 20}, {"-5", 20}, {"4097", 20}, {"4096", 4096}, {"1", 1}};
  for (const TCase& c : cases) {
    auto p = ReadAs<TCADPolyline>(std::string(R"(<Entity type="Polyline" splineFlag="true" splineSteps=")") + c.Steps +
                                      R"("><Points><P/><P x="1"/><P x="2" y="1"/></Points></Entity>)",
                                  Canvas, Ctx);
    EXPECT_EQ(p->SplineSteps, c.Expected) << c.Steps;
    TPoint3DArray pts;
    p->GetTessellation(pts);
    EXPECT_LE(pts.size(), 2u * 4096u + 2u) << c.Steps;
  }
}

TEST_F(NativeCodecTest, PolylineBulgesOfMissingVerticesAreIgnored) {
  auto p = ReadAs<TCADPolyline>(
      R"(<Entity type="Polyline"><Points><P x="0" b="0.5"/><P x="1" b="junk"/><X b="9"/></Points></Entity>)", Canvas,
      Ctx);
  ASSERT_EQ(p->PointCount(), 2);
  EXPECT_EQ(p->GetBulge(0), 0.5);
  EXPECT_EQ(p->GetBulge(1), 0.0);
  EXPECT_EQ(p->Bulges.size(), 2u);
  EXPECT_EQ(p->StartWidths.size(), 2u);
}

// --- Hatch ------------------------------------------------------------------------------------

TEST_F(NativeCodecTest, HatchNumberLists) {
  EXPECT_EQ(FormatNumberList({0.5, -0.25, 0, 1.0 / 3.0}), "0.5,-0.25,0,0.333333333333333");
  EXPECT_EQ(FormatNumberList({}), "");
  EXPECT_EQ(ParseNumberList("0.5,x, 0.25 ,,1E-6"), (std::vector<double>{0.5, 0.25, 0.000001}));
  EXPECT_TRUE(ParseNumberList("").empty());
}

std::string HatchXml(const std::string& Children, const std::string& Attrs = "") {
  return R"(<Entity type="Hatch")" + Attrs + "><Points><P/><P x=\"4\"/><P x=\"4\" y=\"4\"/><P y=\"4\"/></Points>" +
         Children + "</Entity>";
}

TEST_F(NativeCodecTest, HatchChildrenOnRead) {
  auto h = ReadAs<TCADHatch>(HatchXml(R"(<HatchBulges values="0.5,x,0.25"/>)"
                                      R"(<HatchIslands mode="7"><HatchIsland><V/><V x="1"/><V x="1" y="1"/><V y="1"/>)"
                                      R"(</HatchIsland><Other/><HatchIsland/></HatchIslands><HatchGradient/>)"),
                             Canvas, Ctx);
  EXPECT_EQ(h->Bulges, (std::vector<double>{0.5, 0.25, 0, 0}));
  EXPECT_EQ(h->IslandMode, 2);
  ASSERT_EQ(h->LoopCount(), 2);
  EXPECT_EQ(h->GetLoop(0).size(), 4u);
  EXPECT_TRUE(h->GetLoop(1).empty());
  EXPECT_EQ(h->GradientName, "LINEAR");
  EXPECT_EQ(h->GradientColor2, 0);

  auto neg = ReadAs<TCADHatch>(HatchXml(R"(<HatchIslands mode="-3"/>)"), Canvas, Ctx);
  EXPECT_EQ(neg->IslandMode, 0);
  EXPECT_EQ(neg->LoopCount(), 0);
  auto longer = ReadAs<TCADHatch>(HatchXml(R"(<HatchBulges values="1,2,3,4,5,6"/>)"), Canvas, Ctx);
  EXPECT_EQ(longer->Bulges, (std::vector<double>{1, 2, 3, 4}));  // surplus values dropped
}

TEST_F(NativeCodecTest, HatchOptionsAreWrittenOnlyWhenNotNeutral) {
  auto h = GoldenHatch();
  h->Associative = false;
  h->StorePatternOrigin(TPoint3D{0, 0, 0});
  pugi::xml_document doc;
  EXPECT_FALSE(DomFindChild(WriteEntityElement(doc, *h, Ctx), "HatchOptions"));
  h->StorePatternOrigin(TPoint3D{0, 5, 0});
  EXPECT_TRUE(DomFindChild(WriteEntityElement(doc, *h, Ctx), "HatchOptions"));

  // All bulges 0: no HatchBulges.
  h->SetBulge(1, 0);
  EXPECT_FALSE(DomFindChild(WriteEntityElement(doc, *h, Ctx), "HatchBulges"));

  auto read = ReadAs<TCADHatch>(HatchXml(R"(<HatchOptions/>)"), Canvas, Ctx);
  EXPECT_EQ(read->PatternType, 1);
  EXPECT_EQ(read->Style, 1);
  EXPECT_FALSE(read->Associative);
}

TEST_F(NativeCodecTest, HatchStoredPatternWinsOverTheNamedOne) {
  velmo::TResourceManagerScope resources;
  resources.Manager().HatchRegistry->AddBuiltins();

  // A stored definition is kept even though the registry knows ANSI31.
  auto stored = ReadAs<TCADHatch>(HatchXml(R"(<HatchPattern name="ANSI31"><PatternLine a="10" dy="7"/></HatchPattern>)",
                                           R"( hatchPatternName="ANSI31")"),
                                  Canvas, Ctx);
  ASSERT_NE(stored->PatternDef, nullptr);
  ASSERT_EQ(stored->PatternDef->LineCount, 1);
  EXPECT_EQ(stored->PatternDef->Lines[0].Angle, 10);
  EXPECT_EQ(stored->PatternDef->Lines[0].DeltaY, 7);
  EXPECT_TRUE(stored->PatternDef->Lines[0].Dashes.empty());

  // Without one the name is looked up, also through the older attribute.
  for (const char* attrs :
       {R"( hatchPatternName="ANSI31" hatchScale="2")", R"( hatchPattern="ANSI31" hatchScale="2")"}) {
    auto named = ReadAs<TCADHatch>(HatchXml("", attrs), Canvas, Ctx);
    EXPECT_EQ(named->Extra().FillPatternName, "ANSI31") << attrs;
    EXPECT_EQ(named->Extra().FillScale, 2.0) << attrs;
    ASSERT_NE(named->PatternDef, nullptr) << attrs;
    EXPECT_EQ(named->PatternDef->Name, "ANSI31") << attrs;
  }
  auto unknown = ReadAs<TCADHatch>(HatchXml("", R"( hatchPatternName="NO_SUCH")"), Canvas, Ctx);
  EXPECT_EQ(unknown->PatternDef, nullptr);
}

TEST_F(NativeCodecTest, HostileHatchPatternsAreBounded) {
  std::string lines;
  for (int i = 0; i < velmo::MaxPatternFamilies + 10; ++i) lines += R"(<PatternLine dy="1"/>)";
  std::string dashes = "1";
  for (int i = 0; i < velmo::MaxPatternDashes; ++i) dashes += ",1";
  auto h = ReadAs<TCADHatch>(
      HatchXml("<HatchPattern name=\"P\"><PatternLine dashes=\"" + dashes + "\"/>" + lines + "</HatchPattern>"), Canvas,
      Ctx);
  ASSERT_NE(h->PatternDef, nullptr);
  // The family with too many dashes is dropped; the others up to the bound.
  EXPECT_EQ(h->PatternDef->LineCount, velmo::MaxPatternFamilies);
  EXPECT_TRUE(h->PatternDef->Lines[0].Dashes.empty());
}

// Pattern families keep the DOM number text (15 digits); island points are
// streamed numbers and read back exactly.
TEST_F(NativeCodecTest, StreamedHatchPatternNumbersHaveFifteenDigitsAndIslandPointsAllOfThem) {
  auto h = GoldenHatch();
  const std::string text = StreamOf(*h, Ctx);
  EXPECT_NE(text.find("dy=\"0.333333333333333\""), std::string::npos);
  EXPECT_NE(text.find("<V x=\"0.3333333333333333\""), std::string::npos);
}

}  // namespace
