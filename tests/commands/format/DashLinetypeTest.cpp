// -LINETYPE with typed file names (FILEDIA 0): listing a file, loading with
// patterns and the reload question, creating a definition in a file, setting
// the current linetype, and one undo step for a whole run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/format/CmdDashLinetype.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "render/Linetype.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kDefault = 0x20000000;
const std::string kOptions = "Enter an option [?/Create/Load/Set]:";

class DashLinetypeTest : public ::testing::Test {
 protected:
  TProcessSettingsScope restore;
  TempDir dir;
  TCommandTestHarness h;

  void TearDown() override { DrawingFileNameProc = nullptr; }
  void SetUp() override {
    ProcessSettings().FileDia = 0;
    // The drawing lives in the temporary folder: bare file names are found
    // there first.
    const std::string drawing = (dir / "drawing.vlxml").string();
    DrawingFileNameProc = [drawing](TCADCanvas*) { return drawing; };
    Write("shapes.lin",
          "; test linetypes\n*DASHX,Dash x\nA,.5,-.25\n*DASHY,Dash y\nA,1,-.5\n*FENCE,Fence\nA,.25,-.1,0,-.1\n"
          "*Continuous,From the file\nA,0\n");
    h.MarkHistory();
  }
  void Write(const std::string& Name, const std::string& Text) { std::ofstream((dir / Name).string()) << Text; }
  std::string Read(const std::string& Name) {
    std::ifstream in((dir / Name).string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TLinetypeEntry* Find(const std::string& Name) { return h.Canvas.GetLinetypeList().Find(Name); }
};

TEST_F(DashLinetypeTest, ListsTheLinetypesOfAFile) {
  h.Script({
      {"-LINETYPE", kOptions},
      {"?", "Enter name of linetype file to list <velmo.lin>:"},
      {"nothere", "Enter name of linetype file to list <velmo.lin>:"},
      {"shapes", kOptions},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Current line type:  \"ByLayer\"", kDefault));
  EXPECT_TRUE(h.HasMessage("Cannot find linetype file \"nothere\".", kRed));
  EXPECT_TRUE(h.HasMessage("Linetypes defined in file " + (dir / "shapes.lin").string() + ":", kDefault));
  EXPECT_TRUE(h.HasMessage("  Name               Description", kDefault));
  EXPECT_TRUE(h.HasMessage("  ------------------ ----------------------------------------", kDefault));
  EXPECT_TRUE(h.HasMessage("  FENCE              Fence", kDefault));
}

TEST_F(DashLinetypeTest, LoadsWithPatternsAndAsksBeforeReloading) {
  const int undoBefore = h.UndoCount();
  h.Script({
      {"-LINETYPE", kOptions},
      {"L", "Enter linetype(s) to load:"},
      {"dash*", "Enter name of linetype file to search <velmo.lin>:"},
      {"shapes.lin", kOptions},
      {"L", "Enter linetype(s) to load:"},
      {"DASH*,C*", "Enter name of linetype file to search <velmo.lin>:"},
      {"shapes", "Linetype \"DASHX\" is already loaded.  Reload it? [Yes/No] <Yes>:"},
      {"maybe", "Linetype \"DASHX\" is already loaded.  Reload it? [Yes/No] <Yes>:"},
      {"", "Linetype \"DASHY\" is already loaded.  Reload it? [Yes/No] <Yes>:"},
      {"N", kOptions},
      {"L", "Enter linetype(s) to load:"},
      {"ZZZ", "Enter name of linetype file to search <velmo.lin>:"},
      {"shapes", kOptions},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("Linetype \"DASHX\" loaded.", kDefault));
  EXPECT_TRUE(h.HasMessage("Linetype \"DASHY\" loaded.", kDefault));
  EXPECT_TRUE(h.HasMessage("Linetype \"DASHX\" reloaded.", kDefault));
  EXPECT_FALSE(h.HasMessage("Linetype \"DASHY\" reloaded."));
  EXPECT_TRUE(h.HasMessage("No matching linetype found in file shapes.lin.", kRed));
  ASSERT_NE(Find("DASHX"), nullptr);
  EXPECT_EQ(Find("DASHX")->Description, "Dash x");
  EXPECT_EQ(Find("DASHY")->DashCount, 2);
  // The drawing's own Continuous was matched by C* and left alone.
  EXPECT_EQ(Find("Continuous")->Description, "Solid line");
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "-LINETYPE");
  h.Canvas.Undo();
  EXPECT_EQ(Find("DASHX"), nullptr);
  EXPECT_EQ(Find("DASHY"), nullptr);
  h.Canvas.Redo();
  EXPECT_NE(Find("DASHY"), nullptr);
}

// An undone load keeps a linetype that something uses meanwhile.
TEST_F(DashLinetypeTest, UndoKeepsALinetypeInUse) {
  h.Script({
      {"-LINETYPE", kOptions},
      {"L", "Enter linetype(s) to load:"},
      {"FENCE", "Enter name of linetype file to search <velmo.lin>:"},
      {"shapes", kOptions},
      {"", "Command:"},
  });
  h.Canvas.FindLayer("0")->CustomLinetype = "FENCE";
  h.Canvas.Undo();
  EXPECT_NE(Find("FENCE"), nullptr);
}

TEST_F(DashLinetypeTest, CreatesDefinitionsInAFile) {
  const std::string description47(47, 'd');
  h.Script({
      {"-LINETYPE", kOptions},
      {"C", "Enter name of linetype to create:"},
      {"Bad*Name", "Enter name of linetype to create:"},
      {"MyLine", "Enter name of linetype file to create or append to:"},
      {"mine", "Descriptive text:"},
      {std::string(48, 'd'), "Descriptive text:"},
      {description47, "A,"},
      {"-0.5,0.25", "A,"},
      {"1", "A,"},
      {"A,0.5,-0.25", kOptions},
      {"C", "Enter name of linetype to create:"},
      {"Second", "Enter name of linetype file to create or append to:"},
      {"mine", "Descriptive text:"},
      {"Two", "A,"},
      {"0.5,-0.25,0", kOptions},
      {"C", "Enter name of linetype to create:"},
      {"MyLine", "Enter name of linetype file to create or append to:"},
      {"mine", kOptions},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("\"Bad*Name\" is not a valid linetype name.", kRed));
  EXPECT_TRUE(h.HasMessage("The description can have at most 47 characters.", kRed));
  EXPECT_TRUE(h.HasMessage(
      "Invalid linetype pattern: dashes are positive, gaps negative and dots 0, starting with a dash or a dot.", kRed));
  EXPECT_TRUE(h.HasMessage("New definition written to file " + (dir / "mine.lin").string() + ".", kDefault));
  EXPECT_TRUE(h.HasMessage("Linetype \"MyLine\" already exists in mine.lin.", kRed));
  EXPECT_EQ(Read("mine.lin"), "*MyLine," + description47 + "\nA,0.5,-0.25\n*Second,Two\nA,0.5,-0.25,0\n");
  // The drawing's table is not changed by Create.
  EXPECT_EQ(Find("MyLine"), nullptr);
}

TEST_F(DashLinetypeTest, SetsTheCurrentLinetype) {
  h.Script({
      {"-LINETYPE", kOptions},
      {"S", "Specify linetype name or [?] <ByLayer>:"},
      {"?", "Enter linetype(s) to list <*>:"},
      {"D*", "Specify linetype name or [?] <ByLayer>:"},
      {"dashed", kOptions},
      {"S", "Specify linetype name or [?] <DASHED>:"},
      {"byblock", kOptions},
      {"S", "Specify linetype name or [?] <ByBlock>:"},
      {"wiggly", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("  \"DashDot\"          ", kDefault));
  EXPECT_FALSE(h.HasMessage("  \"Hidden\"           "));
  EXPECT_TRUE(h.HasMessage("Linetype \"WIGGLY\" not found in the drawing or in velmo.lin.", kRed));
  EXPECT_EQ(h.Canvas.DrawingVars->GetCurrentLinetypeName(), "ByBlock");
  // The run is one step: undone, the current linetype is ByLayer again.
  h.Canvas.Undo();
  EXPECT_EQ(h.Canvas.DrawingVars->GetCurrentLinetypeName(), "ByLayer");
}

TEST_F(DashLinetypeTest, ResolvesTypedFileNames) {
  std::string path;
  EXPECT_TRUE(ResolveLinetypeFile(&h.Canvas, "\"shapes\"", true, path));
  EXPECT_EQ(path, (dir / "shapes.lin").string());
  EXPECT_FALSE(ResolveLinetypeFile(&h.Canvas, "absent", true, path));
  EXPECT_TRUE(ResolveLinetypeFile(&h.Canvas, "absent", false, path));
  EXPECT_EQ(path, (dir / "absent.lin").string());
  EXPECT_TRUE(ResolveLinetypeFile(&h.Canvas, (dir / "sub/x.lin").string(), false, path));
  EXPECT_FALSE(ResolveLinetypeFile(&h.Canvas, (dir / "sub/x.lin").string(), true, path));
}

}  // namespace
}  // namespace velmo::test
