#include "formats/native/VLMLSurfaces.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "formats/native/VLMLGeometry.h"

namespace {

constexpr const char* kCornerNames[4] = {"P0", "P1", "P2", "P3"};

std::string IndexedName(char Prefix, std::int64_t Index) { return std::string(1, Prefix) + velmo::IntToStr(Index); }

std::int32_t ElementChildCount(pugi::xml_node Element) {
  std::int32_t n = 0;
  for (pugi::xml_node c = Element.first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

// Count as read, cut to what the element can hold (see the header).
std::int32_t BoundedCount(std::int32_t Count, std::size_t Items) {
  if (Count <= 0) return 0;
  const std::int64_t limit = static_cast<std::int64_t>(Items) + velmo::MaxMissingItems;
  return static_cast<std::int32_t>(std::min<std::int64_t>(Count, limit));
}

void DomWriteCorners(pugi::xml_node Element, const TDrawObject& Entity) {
  for (int i = 0; i < Entity.PointCount(); ++i)
    DomWritePointChild(Element, IndexedName('P', i).c_str(), Entity.Points[static_cast<std::size_t>(i)]);
}

void DomReadCorners(pugi::xml_node Element, TDrawObject& Entity) {
  for (const char* name : kCornerNames)
    if (const pugi::xml_node c = DomFindChild(Element, name)) Entity.AddPoint(DomReadPointAttrs(c));
  Entity.UpdateBounds();
}

void EmitCorners(velmo::TVLMLTextWriter& Out, const TDrawObject& Entity) {
  for (int i = 0; i < Entity.PointCount(); ++i)
    StreamWritePointChild(Out, IndexedName('P', i), Entity.Points[static_cast<std::size_t>(i)]);
}

void StreamReadCorners(TVLMLLines Lines, TDrawObject& Entity) {
  for (const char* name : kCornerNames)
    if (HasChildElement(Lines, name)) Entity.AddPoint(ReadChildPoint(Lines, name));
  Entity.UpdateBounds();
}

// The attributes of one face record, in the order of the format.
std::string FaceAttrs(const TPolyfaceFaceRec& F) {
  std::string line;
  for (int k = 0; k < 4; ++k) {
    const std::string i = "i" + velmo::IntToStr(k), e = "e" + velmo::IntToStr(k);
    velmo::StreamAppendAttr(line, i, velmo::IntToStr(F.Index[k]));
    velmo::StreamAppendAttr(line, e, F.Visible[k] ? "true" : "false");
  }
  return line;
}

TPolyfaceFaceRec DefaultFace() {
  TPolyfaceFaceRec f;
  for (bool& v : f.Visible) v = true;
  f.Color = TCADPolyfaceMesh::NoFaceColor;
  return f;
}

bool StartsWithTagDigit(std::string_view Line, char Letter) {
  return Line.size() > 3 && Line[0] == '<' && Line[1] == Letter && Line[2] >= '0' && Line[2] <= '9';
}

}  // namespace

namespace velmo {

std::string FaceColorText(std::int32_t Color) {
  if (Color == TCADPolyfaceMesh::NoFaceColor || Color == 2) return "Default";
  return ColorToAttrText(Color);
}

std::int32_t FaceColorFromText(std::string_view Text) {
  if (SameTextAscii(Text, "Default")) return TCADPolyfaceMesh::NoFaceColor;
  return ColorFromAttrText(Text);
}

void Read3DFaceInto(pugi::xml_node Element, TCADFace& Face) {
  Face.EdgeFlags = static_cast<std::uint8_t>(DomGetInt(Element, "edgeFlags", 0) & 0xFF);
  Face.ClearPoints();
  DomReadCorners(Element, Face);
}

void ReadSolidInto(pugi::xml_node Element, TCADSolid& Solid) {
  Solid.ClearPoints();
  DomReadCorners(Element, Solid);
}

void ReadWipeoutInto(pugi::xml_node Element, TCADWipeout& Wipeout) {
  Wipeout.ClearPoints();
  const pugi::xml_node points = DomFindChild(Element, "Points");
  if (points) {
    const std::int32_t n = BoundedCount(DomGetInt(Element, "pointCount", 0),
                                        static_cast<std::size_t>(ElementChildCount(points)));
    for (std::int32_t i = 0; i < n; ++i)
      if (const pugi::xml_node c = DomFindChild(points, IndexedName('P', i).c_str()))
        Wipeout.AddPoint(DomReadPointAttrs(c));
  }
  Wipeout.UpdateBounds();
}

void ReadPolyfaceMeshInto(pugi::xml_node Element, TCADPolyfaceMesh& Mesh) {
  const std::size_t children = static_cast<std::size_t>(ElementChildCount(Element));
  const std::int32_t nv = BoundedCount(DomGetInt(Element, "vertexCount", 0), children);
  const std::int32_t nf = BoundedCount(DomGetInt(Element, "faceCount", 0), children);
  TPoint3DArray vertices(static_cast<std::size_t>(nv));
  TPolyfaceFaceArray faces(static_cast<std::size_t>(nf), DefaultFace());
  // Children by name, looked up once.
  std::unordered_map<std::string_view, pugi::xml_node> byName;
  for (pugi::xml_node c = Element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) byName.try_emplace(c.name(), c);
  const auto child = [&](char Prefix, std::int32_t I) {
    const auto it = byName.find(IndexedName(Prefix, I));
    return it == byName.end() ? pugi::xml_node() : it->second;
  };
  for (std::int32_t i = 0; i < nv; ++i)
    if (const pugi::xml_node v = child('V', i)) vertices[static_cast<std::size_t>(i)] = DomReadPointAttrs(v);
  for (std::int32_t i = 0; i < nf; ++i) {
    const pugi::xml_node f = child('F', i);
    if (!f) continue;
    TPolyfaceFaceRec& face = faces[static_cast<std::size_t>(i)];
    for (int k = 0; k < 4; ++k) {
      face.Index[k] = DomGetInt(f, ("i" + IntToStr(k)).c_str(), 0);
      face.Visible[k] = DomGetBool(f, ("e" + IntToStr(k)).c_str(), true);
    }
    face.Color = FaceColorFromText(DomGetAttr(f, "color", "Default"));
  }
  Mesh.SetMesh(vertices, faces);
}

}  // namespace velmo

// --- 3-D face -------------------------------------------------------------------------

void Write3DFaceElement(pugi::xml_node Element, TCADFace& Face) {
  DomSetAttr(Element, "type", "3DFace");
  DomSetInt(Element, "edgeFlags", Face.EdgeFlags);
  DomWriteCorners(Element, Face);
}

std::unique_ptr<TCADFace> Read3DFaceElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto face = std::make_unique<TCADFace>(Canvas);
  velmo::Read3DFaceInto(Element, *face);
  return face;
}

void Emit3DFaceElement(velmo::TVLMLTextWriter& Out, TCADFace& Face) {
  std::string line = velmo::StreamEntityStart("3DFace", Face);
  velmo::StreamAppendAttr(line, "edgeFlags", velmo::IntToStr(Face.EdgeFlags));
  Out.WriteLine(line + ">");
  EmitCorners(Out, Face);
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADFace> StreamLoad3DFace(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto face = std::make_unique<TCADFace>(Canvas);
  face->EdgeFlags = static_cast<std::uint8_t>(GetRawInt(StartLine, "edgeFlags", 0) & 0xFF);
  StreamReadCorners(Lines, *face);
  return face;
}

// --- 2-D solid -------------------------------------------------------------------------

void WriteSolidElement(pugi::xml_node Element, TCADSolid& Solid) {
  DomSetAttr(Element, "type", "Solid");
  DomWriteCorners(Element, Solid);
}

std::unique_ptr<TCADSolid> ReadSolidElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto solid = std::make_unique<TCADSolid>(Canvas);
  velmo::ReadSolidInto(Element, *solid);
  return solid;
}

void EmitSolidElement(velmo::TVLMLTextWriter& Out, TCADSolid& Solid) {
  Out.WriteLine(velmo::StreamEntityStart("Solid", Solid) + ">");
  EmitCorners(Out, Solid);
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADSolid> StreamLoadSolid(TVLMLLines Lines, TCADCanvas* Canvas) {
  auto solid = std::make_unique<TCADSolid>(Canvas);
  StreamReadCorners(Lines, *solid);
  return solid;
}

// --- Wipeout ----------------------------------------------------------------------------

void WriteWipeoutElement(pugi::xml_node Element, TCADWipeout& Wipeout) {
  DomSetAttr(Element, "type", "Wipeout");
  DomSetInt(Element, "pointCount", Wipeout.PointCount());
  pugi::xml_node points = Element.append_child("Points");
  DomWriteCorners(points, Wipeout);
}

std::unique_ptr<TCADWipeout> ReadWipeoutElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto wipeout = std::make_unique<TCADWipeout>(Canvas);
  velmo::ReadWipeoutInto(Element, *wipeout);
  return wipeout;
}

void EmitWipeoutElement(velmo::TVLMLTextWriter& Out, TCADWipeout& Wipeout) {
  std::string line = velmo::StreamEntityStart("Wipeout", Wipeout);
  velmo::StreamAppendAttr(line, "pointCount", velmo::IntToStr(Wipeout.PointCount()));
  Out.WriteLine(line + ">");
  Out.WriteLine("<Points>");
  EmitCorners(Out, Wipeout);
  Out.WriteLine("</Points>");
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADWipeout> StreamLoadWipeout(std::string_view StartLine, TVLMLLines Lines, TCADCanvas* Canvas) {
  auto wipeout = std::make_unique<TCADWipeout>(Canvas);
  const std::int32_t n = GetRawInt(StartLine, "pointCount", 0);
  std::int32_t read = 0;
  for (std::size_t i = 0; i < Lines.size() && read < n; ++i) {
    if (!StartsWithTagDigit(Lines[i], 'P')) continue;
    wipeout->AddPoint(velmo::PointOfLine(Lines[i]));
    ++read;
  }
  wipeout->UpdateBounds();
  return wipeout;
}

// --- Polyface mesh -------------------------------------------------------------------------

void WritePolyfaceMeshElement(pugi::xml_node Element, TCADPolyfaceMesh& Mesh) {
  DomSetAttr(Element, "type", "PolyfaceMesh");
  DomSetInt(Element, "vertexCount", Mesh.VertexCount);
  DomSetInt(Element, "faceCount", Mesh.FaceCount);
  for (std::int32_t i = 0; i < Mesh.VertexCount && i < static_cast<std::int32_t>(Mesh.Vertices.size()); ++i)
    DomWritePointChild(Element, IndexedName('V', i).c_str(), Mesh.Vertices[static_cast<std::size_t>(i)]);
  for (std::int32_t i = 0; i < Mesh.FaceCount && i < static_cast<std::int32_t>(Mesh.Faces.size()); ++i) {
    const TPolyfaceFaceRec& face = Mesh.Faces[static_cast<std::size_t>(i)];
    pugi::xml_node f = Element.append_child(IndexedName('F', i).c_str());
    for (int k = 0; k < 4; ++k) {
      DomSetInt(f, ("i" + velmo::IntToStr(k)).c_str(), face.Index[k]);
      DomSetBool(f, ("e" + velmo::IntToStr(k)).c_str(), face.Visible[k]);
    }
    DomSetAttr(f, "color", velmo::FaceColorText(face.Color));
  }
}

std::unique_ptr<TCADPolyfaceMesh> ReadPolyfaceMeshElement(pugi::xml_node Element, TCADCanvas* Canvas) {
  auto mesh = std::make_unique<TCADPolyfaceMesh>(Canvas);
  velmo::ReadPolyfaceMeshInto(Element, *mesh);
  return mesh;
}

void EmitPolyfaceMeshElement(velmo::TVLMLTextWriter& Out, TCADPolyfaceMesh& Mesh) {
  std::string line = velmo::StreamEntityStart("PolyfaceMesh", Mesh);
  velmo::StreamAppendAttr(line, "vertexCount", velmo::IntToStr(Mesh.VertexCount));
  velmo::StreamAppendAttr(line, "faceCount", velmo::IntToStr(Mesh.FaceCount));
  Out.WriteLine(line + ">");
  for (std::int32_t i = 0; i < Mesh.VertexCount && i < static_cast<std::int32_t>(Mesh.Vertices.size()); ++i)
    StreamWritePointChild(Out, IndexedName('V', i), Mesh.Vertices[static_cast<std::size_t>(i)]);
  for (std::int32_t i = 0; i < Mesh.FaceCount && i < static_cast<std::int32_t>(Mesh.Faces.size()); ++i) {
    const TPolyfaceFaceRec& face = Mesh.Faces[static_cast<std::size_t>(i)];
    std::string f = "<" + IndexedName('F', i) + FaceAttrs(face);
    const std::string colour = velmo::FaceColorText(face.Color);
    if (colour == "Default")
      f += " color=\"Default\"/>";
    else
      f += " color=\"" + colour + "\"/>";
    Out.WriteLine(f);
  }
  Out.WriteLine("</Entity>");
}

std::unique_ptr<TCADPolyfaceMesh> StreamLoadPolyfaceMesh(std::string_view StartLine, TVLMLLines Lines,
                                                         TCADCanvas* Canvas) {
  const std::int32_t nv = BoundedCount(GetRawInt(StartLine, "vertexCount", 0), Lines.size());
  const std::int32_t nf = BoundedCount(GetRawInt(StartLine, "faceCount", 0), Lines.size());
  TPoint3DArray vertices(static_cast<std::size_t>(nv));
  TPolyfaceFaceArray faces(static_cast<std::size_t>(nf), DefaultFace());
  std::size_t line = 0;
  std::int32_t read = 0;
  for (; read < nv && line < Lines.size(); ++line) {
    const std::string_view l = Lines[line];
    // The faces begin: the vertices still missing stay at the origin, and
    // the faces are read from here.
    if (l.size() > 2 && l[0] == '<' && l[1] == 'F') break;
    if (l.size() > 2 && l[0] == '<' && l[1] == 'V') vertices[static_cast<std::size_t>(read++)] = velmo::PointOfLine(l);
  }
  read = 0;
  for (; read < nf && line < Lines.size(); ++line) {
    const std::string_view l = Lines[line];
    if (!(l.size() > 2 && l[0] == '<' && l[1] == 'F')) continue;
    TPolyfaceFaceRec& face = faces[static_cast<std::size_t>(read++)];
    for (int k = 0; k < 4; ++k) {
      face.Index[k] = GetRawInt(l, "i" + velmo::IntToStr(k), 0);
      face.Visible[k] = GetRawBool(l, "e" + velmo::IntToStr(k), true);
    }
    face.Color = velmo::FaceColorFromText(GetRawAttr(l, "color", "Default"));
  }
  auto mesh = std::make_unique<TCADPolyfaceMesh>(Canvas);
  mesh->SetMesh(vertices, faces);
  return mesh;
}
