// Block references: the block transform, the cache of transformed copies,
// bounds, explode, drawing with attributes, the snapshot, DXF output and the
// guard against blocks that contain themselves.
#include "entities/CADInsert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawObjectTestSupport.h"
#include "DxfOracle.h"
#include "TextTestSupport.h"
#include "core/Colors.h"
#include "core/ScopeExit.h"
#include "core/TextUtils.h"
#include "entities/CADBlock.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADText.h"
#include "render/RecordingRenderContext.h"
#include "support/TempDir.h"

namespace {

using velmo::test::Groups;
using velmo::test::MakeView;
using velmo::test::Real;
using velmo::test::TCaptureWriter;
using velmo::test::TPlacementRC;

constexpr double kTol = 1e-9;

std::string Hex(std::int64_t V) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, V, 16);
  std::string s(buf, r.ptr);
  std::transform(s.begin(), s.end(), s.begin(), [](char ch) { return static_cast<char>(std::toupper(ch)); });
  return s;
}

// A drawing with block definitions, as references see it.
struct TBlockDrawing : velmo::test::TTestDrawing {
  TCADBlockList Blocks{true};
  TCADBlock* Add(const std::string& Name, const TPoint3D& Origin) {
    auto* b = new TCADBlock(Name, Origin);
    Blocks.Add(b);
    return b;
  }
  TCADBlock* Find(std::string_view Name) {
    for (TCADBlock* b : Blocks)
      if (velmo::SameTextAscii(b->Name, Name)) return b;
    return nullptr;
  }
};

// Every test finds its blocks in its own drawing.
class CADInsertTest : public ::testing::Test {
 protected:
  velmo::TRestoreValue<std::function<TCADBlock*(IEntityOwner*, std::string_view)>> lookup{
      velmo::InsertBlockLookupHook, [](IEntityOwner* Owner, std::string_view Name) -> TCADBlock* {
        auto* d = dynamic_cast<TBlockDrawing*>(Owner);
        return d ? d->Find(Name) : nullptr;
      }};
};

void ExpectPoint(const TPoint3D& P, double X, double Y, double Z = 0.0) {
  EXPECT_NEAR(P.X, X, kTol);
  EXPECT_NEAR(P.Y, Y, kTol);
  EXPECT_NEAR(P.Z, Z, kTol);
}

std::unique_ptr<TCADText> Attribute(IEntityOwner* Owner, const std::string& Tag, const std::string& Value,
                                    const TPoint3D& At = {}) {
  auto t = std::make_unique<TCADText>(Owner, At, Value);
  t->AttribTag = Tag;
  t->Height = 1.0;
  return t;
}

TEST_F(CADInsertTest, BlockToWorldAndBackFollowTheLinearPart) {
  struct Case {
    const char* Name;
    double Sx, Sy, Rot;
    TPoint3D P, W;
  } cases[] = {
      {"identity", 1, 1, 0, {3, 4, 0}, {13, 22, 0}},
      {"scaled", 2, 3, 0, {3, 4, 0}, {14, 26, 0}},  // (3-2)*2+12, (4-2)*3+20
      {"quarter turn", 1, 1, 90, {3, 2, 0}, {12, 21, 0}},
      {"mirrored", -1, 1, 0, {3, 4, 0}, {11, 22, 0}},
  };
  for (const Case& c : cases) {
    TCADInsert ins(nullptr, {12, 20, 0}, "B");
    ins.ScaleX = c.Sx;
    ins.ScaleY = c.Sy;
    ins.Rotation = c.Rot;
    TPoint3D w, back;
    ins.BlockToWorld(w, c.P, {2, 2, 0});
    SCOPED_TRACE(c.Name);
    ExpectPoint(w, c.W.X, c.W.Y);
    ASSERT_TRUE(ins.WorldToBlock(w, {2, 2, 0}, back));
    ExpectPoint(back, c.P.X, c.P.Y);
    EXPECT_EQ(ins.IsMirrored(), c.Sx < 0);
  }
  TCADInsert flat(nullptr, {0, 0, 0}, "B");
  flat.ScaleY = 0;
  TPoint3D kept{7, 7, 7};
  EXPECT_FALSE(flat.WorldToBlock({1, 1, 0}, {}, kept));
  ExpectPoint(kept, 7, 7, 7);
}

TEST_F(CADInsertTest, CacheHoldsOneCopyPerCellAndZIsNotScaled) {
  TBlockDrawing d;
  TCADBlock* b = d.Add("B", {0, 0, 0});
  b->AddObject(std::make_unique<TCADLine>(&d, TPoint3D{0, 0, 2}, TPoint3D{1, 0, 2}));
  TCADInsert ins(&d, {100, 50, 1}, "b");  // the name is found ignoring case
  ins.ScaleZ = 5;
  ins.ColumnCount = 3;
  ins.RowCount = 2;
  ins.ColumnSpacing = 10;
  ins.RowSpacing = 20;
  std::vector<TDrawObject*> copies;
  ins.GetBlockEntities(copies);
  ASSERT_EQ(copies.size(), 6u);
  // Row 1, column 2 is the last copy: shifted by (20, 20).
  ExpectPoint(copies[5]->GetPoint(0), 120, 70, 3);
  EXPECT_EQ(copies[5]->Extra().ParentInsert, &ins);
  // The definition's own entity is untouched.
  ExpectPoint(b->Entities.Get(0)->GetPoint(0), 0, 0, 2);

  for (const auto& [cols, rows] : {std::pair{0, 1}, std::pair{2, 0}}) {
    ins.ColumnCount = cols;
    ins.RowCount = rows;
    ins.Invalidate();
    ins.GetBlockEntities(copies);
    EXPECT_TRUE(copies.empty());
  }
}

TEST_F(CADInsertTest, CopiesTakeScaleRotationAndMirroring) {
  TBlockDrawing d;
  TCADBlock* b = d.Add("B", {0, 0, 0});
  b->AddObject(std::make_unique<TCADCircle>(&d, TPoint3D{1, 0, 0}, 2.0));
  b->AddObject(std::make_unique<TCADEllipse>(&d, TPoint3D{0, 0, 0}, 4.0, 1.0, 10.0));
  auto poly = std::make_unique<TCADPolyline>(&d);
  poly->AddPoint({0, 0, 0});
  poly->AddPoint({1, 0, 0});
  poly->SetBulge(0, 0.5);
  b->AddObject(std::move(poly));
  auto text = std::make_unique<TCADText>(&d, TPoint3D{0, 0, 0}, "A");
  text->Height = 1.0;
  b->AddObject(std::move(text));

  TCADInsert ins(&d, {0, 0, 0}, "B");
  ins.ScaleX = ins.ScaleY = 3;
  ins.Rotation = 30;
  std::vector<TDrawObject*> copies;
  ins.GetBlockEntities(copies);
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_NEAR(static_cast<TCADCircle*>(copies[0])->Radius, 6.0, kTol);
  const auto* ellipse = static_cast<TCADEllipse*>(copies[1]);
  EXPECT_NEAR(ellipse->RadiusX, 12.0, kTol);
  EXPECT_NEAR(ellipse->Rotation, 40.0, kTol);  // its own 10 plus the reference's 30
  EXPECT_NEAR(static_cast<TCADPolyline*>(copies[2])->GetBulge(0), 0.5, kTol);
  const auto* t = static_cast<TCADText*>(copies[3]);
  EXPECT_NEAR(t->Height, 3.0, kTol);
  EXPECT_NEAR(t->Rotation, 30.0, kTol);

  ins.ScaleX = -3;  // mirrored: arcs of polylines turn the other way
  ins.Invalidate();
  ins.GetBlockEntities(copies);
  EXPECT_NEAR(static_cast<TCADPolyline*>(copies[2])->GetBulge(0), -0.5, kTol);
}

TEST_F(CADInsertTest, ExplodeGivesEveryCellAndTheAttributesInTheReferenceColour) {
  TBlockDrawing d;
  TCADBlock* b = d.Add("B", {0, 0, 0});
  for (int i = 0; i < 4; ++i) b->AddObject(std::make_unique<TCADLine>(&d, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}));
  b->Entities.Get(0)->Color = ColorByBlock;
  b->Entities.Get(1)->Color = ColorDefaultMarker;
  TCADInsert ins(&d, {0, 0, 0}, "B");
  ins.Color = 0x00FF00;
  ins.ColumnCount = 3;
  ins.RowCount = 2;
  auto red = Attribute(&d, "T", "v");
  red->Color = 0x0000FF;
  ins.Attributes.Add(red.release());
  TDrawObjectArray parts;
  ins.Explode(parts);
  ASSERT_EQ(parts.size(), 25u);
  EXPECT_EQ(parts[0]->Color, ColorByBlock);  // ByBlock stays ByBlock
  EXPECT_EQ(parts[1]->Color, 0x00FF00);      // the default marker takes the reference's colour
  EXPECT_EQ(parts[24]->Color, 0x00FF00);     // so does every attribute
  EXPECT_EQ(parts[0]->Extra().ParentInsert, nullptr);

  TCADInsert missing(&d, {0, 0, 0}, "NONE");
  missing.Attributes.Add(Attribute(&d, "T", "v").release());
  missing.Explode(parts);
  EXPECT_TRUE(parts.empty());
}

TEST_F(CADInsertTest, BoundsCoverEveryCellAndTheAttributesButNothingWithoutABlock) {
  TBlockDrawing d;
  TCADBlock* b = d.Add("B", {1, 1, 0});
  b->AddObject(std::make_unique<TCADLine>(&d, TPoint3D{1, 1, 0}, TPoint3D{3, 2, 0}));
  TCADInsert ins(&d, {10, 10, 0}, "B");
  ins.ColumnCount = 2;
  ins.ColumnSpacing = 5;
  ins.UpdateBounds();
  EXPECT_NEAR(ins.Bounds.MinX, 10, kTol);
  EXPECT_NEAR(ins.Bounds.MaxX, 17, kTol);
  EXPECT_NEAR(ins.Bounds.MaxY, 11, kTol);
  ins.Attributes.Add(Attribute(&d, "T", "v", {0, -5, 0}).release());
  ins.UpdateBounds();
  EXPECT_LE(ins.Bounds.MinY, -5);

  TCADInsert missing(&d, {0, 0, 0}, "NONE");
  missing.Attributes.Add(Attribute(&d, "T", "v").release());
  missing.UpdateBounds();
  EXPECT_TRUE(BoxIsEmpty(missing.Bounds));
}

TEST_F(CADInsertTest, MissingBlockDrawsATwelvePixelCross) {
  TBlockDrawing d;
  TCADInsert ins(&d, {100, 200, 0}, "NONE");
  TRecordingRC rc;
  ins.Draw(rc, MakeView());
  const auto moves = rc.CallsOf("MoveTo");
  const auto lines = rc.CallsOf("LineTo");
  ASSERT_EQ(moves.size(), 2u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Args[0] - moves[0].Args[0], 12);
  EXPECT_EQ(lines[1].Args[1] - moves[1].Args[1], 12);
}

TEST_F(CADInsertTest, AttributeDefinitionsShowOnlyWhenConstantAndNotOverridden) {
  struct Case {
    const char* Name;
    int Flags;     // of the definition
    int Mode;      // ATTMODE
    bool Override; // the reference has an attribute of the same tag
    bool Shown;
  } cases[] = {
      {"plain definition", 0, 1, false, false},      {"constant", 2, 1, false, true},
      {"constant, invisible", 3, 1, false, false},   {"constant, invisible, all on", 3, 2, false, true},
      {"constant, overridden", 2, 1, true, false},
  };
  for (const Case& c : cases) {
    TBlockDrawing d;
    d.Vars.AttMode = c.Mode;
    TCADBlock* b = d.Add("B", {0, 0, 0});
    auto def = Attribute(&d, "TAG", "defined");
    def->IsAttribDef = true;
    def->AttribDefFlags = c.Flags;
    b->AddObject(std::move(def));
    TCADInsert ins(&d, {0, 0, 0}, "B");
    if (c.Override) ins.Attributes.Add(Attribute(&d, "tag", "own").release());
    TPlacementRC rc;
    ins.Draw(rc, MakeView(10.0));
    bool definedShown = false;
    for (const auto& placed : rc.Placed) definedShown = definedShown || placed.Text == "defined";
    EXPECT_EQ(definedShown, c.Shown) << c.Name;
  }
}

TEST_F(CADInsertTest, BlocksThatContainThemselvesStopAtTheNestingBound) {
  TBlockDrawing d;
  TCADBlock* a = d.Add("A", {0, 0, 0});
  TCADBlock* b = d.Add("B", {0, 0, 0});
  a->AddObject(std::make_unique<TCADLine>(&d, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}));
  a->AddObject(std::make_unique<TCADInsert>(&d, TPoint3D{1, 0, 0}, "B"));
  b->AddObject(std::make_unique<TCADInsert>(&d, TPoint3D{1, 0, 0}, "A"));
  TCADInsert ins(&d, {0, 0, 0}, "A");
  TRecordingRC rc;
  ins.Draw(rc, MakeView());  // returns: the cycle is cut off
  EXPECT_FALSE(rc.Calls.empty());
  TPoint3DArray pos, nrm;
  TInteger3Array tri;
  TColorArray col;
  EXPECT_FALSE(ins.GetMesh(pos, nrm, tri, col));
  EXPECT_TRUE(ins.IsMeshStale());
}

TEST_F(CADInsertTest, SnapshotRestoresEveryFieldIntoTheSameObject) {
  TBlockDrawing d;
  TCADInsert ins(&d, {1, 2, 3}, "B");
  ins.ScaleX = 2;
  ins.ScaleY = 3;
  ins.ScaleZ = 4;
  ins.Rotation = 45;
  ins.ColumnCount = 2;
  ins.RowCount = 3;
  ins.ColumnSpacing = 5;
  ins.RowSpacing = 6;
  ins.Attributes.Add(Attribute(&d, "A", "one").release());
  ins.Attributes.Add(Attribute(&d, "B", "two").release());
  TMemoryStream s;
  ins.SaveToStream(s);

  ins.ScaleZ = 1;
  ins.BlockName = "OTHER";
  ins.ColumnCount = ins.RowCount = 1;
  ins.Attributes.Delete(1);
  static_cast<TCADText*>(ins.Attributes.Get(0))->Text = "changed";
  s.SetPosition(0);
  ins.LoadFromStream(s);
  EXPECT_EQ(ins.ScaleZ, 4);
  EXPECT_EQ(ins.BlockName, "B");
  EXPECT_EQ(ins.ColumnCount, 2);
  EXPECT_EQ(ins.RowCount, 3);
  ASSERT_EQ(ins.Attributes.Count(), 2);
  EXPECT_EQ(static_cast<TCADText*>(ins.Attributes.Get(0))->Text, "one");
  EXPECT_EQ(static_cast<TCADText*>(ins.Attributes.Get(1))->AttribTag, "B");

  // A snapshot that announces a hostile attribute count is refused.
  TMemoryStream bad;
  TCADInsert plain(&d, {0, 0, 0}, "B");
  plain.SaveToStream(bad);
  bad.SetPosition(bad.Size() - 4);
  bad.WriteInt32(-7);
  bad.SetPosition(0);
  EXPECT_THROW(plain.LoadFromStream(bad), EReadError);
}

TEST_F(CADInsertTest, TransformsCarryTheAttributesAndScaleTheArray) {
  TBlockDrawing d;
  TCADInsert ins(&d, {1, 0, 0}, "B");
  ins.ColumnSpacing = 2;
  ins.Attributes.Add(Attribute(&d, "A", "v", {2, 0, 0}).release());
  ins.Move({1, 1, 0});
  ExpectPoint(ins.GetPoint(0), 2, 1);
  ExpectPoint(ins.Attributes.Get(0)->GetPoint(0), 3, 1);
  ins.Scale({0, 0, 0}, -2);
  EXPECT_NEAR(ins.ScaleX, 2, kTol);
  EXPECT_NEAR(ins.ColumnSpacing, 4, kTol);
  ExpectPoint(ins.GetPoint(0), -4, -2);
  ins.Rotate({0, 0, 0}, std::acos(-1.0) / 2);
  EXPECT_NEAR(ins.Rotation, 90, kTol);
  ins.MoveGrip(0, {0, 0, 0});
  ExpectPoint(ins.GetPoint(0), 0, 0);

  auto copy = ins.Clone();
  auto* c = static_cast<TCADInsert*>(copy.get());
  EXPECT_EQ(c->BlockName, "B");
  EXPECT_NEAR(c->ScaleX, 2, kTol);
  ASSERT_EQ(c->Attributes.Count(), 1);
  EXPECT_NE(c->Attributes.Get(0), ins.Attributes.Get(0));
}

TEST_F(CADInsertTest, DXFGroupsWithAttributesAndSeqend) {
  TBlockDrawing d;
  TCADInsert ins(&d, {1, 2, 0}, "DOOR");
  ins.Handle = "2A";
  ins.ColumnCount = 2;
  ins.ColumnSpacing = 5;
  auto hidden = Attribute(&d, "", "x", {1, 2, 0});
  hidden->Visible = false;
  ins.Attributes.Add(hidden.release());
  TCaptureWriter w;
  w.SetHandSeed(0x100);
  ins.WriteDXF(w);
  const Groups& g = w.Written;
  auto at = [&](int Code, const std::string& Value) {
    return std::find(g.begin(), g.end(), std::pair<int, std::string>{Code, Value}) != g.end();
  };
  EXPECT_TRUE(at(66, "1"));
  EXPECT_TRUE(at(2, "DOOR"));
  EXPECT_TRUE(at(70, "2"));
  EXPECT_TRUE(at(44, Real(5)));
  EXPECT_TRUE(at(0, "ATTRIB"));
  EXPECT_TRUE(at(2, "ATTR1"));  // an empty tag is named by its position
  EXPECT_TRUE(at(0, "SEQEND"));
  EXPECT_EQ(std::count(g.begin(), g.end(), std::pair<int, std::string>{330, "2A"}), 2);
}

TEST_F(CADInsertTest, DXFEzdxfReadsTheReferenceAndItsAttributesWithACleanAudit) {
  if (!velmo::test::EzdxfAvailable()) GTEST_SKIP() << "python3-ezdxf is not installed";
  velmo::test::TempDir dir;
  velmo::test::TEzdxfSkeleton skeleton;
  std::string log;
  ASSERT_TRUE(velmo::test::MakeEzdxfSkeleton(
      dir,
      "blk = doc.blocks.new('DOOR')\n"
      "blk.add_line((0, 0), (1, 0))\n"
      "blk.add_attdef('NUM', (0, 0), text='1')\n",
      skeleton, log))
      << log;
  TBlockDrawing d;
  TCADInsert ins(&d, {4, 5, 0}, "DOOR");
  ins.Handle = Hex(skeleton.Seed);
  ins.EditExtra().OwnerHandle = skeleton.Owner;
  ins.ScaleX = 2;
  ins.ScaleY = 3;
  ins.Rotation = 30;
  ins.ColumnCount = 2;
  ins.RowCount = 3;
  ins.ColumnSpacing = 7;
  ins.RowSpacing = 8;
  ins.Attributes.Add(Attribute(&d, "NUM", "42", {4, 5, 0}).release());
  // The records go into the skeleton's ENTITIES section.
  std::string records;
  {
    TCaptureWriter cw;
    cw.SetHandSeed(skeleton.Seed + 1);
    ins.WriteDXF(cw);
    for (const auto& [code, value] : cw.Written) {
      const std::string c = std::to_string(code);
      records += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
    }
  }
  const std::string dxf = velmo::test::SpliceIntoSkeleton(skeleton, records, skeleton.Seed + 10);
  ASSERT_FALSE(dxf.empty());
  const auto path = dir / "insert.dxf";
  velmo::test::WriteFileText(path, dxf);
  const std::string script = velmo::test::EzdxfReadAndAuditPython() +
                             "i = doc.modelspace().query('INSERT')[0]\n"
                             "print('name', i.dxf.name)\n"
                             "print('scale', i.dxf.xscale, i.dxf.yscale, i.dxf.rotation)\n"
                             "print('grid', i.dxf.column_count, i.dxf.row_count, i.dxf.column_spacing, "
                             "i.dxf.row_spacing)\n"
                             "a = i.attribs[0]\n"
                             "print('attrib', a.dxf.tag, a.dxf.text, a.dxf.height)\n";
  ASSERT_TRUE(velmo::test::RunPython(dir, "read.py", script, path.string(), log)) << log;
  EXPECT_EQ(velmo::test::LinesStartingWith(log, "audit").size(), 0u) << log;
  EXPECT_EQ(velmo::test::ValueAfter(log, "name"), "DOOR") << log;
  EXPECT_NE(log.find("scale 2.0 3.0 30.0"), std::string::npos) << log;
  EXPECT_NE(log.find("grid 2 3 7.0 8.0"), std::string::npos) << log;
  EXPECT_NE(log.find("attrib NUM 42 1.0"), std::string::npos) << log;
}

}  // namespace
