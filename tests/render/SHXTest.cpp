// SHX shape files, the shape registry, SHX text fonts and their cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/ProcessSettings.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "render/SHXParser.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kPi = std::numbers::pi;

struct TRec {
  int Number;
  std::string Name;
  Bytes Code;
};

// An SHX file in the shapes layout (header, numbers, count, index, records).
std::string MakeShx(const std::vector<TRec>& Records) {
  std::string out = "test shapes 1.0\r\n";
  out += '\x1a';
  auto u16 = [&](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  u16(0);
  u16(0);
  u16(static_cast<int>(Records.size()));
  for (const TRec& r : Records) {
    u16(r.Number);
    u16(static_cast<int>(r.Name.size() + 1 + r.Code.size()));
  }
  for (const TRec& r : Records) {
    out += r.Name;
    out += '\0';
    out.append(r.Code.begin(), r.Code.end());
  }
  return out;
}

// A unifont file: header, 2 unused bytes, then (number, length, record).
std::string MakeUnifont(const std::vector<TRec>& Records) {
  std::string out = "UniFont test\r\n";
  out += '\x1a';
  out += std::string(2, '\0');
  for (const TRec& r : Records) {
    const int len = static_cast<int>(r.Name.size() + 1 + r.Code.size());
    out += static_cast<char>(r.Number & 0xFF);
    out += static_cast<char>(r.Number >> 8);
    out += static_cast<char>(len & 0xFF);
    out += static_cast<char>(len >> 8);
    out += r.Name;
    out += '\0';
    out.append(r.Code.begin(), r.Code.end());
  }
  return out;
}

TSHXVertex Last(const Bytes& Code) { return InterpretSHXShapeCode(Code).back(); }

// --- The byte-code interpreter ---------------------------------------------------------

TEST(SHXShapeCode, MovesScalesAndVectors) {
  struct Case {
    Bytes Code;
    double X, Y;
  } cases[] = {
      {{8, 2, 3}, 2, 3},                  // an offset
      {{3, 2, 8, 4, 4}, 2, 2},            // scale divided by 2
      {{3, 0, 8, 4, 4}, 4, 4},            // a divisor of 0 leaves the scale
      {{4, 3, 8, 1, 0xFF}, 3, -3},        // scale multiplied; signed bytes
      {{0x24}, 0, 2},                     // vector: length 2, direction 4 (up)
      {{0x1A}, -1, -1},                   // direction 10: (-1, -1)
      {{9, 1, 1, 2, 0, 0, 0, 8, 5, 5}, 8, 6},  // pairs up to (0, 0), then code 8
      {{8, 2}, 0, 0},                     // operands cut off: the code is ignored
      {{7, 5, 6, 8, 1, 1}, 1, 1},         // a subshape reference is skipped
      {{14, 8, 9, 9, 8, 1, 2}, 1, 2},     // the vertical-only command is skipped
  };
  for (const Case& c : cases) {
    const TSHXVertex v = Last(c.Code);
    EXPECT_NEAR(v.X, c.X, 1e-12) << ::testing::PrintToString(c.Code);
    EXPECT_NEAR(v.Y, c.Y, 1e-12) << ::testing::PrintToString(c.Code);
  }
}

TEST(SHXShapeCode, PenAndPositionStack) {
  // Pen up, move, pen down, move: the first move is not drawn.
  const TSHXVertexArray v = InterpretSHXShapeCode(Bytes{2, 8, 1, 0, 1, 8, 1, 0});
  ASSERT_EQ(v.size(), 3u);
  EXPECT_FALSE(v[1].PenDown);
  EXPECT_TRUE(v[2].PenDown);
  // Pop with an empty stack does nothing; a push, a move and a pop return
  // there pen-up and leave the pen up.
  EXPECT_EQ(InterpretSHXShapeCode(Bytes{6}).size(), 1u);
  const TSHXVertexArray p = InterpretSHXShapeCode(Bytes{8, 1, 1, 5, 8, 3, 3, 6, 8, 1, 0});
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[3], (TSHXVertex{1, 1, false}));
  EXPECT_EQ(p[4], (TSHXVertex{2, 1, false}));
  // Only four positions are kept: the fifth push is ignored, so five pops
  // return to the first four and the last does nothing.
  const TSHXVertexArray deep =
      InterpretSHXShapeCode(Bytes{8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 6, 6, 6, 6, 6});
  EXPECT_EQ(deep.size(), 1u + 5u + 4u);
  EXPECT_EQ(deep.back(), (TSHXVertex{1, 0, false}));
}

TEST(SHXShapeCode, OctantArcs) {
  // Radius 1, octant byte 0: a full circle of 32 segments counter-clockwise
  // from angle 0; the centre lies one radius behind the start.
  const TSHXVertexArray full = InterpretSHXShapeCode(Bytes{10, 1, 0x00});
  ASSERT_EQ(full.size(), 33u);
  EXPECT_NEAR(full[8].X, -1.0, 1e-12);  // a quarter round: (cos 90, sin 90) - (1, 0)
  EXPECT_NEAR(full[8].Y, 1.0, 1e-12);
  EXPECT_NEAR(full[32].X, 0.0, 1e-12);
  // 0x84: clockwise, four octants from octant 0: a half circle of 16
  // segments ending at angle -pi (centre (-1, 0)).
  const TSHXVertexArray half = InterpretSHXShapeCode(Bytes{10, 1, 0x84});
  ASSERT_EQ(half.size(), 17u);
  EXPECT_NEAR(half[16].X, -2.0, 1e-12);
  EXPECT_NEAR(half[16].Y, 0.0, 1e-12);
  EXPECT_LT(half[8].Y, -0.99);  // clockwise: below the centre
  // An arc drawn while the pen is up is drawn all the same.
  const TSHXVertexArray up = InterpretSHXShapeCode(Bytes{2, 10, 1, 0x02});
  for (std::size_t i = 1; i < up.size(); ++i) EXPECT_TRUE(up[i].PenDown);
  // A fractional arc ends where its end offset says.
  const TSHXVertexArray frac = InterpretSHXShapeCode(Bytes{11, 0, 0, 0, 1, 0x02});
  EXPECT_NEAR(frac.back().X, -1.0, 1e-9);
  EXPECT_NEAR(frac.back().Y, 1.0, 1e-9);
}

TEST(SHXShapeCode, BulgeArcs) {
  struct Case {
    std::int8_t Bulge;
    double MidY;  // the arc's point half way
    std::size_t Vertices;
  } cases[] = {{127, -5, 9}, {-127, 5, 9}, {0, 0, 2}};
  for (const Case& c : cases) {
    const TSHXVertexArray v = InterpretSHXShapeCode(Bytes{12, 10, 0, static_cast<std::uint8_t>(c.Bulge)});
    ASSERT_EQ(v.size(), c.Vertices) << int{c.Bulge};
    EXPECT_NEAR(v.back().X, 10, 1e-9);
    EXPECT_NEAR(v.back().Y, 0, 1e-9);
    if (c.Vertices == 9) {
      EXPECT_NEAR(v[4].X, 5, 1e-9);
      EXPECT_NEAR(v[4].Y, c.MidY, 1e-9);
    }
  }
  // Code 13: triples until one with both offsets 0; bulge arcs obey pen up.
  const TSHXVertexArray seq = InterpretSHXShapeCode(Bytes{2, 13, 10, 0, 127, 0, 0, 0, 8, 1, 0});
  EXPECT_NEAR(seq.back().X, 11, 1e-9);
  EXPECT_FALSE(seq[2].PenDown);
}

// --- Files ------------------------------------------------------------------------------

TEST(SHXFile, NamesNumbersAndHeights) {
  TSHXFile f;
  f.LoadFromBytes(MakeShx({{0, "font", {21, 7, 0, 0}},
                           {65, "", {8, 4, 0, 0}},
                           {66, "dup", {8, 1, 0, 0}},
                           {67, "DUP", {8, 2, 0, 0}}}));
  EXPECT_EQ(f.Above, 21);
  EXPECT_EQ(f.Below, 7);
  ASSERT_NE(f.FindShape("#65"), nullptr);  // no name: "#" and the number
  EXPECT_EQ(f.FindShape("#65")->Number, 65);
  // The later of two records named alike (any case) is the one found.
  ASSERT_NE(f.FindShape("Dup"), nullptr);
  EXPECT_EQ(f.FindShape("dup")->Number, 67);
  EXPECT_EQ(f.FindShapeByNumber(65)->Name, "#65");
  EXPECT_EQ(f.FindShapeByNumber(66), nullptr);
  EXPECT_EQ(f.FindShape("FONT")->Number, 0);
  // A unifont file's record 0 gives the heights as well.
  TSHXFile u;
  u.LoadFromBytes(MakeUnifont({{0, "uni", {30, 9, 0}}, {0x41, "", {8, 3, 0, 0}}}));
  EXPECT_EQ(u.Above, 30);
  EXPECT_EQ(u.Below, 9);
  EXPECT_EQ(u.ShapeCount(), 2);
}

TEST(SHXFile, DamagedFilesGiveWhatPrecedesTheDamage) {
  const std::string good = MakeShx({{1, "A", {8, 1, 0, 0}}, {2, "B", {8, 2, 0, 0}}});
  struct Case {
    const char* What;
    std::string Data;
    int Shapes;
  } cases[] = {
      {"whole", good, 2},
      {"no byte 26", std::string(40, 'x'), 0},
      {"shorter than 10 bytes", good.substr(0, 9), 0},
      {"index cut", good.substr(0, 20 + 4), 0},
      {"second record cut", good.substr(0, good.size() - 2), 1},
      {"count 0", [&] { std::string s = good; s[18 + 4] = 0; return s; }(), 0},
      {"count 5000", [&] { std::string s = good; s[18 + 4] = static_cast<char>(5000 & 0xFF);
                           s[18 + 5] = static_cast<char>(5000 >> 8); return s; }(), 0},
  };
  for (const Case& c : cases) {
    TSHXFile f;
    f.LoadFromBytes(c.Data);
    EXPECT_EQ(f.ShapeCount(), c.Shapes) << c.What;
  }
  // Random bytes after a valid header never read outside the data.
  std::mt19937 rng(15);
  for (int round = 0; round < 300; ++round) {
    std::string data = (round % 2 ? "UniFont x\x1a" : "shapes\x1a");
    const int n = static_cast<int>(rng() % 300);
    for (int i = 0; i < n; ++i) data += static_cast<char>(rng() & 0xFF);
    TSHXFile f;
    f.LoadFromBytes(data);
    for (const auto& [name, shape] : f.FShapes)
      EXPECT_LE(static_cast<std::int64_t>(shape->Vertices.size()), velmo::MaxSHXShapeVertices);
  }
}

// --- The shape registry ------------------------------------------------------------------

TEST(SHXShapeRegistry, BuiltInShapes) {
  TSHXShapeRegistry r;
  struct Case {
    const char* Name;
    int Number;
    std::size_t Vertices;
  } cases[] = {{"CIRC1", 133, 17}, {"BOX", 132, 5}, {"TRACK1", 130, 2}, {"BAT", 134, 9}, {"ZIG", 131, 3}};
  for (const Case& c : cases) {
    const TSHXShape* s = r.FindShape(c.Name, "nowhere.shx");
    ASSERT_NE(s, nullptr) << c.Name;
    EXPECT_EQ(s->Number, c.Number);
    EXPECT_EQ(s->Vertices.size(), c.Vertices);
    EXPECT_FALSE(s->Vertices[0].PenDown);
    EXPECT_EQ(r.FindShapeNumber(c.Number, ""), s);
  }
}

TEST(SHXShapeRegistry, FindsFilesBesideTheDrawingAndRemembersMissingOnes) {
  velmo::test::TProcessSettingsScope settings;
  velmo::test::TempDir dir;
  velmo::ProcessSettings().ProgramFolderOverride = (dir / "program").string();
  std::filesystem::create_directories(dir / "drawings");
  TSHXShapeRegistry r;
  r.SetSearchFolder((dir / "drawings").string());
  EXPECT_EQ(r.GetFile("marks"), nullptr);
  EXPECT_EQ(r.FMissing.count("MARKS.SHX"), 1u);
  // Found nowhere: the built-in BOX answers.
  EXPECT_EQ(r.FindShape("BOX", "marks.shx"), r.FBuiltIns.at("BOX").get());
  // The file appears, named in capitals: still missing until the folder
  // changes, then found whatever the case of its name.
  velmo::test::WriteFileText(dir / "drawings" / "MARKS.SHX", MakeShx({{1, "TICK", {8, 0, 3, 0}}}));
  EXPECT_EQ(r.GetFile("marks"), nullptr);
  r.SetSearchFolder((dir / "other").string());
  r.SetSearchFolder((dir / "drawings").string());
  ASSERT_NE(r.GetFile("marks"), nullptr);
  EXPECT_NE(r.FindShape("tick", "MARKS"), nullptr);
  // A file that loads but lacks the shape answers nil, not the built-in.
  EXPECT_EQ(r.FindShape("BOX", "marks.shx"), nullptr);
  // Without a file name every loaded file is asked, then the built-ins.
  EXPECT_NE(r.FindShape("TICK", ""), nullptr);
  EXPECT_EQ(r.FindShapeNumber(1, "")->Name, "TICK");
}

TEST(SHXShapeRegistry, NamesFromDrawingsNeverReachOutsideTheFolders) {
  velmo::test::TProcessSettingsScope settings;
  velmo::test::TempDir dir;
  velmo::ProcessSettings().ProgramFolderOverride = (dir / "program").string();
  std::filesystem::create_directories(dir / "drawings");
  velmo::test::WriteFileText(dir / "secret.shx", MakeShx({{1, "S", {8, 1, 0, 0}}}));
  TSHXShapeRegistry r;
  r.SetSearchFolder((dir / "drawings").string());
  // A path names its file only: the file beside the drawing, never the one
  // the path points at.
  EXPECT_EQ(r.GetFile("../secret.shx"), nullptr);
  EXPECT_EQ(r.GetFile((dir / "secret.shx").string()), nullptr);
  EXPECT_EQ(r.GetFile(".."), nullptr);
  EXPECT_EQ(LocateShapeFile("..", (dir / "drawings").string()), "");
  velmo::test::WriteFileText(dir / "drawings" / "secret.shx", MakeShx({{1, "S", {8, 1, 0, 0}}}));
  r.SetSearchFolder((dir / "other").string());
  r.SetSearchFolder((dir / "drawings").string());
  EXPECT_NE(r.GetFile("somewhere/else/secret.shx"), nullptr);
  EXPECT_EQ(NormalizeShapeFileName("  fonts/ltypeshp "), "LTYPESHP.SHX");
  EXPECT_EQ(NormalizeShapeFileName(""), "");
}

// --- Fonts ---------------------------------------------------------------------------------

TEST(SHXFont, NextCharacterMapsUtf8ToCodes) {
  const std::string text = "A\u00B0\u03A9\u4E2D";
  std::size_t pos = 0;
  EXPECT_EQ(NextSHXChar(text, pos), 65);
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(NextSHXChar(text, pos), 176);
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(NextSHXChar(text, pos), '?');  // Greek
  EXPECT_EQ(NextSHXChar(text, pos), '?');  // CJK
  EXPECT_EQ(pos, text.size());
  // An invalid byte advances by one and reads as itself.
  const std::string bad = "\xB0x";
  pos = 0;
  EXPECT_EQ(NextSHXChar(bad, pos), 0xB0);
  EXPECT_EQ(pos, 1u);
}

TEST(SHXFont, AscentAndMetrics) {
  // Glyph "A" 15 high, "B" 25 high, "g" down to -7; a degree sign (176).
  const std::string data = MakeShx({{65, "", {8, 4, 15, 8, 0, 0xF1, 0}},
                                    {66, "", {8, 6, 25, 8, 0, 0xE7, 0}},
                                    {103, "", {8, 5, 0xF9, 8, 0, 7, 0}},
                                    {176, "", {8, 3, 20, 8, 0, 0xEC, 0}}});
  TSHXFile f;
  f.LoadFromBytes(data);
  TSHXFont font(&f, "T", false);
  EXPECT_DOUBLE_EQ(font.FAscent, 25.0);  // the tallest of 33..126
  EXPECT_DOUBLE_EQ(font.FDescent, -7.0);
  EXPECT_DOUBLE_EQ(font.FGlyphs['A'].Advance, 4.0);
  EXPECT_TRUE(font.FGlyphs['A'].Defined);
  EXPECT_FALSE(font.FGlyphs['C'].Defined);  // no shape
  EXPECT_TRUE(font.FGlyphs[' '].Defined);
  EXPECT_DOUBLE_EQ(font.FGlyphs[' '].Advance, 8.0);
  // Glyphs above 126 move the pen like any other (they used to be drawn
  // over the next character), without changing the font's height.
  EXPECT_TRUE(font.FGlyphs[176].Defined);
  EXPECT_DOUBLE_EQ(font.FGlyphs[176].Advance, 3.0);
  // Record 0's height overrides the measured one; no glyphs and no height
  // give 12.
  TSHXFile withAbove;
  withAbove.LoadFromBytes(MakeShx({{0, "f", {21, 5, 0}}, {66, "", {8, 6, 25, 0}}}));
  EXPECT_DOUBLE_EQ(TSHXFont(&withAbove, "A", false).FAscent, 21.0);
  TSHXFile empty;
  empty.LoadFromBytes(MakeShx({{200, "", {8, 6, 25, 0}}}));
  EXPECT_DOUBLE_EQ(TSHXFont(&empty, "E", false).FAscent, 12.0);
  // Widths: every character counts its advance (8 by default).
  EXPECT_DOUBLE_EQ(TSHXFont(&empty, "E", false).TextWidth("", 24, 1), 0.0);
  EXPECT_DOUBLE_EQ(TSHXFont(&empty, "E", false).TextWidth("  ", 24, 1), 32.0);
  EXPECT_EQ(SHXTextSize(&font, "AB", 0.5, 1), (std::pair<std::int32_t, std::int32_t>{0, 0}));
  EXPECT_EQ(SHXTextSize(&font, "AB", 50, 2), (std::pair<std::int32_t, std::int32_t>{40, 50}));
  EXPECT_EQ(SHXTextSize(nullptr, "AB", 50, 2), (std::pair<std::int32_t, std::int32_t>{0, 0}));
}

TEST(SHXFontCache, OneFontPerNameWhateverTheSpelling) {
  velmo::test::TProcessSettingsScope settings;
  velmo::ProcessSettings().ProgramFolderOverride = velmo::test::SourceDir().string();
  TSHXFontCache cache;
  TSHXFont* a = cache.GetFont("ROMANS.SHX");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.GetFont("ROMANS"), a);
  EXPECT_EQ(cache.GetFont("romans"), a);
  EXPECT_EQ(cache.GetFont("fonts/romans.shx"), a);  // a path names its file
  EXPECT_EQ(cache.FFonts.size(), 1u);
  EXPECT_EQ(cache.GetFont("nosuchfont"), nullptr);
  EXPECT_EQ(cache.GetFont("../romans"), a);  // the name part only
  EXPECT_EQ(cache.GetFont(".."), nullptr);
  // A file in a registered support folder is found whatever its case.
  velmo::test::TempDir dir;
  velmo::test::WriteFileText(dir / "MYFONT.SHX", MakeShx({{65, "", {8, 4, 12, 0}}}));
  EXPECT_EQ(cache.GetFont("myfont"), nullptr);
  EXPECT_EQ(cache.RegisterName(dir.Path().string()), 0);
  EXPECT_EQ(cache.RegisterName(dir.Path().string()), 0);
  TSHXFont* mine = cache.GetFont("myfont");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->FName, "MYFONT");
}

// --- Drawing text -------------------------------------------------------------------------

struct TBox {
  double MinX = 1e9, MinY = 1e9, MaxX = -1e9, MaxY = -1e9;
};

TBox BoxOf(const TRecordingRC& RC) {
  TBox b;
  for (const TRecordedCall& c : RC.Calls)
    if (c.Op == "MoveTo" || c.Op == "LineTo") {
      b.MinX = std::min<double>(b.MinX, c.Args[0]);
      b.MaxX = std::max<double>(b.MaxX, c.Args[0]);
      b.MinY = std::min<double>(b.MinY, c.Args[1]);
      b.MaxY = std::max<double>(b.MaxY, c.Args[1]);
    }
  return b;
}

TEST(SHXText, DrawsWithItsMetricsThroughTheRecordingContext) {
  // One glyph: a box from (0, 0) to (10, 21), advance 10, in a font of
  // ascent 21, drawn at (100, 200) with height 42 (2 pixels per unit).
  TSHXFile f;
  f.LoadFromBytes(
      MakeShx({{0, "f", {21, 7, 0}}, {72, "", {8, 0, 21, 8, 10, 0, 8, 0, 0xEB, 8, 0xF6, 0, 2, 8, 10, 0, 0}}}));
  const TSHXFont font(&f, "BOX", false);
  struct Case {
    const char* What;
    bool MirrorX, MirrorY;
    double Rotation, WidthFactor, Oblique;
    TBox Expected;
  } cases[] = {
      {"plain", false, false, 0, 1, 0, {100, 158, 120, 200}},
      {"width factor 2", false, false, 0, 2, 0, {100, 158, 140, 200}},
      {"oblique 45", false, false, 0, 1, 45, {100, 158, 162, 200}},
      {"backwards", true, false, 0, 1, 0, {80, 158, 100, 200}},
      {"upside down", false, true, 0, 1, 0, {100, 200, 120, 242}},
      {"turned 90", false, false, 90, 1, 0, {58, 180, 100, 200}},
  };
  for (const Case& c : cases) {
    TRecordingRC rc;
    rc.OpenGL = true;
    rc.Pen.Color = 0x123456;
    DrawSHXTextGL(rc, "H", &font, 0xFF, c.MirrorX, c.MirrorY, 100, 200, 42, c.Rotation, c.WidthFactor, c.Oblique);
    const TBox b = BoxOf(rc);
    EXPECT_NEAR(b.MinX, c.Expected.MinX, 1) << c.What;
    EXPECT_NEAR(b.MinY, c.Expected.MinY, 1) << c.What;
    EXPECT_NEAR(b.MaxX, c.Expected.MaxX, 1) << c.What;
    EXPECT_NEAR(b.MaxY, c.Expected.MaxY, 1) << c.What;
    EXPECT_EQ(rc.CountOf("LineTo"), 4) << c.What;
    EXPECT_EQ(rc.CallsOf("LineTo")[0].Pen.Color, 0xFF) << c.What;
    EXPECT_EQ(rc.Pen.Color, 0x123456) << c.What;  // the pen is put back
  }
  // Two characters: the second starts one advance further.
  TRecordingRC two;
  two.OpenGL = true;
  DrawSHXTextGL(two, "HH", &font, 0, false, false, 0, 100, 21, 0, 1, 0);
  EXPECT_NEAR(BoxOf(two).MaxX, 20, 1);
  // Not an OpenGL context, or a height below 1: nothing.
  TRecordingRC canvas;
  DrawSHXTextGL(canvas, "H", &font, 0, false, false, 0, 0, 42, 0, 1, 0);
  two.Clear();
  DrawSHXTextGL(two, "H", &font, 0, false, false, 0, 0, 0.5, 0, 1, 0);
  EXPECT_TRUE(canvas.Calls.empty());
  EXPECT_TRUE(two.Calls.empty());
}

}  // namespace
