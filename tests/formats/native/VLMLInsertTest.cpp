// The Insert element: DOM and streamed round trips of block references with
// their grid and attribute texts, the reader's defaults and bounds, and a
// whole drawing with nested references saved, opened and saved again.
#include <gtest/gtest.h>

#include <filesystem>

#include "VLMLDrawingSupport.h"
#include "canvas/CanvasInserts.h"
#include "entities/CADInsert.h"
#include "entities/CADText.h"
#include "formats/native/VLMLInsert.h"

namespace {

using velmo::test::TempDir;
using vlmltest::NativeCodecTest;

std::unique_ptr<TCADInsert> MakeReference(TCADCanvas& C, int Columns) {
  auto ins = std::make_unique<TCADInsert>(&C, TPoint3D{10, 20, 0.5}, "Door & Frame");
  ins->ScaleX = 2;
  ins->ScaleY = -0.5;
  ins->ScaleZ = 3;
  ins->Rotation = 33.25;
  ins->ColumnCount = Columns;
  // The spacings travel with a grid only.
  if (Columns > 1) {
    ins->ColumnSpacing = 4;
    ins->RowSpacing = 1.5;
  }
  auto a = std::make_unique<TCADText>(&C, TPoint3D{11, 21, 0}, "No. <7>");
  a->AttribTag = "NUMBER";
  a->Height = 0.25;
  a->Rotation = 10;
  a->Visible = false;
  a->AttribMultiline = true;
  a->StyleName = "Title";
  a->HAlign = thaCenter;
  a->VAlign = tvaMiddle;
  a->AlignPt = TPoint3D{12, 22, 0};
  a->WidthFactor = 0.8;
  a->ObliqueAngle = 15;
  ins->Attributes.Add(a.release());
  return ins;
}

TEST_F(NativeCodecTest, InsertRoundTripsInBothForms) {
  for (const int columns : {1, 3}) {
    auto ins = MakeReference(Canvas, columns);
    SCOPED_TRACE(columns);
    const std::string dom = vlmltest::DomOf(*ins, Ctx);
    // The grid travels only with more than one cell.
    EXPECT_EQ(dom.find("columnCount") != std::string::npos, columns > 1) << dom;
    auto back = vlmltest::DomRoundTrip(*ins, Canvas, Ctx);
    ASSERT_NE(back, nullptr);
    vlmltest::ExpectSameEntity(*ins, *back);

    const std::string streamed = vlmltest::StreamOf(*ins, Ctx);
    EXPECT_NE(streamed.find("multiline=\"True\""), std::string::npos) << streamed;
    auto again = vlmltest::StreamRead(streamed, Canvas, Ctx);
    ASSERT_NE(again, nullptr);
    vlmltest::ExpectSameEntity(*ins, *again);
    const auto& a = static_cast<const TCADText&>(*static_cast<TCADInsert&>(*again).Attributes.Get(0));
    EXPECT_EQ(a.Text, "No. <7>");
    EXPECT_FALSE(a.Visible);
    EXPECT_EQ(a.AlignPt, (TPoint3D{12, 22, 0}));
  }
}

TEST_F(NativeCodecTest, InsertReaderDefaultsAndClampsTheGrid) {
  auto e = vlmltest::DomRead(
      "<Entity type=\"Insert\" blockName=\"B\" columnCount=\"99999999\" rowCount=\"2\">"
      "<InsertPt x=\"1\" y=\"2\" z=\"0\"/>"
      "<Attributes><Attribute tag=\"T\" visible=\"0\" hAlign=\"9\"><Pt x=\"0\" y=\"0\" z=\"0\"/></Attribute>"
      "<Other/></Attributes></Entity>",
      Canvas, Ctx);
  auto* ins = dynamic_cast<TCADInsert*>(e.get());
  ASSERT_NE(ins, nullptr);
  EXPECT_EQ(ins->ScaleX, 1);
  EXPECT_EQ(ins->Rotation, 0);
  EXPECT_EQ(ins->ColumnCount, kMaxInsertArrayCount);
  ASSERT_EQ(ins->Attributes.Count(), 1);
  const auto& a = static_cast<const TCADText&>(*ins->Attributes.Get(0));
  EXPECT_EQ(a.Height, 2.5);
  EXPECT_FALSE(a.Visible);
  EXPECT_EQ(static_cast<int>(a.HAlign), 9);
}

TEST_F(NativeCodecTest, DrawingWithNestedReferencesSavesOpensAndSavesTheSame) {
  TempDir dir;
  // "Door" nests "Frame", which the file lists after it.
  TCADBlock* door = Canvas.AddBlock("Door", TPoint3D{1, 0, 0});
  door->AddObject(std::make_unique<TCADInsert>(&Canvas, TPoint3D{1, 0, 0}, "Frame"));
  TCADBlock* frame = Canvas.AddBlock("Frame", TPoint3D{0, 0, 0});
  frame->AddObject(std::make_unique<TCADLine>(&Canvas, TPoint3D{0, 0, 0}, TPoint3D{2, 0, 0}));
  auto ref = MakeReference(Canvas, 2);
  ref->BlockName = "Door";
  Canvas.AddObject(std::move(ref));
  velmo::RefreshInserts(Canvas);

  for (const char* ext : {".vlxml", ".vlz"}) {
    SCOPED_TRACE(ext);
    const auto first = dir / (std::string("first") + ext);
    const auto second = dir / (std::string("second") + ext);
    SaveVLMLFile(Canvas, first.string());
    TCADCanvas reopened;
    LoadVLMLFile(reopened, first.string());
    SaveVLMLFile(reopened, second.string());
    EXPECT_EQ(vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(first)),
              vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(second)));
    ASSERT_EQ(reopened.EntityList.Count(), 1);
    vlmltest::ExpectSameEntity(*Canvas.EntityList[0], *reopened.EntityList[0]);
    // The reference measures through the nested one, read before its block.
    const TBoundingBox& box = reopened.EntityList[0]->Bounds;
    const TBoundingBox& want = Canvas.EntityList[0]->Bounds;
    EXPECT_FALSE(BoxIsEmpty(box));
    EXPECT_NEAR(box.MinX, want.MinX, 1e-9);
    EXPECT_NEAR(box.MaxX, want.MaxX, 1e-9);
    EXPECT_NEAR(box.MaxY, want.MaxY, 1e-9);
  }
}

}  // namespace
