// The entity class registry: sorted, case-insensitive, last registration wins;
// each core factory makes its own kind, and so does Clone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "DrawObjectTestSupport.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObjectClasses.h"

using velmo::test::TTestEntity;

namespace {

class TKindA : public TTestEntity {
 public:
  using TTestEntity::TTestEntity;
  void GetTypeName(std::string& S) const override { S = "KindA"; }
};
class TKindB : public TTestEntity {
 public:
  using TTestEntity::TTestEntity;
  void GetTypeName(std::string& S) const override { S = "KindB"; }
};

bool LessIgnoringCase(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return static_cast<unsigned char>(lower(a)) < static_cast<unsigned char>(lower(b));
  });
}

TEST(DrawObjectClasses, CoreClassesCreateByNameInAnyCase) {
  RegisterCoreEntityClasses();
  struct Case {
    const char* Name;
    const char* Type;
  } cases[] = {{"Line", "Line"}, {"LINE", "Line"}, {"point", "Point"}};
  for (const Case& c : cases) {
    auto e = CreateDrawObjectByName(c.Name, nullptr);
    ASSERT_NE(e, nullptr) << c.Name;
    EXPECT_EQ(e->TypeName(), c.Type);
    EXPECT_EQ(e->PointCount(), 0);  // the virtual constructor adds no vertex
  }
  auto p = CreateDrawObjectByName("Point", nullptr);
  auto* point = dynamic_cast<TCADPoint*>(p.get());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->MarkerStyle, psDot);
  EXPECT_EQ(point->MarkerSize, 0.0);
  EXPECT_EQ(CreateDrawObjectByName("NoSuchKind", nullptr), nullptr);
  EXPECT_EQ(FindDrawObjectClass(""), nullptr);
}

TEST(DrawObjectClasses, EachCoreFactoryMakesItsKindAndItsCloneIsOfTheSameKindAndOwner) {
  RegisterCoreEntityClasses();
  velmo::test::TTestDrawing drawing;
  const struct Case {
    const char* Name;
    const std::type_info& Type;
  } cases[] = {{"Arc", typeid(TCADArc)},   {"Circle", typeid(TCADCircle)}, {"Hatch", typeid(TCADHatch)},
               {"Line", typeid(TCADLine)}, {"Point", typeid(TCADPoint)},   {"Polyline", typeid(TCADPolyline)}};
  for (const Case& c : cases) {
    const TDrawObjectClass factory = FindDrawObjectClass(c.Name);
    ASSERT_NE(factory, nullptr) << c.Name;
    const std::unique_ptr<TDrawObject> made = factory(&drawing);
    ASSERT_NE(made, nullptr) << c.Name;
    EXPECT_EQ(typeid(*made), c.Type) << c.Name;
    EXPECT_EQ(made->Owner, &drawing) << c.Name;
    made->Color = 0x123456;

    const std::unique_ptr<TDrawObject> copy = made->Clone();
    ASSERT_NE(copy, nullptr) << c.Name;
    EXPECT_NE(copy.get(), made.get()) << c.Name;
    EXPECT_EQ(typeid(*copy), c.Type) << c.Name;
    EXPECT_EQ(copy->Owner, &drawing) << c.Name;
    EXPECT_EQ(copy->Color, 0x123456) << c.Name;
  }
}

TEST(DrawObjectClasses, SecondRegistrationInOtherCaseKeepsSpellingAndTakesClass) {
  RegisterDrawObjectClass("RegTestSolid", &CreateDrawObjectOf<TKindA>);
  RegisterDrawObjectClass("regtestsolid", &CreateDrawObjectOf<TKindB>);
  const auto names = DrawObjectClassNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "RegTestSolid"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "regtestsolid"), 0);
  EXPECT_EQ(FindDrawObjectClass("REGTESTSOLID"), &CreateDrawObjectOf<TKindB>);
  EXPECT_EQ(CreateDrawObjectByName("RegTestSolid", nullptr)->TypeName(), "KindB");
}

TEST(DrawObjectClasses, RegisteringTheSamePairTwiceChangesNothing) {
  RegisterDrawObjectClass("RegTestTwice", &CreateDrawObjectOf<TKindA>);
  const auto before = DrawObjectClassNames();
  RegisterDrawObjectClass("RegTestTwice", &CreateDrawObjectOf<TKindA>);
  EXPECT_EQ(DrawObjectClassNames(), before);
  EXPECT_EQ(FindDrawObjectClass("RegTestTwice"), &CreateDrawObjectOf<TKindA>);
}

TEST(DrawObjectClasses, TableStaysSortedIgnoringCase) {
  for (const char* n : {"zRegTest", "3D RegTest", "3DRegTestFace", "aRegTest", "AECC_REGTEST", "Mregtest"})
    RegisterDrawObjectClass(n, &CreateDrawObjectOf<TKindA>);
  RegisterCoreEntityClasses();
  const auto names = DrawObjectClassNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), LessIgnoringCase));
  // "3D RegTest" sorts before "3DRegTestFace": the blank is below every letter.
  const auto poly = std::find(names.begin(), names.end(), "3D RegTest");
  const auto face = std::find(names.begin(), names.end(), "3DRegTestFace");
  ASSERT_NE(poly, names.end());
  ASSERT_NE(face, names.end());
  EXPECT_LT(poly, face);
}

}  // namespace
