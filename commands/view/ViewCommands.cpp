#include "commands/view/ViewCommands.h"

#include "commands/framework/CADCommandRegistry.h"
#include "commands/view/CmdZoom.h"

void RegisterViewCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows of the commands built so far, in catalogue order;
  // the orientation, named-view and isolation rows (and the UCS commands'
  // registration between OBJVIEW and VPOINT) join in their places as those
  // commands are built.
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
}
