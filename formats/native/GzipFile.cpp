#include "formats/native/GzipFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/NumberText.h"
#include "core/Stream.h"
#include "formats/native/ReplacingFileStream.h"

namespace {

constexpr std::size_t kChunk = 65536;

// Deflate state released on every path.
class TDeflater {
 public:
  TDeflater() {
    // Level 6, raw deflate with a 15-bit window, memory level 8: the gzip
    // header and trailer are written here, so every byte of them is known.
    if (deflateInit2(&z_, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw velmo::EGZFileError("Could not initialise the deflate stream.");
  }
  ~TDeflater() { deflateEnd(&z_); }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  // Compresses Count bytes (with Finish: and ends the stream) into Out.
  void Run(const unsigned char* Data, std::size_t Count, bool Finish, TStream& Out) {
    unsigned char buf[kChunk];
    z_.next_in = const_cast<unsigned char*>(Data);
    z_.avail_in = static_cast<uInt>(Count);
    for (;;) {
      z_.next_out = buf;
      z_.avail_out = sizeof buf;
      const int rc = deflate(&z_, Finish ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) throw velmo::EGZFileError("Deflate stream error.");
      Out.WriteBuffer(buf, static_cast<std::int64_t>(sizeof buf - z_.avail_out));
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

namespace velmo {

class TGzipWriteStream::TState {
 public:
  TDeflater Deflater;
};

TGzipWriteStream::TGzipWriteStream(TStream& Dest) : dest_(Dest), state_(std::make_unique<TState>()) {
  static constexpr unsigned char kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  dest_.WriteBuffer(kHeader, sizeof kHeader);
  crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
}

TGzipWriteStream::~TGzipWriteStream() = default;

std::int64_t TGzipWriteStream::Write(const void* Buffer, std::int64_t Count) {
  if (finished_) throw EWriteError();
  if (Count <= 0) return 0;
  const auto* p = static_cast<const unsigned char*>(Buffer);
  // zlib counts in 32 bits: large buffers go in pieces.
  std::int64_t left = Count;
  while (left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, 1 << 30));
    crc_ = static_cast<std::uint32_t>(crc32(crc_, p, static_cast<uInt>(n)));
    state_->Deflater.Run(p, n, false, dest_);
    p += n;
    left -= static_cast<std::int64_t>(n);
  }
  total_ += Count;
  return Count;
}

std::int64_t TGzipWriteStream::Read(void*, std::int64_t) { return 0; }

std::int64_t TGzipWriteStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if ((Offset == 0 && Origin != TSeekOrigin::soBeginning) || (Offset == total_ && Origin == TSeekOrigin::soBeginning))
    return total_;
  throw EStreamError("Seek on a gzip write stream");
}

void TGzipWriteStream::Finish() {
  if (finished_) return;
  state_->Deflater.Run(nullptr, 0, true, dest_);
  unsigned char trailer[8];
  PutLE32(trailer, crc_);
  PutLE32(trailer + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(total_) & 0xFFFFFFFFu));
  dest_.WriteBuffer(trailer, sizeof trailer);
  finished_ = true;
}

}  // namespace velmo

void GzipFile(const std::string& Source, const std::string& Destination) {
  TFileStream source(Source, TFileStream::fmOpenRead);
  // A read error looks like the end of the file to the stream; the size
  // taken now tells the two apart.
  const std::int64_t expected = source.Size();
  std::unique_ptr<velmo::TReplacingFileStream> out;
  try {
    out = std::make_unique<velmo::TReplacingFileStream>(Destination);
  } catch (const EFOpenError&) {
    throw velmo::EGZFileError(velmo::Format("Could not open gzip compressed file %s.", {Destination}));
  }
  static constexpr unsigned char kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  out->WriteBuffer(kHeader, sizeof kHeader);

  TDeflater deflater;
  std::vector<unsigned char> buf(kChunk);
  uLong crc = crc32(0L, Z_NULL, 0);
  std::int64_t total = 0;
  for (;;) {
    const std::int64_t n = source.Read(buf.data(), static_cast<std::int64_t>(buf.size()));
    if (n <= 0) break;
    crc = crc32(crc, buf.data(), static_cast<uInt>(n));
    total += n;
    deflater.Run(buf.data(), static_cast<std::size_t>(n), false, *out);
  }
  if (total != expected) throw EReadError();
  deflater.Run(nullptr, 0, true, *out);

  unsigned char trailer[8];
  PutLE32(trailer, static_cast<std::uint32_t>(crc));
  PutLE32(trailer + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(total) & 0xFFFFFFFFu));
  out->WriteBuffer(trailer, sizeof trailer);
  out->Commit();
}
