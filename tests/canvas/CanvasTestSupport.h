// Helpers of the canvas tests: a fake window host with a fixed client size
// and a settable clock that counts repaint requests, an entity that counts
// its destructions, and snapshot bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasHost.h"
#include "core/Stream.h"
#include "entities/DrawObject.h"

namespace velmo::test {

class TFakeHost : public ICanvasHost {
 public:
  TFakeHost() = default;
  TFakeHost(int AWidth, int AHeight) : Width(AWidth), Height(AHeight) {}
  int Repaints = 0;
  int Width = 800;
  int Height = 600;
  std::int64_t Now = 0;  // the clock, milliseconds; tests move it
  TCursorShape Cursor = crDefault;
  void RequestRepaint() override { ++Repaints; }
  int ClientWidth() const override { return Width; }
  int ClientHeight() const override { return Height; }
  std::int64_t TickCount() const override { return Now; }
  void SetCursor(TCursorShape Shape) override { Cursor = Shape; }
};

// A minimal entity: its vertices, a type name, an optional lock, and a
// counter of destructions that outlives it.
class TCountedEntity : public TDrawObject {
 public:
  explicit TCountedEntity(int* ADestroyed = nullptr, IEntityOwner* AOwner = nullptr)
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
  std::unique_ptr<TDrawObject> Clone() override {
    auto c = std::make_unique<TCountedEntity>(Destroyed, Owner);
    c->Points = Points;
    CopyAttributes(*c);
    return c;
  }
  void GetTypeName(std::string& S) const override { S = "Counted"; }
  bool IsLocked() const override { return Locked; }
};

// Hands Entity to the drawing C (AddObject) and returns it for the test's
// further use; C owns it.
template <class T>
T* AddTo(TCADCanvas& C, std::unique_ptr<T> Entity) {
  T* e = Entity.get();
  C.AddObject(std::move(Entity));
  return e;
}

// The entity's snapshot stream as bytes.
inline std::vector<std::uint8_t> SnapshotBytes(TDrawObject& E) {
  TMemoryStream s;
  E.SaveToStream(s);
  return s.Bytes();
}

// The canvas without rulers, showing the window (0, 0) - (client width,
// client height) at one pixel per drawing unit: drawing point (x, y) is
// pixel (x, height - y).
inline void ShowPixelWindow(TCADCanvas& C) {
  C.SetRulerVisible(false);
  C.SetViewWindow(0, C.ClientWidth(), 0, C.ClientHeight());
}

// The entity list's items in order.
inline std::vector<TDrawObject*> ListItems(const TCADCanvas& C) { return C.Objects().Items(); }

}  // namespace velmo::test
