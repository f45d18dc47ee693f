// The entity base class: defaults, vertices, attributes, XData and hyperlink,
// dependency links, transforms and annotative representations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "DrawObjectTestSupport.h"
#include "core/GeometryTestSupport.h"
#include "entities/CADAnnoScale.h"
#include "entities/Layer.h"

using velmo::test::PointNear;
using velmo::test::TTestEntity;

namespace {

TEST(DrawObject, NewEntityHasTheDocumentedDefaults) {
  TTestEntity e;
  EXPECT_EQ(e.Owner, nullptr);
  EXPECT_EQ(e.Color, 0x1000000);
  EXPECT_EQ(e.LineType, ltByLayer);
  EXPECT_EQ(e.LinetypeScale, 1.0);
  EXPECT_EQ(e.Extra().Thickness, 0.0);
  EXPECT_EQ(e.Lineweight, -1);
  EXPECT_TRUE(e.InExtents);
  EXPECT_FALSE(e.Selected);
  EXPECT_FALSE(e.Hidden);
  EXPECT_EQ(e.ObjectMatrix(), IdentityMatrix);
  EXPECT_EQ(e.Extra().FillPatternName, "SOLID");
  EXPECT_EQ(e.Extra().FillScale, 1.0);
  EXPECT_EQ(e.Extra().FillAlpha, 255);
  EXPECT_TRUE(e.Extra().FillTranspByLayer);
  EXPECT_FALSE(e.Extra().FillVisible);
  EXPECT_EQ(e.Extra().FillColor, 0x1000000);
  EXPECT_EQ(e.Extra().FillBgColor, -1);
  EXPECT_EQ(e.PointStyle, psCrossCircle);
  EXPECT_EQ(e.PointSize, 0.15);
  EXPECT_TRUE(e.Extra().XData.empty());
  EXPECT_TRUE(BoxIsEmpty(e.Bounds));
  EXPECT_EQ(e.Bounds.MinX, std::numeric_limits<double>::max());
  EXPECT_EQ(e.Bounds.MaxX, -std::numeric_limits<double>::max());
  EXPECT_EQ(e.Extra().References, nullptr);
  EXPECT_EQ(e.Extra().Reactors, nullptr);
  EXPECT_EQ(e.Extra().AnnoReps, nullptr);
  EXPECT_EQ(e.ModCount, 0);
  EXPECT_EQ(e.ReferenceCount(), 0);
  EXPECT_EQ(e.ReferencedByCount(), 0);
}

TEST(DrawObject, SetLinetypeScaleClampsToItsRange) {
  struct Case {
    double In, Stored;
  } cases[] = {{0.0, 0.0001}, {-3.0, 0.0001}, {1e12, 1e9}, {2.5, 2.5}, {0.0001, 0.0001}, {1e9, 1e9}};
  for (const Case& c : cases) {
    TTestEntity e;
    e.SetLinetypeScale(c.In);
    EXPECT_EQ(e.LinetypeScale, c.Stored) << c.In;
  }
}

TEST(DrawObject, OwnerHandleDefaultsToModelSpaceRecord) {
  TTestEntity e;
  EXPECT_EQ(e.GetOwnerHandle(), "1F");
  e.EditExtra().OwnerHandle = "2A";
  EXPECT_EQ(e.GetOwnerHandle(), "2A");
}

TEST(DrawObject, FillTransparencyAndPointDisplay) {
  TTestEntity e;
  e.SetFillTransparency(100);
  EXPECT_EQ(e.Extra().FillAlpha, 100);
  EXPECT_FALSE(e.Extra().FillTranspByLayer);
  e.SetPointDisplay(psX, 2.5);
  EXPECT_EQ(e.PointStyle, psX);
  EXPECT_EQ(e.PointSize, 2.5);
}

// --- Vertices -------------------------------------------------------------------------

TEST(DrawObject, VertexAccessOutOfRange) {
  TTestEntity e;
  e.AddPoint({1, 2, 3});
  e.AddPoint({-4, 5, 6});
  ASSERT_EQ(e.PointCount(), 2);
  EXPECT_EQ(e.GetPoint(1), (TPoint3D{-4, 5, 6}));
  for (int bad : {-1, 2, 100}) EXPECT_EQ(e.GetPoint(bad), TPoint3D{}) << bad;
  // AddPoint grows the bounds without notifying.
  EXPECT_EQ(e.Bounds, (TBoundingBox{-4, 2, 3, 1, 5, 6}));
  const int mod = e.ModCount;
  const int stamp = e.ChangeStamp;
  e.SetPoint(2, {9, 9, 9});
  e.SetPoint(-1, {9, 9, 9});
  EXPECT_EQ(e.ModCount, mod);
  EXPECT_EQ(e.ChangeStamp, stamp);
  EXPECT_EQ(e.PointCount(), 2);
}

TEST(DrawObject, SetPointUpdatesBoundsModCountAndReactors) {
  TTestEntity src, dep;
  src.AddPoint({0, 0, 0});
  src.AddPoint({1, 1, 0});
  dep.AddReference(&src);
  const int mod = src.ModCount;
  src.SetPoint(1, {10, -2, 0});
  EXPECT_GT(src.ModCount, mod);
  EXPECT_EQ(src.Bounds, (TBoundingBox{0, -2, 0, 10, 0, 0}));
  EXPECT_EQ(dep.ReferenceChanges, 1);
  EXPECT_EQ(src.ChangeStamp, 1);
  src.ClearPoints();
  EXPECT_EQ(src.PointCount(), 0);
  EXPECT_TRUE(BoxIsEmpty(src.Bounds));
}

TEST(DrawObject, MoveGripNotifiesTwiceAndIgnoresBadIndex) {
  TTestEntity src, dep;
  src.AddPoint({0, 0, 0});
  dep.AddReference(&src);
  src.MoveGrip(0, {3, 4, 0});
  EXPECT_EQ(src.GetPoint(0), (TPoint3D{3, 4, 0}));
  EXPECT_EQ(dep.ReferenceChanges, 2);  // SetPoint, then one more
  src.MoveGrip(1, {7, 7, 7});
  EXPECT_EQ(dep.ReferenceChanges, 2);
}

// --- Layer membership -----------------------------------------------------------------

TEST(DrawObject, SetLayerMovesMembershipAndDestructorLeaves) {
  TLayer a("A"), b("B");
  {
    TTestEntity e;
    e.SetLayer(&a);
    e.SetLayer(&a);
    EXPECT_EQ(a.Members.Count(), 1);
    e.SetLayer(&b);
    EXPECT_EQ(a.Members.Count(), 0);
    ASSERT_EQ(b.Members.Count(), 1);
    EXPECT_EQ(b.Members[0], &e);
    TTestEntity copy;
    e.CopyAttributes(copy);
    EXPECT_EQ(copy.Layer, &b);
    EXPECT_EQ(b.Members.Count(), 2);
  }
  EXPECT_EQ(b.Members.Count(), 0);
}

// --- XData -----------------------------------------------------------------------------

TEST(DrawObject, ParseXDataLineCases) {
  struct Case {
    const char* Line;
    bool Result;
    int Code;
    const char* Value;
  } cases[] = {
      {"1000|abc", true, 1000, "abc"},
      {"1000|a|b", true, 1000, "a|b"},  // the value runs past further bars
      {"1071|1", true, 1071, "1"},
      {"1000|", true, 1000, ""},
      {"999|x", false, 999, "x"},        // below 1000
      {"x|y", false, -1, "y"},           // no integer
      {"|y", false, -1, ""},             // bar first
      {"1000", false, -1, ""},           // no bar
      {"", false, -1, ""},
  };
  for (const Case& c : cases) {
    int code = 12345;
    std::string value = "old";
    EXPECT_EQ(ParseXDataLine(c.Line, code, value), c.Result) << c.Line;
    EXPECT_EQ(code, c.Code) << c.Line;
    EXPECT_EQ(value, c.Value) << c.Line;
  }
}

TEST(DrawObject, AddXDataFormatsCodeBarValue) {
  TTestEntity e;
  e.AddXData(1001, "APP");
  e.AddXData(1000, "a|b");
  e.AddXData(-5, "");
  EXPECT_EQ(e.Extra().XData, (std::vector<std::string>{"1001|APP", "1000|a|b", "-5|"}));
}

TEST(DrawObject, FindXDataAppMatchesTrimmedIgnoringCase) {
  const std::vector<std::string> list = {"1001|OTHER", "1000|x", "1001|  pe_url ", "1000|u", "1002|{",
                                         "1001|NEXT", "1000|y"};
  int first = 0, last = 0;
  ASSERT_TRUE(FindXDataApp(list, "PE_URL", first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  ASSERT_TRUE(FindXDataApp(list, "next", first, last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 7);  // runs to the end of the list
  EXPECT_FALSE(FindXDataApp(list, "MISSING", first, last));
}

TEST(DrawObject, SetHyperlinkWritesTheDocumentedLines) {
  TTestEntity e;
  e.SetHyperlink("http://x.example/a", "", "");
  EXPECT_EQ(e.Extra().XData, (std::vector<std::string>{"1001|PE_URL", "1000|http://x.example/a", "1002|{", "1000|",
                                                       "1002|{", "1071|1", "1002|}", "1002|}"}));
  e.SetHyperlink("u", "desc", "sheet 2");
  EXPECT_EQ(e.Extra().XData, (std::vector<std::string>{"1001|PE_URL", "1000|u", "1002|{", "1000|desc", "1000|sheet 2",
                                                       "1002|{", "1071|1", "1002|}", "1002|}"}));
}

TEST(DrawObject, HyperlinkRoundTripsAndClears) {
  struct Case {
    const char* Url;
    const char* Desc;
    const char* Sub;
    bool Written;
  } cases[] = {
      {"http://a", "Alpha", "", true},
      {"http://a", "", "view 3", true},
      {"", "", "only sub", true},
      {"", "just a description", "", false},  // removes, writes nothing
      {"u|with|bars", "d;e", "s", true},
  };
  for (const Case& c : cases) {
    TTestEntity e;
    e.AddXData(1001, "OTHERAPP");
    e.AddXData(1000, "kept");
    e.SetHyperlink("http://old", "old", "old");
    e.SetHyperlink(c.Url, c.Desc, c.Sub);
    std::string url = "x", desc = "x", sub = "x";
    EXPECT_EQ(e.GetHyperlink(url, desc, sub), c.Written) << c.Url;
    if (c.Written) {
      EXPECT_EQ(url, c.Url);
      EXPECT_EQ(desc, c.Desc);
      EXPECT_EQ(sub, c.Sub);
    } else {
      EXPECT_EQ(url, "");
      EXPECT_EQ(desc, "");
      EXPECT_EQ(sub, "");
    }
    // The other application's block is untouched.
    EXPECT_EQ(e.Extra().XData[0], "1001|OTHERAPP");
    EXPECT_EQ(e.Extra().XData[1], "1000|kept");
    EXPECT_EQ(e.ClearHyperlink(), c.Written);
    EXPECT_EQ(e.Extra().XData.size(), 2u);
    EXPECT_FALSE(e.ClearHyperlink());
  }
}

TEST(DrawObject, GetHyperlinkReadsNestingAndIgnoresExtraStrings) {
  TTestEntity e;
  e.EditExtra().XData = {"1001|PE_URL",        "1000|first", "1000|second url ignored", "1002|{", "1000|D", "1000|S",
                         "1000|third ignored", "1002|{",     "1000|depth two ignored",  "1002|}", "1002|}", "1001|NEXT",
                         "1000|not ours"};
  std::string url, desc, sub;
  ASSERT_TRUE(e.GetHyperlink(url, desc, sub));
  EXPECT_EQ(url, "first");
  EXPECT_EQ(desc, "D");
  EXPECT_EQ(sub, "S");
  EXPECT_TRUE(e.ClearHyperlink());
  EXPECT_EQ(e.Extra().XData, (std::vector<std::string>{"1001|NEXT", "1000|not ours"}));
}

TEST(DrawObject, SplitXDataStringCutsAt250BytesKeepingCharactersWhole) {
  EXPECT_TRUE(SplitXDataString("").empty());
  const std::string six(600, 'a');
  const auto p = SplitXDataString(six);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].size(), 250u);
  EXPECT_EQ(p[1].size(), 250u);
  EXPECT_EQ(p[2].size(), 100u);
  // "é" (C3 A9) occupies bytes 249 and 250 (0-based): the cut at 250 would
  // split it, so the first piece ends after 249 bytes and "é" starts the next.
  const std::string straddle = std::string(249, 'x') + "\xC3\xA9" + std::string(100, 'y');
  const auto q = SplitXDataString(straddle);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], std::string(249, 'x'));
  EXPECT_EQ(q[1], "\xC3\xA9" + std::string(100, 'y'));
  // A three-byte character (E2 82 AC) starting at byte 248 moves whole too.
  const std::string euro = std::string(248, 'x') + "\xE2\x82\xAC" + "z";
  const auto r = SplitXDataString(euro);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].size(), 248u);
  EXPECT_EQ(r[1], "\xE2\x82\xAC" "z");
  // Exactly 250 bytes is one piece.
  EXPECT_EQ(SplitXDataString(std::string(250, 'q')).size(), 1u);
}

// --- Dependencies ------------------------------------------------------------------------

TEST(DrawObject, AddReferenceStoresOnceAndIgnoresSelfAndNull) {
  TTestEntity a, b;
  b.AddReference(&a);
  b.AddReference(&a);
  b.AddReference(&b);
  b.AddReference(nullptr);
  EXPECT_EQ(b.ReferenceCount(), 1);
  EXPECT_EQ(b.GetReference(0), &a);
  EXPECT_EQ(b.GetReference(1), nullptr);
  EXPECT_EQ(a.ReferencedByCount(), 1);
  EXPECT_EQ(b.ReferencedByCount(), 0);
  b.RemoveReference(&a);
  EXPECT_EQ(b.ReferenceCount(), 0);
  EXPECT_EQ(a.ReferencedByCount(), 0);
  b.RemoveReference(&a);  // absent: nothing
}

TEST(DrawObject, FreeingEitherSideUnlinks) {
  // Freeing the source.
  {
    TTestEntity dep;
    auto src = std::make_unique<TTestEntity>();
    dep.AddReference(src.get());
    src.reset();
    EXPECT_EQ(dep.ReferenceCount(), 0);
  }
  // Freeing the dependent.
  {
    TTestEntity src;
    auto dep = std::make_unique<TTestEntity>();
    auto dep2 = std::make_unique<TTestEntity>();
    dep->AddReference(&src);
    dep2->AddReference(&src);
    EXPECT_EQ(src.ReferencedByCount(), 2);
    dep.reset();
    EXPECT_EQ(src.ReferencedByCount(), 1);
    src.Move({1, 0, 0});
    EXPECT_EQ(dep2->ReferenceChanges, 1);
  }
}

TEST(DrawObject, MoveNotifiesEachReactorOnceInOrder) {
  TTestEntity src, r1, r2;
  src.AddPoint({0, 0, 0});
  src.AddPoint({2, 0, 0});
  r1.AddReference(&src);
  r2.AddReference(&src);
  src.Move({1, 2, 3});
  EXPECT_EQ(r1.ReferenceChanges, 1);
  EXPECT_EQ(r2.ReferenceChanges, 1);
  EXPECT_EQ(r1.ChangedSources[0], &src);
  EXPECT_EQ(src.ChangeStamp, 1);
  EXPECT_EQ(src.GetPoint(1), (TPoint3D{3, 2, 3}));
  EXPECT_EQ(src.Bounds, (TBoundingBox{1, 2, 3, 3, 2, 3}));
}

// --- Transforms ------------------------------------------------------------------------------

TEST(DrawObject, RotateScaleTransformMoveVertices) {
  TTestEntity e;
  e.AddPoint({2, 1, 5});
  // 90 degrees about (1, 1): (2, 1) -> (1, 2); Z unchanged.
  e.Rotate({1, 1, 0}, std::numbers::pi / 2);
  EXPECT_TRUE(PointNear(e.GetPoint(0), {1, 2, 5}, 1e-12));
  // Factor 3 about (1, 0, 0): (1, 2, 5) -> (1, 6, 15).
  e.Scale({1, 0, 0}, 3.0);
  EXPECT_TRUE(PointNear(e.GetPoint(0), {1, 6, 15}, 1e-12));
  e.Transform(MatrixTranslation({-1, -6, -15}));
  EXPECT_TRUE(PointNear(e.GetPoint(0), {0, 0, 0}, 1e-12));
  EXPECT_TRUE(PointNear({e.Bounds.MaxX, e.Bounds.MaxY, e.Bounds.MaxZ}, {0, 0, 0}, 1e-12));
}

TEST(DrawObject, TransformPointsMapsVerticesAndTurnsTheFill) {
  TTestEntity e, dep;
  e.AddPoint({1, 2, 0});
  dep.AddReference(&e);
  e.EditExtra().FillVisible = true;
  e.EditExtra().FillScale = 2.0;
  e.EditExtra().FillAngle = 10.0;
  auto map = [](void* ctx, const TPoint3D& p) {
    ++*static_cast<int*>(ctx);
    return TPoint3D{p.X * 10, p.Y * 10, 1};
  };
  int calls = 0;
  e.TransformPoints(map, &calls, 0.5, std::numbers::pi / 4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.GetPoint(0), (TPoint3D{10, 20, 1}));
  EXPECT_DOUBLE_EQ(e.Extra().FillScale, 1.0);
  EXPECT_DOUBLE_EQ(e.Extra().FillAngle, 55.0);
  EXPECT_EQ(dep.ReferenceChanges, 1);
  // Without a fill the fill attributes stay.
  TTestEntity plain;
  plain.AddPoint({1, 1, 1});
  plain.TransformPoints(map, &calls, 0.5, 1.0);
  EXPECT_EQ(plain.Extra().FillScale, 1.0);
  EXPECT_EQ(plain.Extra().FillAngle, 0.0);
}

TEST(DrawObject, BaseSlotDefaults) {
  TTestEntity e;
  e.AddPoint({1, 2, 3});
  TPoint3DArray pts;
  e.GetGripPoints(pts);
  EXPECT_EQ(pts, e.Points);
  e.GetTessellation(pts);
  EXPECT_EQ(pts, e.Points);
  std::string s = "x";
  e.GetDisplayName(s);
  EXPECT_EQ(s, "TestEntity");
  e.GetHoverText(s, {}, 1.0);
  EXPECT_EQ(s, "");
  TDrawObjectArray parts;
  e.Explode(parts);
  EXPECT_TRUE(parts.empty());
  EXPECT_FALSE(e.GetPickBoundary(pts));
  EXPECT_TRUE(pts.empty());
  EXPECT_EQ(e.GetIslandMode(), -1);
  EXPECT_FALSE(e.IsLocked());
  EXPECT_FALSE(e.NeedsFullUndoState());
  e.EditExtra().FillVisible = true;
  EXPECT_TRUE(e.NeedsFullUndoState());
  e.SetSelected(true);
  EXPECT_TRUE(e.IsSelected());
}

// --- CopyAttributes ----------------------------------------------------------------------------

TEST(DrawObject, CopyAttributesCopiesTheSharedAttributesOnly) {
  TTestEntity s, t;
  s.AddPoint({1, 1, 1});
  s.Handle = "AB";
  s.Color = 0x123456;
  s.LineType = ltDashed;
  s.Lineweight = 50;
  s.LinetypeScale = 3.0;
  s.EditExtra().Thickness = 2.0;
  s.EditExtra().CustomLinetype = "CENTER";
  s.EditExtra().Name = "n";
  s.EditExtra().Description = "d";
  s.EditExtra().Tag = 77;
  s.EditExtra().Provider = "p";
  s.EditExtra().ProviderArgs = "pa";
  s.EditExtra().FillVisible = true;
  s.EditExtra().FillAngle = 45.0;
  s.EditExtra().FillColor = 0x00FF00;
  s.EditExtra().FillPatternName = "ANSI31";
  s.EditExtra().FillScale = 2.0;
  s.EditExtra().FillBgColor = 0x0000FF;
  s.EditExtra().FillAlpha = 10;
  s.EditExtra().FillTranspByLayer = false;
  s.InExtents = false;
  s.EditExtra().OwnerHandle = "1A";
  s.Selected = true;
  s.Hidden = true;
  s.PointStyle = psX;
  s.SetObjectMatrix(MatrixScaling(2.0));
  s.AddXData(1001, "APP");
  s.MakeAnnotative("1:1", 1.0);
  t.AddXData(1000, "replaced");
  s.CopyAttributes(t);
  EXPECT_EQ(t.Color, 0x123456);
  EXPECT_EQ(t.LineType, ltDashed);
  EXPECT_EQ(t.Lineweight, 50);
  EXPECT_EQ(t.LinetypeScale, 3.0);
  EXPECT_EQ(t.Extra().Thickness, 2.0);
  EXPECT_EQ(t.Extra().CustomLinetype, "CENTER");
  EXPECT_EQ(t.Extra().Name, "n");
  EXPECT_EQ(t.Extra().Description, "d");
  EXPECT_EQ(t.Extra().Tag, 77);
  EXPECT_EQ(t.Extra().Provider, "p");
  EXPECT_EQ(t.Extra().ProviderArgs, "pa");
  EXPECT_TRUE(t.Extra().FillVisible);
  EXPECT_EQ(t.Extra().FillAngle, 45.0);
  EXPECT_EQ(t.Extra().FillColor, 0x00FF00);
  EXPECT_EQ(t.Extra().FillPatternName, "ANSI31");
  EXPECT_EQ(t.Extra().FillScale, 2.0);
  EXPECT_EQ(t.Extra().FillBgColor, 0x0000FF);
  EXPECT_EQ(t.Extra().FillAlpha, 10);
  EXPECT_FALSE(t.Extra().FillTranspByLayer);
  EXPECT_FALSE(t.InExtents);
  EXPECT_EQ(t.Extra().OwnerHandle, "1A");
  EXPECT_EQ(t.Extra().XData, (std::vector<std::string>{"1001|APP"}));
  ASSERT_TRUE(t.HasAnnoReps());
  EXPECT_NE(t.Extra().AnnoReps.get(), s.Extra().AnnoReps.get());  // an independent copy
  EXPECT_EQ(t.Extra().AnnoReps->ToText(), s.Extra().AnnoReps->ToText());
  // Not copied:
  EXPECT_EQ(t.PointCount(), 0);
  EXPECT_EQ(t.Handle, "");
  EXPECT_FALSE(t.Selected);
  EXPECT_FALSE(t.Hidden);
  EXPECT_EQ(t.PointStyle, psCrossCircle);
  EXPECT_EQ(t.ObjectMatrix(), IdentityMatrix);
  // A source without representations frees the target's.
  TTestEntity plain;
  plain.CopyAttributes(t);
  EXPECT_EQ(t.Extra().AnnoReps, nullptr);
}

// --- Annotative representations -------------------------------------------------------------

TEST(DrawObjectAnno, MakeAnnotativeCreatesOnePrimaryCurrentRepresentation) {
  TTestEntity e;
  e.AddPoint({5, 6, 0});
  e.AnnoSize = 2.5;
  EXPECT_FALSE(e.HasAnnoReps());
  e.MakeAnnotative("1:1", 0.0);  // a factor of 0 becomes 1
  ASSERT_TRUE(e.HasAnnoReps());
  EXPECT_EQ(e.Extra().AnnoReps->Count(), 1);
  const TAnnoRep r = e.Extra().AnnoReps->GetRep(0);
  EXPECT_EQ(r.ScaleName, "1:1");
  EXPECT_EQ(r.ScaleFactor, 1.0);
  EXPECT_TRUE(r.Primary);
  EXPECT_EQ(r.Position, (TPoint3D{5, 6, 0}));
  EXPECT_EQ(e.Extra().AnnoReps->Current, 0);
  EXPECT_EQ(e.Extra().AnnoReps->SizeRatio, 2.5);
}

TEST(DrawObjectAnno, SwitchingRepresentationsKeepsEachPlacementAndSize) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AnnoSize = 2.0;
  e.MakeAnnotative("1:1", 1.0);
  // The new representation copies the current one with its size times 50.
  const int i50 = e.AddAnnoScale("1:50", 50.0);
  EXPECT_EQ(i50, 1);
  EXPECT_EQ(e.AddAnnoScale("1:50", 7.0), 1);  // existing: unchanged
  e.SetAnnoRepIndex(1);
  EXPECT_EQ(e.AnnoSize, 100.0);  // SizeRatio 2 x factor 50
  e.SetPoint(0, {10, 0, 0});     // placement of the 1:50 representation
  e.SetAnnoRepIndex(0);
  EXPECT_EQ(e.GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(e.AnnoSize, 2.0);
  e.SetAnnoRepIndex(1);
  EXPECT_EQ(e.GetPoint(0), (TPoint3D{10, 0, 0}));
  e.SetAnnoRepIndex(5);  // out of range: ignored
  EXPECT_EQ(e.Extra().AnnoReps->Current, 1);
}

TEST(DrawObjectAnno, RemovingTheCurrentScaleAppliesTheNewCurrent) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.MakeAnnotative("1:1", 1.0);
  e.AddAnnoScale("1:10", 10.0);
  e.SetAnnoRepIndex(1);
  e.SetPoint(0, {4, 4, 0});
  EXPECT_TRUE(e.RemoveAnnoScale("1:10"));
  EXPECT_EQ(e.Extra().AnnoReps->Count(), 1);
  EXPECT_EQ(e.Extra().AnnoReps->Current, 0);
  EXPECT_EQ(e.GetPoint(0), (TPoint3D{0, 0, 0}));
  EXPECT_FALSE(e.RemoveAnnoScale("1:1"));  // the last one stays
  TTestEntity plain;
  EXPECT_FALSE(plain.RemoveAnnoScale("1:1"));
  EXPECT_EQ(plain.AddAnnoScale("1:1", 1.0), -1);
}

TEST(DrawObjectAnno, TransformsMoveTheOtherRepresentations) {
  TTestEntity e;
  e.AddPoint({1, 0, 0});
  e.AnnoSize = 1.0;
  e.MakeAnnotative("1:1", 1.0);
  e.AddAnnoScale("1:2", 2.0);  // a copy at (1, 0, 0)
  e.Move({1, 0, 0});
  EXPECT_EQ(e.Extra().AnnoReps->GetRep(1).Position, (TPoint3D{2, 0, 0}));
  // The current representation lives in the entity: untouched in the list.
  EXPECT_EQ(e.Extra().AnnoReps->GetRep(0).Position, (TPoint3D{1, 0, 0}));
  e.Rotate({0, 0, 0}, std::numbers::pi / 2);
  EXPECT_TRUE(PointNear(e.Extra().AnnoReps->GetRep(1).Position, {0, 2, 0}, 1e-12));
  EXPECT_NEAR(e.Extra().AnnoReps->GetRep(1).Rotation, 90.0, 1e-12);
  EXPECT_EQ(e.Extra().AnnoReps->GetRep(0).Rotation, 0.0);
  e.Scale({0, 0, 0}, 3.0);
  EXPECT_TRUE(PointNear(e.Extra().AnnoReps->GetRep(1).Position, {0, 6, 0}, 1e-12));
  EXPECT_EQ(e.Extra().AnnoReps->SizeRatio, 3.0);
  e.Transform(MatrixRotationZ(std::numbers::pi));
  EXPECT_TRUE(PointNear(e.Extra().AnnoReps->GetRep(1).Position, {0, -6, 0}, 1e-12));
  EXPECT_NEAR(e.Extra().AnnoReps->GetRep(1).Rotation, 270.0, 1e-9);
}

TEST(DrawObjectAnno, ViewAnnoScaleSwitchesToUnitAndBack) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AnnoSize = 2.0;
  e.MakeAnnotative("1:1", 1.0);
  double old = -1.0;
  EXPECT_FALSE(e.ApplyViewAnnoScale(old));  // already unit scale
  EXPECT_EQ(old, 0.0);
  e.AddAnnoScale("1:50", 50.0);
  e.SetAnnoRepIndex(1);
  ASSERT_EQ(e.AnnoSize, 100.0);
  ASSERT_TRUE(e.ApplyViewAnnoScale(old));
  EXPECT_EQ(old, 50.0);
  EXPECT_EQ(e.AnnoSize, 2.0);  // shown at unit scale
  e.RestoreViewAnnoScale(old);
  EXPECT_EQ(e.AnnoSize, 100.0);
  EXPECT_EQ(e.Extra().AnnoReps->GetRep(1).ScaleFactor, 50.0);
  TTestEntity plain;
  EXPECT_FALSE(plain.ApplyViewAnnoScale(old));
}

TEST(DrawObjectAnno, SetAttachAndClearRepresentations) {
  TTestEntity e;
  e.AddPoint({0, 0, 0});
  e.AnnoSize = 6.0;
  e.AnnoHidden = true;
  auto reps = TAnnoReps::FromText("1|0|1:2;2;1;0;0;0;0;0;0;0;3;");
  ASSERT_NE(reps, nullptr);
  e.AttachAnnoReps(std::move(reps));
  EXPECT_FALSE(e.AnnoHidden);
  EXPECT_EQ(e.Extra().AnnoReps->SizeRatio, 3.0);  // present size 6 / factor 2
  e.SetAnnoReps(nullptr);
  EXPECT_FALSE(e.HasAnnoReps());
  e.MakeAnnotative("1:1", 1.0);
  e.AnnoHidden = true;
  e.ClearAnnoReps();
  EXPECT_EQ(e.Extra().AnnoReps, nullptr);
  EXPECT_FALSE(e.AnnoHidden);
}

// --- Entity lists ------------------------------------------------------------------------------

TEST(DrawObjectList, ExtractOfAnAbsentEntityLeavesTheListAlone) {
  TDrawObjectList list(false);
  TTestEntity a, b, absent;
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(list.Extract(&absent), nullptr);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Extract(&a), &a);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], &b);
}

}  // namespace
