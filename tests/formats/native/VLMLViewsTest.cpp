// The scale list, named views and viewport configurations of the native
// document head: what is written, the read defaults, and a whole drawing
// saved and reopened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "VLMLDrawingSupport.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADScaleList.h"
#include "formats/native/VLMLViews.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::TempDir;
using vlmltest::NativeCodecTest;

class NativeViewsTest : public NativeCodecTest {};

TCADNamedView RichView() {
  TCADNamedView v;
  v.Name = "Site, north";
  v.Category = "Plans";
  v.CenterX = 12.5;
  v.CenterY = -3.25;
  v.Width = 40;
  v.Height = 30;
  v.Twist = 0.5;
  v.HasUcs = true;
  v.UcsOrigin = {1, 2, 3};
  v.UcsXAxis = {0, 1, 0};
  v.UcsYAxis = {-1, 0, 0};
  v.UcsElevation = 4;
  v.UcsOrthoType = 2;
  v.HasCamera = true;
  v.CamAzimuth = 315;
  v.CamElevation = 30;
  v.CamTarget = {5, 6, 7};
  v.Perspective = true;
  v.LensLength = 50;
  v.HasVisualStyle = true;
  v.VisualStyle = 3;
  v.HasLiveSection = true;
  v.LiveSection = "Cut A";
  v.HasLayerSnapshot = true;
  v.LayerSnapshot = {{"0", true, false, false, true}, {"Walls", false, true, true, false}};
  return v;
}

TEST_F(NativeViewsTest, SaveAndReopenKeepsEveryTable) {
  TempDir dir;
  const fs::path file = dir / "views.vlxml";
  Canvas.DrawingVars->GetNamedViews().AddOrReplace(RichView());
  Canvas.DrawingVars->GetNamedViews().Add("Paper", true, 1, 2, 3, 4, 0);
  Canvas.DrawingVars->GetVPortConfigs().Add("Two", {{0, 0, 0.5, 1, 10, 20, 30, 0.1}, {0.5, 0, 1, 1, 0, 0, 5, 0}});
  TCADScaleList& scales = *Canvas.GetScaleList();
  scales.Clear();
  scales.Add("1:25", 1, 25);
  scales.Add("Detail", 5, 1);
  Canvas.DrawingVars->CAnnoScale = "1:25";
  SaveVLMLFile(Canvas, file.string());

  TCADCanvas reopened;
  LoadVLMLFile(reopened, file.string());
  const TCADNamedViewList& views = reopened.DrawingVars->GetNamedViews();
  ASSERT_EQ(views.Count(), 2);
  EXPECT_EQ(views.Views[0], RichView());
  EXPECT_TRUE(views.Views[1].PaperSpace);
  EXPECT_FALSE(views.Views[1].HasUcs || views.Views[1].HasCamera || views.Views[1].HasVisualStyle);
  EXPECT_EQ(reopened.DrawingVars->GetVPortConfigs().Configs, Canvas.DrawingVars->GetVPortConfigs().Configs);
  EXPECT_EQ(reopened.GetScaleList()->GetAll(), scales.GetAll());
  EXPECT_EQ(reopened.DrawingVars->CAnnoScale, "1:25");
}

TEST_F(NativeViewsTest, EmptyTablesAndReadDefaults) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("VLMLDocument");
  Canvas.GetScaleList()->Clear();
  velmo::WriteScaleList(root, Canvas);
  velmo::WriteNamedViews(root, Canvas);
  velmo::WriteViewportConfigs(root, Canvas);
  // The scale list is always written, the others only when not empty.
  ASSERT_TRUE(root.child("ScaleList"));
  EXPECT_FALSE(root.child("ScaleList").first_child());
  EXPECT_FALSE(root.child("NamedViews"));
  EXPECT_FALSE(root.child("ViewportConfigs"));
  TCADCanvas other;
  velmo::ReadScaleList(root, other);
  EXPECT_EQ(other.GetScaleList()->Count(), 0);
  // Without the section a drawing keeps the default scales.
  pugi::xml_document bare;
  velmo::ReadScaleList(bare.append_child("VLMLDocument"), other);
  EXPECT_EQ(other.GetScaleList()->Count(), 13);

  pugi::xml_document in;
  ASSERT_TRUE(in.load_string(R"(<VLMLDocument>
    <ScaleList><Scale name="Only"/></ScaleList>
    <NamedViews>
      <View centerX="1"/>
      <View name="A" width="1"/>
      <View name="A" width="2" layerSnapshot="true"/>
    </NamedViews>
    <ViewportConfigs>
      <Config name="T"><Tile/><Tile/></Config>
      <Config name="T"><Tile x1="0.5"/></Config>
      <Config name=""><Tile/></Config>
      <Config name="NoTiles"/>
    </ViewportConfigs></VLMLDocument>)"));
  TCADCanvas read;
  velmo::ReadScaleList(in.document_element(), read);
  velmo::ReadNamedViews(in.document_element(), read);
  velmo::ReadViewportConfigs(in.document_element(), read);
  ASSERT_EQ(read.GetScaleList()->Count(), 1);
  EXPECT_EQ(read.GetScaleList()->GetScale(0), (TCADScale{"Only", 1, 1}));
  const TCADNamedViewList& views = read.DrawingVars->GetNamedViews();
  ASSERT_EQ(views.Count(), 1);
  EXPECT_EQ(views.Views[0].Width, 2);
  EXPECT_TRUE(views.Views[0].HasLayerSnapshot);
  EXPECT_TRUE(views.Views[0].LayerSnapshot.empty());
  const TCADVPortConfigList& configs = read.DrawingVars->GetVPortConfigs();
  ASSERT_EQ(configs.Count(), 2);
  ASSERT_EQ(configs.Configs[0].Tiles.size(), 2u);
  EXPECT_EQ(configs.Configs[0].Tiles[0], (TCADVPortTile{0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(configs.Configs[1].Tiles[0].X1, 0.5);
}

}  // namespace
