// Drawing templates: native drawing files from which new drawings start.
//
// A ".vlt" is a native document stored compressed like ".vlz", with a
// `Template` element (version, description) in its head; ".vlz" and ".vlxml"
// drawings are accepted as templates too. ".dwt" (DWG templates) are
// recognised by name; reading them needs the DWG reader, which does not
// exist yet, so they are never listed and never load here.
//
// The built-in templates live in "resources/templates" below the program's
// folder; the default one is "Velmo_Metric_GGRS87.vlt".
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class TCADCanvas;

// Raised by loading and saving templates.
class EDrawingTemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One listed template.
struct TDrawingTemplateInfo {
  std::string FileName;     // full path as found
  std::string Name;         // file name without folder and extension
  std::string Description;  // empty when none
  bool Metric = true;       // false only when the file states imperial
  bool BuiltIn = false;     // found in the built-in templates folder
};

using TDrawingTemplateInfoArray = std::vector<TDrawingTemplateInfo>;

// The built-in default template's file name.
inline constexpr const char* DefaultTemplateName = "Velmo_Metric_GGRS87.vlt";

// ".vlt", any letter case.
bool IsNativeTemplateFile(const std::string& FileName);
// ".dwt", any letter case.
bool IsDwtTemplateFile(const std::string& FileName);

// Fills Info from the file's head without loading the drawing; false when
// the file does not exist or cannot be read (a ".dwt" always answers false:
// the DWG reader does not exist yet).
bool ReadTemplateInfo(const std::string& FileName, TDrawingTemplateInfo& Info);

// Appends the readable ".vlt" (then ".dwt") templates of one folder, in
// name order within each extension.
void ListTemplatesInFolder(const std::string& Folder, bool BuiltIn, TDrawingTemplateInfoArray& List);
// The templates of both folders sorted by name (ASCII case ignored; equal
// names keep built-in before user). The user folder is listed only when it
// is another folder than the built-in one.
void ListTemplateFiles(TDrawingTemplateInfoArray& List, const std::string& BuiltInFolder,
                       const std::string& UserFolder);

// The template a new drawing starts from: Preferred (trimmed) when it names
// an existing file, else the built-in default template when it exists, else
// the first existing listed template; empty when none.
std::string DefaultTemplateFile(const std::string& Preferred, const std::string& BuiltInFolder,
                                const std::string& UserFolder);

// Loads a ".vlt", ".vlz" or ".vlxml" template into a drawing the caller has
// just created, then ResetTemplateState. Raises EDrawingTemplateError:
// "Template not found: %s", "Unsupported template type \"%s\": %s" or
// "Cannot read template %s: %s".
void LoadDrawingTemplate(TCADCanvas& Canvas, const std::string& FileName);

// Empties the undo and redo lists and clears TemplateDescription.
void ResetTemplateState(TCADCanvas& Canvas);

// Saves the drawing as a ".vlt" with the description and measurement (0
// imperial, 1 metric), which the drawing keeps. Raises EDrawingTemplateError
// "A template must have the .vlt extension: %s" for another name (the
// drawing then stays unchanged); write errors pass on.
void SaveDrawingTemplate(TCADCanvas& Canvas, const std::string& FileName, const std::string& Description,
                         int Measurement);

// The model space holds at least one entity.
bool CanvasHasObjects(const TCADCanvas& Canvas);
