// Single-line texts drawn into the null context: 100,000 texts in an SHX
// font (vector strokes from the cached glyph shapes) and in a TrueType font
// (font set-up, measuring, vertical bounds from the cached face, placement
// and the context's text call), each reported per glyph, side by side with
// FreeType decomposing the outlines of the same glyphs of the same TrueType
// face, the work a vector path of the TrueType text would need per glyph.
// Goal: our cost per glyph within 2x of FreeType's.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

#include "core/ProcessSettings.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"
#include "render/SHXFont.h"
#include "render/TTFGlyphBounds.h"
#include "render/TextLayout.h"
#include "render/TextPlacement.h"

namespace {

constexpr int kTexts = 100000;
const char* const kFace = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Texts of a drawing's labels: 18 to 20 characters each.
std::vector<std::string> Texts() {
  std::vector<std::string> t;
  t.reserve(kTexts);
  for (int i = 0; i < kTexts; ++i) t.push_back("Room " + std::to_string(i) + " - Level 3 A");
  return t;
}

std::int64_t Glyphs(const std::vector<std::string>& T) {
  std::int64_t n = 0;
  for (const std::string& s : T) n += static_cast<std::int64_t>(s.size());
  return n;
}

void BM_SHXTextNullContext(benchmark::State& state) {
  velmo::ProcessSettings().ProgramFolderOverride = VELMO_SOURCE_DIR;
  TSHXFontCache cache;
  const TSHXFont* font = cache.GetFont("simplex");
  if (!font) {
    state.SkipWithError("simplex.shx not found");
    return;
  }
  const std::vector<std::string> texts = Texts();
  TNullRC rc;
  for (auto _ : state) {
    double y = 0;
    for (const std::string& s : texts) DrawSHXText(rc, font, s, 10, y += 0.01, 12, 15, 1.0, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Glyphs(texts));
}
BENCHMARK(BM_SHXTextNullContext)->Unit(benchmark::kMillisecond);

void BM_TrueTypeTextNullContext(benchmark::State& state) {
  velmo::SetFontIndexRootsForTest({"/usr/share/fonts/truetype/liberation"});
  const std::vector<std::string> texts = Texts();
  TNullRC rc;
  const std::string family = SubstituteFontName("Arial");
  for (auto _ : state) {
    double y = 0;
    for (const std::string& s : texts) {
      double ascent = 0, descent = 0;
      GetTextVerticalBounds(family, false, false, s, ascent, descent);
      TFont* f = rc.GetFont();
      f->Name = family;
      f->Height = FontPointsToHeight(12);
      const double w = rc.TextWidth(s);
      TAffineMatrix2D m;
      TextPlacementMatrix(m, 10, y += 0.01, 15, 1.0, 0, false, false, 12 * ascent, 0, 0);
      rc.TextOutTransformed(s, m);
      benchmark::DoNotOptimize(w);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Glyphs(texts));
}
BENCHMARK(BM_TrueTypeTextNullContext)->Unit(benchmark::kMillisecond);

// The peer: FreeType loads each glyph's outline unscaled and walks it.
void BM_FreeTypeOutlineDecompose(benchmark::State& state) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFace, 0, &face)) {
    state.SkipWithError("FreeType cannot open the Liberation Sans face");
    return;
  }
  const std::vector<std::string> texts = Texts();
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
  funcs.line_to = [](const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
  funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
  funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* u) {
    ++*static_cast<long*>(u);
    return 0;
  };
  for (auto _ : state) {
    long segments = 0;
    for (const std::string& s : texts)
      for (const char c : s) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
      }
    benchmark::DoNotOptimize(segments);
  }
  state.SetItemsProcessed(state.iterations() * Glyphs(texts));
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeOutlineDecompose)->Unit(benchmark::kMillisecond);

}  // namespace
