#include "formats/native/GzipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/NumberText.h"
#include "core/Stream.h"

namespace {

constexpr std::size_t kChunk = 65536;

// The temporary file beside the target: removed unless Commit renamed it.
class TTempFile {
 public:
  explicit TTempFile(const std::string& Destination) : dest_(Destination) {
    const std::filesystem::path target(Destination);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0)
      throw velmo::EGZFileError(velmo::Format("Could not open gzip compressed file %s.", {Destination}));
    name_ = name.data();
    // mkstemp makes the file private; give it the target's mode, or the
    // mode a newly created file gets.
    struct stat st {};
    mode_t mode;
    if (stat(Destination.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
  }
  ~TTempFile() {
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) unlink(name_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  // Every byte or an error: a write that stores fewer bytes is continued, a
  // write that stores none fails.
  void WriteAll(const unsigned char* Data, std::size_t Count) {
    while (Count > 0) {
      const ssize_t n = write(fd_, Data, Count);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail();
      Data += n;
      Count -= static_cast<std::size_t>(n);
    }
  }

  // Flushes, closes and renames over the target.
  void Commit() {
    if (fsync(fd_) != 0) Fail();
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail();
    if (std::rename(name_.c_str(), dest_.c_str()) != 0) Fail();
    name_.clear();
    // The rename itself reaches the device with the folder.
    std::filesystem::path folder = std::filesystem::path(dest_).parent_path();
    if (folder.empty()) folder = ".";
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
      fsync(dirFd);
      close(dirFd);
    }
  }

 private:
  [[noreturn]] void Fail() { throw EWriteError(); }

  std::string dest_;
  std::string name_;
  int fd_ = -1;
};

// Deflate state released on every path.
class TDeflater {
 public:
  TDeflater() {
    if (deflateInit2(&z_, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw velmo::EGZFileError("Could not initialise the deflate stream.");
  }
  ~TDeflater() { deflateEnd(&z_); }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  // Compresses Count bytes (Finish: and ends the stream) into Out.
  void Run(const unsigned char* Data, std::size_t Count, bool Finish, TTempFile& Out) {
    unsigned char buf[kChunk];
    z_.next_in = const_cast<unsigned char*>(Data);
    z_.avail_in = static_cast<uInt>(Count);
    for (;;) {
      z_.next_out = buf;
      z_.avail_out = sizeof buf;
      const int rc = deflate(&z_, Finish ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) throw velmo::EGZFileError("Deflate stream error.");
      Out.WriteAll(buf, sizeof buf - z_.avail_out);
      if (Finish ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) break;
    }
  }

 private:
  z_stream z_{};
};

void PutLE32(unsigned char* P, std::uint32_t V) {
  for (int i = 0; i < 4; ++i) P[i] = static_cast<unsigned char>((V >> (8 * i)) & 0xFFu);
}

}  // namespace

void GzipFile(const std::string& Source, const std::string& Destination) {
  TFileStream source(Source, TFileStream::fmOpenRead);
  // A read error looks like the end of the file to the stream; the size
  // taken now tells the two apart.
  const std::int64_t expected = source.Size();
  TTempFile out(Destination);
  static constexpr unsigned char kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  out.WriteAll(kHeader, sizeof kHeader);

  TDeflater deflater;
  std::vector<unsigned char> buf(kChunk);
  uLong crc = crc32(0L, Z_NULL, 0);
  std::int64_t total = 0;
  for (;;) {
    const std::int64_t n = source.Read(buf.data(), static_cast<std::int64_t>(buf.size()));
    if (n <= 0) break;
    crc = crc32(crc, buf.data(), static_cast<uInt>(n));
    total += n;
    deflater.Run(buf.data(), static_cast<std::size_t>(n), false, out);
  }
  if (total != expected) throw EReadError();
  deflater.Run(nullptr, 0, true, out);
  const auto length = static_cast<std::uint32_t>(static_cast<std::uint64_t>(total) & 0xFFFFFFFFu);

  unsigned char trailer[8];
  PutLE32(trailer, static_cast<std::uint32_t>(crc));
  PutLE32(trailer + 4, length);
  out.WriteAll(trailer, sizeof trailer);
  out.Commit();
}
