// The scopes as controls: colours, the sample they show, and the paint of a scope that has a parent.
#include "ui/scopes/wav_scope.h"

#include <algorithm>

#include "audio/base/colors.h"

namespace orv {
namespace {

// The scratch image is shared: every acquire goes back on every path out of the paint.
class TScratchImage {
 public:
  TScratchImage(int Width, int Height) : Image_(AcquireScratchDIB(Width, Height)) {}
  ~TScratchImage() { ReleaseScratchDIB(Image_); }
  TScratchImage(const TScratchImage&) = delete;
  TScratchImage& operator=(const TScratchImage&) = delete;
  TDIB* Get() const { return Image_; }

 private:
  TDIB* Image_;
};

void FillRows(TDIB& Image, int Top, int Bottom, std::uint32_t Color) {
  for (int y = std::max(Top, 0); y < std::min(Bottom, Image.Height()); ++y)
    for (int x = 0; x < Image.Width(); ++x) Image.SetPixel24(x, y, Color);
}

}  // namespace

TCustomWAVScope::TCustomWAVScope() { SetControlStyle(ControlStyle() | csOpaque); }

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
  if (Value == Sample_) return;
  Sample_ = Value;
  Invalidate();
}

void TCustomWAVScope::Paint() {
  if (OnPaint) {
    OnPaint(*this);
    return;
  }
  if (Width() <= 0 || Height() <= 0) return;
  const TScratchImage scratch(Width(), Height());
  TDIB* image = scratch.Get();
  if (!image) return;
  image->ClipRect = TRect{0, 0, Width(), Height()};
  FillRows(*image, 0, Height(), SwapRB(BackColor));
  const int lanes = Stereo ? 2 : 1;
  for (int lane = 0; lane < lanes; ++lane) {
    const int y = (2 * lane + 1) * Height() / (2 * lanes);
    FillRows(*image, y, y + 1, SwapRB(CenterColor));
  }
  RenderWave(*image);
  image->DrawToDC(Canvas().Handle(), 0, 0, TDIBArea{0, 0, Width(), Height()});
}

void TCustomWAVScope::RenderWave(TDIB&) {}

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
  DrawToDIB(Image, TRect{0, 0, Image.Width(), Image.Height()}, SwapRB(LineColor()));
}

}  // namespace orv
