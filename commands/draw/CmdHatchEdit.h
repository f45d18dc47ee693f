// HATCHEDIT and -HATCHEDIT: changing existing hatches.
//
// -HATCHEDIT edits the chosen hatches at the command line: pattern
// (predefined, user-defined, solid or gradient), island style, boundaries
// (add, remove, recreate as new entities, associate with objects),
// separation into one hatch per area, pattern origin, draw order, colour,
// layer, transparency and annotative scaling. It is a state machine of 36
// steps (Step, below); every path ends after one change, except adding
// boundaries, which goes on until Enter. HATCHEDIT is the same command; with
// the drawing on screen it edits the common settings in the Hatch dialog
// instead.
//
// Every change is one undo step (HatchEditOps.h): a THatchEditUndo made
// before the change and committed after it with the name "HATCHEDIT", a
// draw-order record, or an undo group of the canvas for the changes that add
// or remove entities.
//
// Steps: 0 select a hatch, 1 the option list, 2 island style, 3 pattern, 4
// scale, 5 angle, 6 crosshatch angle, 7 spacing, 8 double hatch, 9 gradient
// name, 10 one or two colours, 11 and 12 gradient colours, 13 tint, 14
// gradient angle, 15 centred, 16 draw order, 17 add boundaries by points, 18
// add boundaries by objects, 19 remove boundaries, 20 and 21 recreate
// boundary, 22 and 23 associate, 24 to 27 origin, 28 and 29 colours, 30 a
// true colour, 31 layer, 32 transparency, 33 annotative, 34 and 35 a
// colour-book colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/HatchEditOps.h"
#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"
#include "core/ProcessSettings.h"
#include "render/BoundaryGraph.h"

class TCADHatch;

class TCmdLineHatchEditCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // An "ADd boundaries" run that ends without Enter or Esc keeps what it
  // added, as one undo step.
  ~TCmdLineHatchEditCmd() override;

  std::int32_t Step = 0;
  std::vector<TCADHatch*> Hatches;  // not owned; the single-hatch options act on the first
  std::string PatternName;
  double Scale = 1.0;
  double Angle = 0.0;  // degrees
  double Spacing = 1.0;
  bool DoubleHatch = false;
  velmo::TGradientSettings Gradient;
  std::int32_t HatchColorValue = 0x1000000;
  std::int32_t ColorReturnStep = 0;
  std::string ColorBookName;
  std::unique_ptr<TBoundaryGraph> Graph;
  std::unique_ptr<velmo::THatchEditUndo> AddUndo;
  std::int32_t AddedCount = 0;
  TPoint3D OriginPoint{};
  // 0 the point, 1 bottom left, 2 bottom right, 3 top right, 4 top left, 5
  // centre of the hatch's extents.
  std::int32_t OriginKind = 0;
  bool BoundaryAsRegion = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  // True: the common settings are edited in the Hatch dialog.
  virtual bool UseDialog();

  // The option list of step 1 for the hatches being edited.
  std::string OptionList() const;

 private:
  void Ask(std::int32_t AStep);
  void Reprompt(const std::string& Msg);
  void Done();
  void StartEditing();
  void EditInDialog();
  std::unique_ptr<velmo::THatchEditUndo> NewUndo(bool FirstOnly = false);
  void Commit(std::unique_ptr<velmo::THatchEditUndo> Undo);
  void OptionChosen(const std::string& Option);
  void PatternAnswer(const std::string& T);
  void ColorChosen(std::int32_t AStep, std::int32_t Color);
  void ApplyHatchColor(bool SetBackground, std::int32_t Background);
  void ApplyDrawOrder(std::int32_t Kind);
  void ApplyOrigin();
  void FinishAddBoundaries();
  void AddAreaAtPoint(const TPoint3D& P);
  void AssociateAtPoint(const TPoint3D& P);
  bool FindArea(const TPoint3D& P, TBoundaryResult& R);
  void ColorAnswer(std::int32_t AStep, const std::string& T);
  TCADHatch* First() const { return Hatches.empty() ? nullptr : Hatches.front(); }
};

class THatchEditCmd : public TCmdLineHatchEditCmd {
 public:
  using TCmdLineHatchEditCmd::TCmdLineHatchEditCmd;
  // The drawing is on screen (its view has a window).
  bool UseDialog() override;
};
