#include "core/PrivateFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/NumberText.h"

namespace velmo {

namespace {

// Readers of these files stop at this size: a settings file is a few
// kilobytes.
constexpr off_t kMaxPrivateFileSize = 16 * 1024 * 1024;

std::string ErrnoText(int Code) { return std::generic_category().message(Code); }

// The folder part of FileName ("." when it has none).
std::string FolderOf(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return FileName.substr(0, slash);
}

std::string NameOf(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

std::string TwoDigits(int V) { return (V < 10 ? "0" : "") + IntToStr(V); }

// Closes a descriptor on every path out of a scope.
class TFd {
 public:
  explicit TFd(int Fd) : fd_(Fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }
  // Closes now; false (errno set) when close reports an error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

bool EnsurePrivateFolder(const std::string& Folder, bool TightenExisting, std::string* Error) {
  if (Folder.empty()) {
    if (Error != nullptr) *Error = "empty folder name";
    return false;
  }
  // Every prefix ending before a "/", then the whole name.
  std::vector<std::string> prefixes;
  for (std::size_t i = 1; i < Folder.size(); ++i)
    if (Folder[i] == '/' && Folder[i - 1] != '/') prefixes.push_back(Folder.substr(0, i));
  if (Folder.back() != '/') prefixes.push_back(Folder);
  for (const std::string& p : prefixes) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) continue;
    if (::mkdir(p.c_str(), 0700) == 0) {
      ::chmod(p.c_str(), 0700);  // whatever the umask left
    } else if (errno != EEXIST) {
      if (Error != nullptr) *Error = p + ": " + ErrnoText(errno);
      return false;
    }
  }
  struct stat st {};
  if (::stat(Folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (Error != nullptr) *Error = Folder + ": not a folder";
    return false;
  }
  if (TightenExisting && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(Folder.c_str(), 0700);
  return true;
}

namespace {

// The process's umask from /proc (022 when it cannot be read).
mode_t CurrentUmask() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 022;
  char line[256];
  unsigned mask = 022;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    const std::string_view l(line);
    if (l.substr(0, 6) != "Umask:") continue;
    unsigned value = 0;
    bool any = false;
    for (char c : l.substr(6)) {
      if (c >= '0' && c <= '7') {
        value = value * 8 + static_cast<unsigned>(c - '0');
        any = true;
      } else if (any) {
        break;
      }
    }
    if (any) mask = value;
    break;
  }
  std::fclose(f);
  return static_cast<mode_t>(mask & 0777);
}

// The temporary-file-and-rename write of both public functions below.
void WriteAtomic(const std::string& FileName, std::string_view Text, bool Private) {
  const std::string folder = FolderOf(FileName);
  std::string error;
  if (Private) {
    if (!EnsurePrivateFolder(folder, false, &error)) throw std::runtime_error("Cannot write " + FileName + ": " + error);
  } else {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      throw std::runtime_error("Cannot write " + FileName + ": " + folder + ": no such folder");
  }

  std::string pattern = (folder == "/" ? std::string("/") : folder + "/") + "." + NameOf(FileName) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  TFd fd(::mkstemp(name.data()));
  if (fd.Get() < 0) throw std::runtime_error("Cannot write " + FileName + ": " + ErrnoText(errno));
  const std::string tempName(name.data());

  auto fail = [&](int Code) {
    ::unlink(tempName.c_str());
    throw std::runtime_error("Cannot write " + FileName + ": " + ErrnoText(Code));
  };

  mode_t mode = 0600;
  if (!Private) {
    // An ordinary file: the permissions a new file gets under the umask
    // (read without changing it, which would race with other threads).
    mode = 0666 & ~CurrentUmask();
  }
  if (::fchmod(fd.Get(), mode) != 0) fail(errno);
  std::size_t done = 0;
  while (done < Text.size()) {
    const ssize_t n = ::write(fd.Get(), Text.data() + done, Text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) fail(EIO);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) fail(errno);
  if (!fd.Close()) fail(errno);
  if (::rename(tempName.c_str(), FileName.c_str()) != 0) fail(errno);

  // The rename itself reaches the disk with the folder.
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

void WritePrivateFileAtomic(const std::string& FileName, const std::string& Text) { WriteAtomic(FileName, Text, true); }

void WriteFileReplacing(const std::string& FileName, std::string_view Data) { WriteAtomic(FileName, Data, false); }

TReadResult ReadWholeFile(const std::string& FileName, std::string& Text, std::string* Error) {
  Text.clear();
  TFd fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return TReadResult::Missing;
    if (Error != nullptr) *Error = ErrnoText(errno);
    return TReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    if (Error != nullptr) *Error = ErrnoText(errno);
    return TReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    if (Error != nullptr) *Error = "not a regular file";
    return TReadResult::Failed;
  }
  if (st.st_size > kMaxPrivateFileSize) {
    if (Error != nullptr) *Error = "file too large";
    return TReadResult::Failed;
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (Error != nullptr) *Error = ErrnoText(errno);
      Text.clear();
      return TReadResult::Failed;
    }
    if (n == 0) break;
    Text.append(buffer, static_cast<std::size_t>(n));
    if (Text.size() > static_cast<std::size_t>(kMaxPrivateFileSize)) {
      if (Error != nullptr) *Error = "file too large";
      Text.clear();
      return TReadResult::Failed;
    }
  }
  return TReadResult::Ok;
}

void TightenFileMode(const std::string& FileName) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if ((st.st_mode & 077) != 0) ::chmod(FileName.c_str(), st.st_mode & 0700);
}

bool KeepFileAside(const std::string& FileName, std::string& BackupName) {
  BackupName.clear();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const std::string stamp = IntToStr(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) +
                            "-" + TwoDigits(local.tm_hour) + TwoDigits(local.tm_min) + TwoDigits(local.tm_sec);
  const std::string base = FileName + ".bad-" + stamp;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string candidate = attempt == 1 ? base : base + "-" + IntToStr(attempt);
    if (::renameat2(AT_FDCWD, FileName.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
      BackupName = candidate;
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link cannot replace
    // an existing name either.
    if (::link(FileName.c_str(), candidate.c_str()) == 0) {
      ::unlink(FileName.c_str());
      BackupName = candidate;
      return true;
    }
    if (errno == EEXIST) continue;
    return false;
  }
  return false;
}

}  // namespace velmo
