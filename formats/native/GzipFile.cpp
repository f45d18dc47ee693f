#include "formats/native/GzipFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/NumberText.h"
#include "core/ParallelFor.h"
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

// The member is compressed in blocks of 1 MiB, several at a time side by
// side: each block is raw deflate at level 6 primed with the 32 KiB before it
// and ended by a sync flush, so the blocks join into one deflate stream,
// which an empty final block closes.
class TGzipWriteStream::TState {
 public:
  static constexpr std::size_t kBlock = 1u << 20;
  static constexpr std::size_t kWindow = 32768;
  std::string Current;              // the block being filled
  std::vector<std::string> Pending;  // full blocks waiting for compression
  std::string Window;               // the last 32 KiB before Pending
  std::size_t Parallel = 16;

  // Compresses the pending blocks and writes them in order; adds their CRC
  // to Crc.
  void Compress(TStream& Dest, std::uint32_t& Crc) {
    const int n = static_cast<int>(Pending.size());
    if (n == 0) return;
    std::vector<std::string> out(Pending.size());
    std::vector<uLong> crcs(Pending.size());
    std::vector<int> failed(Pending.size(), 0);
    ParallelFor(0, n - 1, [&](int i) {
      const std::string& in = Pending[static_cast<std::size_t>(i)];
      const std::string& before = i == 0 ? Window : Pending[static_cast<std::size_t>(i - 1)];
      crcs[static_cast<std::size_t>(i)] =
          crc32(0L, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()));
      z_stream z{};
      if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        failed[static_cast<std::size_t>(i)] = 1;
        return;
      }
      if (!before.empty()) {
        const std::size_t k = std::min(before.size(), kWindow);
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(before.data() + before.size() - k),
                             static_cast<uInt>(k));
      }
      std::string& o = out[static_cast<std::size_t>(i)];
      o.resize(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
      z.avail_in = static_cast<uInt>(in.size());
      z.next_out = reinterpret_cast<Bytef*>(o.data());
      z.avail_out = static_cast<uInt>(o.size());
      const int rc = deflate(&z, Z_SYNC_FLUSH);
      if ((rc != Z_OK && rc != Z_BUF_ERROR) || z.avail_in != 0) failed[static_cast<std::size_t>(i)] = 1;
      o.resize(o.size() - z.avail_out);
      deflateEnd(&z);
    });
    for (std::size_t i = 0; i < Pending.size(); ++i) {
      if (failed[i]) throw velmo::EGZFileError("Deflate stream error.");
      Dest.WriteBuffer(out[i].data(), static_cast<std::int64_t>(out[i].size()));
      Crc = static_cast<std::uint32_t>(crc32_combine(Crc, crcs[i], static_cast<z_off_t>(Pending[i].size())));
    }
    const std::string& last = Pending.back();
    Window.assign(last, last.size() - std::min(last.size(), kWindow), std::string::npos);
    Pending.clear();
  }
};

TGzipWriteStream::TGzipWriteStream(TStream& Dest) : dest_(Dest), state_(std::make_unique<TState>()) {
  static constexpr unsigned char kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  dest_.WriteBuffer(kHeader, sizeof kHeader);
  crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
  state_->Parallel = static_cast<std::size_t>(std::max(1, ProcessorCount()));
  state_->Current.reserve(TState::kBlock);
}

TGzipWriteStream::~TGzipWriteStream() = default;

std::int64_t TGzipWriteStream::Write(const void* Buffer, std::int64_t Count) {
  if (finished_) throw EWriteError();
  if (Count <= 0) return 0;
  const char* p = static_cast<const char*>(Buffer);
  std::size_t left = static_cast<std::size_t>(Count);
  while (left > 0) {
    const std::size_t room = TState::kBlock - state_->Current.size();
    const std::size_t n = std::min(room, left);
    state_->Current.append(p, n);
    p += n;
    left -= n;
    if (state_->Current.size() == TState::kBlock) {
      state_->Pending.push_back(std::move(state_->Current));
      state_->Current = std::string();
      state_->Current.reserve(TState::kBlock);
      if (state_->Pending.size() >= state_->Parallel) state_->Compress(dest_, crc_);
    }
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
  if (!state_->Current.empty()) state_->Pending.push_back(std::move(state_->Current));
  state_->Current.clear();
  state_->Compress(dest_, crc_);
  // An empty final block (fixed codes, end of block only) closes the stream.
  static constexpr unsigned char kLast[2] = {0x03, 0x00};
  dest_.WriteBuffer(kLast, sizeof kLast);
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
