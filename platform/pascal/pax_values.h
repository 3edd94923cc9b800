// The values that pass between the script machine and its host: the type ids of registrations, the
// machine's value slot, the opaque pointer handle, and typed host routines and variables, whose
// signatures are checked when they are bound. Plain data and templates: any thread may use them, but
// one program runs on one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace orv {

// Type ids of registered routines and variables.
inline constexpr int PaxTypeVoid = 1;
inline constexpr int PaxTypeBoolean = 3;
inline constexpr int PaxTypeString = 5;
inline constexpr int PaxTypeInteger = 7;
inline constexpr int PaxTypeDouble = 8;
inline constexpr int PaxTypePointer = 9;
inline constexpr int PaxTypeSingle = 17;
inline constexpr int PaxTypeExtended = 18;

// The calling-convention id the host registers its routines with.
inline constexpr int PaxCallRegister = 2;

// A pointer as a script sees it: a host object it can hold, compare, pass back and set to nil, but not
// make or change. The host reads it back only as the kind of object it stored.
class TPaxPointer {
 public:
  TPaxPointer() = default;
  template <class T>
  static TPaxPointer To(T* Target) {
    TPaxPointer p;
    p.Target_ = Target;
    p.Kind_ = Target ? &KindTag<std::remove_cv_t<T>> : nullptr;
    return p;
  }
  // The object when it is one of kind T, else null.
  template <class T>
  T* As() const {
    return Kind_ == &KindTag<std::remove_cv_t<T>> ? static_cast<T*>(Target_) : nullptr;
  }
  bool IsNil() const { return Target_ == nullptr; }
  friend bool operator==(const TPaxPointer& A, const TPaxPointer& B) { return A.Target_ == B.Target_; }

 private:
  template <class T>
  static inline const char KindTag = 0;
  void* Target_ = nullptr;
  const void* Kind_ = nullptr;
};

// One slot of the machine: every scalar type lives in one. Booleans are integers 0 and 1; a reference
// (a var parameter, a host variable) is the address of the typed value.
union TPaxValue {
  int I;
  float F;
  double D;
  long double X;
  TPaxPointer P;
  void* R;
  TPaxValue() : X(0) {}
};

// A default value of a registered parameter; monostate means none.
using TPaxVariant = std::variant<std::monostate, bool, int, double, std::string>;

// One parameter or result of a host routine as the machine passes it.
struct TPaxParamType {
  int TypeId = PaxTypeVoid;
  bool ByRef = false;
  friend bool operator==(const TPaxParamType&, const TPaxParamType&) = default;
};

namespace pax_detail {

template <class T>
struct ValueType;
template <>
struct ValueType<int> {
  static constexpr int Id = PaxTypeInteger;
};
template <>
struct ValueType<bool> {
  static constexpr int Id = PaxTypeBoolean;
};
template <>
struct ValueType<float> {
  static constexpr int Id = PaxTypeSingle;
};
template <>
struct ValueType<double> {
  static constexpr int Id = PaxTypeDouble;
};
template <>
struct ValueType<long double> {
  static constexpr int Id = PaxTypeExtended;
};
template <>
struct ValueType<std::string> {
  static constexpr int Id = PaxTypeString;
};
template <>
struct ValueType<TPaxPointer> {
  static constexpr int Id = PaxTypePointer;
};

// How a C++ parameter is passed: T or const T& by value, T& by reference.
template <class A>
struct Param {
  using Value = std::remove_cvref_t<A>;
  static constexpr bool ByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
  // Value strings travel in the string slots, everything else (references included) in value slots.
  static constexpr bool InStrings = !ByRef && std::is_same_v<Value, std::string>;
  static constexpr TPaxParamType Type() { return {ValueType<Value>::Id, ByRef}; }
};

template <class... A>
constexpr int CountStringsBefore(int K) {
  constexpr bool inStrings[] = {Param<A>::InStrings..., false};
  int n = 0;
  for (int i = 0; i < K; ++i) n += inStrings[i];
  return n;
}

template <class A>
decltype(auto) Read(TPaxValue* V, std::string* S, int VIndex, int SIndex) {
  using P = Param<A>;
  using T = typename P::Value;
  if constexpr (P::InStrings) {
    return static_cast<const std::string&>(S[SIndex]);
  } else if constexpr (P::ByRef) {
    return *static_cast<T*>(V[VIndex].R);
  } else if constexpr (std::is_same_v<T, int>) {
    return V[VIndex].I;
  } else if constexpr (std::is_same_v<T, bool>) {
    return V[VIndex].I != 0;
  } else if constexpr (std::is_same_v<T, float>) {
    return V[VIndex].F;
  } else if constexpr (std::is_same_v<T, double>) {
    return V[VIndex].D;
  } else if constexpr (std::is_same_v<T, long double>) {
    return V[VIndex].X;
  } else {
    return V[VIndex].P;
  }
}

template <class R>
void Write(TPaxValue* V, std::string* S, R&& Result) {
  using T = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<T, std::string>) {
    S[0] = std::forward<R>(Result);
  } else if constexpr (std::is_same_v<T, int>) {
    V[0].I = Result;
  } else if constexpr (std::is_same_v<T, bool>) {
    V[0].I = Result ? 1 : 0;
  } else if constexpr (std::is_same_v<T, float>) {
    V[0].F = Result;
  } else if constexpr (std::is_same_v<T, double>) {
    V[0].D = Result;
  } else if constexpr (std::is_same_v<T, long double>) {
    V[0].X = Result;
  } else {
    V[0].P = Result;
  }
}

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};

}  // namespace pax_detail

// A host routine with the types of its parameters and result. The machine calls it with its result
// slot first in each of the two slot rows, then the parameters in order.
class TPaxHostRoutine {
 public:
  using TInvoke = std::function<void(TPaxValue* Values, std::string* Strings)>;

  TPaxHostRoutine() = default;
  // From a function pointer or a lambda (capturing or not) whose parameters are int, bool, float,
  // double, long double, std::string and TPaxPointer, by value or (non-const) reference.
  template <class F>
  explicit TPaxHostRoutine(F Function) {
    using Sig = pax_detail::Signature<std::decay_t<F>>;
    Build(std::move(Function), static_cast<typename Sig::Result*>(nullptr),
          static_cast<typename Sig::Args*>(nullptr));
  }

  const std::vector<TPaxParamType>& Params() const { return Params_; }
  int ResultType() const { return Result_; }
  const TInvoke& Invoke() const { return Invoke_; }
  explicit operator bool() const { return static_cast<bool>(Invoke_); }

 private:
  template <class F, class R, class... A>
  void Build(F Function, R*, std::tuple<A...>*) {
    Params_ = {pax_detail::Param<A>::Type()...};
    if constexpr (std::is_void_v<R>) {
      Result_ = PaxTypeVoid;
    } else {
      Result_ = pax_detail::ValueType<std::remove_cvref_t<R>>::Id;
    }
    Invoke_ = [Function = std::move(Function)](TPaxValue* V, std::string* S) mutable {
      Call<R, A...>(Function, V, S, std::index_sequence_for<A...>{});
    };
  }

  template <class R, class... A, class F, std::size_t... K>
  static void Call(F& Function, TPaxValue* V, std::string* S, std::index_sequence<K...>) {
    constexpr bool stringResult = std::is_same_v<std::remove_cvref_t<R>, std::string>;
    constexpr int vFirst = std::is_void_v<R> || stringResult ? 0 : 1;
    constexpr int sFirst = stringResult ? 1 : 0;
    if constexpr (std::is_void_v<R>) {
      Function(pax_detail::Read<A>(V, S,
                                   vFirst + static_cast<int>(K) - pax_detail::CountStringsBefore<A...>(K),
                                   sFirst + pax_detail::CountStringsBefore<A...>(K))...);
    } else {
      pax_detail::Write(V, S,
                        Function(pax_detail::Read<A>(
                            V, S, vFirst + static_cast<int>(K) - pax_detail::CountStringsBefore<A...>(K),
                            sFirst + pax_detail::CountStringsBefore<A...>(K))...));
    }
  }

  std::vector<TPaxParamType> Params_;
  int Result_ = PaxTypeVoid;
  TInvoke Invoke_;
};

// A host variable: the typed address of the host's value, which the script reads and writes in place.
class TPaxHostVariable {
 public:
  TPaxHostVariable() = default;
  explicit TPaxHostVariable(int* Address) : Address_(Address), TypeId_(PaxTypeInteger) {}
  explicit TPaxHostVariable(float* Address) : Address_(Address), TypeId_(PaxTypeSingle) {}
  explicit TPaxHostVariable(double* Address) : Address_(Address), TypeId_(PaxTypeDouble) {}
  explicit TPaxHostVariable(long double* Address) : Address_(Address), TypeId_(PaxTypeExtended) {}
  explicit TPaxHostVariable(std::string* Address) : Address_(Address), TypeId_(PaxTypeString) {}
  explicit TPaxHostVariable(TPaxPointer* Address) : Address_(Address), TypeId_(PaxTypePointer) {}

  void* Address() const { return Address_; }
  int TypeId() const { return TypeId_; }

 private:
  void* Address_ = nullptr;
  int TypeId_ = PaxTypeVoid;
};

}  // namespace orv
