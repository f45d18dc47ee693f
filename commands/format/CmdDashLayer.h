// -LAYER (alias -LA): the command-line layer manager. One long-running
// command that returns to its option prompt after every option until that
// prompt is answered with Enter: lists layers, makes, sets and creates them,
// renames one, switches them on and off, sets colour, linetype, lineweight,
// transparency, material, plot flag and description, freezes, thaws, locks
// and unlocks them, runs the layer-state manager nested, and clears the
// unreconciled mark.
//
// Undo: the property changes of the whole run gather in one
// TLayerStateUndo "-LAYER" that stays open while the command runs (it is
// committed before the stAte option and before each MATerial and rEconcile
// application, and a fresh one opened); material and reconcile changes are
// TLayerExtrasUndo records of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"
#include "commands/utility/LayerOps.h"
#include "commands/utility/LayerUndo.h"

class TCADCanvas;

// The material and the unreconciled mark of every layer, before and after
// (the layer snapshots of TLayerStateUndo do not hold them).
class TLayerExtrasUndo : public TCommand {
 public:
  struct TEntry {
    std::string Name;
    std::string Material;
    bool Unreconciled = false;
  };
  // Takes the Before snapshot.
  explicit TLayerExtrasUndo(TCADCanvas* ACanvas);
  TCADCanvas* Canvas;  // not owned
  std::vector<TEntry> Before;
  std::vector<TEntry> After;

  // Takes the After snapshot; when anything differs (names and materials
  // compared exactly) Record goes onto the undo list and True is answered;
  // otherwise Record is freed.
  static bool Commit(std::unique_ptr<TLayerExtrasUndo> Record);

  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override { Text = "-LAYER"; }

 private:
  void Apply(const std::vector<TEntry>& Entries);
};

class TDashLayerCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TDashLayerCmd() override;

  int Step = 0;
  int SelectStep = 0;
  std::unique_ptr<TLayerStateUndo> LayerUndo;
  std::unique_ptr<TCADCommand> StateCommand;  // the nested layer-state command
  std::string Material;
  TLayerRefList PendingOff;
  TLayer* RenameLayer = nullptr;
  std::int32_t Color = 0;
  bool ColorTurnsOff = false;
  std::string ValueText;
  std::string ColorBook;
  std::string Linetype;
  std::int32_t Lineweight = -3;
  std::int32_t Transparency = 0;
  bool PlotFlag = true;
  std::string Description;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override;
  bool IsOwnKeyword(const std::string& Text) override;

  // The value options (each takes the trimmed answer of its step).
  void ColorAnswer(const std::string& Text);
  void TrueColorAnswer(const std::string& Text);
  void ColorBookAnswer(const std::string& Text);
  void LinetypeAnswer(const std::string& Text);
  void LineweightAnswer(const std::string& Text);
  void TransparencyAnswer(const std::string& Text);
  void PlotAnswer(const std::string& Text);
  void MaterialAnswer(const std::string& Text);
  void ListLinetypes();

 private:
  void GotoStep(int S);
  void HandleOption(const std::string& Text);
  void HandleLayerList(const std::string& Text);
  void ApplyToSelectedLayers();
  void ApplyOrConfirm(int S, const TLayerRefList& Layers);
  void ApplyToLayers(int S, const TLayerRefList& Layers);
  void RestartLayerUndo();
  void FinishCommand();
  void ListLayers(const std::string& Pattern);
  void MakeOrSetCurrent(const std::string& Name, bool Create);
  void NewLayers(const std::string& Text);
  void RenameOldName(const std::string& Text);
  void RenameNewName(const std::string& Text);
  void ListUnreconciled();
  void StartStateOption();
  void SyncStateCommand();
  // The layers of a typed name list; its messages written in red.
  TLayerRefList ResolveList(const std::string& Text);
};
