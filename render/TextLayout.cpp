#include "render/TextLayout.h"

#include <cctype>

#include "core/Colors.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "render/RecordingRenderContext.h"

namespace {

double NumberOr(std::string_view Text, double Fallback) {
  double v = 0.0;
  return velmo::TryStrToFloat(velmo::TrimView(Text), v) ? v : Fallback;
}

// The character format that braces save and restore.
struct TCharFormat {
  std::string FontName;
  bool Bold = false;
  bool Italic = false;
  double Height = 0.0;
  std::int32_t Color = MTextNoColor;
  double WidthFactor = 1.0;
  bool Underline = false;
  bool Overline = false;
  bool Strike = false;
  double Oblique = 0.0;
  double Tracking = 1.0;
};

class TRunParser {
 public:
  TRunParser(TMTextRunArray& Runs, std::string_view Text, double DefaultHeight, double DefaultWidthFactor)
      : runs_(Runs), text_(Text), defaultHeight_(DefaultHeight) {
    fmt_.Height = DefaultHeight;
    fmt_.WidthFactor = DefaultWidthFactor > 0 ? DefaultWidthFactor : 1.0;
  }

  void Run() {
    runs_.clear();
    runs_.reserve(32);
    std::size_t i = 0;
    const std::size_t n = text_.size();
    while (i < n) {
      const char c = text_[i];
      if (c == '\t') {
        Tab();
        ++i;
      } else if (c == '\n') {
        Paragraph(false);
        ++i;
      } else if (c == '%') {
        if (i + 2 < n && text_[i + 1] == '%') {
          const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[i + 2])));
          if (k == 'C' || k == 'D' || k == 'P') {
            buffer_ += k == 'C' ? "\u00D8" : k == 'D' ? "\u00B0" : "\u00B1";
            i += 3;
            continue;
          }
        }
        buffer_ += '%';
        ++i;
      } else if (c == '\\') {
        i = Code(i + 1);
      } else if (c == '^') {
        if (i + 1 >= n) {
          buffer_ += '^';
          ++i;
          continue;
        }
        const char k = text_[i + 1];
        if (k == ' ') {
          buffer_ += '^';
          i += 2;
        } else if (k == 'M' || k == 'm') {
          i += 2;
        } else if (k == 'I' || k == 'i') {
          Tab();
          i += 2;
        } else if (k == 'J' || k == 'j') {
          Paragraph(false);
          i += 2;
        } else {
          buffer_ += '^';
          ++i;
        }
      } else if (c == '{') {
        Flush();
        if (stack_.size() < 8) stack_.push_back(fmt_);
        ++i;
      } else if (c == '}') {
        Flush();
        if (!stack_.empty()) {
          fmt_ = stack_.back();
          stack_.pop_back();
        }
        ++i;
      } else {
        buffer_ += c;
        ++i;
      }
    }
    Flush();
    runs_.shrink_to_fit();
  }

 private:
  TMTextRun Base(std::int32_t Kind) const {
    TMTextRun r;
    r.Kind = Kind;
    r.Alignment = alignment_;
    r.ParaProps = para_;
    return r;
  }
  void Flush() {
    if (buffer_.empty()) return;
    TMTextRun r = Base(mrkText);
    r.Text = std::move(buffer_);
    r.FontName = fmt_.FontName;
    r.Bold = fmt_.Bold;
    r.Italic = fmt_.Italic;
    r.Height = fmt_.Height;
    r.Color = fmt_.Color;
    r.WidthFactor = fmt_.WidthFactor;
    r.Underline = fmt_.Underline;
    r.Overline = fmt_.Overline;
    r.Strike = fmt_.Strike;
    r.Oblique = fmt_.Oblique;
    r.Tracking = fmt_.Tracking;
    runs_.push_back(std::move(r));
    buffer_.clear();
  }
  void Tab() {
    Flush();
    TMTextRun r = Base(mrkTab);
    r.Height = fmt_.Height;
    runs_.push_back(std::move(r));
  }
  void Paragraph(bool Column) {
    Flush();
    TMTextRun r = Base(mrkParagraph);
    r.ColumnBreak = Column;
    runs_.push_back(std::move(r));
  }

  // The argument from I up to the next ";" (consumed), or the rest of the
  // text; I moves past it.
  std::string_view Argument(std::size_t& I) const {
    const std::size_t semi = text_.find(';', I);
    std::string_view arg;
    if (semi == std::string_view::npos) {
      arg = text_.substr(I);
      I = text_.size();
    } else {
      arg = text_.substr(I, semi - I);
      I = semi + 1;
    }
    return arg;
  }

  // The code whose letter is at I; returns the index after it.
  std::size_t Code(std::size_t I) {
    if (I >= text_.size()) return I;
    const char letter = text_[I++];
    switch (letter) {
      case 'A':
        Flush();
        Argument(I);
        return I;
      case 'C': {
        Flush();
        std::int64_t v = 0;
        fmt_.Color = static_cast<std::int32_t>(
            ACIToRGB(velmo::TryStrToInt(velmo::TrimView(Argument(I)), v) ? static_cast<int>(v) : 7));
        return I;
      }
      case 'c': {
        Flush();
        fmt_.Color = static_cast<std::int32_t>(velmo::StrToIntDef(velmo::TrimView(Argument(I)), 0));
        return I;
      }
      case 'F':
      case 'f': {
        Flush();
        const std::string_view arg = Argument(I);
        const std::size_t bar = arg.find('|');
        fmt_.FontName = std::string(arg.substr(0, bar));
        if (bar != std::string_view::npos) {
          if (arg.find("b1") != std::string_view::npos)
            fmt_.Bold = true;
          else if (arg.find("b0") != std::string_view::npos)
            fmt_.Bold = false;
          if (arg.find("i1") != std::string_view::npos)
            fmt_.Italic = true;
          else if (arg.find("i0") != std::string_view::npos)
            fmt_.Italic = false;
        }
        return I;
      }
      case 'H':
      case 'h': {
        Flush();
        const std::string_view arg = Argument(I);
        if (!arg.empty() && (arg.back() == 'x' || arg.back() == 'X')) {
          fmt_.Height = NumberOr(arg.substr(0, arg.size() - 1), 1.0) * fmt_.Height;
        } else {
          const double h = NumberOr(arg, defaultHeight_);
          fmt_.Height = h <= 0 ? defaultHeight_ : h;
        }
        return I;
      }
      case 'W':
        Flush();
        fmt_.WidthFactor = NumberOr(Argument(I), 1.0);
        return I;
      case 'Q':
        Flush();
        fmt_.Oblique = NumberOr(Argument(I), 0.0);
        return I;
      case 'T': {
        Flush();
        const double t = NumberOr(Argument(I), 1.0);
        fmt_.Tracking = t <= 0 ? 1.0 : t;
        return I;
      }
      case 'L':
      case 'l':
        Flush();
        fmt_.Underline = letter == 'L';
        return I;
      case 'O':
      case 'o':
        Flush();
        fmt_.Overline = letter == 'O';
        return I;
      case 'K':
      case 'k':
        Flush();
        fmt_.Strike = letter == 'K';
        return I;
      case 'P':
        Paragraph(false);
        return I;
      case 'N':
        Paragraph(true);
        return I;
      case 'p':
        Flush();
        ParseParaProps(Argument(I), para_, alignment_, defaultHeight_);
        return I;
      case 'S':
        Flush();
        Stack(Argument(I));
        return I;
      case 'U':
      case 'u': {
        if (I < text_.size() && text_[I] == '+') {
          ++I;
          std::size_t digits = 0;
          while (digits < 4 && I + digits < text_.size() &&
                 std::isxdigit(static_cast<unsigned char>(text_[I + digits])))
            ++digits;
          if (digits > 0) {
            const std::uint32_t cp = static_cast<std::uint32_t>(std::stoul(std::string(text_.substr(I, digits)),
                                                                           nullptr, 16));
            buffer_ += EncodeUTF8Char(cp);
          }
          I += digits;
        }
        return I;
      }
      case 'M':
      case 'm':
        if (I < text_.size() && text_[I] == '+' && text_.size() - I - 1 >= 5) I += 6;
        return I;
      case '\\':
        buffer_ += '\\';
        return I;
      case '{':
      case '}':
        buffer_ += letter;
        return I;
      case '~':
        buffer_ += ' ';
        return I;
      default:
        return I;
    }
  }

  void Stack(std::string_view Arg) {
    TMTextRun r = Base(mrkStack);
    r.FontName = fmt_.FontName;
    r.Bold = fmt_.Bold;
    r.Italic = fmt_.Italic;
    r.Height = fmt_.Height;
    r.Color = fmt_.Color;
    r.WidthFactor = fmt_.WidthFactor;
    r.StackType = '/';
    bool bottom = false;
    for (std::size_t i = 0; i < Arg.size(); ++i) {
      char c = Arg[i];
      if (c == '\\' && i + 1 < Arg.size()) {
        c = Arg[++i];
      } else if (!bottom && (c == '#' || c == '/' || c == '^')) {
        r.StackType = c;
        bottom = true;
        continue;
      }
      (bottom ? r.StackBottom : r.StackTop) += c;
    }
    runs_.push_back(std::move(r));
  }

  TMTextRunArray& runs_;
  std::string_view text_;
  double defaultHeight_;
  TCharFormat fmt_;
  std::vector<TCharFormat> stack_;
  TMTextParaProps para_;
  std::int32_t alignment_ = -1;
  std::string buffer_;
};

// One tab stop from an item: an alignment letter (c, d, r) or "l" implied,
// then the position.
TMTextTabStop TabStop(std::string_view Item, double Factor) {
  TMTextTabStop t;
  if (!Item.empty() && (Item[0] == 'c' || Item[0] == 'd' || Item[0] == 'r')) {
    t.Alignment = Item[0];
    Item.remove_prefix(1);
  }
  t.Position = NumberOr(Item, 0.0) * Factor;
  return t;
}

}  // namespace

void ParseMTextRuns(TMTextRunArray& Runs, std::string_view Text, double DefaultHeight, double DefaultWidthFactor) {
  TRunParser(Runs, Text, DefaultHeight, DefaultWidthFactor).Run();
}

std::string EncodeUTF8Char(std::uint32_t CodePoint) {
  std::string s;
  if (CodePoint < 0x80) {
    s += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    s += static_cast<char>(0xC0 | (CodePoint >> 6));
    s += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint <= 0xFFFF) {
    s += static_cast<char>(0xE0 | (CodePoint >> 12));
    s += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | ((CodePoint >> 18) & 0x07));
    s += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
  return s;
}

std::string StripMTextCodes(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  const std::size_t n = Text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = Text[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= n) {
      out += c;
      continue;
    }
    const char k = Text[i + 1];
    switch (k) {
      case 'A': case 'a': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h':
      case 'Q': case 'q': case 'T': case 't': case 'W': case 'w': {
        const std::size_t semi = Text.find(';', i + 2);
        i = semi == std::string_view::npos ? n : semi;
        break;
      }
      case 'K': case 'L': case 'O': case 'k': case 'l': case 'o':
        ++i;
        break;
      case 'P': case 'p':
        out += '\n';
        ++i;
        break;
      case 'S': {
        std::size_t j = i + 2;
        while (j < n && Text[j] != ';') {
          out += (Text[j] == '#' || Text[j] == '^') ? '/' : Text[j];
          ++j;
        }
        i = j;  // the ";" (or the end) is dropped
        break;
      }
      case '\\': case '{': case '}':
        out += k;
        ++i;
        break;
      default:
        out += c;
        out += k;
        ++i;
        break;
    }
  }
  return out;
}

void ParseParaProps(std::string_view Arg, TMTextParaProps& Props, std::int32_t& Alignment, double HeightFactor) {
  double factor = 1.0;
  if (!Arg.empty() && (Arg[0] == 'x' || Arg[0] == 'X')) {
    Arg.remove_prefix(1);
    factor = HeightFactor;
  }
  bool tabMode = false;
  std::size_t start = 0;
  while (start <= Arg.size()) {
    std::size_t comma = Arg.find(',', start);
    if (comma == std::string_view::npos) comma = Arg.size();
    const std::string_view item = velmo::TrimView(Arg.substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) continue;
    const char k = item[0];
    const std::string_view rest = item.substr(1);
    auto distance = [&](double& Field) { Field = rest == "*" ? 0.0 : NumberOr(rest, 0.0) * factor; };
    if (tabMode && std::string_view("abilqst").find(k) == std::string_view::npos) {
      Props.Tabs.push_back(TabStop(item, factor));
      if (comma == Arg.size()) break;
      continue;
    }
    switch (k) {
      case 'i': distance(Props.FirstIndent); break;
      case 'l': distance(Props.LeftIndent); break;
      case 'r': distance(Props.RightIndent); break;
      case 'b': distance(Props.SpaceBefore); break;
      case 'a': distance(Props.SpaceAfter); break;
      case 'q':
        if (rest.empty()) break;
        switch (rest[0]) {
          case '*': Alignment = -1; break;
          case 'C': case 'c': Alignment = 1; break;
          case 'R': case 'r': Alignment = 2; break;
          case 'J': case 'j': Alignment = 3; break;
          case 'D': case 'd': Alignment = 4; break;
          default: Alignment = 0; break;
        }
        break;
      case 's':
        if (rest == "*") {
          Props.LineSpacingKind = 0;
          Props.LineSpacing = 0.0;
        } else if (!rest.empty() && (rest[0] == 'a' || rest[0] == 'e' || rest[0] == 'm')) {
          Props.LineSpacingKind = rest[0];
          const double v = NumberOr(rest.substr(1), 0.0);
          Props.LineSpacing = rest[0] == 'm' ? v : v * factor;
        }
        break;
      case 't':
        Props.Tabs.clear();
        tabMode = true;
        if (!rest.empty()) Props.Tabs.push_back(TabStop(rest, factor));
        break;
      default:
        break;
    }
    if (comma == Arg.size()) break;
  }
}

void ParseAllParaProps(std::string_view Text, TMTextParaProps& Props, std::int32_t& Alignment,
                       double HeightFactor) {
  std::size_t from = 0;
  while (true) {
    const std::size_t p = Text.find("\\p", from);
    if (p == std::string_view::npos) return;
    const std::size_t semi = Text.find(';', p + 2);
    if (semi == std::string_view::npos) return;
    ParseParaProps(Text.substr(p + 2, semi - p - 2), Props, Alignment, HeightFactor);
    from = semi + 1;
  }
}

// ---------------------------------------------------------------------------
// Font substitution
// ---------------------------------------------------------------------------

std::string SubstituteFontName(std::string_view Name) {
  const std::string n = velmo::AsciiLower(Name);
  if (n == "arial narrow") return "Liberation Sans Narrow";
  if (n == "times new roman") return "Liberation Serif";
  if (n == "courier new") return "Liberation Mono";
  if (n == "verdana") return "DejaVu Sans";
  if (n == "georgia") return "DejaVu Serif";
  if (n == "consolas") return "Liberation Mono";
  if (n.find("times") != std::string::npos) return "Liberation Serif";
  if (n.find("courier") != std::string::npos) return "Liberation Mono";
  return "Liberation Sans";
}

std::string SHXFontToTrueType(std::string_view Name) {
  std::string n = velmo::AsciiLower(velmo::FileNamePart(Name));
  const std::size_t dot = n.rfind('.');
  if (dot != std::string::npos) n.erase(dot);
  for (const char* sans : {"txt", "simplex", "iso", "isocp", "isocp2", "isocp3", "isocpeur", "isoct", "isocteur"})
    if (n == sans) return "Liberation Sans";
  for (const char* serif : {"romans", "romanc", "romand", "romant"})
    if (n == serif) return "Liberation Serif";
  if (n == "monotxt") return "Liberation Mono";
  return "Liberation Sans";
}

std::int32_t FontPointsToHeight(std::int32_t Size) {
  return -std::max<std::int32_t>(1, static_cast<std::int32_t>(velmo::RoundHalfEven(Size / 0.72)));
}

// ---------------------------------------------------------------------------
// Off-screen measuring
// ---------------------------------------------------------------------------

namespace velmo {

std::function<std::unique_ptr<TCADRenderContext>()> OffscreenTextContextHook;

namespace {

// Draws nothing; text is |font height| high and 0.55 of that per character.
class TEstimateTextRC : public TNullRC {
 public:
  std::int32_t TextWidth(std::string_view Text) override {
    std::int32_t chars = 0;
    for (const char c : Text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    return static_cast<std::int32_t>(RoundHalfEven(chars * 0.55 * TextHeight(Text)));
  }
  std::int32_t TextHeight(std::string_view) override {
    const std::int32_t h = Font.Height < 0 ? -Font.Height : Font.Height;
    return h > 0 ? h : 13;
  }
};

}  // namespace

std::unique_ptr<TCADRenderContext> MakeOffscreenTextContext() {
  if (OffscreenTextContextHook)
    if (std::unique_ptr<TCADRenderContext> rc = OffscreenTextContextHook()) return rc;
  return std::make_unique<TEstimateTextRC>();
}

}  // namespace velmo
