// Gzip compression of finished drawing files (".vlz" drawings, ".vlt"
// templates): the document is first written as plain text, then GzipFile
// compresses it into the target.
//
// The output is one gzip member: the header 1F 8B 08 00, modification time
// 0, extra flags 0, operating system 0; the raw deflate stream of the content
// (level 6, 15-bit window, memory level 8, default strategy); the CRC-32 and
// the length modulo 2^32, least significant byte first.
//
// The target is replaced only by a complete file: the member is written to a
// temporary file made with mkstemp in the target's folder, flushed to the
// device and renamed over the target. Any failure (a full disk, a short
// write, a read error of the source) raises and leaves an existing target
// as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Stream.h"

namespace velmo {

// A gzip target that could not be created or written.
class EGZFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A write-only stream that compresses what it is given into one gzip member
// on Dest (header as GzipFile writes it, deflate at level 6): the header at
// construction, the deflate stream as bytes arrive (1 MiB blocks compressed
// side by side on the processors, each primed with the 32 KiB before it),
// the trailer at Finish. Without Finish the member stays incomplete, so a
// failed save never looks like a whole file.
class TGzipWriteStream : public TStream {
 public:
  explicit TGzipWriteStream(TStream& Dest);
  ~TGzipWriteStream() override;
  TGzipWriteStream(const TGzipWriteStream&) = delete;
  TGzipWriteStream& operator=(const TGzipWriteStream&) = delete;

  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Not readable: always 0.
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  // Only the position queries are answered (the count of bytes taken).
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  // Ends the deflate stream and writes the CRC-32 and length trailer.
  void Finish();

 private:
  class TState;
  TStream& dest_;
  std::unique_ptr<TState> state_;
  std::uint32_t crc_ = 0;
  std::int64_t total_ = 0;
  bool finished_ = false;
};

}  // namespace velmo

// Writes a gzip file at Destination whose content is the whole of Source.
// Source is neither changed nor deleted. Raises EFOpenError when Source
// cannot be opened (nothing is created), velmo::EGZFileError "Could not open
// gzip compressed file %s." when no file can be created beside Destination,
// and EReadError / EWriteError / velmo::EGZFileError when reading, compressing
// or writing fails.
void GzipFile(const std::string& Source, const std::string& Destination);
