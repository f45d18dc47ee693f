// TEXTALIGN: lines up selected texts along a line given by two points, or
// by a reference text and a point. Each text takes the chosen justification
// without moving, then its justification point moves onto the line:
// distributed evenly between the two points, packed with a set gap, or
// keeping its current Y (or X). One undo step for the whole change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TDrawObject;

namespace velmo {

// The point of a text for an alignment name: a single-line text's frame
// point, a multiline text's attachment point, else the first vertex.
TPoint3D TextPointForName(TDrawObject& Entity, const std::string& Name);
// The least and greatest projection of the entity's box corners on the
// line through Origin with unit direction (Ux, Uy).
void ProjectExtent(TDrawObject& Entity, const TPoint3D& Origin, double Ux, double Uy, double& Min, double& Max);

}  // namespace velmo

class TTextAlignCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::int32_t Step = 0;  // 0 select, 1 alignment, 2 spacing, 3 gap, 4 reference, 5 first point, 6 second point
  std::int32_t OptionsReturn = 0;
  std::vector<TDrawObject*> Texts;  // not owned
  TDrawObject* ReferenceText = nullptr;
  bool PointsChosen = false;
  TPoint3D FirstPoint{};

  void Execute(const std::string& Args) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  std::string OptionsOfStep() const;
  void SetStep(std::int32_t S);
  void StartLine();
  void BackFromOptions();
  TPoint3D LineStart();
  void Align(const TPoint3D& Q);

 private:
  void LoadTextAlignSettings();
  void SaveTextAlignSettings();
};
