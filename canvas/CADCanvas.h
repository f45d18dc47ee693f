// TCADCanvas: the drawing document and its view.
//
// This file declares the document side: the entity list and the life of an
// entity from its addition to its removal, the handle generator, update
// blocks and loading mode, resets, undo groups and canvas undo/redo, the
// document index and the selection. Every change to a drawing goes through
// these operations, which keep the indexes, the selection, the undo history
// and the event subscribers consistent. Whatever needs a window goes through
// the host (ICanvasHost).
//
// Implementation files: CADCanvas.cpp (construction, entity lifecycle,
// update blocks, loading, resets), CADCanvasUndo.cpp (undo groups, undo and
// redo, attach/detach), CADCanvasIndex.cpp (index accessors and queries) and
// CADCanvasSelection.cpp (selection operations).
//
// Ownership: an entity belongs either to EntityList (the drawing frees it) or
// to the add or delete undo record that took it out of the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/CanvasHost.h"
#include "core/DrawObject.h"
#include "core/Geometry.h"
#include "render/CADRenderContext.h"

class TCADDrawingVars;
class TObjectSpatialIndex;
class TDocumentIndex;
class TSelectionManager;
class TUndoManager;
class TCommand;
class TCompositeCommand;
class TEntityStateCommand;
class TAddObjectCommand;
class TDeleteObjectCommand;
class TLayer;

// Events. Sender is always the canvas.
using TNotifyEvent = std::function<void(TCADCanvas* Sender)>;
using TDrawObjectEvent = std::function<void(TCADCanvas* Sender, TDrawObject* Obj)>;
using TCADMessageEvent =
    std::function<void(TCADCanvas* Sender, const std::string& Msg, TColor MsgColor, bool IsPrompt)>;
using TCADProgressEvent = std::function<void(TCADCanvas* Sender, int APercent, const std::string& AMsg)>;
using TObjectSelectionEvent = std::function<void(TCADCanvas* Sender, const TDrawObjectList& Objects)>;

namespace velmo {
// Milliseconds of a monotonic clock, for the timings of the debug log.
std::int64_t CanvasTickMs();
}  // namespace velmo

// Message colours ($00BBGGRR).
inline constexpr TColor clMsgPlain = 0x000000;
inline constexpr TColor clMsgCompletion = 0x008000;
inline constexpr TColor clMsgCancelled = 0x808080;
inline constexpr TColor clMsgError = 0x0000FF;
inline constexpr TColor clMsgPrompt = 0x800000;

class TCADCanvas {
 public:
  // Builds the document side: entity list, selection, spatial and document
  // indexes over the entity list, drawing variables with layer "0" current,
  // the undo manager; handle seed 0x7FFF. Host may be nullptr (no repaints
  // are requested then) and may be set later.
  explicit TCADCanvas(ICanvasHost* AHost = nullptr);
  virtual ~TCADCanvas();
  TCADCanvas(const TCADCanvas&) = delete;
  TCADCanvas& operator=(const TCADCanvas&) = delete;

  // --- Host ------------------------------------------------------------------------
  ICanvasHost* GetHost() const { return Host; }
  void SetHost(ICanvasHost* AHost) { Host = AHost; }
  // Asks the host for a repaint now (the platform's invalidate), unless the
  // canvas is being torn down.
  void Invalidate();
  // A repaint now, or at the end of the open update block.
  void Refresh();

  // --- Owned document objects (created by the constructor, freed by the
  // destructor; never reset them) --------------------------------------------------
  // The model-space entities in draw order (index 0 drawn first). Change it
  // only through the canvas's operations and undo records.
  TDrawObjectList EntityList{true};
  std::unique_ptr<TSelectionManager> Selection;
  std::unique_ptr<TObjectSpatialIndex> SpatialIndex;
  std::unique_ptr<TDocumentIndex> DocumentIndex;
  std::unique_ptr<TCADDrawingVars> DrawingVars;
  std::unique_ptr<TUndoManager> UndoManager;

  TDrawObjectList& Objects() { return EntityList; }
  const TDrawObjectList& Objects() const { return EntityList; }

  // --- Events ------------------------------------------------------------------------
  TDrawObjectEvent OnObjectAdded;     // after an entity was added
  TDrawObjectEvent OnObjectRemoving;  // before an entity leaves the drawing
  TNotifyEvent OnObjectRemoved;       // after EraseSelection removed entities
  TNotifyEvent OnModified;            // the drawing changed
  TCADMessageEvent OnMessage;
  TCADProgressEvent OnProgress;
  TObjectSelectionEvent OnSelectionChanged;

  // --- Published state ------------------------------------------------------------------
  bool Loading() const { return FLoading; }
  std::string LastImportStatsReport;
  std::string TemplateDescription;
  // The retained GPU geometry; stays off until the batch cache exists.
  bool RetainedGeometry = false;
  // The canvas is being destroyed: no repaint is requested any more.
  bool ContextReleased = false;
  TDrawTool CurrentTool = dtNone;
  TCanvasState State = cstNone;
  std::int32_t ToolStep = 0;                 // the built-in tool's step counter
  TDrawObject* SectionLineTarget = nullptr;  // held by the section-line pick tool
  TCADCanvas* HostCanvas = nullptr;          // the model canvas of a layout canvas

  // Picking switches used by the selection operations.
  std::int32_t PickAdd = 2;  // PICKADD
  bool SelectRemoveMode = false;
  bool PickParts = false;
  // Grip and drag state, reset when the selection is cleared.
  TDrawObject* GripObject = nullptr;
  std::int32_t GripIndex = -1;
  bool GripDragging = false;
  // The unfinished selection-move record of a drag, if any.
  std::unique_ptr<TCommand> MoveRecord;

  // Reference editing: the session's name (empty when none) and the undo
  // count when it began; Undo does not go below it.
  std::string RefEditName;
  std::int32_t RefEditUndoFloor = 0;

  // --- Entity lifecycle ------------------------------------------------------------------
  // Takes ownership of Entity (nullptr: nothing) and puts it into the drawing:
  // owner, handle, layer, linetype scale (CELTSCALE for scale 1, not while
  // loading), point display, bounds, entity list and indexes, then the undo
  // record, OnObjectAdded and a repaint (the last ones not while loading).
  // Returns the record it made (in the open undo group or on the undo
  // manager), or nullptr when it made none. Give that pointer to
  // TakeBackRecord to claim exactly this record.
  TCommand* AddObject(TDrawObject* Entity);
  // AddObject without an undo record outside an undo group (a group still
  // gets one).
  TCommand* AddObjectNoUndo(TDrawObject* Entity);
  // Inside an undo group: a delete record in the group (the entity stays
  // alive). Otherwise the entity is removed for good and freed, and the undo
  // records that refer to it are dropped first. nullptr: nothing.
  void RemoveObject(TDrawObject* Entity);
  // Outside a group: drops the undo records of an entity of the drawing, then
  // RemoveObject. Inside a group: RemoveObject.
  void PurgeObject(TDrawObject* Entity);
  // Bulk removal without undo: the listed entities are freed in one pass and
  // the undo records that refer to them dropped.
  void RemoveObjects(const std::vector<TDrawObject*>& List);
  // ERASE: deletes the selected entities as one undo step.
  void EraseSelection();
  // Takes back the record AddObject (or another canvas operation) returned,
  // from the open undo group or from the undo manager, without undoing it.
  // nullptr when that record is in neither. The caller owns the result.
  std::unique_ptr<TCommand> TakeBackRecord(const TCommand* Record);
  // Records wired to this canvas's entity list and attach/detach callbacks,
  // for commands that build their own composite steps.
  std::unique_ptr<TAddObjectCommand> NewAddObjectCommand(TDrawObject* Entity);
  std::unique_ptr<TDeleteObjectCommand> NewDeleteObjectCommand(TDrawObject* Entity);

  // The drawing changed: extents and names stale; OnModified now or at the
  // end of the update block.
  void Modified();
  void BeginUpdate();
  void EndUpdate();
  std::int32_t UpdateCount() const { return FUpdateCount; }
  void BeginLoading();
  void EndLoading();
  void ReserveObjects(int Count);
  // Bounds of every listed entity recomputed (and cached geometry dropped
  // when InvalidateCaches), in parallel from 2000 entities.
  void RefreshAllObjects(const TDrawObjectList& List, bool InvalidateCaches);

  // --- Resets --------------------------------------------------------------------------------
  void ClearDocument();
  // Before a document is loaded into this canvas.
  void ResetDocument();
  // A fresh empty drawing.
  void NewDrawing();

  // --- Handles -----------------------------------------------------------------------------
  // The next handle: upper-case hexadecimal without leading zeros; "8000"
  // first after construction and after a reset.
  void GenerateHandle(std::string& Handle);
  void NewHandle(std::string& Handle) { GenerateHandle(Handle); }
  std::int64_t GetHandleSeed() const { return HandleSeed; }
  // Raises the seed above every handle in use, and to at least 0x7FFF.
  void PrepareHandles();

  // --- Undo groups and undo/redo --------------------------------------------------------------
  // Opens a group; ignored (with its text) while one is open.
  void BeginUndoGroup(std::string_view Text);
  // Files the group (snapshots first, in recording order) and calls Modified.
  void EndUndoGroup();
  bool UndoGroupOpen() const { return OpenUndoGroup != nullptr; }
  // Inside a group: the entity's before-state, once per entity per group.
  void RecordObjectState(TDrawObject* Entity);
  void Undo();
  void Redo();
  // Callbacks of add and delete records: an entity re-entered the entity list
  // (Attach) or is about to leave it (Detach).
  void AttachObject(TDrawObject* Entity);
  void DetachObject(TDrawObject* Entity);
  // Tells the retained-geometry cache that everything may have changed.
  void InvalidateBatchCache();

  // --- Document index --------------------------------------------------------------------------
  const TDrawObjectList& GetMeshSources();
  const TDrawObjectList& GetPolyline3DSources();
  const TDrawObjectList& GetSurfaces();
  const TDrawObjectList& GetAlignments();
  const TDrawObjectList& GetCorridors();
  const TDrawObjectList& GetPointClouds();
  const TDrawObjectList& GetParcels();
  const TDrawObjectList& GetGradings();
  const TDrawObjectList& GetFeatureLines();
  const TDrawObjectList& GetSurveyPoints();
  const TDrawObjectList& GetCulverts();
  const TDrawObjectList& GetXLines();
  const TDrawObjectList& GetPoints();
  const TDrawObjectList& GetPolylines();
  const TDrawObjectList& GetProfileViews();
  const TDrawObjectList& GetSectionViews();
  const TDrawObjectList& GetSectionSheets();
  const TDrawObjectList& GetInserts();
  const TDrawObjectList& GetLines();
  const TDrawObjectList& GetCircles();
  const TDrawObjectList& GetArcs();
  const TDrawObjectList& GetPointCloudSections();
  const TDrawObjectList& GetViewports();
  const TDrawObjectList& GetTexts();
  TDrawObject* FindObjectByHandle(std::string_view Handle) const;
  TDrawObject* FindSurfaceByName(std::string_view Name);
  TDrawObject* FindAlignmentByName(std::string_view Name);
  TDrawObject* FindCorridorByName(std::string_view Name);
  TDrawObject* FindGradingByName(std::string_view Name);
  TDrawObject* FindNamedObject(std::string_view Name);
  TDrawObject* FindPointCloudByHandle(std::int32_t Number);
  void IndexHandle(TDrawObject* Entity);
  void UnindexHandle(TDrawObject* Entity);
  void RebuildHandleIndex();
  void IndexObject(TDrawObject* Entity);
  void UnindexObject(TDrawObject* Entity);
  void RebuildDocumentIndex();
  void InvalidateExtents();
  bool GetDrawingExtents(TBoundingBox& Box);
  // Marks the spatial index stale (rebuilt on its next use).
  void InvalidateSpatialIndex();
  // List := the entities whose bounds meet Box, then every construction line
  // once. nullptr: nothing.
  void ObjectsInRect(const TBoundingBox& Box, TDrawObjectList* List);
  // The same for the square Point +- max(Radius, 1e-9) in x and y.
  void ObjectsNearPoint(const TPoint3D& Point, TDrawObjectList* List, double Radius);

  // --- Selection ----------------------------------------------------------------------------
  // The selection manager's own list (no copy).
  const TDrawObjectList& GetSelection() const;
  // nullptr or an entity not in the entity list: nothing.
  void SelectObject(TDrawObject* Entity);
  void DeselectObject(TDrawObject* Entity);
  void ClearSelection();
  // A pick of Entity (or of nothing) combined with the selection by PickAdd,
  // Shift and SelectRemoveMode.
  void PickSelect(TDrawObject* Entity, bool Shift);
  // Every entity on a visible, unlocked layer (or without a layer) that is
  // not hidden.
  void SelectAll();
  // Some selected entity reports the screen point inside its framed area.
  bool HitsSelectionInside(const TPoint& ScreenPoint);
  // Takes locked entities out of the selection; returns how many.
  int DeselectLocked();
  // After every selection change: OnSelectionChanged.
  void DoSelectionChanged();

  // --- Layers ------------------------------------------------------------------------------------
  TLayer* FindLayer(std::string_view Name);
  // No undo record, no Modified.
  TLayer* GetOrCreateLayer(std::string_view Name);

  // --- Messages and links -----------------------------------------------------------------------
  // To OnMessage; without a handler to the host canvas; otherwise dropped.
  void DoMessage(const std::string& Msg, TColor MsgColor, bool IsPrompt);
  void DoProgress(int APercent, const std::string& AMsg);
  // Links the drawing variables to the host's (nullptr or this canvas:
  // unlinks).
  void SetHostCanvas(TCADCanvas* Host);
  // The change event of the drawing variables.
  void DrawingVarsChanged();

 private:
  ICanvasHost* Host = nullptr;
  bool FLoading = false;
  bool SuppressUndo = false;
  std::int32_t FUpdateCount = 0;
  bool RepaintPending = false;
  bool ModifiedPending = false;
  bool SpatialIndexPending = false;
  std::int64_t HandleSeed = 0x7FFF;
  std::unique_ptr<TCompositeCommand> OpenUndoGroup;
  // Snapshots taken in the open group, in recording order, at most one per
  // entity; they join the group when it ends.
  std::vector<std::unique_ptr<TEntityStateCommand>> GroupSnapshots;
  std::string CachedDimStyleName;
  TPointStyle CachedPointStyle = psCrossCircle;
  double CachedPointSize = 0.15;

  // The spatial index marked stale now, or at the end of the update block.
  void SpatialIndexChanged();
  // A pending invalidation done before the index is asked anything.
  void FlushSpatialIndex();
  // Clears the section-line target (and leaves the pick tool) when it is E.
  void DropSectionLineTarget(const TDrawObject* E);
  // Entities about to be freed leave their layers' member lists in one pass.
  static void ReleaseLayerMembership(const std::vector<TDrawObject*>& Entities);
  // Frees the entity list's entities and the undo history's.
  void FreeEntitiesAndHistory();
};
