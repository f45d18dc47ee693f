// SCALELISTEDIT (the scale list editor window) and -SCALELISTEDIT (the same
// at the command line: every answer changes the list at once, and the whole
// run is one undo step when the list differs at the end).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"
#include "entities/CADScaleList.h"

class TCADCanvas;

namespace velmo {

// The scale list editor window on a drawing's list, modal; True when
// accepted. Set by the window's module; unset, SCALELISTEDIT says the
// dialog is not available.
extern std::function<bool(TCADCanvas* Canvas, TCADScaleList* List)> ShowScaleListEditor;
// "paper:drawing", "paper=drawing" or a lone number (n:1); both parts read
// as numbers above 0.
bool ParseScaleRatio(const std::string& Text, double& Paper, double& Drawing);
// At most four decimals, "." as separator.
std::string FormatScaleNumber(double Value);
// ResetToDefaults, then the scales in use that the defaults lack, in their
// old order.
void ResetScaleListKeepingUsed(TCADScaleList& List);

}  // namespace velmo

class TScaleListUndo : public TCommand {
 public:
  // Before := the canvas's list now.
  explicit TScaleListUndo(TCADCanvas* ACanvas);
  TCADCanvas* Canvas;  // not owned
  TCADScaleArray Before;
  TCADScaleArray After;
  // After := the list now; when it differs from Before the record goes to
  // the undo list (True: it owns the record now).
  static bool Commit(std::unique_ptr<TScaleListUndo>& Record);
  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override;
};

class TScaleListCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TDashScaleListCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t ScaleStep = 0;
  std::unique_ptr<TScaleListUndo> PendingUndo;
  std::string NewScaleName;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  bool AcceptsTokenStream() override;
  bool IsOwnKeyword(const std::string& Text) override;

 private:
  void Ask(std::int32_t Step);
  void ListScales();
  void End();
};
