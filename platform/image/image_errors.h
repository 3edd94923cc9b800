// The errors that making and reading images raise. The window layer's callers catch them as the
// graphic errors they are; nothing here lets one leave the library. Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// A picture whose bytes cannot be read.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An image that cannot be made in the shape asked for.
class EInvalidGraphicOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that ends before what its header promises.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* SInvalidDIB = "DIB is invalid";
inline constexpr const char* SInvalidPixelFormat = "PixelFormat in invalid";
inline constexpr const char* SReadBeyondEnd = "Read beyond end of file";
// "Bitcount in invalid (%d)".
std::string InvalidBitCountText(int BitCount);

}  // namespace orv
