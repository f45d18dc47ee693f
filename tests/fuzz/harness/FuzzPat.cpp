// The hatch pattern file reader: the bytes decoded as a support file is,
// then parsed. It never fails: malformed lines are dropped.
#include "FuzzHarness.h"
#include "render/HatchPatterns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string text = DecodeSupportFileText(velmo::fuzz::AsText(Data, Size), "");
  velmo::fuzz::Require(ParsePatternText(text) != nullptr, "no pattern list");
  return 0;
}
