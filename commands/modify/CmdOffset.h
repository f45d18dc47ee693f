// OFFSET makes a parallel copy of one entity at a distance on the side of a
// picked point, or through a picked point. While the side is asked, a grey
// dashed preview of the copy follows the cursor (the canvas's phantom paint
// hook). Options set the distance (typed, by two points, or Through),
// whether the source is erased (OFFSETERASE) and whether the copy goes on the
// current layer; Multiple repeats the offset without picking again. Each
// offset is one undo step; the Undo option takes them back one at a time.
// The constructions per kind are in ModifyKinds / OffsetGeometry.
#pragma once

#include <memory>
#include <string>

#include "commands/modify/CmdEdit.h"
#include "core/Geometry.h"

class TOffsetCmd : public TOptionPromptCmd {
 public:
  using TOptionPromptCmd::TOptionPromptCmd;
  ~TOffsetCmd() override;

  // 0 distance, 1 second point of a distance, 2 erase option, 3 layer
  // option, 4 object selection, 5 side or through point.
  std::int32_t State = 0;
  double Distance = 0.0;
  bool Through = false;
  bool Multiple = false;
  TDrawObject* Source = nullptr;  // not owned
  TPoint3D Cursor{};
  TPoint3D FirstPoint{};

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;

  void SetOffsetDistance(double D);
  void DoOffset(const TPoint3D& P);
  // The preview painter (the canvas's OnDrawPhantom while State 5 shows).
  void OffsetPhantom(TCADRenderContext& RC, const TViewportParams& View);

 private:
  // The picked source of this object is still the one to erase.
  bool SourceIsPicked = false;
  void ShowState(int AState);
  void InstallPreview();
  void RemovePreview();
  void EndRun();
  double OffsetDistSetting() const;
};

// The copy of Source at D on the side of P with Source's attributes, or
// nullptr when its kind has no construction or the distance leaves none.
std::unique_ptr<TDrawObject> OffsetEntity(TDrawObject& Source, const TPoint3D& P, double D);
// The plan distance from P to Source (0 for an entity with fewer than two
// vertices or of a kind without one).
double ThroughDistance(TDrawObject& Source, const TPoint3D& P);
