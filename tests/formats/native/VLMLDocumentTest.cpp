// Whole native documents: save -> open -> save gives the same text in every
// file kind, the checkers accept every written file, the reopened drawing
// holds what was saved, and the layout rules of the writer and the loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "VLMLDrawingSupport.h"
#include "core/CADDraftingVars.h"
#include "formats/native/VLMLLayers.h"
#include "formats/native/VLMLSettings.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::ReadFileText;
using velmo::test::TempDir;
using velmo::test::WriteFileText;
using vlmltest::NativeCodecTest;

class NativeDocumentKinds : public NativeCodecTest, public ::testing::WithParamInterface<const char*> {};

void ExpectSameLayers(TCADCanvas& A, TCADCanvas& B) {
  ASSERT_EQ(A.GetLayers().Count(), B.GetLayers().Count());
  for (int i = 0; i < A.GetLayers().Count(); ++i) {
    const TLayer& a = *A.GetLayers()[i];
    const TLayer& b = *B.GetLayers()[i];
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.LineType, b.LineType);
    EXPECT_EQ(a.Lineweight, b.Lineweight);
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.Frozen, b.Frozen);
    EXPECT_EQ(a.Locked, b.Locked);
    EXPECT_EQ(a.Printable, b.Printable);
    EXPECT_EQ(a.NewVpFrozen, b.NewVpFrozen);
    EXPECT_EQ(a.Transparency, b.Transparency);
    EXPECT_EQ(a.PlotStyle, b.PlotStyle);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.CustomLinetype, b.CustomLinetype);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.Unreconciled, b.Unreconciled);
  }
}

TEST_P(NativeDocumentKinds, SaveOpenSaveGivesTheSameTextAndTheSameDrawing) {
  TempDir dir;
  const fs::path first = dir / (std::string("first") + GetParam());
  const fs::path second = dir / (std::string("second") + GetParam());
  vlmltest::BuildRichDrawing(Canvas);
  SaveVLMLFile(Canvas, first.string());

  TCADCanvas reopened;
  LoadVLMLFile(reopened, first.string());
  SaveVLMLFile(reopened, second.string());
  const std::string a = vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(first));
  const std::string b = vlmltest::WithoutDateAndThumbnail(vlmltest::DocumentText(second));
  EXPECT_EQ(a, b);

  // The drawing itself: entities field by field, layers, linetypes, blocks,
  // the current layer and UCS, and the settings.
  ASSERT_EQ(Canvas.EntityList.Count(), reopened.EntityList.Count());
  for (int i = 0; i < Canvas.EntityList.Count(); ++i) {
    SCOPED_TRACE(i);
    vlmltest::ExpectSameEntity(*Canvas.EntityList[i], *reopened.EntityList[i]);
  }
  ExpectSameLayers(Canvas, reopened);
  const TLinetypeEntry* fence = reopened.GetLinetypeList().Find("FENCE");
  ASSERT_NE(fence, nullptr);
  vlmltest::ExpectSameElements(fence->Elements, Canvas.GetLinetypeList().Find("FENCE")->Elements);
  EXPECT_EQ(fence->Description, "Fence ----O----GAS----");
  ASSERT_EQ(reopened.BlockCount(), 1);
  ASSERT_EQ(reopened.GetBlock(0)->ObjectCount(), Canvas.GetBlock(0)->ObjectCount());
  for (int i = 0; i < Canvas.GetBlock(0)->ObjectCount(); ++i) {
    // The DOM form keeps 15 significant digits: kinds and vertex counts.
    TDrawObject& a = *Canvas.GetBlock(0)->Entities[i];
    TDrawObject& b = *reopened.GetBlock(0)->Entities[i];
    EXPECT_EQ(a.TypeName(), b.TypeName()) << i;
    EXPECT_EQ(a.PointCount(), b.PointCount()) << i;
  }
  EXPECT_EQ(reopened.GetCurrentLayer()->Name, "Walls");
  TUcsFrame ucs;
  reopened.GetUcsFrame(ucs);
  EXPECT_EQ(ucs.Name, "Front plane");
  EXPECT_EQ(ucs.Ortho, 3);
  EXPECT_EQ(reopened.GetUcsTable()->Count(), 1);
  EXPECT_EQ(reopened.TemplateDescription, "Site plan template");
  EXPECT_TRUE(reopened.ViewRestored);
  for (const TCanvasPropertyDesc& d : CanvasPublishedProperties()) {
    if (d.Kind == cpkObject || d.Kind == cpkEvent || d.Kind == cpkControl || !d.Get) continue;
    EXPECT_EQ(d.Get(Canvas), d.Get(reopened)) << d.Name;
  }
  TDraftingSettings s1, s2;
  Canvas.DrawingVars->GetDraftingSettings(s1);
  reopened.DrawingVars->GetDraftingSettings(s2);
  EXPECT_EQ(s1, s2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NativeDocumentKinds, ::testing::Values(".vlxml", ".vlz", ".vlt", ".xml"));

// Every written file is well-formed XML to xmllint, and every compressed one
// a sound gzip file to gzip.
TEST_F(NativeCodecTest, CheckersAcceptEveryWrittenFile) {
  if (vlmltest::Run("xmllint --version") != 0 || vlmltest::Run("gzip --version") != 0)
    GTEST_SKIP() << "xmllint or gzip is not installed";
  TempDir dir;
  vlmltest::BuildRichDrawing(Canvas);
  for (const char* name : {"plan.vlxml", "plan.vlz", "plan.vlt", "PLAN.VLZ", "plan"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir / name;
    SaveVLMLFile(Canvas, file.string());
    if (velmo::IsCompressedDocumentName(name)) {
      EXPECT_EQ(vlmltest::Run("gzip -t " + vlmltest::Quote(file)), 0);
      EXPECT_EQ(vlmltest::Run("gzip -dc " + vlmltest::Quote(file) + " | xmllint --noout -"), 0);
    } else {
      EXPECT_EQ(vlmltest::Run("xmllint --noout " + vlmltest::Quote(file)), 0);
    }
  }
}

// A new drawing with one line, every value worked out from the format's
// tables and the new drawing's defaults (the view window -10..10 by -5..5
// fitted to the 372 x 272 pixels of a 400 x 300 control less its 28-pixel
// rulers: 18.6 pixels a unit, half a height of 272 / 18.6 / 2 =
// 7.31182795698925).
TEST_F(NativeCodecTest, SmallDocumentGoldenText) {
  TempDir dir;
  Canvas.AddObject(std::make_unique<TCADLine>(&Canvas, TPoint3D{0, 0, 0}, TPoint3D{10, 5, 0}));
  Canvas.SetViewWindow(-10, 10, -5, 5);
  SaveVLMLFile(Canvas, (dir / "small.vlxml").string());
  EXPECT_EQ(vlmltest::WithoutDateAndThumbnail(ReadFileText(dir / "small.vlxml")),
            vlmltest::Golden("document-small.vlxml"));
  // The date is today's and the thumbnail a Base64 PNG of 256 x 192.
  const std::string text = ReadFileText(dir / "small.vlxml");
  const std::size_t d = text.find(" date=\"");
  ASSERT_NE(d, std::string::npos);
  EXPECT_EQ(text[d + 11], '-');
  EXPECT_EQ(text[d + 14], '-');
  EXPECT_NE(text.find("<Thumbnail format=\"png\" width=\"256\" height=\"192\">iVBORw0KGgo"), std::string::npos);
}

TEST_F(NativeCodecTest, WriterLayoutRules) {
  TempDir dir;
  // No entities: the count line is followed by the end line; no layouts.
  SaveVLMLFile(Canvas, (dir / "empty.vlxml").string());
  const std::string empty = ReadFileText(dir / "empty.vlxml");
  EXPECT_NE(empty.find("\n<Entities count=\"0\">\n</Entities>\n</VLMLDocument>\n"), std::string::npos);
  EXPECT_EQ(empty.find("<Template"), std::string::npos);
  EXPECT_EQ(empty.find("<Layouts"), std::string::npos);
  // Compressed by extension in any letter case; only the target is left.
  for (const char* name : {"PLAN.VLZ", "plan.Vlt", "plan.vlxml", "plan.xml", "plan"}) {
    SaveVLMLFile(Canvas, (dir / name).string());
    EXPECT_EQ(IsGzipFile((dir / name).string()), velmo::IsCompressedDocumentName(name)) << name;
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 6u);
  // The template header: in a ".vlt" even without a description.
  EXPECT_NE(vlmltest::DocumentText(dir / "plan.Vlt").find("<Template version=\"1\" description=\"\" />"),
            std::string::npos);
  // Progress at the indexes whose bits 0..11 and 13 are clear.
  for (int i = 0; i < 30000; ++i) Canvas.AddObject(std::make_unique<TCADPoint>(&Canvas, TPoint3D{i * 1.0, 0, 0}));
  std::vector<std::int64_t> done;
  velmo::TVLMLDocumentOptions options;
  options.NativeProgressEvent = [&](std::int64_t Done, std::int64_t Total) {
    EXPECT_EQ(Total, 30000);
    done.push_back(Done);
  };
  SaveVLMLFile(Canvas, (dir / "big.vlz").string(), options);
  EXPECT_EQ(done, (std::vector<std::int64_t>{0, 4096, 16384, 20480}));
  done.clear();
  TCADCanvas reopened;
  LoadVLMLFile(reopened, (dir / "big.vlz").string(), options);
  EXPECT_EQ(done, (std::vector<std::int64_t>{4096, 16384, 20480}));
  EXPECT_EQ(reopened.EntityList.Count(), 30000);
}

std::string Document(const std::string& Root, const std::string& Body) {
  return "<?xml version=\"1.0\"?>\n<VLMLDocument" + Root + ">\n" + Body + "</VLMLDocument>\n";
}

TEST_F(NativeCodecTest, LoaderLayoutRules) {
  TempDir dir;
  const fs::path file = dir / "doc.vlxml";
  const std::string unit = " lineweightUnit=\"100mm\"";
  // Count 0 and no section at all: no entities.
  WriteFileText(file, Document(unit, "<Entities count=\"0\">\n</Entities>\n"));
  LoadVLMLFile(Canvas, file.string());
  ASSERT_EQ(Canvas.EntityList.Count(), 0);
  WriteFileText(file, Document(unit, "<Layers><Layer name=\"Only\"/></Layers>\n"));
  LoadVLMLFile(Canvas, file.string());
  EXPECT_NE(Canvas.FindLayer("Only"), nullptr);
  EXPECT_FALSE(Canvas.ViewRestored);  // no stored window: zoomed to the extents

  // Unknown types are skipped; an element whose end line is missing is
  // dropped when the next one starts; self-closing and multi-line elements
  // both load; CR LF line ends read like LF.
  std::string body =
      "<Entities count=\"4\">\n<Entity type=\"line\"/>\n<Entity type=\"Line\" lineWidth=\"2\">\n"
      "<Start x=\"5\" y=\"5\" z=\"0\"/>\n<Entity type=\"Point\" lineWidth=\"2\"/>\n"
      "<Entity type=\"Line\" lineWidth=\"2\">\n<Start x=\"1\" y=\"2\" z=\"0\"/>\n</Entity>\n</Entities>\n";
  for (const bool crlf : {false, true}) {
    for (const std::string& root : {unit, std::string()}) {
      std::string text = Document(root, body);
      if (crlf) {
        std::string t;
        for (const char c : text) (c == '\n') ? t += "\r\n" : t += c;
        text = t;
      }
      WriteFileText(file, text);
      LoadVLMLFile(Canvas, file.string());
      ASSERT_EQ(Canvas.EntityList.Count(), 2);
      EXPECT_EQ(Canvas.EntityList[0]->TypeName(), "Point");
      EXPECT_EQ(Canvas.EntityList[1]->GetPoint(0), (TPoint3D{1, 2, 0}));
      // A legacy document (no "100mm") stores tenths: 2 is 20.
      EXPECT_EQ(Canvas.EntityList[1]->Lineweight, root.empty() ? 20 : 0);
    }
  }

  // Errors: a missing file, a head without a root element.
  try {
    LoadVLMLFile(Canvas, (dir / "none.vlxml").string());
    FAIL();
  } catch (const velmo::EVLMLError& e) {
    EXPECT_EQ(std::string(e.what()), "VLML file not found: " + (dir / "none.vlxml").string());
  }
  WriteFileText(file, "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
  try {
    LoadVLMLFile(Canvas, file.string());
    FAIL();
  } catch (const velmo::EVLMLError& e) {
    EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
  }
}

// Coordinates that cannot be drawn leave the drawing with a report; the
// extents stay those of the drawable entities.
TEST_F(NativeCodecTest, EntitiesThatCannotBeDrawnAreLeftOutAndReported) {
  TempDir dir;
  const fs::path file = dir / "doc.vlxml";
  const std::string body =
      "<Entities count=\"4\">\n"
      "<Entity type=\"Line\">\n<Start x=\"1e308\" y=\"0\" z=\"0\"/>\n<End x=\"1\" y=\"1\" z=\"0\"/>\n</Entity>\n"
      "<Entity type=\"Line\">\n<Start x=\"0\" y=\"0\" z=\"0\"/>\n<End x=\"4\" y=\"-1E300\" z=\"0\"/>\n</Entity>\n"
      "<Entity type=\"Line\">\n<Start x=\"0\" y=\"0\" z=\"0\"/>\n<End x=\"10\" y=\"5\" z=\"0\"/>\n</Entity>\n"
      "<Entity type=\"Line\">\n<Start x=\"2\" y=\"2\" z=\"1e16\"/>\n<End x=\"3\" y=\"3\" z=\"0\"/>\n</Entity>\n"
      "</Entities>\n";
  WriteFileText(file, Document(" lineweightUnit=\"100mm\"", body));
  LoadVLMLFile(Canvas, file.string());
  ASSERT_EQ(Canvas.EntityList.Count(), 1);
  EXPECT_EQ(Canvas.EntityList[0]->GetPoint(1), (TPoint3D{10, 5, 0}));
  EXPECT_EQ(Canvas.LastImportStatsReport,
            "Skipped 3 object(s) whose coordinates cannot be drawn (not a number, infinite or beyond 1E15).");
  TBoundingBox extents;
  ASSERT_TRUE(Canvas.GetDrawingExtents(extents));
  EXPECT_EQ(extents.MaxX, 10);
}

// The save hook runs once, with the drawing, before anything is written
// (the target does not exist yet); the load hook runs once after the head
// sections were read and before the entities are streamed (the layer is
// there, the line is not yet).
TEST_F(NativeCodecTest, SaveAndLoadHooksRunOnceAtTheirPlace) {
  TempDir dir;
  const fs::path file = dir / "hooks.vlz";
  Canvas.GetOrCreateLayer("Survey");
  Canvas.AddObject(std::make_unique<TCADLine>(&Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0}));
  int saves = 0;
  velmo::TVLMLDocumentOptions options;
  options.BeforeNativeSaveProc = [&](TCADCanvas& C) {
    ++saves;
    EXPECT_EQ(&C, &Canvas);
    EXPECT_FALSE(fs::exists(file));
  };
  SaveVLMLFile(Canvas, file.string(), options);
  EXPECT_EQ(saves, 1);

  TCADCanvas reopened;
  int loads = 0;
  options.AfterNativeLoadProc = [&](TCADCanvas& C) {
    ++loads;
    EXPECT_EQ(&C, &reopened);
    EXPECT_NE(C.FindLayer("Survey"), nullptr);
    EXPECT_EQ(C.EntityList.Count(), 0);
  };
  LoadVLMLFile(reopened, file.string(), options);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(reopened.EntityList.Count(), 1);
}

TEST_F(NativeCodecTest, HeaderReadingEmptiesEveryEntitiesElement) {
  TempDir dir;
  vlmltest::BuildRichDrawing(Canvas);
  SaveVLMLFile(Canvas, (dir / "plan.vlz").string());
  std::unique_ptr<pugi::xml_document> head = ReadVLMLHeader((dir / "plan.vlz").string());
  const pugi::xml_node root = head->document_element();
  EXPECT_STREQ(root.name(), "VLMLDocument");
  ASSERT_TRUE(root.child("Entities"));
  EXPECT_FALSE(root.child("Entities").first_child());
  const pugi::xml_node block = root.child("Blocks").child("Block");
  ASSERT_TRUE(block);
  EXPECT_FALSE(block.child("Entities").first_child());
  EXPECT_TRUE(root.child("Settings"));
}

TEST_F(NativeCodecTest, SettingsWithoutAttributesGiveTheDefaults) {
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("Settings");
  Canvas.SetGridVisible(true);
  ReadSettingsSection(e, Canvas, Ctx);
  EXPECT_EQ(Canvas.BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(Canvas.GetCurrentColor(), 0);
  EXPECT_FALSE(Canvas.GridVisible);
  EXPECT_EQ(Canvas.GridSize, 10);
  EXPECT_EQ(Canvas.GridMajor, 5);
  EXPECT_TRUE(Canvas.OsnapEnabled);
  EXPECT_EQ(Canvas.OsnapAperture, 15);
  EXPECT_EQ(Canvas.GetPointStyle(), psCrossCircle);
  EXPECT_EQ(Canvas.GetPointSize(), 0.15);
  EXPECT_EQ(Canvas.DrawingVars->LimMin, (TPoint3D{0, 0, 0}));
  EXPECT_EQ(Canvas.DrawingVars->LimMax, (TPoint3D{420, 297, 0}));
  EXPECT_EQ(Canvas.GetTextHeight(), 2.5);
  EXPECT_EQ(Canvas.GetCurrentLineWidth(), -1);
  EXPECT_FALSE(Canvas.ViewRestored);
}

TEST_F(NativeCodecTest, SettingsCorrectionsAndOverrides) {
  struct TCase {
    const char* Attrs;
    bool Legacy;
    std::function<void(TCADCanvas&)> Check;
  };
  const TCase cases[] = {
      {"gridSize=\"5\" gridUnit=\"2\"", false, [](TCADCanvas& C) { EXPECT_EQ(C.GridSize, 2); }},
      {"snapIsoPair=\"5\" polarAng=\"400\" snapUnitX=\"-1\"", false,
       [](TCADCanvas& C) {
         TDraftingSettings s;
         C.DrawingVars->GetDraftingSettings(s);
         EXPECT_EQ(s.snapIsoPair, 0);
         EXPECT_EQ(s.polarAng, 90);
         EXPECT_EQ(s.snapUnitX, 10);
         EXPECT_EQ(s.snapUnitY, 10);  // follows the corrected X spacing
       }},
      {"currentLineWidth=\"0\"", true, [](TCADCanvas& C) { EXPECT_EQ(C.GetCurrentLineWidth(), -1); }},
      {"currentLineWidth=\"2\"", true, [](TCADCanvas& C) { EXPECT_EQ(C.GetCurrentLineWidth(), 20); }},
      {"osnapTypes=\"Endpoint,endpoint,Bogus,Center\"", false,
       [](TCADCanvas& C) {
         EXPECT_EQ(C.OsnapTypes, (TOsnapTypes{ostEndpoint, ostCenter}));
       }},
      {"osnapTypes=\"Endpoint\" osMode=\"16388\"", false,  // 4 = centre, 16384 = off
       [](TCADCanvas& C) {
         EXPECT_EQ(C.OsnapTypes, (TOsnapTypes{ostCenter}));
         EXPECT_FALSE(C.OsnapEnabled);
       }},
      {"ucsXx=\"1\" ucsXy=\"0\" ucsXz=\"0\" ucsYx=\"2\" ucsYy=\"0\" ucsYz=\"0\" ucsName=\"Flat\"", false,
       [](TCADCanvas& C) {  // parallel axes make no frame: the world UCS
         TUcsFrame f;
         C.GetUcsFrame(f);
         EXPECT_TRUE(IsWorldUcsFrame(f));
         EXPECT_EQ(f.Name, "");
       }},
      {"ucsIcon=\"2\"", false,
       [](TCADCanvas& C) {
         EXPECT_FALSE(C.UCSIconVisible);
         EXPECT_TRUE(C.UCSIconAtOrigin);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Attrs);
    pugi::xml_document doc;
    vlmltest::Parse(doc, std::string("<Settings ") + c.Attrs + "/>");
    TCADCanvas canvas;
    velmo::TVLMLContext ctx;
    ctx.LegacyLineWidths = c.Legacy;
    ReadSettingsSection(doc.first_child(), canvas, ctx);
    c.Check(canvas);
  }
}

TEST_F(NativeCodecTest, UcsAttributesOnlyForAUcsThatIsNotTheUnnamedWorld) {
  auto settingsOf = [](TCADCanvas& C) {
    pugi::xml_document doc;
    WriteSettingsSection(doc, C);
    return vlmltest::DomText(doc.first_child());
  };
  EXPECT_EQ(settingsOf(Canvas).find("ucsOx"), std::string::npos);
  EXPECT_EQ(settingsOf(Canvas).find("hpAnnotative"), std::string::npos);
  TUcsFrame world;
  InitWorldUcsFrame(world);
  world.Name = "Named world";
  Canvas.UcsState->SetCurrent(world, false);
  const std::string text = settingsOf(Canvas);
  EXPECT_NE(text.find("ucsOx=\"0\" ucsOy=\"0\" ucsOz=\"0\" ucsXx=\"1\""), std::string::npos);
  EXPECT_NE(text.find("ucsName=\"Named world\""), std::string::npos);
  // A system colour (the ruler's button face) is written as the colour it
  // stands for.
  EXPECT_NE(text.find("rulerColor=\"F0F0F0\""), std::string::npos);
  // Table entries whose axes are parallel are skipped.
  pugi::xml_document doc;
  vlmltest::Parse(doc,
                  "<R><UcsTable><Ucs name=\"Bad\" xx=\"1\" yx=\"1\" yy=\"0\"/>"
                  "<Ucs name=\"Good\" ox=\"1\" elev=\"2\" flags=\"3\" handle=\"A1\"/></UcsTable></R>");
  ReadUcsTableSection(doc.first_child(), Canvas);
  ASSERT_EQ(Canvas.GetUcsTable()->Count(), 1);
  const TUcsTableEntry& good = *Canvas.GetUcsTable()->GetItem(0);
  EXPECT_EQ(good.Frame.Name, "Good");
  EXPECT_EQ(good.Elevation, 2);
  EXPECT_EQ(good.Flags, 3);
  EXPECT_EQ(good.Handle, "A1");
}

TEST_F(NativeCodecTest, LayerAndLinetypeSectionRules) {
  pugi::xml_document doc;
  vlmltest::Parse(doc,
                  "<R><Layers><Layer/><Layer name=\"N\" lineWidth=\"-1\" transparency=\"150\"/></Layers>"
                  "<Linetypes><Linetype name=\"Continuous\"><E len=\"5\"/></Linetype><Linetype>"
                  "<E len=\"1\"/></Linetype><Linetype name=\"T\"><E kind=\"TEXT\" len=\"-1\" "
                  "text=\"A\" style=\"S\" upright=\"true\" rot=\"5\" absRot=\"true\" ox=\"1\" "
                  "oy=\"2\"/></Linetype></Linetypes></R>");
  const pugi::xml_node root = doc.first_child();
  ReadLayersSection(root.child("Layers"), Canvas, Ctx);
  const TLayer* zero = Canvas.FindLayer("0");
  EXPECT_EQ(zero->Color, 0);
  EXPECT_EQ(zero->LineType, ltByLayer);
  EXPECT_EQ(zero->Lineweight, 0);  // 1 snapped to 0
  EXPECT_TRUE(zero->Visible);
  EXPECT_TRUE(zero->Printable);
  EXPECT_EQ(zero->PlotStyle, "Normal");
  EXPECT_EQ(Canvas.FindLayer("N")->Lineweight, -3);
  EXPECT_EQ(Canvas.FindLayer("N")->Transparency, 90);
  velmo::TVLMLContext legacy;
  legacy.LegacyLineWidths = true;
  ReadLayersSection(root.child("Layers"), Canvas, legacy);
  EXPECT_EQ(Canvas.FindLayer("0")->Lineweight, 9);  // 10 snapped to 9

  const int before = Canvas.GetLinetypeList().Count();
  ReadLinetypesSection(root, Canvas);
  EXPECT_EQ(Canvas.GetLinetypeList().Count(), before + 1);                     // the nameless entry is skipped
  EXPECT_TRUE(Canvas.GetLinetypeList().Find("Continuous")->Elements.empty());  // built in: unchanged
  const TPatternElement& t = Canvas.GetLinetypeList().Find("T")->Elements.at(0);
  EXPECT_EQ(t.Kind, pekText);
  EXPECT_EQ(t.Text, "A");
  EXPECT_EQ(t.TextStyle, "S");
  EXPECT_TRUE(t.Upright);
  EXPECT_TRUE(t.AbsoluteRotation);
  EXPECT_EQ(t.Rotation, 5);
  EXPECT_EQ(t.Scale, 1);
  EXPECT_EQ(t.OffsetY, 2);

  // A drawing with only the built-in linetype writes an empty element.
  TCADCanvas plain;
  pugi::xml_document out;
  WriteLinetypesSection(out, plain);
  EXPECT_EQ(vlmltest::DomText(out.first_child()), "<Linetypes />\n");
}

// The canvas saves and opens through the export hook bracket.
TEST_F(NativeCodecTest, CanvasSavesAndOpensThroughTheExportHook) {
  TempDir dir;
  std::vector<bool> calls;
  CanvasExportHook = [&](TCADCanvas*, bool Begin) {
    calls.push_back(Begin);
    return true;
  };
  Canvas.AddObject(std::make_unique<TCADCircle>(&Canvas, TPoint3D{1, 2, 0}, 3));
  Canvas.SaveDrawingFile((dir / "a.vlz").string());
  EXPECT_TRUE(calls.empty());  // no reference-edit session: no hook
  Canvas.RefEditName = "Door";
  Canvas.SaveDrawingFile((dir / "b.vlz").string());
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  calls.clear();
  EXPECT_THROW(Canvas.SaveDrawingFile((dir / "missing" / "c.vlz").string()), EFOpenError);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));  // closed also when the writer raises
  CanvasExportHook = nullptr;

  TCADCanvas other;
  other.LoadDrawingFile((dir / "b.vlz").string());
  ASSERT_EQ(other.EntityList.Count(), 1);
  EXPECT_EQ(dynamic_cast<TCADCircle&>(*other.EntityList[0]).Radius, 3);
}

}  // namespace
