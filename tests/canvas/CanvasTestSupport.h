// Helpers of the canvas tests: a fake window host that counts repaint
// requests, an entity that counts its destructions, and snapshot bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasHost.h"
#include "core/DrawObject.h"
#include "core/Stream.h"

namespace velmo::test {

class TFakeHost : public ICanvasHost {
 public:
  int Repaints = 0;
  void RequestRepaint() override { ++Repaints; }
};

// A minimal entity: its vertices, a type name, an optional lock, and a
// counter of destructions that outlives it.
class TCountedEntity : public TDrawObject {
 public:
  explicit TCountedEntity(int* ADestroyed = nullptr, TCADCanvas* AOwner = nullptr)
      : TDrawObject(AOwner), Destroyed(ADestroyed) {}
  TCountedEntity(int* ADestroyed, const TPoint3D& A, const TPoint3D& B) : TDrawObject(nullptr), Destroyed(ADestroyed) {
    AddPoint(A);
    AddPoint(B);
  }
  ~TCountedEntity() override {
    if (Destroyed != nullptr) ++*Destroyed;
  }
  int* Destroyed;
  bool Locked = false;

  void Draw(TCADRenderContext&, const TViewportParams&) override {}
  TDrawObject* Clone() override {
    auto* c = new TCountedEntity(Destroyed, Owner);
    c->Points = Points;
    CopyAttributes(*c);
    return c;
  }
  void GetTypeName(std::string& S) const override { S = "Counted"; }
  bool IsLocked() const override { return Locked; }
};

// The entity's snapshot stream as bytes.
inline std::vector<std::uint8_t> SnapshotBytes(TDrawObject& E) {
  TMemoryStream s;
  E.SaveToStream(s);
  return s.Bytes();
}

// The entity list's items in order.
inline std::vector<TDrawObject*> ListItems(const TCADCanvas& C) { return C.Objects().Items(); }

}  // namespace velmo::test
