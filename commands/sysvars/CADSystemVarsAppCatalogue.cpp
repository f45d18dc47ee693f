// The catalogue of system variables whose values do not live in the
// drawing's variables: the attached canvas and its view state, the
// application-level values held by the table itself, the process-wide values
// of this module (FILEDIA, DELOBJ) and of other modules, and the read-only
// variables.
//
// Application-level and process-wide values keep their values across
// drawings; the saved ones are kept in systemvars.json
// (CADSystemVarsFile.cpp). An entry whose value lives in a module that does
// not exist yet is in the table without accessors (TSysVarDef::Waiting names
// what it waits for); a saved one still keeps the value systemvars.json
// gives it, so that a run without that module does not lose it.
//
// The constructor adds these entries after the drawing catalogue and then
// puts the whole table into the catalogue order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/Ucs.h"
#include "render/CADRenderContext.h"
#include "render/GeometryStyle.h"

using velmo::ProcessSettings;

namespace {

using DV = TCADDrawingVars;
using TAfter = void (*)(TCADSystemVars& T);
using TField = std::int32_t TCADSystemVars::*;

constexpr double kBig = 1e9;

// Nearest integer, ties to even, kept within the 32-bit range.
std::int32_t RoundInt(double V) {
  if (std::isnan(V)) return 0;
  std::int64_t r = velmo::RoundHalfEven(std::clamp(V, -4.0e18, 4.0e18));
  r = std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(r);
}

// ===========================================================================
// Canvas members that may not exist yet, checked at compile time
// ===========================================================================

template <class CV>
constexpr bool HasUcsFollow() {
  return requires(CV & c, std::int32_t v) {
    static_cast<double>(c.UcsFollow);
    c.UcsFollow = v;
  };
}

template <class CV>
constexpr bool HasUcsVp() {
  return requires(CV & c, std::int32_t v) {
    static_cast<double>(c.UcsVp);
    c.UcsVp = v;
  };
}

template <class CV>
constexpr bool HasUcsBaseName() {
  return requires(CV & c, std::string s) {
    std::string(c.UcsBaseName);
    c.UcsBaseName = s;
  };
}

template <class CV>
constexpr bool HasRefEditFade() {
  return requires(CV & c, std::int32_t v) { c.RefEditFade = v; };
}

// The UCS icon mode: bit 1 the icon is shown, bit 2 it sits at the origin.
template <class CV>
std::int32_t UcsIconModeOf(const CV& c) {
  if constexpr (requires { static_cast<std::int32_t>(c.GetUcsIconMode()); })
    return static_cast<std::int32_t>(c.GetUcsIconMode());
  else
    return (c.UCSIconVisible ? 1 : 0) | (c.UCSIconAtOrigin ? 2 : 0);
}

template <class CV>
void SetUcsIconModeOf(CV& c, std::int32_t Mode) {
  if constexpr (requires { c.SetUcsIconMode(Mode); }) {
    c.SetUcsIconMode(Mode);
  } else {
    if (UcsIconModeOf(c) == Mode) return;
    c.SetUCSIconVisible((Mode & 1) != 0);
    c.SetUCSIconAtOrigin((Mode & 2) != 0);
    c.Invalidate();
  }
}

template <class CV>
void SetRefEditFadeOf(CV& c, std::int32_t V) {
  if constexpr (HasRefEditFade<CV>()) {
    c.RefEditFade = V;
    c.Invalidate();
  } else {
    (void)c;
    (void)V;
  }
}

// ===========================================================================
// Entry builders
// ===========================================================================

// A saved entry whose value lives in a module that does not exist yet.
void Waiting(TCADSystemVars& T, const char* Name, const char* Desc, TSysVarKind Kind, double Min, double Max,
             const char* Target, bool Saved, bool ReadOnly = false) {
  T.AddWaiting(Name, Desc, Kind, Min, Max, Target);
  T.Items.back().Saved = Saved ? 1 : 0;
  if (ReadOnly) T.Items.back().ReadOnly = true;
}

// A process-wide integer of another module, read through Get and written
// through Set with the rounded value; saved.
void ModuleInt(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc, std::int32_t (*Get)(),
               void (*Set)(std::int32_t V)) {
  T.AddNumeric(
      Name, Desc, svkInteger, 1, Min, Max, [Get]() -> double { return static_cast<double>(Get()); },
      [Set](double V) { Set(RoundInt(V)); });
}

// 1 for a value other than 0.
std::int32_t OneWhenNonZero(std::int32_t V) { return V != 0 ? 1 : 0; }

// HPSCALE and HPANG: a value of the hatch defaults, also copied into the
// attached drawing's hatch variable; saved.
void HatchReal(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc,
               double THatchDefaults::*Field, double TCADDrawingVars::*DrawingField) {
  T.AddNumeric(
      Name, Desc, svkReal, 1, Min, Max, [Field]() -> double { return ProcessSettings().HatchDefaults.*Field; },
      [&T, Field, DrawingField](double V) {
        ProcessSettings().HatchDefaults.*Field = V;
        if (TCADDrawingVars* dv = T.DrawingVars()) dv->*DrawingField = V;
      });
}

struct TAppOptions {
  bool Clamp = false;  // the rounded value kept within the entry's range
  TAfter After = nullptr;
};

// An application-level integer held in Field of the table; saved.
void AppInt(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc, TField Field,
            TAppOptions O = {}) {
  const std::int32_t lo = static_cast<std::int32_t>(Min);
  const std::int32_t hi = static_cast<std::int32_t>(Max);
  T.AddNumeric(
      Name, Desc, svkInteger, 1, Min, Max, [&T, Field]() -> double { return static_cast<double>(T.*Field); },
      [&T, Field, O, lo, hi](double V) {
        std::int32_t v = RoundInt(V);
        if (O.Clamp) v = std::clamp(v, lo, hi);
        T.*Field = v;
        if (O.After != nullptr) O.After(T);
      });
}

// A canvas value: read through Get (NoDrawing without a canvas), written
// through Set only with a canvas; not saved.
void CanvasInt(TCADSystemVars& T, const char* Name, double Min, double Max, const char* Desc, double NoDrawing,
               double (*Get)(TCADCanvas& C), void (*Set)(TCADCanvas& C, std::int32_t V)) {
  T.AddNumeric(
      Name, Desc, svkInteger, 0, Min, Max,
      [&T, Get, NoDrawing]() -> double { return T.Canvas != nullptr ? Get(*T.Canvas) : NoDrawing; },
      Set == nullptr ? TSysVarNumberSetter() : TSysVarNumberSetter([&T, Set](double V) {
        if (T.Canvas != nullptr) Set(*T.Canvas, RoundInt(V));
      }));
}

// A point of the canvas's current UCS frame; Fallback without a canvas.
void UcsPoint(TCADSystemVars& T, const char* Name, const char* Desc, TPoint3D TUcsFrame::*Member, TPoint3D Fallback) {
  T.AddPoint(Name, Desc, [&T, Member, Fallback](TPoint3D& P) {
    if (T.Canvas == nullptr) {
      P = Fallback;
      return;
    }
    TUcsFrame f;
    T.Canvas->GetUcsFrame(f);
    P = f.*Member;
  });
}

// UCSFOLLOW, UCSVP and UCSBASE: canvas members, waiting until the canvas
// has them.
template <class CV>
void AddUcsFollowVpBase(TCADSystemVars& T) {
  if constexpr (HasUcsFollow<CV>()) {
    CanvasInt(
        T, "UCSFOLLOW", 0, 1, "A UCS change shows the plan view (0=no, 1=yes)", 0,
        [](CV& c) -> double { return static_cast<double>(c.UcsFollow); },
        [](CV& c, std::int32_t V) { c.UcsFollow = V != 0 ? 1 : 0; });
  } else {
    Waiting(T, "UCSFOLLOW", "A UCS change shows the plan view (0=no, 1=yes)", svkInteger, 0, 1, "canvas UcsFollow",
            false);
  }
  if constexpr (HasUcsVp<CV>()) {
    CanvasInt(
        T, "UCSVP", 0, 1, "The viewport keeps its own UCS (0=follows, 1=its own; stored: one UCS per space)", 1,
        [](CV& c) -> double { return static_cast<double>(c.UcsVp); },
        [](CV& c, std::int32_t V) { c.UcsVp = V != 0 ? 1 : 0; });
  } else {
    Waiting(T, "UCSVP", "The viewport keeps its own UCS (0=follows, 1=its own; stored: one UCS per space)", svkInteger,
            0, 1, "canvas UcsVp", false);
  }
  if constexpr (HasUcsBaseName<CV>()) {
    T.AddString(
        "UCSBASE", "Base UCS of the orthographic UCSs",
        [&T](std::string& V) {
          CV* c = T.Canvas;
          V = c != nullptr ? std::string(c->UcsBaseName) : std::string();
        },
        [&T](const std::string& V) {
          CV* c = T.Canvas;
          if (c != nullptr) c->UcsBaseName = V;
        });
  } else {
    Waiting(T, "UCSBASE", "Base UCS of the orthographic UCSs", svkString, 0, 0, "canvas UcsBaseName", false);
  }
}

bool IsUcsAxisAngle(double V) {
  for (double a : {5.0, 10.0, 15.0, 18.0, 22.0, 30.0, 45.0, 90.0, 180.0})
    if (std::fabs(V - a) <= 1e-9) return true;
  return false;
}

// The command-log folder as shown: without its trailing "/".
std::string LogFolderShown() {
  std::string s = CommandLogDirectory();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

bool TCADSystemVars::ValidateUcsAxisAngle(std::string& Msg, double Value) {
  if (IsUcsAxisAngle(Value)) return true;
  Msg = "Requires 5, 10, 15, 18, 22, 30, 45, 90 or 180.";
  return false;
}

namespace velmo {

void AddApplicationSystemVarCatalogue(TCADSystemVars& T) {
  using C = TCADCanvas;

  // --- Process-wide value of the geometry core ------------------------------------------
  T.AddNumeric(
      "LWDEFAULT", "Default lineweight, 1/100 mm (snapped to a legal value)", svkInteger, 1, 0, 211,
      []() -> double { return static_cast<double>(ProcessSettings().DefaultLineweight); },
      [&T](double V) {
        ProcessSettings().DefaultLineweight = SnapToStandardLineweight(std::max(RoundInt(V), 0));
        T.Repaint();
      });

  // --- Annotation scale, legend style, paper-space linetype scale ----------------------
  // No layouts exist yet: every canvas is in model space, where PSLTSCALE
  // reads 1 and cannot be changed and ANNOALLVISIBLE is the drawing's own.
  T.AddNumeric(
      "PSLTSCALE", "Paper-space linetype scale (0=model, 1=paper)", svkInteger, 0, 0, 1, []() -> double { return 1; },
      [](double) {});
  Waiting(T, "CANNOSCALE", "Current annotation scale (a name in the scale list)", svkString, 0, 0,
          "canvas GetCurrentAnnoScaleName/SetCurrentAnnoScale and the scale list", false);
  Waiting(T, "CLEGENDSTYLE", "Current legend style (new legends take it)", svkString, 0, 0,
          "legend style library (TLegendStyleLibrary)", false);
  Waiting(T, "CANNOSCALEVALUE", "Value of the current annotation scale, paper/drawing (read only)", svkReal, 0, kBig,
          "canvas GetAnnoScaleDivisor", false, true);
  T.AddNumeric(
      "ANNOALLVISIBLE", "Annotative objects that do not support the annotation scale (0=hidden, 1=shown); per space",
      svkInteger, 0, 0, 1,
      [&T]() -> double {
        const DV* dv = T.DrawingVars();
        return dv != nullptr ? static_cast<double>(dv->AnnoAllVisible) : 1.0;
      },
      [&T](double V) {
        DV* dv = T.DrawingVars();
        if (dv == nullptr) return;
        dv->AnnoAllVisible = RoundInt(V);
        T.Repaint();
      });
  ModuleInt(
      T, "ANNOAUTOSCALE", -4, 4,
      "Add a new annotation scale to annotative objects (1-4 layer rules, 0 or negative = off)",
      [] { return ProcessSettings().AnnoAutoScale; }, [](std::int32_t V) { ProcessSettings().AnnoAutoScale = V; });
  ModuleInt(
      T, "SELECTIONANNODISPLAY", 0, 1, "Show alternate scale representations of a selected annotative object (0/1)",
      [] { return ProcessSettings().SelectionAnnoDisplay; },
      [](std::int32_t V) { ProcessSettings().SelectionAnnoDisplay = V; });
  T.AddNumeric(
      "DIMANNO", "The current dimension style is annotative (read only)", svkInteger, 0, 0, 1,
      [&T]() -> double {
        const DV* dv = T.DrawingVars();
        const TCADDimStyleLibrary* lib = T.Canvas != nullptr ? T.Canvas->GetDimStyleLibrary() : nullptr;
        if (dv == nullptr || lib == nullptr) return 0;
        const TCADDimStyle* style = lib->FindByName(dv->CurrentDimStyleName);
        return style != nullptr && style->Annotative ? 1 : 0;
      },
      nullptr);

  // --- Grid and snap aperture -----------------------------------------------------------------
  CanvasInt(
      T, "GRIDMODE", 0, 1, "Grid display (0=off, 1=on)", 0, [](C& c) -> double { return c.GridVisible ? 1 : 0; },
      [](C& c, std::int32_t V) { c.SetGridVisible(V != 0); });
  CanvasInt(
      T, "GRIDMAJOR", 1, 100, "Major grid line every N lines", 5,
      [](C& c) -> double { return static_cast<double>(c.GridMajor); }, [](C& c, std::int32_t V) { c.SetGridMajor(V); });
  CanvasInt(
      T, "APERTURE", 1, 50, "Object snap target size, pixels", 10,
      [](C& c) -> double { return static_cast<double>(c.OsnapAperture); },
      [](C& c, std::int32_t V) { c.OsnapAperture = V; });

  // --- Selection: application values pushed into the canvas -----------------------------
  AppInt(T, "PICKADD", 0, 3,
         "Selection mode (0=replace, 1=add, 2=add and SELECT keeps it, 3=replace, Shift on nothing keeps)",
         &TCADSystemVars::PickAdd, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SetPickAdd(t.PickAdd);
         }});
  AppInt(T, "PICKBOX", 0, 50, "Pick reach in pixels (Velmo default 10)", &TCADSystemVars::PickBox,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->PickBox = t.PickBox;
         }});
  ModuleInt(
      T, "PICKSTYLE", 0, 3, "Group selection: 0=off, 1=groups, 2=associative hatch, 3=both",
      [] { return ProcessSettings().PICKSTYLE; },
      [](std::int32_t V) { ProcessSettings().PICKSTYLE = V; });
  AppInt(T, "PICKFIRST", 0, 1, "Noun-verb selection (0=commands ignore a preselection, 1=on)",
         &TCADSystemVars::PickFirst, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->PickFirst = t.PickFirst;
         }});
  AppInt(T, "SELECTIONPREVIEW", 0, 3, "Rollover highlight (bit 1 idle, bit 2 at select prompts)",
         &TCADSystemVars::SelectionPreview, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SelectionPreview = t.SelectionPreview;
         }});
  AppInt(T, "PREVIEWFILTER", 0, 63,
         "Rollover skips: 1 locked layers, 2 xrefs, 4 tables, 8 mtext, 16 hatches, 32 groups",
         &TCADSystemVars::PreviewFilter, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->PreviewFilter = t.PreviewFilter;
         }});
  AppInt(T, "SELECTIONPREVIEWLIMIT", 0, 32767, "Most objects highlighted by a window or crossing preview",
         &TCADSystemVars::SelectionPreviewLimit, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SelectionPreviewLimit = t.SelectionPreviewLimit;
         }});
  AppInt(T, "SELECTIONAREA", 0, 1, "Window / crossing area is tinted (0 off, 1 on)", &TCADSystemVars::SelectionArea,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SelectionArea = t.SelectionArea;
         }});
  AppInt(T, "SELECTIONAREAOPACITY", 0, 100, "Opacity of the window / crossing tint (0-100)",
         &TCADSystemVars::SelectionAreaOpacity, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SelectionAreaOpacity = t.SelectionAreaOpacity;
         }});
  AppInt(T, "GRIPCOLOR", 1, 255, "Colour of unselected grips (ACI 1-255)", &TCADSystemVars::GripColor,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->GripColor = t.GripColor;
           t.Repaint();
         }});
  AppInt(T, "GRIPHOT", 1, 255, "Colour of the selected grip (ACI 1-255)", &TCADSystemVars::GripHot,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->GripHot = t.GripHot;
           t.Repaint();
         }});
  AppInt(T, "GRIPHOVER", 1, 255, "Fill of the grip under the cursor (ACI 1-255)", &TCADSystemVars::GripHover,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->GripHover = t.GripHover;
           t.Repaint();
         }});
  AppInt(T, "GRIPCONTOUR", 1, 255, "Colour of the grip outline (ACI 1-255)", &TCADSystemVars::GripContour,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->GripContour = t.GripContour;
           t.Repaint();
         }});
  AppInt(T, "PICKAUTO", 0, 7, "Implied windowing: 1 window on a miss, 4 lasso on a drag (bitcode)",
         &TCADSystemVars::PickAuto, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SetPickAuto(t.PickAuto);
         }});
  AppInt(T, "PICKDRAG", 0, 2, "Selection window: 0 click-click, 1 drag (lasso), 2 both", &TCADSystemVars::PickDrag,
         {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->PickDrag = t.PickDrag;
         }});
  AppInt(T, "SELECTIONCYCLING", -2, 2, "Overlapping pick (0=off, 1=badge, 2=badge+list)",
         &TCADSystemVars::SelectionCycling, {.After = [](TCADSystemVars& t) {
           if (t.Canvas != nullptr) t.Canvas->SetSelectionCycling(t.SelectionCycling);
         }});

  // --- Editing defaults held by the table ---------------------------------------------------
  AppInt(T, "AUDITCTL", 0, 1, "AUDIT writes an ADT report file (0=no, 1=yes)", &TCADSystemVars::AuditCtl);
  // The wheel and middle-button settings of the canvas's mouse handling
  // (SetZoomFactor and SetZoomWheel clamp to the ranges).
  ModuleInt(T, "ZOOMFACTOR", 3, 100, "Mouse-wheel zoom speed (3-100)", GetZoomFactor, SetZoomFactor);
  ModuleInt(T, "ZOOMWHEEL", 0, 1, "Wheel direction (0=forward zooms in, 1=forward zooms out)", GetZoomWheel,
            SetZoomWheel);
  ModuleInt(T, "MBUTTONPAN", 0, 1, "Wheel button (1=drag pans, double-click zooms extents; 0=neither)", GetMButtonPan,
            SetMButtonPan);
  AppInt(T, "POLYSIDES", 3, 1024, "Default polygon sides", &TCADSystemVars::PolySides);
  T.AddNumeric(
      "OFFSETDIST", "Default offset distance (negative = Through)", svkReal, 1, -kBig, kBig,
      [&T]() -> double { return T.OffsetDist; }, [&T](double V) { T.OffsetDist = V; });
  // --- Hatch defaults: the program's, copied into the attached drawing ---------------------
  // HPNAME: a blank text keeps the pattern; a name is stored in upper case.
  // It is not saved, while HPSCALE and HPANG are.
  T.AddString(
      "HPNAME", "Default hatch pattern name", [](std::string& V) { V = ProcessSettings().HatchDefaults.PatternName; },
      [&T](const std::string& V) {
        const std::string name = velmo::AsciiUpper(velmo::Trim(V));
        if (name.empty()) return;
        ProcessSettings().HatchDefaults.PatternName = name;
        if (DV* dv = T.DrawingVars()) dv->HPName = name;
      });
  HatchReal(T, "HPSCALE", 1e-9, kBig, "Default hatch pattern scale", &THatchDefaults::Scale, &DV::HPScale);
  HatchReal(T, "HPANG", -360, 360, "Default hatch pattern angle (degrees)", &THatchDefaults::Angle, &DV::HPAng);
  AppInt(T, "TRIMMODE", 0, 1, "FILLET/CHAMFER trim the edges (0=no, 1=yes)", &TCADSystemVars::TrimMode,
         {.Clamp = true});
  AppInt(T, "TRIMEXTENDMODE", 0, 1, "TRIM/EXTEND mode (0=Standard, 1=Quick)", &TCADSystemVars::TrimExtendMode,
         {.Clamp = true});
  AppInt(T, "PROJMODE", 0, 2, "TRIM/EXTEND projection (0=none, 1=UCS, 2=view)", &TCADSystemVars::ProjMode,
         {.Clamp = true});
  AppInt(T, "EDGEMODE", 0, 1, "TRIM/EXTEND edges (0=as selected, 1=extended)", &TCADSystemVars::EdgeMode,
         {.Clamp = true});
  AppInt(T, "OFFSETERASE", 0, 1, "OFFSET erases the source (0=no, 1=yes)", &TCADSystemVars::OffsetErase,
         {.Clamp = true});
  AppInt(T, "COPYMODE", 0, 1, "COPY repeats (0=multiple, 1=single)", &TCADSystemVars::CopyMode, {.Clamp = true});
  AppInt(T, "CHAMMODE", 0, 1, "CHAMFER input (0=two distances, 1=length and angle)", &TCADSystemVars::ChamMode,
         {.Clamp = true});

  // --- Command history log ---------------------------------------------------------------------
  T.AddNumeric(
      "LOGFILEMODE", "Command history log file (0=off, 1=on)", svkInteger, 1, 0, 1,
      []() -> double { return static_cast<double>(ProcessSettings().LogFileMode); },
      [](double V) { ProcessSettings().LogFileMode = RoundInt(V); });
  T.AddString(
      "LOGFILEPATH", "Folder of the command history log file", [](std::string& V) { V = LogFolderShown(); },
      [](const std::string& V) { ProcessSettings().LogFileFolder = velmo::Trim(V); });
  T.Items.back().Saved = 1;

  // --- Plotting text, drag display --------------------------------------------------------------
  ModuleInt(
      T, "TEXTFILL", 0, 1, "TrueType text when plotting and exporting (0=outlines, 1=filled)",
      [] { return static_cast<std::int32_t>(ProcessSettings().TextFill ? 1 : 0); },
      [](std::int32_t V) { ProcessSettings().TextFill = V != 0; });
  ModuleInt(
      T, "DRAGMODE", 0, 2, "Dragged objects shown (0=no, 1=after \"drag\" is typed, 2=auto)",
      [] { return ProcessSettings().DRAGMODE; },
      [](std::int32_t V) { ProcessSettings().DRAGMODE = std::clamp(V, 0, 2); });

  // --- Text alignment, selection matching, attributes and arrays -----------------------------
  AppInt(T, "TEXTALIGNMODE", 0, 11,
         "TEXTALIGN alignment (0 TL,1 TC,2 TR,3 ML,4 MC,5 MR,6 BL,7 BC,8 BR,9 Left,10 Center,11 Right)",
         &TCADSystemVars::TextAlignMode, {.Clamp = true});
  AppInt(T, "TEXTALIGNSPACING", 0, 3,
         "TEXTALIGN spacing (0=distribute, 1=set spacing, 2=current vertical, 3=current horizontal)",
         &TCADSystemVars::TextAlignSpacing, {.Clamp = true});
  AppInt(T, "SELECTSIMILARMODE", 0, 255,
         "SELECTSIMILAR matches (1 color, 2 layer, 4 linetype, 8 ltscale, 16 lineweight, 32 plot style, 64 object "
         "style, 128 name)",
         &TCADSystemVars::SelectSimilarMode, {.Clamp = true});
  AppInt(T, "SETBYLAYERMODE", 0, 255,
         "SETBYLAYER changes (1 color, 2 linetype, 4 lineweight, 8 material, 16 plot style, 32 ByBlock too, 64 "
         "blocks too, 128 transparency)",
         &TCADSystemVars::SetByLayerMode, {.Clamp = true});
  ModuleInt(
      T, "ATTREQ", 0, 1, "INSERT asks for attribute values (0=defaults, 1=ask)",
      [] { return ProcessSettings().AttReq; },
      [](std::int32_t V) { ProcessSettings().AttReq = std::clamp(V, 0, 1); });
  Waiting(T, "ARRAYASSOCIATIVITY", "ARRAYRECT/POLAR/PATH make associative arrays by default (1) or copies (0)",
          svkInteger, 0, 1, "ArrayAssociativity of the array module", true);
  Waiting(T, "ARRAYTYPE", "ARRAY's default type (0=rectangular, 1=path, 2=polar)", svkInteger, 0, 2,
          "ArrayKind of the array module", true);
  Waiting(T, "ARRAYEDITSTATE", "An array's source is being edited (1; read only)", svkInteger, 0, 1,
          "ArrayEditState of the array module", true, true);
  ModuleInt(
      T, "ATTDIA", 0, 1, "INSERT asks for attribute values in a dialog (0=prompts, 1=dialog)",
      [] { return ProcessSettings().AttDia; },
      [](std::int32_t V) { ProcessSettings().AttDia = std::clamp(V, 0, 1); });
  ModuleInt(
      T, "AFLAGS", 0, 63,
      "ATTDEF modes (1 invisible, 2 constant, 4 verify, 8 preset, 16 lock position, 32 multiple lines)",
      [] { return ProcessSettings().AFlags; }, [](std::int32_t V) { ProcessSettings().AFlags = std::clamp(V, 0, 63); });

  // --- Reference editing ------------------------------------------------------------------------
  AppInt(T, "XFADECTL", 0, 90, "Fading of the objects outside the REFEDIT working set (0-90)",
         &TCADSystemVars::XFadeCtl, {.Clamp = true, .After = [](TCADSystemVars& t) {
                                       if (t.Canvas != nullptr && !t.Canvas->RefEditName.empty())
                                         SetRefEditFadeOf(*t.Canvas, t.XFadeCtl);
                                     }});
  T.AddString(
      "REFEDITNAME", "Name of the reference being edited in place (read only)",
      [&T](std::string& V) { V = T.Canvas != nullptr ? T.Canvas->RefEditName : std::string(); }, nullptr);

  // --- File dialogs and source objects: values of this module -------------------------------
  T.AddNumeric(
      "FILEDIA", "File dialogs (0=file names typed at the command line, 1=dialogs)", svkInteger, 1, 0, 1,
      []() -> double { return static_cast<double>(ProcessSettings().FileDia); },
      [](double V) { ProcessSettings().FileDia = V > 0 ? 1 : 0; });
  T.AddNumeric(
      "DELOBJ", "Delete the objects a new object is made from (0=keep, other values=delete)", svkInteger, 1, -3, 3,
      []() -> double { return static_cast<double>(ProcessSettings().DelObj); },
      [](double V) { ProcessSettings().DelObj = std::clamp(RoundInt(V), -3, 3); });

  // --- Fields and the UCS -----------------------------------------------------------------------
  T.AddNumeric(
      "FIELDDISPLAY", "Fields shown on a gray background (0=no, 1=yes)", svkInteger, 1, 0, 1,
      []() -> double { return ProcessSettings().FieldDisplayEnabled ? 1 : 0; },
      [&T](double V) {
        ProcessSettings().FieldDisplayEnabled = V > 0;
        T.Repaint();
      });
  UcsPoint(T, "UCSORG", "Origin of the current UCS (WCS, read only)", &TUcsFrame::Origin, TPoint3D{0, 0, 0});
  UcsPoint(T, "UCSXDIR", "X direction of the current UCS (WCS, read only)", &TUcsFrame::XAxis, TPoint3D{1, 0, 0});
  UcsPoint(T, "UCSYDIR", "Y direction of the current UCS (WCS, read only)", &TUcsFrame::YAxis, TPoint3D{0, 1, 0});
  T.AddString(
      "UCSNAME", "Name of the current UCS (\"\" when unnamed; read only)",
      [&T](std::string& V) {
        V.clear();
        if (T.Canvas == nullptr) return;
        TUcsFrame f;
        T.Canvas->GetUcsFrame(f);
        V = f.Name;
      },
      nullptr);
  T.AddNumeric(
      "WORLDUCS", "The UCS is the WCS (1) or not (0; read only)", svkInteger, 0, 0, 1,
      [&T]() -> double {
        if (T.Canvas == nullptr) return 1;
        TUcsFrame f;
        T.Canvas->GetUcsFrame(f);
        return IsWorldUcsFrame(f) ? 1 : 0;
      },
      nullptr);
  T.AddNumeric(
      "UCSAXISANG", "Default angle of UCS X/Y/Z (5, 10, 15, 18, 22, 30, 45, 90, 180)", svkInteger, 1, 5, 180,
      [&T]() -> double { return static_cast<double>(T.UcsAxisAng); },
      [&T](double V) {
        if (IsUcsAxisAngle(V)) T.UcsAxisAng = RoundInt(V);
      });
  T.Items.back().ValidateNumber = TCADSystemVars::ValidateUcsAxisAngle;
  AddUcsFollowVpBase<TCADCanvas>(T);
  CanvasInt(
      T, "UCSICON", 0, 3, "UCS icon (1=on, 2=at the UCS origin)", 3,
      [](C& c) -> double { return static_cast<double>(UcsIconModeOf(c)); },
      [](C& c, std::int32_t V) { SetUcsIconModeOf(c, V & 3); });
  ModuleInt(
      T, "UCSORTHO", 0, 1, "An orthographic view (Top, Front ...) sets the matching UCS (0=no, 1=yes)",
      [] { return ProcessSettings().UCSORTHO; },
      [](std::int32_t V) { ProcessSettings().UCSORTHO = OneWhenNonZero(V); });
  ModuleInt(
      T, "UCSVIEW", 0, 1, "A named view is saved with the current UCS (0=no, 1=yes)",
      [] { return ProcessSettings().UCSVIEW; },
      [](std::int32_t V) { ProcessSettings().UCSVIEW = OneWhenNonZero(V); });
  ModuleInt(
      T, "UCSSELECTMODE", 0, 1, "The UCS icon can be selected and has grips (0=no, 1=yes)",
      [] { return static_cast<std::int32_t>(ProcessSettings().UcsSelectMode ? 1 : 0); },
      [](std::int32_t V) { ProcessSettings().UcsSelectMode = V != 0; });
}

std::vector<std::string> ApplicationSystemVarPartialEntries() {
  std::vector<std::string> out;
  out.emplace_back("PSLTSCALE: model space only (layouts do not exist yet)");
  out.emplace_back("ANNOALLVISIBLE: the drawing's value only (layouts do not exist yet)");
  if (!HasRefEditFade<TCADCanvas>())
    out.emplace_back("XFADECTL: the fading of a reference edited in place is not set (canvas RefEditFade)");
  return out;
}

}  // namespace velmo
