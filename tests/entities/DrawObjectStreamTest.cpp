// The binary snapshot of entities: exact bytes per class, round trips,
// truncated and hostile streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "DrawObjectTestSupport.h"
#include "core/Stream.h"
#include "entities/CADAnnoScale.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"

using velmo::test::TBytes;
using velmo::test::TTestEntity;

namespace {

// IEEE-754 bit patterns of the doubles used below (sign, exponent, mantissa
// worked out by hand; 0.15 is 1.2 x 2^-3 with mantissa 0x3333333333333
// rounded down).
constexpr std::uint64_t k0 = 0, k0_5 = 0x3FE0000000000000, k1 = 0x3FF0000000000000, k2 = 0x4000000000000000,
                        k3 = 0x4008000000000000, k4 = 0x4010000000000000, k5 = 0x4014000000000000,
                        k6 = 0x4018000000000000, k0_15 = 0x3FC3333333333333, kMinus1_5 = 0xBFF8000000000000;

std::vector<std::uint8_t> Save(TDrawObject& E) {
  TMemoryStream s;
  E.SaveToStream(s);
  return s.Bytes();
}

void Load(TDrawObject& E, const std::vector<std::uint8_t>& Bytes) {
  TMemoryStream s(std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
  E.LoadFromStream(s);
}

// The line (1, 2, 3)-(4, 5, 6) with every snapshot attribute set.
void StyleLine(TCADLine& line) {
  line.Color = 0x0000FF;
  line.LineType = ltDashed;
  line.Lineweight = 50;
  line.LinetypeScale = 2.0;
  line.EditExtra().Thickness = 0.5;
  line.EditExtra().CustomLinetype = "DASHED";
  line.EditExtra().Name = "L1";
}

TEST(DrawObjectStream, LineSnapshotBytesFollowTheLayout) {
  TCADLine line(nullptr, {1, 2, 3}, {4, 5, 6});
  StyleLine(line);
  const std::vector<std::uint8_t> expected =
      TBytes()
          .I32(2)                        // 1 vertex count
          .F64Bits(k1).F64Bits(k2).F64Bits(k3)  // 2 vertex 0
          .F64Bits(k4).F64Bits(k5).F64Bits(k6)  //   vertex 1
          .I32(0x0000FF)                 // 3 Color
          .I32(2)                        // 4 LineType ltDashed
          .I32(50)                       // 5 Lineweight
          .F64Bits(k2)                   // 6 LinetypeScale
          .F64Bits(k0_5)                 // 7 Thickness
          .Str("DASHED")                 // 8 CustomLinetype
          .Str("L1")                     // 9 name
          .U8(0)                         // 10 FillVisible
          .F64Bits(k0)                   // 11 FillAngle
          .I32(0x1000000)                // 12 FillColor ByLayer
          .Str("SOLID")                  // 13 FillPatternName
          .F64Bits(k1)                   // 14 FillScale
          .I32(-1)                       // 15 FillBgColor
          .U8(255)                       // 16 FillAlpha
          .U8(1)                         // 17 FillTranspByLayer
          .I32(0)                        // 18 no annotative representations
          .Data;
  EXPECT_EQ(Save(line), expected);
}

TEST(DrawObjectStream, PointSnapshotWritesItsMarkerAfterTheBase) {
  TCADPoint point(nullptr, {-1.5, 0, 2});
  const std::vector<std::uint8_t> expected = TBytes()
                                                 .I32(1)
                                                 .F64Bits(kMinus1_5).F64Bits(k0).F64Bits(k2)
                                                 .I32(0x1000000)  // ByLayer
                                                 .I32(0)          // ltByLayer
                                                 .I32(-1)         // ByLayer lineweight
                                                 .F64Bits(k1)
                                                 .F64Bits(k0)
                                                 .Str("")
                                                 .Str("")
                                                 .U8(0)
                                                 .F64Bits(k0)
                                                 .I32(0x1000000)
                                                 .Str("SOLID")
                                                 .F64Bits(k1)
                                                 .I32(-1)
                                                 .U8(255)
                                                 .U8(1)
                                                 .I32(0)
                                                 .F64Bits(k0_15)  // MarkerSize
                                                 .I32(6)          // MarkerStyle psCrossCircle
                                                 .Data;
  EXPECT_EQ(Save(point), expected);
}

TEST(DrawObjectStream, LineRoundTripRestoresEveryStoredField) {
  TCADLine line(nullptr, {1, 2, 3}, {4, 5, 6});
  StyleLine(line);
  line.EditExtra().FillVisible = true;
  line.EditExtra().FillAngle = 30.0;
  line.EditExtra().FillColor = 0x00FF00;
  line.EditExtra().FillPatternName = "ANSI31";
  line.EditExtra().FillScale = 4.0;
  line.EditExtra().FillBgColor = 0x112233;
  line.EditExtra().FillAlpha = 128;
  line.EditExtra().FillTranspByLayer = false;
  const auto bytes = Save(line);
  // Undo: the saved state read back into the same, since changed, entity.
  line.Move({10, 0, 0});
  line.AddPoint({9, 9, 9});
  line.Color = 0;
  line.EditExtra().CustomLinetype.clear();
  line.EditExtra().FillPatternName = "X";
  Load(line, bytes);
  EXPECT_EQ(Save(line), bytes);
  EXPECT_EQ(line.PointCount(), 2);
  EXPECT_EQ(line.GetEndPoint(), (TPoint3D{4, 5, 6}));
  EXPECT_EQ(line.Bounds, (TBoundingBox{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(line.Extra().CustomLinetype, "DASHED");
  EXPECT_EQ(line.Extra().FillAlpha, 128);
  // And into a fresh line made by the virtual constructor.
  TCADLine fresh(nullptr);
  Load(fresh, bytes);
  EXPECT_EQ(Save(fresh), bytes);
}

TEST(DrawObjectStream, PointRoundTripKeepsItsMarker) {
  TCADPoint point(nullptr, {1, 1, 0});
  point.MarkerSize = -5.0;
  point.MarkerStyle = psXTriangle;
  const auto bytes = Save(point);
  point.MarkerSize = 0.15;
  point.MarkerStyle = psCrossCircle;
  Load(point, bytes);
  EXPECT_EQ(point.MarkerSize, -5.0);
  EXPECT_EQ(point.MarkerStyle, psXTriangle);
}

TEST(DrawObjectStream, EmptyEntityWritesCountZeroAndEmptiesOnRead) {
  TCADLine empty(nullptr);
  const auto bytes = Save(empty);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4), TBytes().I32(0).Data);
  // The colour follows the count directly: no vertex bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 8), TBytes().I32(0x1000000).Data);
  TCADLine full(nullptr, {1, 1, 1}, {2, 2, 2});
  Load(full, bytes);
  EXPECT_EQ(full.PointCount(), 0);
  EXPECT_TRUE(BoxIsEmpty(full.Bounds));
}

TEST(DrawObjectStream, NegativeVertexCountReadsAsNone) {
  TCADLine line(nullptr, {1, 1, 1}, {2, 2, 2});
  auto bytes = Save(line);
  // Replace the count 2 and the 48 vertex bytes by a count of -5.
  std::vector<std::uint8_t> patched = TBytes().I32(-5).Data;
  patched.insert(patched.end(), bytes.begin() + 4 + 48, bytes.end());
  Load(line, patched);
  EXPECT_EQ(line.PointCount(), 0);
}

TEST(DrawObjectStream, TruncatedStreamRaisesAtEveryOffset) {
  struct Case {
    const char* Name;
    std::unique_ptr<TDrawObject> (*Make)();
  } cases[] = {
      {"line",
       [] {
         auto l = std::make_unique<TCADLine>(nullptr, TPoint3D{1, 2, 3}, TPoint3D{4, 5, 6});
         l->EditExtra().CustomLinetype = "DASHED";
         l->EditExtra().Name = "name";
         l->MakeAnnotative("1:1", 1.0);
         return std::unique_ptr<TDrawObject>(std::move(l));
       }},
      {"point", [] { return std::unique_ptr<TDrawObject>(std::make_unique<TCADPoint>(nullptr, TPoint3D{1, 2, 3})); }},
  };
  for (const Case& c : cases) {
    auto src = c.Make();
    const auto bytes = Save(*src);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      auto dst = c.Make();
      const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_THROW(Load(*dst, cut), EReadError) << c.Name << " cut at " << n << " of " << bytes.size();
    }
    auto dst = c.Make();
    EXPECT_NO_THROW(Load(*dst, bytes)) << c.Name;
  }
}

TEST(DrawObjectStream, HostileCountsRaiseBeforeAllocating) {
  // A vertex count of 2^31 - 1 with 8 bytes behind it.
  {
    TCADLine line(nullptr);
    const auto bytes = TBytes().I32(0x7FFFFFFF).F64Bits(k1).Data;
    EXPECT_THROW(Load(line, bytes), EReadError);
  }
  // A custom linetype length of 2^31 - 1 with little behind it.
  {
    TCADLine line(nullptr);
    const auto bytes = TBytes().I32(0).I32(0).I32(0).I32(-1).F64Bits(k1).F64Bits(k0).I32(0x7FFFFFFF).I32(7).Data;
    EXPECT_THROW(Load(line, bytes), EReadError);
  }
  // The shared helpers alone.
  {
    TMemoryStream s;
    s.WriteInt32(1000);
    s.WriteInt32(0);
    s.SetPosition(0);
    EXPECT_THROW(StreamReadString(s), EReadError);
    s.SetPosition(0);
    EXPECT_THROW(StreamReadPoints(s), EReadError);
  }
}

TEST(DrawObjectStream, StringAndPointHelpers) {
  TMemoryStream s;
  StreamWriteString(s, "");
  StreamWriteString(s, "h\xC3\xA9llo");
  StreamWritePoints(s, {{1, 2, 3}});
  StreamWritePoints(s, {});
  EXPECT_EQ(s.Size(), 4 + 4 + 6 + 4 + 24 + 4);
  s.SetPosition(0);
  EXPECT_EQ(StreamReadString(s), "");
  EXPECT_EQ(StreamReadString(s), "h\xC3\xA9llo");
  EXPECT_EQ(StreamReadPoints(s), (TPoint3DArray{{1, 2, 3}}));
  EXPECT_TRUE(StreamReadPoints(s).empty());
}

TEST(DrawObjectStream, AnnotativeRepresentationsRoundTrip) {
  TCADLine line(nullptr, {0, 0, 0}, {1, 0, 0});
  line.MakeAnnotative("1:1", 1.0);
  line.AddAnnoScale("1:50 ;|%", 50.0);
  line.SetAnnoRepIndex(1);
  line.Move({5, 0, 0});  // the current state must be stored before writing
  const auto bytes = Save(line);
  TCADLine copy(nullptr);
  Load(copy, bytes);
  ASSERT_TRUE(copy.HasAnnoReps());
  EXPECT_EQ(copy.Extra().AnnoReps->Count(), 2);
  EXPECT_EQ(copy.Extra().AnnoReps->Current, 1);
  EXPECT_EQ(copy.Extra().AnnoReps->GetRep(1).ScaleName, "1:50 ;|%");
  EXPECT_EQ(copy.Extra().AnnoReps->GetRep(1).Position, (TPoint3D{5, 0, 0}));
  EXPECT_EQ(copy.Extra().AnnoReps->ToText(), line.Extra().AnnoReps->ToText());
  // A non-annotative snapshot read into an annotative entity drops the list.
  TCADLine plain(nullptr, {0, 0, 0}, {1, 0, 0});
  Load(copy, Save(plain));
  EXPECT_EQ(copy.Extra().AnnoReps, nullptr);
}

TEST(DrawObjectStream, NameGoesThroughGetNameAndSetName) {
  // An entity that keeps its name elsewhere restores it through SetName.
  class TNamed : public TTestEntity {
   public:
    std::string Stored;
    void GetName(std::string& S) const override { S = Stored; }
    void SetName(std::string_view S) override { Stored = "[" + std::string(S) + "]"; }
  };
  TNamed a;
  a.Stored = "abc";
  TNamed b;
  Load(b, Save(a));
  EXPECT_EQ(b.Stored, "[abc]");
  EXPECT_EQ(b.Extra().Name, "");
}

}  // namespace
