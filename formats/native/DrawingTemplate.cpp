#include "formats/native/DrawingTemplate.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "formats/native/VLMLDocument.h"

namespace fs = std::filesystem;

namespace {

// The extension with its dot ("" when the name has none), as written.
std::string ExtensionOf(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  const std::size_t dot = FileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return FileName.substr(dot);
}

std::string FileNameOnly(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

bool IsFile(const std::string& FileName) {
  std::error_code ec;
  return !FileName.empty() && fs::is_regular_file(fs::path(FileName), ec);
}

bool IsFolder(const std::string& Folder) {
  std::error_code ec;
  return !Folder.empty() && fs::is_directory(fs::path(Folder), ec);
}

std::string WithSlash(const std::string& Folder) {
  if (Folder.empty() || Folder.back() == '/') return Folder;
  return Folder + "/";
}

// Leading and trailing blanks and control characters removed.
std::string TrimControls(const std::string& Text) {
  std::size_t a = 0;
  std::size_t b = Text.size();
  while (a < b && static_cast<unsigned char>(Text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(Text[b - 1]) <= 32) --b;
  return Text.substr(a, b - a);
}

// The folder's absolute, normalised form: two spellings of one folder
// compare equal, two folders whose names differ only in letter case do not
// (they are different folders here).
std::string CanonicalFolder(const std::string& Folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(Folder), ec), ec);
  if (ec) return WithSlash(Folder);
  return WithSlash(p.string());
}

}  // namespace

bool IsNativeTemplateFile(const std::string& FileName) { return velmo::SameTextAscii(ExtensionOf(FileName), ".vlt"); }

bool IsDwtTemplateFile(const std::string& FileName) { return velmo::SameTextAscii(ExtensionOf(FileName), ".dwt"); }

bool ReadTemplateInfo(const std::string& FileName, TDrawingTemplateInfo& Info) {
  Info = TDrawingTemplateInfo{};
  Info.FileName = FileName;
  const std::string name = FileNameOnly(FileName);
  const std::string ext = ExtensionOf(name);
  Info.Name = name.substr(0, name.size() - ext.size());
  if (!IsFile(FileName)) return false;
  // The description and measurement of a DWG template come from the DWG
  // reader, which does not exist yet.
  if (IsDwtTemplateFile(FileName)) return false;
  try {
    std::unique_ptr<pugi::xml_document> doc = ReadVLMLHeader(FileName);
    pugi::xml_node root = doc->document_element();
    if (pugi::xml_node t = root.child("Template")) Info.Description = t.attribute("description").as_string();
    if (pugi::xml_node s = root.child("Settings")) {
      if (std::string(s.attribute("measurement").as_string()) == "0") Info.Metric = false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void ListTemplatesInFolder(const std::string& Folder, bool BuiltIn, TDrawingTemplateInfoArray& List) {
  if (!IsFolder(Folder)) return;
  const std::string folder = WithSlash(Folder);
  for (const char* wanted : {".vlt", ".dwt"}) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code tec;
      if (it->is_directory(tec)) continue;
      const std::string n = it->path().filename().string();
      if (velmo::SameTextAscii(ExtensionOf(n), wanted)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
      TDrawingTemplateInfo info;
      if (!ReadTemplateInfo(folder + n, info)) continue;
      info.BuiltIn = BuiltIn;
      List.push_back(std::move(info));
    }
  }
}

void ListTemplateFiles(TDrawingTemplateInfoArray& List, const std::string& BuiltInFolder,
                       const std::string& UserFolder) {
  List.clear();
  ListTemplatesInFolder(BuiltInFolder, true, List);
  if (!UserFolder.empty() && (BuiltInFolder.empty() || CanonicalFolder(BuiltInFolder) != CanonicalFolder(UserFolder)))
    ListTemplatesInFolder(UserFolder, false, List);
  std::stable_sort(List.begin(), List.end(), [](const TDrawingTemplateInfo& A, const TDrawingTemplateInfo& B) {
    return velmo::AsciiUpper(A.Name) < velmo::AsciiUpper(B.Name);
  });
}

std::string DefaultTemplateFile(const std::string& Preferred, const std::string& BuiltInFolder,
                                const std::string& UserFolder) {
  const std::string preferred = TrimControls(Preferred);
  if (IsFile(preferred)) return preferred;
  const std::string builtIn = WithSlash(BuiltInFolder) + DefaultTemplateName;
  if (!BuiltInFolder.empty() && IsFile(builtIn)) return builtIn;
  TDrawingTemplateInfoArray list;
  ListTemplateFiles(list, BuiltInFolder, UserFolder);
  for (const TDrawingTemplateInfo& info : list)
    if (IsFile(info.FileName)) return info.FileName;
  return {};
}

void LoadDrawingTemplate(TCADCanvas& Canvas, const std::string& FileName) {
  if (!IsFile(FileName)) throw EDrawingTemplateError(velmo::Format("Template not found: %s", {FileName}));
  const std::string ext = velmo::AsciiLower(ExtensionOf(FileName));
  if (ext != ".vlt" && ext != ".vlz" && ext != ".vlxml")
    throw EDrawingTemplateError(velmo::Format("Unsupported template type \"%s\": %s", {ext, FileName}));
  try {
    LoadVLMLFile(Canvas, FileName);
  } catch (const std::exception& e) {
    throw EDrawingTemplateError(velmo::Format("Cannot read template %s: %s", {FileNameOnly(FileName), e.what()}));
  }
  // The built-in survey point and surface styles are added here once their
  // style libraries exist.
  ResetTemplateState(Canvas);
}

void ResetTemplateState(TCADCanvas& Canvas) {
  if (Canvas.UndoManager) Canvas.UndoManager->Clear();
  Canvas.TemplateDescription.clear();
}

void SaveDrawingTemplate(TCADCanvas& Canvas, const std::string& FileName, const std::string& Description,
                         int Measurement) {
  if (!IsNativeTemplateFile(FileName))
    throw EDrawingTemplateError(velmo::Format("A template must have the %s extension: %s", {".vlt", FileName}));
  Canvas.TemplateDescription = Description;
  Canvas.SetMeasurement(Measurement);
  SaveVLMLFile(Canvas, FileName);
}

bool CanvasHasObjects(const TCADCanvas& Canvas) { return Canvas.Objects().Count() > 0; }
