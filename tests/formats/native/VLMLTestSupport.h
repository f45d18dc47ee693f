// Helpers of the native-format codec tests: golden texts, the text of a DOM
// element and of a streamed writer, a full comparison of two entities, and
// running the command-line checkers (xmllint, gzip) on written files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "core/Stream.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADArrow.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADSpline.h"
#include "entities/DrawObject.h"
#include "entities/DrawObjectClasses.h"
#include "entities/Layer.h"
#include "formats/native/VLMLDocument.h"
#include "formats/native/VLMLEntities.h"
#include "formats/native/VLMLEntityAttrs.h"
#include "formats/native/VLMLStream.h"
#include "formats/native/VLMLStreamReaders.h"
#include "formats/native/VLMLValues.h"
#include "support/TempDir.h"

namespace vlmltest {

// The hand-written golden text tests/formats/native/golden/<Name>.
inline std::string Golden(const std::string& Name) {
  const std::filesystem::path file = velmo::test::SourceDir() / "tests" / "formats" / "native" / "golden" / Name;
  const std::string text = velmo::test::ReadFileText(file);
  EXPECT_FALSE(text.empty()) << "golden text missing: " << file;
  return text;
}

// An element as the DOM writer serialises it (two-blank indent).
inline std::string DomText(pugi::xml_node Element) {
  std::ostringstream os;
  Element.print(os, "  ");
  return os.str();
}

// What a streamed writer prints.
inline std::string StreamText(const std::function<void(velmo::TVLMLTextWriter&)>& Emit) {
  TMemoryStream mem;
  velmo::TVLMLTextWriter out(mem);
  Emit(out);
  out.Flush();
  return mem.AsString();
}

// The binary snapshot of an entity (vertices, drawing attributes, fill,
// annotative text and each kind's own fields).
inline std::string Snapshot(TDrawObject& E) {
  TMemoryStream mem;
  E.SaveToStream(mem);
  return mem.AsString();
}

// Every field an element carries: the snapshot plus the identity and
// provenance fields the snapshot leaves out.
inline void ExpectSameEntity(TDrawObject& Expected, TDrawObject& Actual) {
  EXPECT_EQ(Expected.TypeName(), Actual.TypeName());
  EXPECT_EQ(Snapshot(Expected), Snapshot(Actual)) << "snapshot differs";
  EXPECT_EQ(Expected.Handle, Actual.Handle);
  EXPECT_EQ(Expected.Extra().OwnerHandle, Actual.Extra().OwnerHandle);
  EXPECT_EQ(Expected.Extra().XData, Actual.Extra().XData);
  EXPECT_EQ(Expected.Extra().Description, Actual.Extra().Description);
  EXPECT_EQ(Expected.Extra().Tag, Actual.Extra().Tag);
  EXPECT_EQ(Expected.Extra().Provider, Actual.Extra().Provider);
  EXPECT_EQ(Expected.Extra().ProviderArgs, Actual.Extra().ProviderArgs);
  const std::string la = Expected.Layer ? Expected.Layer->Name : "0";
  const std::string lb = Actual.Layer ? Actual.Layer->Name : "0";
  EXPECT_EQ(la, lb);
  EXPECT_EQ(Expected.PointCount(), Actual.PointCount());
  // What the kinds keep beside their snapshot.
  if (const auto* m = dynamic_cast<const TCADPolyfaceMesh*>(&Expected)) {
    const auto* n = dynamic_cast<const TCADPolyfaceMesh*>(&Actual);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(m->Faces.size(), n->Faces.size());
    for (std::size_t i = 0; i < m->Faces.size(); ++i) {
      EXPECT_TRUE(std::equal(std::begin(m->Faces[i].Index), std::end(m->Faces[i].Index), std::begin(n->Faces[i].Index)));
      EXPECT_TRUE(
          std::equal(std::begin(m->Faces[i].Visible), std::end(m->Faces[i].Visible), std::begin(n->Faces[i].Visible)));
      EXPECT_EQ(m->Faces[i].Color, n->Faces[i].Color);
    }
  }
  if (const auto* s = dynamic_cast<const TCADSpline*>(&Expected)) {
    EXPECT_EQ(s->ShowPoints, dynamic_cast<const TCADSpline&>(Actual).ShowPoints);
  }
  if (const auto* a = dynamic_cast<const TCADArrow*>(&Expected)) {
    const auto& b = dynamic_cast<const TCADArrow&>(Actual);
    EXPECT_EQ(a->ArrowStart, b.ArrowStart);
    EXPECT_EQ(a->ArrowEnd, b.ArrowEnd);
    EXPECT_EQ(a->ArrowStyle, b.ArrowStyle);
  }
}

// Parses Text; fails the test when it is not well-formed XML.
inline pugi::xml_document& Parse(pugi::xml_document& Doc, const std::string& Text) {
  const pugi::xml_parse_result r = Doc.load_string(Text.c_str());
  EXPECT_TRUE(r) << r.description() << " at " << r.offset << " in\n" << Text;
  return Doc;
}

// Exit status of a shell command (commands and paths here are the tests'
// own, quoted).
inline int Run(const std::string& Command) {
  const int rc = std::system((Command + " >/dev/null 2>&1").c_str());
  return rc == -1 ? -1 : WEXITSTATUS(rc);
}

inline std::string Quote(const std::filesystem::path& P) { return "'" + P.string() + "'"; }

inline std::string DomOf(TDrawObject& E, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  return DomText(WriteEntityElement(doc, E, Ctx));
}

inline std::string StreamOf(TDrawObject& E, const velmo::TVLMLContext& Ctx) {
  return StreamText([&](velmo::TVLMLTextWriter& out) { EXPECT_TRUE(velmo::EmitEntityElement(out, E, Ctx)); });
}

// Writes E in the DOM form, serialises and parses the document again, and
// reads the entity back with its common attributes.
inline std::unique_ptr<TDrawObject> DomRoundTrip(TDrawObject& E, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Entities");
  WriteEntityElement(root, E, Ctx);
  pugi::xml_document again;
  Parse(again, DomText(root));
  const pugi::xml_node element = again.child("Entities").child("Entity");
  std::unique_ptr<TDrawObject> back = ReadEntityElement(element, &Canvas, Ctx);
  if (back) DomReadEntityAttrs(element, *back, &Canvas, Ctx);
  return back;
}

// Every test program registers the entity classes it reads.
class NativeCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreEntityClasses();
    RegisterNativeDrawingFiles();
  }
  TCADCanvas Canvas;
  velmo::TVLMLContext Ctx;
};

// --- Reading one element as the loader does ---------------------------------------------

// Reads the attributes of an element given as text onto a new line entity.
inline std::unique_ptr<TCADLine> ReadAttrs(const std::string& Xml, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  vlmltest::Parse(doc, Xml);
  auto line = std::make_unique<TCADLine>(&Canvas);
  DomReadEntityAttrs(doc.first_child(), *line, &Canvas, Ctx);
  return line;
}

// The element's lines split at line feeds (views into Text).
inline std::vector<std::string_view> LinesOf(const std::string& Text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    std::size_t nl = Text.find('\n', pos);
    if (nl == std::string::npos) nl = Text.size();
    lines.push_back(std::string_view(Text).substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

// Reads a streamed element as the loader does: the kind's reader, then the
// common attributes.
inline std::unique_ptr<TDrawObject> StreamRead(const std::string& Text, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  const std::vector<std::string_view> lines = LinesOf(Text);
  TAttrCache cache;
  ParseAttrCache(lines[0], cache);
  std::unique_ptr<TDrawObject> e = velmo::StreamReadEntity(AttrCacheValue(cache, "type", ""), lines, &Canvas);
  if (e) ReadStreamEntityAttrs(cache, *e, Canvas, Ctx, nullptr);
  return e;
}

// Reads an element given as text as the DOM loader does: the kind's reader,
// then the common attributes.
inline std::unique_ptr<TDrawObject> DomRead(const std::string& Xml, TCADCanvas& Canvas, const velmo::TVLMLContext& Ctx) {
  pugi::xml_document doc;
  Parse(doc, Xml);
  std::unique_ptr<TDrawObject> e = ReadEntityElement(doc.first_child(), &Canvas, Ctx);
  if (e) DomReadEntityAttrs(doc.first_child(), *e, &Canvas, Ctx);
  return e;
}

}  // namespace vlmltest
