#include "entities/LayerFilters.h"

#include <algorithm>
#include <unordered_set>

#include "core/Colors.h"
#include "core/DXFTables.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "render/GeometryStyle.h"

using velmo::SameTextAscii;
using velmo::UpperAscii;
using velmo::AsciiUpper;

namespace {

constexpr std::array<std::string_view, LayerFilterFieldCount> Keywords{
    "USED",  "NAME",     "ON",         "FROZEN",       "LOCKED",      "PLOTTABLE",
    "COLOR", "LINETYPE", "LINEWEIGHT", "TRANSPARENCY", "NEWVPFROZEN", "DESCRIPTION"};

// Longest chain of parents that LayerPassesFilter walks.
constexpr int MaxFilterChain = 64;

// Whole-text match of an upper-cased pattern: "*" any run (also none), "?"
// exactly one character.
bool WildcardMatch(std::string_view Pattern, std::string_view Text) {
  std::size_t p = 0, t = 0;
  std::size_t StarP = std::string_view::npos, StarT = 0;
  while (t < Text.size()) {
    if (p < Pattern.size() && (Pattern[p] == '?' || Pattern[p] == Text[t])) {
      ++p;
      ++t;
    } else if (p < Pattern.size() && Pattern[p] == '*') {
      StarP = p++;
      StarT = t;
    } else if (StarP != std::string_view::npos) {
      p = StarP + 1;
      t = ++StarT;
    } else {
      return false;
    }
  }
  while (p < Pattern.size() && Pattern[p] == '*') ++p;
  return p == Pattern.size();
}

// The rule of every column without one of its own; Cell is trimmed.
bool PatternRule(std::string_view Cell, std::string_view ColumnText) {
  if (Cell.empty() || Cell == "*") return true;
  return WildcardMatch(AsciiUpper(Cell), AsciiUpper(ColumnText));
}

bool FlagRule(std::string_view Cell, bool Flag) {
  const std::string U = AsciiUpper(Cell);
  if (U == "TRUE" || U == "ON" || U == "YES" || U == "1") return Flag;
  if (U == "FALSE" || U == "OFF" || U == "NO" || U == "0") return !Flag;
  return true;
}

bool StatusRule(std::string_view Cell, bool Used) {
  if (SameTextAscii(Cell, "Used")) return Used;
  if (SameTextAscii(Cell, "Unused") || SameTextAscii(Cell, "Not used")) return !Used;
  return true;
}

bool ColorRule(std::string_view Cell, const TLayer& Layer) {
  static constexpr std::array<std::string_view, 7> Names{"RED", "YELLOW", "GREEN", "CYAN",
                                                         "BLUE", "MAGENTA", "WHITE"};
  std::string U = AsciiUpper(Cell);
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (U == Names[i]) {
      U = velmo::IntToStr(static_cast<std::int64_t>(i + 1));
      break;
    }
  }
  return PatternRule(U, LayerFilterFieldText(Layer, lffColor, false));
}

bool LineweightRule(std::string_view Cell, const TLayer& Layer) {
  if (SameTextAscii(Cell, "Default")) return Layer.Lineweight == -3;
  std::int32_t LW = 0;
  if (Cell.find_first_of("*?") == std::string_view::npos && StrToLineweight(Cell, LW))
    return Layer.Lineweight == LW;
  return PatternRule(Cell, LayerFilterFieldText(Layer, lffLineweight, false));
}

bool IsFlagField(TLayerFilterField F) {
  return F == lffOn || F == lffFreeze || F == lffLock || F == lffPlot || F == lffNewVPFreeze;
}

bool FlagOf(const TLayer& Layer, TLayerFilterField F) {
  switch (F) {
    case lffOn: return Layer.Visible;
    case lffFreeze: return Layer.Frozen;
    case lffLock: return Layer.Locked;
    case lffPlot: return Layer.Printable;
    case lffNewVPFreeze: return Layer.NewVpFrozen;
    default: return false;
  }
}

}  // namespace

std::string_view LayerFilterFieldKeyword(TLayerFilterField Field) {
  if (Field < 0 || Field >= LayerFilterFieldCount) return {};
  return Keywords[static_cast<std::size_t>(Field)];
}

// ===========================================================================
// Rows and tests
// ===========================================================================

void ClearLayerFilterRow(TLayerFilterRow& Row) {
  for (std::string& Cell : Row) Cell.clear();
}

bool IsLayerFilterRowEmpty(const TLayerFilterRow& Row) {
  return std::all_of(Row.begin(), Row.end(), [](const std::string& C) { return velmo::TrimView(C).empty(); });
}

std::string LayerFilterFieldText(const TLayer& Layer, TLayerFilterField Field, bool Used) {
  switch (Field) {
    case lffStatus: return Used ? "Used" : "Unused";
    case lffName: return Layer.Name;
    case lffDescription: return Layer.Description;
    case lffOn:
    case lffFreeze:
    case lffLock:
    case lffPlot:
    case lffNewVPFreeze: return FlagOf(Layer, Field) ? "True" : "False";
    case lffColor: {
      const auto Colour = static_cast<std::uint32_t>(Layer.Color);
      const int Index = RGBToACI(Colour);
      if (Index > 0 && Index < 256 && ACIToRGB(Index) == Colour) return velmo::IntToStr(Index);
      return velmo::IntToStr(Colour & 0xFF) + "," + velmo::IntToStr((Colour >> 8) & 0xFF) + "," +
             velmo::IntToStr((Colour >> 16) & 0xFF);
    }
    case lffLinetype:
      if (!Layer.CustomLinetype.empty()) return Layer.CustomLinetype;
      if (Layer.LineType > ltSolid) return LinetypeNameOfKind(Layer.LineType);
      return "Continuous";
    case lffLineweight: return LineweightToStr(Layer.Lineweight);
    case lffTransparency: return velmo::IntToStr(Layer.Transparency);
  }
  return {};
}

bool LayerFilterRowMatches(const TLayer* Layer, const TLayerFilterRow& Row, bool Used) {
  if (Layer == nullptr) return false;
  for (int i = 0; i < LayerFilterFieldCount; ++i) {
    const auto Field = static_cast<TLayerFilterField>(i);
    const std::string_view Cell = velmo::TrimView(Row[static_cast<std::size_t>(i)]);
    if (Cell.empty()) continue;
    bool Ok = true;
    if (Field == lffStatus)
      Ok = StatusRule(Cell, Used);
    else if (IsFlagField(Field))
      Ok = FlagRule(Cell, FlagOf(*Layer, Field));
    else if (Field == lffColor)
      Ok = ColorRule(Cell, *Layer);
    else if (Field == lffLineweight)
      Ok = LineweightRule(Cell, *Layer);
    else
      Ok = PatternRule(Cell, LayerFilterFieldText(*Layer, Field, Used));
    if (!Ok) return false;
  }
  return true;
}

// ===========================================================================
// Expression text
// ===========================================================================

std::string LayerFilterExpression(const TLayerFilterRows& Rows) {
  std::string Out;
  bool FirstRow = true;
  for (const TLayerFilterRow& Row : Rows) {
    if (IsLayerFilterRowEmpty(Row)) continue;
    if (!FirstRow) Out += " OR ";
    FirstRow = false;
    bool FirstTerm = true;
    for (int i = 0; i < LayerFilterFieldCount; ++i) {
      const std::string_view Cell = velmo::TrimView(Row[static_cast<std::size_t>(i)]);
      if (Cell.empty()) continue;
      if (!FirstTerm) Out += " AND ";
      FirstTerm = false;
      Out += Keywords[static_cast<std::size_t>(i)];
      Out += "==\"";
      Out += Cell;
      Out += '"';
    }
  }
  return Out;
}

bool ParseLayerFilterExpression(std::string_view Text, TLayerFilterRows& Rows) {
  Rows.clear();
  TLayerFilterRow Row;
  bool RowHasTerm = false;
  std::size_t i = 0;
  const std::size_t n = Text.size();

  auto IsBlank = [](char C) { return C == ' ' || C == '\t' || C == '(' || C == ')'; };
  auto SkipBlanks = [&] {
    while (i < n && IsBlank(Text[i])) ++i;
  };
  auto FinishRow = [&] {
    if (RowHasTerm) Rows.push_back(Row);
    ClearLayerFilterRow(Row);
    RowHasTerm = false;
  };
  // "AND" or "OR" at i, followed by a space, a TAB, "(" or the end.
  auto Connector = [&](std::string_view Word) {
    if (n - i < Word.size() || !SameTextAscii(Text.substr(i, Word.size()), Word)) return false;
    const std::size_t After = i + Word.size();
    return After == n || Text[After] == ' ' || Text[After] == '\t' || Text[After] == '(';
  };

  for (;;) {
    SkipBlanks();
    if (i >= n) break;

    const std::size_t Start = i;
    while (i < n && ((Text[i] >= 'A' && Text[i] <= 'Z') || (Text[i] >= 'a' && Text[i] <= 'z') || Text[i] == '_'))
      ++i;
    const std::string_view Ident = Text.substr(Start, i - Start);
    SkipBlanks();

    if (Ident.empty() || n - i < 2) return false;
    bool Negated = false;
    if (Text.substr(i, 2) == "!=")
      Negated = true;
    else if (Text.substr(i, 2) != "==")
      return false;
    i += 2;
    SkipBlanks();

    if (i >= n || Text[i] != '"') return false;
    const std::size_t Close = Text.find('"', i + 1);
    if (Close == std::string_view::npos) return false;
    std::string Value(Text.substr(i + 1, Close - i - 1));
    i = Close + 1;

    int Field = -1;
    for (int f = 0; f < LayerFilterFieldCount; ++f)
      if (SameTextAscii(Ident, Keywords[static_cast<std::size_t>(f)])) Field = f;
    if (Field < 0 && SameTextAscii(Ident, "OFF")) {
      Field = lffOn;
      Negated = !Negated;
    }
    if (Field >= 0) {
      if (Negated && IsFlagField(static_cast<TLayerFilterField>(Field))) {
        if (SameTextAscii(Value, "True"))
          Value = "False";
        else if (SameTextAscii(Value, "False"))
          Value = "True";
      }
      Row[static_cast<std::size_t>(Field)] = std::move(Value);
      RowHasTerm = true;
    }

    SkipBlanks();
    if (i >= n) break;
    if (Connector("AND")) {
      i += 3;
    } else if (Connector("OR")) {
      FinishRow();
      i += 2;
    } else {
      return false;
    }
  }
  FinishRow();
  return !Rows.empty();
}

// ===========================================================================
// TLayerFilter
// ===========================================================================

TLayerFilter::TLayerFilter(std::string_view AName, std::int32_t AKind) : Name(AName), Kind(AKind) {}

void TLayerFilter::Assign(const TLayerFilter& Source) {
  if (&Source == this) return;
  Name = Source.Name;
  ParentName = Source.ParentName;
  Kind = Source.Kind;
  Members = Source.Members;
  Rows = Source.Rows;
}

bool TLayerFilter::Matches(const TLayer* Layer) const {
  if (Layer == nullptr) return false;
  if (Kind == 1) return Members.count(Layer->Name) != 0;
  if (Rows.empty()) return true;
  const bool Used = !Layer->Members.Empty();
  bool AnyCondition = false;
  for (const TLayerFilterRow& Row : Rows) {
    if (IsLayerFilterRowEmpty(Row)) continue;
    AnyCondition = true;
    if (LayerFilterRowMatches(Layer, Row, Used)) return true;
  }
  return !AnyCondition;
}

// ===========================================================================
// TLayerFilterList
// ===========================================================================

TLayerFilter* TLayerFilterList::Add(std::string_view Name, std::int32_t Kind) {
  auto* F = new TLayerFilter(Name, Kind);
  Items.Add(F);
  return F;
}

int TLayerFilterList::IndexOfName(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextAscii(Items[i]->Name, Name)) return i;
  return -1;
}

TLayerFilter* TLayerFilterList::FindByName(std::string_view Name) const {
  const int i = IndexOfName(Name);
  return i < 0 ? nullptr : Items[i];
}

void TLayerFilterList::Clear() {
  Items.Clear();
  CurrentName.clear();
}

void TLayerFilterList::Assign(const TLayerFilterList* Source) {
  if (Source == this) return;
  Clear();
  if (Source == nullptr) return;
  for (const TLayerFilter* S : Source->Items) Add(S->Name, S->Kind)->Assign(*S);
  CurrentName = Source->CurrentName;
  ApplyToToolbar = Source->ApplyToToolbar;
}

void TLayerFilterList::CollectChildren(std::string_view Name, std::vector<TLayerFilter*>& Children) const {
  Children.clear();
  for (TLayerFilter* F : Items)
    if (SameTextAscii(F->ParentName, Name)) Children.push_back(F);
}

void TLayerFilterList::Delete(TLayerFilter* Filter) {
  if (Filter == nullptr || Items.IndexOf(Filter) < 0) return;
  // The subtree, collected breadth first; a filter met twice (a cycle of
  // parent names) is taken once, so the walk ends.
  std::vector<TLayerFilter*> Doomed{Filter};
  std::unordered_set<TLayerFilter*> Seen{Filter};
  std::vector<TLayerFilter*> Children;
  for (std::size_t k = 0; k < Doomed.size(); ++k) {
    CollectChildren(Doomed[k]->Name, Children);
    for (TLayerFilter* C : Children)
      if (Seen.insert(C).second) Doomed.push_back(C);
  }
  for (TLayerFilter* F : Doomed) {
    if (SameTextAscii(CurrentName, F->Name)) CurrentName.clear();
    Items.Remove(F);
  }
}

bool TLayerFilterList::LayerPassesFilter(const TLayerFilter* Filter, const TLayer* Layer) const {
  if (Filter == nullptr) return false;
  const TLayerFilter* F = Filter;
  for (int Tested = 0; F != nullptr && Tested < MaxFilterChain; ++Tested) {
    if (!F->Matches(Layer)) return false;
    if (F->ParentName.empty()) break;
    F = FindByName(F->ParentName);
  }
  return true;
}

std::string TLayerFilterList::UniqueName(std::int32_t Kind) const {
  const std::string Base = Kind == 1 ? "Group Filter" : "Properties Filter";
  for (std::int64_t N = 1;; ++N) {
    std::string Candidate = Base + velmo::IntToStr(N);
    if (IndexOfName(Candidate) < 0) return Candidate;
  }
}

void TLayerFilterList::RenameFilter(TLayerFilter* Filter, std::string_view NewName) {
  if (Filter == nullptr) return;
  const std::string OldName = Filter->Name;
  for (TLayerFilter* F : Items)
    if (SameTextAscii(F->ParentName, OldName)) F->ParentName = std::string(NewName);
  if (SameTextAscii(CurrentName, OldName)) CurrentName = std::string(NewName);
  Filter->Name = std::string(NewName);
}

void TLayerFilterList::RenameLayerInGroups(std::string_view OldName, std::string_view NewName) {
  for (TLayerFilter* F : Items) {
    if (F->Kind != 1) continue;
    auto It = F->Members.find(OldName);
    if (It == F->Members.end()) continue;
    F->Members.erase(It);
    F->Members.emplace(NewName);
  }
}
