// The annotative representations of entities from the command line:
// OBJECTSCALE (the object-scale window), -OBJECTSCALE (add or delete
// supported scales), ANNORESET (every representation back to the current
// one's placement) and ANNOUPDATE (entities follow their styles), and the
// routines behind them that the properties palette and other windows call.
// Every change to the drawing made here is one undo step of entity state
// records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"

class TCADCanvas;
class TDrawObject;
class TCADCommandRegistry;

using TDrawObjectRefs = std::vector<TDrawObject*>;  // not owning

// Dest := the entities of Source that have annotative representations.
void CollectAnnotativeObjects(const std::vector<TDrawObject*>& Source, TDrawObjectRefs& Dest);
// Adds (Add) or deletes one scale on the annotative objects as one undo step
// "OBJECTSCALE"; the number of entities changed, and Msg (empty when there
// is nothing to say).
int ChangeObjectAnnoScale(TCADCanvas* Canvas, const TDrawObjectRefs& Objects, const std::string& ScaleName, bool Add,
                          std::string& Msg);
// Per-object routines: True when the entity changed.
bool SetObjectAnnotative(TCADCanvas* Canvas, TDrawObject* Entity, bool Value);
bool ResetObjectAnnoReps(TCADCanvas* Canvas, TDrawObject* Entity, bool Unused);
bool UpdateObjectToStyle(TCADCanvas* Canvas, TDrawObject* Entity, bool Unused);
using TAnnoObjectRoutine = bool (*)(TCADCanvas* Canvas, TDrawObject* Entity, bool Arg);
// PerObject over the list as one undo step named UndoName; the number of
// entities changed.
int ApplyAnnoChange(TCADCanvas* Canvas, const TDrawObjectRefs& Objects, const std::string& UndoName,
                    TAnnoObjectRoutine PerObject, bool Arg);
int SetObjectsAnnotative(TCADCanvas* Canvas, const TDrawObjectRefs& Objects, bool Value);
int ResetObjectsAnnoReps(TCADCanvas* Canvas, const TDrawObjectRefs& Objects);
int UpdateObjectsToStyles(TCADCanvas* Canvas, const TDrawObjectRefs& Objects);

void RegisterAnnoScaleCommands(TCADCommandRegistry& Registry);

class TObjectScaleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TDashObjectScaleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t Step = 0;
  TDrawObjectRefs Objects;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  bool IsOwnKeyword(const std::string& Text) override;

 private:
  void Ask(std::int32_t NewStep);
  void ListScales();
  void Change(const std::string& Name, bool Add);
  void End();
};

class TAnnoSelectCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  virtual void ApplyToSelection() = 0;
};

class TAnnoResetCmd : public TAnnoSelectCmd {
 public:
  using TAnnoSelectCmd::TAnnoSelectCmd;
  void ApplyToSelection() override;
};

class TAnnoUpdateCmd : public TAnnoSelectCmd {
 public:
  using TAnnoSelectCmd::TAnnoSelectCmd;
  void ApplyToSelection() override;
};
