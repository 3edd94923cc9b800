// Byte copies and clears over raw buffers, and freeing a block from std::malloc. Any thread may call
// them on memory it owns.
#pragma once

#include <cstdlib>

namespace orv {

// Copies Count bytes from Source to Dest; nothing for Count <= 0. Overlapping ranges copy as if
// through a temporary buffer.
void CopyMem(const void* Source, void* Dest, int Count);
// Sets Count bytes to zero; nothing for Count <= 0.
void ZeroMem(void* Dest, int Count);

// Frees a block from std::malloc (when P is not null) and sets P to null.
template <class T>
void FreeMemAndNil(T*& P) {
  std::free(P);
  P = nullptr;
}

}  // namespace orv
