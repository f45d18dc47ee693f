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
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"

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

// ===========================================================================
// The property commands: CHPROP, CHANGE, MATCHPROP, SETBYLAYER and FIND
// ===========================================================================
//
// Every run that changes the drawing is one undo step, filed through the
// canvas's undo manager, and marks the drawing modified; nothing here writes
// an entity without a record of it. Implementation files: CmdPropsChange.cpp
// (CHPROP, CHANGE), CmdPropsMatch.cpp (MATCHPROP, SETBYLAYER),
// CmdPropsFind.cpp (FIND) and CmdProps.cpp (the registration).

class TCADCommandRegistry;

// CHPROP, CHANGE, MATCHPROP, SETBYLAYER and FIND, in the family's order.
void RegisterPropsCommands(TCADCommandRegistry& Registry);

// Command-line colours of the property commands.
inline constexpr TColor clPropsRed = 255;
inline constexpr TColor clPropsGreen = 32768;
inline constexpr TColor clPropsOlive = 32896;
inline constexpr TColor clPropsBlack = 0;
inline constexpr TColor clPropsDefault = 0x20000000;

namespace velmo {
// The block a block reference uses: set by the block-reference module;
// unset (no block references yet), no entity is a block reference.
extern std::function<bool(const TDrawObject& Entity, std::string& BlockName)> BlockReferenceNameProc;
// Makes an entity annotative at the drawing's annotation scale, or stores
// its representation and drops the annotative ones; True when it changed.
// Entities whose kind is not annotative are never changed.
bool SetObjectAnnotative(TCADCanvas* Canvas, TDrawObject* Entity, bool Annotative);
}  // namespace velmo

class TChPropCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TChPropCmd() override;

  std::int32_t Step = 0;
  std::string BookName;
  std::int32_t PropertyCode = 0;  // 1 colour ... 9 annotative
  std::vector<TDrawObject*> Objects;             // not owned
  std::unique_ptr<TCompositeCommand> UndoGroup;  // owned until pushed
  std::vector<TObjectPropsCommand*> Records;     // owned by UndoGroup
  bool Changed = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  virtual void PromptProperty();

 protected:
  // The group (named Name) and one record per selected entity.
  void CaptureObjects(const std::string& Name);
  void StartWithSelection();
  void PromptValue();
  std::string CurrentValueText() const;
  void ApplyValue(const std::string& Answer);
  void FinishCommand();
  // A non-empty answer to the property question.
  void PropertyAnswer(const std::string& Answer);
  // Steps 1 to 5 of the property dialogue.
  void PropertyDialogue(const std::string& Text);
  // Bounds, the drawing modified, the caches and a repaint after a change.
  void AfterChange();
};

class TChangeCmd : public TChPropCmd {
 public:
  using TChPropCmd::TChPropCmd;

  std::vector<TDrawObject*> Pending;  // not owned
  TDrawObject* Current = nullptr;
  bool HasChangePoint = false;
  TPoint3D ChangePoint{};

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void PromptProperty() override;

  void CaptureSelection();
  void PromptChangePoint();
  void ObjectChanged(TDrawObject* Entity);
  void ChangeLineEnds();
  void ProcessPending();
  void NextPending();
  void PromptPending(std::int32_t AStep);
  void PendingPoint(const TPoint3D& P);
  void PendingAnswer(const std::string& Text);
  void PromptElevation();
  void ApplyElevation(const std::string& Text);
};
// "0.####" with "." as decimal separator.
std::string FormatAngleText(double Value);

// --- MATCHPROP ---------------------------------------------------------------

enum TMatchPropSetting : std::int32_t {
  mpColor,
  mpLayer,
  mpLinetype,
  mpLinetypeScale,
  mpLineweight,
  mpTransparency,
  mpThickness,
  mpPlotStyle,
  mpDimension,
  mpText,
  mpHatch,
  mpPolyline,
  mpViewport,
  mpTable,
  mpMaterial,
  mpMultileader,
  mpCenterObject,
};
inline constexpr int kMatchPropSettingCount = 17;
// The settings word of the eleven members the copy acts on.
inline constexpr std::int32_t kMatchPropEnabled = 44831;

struct TMatchPropSettingInfo {
  const char* ShortName;  // the listing
  const char* Caption;    // the dialog
  bool Enabled;           // copied, and offered in the dialog
};
const TMatchPropSettingInfo& MatchPropSettingInfo(int Member);

// The program-wide match settings (initially every enabled member).
std::int32_t& MatchPropSettings();
// Shows the settings dialog; True (Settings changed) on OK. The dialog
// module sets it at start-up; unset, "Settings" reports that the dialog is
// not available.
extern std::function<bool(std::int32_t& Settings)> ShowMatchPropSettingsProc;
bool ShowMatchPropSettings(std::int32_t& Settings);
void MatchSettingsText(std::string& Text);
// Copies the chosen properties; nothing when either is nil or both are one.
void CopyMatchedProperties(TDrawObject* Source, TDrawObject* Target, std::int32_t Settings);

class TMatchPropCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  TDrawObject* Source = nullptr;                 // not owned
  std::unique_ptr<TCompositeCommand> UndoGroup;  // owned until pushed
  std::int32_t MatchCount = 0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void DestinationPrompt();
  void SourceChosen(TDrawObject* Entity);
  void End();
};

// --- SETBYLAYER --------------------------------------------------------------

class TSetByLayerCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t Step = 0;  // 0 select, 1 mode, 2 ByBlock question, 3 blocks question
  bool ByBlockToo = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;

  std::int32_t GetSetByLayerMode() const;
  static std::string SetByLayerSettingsText(std::int32_t Mode);

 private:
  std::int32_t Mode = 255;
  std::vector<std::string> Visited;
  void PromptSelect();
  void AskYesNo(std::int32_t S);
  bool ApplyToEntity(TDrawObject* Entity);
  bool ProcessBlock(const std::string& Name, int Depth);
  void ApplySetByLayer(bool IncludeBlocks);
};

// --- FIND --------------------------------------------------------------------

// One searchable text: Kind 0 single-line text, 1 multiline text, 2
// attribute of a block reference (Index its position), 3 dimension override
// text, 4 table cell (Index the row, Column the column), 5 multileader text.
struct TFindTarget {
  TDrawObject* Entity = nullptr;  // not owned
  std::int32_t Kind = 0;
  std::int32_t Index = 0;
  std::int32_t Column = 0;
};

namespace velmo {
// How FIND reaches the texts of one kind. The module of each text-bearing
// entity kind (texts, multiline texts, block references, dimensions,
// tables, multileaders) fills its row at start-up; an empty row finds
// nothing. Write stores the text and recomputes the entity's bounds.
struct TFindTextKind {
  std::function<void(TDrawObject& Entity, std::vector<TFindTarget>& Targets)> Collect;
  std::function<std::string(const TFindTarget& Target)> Read;
  std::function<void(const TFindTarget& Target, const std::string& Text)> Write;
};
inline constexpr int kFindKindCount = 6;
TFindTextKind& FindTextKind(int Kind);

// The program-wide FIND settings.
struct TFindSettings {
  std::string FindText;
  bool FindMatchCase = false;
  bool FindWholeWords = false;
  bool FindWildcards = false;
};
TFindSettings& FindSettings();
}  // namespace velmo

class TFindReplaceUndo : public TCommand {
 public:
  std::vector<TFindTarget> Targets;
  std::vector<std::string> OldTexts;
  std::vector<std::string> NewTexts;
  std::int32_t Count = 0;

  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override;  // "FIND"
  bool ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) override;
};

std::vector<TFindTarget> CollectFindTargets(TCADCanvas* Canvas);
void AddChange(TFindReplaceUndo& Undo, const TFindTarget& Target, const std::string& OldText,
               const std::string& NewText);
std::vector<bool> FormatCodeMask(const std::string& Text);
std::vector<bool> MaskForTarget(const TFindTarget& Target, const std::string& Text);
bool IsWordChar(unsigned char Byte);
// P counts bytes from 1.
bool IsWordBoundary(const std::string& Text, const std::vector<bool>& Mask, std::int64_t P);
// Positions count bytes from 1; 0 for no match.
std::size_t MatchAt(const std::string& Text, const std::string& Pattern, std::size_t TextPos,
                    std::size_t PatternPos, bool Wildcards);
void ReplaceInText(std::string& Result, const std::string& Text, const std::vector<bool>& Mask, bool DoReplace,
                   const std::string& Replacement, int& Count);
std::string ListingText(const TFindTarget& Target, const std::string& Text);

class TFindCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t Step = 0;  // 0 text, 1 option, 2 replacement

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;

  void ShowFindSettings();
  void PromptFindText();
  void PromptFindOption();
  void ListMatches();
  void ReplaceMatches(const std::string& Replacement);
};
