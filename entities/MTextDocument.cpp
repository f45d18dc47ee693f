#include "entities/MTextDocument.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"

namespace {

const TMTextCharProps kDefaultProps{};

bool ParseInt(std::string_view Text, std::int32_t& Value) {
  std::int64_t v = 0;
  if (!velmo::TryStrToInt(velmo::TrimView(Text), v) || v < INT32_MIN || v > INT32_MAX) return false;
  Value = static_cast<std::int32_t>(v);
  return true;
}

std::vector<std::string> SplitAt(std::string_view S, char Sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = S.find(Sep, from);
    parts.emplace_back(S.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return parts;
}

bool StartsWithLetter(std::string_view S, char Lower) {
  return !S.empty() && (S[0] == Lower || S[0] == static_cast<char>(Lower - 32));
}

// The parser of LoadFromMText over one code string.
class TMTextParser {
 public:
  TMTextParser(TMTextDocument& Doc, std::string_view S) : doc_(Doc), s_(S) {}

  void Run() {
    const std::size_t n = s_.size();
    while (p_ < n) {
      const char c = s_[p_];
      if (c == '\t') {
        Add(mikTab, "", "\t");
        ++p_;
      } else if (c == '\n') {
        Add(mikParagraph, "", "\n");
        ++p_;
      } else if (c == '\r') {
        Add(mikRaw, "", "\r");
        ++p_;
      } else if (c == '%') {
        Percent();
      } else if (c == '^') {
        Caret();
      } else if (c == '{') {
        stack_.push_back(props_);
        ++p_;
      } else if (c == '}') {
        if (!stack_.empty()) {
          props_ = stack_.back();
          stack_.pop_back();
        }
        ++p_;
      } else if (c == '\\') {
        Code();
      } else {
        const std::size_t len =
            std::min<std::size_t>(Utf8SeqLen(static_cast<std::uint8_t>(c)), n - p_);
        Add(mikChar, s_.substr(p_, len), "");
        p_ += len;
      }
    }
  }

 private:
  void Add(std::int32_t Kind, std::string_view Text, std::string_view Source) {
    TMTextItem item;
    item.Kind = Kind;
    item.Text = std::string(Text);
    item.Source = std::string(Source);
    if (Kind != mikParagraph && Kind != mikColumn) item.Props = props_;
    doc_.AddItem(item);
  }

  void Percent() {
    if (p_ + 2 < s_.size() && s_[p_ + 1] == '%') {
      const char k = s_[p_ + 2];
      const char* shown = nullptr;
      if (k == 'c' || k == 'C') shown = "\u00D8";
      if (k == 'd' || k == 'D') shown = "\u00B0";
      if (k == 'p' || k == 'P') shown = "\u00B1";
      if (shown) {
        Add(mikChar, shown, s_.substr(p_, 3));
        p_ += 3;
        return;
      }
    }
    Add(mikChar, "%", "");
    ++p_;
  }

  void Caret() {
    const std::size_t n = s_.size();
    const char k = p_ + 1 < n ? s_[p_ + 1] : '\0';
    if (p_ + 1 >= n || static_cast<unsigned char>(k) < 32 ||
        std::string_view(" IiJjMm").find(k) == std::string_view::npos) {
      Add(mikChar, "^", "^");
      ++p_;
      return;
    }
    const std::string_view src = s_.substr(p_, 2);
    if (k == ' ')
      Add(mikChar, "^", src);
    else if (k == 'I' || k == 'i')
      Add(mikTab, "", src);
    else if (k == 'J' || k == 'j')
      Add(mikParagraph, "", src);
    else
      Add(mikRaw, "", src);
    p_ += 2;
  }

  // The value after the code letter up to the next ";" (consumed) or the end.
  std::string_view Value() {
    const std::size_t semi = s_.find(';', p_);
    std::string_view v;
    if (semi == std::string_view::npos) {
      v = s_.substr(p_);
      p_ = s_.size();
    } else {
      v = s_.substr(p_, semi - p_);
      p_ = semi + 1;
    }
    return v;
  }

  void Height(std::string_view V) {
    V = velmo::TrimView(V);
    if (!V.empty() && (V.back() == 'x' || V.back() == 'X')) {
      double f = 0.0;
      if (!velmo::TryStrToFloat(velmo::TrimView(V.substr(0, V.size() - 1)), f)) return;
      if (props_.HeightMode == 1 || props_.HeightMode == 2) {
        props_.Height *= f;
      } else {
        props_.HeightMode = 2;
        props_.Height = f;
      }
      return;
    }
    double h = 0.0;
    if (!velmo::TryStrToFloat(V, h)) return;
    props_.HeightMode = 1;
    props_.Height = h;
  }

  void Stack(std::string_view V) {
    TMTextItem item;
    item.Kind = mikStack;
    item.Source = "\\S" + std::string(V) + ";";
    item.Props = props_;
    item.StackType = '/';
    bool lower = false;
    for (std::size_t i = 0; i < V.size(); ++i) {
      char c = V[i];
      if (c == '\\' && i + 1 < V.size()) {
        c = V[++i];
      } else if (!lower && (c == '#' || c == '/' || c == '^')) {
        item.StackType = c;
        lower = true;
        continue;
      }
      (lower ? item.StackLower : item.StackUpper) += c;
    }
    doc_.AddItem(item);
  }

  void Code() {
    const std::size_t n = s_.size();
    if (p_ + 1 >= n) {
      Add(mikRaw, "", "\\");
      ++p_;
      return;
    }
    const char c = s_[p_ + 1];
    const std::size_t start = p_;
    p_ += 2;
    switch (c) {
      case 'A':
      case 'a':
        props_.Alignment = std::string(Value());
        return;
      case 'C': {
        std::int32_t v = 7;
        if (!ParseInt(Value(), v)) v = 7;
        props_.ColorMode = 1;
        props_.Color = v;
        return;
      }
      case 'c': {
        std::int32_t v = 0;
        if (!ParseInt(Value(), v)) v = 0;
        props_.ColorMode = 2;
        props_.Color = v;
        return;
      }
      case 'F':
      case 'f':
        props_.FontSpec = std::string(Value());
        props_.IsShxFont = c == 'F';
        return;
      case 'H':
      case 'h':
        Height(Value());
        return;
      case 'K':
      case 'k':
        props_.StrikeOut = c == 'K';
        return;
      case 'L':
      case 'l':
        props_.Underline = c == 'L';
        return;
      case 'O':
      case 'o':
        props_.Overline = c == 'O';
        return;
      case 'M':
      case 'm':
        if (p_ + 6 <= n && s_[p_] == '+') {
          Add(mikRaw, "", s_.substr(start, 8));
          p_ += 6;
        } else {
          Add(mikRaw, "", s_.substr(start, 2));
        }
        return;
      case 'N':
        Add(mikColumn, "", "\\N");
        return;
      case 'P':
        Add(mikParagraph, "", "\\P");
        return;
      case 'p': {
        const std::string_view v = Value();
        if (doc_.Paragraphs.empty()) doc_.Paragraphs.emplace_back();
        doc_.Paragraphs.back() += "\\p" + std::string(v) + ";";
        return;
      }
      case 'Q':
      case 'q':
        props_.Oblique = std::string(Value());
        return;
      case 'S':
        Stack(Value());
        return;
      case 'T':
      case 't':
        props_.Tracking = std::string(Value());
        return;
      case 'U':
      case 'u': {
        std::int64_t cp = -1;
        if (p_ + 5 <= n && s_[p_] == '+') {
          const std::string_view hex = s_.substr(p_ + 1, 4);
          bool ok = true;
          std::int64_t v = 0;
          for (const char h : hex) {
            const int d = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (d < 0) ok = false;
            v = v * 16 + d;
          }
          if (ok) cp = v;
        }
        if (cp >= 0) {
          // A lone surrogate half is no character: it shows as U+FFFD (its
          // source is written back as it was).
          if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
          std::string text;
          AppendUtf8CodePoint(text, static_cast<std::uint32_t>(cp));
          Add(mikChar, text, s_.substr(start, 7));
          p_ += 5;
        } else {
          Add(mikRaw, "", s_.substr(start, 2));
        }
        return;
      }
      case 'W':
      case 'w':
        props_.WidthFactor = std::string(Value());
        return;
      case '\\':
      case '{':
      case '}':
        Add(mikChar, std::string(1, c), s_.substr(start, 2));
        return;
      case '~':
        Add(mikChar, "\u00A0", "\\~");
        return;
      default:
        Add(mikRaw, "", s_.substr(start, 2));
        return;
    }
  }

  TMTextDocument& doc_;
  std::string_view s_;
  std::size_t p_ = 0;
  TMTextCharProps props_;
  std::vector<TMTextCharProps> stack_;
};

// The writer of SaveToMText and SaveRangeToMText: the group state and the
// paragraph counter.
class TMTextWriter {
 public:
  TMTextWriter(const TMTextDocument& Doc, std::string& Out, std::int32_t Paragraph)
      : doc_(Doc), out_(Out), para_(Paragraph) {}

  void Item(const TMTextItem& I, bool Last, bool InRange) {
    if (I.Kind == mikParagraph || I.Kind == mikColumn) {
      Close();
      group_ = TMTextCharProps{};
      if (I.Kind == mikColumn && Last && InRange)
        out_ += "\\P";
      else if (!I.Source.empty())
        out_ += I.Source;
      else
        out_ += I.Kind == mikParagraph ? "\\P" : "\\N";
      if (I.Kind == mikParagraph) {
        ++para_;
        if (!(InRange && Last) && para_ >= 0 && para_ < doc_.ParaCount())
          out_ += doc_.Paragraphs[static_cast<std::size_t>(para_)];
      }
      return;
    }
    if (!SameCharProps(I.Props, group_) || (!open_ && !IsDefaultCharProps(I.Props))) {
      Close();
      group_ = I.Props;
      if (!IsDefaultCharProps(I.Props)) {
        out_ += '{';
        out_ += CharPropsToMTextCodes(I.Props);
        open_ = true;
      }
    }
    if (!I.Source.empty()) {
      out_ += I.Source;
    } else if (I.Kind == mikChar) {
      if (I.Text == "\\" || I.Text == "{" || I.Text == "}") out_ += '\\';
      out_ += I.Text;
    } else if (I.Kind == mikTab) {
      out_ += '\t';
    }
  }

  void Close() {
    if (open_) out_ += '}';
    open_ = false;
  }

 private:
  const TMTextDocument& doc_;
  std::string& out_;
  std::int32_t para_;
  TMTextCharProps group_;
  bool open_ = false;
};

// The positions of the alignment letters of a paragraph entry: a "q"
// preceded by ",", "p" or "x" and followed by one of "*cdjlr" (any case).
std::vector<std::size_t> AlignmentLetters(std::string_view Entry) {
  std::vector<std::size_t> at;
  for (std::size_t i = 1; i + 1 < Entry.size(); ++i) {
    if (Entry[i] != 'q') continue;
    const char before = Entry[i - 1];
    if (before != ',' && before != 'p' && before != 'x') continue;
    const char after = static_cast<char>(Entry[i + 1] | 0x20);
    if (std::string_view("*cdjlr").find(after) != std::string_view::npos) at.push_back(i + 1);
  }
  return at;
}

}  // namespace

// --- Free functions ----------------------------------------------------------------------

bool SameCharProps(const TMTextCharProps& A, const TMTextCharProps& B) {
  if (A.FontSpec != B.FontSpec || A.IsShxFont != B.IsShxFont || A.HeightMode != B.HeightMode ||
      A.WidthFactor != B.WidthFactor || A.Oblique != B.Oblique || A.Tracking != B.Tracking ||
      A.ColorMode != B.ColorMode || A.Underline != B.Underline || A.Overline != B.Overline ||
      A.StrikeOut != B.StrikeOut || A.Alignment != B.Alignment)
    return false;
  if (A.HeightMode != 0 && std::fabs(A.Height - B.Height) > 1e-9) return false;
  if (A.ColorMode != 0 && A.Color != B.Color) return false;
  return true;
}

bool IsDefaultCharProps(const TMTextCharProps& P) { return SameCharProps(P, kDefaultProps); }

std::string FormatMTextNumber(double Value) { return velmo::FormatFloat("0.########", Value, '\0'); }

std::string CharPropsToMTextCodes(const TMTextCharProps& P) {
  std::string s;
  if (!P.FontSpec.empty()) s += (P.IsShxFont ? "\\F" : "\\f") + P.FontSpec + ";";
  if (P.HeightMode != 0) s += "\\H" + FormatMTextNumber(P.Height) + (P.HeightMode == 2 ? "x;" : ";");
  if (!P.WidthFactor.empty()) s += "\\W" + P.WidthFactor + ";";
  if (!P.Oblique.empty()) s += "\\Q" + P.Oblique + ";";
  if (!P.Tracking.empty()) s += "\\T" + P.Tracking + ";";
  if (P.ColorMode != 0) s += (P.ColorMode == 1 ? "\\C" : "\\c") + velmo::IntToStr(P.Color) + ";";
  if (!P.Alignment.empty()) s += "\\A" + P.Alignment + ";";
  if (P.Underline) s += "\\L";
  if (P.Overline) s += "\\O";
  if (P.StrikeOut) s += "\\K";
  return s;
}

void ParseMTextFontSpec(std::string_view Value, std::string& Name, std::int32_t& Bold, std::int32_t& Italic) {
  Name.clear();
  Bold = -1;
  Italic = -1;
  if (Value.empty()) return;
  const std::vector<std::string> parts = SplitAt(Value, '|');
  Name = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() < 2) continue;
    std::int32_t v = 0;
    if (!ParseInt(std::string_view(part).substr(1), v)) v = 0;
    if (StartsWithLetter(part, 'b')) Bold = v;
    if (StartsWithLetter(part, 'i')) Italic = v;
  }
}

std::string BuildMTextFontSpec(std::string_view Old, std::string_view Name, std::int32_t Bold, std::int32_t Italic) {
  std::vector<std::string> parts = Old.empty() ? std::vector<std::string>{std::string(Name)} : SplitAt(Old, '|');
  parts[0] = std::string(Name);
  bool hasBold = false, hasItalic = false;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (StartsWithLetter(parts[i], 'b')) {
      hasBold = true;
      if (Bold >= 0) parts[i] = "b" + velmo::IntToStr(Bold);
    } else if (StartsWithLetter(parts[i], 'i')) {
      hasItalic = true;
      if (Italic >= 0) parts[i] = "i" + velmo::IntToStr(Italic);
    }
  }
  std::string s = parts[0];
  if (!hasBold && Bold >= 0) s += "|b" + velmo::IntToStr(Bold);
  if (!hasItalic && Italic >= 0) s += "|i" + velmo::IntToStr(Italic);
  for (std::size_t i = 1; i < parts.size(); ++i) s += "|" + parts[i];
  return s;
}

std::int32_t Utf8SeqLen(std::uint8_t Lead) {
  if (Lead < 192) return 1;
  if (Lead < 224) return 2;
  if (Lead < 240) return 3;
  if (Lead < 248) return 4;
  return 1;
}

std::vector<std::string> SplitUtf8Chars(std::string_view S) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < S.size();) {
    const std::size_t len = std::min<std::size_t>(Utf8SeqLen(static_cast<std::uint8_t>(S[i])), S.size() - i);
    chars.emplace_back(S.substr(i, len));
    i += len;
  }
  return chars;
}

void AppendUtf8CodePoint(std::string& S, std::uint32_t CodePoint) {
  if (CodePoint < 0x80) {
    S += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    S += static_cast<char>(0xC0 | (CodePoint >> 6));
    S += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    S += static_cast<char>(0xE0 | (CodePoint >> 12));
    S += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | ((CodePoint >> 18) & 0x07));
    S += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

std::vector<std::string> ItemCaretTexts(const TMTextItem& Item) {
  switch (Item.Kind) {
    case mikChar:
      return {Item.Text};
    case mikTab:
      return {"\t"};
    case mikParagraph:
    case mikColumn:
      return {"\n"};
    case mikStack: {
      std::vector<std::string> t = SplitUtf8Chars(Item.StackUpper);
      t.emplace_back(1, Item.StackType ? Item.StackType : '/');
      for (std::string& c : SplitUtf8Chars(Item.StackLower)) t.push_back(std::move(c));
      return t;
    }
    default:
      return {};
  }
}

std::int32_t ItemCaretCount(const TMTextItem& Item) { return static_cast<std::int32_t>(ItemCaretTexts(Item).size()); }

// --- TMTextDocument ----------------------------------------------------------------------

void TMTextDocument::Clear() {
  Items.clear();
  Count = 0;
  Paragraphs.assign(1, std::string());
}

void TMTextDocument::LoadFromMText(std::string_view S) {
  Clear();
  TMTextParser(*this, S).Run();
}

void TMTextDocument::SaveToMText(std::string& S) const {
  S = Paragraphs.empty() ? std::string() : Paragraphs[0];
  TMTextWriter w(*this, S, 0);
  for (std::int32_t i = 0; i < Count; ++i) w.Item(Items[static_cast<std::size_t>(i)], i == Count - 1, false);
  w.Close();
}

void TMTextDocument::SaveRangeToMText(std::string& S, std::int32_t First, std::int32_t Last) const {
  First = std::max(First, 0);
  Last = std::min(Last, Count - 1);
  const std::int32_t n = ParagraphIndexAt(First);
  S.clear();
  for (std::int32_t k = 0; k <= n && k < ParaCount(); ++k) S += Paragraphs[static_cast<std::size_t>(k)];
  TMTextWriter w(*this, S, n);
  for (std::int32_t i = First; i <= Last; ++i) w.Item(Items[static_cast<std::size_t>(i)], i == Last, true);
  w.Close();
}

void TMTextDocument::GetPlainText(std::string& S) const {
  S.clear();
  for (std::int32_t i = 0; i < Count; ++i)
    for (const std::string& t : ItemCaretTexts(Items[static_cast<std::size_t>(i)])) S += t;
}

void TMTextDocument::GetItem(std::int32_t Index, TMTextItem& Item) const {
  Item = Items.at(static_cast<std::size_t>(Index));
}

void TMTextDocument::GetItemProps(std::int32_t Index, TMTextCharProps& Props) const {
  Props = Items.at(static_cast<std::size_t>(Index)).Props;
}

void TMTextDocument::SetItemProps(std::int32_t Index, const TMTextCharProps& Props) {
  if (Index < 0 || Index >= Count) return;
  Items[static_cast<std::size_t>(Index)].Props = Props;
}

void TMTextDocument::Grow() {
  if (Count >= static_cast<std::int32_t>(Items.size()))
    Items.resize(static_cast<std::size_t>(std::max(2 * Count, 16)));
}

void TMTextDocument::AddItem(const TMTextItem& Item) {
  Grow();
  Items[static_cast<std::size_t>(Count)] = Item;
  ++Count;
  if (Item.Kind == mikParagraph) Paragraphs.emplace_back();
}

void TMTextDocument::InsertItem(std::int32_t Pos, const TMTextItem& Item) {
  Pos = std::clamp(Pos, 0, Count);
  if (Item.Kind == mikParagraph) {
    const std::int32_t p = ParagraphIndexAt(Pos);
    if (ParaCount() <= p) Paragraphs.resize(static_cast<std::size_t>(p) + 1);
    const std::string copy = Paragraphs[static_cast<std::size_t>(p)];
    Paragraphs.insert(Paragraphs.begin() + p + 1, copy);
  }
  Grow();
  for (std::int32_t i = Count; i > Pos; --i)
    Items[static_cast<std::size_t>(i)] = std::move(Items[static_cast<std::size_t>(i - 1)]);
  Items[static_cast<std::size_t>(Pos)] = Item;
  ++Count;
}

void TMTextDocument::DeleteItems(std::int32_t Pos, std::int32_t N) {
  if (Pos < 0) {
    N += Pos;
    Pos = 0;
  }
  N = std::min(N, Count - Pos);
  if (N <= 0) return;
  for (std::int32_t i = Pos + N - 1; i >= Pos; --i) {
    if (Items[static_cast<std::size_t>(i)].Kind != mikParagraph) continue;
    const std::int32_t p = ParagraphIndexAt(i);
    if (p + 1 >= ParaCount()) continue;
    auto& paras = Paragraphs;
    const auto up = static_cast<std::size_t>(p);
    if (p + 2 < ParaCount() && paras[up + 1] != paras[up]) paras[up + 2] = paras[up + 1] + paras[up + 2];
    paras.erase(paras.begin() + p + 1);
  }
  for (std::int32_t i = Pos; i + N < Count; ++i)
    Items[static_cast<std::size_t>(i)] = std::move(Items[static_cast<std::size_t>(i + N)]);
  for (std::int32_t i = Count - N; i < Count; ++i) Items[static_cast<std::size_t>(i)] = TMTextItem{};
  Count -= N;
}

void TMTextDocument::GetParaProps(std::int32_t Index, std::string& S) const {
  S = Index >= 0 && Index < ParaCount() ? Paragraphs[static_cast<std::size_t>(Index)] : std::string();
}

void TMTextDocument::SetParaProps(std::int32_t Index, std::string_view S) {
  if (Index < 0) return;
  if (Index >= ParaCount()) Paragraphs.resize(static_cast<std::size_t>(Index) + 1);
  Paragraphs[static_cast<std::size_t>(Index)] = std::string(S);
}

std::int32_t TMTextDocument::ParagraphIndexAt(std::int32_t Pos) const {
  const std::int32_t end = std::min(Pos, Count);
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < end; ++i)
    if (Items[static_cast<std::size_t>(i)].Kind == mikParagraph) ++n;
  return n;
}

char TMTextDocument::GetParagraphAlignment(std::int32_t Index) const {
  std::string entry;
  GetParaProps(Index, entry);
  const std::vector<std::size_t> at = AlignmentLetters(entry);
  return at.empty() ? '\0' : static_cast<char>(entry[at.back()] | 0x20);
}

void TMTextDocument::SetParagraphAlignment(std::int32_t Index, char Ch) {
  if (Index < 0) return;
  std::string entry;
  GetParaProps(Index, entry);
  const std::vector<std::size_t> at = AlignmentLetters(entry);
  if (at.empty())
    entry += std::string("\\pxq") + Ch + ";";
  else
    entry[at.back()] = Ch;
  SetParaProps(Index, entry);
}

void TMTextDocument::SetParagraphIndents(std::int32_t Index, std::string_view Codes) {
  if (Index < 0) return;
  std::string entry;
  GetParaProps(Index, entry);
  std::string out;
  std::size_t i = 0;
  while (i < entry.size()) {
    const std::size_t at = entry.find("\\p", i);
    if (at == std::string::npos) {
      out.append(entry, i, std::string::npos);
      break;
    }
    out.append(entry, i, at - i);
    const std::size_t semi = entry.find(';', at + 2);
    if (semi == std::string::npos) {
      out.append(entry, at, std::string::npos);
      break;
    }
    std::string_view value(entry.data() + at + 2, semi - at - 2);
    const bool x = !value.empty() && value[0] == 'x';
    if (x) value.remove_prefix(1);
    std::vector<std::string> kept;
    bool inTabs = false;
    for (const std::string& raw : SplitAt(value, ',')) {
      const std::string_view item = velmo::TrimView(raw);
      if (item.empty()) continue;
      const char k = item[0];
      if (inTabs && std::string_view("abilqst").find(k) == std::string_view::npos) continue;
      inTabs = false;
      if (k == 'i' || k == 'l' || k == 'r') continue;
      if (k == 't') {
        inTabs = true;
        continue;
      }
      kept.push_back(raw);
    }
    if (!kept.empty()) {
      out += x ? "\\px" : "\\p";
      for (std::size_t k = 0; k < kept.size(); ++k) out += (k ? "," : "") + kept[k];
      out += ';';
    }
    i = semi + 1;
  }
  out += "\\p" + std::string(Codes) + ";";
  SetParaProps(Index, out);
}
