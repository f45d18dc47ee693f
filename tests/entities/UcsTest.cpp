// User coordinate systems: frame functions, the UCS state with its history
// and the named UCS table. Expected frames are worked out by hand from the
// cross products X x Y = Z (a x b = (ay bz - az by, az bx - ax bz,
// ax by - ay bx)).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/GeometryTestSupport.h"
#include "core/ObjectList.h"
#include "entities/Ucs.h"

using velmo::test::PointNear;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-12;

TUcsFrame Frame(const TPoint3D& O, const TPoint3D& X, const TPoint3D& Y, const TPoint3D& Z,
                const std::string& Name = "", int Ortho = 0) {
  TUcsFrame f;
  f.Origin = O;
  f.XAxis = X;
  f.YAxis = Y;
  f.ZAxis = Z;
  f.Name = Name;
  f.Ortho = Ortho;
  return f;
}

::testing::AssertionResult AxesNear(const TUcsFrame& F, const TPoint3D& X, const TPoint3D& Y, const TPoint3D& Z) {
  for (auto [a, e, n] : {std::tuple{F.XAxis, X, "X"}, std::tuple{F.YAxis, Y, "Y"}, std::tuple{F.ZAxis, Z, "Z"}}) {
    auto r = PointNear(a, e, 1e-12);
    if (!r) return r << " (" << n << " axis)";
  }
  return ::testing::AssertionSuccess();
}

// Turned 90 degrees about Z and moved to (10, 20, 0): X = world Y, Y = -world X.
const TUcsFrame kTurned = Frame({10, 20, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});

}  // namespace

// ---------------------------------------------------------------------------
// Frame tests
// ---------------------------------------------------------------------------

TEST(UcsFrame, DefaultIsTheWorldFrame) {
  TUcsFrame f = kTurned;
  f.Name = "x";
  f.Ortho = 4;
  InitWorldUcsFrame(f);
  EXPECT_EQ(f.Origin, (TPoint3D{0, 0, 0}));
  EXPECT_TRUE(AxesNear(f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Ortho, 0);
  EXPECT_TRUE(IsWorldUcsFrame(TUcsFrame{}));
}

TEST(UcsFrame, WorldPlanAndSameTolerances) {
  struct TCase {
    const char* what;
    TUcsFrame f;
    bool world, plan;
  };
  const TCase cases[] = {
      {"origin 1e-12", Frame({1e-12, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true, true},
      {"origin 2e-12", Frame({2e-12, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), false, true},
      {"named, kind 3", Frame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "Named", 3), true, true},
      {"Z tilted 1e-9", Frame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1e-9, 0, 1}), false, true},
      {"Z tilted 2e-9", Frame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2e-9, 0, 1}), false, false},
      {"turned about Z", kTurned, false, true},
      {"front", Frame({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}), false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(IsWorldUcsFrame(c.f), c.world) << c.what;
    EXPECT_EQ(IsPlanUcsFrame(c.f), c.plan) << c.what;
  }
  TUcsFrame a = kTurned, b = kTurned;
  b.Name = "other";
  b.Ortho = 2;
  EXPECT_TRUE(SameUcsFrame(a, b));  // name and kind ignored
  b.Origin.Z = 1e-12;
  EXPECT_TRUE(SameUcsFrame(a, b));
  b.Origin.Z = 3e-12;
  EXPECT_FALSE(SameUcsFrame(a, b));
}

TEST(UcsFrame, Conversions) {
  // (10, 25, 3) - origin = (0, 5, 3): along X (world Y) 5, along Y (-world X) 0.
  struct TCase {
    TPoint3D world, ucs;
  };
  const TCase cases[] = {
      {{10, 25, 3}, {5, 0, 3}},
      {{10, 20, 0}, {0, 0, 0}},
      {{7, 20, -1}, {0, 3, -1}},
      {{12, 24, 0}, {4, -2, 0}},
  };
  for (const TCase& c : cases) {
    TPoint3D r;
    WorldToUcs(r, kTurned, c.world);
    EXPECT_TRUE(PointNear(r, c.ucs, kTol));
    UcsToWorld(r, kTurned, c.ucs);
    EXPECT_TRUE(PointNear(r, c.world, kTol));
  }
  // Directions ignore the origin.
  TPoint3D d;
  UcsDirToWorld(d, kTurned, TPoint3D{1, 2, 3});
  EXPECT_TRUE(PointNear(d, TPoint3D{-2, 1, 3}, kTol));
  WorldDirToUcs(d, kTurned, TPoint3D{-2, 1, 3});
  EXPECT_TRUE(PointNear(d, TPoint3D{1, 2, 3}, kTol));
}

TEST(UcsFrame, XAngleAndHorizontalDirection) {
  struct TCase {
    double degrees;
    double horizontal;
  };
  const TCase cases[] = {{30, 330}, {-30, 30}, {0, 0}, {90, 270}, {180, 180}, {-90, 90}};
  for (const TCase& c : cases) {
    TUcsFrame f;
    MakeRotatedUcsFrame(f, TPoint3D{}, c.degrees * kPi / 180.0);
    EXPECT_NEAR(UcsFrameXAngle(f), c.degrees * kPi / 180.0, 1e-12) << c.degrees;
    EXPECT_NEAR(UcsHorizontalDirection(f), c.horizontal, 1e-9) << c.degrees;
  }
}

TEST(UcsFrame, RotatedFrame) {
  TUcsFrame f = kTurned;
  f.Name = "old";
  f.Ortho = 2;
  MakeRotatedUcsFrame(f, TPoint3D{1, 2, 3}, kPi / 2);
  EXPECT_EQ(f.Origin, (TPoint3D{1, 2, 3}));
  EXPECT_TRUE(AxesNear(f, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Ortho, 0);
}

TEST(UcsFrame, RotateAboutZKeepsTheKindAndClearsTheName) {
  // The front frame: X (1,0,0), Y (0,0,1), Z (0,-1,0). Turned 90 degrees:
  // X' = Y = (0,0,1), Y' = Z x X' = (0,-1,0) x (0,0,1) = (-1,0,0).
  const TUcsFrame front = Frame({5, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, "F", 3);
  TUcsFrame f;
  RotateUcsFrameAboutZ(f, front, kPi / 2);
  EXPECT_TRUE(AxesNear(f, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}));
  EXPECT_EQ(f.Origin, (TPoint3D{5, 0, 0}));
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Ortho, 3);
}

TEST(UcsFrame, RotateAboutXOrY) {
  struct TCase {
    int axis;
    TPoint3D x, y, z;
  };
  // About X by 90: Y' = Z, Z' = X x Y' = (1,0,0) x (0,0,1) = (0,-1,0).
  // About Y by 90: Z' = X, X' = Y x Z' = (0,1,0) x (1,0,0) = (0,0,-1).
  const TCase cases[] = {
      {0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {1, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {7, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // any axis other than 0 is Y
  };
  for (const TCase& c : cases) {
    TUcsFrame src;
    src.Name = "N";
    src.Ortho = 1;
    TUcsFrame f;
    RotateUcsFrameAboutAxis(f, src, c.axis, kPi / 2);
    EXPECT_TRUE(AxesNear(f, c.x, c.y, c.z)) << c.axis;
    EXPECT_EQ(f.Name, "");
    EXPECT_EQ(f.Ortho, 0);
  }
}

TEST(UcsFrame, ByXPoint) {
  TUcsFrame src;
  src.Name = "S";
  src.Ortho = 1;
  TUcsFrame f;
  // D = (0, 2, 5) less its Z part = (0, 2, 0); Y = Z x X = (0,0,1) x (0,1,0) = (-1,0,0).
  ASSERT_TRUE(MakeUcsFrameByXPoint(src, TPoint3D{1, 1, 0}, TPoint3D{1, 3, 5}, f));
  EXPECT_EQ(f.Origin, (TPoint3D{1, 1, 0}));
  EXPECT_TRUE(AxesNear(f, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Ortho, 0);
  // Straight up from the new origin: nothing left in the XY plane.
  EXPECT_FALSE(MakeUcsFrameByXPoint(src, TPoint3D{1, 1, 0}, TPoint3D{1, 1, 7}, f));
  EXPECT_TRUE(SameUcsFrame(f, src));
  EXPECT_EQ(f.Name, "S");
}

TEST(UcsFrame, FromThreePointsAndDirections) {
  struct TCase {
    const char* what;
    TPoint3D o, xp, yp;
    bool ok;
    TPoint3D x, y, z;
  };
  const TCase cases[] = {
      {"plan", {0, 0, 0}, {2, 0, 0}, {1, 3, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // X (0,0,1), Y (0,1,0): Z = (0,0,1) x (0,1,0) = (-1,0,0).
      {"side", {4, 0, 0}, {4, 0, 2}, {4, 5, 0}, true, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"collinear", {0, 0, 0}, {1, 1, 0}, {3, 3, 0}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"x on origin", {1, 1, 1}, {1, 1, 1}, {3, 3, 0}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y on origin", {1, 1, 1}, {2, 1, 1}, {1, 1, 1}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const TCase& c : cases) {
    TUcsFrame f = kTurned;
    EXPECT_EQ(MakeUcsFrameFrom3Points(c.o, c.xp, c.yp, f), c.ok) << c.what;
    EXPECT_TRUE(AxesNear(f, c.x, c.y, c.z)) << c.what;
    EXPECT_EQ(f.Origin, c.ok ? c.o : TPoint3D{}) << c.what;
    TUcsFrame g = kTurned;
    EXPECT_EQ(MakeUcsFrame(c.o, PointSub(c.xp, c.o), PointSub(c.yp, c.o), g), c.ok) << c.what;
    EXPECT_TRUE(SameUcsFrame(f, g)) << c.what;
  }
}

TEST(UcsFrame, FromZAxisFollowsTheArbitraryAxisRule) {
  TUcsFrame f;
  ASSERT_TRUE(MakeUcsFrameFromZAxis(TPoint3D{1, 2, 3}, TPoint3D{0, 0, 5}, f));
  EXPECT_EQ(f.Origin, (TPoint3D{1, 2, 3}));
  EXPECT_TRUE(AxesNear(f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  // N = (1,0,0) is not near the Z axis: X = (0,0,1) x N = (0,1,0), Y = N x X = (0,0,1).
  ASSERT_TRUE(MakeUcsFrameFromZAxis(TPoint3D{}, TPoint3D{3, 0, 0}, f));
  EXPECT_TRUE(AxesNear(f, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
  EXPECT_FALSE(MakeUcsFrameFromZAxis(TPoint3D{1, 2, 3}, TPoint3D{0, 0, 1e-11}, f));
  EXPECT_TRUE(IsWorldUcsFrame(f));
}

TEST(UcsFrame, OrthographicFrames) {
  struct TCase {
    int kind;
    TPoint3D x, y, z;
    int ortho;
  };
  const TCase cases[] = {
      {1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},   {2, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, 2},
      {3, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 3},  {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 4},
      {5, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, 5}, {6, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 6},
      {9, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},   {0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
  };
  TUcsFrame base;
  base.Name = "B";
  for (const TCase& c : cases) {
    TUcsFrame f;
    MakeOrthoUcsFrame(f, base, c.kind, 0.0);
    EXPECT_TRUE(AxesNear(f, c.x, c.y, c.z)) << c.kind;
    EXPECT_EQ(f.Ortho, c.ortho) << c.kind;
    EXPECT_EQ(f.Name, "") << c.kind;
  }
  // The depth runs along the new Z: Left has Z = (-1, 0, 0).
  TUcsFrame f;
  MakeOrthoUcsFrame(f, base, 5, 2.0);
  EXPECT_TRUE(PointNear(f.Origin, TPoint3D{-2, 0, 0}, kTol));
  // In the axes of a turned base: Front of kTurned has X = base X = (0,1,0),
  // Y = base Z = (0,0,1), Z = X x Y = (1,0,0).
  MakeOrthoUcsFrame(f, kTurned, 3, 1.0);
  EXPECT_TRUE(AxesNear(f, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
  EXPECT_TRUE(PointNear(f.Origin, TPoint3D{11, 20, 0}, kTol));
}

TEST(UcsFrame, SnapFrameKeepsNameAndKind) {
  TUcsFrame src = kTurned;
  src.Name = "N";
  src.Ortho = 1;
  TUcsFrame f;
  // The UCS point (2, 3): (10, 20) + 2 (0, 1) + 3 (-1, 0) = (7, 22).
  MakeSnapUcsFrame(f, src, TPoint2D{2, 3}, kPi / 2);
  EXPECT_TRUE(PointNear(f.Origin, TPoint3D{7, 22, 0}, kTol));
  // X' = Y of src = (-1, 0, 0); Y' = (0,0,1) x (-1,0,0) = (0,-1,0).
  EXPECT_TRUE(AxesNear(f, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}));
  EXPECT_EQ(f.Name, "N");
  EXPECT_EQ(f.Ortho, 1);
}

TEST(UcsFrame, ProjectToPlane) {
  TUcsFrame side;  // the plane x = elevation, Z = (1, 0, 0)
  ASSERT_TRUE(MakeUcsFrameFromZAxis(TPoint3D{}, TPoint3D{1, 0, 0}, side));
  struct TCase {
    const char* what;
    TUcsFrame f;
    TPoint3D p, dir;
    double elevation;
    TPoint3D expected;
  };
  const TCase cases[] = {
      {"straight down", TUcsFrame{}, {1, 2, 10}, {0, 0, 1}, 5, {1, 2, 5}},
      {"slanted", TUcsFrame{}, {1, 2, 10}, {1, 0, -1}, 5, {6, 2, 5}},  // t = (5 - 10) / -1
      {"parallel: the foot", TUcsFrame{}, {1, 2, 10}, {1, 0, 0}, 5, {1, 2, 5}},
      {"nearly parallel", TUcsFrame{}, {1, 2, 10}, {1, 0, 0.0009}, 0, {1, 2, 0}},
      {"side plane", side, {7, 1, 1}, {-1, 0, 0}, 2, {2, 1, 1}},
  };
  for (const TCase& c : cases) {
    TPoint3D r;
    ProjectToUcsPlane(r, c.f, c.p, c.dir, c.elevation);
    EXPECT_TRUE(PointNear(r, c.expected, 1e-12)) << c.what;
  }
}

TEST(UcsFrame, CoordinateContextDefaults) {
  TCoordInputContext c;
  c.Ucs = kTurned;
  c.AngBase = 90;
  c.AngDir = 1;
  c.AUnits = 4;
  InitCoordInputContext(c);
  EXPECT_TRUE(IsWorldUcsFrame(c.Ucs));
  EXPECT_EQ(c.AngBase, 0.0);
  EXPECT_EQ(c.AngDir, 0);
  EXPECT_EQ(c.AUnits, 0);
}

// ---------------------------------------------------------------------------
// UCS state
// ---------------------------------------------------------------------------

namespace {

TUcsFrame Numbered(int N) {
  TUcsFrame f;
  f.Origin = TPoint3D{static_cast<double>(N), 0, 0};
  return f;
}

}  // namespace

TEST(UcsState, ElevenPushesKeepTheLastTen) {
  TUcsState s;
  int events = 0;
  s.OnChange = [&](TUcsState* Sender) {
    EXPECT_EQ(Sender, &s);
    ++events;
  };
  for (int n = 1; n <= 11; ++n) s.SetCurrent(Numbered(n), true);
  EXPECT_EQ(events, 11);
  EXPECT_EQ(s.HistoryCount, 10);
  EXPECT_EQ(s.Current.Origin.X, 11);
  // The world frame pushed first is gone; index 0 is the frame current
  // before the last change.
  TUcsFrame f;
  for (int i = 0; i < 10; ++i) {
    s.GetHistoryFrame(f, i);
    EXPECT_EQ(f.Origin.X, 10 - i) << i;
  }
  for (int i : {-1, 10}) {
    s.GetHistoryFrame(f, i);
    EXPECT_TRUE(IsWorldUcsFrame(f)) << i;
  }
}

TEST(UcsState, PopAndSetWithoutHistory) {
  TUcsState s;
  int events = 0;
  s.OnChange = [&](TUcsState*) { ++events; };
  EXPECT_FALSE(s.PopPrevious());
  EXPECT_EQ(events, 0);

  s.SetCurrent(Numbered(1), true);
  s.SetCurrent(Numbered(1), true);   // an unchanged frame is pushed too
  s.SetCurrent(Numbered(2), false);  // no history
  EXPECT_EQ(s.HistoryCount, 2);
  EXPECT_EQ(events, 3);
  ASSERT_TRUE(s.PopPrevious());
  EXPECT_EQ(s.Current.Origin.X, 1);
  ASSERT_TRUE(s.PopPrevious());
  EXPECT_TRUE(IsWorldUcsFrame(s.Current));
  EXPECT_EQ(events, 5);
  EXPECT_FALSE(s.PopPrevious());
  EXPECT_EQ(events, 5);

  s.SetCurrent(Numbered(3), true);
  s.ClearHistory();
  EXPECT_EQ(s.HistoryCount, 0);
  EXPECT_EQ(events, 6);
}

TEST(UcsState, AssignCopiesWithoutEvents) {
  TUcsState a;
  a.SetCurrent(Numbered(1), true);
  a.SetCurrent(Numbered(2), true);
  TUcsState b;
  int events = 0;
  b.OnChange = [&](TUcsState*) { ++events; };
  b.Assign(a);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(static_cast<bool>(b.OnChange));  // kept, not copied
  EXPECT_EQ(b.Current.Origin.X, 2);
  EXPECT_EQ(b.HistoryCount, 2);
  TUcsFrame f;
  b.GetHistoryFrame(f, 0);
  EXPECT_EQ(f.Origin.X, 1);
}

// ---------------------------------------------------------------------------
// UCS table
// ---------------------------------------------------------------------------

TEST(UcsTable, ValidNames) {
  struct TCase {
    std::string name;
    bool valid;
  };
  const TCase cases[] = {
      {"Plan", true},
      {"  Plan  ", true},
      {"", false},
      {"   ", false},
      {"World", false},
      {"wORLD", false},
      {" WORLD ", false},
      {"Worlds", true},
      {"a,b", false},
      {"a=b", false},
      {"a`b", false},
      {"a<b", false},
      {"a>b", false},
      {"a/b", false},
      {"a\\b", false},
      {"a\"b", false},
      {"a:b", false},
      {"a;b", false},
      {"a?b", false},
      {"a*b", false},
      {"a|b", false},
      {"a b-c_d$1", true},
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
  };
  for (const TCase& c : cases) EXPECT_EQ(TUcsTable::IsValidName(c.name), c.valid) << "\"" << c.name << "\"";
}

TEST(UcsTable, SaveTrimsAndKeepsTheFirstSpelling) {
  TUcsTable t;
  ASSERT_TRUE(t.SaveFrame("  Site A ", kTurned));
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.GetItem(0)->Frame.Name, "Site A");
  EXPECT_EQ(t.GetItem(0)->Elevation, 0.0);
  t.GetItem(0)->Elevation = 4.5;
  t.GetItem(0)->Flags = 16;
  t.GetItem(0)->Handle = "2A";

  TUcsFrame front = Frame({1, 2, 3}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, "ignored", 3);
  ASSERT_TRUE(t.SaveFrame("SITE A", front));
  ASSERT_EQ(t.Count(), 1);
  const TUcsTableEntry* e = t.GetItem(0);
  EXPECT_EQ(e->Frame.Name, "Site A");
  EXPECT_TRUE(SameUcsFrame(e->Frame, front));
  EXPECT_EQ(e->Frame.Ortho, 3);
  EXPECT_EQ(e->Elevation, 4.5);
  EXPECT_EQ(e->Flags, 16);
  EXPECT_EQ(e->Handle, "2A");

  EXPECT_FALSE(t.SaveFrame("world", kTurned));
  EXPECT_EQ(t.Count(), 1);

  TUcsFrame f;
  ASSERT_TRUE(t.TryGetFrame(" site a", f));
  EXPECT_EQ(f.Name, "Site A");
  EXPECT_EQ(f.Ortho, 3);
  f = kTurned;
  EXPECT_FALSE(t.TryGetFrame("Nope", f));
  EXPECT_TRUE(IsWorldUcsFrame(f));
}

TEST(UcsTable, NewEntriesStartEmpty) {
  TUcsTableEntry e;
  EXPECT_EQ(e.Frame.XAxis, (TPoint3D{}));
  EXPECT_EQ(e.Frame.YAxis, (TPoint3D{}));
  EXPECT_EQ(e.Frame.ZAxis, (TPoint3D{}));
  EXPECT_EQ(e.Frame.Name, "");
  EXPECT_EQ(e.Elevation, 0.0);
  EXPECT_EQ(e.Flags, 0);
  EXPECT_EQ(e.Handle, "");
}

TEST(UcsTable, IndexRenameDelete) {
  TUcsTable t;
  ASSERT_TRUE(t.SaveFrame("One", kTurned));
  ASSERT_TRUE(t.SaveFrame("Two", TUcsFrame{}));
  EXPECT_EQ(t.IndexOf("two"), 1);
  EXPECT_EQ(t.IndexOf(" ONE "), 0);
  EXPECT_EQ(t.IndexOf("Three"), -1);

  EXPECT_TRUE(t.Rename("one", "ONE"));  // letter case only
  EXPECT_EQ(t.GetItem(0)->Frame.Name, "ONE");
  EXPECT_FALSE(t.Rename("ONE", "two"));  // another entry's name
  EXPECT_FALSE(t.Rename("ONE", "World"));
  EXPECT_FALSE(t.Rename("Three", "Four"));
  EXPECT_TRUE(t.Rename("ONE", "  Uno "));
  EXPECT_EQ(t.GetItem(0)->Frame.Name, "Uno");

  EXPECT_FALSE(t.Delete("One"));
  EXPECT_TRUE(t.Delete("UNO"));
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.GetItem(0)->Frame.Name, "Two");
  EXPECT_THROW(t.GetItem(1), EListError);
  EXPECT_THROW(t.GetItem(-1), EListError);
}

TEST(UcsTable, AssignCopiesEveryEntry) {
  TUcsTable a;
  ASSERT_TRUE(a.SaveFrame("One", kTurned));
  ASSERT_TRUE(a.SaveFrame("Two", TUcsFrame{}));
  a.GetItem(1)->Elevation = 3;
  a.GetItem(1)->Flags = 48;
  a.GetItem(1)->Handle = "FF";
  TUcsTable b;
  ASSERT_TRUE(b.SaveFrame("Old", TUcsFrame{}));
  b.Assign(a);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_NE(b.GetItem(0), a.GetItem(0));  // copies, not shared entries
  EXPECT_EQ(b.GetItem(0)->Frame.Name, "One");
  EXPECT_TRUE(SameUcsFrame(b.GetItem(0)->Frame, kTurned));
  EXPECT_EQ(b.GetItem(1)->Elevation, 3);
  EXPECT_EQ(b.GetItem(1)->Flags, 48);
  EXPECT_EQ(b.GetItem(1)->Handle, "FF");
  b.Clear();
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(a.Count(), 2);
}
