// A small concrete entity for the tests of the entity base class: it draws
// its vertices as one polyline, counts the changes of the entities it depends
// on, and keeps an annotative size of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "entities/CADDrawingVars.h"
#include "entities/DrawObject.h"

namespace velmo::test {

// A drawing as its entities see it: only its variables.
struct TTestDrawing : IEntityOwner {
  TCADDrawingVars Vars;
  const TCADDrawingVars* GetDrawingVars() const override { return &Vars; }
};

class TTestEntity : public TDrawObject {
 public:
  explicit TTestEntity(IEntityOwner* AOwner = nullptr) : TDrawObject(AOwner) {}

  int ReferenceChanges = 0;
  std::vector<TDrawObject*> ChangedSources;
  double AnnoSize = 0.0;                         // what GetAnnoSize reports
  bool PickRecording = false;                    // UsesDrawPickCache
  const THatchPatternDef* OwnPattern = nullptr;  // GetPatternDef
  bool ThrowInDraw = false;
  int DrawCalls = 0;

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override {
    ++DrawCalls;
    if (ThrowInDraw) throw std::runtime_error("draw failed");
    if (Points.size() < 2) return;
    const TPoint a = WorldToScreen(Points[0], View);
    RC.MoveTo(a.X, a.Y);
    for (std::size_t i = 1; i < Points.size(); ++i) {
      const TPoint b = WorldToScreen(Points[i], View);
      RC.LineTo(b.X, b.Y);
    }
  }
  std::unique_ptr<TDrawObject> Clone() override {
    auto c = std::make_unique<TTestEntity>(Owner);
    c->Points = Points;
    CopyAttributes(*c);
    return c;
  }
  void GetTypeName(std::string& S) const override { S = "TestEntity"; }
  void OnReferenceChanged(TDrawObject* Source) override {
    ++ReferenceChanges;
    ChangedSources.push_back(Source);
  }
  double GetAnnoSize() override { return AnnoSize; }
  void SetAnnoSize(double Value) override { AnnoSize = Value; }
  bool UsesDrawPickCache() const override { return PickRecording; }
  const THatchPatternDef* GetPatternDef() override { return OwnPattern; }
  bool GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) override {
    Normal = TPoint3D{0.0, 0.0, 1.0};
    Pts = Points;
    return true;
  }
};

// A 2-D view with the world origin at the screen's bottom-left corner:
// Width x Height pixels, Scale pixels per drawing unit, LTSCALE 1.
inline TViewportParams MakeView(double Scale = 1.0, int Width = 1000, int Height = 1000) {
  TViewportParams v;
  v.MinX = 0.0;
  v.MinY = 0.0;
  v.MaxX = Width / Scale;
  v.MaxY = Height / Scale;
  v.ScaleX = Scale;
  v.ScaleY = Scale;
  v.CenterX = v.MaxX / 2.0;
  v.CenterY = v.MaxY / 2.0;
  v.LtScale = 1.0;
  return v;
}

// Little-endian byte builder for expected snapshot bytes.
class TBytes {
 public:
  std::vector<std::uint8_t> Data;
  TBytes& I32(std::int32_t V) {
    const auto u = static_cast<std::uint32_t>(V);
    for (int i = 0; i < 4; ++i) Data.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  // A double from its IEEE-754 bit pattern, written low byte first.
  TBytes& F64Bits(std::uint64_t Bits) {
    for (int i = 0; i < 8; ++i) Data.push_back(static_cast<std::uint8_t>(Bits >> (8 * i)));
    return *this;
  }
  TBytes& U8(std::uint8_t V) {
    Data.push_back(V);
    return *this;
  }
  TBytes& Str(const std::string& S) {
    I32(static_cast<std::int32_t>(S.size()));
    for (char c : S) Data.push_back(static_cast<std::uint8_t>(c));
    return *this;
  }
};

}  // namespace velmo::test
