// The style-table sections of a native drawing document's head: one element
// per style library, a direct child of the document element, its items
// direct children of it. A reader takes the first direct child of the exact
// section name and, of that, every direct child of the exact item name;
// everything else is skipped, absent or unreadable attributes take their
// defaults, and nothing in a section makes a reader fail. A writer whose
// library the drawing lacks writes nothing, a reader whose library is
// missing does nothing. A layout's paper canvas reads and writes the model
// canvas's text styles (TCADCanvas::GetTextStyleLibrary).
//
// Text styles: `TextStyles`, always written, with one `TextStyle` per style
// in library order: name, description, fontName, height, widthFactor,
// oblique, bold and italic ("True"/"False"), backwards, upsideDown, vertical,
// annotative and matchOrientation (these two only when true), isSHX. The
// reader replaces the library: emptied, then one style per item in file
// order (a name repeated gives a second style of that name; an absent or
// empty name reads as "Standard"); a document without the section, or a
// section without items, leaves the five built-in styles.
//
// Line weights of style items are stored as integers. Sections written with
// lineweightUnit="100mm" hold hundredths of a millimetre; older sections
// held pixel widths. Sections that carry line weights read them through
// ReadSectionLineweight with the flag of SectionUsesLegacyLineweights.
#pragma once

#include <cstdint>
#include <pugixml.hpp>

class TCADCanvas;

void WriteTextStylesSection(pugi::xml_node Root, TCADCanvas& Canvas);
void ReadTextStylesSection(pugi::xml_node Root, TCADCanvas& Canvas);

// True when the section's own lineweightUnit attribute is absent or is not
// exactly "100mm" (the document element's attribute plays no part).
bool SectionUsesLegacyLineweights(pugi::xml_node Section);
// The line weight of the attribute in hundredths of a millimetre, or a
// negative code (ByLayer, ByBlock, Default) as stored. Legacy: the stored
// integer (DefaultPixels when absent) is a pixel width, turned into the
// standard weight drawn that wide. Otherwise the integer is taken in
// hundredths of a millimetre (the weight of DefaultPixels when absent) and a
// value of 0 or more is snapped to the nearest standard weight.
std::int32_t ReadSectionLineweight(pugi::xml_node Element, const char* Name, std::int32_t DefaultPixels,
                                   bool Legacy);
