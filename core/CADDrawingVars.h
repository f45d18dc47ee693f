// TCADDrawingVars: the variables a drawing keeps besides its entities and
// style libraries, and its layer and linetype tables.
//
// Every drawing (TCADCanvas) owns one. Value variables are public fields
// under their own names; the ones whose change other parts must hear about
// have a setter that fires OnChange when the value differs ("notifies").
// Writing such a field directly changes it silently, as the drawing's own
// code does when it loads or resets values.
//
// A layout or viewport canvas links its variables to its host's (Parent) and
// then takes the linetype table from the root of that chain.
//
// This unit holds, for now, the layer and linetype tables, the current layer,
// the point display, the linetype scales, the limits and the current
// dimension style name; the other variables and tables join it later.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/CADDraftingVars.h"
#include "core/Geometry.h"
#include "core/Layer.h"
#include "core/ObjectList.h"

class TMultilineStyleLibrary;
class TTableStyleLibrary;
class TMLeaderStyleLibrary;
class TCADScaleList;
class TCADDimStyle;

class TCADDrawingVars {
 public:
  // Layers empty, linetypes holding the built-in "Continuous", every value at
  // its default (ResetToDefaults).
  TCADDrawingVars();
  ~TCADDrawingVars();
  TCADDrawingVars(const TCADDrawingVars&) = delete;
  TCADDrawingVars& operator=(const TCADDrawingVars&) = delete;

  // --- Fields in declared order ---------------------------------------------
  std::function<void(TCADDrawingVars* Sender)> OnChange;  // fired by Changed
  TFPGObjectList<TLayer> Layers{true};                    // the drawing's layers, owned
  TLinetypeList Linetypes{true};                          // the drawing's linetypes, owned
  TCADDrawingVars* Parent = nullptr;                      // not owned
  TLayer* CurrentLayer = nullptr;                         // notifies; not owned
  // Layer names (ignoring case, the first of equal names kept) with their
  // layers; valid while LayerIndexStamp equals LayerChangeCount.
  std::map<std::string, TLayer*, velmo::NameLessIgnoreCase> LayerNameIndex;
  std::int32_t LayerIndexStamp = -1;

  double LtScale = 1.0;                      // notifies; LTSCALE
  double CELTScale = 1.0;                    // notifies; CELTSCALE, kept within [0.0001, 1e9]
  double PointSize = 0.15;                   // notifies; PDSIZE
  TPointStyle PointStyle = psCrossCircle;    // notifies; PDMODE
  std::string CurrentDimStyleName = "ISO-25";  // notifies (compared case-sensitively)
  TPoint3D LimMin{-500.0, -500.0, 0.0};      // lower left drawing limit
  TPoint3D LimMax{500.0, 500.0, 0.0};        // upper right drawing limit

  // ==== Canvas settings: values, current styles and library links ==========
  // The variables the canvas publishes again as its own properties, the
  // current style names and the drawing's links to the canvas's libraries.
  // Reset by ResetToDefaults (ResetCanvasSettingVars).
  double TextHeight = 2.5;                       // notifies; TEXTSIZE
  double DimScale = 1.0;                         // notifies; DIMSCALE
  std::int32_t MSLTScale = 1;                    // notifies; MSLTSCALE, kept within 0..1
  std::int32_t CurrentColor = 0x1000000;         // notifies; colour of new entities (ByLayer)
  TLineType CurrentLinetype = ltByLayer;         // notifies; kept in step with the name
  std::string CurrentLinetypeName = "ByLayer";   // notifies with CurrentLinetype
  std::int32_t CurrentLineWidth = -1;            // notifies; CELWEIGHT (-1 ByLayer)
  std::int32_t InsUnits = 4;                     // INSUNITS, 4 millimetres
  std::int32_t LUnits = 2;                       // LUNITS, 1..5
  std::int32_t LUprec = 4;                       // LUPREC, 0..8
  std::int32_t AUnits = 0;                       // AUNITS, 0..4
  std::int32_t AUprec = 0;                       // AUPREC, 0..8
  double AngBase = 0.0;                          // ANGBASE, degrees
  std::int32_t AngDir = 0;                       // ANGDIR, 0 counter-clockwise
  std::int32_t Measurement = 1;                  // MEASUREMENT, 1 metric
  std::int32_t UnitMode = 0;                     // UNITMODE
  std::int32_t LimCheck = 0;                     // LIMCHECK
  bool OrthoMode = false;                        // ORTHOMODE
  bool SnapMode = false;                         // SNAPMODE
  double GridUnit = 10.0;                        // GRIDUNIT
  std::int32_t GridMajor = 5;                    // GRIDMAJOR
  bool GridText = false;                         // grid coordinate labels
  TDraftingSettings DraftingSettings;            // DefaultDraftingSettings after a reset
  std::string DimLayer;                          // DIMLAYER; empty: the current layer
  std::string CurrentMultilineStyleName = "Standard";
  std::string CurrentTableStyleName = "Standard";
  std::string CurrentMLeaderStyleName = "Standard";
  std::string CurrentTextStyleName = "Standard";
  // The canvas's libraries and scale list, set by the canvas; not owned.
  // They stay nullptr until those libraries exist.
  TMultilineStyleLibrary* MultilineStyleLibrary = nullptr;
  TTableStyleLibrary* TableStyleLibrary = nullptr;
  TMLeaderStyleLibrary* MLeaderStyleLibrary = nullptr;
  TCADScaleList* ScaleListRef = nullptr;

  // The dimension variables, named as the dimension style settings they
  // take (LoadDimVarsFromStyle). DimScale above is one of them. The values
  // are those of the ISO-25 style, which ResetToDefaults loads.
  std::int32_t DimClrD = 0x2000000;   // DIMCLRD (ByBlock)
  std::int32_t DimLwd = -2;           // DIMLWD (ByBlock)
  double DimDle = 0.0;                // DIMDLE
  double DimDli = 3.75;               // DIMDLI
  bool DimSd1 = false;                // DIMSD1
  bool DimSd2 = false;                // DIMSD2
  std::int32_t DimClrE = 0x2000000;   // DIMCLRE
  std::int32_t DimLwe = -2;           // DIMLWE
  double DimExe = 1.25;               // DIMEXE
  double DimExo = 0.625;              // DIMEXO
  bool DimSe1 = false;                // DIMSE1
  bool DimSe2 = false;                // DIMSE2
  std::int32_t DimBlk = 0;            // first arrowhead kind
  std::int32_t DimBlk2 = 0;           // second arrowhead kind
  std::int32_t DimLdrBlk = 0;         // leader arrowhead kind
  double DimAsz = 2.5;                // DIMASZ
  double DimTsz = 0.0;                // DIMTSZ
  double DimCen = 2.5;                // DIMCEN
  std::int32_t DimArcSym = 0;         // DIMARCSYM
  std::string DimTxSty = "Standard";  // dimension text style
  std::int32_t DimClrT = 0x2000000;   // DIMCLRT
  double DimTxt = 2.5;                // DIMTXT
  std::int32_t DimTad = 1;            // DIMTAD
  std::int32_t DimJust = 0;           // DIMJUST
  double DimGap = 0.625;              // DIMGAP
  bool DimTih = false;                // DIMTIH
  bool DimToh = false;                // DIMTOH
  std::int32_t DimAtFit = 3;          // DIMATFIT
  std::int32_t DimTMove = 0;          // DIMTMOVE
  bool DimTix = false;                // DIMTIX
  bool DimTofl = true;                // DIMTOFL
  bool DimSoxd = false;               // DIMSOXD
  std::int32_t DimLUnit = 2;          // DIMLUNIT
  std::int32_t DimDec = 2;            // DIMDEC
  char DimDSep = ',';                 // DIMDSEP
  double DimRnd = 0.0;                // DIMRND
  std::string DimPrefix;              // text prefix
  std::string DimSuffix;              // text suffix
  double DimLFac = 1.0;               // DIMLFAC
  std::int32_t DimZin = 8;            // DIMZIN
  std::int32_t DimAUnit = 0;          // DIMAUNIT
  std::int32_t DimADec = 0;           // DIMADEC
  // Every dimension variable, DimScale included, takes the like-named value
  // of Style; then Changed. nullptr: nothing.
  void LoadDimVarsFromStyle(const TCADDimStyle* Style);

  // Notifying setters (only when the value differs).
  void SetTextHeight(double Value);
  void SetDimScale(double Value);
  // Value is first brought into 0..1.
  void SetMSLTScale(std::int32_t Value);
  void SetCurrentColor(std::int32_t Value);
  // CurrentLinetypeName follows: "ByLayer" for ltByLayer, otherwise the
  // built-in name of the kind, spelt as the linetype list has it when the
  // list knows it.
  void SetCurrentLinetype(TLineType Value);
  void SetCurrentLineWidth(std::int32_t Value);
  // CurrentLinetypeName, or "ByLayer" when it is empty.
  std::string GetCurrentLinetypeName() const;
  // A copy of DraftingSettings completed by the per-user values.
  void GetDraftingSettings(TDraftingSettings& S) const;
  // Stores S and writes its per-user values to the per-user store.
  void SetDraftingSettings(const TDraftingSettings& S);
  // The linetype of that name (trimmed) in the root's list; nullptr for an
  // empty name, "ByLayer" or "ByBlock". A name the list lacks is copied from
  // the resource files' linetype definitions once those exist; until then
  // it stays missing (nullptr).
  TLinetypeEntry* EnsureLinetypeLoaded(std::string_view Name);
  // The variables of this block back to their defaults, the dimension
  // variables from an ISO-25 style (no Changed).
  void ResetCanvasSettingVars();
  // ==== end of canvas settings ==============================================

  // ==== View settings: elevation, quick text, wipeout frames, regeneration ===
  // Read by the view record, the cursor on the UCS plane and Regen. Reset by
  // ResetToDefaults (ResetViewSettingVars), WipeoutFrame excepted.
  double Elevation = 0.0;     // ELEVATION of new entities
  std::int32_t QTextMode = 0; // QTEXTMODE: 1 shows text as its box
  bool WipeoutFrame = false;  // WIPEOUTFRAME
  bool RegenQueued = false;   // a regeneration is pending
  // The variables of this block but WipeoutFrame back to their defaults (no
  // Changed).
  void ResetViewSettingVars();
  // ==== end of view settings ===================================================

  // --- Notification -----------------------------------------------------------
  // OnChange(this) when assigned.
  void Changed();

  // --- Setters that notify (only when the value differs; doubles compared
  // exactly, a NaN counting as different) ----------------------------------------
  void SetLtScale(double Value);
  // Value is first brought into [0.0001, 1e9].
  void SetCELTScale(double Value);
  void SetPointSize(double Value);
  void SetPointStyle(TPointStyle Value);
  void SetCurrentDimStyleName(std::string_view Value);
  // By identity.
  void SetCurrentLayer(TLayer* Value);

  // --- Defaults ---------------------------------------------------------------
  // Every value variable back to its default, then Changed. The current
  // layer, the tables, OnChange, Parent and the layer index are not touched.
  void ResetToDefaults();

  // --- Layers -------------------------------------------------------------------
  // nullptr for an empty or unknown name; the index is rebuilt first when
  // layers were created, destroyed or renamed since it was built. Of two
  // layers whose names differ only in case, the earlier one in Layers.
  TLayer* FindLayer(std::string_view Name);
  // FindLayer, else a new layer of that name (default attributes) appended.
  TLayer* GetOrCreateLayer(std::string_view Name);
  // Layer "0" is created when missing (white, solid, lineweight -3, on,
  // unlocked, printable, no description); it becomes current when no layer
  // is.
  void EnsureLayerZero();
  // Keeps only the layers named exactly "0" (adding one when none is left),
  // gives the first the attributes of a new drawing's layer "0" (its frozen
  // flag stays) and makes it current without notifying.
  void ResetLayers();

  // --- Linetypes (on the root of the Parent chain) --------------------------------
  TLinetypeList& GetLinetypes();
  TLinetypeEntry* FindLinetype(std::string_view Name);
  // Only without a Parent: the list emptied and "Continuous" added again.
  void ResetLinetypes();

 private:
  TCADDrawingVars& Root();
  void RebuildLayerIndex();
};

// ==== Canvas settings: built-in linetype names ================================
namespace velmo {
// "Continuous", "DASHED", "DOT", "DASHDOT", "DIVIDE", "CENTER", "PHANTOM",
// "HIDDEN" for ltSolid .. ltHidden; empty for ltByLayer and other values.
std::string_view BuiltinLinetypeName(TLineType Kind);
}  // namespace velmo
// ==== end of built-in linetype names ==========================================
