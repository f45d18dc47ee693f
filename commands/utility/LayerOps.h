// The layer work that several callers share: the layer tools, the
// command-line deletion of layers and the drawing tools offered to AI
// clients, which call these directly with a canvas. Each records its change
// as one undo step (LayerUndo.h), marks the drawing modified and repaints;
// none writes to the command line: results are counts or message texts.
#pragma once

#include <string>
#include <vector>

class TCADCanvas;
class TDrawObject;
class TLayer;

using TLayerRefList = std::vector<TLayer*>;

// Every layer on when Keep is nullptr, else only the layers of Keep; one
// undo step "Description" (with its history entry) when anything changed.
// Answers how many on flags changed.
int ShowOnlyLayers(TCADCanvas* Canvas, const TLayerRefList* Keep, const std::string& Description);
int TurnAllLayersOn(TCADCanvas* Canvas);
int TurnLayersOffButSelected(TCADCanvas* Canvas, const TLayerRefList& Keep);
// The listed layers off as one step "Layers off"; the selection is cleared
// when anything changed.
int TurnLayersOff(TCADCanvas* Canvas, const TLayerRefList& Layers);

// Empty when the layer may be deleted; otherwise why not (layer "0" in any
// letter case, the current layer).
std::string CanDeleteLayer(TCADCanvas* Canvas, const TLayer& Layer);
// InList: the layer's objects in the canvas's entity list; Elsewhere: the
// rest of its members (blocks, layouts, entities held by undo records).
void CountLayerObjects(TCADCanvas* Canvas, const TLayer& Layer, int& InList, int& Elsewhere);
// Erases the layer's objects of the entity list, moves the rest to layer
// "0" and deletes the layer, as one undo step "Delete layer <name>". False
// (nothing done, counts 0) when CanDeleteLayer refuses.
bool DeleteLayerWithObjects(TCADCanvas* Canvas, TLayer* Layer, int& InList, int& Elsewhere);
// Adds the layer's objects of the entity list to the selection (the earlier
// selection stays; one notification). -1 when the layer is locked, off or
// frozen; otherwise how many were added.
int SelectObjectsOnLayer(TCADCanvas* Canvas, TLayer* Layer);
// Objects[0..HighIndex] (nullptr entries and objects already there
// skipped) move to Target as one undo step of property records described
// Description. The selection is cleared and the drawing marked modified
// even when nothing moved. Answers how many moved.
int MoveObjectsToLayer(TCADCanvas* Canvas, const std::vector<TDrawObject*>& Objects, int HighIndex,
                       TLayer* Target, const std::string& Description);
// "1 object", otherwise "%d objects".
std::string ObjectCountText(int Count);
