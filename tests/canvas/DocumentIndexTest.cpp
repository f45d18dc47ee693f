// The document index over a plain entity list.
#include "canvas/CADDocumentIndex.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "core/NumberText.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"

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

TEST_F(DocumentIndexTest, PolylinesCirclesAndArcsHaveTheirOwnLists) {
  auto* polyline = new TCADPolyline(nullptr);
  auto* circle = new TCADCircle(nullptr, TPoint3D{0, 0, 0}, 2.0);
  auto* arc = new TCADArc(nullptr);
  auto* line = NewLine("5");
  for (TDrawObject* e : std::vector<TDrawObject*>{polyline, circle, arc, line}) list.Add(e);
  struct Case {
    TDocumentIndex::TTypedList Kind;
    std::vector<TDrawObject*> Expected;
  };
  const Case cases[] = {{TDocumentIndex::tlPolylines, {polyline}},
                        {TDocumentIndex::tlCircles, {circle}},
                        {TDocumentIndex::tlArcs, {arc}},
                        {TDocumentIndex::tlLines, {line}}};
  for (const Case& c : cases) EXPECT_EQ(index.GetList(c.Kind).Items(), c.Expected) << c.Kind;
  EXPECT_EQ(TDocumentIndex::TypedListMask(circle), 1u << TDocumentIndex::tlCircles);
}

TEST_F(DocumentIndexTest, NamedLookupTakesTheFirstInFillOrder) {
  // Lines come before points in the fill order of the name table, whatever
  // the order in the drawing; of two lines, the first in the list.
  auto* point = new TCADPoint(nullptr, TPoint3D{});
  point->EditExtra().Name = "Shared";
  auto* line1 = NewLine("1");
  line1->EditExtra().Name = "SHARED";
  auto* line2 = NewLine("2");
  line2->EditExtra().Name = "shared";
  auto* solo = new TCADPoint(nullptr, TPoint3D{});
  solo->EditExtra().Name = "Solo";
  list.Add(point);
  list.Add(line1);
  list.Add(line2);
  list.Add(solo);
  EXPECT_EQ(index.FindNamed("sHaReD"), line1);
  EXPECT_EQ(index.FindNamed("solo"), solo);
  EXPECT_EQ(index.FindNamed(""), nullptr);
  EXPECT_EQ(index.FindNamed("none"), nullptr);
  EXPECT_EQ(index.FindSurface("Shared"), nullptr);
  line1->EditExtra().Name.clear();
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

// --- The handle table against a plain map -------------------------------------------------

// What the table answers, kept the plain way: the upper-case handle text ->
// entity. A canonical handle (hexadecimal, no leading zero) and its value
// name each other one to one, so the upper-case text is a faithful key.
std::string Upper(std::string_view S) {
  std::string u(S);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// A handle of one of several families: canonical values (consecutive, large,
// zero), the same in lower case, with leading zeros, or not hexadecimal.
std::string RandomHandle(std::mt19937_64& Rng, int Spread) {
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<std::uint64_t> any;
  const int kind = pick(Rng);
  char buf[24];
  std::uint64_t v = 0;
  if (kind < 70)
    v = 0x8000u + static_cast<std::uint64_t>(pick(Rng) * Spread / 100 * 97 + pick(Rng));
  else if (kind < 80)
    v = any(Rng);
  else if (kind < 82)
    v = 0;
  else if (kind < 90)
    v = static_cast<std::uint64_t>(pick(Rng));
  if (kind < 90) {
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
    (void)ec;
    std::string h(buf, end);
    return (kind % 2 == 0) ? Upper(h) : h;
  }
  if (kind < 95) return "0" + velmo::IntToStr(pick(Rng));  // a leading zero: kept as text
  return "Z" + velmo::IntToStr(pick(Rng) % 30) + (kind % 2 == 0 ? "q" : "Q");
}

TEST(HandleTable, RandomEditsAgreeWithAPlainMap) {
  std::mt19937_64 rng(4242);
  std::uniform_int_distribution<int> op(0, 99);
  std::vector<std::unique_ptr<TCADLine>> pool;
  for (int i = 0; i < 64; ++i) pool.push_back(std::make_unique<TCADLine>(nullptr));
  velmo::THandleTable table;
  std::map<std::string, TDrawObject*> plain;
  std::vector<std::string> used;
  for (int step = 0; step < 60000; ++step) {
    // Many handles at first (growth), then mostly erasures (shifting back).
    const int o = op(rng);
    const bool erasing = step > 40000 ? o < 60 : o < 15;
    std::string h = (!used.empty() && op(rng) < 50) ? used[static_cast<std::size_t>(op(rng) * 1000 + step) % used.size()]
                                                     : RandomHandle(rng, 400);
    if (op(rng) < 30) h = (op(rng) < 50) ? Upper(h) : h;  // the same handle in another case
    TDrawObject* e = pool[static_cast<std::size_t>(op(rng)) % pool.size()].get();
    if (erasing) {
      table.Erase(h);
      plain.erase(Upper(h));
    } else if (o < 50) {
      table.Put(h, e);
      plain[Upper(h)] = e;
      used.push_back(h);
    } else {
      table.PutIfAbsent(h, e);
      plain.try_emplace(Upper(h), e);
      used.push_back(h);
    }
    if (step % 997 == 0) {
      ASSERT_EQ(table.Count(), plain.size()) << step;
      for (const auto& [k, v] : plain) ASSERT_EQ(table.Find(k), v) << k;
    }
    const std::string probe = used.empty() ? h : used[static_cast<std::size_t>(step) % used.size()];
    const auto it = plain.find(Upper(probe));
    ASSERT_EQ(table.Find(probe), it == plain.end() ? nullptr : it->second) << probe << " at " << step;
  }
  // Putting a null entity erases.
  table.Put("8000", pool[0].get());
  table.Put("8000", nullptr);
  EXPECT_EQ(table.Find("8000"), nullptr);
}

// Assign against Clear and PutIfAbsent one by one: lists large enough to be
// entered on several threads, full enough that probes run over the ends of
// the table's regions, with shared handles, empty handles, texts and null
// entities; a second Assign reuses the table's memory.
TEST(HandleTable, AssignEqualsEnteringOneByOne) {
  std::mt19937_64 rng(99);
  std::uniform_int_distribution<int> pct(0, 99);
  // 48 000 entities: 65 536 slots, three quarters full when nearly all of
  // them have canonical handles. Handles given out one after the other
  // spread evenly over the slots; random values cluster as hashed values do,
  // and some clusters run over the ends of the regions.
  struct Case {
    int n;
    bool randomValues;
  };
  for (const Case k : {Case{10, false}, Case{5000, false}, Case{48000, false}, Case{48000, true}, Case{120000, false},
                       Case{120000, true}}) {
    const int n = k.n;
    std::uniform_int_distribution<std::uint64_t> anyValue(1, ~std::uint64_t{0});
    std::vector<std::unique_ptr<TCADLine>> owned;
    std::vector<TDrawObject*> list;
    for (int i = 0; i < n; ++i) {
      auto l = std::make_unique<TCADLine>(nullptr);
      const int kind = pct(rng);
      if (kind < 80) {
        char buf[20];
        const std::uint64_t v = k.randomValues ? anyValue(rng) : 0x8000u + static_cast<std::uint64_t>(i);
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
        (void)ec;
        l->Handle.assign(buf, end);
      } else if (kind < 90) {
        l->Handle = RandomHandle(rng, n / 100 + 1);  // shares with others now and then
      } else if (kind < 95) {
        l->Handle.clear();
      }
      list.push_back(kind == 99 ? nullptr : l.get());
      owned.push_back(std::move(l));
    }
    velmo::THandleTable plain;
    std::int64_t plainMax = 0;
    for (TDrawObject* e : list) {
      if (e == nullptr || e->Handle.empty()) continue;
      plain.PutIfAbsent(e->Handle, e);
      plainMax = std::max(plainMax, velmo::HandleValue(e->Handle));
    }
    velmo::THandleTable table;
    table.Put("1", owned[0].get());  // something of before, dropped by Assign
    for (int round = 0; round < 2; ++round) {
      std::int64_t max = -1;
      table.Assign(list, max);
      EXPECT_EQ(max, plainMax) << n;
      ASSERT_EQ(table.Count(), plain.Count()) << n;
      for (TDrawObject* e : list) {
        if (e != nullptr && !e->Handle.empty()) {
          ASSERT_EQ(table.Find(e->Handle), plain.Find(e->Handle)) << e->Handle;
        }
      }
      EXPECT_EQ(table.Find("FFFFFFFFFFFF"), plain.Find("FFFFFFFFFFFF"));
    }
    // The table stays a working table: every entry can be erased again.
    for (TDrawObject* e : list)
      if (e != nullptr && !e->Handle.empty()) table.Erase(e->Handle);
    EXPECT_EQ(table.Count(), 0u) << n;
  }
}

TEST_F(DocumentIndexTest, RebuildOfALargeDrawingFillsTheListsInListOrder) {
  // Lines, points and entities of no list in a random mix, with a few null
  // entries: each typed list is the drawing's entities of its class in list
  // order.
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> pct(0, 99);
  int destroyed = 0;
  std::vector<TDrawObject*> lines, points;
  for (int i = 0; i < 70000; ++i) {
    const int kind = pct(rng);
    if (kind < 60) {
      auto* l = NewLine("");
      lines.push_back(l);
      list.Add(l);
    } else if (kind < 85) {
      auto* p = new TCADPoint(nullptr, TPoint3D{});
      points.push_back(p);
      list.Add(p);
    } else {
      list.Add(new TCountedEntity(&destroyed));
    }
  }
  index.RebuildNames();  // names current, extents valid before the rebuild
  index.UpdateExtents();
  index.Rebuild();
  EXPECT_EQ(index.TypedLists[TDocumentIndex::tlLines].Items(), lines);
  EXPECT_EQ(index.TypedLists[TDocumentIndex::tlPoints].Items(), points);
  std::size_t total = 0;
  for (const auto& l : index.TypedLists) total += static_cast<std::size_t>(l.Count());
  EXPECT_EQ(total, lines.size() + points.size());
  EXPECT_FALSE(index.TypedStale);
  EXPECT_FALSE(index.Rebuilding);
  EXPECT_TRUE(index.NamesStale);
  EXPECT_FALSE(index.ExtentsValid);

  // A list of nothing but null entries makes nothing stale.
  TDrawObjectList nulls(false);
  for (int i = 0; i < 3; ++i) nulls.Add(nullptr);
  index.Link(&nulls);
  index.RebuildNames();
  index.UpdateExtents();
  index.Rebuild();
  EXPECT_FALSE(index.NamesStale);
  EXPECT_TRUE(index.ExtentsValid);
  for (const auto& l : index.TypedLists) EXPECT_EQ(l.Count(), 0);
}

}  // namespace
