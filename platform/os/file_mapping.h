// A whole file mapped read-only into memory, so that big audio files can be used in place. The
// mapping belongs to one owner; its view may be read from any thread while the owner keeps it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orv {

class TFileMapping {
 public:
  enum class TOpenResult {
    Mapped,      // the view holds the whole file
    CannotOpen,  // the file does not exist or cannot be read
    CannotMap,   // the file was opened but no view of it could be made (an empty file included)
  };

  TFileMapping() = default;
  TFileMapping(TFileMapping&& other) noexcept { Take(other); }
  TFileMapping& operator=(TFileMapping&& other) noexcept;
  TFileMapping(const TFileMapping&) = delete;
  TFileMapping& operator=(const TFileMapping&) = delete;
  ~TFileMapping() { Close(); }

  // Maps the file at a UTF-8 path for reading, sharing it with other readers. Closes what was mapped
  // before; on failure the object is empty.
  TOpenResult Open(std::string_view fileName);
  // Unmaps the view; the object is empty afterwards.
  void Close() noexcept;

  bool IsMapped() const { return View_ != nullptr; }
  std::span<const std::byte> View() const { return {View_, Size_}; }

 private:
  void Take(TFileMapping& other) noexcept;

  const std::byte* View_ = nullptr;
  std::size_t Size_ = 0;
  void* Handle_ = nullptr;  // the mapping object where the system has one
};

inline TFileMapping& TFileMapping::operator=(TFileMapping&& other) noexcept {
  if (this != &other) {
    Close();
    Take(other);
  }
  return *this;
}

inline void TFileMapping::Take(TFileMapping& other) noexcept {
  View_ = other.View_;
  Size_ = other.Size_;
  Handle_ = other.Handle_;
  other.View_ = nullptr;
  other.Size_ = 0;
  other.Handle_ = nullptr;
}

}  // namespace orv
