// File-name helpers of the main window: the parts of a path, the completion
// of names typed for OPEN, SAVEAS and NEW, and the drawing tab's caption.
//
// Paths are compared exactly: on Linux two names that differ only in letter
// case are two different files, so "Plan.vlz" and "plan.vlz" never count as
// the same drawing (save-as checks, locks, recent files).
#pragma once

#include <string>

#include "core/ProgramFolder.h"

namespace velmo {

// The name after the last "/".
std::string ExtractFileName(const std::string& Path);
// Everything up to and including the last "/" ("" when there is none).
std::string ExtractFilePath(const std::string& Path);
// The extension with its dot, as written ("" when the name has none).
std::string ExtractFileExt(const std::string& Path);
// Path with its extension replaced by Ext (which includes the dot).
std::string ChangeFileExt(const std::string& Path, const std::string& Ext);
// The absolute, lexically normalised form (relative names against the
// current directory).
std::string ExpandFileName(const std::string& Path);
// The same file name: both expanded, then compared exactly.
bool SameFileName(const std::string& A, const std::string& B);
// An existing regular file.
bool FileExists(const std::string& Path);

// Trimmed, one pair of enclosing double quotes removed.
std::string TrimFileArgument(const std::string& Name);

// The file an "Open:", "SaveAs:" or "SaveAsExists:" action means: trimmed and
// unquoted; a relative name (shorter than 2 characters, or not starting with
// "/", "\" or a drive letter and colon) placed in BaseFolder, then expanded;
// a name without extension completed: with TryExtensions by the first of
// ".vlz", ".vlxml", ".dwg", ".dxf", ".vlt", ".dwt" for which a file exists,
// else (and always without TryExtensions) ".vlz". Empty for an empty name.
std::string ResolveDrawingPath(const std::string& Name, bool TryExtensions, const std::string& BaseFolder);

// The template a "New:" action means: trimmed and unquoted, ".vlt" appended
// without an extension; an absolute name expanded; a relative one found in
// UserFolder, else taken from BuiltInFolder without a further check.
std::string ResolveTemplatePath(const std::string& Name, const std::string& UserFolder,
                                const std::string& BuiltInFolder);

// The caption of a drawing tab: the file name without folder, else the
// import source's name followed by " [imported]", else "Drawing%d" with
// Position + 1; "*" appended when modified.
std::string DrawingTabCaption(const std::string& FileName, const std::string& ImportSource, int Position,
                              bool Modified);

// ProgramFolder() + "resources/templates".
std::string BuiltInTemplatesFolder();

}  // namespace velmo
