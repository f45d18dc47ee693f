#include "commands/query/CmdQueryReports.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/query/CmdQuery.h"
#include "commands/query/CmdQueryList.h"
#include "core/CADDraftingVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

namespace {

constexpr TColor clNavy = 0x800000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNormal = 0;

}  // namespace

// ===========================================================================
// Plug-in command records and the current layout
// ===========================================================================

namespace velmo {

TPluginCommandInfoHooks& PluginCommandInfoHooks() {
  static TPluginCommandInfoHooks hooks;
  return hooks;
}

TCurrentLayoutHook& CurrentLayoutHook() {
  static TCurrentLayoutHook hook;
  return hook;
}

}  // namespace velmo

int PluginCommandInfoCount() {
  const auto& h = velmo::PluginCommandInfoHooks();
  return h.Count ? std::max(0, h.Count()) : 0;
}

void GetPluginCommandInfo(int Index, std::string& Name, std::string& Aliases, std::string& Description) {
  Name.clear();
  Aliases.clear();
  Description.clear();
  const auto& h = velmo::PluginCommandInfoHooks();
  if (Index < 0 || Index >= PluginCommandInfoCount() || !h.Get) return;
  h.Get(Index, Name, Aliases, Description);
}

// ===========================================================================
// HELP
// ===========================================================================

namespace {

std::string HelpLine(const std::string& Name, const std::string& Aliases, const std::string& Description) {
  std::string left = Name;
  if (!Aliases.empty()) left += " / " + Aliases;
  return velmo::Format("  %-24s %s", {left, Description});
}

std::string Repeat(std::string_view Piece, int Count) {
  std::string s;
  s.reserve(Piece.size() * static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) s += Piece;
  return s;
}

}  // namespace

void THelpCmd::Execute(const std::string& /*Args*/) {
  const std::string rule = Repeat("═", 51);
  Message(rule, clNavy);
  Message("  Velmo Command Reference", clNavy);
  Message(rule, clNavy);
  int count = 0;
  if (TCADCommandRegistry* registry = Context != nullptr ? Context->Registry : nullptr) {
    std::vector<std::string> categories;
    std::vector<std::string> names;
    registry->GetCategories(categories);
    for (const std::string& category : categories) {
      Message(category + ":", clGreen);
      registry->GetCommandsOfCategory(category, names);
      for (const std::string& name : names) {
        const TCommandInfo* info = registry->FindCommand(name);
        if (info == nullptr) continue;
        Message(HelpLine(info->Name, info->Aliases, info->Description), clNormal);
        ++count;
      }
    }
  }
  const int plugins = PluginCommandInfoCount();
  if (plugins > 0) {
    Message("", clNormal);
    Message("Loaded plugin commands:", clGreen);
    std::string name, aliases, description;
    for (int i = 0; i < plugins; ++i) {
      GetPluginCommandInfo(i, name, aliases, description);
      Message(HelpLine(name, aliases, description), clNormal);
    }
    count += plugins;
  }
  Message(Repeat("─", 49), clNavy);
  Message(velmo::Format("Active commands: %d", {count}), clNavy);
  Finish();
}

// ===========================================================================
// STATUS
// ===========================================================================

namespace {

// The osnap names of ostEndpoint .. ostParallel, in enum order.
constexpr const char* kOsnapNames[] = {"Endpoint",      "Midpoint",        "Center",    "Node",
                                       "Quadrant",      "Intersection",    "Nearest",   "Perpendicular",
                                       "Tangent",       "Insertion",       "Geometric Center",
                                       "Apparent Intersection", "Extension", "Parallel"};

}  // namespace

void TStatusCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  auto L = [this](double V) { return FormatLength(V); };
  auto pair = [&](const char* Prefix, double X, double Y) {
    return velmo::Format("%sX: %10s  Y: %10s", {Prefix, L(X), L(Y)});
  };
  const TCADDrawingVars& vars = *canvas->DrawingVars;
  Message(velmo::Format("%d objects in this drawing", {canvas->Objects().Count()}), clNormal);
  const bool limCheck = canvas->GetLimCheck() != 0;
  Message(pair("Model space limits are ", vars.LimMin.X, vars.LimMin.Y) + (limCheck ? "" : "  (Off)"), clNormal);
  Message(pair("                       ", vars.LimMax.X, vars.LimMax.Y), clNormal);
  TBoundingBox box;
  if (canvas->GetDrawingExtents(box) && !BoxIsEmpty(box)) {
    const bool over = vars.LimMin.X > box.MinX || vars.LimMin.Y > box.MinY || vars.LimMax.X < box.MaxX ||
                      vars.LimMax.Y < box.MaxY;
    Message(pair("Model space uses       ", box.MinX, box.MinY), clNormal);
    Message(pair("                       ", box.MaxX, box.MaxY) + (over ? "  **Over" : ""), clNormal);
  } else {
    Message("Model space uses       *Nothing*", clNormal);
  }
  const TPoint3D lowerLeft = canvas->ScreenToWorld(TPoint{0, canvas->ClientHeight()});
  const TPoint3D upperRight = canvas->ScreenToWorld(TPoint{canvas->ClientWidth(), 0});
  Message(pair("Display shows          ", lowerLeft.X, lowerLeft.Y), clNormal);
  Message(pair("                       ", upperRight.X, upperRight.Y), clNormal);
  TDraftingSettings ds;
  vars.GetDraftingSettings(ds);
  Message(pair("Snap resolution is     ", ds.snapUnitX, ds.snapUnitY), clNormal);
  const double gridY = ds.gridUnitY > 0.0 ? ds.gridUnitY : canvas->GridSize;
  Message(pair("Grid spacing is        ", canvas->GridSize, gridY), clNormal);
  Message("", clNormal);
  std::string layout;
  const auto& layoutHook = velmo::CurrentLayoutHook();
  if (layoutHook && layoutHook(canvas, layout)) {
    Message("Current space:         Paper space", clNormal);
    Message("Current layout:        " + layout, clNormal);
  } else {
    Message("Current space:         Model space", clNormal);
    Message("Current layout:        Model", clNormal);
  }
  if (const TLayer* layer = canvas->GetCurrentLayer())
    Message("Current layer:         \"" + layer->Name + "\"", clNormal);
  const std::int32_t color = canvas->GetCurrentColor();
  Message("Current color:         " + (color == ColorByLayer ? std::string("BYLAYER") : TListCmd::ColorText(color)),
          clNormal);
  const std::string ltype = vars.GetCurrentLinetypeName();
  Message("Current linetype:      " + (velmo::SameTextAscii(ltype, "ByLayer") ? std::string("BYLAYER") : ltype),
          clNormal);
  Message("Current lineweight:    " + LineweightToStr(canvas->GetCurrentLineWidth()), clNormal);
  Message(velmo::Format("Grid %s  Ortho %s  Snap %s",
                        {OnOffText(canvas->GridVisible), OnOffText(canvas->OrthoMode), OnOffText(canvas->SnapMode)}),
          clNormal);
  std::string snaps;
  if (canvas->OsnapEnabled) {
    for (int t = ostEndpoint; t <= ostParallel; ++t) {
      if (!canvas->OsnapTypes.Contains(static_cast<TOsnapType>(t))) continue;
      if (!snaps.empty()) snaps += ", ";
      snaps += kOsnapNames[t - ostEndpoint];
    }
  }
  Message("Object snap modes:     " + (snaps.empty() ? std::string("None") : snaps), clNormal);
  Finish();
}

// ===========================================================================
// TIME
// ===========================================================================

namespace {

constexpr const char* kTimeOptions = "Display/ON/OFF/Reset";

// Days since 1899-12-30 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t Z, int& Year, int& Month, int& Day) {
  Z += 719468 - 25569;  // to days since 0000-03-01, via 1970-01-01
  const std::int64_t era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const std::int64_t doe = Z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Year = static_cast<int>(yoe + era * 400 + (Month <= 2 ? 1 : 0));
}

// Splits a day fraction into hours, minutes, seconds and milliseconds.
void SplitDayTime(double Fraction, int& H, int& M, int& S, int& Ms) {
  std::int64_t total = static_cast<std::int64_t>(std::floor(Fraction * 86400000.0 + 0.5));
  if (total < 0) total = 0;
  if (total >= 86400000) total = 86399999;
  Ms = static_cast<int>(total % 1000);
  total /= 1000;
  S = static_cast<int>(total % 60);
  total /= 60;
  M = static_cast<int>(total % 60);
  H = static_cast<int>(total / 60);
}

std::string CurrentTimeText(double Now) {
  static constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const double whole = std::floor(Now);
  const auto days = static_cast<std::int64_t>(whole);
  int year = 0, month = 1, day = 1;
  CivilFromDays(days, year, month, day);
  // 1899-12-30 was a Saturday.
  const int weekday = static_cast<int>(((days % 7) + 7 + 6) % 7);
  int h = 0, m = 0, s = 0, ms = 0;
  SplitDayTime(Now - whole, h, m, s, ms);
  return velmo::Format("%s, %s %d, %d", {kDays[weekday], kMonths[month - 1], day, year}) +
         velmo::Format(" at %.2d:%.2d:%.2d:%.3d", {h, m, s, ms});
}

// The timer state as it is now: started now on first use when the program
// start did not set it.
velmo::TQueryDefaults& TimerState() {
  velmo::TQueryDefaults& q = velmo::ProcessSettings().QueryDefaults;
  if (q.ProgramStartTime == 0.0) {
    const double now = velmo::QueryNow();
    q.ProgramStartTime = now;
    if (q.TimerStartTime == 0.0) q.TimerStartTime = now;
  }
  return q;
}

}  // namespace

double ElapsedTimerDays() {
  const velmo::TQueryDefaults& q = TimerState();
  return q.TimerAccumulated + (q.TimerOn ? velmo::QueryNow() - q.TimerStartTime : 0.0);
}

std::string FormatElapsedDays(double D) {
  if (!(D > 0.0)) D = 0.0;
  const double whole = std::floor(D);
  int h = 0, m = 0, s = 0, ms = 0;
  SplitDayTime(D - whole, h, m, s, ms);
  return velmo::Format("%d days %.2d:%.2d:%.2d.%.3d", {static_cast<std::int64_t>(whole), h, m, s, ms});
}

void TTimeCmd::ShowReport() {
  const double now = velmo::QueryNow();
  const velmo::TQueryDefaults& q = TimerState();
  Message("Current time:             " + CurrentTimeText(now), clNormal);
  Message("Times for this drawing:", clNormal);
  Message("  Created:                <not stored in VELMO drawings>", clNormal);
  Message("  Last updated:           <not stored in VELMO drawings>", clNormal);
  Message("  Total editing time:     " + FormatElapsedDays(now - q.ProgramStartTime), clNormal);
  Message(std::string(q.TimerOn ? "  Elapsed timer (on):     " : "  Elapsed timer (off):    ") +
              FormatElapsedDays(ElapsedTimerDays()),
          clNormal);
  InputMode = imText;
  SetPrompt("Enter option [Display/ON/OFF/Reset]:");
}

void TTimeCmd::Execute(const std::string& /*Args*/) { ShowReport(); }

void TTimeCmd::TextInput(const std::string& Text) {
  if (velmo::Trim(Text).empty()) {
    Finish();
    return;
  }
  std::string option;
  MatchOption(option, Text, kTimeOptions);
  velmo::TQueryDefaults& q = TimerState();
  if (option == "Display") {
    ShowReport();
    return;
  }
  if (option == "ON") {
    if (!q.TimerOn) {
      q.TimerStartTime = velmo::QueryNow();
      q.TimerOn = true;
    }
    Message("Timer on.", clNormal);
  } else if (option == "OFF") {
    if (q.TimerOn) {
      q.TimerAccumulated += velmo::QueryNow() - q.TimerStartTime;
      q.TimerOn = false;
    }
    Message("Timer off.", clNormal);
  } else if (option == "Reset") {
    q.TimerAccumulated = 0.0;
    q.TimerStartTime = velmo::QueryNow();
    Message("Timer reset.", clNormal);
  } else {
    Message("Invalid option keyword.", clCmdError);
  }
  InputMode = imText;
  SetPrompt("Enter option [Display/ON/OFF/Reset]:");
}

void TTimeCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

bool TTimeCmd::IsOwnKeyword(const std::string& Text) {
  std::string option;
  MatchOption(option, Text, kTimeOptions);
  return !option.empty();
}
