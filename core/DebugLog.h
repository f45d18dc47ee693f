// The debug log: timestamped lines appended to "velmo_debug.log" in the
// folder of the running executable, when debug logging is switched on.
//
// Any thread may log. The file is opened lazily by the first message; a
// program run appears in it as
//
//   (empty line)
//   === Velmo Debug Log Started 2024-03-05 14:07:09.042 ===
//   2024-03-05 14:07:09.043 [Startup] settings loaded
//   ...
//   2024-03-05 15:00:00.000 [DebugLog] Session ended
//
// Timestamps are local time, "yyyy-mm-dd hh:nn:ss.zzz". Every line is written
// whole under one lock with a single write to the file (opened for appending),
// so lines from different threads never interleave and each reaches the file
// at once.
//
// Logging never raises to its caller: a log that cannot be opened is skipped
// and tried again on the next message, a failed write is dropped.
//
// The end of the session: DebugLogShutdown writes the closing line and closes
// the file. The program's exit path may call it; whether it does or not, a
// static object of this module calls it when static objects are destroyed at
// normal program exit, so the closing line is written either way (it is
// written once). Messages after the shutdown are dropped, so that objects
// destroyed later cannot reopen the log behind the closing line.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/NumberText.h"

// Logging is on. Off by default; the main window sets it from the user
// settings. Read without the lock: when off, a call costs one flag test.
extern std::atomic<bool> DebugLogEnabled;

// Appends "<timestamp> [<Category>] <Msg>" when logging is on.
void DebugLog(std::string_view Category, std::string_view Msg) noexcept;

// Writes the closing line when the log is open and closes it; later messages
// are dropped. Called by the program's exit path and, in any case, at normal
// program exit.
void DebugLogShutdown() noexcept;

namespace velmo {

// Test seam: the folder that holds "velmo_debug.log"; empty means the folder
// of the running executable (the default). An open log is first closed with
// its closing line, and logging resumes after a shutdown: the next message
// opens the file in the new folder.
void DebugLogSetFolder(std::string_view folder) noexcept;

// The timestamp text of a moment given as seconds since the Unix epoch and
// milliseconds (0..999), in local time: "2024-03-05 14:07:09.042".
std::string FormatLogTimestamp(std::int64_t unixSeconds, int millis);

// Used by DebugLogFmt when the format and its arguments do not agree: logs
// the unformatted format text with the reason.
void DebugLogFormatFailed(std::string_view category, std::string_view fmt,
                          const char* reason) noexcept;

}  // namespace velmo

// DebugLog with the text formatted from `Fmt` and the arguments by
// velmo::Format (printf-style specifiers such as %d, %s and %.3f):
//   DebugLogFmt("MCP", "port %d", 47800)  logs  "... [MCP] port 47800".
// Nothing is formatted when logging is off. A format that does not match its
// arguments never raises: the format text itself is logged, followed by
// " [format error: <reason>]".
template <typename... Args>
void DebugLogFmt(std::string_view Category, std::string_view Fmt, const Args&... args) noexcept {
  if (!DebugLogEnabled.load(std::memory_order_relaxed)) return;
  std::string text;
  try {
    text = velmo::Format(Fmt, {velmo::FormatArg(args)...});
  } catch (const std::exception& e) {
    velmo::DebugLogFormatFailed(Category, Fmt, e.what());
    return;
  } catch (...) {
    velmo::DebugLogFormatFailed(Category, Fmt, nullptr);
    return;
  }
  DebugLog(Category, text);
}
