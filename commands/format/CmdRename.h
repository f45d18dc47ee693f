// RENAME and -RENAME: a named item of the drawing gets a new name, and so
// does every reference the drawing keeps to it by name (current-style
// settings, styles naming other styles, layer filters and layer states, the
// entities of the model and of every block definition). RenameNamedItem does
// the work in both directions for the undo record, so a rename is one step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"

class TCADCanvas;
class TDrawObject;

// The kinds of named items, as RENAME numbers them.
enum TNamedItemKind : int {
  nikBlock = 1,
  nikDimStyle = 2,
  nikLayer = 3,
  nikTextStyle = 4,
  nikLinetype = 5,
  nikMaterial = 6,
  nikMLeaderStyle = 7,
  nikMultilineStyle = 8,
  nikTableStyle = 9,
  nikUcs = 10,
  nikView = 11,
  nikLayerFilter = 12,
  nikLayerState = 13,
};

// The word of a kind in prompts and messages ("layer", "text style", ...).
std::string KindName(int Kind);
// Layers "0" and "DEFPOINTS"; linetypes "ByLayer", "ByBlock", "Continuous"
// and the drawing's protected entries; materials "Default", "Global",
// "ByLayer", "ByBlock"; multileader, multiline and table styles "Standard".
// ASCII case ignored.
bool IsProtectedName(TCADCanvas* Canvas, int Kind, const std::string& Name);
// The stored name of the item of that kind the drawing finds for Name
// (ASCII case ignored); empty when none, also for a kind whose library the
// drawing does not have.
std::string FindExistingName(TCADCanvas* Canvas, int Kind, const std::string& Name);

// Renames the item and every reference to it; an item that is not found is
// skipped while its references are still updated.
void RenameNamedItem(TCADCanvas* Canvas, int Kind, const std::string& Old, const std::string& New);
// The linetype references: layers, the current linetype, entities, the
// dimension styles and the saved layer states.
void RenameLinetypeReferences(TCADCanvas* Canvas, const std::string& Old, const std::string& New);

namespace velmo {
// Entity kinds that keep a named reference of their own (a block reference
// its block, a dimension its style, a text its text style, a multileader or
// a multiline its style and linetypes, a table its style) register a
// renamer here: it is called for every entity of the model and of every
// block definition, and answers whether it changed the entity.
using TEntityReferenceRenamer =
    std::function<bool(TDrawObject& Entity, int Kind, const std::string& Old, const std::string& New)>;
std::vector<TEntityReferenceRenamer>& EntityReferenceRenamers();
}  // namespace velmo

class TNamedRenameUndo : public TCommand {
 public:
  TNamedRenameUndo(TCADCanvas* ACanvas, int AKind, std::string AOldName, std::string ANewName);
  TCADCanvas* Canvas;  // not owned
  int Kind;
  std::string OldName;
  std::string NewName;
  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override { Text = "Rename " + OldName + " to " + NewName; }
};

class TRenameCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int Step = 0;  // 0 kind, 1 old name, 2 new name
  int Kind = 0;
  std::string OldName;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void PromptKind();
  void PromptOldName();
  void PromptNewName();
  void CheckOldName(const std::string& Text);
  void CheckNewName(const std::string& Text);
};
