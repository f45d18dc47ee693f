#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ProcessSettings.h"
#include "entities/CADLine.h"
#include "entities/Layer.h"

namespace {

std::int32_t LayerChanges() { return velmo::ProcessSettings().Generations.LayerChangeCount; }

// ---------------------------------------------------------------------------
// TLayer
// ---------------------------------------------------------------------------

TEST(Layer, Defaults) {
  const TLayer L("Walls");
  EXPECT_EQ(L.Name, "Walls");
  EXPECT_EQ(L.Color, 0xFFFFFF);
  EXPECT_EQ(L.LineType, ltSolid);
  EXPECT_EQ(L.Lineweight, -3);
  EXPECT_TRUE(L.Visible);
  EXPECT_FALSE(L.Frozen);
  EXPECT_FALSE(L.Locked);
  EXPECT_TRUE(L.Printable);
  EXPECT_FALSE(L.NewVpFrozen);
  EXPECT_EQ(L.Transparency, 0);
  EXPECT_EQ(L.PlotStyle, "Normal");
  EXPECT_EQ(L.Description, "");
  EXPECT_EQ(L.CustomLinetype, "");
  EXPECT_EQ(L.Material, "");
  EXPECT_FALSE(L.Unreconciled);
  EXPECT_EQ(L.Members.Count(), 0);
  EXPECT_FALSE(L.Members.FreeObjects);
}

TEST(Layer, ChangeCountOnCreateRenameAndDestroy) {
  const std::int32_t Start = LayerChanges();
  auto L = std::make_unique<TLayer>("Walls");
  EXPECT_EQ(LayerChanges(), Start + 1);
  L->SetName("Walls");  // equal: nothing
  EXPECT_EQ(LayerChanges(), Start + 1);
  L->SetName("walls");  // names compare case-sensitively here
  EXPECT_EQ(L->Name, "walls");
  EXPECT_EQ(LayerChanges(), Start + 2);
  L->SetName("Doors");
  EXPECT_EQ(LayerChanges(), Start + 3);
  L.reset();
  EXPECT_EQ(LayerChanges(), Start + 4);
}

TEST(Layer, TransparencyIsClamped) {
  const std::pair<std::int32_t, std::int32_t> Cases[] = {{-5, 0}, {0, 0}, {45, 45}, {90, 90}, {95, 90}};
  for (const auto& [In, Out] : Cases) {
    TLayer L("0");
    L.SetTransparency(In);
    EXPECT_EQ(L.Transparency, Out) << In;
  }
}

TEST(Layer, FlagsAndVisibility) {
  struct Case {
    bool On, Frozen, Visible;
  };
  const Case Cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
  for (const Case& C : Cases) {
    TLayer L("0");
    L.SetOn(C.On);
    L.SetFrozen(C.Frozen);
    EXPECT_EQ(L.Visible, C.On);
    EXPECT_EQ(L.Frozen, C.Frozen);
    EXPECT_EQ(L.IsVisible(), C.Visible) << C.On << C.Frozen;
  }
  TLayer L("0");
  L.SetLocked(true);
  EXPECT_TRUE(L.Locked);
  L.SetLocked(false);
  EXPECT_FALSE(L.Locked);
}

TEST(Layer, CloneCopiesAllButCustomLinetypeReconciliationAndMembers) {
  TLayer L("Walls");
  L.Color = 0x0000FF;
  L.LineType = ltDashed;
  L.Lineweight = 50;
  L.Visible = false;
  L.Frozen = true;
  L.Locked = true;
  L.Printable = false;
  L.NewVpFrozen = true;
  L.Transparency = 40;
  L.PlotStyle = "Style1";
  L.Description = "outer walls";
  L.CustomLinetype = "FENCELINE";
  L.Material = "Brick";
  L.Unreconciled = true;

  const std::int32_t Before = LayerChanges();
  const std::unique_ptr<TLayer> C = L.Clone();
  EXPECT_EQ(LayerChanges(), Before + 1);  // a new layer
  EXPECT_EQ(C->Name, "Walls Copy");
  EXPECT_EQ(C->Color, 0x0000FF);
  EXPECT_EQ(C->LineType, ltDashed);
  EXPECT_EQ(C->Lineweight, 50);
  EXPECT_FALSE(C->Visible);
  EXPECT_TRUE(C->Frozen);
  EXPECT_TRUE(C->Locked);
  EXPECT_FALSE(C->Printable);
  EXPECT_TRUE(C->NewVpFrozen);
  EXPECT_EQ(C->Transparency, 40);
  EXPECT_EQ(C->PlotStyle, "Style1");
  EXPECT_EQ(C->Description, "outer walls");
  EXPECT_EQ(C->Material, "Brick");
  EXPECT_EQ(C->CustomLinetype, "");
  EXPECT_FALSE(C->Unreconciled);
  EXPECT_EQ(C->Members.Count(), 0);
}

TEST(Layer, MembersAreListedOnceAndNotOwned) {
  TCADLine A(nullptr, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  TCADLine B(nullptr, TPoint3D{0, 0, 0}, TPoint3D{0, 1, 0});
  {
    TLayer L("0");
    L.AddMember(&A);
    L.AddMember(&B);
    L.AddMember(&A);  // already there
    L.AddMember(nullptr);
    ASSERT_EQ(L.Members.Count(), 2);
    EXPECT_EQ(L.Members[0], &A);
    EXPECT_EQ(L.Members[1], &B);
    L.RemoveMember(&A);
    L.RemoveMember(&A);  // no longer there
    L.RemoveMember(nullptr);
    ASSERT_EQ(L.Members.Count(), 1);
    EXPECT_EQ(L.Members[0], &B);
  }
  // The layer is gone; its former member is untouched.
  EXPECT_EQ(B.GetLength(), 1.0);
}

// Each member records its position; removal moves the last member into the
// gap, so every recorded position must stay true after any removal.
TEST(Layer, MembershipPositionsStayTrueThroughRemovals) {
  std::vector<std::unique_ptr<TCADLine>> lines;
  for (int i = 0; i < 6; ++i) lines.push_back(std::make_unique<TCADLine>(nullptr));
  TLayer L("A");
  for (auto& l : lines) L.AddMember(l.get());
  const auto check = [&](std::vector<int> expectedMembers) {
    ASSERT_EQ(L.Members.Count(), static_cast<int>(expectedMembers.size()));
    for (int i = 0; i < L.Members.Count(); ++i) {
      EXPECT_EQ(L.Members[i]->MemberIndex, i);
      EXPECT_EQ(L.Members[i]->MemberLayer, &L);
    }
    for (int k = 0; k < 6; ++k) {
      const bool expected = std::find(expectedMembers.begin(), expectedMembers.end(), k) != expectedMembers.end();
      EXPECT_EQ(L.HasMember(lines[k].get()), expected) << k;
    }
  };
  L.RemoveMember(lines[2].get());  // middle
  check({0, 1, 3, 4, 5});
  L.RemoveMember(lines[0].get());  // first
  check({1, 3, 4, 5});
  L.RemoveMember(lines[4].get());
  L.RemoveMember(lines[5].get());  // the last one may be the one moved before
  check({1, 3});
  EXPECT_EQ(lines[2]->MemberLayer, nullptr);
  EXPECT_EQ(lines[2]->MemberIndex, -1);
  L.AddMember(lines[2].get());
  check({1, 2, 3});
}

TEST(Layer, AnEntityIsListedByOneLayerOnly) {
  TCADLine e(nullptr);
  TLayer A("A"), B("B");
  A.AddMember(&e);
  B.AddMember(&e);
  EXPECT_EQ(A.Members.Count(), 0);
  EXPECT_EQ(B.Members.Count(), 1);
  A.RemoveMember(&e);  // not A's member: nothing
  EXPECT_EQ(B.Members.Count(), 1);
  B.RemoveMember(&e);
}

TEST(Layer, ALayerFreedWithMembersLeavesThemUnlisted) {
  TCADLine e(nullptr);
  {
    TLayer A("A");
    A.AddMember(&e);
  }
  EXPECT_EQ(e.MemberLayer, nullptr);
  EXPECT_EQ(e.MemberIndex, -1);
  // e is freed at the end of the test without touching the freed layer.
}

TEST(Layer, AListChangedBehindTheLayersBackIsSearched) {
  TCADLine a(nullptr), b(nullptr);
  TLayer L("A");
  L.AddMember(&a);
  L.AddMember(&b);
  L.Members.Items().erase(L.Members.Items().begin());  // a removed directly: b's position is stale
  EXPECT_TRUE(L.HasMember(&b));
  L.AddMember(&b);  // found again, not added twice
  EXPECT_EQ(L.Members.Count(), 1);
  L.RemoveMember(&b);
  EXPECT_EQ(L.Members.Count(), 0);
  L.RemoveMember(&a);  // recorded here, but no longer listed
  EXPECT_EQ(a.MemberLayer, nullptr);
}

TEST(Layer, SetLayerLeavesTheListThatHoldsTheEntity) {
  TLayer A("A"), B("B"), C("C");
  TCADLine e(nullptr);
  e.SetLayer(&A);
  e.Layer = &B;  // as a reader sets it, without the member list
  e.SetLayer(&C);
  EXPECT_EQ(A.Members.Count(), 0);
  EXPECT_EQ(B.Members.Count(), 0);
  EXPECT_EQ(C.Members.Count(), 1);
  e.SetLayer(nullptr);
  EXPECT_EQ(C.Members.Count(), 0);
}

// ---------------------------------------------------------------------------
// Transparency conversions
// ---------------------------------------------------------------------------

TEST(Transparency, PercentToAlpha) {
  // trunc((1 - P/100) x 255): 50 -> 127.5 -> 127; 90 -> 25.5 -> 25.
  const std::pair<std::int32_t, int> Cases[] = {{0, 255}, {50, 127}, {90, 25}, {95, 25},
                                                {1000, 25}, {-10, 255}, {10, 229}};
  for (const auto& [P, A] : Cases) EXPECT_EQ(TransparencyToAlpha(P), A) << P;
}

TEST(Transparency, AlphaToPercent) {
  // round((255 - A) x 100 / 255): 127 -> 50.2 -> 50; 25 -> 90.2 -> 90; 0 ->
  // 100, clamped to 90. A = 191.25 would tie; 191 -> 25.1 -> 25.
  const std::pair<int, std::int32_t> Cases[] = {{255, 0}, {127, 50}, {25, 90}, {0, 90}, {191, 25}, {229, 10}};
  for (const auto& [A, P] : Cases) EXPECT_EQ(AlphaToTransparency(static_cast<std::uint8_t>(A)), P) << A;
}

// ---------------------------------------------------------------------------
// TLinetypeEntry
// ---------------------------------------------------------------------------

TEST(LinetypeEntry, FromDashLengths) {
  const TLinetypeEntry E("DASHED", "Dashed __ __", std::vector<double>{0.5, -0.25}, true);
  EXPECT_EQ(E.Name, "DASHED");
  EXPECT_EQ(E.Description, "Dashed __ __");
  EXPECT_TRUE(E.Builtin);
  ASSERT_EQ(E.Elements.size(), 2u);
  TPatternElement Expected;  // a dash with every other field zero or empty
  Expected.Length = 0.5;
  EXPECT_EQ(E.Elements[0], Expected);
  Expected.Length = -0.25;
  EXPECT_EQ(E.Elements[1], Expected);
  EXPECT_EQ(E.DashCount, 2);
  EXPECT_EQ(E.DashLengths, (std::vector<double>{0.5, -0.25}));
  EXPECT_DOUBLE_EQ(E.PatternLength, 0.75);
  EXPECT_FALSE(E.HasComplexElements());
  const TDashPattern P = E.GetDashPattern();
  EXPECT_EQ(P.Elements, E.DashLengths.data());
  EXPECT_EQ(P.Count, 2);
}

TEST(LinetypeEntry, EmptyDefinitionHandsOutNoArray) {
  const TLinetypeEntry E("CONTINUOUS", "Solid line", std::vector<double>{}, true);
  EXPECT_EQ(E.DashCount, 0);
  EXPECT_EQ(E.PatternLength, 0.0);
  const TDashPattern P = E.GetDashPattern();
  EXPECT_EQ(P.Elements, nullptr);
  EXPECT_EQ(P.Count, 0);
}

TEST(LinetypeEntry, ComplexElementsStayOutOfTheDashPattern) {
  TPatternElement Dash1, Shape, Dash2;
  Dash1.Length = 0.5;
  Shape.Kind = pekShape;
  Shape.Length = -0.1;
  Shape.ShapeName = "TRACK1";
  Shape.ShapeFile = "ltypeshp.shx";
  Shape.Scale = 1.0;
  Dash2.Length = -0.25;
  const std::vector<TPatternElement> Def{Dash1, Shape, Dash2};
  TLinetypeEntry E("TRACKS", "", Def, false);
  EXPECT_EQ(E.DashCount, 2);
  EXPECT_EQ(E.DashLengths, (std::vector<double>{0.5, -0.25}));
  EXPECT_DOUBLE_EQ(E.PatternLength, 0.85);  // |0.5| + |-0.1| + |-0.25|
  EXPECT_TRUE(E.HasComplexElements());
  EXPECT_EQ(E.GetElements(), Def);

  // SetElements rebuilds everything.
  TPatternElement Text;
  Text.Kind = pekText;
  Text.Text = "GAS";
  Text.Length = 0.0;
  E.SetElements({Dash1, Text});
  EXPECT_EQ(E.DashCount, 1);
  EXPECT_EQ(E.DashLengths, (std::vector<double>{0.5}));
  EXPECT_DOUBLE_EQ(E.PatternLength, 0.5);
  EXPECT_TRUE(E.HasComplexElements());
  E.SetElements({Dash2});
  EXPECT_EQ(E.DashCount, 1);
  EXPECT_FALSE(E.HasComplexElements());
  EXPECT_EQ(E.GetDashPattern().Elements, E.DashLengths.data());
}

// ---------------------------------------------------------------------------
// TLinetypeList
// ---------------------------------------------------------------------------

TLinetypeEntry* NewEntry(const char* Name) { return new TLinetypeEntry(Name, "", std::vector<double>{0.5, -0.25}, false); }

TEST(LinetypeList, FindIgnoresCase) {
  TLinetypeList List(true);
  TLinetypeEntry* Dashed = NewEntry("DASHED");
  TLinetypeEntry* Center = NewEntry("Center");
  EXPECT_EQ(List.Add(Dashed), 0);
  EXPECT_EQ(List.Add(Center), 1);
  EXPECT_EQ(List.Find("dashed"), Dashed);
  EXPECT_EQ(List.Find("DASHED"), Dashed);
  EXPECT_EQ(List.Find("CENTER"), Center);
  EXPECT_EQ(List.Find("Hidden"), nullptr);
  EXPECT_EQ(List.Find(""), nullptr);
  EXPECT_EQ(List.NameIndex.size(), 2u);
}

TEST(LinetypeList, DuplicateNamesKeepTheFirst) {
  TLinetypeList List(true);
  TLinetypeEntry* First = NewEntry("Dashed");
  TLinetypeEntry* Second = NewEntry("DASHED");
  List.Add(First);
  List.Add(Second);
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(List.NameIndex.size(), 1u);
  EXPECT_EQ(List.Find("dashed"), First);
  // Deleting the duplicate leaves the first findable.
  List.Delete(1);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Find("dashed"), First);
}

TEST(LinetypeList, DeletingTheIndexedEntryUncoversItsDuplicate) {
  TLinetypeList List(true);
  TLinetypeEntry* First = NewEntry("Dashed");
  TLinetypeEntry* Second = NewEntry("DASHED");
  List.Add(First);
  List.Add(Second);
  List.Delete(0);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Find("Dashed"), Second);
  List.Delete(0);
  EXPECT_EQ(List.Find("Dashed"), nullptr);
  EXPECT_TRUE(List.NameIndex.empty());
}

TEST(LinetypeList, DeleteOutOfRangeRaisesAndKeepsAll) {
  TLinetypeList List(true);
  List.Add(NewEntry("A"));
  EXPECT_THROW(List.Delete(1), EListError);
  EXPECT_THROW(List.Delete(-1), EListError);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_NE(List.Find("a"), nullptr);
}

TEST(LinetypeList, NullEntriesAreListedButNotIndexed) {
  TLinetypeList List(true);
  EXPECT_EQ(List.Add(nullptr), 0);
  List.Add(NewEntry("A"));
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(List.NameIndex.size(), 1u);
  List.Delete(0);
  EXPECT_NE(List.Find("A"), nullptr);
}

TEST(LinetypeList, ClearEmptiesListAndIndex) {
  TLinetypeList List(true);
  List.Add(NewEntry("A"));
  List.Add(NewEntry("B"));
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_TRUE(List.NameIndex.empty());
  EXPECT_EQ(List.Find("A"), nullptr);
}

TEST(LinetypeList, NonOwningListLeavesEntriesToTheirOwner) {
  std::vector<std::unique_ptr<TLinetypeEntry>> Owned;
  Owned.emplace_back(NewEntry("A"));
  Owned.emplace_back(NewEntry("B"));
  {
    TLinetypeList List(false);
    List.Add(Owned[0].get());
    List.Add(Owned[1].get());
    List.Delete(0);
    EXPECT_EQ(List.Find("A"), nullptr);
    EXPECT_EQ(List.Find("B"), Owned[1].get());
    EXPECT_EQ(List.Extract(Owned[1].get()), Owned[1].get());
    EXPECT_EQ(List.Find("B"), nullptr);
    EXPECT_EQ(List.Count(), 0);
    List.Add(Owned[0].get());
  }
  // The entries are still the test's: reading them is fine.
  EXPECT_EQ(Owned[0]->Name, "A");
  EXPECT_EQ(Owned[1]->Name, "B");
}

}  // namespace
