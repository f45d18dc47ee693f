#include "commands/view/ViewCommands.h"

#include "commands/framework/CADCommandRegistry.h"
#include "commands/view/CmdIsolate.h"
#include "commands/view/CmdNamedView.h"
#include "commands/view/CmdViewOrient.h"
#include "commands/view/CmdZoom.h"

void RegisterViewCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows in catalogue order; the UCS commands register
  // themselves between OBJVIEW and VPOINT once they are built.
  Registry.RegisterCommand("ZOOM", "", "View",
                           "Zoom: window, scale (nX/nXP), All/Center/Extents/Previous/Scale/Window/Object, real time",
                           CommandClassOf<TZoomCmd>());
  Registry.RegisterCommand("ZE", "", "View", "Zoom to extents", CommandClassOf<TZoomExtentsCmd>());
  Registry.RegisterCommand("ZW", "", "View", "Zoom window", CommandClassOf<TZoomWindowCmd>());
  Registry.RegisterCommand("ZI", "", "View", "Zoom in", CommandClassOf<TZoomInCmd>());
  Registry.RegisterCommand("ZO", "", "View", "Zoom out", CommandClassOf<TZoomOutCmd>());
  Registry.RegisterCommand("PAN", "", "View", "Pan the view (middle mouse)", CommandClassOf<TPanCmd>());
  Registry.RegisterCommand("REGEN", "RE", "View", "Regenerate the display", CommandClassOf<TRegenCmd>());
  Registry.RegisterCommand("REGENALL", "REA", "View", "Regenerate all viewports", CommandClassOf<TRegenCmd>());
  Registry.RegisterCommand("REDRAW", "R", "View", "Refresh the display", CommandClassOf<TRedrawCmd>());
  Registry.RegisterCommand("REDRAWALL", "RA", "View", "Refresh all viewports", CommandClassOf<TRedrawCmd>());
  Registry.RegisterCommand("UCSICON", "", "View", "Toggle UCS icon visibility/position", CommandClassOf<TUcsIconCmd>());
  Registry.RegisterCommand("3DORBIT", "ORBIT", "View", "3D orbit view", CommandClassOf<TOrbitCmd>());
  Registry.RegisterCommand("OBJVIEW", "OBJECTVIEWER", "View", "Open selected objects in the 3D Object Viewer",
                           CommandClassOf<TObjViewCmd>());
  Registry.RegisterCommand("VPOINT", "VP", "View", "Set viewpoint preset", CommandClassOf<TVPointCmd>());
  Registry.RegisterCommand("-VPOINT", "", "View", "View direction from a view point or two angles",
                           CommandClassOf<TDashVPointCmd>());
  Registry.RegisterCommand("VIEWTWIST", "VT", "View", "Set 2D view rotation angle", CommandClassOf<TViewTwistCmd>());
  Registry.RegisterCommand("ALIGNVIEW", "ALV", "View", "Align view to two picked points",
                           CommandClassOf<TAlignViewCmd>());
  Registry.RegisterCommand("ZOOMOBJECT", "", "View", "Zoom to a picked object", CommandClassOf<TZoomObjectCmd>());
  Registry.RegisterCommand("-VIEW", "", "View", "Named views: ?/Delete/Orthographic/Restore/Save/sEttings/Window",
                           CommandClassOf<TViewCmd>());
  Registry.RegisterCommand("VIEW", "", "View", "Named views at the command line (the -VIEW prompts)",
                           CommandClassOf<TViewCmd>());
  Registry.RegisterCommand("NEWVIEW", "", "View", "Save the current view by name", CommandClassOf<TNewViewCmd>());
  Registry.RegisterCommand("VIEWGO", "", "View", "Restore a named view", CommandClassOf<TViewGoCmd>());
  Registry.RegisterCommand("ISOLATEOBJECTS", "", "View", "Hide every object but the selected ones (this session only)",
                           CommandClassOf<TIsolateObjectsCmd>());
  Registry.RegisterCommand("HIDEOBJECTS", "", "View", "Hide the selected objects (this session only)",
                           CommandClassOf<THideObjectsCmd>());
  Registry.RegisterCommand("UNISOLATEOBJECTS", "", "View", "Show the objects ISOLATEOBJECTS / HIDEOBJECTS hid",
                           CommandClassOf<TUnisolateObjectsCmd>());
  Registry.RegisterCommand("VIEWRES", "", "View", "Circle zoom percent (stored in the drawing)",
                           CommandClassOf<TViewResCmd>());
  Registry.RegisterCommand("VIEWBACK", "", "View", "Go back to the previous view", CommandClassOf<TViewBackCmd>());
  Registry.RegisterCommand("VIEWFORWARD", "", "View", "Go forward again after VIEWBACK / ZOOM Previous",
                           CommandClassOf<TViewForwardCmd>());
}
