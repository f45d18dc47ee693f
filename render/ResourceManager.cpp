#include "render/ResourceManager.h"

TResourceManager* ResourceManager = nullptr;

TResourceManager::TResourceManager()
    : LinetypeRegistry(std::make_unique<TLinetypeRegistry>()),
      HatchRegistry(std::make_unique<THatchPatternRegistry>()) {}

TResourceManager::~TResourceManager() = default;

namespace velmo {

TResourceManagerScope::TResourceManagerScope()
    : manager_(std::make_unique<TResourceManager>()), previous_(ResourceManager) {
  ResourceManager = manager_.get();
}

TResourceManagerScope::~TResourceManagerScope() { ResourceManager = previous_; }

}  // namespace velmo
