// What commands of many families share about entity properties: the undo
// record of one entity's property change (TObjectPropsCommand), a colour
// typed as text and its inverse, colour-book colours, the resolution of a
// typed linetype name onto an entity, typed decimals and keyword
// abbreviations, and an entity's hyperlink as one record. Plain functions
// without state; messages are returned as text, never printed here. (The
// property commands of this module, CHPROP, CHANGE, MATCHPROP, SETBYLAYER
// and FIND, join this file with them.)
//
// Colour values: ByLayer is 0x1000000; a true colour is red + 256 green +
// 65536 blue; a colour index 1-255 is stored as its palette colour
// (ACIToRGB). The seven standard names are "RED" ... "WHITE" (indices 1-7).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "canvas/UndoRedo.h"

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
// The built-in linetype names by index: 0 "ByLayer", 1 "Continuous",
// "Dashed", "Dotted", "DashDot", "DashDotDot", "Center", "Phantom", 8
// "Hidden"; empty outside 0..8.
std::string LinetypeIndexName(int Index);
// The entity's linetype as text: its custom name, or the built-in name.
std::string LinetypeText(const TDrawObject& Entity);
// Sets the entity's linetype from a typed name ("DIVIDE" and "DOT" are
// aliases); False, entity unchanged, when the name is unknown.
bool ResolveLinetypeName(TCADCanvas* Canvas, TDrawObject& Entity, const std::string& Name);

// ===========================================================================
// The undo record of one entity's property change
// ===========================================================================

// One entity before and after a change of its properties: the entity's
// snapshot (which does not hold its layer) and, beside it, the names of its
// layer before and after, restored through the drawing's layer table by
// name. So undo and redo move the entity between layers too, and a layer
// deleted and re-created meanwhile is found again.
class TObjectPropsCommand : public TCommand {
 public:
  TObjectPropsCommand(TCADCanvas* ACanvas, TDrawObject* AEntity);
  TCADCanvas* Canvas;                          // not owned
  TDrawObject* Entity;                         // not owned
  std::unique_ptr<TEntityStateCommand> State;  // before at creation, after at commit
  std::string LayerBefore;                     // empty without a layer
  std::string LayerAfter;

  // The after-state, then the layer named LayerAfter.
  void Execute() override;
  // The before-state, then the layer named LayerBefore.
  void Undo() override;
  void Description(std::string& Text) const override;  // "Change properties"
  // Dropped when its entity is freed.
  bool ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) override;
};

// A record with the entity's state captured now; call it before the change.
std::unique_ptr<TObjectPropsCommand> CreateObjectPropsCommand(TCADCanvas* Canvas, TDrawObject* Entity);
// After the change: the after-state and the present layer name, when Command
// is a TObjectPropsCommand; any other record is left alone.
void CommitObjectPropsCommand(TCommand* Command);

// ===========================================================================
// Typed numbers, keywords and hyperlinks
// ===========================================================================

// The trimmed text with its first "," read as "." (only the first), parsed
// strictly with "." as decimal separator: "1,5" is 1.5, "1,000.5" fails.
bool ParseDecimal(const std::string& Text, double& Value);
// Input has MinLen to Length(Keyword) characters and equals that many first
// characters of Keyword, ignoring ASCII case: LA abbreviates "LAyer" with
// minimum 2, L does not.
bool IsKeywordAbbrev(const std::string& Input, const std::string& Keyword, int MinLen);

// An entity's hyperlink: address, description and named location.
struct THyperlinkData {
  std::string Url;
  std::string Description;
  std::string SubLocation;
};
void ReadHyperlink(THyperlinkData& Data, const TDrawObject& Entity);
// An address or a named location; a description alone is no link.
bool HasHyperlink(const THyperlinkData& Data);
void WriteHyperlink(TDrawObject& Entity, const THyperlinkData& Data);
