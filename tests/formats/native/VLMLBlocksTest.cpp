// The Blocks element: golden text, round trip of definitions and their
// entities, and what the reader skips.
#include <gtest/gtest.h>

#include "VLMLTestSupport.h"
#include "entities/CADArc.h"
#include "entities/CADBlock.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "formats/native/VLMLEntities.h"

namespace {

using vlmltest::NativeCodecTest;

// The definitions of blocks-dom.xml.
void AddGoldenBlocks(TCADCanvas& Canvas) {
  TCADBlock* door = Canvas.AddBlock("Door", TPoint3D{1, 2, 0});
  auto line = std::make_unique<TCADLine>(&Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  line->SetHandle("2B");
  door->AddObject(std::move(line));
  TCADBlock* anon = Canvas.AddBlock("*U1", TPoint3D{0, 0, -0.5});
  anon->Flags = 5;
  anon->XrefPath = "ext/door.vlxml";
  anon->Annotative = true;
  anon->MatchOrientation = true;
  anon->Description = "d & e";
  anon->Handle = "1A";
}

std::string BlocksText(TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  WriteBlocksElement(doc, Canvas, Ctx);
  return doc.first_child() ? vlmltest::DomText(doc.first_child()) : std::string();
}

TEST_F(NativeCodecTest, BlocksGoldenText) {
  AddGoldenBlocks(Canvas);
  EXPECT_EQ(BlocksText(Canvas, Ctx), vlmltest::Golden("blocks-dom.xml"));
}

TEST_F(NativeCodecTest, DrawingWithoutBlocksWritesNoBlocksElement) {
  pugi::xml_document doc;
  WriteBlocksElement(doc, Canvas, Ctx);
  EXPECT_FALSE(doc.first_child());
}

TEST_F(NativeCodecTest, BlocksRoundTripWithTheirEntities) {
  AddGoldenBlocks(Canvas);
  auto pline = std::make_unique<TCADPolyline>(&Canvas);
  pline->AddVertex(TPoint3D{0, 0, 0});
  pline->AddVertex(TPoint3D{2, 0, 0});
  pline->SetBulge(0, 0.25);
  pline->SetHandle("2C");
  pline->SetLayer(Canvas.GetOrCreateLayer("Doors"));
  Canvas.FindBlock("Door")->AddObject(std::move(pline));

  pugi::xml_document doc;
  vlmltest::Parse(doc, BlocksText(Canvas, Ctx));
  TCADCanvas other;
  other.GetOrCreateLayer("Doors");
  ReadBlocksElement(doc.child("Blocks"), other, Ctx);
  ASSERT_EQ(other.BlockCount(), 2);
  for (int i = 0; i < 2; ++i) {
    TCADBlock& a = *Canvas.GetBlock(i);
    TCADBlock& b = *other.GetBlock(i);
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Origin, b.Origin);
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.XrefPath, b.XrefPath);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Handle, b.Handle);
    EXPECT_EQ(a.Annotative, b.Annotative);
    EXPECT_EQ(a.MatchOrientation, b.MatchOrientation);
    ASSERT_EQ(a.ObjectCount(), b.ObjectCount());
    for (int k = 0; k < a.ObjectCount(); ++k) {
      vlmltest::ExpectSameEntity(*a.Entities[k], *b.Entities[k]);
      EXPECT_EQ(b.Entities[k]->Owner, &other);
    }
  }
  // Block entities are not in the drawing's entity list.
  EXPECT_EQ(other.EntityList.Count(), 0);
  EXPECT_EQ(other.FindBlock("Door")->Entities[1]->Layer, other.FindLayer("Doors"));
}

TEST_F(NativeCodecTest, BlockReaderDefaultsAndSkippedChildren) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, R"(<Blocks>)"
                       R"(<Block name="Bare"/>)"
                       R"(<block name="lower"/><Other/>)"
                       R"(<Block name="Two" originX="x" flags="nine" annotative="yes">)"
                       R"(<Entities><Entity type="Line"/><Entity type="Bogus"/><entity type="Line"/></Entities>)"
                       R"(<Group><Entities><Entity type="Line"/></Entities></Group>)"
                       R"(<Entities><Entity type="Point"/></Entities>)"
                       R"(</Block></Blocks>)");
  ReadBlocksElement(doc.child("Blocks"), Canvas, Ctx);
  ASSERT_EQ(Canvas.BlockCount(), 2);
  TCADBlock& bare = *Canvas.GetBlock(0);
  EXPECT_EQ(bare.Name, "Bare");
  EXPECT_EQ(bare.Origin, (TPoint3D{0, 0, 0}));
  EXPECT_EQ(bare.ObjectCount(), 0);
  TCADBlock& two = *Canvas.GetBlock(1);
  EXPECT_EQ(two.Flags, 0);
  EXPECT_FALSE(two.Annotative);
  // The line of the first Entities and the point of the second.
  ASSERT_EQ(two.ObjectCount(), 2);
  EXPECT_EQ(two.Entities[0]->TypeName(), TCADLine(nullptr).TypeName());
  EXPECT_EQ(two.Entities[1]->TypeName(), TCADPoint(nullptr).TypeName());
}

TEST_F(NativeCodecTest, DocumentOfEveryKindPassesXmllint) {
  if (vlmltest::Run("xmllint --version") != 0) GTEST_SKIP() << "xmllint is not installed";
  // One entity of each kind, with texts that need escaping.
  std::vector<std::unique_ptr<TDrawObject>> kinds;
  kinds.push_back(std::make_unique<TCADLine>(&Canvas, TPoint3D{0, 0, 0}, TPoint3D{1.0 / 3.0, 1e-7, 1e20}));
  kinds.push_back(std::make_unique<TCADPoint>(&Canvas, TPoint3D{1, 2, 3}));
  auto arc = std::make_unique<TCADArc>(&Canvas);
  for (const TPoint3D& p : {TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, TPoint3D{-1, 0, 0}}) arc->AddPoint(p);
  arc->SetNormal(TPoint3D{0, 1, 1});
  kinds.push_back(std::move(arc));
  kinds.push_back(std::make_unique<TCADCircle>(&Canvas, TPoint3D{5, 5, 0}, 2));
  auto pline = std::make_unique<TCADPolyline>(&Canvas);
  pline->AddVertex(TPoint3D{0, 0, 0});
  pline->AddVertex(TPoint3D{3, 0, 0});
  pline->SetTangent(1, 0.7);
  pline->SetSegmentWidths(0, 1, 2);
  kinds.push_back(std::move(pline));
  auto hatch = std::make_unique<TCADHatch>(&Canvas);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, TPoint3D{1, 1, 0}}) hatch->AddPoint(p);
  hatch->AddLoop({TPoint3D{0.2, 0.2, 0}});
  hatch->GradientName = "<\"&'>";
  kinds.push_back(std::move(hatch));
  for (auto& e : kinds) {
    e->EditExtra().Description = "tab\there, line\nbreak, \"quoted\" & <angled> \xC3\xA4";
    e->AddXData(1000, "a&b");
    e->SetLayer(Canvas.GetOrCreateLayer("L<1>&\"2\""));
  }

  velmo::test::TempDir dir;
  TMemoryStream mem;
  velmo::TVLMLTextWriter out(mem);
  out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.WriteLine("<VelmoDrawing lineweightUnit=\"100mm\">");
  pugi::xml_document blocks;
  TCADBlock* block = Canvas.AddBlock("B&<1>", TPoint3D{0, 0, 0});
  out.WriteLine("<Entities>");
  for (auto& e : kinds) {
    EXPECT_TRUE(velmo::EmitEntityElement(out, *e, Ctx)) << e->TypeName();
    block->AddObject(std::move(e));
  }
  out.WriteLine("</Entities>");
  WriteBlocksElement(blocks, Canvas, Ctx);
  out.Write(vlmltest::DomText(blocks.first_child()));
  out.WriteLine("</VelmoDrawing>");
  out.Flush();
  const auto file = dir / "drawing.vlxml";
  velmo::test::WriteFileText(file, mem.AsString());
  EXPECT_EQ(vlmltest::Run("xmllint --noout " + vlmltest::Quote(file)), 0) << mem.AsString();

  // The streamed part has one element per line and no indentation.
  const std::string text = mem.AsString();
  const std::size_t from = text.find("<Entities>"), to = text.find("</Entities>");
  std::size_t pos = from, lines = 0;
  while (pos < to) {
    const std::size_t next = text.find('\n', pos);
    EXPECT_EQ(text[pos], '<') << "line " << lines;
    pos = next + 1;
    ++lines;
  }
  EXPECT_GT(lines, 20u);
}

}  // namespace
