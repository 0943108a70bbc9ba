#pragma once
// Bound delegates of fixed arity: an object with one of its member functions, or a free function.
//
// FastDelegateN<P1, ..., PN, R> calls a target taking P1..PN and returning R (R defaults to void).
// A delegate is a small value: copying it copies the binding, never the object. It does not own
// the object; whoever binds it keeps the object alive for as long as the delegate may be called.
// Two delegates are equal when they bind the same object with the same function (or the same free
// function), or are both empty. Calling an empty delegate does nothing and returns R's value-
// initialised result.
// Thread safety: a delegate is a plain value; calls run on the caller's thread.

#include <cstring>
#include <type_traits>
#include <utility>

namespace fastdelegate {
namespace detail {

class GenericClass;
using GenericMemberFunction = void (GenericClass::*)();

template <class R, class... Args>
class BoundDelegate {
 public:
  BoundDelegate() = default;

  template <class X, class Y>
  BoundDelegate(Y* object, R (X::*function)(Args...)) {
    bind(object, function);
  }
  template <class X, class Y>
  BoundDelegate(const Y* object, R (X::*function)(Args...) const) {
    bind(object, function);
  }
  BoundDelegate(R (*function)(Args...)) { bind(function); }  // NOLINT: implicit from a function

  template <class X, class Y>
  void bind(Y* object, R (X::*function)(Args...)) {
    store(static_cast<X*>(object), function, &invokeMember<X, R (X::*)(Args...)>);
  }
  template <class X, class Y>
  void bind(const Y* object, R (X::*function)(Args...) const) {
    store(const_cast<X*>(static_cast<const X*>(object)), function,
          &invokeMember<const X, R (X::*)(Args...) const>);
  }
  void bind(R (*function)(Args...)) {
    if (function == nullptr) {
      clear();
      return;
    }
    store(nullptr, function, &invokeFree);
  }

  void clear() { *this = BoundDelegate(); }
  bool empty() const { return stub_ == nullptr; }
  explicit operator bool() const { return !empty(); }
  bool operator!() const { return empty(); }

  R operator()(Args... args) const {
    if (stub_ == nullptr) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R();
    }
    return stub_(*this, std::forward<Args>(args)...);
  }

  bool operator==(const BoundDelegate& other) const {
    return object_ == other.object_ && stub_ == other.stub_ &&
           std::memcmp(target_, other.target_, sizeof(target_)) == 0;
  }
  bool operator!=(const BoundDelegate& other) const { return !(*this == other); }

 private:
  using Stub = R (*)(const BoundDelegate&, Args...);

  template <class Target>
  void store(void* object, Target target, Stub stub) {
    static_assert(sizeof(Target) <= sizeof(GenericMemberFunction),
                  "member function pointer larger than the delegate's storage");
    std::memset(target_, 0, sizeof(target_));
    std::memcpy(target_, &target, sizeof(Target));
    object_ = object;
    stub_ = stub;
  }

  template <class X, class Function>
  static R invokeMember(const BoundDelegate& self, Args... args) {
    Function function;
    std::memcpy(&function, self.target_, sizeof(Function));
    return (static_cast<X*>(self.object_)->*function)(std::forward<Args>(args)...);
  }

  static R invokeFree(const BoundDelegate& self, Args... args) {
    R (*function)(Args...);
    std::memcpy(&function, self.target_, sizeof(function));
    return function(std::forward<Args>(args)...);
  }

  void* object_ = nullptr;
  Stub stub_ = nullptr;
  alignas(GenericMemberFunction) unsigned char target_[sizeof(GenericMemberFunction)] = {};
};

}  // namespace detail

template <class R = void>
using FastDelegate0 = detail::BoundDelegate<R>;
template <class P1, class R = void>
using FastDelegate1 = detail::BoundDelegate<R, P1>;
template <class P1, class P2, class R = void>
using FastDelegate2 = detail::BoundDelegate<R, P1, P2>;
template <class P1, class P2, class P3, class R = void>
using FastDelegate3 = detail::BoundDelegate<R, P1, P2, P3>;
template <class P1, class P2, class P3, class P4, class R = void>
using FastDelegate4 = detail::BoundDelegate<R, P1, P2, P3, P4>;
template <class P1, class P2, class P3, class P4, class P5, class R = void>
using FastDelegate5 = detail::BoundDelegate<R, P1, P2, P3, P4, P5>;
template <class P1, class P2, class P3, class P4, class P5, class P6, class R = void>
using FastDelegate6 = detail::BoundDelegate<R, P1, P2, P3, P4, P5, P6>;
template <class P1, class P2, class P3, class P4, class P5, class P6, class P7, class R = void>
using FastDelegate7 = detail::BoundDelegate<R, P1, P2, P3, P4, P5, P6, P7>;

}  // namespace fastdelegate
