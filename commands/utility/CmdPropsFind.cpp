// FIND: searching the texts of the current space, listing the matches and
// replacing them as one undo step. Matching works on UTF-8 bytes: case
// folding by the full Unicode upper case (falling back to ASCII when that
// changes the byte length), wildcards that never split a character, and a
// mask that keeps matches out of multiline-text formatting codes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/utility/CmdProps.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "core/Utf8Case.h"
#include "entities/DrawObject.h"
#include "render/TextLayout.h"

using velmo::Format;
using velmo::Trim;

namespace {

bool IsContinuation(unsigned char B) { return B >= 128 && B <= 191; }

bool MaskedKind(std::int32_t Kind) { return Kind == 1 || Kind == 4 || Kind == 5; }

std::string ReadTarget(const TFindTarget& T) {
  const velmo::TFindTextKind& kind = velmo::FindTextKind(T.Kind);
  return kind.Read ? kind.Read(T) : std::string();
}

void WriteTarget(const TFindTarget& T, const std::string& Text) {
  const velmo::TFindTextKind& kind = velmo::FindTextKind(T.Kind);
  if (kind.Write) kind.Write(T, Text);
}

}  // namespace

namespace velmo {

TFindTextKind& FindTextKind(int Kind) {
  static TFindTextKind kinds[kFindKindCount];
  static TFindTextKind none;
  if (Kind < 0 || Kind >= kFindKindCount) {
    none = TFindTextKind{};
    return none;
  }
  return kinds[Kind];
}

TFindSettings& FindSettings() {
  static TFindSettings settings;
  return settings;
}

}  // namespace velmo

// ===========================================================================
// The undo record
// ===========================================================================

void TFindReplaceUndo::Execute() {
  for (std::int32_t i = 0; i < Count; ++i)
    WriteTarget(Targets[static_cast<std::size_t>(i)], NewTexts[static_cast<std::size_t>(i)]);
}

void TFindReplaceUndo::Undo() {
  for (std::int32_t i = Count - 1; i >= 0; --i)
    WriteTarget(Targets[static_cast<std::size_t>(i)], OldTexts[static_cast<std::size_t>(i)]);
}

void TFindReplaceUndo::Description(std::string& Text) const { Text = "FIND"; }

bool TFindReplaceUndo::ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) {
  Removed = false;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < Count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (Match(Targets[u].Entity)) continue;
    const auto k = static_cast<std::size_t>(kept++);
    Targets[k] = Targets[u];
    OldTexts[k] = OldTexts[u];
    NewTexts[k] = NewTexts[u];
  }
  const bool changed = kept != Count;
  Count = kept;
  Removed = Count == 0;
  return changed;
}

void AddChange(TFindReplaceUndo& Undo, const TFindTarget& Target, const std::string& OldText,
               const std::string& NewText) {
  if (static_cast<std::size_t>(Undo.Count) >= Undo.Targets.size()) {
    const auto n = static_cast<std::size_t>(Undo.Count) * 2 + 8;
    Undo.Targets.resize(n);
    Undo.OldTexts.resize(n);
    Undo.NewTexts.resize(n);
  }
  const auto i = static_cast<std::size_t>(Undo.Count++);
  Undo.Targets[i] = Target;
  Undo.OldTexts[i] = OldText;
  Undo.NewTexts[i] = NewText;
}

// ===========================================================================
// Matching
// ===========================================================================

std::vector<TFindTarget> CollectFindTargets(TCADCanvas* Canvas) {
  std::vector<TFindTarget> targets;
  if (Canvas == nullptr) return targets;
  for (TDrawObject* e : Canvas->Objects()) {
    if (!Canvas->IsObjectPickable(e)) continue;
    for (int k = 0; k < velmo::kFindKindCount; ++k) {
      const velmo::TFindTextKind& kind = velmo::FindTextKind(k);
      if (kind.Collect) kind.Collect(*e, targets);
    }
  }
  return targets;
}

std::vector<bool> FormatCodeMask(const std::string& Text) {
  std::vector<bool> mask(Text.size(), false);
  static const std::string kRunToSemicolon = "ACFHQSTWacfhqtw";
  std::size_t p = 0;
  while (p < Text.size()) {
    if (Text[p] == '\\' && p + 1 < Text.size()) {
      const char c = Text[p + 1];
      if (kRunToSemicolon.find(c) != std::string::npos) {
        std::size_t end = Text.find(';', p + 2);
        if (end == std::string::npos) end = Text.size() - 1;
        for (std::size_t i = p; i <= end; ++i) mask[i] = true;
        p = end + 1;
      } else {
        mask[p] = mask[p + 1] = true;
        p += 2;
      }
      continue;
    }
    if (Text[p] == '{' || Text[p] == '}') mask[p] = true;
    ++p;
  }
  return mask;
}

std::vector<bool> MaskForTarget(const TFindTarget& Target, const std::string& Text) {
  return MaskedKind(Target.Kind) ? FormatCodeMask(Text) : std::vector<bool>{};
}

bool IsWordChar(unsigned char B) {
  return (B >= '0' && B <= '9') || (B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z') || B == '_' || B >= 128;
}

bool IsWordBoundary(const std::string& Text, const std::vector<bool>& Mask, std::int64_t P) {
  if (P <= 0 || P > static_cast<std::int64_t>(Text.size())) return true;
  const auto i = static_cast<std::size_t>(P - 1);
  if (!Mask.empty() && Mask[i]) return true;
  return !IsWordChar(static_cast<unsigned char>(Text[i]));
}

namespace {

// MatchAt with its results remembered per (text position, pattern position):
// a pattern with several "*" would otherwise try the same positions again
// and again (exponential in the number of stars); remembered, a text costs
// at most its length times the pattern's. The memo serves every start
// position of one text, since a result does not depend on where the match
// began.
class TWildMatcher {
 public:
  TWildMatcher(const std::string& AText, const std::string& APattern, bool AWild)
      : T(AText), Pat(APattern), Wild(AWild) {
    if (Wild && Pat.find('*') != std::string::npos) Memo.assign((T.size() + 2) * (Pat.size() + 2), kUnknown);
  }

  std::size_t Match(std::size_t I, std::size_t J) {
    if (Memo.empty()) return Compute(I, J);
    const std::size_t index = I * (Pat.size() + 2) + J;
    if (Memo[index] == kUnknown) Memo[index] = static_cast<std::uint32_t>(Compute(I, J));
    return Memo[index];
  }

 private:
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  const std::string& T;
  const std::string& Pat;
  bool Wild;
  std::vector<std::uint32_t> Memo;  // results; texts stay far below 4 GB

  std::size_t Compute(std::size_t I, std::size_t J) {
    if (J > Pat.size()) return I;
    if (Wild && Pat[J - 1] == '*') {
      for (std::size_t k = T.size() + 1; k >= I; --k) {
        const bool continuation = k <= T.size() && IsContinuation(static_cast<unsigned char>(T[k - 1]));
        if (!continuation) {
          const std::size_t r = Match(k, J + 1);
          if (r > 0) return r;
        }
        if (k == I) break;
      }
      return 0;
    }
    if (I > T.size()) return 0;
    if (Wild && Pat[J - 1] == '?') {
      std::size_t next = I + 1;
      while (next <= T.size() && IsContinuation(static_cast<unsigned char>(T[next - 1]))) ++next;
      return Match(next, J + 1);
    }
    if (T[I - 1] != Pat[J - 1]) return 0;
    return Match(I + 1, J + 1);
  }
};

}  // namespace

std::size_t MatchAt(const std::string& T, const std::string& Pat, std::size_t I, std::size_t J, bool Wild) {
  TWildMatcher matcher(T, Pat, Wild);
  return matcher.Match(I, J);
}

void ReplaceInText(std::string& Result, const std::string& Text, const std::vector<bool>& Mask, bool DoReplace,
                   const std::string& Replacement, int& Count) {
  const velmo::TFindSettings& s = velmo::FindSettings();
  Count = 0;
  if (s.FindText.empty()) {
    Result = Text;
    return;
  }
  std::string w = Text;
  std::string p = s.FindText;
  if (!s.FindMatchCase) {
    std::string upper = velmo::Utf8Upper(Text);
    if (upper.size() == Text.size()) {
      w = std::move(upper);
      p = velmo::Utf8Upper(s.FindText);
    } else {
      w = velmo::AsciiLower(Text);
      p = velmo::AsciiLower(s.FindText);
    }
  }
  Result.clear();
  TWildMatcher matcher(w, p, s.FindWildcards);
  std::size_t i = 1;
  while (i <= w.size()) {
    std::size_t e = 0;
    if (!IsContinuation(static_cast<unsigned char>(w[i - 1]))) e = matcher.Match(i, 1);
    bool match = e > i;
    if (match && s.FindWholeWords)
      match = IsWordBoundary(w, Mask, static_cast<std::int64_t>(i) - 1) &&
              IsWordBoundary(w, Mask, static_cast<std::int64_t>(e));
    if (match && !Mask.empty())
      for (std::size_t k = i; k < e && match; ++k) match = !Mask[k - 1];
    if (!match) {
      Result += Text[i - 1];
      ++i;
      continue;
    }
    ++Count;
    if (DoReplace)
      Result += Replacement;
    else
      Result.append(Text, i - 1, e - i);
    i = e;
  }
}

std::string ListingText(const TFindTarget& Target, const std::string& Text) {
  std::string s = MaskedKind(Target.Kind) ? StripMTextCodes(Text) : Text;
  std::replace(s.begin(), s.end(), '\n', ' ');
  if (velmo::Utf8Length(s) > 60) s = velmo::Utf8Left(s, 57) + "...";
  return s;
}

// ===========================================================================
// FIND
// ===========================================================================

void TFindCmd::ShowFindSettings() {
  const velmo::TFindSettings& s = velmo::FindSettings();
  const auto yn = [](bool B) { return B ? "Yes" : "No"; };
  Message(Format("Current settings: Match case = %s, Whole words = %s, Use wildcards = %s",
                 {yn(s.FindMatchCase), yn(s.FindWholeWords), yn(s.FindWildcards)}),
          clPropsDefault);
}

void TFindCmd::Execute(const std::string& Args) {
  ShowFindSettings();
  const std::string t = Trim(Args);
  if (!t.empty()) {
    velmo::FindSettings().FindText = t;
    PromptFindOption();
    return;
  }
  PromptFindText();
}

void TFindCmd::PromptFindText() {
  Step = 0;
  InputMode = imText;
  const std::string& text = velmo::FindSettings().FindText;
  SetPrompt(text.empty() ? std::string("Enter text to find:") : "Enter text to find <" + text + ">:");
  FreeTextPrompt = true;
}

void TFindCmd::PromptFindOption() {
  Step = 1;
  InputMode = imText;
  SetPrompt("Enter an option [Replace/Match case/Whole words/Use wildcards] <List>:");
}

void TFindCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  velmo::TFindSettings& s = velmo::FindSettings();
  switch (Step) {
    case 0:
      if (!t.empty()) {
        s.FindText = Text;
        PromptFindOption();
      } else if (!s.FindText.empty()) {
        PromptFindOption();
      } else {
        Finish();
      }
      return;
    case 1: {
      std::string m = "List";
      if (!t.empty()) MatchOption(m, t, "Replace/Match case/Whole words/Use wildcards/List");
      if (m == "Replace") {
        Step = 2;
        InputMode = imText;
        SetPrompt("Enter replacement text:");
        FreeTextPrompt = true;
      } else if (m == "Match case" || m == "Whole words" || m == "Use wildcards") {
        bool& flag = m == "Match case" ? s.FindMatchCase : m == "Whole words" ? s.FindWholeWords : s.FindWildcards;
        flag = !flag;
        ShowFindSettings();
        PromptFindOption();
      } else if (m == "List") {
        ListMatches();
      } else {
        Message("Invalid option keyword.", clPropsRed);
        PromptFindOption();
      }
      return;
    }
    case 2:
      ReplaceMatches(Text);
      return;
    default:
      return;
  }
}

void TFindCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int, int) {
  if (Button == velmo::mbRight) TextInput("");
}

void TFindCmd::ListMatches() {
  TCADCanvas* canvas = Canvas();
  const std::vector<TFindTarget> targets = CollectFindTargets(canvas);
  canvas->ClearSelection();
  int total = 0;
  std::vector<std::string> handles;
  for (const TFindTarget& t : targets) {
    const std::string text = ReadTarget(t);
    std::string result;
    int count = 0;
    ReplaceInText(result, text, MaskForTarget(t, text), false, std::string(), count);
    if (count == 0) continue;
    total += count;
    Message(Format("  %s %s: %s", {t.Entity->TypeName(), t.Entity->Handle, ListingText(t, text)}), clPropsDefault);
    if (std::find(handles.begin(), handles.end(), t.Entity->Handle) == handles.end()) {
      handles.push_back(t.Entity->Handle);
      canvas->SelectObject(t.Entity);
    }
  }
  if (total > 0) {
    Message(Format("%d match(es) in %d object(s).", {total, static_cast<int>(handles.size())}), clPropsDefault);
    if (Context != nullptr && Context->Registry != nullptr) Context->Registry->SetPreviousSelection(handles);
  } else {
    Message("No matches found.", clPropsDefault);
  }
  canvas->Refresh();
  Finish();
}

void TFindCmd::ReplaceMatches(const std::string& Replacement) {
  TCADCanvas* canvas = Canvas();
  const std::vector<TFindTarget> targets = CollectFindTargets(canvas);
  auto undo = std::make_unique<TFindReplaceUndo>();
  int total = 0;
  for (const TFindTarget& t : targets) {
    const std::string old = ReadTarget(t);
    std::string result;
    int count = 0;
    ReplaceInText(result, old, MaskForTarget(t, old), true, Replacement, count);
    if (count == 0 || result == old) continue;
    AddChange(*undo, t, old, result);
    WriteTarget(t, result);
    total += count;
  }
  if (undo->Count > 0) {
    canvas->UndoManager->AddExecuted(std::move(undo));
    canvas->InvalidateSpatialIndex();
    canvas->Modified();
    canvas->Refresh();
    Message(Format("%d match(es) replaced.", {total}), clPropsGreen);
  } else {
    Message("No matches found.", clPropsDefault);
  }
  Finish();
}
