// The streamed entities section: start-line getters, the attribute record,
// child lines, the common attributes, the readers of every kind, and the two
// reading paths (DOM and streamed) agreeing on every entity.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "VLMLDrawingSupport.h"
#include "core/NumberText.h"
#include "entities/CADCircle.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLStreamReaders.h"

namespace {

using vlmltest::LinesOf;
using vlmltest::NativeCodecTest;
using vlmltest::StreamRead;

TEST(VLMLStream, RawGettersFindAttributesByTheirExactName) {
  const std::string line =
      "<Entity xdata=\"X\" x=\"1.5\" empty=\"\" word=\"abc\" t=\"TRUE\" one=\"1\" yes=\"yes\" "
      "comma=\"1,5\" blank=\" 2.5 \" ref=\"&amp;lt;&#xA;&apos;\" big=\"2147483648\">";
  EXPECT_EQ(GetRawAttr(line, "x", "d"), "1.5");
  EXPECT_EQ(GetRawAttr(line, "xdata", "d"), "X");
  EXPECT_EQ(GetRawAttr(line, "empty", "d"), "");
  EXPECT_EQ(GetRawAttr(line, "missing", "d"), "d");
  EXPECT_EQ(GetRawFloat(line, "empty", 7), 7);
  EXPECT_EQ(GetRawFloat(line, "comma", 7), 7);
  EXPECT_EQ(GetRawFloat(line, "blank", 7), 2.5);
  EXPECT_EQ(GetRawFloat(line, "word", 7), 7);
  EXPECT_EQ(GetRawInt(line, "x", 7), 7);  // 1.5 is no integer
  EXPECT_EQ(GetRawInt(line, "big", 7), 7);
  EXPECT_TRUE(GetRawBool(line, "t", false));
  EXPECT_TRUE(GetRawBool(line, "one", false));
  EXPECT_FALSE(GetRawBool(line, "yes", true));
  EXPECT_TRUE(GetRawBool(line, "empty", true));
  // Each reference resolved once; unknown ones stay.
  EXPECT_EQ(GetRawAttr(line, "ref", ""), "&lt;\n&apos;");
  // A value without its closing quote runs to the end of the line.
  EXPECT_EQ(GetRawAttr("<Entity name=\"abc", "name", ""), "abc");
}

TEST(VLMLStream, AttributeRecordKeepsTheFirst128QuotedPairs) {
  TAttrCache cache;
  ParseAttrCache("<Entity a=5 b=\"two\" c=\"unterminated d=\"x\"", cache);
  // The unquoted value is not stored; the unterminated pair ends parsing.
  ASSERT_EQ(cache.Count, 2);
  EXPECT_EQ(AttrCacheValue(cache, "b", ""), "two");
  EXPECT_EQ(AttrCacheValue(cache, "a", "none"), "none");

  std::string many = "<Entity";
  for (int i = 0; i < 130; ++i) many += " a" + velmo::IntToStr(i) + "=\"" + velmo::IntToStr(i) + "\"";
  many += ">";
  ParseAttrCache(many, cache);
  EXPECT_EQ(cache.Count, 128);
  EXPECT_EQ(AttrCacheInt(cache, "a127", -1), 127);
  EXPECT_EQ(AttrCacheInt(cache, "a128", -1), -1);
  EXPECT_EQ(GetRawInt(many, "a129", -1), 129);  // the raw getter still finds it
}

TEST_F(NativeCodecTest, PointsListsAreReadOnlyInsideTheFirstList) {
  const std::string text =
      "<Entity type=\"Polyline\">\n<P x=\"9\" y=\"9\" z=\"9\"/>\n<Points>\n<P x=\"1\" y=\"2\" z=\"3\" b=\"0.5\"/>\n"
      "<P x=\"4\" y=\"5\" z=\"6\"/>\n</Points>\n<Points>\n<P x=\"7\" y=\"7\" z=\"7\"/>\n</Points>\n</Entity>";
  auto p = StreamLoadPolyline(LinesOf(text)[0], LinesOf(text), &Canvas);
  ASSERT_EQ(p->PointCount(), 2);
  EXPECT_EQ(p->GetPoint(1), (TPoint3D{4, 5, 6}));
  EXPECT_EQ(p->GetBulge(0), 0.5);
}

// The fallback rules both readers share are walked by
// BothReadersFollowTheSameFallbackRules; here the streamed reader's extension
// data and line widths.
TEST_F(NativeCodecTest, StreamedCommonAttributesKeepApplicationDataAndLineWidths) {
  auto e = StreamRead("<Entity type=\"Line\" color=\"ff0000\" xdata=\"1001|APP&#xA;1000|v&#xA;5|drop&#xA;nobar\"/>",
                      Canvas, Ctx);
  EXPECT_EQ(e->Extra().XData, (std::vector<std::string>{"1001|APP", "1000|v"}));
  EXPECT_EQ(e->Lineweight, 0);  // absent: 1 snapped to the standard 0
  velmo::TVLMLContext legacy;
  legacy.LegacyLineWidths = true;
  EXPECT_EQ(StreamRead("<Entity type=\"Line\"/>", Canvas, legacy)->Lineweight, 9);  // 10 snapped to 9
}

TEST_F(NativeCodecTest, LayerNamesDifferingInCaseKeepTheirEntities) {
  // The drawing holds "A" and "a" (a table can be filled around the name
  // index): each entity goes back to the layer it was saved on.
  TLayer* upper = Canvas.GetOrCreateLayer("A");
  Canvas.GetLayers().Add(new TLayer("a"));
  TLayer* lower = Canvas.GetLayers()[Canvas.GetLayers().Count() - 1];
  velmo::TVLMLLayerLookup lookup;
  lookup.Build(Canvas);
  EXPECT_EQ(lookup.Find("A", Canvas), upper);
  EXPECT_EQ(lookup.Find("a", Canvas), lower);
  EXPECT_EQ(lookup.Find("Missing", Canvas), nullptr);
}

// Each kind's reader takes its defaults and the older forms of its elements
// alike in both reading paths: one table, read by the DOM reader and the
// streamed reader.
TEST_F(NativeCodecTest, ReadersOfEachKindTakeTheirDefaultsAndOlderForms) {
  struct TCase {
    const char* Xml;
    std::function<void(TDrawObject&)> Check;
  };
  const TCase cases[] = {
      // The DOM form's point child; the streamed form writes a Position
      // child, which its reader prefers (below).
      {"<Entity type=\"Point\" pointStyle=\"triangle\">\n<Pt x=\"1\" y=\"2\" z=\"3\"/>\n</Entity>",
       [](TDrawObject& e) {
         auto& point = dynamic_cast<TCADPoint&>(e);
         EXPECT_EQ(point.GetPoint(0), (TPoint3D{1, 2, 3}));
         EXPECT_EQ(point.MarkerStyle, psDotTriangle);
       }},
      {"<Entity type=\"Point\" pointStyle=\"Star\"/>",
       [](TDrawObject& e) {
         auto& point = dynamic_cast<TCADPoint&>(e);
         EXPECT_EQ(point.GetPoint(0), (TPoint3D{0, 0, 0}));
         EXPECT_EQ(point.MarkerStyle, psDot);
       }},
      {"<Entity type=\"Circle\">\n<Center x=\"1\" y=\"2\" z=\"0\"/>\n</Entity>",
       [](TDrawObject& e) { EXPECT_EQ(dynamic_cast<TCADCircle&>(e).Radius, 1); }},
      // Elevation replaces every z; without normalZ the normal stays.
      {"<Entity type=\"Polyline\" elevation=\"2.5\" normalX=\"1\" normalY=\"0\" "
       "tangents=\"0:0.5;1;2:abc;3:-1\">\n<Points>\n<P x=\"0\" y=\"0\" z=\"7\"/>\n<P x=\"1\" y=\"0\" z=\"7\"/>\n"
       "<P x=\"2\" y=\"0\" z=\"7\"/>\n<P x=\"3\" y=\"0\" z=\"7\"/>\n</Points>\n</Entity>",
       [](TDrawObject& e) {
         auto& p = dynamic_cast<TCADPolyline&>(e);
         ASSERT_EQ(p.PointCount(), 4);
         for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetPoint(i).Z, 2.5);
         EXPECT_EQ(p.Normal, (TPoint3D{0, 0, 1}));
         EXPECT_TRUE(p.HasTangent(0));
         EXPECT_FALSE(p.HasTangent(1));
         EXPECT_FALSE(p.HasTangent(2));
         EXPECT_EQ(p.GetTangent(3), -1);
       }},
      // Without elevation the z values stay; a hostile step count reads as
      // the default.
      {"<Entity type=\"Polyline\" splineSteps=\"2000000000\">\n<Points>\n<P x=\"0\" y=\"0\" z=\"7\"/>\n"
       "</Points>\n</Entity>",
       [](TDrawObject& e) {
         auto& p = dynamic_cast<TCADPolyline&>(e);
         ASSERT_EQ(p.PointCount(), 1);
         EXPECT_EQ(p.GetPoint(0).Z, 7);
         EXPECT_EQ(p.SplineSteps, 20);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Xml);
    std::unique_ptr<TDrawObject> read[] = {vlmltest::DomRead(c.Xml, Canvas, Ctx), StreamRead(c.Xml, Canvas, Ctx)};
    for (const std::unique_ptr<TDrawObject>& e : read) {
      SCOPED_TRACE(&e == &read[0] ? "DOM reader" : "streamed reader");
      ASSERT_NE(e, nullptr);
      c.Check(*e);
    }
  }
  // The streamed reader takes the Position child before a Pt child.
  auto point = StreamRead("<Entity type=\"Point\">\n<Pt x=\"1\" y=\"1\" z=\"1\"/>\n<Position x=\"2\" y=\"3\" z=\"4\"/>\n"
                          "</Entity>",
                          Canvas, Ctx);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetPoint(0), (TPoint3D{2, 3, 4}));
}

TEST_F(NativeCodecTest, HatchChildrenFollowTheirLineRules) {
  const std::string t =
      "<Entity type=\"Hatch\">\n<Points>\n<P x=\"0\" y=\"0\" z=\"0\"/>\n<P x=\"1\" y=\"0\" z=\"0\"/>\n"
      "<P x=\"1\" y=\"1\" z=\"0\"/>\n<P x=\"0\" y=\"1\" z=\"0\"/>\n<P x=\"0\" y=\"0.5\" z=\"0\"/>\n</Points>\n"
      "<HatchBulges values=\"0.5, x,-1\"/>\n<HatchIslands mode=\"7\">\n<HatchIsland>\n<V x=\"9\" y=\"9\" z=\"0\"/>\n"
      "<HatchIsland>\n<V x=\"1\" y=\"1\" z=\"0\"/>\n<V x=\"2\" y=\"1\" z=\"0\"/>\n<V x=\"2\" y=\"2\" z=\"0\"/>\n"
      "<V x=\"1\" y=\"2\" z=\"0\"/>\n</HatchIsland>\n<V x=\"8\" y=\"8\" z=\"0\"/>\n<HatchIsland>\n"
      "<V x=\"3\" y=\"3\" z=\"0\"/>\n<V x=\"4\" y=\"3\" z=\"0\"/>\n<V x=\"4\" y=\"4\" z=\"0\"/>\n</HatchIsland>\n"
      "</HatchIslands>\n<PatternLine a=\"1\"/>\n<HatchPattern name=\"FIRST\">\n<PatternLine a=\"10\"/>\n"
      "</HatchPattern>\n<HatchPattern name=\"SECOND\" desc=\"d\">\n<PatternLine a=\"20\" dashes=\"1,-0.5\"/>\n"
      "<PatternLine a=\"30\"/>\n</HatchPattern>\n</Entity>";
  const std::vector<std::string_view> lines = LinesOf(t);
  auto h = StreamLoadHatch(lines[0], lines, &Canvas);
  ASSERT_EQ(h->PointCount(), 5);
  EXPECT_EQ(h->Bulges, (std::vector<double>{0.5, -1, 0, 0, 0}));
  EXPECT_EQ(h->IslandMode, 2);
  ASSERT_EQ(h->LoopCount(), 2);  // the island left open is dropped
  EXPECT_EQ(h->GetLoop(0).size(), 4u);
  EXPECT_EQ(h->GetLoop(1).size(), 3u);
  ASSERT_NE(h->PatternDef, nullptr);
  EXPECT_EQ(h->PatternDef->Name, "SECOND");
  ASSERT_EQ(h->PatternDef->LineCount, 2);
  EXPECT_EQ(h->PatternDef->Lines[0].Dashes, (std::vector<double>{1, -0.5}));
}

// The DOM reader and the streamed reader make the same entity of every kind
// of the rich drawing.
TEST_F(NativeCodecTest, BothReadingPathsReadEveryEntityAlike) {
  vlmltest::BuildRichDrawing(Canvas);
  TCADCanvas target;
  for (const char* name : {"Walls", "Fence", "Hidden layer"}) target.GetOrCreateLayer(name);
  for (int i = 0; i < Canvas.EntityList.Count(); ++i) {
    TDrawObject& e = *Canvas.EntityList[i];
    SCOPED_TRACE(e.TypeName() + " " + e.Handle);
    std::unique_ptr<TDrawObject> dom = vlmltest::DomRoundTrip(e, target, Ctx);
    std::unique_ptr<TDrawObject> stream = StreamRead(vlmltest::StreamOf(e, Ctx), target, Ctx);
    ASSERT_NE(dom, nullptr);
    ASSERT_NE(stream, nullptr);
    dom->UpdateBounds();
    stream->UpdateBounds();
    vlmltest::ExpectSameEntity(*dom, *stream);
  }
}

// The golden streamed elements of the entity codecs read like their golden
// DOM elements.
TEST_F(NativeCodecTest, GoldenStreamedElementsReadLikeTheirDomForms) {
  Canvas.GetOrCreateLayer("Walls");
  for (const char* name : {"line", "point", "arc", "circle", "polyline-full", "polyline-plain", "hatch"}) {
    SCOPED_TRACE(name);
    pugi::xml_document doc;
    vlmltest::Parse(doc, vlmltest::Golden(std::string(name) + "-dom.xml"));
    std::unique_ptr<TDrawObject> dom = ReadEntityElement(doc.first_child(), &Canvas, Ctx);
    ASSERT_NE(dom, nullptr);
    DomReadEntityAttrs(doc.first_child(), *dom, &Canvas, Ctx);
    std::unique_ptr<TDrawObject> stream = StreamRead(vlmltest::Golden(std::string(name) + "-stream.txt"), Canvas, Ctx);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(dom->PointCount(), stream->PointCount());
    EXPECT_EQ(dom->Handle, stream->Handle);
    EXPECT_EQ(dom->Color, stream->Color);
    EXPECT_EQ(dom->Layer, stream->Layer);
    for (int k = 0; k < dom->PointCount(); ++k) {
      // The DOM golden keeps 15 digits, the streamed one every digit.
      EXPECT_NEAR(dom->GetPoint(k).X, stream->GetPoint(k).X, 1e-14);
      EXPECT_NEAR(dom->GetPoint(k).Y, stream->GetPoint(k).Y, 1e-14);
      EXPECT_NEAR(dom->GetPoint(k).Z, stream->GetPoint(k).Z, 1e-14 * std::fabs(dom->GetPoint(k).Z) + 1e-14);
    }
  }
}

}  // namespace
