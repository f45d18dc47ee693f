// The layer table (`Layers`) and the drawing's own linetype definitions
// (`Linetypes`) of a native drawing document.
#pragma once

#include <pugixml.hpp>

#include "formats/native/VLMLValues.h"

class TCADCanvas;

// `Layers` with one `Layer` per layer of the drawing, in list order.
void WriteLayersSection(pugi::xml_node Root, TCADCanvas& Canvas);
// Each `Layer` child updates the drawing's layer of that name (created when
// missing); layers the element does not name stay as they are.
void ReadLayersSection(pugi::xml_node Layers, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx);

// `Linetypes` with one `Linetype` (and its `E` elements) per entry of the
// linetype table that is not built in.
void WriteLinetypesSection(pugi::xml_node Root, TCADCanvas& Canvas);
// The `Linetypes` under Root: a new name is added, a drawing linetype of
// that name is redefined, a built-in one stays as it is; entries without a
// name are skipped.
void ReadLinetypesSection(pugi::xml_node Root, TCADCanvas& Canvas);
