// TCADSystemVars: the table of named system variables.
//
// Every named setting of the program has one uniform face here: a name, a
// kind, an inclusive range, a one-line description, and accessors that read
// and write the value where it really lives (the attached drawing's
// variables and drafting settings, its canvas, the table itself, or a
// process-wide setting of another module). SETVAR, the settings commands,
// the Drawing Variables dialog and the registry's fallback for a typed word
// that is no command all go through it.
//
// The entries come from the catalogue (CADSystemVarsCatalogue.cpp and
// CADSystemVarsAppCatalogue.cpp), one row per variable that binds it directly
// to where its value lives (SysVarBinding.h), so a misspelt field does not
// compile. A row whose value has no home yet is marked by hand with what it
// waits for: the entry is in the table with its kind, range and description
// but no accessor, and names that in Waiting; it reads as "?" and refuses
// every change with "%s is not available yet." WaitingEntries() lists them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/PrivateFile.h"
#include "core/ProcessSettings.h"

class TCADCanvas;
class TCADDrawingVars;

enum TSysVarKind : std::int32_t { svkInteger = 0, svkReal = 1, svkString = 2, svkPoint = 3 };

using TSysVarNumberGetter = std::function<double()>;
using TSysVarNumberSetter = std::function<void(double Value)>;
using TSysVarTextGetter = std::function<void(std::string& Value)>;
using TSysVarTextSetter = std::function<void(const std::string& Value)>;
using TSysVarPointGetter = std::function<void(TPoint3D& Value)>;
using TSysVarNumberValidator = std::function<bool(std::string& Msg, double Value)>;
using TSysVarTextValidator = std::function<bool(const std::string& Value, std::string& Msg)>;

// One entry of the table.
struct TSysVarDef {
  std::string Name;         // upper-case ASCII, unique
  std::string Description;
  std::int32_t Kind = svkInteger;
  std::int32_t Saved = 0;   // 1: kept in systemvars.json
  double MinValue = 0.0;    // inclusive; numeric kinds only
  double MaxValue = 0.0;
  TSysVarNumberGetter GetNumber;
  TSysVarNumberSetter SetNumber;
  TSysVarTextGetter GetText;
  TSysVarTextSetter SetText;
  TSysVarPointGetter GetPoint;
  TSysVarNumberValidator ValidateNumber;  // after the range check
  TSysVarTextValidator ValidateText;      // before the text setter
  bool ReadOnly = false;
  // What the value waits for, as its catalogue row says ("" when the entry
  // is bound): no accessor is set, every change is refused.
  std::string Waiting;
};

class TCADSystemVars {
 public:
  // The application-level start values, then the catalogue's entries in
  // catalogue order.
  TCADSystemVars();
  ~TCADSystemVars();
  TCADSystemVars(const TCADSystemVars&) = delete;
  TCADSystemVars& operator=(const TCADSystemVars&) = delete;

  // --- Fields in declared order -----------------------------------------------------
  TCADCanvas* Canvas = nullptr;  // the attached drawing's canvas; not owned
  std::vector<TSysVarDef> Items;
  // Application-level values (they do not depend on the drawing).
  std::int32_t PolySides = 4;
  std::int32_t AuditCtl = 0;
  std::int32_t PickAdd = 2;
  std::int32_t PickFirst = 1;
  std::int32_t SelectionPreview = 3;
  std::int32_t PickBox = 10;
  std::int32_t PreviewFilter = 3;
  std::int32_t SelectionPreviewLimit = 20000;
  std::int32_t SelectionArea = 1;
  std::int32_t SelectionAreaOpacity = 25;
  std::int32_t PickDrag = 2;
  std::int32_t GripColor = 150;
  std::int32_t GripHot = 12;
  std::int32_t GripHover = 11;
  std::int32_t GripContour = 251;
  std::int32_t PickAuto = 5;
  std::int32_t SelectionCycling = 0;
  double OffsetDist = -1.0;
  std::int32_t TrimMode = 1;
  std::int32_t TrimExtendMode = 1;
  std::int32_t ProjMode = 1;
  std::int32_t EdgeMode = 0;
  std::int32_t OffsetErase = 0;
  std::int32_t CopyMode = 0;
  std::int32_t ChamMode = 0;
  std::int32_t AppFillMode = 1;  // the application copy of FILLMODE
  std::int32_t SelectSimilarMode = 130;
  std::int32_t SetByLayerMode = 255;
  std::int32_t TextAlignMode = 9;
  std::int32_t TextAlignSpacing = 2;
  std::int32_t AppRegenMode = 1;  // the application copy of REGENMODE
  std::int32_t UcsAxisAng = 90;
  std::int32_t XFadeCtl = 70;

  // --- Building -----------------------------------------------------------------------------
  // ReadOnly when SetNumber is nil.
  void AddNumeric(const std::string& Name, const std::string& Description, TSysVarKind Kind, std::int32_t Saved,
                  double MinValue, double MaxValue, TSysVarNumberGetter GetNumber, TSysVarNumberSetter SetNumber);
  // Saved 0, bounds 0; ReadOnly when SetText is nil.
  void AddString(const std::string& Name, const std::string& Description, TSysVarTextGetter GetText,
                 TSysVarTextSetter SetText);
  // Read-only, Saved 0.
  void AddPoint(const std::string& Name, const std::string& Description, TSysVarPointGetter GetPoint);
  // An entry whose value has no home yet: kind, range and description, no
  // accessor, Waiting := Field (what it waits for).
  void AddWaiting(const std::string& Name, const std::string& Description, TSysVarKind Kind, double MinValue,
                  double MaxValue, const std::string& Field);

  // --- Operations --------------------------------------------------------------------------
  int Count() const { return static_cast<int>(Items.size()); }
  // A copy of entry Index (0 .. Count - 1).
  TSysVarDef GetDef(int Index) const { return Items[static_cast<std::size_t>(Index)]; }
  // Upper-cases ASCII letters (nothing is trimmed); nullptr when unknown.
  TSysVarDef* FindVar(std::string_view Name);
  const TSysVarDef* FindVar(std::string_view Name) const;
  // 0 for an unknown name or an entry without a number getter.
  double GetValue(std::string_view Name) const;
  // The numeric setter with Value as given (no checks); nothing otherwise.
  void SetValue(std::string_view Name, double Value);
  // Sets from typed text with every check; Msg says why not.
  bool SetFromText(std::string_view Name, const std::string& Text, std::string& Msg);
  // The current value as the variable lists show it ("?" when unknown).
  std::string FormatValue(const TSysVarDef* Entry) const;
  // One coordinate of a point variable: a length in the drawing's LUNITS and
  // LUPREC with a canvas attached, "0.0000" without one.
  std::string FormatCoordinate(double Value) const;
  // "%s = %s (read only)".
  std::string FormatReadOnly(const TSysVarDef* Entry) const;
  // Binds the table to a drawing's canvas (nullptr detaches and leaves
  // CurrentSystemVars as it is), makes it the current table and pushes the
  // application-level selection and grip values into the canvas.
  void AttachCanvas(TCADCanvas* ACanvas);

  // --- systemvars.json (CADSystemVarsFile.cpp) ------------------------------------------
  // The saved entries in catalogue order, then "FILLMODE" with the
  // application copy, one member per line as "NAME" : value.
  std::string SaveToText() const;
  // Writes SaveToText atomically with mode 0600, creating missing folders;
  // an existing file that cannot be read back is kept aside first. Raises
  // std::runtime_error when the file cannot be written.
  void SaveToFile(const std::string& FileName);
  // Applies the saved members of the file to their setters as they are (no
  // range or validator check; setters that clamp still do). A missing file
  // changes nothing. A file that cannot be read, is not a JSON object, or
  // holds a value of the wrong type is reported and kept aside; in the last
  // case the values before the bad one stay applied.
  TSettingsLoadReport LoadFromFile(const std::string& FileName);
  // The file's values for saved entries that still wait for their target,
  // as JSON text by name: SaveToText writes them back, so a run without the
  // target does not lose them.
  std::map<std::string, std::string> WaitingValues;

  // --- Accessors and checks ----------------------------------------------------------------
  // The integer drafting settings by index, the fields that the entries of
  // these names bind: GRIDSTYLE 0, GRIDDISPLAY 1, SNAPTYPE 2, SNAPSTYL 3,
  // SNAPISOPAIR 4, AUTOSNAP 5, POLARMODE 6, 3DOSMODE 7, DYNMODE 8,
  // DYNPROMPT 9, DYNINFOTIPS 10, DYNPICOORDS 11, DYNPIFORMAT 12, DYNPIVIS 13,
  // DYNDIVIS 14, DYNDIGRIP 15, DYNTOOLTIPS 16, QPMODE 17, QPLOCATION 18. The
  // getter gives 0 without a drawing or for another index; the setter stores
  // the rounded value without clamping and does nothing then.
  double GetDraftingSettingInt(int Index) const;
  void SetDraftingSettingInt(int Index, double Value);
  // CELTYPE's check: anything while no drawing is attached; else the
  // trimmed text must be empty, ByLayer, ByBlock or a linetype of the
  // drawing, otherwise Msg names it.
  bool ValidateLinetypeName(const std::string& Value, std::string& Msg) const;
  // UCSAXISANG's check: within 1e-9 of 5, 10, 15, 18, 22, 30, 45, 90 or 180.
  static bool ValidateUcsAxisAngle(std::string& Msg, double Value);

  // The attached drawing's variables; nullptr without a canvas.
  TCADDrawingVars* DrawingVars() const;
  // Repaints the attached canvas.
  void Repaint() const;

  // The entries marked as waiting, as "NAME: what they wait for".
  std::vector<std::string> WaitingEntries() const;
  // Bound entries whose setter still lacks part of its effect on the canvas
  // or on other modules, as "NAME: what".
  static std::vector<std::string> PartialEntries();
};

// The table last attached to a canvas; nullptr at start.
extern TCADSystemVars* CurrentSystemVars;

// The process-wide values that the table reads and writes (FILEDIA and
// DELOBJ, which the file and editing commands read directly, FILLMODE's
// program copy, the hatch defaults, ...) are fields of the process settings
// record (core/ProcessSettings.h).

namespace velmo {
// Adds the drawing catalogue's entries (drawing variables and drafting
// settings) to a new table (called by its constructor).
void AddSystemVarCatalogue(TCADSystemVars& Table);
// Adds the entries of the canvas, the table itself and other modules.
void AddApplicationSystemVarCatalogue(TCADSystemVars& Table);
// Puts the entries into the catalogue order.
void SortSystemVarCatalogue(TCADSystemVars& Table);
// The partial entries of the application catalogue.
std::vector<std::string> ApplicationSystemVarPartialEntries();
// The per-user systemvars.json: the settings folder followed by
// "systemvars.json".
std::string SystemVarsFilePath();
// The side effects of bound entries that still wait for their target
// (a hand-written list).
std::vector<std::string> SystemVarPartialEntries();
// "%.4g" with "." as the decimal separator.
std::string FormatG4(double Value);
}  // namespace velmo
