// EXPLODE replaces each selected compound entity by the pieces it consists
// of (its own Explode; dimensions through their piece builder). XPLODE does
// the same and lets the user choose, once for all or object by object, the
// colour, layer, linetype and lineweight of the pieces, or have pieces that
// follow their parent (ByBlock, layer "0") take the parent's. Each run is one
// undo step ("Explode" / "XPLODE", the canvas's undo group), made inside one
// update block so that a large selection costs one refresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "entities/DrawObject.h"

class TLayer;

// The pieces of an entity as new free entities; empty when it cannot be
// exploded. Entries may be null.
TDrawObjectArray ExplodeEntity(TDrawObject& Entity);
// EXPLODE of the command's canvas selection, with its closing message.
void ExplodeSelection(TCADCommand& Command);

class TExplodeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
};

class TXplodeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TXplodeCmd() override;

  std::int32_t Step = 0;
  std::vector<TDrawObject*> Sources;  // not owned
  std::int32_t ObjectIndex = 0;
  bool Globally = false;
  bool AllMode = false;
  bool UseColor = false;
  bool UseLayer = false;
  bool UseLinetype = false;
  bool UseLineweight = false;
  bool InheritFromParent = false;
  std::int32_t PieceColor = 0;
  TLayer* PieceLayer = nullptr;  // not owned
  std::string PieceLinetype;
  std::int32_t PieceLineweight = -1;
  std::string ColorBookName;
  bool GroupOpen = false;
  std::int32_t ExplodedCount = 0;
  std::int32_t PieceCount = 0;
  std::int32_t FailedCount = 0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool IsOwnKeyword(const std::string& Text) override;

  void StartXplode();
  void PromptMode();
  void PromptObjectOption();
  void PromptColor();
  void PromptLayer();
  void PromptLinetype();
  void PromptLineweight();
  void AfterOption();
  void ApplyOptions();
  void ExplodeOne(TDrawObject& Entity);
  void FinishXplode();

 private:
  std::string CurrentOptions() const;
  void ColorChosen(std::int32_t Color);
  void ColorText(const std::string& Text);
};
