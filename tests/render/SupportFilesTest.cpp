// The support files the program ships (resources/hatch, resources/linetypes,
// resources/fonts): another reader agrees with ours on every pattern family
// and linetype element, the metric files are the inch files at 25.4 times
// the size, and the resource manager finds all of them through its default
// support folders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "render/HatchPatterns.h"
#include "render/LinetypeParser.h"
#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::SourceDir;

std::string Num(double V) {
  std::string s = velmo::FormatFixed(V, 6);
  return s == "-0.000000" ? "0.000000" : s;
}

// The canonical text of the oracle script for our reading of a file.
std::string OurPatterns(const std::string& Path) {
  std::string out;
  const auto list = LoadPatternFile(Path);
  for (const auto& def : list->Items) {
    out += "*" + def->Name + "\n";
    for (const THatchPatternLine& l : def->Lines) {
      const double a = l.Angle * std::numbers::pi / 180.0;
      const double ox = l.DeltaX * std::cos(a) - l.DeltaY * std::sin(a);
      const double oy = l.DeltaX * std::sin(a) + l.DeltaY * std::cos(a);
      out += Num(l.Angle) + " " + Num(l.OriginX) + " " + Num(l.OriginY) + " " + Num(ox) + " " + Num(oy) + " |";
      for (double d : l.Dashes) out += " " + Num(d);
      out += "\n";
    }
  }
  return out;
}

std::string OurLinetypes(const std::string& Path) {
  std::string out;
  const auto list = LoadLinetypeFile(Path);
  for (const TLinetypeEntry* e : *list) {
    out += "*" + e->Name + "\n";
    for (const TPatternElement& el : e->Elements) {
      if (el.Kind == pekDash) {
        out += "dash " + Num(el.Length) + "\n";
        continue;
      }
      const bool text = el.Kind == pekText;
      out += std::string(text ? "text " : "shape ") + (text ? el.Text : el.ShapeName) + " " +
             (text ? el.TextStyle : el.ShapeFile) + " " + Num(el.Scale) + " " + Num(el.Rotation) + " " +
             Num(el.OffsetX) + " " + Num(el.OffsetY) + "\n";
    }
  }
  return out;
}

std::string Oracle(const std::string& Kind, const std::string& Path) {
  const std::string cmd = "/usr/bin/python3 '" + (SourceDir() / "tests/render/oracle/support_files.py").string() +
                          "' " + Kind + " '" + Path + "' 2>&1";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "cannot run " + cmd;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) out += "\n[exit status " + std::to_string(status) + "]";
  return out;
}

std::string Resource(const std::string& Rel) { return (SourceDir() / "resources" / Rel).string(); }

TEST(ShippedSupportFiles, EzdxfReadsEveryPatternAsWeDo) {
  for (const char* file : {"hatch/acad.pat", "hatch/acadiso.pat"}) {
    const std::string ours = OurPatterns(Resource(file));
    EXPECT_GT(ours.size(), 1000u) << file;
    EXPECT_EQ(ours, Oracle("pat", Resource(file))) << file;
  }
}

TEST(ShippedSupportFiles, EzdxfReadsEveryLinetypeAsWeDo) {
  for (const char* file : {"linetypes/acad.lin", "linetypes/acadiso.lin", "linetypes/velmo.lin"}) {
    const std::string ours = OurLinetypes(Resource(file));
    EXPECT_NE(ours.find("shape 133 ltypeshp.shx"), std::string::npos) << file;
    EXPECT_NE(ours.find("text GAS STANDARD"), std::string::npos) << file;
    EXPECT_EQ(ours, Oracle("lin", Resource(file))) << file;
  }
}

TEST(ShippedSupportFiles, MetricPatternsAreTheInchPatternsScaled) {
  const auto inch = LoadPatternFile(Resource("hatch/acad.pat"));
  const auto metric = LoadPatternFile(Resource("hatch/acadiso.pat"));
  ASSERT_EQ(inch->Count(), metric->Count());
  for (const auto& def : inch->Items) {
    const THatchPatternDef* m = metric->FindByName(def->Name);
    ASSERT_NE(m, nullptr) << def->Name;
    ASSERT_EQ(m->Lines.size(), def->Lines.size()) << def->Name;
    // The ISO families are millimetre patterns written in inches in the inch
    // file; every other pattern is an inch pattern scaled to millimetres.
    for (std::size_t i = 0; i < def->Lines.size(); ++i) {
      const THatchPatternLine& a = def->Lines[i];
      const THatchPatternLine& b = m->Lines[i];
      EXPECT_DOUBLE_EQ(a.Angle, b.Angle) << def->Name;
      EXPECT_NEAR(a.DeltaY * 25.4, b.DeltaY, 1e-6) << def->Name;
      EXPECT_NEAR(a.DeltaX * 25.4, b.DeltaX, 1e-6) << def->Name;
      EXPECT_NEAR(a.OriginX * 25.4, b.OriginX, 1e-6) << def->Name;
      ASSERT_EQ(a.Dashes.size(), b.Dashes.size()) << def->Name;
      for (std::size_t k = 0; k < a.Dashes.size(); ++k) EXPECT_NEAR(a.Dashes[k] * 25.4, b.Dashes[k], 1e-6);
    }
  }
  // The patterns the hatch commands and the legends name are all there.
  for (const char* name : {"SOLID", "ANSI31", "ANSI32", "ANSI33", "ANSI37", "AR-CONC", "AR-SAND", "AR-B816", "ANGLE",
                           "BRICK", "CROSS", "DOTS", "EARTH", "GRASS", "GRAVEL", "HEX", "HONEY", "LINE", "NET",
                           "ZIGZAG", "ISO02W100", "ISO15W100"})
    EXPECT_NE(metric->FindByName(name), nullptr) << name;
  // ANSI31 keeps the spacing of the built-in pattern: 1/8 inch, 3.175 mm.
  EXPECT_DOUBLE_EQ(inch->FindByName("ANSI31")->Lines[0].DeltaY, 0.125);
  EXPECT_DOUBLE_EQ(metric->FindByName("ANSI31")->Lines[0].DeltaY, 3.175);
}

TEST(ShippedSupportFiles, MetricLinetypesAreTheInchLinetypesScaled) {
  const auto inch = LoadLinetypeFile(Resource("linetypes/acad.lin"));
  const auto iso = LoadLinetypeFile(Resource("linetypes/acadiso.lin"));
  const auto velmo = LoadLinetypeFile(Resource("linetypes/velmo.lin"));
  for (const TLinetypeEntry* e : *inch) {
    for (const TLinetypeList* metric : {iso.get(), velmo.get()}) {
      const TLinetypeEntry* m = metric->Find(e->Name);
      ASSERT_NE(m, nullptr) << e->Name;
      ASSERT_EQ(m->Elements.size(), e->Elements.size()) << e->Name;
      for (std::size_t i = 0; i < e->Elements.size(); ++i) {
        const TPatternElement& a = e->Elements[i];
        const TPatternElement& b = m->Elements[i];
        EXPECT_NEAR(a.Length * 25.4, b.Length, 1e-9) << e->Name;
        EXPECT_EQ(a.Kind, b.Kind) << e->Name;
        if (a.Kind != pekDash) {
          EXPECT_NEAR(a.Scale * 25.4, b.Scale, 1e-9) << e->Name;
        }
        EXPECT_NEAR(a.OffsetY * 25.4, b.OffsetY, 1e-9) << e->Name;
      }
    }
  }
  // The two metric files hold the same linetypes, the ISO 128 ones among
  // them with the standard's dash values for a 1 mm line.
  ASSERT_EQ(iso->Count(), velmo->Count());
  for (const TLinetypeEntry* e : *iso) {
    const TLinetypeEntry* v = velmo->Find(e->Name);
    ASSERT_NE(v, nullptr) << e->Name;
    EXPECT_EQ(v->Elements, e->Elements) << e->Name;
  }
  const TLinetypeEntry* iso10 = velmo->Find("ISO10W100");
  ASSERT_NE(iso10, nullptr);
  EXPECT_EQ(iso10->DashLengths, (std::vector<double>{12, -3, 0.5, -3}));
}

TEST(ShippedSupportFiles, FontsHoldTheirGlyphsAndTheLinetypeShapes) {
  for (const char* name : {"simplex", "complex", "romans", "romand", "romant"}) {
    TSHXFile file;
    file.LoadFromFile(Resource(std::string("fonts/") + name + ".shx"));
    TSHXFont font(&file, name, false);
    EXPECT_EQ(file.Above, 21) << name;
    EXPECT_EQ(file.Below, 7) << name;
    EXPECT_DOUBLE_EQ(font.FAscent, 21.0) << name;
    for (int code = 33; code <= 126; ++code) EXPECT_TRUE(font.FGlyphs[code].Defined) << name << " " << code;
    // The degree, plus-minus and diameter signs that drawings write as
    // %%d, %%p and %%c.
    for (int code : {176, 177, 216}) {
      EXPECT_NE(font.GetShape(static_cast<std::uint8_t>(code)), nullptr) << name << " " << code;
      EXPECT_GT(font.FGlyphs[code].Advance, 0.0) << name << " " << code;
    }
    // Capitals stand on the baseline and reach the cap height; "g" descends.
    EXPECT_NEAR(font.FGlyphs['H'].Top, 21.0, 1.0) << name;
    EXPECT_NEAR(font.FGlyphs['H'].Bottom, 0.0, 1e-9) << name;
    EXPECT_LT(font.FGlyphs['g'].Bottom, -5.0) << name;
  }
  // ltypeshp.shx holds the five linetype shapes under their names and
  // numbers, drawn as the registry's built-in ones.
  TSHXFile shapes;
  shapes.LoadFromFile(Resource("fonts/ltypeshp.shx"));
  TSHXShapeRegistry builtins;
  for (const char* name : {"CIRC1", "BOX", "TRACK1", "BAT", "ZIG"}) {
    const TSHXShape* s = shapes.FindShape(name);
    ASSERT_NE(s, nullptr) << name;
    const TSHXShape* b = builtins.FBuiltIns.at(name).get();
    EXPECT_EQ(s->Number, b->Number) << name;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (std::size_t i = 1; i < s->Vertices.size(); ++i)
      if (s->Vertices[i].PenDown) {
        for (const TSHXVertex& v : {s->Vertices[i - 1], s->Vertices[i]}) {
          minX = std::min(minX, v.X), maxX = std::max(maxX, v.X);
          minY = std::min(minY, v.Y), maxY = std::max(maxY, v.Y);
        }
      }
    double bMinX = 1e9, bMaxX = -1e9, bMinY = 1e9, bMaxY = -1e9;
    for (const TSHXVertex& v : b->Vertices) {
      bMinX = std::min(bMinX, v.X), bMaxX = std::max(bMaxX, v.X);
      bMinY = std::min(bMinY, v.Y), bMaxY = std::max(bMaxY, v.Y);
    }
    EXPECT_NEAR(minX, bMinX, 1e-9) << name;
    EXPECT_NEAR(maxX, bMaxX, 1e-9) << name;
    EXPECT_NEAR(minY, bMinY, 1e-9) << name;
    EXPECT_NEAR(maxY, bMaxY, 1e-9) << name;
  }
}

// --- The resource manager over the shipped files -------------------------------------

TEST(ShippedSupportFiles, TheManagerFindsEveryShippedFile) {
  velmo::TResourceManagerScope scope;
  TResourceManager& m = scope.Manager();
  m.Initialize(SourceDir().string());
  EXPECT_TRUE(m.Problems.empty()) << (m.Problems.empty() ? "" : m.Problems[0].Path + ": " + m.Problems[0].Message);
  for (const char* lin : {"acad.lin", "acadiso.lin", "velmo.lin"}) EXPECT_GE(m.LinetypeRegistry->IndexOfFile(lin), 0);
  for (const char* pat : {"acad.pat", "acadiso.pat"}) EXPECT_GE(m.HatchRegistry->IndexOfFile(pat), 0);
  EXPECT_EQ(m.SHXFontRegistry->GetFontNames(),
            (std::vector<std::string>{"COMPLEX", "LTYPESHP", "ROMAND", "ROMANS", "ROMANT", "SIMPLEX"}));
  EXPECT_TRUE(m.TextStyleRegistry->Styles.at("ROMANS")->IsSHX);
  EXPECT_NE(m.LinetypeRegistry->Find("GAS_LINE", 1), nullptr);
  EXPECT_NE(m.LinetypeRegistry->Find("Continuous", -1), nullptr);
  // The metric standard pattern file replaces the built-in metric list.
  const THatchPatternDef* ansi31 = m.HatchRegistry->Find("ANSI31", 1);
  ASSERT_NE(ansi31, nullptr);
  EXPECT_DOUBLE_EQ(ansi31->Lines[0].DeltaY, 3.175);
  EXPECT_NE(m.HatchRegistry->Find("ISO02W100", 1), nullptr);
  const std::int32_t generation = m.Generation;
  m.Rescan();
  EXPECT_EQ(m.Generation, generation + 1);
  EXPECT_GE(m.LinetypeRegistry->IndexOfFile("velmo.lin"), 0);
}

}  // namespace
