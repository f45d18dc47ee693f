// DXF output of the lightweight polyline: the exact groups of the
// LWPOLYLINE, POLYLINE (plain and curve fit) and spline-fit POLYLINE forms,
// the choice between them, handles, XData placement, the inline fill, and an
// ezdxf read and audit of every form in an R2018 drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DxfOracle.h"
#include "PolylineTestSupport.h"
#include "core/DXFStream.h"
#include "core/DXFTables.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

using namespace velmo::test;

namespace {

constexpr double kPi = std::numbers::pi;
using Group = std::pair<int, std::string>;

std::unique_ptr<TCADPolyline> Poly(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  return MakePolyline(Pts, Closed);
}

std::string Int(int V) { return velmo::IntToStr(V); }

// The handles a fresh writer hands out, in order.
std::vector<std::string> FreshHandles(int Count) {
  TCaptureWriter w;
  std::vector<std::string> h;
  for (int i = 0; i < Count; ++i) h.push_back(w.NextHandle());
  return h;
}

// The groups of the records of type Type (from their group 0 up to the next
// group 0), in order.
std::vector<Groups> Records(const Groups& All, const std::string& Type) {
  std::vector<Groups> out;
  for (std::size_t i = 0; i < All.size(); ++i) {
    if (All[i].first != 0 || All[i].second != Type) continue;
    Groups r{All[i]};
    for (std::size_t j = i + 1; j < All.size() && All[j].first != 0; ++j) r.push_back(All[j]);
    out.push_back(r);
  }
  return out;
}

// The value of the first group Code of a record; empty when absent.
std::string ValueOf(const Groups& Record, int Code) {
  for (const Group& g : Record)
    if (g.first == Code) return g.second;
  return {};
}

bool Has(const Groups& Record, int Code) {
  for (const Group& g : Record)
    if (g.first == Code) return true;
  return false;
}

// --- LWPOLYLINE -----------------------------------------------------------------------------

TEST(CADPolylineDXF, OpenLwPolylineWithoutWidthsOrBulges) {
  auto p = Poly({{1, 2, 0}, {4, 6, 0}, {-1, 0.5, 0}});
  p->Handle = "2A";
  const Groups expected = {
      {0, "LWPOLYLINE"}, {5, "2A"},       {330, "1F"},     {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbPolyline"}, {90, "3"},   {70, "0"},
      {10, Real(1)},     {20, Real(2)},   {42, Real(0)},
      {10, Real(4)},     {20, Real(6)},   {42, Real(0)},
      {10, Real(-1)},    {20, Real(0.5)}, {42, Real(0)},
  };
  EXPECT_EQ(WriteOf(*p), expected);
  // Its XData follows through the separate call.
  p->EditExtra().XData = {"1001|APP", "1000|text"};
  TCaptureWriter w;
  p->WriteXData(w);
  EXPECT_EQ(w.Written, (Groups{{1001, "APP"}, {1000, "text"}}));
}

TEST(CADPolylineDXF, LwPolylineWidths) {
  // A constant width: one group 43, no per-vertex widths.
  auto p = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, true);
  p->Handle = "A";
  p->SetConstantWidth(0.5);
  p->SetBulge(1, -0.25);
  const Groups constant = {
      {0, "LWPOLYLINE"}, {5, "A"},      {330, "1F"},      {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbPolyline"}, {90, "3"}, {70, "1"},        {43, Real(0.5)},
      {10, Real(0)},     {20, Real(0)}, {42, Real(0)},
      {10, Real(2)},     {20, Real(0)}, {42, Real(-0.25)},
      {10, Real(2)},     {20, Real(2)}, {42, Real(0)},
  };
  EXPECT_EQ(WriteOf(*p), constant);
  // Widths 0 and 1 on the closing segment: 40 and 41 at every vertex, the
  // last vertex's pair belonging to the closing segment.
  p->SetConstantWidth(0);
  p->SetSegmentWidths(2, 0, 1);
  const Groups varying = {
      {0, "LWPOLYLINE"}, {5, "A"},      {330, "1F"},      {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbPolyline"}, {90, "3"}, {70, "1"},
      {10, Real(0)},     {20, Real(0)}, {40, Real(0)},    {41, Real(0)},       {42, Real(0)},
      {10, Real(2)},     {20, Real(0)}, {40, Real(0)},    {41, Real(0)},       {42, Real(-0.25)},
      {10, Real(2)},     {20, Real(2)}, {40, Real(0)},    {41, Real(1)},       {42, Real(0)},
  };
  EXPECT_EQ(WriteOf(*p), varying);
}

TEST(CADPolylineDXF, LwPolylineInTheOcsOfItsNormal) {
  // Normal -Z: OCS x = -X, y = Y, z = -Z.
  auto p = Poly({{1, 2, 3}, {4, 5, 3}});
  p->Handle = "B";
  p->SetNormal({0, 0, -1});
  p->SetBulge(0, 0.5);
  const Groups expected = {
      {0, "LWPOLYLINE"}, {5, "B"},       {330, "1F"},      {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbPolyline"}, {38, Real(-3)}, {90, "2"},   {70, "0"},
      {10, Real(-1)},    {20, Real(2)},  {42, Real(0.5)},
      {10, Real(-4)},    {20, Real(5)},  {42, Real(0)},
      {210, Real(0)},    {220, Real(0)}, {230, Real(-1)},
  };
  EXPECT_EQ(WriteOf(*p), expected);
}

TEST(CADPolylineDXF, LwPolylineCarriesWhatAReaderNeeds) {
  TLayer walls("Walls");
  auto p = Poly({{0, 0, 7}, {5, 0, 7}}, true);
  p->Elevation = 0;  // stale: the vertices stand at 7
  p->SetLayer(&walls);
  p->Color = 0x0000FF;  // red
  p->EditExtra().CustomLinetype = "DASHED";
  p->LinetypeScale = 2;
  p->Lineweight = 50;
  p->EditExtra().Thickness = 1.5;
  p->LinetypeGeneration = true;
  p->Handle = "";  // none yet: a fresh one, the entity keeps its own
  const std::string h = FreshHandles(1)[0];
  const Groups expected = {
      {0, "LWPOLYLINE"},
      {5, h},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {6, "DASHED"},
      {48, Real(2)},
      {62, Int(DxfColorNumber(0x0000FF))},
      {420, "16711680"},  // 255 * 65536
      {370, "50"},
      {100, "AcDbPolyline"},
      {38, Real(7)},
      {39, Real(1.5)},
      {90, "2"},
      {70, "129"},  // closed, linetype generation
      {10, Real(0)}, {20, Real(0)}, {42, Real(0)},
      {10, Real(5)}, {20, Real(0)}, {42, Real(0)},
  };
  EXPECT_EQ(WriteOf(*p, true), expected);
  EXPECT_EQ(p->Handle, "");
  p->Handle = "0";
  EXPECT_EQ(WriteOf(*p, true)[1], (Group{5, h}));
  // Without vertices the elevation field is all there is.
  TCADPolyline empty(nullptr);
  empty.Handle = "C";
  empty.Elevation = 4;
  EXPECT_EQ(ValueOf(WriteOf(empty), 38), Real(4));
  EXPECT_EQ(ValueOf(WriteOf(empty), 90), "0");
}

// --- POLYLINE -------------------------------------------------------------------------------------

TEST(CADPolylineDXF, HeavyPolylineGroups) {
  TLayer walls("Walls");
  auto p = Poly({{1, 2, 0}, {3, 4, 0}});
  p->Heavy = true;
  p->Handle = "30";
  p->SetLayer(&walls);
  p->Color = 0x2000000;  // ByBlock
  p->SetSegmentWidths(0, 1, 2);
  p->SetBulge(0, 0.5);
  const auto h = FreshHandles(3);
  const Groups expected = {
      {0, "POLYLINE"},     {5, "30"},        {330, "1F"},        {100, "AcDbEntity"}, {8, "Walls"},
      {62, "0"},           {100, "AcDb2dPolyline"}, {66, "1"},   {10, Real(0)},       {20, Real(0)},
      {30, Real(0)},       {70, "0"},
      {0, "VERTEX"},       {5, h[0]},        {330, "30"},        {100, "AcDbEntity"}, {8, "Walls"},
      {100, "AcDbVertex"}, {100, "AcDb2dVertex"}, {10, Real(1)}, {20, Real(2)},       {30, Real(0)},
      {40, Real(1)},       {41, Real(2)},    {42, Real(0.5)},    {70, "0"},
      {0, "VERTEX"},       {5, h[1]},        {330, "30"},        {100, "AcDbEntity"}, {8, "Walls"},
      {100, "AcDbVertex"}, {100, "AcDb2dVertex"}, {10, Real(3)}, {20, Real(4)},       {30, Real(0)},
      {70, "0"},
      {0, "SEQEND"},       {5, h[2]},        {330, "30"},        {100, "AcDbEntity"}, {8, "Walls"},
  };
  EXPECT_EQ(WriteOf(*p), expected);
}

TEST(CADPolylineDXF, HeavyPolylineInAnotherPlane) {
  // Normal -Z again: OCS vertices, the OCS elevation in group 30 and the
  // normal after the flags.
  auto p = Poly({{1, 2, 3}, {4, 5, 3}}, true);
  p->Heavy = true;
  p->Handle = "31";
  p->SetNormal({0, 0, -1});
  p->EditExtra().Thickness = 2;
  const Groups all = WriteOf(*p);
  const auto header = Records(all, "POLYLINE");
  ASSERT_EQ(header.size(), 1u);
  const Groups expectedTail = {{100, "AcDb2dPolyline"}, {66, "1"},   {10, Real(0)},    {20, Real(0)},
                               {30, Real(-3)},          {39, Real(2)}, {70, "1"},        {210, Real(0)},
                               {220, Real(0)},          {230, Real(-1)}};
  EXPECT_EQ(Groups(header[0].end() - 10, header[0].end()), expectedTail);
  const auto vertices = Records(all, "VERTEX");
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_EQ(ValueOf(vertices[0], 10), Real(-1));
  EXPECT_EQ(ValueOf(vertices[1], 10), Real(-4));
  EXPECT_EQ(ValueOf(vertices[1], 20), Real(5));
  EXPECT_EQ(ValueOf(vertices[1], 30), Real(0));
}

TEST(CADPolylineDXF, CurveFitPolylineFlagsAndTangents) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  p->SetTangent(0, -kPi / 2);
  p->ApplyCurveFit();
  ASSERT_TRUE(p->CurveFit);
  p->Handle = "40";
  const Groups all = WriteOf(*p);
  const auto header = Records(all, "POLYLINE");
  ASSERT_EQ(header.size(), 1u);
  const Groups expectedHeader = {{0, "POLYLINE"}, {5, "40"},         {330, "1F"},        {100, "AcDbEntity"},
                                 {8, "0"},        {100, "AcDb2dPolyline"}, {66, "1"},   {10, Real(0)},
                                 {20, Real(0)},   {30, Real(0)},     {70, "3"}};
  EXPECT_EQ(header[0], expectedHeader);
  // A whole VERTEX record: the fitted vertex 0 with its tangent straight down.
  const Groups vertex0 = {{0, "VERTEX"},         {5, ValueOf(Records(all, "VERTEX")[0], 5)},
                          {330, "40"},           {100, "AcDbEntity"},
                          {8, "0"},              {100, "AcDbVertex"},
                          {100, "AcDb2dVertex"}, {10, Real(0)},
                          {20, Real(0)},         {30, Real(0)},
                          {42, Real(p->Bulges[0])}, {70, "2"},
                          {50, Real(270)}};
  EXPECT_EQ(Records(all, "VERTEX")[0], vertex0);
  const auto vertices = Records(all, "VERTEX");
  ASSERT_EQ(vertices.size(), 8u);
  // Junctions (odd) are flagged 1; the fitted vertex with its own tangent 2,
  // with group 50 in degrees in [0, 360); the junction after it repeats it.
  const char* flags[] = {"2", "1", "0", "1", "0", "1", "0", "1"};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(ValueOf(vertices[i], 70), flags[i]) << i;
    EXPECT_EQ(Has(vertices[i], 50), i < 2) << i;
    EXPECT_EQ(Has(vertices[i], 42), std::fabs(p->Bulges[i]) > 1e-12) << i;
  }
  EXPECT_EQ(ValueOf(vertices[0], 50), Real(270));
  EXPECT_EQ(ValueOf(vertices[1], 50), Real(270));
  EXPECT_EQ(Records(all, "SEQEND").size(), 1u);
}

TEST(CADPolylineDXF, SplineFitPolylineVertices) {
  for (int type : {6, 5}) {
    auto p = Poly({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, true);
    p->SplineFlag = true;
    p->SplineType = type;
    p->Handle = "50";
    const Groups all = WriteOf(*p);
    const auto header = Records(all, "POLYLINE");
    ASSERT_EQ(header.size(), 1u);
    const Groups expectedHeader = {{0, "POLYLINE"},     {5, "50"},          {330, "1F"},  {100, "AcDbEntity"},
                                   {8, "0"},            {100, "AcDb2dPolyline"}, {66, "1"}, {10, Real(0)},
                                   {20, Real(0)},       {30, Real(0)},      {70, "5"},    {75, Int(type)}};
    EXPECT_EQ(header[0], expectedHeader);
    const auto seqend = Records(all, "SEQEND");
    ASSERT_EQ(seqend.size(), 1u);
    EXPECT_EQ(seqend[0],
              (Groups{{0, "SEQEND"}, {5, ValueOf(seqend[0], 5)}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}}));
    const auto vertices = Records(all, "VERTEX");
    // Vertex 0 of the frame, the 80 fitted points (the closed spline's
    // repeat left out), then frame vertices 1 to 3.
    ASSERT_EQ(vertices.size(), 1u + 80u + 3u) << type;
    TPoint3DArray fit;
    p->GetFitPoints(fit);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const bool frame = i == 0 || i > 80;
      const TPoint3D v = i == 0 ? p->Points[0] : (frame ? p->Points[i - 80] : fit[i - 1]);
      const Groups expected = {{0, "VERTEX"},        {5, vertices[i][1].second}, {330, "50"},
                               {100, "AcDbEntity"},  {8, "0"},                   {100, "AcDbVertex"},
                               {100, "AcDb2dVertex"}, {10, Real(v.X)},           {20, Real(v.Y)},
                               {30, Real(0)},        {70, frame ? "16" : "8"}};
      EXPECT_EQ(vertices[i], expected) << type << " " << i;
    }
  }
}

TEST(CADPolylineDXF, ChoiceOfForm) {
  struct Case {
    const char* Name;
    bool Heavy, Spline, CurveFit, Closed;
    int Vertices;
    const char* Type;
    const char* Flags;
  } cases[] = {
      {"plain", false, false, false, false, 3, "LWPOLYLINE", "0"},
      {"heavy open", true, false, false, false, 3, "POLYLINE", "0"},
      {"heavy closed", true, false, false, true, 3, "POLYLINE", "1"},
      {"heavy spline", true, true, false, false, 3, "POLYLINE", "4"},
      {"spline", false, true, false, true, 3, "POLYLINE", "5"},
      {"heavy spline, one vertex", true, true, false, false, 1, "POLYLINE", "0"},
      {"spline, one vertex", false, true, false, false, 1, "LWPOLYLINE", "0"},
      {"curve fit wins over spline", false, true, true, false, 3, "POLYLINE", "2"},
  };
  for (const Case& c : cases) {
    TCADPolyline p(nullptr);
    for (int i = 0; i < c.Vertices; ++i) p.AddVertex({static_cast<double>(i), i * 0.5, 0});
    p.Heavy = c.Heavy;
    p.SplineFlag = c.Spline;
    p.CurveFit = c.CurveFit;
    p.Closed = c.Closed;
    p.Handle = "60";
    p.EditExtra().XData = {"1001|APP"};
    const Groups all = WriteOf(p);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].second, c.Type) << c.Name;
    EXPECT_EQ(ValueOf(Records(all, c.Type)[0], 70), c.Flags) << c.Name;
    // The XData is written by the POLYLINE forms themselves, and only once.
    TCaptureWriter w;
    p.WriteXData(w);
    const bool polylineForm = std::string(c.Type) == "POLYLINE";
    EXPECT_EQ(w.Written.empty(), polylineForm) << c.Name;
    EXPECT_EQ(Has(all, 1001), polylineForm) << c.Name;
  }
}

TEST(CADPolylineDXF, PolylineWithoutHandleTakesAFreshOne) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  p->Heavy = true;
  const auto h = FreshHandles(5);
  const Groups all = WriteOf(*p);
  EXPECT_EQ(ValueOf(Records(all, "POLYLINE")[0], 5), h[0]);
  const auto vertices = Records(all, "VERTEX");
  ASSERT_EQ(vertices.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ValueOf(vertices[i], 5), h[i + 1]);
    EXPECT_EQ(ValueOf(vertices[i], 330), h[0]);
  }
  const auto seqend = Records(all, "SEQEND");
  ASSERT_EQ(seqend.size(), 1u);
  EXPECT_EQ(ValueOf(seqend[0], 5), h[4]);
  EXPECT_EQ(ValueOf(seqend[0], 330), h[0]);
  EXPECT_EQ(p->Handle, "");
}

TEST(CADPolylineDXF, XDataStandsBeforeTheFirstVertex) {
  auto p = Poly({{0, 0, 0}, {1, 0, 0}});
  p->Heavy = true;
  p->Handle = "70";
  p->EditExtra().XData = {"1001|APP", "1000|hello"};
  p->EditExtra().Name = "Kerb";
  const Groups all = WriteOf(*p);
  std::size_t firstVertex = 0;
  while (firstVertex < all.size() && all[firstVertex] != Group{0, "VERTEX"}) ++firstVertex;
  ASSERT_GE(firstVertex, 5u);
  const Groups before(all.begin() + static_cast<std::ptrdiff_t>(firstVertex) - 5,
                      all.begin() + static_cast<std::ptrdiff_t>(firstVertex));
  EXPECT_EQ(before, (Groups{{70, "0"}, {1001, "APP"}, {1000, "hello"}, {1001, "VELMO_NAME"}, {1000, "Kerb"}}));
}

TEST(CADPolylineDXF, InlineFillFollowsAsItsOwnHatch) {
  auto p = Poly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
  p->Handle = "80";
  const Groups plain = WriteOf(*p);
  EXPECT_TRUE(Records(plain, "HATCH").empty());
  p->EditExtra().FillVisible = true;
  for (bool heavy : {false, true}) {
    p->Heavy = heavy;
    const Groups all = WriteOf(*p);
    const auto hatch = Records(all, "HATCH");
    ASSERT_EQ(hatch.size(), 1u) << heavy;
    EXPECT_FALSE(ValueOf(hatch[0], 5).empty());
    EXPECT_NE(ValueOf(hatch[0], 5), "80");
    // The hatch comes after the whole polyline.
    std::size_t at = 0;
    while (all[at] != Group{0, "HATCH"}) ++at;
    EXPECT_EQ(all[0].second, heavy ? "POLYLINE" : "LWPOLYLINE");
    for (std::size_t i = at + 1; i < all.size(); ++i) EXPECT_NE(all[i].first == 0, true) << i;
  }
}

// --- The ezdxf oracle ---------------------------------------------------------------------------

// What a reader must find for one vertex.
struct TExpectedVertex {
  TPoint3D P;
  double StartWidth = 0, EndWidth = 0, Bulge = 0;
  int Flags = 0;
  double TangentDeg = std::numeric_limits<double>::quiet_NaN();
};

// The vertices a polyline's DXF records must give back, worked out from the
// polyline's own fields.
std::vector<TExpectedVertex> ExpectedVertices(TCADPolyline& P, bool& Heavy) {
  std::vector<TExpectedVertex> out;
  const int n = P.PointCount();
  P.EnsureBulges();
  P.EnsureWidths();
  Heavy = P.CurveFit || (P.Heavy && (!P.SplineFlag || n < 2));
  const bool spline = !Heavy && P.SplineFlag && n >= 2;
  if (spline) {
    TPoint3DArray fit;
    P.GetFitPoints(fit);
    out.push_back({P.Points[0], 0, 0, 0, 16});
    for (const TPoint3D& f : fit) out.push_back({f, 0, 0, 0, 8});
    for (int i = 1; i < n; ++i) out.push_back({P.Points[static_cast<std::size_t>(i)], 0, 0, 0, 16});
    return out;
  }
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    TExpectedVertex v{P.Points[k], P.StartWidths[k], P.EndWidths[k], P.Bulges[k]};
    if (Heavy) {
      v.Flags = (P.CurveFit && i % 2 == 1 ? 1 : 0) | (P.HasTangent(i) ? 2 : 0);
      double t = std::numeric_limits<double>::quiet_NaN();
      if (P.HasTangent(i))
        t = P.GetTangent(i);
      else if (i % 2 == 1 && P.HasTangent(i - 1))
        t = P.GetTangent(i - 1);
      if (!std::isnan(t)) v.TangentDeg = std::fmod(std::fmod(t * 180 / kPi, 360) + 360, 360);
    }
    out.push_back(v);
  }
  return out;
}

TEST(CADPolylineDXFOracle, EzdxfReadsAndAuditsEveryForm) {
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  TempDir dir;
  TEzdxfSkeleton skeleton;
  std::string log;
  ASSERT_TRUE(MakeEzdxfSkeleton(dir, "doc.layers.add('Walls')\n", skeleton, log)) << log;
  TLayer walls("Walls");
  std::vector<std::unique_ptr<TCADPolyline>> polys;

  // 1 plain, styled
  auto p = Poly({{0, 0, 0}, {10, 5, 0}, {12, -3, 0}});
  p->SetLayer(&walls);
  p->Color = 0x0000FF;
  p->EditExtra().CustomLinetype = "DASHED";
  p->LinetypeScale = 2;
  p->Lineweight = 50;
  polys.push_back(std::move(p));
  // 2 closed, constant width, bulges both ways, raised, thick, linetype generation
  p = Poly({{0, 0, 3}, {4, 0, 3}, {4, 4, 3}, {0, 4, 3}}, true);
  p->SetConstantWidth(0.5);
  p->Bulges = {0.5, -0.25, 0, 1};
  p->EditExtra().Thickness = 1.5;
  p->LinetypeGeneration = true;
  p->Color = 0x336699;
  polys.push_back(std::move(p));
  // 3 closed triangle with varying widths
  p = Poly({{1, 1, 0}, {6, 2, 0}, {3, 7, 0}}, true);
  p->SetSegmentWidths(0, 0, 1);
  p->SetSegmentWidths(1, 2, 2);
  p->SetSegmentWidths(2, 1, 0.5);
  p->Bulges = {0.2, 0, -0.7};
  polys.push_back(std::move(p));
  // 4 normal -Z at OCS elevation 4
  p = Poly({{1, 2, -4}, {5, 3, -4}, {2, 8, -4}});
  p->SetNormal({0, 0, -1});
  p->Bulges = {0.4, -0.3, 0};
  polys.push_back(std::move(p));
  // 5 tilted plane
  const TPoint3D tilt = VectorNormalize({0.6, 0, 0.8});
  p = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& o : {TPoint3D{0, 0, 2}, TPoint3D{3, 1, 2}, TPoint3D{5, -2, 2}}) p->AddVertex(OCSToWCS(o, tilt));
  p->SetNormal(tilt);
  p->Bulges = {-0.5, 0.3, 0};
  p->SetSegmentWidths(1, 0.25, 0.75);
  polys.push_back(std::move(p));
  // 6 heavy, open, raised, widths and bulges
  p = Poly({{0, 0, 2}, {3, 0, 2}, {3, 3, 2}, {6, 4, 2}});
  p->Heavy = true;
  p->SetSegmentWidths(0, 1, 2);
  p->SetSegmentWidths(2, 0.5, 0.5);
  p->Bulges = {0, 0.6, -0.2, 0};
  p->SetLayer(&walls);
  polys.push_back(std::move(p));
  // 7 heavy, closed, tilted
  const TPoint3D tilt2 = VectorNormalize({0, -0.6, 0.8});
  p = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& o : {TPoint3D{0, 0, -1}, TPoint3D{4, 0, -1}, TPoint3D{4, 3, -1}})
    p->AddVertex(OCSToWCS(o, tilt2));
  p->SetNormal(tilt2);
  p->Closed = true;
  p->Heavy = true;
  p->Bulges = {0.1, 0, 0.9};
  polys.push_back(std::move(p));
  // 8 curve fit, with a stored tangent
  p = Poly({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}, true);
  p->SetTangent(0, -kPi / 2);
  p->SetSegmentWidths(1, 0.2, 0.4);
  p->ApplyCurveFit();
  p->Color = 0x2000000;
  polys.push_back(std::move(p));
  // 9 spline fit, closed, few steps
  p = Poly({{0, 0, 1}, {6, 0, 1}, {6, 6, 1}, {0, 6, 1}}, true);
  p->SplineFlag = true;
  p->SplineSteps = 5;
  polys.push_back(std::move(p));
  // 10 spline fit, open, quadratic
  p = Poly({{0, 0, 0}, {2, 3, 0}, {5, 3, 0}, {7, 0, 0}, {9, 1, 0}});
  p->SplineFlag = true;
  p->SplineType = 5;
  p->SplineSteps = 4;
  polys.push_back(std::move(p));

  TMemoryStream records;
  TDXFAsciiWriter w(&records);
  w.VersionIndex = 6;
  std::int64_t next = skeleton.Seed;
  for (auto& e : polys) {
    e->Handle = velmo::Format("%X", {next++});
    e->EditExtra().OwnerHandle = skeleton.Owner;
  }
  // VERTEX and SEQEND records take handles above the entities'.
  w.SetHandSeed(next);
  for (auto& e : polys) {
    e->WriteDXF(w);
    e->WriteXData(w);
  }
  const std::string dxf = SpliceIntoSkeleton(skeleton, records.AsString(), w.HandleCounter + 1);
  ASSERT_FALSE(dxf.empty());
  const auto spliced = dir / "spliced.dxf";
  WriteFileText(spliced, dxf);

  const std::string read =
      EzdxfReadAndAuditPython() +
      "from ezdxf.math import Vec3\n"
      "def r(v):\n"
      "    return repr(float(v))\n"
      "for e in doc.modelspace():\n"
      "    t = e.dxftype()\n"
      "    d = e.dxf\n"
      "    x = d.get('extrusion', Vec3(0, 0, 1))\n"
      "    head = [t, d.handle, d.layer, str(d.get('color', 256)), str(d.get('true_color', -1)), str(d.flags),\n"
      "            r(d.get('thickness', 0.0)), r(x.x), r(x.y), r(x.z)]\n"
      "    if t == 'LWPOLYLINE':\n"
      "        cw = d.get('const_width', 0.0)\n"
      "        print('entity', *head, r(d.get('elevation', 0.0)), len(e))\n"
      "        for (px, py, sw, ew, b), w in zip(e.get_points('xyseb'), e.vertices_in_wcs()):\n"
      "            if sw == 0 and ew == 0:\n"
      "                sw = ew = cw\n"
      "            print('vertex', d.handle, r(w.x), r(w.y), r(w.z), r(sw), r(ew), r(b), 0, 'nan')\n"
      "    elif t == 'POLYLINE':\n"
      "        elev = d.elevation.z\n"
      "        ocs = e.ocs()\n"
      "        print('entity', *head, r(elev), len(e.vertices))\n"
      "        for v in e.vertices:\n"
      "            loc = v.dxf.location\n"
      "            w = ocs.to_wcs(Vec3(loc.x, loc.y, elev))\n"
      "            print('vertex', d.handle, r(w.x), r(w.y), r(w.z), r(v.dxf.get('start_width', 0.0)),\n"
      "                  r(v.dxf.get('end_width', 0.0)), r(v.dxf.get('bulge', 0.0)), v.dxf.flags,\n"
      "                  r(v.dxf.tangent) if v.dxf.hasattr('tangent') else 'nan')\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "read.py", read, spliced.string(), out)) << out;

  // No audit message about anything written here (handles from the seed up).
  for (const auto& line : TokenLines(out, "audit ")) {
    ASSERT_GE(line.size(), 2u);
    std::int64_t h = 0;
    const auto parsed = std::from_chars(line[1].data(), line[1].data() + line[1].size(), h, 16);
    EXPECT_FALSE(parsed.ec == std::errc() && h >= skeleton.Seed) << out;
  }

  const auto entities = TokenLines(out, "entity ");
  const auto vertexLines = TokenLines(out, "vertex ");
  ASSERT_EQ(entities.size(), polys.size()) << out;
  std::size_t vi = 0;
  for (std::size_t k = 0; k < polys.size(); ++k) {
    TCADPolyline& e = *polys[k];
    const auto& row = entities[k];
    ASSERT_EQ(row.size(), 13u) << k;
    bool heavy = false;
    const std::vector<TExpectedVertex> expected = ExpectedVertices(e, heavy);
    const bool polylineForm = heavy || (e.SplineFlag && e.PointCount() >= 2);
    EXPECT_EQ(row[1], polylineForm ? "POLYLINE" : "LWPOLYLINE") << k;
    EXPECT_EQ(row[2], e.Handle) << k;
    EXPECT_EQ(row[3], e.Layer ? e.Layer->Name : "0") << k;
    EXPECT_EQ(row[4], Int(DxfColorNumber(e.Color))) << k;
    const std::int64_t trueColour =
        (e.Color == ColorByLayer || e.Color == ColorByBlock)
            ? -1
            : ((e.Color & 0xFF) << 16) | (e.Color & 0xFF00) | ((e.Color >> 16) & 0xFF);
    EXPECT_EQ(row[5], velmo::IntToStr(trueColour)) << k;
    int flags = (e.Closed ? 1 : 0) | (e.LinetypeGeneration ? 128 : 0);
    if (e.CurveFit) flags |= 2;
    if (!heavy && polylineForm) flags |= 4;
    EXPECT_EQ(row[6], Int(flags)) << k;
    EXPECT_NEAR(ParsePythonNumber(row[7]), e.Extra().Thickness, 1e-12) << k;
    EXPECT_NEAR(ParsePythonNumber(row[8]), e.Normal.X, 1e-12) << k;
    EXPECT_NEAR(ParsePythonNumber(row[9]), e.Normal.Y, 1e-12) << k;
    EXPECT_NEAR(ParsePythonNumber(row[10]), e.Normal.Z, 1e-12) << k;
    EXPECT_NEAR(ParsePythonNumber(row[11]), WCSToOCS(e.Points[0], e.Normal).Z, 1e-9) << k;
    ASSERT_EQ(row[12], velmo::IntToStr(static_cast<std::int64_t>(expected.size()))) << k;
    for (const TExpectedVertex& v : expected) {
      ASSERT_LT(vi, vertexLines.size());
      const auto& vl = vertexLines[vi++];
      ASSERT_EQ(vl.size(), 10u);
      EXPECT_EQ(vl[1], e.Handle);
      const TPoint3D got{ParsePythonNumber(vl[2]), ParsePythonNumber(vl[3]), ParsePythonNumber(vl[4])};
      EXPECT_NEAR(got.X, v.P.X, 1e-9) << k << " vertex " << vi;
      EXPECT_NEAR(got.Y, v.P.Y, 1e-9) << k << " vertex " << vi;
      EXPECT_NEAR(got.Z, v.P.Z, 1e-9) << k << " vertex " << vi;
      EXPECT_NEAR(ParsePythonNumber(vl[5]), v.StartWidth, 1e-9) << k << " vertex " << vi;
      EXPECT_NEAR(ParsePythonNumber(vl[6]), v.EndWidth, 1e-9) << k << " vertex " << vi;
      EXPECT_NEAR(ParsePythonNumber(vl[7]), v.Bulge, 1e-9) << k << " vertex " << vi;
      EXPECT_EQ(vl[8], Int(v.Flags)) << k << " vertex " << vi;
      const double tangent = ParsePythonNumber(vl[9]);
      EXPECT_EQ(std::isnan(tangent), std::isnan(v.TangentDeg)) << k << " vertex " << vi;
      if (!std::isnan(tangent)) {
        EXPECT_NEAR(tangent, v.TangentDeg, 1e-9) << k << " vertex " << vi;
      }
    }
  }
  EXPECT_EQ(vi, vertexLines.size());
}

}  // namespace
