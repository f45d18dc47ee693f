// The settings commands' registration procedure.
#pragma once

class TCADCommandRegistry;

// Enters the settings, utility and host-window commands into a registry, in
// the order of the command catalogue.
void RegisterSettingsCommands(TCADCommandRegistry& Registry);
