#include "formats/native/ReplacingFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velmo {

namespace {

std::filesystem::path FolderOf(const std::string& Target) {
  std::filesystem::path folder = std::filesystem::path(Target).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

TReplacingFileStream::TReplacingFileStream(const std::string& Target) : target_(Target) {
  const std::filesystem::path target(Target);
  const std::string pattern = (FolderOf(Target) / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError("Unable to create file \"" + Target + "\": " + std::string(std::strerror(errno)));
  tempName_ = name.data();
  // mkstemp makes the file private; give it the target's mode, or the mode
  // a newly created file gets.
  struct stat st {};
  mode_t mode;
  if (stat(Target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd_, mode);
}

TReplacingFileStream::~TReplacingFileStream() {
  if (fd_ >= 0) close(fd_);
  if (!tempName_.empty()) unlink(tempName_.c_str());
}

std::int64_t TReplacingFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (fd_ < 0) throw EWriteError();
  const auto* p = static_cast<const unsigned char*>(Buffer);
  std::int64_t left = Count;
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError();
    p += n;
    left -= n;
  }
  written_ += Count > 0 ? Count : 0;
  return Count > 0 ? Count : 0;
}

std::int64_t TReplacingFileStream::Read(void*, std::int64_t) { return 0; }

std::int64_t TReplacingFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // Only the position queries of TStream are answered; the stream is
  // written front to back.
  if ((Offset == 0 && Origin != TSeekOrigin::soBeginning) || (Offset == written_ && Origin == TSeekOrigin::soBeginning))
    return written_;
  throw EStreamError("Seek on a replacing file stream");
}

void TReplacingFileStream::Commit() {
  if (fd_ < 0) throw EWriteError();
  const int fd = fd_;
  fd_ = -1;
  const bool synced = fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!synced || !closed || std::rename(tempName_.c_str(), target_.c_str()) != 0) throw EWriteError();
  tempName_.clear();
  // The rename reaches the device with the folder.
  const int dirFd = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
}

}  // namespace velmo
