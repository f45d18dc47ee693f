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
  S.WriteDouble(Extra().Thickness);
  StreamWriteString(S, Extra().CustomLinetype);
  std::string name;
  GetName(name);
  StreamWriteString(S, name);
  S.WriteBoolean(Extra().FillVisible);
  S.WriteDouble(Extra().FillAngle);
  S.WriteInt32(Extra().FillColor);
  StreamWriteString(S, Extra().FillPatternName);
  S.WriteDouble(Extra().FillScale);
  S.WriteInt32(Extra().FillBgColor);
  S.WriteByte(Extra().FillAlpha);
  S.WriteBoolean(Extra().FillTranspByLayer);
  if (HasAnnoReps()) {
    StoreCurrentAnnoRep();
    StreamWriteString(S, Extra().AnnoReps->ToText());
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
    // The rarely used fields are read into a record of their own; the
    // entity keeps it only when it had one or a value differs from the
    // defaults, so that restoring a plain entity makes no record.
    TExtra read;
    read.Thickness = S.ReadDouble();
    read.CustomLinetype = StreamReadString(S);
    std::string name = StreamReadString(S);
    read.FillVisible = S.ReadBoolean();
    read.FillAngle = S.ReadDouble();
    read.FillColor = S.ReadInt32();
    read.FillPatternName = StreamReadString(S);
    read.FillScale = S.ReadDouble();
    read.FillBgColor = S.ReadInt32();
    read.FillAlpha = S.ReadByte();
    read.FillTranspByLayer = S.ReadBoolean();
    read.AnnoReps = TAnnoReps::FromText(StreamReadString(S));
    const TExtra& none = Extra();
    const bool plain = !Extra_ && read.Thickness == none.Thickness && read.CustomLinetype.empty() &&
                       !read.FillVisible && read.FillAngle == none.FillAngle && read.FillColor == none.FillColor &&
                       read.FillPatternName == none.FillPatternName && read.FillScale == none.FillScale &&
                       read.FillBgColor == none.FillBgColor && read.FillAlpha == none.FillAlpha &&
                       read.FillTranspByLayer == none.FillTranspByLayer && !read.AnnoReps;
    if (!plain) {
      TExtra& e = EditExtra();
      e.Thickness = read.Thickness;
      e.CustomLinetype = std::move(read.CustomLinetype);
      e.FillVisible = read.FillVisible;
      e.FillAngle = read.FillAngle;
      e.FillColor = read.FillColor;
      e.FillPatternName = std::move(read.FillPatternName);
      e.FillScale = read.FillScale;
      e.FillBgColor = read.FillBgColor;
      e.FillAlpha = read.FillAlpha;
      e.FillTranspByLayer = read.FillTranspByLayer;
      e.AnnoReps = std::move(read.AnnoReps);
    }
    // Set only when it changes: an entity without a record keeps none.
    std::string current;
    GetName(current);
    if (current != name) SetName(name);
  } catch (...) {
    // The entity keeps what was read; its bounds still cover its vertices.
    UpdateBounds();
    throw;
  }
  UpdateBounds();
  SyncFromPoints();
}
