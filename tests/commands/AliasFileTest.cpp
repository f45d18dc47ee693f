// Alias lines and alias files: the line syntax, the program and user files
// in their order, unknown targets, malformed lines reported and skipped,
// the alias column of the commands and the reload by generation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SpineTestCommands.h"
#include "core/ProcessSettings.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

TEST(AliasLine, EntriesAndNonEntries) {
  struct Case {
    const char* Line;
    bool Entry;
    const char* Alias;
    const char* Command;
  };
  const Case cases[] = {
      {"l,  *line ; comment", true, "L", "LINE"},
      {"  l , *line", true, "L", "LINE"},
      {"CO,*COPY\tcopy things", true, "CO", "COPY"},
      {"X,*EXPLODE,extra", true, "X", "EXPLODE"},
      {"-LA,*-LAYER", true, "-LA", "-LAYER"},
      {"; L, *LINE", false, "", ""},
      {"", false, "", ""},
      {"L, LINE", false, "", ""},        // no asterisk
      {",*LINE", false, "", ""},         // nothing before the comma
      {"L *LINE", false, "", ""},        // no comma
      {"L,*", false, "", ""},            // no command
      {"  ,*", false, "", ""},
      {"MY ALIAS,*LINE", false, "", ""},  // a blank in the alias
      {"NOTEPAD, START NOTEPAD, 1,*Edit: ,", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string alias = "junk", command = "junk";
    EXPECT_EQ(TCADCommandRegistry::ParseAliasLine(c.Line, alias, command), c.Entry) << c.Line;
    if (c.Entry) {
      EXPECT_EQ(alias, c.Alias) << c.Line;
      EXPECT_EQ(command, c.Command) << c.Line;
    }
  }
}

class AliasFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  TProcessSettingsScope restore;
  void SetUp() override {
    std::filesystem::create_directories(dir / "prog" / "resources");
    std::filesystem::create_directories(dir / "user");
    ProcessSettings().ProgramFolderOverride = (dir / "prog").string();
    ProcessSettings().UserAliasFolder = (dir / "user").string();
  }
  void WriteProgramFile(const std::string& Text) { WriteFileText(dir / "prog" / "resources" / "velmo.pgp", Text); }
  void WriteUserFile(const std::string& Name, const std::string& Text) { WriteFileText(dir / "user" / Name, Text); }
  // A registry with TLINE (alias TL), TKEYS (TK) and friends.
  static void Populate(TCommandTestHarness& H) { RegisterSpineTestCommands(H); }
  static std::string Target(TCommandTestHarness& H, const std::string& Alias) {
    const TCommandInfo* info = H.Registry().FindCommand(Alias);
    return info != nullptr ? info->Name : std::string();
  }
};

TEST_F(AliasFileTest, PathsFollowTheProgramAndUserFolders) {
  EXPECT_EQ(ProgramAliasFilePath(), (dir / "prog" / "resources" / "velmo.pgp").string());
  EXPECT_EQ(UserAliasFilePath(), (dir / "user" / "velmo.pgp").string());
  ProcessSettings().UserAliasFolder.clear();
  EXPECT_EQ(UserAliasFilePath(), "");
}

TEST_F(AliasFileTest, MissingProgramFileLeavesTheBuiltInAliasesWithANote) {
  TCommandTestHarness h;
  Populate(h);
  std::vector<std::string> messages;
  const int count = h.Registry().LoadAliases(&messages);
  EXPECT_EQ(messages, (std::vector<std::string>{"Alias file not found: " + ProgramAliasFilePath() +
                                                " (built-in aliases only)"}));
  EXPECT_EQ(count, h.Registry().AliasCount());
  EXPECT_EQ(Target(h, "TL"), "TLINE");
  // The wiring turned the same note into a red start-up note, then the ready line.
  ASSERT_EQ(h.Helper->StartupNotes.size(), 2u);
  EXPECT_EQ(h.Helper->StartupNoteColours[0], clCmdError);
  // The ready line counts what the command families registered.
  TCommandContext context;
  TCADCommandRegistry families(&context);
  RegisterCommandFamilies(families);
  EXPECT_EQ(h.Helper->StartupNotes[1], Format("Velmo ready \xE2\x80\x94 %d commands and %d aliases. Type ? for help.",
                                              {families.CommandCount(), families.AliasCount()}));
  EXPECT_EQ(h.Helper->StartupNoteColours[1], clCmdStartupNote);
  EXPECT_TRUE(h.Helper->NotesPending);
}

TEST_F(AliasFileTest, LaterFilesWinAndUnknownTargetsAreSummarisedOncePerFile) {
  WriteProgramFile(
      "; program aliases\n"
      "LN,*TLINE\n"
      "KK,*TKEYS\n"
      "BB,*TBEEP\n");
  WriteUserFile("acad.pgp",
                "KK,*TLINE\n"       // overrides the program file
                "TL,*NOSUCH\n"      // removes the built-in alias TL
                "ZZ,*ALSONOT\n"
                "LL,*TK\n");        // through the built-in alias TK
  WriteUserFile("velmo.pgp", "KK,*TBEEP\r\n");  // overrides acad.pgp (CR LF line ends)
  TCommandTestHarness h;
  Populate(h);
  std::vector<std::string> messages;
  h.Registry().LoadAliases(&messages);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "acad.pgp: 2 aliases name commands Velmo does not have yet (e.g. TL=NOSUCH)"}));
  EXPECT_EQ(Target(h, "LN"), "TLINE");
  EXPECT_EQ(Target(h, "KK"), "TBEEP");
  EXPECT_EQ(Target(h, "BB"), "TBEEP");
  EXPECT_EQ(Target(h, "TL"), "");
  EXPECT_EQ(Target(h, "LL"), "TKEYS");
  EXPECT_EQ(Target(h, "TK"), "TKEYS");
  // The alias column lists every alias that names the command, in table order.
  EXPECT_EQ(h.Registry().FindCommand("TLINE")->Aliases, "LN");
  // KK keeps its place in the table (from the program file) when re-pointed.
  EXPECT_EQ(h.Registry().FindCommand("TBEEP")->Aliases, "KK,BB");
  EXPECT_EQ(h.Registry().FindCommand("TKEYS")->Aliases, "TK,LL");
}

TEST_F(AliasFileTest, MalformedLinesAreReportedAndSkippedNeverFatal) {
  WriteProgramFile("; nothing but a comment\n");
  WriteUserFile("velmo.pgp",
                "GOOD1,*TLINE\n"
                "\n"
                "GARBAGE LINE\n"
                "; a comment\n"
                "PROGRAM, START PROG, 1,*Prompt: ,\n"  // holds "*" and ",": skipped silently
                "TBEEP,*TBEEP\n"                       // alias equals command: skipped
                "also bad\n"
                "GOOD2,*TKEYS\n");
  TCommandTestHarness h;
  Populate(h);
  std::vector<std::string> messages;
  h.Registry().LoadAliases(&messages);
  EXPECT_EQ(messages, (std::vector<std::string>{"velmo.pgp: cannot read line 3: GARBAGE LINE",
                                                "velmo.pgp: cannot read line 7: also bad"}));
  EXPECT_EQ(Target(h, "GOOD1"), "TLINE");
  EXPECT_EQ(Target(h, "GOOD2"), "TKEYS");
  EXPECT_EQ(h.Registry().AliasTarget("TBEEP"), "");
}

TEST_F(AliasFileTest, AFileThatCannotBeReadIsReportedByNameAndIgnored) {
  WriteProgramFile("");
  // Larger than an alias file may be.
  {
    std::FILE* f = std::fopen((dir / "user" / "acad.pgp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 9L * 1024 * 1024, SEEK_SET);
    std::fputc('\n', f);
    std::fclose(f);
  }
  std::filesystem::create_directories(dir / "user" / "velmo.pgp");  // a folder, not a file: passed over
  TCommandTestHarness h;
  Populate(h);
  std::vector<std::string> messages;
  h.Registry().LoadAliases(&messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "acad.pgp: cannot read " + (dir / "user" / "acad.pgp").string() +
                             ": the file is larger than 8 MiB");
  EXPECT_EQ(Target(h, "TL"), "TLINE");
}

TEST_F(AliasFileTest, ReloadStartsFromTheBuiltInSnapshotAndKeepsLaterRegistrations) {
  WriteUserFile("velmo.pgp", "TL,*TKEYS\n");
  TCommandTestHarness h;
  Populate(h);
  h.Registry().LoadAliases(nullptr);
  EXPECT_EQ(Target(h, "TL"), "TKEYS");
  // A command registered after the first load (a plug-in, a script) enters
  // the table and the snapshot.
  h.Register<TSpineBeepCmd>("TLATE", "LATE");
  std::filesystem::remove(dir / "user" / "velmo.pgp");
  h.Registry().LoadAliases(nullptr);
  EXPECT_EQ(Target(h, "TL"), "TLINE");  // back to the built-in alias
  EXPECT_EQ(Target(h, "LATE"), "TLATE");
  // A removed script command takes its aliases with it, also from the snapshot.
  h.Registry().UnregisterCommand("TLATE");
  h.Registry().LoadAliases(nullptr);
  EXPECT_EQ(Target(h, "LATE"), "");
}

TEST_F(AliasFileTest, RegistryReloadsAtItsNextCommandWhenTheGenerationMoved) {
  TCommandTestHarness h;
  Populate(h);
  h.Registry().LoadAliases(nullptr);
  WriteUserFile("velmo.pgp", "QQ,*TBEEP\n");
  h.Run("QQ");
  EXPECT_TRUE(h.HasMessage("Unknown command: QQ", clCmdError));  // not before the generation moves
  ++ProcessSettings().Generations.AliasGenerationCounter;                                       // what REINIT does
  h.Run("QQ");
  EXPECT_TRUE(h.HasMessage("Beep."));
  EXPECT_EQ(h.Registry().AliasGeneration, ProcessSettings().Generations.AliasGenerationCounter);
}

}  // namespace
}  // namespace velmo::test
