// Byte streams: the abstract TStream with little-endian typed reads and
// writes, a growable memory stream and a file stream. Snapshots, DXF and other
// binary codecs read and write through these.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A read that could not deliver the bytes asked for: "Stream read error".
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
};
// A write that could not store every byte: "Stream write error".
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
};
// A file that could not be opened or created.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Writes up to Count bytes; returns how many were written.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  // Moves the position; returns the new position.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t NewSize);

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }

  // Exactly Count bytes or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);

  // Little-endian typed values; reads raise EReadError at the end of data.
  std::uint8_t ReadByte();
  std::int16_t ReadInt16();
  std::int32_t ReadInt32();
  std::int64_t ReadInt64();
  float ReadSingle();
  double ReadDouble();
  bool ReadBoolean();  // one byte, non-zero is true
  void WriteByte(std::uint8_t Value);
  void WriteInt16(std::int16_t Value);
  void WriteInt32(std::int32_t Value);
  void WriteInt64(std::int64_t Value);
  void WriteSingle(float Value);
  void WriteDouble(double Value);
  void WriteBoolean(bool Value);
  void WriteString(std::string_view Bytes) {
    WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  }
  // Copies Count bytes (all remaining when Count is 0) from Source.
  std::int64_t CopyFrom(TStream& Source, std::int64_t Count);
};

// A stream over a growable byte buffer.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view Bytes) : data_(Bytes.begin(), Bytes.end()) {}

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t NewSize) override;

  // Empties the stream and sets the position to 0.
  void Clear();
  const std::uint8_t* Memory() const { return data_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  std::string AsString() const { return std::string(data_.begin(), data_.end()); }

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t pos_ = 0;
};

// A stream over a file descriptor.
class TFileStream : public TStream {
 public:
  enum TMode { fmOpenRead, fmOpenReadWrite, fmCreate };
  // Opens or creates the file; raises EFOpenError with the system's reason.
  TFileStream(const std::string& FileName, TMode Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;
  // Flushes written data to the storage device; raises EWriteError.
  void Sync();
  const std::string& FileName() const { return fileName_; }

 private:
  int fd_ = -1;
  std::string fileName_;
};
