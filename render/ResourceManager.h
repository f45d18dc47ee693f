// The resource manager: the program's one service for support files and the
// registries filled from them. Hatch entities resolve their pattern by name
// through its hatch pattern registry; drawings copy linetypes from its
// linetype registry.
//
// One global instance, ResourceManager, exists while the program runs. It is
// nullptr until start-up creates it (and in tests that do not); code that
// looks a resource up treats an absent manager or an absent registry as
// "not found".
#pragma once

#include <memory>

#include "render/HatchPatterns.h"
#include "render/LinetypeParser.h"

class TResourceManager {
 public:
  TResourceManager();
  ~TResourceManager();
  TResourceManager(const TResourceManager&) = delete;
  TResourceManager& operator=(const TResourceManager&) = delete;

  // The linetype registry, created empty; start-up fills it
  // (TLinetypeRegistry::EnsureContinuous, then LoadFiles of the linetype
  // files found in the support folders).
  std::unique_ptr<TLinetypeRegistry> LinetypeRegistry;
  // The hatch pattern registry, created empty; start-up fills it
  // (THatchPatternRegistry::AddBuiltins, then LoadFiles of the pattern files
  // found in the support folders).
  std::unique_ptr<THatchPatternRegistry> HatchRegistry;
};

// The global instance; nullptr until the program creates it. Not owned by
// this pointer: whoever sets it frees it and resets it to nullptr.
extern TResourceManager* ResourceManager;

namespace velmo {

// Creates a resource manager, makes it the global instance for the scope's
// lifetime and, on leaving, frees it and restores the former global value.
// Start-up holds one for the life of the program; tests make their own.
class TResourceManagerScope {
 public:
  TResourceManagerScope();
  ~TResourceManagerScope();
  TResourceManagerScope(const TResourceManagerScope&) = delete;
  TResourceManagerScope& operator=(const TResourceManagerScope&) = delete;

  TResourceManager& Manager() { return *manager_; }

 private:
  std::unique_ptr<TResourceManager> manager_;
  TResourceManager* previous_;
};

}  // namespace velmo
