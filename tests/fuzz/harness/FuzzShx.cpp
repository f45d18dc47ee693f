// The SHX shape and font reader on the bytes of one file (shapes, bigfonts
// and unifonts): it keeps what it can interpret and drops the rest.
#include <stdexcept>

#include "FuzzHarness.h"
#include "render/SHXParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TSHXFile file;
  file.LoadFromBytes(velmo::fuzz::AsText(Data, Size));
  return 0;
}
