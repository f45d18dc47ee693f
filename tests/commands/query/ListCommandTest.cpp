// LIST and DBLIST as a user meets them: the selection prompt, the listing of
// every kind built so far (header, common lines, kind lines), the colour,
// linetype, scale and lineweight lines that appear only when set, the UCS in
// points and angles, an empty drawing, no selection, Esc, and the cut of a
// long text that never splits a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/query/CmdQuery.h"
#include "commands/query/CmdQueryList.h"
#include "core/UcsFrame.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADText.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

class ListTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
  // The lines of the listing, from the first header on.
  std::vector<std::string> Listing() const {
    std::vector<std::string> lines = h.Messages();
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& l : lines) {
      if (l.rfind("── ", 0) == 0) on = true;
      if (on) out.push_back(l);
    }
    return out;
  }
};

TEST_F(ListTest, PromptsListsThePickAndKeepsTheSelection) {
  TDrawObject* line = h.AddLine({1, 2, 0}, {4, 6, 0});
  h.Script({
      {"LI", "Select objects (press Enter or right-click to finish):"},
      {"2.5,4", "Select objects:"},  // the framework's own prompt after a pick
      {"", "Command:"},
  });
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "── LINE ──",
                           "  Layer:        0",
                           "  Handle:       " + line->Handle,
                           "  Color:        ByLayer",
                           "  From:         (1.0000, 2.0000, 0.0000)",
                           "  To:           (4.0000, 6.0000, 0.0000)",
                           "  Length:       5.0000",
                           "  Angle in XY:  53",
                           "  Delta:        (3.0000, 4.0000, 0.0000)",
                       }));
  const std::vector<std::string> all = h.Messages();
  const std::vector<TColor> colours = h.MessageColours();
  const auto header = static_cast<std::size_t>(std::find(all.begin(), all.end(), "── LINE ──") - all.begin());
  EXPECT_EQ(colours[header], 0x008000);  // green header
  EXPECT_EQ(colours[header + 1], 0);     // the lines in the history's plain colour
  EXPECT_EQ(h.SelectedCount(), 1);
}

TEST_F(ListTest, PreselectionListsAtOnceWithoutPrompting) {
  h.Canvas.SelectObject(h.AddLine({0, 0, 0}, {1, 0, 0}));
  h.Script({{"LIST", "Command:"}});
  EXPECT_EQ(Listing().front(), "── LINE ──");
  EXPECT_EQ(h.SelectedCount(), 1);
  EXPECT_FALSE(h.HasMessage("Select objects (press Enter or right-click to finish):"));
}

TEST_F(ListTest, NothingSelectedAndEsc) {
  h.Script({{"LIST", "Select objects (press Enter or right-click to finish):"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No objects selected.", clCmdError));
  h.Script({{"LIST", "Select objects (press Enter or right-click to finish):"}});
  h.Esc();
  EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
  EXPECT_FALSE(h.CommandActive());
}

TEST_F(ListTest, CommonLinesAppearOnlyWhenSet) {
  TDrawObject* line = h.AddLine({0, 0, 0}, {1, 0, 0});
  line->Color = 0x0000FF;  // pure red
  line->EditExtra().CustomLinetype = "DASHED2";
  line->SetLinetypeScale(2.5);
  line->Lineweight = -2;  // ByBlock
  auto* plain = h.AddLine({0, 5, 0}, {1, 5, 0});
  plain->Lineweight = -1;
  h.Canvas.SelectObject(line);
  h.Canvas.SelectObject(plain);
  h.Run("LIST");
  const std::vector<std::string> lines = Listing();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 7),
            (std::vector<std::string>{"  Color:        $FF0000", "  Linetype:     DASHED2", "  Ltype scale:  2.5000",
                                      "  Line weight:  ByBlock"}));
  // The second line: colour ByLayer, and no linetype, scale or lineweight.
  const auto second = std::find(lines.begin() + 1, lines.end(), "── LINE ──");
  ASSERT_NE(second, lines.end());
  EXPECT_EQ(*(second + 3), "  Color:        ByLayer");
  EXPECT_EQ((second + 4)->rfind("  From:", 0), 0u);
  EXPECT_EQ(TListCmd::ColorText(0x123456), "$563412");
}

TEST_F(ListTest, EveryKindBuiltSoFar) {
  auto circle = std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{5, 5, 0}, 2.0);
  auto arc = std::make_unique<TCADArc>(&h.Canvas);
  ASSERT_TRUE(SetArcFromBulge(*arc, {12, 0, 0}, {8, 0, 0}, 1.0, {0, 0, 1}));  // upper half, centre (10, 0)
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  pl->AddVertex({0, 0, 0});
  pl->AddVertex({4, 0, 0});
  pl->AddVertex({4, 3, 0});
  pl->SetBulge(1, -0.5);
  pl->SetBulge(0, 1e-13);
  auto point = std::make_unique<TCADPoint>(&h.Canvas, TPoint3D{7, 8, 9});
  for (TDrawObject* e : std::initializer_list<TDrawObject*>{h.Add(std::move(circle)), h.Add(std::move(arc)),
                                                              h.Add(std::move(pl)), h.Add(std::move(point))})
    e->Handle.clear();  // keep the listing short
  h.Run("DBLIST");
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "── CIRCLE ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Center:       (5.0000, 5.0000, 0.0000)",
                           "  Radius:       2.0000",
                           "  Diameter:     4.0000",
                           "  Circumference:12.5664",
                           "  Area:         12.5664",
                           "── ARC ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Center:       (10.0000, 0.0000, 0.0000)",
                           "  Radius:       2.0000",
                           "  Start point:  (12.0000, 0.0000, 0.0000)",
                           "  End point:    (8.0000, 0.0000, 0.0000)",
                           "  Start angle:  0",
                           "  End angle:    180",
                           "  Length:       6.2832",
                           "  Area:         6.2832",
                           "── POLYLINE ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Closed:       No",
                           "  Length:       7.4774",  // 4 + the arc of bulge -0.5 over 3
                           "  Area:         4.4275",  // 6 less the arc's segment, closed by the chord
                           "  Vertices:     3",
                           "    [1]  (0.0000, 0.0000)",
                           "    [2]  (4.0000, 0.0000)   bulge -0.5000",
                           "    [3]  (4.0000, 3.0000)",
                           "── POINT ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Position:     (7.0000, 8.0000, 9.0000)",
                       }));
}

TEST_F(ListTest, TextsAndMultilineTexts) {
  auto text = std::make_unique<TCADText>(&h.Canvas, TPoint3D{1, 2, 0}, "Room 12");
  text->Height = 2.5;
  text->Rotation = 90;
  auto slanted = std::make_unique<TCADText>(&h.Canvas, TPoint3D{0, 0, 0}, "Tag");
  slanted->StyleName.clear();
  slanted->Height = 2.5;
  slanted->WidthFactor = 0.8;
  slanted->ObliqueAngle = 15;
  slanted->AttribTag = "ROOM";
  auto note = std::make_unique<TCADMText>(&h.Canvas, TPoint3D{3, 4, 0}, std::string(58, 'a') + "\u00e9b");
  note->TextHeight = 3.5;
  note->Width = 40;
  auto unbounded = std::make_unique<TCADMText>(&h.Canvas, TPoint3D{0, 0, 0}, "Short");
  unbounded->Width = 0;
  unbounded->TextHeight = 2.5;
  for (TDrawObject* e : std::initializer_list<TDrawObject*>{h.Add(std::move(text)), h.Add(std::move(slanted)),
                                                              h.Add(std::move(note)), h.Add(std::move(unbounded))})
    e->Handle.clear();
  h.Run("DBLIST");
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "── TEXT ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Position:     (1.0000, 2.0000, 0.0000)",
                           "  Style:        Standard",
                           "  Height:       2.5000",
                           "  Rotation:     90",
                           "  Text:         \"Room 12\"",
                           "── TEXT ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Position:     (0.0000, 0.0000, 0.0000)",
                           "  Style:        ",
                           "  Height:       2.5000",
                           "  Rotation:     0",
                           "  Width factor: 0.8000",
                           "  Oblique:      15",
                           "  Attrib tag:   ROOM",
                           "  Text:         \"Tag\"",
                           "── MTEXT ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Position:     (3.0000, 4.0000, 0.0000)",
                           "  Style:        Standard",
                           "  Text height:  3.5000",
                           "  Width:        40.0000",
                           "  Rotation:     0",
                           "  Content:      \"" + std::string(58, 'a') + "\u00e9\u2026\"",
                           "── MTEXT ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Position:     (0.0000, 0.0000, 0.0000)",
                           "  Style:        Standard",
                           "  Text height:  2.5000",
                           "  Rotation:     0",
                           "  Content:      \"Short\"",
                       }));
}

TEST_F(ListTest, EllipseRectangleThreeDPolylineAndFace) {
  // Y radius larger than X: the X radius is still listed as the major one.
  auto ellipse = std::make_unique<TCADEllipse>(&h.Canvas, TPoint3D{1, 2, 0}, 2.0, 3.0, 30.0);
  auto rect = std::make_unique<TCADRectangle>(&h.Canvas, TPoint3D{4, 1, 0}, TPoint3D{0, 4, 0});
  auto poly3d = std::make_unique<TCAD3DPolyline>(&h.Canvas);
  poly3d->AddPoint({0, 0, 0});
  poly3d->AddPoint({3, 4, 0});
  poly3d->AddPoint({3, 4, 12});
  auto face = std::make_unique<TCADFace>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{2, 0, 0}, TPoint3D{2, 2, 0},
                                         TPoint3D{0, 2, 0});
  for (TDrawObject* e : std::initializer_list<TDrawObject*>{h.Add(std::move(ellipse)), h.Add(std::move(rect)),
                                                              h.Add(std::move(poly3d)), h.Add(std::move(face))})
    e->Handle.clear();
  h.Run("DBLIST");
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "── ELLIPSE ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Center:       (1.0000, 2.0000, 0.0000)",
                           "  Major radius: 2.0000",
                           "  Minor radius: 3.0000",
                           "  Rotation:     30",
                           "  Area:         18.8496",  // pi * 2 * 3
                           "── RECTANGLE ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Corner 1:     (4.0000, 1.0000, 0.0000)",
                           "  Corner 2:     (0.0000, 4.0000, 0.0000)",
                           "  Width:        4.0000",
                           "  Height:       3.0000",
                           "  Area:         12.0000",
                           "── 3D POLYLINE ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Closed:       No",
                           "  Length:       17.0000",  // 5 + 12
                           "  Vertices:     3",
                           "    [1]  (0.0000, 0.0000, 0.0000)",
                           "    [2]  (3.0000, 4.0000, 0.0000)",
                           "    [3]  (3.0000, 4.0000, 12.0000)",
                           "── 3DFACE ──",
                           "  Layer:        0",
                           "  Color:        ByLayer",
                           "  Corner 1:     (0.0000, 0.0000, 0.0000)",
                           "  Corner 2:     (2.0000, 0.0000, 0.0000)",
                           "  Corner 3:     (2.0000, 2.0000, 0.0000)",
                           "  Corner 4:     (0.0000, 2.0000, 0.0000)",
                           "  Area:         4.0000",
                       }));
}

TEST_F(ListTest, AreaOfTheNewKindsWhereTheyEncloseOne) {
  struct Case {
    const char* Name;
    TDrawObject* Entity;
    bool HasArea;
    double Area, Perimeter;
  };
  auto arc = std::make_unique<TCADEllipse>(&h.Canvas, TPoint3D{0, 0, 0}, 2.0, 1.0, 0.0);
  arc->StartParam = 0.0;
  arc->EndParam = 1.0;
  const Case cases[] = {
      {"full ellipse", h.Add(std::make_unique<TCADEllipse>(&h.Canvas, TPoint3D{0, 0, 0}, 2.0, 2.0, 0.0)), true,
       4.0 * 3.14159265358979, 4.0 * 3.14159265358979},
      {"elliptical arc", h.Add(std::move(arc)), false, 0, 0},
      {"rectangle", h.Add(std::make_unique<TCADRectangle>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{3, 2, 0})), true,
       6.0, 10.0},
      {"3-D face", h.Add(std::make_unique<TCADFace>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0},
                                                    TPoint3D{0, 1, 0})),
       false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    double area = -1, perimeter = -1;
    bool closed = false;
    ASSERT_EQ(GetEntityAreaPerimeter(c.Entity, area, perimeter, closed), c.HasArea);
    if (!c.HasArea) continue;
    EXPECT_NEAR(area, c.Area, 1e-6);
    EXPECT_NEAR(perimeter, c.Perimeter, 1e-6);
    EXPECT_TRUE(closed);
  }
}

TEST_F(ListTest, PolylineFlagsAndAnyOtherKind) {
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  pl->AddVertex({0, 0, 2});
  pl->AddVertex({4, 0, 2});
  pl->AddVertex({4, 3, 2});
  pl->Closed = true;
  pl->SplineFlag = true;
  pl->Elevation = 2;
  TDrawObject* e = h.Add(std::move(pl));
  auto hatch = std::make_unique<TCADHatch>(&h.Canvas);
  hatch->AddPoint({1, 1, 0});
  hatch->AddPoint({3, 1, 0});
  hatch->AddPoint({3, 2, 0});
  TDrawObject* other = h.Add(std::move(hatch));
  h.Canvas.SelectObject(e);
  h.Canvas.SelectObject(other);
  h.Run("LIST");
  const std::vector<std::string> lines = Listing();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Closed:       Yes"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Type:         spline-fit polyline"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Elevation:    2.0000"), lines.end());
  // A hatch has no row of its own: its first and last vertex.
  EXPECT_EQ(lines[lines.size() - 2], "  Position:     (1.0000, 1.0000, 0.0000)");
  EXPECT_EQ(lines.back(), "  End:          (3.0000, 2.0000, 0.0000)");
}

TEST_F(ListTest, PointsAndAnglesAreInTheCurrentUcs) {
  TUcsFrame ucs;
  ucs.Origin = {10, 0, 0};
  ucs.XAxis = {0, 1, 0};
  ucs.YAxis = {-1, 0, 0};
  ucs.ZAxis = {0, 0, 1};
  h.Canvas.SetUcs(ucs, false);
  h.Canvas.SelectObject(h.AddLine({10, 0, 0}, {10, 5, 0}));
  h.MarkHistory();
  h.Run("LIST");
  const std::vector<std::string> lines = Listing();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  From:         (0.0000, 0.0000, 0.0000)"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  To:           (5.0000, 0.0000, 0.0000)"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Angle in XY:  0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Delta:        (5.0000, 0.0000, 0.0000)"), lines.end());
}

TEST_F(ListTest, SingleVertexLineShowsOnlyTheCommonLines) {
  auto line = std::make_unique<TCADLine>(&h.Canvas);
  line->AddPoint({1, 1, 0});
  h.Canvas.SelectObject(h.Add(std::move(line)));
  h.Run("LIST");
  EXPECT_EQ(Listing().back().rfind("  Color:", 0), 0u);
}

TEST_F(ListTest, EmptyDrawingListsNothing) {
  h.Script({{"DBLIST", "Command:"}});
  EXPECT_TRUE(Listing().empty());
}

TEST(ListingText, CutNeverSplitsACharacter) {
  const std::string sixty(60, 'a');
  EXPECT_EQ(CutListingText(sixty, 60), sixty);
  EXPECT_EQ(CutListingText(sixty + "b", 60), sixty + "…");
  // "é" is two bytes; at bytes 59-60 it would be cut in half.
  const std::string split = std::string(59, 'a') + "é";
  EXPECT_EQ(split.size(), 61u);
  EXPECT_EQ(CutListingText(split, 60), std::string(59, 'a') + "…");
  // A three-byte character ending exactly at byte 60 stays whole.
  const std::string whole = std::string(57, 'a') + "€" + "x";
  EXPECT_EQ(CutListingText(whole, 60), std::string(57, 'a') + "€" + "…");
}

}  // namespace
}  // namespace velmo::test
