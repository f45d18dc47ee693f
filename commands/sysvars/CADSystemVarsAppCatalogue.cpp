// The catalogue of system variables whose values do not live in the
// drawing's variables: the attached canvas and its view state, the
// application-level values held by the table itself, the process-wide values
// of this module (FILEDIA, DELOBJ) and of other modules, and the read-only
// variables.
//
// One row per variable (SysVarBinding.h), each naming where its value lives.
// Application-level and process-wide values keep their values across
// drawings; the saved ones are kept in systemvars.json
// (CADSystemVarsFile.cpp). A row whose value lives in an object or a module
// that does not exist yet is marked Waits(...) by hand with what it waits
// for; a saved one still keeps the value systemvars.json gives it, so that a
// run without that module does not lose it.
//
// The constructor adds these entries after the drawing catalogue and then
// puts the whole table into the catalogue order.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCanvasAnnoScale.h"
#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "commands/sysvars/SysVarBinding.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADScaleList.h"
#include "entities/Ucs.h"
#include "render/CADRenderContext.h"
#include "render/GeometryStyle.h"

using velmo::ProcessSettings;

namespace {

using DV = TCADDrawingVars;
using C = TCADCanvas;
using TTable = TCADSystemVars;
using TAfter = void (*)(TCADSystemVars& T);
using velmo::kNotSaved;
using velmo::kSaved;
using velmo::Number;
using velmo::Point;
using velmo::Text;
using velmo::TSysVarBinding;
using velmo::TSysVarRow;
using velmo::Waits;

std::int32_t RoundInt(double V) { return velmo::RoundSysVarInt(V); }

constexpr double kBig = 1e9;

// ===========================================================================
// Bindings
// ===========================================================================

// A process-wide integer of another module, read through Get and written
// through Set with the rounded value.
TSysVarBinding ModuleInt(std::int32_t (*Get)(), void (*Set)(std::int32_t V)) {
  return Number([Get](TCADSystemVars&) -> double { return static_cast<double>(Get()); },
                [Set](TCADSystemVars&, double V) { Set(RoundInt(V)); });
}

// 1 for a value other than 0.
std::int32_t OneWhenNonZero(std::int32_t V) { return V != 0 ? 1 : 0; }

// HPSCALE and HPANG: a value of the hatch defaults, also copied into the
// attached drawing's hatch variable.
TSysVarBinding HatchReal(double THatchDefaults::*Field, double DV::*DrawingField) {
  return Number([Field](TCADSystemVars&) -> double { return ProcessSettings().HatchDefaults.*Field; },
                [Field, DrawingField](TCADSystemVars& T, double V) {
                  ProcessSettings().HatchDefaults.*Field = V;
                  if (DV* dv = T.DrawingVars()) dv->*DrawingField = V;
                });
}

struct TAppOptions {
  bool Clamp = false;  // the rounded value kept within the entry's range
  TAfter After = nullptr;
};

// An application-level integer held in Field of the table.
TSysVarBinding AppInt(std::int32_t TCADSystemVars::*Field, TAppOptions O = {}) {
  TSysVarBinding b = Number([Field](TCADSystemVars& T) -> double { return static_cast<double>(T.*Field); },
                            [Field, O](TCADSystemVars& T, double V) {
                              T.*Field = RoundInt(V);
                              if (O.After != nullptr) O.After(T);
                            });
  b.ClampToRange = O.Clamp;
  return b;
}

// A canvas value: read through Get (NoDrawing without a canvas), written
// through Set only with a canvas; read only without Set.
TSysVarBinding CanvasInt(double NoDrawing, double (*Get)(C& Canvas), void (*Set)(C& Canvas, std::int32_t V)) {
  velmo::TSysVarWrite write;
  if (Set != nullptr)
    write = [Set](TCADSystemVars& T, double V) {
      if (T.Canvas != nullptr) Set(*T.Canvas, RoundInt(V));
    };
  return Number(
      [Get, NoDrawing](TCADSystemVars& T) -> double { return T.Canvas != nullptr ? Get(*T.Canvas) : NoDrawing; },
      std::move(write));
}

// A point of the canvas's current UCS frame; Fallback without a canvas.
TSysVarBinding UcsPoint(TPoint3D TUcsFrame::*Member, TPoint3D Fallback) {
  return Point([Member, Fallback](TCADSystemVars& T) -> TPoint3D {
    if (T.Canvas == nullptr) return Fallback;
    TUcsFrame f;
    T.Canvas->GetUcsFrame(f);
    return f.*Member;
  });
}

// The UCS icon mode: bit 1 the icon is shown, bit 2 it sits at the origin.
std::int32_t UcsIconModeOf(const C& Canvas) {
  return (Canvas.UCSIconVisible ? 1 : 0) | (Canvas.UCSIconAtOrigin ? 2 : 0);
}

void SetUcsIconModeOf(C& Canvas, std::int32_t Mode) {
  if (UcsIconModeOf(Canvas) == Mode) return;
  Canvas.SetUCSIconVisible((Mode & 1) != 0);
  Canvas.SetUCSIconAtOrigin((Mode & 2) != 0);
  Canvas.Invalidate();
}

// The selection and grip values of the table reach the attached canvas.
template <std::int32_t TCADSystemVars::*Field, std::int32_t C::*CanvasField>
void PushToCanvas(TCADSystemVars& T) {
  if (T.Canvas != nullptr) T.Canvas->*CanvasField = T.*Field;
}

// Grip colours also repaint.
template <std::int32_t TCADSystemVars::*Field, std::int32_t C::*CanvasField>
void PushToCanvasAndRepaint(TCADSystemVars& T) {
  PushToCanvas<Field, CanvasField>(T);
  T.Repaint();
}

// XFADECTL: the fading of the objects outside the reference being edited in
// place, while one is.
void FadeRefEdit(TCADSystemVars& T) {
  if (T.Canvas == nullptr || T.Canvas->RefEditName.empty()) return;
  T.Canvas->FadePercent = T.XFadeCtl;
  T.Canvas->Invalidate();
}

bool IsUcsAxisAngle(double V) {
  for (double a : {5.0, 10.0, 15.0, 18.0, 22.0, 30.0, 45.0, 90.0, 180.0})
    if (std::fabs(V - a) <= 1e-9) return true;
  return false;
}

// The command-log folder as shown: without its trailing "/".
// A folder typed for the command log: empty (the per-user folder) or an
// absolute path. Every part of it that exists must be a real folder, never a
// symbolic link, a device or a file, and the deepest existing one must be
// writable by the user (the missing rest is created when the log is
// written); a log file already there must be a regular file.
bool CheckLogFolder(const std::string& Value, std::string& Msg) {
  const std::string v = velmo::Trim(Value);
  if (v.empty()) return true;
  Msg = "LOGFILEPATH must be a folder you may write (not a link, a device or a file).";
  if (v.front() != '/') {
    Msg = "LOGFILEPATH must be an absolute folder path.";
    return false;
  }
  std::string prefix, deepest = "/";
  std::size_t start = 1;
  while (start <= v.size()) {
    std::size_t slash = v.find('/', start);
    if (slash == std::string::npos) slash = v.size();
    const std::string part = v.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    prefix += "/" + part;
    struct stat st {};
    if (::lstat(prefix.c_str(), &st) != 0) break;  // the rest is created later
    if (!S_ISDIR(st.st_mode)) return false;        // links, devices and files
    deepest = prefix;
  }
  if (::access(deepest.c_str(), W_OK | X_OK) != 0) return false;
  if (deepest == prefix) {
    struct stat st {};
    const std::string log = prefix + "/velmo.log";
    if (::lstat(log.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  }
  Msg.clear();
  return true;
}

std::string LogFolderShown() {
  std::string s = CommandLogDirectory();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// ===========================================================================
// The rows
// ===========================================================================

const std::vector<TSysVarRow>& ApplicationRows() {
  static const std::vector<TSysVarRow> rows = {
      // --- Process-wide value of the geometry core ----------------------------------------
      {"LWDEFAULT", svkInteger, kSaved, 0, 211, "Default lineweight, 1/100 mm (snapped to a legal value)",
       Number([](TTable&) -> double { return static_cast<double>(ProcessSettings().DefaultLineweight); },
              [](TTable& T, double V) {
                ProcessSettings().DefaultLineweight = SnapToStandardLineweight(std::max(RoundInt(V), 0));
                T.Repaint();
              })},

      // --- Annotation scale, legend style, paper-space linetype scale --------------------
      // No layouts exist yet: every canvas is in model space, where PSLTSCALE
      // reads 1 and cannot be changed and ANNOALLVISIBLE is the drawing's own.
      {"PSLTSCALE", svkInteger, kNotSaved, 0, 1, "Paper-space linetype scale (0=model, 1=paper)",
       Number([](TTable&) -> double { return 1; }, [](TTable&, double) {})},
      {"CANNOSCALE", svkString, kNotSaved, 0, 0, "Current annotation scale (a name in the scale list)",
       Text(
           [](TTable& T) -> std::string {
             std::string name = "1:1";
             if (T.Canvas != nullptr) velmo::GetCurrentAnnoScaleName(*T.Canvas, name);
             return name;
           },
           [](TTable& T, const std::string& V) {
             std::string msg;
             if (T.Canvas != nullptr) velmo::SetCurrentAnnoScale(*T.Canvas, V, msg);
           },
           [](TTable& T, const std::string& V, std::string& Msg) {
             const TCADScaleList* list = T.Canvas != nullptr ? T.Canvas->GetScaleList() : nullptr;
             if (list == nullptr || list->IndexOf(velmo::Trim(V)) >= 0) return true;
             Msg = velmo::Format("Scale \"%s\" does not exist in the scale list.", {velmo::Trim(V)});
             return false;
           })},
      {"CLEGENDSTYLE", svkString, kNotSaved, 0, 0, "Current legend style (new legends take it)",
       Waits("legend style library (TLegendStyleLibrary)")},
      {"CANNOSCALEVALUE", svkReal, kNotSaved, 0, kBig,
       "Value of the current annotation scale, paper/drawing (read only)",
       Number([](TTable& T) -> double { return T.Canvas != nullptr ? velmo::GetAnnoScaleDivisor(*T.Canvas) : 1.0; },
              nullptr)},
      {"ANNOALLVISIBLE", svkInteger, kNotSaved, 0, 1,
       "Annotative objects that do not support the annotation scale (0=hidden, 1=shown); per space",
       Number(
           [](TTable& T) -> double {
             const DV* dv = T.DrawingVars();
             return dv != nullptr ? static_cast<double>(dv->AnnoAllVisible) : 1.0;
           },
           [](TTable& T, double V) {
             DV* dv = T.DrawingVars();
             if (dv == nullptr) return;
             dv->AnnoAllVisible = RoundInt(V);
             T.Repaint();
           })},
      {"ANNOAUTOSCALE", svkInteger, kSaved, -4, 4,
       "Add a new annotation scale to annotative objects (1-4 layer rules, 0 or negative = off)",
       ModuleInt([] { return ProcessSettings().AnnoAutoScale; },
                 [](std::int32_t V) { ProcessSettings().AnnoAutoScale = V; })},
      {"SELECTIONANNODISPLAY", svkInteger, kSaved, 0, 1,
       "Show alternate scale representations of a selected annotative object (0/1)",
       ModuleInt([] { return ProcessSettings().SelectionAnnoDisplay; },
                 [](std::int32_t V) { ProcessSettings().SelectionAnnoDisplay = V; })},
      {"DIMANNO", svkInteger, kNotSaved, 0, 1, "The current dimension style is annotative (read only)",
       Number(
           [](TTable& T) -> double {
             const DV* dv = T.DrawingVars();
             const TCADDimStyleLibrary* lib = T.Canvas != nullptr ? T.Canvas->GetDimStyleLibrary() : nullptr;
             if (dv == nullptr || lib == nullptr) return 0;
             const TCADDimStyle* style = lib->FindByName(dv->CurrentDimStyleName);
             return style != nullptr && style->Annotative ? 1 : 0;
           },
           nullptr)},

      // --- Grid and snap aperture ---------------------------------------------------------------
      {"GRIDMODE", svkInteger, kNotSaved, 0, 1, "Grid display (0=off, 1=on)",
       CanvasInt(
           0, [](C& c) -> double { return c.GridVisible ? 1 : 0; },
           [](C& c, std::int32_t V) { c.SetGridVisible(V != 0); })},
      {"GRIDMAJOR", svkInteger, kNotSaved, 1, 100, "Major grid line every N lines",
       CanvasInt(
           5, [](C& c) -> double { return static_cast<double>(c.GridMajor); },
           [](C& c, std::int32_t V) { c.SetGridMajor(V); })},
      {"APERTURE", svkInteger, kNotSaved, 1, 50, "Object snap target size, pixels",
       CanvasInt(
           10, [](C& c) -> double { return static_cast<double>(c.OsnapAperture); },
           [](C& c, std::int32_t V) { c.OsnapAperture = V; })},

      // --- Selection: application values pushed into the canvas ---------------------------
      {"PICKADD", svkInteger, kSaved, 0, 3,
       "Selection mode (0=replace, 1=add, 2=add and SELECT keeps it, 3=replace, Shift on nothing keeps)",
       AppInt(&TTable::PickAdd, {.After = [](TTable& T) {
                if (T.Canvas != nullptr) T.Canvas->SetPickAdd(T.PickAdd);
              }})},
      {"PICKBOX", svkInteger, kSaved, 0, 50, "Pick reach in pixels (Velmo default 10)",
       AppInt(&TTable::PickBox, {.After = PushToCanvas<&TTable::PickBox, &C::PickBox>})},
      {"PICKSTYLE", svkInteger, kSaved, 0, 3, "Group selection: 0=off, 1=groups, 2=associative hatch, 3=both",
       ModuleInt([] { return ProcessSettings().PICKSTYLE; }, [](std::int32_t V) { ProcessSettings().PICKSTYLE = V; })},
      {"PICKFIRST", svkInteger, kSaved, 0, 1, "Noun-verb selection (0=commands ignore a preselection, 1=on)",
       AppInt(&TTable::PickFirst, {.After = PushToCanvas<&TTable::PickFirst, &C::PickFirst>})},
      {"SELECTIONPREVIEW", svkInteger, kSaved, 0, 3, "Rollover highlight (bit 1 idle, bit 2 at select prompts)",
       AppInt(&TTable::SelectionPreview, {.After = PushToCanvas<&TTable::SelectionPreview, &C::SelectionPreview>})},
      {"PREVIEWFILTER", svkInteger, kSaved, 0, 63,
       "Rollover skips: 1 locked layers, 2 xrefs, 4 tables, 8 mtext, 16 hatches, 32 groups",
       AppInt(&TTable::PreviewFilter, {.After = PushToCanvas<&TTable::PreviewFilter, &C::PreviewFilter>})},
      {"SELECTIONPREVIEWLIMIT", svkInteger, kSaved, 0, 32767,
       "Most objects highlighted by a window or crossing preview",
       AppInt(&TTable::SelectionPreviewLimit,
              {.After = PushToCanvas<&TTable::SelectionPreviewLimit, &C::SelectionPreviewLimit>})},
      {"SELECTIONAREA", svkInteger, kSaved, 0, 1, "Window / crossing area is tinted (0 off, 1 on)",
       AppInt(&TTable::SelectionArea, {.After = PushToCanvas<&TTable::SelectionArea, &C::SelectionArea>})},
      {"SELECTIONAREAOPACITY", svkInteger, kSaved, 0, 100, "Opacity of the window / crossing tint (0-100)",
       AppInt(&TTable::SelectionAreaOpacity,
              {.After = PushToCanvas<&TTable::SelectionAreaOpacity, &C::SelectionAreaOpacity>})},
      {"GRIPCOLOR", svkInteger, kSaved, 1, 255, "Colour of unselected grips (ACI 1-255)",
       AppInt(&TTable::GripColor, {.After = PushToCanvasAndRepaint<&TTable::GripColor, &C::GripColor>})},
      {"GRIPHOT", svkInteger, kSaved, 1, 255, "Colour of the selected grip (ACI 1-255)",
       AppInt(&TTable::GripHot, {.After = PushToCanvasAndRepaint<&TTable::GripHot, &C::GripHot>})},
      {"GRIPHOVER", svkInteger, kSaved, 1, 255, "Fill of the grip under the cursor (ACI 1-255)",
       AppInt(&TTable::GripHover, {.After = PushToCanvasAndRepaint<&TTable::GripHover, &C::GripHover>})},
      {"GRIPCONTOUR", svkInteger, kSaved, 1, 255, "Colour of the grip outline (ACI 1-255)",
       AppInt(&TTable::GripContour, {.After = PushToCanvasAndRepaint<&TTable::GripContour, &C::GripContour>})},
      {"PICKAUTO", svkInteger, kSaved, 0, 7, "Implied windowing: 1 window on a miss, 4 lasso on a drag (bitcode)",
       AppInt(&TTable::PickAuto, {.After = [](TTable& T) {
                if (T.Canvas != nullptr) T.Canvas->SetPickAuto(T.PickAuto);
              }})},
      {"PICKDRAG", svkInteger, kSaved, 0, 2, "Selection window: 0 click-click, 1 drag (lasso), 2 both",
       AppInt(&TTable::PickDrag, {.After = PushToCanvas<&TTable::PickDrag, &C::PickDrag>})},
      {"SELECTIONCYCLING", svkInteger, kSaved, -2, 2, "Overlapping pick (0=off, 1=badge, 2=badge+list)",
       AppInt(&TTable::SelectionCycling, {.After = [](TTable& T) {
                if (T.Canvas != nullptr) T.Canvas->SetSelectionCycling(T.SelectionCycling);
              }})},

      // --- Editing defaults held by the table -------------------------------------------------
      {"AUDITCTL", svkInteger, kSaved, 0, 1, "AUDIT writes an ADT report file (0=no, 1=yes)",
       AppInt(&TTable::AuditCtl)},
      // The wheel and middle-button settings of the canvas's mouse handling
      // (SetZoomFactor and SetZoomWheel clamp to the ranges).
      {"ZOOMFACTOR", svkInteger, kSaved, 3, 100, "Mouse-wheel zoom speed (3-100)",
       ModuleInt(GetZoomFactor, SetZoomFactor)},
      {"ZOOMWHEEL", svkInteger, kSaved, 0, 1, "Wheel direction (0=forward zooms in, 1=forward zooms out)",
       ModuleInt(GetZoomWheel, SetZoomWheel)},
      {"MBUTTONPAN", svkInteger, kSaved, 0, 1, "Wheel button (1=drag pans, double-click zooms extents; 0=neither)",
       ModuleInt(GetMButtonPan, SetMButtonPan)},
      {"POLYSIDES", svkInteger, kSaved, 3, 1024, "Default polygon sides", AppInt(&TTable::PolySides)},
      {"OFFSETDIST", svkReal, kSaved, -kBig, kBig, "Default offset distance (negative = Through)",
       Number([](TTable& T) -> double { return T.OffsetDist; }, [](TTable& T, double V) { T.OffsetDist = V; })},

      // --- Hatch defaults: the program's, copied into the attached drawing -------------------
      // HPNAME: a blank text keeps the pattern; a name is stored in upper case.
      // It is not saved, while HPSCALE and HPANG are.
      {"HPNAME", svkString, kNotSaved, 0, 0, "Default hatch pattern name",
       Text([](TTable&) -> std::string { return ProcessSettings().HatchDefaults.PatternName; },
            [](TTable& T, const std::string& V) {
              const std::string name = velmo::AsciiUpper(velmo::Trim(V));
              if (name.empty()) return;
              ProcessSettings().HatchDefaults.PatternName = name;
              if (DV* dv = T.DrawingVars()) dv->HPName = name;
            })},
      {"HPSCALE", svkReal, kSaved, 1e-9, kBig, "Default hatch pattern scale",
       HatchReal(&THatchDefaults::Scale, &DV::HPScale)},
      {"HPANG", svkReal, kSaved, -360, 360, "Default hatch pattern angle (degrees)",
       HatchReal(&THatchDefaults::Angle, &DV::HPAng)},
      {"TRIMMODE", svkInteger, kSaved, 0, 1, "FILLET/CHAMFER trim the edges (0=no, 1=yes)",
       AppInt(&TTable::TrimMode, {.Clamp = true})},
      {"TRIMEXTENDMODE", svkInteger, kSaved, 0, 1, "TRIM/EXTEND mode (0=Standard, 1=Quick)",
       AppInt(&TTable::TrimExtendMode, {.Clamp = true})},
      {"PROJMODE", svkInteger, kSaved, 0, 2, "TRIM/EXTEND projection (0=none, 1=UCS, 2=view)",
       AppInt(&TTable::ProjMode, {.Clamp = true})},
      {"EDGEMODE", svkInteger, kSaved, 0, 1, "TRIM/EXTEND edges (0=as selected, 1=extended)",
       AppInt(&TTable::EdgeMode, {.Clamp = true})},
      {"OFFSETERASE", svkInteger, kSaved, 0, 1, "OFFSET erases the source (0=no, 1=yes)",
       AppInt(&TTable::OffsetErase, {.Clamp = true})},
      {"COPYMODE", svkInteger, kSaved, 0, 1, "COPY repeats (0=multiple, 1=single)",
       AppInt(&TTable::CopyMode, {.Clamp = true})},
      {"CHAMMODE", svkInteger, kSaved, 0, 1, "CHAMFER input (0=two distances, 1=length and angle)",
       AppInt(&TTable::ChamMode, {.Clamp = true})},

      // --- Command history log ------------------------------------------------------------------
      {"LOGFILEMODE", svkInteger, kSaved, 0, 1, "Command history log file (0=off, 1=on)",
       Number([](TTable&) -> double { return static_cast<double>(ProcessSettings().LogFileMode); },
              [](TTable&, double V) { ProcessSettings().LogFileMode = RoundInt(V); })},
      {"LOGFILEPATH", svkString, kSaved, 0, 0, "Folder of the command history log file",
       Text([](TTable&) -> std::string { return LogFolderShown(); },
            [](TTable&, const std::string& V) { ProcessSettings().LogFileFolder = velmo::Trim(V); },
            [](TTable&, const std::string& V, std::string& Msg) { return CheckLogFolder(V, Msg); })},

      // --- Plotting text, drag display -----------------------------------------------------------
      {"TEXTFILL", svkInteger, kSaved, 0, 1, "TrueType text when plotting and exporting (0=outlines, 1=filled)",
       ModuleInt([] { return static_cast<std::int32_t>(ProcessSettings().TextFill ? 1 : 0); },
                 [](std::int32_t V) { ProcessSettings().TextFill = V != 0; })},
      {"DRAGMODE", svkInteger, kSaved, 0, 2, "Dragged objects shown (0=no, 1=after \"drag\" is typed, 2=auto)",
       ModuleInt([] { return ProcessSettings().DRAGMODE; },
                 [](std::int32_t V) { ProcessSettings().DRAGMODE = std::clamp(V, 0, 2); })},

      // --- Text alignment, selection matching, attributes and arrays --------------------------
      {"TEXTALIGNMODE", svkInteger, kSaved, 0, 11,
       "TEXTALIGN alignment (0 TL,1 TC,2 TR,3 ML,4 MC,5 MR,6 BL,7 BC,8 BR,9 Left,10 Center,11 Right)",
       AppInt(&TTable::TextAlignMode, {.Clamp = true})},
      {"TEXTALIGNSPACING", svkInteger, kSaved, 0, 3,
       "TEXTALIGN spacing (0=distribute, 1=set spacing, 2=current vertical, 3=current horizontal)",
       AppInt(&TTable::TextAlignSpacing, {.Clamp = true})},
      {"SELECTSIMILARMODE", svkInteger, kSaved, 0, 255,
       "SELECTSIMILAR matches (1 color, 2 layer, 4 linetype, 8 ltscale, 16 lineweight, 32 plot style, 64 object "
       "style, 128 name)",
       AppInt(&TTable::SelectSimilarMode, {.Clamp = true})},
      {"SETBYLAYERMODE", svkInteger, kSaved, 0, 255,
       "SETBYLAYER changes (1 color, 2 linetype, 4 lineweight, 8 material, 16 plot style, 32 ByBlock too, 64 "
       "blocks too, 128 transparency)",
       AppInt(&TTable::SetByLayerMode, {.Clamp = true})},
      {"ATTREQ", svkInteger, kSaved, 0, 1, "INSERT asks for attribute values (0=defaults, 1=ask)",
       ModuleInt([] { return ProcessSettings().AttReq; },
                 [](std::int32_t V) { ProcessSettings().AttReq = std::clamp(V, 0, 1); })},
      {"ARRAYASSOCIATIVITY", svkInteger, kSaved, 0, 1,
       "ARRAYRECT/POLAR/PATH make associative arrays by default (1) or copies (0)",
       Waits("ArrayAssociativity of the array module")},
      {"ARRAYTYPE", svkInteger, kSaved, 0, 2, "ARRAY's default type (0=rectangular, 1=path, 2=polar)",
       Waits("ArrayKind of the array module")},
      {"ARRAYEDITSTATE", svkInteger, kSaved, 0, 1, "An array's source is being edited (1; read only)",
       Waits("ArrayEditState of the array module", true)},
      {"ATTDIA", svkInteger, kSaved, 0, 1, "INSERT asks for attribute values in a dialog (0=prompts, 1=dialog)",
       ModuleInt([] { return ProcessSettings().AttDia; },
                 [](std::int32_t V) { ProcessSettings().AttDia = std::clamp(V, 0, 1); })},
      {"AFLAGS", svkInteger, kSaved, 0, 63,
       "ATTDEF modes (1 invisible, 2 constant, 4 verify, 8 preset, 16 lock position, 32 multiple lines)",
       ModuleInt([] { return ProcessSettings().AFlags; },
                 [](std::int32_t V) { ProcessSettings().AFlags = std::clamp(V, 0, 63); })},

      // --- Reference editing --------------------------------------------------------------------
      {"XFADECTL", svkInteger, kSaved, 0, 90, "Fading of the objects outside the REFEDIT working set (0-90)",
       AppInt(&TTable::XFadeCtl, {.Clamp = true, .After = FadeRefEdit})},
      {"REFEDITNAME", svkString, kNotSaved, 0, 0, "Name of the reference being edited in place (read only)",
       Text([](TTable& T) -> std::string { return T.Canvas != nullptr ? T.Canvas->RefEditName : std::string(); },
            nullptr)},

      // --- File dialogs and source objects: values of this module -------------------------------
      {"FILEDIA", svkInteger, kSaved, 0, 1, "File dialogs (0=file names typed at the command line, 1=dialogs)",
       Number([](TTable&) -> double { return static_cast<double>(ProcessSettings().FileDia); },
              [](TTable&, double V) { ProcessSettings().FileDia = V > 0 ? 1 : 0; })},
      {"DELOBJ", svkInteger, kSaved, -3, 3,
       "Delete the objects a new object is made from (0=keep, other values=delete)",
       Number([](TTable&) -> double { return static_cast<double>(ProcessSettings().DelObj); },
              [](TTable&, double V) { ProcessSettings().DelObj = std::clamp(RoundInt(V), -3, 3); })},

      // --- Fields and the UCS -----------------------------------------------------------------------
      {"FIELDDISPLAY", svkInteger, kSaved, 0, 1, "Fields shown on a gray background (0=no, 1=yes)",
       Number([](TTable&) -> double { return ProcessSettings().FieldDisplayEnabled ? 1 : 0; },
              [](TTable& T, double V) {
                ProcessSettings().FieldDisplayEnabled = V > 0;
                T.Repaint();
              })},
      {"UCSORG", svkPoint, kNotSaved, 0, 0, "Origin of the current UCS (WCS, read only)",
       UcsPoint(&TUcsFrame::Origin, TPoint3D{0, 0, 0})},
      {"UCSXDIR", svkPoint, kNotSaved, 0, 0, "X direction of the current UCS (WCS, read only)",
       UcsPoint(&TUcsFrame::XAxis, TPoint3D{1, 0, 0})},
      {"UCSYDIR", svkPoint, kNotSaved, 0, 0, "Y direction of the current UCS (WCS, read only)",
       UcsPoint(&TUcsFrame::YAxis, TPoint3D{0, 1, 0})},
      {"UCSNAME", svkString, kNotSaved, 0, 0, "Name of the current UCS (\"\" when unnamed; read only)",
       Text(
           [](TTable& T) -> std::string {
             if (T.Canvas == nullptr) return {};
             TUcsFrame f;
             T.Canvas->GetUcsFrame(f);
             return f.Name;
           },
           nullptr)},
      {"WORLDUCS", svkInteger, kNotSaved, 0, 1, "The UCS is the WCS (1) or not (0; read only)",
       Number(
           [](TTable& T) -> double {
             if (T.Canvas == nullptr) return 1;
             TUcsFrame f;
             T.Canvas->GetUcsFrame(f);
             return IsWorldUcsFrame(f) ? 1 : 0;
           },
           nullptr)},
      {"UCSAXISANG", svkInteger, kSaved, 5, 180, "Default angle of UCS X/Y/Z (5, 10, 15, 18, 22, 30, 45, 90, 180)",
       Number([](TTable& T) -> double { return static_cast<double>(T.UcsAxisAng); },
              [](TTable& T, double V) {
                if (IsUcsAxisAngle(V)) T.UcsAxisAng = RoundInt(V);
              },
              TCADSystemVars::ValidateUcsAxisAngle)},
      {"UCSFOLLOW", svkInteger, kNotSaved, 0, 1, "A UCS change shows the plan view (0=no, 1=yes)",
       CanvasInt(
           0, [](C& c) -> double { return static_cast<double>(c.UcsFollow); },
           [](C& c, std::int32_t V) { c.UcsFollow = OneWhenNonZero(V); })},
      {"UCSVP", svkInteger, kNotSaved, 0, 1,
       "The viewport keeps its own UCS (0=follows, 1=its own; stored: one UCS per space)",
       CanvasInt(
           1, [](C& c) -> double { return static_cast<double>(c.UcsVp); },
           [](C& c, std::int32_t V) { c.UcsVp = OneWhenNonZero(V); })},
      {"UCSBASE", svkString, kNotSaved, 0, 0, "Base UCS of the orthographic UCSs",
       Text([](TTable& T) -> std::string { return T.Canvas != nullptr ? T.Canvas->UcsBaseName : std::string(); },
            [](TTable& T, const std::string& V) {
              if (T.Canvas != nullptr) T.Canvas->UcsBaseName = V;
            })},
      {"UCSICON", svkInteger, kNotSaved, 0, 3, "UCS icon (1=on, 2=at the UCS origin)",
       CanvasInt(
           3, [](C& c) -> double { return static_cast<double>(UcsIconModeOf(c)); },
           [](C& c, std::int32_t V) { SetUcsIconModeOf(c, V & 3); })},
      {"UCSORTHO", svkInteger, kSaved, 0, 1,
       "An orthographic view (Top, Front ...) sets the matching UCS (0=no, 1=yes)",
       ModuleInt([] { return ProcessSettings().UCSORTHO; },
                 [](std::int32_t V) { ProcessSettings().UCSORTHO = OneWhenNonZero(V); })},
      {"UCSVIEW", svkInteger, kSaved, 0, 1, "A named view is saved with the current UCS (0=no, 1=yes)",
       ModuleInt([] { return ProcessSettings().UCSVIEW; },
                 [](std::int32_t V) { ProcessSettings().UCSVIEW = OneWhenNonZero(V); })},
      {"UCSSELECTMODE", svkInteger, kSaved, 0, 1, "The UCS icon can be selected and has grips (0=no, 1=yes)",
       ModuleInt([] { return static_cast<std::int32_t>(ProcessSettings().UcsSelectMode ? 1 : 0); },
                 [](std::int32_t V) { ProcessSettings().UcsSelectMode = V != 0; })},
  };
  return rows;
}

}  // namespace

bool TCADSystemVars::ValidateUcsAxisAngle(std::string& Msg, double Value) {
  if (IsUcsAxisAngle(Value)) return true;
  Msg = "Requires 5, 10, 15, 18, 22, 30, 45, 90 or 180.";
  return false;
}

namespace velmo {

void AddApplicationSystemVarCatalogue(TCADSystemVars& T) { AddSysVarRows(T, ApplicationRows()); }

std::vector<std::string> ApplicationSystemVarPartialEntries() {
  return {
      "PSLTSCALE: model space only (layouts do not exist yet)",
      "ANNOALLVISIBLE: the drawing's value only (layouts do not exist yet)",
      "XFADECTL: nothing fades yet (entities carry no reference-edit working-set flag)",
  };
}

}  // namespace velmo
