// A private temporary folder for one test, removed with its contents when the
// object goes away. Made with mkdtemp below $TMPDIR (or /tmp).
#pragma once

#include <filesystem>
#include <string>

namespace velmo::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Path of a file or folder inside the temporary folder.
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The source tree this test program was built from (tests find golden
// texts and resources there whatever folder they run in).
std::filesystem::path SourceDir();

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
// Writes a whole file; raises std::runtime_error on failure.
void WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace velmo::test
