#include "core/PrivateJsonFile.h"

#include <stdexcept>

#include "core/DebugLog.h"
#include "core/NumberText.h"

namespace velmo {

namespace {

using Json = nlohmann::ordered_json;

enum class TParse { Object, NotObject, Invalid };

// For invalid JSON, ErrorByte is the parser's byte offset; the parser's
// message (which quotes the file) is never used.
TParse ParseRoot(const std::string& Text, Json& Root, std::size_t& ErrorByte) {
  ErrorByte = 0;
  try {
    Root = Json::parse(Text);
  } catch (const Json::parse_error& e) {
    ErrorByte = e.byte;
    return TParse::Invalid;
  } catch (const std::exception&) {
    return TParse::Invalid;
  }
  return Root.is_object() ? TParse::Object : TParse::NotObject;
}

}  // namespace

void KeepAsideAndReport(const std::string& FileName, const std::string& Kind, const std::string& Problem,
                        const std::string& Consequence, TSettingsLoadReport& Report) {
  std::string backup;
  if (KeepFileAside(FileName, backup)) {
    Report.KeptAsPath = backup;
    Report.Message =
        "The " + Kind + " " + FileName + " " + Problem + ". It was kept as " + backup + " and " + Consequence + ".";
  } else {
    Report.KeptAsPath.clear();
    Report.Message =
        "The " + Kind + " " + FileName + " " + Problem + " and could not be moved aside; " + Consequence + ".";
  }
  DebugLog("App", Report.Message);
}

TSettingsLoadReport ReadPrivateJsonObject(const std::string& FileName, const std::string& Kind,
                                          const std::string& Consequence, Json& Root) {
  TSettingsLoadReport report;
  Root = Json();
  std::string text;
  std::string error;
  switch (ReadWholeFile(FileName, text, &error)) {
    case TReadResult::Missing:
      report.State = sfsMissing;
      return report;
    case TReadResult::Failed:
      report.State = sfsUnreadable;
      KeepAsideAndReport(FileName, Kind, "could not be read (" + error + ")", Consequence, report);
      return report;
    case TReadResult::Ok:
      break;
  }
  TightenFileMode(FileName);
  std::size_t errorByte = 0;
  switch (ParseRoot(text, Root, errorByte)) {
    case TParse::Object:
      report.State = sfsLoaded;
      return report;
    case TParse::NotObject:
      report.State = sfsMalformed;
      KeepAsideAndReport(FileName, Kind, "does not hold a JSON object", Consequence, report);
      break;
    case TParse::Invalid:
      report.State = sfsMalformed;
      KeepAsideAndReport(FileName, Kind,
                         "is not valid JSON (error at byte " + IntToStr(static_cast<std::int64_t>(errorByte)) + ")",
                         Consequence, report);
      break;
  }
  Root = Json();
  return report;
}

void WritePrivateJsonText(const std::string& FileName, const std::string& Text) {
  std::string existing;
  const TReadResult read = ReadWholeFile(FileName, existing);
  Json root;
  std::size_t errorByte = 0;
  if (read == TReadResult::Failed ||
      (read == TReadResult::Ok && ParseRoot(existing, root, errorByte) != TParse::Object)) {
    std::string backup;
    if (!KeepFileAside(FileName, backup))
      throw std::runtime_error("Cannot write " + FileName +
                               ": the file there cannot be read back and could not be moved aside");
    DebugLog("App", "The unreadable file " + FileName + " was kept as " + backup);
  }
  WritePrivateFileAtomic(FileName, Text);
}

}  // namespace velmo
