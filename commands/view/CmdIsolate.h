// ISOLATEOBJECTS, HIDEOBJECTS and UNISOLATEOBJECTS (entities hidden for this
// session only: the flag is not saved), VIEWRES (the drawing's circle zoom
// percent) and VIEWBACK / VIEWFORWARD (the canvas's view history). None of
// them records an undo step.
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/CADCommand.h"

class TIsolateObjectsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  // True: isolate (every other entity hidden); false: hide the selection.
  virtual bool IsolateMode() const;

 private:
  void Apply();
};

class THideObjectsCmd : public TIsolateObjectsCmd {
 public:
  using TIsolateObjectsCmd::TIsolateObjectsCmd;
  bool IsolateMode() const override;
};

class TUnisolateObjectsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TViewResCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // 0 the fast-zoom question, 1 the percent.
  std::int32_t Step = 0;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  bool AcceptsTokenStream() override;

 private:
  void Ask();
};

class TViewBackCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TViewForwardCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};
