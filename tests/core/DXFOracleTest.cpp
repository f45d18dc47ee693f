// ezdxf (Debian's python3-ezdxf) as an independent reader and writer of DXF:
// it reads small files that the writers produce, ASCII and binary (the R12
// binary form with its one-byte group codes included), and the tokenizers
// read the binary files it writes. Skipped when ezdxf is not installed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <map>

#include "DXFTestSupport.h"
#include "core/DXFStream.h"
#include "core/NumberText.h"
#include "support/TempDir.h"

using dxftest::Pairs;

namespace {

// Runs a command and collects what it printed; false when it failed.
bool RunCapture(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HaveEzdxf() {
  std::string ignored;
  return RunCapture("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null", ignored);
}

// Runs a Python script (written to a file in Dir) with the given arguments.
std::string RunPython(const velmo::test::TempDir& dir, const std::string& script,
                      const std::string& args) {
  const auto path = dir / "script.py";
  velmo::test::WriteFileText(path, script);
  std::string output;
  EXPECT_TRUE(RunCapture("/usr/bin/python3 " + path.string() + " " + args + " 2>&1", output)) << output;
  return output;
}

// What ezdxf finds in a file: its version, the model-space lines with their
// end points and colour, and the texts (with \U+ escapes decoded).
const char* kReadScript = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print(doc.dxfversion)
for e in msp.query('LINE'):
    s, t = e.dxf.start, e.dxf.end
    print('LINE %r %r %r %r %r %r %d' % (s.x, s.y, s.z, t.x, t.y, t.z, e.dxf.color))
for e in msp.query('TEXT'):
    print('TEXT ' + ezdxf.decode_dxf_unicode(e.dxf.text).encode('unicode_escape').decode('ascii'))
)";

// A minimal file: HEADER with $ACADVER (and $HANDSEED from R13 on, and
// $DWGCODEPAGE for R12), ENTITIES with one LINE and one TEXT written by hand.
void WriteMinimalFile(TDXFWriter& w, bool r12, bool binary) {
  w.WriteSignature();
  w.WriteString(0, "SECTION");
  w.WriteString(2, "HEADER");
  w.WriteString(9, "$ACADVER");
  w.WriteString(1, r12 ? "AC1009" : "AC1032");
  if (r12) {
    w.WriteString(9, "$DWGCODEPAGE");
    w.WriteString(3, "ANSI_1252");
  } else if (binary) {
    w.WriteString(9, "$HANDSEED");
    w.WriteString(5, "FFFF");
  } else {
    w.WriteHandSeedPlaceholder();
  }
  w.WriteString(0, "ENDSEC");
  w.WriteString(0, "SECTION");
  w.WriteString(2, "ENTITIES");
  w.WriteString(0, "LINE");
  if (!r12) {
    w.WriteString(5, w.NextHandle());
    w.WriteString(100, "AcDbEntity");
  }
  w.WriteString(8, "0");
  w.WriteInt(62, 1);
  if (!r12) w.WriteString(100, "AcDbLine");
  w.WriteReal(10, 1.5);
  w.WriteReal(20, 2.5);
  w.WriteReal(30, 0);
  w.WriteReal(11, 4);
  w.WriteReal(21, -6.25);
  w.WriteReal(31, 0.125);
  w.WriteString(0, "TEXT");
  if (!r12) {
    w.WriteString(5, w.NextHandle());
    w.WriteString(100, "AcDbEntity");
  }
  w.WriteString(8, "0");
  if (!r12) w.WriteString(100, "AcDbText");
  w.WriteReal(10, 0);
  w.WriteReal(20, 0);
  w.WriteReal(30, 0);
  w.WriteReal(40, 2.5);
  w.WriteString(1, "caf\xC3\xA9 \xE4\xB8\xAD");  // café 中
  if (!r12) w.WriteString(100, "AcDbText");
  w.WriteString(0, "ENDSEC");
  w.WriteEOF();
  w.PatchHandSeed();
}

}  // namespace

TEST(DxfOracle, EzdxfReadsTheWrittenFiles) {
  if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  velmo::test::TempDir dir;
  struct TCase { const char* name; bool r12, binary; const char* version; };
  const TCase cases[] = {
      {"ascii-2018.dxf", false, false, "AC1032"},
      {"binary-2018.dxf", false, true, "AC1032"},
      {"ascii-r12.dxf", true, false, "AC1009"},
      {"binary-r12.dxf", true, true, "AC1009"},
  };
  for (const TCase& c : cases) {
    const auto path = dir / c.name;
    {
      TFileStream file(path.string(), TFileStream::fmCreate);
      std::unique_ptr<TDXFWriter> w;
      if (c.binary) {
        auto b = std::make_unique<TDXFBinaryWriter>(&file);
        b->OneByteGroupCodes = c.r12;  // R12 binary files have one-byte group codes
        w = std::move(b);
      } else {
        w = std::make_unique<TDXFAsciiWriter>(&file);
      }
      w->VersionIndex = c.r12 ? 0 : 6;
      if (c.r12) w->CodePage = "cp1252";
      w->SetHandSeed(0x20);
      WriteMinimalFile(*w, c.r12, c.binary);
    }
    const std::string output = RunPython(dir, kReadScript, path.string());
    // ezdxf prints reals with repr; the colour is the 62 group.
    EXPECT_EQ(output, std::string(c.version) +
                          "\nLINE 1.5 2.5 0.0 4.0 -6.25 0.125 1\n"
                          "TEXT caf\\xe9 \\u4e2d\n")
        << c.name;
  }
}

TEST(DxfOracle, AsciiHandSeedIsPatched) {
  if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  velmo::test::TempDir dir;
  const auto path = dir / "seed.dxf";
  {
    TFileStream file(path.string(), TFileStream::fmCreate);
    TDXFAsciiWriter w(&file);
    w.SetHandSeed(0x20);
    WriteMinimalFile(w, false, false);  // two handles: 21 and 22
  }
  const std::string output = RunPython(dir,
                                       "import sys, ezdxf\n"
                                       "doc = ezdxf.readfile(sys.argv[1])\n"
                                       "print(doc.header['$HANDSEED'])\n"
                                       "print(' '.join(e.dxf.handle for e in doc.modelspace()))\n",
                                       path.string());
  EXPECT_EQ(output, "00000023\n21 22\n");
}

// Binary files that ezdxf writes, read with the tokenizers: an R2018 file
// (two-byte codes) and an R12 file (one-byte codes, text in windows-1252),
// each with a LINE carrying extended data with a 1004 binary chunk, and a
// TEXT.
TEST(DxfOracle, TokenizersReadEzdxfBinaryFiles) {
  if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  velmo::test::TempDir dir;
  const char* script = R"(
import sys, ezdxf
doc = ezdxf.new(sys.argv[1])
doc.appids.new('VELMO')
msp = doc.modelspace()
line = msp.add_line((1.5, 2.5, 0), (4, -6.25, 0.125))
line.set_xdata('VELMO', [(1000, 'x'), (1004, b'\x01\x02\xff'), (1071, 123456)])
msp.add_text('caf\u00e9')
doc.saveas(sys.argv[2], fmt='bin')
)";
  struct TCase { const char* version; bool oneByte; };
  for (const TCase c : {TCase{"R2018", false}, TCase{"R12", true}}) {
    const auto path = dir / (std::string(c.version) + ".dxf");
    RunPython(dir, script, std::string(c.version) + " " + path.string());
    TFileStream file(path.string(), TFileStream::fmOpenRead);
    std::unique_ptr<TDXFTokenizer> tok = CreateDxfTokenizer(file);
    auto* binary = dynamic_cast<TDXFBinaryTokenizer*>(tok.get());
    ASSERT_NE(binary, nullptr) << c.version;
    EXPECT_EQ(binary->OneByteGroupCodes, c.oneByte) << c.version;

    // Walk the file as the reader does: $DWGCODEPAGE applies before R2007.
    std::int32_t code = 0;
    std::string value, variable, entity;
    bool entities = false, sawEof = false;
    std::int32_t acadVersion = 6;
    std::map<std::int32_t, std::string> line;
    std::string text;
    std::size_t pairs = 0;
    while (tok->Next(code, value)) {
      ++pairs;
      if (code == 9) variable = value;
      if (variable == "$ACADVER" && code == 1) acadVersion = value == "AC1009" ? 0 : 6;
      if (variable == "$DWGCODEPAGE" && code == 3 && acadVersion < 3) SetDxfCodePage(*tok, value);
      if (code == 2 && value == "ENTITIES") entities = true;
      if (code == 0) {
        entity = value;
        if (value == "EOF") sawEof = true;
      }
      if (!entities) continue;
      if (entity == "LINE" && code != 0) line[code] = value;
      if (entity == "TEXT" && code == 1) text = value;
    }
    EXPECT_TRUE(sawEof) << c.version << " after " << pairs << " pairs";
    EXPECT_TRUE(tok->AtEnd()) << c.version;
    EXPECT_EQ(line[10], "1.5") << c.version;
    EXPECT_EQ(line[20], "2.5") << c.version;
    EXPECT_EQ(line[11], "4") << c.version;
    EXPECT_EQ(line[21], "-6.25") << c.version;
    EXPECT_EQ(line[31], "0.125") << c.version;
    EXPECT_EQ(line[1001], "VELMO") << c.version;
    EXPECT_EQ(line[1000], "x") << c.version;
    EXPECT_EQ(line[1004], "0102FF") << c.version;
    EXPECT_EQ(line[1071], "123456") << c.version;
    EXPECT_EQ(text, "caf\xC3\xA9") << c.version;
  }
}
