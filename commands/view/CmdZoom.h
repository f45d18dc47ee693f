// ZOOM with all its options, the one-step zooms ZE, ZW, ZI and ZO, PAN,
// REGEN, REGENALL, REDRAW and REDRAWALL. They change only the view of the
// current canvas; the view changes go into the canvas's view history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TZoomCmd : public TCADCommand {
 public:
  // Steps of the input state machine.
  enum : std::int32_t {
    zsMain = 0,
    zsWindow = 1,
    zsOpposite = 2,
    zsCenter = 3,
    zsHeight = 4,
    zsScale = 5,
    zsObjects = 6,
    zsRealTime = 7,
    zsDynamic = 8,
  };

  explicit TZoomCmd(TCommandContext* AContext);
  // A Dynamic overlay still installed is removed with the starting view
  // restored; a rubber window is removed.
  ~TZoomCmd() override;

  std::int32_t Step = zsMain;
  TPoint3D FirstCorner;
  TPoint3D CenterPoint;
  bool RubberWindow = false;
  bool Dragging = false;
  std::int32_t LastPointerY = 0;
  // Dynamic.
  bool PanningMode = true;
  TPoint3D BoxCenter;
  double BoxWidth = 0.0;
  double BoxHeight = 0.0;
  TPoint3D SizingAnchor;
  double Aspect = 1.0;
  TViewportParams StartView;
  double ExtentsMinX = 0.0;
  double ExtentsMinY = 0.0;
  double ExtentsWidth = 0.0;
  double ExtentsHeight = 0.0;
  bool HasExtents = false;
  bool OverlayInstalled = false;
  TGLOverlayEvent SavedOverlay;
  TCADCanvas* OverlayCanvas = nullptr;  // where the overlay is installed

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;

  // One screen rectangle or line of the Dynamic overlay.
  struct TOverlayBox {
    TPoint P1;
    TPoint P2;
    std::uint8_t R, G, B;
    bool Dashed;
    std::uint8_t FillAlpha;
  };
  struct TOverlayLine {
    TPoint P1;
    TPoint P2;
  };
  // What the Dynamic overlay draws now: the extents (plan views without
  // twist), the starting view and the view box, then the marker lines
  // (colour 200, 200, 200, solid).
  void OverlayShapes(std::vector<TOverlayBox>& Boxes, std::vector<TOverlayLine>& Lines) const;

 private:
  void MainPrompt();
  // A typed line: tokens handled one after another.
  void HandleTyped(const std::string& Line);
  void HandlePoint(const TPoint3D& P);
  void HandleText(const std::string& Text);
  void MainOption(const std::string& Option);
  // True (after the message) when a layout viewport is active.
  bool RefusedInViewport();
  void ApplyScale(int Kind, double N);
  void ZoomCenterHeight(double Cx, double Cy, double H);
  void ZoomAll();
  void ZoomExtentsOption();
  void ZoomPrevious();
  void ZoomObjects();
  void ZoomWindowTo(const TPoint3D& P);
  void StartRealTime();
  void StartDynamic();
  void DynamicFollow(const TPoint3D& P);
  void AcceptDynamic();
  void RemoveOverlay(bool RestoreView);
  void EndRubberWindow();
  void PaintOverlay();
  double ViewHeight() const;
};

class TZoomExtentsCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TZoomWindowCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TZoomInCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TZoomOutCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TPanCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TRegenCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TRedrawCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

namespace velmo {
// A scale answer: "nX" (Kind 1, relative), "nXP" (Kind 2, paper scale) or
// "n" (Kind 0, plain), n > 0 with "." or "," as decimal point; False when
// the text is no scale.
bool ParseZoomScale(const std::string& Text, int& Kind, double& N);
}  // namespace velmo
