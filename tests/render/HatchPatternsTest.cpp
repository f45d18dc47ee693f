#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/RangeError.h"
#include "render/HatchPatterns.h"
#include "render/ResourceManager.h"
#include "support/TempDir.h"

namespace {

using velmo::test::TempDir;
using velmo::test::WriteFileText;

constexpr const char* kGoodFile =
    ";; a pattern file\n"
    "*ANSI31, ANSI Iron, Brick, Stone masonry\n"
    "45, 0,0, 0,.125\n"
    "\n"
    "*DASHED,Dashes and gaps\n"
    "  0, 1.5,-2, 0.25,0.5, 0.5,-0.25 ; a comment\n"
    "90, 0,0, 0,1, 0,-1,\n";

THatchPatternLine Line(double angle, double ox, double oy, double dx, double dy, std::vector<double> dashes) {
  THatchPatternLine l;
  l.Angle = angle;
  l.OriginX = ox;
  l.OriginY = oy;
  l.DeltaX = dx;
  l.DeltaY = dy;
  l.Dashes = std::move(dashes);
  return l;
}

void ExpectLine(const THatchPatternLine& actual, const THatchPatternLine& expected) {
  EXPECT_DOUBLE_EQ(actual.Angle, expected.Angle);
  EXPECT_DOUBLE_EQ(actual.OriginX, expected.OriginX);
  EXPECT_DOUBLE_EQ(actual.OriginY, expected.OriginY);
  EXPECT_DOUBLE_EQ(actual.DeltaX, expected.DeltaX);
  EXPECT_DOUBLE_EQ(actual.DeltaY, expected.DeltaY);
  ASSERT_EQ(actual.Dashes.size(), expected.Dashes.size());
  for (std::size_t i = 0; i < expected.Dashes.size(); ++i) EXPECT_DOUBLE_EQ(actual.Dashes[i], expected.Dashes[i]);
}

std::vector<std::string> Names(const THatchPatternList& list) {
  std::vector<std::string> names;
  for (const auto& d : list.Items) names.push_back(d->Name);
  return names;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

// --- Reading pattern text -------------------------------------------------------

TEST(HatchPatternText, ReadsHeadersFamiliesDashesAndComments) {
  auto list = ParsePatternText(kGoodFile);
  ASSERT_EQ(list->Count(), 2);
  const THatchPatternDef* ansi = list->GetItem(0);
  EXPECT_EQ(ansi->Name, "ANSI31");
  // Only the first comma splits the header.
  EXPECT_EQ(ansi->Description, "ANSI Iron, Brick, Stone masonry");
  ASSERT_EQ(ansi->LineCount, 1);
  ExpectLine(ansi->Lines[0], Line(45, 0, 0, 0, 0.125, {}));

  const THatchPatternDef* dashed = list->GetItem(1);
  EXPECT_EQ(dashed->Name, "DASHED");
  EXPECT_EQ(dashed->Description, "Dashes and gaps");
  ASSERT_EQ(dashed->LineCount, 2);
  ASSERT_EQ(dashed->Lines.size(), 2u);
  ExpectLine(dashed->Lines[0], Line(0, 1.5, -2, 0.25, 0.5, {0.5, -0.25}));  // comment cut off
  ExpectLine(dashed->Lines[1], Line(90, 0, 0, 0, 1, {0, -1}));             // trailing comma not counted
}

TEST(HatchPatternText, LineEndingsAndByteOrderMarkDoNotMatter) {
  const std::string lf = kGoodFile;
  std::string crlf, cr;
  for (char ch : lf) {
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    cr += ch == '\n' ? '\r' : ch;
  }
  const std::string bom = "\xEF\xBB\xBF" + lf;
  for (const std::string& text : {crlf, cr, DecodeSupportFileText(bom, "")}) {
    auto list = ParsePatternText(text);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"ANSI31", "DASHED"}));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItem(1)->LineCount, 2);
  }
}

TEST(HatchPatternText, HeaderForms) {
  struct Case {
    const char* line;
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {"*ANSI31, ANSI Iron, Brick, Stone masonry", "ANSI31", "ANSI Iron, Brick, Stone masonry"},
      {"*BRICK", "BRICK", ""},
      {"*  GRID  ,  square grid  ", "GRID", "square grid"},
      {"*,no name", "", "no name"},
      {"*", "", ""},
  };
  for (const Case& c : cases) {
    std::string name = "x", description = "x";
    ParsePatternHeader(c.line, name, description);
    EXPECT_EQ(name, c.name) << c.line;
    EXPECT_EQ(description, c.description) << c.line;
  }
}

TEST(HatchPatternText, FamilyLineForms) {
  struct Case {
    const char* line;
    bool ok;
    std::size_t dashes;
  };
  const Case cases[] = {
      {"45, 0,0, 0,.125", true, 0},
      {"45,0,0,0,.125,", true, 0},               // a trailing comma is allowed
      {"0,0,0,0,.125,0,-.125,,", true, 2},       // empty fields at the end are not counted
      {"\t0 , 0 , 0 , 0 , 1 , 2 ", true, 1},     // blanks around fields
      {"1e2,-1E-3,+2.5,3.,.5", true, 0},         // every number form of the program
      {"45,0,0,0", false, 0},                    // four fields
      {"45,0,,0,.125", false, 0},                // an empty field inside
      {"45,0,0,0,abc", false, 0},                // not a number
      {"45,0,0,0,0x10", false, 0},               // no hexadecimal
      {"45,0,0,0,1e400", false, 0},              // beyond the double range
      {"45,0,0,0,1,nan", false, 0},              // no NaN
      {"", false, 0},
  };
  for (const Case& c : cases) {
    THatchPatternLine f = Line(9, 9, 9, 9, 9, {9});
    EXPECT_EQ(ParsePatternLine(c.line, f), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(f.Dashes.size(), c.dashes) << c.line;
    }
  }
  // Family is reset before parsing.
  THatchPatternLine f = Line(9, 9, 9, 9, 9, {9});
  ASSERT_TRUE(ParsePatternLine("1,2,3,4,5", f));
  ExpectLine(f, Line(1, 2, 3, 4, 5, {}));
}

TEST(HatchPatternText, FieldsAreSplitAtEveryCommaAndTrimmed) {
  EXPECT_EQ(SplitPatternFields(" a ,b,, c\t"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(SplitPatternFields(""), (std::vector<std::string>{""}));
  EXPECT_EQ(TrimControlChars("\x01\t x y \r\n"), "x y");
}

TEST(HatchPatternText, LinesOutsideANamedPatternAreDropped) {
  const char* text =
      "0,0,0,0,1\n"          // before any header: ignored
      "*,empty name\n"       // no definition ...
      "45,0,0,0,1\n"         // ... so this family is dropped
      "*KEEP\n"
      "bad line\n"           // malformed: dropped, reading goes on
      "45,0,0,0,2\n"
      "*\n"                  // empty name again
      "90,0,0,0,3\n";
  auto list = ParsePatternText(text);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->Name, "KEEP");
  ASSERT_EQ(list->GetItem(0)->LineCount, 1);
  EXPECT_DOUBLE_EQ(list->GetItem(0)->Lines[0].DeltaY, 2.0);
}

TEST(HatchPatternText, HostileCountsAreBounded) {
  // Dashes: exactly the limit is read, one more makes the line malformed.
  auto familyWithDashes = [](int n) {
    std::string s = "0,0,0,0,1";
    for (int i = 0; i < n; ++i) s += ",0.5";
    return s;
  };
  const int maxDashes = velmo::MaxPatternDashes;
  auto list = ParsePatternText("*P\n" + familyWithDashes(maxDashes) + "\n" + familyWithDashes(maxDashes + 1) +
                               "\n" + std::string(100000, ',') + "\n" + familyWithDashes(maxDashes) +
                               std::string(100000, ',') + " ,\t,\n");
  ASSERT_EQ(list->Count(), 1);
  // The first line, and the last one, whose trailing empty fields do not count.
  ASSERT_EQ(list->GetItem(0)->LineCount, 2);
  EXPECT_EQ(list->GetItem(0)->Lines[0].Dashes.size(), static_cast<std::size_t>(maxDashes));
  EXPECT_EQ(list->GetItem(0)->Lines[1].Dashes.size(), static_cast<std::size_t>(maxDashes));

  // Families beyond the limit are dropped.
  std::string many = "*MANY\n";
  for (int i = 0; i < velmo::MaxPatternFamilies + 10; ++i) many += "0,0,0,0,1\n";
  list = ParsePatternText(many);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->LineCount, velmo::MaxPatternFamilies);

  // Definitions beyond the limit are dropped with their families.
  std::string headers;
  for (int i = 0; i < velmo::MaxPatternDefinitions + 5; ++i) headers += "*A\n";
  list = ParsePatternText(headers + "0,0,0,0,1\n");
  ASSERT_EQ(list->Count(), velmo::MaxPatternDefinitions);
  EXPECT_EQ(list->GetItem(list->Count() - 1)->LineCount, 0);

  // Binary junk: nothing readable, nothing broken.
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  EXPECT_NO_THROW(ParsePatternText(DecodeSupportFileText(junk, "")));
}

TEST(HatchPatternList, GetItemOutOfRangeRaises) {
  auto list = ParsePatternText("*A\n*B\n");
  ASSERT_EQ(list->Count(), 2);
  struct Case {
    int index;
    const char* message;
  };
  for (const Case c : {Case{-1, "THatchPatternList index -1 out of range (0..1)"},
                       Case{2, "THatchPatternList index 2 out of range (0..1)"}}) {
    try {
      list->GetItem(c.index);
      ADD_FAILURE() << "no exception for " << c.index;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(HatchPatternList, FindByNameIgnoresCaseAndTakesTheFirst) {
  auto list = ParsePatternText("*Ansi31,first\n*ANSI31,second\n*Other\n");
  ASSERT_NE(list->FindByName("ansi31"), nullptr);
  EXPECT_EQ(list->FindByName("ansi31")->Description, "first");
  EXPECT_EQ(list->FindByName("OTHER")->Name, "Other");
  EXPECT_EQ(list->FindByName("missing"), nullptr);
}

// --- Decoding ------------------------------------------------------------------------

TEST(HatchPatternDecode, LegacyBytesBecomeUtf8) {
  // 0xE9 is "e acute" in ISO-8859-1 (U+00E9) and "iota" in Windows-1253 (U+03B9).
  const std::string raw = "*P,caf\xE9\n";
  EXPECT_EQ(DecodeSupportFileText(raw, "iso88591"), "*P,caf\xC3\xA9\n");
  EXPECT_EQ(DecodeSupportFileText(raw, "cp1253"), "*P,caf\xCE\xB9\n");
  // A code page nobody knows falls back to Windows-1253.
  EXPECT_EQ(DecodeSupportFileText(raw, "no-such-page"), "*P,caf\xCE\xB9\n");
  // Valid UTF-8 stays as it is, whatever the code page.
  EXPECT_EQ(DecodeSupportFileText("caf\xC3\xA9", "iso88591"), "caf\xC3\xA9");
  // A byte Windows-1253 leaves undefined (0xAA) becomes U+FFFD.
  EXPECT_EQ(DecodeSupportFileText("a\xAA", "cp1253"), "a\xEF\xBF\xBD");
}

TEST(HatchPatternDecode, DefaultCodePageFollowsTheLocale) {
  struct Case {
    const char* locale;
    const char* codePage;
  };
  const Case cases[] = {
      {"de_DE.ISO-8859-1", "iso88591"}, {"de_DE.ISO-8859-15@euro", "iso885915"},
      {"ru_RU.KOI8-R", "koi8r"},        {"en_US.UTF-8", "cp1253"},
      {"C.utf8", "cp1253"},             {"C", "cp1253"},
      {"", "cp1253"},                   {"x.CP65001", "cp1253"},
  };
  for (const Case& c : cases) EXPECT_EQ(velmo::LegacyCodePageFromLocale(c.locale), c.codePage) << c.locale;

  {
    ScopedEnv all("LC_ALL", "el_GR.UTF-8");
    EXPECT_EQ(DefaultLegacyCodePage(), "cp1253");
    // A UTF-8 system reads non-UTF-8 bytes as Windows-1253.
    EXPECT_EQ(DecodeSupportFileText("\xE1", ""), "\xCE\xB1");  // alpha
  }
  {
    ScopedEnv all("LC_ALL", "fr_FR.ISO-8859-1");
    EXPECT_EQ(DefaultLegacyCodePage(), "iso88591");
    EXPECT_EQ(DecodeSupportFileText("\xE1", ""), "\xC3\xA1");  // a acute
  }
}

TEST(HatchPatternDecode, Utf8Validation) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},           {"\xC3\xA9", true},          {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false},         // overlong "/"
      {"\xED\xA0\x80", false},   // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xC3", false},           {"\xE9t\xE9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(velmo::IsValidUtf8(c.text), c.valid) << c.text;
}

// --- Files --------------------------------------------------------------------------------

TEST(HatchPatternFile, LoadsAFileAndGivesEmptyListsForNonFiles) {
  TempDir dir;
  WriteFileText(dir / "good.pat", kGoodFile);
  auto list = LoadPatternFile((dir / "good.pat").string());
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"ANSI31", "DASHED"}));

  EXPECT_EQ(LoadPatternFile((dir / "missing.pat").string())->Count(), 0);
  EXPECT_EQ(LoadPatternFile(dir.Path().string())->Count(), 0);  // a folder
  EXPECT_EQ(LoadPatternFile("")->Count(), 0);

  // A file larger than any pattern file is not read.
  const auto big = dir / "big.pat";
  WriteFileText(big, kGoodFile);
  std::filesystem::resize_file(big, static_cast<std::uintmax_t>(velmo::MaxPatternFileBytes) + 1);
  EXPECT_EQ(LoadPatternFile(big.string())->Count(), 0);
}

// --- Transformed copies ---------------------------------------------------------------------

TEST(HatchPatternDef, CreateTransformedScalesAndTurnsEveryFamily) {
  auto src = THatchPatternDef::Create();
  src->Name = "P";
  src->Description = "d";
  src->AddLine(Line(10, 1, 0, 0, 1, {0.5, -0.25}));
  src->AddLine(Line(0, 0, 3, 0.5, 2, {}));

  auto t = THatchPatternDef::CreateTransformed(src.get(), 2.0, 90.0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name, "P");
  EXPECT_EQ(t->Description, "d");
  ASSERT_EQ(t->LineCount, 2);
  ASSERT_EQ(t->Lines.size(), 2u);
  // (1, 0) turned by 90 degrees is (0, 1), scaled by 2 (0, 2); the deltas are
  // only scaled.
  const THatchPatternLine& a = t->Lines[0];
  EXPECT_DOUBLE_EQ(a.Angle, 100.0);
  EXPECT_NEAR(a.OriginX, 0.0, 1e-12);
  EXPECT_NEAR(a.OriginY, 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(a.DeltaX, 0.0);
  EXPECT_DOUBLE_EQ(a.DeltaY, 2.0);
  EXPECT_EQ(a.Dashes, (std::vector<double>{1.0, -0.5}));
  // (0, 3) turned by 90 degrees is (-3, 0), scaled (-6, 0).
  const THatchPatternLine& b = t->Lines[1];
  EXPECT_DOUBLE_EQ(b.Angle, 90.0);
  EXPECT_NEAR(b.OriginX, -6.0, 1e-12);
  EXPECT_NEAR(b.OriginY, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(b.DeltaX, 1.0);
  EXPECT_DOUBLE_EQ(b.DeltaY, 4.0);

  // The source is unchanged.
  ExpectLine(src->Lines[0], Line(10, 1, 0, 0, 1, {0.5, -0.25}));
  EXPECT_EQ(THatchPatternDef::CreateTransformed(nullptr, 2.0, 90.0), nullptr);
}

TEST(HatchPatternDef, CloneIsAnIndependentCopy) {
  auto src = THatchPatternDef::Create();
  src->Name = "P";
  src->AddLine(Line(30, 1, 2, 3, 4, {5, -6}));
  auto copy = THatchPatternDef::Clone(src.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->LineCount, 1);
  ExpectLine(copy->Lines[0], src->Lines[0]);
  copy->Lines[0].Dashes[0] = 99;
  EXPECT_DOUBLE_EQ(src->Lines[0].Dashes[0], 5.0);
  EXPECT_EQ(THatchPatternDef::Clone(nullptr), nullptr);
  EXPECT_EQ(THatchPatternDef::Create()->LineCount, 0);
}

// --- Registry -------------------------------------------------------------------------------

TEST(HatchPatternRegistry, BuiltinsServeEveryMeasurementSystem) {
  THatchPatternRegistry reg;
  EXPECT_EQ(reg.Find("ANSI31", -1), nullptr);  // empty until filled
  reg.AddBuiltins();
  reg.AddBuiltins();  // a second call adds nothing
  EXPECT_EQ(Names(*reg.MainList), (std::vector<std::string>{"SOLID"}));
  EXPECT_EQ(Names(*reg.ImperialList), (std::vector<std::string>{"ANSI31", "ANSI37", "DOTS"}));
  EXPECT_EQ(Names(*reg.MetricList), (std::vector<std::string>{"ANSI31", "ANSI37", "DOTS"}));

  const THatchPatternDef* solid = reg.Find("SOLID", -1);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->LineCount, 0);
  EXPECT_EQ(solid->Description, "Solid fill");

  // Inch drawings: spacing 1/8; metric: the same in millimetres, 3.175.
  struct Case {
    int measurement;
    double spacing;
  };
  for (const Case c : {Case{0, 0.125}, Case{1, 3.175}, Case{4, 3.175}}) {
    const THatchPatternDef* ansi31 = reg.Find("ansi31", c.measurement);
    ASSERT_NE(ansi31, nullptr);
    EXPECT_EQ(ansi31->Description, "ANSI Iron, Brick, Stone masonry");
    ASSERT_EQ(ansi31->LineCount, 1);
    ExpectLine(ansi31->Lines[0], Line(45, 0, 0, 0, c.spacing, {}));

    const THatchPatternDef* ansi37 = reg.FindForMeasurement("ANSI37", c.measurement);
    ASSERT_NE(ansi37, nullptr);
    EXPECT_EQ(ansi37->Description, "ANSI Fire brick, Refractory material");
    ASSERT_EQ(ansi37->LineCount, 2);
    ExpectLine(ansi37->Lines[0], Line(45, 0, 0, 0, c.spacing, {}));
    ExpectLine(ansi37->Lines[1], Line(135, 0, 0, 0, c.spacing, {}));

    const THatchPatternDef* dots = reg.Find("DOTS", c.measurement);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->Description, "Dot grid");
    ASSERT_EQ(dots->LineCount, 1);
    ExpectLine(dots->Lines[0], Line(0, 0, 0, 0, c.spacing, {0, -c.spacing}));
  }
  // Any system: the metric list comes before the imperial one.
  EXPECT_DOUBLE_EQ(reg.Find("ANSI31", -1)->Lines[0].DeltaY, 3.175);
  EXPECT_EQ(reg.Find("NOPE", -1), nullptr);
  EXPECT_EQ(reg.Find("NOPE", 0), nullptr);
}

TEST(HatchPatternRegistry, LoadedFilesAndLookupOrder) {
  TempDir dir;
  // The metric standard file, without DOTS, and with its own ANSI31.
  WriteFileText(dir / "acadiso.pat", "*ANSI31,iso\n45,0,0,0,3\n*SOLID,file solid\n");
  // A file loaded before brick.pat that also defines BRICK and DOTS.
  WriteFileText(dir / "extra.pat", "*BRICK,extra\n0,0,0,0,1\n*DOTS,extra dots\n0,0,0,0,7,0,-7\n*Extra1\n");
  WriteFileText(dir / "brick.pat", "*BRICK,own file\n0,0,0,0,2\n");
  const std::vector<std::string> paths = {(dir / "acadiso.pat").string(), (dir / "extra.pat").string(),
                                          (dir / "brick.pat").string()};
  THatchPatternRegistry reg;
  reg.AddBuiltins();
  reg.LoadFiles(paths);
  reg.LoadFiles(paths);  // already loaded: nothing added
  ASSERT_EQ(reg.Files.size(), 3u);

  EXPECT_EQ(reg.IndexOfFile(paths[1]), 1);
  EXPECT_EQ(reg.IndexOfFile("ACADISO.PAT"), 0);          // bare file name, any case
  EXPECT_EQ(reg.IndexOfFile("/elsewhere/brick.pat"), 2);  // the file-name part decides
  EXPECT_EQ(reg.IndexOfFile("acad.pat"), -1);
  EXPECT_EQ(THatchPatternRegistry::PatternFileForMeasurement(0), "acad.pat");
  EXPECT_EQ(THatchPatternRegistry::PatternFileForMeasurement(1), "acadiso.pat");

  // Metric: the loaded acadiso.pat replaces the metric built-ins.
  EXPECT_EQ(reg.FindForMeasurement("ANSI31", 1)->Description, "iso");
  EXPECT_EQ(reg.FindForMeasurement("DOTS", 1)->Description, "extra dots");
  // SOLID comes from the main list first.
  EXPECT_EQ(reg.FindForMeasurement("SOLID", 1)->Description, "Solid fill");
  // Imperial: no acad.pat, so the imperial built-ins.
  EXPECT_DOUBLE_EQ(reg.FindForMeasurement("ANSI31", 0)->Lines[0].DeltaY, 0.125);
  // A file named like the pattern wins over earlier files.
  EXPECT_EQ(reg.FindForMeasurement("brick", 0)->Description, "own file");
  EXPECT_EQ(reg.FindInFile("brick.pat", "BRICK")->Description, "own file");
  EXPECT_EQ(reg.FindInFile("missing.pat", "BRICK"), nullptr);
  // Any system: main list, files in order, metric, imperial.
  EXPECT_EQ(reg.Find("BRICK", -1)->Description, "extra");
  EXPECT_EQ(reg.Find("ANSI31", -1)->Description, "iso");
  EXPECT_DOUBLE_EQ(reg.Find("ANSI37", -1)->Lines[0].DeltaY, 3.175);

  EXPECT_EQ(reg.GetPatternNames(-1),
            (std::vector<std::string>{"SOLID", "ANSI31", "BRICK", "DOTS", "Extra1", "ANSI37"}));
  EXPECT_EQ(reg.GetPatternNames(0),
            (std::vector<std::string>{"SOLID", "ANSI31", "ANSI37", "DOTS", "BRICK", "Extra1"}));

  reg.Clear();
  EXPECT_TRUE(reg.Files.empty());
  EXPECT_EQ(reg.Find("SOLID", -1), nullptr);
  EXPECT_TRUE(reg.GetPatternNames(-1).empty());
}

TEST(ResourceManager, GlobalInstanceHoldsTheHatchRegistry) {
  EXPECT_EQ(ResourceManager, nullptr);  // nothing creates it behind the program's back
  {
    velmo::TResourceManagerScope scope;
    ASSERT_EQ(ResourceManager, &scope.Manager());
    ASSERT_NE(ResourceManager->HatchRegistry, nullptr);
    ASSERT_NE(ResourceManager->LinetypeRegistry, nullptr);  // created empty
    EXPECT_TRUE(ResourceManager->LinetypeRegistry->Files.empty());
    ResourceManager->HatchRegistry->AddBuiltins();
    EXPECT_NE(ResourceManager->HatchRegistry->Find("DOTS", 0), nullptr);
  }
  EXPECT_EQ(ResourceManager, nullptr);
}
