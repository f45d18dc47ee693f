// The undo records of layer changes and the drawing's layer history.
//
// Every command that changes layer properties (the layer tools, -LAYER, the
// layer manager) records the change as one undo step built from these
// records, pushed with TUndoManager::AddExecuted after the change is made:
//
//   TLayerStateUndo          snapshots of the layers it was given, before and
//                            after, and the current layer; it decides at
//                            Commit whether anything changed
//   TLayerVisibilityCommand  on/off of many layers at once
//   TLayerRemoveCommand      deletes a layer after moving its objects to "0"
//   TLayerMergeCommand       moves a layer's objects to a target, deletes it
//
// Records find their layers again by name (TCADDrawingVars::FindLayer), never
// by a kept pointer: a layer deleted and re-created by other undo steps is a
// new object.
//
// Beside the undo list, each recorded change of layer properties goes onto
// the drawing's layer history (TLayerPrevState), which LAYERP walks back
// without touching other undo steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "core/Geometry.h"

class TLayer;

// The properties of one layer (the material, the reconcile mark and the
// members are not part of it).
struct TLayerSnapshot {
  // Not a property: True as taken; in TLayerStateUndo::Before it tells
  // whether the layer existed before the command.
  bool Existed = true;
  std::string Name;
  std::string CustomLinetype;
  std::string PlotStyle;
  std::string Description;
  std::int32_t Color = 0;
  TLineType Linetype = ltSolid;
  std::int32_t LineWeight = 0;
  std::int32_t Transparency = 0;
  bool Visible = true;
  bool Frozen = false;
  bool Locked = false;
  bool Printable = true;
  bool NewVpFrozen = false;
};

void TakeLayerSnapshot(TLayerSnapshot& Snapshot, const TLayer& Layer);
// Writes every property back; the name only when it differs exactly (so a
// change of letter case alone is put back too); transparency clamped.
void RestoreLayerSnapshot(TLayer& Layer, const TLayerSnapshot& Snapshot);
// Every field but Existed equal; texts compared exactly.
bool SameLayerSnapshot(const TLayerSnapshot& A, const TLayerSnapshot& B);

// One step of the layer history.
struct TLayerPrevEntry {
  std::vector<std::string> LayerNames;     // as named after the step
  std::vector<TLayerSnapshot> Snapshots;   // the same layers before the step
  bool CurrentChanged = false;
  std::string PreviousCurrent;
};

// The layer history of one drawing: owned by its canvas, freed with it,
// never saved. No depth limit.
class TLayerPrevState : public TCanvasComponent {
 public:
  bool TrackingOff = false;  // LAYERPMODE OFF
  std::vector<TLayerPrevEntry> Entries;

  int Count() const { return static_cast<int>(Entries.size()); }
  void Push(const TLayerPrevEntry& Entry) { Entries.push_back(Entry); }
  // The newest entry taken off; False (Entry emptied) when there is none.
  bool Pop(TLayerPrevEntry& Entry);
  void Clear() { Entries.clear(); }
};

// The canvas's history; created (owned by the canvas) when missing and
// CreateIfMissing, else nullptr.
TLayerPrevState* FindLayerPrevState(TCADCanvas* Canvas, bool CreateIfMissing);
// Adds Entry to the canvas's history, unless LayerPrevSuppress is above 0,
// the entry changes nothing (no layer names, current layer unchanged), or
// tracking is off.
void PushLayerPrevEntry(TCADCanvas* Canvas, const TLayerPrevEntry& Entry);

namespace velmo {
// While above 0 nothing is added to any layer history (LAYERP raises it
// around the commit of its own step). GUI thread only.
extern int LayerPrevSuppress;
}  // namespace velmo

// ===========================================================================
// TLayerStateUndo
// ===========================================================================

// The general record of layer changes. Collecting phase: AddLayer before a
// layer changes, AddNewLayer after creating one, CaptureCurrentLayer before
// the current layer changes, ForgetLayer to take one change back; then
// Commit, which takes the record: it files it (the undo list owns it) only
// when something changed, and frees it otherwise.
class TLayerStateUndo : public TCommand {
 public:
  TLayerStateUndo(TCADCanvas* ACanvas, std::string ADescription);

  TCADCanvas* Canvas;  // not owned
  std::string DescriptionText;
  std::vector<TLayer*> Layers;          // registered, in order; emptied by Commit
  std::vector<TLayerSnapshot> Before;   // one per registered layer
  std::vector<TLayerSnapshot> After;    // filled by Commit
  std::string PreviousCurrent;
  std::string NewCurrent;
  bool CurrentCaptured = false;

  int Count() const { return static_cast<int>(Before.size()); }
  // Registers the layer as it is now; nullptr and a layer registered before
  // are ignored (the first snapshot wins).
  void AddLayer(TLayer* Layer);
  // Registers a layer the command has just created (always a change; undo
  // deletes it when it is empty and not current, redo creates it again).
  void AddNewLayer(TLayer* Layer);
  // The current layer's name, on the first call only.
  void CaptureCurrentLayer();
  // Takes a registered layer out, putting its registered state back (a
  // created layer is deleted when empty and not current).
  void ForgetLayer(TLayer* Layer);
  // After the changes: True when something changed and Record went onto
  // the undo list and the layer history (drawing modified, repainted);
  // otherwise Record is freed. nullptr: False.
  static bool Commit(std::unique_ptr<TLayerStateUndo> Record);
  // The history entry of the record (called by Commit).
  void RecordPrevious();

  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override { Text = DescriptionText; }

 private:
  int IndexOf(const TLayer* Layer) const;
  void Register(TLayer* Layer, bool Existed);
  // The after snapshots and the new current layer: whether anything changed.
  bool TakeAfter();
};

// ===========================================================================
// The lighter records
// ===========================================================================

// On/off of many layers. Its capacity is the drawing's layer count at
// creation. Execute and Undo neither mark the drawing modified nor repaint.
class TLayerVisibilityCommand : public TCommand {
 public:
  TLayerVisibilityCommand(TCADCanvas* ACanvas, std::string ADescription);
  TCADCanvas* Canvas;  // not owned
  std::string DescriptionText;
  std::vector<std::string> LayerNames;
  std::vector<bool> OnBefore;
  std::vector<bool> OnAfter;
  std::size_t Capacity = 0;

  int Count() const { return static_cast<int>(LayerNames.size()); }
  // Records and applies one change; nothing for nullptr, an unchanged flag
  // or a full record.
  void AddChange(TLayer* Layer, bool On);
  // The history entry: each recorded layer that still exists, as it is now
  // but with its earlier on flag.
  void RecordPrevious();
  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override { Text = DescriptionText; }

 private:
  void Apply(const std::vector<bool>& Flags);
};

// Deletes one layer after moving everything on it (its member list: model
// space, blocks, other layouts and entities held by undo records) to layer
// "0"; undo puts the layer back at its place with its properties and
// objects. Nothing when the drawing has no layer "0" or the layer is "0".
class TLayerRemoveCommand : public TCommand {
 public:
  TLayerRemoveCommand(TCADCanvas* ACanvas, const TLayer& Layer);
  TCADCanvas* Canvas;  // not owned
  std::string LayerName;
  std::string CustomLinetype;
  std::unique_ptr<TLayer> LayerCopy;  // detached copy of the properties
  int LayerIndex = -1;
  bool Unreconciled = false;          // the reconcile mark, which the copy does not carry
  std::vector<TDrawObject*> Objects;  // moved to "0" (not owned)

  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override { Text = "Delete layer " + LayerName; }
  // A freed entity leaves Objects; the record stays (the layer still goes).
  bool ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) override;
};

// Moves the source layer's objects to the target layer, then deletes the
// emptied source (through its own TLayerRemoveCommand).
class TLayerMergeCommand : public TCommand {
 public:
  TLayerMergeCommand(TCADCanvas* ACanvas, const TLayer& Source, const TLayer& Target);
  TCADCanvas* Canvas;  // not owned
  std::string SourceName;
  std::string TargetName;
  std::vector<TDrawObject*> Objects;  // moved to the target (not owned)
  std::unique_ptr<TLayerRemoveCommand> Remove;

  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override {
    Text = "Merge layer " + SourceName + " into " + TargetName;
  }
  bool ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) override;
};
