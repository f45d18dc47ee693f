// TCADBlock: a block definition, a named group of entities with a base point.
//
// A definition is a plain object, not an entity: it is never drawn itself and
// is not in the entity class registry. Block references show transformed
// copies of its entities; readers, the block commands and the exporters create
// definitions through the drawing (TCADCanvas::AddBlock), which keeps them in
// its owning block list with a name index.
//
// The entities of a definition are not in the drawing's entity list; they keep
// the drawing that created them as their Owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "core/ObjectList.h"
#include "entities/DrawObject.h"

// Bits of TCADBlock::Flags; the other bits pass through unchanged.
inline constexpr std::int32_t BlockFlagAnonymous = 1;
inline constexpr std::int32_t BlockFlagXref = 4;

class TCADBlock {
 public:
  // The name and base point given; every other field at its default and an
  // empty owning entity list.
  TCADBlock(std::string_view AName, const TPoint3D& AOrigin);
  // Frees the entities.
  ~TCADBlock() = default;
  TCADBlock(const TCADBlock&) = delete;
  TCADBlock& operator=(const TCADBlock&) = delete;

  // Fields in declared order (native attribute names in brackets).
  std::string Name;              // the drawing finds definitions by it, ignoring case ("name")
  std::string Handle;            // handle of the block record, hexadecimal text ("handle")
  TPoint3D Origin;               // base point ("originX", "originY", "originZ")
  std::int32_t Flags = 0;        // 1 anonymous, 4 external reference ("flags")
  std::string XrefPath;          // path of the referenced drawing of an external reference ("xrefPath")
  std::string Description;       // ("description")
  TDrawObjectList Entities{true};  // the definition's entities in order, owned (element "Entities")
  bool Annotative = false;        // stored and written back only ("annotative")
  bool MatchOrientation = false;  // stored and written back only ("matchOrientation")

  // Appends Entity; the block owns it from then on. nullptr: nothing.
  void AddObject(std::unique_ptr<TDrawObject> Entity);
  // Deletes and frees the entity at Index; EListError "List index (%d) out of
  // bounds" outside the list.
  void DeleteObject(int Index);
  // Deletes and frees every entity.
  void ClearObjects();
  int ObjectCount() const { return Entities.Count(); }
  // Bit value 1 of Flags.
  bool IsAnonymous() const { return (Flags & BlockFlagAnonymous) != 0; }
  // Bit value 4 of Flags.
  bool IsXref() const { return (Flags & BlockFlagXref) != 0; }
};

// A drawing's block list: owning, items by index with the list-index error,
// IndexOf by identity.
using TCADBlockList = TFPGObjectList<TCADBlock>;
