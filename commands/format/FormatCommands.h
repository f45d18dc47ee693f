// The format family of the command line: the one-step commands (LAYER and
// LINETYPE open their windows, MAKELAYER, CURRENTLAYER, and STYLE, DIMSTYLE,
// POINTSTYLE, PLOTSTYLE and PROPERTIES, which ask the host for a dialog or
// panel) and the registration of the whole family, -LAYER, -LINETYPE and
// RENAME included.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/framework/CADCommand.h"

class TCADCanvas;
class TCADCommandRegistry;

// RENAME/-RENAME, LAYER, MAKELAYER, CURRENTLAYER, -LAYER, LINETYPE,
// -LINETYPE, STYLE, DIMSTYLE, POINTSTYLE, PLOTSTYLE, PROPERTIES in this order.
void RegisterFormatCommands(TCADCommandRegistry& Registry);

namespace velmo {
// The layer and linetype windows, set by their modules at start-up; unset,
// LAYER and LINETYPE say that the dialog is not available.
extern std::function<void(TCADCanvas* Canvas)> ShowLayersFormProc;
extern std::function<void(TCADCanvas* Canvas)> ShowLinetypesFormProc;
}  // namespace velmo

// The colour of MAKELAYER's second argument: an index 1-255 or one of the
// names RED .. WHITE and BLACK (index 7); anything else is white with
// Unrecognised set.
std::int32_t ParseMakeLayerColor(const std::string& Text, bool& Unrecognised);

class TLayersCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TLinetypesCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TMakeLayerCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TCurrentLayerCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TTextStyleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TDimStyleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TPointStyleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TPlotStyleCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TPropertiesCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};
