// The shape entity: drawing from the shape registry, the placeholder,
// bounds, DXF output, transforms and the undo snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Stream.h"
#include "entities/CADShape.h"
#include "entities/DrawObjectClasses.h"
#include "entities/DrawObjectTestSupport.h"
#include "entities/DxfOracle.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"
#include "render/SHXParser.h"

namespace {

using velmo::test::MakeView;

// The screen points of every MoveTo and LineTo, in order.
std::vector<std::vector<std::int32_t>> Path(const TRecordingRC& RC) {
  std::vector<std::vector<std::int32_t>> p;
  for (const TRecordedCall& c : RC.Calls)
    if (c.Op == "MoveTo" || c.Op == "LineTo") p.push_back({c.Op == "MoveTo" ? 0 : 1, c.Args[0], c.Args[1]});
  return p;
}

TEST(CADShape, DrawsTheRegistryShapeScaledToItsSize) {
  velmo::TResourceManagerScope resources;
  // BOX of the built-in shapes: 1 unit high, drawn 20 units high at
  // (50, 50), 1 pixel per unit (screen y = 1000 - y).
  TCADShape shape(nullptr, {50, 50, 0});
  shape.ShapeName = "BOX";
  shape.Size = 20;
  shape.Color = 0x0000FF;
  TRecordingRC rc;
  shape.Draw(rc, MakeView(1.0));
  EXPECT_EQ(Path(rc), (std::vector<std::vector<std::int32_t>>{
                          {0, 40, 960}, {1, 60, 960}, {1, 60, 940}, {1, 40, 940}, {1, 40, 960}}));
  EXPECT_EQ(rc.CallsOf("LineTo")[0].Pen.Color, 0x0000FF);
  // Width factor 2 and a quarter turn: 40 wide along the shape's own X,
  // which now points up.
  shape.WidthFactor = 2;
  shape.Rotation = 90;
  rc.Clear();
  shape.Draw(rc, MakeView(1.0));
  EXPECT_EQ(Path(rc)[0], (std::vector<std::int32_t>{0, 60, 970}));
  // By number, and without a file by number in ltypeshp.shx (the built-in
  // ZIG answers for 131).
  TCADShape byNumber(nullptr, {0, 0, 0});
  byNumber.ShapeIndex = 131;
  rc.Clear();
  byNumber.Draw(rc, MakeView(1.0));
  EXPECT_EQ(rc.CountOf("LineTo"), 2);
  EXPECT_EQ(rc.CountOf("Polygon"), 0);
}

TEST(CADShape, DegenerateShapesAndThePlaceholder) {
  velmo::TResourceManagerScope resources;
  // A shape on one horizontal line is scaled by its width; one whose points
  // coincide by 1; a shape of one point draws the placeholder.
  int number = 900;
  auto add = [&](const char* Name, TSHXVertexArray V) {
    auto s = std::make_unique<TSHXShape>();
    s->Name = Name;
    s->Number = number++;
    s->Vertices = std::move(V);
    resources.Shapes().FBuiltIns[Name] = std::move(s);
  };
  add("FLAT", {{0, 0, false}, {4, 0, true}});
  add("SPOT", {{1, 1, false}, {1, 1, true}});
  add("ONE", {{1, 1, false}});
  struct Case {
    const char* Name;
    double Size;
    std::int32_t EndX;  // of the last stroke
    int Polygons;
  } cases[] = {{"FLAT", 8, 8, 0}, {"SPOT", 8, 8, 0}, {"ONE", 8, 0, 1}, {"MISSING", 0, 0, 1}};
  for (const Case& c : cases) {
    TCADShape shape(nullptr, {0, 0, 0});
    shape.ShapeName = c.Name;
    shape.ShapeFile = "nowhere.shx";
    shape.Size = c.Size;
    TRecordingRC rc;
    shape.Draw(rc, MakeView(1.0));
    EXPECT_EQ(rc.CountOf("Polygon"), c.Polygons) << c.Name;
    if (c.Polygons == 0) {
      EXPECT_EQ(rc.CallsOf("LineTo").back().Args[0], c.EndX) << c.Name;
    }
  }
  // The placeholder: a hollow diamond of half diagonal Size / 2 (0.5 for
  // size 0) with its two diagonals; its X takes the stored width factor.
  TCADShape missing(nullptr, {100, 100, 0});
  missing.ShapeName = "MISSING";
  missing.ShapeFile = "nowhere.shx";
  missing.Size = 40;
  missing.WidthFactor = -1;
  TRecordingRC rc;
  rc.Brush.Style = TBrushStyle::bsSolid;
  missing.Draw(rc, MakeView(1.0));
  ASSERT_EQ(rc.CountOf("Polygon"), 1);
  EXPECT_EQ(rc.CallsOf("Polygon")[0].Args, (std::vector<std::int32_t>{80, 900, 100, 880, 120, 900, 100, 920}));
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
  EXPECT_EQ(rc.CountOf("LineTo"), 2);
}

TEST(CADShape, WithoutAShapeRegistryEveryShapeIsAPlaceholder) {
  ASSERT_EQ(ShapeRegistry, nullptr);
  TCADShape shape(nullptr, {0, 0, 0});
  shape.ShapeName = "BOX";
  TRecordingRC rc;
  shape.Draw(rc, MakeView(1.0));
  EXPECT_EQ(rc.CountOf("Polygon"), 1);
}

TEST(CADShape, BoundsTransformsCloneAndSnapshot) {
  TCADShape shape(nullptr, {10, 20, 3});
  shape.Size = 0;
  shape.UpdateBounds();
  EXPECT_DOUBLE_EQ(shape.Bounds.MinX, 9);
  EXPECT_DOUBLE_EQ(shape.Bounds.MaxY, 21);
  shape.Size = 2;
  shape.Rotation = 10;
  shape.ShapeName = "BOX";
  shape.ShapeFile = "ltypeshp.shx";
  shape.ShapeIndex = 132;
  shape.WidthFactor = 1.5;
  shape.Oblique = 15;
  // Move, rotate and scale move the insertion point only.
  shape.Scale({0, 0, 0}, 2);
  shape.Rotate({0, 0, 0}, std::numbers::pi / 2);
  shape.Move({1, 1, 0});
  EXPECT_DOUBLE_EQ(shape.Size, 2);
  EXPECT_DOUBLE_EQ(shape.Rotation, 10);
  EXPECT_NEAR(shape.GetInsertPoint().X, -39, 1e-9);
  // A point mapping scales the size and turns the rotation with it.
  shape.TransformPoints(nullptr, nullptr, 2, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(shape.Size, 4);
  EXPECT_NEAR(shape.Rotation, 100, 1e-9);
  auto copy = shape.Clone();
  auto* c = dynamic_cast<TCADShape*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ShapeName, "BOX");
  EXPECT_EQ(c->ShapeFile, "ltypeshp.shx");
  EXPECT_EQ(c->ShapeIndex, 132);
  EXPECT_DOUBLE_EQ(c->WidthFactor, 1.5);
  EXPECT_DOUBLE_EQ(c->Oblique, 15);
  EXPECT_EQ(c->GetInsertPoint(), shape.GetInsertPoint());
  // The snapshot carries size and rotation.
  TMemoryStream mem;
  shape.SaveToStream(mem);
  TCADShape back(nullptr);
  mem.Seek(0, TSeekOrigin::soBeginning);
  back.LoadFromStream(mem);
  EXPECT_DOUBLE_EQ(back.Size, 4);
  EXPECT_NEAR(back.Rotation, 100, 1e-9);
  EXPECT_TRUE(shape.NeedsFullUndoState());
  EXPECT_FALSE(shape.HitTestInside(TPoint{0, 0}));
  std::string type;
  shape.GetTypeName(type);
  EXPECT_EQ(type, "SHAPE");
  TCADShape empty(nullptr);
  EXPECT_EQ(empty.GetInsertPoint(), (TPoint3D{}));
  empty.SetInsertPoint({1, 2, 3});
  EXPECT_EQ(empty.PointCount(), 1);
}

TEST(CADShape, RegisteredAndWrittenToDxf) {
  RegisterCoreEntityClasses();
  EXPECT_NE(dynamic_cast<TCADShape*>(CreateDrawObjectByName("Shape", nullptr).get()), nullptr);
  TCADShape shape(nullptr, {1, 2, 0});
  shape.Size = 2.5;
  shape.Rotation = 30;
  shape.ShapeIndex = 132;
  shape.WidthFactor = 1.0000000001;
  const velmo::test::Groups g = velmo::test::WriteOf(shape);
  auto find = [&](int code) -> std::string {
    for (const auto& [c, v] : g)
      if (c == code) return v;
    return "<none>";
  };
  EXPECT_EQ(g.front(), (std::pair<int, std::string>{0, "SHAPE"}));
  EXPECT_EQ(find(100), "AcDbEntity");
  EXPECT_EQ(find(2), "132");  // no name: the index as text
  EXPECT_EQ(find(41), "<none>");
  EXPECT_EQ(find(51), "<none>");
  shape.ShapeName = "BOX";
  shape.WidthFactor = 2;
  shape.Oblique = 10;
  const velmo::test::Groups h = velmo::test::WriteOf(shape);
  std::vector<std::pair<int, std::string>> own;
  bool in = false;
  for (const auto& group : h) {
    in = in || group == std::pair<int, std::string>{100, "AcDbShape"};
    if (in) own.push_back(group);
  }
  using velmo::test::Real;
  EXPECT_EQ(own, (velmo::test::Groups{{100, "AcDbShape"}, {10, Real(1)}, {20, Real(2)}, {30, Real(0)},
                                      {40, Real(2.5)}, {2, "BOX"}, {50, Real(30)}, {41, Real(2)}, {51, Real(10)}}));
}

}  // namespace
