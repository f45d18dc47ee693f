// DXF UCS routines: frames from the header variables, UCS table records read
// into the drawing's table, and the $UCS/$PUCS header variables, frame groups
// and UCS table written out.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DXFTestSupport.h"
#include "entities/DXFEntityTables.h"

using dxftest::Pairs;

namespace {

class CaptureWriter : public TDXFWriter {
 public:
  CaptureWriter() : TDXFWriter(nullptr) {}
  void WriteString(std::int32_t Code, std::string_view Value) override {
    Captured.push_back({Code, std::string(Value)});
  }
  void WriteSignature() override {}
  Pairs Captured;
};

// A frame turned 90 degrees about Z at (1, 2, 3): X (0,1,0), Y (-1,0,0).
TUcsFrame Turned(const std::string& Name = "") {
  TUcsFrame f;
  MakeUcsFrame(TPoint3D{1, 2, 3}, TPoint3D{0, 5, 0}, TPoint3D{-2, 0, 0}, f);
  f.Name = Name;
  return f;
}

Pairs Point(std::int32_t Code, const char* X, const char* Y, const char* Z) {
  return {{Code, X}, {Code + 10, Y}, {Code + 20, Z}};
}

Pairs Join(std::initializer_list<Pairs> Parts) {
  Pairs out;
  for (const Pairs& p : Parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

TEST(DxfUcsSetToFrame, PresentAbsentAndDegenerate) {
  TDxfUcsRead read;
  InitDxfUcsRead(read);
  TDxfUcsSet set = read.Model;
  set.Origin = TPoint3D{1, 2, 3};
  set.XDirection = TPoint3D{0, 2, 0};
  set.YDirection = TPoint3D{-3, 0, 0};
  set.Name = "Front";

  TUcsFrame f;
  DxfUcsSetToFrame(set, f);  // not present yet
  EXPECT_TRUE(IsWorldUcsFrame(f));

  set.Present = true;
  DxfUcsSetToFrame(set, f);
  EXPECT_TRUE(SameUcsFrame(f, Turned()));
  EXPECT_EQ(f.Name, "");  // the frame has no name

  set.YDirection = TPoint3D{0, -4, 0};  // collinear with X
  f = Turned("x");
  DxfUcsSetToFrame(set, f);
  EXPECT_TRUE(IsWorldUcsFrame(f));
  EXPECT_EQ(f.Name, "");
}

TEST(AddDxfUcsTableRecord, StoresFrameElevationFlagsAndHandle) {
  AddDxfUcsTableRecord(nullptr, "A", "1F", 16, TPoint3D{}, TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, 2.0);

  TUcsTable t;
  AddDxfUcsTableRecord(&t, " Site ", "1F", 16, TPoint3D{1, 2, 3}, TPoint3D{0, 5, 0}, TPoint3D{-2, 0, 0}, 2.5);
  ASSERT_EQ(t.Count(), 1);
  const TUcsTableEntry* e = t.GetItem(0);
  EXPECT_EQ(e->Frame.Name, "Site");
  EXPECT_TRUE(SameUcsFrame(e->Frame, Turned()));
  EXPECT_EQ(e->Elevation, 2.5);
  EXPECT_EQ(e->Flags, 16);
  EXPECT_EQ(e->Handle, "1F");

  // Degenerate directions and refused names add nothing.
  AddDxfUcsTableRecord(&t, "Flat", "20", 0, TPoint3D{}, TPoint3D{1, 0, 0}, TPoint3D{2, 0, 0}, 0);
  AddDxfUcsTableRecord(&t, "a,b", "21", 0, TPoint3D{}, TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, 0);
  AddDxfUcsTableRecord(&t, "World", "22", 0, TPoint3D{}, TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, 0);
  EXPECT_EQ(t.Count(), 1);

  // The same name again replaces the frame and the record's values.
  AddDxfUcsTableRecord(&t, "SITE", "30", 48, TPoint3D{}, TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, -1);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(e->Frame.Name, "Site");
  EXPECT_TRUE(IsWorldUcsFrame(e->Frame));
  EXPECT_EQ(e->Elevation, -1);
  EXPECT_EQ(e->Flags, 48);
  EXPECT_EQ(e->Handle, "30");
}

TEST(UcsTableNameOf, SpellingOfTheTable) {
  TUcsTable t;
  ASSERT_TRUE(t.SaveFrame("Site", Turned()));
  struct TCase {
    const TUcsTable* table;
    const char* frameName;
    const char* expected;
  };
  const TCase cases[] = {
      {&t, "SITE", "Site"}, {&t, " site ", "Site"}, {&t, "", ""}, {&t, "Other", ""}, {nullptr, "Site", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(UcsTableNameOf(c.table, Turned(c.frameName)), c.expected) << c.frameName;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

TEST(WriteDxfUcsFrame, ThreePointsWithTheirCodes) {
  CaptureWriter w;
  WriteDxfUcsFrame(&w, Turned(), 110, 111, 112);
  EXPECT_EQ(w.Captured, Join({Point(110, "1", "2", "3"), Point(111, "0", "1", "0"), Point(112, "-1", "0", "0")}));
  WriteDxfUcsFrame(nullptr, Turned(), 10, 11, 12);
}

TEST(WriteDxfUcsHeaderVars, FullAndR12) {
  TUcsTable t;
  ASSERT_TRUE(t.SaveFrame("Site", Turned()));
  const TUcsFrame model = Turned("SITE");
  const TUcsFrame paper;  // world, unnamed

  const auto orthoOrigins = [](const std::string& prefix) {
    Pairs out;
    for (const char* s : {"TOP", "BOTTOM", "LEFT", "RIGHT", "FRONT", "BACK"}) {
      out.push_back({9, prefix + "ORG" + s});
      const Pairs zero = Point(10, "0", "0", "0");
      out.insert(out.end(), zero.begin(), zero.end());
    }
    return out;
  };
  const Pairs modelCore = Join({{{9, "$UCSNAME"}, {2, "Site"}, {9, "$UCSORG"}},
                                Point(10, "1", "2", "3"),
                                {{9, "$UCSXDIR"}},
                                Point(10, "0", "1", "0"),
                                {{9, "$UCSYDIR"}},
                                Point(10, "-1", "0", "0")});
  const Pairs paperCore = Join({{{9, "$PUCSNAME"}, {2, ""}, {9, "$PUCSORG"}},
                                Point(10, "0", "0", "0"),
                                {{9, "$PUCSXDIR"}},
                                Point(10, "1", "0", "0"),
                                {{9, "$PUCSYDIR"}},
                                Point(10, "0", "1", "0")});

  CaptureWriter r12;
  WriteDxfUcsHeaderVars(&r12, &t, model, paper, true);
  EXPECT_EQ(r12.Captured, Join({modelCore, paperCore}));

  CaptureWriter full;
  WriteDxfUcsHeaderVars(&full, &t, model, paper, false);
  const Pairs expected =
      Join({{{9, "$UCSBASE"}, {2, ""}},
            modelCore,
            {{9, "$UCSORTHOREF"}, {2, ""}, {9, "$UCSORTHOVIEW"}, {70, "0"}},
            orthoOrigins("$UCS"),
            {{9, "$PUCSBASE"}, {2, ""}},
            paperCore,
            {{9, "$PUCSORTHOREF"}, {2, ""}, {9, "$PUCSORTHOVIEW"}, {70, "0"}},
            orthoOrigins("$PUCS")});
  EXPECT_EQ(full.Captured, expected);
  EXPECT_EQ(full.Captured.size(), 2u * (2 + 2 + 4 + 4 + 4 + 2 + 2 + 6 * 4));

  // A frame the table does not know is written without a name.
  CaptureWriter unknown;
  WriteDxfUcsHeaderVars(&unknown, nullptr, model, paper, true);
  EXPECT_EQ(unknown.Captured[1], (dxftest::Pair{2, ""}));
  WriteDxfUcsHeaderVars(nullptr, &t, model, paper, false);
}

TEST(WriteDxfUcsTable, EmptyAndAbsentTables) {
  const Pairs full = {{0, "TABLE"}, {2, "UCS"}, {5, "7"},       {330, "0"},
                      {100, "AcDbSymbolTable"}, {70, "0"}, {0, "ENDTAB"}};
  const Pairs r12 = {{0, "TABLE"}, {2, "UCS"}, {70, "0"}, {0, "ENDTAB"}};
  TUcsTable empty;
  struct TCase {
    const TUcsTable* table;
    bool r12;
    const Pairs& expected;
  };
  const TCase cases[] = {{&empty, false, full}, {nullptr, false, full}, {&empty, true, r12}, {nullptr, true, r12}};
  for (const TCase& c : cases) {
    CaptureWriter w;
    WriteDxfUcsTable(&w, c.table, c.r12);
    EXPECT_EQ(w.Captured, c.expected);
    EXPECT_EQ(w.HandleCounter, 0);
  }
  WriteDxfUcsTable(nullptr, &empty, false);
}

TEST(WriteDxfUcsTable, Records) {
  TUcsTable t;
  AddDxfUcsTableRecord(&t, "Site", "99", 0x31, TPoint3D{1, 2, 3}, TPoint3D{0, 5, 0}, TPoint3D{-2, 0, 0}, 2.5);
  AddDxfUcsTableRecord(&t, "Plan", "", 64, TPoint3D{}, TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, 0);

  // Flags keep only bits 16 and 32 (0x31 AND 0x30 = 48; 64 AND 48 = 0).
  const Pairs siteBody = Join({Point(10, "1", "2", "3"), Point(11, "0", "1", "0"), Point(12, "-1", "0", "0")});
  const Pairs planBody = Join({Point(10, "0", "0", "0"), Point(11, "1", "0", "0"), Point(12, "0", "1", "0")});

  CaptureWriter w;
  w.SetHandSeed(0x20);
  WriteDxfUcsTable(&w, &t, false);
  const Pairs expected = Join({{{0, "TABLE"}, {2, "UCS"}, {5, "7"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "2"}},
                               {{0, "UCS"},
                                {5, "21"},
                                {330, "7"},
                                {100, "AcDbSymbolTableRecord"},
                                {100, "AcDbUCSTableRecord"},
                                {2, "Site"},
                                {70, "48"}},
                               siteBody,
                               {{79, "0"}, {146, "2.5"}},
                               {{0, "UCS"},
                                {5, "22"},
                                {330, "7"},
                                {100, "AcDbSymbolTableRecord"},
                                {100, "AcDbUCSTableRecord"},
                                {2, "Plan"},
                                {70, "0"}},
                               planBody,
                               {{79, "0"}, {146, "0"}},
                               {{0, "ENDTAB"}}});
  EXPECT_EQ(w.Captured, expected);

  CaptureWriter r12;
  WriteDxfUcsTable(&r12, &t, true);
  const Pairs expectedR12 = Join({{{0, "TABLE"}, {2, "UCS"}, {70, "2"}},
                                  {{0, "UCS"}, {2, "Site"}, {70, "48"}},
                                  siteBody,
                                  {{0, "UCS"}, {2, "Plan"}, {70, "0"}},
                                  planBody,
                                  {{0, "ENDTAB"}}});
  EXPECT_EQ(r12.Captured, expectedR12);
  EXPECT_EQ(r12.HandleCounter, 0);  // no handles in the R12 subset
}

TEST(DxfUcs, HeaderVariablesRoundTrip) {
  // What the writer puts into the header, the reader turns back into the
  // same frames.
  CaptureWriter w;
  TUcsTable t;
  ASSERT_TRUE(t.SaveFrame("Site", Turned()));
  TUcsFrame paper;
  MakeRotatedUcsFrame(paper, TPoint3D{5, -5, 0}, 0.5);
  WriteDxfUcsHeaderVars(&w, &t, Turned("Site"), paper, false);

  TDxfUcsRead read;
  InitDxfUcsRead(read);
  std::string var;
  for (const dxftest::Pair& p : w.Captured) {
    if (p.Code == 9) {
      var = p.Value;
      continue;
    }
    EXPECT_TRUE(ReadDxfUcsHeaderVar(read, var, p.Code, p.Value)) << var;
  }
  EXPECT_EQ(read.Model.Name, "Site");
  TUcsFrame f;
  DxfUcsSetToFrame(read.Model, f);
  EXPECT_TRUE(SameUcsFrame(f, Turned()));
  // The paper axes were written with 15 significant digits.
  DxfUcsSetToFrame(read.Paper, f);
  const TPoint3D got[] = {f.Origin, f.XAxis, f.YAxis, f.ZAxis};
  const TPoint3D want[] = {paper.Origin, paper.XAxis, paper.YAxis, paper.ZAxis};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(got[i].X, want[i].X, 1e-14) << i;
    EXPECT_NEAR(got[i].Y, want[i].Y, 1e-14) << i;
    EXPECT_NEAR(got[i].Z, want[i].Z, 1e-14) << i;
  }
}
