// Colour helpers: the drawing's 256-entry colour-index palette and the
// conversions between it and 32-bit colour values, plot-style screening, grey
// conversion, byte-order swapping, and a small text helper of the plot-style
// readers.
//
// Colour values are 32-bit with red in the lowest byte, green in the second
// and blue in the third (red + 256 x green + 65536 x blue). The top byte
// carries markers (0x1000000 ByLayer, 0x2000000 ByBlock, ...); the conversions
// below ignore it unless they say otherwise.
//
// Every routine here is a pure function: no allocation (except the text
// helper's result), no state, safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Colour markers of entity, layer and fill colours (red in the low byte).
inline constexpr std::int32_t ColorByLayer = 0x1000000;
inline constexpr std::int32_t ColorByBlock = 0x2000000;
// A part or copy carrying this takes the colour of the entity containing it.
inline constexpr std::int32_t ColorDefaultMarker = 0x20000000;

// The colour of palette index `Index` (0..255) of the standard colour-index
// palette of DXF: 0 black, 1 red, 2 yellow, 3 green, 4 cyan, 5 blue,
// 6 magenta, 7 white, 8 and 9 greys, 10..249 the 24 hues in blocks of ten
// shades, 250..255 a grey ramp. Any index outside 0..255 gives white
// (0xFFFFFF), the colour of index 7.
std::uint32_t ACIToRGB(int Index);

// The colour index 1..255 nearest to `Colour`: 0 (black) and 0x1000000 give
// 7; otherwise an exact match among indices 1..9 is preferred, and then the
// index 1..255 with the smallest squared RGB distance, the lowest index on
// ties. The top byte is ignored apart from the 0x1000000 case. Does not
// allocate.
int RGBToACI(std::uint32_t Colour);

// Plot-style screening: `Percent` of the colour is kept and the rest blended
// towards white. Percent >= 100 returns `Colour` unchanged (top byte
// included); Percent <= 0 gives white (0xFFFFFF); otherwise each of red,
// green and blue becomes (c x Percent) div 100 + ((100 - Percent) x 255) div
// 100, and the top byte of the result is 0.
std::uint32_t ApplyScreening(std::uint32_t Colour, int Percent);

// The grey of the same luminance: g = 0.299 R + 0.587 G + 0.114 B rounded to
// the nearest integer (ties to even), giving (g, g, g); the top byte of the
// result is 0.
std::uint32_t RGBToGrey(std::uint32_t Colour);

// True for the two values with which plot-style tables say "use the object's
// own colour": 0xFFFFFFFF (-1) and 0xC3FFFFFF. All 32 bits are compared.
bool IsNoColor(std::uint32_t Colour);

// The colour with its first and third bytes exchanged and the top byte
// cleared: 0x00332211 gives 0x00112233.
std::uint32_t RGBToBGR(std::uint32_t Colour);

// A value token of a plot-style file. The text is trimmed of blanks and
// control characters at both ends. When it then starts with a double quote,
// that quote is removed, and a double quote that ends the remaining text is
// removed too (`"Thin Pen"` gives `Thin Pen`; text after a closing quote that
// is not at the end is kept as it is). Otherwise the text is cut before its
// first space (`Normal  extra` gives `Normal`).
std::string UnquoteFirstToken(std::string_view Text);
