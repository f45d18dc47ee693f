#include "commands/query/CmdQuery.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>

#include "canvas/CanvasAccess.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/query/CmdCal.h"
#include "commands/query/CmdMassProp.h"
#include "commands/query/CmdMeasureGeom.h"
#include "commands/query/CmdQueryArea.h"
#include "commands/query/CmdQueryList.h"
#include "commands/query/CmdQueryPoints.h"
#include "commands/query/CmdQueryReports.h"
#include "commands/query/QueryKinds.h"
#include "core/CivilDatabase.h"
#include "core/ProcessSettings.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

}  // namespace

// ===========================================================================
// Shared routines
// ===========================================================================

std::string FormatDirection(const TCADCanvas* Canvas, double Angle) {
  return AngleToText(velmo::DrawingAUnits(Canvas), velmo::DrawingAUprec(Canvas), velmo::DrawingAngDir(Canvas),
                     velmo::DrawingUnitMode(Canvas), Angle, velmo::DrawingAngBase(Canvas) * kDegToRad);
}

std::string FormatIncludedAngle(const TCADCanvas* Canvas, double Angle) {
  const int units = velmo::DrawingAUnits(Canvas);
  std::string s = AngleToTextPlain(units, velmo::DrawingAUprec(Canvas), Angle);
  if (units == 0) s += "°";
  return s;
}

std::string OnOffText(bool Value) { return Value ? "on" : "off"; }

double VectorAngle(double AX, double AY, double BX, double BY) {
  return std::fabs(std::atan2(AX * BY - AY * BX, AY * BY + AX * BX));
}

bool IntersectLines2D(const TPoint3D& A1, const TPoint3D& B1, const TPoint3D& A2, const TPoint3D& B2, TPoint3D& X) {
  X = A1;
  const double d1x = B1.X - A1.X, d1y = B1.Y - A1.Y;
  const double d2x = B2.X - A2.X, d2y = B2.Y - A2.Y;
  const double den = d1x * d2y - d1y * d2x;
  if (std::fabs(den) <= std::hypot(d1x, d1y) * std::hypot(d2x, d2y) * 1e-10) return false;
  const double t = ((A2.X - A1.X) * d2y - (A2.Y - A1.Y) * d2x) / den;
  X = TPoint3D{A1.X + t * d1x, A1.Y + t * d1y, A1.Z};
  return true;
}

bool GetEntityAreaPerimeter(TDrawObject* Entity, double& Area, double& Perimeter, bool& Closed) {
  Area = 0.0;
  Perimeter = 0.0;
  Closed = true;
  const velmo::TQueryKind* kind = velmo::FindQueryKind(Entity);
  if (kind == nullptr || !kind->AreaPerimeter) return false;
  if (kind->AreaPerimeter(*Entity, Area, Perimeter, Closed)) return true;
  Area = 0.0;
  Perimeter = 0.0;
  Closed = true;
  return false;
}

// ===========================================================================
// The clock and the remembered values
// ===========================================================================

namespace velmo {

TQueryClock& QueryClockHook() {
  static TQueryClock hook;
  return hook;
}

double QueryNow() {
  if (QueryClockHook()) return QueryClockHook()();
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double ms = static_cast<double>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // Days since 1970-01-01 in local time, moved to the 1899-12-30 epoch.
  const double seconds = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff) + ms / 1000.0;
  return seconds / 86400.0 + 25569.0;
}

}  // namespace velmo

void ResetQueryDefaults() {
  velmo::TQueryDefaults& q = velmo::ProcessSettings().QueryDefaults;
  const double now = velmo::QueryNow();
  q.LastMeasureOption = "Distance";
  q.MeasureQuickDefault = false;
  q.ProgramStartTime = now;
  q.TimerStartTime = now;
  q.TimerAccumulated = 0.0;
  q.TimerOn = true;
}

// ===========================================================================
// Registration
// ===========================================================================

void RegisterQueryCommands(TCADCommandRegistry& Registry) {
  // The catalogue's rows of the commands built so far, in catalogue order;
  // BOUNDARY and the civil inquiries join in their places when built.
  Registry.RegisterCommand("HELP", "?", "Query", "Show command reference", CommandClassOf<THelpCmd>());
  Registry.RegisterCommand("LIST", "LI", "Query", "List selected object properties", CommandClassOf<TListCmd>());
  Registry.RegisterCommand("ID", "", "Query", "Report point coordinates", CommandClassOf<TIdCmd>());
  Registry.RegisterCommand("PICKINFO", "", "Query", "List the objects under the pick box and why each is picked or not",
                           CommandClassOf<TPickInfoCmd>());
  Registry.RegisterCommand("DIST", "DI", "Query", "Measure distance between two points", CommandClassOf<TDistCmd>());
  Registry.RegisterCommand("AREA", "AA", "Query", "Measure area (pick corners, or an internal point)",
                           CommandClassOf<TAreaCmd>());
  Registry.RegisterCommand("ANGLE", "AN", "Query", "Measure angle (3 points)", CommandClassOf<TAngleCmd>());
  Registry.RegisterCommand("STATUS", "", "Query", "Display drawing statistics, modes and extents",
                           CommandClassOf<TStatusCmd>());
  Registry.RegisterCommand("TIME", "", "Query", "Display the date and time statistics of the drawing",
                           CommandClassOf<TTimeCmd>());
  Registry.RegisterCommand("DBLIST", "", "Query", "List every object in the drawing", CommandClassOf<TDbListCmd>());
  Registry.RegisterCommand("MEASUREGEOM", "", "Query", "Measure distance, radius, angle, area and volume",
                           CommandClassOf<TMeasureGeomCmd>());
  Registry.RegisterCommand("MASSPROP", "", "Query", "Calculate the 2D mass properties of closed areas",
                           CommandClassOf<TMassPropCmd>());
  Registry.RegisterCommand("CAL", "", "Query", "Evaluate a mathematical expression", CommandClassOf<TCalCmd>());
  Registry.RegisterCommand("QUICKCALC", "", "Query", "Calculator (CAL at the command line)",
                           CommandClassOf<TCalCmd>());
}
