// Private per-user files: the settings and system-variable files hold values
// only the user may read (the MCP token, map API keys). They live in a folder
// of mode 0700, are written with mode 0600 through a temporary file in the
// same folder that is flushed, synced and renamed over the target, and a file
// that cannot be understood is moved aside under a backup name instead of
// being overwritten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What loading a per-user settings file found (the user settings and the
// system variables report the same way).
enum TSettingsFileState : std::int32_t {
  sfsMissing,     // no file: the defaults stand
  sfsLoaded,      // read (the values it holds are applied)
  sfsMalformed,   // not JSON, its root is not an object, or a value of the wrong
                  // type stopped the reading: kept aside
  sfsUnreadable,  // could not be read: kept aside when possible
};

struct TSettingsLoadReport {
  TSettingsFileState State = sfsMissing;
  // For the user, empty when there is nothing to report; never holds a value
  // read from the file.
  std::string Message;
  // Where a malformed or unreadable file was moved ("" when it was not).
  std::string KeptAsPath;
};

namespace velmo {

// Creates Folder and its missing parents, each new one with mode 0700. With
// TightenExisting, an existing Folder of the user's own that grants the group
// or others any permission loses it (only for folders that belong to the
// program, never for a folder a caller merely names). Returns false when
// Folder does not exist afterwards (the reason in Error).
bool EnsurePrivateFolder(const std::string& Folder, bool TightenExisting, std::string* Error = nullptr);

// Writes Text to FileName atomically with mode 0600: a temporary file made
// with mkstemp in the same folder (created with EnsurePrivateFolder), written
// whole, flushed, fsync'ed and renamed over FileName; the folder is synced
// after the rename. Raises std::runtime_error naming the file and the system's
// reason when any step fails; the temporary file is removed and an existing
// FileName is left as it was.
void WritePrivateFileAtomic(const std::string& FileName, const std::string& Text);

// Writes Data to FileName the same way with the permissions of an ordinary
// new file (0666 less the umask), in a folder that must exist: the file
// appears whole or not at all, and a failed write leaves no partial file and
// an existing FileName as it was.
void WriteFileReplacing(const std::string& FileName, std::string_view Data);

// How reading a file went.
enum class TReadResult { Ok, Missing, Failed };
// Reads a whole file (a regular file only) into Text.
TReadResult ReadWholeFile(const std::string& FileName, std::string& Text, std::string* Error = nullptr);

// Removes group and other permissions from an existing file.
void TightenFileMode(const std::string& FileName);

// Moves FileName aside to FileName + ".bad-YYYYMMDD-HHMMSS" (local time),
// adding "-2", "-3", ... when that name is taken; never replaces an existing
// file. Returns false when the file could not be moved; BackupName then is
// empty.
bool KeepFileAside(const std::string& FileName, std::string& BackupName);

}  // namespace velmo
