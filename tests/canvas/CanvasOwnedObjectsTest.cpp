// The canvas's own libraries and objects: a slot frees its object when it is
// replaced or emptied and when the canvas goes, as the class the object was
// handed over as, after the entities and drawing variables that refer to it.
#include "canvas/CanvasOwnedObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "canvas/CADCanvas.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "render/TextStyle.h"

namespace {

using velmo::test::TCountedEntity;
using velmo::test::TFakeHost;

// What a library saw of its canvas while it was freed.
struct TFreeing {
  std::string Name;
  const TCADDimStyleLibrary* InSlot;  // what the canvas's getter returned
  bool DrawingVarsGone;
  int EntitiesLeft;
};

// A dimension style library that records its freeing. The base class has no
// virtual destructor: this destructor runs only when the slot frees the
// object as the class it was handed over as.
class TRecordingDimStyles : public TCADDimStyleLibrary {
 public:
  TRecordingDimStyles(std::string AName, const TCADCanvas* ACanvas, std::vector<TFreeing>* ALog)
      : Name(std::move(AName)), Canvas(ACanvas), Log(ALog) {}
  ~TRecordingDimStyles() {
    Log->push_back({Name, Canvas->GetDimStyleLibrary(), Canvas->DrawingVars == nullptr, Canvas->Objects().Count()});
  }
  std::string Name;
  const TCADCanvas* Canvas;
  std::vector<TFreeing>* Log;
};

constexpr auto kDimStyles = &velmo::TCanvasOwnedObjects::DimStyleLibrary;

TEST(CanvasOwnedObjects, AReplacedObjectIsFreedAfterTheSlotHoldsTheNewOne) {
  std::vector<TFreeing> log;
  TFakeHost host;
  TCADCanvas canvas{&host};
  auto first = std::make_unique<TRecordingDimStyles>("first", &canvas, &log);
  const TCADDimStyleLibrary* firstPtr = first.get();
  canvas.SetOwnedObject<kDimStyles>(std::move(first));
  EXPECT_EQ(canvas.GetDimStyleLibrary(), firstPtr);
  EXPECT_TRUE(log.empty());  // the built-in library it replaced is a plain one

  auto second = std::make_unique<TRecordingDimStyles>("second", &canvas, &log);
  const TCADDimStyleLibrary* secondPtr = second.get();
  canvas.SetOwnedObject<kDimStyles>(std::move(second));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Name, "first");
  EXPECT_EQ(log[0].InSlot, secondPtr);
  EXPECT_EQ(canvas.GetDimStyleLibrary(), secondPtr);

  // An empty pointer empties the slot; what needs the library then does
  // nothing.
  canvas.SetOwnedObject<kDimStyles>(std::unique_ptr<TCADDimStyleLibrary>());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Name, "second");
  EXPECT_EQ(log[1].InSlot, nullptr);
  EXPECT_EQ(canvas.GetDimStyleLibrary(), nullptr);
  canvas.EnsureCurrentDimStyle(true);
  canvas.SyncCurrentDimStyle();
}

TEST(CanvasOwnedObjects, TheCanvasFreesItsObjectsAfterTheEntitiesAndDrawingVariables) {
  std::vector<TFreeing> log;
  {
    TFakeHost host;
    TCADCanvas canvas{&host};
    canvas.AddObject(std::make_unique<TCountedEntity>());
    canvas.AddObject(std::make_unique<TCountedEntity>());
    canvas.SetOwnedObject<kDimStyles>(std::make_unique<TRecordingDimStyles>("own", &canvas, &log));
    ASSERT_EQ(canvas.Objects().Count(), 2);
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Name, "own");
  EXPECT_EQ(log[0].InSlot, nullptr);
  EXPECT_TRUE(log[0].DrawingVarsGone);
  EXPECT_EQ(log[0].EntitiesLeft, 0);
}

TEST(CanvasOwnedObjects, AHostedCanvasReadsTheHostsCurrentLibrary) {
  std::vector<TFreeing> log;
  TFakeHost host;
  TCADCanvas model{&host};
  TCADCanvas layout{&host};
  const TCADDimStyleLibrary* ownOfLayout = layout.GetDimStyleLibrary();
  layout.SetHostCanvas(&model);
  auto replacement = std::make_unique<TRecordingDimStyles>("host's", &model, &log);
  const TCADDimStyleLibrary* replacementPtr = replacement.get();
  model.SetOwnedObject<kDimStyles>(std::move(replacement));
  EXPECT_EQ(layout.GetDimStyleLibrary(), replacementPtr);
  layout.SetHostCanvas(nullptr);
  EXPECT_EQ(layout.GetDimStyleLibrary(), ownOfLayout);
  EXPECT_NE(ownOfLayout, replacementPtr);
}

}  // namespace

namespace {

TEST(CanvasOwnedObjects, ANewDrawingHasTheBuiltInTextStyles) {
  TFakeHost host;
  TCADCanvas canvas{&host};
  const TCADTextStyleLibrary* styles = canvas.GetTextStyleLibrary();
  ASSERT_NE(styles, nullptr);
  ASSERT_EQ(styles->Count(), 5);
  EXPECT_EQ(styles->GetItem(0)->Name, "Standard");
  EXPECT_EQ(styles->GetItem(4)->Name, "Mono");
  // The view the canvas paints with carries them.
  TViewportParams view;
  canvas.GetViewportParams(view);
  EXPECT_EQ(view.TextStyles, styles);
}

}  // namespace
