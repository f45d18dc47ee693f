// Multiline text: its inline format codes turned into formatting runs, and
// the runs laid out in lines.
//
// A multiline text stores its content as one string in the DXF MTEXT
// notation: backslash codes each ended by ";" (\H2x; a relative height,
// \Farial|b1|i0; a font with bold and italic, \C1; a colour index, \S1/2; a
// stacked fraction, \P a paragraph break, \pxi-1,l2,t4; paragraph
// properties ...), braces that scope formatting, "%%d" "%%p" "%%c" for the
// degree, plus-minus and diameter signs and caret control characters.
// ParseMTextRuns turns such a string into a flat array of runs (text, tab,
// paragraph break, stacked fraction), each carrying its whole character
// format and paragraph state; StripMTextCodes gives the plain text.
//
// LayoutMTextRuns places runs into lines for display: it measures every
// word in pixels with the run's font (an SHX font of the font cache, or a
// TrueType face measured by the render context it is given), wraps at a
// width, resolves tab stops, sizes stacked fractions and carries paragraph
// indents and spacing into each line. Two substitution tables choose the
// installed TrueType family for a requested family (SubstituteFontName) and
// for an SHX font (SHXFontToTrueType).
//
// Nothing here raises on malformed text: unknown codes are dropped, numbers
// that do not parse take defaults, unbalanced braces are ignored. Numbers in
// codes use "." whatever the locale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/CADRenderContext.h"

struct TMTextTabStop {
  double Position = 0.0;  // drawing units
  char Alignment = 'l';   // 'l', 'c', 'r' or 'd'
  friend bool operator==(const TMTextTabStop&, const TMTextTabStop&) = default;
};
using TMTextTabStopArray = std::vector<TMTextTabStop>;

// Paragraph formatting in drawing units; a default record means none.
struct TMTextParaProps {
  double FirstIndent = 0.0;  // i
  double LeftIndent = 0.0;   // l
  double RightIndent = 0.0;  // r
  double SpaceBefore = 0.0;  // b
  double SpaceAfter = 0.0;   // a
  char LineSpacingKind = 0;  // 0 none, 'a' at least, 'e' exactly, 'm' multiple
  double LineSpacing = 0.0;  // a distance, or a multiple for 'm'
  TMTextTabStopArray Tabs;
  friend bool operator==(const TMTextParaProps&, const TMTextParaProps&) = default;
};

// Run kinds.
inline constexpr std::int32_t mrkText = 0;
inline constexpr std::int32_t mrkParagraph = 1;
inline constexpr std::int32_t mrkTab = 2;
inline constexpr std::int32_t mrkStack = 3;

// One formatting run. Colour 0x20000000 means no colour code is in force.
struct TMTextRun {
  std::int32_t Kind = mrkText;
  std::string Text;      // UTF-8
  std::string FontName;  // a TrueType family or an SHX file; empty: the entity's font
  bool Bold = false;
  bool Italic = false;
  double Height = 0.0;  // drawing units
  std::int32_t Color = 0;
  double WidthFactor = 0.0;
  bool Underline = false;
  bool Overline = false;
  bool Strike = false;
  std::int32_t Alignment = 0;  // -1 default, 0 left, 1 centre, 2 right, 3 justified, 4 distributed
  std::string StackTop;
  std::string StackBottom;
  char StackType = 0;  // '/', '#' or '^'
  TMTextParaProps ParaProps;
  double Oblique = 0.0;   // degrees
  double Tracking = 0.0;  // character spacing factor
  bool ColumnBreak = false;
};
using TMTextRunArray = std::vector<TMTextRun>;

inline constexpr std::int32_t MTextNoColor = 0x20000000;

// The runs of Text. DefaultHeight is the entity's text height;
// DefaultWidthFactor is used when above 0, else 1.
void ParseMTextRuns(TMTextRunArray& Runs, std::string_view Text, double DefaultHeight, double DefaultWidthFactor);
// Text without its codes: braces dropped, \P as a line feed, \S's argument
// with "#" and "^" as "/", escaped characters unescaped. "%%" sequences and
// carets are kept.
std::string StripMTextCodes(std::string_view Text);
// Applies one paragraph-properties argument (between "\p" and ";").
void ParseParaProps(std::string_view Arg, TMTextParaProps& Props, std::int32_t& Alignment, double HeightFactor);
// ParseParaProps on every "\p...;" of Text in order, up to the first "\p"
// without a ";".
void ParseAllParaProps(std::string_view Text, TMTextParaProps& Props, std::int32_t& Alignment,
                       double HeightFactor);
// The standard UTF-8 encoding of a code point.
std::string EncodeUTF8Char(std::uint32_t CodePoint);

// --- Line layout -----------------------------------------------------------------

struct TMTextLayoutRun {
  std::string Text;  // empty for tabs and stacks
  std::string FontName;
  bool Bold = false;
  bool Italic = false;
  std::int32_t Height = 0;  // pixels
  std::int32_t Color = 0;
  bool Underline = false;
  bool Overline = false;
  bool Strike = false;
  std::int32_t Width = 0;  // pixels
  double WidthFactor = 1.0;
  std::string StackTop;
  std::string StackBottom;
  char StackType = 0;  // 0 for runs that are not stacks
  std::int32_t StackTopWidth = 0;
  std::int32_t StackBottomWidth = 0;
  std::int32_t StackGap = 0;
  double Oblique = 0.0;
  double Tracking = 1.0;
  // Index of the run's first character in the whole text (every character,
  // and one for each tab, stack and paragraph break).
  std::int32_t FirstChar = 0;
  std::int32_t CharCount = 0;
};
using TMTextLayoutRunArray = std::vector<TMTextLayoutRun>;

struct TMTextLayoutLine {
  TMTextLayoutRunArray Runs;
  std::int32_t RunCount = 0;
  std::int32_t Width = 0;   // sum of the run widths, pixels
  std::int32_t Height = 0;  // largest run pixel height
  std::int32_t Alignment = 0;
  std::int32_t LeftIndent = 0;
  std::int32_t RightIndent = 0;
  double SpaceBefore = 0.0;
  double SpaceAfter = 0.0;
  char LineSpacingKind = 0;
  double LineSpacing = 0.0;
  double LineSpacingPixels = 0.0;
  bool ParagraphEnd = false;
  double LineHeight = 0.0;
  bool ColumnBreak = false;
  std::int32_t CharCount = 0;
  std::int32_t FirstChar = 0;
};
using TMTextLayoutLineArray = std::vector<TMTextLayoutLine>;

// Lays Runs out in lines. Canvas measures TrueType text (its font is
// changed); WrapWidth in pixels, 0 or less for no wrapping; Scale in pixels
// per drawing unit. A word wider than the line is placed alone and
// overflows.
void LayoutMTextRuns(TMTextLayoutLineArray& Lines, const TMTextRunArray& Runs, TCADRenderContext& Canvas,
                     std::int32_t WrapWidth, double Scale, const std::string& DefaultFontName, bool DefaultBold,
                     bool DefaultItalic, std::int32_t DefaultPixelHeight, std::int32_t DefaultAlignment);

// The installed TrueType family used for a requested family.
std::string SubstituteFontName(std::string_view Name);
// The TrueType family used in place of an SHX font.
std::string SHXFontToTrueType(std::string_view Name);
// The font height (negative: character height) for a wanted pixel size:
// -max(1, round(Size / 0.72)).
std::int32_t FontPointsToHeight(std::int32_t Size);

namespace velmo {

// A render context that measures text off screen (the column split of a
// multiline text for exchange output lays the text out with it). The user
// interface sets the hook to a context over a platform canvas, so the split
// measures as the views draw; unset, MakeOffscreenTextContext gives a context
// that estimates every character as 0.55 font heights wide.
extern std::function<std::unique_ptr<TCADRenderContext>()> OffscreenTextContextHook;
std::unique_ptr<TCADRenderContext> MakeOffscreenTextContext();

}  // namespace velmo
