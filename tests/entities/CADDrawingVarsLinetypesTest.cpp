// The drawing's linetypes taken from the resource manager's registry and
// from linetype files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/CADDrawingVars.h"
#include "render/LinetypeParser.h"
#include "render/ResourceManager.h"
#include "support/TempDir.h"

namespace {

using velmo::test::TempDir;
using velmo::test::WriteFileText;

class DrawingVarsLinetypes : public ::testing::Test {
 protected:
  TempDir dir;
  velmo::TResourceManagerScope resources;
  std::string inchFile, metricFile, extraFile;

  void SetUp() override {
    // The same names with different sizes in the two standard files, and a
    // third file with a linetype of its own.
    inchFile = (dir / "acad.lin").string();
    metricFile = (dir / "velmo.lin").string();
    extraFile = (dir / "extra.lin").string();
    WriteFileText(inchFile, "*DASHED,Inch dashes\nA,.5,-.25\n*HIDDEN,Inch hidden\nA,.25,-.125\n");
    WriteFileText(metricFile, "*DASHED,Metric dashes\nA,12.7,-6.35\n");
    WriteFileText(extraFile, "*FENCE,Fence\nA,1,-.5,0,-.5\n*DASHED,Extra dashes\nA,3,-3\n");
    TLinetypeRegistry& registry = *resources.Manager().LinetypeRegistry;
    registry.EnsureContinuous();
    registry.LoadFiles(std::vector<std::string>{extraFile, inchFile, metricFile});
  }
};

std::vector<double> Lengths(const TLinetypeEntry* E) {
  std::vector<double> r;
  for (const TPatternElement& e : E->Elements) r.push_back(e.Length);
  return r;
}

TEST_F(DrawingVarsLinetypes, EnsureLinetypeLoadedCopiesFromTheFileOfTheMeasurementSystem) {
  struct Case {
    std::int32_t measurement;
    const char* description;
    std::vector<double> lengths;
  } cases[] = {{1, "Metric dashes", {12.7, -6.35}}, {0, "Inch dashes", {0.5, -0.25}}};
  for (const auto& c : cases) {
    TCADDrawingVars vars;
    vars.Measurement = c.measurement;
    TLinetypeEntry* e = vars.EnsureLinetypeLoaded(" dashed ");
    ASSERT_NE(e, nullptr) << c.measurement;
    EXPECT_EQ(e->Name, "DASHED");
    EXPECT_EQ(e->Description, c.description);
    EXPECT_EQ(Lengths(e), c.lengths);
    EXPECT_FALSE(e->Builtin);
    EXPECT_EQ(vars.Linetypes.Find("DASHED"), e);  // a copy in the drawing's own list
    EXPECT_NE(e, resources.Manager().LinetypeRegistry->Find("DASHED", c.measurement));
    EXPECT_EQ(vars.EnsureLinetypeLoaded("DASHED"), e);  // once
    EXPECT_EQ(vars.Linetypes.Count(), 2);
  }
}

TEST_F(DrawingVarsLinetypes, EnsureLinetypeLoadedFallsBackToAnyLoadedFile) {
  TCADDrawingVars vars;  // metric: velmo.lin has no HIDDEN and no FENCE
  TLinetypeEntry* hidden = vars.EnsureLinetypeLoaded("HIDDEN");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->Description, "Inch hidden");
  TLinetypeEntry* fence = vars.EnsureLinetypeLoaded("fence");
  ASSERT_NE(fence, nullptr);
  EXPECT_EQ(Lengths(fence), (std::vector<double>{1, -0.5, 0, -0.5}));
  EXPECT_EQ(vars.EnsureLinetypeLoaded("ZIGZAG"), nullptr);
  for (const char* none : {"", "ByLayer", "byblock"}) EXPECT_EQ(vars.EnsureLinetypeLoaded(none), nullptr);
  EXPECT_EQ(vars.Linetypes.Count(), 3);
}

TEST_F(DrawingVarsLinetypes, LinkedVariablesLoadIntoTheHostAndUseItsMeasurement) {
  TCADDrawingVars host, layout;
  host.Measurement = 0;
  layout.Measurement = 1;
  layout.Parent = &host;
  TLinetypeEntry* e = layout.EnsureLinetypeLoaded("DASHED");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Description, "Inch dashes");
  EXPECT_EQ(host.Linetypes.Find("DASHED"), e);
  EXPECT_EQ(layout.Linetypes.Count(), 1);
  EXPECT_EQ(layout.GetLinetypeFileName(), inchFile);
  EXPECT_EQ(host.GetLinetypeFileName(), inchFile);
  layout.Parent = nullptr;
  EXPECT_EQ(layout.GetLinetypeFileName(), metricFile);
}

TEST_F(DrawingVarsLinetypes, LoadLinetypesFromFileAsksBeforeReplacing) {
  const std::string file = (dir / "mine.lin").string();
  WriteFileText(file,
                "*Continuous,Not solid\nA,1,-1\n"  // built-in in the drawing: never replaced
                "*A,new A\nA,1,-1\n*B,new B\nA,2,-2\n*C,new C\nA,3,-3\n*D,new D\nA,4,-4\n*E,new E\nA,5,-5\n"
                "*F,new F\nA,6,-6\n");
  struct Case {
    const char* what;
    std::vector<std::int32_t> answers;  // in the order asked
    std::vector<std::string> asked;
    std::int32_t count;
    std::vector<bool> replaced;  // A .. E as the drawing had them
  } cases[] = {
      // A and F are new; B..E exist in the drawing.
      {"keep, replace, keep all", {0, 1, 2}, {"A", "B", "C"}, 2, {false, true, false, false, false}},
      {"replace all at once", {3}, {"A"}, 6, {true, true, true, true, true}},
      {"keep all at once", {2}, {"A"}, 1, {false, false, false, false, false}},
      {"always keep, ask each time", {0, 0, 0, 0, 0}, {"A", "B", "C", "D", "E"}, 1, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    TCADDrawingVars vars;
    for (const char* n : {"A", "B", "C", "D", "E"})
      vars.Linetypes.Add(new TLinetypeEntry(n, "old", std::vector<double>{0.5, -0.5}, false));
    std::vector<std::string> asked;
    std::size_t next = 0;
    int ctx = 0;
    const velmo::TLinetypeConfirm confirm = [&](void* Ctx, const std::string& Name) {
      EXPECT_EQ(Ctx, &ctx);
      asked.push_back(Name);
      return next < c.answers.size() ? c.answers[next++] : 0;
    };
    EXPECT_EQ(vars.LoadLinetypesFromFile(file, confirm, &ctx), c.count) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
      const TLinetypeEntry* e = vars.Linetypes.Find(names[i]);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->Description == "old", !c.replaced[i]) << c.what << " " << names[i];
      EXPECT_EQ(e->Elements.size(), 2u);
    }
    ASSERT_NE(vars.Linetypes.Find("F"), nullptr) << c.what;
    EXPECT_EQ(vars.Linetypes.Find("Continuous")->Description, "Solid line");
    EXPECT_TRUE(vars.Linetypes.Find("Continuous")->Elements.empty());
  }
  // The replaced values are the file's.
  TCADDrawingVars vars;
  vars.Linetypes.Add(new TLinetypeEntry("B", "old", std::vector<double>{0.5, -0.5}, false));
  EXPECT_EQ(vars.LoadLinetypesFromFile(file, [](void*, const std::string&) { return 1; }, nullptr), 6);
  EXPECT_EQ(vars.Linetypes.Find("B")->Description, "new B");
  EXPECT_EQ(Lengths(vars.Linetypes.Find("B")), (std::vector<double>{2, -2}));
  // Without Confirm an existing linetype is kept.
  EXPECT_EQ(vars.LoadLinetypesFromFile(file, nullptr, nullptr), 0);
  EXPECT_EQ(vars.LoadLinetypesFromFile((dir / "missing.lin").string(), nullptr, nullptr), 0);
}

TEST_F(DrawingVarsLinetypes, LoadDefaultLinetypesReadsTheStandardFile) {
  TCADDrawingVars vars;
  EXPECT_EQ(vars.LoadDefaultLinetypes(nullptr, nullptr), 1);  // velmo.lin: DASHED
  vars.Measurement = 0;
  EXPECT_EQ(vars.LoadDefaultLinetypes(nullptr, nullptr), 1);  // acad.lin: HIDDEN new, DASHED kept
  EXPECT_EQ(vars.Linetypes.Find("DASHED")->Description, "Metric dashes");
  vars.ResetLinetypes();
  EXPECT_EQ(vars.Linetypes.Count(), 1);
}

TEST(DrawingVarsLinetypesWithoutResources, NothingIsFoundWithoutAManager) {
  TCADDrawingVars vars;
  EXPECT_EQ(vars.EnsureLinetypeLoaded("DASHED"), nullptr);
  EXPECT_EQ(vars.GetLinetypeFileName(), "");
  EXPECT_EQ(vars.LoadDefaultLinetypes(nullptr, nullptr), 0);
}

}  // namespace
