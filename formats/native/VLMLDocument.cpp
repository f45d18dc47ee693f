#include "formats/native/VLMLDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasInserts.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/DrawObject.h"
#include "formats/native/GzipFile.h"
#include "formats/native/ReplacingFileStream.h"
#include "formats/native/VLMLEntities.h"
#include "formats/native/VLMLLayers.h"
#include "formats/native/VLMLSettings.h"
#include "formats/native/VLMLViews.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLStreamReaders.h"
#include "formats/native/VLMLStyles.h"

namespace {

using velmo::EVLMLError;
using velmo::TVLMLContext;

// Progress is reported where bits 0..11 and 13 of the index are clear.
constexpr std::int64_t kProgressMask = 0x2FFF;

std::string LowerExtension(std::string_view FileName) {
  const std::size_t slash = FileName.rfind('/');
  const std::size_t dot = FileName.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string();
  std::string ext(FileName.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return velmo::Format("%.4d-%.2d-%.2d", {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

struct TStringWriter : pugi::xml_writer {
  std::string Text;
  void write(const void* Data, std::size_t Size) override { Text.append(static_cast<const char*>(Data), Size); }
};

// How lines end: decompressed text at LF, dropping a CR directly before it;
// plain text at LF, CR LF or a lone CR (CrEnds, only looked for when the text
// holds a CR at all).
struct TLineMode {
  bool Gzip = false;
  bool CrEnds = false;
};

TLineMode LineModeOf(std::string_view Text, bool Gzip) {
  return TLineMode{Gzip, !Gzip && std::memchr(Text.data(), '\r', Text.size()) != nullptr};
}

// The next line of Text from Pos, without its line end; Pos moves past it.
bool NextLine(std::string_view Text, std::size_t& Pos, const TLineMode& Mode, std::string_view& Line) {
  const std::size_t size = Text.size();
  if (Pos >= size) return false;
  const char* base = Text.data();
  const void* nl = std::memchr(base + Pos, '\n', size - Pos);
  std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) : size;
  std::size_t next = nl ? end + 1 : size;
  if (Mode.CrEnds) {
    if (const void* cr = std::memchr(base + Pos, '\r', end - Pos)) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - base);
      next = (at + 1 == end && nl) ? end + 1 : at + 1;
      end = at;
    }
  } else if (Mode.Gzip && nl && end > Pos && base[end - 1] == '\r') {
    --end;
  }
  Line = Text.substr(Pos, end - Pos);
  Pos = next;
  return true;
}

// The line holding the byte at At: its first byte, and the position after
// its line end.
void LineAround(std::string_view Text, std::size_t At, const TLineMode& Mode, std::size_t& Begin, std::size_t& Next) {
  Begin = At;
  while (Begin > 0 && Text[Begin - 1] != '\n' && !(Mode.CrEnds && Text[Begin - 1] == '\r')) --Begin;
  Next = Begin;
  std::string_view line;
  NextLine(Text, Next, Mode, line);
}

bool Contains(std::string_view Line, std::string_view Part) { return Line.find(Part) != std::string_view::npos; }

std::string ReadPlainFile(const std::string& FileName) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError("Unable to open file \"" + FileName + "\": " + std::strerror(errno));
  struct stat st {};
  std::size_t expected = (fstat(fd, &st) == 0 && st.st_size > 0) ? static_cast<std::size_t>(st.st_size) : 0;
  // Read straight into a buffer of the file's size (growing when the file
  // grows meanwhile).
  std::string bytes(expected + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw EReadError();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

constexpr unsigned kGzipRead = 4u << 20;  // decompressed 4 MiB at a time

gzFile OpenGzip(const std::string& FileName) {
  gzFile f = gzopen(FileName.c_str(), "rb");
  if (!f) throw EFOpenError("Unable to open file \"" + FileName + "\"");
  gzbuffer(f, 1 << 20);
  return f;
}

// Closes the file and raises its decompression error.
[[noreturn]] void FailGzip(gzFile File) {
  int err = 0;
  const char* message = gzerror(File, &err);
  const std::string text = message ? message : "";
  gzclose(File);
  throw EVLMLError("Gzip decompression error: " + text);
}

// Closes the file after its last read; a stream that ended early (a
// truncated file) or broke raises.
void CloseGzip(gzFile File) {
  int err = 0;
  gzerror(File, &err);
  if (err != Z_OK && err != Z_STREAM_END) FailGzip(File);
  gzclose(File);
}

std::string ReadGzipFile(const std::string& FileName) {
  gzFile f = OpenGzip(FileName);
  std::string bytes;
  for (;;) {
    const std::size_t old = bytes.size();
    bytes.resize(old + kGzipRead);
    const int n = gzread(f, bytes.data() + old, kGzipRead);
    if (n < 0) FailGzip(f);
    bytes.resize(old + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  CloseGzip(f);
  return bytes;
}

// The head of the document as the DOM reader gets it.
std::string HeadText(std::string_view Text, const velmo::TEntitiesRange& R) {
  if (R.StartLineBegin == std::string::npos) return std::string(Text);
  std::string head(Text.substr(0, R.StartLineBegin));
  head += "<Entities/>\n";
  if (R.AfterEndLine != std::string::npos) head.append(Text.substr(R.AfterEndLine));
  return head;
}

void ParseHead(pugi::xml_document& Doc, const std::string& Head) {
  const pugi::xml_parse_result r = Doc.load_buffer(Head.data(), Head.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r)
    throw EVLMLError(velmo::Format("XML parse error: %s at offset %d",
                                   {std::string(r.description()), static_cast<long long>(r.offset)}));
  if (!Doc.document_element()) throw EVLMLError("VLML: empty document");
}

// Loads the entity elements between the section's start and end lines, one
// by one in file order.
class TEntityStreamer {
 public:
  TEntityStreamer(TCADCanvas& Canvas, const TVLMLContext& Ctx, velmo::TVLMLLayerLookup& Lookup,
                  const velmo::TVLMLDocumentOptions& Options, std::int64_t Total)
      : canvas_(Canvas), ctx_(Ctx), lookup_(Lookup), options_(Options), total_(Total) {}

  void Run(std::string_view Body, const TLineMode& Mode) {
    std::size_t pos = 0;
    std::string_view line;
    bool pending = false;
    while (NextLine(Body, pos, Mode, line)) {
      if (Contains(line, "<Entity ")) {
        lines_.clear();  // an unfinished element before it is dropped
        lines_.push_back(line);
        pending = !Contains(line, "/>");
        if (!pending) Complete();
      } else if (pending) {
        lines_.push_back(line);
        if (Contains(line, "</Entity>")) {
          pending = false;
          Complete();
        }
      }
    }
  }

 private:
  void Complete() {
    ++count_;
    if ((count_ & kProgressMask) == 0 && options_.NativeProgressEvent) options_.NativeProgressEvent(count_, total_);
    ParseAttrCache(lines_.front(), cache_);
    std::string_view type;
    for (int i = 0; i < cache_.Count; ++i)
      if (cache_.Pairs[static_cast<std::size_t>(i)].Name == "type") {
        type = cache_.Pairs[static_cast<std::size_t>(i)].Value;
        break;
      }
    const velmo::TStreamReader read = velmo::FindStreamReader(type);
    if (!read) return;  // types without a reader are skipped silently
    std::unique_ptr<TDrawObject> entity = read(TStartTag(lines_.front(), cache_), lines_, &canvas_);
    if (!entity) return;
    try {
      ReadStreamEntityAttrs(cache_, *entity, canvas_, ctx_, &lookup_);
    } catch (const std::exception& e) {
      const std::string warning = "WARNING: dropping entity type=\"" + std::string(type) + "\": " + e.what() + "\n";
      std::fputs(warning.c_str(), stderr);
      return;
    }
    AddLoadedEntity(canvas_, std::move(entity), AttrCacheHas(cache_, "layer"));
  }

  TCADCanvas& canvas_;
  const TVLMLContext& ctx_;
  velmo::TVLMLLayerLookup& lookup_;
  const velmo::TVLMLDocumentOptions& options_;
  std::int64_t total_;
  std::int64_t count_ = 0;
  std::vector<std::string_view> lines_;
  TAttrCache cache_;
};

}  // namespace

namespace velmo {

bool IsCompressedDocumentName(std::string_view FileName) {
  const std::string ext = LowerExtension(FileName);
  return ext == ".vlz" || ext == ".vlt";
}

std::string ReadDocumentBytes(const std::string& FileName) {
  return IsGzipFile(FileName) ? ReadGzipFile(FileName) : ReadPlainFile(FileName);
}

TEntitiesRange FindEntitiesRange(std::string_view Text, bool Gzip) {
  // The first line holding a text is the line of the text's first
  // occurrence: plain substring searches, no line splitting.
  const TLineMode mode = LineModeOf(Text, Gzip);
  TEntitiesRange r;
  std::size_t at = Text.find("<Entities count");
  if (at == std::string_view::npos) at = Text.find("<Entities>");
  if (at == std::string_view::npos) return r;
  std::size_t next = 0;
  LineAround(Text, at, mode, r.StartLineBegin, next);
  std::string_view line;
  std::size_t pos = r.StartLineBegin;
  NextLine(Text, pos, mode, line);
  r.StartLineEnd = r.StartLineBegin + line.size();
  r.BodyBegin = next;
  const std::size_t end = Text.find("</Entities>", r.BodyBegin);
  if (end == std::string_view::npos) return r;
  LineAround(Text, end, mode, r.EndLineBegin, r.AfterEndLine);
  // The end line is the first line after the start line.
  if (r.EndLineBegin < r.BodyBegin) r.EndLineBegin = r.BodyBegin;
  return r;
}

}  // namespace velmo

// ===========================================================================
// Writing
// ===========================================================================

void SaveVLMLFile(TCADCanvas& Canvas, const std::string& FileName, const velmo::TVLMLDocumentOptions& Options) {
  TVLMLContext ctx;
  ctx.RecordDocumentFolder(FileName);
  ctx.InitVLMLFormatSettings();

  // 1. The head, built and serialised before any file is touched.
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("VLMLDocument");
  DomSetAttr(root, "version", "1.0");
  DomSetAttr(root, "lineweightUnit", "100mm");
  DomSetAttr(root, "date", TodayText());
  WriteSettingsSection(root, Canvas);
  WriteThumbnailSection(root, Canvas);
  WriteTemplateHeader(root, Canvas, FileName);
  WriteLayersSection(root, Canvas);
  WriteLinetypesSection(root, Canvas);
  WriteBlocksElement(root, Canvas, ctx);
  WriteTextStylesSection(root, Canvas);
  WriteUcsTableSection(root, Canvas);
  velmo::WriteScaleList(root, Canvas);
  velmo::WriteNamedViews(root, Canvas);
  velmo::WriteViewportConfigs(root, Canvas);
  if (Options.BeforeNativeSaveProc) Options.BeforeNativeSaveProc(Canvas);
  TStringWriter head;
  doc.save(head, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::size_t cut = head.Text.find("</VLMLDocument>");
  const std::string_view headPart =
      cut == std::string::npos ? std::string_view(head.Text) : std::string_view(head.Text).substr(0, cut);

  // 2. The file: a temporary file beside the target, compressed on the way
  // for ".vlz" and ".vlt", renamed over the target when complete.
  velmo::TReplacingFileStream file(FileName);
  std::unique_ptr<velmo::TGzipWriteStream> gzip;
  if (velmo::IsCompressedDocumentName(FileName)) gzip = std::make_unique<velmo::TGzipWriteStream>(file);
  TStream& sink = gzip ? static_cast<TStream&>(*gzip) : static_cast<TStream&>(file);
  velmo::TVLMLTextWriter out(sink);

  out.Write(headPart);
  const std::int64_t total = Canvas.EntityList.Count();
  out.WriteLine("<Entities count=\"" + velmo::IntToStr(total) + "\">");
  for (std::int64_t i = 0; i < total; ++i) {
    if ((i & kProgressMask) == 0 && Options.NativeProgressEvent) Options.NativeProgressEvent(i, total);
    TDrawObject* e = Canvas.EntityList[static_cast<int>(i)];
    if (e) velmo::EmitEntityElement(out, *e, ctx);
  }
  out.WriteLine("</Entities>");
  out.WriteLine("</VLMLDocument>");
  out.Flush();
  if (gzip) gzip->Finish();
  file.Commit();
}

// ===========================================================================
// Reading
// ===========================================================================

bool IsGzipFile(const std::string& FileName) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError("Unable to open file \"" + FileName + "\": " + std::strerror(errno));
  unsigned char magic[2] = {0, 0};
  ssize_t got = 0;
  while (got < 2) {
    const ssize_t n = ::read(fd, magic + got, static_cast<std::size_t>(2 - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  return got == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
}

void ReadGzipLines(const std::string& FileName, std::vector<std::string>& Lines, std::int64_t& GzipBytesRead) {
  Lines.clear();
  GzipBytesRead = 0;
  gzFile f = OpenGzip(FileName);
  std::vector<char> chunk(kGzipRead);
  std::string line;
  line.reserve(4096);
  for (;;) {
    const int n = gzread(f, chunk.data(), kGzipRead);
    if (n < 0) FailGzip(f);
    if (n == 0) break;
    GzipBytesRead += n;
    const char* p = chunk.data();
    const char* end = p + n;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!nl) {
        line.append(p, end);
        break;
      }
      line.append(p, nl);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Lines.push_back(line);
      line.clear();
      p = nl + 1;
    }
  }
  CloseGzip(f);
  if (!line.empty()) Lines.push_back(std::move(line));
}

namespace {

// Beyond this a coordinate cannot be shown: a double no longer resolves a
// thousandth of a unit, and the view's extents and scale overflow.
constexpr double kMaxDrawableCoordinate = 1e15;

bool DrawableBounds(const TBoundingBox& B) {
  if (B.MinX > B.MaxX && B.MinY > B.MaxY) return true;  // empty: nothing to show
  for (const double v : {B.MinX, B.MinY, B.MinZ, B.MaxX, B.MaxY, B.MaxZ})
    if (!(std::abs(v) <= kMaxDrawableCoordinate)) return false;
  return true;
}

}  // namespace

void DropUndrawableEntities(TCADCanvas& Canvas) {
  std::vector<TDrawObject*> undrawable;
  for (TDrawObject* e : Canvas.Objects())
    if (!DrawableBounds(e->Bounds)) undrawable.push_back(e);
  if (undrawable.empty()) return;
  Canvas.RemoveObjects(undrawable);
  const std::string note =
      velmo::Format("Skipped %d object(s) whose coordinates cannot be drawn (not a number, infinite or beyond 1E15).",
                    {static_cast<long long>(undrawable.size())});
  Canvas.LastImportStatsReport =
      Canvas.LastImportStatsReport.empty() ? note : Canvas.LastImportStatsReport + "\n" + note;
}

void LoadVLMLFile(TCADCanvas& Canvas, const std::string& FileName, const velmo::TVLMLDocumentOptions& Options) {
  TVLMLContext ctx;
  ctx.RecordDocumentFolder(FileName);
  std::error_code ec;
  if (!std::filesystem::exists(FileName, ec)) throw EVLMLError(velmo::Format("VLML file not found: %s", {FileName}));
  ctx.InitVLMLFormatSettings();

  // Everything that can fail on the file itself fails before the drawing
  // changes: reading, decompressing, parsing the head.
  if (std::filesystem::is_directory(FileName, ec))
    throw EVLMLError(velmo::Format("%s is a folder, not a drawing file.", {FileName}));
  const bool gzip = IsGzipFile(FileName);
  const std::string text = gzip ? ReadGzipFile(FileName) : ReadPlainFile(FileName);
  const velmo::TEntitiesRange range = velmo::FindEntitiesRange(text, gzip);
  pugi::xml_document doc;
  try {
    ParseHead(doc, HeadText(text, range));
  } catch (const EVLMLError&) {
    // A compressed drawing's name on bytes that are neither gzip nor XML:
    // say that, not where the XML parser gave up.
    if (!gzip && velmo::IsCompressedDocumentName(FileName))
      throw EVLMLError(velmo::Format("%s is not a gzip file: a %s drawing is gzip-compressed XML.",
                                     {FileName, LowerExtension(FileName)}));
    throw;
  }
  const pugi::xml_node root = doc.document_element();
  ctx.SetLegacyLineWidthsFromRoot(root);

  velmo::TVLMLLayerLookup lookup;
  pugi::xml_node settings;
  Canvas.BeginLoading();
  try {
    Canvas.ResetDocument();
    pugi::xml_node layers, blocks;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const std::string_view name = c.name();
      if (name == "Settings") settings = c;
      if (name == "Layers") layers = c;
      if (name == "Blocks") blocks = c;
      if (name == "Template") Canvas.TemplateDescription = DomGetAttr(c, "description", "");
    }
    std::string currentLayer = "0";
    if (settings) {
      currentLayer = DomGetAttr(settings, "currentLayer", "0");
      ReadSettingsSection(settings, Canvas, ctx);
    }
    if (layers) ReadLayersSection(layers, Canvas, ctx);
    ReadLinetypesSection(root, Canvas);
    Canvas.SetCurrentLayerByName(currentLayer);
    if (blocks) ReadBlocksElement(blocks, Canvas, ctx);
    ReadTextStylesSection(root, Canvas);
    ReadUcsTableSection(root, Canvas);
    velmo::ReadScaleList(root, Canvas);
    velmo::ReadNamedViews(root, Canvas);
    velmo::ReadViewportConfigs(root, Canvas);
    if (Options.AfterNativeLoadProc) Options.AfterNativeLoadProc(Canvas);

    lookup.Build(Canvas);
    if (range.StartLineBegin != std::string::npos && range.EndLineBegin != std::string::npos) {
      const std::string_view startLine =
          std::string_view(text).substr(range.StartLineBegin, range.StartLineEnd - range.StartLineBegin);
      const std::string_view body =
          std::string_view(text).substr(range.BodyBegin, range.EndLineBegin - range.BodyBegin);
      // The count only reserves room, and never more than the section can
      // hold: every element takes at least a line of ten bytes.
      const std::int64_t count = GetRawInt(startLine, "count", 0);
      const std::int64_t bound = static_cast<std::int64_t>(body.size() / 10);
      const std::int64_t reserve = std::min(count, bound);
      if (reserve >= 1) Canvas.ReserveObjects(static_cast<int>(reserve));
      TEntityStreamer(Canvas, ctx, lookup, Options, count).Run(body, LineModeOf(text, gzip));
    }
    Canvas.PrepareHandles();
  } catch (...) {
    lookup.Clear();
    Canvas.EndLoading();
    throw;
  }
  lookup.Clear();
  Canvas.EndLoading();
  // Block references read before the definitions they nest measure again.
  if (Canvas.BlockCount() > 0) velmo::RefreshInserts(Canvas);
  DropUndrawableEntities(Canvas);
  // The end of loading made the current dimension style's values the
  // drawing's; the drawing's own saved values win over them.
  if (settings) ReadDimensionOverrides(settings, Canvas, ctx);
  if (!Canvas.ViewRestored) Canvas.ZoomExtents();
}

std::unique_ptr<pugi::xml_document> ReadVLMLHeader(const std::string& FileName) {
  const bool gzip = IsGzipFile(FileName);
  const std::string text = gzip ? ReadGzipFile(FileName) : ReadPlainFile(FileName);
  std::string head;
  head.reserve(text.size() < (1u << 20) ? text.size() : (1u << 20));
  int depth = 0;
  std::size_t pos = 0;
  std::string_view line;
  const TLineMode mode = LineModeOf(text, gzip);
  while (NextLine(text, pos, mode, line)) {
    std::size_t lead = 0;
    while (lead < line.size() && static_cast<unsigned char>(line[lead]) <= 32) ++lead;
    const std::string_view t = line.substr(lead);
    if (depth == 0 && t.starts_with("<Entities") && !Contains(t, "/>")) {
      head += "<Entities/>\n";
      depth = 1;
    } else if (depth == 0) {
      head.append(line);
      head += '\n';
    } else if (t.starts_with("</Entities>")) {
      depth = 0;
    }
  }
  auto doc = std::make_unique<pugi::xml_document>();
  ParseHead(*doc, head);
  return doc;
}

void RegisterNativeDrawingFiles() {
  velmo::NativeFileSaveHook = [](TCADCanvas& Canvas, const std::string& FileName) { SaveVLMLFile(Canvas, FileName); };
  velmo::NativeFileLoadHook = [](TCADCanvas& Canvas, const std::string& FileName) { LoadVLMLFile(Canvas, FileName); };
}
