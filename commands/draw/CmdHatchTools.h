// The hatch tools: four small commands on existing hatches, each change one
// undo step (HatchEditOps.h).
//
// HATCHTOBACK moves every hatch of the drawing behind the other entities.
// HATCHSETORIGIN moves the pattern origin of chosen hatches to a picked
// point (world coordinates; HPORIGIN is left alone). HATCHSETBOUNDARY gives
// one hatch a new boundary from selected closed objects (the largest one the
// outline), recording their handles but leaving its associative flag.
// HATCHGENERATEBOUNDARY adds closed boundary polylines around chosen
// hatches, not associated with them.
#pragma once

#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"

class TCADHatch;

class THatchToBackCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
};

class THatchSetOriginCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::vector<TCADHatch*> Hatches;  // not owned
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;

 private:
  void AskHatch();
  void AskPoint();
};

class THatchSetBoundaryCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  TCADHatch* Hatch = nullptr;  // not owned
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;

 private:
  void AskHatch();
  void AskObjects();
};

class THatchGenerateBoundaryCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;

 private:
  void AskHatches();
  void Generate(const std::vector<TCADHatch*>& Hatches);
};
