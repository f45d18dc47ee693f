#include "commands/draw/CivilReportFormat.h"

#include <cmath>
#include <cstdint>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommand.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"

std::string FormatDms(double Deg) {
  const std::int64_t s = velmo::RoundHalfEven(std::fabs(Deg) * 3600.0);
  const std::string text = velmo::Format("%d°%.2d'%.2d\"", {s / 3600, (s % 3600) / 60, s % 60});
  return Deg < 0.0 && s > 0 ? "-" + text : text;
}

bool ParseDdMmSs(std::string_view Text, double& Deg) {
  Deg = 0.0;
  double value = 0.0;
  if (!TryParseNumber(Text, value)) return false;
  const double a = std::fabs(value);
  const double d = std::floor(a);
  const double mm = (a - d) * 100.0;
  const double m = std::floor(mm + 1e-7);
  double s = (mm - m) * 100.0;
  if (s < 0.0) s = 0.0;
  if (m >= 60.0 || s >= 60.000001) return false;
  Deg = d + m / 60.0 + s / 3600.0;
  if (value < 0.0) Deg = -Deg;
  return true;
}

bool ParseCivilAngle(std::string_view AngleFormat, std::string_view Text, double& Deg) {
  if (AngleFormat.empty() || AngleFormat == "DMS") return ParseDdMmSs(Text, Deg);
  if (!TryParseNumber(Text, Deg)) return false;
  if (AngleFormat == "Grads")
    Deg = Deg * 360.0 / 400.0;
  else if (AngleFormat == "Radians")
    Deg *= 57.29577951308232;
  return true;
}

std::string CivilAngleUnitName(std::string_view AngleFormat) {
  if (AngleFormat.empty() || AngleFormat == "DMS") return "DD.MMSS";
  if (AngleFormat == "Grads") return "grads";
  if (AngleFormat == "Radians") return "radians";
  return "decimal degrees";
}

std::string CivilAngleFormatOf(const TCADCanvas* /*Canvas*/) { return {}; }

void ApplyCurrentProperties(TCADCanvas* Canvas, TDrawObject* Entity) {
  if (Canvas == nullptr || Entity == nullptr) return;
  Entity->Color = Canvas->DrawingVars->CurrentColor;
  Entity->Lineweight = Canvas->GetCurrentLineWidth();
  if (TLayer* layer = Canvas->DrawingVars->CurrentLayer) Entity->SetLayer(layer);
}

std::unique_ptr<TCADLine> NewCurrentLine(TCADCanvas* Canvas, const TPoint3D& A, const TPoint3D& B) {
  auto line = std::make_unique<TCADLine>(Canvas, A, B);
  ApplyCurrentProperties(Canvas, line.get());
  return line;
}
