// The named-view commands VIEW / -VIEW (list, delete, orthographic views,
// restore, save, settings, window), NEWVIEW (save by name) and VIEWGO
// (restore by name). Views live in the drawing's named-view list, are saved
// with the drawing, and every change to the list is one undo step
// (TNamedViewUndo); restoring a view is a view change and records none of
// its own (its UCS and layer parts record theirs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"
#include "entities/CADDrawingVarsTables.h"

class TCADCanvas;

namespace velmo {

// The visual style names by code 0..6.
extern const char* const kVisualStyleNames[7];
// A view name: not empty, at most 255 code points, none of " * , / : ; < = > ? \ ` |.
bool IsValidViewName(std::string_view Name);
// Name matches any of the comma-separated patterns (* any run, ? one
// character), ignoring ASCII case; empty items are ignored.
bool ViewNameMatches(std::string_view Name, std::string_view PatternList);
// The visual style a canvas shows (its display mode; 0 Wireframe).
std::int32_t CurrentVisualStyle(const TCADCanvas* Canvas);
void SetCurrentVisualStyle(TCADCanvas* Canvas, std::int32_t Style);

}  // namespace velmo

// One change of the named-view list: the whole list before and after.
class TNamedViewUndo : public TCommand {
 public:
  TNamedViewUndo(TCADCanvas* ACanvas, const TCADNamedViewArray& ABefore, const TCADNamedViewArray& AAfter,
                 std::string ADescription);
  TCADCanvas* Canvas;  // not owned
  std::string DescriptionText;
  TCADNamedViewArray Before;
  TCADNamedViewArray After;
  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override;
};

class TViewCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TViewCmd() override;

  std::int32_t Step = 0;
  std::string ViewName;
  TPoint3D FirstCorner;
  bool RubberWindow = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;

 protected:
  void Start(std::int32_t FirstStep, const std::string& Args);

 private:
  void Ask(std::int32_t NewStep);
  bool WholeLineStep() const;
  void Answer(const std::string& Text);
  void HandlePoint(const TPoint3D& P);
  void EndRubberWindow();
  // The canvas whose document holds the model view.
  TCADCanvas* ModelCanvas() const;
  bool IsLayoutCanvas() const;
  bool Capture(TCADNamedView& View);
  void CaptureExtras(TCADNamedView& View);
  void SaveView(TCADNamedView View, const std::string& Name);
  void SaveWindow(const TPoint3D& C1, const TPoint3D& P);
  void Restore(const std::string& Name);
  void ApplyExtras(const TCADNamedView& View, bool OnCanvasItself);
  void List(const std::string& Patterns);
  void DeleteViews(const std::string& Patterns);
  void Orthographic(const std::string& Option);
  void Record(const TCADNamedViewArray& Before, const std::string& Description);
  // A name prompt of the settings: "?" lists, an unknown name is refused.
  bool TakeExistingName(const std::string& Answer);
};

class TNewViewCmd : public TViewCmd {
 public:
  using TViewCmd::TViewCmd;
  void Execute(const std::string& Args) override;
};

class TViewGoCmd : public TViewCmd {
 public:
  using TViewCmd::TViewCmd;
  void Execute(const std::string& Args) override;
};
