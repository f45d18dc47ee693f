// The drawing-file commands: what they ask the host (named actions and
// handlers) under FILEDIA 0 and 1, the "~" answer, the replace question of
// SAVE, the built-in fallbacks without a host (native save and open into
// the command's own drawing, a DXF name refused), the refusals of the
// closing commands, and the normalisation of file-name answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/file/CmdFile.h"
#include "core/ProcessSettings.h"
#include "entities/CADLine.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

constexpr TColor kRed = 255;
constexpr TColor kGreen = 0x008000;

class FileCommandsTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TempDir dir;
  // FILEDIA of this test; the process settings are restored afterwards.
  TProcessSettingsScope restore;
  std::int32_t& FileDia = ProcessSettings().FileDia;
  std::vector<std::string> Actions;     // host actions asked, in order
  std::map<std::string, bool> Answers;  // answers by action (default false)
  std::vector<std::string> Handlers;    // host handlers called

  void SetUp() override {
    RegisterCoreEntityClasses();
    RegisterNativeDrawingFiles();
    FileDia = 1;
    h.MarkHistory();
  }
  // The main window's side: handlers and the named host actions.
  void WireHost() {
    TCommandContext& c = h.Context();
    c.OnHostAction = [this](const std::string& Action) {
      Actions.push_back(Action);
      const auto it = Answers.find(Action);
      return it != Answers.end() && it->second;
    };
    c.OnNew = [this] { Handlers.push_back("New"); };
    c.OnQNew = [this] { Handlers.push_back("QNew"); };
    c.OnQSave = [this] { Handlers.push_back("QSave"); };
    c.OnSaveAs = [this] { Handlers.push_back("SaveAs"); };
    c.OnClose = [this] { Handlers.push_back("Close"); };
    c.OnQuit = [this] { Handlers.push_back("Quit"); };
  }
  std::string Path(const std::string& Name) const { return (dir / Name).string(); }
};

TEST_F(FileCommandsTest, NormalizeFileArgumentTrimsAndUnquotes) {
  struct Case {
    const char* In;
    const char* Out;
  };
  const Case cases[] = {{"  plan.vlz \t", "plan.vlz"},
                        {"\"my plan.vlz\"", "my plan.vlz"},
                        {"\"open quote", "open quote"},
                        {"\"say \"\"hi\"\".vlz\" rest", "say \"hi\".vlz"},
                        {"a\"b", "a\"b"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(NormalizeFileArgument(c.In), c.Out) << c.In;
}

TEST_F(FileCommandsTest, NewWithFileDiaZeroAsksThenSendsTheTemplateText) {
  WireHost();
  FileDia = 0;
  Answers["New:"] = true;
  Answers["New:."] = true;
  h.Type("NEW");
  EXPECT_EQ(h.Prompt(), "Enter template file name or [. (for none)] <default>:");
  h.Enter();  // the default template
  h.Type("NEW");
  h.Type(".");  // no template
  h.Type("NEW");
  h.Type("~");  // the template chooser
  EXPECT_EQ(Actions, (std::vector<std::string>{"New:", "New:."}));
  EXPECT_EQ(Handlers, (std::vector<std::string>{"New"}));
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(FileCommandsTest, NewWithFileDiaOneGoesStraightToTheTemplateChooser) {
  WireHost();
  h.Type("NEW");
  EXPECT_TRUE(Actions.empty());
  EXPECT_EQ(Handlers, (std::vector<std::string>{"New"}));
}

TEST_F(FileCommandsTest, OpenAsksTheHostByNameOrForTheDialog) {
  WireHost();
  Answers["Open"] = true;
  FileDia = 0;
  h.Type("OPEN");
  EXPECT_EQ(h.Prompt(), "Enter name of drawing to open:");
  h.Type("site plan.vlz");  // blanks belong to the name
  h.Type("OPEN");
  h.Enter();
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  h.Line("OPEN ~");  // "~" shows the dialog instead of the prompt
  EXPECT_EQ(Actions, (std::vector<std::string>{"Open:site plan.vlz", "Open"}));
}

TEST_F(FileCommandsTest, SaveWithTypedNameOfExistingFileAsksBeforeReplacing) {
  WireHost();
  FileDia = 0;
  // The host saves every name itself.
  const std::string old = Path("old.vlz");
  Answers["SaveAsExists:" + old] = true;
  Answers["SaveAs:" + old] = true;
  Answers["HasFileName"] = true;
  h.Type("SAVE");
  EXPECT_EQ(h.Prompt(), "Save drawing as <current name>:");
  h.Type(old);
  EXPECT_EQ(h.Prompt(), "A drawing with this name already exists. Do you want to replace it? [Yes/No] <N>:");
  h.Type("yes");
  EXPECT_EQ(Actions, (std::vector<std::string>{"HasFileName", "SaveAsExists:" + old, "SaveAs:" + old}));

  Actions.clear();
  h.Type("SAVE");
  h.Type(old);
  h.Type("no");
  EXPECT_TRUE(h.HasMessage("*Cancel*", kRed));
  EXPECT_EQ(Actions, (std::vector<std::string>{"HasFileName", "SaveAsExists:" + old}));

  // A name given as an argument replaces without asking.
  Actions.clear();
  h.Line("SAVE " + old);
  EXPECT_EQ(Actions, (std::vector<std::string>{"SaveAs:" + old}));
}

TEST_F(FileCommandsTest, SaveWithFileDiaOneShowsTheHostsSaveAs) {
  WireHost();
  h.Type("SAVEAS");
  h.Type("SAVE");
  EXPECT_EQ(Handlers, (std::vector<std::string>{"SaveAs", "SaveAs"}));
  EXPECT_TRUE(Actions.empty());
}

TEST_F(FileCommandsTest, QSaveOfUntitledDrawingWithFileDiaZeroAsksForAName) {
  WireHost();
  FileDia = 0;
  h.Type("QSAVE");
  EXPECT_EQ(h.Prompt(), "Save drawing as:");
  h.Enter();  // no current name: nothing is saved
  EXPECT_TRUE(Handlers.empty());
  FileDia = 1;
  h.Type("QSAVE");
  EXPECT_EQ(Handlers, (std::vector<std::string>{"QSave"}));
}

TEST_F(FileCommandsTest, HostDecliningADxfNameLeavesTheCommandToRefuseIt) {
  WireHost();
  const std::string target = Path("x.dxf");
  h.Line("SAVE " + target);
  EXPECT_EQ(Actions, (std::vector<std::string>{"SaveAs:" + target}));
  EXPECT_TRUE(h.HasMessage("Error: DXF files cannot be written yet", kRed));
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FileCommandsTest, WithoutHostSaveAndOpenUseTheCommandsOwnDrawing) {
  h.AddLine({0, 0, 0}, {200, 100, 0});
  const std::string target = Path("plain.vlxml");
  h.Line("SAVE " + target);
  EXPECT_TRUE(h.HasMessage("Saved: plain.vlxml", kGreen));
  ASSERT_TRUE(std::filesystem::exists(target));

  h.Canvas.NewDrawing();
  EXPECT_EQ(h.EntityCount(), 0);
  h.Line("OPEN " + target);
  EXPECT_TRUE(h.HasMessage("Opened: plain.vlxml", kGreen));
  ASSERT_EQ(h.EntityCount(), 1);
  auto* line = dynamic_cast<TCADLine*>(h.Entity(0));
  ASSERT_NE(line, nullptr);

  h.Line("OPEN " + Path("missing.vlz"));
  EXPECT_TRUE(h.HasMessage("Cannot find the specified drawing file: " + Path("missing.vlz"), kRed));
  h.Type("SAVEAS");
  EXPECT_TRUE(h.HasMessage("The file dialog is not available here.", clCmdNoDialog));
}

TEST_F(FileCommandsTest, ClosingCommandsWithoutHostAreNotAvailable) {
  struct Case {
    const char* Command;
    const char* Message;
  };
  const Case cases[] = {{"CLOSE", "CLOSE is not available here."},
                        {"CLOSEALL", "CLOSEALL is not available here."},
                        {"CLOSEALLOTHER", "CLOSEALLOTHER is not available here."},
                        {"QUIT", "QUIT is not available here."},
                        {"EXIT", "QUIT is not available here."},
                        {"QSAVE", "QSAVE is not available here."}};
  for (const Case& c : cases) {
    h.Type(c.Command);
    EXPECT_TRUE(h.HasMessage(c.Message, kRed)) << c.Command;
  }
}

TEST_F(FileCommandsTest, ClosingCommandsCallTheHostAfterFinishing) {
  WireHost();
  Answers["CloseAll"] = true;
  h.Type("CLOSE");
  h.Type("CLOSEALL");
  h.Type("CLOSEALLOTHER");  // declined by the host
  h.Type("QUIT");
  EXPECT_EQ(Handlers, (std::vector<std::string>{"Close", "Quit"}));
  EXPECT_EQ(Actions, (std::vector<std::string>{"CloseAll", "CloseAllOther"}));
  EXPECT_TRUE(h.HasMessage("CLOSEALLOTHER is not available here.", kRed));
  EXPECT_FALSE(h.CommandActive());
}

}  // namespace
}  // namespace velmo::test
