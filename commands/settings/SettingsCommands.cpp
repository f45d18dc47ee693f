#include "commands/settings/SettingsCommands.h"

#include "commands/framework/CADCommandRegistry.h"
#include "commands/settings/CmdErase.h"
#include "commands/settings/CmdSettings.h"
#include "commands/settings/CmdUndo.h"

void RegisterSettingsCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows of the commands built so far, in catalogue order;
  // the other rows join in their places as their commands are built.
  Registry.RegisterCommand("APERTURE", "", "Settings", "Set the object snap target size", CommandClassOf<TApertureCmd>());
  Registry.RegisterCommand("ORTHO", "", "Settings", "Ortho mode ON/OFF (F8)", CommandClassOf<TOrthoCmd>());
  Registry.RegisterCommand("SNAP", "", "Settings", "Snap spacing or ON/OFF/Aspect/Style/Type (F9)",
                           CommandClassOf<TSnapCmd>());
  Registry.RegisterCommand("ISODRAFT", "", "Settings", "Isometric drafting on in a plane, or off (Orthographic)",
                           CommandClassOf<TIsoDraftCmd>());
  Registry.RegisterCommand("ISOPLANE", "", "Settings", "Current isometric plane Left/Top/Right (F5, Ctrl+E)",
                           CommandClassOf<TIsoPlaneCmd>());
  Registry.RegisterCommand("DSETTINGS", "DDRMODES", "Settings",
                           "Drafting Settings: snap, grid, polar tracking, object snap, dynamic input",
                           CommandClassOf<TDSettingsCmd>());
  Registry.RegisterCommand("OSNAP", "OS,DDOSNAP", "Settings", "Drafting Settings on the Object Snap tab",
                           CommandClassOf<TOsnapSettingsCmd>());
  Registry.RegisterCommand("GRIDTEXT", "", "Settings", "Toggle grid coordinate labels", CommandClassOf<TGridTextCmd>());
  Registry.RegisterCommand("GRID", "", "Settings", "Set grid spacing or ON/OFF (F7)", CommandClassOf<TGridCmd>());
  Registry.RegisterCommand("GRIDMAJOR", "", "Settings", "Set major grid interval", CommandClassOf<TGridMajorCmd>());
  Registry.RegisterCommand("GRIPSIZE", "", "Settings", "Set grip size (1-20)", CommandClassOf<TGripSizeCmd>());
  Registry.RegisterCommand("-OSNAP", "", "Settings", "Set running object snaps by name", CommandClassOf<TDashOsnapCmd>());
  Registry.RegisterCommand("UNDO", "", "Edit", "Undo a number of operations or to a mark", CommandClassOf<TUndoCmd>());
  Registry.RegisterCommand("U", "", "Edit", "Undo the last operation", CommandClassOf<TUCmd>());
  Registry.RegisterCommand("REDO", "", "Edit", "Redo last undone action", CommandClassOf<TRedoCmd>());
  Registry.RegisterCommand("MREDO", "", "Edit", "Redo several undone actions", CommandClassOf<TMRedoCmd>());
  Registry.RegisterCommand("ERASE", "E", "Edit", "Delete selected objects", CommandClassOf<TEraseCmd>());
  Registry.RegisterCommand("OOPS", "", "Edit", "Restore what the last ERASE removed", CommandClassOf<TOopsCmd>());
}
