// A value or the error that stands in its place, never both: what a routine hands back
// when it may fail, instead of an `ok` flag beside an error text. The shape of the standard
// library's expected type, which C++20 does not have: `return value;` or
// `return dos::Failed{error};`, then `if (r) use(*r); else report(r.error());`.
#pragma once
#include <utility>
#include <variant>

namespace dos {

// The error a failing routine returns (converted to the result's error type).
template <typename E>
struct Failed {
  E error;
};
template <typename E>
Failed(E) -> Failed<E>;

template <typename T, typename E>
class Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  template <typename G>
  Result(Failed<G> failed) : v_(std::in_place_index<1>, E(std::move(failed.error))) {}

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  // The value; only when there is one.
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The error; only when there is no value.
  const E& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, E> v_;
};

}  // namespace dos
