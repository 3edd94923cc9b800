// The scopes as controls: colours, the sample they show, and the paint of a scope that has a parent.
#include "ui/scopes/wav_scope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/base/colors.h"

namespace orv {
namespace {

// Top is included and Bottom is not; both are held to the image. Color must already be in the
// image's byte order.
void FillRows(TDIB& Image, int Top, int Bottom, std::uint32_t Color) {
  for (int y = std::max(Top, 0); y < std::min(Bottom, Image.Height()); ++y)
    for (int x = 0; x < Image.Width(); ++x) Image.SetPixel24(x, y, Color);
}

}  // namespace

TCustomWAVScope::TCustomWAVScope() { SetControlStyle(ControlStyle() | csOpaque); }

// Centre and edge get the same colour, so the fade in RenderWave comes out flat. This also
// overwrites the second channel, so SetLineColor_Right has to come after it.
void TCustomWAVScope::SetLineColor(TColor Value) {
  SetChannelColors(0, Value, Value);
  SetChannelColors(1, Value, Value);
}

void TCustomWAVScope::SetLineColor_Right(TColor Value) { SetChannelColors(1, Value, Value); }

void TCustomWAVScope::SetChannelColors(int Channel, TColor Centre, TColor Edge) {
  LineColors_[Channel & 1][0] = Centre;
  LineColors_[Channel & 1][1] = Edge;
  Invalidate();
}

void TCustomWAVScope::SetSample(TWAVSample* Value) {
  // Only the pointer is compared: new contents in the same sample need their own Invalidate.
  if (Value == Sample_) return;
  Sample_ = Value;
  Invalidate();
}

// A handler in OnPaint replaces the whole paint, background included. Otherwise the picture is
// built off screen and copied in one step, so no half-drawn state shows.
void TCustomWAVScope::Paint() {
  if (OnPaint) {
    OnPaint(*this);
    return;
  }
  if (Width() <= 0 || Height() <= 0) return;
  const TScratchDIB scratch(Width(), Height());
  TDIB* image = scratch.Get();
  if (!image) return;
  // THQWAVScope draws only within this rectangle.
  image->ClipRect = TRect{0, 0, Width(), Height()};
  FillRows(*image, 0, Height(), SwapRB(BackColor));
  const int lanes = Stereo ? 2 : 1;
  for (int lane = 0; lane < lanes; ++lane) {
    // With height 100 the lines lie at 25 and 75 for two lanes, at 50 for one. RenderWave works
    // out its centres by the same formula, and the two must stay alike.
    const int y = (2 * lane + 1) * Height() / (2 * lanes);
    FillRows(*image, y, y + 1, SwapRB(CenterColor));
  }
  RenderWave(*image);
  image->DrawToDC(Canvas().Handle(), 0, 0, TDIBArea{0, 0, Width(), Height()});
}

void TCustomWAVScope::RenderWave(TDIB& Image) {
  if (!Sample_ || Sample_->Length() <= 0 || Image.Width() <= 0) return;
  const TWAVSample& sample = *Sample_;
  const int length = sample.Length();
  const int chans = sample.NumChans();
  const int lanes = Stereo ? 2 : 1;
  // Frame i of a lane: its channel, or both channels' mean where the lane shows a mono mix.
  const auto value = [&](int i, int lane) -> float {
    // Every format but sfInt16 is read as float here.
    const auto at = [&](int c) {
      const std::size_t k = static_cast<std::size_t>(i) * chans + c;
      return sample.Format() == sfInt16 ? sample.Values<std::int16_t>()[k] / 32768.0f
                                        : sample.Values<float>()[k];
    };
    // A mono sample shows the same wave in both lanes.
    if (chans == 1) return at(0);
    return lanes == 2 ? at(lane) : (at(0) + at(1)) * 0.5f;
  };
  for (int lane = 0; lane < lanes; ++lane) {
    const int centre = (2 * lane + 1) * Image.Height() / (2 * lanes);
    // At least 1, as the colour table divides by it.
    const int half = std::max(Image.Height() / (2 * lanes), 1);
    // The colour of each distance from the centre: the centre colour fading into the edge colour.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(half) + 1);
    for (int d = 0; d <= half; ++d)
      rows[static_cast<std::size_t>(d)] =
          SwapRB(BlendColors(ChannelColor(lane, true), ChannelColor(lane, false), d * 256 / half));
    for (int x = 0; x < Image.Width(); ++x) {
      // The product is taken in 64 bits, as column times length can pass the int range. 1000
      // frames over 300 columns give frames 0 to 2, then 3 to 5, without gaps. With fewer frames
      // than columns, last is held at first and neighbouring columns repeat a frame.
      const int first = static_cast<int>(std::int64_t{x} * length / Image.Width());
      const int last = std::max(first, static_cast<int>(std::int64_t{x + 1} * length / Image.Width()) - 1);
      float low = value(first, lane), high = low;
      for (int i = first + 1; i <= last; ++i) {
        const float v = value(i, lane);
        low = std::min(low, v);
        high = std::max(high, v);
      }
      const auto rowOf = [&](float v) {
        return centre - static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * static_cast<float>(half)));
      };
      // The clamp in rowOf keeps the distance from the centre within half, so the index stays
      // inside rows. Full negative scale would land on centre + half, the next lane's first row,
      // so the lane stops one row before it.
      for (int y = std::max(rowOf(high), centre - half); y <= std::min(rowOf(low), centre + half - 1); ++y)
        if (y >= 0 && y < Image.Height())
          Image.SetPixel24(x, y, rows[static_cast<std::size_t>(std::abs(y - centre))]);
    }
  }
}

// The resampler is made once and kept; DrawResampledWave uses it without a check.
THQWAVScope::THQWAVScope() : Resampler_(std::make_unique<TResampler>()) {
  Resampler_->SetQuality(ScopeResamplerQuality);
}

THQWAVScope::~THQWAVScope() = default;

void THQWAVScope::SetDisplayMode(int Mode) {
  if (Mode == DisplayMode_) return;
  DisplayMode_ = Mode;
  Invalidate();
}

void THQWAVScope::RenderWave(TDIB& Image) {
  // Its anti-aliased waveform shows both channels together; channel by channel it draws as any scope.
  if (Stereo) {
    TCustomWAVScope::RenderWave(Image);
    return;
  }
  DrawToDIB(Image, TRect{0, 0, Image.Width(), Image.Height()}, SwapRB(LineColor()));
}

}  // namespace orv
