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

// Two accumulators per extreme keep the minimum and maximum chains from waiting on each other.
struct TLanes {
  __m128 Lo0 = _mm_set1_ps(INFINITY), Lo1 = _mm_set1_ps(INFINITY);
  __m128 Hi0 = _mm_set1_ps(-INFINITY), Hi1 = _mm_set1_ps(-INFINITY);

  void Add0(__m128 x) {
    Lo0 = _mm_min_ps(Lo0, x);
    Hi0 = _mm_max_ps(Hi0, x);
  }
  void Add1(__m128 x) {
    Lo1 = _mm_min_ps(Lo1, x);
    Hi1 = _mm_max_ps(Hi1, x);
  }
  TRawPeaks Reduce(float lo, float hi) const {
    __m128 l = _mm_min_ps(Lo0, Lo1);
    __m128 h = _mm_max_ps(Hi0, Hi1);
    l = _mm_min_ps(l, _mm_shuffle_ps(l, l, _MM_SHUFFLE(1, 0, 3, 2)));
    h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 0, 3, 2)));
    l = _mm_min_ss(l, _mm_shuffle_ps(l, l, _MM_SHUFFLE(2, 3, 0, 1)));
    h = _mm_max_ss(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(2, 3, 0, 1)));
    return {std::min(lo, _mm_cvtss_f32(l)), std::max(hi, _mm_cvtss_f32(h))};
  }
};

// Frame values before scaling: 16-bit mono x, stereo L + R (exact in float); float mono x, stereo
// L + R. Count >= 1.
TRawPeaks ScanInt16Mono(const std::byte* data, int count) {
  const auto* v = reinterpret_cast<const std::int16_t*>(data);
  int i = 0;
  int lo = 32767;
  int hi = -32768;
  if (count >= 16) {
    __m128i lo0 = _mm_set1_epi16(32767), lo1 = lo0;
    __m128i hi0 = _mm_set1_epi16(-32768), hi1 = hi0;
    for (; i + 16 <= count; i += 16) {
      const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
      const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 8));
      lo0 = _mm_min_epi16(lo0, x0);
      hi0 = _mm_max_epi16(hi0, x0);
      lo1 = _mm_min_epi16(lo1, x1);
      hi1 = _mm_max_epi16(hi1, x1);
    }
    alignas(16) std::int16_t los[8];
    alignas(16) std::int16_t his[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(los), _mm_min_epi16(lo0, lo1));
    _mm_store_si128(reinterpret_cast<__m128i*>(his), _mm_max_epi16(hi0, hi1));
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

TRawPeaks ScanInt16Stereo(const std::byte* data, int count) {
  const auto* v = reinterpret_cast<const std::int16_t*>(data);
  const __m128i ones = _mm_set1_epi16(1);
  const auto sums = [&](int frame) {  // L + R of four frames
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2 * frame));
    return _mm_cvtepi32_ps(_mm_madd_epi16(x, ones));
  };
  TLanes lanes;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    lanes.Add0(sums(i));
    lanes.Add1(sums(i + 4));
  }
  float lo = INFINITY;
  float hi = -INFINITY;
  for (; i < count; ++i) {
    const float s = static_cast<float>(v[2 * i] + v[2 * i + 1]);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return lanes.Reduce(lo, hi);
}

// NaN lanes become 0.
__m128 Ordered(__m128 x) { return _mm_and_ps(x, _mm_cmpord_ps(x, x)); }
float Ordered(float x) { return x == x ? x : 0.0f; }

TRawPeaks ScanFloatMono(const std::byte* data, int count) {
  const auto* v = reinterpret_cast<const float*>(data);
  TLanes lanes;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    lanes.Add0(Ordered(_mm_loadu_ps(v + i)));
    lanes.Add1(Ordered(_mm_loadu_ps(v + i + 4)));
  }
  float lo = INFINITY;
  float hi = -INFINITY;
  for (; i < count; ++i) {
    const float x = Ordered(v[i]);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return lanes.Reduce(lo, hi);
}

TRawPeaks ScanFloatStereo(const std::byte* data, int count) {
  const auto* v = reinterpret_cast<const float*>(data);
  const auto sums = [&](int frame) {  // L + R of four frames
    const __m128 a = _mm_loadu_ps(v + 2 * frame);
    const __m128 b = _mm_loadu_ps(v + 2 * frame + 4);
    const __m128 lefts = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 rights = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    return Ordered(_mm_add_ps(lefts, rights));
  };
  TLanes lanes;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    lanes.Add0(sums(i));
    lanes.Add1(sums(i + 4));
  }
  float lo = INFINITY;
  float hi = -INFINITY;
  for (; i < count; ++i) {
    const float s = Ordered(v[2 * i] + v[2 * i + 1]);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return lanes.Reduce(lo, hi);
}

using TScanRaw = TRawPeaks (*)(const std::byte* data, int count);

// The scan of a sample's layout and the factor that puts its raw values on the +-65536 scale.
struct TScanner {
  TScanRaw Scan;
  double Scale;
};

TScanner ScannerFor(TSampleFormat format, int numChans) {
  if (format == sfInt16) return numChans == 1 ? TScanner{ScanInt16Mono, 2.0} : TScanner{ScanInt16Stereo, 1.0};
  return numChans == 1 ? TScanner{ScanFloatMono, 65536.0} : TScanner{ScanFloatStereo, 32768.0};
}

float LastRaw(const std::byte* frame, TSampleFormat format, int numChans) {
  if (format == sfInt16) {
    const auto* v = reinterpret_cast<const std::int16_t*>(frame);
    return numChans == 1 ? v[0] : static_cast<float>(v[0] + v[1]);
  }
  const auto* v = reinterpret_cast<const float*>(frame);
  return Ordered(numChans == 1 ? v[0] : v[0] + v[1]);
}

std::int8_t PairValue(int value) { return static_cast<std::int8_t>(Clamp(value / PeakPairScale, -128, 127)); }

}  // namespace

void TWAVSample::ScanPeaks(int first, int count, TWAVMinMax& minMax) const {
  if (first < 0) {
    count += first;
    first = 0;
  }
  count = Min(count, Length_ - first);
  if (count < 1) return;
  const TScanner scanner = ScannerFor(Format_, NumChans_);
  const TRawPeaks raw = scanner.Scan(FramePtr(first), count);
  const double scale = scanner.Scale;
  const float lastRaw = LastRaw(FramePtr(first + count - 1), Format_, NumChans_);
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

namespace {

// Blocks From..Blocks - 1 of a level, with the scan inlined: most blocks are short, so the work
// around each scan counts. 16-bit extremes are whole numbers and need no rounding.
template <TRawPeaks (*Scan)(const std::byte*, int), bool Integral>
void BuildPairs(const TWAVSample& sample, int blockSize, int from, std::span<TWAVPeakPair> pairs,
                double scale) {
  const std::int64_t length = sample.Length();
  for (std::size_t k = static_cast<std::size_t>(from); k < pairs.size(); ++k) {
    const std::int64_t start = static_cast<std::int64_t>(k) * blockSize;
    const TRawPeaks raw = Scan(sample.FramePtr(static_cast<int>(start)),
                               static_cast<int>(std::min<std::int64_t>(blockSize, length - start)));
    if constexpr (Integral) {
      const int factor = static_cast<int>(scale);
      pairs[k] = {PairValue(static_cast<int>(raw.Min) * factor),
                  PairValue(static_cast<int>(raw.Max) * factor)};
    } else {
      pairs[k] = {PairValue(Round(raw.Min * scale)), PairValue(Round(raw.Max * scale))};
    }
  }
}

// Whole 16-bit blocks four at a time: each block's extremes stay in lanes (as exact floats) and the
// four are reduced, scaled, divided and clamped together, which halves the work around the scans.
template <int Channels>
void Int16BlockLanes(const std::int16_t* v, int frames, __m128& lo, __m128& hi) {
  if constexpr (Channels == 2) {
    const __m128i ones = _mm_set1_epi16(1);
    const auto sums = [&](int frame) {
      return _mm_cvtepi32_ps(
          _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2 * frame)), ones));
    };
    TLanes lanes;
    for (int i = 0; i < frames; i += 8) {
      lanes.Add0(sums(i));
      lanes.Add1(sums(i + 4));
    }
    lo = _mm_min_ps(lanes.Lo0, lanes.Lo1);
    hi = _mm_max_ps(lanes.Hi0, lanes.Hi1);
  } else {
    __m128i lo0 = _mm_set1_epi16(32767), lo1 = lo0;
    __m128i hi0 = _mm_set1_epi16(-32768), hi1 = hi0;
    for (int i = 0; i < frames; i += 16) {
      const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
      const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 8));
      lo0 = _mm_min_epi16(lo0, x0);
      hi0 = _mm_max_epi16(hi0, x0);
      lo1 = _mm_min_epi16(lo1, x1);
      hi1 = _mm_max_epi16(hi1, x1);
    }
    __m128i l = _mm_min_epi16(lo0, lo1);
    __m128i h = _mm_max_epi16(hi0, hi1);
    l = _mm_min_epi16(l, _mm_srli_si128(l, 8));
    h = _mm_max_epi16(h, _mm_srli_si128(h, 8));
    lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(l, l), 16));
    hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(h, h), 16));
  }
}

// The minimum (maximum) of all lanes of each of A, B, C and D, in that order.
__m128 MinAcross(__m128 a, __m128 b, __m128 c, __m128 d) {
  const __m128 ab = _mm_min_ps(_mm_unpacklo_ps(a, b), _mm_unpackhi_ps(a, b));
  const __m128 cd = _mm_min_ps(_mm_unpacklo_ps(c, d), _mm_unpackhi_ps(c, d));
  return _mm_min_ps(_mm_movelh_ps(ab, cd), _mm_movehl_ps(cd, ab));
}

__m128 MaxAcross(__m128 a, __m128 b, __m128 c, __m128 d) {
  const __m128 ab = _mm_max_ps(_mm_unpacklo_ps(a, b), _mm_unpackhi_ps(a, b));
  const __m128 cd = _mm_max_ps(_mm_unpacklo_ps(c, d), _mm_unpackhi_ps(c, d));
  return _mm_max_ps(_mm_movelh_ps(ab, cd), _mm_movehl_ps(cd, ab));
}

// Value div 512, truncated toward zero, of whole numbers held as floats.
__m128i PairDivide(__m128 values, int shift) {
  const __m128i x = _mm_slli_epi32(_mm_cvttps_epi32(values), shift);
  const __m128i bias = _mm_srli_epi32(_mm_srai_epi32(x, 31), 23);  // 511 for negative values
  return _mm_srai_epi32(_mm_add_epi32(x, bias), 9);
}
static_assert(PeakPairScale == 1 << 9);

template <int Channels>
std::size_t BuildInt16PairsByFour(const TWAVSample& sample, int blockSize, std::size_t from,
                                  std::span<TWAVPeakPair> pairs) {
  constexpr int Step = Channels == 2 ? 8 : 16;
  if (blockSize % Step != 0) return from;
  const std::size_t whole = static_cast<std::size_t>(sample.Length() / blockSize);
  std::size_t k = from;
  for (; k + 4 <= whole; k += 4) {
    __m128 lo[4], hi[4];
    for (int j = 0; j < 4; ++j) {
      const auto* v =
          reinterpret_cast<const std::int16_t*>(sample.FramePtr(static_cast<int>((k + j) * blockSize)));
      Int16BlockLanes<Channels>(v, blockSize, lo[j], hi[j]);
    }
    const int shift = Channels == 2 ? 0 : 1;  // mono values count twice
    const __m128i q16 = _mm_packs_epi32(PairDivide(MinAcross(lo[0], lo[1], lo[2], lo[3]), shift),
                                        PairDivide(MaxAcross(hi[0], hi[1], hi[2], hi[3]), shift));
    const __m128i interleaved = _mm_unpacklo_epi16(q16, _mm_srli_si128(q16, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&pairs[k]), _mm_packs_epi16(interleaved, interleaved));
  }
  return k;
}
static_assert(sizeof(TWAVPeakPair) == 2);

// 16-bit stereo blocks four at a time in half values h = floor((L + R) / 2), which fit 16-bit lanes
// and need a third fewer vector operations than exact sums. The pair of an extreme s is s div 512,
// and with h alone that is h div 256, except where a negative h is a multiple of 256: there s may be
// 2h or 2h + 1, which fall on two sides of a pair boundary, and the block is scanned exactly.
void StereoHalfLanes(const std::int16_t* v, int frames, __m128i& lo, __m128i& hi) {
  const __m128i ones = _mm_set1_epi16(1);
  const auto halves = [&](int frame) {  // h of eight frames
    const __m128i a = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2 * frame)), ones);
    const __m128i b =
        _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2 * frame + 8)), ones);
    return _mm_packs_epi32(_mm_srai_epi32(a, 1), _mm_srai_epi32(b, 1));
  };
  __m128i lo0 = _mm_set1_epi16(32767), lo1 = lo0;
  __m128i hi0 = _mm_set1_epi16(-32768), hi1 = hi0;
  for (int i = 0; i < frames; i += 16) {
    const __m128i h0 = halves(i);
    const __m128i h1 = halves(i + 8);
    lo0 = _mm_min_epi16(lo0, h0);
    hi0 = _mm_max_epi16(hi0, h0);
    lo1 = _mm_min_epi16(lo1, h1);
    hi1 = _mm_max_epi16(hi1, h1);
  }
  lo = _mm_min_epi16(lo0, lo1);
  hi = _mm_max_epi16(hi0, hi1);
}

// The minimum (maximum) of the eight 16-bit lanes of each of A, B, C and D, in lanes 0 to 3.
template <__m128i (*Pick)(__m128i, __m128i)>
__m128i Across16(__m128i a, __m128i b, __m128i c, __m128i d) {
  const __m128i ab = Pick(_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b));
  const __m128i cd = Pick(_mm_unpacklo_epi16(c, d), _mm_unpackhi_epi16(c, d));
  const __m128i abcd = Pick(_mm_unpacklo_epi32(ab, cd), _mm_unpackhi_epi32(ab, cd));
  return Pick(abcd, _mm_srli_si128(abcd, 8));
}

__m128i Min16(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
__m128i Max16(__m128i a, __m128i b) { return _mm_max_epi16(a, b); }

std::size_t BuildStereoHalfPairsByFour(const TWAVSample& sample, int blockSize, std::size_t from,
                                       std::span<TWAVPeakPair> pairs) {
  if (blockSize % 16 != 0) return from;
  const std::size_t whole = static_cast<std::size_t>(sample.Length() / blockSize);
  const __m128i low8 = _mm_set1_epi16(0xFF);
  std::size_t k = from;
  for (; k + 4 <= whole; k += 4) {
    __m128i lo[4], hi[4];
    for (int j = 0; j < 4; ++j) {
      const auto* v =
          reinterpret_cast<const std::int16_t*>(sample.FramePtr(static_cast<int>((k + j) * blockSize)));
      StereoHalfLanes(v, blockSize, lo[j], hi[j]);
    }
    const __m128i mins = Across16<Min16>(lo[0], lo[1], lo[2], lo[3]);
    const __m128i maxs = Across16<Max16>(hi[0], hi[1], hi[2], hi[3]);
    // h div 256 toward zero: negative values are biased by 255 first.
    const auto divide = [](__m128i h) {
      return _mm_srai_epi16(_mm_add_epi16(h, _mm_srli_epi16(_mm_srai_epi16(h, 15), 8)), 8);
    };
    const auto boundary = [&](__m128i h) {  // negative multiples of 256
      return _mm_and_si128(_mm_cmplt_epi16(h, _mm_setzero_si128()),
                           _mm_cmpeq_epi16(_mm_and_si128(h, low8), _mm_setzero_si128()));
    };
    const __m128i interleaved = _mm_unpacklo_epi16(divide(mins), divide(maxs));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&pairs[k]), _mm_packs_epi16(interleaved, interleaved));
    const int unsure = _mm_movemask_epi8(_mm_or_si128(boundary(mins), boundary(maxs))) & 0xFF;
    for (int j = 0; j < 4; ++j) {
      if (!(unsure & (3 << (2 * j)))) continue;
      const TRawPeaks raw =
          ScanInt16Stereo(sample.FramePtr(static_cast<int>((k + j) * blockSize)), blockSize);
      pairs[k + j] = {PairValue(static_cast<int>(raw.Min)), PairValue(static_cast<int>(raw.Max))};
    }
  }
  return k;
}

}  // namespace

void TWAVSample::ExtendMipMap(TWAVMipMap& level) const {
  const std::int64_t b = level.BlockSize_;
  const int blocks = static_cast<int>((Length_ + b - 1) / b);
  const int from = level.Count();
  if (from >= blocks) return;
  level.Pairs_.resize(static_cast<std::size_t>(blocks));
  const std::span<TWAVPeakPair> pairs = level.Pairs_;
  const int size = level.BlockSize_;
  if (Format_ == sfInt16) {
    if (NumChans_ == 1) {
      const auto rest =
          static_cast<int>(BuildInt16PairsByFour<1>(*this, size, static_cast<std::size_t>(from), pairs));
      BuildPairs<ScanInt16Mono, true>(*this, size, rest, pairs, 2.0);
    } else {
      std::size_t rest = BuildStereoHalfPairsByFour(*this, size, static_cast<std::size_t>(from), pairs);
      rest = BuildInt16PairsByFour<2>(*this, size, rest, pairs);
      BuildPairs<ScanInt16Stereo, true>(*this, size, static_cast<int>(rest), pairs, 1.0);
    }
  } else if (NumChans_ == 1) {
    BuildPairs<ScanFloatMono, false>(*this, size, from, pairs, 65536.0);
  } else {
    BuildPairs<ScanFloatStereo, false>(*this, size, from, pairs, 32768.0);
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
