// The command-line faces of the drafting aids: ORTHO, SNAP, GRID, GRIDTEXT,
// GRIDMAJOR, ISOPLANE and ISODRAFT steer the cursor; -OSNAP, APERTURE and
// GRIPSIZE set how it picks; DSETTINGS and OSNAP open the Drafting Settings
// dialog. They change the active canvas or its drawing's drafting settings at
// once and make no undo records; Esc leaves what was already set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/framework/CADCommand.h"

class TCADCanvas;
class TCADSystemVars;

namespace velmo {

// The Drafting Settings dialog on a page (0 the first, 2 Object Snap):
// modal, applies its values itself when accepted. Set by the dialog's module;
// unset, DSETTINGS and OSNAP report that the dialog is not available.
extern std::function<bool(TCADCanvas* Canvas, TCADSystemVars* SysVars, int Page)> ShowDraftingSettingsHook;

// The drafting settings' snap spacings, style and type, and isometric plane,
// stored back whole and repainted. A negative Style, SnapType or Plane is
// left unchanged.
void SetSnapSpacing(TCADCommand& Command, double X, double Y);
void SetSnapStyleAndType(TCADCommand& Command, std::int32_t Style, std::int32_t SnapType);
void SetIsoDrafting(TCADCanvas* Canvas, std::int32_t Style, std::int32_t Plane);
// The current isometric plane: 0 Left, 1 Top, 2 Right (any other stored
// value reads as 0).
std::int32_t CurrentIsoPlane(const TCADCanvas* Canvas);

}  // namespace velmo

class TOrthoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TSnapCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t SnapStep = 0;
  double PendingSpacingX = 0.0;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask(std::int32_t Step);
  void Answer(const std::string& Text);
};

class TGridTextCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TGridCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
  // ON or OFF (any case): the grid shown or hidden, reported; false for
  // anything else.
  bool Switch(const std::string& Word);
};

class TGridMajorCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TIsoPlaneCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TIsoDraftCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TDSettingsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // The dialog page the command opens.
  virtual int InitialTab() const { return 0; }
  void Execute(const std::string& Args) override;
};

class TOsnapSettingsCmd : public TDSettingsCmd {
 public:
  using TDSettingsCmd::TDSettingsCmd;
  int InitialTab() const override { return 2; }
};

class TDashOsnapCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TApertureCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void Ask();
};

class TGripSizeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};
