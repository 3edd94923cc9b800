// Moving, zeroing and filling blocks. The C library's moves and fills are already vectorised and
// handle overlap, so the byte-wise work goes to them.
#include <cstring>

#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {
namespace {

// Both pointers share T, so a block is never converted on the way; a null pointer or a length
// below 1 returns before dst is touched.
template <class T>
SigStatus MoveElements(const T* src, T* dst, int len) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  // The check above leaves len at 1 or more, so the cast cannot turn a negative count into a huge
  // one; three doubles move 24 bytes.
  std::memmove(dst, src, static_cast<std::size_t>(len) * sizeof(T));
  return SigNoErr;
}

template <class T>
SigStatus ZeroElements(T* dst, int len) {
  if (const SigStatus status = CheckArgs(len, dst); status != SigNoErr) return status;
  // Zero bytes read as 0.0f, so one byte fill serves floats too; other values need ippsSet_32f.
  std::memset(dst, 0, static_cast<std::size_t>(len) * sizeof(T));
  return SigNoErr;
}

}  // namespace

SigStatus SIGPRIMS_CALL ippsMove_8u(const std::uint8_t* src, std::uint8_t* dst, int len) {
  return MoveElements(src, dst, len);
}

SigStatus SIGPRIMS_CALL ippsMove_32f(const float* src, float* dst, int len) {
  return MoveElements(src, dst, len);
}

SigStatus SIGPRIMS_CALL ippsMove_64f(const double* src, double* dst, int len) {
  return MoveElements(src, dst, len);
}

SigStatus SIGPRIMS_CALL ippsZero_8u(std::uint8_t* dst, int len) { return ZeroElements(dst, len); }

SigStatus SIGPRIMS_CALL ippsZero_32f(float* dst, int len) { return ZeroElements(dst, len); }

SigStatus SIGPRIMS_CALL ippsSet_32f(float value, float* dst, int len) {
  if (const SigStatus status = CheckArgs(len, dst); status != SigNoErr) return status;
  const auto fill = [&]<class L>(int i) { L::Splat(value).Store(dst + i); };
  // With len 6 the kernel stores four floats at 0, then one each at 4 and 5, never past the end.
  ForEachLane(len, fill);
  return SigNoErr;
}

}  // namespace orv::sigprims
