// The resource manager: the program's one service for support files and the
// registries filled from them. It keeps the support folders (a
// TSupportPathScanner), finds support files in them and fills five
// registries: hatch patterns (".pat"), linetypes (".lin"), plot-style tables
// (".ctb"), SHX fonts (".shx") and text styles. Hatch entities resolve their
// pattern by name through its hatch pattern registry; drawings copy
// linetypes from its linetype registry.
//
// Start-up sets the folders from the user's support paths (the program's
// resources/linetypes, hatch, plotstyles and fonts folders when there are
// none) and calls Initialize; a change of the support paths calls Rescan.
// A file that cannot be read, or yields nothing of its kind, is reported by
// name in Problems and the other files are loaded all the same.
//
// One global instance, ResourceManager, exists while the program runs. It is
// nullptr until start-up creates it (and in tests that do not); code that
// looks a resource up treats an absent manager or an absent registry as
// "not found". Definitions handed out belong to the registries and are valid
// until the next Rescan; callers that keep one copy it, and caches of what
// was computed from one compare Generation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/HatchPatterns.h"
#include "render/LinetypeParser.h"
#include "render/SHXParser.h"
#include "render/TextStyle.h"

class TSHXFontCache;

class TSupportPathScanner {
 public:
  // Folders in search order; duplicates are kept.
  std::vector<std::string> Paths;

  // Paths = ProgramFolder/resources/linetypes, hatch, plotstyles, fonts.
  void AddDefaultPaths(const std::string& ProgramFolder);
  // The files of extension Ext (".pat", "pat" and ".PAT" alike; the file's
  // extension compared ignoring ASCII case) in the folders, the first folder
  // winning for each file name (ignoring ASCII case), sorted by full path
  // ignoring ASCII case.
  std::vector<std::string> FindFiles(std::string_view Ext) const;
};

// Plot-style tables by name: "NAME=path", NAME the upper-cased file name
// without extension; sorted, the first file of a name wins.
class TPlotStyleRegistry {
 public:
  std::vector<std::string> Styles;
  void Clear() { Styles.clear(); }
  void Scan(std::span<const std::string> Paths);
};

// Every SHX file of the support folders, loaded: upper-cased file name
// without extension -> file.
class TSHXFontRegistry {
 public:
  std::map<std::string, std::unique_ptr<TSHXFile>, velmo::NameLessIgnoreCase> Fonts;
  void Clear() { Fonts.clear(); }
  // Loads each path whose key is not listed. Reading errors raise.
  void Scan(std::span<const std::string> Paths);
  // The keys in list order.
  std::vector<std::string> GetFontNames() const;
};

// The program's text styles: the five built-in styles and one per SHX font.
class TTextStyleRegistry {
 public:
  std::map<std::string, std::unique_ptr<TCADTextStyle>, velmo::NameLessIgnoreCase> Styles;
  void Clear() { Styles.clear(); }
  // STANDARD (height 2.5), TITLE (bold), SUBTITLE (italic), ANNOTATIVE and
  // MONO ("Courier New").
  void AddBuiltins();
  // A style "SHX font style" per SHX font whose name is not yet a style.
  void AddSHXStyles(const TSHXFontRegistry& SHXFonts);
};

// A support file that could not be read, or held nothing usable.
struct TResourceProblem {
  std::string Path;
  std::string Message;
};

class TResourceManager {
 public:
  TResourceManager();
  ~TResourceManager();
  TResourceManager(const TResourceManager&) = delete;
  TResourceManager& operator=(const TResourceManager&) = delete;

  std::unique_ptr<TSupportPathScanner> Scanner;
  std::unique_ptr<TLinetypeRegistry> LinetypeRegistry;
  std::unique_ptr<THatchPatternRegistry> HatchRegistry;
  std::unique_ptr<TPlotStyleRegistry> PlotStyleRegistry;
  std::unique_ptr<TSHXFontRegistry> SHXFontRegistry;
  std::unique_ptr<TTextStyleRegistry> TextStyleRegistry;
  // ProgramFolder/resources/kits; empty until Initialize.
  std::string KitsPath;
  // The files of the last Initialize or Rescan that were not loaded, or
  // loaded with nothing in them, in the order met.
  std::vector<TResourceProblem> Problems;
  // Raised by every Initialize and Rescan: what was computed from a
  // definition of an older generation may be stale.
  std::int32_t Generation = 0;

  // First fill: the default folders when Paths is empty, then every
  // registry.
  void Initialize(const std::string& ProgramFolder);
  // Refills every registry from the current Paths.
  void Rescan();
  // The ".lin" files of the folders and of the kits' linetypes folders.
  void ScanLinetypeFiles();

 private:
  void FillRegistries();
  void LoadPatternFiles();
  void LoadSHXFiles();
};

// The global instance; nullptr until the program creates it. Not owned by
// this pointer: whoever sets it frees it and resets it to nullptr.
extern TResourceManager* ResourceManager;

namespace velmo {

// Creates the drawing-resource services — a resource manager, the shape
// registry and the SHX font cache — makes them the global instances for the
// scope's lifetime and, on leaving, frees them and restores the former
// globals. Start-up holds one for the life of the program; tests make their
// own.
class TResourceManagerScope {
 public:
  TResourceManagerScope();
  ~TResourceManagerScope();
  TResourceManagerScope(const TResourceManagerScope&) = delete;
  TResourceManagerScope& operator=(const TResourceManagerScope&) = delete;

  TResourceManager& Manager() { return *manager_; }
  TSHXShapeRegistry& Shapes() { return *shapes_; }
  TSHXFontCache& Fonts() { return *fonts_; }

 private:
  std::unique_ptr<TResourceManager> manager_;
  std::unique_ptr<TSHXShapeRegistry> shapes_;
  std::unique_ptr<TSHXFontCache> fonts_;
  TResourceManager* previous_;
  TSHXShapeRegistry* previousShapes_;
  TSHXFontCache* previousFonts_;
};

}  // namespace velmo
