// How far the glyphs of a text rise above and fall below the baseline in an
// installed TrueType or OpenType face, as fractions of the face's cap height.
// The multiline-text entity sizes each laid-out line by the characters it
// really holds.
//
// The module keeps its own index of the font files on the system (family,
// bold and italic from the name and head tables), reads only the tables it
// needs (name, head, maxp, cmap, loca, glyf, OS/2) straight from the file
// bytes, and caches every answer by request, including "no such face". The
// index is built on the first request and not refreshed while the program
// runs. Every offset, length and count read from a font file is checked
// against the file before use: a truncated or hostile file is left out or
// answers "no bounds", never reads outside its bytes.
//
// Thread-safe: one lock (FontIndexLock) guards the index, the caches and the
// loaded fonts for the whole of a request.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TFontPath {
 public:
  std::string Path;
};

// One font file, read whole.
class TTTFBoundsFont {
 public:
  std::vector<std::uint8_t> Data;
  std::int32_t LocaOffset = 0;
  std::int32_t GlyfOffset = 0;
  std::int32_t GlyfLength = 0;
  bool LongLoca = false;
  std::int32_t NumGlyphs = 0;
  std::int32_t Cmap4Offset = 0;   // absolute offset of the format-4 subtable; 0 none
  std::int32_t Cmap12Offset = 0;  // absolute offset of the format-12 subtable; 0 none
  double CapHeight = 0.0;         // font units

  // Reads the file and its tables; false when it cannot be read or lacks a
  // table it needs, or when no cap height can be had.
  bool LoadFromFile(const std::string& Path);
  // The same on bytes in memory.
  bool LoadFromBytes(std::vector<std::uint8_t> Bytes);
  // The glyph of a code point; 0 when the font has none.
  std::uint32_t CharToGlyph(std::uint32_t CodePoint) const;
  // The glyph header's yMin and yMax; false for glyph 0, glyphs out of
  // range and empty glyphs.
  bool GlyphVerticalBounds(std::uint32_t Glyph, std::int16_t& YMin, std::int16_t& YMax) const;
  // Highest top and deepest depth of Text's glyphs over the cap height.
  void MeasureVerticalExtent(std::string_view Text, double& Ascent, double& Descent) const;

  // Big-endian readers: 0 when the bytes are not all inside Data.
  bool HasBytes(std::int64_t Offset, std::int64_t Count) const;
  std::uint16_t ReadU16(std::int64_t Offset) const;
  std::int16_t ReadS16(std::int64_t Offset) const;
  std::uint32_t ReadU32(std::int64_t Offset) const;
  // The table of that tag lying within Data.
  bool FindTable(std::string_view Tag, std::int32_t& Offset, std::int32_t& Length) const;
};

// Under FontIndexLock: the face of that family (the regular face when the
// requested style is not installed) measures Text. Ascent and Descent are 0
// and the result false when no face is found.
bool GetTextVerticalBounds(std::string_view FamilyName, bool Bold, bool Italic, std::string_view Text,
                           double& Ascent, double& Descent);
// The loaded face for a request, or nullptr; call only under FontIndexLock.
TTTFBoundsFont* GetBoundsFont(std::string_view FamilyName, bool Bold, bool Italic);
// Fills the index from the system's font folders; under FontIndexLock.
void BuildFontIndex();
// Indexes the ".ttf" and ".otf" files of Folder, and of its subfolders down
// to four levels below a root.
void ScanFontFolder(const std::string& Folder, std::int32_t Depth);
// "family|bold|italic" of a font file (family lower-cased); false when the
// file has no usable name and head tables.
bool ReadFontKey(const std::string& Path, std::string& Key);

extern std::mutex FontIndexLock;

namespace velmo {

// Largest font file read (bigger files are left out of the index).
inline constexpr std::int64_t MaxFontFileBytes = 64 * 1024 * 1024;

// Test seam: the root folders the index scans instead of the system's
// (empty: the system's); forgets the index and every cached answer.
void SetFontIndexRootsForTest(const std::vector<std::string>& Roots);
// The number of times the index was built (tests: a missing family is not
// looked up twice).
std::int32_t FontIndexBuildCount();

}  // namespace velmo
