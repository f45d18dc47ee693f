// SELECT, SELECTALL, SELECTSIMILAR, QSELECT and FILTER.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/SelectionManager.h"
#include "commands/file/CmdClipboard.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/sysvars/CADSystemVars.h"
#include "commands/utility/CmdProps.h"
#include "core/DXFTables.h"
#include "core/NamePattern.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

using velmo::Format;
using velmo::Trim;

namespace {

constexpr int kMaxFilterDepth = 256;

// The comparison prefixes of a height condition, in the order they are tried.
const char* const FilterOperators[] = {"<=", ">=", "!=", "<", ">", "="};

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

void InvalidSelection(TCADCommand* Cmd) {
  Cmd->Message("*Invalid selection*", clClipRed);
  Cmd->Message("Expects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Group/Add/Remove/Previous",
               clClipRed);
}

// "*" and "?" only; every other character stands for itself, case ignored.
bool WildMatch(std::string_view Name, std::string_view Pattern) {
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < Name.size()) {
    const bool same = p < Pattern.size() && velmo::UpperAscii(Pattern[p]) == velmo::UpperAscii(Name[n]);
    if (p < Pattern.size() && (Pattern[p] == '?' || same)) {
      ++n;
      ++p;
    } else if (p < Pattern.size() && Pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < Pattern.size() && Pattern[p] == '*') ++p;
  return p == Pattern.size();
}

std::string SysVarPrompt(TCommandContext* Context, const std::string& Name) {
  const TSysVarDef* def = Context->SystemVars->FindVar(Name);
  return Format("Enter new value for %s <%s>:", {Name, Context->SystemVars->FormatValue(def)});
}

}  // namespace

void TEnterOnRightCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int, int) {
  if (Button == velmo::mbRight && InputMode != imSelection) TextInput("");
}

// ===========================================================================
// Entity properties compared here
// ===========================================================================

std::string EntityStyleName(const TDrawObject* Entity) {
  std::string style;
  double height = 0.0;
  if (Entity != nullptr && velmo::TextHeightAndStyleProc && velmo::TextHeightAndStyleProc(*Entity, height, style))
    return style;
  return {};
}

std::string EntityName(const TDrawObject* Entity) {
  std::string name;
  if (Entity != nullptr && velmo::BlockReferenceNameProc && velmo::BlockReferenceNameProc(*Entity, name)) return name;
  return {};
}

std::string EntityLinetypeName(const TDrawObject* Entity) {
  const std::string& custom = Entity->Extra().CustomLinetype;
  return !custom.empty() ? custom : LinetypeNameOfKind(Entity->LineType);
}

bool IsSimilar(const TDrawObject* R, const TDrawObject* C, std::int32_t Mode) {
  if (R == nullptr || C == nullptr || typeid(*R) != typeid(*C)) return false;
  if ((Mode & 1) != 0 && R->Color != C->Color) return false;
  if ((Mode & 2) != 0 && R->Layer != C->Layer) return false;
  if ((Mode & 4) != 0 && (R->LineType != C->LineType ||
                          !velmo::SameTextAscii(R->Extra().CustomLinetype, C->Extra().CustomLinetype)))
    return false;
  if ((Mode & 8) != 0 && std::fabs(R->LinetypeScale - C->LinetypeScale) > 1e-9) return false;
  if ((Mode & 16) != 0 && R->Lineweight != C->Lineweight) return false;
  if ((Mode & 64) != 0 && !velmo::SameTextAscii(EntityStyleName(R), EntityStyleName(C))) return false;
  if ((Mode & 128) != 0 && !velmo::SameTextAscii(EntityName(R), EntityName(C))) return false;
  return true;
}

// ===========================================================================
// SELECT and SELECTALL
// ===========================================================================

void TSelectCmd::Execute(const std::string&) {
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TSelectCmd::TextInput(const std::string& Text) {
  if (!Trim(Text).empty()) {
    InvalidSelection(this);
    SetPrompt("Select objects:");
    return;
  }
  Canvas()->ClearSelection();
  Finish();
}

void TSelectAllCmd::Execute(const std::string&) {
  Canvas()->SelectAll();
  Canvas()->Refresh();
  Message(Format("%d object(s) selected.", {Canvas()->GetSelection().Count()}), clClipGreen);
  Finish();
}

// ===========================================================================
// SELECTSIMILAR
// ===========================================================================

std::int32_t TSelectSimilarCmd::SelectSimilarMode() const {
  if (Context == nullptr || Context->SystemVars == nullptr) return 130;
  return static_cast<std::int32_t>(std::nearbyint(Context->SystemVars->GetValue("SELECTSIMILARMODE")));
}

void TSelectSimilarCmd::Execute(const std::string&) {
  if (Canvas()->GetSelection().Count() > 0) {
    Run();
    return;
  }
  SelectPrompt();
}

void TSelectSimilarCmd::SelectPrompt() {
  SettingsMode = false;
  InputMode = imSelection;
  SetPrompt("Select objects or [SEttings]:");
}

void TSelectSimilarCmd::SettingsPrompt() {
  SettingsMode = true;
  InputMode = imText;
  SetPrompt(SysVarPrompt(Context, "SELECTSIMILARMODE"));
}

void TSelectSimilarCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (!SettingsMode) {
    if (t.empty()) {
      if (Canvas()->GetSelection().Count() > 0)
        Run();
      else
        Finish();
      return;
    }
    if (Matched(t, "SEttings") != "SEttings") {
      SelectPrompt();
      return;
    }
    if (Context->SystemVars == nullptr) {
      Message("SELECTSIMILAR settings are not available here.", clClipRed);
      SelectPrompt();
      return;
    }
    SettingsPrompt();
    return;
  }
  if (t.empty()) {
    SelectPrompt();
    return;
  }
  std::string msg;
  if (Context->SystemVars->SetFromText("SELECTSIMILARMODE", t, msg)) {
    SelectPrompt();
    return;
  }
  Message(msg, clClipRed);
  SettingsPrompt();
}

void TSelectSimilarCmd::Run() {
  TCADCanvas* canvas = Canvas();
  const std::int32_t mode = SelectSimilarMode();
  const std::vector<TDrawObject*> refs(canvas->GetSelection().Items().begin(), canvas->GetSelection().Items().end());
  const std::vector<TDrawObject*> all(canvas->Objects().Items().begin(), canvas->Objects().Items().end());
  for (TDrawObject* c : all) {
    if (c->IsSelected() || !canvas->IsObjectPickable(c)) continue;
    for (TDrawObject* r : refs) {
      if (IsSimilar(r, c, mode)) {
        canvas->SelectObject(c);
        break;
      }
    }
  }
  canvas->Refresh();
  Message(Format("%d object(s) selected.", {canvas->GetSelection().Count()}), clClipDefault);
  Finish();
}

// ===========================================================================
// QSELECT
// ===========================================================================

void TQSelectCmd::AskStep(std::int32_t S) {
  static const char* const kPrompts[] = {
      "Apply to [Entire drawing/Current selection] <Entire drawing>:",
      "Object type or [Multiple/?] <Multiple>:",
      "Enter property [Color/LAyer/LType] <Color>:",
      "Operator [Equals/Not equal/Select all] <Equals>:",
      "Enter value:",
      "How to apply [Include/Exclude] <Include>:",
      "Append to current selection set [Yes/No] <No>:",
  };
  Step = S;
  InputMode = imText;
  SetPrompt(kPrompts[S]);
  FreeTextPrompt = S == 4;
}

std::vector<TDrawObject*> TQSelectCmd::SourceList() const {
  const TDrawObjectList& list = UseSelection ? Canvas()->GetSelection() : Canvas()->Objects();
  return std::vector<TDrawObject*>(list.Items().begin(), list.Items().end());
}

void TQSelectCmd::Execute(const std::string&) {
  UseSelection = false;
  ObjectType.clear();
  AskStep(Canvas()->GetSelection().Count() > 0 ? 0 : 1);
}

void TQSelectCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  const auto invalid = [this] {
    Message("Invalid option keyword.", clClipRed);
    AskStep(Step);
  };
  switch (Step) {
    case 0: {
      const std::string m = t.empty() ? "Entire drawing" : Matched(t, "Entire drawing/Current selection");
      if (m.empty()) return invalid();
      UseSelection = m == "Current selection";
      AskStep(1);
      return;
    }
    case 1: {
      if (t == "?") {
        std::set<std::string> names;
        for (TDrawObject* e : SourceList()) names.insert(e->TypeName());
        for (const std::string& n : names) Message("  " + n, clClipDefault);
        AskStep(1);
        return;
      }
      if (t.empty() || Matched(t, "Multiple") == "Multiple") {
        ObjectType.clear();
        AskStep(2);
        return;
      }
      bool found = false;
      for (TDrawObject* e : SourceList())
        if (velmo::SameTextAscii(e->TypeName(), t)) {
          found = true;
          break;
        }
      if (!found) {
        Message(Format("No objects of type \"%s\".", {t}), clClipRed);
        AskStep(1);
        return;
      }
      ObjectType = t;
      AskStep(2);
      return;
    }
    case 2: {
      const std::string m = t.empty() ? "Color" : Matched(t, "Color/LAyer/LType");
      if (m.empty()) return invalid();
      PropertyName = m;
      AskStep(3);
      return;
    }
    case 3: {
      std::string m;
      if (t.empty() || t == "=")
        m = "Equals";
      else if (t == "<>")
        m = "Not equal";
      else if (t == "*")
        m = "Select all";
      else
        m = Matched(t, "Equals/Not equal/Select all");
      if (m.empty()) return invalid();
      Operator = m == "Equals" ? 0 : m == "Not equal" ? 1 : 2;
      AskStep(Operator == 2 ? 5 : 4);
      return;
    }
    case 4:
      if (t.empty()) {
        AskStep(4);
        return;
      }
      if (PropertyName == "Color" && !ParseColorSpec(t, ColorValue)) {
        Message("Invalid color.", clClipRed);
        AskStep(4);
        return;
      }
      ValueText = t;
      AskStep(5);
      return;
    case 5: {
      const std::string m = t.empty() ? "Include" : Matched(t, "Include/Exclude");
      if (m.empty()) return invalid();
      Exclude = m == "Exclude";
      if (!UseSelection && Canvas()->GetSelection().Count() > 0)
        AskStep(6);
      else
        Apply(false);
      return;
    }
    case 6: {
      const std::string m = t.empty() ? "No" : Matched(t, "Yes/No");
      if (m.empty()) return invalid();
      Apply(m == "Yes");
      return;
    }
    default:
      return;
  }
}

bool TQSelectCmd::Matches(const TDrawObject* E) const {
  if (!ObjectType.empty() && !velmo::SameTextAscii(E->TypeName(), ObjectType)) return false;
  if (Operator == 2) return true;
  bool r = false;
  if (PropertyName == "Color")
    r = E->Color == ColorValue;
  else if (PropertyName == "LAyer")
    r = E->Layer != nullptr && WildMatch(E->Layer->Name, ValueText);
  else
    r = WildMatch(EntityLinetypeName(E), ValueText);
  return Operator == 1 ? !r : r;
}

void TQSelectCmd::Apply(bool Append) {
  TCADCanvas* canvas = Canvas();
  std::vector<TDrawObject*> hits;
  for (TDrawObject* e : SourceList())
    if (canvas->IsObjectPickable(e) && Matches(e) != Exclude) hits.push_back(e);
  if (!Append) canvas->ClearSelection();
  for (std::size_t i = 0; i + 1 < hits.size(); ++i) canvas->Selection->Add(hits[i]);
  if (!hits.empty()) canvas->SelectObject(hits.back());
  if (canvas->GetSelection().Count() > 0 && Context->Registry != nullptr) {
    std::vector<std::string> handles;
    for (TDrawObject* e : canvas->GetSelection()) handles.push_back(e->Handle);
    Context->Registry->SetPreviousSelection(handles);
  }
  Message(Format("%d item(s) selected.", {static_cast<int>(hits.size())}), clClipDefault);
  canvas->Refresh();
  Finish();
}

// ===========================================================================
// FILTER
// ===========================================================================

namespace velmo {
std::function<bool(const TDrawObject& Entity, double& Height, std::string& Style)> TextHeightAndStyleProc;
}  // namespace velmo

TFilterItems& FilterItems() {
  static TFilterItems items;
  return items;
}

void AppendFilterItem(TFilterKind Kind) {
  TFilterItem item;
  item.Kind = Kind;
  FilterItems().push_back(item);
}

int OpenFilterGroups(const TFilterItems& Items) {
  int open = 0;
  for (const TFilterItem& i : Items) {
    if (i.Kind == flkAnd || i.Kind == flkOr || i.Kind == flkNot)
      ++open;
    else if (i.Kind == flkEnd && open > 0)
      --open;
  }
  return open;
}

bool NameMatchesList(const std::string& Name, const std::string& Patterns) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = Patterns.find(',', start);
    const std::string part =
        Trim(Patterns.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!part.empty() && WildMatch(Name, part)) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

bool EvaluateFilterItem(const TDrawObject* E, const TFilterItem& Item) {
  switch (Item.Kind) {
    case flkType:
      return NameMatchesList(E->TypeName(), Item.Text);
    case flkColor:
      return E->Color == Item.ColorCode;
    case flkLayer:
      return E->Layer != nullptr && NameMatchesList(E->Layer->Name, Item.Text);
    case flkLType:
      return NameMatchesList(EntityLinetypeName(E), Item.Text);
    case flkStyle:
    case flkHeight: {
      double h = 0.0;
      std::string style;
      if (!velmo::TextHeightAndStyleProc || !velmo::TextHeightAndStyleProc(*E, h, style)) return false;
      if (Item.Kind == flkStyle) return NameMatchesList(style, Item.Text);
      const double n = Item.Number;
      if (Item.Op == "!=") return std::fabs(h - n) > 1e-6;
      if (Item.Op == "<") return h < n - 1e-6;
      if (Item.Op == "<=") return h <= n + 1e-6;
      if (Item.Op == ">") return h > n + 1e-6;
      if (Item.Op == ">=") return h >= n - 1e-6;
      return std::fabs(h - n) <= 1e-6;
    }
    default:
      return true;
  }
}

bool EvaluateFilterGroup(const TDrawObject* E, const TFilterItems& Items, std::size_t& Position,
                         TFilterKind GroupKind, int Depth) {
  bool all = true, any = false;
  while (Position < Items.size()) {
    const TFilterItem& item = Items[Position++];
    if (item.Kind == flkEnd) break;
    bool r = false;
    if (item.Kind == flkAnd || item.Kind == flkOr || item.Kind == flkNot)
      r = Depth < kMaxFilterDepth ? EvaluateFilterGroup(E, Items, Position, item.Kind, Depth + 1) : false;
    else
      r = EvaluateFilterItem(E, item);
    all = all && r;
    any = any || r;
  }
  if (GroupKind == flkOr) return any;
  if (GroupKind == flkNot) return !all;
  return all;
}

void SplitComparison(const std::string& Text, std::string& Op, std::string& Rest) {
  Op = "=";
  Rest = Trim(Text);
  for (const char* o : FilterOperators) {
    if (Rest.rfind(o, 0) == 0) {
      Op = o;
      Rest = Trim(Rest.substr(std::string(o).size()));
      return;
    }
  }
}

std::string FilterGroupName(TFilterKind Kind) {
  if (Kind == flkOr) return "OR";
  if (Kind == flkNot) return "NOT";
  return "AND";
}

std::string FilterItemText(const TFilterItem& Item) {
  switch (Item.Kind) {
    case flkType:
      return "Object = " + Item.Text;
    case flkColor:
      return "Color = " + Item.Text;
    case flkLayer:
      return "Layer = " + Item.Text;
    case flkLType:
      return "Linetype = " + Item.Text;
    case flkStyle:
      return "Text Style Name = " + Item.Text;
    case flkHeight:
      return "Text Height " + Item.Op + " " + Item.Text;
    default:
      return {};
  }
}

void TFilterCmd::Execute(const std::string&) {
  if (!FilterItems().empty())
    Message(Format("Current filter: %d item(s); List shows them.", {static_cast<int>(FilterItems().size())}),
            clClipDefault);
  OptionPrompt();
}

void TFilterCmd::OptionPrompt() {
  State = 0;
  InputMode = imText;
  SetPrompt("Enter filter option [Type/Color/LAyer/LType/Style/Height/AND/OR/NOT/End/List/Undo/CLear/Apply] <Apply>:");
}

void TFilterCmd::AskValue(TFilterKind Kind) {
  static const char* const kPrompts[] = {
      "Enter object type(s) or [?]:",
      "Enter color (1-255, a color name or BYLAYER):",
      "Enter layer name(s) or [?]:",
      "Enter linetype name(s):",
      "Enter text style name(s):",
      "Enter text height (may start with =, !=, <, <=, > or >=):",
  };
  State = 1;
  PendingKind = Kind;
  InputMode = imText;
  SetPrompt(kPrompts[Kind]);
  FreeTextPrompt = Kind == flkLayer || Kind == flkLType || Kind == flkStyle;
}

void TFilterCmd::ValueInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (t.empty()) {
    OptionPrompt();
    return;
  }
  if (t == "?" && (PendingKind == flkType || PendingKind == flkLayer)) {
    ListNames(PendingKind);
    AskValue(PendingKind);
    return;
  }
  std::int32_t color = 0x20000000;
  double number = 0.0;
  std::string op;
  std::string value = t;
  if (PendingKind == flkColor && !ParseColorSpec(t, color)) {
    Message("Invalid color.", clClipRed);
    AskValue(PendingKind);
    return;
  }
  if (PendingKind == flkHeight) {
    SplitComparison(t, op, value);
    if (!TryParseNumber(value, number) || value.empty() || number < 0.0) {
      Message("Requires a number, optionally after =, !=, <, <=, > or >=.", clClipRed);
      AskValue(PendingKind);
      return;
    }
  }
  AppendFilterItem(PendingKind);
  TFilterItem& item = FilterItems().back();
  item.Text = value;
  item.ColorCode = color;
  item.Op = op;
  item.Number = number;
  OptionPrompt();
}

void TFilterCmd::ListNames(TFilterKind Kind) {
  std::set<std::string> names;
  if (Kind == flkLayer) {
    for (TLayer* l : Canvas()->GetLayers()) names.insert(l->Name);
  } else {
    for (TDrawObject* e : Canvas()->Objects()) names.insert(e->TypeName());
  }
  for (const std::string& n : names) Message("  " + n, clClipDefault);
}

void TFilterCmd::ListFilter() {
  const TFilterItems& items = FilterItems();
  if (items.empty()) {
    Message("The filter is empty: every object passes.", clClipDefault);
    return;
  }
  int depth = 0;
  std::vector<TFilterKind> stack;
  for (const TFilterItem& item : items) {
    if (item.Kind == flkAnd || item.Kind == flkOr || item.Kind == flkNot) {
      Message(std::string(static_cast<std::size_t>(2 * depth), ' ') + "** Begin " + FilterGroupName(item.Kind),
              clClipDefault);
      stack.push_back(item.Kind);
      ++depth;
    } else if (item.Kind == flkEnd) {
      if (depth == 0) continue;
      --depth;
      const TFilterKind kind = stack[static_cast<std::size_t>(depth)];
      stack.pop_back();
      Message(std::string(static_cast<std::size_t>(2 * depth), ' ') + "** End " + FilterGroupName(kind),
              clClipDefault);
    } else {
      Message(std::string(static_cast<std::size_t>(2 * depth), ' ') + FilterItemText(item), clClipDefault);
    }
  }
}

void TFilterCmd::StartApply() {
  bool appended = false;
  while (OpenFilterGroups(FilterItems()) > 0) {
    AppendFilterItem(flkEnd);
    appended = true;
  }
  if (appended) Message("Open groups were ended.", clClipOrange);
  Message("Applying filter to selection.", clClipDefault);
  State = 2;
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TFilterCmd::ApplyToSelection() {
  TCADCanvas* canvas = Canvas();
  std::vector<std::string> handles;
  for (TDrawObject* e : canvas->GetSelection()) {
    std::size_t position = 0;
    if (EvaluateFilterGroup(e, FilterItems(), position, flkAnd)) handles.push_back(e->Handle);
  }
  if (Context->Registry != nullptr) Context->Registry->SetPreviousSelection(handles);
  Message(Format(">>Exiting filtered selection. %d found", {static_cast<int>(handles.size())}), clClipDefault);
  canvas->ClearSelection();
  canvas->Refresh();
  Finish();
}

void TFilterCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  if (State == 1) {
    ValueInput(Text);
    return;
  }
  if (State == 2) {
    if (!t.empty()) {
      InvalidSelection(this);
      SetPrompt("Select objects:");
      return;
    }
    ApplyToSelection();
    return;
  }
  const std::string m =
      t.empty() ? "Apply" : Matched(t, "Type/Color/LAyer/LType/Style/Height/AND/OR/NOT/End/List/Undo/CLear/Apply");
  static const std::pair<const char*, TFilterKind> kValues[] = {{"Type", flkType},   {"Color", flkColor},
                                                                {"LAyer", flkLayer}, {"LType", flkLType},
                                                                {"Style", flkStyle}, {"Height", flkHeight}};
  for (const auto& [name, kind] : kValues) {
    if (m == name) {
      AskValue(kind);
      return;
    }
  }
  if (m == "AND" || m == "OR" || m == "NOT") {
    AppendFilterItem(m == "AND" ? flkAnd : m == "OR" ? flkOr : flkNot);
  } else if (m == "End") {
    if (OpenFilterGroups(FilterItems()) > 0)
      AppendFilterItem(flkEnd);
    else
      Message("No group to end.", clClipRed);
  } else if (m == "List") {
    ListFilter();
  } else if (m == "Undo") {
    if (!FilterItems().empty())
      FilterItems().pop_back();
    else
      Message("Nothing to undo.", clClipRed);
  } else if (m == "CLear") {
    FilterItems().clear();
    Message("Filter cleared.", clClipDefault);
  } else if (m == "Apply") {
    StartApply();
    return;
  } else {
    Message("Invalid option keyword.", clClipRed);
  }
  OptionPrompt();
}
