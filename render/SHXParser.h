// Compiled SHX shape and font files, and the shape registry.
//
// An SHX file holds shapes: each a record of a name and a byte code that
// moves a pen (vectors in sixteen directions, offsets, octant, fractional
// and bulge arcs, scale changes, a small position stack). TSHXFile reads a
// whole file and turns every record into a list of two-dimensional vertices
// with pen-up and pen-down marks (TSHXShape). Shape files ("ltypeshp.shx")
// serve complex linetypes and shape entities; text fonts use the shapes as
// glyphs, numbered by character code (render/SHXFont.h).
//
// TSHXShapeRegistry, one per program (ShapeRegistry), finds shape files by
// name along a fixed search order (the active drawing's folder, then the
// program's resource folders), loads each once, remembers names that could
// not be found until the search folder changes, and answers lookups by
// shape name or number with five built-in linetype shapes as a last resort.
//
// A file is read whole into memory and every count, length and offset it
// gives is checked against what is there: a truncated or hostile file yields
// the shapes read before the damage, never more, and never reads outside
// the file. A shape's vertex list is bounded (velmo::MaxSHXShapeVertices).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/Linetype.h"

// One vertex of a shape in shape units. PenDown tells whether the segment
// from the previous vertex to this one is drawn; the first vertex's flag has
// no meaning.
struct TSHXVertex {
  double X = 0.0;
  double Y = 0.0;
  bool PenDown = false;
  friend bool operator==(const TSHXVertex&, const TSHXVertex&) = default;
};
using TSHXVertexArray = std::vector<TSHXVertex>;

class TSHXShape {
 public:
  // The shape number of the file's index; for text fonts the character code.
  std::int32_t Number = 0;
  // The record's name upper-cased, or "#" and the decimal number when the
  // record has no name.
  std::string Name;
  TSHXVertexArray Vertices;
};

class TSHXFile {
 public:
  // Name -> shape, sorted ignoring ASCII case. A later record of the same
  // name takes the earlier one's place.
  std::map<std::string, std::unique_ptr<TSHXShape>, velmo::NameLessIgnoreCase> FShapes;
  // The font's height above and depth below the baseline from record 0; 0
  // when the file has none.
  std::int32_t Above = 0;
  std::int32_t Below = 0;

  // Reads the file at Path: nothing when it is not a regular file, is
  // shorter than 10 bytes or larger than velmo::MaxSHXFileBytes. Reading
  // errors of an existing file raise (EFOpenError, EReadError).
  void LoadFromFile(const std::string& Path);
  // The same from bytes in memory (the whole file).
  void LoadFromBytes(std::string_view Data);
  // Interprets one record (its name, the 0 byte and the byte code: Bytes
  // holds the record, LastIndex its last index) and files the shape under
  // Name.
  void ParseShape(std::span<const std::uint8_t> Bytes, std::int32_t LastIndex, std::int32_t Number,
                  const std::string& Name);
  // The shape named Name (ignoring ASCII case); nullptr when absent.
  const TSHXShape* FindShape(std::string_view Name) const;
  // The first shape in name order with that number; nullptr when absent.
  const TSHXShape* FindShapeByNumber(std::int32_t Number) const;
  std::int32_t ShapeCount() const { return static_cast<std::int32_t>(FShapes.size()); }

 private:
  void AddRecord(std::span<const std::uint8_t> Record, std::int32_t Number);
};

// The shape vertices of one record's byte code, starting at Start (the byte
// after the name's terminating 0). Exposed for tests.
TSHXVertexArray InterpretSHXShapeCode(std::span<const std::uint8_t> Code);

// Name trimmed, reduced to its file-name part, upper-cased, ".SHX" appended
// when it then has no extension; an empty name stays empty.
std::string NormalizeShapeFileName(std::string_view Name);
// Folder/FileName when that file exists; else, when the folder exists, the
// first regular file of the folder whose name equals FileName ignoring ASCII
// case; else "". FileName must be a plain name (no "/", not "." or "..").
std::string FindFileInFolder(const std::string& Folder, const std::string& FileName);
// FindFileInFolder on <subfolder>/linetypes of each subfolder of Folder; the
// first hit.
std::string FindFileInSubfolders(const std::string& Folder, const std::string& FileName);
// Where a shape file named Name is: the file of that name (".shx" appended
// without an extension) in SearchFolder, the program's linetypes,
// resources/linetypes, resources/kits/*/linetypes, resources/fonts and fonts
// folders, and the program folder, the name matched exactly first and then
// ignoring ASCII case; "" when none has it. Names come from drawings and
// linetype files: only the file-name part of Name is used, never the path
// it may spell, and a name that is not a plain file name finds nothing.
std::string LocateShapeFile(std::string_view Name, const std::string& SearchFolder);

class TSHXShapeRegistry {
 public:
  // The five built-in linetype shapes (CIRC1, BOX, TRACK1, BAT, ZIG).
  TSHXShapeRegistry();
  TSHXShapeRegistry(const TSHXShapeRegistry&) = delete;
  TSHXShapeRegistry& operator=(const TSHXShapeRegistry&) = delete;

  // Loaded files in load order: upper-cased file name (with extension,
  // without folder) -> file.
  std::vector<std::pair<std::string, std::unique_ptr<TSHXFile>>> FFiles;
  std::map<std::string, std::unique_ptr<TSHXShape>, velmo::NameLessIgnoreCase> FBuiltIns;
  // File keys that could not be located or loaded.
  std::set<std::string, velmo::NameLessIgnoreCase> FMissing;
  // The folder searched first (the active drawing's folder).
  std::string FSearchFolder;

  void RegisterBuiltInShapes();
  // A different folder (compared as file names) is stored and the missing
  // names are forgotten, so that every name is searched again.
  void SetSearchFolder(const std::string& Folder);
  // The loaded file for a file name, located and loaded on first use;
  // nullptr when it cannot be had (then not searched again until the search
  // folder changes).
  TSHXFile* GetFile(std::string_view FileName);
  // Loads Path unless a file of its name is loaded; reading errors raise.
  void LoadFile(const std::string& Path);
  // The shape ShapeName of the file FileName when that file can be had
  // (nullptr when it lacks the shape); otherwise the first loaded file that
  // has it, then the built-in shape of that name; nullptr.
  const TSHXShape* FindShape(std::string_view ShapeName, std::string_view FileName);
  // The shape of that number in FileName when it can be had and has it;
  // else in every loaded file in order; then the built-in shapes; nullptr.
  const TSHXShape* FindShapeNumber(std::int32_t Number, std::string_view FileName);

 private:
  TSHXFile* FindLoaded(std::string_view Key) const;
};

// The program's shape registry; nullptr until start-up (or a test) installs
// one (velmo::TResourceManagerScope does). Not owned by this pointer.
extern TSHXShapeRegistry* ShapeRegistry;

namespace velmo {

inline constexpr std::int64_t MaxSHXFileBytes = 16 * 1024 * 1024;
// Vertices kept per shape; a record that would make more is cut there.
inline constexpr std::int32_t MaxSHXShapeVertices = 65536;

// A name taken from a drawing or a support file names a file inside the
// search folders: true only for a bare file name, without "/" or "\\",
// other than "." and "..", without control characters.
bool IsPlainResourceName(std::string_view Name);
// The bare file name a drawing's font or shape-file name stands for: its
// file-name part, trimmed; "" when that is not a plain name.
std::string ResourceFileName(std::string_view Name);

}  // namespace velmo
