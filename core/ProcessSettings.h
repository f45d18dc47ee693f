// TProcessSettings: the values that hold for the whole program, not for one
// drawing, in one record behind one accessor.
//
// What belongs to one drawing lives on that drawing (TCADCanvas,
// TCADDrawingVars) or on the command registry of that drawing; what a frame
// paints with travels in the render context. What is left is one value per
// process: the process-wide system variables (PICKSTYLE, FILLMODE, FILEDIA,
// LWDEFAULT, ...), the user's drafting defaults, the command-log switches,
// the hatch settings new hatches start from, the folders the program reads
// its resources from, and the generation counters that caches compare
// against. Keeping them in one record puts every start value in one place
// and lets a test put all of them back in one statement
// (velmo::SetProcessSettings({})).
//
// The fields keep the names the values had as separate variables, so a
// system variable's accessor and the code that reads it stay easy to match.
// The record holds only types of this layer: a value whose type belongs to a
// higher layer stays with the module that owns it. Read and written on the
// GUI thread, like the drawings; the debug-log switch, which every thread
// reads, is an atomic of its own (core/DebugLog.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/CADDraftingVars.h"
#include "core/Geometry.h"

// The hatch settings a new hatch starts from, one set for the whole program
// (not per drawing). The hatch command and its dialog start from them;
// HPNAME, HPSCALE and HPANG read and write them (and also copy what they set
// into the attached drawing's HPName, HPScale and HPAng). Not to be confused
// with velmo::THatchDefaults (entities/CADHatch.h), the attributes a new
// hatch takes from its drawing.
struct THatchDefaults {
  std::string PatternName = "ANSI31";  // upper case
  double Scale = 1.0;
  double Angle = 0.0;  // degrees
  friend bool operator==(const THatchDefaults&, const THatchDefaults&) = default;
};

// What a stroke of SKETCH becomes.
enum TSketchType : std::int32_t { sktLine, sktPolyline, sktSpline };

namespace velmo {

// The hatch settings HATCH, its dialog and its ribbon tab remember from one
// run to the next (not saved): the pattern and its scale and angle
// (degrees), the colour (0x1000000 ByLayer), the island mode (0 normal, 1
// outer, 2 ignore), the largest gap that still closes a boundary (drawing
// units), the draw order of new hatches (0 send to back, 1 bring to front,
// 2 none), the pattern type (0 user-defined, 1 predefined, 2 custom), one
// hatch per area, and annotative scaling.
struct TLastHatchSettings {
  std::string PatternName = "ANSI31";
  double Scale = 1.0;
  double Angle = 0.0;
  std::int32_t Color = 0x1000000;
  std::int32_t IslandMode = 0;
  double GapTolerance = 0.01;
  bool Associative = false;
  std::int32_t DrawOrder = 0;
  std::int32_t PatternType = 1;
  bool SeparateHatches = false;
  bool Annotative = false;
  friend bool operator==(const TLastHatchSettings&, const TLastHatchSettings&) = default;
};

// The gradient GRADIENT builds and HATCHEDIT remembers: its name, angle
// (degrees), whether it is centred, one or two colours, the two colours
// (red in the low byte) and the tint of a one-colour gradient (0 dark to 1
// light).
struct TGradientSettings {
  std::string Name = "LINEAR";
  double Angle = 0.0;
  bool Centered = true;
  bool SingleColor = false;
  std::int32_t Color1 = 0xFF0000;
  std::int32_t Color2 = 0x99FFFF;
  double Tint = 1.0;
  friend bool operator==(const TGradientSettings&, const TGradientSettings&) = default;
};

// What the modify commands remember from one run to the next (MOVE's and
// COPY's last displacements, ROTATE's angles, SCALE's factor and lengths,
// NCOPY's Insert/Bind setting, OFFSET's Layer option).
struct TModifyDefaults {
  TPoint3D LastMoveDisplacement{};
  TPoint3D LastCopyDisplacement{};
  double LastRotation = 0.0;   // world radians
  double LastRefAngle = 0.0;   // radians in the drawing's angle convention
  double LastNewAngle = 0.0;   // radians in the drawing's angle convention
  double LastScaleFactor = 1.0;
  double LastRefLength = 1.0;
  double LastNewLength = 1.0;
  bool NCopyBind = false;           // false: Insert
  bool OffsetLayerCurrent = false;  // false: Source
  // LENGTHEN: the mode (0 DElta, 1 Percent, 2 Total, 3 DYnamic) and values.
  std::int32_t LengthenMode = 0;
  double LengthenDeltaLength = 0.0;
  double LengthenDeltaAngle = 0.0;  // radians
  bool LengthenDeltaIsAngle = false;
  double LengthenPercent = 100.0;
  double LengthenTotalLength = 1.0;
  double LengthenTotalAngle = 1.0;  // radians
  bool LengthenTotalIsAngle = false;
  // SPLINEDIT: the precision of a conversion to a polyline, 0..99.
  std::int32_t SplinePolylinePrecision = 10;
  friend bool operator==(const TModifyDefaults&, const TModifyDefaults&) = default;
};

// What the drawing commands remember from one run to the next (SPLINE's
// method and degree, XLINE's angle and offset, DONUT's diameters, POLYGON's
// sides, RECTANG's modes and sizes, REVCLOUD's and SKETCH's settings). They
// last for the program run, are shared by every drawing and are never saved.
struct TDrawDefaults {
  bool SplineMethodCV = false;  // false: fit points
  std::int32_t SplineDegree = 3;  // 1..10
  double XLineLastAngle = 0.0;  // radians, the last absolute angle of Ang
  double XLineOffset = -1.0;    // negative: Through
  double DonutInside = 0.5;
  double DonutOutside = 1.0;
  std::int32_t PolygonSides = 4;  // 3..1024, with POLYSIDES
  bool PolygonInscribed = true;
  double RectChamfer1 = 0.0;
  double RectChamfer2 = 0.0;
  double RectFillet = 0.0;
  double RectElevation = 0.0;
  double RectThickness = 0.0;
  double RectLineWidth = 0.0;
  double RectRotation = 0.0;  // radians, relative to the UCS X axis
  double RectArea = 100.0;
  double RectLength = 10.0;
  double RectWidth = 10.0;
  bool RectByWidth = false;  // the area prompt sizes by width
  double RevCloudArcLength = 0.0;  // 0: not set yet (taken from the view)
  bool RevCloudCalligraphy = false;
  std::int32_t RevCloudType = 0;  // 0 rectangular, 1 polygonal, 2 freehand
  TSketchType SketchType = sktLine;
  double SketchIncrement = 1.0;
  double SketchTolerance = 0.5;  // 0..1, a fraction of the increment
  friend bool operator==(const TDrawDefaults&, const TDrawDefaults&) = default;
};

// What the layer tools remember from one run to the next: LAYISO's setting
// for the layers it does not isolate, its fade value and viewport choice,
// and the viewport and block-nesting settings of LAYOFF and LAYFRZ. Shown
// and stored, they change nothing else yet (fading and viewport freezing
// join with layouts).
struct TLayerToolSettings {
  bool LayIsoLockAndFade = false;  // false: the other layers are turned off
  std::int32_t LayIsoFadeValue = 50;  // 0..90
  bool LayIsoVpFreeze = true;
  std::int32_t LayOffViewport = 0;  // 0 "Vpfreeze", 1 "Off"
  std::int32_t LayOffNesting = 0;   // 0 "Block", 1 "Entity", 2 "None"
  std::int32_t LayFrzViewport = 0;  // 0 "Vpfreeze", 1 "Freeze"
  std::int32_t LayFrzNesting = 0;   // 0 "Block", 1 "Entity", 2 "None"
  friend bool operator==(const TLayerToolSettings&, const TLayerToolSettings&) = default;
};

// What the inquiry commands keep for the program run, shared by every
// drawing and never saved: MEASUREGEOM's last option and its start mode,
// and TIME's elapsed timer. Times are local date-times in days since
// 1899-12-30 (fractions are the time of day); 0 means "not started yet".
struct TQueryDefaults {
  std::string LastMeasureOption = "Distance";
  bool MeasureQuickDefault = false;
  double ProgramStartTime = 0.0;  // "Total editing time" is measured from it
  double TimerStartTime = 0.0;    // the running timer's last start
  double TimerAccumulated = 0.0;  // days the timer ran before its last start
  bool TimerOn = true;
  friend bool operator==(const TQueryDefaults&, const TQueryDefaults&) = default;
};

// Counters that only ever go up. Code that stores a value and compares it
// later learns whether anything of the kind happened in between; a counter
// that went back could make a stale cache look current, so resetting the
// settings leaves these alone (SetProcessSettings).
struct TGenerationCounters {
  // Incremented whenever a layer is created, destroyed or given a new name.
  // Readers that cache anything derived from layer names compare it with the
  // value they last saw.
  std::int32_t LayerChangeCount = 0;
  // Incremented by a canvas at the start of every repaint; a pick recording
  // made under an older value is stale.
  std::int32_t DrawStamp = 0;
  // The alias generation shared by all command registries: REINIT raises it,
  // and every registry reloads its aliases before its next command when it
  // differs.
  std::int32_t AliasGenerationCounter = 0;
  // Moved whenever an undo manager runs or files a record (twice for a run:
  // before and after). Code that stores it and compares it later learns
  // whether any undo, redo or new record happened in between.
  std::int64_t UndoHistoryStamp = 0;
  friend bool operator==(const TGenerationCounters&, const TGenerationCounters&) = default;
};

struct TProcessSettings {
  // --- Drafting ----------------------------------------------------------------------
  // The stored user drafting defaults: the factory defaults at program start;
  // the main window replaces them from the user settings file at start-up.
  TDraftingUserSettings DraftingUserDefaults = FactoryDraftingUserSettings();

  // --- Display -----------------------------------------------------------------------
  // LWDEFAULT: the lineweight that negative codes resolve to in the pixel
  // routines.
  std::int32_t DefaultLineweight = 25;
  // FIELDDISPLAY: fields inside text are drawn on a grey background.
  bool FieldDisplayEnabled = true;
  // TEXTFILL: TrueType text is filled (not outlined) when plotting and
  // exporting.
  bool TextFill = true;

  // --- Drawing variables ---------------------------------------------------------------
  std::int32_t PICKSTYLE = 1;  // group selection: 0 off, 1 groups, 2 associative hatch, 3 both
  std::int32_t FILLMODE = 1;   // a new drawing's FillMode starts from it
  std::int32_t DRAGMODE = 2;   // dragged objects shown: 0 no, 1 on request, 2 always
  std::int32_t UCSORTHO = 1;   // an orthographic view sets the matching UCS
  std::int32_t UCSVIEW = 1;    // a named view is saved with the current UCS
  bool NamedViewLayerSnapshot = true;  // a named view is saved with the layer states
  // ANNOAUTOSCALE: a new annotation scale is added to annotative objects
  // (1 to 4 choose which layers; 0 or negative: off).
  std::int32_t AnnoAutoScale = -4;
  // SELECTIONANNODISPLAY: a selected annotative object shows its other scale
  // representations (0/1).
  std::int32_t SelectionAnnoDisplay = 1;
  // ATTREQ: inserting a block asks for attribute values (0 takes the
  // defaults). ATTDIA: it asks in a dialog (0 at the prompt). The dialog is
  // used only when both are 1.
  std::int32_t AttReq = 1;
  std::int32_t AttDia = 0;
  // AFLAGS: the modes a new attribute definition starts with (1 invisible,
  // 2 constant, 4 verify, 8 preset, 16 lock position, 32 multiple lines).
  std::int32_t AFlags = 16;

  // --- Canvas ------------------------------------------------------------------------
  // UCSSELECTMODE: the UCS icon can be picked and then shows its grips.
  bool UcsSelectMode = true;
  // ZOOMFACTOR (3..100; 0 until set, read as 60), ZOOMWHEEL (0 or 1) and
  // MBUTTONPAN (kept inverted: true when the middle button does nothing).
  std::int32_t ZoomFactor = 0;
  std::int32_t ZoomWheel = 0;
  bool MiddleButtonDisabled = false;
  // The command log (velmo.log): the switch (LOGFILEMODE, 0 or 1) and the
  // folder override (LOGFILEPATH, empty for the per-user configuration
  // folder).
  std::int32_t LogFileMode = 0;
  std::string LogFileFolder;

  // --- Commands ----------------------------------------------------------------------
  // FILEDIA: 0 file names typed at the command line, 1 dialogs.
  std::int32_t FileDia = 1;
  // Command scripts and tools that drive commands unattended raise it while
  // they run; commands that would open a dialog ask for a typed answer
  // instead.
  std::int32_t ScriptedRunDepth = 0;
  // DELOBJ (-3..3): 0 keeps the objects a new object is made from.
  std::int32_t DelObj = 3;
  ::THatchDefaults HatchDefaults;
  // The per-user configuration folder (set by the main window at start-up);
  // empty until then, and then no user alias file is read.
  std::string UserAliasFolder;
  // The folder the program's resources are read from when it is not the
  // folder of the running program (set by the main window for an installed
  // layout, and by tests); empty: the folder of the running program.
  std::string ProgramFolderOverride;

  // --- Hatch and boundary commands -----------------------------------------------------
  // Their remembered answers last for the program run and are shared by
  // every drawing: the hatch settings, the gradient, and BOUNDARY's island
  // detection and object type (false: polylines).
  TLastHatchSettings LastHatchSettings;
  TGradientSettings CurrentGradient;
  bool BoundaryIslandDetection = true;
  bool BoundaryMakesRegion = false;

  // --- Modify commands ------------------------------------------------------------------
  // The defaults their prompts offer in angle brackets: they last for the
  // program run, are shared by every drawing and are never saved.
  TModifyDefaults ModifyDefaults;
  TLayerToolSettings LayerTools;

  // --- Drawing commands -----------------------------------------------------------------
  TDrawDefaults DrawDefaults;

  // --- Inquiry commands -------------------------------------------------------------------
  TQueryDefaults QueryDefaults;

  // --- Generation counters -----------------------------------------------------------
  TGenerationCounters Generations;

  friend bool operator==(const TProcessSettings&, const TProcessSettings&) = default;
};

// The program's settings record; every field at its start value until
// something sets it.
TProcessSettings& ProcessSettings();

// Every setting becomes that of Values; the generation counters keep their
// current values (they never go back). SetProcessSettings({}) puts every
// setting back to its start value.
void SetProcessSettings(const TProcessSettings& Values);

}  // namespace velmo
