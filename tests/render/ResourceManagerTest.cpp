// The resource manager over support folders made for each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::TempDir;
using velmo::test::WriteFileText;

void Write(const fs::path& P, const std::string& Text) {
  fs::create_directories(P.parent_path());
  WriteFileText(P, Text);
}

// A minimal SHX file with one shape.
std::string OneShapeShx() {
  std::string s = "shapes\x1a";
  s += std::string("\0\0\0\0\x01\0\x01\0\x04\0", 10);
  s += std::string("A\0\x01\0", 4);
  return s;
}

TEST(SupportPathScanner, FirstFolderWinsAndResultIsSorted) {
  TempDir dir;
  Write(dir / "one/acad.pat", "*A,one\n0,0,0,0,1\n");
  Write(dir / "two/ACAD.PAT", "*A,two\n0,0,0,0,2\n");
  Write(dir / "two/brick.pat", "*BRICK,b\n0,0,0,0,1\n");
  Write(dir / "two/notes.txt", "x");
  fs::create_directories(dir / "two/folder.pat");
  TSupportPathScanner s;
  s.Paths = {(dir / "missing").string(), (dir / "one").string(), (dir / "two").string()};
  EXPECT_EQ(s.FindFiles("PAT"), (std::vector<std::string>{(dir / "one/acad.pat").string(),
                                                          (dir / "two/brick.pat").string()}));
  s.AddDefaultPaths("/opt/velmo");
  EXPECT_EQ(s.Paths, (std::vector<std::string>{"/opt/velmo/resources/linetypes", "/opt/velmo/resources/hatch",
                                               "/opt/velmo/resources/plotstyles", "/opt/velmo/resources/fonts"}));
}

TEST(ResourceManager, BadFilesAreReportedByNameAndTheRestLoads) {
  TempDir dir;
  const fs::path support = dir / "support";
  Write(support / "a.lin", "*GOOD,Good\nA,1,-1\n");
  Write(support / "b.lin", "this is not a linetype file\n");
  Write(support / "c.pat", "*P,Pattern\n0,0,0,0,1\n");
  Write(support / "d.pat", "garbage, garbage\n");
  Write(support / "e.shx", OneShapeShx());
  Write(support / "f.shx", "not a shape file at all");
  Write(support / "g.ctb", "");
  // A file that exists but cannot be read (reading it fails with an error).
  fs::create_symlink("/proc/self/mem", support / "broken.lin");
  TResourceManager m;
  m.Scanner->Paths = {support.string()};
  m.Initialize(dir.Path().string());
  std::vector<std::string> reported;
  for (const TResourceProblem& p : m.Problems) reported.push_back(fs::path(p.Path).filename().string());
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{"b.lin", "broken.lin", "d.pat", "f.shx"}));
  EXPECT_NE(m.LinetypeRegistry->Find("GOOD", -1), nullptr);
  EXPECT_NE(m.HatchRegistry->Find("P", -1), nullptr);
  EXPECT_EQ(m.SHXFontRegistry->Fonts.at("E")->ShapeCount(), 1);
  EXPECT_EQ(m.PlotStyleRegistry->Styles, (std::vector<std::string>{"G=" + (support / "g.ctb").string()}));
  // The default folders are not searched once support paths are set.
  EXPECT_EQ(m.Scanner->Paths.size(), 1u);
  EXPECT_EQ(m.KitsPath, dir.Path().string() + "/resources/kits");
}

TEST(ResourceManager, DefaultFoldersKitsAndRescan) {
  TempDir dir;
  Write(dir / "resources/linetypes/velmo.lin", "*DASHED,Metric\nA,12.7,-6.35\n");
  Write(dir / "resources/hatch/brick.pat", "*BRICK,Brick\n0,0,0,0,.25\n");
  Write(dir / "resources/fonts/romans.shx", OneShapeShx());
  Write(dir / "resources/fonts/standard.shx", OneShapeShx());
  // A kit's linetype file of the same name as a search-path file is not
  // loaded; a kit's own file is.
  Write(dir / "resources/kits/roads/linetypes/velmo.lin", "*KITDASH,Kit\nA,1,-1\n");
  Write(dir / "resources/kits/roads/linetypes/roads.lin", "*KERB,Kerb\nA,2,-1\n");
  TResourceManager m;
  m.Initialize(dir.Path().string());
  EXPECT_TRUE(m.Problems.empty());
  EXPECT_EQ(m.LinetypeRegistry->Find("KITDASH", -1), nullptr);
  EXPECT_NE(m.LinetypeRegistry->Find("KERB", -1), nullptr);
  EXPECT_NE(m.LinetypeRegistry->Find("Continuous", -1), nullptr);
  EXPECT_NE(m.HatchRegistry->FindForMeasurement("BRICK", 1), nullptr);
  // Text styles: the built-ins, and one per SHX font whose name is not one.
  const TTextStyleRegistry& styles = *m.TextStyleRegistry;
  EXPECT_DOUBLE_EQ(styles.Styles.at("STANDARD")->Height, 2.5);
  EXPECT_EQ(styles.Styles.at("STANDARD")->FontName, "Arial");
  EXPECT_FALSE(styles.Styles.at("STANDARD")->IsSHX);
  EXPECT_TRUE(styles.Styles.at("TITLE")->Bold);
  EXPECT_EQ(styles.Styles.at("MONO")->FontName, "Courier New");
  EXPECT_EQ(styles.Styles.at("ROMANS")->FontName, "ROMANS");
  EXPECT_EQ(styles.Styles.at("ROMANS")->Description, "SHX font style");
  EXPECT_EQ(styles.Styles.size(), 6u);  // standard.shx gives no style of its own
  // A rescan after the folders changed loads the new files and forgets the
  // old ones.
  Write(dir / "elsewhere/site.lin", "*SITE,Site\nA,1,-1\n");
  m.Scanner->Paths = {(dir / "elsewhere").string()};
  const std::int32_t generation = m.Generation;
  m.Rescan();
  EXPECT_GT(m.Generation, generation);
  EXPECT_NE(m.LinetypeRegistry->Find("SITE", -1), nullptr);
  EXPECT_EQ(m.LinetypeRegistry->Find("DASHED", -1), nullptr);
  EXPECT_EQ(m.HatchRegistry->FindForMeasurement("BRICK", 1), nullptr);
  EXPECT_NE(m.HatchRegistry->Find("ANSI31", 1), nullptr);  // the built-ins come back
  EXPECT_EQ(m.SHXFontRegistry->Fonts.size(), 0u);
}

TEST(ResourceManager, ScopeInstallsTheDrawingResourceServices) {
  EXPECT_EQ(ResourceManager, nullptr);
  EXPECT_EQ(ShapeRegistry, nullptr);
  EXPECT_EQ(SHXFontCache, nullptr);
  {
    velmo::TResourceManagerScope scope;
    EXPECT_EQ(ResourceManager, &scope.Manager());
    EXPECT_EQ(ShapeRegistry, &scope.Shapes());
    EXPECT_EQ(SHXFontCache, &scope.Fonts());
  }
  EXPECT_EQ(ResourceManager, nullptr);
  EXPECT_EQ(ShapeRegistry, nullptr);
  EXPECT_EQ(SHXFontCache, nullptr);
}

}  // namespace
