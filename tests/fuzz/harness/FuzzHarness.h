// What the readers' fuzz harnesses share. Each harness is one program around
// LLVMFuzzerTestOneInput: in the fuzzing build libFuzzer drives it, in the
// normal build ReplayMain.cpp feeds it the files of its seed corpus.
//
// A harness lets through only what its reader promises: a reader documented
// to raise may raise std::runtime_error (a clear error for the user); any
// other exception (std::logic_error such as out_of_range, bad_alloc, a JSON
// library error) escapes and counts as a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace velmo::fuzz {

inline std::string_view AsText(const std::uint8_t* Data, std::size_t Size) {
  return {reinterpret_cast<const char*>(Data), Size};
}

// Empties this process's scratch folder (made on first use below $TMPDIR or
// /tmp, removed at exit) and writes Bytes to the file Name in it; returns
// its path. For the readers that take a file name.
std::string WriteScratchFile(const std::string& Name, std::string_view Bytes);
// The scratch folder with a trailing '/'.
std::string ScratchFolder();

// Aborts with Message when Condition is false (a broken promise of a reader
// that did not crash).
void Require(bool Condition, const char* Message);

}  // namespace velmo::fuzz
