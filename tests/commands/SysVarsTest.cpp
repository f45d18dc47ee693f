// The system-variable table: the catalogue checked against the published
// list (order, kind, range, description), the range and number rules of
// SetFromText with their exact refusals for every entry, the read-back of
// every bound entry, the entries still waiting for their field, and the
// hand-picked cases of the table's rules.
#include "commands/sysvars/CADSystemVars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CommandTestHarness.h"
#include "SysVarsTestSupport.h"
#include "core/CADDraftingVars.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADDrawingVars.h"

namespace velmo::test {
namespace {

struct TCatalogueRow {
  const char* Name;
  TSysVarKind Kind;
  double Min;
  double Max;
  const char* Description;
  std::int32_t Saved = 0;  // kept in systemvars.json
  bool ReadOnly = false;
};

// Every variable in catalogue order, as published.
const TCatalogueRow kCatalogue[] = {
      {"LUNITS", svkInteger, 1, 5, "Linear unit format (1-5)"},
      {"LUPREC", svkInteger, 0, 8, "Linear unit precision (0-8)"},
      {"AUNITS", svkInteger, 0, 4, "Angle unit format (0-4)"},
      {"AUPREC", svkInteger, 0, 8, "Angle unit precision (0-8)"},
      {"ANGBASE", svkReal, -360, 360, "Base angle in degrees"},
      {"ANGDIR", svkInteger, 0, 1, "Angle direction (0=CCW, 1=CW)"},
      {"PLINEWID", svkReal, 0, 1e9, "Default polyline width"},
      {"PLINEGEN", svkInteger, 0, 1, "Linetype through polyline vertices"},
      {"INSUNITS", svkInteger, 0, 20, "Insertion units (0-20)"},
      {"MEASUREMENT", svkInteger, 0, 1, "Measurement (0=Imperial, 1=Metric)"},
      {"UNITMODE", svkInteger, 0, 1, "Unit display mode (0-1)"},
      {"LIMCHECK", svkInteger, 0, 1, "Limits checking (0=off, 1=on)"},
      {"LTSCALE", svkReal, 0.0001, 1e9, "Global linetype scale"},
      {"CELTSCALE", svkReal, 0.0001, 1e9, "Current entity linetype scale"},
      {"TEXTSIZE", svkReal, 0.0001, 1e9, "Default text height"},
      {"CMLJUST", svkInteger, 0, 2, "MLINE justification (0=top, 1=zero, 2=bottom)"},
      {"CMLSCALE", svkReal, -1e9, 1e9, "MLINE width factor (0 = one line, negative flips)"},
      {"DIMSCALE", svkReal, 0, 1e9, "Dimension overall scale factor"},
      {"FILLETRAD", svkReal, 0, 1e9, "Fillet radius"},
      {"CHAMFERA", svkReal, 0, 1e9, "First chamfer distance"},
      {"CHAMFERB", svkReal, 0, 1e9, "Second chamfer distance"},
      {"CHAMFERC", svkReal, 0, 1e9, "Chamfer length (CHAMMODE 1)"},
      {"CHAMFERD", svkReal, 0, 360, "Chamfer angle in degrees (CHAMMODE 1)"},
      {"ORTHOMODE", svkInteger, 0, 1, "Ortho mode (0=off, 1=on)"},
      {"SNAPMODE", svkInteger, 0, 1, "Snap mode (0=off, 1=on)"},
      {"PDSIZE", svkReal, -1e9, 1e9, "Point display size"},
      {"PDMODE", svkInteger, 0, 132, "Point display mode (base 0-4 +32 circle +64 square +128 triangle)"},
      {"WIPEOUTFRAME", svkInteger, 0, 1, "Wipeout frame display (0=off, 1=on)"},
      {"LWDISPLAY", svkInteger, 0, 1, "Lineweight display (0=off, 1=on)"},
      {"LWDEFAULT", svkInteger, 0, 211, "Default lineweight, 1/100 mm (snapped to a legal value)", 1, false},
      {"CELWEIGHT", svkInteger, -3, 211, "Lineweight of new objects, 1/100 mm (-1=ByLayer, -2=ByBlock, -3=Default)"},
      {"CELTYPE", svkString, 0, 0, "Linetype of new objects (ByLayer, ByBlock or a loaded linetype)"},
      {"PSLTSCALE", svkInteger, 0, 1, "Paper-space linetype scale (0=model, 1=paper)"},
      {"CANNOSCALE", svkString, 0, 0, "Current annotation scale (a name in the scale list)"},
      {"CLEGENDSTYLE", svkString, 0, 0, "Current legend style (new legends take it)"},
      {"CANNOSCALEVALUE", svkReal, 0, 1e9, "Value of the current annotation scale, paper/drawing (read only)", 0, true},
      {"ANNOALLVISIBLE", svkInteger, 0, 1, "Annotative objects that do not support the annotation scale (0=hidden, 1=shown); per space"},
      {"ANNOAUTOSCALE", svkInteger, -4, 4, "Add a new annotation scale to annotative objects (1-4 layer rules, 0 or negative = off)", 1, false},
      {"SELECTIONANNODISPLAY", svkInteger, 0, 1, "Show alternate scale representations of a selected annotative object (0/1)", 1, false},
      {"DIMANNO", svkInteger, 0, 1, "The current dimension style is annotative (read only)", 0, true},
      {"HPANNOTATIVE", svkInteger, 0, 1, "New hatches are annotative (0/1; not saved)"},
      {"MSLTSCALE", svkInteger, 0, 1, "Model-space linetype scale (0=off, 1=annotation)"},
      {"GRIDMODE", svkInteger, 0, 1, "Grid display (0=off, 1=on)"},
      {"GRIDUNIT", svkString, 0, 0, "Grid spacing X,Y"},
      {"GRIDMAJOR", svkInteger, 1, 100, "Major grid line every N lines"},
      {"GRIDSTYLE", svkInteger, 0, 7, "Dotted grid in (1=model, 2=block editor, 4=layouts)"},
      {"GRIDDISPLAY", svkInteger, 0, 15, "Grid behaviour (1=beyond limits, 2=adaptive, 4=subdivide, 8=follow DUCS)"},
      {"SNAPUNIT", svkString, 0, 0, "Snap spacing X,Y"},
      {"SNAPTYPE", svkInteger, 0, 1, "Snap type (0=grid, 1=PolarSnap)"},
      {"SNAPSTYL", svkInteger, 0, 1, "Snap style (0=rectangular, 1=isometric)"},
      {"SNAPISOPAIR", svkInteger, 0, 2, "Isometric plane (0=left, 1=top, 2=right)"},
      {"POLARDIST", svkReal, 0, 1e9, "PolarSnap distance (0=snap X spacing)"},
      {"AUTOSNAP", svkInteger, 0, 63, "AutoSnap (1=marker, 2=tooltip, 4=magnet, 8=polar, 16=otrack, 32=track tips)"},
      {"POLARANG", svkReal, 0, 360, "Polar tracking increment angle (degrees)"},
      {"POLARMODE", svkInteger, 0, 15, "Polar and otrack mode (1=relative, 2=otrack all angles, 4=additional angles, 8=Shift to acquire)"},
      {"POLARADDANG", svkString, 0, 0, "Additional polar angles, separated by ;"},
      {"OSMODE", svkInteger, 0, 32767, "Running object snaps (bitcode; 16384=suppressed)"},
      {"3DOSMODE", svkInteger, 0, 32767, "Running 3D object snaps (bitcode; 1=suppressed)"},
      {"APERTURE", svkInteger, 1, 50, "Object snap target size, pixels"},
      {"DYNMODE", svkInteger, -3, 3, "Dynamic Input (1=pointer, 2=dimension, 3=both; negative=off)"},
      {"DYNPROMPT", svkInteger, 0, 1, "Prompts in Dynamic Input tooltips (0/1)"},
      {"DYNINFOTIPS", svkInteger, 0, 1, "Tips under the Dynamic Input prompt (0/1)"},
      {"DYNPICOORDS", svkInteger, 0, 1, "Pointer input coordinates (0=relative, 1=absolute)"},
      {"DYNPIFORMAT", svkInteger, 0, 1, "Pointer input format (0=polar, 1=Cartesian)"},
      {"DYNPIVIS", svkInteger, 0, 2, "Pointer input shown (0=on typing, 1=at a point prompt, 2=always)"},
      {"DYNDIVIS", svkInteger, 0, 2, "Dimension fields while grip stretching (0=length change, 1=and the result, 2=DYNDIGRIP)"},
      {"DYNDIGRIP", svkInteger, 0, 31, "Fields for DYNDIVIS 2 (1 result, 2 length change, 4 angle, 8 angle change, 16 arc radius)"},
      {"DYNTOOLTIPS", svkInteger, 0, 1, "Which tooltips take the appearance settings (0/1; stored: Velmo has no tooltip appearance settings)"},
      {"QPMODE", svkInteger, -2, 2, "Quick Properties (0=off, 1=all, 2=specified; negative=off)"},
      {"QPLOCATION", svkInteger, 0, 1, "Quick Properties location (0=cursor, 1=static)"},
      {"PICKADD", svkInteger, 0, 3, "Selection mode (0=replace, 1=add, 2=add and SELECT keeps it, 3=replace, Shift on nothing keeps)", 1, false},
      {"PICKBOX", svkInteger, 0, 50, "Pick reach in pixels (Velmo default 10)", 1, false},
      {"PICKSTYLE", svkInteger, 0, 3, "Group selection: 0=off, 1=groups, 2=associative hatch, 3=both", 1, false},
      {"PICKFIRST", svkInteger, 0, 1, "Noun-verb selection (0=commands ignore a preselection, 1=on)", 1, false},
      {"SELECTIONPREVIEW", svkInteger, 0, 3, "Rollover highlight (bit 1 idle, bit 2 at select prompts)", 1, false},
      {"PREVIEWFILTER", svkInteger, 0, 63, "Rollover skips: 1 locked layers, 2 xrefs, 4 tables, 8 mtext, 16 hatches, 32 groups", 1, false},
      {"SELECTIONPREVIEWLIMIT", svkInteger, 0, 32767, "Most objects highlighted by a window or crossing preview", 1, false},
      {"SELECTIONAREA", svkInteger, 0, 1, "Window / crossing area is tinted (0 off, 1 on)", 1, false},
      {"SELECTIONAREAOPACITY", svkInteger, 0, 100, "Opacity of the window / crossing tint (0-100)", 1, false},
      {"SORTENTS", svkInteger, 0, 127, "Draw-order sorting (bit 1: object selection)"},
      {"GRIPCOLOR", svkInteger, 1, 255, "Colour of unselected grips (ACI 1-255)", 1, false},
      {"GRIPHOT", svkInteger, 1, 255, "Colour of the selected grip (ACI 1-255)", 1, false},
      {"GRIPHOVER", svkInteger, 1, 255, "Fill of the grip under the cursor (ACI 1-255)", 1, false},
      {"GRIPCONTOUR", svkInteger, 1, 255, "Colour of the grip outline (ACI 1-255)", 1, false},
      {"PICKAUTO", svkInteger, 0, 7, "Implied windowing: 1 window on a miss, 4 lasso on a drag (bitcode)", 1, false},
      {"PICKDRAG", svkInteger, 0, 2, "Selection window: 0 click-click, 1 drag (lasso), 2 both", 1, false},
      {"SELECTIONCYCLING", svkInteger, -2, 2, "Overlapping pick (0=off, 1=badge, 2=badge+list)", 1, false},
      {"AUDITCTL", svkInteger, 0, 1, "AUDIT writes an ADT report file (0=no, 1=yes)", 1, false},
      {"ZOOMFACTOR", svkInteger, 3, 100, "Mouse-wheel zoom speed (3-100)", 1, false},
      {"ZOOMWHEEL", svkInteger, 0, 1, "Wheel direction (0=forward zooms in, 1=forward zooms out)", 1, false},
      {"MBUTTONPAN", svkInteger, 0, 1, "Wheel button (1=drag pans, double-click zooms extents; 0=neither)", 1, false},
      {"POLYSIDES", svkInteger, 3, 1024, "Default polygon sides", 1, false},
      {"OFFSETDIST", svkReal, -1e9, 1e9, "Default offset distance (negative = Through)", 1, false},
      {"HPNAME", svkString, 0, 0, "Default hatch pattern name"},
      {"HPSCALE", svkReal, 1e-9, 1e9, "Default hatch pattern scale", 1, false},
      {"HPANG", svkReal, -360, 360, "Default hatch pattern angle (degrees)", 1, false},
      {"TRIMMODE", svkInteger, 0, 1, "FILLET/CHAMFER trim the edges (0=no, 1=yes)", 1, false},
      {"TRIMEXTENDMODE", svkInteger, 0, 1, "TRIM/EXTEND mode (0=Standard, 1=Quick)", 1, false},
      {"PROJMODE", svkInteger, 0, 2, "TRIM/EXTEND projection (0=none, 1=UCS, 2=view)", 1, false},
      {"EDGEMODE", svkInteger, 0, 1, "TRIM/EXTEND edges (0=as selected, 1=extended)", 1, false},
      {"OFFSETERASE", svkInteger, 0, 1, "OFFSET erases the source (0=no, 1=yes)", 1, false},
      {"COPYMODE", svkInteger, 0, 1, "COPY repeats (0=multiple, 1=single)", 1, false},
      {"CHAMMODE", svkInteger, 0, 1, "CHAMFER input (0=two distances, 1=length and angle)", 1, false},
      {"LOGFILEMODE", svkInteger, 0, 1, "Command history log file (0=off, 1=on)", 1, false},
      {"LOGFILEPATH", svkString, 0, 0, "Folder of the command history log file", 1, false},
      {"FILLMODE", svkInteger, 0, 1, "Fill solids, wide polylines and hatches (0=off, 1=on)"},
      {"TEXTFILL", svkInteger, 0, 1, "TrueType text when plotting and exporting (0=outlines, 1=filled)", 1, false},
      {"DRAGMODE", svkInteger, 0, 2, "Dragged objects shown (0=no, 1=after \"drag\" is typed, 2=auto)", 1, false},
      {"REGENMODE", svkInteger, 0, 1, "Automatic regeneration (0=queued for REGEN, 1=automatic; REGENAUTO)"},
      {"TEXTALIGNMODE", svkInteger, 0, 11, "TEXTALIGN alignment (0 TL,1 TC,2 TR,3 ML,4 MC,5 MR,6 BL,7 BC,8 BR,9 Left,10 Center,11 Right)", 1, false},
      {"TEXTALIGNSPACING", svkInteger, 0, 3, "TEXTALIGN spacing (0=distribute, 1=set spacing, 2=current vertical, 3=current horizontal)", 1, false},
      {"SELECTSIMILARMODE", svkInteger, 0, 255, "SELECTSIMILAR matches (1 color, 2 layer, 4 linetype, 8 ltscale, 16 lineweight, 32 plot style, 64 object style, 128 name)", 1, false},
      {"SETBYLAYERMODE", svkInteger, 0, 255, "SETBYLAYER changes (1 color, 2 linetype, 4 lineweight, 8 material, 16 plot style, 32 ByBlock too, 64 blocks too, 128 transparency)", 1, false},
      {"ATTREQ", svkInteger, 0, 1, "INSERT asks for attribute values (0=defaults, 1=ask)", 1, false},
      {"ARRAYASSOCIATIVITY", svkInteger, 0, 1, "ARRAYRECT/POLAR/PATH make associative arrays by default (1) or copies (0)", 1, false},
      {"ARRAYTYPE", svkInteger, 0, 2, "ARRAY's default type (0=rectangular, 1=path, 2=polar)", 1, false},
      {"ARRAYEDITSTATE", svkInteger, 0, 1, "An array's source is being edited (1; read only)", 1, true},
      {"ATTDIA", svkInteger, 0, 1, "INSERT asks for attribute values in a dialog (0=prompts, 1=dialog)", 1, false},
      {"AFLAGS", svkInteger, 0, 63, "ATTDEF modes (1 invisible, 2 constant, 4 verify, 8 preset, 16 lock position, 32 multiple lines)", 1, false},
      {"ATTMODE", svkInteger, 0, 2, "Attribute display (0=off, 1=normal, 2=all on)"},
      {"XCLIPFRAME", svkInteger, 0, 2, "Clip frame of clipped blocks (0=hidden, 1=shown and plotted, 2=shown, not plotted)"},
      {"IMAGEFRAME", svkInteger, 0, 2, "Image frames (0=hidden, 1=shown and plotted, 2=shown, not plotted)"},
      {"MIRRTEXT", svkInteger, 0, 1, "MIRROR reflects text (0=keeps it readable, 1=mirrors it)"},
      {"XFADECTL", svkInteger, 0, 90, "Fading of the objects outside the REFEDIT working set (0-90)", 1, false},
      {"REFEDITNAME", svkString, 0, 0, "Name of the reference being edited in place (read only)", 0, true},
      {"QTEXTMODE", svkInteger, 0, 1, "Quick text: text shown as its box (0=off, 1=on)"},
      {"ELEVATION", svkReal, -1e9, 1e9, "Elevation of new objects (ELEV)"},
      {"THICKNESS", svkReal, -1e9, 1e9, "Thickness (extrusion along Z) of new 2D objects (ELEV)"},
      {"TRACEWID", svkReal, 0, 1e9, "Width of the next TRACE (TRACE)"},
      {"INSBASE", svkString, 0, 0, "Insertion base point X,Y,Z of this drawing as a block ($INSBASE; BASE)"},
      {"FILEDIA", svkInteger, 0, 1, "File dialogs (0=file names typed at the command line, 1=dialogs)", 1, false},
      {"DELOBJ", svkInteger, -3, 3, "Delete the objects a new object is made from (0=keep, other values=delete)", 1, false},
      {"FIELDEVAL", svkInteger, 0, 31, "Fields updated on: sum of 1 open, 2 save, 4 plot, 8 eTransmit (no such command), 16 regen (UPDATEFIELD always)"},
      {"FIELDDISPLAY", svkInteger, 0, 1, "Fields shown on a gray background (0=no, 1=yes)", 1, false},
      {"UCSORG", svkPoint, 0, 0, "Origin of the current UCS (WCS, read only)", 0, true},
      {"UCSXDIR", svkPoint, 0, 0, "X direction of the current UCS (WCS, read only)", 0, true},
      {"UCSYDIR", svkPoint, 0, 0, "Y direction of the current UCS (WCS, read only)", 0, true},
      {"UCSNAME", svkString, 0, 0, "Name of the current UCS (\"\" when unnamed; read only)", 0, true},
      {"WORLDUCS", svkInteger, 0, 1, "The UCS is the WCS (1) or not (0; read only)", 0, true},
      {"UCSAXISANG", svkInteger, 5, 180, "Default angle of UCS X/Y/Z (5, 10, 15, 18, 22, 30, 45, 90, 180)", 1, false},
      {"UCSFOLLOW", svkInteger, 0, 1, "A UCS change shows the plan view (0=no, 1=yes)"},
      {"UCSVP", svkInteger, 0, 1, "The viewport keeps its own UCS (0=follows, 1=its own; stored: one UCS per space)"},
      {"UCSBASE", svkString, 0, 0, "Base UCS of the orthographic UCSs"},
      {"UCSICON", svkInteger, 0, 3, "UCS icon (1=on, 2=at the UCS origin)"},
      {"UCSORTHO", svkInteger, 0, 1, "An orthographic view (Top, Front ...) sets the matching UCS (0=no, 1=yes)", 1, false},
      {"UCSVIEW", svkInteger, 0, 1, "A named view is saved with the current UCS (0=no, 1=yes)", 1, false},
      {"SNAPANG", svkReal, -360, 360, "Snap and grid rotation relative to the UCS (degrees)"},
      {"SNAPBASE", svkString, 0, 0, "Snap and grid origin in the UCS (x,y)"},
      {"UCSSELECTMODE", svkInteger, 0, 1, "The UCS icon can be selected and has grips (0=no, 1=yes)", 1, false},
      {"DIMCLRD", svkInteger, -2147483647, 2147483647, "Dim line color"},
      {"DIMLWD", svkInteger, -3, 211, "Dim line weight"},
      {"DIMDLE", svkReal, 0, 1e9, "Dim line extend past ext"},
      {"DIMDLI", svkReal, 0, 1e9, "Baseline spacing"},
      {"DIMSD1", svkInteger, 0, 1, "Suppress dim line 1"},
      {"DIMSD2", svkInteger, 0, 1, "Suppress dim line 2"},
      {"DIMCLRE", svkInteger, -2147483647, 2147483647, "Extension line color"},
      {"DIMLWE", svkInteger, -3, 211, "Extension line weight"},
      {"DIMEXE", svkReal, 0, 1e9, "Ext line extend past dim"},
      {"DIMEXO", svkReal, 0, 1e9, "Ext line offset from origin"},
      {"DIMSE1", svkInteger, 0, 1, "Suppress ext line 1"},
      {"DIMSE2", svkInteger, 0, 1, "Suppress ext line 2"},
      {"DIMBLK", svkInteger, 0, 9, "Arrow block 1"},
      {"DIMBLK2", svkInteger, 0, 9, "Arrow block 2"},
      {"DIMLDRBLK", svkInteger, 0, 9, "Leader arrow block"},
      {"DIMASZ", svkReal, 0.0001, 1e9, "Arrow size"},
      {"DIMTSZ", svkReal, 0, 1e9, "Tick size"},
      {"DIMCEN", svkReal, -1e9, 1e9, "Center mark size"},
      {"DIMARCSYM", svkInteger, 0, 2, "Arc length symbol (0-2)"},
      {"DIMCLRT", svkInteger, -2147483647, 2147483647, "Dim text color"},
      {"DIMTXT", svkReal, 0.0001, 1e9, "Dim text height"},
      {"DIMTAD", svkInteger, 0, 4, "Text vertical placement"},
      {"DIMJUST", svkInteger, 0, 4, "Text horizontal placement"},
      {"DIMGAP", svkReal, -1e9, 1e9, "Text gap / box offset"},
      {"DIMTIH", svkInteger, 0, 1, "Text inside horizontal"},
      {"DIMTOH", svkInteger, 0, 1, "Text outside horizontal"},
      {"DIMATFIT", svkInteger, 0, 3, "Fit option (0-3)"},
      {"DIMTMOVE", svkInteger, 0, 2, "Text movement (0-2)"},
      {"DIMTIX", svkInteger, 0, 1, "Force text inside"},
      {"DIMTOFL", svkInteger, 0, 1, "Force dim line inside"},
      {"DIMSOXD", svkInteger, 0, 1, "Suppress outside arrows"},
      {"DIMLUNIT", svkInteger, 0, 4, "Dim unit format (0-4)"},
      {"DIMDEC", svkInteger, 0, 8, "Dim precision (0-8)"},
      {"DIMDSEP", svkInteger, 0, 255, "Decimal separator (char ord)"},
      {"DIMRND", svkReal, 0, 1e9, "Rounding value"},
      {"DIMLFAC", svkReal, 0.0001, 1e9, "Linear scale factor"},
      {"DIMZIN", svkInteger, 0, 15, "Zero suppression (0-15)"},
      {"DIMAUNIT", svkInteger, 0, 3, "Dim angular format (0-3)"},
      {"DIMADEC", svkInteger, -1, 8, "Dim angular precision"},
      {"DIMSTYLE", svkString, 0, 0, "Current dimension style name"},
      {"DIMTXSTY", svkString, 0, 0, "Dim text style name"},
      {"DIMLAYER", svkString, 0, 0, "Layer of new dimensions (\".\" = use current)"},
};

class SysVarsTest : public ::testing::Test {
 protected:
  TProcessWideSysVarsGuard guard;
  TCommandTestHarness h;
  TCADSystemVars& vars = h.SystemVars;
  // The per-user drafting values (AUTOSNAP, DYNMODE, ...) are process-wide.
  void TearDown() override { ResetDraftingUserSettings(); }
  std::string Set(const std::string& Name, const std::string& Text, bool* Ok = nullptr) {
    std::string msg;
    const bool ok = vars.SetFromText(Name, Text, msg);
    if (Ok != nullptr) *Ok = ok;
    return ok ? std::string("OK") : msg;
  }
  bool Bound(const char* Name) const {
    const TSysVarDef* d = vars.FindVar(Name);
    return d != nullptr && d->Waiting.empty();
  }
  std::string Shown(const char* Name) const { return vars.FormatValue(vars.FindVar(Name)); }
};

// --- The catalogue itself ----------------------------------------------------------------

TEST_F(SysVarsTest, CatalogueMatchesThePublishedListInOrder) {
  ASSERT_EQ(vars.Count(), static_cast<int>(std::size(kCatalogue)));
  for (int i = 0; i < vars.Count(); ++i) {
    const TSysVarDef d = vars.GetDef(i);
    const TCatalogueRow& r = kCatalogue[i];
    EXPECT_EQ(d.Name, r.Name) << "entry " << i;
    EXPECT_EQ(d.Kind, r.Kind) << r.Name;
    EXPECT_EQ(d.MinValue, r.Min) << r.Name;
    EXPECT_EQ(d.MaxValue, r.Max) << r.Name;
    EXPECT_EQ(d.Description, r.Description) << r.Name;
    EXPECT_EQ(d.Saved, r.Saved) << r.Name;
    EXPECT_EQ(d.ReadOnly, r.ReadOnly) << r.Name;
  }
}

TEST_F(SysVarsTest, EveryEntryCarriesOnlyTheAccessorsOfItsKindOrWaitsWithNone) {
  for (int i = 0; i < vars.Count(); ++i) {
    const TSysVarDef d = vars.GetDef(i);
    const bool numeric = d.Kind == svkInteger || d.Kind == svkReal;
    if (!d.Waiting.empty()) {
      EXPECT_FALSE(d.GetNumber || d.SetNumber || d.GetText || d.SetText || d.GetPoint) << d.Name;
      continue;
    }
    EXPECT_EQ(static_cast<bool>(d.GetNumber), numeric) << d.Name;
    EXPECT_EQ(static_cast<bool>(d.SetNumber), numeric && !d.ReadOnly) << d.Name;
    EXPECT_EQ(static_cast<bool>(d.GetText), d.Kind == svkString) << d.Name;
    EXPECT_EQ(static_cast<bool>(d.SetText), d.Kind == svkString && !d.ReadOnly) << d.Name;
    EXPECT_EQ(static_cast<bool>(d.GetPoint), d.Kind == svkPoint) << d.Name;
    if (d.Kind == svkPoint) {
      EXPECT_TRUE(d.ReadOnly) << d.Name;
    }
  }
}

TEST_F(SysVarsTest, WaitingEntriesRefuseEveryChangeAndReadAsUnknown) {
  const std::vector<std::string> waiting = vars.WaitingEntries();
  int count = 0;
  for (int i = 0; i < vars.Count(); ++i) {
    const TSysVarDef d = vars.GetDef(i);
    if (d.Waiting.empty()) continue;
    ++count;
    EXPECT_EQ(Set(d.Name, "1"), d.Name + " is not available yet.");
    EXPECT_EQ(vars.FormatValue(vars.FindVar(d.Name)), "?") << d.Name;
    EXPECT_EQ(vars.GetValue(d.Name), 0.0) << d.Name;
    vars.SetValue(d.Name, 1.0);  // ignored
    EXPECT_NE(std::find(waiting.begin(), waiting.end(), d.Name + ": " + d.Waiting), waiting.end()) << d.Name;
  }
  EXPECT_EQ(count, static_cast<int>(waiting.size()));
}

// Every entry is bound, except those whose catalogue row marks them as
// waiting, and those are exactly these, with what they wait for. A bound
// entry has the accessors of its kind; it reads a value with a drawing and
// without one, and a writable one takes back the text it shows.
TEST_F(SysVarsTest, EveryEntryIsBoundButTheOnesMarkedWaiting) {
  const std::vector<std::string> waiting = {
      "CLEGENDSTYLE: legend style library (TLegendStyleLibrary)",
      "ARRAYASSOCIATIVITY: ArrayAssociativity of the array module",
      "ARRAYTYPE: ArrayKind of the array module",
      "ARRAYEDITSTATE: ArrayEditState of the array module",
  };
  EXPECT_EQ(vars.WaitingEntries(), waiting);

  int bound = 0;
  for (int i = 0; i < vars.Count(); ++i) {
    const TSysVarDef d = vars.GetDef(i);
    if (!d.Waiting.empty()) continue;
    ++bound;
    switch (d.Kind) {
      case svkInteger:
      case svkReal:
        ASSERT_TRUE(d.GetNumber) << d.Name;
        EXPECT_EQ(static_cast<bool>(d.SetNumber), !d.ReadOnly) << d.Name;
        EXPECT_TRUE(std::isfinite(d.GetNumber())) << d.Name;
        break;
      case svkString:
        ASSERT_TRUE(d.GetText) << d.Name;
        EXPECT_EQ(static_cast<bool>(d.SetText), !d.ReadOnly) << d.Name;
        break;
      default:
        ASSERT_TRUE(d.GetPoint) << d.Name;
        break;
    }
    const std::string shown = Shown(d.Name.c_str());
    EXPECT_NE(shown, "?") << d.Name;
    if (d.ReadOnly) continue;
    EXPECT_EQ(Set(d.Name, shown), "OK") << d.Name;
    EXPECT_EQ(Shown(d.Name.c_str()), shown) << d.Name;
  }
  EXPECT_EQ(bound, vars.Count() - static_cast<int>(waiting.size()));

  vars.AttachCanvas(nullptr);
  for (int i = 0; i < vars.Count(); ++i) {
    const TSysVarDef d = vars.GetDef(i);
    if (d.Waiting.empty()) {
      EXPECT_NE(vars.FormatValue(&d), "?") << d.Name << " without a drawing";
    }
  }
}

// Each system variable that stands for a published drawing variable reaches
// that very field: a value set through the table is what the drawing
// variables report under their own name, and the change is announced
// exactly when the field's setter announces changes. (PDMODE and DIMDSEP
// convert their values; their own tests cover them.)
TEST_F(SysVarsTest, DrawingVariableEntriesReachTheirFieldThroughItsSetter) {
  TCADDrawingVars& dv = *h.Canvas.DrawingVars;
  int changes = 0;
  const auto previous = dv.OnChange;
  dv.OnChange = [&](TCADDrawingVars* Sender) {
    ++changes;
    if (previous) previous(Sender);
  };
  int checked = 0;
  for (const TDrawingVarDesc& v : DrawingVarTable()) {
    if (v.SysVar.empty() || v.Kind == dvkEnum || v.Kind == dvkChar) continue;
    const TSysVarDef* d = vars.FindVar(v.SysVar);
    if (d == nullptr) continue;  // a drawing variable the table does not publish
    const std::string name = d->Name;
    SCOPED_TRACE(name);
    if (!d->Waiting.empty() || d->ReadOnly) {
      ADD_FAILURE() << "not bound, or read only";
      continue;
    }
    changes = 0;
    if (d->Kind == svkString) {
      EXPECT_EQ(Set(name, "Dims"), "OK");
      EXPECT_EQ(std::get<std::string>(v.Get(dv)), "Dims");
    } else {
      // A bound of the range that differs from the value now.
      const double target = vars.GetValue(name) == d->MaxValue ? d->MinValue : d->MaxValue;
      vars.SetValue(name, target);
      const TDrawingVarValue now = v.Get(dv);
      double stored = 0;
      if (const bool* b = std::get_if<bool>(&now))
        stored = *b ? 1 : 0;
      else if (const std::int64_t* n = std::get_if<std::int64_t>(&now))
        stored = static_cast<double>(*n);
      else
        stored = std::get<double>(now);
      EXPECT_EQ(stored, target);
    }
    EXPECT_EQ(changes > 0, v.Notifies) << changes << " change events";
    ++checked;
  }
  dv.OnChange = previous;
  EXPECT_GE(checked, 80);
}

// Integer entries: non-numbers and non-integers are refused, the bounds are
// accepted and one past each is refused with the bounds in the text; the
// value is unchanged after every refusal.
TEST_F(SysVarsTest, IntegerEntriesCheckNumberWholenessAndRange) {
  for (const TCatalogueRow& r : kCatalogue) {
    if (r.Kind != svkInteger || r.ReadOnly || !Bound(r.Name)) continue;
    const double before = vars.GetValue(r.Name);
    const std::string range = Format("Requires an integer between %d and %d.",
                                     {static_cast<long long>(r.Min), static_cast<long long>(r.Max)});
    EXPECT_EQ(Set(r.Name, "abc"), "Requires an integer value.") << r.Name;
    EXPECT_EQ(Set(r.Name, FormatFloat("0.0##", r.Min + 0.25)), "Requires an integer value.") << r.Name;
    EXPECT_EQ(Set(r.Name, FormatFloat("0", r.Max + 1)), range) << r.Name;
    EXPECT_EQ(Set(r.Name, FormatFloat("0", r.Min - 1)), range) << r.Name;
    EXPECT_EQ(vars.GetValue(r.Name), before) << r.Name;
  }
}

TEST_F(SysVarsTest, RealEntriesCheckNumberAndRange) {
  for (const TCatalogueRow& r : kCatalogue) {
    if (r.Kind != svkReal || r.ReadOnly || !Bound(r.Name)) continue;
    const double before = vars.GetValue(r.Name);
    const std::string range = "Requires a value between " + FormatG4(r.Min) + " and " + FormatG4(r.Max) + ".";
    EXPECT_EQ(Set(r.Name, "abc"), "Requires numeric value.") << r.Name;
    EXPECT_EQ(Set(r.Name, "1,000.5"), "Requires numeric value.") << r.Name;  // only the first comma is a point
    EXPECT_EQ(Set(r.Name, FloatToStr(r.Max * 2 + 1)), range) << r.Name;
    EXPECT_EQ(Set(r.Name, FloatToStr(r.Min - std::fabs(r.Min) - 1)), range) << r.Name;
    EXPECT_EQ(vars.GetValue(r.Name), before) << r.Name;
  }
}

// Setting the upper bound reads it back (the setters that convert keep the
// upper bounds of their ranges: PDMODE 132, CELWEIGHT 211, POLARANG 360,
// OSMODE 32767 with snapping off).
TEST_F(SysVarsTest, BoundNumericEntriesReadBackTheirUpperBound) {
  for (const TCatalogueRow& r : kCatalogue) {
    if ((r.Kind != svkInteger && r.Kind != svkReal) || r.ReadOnly || !Bound(r.Name)) continue;
    const std::string text = r.Kind == svkInteger ? FormatFloat("0", r.Max) : FloatToStr(r.Max);
    ASSERT_EQ(Set(r.Name, text), "OK") << r.Name;
    EXPECT_NEAR(vars.GetValue(r.Name), r.Max, std::fabs(r.Max) * 1e-12) << r.Name;
  }
}

TEST_F(SysVarsTest, WithoutADrawingBoundEntriesReadTheirFallbackAndIgnoreChanges) {
  struct Case {
    const char* Name;
    const char* Shown;
  };
  const Case cases[] = {
      {"LUNITS", "0"},       {"CELTSCALE", "1"},     {"CMLSCALE", "1"},      {"DIMSCALE", "1"},
      {"CELWEIGHT", "-1"},   {"MSLTSCALE", "1"},     {"SORTENTS", "127"},    {"ATTMODE", "1"},
      {"XCLIPFRAME", "2"},   {"IMAGEFRAME", "1"},    {"TRACEWID", "0.05"},   {"FIELDEVAL", "31"},
      {"DIMCLRD", "16777216"}, {"DIMDLI", "3.75"},   {"DIMEXE", "1.25"},     {"DIMEXO", "0.625"},
      {"DIMASZ", "2.5"},     {"DIMCEN", "2.5"},      {"DIMTXT", "2.5"},      {"DIMTAD", "1"},
      {"DIMGAP", "0.625"},   {"DIMATFIT", "3"},      {"DIMLUNIT", "2"},      {"DIMDEC", "2"},
      {"DIMDSEP", "46"},     {"DIMLFAC", "1"},       {"POLARANG", "90"},     {"OSMODE", "4133"},
      {"GRIDSTYLE", "0"},    {"SNAPUNIT", "\"10,10\""}, {"GRIDUNIT", "\"10,10\""}, {"SNAPBASE", "\"0,0\""},
      {"POLARADDANG", "\"\""}, {"INSBASE", "\"0,0,0\""}, {"CELTYPE", "\"ByLayer\""}, {"DIMSTYLE", "\"Standard\""},
      {"DIMTXSTY", "\"Standard\""}, {"DIMLAYER", "\".\""}, {"PDMODE", "0"}, {"LTSCALE", "0"},
  };
  h.Host.Repaints = 0;
  vars.AttachCanvas(nullptr);
  for (const Case& c : cases) {
    EXPECT_TRUE(Bound(c.Name)) << c.Name;
    EXPECT_EQ(Shown(c.Name), c.Shown) << c.Name;
  }
  // A change is accepted but goes nowhere, and nothing is repainted.
  const double drawingScale = h.Canvas.DrawingVars->LtScale;
  EXPECT_EQ(Set("LTSCALE", "7"), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->LtScale, drawingScale);
  EXPECT_EQ(h.Host.Repaints, 0);
}

// --- Hand-picked cases of the table's rules -------------------------------------------------

TEST_F(SysVarsTest, FindVarIgnoresCaseButNotBlanks) {
  ASSERT_NE(vars.FindVar("ltscale"), nullptr);
  EXPECT_EQ(vars.FindVar("ltscale")->Name, "LTSCALE");
  EXPECT_EQ(vars.FindVar(" LTSCALE"), nullptr);
  EXPECT_EQ(Set("NOSUCHVAR", "1"), "Unknown variable name.");
  EXPECT_EQ(vars.FormatValue(nullptr), "?");
}

TEST_F(SysVarsTest, IntegerTextRulesOnPdmode) {
  EXPECT_EQ(Set("PDMODE", "35.0000000005"), "OK");  // within 1e-9 of 35
  EXPECT_EQ(vars.GetValue("PDMODE"), 35);
  EXPECT_EQ(h.Canvas.DrawingVars->PointStyle, PDMODEToPointStyle(35));
  EXPECT_EQ(Set("PDMODE", "35.5"), "Requires an integer value.");
  EXPECT_EQ(Set("PDMODE", "133"), "Requires an integer between 0 and 132.");
  EXPECT_EQ(Set("PDMODE", " 3 "), "OK");
  EXPECT_EQ(Shown("PDMODE"), "3");
  // A value that is no point display mode stores the dot and reads back 0.
  EXPECT_EQ(Set("PDMODE", "5"), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->PointStyle, psDot);
  EXPECT_EQ(vars.GetValue("PDMODE"), 0);
}

TEST_F(SysVarsTest, IntegerTextRulesOnLinearUnits) {
  ASSERT_TRUE(Bound("LUNITS"));
  EXPECT_EQ(Set("LUNITS", "2.0000000005"), "OK");
  EXPECT_EQ(vars.GetValue("LUNITS"), 2);
  EXPECT_EQ(Set("LUNITS", "2.5"), "Requires an integer value.");
  EXPECT_EQ(Set("LUNITS", "7"), "Requires an integer between 1 and 5.");
  EXPECT_EQ(Set("LUNITS", "abc"), "Requires an integer value.");
}

TEST_F(SysVarsTest, RealTextRulesOnLtscale) {
  EXPECT_EQ(Set("LTSCALE", "0,5"), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->LtScale, 0.5);
  EXPECT_EQ(Set("LTSCALE", "abc"), "Requires numeric value.");
  EXPECT_EQ(Set("LTSCALE", "0"), "Requires a value between 0.0001 and 1E9.");
  EXPECT_EQ(h.Canvas.DrawingVars->LtScale, 0.5);
  // Shown with four significant digits, ties to even: 1234.5 shows 1234.
  EXPECT_EQ(Set("LTSCALE", "1234.5"), "OK");
  EXPECT_EQ(Shown("LTSCALE"), "1234");
  EXPECT_EQ(Set("LTSCALE", "0.125"), "OK");
  EXPECT_EQ(Shown("LTSCALE"), "0.125");
}

TEST_F(SysVarsTest, SuccessfulSetRepaintsTheAttachedCanvas) {
  h.Host.Repaints = 0;
  EXPECT_EQ(Set("PDSIZE", "-5"), "OK");
  EXPECT_GT(h.Host.Repaints, 0);
  EXPECT_EQ(h.Canvas.DrawingVars->PointSize, -5);
}

TEST_F(SysVarsTest, SetValueBypassesEveryCheck) {
  vars.SetValue("LTSCALE", 5e9);  // above the range: stored as given
  EXPECT_EQ(h.Canvas.DrawingVars->LtScale, 5e9);
  vars.SetValue("DIMSTYLE", 3);   // a text variable: nothing
  vars.SetValue("NOSUCH", 3);
  EXPECT_EQ(vars.GetValue("DIMSTYLE"), 0);
  EXPECT_EQ(vars.GetValue("NOSUCH"), 0);
}

TEST_F(SysVarsTest, TextValuesLoseOnePairOfQuotesAndAPeriodClearsThem) {
  struct Case {
    const char* Typed;
    const char* Stored;
  };
  const Case cases[] = {
      {"\"ISO-25\"", "ISO-25"},   {"  Standard  ", "Standard"}, {"\"", "\""},
      {"\"\"", ""},               {".", ""},                    {"\"a\"b\"", "a\"b"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Set("DIMSTYLE", c.Typed), "OK") << c.Typed;
    EXPECT_EQ(h.Canvas.DrawingVars->CurrentDimStyleName, c.Stored) << c.Typed;
    EXPECT_EQ(Shown("DIMSTYLE"), std::string("\"") + c.Stored + "\"") << c.Typed;
  }
}

// HPNAME's setter gets the text without one pair of quotes; it keeps the
// pattern for an empty name and stores the others in upper case.
TEST_F(SysVarsTest, HatchPatternNameTakesTheTextWithoutItsQuotes) {
  struct Case {
    const char* Typed;
    const char* Stored;
  };
  const Case cases[] = {
      {"\"ANSI37\"", "ANSI37"}, {"\"", "\""}, {"\"\"", "\""},  // empty: the previous name stays
      {"\"ar-conc\"", "AR-CONC"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Set("HPNAME", c.Typed), "OK") << c.Typed;
    EXPECT_EQ(Shown("HPNAME"), std::string("\"") + c.Stored + "\"") << c.Typed;
  }
  vars.SetValue("HPNAME", 3);  // a text variable: nothing
  EXPECT_EQ(Shown("HPNAME"), "\"AR-CONC\"");
  EXPECT_EQ(vars.GetValue("HPNAME"), 0);
}

TEST_F(SysVarsTest, DimensionLayerPeriodAndUseCurrentClearIt) {
  ASSERT_TRUE(Bound("DIMLAYER"));
  EXPECT_EQ(Set("DIMLAYER", "Dims"), "OK");
  EXPECT_EQ(Shown("DIMLAYER"), "\"Dims\"");
  EXPECT_EQ(Set("DIMLAYER", "."), "OK");
  EXPECT_EQ(Shown("DIMLAYER"), "\".\"");
  EXPECT_EQ(Set("DIMLAYER", "Dims"), "OK");
  EXPECT_EQ(Set("DIMLAYER", "use CURRENT"), "OK");
  EXPECT_EQ(Shown("DIMLAYER"), "\".\"");
}

TEST_F(SysVarsTest, ReadOnlyEntriesAnswerWithTheirValue) {
  vars.AddPoint("TESTPOINT", "A point", [](TPoint3D& P) { P = TPoint3D{1, 2.5, -3}; });
  vars.AddString("TESTTEXT", "Read-only text", [](std::string& V) { V = "abc"; }, nullptr);
  EXPECT_EQ(Set("TESTPOINT", "anything"), "TESTPOINT = 1.0000,2.5000,-3.0000 (read only)");
  EXPECT_EQ(Set("TESTTEXT", "x"), "TESTTEXT = \"abc\" (read only)");
  vars.AttachCanvas(nullptr);  // without a drawing the coordinates take "0.0000"
  EXPECT_EQ(Shown("TESTPOINT"), "1.0000,2.5000,-3.0000");
}

TEST_F(SysVarsTest, SnapSpacingRefusesWhatItCannotStore) {
  ASSERT_TRUE(Bound("SNAPUNIT"));
  EXPECT_EQ(Set("SNAPUNIT", "5"), "OK");
  EXPECT_EQ(Shown("SNAPUNIT"), "\"5,5\"");
  EXPECT_EQ(Set("SNAPUNIT", "0,5"), "Requires one or two positive numbers (x or x,y).");
  EXPECT_EQ(Set("SNAPUNIT", "1,2,3"), "Requires one or two positive numbers (x or x,y).");
  EXPECT_EQ(Shown("SNAPUNIT"), "\"5,5\"");
}

TEST_F(SysVarsTest, PolarAngleThroughSetValueIsKeptValid) {
  ASSERT_TRUE(Bound("POLARANG"));
  vars.SetValue("POLARANG", 0);
  EXPECT_EQ(vars.GetValue("POLARANG"), 90);
}

TEST_F(SysVarsTest, CurrentLinetypeMustBeLoaded) {
  ASSERT_TRUE(Bound("CELTYPE"));
  h.Canvas.DrawingVars->AddLinetypeIfMissing("FENCE", "Fence", {}, false);
  // A loaded linetype in any letter case is stored as the list spells it.
  EXPECT_EQ(Set("CELTYPE", " fence "), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->GetCurrentLinetypeName(), "FENCE");
  EXPECT_EQ(Shown("CELTYPE"), "\"FENCE\"");
  // An unknown name is refused with its trimmed text and changes nothing.
  EXPECT_EQ(Set("CELTYPE", " NoSuchType "), "Linetype NoSuchType not found. Use the LINETYPE command to load it.");
  EXPECT_EQ(h.Canvas.DrawingVars->GetCurrentLinetypeName(), "FENCE");
  EXPECT_EQ(Set("CELTYPE", "byblock"), "OK");
  EXPECT_EQ(Shown("CELTYPE"), "\"ByBlock\"");
  // The period clears the text: ByLayer.
  EXPECT_EQ(Set("CELTYPE", "."), "OK");
  EXPECT_EQ(Shown("CELTYPE"), "\"ByLayer\"");
}

// FILLMODE is the drawing's fill mode, the table's copy and the fill mode
// that new drawings get.
TEST_F(SysVarsTest, FillModeAlsoSetsTheFillModeOfNewDrawings) {
  TProcessSettingsScope restore;
  EXPECT_EQ(Set("FILLMODE", "0"), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->FillMode, 0);
  EXPECT_EQ(vars.AppFillMode, 0);
  EXPECT_EQ(ProcessSettings().FILLMODE, 0);
  EXPECT_EQ(TCADDrawingVars().FillMode, 0);
  // Without a drawing the copies change and the value reads from the table.
  vars.AttachCanvas(nullptr);
  EXPECT_EQ(Set("FILLMODE", "1"), "OK");
  EXPECT_EQ(ProcessSettings().FILLMODE, 1);
  EXPECT_EQ(vars.GetValue("FILLMODE"), 1);
  EXPECT_EQ(h.Canvas.DrawingVars->FillMode, 0);
  const std::vector<std::string> partial = TCADSystemVars::PartialEntries();
  EXPECT_FALSE(std::any_of(partial.begin(), partial.end(),
                           [](const std::string& S) { return S.rfind("FILLMODE:", 0) == 0; }));
}

TEST_F(SysVarsTest, PartialEntriesNameWhatTheirSettersStillLack) {
  // LTSCALE is bound and the canvas queues regenerations: it is no longer
  // partial. With REGENMODE 1 a change repaints at once; with 0 it also
  // queues a regeneration.
  const std::vector<std::string> partial = TCADSystemVars::PartialEntries();
  const bool listed = std::any_of(partial.begin(), partial.end(),
                                  [](const std::string& S) { return S.rfind("LTSCALE:", 0) == 0; });
  EXPECT_FALSE(listed);
  h.Host.Repaints = 0;
  EXPECT_EQ(Set("LTSCALE", "2"), "OK");
  EXPECT_GT(h.Host.Repaints, 0);
  h.Canvas.DrawingVars->RegenMode = 0;
  EXPECT_FALSE(h.Canvas.IsRegenQueued());
  EXPECT_EQ(Set("LTSCALE", "3"), "OK");
  EXPECT_TRUE(h.Canvas.IsRegenQueued());
}

TEST_F(SysVarsTest, OrthoAndSnapModeReachTheCanvasSwitches) {
  EXPECT_EQ(Set("ORTHOMODE", "1"), "OK");
  EXPECT_TRUE(h.Canvas.OrthoMode);
  EXPECT_TRUE(h.Canvas.DrawingVars->OrthoMode);
  EXPECT_EQ(Set("SNAPMODE", "1"), "OK");
  EXPECT_TRUE(h.Canvas.SnapMode);
  EXPECT_EQ(Set("ORTHOMODE", "0"), "OK");
  EXPECT_FALSE(h.Canvas.OrthoMode);
}

TEST_F(SysVarsTest, PolarTrackingOnEndsOrthoMode) {
  ASSERT_EQ(Set("AUTOSNAP", "0"), "OK");
  ASSERT_EQ(Set("ORTHOMODE", "1"), "OK");
  EXPECT_EQ(Set("AUTOSNAP", "8"), "OK");
  EXPECT_FALSE(h.Canvas.OrthoMode);
  EXPECT_EQ(vars.GetValue("AUTOSNAP"), 8);
}

TEST_F(SysVarsTest, RunningObjectSnapsAreTheCanvasSnaps) {
  // The canvas starts with endpoint, midpoint, centre, node, quadrant,
  // intersection and nearest: 1 + 2 + 4 + 8 + 16 + 32 + 512 = 575.
  EXPECT_EQ(vars.GetValue("OSMODE"), 575);
  EXPECT_EQ(Set("OSMODE", "16385"), "OK");  // endpoint, snapping off
  EXPECT_EQ(h.Canvas.OsnapTypes, TOsnapTypes{ostEndpoint});
  EXPECT_FALSE(h.Canvas.OsnapEnabled);
}

TEST_F(SysVarsTest, GridStyleBitOneSwitchesTheCanvasToDots) {
  EXPECT_EQ(Set("GRIDSTYLE", "1"), "OK");
  EXPECT_EQ(h.Canvas.GridStyle, gsDots);
  EXPECT_EQ(Set("GRIDSTYLE", "4"), "OK");
  EXPECT_EQ(h.Canvas.GridStyle, gsLines);
}

TEST_F(SysVarsTest, GridSpacingXIsTheCanvasGridSize) {
  EXPECT_EQ(Set("GRIDUNIT", "2.5,4"), "OK");
  EXPECT_EQ(h.Canvas.GridSize, 2.5);
  EXPECT_EQ(Shown("GRIDUNIT"), "\"2.5,4\"");
  EXPECT_EQ(Set("GRIDUNIT", "-1"), "Requires one or two positive numbers (x or x,y).");
}

TEST_F(SysVarsTest, SnapAngleIsShownInDegreesAndStoredInRadians) {
  EXPECT_EQ(Set("SNAPANG", "30"), "OK");
  TDraftingSettings s;
  h.Canvas.DrawingVars->GetDraftingSettings(s);
  EXPECT_NEAR(s.snapAng, 3.14159265358979 / 6, 1e-12);
  EXPECT_NEAR(vars.GetValue("SNAPANG"), 30, 1e-9);
}

TEST_F(SysVarsTest, SnapBaseAndInsertionBaseRefuseWhatIsNoPoint) {
  EXPECT_EQ(Set("SNAPBASE", "1.5,-2"), "OK");
  EXPECT_EQ(Shown("SNAPBASE"), "\"1.5000,-2.0000\"");
  EXPECT_EQ(Set("SNAPBASE", "1.5"), "Requires a point x,y.");
  EXPECT_EQ(Shown("SNAPBASE"), "\"1.5000,-2.0000\"");
  ASSERT_TRUE(Bound("INSBASE"));
  EXPECT_EQ(Set("INSBASE", "1,2"), "OK");
  EXPECT_EQ(Shown("INSBASE"), "\"1,2,0\"");
  EXPECT_EQ(Set("INSBASE", "1;2"), "Requires a point x,y or x,y,z.");
}

TEST_F(SysVarsTest, DimensionSeparatorIsACharacterCode) {
  EXPECT_EQ(Shown("DIMDSEP"), "44");  // the drawing's "," (ISO-25)
  EXPECT_EQ(Set("DIMDSEP", "46"), "OK");
  EXPECT_EQ(h.Canvas.DrawingVars->DimDSep, '.');
}

// The integer drafting settings by index: each index reaches the variable
// of its place in the list, stores the rounded value (halves to even)
// without clamping, and an index outside the list reads 0 and stores
// nothing.
TEST_F(SysVarsTest, DraftingIntegersByIndexFollowTheVariableList) {
  const char* names[] = {"GRIDSTYLE",   "GRIDDISPLAY", "SNAPTYPE",    "SNAPSTYL", "SNAPISOPAIR",
                         "AUTOSNAP",    "POLARMODE",   "3DOSMODE",    "DYNMODE",  "DYNPROMPT",
                         "DYNINFOTIPS", "DYNPICOORDS", "DYNPIFORMAT", "DYNPIVIS", "DYNDIVIS",
                         "DYNDIGRIP",   "DYNTOOLTIPS", "QPMODE",      "QPLOCATION"};
  // Distinct values per index, so that two swapped indices show.
  for (int i = 0; i < 19; ++i) {
    vars.SetDraftingSettingInt(i, 100 + i);
    EXPECT_EQ(vars.GetValue(names[i]), 100 + i) << names[i];
  }
  for (int i = 0; i < 19; ++i) {
    vars.SetValue(names[i], 200 + i);
    EXPECT_EQ(vars.GetDraftingSettingInt(i), 200 + i) << names[i];
  }
  // 2.5 rounds to 2 and 3.5 to 4; 500 lies beyond SNAPTYPE's range 0..1
  // and is stored as it is.
  vars.SetDraftingSettingInt(2, 2.5);
  EXPECT_EQ(vars.GetDraftingSettingInt(2), 2);
  vars.SetDraftingSettingInt(2, 3.5);
  EXPECT_EQ(vars.GetDraftingSettingInt(2), 4);
  vars.SetDraftingSettingInt(2, 500);
  EXPECT_EQ(vars.GetValue("SNAPTYPE"), 500);
  EXPECT_EQ(vars.GetDraftingSettingInt(-1), 0);
  EXPECT_EQ(vars.GetDraftingSettingInt(19), 0);
  TDraftingSettings before;
  h.Canvas.DrawingVars->GetDraftingSettings(before);
  vars.SetDraftingSettingInt(19, 7);
  TDraftingSettings after;
  h.Canvas.DrawingVars->GetDraftingSettings(after);
  EXPECT_EQ(after.qpLocation, before.qpLocation);
  // Without a drawing: 0, and a change goes nowhere.
  vars.AttachCanvas(nullptr);
  EXPECT_EQ(vars.GetDraftingSettingInt(1), 0);
  vars.SetDraftingSettingInt(1, 9);
  h.Canvas.DrawingVars->GetDraftingSettings(after);
  EXPECT_EQ(after.gridDisplay, 201);
}

TEST_F(SysVarsTest, LinetypeNameCheckNeedsADrawingToRefuse) {
  std::string msg;
  EXPECT_FALSE(vars.ValidateLinetypeName(" Fence ", msg));
  EXPECT_EQ(msg, "Linetype Fence not found. Use the LINETYPE command to load it.");
  msg.clear();
  for (const char* accepted : {"", "  ", "bylayer", "BYBLOCK"}) {
    EXPECT_TRUE(vars.ValidateLinetypeName(accepted, msg)) << accepted;
    EXPECT_EQ(msg, "") << accepted;
  }
  vars.AttachCanvas(nullptr);
  EXPECT_TRUE(vars.ValidateLinetypeName("Fence", msg));
  EXPECT_EQ(msg, "");
}

TEST(SysVarsChecks, UcsAxisAngleAllowsOnlyTheListedAnglesWithinATolerance) {
  struct Case {
    double Value;
    bool Accepted;
  };
  const Case cases[] = {
      {5, true},   {18, true}, {22, true},   {180, true},        {45 + 5e-10, true}, {45 - 5e-10, true},
      {20, false}, {0, false}, {360, false}, {45 + 2e-9, false},
  };
  for (const Case& c : cases) {
    std::string msg;
    EXPECT_EQ(TCADSystemVars::ValidateUcsAxisAngle(msg, c.Value), c.Accepted) << c.Value;
    EXPECT_EQ(msg, c.Accepted ? "" : "Requires 5, 10, 15, 18, 22, 30, 45, 90 or 180.") << c.Value;
  }
}

// A coordinate of a point variable: "0.0000" without a drawing, the
// drawing's length format with one (decimal units, two places here).
TEST_F(SysVarsTest, CoordinatesFollowTheDrawingsLengthFormat) {
  ASSERT_EQ(Set("LUNITS", "2"), "OK");
  ASSERT_EQ(Set("LUPREC", "2"), "OK");
  EXPECT_EQ(vars.FormatCoordinate(1.5), "1.50");
  EXPECT_EQ(vars.FormatCoordinate(-0.25), "-0.25");
  vars.AttachCanvas(nullptr);
  EXPECT_EQ(vars.FormatCoordinate(1.5), "1.5000");
  EXPECT_EQ(vars.FormatCoordinate(-3), "-3.0000");
}

TEST(SysVarsCurrent, AttachingMakesATableCurrentAndDestroyingForgetsIt) {
  TCADCanvas canvas;
  {
    TCADSystemVars table;
    EXPECT_EQ(table.Canvas, nullptr);
    // Detaching alone does not make a table current ...
    table.AttachCanvas(nullptr);
    EXPECT_EQ(CurrentSystemVars, nullptr);
    table.AttachCanvas(&canvas);
    EXPECT_EQ(CurrentSystemVars, &table);
    // ... nor does it stop being current when its drawing goes.
    table.AttachCanvas(nullptr);
    EXPECT_EQ(table.Canvas, nullptr);
    EXPECT_EQ(CurrentSystemVars, &table);
  }
  EXPECT_EQ(CurrentSystemVars, nullptr);
}

}  // namespace
}  // namespace velmo::test
