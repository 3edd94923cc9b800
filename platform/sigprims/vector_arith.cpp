// Element-wise sums, products, squares and the lower threshold over float blocks.
#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {
namespace {

// dst[i] = op(a[i], b[i]); dst may be a or b.
template <class Op>
SigStatus Binary(const float* a, const float* b, float* dst, int len, Op op) {
  // A bad status returns before any element is read or written.
  if (const SigStatus status = CheckArgs(len, a, b, dst); status != SigNoErr) return status;
  // Both operands are loaded before the store at the same index, which is what lets dst be an
  // input. A dst that starts partway into an input would instead overwrite values still to be
  // read.
  ForEachLane(len, [&]<class L>(int i) { op(L::Load(a + i), L::Load(b + i)).Store(dst + i); });
  return SigNoErr;
}

// dst[i] = op(src[i], value); dst may be src.
template <class Op>
SigStatus WithConstant(const float* src, float value, float* dst, int len, Op op) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  // The constant is spread over a lane of whatever type L this step uses, so every element meets
  // the same value.
  ForEachLane(len, [&]<class L>(int i) { op(L::Load(src + i), L::Splat(value)).Store(dst + i); });
  return SigNoErr;
}

// The auto parameters let one lambda serve every lane type that ForEachLane hands to the helpers.
constexpr auto Plus = [](auto a, auto b) { return a + b; };
constexpr auto Times = [](auto a, auto b) { return a * b; };

}  // namespace

SigStatus SIGPRIMS_CALL ippsAdd_32f(const float* src1, const float* src2, float* dst, int len) {
  return Binary(src1, src2, dst, len, Plus);
}

SigStatus SIGPRIMS_CALL ippsAdd_32f_I(const float* src, float* srcDst, int len) {
  // srcDst is both the first operand and the destination, relying on the aliasing that Binary
  // allows.
  return Binary(srcDst, src, srcDst, len, Plus);
}

SigStatus SIGPRIMS_CALL ippsAddC_32f_I(float value, float* srcDst, int len) {
  return WithConstant(srcDst, value, srcDst, len, Plus);
}

SigStatus SIGPRIMS_CALL ippsMul_32f(const float* src1, const float* src2, float* dst, int len) {
  return Binary(src1, src2, dst, len, Times);
}

SigStatus SIGPRIMS_CALL ippsMul_32f_I(const float* src, float* srcDst, int len) {
  return Binary(srcDst, src, srcDst, len, Times);
}

SigStatus SIGPRIMS_CALL ippsMulC_32f(const float* src, float value, float* dst, int len) {
  return WithConstant(src, value, dst, len, Times);
}

SigStatus SIGPRIMS_CALL ippsMulC_32f_I(float value, float* srcDst, int len) {
  return WithConstant(srcDst, value, srcDst, len, Times);
}

// The same block is passed as both factors, so squaring needs no loop of its own; dst may again be
// src.
SigStatus SIGPRIMS_CALL ippsSqr_32f(const float* src, float* dst, int len) {
  return Binary(src, src, dst, len, Times);
}

SigStatus SIGPRIMS_CALL ippsThreshold_LT_32f_I(float* srcDst, int len, float level) {
  // Taking the larger of level and element raises only what lies below the level: with level 0.5,
  // 0.2 becomes 0.5 and 0.7 stays.
  return WithConstant(srcDst, level, srcDst, len, [](auto x, auto floor) { return Max(floor, x); });
}

}  // namespace orv::sigprims
