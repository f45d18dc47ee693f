// The canvas's tables: host-canvas sharing, the current layer, layers,
// block definitions, default tables and handle seeding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "entities/CADBlock.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

namespace {

using velmo::test::ListItems;
using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

class CanvasTablesTest : public ::testing::Test {
 protected:
  TFakeHost host;
  int destroyed = 0;
  TCADCanvas canvas{&host};
  int varsChanges = 0;

  std::unique_ptr<TCountedEntity> NewCounted(double X = 0) {
    return std::make_unique<TCountedEntity>(&destroyed, TPoint3D{X, 0, 0}, TPoint3D{X + 1, 1, 0});
  }
  // Hands Entity to the drawing (or to Block); the test goes on using it.
  TCountedEntity* Add(std::unique_ptr<TCountedEntity> Entity, TCADBlock* Block = nullptr) {
    TCountedEntity* e = Entity.get();
    if (Block != nullptr)
      Block->AddObject(std::move(Entity));
    else
      canvas.AddObject(std::move(Entity));
    return e;
  }
  // The drawing variables' change event, counted in front of the canvas's
  // own handler.
  void CountVarsChanges() {
    auto inner = canvas.DrawingVars->OnChange;
    canvas.DrawingVars->OnChange = [this, inner](TCADDrawingVars* V) {
      ++varsChanges;
      if (inner) inner(V);
    };
  }
};

// --- Host canvas -------------------------------------------------------------------------------

TEST_F(CanvasTablesTest, AHostedCanvasSharesLinetypesStyleNamesAndMessages) {
  TCADCanvas layout;
  layout.SetHostCanvas(&canvas);
  canvas.DrawingVars->CurrentMLeaderStyleName = "Callout";
  layout.DrawingVars->CurrentMLeaderStyleName = "Own";
  std::string name;
  layout.CurrentMLeaderStyleName(name);
  EXPECT_EQ(name, "Callout");
  canvas.CurrentMLeaderStyleName(name);
  EXPECT_EQ(name, "Callout");
  // The linetype table is the root's; the layers are always the canvas's own.
  EXPECT_EQ(&layout.GetLinetypeList(), &canvas.GetLinetypeList());
  EXPECT_NE(&layout.GetLayers(), &canvas.GetLayers());
  // Values passed through stay the canvas's own.
  layout.SetLUnits(4);
  EXPECT_EQ(canvas.GetLUnits(), 2);
  // Without a library on either side, both ask the host: nil.
  EXPECT_EQ(layout.GetTextStyleLibrary(), canvas.GetTextStyleLibrary());

  // A handler of its own wins over the host's.
  std::vector<TCADCanvas*> senders;
  canvas.OnMessage = [&](TCADCanvas* S, const std::string&, TColor, bool) { senders.push_back(S); };
  layout.DoMessage("to the host", clMsgPlain, false);
  layout.OnMessage = [&](TCADCanvas* S, const std::string&, TColor, bool) { senders.push_back(S); };
  layout.DoMessage("own", clMsgPlain, false);
  EXPECT_EQ(senders, (std::vector<TCADCanvas*>{&canvas, &layout}));

  layout.SetHostCanvas(nullptr);
  layout.CurrentMLeaderStyleName(name);
  EXPECT_EQ(name, "Own");
  EXPECT_NE(&layout.GetLinetypeList(), &canvas.GetLinetypeList());
}

TEST_F(CanvasTablesTest, ProgressGoesToTheHandlerWhenThereIsOne) {
  canvas.DoProgress(10, "nobody listens");
  std::vector<std::pair<int, std::string>> seen;
  canvas.OnProgress = [&](TCADCanvas*, int P, const std::string& M) { seen.emplace_back(P, M); };
  canvas.DoProgress(50, "Half");
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{50, "Half"}}));
}

TEST_F(CanvasTablesTest, SelectionChangesReachTheHandlerWithTheSelectionList) {
  auto* e = Add(NewCounted());
  std::vector<int> counts;
  canvas.OnSelectionChanged = [&](TCADCanvas* S, const TDrawObjectList& L) {
    EXPECT_EQ(&L, &canvas.GetSelection());  // the manager's own list, no copy
    EXPECT_EQ(S, &canvas);
    counts.push_back(L.Count());
  };
  canvas.SelectObject(e);
  canvas.ClearSelection();
  EXPECT_EQ(counts, (std::vector<int>{1, 0}));
}

// --- Current layer --------------------------------------------------------------------------

TEST_F(CanvasTablesTest, SetCurrentLayerTakesOnlyLayersOfThisDrawing) {
  CountVarsChanges();
  TCADCanvas other;
  TLayer* foreign = other.GetOrCreateLayer("Walls");
  TLayer* zero = canvas.GetCurrentLayer();
  canvas.SetCurrentLayer(foreign);
  canvas.SetCurrentLayer(nullptr);
  EXPECT_EQ(canvas.GetCurrentLayer(), zero);
  EXPECT_EQ(varsChanges, 0);
  TLayer* walls = canvas.GetOrCreateLayer("Walls");
  canvas.SetCurrentLayer(walls);
  EXPECT_EQ(canvas.GetCurrentLayer(), walls);
  EXPECT_EQ(varsChanges, 1);
}

TEST_F(CanvasTablesTest, SetCurrentLayerByNameFallsBackToLayerZero) {
  TLayer* walls = canvas.GetOrCreateLayer("Walls");
  canvas.SetCurrentLayerByName("WALLS");
  EXPECT_EQ(canvas.GetCurrentLayer(), walls);
  canvas.SetCurrentLayerByName("no such layer");
  EXPECT_EQ(canvas.GetCurrentLayer(), canvas.FindLayer("0"));
  // A drawing without layer "0": nothing current.
  canvas.FindLayer("0")->SetName("Zero");
  canvas.SetCurrentLayerByName("still none");
  EXPECT_EQ(canvas.GetCurrentLayer(), nullptr);
}

TEST_F(CanvasTablesTest, EnsureLayerCreatesOnceAndKeepsAnExistingColour) {
  canvas.EnsureLayer("Notes", 0x0000FF);
  ASSERT_NE(canvas.FindLayer("notes"), nullptr);
  EXPECT_EQ(canvas.FindLayer("notes")->Color, 0x0000FF);
  canvas.EnsureLayer("NOTES", 0x00FF00);
  EXPECT_EQ(canvas.FindLayer("notes")->Color, 0x0000FF);
  const int count = canvas.GetLayers().Count();
  canvas.EnsureLayer("", 0);
  EXPECT_EQ(canvas.GetLayers().Count(), count);
}

// --- Deleting layers -------------------------------------------------------------------------

TEST_F(CanvasTablesTest, DeletingTheFirstAndCurrentLayerMovesEverythingToTheSecond) {
  TLayer* zero = canvas.FindLayer("0");
  TLayer* walls = canvas.GetOrCreateLayer("Walls");
  auto* a = Add(NewCounted(0));
  auto* b = Add(NewCounted(1));
  TCADBlock* block = canvas.AddBlock("B", TPoint3D{});
  auto blockEntity = NewCounted(2);
  blockEntity->SetLayer(zero);
  auto* inBlock = Add(std::move(blockEntity), block);
  ASSERT_EQ(zero->Members.Count(), 3);

  canvas.DeleteLayer(zero);
  EXPECT_EQ(canvas.FindLayer("0"), nullptr);
  EXPECT_EQ(canvas.GetCurrentLayer(), walls);
  for (TDrawObject* e : {static_cast<TDrawObject*>(a), static_cast<TDrawObject*>(b),
                         static_cast<TDrawObject*>(inBlock)}) {
    EXPECT_EQ(e->Layer, walls);
    EXPECT_TRUE(walls->HasMember(e));
  }
  EXPECT_EQ(walls->Members.Count(), 3);
}

TEST_F(CanvasTablesTest, DeletingALaterLayerMovesItsEntitiesToTheFirst) {
  TLayer* zero = canvas.FindLayer("0");
  TLayer* walls = canvas.GetOrCreateLayer("Walls");
  auto owned = NewCounted();
  owned->SetLayer(walls);
  auto* a = Add(std::move(owned));
  canvas.DeleteLayer(walls);
  EXPECT_EQ(a->Layer, zero);
  EXPECT_EQ(canvas.GetCurrentLayer(), zero);
  EXPECT_EQ(canvas.GetLayers().Count(), 1);
}

TEST_F(CanvasTablesTest, TheOnlyLayerAndLayersOfOtherDrawingsAreNeverDeleted) {
  canvas.DeleteLayer(canvas.FindLayer("0"));
  canvas.DeleteLayer(nullptr);
  EXPECT_EQ(canvas.GetLayers().Count(), 1);
  canvas.GetOrCreateLayer("Walls");
  TCADCanvas other;
  TLayer* foreign = other.GetOrCreateLayer("Walls");
  canvas.DeleteLayer(foreign);
  EXPECT_EQ(other.FindLayer("Walls"), foreign);
  EXPECT_EQ(canvas.GetLayers().Count(), 2);
}

TEST_F(CanvasTablesTest, DimensionLayerIsDimlayerOrTheCurrentLayer) {
  TLayer* dims = canvas.GetOrCreateLayer("Dims");
  TLayer* zero = canvas.FindLayer("0");
  struct Case {
    const char* dimLayer;
    TLayer* expected;
  } cases[] = {{"", zero}, {"dims", dims}, {"DIMS", dims}, {"Missing", zero}};
  for (const auto& c : cases) {
    canvas.DrawingVars->DimLayer = c.dimLayer;
    EXPECT_EQ(canvas.GetDimLayer(), c.expected) << c.dimLayer;
  }
}

TEST_F(CanvasTablesTest, EnsureDefpointsLayerCreatesAWhiteUnplottedLayerOnce) {
  canvas.EnsureDefpointsLayer();
  canvas.EnsureDefpointsLayer();
  int count = 0;
  for (TLayer* l : canvas.GetLayers())
    if (l->Name == "Defpoints") ++count;
  EXPECT_EQ(count, 1);
  TLayer* d = canvas.FindLayer("Defpoints");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Color, 0xFFFFFF);  // colour index 7
  EXPECT_FALSE(d->Printable);

  // A layer of that name in another case is left as it is.
  TCADCanvas other;
  TLayer* upper = other.GetOrCreateLayer("DEFPOINTS");
  upper->Color = 0x00FF00;
  other.EnsureDefpointsLayer();
  EXPECT_EQ(other.GetLayers().Count(), 2);
  EXPECT_EQ(upper->Color, 0x00FF00);
  EXPECT_TRUE(upper->Printable);
}

// --- Blocks -------------------------------------------------------------------------------------

TEST_F(CanvasTablesTest, BlocksAreFoundIgnoringCaseAndUnderTheirNewName) {
  TCADBlock* door = canvas.AddBlock("DOOR", TPoint3D{1, 2, 0});
  EXPECT_EQ(door->Origin, (TPoint3D{1, 2, 0}));
  EXPECT_EQ(canvas.FindBlock("door"), door);
  canvas.RenameBlockEntry(door, "Door2");
  EXPECT_EQ(door->Name, "Door2");
  EXPECT_EQ(canvas.FindBlock("door2"), door);
  EXPECT_EQ(canvas.FindBlock("door"), nullptr);
  canvas.RenameBlockEntry(nullptr, "x");
  EXPECT_EQ(canvas.FindBlock(""), nullptr);
  // Added while the index is stale: found after the rebuild.
  canvas.RenameBlockEntry(door, "Door3");
  TCADBlock* window = canvas.AddBlock("Window", TPoint3D{});
  EXPECT_EQ(canvas.FindBlock("WINDOW"), window);
  EXPECT_EQ(canvas.FindBlock("door3"), door);
}

TEST_F(CanvasTablesTest, OfTwoBlocksWithOneNameTheFirstIsFoundAndTheLastDeleted) {
  TCADBlock* first = canvas.AddBlock("Tree", TPoint3D{});
  TCADBlock* other = canvas.AddBlock("Bush", TPoint3D{});
  TCADBlock* second = canvas.AddBlock("TREE", TPoint3D{});
  Add(NewCounted(), second);
  EXPECT_EQ(canvas.FindBlock("tree"), first);
  // The last of that name goes, with its entity; the index keeps the first,
  // which stays findable.
  canvas.DeleteBlock("tree");
  EXPECT_EQ(destroyed, 1);
  ASSERT_EQ(canvas.BlockCount(), 2);
  EXPECT_EQ(canvas.GetBlock(0), first);
  EXPECT_EQ(canvas.GetBlock(1), other);
  EXPECT_EQ(canvas.FindBlock("Tree"), first);
  canvas.DeleteBlock("TREE");
  EXPECT_EQ(canvas.FindBlock("Tree"), nullptr);
  EXPECT_EQ(canvas.FindBlock("bush"), other);
  canvas.DeleteBlock("no such block");
  canvas.DeleteBlock("");
  EXPECT_EQ(canvas.BlockCount(), 1);
}

TEST_F(CanvasTablesTest, GetBlockOutsideTheListRaisesTheListError) {
  canvas.AddBlock("A", TPoint3D{});
  try {
    canvas.GetBlock(3);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(std::string(e.what()), "List index (3) out of bounds");
  }
  EXPECT_THROW(canvas.GetBlock(-1), EListError);
}

TEST_F(CanvasTablesTest, BlocksAreFoundAfterLoadingAndFreedByTheResets) {
  canvas.BeginLoading();
  TCADBlock* b = canvas.AddBlock("Loaded", TPoint3D{});
  b->AddObject(NewCounted());
  canvas.EndLoading();
  EXPECT_TRUE(canvas.BlockIndexStale);
  EXPECT_EQ(canvas.FindBlock("LOADED"), b);
  EXPECT_FALSE(canvas.BlockIndexStale);

  canvas.ResetDocument();
  EXPECT_EQ(canvas.BlockCount(), 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(canvas.FindBlock("Loaded"), nullptr);
  EXPECT_FALSE(canvas.BlockIndexStale);

  canvas.AddBlock("Again", TPoint3D{})->AddObject(NewCounted());
  canvas.NewDrawing();
  EXPECT_EQ(canvas.BlockCount(), 0);
  EXPECT_EQ(destroyed, 2);
}

TEST_F(CanvasTablesTest, FreeingTheCanvasFreesItsBlocksAndTheirEntities) {
  int gone = 0;
  {
    TCADCanvas c;
    TLayer* walls = c.GetOrCreateLayer("Walls");
    for (int i = 0; i < 3; ++i) {
      auto e = std::make_unique<TCountedEntity>(&gone);
      e->SetLayer(walls);
      c.AddBlock("B" + std::to_string(i), TPoint3D{})->AddObject(std::move(e));
    }
  }
  EXPECT_EQ(gone, 3);
}

// --- Default tables ------------------------------------------------------------------------------

TEST_F(CanvasTablesTest, ANewDrawingHasItsDefaultTables) {
  canvas.GetOrCreateLayer("Walls");
  canvas.EnsureDefpointsLayer();
  canvas.AddBlock("B", TPoint3D{});
  canvas.SetTextHeight(5);
  canvas.DrawingVars->CurrentTextStyleName = "Roman";
  canvas.NewDrawing();
  ASSERT_EQ(canvas.GetLayers().Count(), 1);
  TLayer* zero = canvas.GetLayers()[0];
  EXPECT_EQ(zero->Name, "0");
  EXPECT_EQ(canvas.GetCurrentLayer(), zero);
  EXPECT_EQ(zero->Color, 0xFFFFFF);
  EXPECT_EQ(zero->LineType, ltSolid);
  EXPECT_EQ(zero->Lineweight, -3);
  EXPECT_TRUE(zero->Printable);
  EXPECT_EQ(canvas.BlockCount(), 0);
  ASSERT_EQ(canvas.GetLinetypeList().Count(), 1);
  EXPECT_EQ(canvas.GetLinetypeList()[0]->Name, "Continuous");
  EXPECT_EQ(canvas.GetTextHeight(), 2.5);
  EXPECT_EQ(canvas.DrawingVars->CurrentTextStyleName, "Standard");
  EXPECT_EQ(canvas.DrawingVars->CurrentDimStyleName, "ISO-25");
  std::string h;
  canvas.NewHandle(h);
  EXPECT_EQ(h, "8000");
}

TEST_F(CanvasTablesTest, ReferencedLinetypesAreCollectedOnceFromLayersEntitiesAndBlocks) {
  TLayer* fence = canvas.GetOrCreateLayer("Fence");
  fence->CustomLinetype = "FenceLine";
  canvas.GetOrCreateLayer("Hidden")->LineType = ltDashed;
  auto a = NewCounted();
  a->EditExtra().CustomLinetype = "fenceline";  // the same name in another case
  auto b = NewCounted();
  b->LineType = ltCenter;
  auto c = NewCounted();
  c->LineType = ltSolid;  // Continuous: always present
  auto d = NewCounted();  // ByLayer: no name of its own
  for (auto* e : {&a, &b, &c, &d}) canvas.AddObject(std::move(*e));
  auto inBlock = NewCounted();
  inBlock->LineType = ltHidden;
  canvas.AddBlock("B", TPoint3D{})->AddObject(std::move(inBlock));
  TCADDimStyle* iso = canvas.GetDimStyleLibrary()->FindByName("ISO-25");
  iso->ExtLine1Type = "Phantom";
  iso->ExtLine2Type = "Dimline";
  // Layer "0" is solid; then the layers, the entities, the blocks and the
  // dimension styles in order.
  EXPECT_EQ(velmo::CollectReferencedLinetypes(canvas),
            (std::vector<std::string>{"FenceLine", "DASHED", "CENTER", "HIDDEN", "Phantom", "Dimline"}));
  // Nothing to copy them from yet: the list keeps what it had.
  canvas.EnsureReferencedLinetypes();
  EXPECT_EQ(canvas.GetLinetypeList().Count(), 1);
}

// --- Handles ------------------------------------------------------------------------------------

TEST_F(CanvasTablesTest, HandleSeedingCountsOnlyHexadecimalHandles) {
  struct Case {
    std::vector<const char*> handles;
    const char* next;
  } cases[] = {
      {{}, "8000"},
      {{"1A2F0"}, "1A2F1"},
      {{"7FFE", "20"}, "8000"},                       // below the floor
      {{"abc123"}, "ABC124"},                         // lower-case hexadecimal counts
      {{"ZZ", "0x10", "-5", " 12", "12 ", "G1"}, "8000"},  // none is hexadecimal
      {{"8000", "not hex", "9000", "FFFFFFFFFFFFFFFFF"}, "9001"},  // 17 digits: beyond 64 bits
      {{"1A2F0", "+1A2F5"}, "1A2F1"},
  };
  for (const auto& c : cases) {
    canvas.ResetDocument();
    canvas.BeginLoading();
    for (const char* h : c.handles) {
      auto e = NewCounted();
      e->Handle = h;
      canvas.AddObject(std::move(e));
    }
    canvas.EndLoading();
    canvas.PrepareHandles();
    std::string h;
    canvas.NewHandle(h);
    EXPECT_EQ(h, c.next) << (c.handles.empty() ? "" : c.handles[0]);
  }
}

TEST_F(CanvasTablesTest, TheLargestHandleDoesNotWrapTheSeed) {
  canvas.BeginLoading();
  auto e = NewCounted();
  e->Handle = "7FFFFFFFFFFFFFFF";
  canvas.AddObject(std::move(e));
  canvas.EndLoading();
  canvas.PrepareHandles();
  std::string h;
  canvas.NewHandle(h);
  // The handle space is used up: the seed stays at its largest value rather
  // than turning negative and starting over below handles in use.
  EXPECT_EQ(h, "7FFFFFFFFFFFFFFF");
  EXPECT_EQ(canvas.GetHandleSeed(), 0x7FFFFFFFFFFFFFFF);
}

}  // namespace

// --- Dimension styles --------------------------------------------------------------------------


namespace {

TEST_F(CanvasTablesTest, TheDimensionVariablesFollowTheCurrentStyle) {
  TCADDimStyleLibrary* lib = canvas.GetDimStyleLibrary();
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(lib->Count(), 3);  // Standard, ISO-25, Annotative
  EXPECT_EQ(canvas.DrawingVars->DimDSep, ',');
  canvas.DrawingVars->SetCurrentDimStyleName("Standard");
  EXPECT_EQ(canvas.DrawingVars->DimDSep, '.');
  EXPECT_EQ(canvas.DrawingVars->DimDec, 4);
  // Another spelling of the same name: the cache compares exactly, so the
  // style is loaded again (and finds the same style).
  canvas.DrawingVars->DimDec = 7;
  canvas.DrawingVars->SetCurrentDimStyleName("standard");
  EXPECT_EQ(canvas.DrawingVars->DimDec, 4);
  // A name the library does not know leaves the variables alone.
  canvas.DrawingVars->DimDec = 7;
  canvas.DrawingVars->SetCurrentDimStyleName("Nope");
  EXPECT_EQ(canvas.DrawingVars->DimDec, 7);
}

TEST_F(CanvasTablesTest, AHostedCanvasTakesItsDimensionStylesFromTheHost) {
  TCADCanvas layout;
  TCADDimStyleLibrary* own = layout.GetDimStyleLibrary();
  layout.SetHostCanvas(&canvas);
  EXPECT_EQ(layout.GetDimStyleLibrary(), canvas.GetDimStyleLibrary());
  EXPECT_NE(layout.GetDimStyleLibrary(), own);
  auto arch = std::make_unique<TCADDimStyle>("Arch");
  arch->Precision = 6;
  canvas.GetDimStyleLibrary()->Add(std::move(arch));
  layout.DrawingVars->SetCurrentDimStyleName("ARCH");
  EXPECT_EQ(layout.DrawingVars->DimDec, 6);
  EXPECT_EQ(canvas.DrawingVars->DimDec, 2);  // the host's own variables stay
}

TEST_F(CanvasTablesTest, EnsureCurrentDimStyleChoosesAStyleThatExists) {
  TCADDimStyleLibrary* lib = canvas.GetDimStyleLibrary();
  TCADDrawingVars& vars = *canvas.DrawingVars;
  struct Case {
    std::vector<const char*> styles;
    const char* current;
    bool forceIso;
    const char* chosen;
    int count;  // styles afterwards
  } cases[] = {
      {{}, "Whatever", false, "ISO-25", 1},                    // an empty library gets ISO-25
      {{"Standard", "Arch"}, "Missing", false, "Standard", 2},
      {{"Arch", "Metric"}, "Missing", false, "Arch", 2},       // the first style
      {{"Standard"}, "iso-25", true, "ISO-25", 2},             // forced: created
      {{"Standard"}, "iso-25", false, "Standard", 1},
      {{"Standard", "Arch"}, "ARCH", false, "ARCH", 2},        // known: kept as written
  };
  for (const auto& c : cases) {
    lib->Clear();
    for (const char* n : c.styles) lib->Add(std::make_unique<TCADDimStyle>(n));
    vars.CurrentDimStyleName = c.current;
    canvas.EnsureCurrentDimStyle(c.forceIso);
    EXPECT_EQ(vars.CurrentDimStyleName, c.chosen) << c.current;
    EXPECT_EQ(lib->Count(), c.count) << c.current;
  }
  // A created ISO-25 carries the metric values, and they are loaded.
  lib->Clear();
  vars.DimDSep = '.';
  canvas.EnsureCurrentDimStyle(false);
  ASSERT_NE(lib->FindByName("ISO-25"), nullptr);
  EXPECT_EQ(lib->FindByName("ISO-25")->DecimalSeparator, ',');
  EXPECT_EQ(vars.DimDSep, ',');
}

TEST_F(CanvasTablesTest, ANewDrawingRecreatesTheIso25StyleWhenItIsMissing) {
  canvas.GetDimStyleLibrary()->Remove("ISO-25");
  canvas.NewDrawing();
  EXPECT_NE(canvas.GetDimStyleLibrary()->FindByName("ISO-25"), nullptr);
  EXPECT_EQ(canvas.DrawingVars->CurrentDimStyleName, "ISO-25");
}

}  // namespace
