// The drawing's object groups: the shared operations, their undo record,
// GROUP, UNGROUP and GROUPEDIT, and the family's registration.
//
// Every change of the group table follows one pattern: a copy of the table
// before, the change on the live table, then one TGroupTableUndo holding the
// copy and the table after (or the copy freed when nothing changed).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "commands/file/CmdClipboard.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "core/Utf8Case.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADDrawingVarsTables.h"
#include "entities/DrawObject.h"

using velmo::Format;
using velmo::Trim;

namespace {

constexpr int kPickAperture = 10;

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

TCADGroupList& Groups(TCADCanvas* Canvas) { return Canvas->DrawingVars->Groups; }

// The group of that name, letter case ignored for every letter (names read
// from files keep their case, typed names are upper case); -1 when none.
int IndexOfGroup(TCADCanvas* Canvas, const std::string& Name) {
  const std::string key = velmo::Utf8Upper(Name);
  const TCADGroupList& groups = Groups(Canvas);
  for (int i = 0; i < groups.Count(); ++i)
    if (velmo::Utf8Upper(groups.Get(i)->Name) == key) return i;
  return -1;
}

TCADGroup* FindGroup(TCADCanvas* Canvas, const std::string& Name) {
  return Groups(Canvas).Get(IndexOfGroup(Canvas, Name));
}

void InvalidSelection(TCADCommand* Cmd) {
  Cmd->Message("*Invalid selection*", clClipRed);
  Cmd->Message("Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Previous",
               clClipRed);
}

}  // namespace

// ===========================================================================
// The undo record
// ===========================================================================

TGroupTableUndo::TGroupTableUndo(TCADGroupList* AGroups, std::unique_ptr<TCADGroupList> ABefore, std::string AText)
    : Groups(AGroups), Before(std::move(ABefore)), After(std::make_unique<TCADGroupList>()), Text(std::move(AText)) {
  After->Assign(*Groups);
}

TGroupTableUndo::~TGroupTableUndo() = default;

void TGroupTableUndo::Execute() { Groups->Assign(*After); }

void TGroupTableUndo::Undo() { Groups->Assign(*Before); }

void TGroupTableUndo::Description(std::string& AText) const { AText = Text; }

// ===========================================================================
// Shared group operations
// ===========================================================================

std::string NormalizeGroupName(const std::string& Name) { return velmo::Utf8Upper(Trim(Name)); }

bool IsValidGroupName(const std::string& Name) {
  if (Name.empty() || velmo::Utf8Length(Name) > 31) return false;
  for (const char ch : Name) {
    const auto b = static_cast<unsigned char>(ch);
    const bool ok = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '$' ||
                    b == '-' || b == '_' || b >= 0x80;
    if (!ok) return false;
  }
  return true;
}

std::unique_ptr<TCADGroupList> CloneGroupTable(TCADCanvas* Canvas) {
  auto copy = std::make_unique<TCADGroupList>();
  copy->Assign(Groups(Canvas));
  return copy;
}

void RecordGroupChange(TCADCanvas* Canvas, std::unique_ptr<TCADGroupList>& Snapshot, const std::string& Text) {
  Canvas->UndoManager->AddExecuted(std::make_unique<TGroupTableUndo>(&Groups(Canvas), std::move(Snapshot), Text));
  Snapshot.reset();
  Canvas->Modified();
}

int CountLiveMembers(TCADCanvas* Canvas, const TCADGroup* Group) {
  int n = 0;
  for (const std::string& h : Group->Members)
    if (Canvas->FindObjectByHandle(h) != nullptr) ++n;
  return n;
}

void ListGroups(TCADCommand* Cmd, const std::string& Patterns) {
  if (Cmd->Context == nullptr || Cmd->Context->CommandLine == nullptr) return;
  const std::string trimmed = Trim(Patterns);
  const std::string all = trimmed.empty() ? std::string("*") : trimmed;
  Cmd->Message("Defined groups.", clClipDefault);
  const TCADGroupList& groups = Groups(Cmd->Canvas());
  for (int i = 0; i < groups.Count(); ++i) {
    const TCADGroup* g = groups.Get(i);
    if (!NameMatchesList(g->Name, all)) continue;
    Cmd->Message("  " + g->Name, clClipDefault);
    if (!g->Description.empty()) Cmd->Message("    " + g->Description, clClipDefault);
  }
}

TCADGroup* CreateGroupFromSelection(TCADCanvas* Canvas, const std::string& Name, const std::string& Description,
                                    const std::string& Text) {
  std::unique_ptr<TCADGroupList> snapshot = CloneGroupTable(Canvas);
  TCADGroupList& groups = Groups(Canvas);
  TCADGroup* g = nullptr;
  if (Name.empty()) {
    g = groups.Add(groups.NextAnonymousName());
    g->Unnamed = true;
  } else {
    g = groups.Add(Name);
  }
  g->Description = Description;
  for (TDrawObject* e : Canvas->GetSelection()) g->AddMember(e->Handle);
  RecordGroupChange(Canvas, snapshot, Text);
  Canvas->ClearSelection();
  return g;
}

void ReportGroupCreated(TCADCommand* Cmd, const TCADGroup* Group) {
  if (Group->Unnamed)
    Cmd->Message("Unnamed group has been created.", clClipDefault);
  else
    Cmd->Message(Format("Group \"%s\" has been created.", {Group->Name}), clClipDefault);
}

int AddSelectionToGroup(TCADCanvas* Canvas, const std::string& Name) {
  int count = 0;
  if (TCADGroup* g = FindGroup(Canvas, Name)) {
    std::unique_ptr<TCADGroupList> snapshot = CloneGroupTable(Canvas);
    for (TDrawObject* e : Canvas->GetSelection()) {
      if (g->HasMember(e->Handle)) continue;
      g->AddMember(e->Handle);
      ++count;
    }
    if (count > 0) RecordGroupChange(Canvas, snapshot, "GROUPEDIT");
  }
  Canvas->ClearSelection();
  return count;
}

void SelectGroupMembers(TCADCanvas* Canvas, const TCADGroup* Group) {
  Canvas->ClearSelection();
  for (const std::string& h : Group->Members)
    if (TDrawObject* e = Canvas->FindObjectByHandle(h)) Canvas->SelectObject(e);
  Canvas->SelectRemoveMode = true;
}

int RemoveDeselectedFromGroup(TCADCanvas* Canvas, const std::string& Name) {
  int count = 0;
  if (TCADGroup* g = FindGroup(Canvas, Name)) {
    std::unique_ptr<TCADGroupList> snapshot = CloneGroupTable(Canvas);
    for (int i = g->MemberCount() - 1; i >= 0; --i) {
      TDrawObject* e = Canvas->FindObjectByHandle(g->GetMemberHandle(i));
      if (e != nullptr && !e->IsSelected()) {
        g->DeleteMember(i);
        ++count;
      }
    }
    if (count > 0) RecordGroupChange(Canvas, snapshot, "GROUPEDIT");
  }
  Canvas->ClearSelection();
  return count;
}

void ExplodeGroups(TCADCommand* Cmd, const std::vector<std::string>& Names, bool Silent) {
  TCADCanvas* canvas = Cmd->Canvas();
  std::unique_ptr<TCADGroupList> snapshot = CloneGroupTable(canvas);
  int count = 0;
  for (const std::string& name : Names) {
    const int i = IndexOfGroup(canvas, name);
    if (i < 0) continue;
    Groups(canvas).Delete(i);
    ++count;
    if (!Silent) Cmd->Message(Format("Group \"%s\" has been exploded.", {name}), clClipDefault);
  }
  if (count > 0) RecordGroupChange(canvas, snapshot, "UNGROUP");
}

void ExplodeGroup(TCADCommand* Cmd, const std::string& Name, bool Silent) { ExplodeGroups(Cmd, {Name}, Silent); }

bool RenameGroup(TCADCommand* Cmd, const std::string& OldName, const std::string& NewName) {
  if (!IsValidGroupName(NewName)) {
    Cmd->Message("Invalid group name.", clClipRed);
    return false;
  }
  TCADCanvas* canvas = Cmd->Canvas();
  TCADGroup* g = FindGroup(canvas, OldName);
  if (g == nullptr || velmo::Utf8Upper(OldName) == velmo::Utf8Upper(NewName)) return true;
  // Two names that differ only by letter case are one name.
  if (IndexOfGroup(canvas, NewName) >= 0) {
    Cmd->Message(Format("A group named \"%s\" already exists.", {NewName}), clClipRed);
    return false;
  }
  std::unique_ptr<TCADGroupList> snapshot = CloneGroupTable(canvas);
  g->Name = NewName;
  g->Unnamed = false;
  g->Changed();
  RecordGroupChange(canvas, snapshot, "GROUP");
  return true;
}

void ReorderGroupMembers(TCADCanvas* Canvas, TCADGroup* Group, int Position, int Count, int NewPosition,
                         bool Reverse) {
  std::vector<std::string> live, dead;
  for (const std::string& h : Group->Members) (Canvas->FindObjectByHandle(h) != nullptr ? live : dead).push_back(h);
  if (Reverse) {
    std::reverse(live.begin(), live.end());
  } else {
    const int n = static_cast<int>(live.size());
    Position = std::clamp(Position, 0, n);
    Count = std::max(0, std::min(Count, n - Position));
    std::vector<std::string> block(live.begin() + Position, live.begin() + Position + Count);
    live.erase(live.begin() + Position, live.begin() + Position + Count);
    NewPosition = std::max(0, std::min(NewPosition, static_cast<int>(live.size())));
    live.insert(live.begin() + NewPosition, block.begin(), block.end());
  }
  Group->ClearMembers();
  for (const std::string& h : live) Group->AddMember(h);
  for (const std::string& h : dead) Group->AddMember(h);
}

void SuspendGroupPicking(bool& Saved, std::int32_t& SavedValue) {
  if (Saved) return;
  SavedValue = velmo::ProcessSettings().PICKSTYLE;
  velmo::ProcessSettings().PICKSTYLE = SavedValue & ~1;
  Saved = true;
}

void RestoreGroupPicking(bool& Saved, std::int32_t SavedValue) {
  if (!Saved) return;
  velmo::ProcessSettings().PICKSTYLE = SavedValue;
  Saved = false;
}

// ===========================================================================
// GROUP
// ===========================================================================

void TGroupCmd::Execute(const std::string&) {
  GroupName.clear();
  GroupDescription.clear();
  if (Canvas()->GetSelection().Count() > 0) {
    ReportGroupCreated(this, CreateGroupFromSelection(Canvas(), "", "", "GROUP"));
    Finish();
    return;
  }
  SelectPrompt();
}

void TGroupCmd::SelectPrompt() {
  Stage = 0;
  InputMode = imSelection;
  SetPrompt("Select objects or [Name/Description]:");
}

void TGroupCmd::NamePrompt() {
  Stage = 1;
  InputMode = imText;
  SetPrompt("Enter a group name or [?]:");
}

void TGroupCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Stage) {
    case 0: {
      if (t.empty()) {
        if (Canvas()->GetSelection().Count() > 0)
          ReportGroupCreated(this, CreateGroupFromSelection(Canvas(), GroupName, GroupDescription, "GROUP"));
        Finish();
        return;
      }
      const std::string m = Matched(t, "Name/Description");
      if (m == "Name") {
        NamePrompt();
      } else if (m == "Description") {
        Stage = 2;
        InputMode = imText;
        SetPrompt("Enter group description:");
        FreeTextPrompt = true;
      } else {
        InvalidSelection(this);
        SelectPrompt();
      }
      return;
    }
    case 1: {
      if (t == "?") {
        ListGroups(this, "*");
        NamePrompt();
        return;
      }
      if (t.empty()) {
        SelectPrompt();
        return;
      }
      const std::string name = NormalizeGroupName(t);
      if (!IsValidGroupName(name)) {
        Message("Invalid group name.", clClipRed);
        NamePrompt();
        return;
      }
      if (FindGroup(Canvas(), name) != nullptr) {
        Message(Format("A group named \"%s\" already exists.", {name}), clClipRed);
        NamePrompt();
        return;
      }
      GroupName = name;
      SelectPrompt();
      return;
    }
    case 2:
      GroupDescription = t;
      SelectPrompt();
      return;
    default:
      return;
  }
}

// ===========================================================================
// Picking a group: UNGROUP and GROUPEDIT
// ===========================================================================

void TPickGroupCmd::PickPrompt() {
  Stage = 0;
  InputMode = imSelection;
  SetPrompt("Select group or [Name]:");
}

void TPickGroupCmd::ShowCandidate() {
  Stage = 2;
  InputMode = imText;
  Message(Format("Group \"%s\"", {Candidates[static_cast<std::size_t>(CandidateIndex)]}), clClipDefault);
  SetPrompt("Object is a member of more than one group [Accept/Next] <Accept>:");
}

void TPickGroupCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X,
                               int Y) {
  if (Button == velmo::mbRight) {
    TEnterOnRightCmd::MouseClick(P, Button, Shift, X, Y);
    return;
  }
  if (Button != velmo::mbLeft || Stage != 0) return;
  TDrawObject* e = Canvas()->PickObjectAt(TPoint{X, Y}, kPickAperture);
  if (e == nullptr) {
    PickPrompt();
    return;
  }
  std::vector<TCADGroup*> groups;
  Groups(Canvas()).GetGroupsOfHandle(e->Handle, groups);
  if (groups.empty()) {
    Message("Object is not a member of any group.", clClipRed);
    PickPrompt();
  } else if (groups.size() == 1) {
    GroupChosen(groups[0]->Name);
  } else {
    Candidates.clear();
    for (TCADGroup* g : groups) Candidates.push_back(g->Name);
    CandidateIndex = 0;
    ShowCandidate();
  }
}

void TPickGroupCmd::TextInput(const std::string& Text) {
  if (Stage < 0) {
    OptionInput(Text);
    return;
  }
  const std::string t = Trim(Text);
  switch (Stage) {
    case 0:
      if (t.empty()) {
        Finish();
      } else if (Matched(t, "Name") == "Name") {
        Stage = 1;
        InputMode = imText;
        SetPrompt("Enter a group name or [?]:");
      } else {
        Message("Invalid option keyword.", clClipRed);
        PickPrompt();
      }
      return;
    case 1: {
      if (t == "?") {
        ListGroups(this, "*");
        SetPrompt("Enter a group name or [?]:");
        return;
      }
      if (t.empty()) {
        PickPrompt();
        return;
      }
      if (TCADGroup* g = FindGroup(Canvas(), NormalizeGroupName(t))) {
        GroupChosen(g->Name);
        return;
      }
      Message(Format("Group \"%s\" not found.", {t}), clClipRed);
      SetPrompt("Enter a group name or [?]:");
      return;
    }
    case 2: {
      const std::string m = t.empty() ? "Accept" : Matched(t, "Accept/Next");
      if (m == "Accept") {
        GroupChosen(Candidates[static_cast<std::size_t>(CandidateIndex)]);
      } else if (m == "Next") {
        CandidateIndex = (CandidateIndex + 1) % static_cast<std::int32_t>(Candidates.size());
        ShowCandidate();
      } else {
        Message("Invalid option keyword.", clClipRed);
        ShowCandidate();
      }
      return;
    }
    default:
      return;
  }
}

void TUngroupCmd::Execute(const std::string&) {
  TCADCanvas* canvas = Canvas();
  if (canvas->GetSelection().Count() == 0) {
    PickPrompt();
    return;
  }
  std::vector<std::string> names;
  const TCADGroupList& groups = Groups(canvas);
  for (int i = 0; i < groups.Count(); ++i) {
    const TCADGroup* g = groups.Get(i);
    for (const std::string& h : g->Members) {
      TDrawObject* e = canvas->FindObjectByHandle(h);
      if (e != nullptr && e->IsSelected()) {
        names.push_back(g->Name);
        break;
      }
    }
  }
  canvas->ClearSelection();
  if (!names.empty())
    ExplodeGroups(this, names, false);
  else
    Message("Object is not a member of any group.", clClipRed);
  Finish();
}

bool TUngroupCmd::IsOwnKeyword(const std::string& Text) { return Matched(Trim(Text), "All") == "All"; }

void TUngroupCmd::TextInput(const std::string& Text) {
  if (Stage == 0 && Matched(Trim(Text), "All") == "All") {
    std::vector<std::string> names;
    const TCADGroupList& groups = Groups(Canvas());
    for (int i = 0; i < groups.Count(); ++i) names.push_back(groups.Get(i)->Name);
    ExplodeGroups(this, names, false);
    Finish();
    return;
  }
  TPickGroupCmd::TextInput(Text);
}

void TUngroupCmd::GroupChosen(const std::string& Name) {
  ExplodeGroup(this, Name, false);
  Finish();
}

TGroupEditCmd::~TGroupEditCmd() { RestoreGroupPicking(PickSaved, PickSavedValue); }

void TGroupEditCmd::Execute(const std::string&) {
  Canvas()->ClearSelection();
  PickPrompt();
}

void TGroupEditCmd::OptionPrompt() {
  InputMode = imText;
  SetPrompt("Enter an option [Add objects/Remove objects/REName]:");
}

void TGroupEditCmd::RenamePrompt() {
  InputMode = imText;
  SetPrompt(Format("Enter new name for group or [?] <%s>:", {GroupName}));
}

void TGroupEditCmd::GroupChosen(const std::string& Name) {
  GroupName = Name;
  Stage = -1;
  EditStage = 0;
  OptionPrompt();
}

void TGroupEditCmd::OptionInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (EditStage) {
    case 0: {
      if (t.empty()) {
        Done();
        return;
      }
      const std::string m = Matched(t, "Add objects/REName/Remove objects");
      if (m == "Add objects") {
        EditStage = 1;
        Canvas()->ClearSelection();
        InputMode = imSelection;
        SetPrompt("Select objects:");
      } else if (m == "Remove objects") {
        const TCADGroup* g = FindGroup(Canvas(), GroupName);
        if (g == nullptr) {
          Done();
          return;
        }
        EditStage = 2;
        SuspendGroupPicking(PickSaved, PickSavedValue);
        SelectGroupMembers(Canvas(), g);
        InputMode = imSelection;
        SetPrompt("Remove objects:");
      } else if (m == "REName") {
        EditStage = 3;
        RenamePrompt();
      } else {
        Message("Invalid option keyword.", clClipRed);
        OptionPrompt();
      }
      return;
    }
    case 1:
    case 2:
      if (!t.empty()) {
        InvalidSelection(this);
        SetPrompt(EditStage == 1 ? "Select objects:" : "Remove objects:");
        return;
      }
      if (EditStage == 1)
        AddSelectionToGroup(Canvas(), GroupName);
      else
        RemoveDeselectedFromGroup(Canvas(), GroupName);
      Done();
      return;
    case 3:
      if (t == "?") {
        ListGroups(this, "*");
        RenamePrompt();
        return;
      }
      if (t.empty() || RenameGroup(this, GroupName, NormalizeGroupName(t))) {
        Done();
        return;
      }
      RenamePrompt();
      return;
    default:
      return;
  }
}

void TGroupEditCmd::Done() {
  RestoreGroupPicking(PickSaved, PickSavedValue);
  Canvas()->SelectRemoveMode = false;
  Finish();
}

void TGroupEditCmd::Cancel() {
  if (Stage < 0 && (EditStage == 1 || EditStage == 2)) Canvas()->ClearSelection();
  Message("*Cancel*", clClipRed);
  Done();
}

// ===========================================================================
// Registration
// ===========================================================================

void RegisterClipboardCommands(TCADCommandRegistry& Registry) {
  // The clipboard commands proper (COPYBASE ... PASTEORIG, DUPLICATE,
  // -GROUP) join in their places with their modules.
  Registry.RegisterCommand("SELECTSIMILAR", "", "Edit", "Add objects like the selected ones to the selection",
                           CommandClassOf<TSelectSimilarCmd>());
  Registry.RegisterCommand("SELECTALL", "SA", "Edit", "Select all entities", CommandClassOf<TSelectAllCmd>());
  Registry.RegisterCommand("GROUP", "G", "Edit", "Create a group of objects", CommandClassOf<TGroupCmd>());
  Registry.RegisterCommand("UNGROUP", "", "Edit", "Explode a group", CommandClassOf<TUngroupCmd>());
  Registry.RegisterCommand("GROUPEDIT", "", "Edit", "Add or remove group members, rename a group",
                           CommandClassOf<TGroupEditCmd>());
  Registry.RegisterCommand("SELECT", "", "Edit", "Make a Previous selection set", CommandClassOf<TSelectCmd>());
  Registry.RegisterCommand("QSELECT", "", "Edit", "Select objects by type and property",
                           CommandClassOf<TQSelectCmd>());
  Registry.RegisterCommand("FILTER", "FI", "Edit", "Select objects by a list of conditions",
                           CommandClassOf<TFilterCmd>());
}
