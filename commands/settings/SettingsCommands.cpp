#include "commands/settings/SettingsCommands.h"

#include "commands/framework/CADCommandRegistry.h"
#include "commands/settings/CmdDiagnostics.h"
#include "commands/settings/CmdDrawingSettings.h"
#include "commands/settings/CmdErase.h"
#include "commands/settings/CmdRedefine.h"
#include "commands/settings/CmdScaleList.h"
#include "commands/settings/CmdSetVar.h"
#include "commands/settings/CmdSettings.h"
#include "commands/settings/CmdTrace.h"
#include "commands/settings/CmdUndo.h"

void RegisterSettingsCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows of the commands built so far, in catalogue order;
  // the other rows join in their places as their commands are built.
  Registry.RegisterCommand("MULTIPLE", "", "Utility", "Repeat the next command until Esc", CommandClassOf<TMultipleCmd>());
  Registry.RegisterCommand("LTSCALE", "", "Format", "Set the global linetype scale factor",
                           CommandClassOf<TLtScaleCmd>());
  Registry.RegisterCommand("COLOR", "", "Format", "Set the color of new objects", CommandClassOf<TColorCmd>());
  Registry.RegisterCommand("-COLOR", "", "Format", "Set the color of new objects", CommandClassOf<TColorCmd>());
  Registry.RegisterCommand("LWEIGHT", "", "Format", "Set the lineweight of new objects", CommandClassOf<TLWeightCmd>());
  Registry.RegisterCommand("-LWEIGHT", "", "Format", "Set the lineweight of new objects",
                           CommandClassOf<TLWeightCmd>());
  Registry.RegisterCommand("PTYPE", "", "Format", "Set the point display mode and size", CommandClassOf<TPTypeCmd>());
  Registry.RegisterCommand("FILL", "", "Settings", "Fill solids, wide polylines and hatches (FILLMODE)",
                           CommandClassOf<TFillCmd>());
  Registry.RegisterCommand("QTEXT", "", "Settings", "Show text as its bounding box (QTEXTMODE)",
                           CommandClassOf<TQTextCmd>());
  Registry.RegisterCommand("DRAGMODE", "", "Settings", "How dragged objects are shown", CommandClassOf<TDragModeCmd>());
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
  Registry.RegisterCommand("SETVAR", "SV", "Settings", "Set a system variable", CommandClassOf<TSetVarCmd>());
  Registry.RegisterCommand("UNITS", "", "Settings", "Units wizard", CommandClassOf<TUnitsCmd>());
  Registry.RegisterCommand("LIMITS", "", "Settings", "Set drawing limits", CommandClassOf<TLimitsCmd>());
  Registry.RegisterCommand("ELEV", "", "Settings", "Elevation and thickness of new objects",
                           CommandClassOf<TElevCmd>());
  Registry.RegisterCommand("BASE", "", "Settings", "Insertion base point of this drawing (INSBASE)",
                           CommandClassOf<TBaseCmd>());
  Registry.RegisterCommand("TRACE", "", "Draw", "Wide filled strips along points (TRACEWID)",
                           CommandClassOf<TTraceCmd>());
  Registry.RegisterCommand("UNDEFINE", "", "Utility", "Hide a built-in command name (.NAME still runs it)",
                           CommandClassOf<TUndefineCmd>());
  Registry.RegisterCommand("REDEFINE", "", "Utility", "Restore a command hidden by UNDEFINE",
                           CommandClassOf<TRedefineCmd>());
  Registry.RegisterCommand("REGENAUTO", "", "Settings", "Automatic regeneration ON/OFF (REGENMODE)",
                           CommandClassOf<TRegenAutoCmd>());
  Registry.RegisterCommand("UNDO", "", "Edit", "Undo a number of operations or to a mark", CommandClassOf<TUndoCmd>());
  Registry.RegisterCommand("U", "", "Edit", "Undo the last operation", CommandClassOf<TUCmd>());
  Registry.RegisterCommand("REDO", "", "Edit", "Redo last undone action", CommandClassOf<TRedoCmd>());
  Registry.RegisterCommand("MREDO", "", "Edit", "Redo several undone actions", CommandClassOf<TMRedoCmd>());
  Registry.RegisterCommand("ERASE", "E", "Edit", "Delete selected objects", CommandClassOf<TEraseCmd>());
  Registry.RegisterCommand("OOPS", "", "Edit", "Restore what the last ERASE removed", CommandClassOf<TOopsCmd>());
  Registry.RegisterCommand("SCALELISTEDIT", "SLST", "Settings", "Edit scale list", CommandClassOf<TScaleListCmd>());
  Registry.RegisterCommand("-SCALELISTEDIT", "", "Settings", "Edit the scale list at the command line",
                           CommandClassOf<TDashScaleListCmd>());
  Registry.RegisterCommand("RETAINEDGEOMETRY", "RETAINED", "Settings",
                           "Toggle retained batched-GPU geometry renderer (ON/OFF)",
                           CommandClassOf<TRetainedGeometryCmd>());
  Registry.RegisterCommand("RETAINEDSTATS", "RETSTATS", "Settings",
                           "Print retained-geometry diagnostic counters (last paint + sample colour)",
                           CommandClassOf<TRetainedStatsCmd>());
  Registry.RegisterCommand("RETLOD", "RETAINEDLOD", "Settings",
                           "Print/tune retained-geometry LOD (RETLOD, RETLOD FACE|DENSITY|PTSIZE <n>)",
                           CommandClassOf<TRetainedLODCmd>());
  Registry.RegisterCommand("ADDSAMPLEENTITIES", "", "Test", "Add one of every entity type",
                           CommandClassOf<TAddSampleEntitiesCmd>());
  Registry.RegisterCommand("ADDTUNNELSECTION", "", "Test", "Add sample tunnel section",
                           CommandClassOf<TAddTunnelSectionCmd>());
  Registry.RegisterCommand("ADDREALTUNNELSECTION", "", "Test", "Add a real tunnel section of a tunnel authority",
                           CommandClassOf<TAddRealTunnelSectionCmd>());
}
