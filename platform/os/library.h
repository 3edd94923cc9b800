// A shared library loaded at run time: open it by path, look up its entries by name, release it when
// the owner goes. Used by the bindings of the outside libraries the system can use when present. A
// `TLibrary` belongs to one owner; opening and releasing happen on the thread that binds.
#pragma once

#include <string_view>

namespace orv {

// What a lookup returns: the caller casts it to the entry's real type.
using TLibraryProc = void (*)();

class TLibrary {
 public:
  TLibrary() = default;
  // Loads the library at a UTF-8 path; an empty object when it cannot be loaded.
  static TLibrary Open(std::string_view path);

  TLibrary(TLibrary&& other) noexcept : Handle_(other.Handle_) { other.Handle_ = nullptr; }
  TLibrary& operator=(TLibrary&& other) noexcept;
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;
  ~TLibrary() { Release(); }

  bool Loaded() const { return Handle_ != nullptr; }
  explicit operator bool() const { return Loaded(); }
  // The operating system's handle of the library; null when none is loaded.
  void* Handle() const { return Handle_; }

  // The library's entry of that name; null when it has none or nothing is loaded.
  TLibraryProc Symbol(const char* name) const;

  // Releases the library now; the object is empty afterwards.
  void Release();

 private:
  explicit TLibrary(void* handle) : Handle_(handle) {}
  void* Handle_ = nullptr;
};

inline TLibrary& TLibrary::operator=(TLibrary&& other) noexcept {
  if (this != &other) {
    Release();
    Handle_ = other.Handle_;
    other.Handle_ = nullptr;
  }
  return *this;
}

}  // namespace orv
