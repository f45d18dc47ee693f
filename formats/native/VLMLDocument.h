// Whole native drawing documents: ".vlxml" (plain UTF-8 XML; also any other
// extension), ".vlz" (gzip-compressed) and ".vlt" (template: gzip-compressed
// with a `Template` header).
//
// File layout, lines ended by line feeds:
//  1. the head: the DOM writer's text of the document (XML declaration and the
//     root `VLMLDocument` with version="1.0", lineweightUnit="100mm" and the
//     date of the save) with every head section, cut just before the root's
//     end tag;
//  2. `<Entities count="N">`, one streamed `Entity` element per model-space
//     entity in drawing order (an entity without a streamed writer is
//     counted but not written), `</Entities>`;
//  3. `</VLMLDocument>`.
//
// Head sections written, in this order: Settings, Thumbnail, Template (only
// with a template description or for ".vlt"), Layers, Linetypes, Blocks (when
// the drawing has blocks), TextStyles, UcsTable (when it has named UCSs). The
// sections of subsystems that do not exist yet (the style libraries of multiline,
// dimension, point, table, legend, multileader, surface, alignment and
// profile styles, materials, grading criteria and groups, object groups, layer
// states and filters, tunnel, section-sheet, corridor, civil-label and parcel
// styles, description keys, the scale list, named views, viewport
// configurations, page setups, the assembly library, the drone survey, the
// survey database, sites, civil settings, layouts) are not written, and a
// loader ignores them with every other element it does not know.
//
// Saving never damages the file the user had: the document goes to a
// temporary file beside the target, which is flushed to the device and
// renamed over the target only when complete (a full disk or any other
// failure raises and leaves the old file as it was). A ".vlz" or ".vlt" is
// compressed while it is written. Texts that XML 1.0 cannot hold (control
// characters other than tab, line feed and carriage return, bytes that are
// not UTF-8) are replaced by U+FFFD when written, so a saved file always
// opens again.
#pragma once

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/native/VLMLValues.h"

class TCADCanvas;

namespace velmo {

// A native document that cannot be read: missing file, malformed head,
// head without a root element.
class EVLMLError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a caller may hook into one save or load: the progress receiver and
// the save and load hooks of the drone-survey workspace. They travel with the
// call instead of living in the document module, so one save or load never
// sees another's receiver; an empty function is not called.
struct TVLMLDocumentOptions {
  // (Done, Total) at the entity indexes (saving) or element counts (loading)
  // whose bits 0..11 and 13 are clear.
  std::function<void(std::int64_t Done, std::int64_t Total)> NativeProgressEvent;
  // Called before the civil data sections are written.
  std::function<void(TCADCanvas& Canvas)> BeforeNativeSaveProc;
  // Called after the survey database and before the sites are read.
  std::function<void(TCADCanvas& Canvas)> AfterNativeLoadProc;
};

// Whether FileName names a compressed document (".vlz" or ".vlt", any letter
// case).
bool IsCompressedDocumentName(std::string_view FileName);

}  // namespace velmo

// Writes the drawing to FileName (see above). Raises the failing step's
// exception (EFOpenError when no file can be created beside the target,
// EWriteError for a short write, ...); the target is then untouched.
void SaveVLMLFile(TCADCanvas& Canvas, const std::string& FileName, const velmo::TVLMLDocumentOptions& Options = {});

// Loads FileName into the canvas, replacing what it held. Raises
// velmo::EVLMLError "VLML file not found: %s", a decompression or read error,
// the parse error of a malformed head or "VLML: empty document" before the
// drawing changes; a reader failure after the drawing was emptied still ends
// the loading state before it is raised. Zooms to the drawing's extents
// unless the file restored a view window.
// Takes out of a loaded drawing the entities whose bounds hold a coordinate
// that cannot be shown (not a number, infinite or beyond 1E15) and reports
// them in the canvas's LastImportStatsReport ("Skipped ..."): such a value
// would leave the extents, and every zoom to them, broken.
void DropUndrawableEntities(TCADCanvas& Canvas);

void LoadVLMLFile(TCADCanvas& Canvas, const std::string& FileName, const velmo::TVLMLDocumentOptions& Options = {});

// Makes the native format the canvas's drawing-file format: sets
// velmo::NativeFileSaveHook to SaveVLMLFile and velmo::NativeFileLoadHook to
// LoadVLMLFile, with default options. Called once at start-up and in test
// set-up, beside RegisterCoreEntityClasses.
void RegisterNativeDrawingFiles();

// True when the file starts with the gzip magic bytes 1F 8B. Raises
// EFOpenError when it cannot be opened.
bool IsGzipFile(const std::string& FileName);

// The lines of a gzip file: Lines is emptied, the file decompressed in reads
// of 4 MiB and the bytes split at every line feed, a carriage return directly
// before it dropped; a last line without a line feed is added when it is not
// empty. GzipBytesRead counts the decompressed bytes read. Raises EFOpenError
// when the file cannot be opened and velmo::EVLMLError on damaged or
// truncated data; the lines completed before the damage then stay in Lines
// and GzipBytesRead counts the bytes read until then (what the recovery of
// a damaged file works with).
void ReadGzipLines(const std::string& FileName, std::vector<std::string>& Lines, std::int64_t& GzipBytesRead);

// The head of a native file with every `Entities` element emptied (the
// model's and those of the block definitions). Raises "VLML: empty
// document" when it has no root element, and any read or parse error.
std::unique_ptr<pugi::xml_document> ReadVLMLHeader(const std::string& FileName);

namespace velmo {

// The whole content of a native file: the bytes of a plain file, the
// decompressed bytes of a gzip file. Raises on a read or decompression
// error (a truncated gzip file included).
std::string ReadDocumentBytes(const std::string& FileName);

// The head text of a document: everything outside the entities section, the
// section replaced by "<Entities/>". Start and End are the byte ranges of the
// section's first and last lines (npos when not found).
struct TEntitiesRange {
  std::size_t StartLineBegin = std::string::npos;
  std::size_t StartLineEnd = std::string::npos;  // one past the line's last byte
  std::size_t BodyBegin = std::string::npos;     // the first byte after the start line's end
  std::size_t EndLineBegin = std::string::npos;
  std::size_t AfterEndLine = std::string::npos;  // the first byte after the end line's end
};
TEntitiesRange FindEntitiesRange(std::string_view Text, bool Gzip);

}  // namespace velmo
