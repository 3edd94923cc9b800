// The waveform: min/max columns from the data or the peak cache, and a line through resampled values.
// Positions are 12-bit fixed point (4096 to the pixel). Values far outside the picture, infinite ones
// included, are held just outside the clip before they become positions, so they draw clipped.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/base/float_math.h"
#include "audio/dsp/kernels.h"
#include "platform/image/antialias.h"
#include "ui/scopes/scope_drawing.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

constexpr int HalfPixel = FixedOne / 2;
constexpr int QuarterPixel = FixedOne / 4;
// How far outside the clip a position may lie: enough for a line's slope to stay right up to the edge.
constexpr double OutsideMargin = 4.0 * FixedOne;
// Farther than any picture reaches, and still exact in the arithmetic.
constexpr double FarOutside = 1e15;

// Narrows an image's clip rectangle for a while.
class TClipScope {
 public:
  TClipScope(TDIB& DIB, const TRect& Rect) : DIB_(DIB), Saved_(DIB.ClipRect) {
    TRect& r = DIB.ClipRect;
    r = TRect{std::max(r.Left, Rect.Left), std::max(r.Top, Rect.Top), std::min(r.Right, Rect.Right),
              std::min(r.Bottom, Rect.Bottom)};
  }
  ~TClipScope() { DIB_.ClipRect = Saved_; }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  TDIB& DIB_;
  TRect Saved_;
};

bool Usable(double V) { return std::isfinite(V); }

// Vertical positions: Centre - Value x Scale, held within the clip's margin once worked out.
class TYAxis {
 public:
  TYAxis(const TRect& Clip, double Centre, double ValueScale)
      : Low_(Clip.Top * double{FixedOne} - OutsideMargin),
        High_(Clip.Bottom * double{FixedOne} + OutsideMargin),
        Centre_(std::nearbyint(std::clamp(Centre * FixedOne, -FarOutside, FarOutside))),
        Scale_(ValueScale) {}
  int operator()(double Value) const {
    double offset = Value * Scale_;
    if (offset != offset) offset = 0;  // a value that is not a number draws as silence
    offset = static_cast<double>(scope::RoundToEven(std::clamp(offset, -FarOutside, FarOutside)));
    return static_cast<int>(std::clamp(Centre_ - offset, Low_, High_));
  }

 private:
  double Low_, High_, Centre_, Scale_;
};

}  // namespace

void THQWAVScope::DrawToDIB(TDIB& DIB, const TRect& Rect, std::uint32_t Color) {
  const int width = Rect.Right - Rect.Left;
  if (!Sample_ || width <= 0) return;
  // Columns past the end would otherwise paint silence beside the rectangle.
  const TClipScope clip(DIB, Rect);
  const double framesPerPixel = static_cast<double>(Sample_->Length()) / width;
  if (DisplayMode_ == ScopeSpectrogram) {
    DrawSpectrogram(DIB, Rect.Left, framesPerPixel, Rect.Top, Rect.Bottom - Rect.Top);
  } else {
    const int h = (Rect.Bottom - Rect.Top) / 2;
    DrawPeakWave(DIB, Rect.Left, framesPerPixel, Rect.Top + h, h, Color);
  }
}

void THQWAVScope::DrawPeakWave(TDIB& DIB, int X, double FramesPerPixel, double Centre, double Scale,
                               std::uint32_t Color) {
  if (!Sample_ || Sample_->Length() <= 0) return;
  if (!Usable(FramesPerPixel) || FramesPerPixel < 0 || !Usable(Centre) || !Usable(Scale)) return;
  const TRect clip = scope::DrawableClip(DIB);
  if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
  const int length = Sample_->Length();
  const double spp = FramesPerPixel / 2;  // frames per half pixel
  const TWAVMipMap* level = nullptr;
  // The mip map is used from a quarter beyond its block size, in whole frames.
  const int peaksFrom = PeakBlockSize * 5 / 4;
  if (std::nearbyint(spp) >= peaksFrom && PeakBlockSize >= 1) level = Sample_->GetMipMap(PeakBlockSize);
  const TYAxis y(clip, Centre, Scale * FixedOne / PeakFullScale);
  const TPixelSurface surface = DIB.Surface();

  // From one pixel left of the clip, so that the first visible column has its line in from the left.
  const int first = std::max(X, clip.Left - 1);
  std::int64_t c = 2 * (std::int64_t{first} - X);
  // Past the end the walk stops, so a position is never needed beyond one frame after it.
  const auto positionAt = [&](std::int64_t column) {
    const double p =
        std::clamp(static_cast<double>(column) * spp - 0.5, 0.0, static_cast<double>(length) + 1);
    return static_cast<int>(scope::RoundToEven(p));
  };
  std::int64_t x = std::int64_t{first} * FixedOne - HalfPixel;
  const std::int64_t right = std::int64_t{clip.Right} * FixedOne;
  int pos = positionAt(c);
  TWAVMinMax peaks;
  Sample_->GetPeakRange(std::min(pos, length - 1), 1, nullptr, peaks);

  while (x < right && pos <= length) {
    const int prevY = y(peaks.Last);
    peaks.Min = peaks.Max = peaks.Last;
    const TWAVMinMax before = peaks;
    ++c;
    int start = pos;
    pos = positionAt(c);
    int count = std::max(pos - start, 1);
    if (start + count > length) {
      count = std::max(length - start, 1);
      start = length - count;
    }
    Sample_->GetPeakRange(start, count, level, peaks);
    const int x0 = static_cast<int>(x);
    x += HalfPixel;
    const int x1 = static_cast<int>(x);
    const bool fell = peaks.Min < before.Min;
    const bool rose = peaks.Max > before.Max;
    if (fell && rose) {
      LineAA(surface, x0, prevY, x1, y(peaks.Last), Color);
      // A stroke over the column's range, shortened by half a pixel at each end once it is long
      // enough, so that a busy column does not look heavier than its peaks.
      int top = y(peaks.Max) + QuarterPixel;
      int bottom = y(peaks.Min) + 3 * QuarterPixel;
      if (top < bottom - FixedOne) top += HalfPixel;
      if (top + FixedOne < bottom) bottom -= HalfPixel;
      LineAA(surface, x1, top, x1, bottom, Color);
    } else {
      LineAA(surface, x0, prevY, x1, y(fell ? peaks.Min : peaks.Max), Color);
    }
  }
}

void THQWAVScope::DrawResampledWave(TDIB& DIB, int X, double FramesPerPixel, double Centre, double Scale,
                                    std::uint32_t Color) {
  if (!Sample_ || Sample_->Length() <= 0) return;
  if (!Usable(FramesPerPixel) || FramesPerPixel <= 0 || !Usable(Centre) || !Usable(Scale)) return;
  const TRect clip = scope::DrawableClip(DIB);
  if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return;
  const int first = std::max(X, clip.Left - 1);
  const std::int64_t offset = std::int64_t{first} - X;
  // From one column left of the first to two past the clip's right edge.
  const int n = clip.Right + 3 - first;
  if (n < 2) return;

  const int channels = Sample_->NumChans();
  Resampled_.assign(static_cast<std::size_t>(n) * channels, 0.0f);
  TResampler& resampler = *Resampler_;
  resampler.SetSource(*Sample_, false, 0, -1, -1, -1);
  resampler.SetBlockSize(n);
  resampler.SetSpeed(FramesPerPixel);
  resampler.Advance(static_cast<double>(offset - 1));
  resampler.Render(Resampled_.data(), n, false);
  if (channels == 2) BlockProcs.StereoToMonoScaled(Resampled_.data(), Resampled_.data(), n, 0.5f);

  const TYAxis y(clip, Centre, Scale * FixedOne);
  const TPixelSurface surface = DIB.Surface();
  int x = (first - 1) * FixedOne;
  int prevY = y(Resampled_[0]);
  for (int k = 1; k < n; ++k) {
    const int nextY = y(Resampled_[k]);
    LineAA(surface, x, prevY, x + FixedOne, nextY, Color);
    x += FixedOne;
    prevY = nextY;
  }
}

}  // namespace orv
