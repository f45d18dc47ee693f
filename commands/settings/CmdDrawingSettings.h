// Small commands that set one or two drawing-wide values each: LTSCALE,
// COLOR / -COLOR, LWEIGHT / -LWEIGHT, PTYPE, FILL, QTEXT, REGENAUTO,
// DRAGMODE, ELEV and BASE. They write the drawing variables or the
// system-variable table and make no undo records.
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/CADCommand.h"

namespace velmo {
// "0.0000" with "." as decimal separator.
std::string FormatFixed4(double Value);
}  // namespace velmo

class TLtScaleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TColorCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool TrueColorEntry = false;
  // 0 main prompt, 1 asking the book name, 2 asking the colour name.
  std::int32_t ColorBookStep = 0;
  std::string ColorBookName;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
  void TakeColor(const std::string& Text);
};

class TLWeightCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TPTypeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t PointVarStep = 0;  // 0 PDMODE, 1 PDSIZE
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

// FILL, QTEXT and REGENAUTO: one on/off system variable each.
class TSysVarSwitchCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 protected:
  virtual const char* CommandName() const = 0;
  virtual const char* VariableName() const = 0;
  virtual bool RepaintAfterChange() const { return false; }
  virtual bool NeedsCanvas() const { return false; }

 private:
  void Ask();
};

class TFillCmd : public TSysVarSwitchCmd {
 public:
  using TSysVarSwitchCmd::TSysVarSwitchCmd;

 protected:
  const char* CommandName() const override { return "FILL"; }
  const char* VariableName() const override { return "FILLMODE"; }
  bool RepaintAfterChange() const override { return true; }
};

class TQTextCmd : public TSysVarSwitchCmd {
 public:
  using TSysVarSwitchCmd::TSysVarSwitchCmd;

 protected:
  const char* CommandName() const override { return "QTEXT"; }
  const char* VariableName() const override { return "QTEXTMODE"; }
  bool NeedsCanvas() const override { return true; }
};

class TRegenAutoCmd : public TSysVarSwitchCmd {
 public:
  using TSysVarSwitchCmd::TSysVarSwitchCmd;

 protected:
  const char* CommandName() const override { return "REGENAUTO"; }
  const char* VariableName() const override { return "REGENMODE"; }
};

class TDragModeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TElevCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool ThicknessStep = false;  // false while the elevation is asked
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  bool AcceptsTokenStream() override;

 private:
  void Ask();
};

class TBaseCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  bool AcceptsTokenStream() override;

 private:
  void Ask();
};
