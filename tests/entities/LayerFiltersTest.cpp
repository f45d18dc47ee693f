// Layer filters: column texts, the cell rules, rows and filters, the
// expression text and the filter list.
#include "entities/LayerFilters.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "entities/CADPoint.h"

namespace {

TLayerFilterRow RowOf(const std::map<TLayerFilterField, std::string>& Cells) {
  TLayerFilterRow R;
  ClearLayerFilterRow(R);
  for (const auto& [f, v] : Cells) R[static_cast<std::size_t>(f)] = v;
  return R;
}

// ---------------------------------------------------------------------------
// Column texts
// ---------------------------------------------------------------------------

TEST(LayerFilterText, KeywordsInColumnOrder) {
  const char* expected[] = {"USED",  "NAME",     "ON",         "FROZEN",       "LOCKED",      "PLOTTABLE",
                            "COLOR", "LINETYPE", "LINEWEIGHT", "TRANSPARENCY", "NEWVPFROZEN", "DESCRIPTION"};
  for (int i = 0; i < LayerFilterFieldCount; ++i)
    EXPECT_EQ(LayerFilterFieldKeyword(static_cast<TLayerFilterField>(i)), expected[i]);
}

TEST(LayerFilterText, ColumnTextsOfALayer) {
  TLayer L("Walls");
  L.Description = "outer";
  L.Frozen = true;
  L.Transparency = 40;
  L.Lineweight = 25;
  struct Case {
    TLayerFilterField field;
    bool used;
    const char* expected;
  } cases[] = {
      {lffStatus, true, "Used"},   {lffStatus, false, "Unused"}, {lffName, false, "Walls"},
      {lffOn, false, "True"},      {lffFreeze, false, "True"},   {lffLock, false, "False"},
      {lffPlot, false, "True"},    {lffNewVPFreeze, false, "False"},
      {lffColor, false, "7"},  // white is palette colour 7
      {lffLinetype, false, "Continuous"}, {lffLineweight, false, "0.25 mm"},
      {lffTransparency, false, "40"},     {lffDescription, false, "outer"},
  };
  for (const Case& c : cases) EXPECT_EQ(LayerFilterFieldText(L, c.field, c.used), c.expected) << c.field;
}

TEST(LayerFilterText, ColourAndLinetypeForms) {
  TLayer L("A");
  L.Color = 0x0000FF;  // pure red, palette colour 1
  EXPECT_EQ(LayerFilterFieldText(L, lffColor, false), "1");
  L.Color = 0x0100FF;  // red 255, green 0, blue 1: no palette colour
  EXPECT_EQ(LayerFilterFieldText(L, lffColor, false), "255,0,1");
  L.Color = 0x804020;  // red 0x20, green 0x40, blue 0x80
  EXPECT_EQ(LayerFilterFieldText(L, lffColor, false), "32,64,128");

  L.LineType = ltDashed;
  EXPECT_EQ(LayerFilterFieldText(L, lffLinetype, false), "DASHED");
  L.LineType = ltByLayer;
  EXPECT_EQ(LayerFilterFieldText(L, lffLinetype, false), "Continuous");
  L.CustomLinetype = "Fence";
  EXPECT_EQ(LayerFilterFieldText(L, lffLinetype, false), "Fence");
  L.Lineweight = -3;
  EXPECT_EQ(LayerFilterFieldText(L, lffLineweight, false), "Default");
}

// ---------------------------------------------------------------------------
// Cell rules, one cell at a time
// ---------------------------------------------------------------------------

struct CellCase {
  const char* what;
  std::function<void(TLayer&)> setup;
  bool used;
  TLayerFilterField field;
  const char* cell;
  bool matches;
};

void RunCellCases(const std::vector<CellCase>& Cases) {
  for (const CellCase& c : Cases) {
    TLayer L("Walls");
    if (c.setup) c.setup(L);
    const TLayerFilterRow Row = RowOf({{c.field, c.cell}});
    EXPECT_EQ(LayerFilterRowMatches(&L, Row, c.used), c.matches) << c.what << ": \"" << c.cell << "\"";
  }
}

TEST(LayerFilterRules, PatternRule) {
  auto Describe = [](TLayer& L) { L.Description = ""; };
  RunCellCases({
      {"empty", nullptr, false, lffName, "", true},
      {"blank", nullptr, false, lffName, "   ", true},
      {"star", nullptr, false, lffName, "*", true},
      {"prefix", nullptr, false, lffName, "w*", true},
      {"one char", nullptr, false, lffName, "W?LLS", true},
      {"whole text", nullptr, false, lffName, "Wall", false},
      {"inner", nullptr, false, lffName, "*al*", true},
      {"stars run", nullptr, false, lffName, "**s", true},
      {"trimmed", nullptr, false, lffName, "  walls\t", true},
      {"other", nullptr, false, lffName, "Doors", false},
      {"too many ?", nullptr, false, lffName, "Walls?", false},
      {"empty text, star", Describe, false, lffDescription, "*", true},
      {"empty text, ?*", Describe, false, lffDescription, "?*", false},
      {"empty text, letter", Describe, false, lffDescription, "a", false},
      {"transparency", [](TLayer& L) { L.Transparency = 40; }, false, lffTransparency, "4?", true},
      {"transparency whole", [](TLayer& L) { L.Transparency = 40; }, false, lffTransparency, "4", false},
      {"linetype", [](TLayer& L) { L.LineType = ltDashed; }, false, lffLinetype, "dashed", true},
      {"linetype other", [](TLayer& L) { L.LineType = ltDashed; }, false, lffLinetype, "Continuous", false},
  });
}

TEST(LayerFilterRules, FlagRule) {
  auto Frozen = [](TLayer& L) { L.Frozen = true; };
  RunCellCases({
      {"on true", nullptr, false, lffOn, "True", true},
      {"on yes", nullptr, false, lffOn, "yes", true},
      {"on 1", nullptr, false, lffOn, " 1 ", true},
      {"on ON", nullptr, false, lffOn, "on", true},
      {"on off", nullptr, false, lffOn, "off", false},
      {"on No", nullptr, false, lffOn, "No", false},
      {"other text", nullptr, false, lffOn, "maybe", true},
      {"thawed TRUE", nullptr, false, lffFreeze, "TRUE", false},
      {"thawed false", nullptr, false, lffFreeze, "false", true},
      {"frozen 1", Frozen, false, lffFreeze, "1", true},
      {"unlocked 0", nullptr, false, lffLock, "0", true},
      {"printable", nullptr, false, lffPlot, "True", true},
      {"new vp thawed", nullptr, false, lffNewVPFreeze, "True", false},
  });
}

TEST(LayerFilterRules, StatusRule) {
  RunCellCases({
      {"used", nullptr, true, lffStatus, "used", true},
      {"used/unused", nullptr, true, lffStatus, "Unused", false},
      {"used/not used", nullptr, true, lffStatus, "NOT USED", false},
      {"unused/Used", nullptr, false, lffStatus, "USED", false},
      {"unused/Unused", nullptr, false, lffStatus, " Unused ", true},
      {"other text", nullptr, false, lffStatus, "whatever", true},
  });
}

TEST(LayerFilterRules, ColourRule) {
  auto Red = [](TLayer& L) { L.Color = 0x0000FF; };
  auto OffPalette = [](TLayer& L) { L.Color = 0x0100FF; };
  RunCellCases({
      {"white 7", nullptr, false, lffColor, "7", true},
      {"white name", nullptr, false, lffColor, "white", true},
      {"white upper", nullptr, false, lffColor, " WHITE ", true},
      {"white red", nullptr, false, lffColor, "red", false},
      {"white pattern", nullptr, false, lffColor, "?", true},
      {"red name", Red, false, lffColor, "Red", true},
      {"red 1", Red, false, lffColor, "1", true},
      {"red 10", Red, false, lffColor, "10", false},
      {"rgb pattern", OffPalette, false, lffColor, "255,0,*", true},
      {"rgb exact", OffPalette, false, lffColor, "255,0,1", true},
      {"rgb not 7", OffPalette, false, lffColor, "7", false},
      {"rgb not red", OffPalette, false, lffColor, "red", false},
  });
}

TEST(LayerFilterRules, LineweightRule) {
  auto Quarter = [](TLayer& L) { L.Lineweight = 25; };
  auto ByLayer = [](TLayer& L) { L.Lineweight = -1; };
  RunCellCases({
      {"default", nullptr, false, lffLineweight, "Default", true},
      {"default lower", nullptr, false, lffLineweight, "default", true},
      {"default vs ByLayer", nullptr, false, lffLineweight, "ByLayer", false},
      {"code", Quarter, false, lffLineweight, "0.25", true},
      {"code with mm", Quarter, false, lffLineweight, "0.25 mm", true},
      {"pattern", Quarter, false, lffLineweight, "0.2*", true},
      {"pattern mm", Quarter, false, lffLineweight, "*mm", true},
      {"other code", Quarter, false, lffLineweight, "0.30", false},
      {"default vs 25", Quarter, false, lffLineweight, "Default", false},
      {"by layer", ByLayer, false, lffLineweight, "bylayer", true},
      {"by layer pattern", ByLayer, false, lffLineweight, "By*", true},
  });
}

TEST(LayerFilterRules, RowIsTheAndOfItsCells) {
  TLayer L("Walls");
  EXPECT_TRUE(LayerFilterRowMatches(&L, RowOf({{lffName, "W*"}, {lffOn, "True"}}), false));
  EXPECT_FALSE(LayerFilterRowMatches(&L, RowOf({{lffName, "W*"}, {lffOn, "False"}}), false));
  EXPECT_FALSE(LayerFilterRowMatches(&L, RowOf({{lffName, "X*"}, {lffOn, "True"}}), false));
  EXPECT_TRUE(LayerFilterRowMatches(&L, RowOf({}), false));
  EXPECT_FALSE(LayerFilterRowMatches(nullptr, RowOf({}), false));

  TLayerFilterRow R = RowOf({{lffName, "x"}});
  EXPECT_FALSE(IsLayerFilterRowEmpty(R));
  ClearLayerFilterRow(R);
  EXPECT_TRUE(IsLayerFilterRowEmpty(R));
  EXPECT_TRUE(IsLayerFilterRowEmpty(RowOf({{lffColor, " \t "}})));
}

// ---------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------

TEST(LayerFilter, GroupFilterMatchesItsMembers) {
  TLayerFilter G("G", 1);
  TLayer Walls("Walls");
  EXPECT_FALSE(G.Matches(&Walls));  // no members: none passes
  G.Members.insert("WALLS");
  G.Members.insert("walls");  // a duplicate ignoring case
  EXPECT_EQ(G.Members.size(), 1u);
  EXPECT_TRUE(G.Matches(&Walls));
  EXPECT_FALSE(G.Matches(nullptr));
  G.Rows.push_back(RowOf({{lffName, "Nothing"}}));  // rows mean nothing to a group filter
  EXPECT_TRUE(G.Matches(&Walls));
}

TEST(LayerFilter, PropertyFilterOrsItsRows) {
  TLayer Walls("Walls");
  struct Case {
    const char* what;
    TLayerFilterRows rows;
    bool matches;
  } cases[] = {
      {"no rows", {}, true},
      {"only empty rows", {RowOf({}), RowOf({{lffName, "  "}})}, true},
      {"empty row and a miss", {RowOf({}), RowOf({{lffName, "Doors"}})}, false},
      {"miss then hit", {RowOf({{lffName, "Doors"}}), RowOf({{lffName, "W*"}})}, true},
  };
  for (auto& c : cases) {
    TLayerFilter F("P", 0);
    F.Rows = c.rows;
    EXPECT_EQ(F.Matches(&Walls), c.matches) << c.what;
  }
  TLayerFilter F("P", 7);  // any kind but 1 is a property filter
  EXPECT_TRUE(F.Matches(&Walls));
  EXPECT_FALSE(F.Matches(nullptr));
}

TEST(LayerFilter, StatusComesFromTheLayersMembers) {
  TLayerFilter F("Used", 0);
  F.Rows.push_back(RowOf({{lffStatus, "Used"}}));
  TCADPoint Pt(nullptr);
  TLayer L("L");
  EXPECT_FALSE(F.Matches(&L));
  L.AddMember(&Pt);
  EXPECT_TRUE(F.Matches(&L));
  L.RemoveMember(&Pt);
}

TEST(LayerFilter, AssignCopiesEverything) {
  TLayerFilter S("S", 1);
  S.ParentName = "Top";
  S.Members = {"a", "B"};
  S.Rows.push_back(RowOf({{lffName, "x"}}));
  TLayerFilter D("D", 0);
  D.Members.insert("old");
  D.Assign(S);
  EXPECT_EQ(D.Name, "S");
  EXPECT_EQ(D.ParentName, "Top");
  EXPECT_EQ(D.Kind, 1);
  EXPECT_EQ(D.Members, S.Members);
  EXPECT_EQ(D.Rows, S.Rows);
}

// ---------------------------------------------------------------------------
// Expression text
// ---------------------------------------------------------------------------

TEST(LayerFilterExpression, Writing) {
  EXPECT_EQ(LayerFilterExpression({}), "");
  EXPECT_EQ(LayerFilterExpression({RowOf({}), RowOf({{lffName, " "}})}), "");
  const TLayerFilterRows Rows = {RowOf({{lffName, "A*"}, {lffOn, "True"}}), RowOf({}),
                                 RowOf({{lffColor, " red "}})};
  EXPECT_EQ(LayerFilterExpression(Rows), "NAME==\"A*\" AND ON==\"True\" OR COLOR==\"red\"");
  EXPECT_EQ(LayerFilterExpression({RowOf({{lffDescription, "d"}, {lffStatus, "Used"}})}),
            "USED==\"Used\" AND DESCRIPTION==\"d\"");  // column order
}

TEST(LayerFilterExpression, Parsing) {
  using Cells = std::map<TLayerFilterField, std::string>;
  struct Case {
    const char* text;
    bool ok;
    std::vector<Cells> rows;
  } cases[] = {
      {"", false, {}},
      {"  ( ) \t", false, {}},
      {"name==\"A*\" and on==\"True\"", true, {{{lffName, "A*"}, {lffOn, "True"}}}},
      {"NAME==\"A\"AND ON==\"x\"", true, {{{lffName, "A"}, {lffOn, "x"}}}},
      {"NAME==\"A\" ANDON==\"x\"", false, {}},
      {"(NAME==\"A\" OR NAME==\"B\") AND COLOR==\"1\"", true,
       {{{lffName, "A"}}, {{lffName, "B"}, {lffColor, "1"}}}},
      {"BOGUS==\"x\"", false, {}},
      {"BOGUS==\"x\" AND NAME==\"y\"", true, {{{lffName, "y"}}}},
      {"LAYER2==\"x\"", false, {}},
      {"OFF==\"True\"", true, {{{lffOn, "False"}}}},
      {"OFF!=\"True\"", true, {{{lffOn, "True"}}}},
      {"NAME!=\"A\"", true, {{{lffName, "A"}}}},
      {"FROZEN!=\"false\"", true, {{{lffFreeze, "True"}}}},
      {"ON!=\"maybe\"", true, {{{lffOn, "maybe"}}}},
      {"NAME==\"A\" OR NAME==\"B\" XOR", false, {{{lffName, "A"}}}},
      {"NAME==\"A\" OR", true, {{{lffName, "A"}}}},
      {"NAME=\"A\"", false, {}},
      {"NAME==\"A", false, {}},
      {"NAME==A", false, {}},
      {"NAME", false, {}},
      {"NAME==\"A\" NAME==\"B\"", false, {}},
      {"NAME==\"x\" AND NAME==\"y\"", true, {{{lffName, "y"}}}},
      {"name == \"A b\" and Description==\"x y\"", true, {{{lffName, "A b"}, {lffDescription, "x y"}}}},
      {"NAME==\"A\"\tOR\tNAME==\"B\"", true, {{{lffName, "A"}}, {{lffName, "B"}}}},
      {"NAME==\"A\" OR(NAME==\"B\")", true, {{{lffName, "A"}}, {{lffName, "B"}}}},
  };
  for (const Case& c : cases) {
    TLayerFilterRows Rows = {RowOf({{lffName, "stale"}})};
    EXPECT_EQ(ParseLayerFilterExpression(c.text, Rows), c.ok) << c.text;
    ASSERT_EQ(Rows.size(), c.rows.size()) << c.text;
    for (std::size_t i = 0; i < Rows.size(); ++i) EXPECT_EQ(Rows[i], RowOf(c.rows[i])) << c.text;
  }
}

TEST(LayerFilterExpression, RoundTripKeepsTrimmedNonEmptyRows) {
  const TLayerFilterRows Rows = {RowOf({{lffName, " Wall* "}, {lffFreeze, "False"}, {lffLineweight, "0.25 mm"}}),
                                 RowOf({}),
                                 RowOf({{lffColor, "255,0,*"}, {lffDescription, "A (b) and c"}}),
                                 RowOf({{lffStatus, "Not used"}})};
  TLayerFilterRows Back;
  ASSERT_TRUE(ParseLayerFilterExpression(LayerFilterExpression(Rows), Back));
  const TLayerFilterRows Expected = {RowOf({{lffName, "Wall*"}, {lffFreeze, "False"}, {lffLineweight, "0.25 mm"}}),
                                     RowOf({{lffColor, "255,0,*"}, {lffDescription, "A (b) and c"}}),
                                     RowOf({{lffStatus, "Not used"}})};
  EXPECT_EQ(Back, Expected);
}

// ---------------------------------------------------------------------------
// The filter list
// ---------------------------------------------------------------------------

TEST(LayerFilterList, AddLookupsAndIndexErrors) {
  TLayerFilterList L;
  TLayerFilter* A = L.Add("Alpha", 0);
  L.Add("alpha", 1);
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.IndexOfName("ALPHA"), 0);
  EXPECT_EQ(L.FindByName("alpha"), A);
  EXPECT_EQ(L.IndexOfName("beta"), -1);
  EXPECT_EQ(L.FindByName("beta"), nullptr);
  EXPECT_EQ(L.GetItem(1)->Kind, 1);
  EXPECT_THROW(L.GetItem(2), EListError);
  EXPECT_THROW(L.GetItem(-1), EListError);
}

TEST(LayerFilterList, ClearAndAssign) {
  TLayerFilterList L;
  L.Add("G", 1)->Members.insert("Walls");
  TLayerFilter* P = L.Add("P", 0);
  P->ParentName = "G";
  P->Rows.push_back(RowOf({{lffName, "W*"}}));
  L.CurrentName = "P";
  L.ApplyToToolbar = true;

  TLayerFilterList Copy;
  Copy.Add("old", 0);
  Copy.Assign(&L);
  ASSERT_EQ(Copy.Count(), 2);
  EXPECT_EQ(Copy.GetItem(0)->Members, L.GetItem(0)->Members);
  EXPECT_EQ(Copy.GetItem(1)->ParentName, "G");
  EXPECT_EQ(Copy.GetItem(1)->Rows, P->Rows);
  EXPECT_NE(Copy.GetItem(1), P);
  EXPECT_EQ(Copy.CurrentName, "P");
  EXPECT_TRUE(Copy.ApplyToToolbar);

  Copy.Assign(&Copy);  // itself: unchanged
  EXPECT_EQ(Copy.Count(), 2);

  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.CurrentName, "");
  EXPECT_TRUE(L.ApplyToToolbar);
  EXPECT_EQ(Copy.Count(), 2);

  Copy.Assign(nullptr);
  EXPECT_EQ(Copy.Count(), 0);
}

TEST(LayerFilterList, DeleteTakesTheWholeSubtree) {
  TLayerFilterList L;
  TLayerFilter* A = L.Add("A", 0);
  L.Add("B", 0)->ParentName = "a";
  L.Add("C", 0)->ParentName = "B";  // a grandchild
  L.Add("D", 0);
  L.Add("E", 0)->ParentName = "D";
  L.CurrentName = "c";

  std::vector<TLayerFilter*> Kids{A};
  L.CollectChildren("A", Kids);
  ASSERT_EQ(Kids.size(), 1u);
  EXPECT_EQ(Kids[0]->Name, "B");

  TLayerFilter Foreign("A", 0);
  L.Delete(&Foreign);
  L.Delete(nullptr);
  ASSERT_EQ(L.Count(), 5);

  L.Delete(A);
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.GetItem(0)->Name, "D");
  EXPECT_EQ(L.GetItem(1)->Name, "E");
  EXPECT_EQ(L.CurrentName, "");
}

TEST(LayerFilterList, DeleteEndsOnACycleOfParents) {
  TLayerFilterList L;
  TLayerFilter* X = L.Add("X", 0);
  X->ParentName = "Y";
  L.Add("Y", 0)->ParentName = "X";
  L.Add("Self", 0)->ParentName = "Self";
  L.Add("Z", 0);
  L.CurrentName = "Z";
  L.Delete(X);
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.GetItem(0)->Name, "Self");
  L.Delete(L.GetItem(0));
  ASSERT_EQ(L.Count(), 1);
  EXPECT_EQ(L.CurrentName, "Z");
}

TEST(LayerFilterList, ParentsMustPassToo) {
  TLayerFilterList L;
  L.Add("Exterior", 1)->Members = {"Walls", "Roof"};
  TLayerFilter* Child = L.Add("W", 0);
  Child->ParentName = "exterior";
  Child->Rows.push_back(RowOf({{lffName, "W*"}}));
  TLayerFilter* Orphan = L.Add("Orphan", 0);
  Orphan->ParentName = "Missing";

  TLayer Walls("Walls"), Windows("Windows"), Roof("Roof");
  EXPECT_TRUE(L.LayerPassesFilter(Child, &Walls));
  EXPECT_FALSE(L.LayerPassesFilter(Child, &Windows));  // not in the parent group
  EXPECT_FALSE(L.LayerPassesFilter(Child, &Roof));     // fails the child itself
  EXPECT_TRUE(L.LayerPassesFilter(Orphan, &Roof));     // an unknown parent ends the chain
  EXPECT_FALSE(L.LayerPassesFilter(nullptr, &Roof));
  EXPECT_FALSE(L.LayerPassesFilter(Orphan, nullptr));
}

TEST(LayerFilterList, AChainOfParentsIsTestedForAtMost64Filters) {
  // F0 -> F1 -> ... -> F69; only the filter at Reject refuses the layer.
  for (int Reject : {63, 64}) {
    TLayerFilterList L;
    for (int i = 0; i < 70; ++i) {
      TLayerFilter* F = L.Add("F" + velmo::IntToStr(i), 0);
      if (i < 69) F->ParentName = "F" + velmo::IntToStr(i + 1);
      if (i == Reject) F->Rows.push_back(RowOf({{lffName, "nothing"}}));
    }
    TLayer Walls("Walls");
    // F63 is the 64th filter tested; F64 is never reached.
    EXPECT_EQ(L.LayerPassesFilter(L.GetItem(0), &Walls), Reject == 64) << Reject;
  }
  TLayerFilterList Loop;
  Loop.Add("A", 0)->ParentName = "B";
  Loop.Add("B", 0)->ParentName = "A";
  TLayer Walls("Walls");
  EXPECT_TRUE(Loop.LayerPassesFilter(Loop.GetItem(0), &Walls));
}

TEST(LayerFilterList, UniqueNames) {
  TLayerFilterList L;
  EXPECT_EQ(L.UniqueName(1), "Group Filter1");
  EXPECT_EQ(L.UniqueName(0), "Properties Filter1");
  L.Add("Group Filter1", 1);
  L.Add("group filter2", 1);
  L.Add("Properties Filter2", 0);
  EXPECT_EQ(L.UniqueName(1), "Group Filter3");
  EXPECT_EQ(L.UniqueName(0), "Properties Filter1");
  EXPECT_EQ(L.UniqueName(5), "Properties Filter1");
}

TEST(LayerFilterList, RenameFilterMovesChildrenAndCurrentName) {
  TLayerFilterList L;
  TLayerFilter* Top = L.Add("Top", 0);
  L.Add("Kid", 0)->ParentName = "TOP";
  L.Add("Other", 0)->ParentName = "Elsewhere";
  L.CurrentName = "top";
  L.RenameFilter(Top, "Main");
  EXPECT_EQ(Top->Name, "Main");
  EXPECT_EQ(L.GetItem(1)->ParentName, "Main");
  EXPECT_EQ(L.GetItem(2)->ParentName, "Elsewhere");
  EXPECT_EQ(L.CurrentName, "Main");
  L.RenameFilter(nullptr, "x");
}

TEST(LayerFilterList, RenameLayerInGroupsOnly) {
  TLayerFilterList L;
  TLayerFilter* G = L.Add("G", 1);
  G->Members = {"Walls", "Doors"};
  TLayerFilter* H = L.Add("H", 1);
  H->Members = {"Walls", "Exterior"};
  TLayerFilter* P = L.Add("P", 0);
  P->Rows.push_back(RowOf({{lffName, "Walls"}}));
  L.RenameLayerInGroups("WALLS", "Exterior");
  EXPECT_EQ(G->Members, (TLayerFilterMembers{"Doors", "Exterior"}));
  EXPECT_EQ(H->Members, (TLayerFilterMembers{"Exterior"}));
  EXPECT_EQ(P->Rows[0][lffName], "Walls");
  // Sorted ignoring case.
  std::vector<std::string> Order(G->Members.begin(), G->Members.end());
  EXPECT_EQ(Order, (std::vector<std::string>{"Doors", "Exterior"}));
}

}  // namespace
