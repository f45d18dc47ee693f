// TFileLock: the advisory lock that protects a drawing saved under a new
// name against a second writer.
//
// The lock is a file beside the drawing, named after it with ".lock"
// appended (site.vlz is locked by site.vlz.lock), on which the holder keeps
// an exclusive, non-blocking flock for as long as it holds the drawing. Its
// six text lines name the holder, so that a lock left behind by a program
// that no longer runs can be taken over, and a message can say who holds a
// drawing. Plain POSIX; no Qt.
#pragma once

#include <cstdint>
#include <string>

// The contents of a lock file.
struct TLockInfo {
  std::string User = "Unknown";
  std::string Machine = "Unknown";
  std::int32_t ProcessId = 0;
  double Timestamp = 0.0;  // days since 30 Dec 1899, local time; 0: none
  std::string Application;
  std::string Version;
};

class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // --- Fields in declared order -------------------------------------------------------
  std::string FileName;      // the drawing file last given to Acquire
  std::string LockFileName;  // FileName + ".lock"
  int Handle = -1;           // descriptor of the open lock file; -1 when none
  bool Locked = false;

  // Takes the lock for AFileName. True: held, Message empty. False: Message
  // says why (who holds it, or "Cannot create lock file: " + the lock
  // file's name).
  bool Acquire(const std::string& AFileName, std::string& Message);
  // Gives the lock up and deletes the lock file; nothing when not held.
  void Release();

  // Reads the lock file of LockFileName; false (Info at its defaults) when
  // it does not exist or nothing could be read.
  bool ReadLockInfo(TLockInfo& Info) const;

 private:
  void WriteLockInfo();
};

namespace velmo {
// The user name ($USER, or "Unknown"), the machine's node name (or
// "Unknown") and this process's id, as a lock file records them.
std::string GetLockUserName();
std::string GetLockMachineName();
std::int32_t GetLockProcessId();
// /proc/<pid> exists.
bool IsProcessAlive(std::int32_t Pid);
// The six lines of a lock file written now by this program.
std::string LockFileText();
// The lines of a lock file read back (keys ignoring case, first line wins).
TLockInfo ParseLockText(const std::string& Text);
// "The file \"<name>\" is currently locked.\n\nLocked by: ...".
std::string FormatLockMessage(const std::string& FileName, const TLockInfo& Info);
// "yyyy-mm-dd hh:nn:ss" (or "yyyy-mm-ddThh:nn:ss") to days since 30 Dec
// 1899; false when it is no valid date and time.
bool ParseLockTimestamp(const std::string& Text, double& Days);
// Days since 30 Dec 1899 as "yyyy-mm-dd hh:nn:ss".
std::string FormatLockTimestamp(double Days);
}  // namespace velmo
