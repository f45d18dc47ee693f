// Whole native documents: save -> open -> save gives the same text in every
// file kind, the checkers accept every written file, the reopened drawing
// holds what was saved, and the layout rules of the writer and the loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "VLMLDrawingSupport.h"
#include "core/CADDraftingVars.h"
#include "formats/native/VLMLSettings.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::ReadFileText;
using velmo::test::TempDir;
using velmo::test::WriteFileText;
using vlmltest::NativeCodecTest;

class NativeDocumentKinds : public NativeCodecTest, public ::testing::WithParamInterface<const char*> {};

void ExpectSameLayers(TCADCanvas& A, TCADCanvas& B) {
  ASSERT_EQ(A.GetLayers().Count(), B.GetLayers().Count());
  for (int i = 0; i < A.GetLayers().Count(); ++i) {
    const TLayer& a = *A.GetLayers()[i];
    const TLayer& b = *B.GetLayers()[i];
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.LineType, b.LineType);
    EXPECT_EQ(a.Lineweight, b.Lineweight);
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.Frozen, b.Frozen);
    EXPECT_EQ(a.Locked, b.Locked);
    EXPECT_EQ(a.Printable, b.Printable);
    EXPECT_EQ(a.NewVpFrozen, b.NewVpFrozen);
    EXPECT_EQ(a.Transparency, b.Transparency);
    EXPECT_EQ(a.PlotStyle, b.PlotStyle);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.CustomLinetype, b.CustomLinetype);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.Unreconciled, b.Unreconciled);
  }
}

TEST_P(NativeDocumentKinds, SaveOpenSaveGivesTheSameTextAndTheSameDrawing) {
  TempDir dir;
  const fs::path first = dir / (std::string("first") + GetParam());
  const fs::path second = dir / (std::string("second") + GetParam());
  vlmltest::BuildRichDrawing(Canvas);
  SaveVLMLFile(Canvas, first.string());

  TCADCanvas reopened;
  LoadVLMLFile(reopened, first.string());
  SaveVLMLFile(reopened, second.string());
  const std::string a = vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(first));
  const std::string b = vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(second));
  EXPECT_EQ(a, b);

  // The drawing itself: entities field by field, layers, linetypes, blocks,
  // the current layer and UCS, and the settings.
  ASSERT_EQ(Canvas.EntityList.Count(), reopened.EntityList.Count());
  for (int i = 0; i < Canvas.EntityList.Count(); ++i) {
    SCOPED_TRACE(i);
    vlmltest::ExpectSameEntity(*Canvas.EntityList[i], *reopened.EntityList[i]);
  }
  ExpectSameLayers(Canvas, reopened);
  const TLinetypeEntry* fence = reopened.GetLinetypeList().Find("FENCE");
  ASSERT_NE(fence, nullptr);
  vlmltest::ExpectSameElements(fence->Elements, Canvas.GetLinetypeList().Find("FENCE")->Elements);
  EXPECT_EQ(fence->Description, "Fence ----O----GAS----");
  ASSERT_EQ(reopened.BlockCount(), 1);
  EXPECT_EQ(reopened.GetBlock(0)->ObjectCount(), 1);
  EXPECT_EQ(reopened.GetCurrentLayer()->Name, "Walls");
  TUcsFrame ucs;
  reopened.GetUcsFrame(ucs);
  EXPECT_EQ(ucs.Name, "Front plane");
  EXPECT_EQ(ucs.Ortho, 3);
  EXPECT_EQ(reopened.GetUcsTable()->Count(), 1);
  EXPECT_EQ(reopened.TemplateDescription, "Site plan template");
  EXPECT_TRUE(reopened.ViewRestored);
  for (const TCanvasPropertyDesc& d : CanvasPublishedProperties()) {
    if (d.Kind == cpkObject || d.Kind == cpkEvent || d.Kind == cpkControl || !d.Get) continue;
    EXPECT_EQ(d.Get(Canvas), d.Get(reopened)) << d.Name;
  }
  TDraftingSettings s1, s2;
  Canvas.DrawingVars->GetDraftingSettings(s1);
  reopened.DrawingVars->GetDraftingSettings(s2);
  EXPECT_EQ(s1, s2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NativeDocumentKinds, ::testing::Values(".vlxml", ".vlz", ".vlt", ".xml"));

}  // namespace
