// Pasting a sample, or the clipboard's WAV image, into this one: inserted, overwriting or mixed, with
// formats and rates matched first and the source's regions and loop brought along.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "audio/base/float_math.h"
#include "audio/base/int_math.h"
#include "audio/base/progress.h"
#include "audio/sample/wav_sample.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

enum : int { PasteInsert = 0, PasteReplace = 1, PasteMix = 2 };

// The resampling quality of a paste: the best.
constexpr int PasteQuality = 6;
constexpr int LoadedWAV = 0;
// Values a mix adds per primitive call, so that counts stay within int.
constexpr std::size_t MixPieceValues = std::size_t{1} << 24;

// Raises both samples to the larger channel count and the higher format (float when mixing).
void MatchFormats(TWAVSample& target, TWAVSample& source, bool mixing) {
  target.ConvertFormat(source.NumChans(), mixing ? sfFloat32 : source.Format(), true, false);
  source.ConvertFormat(target.NumChans(), target.Format(), true, false);
}

// Sets a sample to the common rate: resampled when it has a rate of its own, else only labelled.
void MatchRate(TWAVSample& sample, int rate) {
  if (sample.SampleRate() == rate) return;
  sample.SetSampleRate(rate, sample.SampleRate() > 0 ? PasteQuality : 0);
}

// Moves a region by the paste position; an end beyond the data stays a plain end for `Validate` to cut.
void MoveRegion(TWAVRegion& region, int pos) {
  const auto moved = [pos](int p) {
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(p) + pos, MarkerEnd - 1));
  };
  region.Start = moved(region.Start);
  if (!region.IsMarker()) region.End = moved(region.End);
}

}  // namespace

void TWAVSample::PasteSample(TWAVSample& source, int& pos, int& last, int mode) {
  // Nothing to paste (a failed clipboard load) or no such mode: the sample stays as it is.
  if (source.Length() == 0 || mode < PasteInsert || mode > PasteMix) {
    last = pos - 1;
    return;
  }
  if (&source == this) {
    TWAVSample copy;
    copy.Assign(*this, saCopyData | saRate | saLoop | saRegions);
    PasteSample(copy, pos, last, mode);
    return;
  }
  const bool mixing = mode == PasteMix;
  MatchFormats(*this, source, mixing);

  const int oldRate = SampleRate_;
  const int rate = Max(oldRate, source.SampleRate());
  if (rate != oldRate || rate != source.SampleRate()) {
    ProgressCaption = "Resampling to " + std::to_string(rate) + "Hz";
    if (oldRate > 0) pos = Round(static_cast<double>(pos) / oldRate * rate);
    MatchRate(*this, rate);
    MatchRate(source, rate);
    // Resampling leaves float data on its side only: match again.
    MatchFormats(*this, source, mixing);
  }
  pos = Clamp(pos, 0, Length_);

  MakeWritable();
  const int count = source.Length();
  const std::int64_t end = static_cast<std::int64_t>(pos) + count - 1;
  if (end > std::int64_t{2147483646}) throw EOutOfMemory();
  last = static_cast<int>(end);
  if (mode == PasteInsert) {
    InsertFrames(pos, count, false);
  } else if (last >= Length_) {
    InsertFrames(Length_, last - Length_ + 1, true);
  }

  std::byte* to = WritableData() + FrameBytes(pos, FrameShift_);
  if (mixing) {
    auto* dst = reinterpret_cast<float*>(to);
    const auto* src = reinterpret_cast<const float*>(source.Data());
    const std::size_t values = static_cast<std::size_t>(count) * NumChans_;
    for (std::size_t done = 0; done < values; done += MixPieceValues) {
      const int n = static_cast<int>(std::min(MixPieceValues, values - done));
      SigPrimsProcs.ippsAdd_32f_I(src + done, dst + done, n);
    }
  } else {
    std::memcpy(to, source.Data(), static_cast<std::size_t>(source.DataSize()));
  }

  for (TWAVRegion region : source.Regions) {
    if (region.Start < 0) continue;
    MoveRegion(region, pos);
    Regions.push_back(std::move(region));
  }
  if (Loop.Start < 0) {
    Loop = source.Loop;
    if (Loop.Start >= 0) MoveRegion(Loop, pos);
    PingPong = source.PingPong;
  }
  Validate();
  FramesChanged(pos);
}

void TWAVSample::PasteFromClipboard(int& pos, int& last, int mode) {
  TWAVSample clip;
  if (clip.LoadFromClipboard() != LoadedWAV) clip.FreeData();
  PasteSample(clip, pos, last, mode);
}

}  // namespace orv
