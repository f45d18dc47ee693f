// TCADDrawingVars: the variables a drawing keeps besides its entities and
// style libraries, and the drawing's tables.
//
// Every drawing (TCADCanvas) owns one. It holds the current layer, colour,
// linetype and lineweight for new entities, units, scales, text, multiline,
// hatch and dimension defaults, drafting settings, limits, and the tables:
// layers, linetypes, named views, viewport configurations, object groups,
// layer states, layer filters and page setups.
//
// Value variables are public fields under their own names. Those whose
// change other parts must hear about have a setter that fires OnChange when
// the value differs ("notifies"); writing such a field directly changes it
// silently, as the drawing's own code does when it loads or resets values.
// The published variables are also described once as data
// (velmo::DrawingVarTable below): name, type, default, clamp and whether the
// setter notifies, with a getter and a setter, so that the system-variable
// table, the settings section of the native format and the options dialogs
// can enumerate, read and write them by name.
//
// A layout or viewport canvas links its variables to its host's (Parent) and
// then takes the named views, the viewport configurations and the linetypes
// from the root of that chain; its own lists of those are not consulted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/CADDraftingVars.h"
#include "core/Geometry.h"
#include "core/ObjectList.h"
#include "entities/CADDrawingVarsTables.h"
#include "entities/CADPageSetup.h"
#include "entities/Layer.h"
#include "entities/LayerFilters.h"

class TDrawObject;
class TMultilineStyleLibrary;
class TTableStyleLibrary;
class TMLeaderStyleLibrary;
class TCADScaleList;
class TCADDimStyle;

// The program-wide values of this module that the system-variable table
// reads and writes (PICKSTYLE, FILLMODE, DRAGMODE, UCSORTHO, UCSVIEW,
// ANNOAUTOSCALE, SELECTIONANNODISPLAY, ATTREQ, ATTDIA, AFLAGS) are fields of
// the process settings record (core/ProcessSettings.h); ResetToDefaults
// copies its FILLMODE into FillMode.

namespace velmo {
// Asked by LoadLinetypesFromFile before a linetype of the drawing is replaced
// by the file's: 1 replace this one, 3 replace this and every later one
// without asking, 2 keep this and every later one without asking, 0 (and any
// other answer) keep this one and ask again at the next.
using TLinetypeConfirm = std::function<std::int32_t(void* Ctx, const std::string& Name)>;
}  // namespace velmo

// ===========================================================================
// TCADDrawingVars
// ===========================================================================

class TCADDrawingVars {
 public:
  // Layers empty, linetypes holding the built-in "Continuous" ("Solid line",
  // no elements), the other tables empty, a new model page setup, every value
  // at its default (ResetToDefaults).
  TCADDrawingVars();
  // Frees the tables and every layer; OnChange is not called.
  ~TCADDrawingVars();
  TCADDrawingVars(const TCADDrawingVars&) = delete;
  TCADDrawingVars& operator=(const TCADDrawingVars&) = delete;

  // Copies every value variable of Source (the units, scales, point, text,
  // multiline, hatch, chamfer, fillet and dimension settings, the current
  // style names, colour, linetype and lineweight, InsBase, the limits, the
  // drafting settings and the annotation scale), then Changed. Not copied:
  // WipeoutFrame, RegenQueued, CurrentLayer, ScaleListRef, OnChange, Parent,
  // the library references and every table.
  void Assign(const TCADDrawingVars& Source);

  // --- Fields in declared order ----------------------------------------------
  std::function<void(TCADDrawingVars* Sender)> OnChange;  // fired by Changed
  TFPGObjectList<TLayer> Layers{true};                    // the drawing's layers, owned
  TLinetypeList Linetypes{true};                          // the drawing's linetypes, owned
  TCADDrawingVars* Parent = nullptr;                      // not owned
  TLayer* CurrentLayer = nullptr;                         // notifies; not owned
  // Layer names (ignoring case, the first of equal names kept) with their
  // layers; valid while LayerIndexStamp equals the process settings'
  // LayerChangeCount.
  std::map<std::string, TLayer*, velmo::NameLessIgnoreCase> LayerNameIndex;
  std::int32_t LayerIndexStamp = -1;
  TCADNamedViewList NamedViews;      // shared along Parent: see GetNamedViews
  TCADVPortConfigList VPortConfigs;  // shared along Parent: see GetVPortConfigs
  TCADGroupList Groups;              // always this drawing's own
  TCADLayerStateList LayerStates;    // always this drawing's own
  TLayerFilterList LayerFilters;
  std::unique_ptr<TPageSetup> PageSetup;  // page setup of model space, never nullptr
  TFPGObjectList<TPageSetup> ModelPageSetups{true};  // named page setups of model space, owned

  std::int32_t LUnits = 2;                     // LUNITS, linear unit format 1..5
  std::int32_t LUprec = 4;                     // LUPREC, 0..8
  double LtScale = 1.0;                        // notifies; LTSCALE
  double CELTScale = 1.0;                      // notifies; CELTSCALE, kept within [0.0001, 1e9]
  std::int32_t MSLTScale = 1;                  // notifies; MSLTSCALE, kept within 0..1
  double PointSize = 0.15;                     // notifies; PDSIZE
  TPointStyle PointStyle = psCrossCircle;      // notifies; PDMODE
  bool WipeoutFrame = false;                   // WIPEOUTFRAME
  bool LwDisplay = false;                      // LWDISPLAY
  double TextHeight = 2.5;                     // notifies; TEXTSIZE
  std::int32_t CMLJust = 0;                    // CMLJUST: 0 top, 1 zero, 2 bottom
  double CMLScale = 1.0;                       // CMLSCALE
  double DimScale = 1.0;                       // notifies; DIMSCALE
  std::string CurrentDimStyleName = "ISO-25";  // notifies (compared case-sensitively)
  std::string CurrentMultilineStyleName = "Standard";
  std::int32_t SortEnts = 127;                 // SORTENTS
  std::string CurrentTableStyleName = "Standard";
  // The canvas's libraries, set by the canvas; not owned.
  TMultilineStyleLibrary* MultilineStyleLibrary = nullptr;
  TTableStyleLibrary* TableStyleLibrary = nullptr;
  std::string CurrentMLeaderStyleName = "Standard";
  TMLeaderStyleLibrary* MLeaderStyleLibrary = nullptr;
  std::int32_t InsUnits = 4;                   // INSUNITS 0..20, 4 millimetres
  double AngBase = 0.0;                        // ANGBASE, degrees
  double PlineWid = 0.0;                       // PLINEWID
  bool PlineGen = false;                       // PLINEGEN
  std::int32_t QTextMode = 0;                  // QTEXTMODE: 1 shows text as its box
  std::int32_t ViewRes = 1000;                 // curve smoothness, see CircleSegmentsForViewRes
  std::int32_t RegenMode = 1;                  // REGENMODE: 0 queued, 1 automatic
  bool RegenQueued = false;                    // a regeneration is pending
  std::int32_t XClipFrame = 2;                 // XCLIPFRAME: 0 hidden, 1 shown and plotted, 2 shown
  std::int32_t ImageFrame = 1;                 // IMAGEFRAME, as XClipFrame
  std::int32_t ImageQuality = 1;               // 0 lowers image quality except while plotting
  std::int32_t MirrText = 0;                   // MIRRTEXT
  std::int32_t FillMode = 1;                   // FILLMODE of the drawing; reset from the module's
  std::int32_t FieldEval = 31;                 // FIELDEVAL: 1 open, 2 save, 4 plot, 8 transmit, 16 regen
  std::int32_t AttMode = 1;                    // ATTMODE: 0 off, 1 normal, 2 all on
  double Elevation = 0.0;                      // ELEVATION of new entities
  double Thickness = 0.0;                      // THICKNESS of new entities
  double TraceWid = 0.05;                      // TRACEWID
  TPoint3D InsBase{0.0, 0.0, 0.0};             // INSBASE
  std::string DimLayer;                        // layer of new dimensions; empty: the current layer
  std::int32_t AngDir = 0;                     // ANGDIR, 0 counter-clockwise
  std::int32_t Measurement = 1;                // MEASUREMENT, 0 imperial, 1 metric
  std::int32_t AUnits = 0;                     // AUNITS 0..4
  std::int32_t AUprec = 0;                     // AUPREC 0..8
  TPoint3D LimMin{-500.0, -500.0, 0.0};        // lower left drawing limit
  TPoint3D LimMax{500.0, 500.0, 0.0};          // upper right drawing limit
  std::int32_t UnitMode = 0;                   // UNITMODE
  std::int32_t LimCheck = 0;                   // LIMCHECK
  bool OrthoMode = false;                      // ORTHOMODE
  bool SnapMode = false;                       // SNAPMODE
  double GridUnit = 10.0;                      // grid spacing
  std::int32_t GridMajor = 5;                  // a major grid line every N lines
  bool GridText = false;                       // grid coordinate labels
  TDraftingSettings DraftingSettings;          // DefaultDraftingSettings after a reset
  double ChamferDist1 = 0.0;                   // CHAMFERA
  double ChamferDist2 = 0.0;                   // CHAMFERB
  double FilletRadius = 0.0;                   // FILLETRAD
  double ChamferLength = 0.0;                  // CHAMFERC
  double ChamferAngle = 0.0;                   // CHAMFERD, degrees

  // The dimension variables, named as the dimension style settings they
  // take (LoadDimVarsFromStyle); DimScale above is one of them. The values
  // are those of the ISO-25 style, which ResetToDefaults loads. Unless
  // marked "silent", each has a notifying setter.
  std::int32_t DimClrD = 0x2000000;   // DIMCLRD (ByBlock)
  std::int32_t DimLwd = -2;           // DIMLWD (ByBlock)
  double DimDle = 0.0;                // DIMDLE
  double DimDli = 3.75;               // DIMDLI
  bool DimSd1 = false;                // DIMSD1, silent
  bool DimSd2 = false;                // DIMSD2, silent
  std::int32_t DimClrE = 0x2000000;   // DIMCLRE
  std::int32_t DimLwe = -2;           // DIMLWE
  double DimExe = 1.25;               // DIMEXE
  double DimExo = 0.625;              // DIMEXO
  bool DimSe1 = false;                // DIMSE1, silent
  bool DimSe2 = false;                // DIMSE2, silent
  std::int32_t DimBlk = 0;            // DIMBLK, first arrowhead kind
  std::int32_t DimBlk2 = 0;           // DIMBLK2, second arrowhead kind
  std::int32_t DimLdrBlk = 0;         // DIMLDRBLK, leader arrowhead kind
  double DimAsz = 2.5;                // DIMASZ
  double DimTsz = 0.0;                // DIMTSZ
  double DimCen = 2.5;                // DIMCEN
  std::int32_t DimArcSym = 0;         // DIMARCSYM 0..2
  std::string DimTxSty = "Standard";  // dimension text style
  std::int32_t DimClrT = 0x2000000;   // DIMCLRT
  double DimTxt = 2.5;                // DIMTXT
  std::int32_t DimTad = 1;            // DIMTAD
  std::int32_t DimJust = 0;           // DIMJUST
  double DimGap = 0.625;              // DIMGAP
  bool DimTih = false;                // DIMTIH, silent
  bool DimToh = false;                // DIMTOH, silent
  std::int32_t DimAtFit = 3;          // DIMATFIT 0..3
  std::int32_t DimTMove = 0;          // DIMTMOVE 0..2
  bool DimTix = false;                // DIMTIX, silent
  bool DimTofl = true;                // DIMTOFL, silent
  bool DimSoxd = false;               // DIMSOXD, silent
  std::int32_t DimLUnit = 2;          // DIMLUNIT 0..4
  std::int32_t DimDec = 2;            // DIMDEC 0..8
  char DimDSep = ',';                 // DIMDSEP
  double DimRnd = 0.0;                // DIMRND
  std::string DimPrefix;              // text prefix
  std::string DimSuffix;              // text suffix
  double DimLFac = 1.0;               // DIMLFAC
  std::int32_t DimZin = 8;            // DIMZIN 0..15
  std::int32_t DimAUnit = 0;          // DIMAUNIT 0..3
  std::int32_t DimADec = 0;           // DIMADEC

  std::int32_t CurrentColor = 0x1000000;        // notifies; colour of new entities (ByLayer)
  TLineType CurrentLinetype = ltByLayer;        // notifies; kept in step with the name
  std::string CurrentLinetypeName = "ByLayer";  // notifies; read through GetCurrentLinetypeName
  std::int32_t CurrentLineWidth = -1;           // notifies; CELWEIGHT (-1 ByLayer)
  std::string CurrentTextStyleName = "Standard";
  std::string HPName = "SOLID";                 // hatch pattern of new hatches
  double HPScale = 1.0;
  double HPAng = 0.0;                           // degrees
  std::int32_t HPColor = 0x1000000;             // ByLayer
  bool HPAssoc = true;
  std::int32_t HPBackgroundColor = -1;          // none
  std::uint8_t HPTransparency = 255;            // opacity, 255 opaque
  std::int32_t HPDrawOrder = 3;
  double HPOriginX = 0.0;
  double HPOriginY = 0.0;
  std::int32_t HPOriginMode = 0;
  bool HPDouble = false;                        // cross-hatching of user-defined patterns
  double HPSpace = 1.0;                         // spacing of user-defined patterns
  std::int32_t HPType = 1;
  std::int32_t HPBound = 1;
  std::int32_t HPIslandDetection = 0;
  bool HPSeparate = false;                      // one hatch per boundary
  std::int32_t HPMaxLines = 1000000;            // most hatch lines generated
  std::string HPLayer;                          // layer of new hatches; empty: the current layer
  bool HPAnnotative = false;                    // HPANNOTATIVE
  std::string CAnnoScale = "1:1";               // current annotation scale name
  std::int32_t AnnoAllVisible = 1;              // annotative entities without the current scale shown
  TCADScaleList* ScaleListRef = nullptr;        // the drawing's scale list, set by the drawing; not owned

  // --- Notification -----------------------------------------------------------
  // OnChange(this) when assigned.
  void Changed();

  // --- Setters that notify: they store the value and call Changed only when
  // it differs from the stored one (doubles compared exactly, a NaN counting
  // as different; strings case-sensitively; the layer by identity) ---------------
  void SetCurrentLayer(TLayer* Value);
  void SetLtScale(double Value);
  // Value is first brought into [0.0001, 1e9].
  void SetCELTScale(double Value);
  // Value is first brought into 0..1.
  void SetMSLTScale(std::int32_t Value);
  void SetPointSize(double Value);
  void SetPointStyle(TPointStyle Value);
  void SetTextHeight(double Value);
  void SetDimScale(double Value);
  void SetCurrentDimStyleName(std::string_view Value);
  void SetDimClrD(std::int32_t Value);
  void SetDimLwd(std::int32_t Value);
  void SetDimDle(double Value);
  void SetDimDli(double Value);
  void SetDimClrE(std::int32_t Value);
  void SetDimLwe(std::int32_t Value);
  void SetDimExe(double Value);
  void SetDimExo(double Value);
  void SetDimBlk(std::int32_t Value);
  void SetDimBlk2(std::int32_t Value);
  void SetDimLdrBlk(std::int32_t Value);
  void SetDimAsz(double Value);
  void SetDimTsz(double Value);
  void SetDimCen(double Value);
  void SetDimArcSym(std::int32_t Value);
  void SetDimTxSty(std::string_view Value);
  void SetDimClrT(std::int32_t Value);
  void SetDimTxt(double Value);
  void SetDimTad(std::int32_t Value);
  void SetDimJust(std::int32_t Value);
  void SetDimGap(double Value);
  void SetDimAtFit(std::int32_t Value);
  void SetDimTMove(std::int32_t Value);
  void SetDimLUnit(std::int32_t Value);
  void SetDimDec(std::int32_t Value);
  void SetDimDSep(char Value);
  void SetDimRnd(double Value);
  void SetDimPrefix(std::string_view Value);
  void SetDimSuffix(std::string_view Value);
  void SetDimLFac(double Value);
  void SetDimZin(std::int32_t Value);
  void SetDimAUnit(std::int32_t Value);
  void SetDimADec(std::int32_t Value);
  void SetCurrentColor(std::int32_t Value);
  void SetCurrentLineWidth(std::int32_t Value);

  // --- Current linetype -----------------------------------------------------------
  // When Value differs: stored; CurrentLinetypeName becomes "ByLayer" for
  // ltByLayer, otherwise the built-in name of the kind, spelt as the linetype
  // list has it when the list knows it; Changed.
  void SetCurrentLinetype(TLineType Value);
  // CurrentLinetypeName, or "ByLayer" when it is empty.
  std::string GetCurrentLinetypeName() const;
  // The trimmed name: empty or "ByLayer" (any case) give "ByLayer", "ByBlock"
  // gives "ByBlock", both with ltByLayer; another name is spelt as the
  // linetype list has it, else as the built-in name it stands for, else as
  // given, with its built-in kind (ltSolid for a name that is not built-in).
  // Stored, with Changed, when the name (case-sensitive) or the kind differs.
  void SetCurrentLinetypeName(std::string_view Name);
  // Empty, "ByLayer" or "ByBlock" (any case, trimmed), or a name the linetype
  // list holds (then spelt as the list has it): SetCurrentLinetypeName and
  // true. Any other name: false, nothing changes.
  bool SetCurrentLinetypeIfKnown(std::string_view Name);
  // The built-in kind (ltSolid .. ltHidden) of a name, trimmed and ignoring
  // case; "DOTTED" reads as "DOT", "DASHDOTDOT" as "DIVIDE", "SOLID" as
  // "CONTINUOUS". Otherwise Kind := ltByLayer (0) and false.
  static bool LinetypeNameToKind(std::string_view Name, TLineType& Kind);
  // Gives a new entity the current thickness (when Thickness is not 0 and the
  // entity supports it) and the current linetype: ByLayer gives ltByLayer and
  // no linetype name, ByBlock ltByLayer and the name "BYBLOCK", another name
  // its built-in kind (ltSolid when not built-in) and that name as the
  // linetype list spells it. Colour, layer and lineweight are the caller's.
  // Nothing for nullptr.
  void ApplyCurrentToEntity(TDrawObject* E);

  // --- Dimension variables ----------------------------------------------------------
  // Every dimension variable, DimScale included, takes the like-named value
  // of Style; then Changed. nullptr: nothing.
  void LoadDimVarsFromStyle(const TCADDimStyle* Style);

  // --- Defaults ---------------------------------------------------------------
  // Every published variable but CurrentLayer, WipeoutFrame and ScaleListRef,
  // and InsBase, the limits and the drafting settings, back to its default;
  // FillMode from the program's FILLMODE; the dimension variables from an
  // ISO-25 style (LoadDimVarsFromStyle, whose Changed ends the reset). The
  // tables, OnChange, Parent, the layer index and the library references are
  // not touched.
  void ResetToDefaults();
  // The values the canvas publishes again as its own properties, the current
  // style names, the drafting settings and the dimension variables back to
  // their defaults (no Changed).
  void ResetCanvasSettingVars();
  // Elevation, QTextMode and RegenQueued back to their defaults (no Changed).
  void ResetViewSettingVars();

  // --- Layers -------------------------------------------------------------------
  // nullptr for an empty or unknown name; the index is rebuilt first when
  // layers were created, destroyed or renamed since it was built. Of two
  // layers whose names differ only in case, the earlier one in Layers.
  TLayer* FindLayer(std::string_view Name);
  // FindLayer, else a new layer of that name (default attributes) appended.
  TLayer* GetOrCreateLayer(std::string_view Name);
  // Deletes the last layer named Name (ignoring case), never layer "0": its
  // members move to layer "0" and, when it was current, layer "0" becomes
  // current (without Changed). A layer that still has members is kept when
  // the drawing has no layer "0" to take them.
  void DeleteLayer(std::string_view Name);
  // Layer "0" is created when missing (white, solid, lineweight -3, on,
  // unlocked, printable, no description); it becomes current when no layer
  // is.
  void EnsureLayerZero();
  // A drawing being emptied: keeps only the layers named exactly "0" (adding
  // one when none is left), gives the first the attributes of a new
  // drawing's layer "0" (its frozen flag stays) and makes it current without
  // notifying; clears the named views, viewport configurations, groups,
  // layer states and layer filters; a new model page setup and no named ones.
  // Entities still on a removed layer move to the kept one. Linetypes and
  // value variables stay.
  void ClearTables();
  // The canvas's name for ClearTables.
  void ResetLayers() { ClearTables(); }

  // --- Tables shared along the Parent chain -------------------------------------
  TCADNamedViewList& GetNamedViews();
  TCADVPortConfigList& GetVPortConfigs();

  // --- Linetypes (on the root of the Parent chain) --------------------------------
  TLinetypeList& GetLinetypes();
  TLinetypeEntry* FindLinetype(std::string_view Name);
  // The entry of that name, else a new one (not owned by the caller) added.
  TLinetypeEntry* AddLinetypeIfMissing(std::string_view Name, std::string_view Description,
                                       const std::vector<TPatternElement>& Elements, bool Builtin);
  // The linetype of that name (trimmed); nullptr for an empty name, "ByLayer"
  // or "ByBlock". A name the list lacks is copied (not built-in) from the
  // resource manager's linetype registry: the standard file of the drawing's
  // Measurement first, then any loaded definition; nullptr when none has it.
  TLinetypeEntry* EnsureLinetypeLoaded(std::string_view Name);
  // Copies the linetypes of a linetype file into the list: a missing name is
  // added; a name the drawing has (not built-in) is replaced as Confirm
  // answers (velmo::TLinetypeConfirm; without Confirm it is kept); built-in
  // entries are never replaced. Answers how many were added or replaced; 0
  // for a missing file. Errors while reading an existing file raise.
  std::int32_t LoadLinetypesFromFile(const std::string& FileName, const velmo::TLinetypeConfirm& Confirm,
                                     void* Ctx);
  // The full path of the standard linetype file of the drawing's
  // Measurement as the registry loaded it; empty without one.
  std::string GetLinetypeFileName();
  // Only without a Parent: the list emptied and "Continuous" added again.
  void ResetLinetypes();
  // LoadLinetypesFromFile on GetLinetypeFileName when that names an existing
  // file; else 0.
  std::int32_t LoadDefaultLinetypes(const velmo::TLinetypeConfirm& Confirm, void* Ctx);

  // --- Drafting settings -------------------------------------------------------------
  // A copy of DraftingSettings completed by the per-user values.
  void GetDraftingSettings(TDraftingSettings& S) const;
  // Stores S and writes its per-user values to the per-user store.
  void SetDraftingSettings(const TDraftingSettings& S);

 private:
  TCADDrawingVars& Root();
  void RebuildLayerIndex();
  void ResetValuesFromTable();
};

// ===========================================================================
// Free routines of the module (nullptr variables as described)
// ===========================================================================

// InsBase; (0, 0, 0) for nullptr.
TPoint3D GetInsBase(const TCADDrawingVars* Vars);
// Thickness; 0 for nullptr.
double GetThickness(const TCADDrawingVars* Vars);
// snapBaseX (Axis 0) or snapBaseY (any other Axis) of GetDraftingSettings;
// 0 for nullptr.
double GetSnapBase(const TCADDrawingVars* Vars, std::int32_t Axis);
// snapAng of GetDraftingSettings in degrees; 0 for nullptr.
double GetSnapAngleDegrees(const TCADDrawingVars* Vars);
// Snap base and angle (degrees) written through Get/SetDraftingSettings;
// nothing for nullptr.
void SetSnapBaseAndAngle(TCADDrawingVars* Vars, double X, double Y, double AngleDegrees);
// UCSVIEW is not 0.
bool IsUcsViewOn();
// Segments of a full circle for a VIEWRES value: sqrt(max(ViewRes, 1) / 1000)
// * 48 rounded (ties to even), kept within 8..360.
std::int32_t CircleSegmentsForViewRes(std::int32_t ViewRes);
// The same count, under the name the display side uses.
std::int32_t ArcSegmentsForViewRes(std::int32_t ViewRes);

namespace velmo {

// "Continuous", "DASHED", "DOT", "DASHDOT", "DIVIDE", "CENTER", "PHANTOM",
// "HIDDEN" for ltSolid .. ltHidden; empty for ltByLayer and other values.
std::string_view BuiltinLinetypeName(TLineType Kind);

// ===========================================================================
// The published variables as data
// ===========================================================================

// What a published variable holds.
enum TDrawingVarKind : std::int32_t {
  dvkBoolean,
  dvkInteger,  // 32-bit integer
  dvkByte,     // 0..255
  dvkDouble,
  dvkColor,    // 32-bit colour value (ByLayer $1000000, ByBlock $2000000, -1 none)
  dvkChar,     // one character, as a string of length 1
  dvkEnum,     // ordinal of an enumeration within Min..Max
  dvkString,
  dvkLayer,    // a layer of the drawing, as its name (empty for none)
  dvkObject    // an object reference set by the drawing; reads as "assigned"
};

// How a value outside [Min, Max] is treated.
enum TDrawingVarRange : std::int32_t {
  dvrNone,    // no range
  dvrClamp,   // the setter brings it into the range
  dvrRefuse   // not a value of the type (enumerations): SetDrawingVar refuses it
};

// A variable's value: nothing, a Boolean, an integer (integers, bytes,
// colours and enumeration ordinals), a Double or a string (strings,
// characters and layer names).
using TDrawingVarValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct TDrawingVarDesc {
  std::string_view Name;      // the property name
  std::string_view SysVar;    // the system variable that stands for it; empty when none
  TDrawingVarKind Kind;
  std::string_view TypeName;  // the declared type ("LongInt", "Double", "TPointStyle", ...)
  // The value after construction (for object references: whether one is
  // assigned). FillMode's default is the program's FILLMODE, 1 unless changed.
  TDrawingVarValue Default;
  TDrawingVarRange Range = dvrNone;
  double Min = 0.0;  // the range, inclusive
  double Max = 0.0;
  bool Notifies = false;     // the setter fires Changed when the value differs
  bool Reset = true;         // ResetToDefaults sets it
  bool Assigned = true;      // Assign copies it
  // The value now.
  TDrawingVarValue (*Get)(const TCADDrawingVars& Vars) = nullptr;
  // Writes through the variable's setter (notifying where it notifies,
  // clamping where it clamps). Called only with a value SetDrawingVar
  // accepted; false when the setter refused it (an unknown layer name).
  // nullptr for object references, which the drawing sets.
  bool (*Set)(TCADDrawingVars& Vars, const TDrawingVarValue& Value) = nullptr;
  // Writes the field directly, without notifying (defaults, loading).
  // nullptr for the layer and object references.
  void (*Store)(TCADDrawingVars& Vars, const TDrawingVarValue& Value) = nullptr;
  // Dest's field := Source's field, directly.
  void (*Copy)(TCADDrawingVars& Dest, const TCADDrawingVars& Source) = nullptr;
  bool ReadOnly() const { return Set == nullptr; }
};

// Every published variable in declared order.
const std::vector<TDrawingVarDesc>& DrawingVarTable();
// The variable of that name (ASCII case-insensitive); nullptr when none.
const TDrawingVarDesc* FindDrawingVar(std::string_view Name);
// The variable's value; monostate for an unknown name.
TDrawingVarValue GetDrawingVar(const TCADDrawingVars& Vars, std::string_view Name);
// Writes through the variable's setter. False for an unknown name, a
// read-only variable, a value of another kind (an integer is accepted for a
// Double and converted), an integer that does not fit the type, an
// enumeration ordinal out of range, a character that is not one byte, or a
// layer name the drawing lacks; true otherwise, also when the setter ignored
// an equal value.
bool SetDrawingVar(TCADDrawingVars& Vars, std::string_view Name, const TDrawingVarValue& Value);

}  // namespace velmo
