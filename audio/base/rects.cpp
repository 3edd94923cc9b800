#include "audio/base/rects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {
namespace {

// The gap of V to the span Lo..Hi: negative before it, positive after it, 0 within. In 64 bits, as
// the gap between two 32-bit coordinates may not fit 32.
std::int64_t Gap(int V, int Lo, int Hi) {
  if (V < Lo) return static_cast<std::int64_t>(V) - Lo;
  if (V > Hi) return static_cast<std::int64_t>(V) - Hi;
  return 0;
}

// Two's complement addition, as the coordinates wrap.
std::int32_t Wrap(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

// An empty rectangle adds nothing to a union; the union of two empty ones is all zero.
TRect Union(const TRect& A, const TRect& B) {
  if (RectIsEmpty(A)) return RectIsEmpty(B) ? TRect{} : B;
  if (RectIsEmpty(B)) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

}  // namespace

float RectDistance(int X, int Y, const TRect& R) {
  const double dx = static_cast<double>(Gap(X, R.Left, R.Right));
  const double dy = static_cast<double>(Gap(Y, R.Top, R.Bottom));
  if (dy == 0) return static_cast<float>(std::fabs(dx));
  if (dx == 0) return static_cast<float>(std::fabs(dy));
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

bool RectsOverlap(const TRect& A, const TRect& B) {
  return A.Left < B.Right && A.Right > B.Left && A.Top < B.Bottom && A.Bottom > B.Top;
}

bool RectChangeArea(TRect& Dest, const TRect& R1, const TRect& R2) {
  Dest = Union(R1, R2);
  const bool sameLeft = R1.Left == R2.Left, sameRight = R1.Right == R2.Right;
  const bool sameTop = R1.Top == R2.Top, sameBottom = R1.Bottom == R2.Bottom;
  if (sameTop && sameBottom) {
    if (sameLeft) {
      Dest.Left = std::min(R1.Right, R2.Right);
      return true;
    }
    if (sameRight) {
      Dest.Right = std::max(R1.Left, R2.Left);
      return true;
    }
  } else if (sameLeft && sameRight) {
    if (sameTop) {
      Dest.Top = std::min(R1.Bottom, R2.Bottom);
      return true;
    }
    if (sameBottom) {
      Dest.Bottom = std::max(R1.Top, R2.Top);
      return true;
    }
  }
  return false;
}

void RectOffset(TRect& R, int DX, int DY) {
  R = {Wrap(R.Left, DX), Wrap(R.Top, DY), Wrap(R.Right, DX), Wrap(R.Bottom, DY)};
}

void RectInflate(TRect& R, int DX, int DY) {
  const std::int32_t minusDX = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(DX));
  const std::int32_t minusDY = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(DY));
  R = {Wrap(R.Left, minusDX), Wrap(R.Top, minusDY), Wrap(R.Right, DX), Wrap(R.Bottom, DY)};
}

bool RectIsEmpty(const TRect& R) { return R.Left >= R.Right || R.Top >= R.Bottom; }

}  // namespace orv
