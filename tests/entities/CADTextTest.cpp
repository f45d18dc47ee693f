// The single-line text: control codes, fields, the tessellation box, the
// transformations, the DXF record, the undo snapshot, and the drawing in
// every justification, rotation, width factor, oblique angle, mirroring,
// aligned and fit stretching, with styles, SHX fonts, quick text, fields and
// multiline attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/ProcessSettings.h"
#include "core/Stream.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADText.h"
#include "entities/DrawObjectClasses.h"
#include "entities/DrawObjectTestSupport.h"
#include "entities/DxfOracle.h"
#include "entities/TextTestSupport.h"
#include "render/RecordingRenderContext.h"
#include "render/ResourceManager.h"
#include "render/SHXFont.h"
#include "render/TextStyle.h"
#include "support/ProcessSettingsScope.h"
#include "support/TempDir.h"

namespace {

using velmo::test::Groups;
using velmo::test::MakeView;
using velmo::test::Real;
using velmo::test::WriteOf;

constexpr double kPi = std::numbers::pi;

using velmo::test::TPlacementRC;

// The ascent the recording context reports for a font of H pixels.
double AscentOf(int H) { return std::round(0.79 * H); }

TEST(TextControlCodes, DecodeAsTheTableSays) {
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"%%d45", "\u00B045"},
      {"%%D", "\u00B0"},
      {"%%p0.1", "\u00B10.1"},
      {"%%c50", "\u00D850"},
      {"%%%", "%"},
      {"%%2x", "\x02x"},
      {"%%065", "A"},
      {"%%300", "%%300"},
      {"%%0", "%%0"},
      {"ab%%", "ab%%"},
      {"%%", "%%"},
      {"%%ounder%%u", "under"},
      {"%%O%%U", ""},
      {"%%x", "%%x"},
      {"100%", "100%"},
      // Codes of the upper half give their character as UTF-8, never a lone
      // byte that is no UTF-8 at all.
      {"%%176", "\u00B0"},
      {"%%177", "\u00B1"},
      {"%%128", "\u20AC"},
      {"%%255", "\u00FF"},
      {"%%129", "\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTextControlCodes(c.In), c.Out) << c.In;
}

TEST(CADText, ConstructionDefaultsAndFields) {
  TCADText t(nullptr, {1, 2, 3}, "Hello");
  EXPECT_EQ(t.PointCount(), 1);
  EXPECT_EQ(t.GetPoint(0), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(t.FontName, "Arial");
  EXPECT_EQ(t.FontSize, 12);
  EXPECT_EQ(t.Height, 20.0);
  EXPECT_EQ(t.StyleName, "Standard");
  EXPECT_EQ(t.WidthFactor, 1.0);
  EXPECT_TRUE(t.Visible);
  EXPECT_EQ(t.TypeName(), "Text");
  t.SetFieldText("%<\\AcVar Date>%", "2024");
  EXPECT_EQ(t.Text, "2024");
  t.SetText("2024");
  EXPECT_EQ(t.FieldCode, "%<\\AcVar Date>%");  // the same text keeps the field
  t.SetText("by hand");
  EXPECT_TRUE(t.FieldCode.empty());
  RegisterCoreEntityClasses();
  std::unique_ptr<TDrawObject> made = CreateDrawObjectByName("text", nullptr);
  EXPECT_NE(dynamic_cast<TCADText*>(made.get()), nullptr);
}

TEST(CADText, AttributeLinesAndBlockShift) {
  TCADText t(nullptr, {0, 0, 0}, "A\\PB\\PC");
  EXPECT_EQ(t.SplitAttribLines(), std::vector<std::string>{"A\\PB\\PC"});
  t.AttribMultiline = true;
  EXPECT_EQ(t.SplitAttribLines(), (std::vector<std::string>{"A", "B", "C"}));
  struct Case {
    TTextHAlign H;
    TTextVAlign V;
    double Shift;
  } cases[] = {{thaLeft, tvaBaseline, 0}, {thaLeft, tvaMiddle, 1}, {thaMiddle, tvaBaseline, 1},
               {thaLeft, tvaBottom, 2},   {thaLeft, tvaTop, 0}};
  for (const Case& c : cases) {
    t.HAlign = c.H;
    t.VAlign = c.V;
    EXPECT_EQ(t.LineBlockShift(3), c.Shift);
  }
}

TEST(CADText, TessellationBoxByAlignment) {
  // "AB" at height 10: 0.9 x 10 per character, the box 1.25 heights tall.
  TCADText t(nullptr, {100, 50, 5}, "AB");
  t.Height = 10;
  t.AlignPt = {200, 80, 5};
  struct Case {
    TTextHAlign H;
    TTextVAlign V;
    TPoint3D TopLeft;
  } cases[] = {
      {thaLeft, tvaBaseline, {100, 60, 5}},    // AlignPt ignored
      {thaCenter, tvaBaseline, {191, 90, 5}},  // about AlignPt
      {thaRight, tvaBaseline, {182, 90, 5}},
      {thaLeft, tvaBottom, {200, 92.5, 5}},
      {thaLeft, tvaMiddle, {200, 85, 5}},
      {thaLeft, tvaTop, {200, 80, 5}},
      {thaMiddle, tvaTop, {191, 85, 5}},
      {thaAligned, tvaBaseline, {100, 60, 5}},  // from the first alignment point
      {thaFit, tvaBaseline, {100, 60, 5}},
  };
  for (const Case& c : cases) {
    t.HAlign = c.H;
    t.VAlign = c.V;
    TPoint3DArray box;
    t.GetTessellation(box);
    ASSERT_EQ(box.size(), 5u);
    EXPECT_NEAR(box[0].X, c.TopLeft.X, 1e-9) << c.H << "/" << c.V;
    EXPECT_NEAR(box[0].Y, c.TopLeft.Y, 1e-9) << c.H << "/" << c.V;
    EXPECT_EQ(box[0].Z, 5.0);
    EXPECT_NEAR(box[1].X - box[0].X, 18.0, 1e-9);
    EXPECT_NEAR(box[0].Y - box[3].Y, 12.5, 1e-9);
    EXPECT_EQ(box[4], box[0]);
  }
  // A width factor stretches the estimate; a rotation turns the box.
  t.HAlign = thaLeft;
  t.VAlign = tvaBaseline;
  t.WidthFactor = 2;
  t.Rotation = 90;
  TPoint3DArray box;
  t.GetTessellation(box);
  EXPECT_NEAR(box[0].X, 90, 1e-9);
  EXPECT_NEAR(box[0].Y, 50, 1e-9);
  EXPECT_NEAR(box[1].Y, 86, 1e-9);
}

TEST(CADText, MultilineAttributeBoxSitsOnItsAlignmentPoint) {
  TCADText t(nullptr, {0, 0, 0}, "One\\PTwo\\PThree");
  t.AttribMultiline = true;
  t.Height = 3;
  t.VAlign = tvaBottom;
  t.AlignPt = {10, 20, 0};
  TPoint3DArray box;
  t.GetTessellation(box);
  EXPECT_NEAR(box[3].Y, 20.0, 1e-9);  // the bottom edge passes through AlignPt
  EXPECT_NEAR(box[0].Y, 20.0 + (1.25 + 10.0 / 3.0) * 3, 1e-9);
  EXPECT_NEAR(box[1].X - box[0].X, 0.9 * 3 * 5, 1e-9);  // the longest line, "Three"
}

TEST(CADText, TransformsCarryTheAlignmentPointAndTheAngle) {
  TCADText t(nullptr, {10, 0, 0}, "X");
  t.HAlign = thaCenter;
  t.AlignPt = {20, 0, 0};
  t.Height = 2;
  t.Move({1, 2, 3});
  EXPECT_EQ(t.AlignPt, (TPoint3D{21, 2, 3}));
  t.Rotate({1, 2, 3}, kPi / 2);
  EXPECT_NEAR(t.Rotation, 90, 1e-9);
  EXPECT_NEAR(t.AlignPt.X, 1, 1e-9);
  EXPECT_NEAR(t.AlignPt.Y, 22, 1e-9);
  EXPECT_EQ(t.AlignPt.Z, 3);
  t.Scale({1, 2, 3}, 3);
  EXPECT_NEAR(t.Height, 6, 1e-9);
  EXPECT_NEAR(t.AlignPt.Y, 62, 1e-9);
}

TEST(CADText, NegativeScaleTurnsTheTextHalfRound) {
  // A scale by -2 maps every point through the base and doubles the
  // distances: a half turn and a scale by 2. The text turns with its points
  // and keeps a positive height.
  TCADText t(nullptr, {10, 0, 0}, "AB");
  t.HAlign = thaRight;
  t.AlignPt = {20, 0, 0};
  t.Height = 2;
  t.Scale({0, 0, 0}, -2);
  EXPECT_EQ(t.Height, 4);
  EXPECT_NEAR(t.Rotation, 180, 1e-9);
  EXPECT_EQ(t.GetPoint(0), (TPoint3D{-20, 0, 0}));
  EXPECT_EQ(t.AlignPt, (TPoint3D{-40, 0, 0}));
  TCADText u(nullptr, {10, 0, 0}, "AB");
  u.Height = 2;
  u.TransformPoints([](void*, const TPoint3D& P) { return TPoint3D{-P.X, -P.Y, P.Z}; }, nullptr, -1.0, 0.0);
  EXPECT_EQ(u.Height, 2);
  EXPECT_NEAR(u.Rotation, 180, 1e-9);
}

TEST(CADText, TransformPointsMapsTheAlignmentPoint) {
  TCADText t(nullptr, {1, 1, 0}, "X");
  t.AlignPt = {2, 3, 0};
  t.Height = 1.5;
  t.TransformPoints([](void*, const TPoint3D& P) { return TPoint3D{P.X * 2, P.Y * 2, P.Z}; }, nullptr, 2.0,
                    kPi / 4);
  EXPECT_EQ(t.AlignPt, (TPoint3D{4, 6, 0}));
  EXPECT_EQ(t.GetPoint(0), (TPoint3D{2, 2, 0}));
  EXPECT_EQ(t.Height, 3.0);
  EXPECT_NEAR(t.Rotation, 45, 1e-9);
}

TEST(CADText, AnnotativeStateKeepsAlignmentPointAndRotation) {
  TCADText t(nullptr, {1, 2, 0}, "X");
  t.AlignPt = {5, 6, 0};
  t.Rotation = 30;
  TAnnoRep rep;
  t.SaveAnnoState(rep);
  EXPECT_EQ(rep.Position, (TPoint3D{1, 2, 0}));
  EXPECT_EQ(rep.SecondPoint, (TPoint3D{5, 6, 0}));
  EXPECT_EQ(rep.Rotation, 30);
  rep.SecondPoint = {7, 8, 0};
  rep.Rotation = 60;
  t.RestoreAnnoState(rep);
  EXPECT_EQ(t.AlignPt, (TPoint3D{7, 8, 0}));
  EXPECT_EQ(t.Rotation, 60);
  t.SetAnnoSize(4);
  EXPECT_EQ(t.GetAnnoSize(), 4);
}

// --- DXF -----------------------------------------------------------------------------------

TEST(CADTextDXF, TextRecordWithEveryGroupInOrder) {
  TCADText t(nullptr, {1, 2, 3}, "A%%dB");
  t.Handle = "2A";
  t.Height = 2.5;
  t.Rotation = 30;
  t.WidthFactor = 0.8;
  t.ObliqueAngle = 15;
  t.StyleName = "";
  t.GenerationFlags = 2;
  t.HAlign = thaCenter;
  t.VAlign = tvaMiddle;
  t.AlignPt = {4, 5, 6};
  t.Color = 0x0000FF;
  const Groups expected = {{0, "TEXT"},     {5, "2A"},        {330, "1F"},      {100, "AcDbEntity"},
                           {8, "0"},        {62, "1"},        {420, "16711680"}, {100, "AcDbText"},
                           {10, "1"},       {20, "2"},        {30, "3"},        {40, "2.5"},
                           {1, "A%%dB"},    {50, "30"},       {41, "0.8"},      {51, "15"},
                           {7, "Standard"}, {71, "2"},        {72, "1"},        {11, "4"},
                           {21, "5"},       {31, "6"},        {100, "AcDbText"}, {73, "2"}};
  EXPECT_EQ(WriteOf(t), expected);
}

TEST(CADTextDXF, OptionalGroupsAndTheAttributeDefinition) {
  TCADText t(nullptr, {0, 0, 0}, "V");
  t.Handle = "10";
  // Left and baseline: no second point.
  Groups g = WriteOf(t);
  for (const auto& [code, value] : g) EXPECT_TRUE(code != 11 && code != 72 && code != 73 && code != 41) << code;
  struct Case {
    double Width;
    bool Written;
  } widths[] = {{1.0000005, false}, {1.000002, true}};
  for (const Case& c : widths) {
    t.WidthFactor = c.Width;
    g = WriteOf(t);
    const bool has = std::any_of(g.begin(), g.end(), [](const auto& p) { return p.first == 41; });
    EXPECT_EQ(has, c.Written) << c.Width;
  }
  t.WidthFactor = 1;
  t.IsAttribDef = true;
  t.AttribTag = "TAG";
  t.Prompt = "Value?";
  t.AttribDefFlags = 9;
  t.VAlign = tvaTop;
  g = WriteOf(t);
  EXPECT_EQ(g.front(), (std::pair<int, std::string>{0, "ATTDEF"}));
  const Groups tail(g.end() - 6, g.end());
  EXPECT_EQ(tail,
            (Groups{{31, "0"}, {100, "AcDbAttributeDefinition"}, {3, "Value?"}, {2, "TAG"}, {70, "9"}, {74, "3"}}));
  EXPECT_EQ(std::count(g.begin(), g.end(), std::pair<int, std::string>{100, "AcDbText"}), 1);
}

// --- Snapshot ---------------------------------------------------------------------------------

TEST(CADText, SnapshotKeepsEveryField) {
  TCADText t(nullptr, {1, 2, 3}, "Attr");
  t.FontName = "Courier New";
  t.FontSize = 9;
  t.Height = 3.5;
  t.Rotation = 12;
  t.Bold = true;
  t.Italic = true;
  t.StyleName = "Labels";
  t.HAlign = thaFit;
  t.VAlign = tvaTop;
  t.AlignPt = {7, 8, 9};
  t.WidthFactor = 0.7;
  t.ObliqueAngle = -10;
  t.AttribTag = "NO";
  t.FieldCode = "%<x>%";
  t.AttribMultiline = true;
  // These five are what undo used to lose.
  t.Visible = false;
  t.Prompt = "Number?";
  t.GenerationFlags = 6;
  t.AttribDefFlags = 12;
  t.IsAttribDef = true;
  TMemoryStream s;
  t.SaveToStream(s);
  s.Seek(0, TSeekOrigin::soBeginning);
  TCADText back(nullptr);
  back.LoadFromStream(s);
  EXPECT_EQ(back.GetPoint(0), t.GetPoint(0));
  EXPECT_EQ(back.Text, t.Text);
  EXPECT_EQ(back.FontName, t.FontName);
  EXPECT_EQ(back.FontSize, t.FontSize);
  EXPECT_EQ(back.Height, t.Height);
  EXPECT_EQ(back.Rotation, t.Rotation);
  EXPECT_EQ(back.Bold, t.Bold);
  EXPECT_EQ(back.Italic, t.Italic);
  EXPECT_EQ(back.StyleName, t.StyleName);
  EXPECT_EQ(back.HAlign, t.HAlign);
  EXPECT_EQ(back.VAlign, t.VAlign);
  EXPECT_EQ(back.AlignPt, t.AlignPt);
  EXPECT_EQ(back.WidthFactor, t.WidthFactor);
  EXPECT_EQ(back.ObliqueAngle, t.ObliqueAngle);
  EXPECT_EQ(back.AttribTag, t.AttribTag);
  EXPECT_EQ(back.FieldCode, t.FieldCode);
  EXPECT_EQ(back.AttribMultiline, t.AttribMultiline);
  EXPECT_EQ(back.Visible, t.Visible);
  EXPECT_EQ(back.Prompt, t.Prompt);
  EXPECT_EQ(back.GenerationFlags, t.GenerationFlags);
  EXPECT_EQ(back.AttribDefFlags, t.AttribDefFlags);
  EXPECT_EQ(back.IsAttribDef, t.IsAttribDef);
  std::unique_ptr<TDrawObject> copy = t.Clone();
  auto& c = static_cast<TCADText&>(*copy);
  EXPECT_EQ(c.Prompt, "Number?");
  EXPECT_EQ(c.GenerationFlags, 6);
  EXPECT_EQ(c.AlignPt, t.AlignPt);
  EXPECT_TRUE(c.NeedsFullUndoState());
}

// --- Drawing ----------------------------------------------------------------------------------

struct TDrawn {
  double Dx, Dy;  // top-left of the text relative to the anchor, baseline shift
};

TEST(CADTextDraw, JustificationsPlaceTheTextAboutItsAnchor) {
  // "ABC" 10 pixels high at 1 pixel per unit: the recording context sets a
  // 14-pixel font (10 / 0.72), 25 pixels wide for the three characters, with
  // an ascent of 11 and a descent of 3.
  struct Case {
    TTextHAlign H;
    TTextVAlign V;
    double Left;      // text start relative to the anchor
    double Baseline;  // baseline relative to the anchor (screen y grows down)
  } cases[] = {
      {thaLeft, tvaBaseline, 0, 0},     {thaCenter, tvaBaseline, -12.5, 0}, {thaRight, tvaBaseline, -25, 0},
      {thaMiddle, tvaBaseline, -12.5, 5}, {thaLeft, tvaBottom, 0, -3},       {thaLeft, tvaMiddle, 0, 5},
      {thaLeft, tvaTop, 0, 10},          {thaRight, tvaTop, -25, 10},
  };
  for (const Case& c : cases) {
    TCADText t(nullptr, {100, 100, 0}, "ABC");
    t.Height = 10;
    t.HAlign = c.H;
    t.VAlign = c.V;
    t.AlignPt = {300, 200, 0};
    const bool aligned = c.H != thaLeft || c.V != tvaBaseline;
    const double ax = aligned ? 300 : 100, ay = aligned ? 800 : 900;
    TPlacementRC rc;
    t.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), 1u);
    const TAffineMatrix2D& m = rc.Placed[0].M;
    const double asc = AscentOf(14);
    EXPECT_NEAR(m.E - ax, c.Left, 1e-9) << c.H << "/" << c.V;
    EXPECT_NEAR(m.F + asc - ay, c.Baseline, 1e-9) << c.H << "/" << c.V;
    EXPECT_EQ(rc.Placed[0].Font.Height, -14);
    EXPECT_EQ(rc.Placed[0].Font.Name, "Liberation Sans");
  }
}

TEST(CADTextDraw, RotationWidthObliqueAndMirroringShapeThePlacement) {
  struct Case {
    const char* Name;
    double Rotation, Width, Oblique;
    int Flags;
    TAffineMatrix2D Expected;  // the linear part only
  } cases[] = {
      {"plain", 0, 1, 0, 0, {1, 0, 0, 1, 0, 0}},
      {"quarter turn", 90, 1, 0, 0, {0, 1, -1, 0, 0, 0}},
      {"width 2", 0, 2, 0, 0, {2, 0, 0, 1, 0, 0}},
      {"oblique 45", 0, 1, 45, 0, {1, -1, 0, 1, 0, 0}},
      {"backwards", 0, 1, 0, 2, {-1, 0, 0, 1, 0, 0}},
      {"upside down", 0, 1, 0, 4, {1, 0, 0, -1, 0, 0}},
      {"both", 0, 1, 0, 6, {-1, 0, 0, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    TCADText t(nullptr, {100, 100, 0}, "ABC");
    t.Height = 10;
    t.Rotation = c.Rotation;
    t.WidthFactor = c.Width;
    t.ObliqueAngle = c.Oblique;
    t.GenerationFlags = c.Flags;
    TPlacementRC rc;
    t.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), 1u) << c.Name;
    const TAffineMatrix2D& m = rc.Placed[0].M;
    EXPECT_NEAR(m.A, c.Expected.A, 1e-9) << c.Name;
    EXPECT_NEAR(m.B, c.Expected.B, 1e-9) << c.Name;
    EXPECT_NEAR(m.C, c.Expected.C, 1e-9) << c.Name;
    EXPECT_NEAR(m.D, c.Expected.D, 1e-9) << c.Name;
  }
  // The drawn width is remembered for picking: 25 pixels at 10 pixels per
  // 10 units, times the width factor.
  TCADText t(nullptr, {0, 0, 0}, "ABC");
  t.Height = 10;
  t.WidthFactor = 2;
  TPlacementRC rc;
  t.Draw(rc, MakeView(1.0));
  EXPECT_NEAR(t.MeasuredWidth, 50, 1e-9);
  EXPECT_EQ(t.MeasuredWidthKey, "ABC|10.000000|2.000000|Standard");
  TPoint3DArray box;
  t.GetTessellation(box);
  EXPECT_NEAR(box[1].X - box[0].X, 50, 1e-9);
  t.Text = "ABCD";  // the key no longer matches: the estimate again
  t.GetTessellation(box);
  EXPECT_NEAR(box[1].X - box[0].X, 0.9 * 10 * 4 * 2, 1e-9);
}

TEST(CADTextDraw, AlignedAndFitTextsSpanTheirTwoPoints) {
  // 100 pixels between the points; the text is 25 pixels wide.
  for (const TTextHAlign h : {thaAligned, thaFit}) {
    TCADText t(nullptr, {100, 100, 0}, "ABC");
    t.Height = 10;
    t.HAlign = h;
    t.AlignPt = {200, 100, 0};
    TPlacementRC rc;
    t.Draw(rc, MakeView(1.0));
    ASSERT_EQ(rc.Placed.size(), 1u);
    const TAffineMatrix2D& m = rc.Placed[0].M;
    EXPECT_NEAR(m.A, 4, 1e-9);
    EXPECT_NEAR(m.D, h == thaAligned ? 4 : 1, 1e-9);  // aligned grows in height too
    EXPECT_NEAR(m.E, 100, 1e-9);                      // starts on the first point
  }
  // Points along a diagonal turn the text; points one pixel apart leave it.
  TCADText t(nullptr, {100, 100, 0}, "ABC");
  t.Height = 10;
  t.HAlign = thaFit;
  t.AlignPt = {200, 200, 0};
  TPlacementRC rc;
  t.Draw(rc, MakeView(1.0));
  EXPECT_NEAR(AffineAngle2D(rc.Placed[0].M), 45, 1e-9);
  t.AlignPt = {100.4, 100, 0};
  rc.Placed.clear();
  t.Draw(rc, MakeView(1.0));
  EXPECT_NEAR(rc.Placed[0].M.A, 1, 1e-9);
}

TEST(CADTextDraw, StyleFontAndFixedHeight) {
  TCADTextStyleLibrary styles;
  styles.CreateDefaults();
  auto big = std::make_unique<TCADTextStyle>();
  big->Name = "Big";
  big->FontName = "Times New Roman";
  big->Height = 5;
  big->Italic = true;
  big->Backwards = true;
  styles.Add(std::move(big));
  TViewportParams view = MakeView(1.0);
  view.TextStyles = &styles;
  TCADText t(nullptr, {0, 0, 0}, "X");
  t.Height = 20;
  t.StyleName = "big";
  TPlacementRC rc;
  t.Draw(rc, view);
  ASSERT_EQ(rc.Placed.size(), 1u);
  EXPECT_EQ(rc.Placed[0].Font.Height, -7);  // 5 pixels, whatever Height says
  EXPECT_EQ(rc.Placed[0].Font.Name, "Liberation Serif");
  EXPECT_EQ(rc.Placed[0].Font.Style, static_cast<std::uint32_t>(fsItalic));
  EXPECT_LT(rc.Placed[0].M.A, 0);  // the style draws it backwards
  // A style of variable height leaves the text's own height.
  t.StyleName = "Standard";
  rc.Placed.clear();
  t.Draw(rc, view);
  EXPECT_EQ(rc.Placed[0].Font.Height, -28);
  // A missing style falls back to the text's own font.
  t.StyleName = "Missing";
  t.FontName = "Courier New";
  rc.Placed.clear();
  t.Draw(rc, view);
  EXPECT_EQ(rc.Placed[0].Font.Name, "Liberation Mono");
}

TEST(CADTextDraw, SmallTextOnOpenGLComesFromAnEightPixelFont) {
  TCADText t(nullptr, {0, 0, 0}, "tiny");
  t.Height = 2;
  TPlacementRC rc;
  rc.OpenGL = true;
  t.Draw(rc, MakeView(1.0));
  ASSERT_EQ(rc.Placed.size(), 1u);
  EXPECT_EQ(rc.Placed[0].Font.Height, -11);  // 8 pixels
  const double k = 2.0 / (11 * 0.72);
  EXPECT_NEAR(rc.Placed[0].M.A, k, 1e-9);
  EXPECT_NEAR(rc.Placed[0].M.D, k, 1e-9);
  // Between frames nothing is drawn.
  rc.Placed.clear();
  rc.Suspended = true;
  t.Draw(rc, MakeView(1.0));
  EXPECT_TRUE(rc.Placed.empty());
}

TEST(CADTextDraw, ShxStyleDrawsStrokesOnEveryContext) {
  velmo::test::TProcessSettingsScope settings;
  velmo::ProcessSettings().ProgramFolderOverride = velmo::test::SourceDir().string();
  velmo::TResourceManagerScope resources;
  TCADTextStyleLibrary styles;
  auto shx = std::make_unique<TCADTextStyle>();
  shx->Name = "Roman";
  shx->FontName = "romans.shx";
  shx->IsSHX = true;
  styles.Add(std::move(shx));
  TViewportParams view = MakeView(1.0);
  view.TextStyles = &styles;
  TCADText t(nullptr, {100, 100, 0}, "HI");
  t.Height = 20;
  t.StyleName = "Roman";
  t.Color = 0x00FF00;
  TPlacementRC rc;
  t.Draw(rc, view);
  EXPECT_TRUE(rc.Placed.empty());
  ASSERT_EQ(rc.CountOf("LineTo"), 4);  // three strokes of H, one of I
  for (const TRecordedCall& c : rc.CallsOf("LineTo")) EXPECT_EQ(c.Pen.Color, 0x00FF00);
  // The strokes rise from the baseline at the insertion point (y 900 on
  // screen) to the font height above it.
  int top = 1000, bottom = 0, left = 1000;
  for (const TRecordedCall& c : rc.Calls)
    if (c.Op == "LineTo" || c.Op == "MoveTo") {
      top = std::min(top, c.Args[1]);
      bottom = std::max(bottom, c.Args[1]);
      left = std::min(left, c.Args[0]);
    }
  EXPECT_EQ(bottom, 900);
  EXPECT_EQ(top, 880);
  EXPECT_GE(left, 100);
  // The measured width is the font's own.
  const TSHXFont* font = SHXFontCache->GetFont("romans");
  ASSERT_NE(font, nullptr);
  EXPECT_NEAR(t.MeasuredWidth, std::round(font->TextWidth("HI", 20, 1.0)), 1e-9);
  // Right-aligned, the strokes end at the alignment point.
  t.HAlign = thaRight;
  t.AlignPt = {300, 100, 0};
  rc.Clear();
  t.Draw(rc, view);
  int right = 0;
  for (const TRecordedCall& c : rc.CallsOf("LineTo")) right = std::max(right, c.Args[0]);
  EXPECT_LE(right, 300);
  EXPECT_GE(right, 295);
}

TEST(CADTextDraw, QuickTextDrawsOnlyTheOutline) {
  TCADText t(nullptr, {0, 0, 0}, "ABC");
  t.Height = 10;
  t.FieldCode = "%<x>%";
  t.Color = 0x0000FF;
  TViewportParams view = MakeView(1.0);
  view.QuickText = true;
  TPlacementRC rc;
  t.Draw(rc, view);
  EXPECT_TRUE(rc.Placed.empty());
  EXPECT_EQ(rc.CountOf("Polygon"), 0);
  ASSERT_EQ(rc.CountOf("Polyline"), 1);
  const TRecordedCall c = rc.CallsOf("Polyline")[0];
  EXPECT_EQ(c.Args.size(), 10u);
  EXPECT_EQ(c.Pen.Color, 0x0000FF);
}

TEST(CADTextDraw, FieldBackgroundOnlyWhileFieldsAreShownAndNotPlotting) {
  velmo::test::TProcessSettingsScope settings;
  TCADText t(nullptr, {0, 0, 0}, "2024");
  t.Height = 10;
  t.SetFieldText("%<date>%", "2024");
  struct Case {
    bool Display, Plotting, Pdf;
    int Fills;
  } cases[] = {{true, false, false, 1}, {false, false, false, 0}, {true, true, false, 0}, {true, false, true, 0}};
  for (const Case& c : cases) {
    velmo::ProcessSettings().FieldDisplayEnabled = c.Display;
    TPlacementRC rc;
    rc.Frame.Plotting = c.Plotting;
    RenderingToPDF = c.Pdf;
    t.Draw(rc, MakeView(1.0));
    RenderingToPDF = false;
    EXPECT_EQ(rc.CountOf("Polygon"), c.Fills);
    if (c.Fills) {
      EXPECT_EQ(rc.CallsOf("Polygon")[0].Brush.Color, 0x808080);
    }
    EXPECT_EQ(rc.Placed.size(), 1u);
  }
}

TEST(CADTextDraw, MultilineAttributeDrawsLineByLine) {
  TCADText t(nullptr, {0, 0, 0}, "One\\PTwo\\PThree");
  t.AttribMultiline = true;
  t.Height = 6;  // a pitch of 10 units
  t.VAlign = tvaBottom;
  t.AlignPt = {100, 100, 0};
  TPlacementRC rc;
  t.Draw(rc, MakeView(1.0));
  ASSERT_EQ(rc.Placed.size(), 3u);
  EXPECT_EQ(rc.Placed[0].Text, "One");
  EXPECT_EQ(rc.Placed[2].Text, "Three");
  // Font 6 px -> 8 px high (6/0.72): ascent 6, descent 2. The last line's
  // baseline sits its descent above the alignment point (y 900), the others
  // 10 and 20 pixels higher.
  const double asc = AscentOf(8), descent = 8 - asc;
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(rc.Placed[static_cast<std::size_t>(i)].M.F + asc, 900 - descent - (2 - i) * 10, 1e-9) << i;
  // The text and its points are as they were; no width was stored from a
  // single line.
  EXPECT_EQ(t.Text, "One\\PTwo\\PThree");
  EXPECT_EQ(t.AlignPt, (TPoint3D{100, 100, 0}));
  EXPECT_FALSE(t.DrawingLines);
  EXPECT_EQ(t.MeasuredWidth, 0.0);
}

// --- ezdxf ------------------------------------------------------------------------------------

TEST(CADTextOracle, EzdxfReadsTextAndAttributeDefinitionsWithEveryField) {
  using namespace velmo::test;
  if (!EzdxfAvailable()) GTEST_SKIP() << "ezdxf not available";
  TempDir dir;
  TEzdxfSkeleton skeleton;
  std::string log;
  ASSERT_TRUE(MakeEzdxfSkeleton(dir, "", skeleton, log)) << log;
  TMemoryStream stream;
  TDXFAsciiWriter w(&stream);
  w.VersionIndex = 6;
  w.SetHandSeed(skeleton.Seed + 100);
  TCADText text(nullptr, {1, 2, 0}, "%%c25 x %%d");
  text.Handle = velmo::Format("%x", {skeleton.Seed + 5000});
  text.EditExtra().OwnerHandle = skeleton.Owner;
  text.Height = 2.5;
  text.Rotation = 30;
  text.WidthFactor = 0.75;
  text.ObliqueAngle = 12;
  text.GenerationFlags = 6;
  text.HAlign = thaMiddle;
  text.VAlign = tvaBaseline;
  text.AlignPt = {4, 5, 0};
  text.Color = 0x102030;
  text.WriteDXF(w);
  text.WriteXData(w);
  TCADText def(nullptr, {7, 8, 0}, "default");
  def.Handle = velmo::Format("%x", {skeleton.Seed + 5001});
  def.EditExtra().OwnerHandle = skeleton.Owner;
  def.IsAttribDef = true;
  def.AttribTag = "ROOM";
  def.Prompt = "Room number?";
  def.AttribDefFlags = 8;
  def.Height = 1;
  def.HAlign = thaRight;
  def.VAlign = tvaTop;
  def.AlignPt = {9, 9, 0};
  def.WriteDXF(w);
  def.WriteXData(w);
  const std::string dxf = SpliceIntoSkeleton(skeleton, stream.AsString(), skeleton.Seed + 6000);
  ASSERT_FALSE(dxf.empty());
  WriteFileText(dir / "text.dxf", dxf);
  const std::string script = EzdxfReadAndAuditPython() +
                             "for e in doc.modelspace():\n"
                             "    d = e.dxf\n"
                             "    print(e.dxftype(), d.text, tuple(d.insert), d.height, d.rotation, d.width,\n"
                             "          d.oblique, d.text_generation_flag, d.halign, d.valign, tuple(d.align_point),\n"
                             "          d.style, d.get('true_color'), e.plain_text())\n"
                             "    if e.dxftype() == 'ATTDEF':\n"
                             "        print('attdef', d.tag, d.prompt, d.flags)\n";
  std::string out;
  ASSERT_TRUE(RunPython(dir, "read.py", script, (dir / "text.dxf").string(), out)) << out;
  EXPECT_TRUE(LinesStartingWith(out, "audit ").empty()) << out;
  const auto expect = [&](const std::string& Line) {
    EXPECT_NE(out.find(Line + "\n"), std::string::npos) << "missing: " << Line << "\n" << out;
  };
  expect("TEXT %%c25 x %%d (1.0, 2.0, 0.0) 2.5 30.0 0.75 12.0 6 4 0 (4.0, 5.0, 0.0) Standard " +
         velmo::IntToStr(0x302010) + " \u00D825 x \u00B0");
  expect("ATTDEF default (7.0, 8.0, 0.0) 1.0 0.0 1 0 0 2 3 (9.0, 9.0, 0.0) Standard None default");
  expect("attdef ROOM Room number? 8");
}

}  // namespace
