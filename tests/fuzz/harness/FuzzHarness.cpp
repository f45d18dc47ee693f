#include "FuzzHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmo::fuzz {
namespace {

namespace fs = std::filesystem;

// Made once per process; removed with its contents at exit.
class TScratch {
 public:
  TScratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velmo-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
  }
  ~TScratch() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Scratch() {
  static TScratch scratch;
  return scratch.Path();
}

}  // namespace

std::string ScratchFolder() { return Scratch().string() + "/"; }

std::string WriteScratchFile(const std::string& Name, std::string_view Bytes) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Scratch(), ec)) fs::remove_all(entry.path(), ec);
  const fs::path file = Scratch() / Name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  out.close();
  Require(static_cast<bool>(out), "cannot write the scratch file");
  return file.string();
}

void Require(bool Condition, const char* Message) {
  if (Condition) return;
  std::fprintf(stderr, "fuzz harness: %s\n", Message);
  std::abort();
}

}  // namespace velmo::fuzz
