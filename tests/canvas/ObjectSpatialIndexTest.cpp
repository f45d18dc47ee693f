// The entity spatial index: grid size and layout, bucket contents, query
// order, pending (moved) entities, stale grids, stamps and their wrap-around,
// degenerate extents, and a randomized comparison with a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "canvas/ObjectSpatialIndex.h"
#include "entities/DrawObject.h"

namespace {

// The smallest concrete entity: only its bounds matter to the index.
class TBoxEntity : public TDrawObject {
 public:
  explicit TBoxEntity(const TBoundingBox& B) : TDrawObject(nullptr) { Bounds = B; }
  void Draw(TCADRenderContext&, const TViewportParams&) override {}
  std::unique_ptr<TDrawObject> Clone() override { return std::make_unique<TBoxEntity>(Bounds); }
  void GetTypeName(std::string& S) const override { S = "TESTBOX"; }
};

TBoundingBox Box2(double MinX, double MinY, double MaxX, double MaxY) {
  return TBoundingBox{MinX, MinY, 0.0, MaxX, MaxY, 0.0};
}

TBoundingBox EmptyBox() {
  TBoundingBox b;
  BoxReset(b);
  return b;
}

// A drawing's entity list with its index.
struct Drawing {
  TDrawObjectList List{true};
  TObjectSpatialIndex Index;

  Drawing() { Index.SetSource(&List); }
  TDrawObject* Add(const TBoundingBox& B) {
    auto* e = new TBoxEntity(B);
    List.Add(e);
    return e;
  }
  std::vector<TDrawObject*> Query(const TBoundingBox& B) {
    TDrawObjectList result(false);
    Index.Query(B, result);
    return result.Items();
  }
};

TEST(SpatialGridSize, SquareRootRoundedWithinFourAnd1024) {
  struct Case {
    std::int64_t n;
    std::int32_t cols;
  };
  const Case cases[] = {
      {0, 4},        {1, 4},
      {10, 4},       // sqrt 3.16 rounds to 3, raised to 4
      {20, 4},       // sqrt 4.47
      {21, 5},       // sqrt 4.58
      {30, 5},       // sqrt 5.48
      {31, 6},       // sqrt 5.57
      {1'000'000, 1000},
      {1'046'529, 1023},  // 1023 squared
      {1'048'576, 1024},  // 1024 squared
      {1'050'625, 1024},  // 1025 squared, lowered to 1024
      {2'000'000, 1024},  // sqrt 1414.2
  };
  for (const Case& c : cases) EXPECT_EQ(velmo::SpatialGridSize(c.n), c.cols) << c.n;
}

TEST(ObjectSpatialIndex, TenEntitiesMakeAFourByFourGrid) {
  // Entity i covers x in [10i, 10i + 1], y in [0, 5]. Extents 0..91 x 0..5;
  // origin (-0.91, -0.05); cells 1.02 * 91 / 4 = 23.205 wide and
  // 1.02 * 5 / 4 = 1.275 high. Columns from (x + 0.91) / 23.205:
  // entities 0-2 in column 0 (up to 21.91 / 23.205 = 0.94), 3-4 in column 1
  // (30.91 -> 1.33 .. 41.91 -> 1.81), 5-6 in column 2 (50.91 -> 2.19 ..
  // 61.91 -> 2.67), 7-9 in column 3 (70.91 -> 3.06). Rows 0 .. trunc(5.05 /
  // 1.275 = 3.96) = 3: every row.
  Drawing d;
  std::vector<TDrawObject*> e;
  for (int i = 0; i < 10; ++i) e.push_back(d.Add(Box2(10.0 * i, 0.0, 10.0 * i + 1.0, 5.0)));
  EXPECT_FALSE(d.Index.Built);
  EXPECT_EQ(d.Query(Box2(-1, -1, -1, -1)).size(), 0u);  // the first query builds
  ASSERT_TRUE(d.Index.Built);
  EXPECT_EQ(d.Index.Cols, 4);
  EXPECT_EQ(d.Index.Rows, 4);
  EXPECT_EQ(d.Index.Extents, (TBoundingBox{0, 0, 0, 91, 5, 0}));
  EXPECT_NEAR(d.Index.OriginX, -0.91, 1e-12);
  EXPECT_NEAR(d.Index.OriginY, -0.05, 1e-12);
  EXPECT_NEAR(d.Index.CellWidth, 23.205, 1e-12);
  EXPECT_NEAR(d.Index.CellHeight, 1.275, 1e-12);

  const std::vector<std::vector<TDrawObject*>> columns = {
      {e[0], e[1], e[2]}, {e[3], e[4]}, {e[5], e[6]}, {e[7], e[8], e[9]}};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const auto bucket = d.Index.Bucket(col, row);
      EXPECT_EQ(std::vector<TDrawObject*>(bucket.begin(), bucket.end()), columns[col])
          << "column " << col << " row " << row;
    }
  EXPECT_TRUE(d.Index.Bucket(4, 0).empty());
  EXPECT_TRUE(d.Index.Bucket(0, -1).empty());

  // x 25..45 meets entities 3 and 4 only (30..31, 40..41).
  EXPECT_EQ(d.Query(Box2(25, 1, 45, 2)), (std::vector<TDrawObject*>{e[3], e[4]}));
  // Touching edges count: x = 31 is entity 3's right edge, y = 5 the top.
  EXPECT_EQ(d.Query(Box2(31, 5, 35, 9)), (std::vector<TDrawObject*>{e[3]}));
}

TEST(ObjectSpatialIndex, ResultsGoRowByRowThenColumnByColumn) {
  // Extents 0..10 in both directions, cells 2.55 from -0.1: A (top left) in
  // column 0 row 3, B (bottom right) in column 3 row 0, C (bottom left) in
  // column 0 row 0. The bottom row comes first: C, B, then A.
  Drawing d;
  TDrawObject* a = d.Add(Box2(0, 9, 1, 10));
  TDrawObject* b = d.Add(Box2(9, 0, 10, 1));
  TDrawObject* c = d.Add(Box2(0, 0, 1, 1));
  EXPECT_EQ(d.Query(Box2(-5, -5, 15, 15)), (std::vector<TDrawObject*>{c, b, a}));
}

TEST(ObjectSpatialIndex, VerticalLineOfEntitiesIndexesWithWidthOne) {
  // Entity i is the segment x = 5, y in [i, i + 0.5]. The zero width becomes
  // 1: origin x 5 - 0.01 = 4.99, cells 1.02 / 4 = 0.255 wide, all in column 0.
  Drawing d;
  std::vector<TDrawObject*> e;
  for (int i = 0; i < 10; ++i) e.push_back(d.Add(Box2(5, i, 5, i + 0.5)));
  EXPECT_EQ(d.Query(Box2(4.9, 2, 5.1, 3.2)), (std::vector<TDrawObject*>{e[2], e[3]}));
  EXPECT_EQ(d.Index.Cols, 4);
  EXPECT_NEAR(d.Index.OriginX, 4.99, 1e-12);
  EXPECT_NEAR(d.Index.CellWidth, 0.255, 1e-12);
  EXPECT_NEAR(d.Index.CellHeight, 1.02 * 9.5 / 4, 1e-12);  // height 9.5 as usual
  for (int row = 0; row < 4; ++row)
    for (int col = 1; col < 4; ++col) EXPECT_TRUE(d.Index.Bucket(col, row).empty());
  // Beside the line: the border cells are searched, the bounds test rejects.
  EXPECT_TRUE(d.Query(Box2(5.2, 0, 6, 10)).empty());
  EXPECT_TRUE(d.Query(Box2(-100, 0, -90, 10)).empty());
}

TEST(ObjectSpatialIndex, SinglePointEntityIsFoundByABoxTouchingIt) {
  Drawing d;
  TDrawObject* p = d.Add(Box2(3, 4, 3, 4));
  EXPECT_EQ(d.Query(Box2(3, 4, 3, 4)), (std::vector<TDrawObject*>{p}));
  EXPECT_EQ(d.Query(Box2(0, 0, 3, 4)), (std::vector<TDrawObject*>{p}));
  EXPECT_TRUE(d.Query(Box2(0, 0, 2.999, 4)).empty());
  EXPECT_EQ(d.Index.Cols, 4);
  EXPECT_NEAR(d.Index.CellWidth, 0.255, 1e-12);
  EXPECT_NEAR(d.Index.CellHeight, 0.255, 1e-12);
}

TEST(ObjectSpatialIndex, EntitySpanningManyCellsIsReportedOnce) {
  // 100 small entities on a 10 x 10 lattice give a 10 x 10 grid; one frame
  // around all of them lies in every bucket.
  Drawing d;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) d.Add(Box2(10.0 * i, 10.0 * j, 10.0 * i + 1, 10.0 * j + 1));
  TDrawObject* frame = d.Add(Box2(-1, -1, 100, 100));
  const std::vector<TDrawObject*> all = d.Query(Box2(-10, -10, 200, 200));
  ASSERT_EQ(d.Index.Cols, 10);  // sqrt 101 = 10.05
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col) {
      const auto bucket = d.Index.Bucket(col, row);
      EXPECT_EQ(std::count(bucket.begin(), bucket.end(), frame), 1) << col << "," << row;
    }
  EXPECT_EQ(all.size(), 101u);
  EXPECT_EQ(std::count(all.begin(), all.end(), frame), 1);
  EXPECT_EQ(std::set<TDrawObject*>(all.begin(), all.end()).size(), all.size());
  // A window over four lattice entities (x and y 20..21 and 30..31): those
  // four and the frame, once each.
  const std::vector<TDrawObject*> some = d.Query(Box2(15, 15, 35, 35));
  ASSERT_EQ(some.size(), 5u);
  EXPECT_EQ(std::count(some.begin(), some.end(), frame), 1);
  // Cells are 1.02 * 101 / 10 = 10.302 wide from -2.01, so the window starts
  // in column and row 1 (17.01 / 10.302 = 1.65). That bucket holds the
  // lattice entity at 10..11, which misses the window, and then the frame,
  // which therefore leads.
  EXPECT_EQ(some.front(), frame);
}

TEST(ObjectSpatialIndex, ZExtentTakesPartInTheTestOnly) {
  Drawing d;
  TDrawObject* low = d.Add(TBoundingBox{0, 0, 0, 1, 1, 1});
  TDrawObject* high = d.Add(TBoundingBox{0, 0, 10, 1, 1, 11});
  EXPECT_EQ(d.Query(TBoundingBox{0, 0, -5, 1, 1, 5}), (std::vector<TDrawObject*>{low}));
  EXPECT_EQ(d.Query(TBoundingBox{0, 0, 11, 1, 1, 20}), (std::vector<TDrawObject*>{high}));
  EXPECT_TRUE(d.Query(TBoundingBox{0, 0, 2, 1, 1, 9}).empty());
}

TEST(ObjectSpatialIndex, MovedEntityIsFoundThroughPendingAtItsNewPlace) {
  // Same layout as the order test: cells 2.55 wide from -0.1.
  Drawing d;
  TDrawObject* a = d.Add(Box2(0, 9, 1, 10));
  TDrawObject* b = d.Add(Box2(9, 0, 10, 1));
  TDrawObject* c = d.Add(Box2(0, 0, 1, 1));
  d.Query(Box2(0, 0, 0, 0));
  ASSERT_TRUE(d.Index.Built);

  // C moves into the middle (cells 1..2 in both directions), still listed in
  // its old bucket at column 0 row 0.
  c->Bounds = Box2(5, 5, 6, 6);
  const TBoundingBox middle = Box2(4, 4, 7, 7);
  EXPECT_TRUE(d.Query(middle).empty());  // not noted: the grid misses it
  d.Index.NoteChanged(c);
  EXPECT_EQ(d.Query(middle), (std::vector<TDrawObject*>{c}));
  EXPECT_TRUE(d.Index.Built);
  // Its old place no longer reports it.
  EXPECT_TRUE(d.Query(Box2(0, 0, 1, 1)).empty());

  // B moves to the top left, into A's bucket region; the pending entities
  // come after the buckets' entities.
  b->Bounds = Box2(0.5, 9.5, 0.8, 9.8);
  d.Index.NoteChanged(b);
  EXPECT_EQ(d.Query(Box2(0, 9, 1, 10)), (std::vector<TDrawObject*>{a, b}));
  // A query over everything meets C and B in their old buckets in the
  // bottom row (their new bounds meet the box), before A in the top row; the
  // pending list then skips both.
  EXPECT_EQ(d.Query(Box2(-5, -5, 15, 15)), (std::vector<TDrawObject*>{c, b, a}));
  EXPECT_EQ(d.Index.Pending.Count(), 2);
}

TEST(ObjectSpatialIndex, NoteChangedIgnoresNullAndAStaleGridAndKeepsEachOnce) {
  Drawing d;
  TDrawObject* e = d.Add(Box2(0, 0, 1, 1));
  d.Index.NoteChanged(e);  // not built yet
  EXPECT_EQ(d.Index.Pending.Count(), 0);
  d.Query(Box2(0, 0, 1, 1));
  d.Index.NoteChanged(nullptr);
  EXPECT_EQ(d.Index.Pending.Count(), 0);
  d.Index.NoteChanged(e);
  d.Index.NoteChanged(e);
  EXPECT_EQ(d.Index.Pending.Count(), 1);
  d.Index.Invalidate();
  EXPECT_FALSE(d.Index.Built);
  EXPECT_EQ(d.Index.Pending.Count(), 0);
}

TEST(ObjectSpatialIndex, SixtyFourChangedEntitiesMakeTheNextQueryRebuild) {
  // An entity added after the build without Invalidate shows whether the
  // grid was rebuilt: only a rebuild indexes it.
  for (const int noted : {63, 64}) {
    Drawing d;
    std::vector<TDrawObject*> e;
    for (int i = 0; i < 100; ++i) e.push_back(d.Add(Box2(i, 0, i + 0.5, 1)));
    d.Query(Box2(0, 0, 0, 0));
    ASSERT_TRUE(d.Index.Built);
    TDrawObject* late = d.Add(Box2(200, 0, 201, 1));
    for (int i = 0; i < noted; ++i) d.Index.NoteChanged(e[i]);
    EXPECT_EQ(d.Index.Built, noted == 63) << noted;
    EXPECT_EQ(d.Index.Pending.Count(), noted == 63 ? 63 : 0) << noted;
    const std::vector<TDrawObject*> found = d.Query(Box2(150, 0, 250, 1));
    EXPECT_TRUE(d.Index.Built);
    if (noted == 63) {
      EXPECT_TRUE(found.empty());
    } else {
      EXPECT_EQ(found, (std::vector<TDrawObject*>{late}));
      EXPECT_EQ(d.Index.Extents.MaxX, 201.0);
    }
  }
}

TEST(ObjectSpatialIndex, InvalidateMakesTheNextQueryFindAddedEntities) {
  Drawing d;
  d.Add(Box2(0, 0, 1, 1));
  d.Query(Box2(0, 0, 1, 1));
  TDrawObject* added = d.Add(Box2(0.5, 0.5, 2, 2));
  EXPECT_TRUE(d.Query(Box2(1.5, 1.5, 3, 3)).empty());
  d.Index.Invalidate();
  EXPECT_EQ(d.Query(Box2(1.5, 1.5, 3, 3)), (std::vector<TDrawObject*>{added}));
}

TEST(ObjectSpatialIndex, EntitiesWithoutBoundsAreScannedOneByOne) {
  Drawing d;
  for (int i = 0; i < 5; ++i) d.Add(EmptyBox());
  // Empty only in Z (top below bottom): not indexable, but its box meets a
  // query box under the inclusive test, so only a scan can report it.
  TDrawObject* flat = d.Add(TBoundingBox{0, 0, 1, 1, 1, 0});
  const std::vector<TDrawObject*> found = d.Query(TBoundingBox{-1, -1, -1, 2, 2, 2});
  EXPECT_EQ(found, (std::vector<TDrawObject*>{flat}));
  EXPECT_FALSE(d.Index.Built);
  EXPECT_EQ(d.Index.Cols, 0);
  EXPECT_EQ(flat->QueryStamp, d.Index.QueryStamp);
  EXPECT_TRUE(d.Query(TBoundingBox{5, 5, -1, 6, 6, 2}).empty());

  // Once an entity has bounds the next query builds a grid, without any
  // Invalidate; the grid leaves out the entity without real bounds.
  TDrawObject* real = d.List[0];
  real->Bounds = Box2(3, 3, 4, 4);
  EXPECT_EQ(d.Query(TBoundingBox{-1, -1, -1, 5, 5, 2}), (std::vector<TDrawObject*>{real}));
  EXPECT_TRUE(d.Index.Built);
  EXPECT_EQ(d.Index.Cols, 4);
}

TEST(ObjectSpatialIndex, NoSourceOrAnEmptySourceAnswersNothing) {
  TObjectSpatialIndex index;
  TDrawObjectList result(false);
  index.Query(Box2(0, 0, 1, 1), result);
  EXPECT_EQ(result.Count(), 0);
  EXPECT_EQ(index.QueryStamp, 0);  // no query was numbered
  EXPECT_TRUE(BoxIsEmpty(index.Extents));

  TDrawObjectList empty(true);
  index.SetSource(&empty);
  index.Query(Box2(0, 0, 1, 1), result);
  EXPECT_EQ(result.Count(), 0);
  EXPECT_EQ(index.QueryStamp, 0);
  EXPECT_FALSE(index.Built);
}

TEST(ObjectSpatialIndex, QueryAppendsToTheResult) {
  Drawing d;
  TDrawObject* e = d.Add(Box2(0, 0, 1, 1));
  TDrawObjectList result(false);
  result.Add(e);
  d.Index.Query(Box2(0, 0, 1, 1), result);
  EXPECT_EQ(result.Items(), (std::vector<TDrawObject*>{e, e}));
}

TEST(ObjectSpatialIndex, ClearDropsTheGridAndTheNextQueryBuildsAgain) {
  Drawing d;
  TDrawObject* e = d.Add(Box2(0, 0, 1, 1));
  d.Query(Box2(0, 0, 1, 1));
  d.Index.NoteChanged(e);
  d.Index.Clear();
  EXPECT_FALSE(d.Index.Built);
  EXPECT_EQ(d.Index.Cols, 0);
  EXPECT_EQ(d.Index.Rows, 0);
  EXPECT_TRUE(d.Index.Bucket(0, 0).empty());
  EXPECT_EQ(d.Index.Pending.Count(), 0);
  EXPECT_TRUE(BoxIsEmpty(d.Index.Extents));
  EXPECT_EQ(d.Index.Source, &d.List);
  EXPECT_EQ(d.Query(Box2(0.5, 0.5, 2, 2)), (std::vector<TDrawObject*>{e}));
  EXPECT_TRUE(d.Index.Built);
}

TEST(ObjectSpatialIndex, StampWrapResetsEveryEntityStamp) {
  Drawing d;
  TDrawObject* hit = d.Add(Box2(0, 0, 1, 1));
  TDrawObject* miss = d.Add(Box2(5, 5, 6, 6));
  d.Query(Box2(0, 0, 1, 1));

  // Counting on past the largest value continues at the smallest.
  d.Index.QueryStamp = std::numeric_limits<std::int32_t>::max();
  miss->QueryStamp = 7;
  EXPECT_EQ(d.Query(Box2(0, 0, 1, 1)), (std::vector<TDrawObject*>{hit}));
  EXPECT_EQ(d.Index.QueryStamp, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(hit->QueryStamp, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(miss->QueryStamp, 7);

  // From -1 the count comes round to 0: every stamp is forgotten and the
  // query becomes number 1. Both entities carry stamp 1 from an earlier
  // round; without the reset they would be taken as already reported.
  d.Index.QueryStamp = -1;
  hit->QueryStamp = 1;
  miss->QueryStamp = 1;
  EXPECT_EQ(d.Query(Box2(0, 0, 1, 1)), (std::vector<TDrawObject*>{hit}));
  EXPECT_EQ(d.Index.QueryStamp, 1);
  EXPECT_EQ(hit->QueryStamp, 1);
  EXPECT_EQ(miss->QueryStamp, 0);
  EXPECT_EQ(d.Query(Box2(5, 5, 6, 6)), (std::vector<TDrawObject*>{miss}));
  EXPECT_EQ(d.Index.QueryStamp, 2);
}

TEST(ObjectSpatialIndex, FarAndUnboundedBoxesStayWithinTheGrid) {
  Drawing d;
  std::vector<TDrawObject*> e;
  for (int i = 0; i < 20; ++i) e.push_back(d.Add(Box2(i, i, i + 1, i + 1)));
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(d.Query(Box2(-1e300, -1e300, -1e299, -1e299)).empty());
  EXPECT_TRUE(d.Query(Box2(1e300, 1e300, inf, inf)).empty());
  EXPECT_EQ(d.Query(TBoundingBox{-inf, -inf, -inf, inf, inf, inf}), e);
  EXPECT_EQ(d.Query(Box2(-1e300, 18.5, 1e300, 1e300)), (std::vector<TDrawObject*>{e[18], e[19]}));
  EXPECT_TRUE(d.Query(Box2(nan, nan, nan, nan)).empty());
  EXPECT_TRUE(d.Query(Box2(nan, 0, 30, 30)).empty());  // a NaN side meets nothing
}

// A plain scan of the same entities: every entity whose box meets Q.
std::set<TDrawObject*> Scan(const TDrawObjectList& list, const TBoundingBox& Q) {
  std::set<TDrawObject*> s;
  for (TDrawObject* e : list)
    if (BoxesIntersect(e->Bounds, Q)) s.insert(e);
  return s;
}

TEST(ObjectSpatialIndex, RandomQueriesAgreeWithAPlainScan) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> coord(-500.0, 500.0);
  std::uniform_real_distribution<double> size(0.0, 1.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Sizes spread over several scales, zero included.
  auto randomBox = [&](double scale) {
    const double x = coord(rng), y = coord(rng), z = coord(rng) / 100.0;
    const double u = size(rng);
    const double w = u < 0.1 ? 0.0 : scale * u * u * u;
    const double h = size(rng) < 0.1 ? 0.0 : scale * std::pow(size(rng), 3.0);
    return TBoundingBox{x, y, z, x + w, y + h, z + size(rng) * 3.0};
  };

  for (int round = 0; round < 6; ++round) {
    Drawing d;
    const int n = 50 + round * 700;  // grids of 7 x 7 up to 59 x 59
    for (int i = 0; i < n; ++i) {
      const double kind = unit(rng);
      if (kind < 0.03)
        d.Add(EmptyBox());
      else if (kind < 0.05)
        d.Add(randomBox(800.0));  // spans much of the grid
      else
        d.Add(randomBox(20.0));
    }
    for (int step = 0; step < 300; ++step) {
      // Now and then move some entities and tell the index (more than 63 in
      // one go overflow into a rebuild); rarely invalidate outright.
      const double what = unit(rng);
      if (what < 0.15) {
        const int moves = static_cast<int>(unit(rng) * 80.0);
        for (int m = 0; m < moves; ++m) {
          TDrawObject* e = d.List[static_cast<int>(unit(rng) * n) % n];
          e->Bounds = unit(rng) < 0.05 ? EmptyBox() : randomBox(20.0);
          d.Index.NoteChanged(e);
        }
      } else if (what < 0.17) {
        d.Index.Invalidate();
      }
      TBoundingBox q = randomBox(unit(rng) < 0.8 ? 40.0 : 600.0);
      q.MinZ = -20.0 + unit(rng) * 20.0;
      q.MaxZ = q.MinZ + unit(rng) * 20.0;
      const std::vector<TDrawObject*> found = d.Query(q);
      const std::set<TDrawObject*> got(found.begin(), found.end());
      ASSERT_EQ(got.size(), found.size()) << "duplicate in round " << round << " step " << step;
      ASSERT_EQ(got, Scan(d.List, q)) << "round " << round << " step " << step;
    }
  }
}

TEST(ObjectSpatialIndex, InfiniteEntityBoundsStillAnswerCorrectly) {
  // An entity reaching to infinity (an unbounded construction line's box)
  // makes the extents infinite; the grid degenerates but stays correct.
  Drawing d;
  constexpr double inf = std::numeric_limits<double>::infinity();
  d.Add(Box2(-inf, 0, inf, 0));
  for (int i = 0; i < 30; ++i) d.Add(Box2(i * 3.0, i - 15.0, i * 3.0 + 2, i - 14.0));
  d.Add(Box2(-1e308, -1e308, 1e308, 1e308));
  const TBoundingBox queries[] = {Box2(0, -1, 10, 1), Box2(20, 5, 30, 8), Box2(-1e9, -100, -1e8, -50),
                                  Box2(1, 1, 1, 1)};
  for (const TBoundingBox& q : queries) {
    const std::vector<TDrawObject*> found = d.Query(q);
    EXPECT_EQ(std::set<TDrawObject*>(found.begin(), found.end()), Scan(d.List, q));
    EXPECT_EQ(std::set<TDrawObject*>(found.begin(), found.end()).size(), found.size());
  }
}

// The grid walked the plain way, for comparison: the buckets are filled from
// the entities' bounds as they were when the index built its grid, with the
// index's grid geometry, cell by cell in source order; a query walks the
// cells of the box row by row, tests every entity against its bounds as
// they are now, remembers what it reported in a set instead of stamps, and
// ends with the index's pending entities.
class TPlainGrid {
 public:
  // Called right after the index built its grid over List, whose entities
  // had the bounds Snapshot then.
  void Build(const TObjectSpatialIndex& Index, const TDrawObjectList& List,
             const std::vector<TBoundingBox>& Snapshot) {
    index_ = &Index;
    buckets_.assign(static_cast<std::size_t>(Index.Cols) * static_cast<std::size_t>(Index.Rows), {});
    for (int i = 0; i < List.Count(); ++i) {
      const TBoundingBox& b = Snapshot[static_cast<std::size_t>(i)];
      if (BoxIsEmpty(b)) continue;
      const int c0 = Cell(b.MinX, Index.OriginX, Index.CellWidth, Index.Cols);
      const int c1 = Cell(b.MaxX, Index.OriginX, Index.CellWidth, Index.Cols);
      const int r0 = Cell(b.MinY, Index.OriginY, Index.CellHeight, Index.Rows);
      const int r1 = Cell(b.MaxY, Index.OriginY, Index.CellHeight, Index.Rows);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) buckets_[static_cast<std::size_t>(r * Index.Cols + c)].push_back(List[i]);
    }
  }

  const std::vector<TDrawObject*>& Bucket(int Col, int Row) const {
    return buckets_[static_cast<std::size_t>(Row * index_->Cols + Col)];
  }

  std::vector<TDrawObject*> Query(const TBoundingBox& Q) const {
    const TObjectSpatialIndex& x = *index_;
    std::vector<TDrawObject*> out;
    std::unordered_set<TDrawObject*> seen;
    auto report = [&](TDrawObject* e) {
      if (BoxesIntersect(e->Bounds, Q) && seen.insert(e).second) out.push_back(e);
    };
    const int c0 = Cell(Q.MinX, x.OriginX, x.CellWidth, x.Cols), c1 = Cell(Q.MaxX, x.OriginX, x.CellWidth, x.Cols);
    const int r0 = Cell(Q.MinY, x.OriginY, x.CellHeight, x.Rows), r1 = Cell(Q.MaxY, x.OriginY, x.CellHeight, x.Rows);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        for (TDrawObject* e : Bucket(c, r)) report(e);
    for (TDrawObject* e : x.Pending) report(e);
    return out;
  }

 private:
  // trunc((V - Origin) / Size) kept within [0, Count - 1]; a quotient that
  // is not a number counts as cell 0.
  static int Cell(double V, double Origin, double Size, int Count) {
    const double t = (V - Origin) / Size;
    if (std::isnan(t) || t < 0.0) return 0;
    if (t >= Count - 1) return Count - 1;
    return static_cast<int>(t);
  }

  const TObjectSpatialIndex* index_ = nullptr;
  std::vector<std::vector<TDrawObject*>> buckets_;
};

// The extents as one pass over the list adds both corners of every
// non-empty box.
TBoundingBox PlainExtents(const TDrawObjectList& List) {
  TBoundingBox ext;
  BoxReset(ext);
  for (TDrawObject* e : List) {
    const TBoundingBox& b = e->Bounds;
    if (BoxIsEmpty(b)) continue;
    BoxIncludePoint(ext, TPoint3D{b.MinX, b.MinY, b.MinZ});
    BoxIncludePoint(ext, TPoint3D{b.MaxX, b.MaxY, b.MaxZ});
  }
  return ext;
}

bool SameDouble(double A, double B) {
  return (std::isnan(A) && std::isnan(B)) || (A == B && std::signbit(A) == std::signbit(B));
}

bool SameBox(const TBoundingBox& A, const TBoundingBox& B) {
  return SameDouble(A.MinX, B.MinX) && SameDouble(A.MinY, B.MinY) && SameDouble(A.MinZ, B.MinZ) &&
         SameDouble(A.MaxX, B.MaxX) && SameDouble(A.MaxY, B.MaxY) && SameDouble(A.MaxZ, B.MaxZ);
}

// Drawings large enough that builds and big queries run on several threads,
// and small ones that stay on one: the buckets, the extents, the answers in
// their order and the stamps agree with the plain walk, through moves that
// the index is told of (pending), moves it is not told of (found or missed
// exactly as the plain walk finds or misses them), entities losing their
// bounds and full rebuilds.
TEST(ObjectSpatialIndex, AnswersMatchThePlainWalkOfTheGridInOrder) {
  struct Case {
    int entities;
    double world;  // the drawing spans 0..world in X and Y
    bool flatY;    // every entity on one horizontal line
  };
  const Case cases[] = {
      {300, 100.0, false},
      {static_cast<int>(velmo::kParallelBuildEntities) + 9000, 1000.0, false},
      {static_cast<int>(velmo::kParallelBuildEntities) + 100, 50.0, true},
  };
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const Case& k : cases) {
    auto randomBox = [&](double Scale) {
      const double x = unit(rng) * k.world, y = k.flatY ? 3.0 : unit(rng) * k.world;
      const double w = Scale * unit(rng) * unit(rng), h = k.flatY ? 0.0 : Scale * unit(rng) * unit(rng);
      const double z = unit(rng) - 0.5;
      return TBoundingBox{x, y, z, x + w, y + h, z + unit(rng)};
    };
    auto entityBox = [&]() {
      const double kind = unit(rng);
      if (kind < 0.02) return EmptyBox();
      if (kind < 0.03) return randomBox(k.world / 2);  // spans many cells
      return randomBox(k.world / 150);
    };
    Drawing d;
    for (int i = 0; i < k.entities; ++i) d.Add(entityBox());
    TPlainGrid plain;
    std::int64_t parallelQueries = 0;
    for (int step = 0; step < 60; ++step) {
      const double what = unit(rng);
      if (what < 0.2) {
        // Moves the index is told of; more than 63 overflow into a rebuild.
        const int moves = static_cast<int>(unit(rng) * 70.0);
        for (int m = 0; m < moves; ++m) {
          TDrawObject* e = d.List[static_cast<int>(unit(rng) * k.entities) % k.entities];
          e->Bounds = entityBox();
          d.Index.NoteChanged(e);
        }
      } else if (what < 0.3) {
        // Moves behind the index's back.
        for (int m = 0; m < 20; ++m) d.List[static_cast<int>(unit(rng) * k.entities) % k.entities]->Bounds = entityBox();
      } else if (what < 0.35) {
        d.Index.Invalidate();
      }
      const double size = unit(rng) < 0.5 ? k.world * (0.6 + unit(rng) * 0.6) : k.world * unit(rng) * 0.3;
      const double qx = unit(rng) * k.world - size / 4;
      const double qy = k.flatY ? 3.0 - unit(rng) : unit(rng) * k.world - size / 4;
      const double qz = unit(rng) < 0.8 ? 1e30 : 0.2;
      const TBoundingBox q{qx, qy, -qz, qx + size, qy + size, qz};

      const bool builds = !d.Index.Built;
      std::vector<TBoundingBox> snapshot;
      if (builds)
        for (TDrawObject* e : d.List) snapshot.push_back(e->Bounds);
      const std::vector<TDrawObject*> found = d.Query(q);
      ASSERT_TRUE(d.Index.Built);
      if (builds) {
        plain.Build(d.Index, d.List, snapshot);
        ASSERT_TRUE(SameBox(d.Index.Extents, PlainExtents(d.List)));
        for (int r = 0; r < d.Index.Rows; ++r)
          for (int c = 0; c < d.Index.Cols; ++c) {
            const auto bucket = d.Index.Bucket(c, r);
            ASSERT_EQ(std::vector<TDrawObject*>(bucket.begin(), bucket.end()), plain.Bucket(c, r))
                << k.entities << " entities, cell " << c << "," << r;
          }
      }
      ASSERT_EQ(found, plain.Query(q)) << k.entities << " entities, step " << step;
      // Exactly the reported entities carry this query's stamp.
      const std::int64_t stamped = std::count_if(d.List.begin(), d.List.end(), [&](const TDrawObject* e) {
        return e->QueryStamp == d.Index.QueryStamp;
      });
      ASSERT_EQ(stamped, static_cast<std::int64_t>(found.size()));

      std::uint64_t candidates = 0;
      const int c0 = std::clamp(static_cast<int>((q.MinX - d.Index.OriginX) / d.Index.CellWidth), 0, d.Index.Cols - 1);
      const int c1 = std::clamp(static_cast<int>((q.MaxX - d.Index.OriginX) / d.Index.CellWidth), 0, d.Index.Cols - 1);
      const int r0 = std::clamp(static_cast<int>((q.MinY - d.Index.OriginY) / d.Index.CellHeight), 0, d.Index.Rows - 1);
      const int r1 = std::clamp(static_cast<int>((q.MaxY - d.Index.OriginY) / d.Index.CellHeight), 0, d.Index.Rows - 1);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) candidates += d.Index.Bucket(c, r).size();
      if (candidates >= velmo::kParallelQueryEntries) ++parallelQueries;
    }
    // The large drawings did take the many-threads path.
    if (k.entities > static_cast<int>(velmo::kParallelBuildEntities)) {
      EXPECT_GT(parallelQueries, 5) << k.entities;
    }
  }
}

// Signed zeros and NaN in entity bounds: the extents of a build on several
// threads are those of one pass, to the sign of a zero (the first extreme
// in list order stays), and a NaN that one pass would keep is kept.
TEST(ObjectSpatialIndex, ExtentsOfALargeBuildAreThoseOfOnePass) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const int n = static_cast<int>(velmo::kParallelBuildEntities) * 2;
  for (int variant = 0; variant < 3; ++variant) {
    Drawing d;
    for (int i = 0; i < n; ++i) {
      // Boxes touching 0 from both sides with zeros of both signs.
      const double z = (i % 3 == 0) ? -0.0 : 0.0;
      d.Add(TBoundingBox{z, static_cast<double>(i % 100), z, (i % 7 == 0) ? -0.0 : 0.0, i % 100 + 1.0, 0.0});
    }
    if (variant == 1) d.List[n / 2]->Bounds = TBoundingBox{nan, 5, 0, nan, 6, 0};  // in a later chunk
    if (variant == 2) d.List[0]->Bounds = TBoundingBox{nan, 5, 0, 1, 6, 0};         // the very first
    d.Query(Box2(0, 0, 0, 0));
    EXPECT_TRUE(SameBox(d.Index.Extents, PlainExtents(d.List))) << variant;
  }
}

}  // namespace
