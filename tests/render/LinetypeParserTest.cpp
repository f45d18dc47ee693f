// Linetype definition files, the record element conversions, the linetype
// registry and the project's standard linetype files.
#include "render/LinetypeParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "render/GeometryStyle.h"
#include "support/TempDir.h"

namespace {

using velmo::test::TempDir;
using velmo::test::WriteFileText;

std::vector<double> Lengths(const TLinetypeEntry* E) {
  std::vector<double> r;
  for (const TPatternElement& e : E->Elements) r.push_back(e.Length);
  return r;
}

TPatternElement Dash(double Length) {
  TPatternElement e;
  e.Length = Length;
  return e;
}

// --- Files ---------------------------------------------------------------------

TEST(LinetypeText, HeadersAndPatternLines) {
  const std::string text =
      "; a comment\r\n"
      "A,.5,-.5\r\n"                       // before any header: ignored
      "\r\n"
      "*DASHED , Dashed line, long \r\n"   // the description runs to the end
      "A,.5,-.25\r\n"
      "A,9,-9\r\n"                         // a second pattern line: ignored
      "*LONELY,No pattern follows\n"       // replaced by the next header
      "   *NODESC\n"
      "a , 0.25 , -0.125, 0, -0.1\n"       // lower-case letter, comma after it
      "*SKIPPY,Keeps waiting\n"
      "B,1,-1\n"                           // not a pattern line: the name stays pending
      "A,1,oops,-1,1e-1,-.5x,0\r"          // bad tokens dropped, the rest in order
      "*EMPTY,Nothing\n"
      "A\n";
  const auto list = ParseLinetypeText(text);
  ASSERT_EQ(list->Count(), 4);
  struct Expect {
    const char* name;
    const char* description;
    std::vector<double> lengths;
  } expected[] = {{"DASHED", "Dashed line, long", {0.5, -0.25}},
                  {"NODESC", "", {0.25, -0.125, 0, -0.1}},
                  {"SKIPPY", "Keeps waiting", {1, -1, 0.1, 0}},
                  {"EMPTY", "Nothing", {}}};
  for (int i = 0; i < 4; ++i) {
    const TLinetypeEntry* e = (*list)[i];
    EXPECT_EQ(e->Name, expected[i].name);
    EXPECT_EQ(e->Description, expected[i].description);
    EXPECT_EQ(Lengths(e), expected[i].lengths) << e->Name;
    EXPECT_FALSE(e->Builtin);
    for (const TPatternElement& el : e->Elements) {
      EXPECT_EQ(el.Kind, pekDash);
      EXPECT_EQ(el.Scale, 0.0);  // plain dashes carry no scale
    }
  }
  EXPECT_EQ(list->Find("dashed"), (*list)[0]);
  EXPECT_EQ(list->Find("LONELY"), nullptr);
}

TEST(LinetypeText, BracketedShapeAndTextElements) {
  const auto list = ParseLinetypeText(
      "*MIXED,Shapes and texts\n"
      "A,.5,[132,ltypeshp.shx,S=.25,R=30,X=-.1,Y=.05],-.2,"
      "[\"GAS, \"\"main\"\"\",STANDARD, s=2, a=45, u=10 , x=1],-.25,[],[BOX,shapes.shx],[lonely]\n");
  ASSERT_EQ(list->Count(), 1);
  const auto& el = (*list)[0]->Elements;
  ASSERT_EQ(el.size(), 8u);
  EXPECT_EQ(el[0], Dash(0.5));

  TPatternElement shape;
  shape.Kind = pekShape;
  shape.ShapeName = "132";
  shape.ShapeNumber = 132;  // written in digits
  shape.ShapeFile = "ltypeshp.shx";
  shape.Scale = 0.25;
  shape.Rotation = 30;
  shape.OffsetX = -0.1;
  shape.OffsetY = 0.05;
  EXPECT_EQ(el[1], shape);

  TPatternElement text;
  text.Kind = pekText;
  text.Text = "GAS, \"main\"";  // comma kept, doubled quotes halved, not trimmed
  text.TextStyle = "STANDARD";
  text.Scale = 2;
  text.Rotation = 10;  // "u" after "a": the later one decides
  text.AbsoluteRotation = false;
  text.Upright = true;
  text.OffsetX = 1;
  EXPECT_EQ(el[2], Dash(-0.2));
  EXPECT_EQ(el[3], text);
  EXPECT_EQ(el[4], Dash(-0.25));

  TPatternElement empty;  // "[]": a dash of length 0 with the element scale
  empty.Scale = 1;
  EXPECT_EQ(el[5], empty);
  TPatternElement box;
  box.Kind = pekShape;
  box.ShapeName = "BOX";
  box.ShapeFile = "shapes.shx";
  box.Scale = 1;
  EXPECT_EQ(el[6], box);
  EXPECT_EQ(el[7], empty);  // one field only
}

TEST(LinetypeText, ElementSettings) {
  struct Case {
    const char* token;
    double scale, rotation;
    bool absolute, upright;
    double x, y;
  } cases[] = {
      {"[X,f.shx]", 1, 0, false, false, 0, 0},
      {"[X,f.shx,A=45]", 1, 45, true, false, 0, 0},
      {"[X,f.shx,A=45,R=5]", 1, 5, false, false, 0, 0},
      {"[X,f.shx,r=5,A=45]", 1, 45, true, false, 0, 0},
      {"[X,f.shx,S=3,S=4]", 4, 0, false, false, 0, 0},  // the last wins
      {"[X,f.shx,S=abc,x=2]", 1, 0, false, false, 2, 0},  // not a number: the field stays
      {"[X,f.shx,Y 7,Q=1,=3]", 1, 0, false, false, 0, 0},  // no "=", unknown key, no key
      {"[X,f.shx, y = -1.5 ]", 1, 0, false, false, 0, -1.5},
      {"[\"T\",st,U=90]", 1, 90, false, true, 0, 0},
  };
  for (const auto& c : cases) {
    TPatternElement e;
    e.Length = 99;  // reset first
    ParseComplexLinetypeElement(e, c.token);
    EXPECT_EQ(e.Length, 0.0) << c.token;
    EXPECT_EQ(e.Scale, c.scale) << c.token;
    EXPECT_EQ(e.Rotation, c.rotation) << c.token;
    EXPECT_EQ(e.AbsoluteRotation, c.absolute) << c.token;
    EXPECT_EQ(e.Upright, c.upright) << c.token;
    EXPECT_EQ(e.OffsetX, c.x) << c.token;
    EXPECT_EQ(e.OffsetY, c.y) << c.token;
  }
  TPatternElement big;
  ParseComplexLinetypeElement(big, "[99999999999,f.shx]");  // no 32-bit shape number
  EXPECT_EQ(big.ShapeName, "99999999999");
  EXPECT_EQ(big.ShapeNumber, 0);
  TPatternElement odd;
  ParseComplexLinetypeElement(odd, "[");  // a token of one character
  EXPECT_EQ(odd.Kind, pekDash);
  EXPECT_EQ(odd.Scale, 1.0);
}

TEST(LinetypeText, SplitFields) {
  struct Case {
    const char* input;
    std::vector<TLinElemField> fields;
  } cases[] = {
      {"", {{"", false}}},
      {"a, b ,c", {{"a", false}, {" b ", false}, {"c", false}}},
      {"\"x,y\",z", {{"x,y", true}, {"z", false}}},
      {"\"say \"\"hi\"\"\"", {{"say \"hi\"", true}}},
      {"junk\"kept\"dropped,n", {{"kept", true}, {"n", false}}},  // before the quote: discarded
      {"\"ab\"x\"cd\"", {{"abcd", true}}},                          // after the closing quote: dropped
      {",", {{"", false}, {"", false}}},
      {"\"open,never closed", {{"open,never closed", true}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLinetypeFields(c.input), c.fields) << c.input;
  // A hostile run of commas stops at the field limit.
  const std::string commas(100000, ',');
  EXPECT_EQ(SplitLinetypeFields(commas).size(), static_cast<std::size_t>(velmo::MaxLinetypeElementFields));
}

TEST(LinetypeText, IsAllDigits) {
  for (const char* yes : {"0", "132", "0009"}) EXPECT_TRUE(IsAllDigits(yes)) << yes;
  for (const char* no : {"", "-1", "1.5", " 1", "1a", "\xd9\xa3"}) EXPECT_FALSE(IsAllDigits(no)) << no;
}

TEST(LinetypeText, HostileCountsAreBounded) {
  // One element too many drops that definition; the next one still reads.
  std::string tooMany = "*BIG,Too many\nA";
  for (int i = 0; i <= velmo::MaxLinetypeElements; ++i) tooMany += ",1";
  std::string justFits = "*FITS,Just fits\nA";
  for (int i = 0; i < velmo::MaxLinetypeElements; ++i) justFits += ",1";
  const auto list = ParseLinetypeText(tooMany + "\n" + justFits + "\n*AFTER,After\nA,1,-1\n");
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ((*list)[0]->Name, "FITS");
  EXPECT_EQ((*list)[0]->Elements.size(), static_cast<std::size_t>(velmo::MaxLinetypeElements));
  EXPECT_EQ((*list)[1]->Name, "AFTER");

  // Definitions beyond the limit are dropped.
  std::string many;
  for (int i = 0; i < velmo::MaxLinetypeDefinitions + 10; ++i) many += "*L" + velmo::IntToStr(i) + "\nA,1\n";
  const auto big = ParseLinetypeText(many);
  EXPECT_EQ(big->Count(), velmo::MaxLinetypeDefinitions);
}

TEST(LinetypeText, NotUtf8IsDecodedAsTheLegacyCodePage) {
  // "\xE9" is e-acute in ISO 8859-1, whose UTF-8 form is C3 A9.
  const auto list = ParseLinetypeText(std::string("*CAF\xC9,Caf\xE9\nA,1\n"));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(DecodeLinetypeFileText("Caf\xE9", "iso88591"), "Caf\xC3\xA9");
  EXPECT_NE((*list)[0]->Description, "Caf\xE9");  // converted, not kept as a stray byte
}

TEST(LinetypeFile, MissingFoldersAndFilesGiveEmptyLists) {
  TempDir dir;
  EXPECT_EQ(LoadLinetypeFile((dir / "missing.lin").string())->Count(), 0);
  EXPECT_EQ(LoadLinetypeFile(dir.Path().string())->Count(), 0);  // a folder
  EXPECT_EQ(LoadLinetypeFile("")->Count(), 0);
  const std::string path = (dir / "one.lin").string();
  WriteFileText(path, "*ONE,One\nA,1,-1\n");
  const auto list = LoadLinetypeFile(path);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(Lengths((*list)[0]), (std::vector<double>{1, -1}));
}

// --- Record elements and flags ------------------------------------------------------

TPatternElement Text(double Length) {
  TPatternElement e;
  e.Kind = pekText;
  e.Text = "T";
  e.Length = Length;
  return e;
}

TPatternElement Shape(double Length) {
  TPatternElement e;
  e.Kind = pekShape;
  e.ShapeName = "S";
  e.Length = Length;
  return e;
}

TEST(LinetypeRecord, EmbeddedElementsTakeThePrecedingDash) {
  struct Case {
    const char* what;
    std::vector<TPatternElement> in, out;
  } cases[] = {
      {"text after a gap", {Dash(0.5), Dash(-0.2), Text(0), Dash(-0.25)}, {Dash(0.5), Text(-0.2), Dash(-0.25)}},
      {"shape after a dot", {Dash(0.5), Dash(0), Shape(0)}, {Dash(0.5), Dash(0), Shape(0)}},
      {"two in a row", {Dash(1), Shape(0), Text(0)}, {Shape(1), Text(0)}},
      {"with a length of its own", {Dash(1), Shape(0.5)}, {Dash(1), Shape(0.5)}},
      {"first", {Text(0), Dash(1)}, {Text(0), Dash(1)}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildLinetypeRecordElements(c.in), c.out) << c.what;
}

TEST(LinetypeRecord, ElementFlags) {
  TPatternElement t = Text(0);
  t.AbsoluteRotation = true;
  t.Upright = true;
  EXPECT_EQ(LinetypeElementFlags(t), 11);
  TPatternElement s = Shape(0);
  s.AbsoluteRotation = true;
  s.Upright = true;  // upright counts for texts only
  EXPECT_EQ(LinetypeElementFlags(s), 5);
  TPatternElement d = Dash(1);
  d.AbsoluteRotation = true;
  EXPECT_EQ(LinetypeElementFlags(d), 0);
  EXPECT_EQ(LinetypeElementFlags(Text(0)), 2);

  struct Case {
    std::int32_t flags;
    TPatternElementKind kind;
    bool absolute, upright;
  } cases[] = {{6, pekText, false, false},  {4, pekShape, false, false}, {12, pekShape, false, false},
               {9, pekDash, true, false},   {10, pekText, false, true},  {15, pekText, true, true},
               {0, pekDash, false, false}};
  for (const auto& c : cases) {
    TPatternElement e = Dash(0.75);
    e.ShapeName = "kept";
    DecodeLinetypeElementFlags(e, c.flags);
    EXPECT_EQ(e.Kind, c.kind) << c.flags;
    EXPECT_EQ(e.AbsoluteRotation, c.absolute) << c.flags;
    EXPECT_EQ(e.Upright, c.upright) << c.flags;
    EXPECT_EQ(e.Length, 0.75);
    EXPECT_EQ(e.ShapeName, "kept");
    if (c.kind != pekDash) {
      EXPECT_EQ(LinetypeElementFlags(e), c.flags & (c.kind == pekText ? 11 : 5));
    }
  }
  TPatternElement numbered = Shape(0);
  numbered.ShapeNumber = 135;
  EXPECT_EQ(LinetypeElementShapeNumber(numbered), 135);
}

// --- The registry -------------------------------------------------------------------

class LinetypeRegistryTest : public ::testing::Test {
 protected:
  TempDir dir;
  TLinetypeRegistry registry;

  std::string Write(const std::string& Folder, const std::string& Name, const std::string& Text) {
    std::filesystem::create_directories(dir / Folder);
    const std::string path = (dir / Folder / Name).string();
    WriteFileText(path, Text);
    return path;
  }
};

TEST_F(LinetypeRegistryTest, StandardFilesByMeasurement) {
  const std::string iso = Write("a", "ACADISO.LIN", "*DASHED,Iso\nA,10,-5\n");
  const std::string inch = Write("a", "acad.lin", "*DASHED,Inch\nA,.5,-.25\n");
  const std::string other = Write("a", "other.lin", "*FENCE,Fence\nA,1,-1\n*DASHED,Other\nA,2,-2\n");
  registry.LoadFiles(std::vector<std::string>{other, iso, inch});
  EXPECT_EQ(registry.IndexOfFile(inch), 2);
  EXPECT_EQ(registry.IndexOfFile("ACAD.LIN"), 2);  // the file-name part, any case
  EXPECT_EQ(registry.IndexOfFile("/elsewhere/other.lin"), 0);
  EXPECT_EQ(registry.IndexOfFile("none.lin"), -1);
  // Without velmo.lin a metric drawing takes acadiso.lin; an inch drawing
  // never falls back.
  EXPECT_EQ(registry.IndexOfMeasurementFile(1), 1);
  EXPECT_EQ(registry.IndexOfMeasurementFile(0), 2);
  EXPECT_EQ(registry.GetFileName(1), iso);
  EXPECT_EQ(registry.GetFileName(0), inch);
  EXPECT_EQ(registry.FindInMeasurementFile("dashed", 1)->Description, "Iso");
  EXPECT_EQ(registry.FindInMeasurementFile("dashed", 0)->Description, "Inch");
  EXPECT_EQ(registry.FindInMeasurementFile("FENCE", 1), nullptr);
  // Find: the standard file of the system first, then the files in order.
  EXPECT_EQ(registry.Find("DASHED", 0)->Description, "Inch");
  EXPECT_EQ(registry.Find("DASHED", -1)->Description, "Other");
  EXPECT_EQ(registry.Find("fence", 1)->Description, "Fence");
  EXPECT_EQ(registry.Find("ZIGZAG", 1), nullptr);

  const std::string velmo = Write("b", "velmo.lin", "*DASHED,Velmo\nA,12.7,-6.35\n");
  registry.LoadFiles(std::vector<std::string>{velmo});
  EXPECT_EQ(registry.IndexOfMeasurementFile(1), 3);
  EXPECT_EQ(registry.IndexOfMeasurementFile(7), 3);  // any value but 0 is metric
  EXPECT_EQ(registry.Find("DASHED", 1)->Description, "Velmo");
}

TEST_F(LinetypeRegistryTest, ContinuousLoadingTwiceAndClear) {
  EXPECT_EQ(registry.Find("Continuous", -1), nullptr);
  TLinetypeEntry* c = registry.EnsureContinuous();
  EXPECT_EQ(registry.EnsureContinuous(), c);
  EXPECT_EQ(registry.Linetypes.Count(), 1);
  EXPECT_EQ(c->Description, "Solid line");
  EXPECT_TRUE(c->Builtin);
  EXPECT_EQ(Lengths(c), (std::vector<double>{0}));
  // A file named like one already loaded (from another folder) is not read.
  const std::string first = Write("one", "same.lin", "*CONTINUOUS,Not this one\nA,1,-1\n*A,First\nA,1\n");
  const std::string second = Write("two", "same.lin", "*A,Second\nA,2\n");
  registry.LoadFiles(std::vector<std::string>{first, second, first});
  ASSERT_EQ(registry.Files.size(), 1u);
  EXPECT_EQ(registry.Find("A", -1)->Description, "First");
  EXPECT_EQ(registry.Find("continuous", 0), c);  // the registry's own entry first
  registry.Clear();
  EXPECT_TRUE(registry.Files.empty());
  EXPECT_EQ(registry.Find("Continuous", -1), nullptr);
  EXPECT_EQ(registry.GetFileName(1), "");
}

TEST(LinetypeRegistryNames, DefaultFileNames) {
  EXPECT_EQ(DefaultLinetypeFileName(0), "acad.lin");
  EXPECT_EQ(DefaultLinetypeFileName(1), "velmo.lin");
  EXPECT_EQ(DefaultLinetypeFileName(-1), "velmo.lin");
}

// --- The project's standard files ---------------------------------------------------

std::filesystem::path ResourceFolder() {
  return velmo::test::SourceDir() / "resources" / "linetypes";
}

TEST(StandardLinetypeFiles, HoldTheBuiltinPatternsInBothSystems) {
  // The inch file holds the built-in patterns as drawn for the TLineType
  // kinds; the millimetre file the same at 25.4 times the size.
  struct File {
    const char* name;
    double factor;
  } files[] = {{"acad.lin", 1.0}, {"velmo.lin", 25.4}};
  struct Kind {
    const char* name;
    TLineType kind;
  } kinds[] = {{"DASHED", ltDashed},   {"DOT", ltDotted},     {"DASHDOT", ltDashDot}, {"DIVIDE", ltDashDotDot},
               {"CENTER", ltCenter},   {"PHANTOM", ltPhantom}, {"HIDDEN", ltHidden}};
  for (const File& f : files) {
    const auto list = LoadLinetypeFile((ResourceFolder() / f.name).string());
    ASSERT_GE(list->Count(), 7) << f.name;
    for (const Kind& k : kinds) {
      const TLinetypeEntry* e = list->Find(k.name);
      ASSERT_NE(e, nullptr) << f.name << " " << k.name;
      EXPECT_FALSE(e->Description.empty());
      const TDashPattern builtin = GetBuiltinDashPattern(k.kind);
      ASSERT_EQ(e->DashCount, builtin.Count) << f.name << " " << k.name;
      for (int i = 0; i < builtin.Count; ++i)
        EXPECT_NEAR(e->DashLengths[static_cast<std::size_t>(i)], builtin.Elements[i] * f.factor, 1e-9)
            << f.name << " " << k.name << " " << i;
    }
  }
}

}  // namespace
