// The drawing's annotation scales as the canvas keeps them: the current
// scale CANNOSCALE (one undo step per change, adding the new scale to
// annotative entities as ANNOAUTOSCALE asks), the representation every
// annotative entity shows, the scale a view draws at, the in-use and rename
// services of the scale list, and the annotative defaults of new entities.
//
// A layout canvas (one with a host canvas) uses its host's current scale and
// scale list for the current scale, its own list for factors.
#pragma once

#include <string>
#include <string_view>

#include "canvas/UndoRedo.h"
#include "core/Geometry.h"

class TCADCanvas;
class TDrawObject;
class ICanvasViewport;

namespace velmo {

// The current scale's name and its index in the scale list; an unlisted
// CANNOSCALE reads as "1:1" with index 0.
int GetCurrentAnnoScaleName(const TCADCanvas& Canvas, std::string& Name);
// The factor of a listed scale (100 for "1:100"); an unlisted "1:1" gives 1,
// any other unlisted name 0.
double GetAnnoScaleFactor(const TCADCanvas& Canvas, std::string_view Name);
// 1 / factor of the current scale; 1 when the factor is not positive.
double GetAnnoScaleDivisor(const TCADCanvas& Canvas);
// The current scale, but "1:1" on a layout canvas.
void GetEffectiveAnnoScaleName(const TCADCanvas& Canvas, std::string& Name);
// Makes a listed scale current as one undo step "CANNOSCALE"; an unlisted
// name gives False and "Scale "%s" does not exist in the scale list.".
// Setting the current scale again records nothing.
bool SetCurrentAnnoScale(TCADCanvas& Canvas, std::string_view Name, std::string& ErrorText);
// Every annotative entity that has the named scale shows it.
void SwitchAnnoReps(TCADCanvas& Canvas, std::string_view Name);
// The annotation entries of a view: the current scale in model space, paper
// size on a layout canvas, the viewport's scale through a viewport.
void FillAnnoViewParams(const TCADCanvas& Canvas, TViewportParams& View, const ICanvasViewport* Viewport);
// The scale a layout viewport shows: a listed scale of ratio 1 / its view
// scale, else "1:1"; empty for nullptr.
void GetViewportAnnoScaleName(const TCADCanvas& Canvas, const ICanvasViewport* Viewport, std::string& Name);
// An entity holds a representation of the scale, or it is CANNOSCALE.
bool IsAnnoScaleInUse(const TCADCanvas& Canvas, std::string_view Name);
// The scale renamed in every entity and in CANNOSCALE.
void RenameAnnoScale(TCADCanvas& Canvas, std::string_view OldName, std::string_view NewName);
// A new entity whose style or kind is annotative becomes annotative at the
// current scale (hatches by HPANNOTATIVE; texts, dimensions, multileaders
// and block references once those kinds exist).
void ApplyAnnotativeDefaults(TCADCanvas& Canvas, TDrawObject* Entity);
// Makes the scale list of a new canvas and installs its in-use test.
void InstallScaleList(TCADCanvas& Canvas);

}  // namespace velmo

// The CANNOSCALE part of a scale change.
class TAnnoScaleVarUndo : public TCommand {
 public:
  TAnnoScaleVarUndo(TCADCanvas* ACanvas, std::string AOldName, std::string ANewName)
      : Canvas(ACanvas), OldName(std::move(AOldName)), NewName(std::move(ANewName)) {}
  TCADCanvas* Canvas;  // not owned
  std::string OldName;
  std::string NewName;
  // The civil drawing scale before and after (0: left alone); the drawing
  // has no civil settings yet, so both stay 0.
  double OldCivilScale = 0.0;
  double NewCivilScale = 0.0;
  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override;
};
