// The small layer routines the layer and linetype commands of the command
// line share: the name rule, name lists with patterns, and a layer's colour,
// linetype, lineweight and material as the command line shows them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/utility/LayerOps.h"

class TCADCanvas;
class TLayer;

// The name trimmed of blanks and control characters is not empty, the name
// is at most 255 bytes, and holds none of < > / \ " : ; ? * | , = and the
// backquote.
bool IsValidLayerName(const std::string& Name);
// The name holds a wildcard: "*", "?", "#", "@", "~" or "[".
bool IsNamePattern(const std::string& Name);
// "1 (red)" .. "7 (white)" for the first palette index 1-7 of the colour,
// the bare index 8-255, else "r,g,b".
std::string LayerColorText(std::int32_t Color);
// The custom linetype name, else the built-in name of the layer's linetype,
// else "Continuous".
std::string LayerLinetypeText(const TLayer& Layer);
// "Default" for a negative code, else the millimetres and "mm" ("0.25mm").
std::string LineweightText(std::int32_t Code);
// Two decimals, "." as separator.
std::string FormatMillimetres(double Value);
// A typed linetype name as the drawing knows it: the aliases DIVIDE and DOT,
// the eight built-in names in their own spelling, else an entry of the
// drawing's table (copied from the resource registry when the drawing lacks
// it); empty when unknown.
std::string ResolveLinetypeName(TCADCanvas* Canvas, const std::string& Text);
// A built-in name sets the layer's built-in linetype and clears its custom
// one; any other name becomes its custom linetype over "Continuous".
void SetLayerLinetype(TLayer& Layer, const std::string& Name);
// The material, or "Global" for the empty one.
std::string MaterialDisplayName(const std::string& Material);
// The canvas's current layer name, "0" without one.
std::string CurrentLayerName(const TCADCanvas* Canvas);

// The layers a typed name list names, each once, appended to List: items at
// commas (blanks do not separate; "..." quotes an item), a pattern naming
// every matching layer in layer-table order, a plain item its layer.
// Messages for patterns without a match and for missing names go to
// Report (red lines).
void ResolveLayerList(TCADCanvas* Canvas, const std::string& Text, TLayerRefList& List,
                      std::vector<std::string>* Report);

namespace velmo {

// The drawing's materials as the layer and rename commands reach them. The
// materials module sets these when it lands; unset, a drawing has no
// materials (only the global one).
struct TMaterialNameHooks {
  // The material names in list order.
  std::function<std::vector<std::string>(TCADCanvas* Canvas)> List;
  // The stored name of the material of that name (ASCII case ignored);
  // empty when none.
  std::function<std::string(TCADCanvas* Canvas, const std::string& Name)> Find;
  // The material named Old takes the name New.
  std::function<void(TCADCanvas* Canvas, const std::string& Old, const std::string& New)> Rename;
};
TMaterialNameHooks& MaterialNameHooks();

}  // namespace velmo
