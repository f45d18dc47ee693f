// PEDIT edits lightweight polylines: open and close them, join lines, arcs
// and polylines onto them, set widths, fit or spline them and take the fit
// out, switch linetype generation, reverse them, and edit single vertices
// (move, insert, break, straighten, tangent, width). It edits 3-D polylines
// too, with what they have: open and close, spline and decurve, reverse,
// join lines and 3-D polylines, move and insert vertices; the rest is
// refused with its message. A line, arc or circle
// picked instead is turned into a polyline first; with Multiple several
// polylines are edited together. Every edit is one undo step "PEDIT" (the
// canvas's undo group); the Undo option takes back this run's edits one at a
// time, and only while the newest record of the drawing is this run's.
//
// Widths survive every edit: joined polylines bring theirs, lines and arcs
// joined onto a polyline of one constant width take that width, an inserted
// vertex splits its segment's width where it lies, and a straightened run of
// segments keeps the widths at both of its ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCAD3DPolyline;
class TCADCanvas;
class TCADPolyline;
class TCommand;
class TDrawObject;

class TPeditCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TPeditCmd() override;

  std::int32_t Step = 0;
  TDrawObject* Target = nullptr;         // not owned; nullptr in Multiple mode
  std::vector<TDrawObject*> Targets;     // not owned; Multiple mode
  std::int32_t VertexIndex = 0;
  std::int32_t BreakVertex = 0;
  std::string PendingVertexAction;       // "Break" or "Straighten" while the second mark is chosen
  double StartWidth = 0.0;
  std::int32_t EditCount = 0;

  void Execute(const std::string& Args) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool IsOwnKeyword(const std::string& Text) override;

  void SetStep(int AStep);
  void PromptMainOptions() { SetStep(4); }
  std::string MainOptions() const;
  void PromptVertexEdit() { SetStep(8); }
  void MarkVertex();
  void UnmarkVertex();
  void SetTarget(TDrawObject* Entity);
  std::vector<TDrawObject*> EditTargets();
  void BeginEdit();
  void EndEdit();
  void FinishPedit();
  void ApplyMainOption(const std::string& Option);
  void ApplyVertexOption(const std::string& Option);
  void JoinSelected();
  void BreakOrStraighten();

 private:
  int UndoCountAtEdit = 0;
  // The records of this run's edits, oldest first (owned by the undo manager).
  std::vector<const TCommand*> EditRecords;
  TCADPolyline* TargetPolyline() const;
  void RecordEdit(int CountBefore);
  void UndoEdit();
  void StepText(const std::string& Text);
  bool ParseNonNegative(const std::string& Text, double& Value);
};

// A new polyline in place of a line, arc or circle (one undoable addition
// and removal, inside the caller's undo group); nullptr, and nothing
// changed, for any other kind.
TCADPolyline* ConvertToPolyline(TCADCanvas* Canvas, TDrawObject* Entity);
// One pass of joining: every candidate with an end within 0.01 of an end of
// Polyline is appended to it (Polyline reversed first when the touching end
// is its start) and removed from the drawing and from Candidates. Returns
// how many joined.
int JoinPass(TCADCanvas* Canvas, TCADPolyline& Polyline, std::vector<TDrawObject*>& Candidates);
// The same onto a 3-D polyline: lines and 3-D polylines join it.
int JoinPass(TCADCanvas* Canvas, TCAD3DPolyline& Polyline, std::vector<TDrawObject*>& Candidates);
// Every segment gets Width as start and end width.
void SetAllSegmentWidths(TCADPolyline& Polyline, double Width);
// A lightweight or 3-D polyline with its closed flag set.
bool PolylineClosedFlag(const TDrawObject* Entity);
// A lightweight or 3-D polyline: what PEDIT edits without converting.
bool IsPeditPolyline(const TDrawObject* Entity);
