// Groups, layer states, named views, viewport configurations and the VIEW
// record conversions.
#include "entities/CADDrawingVarsTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/DXFStream.h"

namespace {

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------

TEST(CADGroup, DefaultsAndMembers) {
  TCADGroup G("Doors");
  EXPECT_EQ(G.Name, "Doors");
  EXPECT_EQ(G.Owner, nullptr);
  EXPECT_EQ(G.Description, "");
  EXPECT_TRUE(G.Selectable);
  EXPECT_FALSE(G.Unnamed);
  EXPECT_EQ(G.MemberCount(), 0);

  G.AddMember("1A");
  G.AddMember("1a");  // the same handle in other case: ignored
  G.AddMember("");    // empty: ignored
  G.AddMember("2B");
  ASSERT_EQ(G.MemberCount(), 2);
  EXPECT_EQ(G.GetMemberHandle(0), "1A");
  EXPECT_EQ(G.GetMemberHandle(1), "2B");
  EXPECT_EQ(G.GetMemberHandle(2), "");
  EXPECT_TRUE(G.HasMember("2b"));
  EXPECT_FALSE(G.HasMember("3C"));

  G.DeleteMember(5);  // outside: ignored
  G.DeleteMember(-1);
  EXPECT_EQ(G.MemberCount(), 2);
  G.DeleteMember(0);
  ASSERT_EQ(G.MemberCount(), 1);
  EXPECT_EQ(G.GetMemberHandle(0), "2B");
  G.ClearMembers();
  EXPECT_EQ(G.MemberCount(), 0);
}

TEST(CADGroup, AssignCopiesEverythingButTheOwner) {
  TCADGroupList List;
  TCADGroup* Target = List.Add("Target");
  TCADGroup Source("Src");
  Source.Description = "d";
  Source.Selectable = false;
  Source.Unnamed = true;
  Source.AddMember("A1");
  Source.AddMember("B2");
  Target->Assign(Source);
  EXPECT_EQ(Target->Name, "Src");
  EXPECT_EQ(Target->Description, "d");
  EXPECT_FALSE(Target->Selectable);
  EXPECT_TRUE(Target->Unnamed);
  EXPECT_EQ(Target->Members, (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(Target->Owner, &List);
}

TEST(CADGroupList, AddFindDeleteAndOutOfRange) {
  TCADGroupList L;
  TCADGroup* A = L.Add("Alpha");
  TCADGroup* B = L.Add("alpha");  // duplicates are not refused
  L.Add("Beta");
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(A->Owner, &L);
  EXPECT_EQ(L.IndexOf("ALPHA"), 0);  // the first of equal names
  EXPECT_EQ(L.IndexOf("beta"), 2);
  EXPECT_EQ(L.IndexOf("Gamma"), -1);
  EXPECT_EQ(L.Find("Gamma"), nullptr);
  EXPECT_EQ(L.Get(3), nullptr);
  EXPECT_EQ(L.Get(-1), nullptr);

  L.Delete(7);  // outside: ignored
  EXPECT_EQ(L.Count(), 3);
  L.Delete(0);
  EXPECT_EQ(L.Find("ALPHA"), B);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(CADGroupList, NextAnonymousName) {
  struct Case {
    std::vector<std::string> names;
    std::string expected;
  } cases[] = {
      {{}, "*A1"},
      {{"Doors", "*B9", "*A"}, "*A1"},          // no name of the anonymous form
      {{"*A3", "*a7", "*AX"}, "*A8"},           // "*AX" reads as 0
      {{"*A12", "x", "*A2"}, "*A13"},
  };
  for (const Case& c : cases) {
    TCADGroupList L;
    for (const std::string& n : c.names) L.Add(n);
    EXPECT_EQ(L.NextAnonymousName(), c.expected) << testing::PrintToString(c.names);
  }
}

TEST(CADGroupList, GroupsOfAHandleComeInListOrder) {
  TCADGroupList L;
  TCADGroup* G0 = L.Add("Z-last-by-name");
  TCADGroup* G1 = L.Add("Other");
  TCADGroup* G2 = L.Add("A-first-by-name");
  TCADGroup* G3 = L.Add("M");
  // The handle is written in a different case in each group, so that the
  // index (ordered by handle alone) holds them in whatever order.
  G3->AddMember("ff");
  G2->AddMember("FF");
  G0->AddMember("Ff");
  G1->AddMember("10");

  std::vector<TCADGroup*> R{G1};  // emptied first
  L.GetGroupsOfHandle("fF", R);
  EXPECT_EQ(R, (std::vector<TCADGroup*>{G0, G2, G3}));

  L.GetGroupsOfHandle("99", R);
  EXPECT_TRUE(R.empty());
  L.GetGroupsOfHandle("", R);
  EXPECT_TRUE(R.empty());
}

TEST(CADGroupList, ChangesDropTheHandleIndex) {
  TCADGroupList L;
  TCADGroup* G = L.Add("G");
  G->AddMember("1");
  std::vector<TCADGroup*> R;
  L.GetGroupsOfHandle("1", R);
  ASSERT_NE(L.HandleIndex, nullptr);

  struct Step {
    const char* what;
    std::function<void()> change;
    const char* handle;
    std::size_t groups;  // groups of the handle after the change
  } steps[] = {
      {"member added", [&] { G->AddMember("2"); }, "2", 1},
      {"group added", [&] { L.Add("H")->AddMember("2"); }, "2", 2},
      {"member deleted", [&] { G->DeleteMember(1); }, "2", 1},
      {"group deleted", [&] { L.Delete(1); }, "2", 0},
      {"members cleared", [&] { G->ClearMembers(); }, "1", 0},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(L.HandleIndex, nullptr) << s.what;
    L.GetGroupsOfHandle(s.handle, R);
    EXPECT_EQ(R.size(), s.groups) << s.what;
    EXPECT_NE(L.HandleIndex, nullptr) << s.what;
  }
}

TEST(CADGroupList, AssignMakesAnIndependentCopy) {
  TCADGroupList Src;
  TCADGroup* A = Src.Add("A");
  A->AddMember("1");
  A->Description = "first";
  Src.Add("B")->Selectable = false;

  TCADGroupList Dst;
  Dst.Add("Old");
  Dst.Assign(Src);
  ASSERT_EQ(Dst.Count(), 2);
  EXPECT_EQ(Dst.Get(0)->Name, "A");
  EXPECT_EQ(Dst.Get(0)->Description, "first");
  EXPECT_EQ(Dst.Get(0)->Members, (std::vector<std::string>{"1"}));
  EXPECT_FALSE(Dst.Get(1)->Selectable);
  EXPECT_EQ(Dst.Get(0)->Owner, &Dst);
  EXPECT_NE(Dst.Get(0), A);
  A->AddMember("2");
  EXPECT_EQ(Dst.Get(0)->MemberCount(), 1);
}

// ---------------------------------------------------------------------------
// Layer states
// ---------------------------------------------------------------------------

TEST(CADLayerState, CreateAssignAndLayerLookup) {
  TCADLayerState S("Plot");
  EXPECT_EQ(S.Mask, 0xFFFF);
  EXPECT_TRUE(S.Layers.empty());

  TCADLayerState Src("Src");
  Src.Description = "desc";
  Src.CurrentLayer = "Walls";
  Src.Mask = 5;
  TCADLayerStateLayer L1;
  L1.Name = "Walls";
  L1.Color = 0xFF;
  L1.NewVpFrozen = true;
  TCADLayerStateLayer L2;
  L2.Name = "Doors";
  Src.Layers = {L1, L2};
  S.Assign(Src);
  EXPECT_EQ(S.Name, "Src");
  EXPECT_EQ(S.Description, "desc");
  EXPECT_EQ(S.CurrentLayer, "Walls");
  EXPECT_EQ(S.Mask, 5);
  EXPECT_EQ(S.Layers, Src.Layers);
  EXPECT_EQ(S.IndexOfLayer("DOORS"), 1);
  EXPECT_EQ(S.IndexOfLayer("Roof"), -1);
}

TEST(CADLayerStateList, Operations) {
  TCADLayerStateList L;
  L.Add("One")->Mask = 1;
  L.Add("Two");
  L.Add("one");  // not refused
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(L.IndexOf("ONE"), 0);
  EXPECT_EQ(L.Find("two"), L.Get(1));
  EXPECT_EQ(L.Find("three"), nullptr);
  EXPECT_EQ(L.Get(3), nullptr);
  L.Delete(-2);
  L.Delete(3);
  ASSERT_EQ(L.Count(), 3);

  TCADLayerStateList Copy;
  Copy.Add("x");
  Copy.Assign(L);
  ASSERT_EQ(Copy.Count(), 3);
  EXPECT_EQ(Copy.Get(0)->Mask, 1);
  EXPECT_NE(Copy.Get(0), L.Get(0));

  L.Delete(0);
  EXPECT_EQ(L.IndexOf("one"), 1);  // the later "one"
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(Copy.Count(), 3);
}

// ---------------------------------------------------------------------------
// Named views
// ---------------------------------------------------------------------------

TEST(CADNamedViewList, AddReplaceDeleteAndLookups) {
  TCADNamedViewList L;
  EXPECT_EQ(L.Add("FRONT", false, 1, 2, 30, 20, 0.5), 0);
  EXPECT_EQ(L.Add("Top", true, 0, 0, 10, 10, 0), 1);

  TCADNamedView V;
  V.Name = "Front";
  V.Width = 99;
  EXPECT_EQ(L.AddOrReplace(V), 0);  // overwrites "FRONT"
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.Views[0].Name, "Front");
  EXPECT_EQ(L.Views[0].Width, 99);
  EXPECT_EQ(L.Views[0].CenterX, 0);  // the whole record is replaced

  TCADNamedView Got;
  ASSERT_TRUE(L.GetView(1, Got));
  EXPECT_EQ(Got.Name, "Top");
  EXPECT_TRUE(Got.PaperSpace);
  EXPECT_EQ(Got.Height, 10);
  EXPECT_FALSE(Got.HasCamera);
  EXPECT_FALSE(L.GetView(2, Got));
  EXPECT_EQ(Got, TCADNamedView{});

  EXPECT_EQ(L.IndexOf("top"), 1);
  EXPECT_EQ(L.IndexOf("Left"), -1);
  L.Delete(5);
  EXPECT_EQ(L.Count(), 2);
  L.Delete(0);
  ASSERT_EQ(L.Count(), 1);
  EXPECT_EQ(L.Views[0].Name, "Top");

  TCADNamedViewArray All;
  L.GetAll(All);
  EXPECT_EQ(All, L.Views);
  All.push_back(V);
  L.SetAll(All);
  EXPECT_EQ(L.Count(), 2);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
}

TEST(CADNamedViewList, SettersAnswerFalseForAMissingView) {
  TCADNamedViewList L;
  L.Add("V", false, 0, 0, 1, 1, 0);
  EXPECT_FALSE(L.SetCategory("W", "x"));
  EXPECT_FALSE(L.SetViewUcs("W", {}, {}, {}, 0, 0));
  EXPECT_FALSE(L.SetViewCamera("W", {0, -1, 0}, {}, 0, 0, 50, false));
  EXPECT_FALSE(L.SetViewRenderMode("W", 1));

  EXPECT_TRUE(L.SetCategory("v", "Sections"));
  EXPECT_TRUE(L.SetViewUcs("V", {1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, 2, 4.5));
  const TCADNamedView& V = L.Views[0];
  EXPECT_EQ(V.Category, "Sections");
  EXPECT_TRUE(V.HasUcs);
  EXPECT_EQ(V.UcsOrigin, (TPoint3D{1, 2, 3}));
  EXPECT_EQ(V.UcsXAxis, (TPoint3D{0, 1, 0}));
  EXPECT_EQ(V.UcsYAxis, (TPoint3D{-1, 0, 0}));
  EXPECT_EQ(V.UcsOrthoType, 2);
  EXPECT_EQ(V.UcsElevation, 4.5);
}

TEST(CADNamedViewList, RenderModeSetsTheVisualStyle) {
  TCADNamedViewList L;
  L.Add("V", false, 0, 0, 1, 1, 0);
  ASSERT_TRUE(L.SetViewRenderMode("V", 4));
  EXPECT_TRUE(L.Views[0].HasVisualStyle);
  EXPECT_EQ(L.Views[0].VisualStyle, 3);
  ASSERT_TRUE(L.SetViewRenderMode("V", 0));  // no visual style: the flag goes, the code stays
  EXPECT_FALSE(L.Views[0].HasVisualStyle);
  EXPECT_EQ(L.Views[0].VisualStyle, 3);
}

TEST(CADNamedViewList, CameraFromDxfViewData) {
  struct Case {
    const char* what;
    TPoint3D direction;
    double twist;
    TPoint3D target;
    double cx, cy;
    bool hasCamera;
    double azimuth, elevation;
    TPoint3D camTarget;
  } cases[] = {
      // Looking along -Y: view X is (1,0,0), view Y = d x X = (0,0,1).
      {"front", {0, -5, 0}, 0.0, {10, 20, 30}, 2, 3, true, 0, 0, {12, 20, 33}},
      // Twisted by 90 degrees: X' = -Y = (0,0,-1), Y' = X = (1,0,0).
      {"front twisted", {0, -1, 0}, std::numbers::pi / 2, {10, 20, 30}, 2, 3, true, 0, 0, {13, 20, 28}},
      // Looking up: X is (1,0,0), Y = (0,0,-1) x (1,0,0) = (0,-1,0).
      {"from below", {0, 0, -2}, 0.0, {0, 0, 0}, 2, 3, true, 0, -90, {2, -3, 0}},
      // From +X: view X = (-0/1, 1/1, 0) = (0,1,0); Y = (1,0,0) x (0,1,0) = (0,0,1).
      {"right", {1, 0, 0}, 0.0, {0, 0, 0}, 4, 5, true, 90, 0, {0, 4, 5}},
  };
  for (const Case& c : cases) {
    TCADNamedViewList L;
    L.Add("V", false, 0, 0, 1, 1, c.twist);
    ASSERT_TRUE(L.SetViewCamera("v", c.direction, c.target, c.cx, c.cy, 35, true)) << c.what;
    const TCADNamedView& V = L.Views[0];
    EXPECT_EQ(V.HasCamera, c.hasCamera) << c.what;
    EXPECT_NEAR(V.CamAzimuth, c.azimuth, 1e-9) << c.what;
    EXPECT_NEAR(V.CamElevation, c.elevation, 1e-9) << c.what;
    EXPECT_NEAR(V.CamTarget.X, c.camTarget.X, 1e-9) << c.what;
    EXPECT_NEAR(V.CamTarget.Y, c.camTarget.Y, 1e-9) << c.what;
    EXPECT_NEAR(V.CamTarget.Z, c.camTarget.Z, 1e-9) << c.what;
    EXPECT_EQ(V.CenterX, V.CamTarget.X) << c.what;
    EXPECT_EQ(V.CenterY, V.CamTarget.Y) << c.what;
    EXPECT_EQ(V.LensLength, 35) << c.what;
    EXPECT_TRUE(V.Perspective) << c.what;
  }
}

TEST(CADNamedViewList, PlanAndZeroDirectionsKeepTheCamera) {
  for (const TPoint3D d : {TPoint3D{0, 0, 5}, TPoint3D{0, 0, 0}}) {
    TCADNamedViewList L;
    L.Add("V", false, 7, 8, 1, 1, 0);
    ASSERT_TRUE(L.SetViewCamera("V", d, {1, 1, 1}, 3, 3, 80, true));
    const TCADNamedView& V = L.Views[0];
    EXPECT_FALSE(V.HasCamera);
    EXPECT_EQ(V.LensLength, 80);
    EXPECT_TRUE(V.Perspective);
    EXPECT_EQ(V.CenterX, 7);
    EXPECT_EQ(V.CenterY, 8);
  }
}

// ---------------------------------------------------------------------------
// Viewport configurations
// ---------------------------------------------------------------------------

TEST(CADVPortConfigList, AddReplacesByNameAndDeleteIgnoresBadIndexes) {
  TCADVPortConfigList L;
  const TCADVPortTiles Two{{0, 0, 0.5, 1, 1, 2, 3, 0}, {0.5, 0, 1, 1, 4, 5, 6, 0.25}};
  const TCADVPortTiles One{{0, 0, 1, 1, 0, 0, 10, 0}};
  EXPECT_EQ(L.Add("*Active", Two), 0);
  EXPECT_EQ(L.Add("Split", One), 1);
  EXPECT_EQ(L.Add("*ACTIVE", One), 0);
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.Configs[0].Name, "*ACTIVE");
  EXPECT_EQ(L.Configs[0].Tiles, One);

  TCADVPortConfig C;
  EXPECT_TRUE(L.GetConfig(1, C));
  EXPECT_EQ(C.Name, "Split");
  EXPECT_FALSE(L.GetConfig(2, C));
  EXPECT_EQ(C, TCADVPortConfig{});
  EXPECT_EQ(L.IndexOf("split"), 1);
  EXPECT_EQ(L.IndexOf("none"), -1);

  L.Delete(2);
  L.Delete(-1);
  EXPECT_EQ(L.Count(), 2);
  L.Delete(0);
  ASSERT_EQ(L.Count(), 1);
  EXPECT_EQ(L.Configs[0].Name, "Split");
}

// ---------------------------------------------------------------------------
// VIEW conversions
// ---------------------------------------------------------------------------

TEST(ViewDxf, VisualStyleAndRenderModeTables) {
  const std::pair<int, int> toRender[] = {{-5, 0}, {-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4},
                                          {4, 6},  {5, 6},  {6, 4}, {7, 0}, {99, 0}};
  for (auto [style, mode] : toRender) EXPECT_EQ(VisualStyleToRenderMode(style), mode) << style;
  const std::pair<int, int> toStyle[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, -1}, {-1, -1}};
  for (auto [mode, style] : toStyle) EXPECT_EQ(RenderModeToVisualStyle(mode), style) << mode;
}

TEST(ViewDxf, DirectionToAzimuthElevation) {
  struct Case {
    TPoint3D d;
    double az, el;
  } cases[] = {
      {{0, -1, 0}, 0, 0},   {{1, 0, 0}, 90, 0},    {{0, 1, 0}, 180, 0}, {{-1, 0, 0}, 270, 0},
      {{0, 0, -1}, 0, -90}, {{0, 0, 3}, 0, 90},    {{0, 0, 0}, 0, 90},
      {{1, -1, 0}, 45, 0},  // atan2(1, 1)
      {{0, -1, 1}, 0, 45},  // atan2(1, 1)
  };
  for (const Case& c : cases) {
    double az = -1, el = -1;
    DirectionToAzimuthElevation(c.d, az, el);
    EXPECT_NEAR(az, c.az, 1e-12) << c.d.X << "," << c.d.Y << "," << c.d.Z;
    EXPECT_NEAR(el, c.el, 1e-12) << c.d.X << "," << c.d.Y << "," << c.d.Z;
  }
}

TEST(ViewDxf, CameraDirectionInvertsTheAngles) {
  const TPoint3D d0 = CameraDirection(0, 0);
  EXPECT_NEAR(d0.X, 0, 1e-15);
  EXPECT_NEAR(d0.Y, -1, 1e-15);
  EXPECT_NEAR(d0.Z, 0, 1e-15);
  for (double az : {10.0, 135.0, 250.0, 359.0})
    for (double el : {-60.0, 0.0, 30.0}) {
      double a = 0, e = 0;
      DirectionToAzimuthElevation(CameraDirection(az, el), a, e);
      EXPECT_NEAR(a, az, 1e-9);
      EXPECT_NEAR(e, el, 1e-9);
    }
}

using Groups = std::vector<std::pair<int, std::string>>;

class TCaptureWriter : public TDXFWriter {
 public:
  TCaptureWriter() : TDXFWriter(nullptr) {}
  Groups Written;
  void WriteString(std::int32_t Code, std::string_view Value) override {
    Written.emplace_back(Code, std::string(Value));
  }
  void WriteSignature() override {}
};

TEST(ViewDxf, BodyOfAViewWithoutCamera) {
  TCADNamedView V;
  V.Name = "Plan";
  V.CenterX = 5;
  V.CenterY = 6.5;
  V.Width = 40;
  V.Height = 30;
  V.Twist = std::numbers::pi / 2;  // written as 90 degrees
  TCaptureWriter W;
  WriteViewDxfBody(W, V, false);
  const Groups Expected = {{10, "5"},  {20, "6.5"}, {41, "40"}, {11, "0"}, {21, "0"},  {31, "1"},
                           {12, "0"},  {22, "0"},   {32, "0"},  {42, "50"}, {43, "0"}, {44, "0"},
                           {50, "90"}, {71, "0"},   {281, "0"}};
  EXPECT_EQ(W.Written, Expected);
}

TEST(ViewDxf, BodyOfACameraView) {
  TCADNamedView V;
  V.CenterX = 5;  // not written: the camera's centre is (0, 0)
  V.CenterY = 6;
  V.Width = 12.25;
  V.HasCamera = true;
  V.CamAzimuth = 0;  // direction (sin 0 cos 0, -cos 0 cos 0, sin 0) = (0, -1, 0)
  V.CamElevation = 0;
  V.CamTarget = {1, 2, 3};
  V.LensLength = 35;
  V.Perspective = true;
  V.HasVisualStyle = true;
  V.VisualStyle = 2;  // render mode 3
  const Groups Body = {{10, "0"},  {20, "0"},  {41, "12.25"}, {11, "0"},  {21, "-1"}, {31, "0"},
                       {12, "1"},  {22, "2"},  {32, "3"},     {42, "35"}, {43, "0"},  {44, "0"},
                       {50, "0"},  {71, "1"}};
  TCaptureWriter W;
  WriteViewDxfBody(W, V, false);
  Groups Expected = Body;
  Expected.emplace_back(281, "3");
  EXPECT_EQ(W.Written, Expected);

  TCaptureWriter Omit;
  WriteViewDxfBody(Omit, V, true);
  EXPECT_EQ(Omit.Written, Body);
}

TEST(ViewDxf, DataOfViews) {
  TCADNamedView V;
  V.CenterX = 3;
  V.CenterY = 4;
  TPoint3D D, T{9, 9, 9};
  double cx = 0, cy = 0;
  std::int32_t mode = -7;
  GetViewDxfData(V, D, T, cx, cy, mode);
  EXPECT_EQ(D, (TPoint3D{0, 0, 1}));
  EXPECT_EQ(T, (TPoint3D{0, 0, 0}));
  EXPECT_EQ(cx, 3);
  EXPECT_EQ(cy, 4);
  EXPECT_EQ(mode, 0);

  V.HasVisualStyle = true;
  V.VisualStyle = 5;
  GetViewDxfData(V, D, T, cx, cy, mode);
  EXPECT_EQ(mode, 6);
}

}  // namespace
