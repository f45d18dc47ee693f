#include <gtest/gtest.h>

#include <cmath>

#include "core/ObjectList.h"
#include "core/Stream.h"
#include "support/TempDir.h"

TEST(MemoryStream, TypedValuesAreLittleEndian) {
  TMemoryStream s;
  s.WriteInt32(0x01020304);
  s.WriteInt16(-2);
  s.WriteDouble(1.0);  // IEEE 754: 3FF0000000000000
  s.WriteByte(0xAB);
  const std::vector<std::uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0,    0,
                                              0,    0,    0,    0,    0xF0, 0x3F, 0xAB};
  EXPECT_EQ(s.Bytes(), expected);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt32(), 0x01020304);
  EXPECT_EQ(s.ReadInt16(), -2);
  EXPECT_EQ(s.ReadDouble(), 1.0);
  EXPECT_EQ(s.ReadByte(), 0xAB);
}

TEST(MemoryStream, ShortReadRaises) {
  TMemoryStream s(std::string("\x01\x02\x03", 3));
  EXPECT_THROW(s.ReadInt32(), EReadError);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt16(), 0x0201);
  EXPECT_THROW(s.ReadInt16(), EReadError);
}

TEST(MemoryStream, WritePastEndGrowsAndSeekClamps) {
  TMemoryStream s;
  s.SetPosition(4);
  s.WriteByte(7);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Bytes()[4], 7);
  EXPECT_EQ(s.Seek(-100, TSeekOrigin::soCurrent), 0);
}

TEST(FileStream, RoundTripAndMissingFile) {
  velmo::test::TempDir dir;
  const std::string path = (dir / "a.bin").string();
  {
    TFileStream f(path, TFileStream::fmCreate);
    f.WriteDouble(-2.5);
    f.WriteString("xyz");
    f.Sync();
  }
  TFileStream f(path, TFileStream::fmOpenRead);
  EXPECT_EQ(f.Size(), 11);
  EXPECT_EQ(f.ReadDouble(), -2.5);
  char buf[3];
  f.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "xyz");
  EXPECT_THROW(f.ReadByte(), EReadError);
  EXPECT_THROW(TFileStream((dir / "missing").string(), TFileStream::fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.Path().string(), TFileStream::fmOpenRead), EFOpenError);
}

namespace {
struct Counted {
  explicit Counted(int* live) : live_(live) { ++*live_; }
  ~Counted() { --*live_; }
  int* live_;
};
}  // namespace

TEST(ObjectList, OwningListFreesAndExtractDoesNot) {
  int live = 0;
  auto* keep = new Counted(&live);
  {
    TFPGObjectList<Counted> list(true);
    list.Add(new Counted(&live));
    list.Add(keep);
    list.Add(new Counted(&live));
    EXPECT_EQ(live, 3);
    list.Delete(0);
    EXPECT_EQ(live, 2);
    EXPECT_EQ(list.Extract(keep), keep);
    EXPECT_EQ(list.Extract(keep), nullptr);  // absent: nil and unchanged
    EXPECT_EQ(list.Count(), 1);
  }
  EXPECT_EQ(live, 1);  // the extracted item survived the list
  delete keep;
  EXPECT_EQ(live, 0);
}

TEST(ObjectList, ReferenceListNeverFrees) {
  int live = 0;
  Counted a(&live), b(&live);
  {
    TFPGObjectList<Counted> refs(false);
    refs.Add(&a);
    refs.Add(&b);
    refs.Add(&a);
    EXPECT_EQ(refs.IndexOf(&a), 0);
    refs.Delete(0);
    refs.Clear();
  }
  EXPECT_EQ(live, 2);
}

TEST(ObjectList, IndexErrorsNameTheIndex) {
  TFPGObjectList<int> list(false);
  int x = 1;
  list.Add(&x);
  try {
    list.Get(3);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index (3) out of bounds");
  }
  EXPECT_THROW(list.Insert(5, &x), EListError);
  EXPECT_NO_THROW(list.Insert(1, &x));
}
