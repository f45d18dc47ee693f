// The current annotation scale of a drawing: its list, the one undo step per
// change, ANNOAUTOSCALE's layer rules, the representation each annotative
// entity shows, the view's annotation entries and the annotative defaults of
// new hatches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "canvas/CADCanvasAnnoScale.h"
#include "canvas/UndoRedo.h"
#include "core/ProcessSettings.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADScaleList.h"
#include "entities/Layer.h"
#include "tests/canvas/CanvasTestSupport.h"
#include "tests/support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

class CanvasAnnoScaleTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TFakeHost host;
  TCADCanvas canvas{&host};
  // An annotative hatch at "1:1" with pattern scale 2 on the given layer.
  TCADHatch* AddAnnotativeHatch(TLayer* Layer = nullptr) {
    auto hatch = std::make_unique<TCADHatch>(&canvas);
    hatch->SetExtra(&TDrawObject::TExtra::FillScale, 2.0);
    if (Layer != nullptr) hatch->SetLayer(Layer);
    hatch->MakeAnnotative("1:1", 1.0);
    TCADHatch* h = hatch.get();
    canvas.AddObject(std::move(hatch));
    return h;
  }
  static std::string Shown(const TDrawObject* E) {
    const TAnnoReps* reps = E->Extra().AnnoReps.get();
    return reps != nullptr ? reps->GetRep(reps->Current).ScaleName : std::string();
  }
};

TEST_F(CanvasAnnoScaleTest, ANewDrawingHasTheDefaultScalesAndOneToOne) {
  ASSERT_NE(canvas.GetScaleList(), nullptr);
  EXPECT_EQ(canvas.GetScaleList()->Count(), 13);
  EXPECT_EQ(canvas.DrawingVars->ScaleListRef, canvas.GetScaleList());
  std::string name;
  EXPECT_EQ(GetCurrentAnnoScaleName(canvas, name), 0);
  EXPECT_EQ(name, "1:1");
  EXPECT_EQ(GetAnnoScaleFactor(canvas, "1:100"), 100.0);
  EXPECT_EQ(GetAnnoScaleFactor(canvas, "nope"), 0.0);
  canvas.DrawingVars->CAnnoScale = "unlisted";
  EXPECT_EQ(GetCurrentAnnoScaleName(canvas, name), 0);
  EXPECT_EQ(name, "1:1");
  EXPECT_EQ(GetAnnoScaleDivisor(canvas), 1.0);
}

TEST_F(CanvasAnnoScaleTest, AChangeIsOneUndoStepAndEntitiesFollow) {
  ProcessSettings().AnnoAutoScale = 4;
  TCADHatch* hatch = AddAnnotativeHatch();
  std::string error;
  EXPECT_FALSE(SetCurrentAnnoScale(canvas, "1:7", error));
  EXPECT_EQ(error, "Scale \"1:7\" does not exist in the scale list.");
  const int undo = canvas.UndoManager->UndoCount();
  ASSERT_TRUE(SetCurrentAnnoScale(canvas, " 1:50 ", error));
  EXPECT_EQ(canvas.DrawingVars->CAnnoScale, "1:50");
  EXPECT_EQ(canvas.UndoManager->UndoCount(), undo + 1);
  EXPECT_EQ(canvas.UndoManager->UndoDescription(), "CANNOSCALE");
  EXPECT_EQ(Shown(hatch), "1:50");
  EXPECT_DOUBLE_EQ(hatch->Extra().FillScale, 100.0);
  EXPECT_DOUBLE_EQ(GetAnnoScaleDivisor(canvas), 1.0 / 50.0);
  // Setting it again records nothing.
  ASSERT_TRUE(SetCurrentAnnoScale(canvas, "1:50", error));
  EXPECT_EQ(canvas.UndoManager->UndoCount(), undo + 1);
  // Back to 1:1: the hatch shows its first representation again.
  ASSERT_TRUE(SetCurrentAnnoScale(canvas, "1:1", error));
  EXPECT_EQ(Shown(hatch), "1:1");
  EXPECT_DOUBLE_EQ(hatch->Extra().FillScale, 2.0);
  canvas.Undo();
  EXPECT_EQ(canvas.DrawingVars->CAnnoScale, "1:50");
  EXPECT_EQ(Shown(hatch), "1:50");
  canvas.Undo();
  EXPECT_EQ(canvas.DrawingVars->CAnnoScale, "1:1");
  EXPECT_EQ(hatch->Extra().AnnoReps->Count(), 1);  // the added scale went with the step
}

TEST_F(CanvasAnnoScaleTest, AnnoAutoScaleLayerRules) {
  struct Case {
    int Rule;
    bool Added;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}, Case{0, false}}) {
    TFakeHost h2;
    TCADCanvas drawing(&h2);
    TLayer* locked = drawing.GetOrCreateLayer("Locked");
    locked->SetLocked(true);
    auto hatch = std::make_unique<TCADHatch>(&drawing);
    hatch->SetLayer(locked);
    hatch->MakeAnnotative("1:1", 1.0);
    TCADHatch* e = hatch.get();
    drawing.AddObject(std::move(hatch));
    ProcessSettings().AnnoAutoScale = c.Rule;
    std::string error;
    ASSERT_TRUE(SetCurrentAnnoScale(drawing, "1:50", error));
    EXPECT_EQ(e->Extra().AnnoReps->IndexOf("1:50") >= 0, c.Added) << c.Rule;
  }
}

TEST_F(CanvasAnnoScaleTest, ViewEntriesAndInUse) {
  TViewportParams view;
  canvas.GetViewportParams(view);
  EXPECT_EQ(view.AnnoScaleName, "1:1");
  EXPECT_TRUE(view.AnnoAllVisible);
  std::string error;
  ASSERT_TRUE(SetCurrentAnnoScale(canvas, "1:100", error));
  canvas.DrawingVars->AnnoAllVisible = 0;
  canvas.GetViewportParams(view);
  EXPECT_EQ(view.AnnoScaleName, "1:100");
  EXPECT_FALSE(view.AnnoAllVisible);
  EXPECT_EQ(view.AnnoScaleFactor, 100.0);
  // CANNOSCALE and the entities' scales are in use.
  const TCADScaleList& list = *canvas.GetScaleList();
  EXPECT_TRUE(list.IsScaleInUse(list.IndexOf("1:100")));
  EXPECT_FALSE(list.IsScaleInUse(list.IndexOf("1:20")));
  AddAnnotativeHatch();
  EXPECT_TRUE(list.IsScaleInUse(list.IndexOf("1:1")));
  RenameAnnoScale(canvas, "1:100", "Site");
  EXPECT_EQ(canvas.DrawingVars->CAnnoScale, "Site");
}

TEST_F(CanvasAnnoScaleTest, NewHatchesFollowHpAnnotative) {
  std::string error;
  ASSERT_TRUE(SetCurrentAnnoScale(canvas, "1:20", error));
  auto plain = std::make_unique<TCADHatch>(&canvas);
  TCADHatch* p = plain.get();
  canvas.AddObject(std::move(plain));
  EXPECT_FALSE(p->HasAnnoReps());
  canvas.DrawingVars->HPAnnotative = true;
  auto hatch = std::make_unique<TCADHatch>(&canvas);
  hatch->SetExtra(&TDrawObject::TExtra::FillScale, 1.5);
  TCADHatch* h = hatch.get();
  canvas.AddObject(std::move(hatch));
  ASSERT_TRUE(h->HasAnnoReps());
  EXPECT_EQ(Shown(h), "1:20");
  // The pattern scale given is the paper size: the drawing shows it at 1:20.
  EXPECT_DOUBLE_EQ(h->Extra().FillScale, 30.0);
}

}  // namespace
}  // namespace velmo::test
