// Line and point entities: geometry, drawing through the recording context,
// cloning, and their DXF records.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <utility>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "core/DXFStream.h"
#include "core/DXFTables.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/RecordingRenderContext.h"
#include "support/TempDir.h"

using velmo::test::MakeView;
using namespace velmo::test;  // the capture writer and the ezdxf oracle

namespace {

using Args = std::vector<std::int32_t>;

// --- Line geometry and drawing ------------------------------------------------------------

TEST(CADLine, GeometryAccessors) {
  TCADLine line(nullptr, {1, 2, 2}, {4, 6, 2});
  EXPECT_EQ(line.PointCount(), 2);
  EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);  // a 3-4-5 triangle
  EXPECT_EQ(line.GetStartPoint(), (TPoint3D{1, 2, 2}));
  EXPECT_EQ(line.GetEndPoint(), (TPoint3D{4, 6, 2}));
  EXPECT_EQ(line.Bounds, (TBoundingBox{1, 2, 2, 4, 6, 2}));
  EXPECT_EQ(line.TypeName(), "Line");
  TPoint3D normal;
  TPoint3DArray profile;
  EXPECT_TRUE(line.GetExtrusionProfile(normal, profile));
  EXPECT_EQ(normal, (TPoint3D{0, 0, 1}));
  EXPECT_EQ(profile, line.Points);
  TCADLine empty(nullptr);
  EXPECT_EQ(empty.PointCount(), 0);
  EXPECT_EQ(empty.GetStartPoint(), TPoint3D{});
  EXPECT_FALSE(empty.HitTestInside({0, 0}));
}

TEST(CADLine, OneVertexLineDrawsNothingAndClonesEmpty) {
  TCADLine line(nullptr);
  line.AddPoint({3, 4, 5});
  line.Color = 0x00FF00;
  EXPECT_EQ(line.GetLength(), 0.0);
  EXPECT_EQ(line.GetStartPoint(), (TPoint3D{3, 4, 5}));
  EXPECT_EQ(line.GetEndPoint(), TPoint3D{});
  TRecordingRC rc;
  line.Paint(rc, MakeView());
  EXPECT_TRUE(rc.Calls.empty());
  std::unique_ptr<TDrawObject> clone = line.Clone();
  ASSERT_NE(dynamic_cast<TCADLine*>(clone.get()), nullptr);
  EXPECT_EQ(clone->PointCount(), 0);
  EXPECT_EQ(clone->Color, 0x00FF00);
}

TEST(CADLine, CloneCopiesEndPointsAndAttributes) {
  TLayer layer("Walls");
  TCADLine line(nullptr, {0, 0, 0}, {1, 2, 3});
  line.SetLayer(&layer);
  line.EditExtra().CustomLinetype = "DASHED";
  line.Handle = "AB";
  std::unique_ptr<TDrawObject> clone = line.Clone();
  EXPECT_EQ(clone->Points, line.Points);
  EXPECT_EQ(clone->Layer, &layer);
  EXPECT_EQ(clone->Extra().CustomLinetype, "DASHED");
  EXPECT_EQ(clone->Handle, "");
  EXPECT_EQ(clone->Bounds, line.Bounds);
}

TEST(CADLine, SolidLineIsOneStrokeBetweenTheProjectedEnds) {
  TCADLine line(nullptr, {10, 20, 0}, {110, 20, 0});
  line.Color = 0x0000FF;
  TRecordingRC rc;
  const TViewportParams view = MakeView(2.0);
  line.Paint(rc, view);
  // Scale 2, view height 500 units: (10, 20) -> (20, 960), (110, 20) -> (220, 960).
  ASSERT_EQ(rc.Calls.size(), 2u);
  EXPECT_EQ(rc.Calls[0].Op, "MoveTo");
  EXPECT_EQ(rc.Calls[0].Args, (Args{20, 960}));
  EXPECT_EQ(rc.Calls[1].Op, "LineTo");
  EXPECT_EQ(rc.Calls[1].Args, (Args{220, 960}));
  EXPECT_EQ(rc.Calls[1].Pen.Color, 0x0000FF);
  EXPECT_EQ(rc.Depth, 0.0f);
}

TEST(CADLine, DepthIsTheMeanOfBothEndsWhileDrawing) {
  TCADLine line(nullptr, {0, 0, 0}, {0, 0, 10});
  TViewportParams view = MakeView();
  view.Is3D = true;
  view.Camera.ViewMatrix = IdentityMatrix;  // looking down Z
  view.DepthNear = -20.0;
  view.DepthFar = 20.0;
  float d0 = 0, d1 = 0;
  WorldToScreenDepth(line.Points[0], view, d0);
  WorldToScreenDepth(line.Points[1], view, d1);
  ASSERT_NE(d0, d1);
  TRecordingRC rc;
  line.Draw(rc, view);
  ASSERT_FALSE(rc.Calls.empty());
  EXPECT_FLOAT_EQ(rc.Calls[0].Depth, static_cast<float>((static_cast<double>(d0) + d1) * 0.5));
  EXPECT_EQ(rc.Depth, 0.0f);
}

TEST(CADLine, LinetypeSelection) {
  // 100 px line, scale 10 px per unit.
  TLinetypeList list;
  list.Add(new TLinetypeEntry("DASHED", "", std::vector<double>{0.5, -0.25}, false));
  list.Add(new TLinetypeEntry("LONGDASH", "", std::vector<double>{2.0, -0.5}, false));
  TPatternElement dash;
  dash.Length = 0.5;
  TPatternElement shape;
  shape.Kind = pekShape;
  shape.ShapeName = "BOX";
  shape.Scale = 1.0;
  TPatternElement gap;
  gap.Length = -0.25;
  list.Add(new TLinetypeEntry("WITHSHAPE", "", std::vector<TPatternElement>{dash, shape, gap}, false));
  struct Case {
    const char* Name;
    TLineType Type;
    const char* Custom;
    int Strokes;
  } cases[] = {
      {"solid", ltSolid, "", 1},
      // 5 px dashes, 2.5 px gaps: dashes start at 0, 7.5, ..., 97.5.
      {"built-in dashed", ltDashed, "", 14},
      // 20 px dashes, 5 px gaps: at 0, 25, 50, 75.
      {"named", ltSolid, "longdash", 4},
      // Shapes wait for the text-style subsystem; the dashes alone are drawn.
      {"complex", ltSolid, "WITHSHAPE", 14},
      {"unknown name falls back to the built-in pattern", ltSolid, "NOPE", 1},
  };
  for (const Case& c : cases) {
    TCADLine line(nullptr, {0, 0, 0}, {100, 0, 0});
    line.LineType = c.Type;
    line.EditExtra().CustomLinetype = c.Custom;
    TViewportParams view = MakeView();
    view.LtScale = 10.0;
    view.Linetypes = &list;
    TRecordingRC rc;
    line.Paint(rc, view);
    EXPECT_EQ(rc.CountOf("LineTo"), c.Strokes) << c.Name;
  }
}

// --- Point drawing --------------------------------------------------------------------------

TEST(CADPoint, ConstructorsAndClone) {
  TCADPoint p(nullptr, {1, 2, 3});
  EXPECT_EQ(p.MarkerSize, 0.15);
  EXPECT_EQ(p.MarkerStyle, psCrossCircle);
  EXPECT_EQ(p.GetPoint(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(p.TypeName(), "Point");
  TCADPoint bare(nullptr);
  EXPECT_EQ(bare.PointCount(), 0);
  EXPECT_EQ(bare.MarkerSize, 0.0);
  EXPECT_EQ(bare.MarkerStyle, psDot);
  p.MarkerSize = 2.0;
  p.MarkerStyle = psXSquare;
  p.Color = 0x112233;
  std::unique_ptr<TDrawObject> c = p.Clone();
  auto* cp = dynamic_cast<TCADPoint*>(c.get());
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->GetPoint(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(cp->MarkerSize, 2.0);
  EXPECT_EQ(cp->MarkerStyle, psXSquare);
  EXPECT_EQ(cp->Color, 0x112233);
  std::unique_ptr<TDrawObject> cb = bare.Clone();
  EXPECT_EQ(cb->PointCount(), 0);
}

TEST(CADPoint, DrawsTheViewsMarkerNotItsOwn) {
  TCADPoint p(nullptr, {50, 50, 0});
  p.Color = 0x0000FF;
  TViewportParams view = MakeView();  // (50, 50) -> (50, 950)
  view.PointStyle = psCross;
  view.PointSize = 0.0;  // arms of 3 px
  TRecordingRC rc;
  p.Paint(rc, view);
  ASSERT_EQ(rc.Calls.size(), 4u);
  EXPECT_EQ(rc.Calls[0].Args, (Args{47, 950}));
  EXPECT_EQ(rc.Calls[1].Args, (Args{53, 950}));
  EXPECT_EQ(rc.Calls[2].Args, (Args{50, 947}));
  EXPECT_EQ(rc.Calls[3].Args, (Args{50, 953}));
  EXPECT_EQ(rc.Calls[3].Pen.Color, 0x0000FF);
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsClear);
  // Changing the point's own marker changes nothing on screen.
  const std::string before = rc.Dump();
  p.MarkerStyle = psXTriangle;
  p.MarkerSize = 10.0;
  rc.Clear();
  p.Paint(rc, view);
  EXPECT_EQ(rc.Dump(), before);
}

TEST(CADPoint, FramedMarkerMatchesTheStandardMarker) {
  TCADPoint p(nullptr, {50, 50, 0});
  TViewportParams view = MakeView();
  view.PointStyle = psCrossCircle;
  TRecordingRC rc;
  p.Paint(rc, view);
  // The same marker drawn directly: arms 3, frame half-size 3 + 1 + 2 = 6.
  TRecordingRC direct;
  DrawPointMarker(direct, 50, 950, psCrossCircle, 3, 0xFFFFFF);
  EXPECT_EQ(rc.Dump(), direct.Dump());
  ASSERT_EQ(rc.CountOf("Ellipse"), 1);
  EXPECT_EQ(rc.CallsOf("Ellipse")[0].Args, (Args{44, 944, 56, 956}));
}

TEST(CADPoint, WideLineweightWidensTheMarkerPen) {
  TCADPoint p(nullptr, {50, 50, 0});
  p.Lineweight = 50;  // (50 + 24) div 25 = 2 px at the fixed rate
  TViewportParams view = MakeView();
  view.PointStyle = psXSquare;
  TRecordingRC rc;
  rc.ShowLineweights = true;
  p.Paint(rc, view);
  ASSERT_FALSE(rc.Calls.empty());
  for (const TRecordedCall& c : rc.Calls) EXPECT_EQ(c.Pen.Width, 2) << c.Op;
  EXPECT_EQ(rc.Pen.Width, 2);
}

TEST(CADPoint, NothingDrawnForStyleNoneNoPenOrNoVertex) {
  TCADPoint p(nullptr, {50, 50, 0});
  TViewportParams view = MakeView();
  view.PointStyle = psNone;
  TRecordingRC rc;
  rc.Pen.Color = 0x123456;
  rc.Brush.Style = TBrushStyle::bsSolid;
  p.Draw(rc, view);
  EXPECT_TRUE(rc.Calls.empty());
  EXPECT_EQ(rc.Pen.Color, 0x123456);  // pen and brush left as they were
  EXPECT_EQ(rc.Brush.Style, TBrushStyle::bsSolid);
  view.PointStyle = psCross;
  rc.HasPen = false;
  p.Draw(rc, view);
  EXPECT_TRUE(rc.Calls.empty());
  TCADPoint bare(nullptr);
  TRecordingRC rc2;
  bare.Draw(rc2, view);
  EXPECT_TRUE(rc2.Calls.empty());
}

// --- DXF output ----------------------------------------------------------------------------

TEST(CADLineDXF, LineGroupsInOrder) {
  TLayer layer("Walls");
  TCADLine line(nullptr, {1.5, -2, 0}, {4, 5.25, 3});
  line.Handle = "2B";
  line.SetLayer(&layer);
  line.EditExtra().CustomLinetype = "DASHED";
  line.LinetypeScale = 2.0;
  line.Color = 0x0000FF;  // pure red
  line.Lineweight = 14;   // snapped to 13
  line.EditExtra().Thickness = 0.5;
  const Groups expected = {
      {0, "LINE"},        {5, "2B"},         {330, "1F"},           {100, "AcDbEntity"},
      {8, "Walls"},       {6, "DASHED"},     {48, Real(2.0)},       {62, velmo::IntToStr(DxfColorNumber(0x0000FF))},
      {420, "16711680"},  // red 255 * 65536
      {370, "13"},        {100, "AcDbLine"}, {39, Real(0.5)},       {10, Real(1.5)},
      {20, Real(-2)},     {30, Real(0)},     {11, Real(4)},         {21, Real(5.25)},
      {31, Real(3)},
  };
  EXPECT_EQ(WriteOf(line, true), expected);
}

TEST(CADLineDXF, DefaultLineLeavesOutOptionalGroups) {
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  line.Handle = "A";
  const Groups expected = {
      {0, "LINE"},       {5, "A"},        {330, "1F"},     {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbLine"}, {10, Real(0)},   {20, Real(0)},   {30, Real(0)},       {11, Real(1)},
      {21, Real(0)},     {31, Real(0)},
  };
  EXPECT_EQ(WriteOf(line, true), expected);
}

TEST(CADLineDXF, LineWithoutOwnHandleTakesAFreshOne) {
  for (const char* handle : {"0", ""}) {
    TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
    line.Handle = handle;
    TCaptureWriter w;
    const std::string next = [] {
      TCaptureWriter probe;
      return probe.NextHandle();
    }();
    line.WriteDXF(w);
    ASSERT_GE(w.Written.size(), 2u);
    EXPECT_EQ(w.Written[1].first, 5);
    EXPECT_EQ(w.Written[1].second, next) << "handle '" << handle << "'";
    EXPECT_NE(w.Written[1].second, "0");
    EXPECT_EQ(line.Handle, handle);  // the entity keeps its own
    // The writer's counter moved on: the next handle differs.
    EXPECT_NE(w.NextHandle(), next);
  }
}

TEST(CADPointDXF, PointGroupsInOrder) {
  TCADPoint point(nullptr, {1, 2, 3});
  point.Handle = "2A";
  point.EditExtra().OwnerHandle = "70";
  point.Color = 0x00FF00;  // green: index 3, true colour 0x00FF00
  point.EditExtra().Thickness = 1.0;
  point.Lineweight = -2;
  const Groups expected = {
      {0, "POINT"},  {5, "2A"},       {330, "70"},   {100, "AcDbEntity"}, {8, "0"},
      {62, "3"},     {420, "65280"},  {370, "-2"},   {100, "AcDbPoint"},
      {10, Real(1)}, {20, Real(2)},   {30, Real(3)}, {39, Real(1)}, {1000, "PDMODE=34 PDSIZE=0.1500"},
  };
  EXPECT_EQ(WriteOf(point, true), expected);
}

TEST(CADPointDXF, PointWithoutHandleTakesAFreshOne) {
  // An empty group 5 would leave a reader without the entity's handle.
  TCADPoint point(nullptr, {1, 2, 3});
  TCaptureWriter w;
  w.SetHandSeed(0x40);
  point.WriteDXF(w);
  ASSERT_GE(w.Written.size(), 2u);
  EXPECT_EQ(w.Written[1], (std::pair<int, std::string>{5, "41"}));
  EXPECT_TRUE(point.Handle.empty());  // the entity keeps its own (none)
}

TEST(CADPointDXF, MarkerTextUsesTheInnerSymbolOfTriangles) {
  struct Case {
    TPointStyle Style;
    double Size;
    const char* Text;
  } cases[] = {
      {psCrossCircle, 0.15, "PDMODE=34 PDSIZE=0.1500"}, {psXTriangle, 0.15, "PDMODE=3 PDSIZE=0.1500"},
      {psNone, 0.15, "PDMODE=1 PDSIZE=0.1500"},         {psDotTriangle, 2.0, "PDMODE=0 PDSIZE=2.0000"},
      {psCrossTriangle, -5.0, "PDMODE=2 PDSIZE=-5.0000"}, {psTickTriangle, 0.00005, "PDMODE=4 PDSIZE=0.0001"},
      {psCircleSquare, 1.23456, "PDMODE=96 PDSIZE=1.2346"}, {psDot, 0.0, "PDMODE=0 PDSIZE=0.0000"},
  };
  for (const Case& c : cases) {
    TCADPoint point(nullptr, {0, 0, 0});
    point.MarkerStyle = c.Style;
    point.MarkerSize = c.Size;
    const Groups g = WriteOf(point);
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.back(), (std::pair<int, std::string>{1000, c.Text})) << c.Style;
  }
}

TEST(CADLineDXF, CustomLinetypeAndScaleComeBeforeTheColour) {
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  line.EditExtra().CustomLinetype = "DASHED";
  line.LinetypeScale = 2.0;
  line.Color = 0x2000000;  // ByBlock: 62 with 0
  const Groups g = WriteOf(line);
  ASSERT_GE(g.size(), 8u);
  EXPECT_EQ(g[4].first, 8);
  EXPECT_EQ(g[5], (std::pair<int, std::string>{6, "DASHED"}));
  EXPECT_EQ(g[6], (std::pair<int, std::string>{48, Real(2.0)}));
  EXPECT_EQ(g[7], (std::pair<int, std::string>{62, "0"}));
  EXPECT_EQ(g[8], (std::pair<int, std::string>{100, "AcDbLine"}));
}

TEST(DrawObjectDXF, LineweightGroupOnlyWhenTheWriterCarriesLineweights) {
  struct Case {
    std::int32_t Lineweight;
    const char* Written;  // nullptr: no group
  } cases[] = {{-1, nullptr}, {-2, "-2"}, {-3, "-3"}, {-4, nullptr}, {0, "0"},
               {7, "5"},      {14, "13"}, {23, "25"}, {1000, "211"}};
  for (const Case& c : cases) {
    TCADLine line(nullptr);
    line.Lineweight = c.Lineweight;
    TCaptureWriter off;
    line.WriteDXFLineweight(off);
    EXPECT_TRUE(off.Written.empty()) << c.Lineweight;
    TCaptureWriter on;
    on.VersionIndex = 1;
    line.WriteDXFLineweight(on);
    if (c.Written)
      EXPECT_EQ(on.Written, (Groups{{370, c.Written}})) << c.Lineweight;
    else
      EXPECT_TRUE(on.Written.empty()) << c.Lineweight;
  }
}

TEST(DrawObjectDXF, WriteXDataWritesLinesAsTextThenTheNameInPieces) {
  TCADLine line(nullptr);
  line.SetHyperlink("http://a", "", "");
  line.EditExtra().XData.push_back("999|below application codes");
  line.EditExtra().XData.push_back("not a group");
  line.EditExtra().Name = std::string(600, 'n');
  TCaptureWriter w;
  line.WriteXData(w);
  const Groups expected = {
      {1001, "PE_URL"},   {1000, "http://a"}, {1002, "{"},      {1000, ""},
      {1002, "{"},        {1071, "1"},        {1002, "}"},      {1002, "}"},
      {1001, "VELMO_NAME"}, {1000, std::string(250, 'n')}, {1000, std::string(250, 'n')},
      {1000, std::string(100, 'n')},
  };
  EXPECT_EQ(w.Written, expected);
  // No name: nothing after the XData lines.
  TCADLine plain(nullptr);
  TCaptureWriter w2;
  plain.WriteXData(w2);
  EXPECT_TRUE(w2.Written.empty());
}

// --- The ezdxf oracle ----------------------------------------------------------------------

TEST(EntityDXFOracle, EzdxfReadsAndAuditsLinesAndPoints) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  velmo::test::TempDir dir;
  TEzdxfSkeleton skeleton;
  std::string info;
  ASSERT_TRUE(MakeEzdxfSkeleton(dir, "doc.layers.add('Walls')\n", skeleton, info)) << info;
  const std::string owner = skeleton.Owner;
  const std::int64_t seed = skeleton.Seed;

  // The entities: handles above the skeleton's seed.
  TLayer walls("Walls");
  struct LineCase {
    TPoint3D A, B;
    std::int32_t Color;
    const char* Linetype;
    double LtScale, Thickness;
    std::int32_t Lineweight;
  } lines[] = {
      {{0, 0, 0}, {10, 5, 0}, 0x0000FF, "", 1.0, 0.0, -1},
      {{1.25, -2.5, 3}, {-7, 8, 0.5}, 0x00FF00, "DASHED", 2.0, 1.5, 50},
      {{100, 100, 0}, {200, 100, 0}, 0x1000000, "CENTER", 0.5, 0.0, -2},
      {{5, 5, 5}, {6, 6, 6}, 0x336699, "", 1.0, 0.0, 211},
  };
  struct PointCase {
    TPoint3D P;
    double Thickness;
    TPointStyle Style;
  } points[] = {{{3, 4, 0}, 0.0, psCrossCircle}, {{-1.5, 2.25, 7}, 2.0, psX}};
  std::vector<std::unique_ptr<TDrawObject>> entities;
  std::int64_t next = seed;
  for (const LineCase& c : lines) {
    auto l = std::make_unique<TCADLine>(nullptr, c.A, c.B);
    l->Color = c.Color;
    l->EditExtra().CustomLinetype = c.Linetype;
    l->LinetypeScale = c.LtScale;
    l->EditExtra().Thickness = c.Thickness;
    l->Lineweight = c.Lineweight;
    l->SetLayer(&walls);
    entities.push_back(std::move(l));
  }
  for (const PointCase& c : points) {
    auto p = std::make_unique<TCADPoint>(nullptr, c.P);
    p->EditExtra().Thickness = c.Thickness;
    p->MarkerStyle = c.Style;
    entities.push_back(std::move(p));
  }
  TMemoryStream records;
  TDXFAsciiWriter w(&records);
  w.VersionIndex = 6;  // R2018
  for (auto& e : entities) {
    e->Handle = velmo::Format("%x", {next++});
    e->EditExtra().OwnerHandle = owner;
    e->WriteDXF(w);
  }
  const std::string dxf = SpliceIntoSkeleton(skeleton, records.AsString(), next + 1);
  ASSERT_FALSE(dxf.empty());
  const auto spliced = dir / "spliced.dxf";
  velmo::test::WriteFileText(spliced, dxf);

  std::string out;
  ASSERT_TRUE(RunPython(dir, "read.py",
                        EzdxfReadAndAuditPython() +
                            "for e in doc.modelspace():\n"
                            "    d = e.dxf\n"
                            "    pts = [d.start, d.end] if e.dxftype() == 'LINE' else [d.location]\n"
                            "    print('entity', e.dxftype(), d.handle, d.layer, d.get('color', 256), d.get('true_color', -1),\n"
                            "          d.get('linetype', 'BYLAYER'), repr(d.get('ltscale', 1.0)), repr(d.get('thickness', 0.0)),\n"
                            "          d.get('lineweight', -1), ' '.join(repr(c) for p in pts for c in p))\n",
                        spliced.string(), out))
      << out;

  // Expected lines, built from the cases (colours through the writer's rules).
  std::string expected;
  auto num = [](double v) { return velmo::FloatToStrGeneral(v, 17); };
  for (std::size_t i = 0; i < entities.size(); ++i) {
    TDrawObject& e = *entities[i];
    const bool isLine = i < std::size(lines);
    const int aci = isLine ? DxfColorNumber(e.Color) : 256;
    std::int64_t trueColour = -1;
    if (isLine && e.Color != 0x1000000 && e.Color != 0x2000000)
      trueColour = ((e.Color & 0xFF) << 16) | (e.Color & 0xFF00) | ((e.Color >> 16) & 0xFF);
    std::int32_t lw = e.Lineweight < 0 ? e.Lineweight : SnapToStandardLineweight(e.Lineweight);
    std::string coords;
    for (const TPoint3D& p : e.Points) coords += " " + num(p.X) + " " + num(p.Y) + " " + num(p.Z);
    expected += std::string("entity ") + (isLine ? "LINE" : "POINT") + " " + e.Handle + " " +
                (e.Layer ? e.Layer->Name : std::string("0")) + " " + velmo::IntToStr(aci) + " " +
                velmo::IntToStr(trueColour) + " " +
                (e.Extra().CustomLinetype.empty() ? "BYLAYER" : e.Extra().CustomLinetype) + " " + num(e.LinetypeScale) +
                " " + num(e.Extra().Thickness) + " " + velmo::IntToStr(lw) + coords + "\n";
  }
  // Python prints shortest round-trip reprs ("1.0", "0.5"); normalise ours.
  auto normalise = [](std::string s) {
    std::string r;
    std::size_t i = 0;
    while (i < s.size()) {
      if (s.compare(i, 2, ".0") == 0 && (i + 2 == s.size() || s[i + 2] == ' ' || s[i + 2] == '\n')) {
        i += 2;
        continue;
      }
      r += s[i++];
    }
    return r;
  };
  std::string entityLines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t nl = out.find('\n', at);
    const std::string line = out.substr(at, nl - at);
    if (line.rfind("entity ", 0) == 0) entityLines += line + "\n";
    if (line.rfind("audit ", 0) == 0) {
      for (auto& e : entities) EXPECT_EQ(line.find(" " + e->Handle + " "), std::string::npos) << line;
    }
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  EXPECT_EQ(std::count(entityLines.begin(), entityLines.end(), '\n'), static_cast<long>(entities.size())) << out;
  EXPECT_EQ(normalise(entityLines), normalise(expected)) << out;
}

}  // namespace
