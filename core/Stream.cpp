#include "core/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::int64_t TStream::Size() {
  const std::int64_t pos = Position();
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("Stream cannot change its size"); }

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return;
  std::int64_t done = 0;
  auto* out = static_cast<std::uint8_t*>(Buffer);
  while (done < Count) {
    const std::int64_t n = Read(out + done, Count - done);
    if (n <= 0) throw EReadError();
    done += n;
  }
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return;
  std::int64_t done = 0;
  const auto* in = static_cast<const std::uint8_t*>(Buffer);
  while (done < Count) {
    const std::int64_t n = Write(in + done, Count - done);
    if (n <= 0) throw EWriteError();
    done += n;
  }
}

namespace {

template <class T>
T ReadLE(TStream& s) {
  std::uint8_t b[sizeof(T)];
  s.ReadBuffer(b, sizeof(T));
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  T out;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&out, &v, 8);
  } else {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                 std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>;
    const U narrow = static_cast<U>(v);
    std::memcpy(&out, &narrow, sizeof(T));
  }
  return out;
}

template <class T>
void WriteLE(TStream& s, T value) {
  std::uint64_t v = 0;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&v, &value, 8);
  } else {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                 std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>;
    U narrow;
    std::memcpy(&narrow, &value, sizeof(T));
    v = narrow;
  }
  std::uint8_t b[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  s.WriteBuffer(b, sizeof(T));
}

}  // namespace

std::uint8_t TStream::ReadByte() { return ReadLE<std::uint8_t>(*this); }
std::int16_t TStream::ReadInt16() { return ReadLE<std::int16_t>(*this); }
std::int32_t TStream::ReadInt32() { return ReadLE<std::int32_t>(*this); }
std::int64_t TStream::ReadInt64() { return ReadLE<std::int64_t>(*this); }
float TStream::ReadSingle() { return ReadLE<float>(*this); }
double TStream::ReadDouble() { return ReadLE<double>(*this); }
bool TStream::ReadBoolean() { return ReadByte() != 0; }
void TStream::WriteByte(std::uint8_t Value) { WriteLE(*this, Value); }
void TStream::WriteInt16(std::int16_t Value) { WriteLE(*this, Value); }
void TStream::WriteInt32(std::int32_t Value) { WriteLE(*this, Value); }
void TStream::WriteInt64(std::int64_t Value) { WriteLE(*this, Value); }
void TStream::WriteSingle(float Value) { WriteLE(*this, Value); }
void TStream::WriteDouble(double Value) { WriteLE(*this, Value); }
void TStream::WriteBoolean(bool Value) { WriteByte(Value ? 1 : 0); }

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
  if (Count <= 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int64_t>(Count, 1 << 20)));
  std::int64_t left = Count;
  while (left > 0) {
    const std::int64_t chunk = std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size()));
    Source.ReadBuffer(buffer.data(), chunk);
    WriteBuffer(buffer.data(), chunk);
    left -= chunk;
  }
  return Count;
}

// --- TMemoryStream ----------------------------------------------------------

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const std::int64_t size = Size();
  if (Count <= 0 || pos_ >= size) return 0;
  const std::int64_t n = std::min(Count, size - pos_);
  std::memcpy(Buffer, data_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const std::int64_t end = pos_ + Count;
  if (end > Size()) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + pos_, Buffer, static_cast<std::size_t>(Count));
  pos_ = end;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = pos_;
  if (Origin == TSeekOrigin::soEnd) base = Size();
  pos_ = std::max<std::int64_t>(0, base + Offset);
  return pos_;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, NewSize)));
  if (pos_ > NewSize) pos_ = std::max<std::int64_t>(0, NewSize);
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

// --- TFileStream ------------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, TMode Mode) : fileName_(FileName) {
  int flags = O_CLOEXEC;
  switch (Mode) {
    case fmOpenRead: flags |= O_RDONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    case fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  do {
    fd_ = ::open(FileName.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    const std::string reason = std::strerror(errno);
    throw EFOpenError((Mode == fmCreate ? "Unable to create file \"" : "Unable to open file \"") +
                      FileName + "\": " + reason);
  }
  if (Mode != fmCreate) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      throw EFOpenError("Unable to open file \"" + FileName + "\": Is a directory");
    }
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, Buffer, static_cast<std::size_t>(Count));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? 0 : n;
  }
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::write(fd_, Buffer, static_cast<std::size_t>(Count));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? 0 : n;
  }
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t r = ::lseek(fd_, static_cast<off_t>(Offset), whence);
  if (r < 0) throw EStreamError("Seek failed on \"" + fileName_ + "\"");
  return r;
}

std::int64_t TFileStream::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return st.st_size;
}

void TFileStream::SetSize(std::int64_t NewSize) {
  if (::ftruncate(fd_, static_cast<off_t>(NewSize)) != 0) throw EWriteError();
}

void TFileStream::Sync() {
  if (::fsync(fd_) != 0) throw EWriteError();
}
