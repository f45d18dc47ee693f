// The `Settings` section attribute by attribute: every attribute whose value
// has a home in the drawing survives save -> open with a value away from its
// default, the reader's corrections and defaults of the single attributes,
// and which attributes still have no home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "VLMLDrawingSupport.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"
#include "formats/native/VLMLSettings.h"
#include "support/ProcessSettingsScope.h"

namespace {

namespace fs = std::filesystem;
using velmo::TSettingsAttrInfo;
using velmo::TSettingsForm;
using velmo::test::TempDir;
using vlmltest::NativeCodecTest;
using V = TCanvasPropValue;

std::int64_t IntOf(const std::string& Text) {
  int n = 0;
  EXPECT_TRUE(velmo::TryStrToInt(Text, n)) << Text;
  return n;
}

double FloatOf(const std::string& Text) {
  double d = 0;
  EXPECT_TRUE(velmo::TryStrToFloat(Text, d)) << Text;
  return d;
}

// Values away from the row's default and the new drawing's value (Fresh), in
// the order they are tried (a home
// may refuse or adjust one: a canvas range, a lineweight that is not a
// standard one).
std::vector<V> Candidates(const TSettingsAttrInfo& R, const V& Fresh) {
  switch (R.Form) {
    case TSettingsForm::Bool:
      // Away from the new drawing's value, which is not always the reader's
      // default (dimTofl is true in a new drawing).
      return {V{!std::get<bool>(Fresh)}, V{R.Default != "true"}};
    case TSettingsForm::Int: {
      const std::int64_t d = IntOf(R.Default);
      if (R.OneWhenNotZero) return {V{std::int64_t{d == 0 ? 1 : 0}}};
      if (R.Clamped) return {V{d == R.Max ? R.Min : R.Max}};
      // d + 4 first: 1 + 4 is a standard line weight.
      return {V{d + 4}, V{d + 1}, V{d - 1}, V{d + 25}};
    }
    case TSettingsForm::Float: {
      const double d = FloatOf(R.Default);
      return {V{d + 0.375}, V{d * 2 + 1}};
    }
    case TSettingsForm::Text:
      // One character where the value is one (the decimal separator).
      return {V{std::string(R.Default.size() == 1 ? ";" : "Custom & <value>")}};
    case TSettingsForm::Color:
      return {V{std::int64_t{0x123456}}};
    case TSettingsForm::Name:
      return {V{std::get<std::int64_t>(Fresh) + 1}};
    case TSettingsForm::OsnapSet:
      return {V{std::int64_t{1} << ostPerpendicular}};
  }
  return {};
}

// Every written single attribute with a home gets a value away from its
// default; the homes' values are then taken all together (two attributes
// may share one home: drawColor and currentColor, gridSize and gridUnit).
TEST_F(NativeCodecTest, EveryBoundAttributeSurvivesSaveAndOpenAwayFromItsDefault) {
  TempDir dir;
  TCADCanvas freshCanvas;
  std::vector<TSettingsAttrInfo> rows;
  for (const TSettingsAttrInfo& r : velmo::SettingsAttributes())
    if (r.Bound && r.Written) rows.push_back(r);
  ASSERT_GT(rows.size(), 100u);

  for (const TSettingsAttrInfo& r : rows) {
    SCOPED_TRACE(r.Name);
    const V before = velmo::GetSettingsAttribute(freshCanvas, r.Name);
    bool taken = false;
    for (const V& v : Candidates(r, before)) {
      if (!velmo::SetSettingsAttribute(Canvas, r.Name, v)) continue;
      const V now = velmo::GetSettingsAttribute(Canvas, r.Name);
      // A Boolean home of an integer attribute (plineGen) holds true for 1.
      const bool same =
          now == v || (std::holds_alternative<bool>(now) && v == V{std::int64_t{1}} && std::get<bool>(now));
      if (same && now != before) {
        taken = true;
        break;
      }
    }
    EXPECT_TRUE(taken) << "no value away from the default was kept";
  }
  std::vector<V> expected;
  for (const TSettingsAttrInfo& r : rows) expected.push_back(velmo::GetSettingsAttribute(Canvas, r.Name));

  SaveVLMLFile(Canvas, (dir / "first.vlxml").string());
  TCADCanvas reopened;
  LoadVLMLFile(reopened, (dir / "first.vlxml").string());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    const V got = velmo::GetSettingsAttribute(reopened, rows[i].Name);
    EXPECT_EQ(got, expected[i]);
    EXPECT_NE(got, velmo::GetSettingsAttribute(freshCanvas, rows[i].Name));
  }

  // Saving the reopened drawing gives the same text.
  SaveVLMLFile(reopened, (dir / "second.vlxml").string());
  EXPECT_EQ(vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(dir / "first.vlxml")),
            vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(dir / "second.vlxml")));
}

// The attributes that only just found their variables are written with the
// format's spelling and number text.
TEST_F(NativeCodecTest, NewlyBoundAttributesAreWrittenInTheFormatsSpelling) {
  Canvas.DrawingVars->CMLJust = 2;
  Canvas.DrawingVars->PlineGen = true;
  Canvas.DrawingVars->TraceWid = 0.000001;  // 15 significant digits, exponent form: "1E-6"
  Canvas.DrawingVars->InsBase = TPoint3D{1.5, -2, 1e15};
  Canvas.DrawingVars->HPTransparency = 40;
  Canvas.DrawingVars->HPColor = 0x2000000;  // ByBlock as a colour integer: 33554432
  Canvas.DrawingVars->LwDisplay = true;
  Canvas.DrawingVars->CAnnoScale = "1:50";
  Canvas.DrawingVars->HPAnnotative = true;
  pugi::xml_document doc;
  WriteSettingsSection(doc, Canvas);
  const std::string text = vlmltest::DomText(doc.first_child());
  for (const char* piece : {" cmlJust=\"2\" cmlScale=\"1\" ", " plineGen=\"1\" ", " traceWid=\"1E-6\" ",
                            " insBaseX=\"1.5\" insBaseY=\"-2\" insBaseZ=\"1E15\" ", " hpTransparency=\"40\" ",
                            " hpColor=\"33554432\" ", " lwDisplay=\"true\" ", " cannoscale=\"1:50\" "})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  // Read, never written.
  EXPECT_EQ(text.find("hpAnnotative"), std::string::npos);
}

TEST_F(NativeCodecTest, ReaderCorrectionsOfTheSingleAttributes) {
  struct TCase {
    const char* Attrs;
    std::function<void(TCADDrawingVars&)> Check;
  };
  const TCase cases[] = {
      {"viewRes=\"0\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.ViewRes, 1); }},
      {"viewRes=\"50000\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.ViewRes, 20000); }},
      {"fieldEval=\"40\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.FieldEval, 31); }},
      {"fieldEval=\"-1\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.FieldEval, 0); }},
      {"xClipFrame=\"-3\" imageFrame=\"9\"",
       [](TCADDrawingVars& D) {
         EXPECT_EQ(D.XClipFrame, 0);
         EXPECT_EQ(D.ImageFrame, 2);
       }},
      {"plineGen=\"5\" regenMode=\"7\" imageQuality=\"-2\" mirrText=\"3\"",
       [](TCADDrawingVars& D) {
         EXPECT_TRUE(D.PlineGen);
         EXPECT_EQ(D.RegenMode, 1);
         EXPECT_EQ(D.ImageQuality, 1);
         EXPECT_EQ(D.MirrText, 1);
       }},
      {"plineGen=\"0\" regenMode=\"0\" imageQuality=\"0\"",
       [](TCADDrawingVars& D) {
         EXPECT_FALSE(D.PlineGen);
         EXPECT_EQ(D.RegenMode, 0);
         EXPECT_EQ(D.ImageQuality, 0);
       }},
      // A transparency the byte cannot hold reads as the default.
      {"hpTransparency=\"300\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.HPTransparency, 255); }},
      {"dimDSep=\",;\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.DimDSep, ','); }},
      {"dimDSep=\"\"", [](TCADDrawingVars& D) { EXPECT_EQ(D.DimDSep, '.'); }},
      {"hpAnnotative=\"TRUE\" hpAssoc=\"maybe\"",
       [](TCADDrawingVars& D) {
         EXPECT_TRUE(D.HPAnnotative);
         EXPECT_TRUE(D.HPAssoc);  // not a Boolean text: the default
       }},
      {"insBaseX=\"1\" insBaseZ=\"-4.5\"",
       [](TCADDrawingVars& D) {
         EXPECT_EQ(D.InsBase, (TPoint3D{1, 0, -4.5}));
       }},
      {"cannoscale=\"1:100\" annoAllVisible=\"0\" cmlScale=\"x\"",
       [](TCADDrawingVars& D) {
         EXPECT_EQ(D.CAnnoScale, "1:100");
         EXPECT_EQ(D.AnnoAllVisible, 0);
         EXPECT_EQ(D.CMLScale, 1);  // not a number: the default
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Attrs);
    pugi::xml_document doc;
    vlmltest::Parse(doc, std::string("<Settings ") + c.Attrs + "/>");
    TCADCanvas canvas;
    ReadSettingsSection(doc.first_child(), canvas, Ctx);
    c.Check(*canvas.DrawingVars);
  }
}

// Absent attributes take the reader's defaults, which are not always the
// new drawing's values: imageFrame reads 0 where a new drawing has 1,
// dimZin 0 where it has 8; fillMode follows the program's fill mode.
TEST_F(NativeCodecTest, AbsentSingleAttributesTakeTheReadersDefaults) {
  // The program-wide fill mode goes back however the test ends.
  velmo::test::TProcessSettingsScope restore;
  velmo::ProcessSettings().FILLMODE = 0;
  pugi::xml_document doc;
  vlmltest::Parse(doc, "<Settings/>");
  TCADCanvas canvas;
  canvas.DrawingVars->ImageFrame = 1;
  canvas.DrawingVars->FillMode = 1;
  canvas.DrawingVars->HPName = "ANSI31";
  canvas.DrawingVars->DimTofl = true;
  ReadSettingsSection(doc.first_child(), canvas, Ctx);
  const TCADDrawingVars& d = *canvas.DrawingVars;
  EXPECT_EQ(d.ImageFrame, 0);
  EXPECT_EQ(d.FillMode, 0);
  EXPECT_EQ(d.HPName, "SOLID");
  EXPECT_FALSE(d.DimTofl);
  EXPECT_EQ(d.DimZin, 0);
  EXPECT_EQ(d.DimClrD, 16777216);
  EXPECT_EQ(d.DimLwd, 0);
  EXPECT_EQ(d.HPBackgroundColor, -1);
  EXPECT_EQ(d.HPMaxLines, 1000000);
  EXPECT_EQ(d.TraceWid, 0.05);
  EXPECT_EQ(d.ViewRes, 1000);
  EXPECT_EQ(d.FieldEval, 31);
  EXPECT_EQ(d.CAnnoScale, "1:1");
  EXPECT_FALSE(d.HPAnnotative);

  velmo::ProcessSettings().FILLMODE = 1;
  ReadSettingsSection(doc.first_child(), canvas, Ctx);
  EXPECT_EQ(canvas.DrawingVars->FillMode, 1);
}

// Only the attributes whose variables the drawing does not have yet are
// left out: the active layout on reading and the icon style fields besides
// its size.
TEST_F(NativeCodecTest, OnlyTheAttributesWithoutAVariableWait) {
  const std::vector<std::string> waiting = velmo::SettingsAttributesWaiting();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].rfind("ucsIconStyle, ucsIconLw, ucsIconModelColor, ucsIconLayoutColor, ucsIconSingle", 0), 0u);
  EXPECT_EQ(waiting[1].rfind("activeLayout on reading", 0), 0u);
}

// UCSFOLLOW is written as "ucsFollow" and read back; any non-zero text
// reads as 1.
TEST_F(NativeCodecTest, UcsFollowRoundTrips) {
  Canvas.UcsFollow = 1;
  pugi::xml_document doc;
  WriteSettingsSection(doc, Canvas);
  ASSERT_TRUE(doc.first_child().attribute("ucsFollow"));
  EXPECT_STREQ(doc.first_child().attribute("ucsFollow").value(), "1");
  TCADCanvas other;
  ReadSettingsSection(doc.first_child(), other, Ctx);
  EXPECT_EQ(other.UcsFollow, 1);
  doc.first_child().attribute("ucsFollow").set_value("0");
  ReadSettingsSection(doc.first_child(), other, Ctx);
  EXPECT_EQ(other.UcsFollow, 0);
}

// The UCS group on an element other than `Settings` (as a layout carries
// it): only the UCS attributes are written, and they read back into another
// drawing as the same frame; an unnamed world UCS writes nothing, and a
// reading without `ucsXx` or with parallel axes makes the world frame current.
TEST_F(NativeCodecTest, UcsAttributesTravelOnAnyElement) {
  pugi::xml_document doc;
  pugi::xml_node layout = doc.append_child("Layout");
  WriteUcsAttrs(layout, Canvas);
  EXPECT_FALSE(layout.first_attribute()) << "world UCS without a name";

  // X axis (1, 1, 0) and Y axis (-1, 1, 0), normalised: the plan rotated by
  // 45 degrees about the origin (5, 6, 7).
  TUcsFrame site;
  ASSERT_TRUE(MakeUcsFrame(TPoint3D{5, 6, 7}, TPoint3D{1, 1, 0}, TPoint3D{-1, 1, 0}, site));
  site.Name = "Site";
  site.Ortho = 3;
  Canvas.UcsState->SetCurrent(site, false);
  WriteUcsAttrs(layout, Canvas);
  int count = 0;
  for (pugi::xml_attribute a = layout.first_attribute(); a; a = a.next_attribute()) {
    ++count;
    EXPECT_EQ(std::string_view(a.name()).substr(0, 3), "ucs") << a.name();
  }
  EXPECT_EQ(count, 11);  // origin, two axes, name, ortho

  TCADCanvas other;
  ReadUcsAttrs(layout, other);
  TUcsFrame read;
  other.GetUcsFrame(read);
  const double h = std::sqrt(0.5);
  EXPECT_EQ(read.Name, "Site");
  EXPECT_EQ(read.Ortho, 3);
  EXPECT_DOUBLE_EQ(read.Origin.Z, 7.0);
  EXPECT_NEAR(read.XAxis.X, h, 1e-12);
  EXPECT_NEAR(read.XAxis.Y, h, 1e-12);
  EXPECT_NEAR(read.YAxis.X, -h, 1e-12);
  EXPECT_NEAR(read.ZAxis.Z, 1.0, 1e-12);

  // Parallel axes make no frame; no ucsXx means the world frame as well.
  for (const char* xml : {"<Layout ucsXx=\"1\" ucsXy=\"0\" ucsYx=\"2\" ucsYy=\"0\" ucsName=\"Bad\"/>",
                          "<Layout ucsName=\"NoAxes\" ucsOx=\"3\"/>"}) {
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml));
    ReadUcsAttrs(d.first_child(), other);
    other.GetUcsFrame(read);
    EXPECT_TRUE(IsWorldUcsFrame(read)) << xml;
    EXPECT_EQ(read.Name, "") << xml;
  }
}

// The UCS icon group: the mode bits and, away from the default size, the
// style six; read into another drawing. Absent attributes leave the icon as
// it was.
TEST_F(NativeCodecTest, UcsIconAttributesTravelOnAnyElement) {
  Canvas.SetUCSIconVisible(false);
  Canvas.SetUCSIconAtOrigin(true);
  pugi::xml_document doc;
  pugi::xml_node layout = doc.append_child("Layout");
  WriteUcsIconAttrs(layout, Canvas);
  EXPECT_STREQ(layout.attribute("ucsIcon").value(), "2");  // hidden (bit 1 clear), at the origin (bit 2)
  EXPECT_FALSE(layout.attribute("ucsIconStyle")) << "all style values at their defaults";

  Canvas.SetUCSIconSize(120);
  pugi::xml_node second = doc.append_child("Layout");
  WriteUcsIconAttrs(second, Canvas);
  EXPECT_STREQ(second.attribute("ucsIconSize").value(), "120");
  EXPECT_STREQ(second.attribute("ucsIconStyle").value(), "1");

  TCADCanvas other;
  ReadUcsIconAttrs(second, other);
  EXPECT_FALSE(other.UCSIconVisible);
  EXPECT_TRUE(other.UCSIconAtOrigin);
  EXPECT_EQ(other.UCSIconSize, 120);

  // A size without ucsIconStyle is not read; ucsIcon is masked with 3 (7 & 3
  // = 3: shown, at the origin).
  pugi::xml_document d;
  ASSERT_TRUE(d.load_string("<Layout ucsIcon=\"7\" ucsIconSize=\"40\"/>"));
  ReadUcsIconAttrs(d.first_child(), other);
  EXPECT_TRUE(other.UCSIconVisible);
  EXPECT_TRUE(other.UCSIconAtOrigin);
  EXPECT_EQ(other.UCSIconSize, 120);
}

// The drafting group as a whole: the running snap mask and the 3-D mask are
// written; reading applies the format's corrections and lets osMode replace
// the running snap kinds and switch (16384 is the "off" bit, 1 Endpoint).
TEST_F(NativeCodecTest, DraftingAttributesWriteBothSnapMasksAndReadWithCorrections) {
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("Settings");
  WriteDraftingAttrs(e, Canvas);
  EXPECT_TRUE(e.attribute("osMode"));
  EXPECT_TRUE(e.attribute("os3DMode"));
  EXPECT_FALSE(e.attribute("snapAng")) << "the snap angle triple is 0, 0, 0";

  pugi::xml_document d;
  ASSERT_TRUE(d.load_string("<Settings snapIsoPair=\"5\" polarAng=\"400\" snapUnitX=\"-2\" "
                            "gridUnitY=\"4\" osMode=\"16385\"/>"));
  TCADCanvas other;
  ReadDraftingAttrs(d.first_child(), other);
  TDraftingSettings s;
  other.DrawingVars->GetDraftingSettings(s);
  EXPECT_EQ(s.snapIsoPair, 0);
  EXPECT_EQ(s.polarAng, 90.0);
  EXPECT_EQ(s.snapUnitX, 10.0);  // not positive: the default spacing
  EXPECT_EQ(s.gridUnitY, 4.0);
  EXPECT_EQ(s.os3DMode, 139);    // absent: the default 3-D mask
  EXPECT_FALSE(other.OsnapEnabled);
  EXPECT_EQ(other.OsnapTypes, (TOsnapTypes{ostEndpoint}));
}

}  // namespace

namespace {

// The end of loading copies the current dimension style (ISO-25 here) into
// the drawing's dimension variables; the values the file carries win over
// it, the ones it lacks stay the style's (DIMZIN 8, DIMLWD ByBlock -2).
TEST_F(NativeCodecTest, SavedDimensionVariablesWinOverTheCurrentStyle) {
  TempDir dir;
  const fs::path file = dir / "dims.vlxml";
  velmo::test::WriteFileText(file,
                             "<?xml version=\"1.0\"?>\n<VLMLDocument lineweightUnit=\"100mm\">\n"
                             "<Settings dimDle=\"0.5\" dimTxSty=\"Notes\" dimDSep=\".\" dimScale=\"20\"/>\n"
                             "<Entities count=\"0\">\n</Entities>\n</VLMLDocument>\n");
  LoadVLMLFile(Canvas, file.string());
  const TCADDrawingVars& d = *Canvas.DrawingVars;
  EXPECT_EQ(d.DimDle, 0.5);
  EXPECT_EQ(d.DimTxSty, "Notes");
  EXPECT_EQ(d.DimDSep, '.');
  EXPECT_EQ(d.DimScale, 20);
  EXPECT_EQ(d.DimZin, 8);
  EXPECT_EQ(d.DimLwd, -2);
  EXPECT_EQ(d.DimClrD, 0x2000000);
  EXPECT_EQ(d.CurrentDimStyleName, "ISO-25");
}

}  // namespace
