// -LINETYPE: the command-line linetype manager. Lists the linetypes of a
// ".lin" file (?), loads linetypes from a file into the drawing (Load, asking
// before a loaded linetype is redefined), appends a new simple definition to
// a file (Create) and sets the drawing's current linetype (Set). Every change
// to the linetype table and to the current linetype of one run is one undo
// step "-LINETYPE" (TLinetypeTableUndo), filed when the command ends.
//
// File names come from a file dialog or the command line as FILEDIA says;
// "~" at a typed prompt asks for the dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"
#include "render/Linetype.h"

class TCADCanvas;

namespace velmo {
// The file name of the canvas's drawing (empty while it has none). Set by
// the main window, which knows the drawings' files; unset, a drawing has no
// folder of its own to search.
extern std::function<std::string(TCADCanvas* Canvas)> DrawingFileNameProc;
}  // namespace velmo

// The changes of one -LINETYPE run to the drawing's linetype table and its
// current linetype.
class TLinetypeTableUndo : public TCommand {
 public:
  struct TEntry {
    std::string Name;
    bool IsNew = false;  // added to the table by this record
    std::string OldDescription;
    std::string NewDescription;
    std::vector<TPatternElement> OldElements;
    std::vector<TPatternElement> NewElements;
  };
  // OldCurrent and NewCurrent: the current linetype now.
  explicit TLinetypeTableUndo(TCADCanvas* ACanvas);
  TCADCanvas* Canvas;  // not owned
  std::vector<TEntry> Entries;
  std::string OldCurrent;
  std::string NewCurrent;

  // A second change of the same name (ignoring case) keeps the first old
  // values and replaces only the new ones.
  void RecordChange(const std::string& Name, bool IsNew, const std::string& OldDescription,
                    const std::string& NewDescription, const std::vector<TPatternElement>& OldElements,
                    const std::vector<TPatternElement>& NewElements);
  // Files Record when it changed anything (the current linetype compared
  // exactly); otherwise frees it.
  static bool Commit(std::unique_ptr<TLinetypeTableUndo> Record);

  void Execute() override;
  // A linetype the record added goes again only while nothing uses it.
  void Undo() override;
  void Description(std::string& Text) const override { Text = "-LINETYPE"; }
};

// A typed linetype file name resolved: quotes dropped, ".lin" added, a bare
// name searched in the drawing's folder, the default file's folder and the
// working folder. False when MustExist and it is found nowhere.
bool ResolveLinetypeFile(TCADCanvas* Canvas, const std::string& Text, bool MustExist, std::string& Path);

class TDashLinetypeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TDashLinetypeCmd() override;

  int Step = 0;
  std::unique_ptr<TLinetypeTableUndo> LinetypeUndo;
  std::string LoadNames;
  std::string FilePath;
  std::string NewName;
  std::string NewDescription;
  std::unique_ptr<TLinetypeList> FileList;
  int QueueIndex = -1;
  int MatchCount = 0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

 private:
  void GotoStep(int S);
  std::string DefaultFileName() const;
  void AskFile(int S);
  bool RunFileDialog(int S, std::string& Path);
  void FileAnswer(const std::string& Text);
  void FileChosen(const std::string& Path);
  void ListFile(const std::string& Path);
  void LoadNext();
  void LoadEntry(const TLinetypeEntry& FileLinetype, TLinetypeEntry* DrawingLinetype);
  void ReloadAnswer(const std::string& Text);
  void SetCurrent(const std::string& Text);
  void ListLinetypes(const std::string& Text);
  void WriteDefinition(const std::string& Text);
  void FinishCommand();
};
