#include "commands/format/CmdDashLinetype.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/file/CmdFile.h"
#include "commands/format/LayerText.h"
#include "commands/utility/CmdProps.h"
#include "core/NamePattern.h"
#include "core/NumberText.h"
#include "core/PrivateFile.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "formats/native/ReplacingFileStream.h"
#include "render/LinetypeParser.h"

using velmo::Format;
using velmo::Trim;

namespace velmo {
std::function<std::string(TCADCanvas* Canvas)> DrawingFileNameProc;
}  // namespace velmo

namespace {

constexpr TColor kRed = 255;
constexpr TColor kDefault = 0x20000000;
constexpr char kFilter[] = "Linetype files (*.lin)|*.lin|All files (*.*)|*.*";

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

std::string FolderOf(const std::string& Path) {
  const std::size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash);
}

bool FileExists(const std::string& Path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Path, ec);
}

std::string AbsolutePath(const std::string& Path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(Path, ec);
  return ec ? Path : p.lexically_normal().string();
}

std::string DrawingFileName(TCADCanvas* Canvas) {
  return velmo::DrawingFileNameProc ? velmo::DrawingFileNameProc(Canvas) : std::string();
}

// An item of a load list matches a linetype name: equal ignoring case, or as
// a wildcard pattern.
bool Wanted(const std::string& LoadNames, const std::string& Name) {
  for (const std::string& item : velmo::SplitNameList(LoadNames))
    if (velmo::SameTextAscii(item, Name) || velmo::MatchesNamePattern(Name, item)) return true;
  return false;
}

void Touch(TCADCanvas* Canvas) {
  Canvas->Modified();
  Canvas->Invalidate();
}

}  // namespace

// ===========================================================================
// TLinetypeTableUndo
// ===========================================================================

TLinetypeTableUndo::TLinetypeTableUndo(TCADCanvas* ACanvas)
    : Canvas(ACanvas),
      OldCurrent(ACanvas->DrawingVars->GetCurrentLinetypeName()),
      NewCurrent(OldCurrent) {}

void TLinetypeTableUndo::RecordChange(const std::string& Name, bool IsNew, const std::string& OldDescription,
                                      const std::string& NewDescription,
                                      const std::vector<TPatternElement>& OldElements,
                                      const std::vector<TPatternElement>& NewElements) {
  for (TEntry& e : Entries) {
    if (!velmo::SameTextAscii(e.Name, Name)) continue;
    e.NewDescription = NewDescription;
    e.NewElements = NewElements;
    return;
  }
  Entries.push_back({Name, IsNew, OldDescription, NewDescription, OldElements, NewElements});
}

bool TLinetypeTableUndo::Commit(std::unique_ptr<TLinetypeTableUndo> Record) {
  if (!Record) return false;
  Record->NewCurrent = Record->Canvas->DrawingVars->GetCurrentLinetypeName();
  if (Record->Entries.empty() && Record->NewCurrent == Record->OldCurrent) return false;
  TCADCanvas* canvas = Record->Canvas;
  canvas->UndoManager->AddExecuted(std::move(Record));
  return true;
}

void TLinetypeTableUndo::Execute() {
  TLinetypeList& list = Canvas->GetLinetypeList();
  for (const TEntry& e : Entries) {
    if (TLinetypeEntry* entry = list.Find(e.Name)) {
      entry->Description = e.NewDescription;
      entry->SetElements(e.NewElements);
    } else if (e.IsNew) {
      list.Add(new TLinetypeEntry(e.Name, e.NewDescription, e.NewElements, false));
    }
  }
  Canvas->DrawingVars->SetCurrentLinetypeName(NewCurrent);
  Touch(Canvas);
}

void TLinetypeTableUndo::Undo() {
  Canvas->DrawingVars->SetCurrentLinetypeName(OldCurrent);
  TLinetypeList& list = Canvas->GetLinetypeList();
  // What the drawing still refers to stays; a linetype only this record
  // brought in goes again.
  const std::vector<std::string> used = velmo::CollectReferencedLinetypes(*Canvas);
  const auto inUse = [&used](const std::string& Name) {
    return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return velmo::SameTextAscii(u, Name); });
  };
  for (auto it = Entries.rbegin(); it != Entries.rend(); ++it) {
    TLinetypeEntry* entry = list.Find(it->Name);
    if (entry == nullptr) continue;
    if (it->IsNew) {
      if (!entry->Builtin && !inUse(it->Name) && !velmo::SameTextAscii(OldCurrent, it->Name))
        list.Delete(list.IndexOf(entry));
    } else {
      entry->Description = it->OldDescription;
      entry->SetElements(it->OldElements);
    }
  }
  Touch(Canvas);
}

// ===========================================================================
// File names
// ===========================================================================

bool ResolveLinetypeFile(TCADCanvas* Canvas, const std::string& Text, bool MustExist, std::string& Path) {
  std::string name = Trim(Text);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  Path.clear();
  if (name.empty()) return false;
  if (std::filesystem::path(name).extension().empty()) name += ".lin";
  if (name.find('/') != std::string::npos) {
    Path = AbsolutePath(name);
    return !MustExist || FileExists(Path);
  }
  const std::string drawingFolder = FolderOf(DrawingFileName(Canvas));
  const std::string defaultFolder = Canvas != nullptr ? FolderOf(Canvas->DrawingVars->GetLinetypeFileName()) : "";
  std::error_code ec;
  const std::string workingFolder = std::filesystem::current_path(ec).string();
  for (const std::string& folder : {drawingFolder, defaultFolder, workingFolder}) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (FileExists(candidate)) {
      Path = candidate;
      return true;
    }
  }
  if (MustExist) return false;
  Path = drawingFolder.empty() ? AbsolutePath(name) : drawingFolder + "/" + name;
  return true;
}

// ===========================================================================
// TDashLinetypeCmd
// ===========================================================================

TDashLinetypeCmd::~TDashLinetypeCmd() = default;

void TDashLinetypeCmd::Execute(const std::string&) {
  LinetypeUndo = std::make_unique<TLinetypeTableUndo>(Canvas());
  Message(Format("Current line type:  \"%s\"", {Canvas()->DrawingVars->GetCurrentLinetypeName()}), kDefault);
  GotoStep(0);
}

bool TDashLinetypeCmd::IsOwnKeyword(const std::string& Text) {
  if (Step != 0) return false;
  return Trim(Text) == "?" || !Matched(Text, "Create/Load/Set").empty();
}

std::string TDashLinetypeCmd::DefaultFileName() const {
  const std::string file = Canvas()->DrawingVars->GetLinetypeFileName();
  if (!file.empty()) return std::string(velmo::FileNamePart(file));
  return DefaultLinetypeFileName(Canvas()->DrawingVars->Measurement);
}

void TDashLinetypeCmd::GotoStep(int S) {
  Step = S;
  InputMode = imText;
  switch (S) {
    case 0: SetPrompt("Enter an option [?/Create/Load/Set]:"); break;
    case 1: SetPrompt(Format("Enter name of linetype file to list <%s>:", {DefaultFileName()})); break;
    case 2: SetPrompt("Enter linetype(s) to load:"); break;
    case 3: SetPrompt(Format("Enter name of linetype file to search <%s>:", {DefaultFileName()})); break;
    case 4: return;
    case 5: SetPrompt("Enter name of linetype to create:"); break;
    case 6: SetPrompt("Enter name of linetype file to create or append to:"); break;
    case 7: SetPrompt("Descriptive text:"); break;
    case 8:
      Message("Enter linetype pattern (on next line):", kDefault);
      SetPrompt("A,");
      break;
    case 9:
      SetPrompt(Format("Specify linetype name or [?] <%s>:", {Canvas()->DrawingVars->GetCurrentLinetypeName()}));
      break;
    default: SetPrompt("Enter linetype(s) to list <*>:"); break;
  }
  // The name of a new linetype keeps the letter case typed, like the file
  // names and the description.
  if (S == 1 || S == 3 || S == 5 || S == 6 || S == 7 || S == 8) FreeTextPrompt = true;
}

void TDashLinetypeCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Step) {
    case 0: {
      if (t.empty()) {
        FinishCommand();
        return;
      }
      if (t == "?") {
        AskFile(1);
        return;
      }
      const std::string m = Matched(t, "Create/Load/Set");
      if (m == "Create") {
        GotoStep(5);
      } else if (m == "Load") {
        GotoStep(2);
      } else if (m == "Set") {
        GotoStep(9);
      } else {
        Message("Invalid option keyword.", kRed);
        GotoStep(0);
      }
      return;
    }
    case 1:
    case 3:
    case 6: FileAnswer(Text); return;
    case 2:
      if (t.empty()) {
        GotoStep(0);
        return;
      }
      LoadNames = t;
      AskFile(3);
      return;
    case 4: ReloadAnswer(t); return;
    case 5:
      if (t.empty()) {
        GotoStep(0);
      } else if (IsValidLayerName(t)) {
        NewName = t;
        AskFile(6);
      } else {
        Message(Format("\"%s\" is not a valid linetype name.", {t}), kRed);
        GotoStep(5);
      }
      return;
    case 7: {
      // Counted in UTF-8 code points (continuation bytes are not counted).
      const auto points = std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; });
      if (points > 47) {
        Message("The description can have at most 47 characters.", kRed);
        GotoStep(7);
        return;
      }
      NewDescription = t;
      GotoStep(8);
      return;
    }
    case 8:
      if (t.empty())
        GotoStep(0);
      else
        WriteDefinition(t);
      return;
    case 9: SetCurrent(t); return;
    default:
      ListLinetypes(t);
      GotoStep(9);
      return;
  }
}

bool TDashLinetypeCmd::RunFileDialog(int S, std::string& Path) {
  const velmo::TFileCommandDialog& dialog = S == 6 ? velmo::FileCommandSaveDialog : velmo::FileCommandOpenDialog;
  const std::string folder = FolderOf(Canvas()->DrawingVars->GetLinetypeFileName());
  Path = folder.empty() ? std::string() : folder + "/";
  return dialog(S == 6 ? "Create or Append Linetype File" : "Select Linetype File", kFilter, ".lin", Path);
}

void TDashLinetypeCmd::AskFile(int S) {
  const velmo::TFileCommandDialog& dialog = S == 6 ? velmo::FileCommandSaveDialog : velmo::FileCommandOpenDialog;
  if (velmo::FileDialogSetting(Context) == 0 || !dialog) {
    GotoStep(S);
    return;
  }
  Step = S;
  std::string path;
  if (RunFileDialog(S, path))
    FileChosen(path);
  else
    GotoStep(0);
}

void TDashLinetypeCmd::FileAnswer(const std::string& Text) {
  std::string t = Trim(Text);
  if (t == "~") {
    const velmo::TFileCommandDialog& dialog =
        Step == 6 ? velmo::FileCommandSaveDialog : velmo::FileCommandOpenDialog;
    std::string path;
    if (!dialog) {
      Message("The file dialog is not available here.", 0x60C0);
      GotoStep(Step);
    } else if (RunFileDialog(Step, path)) {
      FileChosen(path);
    } else {
      GotoStep(Step);
    }
    return;
  }
  if (t.empty()) {
    if (Step == 6) {
      GotoStep(0);
      return;
    }
    t = DefaultFileName();
  }
  std::string path;
  if (!ResolveLinetypeFile(Canvas(), t, Step != 6, path)) {
    Message(Format("Cannot find linetype file \"%s\".", {t}), kRed);
    GotoStep(Step);
    return;
  }
  FileChosen(path);
}

void TDashLinetypeCmd::FileChosen(const std::string& Path) {
  FilePath = Path;
  switch (Step) {
    case 1:
      ListFile(Path);
      GotoStep(0);
      return;
    case 3:
      FileList = LoadLinetypeFile(Path);
      QueueIndex = -1;
      MatchCount = 0;
      LoadNext();
      return;
    default: {
      const std::unique_ptr<TLinetypeList> file = LoadLinetypeFile(Path);
      if (file->Find(NewName) != nullptr) {
        Message(Format("Linetype \"%s\" already exists in %s.", {NewName, velmo::FileNamePart(Path)}), kRed);
        GotoStep(0);
        return;
      }
      GotoStep(7);
      return;
    }
  }
}

void TDashLinetypeCmd::ListFile(const std::string& Path) {
  const std::unique_ptr<TLinetypeList> file = LoadLinetypeFile(Path);
  Message("Linetypes defined in file " + Path + ":", kDefault);
  Message(Format("  %-18s %s", {"Name", "Description"}), kDefault);
  Message(Format("  %-18s %s", {std::string(18, '-'), std::string(40, '-')}), kDefault);
  for (const TLinetypeEntry* e : *file)
    if (e != nullptr) Message(Format("  %-18s %s", {e->Name, e->Description}), kDefault);
}

void TDashLinetypeCmd::LoadNext() {
  TLinetypeList& drawing = Canvas()->GetLinetypeList();
  for (int i = QueueIndex + 1; FileList && i < FileList->Count(); ++i) {
    const TLinetypeEntry* source = (*FileList)[i];
    if (source == nullptr || !Wanted(LoadNames, source->Name)) continue;
    ++MatchCount;
    TLinetypeEntry* own = drawing.Find(source->Name);
    if (own == nullptr) {
      LoadEntry(*source, nullptr);
      continue;
    }
    if (own->Builtin) continue;
    QueueIndex = i;
    Step = 4;
    InputMode = imText;
    SetPrompt(Format("Linetype \"%s\" is already loaded.  Reload it? [Yes/No] <Yes>:", {own->Name}));
    return;
  }
  if (MatchCount == 0)
    Message(Format("No matching linetype found in file %s.", {velmo::FileNamePart(FilePath)}), kRed);
  FileList.reset();
  GotoStep(0);
}

void TDashLinetypeCmd::ReloadAnswer(const std::string& Text) {
  const std::string m = Matched(Text, "Yes/No");
  if (!Text.empty() && m.empty()) {
    SetPrompt(Prompt);
    return;
  }
  if (m != "No" && FileList) {
    const TLinetypeEntry* source = (*FileList)[QueueIndex];
    LoadEntry(*source, Canvas()->GetLinetypeList().Find(source->Name));
  }
  LoadNext();
}

void TDashLinetypeCmd::LoadEntry(const TLinetypeEntry& FileLinetype, TLinetypeEntry* DrawingLinetype) {
  const std::vector<TPatternElement> elements = FileLinetype.GetElements();
  if (DrawingLinetype != nullptr) {
    LinetypeUndo->RecordChange(DrawingLinetype->Name, false, DrawingLinetype->Description, FileLinetype.Description,
                               DrawingLinetype->GetElements(), elements);
    DrawingLinetype->Description = FileLinetype.Description;
    DrawingLinetype->SetElements(elements);
    Message(Format("Linetype \"%s\" reloaded.", {DrawingLinetype->Name}), kDefault);
  } else {
    Canvas()->GetLinetypeList().Add(
        new TLinetypeEntry(FileLinetype.Name, FileLinetype.Description, elements, false));
    LinetypeUndo->RecordChange(FileLinetype.Name, true, "", FileLinetype.Description, {}, elements);
    Message(Format("Linetype \"%s\" loaded.", {FileLinetype.Name}), kDefault);
  }
  Touch(Canvas());
}

void TDashLinetypeCmd::SetCurrent(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  if (Text.empty()) {
    GotoStep(0);
    return;
  }
  if (Text == "?") {
    GotoStep(10);
    return;
  }
  if (velmo::SameTextAscii(Text, "ByLayer") || velmo::SameTextAscii(Text, "ByBlock")) {
    canvas->DrawingVars->SetCurrentLinetypeName(Text);
    GotoStep(0);
    return;
  }
  TLinetypeList& list = canvas->GetLinetypeList();
  const bool had = list.Find(Text) != nullptr;
  const std::string name = ResolveLinetypeName(canvas, Text);
  if (name.empty()) {
    Message(Format("Linetype \"%s\" not found in the drawing or in %s.", {Text, DefaultFileName()}), kRed);
    FinishCommand();
    return;
  }
  if (!had)
    if (const TLinetypeEntry* added = list.Find(name))
      LinetypeUndo->RecordChange(added->Name, true, "", added->Description, {}, added->GetElements());
  canvas->DrawingVars->SetCurrentLinetypeName(name);
  GotoStep(0);
}

void TDashLinetypeCmd::ListLinetypes(const std::string& Text) {
  const std::string pattern = Text.empty() ? std::string("*") : Text;
  std::map<std::string, std::string, velmo::NameLessIgnoreCase> names;  // name -> description
  const TLinetypeList& list = Canvas()->GetLinetypeList();
  const auto add = [&](const std::string& Name) {
    const TLinetypeEntry* e = list.Find(Name);
    names.emplace(Name, e != nullptr ? e->Description : std::string());
  };
  add("ByLayer");
  for (int i = 1; i <= 8; ++i) add(LinetypeIndexName(i));
  for (const TLinetypeEntry* e : list)
    if (e != nullptr) add(e->Name);
  Message(Format("  %-18s %s", {"Linetype", "Description"}), kDefault);
  Message(Format("  %-18s %s", {std::string(18, '-'), std::string(40, '-')}), kDefault);
  for (const auto& [name, description] : names)
    if (velmo::MatchesNamePattern(name, pattern))
      Message(Format("  %-18s %s", {"\"" + name + "\"", description}), kDefault);
}

void TDashLinetypeCmd::WriteDefinition(const std::string& Text) {
  std::vector<std::string> items;
  std::string item;
  for (std::size_t i = 0; i <= Text.size(); ++i) {
    if (i == Text.size() || Text[i] == ',') {
      items.push_back(Trim(item));
      item.clear();
    } else {
      item += Text[i];
    }
  }
  if (!items.empty() && velmo::SameTextAscii(items.front(), "A")) items.erase(items.begin());
  std::vector<double> numbers;
  bool valid = true;
  for (const std::string& s : items) {
    double v = 0.0;
    if (!velmo::TryStrToFloat(s, v)) {
      valid = false;
      break;
    }
    numbers.push_back(v);
  }
  if (!valid || numbers.size() < 2 || numbers.front() < 0.0) {
    Message("Invalid linetype pattern: dashes are positive, gaps negative and dots 0, starting with a dash or a dot.",
            kRed);
    GotoStep(8);
    return;
  }
  std::string pattern;
  for (double v : numbers) pattern += (pattern.empty() ? "" : ",") + velmo::FloatToStrGeneral(v, 15);
  try {
    std::string text;
    if (FileExists(FilePath)) {
      std::string error;
      if (velmo::ReadWholeFile(FilePath, text, &error) == velmo::TReadResult::Failed) throw std::runtime_error(error);
      if (!text.empty() && text.back() != '\n') text += '\n';
    }
    text += "*" + NewName + "," + NewDescription + "\n" + "A," + pattern + "\n";
    // The file is replaced only once the whole new text is on the disk.
    velmo::TReplacingFileStream out(FilePath);
    out.Write(text.data(), static_cast<std::int64_t>(text.size()));
    out.Commit();
    Message(Format("New definition written to file %s.", {FilePath}), kDefault);
  } catch (const std::exception& e) {
    Message(Format("Cannot write %s: %s", {FilePath, e.what()}), kRed);
  }
  GotoStep(0);
}

void TDashLinetypeCmd::FinishCommand() {
  FileList.reset();
  if (LinetypeUndo) TLinetypeTableUndo::Commit(std::move(LinetypeUndo));
  Finish();
}

void TDashLinetypeCmd::Cancel() {
  Message("*Cancel*", kRed);
  FinishCommand();
}
