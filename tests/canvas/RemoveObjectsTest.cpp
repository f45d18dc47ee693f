// Bulk removal on drawings large enough that the marks, the handles and the
// typed lists are worked on several threads: the drawing afterwards is the
// one a plain rebuild over the survivors describes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/ObjectSpatialIndex.h"
#include "core/NumberText.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/Layer.h"

namespace {

using velmo::test::AddTo;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

TEST(RemoveObjectsLarge, LeavesTheStateOfAPlainRebuildOverTheSurvivors) {
  std::mt19937_64 rng(31);
  std::uniform_int_distribution<int> pct(0, 99);
  TFakeHost host;
  int destroyed = 0;
  TCADCanvas canvas{&host};
  TLayer* other = canvas.GetOrCreateLayer("Other");

  // Lines, points and counted entities on two layers, a few sharing a
  // handle or carrying one that is not hexadecimal, added in loading mode.
  canvas.BeginLoading();
  std::vector<TDrawObject*> all;
  for (int i = 0; i < 60000; ++i) {
    const int kind = pct(rng);
    std::unique_ptr<TDrawObject> e;
    const double x = i % 300, y = i / 300;
    if (kind < 60)
      e = std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0}, TPoint3D{x + 0.5, y + 0.5, 0});
    else if (kind < 80)
      e = std::make_unique<TCADPoint>(nullptr, TPoint3D{x, y, 0});
    else
      e = std::make_unique<TCountedEntity>(&destroyed, TPoint3D{x, y, 0}, TPoint3D{x + 2, y, 0});
    if (pct(rng) < 2 && !all.empty()) e->Handle = all[all.size() / 2]->Handle;  // shared
    if (pct(rng) < 1) e->Handle = "x" + velmo::IntToStr(i % 50);
    if (pct(rng) < 30) e->SetLayer(other);
    all.push_back(AddTo(canvas, std::move(e)));
  }
  canvas.EndLoading();
  TDrawObjectList everything(false);
  canvas.ObjectsInRect(TBoundingBox{-1e9, -1e9, -1e9, 1e9, 1e9, 1e9}, &everything);  // the grid is built

  for (int round = 0; round < 3; ++round) {
    // A random third, listed in random order, some twice, with an entity
    // that is not in the drawing.
    std::vector<TDrawObject*> victims;
    for (TDrawObject* e : canvas.Objects())
      if (pct(rng) < 33) victims.push_back(e);
    std::shuffle(victims.begin(), victims.end(), rng);
    victims.push_back(victims.front());
    TCountedEntity stranger(&destroyed);
    victims.push_back(&stranger);
    const std::set<TDrawObject*> gone(victims.begin(), victims.end());

    std::vector<TDrawObject*> survivors;
    for (TDrawObject* e : canvas.Objects())
      if (gone.count(e) == 0) survivors.push_back(e);
    std::vector<std::string> goneHandles;
    for (TDrawObject* e : canvas.Objects())
      if (gone.count(e) != 0) goneHandles.push_back(e->Handle);
    const std::size_t before = static_cast<std::size_t>(canvas.Objects().Count());

    canvas.RemoveObjects(victims);

    ASSERT_EQ(canvas.Objects().Items(), survivors);
    EXPECT_EQ(survivors.size() + gone.size() - 1, before);  // the stranger was never in
    EXPECT_EQ(stranger.ScratchMark, 0);
    for (TDrawObject* e : survivors) ASSERT_EQ(e->ScratchMark, 0);

    // The plain rebuild over the survivors.
    TDrawObjectList copy(false);
    for (TDrawObject* e : survivors) copy.Add(e);
    TDocumentIndex plain;
    plain.Link(&copy);
    plain.RebuildHandles();
    plain.Rebuild();
    const TDocumentIndex& index = *canvas.DocumentIndex;
    EXPECT_EQ(index.MaxHandle, plain.MaxHandle);
    EXPECT_EQ(index.HandleTable.Count(), plain.HandleTable.Count());
    for (TDrawObject* e : survivors) ASSERT_EQ(canvas.FindObjectByHandle(e->Handle), plain.FindByHandle(e->Handle));
    for (const std::string& h : goneHandles) ASSERT_EQ(canvas.FindObjectByHandle(h), plain.FindByHandle(h)) << h;
    for (int k = 0; k < TDocumentIndex::tlCount; ++k)
      ASSERT_EQ(index.TypedLists[static_cast<std::size_t>(k)].Items(), plain.TypedLists[static_cast<std::size_t>(k)].Items())
          << k;
    EXPECT_FALSE(index.TypedStale);

    // Layer members: exactly the survivors of each layer.
    std::size_t onOther = 0;
    for (TDrawObject* e : survivors) onOther += e->Layer == other ? 1 : 0;
    EXPECT_EQ(static_cast<std::size_t>(other->Members.Count()), onOther);
    EXPECT_EQ(static_cast<std::size_t>(canvas.FindLayer("0")->Members.Count()), survivors.size() - onOther);

    // The next query builds the grid over the survivors and finds them all.
    EXPECT_FALSE(canvas.SpatialIndex->Built);
    canvas.ObjectsInRect(TBoundingBox{-1e9, -1e9, -1e9, 1e9, 1e9, 1e9}, &everything);
    EXPECT_EQ(std::set<TDrawObject*>(everything.begin(), everything.end()),
              std::set<TDrawObject*>(survivors.begin(), survivors.end()));
  }
}

}  // namespace
