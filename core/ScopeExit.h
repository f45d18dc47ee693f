// Scope-exit helpers: the one way the tree puts a temporary change back.
//
//   velmo::TRestoreValue keep(Canvas.PickAdd, 2);   // PickAdd is 2 until the scope ends
//   velmo::TScopeExit done([&] { Painting = false; });
//
// Both act in their destructor, so the value comes back on every way out of
// the scope: a return, a break, or an exception passing through. They are
// neither copied nor moved, so the action runs exactly once, where the
// object was declared. Several of them in one scope act in the reverse order
// of their declarations, as destructors do; where a site needs its restores
// in one fixed order, one TScopeExit holding all of them says so.
//
// The action must not throw: it runs in a destructor, possibly while an
// exception is already on its way out.
#pragma once

#include <type_traits>
#include <utility>

namespace velmo {

// Runs Action when the scope ends.
template <class F>
class [[nodiscard]] TScopeExit {
 public:
  explicit TScopeExit(F Action) noexcept(std::is_nothrow_move_constructible_v<F>) : Action_(std::move(Action)) {}
  ~TScopeExit() { Action_(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F Action_;
};

template <class F>
TScopeExit(F) -> TScopeExit<F>;

// Saves a variable and writes the saved value back when the scope ends; the
// second constructor also gives the variable a value for the scope.
template <class T>
class [[nodiscard]] TRestoreValue {
 public:
  explicit TRestoreValue(T& Variable) : Variable_(Variable), Saved_(Variable) {}
  template <class U>
  TRestoreValue(T& Variable, U&& Value) : Variable_(Variable), Saved_(Variable) {
    Variable_ = std::forward<U>(Value);
  }
  ~TRestoreValue() { Variable_ = std::move(Saved_); }
  TRestoreValue(const TRestoreValue&) = delete;
  TRestoreValue& operator=(const TRestoreValue&) = delete;

  // The value the variable had when the scope began, and will have again.
  const T& Saved() const { return Saved_; }

 private:
  T& Variable_;
  T Saved_;
};

}  // namespace velmo
