// The civil formatting and parsing routines that the civil inquiry and civil
// drafting commands share: degrees-minutes-seconds text, angles typed in the
// drawing's civil angle format, the unit name prompts show, and the current
// properties of the entities the civil commands make.
//
// Angles here are degrees. The civil angle format is the drawing's civil
// settings' angleFormat ("Degrees", "DMS", "Grads", "Radians"); an empty
// format stands for a drawing without civil settings and reads like "DMS".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Geometry.h"

class TCADCanvas;
class TCADLine;
class TDrawObject;

// "%d°%.2d'%.2d" and the seconds mark '"' of round(|Deg| * 3600) seconds
// (ties to even), "-" in front when Deg < 0 and the seconds are not 0.
std::string FormatDms(double Deg);
// DD.MMSS: 45.3015 is 45°30'15"; False for minutes of 60 or more or seconds
// of 60.000001 or more, or text that is no number.
bool ParseDdMmSs(std::string_view Text, double& Deg);
// An angle typed in the civil angle format, in degrees.
bool ParseCivilAngle(std::string_view AngleFormat, std::string_view Text, double& Deg);
// "DD.MMSS", "grads", "radians" or "decimal degrees", for prompts.
std::string CivilAngleUnitName(std::string_view AngleFormat);
// The civil angle format of the drawing. WAITING (civil settings): empty
// until the drawing has civil settings.
std::string CivilAngleFormatOf(const TCADCanvas* Canvas);

// The drawing's current colour, line weight and layer (when one is set);
// no linetype, no thickness.
void ApplyCurrentProperties(TCADCanvas* Canvas, TDrawObject* Entity);
// A line from A to B with the current properties, not yet added.
std::unique_ptr<TCADLine> NewCurrentLine(TCADCanvas* Canvas, const TPoint3D& A, const TPoint3D& B);
