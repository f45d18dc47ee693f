// LOGFILEPATH takes a folder the user may write and nothing else: links,
// devices, files and relative paths are refused, and the command log itself
// never writes through a link put where the log file belongs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SysVarsTestSupport.h"
#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/ProcessSettings.h"

namespace velmo::test {
namespace {

namespace fs = std::filesystem;

class LogFolderCheckTest : public ::testing::Test {
 protected:
  TProcessWideSysVarsGuard guard;
  TCADSystemVars vars;
  fs::path Root() const { return guard.Temp().Path(); }
  bool Set(const std::string& Value, std::string& Msg) { return vars.SetFromText("LOGFILEPATH", Value, Msg); }
};

TEST_F(LogFolderCheckTest, AcceptsFoldersAndFoldersStillToBeMade) {
  std::string msg;
  EXPECT_TRUE(Set(Root().string(), msg)) << msg;
  EXPECT_TRUE(Set((Root() / "new" / "deeper").string(), msg)) << msg;
  EXPECT_EQ(ProcessSettings().LogFileFolder, (Root() / "new" / "deeper").string());
  EXPECT_TRUE(Set("", msg));
  EXPECT_EQ(ProcessSettings().LogFileFolder, "");
}

TEST_F(LogFolderCheckTest, RefusesLinksDevicesFilesAndRelativePaths) {
  fs::create_directories(Root() / "real");
  fs::create_directory_symlink(Root() / "real", Root() / "link");
  std::ofstream(Root() / "file.txt") << "x";
  fs::create_directories(Root() / "withlink");
  fs::create_symlink("/dev/null", Root() / "withlink" / "velmo.log");
  struct Case {
    std::string Value;
    const char* Why;
  };
  const Case cases[] = {{(Root() / "link").string(), "a linked folder"},
                        {(Root() / "link" / "sub").string(), "a path through a link"},
                        {"/dev/null", "a device"},
                        {(Root() / "file.txt").string(), "a file"},
                        {(Root() / "file.txt" / "sub").string(), "a path through a file"},
                        {(Root() / "withlink").string(), "a folder whose log file is a link"},
                        {(Root() / "real" / ".." / "link").string(), "a path that climbs"},
                        {"logs", "a relative path"}};
  for (const Case& c : cases) {
    std::string msg;
    ProcessSettings().LogFileFolder = "unchanged";
    EXPECT_FALSE(Set(c.Value, msg)) << c.Why;
    EXPECT_FALSE(msg.empty()) << c.Why;
    EXPECT_EQ(ProcessSettings().LogFileFolder, "unchanged") << c.Why;
  }
}

TEST_F(LogFolderCheckTest, TheLogNeverWritesThroughALink) {
  const fs::path folder = Root() / "logs";
  fs::create_directories(folder);
  const fs::path target = Root() / "target.txt";
  std::ofstream(target) << "keep\n";
  fs::create_symlink(target, folder / "velmo.log");
  ProcessSettings().LogFileFolder = folder.string();
  ProcessSettings().LogFileMode = 1;
  AppendLogLine("secret");
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep\n");
  EXPECT_EQ(ProcessSettings().LogFileMode, 0);  // logging stops instead
}

}  // namespace
}  // namespace velmo::test
