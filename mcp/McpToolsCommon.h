// The argument readers and result builders every MCP tool module shares.
// Their accepted forms, defaults, bounds and error texts are part of what AI
// clients see: a reader that finds a member of another JSON kind than it
// reads gives the default, and only the rectangle reader reports errors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "mcp/protocol/MCPSchema.h"

class TCADCanvas;
class TDrawObject;

// The member's string, else Default (no trimming, no case change).
std::string ReadStringArg(const TJson* Arguments, const std::string& Name, const std::string& Default = "");
// The member's number (a fraction rounded), else Default; then clamped to
// Min..Max.
std::int32_t ReadIntArg(const TJson* Arguments, const std::string& Name, std::int32_t Default, std::int32_t Min,
                        std::int32_t Max);
// Present (not missing, not null): true. Error texts name the member; on an
// error the rectangle stays zero. A valid rectangle is normalised.
bool ReadRectArg(const TJson* Arguments, const std::string& Name, TBoundingBox& Rect, std::string& Error);
// A point member: {"x","y"[,"z"]} or [x,y[,z]]. False without an error when
// missing; Error is only ever written, never cleared.
bool ReadPointArg(const TJson* Arguments, const std::string& Name, TPoint3D& P, std::string& Error);
TJson PointToJson(const TPoint3D& P);
TJson BoundsToJson(const TPoint3D& Min, const TPoint3D& Max);
TJson BoundsToJson(const TBoundingBox& Box);
// "#RRGGBB" of an RGB colour (red in the low byte); system colours by their
// low three bytes.
std::string ColorToHexText(std::int32_t Color);
TJson StringsToJsonArray(const std::vector<std::string>& Lines);
// The ASCII-case-insensitive comparison of tool arguments.
bool SameTextIgnoreCase(const std::string& A, const std::string& B);
std::string AsciiLower(std::string S);
std::string AsciiUpperText(std::string S);
std::string TrimText(const std::string& S);

// Survey-point surfaces: the lookup the view tools use. The drawing has no
// surface objects yet, so no name is found; the message lists what exists.
TDrawObject* FindSurfaceByName(TCADCanvas* Canvas, const std::string& Name);
std::string SurfaceNotFoundMessage(TCADCanvas* Canvas, const std::string& Name);
