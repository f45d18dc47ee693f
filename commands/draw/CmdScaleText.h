// SCALETEXT scales each selected text about a base point of its own (its
// existing justification point or a named point of its box) to a new
// height, the height of another text, or by a factor; JUSTIFYTEXT changes
// each text's justification without moving it on the sheet. Both change
// all their texts as one undo step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TDrawObject;

class TScaleTextCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::int32_t Step = 0;  // 0 select, 1 base, 2 height, 3 match object, 4 factor, 5 reference, 6 new length
  std::vector<TDrawObject*> Texts;  // not owned
  double NewHeight = 0.0;
  double Factor = 0.0;
  double ReferenceLength = 1.0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  void SetStep(std::int32_t S);
  void Apply(double Height, double AFactor);
};

class TJustifyTextCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::vector<TDrawObject*> Texts;  // not owned
  std::string Justification;
  std::string DefaultJustification;
  bool Asking = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  void Ask();
};
