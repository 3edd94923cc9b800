// The onset envelope: Hann-windowed frames a hop apart, their power spectra compressed by a
// logarithm so that a soft hat counts beside a loud kick, and for each frame the mean rise of the
// compressed spectrum over the frame before. Falls do not count: a note ending is no onset. Bins are
// weighted by 1/frequency, so that each octave counts alike and the many bins of the cymbals do not
// outweigh the few of the kick.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "host/engine/beat_tracker.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

constexpr double HopSeconds = 256.0 / 44100.0;  // about 172 envelope values a second
// The audio is averaged down to about this rate first: onsets show well below 11 kHz, and the
// work no longer grows with the sample rate.
constexpr int AnalysisRate = 22050;
constexpr double WindowSeconds = 512.0 / 22050.0;  // a frame's span, rounded to the nearest 2^k values
// Powers below full scale x 1e-6 (-60 dB) are compressed little, louder ones by the logarithm.
constexpr float CompressionGain = 1e6f;

// log2(x) for x >= 1 within 1e-4: the exponent, and a polynomial over the mantissa.
inline float FastLog2(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const float exponent = static_cast<float>(static_cast<int>(bits >> 23) - 127);
  const float m = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u);
  const float mantissa =
      -1.7417939f + (2.8212026f + (-1.4699568f + (0.44717955f - 0.056570851f * m) * m) * m) * m;
  return exponent + mantissa;
}

// The power of two nearest to N, and at least Least.
int PowerOfTwoNear(double n, int least) {
  int size = 1;
  while (size * 1.5 < n || size < least) size *= 2;
  return size;
}

// Every Step-th frame is analysed; the hop and the window count whole frames of that rate.
int AveragedRate(int sampleRate, int step) { return sampleRate / step; }

}  // namespace

// The transform of one frame length, with the work buffer it asks for.
struct TOnsetEnvelope::TSpectrum {
  explicit TSpectrum(int size) {
    int order = 0;
    while ((1 << order) < size) ++order;
    if (sigprims::ippsFFTInitAlloc_R_32f(&Spec, order, FFTNoDivByAny, SigHintFast) < SigNoErr) Spec = nullptr;
    int bytes = 0;
    if (Spec && sigprims::ippsFFTGetBufSize_R_32f(Spec, &bytes) >= SigNoErr && bytes > 0)
      Work.resize(static_cast<std::size_t>(bytes));
  }
  ~TSpectrum() {
    if (Spec) sigprims::ippsFFTFree_R_32f(Spec);
  }
  TSpectrum(const TSpectrum&) = delete;
  TSpectrum& operator=(const TSpectrum&) = delete;

  bool Forward(const float* src, float* dst) {
    return Spec &&
           sigprims::ippsFFTFwd_RToPack_32f(src, dst, Spec, Work.empty() ? nullptr : Work.data()) >= SigNoErr;
  }

  FFTSpecR32* Spec = nullptr;
  std::vector<std::uint8_t> Work;
};

TOnsetEnvelope::TOnsetEnvelope(int sampleRate)
    : Step_(std::max(1, sampleRate / AnalysisRate)),
      Hop_(std::max(1, static_cast<int>(std::lround(AveragedRate(sampleRate, Step_) * HopSeconds)))),
      Size_(PowerOfTwoNear(AveragedRate(sampleRate, Step_) * WindowSeconds, 2 * Hop_)),
      Rate_(static_cast<double>(sampleRate) / Step_ / Hop_),
      Window_(static_cast<std::size_t>(Size_)),
      Frame_(static_cast<std::size_t>(Size_)),
      Previous_(static_cast<std::size_t>(Size_ / 2 - 1), 0.0f),
      Spectrum_(std::make_unique<TSpectrum>(Size_)) {
  // Silence before the start, so that the first frames see the audio come in as later ones do.
  Input_.assign(static_cast<std::size_t>(Size_ - Hop_), 0.0f);
  Consumed_ = -static_cast<std::int64_t>(Input_.size());
  for (int i = 0; i < Size_; ++i)
    Window_[static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / Size_));
}

TOnsetEnvelope::~TOnsetEnvelope() = default;

// A frame's rise comes from the hop of audio that entered it last.
double TOnsetEnvelope::FrameAt(double position) const { return (position + 0.5) * Hop_ * Step_; }

void TOnsetEnvelope::Add(std::span<const float> mono) {
  const float mean = 1.0f / static_cast<float>(Step_);
  for (const float x : mono) {
    Pending_ += x;
    if (++PendingCount_ == Step_) {
      Input_.push_back(Pending_ * mean);
      Pending_ = 0.0f;
      PendingCount_ = 0;
    }
  }
  std::size_t start = 0;
  const auto size = static_cast<std::size_t>(Size_);
  while (Input_.size() - start >= size) {
    const std::int64_t first = Consumed_ + static_cast<std::int64_t>(start);
    std::erase_if(Joins_, [first](std::int64_t join) { return join <= first; });
    const bool acrossJoin =
        std::any_of(Joins_.begin(), Joins_.end(), [&](std::int64_t join) { return join < first + Size_; });
    std::transform(Input_.begin() + static_cast<std::ptrdiff_t>(start),
                   Input_.begin() + static_cast<std::ptrdiff_t>(start + size), Window_.begin(),
                   Frame_.begin(), [](float x, float w) { return x * w; });
    Analyse(acrossJoin);
    start += static_cast<std::size_t>(Hop_);
  }
  Input_.erase(Input_.begin(), Input_.begin() + static_cast<std::ptrdiff_t>(start));
  Consumed_ += static_cast<std::int64_t>(start);
}

void TOnsetEnvelope::MarkJoin() { Joins_.push_back(Consumed_ + static_cast<std::int64_t>(Input_.size())); }

void TOnsetEnvelope::Analyse(bool acrossJoin) {
  if (acrossJoin || !Spectrum_->Forward(Frame_.data(), Frame_.data())) {
    Values_.push_back(0.0f);
    return;
  }
  // A full-scale sine's peak bin has the power 1.
  const float peak = Size_ / 4.0f;
  const float scale = CompressionGain / (peak * peak);
  const int bins = Size_ / 2 - 1;
  float rise = 0.0f, weights = 0.0f;
  for (int k = 1; k <= bins; ++k) {
    const float re = Frame_[2 * static_cast<std::size_t>(k) - 1],
                im = Frame_[2 * static_cast<std::size_t>(k)];
    const float level = FastLog2(1.0f + scale * (re * re + im * im));
    float& previous = Previous_[static_cast<std::size_t>(k - 1)];
    const float weight = 1.0f / static_cast<float>(k);
    rise += weight * std::max(0.0f, level - previous);
    weights += weight;
    previous = level;
  }
  Values_.push_back(rise / weights);
}

}  // namespace orv
