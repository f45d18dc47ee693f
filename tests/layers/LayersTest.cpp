// The include rules hold in the source tree, and the checker finds each kind
// of broken rule in a small planted tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/LayerRules.h"
#include "support/TempDir.h"

namespace {

using velmo::layers::CheckTree;
using velmo::layers::Describe;
using velmo::layers::LayerOf;
using velmo::layers::TViolation;
using velmo::test::TempDir;

std::string Report(const std::vector<TViolation>& V) {
  std::string s;
  for (const TViolation& v : V) s += Describe(v) + "\n";
  return s;
}

TEST(Layers, TheSourceTreeKeepsEveryIncludeRule) {
  const std::vector<TViolation> found = CheckTree(velmo::test::SourceDir());
  EXPECT_TRUE(found.empty()) << found.size() << " broken include rules:\n" << Report(found);
}

TEST(Layers, EachFileTakesTheLayerOfItsFolder) {
  struct Case {
    const char* path;
    const char* folder;  // "" when the file is outside the layers
  } cases[] = {
      {"core/Geometry.h", "core"},
      {"render/HatchFill.cpp", "render"},
      {"render/qt/GLRC.cpp", "render/qt"},
      {"commands/draw/CmdLine.cpp", "commands"},
      {"tests/entities/LayerTest.cpp", "tests/entities"},
      {"tests/ui_gl/Main.cpp", "tests/ui_gl"},
      {"tests/support/TempDir.h", ""},
      {"scripts/install-deps.sh", ""},
      {"corefile.h", ""},
  };
  for (const Case& c : cases) {
    const auto layer = LayerOf(c.path);
    EXPECT_EQ(layer ? layer->Folder : std::string(), c.folder) << c.path;
  }
  // The order that decides.
  EXPECT_LT(LayerOf("core/a.h")->Rank, LayerOf("render/a.h")->Rank);
  EXPECT_LT(LayerOf("render/a.h")->Rank, LayerOf("entities/a.h")->Rank);
  EXPECT_LT(LayerOf("entities/a.h")->Rank, LayerOf("canvas/a.h")->Rank);
  EXPECT_LT(LayerOf("canvas/a.h")->Rank, LayerOf("formats/native/a.h")->Rank);
  EXPECT_LT(LayerOf("formats/native/a.h")->Rank, LayerOf("commands/a.h")->Rank);
  EXPECT_LT(LayerOf("commands/a.h")->Rank, LayerOf("render/qt/a.h")->Rank);
  EXPECT_LT(LayerOf("render/qt/a.h")->Rank, LayerOf("ui/a.h")->Rank);
  EXPECT_EQ(LayerOf("tests/canvas/a.cpp")->Rank, LayerOf("canvas/a.cpp")->Rank);
  EXPECT_TRUE(LayerOf("commands/a.h")->Model);
  EXPECT_FALSE(LayerOf("render/qt/a.h")->Model);
}

// A small tree of its own for each planted fault.
class PlantedTree : public ::testing::Test {
 protected:
  TempDir root;
  void Write(const std::string& Path, const std::string& Text) {
    std::filesystem::create_directories((root / Path).parent_path());
    velmo::test::WriteFileText(root / Path, Text);
  }
  void SetUp() override {
    Write("core/Geometry.h", "#pragma once\n#include <vector>\n");
    Write("entities/DrawObject.h", "#pragma once\n#include \"core/Geometry.h\"\n");
    Write("canvas/CADCanvas.h", "#pragma once\n#include \"entities/DrawObject.h\"\n");
    Write("ui/MainWindow.h", "#pragma once\n#include <QMainWindow>\n#include \"canvas/CADCanvas.h\"\n");
    Write("tests/support/Helper.h", "#pragma once\n#include \"canvas/CADCanvas.h\"\n");
    Write("tests/core/GeometryTest.cpp", "#include \"core/Geometry.h\"\n#include \"support/Helper.h\"\n");
  }
};

TEST_F(PlantedTree, ATreeThatKeepsTheRulesPasses) { EXPECT_EQ(Report(CheckTree(root.Path())), ""); }

TEST_F(PlantedTree, EachBrokenRuleIsNamedWithFileAndLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  } cases[] = {
      {"core/Stream.h", "#pragma once\n\n#include \"canvas/CADCanvas.h\"\n",
       "core/Stream.h:3: #include \"canvas/CADCanvas.h\": up: core includes canvas, a higher layer\n"},
      // Resolved beside the file first, as the compiler does.
      {"entities/Line.cpp", "#include \"../canvas/CADCanvas.h\"\n",
       "entities/Line.cpp:1: #include \"../canvas/CADCanvas.h\": up: entities includes canvas, a higher layer\n"},
      {"entities/Text.cpp", "  #  include <QString>\n",
       "entities/Text.cpp:1: #include \"QString\": Qt header in model code (entities)\n"},
      {"canvas/Paint.cpp", "#include <QtGui/QPainter>\n",
       "canvas/Paint.cpp:1: #include \"QtGui/QPainter\": Qt header in model code (canvas)\n"},
      {"canvas/Widget.cpp", "#include \"ui/MainWindow.h\"\n",
       "canvas/Widget.cpp:1: #include \"ui/MainWindow.h\": model code includes user-interface code (ui)\n"
       "canvas/Widget.cpp:1: #include \"ui/MainWindow.h\": up: canvas includes ui, a higher layer\n"},
      // A test of the entities needs no canvas.
      {"tests/entities/LineTest.cpp", "#include \"canvas/CADCanvas.h\"\n",
       "tests/entities/LineTest.cpp:1: #include \"canvas/CADCanvas.h\": up: tests/entities includes canvas, a "
       "higher layer\n"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    EXPECT_EQ(Report(CheckTree(root.Path())), c.expected) << c.file;
    std::filesystem::remove(root / c.file);
  }
}

TEST_F(PlantedTree, FoldersOfOneLayerThatIncludeEachOtherAreACycle) {
  Write("commands/framework/Registry.h", "#pragma once\n#include \"core/Geometry.h\"\n");
  Write("commands/framework/Registry.cpp", "#include \"commands/framework/Registry.h\"\n#include \"commands/draw/Line.h\"\n");
  Write("commands/draw/Line.h", "#pragma once\n#include \"commands/framework/Registry.h\"\n");
  EXPECT_EQ(Report(CheckTree(root.Path())),
            "commands/draw/Line.h:2: #include \"commands/framework/Registry.h\": folders include each other: "
            "commands/draw -> commands/framework\n"
            "commands/framework/Registry.cpp:2: #include \"commands/draw/Line.h\": folders include each other: "
            "commands/framework -> commands/draw\n");
  // One way only is fine.
  Write("commands/framework/Registry.cpp", "#include \"commands/framework/Registry.h\"\n");
  EXPECT_EQ(Report(CheckTree(root.Path())), "");
}

TEST_F(PlantedTree, NamesThatResolveToNoFileOfTheTreeAreNotJudged) {
  // Generated or system headers written with quotes.
  Write("core/Stream.cpp", "#include \"moc_Stream.cpp\"\n#include \"canvas/Missing.h\"\n");
  EXPECT_EQ(Report(CheckTree(root.Path())), "");
}

}  // namespace
