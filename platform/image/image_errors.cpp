/*
 * Builds the error text that names a refused bit count.
 */
#include "platform/image/image_errors.h"

namespace orv {

std::string InvalidBitCountText(int BitCount) {
  return "Bitcount in invalid (" + std::to_string(BitCount) + ")";
}

}  // namespace orv
