// The multiline text: its fields, font resolution, grips and box; the layout
// (line spacing, columns, attachment, box size, caret map); the painting
// (formatting codes, mask, tracking, stacks, overline, selection frame); the
// column data and the DXF output in every release form, read back by ezdxf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADMText.h"
#include "entities/DrawObjectClasses.h"
#include "entities/DrawObjectTestSupport.h"
#include "entities/DxfOracle.h"
#include "entities/TextTestSupport.h"
#include "render/TextStyle.h"
#include "support/TempDir.h"

namespace {

using velmo::test::Groups;
using velmo::test::MakeView;
using velmo::test::TPlacementRC;

constexpr double kPi = std::numbers::pi;

// Lays M out at 1 pixel per unit with its caret map on; returns the
// baselines of its lines in drawing units.
std::vector<double> Baselines(TCADMText& M) {
  M.CaretMapEnabled = true;
  TPlacementRC rc;
  M.Draw(rc, MakeView(1.0));
  std::vector<double> b;
  for (const TMTextCaretLine& l : M.CaretLines) b.push_back(l.Baseline);
  return b;
}

TEST(CADMText, ConstructionFieldsAndNames) {
  TCADMText m(nullptr, {1, 2, 3}, "Text");
  EXPECT_EQ(m.TextHeight, 0.5);
  EXPECT_EQ(m.Width, 5.0);
  EXPECT_EQ(m.Attachment, maTopLeft);
  EXPECT_EQ(m.LineSpacing, 1.0);
  EXPECT_EQ(m.LineSpacingStyle, 1);
  EXPECT_EQ(m.BgColor, 0x20000000);
  EXPECT_EQ(m.BgOffset, 1.5);
  EXPECT_EQ(m.TypeName(), "MText");
  m.SetFieldText("%<f>%", "Text");
  m.SetText("Text");
  EXPECT_EQ(m.FieldCode, "%<f>%");
  m.SetText("Other");
  EXPECT_TRUE(m.FieldCode.empty());
  struct Case {
    const char* Name;
    std::int32_t Index;
  } names[] = {{"TopLeft", 0}, {"middlecenter", 4}, {"BOTTOMRIGHT", 8}, {"Centre", 0}, {"", 0}};
  for (const Case& c : names) EXPECT_EQ(AttachmentFromName(c.Name), c.Index) << c.Name;
  EXPECT_STREQ(AttachmentNames[5], "MiddleRight");
  RegisterCoreEntityClasses();
  EXPECT_NE(dynamic_cast<TCADMText*>(CreateDrawObjectByName("MText", nullptr).get()), nullptr);
}

TEST(CADMText, FontFromTheStyle) {
  TCADTextStyleLibrary styles;
  styles.CreateDefaults();
  auto shx = std::make_unique<TCADTextStyle>();
  shx->Name = "Roman";
  shx->FontName = "romans";
  shx->IsSHX = true;
  shx->Height = 3;
  shx->WidthFactor = 0.8;
  styles.Add(std::move(shx));
  TViewportParams view = MakeView();
  view.TextStyles = &styles;
  TCADMText m(nullptr, {0, 0, 0}, "x");
  m.FontName = "Courier New";
  m.TextHeight = 2;
  m.StyleName = "Title";
  TMTextFont f = m.ResolveFont(view);
  EXPECT_EQ(f.Name, "Arial");
  EXPECT_TRUE(f.Bold);
  EXPECT_EQ(f.Height, 2);
  EXPECT_EQ(f.WidthFactor, 1);
  m.StyleName = "roman";
  f = m.ResolveFont(view);
  EXPECT_EQ(f.Name, "romans.shx");
  EXPECT_EQ(f.Height, 2);  // the text's own height wins while it has one
  EXPECT_EQ(f.WidthFactor, 0.8);
  m.TextHeight = 0;
  EXPECT_EQ(m.ResolveFont(view).Height, 3);
  m.StyleName = "missing";
  EXPECT_EQ(m.ResolveFont(view).Name, "Courier New");
  EXPECT_EQ(m.ResolveFont(MakeView()).Name, "Courier New");  // no library
}

TEST(CADMText, EstimatedBoxBeforeTheFirstLayout) {
  struct Case {
    const char* Contents;
    double Lines;
  } cases[] = {{"one", 1}, {"a\nb\nc\\Pd", 4}, {"a\\\\Pb", 1}, {"a\\Nb\\Pc", 3}, {"a\\\\\\Pb", 2}};
  for (const Case& c : cases) {
    TCADMText m(nullptr, {0, 0, 0}, c.Contents);
    m.TextHeight = 1;
    m.Width = 10;
    TPoint3DArray box;
    m.GetTessellation(box);
    ASSERT_EQ(box.size(), 5u);
    EXPECT_NEAR(box[0].Y - box[3].Y, c.Lines * 1.6667, 1e-9) << c.Contents;
    EXPECT_NEAR(box[1].X - box[0].X, 10, 1e-9);
  }
  TCADMText m(nullptr, {10, 10, 0}, "x");
  m.TextHeight = 2;
  m.Width = 0;
  m.DefinedHeight = 4;
  m.Attachment = maMiddleCenter;
  m.Rotation = 90;
  TPoint3DArray box;
  m.GetTessellation(box);
  // 12 wide (6 heights), 4 high, centred; turned a quarter.
  EXPECT_NEAR(box[0].X, 8, 1e-9);
  EXPECT_NEAR(box[0].Y, 4, 1e-9);
  EXPECT_NEAR(box[2].X, 12, 1e-9);
  EXPECT_NEAR(box[2].Y, 16, 1e-9);
  m.ClearPoints();
  m.GetTessellation(box);
  EXPECT_TRUE(box.empty());
}

TEST(CADMText, WidthGripFollowsTheAttachment) {
  struct Case {
    TMTextAttachment A;
    double GripX;   // grip 1 for width 10
    double DragX;   // a drag to here
    double Width;   // gives this width
  } cases[] = {
      {maTopLeft, 10, 14, 14},      {maTopCenter, 5, 4, 8},  {maBottomRight, -10, -3, 3},
      {maTopLeft, 10, -4, 10},  // the wrong side: unchanged
      {maTopLeft, 10, 0.005, 10},
  };
  for (const Case& c : cases) {
    TCADMText m(nullptr, {0, 0, 2}, "x");
    m.Width = 10;
    m.Attachment = c.A;
    TPoint3DArray g;
    m.GetGripPoints(g);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NEAR(g[1].X, c.GripX, 1e-9);
    EXPECT_EQ(g[1].Z, 2);
    m.MoveGrip(1, {c.DragX, 5, 0});
    EXPECT_NEAR(m.Width, c.Width, 1e-9) << c.A << " " << c.DragX;
  }
  TCADMText m(nullptr, {0, 0, 0}, "x");
  m.MoveGrip(0, {3, 4, 0});
  EXPECT_EQ(m.GetPoint(0), (TPoint3D{3, 4, 0}));
  m.Width = 0;
  m.TextHeight = 2;
  EXPECT_EQ(m.WidthGripOffset(), 12);
}

TEST(CADMText, TransformsAndNegativeScale) {
  TCADMText m(nullptr, {2, 0, 0}, "x");
  m.TextHeight = 1;
  m.Width = 4;
  m.Rotate({0, 0, 0}, kPi / 2);
  EXPECT_NEAR(m.Rotation, 90, 1e-9);
  EXPECT_NEAR(m.GetPoint(0).Y, 2, 1e-9);
  m.Scale({0, 0, 0}, -2);
  EXPECT_EQ(m.TextHeight, 2);
  EXPECT_EQ(m.Width, 8);
  EXPECT_NEAR(m.Rotation, 270, 1e-9);
  m.TransformPoints([](void*, const TPoint3D& P) { return P; }, nullptr, -0.5, kPi);
  EXPECT_EQ(m.TextHeight, 1);
  EXPECT_EQ(m.Width, 4);
  EXPECT_NEAR(m.Rotation, 270 + 180 + 180, 1e-9);
  TAnnoRep rep;
  m.SaveAnnoState(rep);
  m.Width = 99;
  m.RestoreAnnoState(rep);
  EXPECT_EQ(m.Width, 4);
}

TEST(CADMText, SnapshotAndCloneKeepEveryField) {
  TCADMText m(nullptr, {1, 2, 3}, "a\\Pb");
  m.TextHeight = 2.5;
  m.Width = 30;
  m.Rotation = 15;
  m.Attachment = maBottomCenter;
  m.LineSpacing = 1.25;
  m.LineSpacingStyle = 2;
  m.FontName = "Verdana";
  m.Bold = m.Italic = true;
  m.StyleName = "Notes";
  m.DefinedHeight = 12;
  m.BgFill = true;
  m.BgColor = 0x00FFFF;
  m.BgOffset = 1.2;
  m.ColumnType = 2;
  m.ColumnCount = 3;
  m.ColumnWidth = 9;
  m.ColumnGutter = 1.5;
  m.ColumnAutoHeight = false;
  m.ColumnFlowReversed = true;
  m.ColumnHeights = {20, 15};
  m.FieldCode = "%<f>%";
  TMemoryStream s;
  m.SaveToStream(s);
  s.Seek(0, TSeekOrigin::soBeginning);
  TCADMText back(nullptr);
  back.LoadFromStream(s);
  std::unique_ptr<TDrawObject> copy = m.Clone();
  for (TCADMText* t : {&back, static_cast<TCADMText*>(copy.get())}) {
    EXPECT_EQ(t->GetPoint(0), m.GetPoint(0));
    EXPECT_EQ(t->Contents, m.Contents);
    EXPECT_EQ(t->TextHeight, m.TextHeight);
    EXPECT_EQ(t->Width, m.Width);
    EXPECT_EQ(t->Rotation, m.Rotation);
    EXPECT_EQ(t->Attachment, m.Attachment);
    EXPECT_EQ(t->LineSpacing, m.LineSpacing);
    EXPECT_EQ(t->LineSpacingStyle, m.LineSpacingStyle);
    EXPECT_EQ(t->FontName, m.FontName);
    EXPECT_EQ(t->Bold, m.Bold);
    EXPECT_EQ(t->Italic, m.Italic);
    EXPECT_EQ(t->StyleName, m.StyleName);
    EXPECT_EQ(t->DefinedHeight, m.DefinedHeight);
    EXPECT_EQ(t->BgFill, m.BgFill);
    EXPECT_EQ(t->BgColor, m.BgColor);
    EXPECT_EQ(t->BgOffset, m.BgOffset);
    EXPECT_EQ(t->ColumnsToText(), m.ColumnsToText());
    EXPECT_EQ(t->FieldCode, m.FieldCode);
  }
}

// --- Layout -----------------------------------------------------------------------------

TEST(CADMTextLayout, LineSpacingRules) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  struct Case {
    const char* Name;
    const char* Contents;
    std::int32_t Style;
    double Spacing;
    std::vector<double> Expected;
  } cases[] = {
      // At least 1: the first baseline one text height down, then 5/3.
      {"default", "A\\PB\\PC", 1, 1, {1, 1 + 5.0 / 3, 1 + 10.0 / 3}},
      {"factor 2", "A\\PB", 1, 2, {1, 1 + 10.0 / 3}},
      {"exactly", "A\\PB\\PC", 2, 1, {1, 2.6667, 4.3334}},
      {"paragraph exactly 2 units", "\\pse2;A\\PB", 1, 1, {2, 2 + 2 * 1.6667}},
      {"paragraph multiple 2", "\\psm2;A\\PB", 1, 1, {1, 1 + 10.0 / 3}},
      {"space before and after", "\\pb0.5,a1;A\\PB", 1, 1, {1.5, 1.5 + 5.0 / 3 + 1 + 0.5}},
  };
  for (const Case& c : cases) {
    TCADMText m(nullptr, {0, 0, 0}, c.Contents);
    m.TextHeight = 1;
    m.Width = 0;
    m.LineSpacingStyle = c.Style;
    m.LineSpacing = c.Spacing;
    const std::vector<double> b = Baselines(m);
    ASSERT_EQ(b.size(), c.Expected.size()) << c.Name;
    for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], c.Expected[i], 1e-3) << c.Name << " line " << i;
  }
}

TEST(CADMTextLayout, ColumnsBreakByHeightAndCount) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  struct Case {
    const char* Name;
    std::int32_t Type, Count;
    double Defined;
    std::vector<double> Heights;
    const char* Contents;
    std::vector<std::int32_t> Chars;  // characters per column
  } cases[] = {
      // Dynamic heights 2 and 3 (later columns use 3): A | B C | D E | F G.
      {"dynamic", 2, 0, 0, {2, 3}, "A\\PB\\PC\\PD\\PE\\PF\\PG", {2, 4, 4, 3}},
      // Static with two columns never opens a third.
      {"static", 1, 2, 2, {}, "A\\PB\\PC\\PD\\PE", {2, 7}},
      // A column break starts the next column at once.
      {"break", 1, 3, 100, {}, "A\\NB\\PC", {2, 3, 0}},
  };
  for (const Case& c : cases) {
    TCADMText m(nullptr, {0, 0, 0}, c.Contents);
    m.TextHeight = 1;
    m.LineSpacingStyle = 2;
    m.ColumnType = c.Type;
    m.ColumnCount = c.Count;
    m.ColumnWidth = 10;
    m.ColumnGutter = 2;
    m.DefinedHeight = c.Defined;
    m.ColumnHeights = c.Heights;
    TPlacementRC rc;
    m.Draw(rc, MakeView(1.0));
    EXPECT_EQ(m.ColumnCharCounts, c.Chars) << c.Name;
    const double n = static_cast<double>(c.Chars.size());
    EXPECT_NEAR(m.LayoutWidth, n * 10 + (n - 1) * 2, 1e-9) << c.Name;
  }
  // Without column data "\N" is a paragraph break only.
  TCADMText m(nullptr, {0, 0, 0}, "A\\NB");
  m.TextHeight = 1;
  EXPECT_EQ(Baselines(m).size(), 2u);
  EXPECT_TRUE(m.ColumnCharCounts.empty());
}

TEST(CADMTextLayout, ReversedColumnsFlowFromTheRight) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  TCADMText m(nullptr, {0, 0, 0}, "A\\NB");
  m.TextHeight = 1;
  m.ColumnType = 1;
  m.ColumnCount = 2;
  m.ColumnWidth = 10;
  m.ColumnGutter = 2;
  m.DefinedHeight = 50;
  for (const bool reversed : {false, true}) {
    m.ColumnFlowReversed = reversed;
    TPlacementRC rc;
    m.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), 2u);
    EXPECT_NEAR(rc.Placed[0].M.E, reversed ? 12 : 0, 1.0);  // "A", the first column
    EXPECT_NEAR(rc.Placed[1].M.E, reversed ? 0 : 12, 1.0);
  }
}

TEST(CADMTextLayout, BoxSizeAndAttachmentOffsets) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  // The recording context measures 0.6 of its 44-pixel font per character at
  // the fixed 32 layout pixels per text height: "AB" 53, "ABCD" 106 pixels.
  TCADMText m(nullptr, {10, 20, 0}, "AB\\PABCD");
  m.TextHeight = 1;
  m.Width = 0;
  for (std::int32_t a = 0; a < 9; ++a) {
    m.Attachment = static_cast<TMTextAttachment>(a);
    TPlacementRC rc;
    m.Draw(rc, MakeView(1.0));
    EXPECT_NEAR(m.LayoutWidth, 106.0 / 32, 1e-9);  // the widest line
    EXPECT_NEAR(m.LayoutHeight, 1 + 5.0 / 3, 1e-9);
    EXPECT_NEAR(m.ActualHeight, m.LayoutHeight, 1e-12);
    EXPECT_NEAR(m.LayoutOffsetX, -(a % 3) * m.LayoutWidth / 2, 1e-9) << a;
    EXPECT_NEAR(m.LayoutOffsetY, -(a / 3) * m.LayoutHeight / 2, 1e-9) << a;
  }
  // The box after a layout is the laid-out one; LayoutToWorld and
  // WorldToLayout are inverse.
  m.Attachment = maBottomRight;
  m.Rotation = 30;
  TPlacementRC rc;
  m.Draw(rc, MakeView(1.0));
  TPoint3DArray box;
  m.GetTessellation(box);
  const TPoint3D corner = m.LayoutToWorld(m.LayoutWidth, m.LayoutHeight);
  EXPECT_NEAR(corner.X, 10, 1e-9);  // bottom right at the insertion point
  EXPECT_NEAR(corner.Y, 20, 1e-9);
  EXPECT_NEAR(box[2].X, corner.X, 1e-9);
  double u = 0, v = 0;
  m.WorldToLayout(m.LayoutToWorld(0.7, 1.3), u, v);
  EXPECT_NEAR(u, 0.7, 1e-9);
  EXPECT_NEAR(v, 1.3, 1e-9);
  // A reference width is the box width.
  m.Width = 7;
  m.Draw(rc, MakeView(1.0));
  EXPECT_NEAR(m.LayoutWidth, 7, 1e-9);
}

TEST(CADMTextLayout, CaretMapCoversEveryCharacter) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  TCADMText m(nullptr, {0, 0, 0}, "AB\\PC\\S1/2;");
  m.TextHeight = 1;
  m.Width = 0;
  m.CaretMapEnabled = true;
  TPlacementRC rc;
  m.Draw(rc, MakeView(1.0));
  ASSERT_EQ(m.CaretLines.size(), 2u);
  EXPECT_EQ(m.CaretLines[0].FirstChar, 0);
  EXPECT_EQ(m.CaretLines[0].CharCount, 3);  // A, B and the break
  EXPECT_EQ(m.CaretLines[1].FirstChar, 3);
  std::vector<std::int32_t> indexes;
  for (const TMTextCaretSlot& s : m.CaretSlots) indexes.push_back(s.Index);
  EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_NEAR(m.CaretSlots[0].X0, 0, 1e-9);
  EXPECT_NEAR(m.CaretSlots[0].X1, m.CaretSlots[1].X0, 1e-9);
  EXPECT_EQ(m.CaretSlots[2].X0, m.CaretSlots[2].X1);  // the break: zero width at the line's end
  EXPECT_GT(m.CaretSlots[4].X1, m.CaretSlots[4].X0);  // the stack spans its piece
  EXPECT_EQ(m.GetCaretLine(1).FirstChar, 3);
  EXPECT_EQ(m.GetCaretLine(7).CharCount, 0);
}

// --- Painting -------------------------------------------------------------------------------

TEST(CADMTextDraw, FormattingCodesReachThePieces) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  struct Case {
    const char* Contents;
    std::vector<std::string> Texts;
    std::vector<std::int32_t> FontHeights;  // 10-pixel text: a 14-pixel font
    std::vector<std::uint32_t> Styles;
    std::vector<TColor> Colors;
  } cases[] = {
      {"{\\H2x;AB}C", {"AB", "C"}, {-28, -14}, {0, 0}, {0xFFFFFF, 0xFFFFFF}},
      {"\\Fcalibri|b1|i0;X", {"X"}, {-14}, {fsBold}, {0xFFFFFF}},
      {"{\\C1;R}{\\c65280;G}", {"R", "G"}, {-14, -14}, {0, 0}, {0x0000FF, 65280}},
      {"\\LU\\l\\KS", {"U", "S"}, {-14, -14}, {fsUnderline, fsStrikeOut}, {0xFFFFFF, 0xFFFFFF}},
  };
  for (const Case& c : cases) {
    TCADMText m(nullptr, {100, 500, 0}, c.Contents);
    m.TextHeight = 10;
    m.Width = 0;
    TPlacementRC rc;
    m.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), c.Texts.size()) << c.Contents;
    for (std::size_t i = 0; i < c.Texts.size(); ++i) {
      EXPECT_EQ(rc.Placed[i].Text, c.Texts[i]) << c.Contents;
      EXPECT_EQ(rc.Placed[i].Font.Height, c.FontHeights[i]) << c.Contents;
      EXPECT_EQ(rc.Placed[i].Font.Style, c.Styles[i]) << c.Contents;
      EXPECT_EQ(rc.Placed[i].Font.Color, c.Colors[i]) << c.Contents;
    }
  }
}

TEST(CADMTextDraw, BackgroundMaskAroundTheBox) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  TCADMText m(nullptr, {100, 500, 0}, "AB");
  m.TextHeight = 10;
  m.Width = 50;
  m.BgFill = true;
  TPlacementRC rc;
  m.Draw(rc, MakeView(1.0));
  ASSERT_EQ(rc.CountOf("FillRect"), 1);
  const TRecordedCall c = rc.CallsOf("FillRect")[0];
  // 1.5 text heights (15 pixels) beyond the 50 x 10 box on every side, in
  // white by default.
  EXPECT_EQ(c.Args, (std::vector<std::int32_t>{85, 485, 165, 525}));
  EXPECT_EQ(c.Brush.Color, 0xFFFFFF);
  EXPECT_EQ(c.Pen.Style, TPenStyle::psClear);
  // Before the text: the mask lies under it.
  EXPECT_EQ(rc.Calls.front().Op, "FillRect");
  // Turned, the mask is a polygon in the mask colour.
  m.Rotation = 30;
  m.BgColor = 0x00FF00;
  rc.Clear();
  m.Draw(rc, MakeView(1.0));
  ASSERT_EQ(rc.CountOf("Polygon"), 1);
  EXPECT_EQ(rc.CallsOf("Polygon")[0].Brush.Color, 0x00FF00);
  EXPECT_EQ(rc.CallsOf("Polygon")[0].Args.size(), 8u);
}

TEST(CADMTextDraw, TrackingSpreadsTheCharacters) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  // 10-pixel text: a 14-pixel font whose "A" the recording context measures
  // 8 pixels wide. A space ends a word, so "B" follows the piece "A ", whose
  // width the layout took at its 44-pixel font: 53 pixels, twice for the
  // tracking, 33.125 on screen.
  struct Case {
    const char* Contents;
    std::vector<std::string> Texts;
    double Gap;  // screen distance from the first to the last drawn character
  } cases[] = {{"{\\T2;AB}", {"A", "B"}, 16}, {"{\\T2;A B}", {"A", "B"}, 33.125}, {"AB", {"AB"}, 0}};
  for (const Case& c : cases) {
    TCADMText m(nullptr, {100, 500, 0}, c.Contents);
    m.TextHeight = 10;
    m.Width = 0;
    TPlacementRC rc;
    m.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), c.Texts.size()) << c.Contents;
    for (std::size_t i = 0; i < c.Texts.size(); ++i) EXPECT_EQ(rc.Placed[i].Text, c.Texts[i]);
    EXPECT_NEAR(rc.Placed.back().M.E - rc.Placed.front().M.E, c.Gap, 1e-6) << c.Contents;
  }
}

TEST(CADMTextDraw, StackedFractions) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  struct Case {
    const char* Contents;
    int Bars;
    bool Diagonal;
  } cases[] = {{"\\S1/2;", 1, false}, {"\\S1#2;", 1, true}, {"\\S+0.1^-0.2;", 0, false}};
  for (const Case& c : cases) {
    TCADMText m(nullptr, {100, 500, 0}, c.Contents);
    m.TextHeight = 10;
    m.Width = 0;
    TPlacementRC rc;
    m.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), 2u) << c.Contents;
    // Both parts at 0.7 of the text height (7 pixels: a 10-pixel font).
    EXPECT_EQ(rc.Placed[0].Font.Height, -10);
    EXPECT_EQ(rc.Placed[1].Font.Height, -10);
    EXPECT_LT(rc.Placed[0].M.F, rc.Placed[1].M.F) << c.Contents;  // the top part above
    ASSERT_EQ(rc.CountOf("LineTo"), c.Bars) << c.Contents;
    if (c.Bars) {
      const TRecordedCall to = rc.CallsOf("LineTo")[0];
      const TRecordedCall from = rc.CallsOf("MoveTo")[0];
      EXPECT_EQ(from.Args[1] != to.Args[1], c.Diagonal) << c.Contents;
    }
  }
}

TEST(CADMTextDraw, OverlineAboveItsPieces) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  TCADMText m(nullptr, {100, 500, 0}, "\\OAB\\oC");
  m.TextHeight = 10;
  m.Width = 0;
  m.Color = 0x0000FF;
  TPlacementRC rc;
  m.Draw(rc, MakeView(1.0));
  ASSERT_EQ(rc.CountOf("LineTo"), 1);
  const TRecordedCall from = rc.CallsOf("MoveTo")[0];
  const TRecordedCall to = rc.CallsOf("LineTo")[0];
  // Baseline 10 pixels below the top (y 500 on screen -> 510); the line
  // 1.15 heights above it, over "AB" only (17 pixels).
  EXPECT_EQ(from.Args[1], 510 - 12);
  EXPECT_EQ(to.Args[1], from.Args[1]);
  EXPECT_EQ(to.Args[0] - from.Args[0], 17);
  EXPECT_EQ(to.Pen.Color, 0x0000FF);
}

TEST(CADMTextDraw, SelectionFrameOnOpenGLOnlyAndQuickText) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  TCADMText m(nullptr, {100, 500, 0}, "AB");
  m.TextHeight = 10;
  m.Width = 50;
  m.Selected = true;
  for (const bool gl : {false, true}) {
    TPlacementRC rc;
    rc.OpenGL = gl;
    m.Draw(rc, MakeView(1.0));
    const auto lines = rc.CallsOf("Polyline");
    ASSERT_EQ(lines.size(), gl ? 1u : 0u);
    if (gl) {
      EXPECT_EQ(lines[0].Pen.Style, TPenStyle::psDot);
      EXPECT_EQ(lines[0].Pen.Color, 0x808080);
      EXPECT_EQ(lines[0].Args, (std::vector<std::int32_t>{100, 500, 150, 500, 150, 510, 100, 510, 100, 500}));
    }
  }
  TViewportParams view = MakeView(1.0);
  view.QuickText = true;
  TPlacementRC rc;
  m.Draw(rc, view);
  EXPECT_TRUE(rc.Placed.empty());
  EXPECT_EQ(rc.CountOf("Polyline"), 1);
}

// --- Columns and DXF --------------------------------------------------------------------------

TEST(CADMTextColumns, TextFormReadsBack) {
  TCADMText m(nullptr, {0, 0, 0}, "x");
  EXPECT_EQ(m.ColumnsToText(), "0,0,0,0,0,0");
  m.ColumnsFromText("1,2,30,5,0,1,12.5,10");
  EXPECT_EQ(m.ColumnType, 1);
  EXPECT_EQ(m.ColumnCount, 2);
  EXPECT_EQ(m.ColumnWidth, 30);
  EXPECT_EQ(m.ColumnGutter, 5);
  EXPECT_FALSE(m.ColumnAutoHeight);
  EXPECT_TRUE(m.ColumnFlowReversed);
  EXPECT_EQ(m.ColumnHeights, (TMTextColumnHeights{12.5, 10}));
  EXPECT_EQ(m.ColumnsToText(), "1,2,30,5,0,1,12.5,10");
  m.ColumnsFromText("2,3,30");  // fewer than six items: nothing changes
  EXPECT_EQ(m.ColumnType, 1);
  m.ColumnsFromText("x,y,w,g,1,0");
  EXPECT_EQ(m.ColumnType, 0);
  EXPECT_EQ(m.ColumnWidth, 0);
  EXPECT_TRUE(m.ColumnAutoHeight);
  EXPECT_TRUE(m.ColumnHeights.empty());
}

TEST(CADMTextColumns, OffsetsNormalisingAndAppending) {
  TCADMText m(nullptr, {100, 50, 0}, "x");
  m.ColumnType = 1;
  m.ColumnCount = 2;
  m.ColumnWidth = 10;
  m.ColumnGutter = 2;
  EXPECT_EQ(m.ColumnOffset(1, 2), (TPoint3D{12, 0, 0}));
  m.ColumnFlowReversed = true;
  EXPECT_EQ(m.ColumnOffset(0, 2), (TPoint3D{12, 0, 0}));
  m.ColumnFlowReversed = false;
  m.Attachment = maTopCenter;  // offsets of column centres from the middle of all
  EXPECT_EQ(m.ColumnOffset(0, 2), (TPoint3D{-6, 0, 0}));
  m.Rotation = 90;
  const TPoint3D o = m.ColumnOffset(1, 2);
  EXPECT_NEAR(o.X, 0, 1e-9);
  EXPECT_NEAR(o.Y, 6, 1e-9);
  // Read from a file at its first column's insertion point.
  m.NormalizeColumns();
  EXPECT_EQ(m.Width, 22);
  EXPECT_NEAR(m.GetPoint(0).Y, 56, 1e-9);
  struct Case {
    const char* Contents;
    const char* Appended;
  } cases[] = {{"A\\P", "A\\NB"}, {"A", "AB"}, {"", "B"}, {"\\P", "\\NB"}};
  for (const Case& c : cases) {
    m.Contents = c.Contents;
    m.AppendColumnText("B");
    EXPECT_EQ(m.Contents, c.Appended) << c.Contents;
  }
}

TEST(CADMTextColumns, ReadColumnDataFromEveryForm) {
  {
    TCADMText m(nullptr, {0, 0, 0}, "x");
    const std::vector<std::int32_t> codes = {1, 101, 70, 71, 72, 44, 45, 73, 74, 46, 46};
    const std::vector<std::string> values = {"x", "embedded object", "1", "2", "3", "10", "2", "0", "1", "20", "15"};
    EXPECT_TRUE(m.ReadColumnData(codes, values, 11).empty());
    EXPECT_EQ(m.ColumnsToText(), "2,3,10,2,0,1,20,15");
  }
  {
    TCADMText m(nullptr, {12, 0, 0}, "x");
    const std::vector<std::int32_t> codes = {1001, 1000, 1070, 1070, 1070, 1070, 1070, 1070, 1070, 1040, 1070,
                                             1040, 1000, 1000, 1070, 1070, 1005, 1000};
    const std::vector<std::string> values = {"ACAD", "ACAD_MTEXT_COLUMN_INFO_BEGIN", "75", "1", "79", "0", "76", "2",
                                             "48", "10", "49", "2", "ACAD_MTEXT_COLUMN_INFO_END",
                                             "ACAD_MTEXT_COLUMNS_BEGIN", "47", "2", " 2a ", "ACAD_MTEXT_COLUMNS_END"};
    EXPECT_EQ(m.ReadColumnData(codes, values, 18), std::vector<std::string>{"2A"});
    EXPECT_EQ(m.ColumnType, 1);
    EXPECT_EQ(m.ColumnCount, 2);
    EXPECT_EQ(m.ColumnWidth, 10);
    EXPECT_EQ(m.Width, 22);  // normalised
    // Count limits what is read.
    TCADMText n(nullptr, {0, 0, 0}, "x");
    EXPECT_TRUE(n.ReadColumnData(codes, values, 3).empty());
    EXPECT_EQ(n.ColumnType, 0);
  }
  {
    // A height count that runs past the pairs reads no heights.
    TCADMText m(nullptr, {0, 0, 0}, "x");
    const std::vector<std::int32_t> codes = {1000, 1070, 1070, 1070, 1070, 1040};
    const std::vector<std::string> values = {"ACAD_MTEXT_COLUMN_INFO_BEGIN", "75", "2", "50", "9", "3"};
    m.ReadColumnData(codes, values, 6);
    EXPECT_EQ(m.ColumnType, 2);
    EXPECT_TRUE(m.ColumnHeights.empty());
  }
}

// A static two-column text of five lines (one fits 5 units: three lines).
std::unique_ptr<TCADMText> TwoColumns() {
  auto m = std::make_unique<TCADMText>(nullptr, TPoint3D{100, 50, 0}, "L1\\PL2\\PL3\\PL4\\PL5");
  m->Handle = "2F0";
  m->TextHeight = 1;
  m->ColumnType = 1;
  m->ColumnCount = 2;
  m->ColumnWidth = 10;
  m->ColumnGutter = 2;
  m->DefinedHeight = 5;
  m->Width = 22;
  return m;
}

// The groups of the records an entity writes for a release: WriteDXF, then
// WriteXData.
Groups RecordsOf(TCADMText& M, std::int32_t Release) {
  velmo::test::TCaptureWriter w;
  w.VersionIndex = Release;
  w.SetHandSeed(0x300);
  M.WriteDXF(w);
  M.WriteXData(w);
  return w.Written;
}

std::string ValueOf(const Groups& G, int Code, int Nth = 0) {
  for (const auto& [c, v] : G)
    if (c == Code && Nth-- == 0) return v;
  return "<none>";
}

TEST(CADMTextDXF, R2010ColumnsAreRecordsLinkedByExtendedData) {
  velmo::test::TNoTrueTypeFacesScope noFaces;
  std::unique_ptr<TCADMText> m = TwoColumns();
  const Groups g = RecordsOf(*m, 4);
  EXPECT_EQ(std::count(g.begin(), g.end(), std::pair<int, std::string>{0, "MTEXT"}), 2);
  EXPECT_EQ(ValueOf(g, 5), "2F0");
  EXPECT_EQ(ValueOf(g, 10), "100");
  EXPECT_EQ(ValueOf(g, 41), "10");
  EXPECT_EQ(ValueOf(g, 46), "5");
  EXPECT_EQ(ValueOf(g, 1), "L1\\PL2\\PL3\\P");
  EXPECT_EQ(ValueOf(g, 5, 1), "301");  // the second record's handle, from the writer
  EXPECT_EQ(ValueOf(g, 1005), "301");  // listed in the first record's extended data
  EXPECT_EQ(ValueOf(g, 10, 1), "112");
  EXPECT_EQ(ValueOf(g, 1, 1), "L4\\PL5");
  EXPECT_EQ(std::count(g.begin(), g.end(), std::pair<int, std::string>{1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"}), 2);
  EXPECT_TRUE(m->PendingColumnTexts.empty());
  // R2004 has no defined height.
  EXPECT_EQ(ValueOf(RecordsOf(*m, 2), 46), "<none>");
}

TEST(CADMTextDXF, R2018ColumnsAreOneRecordWithAnEmbeddedObject) {
  std::unique_ptr<TCADMText> m = TwoColumns();
  const Groups g = RecordsOf(*m, 6);
  EXPECT_EQ(std::count(g.begin(), g.end(), std::pair<int, std::string>{0, "MTEXT"}), 1);
  EXPECT_EQ(ValueOf(g, 1), "L1\\PL2\\PL3\\PL4\\PL5");
  EXPECT_EQ(ValueOf(g, 41), "22");
  EXPECT_EQ(ValueOf(g, 101), "Embedded Object");
  const auto at = std::find(g.begin(), g.end(), std::pair<int, std::string>{101, "Embedded Object"});
  const Groups embedded(at, g.end());
  EXPECT_EQ(ValueOf(embedded, 71), "1");
  EXPECT_EQ(ValueOf(embedded, 72), "2");
  EXPECT_EQ(ValueOf(embedded, 44), "10");
  EXPECT_EQ(ValueOf(embedded, 45), "2");
  EXPECT_EQ(ValueOf(embedded, 1000), "<none>");
}

TEST(CADMTextDXF, RecordGroupsColourAndLongContents) {
  TCADMText m(nullptr, {1, 2, 3}, "");
  m.Handle = "A1";
  m.Color = 0x0000FF;
  m.Attachment = maMiddleRight;
  m.Rotation = 90;
  m.BgFill = true;
  m.BgColor = 0x00FF00;
  // 600 bytes with line feeds and a carriage return: 250-byte pieces as
  // groups 3, the rest as group 1, line feeds as \P.
  std::string text;
  for (int i = 0; i < 59; ++i) text += "abcdefghi\n";
  text += "\r\u00E9";
  m.Contents = text;
  const Groups g = RecordsOf(m, 6);
  EXPECT_EQ(ValueOf(g, 62), "1");
  EXPECT_EQ(ValueOf(g, 420), "16711680");
  EXPECT_EQ(ValueOf(g, 71), "6");
  EXPECT_EQ(ValueOf(g, 72), "5");
  EXPECT_EQ(ValueOf(g, 11), "6.12323399573677E-17");
  EXPECT_EQ(ValueOf(g, 21), "1");
  EXPECT_EQ(ValueOf(g, 7), "Standard");
  std::string joined;
  int threes = 0;
  for (const auto& [c, v] : g) {
    if (c == 3) {
      EXPECT_EQ(v.size(), 250u);
      joined += v;
      ++threes;
    }
  }
  joined += ValueOf(g, 1);
  EXPECT_EQ(threes, 2);
  std::string expected;
  for (int i = 0; i < 59; ++i) expected += "abcdefghi\\P";
  expected += "\u00E9";
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(ValueOf(g, 90), "1");
  EXPECT_EQ(ValueOf(g, 63), "7");
  EXPECT_EQ(ValueOf(g, 421), velmo::IntToStr(0x00FF00));
  EXPECT_EQ(ValueOf(g, 45), "1.5");
}

TEST(CADMTextOracle, EzdxfReadsTheRecordsAndAgreesOnTheContent) {
  using namespace velmo::test;
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  TNoTrueTypeFacesScope noFaces;
  TempDir dir;
  TEzdxfSkeleton skeleton;
  std::string log;
  ASSERT_TRUE(MakeEzdxfSkeleton(dir, "", skeleton, log)) << log;
  TMemoryStream stream;
  TDXFAsciiWriter w(&stream);
  w.VersionIndex = 6;
  w.SetHandSeed(skeleton.Seed + 100);
  const std::string contents =
      "{\\fArial|b1;Bold} and {\\H2x;big} \\S1/2; %%d\\Pline two {\\C1;red}\\~x\\\\y\\{z\\}";
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " \\P";
  struct Item {
    std::string Contents;
    bool Columns;
  } items[] = {{contents, false}, {longText, false}, {"A\\PB\\PC\\PD\\PE", true}};
  int n = 0;
  for (const Item& it : items) {
    std::unique_ptr<TCADMText> m = TwoColumns();
    m->Contents = it.Contents;
    if (!it.Columns) m->ColumnType = 0;
    m->Handle = velmo::Format("%x", {skeleton.Seed + 5000 + n});
    m->EditExtra().OwnerHandle = skeleton.Owner;
    m->Color = 0x102030;
    m->BgFill = n == 0;
    m->WriteDXF(w);
    m->WriteXData(w);
    ++n;
  }
  const std::string dxf = SpliceIntoSkeleton(skeleton, stream.AsString(), skeleton.Seed + 6000);
  ASSERT_FALSE(dxf.empty());
  WriteFileText(dir / "mtext.dxf", dxf);
  WriteFileText(dir / "expected0.txt", contents);
  WriteFileText(dir / "expected1.txt", longText);
  const std::string script =
      EzdxfReadAndAuditPython() +
      "from ezdxf.tools.text import MTextParser, TokenType, plain_mtext\n"
      "d = sys.argv[1].rsplit('/', 1)[0]\n"
      "expected = [open(d + '/expected0.txt', encoding='utf8').read(), open(d + '/expected1.txt', "
      "encoding='utf8').read()]\n"
      "for i, e in enumerate(doc.modelspace().query('MTEXT')):\n"
      "    t = e.text\n"
      "    same = i < 2 and t == expected[i]\n"
      "    stacks = sum(1 for tok in MTextParser(t) if tok.type == TokenType.STACK)\n"
      "    print('mtext', i, same, e.dxf.get('true_color'), e.dxf.attachment_point, e.dxf.char_height,\n"
      "          e.dxf.width, e.has_columns, e.dxf.get('bg_fill', 0), stacks)\n"
      "    print('plain', i, plain_mtext(t, split=False).encode('utf8').hex())\n"
      "    if e.has_columns:\n"
      "        c = e.columns\n"
      "        print('columns', i, int(c.column_type), c.count, c.width, c.gutter_width)\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "read.py", script, (dir / "mtext.dxf").string(), out)) << out;
  EXPECT_TRUE(LinesStartingWith(out, "audit ").empty()) << out;
  const std::string colour = velmo::IntToStr(0x302010);
  const auto expect = [&](const std::string& Line) {
    EXPECT_NE(out.find(Line + "\n"), std::string::npos) << "missing: " << Line << "\n" << out;
  };
  expect("mtext 0 True " + colour + " 1 1.0 22.0 False 1 1");
  expect("mtext 1 True " + colour + " 1 1.0 22.0 False 0 0");
  expect("columns 2 1 2 10.0 2.0");
  // ezdxf's plain text of the contents is the document model's (ezdxf
  // writes the no-break space of "\~" as a plain space).
  TMTextDocument doc;
  doc.LoadFromMText(contents);
  std::string plain;
  doc.GetPlainText(plain);
  for (std::size_t at; (at = plain.find("\u00A0")) != std::string::npos;) plain.replace(at, 2, " ");
  std::string hex;
  for (const char c : plain) hex += velmo::Format("%.2x", {static_cast<int>(static_cast<unsigned char>(c))});
  expect("plain 0 " + velmo::AsciiLower(hex));
}

}  // namespace
