// The main window's file-name helpers: parts of a path, exact comparison of
// names (letter case matters on Linux), the completion of names typed for
// OPEN, SAVEAS and NEW, and the drawing tab caption.
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "ui/FilePaths.h"

namespace velmo {
namespace {

using test::TempDir;
using test::WriteFileText;

TEST(FilePathsTest, PartsOfAPath) {
  struct Case {
    const char* Path;
    const char* Name;
    const char* Folder;
    const char* Ext;
  };
  const Case cases[] = {{"/a/b/plan.vlz", "plan.vlz", "/a/b/", ".vlz"},
                        {"plan", "plan", "", ""},
                        {"/a.b/plan", "plan", "/a.b/", ""},
                        {"/a/plan.tar.VLZ", "plan.tar.VLZ", "/a/", ".VLZ"},
                        {"/a/b/", "", "/a/b/", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    EXPECT_EQ(ExtractFilePath(c.Path), c.Folder);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Ext);
  }
  EXPECT_EQ(ChangeFileExt("/a/plan.dxf", ".vlz"), "/a/plan.vlz");
  EXPECT_EQ(ChangeFileExt("/a.b/plan", ".vlz"), "/a.b/plan.vlz");
}

TEST(FilePathsTest, FileNamesCompareExactlyAfterNormalising) {
  EXPECT_TRUE(SameFileName("/a/./b/../plan.vlz", "/a/plan.vlz"));
  EXPECT_FALSE(SameFileName("/a/Plan.vlz", "/a/plan.vlz"));
  EXPECT_FALSE(SameFileName("/a/plan.VLZ", "/a/plan.vlz"));
  EXPECT_FALSE(SameFileName("", "/a/plan.vlz"));
  EXPECT_TRUE(SameFileName("", ""));
}

TEST(FilePathsTest, OpenNamesAreCompletedInTheDrawingsFolder) {
  TempDir dir;
  const std::string base = dir.Path().string() + "/";
  WriteFileText(dir / "plan.dwg", "x");
  WriteFileText(dir / "plan.vlz", "x");
  WriteFileText(dir / "only.dxf", "x");
  // ".vlz" is tried before ".dwg".
  EXPECT_EQ(ResolveDrawingPath("plan", true, base), base + "plan.vlz");
  EXPECT_EQ(ResolveDrawingPath("only", true, base), base + "only.dxf");
  EXPECT_EQ(ResolveDrawingPath("none", true, base), base + "none.vlz");
  EXPECT_EQ(ResolveDrawingPath("only", false, base), base + "only.vlz");
  EXPECT_EQ(ResolveDrawingPath("  \"my plan.vlxml\" ", false, base), base + "my plan.vlxml");
  EXPECT_EQ(ResolveDrawingPath("sub/../plan.vlz", false, base), base + "plan.vlz");
  EXPECT_EQ(ResolveDrawingPath("/abs/x.vlz", false, base), "/abs/x.vlz");
  // A name of one character is relative, even "/".
  EXPECT_EQ(ResolveDrawingPath("/", false, base).rfind(base, 0), 0u);
  EXPECT_EQ(ResolveDrawingPath("   ", true, base), "");
}

TEST(FilePathsTest, TemplateNamesTryTheUserFolderThenTheBuiltInOne) {
  TempDir dir;
  const std::string user = (dir / "user").string();
  const std::string builtIn = (dir / "builtin").string();
  std::filesystem::create_directories(user);
  WriteFileText(dir / "user" / "mine.vlt", "x");
  EXPECT_EQ(ResolveTemplatePath("mine", user, builtIn), user + "/mine.vlt");
  EXPECT_EQ(ResolveTemplatePath("\"other.vlt\"", user, builtIn), builtIn + "/other.vlt");
  EXPECT_EQ(ResolveTemplatePath("/t/../t/a", user, builtIn), "/t/a.vlt");
}

TEST(FilePathsTest, TabCaptionsNameTheFileTheImportOrTheTabPosition) {
  EXPECT_EQ(DrawingTabCaption("/a/plan.vlz", "/b/old.dxf", 4, false), "plan.vlz");
  EXPECT_EQ(DrawingTabCaption("", "/b/old.DXF", 0, true), "old.DXF [imported]*");
  // The position, not the drawing's creation number.
  EXPECT_EQ(DrawingTabCaption("", "", 0, true), "Drawing1*");
  EXPECT_EQ(DrawingTabCaption("", "", 2, false), "Drawing3");
}

}  // namespace
}  // namespace velmo
