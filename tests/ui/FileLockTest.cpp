// The drawing file lock: the lock file's six lines, a lock held by another
// descriptor (also in this program), the take-over of locks left behind,
// the holder message, release, and the lock file's timestamps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "support/TempDir.h"
#include "ui/FileLock.h"

namespace {

using velmo::test::ReadFileText;
using velmo::test::TempDir;
using velmo::test::WriteFileText;

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < Text.size()) {
    const std::size_t lf = Text.find('\n', start);
    if (lf == std::string::npos) {
      out.push_back(Text.substr(start));
      break;
    }
    out.push_back(Text.substr(start, lf - start));
    start = lf + 1;
  }
  return out;
}

// A process id no process has: above the kernel's pid limit.
constexpr std::int32_t kDeadPid = 2147483000;

class FileLockTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string Drawing() const { return (dir / "site.vlz").string(); }
  std::string LockFile() const { return Drawing() + ".lock"; }
};

TEST_F(FileLockTest, AcquireWritesSixLinesNamingThisProgram) {
  TFileLock lock;
  std::string message;
  ASSERT_TRUE(lock.Acquire(Drawing(), message));
  EXPECT_TRUE(message.empty());
  EXPECT_TRUE(lock.Locked);
  EXPECT_EQ(lock.LockFileName, LockFile());
  const std::string text = ReadFileText(LockFile());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "user=" + velmo::GetLockUserName());
  EXPECT_EQ(lines[1], "machine=" + velmo::GetLockMachineName());
  EXPECT_EQ(lines[2], "pid=" + velmo::IntToStr(::getpid()));
  ASSERT_EQ(lines[3].rfind("timestamp=", 0), 0u);
  double days = 0;
  EXPECT_TRUE(velmo::ParseLockTimestamp(lines[3].substr(10), days)) << lines[3];
  EXPECT_EQ(lines[3][20], 'T');
  EXPECT_EQ(lines[4], "app=Velmo");
  EXPECT_EQ(lines[5], "version=1.0");
}

TEST_F(FileLockTest, SecondLockInThisProgramIsRefusedWithTheHolderMessage) {
  TFileLock first;
  TFileLock second;
  std::string message;
  ASSERT_TRUE(first.Acquire(Drawing(), message));
  EXPECT_FALSE(second.Acquire(Drawing(), message));
  EXPECT_FALSE(second.Locked);
  EXPECT_EQ(second.Handle, -1);
  const std::string head = "The file \"site.vlz\" is currently locked.\n\nLocked by: " + velmo::GetLockUserName() +
                           "\nMachine: " + velmo::GetLockMachineName() + "\nSince: ";
  ASSERT_EQ(message.rfind(head, 0), 0u) << message;
  // "yyyy-mm-dd hh:nn:ss" then the application and its version.
  const std::string since = message.substr(head.size(), 19);
  double days = 0;
  EXPECT_TRUE(velmo::ParseLockTimestamp(since, days)) << since;
  EXPECT_EQ(message.substr(head.size() + 19), "\nApplication: Velmo 1.0");
}

TEST_F(FileLockTest, LocksLeftBehindAreTakenOverAndRewritten) {
  struct Case {
    const char* What;
    std::string Text;
  };
  const std::string host = velmo::GetLockMachineName();
  const std::string padding(400, 'x');  // longer than the new content: must not survive
  const std::vector<Case> cases = {
      {"dead process", "user=old\nmachine=" + host + "\npid=" + velmo::IntToStr(kDeadPid) + "\n" + padding + "\n"},
      {"pid 0", "user=old\nmachine=" + host + "\npid=0\n"},
      {"no pid", "user=old\nmachine=" + host + "\n"},
      {"pid not a number", "user=old\nmachine=" + host + "\npid=abc\n"},
      {"other machine", "user=old\nmachine=elsewhere-" + host + "\npid=" + velmo::IntToStr(::getppid()) + "\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFileText(LockFile(), c.Text);
    TFileLock lock;
    std::string message;
    EXPECT_TRUE(lock.Acquire(Drawing(), message)) << message;
    const std::vector<std::string> lines = Lines(ReadFileText(LockFile()));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "pid=" + velmo::IntToStr(::getpid()));
    EXPECT_EQ(lines[5], "version=1.0");
    lock.Release();
  }
}

TEST_F(FileLockTest, LockOfALiveProcessOnThisMachineCountsAsHeld) {
  // The parent process is alive; its advisory lock is not taken, yet the
  // file names it on this machine.
  WriteFileText(LockFile(), "user=someone\nmachine=" + velmo::GetLockMachineName() +
                                "\npid=" + velmo::IntToStr(::getppid()) +
                                "\ntimestamp=2026-03-05T14:07:09\napp=Velmo\nversion=1.0\n");
  TFileLock lock;
  std::string message;
  EXPECT_FALSE(lock.Acquire(Drawing(), message));
  EXPECT_EQ(message, "The file \"site.vlz\" is currently locked.\n\nLocked by: someone\nMachine: " +
                         velmo::GetLockMachineName() + "\nSince: 2026-03-05 14:07:09\nApplication: Velmo 1.0");
  EXPECT_EQ(lock.Handle, -1);
  EXPECT_FALSE(lock.Locked);
}

TEST_F(FileLockTest, EmptyLockFileHeldBySomeoneGivesUnknownHolder) {
  WriteFileText(LockFile(), "");
  const int fd = ::open(LockFile().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  TFileLock lock;
  std::string message;
  EXPECT_FALSE(lock.Acquire(Drawing(), message));
  EXPECT_EQ(message,
            "The file \"site.vlz\" is currently locked.\n\nLocked by: Unknown\nMachine: Unknown\nSince: "
            "Unknown\nApplication:  ");
  ::close(fd);
}

TEST_F(FileLockTest, ReleaseDeletesOnlyAHeldLock) {
  {
    TFileLock lock;
    std::string message;
    ASSERT_TRUE(lock.Acquire(Drawing(), message));
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    EXPECT_FALSE(lock.Locked);
    EXPECT_TRUE(lock.FileName.empty());
    ASSERT_TRUE(lock.Acquire(Drawing(), message));
  }  // destroyed: released
  EXPECT_FALSE(std::filesystem::exists(LockFile()));

  WriteFileText(LockFile(), "user=other\n");
  TFileLock never;
  never.Release();
  EXPECT_TRUE(std::filesystem::exists(LockFile()));
}

TEST_F(FileLockTest, MissingFolderCannotHoldALock) {
  TFileLock lock;
  std::string message;
  const std::string drawing = (dir / "no-such-folder" / "site.vlz").string();
  EXPECT_FALSE(lock.Acquire(drawing, message));
  EXPECT_EQ(message, "Cannot create lock file: " + drawing + ".lock");
}

TEST_F(FileLockTest, TimestampsAreDaysSince30December1899) {
  struct Case {
    const char* Text;
    bool Valid;
    double Days;  // counted by hand from 30 Dec 1899
    const char* Shown;
  };
  const Case cases[] = {
      {"1899-12-30 00:00:00", true, 0.0, "1899-12-30 00:00:00"},
      {"1900-01-01 00:00:00", true, 2.0, "1900-01-01 00:00:00"},
      // 100 years of 365 days plus the 24 leap days 1904..1996 and 2000's
      // Jan 1 counted from 1900-01-01 (day 2): 36526, and half a day.
      {"2000-01-01T12:00:00", true, 36526.5, "2000-01-01 12:00:00"},
      {"2024-02-29 23:59:59", true, 45351.0 + 86399.0 / 86400.0, "2024-02-29 23:59:59"},
      {"2023-02-29 10:00:00", false, 0, ""},
      {"2026-13-01 10:00:00", false, 0, ""},
      {"2026-03-05 24:00:00", false, 0, ""},
      {"2026-03-05", false, 0, ""},
      {"2026-03-05 10:00:00x", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    double days = -1;
    ASSERT_EQ(velmo::ParseLockTimestamp(c.Text, days), c.Valid);
    if (!c.Valid) continue;
    EXPECT_NEAR(days, c.Days, 1e-9);
    EXPECT_EQ(velmo::FormatLockTimestamp(days), c.Shown);
  }
}

TEST_F(FileLockTest, LockTextIsReadWithAnyLineEndAndKeyCase) {
  const TLockInfo info =
      velmo::ParseLockText("USER=ann\r\nMachine=box\rpid=42\nTimestamp=2026-03-05T14:07:09\nuser=bob\n");
  EXPECT_EQ(info.User, "ann");  // the first line of a key wins
  EXPECT_EQ(info.Machine, "box");
  EXPECT_EQ(info.ProcessId, 42);
  EXPECT_EQ(velmo::FormatLockTimestamp(info.Timestamp), "2026-03-05 14:07:09");
  EXPECT_EQ(info.Application, "");
  const TLockInfo bad = velmo::ParseLockText("timestamp=yesterday\npid=12x\n");
  EXPECT_EQ(bad.Timestamp, 0.0);
  EXPECT_EQ(bad.ProcessId, 0);
  EXPECT_EQ(bad.User, "");  // a missing key replaces the default with ""
}

}  // namespace
