#include "render/TTFGlyphBounds.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "render/Linetype.h"

std::mutex FontIndexLock;

namespace {

namespace fs = std::filesystem;

// Key "family|bold|italic" -> file; the first file found for a key wins.
std::unique_ptr<std::map<std::string, TFontPath>> FontIndex;
// File path -> loaded font (nullptr for a file that failed to load).
std::map<std::string, std::unique_ptr<TTTFBoundsFont>> LoadedBoundsFonts;
// Request key -> font or nullptr; not owning.
std::map<std::string, TTTFBoundsFont*> BoundsRequestCache;
std::vector<std::string> TestRoots;
std::int32_t BuildCount = 0;

// Reads at most velmo::MaxFontFileBytes of a regular file; false when it
// cannot be read or is larger.
bool ReadFontBytes(const std::string& Path, std::vector<std::uint8_t>& Out) {
  std::error_code ec;
  if (!fs::is_regular_file(Path, ec)) return false;
  const auto size = fs::file_size(Path, ec);
  if (ec || size > static_cast<std::uintmax_t>(velmo::MaxFontFileBytes)) return false;
  try {
    TFileStream stream(Path, TFileStream::fmOpenRead);
    Out.resize(static_cast<std::size_t>(size));
    std::int64_t got = 0;
    while (got < static_cast<std::int64_t>(size)) {
      const std::int64_t n = stream.Read(Out.data() + got, static_cast<std::int64_t>(size) - got);
      if (n <= 0) break;
      got += n;
    }
    Out.resize(static_cast<std::size_t>(got));
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

std::string LowerUtf8(std::string_view S) {
  // Family names are lower-cased for the key; non-ASCII letters keep their
  // case (font family names of the system are ASCII in practice).
  return velmo::AsciiLower(S);
}

std::string Utf16BeToUtf8(const std::uint8_t* P, std::size_t Bytes) {
  std::string out;
  for (std::size_t i = 0; i + 1 < Bytes; i += 2) {
    std::uint32_t c = (P[i] << 8) | P[i + 1];
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < Bytes) {
      const std::uint32_t lo = (P[i + 2] << 8) | P[i + 3];
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The code point at I of a UTF-8 text; I moves past it (one byte for an
// invalid lead).
std::uint32_t NextCodePoint(std::string_view S, std::size_t& I) {
  const auto b0 = static_cast<std::uint8_t>(S[I]);
  std::size_t len = b0 >= 0xF0 && b0 <= 0xF7 ? 4 : b0 >= 0xE0 ? (b0 <= 0xEF ? 3 : 0) : b0 >= 0xC0 ? 2 : 1;
  if (len == 0 || I + len > S.size()) {
    ++I;
    return b0;
  }
  std::uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(S[I + k]);
    if ((b & 0xC0) != 0x80) {
      ++I;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  I += len;
  return cp;
}

}  // namespace

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------

bool TTTFBoundsFont::HasBytes(std::int64_t Offset, std::int64_t Count) const {
  return Offset >= 0 && Count >= 0 && Offset <= static_cast<std::int64_t>(Data.size()) &&
         Count <= static_cast<std::int64_t>(Data.size()) - Offset;
}

std::uint16_t TTTFBoundsFont::ReadU16(std::int64_t Offset) const {
  if (!HasBytes(Offset, 2)) return 0;
  return static_cast<std::uint16_t>((Data[static_cast<std::size_t>(Offset)] << 8) |
                                    Data[static_cast<std::size_t>(Offset) + 1]);
}

std::int16_t TTTFBoundsFont::ReadS16(std::int64_t Offset) const { return static_cast<std::int16_t>(ReadU16(Offset)); }

std::uint32_t TTTFBoundsFont::ReadU32(std::int64_t Offset) const {
  if (!HasBytes(Offset, 4)) return 0;
  return (static_cast<std::uint32_t>(ReadU16(Offset)) << 16) | ReadU16(Offset + 2);
}

bool TTTFBoundsFont::FindTable(std::string_view Tag, std::int32_t& Offset, std::int32_t& Length) const {
  Offset = 0;
  Length = 0;
  const std::uint16_t count = ReadU16(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int64_t rec = 12 + 16 * static_cast<std::int64_t>(i);
    if (!HasBytes(rec, 16)) return false;
    if (std::equal(Tag.begin(), Tag.end(), Data.begin() + rec)) {
      const std::uint32_t off = ReadU32(rec + 8);
      const std::uint32_t len = ReadU32(rec + 12);
      if (!HasBytes(off, len) || off > 0x7FFFFFFF || len > 0x7FFFFFFF) return false;
      Offset = static_cast<std::int32_t>(off);
      Length = static_cast<std::int32_t>(len);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

bool TTTFBoundsFont::LoadFromFile(const std::string& Path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFontBytes(Path, bytes)) return false;
  return LoadFromBytes(std::move(bytes));
}

bool TTTFBoundsFont::LoadFromBytes(std::vector<std::uint8_t> Bytes) {
  Data = std::move(Bytes);
  std::int32_t head = 0, headLen = 0, maxp = 0, maxpLen = 0, cmap = 0, cmapLen = 0, locaLen = 0;
  if (!FindTable("head", head, headLen) || headLen <= 53) return false;
  if (!FindTable("maxp", maxp, maxpLen) || maxpLen <= 5) return false;
  if (!FindTable("cmap", cmap, cmapLen)) return false;
  if (!FindTable("loca", LocaOffset, locaLen)) return false;
  if (!FindTable("glyf", GlyfOffset, GlyfLength)) return false;
  LongLoca = ReadS16(head + 50) == 1;
  NumGlyphs = ReadU16(maxp + 4);
  // Glyphs beyond the loca table are not there.
  const std::int32_t locaGlyphs = LongLoca ? locaLen / 4 - 1 : locaLen / 2 - 1;
  NumGlyphs = std::max(0, std::min(NumGlyphs, locaGlyphs));
  Cmap4Offset = 0;
  Cmap12Offset = 0;
  const std::uint16_t subtables = ReadU16(cmap + 2);
  for (std::uint32_t i = 0; i < subtables; ++i) {
    const std::int64_t rec = cmap + 4 + 8 * static_cast<std::int64_t>(i);
    if (rec + 8 > static_cast<std::int64_t>(cmap) + cmapLen || !HasBytes(rec, 8)) break;
    const std::uint16_t platform = ReadU16(rec);
    const std::uint16_t encoding = ReadU16(rec + 2);
    const std::int64_t sub = static_cast<std::int64_t>(cmap) + ReadU32(rec + 4);
    if (!HasBytes(sub, 2) || sub > 0x7FFFFFFF) continue;
    const std::uint16_t format = ReadU16(sub);
    if (platform == 3 && (encoding == 1 || encoding == 0) && format == 4) {
      if (Cmap4Offset == 0) Cmap4Offset = static_cast<std::int32_t>(sub);
    } else if (platform == 3 && encoding == 10 && format == 12) {
      Cmap12Offset = static_cast<std::int32_t>(sub);
    } else if (platform == 0 && format == 4) {
      if (Cmap4Offset == 0) Cmap4Offset = static_cast<std::int32_t>(sub);
    }
  }
  if (Cmap4Offset == 0 && Cmap12Offset == 0) return false;
  CapHeight = 0.0;
  std::int16_t yMin = 0, yMax = 0;
  std::int32_t os2 = 0, os2Len = 0;
  if (GlyphVerticalBounds(CharToGlyph('H'), yMin, yMax) && yMax > 0)
    CapHeight = yMax;
  else if (FindTable("OS/2", os2, os2Len) && os2Len > 89 && ReadU16(os2) > 1 && ReadS16(os2 + 88) > 0)
    CapHeight = ReadS16(os2 + 88);
  else
    CapHeight = ReadU16(head + 18) * 0.7;
  return CapHeight > 0;
}

std::uint32_t TTTFBoundsFont::CharToGlyph(std::uint32_t CodePoint) const {
  if (Cmap4Offset != 0 && CodePoint <= 0xFFFF) {
    const std::int64_t t = Cmap4Offset;
    const std::uint16_t segX2 = ReadU16(t + 6);
    for (std::uint32_t i = 0; i < segX2 / 2u; ++i) {
      const std::uint16_t endCode = ReadU16(t + 14 + 2 * i);
      if (endCode < CodePoint) continue;
      const std::uint16_t startCode = ReadU16(t + 16 + segX2 + 2 * i);
      if (startCode > CodePoint) return 0;
      const std::int16_t delta = ReadS16(t + 16 + 2 * segX2 + 2 * i);
      const std::int64_t rangeField = t + 16 + 3 * segX2 + 2 * i;
      const std::uint16_t rangeOffset = ReadU16(rangeField);
      if (rangeOffset == 0) return (CodePoint + static_cast<std::uint32_t>(delta)) & 0xFFFF;
      const std::uint16_t entry = ReadU16(rangeField + rangeOffset + 2 * (CodePoint - startCode));
      return entry == 0 ? 0 : (entry + static_cast<std::uint32_t>(delta)) & 0xFFFF;
    }
    return 0;
  }
  if (Cmap12Offset != 0) {
    const std::int64_t t = Cmap12Offset;
    const std::uint32_t groups = ReadU32(t + 12);
    for (std::uint32_t i = 0; i < groups; ++i) {
      const std::int64_t g = t + 16 + 12 * static_cast<std::int64_t>(i);
      if (!HasBytes(g, 12)) break;
      const std::uint32_t start = ReadU32(g);
      const std::uint32_t end = ReadU32(g + 4);
      if (CodePoint >= start && CodePoint <= end) return ReadU32(g + 8) + CodePoint - start;
    }
  }
  return 0;
}

bool TTTFBoundsFont::GlyphVerticalBounds(std::uint32_t Glyph, std::int16_t& YMin, std::int16_t& YMax) const {
  YMin = 0;
  YMax = 0;
  if (Glyph == 0 || Glyph >= static_cast<std::uint32_t>(NumGlyphs)) return false;
  std::int64_t start = 0, end = 0;
  if (LongLoca) {
    start = ReadU32(LocaOffset + 4 * static_cast<std::int64_t>(Glyph));
    end = ReadU32(LocaOffset + 4 * static_cast<std::int64_t>(Glyph) + 4);
  } else {
    start = ReadU16(LocaOffset + 2 * static_cast<std::int64_t>(Glyph)) * 2;
    end = ReadU16(LocaOffset + 2 * static_cast<std::int64_t>(Glyph) + 2) * 2;
  }
  if (start >= end || GlyfLength < start + 10) return false;
  YMin = ReadS16(GlyfOffset + start + 4);
  YMax = ReadS16(GlyfOffset + start + 8);
  return true;
}

void TTTFBoundsFont::MeasureVerticalExtent(std::string_view Text, double& Ascent, double& Descent) const {
  double top = 0.0;
  double depth = 0.0;
  for (std::size_t i = 0; i < Text.size();) {
    std::int16_t yMin = 0, yMax = 0;
    if (GlyphVerticalBounds(CharToGlyph(NextCodePoint(Text, i)), yMin, yMax)) {
      top = std::max<double>(top, yMax);
      depth = std::max<double>(depth, -yMin);
    }
  }
  Ascent = CapHeight > 0 ? top / CapHeight : 0.0;
  Descent = CapHeight > 0 ? depth / CapHeight : 0.0;
}

// ---------------------------------------------------------------------------
// The index
// ---------------------------------------------------------------------------

bool ReadFontKey(const std::string& Path, std::string& Key) {
  Key.clear();
  TTTFBoundsFont f;
  if (!ReadFontBytes(Path, f.Data)) return false;
  if (f.Data.size() < 12) return false;
  const std::uint16_t numTables = f.ReadU16(4);
  if (numTables < 1 || numTables > 200 || !f.HasBytes(12, 16 * static_cast<std::int64_t>(numTables)))
    return false;
  std::int32_t name = 0, nameLen = 0, head = 0, headLen = 0;
  if (!f.FindTable("name", name, nameLen) || nameLen < 6 || nameLen > 0x100000) return false;
  if (!f.FindTable("head", head, headLen) || headLen < 54) return false;
  const std::uint16_t macStyle = f.ReadU16(head + 44);
  const int bold = macStyle & 1;
  const int italic = (macStyle >> 1) & 1;
  const std::uint16_t count = f.ReadU16(name + 2);
  const std::int64_t storage = name + static_cast<std::int64_t>(f.ReadU16(name + 4));
  std::string windows, mac;
  bool haveWindows = false, haveMac = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int64_t rec = name + 6 + 12 * static_cast<std::int64_t>(i);
    if (rec + 12 > static_cast<std::int64_t>(name) + nameLen) break;
    if (f.ReadU16(rec + 6) != 1) continue;
    const std::uint16_t platform = f.ReadU16(rec);
    const std::uint16_t encoding = f.ReadU16(rec + 2);
    const std::uint16_t len = f.ReadU16(rec + 8);
    const std::int64_t at = storage + f.ReadU16(rec + 10);
    if (at < name || at + len > static_cast<std::int64_t>(name) + nameLen || !f.HasBytes(at, len)) continue;
    const std::uint8_t* p = f.Data.data() + at;
    if (platform == 3 && (encoding == 0 || encoding == 1) && !haveWindows) {
      windows = Utf16BeToUtf8(p, len);
      haveWindows = true;
    } else if (platform == 1 && !haveMac) {
      mac.assign(reinterpret_cast<const char*>(p), len);
      haveMac = true;
    }
  }
  const std::string family = haveWindows ? windows : mac;
  if (!haveWindows && !haveMac) return false;
  Key = LowerUtf8(family) + "|" + std::to_string(bold) + "|" + std::to_string(italic);
  return true;
}

void ScanFontFolder(const std::string& Folder, std::int32_t Depth) {
  std::error_code ec;
  if (Folder.empty() || !fs::is_directory(Folder, ec) || !FontIndex) return;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    const std::string path = it->path().string();
    if (it->is_directory(e2)) {
      if (Depth < 4) ScanFontFolder(path, Depth + 1);
      continue;
    }
    const std::string ext = velmo::AsciiLower(it->path().extension().string());
    if (ext != ".ttf" && ext != ".otf") continue;
    std::string key;
    if (ReadFontKey(path, key) && !FontIndex->count(key)) (*FontIndex)[key] = TFontPath{path};
  }
}

void BuildFontIndex() {
  FontIndex = std::make_unique<std::map<std::string, TFontPath>>();
  ++BuildCount;
  std::vector<std::string> roots = TestRoots;
  if (roots.empty()) {
    roots = {"/usr/share/fonts", "/usr/local/share/fonts", "/Library/Fonts", "/System/Library/Fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
      roots.push_back(std::string(home) + "/.fonts");
      roots.push_back(std::string(home) + "/.local/share/fonts");
      roots.push_back(std::string(home) + "/Library/Fonts");
    }
    const std::string app = velmo::ProgramFolder();
    if (!app.empty()) roots.push_back(app + "resources/fonts");
  }
  for (const std::string& r : roots) ScanFontFolder(r, 0);
}

TTTFBoundsFont* GetBoundsFont(std::string_view FamilyName, bool Bold, bool Italic) {
  const std::string n = LowerUtf8(velmo::TrimView(FamilyName));
  if (n.empty()) return nullptr;
  const std::string request = n + "|" + (Bold ? "1" : "0") + "|" + (Italic ? "1" : "0");
  if (const auto it = BoundsRequestCache.find(request); it != BoundsRequestCache.end()) return it->second;
  if (!FontIndex) BuildFontIndex();
  auto found = FontIndex->find(request);
  if (found == FontIndex->end()) found = FontIndex->find(n + "|0|0");
  if (found == FontIndex->end()) {
    BoundsRequestCache[request] = nullptr;
    return nullptr;
  }
  const std::string& path = found->second.Path;
  TTTFBoundsFont* font = nullptr;
  if (const auto loaded = LoadedBoundsFonts.find(path); loaded != LoadedBoundsFonts.end()) {
    font = loaded->second.get();
  } else {
    auto f = std::make_unique<TTTFBoundsFont>();
    if (!f->LoadFromFile(path)) f.reset();
    font = f.get();
    LoadedBoundsFonts[path] = std::move(f);
  }
  BoundsRequestCache[request] = font;
  return font;
}

bool GetTextVerticalBounds(std::string_view FamilyName, bool Bold, bool Italic, std::string_view Text,
                           double& Ascent, double& Descent) {
  std::lock_guard<std::mutex> lock(FontIndexLock);
  Ascent = 0.0;
  Descent = 0.0;
  TTTFBoundsFont* font = GetBoundsFont(FamilyName, Bold, Italic);
  if (!font) return false;
  font->MeasureVerticalExtent(Text, Ascent, Descent);
  return true;
}

namespace velmo {

void SetFontIndexRootsForTest(const std::vector<std::string>& Roots) {
  std::lock_guard<std::mutex> lock(FontIndexLock);
  TestRoots = Roots;
  FontIndex.reset();
  BoundsRequestCache.clear();
  LoadedBoundsFonts.clear();
}

std::int32_t FontIndexBuildCount() {
  std::lock_guard<std::mutex> lock(FontIndexLock);
  return BuildCount;
}

}  // namespace velmo
