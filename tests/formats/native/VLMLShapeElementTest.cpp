// The shape entity's native element: both written forms, the DOM reader and
// the streamed reader, and the defaults of a bare element.
#include <gtest/gtest.h>

#include "VLMLTestSupport.h"
#include "entities/CADShape.h"
#include "formats/native/VLMLEntities.h"
#include "formats/native/VLMLShape.h"
#include "formats/native/VLMLStreamReaders.h"

namespace {

using vlmltest::NativeCodecTest;

std::unique_ptr<TCADShape> SampleShape(TCADCanvas& Canvas) {
  auto s = std::make_unique<TCADShape>(&Canvas, TPoint3D{1.5, -2, 0.25});
  s->SetHandle("3C");
  s->Size = 2.5;
  s->Rotation = 30;
  s->WidthFactor = 0.75;
  s->Oblique = -10;
  s->ShapeIndex = 132;
  s->ShapeName = "BOX \"big\" <1>";
  s->ShapeFile = "ltypeshp.shx";
  s->UpdateBounds();
  return s;
}

void ExpectSameShape(const TCADShape& A, const TCADShape& B) {
  EXPECT_EQ(A.GetInsertPoint(), B.GetInsertPoint());
  EXPECT_EQ(A.Size, B.Size);
  EXPECT_EQ(A.Rotation, B.Rotation);
  EXPECT_EQ(A.WidthFactor, B.WidthFactor);
  EXPECT_EQ(A.Oblique, B.Oblique);
  EXPECT_EQ(A.ShapeIndex, B.ShapeIndex);
  EXPECT_EQ(A.ShapeName, B.ShapeName);
  EXPECT_EQ(A.ShapeFile, B.ShapeFile);
}

TEST_F(NativeCodecTest, ShapeRoundTripsThroughBothForms) {
  auto shape = SampleShape(Canvas);
  auto dom = vlmltest::DomRoundTrip(*shape, Canvas, Ctx);
  ASSERT_NE(dom, nullptr);
  vlmltest::ExpectSameEntity(*shape, *dom);
  ExpectSameShape(*shape, dynamic_cast<TCADShape&>(*dom));
  const std::string streamed = vlmltest::StreamOf(*shape, Ctx);
  EXPECT_NE(streamed.find("<Entity type=\"Shape\""), std::string::npos);
  EXPECT_NE(streamed.find("size=\"2.5\" rotation=\"30\" widthFactor=\"0.75\" oblique=\"-10\" shapeIndex=\"132\""),
            std::string::npos);
  EXPECT_NE(streamed.find("<Pt x=\"1.5\" y=\"-2\" z=\"0.25\"/>"), std::string::npos);
  auto back = vlmltest::StreamRead(streamed, Canvas, Ctx);
  ASSERT_NE(back, nullptr);
  ExpectSameShape(*shape, dynamic_cast<TCADShape&>(*back));
  EXPECT_EQ(back->Handle, "3C");
}

TEST_F(NativeCodecTest, BareShapeElementsTakeTheDefaults) {
  auto dom = vlmltest::DomRead("<Entity type=\"Shape\"/>", Canvas, Ctx);
  auto stream = vlmltest::StreamRead("<Entity type=\"Shape\">\n</Entity>", Canvas, Ctx);
  for (TDrawObject* e : {dom.get(), stream.get()}) {
    auto* s = dynamic_cast<TCADShape*>(e);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size, 1.0);
    EXPECT_EQ(s->Rotation, 0.0);
    EXPECT_EQ(s->WidthFactor, 1.0);
    EXPECT_EQ(s->Oblique, 0.0);
    EXPECT_EQ(s->ShapeIndex, 0);
    EXPECT_TRUE(s->ShapeName.empty());
    EXPECT_TRUE(s->ShapeFile.empty());
    EXPECT_EQ(s->PointCount(), 1);
    EXPECT_EQ(s->GetInsertPoint(), (TPoint3D{}));
  }
  // Unreadable numbers take their defaults too.
  auto odd = vlmltest::DomRead("<Entity type=\"Shape\" size=\"big\" shapeIndex=\"x\"/>", Canvas, Ctx);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(dynamic_cast<TCADShape&>(*odd).Size, 1.0);
  EXPECT_NE(velmo::FindStreamReader("Shape"), nullptr);
}

}  // namespace
