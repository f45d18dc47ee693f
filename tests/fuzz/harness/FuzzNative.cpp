// The native document reader on a plain file: the head through the DOM
// (settings, layers, blocks, views), the entities through the streamed
// readers, and the head-only reader. A damaged document may raise its
// clear error; it must not crash or leave the canvas mid-load.
#include <memory>
#include <stdexcept>

#include "FuzzHarness.h"
#include "canvas/CADCanvas.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "render/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const bool registered = [] {
    RegisterCoreEntityClasses();
    return true;
  }();
  static velmo::TResourceManagerScope resources;
  (void)registered;
  const std::string file = velmo::fuzz::WriteScratchFile("drawing.vlxml", velmo::fuzz::AsText(Data, Size));
  TCADCanvas canvas;
  try {
    LoadVLMLFile(canvas, file);
  } catch (const std::runtime_error&) {
  }
  velmo::fuzz::Require(!canvas.Loading(), "the canvas was left loading");
  try {
    ReadVLMLHeader(file);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
