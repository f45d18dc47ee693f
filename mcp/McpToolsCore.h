// The core tool module: what an AI client reads of the open drawing and the
// command set (drawing summary, layers, entities, commands, command help and
// the two resources), the view tools (a picture of the drawing, zoom), the
// UCS tool, and, when the user allows AI to run commands and scripts, the
// command and script tools (McpToolsCommands.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "mcp/McpServer.h"
#include "render/CADRenderContext.h"

class TCADCanvas;
class TCADCommandLine;
struct TUcsFrame;

// The registrar of the module.
void RegisterCoreTools(TMcpServerHost& Host);
// set_ucs (and, later, the plot tool).
void RegisterUcsAndPlotTools(TMcpServerHost& Host);
// The command and script tools (registered only with AllowScripts).
void RegisterCommandTools(TMcpServerHost& Host);

namespace velmo {
// Renders Canvas off screen as a PNG of Width x Height pixels over
// Background, of Window when given, else of the user's view; Shown gets the
// world rectangle shown. Set by the user interface at start-up; unset, the
// view-image tool reports that pictures are not available.
using TMcpRenderPngHook = std::function<bool(TCADCanvas& Canvas, int Width, int Height, const TBoundingBox* Window,
                                             TColor Background, std::string& Png, TBoundingBox& Shown)>;
extern TMcpRenderPngHook McpRenderPngHook;
}  // namespace velmo

// "unitless", "inches", ... or "code N".
std::string InsUnitsName(int Code);
TJson UcsFrameToJson(const TUcsFrame& Frame, const std::string& Name);
// "ucs" and "named_ucs" of the drawing.
void AddUcsInfo(TCADCanvas* Canvas, TJson& Object);
// "options" and "default" of a prompt text.
void ParsePromptOptions(const std::string& Prompt, TJson& Object);
// The command-line capture: Lines is attached to the canvas's command line
// (which is returned, or nullptr) and receives every history line until the
// caller sets CaptureList back to nullptr.
TCADCommandLine* StartCommandCapture(TCADCanvas* Canvas, std::vector<std::string>& Lines);
// FILEDIA 0 and the scripted-run depth raised; the saved FILEDIA.
std::int32_t BeginScriptedInput();
// The depth lowered; FILEDIA back when it is still 0.
void EndScriptedInput(std::int32_t Saved);
// Items separated by ","; an item with a blank, comma or quote quoted.
std::string CommaText(const std::vector<std::string>& Items);
