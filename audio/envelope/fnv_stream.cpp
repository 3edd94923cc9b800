// The ".fnv" state stream: Kind, version, the points and the settings block, little-endian.
//
// A load reads the whole state first, checks it and only then replaces the envelope's points and
// settings, so a short, damaged or foreign stream leaves the envelope as it was.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "audio/envelope/envelope.h"
#include "audio/envelope/fnv_writer.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

constexpr std::int32_t FnvVersion = 2;
constexpr std::size_t HeaderField = 4;  // Kind, version and count are int32 each
constexpr std::size_t SettingsSize = 20;
constexpr std::size_t SettingsSpare = 3;
// Stored points by version: 0 Delta, Value, Tension; 1 adds Curve, Arp and two spare bytes; 2 widens
// Value to float64. Before version 2 only the envelopes over the audio store Delta as float64.
constexpr std::size_t PointSizeV2 = 24;
constexpr std::size_t TensionAndFlagsSize = 8;
// The body is read in pieces of at most this size, so that a count the stream cannot back costs no
// more memory than the bytes that did arrive.
constexpr std::size_t ReadPiece = 1 << 16;

std::size_t StoredPointSize(int Version, bool WideDelta) {
  if (Version >= 2) return PointSizeV2;
  const std::size_t deltaAndValue = (WideDelta ? 8 : 4) + 4;
  return Version == 1 ? deltaAndValue + TensionAndFlagsSize : deltaAndValue + 4;
}

// Reads up to Count bytes; a stream that stops early gives fewer.
std::vector<std::uint8_t> ReadUpTo(TStream& Stream, std::uint64_t Count) {
  std::vector<std::uint8_t> bytes;
  const std::int64_t size = Stream.Size(), position = Stream.Position();
  // A stream that knows its size and holds too little is not read at all.
  if (size >= 0 && position >= 0 && (position > size || static_cast<std::uint64_t>(size - position) < Count))
    return bytes;
  while (bytes.size() < Count) {
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(ReadPiece, Count - bytes.size()));
    const std::size_t start = bytes.size();
    bytes.resize(start + piece);
    const std::size_t got = Stream.Read(std::as_writable_bytes(std::span(bytes).subspan(start)));
    bytes.resize(start + std::min(got, piece));
    if (got < piece) break;
  }
  return bytes;
}

bool ReadI32(TStream& Stream, std::int32_t& Value) {
  std::uint8_t bytes[HeaderField];
  if (Stream.Read(std::as_writable_bytes(std::span(bytes))) != HeaderField) return false;
  Value = static_cast<std::int32_t>(ByteReader(bytes).U32LE());
  return true;
}

std::int32_t I32(ByteReader& Reader) { return static_cast<std::int32_t>(Reader.U32LE()); }
float F32(ByteReader& Reader) { return std::bit_cast<float>(Reader.U32LE()); }
double F64(ByteReader& Reader) { return std::bit_cast<double>(Reader.U64LE()); }

bool OnPoints(int Marker, int Count) { return Marker >= NoMarker && Marker < Count; }

// The state as it was read, before it replaces the envelope's.
struct TLoadedState {
  TMEnvPoints Points;
  std::uint8_t Sync = 0;
  std::uint8_t SyncSpare[SettingsSpare] = {};
  std::int32_t Enabled = 0;
  int DecayPoint = NoMarker, SustainLoopStart = NoMarker, SustainLoopEnd = NoMarker;
};

TFnvResult ParseBody(std::span<const std::uint8_t> Body, int Count, int Version, bool WideDelta,
                     std::uint8_t Options, TLoadedState& State) {
  ByteReader reader(Body);
  State.Points.resize(Count);
  double time = 0;
  for (TMEnvPoint& point : State.Points) {
    point.Delta = Version >= 2 || WideDelta ? F64(reader) : F32(reader);
    point.Value = Version >= 2 ? static_cast<float>(F64(reader)) : F32(reader);
    point.Tension = F32(reader);
    if (Version >= 1) {
      point.Curve = reader.U8();
      point.Arp = reader.U8();
      point.Spare[0] = reader.U8();
      point.Spare[1] = reader.U8();
    }
    time += point.Delta;
    // The narrowed Value too: a float64 beyond the single range becomes infinite.
    if (!std::isfinite(time) || !std::isfinite(point.Value) || !std::isfinite(point.Tension))
      return TFnvResult::BadNumber;
    // An Arp value of its own is kept as stored: nothing here evaluates it.
    if (!(Options & eoArp)) point.Arp = paNone;
    // The deletion mark would make the next packing drop the point, the first and last ones too.
    if (point.Curve == pcDeleted) return TFnvResult::BadMarker;
  }
  State.Sync = reader.U8();
  for (std::uint8_t& spare : State.SyncSpare) spare = reader.U8();
  State.Enabled = I32(reader);
  State.DecayPoint = I32(reader);
  State.SustainLoopStart = I32(reader);
  State.SustainLoopEnd = I32(reader);
  if (reader.Failed()) return TFnvResult::Truncated;

  if (!(Options & eoSustainLoop)) State.DecayPoint = State.SustainLoopStart = State.SustainLoopEnd = NoMarker;
  if (!(Options & eoDecay)) State.DecayPoint = NoMarker;
  // Markers that survive must lie on points, and a loop must start before it ends.
  for (const int marker : {State.DecayPoint, State.SustainLoopStart, State.SustainLoopEnd})
    if (!OnPoints(marker, Count)) return TFnvResult::BadMarker;
  if (State.SustainLoopStart >= 0 && State.SustainLoopStart >= State.SustainLoopEnd)
    return TFnvResult::BadMarker;
  return TFnvResult::Ok;
}

}  // namespace

TFnvResult TCustomMEnvelope::SaveRestore(TStream& Stream, bool Save) {
  if (Save) {
    TFnvWriter out;
    out.Reserve(3 * HeaderField + Points.size() * PointSizeV2 + SettingsSize);
    out.I32(Kind_);
    out.I32(FnvVersion);
    out.I32(static_cast<std::int32_t>(Points.size()));
    for (const TMEnvPoint& point : Points) {
      out.F64(point.Delta);
      out.F64(point.Value);
      out.F32(point.Tension);
      out.U8(point.Curve);
      out.U8(point.Arp);
      out.U8(point.Spare[0]);
      out.U8(point.Spare[1]);
    }
    out.U8(Sync);
    for (const std::uint8_t spare : SyncSpare) out.U8(spare);
    out.I32(Enabled);
    out.I32(DecayPoint);
    out.I32(SustainLoopStart);
    out.I32(SustainLoopEnd);
    return Stream.Write(out.Bytes()) == out.Bytes().size() ? TFnvResult::Ok : TFnvResult::WriteFailed;
  }

  std::int32_t kind = 0, version = 0, count = 0;
  if (!ReadI32(Stream, kind)) return TFnvResult::Truncated;
  if (kind != Kind_) return TFnvResult::OtherKind;
  if (!ReadI32(Stream, version)) return TFnvResult::Truncated;
  if (version > FnvVersion) return TFnvResult::NewerVersion;
  version = std::max(version, 0);
  if (!ReadI32(Stream, count)) return TFnvResult::Truncated;
  if (count < 1) return TFnvResult::BadCount;

  TLoadedState state;
  try {
    const std::uint64_t bodySize =
        static_cast<std::uint64_t>(count) * StoredPointSize(version, Kind_ == EnvKindVolMap) + SettingsSize;
    const std::vector<std::uint8_t> body = ReadUpTo(Stream, bodySize);
    if (body.size() < bodySize) return TFnvResult::Truncated;
    const TFnvResult parsed = ParseBody(body, count, version, Kind_ == EnvKindVolMap, Options, state);
    if (parsed != TFnvResult::Ok) return parsed;
  } catch (const std::bad_alloc&) {
    return TFnvResult::TooLarge;
  }

  Points = std::move(state.Points);
  Sync = state.Sync;
  std::memcpy(SyncSpare, state.SyncSpare, sizeof SyncSpare);
  Enabled = state.Enabled;
  DecayPoint = state.DecayPoint;
  SustainLoopStart = state.SustainLoopStart;
  SustainLoopEnd = state.SustainLoopEnd;
  Changed();
  return TFnvResult::Ok;
}

}  // namespace orv
