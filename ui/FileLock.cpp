#include "ui/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace velmo {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t Y, int M, int D) {
  Y -= M <= 2 ? 1 : 0;
  const std::int64_t era = (Y >= 0 ? Y : Y - 399) / 400;
  const std::int64_t yoe = Y - era * 400;
  const std::int64_t doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t Z, std::int64_t& Y, int& M, int& D) {
  Z += 719468;
  const std::int64_t era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const std::int64_t doe = Z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  D = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  M = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Y = yoe + era * 400 + (M <= 2 ? 1 : 0);
}

const std::int64_t kEpoch1899 = DaysFromCivil(1899, 12, 30);

bool IsLeap(std::int64_t Y) { return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0; }

int DaysInMonth(std::int64_t Y, int M) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return M == 2 && IsLeap(Y) ? 29 : days[M - 1];
}

// Reads 1..Max digits at Pos.
bool ReadNumber(const std::string& S, std::size_t& Pos, std::size_t Max, int& Value) {
  std::size_t n = 0;
  Value = 0;
  while (Pos < S.size() && n < Max && S[Pos] >= '0' && S[Pos] <= '9') {
    Value = Value * 10 + (S[Pos] - '0');
    ++Pos;
    ++n;
  }
  return n > 0;
}

bool Expect(const std::string& S, std::size_t& Pos, char C) {
  if (Pos >= S.size() || S[Pos] != C) return false;
  ++Pos;
  return true;
}

std::string LocalTimestampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d",
                {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
}

// Opens (creating) the lock file read-write and takes the exclusive,
// non-blocking flock; -1 when either fails.
int OpenLockFile(const std::string& Name) {
  const int fd = ::open(Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void CloseLockFile(int& Fd) {
  if (Fd == -1) return;
  ::flock(Fd, LOCK_UN);
  ::close(Fd);
  Fd = -1;
}

bool FileExists(const std::string& Name) {
  struct stat st {};
  return ::stat(Name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string GetLockUserName() {
  const char* user = std::getenv("USER");
  return user != nullptr && *user != '\0' ? std::string(user) : std::string("Unknown");
}

std::string GetLockMachineName() {
  struct utsname u {};
  if (::uname(&u) != 0 || u.nodename[0] == '\0') return "Unknown";
  return u.nodename;
}

std::int32_t GetLockProcessId() { return static_cast<std::int32_t>(::getpid()); }

bool IsProcessAlive(std::int32_t Pid) {
  struct stat st {};
  return ::stat(("/proc/" + IntToStr(Pid)).c_str(), &st) == 0;
}

std::string LockFileText() {
  return "user=" + GetLockUserName() + "\nmachine=" + GetLockMachineName() + "\npid=" + IntToStr(GetLockProcessId()) +
         "\ntimestamp=" + LocalTimestampNow() + "\napp=Velmo\nversion=1.0\n";
}

bool ParseLockTimestamp(const std::string& Text, double& Days) {
  Days = 0.0;
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadNumber(Text, pos, 4, y) || !Expect(Text, pos, '-') || !ReadNumber(Text, pos, 2, mo) ||
      !Expect(Text, pos, '-') || !ReadNumber(Text, pos, 2, d))
    return false;
  if (pos >= Text.size() || (Text[pos] != ' ' && Text[pos] != 'T')) return false;
  ++pos;
  if (!ReadNumber(Text, pos, 2, h) || !Expect(Text, pos, ':') || !ReadNumber(Text, pos, 2, mi) ||
      !Expect(Text, pos, ':') || !ReadNumber(Text, pos, 2, s) || pos != Text.size())
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
  Days = static_cast<double>(DaysFromCivil(y, mo, d) - kEpoch1899) + (h * 3600 + mi * 60 + s) / 86400.0;
  return true;
}

std::string FormatLockTimestamp(double Days) {
  const double whole = std::floor(Days);
  std::int64_t seconds = RoundHalfEven((Days - whole) * 86400.0);
  std::int64_t day = static_cast<std::int64_t>(whole) + kEpoch1899;
  if (seconds >= 86400) {
    seconds -= 86400;
    ++day;
  }
  std::int64_t y = 0;
  int m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  const int h = static_cast<int>(seconds / 3600);
  const int mi = static_cast<int>(seconds / 60 % 60);
  const int s = static_cast<int>(seconds % 60);
  return Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", {static_cast<long long>(y), m, d, h, mi, s});
}

TLockInfo ParseLockText(const std::string& Text) {
  // Lines end at a line feed, a carriage return or both.
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  auto value = [&lines](std::string_view Key) -> std::string {
    for (const std::string& l : lines) {
      const std::size_t eq = l.find('=');
      if (eq != std::string::npos && SameTextAscii(std::string_view(l).substr(0, eq), Key)) return l.substr(eq + 1);
    }
    return {};
  };
  TLockInfo info;
  info.User = value("user");
  info.Machine = value("machine");
  int pid = 0;
  info.ProcessId = TryStrToInt(value("pid"), pid) ? pid : 0;
  std::string stamp = value("timestamp");
  if (!stamp.empty()) {
    const std::size_t t = stamp.find('T');
    if (t != std::string::npos) stamp[t] = ' ';
    double days = 0.0;
    info.Timestamp = ParseLockTimestamp(stamp, days) ? days : 0.0;
  }
  info.Application = value("app");
  info.Version = value("version");
  return info;
}

std::string FormatLockMessage(const std::string& FileName, const TLockInfo& Info) {
  const std::size_t slash = FileName.find_last_of('/');
  const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  const std::string since = Info.Timestamp > 0.0 ? FormatLockTimestamp(Info.Timestamp) : std::string("Unknown");
  return Format("The file \"%s\" is currently locked.\n\nLocked by: %s\nMachine: %s\nSince: %s\nApplication: %s %s",
                {name, Info.User, Info.Machine, since, Info.Application, Info.Version});
}

}  // namespace velmo

TFileLock::~TFileLock() { Release(); }

void TFileLock::WriteLockInfo() {
  if (Handle == -1) return;
  const std::string text = velmo::LockFileText();
  if (::lseek(Handle, 0, SEEK_SET) < 0) return;
  const ssize_t written = ::write(Handle, text.data(), text.size());
  if (written > 0) {
    [[maybe_unused]] const int rc = ::ftruncate(Handle, written);
  }
}

bool TFileLock::ReadLockInfo(TLockInfo& Info) const {
  Info = TLockInfo{};
  if (!velmo::FileExists(LockFileName)) return false;
  const int fd = ::open(LockFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return false;
  Info = velmo::ParseLockText(std::string(buffer, static_cast<std::size_t>(n)));
  return true;
}

bool TFileLock::Acquire(const std::string& AFileName, std::string& Message) {
  Message.clear();
  FileName = AFileName;
  LockFileName = AFileName + ".lock";
  if (!velmo::FileExists(LockFileName)) {
    Handle = velmo::OpenLockFile(LockFileName);
    if (Handle == -1) {
      Message = "Cannot create lock file: " + LockFileName;
      return false;
    }
    WriteLockInfo();
    Locked = true;
    return true;
  }
  Handle = velmo::OpenLockFile(LockFileName);
  TLockInfo info;
  if (Handle == -1) {
    ReadLockInfo(info);
    Message = velmo::FormatLockMessage(FileName, info);
    return false;
  }
  ReadLockInfo(info);
  if (velmo::SameTextAscii(info.Machine, velmo::GetLockMachineName()) && info.ProcessId > 0 &&
      velmo::IsProcessAlive(info.ProcessId)) {
    velmo::CloseLockFile(Handle);
    Message = velmo::FormatLockMessage(FileName, info);
    return false;
  }
  WriteLockInfo();
  Locked = true;
  return true;
}

void TFileLock::Release() {
  if (!Locked) return;
  velmo::CloseLockFile(Handle);
  ::unlink(LockFileName.c_str());
  Locked = false;
  FileName.clear();
  LockFileName.clear();
}
