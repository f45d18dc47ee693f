// Helpers for the DXF tests of entities: a writer that captures the groups an
// entity writes, and the ezdxf oracle (Debian's python3-ezdxf through
// /usr/bin/python3): an R2018 skeleton drawing made by ezdxf into which the
// entities' records are spliced, read back and audited by ezdxf.
#pragma once

#include <sys/wait.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/NumberText.h"
#include "formats/dxf/DXFStream.h"
#include "support/TempDir.h"

namespace velmo::test {

using DxfGroups = std::vector<std::pair<int, std::string>>;

// Collects the groups an entity writes; reals and integers arrive here as
// text through the writer's own formatting.
class TCaptureWriter : public TDXFWriter {
 public:
  TCaptureWriter() : TDXFWriter(nullptr) {}
  DxfGroups Written;
  void WriteString(std::int32_t Code, std::string_view Value) override {
    Written.emplace_back(Code, std::string(Value));
  }
  void WriteSignature() override {}
};

// A real as the writer formats it.
inline std::string DxfReal(double V) {
  TCaptureWriter w;
  w.WriteReal(0, V);
  return w.Written.at(0).second;
}

// Runs a shell command; its standard output in Output. True on exit code 0.
inline bool RunCommand(const std::string& Command, std::string& Output) {
  FILE* pipe = popen(Command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) Output.append(buffer, n);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool EzdxfAvailable() {
  std::string probe;
  return RunCommand("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null", probe);
}

// Runs a Python script (written to Dir) with /usr/bin/python3 and the given
// arguments; stdout and stderr in Output.
inline bool RunPython(const TempDir& Dir, const std::string& Name, const std::string& Script,
                      const std::string& Args, std::string& Output) {
  const auto path = Dir / Name;
  WriteFileText(path, Script);
  return RunCommand("/usr/bin/python3 " + path.string() + " " + Args + " 2>&1", Output);
}

// The text after "Key " up to the end of its line; empty when absent.
inline std::string ValueAfter(const std::string& Text, const std::string& Key) {
  const std::size_t at = Text.find(Key + " ");
  if (at == std::string::npos) return {};
  const std::size_t start = at + Key.size() + 1;
  return Text.substr(start, Text.find('\n', start) - start);
}

// The lines of Text that begin with Prefix, each split at blanks.
inline std::vector<std::vector<std::string>> TokenLines(const std::string& Text, const std::string& Prefix) {
  std::vector<std::vector<std::string>> result;
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t nl = Text.find('\n', at);
    if (nl == std::string::npos) nl = Text.size();
    const std::string line = Text.substr(at, nl - at);
    if (line.rfind(Prefix, 0) == 0) {
      std::vector<std::string> tokens;
      std::size_t p = 0;
      while (p < line.size()) {
        const std::size_t q = line.find(' ', p);
        const std::size_t end = q == std::string::npos ? line.size() : q;
        if (end > p) tokens.push_back(line.substr(p, end - p));
        p = end + 1;
      }
      result.push_back(std::move(tokens));
    }
    at = nl + 1;
  }
  return result;
}

// A number printed by Python (repr); NaN when it does not parse.
inline double ParsePythonNumber(const std::string& S) {
  double v = 0.0;
  const auto r = std::from_chars(S.data(), S.data() + S.size(), v);
  if (r.ec != std::errc() || r.ptr != S.data() + S.size()) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

// An R2018 drawing made by ezdxf with the standard linetypes and a layer
// "Walls": the file's text, the model space's block-record handle (the owner
// of model-space entities) and its $HANDSEED.
struct TEzdxfSkeleton {
  std::string Dxf;
  std::string Owner;
  std::string SeedText;
  std::int64_t Seed = 0;
};

inline bool MakeEzdxfSkeleton(const TempDir& Dir, TEzdxfSkeleton& Skeleton, std::string& Output) {
  const auto file = Dir / "skeleton.dxf";
  if (!RunPython(Dir, "skeleton.py",
                 "import sys, ezdxf\n"
                 "doc = ezdxf.new('R2018', setup=['linetypes'])\n"
                 "doc.layers.add('Walls')\n"
                 "print('owner', doc.modelspace().block_record_handle)\n"
                 "doc.saveas(sys.argv[1])\n"
                 "print('seed', ezdxf.readfile(sys.argv[1]).header['$HANDSEED'])\n",
                 file.string(), Output))
    return false;
  Skeleton.Owner = ValueAfter(Output, "owner");
  Skeleton.SeedText = ValueAfter(Output, "seed");
  const auto parsed = std::from_chars(Skeleton.SeedText.data(), Skeleton.SeedText.data() + Skeleton.SeedText.size(),
                                      Skeleton.Seed, 16);
  Skeleton.Dxf = ReadFileText(file);
  return !Skeleton.Owner.empty() && parsed.ec == std::errc() && Skeleton.Seed > 0 && !Skeleton.Dxf.empty();
}

// The skeleton with Records spliced into its ENTITIES section and $HANDSEED
// raised to NextSeed (hexadecimal); empty when the skeleton lacks either.
inline std::string SpliceEntities(const TEzdxfSkeleton& Skeleton, const std::string& Records,
                                  std::int64_t NextSeed) {
  std::string dxf = Skeleton.Dxf;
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

}  // namespace velmo::test
