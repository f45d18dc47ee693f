// EXPLODE and XPLODE as a user meets them: every kind that exists
// (polylines into lines and arcs, hatches into their boundaries; lines,
// arcs, circles and points stay; splines into a polyline, 3-D polylines and
// rectangles into lines, polyface meshes into 3-D faces; ellipses, arrows,
// construction lines, solids, 3-D faces and wipeouts stay), the counts and
// their colours, one undo
// step per run, and XPLODE's options object by object or for all; also the
// colour and linetype texts XPLODE reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/CmdExplode.h"
#include "commands/utility/CmdProps.h"
#include "core/Colors.h"
#include "core/NumberText.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"

namespace velmo::test {
namespace {

class ExplodeTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  TCADPolyline* AddPolyline(const std::vector<TPoint3D>& Pts, const std::vector<double>& Bulges = {}) {
    auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
    for (const TPoint3D& p : Pts) pl->AddVertex(p);
    for (std::size_t i = 0; i < Bulges.size(); ++i) pl->SetBulge(static_cast<int>(i), Bulges[i]);
    return h.Add(std::move(pl));
  }
  void SelectAll() {
    for (int i = 0; i < h.EntityCount(); ++i) h.Canvas.SelectObject(h.Entity(i));
  }
};

TEST_F(ExplodeTest, EveryKindThatHasPiecesIsReplacedInOneStep) {
  AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0.5});
  auto hatch = std::make_unique<TCADHatch>(&h.Canvas, THatchDefaults{"SOLID", 1, 0, 0, false, -1, 255});
  for (TPoint3D p : {TPoint3D{20, 0, 0}, TPoint3D{30, 0, 0}, TPoint3D{30, 10, 0}}) hatch->AddPoint(p);
  hatch->UpdateBounds();
  h.Add(std::move(hatch));
  h.AddLine({0, 50, 0}, {10, 50, 0});
  h.Add(std::make_unique<TCADCircle>(&h.Canvas, TPoint3D{50, 50, 0}, 5));
  h.Add(std::make_unique<TCADPoint>(&h.Canvas, TPoint3D{70, 70, 0}));
  const int undoBefore = h.UndoCount();
  SelectAll();
  h.MarkHistory();
  h.Script({{"EXPLODE", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Exploded 2 object(s) into 3.", clCmdSuccess));
  // The line, the circle and the point stayed; a line and an arc came from
  // the polyline, a closed polyline from the hatch.
  ASSERT_EQ(h.EntityCount(), 6);
  int lines = 0, arcs = 0, polylines = 0;
  for (int i = 0; i < h.EntityCount(); ++i) {
    lines += dynamic_cast<TCADLine*>(h.Entity(i)) != nullptr;
    arcs += dynamic_cast<TCADArc*>(h.Entity(i)) != nullptr;
    polylines += dynamic_cast<TCADPolyline*>(h.Entity(i)) != nullptr;
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(polylines, 1);
  EXPECT_EQ(h.UndoCount(), undoBefore + 1);
  EXPECT_EQ(h.UndoText(), "Explode");
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 5);
}

TEST_F(ExplodeTest, TheDrawingKindsGiveTheirOwnPieces) {
  struct TCase {
    const char* Name;
    std::unique_ptr<TDrawObject> Entity;
    int Pieces;             // 0: the entity stays
    const char* PieceType;  // the type name of every piece
  };
  auto spline = std::make_unique<TCADSpline>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}) spline->AddPoint(p);
  auto p3 = std::make_unique<TCAD3DPolyline>(&h.Canvas);
  p3->SetVertices({{0, 0, 0}, {5, 0, 1}, {5, 5, 2}});
  p3->Closed = true;
  auto mesh = std::make_unique<TCADPolyfaceMesh>(&h.Canvas);
  mesh->SetMesh({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {0, 5, 0}, {5, 5, 0}, {10, 5, 0}},
                {TPolyfaceFaceRec{{1, 2, 5, 4}, {true, true, true, true}, 0},
                 TPolyfaceFaceRec{{2, 3, 6, 0}, {true, true, true, false}, 0}});
  auto wipeout = std::make_unique<TCADWipeout>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}) wipeout->AddPoint(p);
  TCase cases[] = {
      {"spline", std::move(spline), 1, "Polyline"},
      {"closed 3-D polyline", std::move(p3), 3, "Line"},
      {"rectangle", std::make_unique<TCADRectangle>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{4, 3, 0}), 4, "Line"},
      {"polyface mesh", std::move(mesh), 2, "3DFace"},
      {"ellipse", std::make_unique<TCADEllipse>(&h.Canvas, TPoint3D{0, 0, 0}, 4, 2, 0), 0, ""},
      {"arrow", std::make_unique<TCADArrow>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{9, 0, 0}), 0, ""},
      {"construction line", std::make_unique<TCADXLine>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}), 0, ""},
      {"solid", TCADSolid::CreateFrom3Points(&h.Canvas, {0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 0, ""},
      {"3-D face", std::make_unique<TCADFace>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{4, 0, 0}, TPoint3D{0, 3, 1}),
       0, ""},
      {"wipeout", std::move(wipeout), 0, ""},
  };
  for (TCase& c : cases) {
    c.Entity->UpdateBounds();
    c.Entity->Color = 5;
    TDrawObject* e = h.Add(std::move(c.Entity));
    h.Canvas.ClearSelection();
    h.Canvas.SelectObject(e);
    h.MarkHistory();
    h.Script({{"EXPLODE", "Command:"}});
    if (c.Pieces == 0) {
      EXPECT_TRUE(h.HasMessage("No explodable objects in selection.", clModifyPartial)) << c.Name;
      ASSERT_EQ(h.EntityCount(), 1) << c.Name;
      EXPECT_EQ(h.Entity(0), e) << c.Name;
    } else {
      EXPECT_TRUE(h.HasMessage(Format("Exploded 1 object(s) into %d.", {c.Pieces}), clCmdSuccess)) << c.Name;
      ASSERT_EQ(h.EntityCount(), c.Pieces) << c.Name;
      for (int i = 0; i < h.EntityCount(); ++i) {
        std::string type;
        h.Entity(i)->GetTypeName(type);
        EXPECT_EQ(type, c.PieceType) << c.Name;
        EXPECT_EQ(h.Entity(i)->Color, 5) << c.Name;  // the pieces keep the colour
      }
      h.Canvas.Undo();  // one step brings the entity back
      ASSERT_EQ(h.EntityCount(), 1) << c.Name;
    }
    h.Canvas.RemoveObject(h.Entity(0));
  }
}

TEST_F(ExplodeTest, NothingExplodableAndNothingSelected) {
  h.AddLine({0, 0, 0}, {10, 0, 0});
  h.MarkHistory();
  h.Script({
      {"EXPLODE", "Select objects to explode:"},
      {"5,0", "Select objects:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("No explodable objects in selection.", clModifyPartial));
  h.Canvas.ClearSelection();
  h.Script({{"EXPLODE", "Select objects to explode:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("No objects selected.", clCmdError));
  h.Type("EXPLODE");
  h.Esc();
  EXPECT_TRUE(h.HasMessage("Cancelled.", clCmdError));
  EXPECT_EQ(h.UndoCount(), 1);
}

TEST_F(ExplodeTest, XplodeGloballyWithAllOptions) {
  AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  AddPolyline({{0, 20, 0}, {10, 20, 0}});
  h.AddLine({0, 50, 0}, {10, 50, 0});
  TLayer* target = h.Canvas.GetOrCreateLayer("Pieces");
  SelectAll();
  h.MarkHistory();
  h.Script({
      {"XPLODE", "Enter an option [Individually/Globally] <Globally>:"},
      {"Z", "Enter an option [Individually/Globally] <Globally>:"},
      {"", "Enter an option [All/Color/LAyer/LType/LWeight/Inherit from parent block/Explode] <Explode>:"},
      {"A",
       "New color for exploded objects [Red/Yellow/Green/Cyan/Blue/Magenta/White/BYLayer/BYBlock/Truecolor/"
       "COlorbook] <BYLAYER>:"},
      {"BYB",
       "New color for exploded objects [Red/Yellow/Green/Cyan/Blue/Magenta/White/BYLayer/BYBlock/Truecolor/"
       "COlorbook] <BYLAYER>:"},
      {"CO",
       "New color for exploded objects [Red/Yellow/Green/Cyan/Blue/Magenta/White/BYLayer/BYBlock/Truecolor/"
       "COlorbook] <BYLAYER>:"},
      {"300",
       "New color for exploded objects [Red/Yellow/Green/Cyan/Blue/Magenta/White/BYLayer/BYBlock/Truecolor/"
       "COlorbook] <BYLAYER>:"},
      {"T", "Red,Green,Blue:"},
      {"255,0,0", "Enter new layer name for exploded objects <0>:"},
      {"Nowhere", "Enter new layer name for exploded objects <0>:"},
      {"Pieces", "Enter new linetype name for exploded objects <BYLAYER>:"},
      {"Wiggly", "Enter new linetype name for exploded objects <BYLAYER>:"},
      {"hidden", "Enter new lineweight <BYLAYER>:"},
      {"9", "Enter new lineweight <BYLAYER>:"},
      {"0.35", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("3 objects found.", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Velmo objects have no ByBlock color.", clModifyPartial));
  EXPECT_TRUE(h.HasMessage("No color books are loaded.", clModifyPartial));
  EXPECT_TRUE(h.HasMessage(
      "A color is BYLAYER, a name (red, yellow, green, cyan, blue, magenta, white), a number from 1 to 255, or "
      "red,green,blue.",
      clCmdError));
  EXPECT_TRUE(h.HasMessage("Object exploded with color red.", clCmdDefaultColor));  // 255,0,0 is index 1
  EXPECT_TRUE(h.HasMessage("Cannot find layer \"Nowhere\".", clCmdError));
  EXPECT_TRUE(h.HasMessage("Object exploded onto layer Pieces.", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Linetype \"WIGGLY\" not found. Use LINETYPE to load it.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Object exploded with linetype HIDDEN.", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("A lineweight is ByLayer, ByBlock, Default or a value in millimetres from 0 to 2.11.",
                           clCmdError));
  EXPECT_TRUE(h.HasMessage("Object exploded with lineweight 0.35 mm.", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Exploded 2 object(s) into 3.", clCmdSuccess));
  EXPECT_TRUE(h.HasMessage("1 object(s) could not be exploded.", clModifyPartial));
  ASSERT_EQ(h.EntityCount(), 4);
  for (int i = 1; i < 4; ++i) {
    TDrawObject* piece = h.Entity(i);
    EXPECT_EQ(piece->Color, 0x0000FF);
    EXPECT_EQ(piece->Layer, target);
    EXPECT_EQ(piece->LineType, ltHidden);
    EXPECT_EQ(piece->Lineweight, 35);
  }
  EXPECT_EQ(h.UndoText(), "XPLODE");
}

TEST_F(ExplodeTest, XplodeIndividuallyAsksForEachAndEscKeepsWhatWasDone) {
  AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  AddPolyline({{0, 20, 0}, {10, 20, 0}, {20, 20, 0}});
  SelectAll();
  h.MarkHistory();
  h.Script({
      {"XPLODE", "Enter an option [Individually/Globally] <Globally>:"},
      {"I", "Enter an option [All/Color/LAyer/LType/LWeight/Inherit from parent block/Explode] <Explode>:"},
      {"C",
       "New color for exploded objects [Red/Yellow/Green/Cyan/Blue/Magenta/White/BYLayer/BYBlock/Truecolor/"
       "COlorbook] <BYLAYER>:"},
      {"green", "Enter an option [All/Color/LAyer/LType/LWeight/Inherit from parent block/Explode] <Explode>:"},
  });
  EXPECT_TRUE(h.HasMessage("Object 1 of 2: Polyline", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Object 2 of 2: Polyline", clCmdDefaultColor));
  EXPECT_TRUE(h.HasMessage("Object exploded with color green.", clCmdDefaultColor));
  ASSERT_EQ(h.EntityCount(), 3);
  h.Esc();
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_TRUE(h.HasMessage("Exploded 1 object(s) into 2.", clCmdSuccess));
  ASSERT_EQ(h.EntityCount(), 3);
  EXPECT_EQ(h.Entity(1)->Color, static_cast<std::int32_t>(ACIToRGB(3)));
  h.Canvas.Undo();
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST_F(ExplodeTest, XplodeWithOneObjectSkipsTheModeQuestion) {
  AddPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  h.Canvas.SelectObject(h.Entity(0));
  h.MarkHistory();
  h.Script({
      {"XPLODE", "Enter an option [All/Color/LAyer/LType/LWeight/Inherit from parent block/Explode] <Explode>:"},
      {"I", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("1 object found.", clCmdDefaultColor));
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST(ColorText, ParsingAndPrinting) {
  struct TCase {
    const char* Text;
    bool Ok;
    std::int32_t Color;
  };
  const TCase cases[] = {
      {" red ", true, static_cast<std::int32_t>(ACIToRGB(1))},
      {"bylayer", true, 0x1000000},
      {"", false, 0x1000000},
      {"7", true, static_cast<std::int32_t>(ACIToRGB(7))},
      {"0", false, 0x1000000},
      {"256", false, 0x1000000},
      {"255,0,0", true, 255},
      {"255, 128 ,0", true, 255 + 128 * 256},
      {"256,0,0", false, 0x1000000},
      {"-1,0,0", false, 0x1000000},
      {"1,2", false, 0x1000000},
      {"book$blue", false, 0x1000000},  // no colour books are loaded
  };
  for (const TCase& c : cases) {
    std::int32_t color = 0;
    EXPECT_EQ(ParseColorSpec(c.Text, color), c.Ok) << c.Text;
    EXPECT_EQ(color, c.Color) << c.Text;
  }
  EXPECT_EQ(ColorToText(0x1000000), "BYLAYER");
  EXPECT_EQ(ColorToText(static_cast<std::int32_t>(ACIToRGB(1))), "red");
  EXPECT_EQ(ColorToText(0x2000000), "0,0,0");
  std::string msg;
  ParseColorBookColor(msg, "book$blue", "default");
  EXPECT_EQ(msg, "No color books are loaded.");
  ParseColorBookColor(msg, "blue", "default");
  EXPECT_EQ(msg, "default");
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(ResolveLinetypeName(nullptr, line, "divide"));
  EXPECT_EQ(line.LineType, ltDashDotDot);
  EXPECT_EQ(LinetypeText(line), "DashDotDot");
  EXPECT_FALSE(ResolveLinetypeName(nullptr, line, "nothing"));
  EXPECT_EQ(line.LineType, ltDashDotDot);
}

}  // namespace
}  // namespace velmo::test
