// The line reading of compressed documents: line ends, lines that cross the
// 4 MiB reads, the byte count, and what a damaged file leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/Stream.h"
#include "formats/native/GzipFile.h"
#include "formats/native/VLMLDocument.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::ReadFileText;
using velmo::test::TempDir;
using velmo::test::WriteFileText;

// Compresses Text into Dir/Name and returns the gzip file's name.
std::string GzipOf(const TempDir& Dir, const std::string& Name, const std::string& Text) {
  const fs::path plain = Dir / (Name + ".txt");
  const fs::path packed = Dir / Name;
  WriteFileText(plain, Text);
  GzipFile(plain.string(), packed.string());
  return packed.string();
}

// One million lines of five bytes: three digits, CR, LF. The first read of
// 4 MiB (4194304 bytes) ends on the CR of line 838860 (838861 x 5 =
// 4194305, so that CR is byte 4194303), and its LF opens the second read.
constexpr int kLines = 1000000;
std::string Payload(int I) { return velmo::Format("%.3d", {I % 1000}); }
std::string BigText() {
  std::string text;
  text.reserve(static_cast<std::size_t>(kLines) * 5);
  for (int i = 0; i < kLines; ++i) text += Payload(i) + "\r\n";
  return text;
}

TEST(VLMLGzipLines, SplitsAtLineFeedsAndDropsTheCarriageReturnBeforeThem) {
  TempDir dir;
  // A CR that is not before a LF stays; an empty line in the middle stays;
  // the last line has no LF.
  const std::string text = "first\r\nsecond\n\nthi\rrd\r\nlast";
  const std::string file = GzipOf(dir, "small.vlz", text);
  std::vector<std::string> lines{"stale"};
  std::int64_t bytes = -1;
  ReadGzipLines(file, lines, bytes);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "thi\rrd", "last"}));
  EXPECT_EQ(bytes, static_cast<std::int64_t>(text.size()));

  // A final line feed adds no empty line; an empty file gives no lines.
  ReadGzipLines(GzipOf(dir, "ended.vlz", "a\nb\n"), lines, bytes);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(bytes, 4);
  ReadGzipLines(GzipOf(dir, "empty.vlz", ""), lines, bytes);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(bytes, 0);
}

TEST(VLMLGzipLines, LinesCrossingTheReadsComeOutWhole) {
  TempDir dir;
  const std::string file = GzipOf(dir, "big.vlz", BigText());
  std::vector<std::string> lines;
  std::int64_t bytes = 0;
  ReadGzipLines(file, lines, bytes);
  EXPECT_EQ(bytes, std::int64_t{kLines} * 5);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
  for (int i = 0; i < kLines; ++i)
    if (lines[static_cast<std::size_t>(i)] != Payload(i)) {
      ADD_FAILURE() << "line " << i << ": \"" << lines[static_cast<std::size_t>(i)] << "\"";
      break;
    }
}

// A file cut in the middle raises; the lines read before the cut stay, each
// one whole, and the byte count covers at least them.
TEST(VLMLGzipLines, ACutFileRaisesAndKeepsTheLinesReadBeforeTheCut) {
  TempDir dir;
  const std::string whole = GzipOf(dir, "whole.vlz", BigText());
  const std::string packed = ReadFileText(whole);
  const fs::path cut = dir / "cut.vlz";
  WriteFileText(cut, packed.substr(0, packed.size() / 2));
  std::vector<std::string> lines;
  std::int64_t bytes = 0;
  EXPECT_THROW(ReadGzipLines(cut.string(), lines, bytes), velmo::EVLMLError);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), static_cast<std::size_t>(kLines));
  EXPECT_GE(bytes, static_cast<std::int64_t>(lines.size()) * 5);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != Payload(static_cast<int>(i))) {
      ADD_FAILURE() << "line " << i << ": \"" << lines[i] << "\"";
      break;
    }

  EXPECT_THROW(ReadGzipLines((dir / "missing.vlz").string(), lines, bytes), EFOpenError);
}

}  // namespace
