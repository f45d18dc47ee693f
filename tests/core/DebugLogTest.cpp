#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/DebugLog.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFolderVariable = "VELMO_DEBUGLOG_CHILD_FOLDER";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));  // an unterminated last line
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsTimestamp(const std::string& text) {
  static const std::regex pattern(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})");
  return std::regex_match(text, pattern);
}

// The local-time timestamp of this moment, rounded down or up to the second
// around it; a timestamp written in between sorts between the two.
std::string NowFloor() {
  return velmo::FormatLogTimestamp(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count(),
                                   0);
}
std::string NowCeil() {
  return velmo::FormatLogTimestamp(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count(),
                                   999);
}

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velmo::DebugLogSetFolder(dir_.Path().string());
    DebugLogEnabled = true;
  }
  void TearDown() override {
    DebugLogEnabled = false;
    DebugLogShutdown();
    velmo::DebugLogSetFolder("");
  }

  fs::path LogPath() const { return dir_ / "velmo_debug.log"; }
  std::vector<std::string> LogLines() const {
    return SplitLines(velmo::test::ReadFileText(LogPath()));
  }
  bool FolderIsEmpty() const { return fs::is_empty(dir_.Path()); }

  velmo::test::TempDir dir_;
};

}  // namespace

TEST_F(DebugLogTest, OffWritesNothing) {
  DebugLogEnabled = false;
  DebugLog("Startup", "not written");
  DebugLogShutdown();
  EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(DebugLogTest, FirstMessageWritesEmptyLineAndHeaderFirst) {
  const std::string before = NowFloor();
  DebugLog("Startup", "settings loaded");
  DebugLog("Command", "LINE");
  const std::string after = NowCeil();

  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  const std::string headerStart = "=== Velmo Debug Log Started ";
  ASSERT_EQ(lines[1].substr(0, headerStart.size()), headerStart);
  ASSERT_EQ(lines[1].size(), headerStart.size() + 23 + 4);
  EXPECT_EQ(lines[1].substr(headerStart.size() + 23), " ===");
  const std::string headerTime = lines[1].substr(headerStart.size(), 23);
  EXPECT_TRUE(IsTimestamp(headerTime)) << headerTime;

  const struct { const std::string& line; const char* rest; } messages[] = {
      {lines[2], " [Startup] settings loaded"}, {lines[3], " [Command] LINE"}};
  std::string previous = headerTime;
  for (const auto& m : messages) {
    const std::string time = m.line.substr(0, 23);
    EXPECT_TRUE(IsTimestamp(time)) << m.line;
    EXPECT_EQ(m.line.substr(23), m.rest);
    // Written in time order, at this moment (same format, so text order is
    // time order).
    EXPECT_LE(previous, time);
    previous = time;
  }
  EXPECT_LE(before, headerTime);
  EXPECT_LE(previous, after);

  DebugLogShutdown();
  const std::vector<std::string> closed = LogLines();
  ASSERT_EQ(closed.size(), 5u);
  EXPECT_TRUE(IsTimestamp(closed[4].substr(0, 23))) << closed[4];
  EXPECT_EQ(closed[4].substr(23), " [DebugLog] Session ended");
}

TEST_F(DebugLogTest, ExistingLogIsAppendedTo) {
  velmo::test::WriteFileText(LogPath(), "older session\n");
  DebugLog("Startup", "second run");
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "older session");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].rfind("=== Velmo Debug Log Started ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].substr(23), " [Startup] second run");
}

TEST_F(DebugLogTest, FormattedMessagesAndFormatErrors) {
  DebugLogFmt("MCP", "port %d", 47800);
  DebugLogFmt("Write", "%s took %.3f s", "save", 1.5);
  // A format that does not match its arguments is logged as it stands.
  DebugLogFmt("MCP", "port %d", "not a number");
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2].substr(23), " [MCP] port 47800");
  EXPECT_EQ(lines[3].substr(23), " [Write] save took 1.500 s");
  EXPECT_EQ(lines[4].substr(23, 20), " [MCP] port %d [form") << lines[4];
}

TEST_F(DebugLogTest, ShutdownWritesTheClosingLineOnceAndEndsTheSession) {
  DebugLog("Startup", "only message");
  DebugLogShutdown();
  DebugLog("Late", "after the end");
  DebugLogShutdown();
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].substr(23), " [Startup] only message");
  EXPECT_EQ(lines[3].substr(23), " [DebugLog] Session ended");
}

TEST_F(DebugLogTest, UnopenableLogIsHarmless) {
  struct TCase {
    const char* what;
    void (*prepare)(const fs::path& folder);
    bool needsNonRoot;  // root writes into read-only folders all the same
  };
  const TCase cases[] = {
      {"log name is a folder", [](const fs::path& f) { fs::create_directory(f / "velmo_debug.log"); },
       false},
      {"log name is a FIFO (must not block)",
       [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "velmo_debug.log").c_str(), 0600), 0); }, false},
      {"read-only folder",
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec); },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && geteuid() == 0) continue;
    velmo::test::TempDir folder;
    c.prepare(folder.Path());
    velmo::DebugLogSetFolder(folder.Path().string());
    DebugLog("Test", "first");
    DebugLog("Test", "second");
    DebugLogShutdown();
    EXPECT_FALSE(fs::is_regular_file(folder / "velmo_debug.log"));
  }
}

TEST_F(DebugLogTest, FailedOpenIsRetriedOnTheNextMessage) {
  const fs::path missing = dir_ / "not-yet";
  velmo::DebugLogSetFolder(missing.string());
  DebugLog("Test", "lost");
  fs::create_directory(missing);
  DebugLog("Test", "kept");
  const std::vector<std::string> lines =
      SplitLines(velmo::test::ReadFileText(missing / "velmo_debug.log"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].rfind("=== Velmo Debug Log Started ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].substr(23), " [Test] kept");
}

TEST_F(DebugLogTest, LinesFromManyThreadsAreWholeAndEachPresentOnce) {
  constexpr int kThreads = 8;
  constexpr int kLinesPerThread = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      const std::string prefix = "thread " + std::to_string(t) + " line ";
      for (int i = 0; i < kLinesPerThread; ++i) DebugLog("Worker", prefix + std::to_string(i));
    });
  }
  for (std::thread& thread : threads) thread.join();

  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u + kThreads * kLinesPerThread);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].rfind("=== Velmo Debug Log Started ", 0), 0u);
  std::vector<int> seen(kThreads * kLinesPerThread, 0);
  std::vector<int> lastOfThread(kThreads, -1);
  const std::regex pattern(R"((\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}) \[Worker\] thread (\d) line (\d+))");
  int malformed = 0;
  int outOfOrder = 0;
  for (std::size_t n = 2; n < lines.size(); ++n) {
    std::smatch match;
    if (!std::regex_match(lines[n], match, pattern)) {
      ++malformed;
      continue;
    }
    const int t = std::stoi(match[2]);
    const int i = std::stoi(match[3]);
    if (t >= kThreads || i >= kLinesPerThread) {
      ++malformed;
      continue;
    }
    ++seen[static_cast<std::size_t>(t * kLinesPerThread + i)];
    // One thread's lines keep their order.
    if (i <= lastOfThread[static_cast<std::size_t>(t)]) ++outOfOrder;
    lastOfThread[static_cast<std::size_t>(t)] = i;
  }
  EXPECT_EQ(malformed, 0);
  EXPECT_EQ(outOfOrder, 0);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    ASSERT_EQ(seen[k], 1) << "thread " << k / kLinesPerThread << " line " << k % kLinesPerThread;
  }
}

// The closing line at program end: a child run of this program logs one
// message and returns from main without calling DebugLogShutdown.
TEST(DebugLogExit, ProgramEndWritesTheClosingLine) {
  velmo::test::TempDir dir;
  const std::string variable = std::string(kChildFolderVariable) + "=" + dir.Path().string();
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  std::string filter = "--gtest_filter=DebugLogChild.LogsAndReturns";
  char program[] = "/proc/self/exe";
  char* argv[] = {program, filter.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::vector<std::string> lines =
      SplitLines(velmo::test::ReadFileText(dir / "velmo_debug.log"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].substr(23), " [Child] last message");
  EXPECT_TRUE(IsTimestamp(lines[3].substr(0, 23))) << lines[3];
  EXPECT_EQ(lines[3].substr(23), " [DebugLog] Session ended");
}

namespace {

// Exists only in the child run started above (the variable names its folder).
class TDebugLogChild : public ::testing::Test {
 public:
  void TestBody() override {
    velmo::DebugLogSetFolder(std::getenv(kChildFolderVariable));
    DebugLogEnabled = true;
    DebugLog("Child", "last message");
  }
};

[[maybe_unused]] const bool kChildRegistered = [] {
  if (std::getenv(kChildFolderVariable) == nullptr) return false;
  ::testing::RegisterTest("DebugLogChild", "LogsAndReturns", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> ::testing::Test* { return new TDebugLogChild; });
  return true;
}();

// Sets TZ for the lifetime of the object and restores it afterwards.
class TScopedTimeZone {
 public:
  explicit TScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TScopedTimeZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace

TEST(FormatLogTimestamp, LocalTimeWithMilliseconds) {
  // 1709647629 s = 19787 days (2024-03-05) + 50829 s (14:07:09) after the
  // epoch; 946684799 s is the last second of 1999.
  struct TCase { const char* zone; std::int64_t seconds; int millis; const char* text; };
  const TCase cases[] = {
      {"UTC0", 1709647629, 42, "2024-03-05 14:07:09.042"},
      {"XYZ-3", 1709647629, 42, "2024-03-05 17:07:09.042"},  // three hours east
      {"XYZ+5", 1709647629, 0, "2024-03-05 09:07:09.000"},
      {"UTC0", 946684799, 999, "1999-12-31 23:59:59.999"},
      {"XYZ-3", 946684799, 7, "2000-01-01 02:59:59.007"},
  };
  for (const TCase& c : cases) {
    TScopedTimeZone zone(c.zone);
    EXPECT_EQ(velmo::FormatLogTimestamp(c.seconds, c.millis), c.text) << c.zone;
  }
}
