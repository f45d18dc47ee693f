// What the modify commands share: the registration table, keyword matching,
// the prompt formatting and parsing helpers, the run's undo group (which
// never takes another command's record), copies with a transform and the
// corner treatment of polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdEdit.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace velmo::test {
namespace {

TEST(ModifyRegistration, TheTableOfTheEditCommands) {
  TCommandTestHarness h;
  struct TRow {
    const char* Name;
    const char* Alias;
    const char* Description;
  };
  const TRow rows[] = {
      {"MOVE", "M", "Move selected objects"},
      {"COPY", "CO", "Copy selected objects"},
      {"COPY", "CP", "Copy selected objects"},
      {"ROTATE", "RO", "Rotate selected objects"},
      {"SCALE", "SC", "Scale selected objects"},
      {"OFFSET", "O", "Offset an object"},
      {"MIRROR", "MI", "Mirror selected objects"},
      {"TRIM", "TR", "Trim object to edge"},
      {"EXTEND", "EX", "Extend object to edge"},
      {"CHAMFER", "CHA", "Chamfer two lines"},
      {"FILLET", "F", "Fillet two lines/arcs"},
      {"PEDIT", "PE", "Edit polyline"},
      {"EXPLODE", "", "Explode blocks/multilines"},
      {"XPLODE", "", "Explode with the color, layer, linetype or lineweight of the pieces chosen"},
      {"NCOPY", "", "Copy objects nested in blocks"},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name);
    const TCommandInfo* info = h.Registry().FindCommand(r.Name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Category, "Edit");
    EXPECT_EQ(info->Description, r.Description);
    if (*r.Alias != '\0') {
      EXPECT_EQ(h.Registry().FindCommand(r.Alias), info);
    }
  }
}

TEST(ModifyKeywords, MatchOptionKeyword) {
  struct TCase {
    const char* Text;
    const char* Options;
    const char* Expected;
  };
  const TCase cases[] = {
      {"T", "cuTting edges/Crossing/mOde/Project/eRase", "cuTting edges"},
      {"cut", "cuTting edges/Crossing/mOde/Project/eRase", "cuTting edges"},
      {"CUTTING EDGES", "cuTting edges/Crossing/mOde/Project/eRase", "cuTting edges"},
      {"cuttingedges", "cuTting edges/Crossing/mOde/Project/eRase", "cuTting edges"},
      {"R", "cuTting edges/Crossing/mOde/Project/eRase", "eRase"},
      {"O", "cuTting edges/Crossing/mOde/Project/eRase", "mOde"},
      {"MO", "cuTting edges/Crossing/mOde/Project/eRase", "mOde"},
      {"M", "cuTting edges/Crossing/mOde/Project/eRase", ""},
      {"M", "Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple", "Multiple"},
      {"E", "Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple", "mEthod"},
      {"ME", "Undo/Polyline/Distance/Angle/Trim/mEthod/Multiple", "mEthod"},
      {"N", "Trim/No trim", "No trim"},
      {"NO TRIM", "Trim/No trim", "No trim"},
      {"notrim", "Trim/No trim", "No trim"},
      {"  exit ", "Exit/Undo", "Exit"},
      {"e", "eXit", ""},
      {"X", "//eXit", "eXit"},
      {"", "Exit/Undo", ""},
      {"next", "next object", "next object"},
      {"n", "next object", "next object"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MatchOptionKeyword(c.Text, c.Options), c.Expected) << c.Text << " in " << c.Options;
}

TEST(ModifyFormatting, AnglesForPrompts) {
  TCommandTestHarness h;
  h.Canvas.DrawingVars->AUprec = 2;
  const double deg = std::numbers::pi / 180.0;
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, true, false, -90 * deg), "270.00");
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, true, false, 359.999 * deg), "0.00");
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, true, false, 0.004 * deg), "0.00");
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, false, false, -90 * deg), "-90.00");
  h.Canvas.DrawingVars->AngDir = 1;
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, true, false, 90 * deg), "270.00");
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, true, true, 90 * deg), "90.00");  // relative: no direction
  h.Canvas.DrawingVars->AUnits = 3;  // radians
  EXPECT_EQ(FormatAngleForPrompt(&h.Canvas, true, true, 1.0), "1.00r");
}

TEST(ModifyFormatting, DisplacementFactorAndPlainNumbers) {
  TCommandTestHarness h;
  EXPECT_EQ(FormatDisplacement(&h.Canvas, {1, -2.5, 0}), "1.0000, -2.5000, 0.0000");
  h.Canvas.DrawingVars->LUprec = 2;
  EXPECT_EQ(FormatScaleFactor(&h.Canvas, 2.5), "2.50");
  EXPECT_EQ(FormatPlainNumber(2.5), "2.5");
  EXPECT_EQ(FormatPlainNumber(3.0), "3");
  EXPECT_EQ(FormatPlainNumber(0.123456789), "0.12345679");
  EXPECT_EQ(YesNoText(true), "Yes");
  EXPECT_EQ(YesNoText(false), "No");
}

TEST(ModifyParsing, Displacements) {
  struct TCase {
    const char* Text;
    bool Ok;
    TPoint3D V;
  };
  const TCase cases[] = {
      {"@10,5", true, {10, 5, 0}},  {"1,2,3", true, {1, 2, 3}},   {" 1.5 , 2 ", true, {1.5, 2, 0}},
      {"10", false, {}},            {"1,2,3,4", false, {}},       {"1;2", false, {}},
      {"a,2", false, {}},           {"", false, {}},
  };
  for (const TCase& c : cases) {
    TPoint3D v{9, 9, 9};
    EXPECT_EQ(ParseDisplacement(c.Text, v), c.Ok) << c.Text;
    EXPECT_EQ(v, c.V) << c.Text;
  }
}

TEST(ModifyParsing, ModeKeyword) {
  for (const char* yes : {"o", "O", "mo", "MOD", "mode", " Mode "}) EXPECT_TRUE(IsModeKeyword(yes)) << yes;
  for (const char* no : {"m", "modes", "", "x"}) EXPECT_FALSE(IsModeKeyword(no)) << no;
}

class ModifyUndoGroupTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  const TCommand* Newest() { return h.Canvas.UndoManager->GetUndo(h.UndoCount() - 1); }
};

TEST_F(ModifyUndoGroupTest, UndoLastTakesOnlyItsOwnNewestRecord) {
  TCommandUndoGroup group(&h.Canvas, "Copy");
  EXPECT_FALSE(group.UndoLast());
  h.AddLine({0, 0, 0}, {1, 0, 0});
  group.Remember(Newest());
  h.AddLine({0, 1, 0}, {1, 1, 0});  // another's record on top
  EXPECT_FALSE(group.UndoLast());
  EXPECT_EQ(h.EntityCount(), 2);
  EXPECT_TRUE(group.Records.empty());
}

TEST_F(ModifyUndoGroupTest, CollapseMakesOneStepOnlyOfItsOwnRecords) {
  TCommandUndoGroup group(&h.Canvas, "Copy");
  h.AddLine({0, 0, 0}, {1, 0, 0});
  group.Remember(Newest());
  group.Collapse();  // a single record is one step already
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_EQ(h.UndoText(), "Add Line");

  group.Remember(Newest());
  h.AddLine({0, 1, 0}, {1, 1, 0});
  group.Remember(Newest());
  h.AddLine({0, 2, 0}, {1, 2, 0});
  group.Remember(Newest());
  group.Collapse();
  EXPECT_EQ(h.UndoCount(), 1);
  EXPECT_EQ(h.UndoText(), "Copy");

  // A foreign record among them: nothing changes.
  h.AddLine({0, 3, 0}, {1, 3, 0});
  group.Remember(Newest());
  h.AddLine({0, 4, 0}, {1, 4, 0});
  const TCommand* foreign = Newest();
  h.AddLine({0, 5, 0}, {1, 5, 0});
  group.Remember(Newest());
  group.Collapse();
  EXPECT_EQ(h.UndoCount(), 4);
  EXPECT_EQ(h.Canvas.UndoManager->GetUndo(2), foreign);
}

TEST(ModifyCopies, AddTransformedCopiesGiveNewEntitiesInOneRecord) {
  TCommandTestHarness h;
  TDrawObject* a = h.AddLine({0, 0, 0}, {10, 0, 0});
  a->Color = 0x0000FF;
  auto group = std::make_unique<TCompositeCommand>("Rotate copy");
  const int made =
      AddTransformedCopies(&h.Canvas, *group, {a}, TCopyTransform::Rotate, {0, 0, 0}, std::numbers::pi / 2);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(h.UndoCount(), 1);  // the add record went into the group
  const TCommand* filed = CommitCopyGroup(&h.Canvas, std::move(group), made);
  EXPECT_NE(filed, nullptr);
  ASSERT_EQ(h.EntityCount(), 2);
  TDrawObject* copy = h.Entity(1);
  EXPECT_NE(copy->Handle, a->Handle);
  EXPECT_EQ(copy->Color, 0x0000FF);
  EXPECT_NEAR(copy->GetPoint(1).Y, 10, 1e-12);
  EXPECT_EQ(CommitCopyGroup(&h.Canvas, std::make_unique<TCompositeCommand>("x"), 0), nullptr);
  EXPECT_EQ(h.UndoCount(), 2);
  MakeCivilNameUnique(&h.Canvas, copy);  // a line is never renamed
  EXPECT_EQ(copy->Extra().Name, "");
}

// A chamfer of 1 by 1 at every corner.
bool Chamfer1(TCADCommand*, double, double, double& A, double& B, double& Bulge) {
  A = B = 1.0;
  Bulge = 0.0;
  return true;
}

TEST(ModifyCorners, PolylineCornersAreCutWhereTheyFit) {
  TCommandTestHarness h;
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{10, 0, 0}, TPoint3D{10, 10, 0}, TPoint3D{20, 10, 0},
                     TPoint3D{30, 10, 0}})
    pl->AddVertex(p);
  pl->SetConstantWidth(0.5);
  TCADPolyline* p = h.Add(std::move(pl));
  int skipped = -1;
  const int treated = TreatPolylineCorners(&h.Canvas, *p, Chamfer1, nullptr, skipped);
  // The first and last vertices of an open polyline are never corners; the
  // vertex between collinear segments is left alone.
  EXPECT_EQ(treated, 2);
  EXPECT_EQ(skipped, 0);
  ASSERT_EQ(p->PointCount(), 7);
  EXPECT_EQ(p->GetPoint(1), (TPoint3D{9, 0, 0}));
  EXPECT_EQ(p->GetPoint(2), (TPoint3D{10, 1, 0}));
  EXPECT_EQ(p->GetPoint(3), (TPoint3D{10, 9, 0}));
  EXPECT_EQ(p->GetPoint(4), (TPoint3D{11, 10, 0}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p->GetStartWidth(i), 0.5) << i;  // widths kept
  EXPECT_EQ(h.UndoText(), "Modify Polyline");
  h.Canvas.Undo();
  EXPECT_EQ(p->PointCount(), 5);

  // A closed square treats vertex 0 too; a cut-back longer than a side is
  // skipped.
  auto sq = std::make_unique<TCADPolyline>(&h.Canvas);
  for (TPoint3D q : {TPoint3D{0, 0, 0}, TPoint3D{1.5, 0, 0}, TPoint3D{1.5, 1.5, 0}, TPoint3D{0, 1.5, 0}})
    sq->AddVertex(q);
  sq->Closed = true;
  TCADPolyline* s = h.Add(std::move(sq));
  EXPECT_EQ(TreatPolylineCorners(&h.Canvas, *s, Chamfer1, nullptr, skipped), 2);
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(s->GetPoint(0), (TPoint3D{0, 1, 0}));
}

TEST(ModifyCorners, CornerOfTwoLines) {
  TCADLine l1(nullptr, {0, 0, 0}, {10, 0, 0});
  TCADLine l2(nullptr, {12, 2, 0}, {12, 10, 0});
  TPoint3D corner, d1, d2;
  ASSERT_TRUE(CornerOfTwoLines(l1, l2, {5, 0, 0}, {12, 5, 0}, corner, d1, d2));
  EXPECT_EQ(corner, (TPoint3D{12, 0, 0}));
  EXPECT_EQ(d1, (TPoint3D{-1, 0, 0}));
  EXPECT_EQ(d2, (TPoint3D{0, 1, 0}));
  EXPECT_DOUBLE_EQ(FarExtentAlong(l1, corner, d1), 12);
  MoveNearEndpoint(l1, corner, d1, corner);
  EXPECT_EQ(l1.GetPoint(1), (TPoint3D{12, 0, 0}));
  TCADLine parallel(nullptr, {0, 5, 0}, {10, 5, 0});
  EXPECT_FALSE(CornerOfTwoLines(l1, parallel, {5, 0, 0}, {5, 5, 0}, corner, d1, d2));
}

}  // namespace
}  // namespace velmo::test
