// TDrawObject: the binary snapshot that undo records keep of an entity.
//
// Layout (little-endian): vertex count and vertices, colour, linetype,
// lineweight, linetype scale, thickness, custom linetype, name, the fill
// attributes and the annotative representations as text. Strings are a
// 32-bit byte length and the bytes. A subclass with fields of its own writes
// them after the base part and reads them back the same way.
//
// Reading never trusts a count: a vertex count or string length larger than
// the bytes left in the stream raises EReadError before anything is
// allocated, and every read that runs past the end raises EReadError.
#include <cstdint>

#include "core/Stream.h"
#include "entities/CADAnnoScale.h"
#include "entities/DrawObject.h"

namespace {

constexpr std::int64_t kPointBytes = 24;

std::int64_t BytesLeft(TStream& S) {
  const std::int64_t left = S.Size() - S.Position();
  return left > 0 ? left : 0;
}

}  // namespace

void StreamWriteString(TStream& S, std::string_view Str) {
  S.WriteInt32(static_cast<std::int32_t>(Str.size()));
  if (!Str.empty()) S.WriteBuffer(Str.data(), static_cast<std::int64_t>(Str.size()));
}

std::string StreamReadString(TStream& S) {
  const std::int32_t len = S.ReadInt32();
  if (len <= 0) return std::string();
  if (len > BytesLeft(S)) throw EReadError();
  std::string result(static_cast<std::size_t>(len), '\0');
  S.ReadBuffer(result.data(), len);
  return result;
}

void StreamWritePoints(TStream& S, const TPoint3DArray& Pts) {
  S.WriteInt32(static_cast<std::int32_t>(Pts.size()));
  for (const TPoint3D& p : Pts) {
    S.WriteDouble(p.X);
    S.WriteDouble(p.Y);
    S.WriteDouble(p.Z);
  }
}

TPoint3DArray StreamReadPoints(TStream& S) {
  const std::int32_t count = S.ReadInt32();
  TPoint3DArray pts;
  if (count <= 0) return pts;
  if (static_cast<std::int64_t>(count) * kPointBytes > BytesLeft(S)) throw EReadError();
  pts.resize(static_cast<std::size_t>(count));
  for (TPoint3D& p : pts) {
    p.X = S.ReadDouble();
    p.Y = S.ReadDouble();
    p.Z = S.ReadDouble();
  }
  return pts;
}

void TDrawObject::SaveToStream(TStream& S) {
  StreamWritePoints(S, Points);
  S.WriteInt32(Color);
  S.WriteInt32(static_cast<std::int32_t>(LineType));
  S.WriteInt32(Lineweight);
  S.WriteDouble(LinetypeScale);
  S.WriteDouble(Thickness);
  StreamWriteString(S, CustomLinetype);
  std::string name;
  GetName(name);
  StreamWriteString(S, name);
  S.WriteBoolean(FillVisible);
  S.WriteDouble(FillAngle);
  S.WriteInt32(FillColor);
  StreamWriteString(S, FillPatternName);
  S.WriteDouble(FillScale);
  S.WriteInt32(FillBgColor);
  S.WriteByte(FillAlpha);
  S.WriteBoolean(FillTranspByLayer);
  if (HasAnnoReps()) {
    StoreCurrentAnnoRep();
    StreamWriteString(S, AnnoReps->ToText());
  } else {
    StreamWriteString(S, std::string_view());
  }
}

void TDrawObject::LoadFromStream(TStream& S) {
  try {
    Points = StreamReadPoints(S);
    Color = S.ReadInt32();
    LineType = static_cast<TLineType>(S.ReadInt32());
    Lineweight = S.ReadInt32();
    LinetypeScale = S.ReadDouble();
    Thickness = S.ReadDouble();
    CustomLinetype = StreamReadString(S);
    SetName(StreamReadString(S));
    FillVisible = S.ReadBoolean();
    FillAngle = S.ReadDouble();
    FillColor = S.ReadInt32();
    FillPatternName = StreamReadString(S);
    FillScale = S.ReadDouble();
    FillBgColor = S.ReadInt32();
    FillAlpha = S.ReadByte();
    FillTranspByLayer = S.ReadBoolean();
    AnnoReps = TAnnoReps::FromText(StreamReadString(S));
  } catch (...) {
    // The entity keeps what was read; its bounds still cover its vertices.
    UpdateBounds();
    throw;
  }
  UpdateBounds();
  SyncFromPoints();
}
