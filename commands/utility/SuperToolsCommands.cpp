// RegisterSuperToolsCommands: the layer tools of the Super Tools family, in
// the family's order. The polyline, best-fit and grid commands (before LAYON)
// and LAYERSTATE, -LAYERSTATE, LAYERSTATESAVE, LAYWALK and LAYTRANS (between
// LAYERPMODE and COPYTOLAYER) take their places when they are built.
#include "commands/framework/CADCommandRegistry.h"
#include "commands/utility/CmdLayerTools.h"

void RegisterSuperToolsCommands(TCADCommandRegistry& Registry) {
  struct TRow {
    const char* Name;
    const char* Description;
    TCADCommandClass Class;
  };
  const TRow rows[] = {
      {"LAYON", "Turn every layer on", CommandClassOf<TLayOnCmd>()},
      {"LAYISO", "Turn every layer off except the layers of the selected objects", CommandClassOf<TLayIsoCmd>()},
      {"LAYISOCUR", "Turn every layer off except the current layer", CommandClassOf<TLayIsoCurCmd>()},
      {"LAYOFF", "Turn off the layer of a clicked object", CommandClassOf<TLayOffCmd>()},
      {"LAYDEL", "Delete a layer and the objects on it", CommandClassOf<TLayDelCmd>()},
      {"-LAYDEL", "Delete layers and their objects (command line)", CommandClassOf<TDashLayDelCmd>()},
      {"LAYSEL", "Select every object on a layer", CommandClassOf<TLaySelCmd>()},
      {"LAYFRZ", "Freeze the layer of selected objects", CommandClassOf<TLayFrzCmd>()},
      {"LAYTHW", "Thaw every layer", CommandClassOf<TLayThwCmd>()},
      {"LAYLCK", "Lock the layer of a selected object", CommandClassOf<TLayLckCmd>()},
      {"LAYULK", "Unlock the layer of a selected object", CommandClassOf<TLayUlkCmd>()},
      {"LAYUNISO", "Restore the layers LAYISO hid or locked", CommandClassOf<TLayUnisoCmd>()},
      {"LAYMCH", "Move objects to the layer of a selected object", CommandClassOf<TLayMchCmd>()},
      {"-LAYMCH", "Move objects to the layer of a selected object or a typed layer", CommandClassOf<TLayMchCmd>()},
      {"LAYMCUR", "Make the layer of a selected object current", CommandClassOf<TLayMcurCmd>()},
      {"LAYCUR", "Move selected objects to the current layer", CommandClassOf<TLayCurCmd>()},
      {"LAYERP", "Undo the last change to layer settings", CommandClassOf<TLayerPCmd>()},
      {"LAYERPMODE", "Turn the tracking of layer changes for LAYERP on or off", CommandClassOf<TLayerPModeCmd>()},
      {"COPYTOLAYER", "Copy objects to another layer", CommandClassOf<TCopyToLayerCmd>()},
      {"-COPYTOLAYER", "Copy objects to a typed layer", CommandClassOf<TDashCopyToLayerCmd>()},
      {"LAYMRG", "Merge layers into a target layer and delete them", CommandClassOf<TLayMrgCmd>()},
      {"-LAYMRG", "Merge layers into a target layer and delete them", CommandClassOf<TLayMrgCmd>()},
  };
  for (const TRow& row : rows) Registry.RegisterCommand(row.Name, "", "Format", row.Description, row.Class);
}
