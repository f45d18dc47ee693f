// A frame of one million lines on Mesa: through the OpenGL render context
// (MoveTo/LineTo batched into client-side vertex arrays) against the same
// vertices drawn with one bare glDrawArrays, in the same run and the same GL
// state; and a whole canvas frame of line entities through the paint
// pipeline. Needs an X display with OpenGL: run it under Xvfb by hand, e.g.
//   tests/ui_gl/xvfb-exec.sh build/bench/bench_GLFrameBench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QSurfaceFormat>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "entities/CADLine.h"
#include "render/qt/CanvasRC.h"
#include "render/qt/GLFunctions.h"
#include "render/qt/GLRC.h"
#include "ui/GLPaintDevice.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kLines = 1000000;

// One context current on an off-screen surface with a framebuffer object,
// set up as the view sets up a frame.
struct TGLTarget {
  QOffscreenSurface Surface;
  QOpenGLContext Context;
  std::unique_ptr<QOpenGLFramebufferObject> Fbo;
  QOpenGLFunctions_2_1* GL = nullptr;

  bool Init() {
    Surface.setFormat(QSurfaceFormat::defaultFormat());
    Surface.create();
    Context.setFormat(QSurfaceFormat::defaultFormat());
    if (!Context.create() || !Context.makeCurrent(&Surface)) return false;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    Fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, format);
    if (!Fbo->isValid() || !Fbo->bind()) return false;
    GL = velmo::CurrentGLFunctions();
    if (!GL) return false;
    GL->glViewport(0, 0, kWidth, kHeight);
    GL->glMatrixMode(GL_PROJECTION);
    GL->glLoadIdentity();
    GL->glOrtho(0, kWidth, kHeight, 0, -1, 1);
    GL->glMatrixMode(GL_MODELVIEW);
    GL->glLoadIdentity();
    return true;
  }
  void Clear() {
    GL->glClearColor(0, 0, 0, 1);
    GL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

TGLTarget* Target = nullptr;

struct TLine {
  std::int32_t X1, Y1, X2, Y2;
};

// Short lines (up to 40 pixels) spread over the target, fixed seed.
const std::vector<TLine>& Lines() {
  static const std::vector<TLine> lines = [] {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-20, 20);
    std::vector<TLine> r(kLines);
    for (auto& l : r) {
      l.X1 = x(rng);
      l.Y1 = y(rng);
      l.X2 = l.X1 + d(rng);
      l.Y2 = l.Y1 + d(rng);
    }
    return r;
  }();
  return lines;
}

void BM_GLRCFrame1MLines(benchmark::State& State) {
  TGLRC rc;
  const auto& lines = Lines();
  for (auto _ : State) {
    Target->Clear();
    rc.BeginFrame(1, nullptr);
    rc.Pen.Color = 0x00FFFF;
    for (const TLine& l : lines) {
      rc.MoveTo(l.X1, l.Y1);
      rc.LineTo(l.X2, l.Y2);
    }
    rc.EndFrame();
    Target->GL->glFinish();
  }
  State.SetItemsProcessed(State.iterations() * kLines);
}
BENCHMARK(BM_GLRCFrame1MLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDrawArrays1MLines(benchmark::State& State) {
  // The vertices the context batches, built once; the same state as the
  // context's frame (smoothed lines, blending, depth test).
  TGLRC rc;
  std::vector<TGLBatchVertex> vertices;
  vertices.reserve(2 * kLines);
  for (const TLine& l : Lines()) {
    vertices.push_back({static_cast<float>(l.X1), static_cast<float>(l.Y1), 0.0f, 255, 255, 0, 255});
    vertices.push_back({static_cast<float>(l.X2), static_cast<float>(l.Y2), 0.0f, 255, 255, 0, 255});
  }
  QOpenGLFunctions_2_1* gl = Target->GL;
  for (auto _ : State) {
    Target->Clear();
    rc.BeginFrame(1, nullptr);
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, sizeof(TGLBatchVertex), &vertices[0].X);
    gl->glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TGLBatchVertex), &vertices[0].R);
    gl->glLineWidth(1.0f);
    gl->glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    gl->glFinish();
  }
  State.SetItemsProcessed(State.iterations() * kLines);
}
BENCHMARK(BM_BareDrawArrays1MLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// A host of the target's size for the canvas.
class TBenchHost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return kWidth; }
  int ClientHeight() const override { return kHeight; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

// The whole frame of a canvas holding the lines as entities (the window
// query, the entity pass, the render context), all in view; the first pass
// into the back buffer included.
void BM_CanvasFrame1MLineEntities(benchmark::State& State) {
  TBenchHost host;
  TCADCanvas canvas(&host);
  canvas.SetRulerVisible(false);
  canvas.SetViewWindow(0, kWidth, 0, kHeight);
  canvas.BeginLoading();
  canvas.ReserveObjects(kLines);
  for (const TLine& l : Lines()) {
    const TPoint3D a{static_cast<double>(l.X1), static_cast<double>(kHeight - l.Y1), 0.0};
    const TPoint3D b{static_cast<double>(l.X2), static_cast<double>(kHeight - l.Y2), 0.0};
    auto line = std::make_unique<TCADLine>(&canvas, a, b);
    line->Color = 0x00FFFF;
    canvas.AddObject(std::move(line));
  }
  canvas.EndLoading();
  TGLRC rc;
  TGLPaintDevice device(rc);
  for (auto _ : State) {
    canvas.Paint(device);
    device.EndFrame();
    Target->GL->glFinish();
  }
  State.counters["drawn"] = static_cast<double>(canvas.DrawList.Count());
  device.ReleaseGL();
}
BENCHMARK(BM_CanvasFrame1MLineEntities)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fputs("bench_GLFrameBench needs an X display with OpenGL; run it under Xvfb\n", stderr);
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::NoProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  QSurfaceFormat::setDefaultFormat(format);
  QGuiApplication app(argc, argv);
  RegisterQtRenderHooks();
  TGLTarget target;
  if (!target.Init()) {
    std::fputs("no fixed-function OpenGL context\n", stderr);
    return 1;
  }
  Target = &target;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Target = nullptr;
  return 0;
}
