// The document index over a plain entity list.
#include "canvas/CADDocumentIndex.h"

#include <gtest/gtest.h>

#include <limits>

#include "CanvasTestSupport.h"
#include "core/CADLine.h"
#include "core/CADPoint.h"

namespace {

using velmo::test::TCountedEntity;

TCADLine* NewLine(const std::string& Handle, TPoint3D A = {}, TPoint3D B = {1, 0, 0}) {
  auto* l = new TCADLine(nullptr, A, B);
  l->Handle = Handle;
  return l;
}

TEST(HandleTable, LooksUpIgnoringCaseAndKeepsDistinctTexts) {
  TCADLine a(nullptr), b(nullptr), c(nullptr), d(nullptr);
  velmo::THandleTable t;
  t.Put("1A", &a);
  t.Put("01A", &b);  // another text than "1A", though the same number
  t.Put("ZZ", &c);
  t.Put("8000", &d);
  struct Case {
    const char* lookup;
    TDrawObject* expected;
  } cases[] = {{"1A", &a}, {"1a", &a}, {"01A", &b}, {"01a", &b}, {"zz", &c},
               {"ZZ", &c}, {"8000", &d}, {"80000", nullptr}, {"", nullptr}, {"1B", nullptr}};
  for (const auto& k : cases) EXPECT_EQ(t.Find(k.lookup), k.expected) << k.lookup;
  EXPECT_EQ(t.Count(), 4u);
  t.PutIfAbsent("1a", &c);
  EXPECT_EQ(t.Find("1A"), &a);
  t.Put("1a", &c);
  EXPECT_EQ(t.Find("1A"), &c);
  t.Erase("zZ");
  EXPECT_EQ(t.Find("ZZ"), nullptr);
}

TEST(HandleValue, ReadsHexadecimalOrGivesZero) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"FFFF", 0xFFFF},
      {"1a", 0x1A},
      {"8000", 0x8000},
      {"ZZ", 0},
      {"", 0},
      {"-1", 0},
      {"+1", 0},
      {"1 ", 0},
      {"7FFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max()},
      {"8000000000000000", 0},   // beyond the signed range
      {"10000000000000000", 0},  // beyond 64 bits
  };
  for (const auto& c : cases) EXPECT_EQ(velmo::HandleValue(c.text), c.value) << c.text;
}

class DocumentIndexTest : public ::testing::Test {
 protected:
  TDrawObjectList list{true};
  TDocumentIndex index;
  void SetUp() override { index.Link(&list); }
};

TEST_F(DocumentIndexTest, MaxHandleIgnoresHandlesThatAreNotHexadecimal) {
  auto* a = NewLine("FFFF");
  auto* b = NewLine("ZZ");
  list.Add(a);
  list.Add(b);
  index.AddHandle(a);
  index.AddHandle(b);
  EXPECT_EQ(index.MaxHandle, 0xFFFF);
  EXPECT_EQ(index.FindByHandle("zz"), b);
  index.RebuildHandles();
  EXPECT_EQ(index.MaxHandle, 0xFFFF);
  index.Clear();
  EXPECT_EQ(index.MaxHandle, 0xFFFF);  // kept by Clear
  EXPECT_EQ(index.FindByHandle("FFFF"), nullptr);
}

TEST_F(DocumentIndexTest, SharedHandles) {
  auto* first = NewLine("2B");
  auto* second = NewLine("2b");
  list.Add(first);
  list.Add(second);
  index.AddHandle(first);
  index.AddHandle(second);
  EXPECT_EQ(index.FindByHandle("2B"), second);  // AddHandle replaces
  index.RebuildHandles();
  EXPECT_EQ(index.FindByHandle("2B"), first);  // a rebuild keeps the first
  index.RemoveHandle(second);                  // whichever entity it names
  EXPECT_EQ(index.FindByHandle("2B"), nullptr);
  auto* none = NewLine("");
  list.Add(none);
  index.AddHandle(none);
  EXPECT_EQ(index.HandleTable.Count(), 0u);
}

TEST_F(DocumentIndexTest, TypedListsFollowTheEntityClasses) {
  int destroyed = 0;
  auto* line = NewLine("1");
  auto* point = new TCADPoint(nullptr, TPoint3D{1, 1, 0});
  auto* other = new TCountedEntity(&destroyed);
  list.Add(line);
  list.Add(point);
  list.Add(other);
  EXPECT_TRUE(index.TypedStale);
  EXPECT_EQ(index.GetList(TDocumentIndex::tlLines).Items(), std::vector<TDrawObject*>{line});
  EXPECT_FALSE(index.TypedStale);
  EXPECT_EQ(index.GetList(TDocumentIndex::tlPoints).Items(), std::vector<TDrawObject*>{point});
  int total = 0;
  for (const auto& l : index.TypedLists) total += l.Count();
  EXPECT_EQ(total, 2);  // the counted entity is in no list

  index.AddObject(line);  // already there
  EXPECT_EQ(index.GetList(TDocumentIndex::tlLines).Count(), 1);
  index.RemoveObject(line);
  EXPECT_EQ(index.GetList(TDocumentIndex::tlLines).Count(), 0);
  index.Invalidate();
  EXPECT_EQ(index.GetList(TDocumentIndex::tlLines).Count(), 1);  // rebuilt from the list
}

TEST_F(DocumentIndexTest, NamedLookupTakesTheFirstInFillOrder) {
  // Lines come before points in the fill order of the name table, whatever
  // the order in the drawing; of two lines, the first in the list.
  auto* point = new TCADPoint(nullptr, TPoint3D{});
  point->Name = "Shared";
  auto* line1 = NewLine("1");
  line1->Name = "SHARED";
  auto* line2 = NewLine("2");
  line2->Name = "shared";
  auto* solo = new TCADPoint(nullptr, TPoint3D{});
  solo->Name = "Solo";
  list.Add(point);
  list.Add(line1);
  list.Add(line2);
  list.Add(solo);
  EXPECT_EQ(index.FindNamed("sHaReD"), line1);
  EXPECT_EQ(index.FindNamed("solo"), solo);
  EXPECT_EQ(index.FindNamed(""), nullptr);
  EXPECT_EQ(index.FindNamed("none"), nullptr);
  EXPECT_EQ(index.FindSurface("Shared"), nullptr);
  line1->Name.clear();
  EXPECT_EQ(index.FindNamed("shared"), line1);  // names are rebuilt only when marked stale
  index.MarkNamesStale();
  EXPECT_EQ(index.FindNamed("shared"), line2);
}

TEST_F(DocumentIndexTest, ExtentsOfAnEmptyDrawing) {
  TBoundingBox box;
  EXPECT_FALSE(index.GetBounds(box));
  EXPECT_TRUE(BoxIsEmpty(box));
  EXPECT_EQ(index.ViewRadius, 100.0);
  // R = 100: the distance 0 becomes 250, Near = 2.5, Far = 200 + 250.
  double nearD = 0, farD = 0;
  index.GetClipRange(0.0, nearD, farD);
  EXPECT_DOUBLE_EQ(nearD, 2.5);
  EXPECT_DOUBLE_EQ(farD, 450.0);
}

TEST_F(DocumentIndexTest, ViewRadiusIsHalfTheDiagonalAndAtLeastOne) {
  list.Add(new TCADPoint(nullptr, TPoint3D{5, 5, 0}));
  index.InvalidateExtents();
  TBoundingBox box;
  EXPECT_TRUE(index.GetBounds(box));
  EXPECT_EQ(index.ViewRadius, 1.0);  // a single point

  // A 6 x 8 box: half of the 10-unit diagonal.
  list.Add(NewLine("1", TPoint3D{0, 0, 0}, TPoint3D{6, 8, 0}));
  index.InvalidateExtents();
  EXPECT_TRUE(index.GetBounds(box));
  EXPECT_EQ(box, (TBoundingBox{0, 0, 0, 6, 8, 0}));
  EXPECT_DOUBLE_EQ(index.ViewRadius, 5.0);
  struct Case {
    double distance, nearD, farD;
  } cases[] = {
      {100.0, 1.0, 110.0},  // far enough: Near = 1, Far = 2R + 100
      {0.2, 0.125, 22.5},   // below R/2: 2.5R = 12.5, Near 0.125, Far 10 + 12.5
  };
  for (const auto& c : cases) {
    double n = 0, f = 0;
    index.GetClipRange(c.distance, n, f);
    EXPECT_DOUBLE_EQ(n, c.nearD) << c.distance;
    EXPECT_DOUBLE_EQ(f, c.farD) << c.distance;
  }
}

TEST_F(DocumentIndexTest, ClearLeavesCurrentEmptyListsAndStaleNames) {
  list.Add(NewLine("5"));
  index.Rebuild();
  index.RebuildNames();
  index.Clear();
  EXPECT_FALSE(index.TypedStale);
  EXPECT_TRUE(index.NamesStale);
  EXPECT_FALSE(index.ExtentsValid);
  EXPECT_EQ(index.GetList(TDocumentIndex::tlLines).Count(), 0);
}

}  // namespace
