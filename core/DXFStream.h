// DXF group-code streams: the byte layer under every DXF operation.
//
// A DXF file is a sequence of pairs, an integer group code and a value. The
// tokenizers read pairs from a file in either encoding (ASCII lines or binary
// DXF) and hand every value back as UTF-8 text; numbers come back as text with
// "." as the decimal separator. The writers write pairs in either encoding;
// a writer also hands out object handles, collects reactor lists and keeps the
// name-to-handle registries that the exporter and the entity writers share
// while one file is written.
//
// Binary DXF in brief: the 22-byte sentinel "AutoCAD Binary DXF" CR LF SUB NUL,
// then pairs. A group code is a 16-bit little-endian integer, except in files
// of R12 and earlier, where it is one byte and the byte 255 is followed by a
// 16-bit code (the extended-data codes 1000 and up). Values take the width of
// their code's kind (DxfValueKind): NUL-terminated text, 8-byte doubles, 2-,
// 4- and 8-byte integers, single bytes for booleans, and for the codes 310-319
// and 1004 a chunk of binary data, one length byte followed by that many
// bytes. In ASCII files those chunks are hexadecimal text, and the binary
// tokenizer returns them as upper-case hexadecimal text too, so that readers
// see the same value in both encodings.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/GeometryText.h"
#include "core/Stream.h"

// How the value of a group code is held in a binary DXF file.
enum TDxfValueKind : std::int32_t {
  dvkText,     // NUL-terminated text, converted between code pages
  dvkHandle,   // NUL-terminated hexadecimal handle, never converted
  dvkReal,     // 8-byte IEEE double, little-endian
  dvkInt16,    // 2-byte signed integer
  dvkInt32,    // 4-byte signed integer
  dvkInt64,    // 8-byte signed integer
  dvkBoolean,  // 1 unsigned byte
  dvkBinary,   // binary chunk: 1 length byte and the bytes (hex text in ASCII files)
  dvkOther,    // NUL-terminated text, not converted
};

// The kind of a group code:
//   text     0-4, 6-9, 100, 102, 105, 300-309, 1000-1003, 1005-1009
//   handle   5, 320-339, 390-399
//   real     10-59, 110-149, 210-239, 460-469, 1010-1059
//   int16    60-79, 170-179, 270-289, 370-389, 400-409, 1060-1070
//   int32    90-99, 420-429, 440-449, 450-459, 1071
//   int64    160-169
//   boolean  290-299
//   binary   310-319, 1004
//   other    every other code (999 comments, 470-479 texts, 480-481 handles, negative codes)
TDxfValueKind DxfValueKind(std::int32_t Code);

// Decodes the escapes "\U+" followed by four hexadecimal digits into the
// UTF-8 form of their code point; an escape of a high surrogate followed
// directly by the escape of a low surrogate gives the one character beyond
// U+FFFF that the pair stands for, and a lone surrogate gives U+FFFD. Text
// without "\U+" comes back unchanged, and so does every "\U+" that is not
// followed by four hexadecimal digits.
std::string DecodeDxfUnicodeEscapes(std::string_view Text);

// The text as it is written to a file whose text is in CodePage ("cp1252",
// "iso-8859-2", ...; empty for UTF-8). Without a code page, or when the text
// is plain ASCII, it is returned unchanged. Otherwise each UTF-8 character is
// converted on its own; a character the code page lacks is written as "\U+"
// and its code point in four upper-case hexadecimal digits (a character
// beyond U+FFFF as the escapes of its two UTF-16 surrogates), and a byte that
// starts no valid UTF-8 character as "?". A code page that the conversion
// service does not know escapes every non-ASCII character.
std::string EncodeDxfText(std::string_view Value, const std::string& CodePage);

namespace velmo {

// ASCII case-insensitive ordering of texts.
struct DxfTextLessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const;
};

// The text with its ASCII letters in upper case.
std::string DxfUpperAscii(std::string_view Text);

// The conversion service between UTF-8 and one DXF code page, over iconv.
// The converters are opened on first use and again whenever the code page
// name changes. Not copyable; one per tokenizer or writer.
class DxfCodePageConverter {
 public:
  DxfCodePageConverter() = default;
  ~DxfCodePageConverter();
  DxfCodePageConverter(const DxfCodePageConverter&) = delete;
  DxfCodePageConverter& operator=(const DxfCodePageConverter&) = delete;

  // Converts Bytes from CodePage to UTF-8 into Out. A byte sequence without a
  // Unicode mapping becomes U+FFFD. False (Out untouched) when CodePage is
  // empty or unknown to the conversion service.
  bool ToUtf8(const std::string& CodePage, std::string_view Bytes, std::string& Out);
  // Converts one UTF-8 character to CodePage into Out. False when the code
  // page is unknown or lacks the character.
  bool FromUtf8(const std::string& CodePage, std::string_view Character, std::string& Out);

 private:
  bool Open(const std::string& CodePage);
  void Close();

  std::string name_;
  bool opened_ = false;  // name_ was tried
  void* toUtf8_ = nullptr;
  void* fromUtf8_ = nullptr;
};

// EncodeDxfText with the caller's converter (no converter is opened per call).
std::string EncodeDxfText(std::string_view Value, const std::string& CodePage,
                          DxfCodePageConverter& Converter);

// A list of name=value entries in insertion order with ASCII
// case-insensitive lookup by name, as the writer's name-to-handle registries
// use it. Lookups are hashed; the first entry of a name is the one found.
class TDxfNameValueList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  void Clear();

  // Appends an entry, also when the name is present already.
  void Add(std::string_view Name, std::string_view Value);
  // Index of the first entry of Name, -1 when there is none.
  int IndexOfName(std::string_view Name) const;
  // The value of Name; empty when there is no entry.
  std::string Values(std::string_view Name) const;
  // True and the value when Name has an entry.
  bool Find(std::string_view Name, std::string& Value) const;
  // Replaces the value of Name's first entry or appends an entry; an empty
  // Value deletes the entry.
  void SetValues(std::string_view Name, std::string_view Value);
  // Removes the entry at Index (0-based).
  void Delete(int Index);

  const std::string& Names(int Index) const { return entries_.at(static_cast<std::size_t>(Index)).first; }
  const std::string& ValueFromIndex(int Index) const {
    return entries_.at(static_cast<std::size_t>(Index)).second;
  }

 private:
  void Reindex();

  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, std::size_t> index_;  // upper-case name -> first entry
};

// Owner handle -> its reactor handles in insertion order; owners compare
// ASCII case-insensitively.
using TDxfReactorMap = std::map<std::string, std::vector<std::string>, DxfTextLessNoCase>;

}  // namespace velmo

// The 22 bytes that open a binary DXF file.
inline constexpr std::string_view DxfBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\x00", 22};

// Size of the ASCII tokenizer's read buffer (512 KiB).
inline constexpr std::int64_t DxfReadBufferSize = 524288;

// ---------------------------------------------------------------------------
// Tokenizers
// ---------------------------------------------------------------------------

// Source of (group code, value) pairs of a DXF stream. Not instantiated by
// itself; CreateDxfTokenizer picks the encoding.
class TDXFTokenizer {
 public:
  // The stream is not owned; the caller frees it after the tokenizer.
  explicit TDXFTokenizer(TStream& AStream);
  virtual ~TDXFTokenizer() = default;
  TDXFTokenizer(const TDXFTokenizer&) = delete;
  TDXFTokenizer& operator=(const TDXFTokenizer&) = delete;

  // Reads the next pair. False when the data is exhausted, the next code
  // cannot be read or the value is cut short; Value is then empty. Never
  // raises on malformed content; errors of the stream itself propagate.
  virtual bool Next(std::int32_t& Code, std::string& Value) = 0;
  // True when no byte is left to read.
  virtual bool AtEnd() = 0;
  // Byte offset in the file of the next unread byte (for progress).
  virtual std::int64_t Position();

  TStream* Stream;
  // "." as decimal separator, no thousands separator.
  velmo::NumberFormatSettings FormatSettings;
  // Code page of the file's text ("cp1252", ...); empty means UTF-8. Set by
  // SetDxfCodePage.
  std::string CodePage;

 protected:
  // Value of a text group as read: converted from CodePage to UTF-8 with its
  // Unicode escapes decoded when there is a code page; unchanged otherwise.
  void DecodeTextValue(std::string& Value);

 private:
  velmo::DxfCodePageConverter converter_;
};

// ASCII DXF: a code line and a value line per pair. Line ends LF, CR LF and
// lone CR are all accepted, also across the boundaries of the read buffer.
// Values are not trimmed.
class TDXFAsciiTokenizer : public TDXFTokenizer {
 public:
  // Allocates the 512 KiB buffer and fills it at once.
  explicit TDXFAsciiTokenizer(TStream& AStream);

  bool Next(std::int32_t& Code, std::string& Value) override;
  bool AtEnd() override;
  std::int64_t Position() override;

 protected:
  void FillBuffer();
  // Reads up to the next line end (consumed, not returned).
  std::string ReadLine();
  // The group-code line parsed in place; false leaves BufPos where it was.
  bool TryReadCode(std::int32_t& Code);

  std::vector<char> Buffer;
  std::int64_t BufPos = 0;  // index of the next unread byte (0-based)
  std::int64_t BufLen = 0;  // number of valid bytes
  bool EndOfStream = false;  // a fill read nothing

 private:
  // Consumes the line end at Buffer[Pos] (a CR or LF): LF, CR LF, or a lone
  // CR; a CR that ends the buffer looks for its LF in the next fill.
  void ConsumeLineEnd(std::int64_t Pos);
};

// Binary DXF. The stream is positioned after the sentinel. The first group
// decides the width of the group codes: a file of R12 or earlier begins with
// the one-byte code 0 and the text "SECTION" (bytes 00 53 ...), a later file
// with the two-byte code 0 (bytes 00 00 53 ...). So the codes are one byte
// wide when the first byte is 0 and the second is not; in every other case
// they are two bytes wide.
class TDXFBinaryTokenizer : public TDXFTokenizer {
 public:
  explicit TDXFBinaryTokenizer(TStream& AStream);

  bool Next(std::int32_t& Code, std::string& Value) override;
  bool AtEnd() override;
  std::int64_t Position() override;

  // True when the file uses the one-byte group codes of R12 and earlier.
  bool OneByteGroupCodes = false;

 private:
  // True when Count unread bytes are in the buffer (reading more as needed).
  bool Ensure(std::size_t Count);
  bool ReadBytes(void* Dest, std::size_t Count);
  // Bytes up to a NUL (consumed, not kept) or the end of the data.
  void ReadCString(std::string& Value);

  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;
};

// Reads 22 bytes: the binary sentinel gives a binary tokenizer (the stream
// stays after it); anything else, a shorter file included, an ASCII tokenizer
// reading from position 0. The stream must be at the start of the file.
std::unique_ptr<TDXFTokenizer> CreateDxfTokenizer(TStream& Stream);

// Sets the tokenizer's CodePage from a $DWGCODEPAGE header value (trimmed,
// upper-cased): empty, "UTF-8", "UTF8" and "65001" give UTF-8 (empty);
// "ANSI_1252" gives "cp1252"; "CP437" gives "cp437"; "WINDOWS-1250" gives
// "cp1250"; "ISO-8859-2" gives "iso-8859-2"; anything else UTF-8. Text values
// read afterwards are converted.
void SetDxfCodePage(TDXFTokenizer& Tokenizer, std::string_view Value);

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------

// Sink of group-code pairs, with the handle counter, the reactor lists, the
// $HANDSEED placeholder and the name-to-handle registries of one file.
// WriteString is the one operation through which all text output passes; the
// base WriteReal and WriteInt call it, so a capturing writer derived from
// this class only needs to override WriteString.
class TDXFWriter {
 public:
  // The stream is not owned (a capturing writer may pass none).
  explicit TDXFWriter(TStream* AStream);
  virtual ~TDXFWriter() = default;
  TDXFWriter(const TDXFWriter&) = delete;
  TDXFWriter& operator=(const TDXFWriter&) = delete;

  virtual void WriteString(std::int32_t Code, std::string_view Value) = 0;
  // General form with 15 significant digits and "." ("1", "0.25", "1E-6").
  virtual void WriteReal(std::int32_t Code, double Value);
  virtual void WriteInt(std::int32_t Code, std::int32_t Value);
  // First call on a new file.
  virtual void WriteSignature() = 0;
  // Group 0 "EOF"; last call.
  virtual void WriteEOF();
  // Called by the header writer where $HANDSEED belongs.
  virtual void WriteHandSeedPlaceholder() {}
  // Called once after everything else and before the stream is closed.
  virtual void PatchHandSeed() {}

  // Increments HandleCounter and returns it in upper-case hexadecimal without
  // leading zeros ("1", "A", "1F").
  std::string NextHandle();
  // The next handle issued is Value + 1.
  void SetHandSeed(std::int64_t Value);
  // Records ReactorHandle as a reactor of OwnerHandle (call before the
  // owner's group 5 is written); duplicates and order are kept.
  void AddReactor(std::string_view OwnerHandle, std::string_view ReactorHandle);
  // 102 "{ACAD_REACTORS", 330 per reactor, 102 "}" when OwnerHandle has
  // reactors; run after every group 5.
  void WriteReactors(std::string_view OwnerHandle);

  TStream* Stream;
  velmo::NumberFormatSettings FormatSettings;
  std::int64_t HandleCounter = 0;  // the last handle issued
  std::int64_t HandSeedPos = 0;    // position of the $HANDSEED digits; 0 = none
  // While set, every 100 "AcDbEntity" is followed by 67 "1".
  bool PaperSpace = false;
  // Code page of written text ("cp1252"); empty = UTF-8.
  std::string CodePage;
  // Name-to-handle registries filled by the exporter before the entities are
  // written: upper-case names = handles.
  velmo::TDxfNameValueList TableStyleHandles;
  velmo::TDxfNameValueList TextStyleHandles;
  velmo::TDxfNameValueList LinetypeHandles;
  velmo::TDxfNameValueList BlockHandles;  // block record handles
  velmo::TDxfNameValueList MLeaderStyleHandles;
  velmo::TDxfNameValueList TableBlocks;  // keyed by a table entity's identity in 16 hex digits
  // Group-code generation the entity writers follow: 0 for R2000 and R2004,
  // 1 for R2007, 2 for later releases.
  std::int32_t FormatLevel = 2;
  bool IsR2000 = false;
  // Target release 0..6 (R12, R2000, R2004, R2007, R2010, R2013, R2018).
  // Entity writers write group 370 (lineweight) only when it is not 0.
  std::int32_t VersionIndex = 0;
  // Handles reserved in advance; the layout writer takes the n-th for its
  // n-th layout.
  std::vector<std::string> ReservedHandles;
  // Handles of the object groups, in group order.
  std::vector<std::string> GroupHandles;
  velmo::TDxfReactorMap Reactors;

 protected:
  // The two hooks that follow a pair written through WriteString: 67 "1"
  // after 100 "AcDbEntity" in paper space, the reactors after group 5.
  void AfterPair(std::int32_t Code, std::string_view Value);
  std::string Encode(std::string_view Value);

 private:
  velmo::DxfCodePageConverter converter_;
};

// ASCII DXF: the code right-aligned in three columns ("  0", " 10", "100",
// "1000") and the value, each on a line ended by LF.
class TDXFAsciiWriter : public TDXFWriter {
 public:
  using TDXFWriter::TDXFWriter;

  void WriteString(std::int32_t Code, std::string_view Value) override;
  void WriteSignature() override {}
  // Writes "  9", "$HANDSEED", "  5" and the placeholder "00000000",
  // remembering where the digits are.
  void WriteHandSeedPlaceholder() override;
  // Overwrites the placeholder with HandleCounter + 1 in eight upper-case
  // hexadecimal digits (a seed that needs more digits leaves "00000000") and
  // returns to the position it found.
  void PatchHandSeed() override;
};

// Binary DXF. Values are written in the width of their code's kind, whichever
// of WriteString, WriteReal and WriteInt carries them: numeric text is parsed
// (0 when it does not parse), numbers given to a text code are written as
// text, reals given to an integer code are rounded (ties to even), and the
// hexadecimal text of a binary chunk (310-319, 1004) is written as length-
// prefixed chunks of at most 127 bytes (more data makes several groups of the
// same code; text that is not an even number of hexadecimal digits makes an
// empty chunk). WriteReal and WriteInt bypass the hooks of WriteString.
class TDXFBinaryWriter : public TDXFWriter {
 public:
  using TDXFWriter::TDXFWriter;

  void WriteString(std::int32_t Code, std::string_view Value) override;
  void WriteReal(std::int32_t Code, double Value) override;
  void WriteInt(std::int32_t Code, std::int32_t Value) override;
  // The 22-byte sentinel.
  void WriteSignature() override;

  // Write the group codes of R12 and earlier: one byte for 0..254, the byte
  // 255 and two bytes for every other code. Set it for R12 output.
  bool OneByteGroupCodes = false;

 private:
  void WriteCode(std::int32_t Code);
  // Writes the value text in the width of the code's kind (code included).
  void WriteTypedValue(std::int32_t Code, std::string_view Value);
  void WriteInteger(TDxfValueKind Kind, std::int64_t Value);
};
