// The layer tools: isolation (LAYISO, LAYUNISO, LAYISOCUR, LAYON), one flag
// by pointing at an object (LAYOFF, LAYFRZ, LAYLCK, LAYULK) and LAYTHW,
// deletion and selection (LAYDEL, -LAYDEL, LAYSEL), current layer and
// matching (LAYMCUR, LAYMCH, -LAYMCH, LAYCUR), COPYTOLAYER, LAYMRG, and the
// layer history (LAYERP, LAYERPMODE).
//
// Every run that changes layers is one undo step built from the records of
// LayerUndo.h, through the shared operations of LayerOps.h. What LAYISO did
// is kept per drawing in a TLayIsoState component of the canvas; the
// settings of LAYISO, LAYOFF and LAYFRZ are program-wide values
// (ProcessSettings().LayerTools), never saved.
//
// Implementation files: CmdLayerIso.cpp (isolation, off, freeze, thaw,
// lock), CmdLayerDelete.cpp (delete, select, merge), CmdLayerMatch.cpp
// (current layer, matching, copy to layer), CmdLayerPrev.cpp (LAYERP,
// LAYERPMODE) and SuperToolsCommands.cpp (the registration).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "commands/utility/LayerUndo.h"

class TCADCommandRegistry;
class TLayer;

// Registers the layer tools in the order of the Super Tools family (the
// polyline, best-fit, grid and layer-state commands of the family join it
// with their own issues).
void RegisterSuperToolsCommands(TCADCommandRegistry& Registry);

// Command-line colours of the layer tools.
inline constexpr TColor clLayerRed = 255;
inline constexpr TColor clLayerGreen = 32768;
inline constexpr TColor clLayerBlack = 0;
inline constexpr TColor clLayerOrange = 0x60C0;
inline constexpr TColor clLayerDefault = 0x20000000;

// ===========================================================================
// Isolation
// ===========================================================================

// What LAYISO changed in one drawing, for LAYUNISO.
class TLayIsoState : public TCanvasComponent {
 public:
  bool Active = false;
  std::vector<std::string> LayerNames;
  std::vector<bool> OnBefore;
  std::vector<bool> LockedBefore;
  std::vector<bool> OnAfter;
  std::vector<bool> LockedAfter;
};
TLayIsoState* FindLayIsoState(TCADCanvas* Canvas, bool CreateIfMissing);

// The LAYISO settings the layer manager shows and edits too.
void GetLayIsoSettings(bool& LockAndFade, int& FadeValue, bool& VpFreeze);
// FadeValue clamped to 0..90.
void SetLayIsoSettings(bool LockAndFade, int FadeValue, bool VpFreeze);

class TLayOnCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TLayIsoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int State = 0;  // 0 main prompt, 1 setting, 2 viewports, 3 fade value
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;

 private:
  void ShowSetting();
  void MainPrompt();
  void SettingsPrompt();
  void ViewportPrompt();
  void FadePrompt();
  void Isolate();
};

class TLayIsoCurCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TLayUnisoCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

// ===========================================================================
// Off, freeze, thaw, lock
// ===========================================================================

// LAYOFF; LAYFRZ is the same with IsFreeze.
class TLayOffCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::unique_ptr<TLayerStateUndo> Undo;  // open from Execute to the end
  std::vector<TLayer*> Changed;           // layers changed in this run
  TLayer* Pending = nullptr;              // the current layer awaiting Yes/No
  int State = 0;  // 0 main, 1 confirm current, 2 setting type, 3 viewports, 4 nesting

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  virtual bool IsFreeze() const { return false; }

 private:
  void MainPrompt();
  void SettingTypePrompt();
  void ViewportPrompt();
  void NestingPrompt();
  void ChangeLayer(TLayer* Layer);
  void End();
};

class TLayFrzCmd : public TLayOffCmd {
 public:
  using TLayOffCmd::TLayOffCmd;
  bool IsFreeze() const override { return true; }
};

class TLayThwCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

// LAYLCK; LAYULK is the same with IsLock false.
class TLayLckCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  virtual bool IsLock() const { return true; }

 private:
  void ShowPrompt();
};

class TLayUlkCmd : public TLayLckCmd {
 public:
  using TLayLckCmd::TLayLckCmd;
  bool IsLock() const override { return false; }
};

// ===========================================================================
// Delete, select, merge
// ===========================================================================

class TLayDelCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int State = 0;  // 0 choosing, 1 confirming
  std::string LayerName;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void ChoosingPrompt();
  void Confirm(TLayer* Layer);
  void Delete();
};

class TDashLayDelCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int Step = 0;                     // 0 by object, 1 typing names, 2 confirming
  std::vector<std::string> Chosen;  // names, no duplicates ignoring case
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void PickPrompt();
  void NamePrompt();
  void ChooseLayer(TLayer* Layer, bool Quiet);
  void ChooseByNames(const std::string& Text);
  void ReportChosen();
  void ListLayers();
  void Confirm();
  void DeleteChosen();
};

class TLaySelCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void ShowPrompt();
  // The messages and the ending of a layer named or picked.
  void SelectLayer(TLayer* Layer);
};

class TLayMrgCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int State = 0;  // 0 picking, 1 typing, 2 picking target, 3 typing target, 4 confirming
  std::vector<std::string> MergeList;
  std::string TargetName;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void MergePrompt();
  void NamePrompt();
  void TargetPrompt();
  void TargetNamePrompt();
  // Quiet: a layer a pattern found (refusals are not reported).
  bool AddLayer(TLayer* Layer, bool Quiet);
  void ReportList();
  void ChooseTarget(TLayer* Layer);
  void Merge();
};

// ===========================================================================
// Current layer, matching, copy to layer
// ===========================================================================

class TLayMcurCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void MakeCurrent(TLayer* Layer);
};

class TLayMchCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  int State = 0;  // 0 objects, 1 destination by pick, 2 destination name
  std::vector<TDrawObject*> Objects;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void TakeSelection();
  void DestinationPrompt();
  void NamePrompt();
  void MoveTo(TLayer* Layer);
};

class TLayCurCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;

 private:
  void MoveSelection();
};

class TCopyToLayerCmd : public TCADCommand {
 public:
  explicit TCopyToLayerCmd(TCommandContext* AContext) : TCADCommand(AContext) {}
  ~TCopyToLayerCmd() override;
  // 0 objects, 1 pick destination, 2 name, 3 listing, 4 base point, 5 second
  // point, 6 displacement
  int State = 0;
  bool DashForm = false;
  bool PickDestination = false;
  std::vector<TDrawObject*> Sources;
  std::vector<TDrawObject*> Copies;  // owned by the drawing
  TPoint3D BasePoint{};
  bool GroupOpen = false;

  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

 private:
  void TakeSelection();
  void DestinationStep();
  void NamePrompt();
  void TypedName(const std::string& Name);
  void CopyTo(TLayer* Layer);
  void MoveCopies(const TPoint3D& Delta);
  void End();
};

class TDashCopyToLayerCmd : public TCopyToLayerCmd {
 public:
  explicit TDashCopyToLayerCmd(TCommandContext* AContext) : TCopyToLayerCmd(AContext) { DashForm = true; }
};

// ===========================================================================
// Layer history
// ===========================================================================

class TLayerPCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class TLayerPModeCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
};

namespace velmo {
// The layer of the entity at the screen point (aperture 10, any class); nullptr
// when nothing is there or the entity has no layer.
TLayer* PickLayerAt(TCADCanvas* Canvas, int X, int Y);
// Each layer of the selected entities once, in selection order.
std::vector<TLayer*> LayersOfSelection(const TCADCanvas* Canvas);
}  // namespace velmo
