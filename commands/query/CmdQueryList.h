// LIST writes the properties of the selected entities into the command-line
// history, DBLIST those of every entity of the drawing: per entity a green
// header with its type name, the common lines (layer, handle, colour,
// linetype, linetype scale, lineweight), then the lines of its kind (the
// kinds' rows in QueryKinds.h). Both only read the drawing; the selection
// stays as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/framework/CADCommand.h"

class TDrawObject;

class TListCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;

  void ListSelection();
  void ListEntity(TDrawObject& Entity);
  void ListCommonProperties(TDrawObject& Entity);

  // "ByLayer" for 0x1000000, else "$RRGGBB" (red, green, blue bytes).
  static std::string ColorText(std::int32_t Color);
  // Degrees in the world to degrees measured from the UCS X axis.
  double DegreesToUcs(double AngleDeg) const;
  // FormatDirection of Angle, given in degrees when InDegrees.
  std::string FormatEntityAngle(bool InDegrees, double Angle) const;

  // --- What the kinds' rows write with ----------------------------------------------
  // One report line, Label followed by Value, in colour 0.
  void Line(std::string_view Label, const std::string& Value);
  std::string P(const TPoint3D& Pt) const;   // "(x, y, z)" in the UCS
  std::string P2(const TPoint3D& Pt) const;  // "(x, y)" in the UCS
  std::string L(double V) const;             // LUNITS and LUPREC
  std::string D(double Radians) const;       // a direction
  std::string E(double Degrees) const;       // an entity angle stored in world degrees
};

class TDbListCmd : public TListCmd {
 public:
  using TListCmd::TListCmd;
  void Execute(const std::string& Args) override;
};

namespace velmo {

// Text cut to at most MaxBytes bytes of UTF-8 without splitting a character,
// followed by "…" when anything was cut.
std::string CutListingText(std::string_view Text, std::size_t MaxBytes);

}  // namespace velmo
