// What command families remember from one run to the next in one drawing:
// LINE's last end point, CIRCLE's last radius and the like.
//
// The canvas keeps these records for as long as the drawing is open. They do
// not live with the command wiring (the registry), because the wiring of a
// drawing is freed whenever another drawing becomes the active one and built
// again when it comes back; nor in globals, because two open drawings must
// not share a last point. A family declares its record in its own folder, as
// a struct derived from TCommandMemory, so the canvas never names a
// command's fields:
//
//   struct TDrawCommandMemory : velmo::TCommandMemory { double LastCircleRadius = 0.0; };
//   Canvas.CommandMemory.Get<TDrawCommandMemory>().LastCircleRadius = R;
#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace velmo {

class TCommandMemory {
 public:
  virtual ~TCommandMemory() = default;
};

// One record of each type, made on first use with its default values.
class TCommandMemories {
 public:
  // The record stays at the same address as long as the store.
  template <class T>
  T& Get() {
    static_assert(std::is_base_of_v<TCommandMemory, T>, "a command family's record derives from TCommandMemory");
    std::unique_ptr<TCommandMemory>& slot = Records_[std::type_index(typeid(T))];
    if (slot == nullptr) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }

 private:
  std::map<std::type_index, std::unique_ptr<TCommandMemory>> Records_;
};

}  // namespace velmo
