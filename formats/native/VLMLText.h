// Native-format elements of the single-line text ("Text", also carrying
// attribute definitions) and the multiline text ("MText"), in the DOM form
// (block definitions, layouts, the clipboard), the streamed form (the
// top-level entities section) and their streamed readers.
//
// Text: the child InsertPt, the attributes text, fieldCode (when set),
// styleName, fontName, fontSize, height, rotation, bold, italic, hAlign and
// vAlign (the DOM form always, the streamed form when not 0), the child
// AlignPt (the DOM form always, the streamed form when an alignment is set),
// widthFactor and obliqueAngle (when not the default), visible="false",
// attribTag, attribMultiline="true", isAttribDef="true" with prompt and
// attribDefFlags, and generationFlags (when not 0: the backwards and
// upside-down bits of a mirrored text). Missing values read as the text's
// defaults, but height 1.
//
// MText: the child InsertPt, content, fieldCode (when set), styleName,
// fontName, textHeight, width, rotation, attachment (by name), lineSpacing,
// lineSpacingStyle="2" (when exact), definedHeight (when above 0), columns
// (the column text, when the text has columns), bold, italic, and with a
// background mask bgFill="true", bgColor, bgOffset. Content and field code
// are stored as they are, carriage returns dropped and line feeds left to
// the XML escaping, with textBreaks="lf" on the element; an element without
// that mark is an older one whose line feeds were stored as the two
// characters backslash and "n", which read back as line feeds. Missing
// values read as width 10 and line spacing 1.5.
//
// Readers never fail: absent or unreadable values give the defaults,
// alignment values are clamped, an unknown attachment name gives TopLeft.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLValues.h"

class TCADCanvas;

void WriteTextElement(pugi::xml_node Element, TCADText& Text);
std::unique_ptr<TCADText> ReadTextElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitTextElement(velmo::TVLMLTextWriter& Out, TCADText& Text);
std::unique_ptr<TCADText> StreamLoadText(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);

void WriteMTextElement(pugi::xml_node Element, TCADMText& MText);
std::unique_ptr<TCADMText> ReadMTextElement(pugi::xml_node Element, TCADCanvas* Canvas);
void EmitMTextElement(velmo::TVLMLTextWriter& Out, TCADMText& MText);
std::unique_ptr<TCADMText> StreamLoadMText(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas);

namespace velmo {
void ReadTextInto(pugi::xml_node Element, TCADText& Text);
void ReadMTextInto(pugi::xml_node Element, TCADMText& MText);
std::unique_ptr<TCADText> LoadText(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas);
std::unique_ptr<TCADMText> LoadMText(const TStartTag& S, TVLMLLines Lines, TCADCanvas* Canvas);
}  // namespace velmo
