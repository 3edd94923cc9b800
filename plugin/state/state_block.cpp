#include "plugin/state/state_block.h"

#include <bit>
#include <cmath>
#include <limits>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "editor/frame/vol_map.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

// Envelope streams of the versions that hold some: 3 kept panning, volume and separation only.
constexpr int ThreeEnvelopeVersion = 3;
// Versions whose tail carries the maximum recording time.
constexpr bool TailHasMaxMinutes(int Version) { return Version == 2 || Version == 4; }

// Bytes of the image length in front of the image.
constexpr std::int64_t ImageLengthSize = 4;

// Little-endian values into a small buffer, written in one call.
class TFieldWriter {
 public:
  void I32(std::int32_t V) { Put(std::bit_cast<std::uint32_t>(V), 4); }
  void F32(float V) { Put(std::bit_cast<std::uint32_t>(V), 4); }
  void F64(double V) { Put(std::bit_cast<std::uint64_t>(V), 8); }
  void U8(bool V) { Put(V ? 1 : 0, 1); }
  bool WriteTo(TStream& Stream) {
    const bool ok = Stream.Write(std::span<const std::byte>(Bytes_)) == Bytes_.size();
    Bytes_.clear();
    return ok;
  }

 private:
  void Put(std::uint64_t V, int Count) {
    for (int i = 0; i < Count; ++i) Bytes_.push_back(static_cast<std::byte>((V >> (8 * i)) & 0xFF));
  }
  std::vector<std::byte> Bytes_;
};

std::int32_t I32(ByteReader& In) { return static_cast<std::int32_t>(In.U32LE()); }
double F64(ByteReader& In) { return std::bit_cast<double>(In.U64LE()); }
float F32(ByteReader& In) { return std::bit_cast<float>(In.U32LE()); }

bool Finite(double V) { return std::isfinite(V); }

// The image, loaded on its own: regions come back from the cue chunk, and the slice chunk must not
// add markers over them or invent a tempo for a sample without one.
std::unique_ptr<TWAVSample> LoadImage(std::span<const std::uint8_t> Image) {
  auto sample = std::make_unique<TWAVSample>();
  sample->ReadSlices = false;
  if (LoadWAVMemory(*sample, Image.data(), static_cast<int>(Image.size())) != WAVLoaded) return nullptr;
  return sample;
}

}  // namespace

int StateEnvelopeCount(int Version) {
  if (Version == ThreeEnvelopeVersion) return VolMapSeparation + 1;
  if (Version == StateVersion) return VolMapCount;
  return 0;
}

bool WriteStateBlock(TStream& Stream, TWAVSample& Sample, const TPlugStateFields& Fields,
                     std::span<TCustomMEnvelope* const> Envelopes) {
  TFieldWriter out;
  out.I32(StateVersion);
  for (const std::int32_t value : Fields.Params) out.I32(value);
  bool ok = out.WriteTo(Stream);

  // The image's length goes in front of it once it is known.
  const std::int64_t lengthAt = Stream.Position();
  out.I32(0);
  ok = out.WriteTo(Stream) && ok;
  ok = WriteWAV(Sample, Stream, 0, Sample.Length() - 1, false) && ok;
  const std::int64_t end = Stream.Size();
  const std::int64_t imageSize = end - lengthAt - ImageLengthSize;
  if (lengthAt < 0 || imageSize < 0 || imageSize > std::numeric_limits<std::int32_t>::max()) return false;
  Stream.SetPosition(lengthAt);
  out.I32(static_cast<std::int32_t>(imageSize));
  ok = out.WriteTo(Stream) && ok;
  ok = Stream.Seek(0, TSeekOrigin::soEnd) == end && ok;

  out.F64(Fields.SelStart);
  out.F64(Fields.SelEnd);
  out.F64(Fields.ViewStart);
  out.F64(Fields.ViewEnd);
  out.F32(Fields.NoiseThreshold);
  ok = out.WriteTo(Stream) && ok;
  for (TCustomMEnvelope* envelope : Envelopes)
    ok = envelope->SaveRestore(Stream, true) == TFnvResult::Ok && ok;

  out.I32(Fields.RecordMode);
  out.U8(Fields.RecReset);
  out.U8(Fields.Loop);
  out.U8(Fields.Mute);
  out.U8(Fields.NoAutoScroll);
  out.I32(Fields.MaxMinutes);
  return out.WriteTo(Stream) && ok;
}

TParsedState ReadStateBlock(std::span<const std::uint8_t> Bytes) {
  TParsedState state;
  ByteReader in(Bytes);
  const std::int32_t version = I32(in);
  if (in.Failed()) return state;
  state.Version = version;
  if (version > StateVersion) {
    state.Result = TStateResult::NewerVersion;
    return state;
  }
  if (version < 0) return state;

  TPlugStateFields& fields = state.Fields;
  for (std::int32_t& value : fields.Params) value = I32(in);
  const std::int32_t imageSize = I32(in);
  if (in.Failed() || (imageSize > 0 && static_cast<std::size_t>(imageSize) > in.Remaining())) return state;
  if (imageSize > 0) {
    state.Sample = LoadImage(in.Bytes(static_cast<std::size_t>(imageSize)));
    if (!state.Sample) return state;
  }

  fields.SelStart = F64(in);
  fields.SelEnd = F64(in);
  fields.ViewStart = F64(in);
  fields.ViewEnd = F64(in);
  fields.NoiseThreshold = F32(in);
  if (in.Failed() || !Finite(fields.SelStart) || !Finite(fields.SelEnd) || !Finite(fields.ViewStart) ||
      !Finite(fields.ViewEnd) || !std::isfinite(fields.NoiseThreshold))
    return state;

  // Each stream is read into a map of its own, so that the editor's maps change only once all of the
  // block has been found sound.
  const int envelopes = StateEnvelopeCount(version);
  if (envelopes > 0) {
    const std::size_t start = in.Position();
    TMemoryStream rest(std::as_bytes(Bytes.subspan(start)));
    std::size_t at = 0;
    for (int index = 0; index < envelopes; ++index) {
      TVolMap check(index);
      if (check.SaveRestore(rest, false) != TFnvResult::Ok) return state;
      const auto next = static_cast<std::size_t>(rest.Position());
      state.Envelopes.push_back(Bytes.subspan(start + at, next - at));
      at = next;
    }
    in.Skip(at);
  }

  fields.RecordMode = I32(in);
  fields.RecReset = in.U8() != 0;
  fields.Loop = in.U8() != 0;
  fields.Mute = in.U8() != 0;
  fields.NoAutoScroll = in.U8() != 0;
  fields.MaxMinutes = TailHasMaxMinutes(version) ? I32(in) : 0;
  if (in.Failed() || fields.RecordMode < 0 || fields.RecordMode > StateRecordModeMax ||
      fields.MaxMinutes < 0 || fields.MaxMinutes > StateMaxMinutesMax)
    return state;

  state.Size = in.Position();
  state.Result = TStateResult::Ok;
  return state;
}

}  // namespace orv
