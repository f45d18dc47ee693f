// TCommandCanvasBridge: what the command registry uses of its canvas.
//
// The registry mirrors a command's input state into the canvas (point and
// selection prompts, rubber band, tracking base, base value, typed pick,
// forced pick), reads typed coordinates through it, runs object-snap
// overrides and special snaps on it, and picks and window-selects through
// it. Every such use goes through this one class, so the registry has a
// single seam to the canvas.
//
// Where the canvas has the operation, the bridge calls it. Where the canvas
// does not have it yet, the bridge either keeps the state itself (state the
// canvas will own: prompt flags, rubber band, override state) or is a
// marked wait: it does nothing and answers "nothing there". The waits are
// listed by BridgeWaits(); each is marked WAITING. Tests derive from the
// bridge to stand in for the waits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasEvents.h"
#include "core/Geometry.h"
#include "render/GeometryStyle.h"

class TCADCanvas;
class TDrawObject;

namespace velmo {

class TCommandCanvasBridge {
 public:
  explicit TCommandCanvasBridge(TCADCanvas* ACanvas);
  virtual ~TCommandCanvasBridge();
  TCommandCanvasBridge(const TCommandCanvasBridge&) = delete;
  TCommandCanvasBridge& operator=(const TCommandCanvasBridge&) = delete;

  TCADCanvas* Canvas() const { return FCanvas; }
  // The canvas goes away (its wiring was disconnected): its mouse events
  // and request flags are released (with a running command's pick filter
  // and selection area), and every operation then works on no canvas.
  void DetachCanvas();

  // --- Point state (the canvas's; kept here while there is no canvas) -------------
  // Base of relative input and of the rubber band.
  TPoint3D LastPoint() const;
  bool LastPointValid() const;
  virtual void SetLastPoint(const TPoint3D& P);
  // The cursor's (snapped) world point.
  TPoint3D CursorPoint() const;
  void SetCursorPoint(const TPoint3D& P);

  // --- Coordinates --------------------------------------------------------------------
  // A typed point in the canvas's UCS and angle conventions, relative to the
  // last point (the canvas's coordinate reader; in the world frame without a
  // canvas).
  virtual bool ParseCoordinateText(const std::string& Text, TPoint3D& P);
  // The screen position of a world point in the canvas's view ((0, 0)
  // without a canvas).
  virtual TPoint WorldToScreen(const TPoint3D& P);
  // The canvas's deferred perpendicular/tangent first point solved for
  // Cursor (P := Cursor and false when there is none, or no canvas).
  virtual bool ApplyTracking(const TPoint3D& Cursor, TPoint3D& P);
  // A deferred first point is in use on the canvas.
  virtual bool TrackingOn();

  // --- Built-in drawing tools ------------------------------------------------------
  // A built-in tool of the canvas runs (not a command's rubber band).
  bool ToolRunning() const;
  // A typed coordinate for the running built-in tool; False when no tool
  // takes it.
  virtual bool EnterTypedPoint(const std::string& Text);
  // Enter for the running built-in tool.
  virtual void EnterToTool();
  // Ends the running tool (until the canvas switches tools itself: the
  // tool and its rubber band are dropped and the view repainted).
  virtual void EndTool();
  // WAITING (built-in tool switching): the canvas's SetCurrentTool, which
  // makes a built-in tool current with its banner and first prompt, and its
  // StartWipeoutTool. False meanwhile: no tool was switched on.
  virtual bool SetCurrentTool(TDrawTool Tool);
  virtual bool StartWipeoutTool();

  // --- Object-snap overrides and special snaps ---------------------------------
  // The canvas's one-shot override and special snaps; the bridge mirrors
  // their state (also without a canvas). Types empty with Mode3D < 0
  // switches snapping off for one pick; the canvas reports Echo on the
  // command line (colour 0).
  virtual void SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Echo);
  virtual void RestoreOsnapOverride();
  // 1 temporary track point, 2 from, 3 midpoint of two points, 4-9 point
  // filters .X .Y .Z .XY .XZ .YZ.
  virtual void StartSpecialSnap(int Mode);
  virtual void CancelSpecialSnap();
  // A typed point given to the canvas's pending special snap as its click:
  // true with P the point to use now (P unchanged when none is pending),
  // false when the point only advanced the special snap.
  virtual bool TypedPointForSpecialSnap(TPoint3D& P);
  bool OsnapOverrideActive = false;
  TOsnapTypes OsnapOverrideTypes;
  int SpecialSnapMode = 0;

  // --- Prompt state mirrored from the running command --------------------------
  // The point and object requests and the tracking base are mirrored into
  // the canvas (WaitingForPoint, WaitingForSelection, CommandBasePoint);
  // WAITING (canvas point-prompt state): the rubber band and the base value
  // are kept here meanwhile.
  bool PointPrompt = false;
  bool SelectionPrompt = false;
  // SelectionPrompt and the canvas's WaitingForSelection.
  virtual void SetSelectionPromptState(bool On);
  bool RubberBandOn = false;
  TPoint3D RubberBandFrom{};
  bool TrackingBaseValid = false;
  TPoint3D TrackingBase{};
  bool BaseValueOn = false;
  double BaseValue = 0.0;
  bool ContextMenuSuppressed = false;
  // The canvas's typed-pick flag: the current pick comes from typed text.
  bool TypedPick() const;
  void SetTypedPick(bool On);
  // The canvas's forced-pick entity, set while a handle pick runs.
  TDrawObject* ForcedPick() const;
  void SetForcedPick(TDrawObject* Entity);
  virtual void SetRubberBandFrom(bool On, const TPoint3D& P);
  virtual void SetPointPromptState(bool APointPrompt, bool HasBase, const TPoint3D& Base);
  virtual void SetBaseValue(bool On, double Value);
  // The canvas's pick filter: removed; True when it refuses Entity (the
  // canvas then shows its message in red). No filter without a canvas.
  virtual void ClearPickFilter();
  virtual bool RejectByPickFilter(TDrawObject* Entity);
  // The canvas's drag preview on request (DRAGMODE 1); False when it does
  // not take the request or without a canvas.
  virtual bool RequestDragPreview();
  // The canvas's UCS-definition preview ends.
  virtual void ClearUcsPreview();
  virtual void SuppressContextMenu();

  // --- Command previews ----------------------------------------------------------------
  // The canvas's command previews (its rubber band, temporary entity and
  // polar-base flag); without a canvas the bridge keeps the kind, the
  // callback and the temporary entity itself. The paint draws what
  // RubberBandPreview gives. The callback's entity stays the command's.
  // Owner (the command, may be nullptr) is remembered so that a command
  // ending late removes only its own preview, never a newer command's.
  using TRubberBandCallback = std::function<TDrawObject*(const TPoint3D& Cursor)>;
  virtual void StartRubberBand(TDrawTool Kind, TRubberBandCallback Callback, const void* Owner = nullptr);
  // Removes the preview (nothing when Owner is given and another owner's
  // preview is installed); the deferred perpendicular/tangent state is
  // switched off and dropped; when it was active the current tool becomes
  // none.
  virtual void StopRubberBand(const void* Owner = nullptr);
  // Installed, and the canvas still shows its tool in the drawing state.
  virtual bool RubberBandActive() const;
  TDrawTool RubberBandKind() const;
  // The callback's entity for the cursor point; nullptr without one.
  TDrawObject* RubberBandPreview(const TPoint3D& Cursor) const;
  // The canvas's temporary entity (owned by the canvas; nullptr clears it).
  virtual void SetTempObject(std::unique_ptr<TDrawObject> Entity);
  TDrawObject* TempObject() const;
  // The polar and ortho base comes from the temporary entity's vertices.
  virtual void SetPolarBaseFlag(bool On);
  bool PolarBaseFlag() const;
  // The canvas's deferred perpendicular/tangent first point: allowed while
  // the first point is awaited, taken when that point is clicked on a
  // pending snap (Acquire answers whether it was), dropped by Clear.
  virtual void SetTrackingEnabled(bool On);
  bool TrackingEnabled() const { return FTrackingEnabled; }
  virtual bool AcquireTrackingPoint();
  virtual void ClearTracking();
  // The direction of the command's last segment (radians) for relative
  // polar angles; kept here and given to the canvas.
  virtual void SetLastSegmentAngle(bool Known, double Angle);
  bool LastSegmentAngleKnown = false;
  double LastSegmentAngle = 0.0;
  // The canvas's rubber window from a fixed screen corner to the pointer.
  virtual void BeginRubberWindow(const TPoint& ScreenCorner);
  virtual void EndRubberWindow();
  bool RubberWindowOn = false;
  TPoint RubberWindowCorner{};
  // The canvas's overlay drawing, for overlay handlers: a box between two
  // screen points (fill alpha 0: outline only) and a rubber line.
  virtual void DrawSelectionBox(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                                bool Dashed, std::uint8_t FillAlpha);
  virtual void DrawRubberLine(const TPoint& P1, const TPoint& P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                              bool Dotted);
  // A command's pick: the canvas's PickObjectAt with a class list (Accept
  // tells the classes; nullptr: any), nullptr without a canvas.
  using TPickClassTest = std::function<bool(const TDrawObject* Entity)>;
  virtual TDrawObject* PickObjectOfClasses(const TPoint& ScreenPt, int Aperture, const TPickClassTest& Accept);

  // --- Selection preview ------------------------------------------------------------
  // The area an object prompt is collecting, shown by the canvas with the
  // entities it would select (the canvas's selection window): screen
  // points, Kind 0 window, 1 crossing, 2 fence, Rectangle when the two
  // points are a rectangle's corners. Nothing without a canvas.
  virtual void SetSelectionPreview(const std::vector<TPoint>& ScreenPts, int LastIndex, int Kind, bool Rectangle);
  virtual void ClearSelectionPreview();

  // --- Picking and selection (the canvas's; nothing without one) ----------------------
  // The first pick candidate within Aperture pixels of the screen point (no
  // class list, filter or pick filter); nullptr when none.
  virtual TDrawObject* PickOtherObjectAt(const TPoint& ScreenPt, int Aperture);
  // Selects (Remove: deselects) the entities whose bounds lie inside
  // (window) or meet (crossing) the screen rectangle. Adding follows the
  // canvas's PICKADD rule as a click does; Remove removes under any PICKADD.
  virtual void SelectInRect(const TPoint& TopLeft, const TPoint& BottomRight, bool Crossing, bool Remove);
  // Kind 0 window polygon, 1 crossing polygon, 2 fence (points in drawing
  // coordinates); fewer than two points do nothing.
  virtual void SelectByPolygon(const std::vector<TPoint3D>& Pts, int Kind, bool Remove);
  // The canvas's test: assigned, its layer (if any) on, thawed and
  // unlocked, and the entity neither hidden nor switched off.
  virtual bool IsObjectPickable(TDrawObject* Entity);
  // The member handles of a named group of the drawing's group list.
  virtual bool FindGroup(const std::string& Name, std::vector<std::string>& Handles);
  // The canvas's PICKFIRST (1 without a canvas).
  virtual int PickFirst();
  bool RemoveMode() const;
  void SetRemoveMode(bool On);

  // --- Mouse hooks ----------------------------------------------------------------------
  // While a command runs, the registry's handlers take the canvas's mouse
  // presses and moves (X, Y client pixels; the cursor point is CursorPoint):
  // installing them hooks the canvas's OnMouseDown and OnMouseMove, which
  // call MouseDown and MouseMove here.
  using TMouseDownHook = std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)>;
  using TMouseMoveHook = std::function<void(TShiftState Shift, int X, int Y)>;
  virtual void InstallMouseHooks(TMouseDownHook Down, TMouseMoveHook Move);
  virtual void RemoveMouseHooks();
  bool MouseHooksInstalled() const { return static_cast<bool>(DownHook); }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);

  // The operations above that wait for the canvas, by name.
  static std::vector<std::string> BridgeWaits();

 private:
  TCADCanvas* FCanvas;
  // The point state while there is no canvas.
  TPoint3D FLastPoint{};
  bool FLastPointValid = false;
  TPoint3D FCursorPoint{};
  bool FTypedPick = false;
  TDrawObject* FForcedPick = nullptr;
  TMouseDownHook DownHook;
  TMouseMoveHook MoveHook;
  const void* FRubberBandOwner = nullptr;
  // Without a canvas.
  TDrawTool FRubberBandKind = dtNone;
  TRubberBandCallback FRubberBandCallback;
  bool FPolarBaseFlag = false;
  std::unique_ptr<TDrawObject> FTempObject;
  bool FTrackingEnabled = false;
};

}  // namespace velmo
