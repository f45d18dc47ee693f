#include "ui/FilePaths.h"

#include <filesystem>
#include <system_error>

#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"

namespace fs = std::filesystem;

namespace velmo {

std::string ExtractFileName(const std::string& Path) {
  const std::size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& Path) {
  const std::size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

std::string ExtractFileExt(const std::string& Path) {
  const std::size_t slash = Path.find_last_of('/');
  const std::size_t dot = Path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Path.substr(dot);
}

std::string ChangeFileExt(const std::string& Path, const std::string& Ext) {
  return Path.substr(0, Path.size() - ExtractFileExt(Path).size()) + Ext;
}

std::string ExpandFileName(const std::string& Path) {
  if (Path.empty()) return {};
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(Path), ec);
  if (ec) p = fs::path(Path);
  return p.lexically_normal().string();
}

bool SameFileName(const std::string& A, const std::string& B) {
  if (A.empty() || B.empty()) return A == B;
  return ExpandFileName(A) == ExpandFileName(B);
}

bool FileExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_regular_file(fs::path(Path), ec);
}

std::string TrimFileArgument(const std::string& Name) {
  std::string t = Trim(Name);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

namespace {

bool IsAbsoluteName(const std::string& N) { return N.size() >= 2 && (N[1] == ':' || N[0] == '/' || N[0] == '\\'); }

std::string WithSlash(const std::string& Folder) {
  if (Folder.empty() || Folder.back() == '/') return Folder;
  return Folder + "/";
}

}  // namespace

std::string ResolveDrawingPath(const std::string& Name, bool TryExtensions, const std::string& BaseFolder) {
  std::string n = TrimFileArgument(Name);
  if (n.empty()) return {};
  if (!IsAbsoluteName(n)) {
    std::string base = BaseFolder;
    if (base.empty()) {
      std::error_code ec;
      base = fs::current_path(ec).string();
    }
    n = WithSlash(base) + n;
  }
  n = ExpandFileName(n);
  if (ExtractFileExt(n).empty()) {
    if (TryExtensions) {
      for (const char* ext : {".vlz", ".vlxml", ".dwg", ".dxf", ".vlt", ".dwt"}) {
        if (FileExists(n + ext)) return n + ext;
      }
    }
    n += ".vlz";
  }
  return n;
}

std::string ResolveTemplatePath(const std::string& Name, const std::string& UserFolder,
                                const std::string& BuiltInFolder) {
  std::string n = TrimFileArgument(Name);
  if (ExtractFileExt(n).empty()) n += ".vlt";
  if (IsAbsoluteName(n)) return ExpandFileName(n);
  const std::string user = WithSlash(UserFolder) + n;
  if (!UserFolder.empty() && FileExists(user)) return user;
  return WithSlash(BuiltInFolder) + n;
}

std::string DrawingTabCaption(const std::string& FileName, const std::string& ImportSource, int Position,
                              bool Modified) {
  std::string caption;
  if (!FileName.empty())
    caption = ExtractFileName(FileName);
  else if (!ImportSource.empty())
    caption = ExtractFileName(ImportSource) + " [imported]";
  else
    caption = Format("Drawing%d", {Position + 1});
  if (Modified) caption += "*";
  return caption;
}

std::string BuiltInTemplatesFolder() { return ProgramFolder() + "resources/templates"; }

}  // namespace velmo
