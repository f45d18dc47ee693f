// Three drawing tables of the native document head: the annotation scale
// list ("ScaleList", always written), the named views ("NamedViews") and the
// saved model viewport configurations ("ViewportConfigs"), both written only
// when not empty. Written after the UCS table, read in the same order.
#pragma once

#include <pugixml.hpp>

class TCADCanvas;

namespace velmo {

void WriteScaleList(pugi::xml_node Root, TCADCanvas& Canvas);
// With the section: the list is replaced by its scales. Without it: the
// defaults of a new drawing.
void ReadScaleList(pugi::xml_node Root, TCADCanvas& Canvas);
void WriteNamedViews(pugi::xml_node Root, TCADCanvas& Canvas);
// Adds or replaces views by name; a view without a name is skipped.
void ReadNamedViews(pugi::xml_node Root, TCADCanvas& Canvas);
void WriteViewportConfigs(pugi::xml_node Root, TCADCanvas& Canvas);
// Appends every configuration with a name and at least one tile.
void ReadViewportConfigs(pugi::xml_node Root, TCADCanvas& Canvas);

}  // namespace velmo
