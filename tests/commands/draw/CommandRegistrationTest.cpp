// The registration rows of the drawing, view, undo and erase commands: names,
// aliases, categories and descriptions, and the place of their families in
// the wiring's one order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/draw/DrawCommands.h"
#include "commands/settings/SettingsCommands.h"
#include "commands/view/ViewCommands.h"
#include "core/DebugLog.h"
#include "support/TempDir.h"

namespace velmo::test {
namespace {

struct TRow {
  const char* Name;
  const char* Aliases;
  const char* Category;
  const char* Description;
};

void ExpectRows(TCADCommandRegistry& R, const std::vector<TRow>& Rows) {
  for (const TRow& row : Rows) {
    const TCommandInfo* info = R.FindCommand(row.Name);
    ASSERT_NE(info, nullptr) << row.Name;
    EXPECT_EQ(info->Name, row.Name);
    EXPECT_EQ(info->Category, row.Category) << row.Name;
    EXPECT_EQ(info->Description, row.Description) << row.Name;
    EXPECT_EQ(info->Aliases, row.Aliases) << row.Name;
  }
}

TEST(CommandRegistration, DrawingCommandRows) {
  TCommandTestHarness h;
  ExpectRows(h.Registry(), {
                               {"LINE", "L", "Draw", "Draw a line"},
                               {"PLINE", "PL,POLYLINE", "Draw", "Draw a polyline"},
                               {"CIRCLE", "C", "Draw", "Draw a circle"},
                               {"CIRCLE_CD", "", "Draw", "Circle: center, diameter"},
                               {"CIRCLE_2P", "", "Draw", "Circle: 2-point"},
                               {"CIRCLE_3P", "", "Draw", "Circle: 3-point"},
                               {"ARC", "A", "Draw", "Draw an arc"},
                               {"ARC_SCE", "", "Draw", "Arc: start, center, end"},
                               {"ARC_SCA", "", "Draw", "Arc: start, center, angle"},
                               {"ARC_SCL", "", "Draw", "Arc: start, center, length"},
                               {"ARC_SEA", "", "Draw", "Arc: start, end, angle"},
                               {"ARC_SED", "", "Draw", "Arc: start, end, direction"},
                               {"ARC_SER", "", "Draw", "Arc: start, end, radius"},
                               {"ARC_CSE", "", "Draw", "Arc: center, start, end"},
                               {"ARC_CSA", "", "Draw", "Arc: center, start, angle"},
                               {"ARC_CSL", "", "Draw", "Arc: center, start, length"},
                               {"ARC_CONT", "", "Draw", "Arc: continue from last"},
                               {"SKETCH", "", "Draw", "Freehand line segments"},
                               {"SPLINE", "SPL", "Draw", "Draw a spline"},
                               {"ELLIPSE", "EL", "Draw", "Draw an ellipse"},
                               {"RECTANG", "REC,RECT,RECTANGLE", "Draw", "Draw a rectangle"},
                               {"POLYGON", "POL", "Draw", "Draw a regular polygon"},
                               {"POINT", "PT", "Draw", "Place a point"},
                               {"ARROW", "ARW", "Draw", "Draw an arrow"},
                               {"XLINE", "XL", "Draw", "Draw a construction line"},
                               {"RAY", "", "Draw", "Draw a ray"},
                               {"DONUT", "", "Draw", "Draw a filled ring or circle"},
                               {"3DFACE", "3F", "Draw", "Draw a 3D face"},
                               {"SOLID", "SO", "Draw", "Draw a 2D filled solid"},
                               {"3DPOLY", "", "Draw", "Draw a 3D polyline"},
                               {"BEZIER", "BEZ", "Draw", "Draw a Bezier curve"},
                               {"TABLE", "TBL", "Draw", "Place a table"},
                               {"WIPEOUT", "WO", "Draw", "Mask an area with a wipeout"},
                               {"REVCLOUD", "", "Draw", "Draw or convert to a revision cloud"},
                               {"SURVEYPOINT", "SRVPT", "Draw", "Place a survey point"},
                               {"LINEFROMENDOFOBJECT", "", "Civil", "Draw a line from the end of a line or arc"},
                               {"LINETANGENT", "", "Civil", "Draw a line tangent to a line or arc at a point"},
                               {"LINEPERPENDICULAR", "", "Civil",
                                "Draw a line perpendicular or radial to a line or arc"},
                               {"LINEEXTENSION", "", "Civil",
                                "Lengthen or shorten a line by a distance or to a total length"},
                               {"CURVEFROMENDOFOBJECT", "", "Civil",
                                "Draw a tangent curve off the end of a line or arc"},
                               {"REVERSEORCOMPOUND", "", "Civil",
                                "Draw a reverse or compound curve off the end of an arc"},
                               {"ATTACHMULTIPLE", "", "Civil",
                                "Attach lines and curves one after another to a line or arc"},
                               {"CURVEONTWOLINES", "", "Civil", "Draw a curve between two lines, leaving the lines"},
                               {"CURVEBETWEENTWOLINES", "", "Civil",
                                "Draw a curve between two lines and trim them to it"},
                               {"CURVETHROUGHPOINT", "", "Civil", "Draw a curve tangent to two lines through a point"},
                               {"MULTIPLECURVES", "", "Civil", "Draw compound curves between two lines"},
                               {"CURVECALCULATOR", "", "Civil", "Calculate curve parameters at the command line"},
                           });
  for (const auto& [alias, name] : std::vector<std::pair<std::string, std::string>>{
           {"L", "LINE"}, {"PL", "PLINE"}, {"POLYLINE", "PLINE"}, {"C", "CIRCLE"}, {"A", "ARC"},
           {"SPL", "SPLINE"}, {"EL", "ELLIPSE"}, {"REC", "RECTANG"}, {"RECT", "RECTANG"}, {"RECTANGLE", "RECTANG"},
           {"POL", "POLYGON"}, {"PT", "POINT"}, {"ARW", "ARROW"}, {"XL", "XLINE"}, {"3F", "3DFACE"},
           {"SO", "SOLID"}, {"BEZ", "BEZIER"}, {"TBL", "TABLE"}, {"WO", "WIPEOUT"}, {"SRVPT", "SURVEYPOINT"}}) {
    const TCommandInfo* info = h.Registry().FindCommand(alias);
    ASSERT_NE(info, nullptr) << alias;
    EXPECT_EQ(info->Name, name) << alias;
  }
}

TEST(CommandRegistration, ViewCommandRows) {
  TCommandTestHarness h;
  ExpectRows(h.Registry(),
             {
                 {"ZOOM", "", "View",
                  "Zoom: window, scale (nX/nXP), All/Center/Extents/Previous/Scale/Window/Object, real time"},
                 {"ZE", "", "View", "Zoom to extents"},
                 {"ZW", "", "View", "Zoom window"},
                 {"ZI", "", "View", "Zoom in"},
                 {"ZO", "", "View", "Zoom out"},
                 {"PAN", "", "View", "Pan the view (middle mouse)"},
                 {"REGEN", "RE", "View", "Regenerate the display"},
                 {"REGENALL", "REA", "View", "Regenerate all viewports"},
                 {"REDRAW", "R", "View", "Refresh the display"},
                 {"REDRAWALL", "RA", "View", "Refresh all viewports"},
             });
  EXPECT_EQ(h.Registry().FindCommand("RE")->Name, "REGEN");
  EXPECT_EQ(h.Registry().FindCommand("R")->Name, "REDRAW");
  EXPECT_EQ(h.Registry().FindCommand("Z"), nullptr);  // an alias file may add it
}

TEST(CommandRegistration, UndoAndEraseRows) {
  TCommandTestHarness h;
  ExpectRows(h.Registry(), {
                               {"UNDO", "", "Edit", "Undo a number of operations or to a mark"},
                               {"U", "", "Edit", "Undo the last operation"},
                               {"REDO", "", "Edit", "Redo last undone action"},
                               {"MREDO", "", "Edit", "Redo several undone actions"},
                               {"ERASE", "E", "Edit", "Delete selected objects"},
                               {"OOPS", "", "Edit", "Restore what the last ERASE removed"},
                           });
  EXPECT_EQ(h.Registry().FindCommand("E")->Name, "ERASE");
  EXPECT_TRUE(h.Registry().Warnings.empty());  // no alias was re-pointed
}

TEST(CommandRegistration, FamiliesJoinTheWiringInItsOrder) {
  TempDir dir;
  const bool wasOn = DebugLogEnabled;
  DebugLogSetFolder(dir.Path().string());
  DebugLogEnabled = true;
  { TCommandTestHarness h; }
  DebugLogEnabled = wasOn;
  DebugLogSetFolder("");
  const std::string log = ReadFileText(dir / "velmo_debug.log");
  const std::size_t view = log.find("[Commands] View: 28 commands");
  const std::size_t settings = log.find("[Commands] Settings: 45 commands");
  const std::size_t draw = log.find("[Commands] Draw: 56 commands");
  ASSERT_NE(view, std::string::npos) << log;
  ASSERT_NE(settings, std::string::npos) << log;
  ASSERT_NE(draw, std::string::npos) << log;
  EXPECT_LT(view, settings);
  EXPECT_LT(settings, draw);
}

}  // namespace
}  // namespace velmo::test
