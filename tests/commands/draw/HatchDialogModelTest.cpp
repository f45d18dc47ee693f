// What the Hatch dialog and the pattern browser show and hand back, without
// their windows: start values, numbers that do not parse, the typed pattern
// name, the tile layout and the point parser.
#include "commands/draw/HatchDialogModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "render/ResourceManager.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

class HatchDialogModelTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TResourceManagerScope resources;
  void SetUp() override { resources.Manager().HatchRegistry->AddBuiltins(); }
};

TEST_F(HatchDialogModelTest, StartsFromTheRememberedSettings) {
  TLastHatchSettings& s = ProcessSettings().LastHatchSettings;
  s.PatternName = "dots";
  s.Scale = 2.5;
  s.IslandMode = 2;
  s.DrawOrder = 7;  // out of range: no item
  s.Color = 0x00FF00;
  THatchDialogModel m(1);
  EXPECT_EQ(m.PatternNames, (std::vector<std::string>{"SOLID", "ANSI31", "ANSI37", "DOTS"}));
  EXPECT_EQ(m.PatternIndex, 3);
  EXPECT_EQ(m.PatternText, "DOTS");
  EXPECT_EQ(m.ScaleText, "2.500000");
  EXPECT_EQ(m.IslandIndex, 2);
  EXPECT_EQ(m.DrawOrderIndex, -1);
  EXPECT_EQ(m.ColorCaption(), "");
  EXPECT_EQ(m.SampleColor(), 0x00FF00);
  s.PatternName = "NOSUCH";
  EXPECT_EQ(THatchDialogModel(1).PatternIndex, 0);  // the first name
}

TEST_F(HatchDialogModelTest, GetSettingsReadsTheFieldsWithTheirDefaults) {
  ProcessSettings().LastHatchSettings.SeparateHatches = true;
  THatchDialogModel m(1);
  struct Case {
    const char *Scale, *Angle, *Gap;
    double WantScale, WantAngle, WantGap;
  } cases[] = {
      {"3", "45", "0.5", 3, 45, 0.5},
      {"x", "", "tight", 1, 0, 0.01},
  };
  for (const Case& c : cases) {
    m.ScaleText = c.Scale;
    m.AngleText = c.Angle;
    m.GapTolText = c.Gap;
    TLastHatchSettings s;
    m.GetSettings(s);
    EXPECT_EQ(s.Scale, c.WantScale) << c.Scale;
    EXPECT_EQ(s.Angle, c.WantAngle) << c.Angle;
    EXPECT_EQ(s.GapTolerance, c.WantGap) << c.Gap;
    EXPECT_TRUE(s.SeparateHatches);  // kept, the dialog has no field for it
    EXPECT_EQ(ProcessSettings().LastHatchSettings, s);
  }
}

TEST_F(HatchDialogModelTest, PatternTextAndSelection) {
  THatchDialogModel m(1);
  m.SetPatternText(" dots ");
  EXPECT_EQ(m.PatternIndex, 3);
  EXPECT_EQ(m.ChosenPatternName(), "DOTS");
  m.SetPatternText(" brickwork ");
  EXPECT_EQ(m.PatternIndex, -1);
  EXPECT_EQ(m.ChosenPatternName(), "brickwork");  // a typed name is never lost
  EXPECT_FALSE(m.SelectPattern("brickwork"));
  EXPECT_TRUE(m.SelectPattern("solid"));
  EXPECT_EQ(m.ChosenPatternName(), "SOLID");
}

TEST_F(HatchDialogModelTest, PatternSamples) {
  EXPECT_TRUE(PatternSample("solid", 1, 80, 40).Solid);
  const TPatternSample lines = PatternSample("ANSI31", 1, 80, 40);
  EXPECT_FALSE(lines.Solid);
  ASSERT_FALSE(lines.Segments.empty());
  for (const THatchSegment& s : lines.Segments)
    for (double v : {s.X1, s.X2}) EXPECT_TRUE(v >= 2 - 1e-9 && v <= 78 + 1e-9) << v;
  EXPECT_GT(PatternSample("DOTS", 1, 80, 40).Segments.size(), 100u);  // dots at scale 1
  EXPECT_TRUE(PatternSample("NOSUCH", 1, 80, 40).Segments.empty());
  EXPECT_TRUE(PatternSample("ANSI31", 1, 4, 4).Segments.empty());
}

TEST_F(HatchDialogModelTest, ALargePatternIsSampledSmaller) {
  TempDir dir;
  WriteFileText(dir / "big.pat", "*BIG,Blocks of 200\n0,0,0,0,200\n90,0,0,0,200\n");
  const std::string path = (dir / "big.pat").string();
  resources.Manager().HatchRegistry->LoadFiles(std::span<const std::string>(&path, 1));
  const TPatternSample big = PatternSample("BIG", 1, 56, 56);
  double length = 0.0;
  for (const THatchSegment& s : big.Segments) length += std::hypot(s.X2 - s.X1, s.Y2 - s.Y1);
  EXPECT_GE(length, 2 * 52.0);  // not the empty square of scale 1
}

TEST_F(HatchDialogModelTest, BrowserTiles) {
  THatchPatternBrowserModel b(1);
  ASSERT_EQ(b.Names.size(), 4u);
  EXPECT_EQ(b.Columns(480), 7);
  EXPECT_EQ(b.Columns(40), 1);  // narrower than one tile: still one column
  EXPECT_EQ(b.TileRect(0, 480), (TTileRect{8, 8, 56, 56}));
  EXPECT_EQ(b.TileRect(8, 480), (TTileRect{72, 88, 56, 56}));
  EXPECT_EQ(b.LabelRect(0, 480).Top, 66);
  EXPECT_EQ(b.SelectionCaption(), "Selected: (none)");
  b.ClickTile(9);  // outside the list
  EXPECT_EQ(b.SelectedName, "");
  b.ClickTile(1);
  EXPECT_EQ(b.SelectionCaption(), "Selected: ANSI31");
  EXPECT_EQ(BrowseHatchPattern(1), "");  // no window registered
}

TEST(TryParseXYZTest, Table) {
  struct Case {
    const char* Text;
    bool Ok;
    TPoint3D P;
  } cases[] = {
      {"3,4", true, {3, 4, 0}},  {"3,4,5", true, {3, 4, 5}}, {"3,4,x", true, {3, 4, 0}},
      {"3,4,5,6", true, {3, 4, 5}}, {"3", false, {9, 9, 9}},  {"x,4", false, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    TPoint3D p{9, 9, 9};
    EXPECT_EQ(TryParseXYZ(c.Text, p), c.Ok) << c.Text;
    EXPECT_EQ(p, c.P) << c.Text;
  }
}

}  // namespace
}  // namespace velmo::test
