// systemvars.json: what is written and in which order, the load rules, the
// round trip of every saved variable, malformed files kept aside, private
// modes and failed writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SysVarsTestSupport.h"
#include "canvas/CADCanvas.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "render/CADRenderContext.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The members of the file in their published order (the saved variables,
// then the application copy of FILLMODE).
const char* const kSavedOrder[] = {
    "LWDEFAULT",        "ANNOAUTOSCALE",     "SELECTIONANNODISPLAY", "PICKADD",       "PICKBOX",
    "PICKSTYLE",        "PICKFIRST",         "SELECTIONPREVIEW",     "PREVIEWFILTER", "SELECTIONPREVIEWLIMIT",
    "SELECTIONAREA",    "SELECTIONAREAOPACITY", "GRIPCOLOR",         "GRIPHOT",       "GRIPHOVER",
    "GRIPCONTOUR",      "PICKAUTO",          "PICKDRAG",             "SELECTIONCYCLING", "AUDITCTL",
    "ZOOMFACTOR",       "ZOOMWHEEL",         "MBUTTONPAN",           "POLYSIDES",     "OFFSETDIST",
    "HPSCALE",          "HPANG",             "TRIMMODE",             "TRIMEXTENDMODE", "PROJMODE",
    "EDGEMODE",         "OFFSETERASE",       "COPYMODE",             "CHAMMODE",      "LOGFILEMODE",
    "LOGFILEPATH",      "TEXTFILL",          "DRAGMODE",             "TEXTALIGNMODE", "TEXTALIGNSPACING",
    "SELECTSIMILARMODE", "SETBYLAYERMODE",   "ATTREQ",               "ARRAYASSOCIATIVITY", "ARRAYTYPE",
    "ARRAYEDITSTATE",   "ATTDIA",            "AFLAGS",               "XFADECTL",      "FILEDIA",
    "DELOBJ",           "FIELDDISPLAY",      "UCSAXISANG",           "UCSORTHO",      "UCSVIEW",
    "UCSSELECTMODE",
};

class SysVarsFileTest : public ::testing::Test {
 protected:
  TProcessWideSysVarsGuard guard;
  TCADSystemVars vars;  // no drawing attached, as at start-up

  fs::path File() const { return guard.Temp().Path() / "cfg" / "systemvars.json"; }
  void Write(const std::string& Text) {
    fs::create_directories(File().parent_path());
    WriteFileText(File(), Text);
  }
  TSettingsLoadReport Load(const std::string& Text) {
    Write(Text);
    return vars.LoadFromFile(File().string());
  }
  std::vector<std::string> MemberNames(const std::string& Text) const {
    std::vector<std::string> names;
    const Json root = Json::parse(Text);
    for (auto it = root.begin(); it != root.end(); ++it) names.push_back(it.key());
    return names;
  }
};

TEST_F(SysVarsFileTest, SavedEntriesAreThePublishedFiftySix) {
  std::vector<std::string> saved;
  for (int i = 0; i < vars.Count(); ++i)
    if (vars.GetDef(i).Saved == 1) saved.push_back(vars.GetDef(i).Name);
  EXPECT_EQ(saved, std::vector<std::string>(std::begin(kSavedOrder), std::end(kSavedOrder)));
}

TEST_F(SysVarsFileTest, TextLayoutIsOneMemberPerLine) {
  const std::string text = vars.SaveToText();
  EXPECT_EQ(text.substr(0, 20), "{\n  \"LWDEFAULT\" : 25");
  EXPECT_NE(text.find("\n  \"PICKBOX\" : 10,\n"), std::string::npos);
  EXPECT_NE(text.find("\n  \"OFFSETDIST\" : -1.0,\n"), std::string::npos);
  const std::string tail = "\n  \"FILLMODE\" : 1\n}\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // The bound saved variables in the published order, then FILLMODE; the
  // waiting ones are absent while nothing is known of their value.
  std::vector<std::string> expected;
  for (const char* n : kSavedOrder)
    if (vars.FindVar(n)->Waiting.empty()) expected.emplace_back(n);
  expected.emplace_back("FILLMODE");
  EXPECT_EQ(MemberNames(text), expected);
}

// Every saved variable, bound or waiting, keeps a non-default value through
// loading and saving.
TEST_F(SysVarsFileTest, EverySavedVariableRoundTrips) {
  const std::string logFolder = (guard.Temp().Path() / "log folder").string();
  Json file = Json::object();
  for (const char* n : kSavedOrder) {
    const TSysVarDef* d = vars.FindVar(n);
    ASSERT_NE(d, nullptr) << n;
    if (d->ReadOnly) continue;  // ARRAYEDITSTATE is never loaded
    const std::string name = n;
    if (name == "LOGFILEPATH") {
      file[n] = logFolder;
    } else if (name == "LWDEFAULT") {
      file[n] = 30;  // a standard lineweight
    } else if (name == "UCSAXISANG") {
      file[n] = 45;  // one of the listed angles
    } else if (d->Kind == svkReal) {
      file[n] = name == "HPSCALE" ? 2.5 : 30.25;
    } else {
      // One step inside the range from the start value (waiting entries
      // read 0 and step to 1, or down from their top).
      const double now = vars.GetValue(n);
      file[n] = static_cast<std::int64_t>(now + 1 <= d->MaxValue ? now + 1 : now - 1);
    }
  }
  file["FILLMODE"] = 0;

  ASSERT_EQ(Load(file.dump(2)).State, sfsLoaded);
  for (auto it = file.begin(); it != file.end(); ++it) {
    const TSysVarDef* d = vars.FindVar(it.key());
    if (it.key() == "FILLMODE" || !d->Waiting.empty()) continue;
    if (d->Kind == svkString) {
      std::string v;
      d->GetText(v);
      EXPECT_EQ(v, it.value().get<std::string>()) << it.key();
    } else {
      EXPECT_EQ(d->GetNumber(), it.value().get<double>()) << it.key();
    }
  }
  EXPECT_EQ(vars.AppFillMode, 0);
  EXPECT_EQ(vars.GetValue("FILLMODE"), 0);  // no drawing: the application copy

  // Saved and read back into a fresh table, every member is the same.
  vars.SaveToFile(File().string());
  const Json saved = Json::parse(ReadFileText(File()));
  std::vector<std::string> expected;
  for (auto it = file.begin(); it != file.end(); ++it) expected.push_back(it.key());
  EXPECT_EQ(MemberNames(saved.dump()), expected);
  for (auto it = file.begin(); it != file.end(); ++it)
    EXPECT_EQ(saved.at(it.key()), it.value()) << it.key();
}

TEST_F(SysVarsFileTest, LoaderRulesOfThePublishedEdgeCases) {
  // No range check while loading.
  ASSERT_EQ(Load(R"({"PICKBOX" : 500})").State, sfsLoaded);
  EXPECT_EQ(vars.GetValue("PICKBOX"), 500);
  // Names are matched exactly.
  ASSERT_EQ(Load(R"({"pickbox" : 3})").State, sfsLoaded);
  EXPECT_EQ(vars.GetValue("PICKBOX"), 500);
  // The UCSAXISANG setter refuses 20.
  ASSERT_EQ(Load(R"({"UCSAXISANG" : 20})").State, sfsLoaded);
  EXPECT_EQ(vars.GetValue("UCSAXISANG"), 90);
  // Variables that are not saved are ignored; so are unknown members.
  ASSERT_EQ(Load(R"({"LTSCALE" : 5, "GRIDMAJOR" : 9, "NOSUCH" : 1})").State, sfsLoaded);
  // Setters that clamp still do.
  ASSERT_EQ(Load(R"({"TRIMMODE" : 7, "DELOBJ" : -8})").State, sfsLoaded);
  EXPECT_EQ(vars.GetValue("TRIMMODE"), 1);
  EXPECT_EQ(vars.GetValue("DELOBJ"), -3);
}

TEST_F(SysVarsFileTest, PickAutoOneFromBeforePickDragBecomesFive) {
  ASSERT_EQ(Load(R"({"PICKAUTO" : 1})").State, sfsLoaded);
  EXPECT_EQ(vars.GetValue("PICKAUTO"), 5);
  ASSERT_EQ(Load(R"({"PICKAUTO" : 1, "PICKDRAG" : 2})").State, sfsLoaded);
  EXPECT_EQ(vars.GetValue("PICKAUTO"), 1);
}

TEST_F(SysVarsFileTest, FillModeMemberSetsTheApplicationCopyAndNewDrawings) {
  ASSERT_EQ(Load(R"({"FILLMODE" : 0})").State, sfsLoaded);
  EXPECT_EQ(vars.AppFillMode, 0);
  EXPECT_EQ(ProcessSettings().FILLMODE, 0);
  EXPECT_EQ(TCADDrawingVars().FillMode, 0);
  ASSERT_EQ(Load(R"({"FILLMODE" : 7})").State, sfsLoaded);
  EXPECT_EQ(vars.AppFillMode, 1);
  EXPECT_EQ(ProcessSettings().FILLMODE, 1);
}

TEST_F(SysVarsFileTest, ValueOfTheWrongTypeStopsLoadingAndKeepsTheFileAside) {
  const std::string text = R"({"PICKADD" : 1, "PICKBOX" : null, "PICKFIRST" : 0, "FILLMODE" : 0})";
  const TSettingsLoadReport r = Load(text);
  EXPECT_EQ(r.State, sfsMalformed);
  EXPECT_NE(r.Message.find("PICKBOX"), std::string::npos);
  // PICKADD came before and stays; PICKFIRST and FILLMODE are not applied.
  EXPECT_EQ(vars.GetValue("PICKADD"), 1);
  EXPECT_EQ(vars.GetValue("PICKBOX"), 10);
  EXPECT_EQ(vars.GetValue("PICKFIRST"), 1);
  EXPECT_EQ(vars.AppFillMode, 1);
  ASSERT_FALSE(r.KeptAsPath.empty());
  EXPECT_EQ(ReadFileText(r.KeptAsPath), text);
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SysVarsFileTest, MalformedFileIsKeptAsideAndNotReplaced) {
  const char* texts[] = {"{\"PICKBOX\" : 7,", "[1, 2]", "\xFF\xFE"};
  for (const char* text : texts) {
    vars.SetValue("PICKBOX", 12);
    const TSettingsLoadReport r = Load(text);
    EXPECT_EQ(r.State, sfsMalformed) << text;
    EXPECT_EQ(vars.GetValue("PICKBOX"), 12) << text;
    ASSERT_FALSE(r.KeptAsPath.empty());
    EXPECT_EQ(fs::path(r.KeptAsPath).filename().string().rfind("systemvars.json.bad-", 0), 0u);
    EXPECT_NE(r.Message.find(r.KeptAsPath), std::string::npos);
    EXPECT_EQ(ReadFileText(r.KeptAsPath), text);
    vars.SaveToFile(File().string());
    EXPECT_EQ(ReadFileText(r.KeptAsPath), text);
    fs::remove(r.KeptAsPath);
  }
  // A bad file that appears before the save is kept aside by the save.
  Write("garbage");
  vars.SaveToFile(File().string());
  int kept = 0;
  for (const auto& e : fs::directory_iterator(File().parent_path()))
    if (e.path().filename().string().rfind("systemvars.json.bad-", 0) == 0) {
      EXPECT_EQ(ReadFileText(e.path()), "garbage");
      ++kept;
    }
  EXPECT_EQ(kept, 1);
}

TEST_F(SysVarsFileTest, MissingFileChangesNothing) {
  vars.SetValue("PICKBOX", 12);
  const TSettingsLoadReport r = vars.LoadFromFile((guard.Temp().Path() / "none.json").string());
  EXPECT_EQ(r.State, sfsMissing);
  EXPECT_TRUE(r.Message.empty());
  EXPECT_EQ(vars.GetValue("PICKBOX"), 12);
}

TEST_F(SysVarsFileTest, WaitingValuesAreCarriedAndChecked) {
  ASSERT_EQ(Load(R"({"ARRAYTYPE" : 2, "ARRAYEDITSTATE" : 1})").State, sfsLoaded);
  EXPECT_EQ(vars.WaitingValues.at("ARRAYTYPE"), "2");
  EXPECT_EQ(vars.WaitingValues.count("ARRAYEDITSTATE"), 0u);  // read only: never loaded
  EXPECT_EQ(vars.FormatValue(vars.FindVar("ARRAYTYPE")), "?");
  EXPECT_NE(vars.SaveToText().find("\n  \"ARRAYTYPE\" : 2,\n"), std::string::npos);
  EXPECT_EQ(Load(R"({"ARRAYTYPE" : "polar"})").State, sfsMalformed);
}

// The saved variables whose values other modules keep load into those
// modules' own storage (before any drawing exists, as at start-up), and the
// file written afterwards gives every one back unchanged.
TEST_F(SysVarsFileTest, ProcessWideValuesOfOtherModulesRoundTripThroughTheirStorage) {
  struct Case {
    const char* Name;
    const char* Value;  // JSON text; each differs from the start value
    double Stored;
    double (*Storage)();
  };
  const Case cases[] = {
      {"ANNOAUTOSCALE", "3", 3, [] { return double(ProcessSettings().AnnoAutoScale); }},
      {"SELECTIONANNODISPLAY", "0", 0, [] { return double(ProcessSettings().SelectionAnnoDisplay); }},
      {"PICKSTYLE", "2", 2, [] { return double(ProcessSettings().PICKSTYLE); }},
      {"ZOOMFACTOR", "45", 45, [] { return double(GetZoomFactor()); }},
      {"ZOOMWHEEL", "1", 1, [] { return double(GetZoomWheel()); }},
      {"MBUTTONPAN", "0", 0, [] { return double(GetMButtonPan()); }},
      {"HPSCALE", "2.5", 2.5, [] { return ProcessSettings().HatchDefaults.Scale; }},
      {"HPANG", "-30.5", -30.5, [] { return ProcessSettings().HatchDefaults.Angle; }},
      {"TEXTFILL", "0", 0, [] { return ProcessSettings().TextFill ? 1.0 : 0.0; }},
      {"DRAGMODE", "1", 1, [] { return double(ProcessSettings().DRAGMODE); }},
      {"ATTREQ", "0", 0, [] { return double(ProcessSettings().AttReq); }},
      {"ATTDIA", "1", 1, [] { return double(ProcessSettings().AttDia); }},
      {"AFLAGS", "9", 9, [] { return double(ProcessSettings().AFlags); }},
      {"UCSORTHO", "0", 0, [] { return double(ProcessSettings().UCSORTHO); }},
      {"UCSVIEW", "0", 0, [] { return double(ProcessSettings().UCSVIEW); }},
      {"UCSSELECTMODE", "0", 0, [] { return ProcessSettings().UcsSelectMode ? 1.0 : 0.0; }},
  };
  std::string text = "{";
  for (const Case& c : cases) {
    if (text.size() > 1) text += ", ";
    text += "\"" + std::string(c.Name) + "\" : " + c.Value;
    EXPECT_NE(c.Storage(), c.Stored) << c.Name << " starts at the value the file gives";
  }
  text += "}";
  ASSERT_EQ(Load(text).State, sfsLoaded);
  for (const Case& c : cases) {
    EXPECT_EQ(c.Storage(), c.Stored) << c.Name;
    EXPECT_EQ(vars.WaitingValues.count(c.Name), 0u) << c.Name;
  }

  vars.SaveToFile(File().string());
  const Json saved = Json::parse(ReadFileText(File()));
  const Json given = Json::parse(text);
  for (auto it = given.begin(); it != given.end(); ++it) EXPECT_EQ(saved.at(it.key()), it.value()) << it.key();

  // The loader applies no range; the setters that clamp still do. JSON
  // Booleans are read as 1 and 0.
  ASSERT_EQ(Load(R"({"DRAGMODE" : 9, "AFLAGS" : 99, "ZOOMFACTOR" : 1000, "TEXTFILL" : true, "PICKSTYLE" : 7})").State,
            sfsLoaded);
  EXPECT_EQ(ProcessSettings().DRAGMODE, 2);
  EXPECT_EQ(ProcessSettings().AFlags, 63);
  EXPECT_EQ(GetZoomFactor(), 100);
  EXPECT_TRUE(ProcessSettings().TextFill);
  EXPECT_EQ(ProcessSettings().PICKSTYLE, 7);
  // HPNAME is not saved: a member of that name is ignored.
  ASSERT_EQ(Load(R"({"HPNAME" : "NET"})").State, sfsLoaded);
  EXPECT_EQ(ProcessSettings().HatchDefaults.PatternName, "ANSI31");
  EXPECT_EQ(vars.SaveToText().find("HPNAME"), std::string::npos);
}

TEST_F(SysVarsFileTest, SavedFileIsPrivateInANewPrivateFolder) {
  const fs::path file = guard.Temp().Path() / "a" / "b" / "systemvars.json";
  vars.SaveToFile(file.string());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((guard.Temp().Path() / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A file others could read is tightened when it is loaded.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_EQ(vars.LoadFromFile(file.string()).State, sfsLoaded);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SysVarsFileTest, FailedWriteLeavesThePreviousFileIntact) {
  vars.SaveToFile(File().string());
  const std::string before = ReadFileText(File());
  vars.SetValue("PICKBOX", 33);
  const std::string longFolder = "/" + std::string(100000, 'd');
  vars.FindVar("LOGFILEPATH")->SetText(longFolder);  // makes the file larger than the limit below
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    vars.SaveToFile(File().string());
  } catch (const std::runtime_error&) {
    raised = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(raised);
  EXPECT_EQ(ReadFileText(File()), before);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(File().parent_path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // no temporary file left
}

TEST_F(SysVarsFileTest, PathIsInTheSettingsFolder) {
  EXPECT_EQ(velmo::SystemVarsFilePath(), (guard.Temp().Path() / ".config/Velmo/systemvars.json").string());
}

}  // namespace
}  // namespace velmo::test
