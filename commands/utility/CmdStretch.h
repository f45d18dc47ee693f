// STRETCH: moves the vertices of the selected entities that lie inside the
// crossing window drawn while selecting, and moves whole the entities that
// lie inside it. StretchObjects does the work for the command and for the
// drawing tools offered to AI clients; a run is one undo step "Stretch".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADArc;
class TCADCanvas;
class TCADCommandRegistry;
class TDrawObject;

void RegisterStretchCommands(TCADCommandRegistry& Registry);

// The displacement of the last STRETCH (program-wide, initially 0,0,0).
TPoint3D& LastStretchDisplacement();

// X and Y within the window, edges included.
bool PointInWindow(const TPoint3D& P, const TPoint3D& WindowMin, const TPoint3D& WindowMax);
// Lines, polylines, 3-D polylines, arcs, splines and 3-D faces (exact class).
bool IsStretchable(const TDrawObject* Entity);
// Moves end Index (0 or 2) of the arc by D; the arc keeps its bulge side and
// the ratio of its sagitta to its chord.
void StretchArcEnd(TCADArc& Arc, int Index, const TPoint3D& D);
// Stretches and moves; returns Stretched + Moved. Without a valid window
// every entity moves whole. The change is on the undo list when it returns.
int StretchObjects(TCADCanvas* Canvas, const std::vector<TDrawObject*>& Objects, const TPoint3D& WindowMin,
                   const TPoint3D& WindowMax, bool WindowValid, const TPoint3D& Displacement, int& Stretched,
                   int& Moved);

class TStretchCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t Step = 0;  // 0 selecting, 1 base point, 2 second point, 3 typed displacement
  std::int32_t WindowStamp = 0;
  std::vector<TDrawObject*> Objects;  // not owned
  TPoint3D WindowMin{};
  TPoint3D WindowMax{};
  bool WindowValid = false;
  TPoint3D StretchBase{};

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  void ApplyStretch(const TPoint3D& D);
  // "x,y" or "x,y,z" with "." as decimal separator, no "@"; False (D the
  // origin) otherwise. (The modify family's parser of the same name takes a
  // leading "@".)
  static bool ParseDisplacement(const std::string& Text, TPoint3D& D);

 private:
  void SelectionDone();
  void BasePrompt();
  void SecondPrompt();
  void DisplacementPrompt();
};
