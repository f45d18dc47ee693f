#include "commands/settings/SettingsCommands.h"

#include "commands/framework/CADCommandRegistry.h"
#include "commands/settings/CmdErase.h"
#include "commands/settings/CmdUndo.h"

void RegisterSettingsCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows of the commands built so far, in catalogue order;
  // the other rows join in their places as their commands are built.
  Registry.RegisterCommand("UNDO", "", "Edit", "Undo a number of operations or to a mark", CommandClassOf<TUndoCmd>());
  Registry.RegisterCommand("U", "", "Edit", "Undo the last operation", CommandClassOf<TUCmd>());
  Registry.RegisterCommand("REDO", "", "Edit", "Redo last undone action", CommandClassOf<TRedoCmd>());
  Registry.RegisterCommand("MREDO", "", "Edit", "Redo several undone actions", CommandClassOf<TMRedoCmd>());
  Registry.RegisterCommand("ERASE", "E", "Edit", "Delete selected objects", CommandClassOf<TEraseCmd>());
  Registry.RegisterCommand("OOPS", "", "Edit", "Restore what the last ERASE removed", CommandClassOf<TOopsCmd>());
}
