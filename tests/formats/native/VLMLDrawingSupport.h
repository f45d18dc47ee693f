// A drawing of every entity kind the native format carries so far, on
// layers with linetypes and with settings away from their defaults, for the
// document tests; and helpers that save and read whole documents.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "VLMLTestSupport.h"
#include "entities/CADArc.h"
#include "entities/CADBlock.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"
#include "entities/Ucs.h"
#include "formats/native/VLMLDocument.h"

namespace vlmltest {

inline TLinetypeEntry* AddFenceLinetype(TCADCanvas& C) {
  TPatternElement dash;
  dash.Length = 2.5;
  TPatternElement gap;
  gap.Length = -1.25;
  TPatternElement shape;
  shape.Kind = pekShape;
  shape.Length = -0.5;
  shape.Scale = 0.25;
  shape.Rotation = 90;
  shape.AbsoluteRotation = true;
  shape.OffsetX = -0.1;
  shape.OffsetY = 0.2;
  shape.ShapeName = "CIRC1";
  shape.ShapeNumber = 132;
  shape.ShapeFile = "ltypeshp.shx";
  TPatternElement text;
  text.Kind = pekText;
  text.Length = -2;
  text.Scale = 0.1;
  text.Rotation = 0;
  text.OffsetY = -0.05;
  text.Text = "GAS & \"W\"";
  text.TextStyle = "Standard";
  text.Upright = true;
  auto* lt = new TLinetypeEntry("FENCE", "Fence ----O----GAS----", {dash, gap, shape, text}, false);
  C.GetLinetypeList().Add(lt);
  auto* simple = new TLinetypeEntry("BORDER2", "", std::vector<double>{1.0, -0.5, 0.0, -0.5}, false);
  C.GetLinetypeList().Add(simple);
  return lt;
}

// Hands E to the drawing on Layer and returns it for further settings.
template <class T>
T* Put(TCADCanvas& C, std::unique_ptr<T> E, const char* Layer) {
  E->SetLayer(C.GetOrCreateLayer(Layer));
  T* e = E.get();
  C.AddObject(std::move(E));
  return e;
}

// Every kind and form: lines, points, arcs, circles, polylines (plain,
// closed with bulges, spline-fit, curve-fit with tangents, heavy with
// elevation and a tilted normal, with widths), hatches (solid, a named
// pattern resolved from the library, an embedded pattern with islands,
// bulges, gradient and options); layers with colours, linetypes and flags;
// a block; a named UCS; settings changed from their defaults.
inline void BuildRichDrawing(TCADCanvas& C) {
  AddFenceLinetype(C);
  TLayer* walls = C.GetOrCreateLayer("Walls");
  walls->Color = 0x0000FF;
  walls->LineType = ltDashed;
  walls->Lineweight = 50;
  walls->Description = "outer & inner <walls>";
  walls->Transparency = 30;
  TLayer* fence = C.GetOrCreateLayer("Fence");
  fence->CustomLinetype = "FENCE";
  fence->Locked = true;
  fence->Printable = false;
  fence->NewVpFrozen = true;
  fence->Material = "Steel";
  fence->PlotStyle = "Style1";
  TLayer* hidden = C.GetOrCreateLayer("Hidden layer");
  hidden->Visible = false;
  hidden->Frozen = true;
  hidden->Unreconciled = true;
  hidden->Lineweight = 13;

  auto* line = Put(C, std::make_unique<TCADLine>(&C, TPoint3D{0, 0, 0}, TPoint3D{100.125, 50.5, -2}), "Walls");
  line->Color = 0x00FF00;
  line->Lineweight = 35;
  line->LineType = ltCenter;
  line->SetLinetypeScale(2.5);
  line->EditExtra().Thickness = 3;
  line->SetName("Axis A");
  line->EditExtra().Description = "main \"axis\"\nsecond line";
  line->EditExtra().Tag = 42;
  line->EditExtra().Provider = "survey";
  line->EditExtra().ProviderArgs = "id=7&kind=edge";
  line->AddXData(1001, "VELMO");
  line->AddXData(1000, "a|b <c>");
  line->EditExtra().OwnerHandle = "1F";
  auto* fenceLine = Put(C, std::make_unique<TCADLine>(&C, TPoint3D{-5, -5, 0}, TPoint3D{5, -5, 0}), "Fence");
  fenceLine->EditExtra().CustomLinetype = "BORDER2";
  fenceLine->EditExtra().FillVisible = true;
  fenceLine->EditExtra().FillPatternName = "ANSI31";
  fenceLine->EditExtra().FillColor = 0x123456;
  fenceLine->EditExtra().FillBgColor = 0x010203;
  fenceLine->SetFillTransparency(128);
  fenceLine->EditExtra().FillTranspByLayer = false;

  auto* point = Put(C, std::make_unique<TCADPoint>(&C, TPoint3D{3.5, -7.25, 1}), "0");
  point->MarkerStyle = psXCircle;
  point->MarkerSize = 0.75;

  auto* arc = Put(C, std::make_unique<TCADArc>(&C), "Walls");
  arc->AddPoint(TPoint3D{10, 0, 0});
  arc->AddPoint(TPoint3D{0, 10, 0});
  arc->AddPoint(TPoint3D{-10, 0, 0});
  auto* tilted = Put(C, std::make_unique<TCADArc>(&C), "0");
  tilted->AddPoint(TPoint3D{1, 0, 0});
  tilted->AddPoint(TPoint3D{0, 1, 0});
  tilted->AddPoint(TPoint3D{-1, 0, 0});
  tilted->SetNormal(TPoint3D{0, 0, -1});

  Put(C, std::make_unique<TCADCircle>(&C, TPoint3D{20, 20, 0}, 5), "0");
  auto* tiltedCircle = Put(C, std::make_unique<TCADCircle>(&C, TPoint3D{-20, 20, 1.5}, 0.333333333333), "Hidden layer");
  tiltedCircle->SetNormal(TPoint3D{1, 0, 0});

  auto* plain = Put(C, std::make_unique<TCADPolyline>(&C), "0");
  plain->AddVertex(TPoint3D{0, 0, 0});
  plain->AddVertex(TPoint3D{10, 0, 0});
  plain->AddVertex(TPoint3D{10, 10, 0});
  auto* bulged = Put(C, std::make_unique<TCADPolyline>(&C), "Walls");
  bulged->AddVertex(TPoint3D{0, 0, 0});
  bulged->AddVertex(TPoint3D{5, 0, 0});
  bulged->AddVertex(TPoint3D{5, 5, 0});
  bulged->AddVertex(TPoint3D{0, 5, 0});
  bulged->SetBulge(0, 0.5);
  bulged->SetBulge(2, -1);
  bulged->Closed = true;
  auto* spline = Put(C, std::make_unique<TCADPolyline>(&C), "0");
  for (int i = 0; i < 5; ++i) spline->AddVertex(TPoint3D{i * 2.0, (i % 2) * 3.0, 0});
  spline->SplineFlag = true;
  spline->SplineSteps = 12;
  spline->SplineType = 5;
  spline->ShowPoints = true;
  auto* fitted = Put(C, std::make_unique<TCADPolyline>(&C), "0");
  for (int i = 0; i < 4; ++i) fitted->AddVertex(TPoint3D{i * 1.0, i * i * 1.0, 0});
  fitted->CurveFit = true;
  fitted->SetTangent(0, 0.5);
  fitted->SetTangent(3, -1.25);
  auto* heavy = Put(C, std::make_unique<TCADPolyline>(&C), "Fence");
  heavy->AddVertex(TPoint3D{0, 0, 4.5});
  heavy->AddVertex(TPoint3D{8, 0, 4.5});
  heavy->AddVertex(TPoint3D{8, 3, 4.5});
  heavy->Elevation = 4.5;
  heavy->Heavy = true;
  heavy->Normal = TPoint3D{0, 0.6, 0.8};
  heavy->LinetypeGeneration = true;
  auto* wide = Put(C, std::make_unique<TCADPolyline>(&C), "0");
  wide->AddVertex(TPoint3D{0, 0, 0});
  wide->AddVertex(TPoint3D{4, 0, 0});
  wide->AddVertex(TPoint3D{4, 4, 0});
  wide->SetSegmentWidths(0, 0.5, 1);
  wide->SetSegmentWidths(1, 1, 0);

  auto* solid = Put(C, std::make_unique<TCADHatch>(&C), "0");
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{6, 0, 0}, TPoint3D{6, 6, 0}, TPoint3D{0, 6, 0}})
    solid->AddPoint(p);
  solid->EditExtra().FillPatternName = "SOLID";
  solid->ResolvePatternForDrawing();
  auto* named = Put(C, std::make_unique<TCADHatch>(&C), "Walls");
  for (const TPoint3D& p : {TPoint3D{10, 0, 0}, TPoint3D{16, 0, 0}, TPoint3D{16, 6, 0}}) named->AddPoint(p);
  named->EditExtra().FillPatternName = "ANSI31";
  named->EditExtra().FillScale = 2;
  named->EditExtra().FillAngle = 45;
  named->ResolvePatternForDrawing();
  auto* islands = Put(C, std::make_unique<TCADHatch>(&C), "0");
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{20, 0, 0}, TPoint3D{20, 20, 0}, TPoint3D{0, 20, 0}})
    islands->AddPoint(p);
  auto def = THatchPatternDef::Create();
  def->Name = "MYPAT";
  def->Description = "two families";
  THatchPatternLine a;
  a.Angle = 45;
  a.DeltaY = 0.125;
  def->AddLine(a);
  THatchPatternLine b;
  b.OriginX = 0.5;
  b.DeltaX = 0.25;
  b.DeltaY = 0.375;  // pattern numbers keep 15 digits (DOM number text)
  b.Dashes = {0.5, -0.25, 0};
  def->AddLine(b);
  islands->SetPatternDef(std::move(def));
  islands->EditExtra().FillPatternName = "MYPAT";
  islands->SetBulgeCount(4);
  islands->SetBulge(1, 0.25);
  islands->IslandMode = 1;
  islands->AddLoop({TPoint3D{2, 2, 0}, TPoint3D{6, 2, 0}, TPoint3D{6, 6, 0}, TPoint3D{2, 6, 0}});
  islands->AddLoop({TPoint3D{10, 10, 0}, TPoint3D{14, 10, 0}, TPoint3D{12, 14, 0}});
  islands->GradientName = "CYLINDER";
  islands->GradientAngle = 15;
  islands->GradientShift = 0.25;
  islands->GradientSingleColor = true;
  islands->GradientTint = 0.5;
  islands->GradientColor2 = 0xFF0000;
  islands->Associative = true;
  islands->HatchDouble = true;
  islands->StorePatternOrigin(TPoint3D{1, 2, 0});

  TCADBlock* door = C.AddBlock("Door", TPoint3D{1, 2, 0});
  door->Description = "a door";
  auto leaf = std::make_unique<TCADLine>(&C, TPoint3D{0, 0, 0}, TPoint3D{0.9, 0, 0});
  leaf->SetHandle("2B");
  leaf->SetLayer(walls);
  door->AddObject(std::move(leaf));

  TUcsFrame named_ucs;
  MakeUcsFrame(TPoint3D{5, 5, 0}, TPoint3D{0, 1, 0}, TPoint3D{-1, 0, 0}, named_ucs);
  C.GetUcsTable()->SaveFrame("Rotated", named_ucs);
  TUcsFrame current;
  MakeUcsFrame(TPoint3D{1, 2, 3}, TPoint3D{1, 0, 0}, TPoint3D{0, 0, 1}, current);
  current.Name = "Front plane";
  current.Ortho = 3;
  C.UcsState->SetCurrent(current, false);

  C.SetBackgroundColor(0x202020);
  C.SetGridVisible(true);
  C.SetGridSize(5);
  C.SetGridMajor(4);
  C.SetGridStyle(gsDots);
  C.OsnapTypes = TOsnapTypes{ostEndpoint, ostCenter, ostPerpendicular};
  C.OsnapAperture = 12;
  C.SetRulerVisible(false);
  C.SetRulerSize(32);
  C.RulerColor = 0xE0E0E0;
  C.ZoomFactor = 1.5;
  C.SetViewPlane(vpXZ);
  C.SetViewTwist(0.25);
  C.SetOrthoMode(true);
  C.SetUCSIconSize(100);
  C.SetUCSIconAtOrigin(false);
  C.SetCurrentColor(0x0000FF);
  C.SetCurrentLineWidth(25);
  C.SetTextHeight(3.5);
  C.SetLtScale(2);
  C.SetLUnits(4);
  C.SetLUprec(3);
  C.DrawingVars->DimLayer = "Dims";
  C.DrawingVars->Elevation = 1.25;
  C.DrawingVars->LimMax = TPoint3D{841, 594, 0};
  TDraftingSettings s;
  C.DrawingVars->GetDraftingSettings(s);
  s.snapUnitX = 2.5;
  s.snapUnitY = 5;
  s.snapAng = 0.5;
  s.polarAng = 15;
  s.polarAddAng = "10;20.5";
  s.gridDisplay = 1;
  C.DrawingVars->SetDraftingSettings(s);
  C.SetCurrentLayer(walls);
  C.TemplateDescription = "Site plan template";
  C.ZoomWindow(-50, 150, -50, 100);
}

// Linetype elements as they mean something: a dash is its length; shapes
// and texts carry every field.
inline void ExpectSameElements(const std::vector<TPatternElement>& A, const std::vector<TPatternElement>& B) {
  ASSERT_EQ(A.size(), B.size());
  for (std::size_t i = 0; i < A.size(); ++i) {
    EXPECT_EQ(A[i].Kind, B[i].Kind);
    EXPECT_EQ(A[i].Length, B[i].Length);
    if (A[i].Kind != pekDash) {
      EXPECT_EQ(A[i], B[i]) << i;
    }
  }
}

// The file text with the date and the thumbnail picture taken out.
inline std::string WithoutDateAndThumbnail(std::string Text) {
  const std::size_t d = Text.find(" date=\"");
  if (d != std::string::npos) Text.replace(d + 7, 10, "DATE");
  const std::size_t t = Text.find("<Thumbnail ");
  if (t != std::string::npos) {
    const std::size_t open = Text.find('>', t);
    const std::size_t close = Text.find("</Thumbnail>", t);
    if (open != std::string::npos && close != std::string::npos) Text.replace(open + 1, close - open - 1, "PNG");
  }
  return Text;
}

// The text of a saved document (decompressed when it is gzip).
inline std::string DocumentText(const std::filesystem::path& File) { return velmo::ReadDocumentBytes(File.string()); }

}  // namespace vlmltest
