// RETAINEDGEOMETRY, RETLOD, RETAINEDSTATS and the sample-content commands,
// with the retained renderer's diagnostics stood in for by a fake.
#include <gtest/gtest.h>

#include <string>

#include "commands/CommandTestHarness.h"
#include "commands/settings/CmdDiagnostics.h"

namespace velmo::test {
namespace {

class DiagnosticsCommandTest : public ::testing::Test {
 protected:
  TCommandTestHarness h;
  double Tunables[3] = {3.0, 1.0, 2.0};
  void SetUp() override { h.MarkHistory(); }
  void TearDown() override { RetainedGeometryDiagnostics = {}; }
  void InstallFake() {
    RetainedGeometryDiagnostics.GetBatchCounts = [](TCADCanvas&, std::int32_t& B, std::int32_t& M) {
      B = 4;
      M = 40;
    };
    RetainedGeometryDiagnostics.GetTunable = [this](TCADCanvas&, int Which) { return Tunables[Which]; };
    RetainedGeometryDiagnostics.SetTunable = [this](TCADCanvas&, int Which, double V) { Tunables[Which] = V; };
    RetainedGeometryDiagnostics.GetDetails = [](TCADCanvas&, TRetainedDetails& D) {
      D.HasPaint = true;
      D.PaintNumber = 7;
      D.Buckets = 4;
      D.Drawn = 2;
      D.Uploaded = 2;
    };
    RetainedGeometryDiagnostics.GetSample = [](TCADCanvas&, TRetainedSample& S) {
      S.Found = true;
      S.TypeName = "Line";
      S.EffectiveColor = 0xFFFFFF;
    };
  }
};

TEST_F(DiagnosticsCommandTest, RetainedGeometrySwitch) {
  const bool start = h.Canvas.RetainedGeometry;
  h.Line("RETAINEDGEOMETRY");
  h.Line("RETAINED");
  EXPECT_EQ(h.Canvas.RetainedGeometry, start);
  h.Line("RETAINEDGEOMETRY yes");
  EXPECT_TRUE(h.HasMessage("Invalid option. Use ON, OFF, 1, 0, or no argument to toggle.", clCmdError));
  h.Line("RETAINEDGEOMETRY 1");
  EXPECT_TRUE(h.HasMessage("Retained geometry: ON  (GL3 ready: False, buckets: 0, members: 0)", clCmdSuccess));
  InstallFake();
  h.Line("RETAINEDGEOMETRY ON");
  EXPECT_TRUE(h.HasMessage("Retained geometry: ON  (GL3 ready: False, buckets: 4, members: 40)", clCmdSuccess));
  h.Line("RETAINEDGEOMETRY off");
  EXPECT_TRUE(h.HasMessage("Retained geometry: OFF", 0));
  EXPECT_FALSE(h.Canvas.RetainedGeometry);
}

TEST_F(DiagnosticsCommandTest, RetLod) {
  h.Line("RETLOD");
  EXPECT_TRUE(h.HasMessage("RETLOD is not available here.", clCmdError));
  InstallFake();
  struct Case {
    const char* Line;
    const char* Message;
    TColor Colour;
  };
  const Case cases[] = {
      {"RETLOD FACE 100", "EdgeFacePx = 64.0000 (clamped to 0.5..64)", clCmdSuccess},
      {"RETLOD DENSITY 0.5", "PointDensity = 0.5000", clCmdSuccess},
      {"RETLOD PTSIZE 0", "PointSize = 1.0000 (clamped to 1..8)", clCmdSuccess},
      {"RETLOD BUDGET 10", "GPU budget = 64 MB (clamped to 64..8192 MB)  (re-run RETAINEDGEOMETRY ON to retry if it "
                           "was disabled)", clCmdSuccess},
      {"RETLOD FOO 3", "Unknown option \"FOO\". Use FACE, DENSITY, PTSIZE, or BUDGET.", clCmdError},
      {"RETLOD FOO x", "Invalid value \"x\". Expected a number.", clCmdError},
      {"RETLOD FACE", "Usage: RETLOD FACE <n> | DENSITY <n> | PTSIZE <n> | BUDGET <MB>", clCmdError},
  };
  for (const Case& c : cases) {
    h.MarkHistory();
    h.Line(c.Line);
    EXPECT_TRUE(h.HasMessage(c.Message, c.Colour)) << c.Line;
  }
  EXPECT_EQ(Tunables[0], 64.0);
  EXPECT_EQ(h.Canvas.RetainedBudgetMB, 64);
  h.MarkHistory();
  h.Line("RETLOD");
  EXPECT_TRUE(h.HasMessage(
      "EdgeFacePx=64.0000    (avg face screen px below this -> POINTS; default 3.0, range 0.5-64)", 0));
  EXPECT_TRUE(h.HasMessage("Usage: RETLOD FACE <n> | DENSITY <n> | PTSIZE <n> | BUDGET <MB>", 0));
}

TEST_F(DiagnosticsCommandTest, RetainedStats) {
  h.Line("RETSTATS");
  EXPECT_TRUE(h.HasMessage("RETAINEDSTATS is not available here.", clCmdError));
  InstallFake();
  h.MarkHistory();
  h.Line("RETAINEDSTATS");
  EXPECT_TRUE(h.HasMessage("Flags: RetainedGeometry=False  GL3DReady=False  Mode3D=False", 0));
  EXPECT_TRUE(h.HasMessage(
      "Last paint #7:  buckets total=4  drawn(passed cull)=2  uploaded=2  verts=0  rebuilt=False", 0));
  EXPECT_TRUE(h.HasMessage("  NOTE: uploaded >= drawn -> buckets re-upload EVERY frame (this is the slow cause).",
                           clCmdError));
  EXPECT_TRUE(h.HasMessage(
      "Sample Line: FColor=$000000  EffectiveColor=$FFFFFF  ColorToRGB(Eff)=$000000  (baked into VBO)", 0));
  RetainedGeometryDiagnostics.GetDetails = [](TCADCanvas&, TRetainedDetails&) {};
  RetainedGeometryDiagnostics.GetSample = [](TCADCanvas&, TRetainedSample&) {};
  h.MarkHistory();
  h.Line("RETAINEDSTATS");
  EXPECT_TRUE(h.HasMessage("Last paint: (no retained paint has run yet \u2014 pan/zoom once with RETAINEDGEOMETRY "
                           "ON, then re-run RETAINEDSTATS)",
                           clCmdError));
  EXPECT_TRUE(h.HasMessage("Sample entity: (no retained-eligible entity found)", clCmdError));
}

TEST_F(DiagnosticsCommandTest, SampleCommandsCallTheMainWindow) {
  int calls = 0;
  h.Line("ADDSAMPLEENTITIES");  // without a handler: nothing, no message
  EXPECT_TRUE(h.Messages().size() <= 1u);
  h.Context().OnAddSampleEntities = [&] { calls += 1; };
  h.Context().OnAddTunnelSection = [&] { calls += 10; };
  h.Context().OnAddRealTunnelSection = [&] { calls += 100; };
  h.Line("ADDSAMPLEENTITIES");
  h.Line("ADDTUNNELSECTION");
  h.Line("ADDREALTUNNELSECTION");
  EXPECT_EQ(calls, 111);
}

}  // namespace
}  // namespace velmo::test
