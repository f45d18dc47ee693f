// The undo records of layer changes, the layer history, the shared layer
// operations and the property record of one entity: what each files, what
// undo and redo put back, and that no record keeps an entity or a layer the
// drawing has freed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/utility/CmdProps.h"
#include "commands/utility/LayerOps.h"
#include "commands/utility/LayerUndo.h"
#include "core/Colors.h"
#include "entities/CADBlock.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

class LayerRecordsTest : public ::testing::Test {
 protected:
  TCADCanvas canvas;
  TUndoManager& undo = *canvas.UndoManager;
  TLayer* Layer(const std::string& Name) { return canvas.FindLayer(Name); }
  TLayer* Make(const std::string& Name) { return canvas.GetOrCreateLayer(Name); }
  TDrawObject* AddLineOn(TLayer* L, double Y = 0) {
    auto line = std::make_unique<TCADLine>(&canvas, TPoint3D{0, Y, 0}, TPoint3D{10, Y, 0});
    TDrawObject* e = line.get();
    canvas.AddObjectNoUndo(std::move(line));
    e->SetLayer(L);
    return e;
  }
  TDrawObject* AddToBlock(TCADBlock* B, TLayer* L) {
    auto line = std::make_unique<TCADLine>(&canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
    TDrawObject* e = line.get();
    e->SetLayer(L);
    B->AddObject(std::move(line));
    return e;
  }
  int HistoryCount() {
    const TLayerPrevState* s = FindLayerPrevState(&canvas, false);
    return s != nullptr ? s->Count() : 0;
  }
};

TEST_F(LayerRecordsTest, NothingChangedFilesNothing) {
  auto record = std::make_unique<TLayerStateUndo>(&canvas, "Test");
  record->AddLayer(Layer("0"));
  record->CaptureCurrentLayer();
  EXPECT_FALSE(TLayerStateUndo::Commit(std::move(record)));
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_EQ(HistoryCount(), 0);
}

TEST_F(LayerRecordsTest, CurrentLayerOnlyIsAChangeWithAHistoryEntry) {
  TLayer* a = Make("A");
  auto record = std::make_unique<TLayerStateUndo>(&canvas, "Current");
  record->CaptureCurrentLayer();
  canvas.SetCurrentLayer(a);
  ASSERT_TRUE(TLayerStateUndo::Commit(std::move(record)));
  const TLayerPrevState* history = FindLayerPrevState(&canvas, false);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->Count(), 1);
  EXPECT_TRUE(history->Entries[0].LayerNames.empty());
  EXPECT_TRUE(history->Entries[0].CurrentChanged);
  EXPECT_EQ(history->Entries[0].PreviousCurrent, "0");
  canvas.Undo();
  EXPECT_EQ(canvas.GetCurrentLayer(), Layer("0"));
  canvas.Redo();
  EXPECT_EQ(canvas.GetCurrentLayer(), a);
}

// A rename and a colour change in one step: undo finds the layer by its new
// name, redo by its old one; a change of letter case alone counts.
TEST_F(LayerRecordsTest, RenameIsUndoneAndRedoneByName) {
  TLayer* a = Make("Wall");
  auto record = std::make_unique<TLayerStateUndo>(&canvas, "Rename");
  record->AddLayer(a);
  record->AddLayer(a);  // the first snapshot wins
  a->SetName("WALL");
  a->Color = 255;
  ASSERT_TRUE(TLayerStateUndo::Commit(std::move(record)));
  EXPECT_EQ(undo.UndoDescription(), "Rename");
  canvas.Undo();
  EXPECT_EQ(a->Name, "Wall");
  EXPECT_EQ(a->Color, 0xFFFFFF);
  canvas.Redo();
  EXPECT_EQ(a->Name, "WALL");
  EXPECT_EQ(a->Color, 255);
}

TEST_F(LayerRecordsTest, CreatedLayersGoOnUndoOnlyWhenEmptyAndNotCurrent) {
  auto record = std::make_unique<TLayerStateUndo>(&canvas, "New");
  TLayer* empty = Make("Empty");
  record->AddNewLayer(empty);
  TLayer* used = Make("Used");
  record->AddNewLayer(used);
  ASSERT_TRUE(TLayerStateUndo::Commit(std::move(record)));
  // Creating layers alone adds nothing to the history.
  EXPECT_EQ(HistoryCount(), 0);
  AddLineOn(used);
  canvas.Undo();
  EXPECT_EQ(Layer("Empty"), nullptr);
  EXPECT_NE(Layer("Used"), nullptr);
  canvas.Redo();
  EXPECT_NE(Layer("Empty"), nullptr);
}

TEST_F(LayerRecordsTest, TransparencyIsClampedAndSuppressedHistory) {
  TLayer* a = Make("A");
  TLayerSnapshot s;
  TakeLayerSnapshot(s, *a);
  s.Transparency = 120;
  RestoreLayerSnapshot(*a, s);
  EXPECT_EQ(a->Transparency, 90);
  ++velmo::LayerPrevSuppress;
  auto record = std::make_unique<TLayerStateUndo>(&canvas, "Quiet");
  record->AddLayer(a);
  a->SetOn(false);
  EXPECT_TRUE(TLayerStateUndo::Commit(std::move(record)));
  --velmo::LayerPrevSuppress;
  EXPECT_EQ(undo.UndoCount(), 1);
  EXPECT_EQ(HistoryCount(), 0);
}

TEST_F(LayerRecordsTest, ForgetLayerPutsItBack) {
  TLayer* a = Make("A");
  auto record = std::make_unique<TLayerStateUndo>(&canvas, "Off");
  record->AddLayer(a);
  a->SetOn(false);
  record->ForgetLayer(a);
  EXPECT_TRUE(a->Visible);
  EXPECT_FALSE(TLayerStateUndo::Commit(std::move(record)));
}

TEST_F(LayerRecordsTest, VisibilityRecordKeepsItsCapacity) {
  Make("A");
  auto record = std::make_unique<TLayerVisibilityCommand>(&canvas, "Off");
  EXPECT_EQ(record->Capacity, 2u);
  TLayer* late = Make("Late");
  record->AddChange(Layer("0"), false);
  record->AddChange(Layer("0"), false);  // unchanged flag: not recorded
  record->AddChange(Layer("A"), false);
  record->AddChange(late, false);  // beyond the capacity
  EXPECT_EQ(record->Count(), 2);
  EXPECT_TRUE(late->Visible);
  record->Undo();
  EXPECT_TRUE(Layer("A")->Visible);
}

// Deleting a layer with objects in model space, in a block and held by an
// undo record: nothing keeps the freed layer; one undo brings it back at its
// place with its properties and every object.
TEST_F(LayerRecordsTest, DeleteLayerWithObjectsEverywhere) {
  Make("A");
  TLayer* doomed = Make("Doomed");
  Make("B");
  doomed->Color = 42;
  doomed->CustomLinetype = "FENCE";
  doomed->Unreconciled = true;
  TDrawObject* inModel = AddLineOn(doomed, 0);
  TCADBlock* block = canvas.AddBlock("Blk", TPoint3D{});
  TDrawObject* inBlock = AddToBlock(block, doomed);
  // An erased entity still on the layer, held by the erase record.
  TDrawObject* erased = AddLineOn(doomed, 5);
  canvas.SelectObject(erased);
  canvas.EraseSelection();
  const int undoBefore = undo.UndoCount();
  int inList = 0, elsewhere = 0;
  ASSERT_TRUE(DeleteLayerWithObjects(&canvas, doomed, inList, elsewhere));
  EXPECT_EQ(inList, 1);
  EXPECT_EQ(elsewhere, 2);
  EXPECT_EQ(Layer("Doomed"), nullptr);
  EXPECT_EQ(undo.UndoCount(), undoBefore + 1);
  EXPECT_EQ(undo.UndoDescription(), "Delete layer Doomed");
  EXPECT_EQ(canvas.Objects().IndexOf(inModel), -1);
  EXPECT_EQ(inBlock->Layer, Layer("0"));
  EXPECT_EQ(erased->Layer, Layer("0"));
  canvas.Undo();
  TLayer* back = Layer("Doomed");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(canvas.GetLayers().IndexOf(back), 2);
  EXPECT_EQ(back->Color, 42);
  EXPECT_EQ(back->CustomLinetype, "FENCE");
  EXPECT_TRUE(back->Unreconciled);
  EXPECT_GE(canvas.Objects().IndexOf(inModel), 0);
  EXPECT_EQ(inModel->Layer, back);
  EXPECT_EQ(inBlock->Layer, back);
  EXPECT_EQ(erased->Layer, back);
  // Undoing the earlier erase brings that line back on the restored layer.
  canvas.Undo();
  EXPECT_GE(canvas.Objects().IndexOf(erased), 0);
  EXPECT_EQ(erased->Layer, back);
}

TEST_F(LayerRecordsTest, DeleteLayerOnlyInBlocksIsOneRemoveRecord) {
  TLayer* doomed = Make("Doomed");
  AddToBlock(canvas.AddBlock("Blk", TPoint3D{}), doomed);
  int inList = -1, elsewhere = -1;
  ASSERT_TRUE(DeleteLayerWithObjects(&canvas, doomed, inList, elsewhere));
  EXPECT_EQ(inList, 0);
  EXPECT_EQ(elsewhere, 1);
  ASSERT_EQ(undo.UndoCount(), 1);
  EXPECT_NE(dynamic_cast<TLayerRemoveCommand*>(undo.GetUndo(0)), nullptr);
}

TEST_F(LayerRecordsTest, CanDeleteLayerRefusesZeroAndCurrent) {
  TLayer* frozen = Make("F");
  frozen->Frozen = true;
  EXPECT_EQ(CanDeleteLayer(&canvas, *Layer("0")), "layer \"0\" cannot be deleted.");
  TLayer* current = Make("Cur");
  canvas.SetCurrentLayer(current);
  EXPECT_EQ(CanDeleteLayer(&canvas, *current), "\"Cur\" is the current layer. Make another layer current first.");
  EXPECT_EQ(CanDeleteLayer(&canvas, *frozen), "");
  int a = 0, b = 0;
  EXPECT_FALSE(DeleteLayerWithObjects(&canvas, current, a, b));
  EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(LayerRecordsTest, MergeMovesObjectsAndUndoesInOneStep) {
  TLayer* src = Make("Src");
  TLayer* dst = Make("Dst");
  TDrawObject* e = AddLineOn(src);
  auto merge = std::make_unique<TLayerMergeCommand>(&canvas, *src, *dst);
  merge->Execute();
  EXPECT_EQ(Layer("Src"), nullptr);
  EXPECT_EQ(e->Layer, dst);
  merge->Undo();
  ASSERT_NE(Layer("Src"), nullptr);
  EXPECT_EQ(e->Layer, Layer("Src"));
  EXPECT_EQ(merge->GetDescription(), "Merge layer Src into Dst");
}

// A record that refers to an entity lets go of it when the drawing frees
// the entity for good, so a later undo never touches freed memory.
TEST_F(LayerRecordsTest, RecordsForgetFreedEntities) {
  TLayer* a = Make("A");
  TDrawObject* e = AddLineOn(Layer("0"));
  auto props = CreateObjectPropsCommand(&canvas, e);
  e->SetLayer(a);
  CommitObjectPropsCommand(props.get());
  undo.AddExecuted(std::move(props));
  auto remove = std::make_unique<TLayerRemoveCommand>(&canvas, *a);
  remove->Execute();
  TLayerRemoveCommand* kept = remove.get();
  undo.AddExecuted(std::move(remove));
  ASSERT_EQ(kept->Objects.size(), 1u);
  canvas.PurgeObject(e);
  // The property record went with its entity; the delete record stays
  // without it.
  ASSERT_EQ(undo.UndoCount(), 1);
  EXPECT_TRUE(kept->Objects.empty());
  canvas.Undo();
  EXPECT_NE(Layer("A"), nullptr);
}

TEST_F(LayerRecordsTest, PropsRecordMovesBetweenLayers) {
  TLayer* a = Make("A");
  TDrawObject* e = AddLineOn(Layer("0"));
  auto record = CreateObjectPropsCommand(&canvas, e);
  e->SetLayer(a);
  e->Color = 255;
  CommitObjectPropsCommand(record.get());
  EXPECT_EQ(record->GetDescription(), "Change properties");
  record->Undo();
  EXPECT_EQ(e->Layer, Layer("0"));
  EXPECT_EQ(e->Color, ColorByLayer);
  record->Execute();
  EXPECT_EQ(e->Layer, a);
  EXPECT_EQ(e->Color, 255);
  // With the new layer gone meanwhile, redo leaves the entity where it is.
  record->Undo();
  canvas.DeleteLayer(a);
  record->Execute();
  EXPECT_EQ(e->Layer, Layer("0"));
}

TEST_F(LayerRecordsTest, ShowOnlyLayersAndTurnOff) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  EXPECT_EQ(TurnAllLayersOn(&canvas), 0);
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_EQ(TurnLayersOffButSelected(&canvas, {a}), 2);
  EXPECT_FALSE(Layer("0")->Visible);
  EXPECT_FALSE(b->Visible);
  EXPECT_EQ(undo.UndoDescription(), "Layers off but selected");
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(TurnAllLayersOn(&canvas), 2);
  EXPECT_EQ(TurnLayersOff(&canvas, {a, b}), 2);
  EXPECT_EQ(undo.UndoDescription(), "Layers off");
  canvas.Undo();
  EXPECT_TRUE(a->Visible);
}

TEST_F(LayerRecordsTest, SelectAndMoveObjectsOnLayers) {
  TLayer* a = Make("A");
  TLayer* b = Make("B");
  TDrawObject* e1 = AddLineOn(a, 0);
  TDrawObject* e2 = AddLineOn(a, 10);
  TDrawObject* e3 = AddLineOn(b, 20);
  EXPECT_EQ(SelectObjectsOnLayer(&canvas, a), 2);
  EXPECT_EQ(SelectObjectsOnLayer(&canvas, a), 0);
  b->SetOn(false);
  EXPECT_EQ(SelectObjectsOnLayer(&canvas, b), -1);
  b->SetOn(true);
  b->SetFrozen(true);
  EXPECT_EQ(SelectObjectsOnLayer(&canvas, b), -1);
  b->SetFrozen(false);
  b->SetLocked(true);
  EXPECT_EQ(SelectObjectsOnLayer(&canvas, b), -1);
  b->SetLocked(false);
  const std::vector<TDrawObject*> objects = {e1, nullptr, e3, e2};
  EXPECT_EQ(MoveObjectsToLayer(&canvas, objects, 2, b, "MOVE"), 1);
  EXPECT_EQ(e1->Layer, b);
  EXPECT_EQ(e2->Layer, a);  // beyond the highest index
  EXPECT_EQ(canvas.GetSelection().Count(), 0);
  EXPECT_EQ(undo.UndoDescription(), "MOVE");
  EXPECT_EQ(MoveObjectsToLayer(&canvas, {e3}, 0, b, "NONE"), 0);
  EXPECT_EQ(undo.UndoDescription(), "MOVE");
  canvas.Undo();
  EXPECT_EQ(e1->Layer, a);
  EXPECT_EQ(ObjectCountText(1), "1 object");
  EXPECT_EQ(ObjectCountText(0), "0 objects");
  EXPECT_EQ(ObjectCountText(3), "3 objects");
}

TEST(PropsTextTest, DecimalsAndKeywordAbbreviations) {
  double v = 0;
  EXPECT_TRUE(ParseDecimal("1,5", v));
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_FALSE(ParseDecimal("1,000.5", v));
  EXPECT_TRUE(ParseDecimal("  2.25 ", v));
  EXPECT_DOUBLE_EQ(v, 2.25);
  EXPECT_FALSE(ParseDecimal("", v));
  EXPECT_TRUE(IsKeywordAbbrev("LA", "LAyer", 2));
  EXPECT_FALSE(IsKeywordAbbrev("L", "LAyer", 2));
  EXPECT_TRUE(IsKeywordAbbrev("ltsc", "ltScale", 3));
  EXPECT_FALSE(IsKeywordAbbrev("ltscalex", "ltScale", 3));
  THyperlinkData link;
  link.Description = "only a description";
  EXPECT_FALSE(HasHyperlink(link));
  link.SubLocation = "View1";
  EXPECT_TRUE(HasHyperlink(link));
}

}  // namespace
}  // namespace velmo::test
