// RegisterCommandFamilies: the one place that knows every command family.
// The command framework declares it (commands/framework/
// CADCommandLineIntegration.h) and calls it for each new command-line wiring;
// the families sit beside the framework and include it, so the list lives
// here, above both.
#include <vector>

#include "commands/draw/DrawCommands.h"
#include "commands/file/CmdClipboard.h"
#include "commands/file/CmdFile.h"
#include "commands/file/CmdScript.h"
#include "commands/format/FormatCommands.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/CmdModify2.h"
#include "commands/query/CmdBoundary.h"
#include "commands/query/CmdQuery.h"
#include "commands/settings/CmdAnnoScale.h"
#include "commands/settings/SettingsCommands.h"
#include "commands/utility/CmdLayerTools.h"
#include "commands/utility/CmdProps.h"
#include "commands/utility/CmdStretch.h"
#include "commands/view/ViewCommands.h"
#include "core/DebugLog.h"

namespace {

using TRegisterProc = void (*)(TCADCommandRegistry& Registry);

// One logged group of command families.
struct TFamilyGroup {
  const char* LogFormat;  // nullptr: not logged
  std::vector<TRegisterProc> Procedures;
};

// The command families in the one order of the program. A family joins its
// group (in the position given in the comment) when it is built:
//   Query:        RegisterQueryCommands (BOUNDARY joins with RegisterBoundaryCommands)
//   View:         RegisterViewCommands (which calls RegisterUcsCommands)
//   Settings:     RegisterSettingsCommands
//   (not logged)  RegisterAnnoScaleCommands
//   Draw:         RegisterDrawCommands
//   Edit:         RegisterEditCommands
//   Modify2:      RegisterModify2Commands
//   Dimension:    RegisterDimensionCommands
//   Block:        RegisterBlockCommands, RegisterImageCorrelateCommands, RegisterPDFImportCommands
//   Layout:       RegisterLayoutCommands
//   Plot:         RegisterPlotCommands
//   Civil:        RegisterCivilCommands, RegisterPointTableCommands
//   TunnelSection: RegisterTunnelSectionCommands
//   PCSection:    RegisterPCSectionCommands
//   Transform:    RegisterTransformCommands
//   Map:          RegisterMapCommands
//   Convert:      RegisterConvertCommands
//   PointCloud:   RegisterPointCloudCommands, RegisterDroneSurveyCommands
//   (not logged)  RegisterFileCommands, RegisterClipboardCommands, RegisterFormatCommands,
//                 RegisterScriptCommands, RegisterPythonCommands, RegisterPascalCommands,
//                 RegisterQuillCommands
//   SuperTools:   RegisterSuperToolsCommands, RegisterPropsCommands, RegisterStretchCommands,
//                 RegisterOverkillCommands, RegisterDrawingUtilsCommands
std::vector<TFamilyGroup> FamilyGroups() {
  return {
      {"Query: %d commands", {RegisterQueryCommands, velmo::RegisterBoundaryCommands}},
      {"View: %d commands", {RegisterViewCommands}},
      {"Settings: %d commands", {RegisterSettingsCommands}},
      {nullptr, {RegisterAnnoScaleCommands}},
      {"Draw: %d commands", {RegisterDrawCommands}},
      {"Edit: %d commands", {RegisterEditCommands}},
      {"Modify2: %d commands", {RegisterModify2Commands}},
      {"Dimension: %d commands", {}},
      {"Block: %d commands", {}},
      {"Layout: %d commands", {}},
      {"Plot: %d commands", {}},
      {"Civil: %d commands", {}},
      {"TunnelSection: %d commands", {}},
      {"PCSection: %d commands", {}},
      {"Transform: %d commands", {}},
      {"Map: %d commands", {}},
      {"Convert: %d commands", {}},
      {"PointCloud: %d commands", {}},
      {nullptr, {RegisterFileCommands, RegisterClipboardCommands, RegisterFormatCommands, RegisterScriptCommands}},
      {"SuperTools: %d commands", {RegisterSuperToolsCommands, RegisterPropsCommands, RegisterStretchCommands}},
  };
}

}  // namespace

void RegisterCommandFamilies(TCADCommandRegistry& Registry) {
  for (const TFamilyGroup& group : FamilyGroups()) {
    const int before = Registry.CommandCount();
    for (TRegisterProc proc : group.Procedures) proc(Registry);
    if (group.LogFormat != nullptr && !group.Procedures.empty())
      DebugLogFmt("Commands", group.LogFormat, Registry.CommandCount() - before);
  }
  DebugLogFmt("Commands", "Total: %d commands registered", Registry.CommandCount());
}

