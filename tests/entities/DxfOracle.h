// Helpers of the entity DXF tests: a writer that captures the groups an
// entity writes, and the ezdxf oracle (a Python 3 with the Debian ezdxf
// package at /usr/bin/python3) that builds an R2018 skeleton drawing, takes
// entity records spliced into its ENTITIES section, reads the result back and
// audits it.
#pragma once

#include <sys/wait.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/DXFStream.h"
#include "core/NumberText.h"
#include "support/TempDir.h"

namespace velmo::test {

using Groups = std::vector<std::pair<int, std::string>>;

// Collects the groups an entity writes; reals and integers arrive here as
// text through the writer's own formatting.
class TCaptureWriter : public TDXFWriter {
 public:
  TCaptureWriter() : TDXFWriter(nullptr) {}
  Groups Written;
  void WriteString(std::int32_t Code, std::string_view Value) override {
    Written.emplace_back(Code, std::string(Value));
  }
  void WriteSignature() override {}
};

// The groups of E.WriteDXF; with Lineweights the writer targets a release
// that carries group 370.
template <class TEntity>
Groups WriteOf(TEntity& E, bool Lineweights = false) {
  TCaptureWriter w;
  w.VersionIndex = Lineweights ? 1 : 0;
  E.WriteDXF(w);
  return w.Written;
}

// A real as the writer formats it.
inline std::string Real(double V) {
  TCaptureWriter w;
  w.WriteReal(0, V);
  return w.Written.at(0).second;
}

// Runs a shell command; its standard output is appended to Output. True when
// it ran and exited with status 0.
inline bool RunCommand(const std::string& Command, std::string& Output) {
  FILE* pipe = popen(Command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) Output.append(buffer, n);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True when /usr/bin/python3 can import ezdxf.
inline bool EzdxfAvailable() {
  std::string probe;
  return RunCommand("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null", probe);
}

// Writes Script into Dir as Name and runs it with /usr/bin/python3 and Args
// (standard error joins the output).
inline bool RunPython(const TempDir& Dir, const std::string& Name, const std::string& Script,
                      const std::string& Args, std::string& Output) {
  const auto path = Dir / Name;
  WriteFileText(path, Script);
  return RunCommand("/usr/bin/python3 " + path.string() + " " + Args + " 2>&1", Output);
}

// The rest of the line after "Key " in Text; empty when Key is absent.
inline std::string ValueAfter(const std::string& Text, const std::string& Key) {
  const std::size_t at = Text.find(Key + " ");
  if (at == std::string::npos) return {};
  const std::size_t start = at + Key.size() + 1;
  return Text.substr(start, Text.find('\n', start) - start);
}

// The lines of Text that start with Prefix, each with its line end.
inline std::vector<std::string> LinesStartingWith(const std::string& Text, const std::string& Prefix) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < Text.size();) {
    const std::size_t nl = Text.find('\n', at);
    const std::string line = Text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (line.rfind(Prefix, 0) == 0) lines.push_back(line);
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  return lines;
}

// An empty R2018 drawing written by ezdxf: its modelspace block record handle
// (the owner of entity records) and its $HANDSEED.
struct TEzdxfSkeleton {
  std::filesystem::path Path;
  std::string Owner;
  std::string SeedText;  // as written in the file
  std::int64_t Seed = 0;
};

// Makes the skeleton in Dir. SetupPython runs after `doc = ezdxf.new(...)`
// with the linetypes set up (to add layers and the like). False, with the
// script's output in Log, when anything fails.
inline bool MakeEzdxfSkeleton(const TempDir& Dir, const std::string& SetupPython, TEzdxfSkeleton& Skeleton,
                              std::string& Log) {
  Skeleton.Path = Dir / "skeleton.dxf";
  const std::string script = "import sys, ezdxf\n"
                             "doc = ezdxf.new('R2018', setup=['linetypes'])\n" +
                             SetupPython +
                             "print('owner', doc.modelspace().block_record_handle)\n"
                             "doc.saveas(sys.argv[1])\n"
                             "print('seed', ezdxf.readfile(sys.argv[1]).header['$HANDSEED'])\n";
  if (!RunPython(Dir, "skeleton.py", script, Skeleton.Path.string(), Log)) return false;
  Skeleton.Owner = ValueAfter(Log, "owner");
  Skeleton.SeedText = ValueAfter(Log, "seed");
  const char* first = Skeleton.SeedText.data();
  const auto parsed = std::from_chars(first, first + Skeleton.SeedText.size(), Skeleton.Seed, 16);
  return !Skeleton.Owner.empty() && parsed.ec == std::errc() && Skeleton.Seed > 0;
}

// The skeleton's text with Records inserted at the end of its ENTITIES
// section and $HANDSEED raised to NextSeed (hexadecimal). Empty when the
// skeleton lacks either place.
inline std::string SpliceIntoSkeleton(const TEzdxfSkeleton& Skeleton, const std::string& Records,
                                      std::int64_t NextSeed) {
  std::string dxf = ReadFileText(Skeleton.Path);
  const std::size_t section = dxf.find("\nENTITIES\n");
  if (section == std::string::npos) return {};
  const std::size_t endsec = dxf.find("  0\nENDSEC", section);
  if (endsec == std::string::npos) return {};
  dxf.insert(endsec, Records);
  const std::string seedKey = "$HANDSEED\n  5\n" + Skeleton.SeedText + "\n";
  const std::size_t seedAt = dxf.find(seedKey);
  if (seedAt == std::string::npos) return {};
  dxf.replace(seedAt, seedKey.size(), "$HANDSEED\n  5\n" + velmo::Format("%x", {NextSeed}) + "\n");
  return dxf;
}

// The Python lines that open Argv[1], audit it and print one "audit <handle>
// <message>" line per error and fix; `doc` is the document afterwards.
inline std::string EzdxfReadAndAuditPython() {
  return "import sys, ezdxf\n"
         "doc = ezdxf.readfile(sys.argv[1])\n"
         "auditor = doc.audit()\n"
         "for e in auditor.errors + auditor.fixes:\n"
         "    print('audit', e.entity.dxf.handle if e.entity is not None else '-', e.message)\n";
}

}  // namespace velmo::test
