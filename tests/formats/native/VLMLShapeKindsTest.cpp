// The elements of the spline, ellipse, 3-D face, 3-D polyline, rectangle,
// arrow, construction line, solid, polyface mesh and wipeout kinds: each
// kind through both forms, the readers' defaults in both forms, and the
// rules for partial and hostile elements.
#include <gtest/gtest.h>

#include <numbers>

#include "VLMLDrawingSupport.h"
#include "core/NumberText.h"
#include "formats/native/VLMLSurfaces.h"

namespace {

using vlmltest::DomRead;
using vlmltest::DomRoundTrip;
using vlmltest::NativeCodecTest;
using vlmltest::StreamOf;
using vlmltest::StreamRead;

// Each kind written in the streamed form reads back as it was saved, field
// for field and with the same bounds; through the DOM form it keeps its kind
// and fields (numbers to 15 digits).
TEST_F(NativeCodecTest, EveryShapeKindSurvivesBothForms) {
  std::vector<std::unique_ptr<TDrawObject>> kinds;
  vlmltest::AddShapeKinds(Canvas, [&](std::unique_ptr<TDrawObject> E, const char*) { kinds.push_back(std::move(E)); });
  ASSERT_EQ(kinds.size(), 16u);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    TDrawObject& e = *kinds[i];
    SCOPED_TRACE(e.TypeName() + " " + std::to_string(i));
    e.SetHandle(velmo::IntToStr(0x100 + static_cast<int>(i)));
    const std::string text = StreamOf(e, Ctx);
    std::unique_ptr<TDrawObject> back = StreamRead(text, Canvas, Ctx);
    ASSERT_NE(back, nullptr) << text;
    vlmltest::ExpectSameEntity(e, *back);
    EXPECT_EQ(StreamOf(*back, Ctx), text);

    std::unique_ptr<TDrawObject> dom = DomRoundTrip(e, Canvas, Ctx);
    ASSERT_NE(dom, nullptr);
    EXPECT_EQ(typeid(*dom), typeid(e));
    EXPECT_EQ(velmo::VLMLTypeName(*dom), velmo::VLMLTypeName(e));
    EXPECT_EQ(dom->PointCount(), e.PointCount());
    EXPECT_EQ(vlmltest::DomOf(*dom, Ctx), vlmltest::DomOf(e, Ctx));
  }
}

// A control-point spline keeps its control data, so its shape, in both
// forms; an element of the first layout (no NURBS record) reads as the
// interpolated curve through its points.
TEST_F(NativeCodecTest, ControlPointSplinesKeepTheirShape) {
  auto s = std::make_unique<TCADSpline>(&Canvas);
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 2, 0}, TPoint3D{3, 2, 0}, TPoint3D{4, 0, 0}}) s->AddPoint(p);
  s->SetNurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {});
  const TPoint3D mid = s->PointAt(0.5);
  for (const bool dom : {false, true}) {
    std::unique_ptr<TDrawObject> back = dom ? DomRoundTrip(*s, Canvas, Ctx) : StreamRead(StreamOf(*s, Ctx), Canvas, Ctx);
    auto* spline = dynamic_cast<TCADSpline*>(back.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(spline->IsValidNurbs());
    EXPECT_TRUE(spline->Weights.empty());
    EXPECT_EQ(spline->PointAt(0.5), mid);
  }
  const std::unique_ptr<TDrawObject> old = StreamRead(
      "<Entity type=\"Spline\" closed=\"false\" tension=\"0.5\" steps=\"20\" showPoints=\"false\">\n<Points>\n"
      "<P x=\"0\" y=\"0\" z=\"0\"/>\n<P x=\"1\" y=\"2\" z=\"0\" b=\"0.5\"/>\n<P x=\"3\" y=\"2\" z=\"0\"/>\n</Points>\n"
      "</Entity>",
      Canvas, Ctx);
  auto* fit = dynamic_cast<TCADSpline*>(old.get());
  ASSERT_NE(fit, nullptr);
  EXPECT_FALSE(fit->IsNurbs);
  EXPECT_EQ(fit->PointCount(), 3);
  // A hostile degree or steps reads as no NURBS record and the default steps.
  const std::unique_ptr<TDrawObject> hostile = StreamRead(
      "<Entity type=\"Spline\" steps=\"100000000\" nurbs=\"true\" degree=\"100000\" knots=\"0,1\">\n<Points>\n"
      "<P x=\"0\" y=\"0\" z=\"0\"/>\n<P x=\"1\" y=\"2\" z=\"0\"/>\n</Points>\n</Entity>",
      Canvas, Ctx);
  auto* h = dynamic_cast<TCADSpline*>(hostile.get());
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->IsNurbs);
  EXPECT_EQ(h->Steps, 20);
}

// The readers' defaults, element by element, in both forms.
TEST_F(NativeCodecTest, ShapeKindReadersTakeTheirDefaults) {
  struct Case {
    const char* Element;
    std::function<void(TDrawObject&)> Check;
  } cases[] = {
      {"<Entity type=\"Ellipse\"><Center x=\"1\" y=\"2\" z=\"0\"/></Entity>",
       [](TDrawObject& E) {
         auto& e = dynamic_cast<TCADEllipse&>(E);
         EXPECT_EQ(e.RadiusX, 1.0);
         EXPECT_EQ(e.RadiusY, 0.5);
         EXPECT_EQ(e.StartParam, 0.0);
         EXPECT_EQ(e.EndParam, 2 * std::numbers::pi);
         EXPECT_EQ(e.GetCenter(), (TPoint3D{1, 2, 0}));
       }},
      {"<Entity type=\"Arrow\"><Start x=\"0\" y=\"0\" z=\"0\"/><End x=\"5\" y=\"0\" z=\"0\"/></Entity>",
       [](TDrawObject& E) {
         auto& a = dynamic_cast<TCADArrow&>(E);
         EXPECT_TRUE(a.ArrowEnd);
         EXPECT_FALSE(a.ArrowStart);
         EXPECT_EQ(a.ArrowSize, 5.0);
         EXPECT_EQ(a.ArrowStyle, asOpen);
       }},
      {"<Entity type=\"XLine\"><PassPoint x=\"3\" y=\"4\" z=\"0\"/></Entity>",
       [](TDrawObject& E) {
         auto& x = dynamic_cast<TCADXLine&>(E);
         EXPECT_EQ(x.Points[1], (TPoint3D{1, 0, 0}));
         EXPECT_FALSE(x.IsRay);
         EXPECT_FALSE(x.InExtents);
       }},
      {"<Entity type=\"Rectangle\"><P2 x=\"4\" y=\"3\" z=\"0\"/></Entity>",
       [](TDrawObject& E) { EXPECT_EQ(dynamic_cast<TCADRectangle&>(E).GetArea(), 12.0); }},
      {"<Entity type=\"3DFace\" edgeFlags=\"260\"><P0 x=\"0\" y=\"0\" z=\"0\"/><P1 x=\"1\" y=\"0\" z=\"0\"/>"
       "<P3 x=\"0\" y=\"1\" z=\"0\"/><P5 x=\"9\" y=\"9\" z=\"9\"/></Entity>",
       [](TDrawObject& E) {
         auto& f = dynamic_cast<TCADFace&>(E);
         EXPECT_EQ(f.EdgeFlags, 4);  // the low eight bits
         ASSERT_EQ(f.PointCount(), 3);
         EXPECT_EQ(f.Points[2], (TPoint3D{0, 1, 0}));
       }},
      {"<Entity type=\"Solid\"><P0 x=\"0\" y=\"0\" z=\"0\"/><P1 x=\"1\" y=\"0\" z=\"0\"/><P2 x=\"0\" y=\"1\" z=\"0\"/>"
       "<P3 x=\"1\" y=\"1\" z=\"0\"/><P4 x=\"5\" y=\"5\" z=\"0\"/></Entity>",
       [](TDrawObject& E) { EXPECT_EQ(E.PointCount(), 4); }},
      {"<Entity type=\"3DPolyline\"><Points><P x=\"0\" y=\"0\" z=\"1\" b=\"0.5\"/><P x=\"1\" y=\"0\" z=\"2\"/></Points>"
       "</Entity>",
       [](TDrawObject& E) {
         auto& p = dynamic_cast<TCAD3DPolyline&>(E);
         EXPECT_FALSE(p.Closed);
         EXPECT_FALSE(p.SplineFlag);
         EXPECT_EQ(p.SplineSteps, 20);
         EXPECT_EQ(p.SplineType, 6);
         EXPECT_EQ(p.Points[1].Z, 2.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Element);
    std::unique_ptr<TDrawObject> dom = DomRead(c.Element, Canvas, Ctx);
    ASSERT_NE(dom, nullptr);
    c.Check(*dom);
    // The same element in streamed lines.
    std::string lines = c.Element;
    for (std::size_t at = 0; (at = lines.find("><", at)) != std::string::npos;) lines.replace(at, 2, ">\n<");
    std::unique_ptr<TDrawObject> streamed = StreamRead(lines, Canvas, Ctx);
    ASSERT_NE(streamed, nullptr) << lines;
    c.Check(*streamed);
  }
}

TEST_F(NativeCodecTest, WipeoutAndMeshElementsAreBoundedByTheirCounts) {
  // pointCount 3 with five children: three vertices; indented vertex lines
  // are no vertex lines of the streamed form.
  const std::string five = "<Entity type=\"Wipeout\" pointCount=\"3\">\n<Points>\n<P0 x=\"0\" y=\"0\" z=\"0\"/>\n"
                           "<P1 x=\"1\" y=\"0\" z=\"0\"/>\n<P2 x=\"1\" y=\"1\" z=\"0\"/>\n<P3 x=\"0\" y=\"1\" z=\"0\"/>\n"
                           "<P4 x=\"0\" y=\"2\" z=\"0\"/>\n</Points>\n</Entity>";
  EXPECT_EQ(StreamRead(five, Canvas, Ctx)->PointCount(), 3);
  EXPECT_EQ(DomRead(five, Canvas, Ctx)->PointCount(), 3);
  std::string indented = five;
  for (std::size_t at = 0; (at = indented.find("\n<P", at)) != std::string::npos; at += 3) indented.insert(at + 1, "  ");
  EXPECT_EQ(StreamRead(indented, Canvas, Ctx)->PointCount(), 0);

  // vertexCount 4 with two vertices: the others are the origin.
  const std::string mesh = "<Entity type=\"PolyfaceMesh\" vertexCount=\"4\" faceCount=\"2\">\n"
                           "<V0 x=\"1\" y=\"1\" z=\"1\"/>\n<V1 x=\"2\" y=\"2\" z=\"2\"/>\n"
                           "<F0 i0=\"1\" e0=\"true\" i1=\"2\" i2=\"3\" e2=\"false\" i3=\"0\" color=\"default\"/>\n"
                           "<F1 i0=\"1\" i1=\"2\" i2=\"4\" color=\"FF0000\"/>\n</Entity>";
  for (const bool dom : {false, true}) {
    SCOPED_TRACE(dom);
    std::unique_ptr<TDrawObject> e = dom ? DomRead(mesh, Canvas, Ctx) : StreamRead(mesh, Canvas, Ctx);
    auto& m = dynamic_cast<TCADPolyfaceMesh&>(*e);
    ASSERT_EQ(m.VertexCount, 4);
    EXPECT_EQ(m.Vertices[3], TPoint3D{});
    EXPECT_EQ(m.Faces[0].Color, TCADPolyfaceMesh::NoFaceColor);
    EXPECT_TRUE(m.Faces[0].Visible[1]);
    EXPECT_FALSE(m.Faces[0].Visible[2]);
    EXPECT_EQ(m.Faces[1].Color, 0x0000FF);
  }
  // A face without a colour of its own is written as "Default" (so are the
  // value 2 of older files) and reads back without one.
  EXPECT_EQ(velmo::FaceColorText(TCADPolyfaceMesh::NoFaceColor), "Default");
  EXPECT_EQ(velmo::FaceColorText(2), "Default");
  EXPECT_EQ(velmo::FaceColorFromText("DEFAULT"), TCADPolyfaceMesh::NoFaceColor);

  // Hostile counts cannot size an array beyond the element.
  const std::string hostile = "<Entity type=\"PolyfaceMesh\" vertexCount=\"2000000000\" faceCount=\"2000000000\">\n"
                              "</Entity>";
  for (const bool dom : {false, true}) {
    std::unique_ptr<TDrawObject> e = dom ? DomRead(hostile, Canvas, Ctx) : StreamRead(hostile, Canvas, Ctx);
    auto& m = dynamic_cast<TCADPolyfaceMesh&>(*e);
    EXPECT_LE(m.VertexCount, velmo::MaxMissingItems + 2);
    EXPECT_LE(m.FaceCount, velmo::MaxMissingItems + 2);
  }
}

}  // namespace
