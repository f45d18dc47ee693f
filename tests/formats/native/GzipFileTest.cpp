// Gzip compression of drawing files: the member's bytes, round trips
// through zlib and gzip(1), chunk boundaries, and failures that must leave an
// existing target untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "VLMLTestSupport.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "formats/native/GzipFile.h"
#include "formats/native/ReplacingFileStream.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::ReadFileText;
using velmo::test::TempDir;
using velmo::test::WriteFileText;

// Deterministic bytes that deflate cannot shrink much (xorshift32).
std::string NoiseBytes(std::size_t Count, std::uint32_t Seed = 2463534242u) {
  std::string s(Count, '\0');
  std::uint32_t x = Seed;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFFu);
  }
  return s;
}

// Text that compresses well, like a drawing.
std::string DrawingLikeText(std::size_t Lines) {
  std::string s;
  for (std::size_t i = 0; i < Lines; ++i)
    s += "<P x=\"" + velmo::IntToStr(static_cast<std::int64_t>(i)) + "\" y=\"" +
         velmo::IntToStr(static_cast<std::int64_t>(i * 7 % 1000)) + "\" z=\"0\"/>\n";
  return s;
}

std::string Gunzip(const std::string& Gz) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 16 + 15), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Gz.data()));
  z.avail_in = static_cast<uInt>(Gz.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
    if (rc == Z_BUF_ERROR) break;
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the gzip member";
  inflateEnd(&z);
  return out;
}

// The raw deflate stream of Data made in one call with the member's
// parameters.
std::string DeflateAtOnce(const std::string& Data) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, Data.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
  z.avail_in = static_cast<uInt>(Data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::uint32_t LE32(const std::string& S, std::size_t At) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(S[At + static_cast<std::size_t>(i)]);
  return v;
}

const std::string kHeader("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x00", 10);

TEST(GzipFile, EmptySourceGivesTheTwentyByteMember) {
  TempDir dir;
  WriteFileText(dir / "empty.txt", "");
  GzipFile((dir / "empty.txt").string(), (dir / "empty.vlz").string());
  // Header; an empty final block with fixed codes (bits 1, 01, then the
  // seven-bit end code 0000000) is the bytes 03 00; CRC 0 and length 0.
  const std::string expected = kHeader + std::string("\x03\x00", 2) + std::string(8, '\0');
  EXPECT_EQ(ReadFileText(dir / "empty.vlz"), expected);
}

TEST(GzipFile, MemberDecompressesToTheSourceWithItsChecksumAndLength) {
  TempDir dir;
  struct TCase {
    const char* Name;
    std::string Data;
  };
  const TCase cases[] = {
      {"text", DrawingLikeText(20000)},
      {"noise", NoiseBytes(300000)},
      {"one-chunk", NoiseBytes(65536)},   // one read and a final empty one
      {"two-chunks", NoiseBytes(65537)},  // two reads
  };
  for (const TCase& c : cases) {
    const fs::path src = dir / (std::string(c.Name) + ".vlxml");
    const fs::path dst = dir / (std::string(c.Name) + ".vlz");
    WriteFileText(src, c.Data);
    GzipFile(src.string(), dst.string());
    const std::string gz = ReadFileText(dst);
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz.substr(0, 10), kHeader) << c.Name;
    EXPECT_TRUE(Gunzip(gz) == c.Data) << c.Name << ": decompressed bytes differ";
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(c.Data.data()), static_cast<uInt>(c.Data.size())));
    EXPECT_EQ(LE32(gz, gz.size() - 8), crc) << c.Name;
    EXPECT_EQ(LE32(gz, gz.size() - 4), c.Data.size()) << c.Name;
    // Reading in 64 KiB pieces gives the same stream as one large write.
    EXPECT_TRUE(gz.substr(10, gz.size() - 18) == DeflateAtOnce(c.Data)) << c.Name << ": deflate stream differs";
    EXPECT_TRUE(ReadFileText(src) == c.Data) << c.Name << ": the source was changed";
  }
}

TEST(GzipFile, GzipToolAcceptsTheOutput) {
  if (vlmltest::Run("gzip --version") != 0) GTEST_SKIP() << "gzip is not installed";
  TempDir dir;
  const std::string data = DrawingLikeText(5000) + NoiseBytes(1000);
  WriteFileText(dir / "a.vlxml", data);
  GzipFile((dir / "a.vlxml").string(), (dir / "a.vlz").string());
  EXPECT_EQ(vlmltest::Run("gzip -t " + vlmltest::Quote(dir / "a.vlz")), 0);
  const int rc = std::system(
      ("gzip -dc " + vlmltest::Quote(dir / "a.vlz") + " > " + vlmltest::Quote(dir / "out") + " 2>/dev/null").c_str());
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(ReadFileText(dir / "out") == data) << "gzip -dc gives back other bytes";
}

TEST(GzipFile, ReplacesAnExistingTargetKeepingItsMode) {
  TempDir dir;
  const fs::path dst = dir / "plan.vlz";
  WriteFileText(dst, "old contents");
  ASSERT_EQ(chmod(dst.c_str(), 0640), 0);
  WriteFileText(dir / "plan.tmp", "new contents");
  GzipFile((dir / "plan.tmp").string(), dst.string());
  EXPECT_EQ(Gunzip(ReadFileText(dst)), "new contents");
  struct stat st {};
  ASSERT_EQ(stat(dst.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing but the source and the target is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 2);
}

TEST(GzipFile, MissingSourceRaisesAndCreatesNothing) {
  TempDir dir;
  EXPECT_THROW(GzipFile((dir / "none.vlxml").string(), (dir / "x.vlz").string()), EFOpenError);
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(GzipFile, TargetThatCannotBeCreatedRaisesTheGzipError) {
  TempDir dir;
  WriteFileText(dir / "a.vlxml", "data");
  const std::string dst = (dir / "no-such-folder" / "a.vlz").string();
  try {
    GzipFile((dir / "a.vlxml").string(), dst);
    FAIL() << "no error raised";
  } catch (const velmo::EGZFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Could not open gzip compressed file " + dst + ".");
  }
}

// Limits the size of files this process writes; writes past it fail with
// EFBIG instead of raising SIGXFSZ.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

TEST(GzipFile, FailedWriteLeavesTheTargetAsItWas) {
  TempDir dir;
  const fs::path src = dir / "big.vlxml";
  const fs::path dst = dir / "big.vlz";
  WriteFileText(src, NoiseBytes(400000));
  WriteFileText(dst, "the drawing saved last time");
  {
    // As a full disk would: the compressed data does not fit.
    TFileSizeLimit limit(100000);
    EXPECT_THROW(GzipFile(src.string(), dst.string()), EWriteError);
  }
  EXPECT_EQ(ReadFileText(dst), "the drawing saved last time");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 2) << "the temporary file is removed";
}

TEST(ReplacingFileStream, TargetChangesOnlyOnCommit) {
  TempDir dir;
  const fs::path dst = dir / "plan.vlxml";
  WriteFileText(dst, "old drawing");
  {
    velmo::TReplacingFileStream out(dst.string());
    velmo::TVLMLTextWriter text(out);
    text.WriteLine("<VelmoDrawing>");
    text.Flush();
    EXPECT_EQ(ReadFileText(dst), "old drawing");  // not yet
    // Dropped without Commit: the temporary file goes, the target stays.
  }
  EXPECT_EQ(ReadFileText(dst), "old drawing");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);

  {
    velmo::TReplacingFileStream out(dst.string());
    velmo::TVLMLTextWriter text(out);
    text.WriteLine("<VelmoDrawing/>");
    text.Flush();
    EXPECT_EQ(out.Position(), 16);
    out.Commit();
  }
  EXPECT_EQ(ReadFileText(dst), "<VelmoDrawing/>\n");
  const fs::path fresh = dir / "new.vlxml";
  velmo::TReplacingFileStream created(fresh.string());
  created.WriteString("x");
  created.Commit();
  EXPECT_EQ(ReadFileText(fresh), "x");
}

TEST(ReplacingFileStream, FullDiskRaisesAndKeepsTheTarget) {
  TempDir dir;
  const fs::path dst = dir / "plan.vlxml";
  WriteFileText(dst, "old drawing");
  const std::string line(1000, 'x');
  {
    TFileSizeLimit limit(20000);
    velmo::TReplacingFileStream out(dst.string());
    velmo::TVLMLTextWriter text(out);
    EXPECT_THROW(
        {
          for (int i = 0; i < 100; ++i) text.WriteLine(line);
          text.Flush();
          out.Commit();
        },
        EWriteError);
  }
  EXPECT_EQ(ReadFileText(dst), "old drawing");
  EXPECT_THROW(velmo::TReplacingFileStream((dir / "missing" / "x.vlxml").string()), EFOpenError);
}

}  // namespace

namespace {

// Blocks compressed side by side join into one member that gzip accepts and
// that inflates to exactly the bytes written, in pieces of any size.
TEST(GzipWriteStream, BlocksJoinIntoOneSoundMember) {
  velmo::test::TempDir dir;
  const std::filesystem::path file = dir / "blocks.gz";
  std::string text;
  std::uint32_t seed = 12345;
  while (text.size() < (5u << 20) + 777) {  // five blocks and a part
    seed = seed * 1664525u + 1013904223u;
    text += "<P x=\"" + velmo::IntToStr(seed % 100000) + "\" y=\"" + velmo::IntToStr(seed >> 20) + "\"/>\n";
  }
  {
    velmo::TReplacingFileStream out(file.string());
    velmo::TGzipWriteStream gz(out);
    std::size_t pos = 0, piece = 1;
    while (pos < text.size()) {
      const std::size_t n = std::min(piece, text.size() - pos);
      gz.WriteBuffer(text.data() + pos, static_cast<std::int64_t>(n));
      pos += n;
      piece = piece * 3 + 7;
    }
    gz.Finish();
    out.Commit();
  }
  const std::string packed = velmo::test::ReadFileText(file);
  EXPECT_LT(packed.size(), text.size() / 2);
  std::string back(text.size() + 16, '\0');
  z_stream z{};
  ASSERT_EQ(inflateInit2(&z, 16 + 15), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(back.data());
  z.avail_out = static_cast<uInt>(back.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);  // the trailer's CRC and length are checked too
  back.resize(back.size() - z.avail_out);
  inflateEnd(&z);
  EXPECT_EQ(back, text);
  if (vlmltest::Run("gzip --version") == 0) {
    EXPECT_EQ(vlmltest::Run("gzip -t " + vlmltest::Quote(file)), 0);
  }
}

}  // namespace
