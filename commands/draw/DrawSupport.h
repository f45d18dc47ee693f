// What the drawing commands beyond LINE, PLINE, CIRCLE and ARC share: their
// remembered settings, the undo bookkeeping of one run, and small prompt and
// entity helpers.
//
// Undo. A run of a drawing command is one undo step, and a command takes
// back only the records it filed itself:
// - a command that adds one entity per run files AddObject's record;
// - a command that adds several entities one by one (XLINE, RAY, DONUT,
//   ATTACHMULTIPLE) remembers their records in a TDrawRunRecords; its Undo
//   option takes back exactly its newest entity (TakeBackAddedEntity), and
//   when the run ends the records, while they are still the newest of the
//   drawing, become one composite step;
// - a command whose one action touches several entities (a curve that trims
//   its tangents, a cloud that replaces its source, a wipeout made from a
//   polyline it erases) wraps the action in a TDrawUndoStep, the canvas's
//   undo group, so the action is one record.
// Inside an undo group a script or tool opened, every record joins that
// group, which is already one step; nothing is regrouped then.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Geometry.h"
#include "core/ProcessSettings.h"

class TCADCanvas;
class TCADCommand;
class TCommand;
class TDrawObject;

namespace velmo {

// The drawing commands' remembered settings (process-wide).
inline TDrawDefaults& DrawDefaults() { return ProcessSettings().DrawDefaults; }

// The records of the entities one run added, in the order filed.
class TDrawRunRecords {
 public:
  explicit TDrawRunRecords(std::string ADescription) : Description(std::move(ADescription)) {}

  std::string Description;  // of the composite step the run becomes

  // Gives Entity the drawing's current properties and adds it (AddNewEntity);
  // the record is remembered. Answers the entity (nullptr without a canvas,
  // when the entity is freed).
  TDrawObject* Add(TCADCanvas* Canvas, std::unique_ptr<TDrawObject> Entity);
  // Adds Entity as it is (its properties already set) and remembers it.
  TDrawObject* AddAsIs(TCADCanvas* Canvas, std::unique_ptr<TDrawObject> Entity);
  int Count() const { return static_cast<int>(Records.size()); }
  // Takes back the newest entity of the run with its record
  // (TakeBackAddedEntity); False when the run has none left.
  bool TakeBackLast(TCADCanvas* Canvas);
  // Two or more records of the run that are still the newest of the drawing,
  // in the order filed, become one composite record with Description;
  // otherwise (an open undo group, another record filed in between, fewer
  // than two) the history stays as it is. The run's records are forgotten.
  void Collapse(TCADCanvas* Canvas);

 private:
  struct TEntry {
    const TCommand* Record;
    std::string Handle;
  };
  std::vector<TEntry> Records;
};

// One undo step for one action that makes several records: opens the
// canvas's undo group with Description unless a group is open already, and
// files it when it goes (EndUndoGroup) only when it opened it.
class TDrawUndoStep {
 public:
  TDrawUndoStep(TCADCanvas* ACanvas, std::string_view Description);
  ~TDrawUndoStep();
  TDrawUndoStep(const TDrawUndoStep&) = delete;
  TDrawUndoStep& operator=(const TDrawUndoStep&) = delete;

 private:
  TCADCanvas* Canvas;
  bool Opened = false;
};

// The newest record of the drawing's undo history (nullptr when none).
const TCommand* NewestUndoRecordOf(const TCADCanvas* Canvas);

// The entity under the click at screen (X, Y) within the canvas's pick size
// that Accept takes (nullptr: any); nullptr when none or without a canvas.
TDrawObject* PickCommandObject(const TCADCommand& C, int X, int Y,
                               const std::function<bool(const TDrawObject*)>& Accept);
// The entity of the drawing with Handle, nullptr when it is no longer there.
TDrawObject* FindDrawingObject(const TCADCommand& C, const std::string& Handle);

// Before an edit of an entity of the drawing: its state is kept so that the
// edit becomes one undo record (the open group's snapshot inside a group, a
// record of its own otherwise). Then Apply runs, the record is filed and the
// drawing is marked modified and repainted.
void ChangeEntity(TCADCanvas* Canvas, TDrawObject* Entity, const std::function<void()>& Apply);

}  // namespace velmo
