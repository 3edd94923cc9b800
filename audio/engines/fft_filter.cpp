// The filter object, overlap-save convolution and the mix back into the target.
#include "audio/engines/fft_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/base/progress.h"
#include "audio/dsp/kernels.h"
#include "audio/engines/fft_filter_blocks.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

// Every pass yields at least this many frames beyond the impulse's length, however short it is.
constexpr int MinHop = 32768;
// Longer transforms than the shortest one are tried up to this many orders more, and never beyond
// MaxChosenOrder: fewer passes pay for a longer transform only while it stays in the caches' reach.
constexpr int ExtraOrders = 3;
constexpr int MaxChosenOrder = 20;
constexpr int ResampleQuality = 6;

// The transform order for an impulse of L frames that yields Span output frames in the fewest
// operations: a pass costs about N (2 log2 N + 4) per channel, and there are Span / Hop passes.
int ChooseOrder(int impulseFrames, std::int64_t span) {
  const int shortest = FFTOrder(impulseFrames + MinHop);
  const int longest = std::max(shortest, std::min(shortest + ExtraOrders, MaxChosenOrder));
  int best = shortest;
  double bestCost = 0.0;
  for (int order = shortest; order <= longest; ++order) {
    const std::int64_t n = std::int64_t{1} << order;
    const std::int64_t hop = n - impulseFrames + 1;
    const std::int64_t passes = (span + hop - 1) / hop;
    const double cost = static_cast<double>(passes) * static_cast<double>(n) * (2.0 * order + 4.0);
    if (order == shortest || cost < bestCost) best = order, bestCost = cost;
  }
  return best;
}

// Output gets Chans float channels and Frames frames, not zeroed; a block it already has is kept
// where it is large enough, since a filter is often run again over the same range.
bool SizeOutput(TWAVSample& output, int chans, int frames) {
  if (output.NumChans() != chans || output.Format() != sfFloat32) {
    output.FreeData();
    output.SetFormat(static_cast<std::uint8_t>(chans), sfFloat32);
  }
  try {
    if (output.Length() < frames) {
      output.InsertFrames(output.Length(), frames - output.Length(), false);
    } else if (output.Length() > frames) {
      output.DeleteRange(frames, output.Length() - 1, false);
    }
  } catch (const EOutOfMemory&) {
    return false;
  }
  return output.Length() == frames;
}

}  // namespace

TFFTFilter::TFFTFilter() { Reset(); }

TFFTFilter::~TFFTFilter() = default;

void TFFTFilter::Reset() {
  Latency = 0;
  ImpulseStart = 0;
  Dry = 0.0f;
  Wet = 1.0f;
  ImpulseGain = 1.0f;
  AddTail = true;
  ZeroBefore = true;
  ZeroAfter = true;
  MatchLevel = false;
}

bool TFFTFilter::InitFFT(int Order, int Flag) {
  if (FFT.HasSpec() && FFT.Order() == Order && FFT.Kind() == FFTSingle && fftFlag_ == Flag) return true;
  FFT.Init(Order, FFTSingle, SigHintAccurate, Flag);
  FFT.AllocWorkBuffer();
  fftFlag_ = Flag;
  return FFT.HasSpec() && FFT.Order() == Order;
}

void TFFTFilter::Filter(int& First, int& Last) {
  // Without a result no earlier one is left for Mix to use.
  if (!Convolve(First, Last)) Output.FreeData();
}

bool TFFTFilter::Convolve(int& First, int& Last) {
  if (!Target || Impulse.Length() == 0) return false;
  TWAVSample& target = *Target;

  target.MakeWritable();
  const int rate = std::max(target.SampleRate(), Impulse.SampleRate());
  const double ratio = target.SampleRate() > 0 ? static_cast<double>(rate) / target.SampleRate() : 1.0;
  ProgressCaption = "Resampling to " + std::to_string(rate) + "Hz";
  target.ConvertFormat(Impulse.NumChans(), sfFloat32, true, false);
  if (target.SampleRate() > 0 && rate != target.SampleRate()) target.SetSampleRate(rate, ResampleQuality);

  if (ratio != 1.0) {
    First = Round(First * ratio);
    Last = Round(Last * ratio);
  }
  target.ClampRange(First, Last);
  if (target.Length() == 0) return false;

  ProgressCaption = "Filtering...";
  const int impulseFrames = Impulse.Length();
  const std::int64_t a = static_cast<std::int64_t>(First) - Latency;
  const std::int64_t b = static_cast<std::int64_t>(Last) - std::min(Latency, 0);
  const std::int64_t span = b - a + 1;
  if (!InitFFT(ChooseOrder(impulseFrames, span), FFTDivInvByN)) return false;
  const int n = FFT.Size();
  const int hop = n - impulseFrames + 1;

  const int chans = target.NumChans();
  const int impulseChans = Impulse.NumChans();
  TFilterBlocks blocks(n, impulseChans, chans);
  if (!blocks) return false;

  // The impulse spectra, once per call; a mono impulse serves both channels.
  ReadChannels(Impulse, 0, blocks.Spectra(), n);
  for (int c = 0; c < impulseChans; ++c) FFT.Forward(blocks.Spectrum(c), blocks.Spectrum(c));

  const std::int64_t outFrames = (span + hop - 1) / hop * hop;
  if (outFrames * chans > MaxFilterValues || !SizeOutput(Output, chans, static_cast<int>(outFrames)))
    return false;
  Output.SetSampleRate(target.SampleRate(), 0);

  const int outLength = Output.Length();
  for (std::int64_t p64 = a; p64 <= b; p64 += hop) {
    const std::int64_t e = p64 + n - 1;
    ReadChannels(target, p64, blocks.Inputs(), n);
    if (ZeroBefore && First > p64)
      blocks.ZeroInputs(0, static_cast<int>(std::min<std::int64_t>(First - p64, n)));
    if (ZeroAfter && Last < e) {
      const int k = static_cast<int>(std::max<std::int64_t>(Last - p64 + 1, 0));
      blocks.ZeroInputs(k, static_cast<int>(std::min<std::int64_t>(e - Last, n - k)));
    }
    for (int c = 0; c < chans; ++c) {
      float* x = blocks.Input(c);
      FFT.Forward(x, blocks.Work());
      SigPrimsProcs.ippsMulPack_32f(blocks.Work(), blocks.Spectrum(std::min(c, impulseChans - 1)), x, n);
      FFT.Inverse(x, x);
    }
    const int o = static_cast<int>(p64 - a);
    blocks.WriteValid(Output, o, impulseFrames - 1, hop);
    DoProgress(this, o, outLength);
  }
  Output.Changed();
  return true;
}

void TFFTFilter::Mix(int First, int& Last) {
  if (!Target || Output.Length() == 0) return;
  TWAVSample& target = *Target;
  if (target.Length() == 0 || Output.NumChans() != target.NumChans() || target.Format() != sfFloat32) return;
  ProgressMsg(this, "Mixing...", 0, 0);
  target.ClampRange(First, Last);
  // Output may be shorter than the range asked for: only what it holds is mixed.
  const std::int64_t outputEnd =
      std::min<std::int64_t>(static_cast<std::int64_t>(First) + Output.Length() - 1, MaxFilterValues);
  Last = static_cast<int>(std::min<std::int64_t>(Last, outputEnd));

  float gain = Wet;
  if (MatchLevel) {
    const float original = target.GetRMS(First, Last);
    const float wet = Output.GetRMS(0, Last - First);
    if (wet > 0.0f) gain = gain * original / wet;
  } else {
    gain *= ImpulseGain;
  }

  const int rangeEnd = Last;
  // A negative latency moves the wet signal earlier; the tail is never shorter than nothing.
  if (AddTail)
    Last = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(Last) + std::max(Latency, 0), outputEnd));
  if (Last >= target.Length()) target.InsertSilence(target.Length(), Last);

  if (gain != 1.0f) Output.Amplify(0, Last - First, gain);
  const int chans = target.NumChans();
  float* out = Output.WritableValues<float>().data();
  float* dst = target.WritableValues<float>().data() + static_cast<std::ptrdiff_t>(First) * chans;
  const int rangeValues = (rangeEnd - First + 1) * chans;
  if (Dry != 0.0f) BlockProcs.MixAddMono(dst, out, rangeValues, Dry);
  SigPrimsProcs.ippsMove_32f(out, dst, rangeValues);
  if (Last > rangeEnd)
    SigPrimsProcs.ippsAdd_32f_I(out + rangeValues, dst + rangeValues, (Last - rangeEnd) * chans);
  target.FreeMipMaps();
}

}  // namespace orv
