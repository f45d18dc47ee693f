// MASSPROP as a user meets it: the report of a rectangle worked by hand, a
// circle, several objects summed, objects that do not count, the file prompt
// with its ".mpr" default and the question before an existing file is
// replaced, and areas and centroids checked against python3-shapely.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/query/CmdMassProp.h"
#include "core/NumberText.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kWrite = "Write analysis to a file? [Yes/No] <N>:";

class MassPropTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  TCADPolyline* Polyline(std::initializer_list<TPoint3D> Pts, bool Closed = true) {
    auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
    for (const TPoint3D& p : Pts) pl->AddVertex(p);
    pl->Closed = Closed;
    return h.Add(std::move(pl));
  }
  // The report's lines, from the title on.
  std::vector<std::string> Report() const {
    std::vector<std::string> lines = h.Messages();
    const auto title = std::find(lines.begin(), lines.end(), "----------------   REGIONS   ----------------");
    return title == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(title, lines.end());
  }
};

TEST_F(MassPropTest, RectangleWorkedByHand) {
  h.Canvas.SelectObject(Polyline({{100, 50, 0}, {110, 50, 0}, {110, 70, 0}, {100, 70, 0}}));
  h.Script({{"MASSPROP", kWrite}});
  EXPECT_EQ(Report(), (std::vector<std::string>{
                          "----------------   REGIONS   ----------------",
                          "",
                          "Area:                    200.0000",
                          "Perimeter:               60.0000",
                          "Bounding box:         X: 100.0000  --  110.0000",
                          "                      Y: 50.0000  --  70.0000",
                          "Centroid:             X: 105.0000",
                          "                      Y: 60.0000",
                          "Moments of inertia:   X: 726666.6667",   // 10*20^3/12 + 200*60^2
                          "                      Y: 2206666.6667",  // 20*10^3/12 + 200*105^2
                          "Product of inertia:  XY: 1260000.0000",  // 200*105*60
                          "Radii of gyration:    X: 60.2771",
                          "                      Y: 105.0397",
                          "Principal moments and X-Y directions about centroid:",
                          "                      I: 6666.6667 along [1.0000 0.0000]",
                          "                      J: 1666.6667 along [0.0000 1.0000]",
                      }));
  EXPECT_EQ(h.SelectedCount(), 0);  // the selection is used up
  h.Script({{"", "Command:"}});
}

TEST_F(MassPropTest, CircleSelectedAtThePromptAndTwoOverlappingAreSummed) {
  auto* c = h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{0, 0, 0}, 2.0));
  h.Canvas.DrawingVars->LUprec = 6;
  h.Script({{"MASSPROP", "Select objects:"}, {"2,0", "Select objects:"}, {"", kWrite}});
  std::vector<std::string> r = Report();
  ASSERT_EQ(r.size(), 16u);
  EXPECT_EQ(r[2], "Area:                    " + FormatFixed(4 * kPi, 6));
  EXPECT_EQ(r[3], "Perimeter:               " + FormatFixed(4 * kPi, 6));
  EXPECT_EQ(r[6], "Centroid:             X: 0.000000");
  EXPECT_EQ(r[11], "Radii of gyration:    X: 1.000000");  // r / 2
  EXPECT_EQ(r[12], "                      Y: 1.000000");
  h.Script({{"N", "Command:"}});
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{1, 0, 0}, 2.0));
  h.Canvas.SelectObject(c);
  h.Canvas.SelectObject(h.Entity(1));
  h.MarkHistory();
  h.Script({{"MASSPROP", kWrite}, {"maybe", kWrite}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Area:                    " + FormatFixed(8 * kPi, 6)));
  EXPECT_TRUE(h.HasMessage("Centroid:             X: 0.500000"));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
}

TEST_F(MassPropTest, ObjectsWithoutAnAreaDoNotCount) {
  h.Canvas.SelectObject(Polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 1e-8, 0}}, false));
  h.Canvas.SelectObject(h.AddLine({0, 0, 0}, {5, 5, 0}));
  h.Script({{"MASSPROP", "Command:"}});
  EXPECT_EQ(h.LastMessage(), "No solids or regions selected.");
  EXPECT_EQ(h.MessageColours().back(), clCmdError);
  h.Script({{"MASSPROP", "Select objects:"}, {"", "Command:"}});  // nothing selected: just ends
}

TEST_F(MassPropTest, WritesTheReportAndAsksBeforeReplacing) {
  TempDir dir;
  const std::string base = (dir / "props").string();
  h.Canvas.SelectObject(Polyline({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}));
  h.Script({{"MASSPROP", kWrite}, {"Y", "Enter file name:"}, {base, "Command:"}});
  EXPECT_EQ(h.LastMessage(), "Analysis written to " + base + ".mpr");
  const std::string text = ReadFileText(base + ".mpr");
  EXPECT_EQ(text.rfind("----------------   REGIONS   ----------------\n\nArea:                    6.0000\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
  // The same name again: asked first; No goes back to the name.
  WriteFileText(base + ".mpr", "keep me");
  h.Canvas.SelectObject(h.Entity(0));
  const std::string replace = "\"" + base + ".mpr\" already exists. Replace it? [Yes/No] <N>:";
  h.Script(
      {{"MASSPROP", kWrite}, {"Y", "Enter file name:"}, {base, replace}, {"", "Enter file name:"}, {"", "Command:"}});
  EXPECT_EQ(ReadFileText(base + ".mpr"), "keep me");
  h.Canvas.SelectObject(h.Entity(0));
  h.Script({{"MASSPROP", kWrite}, {"Y", "Enter file name:"}, {base + ".mpr", replace}, {"Y", "Command:"}});
  EXPECT_EQ(ReadFileText(base + ".mpr"), text);
  // A name with an extension keeps it; a folder that does not exist fails
  // with the reason.
  h.Canvas.SelectObject(h.Entity(0));
  const std::string bad = (dir / "missing" / "x.txt").string();
  h.Script({{"MASSPROP", kWrite}, {"Y", "Enter file name:"}, {bad, "Command:"}});
  EXPECT_EQ(h.LastMessage().rfind("Cannot write " + bad + ": ", 0), 0u);
  EXPECT_EQ(h.MessageColours().back(), clCmdError);
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST(MassNumber, SmallMagnitudesAreZero) {
  EXPECT_EQ(FormatMassNumber(-0.00001), "0.0000");
  EXPECT_EQ(FormatMassNumber(-0.0), "0.0000");
  EXPECT_EQ(FormatMassNumber(0.70710678), "0.7071");
  EXPECT_EQ(FormatMassNumber(-0.5), "-0.5000");
}

// --- python3-shapely as the oracle ------------------------------------------------------------------

bool RunCapture(const std::string& Command, std::string& Output) {
  FILE* pipe = popen(Command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) Output.append(buffer, n);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads "polygon x y x y ..." and "circle cx cy r" lines; prints area,
// centroid x and y of each, one line per shape.
const char* kShapelyScript = R"(
import sys
from shapely.geometry import Point, Polygon
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    v = [float(x) for x in f[1:]]
    if f[0] == 'circle':
        g = Point(v[0], v[1]).buffer(v[2], resolution=4096)
    else:
        g = Polygon(list(zip(v[0::2], v[1::2])))
    print('%.12f %.12f %.12f' % (g.area, g.centroid.x, g.centroid.y))
)";

double ReportValue(const std::vector<std::string>& Lines, const std::string& Label) {
  for (const std::string& l : Lines)
    if (l.rfind(Label, 0) == 0) return StrToFloatDef(l.substr(Label.size()), -1e300);
  ADD_FAILURE() << "no line " << Label;
  return 0;
}

TEST_F(MassPropTest, AreasAndCentroidsAgreeWithShapely) {
  std::string ignored;
  if (!RunCapture("/usr/bin/python3 -c 'import shapely' 2>/dev/null", ignored))
    GTEST_SKIP() << "python3-shapely is not installed";
  h.Canvas.DrawingVars->LUprec = 8;
  // A concave polygon, the same turned clockwise elsewhere, a polygon with a
  // half-circle edge (given to shapely as 4000 chords) and a circle.
  std::vector<std::vector<TPoint3D>> polygons = {
      {{0, 0, 0}, {8, 0, 0}, {8, 2, 0}, {3, 2, 0}, {3, 7, 0}, {0, 7, 0}},
      {{20, 5, 0}, {20, 12, 0}, {23, 12, 0}, {23, 7, 0}, {28, 7, 0}, {28, 5, 0}},
      {{-10, -10, 0}, {-4, -10, 0}, {-4, -6, 0}, {-10, -6, 0}},
  };
  std::ostringstream shapes;
  std::vector<TDrawObject*> entities;
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
    for (const TPoint3D& p : polygons[k]) pl->AddVertex(p);
    pl->Closed = true;
    shapes << "polygon";
    if (k == 2) {
      // The edge from (-4, -10) to (-4, -6) bulges outwards by a half circle
      // of radius 2 around (-4, -8).
      pl->SetBulge(1, 1.0);
      shapes << " -10 -10";
      for (int i = 0; i <= 4000; ++i) {
        const double a = -kPi / 2 + kPi * i / 4000.0;
        shapes << " " << FormatFixed(-4 + 2 * std::cos(a), 15) << " " << FormatFixed(-8 + 2 * std::sin(a), 15);
      }
      shapes << " -10 -6\n";
    } else {
      for (const TPoint3D& p : polygons[k]) shapes << " " << FormatFixed(p.X, 3) << " " << FormatFixed(p.Y, 3);
      shapes << "\n";
    }
    entities.push_back(h.Add(std::move(pl)));
  }
  entities.push_back(h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{7, -2, 0}, 3.0)));
  shapes << "circle 7 -2 3\n";
  TempDir dir;
  WriteFileText(dir / "shapes.txt", shapes.str());
  WriteFileText(dir / "oracle.py", kShapelyScript);
  std::string output;
  ASSERT_TRUE(RunCapture("/usr/bin/python3 " + (dir / "oracle.py").string() + " " + (dir / "shapes.txt").string() +
                             " 2>&1",
                         output))
      << output;
  // Three numbers per shape, blank-separated, "." decimals.
  std::vector<double> numbers;
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t end = output.find_first_of(" \n", at);
    const std::string word = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!word.empty()) numbers.push_back(StrToFloatDef(word, -1e300));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  ASSERT_EQ(numbers.size(), entities.size() * 3) << output;
  for (std::size_t k = 0; k < entities.size(); ++k) {
    TDrawObject* e = entities[k];
    const double area = numbers[3 * k], cx = numbers[3 * k + 1], cy = numbers[3 * k + 2];
    h.Canvas.SelectObject(e);
    h.MarkHistory();
    h.Script({{"MASSPROP", kWrite}, {"", "Command:"}});
    const std::vector<std::string> r = Report();
    // Chords make shapely's curved shapes a little small.
    const double tol = area * 2e-6;
    EXPECT_NEAR(ReportValue(r, "Area:                    "), area, tol);
    EXPECT_NEAR(ReportValue(r, "Centroid:             X: "), cx, 1e-5);
    const auto y = std::find_if(r.begin(), r.end(), [](const std::string& l) { return l.rfind("Centroid:", 0) == 0; });
    ASSERT_NE(y, r.end());
    EXPECT_NEAR(StrToFloatDef((y + 1)->substr(25), -1e300), cy, 1e-5);
  }
}

}  // namespace
}  // namespace velmo::test
