// Text styles and the text-style library: lookups by name (exact first, then
// ignoring ASCII case), removal, the built-in styles, kept extended data and
// the annotative flag read from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectList.h"
#include "render/TextStyle.h"

namespace {

TCADTextStyle* AddNamed(TCADTextStyleLibrary& L, const std::string& Name, const std::string& Font = "Arial") {
  auto s = std::make_unique<TCADTextStyle>();
  s->Name = Name;
  s->FontName = Font;
  return L.Add(std::move(s));
}

TEST(TextStyleLibrary, BuiltInStylesReplaceWhatTheLibraryHeld) {
  TCADTextStyleLibrary lib;
  AddNamed(lib, "Mine");
  lib.CreateDefaults();
  ASSERT_EQ(lib.Count(), 5);
  const char* names[] = {"Standard", "Title", "Subtitle", "Annotative", "Mono"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lib.GetItem(i)->Name, names[i]);
  EXPECT_EQ(lib.GetItem(0)->Description, "Default text style \u2014 Arial variable height");
  EXPECT_TRUE(lib.GetItem(1)->Bold);
  EXPECT_TRUE(lib.GetItem(2)->Italic);
  EXPECT_TRUE(lib.GetItem(3)->Annotative);
  EXPECT_EQ(lib.GetItem(4)->FontName, "Courier New");
  for (int i = 0; i < 5; ++i) {
    const TCADTextStyle& s = *lib.GetItem(i);
    EXPECT_EQ(s.Height, 0.0);
    EXPECT_EQ(s.WidthFactor, 1.0);
    EXPECT_TRUE(s.Handle.empty() && s.BigFontName.empty() && s.XData.empty());
  }
  EXPECT_EQ(lib.FindStyle("Mine"), nullptr);
  EXPECT_THROW(lib.GetItem(5), EListError);
  EXPECT_THROW(lib.GetItem(-1), EListError);
}

TEST(TextStyleLibrary, FindsByNameIgnoringAsciiCaseOnly) {
  TCADTextStyleLibrary lib;
  lib.CreateDefaults();
  AddNamed(lib, "\u00C9tiquette");  // É: not an ASCII letter
  struct Case {
    const char* Asked;
    int Index;  // -1: none
  } cases[] = {
      {"Standard", 0}, {"standard", 0}, {"STANDARD", 0}, {" Standard", -1}, {"Standard ", -1},
      {"mono", 4},     {"\u00C9TIQUETTE", 5}, {"\u00E9tiquette", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    const TCADTextStyle* s = lib.FindStyle(c.Asked);
    if (c.Index < 0)
      EXPECT_EQ(s, nullptr) << c.Asked;
    else
      EXPECT_EQ(s, lib.GetItem(c.Index)) << c.Asked;
  }
}

TEST(TextStyleLibrary, NamesThatDifferOnlyInCaseEachFindTheirOwnStyle) {
  // A file may bring "Detail" and "DETAIL" as two styles; a text naming
  // either must get its own, not the first one that matches ignoring case.
  TCADTextStyleLibrary lib;
  lib.CreateDefaults();
  TCADTextStyle* mixed = AddNamed(lib, "Detail", "Arial");
  TCADTextStyle* upper = AddNamed(lib, "DETAIL", "romans.shx");
  EXPECT_EQ(lib.FindStyle("Detail"), mixed);
  EXPECT_EQ(lib.FindStyle("DETAIL"), upper);
  EXPECT_EQ(lib.FindStyle("detail"), mixed);  // no exact match: the first ignoring case
  EXPECT_EQ(lib.IndexOf("DETAIL"), 6);
  lib.Remove("DETAIL");
  EXPECT_EQ(lib.Count(), 6);
  EXPECT_EQ(lib.FindStyle("DETAIL"), mixed);
}

TEST(TextStyleLibrary, DuplicateNamesFindTheFirstAndRemoveTheLast) {
  TCADTextStyleLibrary lib;
  AddNamed(lib, "Standard");
  AddNamed(lib, "A");
  TCADTextStyle* first = AddNamed(lib, "Detail", "first");
  AddNamed(lib, "B");
  AddNamed(lib, "C");
  AddNamed(lib, "Detail", "second");
  EXPECT_EQ(lib.FindStyle("Detail"), first);
  lib.Remove("detail");
  ASSERT_EQ(lib.Count(), 5);
  EXPECT_EQ(lib.GetItem(2), first);
  EXPECT_EQ(lib.GetItem(4)->Name, "C");
  lib.Remove("nothing");
  EXPECT_EQ(lib.Count(), 5);
}

TEST(TextStyleLibrary, StandardIsNeverRemoved) {
  TCADTextStyleLibrary lib;
  AddNamed(lib, "Standard");
  AddNamed(lib, "STANDARD");
  for (const char* n : {"STANDARD", "Standard", "standard"}) lib.Remove(n);
  EXPECT_EQ(lib.Count(), 2);
}

TEST(TextStyle, AnnotativeFlagFromKeptExtendedData) {
  struct Item {
    int Code;
    std::string Str;
    long Int;
  };
  struct Case {
    const char* Name;
    std::vector<Item> XData;
    bool Before;
    bool After;
  } cases[] = {
      {"1 1", {{1001, "AcadAnnotative", 0}, {1070, "", 1}, {1070, "", 1}}, false, true},
      {"1 0", {{1001, "AcadAnnotative", 0}, {1070, "", 1}, {1070, "", 0}}, true, false},
      {"name in lower case with blanks", {{1001, "  acadannotative \t", 0}, {1070, "", 0}, {1070, "", 1}}, false, true},
      {"a single 1070 changes nothing", {{1001, "AcadAnnotative", 0}, {1070, "", 1}}, false, false},
      {"another application stops the count",
       {{1001, "AcadAnnotative", 0}, {1070, "", 1}, {1001, "OTHER", 0}, {1070, "", 1}},
       false,
       false},
      {"the count starts anew at the next name",
       {{1001, "AcadAnnotative", 0}, {1070, "", 1}, {1001, "AcadAnnotative", 0}, {1070, "", 0}, {1070, "", 1}},
       false,
       true},
      {"items of other codes are ignored",
       {{1001, "AcadAnnotative", 0}, {1000, "x", 0}, {1070, "", 1}, {1040, "", 0}, {1070, "", 1}},
       false,
       true},
  };
  for (const Case& c : cases) {
    TCADTextStyle s;
    s.Annotative = c.Before;
    for (const Item& i : c.XData) {
      if (i.Code == 1070)
        s.AddXDataInt(i.Code, i.Int);
      else if (i.Code == 1040)
        s.AddXDataReal(i.Code, 0.5);
      else
        s.AddXDataString(i.Code, i.Str);
    }
    s.ReadAnnotativeXData();
    EXPECT_EQ(s.Annotative, c.After) << c.Name;
  }
}

TEST(TextStyle, KeptItemsHoldOnlyTheirOwnValueAndCloneDeeply) {
  TCADTextStyle s;
  s.Name = "Labels";
  s.Handle = "1F";
  s.Flags = 64;
  s.GenerationFlags = 2;
  s.AddXDataInt(1071, 7);
  s.AddXDataReal(1040, 2.5);
  s.AddXDataString(1000, "keep me");
  ASSERT_EQ(s.XData.size(), 3u);
  EXPECT_EQ(s.XData[0], (TOpaquePair{1071, 0, 7, 0.0, ""}));
  EXPECT_EQ(s.XData[1], (TOpaquePair{1040, 1, 0, 2.5, ""}));
  EXPECT_EQ(s.XData[2], (TOpaquePair{1000, 2, 0, 0.0, "keep me"}));
  std::unique_ptr<TCADTextStyle> copy = s.Clone();
  EXPECT_EQ(copy->Handle, "1F");
  EXPECT_EQ(copy->Flags, 64);
  EXPECT_EQ(copy->GenerationFlags, 2);
  copy->ClearXData();
  EXPECT_TRUE(copy->XData.empty());
  EXPECT_EQ(s.XData.size(), 3u);
}

}  // namespace
