/*
 * Turns the dialog's numbers into one length factor f and one pitch factor p and applies them to a
 * range of the sample or to audio being pasted. StretchSample works through EditOnCopy: it picks
 * the source, brings it to 32-bit float, settles f and p, has BuildResult make the new frames and
 * mixes them into the target range. StretchEngineReady opens the engine with the same block size,
 * channels, rate and method, so a caller can learn beforehand whether StretchSample would stop for
 * want of it.
 */
#include "editor/tools/stretch_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/base/float_math.h"
#include "audio/base/int_math.h"
#include "audio/base/progress.h"
#include "audio/engines/time_stretcher.h"
#include "editor/tools/tool_edit.h"

namespace orv {
namespace {

// The wheels alone keep f / p within about 0.029 to 34 (time 1/4..4, pitch up to 2^(1300 / 1200) *
// 4 = 8.48), so these limits matter for a typed length or a selection to be filled.
constexpr double ResampleMinFactor = 0.01;
constexpr double ResampleMaxFactor = 100.0;
constexpr int ProMethods = 2;  // methods 1 and 2 keep the formant envelope
constexpr int PasteMix = 2;    // PasteSample adds the result onto the frames there

// A region or the loop of the result: dropped when it starts outside the source range, else moved to
// the result's start and scaled by Ratio.
void MoveRegion(TWAVRegion& region, int sourceFirst, int sourceLast, double ratio) {
  if (region.Start < sourceFirst || region.Start > sourceLast) {
    region.Start = -1;
    return;
  }
  region.Start = Round((region.Start - sourceFirst) * ratio);
  // Scales the position after the last frame, so that the length scales as well: with sourceFirst
  // 100 and ratio 2, region 150..199 becomes 100..199, its 50 frames now 100. A marker's End is
  // left alone.
  if (!region.IsMarker()) region.End = Round((static_cast<double>(region.End) - sourceFirst + 1) * ratio) - 1;
}

// The stretched or resampled frames of the source with its loop and regions, or false when the engine
// could not be created.
bool BuildResult(const TWAVSample& source, int first, int n, int frames, double f, double p,
                 const TStretchSettings& settings, TWAVSample& result) {
  const int c = source.NumChans();
  const bool engine = settings.Method != StretchResampleMethod;
  result.SetFormat(source.NumChans(), source.Format());
  if (!result.SetLength(engine ? frames : n, false)) throw EOutOfMemory();
  result.Assign(const_cast<TWAVSample&>(source), saRate | saLoop | saRegions | saTempo);
  // Resampling starts from a plain copy of the n source frames, so positions only shift here; the
  // engine's result already has its final length and needs them scaled now.
  const double ratio = engine ? f : 1.0;
  MoveRegion(result.Loop, first, first + n - 1, ratio);
  for (TWAVRegion& region : result.Regions) MoveRegion(region, first, first + n - 1, ratio);
  result.ValidateRegions(false, false, rkAll);

  // Frame first begins at float first * c, as the channels are interleaved. The product is taken
  // in ptrdiff_t because it can exceed an int in a long sample. The source must already be 32-bit
  // float.
  const float* src = source.Values<float>().data() + static_cast<std::ptrdiff_t>(first) * c;
  if (engine) {
    TTimeStretcher stretcher;
    stretcher.ProgressTotal = frames;
    ProgressCaption = "Stretching...";
    if (stretcher.CreateEngine(StretchBlockSize, c, static_cast<float>(source.SampleRate()),
                               settings.Method - 1) != 0)
      return false;
    if (settings.Method <= ProMethods)
      stretcher.SetFormant(settings.FormantOrder, static_cast<float>(StretchFormantFactor(settings)));
    stretcher.Process(src, result.WritableValues<float>().data(), n, frames, static_cast<float>(p), c, true);
  } else {
    ProgressCaption = "Resampling...";
    std::memcpy(result.WritableData(), src, static_cast<std::size_t>(n) * c * sizeof(float));
    result.Resample(StretchResampleQuality, f);
  }
  result.Changed();
  return true;
}

// The rate of the pasted audio: the sample's, so that the audio around it stays as it was; an empty
// sample has none to keep and takes the clipboard's.
int PasteRate(const TWAVSample& sample, const TWAVSample& clipboard) {
  return sample.Length() == 0 || sample.SampleRate() <= 0 ? clipboard.SampleRate() : sample.SampleRate();
}

}  // namespace

double MulWheelFactor(int Value) { return std::exp2(Value / 10000.0); }

double StretchPitchFactor(const TStretchSettings& s) {
  return std::exp2((100.0 * s.PitchCoarse + s.PitchFine) / 1200) * MulWheelFactor(s.PitchMul);
}

double StretchFormantFactor(const TStretchSettings& s) {
  return std::exp2((100.0 * s.FormantCoarse + s.FormantFine) / 1200) * MulWheelFactor(s.FormantMul);
}

double StretchLengthFromText(const char* Text) {
  char* end = nullptr;
  const double value = std::strtod(Text, &end);
  while (end != Text && *end == ' ') ++end;
  // "250" with or without trailing spaces gives 250; "250 ms", an empty text and "inf" give 0.
  return end == Text || *end != '\0' || !std::isfinite(value) ? 0.0 : value;
}

bool StretchEngineReady(const TWAVSample& Sample, const TWAVSample* Clipboard,
                        const TStretchSettings& Settings) {
  if (Settings.Method == StretchResampleMethod) return true;
  const TWAVSample& source = Clipboard ? *Clipboard : Sample;
  const int rate = Clipboard ? PasteRate(Sample, *Clipboard) : Sample.SampleRate();
  TTimeStretcher probe;
  return probe.CreateEngine(StretchBlockSize, source.NumChans(), static_cast<float>(rate),
                            Settings.Method - 1) == 0;
}

TStretchResult StretchSample(TWAVSample& Sample, const TWAVSample* Clipboard, int First, int Last,
                             bool HasSelection, const TStretchSettings& Settings) {
  const bool pasting = Clipboard != nullptr;
  // An empty clipboard gives nothing to paste; an empty sample nothing to stretch.
  if (pasting ? Clipboard->Length() == 0 : Sample.Length() == 0) return {};

  TStretchResult outcome;
  EditOnCopy(Sample, [&](TWAVSample& s) {
    s.ConvertFormat(s.NumChans(), sfFloat32, false, false);
    int first = First, last = Last;
    TWAVSample clipboardCopy;
    const TWAVSample* source = &s;
    if (pasting) {
      // A copy, since the format and rate changes below must not reach the caller's clipboard
      // sample.
      clipboardCopy.Assign(const_cast<TWAVSample&>(*Clipboard), saEverything | saCopyData);
      clipboardCopy.ConvertFormat(clipboardCopy.NumChans(), sfFloat32, false, false);
      const int rate = PasteRate(s, clipboardCopy);
      if (s.SampleRate() != rate) s.SetSampleRate(rate, 0);  // relabelled: there is no audio to keep
      if (clipboardCopy.SampleRate() != rate) {
        ProgressCaption = "Resampling to " + std::to_string(rate) + "Hz";
        clipboardCopy.SetSampleRate(rate, StretchResampleQuality);
      }
      first = Max(Clamp(first, 0, s.Length() - 1), 0);
      last = Clamp(last, first, s.Length() - 1);
      source = &clipboardCopy;
    } else {
      s.ClampRange(first, last);
    }
    const int sourceFirst = pasting ? 0 : first;
    const int n = pasting ? source->Length() : last - first + 1;
    if (n <= 0) return false;

    double f = MulWheelFactor(Settings.TimeMul);
    // A typed length or a selection to fill sets the base length, and the time wheel still
    // multiplies it: 1000 ms with TimeMul 10000 asks for 2000 ms.
    if (Settings.LengthMs > 0)
      f = source->MsToFrames(Settings.LengthMs) * f / n;
    else if (pasting && HasSelection)
      f = static_cast<double>(last - first + 1) * f / n;
    double p = StretchPitchFactor(Settings);
    if (Settings.Method == StretchResampleMethod)
      f = std::clamp(f / p, ResampleMinFactor, ResampleMaxFactor);
    else
      ClampStretchRatiosDouble(f, p);
    // At least one frame comes out, however short the factor makes it.
    const int frames = Max(Round(n * f), 1);
    // Rounding changes the factor, so f is taken back from the whole frame count: 3 frames at 0.1
    // give Max(Round(0.3), 1) = 1 frame and f = 1/3. Regions and tempo then follow the real
    // length.
    f = static_cast<double>(frames) / n;

    TWAVSample result;
    if (!BuildResult(*source, sourceFirst, n, frames, f, p, Settings, result)) {
      outcome = {TStretchOutcome::NoEngine, First, Last, f};
      return false;
    }

    if (!pasting) {
      const int oldLast = last;
      // PasteSample adds to the frames it finds, so the old ones must give way to silence first,
      // as long as the result with Insert and as long as the old range without. Pasting without
      // Insert skips this and mixes into the existing audio.
      s.DeleteRange(first, last, false);
      last = Settings.Insert ? first + result.Length() - 1 : oldLast;
      s.InsertSilence(first, last);
    } else if (Settings.Insert) {
      last = first + result.Length() - 1;
      s.InsertSilence(first, last);
    }
    s.PasteSample(result, first, last, PasteMix);
    // Only a stretch of the whole sample touches its tempo: at twice the length 120 becomes 60.
    if (!pasting && first == 0 && last == s.Length() - 1 && s.Tempo > 0) s.Tempo /= f;
    s.Changed();
    outcome = {TStretchOutcome::Done, first, last, f};
    return true;
  });
  return outcome;
}

}  // namespace orv
