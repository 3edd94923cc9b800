// The two-pole high-pass that the transient detector runs over its work copy: the input minus a
// damped two-pole low-pass of it. The filter record belongs to its caller; the routines allocate
// nothing and run on the calling thread.
#pragma once

#include <span>

namespace orv {

struct THighPass2 {
  float Coef = 0;  // how fast the low-pass follows the input
  float Damp = 0;  // the per-value damping of its band state
  double Low = 0;  // state: the low-passed input
  double Band = 0;
};

// Low := 0; Band := 0.
void ResetHighPass(THighPass2& f);

// Filters Count values from Src into Dst; Src may be Dst. The state stays in extended precision for
// the whole block and is flushed of tiny values when it is stored back.
void RunHighPass(THighPass2& f, const float* src, float* dst, int count);

// As RunHighPass with each filter in turn over the block, the output of one the input of the next,
// with the same result to the bit, but with the stages overlapping: each sweep carries several of
// them, over different parts of the block, so that their recursions run side by side in the
// processor. A chain of several filters runs several times faster than its passes one by one.
void RunHighPassChain(std::span<THighPass2> filters, const float* src, float* dst, int count);

// 0 when |X| <= 2^-24 or X is not a number; X otherwise.
long double FlushTiny(long double x);

}  // namespace orv
