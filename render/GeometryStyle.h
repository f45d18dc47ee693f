// Styling attributes turned into pixels: dash patterns walked along screen
// segments, polylines and arcs; point markers in 21 shapes; object-snap
// markers; lineweights snapped to the standard list and converted to text,
// millimetres and pixel widths.
//
// Everything draws in integer screen pixels (after projection) through a
// render context. No routine here raises for odd input: they draw nothing
// (zero radius, fewer than two points, no pen) or fall back to a solid line.
// The dash walks work in doubles, round (ties to even) only when they emit a
// move, line or pixel, and allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/EnumSet.h"
#include "core/Geometry.h"
#include "core/OsnapTypes.h"
#include "render/CADRenderContext.h"

// ===========================================================================
// Dash patterns
//
// A pattern's elements are lengths in pattern units; the sign is ignored when
// walking (dashes and gaps alternate by position, starting with a dash) and an
// element of exactly 0 is a dot, set as one pixel in the pen's colour. Scale is
// pixels per pattern unit. A pattern with no elements, the single element 0 or
// a Scale below 0.01 draws solid.
// ===========================================================================

// The constant table of a built-in linetype; ltByLayer, ltSolid and any other
// value give the solid pattern (the single element 0).
TDashPattern GetBuiltinDashPattern(TLineType LineType);

// One segment. Shorter than 0.5 px: one pixel at (X1, Y1). A pattern shorter
// than 0.5 px in all: solid.
void DrawPatternedLine(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                       double Scale, const TDashPattern& Pattern);

// A polyline with the dash phase carried across its vertices. Fewer than two
// points, or a pattern shorter than 0.5 px in all: nothing. Segments shorter
// than 0.5 px are skipped without touching the phase.
void DrawDashedPolyline(TCADRenderContext& RC, std::span<const TPoint> Points, const TDashPattern& Pattern,
                        double Scale);

// An arc of Radius pixels about (CX, CY), counter-clockwise on screen from
// StartAngle to EndAngle (radians; EndAngle is raised by 2 pi until it is not
// below StartAngle). Radius below 0.5: nothing. Dashes are drawn with
// DrawArcPolyline; a pattern that cannot be walked draws the whole arc solid.
void DrawPatternedArc(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TDashPattern& Pattern,
                      double Radius, double StartAngle, double EndAngle, double Scale);

// DrawPatternedArc from 0 to 2 pi.
void DrawPatternedCircle(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TDashPattern& Pattern,
                         double Radius, double Scale);

// A solid arc as one Polyline call whose chords stay within 0.2 px of the
// arc (at most 4097 points). Nothing when the sweep is not positive or the
// radius is below 0.5 or above 1e9.
void DrawArcPolyline(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, double Radius, double StartAngle,
                     double EndAngle);

// ===========================================================================
// Point styles and markers
// ===========================================================================

// The style of a PDMODE value (bit 32 circle, 64 square, 128 triangle; the
// low five bits 0 dot, 1 none, 2 cross, 3 x, 4 tick). Values outside 0..228
// and unknown symbols give psDot; a frame with nothing inside shows a dot.
TPointStyle PDMODEToPointStyle(std::int32_t Mode);
// 0, 1, 2, 3, 4, 32, 34, 35, 36, 64, 66, 67, 68, 96, 98, 99, 100, 128, 130,
// 131, 132 in style order; psDot (0) for a value outside the enumeration.
std::int32_t PointStyleToPDMODE(TPointStyle Style);
// The Triangle styles become their symbol (psDot, psCross, psX, psTick);
// every other style is returned unchanged.
TPointStyle PointStyleInnerSymbol(TPointStyle Style);
// Marker arm length in pixels: Size 0 gives DefaultPixels; Size < 0 is a
// percentage of the view height; Size > 0 is in drawing units (in a layout
// viewport at least DefaultPixels). Always at least 1.
std::int32_t PointMarkerPixelSize(const TViewportParams& View, std::int32_t DefaultPixels, double Size);
// The marker of Style centred at (X, Y) with arm length SizePixels in Colour,
// pen width 1, solid pen, clear brush (the pen and brush are left so). A
// context without a pen draws nothing; the pointer form also draws nothing
// for nullptr.
void DrawPointMarker(TCADRenderContext& RC, std::int32_t X, std::int32_t Y, TPointStyle Style,
                     std::int32_t SizePixels, TColor Colour);
void DrawPointMarker(TCADRenderContext* RC, std::int32_t X, std::int32_t Y, TPointStyle Style,
                     std::int32_t SizePixels, TColor Colour);

// ===========================================================================
// Object-snap markers
// ===========================================================================

// The marker of the hit's kind at its screen point, arm size Size, pen width
// 2 (1 for the inner parts of some kinds) in Colour, brush clear. Nothing
// unless Hit.Found. The pen's colour, width and style and the brush's colour
// and style are restored afterwards; the pen mode is left at copy.
void DrawOsnapMarker(TCADRenderContext& RC, const TOsnapResult& Hit, TColor Colour, std::int32_t Size);

// ===========================================================================
// Lineweights: 1/100 mm; -1 ByLayer, -2 ByBlock, -3 Default
// ===========================================================================

namespace velmo {
// The standard lineweights, ascending.
inline constexpr std::array<std::int32_t, 24> StandardLineweights{
    0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
}  // namespace velmo

// The pixel routines resolve negative codes to the LWDEFAULT setting
// (velmo::ProcessSettings().DefaultLineweight, initially 25).

// Negative LW unchanged; otherwise the nearest standard value, the smaller
// one on a tie.
std::int32_t SnapToStandardLineweight(std::int32_t LW);
// 0.0 for negative codes; otherwise LW / 100 in single precision, widened.
double LineweightToMillimetres(std::int32_t LW);
// "ByLayer" (-1), "ByBlock" (-2), "Default" (any other negative code), else
// the millimetres with two decimals and " mm": 211 gives "2.11 mm".
std::string LineweightToStr(std::int32_t LW);
// "ByLayer", "ByBlock", "Default" (any case) or a millimetre value in
// 0..2.11, optionally followed by "mm" (any case), with '.' or ',' as the
// decimal separator and blanks around; the value is snapped to the standard
// list. False (LW unchanged) for anything else.
bool StrToLineweight(std::string_view Text, std::int32_t& LW);
// 1 when lineweights are not shown; negative LW becomes DefaultLineweight;
// (LW + 24) div 25, at least 1.
std::int32_t LineweightPixelsFixed(std::int32_t LW, bool ShowLineweights);
// Negative LW becomes DefaultLineweight; PixelsPerMm <= 0 gives 1; else the
// rounded millimetres times PixelsPerMm, at least 1.
std::int32_t LineweightPixelsScaled(std::int32_t LW, double PixelsPerMm);
// Pixels <= 0 unchanged; otherwise the standard value of that fixed pixel
// width nearest to Pixels * 25 (the first on a tie); 211 when none has it.
std::int32_t LineweightFromPixels(std::int32_t Pixels);
