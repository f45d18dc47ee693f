// The process settings record: one step puts every setting back, the
// generation counters never go back, and the test scope puts a test's
// changes back when it ends.
#include "core/ProcessSettings.h"

#include <gtest/gtest.h>

#include "support/ProcessSettingsScope.h"

namespace velmo {
namespace {

// A value other than the start value in every field of the record.
void ChangeEverySetting(TProcessSettings& S) {
  S.DraftingUserDefaults.qpDistance += 7;
  S.DraftingUserDefaults.selectionCycling = 2;
  S.DefaultLineweight = 50;
  S.FieldDisplayEnabled = false;
  S.TextFill = false;
  S.PICKSTYLE = 3;
  S.FILLMODE = 0;
  S.DRAGMODE = 0;
  S.UCSORTHO = 0;
  S.UCSVIEW = 0;
  S.NamedViewLayerSnapshot = false;
  S.AnnoAutoScale = 2;
  S.SelectionAnnoDisplay = 0;
  S.AttReq = 0;
  S.AttDia = 1;
  S.AFlags = 9;
  S.UcsSelectMode = false;
  S.ZoomFactor = 45;
  S.ZoomWheel = 1;
  S.MiddleButtonDisabled = true;
  S.LogFileMode = 1;
  S.LogFileFolder = "logs";
  S.FileDia = 0;
  S.DelObj = -2;
  S.HatchDefaults = THatchDefaults{"NET", 2.0, 45.0};
  S.UserAliasFolder = "user";
  S.ProgramFolderOverride = "program";
}

TEST(ProcessSettings, OneStepPutsEverySettingBackAndTheCountersGoOn) {
  test::TProcessSettingsScope restore;
  TProcessSettings& settings = ProcessSettings();
  ChangeEverySetting(settings);
  ++settings.Generations.LayerChangeCount;
  ++settings.Generations.DrawStamp;
  ++settings.Generations.AliasGenerationCounter;
  const TGenerationCounters counters = settings.Generations;

  SetProcessSettings({});
  TProcessSettings expected;
  expected.Generations = counters;
  EXPECT_EQ(settings, expected);

  // Setting values other than the start ones works the same way, and the
  // counters of the values given are not taken either.
  TProcessSettings values;
  ChangeEverySetting(values);
  values.Generations = TGenerationCounters{};
  SetProcessSettings(values);
  values.Generations = counters;
  EXPECT_EQ(settings, values);
}

TEST(ProcessSettings, TheTestScopePutsTheSettingsBackButNotTheCounters) {
  const TProcessSettings before = ProcessSettings();
  TGenerationCounters during;
  {
    test::TProcessSettingsScope restore;
    ChangeEverySetting(ProcessSettings());
    ++ProcessSettings().Generations.DrawStamp;
    during = ProcessSettings().Generations;
    EXPECT_EQ(restore.Saved(), before);
  }
  TProcessSettings expected = before;
  expected.Generations = during;
  EXPECT_EQ(ProcessSettings(), expected);
}

}  // namespace
}  // namespace velmo
