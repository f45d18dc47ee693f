// The editable model of one multiline text: its code string ("\f" fonts,
// "\H" heights, "\P" breaks, "\S" stacks, braces for property groups, ...)
// parsed into a flat list of items, one per character, tab, paragraph break,
// column break, stacked fraction or preserved raw code, each character
// carrying its character properties; the "\p" paragraph codes are kept per
// paragraph. The model writes itself back as a code string in a normalised
// form: every run of characters with the same properties in one "{...}"
// group, codes it does not interpret passed through unchanged.
//
// The multiline-text entity uses it to cut its contents into columns; the
// text editors edit items, character properties and paragraph settings and
// take the new code string from it.
//
// Parsing never fails: unknown codes become raw items, numbers that do not
// parse leave the properties as they were, an unmatched "}" is ignored and
// an unclosed "{" ends with the text. Numbers are read and written with "."
// whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The character properties an item carries; the all-zero record means the
// text's defaults.
struct TMTextCharProps {
  std::string FontSpec;         // "\f" / "\F" value as written
  bool IsShxFont = false;       // it came from "\F"
  std::int32_t HeightMode = 0;  // 0 none, 1 absolute, 2 factor
  double Height = 0.0;
  std::string WidthFactor;      // "\W" value as written
  std::string Oblique;          // "\Q"
  std::string Tracking;         // "\T"
  std::int32_t ColorMode = 0;   // 0 none, 1 colour index ("\C"), 2 true colour ("\c")
  std::int32_t Color = 0;
  bool Underline = false;
  bool Overline = false;
  bool StrikeOut = false;
  std::string Alignment;  // "\A" value as written
};

// Item kinds.
inline constexpr std::int32_t mikChar = 0;
inline constexpr std::int32_t mikTab = 1;
inline constexpr std::int32_t mikParagraph = 2;
inline constexpr std::int32_t mikColumn = 3;
inline constexpr std::int32_t mikStack = 4;
inline constexpr std::int32_t mikRaw = 5;

struct TMTextItem {
  std::int32_t Kind = mikChar;
  std::string Text;    // kind 0: the one character shown (UTF-8)
  std::string Source;  // the code it was read from; empty for a plain character
  TMTextCharProps Props;
  std::string StackUpper;
  std::string StackLower;
  char StackType = 0;  // '/', '#' or '^'
};
using TMTextItemArray = std::vector<TMTextItem>;

// Caret positions of a laid-out multiline text in its own units, filled and
// read by the text editors.
struct TMTextCaretSlot {
  std::int32_t Index = 0;  // character index
  std::int32_t Line = 0;   // line index
  double X0 = 0.0;
  double X1 = 0.0;
};
struct TMTextCaretLine {
  double Top = 0.0;
  double Baseline = 0.0;
  double Bottom = 0.0;
  double StartX = 0.0;
  double EndX = 0.0;
  std::int32_t FirstChar = 0;
  std::int32_t CharCount = 0;
};
using TMTextCaretSlotArray = std::vector<TMTextCaretSlot>;
using TMTextCaretLineArray = std::vector<TMTextCaretLine>;

// Every field equal: strings exactly, Height within 1e-9 and only when a
// height mode is set, Color only when a colour mode is set.
bool SameCharProps(const TMTextCharProps& A, const TMTextCharProps& B);
bool IsDefaultCharProps(const TMTextCharProps& P);
// "0.########" with "." whatever the locale: 2.5, 0.33333333.
std::string FormatMTextNumber(double Value);
// The codes of the set properties in the order \f (\F), \H, \W, \Q, \T,
// \C (\c), \A, \L, \O, \K.
std::string CharPropsToMTextCodes(const TMTextCharProps& P);
// A font value's family name and its "|b" and "|i" parts (-1 when absent).
void ParseMTextFontSpec(std::string_view Value, std::string& Name, std::int32_t& Bold, std::int32_t& Italic);
// Old with its name replaced and its "b"/"i" parts set (when >= 0); parts
// it lacks are appended after the name, the others kept in their order.
std::string BuildMTextFontSpec(std::string_view Old, std::string_view Name, std::int32_t Bold, std::int32_t Italic);
// The byte length of the UTF-8 sequence a lead byte starts (1 for a stray
// continuation byte or an invalid lead).
std::int32_t Utf8SeqLen(std::uint8_t Lead);
std::vector<std::string> SplitUtf8Chars(std::string_view S);
void AppendUtf8CodePoint(std::string& S, std::uint32_t CodePoint);
// The caret positions an item occupies, as texts: a character its text, a
// tab a tab, a break a line feed, a stack its upper characters, its type and
// its lower characters, a raw code none.
std::vector<std::string> ItemCaretTexts(const TMTextItem& Item);
std::int32_t ItemCaretCount(const TMTextItem& Item);

class TMTextDocument {
 public:
  TMTextItemArray Items;  // storage: its length is the capacity
  std::int32_t Count = 0;
  std::vector<std::string> Paragraphs;  // the "\p" codes that start each paragraph

  // No items and one empty paragraph entry.
  void Clear();
  void LoadFromMText(std::string_view S);
  void SaveToMText(std::string& S) const;
  std::string SaveToMText() const {
    std::string s;
    SaveToMText(s);
    return s;
  }
  // The items First..Last with the codes needed to reproduce them.
  void SaveRangeToMText(std::string& S, std::int32_t First, std::int32_t Last) const;
  std::string RangeToMText(std::int32_t First, std::int32_t Last) const {
    std::string s;
    SaveRangeToMText(s, First, Last);
    return s;
  }
  void GetPlainText(std::string& S) const;
  // Index must lie in 0..Count-1.
  void GetItem(std::int32_t Index, TMTextItem& Item) const;
  void GetItemProps(std::int32_t Index, TMTextCharProps& Props) const;
  void SetItemProps(std::int32_t Index, const TMTextCharProps& Props);
  void AddItem(const TMTextItem& Item);
  void InsertItem(std::int32_t Pos, const TMTextItem& Item);
  void DeleteItems(std::int32_t Pos, std::int32_t N);
  std::int32_t ParaCount() const { return static_cast<std::int32_t>(Paragraphs.size()); }
  void GetParaProps(std::int32_t Index, std::string& S) const;
  void SetParaProps(std::int32_t Index, std::string_view S);
  std::int32_t ParagraphIndexAt(std::int32_t Pos) const;
  // The alignment letter of the last "q" code of the paragraph, lower case;
  // 0 when there is none.
  char GetParagraphAlignment(std::int32_t Index) const;
  void SetParagraphAlignment(std::int32_t Index, char Ch);
  // Drops the indent and tab entries of the paragraph's "\p" groups and
  // appends "\p" Codes ";".
  void SetParagraphIndents(std::int32_t Index, std::string_view Codes);

 private:
  void Grow();
};
