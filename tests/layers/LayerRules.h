// The include rules of the tree, checked by reading the sources.
//
// The product folders are layers (docs/ARCHITECTURE.md): a file may include
// headers of its own layer and of the layers below, never above. Below the
// user interface no file includes a Qt header. No two folders include each
// other, whatever their layers: a cycle between folders of one layer is as
// hard to untangle as one across layers.
//
// Tests mirror the folders: tests/<folder>/ obeys the layer of <folder>, so a
// test of the entities needs no canvas. The shared test helpers
// (tests/support/) are reachable from every test and are not checked.
//
// Only quoted includes are read ("canvas/CADCanvas.h"); a name is resolved
// as the compiler does, beside the including file first, then from the root
// of the tree, then from tests/. Angle includes are checked only for Qt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmo::layers {

// One broken rule, at a line of a file (paths relative to the root, with
// "/" separators).
struct TViolation {
  std::string File;
  int Line = 0;
  std::string Include;  // the included name as written
  std::string Reason;   // "up: core (1) includes canvas (5)", "Qt header in model code", "folders include each other"
};

// The layer of a file or folder relative to the root ("core/Geometry.h",
// "tests/entities/LayerTest.cpp"); nothing for files outside the layered
// folders (cmake/, scripts/, tests/support/).
struct TLayer {
  std::string Folder;  // the layer folder that decided, "render/qt"
  int Rank = 0;        // higher may include lower
  bool Model = false;  // part of the model library: no Qt
};
std::optional<TLayer> LayerOf(const std::string& RelPath);

// Every broken rule below Root, ordered by file and line. Root is a source
// tree (or a test's small copy of one).
std::vector<TViolation> CheckTree(const std::filesystem::path& Root);

// "file:line: #include "x": reason".
std::string Describe(const TViolation& V);

}  // namespace velmo::layers
