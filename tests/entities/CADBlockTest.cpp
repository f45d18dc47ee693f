// Block definitions: fields, flags, the owned entity list and the block list.
#include "entities/CADBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "DrawObjectTestSupport.h"

namespace {

using velmo::test::TTestEntity;

// An entity that counts its destructions in a counter that outlives it.
class TCountingEntity : public TTestEntity {
 public:
  explicit TCountingEntity(int* ADestroyed) : Destroyed(ADestroyed) {}
  ~TCountingEntity() override { ++*Destroyed; }
  int* Destroyed;
};

TEST(CADBlock, NewBlockTakesNameAndOriginAndDefaults) {
  const TCADBlock b("DOOR", TPoint3D{1.5, -2, 3});
  EXPECT_EQ(b.Name, "DOOR");
  EXPECT_EQ(b.Origin, (TPoint3D{1.5, -2, 3}));
  EXPECT_EQ(b.Handle, "");
  EXPECT_EQ(b.Flags, 0);
  EXPECT_EQ(b.XrefPath, "");
  EXPECT_EQ(b.Description, "");
  EXPECT_EQ(b.ObjectCount(), 0);
  EXPECT_TRUE(b.Entities.FreeObjects);
  EXPECT_FALSE(b.Annotative);
  EXPECT_FALSE(b.MatchOrientation);
}

TEST(CADBlock, FlagBitsOneAndFourMeanAnonymousAndXref) {
  struct Case {
    int flags;
    bool anonymous, xref;
  } cases[] = {{0, false, false}, {1, true, false}, {4, false, true}, {5, true, true},
               {2, false, false}, {8 | 16, false, false}, {-1, true, true}};
  for (const auto& c : cases) {
    TCADBlock b("B", TPoint3D{});
    b.Flags = c.flags;
    EXPECT_EQ(b.IsAnonymous(), c.anonymous) << c.flags;
    EXPECT_EQ(b.IsXref(), c.xref) << c.flags;
  }
}

TEST(CADBlock, DeleteObjectFreesTheEntityAndCloseTheGap) {
  int destroyed = 0;
  TCADBlock b("B", TPoint3D{});
  TCountingEntity* e[3];
  for (auto*& p : e) {
    auto owned = std::make_unique<TCountingEntity>(&destroyed);
    p = owned.get();
    b.AddObject(std::move(owned));
  }
  b.AddObject(nullptr);  // nothing to own
  ASSERT_EQ(b.ObjectCount(), 3);
  b.DeleteObject(1);
  EXPECT_EQ(destroyed, 1);
  ASSERT_EQ(b.ObjectCount(), 2);
  EXPECT_EQ(b.Entities[0], e[0]);
  EXPECT_EQ(b.Entities[1], e[2]);
}

TEST(CADBlock, IndexOutsideTheListRaisesTheListError) {
  int destroyed = 0;
  TCADBlock b("B", TPoint3D{});
  b.AddObject(std::make_unique<TCountingEntity>(&destroyed));
  for (int index : {1, -1, 7}) {
    try {
      b.DeleteObject(index);
      ADD_FAILURE() << index;
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index (" + std::to_string(index) + ") out of bounds");
    }
  }
  EXPECT_EQ(b.ObjectCount(), 1);
  EXPECT_EQ(destroyed, 0);
}

TEST(CADBlock, ClearingAndFreeingFreeTheEntities) {
  int destroyed = 0;
  {
    TCADBlock b("B", TPoint3D{});
    for (int i = 0; i < 3; ++i) b.AddObject(std::make_unique<TCountingEntity>(&destroyed));
    b.ClearObjects();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(b.ObjectCount(), 0);
    for (int i = 0; i < 2; ++i) b.AddObject(std::make_unique<TCountingEntity>(&destroyed));
  }
  EXPECT_EQ(destroyed, 5);
}

TEST(CADBlockList, OwnsItsBlocksAndFindsThemByIdentity) {
  int destroyed = 0;
  {
    TCADBlockList list;
    auto* first = new TCADBlock("SAME", TPoint3D{});
    auto* second = new TCADBlock("SAME", TPoint3D{});
    first->AddObject(std::make_unique<TCountingEntity>(&destroyed));
    second->AddObject(std::make_unique<TCountingEntity>(&destroyed));
    EXPECT_EQ(list.Add(first), 0);
    EXPECT_EQ(list.Add(second), 1);
    EXPECT_EQ(list.IndexOf(second), 1);
    const TCADBlock stranger("SAME", TPoint3D{});
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    EXPECT_THROW(list.Get(2), EListError);
    list.Delete(0);  // frees the block and its entity
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.Get(0), second);
  }
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
