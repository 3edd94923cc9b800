// The roots of the window layer's objects: `TObject`, the sender that every event passes first, and
// `TComponent`, an object with a `Name` and a `Tag`. Components are neither copied nor moved: windows,
// parents and menus keep their addresses. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// Integers that can carry a pointer or a handle are as wide as a pointer (8 bytes in the 64-bit build).
using NativeInt = std::intptr_t;

class TComponent : public TObject {
 public:
  const std::string& Name() const { return Name_; }
  void SetName(std::string Value) { Name_ = std::move(Value); }
  NativeInt Tag() const { return Tag_; }
  void SetTag(NativeInt Value) { Tag_ = Value; }

 private:
  std::string Name_;
  NativeInt Tag_ = 0;
};

using TNotifyEvent = std::function<void(TObject& Sender)>;

}  // namespace orv
