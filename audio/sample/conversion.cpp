// Conversion between channel counts and sample formats. Float work runs in small chunks on the stack,
// so a conversion needs no block beyond its result and never writes its source.
#include <algorithm>
#include <array>
#include <cstring>

#include "audio/base/float_math.h"
#include "audio/dsp/kernels.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

// Turns interleaved mono or stereo data in 16-bit integers or 32-bit floats into another such
// layout. ConvertSampleData takes the shortest way: equal layouts are copied as bytes, 16-bit data
// that changes its channels stays in integers, and the rest passes through FloatChunk piece by
// piece. The overload that returns a block allocates the result and calls the first one. On top of
// them, ConvertToPreferred picks a target and hands it to ConvertFormat, which replaces the
// sample's own data, while ReadConverted converts a range from GetFrames and leaves the sample as
// it is.
constexpr int ChunkFrames = 1024;

bool IsValueFormat(TSampleFormat format) { return format == sfInt16 || format == sfFloat32; }

// Has to run before a format indexes SampleFormatShift or a channel count goes into a shift, since
// neither is checked again there.
void CheckConversion(std::uint8_t srcChans, std::uint8_t dstChans, TSampleFormat srcFormat,
                     TSampleFormat dstFormat) {
  if (srcChans < 1 || srcChans > 2 || dstChans < 1 || dstChans > 2) {
    throw EWAVError("a sample has one or two channels");
  }
  if (!IsValueFormat(srcFormat) || !IsValueFormat(dstFormat))
    throw EWAVError("no conversion for this format");
}

// 16-bit to 16-bit with another channel count stays in integers, so that duplicating is exact and
// averaging rounds once.
void ConvertInt16Channels(const std::int16_t* src, std::int16_t* dst, int count, std::uint8_t srcChans) {
  if (srcChans == 1) {
    for (int i = 0; i < count; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
  } else {
    for (int i = 0; i < count; ++i) {
      // The sum is formed in int, so a pair of -32768 gives -65536 without wrapping and halves to
      // a value that fits again.
      dst[i] = static_cast<std::int16_t>(Round((src[2 * i] + src[2 * i + 1]) * 0.5));
    }
  }
}

// One chunk as float values of the target's channel count; the result may be Src itself (a float
// source of the same channel count) or Out.
const float* FloatChunk(const std::byte* src, int frames, std::uint8_t srcChans, std::uint8_t dstChans,
                        TSampleFormat srcFormat, float* work, float* out) {
  const float* values;
  if (srcFormat == sfFloat32) {
    values = reinterpret_cast<const float*>(src);
  } else {
    // Work is needed only when 16-bit data also changes its channel count; otherwise the floats go
    // straight to Out.
    float* target = srcChans == dstChans ? out : work;
    Int16ToFloatScaled(reinterpret_cast<const std::int16_t*>(src), target, frames * srcChans,
                       Int16ToFloatGain);
    values = target;
  }
  if (srcChans == dstChans) return values;
  if (srcChans == 2) {
    BlockProcs.StereoToMonoScaled(values, out, frames, 0.5f);
  } else {
    // Frame i lands at 2i and 2i + 1, never below i, so going down from the last frame overwrites
    // no value that is still to be read, even if both pointers were equal.
    for (int i = frames - 1; i >= 0; --i) out[2 * i] = out[2 * i + 1] = values[i];
  }
  return out;
}

}  // namespace

// Dst must have room for Count frames in the target layout. Normalize has an effect only from
// float to 16 bits; the other paths ignore it.
void ConvertSampleData(const void* src, void* dst, int count, std::uint8_t srcChans, std::uint8_t dstChans,
                       TSampleFormat srcFormat, TSampleFormat dstFormat, bool normalize) {
  if (count <= 0) return;
  CheckConversion(srcChans, dstChans, srcFormat, dstFormat);
  // The shift gives the bytes per frame as a power of two: stereo float is 2 + 1 = 3, so 8 bytes;
  // mono 16-bit is 1 + 0 = 1, so 2 bytes.
  const int srcShift = SampleFormatShift[srcFormat] + srcChans - 1;
  const int dstShift = SampleFormatShift[dstFormat] + dstChans - 1;
  if (srcChans == dstChans && srcFormat == dstFormat) {
    std::memmove(dst, src, static_cast<std::size_t>(FrameBytes(count, srcShift)));
    return;
  }
  const auto* source = static_cast<const std::byte*>(src);
  auto* target = static_cast<std::byte*>(dst);
  if (srcFormat == sfInt16 && dstFormat == sfInt16) {
    ConvertInt16Channels(reinterpret_cast<const std::int16_t*>(source),
                         reinterpret_cast<std::int16_t*>(target), count, srcChans);
    return;
  }

  // Room for a stereo chunk in each, the larger case; the last chunk of a conversion may fill
  // less.
  std::array<float, 2 * ChunkFrames> work;
  std::array<float, 2 * ChunkFrames> out;
  // Normalizing to 16 bits scales the peak of the channel-converted data down to full scale.
  float gain = 1.0f;
  // A pass of its own over all chunks before anything is written: the gain must be the same for
  // the whole result, or the level would jump at chunk borders.
  if (dstFormat == sfInt16 && normalize) {
    float peak = 0.0f;
    for (int done = 0; done < count; done += ChunkFrames) {
      const int n = std::min(ChunkFrames, count - done);
      const float* values = FloatChunk(source + FrameBytes(done, srcShift), n, srcChans, dstChans, srcFormat,
                                       work.data(), out.data());
      float chunkPeak = 0.0f;
      MaxAbs(values, n * dstChans, chunkPeak);
      peak = MaxOfPositive(peak, chunkPeak);
    }
    // A peak of 1.25 gives a gain of 0.8; a peak of 0.5 leaves the gain at 1, so quiet data is not
    // raised.
    if (peak > 1.0f) gain = 1.0f / peak;
  }
  for (int done = 0; done < count; done += ChunkFrames) {
    const int n = std::min(ChunkFrames, count - done);
    const std::byte* from = source + FrameBytes(done, srcShift);
    std::byte* to = target + FrameBytes(done, dstShift);
    const int values = n * dstChans;
    if (dstFormat == sfFloat32) {
      const float* result =
          FloatChunk(from, n, srcChans, dstChans, srcFormat, work.data(), reinterpret_cast<float*>(to));
      if (result != reinterpret_cast<const float*>(to)) std::memcpy(to, result, values * sizeof(float));
    } else {
      const float* result = FloatChunk(from, n, srcChans, dstChans, srcFormat, work.data(), out.data());
      // A float source with unchanged channels comes back as Src itself. It is copied to Out even
      // at a gain of 1, because the clamping below works in place and must not touch the source.
      if (result != out.data() || gain != 1.0f) BlockProcs.ScaleCopy(result, out.data(), values, gain);
      ClampBuffer(out.data(), values, 1.0f);
      FloatToInt16Scaled(out.data(), reinterpret_cast<std::int16_t*>(to), values, FloatToInt16Gain);
    }
  }
}

TSampleBlock ConvertSampleData(const void* src, int count, std::uint8_t srcChans, std::uint8_t dstChans,
                               TSampleFormat srcFormat, TSampleFormat dstFormat, bool normalize) {
  // Nothing to convert gives an empty block rather than an exception, even for a layout that the
  // check would refuse.
  if (count <= 0) return {};
  CheckConversion(srcChans, dstChans, srcFormat, dstFormat);
  TSampleBlock block =
      TSampleBlock::Allocate(FrameBytes(count, SampleFormatShift[dstFormat] + dstChans - 1), false);
  if (block.Empty()) throw EOutOfMemory();
  ConvertSampleData(src, block.Data(), count, srcChans, dstChans, srcFormat, dstFormat, normalize);
  return block;
}

// The new block is complete before the sample is touched, so a refused layout or exhausted memory
// leaves the sample as it was.
void TWAVSample::ConvertFormat(std::uint8_t numChans, TSampleFormat format, bool onlyUpgrade,
                               bool normalize) {
  CheckConversion(NumChans_, numChans, Format_, format);
  if (onlyUpgrade) {
    // Channels and format are raised independently: a mono float sample asked for stereo 16-bit
    // becomes stereo float. The second maximum relies on the order of the TSampleFormat values.
    numChans = std::max(numChans, NumChans_);
    format = std::max(format, Format_);
  }
  if (numChans == NumChans_ && format == Format_) return;
  TSampleBlock block = ConvertSampleData(Data_, Length_, NumChans_, numChans, Format_, format, normalize);
  const int frames = Length_;
  SetFormat(numChans, format);
  ReplaceData(std::move(block), frames);
}

void TWAVSample::ConvertToPreferred(bool normalize) {
  const TChannelSet channels = WAVLoadOptions.AcceptedChannels;
  const TSampleFormatSet formats = WAVLoadOptions.AcceptedFormats;
  std::uint8_t numChans = NumChans_;
  // An accepted layout is kept. Otherwise stereo is taken before mono, and below float before
  // 16-bit; mono and 16-bit are also the result when the option set is empty.
  if (!(channels & ChannelBit(numChans))) numChans = (channels & ChannelBit(2)) ? 2 : 1;
  TSampleFormat format = Format_;
  if (!(formats & FormatBit(format))) format = (formats & FormatBit(sfFloat32)) ? sfFloat32 : sfInt16;
  ConvertFormat(numChans, format, false, normalize);
}

// Dest must hold Last - First + 1 frames of the target layout, including those outside the data,
// which arrive as zeros. Float values beyond full scale are cut when read as 16-bit.
void TWAVSample::ReadConverted(void* dest, int first, int last, std::uint8_t numChans,
                               TSampleFormat format) const {
  const TSampleFrames frames = GetFrames(first, last);
  const int count = static_cast<int>(frames.Size() >> FrameShift_);
  ConvertSampleData(frames.Data(), dest, count, NumChans_, numChans, Format_, format, false);
}

TSampleBlock TWAVSample::ReadConverted(int first, int last, std::uint8_t numChans,
                                       TSampleFormat format) const {
  // Frames may own the memory it points to, so it has to live until the conversion is done.
  const TSampleFrames frames = GetFrames(first, last);
  const int count = static_cast<int>(frames.Size() >> FrameShift_);
  return ConvertSampleData(frames.Data(), count, NumChans_, numChans, Format_, format, false);
}

}  // namespace orv
