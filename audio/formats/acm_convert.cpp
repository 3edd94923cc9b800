// Conversion of audio between wave formats: the cases that need no codec, then the system's codecs,
// directly or through the PCM format they suggest.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <span>

#include "audio/base/fpu.h"
#include "audio/base/progress.h"
#include "audio/formats/acm.h"
#include "platform/os/codecs.h"

namespace orv {
namespace {

constexpr int MaxDirectChannels = 2;
constexpr float Int24ToFloatGain = 1.0f / 8388608.0f;
constexpr double Int32ToFloatGain = 1.0 / 2147483648.0;
// A suggested PCM record is the plain 18 bytes; the rest is room for a codec that writes more.
constexpr std::size_t SuggestedFormatBytes = 64;
// Calls in a row that consume no input may still drain the codec; this many without input end it.
constexpr int MaxDrainCalls = 64;

// The pieces of a conversion: the source bytes and their format.
struct TAudioSource {
  std::span<const std::byte> Bytes;
  TWaveFormatEx Format;
  const TWaveFormatEx* FullFormat;  // with the codec's extra bytes
};

bool IsPCM(const TWaveFormatEx& format, int bits) {
  return format.FormatTag == WaveFormatPCM && format.BitsPerSample == bits && format.Channels >= 1 &&
         format.Channels <= MaxDirectChannels && format.BlockAlign == format.Channels * bits / 8;
}

bool IsFloatSource(const TWaveFormatEx& format) {
  return format.FormatTag == WaveFormatIEEEFloat && format.BitsPerSample == 32 && format.Channels >= 1 &&
         format.Channels <= MaxDirectChannels && format.BlockAlign == format.Channels * 4;
}

bool IsFloatTarget(const TWaveFormatEx& dst, int channels) {
  return dst.BitsPerSample == 32 && dst.Channels == channels && dst.BlockAlign == channels * 4;
}

bool SameFormat(const TWaveFormatEx& a, const TWaveFormatEx& b) {
  return a.FormatTag == b.FormatTag && a.Channels == b.Channels && a.SamplesPerSec == b.SamplesPerSec &&
         a.BitsPerSample == b.BitsPerSample && a.BlockAlign == b.BlockAlign;
}

// Whole values of the source: a trailing partial frame is not audio.
std::size_t WholeValues(const TAudioSource& source) {
  const std::size_t frames = source.Bytes.size() / source.Format.BlockAlign;
  return frames * source.Format.Channels;
}

int CopyInto(std::span<const std::byte> bytes, TSampleBlock& dst, int& dstSize) {
  dst = TSampleBlock::Allocate(bytes.size(), false);
  if (dst.Size() != bytes.size()) return ConvertOutOfMemory;
  std::memcpy(dst.Data(), bytes.data(), bytes.size());
  dstSize = static_cast<int>(bytes.size());
  return ConvertDone;
}

// Each value read by Value(index) into a float or 16-bit block; the block replaces Dst or Temp.
template <class Read>
bool ToFloat(std::size_t values, Read value, TSampleBlock& out) {
  out = TSampleBlock::Allocate(values * sizeof(float), false);
  if (out.Size() != values * sizeof(float)) return false;
  auto* target = reinterpret_cast<float*>(out.Data());
  for (std::size_t i = 0; i < values; ++i) target[i] = value(i);
  return true;
}

template <class Read>
bool ToInt16(std::size_t values, Read value, TSampleBlock& out) {
  out = TSampleBlock::Allocate(values * sizeof(std::int16_t), false);
  if (out.Size() != values * sizeof(std::int16_t)) return false;
  auto* target = reinterpret_cast<std::int16_t*>(out.Data());
  for (std::size_t i = 0; i < values; ++i) target[i] = value(i);
  return true;
}

float FloatAt(const std::byte* p, std::size_t i) {
  float x;
  std::memcpy(&x, p + i * 4, 4);
  return x;
}

std::int32_t Int24At(const std::byte* p, std::size_t i) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(p + i * 3);
  // Low byte unsigned, the upper two signed.
  const auto upper = static_cast<std::int16_t>(b[1] | (b[2] << 8));
  return static_cast<std::int32_t>(upper) * 256 + b[0];
}

std::int32_t Int32At(const std::byte* p, std::size_t i) {
  std::int32_t x;
  std::memcpy(&x, p + i * 4, 4);
  return x;
}

std::int16_t FloatToInt16(float x) {
  const double scaled = std::round(static_cast<double>(x) * FloatToInt16Gain);
  if (!(scaled > -32768.0)) return scaled != scaled ? 0 : -32768;  // NaN gives silence
  return static_cast<std::int16_t>(std::min(scaled, 32767.0));
}

// One stream from the source to Dst.
int StreamConvert(const TAudioSource& source, const TWaveFormatEx* dstFmt, bool chunked, TSampleBlock& dst,
                  int& dstSize) {
  TCodecStream stream = TCodecStream::Open(source.FullFormat, dstFmt);
  if (!stream.IsOpen()) return ConvertCannotOpen;
  // The codec reads the source through the header only; it never writes it.
  std::byte* sourceBytes = const_cast<std::byte*>(source.Bytes.data());
  const auto sourceSize = static_cast<std::uint32_t>(source.Bytes.size());

  if (!chunked) {
    std::uint32_t size = 0;
    if (!stream.DestSize(sourceSize, size)) return ConvertNoSize;
    dst = TSampleBlock::Allocate(size, false);
    if (dst.Size() != size) return ConvertOutOfMemory;
    if (!stream.Prepare({sourceBytes, sourceSize}, {dst.Data(), size})) return ConvertNoHeader;
    TCodecCall call;
    if (!stream.Convert(sourceSize, ccStart | ccEnd, call)) return ConvertFailed;
    stream.Close();
    if (!dst.Resize(call.DestUsed, false)) return ConvertOutOfMemory;
    dst.Trim();
    dstSize = static_cast<int>(call.DestUsed);
    return ConvertDone;
  }

  std::uint32_t outSize = 0;
  if (!stream.DestSize(ConvertChunkBytes, outSize)) return ConvertNoSize;
  std::vector<std::byte> input(ConvertChunkBytes);
  std::vector<std::byte> output(outSize);
  if (!stream.Prepare(input, output)) return ConvertNoHeader;
  dst = TSampleBlock();
  std::uint64_t produced = 0;
  std::uint32_t position = 0;
  int idleCalls = 0;
  bool first = true;
  for (;;) {
    const std::uint32_t count = std::min<std::uint32_t>(ConvertChunkBytes, sourceSize - position);
    std::memcpy(input.data(), sourceBytes + position, count);
    // The first call opens the stream and the last, shorter one asks the codec to flush what it
    // still holds: a codec that saw the end on its first call would drop its tail.
    unsigned flags = count == ConvertChunkBytes ? ccBlockAlign : ccEnd;
    if (first) flags |= ccStart;
    first = false;
    TCodecCall call;
    if (!stream.Convert(count, flags, call)) return ConvertFailed;
    if (call.DestUsed > 0) {
      if (!BlockFits(produced + call.DestUsed) || !dst.Resize(produced + call.DestUsed, true))
        return ConvertOutOfMemory;
      std::memcpy(dst.Data() + produced, output.data(), call.DestUsed);
      produced += call.DestUsed;
      if (produced > static_cast<std::uint64_t>(INT32_MAX)) return ConvertOutOfMemory;
    }
    position += call.SourceUsed;
    DoProgress(nullptr, static_cast<int>(position), static_cast<int>(sourceSize));
    if (position >= sourceSize && call.DestUsed == 0) break;
    // A codec that takes nothing more and gives nothing more has ended the stream; what it gave
    // before that is the audio (a truncated last frame, trailing bytes that are no audio).
    idleCalls = call.SourceUsed == 0 ? idleCalls + 1 : 0;
    if (call.SourceUsed == 0 && (call.DestUsed == 0 || idleCalls > MaxDrainCalls)) {
      if (produced == 0) return ConvertFailed;
      break;
    }
  }
  stream.Close();
  dst.Trim();
  dstSize = static_cast<int>(produced);
  return ConvertDone;
}

// 16-bit PCM into the same format is copied: the bytes are the same. Anything else takes a codec.
int DirectConvert(const TAudioSource& source, const TWaveFormatEx* dstFmt, bool chunked, TSampleBlock& dst,
                  int& dstSize) {
  if (IsPCM(source.Format, 16) && SameFormat(source.Format, *dstFmt))
    return CopyInto(source.Bytes.first(WholeValues(source) * 2), dst, dstSize);
  const int result = StreamConvert(source, dstFmt, chunked, dst, dstSize);
  if (result != ConvertDone) {
    dst = TSampleBlock();
    dstSize = 0;
  }
  return result;
}

int ConvertFromSource(const TAudioSource& source, const TWaveFormatEx* dstFmt, bool chunked,
                      TSampleBlock& dst, int& dstSize) {
  int result = DirectConvert(source, dstFmt, chunked, dst, dstSize);
  if (result == ConvertDone) return result;

  // Through the PCM format that the codec of the compressed side suggests.
  const bool sourceIsPCM = source.Format.FormatTag == WaveFormatPCM;
  TWaveFormatBlock suggested(SuggestedFormatBytes);
  if (!CodecSuggestPCM(sourceIsPCM ? static_cast<const void*>(dstFmt) : source.FullFormat,
                       {suggested.Data(), suggested.Size()}))
    return result;
  const TWaveFormatEx middleFormat = *suggested.Format();
  if (middleFormat.BlockAlign == 0) return result;
  TSampleBlock middle;
  int middleSize = 0;
  result = DirectConvert(source, suggested.Format(), chunked, middle, middleSize);
  if (result != ConvertDone || middleSize == 0) return result;
  const TAudioSource second{
      {middle.Data(), static_cast<std::size_t>(middleSize)}, middleFormat, suggested.Format()};
  return DirectConvert(second, dstFmt, chunked, dst, dstSize);
}

int ConvertAudioUnguarded(const void* src, TSampleBlock& dst, int srcSize, int& dstSize,
                          const TWaveFormatEx* srcFmt, const TWaveFormatEx* dstFmt, bool chunked) {
  if (!srcFmt || !dstFmt || srcFmt->BlockAlign == 0) return ConvertCannotOpen;
  TAudioSource source{
      {static_cast<const std::byte*>(src), static_cast<std::size_t>(srcSize)}, *srcFmt, srcFmt};
  const std::byte* bytes = source.Bytes.data();
  const int channels = srcFmt->Channels;
  const bool floatTarget = IsFloatTarget(*dstFmt, channels);
  TSampleBlock temp;
  TWaveFormatEx pcm16 = MakePCMFormat(static_cast<int>(srcFmt->SamplesPerSec), 16, channels);

  const bool floatSource = IsFloatSource(*srcFmt);
  const bool int32Source = IsPCM(*srcFmt, 32);
  const bool int24Source = IsPCM(*srcFmt, 24);
  if (floatSource || int32Source || int24Source) {
    const std::size_t values = WholeValues(source);
    bool ok;
    if (floatTarget) {
      if (floatSource) return CopyInto(source.Bytes.first(values * 4), dst, dstSize);
      ok = int24Source
               ? ToFloat(
                     values,
                     [&](std::size_t i) { return static_cast<float>(Int24At(bytes, i)) * Int24ToFloatGain; },
                     dst)
               : ToFloat(
                     values,
                     [&](std::size_t i) { return static_cast<float>(Int32At(bytes, i) * Int32ToFloatGain); },
                     dst);
      if (!ok) return ConvertOutOfMemory;
      dstSize = static_cast<int>(dst.Size());
      return ConvertDone;
    }
    // To 16 bits first; the codecs take it from there.
    if (floatSource)
      ok = ToInt16(
          values, [&](std::size_t i) { return FloatToInt16(FloatAt(bytes, i)); }, temp);
    else if (int24Source)
      ok = ToInt16(
          values, [&](std::size_t i) { return static_cast<std::int16_t>(Int24At(bytes, i) >> 8); }, temp);
    else
      ok = ToInt16(
          values, [&](std::size_t i) { return static_cast<std::int16_t>(Int32At(bytes, i) >> 16); }, temp);
    if (!ok) return ConvertOutOfMemory;
    source = TAudioSource{{temp.Data(), temp.Size()}, pcm16, &pcm16};
  }
  return ConvertFromSource(source, dstFmt, chunked, dst, dstSize);
}

// Leaves the thread's x87 state standard around the codecs, which may change it.
class TFPUResetScope {
 public:
  TFPUResetScope() { ResetFPU(); }
  ~TFPUResetScope() { ResetFPU(); }
  TFPUResetScope(const TFPUResetScope&) = delete;
  TFPUResetScope& operator=(const TFPUResetScope&) = delete;
};

}  // namespace

int ConvertAudio(const void* src, TSampleBlock& dst, int srcSize, int& dstSize, const TWaveFormatEx* srcFmt,
                 const TWaveFormatEx* dstFmt, bool chunked) {
  if (srcSize <= 0) return ConvertDone;
  const TFPUResetScope fpu;
  int result;
  try {
    result = ConvertAudioUnguarded(src, dst, srcSize, dstSize, srcFmt, dstFmt, chunked);
  } catch (const std::bad_alloc&) {
    result = ConvertOutOfMemory;
  }
  if (result != ConvertDone) {
    dst = TSampleBlock();
    dstSize = 0;
  }
  return result;
}

int ConvertAudioToSample(const void* src, int srcSize, TWAVSample& sample, bool chunked,
                         const TWaveFormatEx* dstFmt, const TWaveFormatEx* srcFmt) {
  TSampleBlock block;
  int size = 0;
  const int result = ConvertAudio(src, block, srcSize, size, srcFmt, dstFmt, chunked);
  if (result != ConvertDone) return result;
  const int frames = size / sample.BytesPerFrame();
  if (frames == 0)
    sample.FreeData();
  else
    sample.SetData(std::move(block), frames);
  return result;
}

}  // namespace orv
