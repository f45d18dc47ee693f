// The user settings reader (settings.json). It never raises: a file that is
// not a JSON object is kept aside and reported, a value of the wrong kind
// is ignored.
#include "FuzzHarness.h"
#include "core/UserSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string file = velmo::fuzz::WriteScratchFile("settings.json", velmo::fuzz::AsText(Data, Size));
  TVelmoSettings settings;
  LoadSettingsFile(settings, file);
  return 0;
}
