// The native document reader on a compressed (.vlz) file. An input that
// starts with the gzip magic is the file itself (damaged and truncated
// streams); any other input is the document text, compressed here, so the
// fuzzer's changes reach the XML behind the decompression.
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "FuzzHarness.h"
#include "canvas/CADCanvas.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "render/ResourceManager.h"

namespace {

std::string Gzip(std::string_view Text) {
  z_stream z{};
  velmo::fuzz::Require(deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK, "deflateInit2");
  std::string out(deflateBound(&z, static_cast<uLong>(Text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
  z.avail_in = static_cast<uInt>(Text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  velmo::fuzz::Require(deflate(&z, Z_FINISH) == Z_STREAM_END, "deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const bool registered = [] {
    RegisterCoreEntityClasses();
    return true;
  }();
  static velmo::TResourceManagerScope resources;
  (void)registered;
  const std::string_view input = velmo::fuzz::AsText(Data, Size);
  const bool raw = input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0x1F &&
                   static_cast<unsigned char>(input[1]) == 0x8B;
  const std::string file = velmo::fuzz::WriteScratchFile("drawing.vlz", raw ? std::string(input) : Gzip(input));
  TCADCanvas canvas;
  try {
    LoadVLMLFile(canvas, file);
  } catch (const std::runtime_error&) {
  }
  velmo::fuzz::Require(!canvas.Loading(), "the canvas was left loading");
  return 0;
}
