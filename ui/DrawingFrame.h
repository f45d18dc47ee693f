// TDrawingFrame: the panel that fills one drawing tab of the main window.
//
// It owns the drawing's model canvas and the view that shows it, the
// drawing's file identity (file name, import source, modified flag, file
// lock) and the command-line transcript that belongs to this drawing while
// another tab is active. The model/layout tab control and the per-drawing
// classic menu button are not built yet; the view fills the frame.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "render/CADRenderContext.h"

class TCADCanvas;
class TCADCanvasWidget;
class TFileLock;

class TDrawingFrame : public QWidget {
  Q_OBJECT

 public:
  // The canvas with the frame's defaults (black background, current colour
  // ByLayer, LTSCALE 1, zoom step 1.1, grid off with spacing 10, point size
  // 0.1, text height 2.5) and its view.
  explicit TDrawingFrame(QWidget* Parent = nullptr);
  // Releases the file lock, takes the command line away from the canvas,
  // then frees the view and the canvas.
  ~TDrawingFrame() override;

  // --- Fields ------------------------------------------------------------------------------------
  std::string FileName;      // the native file this drawing was opened from or saved to
  std::string ImportSource;  // the foreign file it was imported from
  bool Modified = false;
  std::unique_ptr<TFileLock> FileLock;  // held after Save As under a new name
  std::vector<std::string> HistoryLines;
  std::vector<TColor> HistoryColors;
  std::vector<std::string> RecentCommands;

  // The model canvas; valid for the frame's whole life.
  TCADCanvas* GetCanvas() const { return Canvas_.get(); }
  TCADCanvasWidget* View() const { return View_; }

  void SetFileName(const std::string& Path);
  void SetImportSource(const std::string& Path);

 private:
  std::unique_ptr<TCADCanvas> Canvas_;
  TCADCanvasWidget* View_ = nullptr;
};
