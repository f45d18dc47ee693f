#include "core/ProgramFolder.h"

#include <filesystem>
#include <system_error>

#include "core/ProcessSettings.h"

namespace velmo {

std::string ProgramFolder() {
  auto withSlash = [](std::string f) {
    if (!f.empty() && f.back() != '/') f += '/';
    return f;
  };
  const std::string& overridden = ProcessSettings().ProgramFolderOverride;
  if (!overridden.empty()) return withSlash(overridden);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return withSlash(exe.parent_path().string());
}

}  // namespace velmo
