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
// to the add or delete undo record that took it out of the drawing. An entity
// is handed to the drawing as a std::unique_ptr (AddObject); every plain
// TDrawObject* the canvas takes or gives refers to an entity without owning
// it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/CADCanvasPick.h"
#include "canvas/CADCanvasSettings.h"
#include "canvas/CanvasCommandLink.h"
#include "canvas/CanvasEvents.h"
#include "canvas/CanvasHost.h"
#include "canvas/CanvasOwnedObjects.h"
#include "canvas/CanvasPaintDevice.h"
#include "canvas/CommandMemory.h"
#include "canvas/DeferredSnap.h"
#include "core/CADDraftingVars.h"
#include "core/Geometry.h"
#include "entities/CADBlock.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "entities/TrackingRays.h"
#include "entities/Ucs.h"
#include "render/CADRenderContext.h"
#include "render/GeometryStyle.h"

class TCADDrawingVars;
class TObjectSpatialIndex;
class TDocumentIndex;
class TSelectionManager;
class TUndoManager;
namespace velmo {
enum class TUndoDirection : std::uint8_t;  // UndoRedo.h
}  // namespace velmo
class TCommand;
class TCompositeCommand;
class TEntityStateCommand;
class TAddObjectCommand;
class TDeleteObjectCommand;
class TLayer;
class TCADPolyline;
class TCADWipeout;
// ==== Settings helper: classes of the settings, libraries and links ========
// Editors and linked controls the canvas publishes. The classes of its own
// libraries and civil objects are declared with their record in
// CanvasOwnedObjects.h.
class TMTextInPlaceEditor;
class TCADMText;
class TCADObjectInspector;
class TCADCommandLine;
class TCADCommandLineHelper;
// ==== end of settings helper classes ========================================

// Events. Sender is always the canvas.
using TNotifyEvent = std::function<void(TCADCanvas* Sender)>;
using TDrawObjectEvent = std::function<void(TCADCanvas* Sender, TDrawObject* Obj)>;
using TCADMessageEvent =
    std::function<void(TCADCanvas* Sender, const std::string& Msg, TColor MsgColor, bool IsPrompt)>;
using TCADProgressEvent = std::function<void(TCADCanvas* Sender, int APercent, const std::string& AMsg)>;
using TObjectSelectionEvent = std::function<void(TCADCanvas* Sender, const TDrawObjectList& Objects)>;
// ==== Settings helper: events of the published settings =====================
using TDrawStateEvent = std::function<void(TCADCanvas* Sender, TCanvasState State)>;
using TViewportEvent = std::function<void(TCADCanvas* Sender)>;
// The paint hook of the first pass: the back buffer's render context and the
// view being painted.
using TPhantomPaintEvent =
    std::function<void(TCADCanvas* Sender, TCADRenderContext& RC, const TViewportParams& View)>;
using TGLOverlayEvent = std::function<void(TCADCanvas* Sender)>;
// The control's mouse and key events (positions in client pixels).
using TCADMouseButtonEvent =
    std::function<void(TCADCanvas* Sender, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y)>;
using TCADMouseMoveEvent = std::function<void(TCADCanvas* Sender, velmo::TShiftState Shift, int X, int Y)>;
using TCADMouseWheelEvent =
    std::function<void(TCADCanvas* Sender, velmo::TShiftState Shift, int WheelDelta, const TPoint& MousePos)>;
using TCADKeyEvent = std::function<void(TCADCanvas* Sender, std::uint16_t& Key, velmo::TShiftState Shift)>;
using TCADKeyPressEvent = std::function<void(TCADCanvas* Sender, char& Key)>;
using TMTextEscapeEvent = std::function<void(TCADCanvas* Sender, TMTextEscapeAction& AAction)>;
// ==== end of settings helper events =========================================

namespace velmo {
// Milliseconds of a monotonic clock, for the timings of the debug log.
std::int64_t CanvasTickMs();
}  // namespace velmo

// --- View side: types ------------------------------------------------------------
// (CADCanvasView.cpp, CADCanvasUcs.cpp, CADCanvasCoords.cpp, CADCanvasZoom.cpp)

// A view window as the view history stores it.
struct TViewWindow {
  double XMin = 0.0;
  double XMax = 0.0;
  double YMin = 0.0;
  double YMax = 0.0;
  friend constexpr bool operator==(const TViewWindow&, const TViewWindow&) = default;
};

// The view of the layout viewport a paper canvas is working through (model
// space through a viewport). The viewport entity provides it; while one is
// active the zoom operations change its view instead of the canvas's window.
// Paper values are in sheet units, the view centre in model units and the
// view scale in model units per sheet unit.
class ICanvasViewport {
 public:
  virtual ~ICanvasViewport() = default;
  virtual double GetViewCenterX() const = 0;
  virtual double GetViewCenterY() const = 0;
  virtual void SetViewCenter(double X, double Y) = 0;
  virtual double GetViewScale() const = 0;
  virtual void SetViewScale(double Value) = 0;
  virtual double GetTwistDegrees() const = 0;
  virtual double GetPaperWidth() const = 0;
  virtual double GetPaperHeight() const = 0;
  // The lower-left corner on the sheet (the viewport's first vertex).
  virtual TPoint3D GetPaperCorner() const = 0;
  // A locked viewport refuses every change of its view.
  virtual bool IsViewLocked() const = 0;
};

// A per-drawing object that a command unit hangs under the canvas (the OOPS
// buffer, the UNDO marks): made on first use, freed with the canvas, found
// by its class (TCADCanvas::FindComponent).
class TCanvasComponent {
 public:
  TCanvasComponent() = default;
  virtual ~TCanvasComponent() = default;
  TCanvasComponent(const TCanvasComponent&) = delete;
  TCanvasComponent& operator=(const TCanvasComponent&) = delete;
};

// Message colours ($00BBGGRR).
inline constexpr TColor clMsgPlain = 0x000000;
inline constexpr TColor clMsgCompletion = 0x008000;
inline constexpr TColor clMsgCancelled = 0x808080;
inline constexpr TColor clMsgError = 0x0000FF;
inline constexpr TColor clMsgPrompt = 0x800000;

class TCADCanvas : public IEntityOwner {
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
  // The drawing variables, as the entities of this drawing reach them.
  const TCADDrawingVars* GetDrawingVars() const override { return DrawingVars.get(); }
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
  // Takes Entity over (nullptr: nothing) and puts it into the drawing:
  // owner, handle, layer, linetype scale (CELTSCALE for scale 1, not while
  // loading), point display, bounds, entity list and indexes, then the undo
  // record, OnObjectAdded and a repaint (the last ones not while loading).
  // An exception before the entity reaches the entity list frees it and
  // passes on; from the list on the drawing owns it, also when a later step
  // (an OnObjectAdded handler) raises.
  // Returns the record it made (in the open undo group or on the undo
  // manager), or nullptr when it made none; the record stays the group's or
  // the manager's. Give that pointer to TakeBackRecord to claim exactly this
  // record.
  TCommand* AddObject(std::unique_ptr<TDrawObject> Entity);
  // AddObject without an undo record outside an undo group (a group still
  // gets one).
  TCommand* AddObjectNoUndo(std::unique_ptr<TDrawObject> Entity);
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
  // for commands that build their own composite steps. Entity is an entity
  // of the drawing, referred to; a record takes it over only while it holds
  // it out of the entity list (UndoRedo.h).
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

  // --- Native drawing files ---------------------------------------------------------------------
  // (CADCanvasFiles.cpp) The native format lives above the canvas and is
  // reached through velmo::NativeFileSaveHook and velmo::NativeFileLoadHook;
  // unset, both raise ENoDrawingFormat.
  // Writes the drawing as a native document (".vlxml", ".vlz", ".vlt")
  // between BeginExportHook and EndExportHook (the latter also when the
  // writer raises). The writer's exceptions pass on; the file the user had
  // is then untouched.
  void SaveDrawingFile(const std::string& FileName);
  // Reads a native document into this canvas (reset, loading block, zoom to
  // the extents unless the file restored a view). Exceptions pass on.
  void LoadDrawingFile(const std::string& FileName);
  // While a reference-edit session is open and the export hook is
  // registered: the hook's answer to (this, true); otherwise false.
  bool BeginExportHook();
  // The export hook, when registered, with (this, false).
  void EndExportHook();
  // Brings the drawing's fields up to date for an event (1 opening, 2
  // saving, 16 regeneration) when FIELDEVAL shares a bit with Event and the
  // module owning field texts registered FieldUpdateHook. A layout's paper
  // canvas works through its host canvas.
  void EvaluateFields(std::int32_t Event);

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
  // Takes the entities that are edit-locked (IsEditLocked) out of the
  // selection, from its end; when any went: notification and repaint.
  // Returns how many.
  int DeselectLocked();
  // After every selection change: OnSelectionChanged.
  void DoSelectionChanged();
  // A click: the cycled rollover candidate when the click lies within 10
  // pixels of it, else the first entity under the point within the pick
  // tolerance; an active pick filter may refuse it (with its message).
  // Otherwise PickSelect with it (or nothing). The cycle index goes back to
  // 0. True when a candidate was found.
  bool PickAt(const TPoint& ScreenPoint, bool Shift);
  // A window (Crossing false) or crossing rectangle between two screen
  // corners applied to the selection by PickAdd and Shift; group members
  // follow.
  void SelectInRect(const TPoint& Corner1, const TPoint& Corner2, bool Crossing, bool Shift);
  // The world box of the last selection window, whether it was a crossing
  // rectangle, and how many windows were applied. A polygon or fence counts
  // as a window that is no crossing rectangle (its bounds are the box), so
  // STRETCH moves what such a window caught whole.
  TBoundingBox LastSelectionBox;
  bool LastSelectionCrossing = false;
  std::int32_t SelectionRectCount = 0;
  // A click inside the only selected entity of these kinds does not start a
  // move drag: polylines, tunnel section lines and multiline texts.
  bool IsInsideDragExempt(const TDrawObject* Entity) const;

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

  // ===========================================================================
  // ==== Settings helper: published settings, style libraries, links, layers,
  // ==== blocks, draw order and isolation ========================================
  // Implementation files: CADCanvasSettings.cpp (construction defaults, the
  // published settings and their setters, the property table, repaint
  // requests of the control), CADCanvasLibraries.cpp (drawing-variable
  // pass-through, style libraries and the host-canvas rule, current layer),
  // CADCanvasLinks.cpp (links, messages, host canvas, insert tool),
  // CADCanvasLayers.cpp (layers, blocks, default tables) and
  // CADCanvasDrawOrder.cpp (draw order, duplication, selection move,
  // isolation).
  //
  // Published settings are public fields under their property names: reading
  // one is reading the property. Writing the property means calling its
  // setter (SetX), which compares with the stored value and does nothing when
  // it is equal, refuses or clamps out-of-range values as the property's rule
  // says, and repaints; writing a field directly stores silently, as the
  // canvas's own code and the file readers do. Properties without a setter
  // are written directly. CanvasPublishedProperties() lists them all.

  // --- Lifecycle of the control ---------------------------------------------------
  // A throttled or asynchronous repaint is already requested.
  bool IdleRepaintPending = false;
  // The asynchronous first paint after the control became visible is queued.
  bool FirstPaintQueued = false;
  // The repaint timer that throttles repaints requested by pointer movement:
  // 66 ms, disabled until the pointer-move handler starts it.
  bool RepaintTimerEnabled = false;
  std::int32_t RepaintTimerInterval = 66;
  // Tick of the repaint timer: the timer stops, IdleRepaintPending clears and
  // the control is invalidated unless ContextReleased.
  void RepaintTimerTick();
  // The queued repaint of the paint routine: IdleRepaintPending clears and the
  // control is invalidated unless ContextReleased.
  void AsyncRepaint();
  // Invalidates unless ContextReleased (the map background's repaint callback).
  void InvalidateUnlessClosing();

  // --- Published settings: view and display -------------------------------------
  TColor BackgroundColor = 0;  // setter repaints
  void SetBackgroundColor(TColor Value);
  double ZoomFactor = 1.1;     // zoom step
  TViewPlane ViewPlane = vpXY;
  void SetViewPlane(TViewPlane Value);
  // Radians in [0, 2 pi).
  double ViewTwist = 0.0;
  // Normalised into [0, 2 pi); within 1e-10 of 0 or 2 pi it becomes 0.
  void SetViewTwist(double Value);
  TProjectionMode Projection = pmOrthographic;
  void SetProjection(TProjectionMode Value);
  double FOV = 45.0;  // degrees, 5..175
  // Clamped to 5..175 first.
  void SetFOV(double Value);
  // Running object snaps.
  bool OsnapEnabled = true;
  TOsnapTypes OsnapTypes{ostEndpoint, ostMidpoint, ostCenter, ostNode, ostQuadrant, ostIntersection, ostNearest};
  std::int32_t OsnapAperture = 15;  // pixels
  TColor SnapColor = 0x00FFFF;      // yellow
  // Ortho and grid snap; kept in step with the drawing variables.
  bool OrthoMode = false;
  bool SnapMode = false;
  // Stores it here and in ORTHOMODE; turning ortho on clears polar tracking
  // (AUTOSNAP bit 8); OnStateChanged.
  void SetOrthoMode(bool Value);
  // Stores it here and in SNAPMODE; OnStateChanged.
  void SetSnapMode(bool Value);
  // Sets (On) or clears the AUTOSNAP bits of Mask in the drawing's drafting
  // settings (per user); clearing also drops the current tracking hit; no
  // repaint, no report.
  void SetAutoSnapFlag(std::int32_t Mask, bool On);
  // (CADCanvasDraftingAids.cpp) AUTOSNAP bit 8 (polar tracking) and bit 16
  // (object-snap tracking).
  bool IsPolarOn() const;
  bool IsOsnapTrackingOn() const;
  // The switches: each flips its stored value, reports "<... on>" in green
  // or "<... off>" in grey and repaints. Turning object-snap tracking off
  // empties the acquired tracking points; 3-D snaps are on while 3DOSMODE
  // bit 1 is clear; DYNMODE and QPMODE negate a non-zero value, 0 becomes
  // 3 and 1. Object-snap tracking fires OnStateChanged.
  void ToggleOsnapTracking();
  void Toggle3DOsnap();
  void ToggleQuickProperties();
  void ToggleDynamicInput();
  // The quick-properties palette (velmo::QuickPropertiesHook) shown for the
  // selection while QPMODE > 0, something is selected and no point or
  // object is asked for; hidden otherwise.
  void UpdateQuickProperties();
  // The preview of an interactive UCS definition: its mode (-1 none), origin
  // and axis point; set and cleared with a repaint.
  std::int32_t UcsPreviewMode = -1;
  TPoint3D UcsPreviewOrigin;
  TPoint3D UcsPreviewAxisPoint;
  void SetUcsPreview(int Mode, const TPoint3D& Origin, const TPoint3D& AxisPoint);
  void ClearUcsPreview();
  bool GridVisible = false;
  // Stores it; OnStateChanged; repaint.
  void SetGridVisible(bool Value);
  double GridSize = 10.0;
  // Below 1e-9 becomes 1e-9. The drafting settings' grid spacing follows when
  // it equalled the old size; GRIDUNIT takes the new size; repaint while the
  // grid is shown.
  void SetGridSize(double Value);
  std::int32_t GridMajor = 5;
  // Below 1 becomes 1; GRIDMAJOR follows; repaint while the grid is shown.
  void SetGridMajor(std::int32_t Value);
  bool GridText = false;
  // The drawing's grid-label flag follows; repaint while the grid is shown.
  void SetGridText(bool Value);
  TGridStyle GridStyle = gsLines;
  // Repaint only while the grid is shown.
  void SetGridStyle(TGridStyle Value);
  bool RulerVisible = true;
  void SetRulerVisible(bool Value);
  std::int32_t RulerSize = 28;
  // Clamped to 16..64; repaint while the rulers are shown.
  void SetRulerSize(std::int32_t Value);
  TColor RulerColor = static_cast<TColor>(0x8000000F);  // the system button-face colour
  TColor RulerTextColor = 0;
  std::uint8_t RulerOpacity = 200;
  // Repaint while the rulers are shown.
  void SetRulerOpacity(std::uint8_t Value);
  std::int32_t CrossSize = 50;  // cross-hair size, percent of the view
  std::int32_t PickSize = 5;    // pick square, pixels
  std::int32_t GripSize = 5;
  std::int32_t GripColor = 150;  // colour indexes
  std::int32_t GripHot = 12;
  std::int32_t GripHover = 11;
  std::int32_t GripContour = 251;
  // The UCS icon (shown by the UCS axes gizmo).
  bool UCSIconVisible = true;
  void SetUCSIconVisible(bool Value);
  bool UCSIconAtOrigin = true;
  void SetUCSIconAtOrigin(bool Value);
  std::int32_t UCSIconSize = 80;
  // Clamped to 40..160.
  void SetUCSIconSize(std::int32_t Value);
  TUCSGizmoCorner UCSGizmoCorner = ugcBottomLeft;
  void SetUCSGizmoCorner(TUCSGizmoCorner Value);
  std::uint8_t UCSGizmoBgOpacity = 80;
  void SetUCSGizmoBgOpacity(std::uint8_t Value);
  // The view cube (hidden at first, top right, 100 pixels).
  bool ViewCubeVisible = false;
  void SetViewCubeVisible(bool Value);
  TViewCubeCorner ViewCubeCorner = vcTopRight;
  void SetViewCubeCorner(TViewCubeCorner Value);
  std::int32_t ViewCubeSize = 100;
  void SetViewCubeSize(std::int32_t Value);
  // The north arrow.
  bool NorthArrowVisible = false;
  void SetNorthArrowVisible(bool Value);
  TNorthArrowStyle NorthArrowStyle = nasSimpleArrow;
  void SetNorthArrowStyle(TNorthArrowStyle Value);
  TNorthArrowCorner NorthArrowCorner = nacTopRight;
  void SetNorthArrowCorner(TNorthArrowCorner Value);
  std::int32_t NorthArrowSize = 48;
  // Clamped to 24..120.
  void SetNorthArrowSize(std::int32_t Value);
  TColor NorthArrowColor = 0;
  void SetNorthArrowColor(TColor Value);
  // Lights of the 3-D view and the sun that may drive the first one.
  TLightArray Lights;
  bool SunEnabled = false;
  std::int32_t SunYear = 2026;
  std::int32_t SunMonth = 6;
  std::int32_t SunDay = 21;
  double SunHour = 12.0;
  double SunLatitude = 38.0;
  double SunLongitude = 23.7;

  // --- Published settings: picking ---------------------------------------------------
  // PickAdd, SelectRemoveMode and PickParts are declared with the selection
  // operations above.
  // Clamped to 0..3; no repaint.
  void SetPickAdd(std::int32_t Value);
  std::int32_t PickFirst = 1;
  std::int32_t PickBox = 10;
  std::int32_t PickAuto = 5;
  // Clamped to 0..7; no repaint.
  void SetPickAuto(std::int32_t Value);
  std::int32_t PickDrag = 2;
  std::int32_t SelectionPreview = 3;
  std::int32_t PreviewFilter = 3;
  std::int32_t SelectionPreviewLimit = 20000;
  std::int32_t SelectionArea = 1;
  std::int32_t SelectionAreaOpacity = 25;
  bool PickTyped = false;
  TDrawObject* ForcedPick = nullptr;  // not owned
  // The selection-cycling mode, stored in the user-wide drafting settings
  // (-2..2; its magnitude selects the behaviour).
  std::int32_t GetSelectionCycling() const;
  // Clamped to -2..2; a change is stored in the user-wide settings, the
  // settings-changed hook is told, and the view repaints.
  void SetSelectionCycling(std::int32_t Value);

  // --- Published settings: editing state and editor requests ---------------------------
  bool IsEditingTableCell() const { return FIsEditingTableCell; }
  bool IsEditingMText() const { return MTextEditor != nullptr; }
  TMTextInPlaceEditor* MTextEditor = nullptr;  // the in-place text editor while one is open
  TCADMText* MTextEditObject = nullptr;        // the text it edits
  TDrawObject* MTextEditHost = nullptr;        // the entity holding that text
  bool MTextEditInDialog = false;              // double clicks edit texts in the dialog
  TNotifyEvent OnMTextEditState;
  TMTextEscapeEvent OnMTextEditEscape;
  TNotifyEvent OnCellSelectionChanged;
  TCADMText* EditingMText = nullptr;  // set while OnEditMText runs
  TNotifyEvent OnEditMText;
  TDrawObject* EditingCulvert = nullptr;  // set while OnEditCulvert runs
  TNotifyEvent OnEditCulvert;
  TNotifyEvent OnContextPopup;
  // State or a drafting switch changed: (Sender, State).
  TDrawStateEvent OnStateChanged;
  TNotifyEvent OnUcsChanged;
  TViewportEvent OnViewportChanged;
  TPhantomPaintEvent OnDrawPhantom;
  TGLOverlayEvent OnGLOverlay;

  // --- Owned objects that are not libraries ----------------------------------------------
  TViewCube* GetViewCube() const { return OwnedObjects.ViewCube.get(); }
  TCADMaterialList* GetMaterials() const { return OwnedObjects.Materials.get(); }
  TMapBackgroundLayer* GetMapLayer() const { return OwnedObjects.MapLayer.get(); }
  TSurveyDatabase* GetSurveyDatabase() const { return OwnedObjects.SurveyDatabase.get(); }
  TDroneSurveyLibrary* GetDroneSurvey() const { return OwnedObjects.DroneSurvey.get(); }
  TCivilSiteList* GetSiteList() const { return OwnedObjects.SiteList.get(); }
  TCivilSettings* GetCivilSettings() const { return OwnedObjects.CivilSettings.get(); }

  // --- Drawing variables passed through ------------------------------------------------------
  // The getters read the drawing variable of the same meaning. "Notifies":
  // the drawing variables' setter, whose change event repaints the canvas.
  // "Direct": stored without any event.
  double GetLtScale() const;
  void SetLtScale(double Value);  // notifies
  double GetCELTScale() const;
  void SetCELTScale(double Value);  // notifies
  TPointStyle GetPointStyle() const;
  void SetPointStyle(TPointStyle Value);  // notifies
  double GetPointSize() const;
  void SetPointSize(double Value);  // notifies
  double GetTextHeight() const;
  void SetTextHeight(double Value);  // notifies
  double GetDimScale() const;
  void SetDimScale(double Value);  // notifies
  std::int32_t GetMSLTScale() const;
  void SetMSLTScale(std::int32_t Value);  // notifies
  TColor GetCurrentColor() const;
  void SetCurrentColor(TColor Value);  // notifies
  TLineType GetCurrentLinetype() const;
  void SetCurrentLinetype(TLineType Value);  // notifies
  // The properties LineWidth and CurrentLineWidth both.
  std::int32_t GetCurrentLineWidth() const;
  void SetCurrentLineWidth(std::int32_t Value);  // notifies
  std::int32_t GetInsUnits() const;
  void SetInsUnits(std::int32_t Value);  // direct
  std::int32_t GetLUnits() const;
  void SetLUnits(std::int32_t Value);  // direct, only 1..5
  std::int32_t GetLUprec() const;
  void SetLUprec(std::int32_t Value);  // direct, only 0..8
  std::int32_t GetAUnits() const;
  void SetAUnits(std::int32_t Value);  // direct, only 0..4
  std::int32_t GetAUprec() const;
  void SetAUprec(std::int32_t Value);  // direct, only 0..8
  double GetAngBase() const;
  void SetAngBase(double Value);  // direct
  std::int32_t GetAngDir() const;
  void SetAngDir(std::int32_t Value);  // direct
  std::int32_t GetMeasurement() const;
  void SetMeasurement(std::int32_t Value);  // direct
  std::int32_t GetUnitMode() const;
  void SetUnitMode(std::int32_t Value);  // direct
  std::int32_t GetLimCheck() const;
  void SetLimCheck(std::int32_t Value);  // direct
  // The linetypes of the root drawing variables (the host's for a hosted
  // canvas).
  TLinetypeList& GetLinetypeList();

  // --- Style libraries and the host-canvas rule ------------------------------------------------
  // The host canvas's own library when HostCanvas is set, else this canvas's
  // own (one level only).
  TCADTextStyleLibrary* GetTextStyleLibrary() const;
  TCADDimStyleLibrary* GetDimStyleLibrary() const;
  TLegendStyleLibrary* GetLegendStyleLibrary() const;
  TMLeaderStyleLibrary* GetMLeaderStyleLibrary() const;
  // Always this canvas's own.
  TMultilineStyleLibrary* GetMultilineStyleLibrary() const { return OwnedObjects.MultilineStyleLibrary.get(); }
  TTableStyleLibrary* GetTableStyleLibrary() const { return OwnedObjects.TableStyleLibrary.get(); }
  TSurfaceStyleLibrary* GetSurfaceStyleLibrary() const { return OwnedObjects.SurfaceStyleLibrary.get(); }
  TAECPointStyleLibrary* GetPointStyleLibrary() const { return OwnedObjects.PointStyleLibrary.get(); }
  TAlignmentStyleLibrary* GetAlignmentStyleLibrary() const { return OwnedObjects.AlignmentStyleLibrary.get(); }
  // The same object as the alignment style library.
  TAlignmentStyleLibrary* GetAlignmentLabelStyleLibrary() const {
    return OwnedObjects.AlignmentStyleLibrary.get();
  }
  TProfileStyleLibrary* GetProfileStyleLibrary() const { return OwnedObjects.ProfileStyleLibrary.get(); }
  TCivilLabelStyleLibrary* GetCivilLabelStyleLibrary() const { return OwnedObjects.CivilLabelStyleLibrary.get(); }
  TTunnelSectionLineStyleLibrary* GetTunnelSectionLineStyleLibrary() const {
    return OwnedObjects.TunnelSectionLineStyleLibrary.get();
  }
  TAECCPCSectionSheetStyleLibrary* GetPCSectionSheetStyleLibrary() const {
    return OwnedObjects.PCSectionSheetStyleLibrary.get();
  }
  TCorridorSectionStyleLibrary* GetCorridorSectionStyleLibrary() const {
    return OwnedObjects.CorridorSectionStyleLibrary.get();
  }
  TParcelStyleLibrary* GetParcelStyleLibrary() const { return OwnedObjects.ParcelStyleLibrary.get(); }
  TDescriptionKeySetLibrary* GetDescriptionKeySets() const { return OwnedObjects.DescriptionKeySets.get(); }
  TAssemblyLibrary* GetAssemblyLibrary() const { return OwnedObjects.AssemblyLibrary.get(); }
  TGradingCriteriaLibrary* GetGradingCriteriaLibrary() const { return OwnedObjects.GradingCriteriaLibrary.get(); }
  TGradingGroupLibrary* GetGradingGroupLibrary() const { return OwnedObjects.GradingGroupLibrary.get(); }
  TCADScaleList* GetScaleList() const { return OwnedObjects.ScaleList.get(); }
  // One slot of the canvas's own libraries and objects takes Object (of the
  // slot's class or one derived from it; an empty pointer empties the slot),
  // for example SetOwnedObject<&velmo::TCanvasOwnedObjects::TableStyleLibrary>(
  // std::move(Library)). The drawing variables refer to the new object before
  // the previous one is freed.
  template <auto Slot, class U>
  void SetOwnedObject(std::unique_ptr<U> Object) {
    auto previous = velmo::ReplaceSlot(OwnedObjects.*Slot, std::move(Object));
    LinkOwnedObjects();
  }
  // The host's drawing variable CurrentMLeaderStyleName when HostCanvas is
  // set, else this canvas's own.
  void CurrentMLeaderStyleName(std::string& Name) const;
  // Read and write the drawing variable directly, without checking the
  // library.
  void GetCurrentMultilineStyleName(std::string& Name) const;
  void SetCurrentMultilineStyleName(std::string_view Name);
  // The dimension variables from the dimension style named by
  // CurrentDimStyleName (host rule; ASCII case-insensitive); nothing when the
  // library does not know the name.
  void SyncCurrentDimStyle();
  // Makes sure a current dimension style exists in this canvas's own
  // library: the named one; else a new "ISO-25" when ForceIso and the name is
  // "ISO-25", or when the library is empty; else "Standard"; else the first
  // style. Then SyncCurrentDimStyle. Nothing while the canvas has no
  // library of its own.
  void EnsureCurrentDimStyle(bool ForceIso);

  // --- Layers -----------------------------------------------------------------------------------
  // The drawing variables' layer list (always this canvas's own).
  TFPGObjectList<TLayer>& GetLayers();
  TLayer* GetCurrentLayer() const;
  // A layer of this drawing's list becomes current (through the drawing
  // variables' setter); nullptr or a layer of another drawing: nothing.
  void SetCurrentLayer(TLayer* Layer);
  // The layer of that name, else layer "0", else nullptr, becomes current.
  void SetCurrentLayerByName(std::string_view Name);
  // A missing layer is created with Color; an existing one keeps its colour.
  void EnsureLayer(std::string_view Name, TColor Color);
  // Its members move to the first layer (the second when it is the first);
  // that layer becomes current when this one was; then it is freed. nullptr,
  // a layer not in the list, or the only layer: nothing. No undo record.
  void DeleteLayer(TLayer* Layer);
  // DIMLAYER's layer (ASCII case-insensitive), or the current layer when
  // DIMLAYER is empty or names no layer.
  TLayer* GetDimLayer();
  // Creates "Defpoints" (colour index 7, not plotted) unless a layer of that
  // name exists in any case.
  void EnsureDefpointsLayer();

  // --- Blocks -------------------------------------------------------------------------------------
  // The drawing's block definitions in creation order (owned). Change it only
  // through the block operations, which keep the name index.
  TCADBlockList BlockList{true};
  // The name index must be rebuilt before the next lookup.
  bool BlockIndexStale = true;
  // Appends a new definition and enters it in the name index (an earlier
  // block of that name keeps the index).
  TCADBlock* AddBlock(std::string_view Name, const TPoint3D& BasePoint);
  // ASCII case-insensitive; nullptr for an empty or unknown name.
  TCADBlock* FindBlock(std::string_view Name);
  // Renames the block and marks the index stale; nullptr: nothing.
  void RenameBlockEntry(TCADBlock* Block, std::string_view NewName);
  // Frees the last block of that name (ASCII case-insensitive); nothing when
  // there is none.
  void DeleteBlock(std::string_view Name);
  int BlockCount() const { return BlockList.Count(); }
  // EListError "List index (%d) out of bounds" outside the list.
  TCADBlock* GetBlock(int Index) const { return BlockList.Get(Index); }

  // --- Default tables ----------------------------------------------------------------------------
  // Every linetype name the drawing refers to is made available in the
  // linetype list (TCADDrawingVars::EnsureLinetypeLoaded).
  void EnsureReferencedLinetypes();

  // --- Links and the host canvas --------------------------------------------------------------
  TCADObjectInspector* ObjectInspector = nullptr;   // attached inspector
  TCADCommandLine* CommandLine = nullptr;           // attached command line
  TCADCommandLineHelper* CommandLineHelper = nullptr;
  // The same wiring as the canvas sees it: whether a command runs. Set and
  // cleared together with CommandLineHelper (velmo::SetCanvasCommandLine).
  ICanvasCommandLink* CommandLink = nullptr;
  // What the command families remember from run to run in this drawing; it
  // outlives the command wiring, which is rebuilt as drawings take turns.
  velmo::TCommandMemories CommandMemory;
  // The inspector's change handler: invalidates the canvas.
  void RepaintFromInspector();
  // Block placed next by the insert tool.
  std::string InsertBlockName;
  // Stores the block name and switches to the insert tool.
  void StartInsertTool(std::string_view BlockName);
  // (CADCanvasWipeout.cpp) A wipeout of Source's vertices in order, with its
  // layer and colour, added over everything drawn earlier; with EraseSource
  // the polyline leaves the drawing in the same undo step. nullptr, with
  // nothing changed, for no polyline, fewer than 3 vertices or a segment
  // with a bulge above 1e-12.
  TCADWipeout* WipeoutFromObject(TCADPolyline* Source, bool EraseSource);

  // --- Owned components ------------------------------------------------------------------------
  // Freed first when the canvas goes (while its layers and entities still
  // exist).
  std::vector<std::unique_ptr<TCanvasComponent>> Components;
  // The first component of class T, or nullptr.
  template <class T>
  T* FindComponent() const {
    for (const auto& c : Components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // --- Draw order, duplication, selection move, isolation -------------------------------------
  // No undo records here; the commands keep their own.
  bool IsolationActive = false;
  // To the end of the list (drawn last); repaint. Not in the list or already
  // last: nothing.
  void BringToFront(TDrawObject* Entity);
  // To position 0; repaint. Not in the list or already first: nothing.
  void SendToBack(TDrawObject* Entity);
  // The selected entities after (before) the others, each group in its order;
  // repaint; OnModified directly.
  void BringSelectionToFront();
  void SendSelectionToBack();
  // Entity right after (before) Reference; repaint; OnModified.
  void MoveAbove(TDrawObject* Entity, TDrawObject* Reference);
  void MoveBelow(TDrawObject* Entity, TDrawObject* Reference);
  // Clones of the selected entities, moved by (10, 10, 0), added and selected
  // instead of the originals.
  void DuplicateSelection();
  // Moves every selected entity that is not locked by Delta; Modified; repaint.
  void MoveSelection(const TPoint3D& Delta);
  // Isolate: every entity hidden, then the listed ones shown. Otherwise the
  // listed ones hidden. nullptr: nothing.
  void IsolateObjects(const TDrawObjectList* List, bool Isolate);
  // Shows every hidden entity; returns how many were hidden.
  int UnisolateObjects();
  // ==== end of settings helper (public) =========================================

  // --- View parameters and coordinate conversions --------------------------------------
  // (CADCanvasView.cpp) The view's published settings (ViewPlane, ViewTwist,
  // ZoomFactor, RulerVisible, RulerSize, BackgroundColor, OnViewportChanged,
  // OnStateChanged, OnUcsChanged) are declared with the published settings
  // above.
  // The canvas's own view record: the view window MinX..MaxX by MinY..MaxY
  // in view-plane coordinates, the scales (pixels per unit) and the centre,
  // kept by the zoom and pan operations. Entities draw in GetViewportParams,
  // which starts from it.
  const TViewportParams& OwnView() const { return FView; }
  // The camera of the 3-D view and the 3-D view flag.
  TCADCamera Camera;
  bool F3DMode = false;
  // Elevation range of the drawn surfaces and point clouds (entity pass).
  double VisibleZMin = 0.0;
  double VisibleZMax = 0.0;
  bool VisibleZRangeValid = false;

  // The control's client size (the host's; 400 x 300 without a host).
  int ClientWidth() const;
  int ClientHeight() const;
  // The drawing area: the client size less RulerSize on each axis while
  // rulers are shown, at least 1.
  int ClientDrawWidth() const;
  int ClientDrawHeight() const;
  // Milliseconds of the host's clock (a monotonic clock without a host).
  std::int64_t TickCount() const;

  // The view entities draw and pick in: the own record with the window
  // shifted right of the left ruler, the drawing's linetype scale, point
  // display, units and switches, the 3-D camera and depth range. A pure
  // read.
  void GetViewportParams(TViewportParams& View) const;
  // The 3-D clip distances for the current camera distance.
  void NearFarPlanes(double& Near, double& Far) const;
  // Bounds and cached geometry of every entity rebuilt, spatial index and
  // extents invalidated, then a repaint request.
  void Regen();
  // A repaint now, or at the end of the open update block.
  void RequestRepaint();
  // The inspector's apply handler: ApplyPointDisplay, then an invalidation.
  void ObjectInspectorApply();
  // PDMODE and PDSIZE copied into every polyline, line, point, survey
  // point, circle, arc and construction line of the document index; a
  // repaint request (deferred inside an update block).
  void ApplyPointDisplay();
  // OnViewportChanged after every change of the view window.
  void DoViewportChanged();

  // A length, an angle (radians) and a point in the drawing's units
  // (LUNITS/LUPREC; AUNITS/AUPREC/ANGDIR/ANGBASE).
  void FormatLength(std::string& Text, double Value) const;
  void FormatAngle(std::string& Text, double Value) const;
  void FormatPoint2D(std::string& Text, double X, double Y) const;

  // Screen pixel <-> drawing point in the current view plane, twist and 3-D
  // camera; screen positions round to the nearest pixel, ties to even.
  TPoint3D ScreenToWorld(const TPoint& Screen) const;
  TPoint WorldToScreen(const TPoint3D& P) const;

  // --- UCS ---------------------------------------------------------------------------------
  // (CADCanvasUcs.cpp)
  // The current UCS with its history, and the drawing's named UCSs.
  std::unique_ptr<TUcsState> UcsState = std::make_unique<TUcsState>();
  std::unique_ptr<TUcsTable> UcsTable = std::make_unique<TUcsTable>();
  // UCSFOLLOW: 1 when a UCS change shows the plan view of the new UCS.
  std::int32_t UcsFollow = 0;
  // UCSVP: 1 when a viewport keeps its own UCS (one UCS per space is kept).
  std::int32_t UcsVp = 1;
  // UCSBASE: the name of the UCS the orthographic UCSs are based on.
  std::string UcsBaseName;

  // Copies of the current frame.
  void GetUcsFrame(TUcsFrame& Frame) const;
  void GetActiveUcs(TUcsFrame& Frame) const;
  // Frame becomes current as one undo step of its own (never part of an open
  // undo group), even when unchanged; with PushHistory the previous frame
  // goes onto the history.
  void SetUcs(const TUcsFrame& Frame, bool PushHistory);
  // The previous UCS of the history as one undo step; false (nothing
  // recorded) when the history is empty.
  bool RestorePreviousUcs();
  // Makes a recorded state current (undo and redo of a UCS change).
  void ApplyUcsState(const TUcsState& State);
  // Invalidate, Modified, OnStateChanged, OnUcsChanged.
  void UcsChanged();
  // The host canvas's table when hosted, else the own one.
  TUcsTable* GetUcsTable();
  // The frame of snap and grid: the current frame turned by the snap angle
  // and moved to the snap base point.
  void GetSnapFrame(TUcsFrame& Frame) const;
  // The cursor projected onto the current UCS plane lifted by ELEVATION.
  void ScreenToUcsPlane(TPoint3D& P, const TPoint& Screen) const;
  // A new circle, arc or polyline gets the UCS Z axis as its normal.
  void ApplyUcsNormal(TDrawObject* Entity) const;
  void GetCoordinateInputContext(TCoordInputContext& Context) const;
  // "X: x  Y: y", with "  [UCS: name]" or "  [UCS]" outside the world UCS.
  void FormatCoordinatesXY(std::string& Text, const TPoint3D& P) const;
  // The screen directions of the crosshair's X and Y arms (y downwards);
  // false for the plain crosshair.
  bool GetCrosshairAxes(double& XDirX, double& XDirY, double& YDirX, double& YDirY) const;
  void WorldToUcs(const TPoint3D& P, TPoint3D& Q) const;
  TPoint3D PointToUcs(const TPoint3D& P) const;
  void UcsToWorld(const TPoint3D& Q, TPoint3D& P) const;
  void WorldToUcsVector(const TPoint3D& V, TPoint3D& W) const;
  // The angle of the UCS X axis, radians.
  double UcsXAxisAngle() const;
  double GetUcsXAngle() const;
  double WorldAngleToUcs(double A) const;

  // --- Typed points of the built-in tools ---------------------------------------------------
  // (CADCanvasCoords.cpp)
  TPoint3D LastPoint;           // base of relative input and of the rubber band
  bool LastPointValid = false;
  TPoint3D CursorPoint;         // the cursor's drawing point after snaps and tracking
  bool InjectingPoint = false;  // a typed point is being fed as a press
  bool MouseIsDown = false;
  // The entity the built-in tool is constructing (its rubber band), owned.
  std::unique_ptr<TDrawObject> ToolObject;
  // While a built-in tool is drawing: a typed coordinate, or a bare distance
  // along the direction to the cursor (direct distance entry), fed to the
  // tool as a click. False when the text is not a point.
  bool EnterTypedPoint(std::string_view Text);
  // P given to the built-in tool as a left click; LastPoint := P.
  void FeedTypedPoint(const TPoint3D& P);
  // Enter ends the built-in tool as a right click does.
  void FinishToolByEnter();
  void SetLastPoint(const TPoint3D& P);

  // --- Zoom, pan and view history ------------------------------------------------------------
  // (CADCanvasZoom.cpp)
  static constexpr int MaxViewHistory = 10;
  // The layout viewport being worked in (model space through it), or none.
  ICanvasViewport* ActiveViewport = nullptr;
  // The window came from a drawing's stored view (SetSavedView).
  bool ViewRestored = false;
  bool ResumeToolAfterPan = false;
  bool MiddlePan = false;
  std::int32_t ZoomWindowHasFirst = 0;  // 1 once the zoom window has its first corner

  // Zoom to the drawing (or the active viewport to the model).
  void ZoomExtents();
  // The viewport (nullptr: the active one) shows the whole model.
  bool ZoomViewportExtents(ICanvasViewport* Viewport);
  void ZoomWindow(double X1, double Y1, double X2, double Y2);
  void ZoomWindowScreen(const TPoint& Corner1, const TPoint& Corner2);
  void ZoomToObject(TDrawObject* Entity);
  // P keeps its place on the screen; Factor > 1 zooms in.
  void ZoomAboutPoint(const TPoint3D& P, double Factor);
  void ZoomIn();
  void ZoomOut();
  bool ZoomScale(bool RecordHistory, double Factor);
  bool SetViewportScale(double Factor);
  // Stores and fits the window; records no history.
  void SetViewWindow(double XMin, double XMax, double YMin, double YMax);
  void SetSavedView(double XMin, double XMax, double YMin, double YMax);
  void PanBy(double DX, double DY);
  void PanByPixels(const TPoint& Offset);
  // Stores the current window on the back history (a merged burst within
  // 750 ms is one step); empties the forward history.
  void RecordViewChange(bool Merge);
  bool ViewBack();
  bool ViewForward();
  const std::vector<TViewWindow>& BackHistory() const { return FBackHistory; }
  const std::vector<TViewWindow>& ForwardHistory() const { return FForwardHistory; }
  void BeginZoomWindow();
  void BeginPan();
  void CancelTool();
  // The last composed frame scaled into Width x Height, or a picture of
  // that size in the background colour. RGBA bytes.
  TRawImage CaptureBitmap(int Width, int Height);
  // The drawing's entities painted on Device as a plan view of Width x
  // Height pixels over Background: of Window when given (fitted to the
  // picture's shape), else of the current view window. No grid, rulers,
  // previews or overlays; the user's view is left as it was. Shown: the
  // world rectangle the picture covers. (CADCanvasOffscreen.cpp)
  void RenderToBitmap(TCanvasPaintDevice& Device, int Width, int Height, const TViewWindow* Window,
                      TColor Background, TViewWindow& Shown);

  // ===========================================================================
  // ==== Paint side: the frame, the entity pass, the grid, previews and
  // ==== overlays ================================================================
  // Implementation files: CADCanvasPaint.cpp (the frame and its passes, the
  // resize rule), CADCanvasEntityPass.cpp (the frame's entities and their
  // drawing), CADCanvasGrid.cpp (grid and map background),
  // CADCanvasRulers.cpp (rulers and the object-snap label),
  // CADCanvasOverlays.cpp (selection areas, rubber rectangles, overlay
  // primitives, cross-hair) and CADCanvasPreview.cpp (rubber bands, transform
  // previews, regeneration requests). Everything paints on a
  // TCanvasPaintDevice: its render context for entities and previews, its
  // overlay primitives for the rest.

  // --- The frame --------------------------------------------------------------------
  // Composes one frame of the control's client size on Device: the first
  // pass into the back buffer, then the clear, the back buffer, the map
  // background, the grid, retained geometry, the entity pass, the previews,
  // the grid labels and the overlays, in that order. A zero-sized control,
  // a released context or a frame already being painted draw nothing. An
  // exception inside the frame clears Painting and propagates; the window
  // catches it.
  void Paint(TCanvasPaintDevice& Device);
  // The control's size changed: the view keeps its centre and scales and is
  // fitted to the new drawing area; then a repaint.
  void Resize();
  // The frame being painted (between the first pass and the end of the
  // frame); the entity pass then reuses DrawList.
  bool Painting = false;
  // The entities of this frame, in drawing order (not owned).
  TDrawObjectList DrawList{false};
  // The device of the frame being painted, or nullptr between frames.
  TCanvasPaintDevice* PaintDevice() const { return FPaintDevice; }

  // --- Retained geometry (the retained renderer plugs in here) -------------------------
  bool GL3DReady = false;          // the OpenGL 3.3 renderer started on this control
  std::int32_t DisplayMode = 0;    // 3-D visual style (0 wireframe)
  bool RetainedRebuild = false;    // the next retained frame rebuilds the cache
  bool RetainedPassActive = false; // the entity pass leaves retained entities out
  bool BatchDisabled = false;      // over the GPU budget: immediate mode until switched on again
  std::int32_t RetainedBudgetMB = 512;
  std::int64_t RetainedFrameCount = 0;
  // Draws the retained geometry of the frame (the batch renderer); true when
  // it drew. Unset until the retained renderer exists.
  std::function<bool(TCADCanvas& Canvas, TCanvasPaintDevice& Device)> RetainedDrawHook;
  // Whether the retained renderer holds Entity (drawn already when
  // RetainedPassActive). Unset: it holds nothing.
  std::function<bool(const TDrawObject* Entity)> RetainedHoldsHook;
  // Retained geometry can serve this frame: switched on, the renderer
  // started and within budget, no isolation, and a plan view without twist
  // and with both scales non-zero (or the 3-D view).
  bool RetainedGeometryUsable() const;
  // The retained geometry is given up for a rebuild (a new drawing, after
  // loading, a context change): the next retained frame rebuilds the cache
  // and an over-budget switch-off is lifted. The retained renderer empties
  // its cache and GPU buffers through RetainedReleaseHook.
  void ReleaseRetainedGeometry();
  // Set by the retained renderer: drop the batch cache and release the GPU
  // buffers. Unset: there is nothing to release.
  std::function<void(TCADCanvas& Canvas)> RetainedReleaseHook;

  // --- Entity pass ---------------------------------------------------------------------
  // Draw a given window instead of the visible one (image export).
  bool RenderWindowOverride = false;
  TBoundingBox RenderWindow;
  // XFADECTL: percent faded of entities outside the reference-edit working
  // set (0..90); 0 or less: none.
  std::int32_t FadePercent = 0;
  // The civil display order (category indexes) while the drawing has civil
  // settings; empty: no ordered civil pass.
  std::vector<std::int32_t> CivilDrawOrder;
  // Clears List and fills it with the entities of the frame: those whose
  // bounds meet the visible window (or RenderWindow), then the unbounded
  // ones, each once, in drawing order; wipeouts last. Also the elevation
  // range of the listed surfaces and point clouds.
  void CollectVisibleObjects(TDrawObjectList& List);
  // Draws the frame's entities through RC (DrawList while Painting, else a
  // list collected now). For the pass RC's frame parameters take the
  // light-background rule of BackgroundColor and RC's PickOvershoot points at
  // this canvas's; both are put back when the pass ends.
  void DrawEntities(TCADRenderContext& RC);
  // One entity: layer and hidden rules, fading, retained skip, the dot for
  // entities below the dot threshold; a failing draw is logged and skipped.
  // The white-on-light rule is the context's (its frame parameters).
  void DrawEntity(TDrawObject* Entity, bool OrderedPass);

  // --- Grid and map background ------------------------------------------------------
  // The visible part of the grid plane in snap-frame coordinates and the
  // spacings to draw.
  void ComputeGridPlan(TGridLayout& Plan, const TViewportParams& View) const;
  void DrawMapBackground();
  void DrawGrid();
  void DrawGridLabels();
  // GRIDMAJOR lines: true when GridMajor <= 1, else when round(Value /
  // Spacing) is a multiple of GridMajor.
  bool IsMajorGridLine(double Value, double Spacing) const;

  // --- Rulers and the object-snap label ------------------------------------------------
  // Rulers shown: RulerVisible, no twist, plan view, world UCS.
  bool RulersWanted() const;
  void PaintRulers();
  // The bands, ticks and labels drawn through RC (pen, brush and font are
  // restored afterwards).
  void DrawRulerMarks(TCADRenderContext& RC);
  // The ruler text of a coordinate in the drawing's linear units.
  void RulerLabel(std::string& Text, double Value) const;
  // The snap marker and its name beside it, while CurrentSnap is found.
  void PaintSnapLabel();
  // The current object snap (the snap search fills it) and whether it is
  // a deferred tangent or perpendicular.
  TOsnapResult CurrentSnap;
  bool DeferredPending = false;
  // The marker of Snap at its screen point, Size pixels, line width 2.
  void DrawSnapMarker(const TOsnapResult& Snap, TColor Color, int Size);
  // The tracking overlay: acquired points, the capturing rays dotted to
  // beyond the view, the X of a ray stopped on an entity, the tooltip.
  void PaintTracking();

  // --- Interaction state the overlays read (the mouse handlers keep it; the
  // request flags, the lasso and the command's area are with picking) -----------
  bool MouseInside = false;
  TPoint LastMousePos{};
  TPoint MouseDownPos{};
  bool TrackingUsed = false;         // the cursor point came from tracking
  bool WindowCrossing = false;       // the dragged window selects crossing
  TPoint ZoomWindowFirst{};

  // --- Screen overlays -------------------------------------------------------------------
  bool ZoomRectShown = false;
  bool RubberRectShown = false;
  TPoint RubberRectAnchor{};
  void DrawSelectionPolygonGL(std::span<const TPoint> Points, std::int32_t Count, std::int32_t Mode);
  void DrawLassoOverlay();
  void DrawCommandWindowOverlay();
  void DrawSelectionRectOverlay();
  // For overlay handlers of commands and the main window (OnGLOverlay).
  void DrawSelectionBox(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                        bool Dashed, std::uint8_t Alpha);
  void GLDrawText(std::int32_t X, std::int32_t Y, std::string_view Text, TColor Color);
  void DrawRubberLine(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                      bool Dotted);
  void ShowZoomWindowRect(const TPoint& Anchor);
  void HideZoomWindowRect();
  void DrawZoomWindowRect();
  void ShowRubberRect(const TPoint& Anchor);
  void HideRubberRect();
  bool IsRubberRectShown() const { return RubberRectShown; }
  void DrawRubberRect();
  // The cross-hair cursor and pick box at the pointer (or the snapped point).
  void DrawCrossHair();

  // --- Command previews, rubber bands and regeneration requests ------------------------
  // Builds the temporary entity for a drawing point; the entity belongs to
  // the command (nullptr: nothing to show).
  using TRubberBandCallback = std::function<TDrawObject*(const TPoint3D& P)>;
  TDrawTool RubberBandKind = dtNone;
  TRubberBandCallback RubberBandCallback;
  bool RubberBandUsesToolBase = false;
  std::int32_t PreviewKind = 0;  // 0 none, 1 move, 2 copy, 3 rotate, 4 scale, 5 drag
  TPoint3D PreviewBase;
  TPoint3D PreviewPoint;
  double PreviewValue = 0.0;
  TDrawObjectList DragPreviewObjects{false};
  bool DragPreviewRequested = false;
  void StartRubberBand(TDrawTool Kind, TRubberBandCallback Callback);
  void StopRubberBand();
  bool RubberBandActive() const;
  // Obj replaces (and frees) the temporary entity; the canvas owns it from
  // now on. nullptr clears.
  void SetTempObject(std::unique_ptr<TDrawObject> Obj);
  void SuppressContextMenu() { ClickConsumed = true; }
  void BeginPreview(std::int32_t Kind, const TPoint3D& Base, double Value);
  void UpdateDragPreview(const TPoint3D& P) { PreviewPoint = P; }
  void ClearPreview();
  void BeginDragPreview(const TDrawObjectList& Objects, const TPoint3D& Base);
  void EndDragPreview();
  bool DragPreviewWanted() const;
  bool RequestDragPreview();
  int PreviewObjectCount(const TDrawObjectList& List) const;
  void RegenOrQueue();
  bool IsRegenQueued() const;
  // The preview of the built-in tool (and of an installed rubber band)
  // through RC; returns with a solid black pen of width 1, a clear brush and
  // black font colour.
  void PaintToolPreview(TCADRenderContext& RC);
  // Options of the polygon tool: number of sides (4 below 3) and whether the
  // cursor marks a corner (inscribed) or the middle of a side.
  std::int32_t PolygonSides = 4;
  bool PolygonInscribed = true;
  // The selection (or the dragged entities) moved, rotated or scaled as the
  // preview kind says, in grey, and a dashed line from base to current point.
  void DrawTransformPreview();
  // The distance and angle of a plain drag beside the pointer.
  void DrawDistanceAngleReadout();
  // ==== end of paint side (public) ================================================

  // ===========================================================================
  // ==== Picking and area selection =============================================
  // Implementation files: CADCanvasPick.cpp (probe, verdicts, diagnostics,
  // screen-square queries), CADCanvasPickCycle.cpp (candidates, pick
  // operations, pick filter, rollover and selection cycling) and
  // CADCanvasAreaSelect.cpp (window, crossing, polygon and fence tests,
  // previews, lasso end, selection by polygon, group members). PickAt and
  // SelectInRect are with the selection operations. The drawing of
  // highlights, rubber rectangles and badges belongs to painting; these are
  // the model operations it shows.

  // --- Interaction state shared with the mouse handlers and the command
  // framework -------------------------------------------------------------------
  bool WaitingForPoint = false;      // the running command asks for a point
  bool WaitingForSelection = false;  // the running command asks for objects
  bool ClickConsumed = false;        // the command took the current click
  // The lasso being drawn: its points (client pixels), how many are used,
  // and its mode (0 window, 1 crossing, 2 fence).
  bool LassoActive = false;
  std::vector<TPoint> LassoPoints;
  std::int32_t LassoCount = 0;
  std::int32_t LassoCrossing = 0;

  // --- Pick probe and verdicts -----------------------------------------------------
  // While true, entities on locked layers are not refused (the rollover
  // pass sets it when PreviewFilter lets locked layers be previewed).
  bool AllowLockedPicks = false;
  // The host's screen resolution; 96 without a host.
  int ScreenPixelsPerInch() const;
  // PickBox x screen pixels per inch / 96, ties to even, at least 1: the
  // aperture of every click pick.
  int PickTolerance() const;
  // A probe at ScreenPt with a copy of View; Unbounded (the 3-D view) makes
  // the world box infinite in X and Y. The aperture is kept within
  // 0..46340 so that its square fits. Owned by the caller.
  std::unique_ptr<TPickProbe> CreatePickProbe(const TPoint& ScreenPt, int Aperture, const TViewportParams& View,
                                              bool Unbounded) const;
  // The cheap visibility tests only: layer off or frozen, layer locked
  // (unless AllowLocked), hidden, annotation-hidden, not visible by its own
  // switch; pvLinework when none refuses the entity.
  TPickVerdict GetBaseVerdict(const TDrawObject* Entity, bool AllowLocked) const;
  // The full verdict of Entity for the probe. DistancePx receives the
  // nearest linework distance in pixels, or -1 when no segment was
  // measured. Never raises for a well-formed entity.
  TPickVerdict GetPickVerdict(TDrawObject* Entity, TPickProbe& Probe, double& DistancePx);
  // Assigned and not refused by GetBaseVerdict (locked layers refused).
  bool IsObjectPickable(const TDrawObject* Entity) const;
  // One line per entity near the point explaining its verdict. nullptr:
  // nothing.
  void PickDiagnostics(const TPoint& ScreenPt, int Aperture, std::vector<std::string>* Lines);
  // The largest distance by which a point recorded by the pick recordings of
  // this drawing's last paint lay outside its entity's bounds: reset at the
  // start of every paint, reported through the render context's
  // PickOvershoot during the entity pass.
  double PickOvershoot = 0.0;
  // ObjectsInRect for the world box of the screen square, widened on every
  // side by PickOvershoot when that is above 0.
  void ObjectsNearScreenPoint(const TPoint& ScreenPoint, int HalfSize, TDrawObjectList* List);
  // The world box of the screen square ScreenPoint +- HalfSize; Z from -1e30
  // to 1e30.
  TBoundingBox ScreenSquareToBox(const TPoint& ScreenPoint, int HalfSize) const;

  // --- Picking, rollover and selection cycling -----------------------------------
  // The candidates under the pointer at its last rollover position, in pick
  // order (not owned), their count at the last update (the cycling badge
  // shows above 1), the current rollover choice among them, and where the
  // pointer was. LastHoverPos (0x7FFFFFFF, 0x7FFFFFFF) forces the next update.
  TDrawObjectList HoverCandidates{false};
  std::int32_t HoverCount = 0;
  std::int32_t CycleIndex = 0;
  TPoint HoverCyclePos;
  TPoint LastHoverPos{0x7FFFFFFF, 0x7FFFFFFF};
  // The entity highlighted while the cycling list is open.
  TDrawObject* CycleHighlight = nullptr;
  // Modal waits running on this drawing (the cycling list's nested event
  // loop): while one runs the window must not free the drawing.
  std::int32_t ModalWaitDepth = 0;
  bool InModalWait() const { return ModalWaitDepth > 0; }
  // A command's pick filter: classes it accepts (empty: all), a further
  // test, and the message a refused click shows in red.
  bool PickFilterActive = false;
  TEntityClassArray PickFilterClasses;
  TPickFilterFunc PickFilterFunc;
  std::string PickFilterMessage;

  // The entity a command picks at the point (ForcedPick when set, without
  // looking at the point): the first candidate of the classes (empty: all)
  // that Filter accepts, the cycled rollover candidate when it is among
  // them, or the choice of the cycling list. Marks the click consumed.
  TDrawObject* PickObjectAt(const TPoint& ScreenPt, int Aperture, const TEntityClassArray& Classes = {},
                            const TPickFilterFunc& Filter = nullptr);
  // The first candidate that is neither Exclude nor in ExcludeList (either
  // may be nullptr); no class list, filter or pick filter.
  TDrawObject* PickOtherObjectAt(const TPoint& ScreenPt, int Aperture, const TDrawObject* Exclude,
                                 const TDrawObjectList* ExcludeList);
  // Every candidate in pick order, without restriction. nullptr: nothing.
  void ObjectsAtPoint(const TPoint& ScreenPt, int Aperture, TDrawObjectList* List);
  // The common engine: the entities near the pick box in pick order (draw
  // order topmost first, or newest handle first unless SORTENTS bit 1), each
  // replaced by its selectable owner, restricted by the classes, Filter and
  // (with UsePickFilter) the active pick filter; linework picks first, and
  // areas only when no linework was picked. nullptr: nothing.
  void CollectPickCandidates(const TPoint& ScreenPt, int Aperture, TDrawObjectList* List,
                             const TEntityClassArray& Classes, const TPickFilterFunc& Filter, bool UsePickFilter);
  // The corridor a generated part belongs to; nullptr for anything else.
  TDrawObject* FindCorridorOfPart(TDrawObject* Entity);
  // The entity a pick of Entity selects: Entity itself with PickParts,
  // otherwise the corridor of a corridor part, otherwise Entity.
  TDrawObject* SelectableOwner(TDrawObject* Entity);
  // Selectable but not editable through grips: locked, or a corridor part.
  bool IsEditLocked(TDrawObject* Entity);
  void SetPickFilter(const TEntityClassArray& Classes, const TPickFilterFunc& Filter, std::string_view Msg);
  // Nothing when no filter is active.
  void ClearPickFilter();
  bool PassesPickFilter(TDrawObject* Entity) const;
  // True when an active pick filter refuses Entity; its message, when not
  // empty, then goes out in red.
  bool RejectByPickFilter(TDrawObject* Entity);
  // The rollover pass of the pointer-move handler: the candidates at
  // ScreenPt (locked layers allowed unless PreviewFilter bit 1); a cycling
  // choice survives while the first candidate stays; repaints when
  // something is or was shown. Nothing when ScreenPt equals LastHoverPos.
  void UpdateHoverCandidates(const TPoint& ScreenPt);
  // Shift+Space: the next rollover candidate (two or more); repaints.
  bool CycleHoverCandidate();
  // The rollover choice when ScreenPt lies within 10 pixels of
  // HoverCyclePos in x and in y and the choice is not on a locked layer.
  TDrawObject* GetCycledObjectAt(const TPoint& ScreenPt) const;
  // The press handler's test: the cycling list would open here.
  bool HasCycleCandidatesAt(const TPoint& ScreenPt);
  // The release handler's cycling click: opens the list over the entities
  // under the pick box and applies the choice with PickSelect. False when
  // cycling lists are off, a point is asked for, or fewer than two entities
  // are there.
  bool SelectionCyclingClick(const TPoint& ScreenPt, bool AddMode);
  // The cycling list's highlight callback: CycleHighlight := Entity; repaint.
  void HighlightCycleCandidate(TDrawObject* Entity);
  // PreviewFilter leaves Entity out of rollover and window previews.
  bool IsPreviewFiltered(const TDrawObject* Entity);
  // The paint pipeline's rollover pass: CycleHighlight while the cycling
  // list is open, otherwise the rollover choice while the canvas is idle
  // (no point asked for, no state, no tool) unless the preview filter
  // refuses it.
  void DrawRolloverHighlight(TCADRenderContext& RC);
  // Outlines one entity through its tessellation: a solid light-blue pen 3
  // pixels wide, no brush, one open polyline; the pen width is 1 afterwards.
  void DrawObjectHighlight(TCADRenderContext& RC, TDrawObject* Entity);
  // Runs OnEditCulvert with EditingCulvert set to Entity (nullptr after, also
  // when the handler raises).
  void RequestEditCulvert(TDrawObject* Entity);

  // --- Window, crossing, polygon and fence selection -----------------------------
  // The entities the current area would select (created on first use) and
  // the key of the area they were computed for ('' when none).
  std::unique_ptr<TDrawObjectList> PreviewObjects;
  std::string PreviewKey;
  // The area a command's object prompt is collecting: two corners or polygon
  // vertices (client pixels), the mode (0 window, 1 crossing, 2 fence) and
  // whether the two points are a rectangle's corners.
  std::vector<TPoint> SelectionWindowPoints;
  std::int32_t SelectionWindowMode = 0;
  bool SelectionWindowIsRect = false;

  // SelectionPreview bit 2 during an object request, bit 1 otherwise.
  bool SelectionPreviewEnabled(bool DuringObjectRequest) const;
  // The tint alpha of window and crossing areas (0 when SelectionArea is 0).
  std::uint8_t SelectionAreaAlpha() const;
  // The X and Y extremes of the two corners in drawing coordinates; Z from
  // -1e30 to 1e30.
  void ScreenRectToWorldBox(TBoundingBox& Box, const TPoint& P1, const TPoint& P2) const;
  // Pickable, passing an active pick filter, with a box that lies inside Box
  // (window) or meets it (crossing), borders included.
  bool ObjectInSelectionBox(TDrawObject* Entity, const TBoundingBox& Box, bool Crossing);
  // Pickable, passing an active pick filter, and caught by the polygon
  // (Mode 0 window, 1 crossing) or the open polyline (Mode 2 fence); Box is
  // the polygon's bounds.
  bool ObjectInSelectionPolygon(TDrawObject* Entity, const TPoint3DArray& Polygon, int Mode,
                                const TBoundingBox& Box);
  // PreviewObjects := what the area would select, emptied again when that
  // is more than SelectionPreviewLimit entities.
  void UpdateSelectionPreview(const TBoundingBox& Box, const TPoint3DArray& Polygon, int Mode, bool IsRect);
  // The previews of the pointer-move handler; nothing when the area did not
  // change since the last call.
  void PreviewRectSelection(const TPoint& P1, const TPoint& P2, int Mode);
  void PreviewPolygonSelection(const std::vector<TPoint>& Points, int Mode);
  void ClearSelectionPreview();
  // Outlines PreviewObjects while a window is dragged or a command's
  // selection window is stored; a preview left over from neither is
  // cleared and not drawn.
  void DrawSelectionPreview(TCADRenderContext& RC);
  // The command framework shows and removes the area its object prompt
  // collects; the preview follows.
  void SetSelectionWindow(const std::vector<TPoint>& Points, int Mode, bool IsRect);
  void ClearSelectionWindow();
  // Ends a selection window or lasso waiting for its second corner (an
  // implied window begun by a click on empty canvas): the preview goes and
  // the state returns to none. Escape and the start of a command call it.
  // False when none was pending.
  bool EndImpliedWindow();
  // The release handler ends a lasso: its points select (Remove: deselect)
  // by polygon when there are enough of them.
  void FinishLasso(bool Remove);
  // Selects (Remove: deselects) the selectable owners of the entities the
  // polygon (or fence) catches, in draw order; group members follow; one
  // notification when the selection changed.
  void SelectByPolygon(const TPoint3DArray& Polygon, int Mode, bool Remove);
  // With PICKSTYLE bit 1: the pickable members of Entity's selectable
  // groups follow its selected state (no notification).
  void SelectGroupMembers(TDrawObject* Entity);
  // ==== end of picking and area selection ========================================

  // ===========================================================================
  // ==== Mouse and keyboard ======================================================
  // Implementation files: CADCanvasMouse.cpp (press, move, release, wheel,
  // pointer entering and leaving, the cursor-point pipeline),
  // CADCanvasKeys.cpp (key down, key up, typed characters, the Esc chain,
  // the function-key toggles) and CADCanvasInputWaits.cpp (the calls into
  // canvas features that are not built yet; each is marked WAITING).
  // The window turns its toolkit's events into these calls; positions are
  // client pixels. No handler catches: the window does (a failing handler
  // is reported there and the drawing stays).

  // --- Events of the control (the window's mouse and key events) -------------------
  // OnMouseDown runs first in every press (the command registry hooks it
  // while a command runs; a command that takes the click calls
  // SuppressContextMenu and the canvas does nothing more with it).
  TCADMouseButtonEvent OnMouseDown;
  TCADMouseButtonEvent OnMouseUp;
  TCADMouseMoveEvent OnMouseMove;
  TCADMouseWheelEvent OnMouseWheel;
  // Setting Key to 0 (or the character to '\0') keeps it from the canvas.
  TCADKeyEvent OnKeyDown;
  TCADKeyEvent OnKeyUp;
  TCADKeyPressEvent OnKeyPress;

  // --- Handlers ---------------------------------------------------------------------------
  void MouseDown(velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y);
  void MouseMove(velmo::TShiftState Shift, int X, int Y);
  void MouseUp(velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y);
  // One zoom step about the pointer per call (or the 3-D camera distance, or
  // the active layout viewport's scale); always true (handled).
  bool DoMouseWheel(velmo::TShiftState Shift, int WheelDelta, const TPoint& MousePos);
  // The pointer entered (the system cursor goes, the cross-hair shows) or
  // left the control.
  void MouseEnter();
  void MouseLeave();
  // A handled key is set to 0.
  void KeyDown(std::uint16_t& Key, velmo::TShiftState Shift);
  void KeyUp(std::uint16_t& Key, velmo::TShiftState Shift);
  // A typed character (one byte of the typed UTF-8 text); a handled
  // character is set to '\0'. Shift tells whether the Shift key is down.
  void KeyPress(char& Key, velmo::TShiftState Shift = velmo::ssNone);
  // The window's records: a press, move or release; a key press as the
  // window delivers it (KeyDown, then, unless that took the key, KeyPress
  // for each byte of the typed text). True when the canvas took the key.
  void MouseDown(const velmo::TCanvasMouseEvent& E) { MouseDown(E.Button, E.Shift, E.X, E.Y); }
  void MouseMove(const velmo::TCanvasMouseEvent& E) { MouseMove(E.Shift, E.X, E.Y); }
  void MouseUp(const velmo::TCanvasMouseEvent& E) { MouseUp(E.Button, E.Shift, E.X, E.Y); }
  bool KeyEvent(const velmo::TCanvasKeyEvent& E);

  // --- Interaction state of the mouse handlers ----------------------------------------
  // (MouseIsDown, MouseDownPos, LastMousePos, MouseInside, InjectingPoint,
  // ClickConsumed, the lasso, MiddlePan, ResumeToolAfterPan, the grip fields
  // and MoveRecord are declared with the parts that read them.)
  bool PopupShown = false;            // this right press opened a menu; its release is ignored
  bool SpecialSnapTookClick = false;  // a special snap consumed this left press
  bool PressHit = false;              // the last left press landed on something
  TPoint3D GripStartPoint;            // drawing position of the grabbed grip
  bool CtrlPanPending = false;        // the pan came from a Ctrl+left press
  bool WindowAwaitingSecondClick = false;
  TPoint WindowStart{};
  bool LassoCrossingFixed = false;  // Space chose the lasso's mode
  bool CyclePending = false;        // the release opens selection cycling
  TPoint CyclePos{};
  bool CycleAdd = false;
  bool OrbitToolPan = false;
  bool ShiftOrbit = false;
  // Last middle and left presses, for double clicks (a tick of 0: none).
  std::int64_t LastMiddleClickTick = 0;
  TPoint LastMiddleClickPos{};
  std::int64_t LastLeftClickTick = 0;
  TPoint LastLeftClickPos{};
  bool Orbiting = false;
  TPoint OrbitLastPos{};
  TDrawTool PreviousTool = dtNone;  // the tool the orbit tool returns to
  // Pointer position of the last object-snap search.
  TPoint SnapSearchPos{-100000, -100000};
  // The running command's base point for ortho and polar tracking (set by
  // the command framework with WaitingForPoint).
  TPoint3D CommandBasePoint;
  bool CommandBaseValid = false;
  // Keys held in fly mode, by the low byte of the key code (read by the fly
  // timer); the fly-mode mouse look's anchor.
  std::array<bool, 256> FlyKeys{};
  bool FlyAnchorValid = false;
  TPoint FlyAnchor{};
  // The cursor shape last asked of the window.
  TCursorShape CursorShape = crDefault;
  void SetCursorShape(TCursorShape Shape);

  // --- Fields of the built-in tools that Esc ends ----------------------------------
  // The point-pick tool's receiver (cleared before it is called), the
  // boundary-pick tool's receiver, and the points the boundary-pick and
  // wipeout tools collect.
  std::function<void(TCADCanvas* Sender, const TPoint3D& P, bool Cancelled)> PointPickCallback;
  std::function<void(TCADCanvas* Sender, const TPoint3DArray& Points)> BoundaryCallback;
  TPoint3DArray ToolPoints;

  // --- Operations ---------------------------------------------------------------------------
  // A point is asked for: a built-in tool draws or a command waits for one.
  bool IsPointInputActive() const { return State == cstDrawing || WaitingForPoint; }
  // The cursor point of a pointer at ScreenPt (no button held): object
  // snap, grid snap, tracking, ortho and dynamic-input locks in their order,
  // then the built-in tool's rubber band.
  void UpdateCursorPoint(const TPoint& ScreenPt, velmo::TShiftState Shift);
  // A selection drag ends: the moved positions become one undo step when
  // anything moved.
  void CommitDragMove();
  // Orbit of the 3-D camera by a pointer movement (half a degree per pixel,
  // turned by the view's twist), and the camera pan by pixels.
  void OrbitCameraBy(int DX, int DY);
  void PanCameraBy(int DX, int DY);
  // The drafting toggles of the function keys.
  void TogglePolar();
  void CycleIsoplane();
  // Ctrl+Shift+W: a stored cycling mode m becomes -m, 0 becomes 2.
  void ToggleSelectionCyclingMode();

  // --- Object snaps at the canvas (CADCanvasSnaps.cpp) ------------------------------
  // The snap search for one pointer position into CurrentSnap: a running Tab
  // cycle is kept while the pointer stays within the aperture of where it
  // began; then the running snaps (FindObjectSnap), the 3-D snaps, and the
  // deferred perpendicular and tangent snaps of a line's first point.
  void UpdateObjectSnap(const TPoint& ScreenPt);
  // The Tab cycle list: every candidate at LastMousePos in priority order;
  // each call makes the next one current (true), false with fewer than two.
  bool CycleObjectSnap();
  void ResetSnapCycle();
  std::vector<TOsnapResult> SnapCycleCandidates;
  std::int32_t SnapCycleIndex = -1;
  TPoint SnapCyclePos{};
  // The base point perpendicular and tangent snaps measure from: the
  // built-in tool's base vertex or the command's base point.
  bool GetSnapBasePoint(TPoint3D& P);
  // The command framework states the base of its point request; Valid false
  // also drops the relative polar base.
  void SetCommandBasePoint(bool Valid, const TPoint3D& P);
  // A one-shot override of the running snaps (Mode3D < 0: the 2-D kinds of
  // Types; else 3DOSMODE := Mode3D with no 2-D kind), Msg echoed. The
  // running values are saved by the first override only; Restore puts them
  // back.
  void SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Msg);
  void RestoreOsnapOverride();
  bool OsnapOverrideActive = false;
  bool SavedOsnapEnabled = true;
  TOsnapTypes SavedOsnapTypes;
  std::int32_t Saved3DOsMode = 0;
  // Special snaps: 1 temporary tracking point, 2 from, 3 mid between two
  // points, 4..9 the point filters .X .Y .Z .XY .XZ .YZ. Start shows the
  // first prompt; a left click while one is pending goes to
  // ApplySpecialSnapClick, which answers true when CursorPoint is now the
  // clicked point and false when the click only advanced the special snap.
  std::int32_t SpecialSnapMode = 0;
  std::int32_t SpecialSnapStep = 0;
  TPoint3D SpecialSnapFirst;
  bool SpecialSnapPending() const;
  void StartSpecialSnap(int Mode);
  void CancelSpecialSnap();
  bool ApplySpecialSnapClick();
  // Deferred perpendicular and tangent snaps of a line's first point: the
  // running command allows them (SetTrackingEnabled), takes the pending one
  // as its first point when it is clicked (AcquireTrackingPoint), solves its
  // true first point from the next point (ApplyTracking: false when no
  // point exists) and ends the state (ClearTracking).
  bool DeferredSnapsEnabled = false;
  TDeferredSnap DeferredCandidate;
  bool DeferredAcquired = false;
  TDeferredSnap AcquiredDeferred;
  bool DeferredPairResolved = false;
  TPoint3D DeferredPairFirst;
  void SetTrackingEnabled(bool On);
  bool AcquireTrackingPoint();
  bool ApplyTracking(const TPoint3D& P, TPoint3D& Q);
  void ClearTracking();
  // The entity (and vertex) being dragged: it yields no snaps of its own and
  // blocks the deferred snaps.
  TDrawObject* SnapExcludeObject = nullptr;
  std::int32_t SnapExcludeVertex = -1;
  // The view of the snap search and its scale (ScaleX, at least 1e-4), and
  // whether the entity under construction snaps to itself.
  double SnapViewScale(TViewportParams& View) const;
  bool SnapIncludesDrawing() const;
  // OsnapAperture in drawing units (0 when the view scale is 1e-12 or
  // less); Scale gets the view's absolute X scale.
  double TrackingTolerance(double& Scale) const;

  // --- Tracking, ortho and grid snap (CADCanvasTracking.cpp) -------------------------
  // The current tracking hit (Found false: no tracking), the acquired
  // tracking points (at most 7 by hover; temporary tracking points without
  // limit), extension rays (at most 7) and parallel directions (degrees in
  // [0, 180), no two within 1e-6).
  TTrackHit TrackHit;
  TTrackRayArray TrackPoints;
  TTrackRayArray ExtensionRays;
  std::vector<double> ParallelAngles;
  bool TempTrackingActive = false;
  // The time (ms) the pointer must stay on one snap or line end to acquire.
  std::int32_t HoverDelay = 300;
  // A key acquires once after staying HoverDelay; a new key starts a new wait.
  struct THoverDetector {
    std::string Key;
    std::int64_t Since = 0;
    bool Fired = false;
    // True when Key K has just been held for Delay ms.
    bool Step(const std::string& K, std::int64_t Now, std::int32_t Delay);
  };
  THoverDetector SnapHover;
  THoverDetector EdgeHover;
  // The running command's last segment direction (radians) for relative
  // polar angles.
  bool RelativePolarBaseValid = false;
  double RelativePolarBase = 0.0;
  // The hover step of one pointer move (World: the unsnapped drawing point).
  void UpdateTrackingAcquisition(const TPoint& ScreenPt, const TPoint3D& World, bool Shift);
  // Collects the rays, resolves TrackHit and moves CursorPoint onto it
  // (TrackingUsed). BaseAngle in degrees.
  void ResolveTracking(bool UsePolar, const TPoint3D& BasePoint, bool Relative, double BaseAngle);
  void TrackFromCommandBase(const TPoint3D& BasePoint);
  void TrackFromToolVertex();
  void SetRelativePolarBase(bool Valid, double Angle);
  void ResetTrackingDisplay();
  // 0 for the line, rectangle, text-frame, arrow and construction-line
  // tools, else the tool entity's last vertex.
  int ToolBaseVertexIndex() const;
  // P := Point constrained horizontally or vertically from Base (isometric
  // axes with SNAPSTYL 1); P := Point on the snap grid. P may be Point.
  void ApplyOrtho(TPoint3D& P, const TPoint3D& Base, const TPoint3D& Point);
  void SnapToGrid(TPoint3D& P, const TPoint3D& Point);

  // --- Calls into features not built yet (CADCanvasInputWaits.cpp, WAITING) -------
  // Each answers "nothing there" until its feature exists.
  // Dynamic input: its field reset (and the command line's input cleared
  // when ClearCommandLine); a typed distance or angle that locks the cursor
  // (HoldsValue: the lock has a value); its keys; Enter with the command
  // line's text (true: taken as typed input); a typed character (true:
  // taken).
  void ResetDynamicInput(bool ClearCommandLine);
  bool IsDynamicInputLocked(TPoint3D& P, bool& HoldsValue);
  void DynamicInputKeyDown(std::uint16_t& Key, velmo::TShiftState Shift);
  bool DynamicInputEnter(const std::string& Text);
  bool DynamicInputKeyPress(char Key);
  // The built-in tools: a left press while drawing, the entity-click step of
  // the pick tools, the right-press step (finish or cancel).
  void ToolLeftPressStep(const TPoint3D& P);
  void ToolEntityClickStep(const TPoint& ScreenPt, const TPoint3D& P);
  void ToolRightPressStep();
  // In-place text and table-cell editors: their press, drags, release and
  // keys (true: the editor took it); a double click that opens an editor
  // on a table cell, a leader's text or a text; the table-cell selection.
  bool MTextEditMouseDown(velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y);
  void MTextEditDragMove(velmo::TShiftState Shift, int X, int Y);
  void MTextEditMouseUp();
  void MTextEditKeyDown(std::uint16_t& Key, velmo::TShiftState Shift);
  void CommitTableCellEdit();
  bool DoubleClickInPlaceEdit(const TPoint& ScreenPt, TDrawObject* Picked);
  bool IsInPlaceTextEntity(const TDrawObject* Entity) const;
  bool PressTableCell(const TPoint& ScreenPt, velmo::TShiftState Shift);
  bool HasCellSelection() const;
  void ClearCellSelection();
  // Entities the double-click hooks are for: a block reference with
  // attributes, a legend.
  bool IsInsertWithAttributes(const TDrawObject* Entity) const;
  bool IsLegendEntity(const TDrawObject* Entity) const;
  // Grips: the grip nearest the point within Aperture pixels; a viewport's
  // grip there; one step of a grip drag; the drag recorded; an array item
  // picked; the array grip under a hovering pointer.
  bool GripAt(const TPoint& ScreenPt, int Aperture, TDrawObject*& Entity, int& Index);
  bool IsViewportGripAt(const TPoint& ScreenPt);
  void DragGripTo(const TPoint& ScreenPt);
  void CommitGripMove();
  bool PickArrayItemAt(const TPoint& ScreenPt);
  void UpdateArrayGripHover(const TPoint& ScreenPt);
  // Retained geometry: entities taken out of the batches for a drag and put
  // back.
  void ExcludeSelectionFromBatches();
  void ReincludeSelectionInBatches();
  void ExcludeFromBatches(TDrawObject* Entity);
  void ReincludeInBatches(TDrawObject* Entity);
  // Layout viewports: the viewport whose rectangle holds the drawing point,
  // its activation, the active one's deactivation.
  TDrawObject* ViewportAtPoint(const TPoint3D& P);
  void ActivateViewport(TDrawObject* Viewport);
  void DeactivateViewport();
  // The 3-D view: fly mode ends; the plan view turns into the 3-D view.
  void StopFlyMode();
  void Enter3DView();
  // The view cube, the UCS gizmo and the UCS icon's handles take a press,
  // a move or a release (true: taken).
  bool ViewCubeMouseDown(velmo::TMouseButton Button, int X, int Y);
  bool ViewCubeMouseMove(int X, int Y);
  void ViewCubeMouseUp(velmo::TMouseButton Button, int X, int Y);
  bool UcsGizmoMouseDown(velmo::TMouseButton Button, int X, int Y);
  bool UcsGizmoMouseMove(int X, int Y, bool& WasHovered);
  bool UcsGizmoMouseUp(velmo::TMouseButton Button, int X, int Y);
  bool UcsIconMouseDown(int X, int Y);
  bool UcsIconDragging() const;
  void UcsIconMouseMove(int X, int Y);
  void UcsIconMouseUp(int X, int Y);
  // The hover tip of a point request is cancelled; the object inspector
  // shows Entity.
  void CancelHoverTip();
  void ShowInInspector(TDrawObject* Entity);
  // ==== end of mouse and keyboard ================================================

 private:
  // --- Picking (private) -----------------------------------------------------------
  // Positions of the entities in EntityList, for large drawings.
  velmo::TDrawOrderIndex DrawOrderCache;
  // Puts Items (entities of EntityList) in draw order, topmost first;
  // entities no longer in the list are dropped.
  void SortTopmostFirst(std::vector<TDrawObject*>& Items);
  // Entity (nullptr: every entity) is leaving the drawing: the rollover
  // candidates and the preview are dropped (the next pointer move computes
  // them again), and ForcedPick and CycleHighlight are cleared when they
  // are that entity.
  void ForgetPickReferences(const TDrawObject* Entity);
  // Opens the selection-cycling list over Candidates at ScreenPt (client);
  // the chosen entity or nullptr.
  TDrawObject* OpenSelectionCycleList(const TPoint& ScreenPt, const TDrawObjectList& Candidates);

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
  // The body of Undo and Redo: the undo manager steps that way, the
  // selection is cleared and every index rebuilt on demand.
  void StepHistory(velmo::TUndoDirection Direction);
  std::string CachedDimStyleName;
  TPointStyle CachedPointStyle = psCrossCircle;
  double CachedPointSize = 0.15;

  // The spatial index marked stale now, or at the end of the update block.
  void SpatialIndexChanged();
  // A pending invalidation done before the index is asked anything.
  void FlushSpatialIndex();
  // Clears the section-line target (and leaves the pick tool) when it is E.
  void DropSectionLineTarget(const TDrawObject* E);
  // Frees the entity list's entities and the undo history's.
  void FreeEntitiesAndHistory();
  // ==== Settings helper: private state =========================================
  bool FIsEditingTableCell = false;
  // Own libraries and civil objects (CanvasOwnedObjects.h); freed by the
  // destructor after the drawing variables, which refer to some of them.
  velmo::TCanvasOwnedObjects OwnedObjects;
  // The drawing variables' references to the multiline, table and
  // multileader style libraries and the scale list follow OwnedObjects.
  void LinkOwnedObjects();
  // Block name -> definition (ASCII case-insensitive, the first of equal
  // names kept).
  std::map<std::string, TCADBlock*, velmo::NameLessIgnoreCase> BlockIndex;
  void RebuildBlockIndex();
  // Block list and index emptied, the index current.
  void ClearBlocks();
  // The construction steps of the settings: defaults that need code, links
  // of the drawing variables.
  void InitSettings();
  // OnStateChanged (this, State) when assigned.
  void DoStateChanged();
  // ==== end of settings helper (private) ========================================

  // --- View side (private) ------------------------------------------------------------------
  friend void Fit3DViewToExtents(TCADCanvas* Canvas);
  TViewportParams FView;
  std::vector<TViewWindow> FBackHistory;     // oldest first
  std::vector<TViewWindow> FForwardHistory;  // oldest first
  std::int64_t LastChangeTime = 0;
  bool LastChangeMerged = false;

  // The view window of a new canvas, fitted to the drawing area.
  void InitView();
  // A new drawing: the world UCS without history, no named UCSs, the view
  // window on the limits widened by 10 units, fitted and announced.
  void NewDrawingView();
  // FitViewWindow of the own record with the drawing area.
  void FitView();
  // Only what the projection reads: window (ruler-shifted), scales, centre,
  // 3-D flag and camera, twist.
  TViewportParams ProjectionView() const;
  TViewWindow CurrentWindow() const;
  // Stores the window, fits it, announces the view and repaints.
  void ShowWindow(double XMin, double XMax, double YMin, double YMax);
  // Refuses a locked viewport with the locked message.
  bool ViewportLocked(const ICanvasViewport* Viewport);
  // --- Mouse and keyboard (private) -------------------------------------------------
  void RightPress(velmo::TShiftState Shift, int X, int Y);
  void MiddlePress(velmo::TShiftState Shift, int X, int Y);
  void LeftPress(velmo::TShiftState Shift, int X, int Y);
  void IdleLeftPress(velmo::TShiftState Shift, int X, int Y);
  // A move drag of the selection begins: its old positions are recorded.
  void StartMoveDrag();
  void SelectingRelease(velmo::TShiftState Shift, int X, int Y);
  // The nearest snap against tracking: tracking wins when its point lies
  // more than 3 pixels from the snap.
  void ArbitrateNearestSnap();
  // The built-in tool's rubber-band entity follows CursorPoint.
  void UpdateToolRubberBand();

  // Enter from the drawing view: typed input for the tool, else the
  // command line's line.
  void EnterFromView();
  void EscapeChain();
  // The command framework runs a command for this canvas.
  bool CommandRunning() const;
  // The built-in tool ends: no tool, no state, "Command:".
  void EndToolByEsc();
  // A press of the left (or right) button sent to the mouse-down handler
  // for a typed point (or Enter).
  void InjectToolPress(bool RightButton);
  // --- Paint side (private) -------------------------------------------------------------
  TCanvasPaintDevice* FPaintDevice = nullptr;
  // The 2-D path of the frame (after the first pass).
  void Paint2D(TCanvasPaintDevice& Device, int Width, int Height);
  // The overlays of the 2-D path in their order.
  void PaintOverlays(TCanvasPaintDevice& Device);
  // The preview colour of the built-in tools.
  TColor ToolPreviewColor() const;
  // The current tool for a rubber band (the canvas's tool switch).
  void SetRubberBandTool(TDrawTool Tool);
  // The entity pass in progress: its render context, view and dot threshold
  // (pixels).
  TCADRenderContext* FPassRC = nullptr;
  TViewportParams FPassView;
  double FPassDotThreshold = 1.5;
};

// --- Mouse and keyboard: process-wide settings and hooks -------------------------------

// ZOOMFACTOR: the wheel's zoom speed, 3..100; 60 while unset (stored 0).
std::int32_t GetZoomFactor();
void SetZoomFactor(std::int32_t Value);
// ZOOMWHEEL: 0 a forward turn zooms in, 1 it zooms out.
std::int32_t GetZoomWheel();
void SetZoomWheel(std::int32_t Value);
// MBUTTONPAN: 1 the middle button pans and its double click zooms to the
// extents; 0 it does nothing.
std::int32_t GetMButtonPan();
void SetMButtonPan(std::int32_t Value);
// The zoom factor of one wheel event: 1.1 to the power ZOOMFACTOR / 60.
double WheelZoomStep();
// UCSSELECTMODE (the UCS icon can be picked and then shows its grips) is
// UcsSelectMode of the process settings (core/ProcessSettings.h), as are the
// three values above.

namespace velmo {
// Set by other modules at start-up; unset they are not called. The
// object-snap shortcut menu at a screen position (main window); the double
// click on a block reference with attributes and on a legend (true: handled).
extern std::function<void(TCADCanvas* Canvas, const TPoint& ScreenPos)> OsnapMenuHook;
extern std::function<bool(TCADCanvas* Canvas, TDrawObject* Insert)> InsertDoubleClickHook;
extern std::function<bool(TCADCanvas* Canvas, TDrawObject* Legend)> LegendDoubleClickHook;

// The quick-properties palette (set by the window that owns it): Show with
// the selection near ScreenPos (screen pixels) and the palette settings, or
// hide it.
struct TQuickPropertiesRequest {
  bool Show = false;
  const TDrawObjectList* Selection = nullptr;
  TPoint ScreenPos{};
  bool FixedPlace = false;       // QPLOCATION not 0
  std::int32_t Quadrant = 0;     // placement beside the cursor
  std::int32_t Distance = 50;    // pixels from the cursor
  bool Collapse = false;
  std::int32_t MinRows = 3;
};
extern std::function<void(TCADCanvas* Canvas, const TQuickPropertiesRequest& Request)> QuickPropertiesHook;

// The native drawing format's writer and reader (set by
// RegisterNativeDrawingFiles of the native format). TCADCanvas::SaveDrawingFile
// and LoadDrawingFile call them; their exceptions pass on.
extern std::function<void(TCADCanvas& Canvas, const std::string& FileName)> NativeFileSaveHook;
extern std::function<void(TCADCanvas& Canvas, const std::string& FileName)> NativeFileLoadHook;
}  // namespace velmo

// Raised by SaveDrawingFile and LoadDrawingFile when no native format is
// registered: "No drawing file format is registered".
class ENoDrawingFormat : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The export hook bracketing every export of a drawing (registered by the
// block commands for reference editing; empty until then): called with
// (canvas, true) before an export, answering whether it prepared the
// canvas, and with (canvas, false) after it.
extern std::function<bool(TCADCanvas* Canvas, bool Begin)> CanvasExportHook;

// Re-evaluates the field codes of a drawing's texts and answers how many
// texts changed. Empty until the field-update module installs itself.
extern std::function<std::int32_t(TCADCanvas* Canvas)> FieldUpdateHook;

// ==== Settings helper: free helpers ============================================
namespace velmo {
// Every linetype name the drawing refers to, each once (ASCII
// case-insensitive, in the order first met), without empty names and
// "Continuous": the layers' linetypes, the entities' of model space and of
// every block definition, then the three of every dimension style. An entity
// or layer with a custom linetype names that one, otherwise the built-in name
// of its kind (none for ByLayer).
std::vector<std::string> CollectReferencedLinetypes(TCADCanvas& Canvas);
}  // namespace velmo
// ==== end of settings helper free helpers =======================================

// --- Paint side: free routines and settings ---------------------------------------------

// Tick spacing (drawing units) for ticks about TargetPixels apart at Scale
// pixels per unit: 1, 2 or 5 times a power of ten; 1 for a scale of 0 or less.
double RulerStep(int TargetPixels, double Scale);
// The name of a snap kind as the snap label shows it ("" for ostNone).
std::string SnapTypeName(TOsnapType Kind);
// Minimum and maximum x and y of world points expressed in Frame (from
// +-1e300).
void UcsBoundsOfPoints(const TUcsFrame& Frame, const TPoint3D* Points, int Count, double& MinX, double& MaxX,
                       double& MinY, double& MaxY);
// The civil display category of an entity: 0 surface, 1 parcel, 2
// alignment, 3 survey point; false for any other entity.
bool CivilDrawCategory(const TDrawObject* Entity, int& Category);

namespace velmo {
// 299 R + 587 G + 114 B > 128000.
bool IsLightBackground(TColor Color);
// The size below which an entity is drawn as a dot, for a frame of
// EntityCount entities: 12 pixels above 200000, 6 above 50000, else 1.5.
double DotThresholdFor(int EntityCount);
// Moves the entities IsWipeout accepts behind the others (both keeping their
// order), unless none or all are such.
void MoveWipeoutsLast(TDrawObjectList& List, const std::function<bool(const TDrawObject*)>& IsWipeout);
// Puts the entities of List (each marked with the query's Stamp) into their
// order in Order, the drawing's entity list.
void RestoreDrawOrder(TDrawObjectList& List, const TDrawObjectList& Order, std::int32_t Stamp);
// Cuts the segment to the rectangle (borders included); false when it
// misses it.
bool ClipSegmentToRect(double& X1, double& Y1, double& X2, double& Y2, double Left, double Top, double Right,
                       double Bottom);
}  // namespace velmo

// --- View side: free routines ----------------------------------------------------------

// The camera target moves to the middle of the drawing (unless Force, a
// target away from the origin that is still near the drawing stays).
void CentreCameraOnExtents(TCADCanvas* Canvas, bool Force);
// The 3-D view window fitted around the drawing as the camera sees it.
void Fit3DViewToExtents(TCADCanvas* Canvas);

namespace velmo {
// Half the spread of the eight corners of Box, relative to Centre, along the
// camera's right (HalfWidth) and up (HalfHeight) vectors.
void CameraSpans(const TCADCamera& Camera, const TBoundingBox& Box, const TPoint3D& Centre, double& HalfWidth,
                 double& HalfHeight);
}  // namespace velmo

// A number with "." as decimal separator, blanks and control characters
// around it allowed.
bool ParseInvariantFloat(std::string_view Text, double& Value);
// Splits at commas: 1 (no comma), 2 or 3 fields; 0 for more than three.
// Fields are not trimmed.
int SplitCoordinateFields(std::string_view Text, std::string& A, std::string& B, std::string& C);
// A typed angle in the context's units, with its base and direction applied
// (not for surveyor's bearings), in radians.
bool ParseAngleInput(std::string_view Text, const TCoordInputContext& Context, double& Radians);
// World frame, decimal degrees counter-clockwise from X.
void InitCoordinateInputContext(TCoordInputContext& Context);
// A typed point: "x,y[,z]", "dist<angle", with "@" relative to LastPoint,
// "#" absolute, "*" in the world frame; "#n" a survey point number. P is the
// origin when the text is not a point.
bool ParseCoordinateText(std::string_view Text, const TPoint3D& LastPoint, bool HasLastPoint, TCADCanvas* Canvas,
                         const TCoordInputContext& Context, TPoint3D& P);
// ParseCoordinateText in the world frame with decimal degrees.
bool ParseWorldCoordinateText(std::string_view Text, const TPoint3D& LastPoint, bool HasLastPoint,
                              TCADCanvas* Canvas, TPoint3D& P);
// Blank-separated tokens; a double quote starts a token that runs to the next
// double quote (blanks included) or the end of the line.
void ParseCommandTokens(std::vector<std::string>& Tokens, std::string_view Line);
