// The drawing's side of block references: finding the definition a reference
// shows (here, then in the host canvas of a layout) and refreshing the
// references of a changed definition.
#pragma once

#include <string_view>

class TCADBlock;
class TCADCanvas;

namespace velmo {
// FindBlock in Canvas, then in its host canvas.
TCADBlock* FindBlockDefinition(TCADCanvas& Canvas, std::string_view Name);
// Every block reference showing BlockName (case ignored; every reference when
// empty) drops its transformed copies and measures again: the definition
// changed. References nested in definitions come first, and when one of them
// changed every reference of the drawing is refreshed.
void RefreshInserts(TCADCanvas& Canvas, std::string_view BlockName = {});
// Sets velmo::InsertBlockLookupHook to FindBlockDefinition of the owning
// canvas; every canvas calls it as it is made.
void InstallCanvasBlockLookup();
}  // namespace velmo
