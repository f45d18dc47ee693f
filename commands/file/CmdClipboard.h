// The selection and group commands of the clipboard family: SELECT,
// SELECTALL, SELECTSIMILAR, QSELECT, FILTER (a program-wide condition list),
// the drawing's object groups with their undo record, GROUP, UNGROUP and
// GROUPEDIT. (The clipboard commands proper join this family with their own
// module.)
//
// Implementation files: CmdClipboardSelect.cpp (selection commands and
// FILTER) and CmdClipboardGroups.cpp (group operations and commands, the
// registration).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"

class TCADCanvas;
class TCADCommandRegistry;
class TCADGroup;
class TCADGroupList;
class TDrawObject;

// In the family's order: SELECTSIMILAR, SELECTALL, GROUP, UNGROUP,
// GROUPEDIT, SELECT, QSELECT, FILTER.
void RegisterClipboardCommands(TCADCommandRegistry& Registry);

inline constexpr TColor clClipRed = 255;
inline constexpr TColor clClipGreen = 0x008000;
inline constexpr TColor clClipOrange = 0x0060C0;
inline constexpr TColor clClipDefault = 0x20000000;

// A keyword-driven command: a right click answers a keyword prompt like
// Enter (at a selection prompt the framework handles the mouse).
class TEnterOnRightCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
};

// ===========================================================================
// Selection commands
// ===========================================================================

// The entity's text style (texts, dimensions, multileaders, tables) and
// its name (block references, raster images); empty for other classes.
std::string EntityStyleName(const TDrawObject* Entity);
std::string EntityName(const TDrawObject* Entity);
// Its named linetype, else the name of its built-in linetype kind.
std::string EntityLinetypeName(const TDrawObject* Entity);
// R and C are of one class and agree on what the bits of Mode ask.
bool IsSimilar(const TDrawObject* Reference, const TDrawObject* Candidate, std::int32_t Mode);

class TSelectCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TSelectAllCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TSelectSimilarCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool SettingsMode = false;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  std::int32_t SelectSimilarMode() const;
  void SelectPrompt();
  void Run();

 private:
  void SettingsPrompt();
};

class TQSelectCmd : public TEnterOnRightCmd {
 public:
  using TEnterOnRightCmd::TEnterOnRightCmd;
  std::int32_t Step = 0;
  bool UseSelection = false;
  std::string ObjectType;
  std::string PropertyName = "Color";
  std::int32_t Operator = 0;  // 0 Equals, 1 Not equal, 2 Select all
  std::string ValueText;
  std::int32_t ColorValue = 0;
  bool Exclude = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void AskStep(std::int32_t S);
  std::vector<TDrawObject*> SourceList() const;
  bool Matches(const TDrawObject* Entity) const;
  void Apply(bool Append);
};

// ===========================================================================
// FILTER
// ===========================================================================

enum TFilterKind : std::int32_t {
  flkType,
  flkColor,
  flkLayer,
  flkLType,
  flkStyle,
  flkHeight,
  flkAnd,
  flkOr,
  flkNot,
  flkEnd,
};

struct TFilterItem {
  TFilterKind Kind = flkType;
  std::string Text;
  std::int32_t ColorCode = 0;
  std::string Op;
  double Number = 0.0;
};
using TFilterItems = std::vector<TFilterItem>;

namespace velmo {
// The text height of a text or multiline text: set by the annotation
// module; unset (no texts yet), no entity has a text height or style.
extern std::function<bool(const TDrawObject& Entity, double& Height, std::string& Style)> TextHeightAndStyleProc;
}  // namespace velmo

// The one condition list of the program run.
TFilterItems& FilterItems();
void AppendFilterItem(TFilterKind Kind);
int OpenFilterGroups(const TFilterItems& Items);
bool EvaluateFilterItem(const TDrawObject* Entity, const TFilterItem& Item);
bool EvaluateFilterGroup(const TDrawObject* Entity, const TFilterItems& Items, std::size_t& Position,
                         TFilterKind GroupKind, int Depth = 0);
// Name matches any comma-separated pattern ("*", "?"), ignoring case.
bool NameMatchesList(const std::string& Name, const std::string& Patterns);
void SplitComparison(const std::string& Text, std::string& Op, std::string& Rest);
std::string FilterItemText(const TFilterItem& Item);
std::string FilterGroupName(TFilterKind Kind);

class TFilterCmd : public TEnterOnRightCmd {
 public:
  using TEnterOnRightCmd::TEnterOnRightCmd;
  std::int32_t State = 0;  // 0 option, 1 value, 2 selecting
  TFilterKind PendingKind = flkType;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void OptionPrompt();
  void AskValue(TFilterKind Kind);
  void ValueInput(const std::string& Text);
  void ListNames(TFilterKind Kind);
  void ListFilter();
  void StartApply();
  void ApplyToSelection();
};

// ===========================================================================
// Object groups
// ===========================================================================

// The undo record of every change of the group table: the whole table
// before and after.
class TGroupTableUndo : public TCommand {
 public:
  TGroupTableUndo(TCADGroupList* AGroups, std::unique_ptr<TCADGroupList> ABefore, std::string AText);
  ~TGroupTableUndo() override;
  TCADGroupList* Groups;  // the drawing's live table (not owned)
  std::unique_ptr<TCADGroupList> Before;
  std::unique_ptr<TCADGroupList> After;
  std::string Text;

  void Execute() override;
  void Undo() override;
  void Description(std::string& AText) const override;
};

// Trimmed and upper-cased (UTF-8), as typed names are stored.
std::string NormalizeGroupName(const std::string& Name);
bool IsValidGroupName(const std::string& Name);
std::unique_ptr<TCADGroupList> CloneGroupTable(TCADCanvas* Canvas);
void RecordGroupChange(TCADCanvas* Canvas, std::unique_ptr<TCADGroupList>& Snapshot, const std::string& Text);
int CountLiveMembers(TCADCanvas* Canvas, const TCADGroup* Group);
void ListGroups(TCADCommand* Cmd, const std::string& Patterns);
TCADGroup* CreateGroupFromSelection(TCADCanvas* Canvas, const std::string& Name, const std::string& Description,
                                    const std::string& Text);
void ReportGroupCreated(TCADCommand* Cmd, const TCADGroup* Group);
int AddSelectionToGroup(TCADCanvas* Canvas, const std::string& Name);
void SelectGroupMembers(TCADCanvas* Canvas, const TCADGroup* Group);
int RemoveDeselectedFromGroup(TCADCanvas* Canvas, const std::string& Name);
void ExplodeGroups(TCADCommand* Cmd, const std::vector<std::string>& Names, bool Silent);
void ExplodeGroup(TCADCommand* Cmd, const std::string& Name, bool Silent);
bool RenameGroup(TCADCommand* Cmd, const std::string& OldName, const std::string& NewName);
void ReorderGroupMembers(TCADCanvas* Canvas, TCADGroup* Group, int Position, int Count, int NewPosition,
                         bool Reverse);
void SuspendGroupPicking(bool& Saved, std::int32_t& SavedValue);
void RestoreGroupPicking(bool& Saved, std::int32_t SavedValue);

class TGroupCmd : public TEnterOnRightCmd {
 public:
  using TEnterOnRightCmd::TEnterOnRightCmd;
  std::int32_t Stage = 0;  // 0 selecting, 1 name, 2 description
  std::string GroupName;
  std::string GroupDescription;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void SelectPrompt();
  void NamePrompt();
};

class TPickGroupCmd : public TEnterOnRightCmd {
 public:
  using TEnterOnRightCmd::TEnterOnRightCmd;
  std::int32_t Stage = 0;  // 0 picking, 1 typing a name, 2 choosing; < 0 the subclass's
  std::vector<std::string> Candidates;
  std::int32_t CandidateIndex = 0;

  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  virtual void GroupChosen(const std::string& Name) = 0;
  virtual void OptionInput(const std::string& Text) = 0;

  void PickPrompt();
  void ShowCandidate();
};

class TUngroupCmd : public TPickGroupCmd {
 public:
  using TPickGroupCmd::TPickGroupCmd;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  bool IsOwnKeyword(const std::string& Text) override;
  void GroupChosen(const std::string& Name) override;
  void OptionInput(const std::string&) override {}
};

class TGroupEditCmd : public TPickGroupCmd {
 public:
  using TPickGroupCmd::TPickGroupCmd;
  ~TGroupEditCmd() override;
  std::string GroupName;
  std::int32_t EditStage = 0;  // 0 option, 1 adding, 2 removing, 3 new name
  bool PickSaved = false;
  std::int32_t PickSavedValue = 0;

  void Execute(const std::string& Args) override;
  void Cancel() override;
  void GroupChosen(const std::string& Name) override;
  void OptionInput(const std::string& Text) override;
  void Done();

 private:
  void OptionPrompt();
  void RenamePrompt();
};
