// The view orientation commands: UCSICON, 3DORBIT, OBJVIEW, VPOINT, -VPOINT,
// VIEWTWIST, ALIGNVIEW and ZOOMOBJECT. They turn or re-aim the view of the
// current canvas and change no entity; only the UCS switch that follows an
// orthographic view records an undo step of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADCanvas;
class TDrawObject;

namespace velmo {

// The modal UCS icon dialog on a page, applied when confirmed; set by the
// dialog's module. Unset, UCSICON Properties says the dialog is missing.
extern std::function<void(TCADCanvas* Canvas, int Page)> UcsIconDialogProc;
// The 3-D object viewer on the given entities; set by the viewer's module.
extern std::function<void(const std::vector<TDrawObject*>& Entities, TCADCanvas* Canvas)> ObjectViewerProc;

}  // namespace velmo

class TUcsIconCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  bool AllGiven = false;
  bool SelectableAsked = false;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void OptionPrompt();
  void SelectablePrompt();
};

class TOrbitCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TObjViewCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TVPointCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
};

class TDashVPointCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // 0 view point, 1 angle in the XY plane, 2 angle from the XY plane.
  std::int32_t Step = 0;
  double XYAngle = 0.0;  // degrees, as entered at step 1
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  void CurrentAngles(double& XY, double& FromXY) const;
  void StepPrompt();
  void Apply(double A, double E);
};

class TViewTwistCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;

 private:
  bool TryApply(const std::string& Text);
  std::string CurrentDefault() const;
};

class TAlignViewCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  TPoint3D FirstPoint;
  bool HasFirst = false;
  void Execute(const std::string& Args) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
};

class TZoomObjectCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
};
