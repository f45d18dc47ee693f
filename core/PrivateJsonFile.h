// Per-user JSON files (settings.json, systemvars.json): read as one JSON
// object, with a file that cannot be read or understood moved aside and
// reported instead of being silently replaced, and written atomically with
// mode 0600 (core/PrivateFile.h).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/PrivateFile.h"

namespace velmo {

// Reads FileName into Root. A missing file gives sfsMissing. A file that
// cannot be read gives sfsUnreadable, one that is not JSON or whose root is
// not an object sfsMalformed; both are moved aside (KeepFileAside) and
// reported. A file that is read has group and other permissions removed.
// Kind names the file in the message ("settings file"), Consequence ends it
// ("the default settings are used"). No text of the file reaches the message.
TSettingsLoadReport ReadPrivateJsonObject(const std::string& FileName, const std::string& Kind,
                                          const std::string& Consequence, nlohmann::ordered_json& Root);

// Moves FileName aside and fills Report: Problem says what is wrong with it
// ("holds a value of the wrong type for PICKBOX").
void KeepAsideAndReport(const std::string& FileName, const std::string& Kind, const std::string& Problem,
                        const std::string& Consequence, TSettingsLoadReport& Report);

// Writes Text to FileName (WritePrivateFileAtomic). An existing FileName that
// cannot be read back as a JSON object is first moved aside; when that fails
// nothing is written. Raises std::runtime_error on every failure.
void WritePrivateJsonText(const std::string& FileName, const std::string& Text);

}  // namespace velmo
