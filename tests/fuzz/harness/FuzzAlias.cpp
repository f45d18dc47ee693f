// The command alias file reader on a registry holding every command family:
// entries, comments, malformed lines (reported) and unknown targets.
#include <string>
#include <vector>

#include "FuzzHarness.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string file = velmo::fuzz::WriteScratchFile("velmo.pgp", velmo::fuzz::AsText(Data, Size));
  TCommandContext context;
  TCADCommandRegistry registry(&context);
  RegisterCommandFamilies(registry);
  std::vector<std::string> unknown, failures;
  registry.LoadAliasFile(file, &unknown, &failures);
  return 0;
}
