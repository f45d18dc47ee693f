#include "commands/draw/CmdToolLaunch.h"

#include "commands/draw/DrawCommands.h"

void TToolLaunchCmd::Execute(const std::string& /*Args*/) {
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  if (bridge != nullptr && bridge->SetCurrentTool(ToolKind())) {
    FinishKeepPrompt();
    return;
  }
  Message(std::string(CommandName()) + " is not available here.", clCmdError);
  EndCommand();
}
