// Feeds any bytes to the .fnv reader of each envelope kind. A refused stream must leave the envelope
// as it was; an accepted one must hold its invariants, read out finite values, survive the editing
// operations and come back unchanged from a second round trip.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "audio/envelope/envelope.h"
#include "audio/envelope/map.h"

namespace orv {
namespace {

class TKindMap final : public TMMap {
 public:
  explicit TKindMap(int Kind) : TMMap(Kind) {}
};

// A stream that cannot tell its size and hands out its bytes in small pieces.
class TTrickleStream final : public TStream {
 public:
  explicit TTrickleStream(std::span<const std::byte> Bytes) : Inner_(Bytes) {}
  std::size_t Read(std::span<std::byte> Buffer) override {
    return Inner_.Read(Buffer.first(std::min<std::size_t>(Buffer.size(), 7)));
  }
  std::size_t Write(std::span<const std::byte> Buffer) override { return Inner_.Write(Buffer); }
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return -1; }

 private:
  TMemoryStream Inner_;
};

void Require(bool Condition) {
  if (!Condition) std::abort();
}

std::vector<std::byte> Saved(TCustomMEnvelope& Envelope) {
  TMemoryStream stream;
  Require(Envelope.SaveRestore(stream, true) == TFnvResult::Ok);
  return {stream.Bytes().begin(), stream.Bytes().end()};
}

void RequireInvariants(const TCustomMEnvelope& Envelope) {
  Require(!Envelope.Points.empty());
  for (const int marker : {Envelope.DecayPoint, Envelope.SustainLoopStart, Envelope.SustainLoopEnd})
    Require(marker >= NoMarker && marker <= Envelope.Last());
  Require(Envelope.SustainLoopStart < 0 || Envelope.SustainLoopStart < Envelope.SustainLoopEnd);
  float values[33];
  Envelope.Render(values, 0);
  for (const float value : values) Require(std::isfinite(value));
}

void Exercise(TCustomMEnvelope& Envelope, std::span<const std::byte> Bytes, bool Trickle) {
  const std::vector<std::byte> before = Saved(Envelope);
  TMemoryStream memory(Bytes);
  TTrickleStream trickle(Bytes);
  TStream& stream = Trickle ? static_cast<TStream&>(trickle) : memory;
  if (Envelope.SaveRestore(stream, false) != TFnvResult::Ok) {
    Require(Saved(Envelope) == before);
    return;
  }
  RequireInvariants(Envelope);
  const std::vector<std::byte> first = Saved(Envelope);
  TMemoryStream again(first);
  Require(Envelope.SaveRestore(again, false) == TFnvResult::Ok);
  Require(Saved(Envelope) == first);

  Envelope.SmoothUp();
  Envelope.RemoveRedundantPoints();
  Envelope.InsertPointAt(Envelope.PointTime(Envelope.Last()) / 2);
  Envelope.MovePoint(1, true, 0.25, 0.5f);
  Envelope.DeletePoint(Envelope.Last() - 1);
  Envelope.SetSustainLoop(0, Envelope.Last());
  RequireInvariants(Envelope);
  Envelope.MaxTime = Envelope.PointTime(Envelope.Last()) / 3;
  Envelope.TrimToMaxTime();
  RequireInvariants(Envelope);
  Envelope.Simplify(0.1f);
  RequireInvariants(Envelope);
}

}  // namespace
}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace orv;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(Data), Size);
  for (const bool trickle : {false, true}) {
    TCustomMEnvelope base;
    Exercise(base, bytes, trickle);
    for (const int kind : {EnvKindMap, EnvKindVolMap, EnvKindEQMap}) {
      TKindMap map(kind);
      Exercise(map, bytes, trickle);
      TKindMap everything(kind);  // with every option, markers and Arp values survive the load
      everything.Options = eoAll;
      Exercise(everything, bytes, trickle);
    }
  }
  return 0;
}
