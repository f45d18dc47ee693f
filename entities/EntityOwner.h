// IEntityOwner: the drawing an entity belongs to, as the entity sees it.
//
// Entities sit below the drawing document: they reach the drawing that owns
// them only through this interface, which the canvas implements. An entity
// without an owner (nullptr) is a free-standing object: a preview, a copy on
// its way into a drawing, a test's subject; it then takes the defaults a new
// drawing would have.
#pragma once

class TCADDrawingVars;

class IEntityOwner {
 public:
  virtual ~IEntityOwner() = default;
  // The owning drawing's variables (units, MEASUREMENT, the hatch defaults of
  // new hatches, ...); nullptr while the drawing has none.
  virtual const TCADDrawingVars* GetDrawingVars() const = 0;
};
