// The alias table of a registry and the alias files: the program's
// "resources/velmo.pgp", then the user's "acad.pgp" and "velmo.pgp"; a later
// file wins over an earlier one, and every file over the built-in aliases.
//
// File lines: alias, a comma, optional blanks, an asterisk and the command
// name, then anything after a blank, tab, comma or semicolon. A line whose
// first non-blank character is ";" is a comment.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"

using velmo::AsciiUpper;
using velmo::Trim;

namespace {

// An alias file larger than this is refused rather than read.
constexpr std::uintmax_t kMaxAliasFileBytes = 8u * 1024u * 1024u;

std::string WithTrailingDelimiter(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  return Folder;
}

std::string RunningProgramFolder() {
  const std::string& overridden = velmo::ProcessSettings().ProgramFolderOverride;
  if (!overridden.empty()) return WithTrailingDelimiter(overridden);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return WithTrailingDelimiter(exe.parent_path().string());
}

bool IsRegularFile(const std::string& Path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Path, ec);
}

// Reads the lines of a file (line feeds, with a carriage return before one
// dropped). False with Error set when it cannot be read.
bool ReadLines(const std::string& Path, std::vector<std::string>& Lines, std::string& Error) {
  Lines.clear();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(Path, ec);
  if (ec) {
    Error = ec.message();
    return false;
  }
  if (size > kMaxAliasFileBytes) {
    Error = "the file is larger than 8 MiB";
    return false;
  }
  std::ifstream in(Path, std::ios::binary);
  if (!in) {
    Error = "the file cannot be opened";
    return false;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Error = "the file cannot be read";
    return false;
  }
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::size_t stop = end;
    if (stop > start && data[stop - 1] == '\r') --stop;
    Lines.push_back(data.substr(start, stop - start));
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string ProgramAliasFilePath() { return RunningProgramFolder() + "resources/velmo.pgp"; }

std::string UserAliasFilePath() {
  const std::string& userFolder = velmo::ProcessSettings().UserAliasFolder;
  if (userFolder.empty()) return {};
  return WithTrailingDelimiter(userFolder) + "velmo.pgp";
}

bool TCADCommandRegistry::ParseAliasLine(const std::string& Line, std::string& Alias, std::string& Command) {
  Alias.clear();
  Command.clear();
  const std::string s = Trim(Line);
  if (s.empty() || s.front() == ';') return false;
  const std::size_t comma = s.find(',');
  if (comma == std::string::npos || comma < 1) return false;
  const std::string rest = Trim(std::string_view(s).substr(comma + 1));
  if (rest.empty() || rest.front() != '*') return false;
  std::string command = Trim(std::string_view(rest).substr(1));
  const std::size_t cut = command.find_first_of("\t ,;");
  if (cut != std::string::npos) command.erase(cut);
  const std::string alias = AsciiUpper(Trim(std::string_view(s).substr(0, comma)));
  command = AsciiUpper(command);
  if (alias.empty() || command.empty() || alias.find_first_of(" \t") != std::string::npos) return false;
  Alias = alias;
  Command = command;
  return true;
}

std::string TCADCommandRegistry::AliasTarget(const std::string& Alias) const {
  for (const auto& [alias, command] : Aliases)
    if (velmo::SameTextAscii(alias, Alias)) return command;
  return {};
}

void TCADCommandRegistry::LoadAliasFile(const std::string& Path, std::vector<std::string>* Unknown,
                                        std::vector<std::string>* Failures) {
  if (!IsRegularFile(Path)) return;
  std::vector<std::string> lines;
  std::string error;
  if (!ReadLines(Path, lines, error)) {
    if (Failures != nullptr) Failures->push_back(Path + ": " + error);
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string alias, command;
    if (!ParseAliasLine(lines[i], alias, command)) {
      const std::string trimmed = Trim(lines[i]);
      if (Failures != nullptr && !trimmed.empty() && trimmed.front() != ';' &&
          trimmed.find_first_of("*,") == std::string::npos)
        Failures->push_back(velmo::Format("line %d: %s", {static_cast<int>(i + 1), trimmed}));
      continue;
    }
    if (alias == command) continue;
    std::string target;
    if (Commands.find(command) != Commands.end())
      target = command;
    else
      target = AliasTarget(command);
    if (!target.empty()) {
      bool replaced = false;
      for (auto& pair : Aliases) {
        if (pair.first == alias) {
          pair.second = target;
          replaced = true;
          break;
        }
      }
      if (!replaced) Aliases.emplace_back(alias, target);
    } else {
      for (std::size_t k = 0; k < Aliases.size(); ++k) {
        if (Aliases[k].first == alias) {
          Aliases.erase(Aliases.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
      if (Unknown != nullptr) Unknown->push_back(alias + "=" + command);
    }
  }
}

void TCADCommandRegistry::RebuildAliasColumn() {
  for (auto& [name, info] : Commands) {
    std::string column;
    for (const auto& [alias, command] : Aliases) {
      if (command != name) continue;
      if (!column.empty()) column += ',';
      column += alias;
    }
    info->Aliases = column;
  }
}

int TCADCommandRegistry::LoadAliases(std::vector<std::string>* Messages) {
  if (BuiltInAliases)
    Aliases = *BuiltInAliases;
  else
    BuiltInAliases = Aliases;
  const std::string programFile = ProgramAliasFilePath();
  if (Messages != nullptr && !IsRegularFile(programFile))
    Messages->push_back("Alias file not found: " + programFile + " (built-in aliases only)");
  LoadAliasFile(programFile, nullptr, nullptr);
  if (const std::string& userFolder = velmo::ProcessSettings().UserAliasFolder; !userFolder.empty()) {
    const std::string folder = WithTrailingDelimiter(userFolder);
    for (const char* name : {"acad.pgp", "velmo.pgp"}) {
      const std::string path = folder + name;
      if (!IsRegularFile(path)) continue;
      std::vector<std::string> unknown, failures;
      LoadAliasFile(path, &unknown, &failures);
      if (Messages == nullptr) continue;
      if (!unknown.empty())
        Messages->push_back(velmo::Format("%s: %d aliases name commands Velmo does not have yet (e.g. %s)",
                                          {name, static_cast<int>(unknown.size()), unknown.front()}));
      for (const std::string& f : failures) Messages->push_back(std::string(name) + ": cannot read " + f);
    }
  }
  RebuildAliasColumn();
  AliasGeneration = velmo::ProcessSettings().Generations.AliasGenerationCounter;
  return AliasCount();
}
