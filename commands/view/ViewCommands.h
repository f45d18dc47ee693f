// The view commands' registration procedure.
#pragma once

class TCADCommandRegistry;

// Enters the view commands into a registry, in the order of the command
// catalogue.
void RegisterViewCommands(TCADCommandRegistry& Registry);
