// The folder of the running program, below which its run-time data lies
// ("resources/..."). Code of every layer finds the program's own files
// through it; tests point it at the source tree with the process settings'
// ProgramFolderOverride.
#pragma once

#include <string>

namespace velmo {

// The folder of the running program with a trailing "/" (or the program
// folder override of the process settings when set); empty when it cannot
// be told.
std::string ProgramFolder();

}  // namespace velmo
