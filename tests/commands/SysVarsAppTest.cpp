// The system variables that live in the canvas, in the table itself and in
// process-wide settings: their fallbacks without a drawing, their setters'
// rules (clamps, validators, conversions) and what attaching a canvas pushes
// into it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SysVarsTestSupport.h"
#include "canvas/CADCanvas.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "entities/Ucs.h"
#include "render/CADRenderContext.h"

namespace velmo::test {
namespace {

class SysVarsAppTest : public ::testing::Test {
 protected:
  TProcessWideSysVarsGuard guard;
  TCommandTestHarness h;
  TCADSystemVars& vars = h.SystemVars;

  std::string Set(const std::string& Name, const std::string& Text) {
    std::string msg;
    return vars.SetFromText(Name, Text, msg) ? std::string("OK") : msg;
  }
  std::string Shown(const char* Name) const { return vars.FormatValue(vars.FindVar(Name)); }
};

TEST_F(SysVarsAppTest, WithoutADrawingCanvasValuesReadTheirFallback) {
  struct Case {
    const char* Name;
    const char* Shown;
  };
  const Case cases[] = {
      {"UCSORG", "0.0000,0.0000,0.0000"},
      {"UCSXDIR", "1.0000,0.0000,0.0000"},
      {"UCSYDIR", "0.0000,1.0000,0.0000"},
      {"WORLDUCS", "1"},
      {"UCSNAME", "\"\""},
      {"REFEDITNAME", "\"\""},
      {"PSLTSCALE", "1"},
      {"ANNOALLVISIBLE", "1"},
      {"DIMANNO", "0"},
      {"GRIDMODE", "0"},
      {"GRIDMAJOR", "5"},
      {"APERTURE", "10"},
      {"UCSICON", "3"},
  };
  vars.AttachCanvas(nullptr);
  for (const Case& c : cases) EXPECT_EQ(Shown(c.Name), c.Shown) << c.Name;
  // Canvas values cannot be changed without a canvas.
  EXPECT_EQ(Set("GRIDMAJOR", "9"), "OK");
  EXPECT_EQ(Shown("GRIDMAJOR"), "5");
  // Application values work as usual.
  EXPECT_EQ(Set("PICKBOX", "7"), "OK");
  EXPECT_EQ(Set("GRIPCOLOR", "3"), "OK");
  EXPECT_EQ(Set("TRIMMODE", "0"), "OK");
  EXPECT_EQ(vars.GetValue("PICKBOX"), 7);
  EXPECT_EQ(vars.GetValue("GRIPCOLOR"), 3);
  EXPECT_EQ(vars.GetValue("TRIMMODE"), 0);
}

TEST_F(SysVarsAppTest, ApplicationSettersClampOrNotAsPublished) {
  struct Case {
    const char* Name;
    double Value;
    double Stored;
  };
  const Case cases[] = {
      {"TRIMMODE", 5, 1},   {"PROJMODE", -4, 0}, {"TEXTALIGNMODE", 12, 11}, {"SELECTSIMILARMODE", 300, 255},
      {"XFADECTL", 95, 90}, {"DELOBJ", 9, 3},    {"DELOBJ", -9, -3},        {"PICKBOX", 500, 500},
      {"POLYSIDES", 2, 2},  {"FILEDIA", -1, 0},  {"FILEDIA", 0.4, 1},       {"OFFSETDIST", -2.75, -2.75},
      {"TRIMMODE", 0.5, 0},  // ties go to the even neighbour
      {"TRIMMODE", 1.5, 1},
  };
  for (const Case& c : cases) {
    vars.SetValue(c.Name, c.Value);
    EXPECT_EQ(vars.GetValue(c.Name), c.Stored) << c.Name << " " << c.Value;
  }
  // PICKBOX is not clamped by the table and the canvas takes it as it is.
  EXPECT_EQ(h.Canvas.PickBox, 500);
}

TEST_F(SysVarsAppTest, UcsAxisAngleTakesOnlyItsListedAngles) {
  EXPECT_EQ(Set("UCSAXISANG", "20"), "Requires 5, 10, 15, 18, 22, 30, 45, 90 or 180.");
  vars.SetValue("UCSAXISANG", 20);
  EXPECT_EQ(vars.GetValue("UCSAXISANG"), 90);
  EXPECT_EQ(Set("UCSAXISANG", "45"), "OK");
  EXPECT_EQ(vars.GetValue("UCSAXISANG"), 45);
  EXPECT_EQ(Set("UCSAXISANG", "200"), "Requires an integer between 5 and 180.");
}

TEST_F(SysVarsAppTest, DefaultLineweightSnapsToAStandardValue) {
  // The standard values around: 9, 13 | 25, 30. 11 is a tie between 9 and
  // 13 (the smaller wins); 27 is nearer 25, 28 nearer 30.
  const double cases[][2] = {{-5, 0}, {11, 9}, {27, 25}, {28, 30}, {211, 211}};
  for (const auto& c : cases) {
    vars.SetValue("LWDEFAULT", c[0]);
    EXPECT_EQ(vars.GetValue("LWDEFAULT"), c[1]) << c[0];
    EXPECT_EQ(ProcessSettings().DefaultLineweight, c[1]);
  }
}

TEST_F(SysVarsAppTest, SelectionAndGripValuesReachTheCanvas) {
  h.Host.Repaints = 0;
  EXPECT_EQ(Set("GRIPCOLOR", "3"), "OK");
  EXPECT_EQ(h.Canvas.GripColor, 3);
  EXPECT_GT(h.Host.Repaints, 0);
  vars.SetValue("PICKADD", 9);  // the table keeps 9, the canvas clamps to 3
  EXPECT_EQ(vars.GetValue("PICKADD"), 9);
  EXPECT_EQ(h.Canvas.PickAdd, 3);
  EXPECT_EQ(Set("PICKAUTO", "1"), "OK");
  EXPECT_EQ(h.Canvas.PickAuto, 1);
  EXPECT_EQ(Set("SELECTIONCYCLING", "-2"), "OK");
  EXPECT_EQ(h.Canvas.GetSelectionCycling(), -2);
  EXPECT_EQ(Set("SELECTIONAREAOPACITY", "60"), "OK");
  EXPECT_EQ(h.Canvas.SelectionAreaOpacity, 60);
}

TEST_F(SysVarsAppTest, AttachingPushesTheApplicationValues) {
  vars.AttachCanvas(nullptr);
  const struct {
    const char* Name;
    double Value;
  } values[] = {{"PICKADD", 1},         {"PICKFIRST", 0},
                {"PICKBOX", 4},         {"SELECTIONPREVIEW", 1},
                {"PREVIEWFILTER", 9},   {"SELECTIONPREVIEWLIMIT", 300},
                {"SELECTIONAREA", 0},   {"SELECTIONAREAOPACITY", 40},
                {"GRIPCOLOR", 5},       {"GRIPHOT", 6},
                {"GRIPHOVER", 7},       {"GRIPCONTOUR", 8},
                {"PICKAUTO", 3},        {"PICKDRAG", 0},
                {"SELECTIONCYCLING", 1}};
  for (const auto& v : values) vars.SetValue(v.Name, v.Value);

  TCADCanvas canvas;
  vars.AttachCanvas(&canvas);
  EXPECT_EQ(vars.Canvas, &canvas);
  EXPECT_EQ(CurrentSystemVars, &vars);
  EXPECT_EQ(canvas.PickAdd, 1);
  EXPECT_EQ(canvas.PickFirst, 0);
  EXPECT_EQ(canvas.PickBox, 4);
  EXPECT_EQ(canvas.SelectionPreview, 1);
  EXPECT_EQ(canvas.PreviewFilter, 9);
  EXPECT_EQ(canvas.SelectionPreviewLimit, 300);
  EXPECT_EQ(canvas.SelectionArea, 0);
  EXPECT_EQ(canvas.SelectionAreaOpacity, 40);
  EXPECT_EQ(canvas.GripColor, 5);
  EXPECT_EQ(canvas.GripHot, 6);
  EXPECT_EQ(canvas.GripHover, 7);
  EXPECT_EQ(canvas.GripContour, 8);
  EXPECT_EQ(canvas.PickAuto, 3);
  EXPECT_EQ(canvas.PickDrag, 0);
  EXPECT_EQ(canvas.GetSelectionCycling(), 1);
  vars.AttachCanvas(nullptr);
}

TEST_F(SysVarsAppTest, CanvasVariablesReadAndWriteTheCanvas) {
  EXPECT_EQ(Set("GRIDMODE", "1"), "OK");
  EXPECT_TRUE(h.Canvas.GridVisible);
  EXPECT_EQ(Set("GRIDMAJOR", "7"), "OK");
  EXPECT_EQ(h.Canvas.GridMajor, 7);
  EXPECT_EQ(Set("APERTURE", "20"), "OK");
  EXPECT_EQ(h.Canvas.OsnapAperture, 20);
  // UCSICON: bit 1 shown, bit 2 at the origin; SetValue keeps the low bits.
  EXPECT_EQ(Set("UCSICON", "1"), "OK");
  EXPECT_TRUE(h.Canvas.UCSIconVisible);
  EXPECT_FALSE(h.Canvas.UCSIconAtOrigin);
  EXPECT_EQ(Set("UCSICON", "0"), "OK");
  EXPECT_FALSE(h.Canvas.UCSIconVisible);
  vars.SetValue("UCSICON", 6);  // 6 & 3 = 2
  EXPECT_FALSE(h.Canvas.UCSIconVisible);
  EXPECT_TRUE(h.Canvas.UCSIconAtOrigin);
  EXPECT_EQ(vars.GetValue("UCSICON"), 2);
  // In model space PSLTSCALE is 1 and cannot change.
  EXPECT_EQ(Set("PSLTSCALE", "0"), "OK");
  EXPECT_EQ(vars.GetValue("PSLTSCALE"), 1);
  EXPECT_EQ(Set("ANNOALLVISIBLE", "0"), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->AnnoAllVisible, 0);
}

// XFADECTL sets the canvas's fading while a reference is edited in place,
// clamped to its range; otherwise the canvas fades nothing.
TEST_F(SysVarsAppTest, FadeControlReachesTheCanvasOnlyDuringReferenceEditing) {
  EXPECT_EQ(Set("XFADECTL", "40"), "OK");
  EXPECT_EQ(h.Canvas.FadePercent, 0);
  h.Canvas.RefEditName = "DOOR";
  EXPECT_EQ(Set("XFADECTL", "60"), "OK");
  EXPECT_EQ(h.Canvas.FadePercent, 60);
  vars.SetValue("XFADECTL", 95);
  EXPECT_EQ(h.Canvas.FadePercent, 90);
  EXPECT_EQ(vars.GetValue("XFADECTL"), 90);
}

TEST_F(SysVarsAppTest, ReadOnlyVariablesFollowTheCanvas) {
  h.Canvas.RefEditName = "DOOR";
  EXPECT_EQ(Shown("REFEDITNAME"), "\"DOOR\"");
  EXPECT_EQ(Set("REFEDITNAME", "X"), "REFEDITNAME = \"DOOR\" (read only)");

  TUcsFrame f;
  f.Origin = TPoint3D{10, 20, 0};
  f.XAxis = TPoint3D{0, 1, 0};
  f.YAxis = TPoint3D{-1, 0, 0};
  f.Name = "Turned";
  h.Canvas.SetUcs(f, false);
  EXPECT_EQ(vars.GetValue("WORLDUCS"), 0);
  EXPECT_EQ(Shown("UCSNAME"), "\"Turned\"");
  TPoint3D p;
  vars.FindVar("UCSORG")->GetPoint(p);
  EXPECT_EQ(p.X, 10);
  EXPECT_EQ(p.Y, 20);
  vars.FindVar("UCSXDIR")->GetPoint(p);
  EXPECT_EQ(p.Y, 1);
  EXPECT_EQ(Set("WORLDUCS", "1"), "WORLDUCS = 0 (read only)");
}

TEST_F(SysVarsAppTest, DimensionAnnotativeFollowsTheCurrentStyle) {
  ASSERT_NE(h.Canvas.GetDimStyleLibrary(), nullptr);
  h.Canvas.DrawingVars->SetCurrentDimStyleName("Annotative");
  EXPECT_EQ(vars.GetValue("DIMANNO"), 1);
  h.Canvas.DrawingVars->SetCurrentDimStyleName("Standard");
  EXPECT_EQ(vars.GetValue("DIMANNO"), 0);
  h.Canvas.DrawingVars->SetCurrentDimStyleName("No such style");
  EXPECT_EQ(vars.GetValue("DIMANNO"), 0);
}

TEST_F(SysVarsAppTest, ModuleValuesAreProcessWide) {
  EXPECT_EQ(Set("FILEDIA", "0"), "OK");
  EXPECT_EQ(ProcessSettings().FileDia, 0);
  EXPECT_EQ(Set("DELOBJ", "-2"), "OK");
  EXPECT_EQ(ProcessSettings().DelObj, -2);
  EXPECT_EQ(Set("FIELDDISPLAY", "0"), "OK");
  EXPECT_FALSE(ProcessSettings().FieldDisplayEnabled);
  EXPECT_EQ(Set("LOGFILEMODE", "1"), "OK");
  EXPECT_EQ(ProcessSettings().LogFileMode, 1);
  // A second table sees the same values.
  TCADSystemVars other;
  EXPECT_EQ(other.GetValue("FILEDIA"), 0);
  EXPECT_EQ(other.GetValue("DELOBJ"), -2);
}

TEST_F(SysVarsAppTest, LogFilePathIsTheFolderInUse) {
  const std::string folder = (guard.Temp().Path() / "logs").string();
  EXPECT_EQ(Set("LOGFILEPATH", "  " + folder + "/  "), "OK");
  EXPECT_EQ(ProcessSettings().LogFileFolder, folder + "/");
  EXPECT_EQ(Shown("LOGFILEPATH"), "\"" + folder + "\"");
  // Without a folder of its own, the folder in use is shown.
  EXPECT_EQ(Set("LOGFILEPATH", "."), "OK");
  EXPECT_EQ(ProcessSettings().LogFileFolder, "");
  std::string shown;
  vars.FindVar("LOGFILEPATH")->GetText(shown);
  EXPECT_EQ(shown + "/", CommandLogDirectory());
}

// The entries that still wait, in catalogue order, are those whose value
// belongs to an object or a module the program does not have yet: the
// legend style library and the array module.
TEST_F(SysVarsAppTest, WaitingApplicationVariablesAreListedWithTheirTarget) {
  const std::vector<std::string> expected = {
      "CLEGENDSTYLE: legend style library (TLegendStyleLibrary)",
      "ARRAYASSOCIATIVITY: ArrayAssociativity of the array module",
      "ARRAYTYPE: ArrayKind of the array module",
      "ARRAYEDITSTATE: ArrayEditState of the array module",
  };
  EXPECT_EQ(vars.WaitingEntries(), expected);
  EXPECT_EQ(Set("ARRAYTYPE", "1"), "ARRAYTYPE is not available yet.");
}

// --- Values kept by other modules of the program ----------------------------------------------

// Each process-wide value: its start value, a typed value that lands in the
// module's own storage, and a value one past the range refused with the
// range in the text, leaving the stored value alone. A second table reads
// the same value: nothing is kept per table or per drawing.
TEST_F(SysVarsAppTest, ProcessWideValuesOfOtherModulesAreReadAndWrittenInPlace) {
  struct Case {
    const char* Name;
    double Start;
    const char* Typed;
    double Stored;
    const char* Refused;
    const char* Message;
    double (*Storage)();
  };
  const Case cases[] = {
      {"ANNOAUTOSCALE", -4, "2", 2, "5", "Requires an integer between -4 and 4.",
       [] { return double(ProcessSettings().AnnoAutoScale); }},
      {"SELECTIONANNODISPLAY", 1, "0", 0, "2", "Requires an integer between 0 and 1.",
       [] { return double(ProcessSettings().SelectionAnnoDisplay); }},
      {"PICKSTYLE", 1, "3", 3, "4", "Requires an integer between 0 and 3.",
       [] { return double(ProcessSettings().PICKSTYLE); }},
      {"ZOOMFACTOR", 60, "45", 45, "2", "Requires an integer between 3 and 100.",
       [] { return double(GetZoomFactor()); }},
      {"ZOOMWHEEL", 0, "1", 1, "-1", "Requires an integer between 0 and 1.", [] { return double(GetZoomWheel()); }},
      {"MBUTTONPAN", 1, "0", 0, "2", "Requires an integer between 0 and 1.", [] { return double(GetMButtonPan()); }},
      // "2,5": the first comma is the decimal point.
      {"HPSCALE", 1, "2,5", 2.5, "0", "Requires a value between 1E-9 and 1E9.",
       [] { return ProcessSettings().HatchDefaults.Scale; }},
      {"HPANG", 0, "-30", -30, "361", "Requires a value between -360 and 360.",
       [] { return ProcessSettings().HatchDefaults.Angle; }},
      {"TEXTFILL", 1, "0", 0, "2", "Requires an integer between 0 and 1.",
       [] { return ProcessSettings().TextFill ? 1.0 : 0.0; }},
      {"DRAGMODE", 2, "1", 1, "3", "Requires an integer between 0 and 2.",
       [] { return double(ProcessSettings().DRAGMODE); }},
      {"ATTREQ", 1, "0", 0, "2", "Requires an integer between 0 and 1.",
       [] { return double(ProcessSettings().AttReq); }},
      {"ATTDIA", 0, "1", 1, "-1", "Requires an integer between 0 and 1.",
       [] { return double(ProcessSettings().AttDia); }},
      {"AFLAGS", 16, "9", 9, "64", "Requires an integer between 0 and 63.",
       [] { return double(ProcessSettings().AFlags); }},
      {"UCSORTHO", 1, "0", 0, "2", "Requires an integer between 0 and 1.",
       [] { return double(ProcessSettings().UCSORTHO); }},
      {"UCSVIEW", 1, "0", 0, "2", "Requires an integer between 0 and 1.",
       [] { return double(ProcessSettings().UCSVIEW); }},
      {"UCSSELECTMODE", 1, "0", 0, "2", "Requires an integer between 0 and 1.",
       [] { return ProcessSettings().UcsSelectMode ? 1.0 : 0.0; }},
  };
  for (const Case& c : cases) {
    const TSysVarDef* d = vars.FindVar(c.Name);
    ASSERT_NE(d, nullptr) << c.Name;
    EXPECT_TRUE(d->Waiting.empty()) << c.Name;
    EXPECT_EQ(d->Saved, 1) << c.Name;
    EXPECT_EQ(vars.GetValue(c.Name), c.Start) << c.Name;
    EXPECT_EQ(c.Storage(), c.Start) << c.Name;
    EXPECT_EQ(Set(c.Name, c.Typed), "OK") << c.Name;
    EXPECT_EQ(c.Storage(), c.Stored) << c.Name;
    EXPECT_EQ(vars.GetValue(c.Name), c.Stored) << c.Name;
    EXPECT_EQ(Set(c.Name, c.Refused), c.Message) << c.Name;
    EXPECT_EQ(c.Storage(), c.Stored) << c.Name;
    TCADSystemVars other;
    EXPECT_EQ(other.GetValue(c.Name), c.Stored) << c.Name;
  }
  // Without a drawing they work the same.
  vars.AttachCanvas(nullptr);
  EXPECT_EQ(Set("DRAGMODE", "0"), "OK");
  EXPECT_EQ(ProcessSettings().DRAGMODE, 0);
  EXPECT_EQ(Set("ZOOMFACTOR", "100"), "OK");
  EXPECT_EQ(GetZoomFactor(), 100);
}

// Every process-wide value a system variable writes lives in the process
// settings: a second table reads what the first wrote, and one reset of the
// record brings every one of them back to its start value.
TEST_F(SysVarsAppTest, ProcessWideValuesGoBackToTheirStartInOneStep) {
  struct Case {
    const char* Name;
    const char* Typed;  // differs from the start value
  };
  const std::string logs = (guard.Temp().Path() / "logs").string();
  const Case cases[] = {
      {"LWDEFAULT", "50"},        {"FIELDDISPLAY", "0"},  {"TEXTFILL", "0"},
      {"PICKSTYLE", "3"},         {"DRAGMODE", "0"},      {"UCSORTHO", "0"},
      {"UCSVIEW", "0"},           {"ANNOAUTOSCALE", "2"}, {"SELECTIONANNODISPLAY", "0"},
      {"ATTREQ", "0"},            {"ATTDIA", "1"},        {"AFLAGS", "9"},
      {"UCSSELECTMODE", "0"},     {"ZOOMFACTOR", "45"},   {"ZOOMWHEEL", "1"},
      {"MBUTTONPAN", "0"},        {"LOGFILEMODE", "1"},   {"LOGFILEPATH", logs.c_str()},
      {"FILEDIA", "0"},           {"DELOBJ", "-2"},       {"HPNAME", "NET"},
      {"HPSCALE", "2"},           {"HPANG", "45"},
  };
  SetProcessSettings({});
  std::vector<std::string> start;
  for (const Case& c : cases) {
    start.push_back(Shown(c.Name));
    EXPECT_EQ(Set(c.Name, c.Typed), "OK") << c.Name;
    EXPECT_NE(Shown(c.Name), start.back()) << c.Name;
  }
  TCADSystemVars other;
  for (const Case& c : cases) EXPECT_EQ(other.FormatValue(other.FindVar(c.Name)), Shown(c.Name)) << c.Name;

  SetProcessSettings({});
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Shown(cases[i].Name), start[i]) << cases[i].Name;
}

// What the setters do with values outside their range (SetValue and the
// loader pass them unchecked): clamps, the test for "not 0" and values
// stored as given.
TEST_F(SysVarsAppTest, ProcessWideSettersClampConvertOrStoreAsPublished) {
  struct Case {
    const char* Name;
    double Value;
    double Stored;
  };
  const Case cases[] = {
      {"DRAGMODE", 5, 2},        {"DRAGMODE", -1, 0},
      {"ATTREQ", 3, 1},          {"ATTDIA", -2, 0},
      {"AFLAGS", 70, 63},        {"AFLAGS", -1, 0},
      {"UCSORTHO", 7, 1},        {"UCSVIEW", -3, 1},
      {"UCSSELECTMODE", 5, 1},   {"TEXTFILL", -2, 1},
      {"TEXTFILL", 0.4, 0},  // rounds to 0 first
      {"ZOOMFACTOR", 500, 100},  {"ZOOMFACTOR", 1, 3},
      {"ZOOMWHEEL", 4, 1},       {"MBUTTONPAN", 2, 1},
      {"PICKSTYLE", 9, 9},                                          // stored as given
      {"ANNOAUTOSCALE", -9, -9}, {"SELECTIONANNODISPLAY", 2.5, 2},  // ties go to the even neighbour
      {"HPSCALE", 1e12, 1e12},   {"HPANG", -720, -720},
  };
  for (const Case& c : cases) {
    vars.SetValue(c.Name, c.Value);
    EXPECT_EQ(vars.GetValue(c.Name), c.Stored) << c.Name << " " << c.Value;
  }
  EXPECT_EQ(ProcessSettings().DRAGMODE, 0);
  EXPECT_EQ(ProcessSettings().AFlags, 0);
  EXPECT_EQ(GetZoomWheel(), 1);
}

// The hatch defaults are the program's; what HPNAME, HPSCALE and HPANG set
// is also copied into the attached drawing, while a drawing's own values do
// not change what they read.
TEST_F(SysVarsAppTest, HatchDefaultsAreProgramWideAndCopiedIntoTheDrawing) {
  TCADDrawingVars& dv = *h.Canvas.DrawingVars;
  dv.HPName = "SOLID";
  EXPECT_EQ(Shown("HPNAME"), "\"ANSI31\"");
  EXPECT_EQ(Set("HPNAME", "\"ansi37\""), "OK");  // one pair of quotes goes; the name is upper-cased
  EXPECT_EQ(ProcessSettings().HatchDefaults.PatternName, "ANSI37");
  EXPECT_EQ(dv.HPName, "ANSI37");
  // A blank text, or "." that clears a text, keeps the pattern.
  for (const char* blank : {"   ", "."}) {
    EXPECT_EQ(Set("HPNAME", blank), "OK");
    EXPECT_EQ(ProcessSettings().HatchDefaults.PatternName, "ANSI37") << blank;
    EXPECT_EQ(dv.HPName, "ANSI37") << blank;
  }
  EXPECT_EQ(Set("HPSCALE", "2.5"), "OK");
  EXPECT_EQ(Set("HPANG", "45"), "OK");
  EXPECT_EQ(dv.HPScale, 2.5);
  EXPECT_EQ(dv.HPAng, 45);
  dv.HPScale = 7;
  EXPECT_EQ(vars.GetValue("HPSCALE"), 2.5);

  // Without a drawing only the program's defaults change.
  vars.AttachCanvas(nullptr);
  EXPECT_EQ(Set("HPNAME", " net "), "OK");
  EXPECT_EQ(Set("HPANG", "-90"), "OK");
  EXPECT_EQ(ProcessSettings().HatchDefaults.PatternName, "NET");
  EXPECT_EQ(ProcessSettings().HatchDefaults.Angle, -90);
  EXPECT_EQ(dv.HPName, "ANSI37");
  EXPECT_EQ(dv.HPAng, 45);
  EXPECT_EQ(vars.FindVar("HPNAME")->Saved, 0);  // HPSCALE and HPANG are saved, HPNAME is not
}

// UCSFOLLOW, UCSVP and UCSBASE are values of the drawing's canvas.
TEST_F(SysVarsAppTest, UcsFollowViewportAndBaseAreCanvasValues) {
  TCADCanvas fresh;
  EXPECT_EQ(fresh.UcsFollow, 0);
  EXPECT_EQ(fresh.UcsVp, 1);
  EXPECT_EQ(fresh.UcsBaseName, "");

  EXPECT_EQ(Set("UCSFOLLOW", "1"), "OK");
  EXPECT_EQ(h.Canvas.UcsFollow, 1);
  vars.SetValue("UCSVP", 5);  // 1 for anything but 0
  EXPECT_EQ(h.Canvas.UcsVp, 1);
  EXPECT_EQ(Set("UCSVP", "0"), "OK");
  EXPECT_EQ(h.Canvas.UcsVp, 0);
  EXPECT_EQ(Set("UCSFOLLOW", "2"), "Requires an integer between 0 and 1.");
  EXPECT_EQ(Set("UCSBASE", "Front"), "OK");
  EXPECT_EQ(h.Canvas.UcsBaseName, "Front");
  EXPECT_EQ(Shown("UCSBASE"), "\"Front\"");
  EXPECT_EQ(Set("UCSBASE", "."), "OK");
  EXPECT_EQ(h.Canvas.UcsBaseName, "");
  for (const char* name : {"UCSFOLLOW", "UCSVP", "UCSBASE"}) EXPECT_EQ(vars.FindVar(name)->Saved, 0) << name;

  // Without a drawing: their fallbacks, and changes go nowhere.
  vars.AttachCanvas(nullptr);
  EXPECT_EQ(Shown("UCSFOLLOW"), "0");
  EXPECT_EQ(Shown("UCSVP"), "1");
  EXPECT_EQ(Shown("UCSBASE"), "\"\"");
  EXPECT_EQ(Set("UCSFOLLOW", "0"), "OK");
  EXPECT_EQ(h.Canvas.UcsFollow, 1);
}

}  // namespace
}  // namespace velmo::test
