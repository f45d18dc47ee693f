// Drawing templates: recognition by extension, saving and loading a ".vlt"
// (description and undo history reset on load, the measurement kept), the
// errors of loading and saving, the information read from a template's
// head, listing two folders, and the choice of the default template; the
// committed built-in default template loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "entities/CADLine.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/DrawingTemplate.h"
#include "formats/native/VLMLDocument.h"
#include "support/TempDir.h"

namespace {

using velmo::test::TempDir;
namespace fs = std::filesystem;

class DrawingTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreEntityClasses();
    RegisterNativeDrawingFiles();
  }
  TempDir dir;

  // A template (or drawing) file written by the program's writer.
  std::string Write(const std::string& Name, const std::string& Description, int Measurement) {
    TCADCanvas c;
    c.TemplateDescription = Description;
    c.SetMeasurement(Measurement);
    const std::string path = (dir / Name).string();
    SaveVLMLFile(c, path);
    return path;
  }
  std::string Message(const std::function<void()>& Action) {
    try {
      Action();
    } catch (const EDrawingTemplateError& e) {
      return e.what();
    }
    return "(no error)";
  }
};

TEST_F(DrawingTemplateTest, TemplateKindsByExtensionInAnyCase) {
  struct Case {
    const char* Name;
    bool Native;
    bool Dwt;
  };
  const Case cases[] = {{"PLAN.VLT", true, false},       {"plan.vlt", true, false},  {"PLAN.DWT", false, true},
                        {"a/b.c/plan.Dwt", false, true}, {"plan.vlz", false, false}, {"vlt", false, false},
                        {"dir.vlt/plan", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsNativeTemplateFile(c.Name), c.Native);
    EXPECT_EQ(IsDwtTemplateFile(c.Name), c.Dwt);
  }
}

TEST_F(DrawingTemplateTest, SavedTemplateLoadsWithItsContentButNoDescriptionOrUndo) {
  TCADCanvas source;
  source.AddObject(std::make_unique<TCADLine>(&source, TPoint3D{0, 0, 0}, TPoint3D{5, 5, 0}));
  const std::string path = (dir / "site.vlt").string();
  SaveDrawingTemplate(source, path, "Site plan", 0);
  // The drawing keeps what it was saved with.
  EXPECT_EQ(source.TemplateDescription, "Site plan");
  EXPECT_EQ(source.GetMeasurement(), 0);
  EXPECT_TRUE(IsGzipFile(path));

  TCADCanvas fresh;
  // Replaced by the template's content.
  fresh.AddObject(std::make_unique<TCADLine>(&fresh, TPoint3D{1, 1, 0}, TPoint3D{2, 2, 0}));
  LoadDrawingTemplate(fresh, path);
  EXPECT_EQ(fresh.Objects().Count(), 1);
  EXPECT_TRUE(CanvasHasObjects(fresh));
  EXPECT_EQ(fresh.TemplateDescription, "");
  EXPECT_EQ(fresh.UndoManager->UndoCount(), 0);
  EXPECT_EQ(fresh.UndoManager->RedoCount(), 0);
  EXPECT_EQ(fresh.GetMeasurement(), 0);
}

TEST_F(DrawingTemplateTest, SavingUnderAnotherExtensionIsRefusedAndChangesNothing) {
  TCADCanvas c;
  c.TemplateDescription = "Before";
  c.SetMeasurement(1);
  const std::string path = (dir / "plan.vlz").string();
  EXPECT_EQ(Message([&] { SaveDrawingTemplate(c, path, "After", 0); }),
            "A template must have the .vlt extension: " + path);
  EXPECT_EQ(c.TemplateDescription, "Before");
  EXPECT_EQ(c.GetMeasurement(), 1);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(DrawingTemplateTest, LoadErrorsNameTheFile) {
  TCADCanvas c;
  const std::string missing = (dir / "missing.vlt").string();
  EXPECT_EQ(Message([&] { LoadDrawingTemplate(c, missing); }), "Template not found: " + missing);

  const std::string dwt = (dir / "plan.DWT").string();
  velmo::test::WriteFileText(dwt, "not read");
  EXPECT_EQ(Message([&] { LoadDrawingTemplate(c, dwt); }), "Unsupported template type \".dwt\": " + dwt);
  const std::string bare = (dir / "plan").string();
  velmo::test::WriteFileText(bare, "x");
  EXPECT_EQ(Message([&] { LoadDrawingTemplate(c, bare); }), "Unsupported template type \"\": " + bare);

  const std::string broken = (dir / "broken.vlxml").string();
  velmo::test::WriteFileText(broken, "<VLMLDocument");
  const std::string m = Message([&] { LoadDrawingTemplate(c, broken); });
  EXPECT_EQ(m.rfind("Cannot read template broken.vlxml: ", 0), 0u) << m;
}

TEST_F(DrawingTemplateTest, InfoReadsDescriptionAndMeasurementFromTheHead) {
  TDrawingTemplateInfo info;
  ASSERT_TRUE(ReadTemplateInfo(Write("Metric.vlt", "Metric plan", 1), info));
  EXPECT_EQ(info.Name, "Metric");
  EXPECT_EQ(info.Description, "Metric plan");
  EXPECT_TRUE(info.Metric);
  ASSERT_TRUE(ReadTemplateInfo(Write("Imperial.vlt", "", 0), info));
  EXPECT_EQ(info.Description, "");
  EXPECT_FALSE(info.Metric);
  // A plain drawing without a Template element is still a readable template.
  ASSERT_TRUE(ReadTemplateInfo(Write("plain.vlxml", "", 1), info));
  EXPECT_EQ(info.Description, "");

  EXPECT_FALSE(ReadTemplateInfo((dir / "none.vlt").string(), info));
  velmo::test::WriteFileText(dir / "junk.vlt", "junk");
  EXPECT_FALSE(ReadTemplateInfo((dir / "junk.vlt").string(), info));
  // DWG templates need the DWG reader.
  velmo::test::WriteFileText(dir / "a.dwt", "AC1032");
  EXPECT_FALSE(ReadTemplateInfo((dir / "a.dwt").string(), info));
}

TEST_F(DrawingTemplateTest, ListingSortsByNameAndListsOneFolderOnce) {
  fs::create_directories(dir / "builtin");
  fs::create_directories(dir / "user");
  Write("builtin/b.vlt", "", 1);
  Write("builtin/A.vlt", "", 1);
  velmo::test::WriteFileText(dir / "builtin/junk.vlt", "junk");  // unreadable: skipped
  Write("builtin/notatemplate.vlz", "", 1);                      // not listed
  Write("user/a.vlt", "", 0);
  TDrawingTemplateInfoArray list;
  ListTemplateFiles(list, (dir / "builtin").string(), (dir / "user").string());
  ASSERT_EQ(list.size(), 3u);
  // Names compare ignoring case; equal names keep the built-in one first.
  EXPECT_EQ(list[0].Name, "A");
  EXPECT_TRUE(list[0].BuiltIn);
  EXPECT_EQ(list[1].Name, "a");
  EXPECT_FALSE(list[1].BuiltIn);
  EXPECT_EQ(list[2].Name, "b");

  // The same folder written two ways is listed once.
  ListTemplateFiles(list, (dir / "builtin").string(), (dir / "builtin/").string() + "../builtin/");
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(DrawingTemplateTest, FoldersDifferingInLetterCaseAreTwoFolders) {
  fs::create_directories(dir / "T");
  fs::create_directories(dir / "t");
  Write("T/upper.vlt", "", 1);
  Write("t/lower.vlt", "", 1);
  TDrawingTemplateInfoArray list;
  ListTemplateFiles(list, (dir / "T").string(), (dir / "t").string());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "lower");
  EXPECT_EQ(list[1].Name, "upper");
}

TEST_F(DrawingTemplateTest, DefaultTemplatePrefersTheConfiguredFileThenTheBuiltInDefault) {
  fs::create_directories(dir / "builtin");
  const std::string builtIn = Write("builtin/Velmo_Metric_GGRS87.vlt", "", 1);
  const std::string other = Write("builtin/Another.vlt", "", 1);
  const std::string builtInFolder = (dir / "builtin").string();
  EXPECT_EQ(DefaultTemplateFile(other, builtInFolder, ""), other);
  EXPECT_EQ(DefaultTemplateFile("  \t" + other + " \n", builtInFolder, ""), other);
  EXPECT_EQ(DefaultTemplateFile("   ", builtInFolder, ""), builtInFolder + "/Velmo_Metric_GGRS87.vlt");
  EXPECT_EQ(DefaultTemplateFile((dir / "gone.vlt").string(), builtInFolder, ""),
            builtInFolder + "/Velmo_Metric_GGRS87.vlt");
  fs::remove(builtIn);
  // Without the built-in default: the first listed template.
  EXPECT_EQ(DefaultTemplateFile("", builtInFolder, ""), other);
  fs::remove(other);
  EXPECT_EQ(DefaultTemplateFile("", builtInFolder, ""), "");
}

TEST_F(DrawingTemplateTest, TheCommittedDefaultTemplateLoads) {
  const std::string folder = (velmo::test::SourceDir() / "resources" / "templates").string();
  const std::string file = DefaultTemplateFile("", folder, "");
  ASSERT_EQ(file, folder + "/Velmo_Metric_GGRS87.vlt");
  TDrawingTemplateInfo info;
  ASSERT_TRUE(ReadTemplateInfo(file, info));
  EXPECT_TRUE(info.Metric);
  EXPECT_FALSE(info.Description.empty());
  TCADCanvas c;
  LoadDrawingTemplate(c, file);
  EXPECT_EQ(c.Objects().Count(), 0);
  EXPECT_EQ(c.GetMeasurement(), 1);
  EXPECT_EQ(c.TemplateDescription, "");
}

}  // namespace
