// HATCH, GRADIENT and -HATCH: hatches made from closed areas of the drawing.
//
// HATCH collects areas in three modes (a point picked inside an area, closed
// objects selected, a boundary drawn by its corners), previews them as
// hatches while collecting (with the area under the cursor in pick mode),
// takes the last area back on Undo, opens the Hatch dialog on seTtings, and
// ends with Enter: the areas become one hatch, or one hatch per area. The
// areas are plain point loops; a hatch keeps no link to what bounded it.
// GRADIENT is HATCH making gradient fills. -HATCH asks for the pattern,
// scale and angle at the command line, then makes one hatch per area picked,
// without changing the remembered settings.
//
// An area picked twice is the same area when its outer loop has the same
// points in the same cyclic order (from any start, either direction): the
// same face traced from another pick starts elsewhere, and two different
// faces that merely share a first point and a point count are not the same.
//
// The boundary graph a command builds refers to the drawing's entities; it is
// built again when the drawing changed since (an undo record filed, undone or
// redone, or the entity count moved), so it never holds an entity that left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/HatchDialogModel.h"
#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"
#include "entities/DrawObject.h"
#include "render/BoundaryGraph.h"

class TCADCanvas;
class TCADCommandRegistry;
class TCADHatch;

namespace velmo {

// Rows 32 to 40 of the drawing commands' catalogue: HATCH, -HATCH,
// GRADIENT, HATCHEDIT, -HATCHEDIT, HATCHTOBACK, HATCHSETORIGIN,
// HATCHSETBOUNDARY and HATCHGENERATEBOUNDARY, in that order.
void RegisterHatchCommandRows(TCADCommandRegistry& Registry);

// Command-line colours of the hatch commands.
inline constexpr TColor clHatchNotice = 24768;        // notices and refusals that change nothing
inline constexpr TColor clHatchStep = 65280;          // a successful step
inline constexpr TColor clHatchNote = 536870912;      // notes and status lines
inline constexpr TColor clHatchLongOp = 8388608;      // the first line of a long operation

// The same loop: the same number of points and the same points in the same
// cyclic order, read from any start in either direction (exact comparison).
bool SameLoop(const TPoint3DArray& A, const TPoint3DArray& B);

// The current UCS applied to a new hatch: its X-axis angle added to the
// pattern and gradient angles, and, when HPORIGINMODE is 0, the pattern
// origin at (HPORIGINX, HPORIGINY) of the UCS.
void ApplyUcsToHatch(TCADCanvas* Canvas, TCADHatch& Hatch);

}  // namespace velmo

class THatchCmd;

namespace velmo {

// What the main window sets to show and hide the hatch-creation ribbon tab
// while HATCH or GRADIENT runs.
struct THatchCommandHooks {
  std::function<void(THatchCmd* Command)> OnHatchCommandStart;
  std::function<void(THatchCmd* Command)> OnHatchCommandEnd;
};
THatchCommandHooks& HatchCommandHooks();
// The running HATCH or GRADIENT, nullptr when none; the ribbon tab calls its
// SettingsChanged after changing the remembered settings.
THatchCmd* ActiveHatchCommand();

}  // namespace velmo

class THatchCmd : public TCADCommand {
 public:
  explicit THatchCmd(TCommandContext* AContext);
  ~THatchCmd() override;

  // 0 pick internal point, 1 select objects, 2 draw boundary.
  std::int32_t Mode = 0;
  std::vector<velmo::THatchBoundaryInfo> Areas;
  // Snapshots of Areas for the Undo option, newest last.
  std::vector<std::vector<velmo::THatchBoundaryInfo>> AreaHistory;
  std::unique_ptr<TBoundaryGraph> Graph;
  // The world rectangle the graph was built for.
  double GraphMinX = 0.0;
  double GraphMinY = 0.0;
  double GraphMaxX = 0.0;
  double GraphMaxY = 0.0;
  // The preview hatches (owned; never part of the drawing).
  std::unique_ptr<TDrawObjectList> PreviewList;
  velmo::THatchBoundaryInfo HoverArea;
  bool HoverValid = false;
  TPoint3DArray DrawPoints;
  bool ReturnToDialog = false;
  bool IsGradient = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  // The remembered settings changed (the ribbon tab): the graph is built
  // again at the next pick and the preview follows.
  void SettingsChanged();
  // The hatch of areas First to Last: the outer loop of First is its
  // outline; every other outer loop and every island is one of its loops;
  // the remembered settings (or the gradient) applied, the UCS, the pattern
  // resolved.
  std::unique_ptr<TCADHatch> BuildHatch(int First, int Last);

 private:
  std::int64_t GraphStamp = 0;
  int GraphEntityCount = -1;

  std::string Name() const { return IsGradient ? "GRADIENT" : "HATCH"; }
  void ShowPrompt();
  void EnsureGraph();
  bool Detect(const TPoint3D& P, TBoundaryResult& R);
  bool IsCollected(const TPoint3DArray& Outer) const;
  void SaveUndoState();
  void AddArea(const TPoint3DArray& Outer, const TPoint3DArrayOfArray& Islands);
  void UpdatePreview();
  void ClearPreview();
  void OpenSettingsDialog();
  void CreateHatches();
  void Cleanup();
  void PickArea(const TPoint3D& P);
  void SelectObjectAt(int X, int Y);
};

class TGradientCmd : public THatchCmd {
 public:
  using THatchCmd::THatchCmd;
  void Execute(const std::string& Args) override;
};

class TCmdLineHatchCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::string PatternName;
  double Scale = 1.0;
  double Angle = 0.0;  // degrees
  std::int32_t IslandMode = 0;
  std::vector<TBoundaryResult> Areas;
  // 0 pattern name, 1 scale, 2 angle, 3 internal points.
  std::int32_t Step = 0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void AskPattern();
  void AskScale();
  void AskAngle();
  void CreateHatches();
};
