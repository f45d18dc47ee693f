// The entity class registry: one process-wide table of type name -> factory,
// kept sorted by name compared without regard to ASCII case. Readers create
// entities by type name through it. Registration is explicit: start-up and
// test set-up call RegisterCoreEntityClasses() (and the registration functions
// of the other entity families); nothing registers from static initialisers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/DrawObject.h"

// Records the factory under Name. A name already present (in any letter case)
// keeps its position and spelling and takes the new factory.
void RegisterDrawObjectClass(std::string_view Name, TDrawObjectClass AClass);

// The factory registered under Name (any letter case), or nullptr.
TDrawObjectClass FindDrawObjectClass(std::string_view Name);

// A new entity of the class registered under Name, made by the class's
// factory; nullptr for an unknown name. The caller owns it.
std::unique_ptr<TDrawObject> CreateDrawObjectByName(std::string_view Name, IEntityOwner* Owner);

// The registered names as spelled at registration, in table order.
std::vector<std::string> DrawObjectClassNames();

// Registers the classes of the core entities ("Line", "Point", ...).
void RegisterCoreEntityClasses();
