// A write-only file stream that replaces its target only when it is complete:
// bytes go to a temporary file made with mkstemp in the target's folder, and
// Commit flushes it to the device and renames it over the target. A stream
// destroyed without Commit removes its temporary file, so a failed save
// leaves the file the user had untouched.
#pragma once

#include <cstdint>
#include <string>

#include "core/Stream.h"

namespace velmo {

class TReplacingFileStream : public TStream {
 public:
  // Creates the temporary file beside Target, with Target's permission bits
  // when it exists (else those a new file gets). Raises EFOpenError when no
  // file can be created there.
  explicit TReplacingFileStream(const std::string& Target);
  ~TReplacingFileStream() override;
  TReplacingFileStream(const TReplacingFileStream&) = delete;
  TReplacingFileStream& operator=(const TReplacingFileStream&) = delete;

  // Writes every byte (retrying partial writes); a write that stores nothing
  // raises EWriteError (a full disk, a file-size limit).
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Not readable: always 0.
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

  // fsync, close, rename over the target, fsync of the folder. Raises
  // EWriteError when any step fails (the temporary file is then removed).
  void Commit();
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  std::string tempName_;
  int fd_ = -1;
  std::int64_t written_ = 0;
};

}  // namespace velmo
