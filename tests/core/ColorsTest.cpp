#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/Colors.h"

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// The hue blocks of the palette worked out from their rule, in integers: hue
// step h (15 degrees each) in sector h / 4 at fraction m / 4 of the sector;
// value V = 255 x k / 10 for k in 10, 8, 6, 5, 3; saturation S = s / 2 for s
// in 2, 1. A component V x (1 - S x w) with w = n / 4 is
// 255 k (8 - s n) / 80, truncated.
std::uint32_t HueBlockEntry(int index) {
  const int block = (index - 10) / 10;
  const int within = (index - 10) % 10;
  static constexpr int kValueTenths[5] = {10, 8, 6, 5, 3};
  const int k = kValueTenths[within / 2];
  const int s = within % 2 == 0 ? 2 : 1;
  const int sector = block / 4;
  const int m = block % 4;
  const auto component = [&](int n) { return static_cast<std::uint32_t>(255 * k * (8 - s * n) / 80); };
  const std::uint32_t v = component(0);      // V
  const std::uint32_t p = component(4);      // V (1 - S)
  const std::uint32_t q = component(m);      // V (1 - S f)
  const std::uint32_t t = component(4 - m);  // V (1 - S (1 - f))
  switch (sector) {
    case 0: return Rgb(v, t, p);
    case 1: return Rgb(q, v, p);
    case 2: return Rgb(p, v, t);
    case 3: return Rgb(p, q, v);
    case 4: return Rgb(t, p, v);
    default: return Rgb(v, p, q);
  }
}

// Runs a command and returns what it printed, or nothing when it failed.
bool RunCapture(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(ACIToRGB, NamedEntriesAndGreys) {
  struct TCase { int index; std::uint32_t r, g, b; };
  const TCase cases[] = {
      {0, 0, 0, 0},       {1, 255, 0, 0},      {2, 255, 255, 0},    {3, 0, 255, 0},
      {4, 0, 255, 255},   {5, 0, 0, 255},      {6, 255, 0, 255},    {7, 255, 255, 255},
      {8, 128, 128, 128}, {9, 192, 192, 192},  {10, 255, 0, 0},     {11, 255, 127, 127},
      {12, 204, 0, 0},    {249, 76, 38, 47},   {250, 51, 51, 51},   {251, 80, 80, 80},
      {252, 105, 105, 105}, {253, 130, 130, 130}, {254, 190, 190, 190}, {255, 255, 255, 255},
  };
  for (const TCase& c : cases) EXPECT_EQ(ACIToRGB(c.index), Rgb(c.r, c.g, c.b)) << c.index;
}

TEST(ACIToRGB, OutOfRangeGivesWhite) {
  for (int index : {-1, 256, 1000, INT_MIN, INT_MAX}) EXPECT_EQ(ACIToRGB(index), 0xFFFFFFu) << index;
}

TEST(ACIToRGB, HueBlocksFollowTheirRule) {
  for (int index = 10; index <= 249; ++index) {
    EXPECT_EQ(ACIToRGB(index), HueBlockEntry(index)) << index;
  }
}

// ezdxf (Debian's python3-ezdxf) carries a palette of the later shade set:
// within each block of ten its values are 255, 165, 127, 76, 38 where ours
// are 255, 204, 153, 127, 76 (its greys 250-255 differ as well). The shades
// both sets share (255, 127 and 76, each full and half saturated) must agree.
// Six of its entries (147, 157, ..., 197) carry a blue of 126 in a block whose
// value is 76, which no shade of that block can have; entries whose largest
// component exceeds the value of their fully saturated partner are skipped.
TEST(ACIToRGB, AgreesWithEzdxfOnTheSharedShades) {
  std::string output;
  if (!RunCapture("/usr/bin/python3 -c 'from ezdxf.colors import DXF_DEFAULT_COLORS as C; "
                  "print(\" \".join(str(c) for c in C))' 2>/dev/null",
                  output)) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  // ezdxf writes 0xRRGGBB.
  std::vector<std::uint32_t> oracle;
  const char* p = output.data();
  const char* end = p + output.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\n')) ++p;
    if (p == end) break;
    std::uint32_t value = 0;
    const auto result = std::from_chars(p, end, value);
    ASSERT_EQ(result.ec, std::errc()) << "unreadable ezdxf output";
    oracle.push_back(Rgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF));
    p = result.ptr;
  }
  ASSERT_EQ(oracle.size(), 256u);

  const auto maxComponent = [](std::uint32_t c) {
    return std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF});
  };
  // Our shade slot -> ezdxf's shade slot within a block of ten.
  const int shared[][2] = {{0, 0}, {3, 2}, {4, 3}};
  int compared = 0;
  for (int block = 0; block < 24; ++block) {
    for (const auto& shade : shared) {
      for (int half = 0; half < 2; ++half) {
        const int ours = 10 + 10 * block + 2 * shade[0] + half;
        const int theirs = 10 + 10 * block + 2 * shade[1] + half;
        const std::uint32_t full = oracle[static_cast<std::size_t>(theirs - half)];
        if (maxComponent(oracle[static_cast<std::size_t>(theirs)]) > maxComponent(full)) continue;
        EXPECT_EQ(ACIToRGB(ours), oracle[static_cast<std::size_t>(theirs)])
            << "index " << ours << " vs ezdxf " << theirs;
        ++compared;
      }
    }
  }
  for (int index = 0; index <= 9; ++index) {
    EXPECT_EQ(ACIToRGB(index), oracle[static_cast<std::size_t>(index)]) << index;
    ++compared;
  }
  EXPECT_GE(compared, 148);  // 144 shared shades + 10 named, less the six skipped
}

TEST(RGBToACI, EdgeCases) {
  struct TCase { std::uint32_t colour; int index; const char* why; };
  const TCase cases[] = {
      {Rgb(255, 0, 0), 1, "pure red is index 1, not its twin 10"},
      {Rgb(255, 128, 128), 11, "distance 2 to 11 (255, 127, 127)"},
      {0, 7, "black"},
      {Rgb(255, 255, 255), 7, "white"},
      {0x1000000u, 7, "ByLayer"},
      {Rgb(1, 1, 1), 18, "18, 98 and 178 are at 75^2 + 2, before the grey 250 at 3 x 50^2"},
      {Rgb(0, 255, 0), 3, "green is 3, not 90"},
      {Rgb(128, 128, 128), 8, "exact among 1..9"},
      {Rgb(204, 0, 0), 12, "exact in the scan"},
      {Rgb(76, 38, 47), 249, "exact in the scan"},
      {Rgb(51, 51, 51), 250, "exact grey"},
      {0x050000FFu, 1, "top byte ignored"},
  };
  for (const TCase& c : cases) EXPECT_EQ(RGBToACI(c.colour), c.index) << c.why;
}

TEST(RGBToACI, EveryPaletteColourGivesItsFirstIndex) {
  for (int index = 1; index <= 255; ++index) {
    int first = index;
    for (int j = 1; j < index; ++j) {
      if (ACIToRGB(j) == ACIToRGB(index)) {
        first = j;
        break;
      }
    }
    EXPECT_EQ(RGBToACI(ACIToRGB(index)), first) << index;
  }
}

// The nearest-index rule written as the plain scan it is: exact match among
// 1..9 first, then the first strictly smaller squared distance over 1..255.
TEST(RGBToACI, AgreesWithAPlainScanAcrossTheCube) {
  const auto plainScan = [](std::uint32_t c) {
    if (c == 0 || c == 0x1000000u) return 7;
    for (int i = 1; i <= 9; ++i) {
      if (ACIToRGB(i) == (c & 0xFFFFFFu)) return i;
    }
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 1; i <= 255; ++i) {
      const std::uint32_t e = ACIToRGB(i);
      const int dr = r - static_cast<int>(e & 0xFF);
      const int dg = g - static_cast<int>((e >> 8) & 0xFF);
      const int db = b - static_cast<int>((e >> 16) & 0xFF);
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  };
  int mismatches = 0;
  // Every fifth level of each component, 0 and 255 included.
  for (std::uint32_t r = 0; r < 256; r += 5)
    for (std::uint32_t g = 0; g < 256; g += 5)
      for (std::uint32_t b = 0; b < 256; b += 5) {
        const std::uint32_t c = Rgb(r, g, b);
        if (RGBToACI(c) != plainScan(c) && ++mismatches <= 5) {
          ADD_FAILURE() << "colour (" << r << ", " << g << ", " << b << "): " << RGBToACI(c)
                        << " vs " << plainScan(c);
        }
      }
  EXPECT_EQ(mismatches, 0);
}

TEST(ApplyScreening, Cases) {
  struct TCase { std::uint32_t colour; int percent; std::uint32_t expected; };
  const TCase cases[] = {
      {0, 50, Rgb(127, 127, 127)},          // 0 + 12750 div 100
      {0, 0, 0xFFFFFFu},
      {0, -5, 0xFFFFFFu},
      {0, 100, 0},
      {0x01ABCDEFu, 150, 0x01ABCDEFu},      // unchanged, top byte and all
      {Rgb(200, 100, 0), 25, Rgb(241, 216, 191)},  // 50 + 191, 25 + 191, 0 + 191
      {0x01000000u, 50, Rgb(127, 127, 127)},       // top byte dropped when screened
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ApplyScreening(c.colour, c.percent), c.expected) << c.colour << " at " << c.percent;
  }
}

TEST(RGBToGrey, Cases) {
  struct TCase { std::uint32_t colour; std::uint32_t grey; };
  const TCase cases[] = {
      {Rgb(255, 0, 0), 76},     // 0.299 x 255 = 76.245
      {Rgb(0, 255, 0), 150},    // 0.587 x 255 = 149.685
      {Rgb(0, 0, 255), 29},     // 0.114 x 255 = 29.07
      {Rgb(255, 255, 255), 255},
      {0, 0},
      {0xFF000000u | Rgb(10, 20, 30), 18},  // 2.99 + 11.74 + 3.42 = 18.15
  };
  for (const TCase& c : cases) EXPECT_EQ(RGBToGrey(c.colour), Rgb(c.grey, c.grey, c.grey)) << c.colour;
}

TEST(RGBToBGR, SwapsRedAndBlueAndClearsTheTopByte) {
  EXPECT_EQ(RGBToBGR(0x00332211u), 0x00112233u);
  EXPECT_EQ(RGBToBGR(0xFF332211u), 0x00112233u);
}

TEST(IsNoColor, OnlyTheTwoMarkers) {
  EXPECT_TRUE(IsNoColor(static_cast<std::uint32_t>(-1)));
  EXPECT_TRUE(IsNoColor(0xC3FFFFFFu));
  for (std::uint32_t colour : {0x00FFFFFFu, 0xC2FFFFFFu, 0xC3FFFFFEu, 0u, 0x1000000u}) {
    EXPECT_FALSE(IsNoColor(colour)) << colour;
  }
}

TEST(UnquoteFirstToken, Cases) {
  struct TCase { std::string_view text; std::string_view expected; };
  const TCase cases[] = {
      {"  \"Thin Pen Style\"  ", "Thin Pen Style"},
      {"Normal extra words", "Normal"},
      {"\tNormal\r\n", "Normal"},
      {"\"unterminated name", "unterminated name"},
      {"\"\"", ""},
      {"\"", ""},
      {"", ""},
      {"single", "single"},
      {"\"a\" b", "a\" b"},  // only a quote at the very end is removed
  };
  for (const TCase& c : cases) EXPECT_EQ(UnquoteFirstToken(c.text), c.expected) << c.text;
}
