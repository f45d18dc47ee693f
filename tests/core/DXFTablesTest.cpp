// DXF table and release helpers: colour codes, linetype names, stable
// handles, release codes, the save-dialog filters and the UCS header
// variables.
#include <gtest/gtest.h>

#include "DXFTestSupport.h"
#include "core/Colors.h"
#include "core/DXFTables.h"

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

// The system's colour layout: red in the low byte.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace

// ---------------------------------------------------------------------------
// Colours and linetypes
// ---------------------------------------------------------------------------

TEST(DxfColorNumber, MarkersAndPaletteColours) {
  EXPECT_EQ(DxfColorNumber(ColorByLayer), 256);
  EXPECT_EQ(DxfColorNumber(ColorByBlock), 0);
  EXPECT_EQ(DxfColorNumber(Rgb(255, 0, 0)), 1);
  EXPECT_EQ(DxfColorNumber(Rgb(0, 0, 255)), 5);
}

TEST(WriteDxfColorCodes, Table) {
  // 420 is red * 65536 + green * 256 + blue.
  struct TCase { const char* name; std::int32_t colour; Pairs pairs; };
  const TCase cases[] = {
      {"ByLayer", ColorByLayer, {}},
      {"ByBlock", ColorByBlock, {{62, "0"}}},
      {"red", Rgb(255, 0, 0), {{62, "1"}, {420, "16711680"}}},
      {"green", Rgb(0, 255, 0), {{62, "3"}, {420, "65280"}}},
      {"blue", Rgb(0, 0, 255), {{62, "5"}, {420, "255"}}},
      {"white", Rgb(255, 255, 255), {{62, "7"}, {420, "16777215"}}},
      // Black has no palette index of its own and writes as 7; its 420 keeps it.
      {"black", Rgb(0, 0, 0), {{62, "7"}, {420, "0"}}},
  };
  for (const TCase& c : cases) {
    CaptureWriter w;
    WriteDxfColorCodes(&w, c.colour);
    EXPECT_EQ(w.Captured, c.pairs) << c.name;
  }
  WriteDxfColorCodes(nullptr, Rgb(255, 0, 0));  // no writer: nothing happens
}

TEST(LinetypeNames, NameOfKind) {
  struct TCase { TLineType kind; const char* name; };
  const TCase cases[] = {
      {ltByLayer, "ByLayer"}, {ltSolid, "Continuous"}, {ltDashed, "DASHED"},  {ltDotted, "DOT"},
      {ltDashDot, "DASHDOT"}, {ltDashDotDot, "DIVIDE"}, {ltCenter, "CENTER"}, {ltPhantom, "PHANTOM"},
      {ltHidden, "HIDDEN"},   {static_cast<TLineType>(99), "Continuous"},
  };
  for (const TCase& c : cases) EXPECT_EQ(LinetypeNameOfKind(c.kind), c.name) << c.kind;
}

TEST(LinetypeNames, KindOfName) {
  struct TCase { const char* name; bool known; TLineType kind; };
  const TCase cases[] = {
      {"Continuous", true, ltSolid},  {"SOLID", true, ltSolid},           {" bylayer ", true, ltByLayer},
      {"dashed", true, ltDashed},     {"DOT", true, ltDotted},            {"Dotted", true, ltDotted},
      {"DashDot", true, ltDashDot},   {"DIVIDE", true, ltDashDotDot},     {"dashdotdot", true, ltDashDotDot},
      {"\tCENTER", true, ltCenter},   {"phantom", true, ltPhantom},       {"HIDDEN", true, ltHidden},
      {"ByBlock", false, ltHidden},   {"", false, ltHidden},              {"DASHED2", false, ltHidden},
  };
  for (const TCase& c : cases) {
    TLineType kind = ltHidden;  // unchanged when the name is unknown
    EXPECT_EQ(LinetypeKindOfName(c.name, kind), c.known) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
  // Not inverse for every value: DASHDOTDOT reads back as DIVIDE.
  TLineType kind = ltSolid;
  ASSERT_TRUE(LinetypeKindOfName("DASHDOTDOT", kind));
  EXPECT_EQ(LinetypeNameOfKind(kind), "DIVIDE");
}

TEST(InvariantFormatSettings, DotAndNoThousandsSeparator) {
  velmo::NumberFormatSettings s{',', '.'};
  InvariantFormatSettings(s);
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.ThousandSeparator, '\0');
}

// ---------------------------------------------------------------------------
// Stable handles
// ---------------------------------------------------------------------------

TEST(DxfHandleForName, FnvOfTheUpperCaseNameInItsNamespace) {
  // FNV-1a of "ABC" from 0x811C9DC5 xor namespace, or-ed with the namespace
  // (computed independently with a few lines of Python).
  struct TCase { const char* name; std::uint32_t ns; const char* handle; };
  const TCase cases[] = {
      {"abc", DxfHandleNamespaceMLineStyle, "1C842F6B"},
      {"ABC", DxfHandleNamespaceMLeaderStyle, "BC842F6B"},
      {" abc ", DxfHandleNamespaceTableStyle, "7C842F6B"},
      {"Abc", DxfHandleNamespaceLayerState, "5C842F6B"},
      {"STANDARD", DxfHandleNamespaceTableStyle, "72CC3B88"},
      {" standard ", DxfHandleNamespaceTableStyle, "72CC3B88"},
      {"", DxfHandleNamespaceTableStyle, "72CC3B88"},  // an empty name is "STANDARD"
  };
  for (const TCase& c : cases) EXPECT_EQ(DxfHandleForName(c.name, c.ns), c.handle) << c.name;

  // The namespace is xor-ed into the offset basis, and a multiplication
  // carries only towards the higher bits: so the handles of one name in two
  // namespaces share their low 28 bits, and differ at most in the top four,
  // where the namespace is or-ed in as well. "STANDARD" gives 52CC3B88 in the
  // first namespace and 72CC3B88 in the three others (Python again).
  EXPECT_EQ(DxfHandleForName("Standard", DxfHandleNamespaceMLineStyle), "52CC3B88");
  EXPECT_EQ(DxfHandleForName("Standard", DxfHandleNamespaceMLeaderStyle), "72CC3B88");
  EXPECT_EQ(DxfHandleForName("Standard", DxfHandleNamespaceLayerState), "72CC3B88");
  const std::uint32_t namespaces[] = {DxfHandleNamespaceMLineStyle, DxfHandleNamespaceMLeaderStyle,
                                      DxfHandleNamespaceTableStyle, DxfHandleNamespaceLayerState};
  for (const char* name : {"Standard", "Annotative", "x", "ML:Standard"}) {
    const auto first = std::stoul(DxfHandleForName(name, namespaces[0]), nullptr, 16);
    for (std::uint32_t ns : namespaces) {
      const std::string handle = DxfHandleForName(name, ns);
      ASSERT_EQ(handle.size(), 8u) << name;
      const auto h = std::stoul(handle, nullptr, 16);
      EXPECT_EQ(h & ns, ns) << name;  // the namespace bits are always set
      EXPECT_EQ(h & 0x0FFFFFFFu, first & 0x0FFFFFFFu) << name;
    }
  }
}

// ---------------------------------------------------------------------------
// Releases and the save dialog
// ---------------------------------------------------------------------------

TEST(DxfReleases, CodesNamesAndMaintenanceVersions) {
  struct TCase { std::int32_t index; const char* code; const char* name; std::int32_t group, value; };
  const TCase cases[] = {
      {0, "AC1009", "R12 / AC1009 simplified", 0, 0}, {1, "AC1015", "R2000 / AC1015", 70, 6},
      {2, "AC1018", "R2004 / AC1018", 70, 0},         {3, "AC1021", "R2007 / AC1021", 70, 25},
      {4, "AC1024", "R2010 / AC1024", 70, 6},         {5, "AC1027", "R2013 / AC1027", 70, 105},
      {6, "AC1032", "R2018 / AC1032", 90, 4},         {7, "AC1032", "R2018 / AC1032", 90, 4},
      {-1, "AC1032", "R2018 / AC1032", 90, 4},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DxfReleaseCode(c.index), c.code) << c.index;
    EXPECT_EQ(DxfVersionDisplayName(c.index), c.name) << c.index;
    std::int32_t group = -1, value = -1;
    DxfMaintenanceVersion(c.index, group, value);
    EXPECT_EQ(group, c.group) << c.index;
    EXPECT_EQ(value, c.value) << c.index;
  }
}

TEST(DxfReleases, VersionIndexOfCode) {
  struct TCase { const char* code; std::int32_t index; };
  const TCase cases[] = {
      {"AC1006", 0}, {"AC1009", 0}, {"AC1012", 0}, {"AC1014", 0}, {" ac1015 ", 1}, {"AC1018", 2},
      {"AC1021", 3}, {"AC1024", 4}, {"AC1027", 5}, {"AC1032", 6}, {"AC1040", 6},  {"", 6},
      {"AC1015x", 6},
  };
  for (const TCase& c : cases) EXPECT_EQ(DxfVersionIndexOfCode(c.code), c.index) << c.code;
}

TEST(DxfReleases, SaveFilterAndItsInverse) {
  EXPECT_EQ(DxfSaveFilter(),
            "DXF ASCII R2018 / AC1032 (*.dxf)|*.dxf|DXF ASCII R2013 / AC1027 (*.dxf)|*.dxf|"
            "DXF ASCII R2010 / AC1024 (*.dxf)|*.dxf|DXF ASCII R2007 / AC1021 (*.dxf)|*.dxf|"
            "DXF ASCII R2004 / AC1018 (*.dxf)|*.dxf|DXF ASCII R2000 / AC1015 (*.dxf)|*.dxf|"
            "DXF ASCII R12 / AC1009 simplified (*.dxf)|*.dxf|"
            "DXF Binary R2018 / AC1032 (*.dxf)|*.dxf|DXF Binary R2013 / AC1027 (*.dxf)|*.dxf|"
            "DXF Binary R2010 / AC1024 (*.dxf)|*.dxf|DXF Binary R2007 / AC1021 (*.dxf)|*.dxf|"
            "DXF Binary R2004 / AC1018 (*.dxf)|*.dxf|DXF Binary R2000 / AC1015 (*.dxf)|*.dxf");

  struct TCase { std::int32_t filter; std::int32_t index; bool binary; };
  const TCase cases[] = {
      {1, 6, false},  {2, 5, false},  {6, 1, false}, {7, 0, false}, {8, 6, true},  {9, 5, true},
      {13, 1, true},  {14, 6, false}, {0, 6, false}, {-3, 6, false},
  };
  for (const TCase& c : cases) {
    std::int32_t index = -1;
    bool binary = !c.binary;
    DxfFilterIndexToVersion(c.filter, index, binary);
    EXPECT_EQ(index, c.index) << c.filter;
    EXPECT_EQ(binary, c.binary) << c.filter;
  }
}

// ---------------------------------------------------------------------------
// UCS header variables
// ---------------------------------------------------------------------------

TEST(DxfUcsRead, InitGivesTheWorldAxes) {
  TDxfUcsRead ucs;
  ucs.Paper.Name = "old";
  ucs.Viewport.Present = true;
  ucs.Model.Origin = TPoint3D{1, 2, 3};
  InitDxfUcsRead(ucs);
  for (const TDxfUcsSet* set : {&ucs.Model, &ucs.Paper, &ucs.Viewport}) {
    EXPECT_EQ(set->Origin, (TPoint3D{0, 0, 0}));
    EXPECT_EQ(set->XDirection, (TPoint3D{1, 0, 0}));
    EXPECT_EQ(set->YDirection, (TPoint3D{0, 1, 0}));
    EXPECT_EQ(set->Name, "");
    EXPECT_FALSE(set->Present);
  }
}

TEST(DxfUcsRead, HeaderVariables) {
  struct TCase {
    const char* var;
    std::int32_t code;
    const char* value;
    bool accepted;
    bool modelPresent, paperPresent;
  };
  const TCase cases[] = {
      {"$UCSORG", 20, " 5.5 ", true, true, false},
      {"$UCSORGTOP", 10, "7", true, false, false},
      {"$UCSBASE", 2, "x", true, false, false},
      {"$UCSNAME", 1, "not group 2", true, false, false},
      {"$PUCSNAME", 2, " Paper ", true, false, true},
      {"$PUCSXDIR", 10, "oops", true, false, true},  // present, value skipped
      {"$LTSCALE", 40, "1", false, false, false},
      {"$ucsorg", 10, "1", false, false, false},  // the prefix is case-sensitive
  };
  for (const TCase& c : cases) {
    TDxfUcsRead ucs;
    InitDxfUcsRead(ucs);
    EXPECT_EQ(ReadDxfUcsHeaderVar(ucs, c.var, c.code, c.value), c.accepted) << c.var;
    EXPECT_EQ(ucs.Model.Present, c.modelPresent) << c.var;
    EXPECT_EQ(ucs.Paper.Present, c.paperPresent) << c.var;
    EXPECT_FALSE(ucs.Viewport.Present) << c.var;
  }

  // A whole variable set, as the HEADER reader passes it pair by pair.
  TDxfUcsRead ucs;
  InitDxfUcsRead(ucs);
  const struct { const char* var; std::int32_t code; const char* value; } pairs[] = {
      {"$UCSNAME", 2, " Front "}, {"$UCSORG", 10, "1"},    {"$UCSORG", 20, " 5.5 "}, {"$UCSORG", 30, "-2"},
      {"$UCSXDIR", 10, "0"},      {"$UCSXDIR", 20, "1"},   {"$UCSYDIR", 10, "-1"},   {"$UCSYDIR", 20, "0"},
      {"$UCSORGTOP", 10, "99"},   {"$PUCSORG", 20, "4"},   {"$UCSORG", 40, "123"},
  };
  for (const auto& p : pairs) ReadDxfUcsHeaderVar(ucs, p.var, p.code, p.value);
  EXPECT_EQ(ucs.Model.Name, "Front");
  EXPECT_EQ(ucs.Model.Origin, (TPoint3D{1, 5.5, -2}));
  EXPECT_EQ(ucs.Model.XDirection, (TPoint3D{0, 1, 0}));
  EXPECT_EQ(ucs.Model.YDirection, (TPoint3D{-1, 0, 0}));
  EXPECT_EQ(ucs.Paper.Origin, (TPoint3D{0, 4, 0}));
  EXPECT_EQ(ucs.Paper.Name, "");
}
