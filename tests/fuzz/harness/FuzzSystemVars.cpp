// The system variables reader (systemvars.json), with no drawing attached
// as at start-up. A file that is not a JSON object, or holds a value of the
// wrong type, is reported and kept aside.
#include "FuzzHarness.h"
#include "commands/sysvars/CADSystemVars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string file = velmo::fuzz::WriteScratchFile("systemvars.json", velmo::fuzz::AsText(Data, Size));
  TCADSystemVars vars;
  vars.LoadFromFile(file);
  return 0;
}
