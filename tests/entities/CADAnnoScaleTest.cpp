#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "core/GeometryTestSupport.h"
#include "core/NumberText.h"
#include "entities/CADAnnoScale.h"

namespace {

TAnnoRep Rep(const char* Name, double Factor, double Size = 0.0) {
  TAnnoRep R;
  R.ScaleName = Name;
  R.ScaleFactor = Factor;
  R.Size = Size;
  return R;
}

// A list of the named scales (factor 1, 2, 3, ...), Current 0.
TAnnoReps ListOf(std::initializer_list<const char*> Names) {
  TAnnoReps L;
  double F = 1.0;
  for (const char* N : Names) L.Reps.push_back(Rep(N, F++));
  return L;
}

// ---------------------------------------------------------------------------
// Text form
// ---------------------------------------------------------------------------

TAnnoReps Example() {
  TAnnoReps L;
  L.SizeRatio = 2.5;
  TAnnoRep R = Rep("1:1", 1.0, 2.5);
  R.Primary = true;
  R.Position = TPoint3D{10, 20, 0};
  L.Reps.push_back(R);
  return L;
}

constexpr const char* ExampleText = "2.5|0|1:1;1;1;10;20;0;0;0;0;0;2.5;";

TEST(AnnoRepsText, ExampleLine) { EXPECT_EQ(Example().ToText(), ExampleText); }

TEST(AnnoRepsText, ExampleReadsBack) {
  const auto L = TAnnoReps::FromText(ExampleText);
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->SizeRatio, 2.5);
  EXPECT_EQ(L->Current, 0);
  ASSERT_EQ(L->Count(), 1);
  EXPECT_EQ(L->Reps[0], Example().Reps[0]);
}

TEST(AnnoRepsText, SeventeenSignificantDigits) {
  TAnnoReps L;
  L.SizeRatio = 0.1;  // 0.1000000000000000055511... -> 17 digits
  L.Current = 1;
  L.Reps = {Rep("a", 1.0 / 3.0), Rep("b", 1e-20, 1.5e300)};
  // 1/3 = 0.333333333333333314829616... -> 0.33333333333333331; 1e-20 is
  // 9.99999999999999945e-21 and 1.5e300 is 1.50000000000000007e300 as doubles.
  EXPECT_EQ(L.ToText(),
            "0.10000000000000001|1|a;0.33333333333333331;0;0;0;0;0;0;0;0;0;"
            "|b;9.9999999999999995E-21;0;0;0;0;0;0;0;0;1.5000000000000001E300;");
}

TEST(AnnoRepsText, EverythingRoundTrips) {
  TAnnoReps L;
  L.SizeRatio = 1.0 / 7.0;
  L.Current = 1;
  TAnnoRep A = Rep("a;b|c%d", 0.02, 0.35);
  A.Primary = true;
  A.Position = TPoint3D{-1234.5678, 1e-9, 3.0};
  A.SecondPoint = TPoint3D{0.1, 0.2, 0.3};
  A.Rotation = -45.123456789;
  A.Extra = "x;y|z%3B%7C%25";
  TAnnoRep B = Rep("%7C", 100.0, 17.0);
  B.Extra = "|;%";
  L.Reps = {A, B};
  const std::string Text = L.ToText();
  EXPECT_EQ(Text.find('\n'), std::string::npos);
  const auto Back = TAnnoReps::FromText(Text);
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->SizeRatio, L.SizeRatio);
  EXPECT_EQ(Back->Current, 1);
  EXPECT_EQ(Back->Reps, L.Reps);
  EXPECT_EQ(Back->ToText(), Text);
}

TEST(AnnoRepsText, SeparatorsAndPercentAreEscaped) {
  TAnnoReps L;
  L.Reps = {Rep("a;b|c%d", 1.0)};
  L.Reps[0].Extra = "%7C";
  EXPECT_EQ(L.ToText(), "0|0|a%3Bb%7Cc%25d;1;0;0;0;0;0;0;0;0;0;%257C");
}

TEST(AnnoRepsText, TextsThatGiveNoList) {
  const char* Cases[] = {
      "",
      "2.5",
      "2.5|0",
      "2.5|0|",
      "2.5|0|junk",
      "2.5|0|1:1;1;1;10;20;0;0;0;0;0;2.5",      // 11 fields
      "2.5|0|1:1;1;1;10;20;0;0;0;0;0;2.5;;",    // 13 fields
  };
  for (const char* S : Cases) EXPECT_EQ(TAnnoReps::FromText(S), nullptr) << S;
}

TEST(AnnoRepsText, MalformedPiecesAreSkipped) {
  const auto L = TAnnoReps::FromText("1|1|bad|1:2;2;0;0;0;0;0;0;0;0;1;|x;y|1:5;5;0;0;0;0;0;0;0;0;1;");
  ASSERT_NE(L, nullptr);
  ASSERT_EQ(L->Count(), 2);
  EXPECT_EQ(L->Reps[0].ScaleName, "1:2");
  EXPECT_EQ(L->Reps[1].ScaleName, "1:5");
  EXPECT_EQ(L->Current, 1);
}

TEST(AnnoRepsText, CurrentIndexIsChecked) {
  const char* Rest = "|a;1;0;0;0;0;0;0;0;0;0;|b;2;0;0;0;0;0;0;0;0;0;";
  const std::pair<const char*, int> Cases[] = {{"7", 0}, {" 1 ", 1}, {"-1", 0}, {"x", 0}, {"2", 0}, {"", 0}};
  for (const auto& [Cur, Expected] : Cases) {
    const auto L = TAnnoReps::FromText(std::string("1|") + Cur + Rest);
    ASSERT_NE(L, nullptr) << Cur;
    EXPECT_EQ(L->Current, Expected) << Cur;
  }
  // One representation and current 7: 7 is past the end.
  const auto One = TAnnoReps::FromText("1|7|a;1;0;0;0;0;0;0;0;0;0;");
  ASSERT_NE(One, nullptr);
  EXPECT_EQ(One->Current, 0);
}

TEST(AnnoRepsText, MalformedNumbersReadAsZero) {
  const auto L = TAnnoReps::FromText("abc|0|n;x; 2 ; 5 ;y;1e999;0;0;0;0;0;");
  ASSERT_NE(L, nullptr);
  const TAnnoRep& R = L->Reps[0];
  EXPECT_EQ(L->SizeRatio, 0.0);
  EXPECT_EQ(R.ScaleFactor, 0.0);
  EXPECT_TRUE(R.Primary);      // " 2 ", trimmed, is a non-zero integer
  EXPECT_EQ(R.Position.X, 5);  // trimmed before reading
  EXPECT_EQ(R.Position.Y, 0);
  EXPECT_EQ(R.Position.Z, 0);  // out of the double range
}

TEST(AnnoRepsText, PrimaryFlag) {
  const std::pair<const char*, bool> Cases[] = {{"1", true}, {"-3", true}, {"0", false}, {"x", false},
                                                {"1.0", false}, {"", false}};
  for (const auto& [Flag, Expected] : Cases) {
    const auto L = TAnnoReps::FromText(std::string("1|0|a;1;") + Flag + ";0;0;0;0;0;0;0;0;");
    ASSERT_NE(L, nullptr) << Flag;
    EXPECT_EQ(L->Reps[0].Primary, Expected) << Flag;
  }
}

// ---------------------------------------------------------------------------
// Access
// ---------------------------------------------------------------------------

TEST(AnnoReps, NewListIsEmpty) {
  const TAnnoReps L;
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.Current, 0);
  EXPECT_EQ(L.SizeRatio, 0.0);
  EXPECT_EQ(L.ScaleNames(), "");
}

TEST(AnnoReps, GetAndSetRaiseOutOfRange) {
  TAnnoReps L = ListOf({"1:1", "1:50"});
  EXPECT_EQ(L.GetRep(1).ScaleName, "1:50");
  TAnnoRep R = Rep("1:20", 20.0);
  L.SetRep(1, R);
  EXPECT_EQ(L.Reps[1], R);
  for (int Bad : {-1, 2}) {
    try {
      L.GetRep(Bad);
      ADD_FAILURE() << "GetRep " << Bad;
    } catch (const EAnnoScale& E) {
      EXPECT_EQ(std::string(E.what()), "Annotation representation " + velmo::IntToStr(Bad) + " out of range");
    }
    EXPECT_THROW(L.SetRep(Bad, R), EAnnoScale);
  }
}

TEST(AnnoReps, SetCurrentIgnoresOutOfRange) {
  TAnnoReps L = ListOf({"a", "b"});
  L.SetCurrent(1);
  EXPECT_EQ(L.Current, 1);
  L.SetCurrent(2);
  L.SetCurrent(-1);
  EXPECT_EQ(L.Current, 1);
}

TEST(AnnoReps, IndexOfIgnoresCase) {
  const TAnnoReps L = ListOf({"Scale A", "1:50", "scale a"});
  EXPECT_EQ(L.IndexOf("SCALE A"), 0);
  EXPECT_EQ(L.IndexOf("1:50"), 1);
  EXPECT_EQ(L.IndexOf("1:5"), -1);
  EXPECT_EQ(L.IndexOf(""), -1);
}

TEST(AnnoReps, IndexForView) {
  TAnnoReps L = ListOf({"1:1", "1:50", "1:100"});
  L.Current = 2;
  struct Case {
    const char* Name;
    bool Fallback;
    int Expected;
  };
  const Case Cases[] = {{"", false, 2}, {"", true, 2}, {"1:50", false, 1}, {"1:50", true, 1},
                        {"1:20", false, -1}, {"1:20", true, 2}};
  for (const Case& C : Cases) EXPECT_EQ(L.IndexForView(C.Name, C.Fallback), C.Expected) << C.Name << C.Fallback;
  const TAnnoReps Empty;
  EXPECT_EQ(Empty.IndexForView("", true), -1);
  EXPECT_EQ(Empty.IndexForView("1:1", true), -1);
}

// ---------------------------------------------------------------------------
// Adding and removing
// ---------------------------------------------------------------------------

TEST(AnnoReps, AddRepScalesTheTemplate) {
  TAnnoReps L;
  TAnnoRep T = Rep("1:1", 1.0, 2.5);
  T.Primary = true;
  T.Extra = "class data";
  T.Position = TPoint3D{1, 2, 3};
  T.SecondPoint = TPoint3D{4, 5, 6};
  T.Rotation = 30.0;
  L.Reps.push_back(T);
  EXPECT_EQ(L.AddRep("1:50", T, 50.0), 1);
  const TAnnoRep& R = L.Reps[1];
  EXPECT_EQ(R.ScaleName, "1:50");
  EXPECT_EQ(R.ScaleFactor, 50.0);
  EXPECT_FALSE(R.Primary);
  EXPECT_EQ(R.Extra, "");
  EXPECT_EQ(R.Size, 125.0);  // 2.5 x 50 / 1
  EXPECT_EQ(R.Position, T.Position);
  EXPECT_EQ(R.SecondPoint, T.SecondPoint);
  EXPECT_EQ(R.Rotation, 30.0);
}

TEST(AnnoReps, AddRepKeepsTheSizeWithoutPositiveFactors) {
  struct Case {
    double TemplateFactor, Factor;
  };
  for (const Case& C : {Case{0.0, 2.0}, Case{1.0, 0.0}, Case{-1.0, 2.0}, Case{1.0, -2.0}}) {
    TAnnoReps L;
    L.AddRep("x", Rep("t", C.TemplateFactor, 3.0), C.Factor);
    EXPECT_EQ(L.Reps[0].Size, 3.0) << C.TemplateFactor << " " << C.Factor;
    EXPECT_EQ(L.Reps[0].ScaleFactor, C.Factor);
  }
}

TEST(AnnoReps, AddRepOfAnExistingNameChangesNothing) {
  TAnnoReps L = ListOf({"1:1", "1:50"});
  const TAnnoReps Before = L;
  EXPECT_EQ(L.AddRep("1:50", Rep("t", 1.0, 9.0), 7.0), 1);
  EXPECT_EQ(L.Reps, Before.Reps);
  EXPECT_EQ(L.AddRep("SCALE", Rep("t", 1.0), 2.0), 2);
  EXPECT_EQ(L.AddRep("scale", Rep("t", 1.0), 3.0), 2);
  EXPECT_EQ(L.Count(), 3);
}

TEST(AnnoReps, AddRepFromItsOwnRepresentation) {
  // The template may live in the list that grows.
  TAnnoReps L;
  L.Reps.push_back(Rep("1:1", 1.0, 2.0));
  for (int i = 0; i < 40; ++i) L.AddRep("s" + velmo::IntToStr(i), L.Reps[0], 2.0);
  EXPECT_EQ(L.Count(), 41);
  EXPECT_EQ(L.Reps[40].Size, 4.0);
  EXPECT_EQ(L.Reps[40].ScaleName, "s39");
}

TEST(AnnoReps, DeleteKeepsCurrentOnItsRepresentation) {
  struct Case {
    int Current, Index, Expected;
  };
  // Three representations.
  const Case Cases[] = {
      {2, 0, 1},  // a representation before the current one: current moves down
      {1, 0, 0},
      {0, 2, 0},  // after: unchanged
      {1, 1, 0},  // the current one: 0
      {2, 2, 0},
      {2, 3, 2},  // out of range: ignored
      {2, -1, 2},
  };
  for (const Case& C : Cases) {
    TAnnoReps L = ListOf({"a", "b", "c"});
    L.Current = C.Current;
    L.Delete(C.Index);
    EXPECT_EQ(L.Current, C.Expected) << C.Current << " " << C.Index;
    EXPECT_EQ(L.Count(), C.Index >= 0 && C.Index < 3 ? 2 : 3);
  }
  TAnnoReps L = ListOf({"a", "b", "c"});
  L.Delete(1);
  EXPECT_EQ(L.ScaleNames(), "a, c");
}

TEST(AnnoReps, RemoveScaleNeverRemovesTheLast) {
  TAnnoReps One = ListOf({"1:1"});
  EXPECT_FALSE(One.RemoveScale("1:1"));
  EXPECT_EQ(One.Count(), 1);
  TAnnoReps Two = ListOf({"1:1", "1:50"});
  EXPECT_FALSE(Two.RemoveScale("1:20"));
  EXPECT_TRUE(Two.RemoveScale("1:1"));
  EXPECT_EQ(Two.ScaleNames(), "1:50");
  EXPECT_FALSE(Two.RemoveScale("1:50"));
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

TEST(AnnoReps, TransformOthersSkipsTheCurrent) {
  TAnnoReps L = ListOf({"a", "b", "c"});
  for (TAnnoRep& R : L.Reps) {
    R.Position = TPoint3D{10, 0, 0};
    R.SecondPoint = TPoint3D{0, 5, 1};
    R.Rotation = 15.0;
  }
  L.Current = 1;
  // A quarter turn about Z: (x, y) -> (-y, x).
  L.TransformOthers(MatrixRotationZ(std::numbers::pi / 2), 90.0);
  for (int i : {0, 2}) {
    EXPECT_TRUE(velmo::test::PointNear(L.Reps[i].Position, TPoint3D{0, 10, 0}, 1e-12)) << i;
    EXPECT_TRUE(velmo::test::PointNear(L.Reps[i].SecondPoint, TPoint3D{-5, 0, 1}, 1e-12)) << i;
    EXPECT_EQ(L.Reps[i].Rotation, 105.0) << i;
  }
  EXPECT_EQ(L.Reps[1].Position, (TPoint3D{10, 0, 0}));
  EXPECT_EQ(L.Reps[1].SecondPoint, (TPoint3D{0, 5, 1}));
  EXPECT_EQ(L.Reps[1].Rotation, 15.0);
}

TEST(AnnoReps, SyncPlacementCopiesPlacementOnly) {
  TAnnoReps L = ListOf({"a", "b", "c"});
  L.Reps[1].Position = TPoint3D{1, 2, 3};
  L.Reps[1].SecondPoint = TPoint3D{4, 5, 6};
  L.Reps[1].Rotation = 45.0;
  L.Reps[1].Size = 99.0;
  L.SyncPlacement(1);
  for (int i : {0, 2}) {
    EXPECT_EQ(L.Reps[i].Position, (TPoint3D{1, 2, 3}));
    EXPECT_EQ(L.Reps[i].SecondPoint, (TPoint3D{4, 5, 6}));
    EXPECT_EQ(L.Reps[i].Rotation, 45.0);
    EXPECT_EQ(L.Reps[i].Size, 0.0);
    EXPECT_EQ(L.Reps[i].ScaleFactor, i + 1.0);
  }
  const TAnnoReps Before = L;
  L.SyncPlacement(3);
  L.SyncPlacement(-1);
  EXPECT_EQ(L.Reps, Before.Reps);
}

// ---------------------------------------------------------------------------
// Names, copies
// ---------------------------------------------------------------------------

TEST(AnnoReps, RenameScale) {
  TAnnoReps L = ListOf({"1:1", "1:50"});
  EXPECT_TRUE(L.RenameScale("1:50", "1:25"));
  EXPECT_FALSE(L.RenameScale("1:50", "1:10"));
  EXPECT_EQ(L.ScaleNames(), "1:1, 1:25");
}

TEST(AnnoReps, AssignAndCloneCopyEverything) {
  TAnnoReps L = ListOf({"1:1", "1:50"});
  L.Current = 1;
  L.SizeRatio = 0.25;
  L.Reps[1].Extra = "e";
  TAnnoReps Copy = ListOf({"x"});
  Copy.Assign(L);
  EXPECT_EQ(Copy.Reps, L.Reps);
  EXPECT_EQ(Copy.Current, 1);
  EXPECT_EQ(Copy.SizeRatio, 0.25);
  Copy.Assign(Copy);
  EXPECT_EQ(Copy.Reps, L.Reps);

  const std::unique_ptr<TAnnoReps> C = L.Clone();
  EXPECT_EQ(C->ToText(), L.ToText());
  C->Reps[0].ScaleName = "changed";
  EXPECT_EQ(L.Reps[0].ScaleName, "1:1");
}

}  // namespace
