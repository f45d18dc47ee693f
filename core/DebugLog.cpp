#include "core/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <type_traits>

std::atomic<bool> DebugLogEnabled{false};

// Module state. All of it is constant-initialised and trivially destructible
// (the folder override is a pointer to a string that is never freed at exit),
// so a message logged while static objects are being constructed or destroyed
// finds the state intact.
static bool LogOpen = false;  // the file is open for appending; guarded by LogLock
static std::mutex LogLock;
static int LogFile = -1;  // the file descriptor while LogOpen
static_assert(std::is_trivially_destructible_v<std::mutex>,
              "the log lock must outlive every static object that may log");

namespace {

bool LogEnded = false;                 // after DebugLogShutdown: drop messages
std::string* LogFolderOverride = nullptr;  // test seam; null = the executable's folder

constexpr std::string_view kLogFileName = "velmo_debug.log";

// Appends `value` in decimal, zero-padded to at least `width` digits.
void AppendPadded(std::string& out, long long value, int width) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const int count = static_cast<int>(result.ptr - digits);
  for (int i = count; i < width; ++i) out += '0';
  out.append(digits, result.ptr);
}

std::string TimestampNow() {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return velmo::FormatLogTimestamp(0, 0);
  return velmo::FormatLogTimestamp(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
}

// The folder of the running executable with a trailing "/", or empty.
std::string ExecutableFolder() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    if (path.size() >= 65536) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

// Writes one line and its line end with a single write; failures are dropped.
// Caller holds LogLock.
void WriteLine(std::string_view text) {
  if (LogFile < 0) return;
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  line += '\n';
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = write(LogFile, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (written == 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Opens the log for appending (creating it when missing) and writes the
// header. Caller holds LogLock and LogOpen is false.
bool OpenLog() {
  std::string path = LogFolderOverride ? *LogFolderOverride : ExecutableFolder();
  if (path.empty()) return false;
  if (path.back() != '/') path += '/';
  path += kLogFileName;
  // O_NONBLOCK: a FIFO in the log's place must not stall the program; only a
  // regular file is accepted below.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                      0644);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  LogFile = fd;
  LogOpen = true;
  WriteLine("");
  WriteLine("=== Velmo Debug Log Started " + TimestampNow() + " ===");
  return true;
}

// Writes the closing line and closes the log when it is open. Caller holds
// LogLock.
void CloseLog() {
  if (!LogOpen) return;
  try {
    WriteLine(TimestampNow() + " [DebugLog] Session ended");
  } catch (...) {
    // The file is closed all the same.
  }
  close(LogFile);
  LogFile = -1;
  LogOpen = false;
}

// Closes the log when static objects are destroyed at normal program exit.
struct TDebugLogFinaliser {
  ~TDebugLogFinaliser() { DebugLogShutdown(); }
};
TDebugLogFinaliser Finaliser;

}  // namespace

void DebugLog(std::string_view Category, std::string_view Msg) noexcept {
  if (!DebugLogEnabled.load(std::memory_order_relaxed)) return;
  try {
    std::lock_guard<std::mutex> guard(LogLock);
    if (LogEnded) return;
    if (!LogOpen && !OpenLog()) return;
    // The timestamp is taken under the lock, so the file is in time order.
    std::string line = TimestampNow();
    line += " [";
    line += Category;
    line += "] ";
    line += Msg;
    WriteLine(line);
  } catch (...) {
    // Logging never raises; the guard has released the lock.
  }
}

void DebugLogShutdown() noexcept {
  try {
    std::lock_guard<std::mutex> guard(LogLock);
    CloseLog();
    LogEnded = true;
  } catch (...) {
  }
}

namespace velmo {

void DebugLogSetFolder(std::string_view folder) noexcept {
  try {
    std::lock_guard<std::mutex> guard(LogLock);
    CloseLog();
    std::string* replacement = folder.empty() ? nullptr : new std::string(folder);
    delete LogFolderOverride;
    LogFolderOverride = replacement;
    LogEnded = false;
  } catch (...) {
  }
}

std::string FormatLogTimestamp(std::int64_t unixSeconds, int millis) {
  const time_t seconds = static_cast<time_t>(unixSeconds);
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) local = tm{};
  if (millis < 0 || millis > 999) millis = 0;
  std::string text;
  text.reserve(23);
  AppendPadded(text, static_cast<long long>(local.tm_year) + 1900, 4);
  text += '-';
  AppendPadded(text, local.tm_mon + 1, 2);
  text += '-';
  AppendPadded(text, local.tm_mday, 2);
  text += ' ';
  AppendPadded(text, local.tm_hour, 2);
  text += ':';
  AppendPadded(text, local.tm_min, 2);
  text += ':';
  AppendPadded(text, local.tm_sec, 2);
  text += '.';
  AppendPadded(text, millis, 3);
  return text;
}

void DebugLogFormatFailed(std::string_view category, std::string_view fmt,
                          const char* reason) noexcept {
  try {
    std::string text(fmt);
    text += " [format error: ";
    text += reason ? reason : "unknown";
    text += ']';
    DebugLog(category, text);
  } catch (...) {
  }
}

}  // namespace velmo
