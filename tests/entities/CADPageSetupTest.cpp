// Page setups and plot-settings records.
#include "entities/CADPageSetup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using velmo::TPlotMargins;

TEST(PageSetup, Defaults) {
  const TPageSetup P;
  EXPECT_EQ(P.Name, "");
  EXPECT_EQ(P.PaperSize, 4);  // A4
  EXPECT_EQ(P.CustomW, 210);
  EXPECT_EQ(P.CustomH, 297);
  EXPECT_EQ(P.Orientation, 0);
  EXPECT_EQ(P.PlotArea, paLayout);
  EXPECT_EQ(P.WindowMinX, 0);
  EXPECT_EQ(P.WindowMinY, 0);
  EXPECT_EQ(P.WindowMaxX, 0);
  EXPECT_EQ(P.WindowMaxY, 0);
  EXPECT_EQ(P.ViewName, "");
  EXPECT_EQ(P.Scale, 1);
  EXPECT_EQ(P.OffsetX, 0);
  EXPECT_EQ(P.OffsetY, 0);
  EXPECT_TRUE(P.Center);
  EXPECT_EQ(P.PlotStyle, "vlplot");
  EXPECT_TRUE(P.PlotLineweights);
  EXPECT_FALSE(P.PlotStamp);
  EXPECT_FALSE(P.PaperInches);
  EXPECT_FALSE(P.UpsideDown);
  EXPECT_FALSE(P.AcadSettings.Valid);
  EXPECT_EQ(P.AcadSettings, TAcadPlotSettings{});

  int Fields = 0;
  std::set<std::string> Names;
  velmo::ForEachPageSetupField([&](const char* Name, auto, const auto&) {
    ++Fields;
    Names.insert(Name);
  });
  EXPECT_EQ(Fields, 20);  // every field but AcadSettings
  EXPECT_EQ(Names.size(), 20u);
}

TEST(PageSetup, AssignCopiesTheRecordToo) {
  TPageSetup S;
  S.Name = "Plot A3";
  S.PaperSize = 3;
  S.Scale = 0.5;
  S.AcadSettings.Valid = true;
  S.AcadSettings.Device = "plotter.pc3";
  TPageSetup D;
  D.Assign(S);
  EXPECT_EQ(D, S);
}

TEST(PageSetup, NormalizeScale) {
  struct Case {
    TPlotArea area;
    double scale, expected;
  } cases[] = {{paLayout, 0, 1}, {paLayout, -2, 1}, {paLayout, 0.5, 0.5}, {paExtents, 0, 0}};
  for (const Case& c : cases) {
    TPageSetup P;
    P.PlotArea = c.area;
    P.Scale = c.scale;
    P.NormalizeScale();
    EXPECT_EQ(P.Scale, c.expected);
  }
}

TEST(PlotSettings, FieldTableCodes) {
  std::vector<int> Codes;
  velmo::ForEachPlotSettingsField([&](const char*, int Code, auto) { Codes.push_back(Code); });
  const std::vector<int> Expected = {1,  2,  4,  6,  7,   40,  41,  42,  43,  44, 45, 46, 47, 48, 49,
                                     140, 141, 142, 143, 70, 72, 73, 74, 75, 147, 148, 149, 76, 77, 78};
  EXPECT_EQ(Codes, Expected);
}

TEST(PlotSettings, DefaultRecords) {
  struct Case {
    bool model;
    int flags, units, plotType, stdScale;
  } cases[] = {{false, 688, 1, 5, 16}, {true, 1712, 0, 0, 0}};
  for (const Case& c : cases) {
    const TAcadPlotSettings S = DefaultPlotSettings(c.model);
    EXPECT_FALSE(S.Valid);
    EXPECT_EQ(S.PageSetupName, "");
    EXPECT_EQ(S.Device, "none_device");
    EXPECT_EQ(S.Media, "");
    EXPECT_EQ(S.StyleSheet, "");
    EXPECT_EQ(S.Numerator, 1);
    EXPECT_EQ(S.Denominator, 1);
    EXPECT_EQ(S.StdFactor, 1);
    EXPECT_EQ(S.ShadeMode, 0);
    EXPECT_EQ(S.ShadeRes, 2);
    EXPECT_EQ(S.ShadeDpi, 300);
    EXPECT_EQ(S.MediaW, 0);
    EXPECT_EQ(S.Rotation, 0);
    EXPECT_EQ(S.Flags, c.flags) << c.model;
    EXPECT_EQ(S.Units, c.units) << c.model;
    EXPECT_EQ(S.PlotType, c.plotType) << c.model;
    EXPECT_EQ(S.StdScale, c.stdScale) << c.model;
  }
}

TEST(PlotSettings, PaperAndStyleSheetNames) {
  struct PaperCase {
    double w, h;
    const char* expected;
  } papers[] = {
      {210, 297, "ISO_A4_(210.00_x_297.00_MM)"},
      {841.3, 1188.6, "ISO_A0_(841.00_x_1189.00_MM)"},
      {297, 420, "ISO_A3_(297.00_x_420.00_MM)"},
      {297, 210, ""},    // not swapped
      {210.5, 297, ""},  // 0.5 mm off is too far
      {300, 400, ""},
  };
  for (const PaperCase& c : papers) EXPECT_EQ(PaperSizeName(c.w, c.h), c.expected) << c.w << "x" << c.h;

  const std::pair<const char*, const char*> sheets[] = {
      {"", ""},
      {"  VLPLOT ", ""},
      {"vlplot.CTB", ""},
      {"monochrome", "monochrome.ctb"},
      {" mono.stb ", "mono.stb"},
      {"pens.v2/draft", "pens.v2/draft.ctb"},
  };
  for (auto [in, out] : sheets) EXPECT_EQ(NormalizeStyleSheetName(in), out) << in;
}

TEST(PlotSettings, PlotAreaAndPlotType) {
  struct Case {
    TPlotArea area;
    int layoutType, modelType;
  } cases[] = {{paLayout, 5, 0}, {paExtents, 1, 1}, {paWindow, 4, 4},
               {paDisplay, 0, 0}, {paView, 3, 3},    {paLimits, 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlotAreaToPlotType(c.area, false), c.layoutType);
    EXPECT_EQ(PlotAreaToPlotType(c.area, true), c.modelType);
    EXPECT_EQ(PlotTypeToPlotArea(c.layoutType), c.area);
  }
  EXPECT_EQ(PlotTypeToPlotArea(6), paDisplay);
  EXPECT_EQ(PlotTypeToPlotArea(-1), paDisplay);
}

TEST(PlotSettings, MarginsFollowTheRotation) {
  const TPlotMargins M{5, 10, 15, 20};  // left, right, top, bottom
  struct Case {
    int rotation;
    double l, b, r, t;  // MarginL, MarginB, MarginR, MarginT
  } cases[] = {
      {0, 5, 20, 10, 15},
      {1, 15, 5, 20, 10},
      {2, 10, 15, 5, 20},
      {3, 20, 10, 15, 5},
      {5, 15, 5, 20, 10},  // only the two lowest bits count
  };
  for (const Case& c : cases) {
    TAcadPlotSettings S;
    S.Rotation = c.rotation;
    SetPlotSettingsMargins(S, M);
    EXPECT_EQ(S.MarginL, c.l) << c.rotation;
    EXPECT_EQ(S.MarginB, c.b) << c.rotation;
    EXPECT_EQ(S.MarginR, c.r) << c.rotation;
    EXPECT_EQ(S.MarginT, c.t) << c.rotation;
    EXPECT_EQ(MarginsFromPlotSettings(S), M) << c.rotation;
  }
}

TEST(PlotSettings, OrientedPaperSizes) {
  TAcadPlotSettings S;
  S.MediaW = 210;
  S.MediaH = 297;
  for (int rot : {0, 1, 2, 3}) {
    S.Rotation = rot;
    double w = 0, h = 0;
    OrientedPaperSize(S, w, h);
    EXPECT_EQ(w, rot % 2 == 1 ? 297 : 210) << rot;
    EXPECT_EQ(h, rot % 2 == 1 ? 210 : 297) << rot;
  }
  struct Case {
    int paper, orientation;
    double cw, ch, w, h;
  } cases[] = {
      {4, 0, 0, 0, 210, 297},   {4, 1, 0, 0, 297, 210},      {0, 1, 0, 0, 1189, 841},
      {5, 0, 500, 300, 300, 500}, {5, 1, 500, 300, 500, 300}, {7, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TPageSetup P;
    P.PaperSize = c.paper;
    P.Orientation = c.orientation;
    P.CustomW = c.cw;
    P.CustomH = c.ch;
    double w = -1, h = -1;
    PageSetupPaperSize(P, w, h);
    EXPECT_EQ(w, c.w) << c.paper << "/" << c.orientation;
    EXPECT_EQ(h, c.h) << c.paper << "/" << c.orientation;
  }
}

TEST(PlotSettings, LayoutOnA4Landscape) {
  TPageSetup P;
  P.Name = "Sheet";
  P.Orientation = 1;
  TAcadPlotSettings S;
  FillPlotSettings(S, P, false, {10, 10, 10, 10}, true, 297, 210);
  EXPECT_TRUE(S.Valid);
  EXPECT_EQ(S.PageSetupName, "Sheet");
  EXPECT_EQ(S.MediaW, 210);
  EXPECT_EQ(S.MediaH, 297);
  EXPECT_EQ(S.Rotation, 1);
  EXPECT_EQ(S.Media, "ISO_A4_(210.00_x_297.00_MM)");
  EXPECT_EQ(S.Units, 1);
  EXPECT_EQ(S.PlotType, 5);
  EXPECT_EQ(S.Flags, 688);
  EXPECT_EQ(S.StyleSheet, "");
  EXPECT_EQ(S.StdScale, 16);
  EXPECT_EQ(S.MarginL, 10);
  EXPECT_EQ(S.MarginB, 10);
  EXPECT_EQ(S.Device, "none_device");

  P.UpsideDown = true;
  FillPlotSettings(S, P, false, {10, 10, 10, 10}, true, 297, 210);
  EXPECT_EQ(S.Rotation, 3);

  // The same through the default layout record.
  TAcadPlotSettings D;
  DefaultLayoutPlotSettings(D, {10, 10, 10, 10}, 297, 210);
  EXPECT_EQ(D.Rotation, 1);
  EXPECT_EQ(D.Flags, 688);
  EXPECT_EQ(D.Media, "ISO_A4_(210.00_x_297.00_MM)");
}

TEST(PlotSettings, ScalesOnMillimetreAndInchPaper) {
  struct Case {
    const char* what;
    bool inches;
    double scale;
    bool stdBit;
    int stdScale;
    double num, den, factor;
  } cases[] = {
      {"1:1", false, 1, true, 16, 1, 1, 1},
      {"1:100", false, 0.01, true, 26, 1, 100, 0.01},
      {"2:1", false, 2, true, 27, 2, 1, 2},
      {"1000:1", false, 1000, true, 32, 1000, 1, 1000},
      {"no table entry", false, 0.003, false, 0, 1, 1 / 0.003, 0.003},
      // 25.4/48 mm per unit on inch paper is 1/48: no ratio, but 1/4" = 1'.
      {"quarter inch", true, 25.4 / 48, true, 8, 1, 48, 1.0 / 48},
      {"1/48 on mm paper", false, 1.0 / 48, false, 0, 1, 48, 1.0 / 48},
      {"fit", false, 0, true, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    TPageSetup P;
    P.PaperInches = c.inches;
    P.Scale = c.scale;
    TAcadPlotSettings S;
    FillPlotSettings(S, P, false, {}, false, 210, 297);
    EXPECT_EQ((S.Flags & 16) != 0, c.stdBit) << c.what;
    EXPECT_EQ(S.StdScale, c.stdScale) << c.what;
    EXPECT_DOUBLE_EQ(S.Numerator, c.num) << c.what;
    EXPECT_DOUBLE_EQ(S.Denominator, c.den) << c.what;
    EXPECT_DOUBLE_EQ(S.StdFactor, c.factor) << c.what;
    EXPECT_EQ(S.Units, c.inches ? 0 : 1) << c.what;
  }
}

TEST(PlotSettings, FlagsFollowThePageSetup) {
  TPageSetup P;
  P.PlotArea = paWindow;
  P.Center = false;
  P.PlotLineweights = false;
  P.PlotStyle = "monochrome";
  TAcadPlotSettings S;
  FillPlotSettings(S, P, true, {}, false, 210, 297);
  EXPECT_EQ(S.Flags, 1712 - 128);  // model bit kept, lineweights cleared, centring clear
  EXPECT_EQ(S.StyleSheet, "monochrome.ctb");
  EXPECT_EQ(S.PlotType, 4);
  P.Center = true;
  FillPlotSettings(S, P, false, {}, false, 210, 297);
  EXPECT_EQ(S.Flags, 688 - 128 + 4);
}

TEST(PlotSettings, StoredStyleSheetOfTheSameTableSurvives) {
  TPageSetup P;
  P.AcadSettings = DefaultPlotSettings(false);
  P.AcadSettings.Valid = true;
  P.AcadSettings.StyleSheet = "Mono.stb";
  P.PlotStyle = "mono";
  TAcadPlotSettings S;
  FillPlotSettings(S, P, false, {}, false, 210, 297);
  EXPECT_EQ(S.StyleSheet, "Mono.stb");
  P.PlotStyle = "other";
  FillPlotSettings(S, P, false, {}, false, 210, 297);
  EXPECT_EQ(S.StyleSheet, "other.ctb");
  P.PlotStyle = "vlplot";
  FillPlotSettings(S, P, false, {}, false, 210, 297);
  EXPECT_EQ(S.StyleSheet, "");
}

// A record as a file might hold it.
TAcadPlotSettings FileRecord() {
  TAcadPlotSettings S;
  S.Valid = true;
  S.PageSetupName = "A3 half";
  S.Device = "Plotter.pc3";
  S.Media = "ISO_full_bleed_A3";
  S.StyleSheet = "monochrome.ctb";
  S.MarginL = 1;
  S.MarginB = 2;
  S.MarginR = 3;
  S.MarginT = 4;
  S.MediaW = 297;
  S.MediaH = 420;
  S.Rotation = 1;
  S.Flags = 16 + 32 + 128 + 512 + 2;  // 2: a bit kept as read
  S.Units = 1;
  S.PlotType = 5;
  S.StdScale = 21;  // 1:16
  S.StdFactor = 1.0 / 16;
  S.Numerator = 1;
  S.Denominator = 16;
  S.ShadeMode = 3;
  S.ShadeRes = 4;
  S.ShadeDpi = 150;
  S.ImageX = 7;
  return S;
}

TEST(PlotSettings, ReadingARecord) {
  TPageSetup P;
  PageSetupFromPlotSettings(FileRecord(), P);
  EXPECT_EQ(P.Name, "A3 half");
  EXPECT_TRUE(P.AcadSettings.Valid);
  EXPECT_EQ(P.AcadSettings, FileRecord());
  EXPECT_EQ(P.Orientation, 1);  // lies as 420 x 297
  EXPECT_EQ(P.PaperSize, 3);
  EXPECT_EQ(P.CustomW, 297);
  EXPECT_EQ(P.CustomH, 420);
  EXPECT_FALSE(P.PaperInches);
  EXPECT_FALSE(P.UpsideDown);
  EXPECT_EQ(P.PlotArea, paLayout);
  EXPECT_EQ(P.Scale, 1.0 / 16);
  EXPECT_FALSE(P.Center);
  EXPECT_TRUE(P.PlotLineweights);
  EXPECT_EQ(P.PlotStyle, "monochrome.ctb");
}

TEST(PlotSettings, ScaleFactorOfARecord) {
  struct Case {
    const char* what;
    int flags, stdScale, units;
    double stdFactor, num, den, expected;
  } cases[] = {
      {"fit", 16, 0, 1, 0.5, 1, 1, 0},
      {"table", 16, 26, 1, 0, 1, 1, 0.01},
      {"stored factor wins", 16, 26, 1, 0.02, 1, 1, 0.02},
      {"unknown type", 16, 40, 1, 0, 1, 1, 1},
      {"custom", 0, 0, 1, 0, 1, 50, 0.02},
      {"bad custom", 0, 0, 1, 0, 0, 50, 1},
      {"inches", 0, 0, 0, 0, 1, 48, 25.4 / 48},
  };
  for (const Case& c : cases) {
    TAcadPlotSettings S;
    S.Valid = true;
    S.Flags = c.flags;
    S.StdScale = c.stdScale;
    S.Units = c.units;
    S.StdFactor = c.stdFactor;
    S.Numerator = c.num;
    S.Denominator = c.den;
    TPageSetup P;
    PageSetupFromPlotSettings(S, P);
    EXPECT_DOUBLE_EQ(P.Scale, c.expected) << c.what;
    EXPECT_EQ(P.PaperSize, 4) << c.what;  // no paper in the record: unchanged
    EXPECT_EQ(P.PlotStyle, "vlplot") << c.what;
  }
}

TEST(PlotSettings, ARecordReadAndWrittenBackIsUnchanged) {
  TAcadPlotSettings Custom = FileRecord();
  Custom.Flags &= ~16;
  Custom.StdScale = 0;
  Custom.Denominator = 37.5;
  for (const TAcadPlotSettings& In : {FileRecord(), Custom}) {
    TPageSetup P;
    PageSetupFromPlotSettings(In, P);
    TAcadPlotSettings Out;
    PlotSettingsFromPageSetup(Out, P, false);
    EXPECT_EQ(Out, In) << In.Denominator;
  }
}

TEST(PlotSettings, CustomPaper) {
  TPageSetup P;
  P.PaperSize = 5;
  P.CustomW = 300;
  P.CustomH = 400;
  TAcadPlotSettings S;
  PlotSettingsFromPageSetup(S, P, false);
  EXPECT_EQ(S.MediaW, 300);
  EXPECT_EQ(S.MediaH, 400);
  EXPECT_EQ(S.Media, "");
  EXPECT_EQ(S.Rotation, 0);

  TPageSetup Back;
  PageSetupFromPlotSettings(S, Back);
  EXPECT_EQ(Back.PaperSize, 5);
  EXPECT_EQ(Back.CustomW, 300);
  EXPECT_EQ(Back.CustomH, 400);
  EXPECT_EQ(Back.Orientation, 0);
}

TEST(PlotSettings, ModelPageSetups) {
  TPageSetup P;
  P.Name = "Model default";
  TAcadPlotSettings S;
  PlotSettingsFromPageSetup(S, P, true);  // plot area layout, never read: the model default
  TAcadPlotSettings Expected = DefaultPlotSettings(true);
  Expected.Valid = true;
  Expected.PageSetupName = "Model default";
  EXPECT_EQ(S, Expected);

  P.PlotArea = paExtents;
  PlotSettingsFromPageSetup(S, P, true);
  EXPECT_EQ(S.PlotType, 1);
  EXPECT_EQ(S.Flags, 1712 + 4);  // centred
  EXPECT_EQ(S.Units, 1);
  EXPECT_EQ(S.MediaW, 210);
  EXPECT_EQ(S.MediaH, 297);
}

TEST(PlotSettings, ImportIntoLists) {
  TFPGObjectList<TPageSetup> Model, Layout1, Layout2;
  TPageSetup* Existing = new TPageSetup();
  Existing->Name = "A3 HALF";
  Layout1.Add(Existing);

  TAcadPlotSettings S = FileRecord();  // model bit clear: every layout
  velmo::ImportNamedPlotSettingsToLists({&Layout1, &Layout2}, &Model, S);
  ASSERT_EQ(Model.Count(), 0);
  ASSERT_EQ(Layout1.Count(), 1);
  EXPECT_EQ(Layout1[0], Existing);
  EXPECT_EQ(Existing->Name, "A3 half");
  EXPECT_EQ(Existing->PaperSize, 3);
  ASSERT_EQ(Layout2.Count(), 1);
  EXPECT_EQ(Layout2[0]->Name, "A3 half");

  S.Flags |= 1024;
  S.PageSetupName = "Model one";
  velmo::ImportNamedPlotSettingsToLists({&Layout1, &Layout2}, &Model, S);
  ASSERT_EQ(Model.Count(), 1);
  EXPECT_EQ(Layout1.Count(), 1);
  velmo::ImportNamedPlotSettingsToLists({&Layout1}, nullptr, S);  // no model list: nothing

  TAcadPlotSettings Unnamed = FileRecord();
  Unnamed.PageSetupName = "";
  velmo::ImportNamedPlotSettingsToLists({&Layout1}, &Model, Unnamed);
  TAcadPlotSettings Invalid = FileRecord();
  Invalid.PageSetupName = "New";
  Invalid.Valid = false;
  velmo::ImportNamedPlotSettingsToLists({&Layout1}, &Model, Invalid);
  EXPECT_EQ(Layout1.Count(), 1);
  ASSERT_EQ(Model.Count(), 1);

  EXPECT_EQ(ImportPageSetup(Model, S), Model[0]);  // found again, ignoring case
}

TEST(PlotSettings, CollectNamedRecords) {
  TFPGObjectList<TPageSetup> Model, Layout1, Layout2;
  auto Add = [](TFPGObjectList<TPageSetup>& L, const char* Name) {
    auto* P = new TPageSetup();
    P->Name = Name;
    L.Add(P);
  };
  Add(Model, "Zeta");
  Add(Model, "  ");
  Add(Model, "alpha");
  Add(Layout1, "ALPHA");  // taken by the model's "alpha"
  Add(Layout1, "Beta");
  Add(Layout2, "beta");   // taken by layout 1's "Beta"

  TAcadPlotSettingsArray R(3);
  velmo::CollectPlotSettingsOfLists(R, &Model, {&Layout1, &Layout2});
  ASSERT_EQ(R.size(), 3u);
  EXPECT_EQ(R[0].PageSetupName, "alpha");
  EXPECT_EQ(R[0].Flags & 1024, 1024);  // the model's
  EXPECT_EQ(R[1].PageSetupName, "Beta");
  EXPECT_EQ(R[1].Flags & 1024, 0);
  EXPECT_EQ(R[2].PageSetupName, "Zeta");
  for (const auto& S : R) EXPECT_TRUE(S.Valid);

  velmo::CollectPlotSettingsOfLists(R, nullptr, {});
  EXPECT_TRUE(R.empty());
}

TEST(PlotSettings, SameScaleValue) {
  EXPECT_TRUE(SameScaleValue(1, 1 + 1e-7));
  EXPECT_FALSE(SameScaleValue(1, 1 + 2e-6));
  EXPECT_TRUE(SameScaleValue(1000, 1000.0009));  // relative to the larger magnitude
  EXPECT_TRUE(SameScaleValue(1e-9, 2e-9));       // absolute below 1
}

}  // namespace
