// The hatch entity: construction and pattern resolution, bulged outlines,
// islands, drawing through the recording context (outline, islands,
// gradients, transparency), transforms that carry loops and pattern, the
// snapshot tail, the DXF record, the fill export of other entities, and the
// ezdxf read and audit of arcs, circles and hatches in an R2018 drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "core/DXFStream.h"
#include "core/DXFTables.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "render/HatchFill.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"

using namespace velmo::test;

namespace {

constexpr double kPi = std::numbers::pi;
using Group = std::pair<int, std::string>;

THatchPatternLine Family(double Angle, double BX, double BY, double DX, double DY, std::vector<double> Dashes = {}) {
  THatchPatternLine l;
  l.Angle = Angle;
  l.OriginX = BX;
  l.OriginY = BY;
  l.DeltaX = DX;
  l.DeltaY = DY;
  l.Dashes = std::move(Dashes);
  return l;
}

std::unique_ptr<THatchPatternDef> PatternOf(const std::string& Name, std::vector<THatchPatternLine> Lines) {
  auto def = THatchPatternDef::Create();
  def->Name = Name;
  for (const THatchPatternLine& l : Lines) def->AddLine(l);
  return def;
}

// A resource manager whose registry holds the built-in patterns and two of
// the tests' own in its main list (found for every measurement system):
// TESTLINES, horizontal lines one unit apart through the origin, and
// TESTDASH, one dashed family at 45 degrees.
class HatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    THatchPatternRegistry& reg = *scope.Manager().HatchRegistry;
    reg.AddBuiltins();
    reg.MainList->Add(PatternOf("TESTLINES", {Family(0, 0, 0, 0, 1)}));
    reg.MainList->Add(PatternOf("TESTDASH", {Family(45, 0.5, 0.25, 0.1, 0.5, {0.25, -0.125})}));
  }
  velmo::TResourceManagerScope scope;
};

std::unique_ptr<TCADHatch> Square(double X0, double Y0, double Size, double Z = 0) {
  auto h = std::make_unique<TCADHatch>(nullptr);
  h->AddPoint({X0, Y0, Z});
  h->AddPoint({X0 + Size, Y0, Z});
  h->AddPoint({X0 + Size, Y0 + Size, Z});
  h->AddPoint({X0, Y0 + Size, Z});
  h->UpdateBounds();
  return h;
}

TPoint3DArray SquareLoop(double X0, double Y0, double Size) {
  return {{X0, Y0, 0}, {X0 + Size, Y0, 0}, {X0 + Size, Y0 + Size, 0}, {X0, Y0 + Size, 0}};
}

void ExpectFamiliesNear(const THatchPatternDef* A, const THatchPatternDef* B, double Tol, const char* What) {
  ASSERT_NE(A, nullptr) << What;
  ASSERT_NE(B, nullptr) << What;
  ASSERT_EQ(A->Lines.size(), B->Lines.size()) << What;
  for (std::size_t i = 0; i < A->Lines.size(); ++i) {
    const THatchPatternLine &a = A->Lines[i], &b = B->Lines[i];
    EXPECT_NEAR(std::remainder(a.Angle - b.Angle, 360.0), 0, Tol) << What;
    EXPECT_NEAR(a.OriginX, b.OriginX, Tol) << What;
    EXPECT_NEAR(a.OriginY, b.OriginY, Tol) << What;
    EXPECT_NEAR(a.DeltaX, b.DeltaX, Tol) << What;
    EXPECT_NEAR(a.DeltaY, b.DeltaY, Tol) << What;
    ASSERT_EQ(a.Dashes.size(), b.Dashes.size()) << What;
    for (std::size_t k = 0; k < a.Dashes.size(); ++k) EXPECT_NEAR(a.Dashes[k], b.Dashes[k], Tol) << What;
  }
}

// Group lists compared code by code; values that both read as numbers are
// compared within Tol, all others as text.
void ExpectGroupsNear(const Groups& Actual, const Groups& Expected, double Tol = 1e-12) {
  ASSERT_EQ(Actual.size(), Expected.size()) << "group counts differ";
  for (std::size_t i = 0; i < Actual.size(); ++i) {
    EXPECT_EQ(Actual[i].first, Expected[i].first) << "group " << i;
    double a = 0, e = 0;
    if (velmo::TryStrToFloat(Actual[i].second, a) && velmo::TryStrToFloat(Expected[i].second, e))
      EXPECT_NEAR(a, e, Tol) << "group " << i << " code " << Actual[i].first;
    else
      EXPECT_EQ(Actual[i].second, Expected[i].second) << "group " << i << " code " << Actual[i].first;
  }
}

std::string N(double V) { return velmo::FloatToStrGeneral(V, 17); }
std::string I(std::int64_t V) { return velmo::IntToStr(V); }

// --- Construction and pattern resolution ------------------------------------------------------

TEST_F(HatchTest, DefaultsWithoutOwnerAndGivenDefaults) {
  TCADHatch h(nullptr);
  EXPECT_TRUE(h.Extra().FillVisible);
  EXPECT_EQ(h.Extra().FillPatternName, "ANSI31");
  EXPECT_EQ(h.Extra().FillScale, 1.0);
  EXPECT_EQ(h.Extra().FillAngle, 0.0);
  EXPECT_EQ(h.Extra().FillColor, 0);
  EXPECT_FALSE(h.Associative);
  EXPECT_EQ(h.Extra().FillBgColor, -1);
  EXPECT_EQ(h.Extra().FillAlpha, 255);
  EXPECT_FALSE(h.Extra().FillTranspByLayer);  // set through SetFillTransparency
  EXPECT_EQ(h.Style, 1);
  EXPECT_EQ(h.PatternType, 1);
  EXPECT_FALSE(h.HatchDouble);
  EXPECT_EQ(h.PatternDef, nullptr);  // not resolved until asked
  EXPECT_EQ(h.LoopCount(), 0);
  EXPECT_EQ(h.IslandMode, 0);
  EXPECT_EQ(h.GradientName, "");
  EXPECT_EQ(h.GetMeasurement(), -1);
  EXPECT_EQ(h.TypeName(), "Hatch");
  EXPECT_TRUE(h.NeedsFullUndoState());

  velmo::THatchDefaults d;
  d.PatternName = "TESTDASH";
  d.Scale = 2;
  d.Angle = 15;
  d.Color = 0x00FF00;
  d.Associative = true;
  d.BgColor = 0x808080;
  d.Alpha = 77;
  TCADHatch g(nullptr, d);
  EXPECT_EQ(g.Extra().FillPatternName, "TESTDASH");
  EXPECT_EQ(g.Extra().FillScale, 2.0);
  EXPECT_EQ(g.Extra().FillAngle, 15.0);
  EXPECT_EQ(g.Extra().FillColor, 0x00FF00);
  EXPECT_TRUE(g.Associative);
  EXPECT_EQ(g.Extra().FillBgColor, 0x808080);
  EXPECT_EQ(g.Extra().FillAlpha, 77);
  EXPECT_FALSE(g.Extra().FillTranspByLayer);

  // Without a drawing: the defaults above and no measurement system.
  const velmo::THatchDefaults none = velmo::HatchDefaultsOf(nullptr);
  EXPECT_EQ(none.PatternName, "ANSI31");
  EXPECT_EQ(velmo::DrawingMeasurementOf(nullptr), -1);
}

TEST_F(HatchTest, AHatchOfADrawingTakesTheDrawingsDefaults) {
  // A new drawing's HPName, HPScale, HPAng, HPColor, HPAssoc,
  // HPBackgroundColor and HPTransparency, and its MEASUREMENT 1.
  TTestDrawing drawing;
  TCADHatch h(&drawing);
  EXPECT_EQ(h.Extra().FillPatternName, "SOLID");
  EXPECT_EQ(h.Extra().FillScale, 1.0);
  EXPECT_EQ(h.Extra().FillAngle, 0.0);
  EXPECT_EQ(h.Extra().FillColor, ColorByLayer);
  EXPECT_TRUE(h.Associative);
  EXPECT_EQ(h.Extra().FillBgColor, -1);
  EXPECT_EQ(h.Extra().FillAlpha, 255);
  EXPECT_FALSE(h.Extra().FillTranspByLayer);
  EXPECT_EQ(h.GetMeasurement(), 1);
  EXPECT_EQ(h.PatternDef, nullptr);
  std::unique_ptr<TDrawObject> copy = h.Clone();
  EXPECT_EQ(copy->Owner, &drawing);

  // The drawing's own values, whatever they are, and an imperial drawing.
  drawing.Vars.HPName = "ANSI37";
  drawing.Vars.HPScale = 4.0;
  drawing.Vars.HPAng = 30.0;
  drawing.Vars.HPColor = 0x0000FF;
  drawing.Vars.HPAssoc = false;
  drawing.Vars.HPBackgroundColor = 0x00FFFF;
  drawing.Vars.HPTransparency = 128;
  drawing.Vars.Measurement = 0;
  TCADHatch g(&drawing);
  EXPECT_EQ(g.Extra().FillPatternName, "ANSI37");
  EXPECT_EQ(g.Extra().FillScale, 4.0);
  EXPECT_EQ(g.Extra().FillAngle, 30.0);
  EXPECT_EQ(g.Extra().FillColor, 0x0000FF);
  EXPECT_FALSE(g.Associative);
  EXPECT_EQ(g.Extra().FillBgColor, 0x00FFFF);
  EXPECT_EQ(g.Extra().FillAlpha, 128);
  EXPECT_EQ(g.GetMeasurement(), 0);
}

TEST_F(HatchTest, ResolvePatternTable) {
  struct Case {
    const char* Name;
    const char* Gradient;
    bool Result, HasDef;
  } cases[] = {
      {"SOLID", "", true, false},    {"solid", "", true, false},      {"", "", true, false},
      {"TESTDASH", "LINEAR", true, false}, {"testdash", "", true, true}, {"NOSUCH", "", false, false},
  };
  for (const Case& c : cases) {
    TCADHatch h(nullptr);
    h.SetPatternDef(PatternOf("OLD", {}));  // replaced in every case
    h.EditExtra().FillPatternName = c.Name;
    h.GradientName = c.Gradient;
    EXPECT_EQ(h.ResolvePatternForDrawing(), c.Result) << c.Name;
    EXPECT_EQ(h.PatternDef != nullptr, c.HasDef) << c.Name;
  }
  // Found: scaled by 2, turned by 90 degrees, shifted to the origin (10, 20).
  // Base (0.5, 0.25) turned is (-0.25, 0.5), doubled (-0.5, 1), shifted (9.5, 21).
  TCADHatch h(nullptr);
  h.EditExtra().FillPatternName = "TESTDASH";
  h.EditExtra().FillScale = 2;
  h.EditExtra().FillAngle = 90;
  h.StorePatternOrigin({10, 20, 0});
  ASSERT_TRUE(h.ResolvePattern(0));
  auto expected = PatternOf("TESTDASH", {Family(135, 9.5, 21, 0.2, 1, {0.5, -0.25})});
  ExpectFamiliesNear(h.PatternDef.get(), expected.get(), 1e-12, "resolved");
  EXPECT_EQ(h.GetPatternDef(), h.PatternDef.get());
}

TEST(HatchWithoutRegistry, APatternCannotBeFound) {
  ASSERT_EQ(ResourceManager, nullptr);
  TCADHatch h(nullptr);
  EXPECT_FALSE(h.ResolvePatternForDrawing());  // ANSI31, nowhere to look
  EXPECT_EQ(h.PatternDef, nullptr);
  h.EditExtra().FillPatternName = "SOLID";
  EXPECT_TRUE(h.ResolvePatternForDrawing());
}

TEST_F(HatchTest, PatternOriginShiftsTheResolvedPattern) {
  TCADHatch h(nullptr);
  h.EditExtra().FillPatternName = "TESTLINES";
  ASSERT_TRUE(h.ResolvePatternForDrawing());
  const int mods = h.ModCount;
  h.SetPatternOrigin({3, -2, 0});
  EXPECT_EQ(h.PatternDef->Lines[0].OriginX, 3.0);
  EXPECT_EQ(h.PatternDef->Lines[0].OriginY, -2.0);
  EXPECT_GT(h.ModCount, mods);  // the fill is computed afresh
  h.SetPatternOrigin({4, -2, 0});
  EXPECT_EQ(h.PatternDef->Lines[0].OriginX, 4.0);
  h.StorePatternOrigin({100, 100, 0});
  EXPECT_EQ(h.PatternDef->Lines[0].OriginX, 4.0);
  TCADHatch::ShiftPatternDef(nullptr, 1, 1);  // nothing to shift
}

TEST_F(HatchTest, RescalePattern) {
  // A registry pattern is resolved again at the new scale.
  TCADHatch reg(nullptr);
  reg.EditExtra().FillPatternName = "TESTLINES";
  ASSERT_TRUE(reg.ResolvePatternForDrawing());
  const THatchPatternDef* before = reg.PatternDef.get();
  reg.RescalePattern(1, 0);  // nothing changed: the definition stays
  EXPECT_EQ(reg.PatternDef.get(), before);
  reg.EditExtra().FillScale = 3;
  reg.RescalePattern(1, 0);
  EXPECT_EQ(reg.PatternDef->Lines[0].DeltaY, 3.0);

  // A definition the registry does not hold is scaled about the pattern
  // origin: from scale 2 to 4 the base (origin + (1, 0)) moves to origin +
  // (2, 0) and the spacing doubles.
  TCADHatch own(nullptr);
  own.EditExtra().FillPatternName = "OWN";
  own.EditExtra().FillScale = 2;
  own.StorePatternOrigin({10, 20, 0});
  own.SetPatternDef(PatternOf("OWN", {Family(0, 11, 20, 0, 0.5)}));
  own.EditExtra().FillScale = 4;
  own.RescalePattern(2, 0);
  auto doubled = PatternOf("OWN", {Family(0, 12, 20, 0, 1)});
  ExpectFamiliesNear(own.PatternDef.get(), doubled.get(), 1e-12, "doubled");
  // And turned about it: 90 degrees carries origin + (2, 0) to origin + (0, 2).
  own.EditExtra().FillAngle = 90;
  own.RescalePattern(4, 0);
  auto turned = PatternOf("OWN", {Family(90, 10, 22, 0, 1)});
  ExpectFamiliesNear(own.PatternDef.get(), turned.get(), 1e-12, "turned");
  // An old scale of 0 counts as ratio 1.
  own.EditExtra().FillScale = 8;
  own.RescalePattern(0, 90);
  ExpectFamiliesNear(own.PatternDef.get(), turned.get(), 1e-12, "ratio 1");
}

// --- Outline, loops, bulges ---------------------------------------------------------------

TEST_F(HatchTest, BulgesAndTheOutline) {
  auto h = Square(0, 0, 2);
  h->SetBulgeCount(4);
  for (int i = 0; i < 4; ++i) h->SetBulge(i, 1e-11);  // counts as no bulge
  TPoint3DArray outline;
  h->GetTessellation(outline);
  EXPECT_EQ(outline, h->Points);
  const Groups flat = WriteOf(*h);
  EXPECT_NE(std::find(flat.begin(), flat.end(), Group{72, "0"}), flat.end());
  EXPECT_EQ(std::count_if(flat.begin(), flat.end(), [](const Group& g) { return g.first == 42; }), 0);

  // A bulge of 1 on the first edge: a half circle below (0, 0)-(2, 0) in 16 points.
  auto raised = Square(0, 0, 2, 5);
  raised->SetBulgeCount(1);
  raised->SetBulge(0, 1);
  raised->GetTessellation(outline);
  ASSERT_EQ(outline.size(), 16u + 3u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(Distance3D(outline[static_cast<std::size_t>(i)], {1, 0, 5}), 1, 1e-12);
    EXPECT_LE(outline[static_cast<std::size_t>(i)].Y, 1e-12);
    EXPECT_EQ(outline[static_cast<std::size_t>(i)].Z, 5.0);  // at the boundary's elevation
  }
  EXPECT_EQ(outline[16], (TPoint3D{2, 0, 5}));
  const Groups bulged = WriteOf(*raised);
  std::vector<std::string> b42;
  for (const Group& g : bulged)
    if (g.first == 42) b42.push_back(g.second);
  EXPECT_EQ(b42, (std::vector<std::string>{Real(1), Real(0), Real(0), Real(0)}));  // missing entries are 0
  EXPECT_NE(std::find(bulged.begin(), bulged.end(), Group{72, "1"}), bulged.end());
  // A bulge change is an outline change: the fill is computed afresh.
  const int mods = raised->ModCount;
  raised->SetBulge(0, 0.25);
  EXPECT_GT(raised->ModCount, mods);
}

TEST_F(HatchTest, LoopsBoundsAndIslandMode) {
  auto h = Square(0, 0, 10);
  h->IslandMode = 2;
  EXPECT_EQ(h->GetIslandMode(), -1);  // no loop
  h->AddLoop(SquareLoop(4, 4, 2));
  EXPECT_EQ(h->GetIslandMode(), 2);
  h->AddLoop({{20, 30, 1}, {21, 30, 1}});  // two points: kept, but counts nowhere
  ASSERT_EQ(h->LoopCount(), 2);
  EXPECT_EQ(h->Bounds, (TBoundingBox{0, 0, 0, 21, 30, 1}));
  TPoint3DArrayOfArray loops;
  h->GetBoundaryLoops(loops);
  EXPECT_EQ(loops.size(), 2u);
  EXPECT_EQ(h->GetLoop(0), SquareLoop(4, 4, 2));
  const Groups g = WriteOf(*h);
  EXPECT_NE(std::find(g.begin(), g.end(), Group{91, "2"}), g.end());  // outer + one island
  EXPECT_EQ(std::count_if(g.begin(), g.end(), [](const Group& x) { return x.first == 97; }), 2);
  h->SetLoops(loops, 1);
  EXPECT_EQ(h->LoopCount(), 1);
  EXPECT_EQ(h->Bounds, (TBoundingBox{0, 0, 0, 10, 10, 0}));
}

// --- Drawing ---------------------------------------------------------------------------------

using Args = std::vector<std::int32_t>;

TEST_F(HatchTest, OutlineIsDottedAndFollowsBulges) {
  auto h = Square(10, 10, 50);
  h->EditExtra().FillPatternName = "";  // no fill: the outline alone
  h->Color = 0x0000FF;
  TRecordingRC rc;
  h->Paint(rc, MakeView());  // world (x, y) is screen (x, 1000 - y)
  ASSERT_EQ(rc.Calls.size(), 5u);
  const Args expected[] = {{10, 990}, {60, 990}, {60, 940}, {10, 940}, {10, 990}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rc.Calls[i].Op, i == 0 ? "MoveTo" : "LineTo");
    EXPECT_EQ(rc.Calls[i].Args, expected[i]);
    EXPECT_EQ(rc.Calls[i].Pen.Style, TPenStyle::psDot);
    EXPECT_EQ(rc.Calls[i].Pen.Color, 0x0000FF);
  }
  EXPECT_EQ(rc.Pen.Style, TPenStyle::psSolid);
  h->SetBulgeCount(1);
  h->SetBulge(0, -1);
  rc.Clear();
  h->Paint(rc, MakeView());
  EXPECT_EQ(rc.CountOf("LineTo"), 16 + 3);  // the arc edge in 16 points, 3 straight ones, closed
  TCADHatch two(nullptr);
  two.AddPoint({0, 0, 0});
  two.AddPoint({1, 1, 0});
  two.EditExtra().FillPatternName = "";
  rc.Clear();
  two.Paint(rc, MakeView());
  EXPECT_TRUE(rc.Calls.empty());
}

// The fill strokes along world y = 50 (screen row 950) of a hatch drawn at
// one pixel per unit, as (left, right) pairs sorted by x.
std::vector<std::pair<int, int>> RowStrokes(const TRecordingRC& RC, TColor FillColour) {
  std::vector<std::pair<int, int>> row;
  for (std::size_t i = 1; i < RC.Calls.size(); ++i) {
    const TRecordedCall& c = RC.Calls[i];
    const TRecordedCall& m = RC.Calls[i - 1];
    if (c.Op != "LineTo" || m.Op != "MoveTo" || c.Pen.Color != FillColour) continue;
    if (c.Args[1] != 950 || m.Args[1] != 950) continue;
    row.emplace_back(std::min(m.Args[0], c.Args[0]), std::max(m.Args[0], c.Args[0]));
  }
  std::sort(row.begin(), row.end());
  return row;
}

TEST_F(HatchTest, IslandsAreCutOutByIslandMode) {
  using Row = std::vector<std::pair<int, int>>;
  struct Case {
    const char* Name;
    int Loops;  // 0: none, 1: 40..60, 2: and 45..55 inside it
    int Mode;
    Row Expected;
  } cases[] = {
      {"no island", 0, 0, {{0, 100}}},
      {"normal", 1, 0, {{0, 40}, {60, 100}}},
      {"nested, normal: levels alternate", 2, 0, {{0, 40}, {45, 55}, {60, 100}}},
      {"nested, outer: first level only", 2, 1, {{0, 40}, {60, 100}}},
      {"ignore", 2, 2, {{0, 100}}},
  };
  for (const Case& c : cases) {
    auto h = Square(0, 0, 100);
    h->EditExtra().FillPatternName = "TESTLINES";  // horizontal lines at every whole y
    h->EditExtra().FillColor = 0x00FF00;
    h->Color = 0x0000FF;
    ASSERT_TRUE(h->ResolvePatternForDrawing());
    if (c.Loops >= 1) h->AddLoop(SquareLoop(40, 40, 20));
    if (c.Loops >= 2) h->AddLoop(SquareLoop(45, 45, 10));
    h->IslandMode = c.Mode;
    TRecordingRC rc;
    h->Paint(rc, MakeView());
    EXPECT_EQ(RowStrokes(rc, 0x00FF00), c.Expected) << c.Name;
    // The fill comes first, then the dotted outline in the entity's colour.
    ASSERT_FALSE(rc.Calls.empty());
    EXPECT_EQ(rc.Calls.back().Pen.Color, 0x0000FF) << c.Name;
    EXPECT_EQ(rc.Calls.back().Pen.Style, TPenStyle::psDot) << c.Name;
  }
}

TEST_F(HatchTest, GradientHatchDrawsItsSolidFillAndKeepsItsValues) {
  auto h = Square(0, 0, 100);
  h->EditExtra().FillPatternName = "SOLID";
  h->GradientName = "LINEAR";
  h->GradientColor2 = 0x00FFFF;
  h->EditExtra().FillColor = 0xFF0000;
  EXPECT_TRUE(h->ResolvePatternForDrawing());
  EXPECT_EQ(h->PatternDef, nullptr);
  TRecordingRC rc;
  h->Paint(rc, MakeView());
  // Solid scan lines lie closer than a pixel: several land on the row.
  const auto row = RowStrokes(rc, 0xFF0000);
  ASSERT_FALSE(row.empty());
  for (const auto& stroke : row) EXPECT_EQ(stroke, (std::pair<int, int>{0, 100}));
  for (const TRecordedCall& c : rc.Calls) EXPECT_NE(c.Pen.Color, 0x00FFFF);  // no gradient drawn
  std::unique_ptr<TDrawObject> copy = h->Clone();
  EXPECT_EQ(dynamic_cast<TCADHatch&>(*copy).GradientColor2, 0x00FFFF);
}

TEST_F(HatchTest, FillTransparencyOnOpenGLContexts) {
  TLayer layer("Glass");
  layer.Transparency = 50;
  struct Case {
    const char* Name;
    bool OpenGL, ByLayer;
    std::uint8_t Alpha, Expected;
  } cases[] = {
      {"opaque", true, false, 255, 255},
      {"own opacity", true, false, 128, 128},
      {"from the layer", true, true, 128, TransparencyToAlpha(50)},
      {"not OpenGL", false, false, 128, 255},
  };
  for (const Case& c : cases) {
    auto h = Square(0, 0, 100);
    h->EditExtra().FillPatternName = "SOLID";
    h->EditExtra().FillColor = 0x00FF00;
    h->SetLayer(&layer);
    h->SetFillTransparency(c.Alpha);
    h->EditExtra().FillTranspByLayer = c.ByLayer;
    TRecordingRC rc;
    rc.OpenGL = c.OpenGL;
    h->Paint(rc, MakeView());
    int fill = 0;
    for (const TRecordedCall& call : rc.Calls) {
      if (call.Pen.Style == TPenStyle::psDot) {
        EXPECT_EQ(call.FillOpacity, 255) << c.Name;  // the outline is not translucent
      } else {
        ++fill;
        EXPECT_EQ(call.FillOpacity, c.Expected) << c.Name;
      }
    }
    EXPECT_GT(fill, 0) << c.Name;
    EXPECT_EQ(rc.FillOpacity, 255) << c.Name;
  }
}

TEST_F(HatchTest, SetAnnoSizeRebuildsTheFillAtTheNewScale) {
  auto h = Square(0, 0, 100);
  h->EditExtra().FillPatternName = "TESTLINES";
  ASSERT_TRUE(h->ResolvePatternForDrawing());
  TRecordingRC rc;
  h->Paint(rc, MakeView());
  std::string key;
  int before = 0, after = 0;
  ASSERT_TRUE(h->GetFillCacheState(key, before));
  h->SetAnnoSize(5);
  EXPECT_EQ(h->GetAnnoSize(), 5.0);
  EXPECT_EQ(h->Extra().FillScale, 5.0);
  EXPECT_EQ(h->PatternDef->Lines[0].DeltaY, 5.0);
  rc.Clear();
  h->Paint(rc, MakeView());
  ASSERT_TRUE(h->GetFillCacheState(key, after));
  // Lines one unit apart over a height of 100, then five units apart.
  EXPECT_NEAR(before, 100, 1);
  EXPECT_NEAR(after, 20, 1);
}

// --- Transforms ----------------------------------------------------------------------------------

// A hatch with an island and a resolved TESTDASH pattern at scale 2, angle 30,
// origin (1, 2).
std::unique_ptr<TCADHatch> PatternedHatch() {
  auto h = Square(0, 0, 10);
  h->AddLoop(SquareLoop(4, 4, 2));
  h->EditExtra().FillPatternName = "TESTDASH";
  h->EditExtra().FillScale = 2;
  h->EditExtra().FillAngle = 30;
  h->GradientAngle = 10;
  h->StorePatternOrigin({1, 2, 0});
  EXPECT_TRUE(h->ResolvePatternForDrawing());
  return h;
}

// The resolved pattern the hatch's attributes now ask for.
std::unique_ptr<THatchPatternDef> Reresolved(const TCADHatch& H) {
  std::unique_ptr<TDrawObject> copy = const_cast<TCADHatch&>(H).Clone();
  auto& c = dynamic_cast<TCADHatch&>(*copy);
  EXPECT_TRUE(c.ResolvePatternForDrawing());
  return std::move(c.PatternDef);
}

TEST_F(HatchTest, TransformsCarryLoopsAndPattern) {
  struct Case {
    const char* Name;
    TMatrix M;
    double Scale, Turn;  // of the pattern, degrees
    void (*Apply)(TCADHatch&);
  } cases[] = {
      {"move", MatrixTranslation({5, -3, 0}), 1, 0, [](TCADHatch& h) { h.Move({5, -3, 0}); }},
      {"rotate about (10, 0)",
       MatrixMultiply(MatrixTranslation({10, 0, 0}), MatrixMultiply(MatrixRotationZ(kPi / 2), MatrixTranslation({-10, 0, 0}))),
       1, 90, [](TCADHatch& h) { h.Rotate({10, 0, 0}, kPi / 2); }},
      {"scale by -2 about (1, 1)",
       MatrixMultiply(MatrixTranslation({1, 1, 0}), MatrixMultiply(MatrixScaling(-2), MatrixTranslation({-1, -1, 0}))), 2,
       180, [](TCADHatch& h) { h.Scale({1, 1, 0}, -2); }},
      {"matrix", MatrixMultiply(MatrixTranslation({3, 4, 0}), MatrixMultiply(MatrixRotationZ(kPi / 6), MatrixScaling(1.5))),
       1.5, 30, [](TCADHatch& h) {
         h.Transform(MatrixMultiply(MatrixTranslation({3, 4, 0}),
                                    MatrixMultiply(MatrixRotationZ(kPi / 6), MatrixScaling(1.5))));
       }},
  };
  for (const Case& c : cases) {
    auto h = PatternedHatch();
    const TPoint3DArray loop = h->GetLoop(0);
    c.Apply(*h);
    for (std::size_t i = 0; i < loop.size(); ++i)
      EXPECT_NEAR(Distance3D(h->GetLoop(0)[i], TransformPoint(c.M, loop[i])), 0, 1e-12) << c.Name;
    EXPECT_NEAR(h->Extra().FillScale, 2 * c.Scale, 1e-12) << c.Name;
    EXPECT_NEAR(h->Extra().FillAngle, 30 + c.Turn, 1e-12) << c.Name;
    EXPECT_NEAR(h->GradientAngle, 10 + c.Turn, 1e-12) << c.Name;
    const TPoint3D origin = TransformPoint(c.M, {1, 2, 0});
    EXPECT_NEAR(Distance3D(h->PatternOrigin, origin), 0, 1e-12) << c.Name;
    // The carried pattern is the one its new attributes resolve to.
    ExpectFamiliesNear(h->PatternDef.get(), Reresolved(*h).get(), 1e-12, c.Name);
    // The bounds cover the moved island.
    for (const TPoint3D& p : h->GetLoop(0)) EXPECT_TRUE(BoxContainsPoint(h->Bounds, p)) << c.Name;
  }
}

// Segments with their ends ordered, sorted, for comparing fills.
std::vector<THatchSegment> Normalised(THatchSegmentArray S) {
  for (THatchSegment& s : S)
    if (std::make_pair(s.X2, s.Y2) < std::make_pair(s.X1, s.Y1)) {
      std::swap(s.X1, s.X2);
      std::swap(s.Y1, s.Y2);
    }
  std::sort(S.begin(), S.end(), [](const THatchSegment& a, const THatchSegment& b) {
    return std::tie(a.X1, a.Y1, a.X2, a.Y2) < std::tie(b.X1, b.Y1, b.X2, b.Y2);
  });
  return S;
}

TEST_F(HatchTest, MirrorGivesTheMirroredFill) {
  auto h = PatternedHatch();
  THatchSegmentArray before;
  TPoint3DArray outline;
  h->GetTessellation(outline);
  ASSERT_TRUE(HatchLoopsSegments(outline, {}, -1, *h->PatternDef, before, 1, 0));
  h->Transform(MatrixScaling3(1, -1, 1));
  // Family 45 + 30 = 75 degrees becomes -75; the spacing stays 1 and the
  // shift along the lines (0.1 at scale 2) turns round.
  ASSERT_EQ(h->PatternDef->Lines.size(), 1u);
  EXPECT_NEAR(h->PatternDef->Lines[0].Angle, -75, 1e-12);
  EXPECT_NEAR(h->PatternDef->Lines[0].DeltaY, 1, 1e-12);
  EXPECT_NEAR(h->PatternDef->Lines[0].DeltaX, -0.2, 1e-12);
  THatchSegmentArray after;
  h->GetTessellation(outline);
  ASSERT_TRUE(HatchLoopsSegments(outline, {}, -1, *h->PatternDef, after, 1, 0));
  for (THatchSegment& s : before) {
    s.Y1 = -s.Y1;
    s.Y2 = -s.Y2;
  }
  const auto a = Normalised(before), b = Normalised(after);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].X1, b[i].X1, 1e-9);
    EXPECT_NEAR(a[i].Y1, b[i].Y1, 1e-9);
    EXPECT_NEAR(a[i].X2, b[i].X2, 1e-9);
    EXPECT_NEAR(a[i].Y2, b[i].Y2, 1e-9);
  }
}

TEST_F(HatchTest, TransformPointsMapsLoopsPatternAndOrigin) {
  auto h = PatternedHatch();
  const THatchPatternLine old = h->PatternDef->Lines[0];
  auto map = [](void*, const TPoint3D& P) { return TPoint3D{2 * P.X + 1, 2 * P.Y, P.Z}; };
  h->TransformPoints(map, nullptr, 2, kPi / 2);
  EXPECT_EQ(h->GetLoop(0)[0], (TPoint3D{9, 8, 0}));
  EXPECT_EQ(h->Points[2], (TPoint3D{21, 20, 0}));
  const THatchPatternLine& now = h->PatternDef->Lines[0];
  EXPECT_NEAR(now.Angle, old.Angle + 90, 1e-12);
  EXPECT_EQ(now.OriginX, 2 * old.OriginX + 1);  // the mapped base point
  EXPECT_EQ(now.OriginY, 2 * old.OriginY);
  EXPECT_NEAR(now.DeltaY, 2 * old.DeltaY, 1e-12);
  EXPECT_NEAR(now.Dashes[0], 2 * old.Dashes[0], 1e-12);
  EXPECT_EQ(h->PatternOrigin, (TPoint3D{3, 4, 0}));
  EXPECT_NEAR(h->GradientAngle, 100, 1e-12);
  EXPECT_EQ(h->Extra().FillScale, 4.0);
  EXPECT_NEAR(h->Extra().FillAngle, 120, 1e-12);
}

// --- Explode -----------------------------------------------------------------------------------

TEST_F(HatchTest, ExplodesIntoClosedPolylines) {
  TLayer layer("Parts");
  auto h = Square(0, 0, 10, 2);
  h->SetLayer(&layer);
  h->Color = 0x00FF00;
  h->Lineweight = 35;
  h->LinetypeScale = 3;
  h->EditExtra().CustomLinetype = "DASHED";
  h->SetBulgeCount(3);  // the last edge has no entry
  h->SetBulge(0, 0.5);
  h->SetBulge(1, 1e-13);  // below the threshold: straight
  h->SetBulge(2, -1);
  h->AddLoop(SquareLoop(4, 4, 2));
  h->AddLoop({{1, 1, 0}, {2, 2, 0}});  // two points: skipped
  h->AddLoop({{7, 7, 0}, {8, 7, 0}, {8, 8, 0}});
  h->EditExtra().FillPatternName = "TESTLINES";
  ASSERT_TRUE(h->ResolvePatternForDrawing());
  TDrawObjectArray parts;
  h->Explode(parts);
  ASSERT_EQ(parts.size(), 3u);
  const TPoint3DArray outlines[] = {h->Points, SquareLoop(4, 4, 2), {{7, 7, 0}, {8, 7, 0}, {8, 8, 0}}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto* p = dynamic_cast<TCADPolyline*>(parts[i].get());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Closed);
    EXPECT_EQ(p->Points, outlines[i]);
    EXPECT_EQ(p->Layer, &layer);
    EXPECT_EQ(p->Color, 0x00FF00);
    EXPECT_EQ(p->Lineweight, 35);
    EXPECT_EQ(p->LinetypeScale, 3.0);
    EXPECT_EQ(p->Extra().CustomLinetype, "DASHED");
    EXPECT_FALSE(p->Extra().FillVisible);  // the pattern is not exploded
  }
  auto* outer = dynamic_cast<TCADPolyline*>(parts[0].get());
  EXPECT_EQ(outer->GetBulge(0), 0.5);
  EXPECT_EQ(outer->GetBulge(1), 0.0);
  EXPECT_EQ(outer->GetBulge(2), -1.0);
  EXPECT_EQ(outer->GetBulge(3), 0.0);
  EXPECT_FALSE(dynamic_cast<TCADPolyline*>(parts[1].get())->HasBulges());
  // The outline the polyline draws is the hatch's own.
  TPoint3DArray hatchOutline, polylineOutline;
  h->GetTessellation(hatchOutline);
  outer->GetTessellation(polylineOutline);
  for (const TPoint3D& p : hatchOutline) {
    double best = 1e300;
    for (std::size_t k = 0; k + 1 < polylineOutline.size(); ++k) {
      double t = 0;
      const TPoint3D q = ClosestPointOnSegment2D(p, polylineOutline[k], polylineOutline[k + 1], t);
      best = std::min(best, Distance2D(p, q));
    }
    EXPECT_LT(best, 0.01);
  }

  TCADHatch two(nullptr);
  two.AddPoint({0, 0, 0});
  two.AddPoint({1, 0, 0});
  two.Explode(parts);
  EXPECT_TRUE(parts.empty());
}

// --- Clone, snapshot ---------------------------------------------------------------------------------

std::unique_ptr<TCADHatch> FullHatch() {
  auto h = Square(0, 0, 10);
  h->AddLoop({{1, 2, 0}, {3, 4, 0}, {5, 6, 0}});
  h->GradientAngle = 30;
  h->SetPatternDef(nullptr);
  auto def = PatternOf("P", {Family(45, 1, 2, 0, 0.5, {0.25, -0.125})});
  def->Description = "D";
  h->SetPatternDef(std::move(def));
  h->StorePatternOrigin({1, 2, 0});
  h->SetBulgeCount(1);
  h->SetBulge(0, 0.5);
  h->Associative = true;
  h->Style = 0;
  h->PatternType = 2;
  h->IslandMode = 1;
  h->GradientName = "G";
  h->GradientShift = 0.25;
  h->GradientSingleColor = true;
  h->GradientTint = 0.75;
  h->GradientColor2 = 0x112233;
  return h;
}

void ExpectSameHatch(const TCADHatch& A, const TCADHatch& B) {
  EXPECT_EQ(A.Points, B.Points);
  EXPECT_EQ(A.Loops, B.Loops);
  EXPECT_EQ(A.Bulges, B.Bulges);
  EXPECT_EQ(A.GradientAngle, B.GradientAngle);
  EXPECT_EQ(A.PatternOrigin, B.PatternOrigin);
  EXPECT_EQ(A.Associative, B.Associative);
  EXPECT_EQ(A.HatchDouble, B.HatchDouble);
  EXPECT_EQ(A.Style, B.Style);
  EXPECT_EQ(A.PatternType, B.PatternType);
  EXPECT_EQ(A.IslandMode, B.IslandMode);
  EXPECT_EQ(A.GradientName, B.GradientName);
  EXPECT_EQ(A.GradientShift, B.GradientShift);
  EXPECT_EQ(A.GradientSingleColor, B.GradientSingleColor);
  EXPECT_EQ(A.GradientTint, B.GradientTint);
  EXPECT_EQ(A.GradientColor2, B.GradientColor2);
  EXPECT_EQ(A.Bounds, B.Bounds);
  ASSERT_EQ(A.PatternDef != nullptr, B.PatternDef != nullptr);
  if (A.PatternDef) {
    EXPECT_EQ(A.PatternDef->Name, B.PatternDef->Name);
    EXPECT_EQ(A.PatternDef->Description, B.PatternDef->Description);
    ExpectFamiliesNear(A.PatternDef.get(), B.PatternDef.get(), 0, "pattern");
  }
}

TEST_F(HatchTest, CloneIsDeep) {
  auto h = FullHatch();
  h->EditExtra().FillColor = 0x0000FF;
  std::unique_ptr<TDrawObject> c = h->Clone();
  auto& copy = dynamic_cast<TCADHatch&>(*c);
  ExpectSameHatch(copy, *h);
  EXPECT_EQ(copy.Extra().FillColor, 0x0000FF);
  EXPECT_NE(copy.PatternDef.get(), h->PatternDef.get());
  h->PatternDef->Lines[0].DeltaY = 99;
  h->Loops[0][0].X = 99;
  EXPECT_EQ(copy.PatternDef->Lines[0].DeltaY, 0.5);
  EXPECT_EQ(copy.Loops[0][0].X, 1.0);
}

TEST_F(HatchTest, SnapshotTailBytesAndRoundTrip) {
  auto h = FullHatch();
  h->BoundaryHandles = {"2A", "2B"};
  TMemoryStream s;
  h->SaveToStream(s);
  TTestEntity base;
  base.Points = h->Points;
  h->CopyAttributes(base);
  TMemoryStream baseStream;
  base.SaveToStream(baseStream);
  // IEEE-754 bits: 0.125 3FC0.., 0.25 3FD0.., 0.5 3FE0.., 0.75 3FE8..,
  // 1 3FF0.., 2 4000.., 3 4008.., 4 4010.., 5 4014.., 6 4018.., 30 403E..,
  // 45 4046 8...
  TBytes tail;
  tail.I32(1).I32(3);
  tail.F64Bits(0x3FF0000000000000ULL).F64Bits(0x4000000000000000ULL).F64Bits(0);
  tail.F64Bits(0x4008000000000000ULL).F64Bits(0x4010000000000000ULL).F64Bits(0);
  tail.F64Bits(0x4014000000000000ULL).F64Bits(0x4018000000000000ULL).F64Bits(0);
  tail.F64Bits(0x403E000000000000ULL);                                             // gradient angle 30
  tail.U8(1).Str("P").Str("D").I32(1);                                             // the pattern, one family
  tail.F64Bits(0x4046800000000000ULL).F64Bits(0x3FF0000000000000ULL).F64Bits(0x4000000000000000ULL);
  tail.F64Bits(0).F64Bits(0x3FE0000000000000ULL);                                  // offset (0, 0.5)
  tail.I32(2).F64Bits(0x3FD0000000000000ULL).F64Bits(0xBFC0000000000000ULL);       // dashes 0.25, -0.125
  tail.F64Bits(0x3FF0000000000000ULL).F64Bits(0x4000000000000000ULL).F64Bits(0);   // origin (1, 2, 0)
  tail.I32(1).F64Bits(0x3FE0000000000000ULL);                                      // bulges
  tail.U8(1).U8(0).I32(0).I32(2).I32(1);  // associative, double, style, type, island mode
  tail.Str("G").F64Bits(0x3FD0000000000000ULL).U8(1).F64Bits(0x3FE8000000000000ULL).I32(0x112233);
  tail.I32(2).Str("2A").Str("2B");  // the boundary handles
  EXPECT_EQ(s.AsString(), baseStream.AsString() + std::string(tail.Data.begin(), tail.Data.end()));

  TCADHatch back(nullptr);
  s.SetPosition(0);
  back.LoadFromStream(s);
  ExpectSameHatch(back, *h);
  EXPECT_EQ(back.BoundaryHandles, h->BoundaryHandles);
  EXPECT_EQ(s.Position(), s.Size());

  // Without a pattern: one zero byte in its place.
  TCADHatch plain(nullptr);
  plain.AddPoint({0, 0, 0});
  TMemoryStream p;
  plain.SaveToStream(p);
  TMemoryStream pb;
  TTestEntity pe;
  pe.Points = plain.Points;
  plain.CopyAttributes(pe);
  pe.SaveToStream(pb);
  TBytes ptail;
  ptail.I32(0).F64Bits(0).U8(0).F64Bits(0).F64Bits(0).F64Bits(0).I32(0).U8(0).U8(0).I32(1).I32(1).I32(0);
  ptail.Str("").F64Bits(0).U8(0).F64Bits(0).I32(0).I32(0);
  EXPECT_EQ(p.AsString(), pb.AsString() + std::string(ptail.Data.begin(), ptail.Data.end()));
}

TEST_F(HatchTest, DamagedSnapshotsRaiseAndKeepTheOwnFields) {
  auto h = FullHatch();
  TMemoryStream s;
  h->SaveToStream(s);
  const std::string whole = s.AsString();
  TMemoryStream baseOnly;
  TTestEntity base;
  base.Points = h->Points;
  h->CopyAttributes(base);
  base.SaveToStream(baseOnly);
  const std::size_t tailStart = baseOnly.AsString().size();
  for (std::size_t cut : {tailStart + 2, tailStart + 40, tailStart + 90, whole.size() - 1}) {
    TMemoryStream damaged(whole.substr(0, cut));
    TCADHatch target(nullptr);
    target.AddLoop(SquareLoop(7, 7, 1));
    EXPECT_THROW(target.LoadFromStream(damaged), EReadError) << cut;
    EXPECT_EQ(target.Loops, (TPoint3DArrayOfArray{SquareLoop(7, 7, 1)})) << cut;
    EXPECT_EQ(target.PatternDef, nullptr) << cut;
  }
  // A hostile loop count is refused before anything is allocated.
  std::string hostile = whole.substr(0, tailStart);
  TBytes huge;
  huge.I32(0x7FFFFFFF);
  hostile.append(huge.Data.begin(), huge.Data.end());
  TMemoryStream bad(hostile);
  TCADHatch target(nullptr);
  EXPECT_THROW(target.LoadFromStream(bad), EReadError);
}

// --- DXF -------------------------------------------------------------------------------------------

// The boundary groups of the 10 x 10 square at the origin.
Groups SquareBoundary(double Size) {
  return {{92, "3"},  {72, "0"},      {73, "1"},   {93, "4"},      {10, N(0)},    {20, N(0)},  {10, N(Size)},
          {20, N(0)}, {10, N(Size)}, {20, N(Size)}, {10, N(0)}, {20, N(Size)}, {97, "0"}};
}

TEST_F(HatchTest, DXFGroupsWithIslandAndResolvedPattern) {
  TLayer layer("Hatch");
  auto h = Square(0, 0, 10);
  h->Handle = "7A";
  h->SetLayer(&layer);
  h->EditExtra().FillColor = 0x00FF00;
  h->AddLoop(SquareLoop(4, 4, 2));
  h->AddLoop({{1, 1, 0}, {2, 2, 0}});  // two points: not written
  h->EditExtra().FillPatternName = "TESTLINES";
  h->EditExtra().FillScale = 2;
  h->EditExtra().FillAngle = 30;
  ASSERT_TRUE(h->ResolvePatternForDrawing());
  Groups expected = {{0, "HATCH"},  {5, "7A"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "Hatch"},
                     {62, I(DxfColorNumber(0x00FF00))},       {420, "65280"},      {100, "AcDbHatch"},
                     {10, N(0)},    {20, N(0)},  {30, N(0)},  {210, N(0)}, {220, N(0)}, {230, N(1)},
                     {2, "TESTLINES"}, {70, "0"}, {71, "0"}, {91, "2"}};
  const Groups boundary = SquareBoundary(10);
  expected.insert(expected.end(), boundary.begin(), boundary.end());
  expected.insert(expected.end(), {{92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, N(4)}, {20, N(4)}, {10, N(6)},
                                   {20, N(4)}, {10, N(6)}, {20, N(6)}, {10, N(4)}, {20, N(6)}, {97, "0"}});
  // One family: horizontal lines one unit apart, at scale 2 and 30 degrees:
  // the across offset 2 points along 120 degrees, (-1, sqrt 3).
  expected.insert(expected.end(), {{75, "1"}, {76, "1"}, {52, N(30)}, {41, N(2)}, {77, "0"}, {78, "1"},
                                   {53, N(30)}, {43, N(0)}, {44, N(0)}, {45, N(-1)}, {46, N(std::sqrt(3.0))},
                                   {79, "0"}, {47, N(2)}, {98, "1"}, {10, N(5)}, {20, N(5)}});
  ExpectGroupsNear(WriteOf(*h), expected);
}

TEST_F(HatchTest, DXFFamiliesFromTheRegistryMatchTheResolvedOnes) {
  // TESTDASH at scale 2 and 90 degrees, not resolved: the registry's family
  // turned and scaled while writing. Angle 135; base (0.5, 0.25) turned by 90
  // and doubled is (-0.5, 1); offset (0.1, 0.5) along 135 degrees, doubled:
  // (2 (0.1 cos 135 - 0.5 sin 135), 2 (0.1 sin 135 + 0.5 cos 135)) =
  // (-0.6 sqrt 2, -0.4 sqrt 2); dashes 0.5 and -0.25.
  auto h = Square(0, 0, 10);
  h->EditExtra().FillPatternName = "TESTDASH";
  h->EditExtra().FillScale = 2;
  h->EditExtra().FillAngle = 90;
  const Groups expectedFamily = {{78, "1"},  {53, N(135)}, {43, N(-0.5)}, {44, N(1)},   {45, N(-0.6 * std::sqrt(2.0))},
                                 {46, N(-0.4 * std::sqrt(2.0))}, {79, "2"},   {49, N(0.5)}, {49, N(-0.25)}};
  auto familyOf = [](const Groups& g) {
    auto at = std::find_if(g.begin(), g.end(), [](const Group& x) { return x.first == 78; });
    return Groups(at, at + 9);
  };
  ExpectGroupsNear(familyOf(WriteOf(*h)), expectedFamily);
  ASSERT_TRUE(h->ResolvePatternForDrawing());
  ExpectGroupsNear(familyOf(WriteOf(*h)), expectedFamily);
}

TEST_F(HatchTest, DXFSolidGradientColourAndTransparencyTable) {
  struct Case {
    const char* Name;
    void (*Set)(TCADHatch&);
    Groups Present;   // groups that must appear, in this order
    Groups Absent;    // codes (values ignored) that must not
  } cases[] = {
      {"lower-case solid",
       [](TCADHatch& h) { h.EditExtra().FillPatternName = "solid"; },
       {{2, "solid"}, {70, "1"}, {78, "0"}},
       {{53, ""}}},
      {"empty name writes SOLID",
       [](TCADHatch& h) { h.EditExtra().FillPatternName = ""; },
       {{2, "SOLID"}, {70, "1"}},
       {}},
      {"unknown pattern",
       [](TCADHatch& h) { h.EditExtra().FillPatternName = "NOSUCH"; },
       {{2, "NOSUCH"}, {70, "0"}, {78, "0"}},
       {{53, ""}}},
      {"gradient",
       [](TCADHatch& h) {
         h.EditExtra().FillPatternName = "ANSI31";
         h.GradientName = "LINEAR";
         h.GradientAngle = 90;
         h.GradientShift = 0.25;
         h.GradientSingleColor = true;
         h.GradientTint = 0.5;
         h.EditExtra().FillColor = 0x0000FF;
         h.GradientColor2 = ColorByLayer;
       },
       {{2, "SOLID"},
        {70, "1"},
        {78, "0"},
        {98, "1"},
        {10, N(5)},
        {20, N(5)},
        {450, "1"},
        {451, "0"},
        {460, N(kPi / 2)},
        {461, N(0.25)},
        {452, "1"},
        {462, N(0.5)},
        {453, "2"},
        {463, N(0)},
        {63, I(DxfColorNumber(0x0000FF))},
        {421, "16711680"},
        {463, N(1)},
        {63, "256"},
        {470, "LINEAR"}},
       {{421 + 1, ""}}},
      {"ByBlock fill colour has no true colour",
       [](TCADHatch& h) { h.EditExtra().FillColor = ColorByBlock; },
       {{8, "0"}, {62, "0"}, {100, "AcDbHatch"}},
       {{420, ""}, {440, ""}}},
      {"ByLayer fill colour",
       [](TCADHatch& h) { h.EditExtra().FillColor = ColorByLayer; },
       {{8, "0"}, {62, "256"}, {100, "AcDbHatch"}},
       {{420, ""}}},
      {"own transparency",
       [](TCADHatch& h) { h.SetFillTransparency(128); },
       {{420, "0"}, {440, I(0x2000000 | 128)}, {100, "AcDbHatch"}},
       {}},
      {"transparency by layer is not written",
       [](TCADHatch& h) {
         h.SetFillTransparency(128);
         h.EditExtra().FillTranspByLayer = true;
       },
       {},
       {{440, ""}}},
      {"elevation from the boundary",
       [](TCADHatch& h) {
         for (TPoint3D& p : h.Points) p.Z = 3;
       },
       {{10, N(0)}, {20, N(0)}, {30, N(3)}, {210, N(0)}},
       {}},
      {"flags",
       [](TCADHatch& h) {
         h.Associative = true;
         h.HatchDouble = true;
         h.Style = 0;
         h.PatternType = 2;
       },
       {{71, "1"}, {75, "0"}, {76, "2"}, {77, "1"}},
       {}},
  };
  for (const Case& c : cases) {
    auto h = Square(0, 0, 10);
    h->Handle = "B0";
    c.Set(*h);
    h->ResolvePatternForDrawing();
    const Groups g = WriteOf(*h);
    auto at = g.begin();
    for (const Group& want : c.Present) {
      auto found = std::find_if(at, g.end(), [&](const Group& x) {
        double a = 0, b = 0;
        if (x.first != want.first) return false;
        if (velmo::TryStrToFloat(x.second, a) && velmo::TryStrToFloat(want.second, b)) return std::fabs(a - b) < 1e-12;
        return x.second == want.second;
      });
      EXPECT_NE(found, g.end()) << c.Name << ": group " << want.first << " " << want.second;
      if (found != g.end()) at = found + 1;
    }
    for (const Group& never : c.Absent)
      EXPECT_EQ(std::count_if(g.begin(), g.end(), [&](const Group& x) { return x.first == never.first; }), 0)
          << c.Name << ": group " << never.first;
  }
}

TEST_F(HatchTest, DXFHandleAndPatternOriginXData) {
  auto h = Square(0, 0, 10);
  TCaptureWriter w;
  w.SetHandSeed(0x20);
  h->WriteDXF(w);
  EXPECT_EQ(w.Written[1], (Group{5, "21"}));  // never an empty handle
  TCADHatch two(nullptr);
  two.AddPoint({0, 0, 0});
  two.AddPoint({1, 0, 0});
  EXPECT_TRUE(WriteOf(two).empty());

  h->EditExtra().XData.push_back("1001|APP");
  TCaptureWriter x;
  h->WriteXData(x);
  EXPECT_EQ(x.Written, (Groups{{1001, "APP"}}));
  h->SetPatternOrigin({1.5, -2, 7});
  x.Written.clear();
  h->WriteXData(x);
  EXPECT_EQ(x.Written, (Groups{{1001, "APP"}, {1001, "ACAD"}, {1010, Real(1.5)}, {1020, Real(-2)}, {1030, Real(0)}}));
}

TEST_F(HatchTest, WriteFillAsDXFHatch) {
  TLayer layer("Fills");
  TTestEntity e;
  for (const TPoint3D& p : SquareLoop(0, 0, 4)) e.Points.push_back(p);
  e.SetLayer(&layer);
  e.EditExtra().OwnerHandle = "70";
  e.EditExtra().FillPatternName = "SOLID";
  e.EditExtra().FillColor = 0x0000FF;
  e.EditExtra().FillScale = 1.5;
  e.EditExtra().FillAngle = 10;
  e.SetFillTransparency(100);

  TCaptureWriter off;
  WriteFillAsDXFHatch(off, e);  // fill off
  EXPECT_TRUE(off.Written.empty());
  EXPECT_FALSE(velmo::FillWritesDXFHatch(e));

  e.EditExtra().FillVisible = true;
  EXPECT_TRUE(velmo::FillWritesDXFHatch(e));
  TCaptureWriter w;
  w.SetHandSeed(0x3FF);
  WriteFillAsDXFHatch(w, e);
  Groups expected = {{0, "HATCH"}, {5, "400"}, {330, "70"}, {100, "AcDbEntity"}, {8, "Fills"},
                     {62, I(DxfColorNumber(0x0000FF))}, {420, "16711680"}, {440, I(0x2000000 | 100)},
                     {100, "AcDbHatch"}, {10, N(0)}, {20, N(0)}, {30, N(0)}, {210, N(0)}, {220, N(0)}, {230, N(1)},
                     {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}};
  const Groups boundary = SquareBoundary(4);
  expected.insert(expected.end(), boundary.begin(), boundary.end());
  expected.insert(expected.end(), {{75, "1"}, {76, "1"}, {52, N(10)}, {41, N(1.5)}, {77, "0"}, {78, "0"},
                                   {47, N(1.5)}, {98, "1"}, {10, N(2)}, {20, N(2)}});
  ExpectGroupsNear(w.Written, expected);
  EXPECT_EQ(layer.Members.Count(), 1);  // the temporary hatch left the layer again

  // A registry pattern is resolved for the export.
  e.EditExtra().FillPatternName = "TESTLINES";
  TCaptureWriter p;
  WriteFillAsDXFHatch(p, e);
  EXPECT_NE(std::find(p.Written.begin(), p.Written.end(), Group{78, "1"}), p.Written.end());

  // Two tessellation points or no pattern name: nothing.
  e.Points.resize(2);
  TCaptureWriter few;
  WriteFillAsDXFHatch(few, e);
  EXPECT_TRUE(few.Written.empty());
  e.Points = SquareLoop(0, 0, 4);
  e.EditExtra().FillPatternName = "";
  TCaptureWriter unnamed;
  WriteFillAsDXFHatch(unnamed, e);
  EXPECT_TRUE(unnamed.Written.empty());
}

// --- The ezdxf oracle ----------------------------------------------------------------------------

// Lines of space-separated tokens compared token by token: numbers within
// Tol, other tokens exactly.
void ExpectTokenLinesNear(const std::vector<std::string>& Actual, const std::vector<std::string>& Expected,
                          double Tol) {
  ASSERT_EQ(Actual.size(), Expected.size());
  auto split = [](const std::string& S) {
    std::vector<std::string> t;
    std::size_t at = 0;
    while (at <= S.size()) {
      std::size_t end = S.find(' ', at);
      if (end == std::string::npos) end = S.size();
      if (end > at) t.push_back(S.substr(at, end - at));
      at = end + 1;
    }
    return t;
  };
  for (std::size_t i = 0; i < Actual.size(); ++i) {
    const auto a = split(Actual[i]), e = split(Expected[i]);
    ASSERT_EQ(a.size(), e.size()) << Actual[i] << "\n" << Expected[i];
    for (std::size_t k = 0; k < a.size(); ++k) {
      double x = 0, y = 0;
      if (velmo::TryStrToFloat(a[k], x) && velmo::TryStrToFloat(e[k], y))
        EXPECT_NEAR(x, y, Tol) << Actual[i] << "\n" << Expected[i];
      else
        EXPECT_EQ(a[k], e[k]) << Actual[i] << "\n" << Expected[i];
    }
  }
}

TEST_F(HatchTest, EzdxfReadsAndAuditsArcsCirclesAndHatches) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  TempDir dir;
  TEzdxfSkeleton skeleton;
  std::string log;
  ASSERT_TRUE(MakeEzdxfSkeleton(dir, "doc.layers.add('Curves')\n", skeleton, log)) << log;
  TLayer curves("Curves");

  std::vector<std::unique_ptr<TDrawObject>> entities;
  std::vector<std::string> expected;
  auto add = [&](std::unique_ptr<TDrawObject> E) { entities.push_back(std::move(E)); };

  // Arcs: plan, reversed, out of the plane, coloured and raised.
  struct ArcCase {
    TPoint3D A, B, C, N;
    std::int32_t Color;
  } arcs[] = {
      {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, ColorByLayer},
      {{-4, 2, 0}, {-1, 5, 0}, {2, 2, 0}, {0, 0, 1}, 0x0000FF},
      {{2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {1, 0, 0}, ColorByLayer},
      {{13, 10, 5}, {10, 7, 5}, {7, 10, 5}, {0, 0, 1}, 0x336699},
  };
  for (const ArcCase& c : arcs) {
    auto arc = std::make_unique<TCADArc>(nullptr);
    arc->SetNormal(c.N);
    for (const TPoint3D& p : {c.A, c.B, c.C}) arc->AddPoint(p);
    arc->UpdateBounds();
    arc->Color = c.Color;
    arc->SetLayer(&curves);
    add(std::move(arc));
  }
  // Circles: plan, tilted, and one with a fill (a HATCH follows it).
  auto c1 = std::make_unique<TCADCircle>(nullptr, TPoint3D{20, 20, 0}, 3);
  auto c2 = std::make_unique<TCADCircle>(nullptr, TPoint3D{2, 3, 4}, 1.5);
  c2->SetNormal({0, 1, 0});
  auto c3 = std::make_unique<TCADCircle>(nullptr, TPoint3D{-20, 5, 2}, 4);
  c3->EditExtra().FillVisible = true;
  c3->EditExtra().FillPatternName = "SOLID";
  c3->EditExtra().FillColor = 0x00FF00;
  c3->AddXData(1001, "ACAD");
  c3->AddXData(1000, "filled circle");
  add(std::move(c1));
  add(std::move(c2));
  add(std::move(c3));
  // Hatches: ANSI31 with an island, a bulged solid one, a gradient, a
  // translucent one at an elevation with a pattern origin.
  auto h1 = Square(0, 0, 10);
  h1->AddLoop(SquareLoop(4, 4, 2));
  h1->EditExtra().FillColor = 0x0000FF;
  h1->EditExtra().FillScale = 2;
  h1->EditExtra().FillAngle = 15;
  h1->ResolvePattern(1);
  auto h2 = Square(30, 0, 6);
  h2->EditExtra().FillPatternName = "SOLID";
  h2->SetBulgeCount(4);
  h2->SetBulge(1, 0.5);
  h2->SetBulge(3, -1);
  auto h3 = Square(50, 0, 5);
  h3->EditExtra().FillPatternName = "SOLID";
  h3->GradientName = "CYLINDER";
  h3->GradientAngle = 45;
  h3->EditExtra().FillColor = 0xFF0000;
  h3->GradientColor2 = 0x00FFFF;
  auto h4 = Square(70, 0, 8, 2.5);
  h4->EditExtra().FillPatternName = "TESTDASH";
  h4->SetFillTransparency(100);
  h4->StorePatternOrigin({1, 1, 0});
  h4->ResolvePatternForDrawing();
  for (auto* h : {h1.get(), h2.get(), h3.get(), h4.get()}) h->SetLayer(&curves);
  add(std::move(h1));
  add(std::move(h2));
  add(std::move(h3));
  add(std::move(h4));

  TMemoryStream records;
  TDXFAsciiWriter w(&records);
  w.VersionIndex = 6;  // R2018
  std::int64_t next = skeleton.Seed;
  for (auto& e : entities) {
    e->Handle = velmo::Format("%X", {next++});
    e->EditExtra().OwnerHandle = skeleton.Owner;
  }
  w.SetHandSeed(next - 1);  // sub-records (the circle's fill) take handles from `next` on
  for (auto& e : entities) {
    e->WriteDXF(w);
    e->WriteXData(w);
  }
  const std::string dxf = SpliceIntoSkeleton(skeleton, records.AsString(), w.HandleCounter + 1);
  ASSERT_FALSE(dxf.empty());
  const auto spliced = dir / "spliced.dxf";
  WriteFileText(spliced, dxf);

  const std::string script =
      EzdxfReadAndAuditPython() +
      "def r(x): return repr(float(x))\n"
      "for e in doc.modelspace():\n"
      "    d = e.dxf; t = e.dxftype()\n"
      "    head = ['entity', t, d.handle, d.layer, str(d.get('color', 256)), str(d.get('true_color', -1))]\n"
      "    if t == 'ARC':\n"
      "        body = [r(c) for c in d.center] + [r(d.radius), r(d.start_angle), r(d.end_angle)] + [r(c) for c in d.extrusion]\n"
      "    elif t == 'CIRCLE':\n"
      "        body = [r(c) for c in d.center] + [r(d.radius)] + [r(c) for c in d.extrusion]\n"
      "        xd = e.get_xdata('ACAD') if e.has_xdata('ACAD') else []\n"
      "        body += ['xdata'] + [str(v.value).replace(' ', '_') for v in xd]\n"
      "    else:\n"
      "        body = [d.pattern_name, str(d.solid_fill), r(d.elevation.z), str(d.get('transparency', -1)), str(len(e.paths))]\n"
      "        for p in e.paths:\n"
      "            body += ['path', str(len(p.vertices))] + [r(c) for v in p.vertices for c in v]\n"
      "        body += ['lines', str(len(e.pattern.lines) if e.pattern else 0)]\n"
      "        if e.pattern:\n"
      "            for l in e.pattern.lines:\n"
      "                body += [r(l.angle), r(l.base_point[0]), r(l.base_point[1]), r(l.offset[0]), r(l.offset[1])] + [r(x) for x in l.dash_length_items]\n"
      "        if e.has_gradient_data:\n"
      "            g = e.gradient\n"
      "            body += ['gradient', g.name, r(g.rotation)] + ['(%d,_%d,_%d)' % tuple(c) for c in (g.color1, g.color2)]\n"
      "    print(' '.join(head + body))\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "read.py", script, spliced.string(), out)) << out;
  for (const std::string& line : LinesStartingWith(out, "audit ")) {
    for (auto& e : entities) EXPECT_EQ(line.find(" " + e->Handle + " "), std::string::npos) << line;
  }

  // What a reader must find, built from the entities' own state.
  auto colourTokens = [](std::int32_t C) {
    const std::int32_t aci = C == ColorByLayer ? 256 : C == ColorByBlock ? 0 : DxfColorNumber(C);
    const std::int64_t rgb = (C & 0xFF000000) ? -1 : ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
    return I(aci) + " " + I(rgb);
  };
  auto rgbTuple = [](std::int32_t C) {
    return "(" + I(C & 0xFF) + ",_" + I((C >> 8) & 0xFF) + ",_" + I((C >> 16) & 0xFF) + ")";
  };
  for (auto& e : entities) {
    std::string line = "entity ";
    if (auto* arc = dynamic_cast<TCADArc*>(e.get())) {
      double s, en, sweep;
      velmo::ArcSweep(*arc, s, en, sweep);
      const TPoint3D c = arc->GetOCSCenter();
      const TPoint3D n = arc->Normal;
      line += "ARC " + arc->Handle + " Curves " + colourTokens(arc->Color) + " " + N(c.X) + " " + N(c.Y) + " " +
              N(c.Z) + " " + N(arc->GetRadius()) + " " + N(s * 180 / kPi) + " " + N(en * 180 / kPi) + " " + N(n.X) +
              " " + N(n.Y) + " " + N(n.Z);
    } else if (auto* circle = dynamic_cast<TCADCircle*>(e.get())) {
      const TPoint3D c = WCSToOCS(circle->GetCenter(), circle->Normal);
      const TPoint3D n = VectorNormalize(circle->Normal);
      line += "CIRCLE " + circle->Handle + " 0 " + colourTokens(circle->Color) + " " + N(c.X) + " " + N(c.Y) + " " +
              N(c.Z) + " " + N(circle->Radius) + " " + N(n.X) + " " + N(n.Y) + " " + N(n.Z) + " xdata";
      for (const std::string& x : circle->Extra().XData) {
        if (x.rfind("1000|", 0) != 0) continue;
        std::string value = x.substr(5);
        std::replace(value.begin(), value.end(), ' ', '_');
        line += " " + value;
      }
      if (circle->Extra().FillVisible) {
        // The fill follows as a HATCH of its own with the next handle.
        expected.push_back(line);
        TPoint3DArray outline;
        circle->GetTessellation(outline);
        line = "entity HATCH " + velmo::Format("%X", {skeleton.Seed + static_cast<std::int64_t>(entities.size())}) +
               " 0 " + colourTokens(circle->Extra().FillColor) + " SOLID 1 " + N(outline[0].Z) + " -1 1 path " +
               I(static_cast<std::int64_t>(outline.size()));
        for (const TPoint3D& p : outline) line += " " + N(p.X) + " " + N(p.Y) + " 0";
        line += " lines 0";
      }
    } else if (auto* h = dynamic_cast<TCADHatch*>(e.get())) {
      const bool gradient = !h->GradientName.empty();
      const std::string name = gradient ? std::string("SOLID") : h->Extra().FillPatternName;
      const bool solid = name == "SOLID";
      line += "HATCH " + h->Handle + " Curves " + colourTokens(h->Extra().FillColor) + " " + name + " " +
              (solid ? "1" : "0") + " " + N(h->Points[0].Z) + " " +
              I(!h->Extra().FillTranspByLayer && h->Extra().FillAlpha < 255 ? 0x2000000 | h->Extra().FillAlpha : -1) +
              " " + I(1 + h->LoopCount()) + " path " + I(h->PointCount());
      for (int i = 0; i < h->PointCount(); ++i)
        line += " " + N(h->Points[static_cast<std::size_t>(i)].X) + " " + N(h->Points[static_cast<std::size_t>(i)].Y) +
                " " + N(i < h->BulgeCount() ? h->GetBulge(i) : 0.0);
      for (const TPoint3DArray& loop : h->Loops) {
        line += " path " + I(static_cast<std::int64_t>(loop.size()));
        for (const TPoint3D& p : loop) line += " " + N(p.X) + " " + N(p.Y) + " 0";
      }
      const THatchPatternDef* def = solid ? nullptr : h->PatternDef.get();
      line += " lines " + I(def ? static_cast<std::int64_t>(def->Lines.size()) : 0);
      if (def) {
        for (const THatchPatternLine& l : def->Lines) {
          const double t = l.Angle * kPi / 180;
          line += " " + N(l.Angle) + " " + N(l.OriginX) + " " + N(l.OriginY) + " " +
                  N(l.DeltaX * std::cos(t) - l.DeltaY * std::sin(t)) + " " +
                  N(l.DeltaX * std::sin(t) + l.DeltaY * std::cos(t));
          for (double d : l.Dashes) line += " " + N(d);
        }
      }
      if (gradient)
        line += " gradient " + h->GradientName + " " + N(h->GradientAngle) + " " + rgbTuple(h->Extra().FillColor) +
                " " + rgbTuple(h->GradientColor2);
    }
    expected.push_back(line);
  }
  ExpectTokenLinesNear(LinesStartingWith(out, "entity "), expected, 1e-9);
}

}  // namespace
