// Text entities: 100,000 single-line texts (TrueType, and in an SHX style)
// and 10,000 multiline texts (paragraphs with height, colour and font codes
// and a stacked fraction) laid out and drawn into the null context, each
// reported per glyph beside the bare glyph drawing of the drawing resources
// (the same font set-up, vertical bounds, placement and text call, or the
// same SHX strokes, without an entity around them) and FreeType decomposing
// the outlines of the same glyphs. Goal: a text entity's cost per glyph
// within 1.5x of the bare glyph drawing. Then the drawing holding all of
// them saved and opened again as ".vlxml" and ".vlz", beside pugixml
// parsing the same plain file.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/ProcessSettings.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "render/LinetypeWalk.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "render/TTFGlyphBounds.h"
#include "render/TextLayout.h"
#include "render/TextPlacement.h"
#include "render/TextStyle.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTexts = 100000;
constexpr int kMTexts = 10000;
const char* const kFace = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::string LabelText(int I) { return "Room " + std::to_string(I) + " - Level 3 A"; }

// Paragraphs of a note: about 120 glyphs.
std::string NoteText(int I) {
  return "{\\H1.5x;Note " + std::to_string(I) + "}\\PThe wall is {\\C1;200 mm} thick; joints \\S1/2; apart.\\P"
         "{\\fLiberation Serif|b1;Check} the levels before the slab is poured.";
}

std::int64_t Glyphs(const std::string& S) { return static_cast<std::int64_t>(S.size()); }

TViewportParams View(const TCADTextStyleLibrary* Styles) {
  TViewportParams v;
  v.MinX = 0;
  v.MinY = 0;
  v.MaxX = 1000;
  v.MaxY = 1000;
  v.ScaleX = v.ScaleY = 4;
  v.CenterX = v.CenterY = 500;
  v.LtScale = 1;
  v.TextStyles = const_cast<TCADTextStyleLibrary*>(Styles);
  return v;
}

TCADTextStyleLibrary& Styles() {
  static TCADTextStyleLibrary styles = [] {
    TCADTextStyleLibrary s;
    s.CreateDefaults();
    auto shx = std::make_unique<TCADTextStyle>();
    shx->Name = "Simplex";
    shx->FontName = "simplex.shx";
    shx->IsSHX = true;
    s.Add(std::move(shx));
    return s;
  }();
  return styles;
}

struct TSetUp {
  TSetUp() {
    velmo::ProcessSettings().ProgramFolderOverride = VELMO_SOURCE_DIR;
    velmo::SetFontIndexRootsForTest({"/usr/share/fonts/truetype/liberation"});
    RegisterCoreEntityClasses();
  }
  velmo::TResourceManagerScope Resources;
};

TSetUp& SetUp() {
  static TSetUp s;
  return s;
}

std::vector<std::unique_ptr<TCADText>> MakeTexts(const char* Style) {
  std::vector<std::unique_ptr<TCADText>> t;
  t.reserve(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    auto e = std::make_unique<TCADText>(nullptr, TPoint3D{(i % 100) * 10.0, (i / 100) * 1.0, 0}, LabelText(i));
    e->Height = 3;
    e->Rotation = 15;
    e->StyleName = Style;
    t.push_back(std::move(e));
  }
  return t;
}

// --- Single-line texts ----------------------------------------------------------------------

void BM_TextEntityTrueType(benchmark::State& State) {
  SetUp();
  auto texts = MakeTexts("Standard");
  const TViewportParams view = View(&Styles());
  TNullRC rc;
  std::int64_t glyphs = 0;
  for (const auto& t : texts) glyphs += Glyphs(t->Text);
  for (auto _ : State) {
    for (const auto& t : texts) t->Draw(rc, view);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * glyphs);
}
BENCHMARK(BM_TextEntityTrueType)->Unit(benchmark::kMillisecond);

// The bare glyph drawing of the drawing resources for the same texts.
void BM_BareTrueTypeGlyphs(benchmark::State& State) {
  SetUp();
  std::vector<std::string> texts;
  std::int64_t glyphs = 0;
  for (int i = 0; i < kTexts; ++i) glyphs += Glyphs(texts.emplace_back(LabelText(i)));
  TNullRC rc;
  const std::string family = SubstituteFontName("Arial");
  for (auto _ : State) {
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
  State.SetItemsProcessed(State.iterations() * glyphs);
}
BENCHMARK(BM_BareTrueTypeGlyphs)->Unit(benchmark::kMillisecond);

void BM_TextEntitySHX(benchmark::State& State) {
  SetUp();
  auto texts = MakeTexts("Simplex");
  const TViewportParams view = View(&Styles());
  TNullRC rc;
  std::int64_t glyphs = 0;
  for (const auto& t : texts) glyphs += Glyphs(t->Text);
  for (auto _ : State) {
    for (const auto& t : texts) t->Draw(rc, view);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * glyphs);
}
BENCHMARK(BM_TextEntitySHX)->Unit(benchmark::kMillisecond);

void BM_BareSHXGlyphs(benchmark::State& State) {
  SetUp();
  const TSHXFont* font = SHXFontCache->GetFont("simplex");
  if (!font) {
    State.SkipWithError("simplex.shx not found");
    return;
  }
  std::vector<std::string> texts;
  std::int64_t glyphs = 0;
  for (int i = 0; i < kTexts; ++i) glyphs += Glyphs(texts.emplace_back(LabelText(i)));
  TNullRC rc;
  for (auto _ : State) {
    double y = 0;
    for (const std::string& s : texts) DrawSHXText(rc, font, s, 10, y += 0.01, 12, 15, 1.0, 0);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * glyphs);
}
BENCHMARK(BM_BareSHXGlyphs)->Unit(benchmark::kMillisecond);

// --- Multiline texts ----------------------------------------------------------------------

std::vector<std::unique_ptr<TCADMText>> MakeNotes(std::int64_t& Glyphs) {
  std::vector<std::unique_ptr<TCADMText>> texts;
  Glyphs = 0;
  for (int i = 0; i < kMTexts; ++i) {
    auto m = std::make_unique<TCADMText>(nullptr, TPoint3D{(i % 100) * 40.0, (i / 100) * 10.0, 0}, NoteText(i));
    m->TextHeight = 2.5;
    m->Width = 60;
    Glyphs += static_cast<std::int64_t>(StripMTextCodes(m->Contents).size());
    texts.push_back(std::move(m));
  }
  return texts;
}

// A first draw: the contents parsed, broken into lines and placed, then
// painted.
void BM_MTextEntityLayoutAndDraw(benchmark::State& State) {
  SetUp();
  std::int64_t glyphs = 0;
  const TViewportParams view = View(&Styles());
  TNullRC rc;
  for (auto _ : State) {
    State.PauseTiming();
    auto texts = MakeNotes(glyphs);
    State.ResumeTiming();
    for (const auto& m : texts) m->Draw(rc, view);
    benchmark::ClobberMemory();
    State.PauseTiming();
    texts.clear();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * glyphs);
}
BENCHMARK(BM_MTextEntityLayoutAndDraw)->Unit(benchmark::kMillisecond);

// Every later draw of an unchanged text (panning, zooming, repainting): the
// layout is taken again, the pieces painted.
void BM_MTextEntityRedraw(benchmark::State& State) {
  SetUp();
  std::int64_t glyphs = 0;
  auto texts = MakeNotes(glyphs);
  const TViewportParams view = View(&Styles());
  TNullRC rc;
  for (const auto& m : texts) m->Draw(rc, view);
  for (auto _ : State) {
    for (const auto& m : texts) m->Draw(rc, view);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * glyphs);
}
BENCHMARK(BM_MTextEntityRedraw)->Unit(benchmark::kMillisecond);

// The peer: FreeType loads each glyph's outline unscaled and walks it.
void BM_FreeTypeOutlineDecompose(benchmark::State& State) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFace, 0, &face)) {
    State.SkipWithError("FreeType cannot open the Liberation Sans face");
    return;
  }
  std::vector<std::string> texts;
  std::int64_t glyphs = 0;
  for (int i = 0; i < kTexts; ++i) glyphs += Glyphs(texts.emplace_back(LabelText(i)));
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
  funcs.line_to = [](const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
  funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* u) { ++*static_cast<long*>(u); return 0; };
  funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* u) {
    ++*static_cast<long*>(u);
    return 0;
  };
  for (auto _ : State) {
    long segments = 0;
    for (const std::string& s : texts)
      for (const char c : s) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
      }
    benchmark::DoNotOptimize(segments);
  }
  State.SetItemsProcessed(State.iterations() * glyphs);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeOutlineDecompose)->Unit(benchmark::kMillisecond);

// --- Saving and opening ---------------------------------------------------------------------

TCADCanvas& Drawing() {
  static std::unique_ptr<TCADCanvas> canvas = [] {
    SetUp();
    auto c = std::make_unique<TCADCanvas>();
    c->BeginLoading();
    for (int i = 0; i < kTexts; ++i) {
      auto t = std::make_unique<TCADText>(c.get(), TPoint3D{(i % 100) * 10.0, (i / 100) * 1.0, 0}, LabelText(i));
      t->Height = 0.75;
      t->HAlign = i % 3 == 0 ? thaCenter : thaLeft;
      t->AlignPt = t->GetPoint(0);
      c->AddObject(std::move(t));
    }
    for (int i = 0; i < kMTexts; ++i) {
      auto m = std::make_unique<TCADMText>(c.get(), TPoint3D{(i % 100) * 40.0, -(i / 100) * 10.0, 0}, NoteText(i));
      m->TextHeight = 2.5;
      m->Width = 60;
      c->AddObject(std::move(m));
    }
    c->EndLoading();
    return c;
  }();
  return *canvas;
}

fs::path Folder() {
  static const fs::path folder = [] {
    char tmpl[] = "/tmp/velmo-text-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    return fs::path(made ? made : "/tmp");
  }();
  return folder;
}

fs::path SavedFile(const char* Ext) {
  const fs::path file = Folder() / (std::string("texts") + Ext);
  if (!fs::exists(file)) SaveVLMLFile(Drawing(), file.string());
  return file;
}

void Save(benchmark::State& State, const char* Ext) {
  TCADCanvas& canvas = Drawing();
  const fs::path file = Folder() / (std::string("save") + Ext);
  for (auto _ : State) SaveVLMLFile(canvas, file.string());
  State.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1048576.0;
}

void Load(benchmark::State& State, const char* Ext) {
  const fs::path file = SavedFile(Ext);
  for (auto _ : State) {
    TCADCanvas canvas;
    LoadVLMLFile(canvas, file.string());
    if (canvas.EntityList.Count() != kTexts + kMTexts) State.SkipWithError("entities lost");
  }
  State.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1048576.0;
}

void BM_SaveTextsPlain(benchmark::State& State) { Save(State, ".vlxml"); }
void BM_SaveTextsVlz(benchmark::State& State) { Save(State, ".vlz"); }
void BM_LoadTextsPlain(benchmark::State& State) { Load(State, ".vlxml"); }
void BM_LoadTextsVlz(benchmark::State& State) { Load(State, ".vlz"); }

void BM_PugixmlParseTextsPlain(benchmark::State& State) {
  const fs::path file = SavedFile(".vlxml");
  for (auto _ : State) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) State.SkipWithError("pugixml refused the file");
    benchmark::DoNotOptimize(doc.document_element());
  }
}

BENCHMARK(BM_SaveTextsPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveTextsVlz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTextsPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTextsVlz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugixmlParseTextsPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
