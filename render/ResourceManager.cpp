#include "render/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/DebugLog.h"
#include "core/TextUtils.h"
#include "render/SHXFont.h"

TResourceManager* ResourceManager = nullptr;

namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string F) {
  if (!F.empty() && F.back() != '/') F += '/';
  return F;
}

// The file name without folder and extension, upper-cased.
std::string KeyOf(const std::string& Path) {
  std::string base(velmo::FileNamePart(Path));
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return velmo::AsciiUpper(base);
}

bool HasExtension(const std::string& Name, std::string_view Ext) {
  return Name.size() > Ext.size() && velmo::SameTextAscii(std::string_view(Name).substr(Name.size() - Ext.size()), Ext);
}

}  // namespace

// ---------------------------------------------------------------------------
// TSupportPathScanner
// ---------------------------------------------------------------------------

void TSupportPathScanner::AddDefaultPaths(const std::string& ProgramFolder) {
  Paths.clear();
  for (const char* sub : {"linetypes", "hatch", "plotstyles", "fonts"})
    Paths.push_back(WithSlash(ProgramFolder) + "resources/" + sub);
}

std::vector<std::string> TSupportPathScanner::FindFiles(std::string_view Ext) const {
  std::string ext = velmo::AsciiLower(Ext);
  if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
  std::vector<std::string> result;
  std::set<std::string> taken;
  for (const std::string& folder : Paths) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code e2;
      if (it->is_directory(e2)) continue;
      const std::string name = it->path().filename().string();
      if (!ext.empty() && !HasExtension(name, ext)) continue;
      names.push_back(name);
    }
    // Directory order is the file system's; sorting the names of one folder
    // makes the choice between two names differing only in case repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      if (taken.insert(velmo::AsciiUpper(name)).second) result.push_back(WithSlash(folder) + name);
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const std::string& A, const std::string& B) { return velmo::CompareTextAscii(A, B) < 0; });
  return result;
}

// ---------------------------------------------------------------------------
// Plot styles, SHX fonts, text styles
// ---------------------------------------------------------------------------

void TPlotStyleRegistry::Scan(std::span<const std::string> Paths) {
  for (const std::string& path : Paths) {
    const std::string name = KeyOf(path);
    const bool listed = std::any_of(Styles.begin(), Styles.end(),
                                    [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (listed) continue;
    Styles.push_back(name + "=" + path);
    std::sort(Styles.begin(), Styles.end());
  }
}

void TSHXFontRegistry::Scan(std::span<const std::string> Paths) {
  for (const std::string& path : Paths) {
    const std::string key = KeyOf(path);
    if (Fonts.count(key)) continue;
    auto file = std::make_unique<TSHXFile>();
    file->LoadFromFile(path);
    Fonts[key] = std::move(file);
  }
}

std::vector<std::string> TSHXFontRegistry::GetFontNames() const {
  std::vector<std::string> names;
  for (const auto& [key, file] : Fonts) names.push_back(key);
  return names;
}

void TTextStyleRegistry::AddBuiltins() {
  static const char* const kKeys[5] = {"STANDARD", "TITLE", "SUBTITLE", "ANNOTATIVE", "MONO"};
  for (int i = 0; i < 5; ++i) {
    if (Styles.count(kKeys[i])) continue;
    const velmo::TBuiltinTextStyle& b = velmo::BuiltinTextStyles[i];
    auto s = std::make_unique<TCADTextStyle>();
    s->Name = b.Name;
    s->Description = b.Description;
    s->FontName = b.FontName;
    // Only the bold and italic faces are carried over: the registry's
    // styles are font presets, with no annotative behaviour of their own.
    s->Bold = b.Bold;
    s->Italic = b.Italic;
    if (i == 0) s->Height = 2.5;
    Styles[kKeys[i]] = std::move(s);
  }
}

void TTextStyleRegistry::AddSHXStyles(const TSHXFontRegistry& SHXFonts) {
  for (const std::string& name : SHXFonts.GetFontNames()) {
    const std::string key = velmo::AsciiUpper(name);
    if (Styles.count(key)) continue;
    auto s = std::make_unique<TCADTextStyle>();
    s->Name = name;
    s->FontName = name;
    s->IsSHX = true;
    s->Description = "SHX font style";
    Styles[key] = std::move(s);
  }
}

// ---------------------------------------------------------------------------
// TResourceManager
// ---------------------------------------------------------------------------

TResourceManager::TResourceManager()
    : Scanner(std::make_unique<TSupportPathScanner>()),
      LinetypeRegistry(std::make_unique<TLinetypeRegistry>()),
      HatchRegistry(std::make_unique<THatchPatternRegistry>()),
      PlotStyleRegistry(std::make_unique<TPlotStyleRegistry>()),
      SHXFontRegistry(std::make_unique<TSHXFontRegistry>()),
      TextStyleRegistry(std::make_unique<TTextStyleRegistry>()) {}

TResourceManager::~TResourceManager() {
  // Freed in the reverse order of their creation.
  TextStyleRegistry.reset();
  SHXFontRegistry.reset();
  PlotStyleRegistry.reset();
  HatchRegistry.reset();
  LinetypeRegistry.reset();
  Scanner.reset();
}

namespace {

// Runs Load for one file; an exception becomes a problem of that file and
// the caller goes on with the next.
template <class F>
void LoadOne(std::vector<TResourceProblem>& Problems, const std::string& Path, F&& Load) {
  try {
    Load();
  } catch (const std::exception& e) {
    Problems.push_back({Path, std::string("not read: ") + e.what()});
    DebugLog("Resources", "support file not read: " + Path + " (" + e.what() + ")");
  }
}

}  // namespace

void TResourceManager::ScanLinetypeFiles() {
  std::vector<std::string> files = Scanner->FindFiles(".lin");
  if (!KitsPath.empty()) {
    std::error_code ec;
    if (fs::is_directory(KitsPath, ec))
      for (fs::directory_iterator it(KitsPath, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_directory(e2)) continue;
        const std::string folder = it->path().string() + "/linetypes";
        if (!fs::is_directory(folder, e2)) continue;
        std::vector<std::string> kit;
        for (fs::directory_iterator f(folder, e2), fend; !e2 && f != fend; f.increment(e2)) {
          std::error_code e3;
          if (!f->is_directory(e3) && HasExtension(f->path().filename().string(), ".lin"))
            kit.push_back(folder + "/" + f->path().filename().string());
        }
        std::sort(kit.begin(), kit.end());
        files.insert(files.end(), kit.begin(), kit.end());
      }
  }
  for (const std::string& path : files)
    LoadOne(Problems, path, [&] {
      const std::size_t before = LinetypeRegistry->Files.size();
      LinetypeRegistry->LoadFiles(std::span<const std::string>(&path, 1));
      if (LinetypeRegistry->Files.size() > before && LinetypeRegistry->Files.back().List->Count() == 0)
        Problems.push_back({path, "no linetype definitions"});
    });
}

void TResourceManager::LoadPatternFiles() {
  for (const std::string& path : Scanner->FindFiles(".pat"))
    LoadOne(Problems, path, [&] {
      const std::size_t before = HatchRegistry->Files.size();
      HatchRegistry->LoadFiles(std::span<const std::string>(&path, 1));
      if (HatchRegistry->Files.size() > before && HatchRegistry->Files.back().List->Count() == 0)
        Problems.push_back({path, "no hatch pattern definitions"});
    });
}

void TResourceManager::LoadSHXFiles() {
  for (const std::string& path : Scanner->FindFiles(".shx"))
    LoadOne(Problems, path, [&] {
      const std::string key = KeyOf(path);
      const bool listed = SHXFontRegistry->Fonts.count(key) != 0;
      SHXFontRegistry->Scan(std::span<const std::string>(&path, 1));
      if (!listed && SHXFontRegistry->Fonts[key]->ShapeCount() == 0) Problems.push_back({path, "no shapes"});
    });
}

void TResourceManager::FillRegistries() {
  ++Generation;
  Problems.clear();
  LinetypeRegistry->EnsureContinuous();
  ScanLinetypeFiles();
  HatchRegistry->AddBuiltins();
  LoadPatternFiles();
  PlotStyleRegistry->Scan(Scanner->FindFiles(".ctb"));
  LoadSHXFiles();
  TextStyleRegistry->AddBuiltins();
  TextStyleRegistry->AddSHXStyles(*SHXFontRegistry);
}

void TResourceManager::Initialize(const std::string& ProgramFolder) {
  if (Scanner->Paths.empty()) Scanner->AddDefaultPaths(ProgramFolder);
  KitsPath = WithSlash(ProgramFolder) + "resources/kits";
  FillRegistries();
}

void TResourceManager::Rescan() {
  LinetypeRegistry->Clear();
  HatchRegistry->Clear();
  PlotStyleRegistry->Clear();
  SHXFontRegistry->Clear();
  TextStyleRegistry->Clear();
  FillRegistries();
}

// ---------------------------------------------------------------------------
// The scope
// ---------------------------------------------------------------------------

namespace velmo {

TResourceManagerScope::TResourceManagerScope()
    : manager_(std::make_unique<TResourceManager>()),
      shapes_(std::make_unique<TSHXShapeRegistry>()),
      fonts_(std::make_unique<TSHXFontCache>()),
      previous_(ResourceManager),
      previousShapes_(ShapeRegistry),
      previousFonts_(SHXFontCache) {
  ResourceManager = manager_.get();
  ShapeRegistry = shapes_.get();
  SHXFontCache = fonts_.get();
}

TResourceManagerScope::~TResourceManagerScope() {
  ResourceManager = previous_;
  ShapeRegistry = previousShapes_;
  SHXFontCache = previousFonts_;
}

}  // namespace velmo
