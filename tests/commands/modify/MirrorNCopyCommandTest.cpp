// MIRROR and NCOPY as a user meets them: the prompts, the mirror images of
// every kind with their own data (bulges, arcs, fill angles, an ellipse's
// rotation and parameters, a rectangle about a slanted line), keeping or
// erasing the sources in one undo step, the refusals, the text-angle rule;
// NCOPY picking pieces out of a container kind (registered here as block
// references will be), Insert and Bind, and placing them like COPY.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/CommandTestHarness.h"
#include "commands/modify/CmdMirror.h"
#include "commands/modify/ModifyKinds.h"
#include "core/ProcessSettings.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADText.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {
namespace {

constexpr double kTol = 1e-9;

void ExpectPoint(const TPoint3D& P, double X, double Y) {
  EXPECT_NEAR(P.X, X, kTol);
  EXPECT_NEAR(P.Y, Y, kTol);
}

TEST(MirrorMath, NormalizeDegreesAndTextAngles) {
  EXPECT_DOUBLE_EQ(NormalizeDegrees180(190), -170);
  EXPECT_DOUBLE_EQ(NormalizeDegrees180(180), 180);
  EXPECT_DOUBLE_EQ(NormalizeDegrees180(-180), 180);
  EXPECT_DOUBLE_EQ(NormalizeDegrees180(540), 180);
  EXPECT_DOUBLE_EQ(NormalizeDegrees180(-30), -30);
  // Line angle, text angle, mirrored angle, flipped.
  struct TCase {
    double Line, Angle, Expected;
    bool Flipped;
  };
  const TCase cases[] = {
      {90, 0, 0, true},     // a vertical line: readable, flipped left to right
      {0, 0, 0, false},     // a horizontal line: upside down unless turned
      {0, 30, -30, false},  // 2L - a is nearer
      {45, 10, 80, false},
      {45, 100, 170, true},  // 2L - a = -10 is 110 away; -10 + 180 = 170 is 70 away
  };
  for (const TCase& c : cases) {
    bool flipped = false;
    EXPECT_NEAR(MirroredTextAngle(c.Line, c.Angle, flipped), c.Expected, 1e-12) << c.Line << " " << c.Angle;
    EXPECT_EQ(flipped, c.Flipped) << c.Line << " " << c.Angle;
  }
}

class MirrorTest : public ::testing::Test {
 protected:
  TProcessSettingsScope settings;
  TCommandTestHarness h;
  void SetUp() override { h.MarkHistory(); }
};

TEST_F(MirrorTest, KeepingTheSourcesTheImagesBecomeTheSelection) {
  TDrawObject* line = h.AddLine({1, 0, 0}, {3, 2, 0});
  h.Script({
      {"MI", "Select objects:"},
      {"2,1", "Select objects:"},
      {"", "Specify first point of mirror line:"},
      {"abc", "Specify first point of mirror line:"},  // text is ignored here
      {"0,0", "Specify second point of mirror line:"},
      {"0,0", "Specify second point of mirror line:"},
      {"0,10", "Erase source objects? [Yes/No] <No>:"},
      {"maybe", "Erase source objects? [Yes/No] <No>:"},
      {"", "Command:"},
  });
  EXPECT_TRUE(h.HasMessage("The two points of the mirror line are the same.", clCmdError));
  EXPECT_TRUE(h.HasMessage("Invalid option keyword.", clCmdError));
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectPoint(h.Entity(1)->GetPoint(0), -1, 0);
  ExpectPoint(h.Entity(1)->GetPoint(1), -3, 2);
  EXPECT_EQ(h.SelectedCount(), 1);
  EXPECT_TRUE(h.Entity(1)->Selected);
  EXPECT_FALSE(line->Selected);
  EXPECT_EQ(h.UndoText(), "Mirror");
}

TEST_F(MirrorTest, EraseYesIsOneStepThatUndoRestores) {
  TDrawObject* a = h.AddLine({1, 0, 0}, {2, 0, 0});
  TDrawObject* b = h.AddLine({1, 1, 0}, {2, 1, 0});
  const std::string ha = a->Handle, hb = b->Handle;
  h.Canvas.SelectObject(a);
  h.Canvas.SelectObject(b);
  h.Script({
      {"MIRROR", "Specify first point of mirror line:"},
      {"0,0", "Specify second point of mirror line:"},
      {"0,5", "Erase source objects? [Yes/No] <No>:"},
      {"Y", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 2);
  ExpectPoint(h.Entity(0)->GetPoint(0), -1, 0);
  EXPECT_EQ(h.Canvas.FindObjectByHandle(ha), nullptr);
  EXPECT_EQ(h.UndoCount(), 3);
  h.Canvas.Undo();
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_NE(h.Canvas.FindObjectByHandle(ha), nullptr);
  EXPECT_NE(h.Canvas.FindObjectByHandle(hb), nullptr);
  ExpectPoint(h.Canvas.FindObjectByHandle(ha)->GetPoint(0), 1, 0);
}

TEST_F(MirrorTest, RightClickCancelsAtThePointsAndAnswersNoAtTheQuestion) {
  h.Canvas.SelectObject(h.AddLine({1, 0, 0}, {2, 0, 0}));
  h.Type("MIRROR");
  h.RightClick();
  EXPECT_EQ(h.Prompt(), "Command:");
  EXPECT_TRUE(h.HasMessage("*Cancel*", clCmdError));
  EXPECT_EQ(h.EntityCount(), 1);
  h.Canvas.SelectObject(h.Entity(0));
  h.Type("MIRROR");
  h.Type("0,0");
  h.Type("0,1");
  h.RightClick();
  EXPECT_EQ(h.EntityCount(), 2);
}

TEST_F(MirrorTest, KindsKeepTheirShapeInTheImage) {
  // A polyline with an arc segment: the arc bulges to the mirrored side.
  auto pl = std::make_unique<TCADPolyline>(&h.Canvas);
  pl->AddVertex({0, 0, 0});
  pl->AddVertex({10, 0, 0});
  pl->AddVertex({10, 5, 0});
  pl->SetBulge(0, 0.5);
  MirrorEntity(*pl, {0, 0, 0}, {1, 0, 0}, false);
  ExpectPoint(pl->GetPoint(2), 10, -5);
  EXPECT_DOUBLE_EQ(pl->GetBulge(0), -0.5);

  // An arc through (1,0) (0,1) (-1,0) about the X axis runs through (0,-1).
  TCADArc arc(&h.Canvas);
  arc.AddPoint({1, 0, 0});
  arc.AddPoint({0, 1, 0});
  arc.AddPoint({-1, 0, 0});
  arc.UpdateBounds();
  MirrorEntity(arc, {0, 0, 0}, {1, 0, 0}, false);
  ExpectPoint(arc.GetPoint(1), 0, -1);
  ExpectPoint(arc.GetCenter(), 0, 0);
  EXPECT_NEAR(arc.GetRadius(), 1, kTol);

  // A hatch: its arc edges turn and its fill angle is reflected.
  TCADHatch hatch(&h.Canvas, THatchDefaults{"SOLID", 1.0, 30.0, 0, false, -1, 255});
  hatch.AddPoint({0, 0, 0});
  hatch.AddPoint({4, 0, 0});
  hatch.AddPoint({4, 4, 0});
  hatch.SetBulgeCount(3);
  hatch.SetBulge(0, 0.25);
  hatch.EditExtra().FillAngle = 30;
  MirrorEntity(hatch, {0, 0, 0}, {0, 1, 0}, false);
  ExpectPoint(hatch.GetPoint(1), -4, 0);
  EXPECT_DOUBLE_EQ(hatch.GetBulge(0), -0.25);
  EXPECT_NEAR(hatch.Extra().FillAngle, 150, 1e-12);  // 2 * 90 - 30
}

TEST_F(MirrorTest, TextsStayReadableOrAreReflected) {
  struct Case {
    const char* Name;
    TPoint3D LineEnd;  // the mirror line runs from the origin
    bool MirrText;
    TTextHAlign H;
    TTextVAlign V;
    int Flags;
  } cases[] = {
      // About a vertical line: readable, left and right swap; reflected,
      // backwards.
      {"vertical, readable", {0, 1, 0}, false, thaRight, tvaTop, 0},
      {"vertical, reflected", {0, 1, 0}, true, thaLeft, tvaTop, 2},
      // About a horizontal line: readable, top and bottom swap; reflected,
      // upside down.
      {"horizontal, readable", {1, 0, 0}, false, thaLeft, tvaBottom, 0},
      {"horizontal, reflected", {1, 0, 0}, true, thaLeft, tvaTop, 4},
  };
  for (const Case& c : cases) {
    TCADText t(&h.Canvas, {5, 2, 0}, "AB");
    t.VAlign = tvaTop;
    t.AlignPt = {6, 3, 0};
    MirrorEntity(t, {0, 0, 0}, c.LineEnd, c.MirrText);
    EXPECT_EQ(t.HAlign, c.H) << c.Name;
    EXPECT_EQ(t.VAlign, c.V) << c.Name;
    EXPECT_EQ(t.GenerationFlags, c.Flags) << c.Name;
    EXPECT_NEAR(t.Rotation, 0, kTol) << c.Name;  // the nearer of the two readings
    // The second point went with the first.
    EXPECT_NEAR(t.AlignPt.X, c.LineEnd.X == 0 ? -6 : 6, kTol) << c.Name;
    EXPECT_NEAR(t.AlignPt.Y, c.LineEnd.X == 0 ? 3 : -3, kTol) << c.Name;
  }
  // A multiline text mirrors its attachment, whatever MIRRTEXT says.
  for (const bool mirrText : {false, true}) {
    TCADMText vertical(&h.Canvas, {5, 2, 0}, "x");
    MirrorEntity(vertical, {0, 0, 0}, {0, 1, 0}, mirrText);
    EXPECT_EQ(vertical.Attachment, maTopRight);
    TCADMText horizontal(&h.Canvas, {5, 2, 0}, "x");
    MirrorEntity(horizontal, {0, 0, 0}, {1, 0, 0}, mirrText);
    EXPECT_EQ(horizontal.Attachment, maBottomLeft);
    ExpectPoint(horizontal.GetPoint(0), 5, -2);
  }
}

TPoint3D Reflect(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B) {
  TMirrorMap map;
  map.Origin = A;
  map.DirectionX = B.X - A.X;
  map.DirectionY = B.Y - A.Y;
  map.LengthSquared = map.DirectionX * map.DirectionX + map.DirectionY * map.DirectionY;
  return ReflectPoint(map, P);
}

TEST_F(MirrorTest, AnEllipsesImageIsTheReflectedCurve) {
  // The image of the point at parameter t is the image ellipse's point at
  // -t; an arc's ends trade places.
  struct TCase {
    const char* Name;
    double Start, End;
    TPoint3D A, B;  // the mirror line
  };
  const TCase cases[] = {
      {"arc about a vertical line", 0.2, 1.9, {0, 0, 0}, {0, 5, 0}},
      {"arc about a slanted line", -0.7, 2.5, {1, 2, 0}, {4, 3.5, 0}},
      {"full ellipse about a slanted line", 0, 2 * std::numbers::pi, {1, 2, 0}, {4, 3.5, 0}},
  };
  for (const TCase& c : cases) {
    TCADEllipse source(&h.Canvas, {10, 3, 2}, 4, 2, 30);
    source.SetArcAngles(c.Start, c.End);
    TCADEllipse image(&h.Canvas, {10, 3, 2}, 4, 2, 30);
    image.SetArcAngles(c.Start, c.End);
    MirrorEntity(image, c.A, c.B, false);
    EXPECT_EQ(image.IsFull(), source.IsFull()) << c.Name;
    EXPECT_NEAR(image.GetSweep(), source.GetSweep(), 1e-12) << c.Name;
    for (double t : {c.Start, 0.5, 1.3, c.End}) {
      const TPoint3D want = Reflect(source.PointAtParam(t), c.A, c.B);
      const TPoint3D got = image.PointAtParam(-t);
      EXPECT_NEAR(got.X, want.X, kTol) << c.Name << " t=" << t;
      EXPECT_NEAR(got.Y, want.Y, kTol) << c.Name << " t=" << t;
      EXPECT_NEAR(got.Z, 2, kTol) << c.Name;
    }
    const TPoint3D start = image.PointAtParam(image.StartParam);
    const TPoint3D sourceEnd = Reflect(source.PointAtParam(c.End), c.A, c.B);
    EXPECT_NEAR(start.X, sourceEnd.X, kTol) << c.Name;
    EXPECT_NEAR(start.Y, sourceEnd.Y, kTol) << c.Name;
  }
  // The rotation is kept in (-180, 180]: about the Y axis 30 becomes 150.
  TCADEllipse e(&h.Canvas, {0, 0, 0}, 4, 2, 30);
  MirrorEntity(e, {0, 0, 0}, {0, 1, 0}, false);
  EXPECT_NEAR(e.Rotation, 150, 1e-12);
}

TEST_F(MirrorTest, EveryKindOfVerticesIsReflectedWhole) {
  const TPoint3D a{1, 2, 0}, b{4, 3.5, 0};
  // Each kind's drawn geometry (its tessellation) is the reflection of the
  // source's, point by point.
  std::vector<std::unique_ptr<TDrawObject>> kinds;
  auto spline = std::make_unique<TCADSpline>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {3, 4, 1}, {6, 1, 2}, {9, 5, 3}}) spline->AddPoint(p);
  kinds.push_back(std::move(spline));
  auto nurbs = std::make_unique<TCADSpline>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {3, 4, 0}, {6, 1, 0}, {9, 5, 0}}) nurbs->AddPoint(p);
  nurbs->SetNurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 0.5, 1});
  kinds.push_back(std::move(nurbs));
  kinds.push_back(std::make_unique<TCADFace>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{4, 0, 1}, TPoint3D{4, 3, 2},
                                             TPoint3D{0, 3, 3}));
  auto p3 = std::make_unique<TCAD3DPolyline>(&h.Canvas);
  p3->SetVertices({{0, 0, 0}, {5, 1, 2}, {6, 6, 4}});
  kinds.push_back(std::move(p3));
  kinds.push_back(std::make_unique<TCADArrow>(&h.Canvas, TPoint3D{0, 0, 0}, TPoint3D{7, 2, 0}));
  kinds.push_back(std::make_unique<TCADXLine>(&h.Canvas, TPoint3D{2, 2, 0}, TPoint3D{3, 4, 0}));
  kinds.push_back(TCADSolid::CreateFrom4Points(&h.Canvas, {0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}));
  auto wipeout = std::make_unique<TCADWipeout>(&h.Canvas);
  for (TPoint3D p : {TPoint3D{0, 0, 0}, {4, 0, 0}, {2, 3, 0}}) wipeout->AddPoint(p);
  kinds.push_back(std::move(wipeout));
  auto mesh = std::make_unique<TCADPolyfaceMesh>(&h.Canvas);
  mesh->SetMesh({{0, 0, 0}, {4, 0, 1}, {4, 3, 2}}, {TPolyfaceFaceRec{{1, 2, 3, 0}, {true, true, true, false}, 0}});
  kinds.push_back(std::move(mesh));
  for (auto& e : kinds) {
    std::string name;
    e->GetTypeName(name);
    TPoint3DArray before, after;
    e->GetTessellation(before);
    MirrorEntity(*e, a, b, false);
    e->GetTessellation(after);
    ASSERT_EQ(after.size(), before.size()) << name;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const TPoint3D want = Reflect(before[i], a, b);
      EXPECT_NEAR(after[i].X, want.X, kTol) << name << " " << i;
      EXPECT_NEAR(after[i].Y, want.Y, kTol) << name << " " << i;
      EXPECT_NEAR(after[i].Z, before[i].Z, kTol) << name << " " << i;
    }
  }
}

TEST_F(MirrorTest, ARectangleAboutASlantedLineBecomesAPolyline) {
  struct TCase {
    const char* Name;
    const char* Second;  // the mirror line runs from 0,0 to here
    double BX, BY;
    bool StaysRectangle;
  };
  const TCase cases[] = {
      {"horizontal", "10,0", 10, 0, true},
      {"diagonal", "5,5", 5, 5, true},
      {"slanted", "10,5", 10, 5, false},
  };
  for (const TCase& c : cases) {
    auto* rect = h.Add(std::make_unique<TCADRectangle>(&h.Canvas, TPoint3D{2, 1, 0}, TPoint3D{6, 3, 0}));
    rect->Color = 3;
    const TPoint3DArray corners = rect->GetCorners();
    h.Canvas.ClearSelection();
    h.Canvas.SelectObject(rect);
    h.Script({
        {"MIRROR", "Specify first point of mirror line:"},
        {"0,0", "Specify second point of mirror line:"},
        {c.Second, "Erase source objects? [Yes/No] <No>:"},
        {"Y", "Command:"},
    });
    ASSERT_EQ(h.EntityCount(), 1) << c.Name;
    TDrawObject* image = h.Entity(0);
    EXPECT_EQ(image->Color, 3) << c.Name;
    const double bx = c.BX, by = c.BY;
    TPoint3DArray outline;
    image->GetTessellation(outline);
    ASSERT_GE(outline.size(), 4u) << c.Name;
    if (c.StaysRectangle) {
      ASSERT_NE(dynamic_cast<TCADRectangle*>(image), nullptr) << c.Name;
    } else {
      auto* pl = dynamic_cast<TCADPolyline*>(image);
      ASSERT_NE(pl, nullptr) << c.Name;
      EXPECT_TRUE(pl->Closed);
      ASSERT_EQ(pl->PointCount(), 4);
      for (int i = 0; i < 4; ++i) {
        const TPoint3D want = Reflect(corners[static_cast<std::size_t>(i)], {0, 0, 0}, {bx, by, 0});
        ExpectPoint(pl->GetPoint(i), want.X, want.Y);
      }
    }
    // Either way every reflected corner is a corner of the image.
    for (const TPoint3D& corner : corners) {
      const TPoint3D want = Reflect(corner, {0, 0, 0}, {bx, by, 0});
      bool found = false;
      for (const TPoint3D& p : outline) found = found || (std::fabs(p.X - want.X) < kTol && std::fabs(p.Y - want.Y) < kTol);
      EXPECT_TRUE(found) << c.Name;
    }
    h.Canvas.Undo();  // the rectangle is back
    ASSERT_EQ(h.EntityCount(), 1);
    h.Canvas.RemoveObject(h.Entity(0));
  }
}

// --- NCOPY --------------------------------------------------------------------------

// A container standing in for a block reference: its Explode gives copies
// of the lines it holds.
class TTestContainer : public TDrawObject {
 public:
  explicit TTestContainer(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  std::vector<std::pair<TPoint3D, TPoint3D>> Lines;
  TLayer* PieceLayer = nullptr;
  void Draw(TCADRenderContext&, const TViewportParams&) override {}
  std::unique_ptr<TDrawObject> Clone() override {
    auto c = std::make_unique<TTestContainer>(Owner);
    c->Lines = Lines;
    c->Points = Points;
    return c;
  }
  void GetTypeName(std::string& S) const override { S = "TestContainer"; }
  void Explode(TDrawObjectArray& Parts) override {
    for (const auto& [a, b] : Lines) {
      auto l = std::make_unique<TCADLine>(Owner, a, b);
      l->SetLayer(PieceLayer);
      Parts.push_back(std::move(l));
    }
  }
};

class NCopyTest : public MirrorTest {
 protected:
  TTestContainer* container = nullptr;
  TLayer* inner = nullptr;
  void SetUp() override {
    TModifyKind kind;
    kind.Name = "TestContainer";
    kind.Class = EntityClassOf<TTestContainer>();
    kind.NestedContainer = true;
    RegisterModifyKind(std::move(kind));
    inner = h.Canvas.GetOrCreateLayer("Inner");
    auto c = std::make_unique<TTestContainer>(&h.Canvas);
    c->Lines = {{{100, 100, 0}, {200, 100, 0}}, {{100, 100, 0}, {100, 200, 0}}};
    c->PieceLayer = inner;
    c->AddPoint({100, 100, 0});
    c->AddPoint({200, 200, 0});
    container = h.Add(std::move(c));
    MirrorTest::SetUp();
  }
  void TearDown() override { UnregisterModifyKind("TestContainer"); }
};

TEST_F(NCopyTest, PickedPiecesArePlacedOnTheCurrentLayerAsOneStep) {
  h.Script({{"NCOPY", "Select nested objects to copy or [Settings]:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Insert", clCmdDefaultColor));
  h.Click({150, 100, 0});
  EXPECT_TRUE(h.HasMessage("1 found, 1 total", clCmdDefaultColor));
  h.Click({500, 500, 0});
  EXPECT_TRUE(h.HasMessage("No nested object found.", clCmdError));
  h.Script({
      {"x", "Select nested objects to copy or [Settings]:"},
      {"", "Specify base point or [Displacement/Multiple] <Displacement>:"},
      {"100,100", "Specify second point or [Array] <use first point as displacement>:"},
  });
  EXPECT_TRUE(h.HasMessage("Point or option keyword required.", clCmdError));
  EXPECT_EQ(h.Canvas.PreviewKind, 5);
  h.Script({{"100,300", "Command:"}});
  ASSERT_EQ(h.EntityCount(), 2);
  TDrawObject* copy = h.Entity(1);
  ExpectPoint(copy->GetPoint(0), 100, 300);
  ExpectPoint(copy->GetPoint(1), 200, 300);
  EXPECT_EQ(copy->Layer, h.Canvas.GetCurrentLayer());  // Insert
  EXPECT_EQ(h.UndoText(), "Copy");
  EXPECT_EQ(h.Canvas.DragPreviewObjects.Count(), 0);  // no pointer to freed pieces is kept
}

TEST_F(NCopyTest, BindKeepsTheLayersOfThePieces) {
  h.Script({
      {"NCOPY", "Select nested objects to copy or [Settings]:"},
      {"S", "Enter an option [Insert/Bind] <Insert>:"},
      {"q", "Enter an option [Insert/Bind] <Insert>:"},
      {"B", "Select nested objects to copy or [Settings]:"},
  });
  h.Click({100, 150, 0});
  h.Script({
      {"", "Specify base point or [Displacement/Multiple] <Displacement>:"},
      {"", "Specify displacement <0.0000, 0.0000, 0.0000>:"},
      {"10,0", "Command:"},
  });
  ASSERT_EQ(h.EntityCount(), 2);
  EXPECT_EQ(h.Entity(1)->Layer, inner);
  ExpectPoint(h.Entity(1)->GetPoint(1), 110, 200);
  EXPECT_TRUE(ProcessSettings().ModifyDefaults.NCopyBind);
  h.Script({{"NCOPY", "Select nested objects to copy or [Settings]:"}, {"", "Command:"}});
  EXPECT_TRUE(h.HasMessage("Current settings: Bind", clCmdDefaultColor));
  EXPECT_EQ(h.EntityCount(), 2);
}

}  // namespace
}  // namespace velmo::test
