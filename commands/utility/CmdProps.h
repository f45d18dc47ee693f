// The colour and linetype texts that commands of many families share: a
// colour typed as text and its inverse, colour-book colours, and the
// resolution of a typed linetype name onto an entity. Plain functions
// without state; messages are returned as text, never printed here. (The
// property commands of this module, CHPROP, CHANGE, MATCHPROP, SETBYLAYER
// and FIND, and their undo record join this file with them.)
//
// Colour values: ByLayer is 0x1000000; a true colour is red + 256 green +
// 65536 blue; a colour index 1-255 is stored as its palette colour
// (ACIToRGB). The seven standard names are "RED" ... "WHITE" (indices 1-7).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TCADCanvas;
class TDrawObject;

namespace velmo {

// The colour books the program has loaded. The colour-book service sets
// these when it starts; unset, no colour book is loaded.
struct TColorBookHooks {
  // How many books are loaded.
  std::function<int()> Count;
  // A loaded book of that name (ASCII case ignored).
  std::function<bool(const std::string& Book)> FindBook;
  // The true colour of a named colour of a book.
  std::function<bool(const std::string& Book, const std::string& Color, std::int32_t& Value)> Lookup;
};
TColorBookHooks& ColorBookHooks();

}  // namespace velmo

// A typed colour: "BYLAYER", book$colour, a standard name, an index 1-255
// or "r,g,b" (0-255 each), any case, blanks around ignored. On failure Color
// is ByLayer.
bool ParseColorSpec(const std::string& Text, std::int32_t& Color);
// "BYLAYER", a standard name in lower case for indices 1-7, the first index
// 8-255 whose palette colour it is, else "r,g,b".
std::string ColorToText(std::int32_t Color);
// Colour books are loaded and, for a non-empty name, that one is; Msg says
// why not.
bool CheckColorBook(const std::string& BookName, std::string& Msg);
bool ColorFromColorBook(const std::string& BookName, const std::string& ColorName, std::int32_t& Color,
                        std::string& Msg);
// The message after ParseColorSpec refused Text: the colour-book reason when
// Text names a book colour that cannot be found, else DefaultMsg.
void ParseColorBookColor(std::string& Msg, const std::string& Text, const std::string& DefaultMsg);
// The entity's linetype as text: its custom name, or the built-in name.
std::string LinetypeText(const TDrawObject& Entity);
// Sets the entity's linetype from a typed name ("DIVIDE" and "DOT" are
// aliases); False, entity unchanged, when the name is unknown.
bool ResolveLinetypeName(TCADCanvas* Canvas, TDrawObject& Entity, const std::string& Name);
