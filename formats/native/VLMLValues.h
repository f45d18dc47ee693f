// Value codecs of the native XML drawing format (".vlxml"): the one place
// where the spelling of attribute values is fixed.
//
// Entities travel in two forms that must read back alike:
//  - the DOM form, an `Entity` element in a pugixml document tree (block
//    definitions, paper-space entities of layouts, the clipboard); pugixml
//    serialises it and chooses the escaping;
//  - the streamed form, written line by line straight into the output file
//    (the top-level entities of a document): every start tag with all its
//    attributes on one line, children on lines of their own, nothing
//    indented, and no raw line break inside a value (XmlEscapeText).
//
// Numbers differ between the forms: the DOM form keeps 15 significant digits
// and uses exponents ("1E-6"), the streamed form the shortest fixed text that
// reads back as the same number, never with an exponent (StreamFloatText).
// Integers, Booleans, colours, enumeration names and point children are
// spelled alike in both. Everything goes through core/NumberText.h or the
// standard conversions beneath it, so the process locale never reaches a
// file.
//
// Readers never fail: a missing, empty or unreadable attribute reads as the
// default the caller passes.
//
// The state that belongs to one load or save (the legacy line-width flag,
// the document's folder) lives in a TVLMLContext that the document, clipboard
// and layout code create and hand down; there is no module-wide state.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "render/GeometryStyle.h"

class TDrawObject;
class TStream;

namespace velmo {

// The number format of the native format: "." as decimal separator, no
// thousands separator (NUL). The formatter of core/NumberText.h writes
// exactly this whatever the locale; the record documents it for the callers
// that hand the settings on.
struct TVLMLFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = '\0';
};

// The state of one document or clipboard being written or read. The document
// writer and loader, the clipboard writer and reader and the layout-template
// copier each make one and pass it to every codec they call.
class TVLMLContext {
 public:
  TVLMLFormatSettings VLMLFormatSettings;
  // Set while reading a document or clipboard whose root element does not
  // carry lineweightUnit="100mm": line widths 1..21 are then tenths of a
  // millimetre (NormalizeReadLineWidth).
  bool LegacyLineWidths = false;
  // The folder of the document being written or read, with a trailing "/";
  // empty when none (image and underlay paths are made relative to it).
  std::string NativeDocumentFolder;

  // Resets the number format to the invariant one.
  void InitVLMLFormatSettings() { VLMLFormatSettings = TVLMLFormatSettings{}; }
  // NativeDocumentFolder := the folder of the absolute form of FileName plus "/".
  void RecordDocumentFolder(std::string_view FileName);
  // LegacyLineWidths := the root's lineweightUnit is not exactly "100mm"
  // (an absent attribute counts as not "100mm").
  void SetLegacyLineWidthsFromRoot(pugi::xml_node Root);
};

// Buffered text output of the streamed writers. Text is collected and passed
// to the stream in large pieces; Flush hands over the rest. A stream that
// does not take every byte raises EWriteError (from Write or Flush). Text
// that was never flushed is dropped when the writer goes away, so a failed
// save never looks complete.
class TVLMLTextWriter {
 public:
  explicit TVLMLTextWriter(TStream& Dest) : dest_(Dest) {}
  TVLMLTextWriter(const TVLMLTextWriter&) = delete;
  TVLMLTextWriter& operator=(const TVLMLTextWriter&) = delete;

  void Write(std::string_view Text);
  // Text followed by a line feed.
  void WriteLine(std::string_view Text);
  void Flush();

 private:
  TStream& dest_;
  std::string buf_;
};

// Appends one streamed attribute: a blank, Name, "=" and Value in double
// quotes. Value is written as given (numbers already formatted, free texts
// already escaped).
void StreamAppendAttr(std::string& Line, std::string_view Name, std::string_view Value);

// The DOM number text: general format, 15 significant digits, "." as
// separator, exponent when the decimal exponent is below -5 or above 14
// ("1E-6", "1.5E-7", "1E15").
std::string DomFloatText(double Value);

// Marker attribute of elements whose multi-line texts are stored with real
// line feeds (see UnfoldTextLineBreaks).
inline constexpr const char* TextLineBreaksAttr = "textBreaks";
inline constexpr const char* TextLineBreaksRaw = "lf";

// Older files store the line feeds of a multi-line text as the two
// characters backslash and "n"; a backslash-"n" that the text held itself
// was then indistinguishable from a line break. New files keep the text as
// it is (its line feeds escaped by the XML layer) and mark the element with
// textBreaks="lf", which older readers ignore.
// Raw: the text unchanged. Otherwise every backslash-"n" pair becomes a line
// feed (the reading of older files).
std::string UnfoldTextLineBreaks(std::string_view Stored, bool Raw);
// Text as the multi-line texts of new files store it: carriage returns
// dropped, everything else kept.
std::string DropCarriageReturns(std::string_view Text);

// The text-to-Boolean conversion some attributes are read with: "true" or
// "false" in any letter case, or a decimal number (true when not 0); Default
// for anything else.
bool TextToBoolDef(std::string_view Text, bool Default);

}  // namespace velmo

// ---------------------------------------------------------------------------
// DOM setters and getters
// ---------------------------------------------------------------------------

// Sets or replaces the attribute; also when Text is empty. Characters XML
// cannot hold are replaced (XmlSafeText).
void DomSetAttr(pugi::xml_node Element, const char* Name, std::string_view Text);
void DomSetFloat(pugi::xml_node Element, const char* Name, double Value);
void DomSetInt(pugi::xml_node Element, const char* Name, std::int64_t Value);
void DomSetBool(pugi::xml_node Element, const char* Name, bool Value);

// The attribute's text; Default when it is absent or empty.
std::string DomGetAttr(pugi::xml_node Element, const char* Name, std::string_view Default);
// Blanks around the number are ignored, "." is the only separator, an
// exponent is accepted. Default when absent, empty or not a number.
double DomGetFloat(pugi::xml_node Element, const char* Name, double Default);
// A decimal 32-bit integer (blanks around it ignored); Default otherwise.
std::int32_t DomGetInt(pugi::xml_node Element, const char* Name, std::int32_t Default);
// A decimal 64-bit integer (blanks around it ignored); Default otherwise.
std::int64_t DomGetInt64(pugi::xml_node Element, const char* Name, std::int64_t Default);
// "true" / "false" in any letter case; Default for anything else (blanks are
// not trimmed, digits are not Booleans).
bool DomGetBool(pugi::xml_node Element, const char* Name, bool Default);

// ---------------------------------------------------------------------------
// Colours, line widths, enumerations
// ---------------------------------------------------------------------------

// "ByLayer" (0x1000000), "ByBlock" (0x2000000), "None" (0x1FFFFFFF), else
// the low 24 bits as six upper-case hex digits, red first ("FF0000" is red).
std::string ColorToAttrText(std::int32_t Color);
// The three keywords in any letter case; six characters read as three hex
// pairs red, green, blue (a pair that is not hex gives 0); anything else 0.
std::int32_t ColorFromAttrText(std::string_view Text);

// With the context's LegacyLineWidths, 1..21 is multiplied by 10; then the
// value is snapped to the standard lineweights (negative codes stay).
std::int32_t NormalizeReadLineWidth(const velmo::TVLMLContext& Ctx, std::int32_t Value);

// Writers: the table's name of a value (a value outside the table gives the
// name of ordinal 0).
std::string LineTypeToName(TLineType Value);
std::string PointStyleToName(TPointStyle Value);
std::string GridStyleToName(TGridStyle Value);
std::string ViewPlaneToName(TViewPlane Value);
std::string VPClipModeToName(TVPClipMode Value);
std::string GridLineStyleToName(TGridLineStyle Value);
std::string VPBorderStyleToName(TVPBorderStyle Value);
std::string VPCoordModeToName(TVPCoordMode Value);
std::string VPLabelPosToName(TVPLabelPos Value);
// The arrow head style, paper size and layout orientation are ordinals here
// (asOpen 0, asFilled 1; psA0 0 .. psA4 4, psCustom 5; loPortrait 0,
// loLandscape 1) until their entity and layout classes exist.
std::string ArrowStyleToName(std::int32_t Value);
std::string PaperSizeToName(std::int32_t Value);
std::string LayoutOrientationToName(std::int32_t Value);

// Readers: the first name of the table equal to Text ignoring ASCII case,
// then the extra names; the table's fallback for anything else.
TLineType LineTypeFromName(std::string_view Text);              // fallback ByLayer
TPointStyle PointStyleFromName(std::string_view Text);          // Circle/Square/Triangle; fallback Dot
TGridStyle GridStyleFromName(std::string_view Text);            // fallback Lines
TViewPlane ViewPlaneFromName(std::string_view Text);            // fallback XY
TVPClipMode VPClipModeFromName(std::string_view Text);          // fallback Rectangle
TGridLineStyle GridLineStyleFromName(std::string_view Text);    // DashDot/DashDotDot; fallback Dot
TVPBorderStyle VPBorderStyleFromName(std::string_view Text);    // fallback None
TVPCoordMode VPCoordModeFromName(std::string_view Text);        // fallback World
TVPLabelPos VPLabelPosFromName(std::string_view Text);          // fallback Below
std::int32_t ArrowStyleFromName(std::string_view Text);         // fallback Open (0)
std::int32_t PaperSizeFromName(std::string_view Text);          // fallback A3 (3)
std::int32_t LayoutOrientationFromName(std::string_view Text);  // fallback Portrait (0)

// The set bits' names in bit order joined by "," ("" for the empty set).
std::string OsnapTypesToText(TOsnapTypes Set);
// Items split at ",", blanks around them and enclosing double quotes
// removed, compared ignoring ASCII case; unknown items are ignored.
TOsnapTypes OsnapTypesFromText(std::string_view Text);

// ---------------------------------------------------------------------------
// Points and children, DOM form
// ---------------------------------------------------------------------------

// Appends an element Name with x, y, z (DOM number text) to Parent.
void DomWritePointChild(pugi::xml_node Parent, const char* Name, const TPoint3D& Point);
// x, y, z with default 0 each.
TPoint3D DomReadPointAttrs(pugi::xml_node Element);
// The first direct child element named exactly Name; a null node when none.
pugi::xml_node DomFindChild(pugi::xml_node Parent, const char* Name);
// (0, 0, 0) when there is no such child.
TPoint3D DomReadPointChild(pugi::xml_node Parent, const char* Name);

// Appends a "Points" child with one "P" (x, y, z and, with Bulges, b) per
// vertex. b is the bulge of the segment starting at the vertex for the
// classes that carry bulges, 0 for the others.
void DomWritePoints(pugi::xml_node Element, TDrawObject& Entity, bool Bulges);
// The first "Points" child: each direct child named exactly "P" appends a
// vertex; with Bulges its "b" (default 0) becomes that vertex's bulge on the
// classes that carry bulges. No "Points" child: nothing.
void DomReadPoints(pugi::xml_node Element, TDrawObject& Entity, bool Bulges);

// ---------------------------------------------------------------------------
// Streamed form
// ---------------------------------------------------------------------------

// Whether XML 1.0 can hold Text as it is: well-formed UTF-8 of characters
// that XML allows (tab, line feed, carriage return, U+0020 and above, without
// the surrogates, U+FFFE and U+FFFF).
bool IsXmlSafeText(std::string_view Text);
// Text with every character XML 1.0 cannot hold (other control characters,
// bytes that are not part of well-formed UTF-8, U+FFFE, U+FFFF) replaced by
// U+FFFD, so that a name or text never makes a saved document unreadable.
std::string XmlSafeText(std::string_view Text);

// "0" for zero (either sign); otherwise the shortest fixed notation that
// reads back as exactly the same double ("0.3333333333333333", "0.00000015",
// "1000000000000000"), never an exponent, so a drawing reopens with the very
// numbers it was saved with.
std::string StreamFloatText(double Value);
// Quotation mark, ampersand, less-than, greater-than, tab, LF and CR become
// "&quot;", "&amp;", "&lt;", "&gt;", "&#x9;", "&#xA;", "&#xD;"; characters XML
// cannot hold become U+FFFD (XmlSafeText); every other byte is copied.
std::string XmlEscapeText(std::string_view Text);

// One line `<Name x="…" y="…" z="…"/>`, numbers in StreamFloatText.
void StreamWritePointChild(velmo::TVLMLTextWriter& Out, std::string_view Name, const TPoint3D& Point);
// "<Points>", one `<P x=… y=… z=…/>` line per vertex (with ` b="…"` when
// Bulges), "</Points>".
void StreamWritePointList(velmo::TVLMLTextWriter& Out, TDrawObject& Entity, bool Bulges);
