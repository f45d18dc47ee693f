// ARROW, 3DFACE, SOLID, BEZIER, TABLE and SURVEYPOINT: each hands the whole
// interaction to one of the canvas's built-in tools and ends at once,
// leaving the tool's banner and prompt on the command line (no "Command:").
// While the canvas cannot switch to its built-in tools, the command says so
// in red and ends normally.
#pragma once

#include <string>

#include "commands/draw/PointDrawCommand.h"

class TDrawObject;

class TToolLaunchCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  // The canvas tool and the command name of the class.
  virtual TDrawTool ToolKind() const = 0;
  virtual const char* CommandName() const = 0;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override { return {}; }
  void EnterInput() override {}
  void KeywordInput(const std::string& /*Option*/) override {}
  void ValueInput(const std::string& /*Text*/) override {}
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

 protected:
  void PointGiven(const TPoint3D& /*P*/, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/,
                  int /*Y*/) override {}
  void AskAgain() override {}
};

class TArrowCmd : public TToolLaunchCmd {
 public:
  using TToolLaunchCmd::TToolLaunchCmd;
  TDrawTool ToolKind() const override { return dtArrow; }
  const char* CommandName() const override { return "ARROW"; }
};

class T3DFaceCmd : public TToolLaunchCmd {
 public:
  using TToolLaunchCmd::TToolLaunchCmd;
  TDrawTool ToolKind() const override { return dt3DFace; }
  const char* CommandName() const override { return "3DFACE"; }
};

class TSolidCmd : public TToolLaunchCmd {
 public:
  using TToolLaunchCmd::TToolLaunchCmd;
  TDrawTool ToolKind() const override { return dtSolid; }
  const char* CommandName() const override { return "SOLID"; }
};

class TBezierCmd : public TToolLaunchCmd {
 public:
  using TToolLaunchCmd::TToolLaunchCmd;
  TDrawTool ToolKind() const override { return dtBezier; }
  const char* CommandName() const override { return "BEZIER"; }
};

class TTableCmd : public TToolLaunchCmd {
 public:
  using TToolLaunchCmd::TToolLaunchCmd;
  TDrawTool ToolKind() const override { return dtTable; }
  const char* CommandName() const override { return "TABLE"; }
};

class TSurveyPointCmd : public TToolLaunchCmd {
 public:
  using TToolLaunchCmd::TToolLaunchCmd;
  TDrawTool ToolKind() const override { return dtSurveyPoint; }
  const char* CommandName() const override { return "SURVEYPOINT"; }
};
