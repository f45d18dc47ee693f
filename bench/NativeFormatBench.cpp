// Native drawing documents: saving and loading 500k mixed entities as plain
// ".vlxml" and as ".vlz", with the peak memory of each run, beside two
// references on the same bytes: pugixml parsing the plain file (the loader's
// goal is within 2x of it) and zlib deflate at level 6, the level of
// `gzip -6` (the ".vlz" save's goal is within 1.1x of it).
//
// Counters: MB (the document's size), peak_MB (the process's peak resident
// memory during the run above what it held before).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>

#include "canvas/CADCanvas.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntities = 500000;

// Resident memory in kB from /proc/self/status ("VmRSS" now, "VmHWM" peak).
long StatusKB(const char* Key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(Key, 0) == 0) return std::atol(line.c_str() + std::string(Key).size() + 1);
  return 0;
}

// Resets the peak to the current resident size (Linux clear_refs 5).
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

class TPeak {
 public:
  TPeak() : base_(StatusKB("VmRSS")) { ResetPeak(); }
  double MB() const { return static_cast<double>(StatusKB("VmHWM") - base_) / 1024.0; }

 private:
  long base_;
};

// A drawing of 500k entities: lines, circles, arcs, points, polylines with
// bulges and hatches, on a few layers.
TCADCanvas& Drawing() {
  static std::unique_ptr<TCADCanvas> canvas = [] {
    RegisterCoreEntityClasses();
    auto c = std::make_unique<TCADCanvas>();
    TLayer* layers[] = {c->GetOrCreateLayer("A"), c->GetOrCreateLayer("B"), c->GetOrCreateLayer("C")};
    c->BeginLoading();
    for (int i = 0; i < kEntities; ++i) {
      const double x = (i % 1000) * 10.0 + 0.125, y = (i / 1000) * 10.0 + 1.0 / 3.0;
      std::unique_ptr<TDrawObject> e;
      switch (i % 6) {
        case 0:
          e = std::make_unique<TCADLine>(c.get(), TPoint3D{x, y, 0}, TPoint3D{x + 7.5, y + 2.25, 0});
          break;
        case 1:
          e = std::make_unique<TCADCircle>(c.get(), TPoint3D{x, y, 0}, 2.5 + (i % 7));
          break;
        case 2: {
          auto a = std::make_unique<TCADArc>(c.get());
          a->AddPoint(TPoint3D{x + 3, y, 0});
          a->AddPoint(TPoint3D{x, y + 3, 0});
          a->AddPoint(TPoint3D{x - 3, y, 0});
          e = std::move(a);
          break;
        }
        case 3:
          e = std::make_unique<TCADPoint>(c.get(), TPoint3D{x, y, 1.5});
          break;
        case 4: {
          auto p = std::make_unique<TCADPolyline>(c.get());
          for (int k = 0; k < 5; ++k) p->AddVertex(TPoint3D{x + k, y + (k % 2), 0});
          p->SetBulge(1, 0.25);
          e = std::move(p);
          break;
        }
        default: {
          auto h = std::make_unique<TCADHatch>(c.get());
          for (const TPoint3D& p : {TPoint3D{x, y, 0}, TPoint3D{x + 4, y, 0}, TPoint3D{x + 4, y + 4, 0}})
            h->AddPoint(p);
          h->EditExtra().FillPatternName = "SOLID";
          e = std::move(h);
          break;
        }
      }
      e->SetLayer(layers[i % 3]);
      c->AddObject(std::move(e));
    }
    c->EndLoading();
    return c;
  }();
  return *canvas;
}

fs::path Folder() {
  static const fs::path folder = [] {
    char tmpl[] = "/tmp/velmo-native-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    return fs::path(made ? made : "/tmp");
  }();
  return folder;
}

fs::path SavedFile(const char* Ext) {
  const fs::path file = Folder() / (std::string("bench") + Ext);
  if (!fs::exists(file)) SaveVLMLFile(Drawing(), file.string());
  return file;
}

std::string FileBytes(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Save(benchmark::State& State, const char* Ext) {
  TCADCanvas& canvas = Drawing();
  const fs::path file = Folder() / (std::string("save") + Ext);
  double peak = 0;
  for (auto _ : State) {
    TPeak p;
    SaveVLMLFile(canvas, file.string());
    peak = std::max(peak, p.MB());
  }
  State.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1048576.0;
  State.counters["peak_MB"] = peak;
}

void Load(benchmark::State& State, const char* Ext) {
  const fs::path file = SavedFile(Ext);
  double peak = 0;
  for (auto _ : State) {
    TPeak p;
    TCADCanvas canvas;
    LoadVLMLFile(canvas, file.string());
    if (canvas.EntityList.Count() != kEntities) State.SkipWithError("entities lost");
    peak = std::max(peak, p.MB());
  }
  State.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1048576.0;
  State.counters["peak_MB"] = peak;
}

void BM_SavePlain(benchmark::State& State) { Save(State, ".vlxml"); }
void BM_SaveVlz(benchmark::State& State) { Save(State, ".vlz"); }
void BM_LoadPlain(benchmark::State& State) { Load(State, ".vlxml"); }
void BM_LoadVlz(benchmark::State& State) { Load(State, ".vlz"); }

// Reference: pugixml parsing the plain file's bytes (read from the file in
// each run, as the loader does).
void BM_PugixmlParsePlain(benchmark::State& State) {
  const fs::path file = SavedFile(".vlxml");
  double peak = 0;
  for (auto _ : State) {
    TPeak p;
    const std::string bytes = FileBytes(file);
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    if (!r) State.SkipWithError(r.description());
    benchmark::DoNotOptimize(doc.document_element());
    peak = std::max(peak, p.MB());
  }
  State.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1048576.0;
  State.counters["peak_MB"] = peak;
}

// Reference: deflate level 6 (gzip -6) of the plain file's bytes, in memory.
void BM_ZlibDeflate6(benchmark::State& State) {
  const std::string bytes = FileBytes(SavedFile(".vlxml"));
  std::string out(compressBound(static_cast<uLong>(bytes.size())), '\0');
  for (auto _ : State) {
    uLongf size = static_cast<uLongf>(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 6);
    benchmark::DoNotOptimize(size);
    State.counters["MB"] = static_cast<double>(size) / 1048576.0;
  }
}

BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveVlz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibDeflate6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadVlz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugixmlParsePlain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
