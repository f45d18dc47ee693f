// TXT2MTXT: replaces selected single-line texts by multiline texts. Combined
// (the default) every selected text, multiline ones included, becomes one
// line of a single multiline text placed at the topmost text's top-left
// corner; otherwise each single-line text becomes a multiline text of its
// own. Combine, top-down sorting and word-wrap are asked through SEttings
// and kept for the program run. The whole conversion is one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TDrawObject;

namespace velmo {

struct TTextGeometry {
  TPoint3D TopLeft{};
  double Height = 0.0;
  double Rotation = 0.0;  // degrees
  double Width = 0.0;
};

TTextGeometry TextGeometryOf(TDrawObject& Entity);
// A backslash before every backslash and brace: a single-line string taken
// literally inside multiline contents.
std::string EscapeMTextSpecials(const std::string& S);

}  // namespace velmo

class TTxt2MtxtCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::int32_t Step = 0;  // 0 select (or SEttings), 1 combine, 2 sort, 3 word-wrap

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  void SetStep(std::int32_t S);
  void Convert();
};
