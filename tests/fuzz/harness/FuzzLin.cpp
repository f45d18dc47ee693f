// The linetype file reader (simple and complex linetypes, with text and
// shape elements). It never fails: malformed definitions are dropped.
#include "FuzzHarness.h"
#include "render/LinetypeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  velmo::fuzz::Require(ParseLinetypeText(velmo::fuzz::AsText(Data, Size)) != nullptr, "no linetype list");
  return 0;
}
