/*
 * Guards the C library's byte routines against negative counts, which the cast to size_t would
 * make huge.
 */
#include "audio/base/memory.h"

#include <cstring>

namespace orv {

void CopyMem(const void* Source, void* Dest, int Count) {
  if (Count > 0) std::memmove(Dest, Source, static_cast<std::size_t>(Count));
}

void ZeroMem(void* Dest, int Count) {
  if (Count > 0) std::memset(Dest, 0, static_cast<std::size_t>(Count));
}

}  // namespace orv
