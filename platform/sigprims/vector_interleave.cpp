// Between per-channel arrays and interleaved frames, and pairing two float arrays as complex values.
// Two channels, the common case, take the vector paths; other counts go element by element.
#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {
namespace {

constexpr int Stereo = 2;

template <class T>
SigStatus CheckChannels(const T* const* planes, int channels) {
  if (channels < 1) return SigSizeErr;
  for (int c = 0; c < channels; ++c) {
    if (!planes[c]) return SigNullPtrErr;
  }
  return SigNoErr;
}

template <class T>
void InterleaveScalar(const T* const* src, int channels, int begin, int len, T* dst) {
  for (int i = begin; i < len; ++i) {
    for (int c = 0; c < channels; ++c) dst[i * channels + c] = src[c][i];
  }
}

template <class T>
void DeinterleaveScalar(const T* src, int channels, int begin, int len, T* const* dst) {
  for (int i = begin; i < len; ++i) {
    for (int c = 0; c < channels; ++c) dst[c][i] = src[i * channels + c];
  }
}

// Two planes of 16-bit values into frames, eight frames at a time; returns the frames done.
int InterleaveStereo16(const std::int16_t* left, const std::int16_t* right, int len, std::int16_t* dst) {
  constexpr int Block = 8;
  int i = 0;
  for (; i + Block <= len; i += Block) {
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi16(l, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + Block), _mm_unpackhi_epi16(l, r));
  }
  return i;
}

// Frames of 16-bit values into two planes, eight frames at a time; returns the frames done.
int DeinterleaveStereo16(const std::int16_t* src, int len, std::int16_t* left, std::int16_t* right) {
  constexpr int Block = 8;
  int i = 0;
  for (; i + Block <= len; i += Block) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + Block));
    // Left values sit in the low half of each 32-bit frame, right values in the high half; both
    // are brought down with their sign, so the saturating pack is exact.
    const __m128i l =
        _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    const __m128i r = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(left + i), l);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(right + i), r);
  }
  return i;
}

template <class T>
SigStatus Interleave(const T* const* src, int channels, int len, T* dst) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  if (const SigStatus status = CheckChannels(src, channels); status != SigNoErr) return status;
  int done = 0;
  if (channels == 1) {
    std::memmove(dst, src[0], static_cast<std::size_t>(len) * sizeof(T));
    done = len;
  } else if (channels == Stereo) {
    if constexpr (std::is_same_v<T, float>) {
      ForEachLane(len, [&]<class L>(int i) {
        L::StoreComplex(dst + 2 * i, L::Load(src[0] + i), L::Load(src[1] + i));
      });
      done = len;
    } else {
      done = InterleaveStereo16(src[0], src[1], len, dst);
    }
  }
  InterleaveScalar(src, channels, done, len, dst);
  return SigNoErr;
}

template <class T>
SigStatus Deinterleave(const T* src, int channels, int len, T** dst) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  if (const SigStatus status = CheckChannels(dst, channels); status != SigNoErr) return status;
  int done = 0;
  if (channels == 1) {
    std::memmove(dst[0], src, static_cast<std::size_t>(len) * sizeof(T));
    done = len;
  } else if (channels == Stereo) {
    if constexpr (std::is_same_v<T, float>) {
      ForEachLane(len, [&]<class L>(int i) {
        L re, im;
        L::LoadComplex(src + 2 * i, re, im);
        re.Store(dst[0] + i);
        im.Store(dst[1] + i);
      });
      done = len;
    } else {
      done = DeinterleaveStereo16(src, len, dst[0], dst[1]);
    }
  }
  DeinterleaveScalar(src, channels, done, len, dst);
  return SigNoErr;
}

}  // namespace

SigStatus SIGPRIMS_CALL ippsInterleave_16s(const std::int16_t* const* src, int channels, int len,
                                           std::int16_t* dst) {
  return Interleave(src, channels, len, dst);
}

SigStatus SIGPRIMS_CALL ippsInterleave_32f(const float* const* src, int channels, int len, float* dst) {
  return Interleave(src, channels, len, dst);
}

SigStatus SIGPRIMS_CALL ippsDeinterleave_16s(const std::int16_t* src, int channels, int len,
                                             std::int16_t** dst) {
  return Deinterleave(src, channels, len, dst);
}

SigStatus SIGPRIMS_CALL ippsDeinterleave_32f(const float* src, int channels, int len, float** dst) {
  return Deinterleave(src, channels, len, dst);
}

// Either part may be absent and is then zero; the two sources may be one array.
SigStatus SIGPRIMS_CALL ippsRealToCplx_32f(const float* srcRe, const float* srcIm, SigComplex32* dst,
                                           int len) {
  if (!srcRe && !srcIm) return SigNullPtrErr;
  if (const SigStatus status = CheckArgs(len, dst); status != SigNoErr) return status;
  static_assert(sizeof(SigComplex32) == 2 * sizeof(float));
  float* out = reinterpret_cast<float*>(dst);
  ForEachLane(len, [&]<class L>(int i) {
    const L re = srcRe ? L::Load(srcRe + i) : L::Splat(0.0f);
    const L im = srcIm ? L::Load(srcIm + i) : L::Splat(0.0f);
    L::StoreComplex(out + 2 * i, re, im);
  });
  return SigNoErr;
}

}  // namespace orv::sigprims
