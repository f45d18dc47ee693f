#include "commands/settings/CmdDiagnostics.h"

#include <algorithm>
#include <cmath>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace velmo {

TRetainedGeometryDiagnostics RetainedGeometryDiagnostics;

}  // namespace velmo

namespace {

constexpr const char* kUsage = "Usage: RETLOD FACE <n> | DENSITY <n> | PTSIZE <n> | BUDGET <MB>";

const char* TrueFalse(bool Value) { return Value ? "True" : "False"; }

}  // namespace

// ===========================================================================
// RETAINEDGEOMETRY
// ===========================================================================

void TRetainedGeometryCmd::Execute(const std::string& Args) {
  TCADCanvas* canvas = Canvas();
  const std::string arg = velmo::AsciiUpper(velmo::Trim(Args));
  if (canvas == nullptr) {
    Finish();
    return;
  }
  bool on = !canvas->RetainedGeometry;
  if (arg == "ON" || arg == "1") {
    on = true;
  } else if (arg == "OFF" || arg == "0") {
    on = false;
  } else if (!arg.empty()) {
    Message("Invalid option. Use ON, OFF, 1, 0, or no argument to toggle.", clCmdError);
    Finish();
    return;
  }
  canvas->RetainedGeometry = on;
  // Switching on lifts an over-budget switch-off and rebuilds the batches.
  if (on) canvas->ReleaseRetainedGeometry();
  canvas->Invalidate();
  if (canvas->RetainedGeometry) {
    std::int32_t buckets = 0, members = 0;
    if (velmo::RetainedGeometryDiagnostics.GetBatchCounts)
      velmo::RetainedGeometryDiagnostics.GetBatchCounts(*canvas, buckets, members);
    Message(velmo::Format("Retained geometry: ON  (GL3 ready: %s, buckets: %d, members: %d)",
                          {TrueFalse(canvas->GL3DReady), buckets, members}),
            clCmdSuccess);
  } else {
    Message("Retained geometry: OFF", 0);
  }
  Finish();
}

// ===========================================================================
// RETLOD
// ===========================================================================

void TRetainedLODCmd::Execute(const std::string& Args) {
  TCADCanvas* canvas = Canvas();
  const velmo::TRetainedGeometryDiagnostics& diag = velmo::RetainedGeometryDiagnostics;
  if (canvas == nullptr || !diag.GetTunable || !diag.SetTunable) {
    Message("RETLOD is not available here.", clCmdError);
    Finish();
    return;
  }
  const std::string args = velmo::Trim(Args);
  if (args.empty()) {
    Message("\u2500\u2500 RETLOD (retained-geometry LOD tunables) \u2500\u2500\u2500\u2500\u2500", 0);
    Message(velmo::Format("EdgeFacePx=%s    (avg face screen px below this -> POINTS; default 3.0, range 0.5-64)",
                          {FormatLength(diag.GetTunable(*canvas, 0))}),
            0);
    Message(velmo::Format("PointDensity=%s  (multiplier on the ~1 pt/covered-px budget; default 1.0, range 0.05-8)",
                          {FormatLength(diag.GetTunable(*canvas, 1))}),
            0);
    Message(velmo::Format("PointSize=%s     (glPointSize for the POINTS LOD pass; default 2.0, range 1-8)",
                          {FormatLength(diag.GetTunable(*canvas, 2))}),
            0);
    Message(velmo::Format("Budget=%d MB     (retained GPU-buffer budget; over it -> fall back to standard renderer; "
                          "default 1024, range 64-8192)",
                          {canvas->RetainedBudgetMB}),
            0);
    Message(kUsage, 0);
    Finish();
    return;
  }
  const std::size_t blank = args.find(' ');
  if (blank == std::string::npos) {
    Message(kUsage, clCmdError);
    Finish();
    return;
  }
  const std::string key = velmo::AsciiUpper(args.substr(0, blank));
  const std::string text = velmo::Trim(args.substr(blank + 1));
  double value = 0.0;
  if (!velmo::TryStrToFloat(text, value) || !std::isfinite(value)) {
    Message(velmo::Format("Invalid value \"%s\". Expected a number.", {text}), clCmdError);
    Finish();
    return;
  }
  struct TKey {
    const char* Name;
    double Lo, Hi;
    const char* Note;
    const char* Text;
  };
  static constexpr TKey kKeys[] = {{"FACE", 0.5, 64, " (clamped to 0.5..64)", "EdgeFacePx = %s%s"},
                                   {"DENSITY", 0.05, 8, " (clamped to 0.05..8)", "PointDensity = %s%s"},
                                   {"PTSIZE", 1, 8, " (clamped to 1..8)", "PointSize = %s%s"}};
  for (int i = 0; i < 3; ++i) {
    if (key != kKeys[i].Name) continue;
    const double clamped = std::clamp(value, kKeys[i].Lo, kKeys[i].Hi);
    diag.SetTunable(*canvas, i, clamped);
    canvas->Invalidate();
    Message(velmo::Format(kKeys[i].Text, {FormatLength(clamped), clamped != value ? kKeys[i].Note : ""}),
            clCmdSuccess);
    Finish();
    return;
  }
  if (key == "BUDGET") {
    const double clamped = std::clamp(value, 64.0, 8192.0);
    canvas->RetainedBudgetMB = static_cast<std::int32_t>(std::lround(clamped));
    canvas->Invalidate();
    Message(velmo::Format("GPU budget = %d MB%s  (re-run RETAINEDGEOMETRY ON to retry if it was disabled)",
                          {canvas->RetainedBudgetMB, clamped != value ? " (clamped to 64..8192 MB)" : ""}),
            clCmdSuccess);
    Finish();
    return;
  }
  Message(velmo::Format("Unknown option \"%s\". Use FACE, DENSITY, PTSIZE, or BUDGET.", {key}), clCmdError);
  Finish();
}

// ===========================================================================
// RETAINEDSTATS
// ===========================================================================

void TRetainedStatsCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  const velmo::TRetainedGeometryDiagnostics& diag = velmo::RetainedGeometryDiagnostics;
  if (canvas == nullptr || !diag.GetDetails || !diag.GetSample || !diag.GetTunable) {
    Message("RETAINEDSTATS is not available here.", clCmdError);
    Finish();
    return;
  }
  if (diag.ArmColourProbe) diag.ArmColourProbe(*canvas);
  Message("\u2500\u2500 RETAINEDSTATS \u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
          "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500",
          0);
  Message(velmo::Format("Flags: RetainedGeometry=%s  GL3DReady=%s  Mode3D=%s",
                        {TrueFalse(canvas->RetainedGeometry), TrueFalse(canvas->GL3DReady),
                         TrueFalse(canvas->F3DMode)}),
          0);
  velmo::TRetainedDetails d;
  diag.GetDetails(*canvas, d);
  if (!d.HasPaint) {
    Message("Last paint: (no retained paint has run yet \u2014 pan/zoom once with RETAINEDGEOMETRY ON, then re-run "
            "RETAINEDSTATS)",
            clCmdError);
  } else {
    const std::string face = FormatLength(diag.GetTunable(*canvas, 0));
    Message(velmo::Format("Last paint #%d:  buckets total=%d  drawn(passed cull)=%d  uploaded=%d  verts=%d  rebuilt=%s",
                          {d.PaintNumber, d.Buckets, d.Drawn, d.Uploaded, d.Vertices, TrueFalse(d.Rebuilt)}),
            0);
    Message(velmo::Format("LOD: edges=%d buckets (%d verts)  points=%d buckets (drawn=%d / avail=%d verts)   "
                          "(zoomed out -> points dominate; zoomed in -> edges)",
                          {d.EdgeBuckets, d.EdgeVertices, d.PointBuckets, d.PointsDrawn, d.PointsAvailable}),
            0);
    Message(velmo::Format("LOD metric: sample avgFacePx=%.3f  (EdgeFacePx=%s: avg face < that -> POINTS; subsample "
                          "draws ~PointDensity pt/px, floor 64)",
                          {d.SampleAvgFacePx, face}),
            0);
    Message(velmo::Format("LOD tunables: EdgeFacePx=%s  PointDensity=%s  PointSize=%s   (tune live with RETLOD "
                          "FACE|DENSITY|PTSIZE <n>)",
                          {face, FormatLength(diag.GetTunable(*canvas, 1)), FormatLength(diag.GetTunable(*canvas, 2))}),
            0);
    Message(velmo::Format("MVP scale: [0,0]=%.6g  [1,1]=%.6g   (must change between two zoom levels or the geometry "
                          "is frozen)",
                          {d.MvpScale00, d.MvpScale11}),
            0);
    Message(velmo::Format("RenderOrigin: (%.3f, %.3f, %.3f)  valid=%s",
                          {d.RenderOrigin[0], d.RenderOrigin[1], d.RenderOrigin[2], TrueFalse(d.RenderOriginValid)}),
            0);
    Message(velmo::Format("GPU memory: %d MB / %d MB   overBudget=%s  batchDisabled=%s   (over budget -> retained "
                          "disabled, standard renderer used; raise with RETLOD BUDGET <MB>)",
                          {d.GpuBytesUsed / 1048576, d.GpuBytesBudget / 1048576, TrueFalse(d.OverBudget),
                           TrueFalse(canvas->BatchDisabled)}),
            0);
    Message(velmo::Format("View mode: F3DMode=%s  DisplayMode=%d   (F3DMode MUST be False for a 2D plan view; if "
                          "False the \"(3D)\" status was only a GL3DReady mislabel, now fixed)",
                          {TrueFalse(canvas->F3DMode), canvas->DisplayMode}),
            0);
    if (!d.ColourSampled)
      Message("Colour attrib(1): (not sampled yet \u2014 the probe is gated OFF by default; it has just been armed "
              "for the NEXT paint. Pan/zoom once, then re-run RETAINEDSTATS)",
              0);
    else
      Message(velmo::Format("Colour attrib(1) enabled at draw: %s   (1 = per-vertex colour reaches the shader in "
                            "the correct context; 0 = white-face bug. Value is from the last armed probe; re-run "
                            "after a repaint to refresh)",
                            {TrueFalse(d.ColourAttribEnabled)}),
              0);
    if (d.Drawn > 0 && d.Uploaded >= d.Drawn)
      Message("  NOTE: uploaded >= drawn -> buckets re-upload EVERY frame (this is the slow cause).", clCmdError);
  }
  velmo::TRetainedSample s;
  diag.GetSample(*canvas, s);
  if (!s.Found) {
    Message("Sample entity: (no retained-eligible entity found)", clCmdError);
  } else {
    Message(velmo::Format("Sample %s: FColor=$%.6x  EffectiveColor=$%.6x  ColorToRGB(Eff)=$%.6x  (baked into VBO)",
                          {s.TypeName, s.Color, s.EffectiveColor, s.EffectiveRGB}),
            0);
    Message(velmo::Format("  Layer assigned=%s  name=\"%s\"  Layer.Color=$%.6x",
                          {TrueFalse(s.LayerAssigned), s.LayerName, s.LayerColor}),
            0);
    if (s.EffectiveColor == 0xFFFFFF)
      Message("  NOTE: EffectiveColor is WHITE -> faces bake white. Root cause is upstream colour/layer resolution, "
              "not the VBO conversion.",
              clCmdError);
  }
  Finish();
}

// ===========================================================================
// Sample content
// ===========================================================================

void TAddSampleEntitiesCmd::Execute(const std::string& /*Args*/) {
  if (Context != nullptr && Context->OnAddSampleEntities) Context->OnAddSampleEntities();
  Finish();
}

void TAddTunnelSectionCmd::Execute(const std::string& /*Args*/) {
  if (Context != nullptr && Context->OnAddTunnelSection) Context->OnAddTunnelSection();
  Finish();
}

void TAddRealTunnelSectionCmd::Execute(const std::string& /*Args*/) {
  if (Context != nullptr && Context->OnAddRealTunnelSection) Context->OnAddRealTunnelSection();
  Finish();
}
