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
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADBlock.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADText.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"
#include "entities/Layer.h"
#include "entities/Ucs.h"
#include "formats/native/VLMLDocument.h"
#include "render/TextStyle.h"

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

// One of every form of the spline, ellipse, 3-D face, 3-D polyline,
// rectangle, arrow, construction line, solid, polyface mesh and wipeout,
// handed to Add with a layer name.
template <class F>
void AddShapeKinds(TCADCanvas& C, F&& Add) {
  auto fit = std::make_unique<TCADSpline>(&C);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{3, 4, 0.5}, TPoint3D{7, -1, 0}, TPoint3D{9, 2, 1}})
    fit->AddPoint(p);
  fit->SetClosed(true);
  fit->SetTension(0.75);
  fit->SetSteps(13);
  fit->ShowPoints = true;
  fit->UpdateBounds();
  Add(std::move(fit), "Walls");
  auto nurbs = std::make_unique<TCADSpline>(&C);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 2, 0}, TPoint3D{3, 2, 0}, TPoint3D{4, 0, 0}})
    nurbs->AddPoint(p);
  nurbs->SetNurbs(3, {0, 0, 0, 0, 0.75, 0.75, 0.75, 0.75}, {1, 0.5, 2, 1});  // numbers the DOM form keeps exactly
  nurbs->Color = 0x00FFFF;
  nurbs->UpdateBounds();
  Add(std::move(nurbs), "0");
  auto ellipse = std::make_unique<TCADEllipse>(&C, TPoint3D{5, 6, 1}, 4, 1.5, 33.3);
  ellipse->SetArcAngles(0.25, 5.5);
  Add(std::move(ellipse), "Walls");
  Add(std::make_unique<TCADEllipse>(&C, TPoint3D{-5, 6, 0}, 1, 3, 0), "0");
  auto face = std::make_unique<TCADFace>(&C, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 1}, TPoint3D{1, 1, 2});
  face->EdgeFlags = 5;
  Add(std::move(face), "0");
  Add(std::make_unique<TCADFace>(&C, TPoint3D{0, 0, 0}, TPoint3D{2, 0, 0}, TPoint3D{2, 2, 0}, TPoint3D{0, 2, 0}), "0");
  auto poly3d = std::make_unique<TCAD3DPolyline>(&C);
  poly3d->SetVertices({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 0, 1}});
  poly3d->Closed = true;
  poly3d->SplineFlag = true;
  poly3d->SplineSteps = 8;
  poly3d->SplineType = 5;
  Add(std::move(poly3d), "Fence");
  Add(std::make_unique<TCADRectangle>(&C, TPoint3D{1, 1, 0.5}, TPoint3D{-4, 3, 0.5}), "0");
  auto arrow = std::make_unique<TCADArrow>(&C, TPoint3D{0, 0, 0}, TPoint3D{12.5, 3, 0});
  arrow->ArrowStart = true;
  arrow->ArrowEnd = false;
  arrow->ArrowSize = 2.25;
  arrow->ArrowStyle = asOpen;
  Add(std::move(arrow), "0");
  Add(std::make_unique<TCADArrow>(&C, TPoint3D{1, 1, 0}, TPoint3D{2, 5, 0}), "Walls");
  auto ray = std::make_unique<TCADXLine>(&C, TPoint3D{3, 3, 0}, TPoint3D{4, 5, 0});
  ray->IsRay = true;
  Add(std::move(ray), "0");
  Add(std::make_unique<TCADXLine>(&C, TPoint3D{-1, 0, 0}, TPoint3D{-1, 7, 0}), "0");
  auto solid = TCADSolid::CreateFrom4Points(&C, {0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 0});
  solid->EditExtra().Thickness = 1.25;
  Add(std::move(solid), "Walls");
  Add(TCADSolid::CreateFrom3Points(&C, {5, 0, 0}, {8, 0, 0}, {5, 3, 0}), "0");
  auto mesh = std::make_unique<TCADPolyfaceMesh>(&C);
  TPolyfaceFaceRec quad;
  quad.Index[0] = 1, quad.Index[1] = 2, quad.Index[2] = 3, quad.Index[3] = 4;
  quad.Visible[0] = quad.Visible[2] = true;
  quad.Color = TCADPolyfaceMesh::NoFaceColor;
  TPolyfaceFaceRec tri;
  tri.Index[0] = 2, tri.Index[1] = 3, tri.Index[2] = 5;
  for (bool& v : tri.Visible) v = true;
  tri.Color = 0xFF8000;
  mesh->SetMesh({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 1}, {6, 2, 3}}, {quad, tri});
  Add(std::move(mesh), "0");
  auto wipeout = std::make_unique<TCADWipeout>(&C);
  for (const TPoint3D& p :
       {TPoint3D{-2, -2, 0}, TPoint3D{2, -2, 0}, TPoint3D{3, 1, 0}, TPoint3D{0, 3, 0}, TPoint3D{-3, 1, 0}})
    wipeout->AddPoint(p);
  wipeout->UpdateBounds();
  Add(std::move(wipeout), "0");
}

// Texts and multiline texts of every form the format carries: every
// justification, mirrored, attribute definitions and a multiline attribute,
// fields, and multiline texts with codes, line breaks, a literal backslash
// and "n", columns, a mask and every attachment kind; handed to Add with a
// layer name.
template <class F>
void AddTextKinds(TCADCanvas& C, F&& Add) {
  auto plain = std::make_unique<TCADText>(&C, TPoint3D{1, 2, 0}, "Plain & <simple> \"text\" %%d");
  plain->Height = 2.5;
  Add(std::move(plain), "0");
  for (int h = 0; h <= 5; ++h)
    for (int v = 0; v <= 3; ++v) {
      if (h == 0 && v == 0) continue;
      auto t = std::make_unique<TCADText>(&C, TPoint3D{h * 10.0, v * 5.0, 0.5}, "J" + std::to_string(h * 4 + v));
      t->HAlign = static_cast<TTextHAlign>(h);
      t->VAlign = static_cast<TTextVAlign>(v);
      t->AlignPt = TPoint3D{h * 10.0 + 8, v * 5.0 + 1, 0.5};
      t->Height = 1.25;
      Add(std::move(t), h % 2 ? "Walls" : "0");
    }
  auto styled = std::make_unique<TCADText>(&C, TPoint3D{-3, -4, 0}, "Styled");
  styled->StyleName = "Roman";
  styled->FontName = "Courier New";
  styled->FontSize = 9;
  styled->Rotation = 33.25;
  styled->Bold = true;
  styled->Italic = true;
  styled->WidthFactor = 0.75;
  styled->ObliqueAngle = -12.5;
  styled->GenerationFlags = 6;
  Add(std::move(styled), "Walls");
  auto def = std::make_unique<TCADText>(&C, TPoint3D{5, 5, 0}, "default");
  def->IsAttribDef = true;
  def->AttribTag = "ROOM";
  def->Prompt = "Room number?";
  def->AttribDefFlags = 9;
  def->Visible = false;
  Add(std::move(def), "0");
  auto lines = std::make_unique<TCADText>(&C, TPoint3D{0, -10, 0}, "One\\PTwo\\PThree");
  lines->AttribMultiline = true;
  lines->AttribTag = "NOTE";
  lines->VAlign = tvaBottom;
  lines->AlignPt = TPoint3D{0, -10, 0};
  Add(std::move(lines), "0");
  auto field = std::make_unique<TCADText>(&C, TPoint3D{0, -20, 0}, "");
  field->SetFieldText("%<\\AcVar Date>%", "2024-05-01");
  Add(std::move(field), "0");

  auto rich = std::make_unique<TCADMText>(&C, TPoint3D{30, 40, 1},
                                          "{\\fArial|b1;Bold}\\P{\\H2x;\\C1;big red}\tx\\S1/2;\n"
                                          "C:\\\\new\\Pthe end");
  rich->TextHeight = 2;
  rich->Width = 25;
  rich->Rotation = 15;
  rich->Attachment = maMiddleCenter;
  rich->LineSpacing = 1.25;
  rich->LineSpacingStyle = 2;
  rich->StyleName = "Notes";
  rich->FontName = "Verdana";
  rich->Bold = true;
  rich->DefinedHeight = 12.5;
  rich->BgFill = true;
  rich->BgColor = 0x00FFFF;
  rich->BgOffset = 1.25;
  Add(std::move(rich), "Walls");
  auto columns = std::make_unique<TCADMText>(&C, TPoint3D{60, 40, 0}, "A\\PB\\NC\\PD");
  columns->ColumnType = 2;
  columns->ColumnCount = 3;
  columns->ColumnWidth = 10;
  columns->ColumnGutter = 1.5;
  columns->ColumnFlowReversed = true;
  columns->ColumnHeights = {20, 15.5};
  columns->Attachment = maBottomRight;
  Add(std::move(columns), "0");
  auto mfield = std::make_unique<TCADMText>(&C, TPoint3D{0, 60, 0}, "");
  mfield->SetFieldText("%<\\AcVar Filename>%\nline", "plan.vlxml\nline");
  Add(std::move(mfield), "0");
}

// The drawing's own text styles beside the built-in ones: an SHX style,
// one with every setting away from its default, and two names that differ
// only in letter case.
inline void AddTextStyles(TCADCanvas& C) {
  TCADTextStyleLibrary& lib = *C.GetTextStyleLibrary();
  auto roman = std::make_unique<TCADTextStyle>();
  roman->Name = "Roman";
  roman->FontName = "romans.shx";
  roman->IsSHX = true;
  roman->Description = "SHX <roman> & \"simplex\"";
  lib.Add(std::move(roman));
  auto notes = std::make_unique<TCADTextStyle>();
  notes->Name = "Notes";
  notes->FontName = "Times New Roman";
  notes->Height = 3.5;
  notes->WidthFactor = 0.85;
  notes->Oblique = 10;
  notes->Bold = notes->Italic = true;
  notes->Backwards = notes->UpsideDown = notes->Vertical = true;
  notes->Annotative = notes->MatchOrientation = true;
  lib.Add(std::move(notes));
  auto upper = std::make_unique<TCADTextStyle>();
  upper->Name = "NOTES";
  upper->FontName = "Courier New";
  lib.Add(std::move(upper));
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

  AddShapeKinds(C, [&](std::unique_ptr<TDrawObject> E, const char* Layer) { Put(C, std::move(E), Layer); });
  AddTextKinds(C, [&](std::unique_ptr<TDrawObject> E, const char* Layer) { Put(C, std::move(E), Layer); });
  AddTextStyles(C);

  TCADBlock* door = C.AddBlock("Door", TPoint3D{1, 2, 0});
  door->Description = "a door";
  auto leaf = std::make_unique<TCADLine>(&C, TPoint3D{0, 0, 0}, TPoint3D{0.9, 0, 0});
  leaf->SetHandle("2B");
  leaf->SetLayer(walls);
  door->AddObject(std::move(leaf));
  // The same kinds again in the block: the DOM form.
  AddShapeKinds(C, [&](std::unique_ptr<TDrawObject> E, const char* Layer) {
    E->SetLayer(C.GetOrCreateLayer(Layer));
    door->AddObject(std::move(E));
  });
  AddTextKinds(C, [&](std::unique_ptr<TDrawObject> E, const char* Layer) {
    E->SetLayer(C.GetOrCreateLayer(Layer));
    door->AddObject(std::move(E));
  });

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
