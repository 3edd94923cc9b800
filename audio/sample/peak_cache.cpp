// The peak cache: exact scans of the frames, one level per block size, and the peak range of a
// drawing column from whole cached blocks plus exact scans of the partial blocks at its ends.
//
// A frame's value (full scale +-65536) rises with every channel value and Round is monotonic, so the
// extremes of a run are taken over the raw values and scaled once. A float NaN counts as 0, as Round
// makes it.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/base/float_math.h"
#include "audio/base/int_math.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

struct TRawPeaks {
  float Min;
  float Max;
};

// Frame values before scaling: 16-bit mono x, stereo L + R (exact in float); float mono x, stereo
// L + R. Count >= 1.
TRawPeaks ScanInt16Mono(const std::int16_t* v, int count) {
  int i = 0;
  int lo = 32767;
  int hi = -32768;
  if (count >= 8) {
    __m128i vlo = _mm_set1_epi16(32767);
    __m128i vhi = _mm_set1_epi16(-32768);
    for (; i + 8 <= count; i += 8) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
      vlo = _mm_min_epi16(vlo, x);
      vhi = _mm_max_epi16(vhi, x);
    }
    alignas(16) std::int16_t los[8];
    alignas(16) std::int16_t his[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(los), vlo);
    _mm_store_si128(reinterpret_cast<__m128i*>(his), vhi);
    for (int k = 0; k < 8; ++k) {
      lo = Min(lo, los[k]);
      hi = Max(hi, his[k]);
    }
  }
  for (; i < count; ++i) {
    lo = Min(lo, v[i]);
    hi = Max(hi, v[i]);
  }
  return {static_cast<float>(lo), static_cast<float>(hi)};
}

TRawPeaks ReduceFloat(__m128 vlo, __m128 vhi, float lo, float hi) {
  alignas(16) float los[4];
  alignas(16) float his[4];
  _mm_store_ps(los, vlo);
  _mm_store_ps(his, vhi);
  for (int k = 0; k < 4; ++k) {
    lo = std::min(lo, los[k]);
    hi = std::max(hi, his[k]);
  }
  return {lo, hi};
}

TRawPeaks ScanInt16Stereo(const std::int16_t* v, int count) {
  int i = 0;
  float lo = 65536.0f;
  float hi = -65536.0f;
  __m128 vlo = _mm_set1_ps(lo);
  __m128 vhi = _mm_set1_ps(hi);
  const __m128i ones = _mm_set1_epi16(1);
  for (; i + 4 <= count; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2 * i));
    const __m128 sums = _mm_cvtepi32_ps(_mm_madd_epi16(x, ones));  // L + R of four frames
    vlo = _mm_min_ps(vlo, sums);
    vhi = _mm_max_ps(vhi, sums);
  }
  for (; i < count; ++i) {
    const float s = static_cast<float>(v[2 * i] + v[2 * i + 1]);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return ReduceFloat(vlo, vhi, lo, hi);
}

// NaN lanes become 0.
__m128 Ordered(__m128 x) { return _mm_and_ps(x, _mm_cmpord_ps(x, x)); }
float Ordered(float x) { return x == x ? x : 0.0f; }

TRawPeaks ScanFloatMono(const float* v, int count) {
  int i = 0;
  float lo = INFINITY;
  float hi = -INFINITY;
  __m128 vlo = _mm_set1_ps(lo);
  __m128 vhi = _mm_set1_ps(hi);
  for (; i + 4 <= count; i += 4) {
    const __m128 x = Ordered(_mm_loadu_ps(v + i));
    vlo = _mm_min_ps(vlo, x);
    vhi = _mm_max_ps(vhi, x);
  }
  for (; i < count; ++i) {
    const float x = Ordered(v[i]);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return ReduceFloat(vlo, vhi, lo, hi);
}

TRawPeaks ScanFloatStereo(const float* v, int count) {
  int i = 0;
  float lo = INFINITY;
  float hi = -INFINITY;
  __m128 vlo = _mm_set1_ps(lo);
  __m128 vhi = _mm_set1_ps(hi);
  for (; i + 4 <= count; i += 4) {
    const __m128 a = _mm_loadu_ps(v + 2 * i);
    const __m128 b = _mm_loadu_ps(v + 2 * i + 4);
    const __m128 lefts = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 rights = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 sums = Ordered(_mm_add_ps(lefts, rights));
    vlo = _mm_min_ps(vlo, sums);
    vhi = _mm_max_ps(vhi, sums);
  }
  for (; i < count; ++i) {
    const float s = Ordered(v[2 * i] + v[2 * i + 1]);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return ReduceFloat(vlo, vhi, lo, hi);
}

}  // namespace

void TWAVSample::ScanPeaks(int first, int count, TWAVMinMax& minMax) const {
  if (first < 0) {
    count += first;
    first = 0;
  }
  count = Min(count, Length_ - first);
  if (count < 1) return;
  const std::byte* p = FramePtr(first);
  const std::byte* last = FramePtr(first + count - 1);
  TRawPeaks raw;
  double scale;
  float lastRaw;
  if (Format_ == sfInt16) {
    const auto* v = reinterpret_cast<const std::int16_t*>(p);
    const auto* l = reinterpret_cast<const std::int16_t*>(last);
    raw = NumChans_ == 1 ? ScanInt16Mono(v, count) : ScanInt16Stereo(v, count);
    scale = NumChans_ == 1 ? 2.0 : 1.0;
    lastRaw = NumChans_ == 1 ? l[0] : static_cast<float>(l[0] + l[1]);
  } else {
    const auto* v = reinterpret_cast<const float*>(p);
    const auto* l = reinterpret_cast<const float*>(last);
    raw = NumChans_ == 1 ? ScanFloatMono(v, count) : ScanFloatStereo(v, count);
    scale = NumChans_ == 1 ? 65536.0 : 32768.0;
    lastRaw = Ordered(NumChans_ == 1 ? l[0] : l[0] + l[1]);
  }
  minMax.Min = Min(minMax.Min, Round(raw.Min * scale));
  minMax.Max = Max(minMax.Max, Round(raw.Max * scale));
  minMax.Last = Round(lastRaw * scale);
}

void ScanMipMapPeaks(const TWAVMipMap& level, int first, int count, TWAVMinMax& minMax) {
  const std::span<const TWAVPeakPair> pairs =
      level.Data().subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
  // Signed bytes are flipped to unsigned ones for the byte minimum and maximum of SSE2; even bytes
  // hold minimums, odd ones maximums.
  int lo = 127;
  int hi = -128;
  std::size_t i = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pairs.data());
  if (pairs.size() >= 8) {
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i vlo = _mm_set1_epi8(static_cast<char>(0xFF));
    __m128i vhi = _mm_setzero_si128();
    for (; i + 8 <= pairs.size(); i += 8) {
      const __m128i x = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i)), flip);
      vlo = _mm_min_epu8(vlo, x);
      vhi = _mm_max_epu8(vhi, x);
    }
    alignas(16) std::uint8_t los[16];
    alignas(16) std::uint8_t his[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(los), vlo);
    _mm_store_si128(reinterpret_cast<__m128i*>(his), vhi);
    for (int k = 0; k < 16; k += 2) {
      lo = Min(lo, los[k] - 128);
      hi = Max(hi, his[k + 1] - 128);
    }
  }
  for (; i < pairs.size(); ++i) {
    lo = Min(lo, pairs[i].Min);
    hi = Max(hi, pairs[i].Max);
  }
  if (pairs.empty()) return;
  minMax.Min = Min(minMax.Min, lo * PeakPairScale);
  minMax.Max = Max(minMax.Max, hi * PeakPairScale);
  minMax.Last = static_cast<int>((static_cast<std::int64_t>(minMax.Min) + minMax.Max) >> 1);
}

void TWAVSample::ExtendMipMap(TWAVMipMap& level) const {
  const int b = level.BlockSize_;
  const int blocks = static_cast<int>((static_cast<std::int64_t>(Length_) + b - 1) / b);
  level.Pairs_.reserve(static_cast<std::size_t>(blocks));
  for (int k = level.Count(); k < blocks; ++k) {
    TWAVMinMax block;
    const std::int64_t start = static_cast<std::int64_t>(k) * b;
    ScanPeaks(static_cast<int>(start), static_cast<int>(std::min<std::int64_t>(b, Length_ - start)), block);
    const auto pairValue = [](int value) {
      return static_cast<std::int8_t>(Clamp(value / PeakPairScale, -128, 127));
    };
    level.Pairs_.push_back({pairValue(block.Min), pairValue(block.Max)});
  }
}

const TWAVMipMap* TWAVSample::GetMipMap(int blockSize) {
  if (blockSize < 1) return nullptr;
  auto it = std::find_if(MipMaps_.begin(), MipMaps_.end(),
                         [blockSize](const auto& level) { return level->BlockSize_ == blockSize; });
  if (it == MipMaps_.end()) {
    MipMaps_.push_back(std::make_unique<TWAVMipMap>(blockSize));
    it = MipMaps_.end() - 1;
  }
  ExtendMipMap(**it);  // a new level, or one an append left short
  return it->get();
}

void TWAVSample::GetPeakRange(int first, int count, const TWAVMipMap* level, TWAVMinMax& minMax) const {
  if (first < 0) {
    count += first;
    first = 0;
  }
  count = Min(count, Length_ - first);
  if (count < 1) return;
  if (!level) {
    ScanPeaks(first, count, minMax);
    return;
  }
  const std::int64_t b = level->BlockSize();
  const std::int64_t end = static_cast<std::int64_t>(first) + count;
  const std::int64_t firstBlock = (first + b - 1) / b;
  const std::int64_t boundary = std::min(firstBlock * b, end);
  if (boundary > first) ScanPeaks(first, static_cast<int>(boundary - first), minMax);
  const std::int64_t lastBlock = std::min<std::int64_t>(end / b, level->Count());
  if (lastBlock > firstBlock) {
    ScanMipMapPeaks(*level, static_cast<int>(firstBlock), static_cast<int>(lastBlock - firstBlock), minMax);
  }
  const std::int64_t tail = std::max(lastBlock * b, boundary);
  if (end > tail) ScanPeaks(static_cast<int>(tail), static_cast<int>(end - tail), minMax);
}

void TWAVSample::FreeMipMaps() { MipMaps_.clear(); }

void TWAVSample::FramesChanged(int first) {
  // The levels themselves stay, so that a drawing's level survives an append.
  for (const auto& level : MipMaps_) {
    const std::size_t keep = static_cast<std::size_t>(Max(first, 0) / level->BlockSize_);
    if (keep < level->Pairs_.size()) level->Pairs_.resize(keep);
  }
}

}  // namespace orv
