// What the hatch-editing commands (HATCHEDIT, -HATCHEDIT and the hatch
// tools) share: their undo records and the operations on one hatch.
//
// Undo: an edit of hatches is one THatchEditUndo, made before the change
// (it takes each hatch's snapshot and layer) and committed after it
// (CommitHatchEditUndo takes the after-states and files it). The snapshot
// stream of a hatch keeps every field of it (outline and bulges, loops,
// pattern, flags, gradient, boundary handles, annotative scales), so the
// record is a composite of one snapshot record per hatch: undone last to
// first, redone first to last, and dropped by the undo manager like any
// snapshot when a hatch leaves the drawing for good. A change of the
// drawing's entity order is a TDrawOrderUndo.
//
// The operations change one hatch in place and record nothing themselves;
// loops are planar point lists (X and Y used). Two loops are the same
// (SameLoopApprox) when their boxes agree within 0.1 % of the size and their
// areas within 1 %, whatever their point counts and starting points.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "core/Geometry.h"
#include "core/ProcessSettings.h"
#include "render/BoundaryGraph.h"

class TCADCanvas;
class TCADCommand;
class TCADHatch;
class TDrawObject;

namespace velmo {

// --- Undo records -------------------------------------------------------------------------

// One hatch's snapshot and layer before and after an edit. The layer is kept
// by name and looked up again when applied.
class THatchStateCommand : public TEntityStateCommand {
 public:
  THatchStateCommand(TCADCanvas* ACanvas, TCADHatch* AHatch);
  TCADCanvas* Canvas;  // not owned
  std::string LayerBefore;
  std::string LayerAfter;
  // The snapshot and the layer name.
  void CaptureBeforeState();
  void CaptureAfterState();
  void Execute() override;
  void Undo() override;

 private:
  void ApplyLayer(const std::string& Name);
};

// An edit of several hatches: one THatchStateCommand each, in the order
// given. Made before the change; "Hatch edit".
class THatchEditUndo : public TCompositeCommand {
 public:
  THatchEditUndo(TCADCanvas* Canvas, std::span<TCADHatch* const> Hatches);
  // Bounds updated and the after-states taken.
  void CaptureAfter();
};

// The drawing's entity order before and after a change; "Draw order".
class TDrawOrderUndo : public TCommand {
 public:
  explicit TDrawOrderUndo(TCADCanvas* ACanvas);
  TCADCanvas* Canvas;  // not owned
  std::vector<TDrawObject*> Before;
  std::vector<TDrawObject*> After;
  void CaptureAfter();
  // The orders differ in length or in any position.
  bool Changed() const;
  void Execute() override;  // applies After
  void Undo() override;     // applies Before
  void Description(std::string& Text) const override;

 private:
  // Nothing unless the drawing holds exactly the stored entities.
  void Apply(const std::vector<TDrawObject*>& Order);
};

// Takes the after-states and files Rec. With Merge (a record the command
// just filed through the canvas, claimed by identity), that record and Rec
// become one composite record named Name instead. Then
// RefreshAfterHatchEdit.
void CommitHatchEditUndo(TCADCanvas* Canvas, std::unique_ptr<THatchEditUndo> Rec, const TCommand* Merge,
                         const std::string& Name);
// The spatial index stale, the drawing modified, a repaint.
void RefreshAfterHatchEdit(TCADCanvas* Canvas);
// The newest record of the drawing's undo list (nullptr when none).
const TCommand* NewestUndoRecord(TCADCanvas* Canvas);

// --- Selection and search -------------------------------------------------------------------

// A copy of the selection, in selection order.
std::vector<TDrawObject*> SelectedObjects(TCADCanvas* Canvas);
// The hatches of the selection, in selection order; when there is one, the
// selection is cleared.
std::vector<TCADHatch*> SelectedHatches(TCADCanvas* Canvas);
// The hatch under the screen point within the canvas's pick box.
TCADHatch* PickHatchAt(TCADCanvas* Canvas, const TCADCommand& Command, int X, int Y);
// A graph over the drawing with the remembered gap tolerance, restricted to
// the visible world rectangle when the drawing is on screen and the
// rectangle is not degenerate.
std::unique_ptr<TBoundaryGraph> CreateViewBoundaryGraph(TCADCanvas* Canvas);

// --- Prompt texts ---------------------------------------------------------------------------

// General form with 12 significant digits.
std::string FormatDecimal12(double Value);
// "Y" or "N".
std::string YesNoText(bool Value);
// "BYLAYER", or "r,g,b" (red in the low byte).
std::string HatchColorText(std::int32_t Color);

// --- Loops ---------------------------------------------------------------------------------

// Entry 0 the outline (arcs sampled), then every inner loop.
void HatchLoopsWithOuter(TPoint3DArrayOfArray& Loops, TCADHatch& Hatch);
// The planar box of the points; Z of the first point.
void LoopBounds(const TPoint3DArray& Pts, TPoint3D& Min, TPoint3D& Max);
bool SameLoopApprox(const TPoint3DArray& A, const TPoint3DArray& B);
// The inner loops without loop Index.
void RemoveHatchLoop(TCADHatch& Hatch, int Index);
// 1: Outer is the hatch's own outline, nothing changes. 2: Outer equals an
// inner loop, which is removed (a hole filled). 0: Outer is added as a loop.
// In cases 0 and 2 every island that equals no loop of the hatch is added.
int AddAreaToHatch(TCADHatch& Hatch, const TPoint3DArray& Outer, const TPoint3DArrayOfArray& Islands);
// Closed objects (not hatches) whose outline is not yet a loop of the hatch
// become loops; returns how many.
int AddObjectsAsLoops(TCADHatch& Hatch, std::span<TDrawObject* const> Objects);
// The inner loops equal to the outlines of closed objects are removed
// (HitOuter: one of them is the outline, which stays); returns how many.
int RemoveLoopsOfObjects(TCADHatch& Hatch, std::span<TDrawObject* const> Objects, bool& HitOuter);
// The largest closed object (not a hatch, not the hatch itself) becomes the
// outline (a polyline with its bulges), the others inner loops; the handle
// list becomes their handles. False when there is no candidate.
bool SetHatchBoundaryFromObjects(TCADHatch& Hatch, std::span<TDrawObject* const> Objects);
// The found area becomes the boundary; its entities the handle list;
// associative.
void SetHatchBoundaryFromArea(TCADHatch& Hatch, const TBoundaryResult& R);

// --- Fill kinds --------------------------------------------------------------------------

// A predefined pattern at Scale and Angle: the same pattern is rescaled in
// place, another one resolved for Measurement (False when no loaded file
// defines it; the hatch keeps the name without a pattern).
bool SetPredefinedPattern(TCADHatch& Hatch, const std::string& Name, std::int32_t Measurement, double Scale,
                          double Angle);
void MakeSolidFill(TCADHatch& Hatch);
// "_USER": continuous lines Spacing apart at Angle (degrees), and the same
// at right angles when Double.
void MakeUserDefinedPattern(TCADHatch& Hatch, bool Double, double Angle, double Spacing);
void MakeGradientFill(TCADHatch& Hatch, const TGradientSettings& G);
void GradientSettingsOfHatch(TGradientSettings& G, const TCADHatch& Hatch);

// --- Origin ---------------------------------------------------------------------------------

// False for a solid fill or a gradient (no line families); otherwise the
// pattern origin moves to P.
bool SetOriginAtPoint(TCADHatch& Hatch, const TPoint3D& P);
// A corner of the hatch's box: 2 bottom right, 3 top right, 4 top left, 5
// centre, anything else bottom left.
void OriginPointOfKind(TPoint3D& P, TCADHatch& Hatch, int Kind);

// --- Whole hatches --------------------------------------------------------------------------

// One hatch per outer area (the loops of even nesting depth with the loops
// directly inside them), in place of Hatch and at its place in the draw
// order; 0, nothing changed, for a hatch of one area. Records through the
// canvas (the caller opens the undo group).
int SeparateHatchAreas(TCADCanvas* Canvas, TCADHatch* Hatch);
// The hatch's boundary as new closed polylines (regions when AsRegion and
// regions can be made), added through the canvas; with Associate they become
// the hatch's boundary. Returns how many were added.
int RecreateHatchBoundary(TCADCanvas* Canvas, TCADHatch* Hatch, bool Associate, bool AsRegion);
// Annotative at the drawing's current annotation scale, or not annotative;
// True when the entity changed.
bool SetEntityAnnotative(TCADCanvas* Canvas, TDrawObject* Entity, bool Value);

}  // namespace velmo
