// Writes the SHX files the program ships in resources/fonts:
//
//   cmake --build build --target velmo_make_shx
//   build/velmo_make_shx /usr/share/hershey-fonts resources/fonts
//
// The text fonts are compiled from the Hershey font data that Debian ships
// (package hershey-fonts-data, one ".jhf" file per font); ltypeshp.shx, the
// shape file of the complex linetypes, is made from the shape outlines
// below. The output is byte for byte the same on every run, so a test
// compares the shipped files with a fresh compilation.
//
// Hershey glyphs: each glyph is a line "NNNNNCCC" (glyph number, vertex
// count including the margin pair) followed by pairs of characters, each a
// coordinate offset from 'R'; the first pair is the left and right margin,
// " R" lifts the pen. y grows downwards, capitals rise from y 9 (the
// baseline) to y -12. A glyph becomes an SHX shape of the character code
// 32 + its line index: the pen moves to each point with code 8 (signed dx,
// dy), pen up (code 2) before a jump and down (code 1) after it, and the
// shape ends pen-up on the baseline at the right margin, which is where the
// next character starts. The Latin-1 degree sign, plus-minus sign and
// diameter sign that drawings use ("%%d", "%%p", "%%c") are composed from
// the font's own "o", "+" and "O" glyphs.
//
// SHX layout written: a header line ending in byte 26, then the first and
// last shape numbers, the shape count, an index of (number, byte length)
// pairs and the records, each a name, a 0 byte and the shape's byte code
// ending in 0. Record 0 of a font holds the font's name and its height
// above (21) and depth below (7) the baseline.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TPt {
  int X = 0;
  int Y = 0;  // SHX orientation: y up, baseline 0
};
using TStroke = std::vector<TPt>;

struct TGlyph {
  int Left = 0;
  int Right = 0;
  std::vector<TStroke> Strokes;
};

// Hershey data of one font: glyph i is the character 32 + i.
std::vector<TGlyph> ReadJhf(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path);
  std::vector<TGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 8) continue;
    const int count = std::stoi(line.substr(5, 3));
    std::string data = line.substr(8);
    // A glyph may continue on the following lines.
    while (static_cast<int>(data.size()) < 2 * count && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      data += line;
    }
    if (static_cast<int>(data.size()) < 2 * count) throw std::runtime_error("truncated glyph in " + Path);
    TGlyph g;
    g.Left = data[0] - 'R';
    g.Right = data[1] - 'R';
    TStroke stroke;
    for (int i = 1; i < count; ++i) {
      const char a = data[static_cast<std::size_t>(2 * i)];
      const char b = data[static_cast<std::size_t>(2 * i + 1)];
      if (a == ' ' && b == 'R') {
        if (!stroke.empty()) g.Strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      stroke.push_back({(a - 'R') - g.Left, 9 - (b - 'R')});
    }
    if (!stroke.empty()) g.Strokes.push_back(std::move(stroke));
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

// The byte code of a shape drawn as strokes, ending pen-up at (EndX, 0).
std::vector<std::uint8_t> Encode(const std::vector<TStroke>& Strokes, int EndX, int Divisor = 1) {
  std::vector<std::uint8_t> code;
  if (Divisor > 1) {
    code.push_back(3);
    code.push_back(static_cast<std::uint8_t>(Divisor));
  }
  int x = 0, y = 0;
  auto moveTo = [&](int X, int Y) {
    // Long moves go in pieces that fit a signed byte.
    while (X != x || Y != y) {
      const int dx = std::clamp(X - x, -127, 127);
      const int dy = std::clamp(Y - y, -127, 127);
      code.push_back(8);
      code.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(dx)));
      code.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(dy)));
      x += dx;
      y += dy;
    }
  };
  for (const TStroke& s : Strokes) {
    if (s.empty()) continue;
    code.push_back(2);
    moveTo(s[0].X, s[0].Y);
    code.push_back(1);
    for (std::size_t i = 1; i < s.size(); ++i) moveTo(s[i].X, s[i].Y);
  }
  code.push_back(2);
  moveTo(EndX, 0);
  code.push_back(0);
  return code;
}

struct TRecord {
  int Number = 0;
  std::string Name;
  std::vector<std::uint8_t> Code;
};

std::vector<std::uint8_t> Layout(const std::vector<TRecord>& Records) {
  std::vector<std::uint8_t> out;
  const std::string header = "Velmo shapes 1.0\r\n";
  out.insert(out.end(), header.begin(), header.end());
  out.push_back(26);
  auto u16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  u16(Records.empty() ? 0 : Records.front().Number);
  u16(Records.empty() ? 0 : Records.back().Number);
  u16(static_cast<int>(Records.size()));
  for (const TRecord& r : Records) {
    const std::size_t len = r.Name.size() + 1 + r.Code.size();
    if (len > 0xFFFF) throw std::runtime_error("record too long: " + r.Name);
    u16(r.Number);
    u16(static_cast<int>(len));
  }
  for (const TRecord& r : Records) {
    out.insert(out.end(), r.Name.begin(), r.Name.end());
    out.push_back(0);
    out.insert(out.end(), r.Code.begin(), r.Code.end());
  }
  return out;
}

void WriteFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Path);
}

// A glyph's strokes moved by (DX, DY).
std::vector<TStroke> Moved(const std::vector<TStroke>& Strokes, int DX, int DY) {
  std::vector<TStroke> out = Strokes;
  for (TStroke& s : out)
    for (TPt& p : s) {
      p.X += DX;
      p.Y += DY;
    }
  return out;
}

void Bounds(const std::vector<TStroke>& Strokes, int& MinX, int& MinY, int& MaxX, int& MaxY) {
  MinX = MinY = 1 << 20;
  MaxX = MaxY = -(1 << 20);
  for (const TStroke& s : Strokes)
    for (const TPt& p : s) {
      MinX = std::min(MinX, p.X);
      MaxX = std::max(MaxX, p.X);
      MinY = std::min(MinY, p.Y);
      MaxY = std::max(MaxY, p.Y);
    }
}

void MakeFont(const std::string& Source, const std::string& Target, const std::string& Title) {
  const std::vector<TGlyph> glyphs = ReadJhf(Source);
  if (glyphs.size() < 96) throw std::runtime_error(Source + ": fewer than 96 glyphs");
  std::vector<TRecord> records;
  // Record 0: the font's name, its height above (21) and depth below (7)
  // the baseline, and a 0 mode byte.
  records.push_back({0, Title, {21, 7, 0, 0}});
  for (std::size_t i = 0; i < 96; ++i) {
    const TGlyph& g = glyphs[i];
    const int code = 32 + static_cast<int>(i);
    if (code == 127) continue;
    records.push_back({code, "", Encode(g.Strokes, g.Right - g.Left)});
  }
  // The degree sign: a small circle on the cap line, as wide as the "o" is
  // high over two.
  {
    const TGlyph& o = glyphs['o' - 32];
    int x0, y0, x1, y1;
    Bounds(o.Strokes, x0, y0, x1, y1);
    const int r = std::max(2, (y1 - y0) / 4);
    TStroke circle;
    for (int k = 0; k <= 12; ++k) {
      const double a = k * 2 * 3.14159265358979323846 / 12;
      circle.push_back({static_cast<int>(std::lround(2 + r + r * std::cos(a))),
                        static_cast<int>(std::lround(21 - r + r * std::sin(a)))});
    }
    records.push_back({176, "", Encode({circle}, 2 * r + 4)});
  }
  // Plus-minus: the "+" raised by a third of its height over a bar as wide.
  {
    const TGlyph& plus = glyphs['+' - 32];
    int x0, y0, x1, y1;
    Bounds(plus.Strokes, x0, y0, x1, y1);
    const int lift = (y1 - y0) / 3 + 1;
    std::vector<TStroke> strokes = Moved(plus.Strokes, 0, lift);
    strokes.push_back({{x0, y0 - 1}, {x1, y0 - 1}});
    records.push_back({177, "", Encode(strokes, plus.Right - plus.Left)});
  }
  // The diameter sign: the "O" crossed by a slash past its corners.
  {
    const TGlyph& big = glyphs['O' - 32];
    int x0, y0, x1, y1;
    Bounds(big.Strokes, x0, y0, x1, y1);
    std::vector<TStroke> strokes = big.Strokes;
    strokes.push_back({{x0 - 1, y0 - 2}, {x1 + 1, y1 + 2}});
    records.push_back({216, "", Encode(strokes, big.Right - big.Left)});
  }
  std::sort(records.begin(), records.end(), [](const TRecord& a, const TRecord& b) { return a.Number < b.Number; });
  WriteFile(Target, Layout(records));
}

// The shape file of the complex linetypes: outlines in 1/64 units, so one
// unit of the shape is 64 steps.
void MakeLinetypeShapes(const std::string& Target) {
  std::vector<TRecord> records;
  auto rec = [&](int number, const char* name, std::vector<std::uint8_t> code) {
    records.push_back({number, name, std::move(code)});
  };
  // TRACK1: a bar across the line, from -1 to 1.
  rec(130, "TRACK1", {3, 64, 2, 8, 0, 0xC0, 1, 8, 0, 64, 8, 0, 64, 2, 8, 0, 0xC0, 0});
  // ZIG: up to (0.5, 1) and down to (1, 0).
  rec(131, "ZIG", {3, 64, 1, 8, 32, 64, 8, 32, 0xC0, 0});
  // BOX: a square of side 1 about the origin.
  rec(132, "BOX", {3, 64, 2, 8, 0xE0, 0xE0, 1, 8, 64, 0, 8, 0, 64, 8, 0xC0, 0, 8, 0, 0xC0, 2, 8, 32, 32, 0});
  // CIRC1: a circle of radius 1 about the origin (octant arc, 8 octants).
  rec(133, "CIRC1", {3, 64, 2, 8, 64, 0, 10, 64, 0x00, 2, 8, 0xC0, 0, 0});
  // BAT: the upper half of that circle (4 octants from octant 0).
  rec(134, "BAT", {3, 64, 2, 8, 64, 0, 10, 64, 0x04, 2, 8, 64, 0, 0});
  WriteFile(Target, Layout(records));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: velmo_make_shx <hershey-fonts folder> <output folder>\n", stderr);
    return 2;
  }
  const std::string src = std::string(argv[1]) + "/";
  const std::string dst = std::string(argv[2]) + "/";
  // Output file, Hershey source, name in record 0.
  const char* const fonts[][3] = {
      {"simplex.shx", "futural.jhf", "Simplex sans serif, single stroke"},
      {"complex.shx", "timesr.jhf", "Complex roman with serifs"},
      {"romans.shx", "rowmans.jhf", "Roman simplex, single stroke"},
      {"romand.shx", "rowmand.jhf", "Roman duplex, double stroke"},
      {"romant.shx", "rowmant.jhf", "Roman triplex, triple stroke"},
  };
  try {
    for (const auto& f : fonts) MakeFont(src + f[1], dst + f[0], f[2]);
    MakeLinetypeShapes(dst + "ltypeshp.shx");
  } catch (const std::exception& e) {
    std::fputs(e.what(), stderr);
    std::fputs("\n", stderr);
    return 1;
  }
  return 0;
}
