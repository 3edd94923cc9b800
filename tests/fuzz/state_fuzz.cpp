// Feeds any bytes to the reader of the plug-in's state block, as a host hands back a project. The
// reader must end with a result and no crash, hang or outsized allocation; a block it accepts must
// lie inside the bytes, hold values inside their ranges, carry envelope streams that read again, and
// come back with the same fields from the writer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "editor/frame/vol_map.h"
#include "plugin/state/state_block.h"

namespace orv {
namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

void RequireSound(const TParsedState& State, std::size_t Size) {
  const TPlugStateFields& f = State.Fields;
  Require(State.Version >= 0 && State.Version <= StateVersion);
  Require(State.Size > 0 && State.Size <= Size);
  Require(std::isfinite(f.SelStart) && std::isfinite(f.SelEnd) && std::isfinite(f.ViewStart) &&
          std::isfinite(f.ViewEnd) && std::isfinite(f.NoiseThreshold));
  Require(f.RecordMode >= 0 && f.RecordMode <= StateRecordModeMax);
  Require(f.MaxMinutes >= 0 && f.MaxMinutes <= StateMaxMinutesMax);
  Require(static_cast<int>(State.Envelopes.size()) == StateEnvelopeCount(State.Version));
  for (std::size_t i = 0; i < State.Envelopes.size(); ++i) {
    TVolMap map(static_cast<int>(i));
    TMemoryStream stream(std::as_bytes(State.Envelopes[i]));
    Require(map.SaveRestore(stream, false) == TFnvResult::Ok);
  }
  if (State.Sample) Require(State.Sample->Length() >= 0);
}

bool SameFields(const TPlugStateFields& A, const TPlugStateFields& B) {
  return A.Params == B.Params && A.SelStart == B.SelStart && A.SelEnd == B.SelEnd &&
         A.ViewStart == B.ViewStart && A.ViewEnd == B.ViewEnd && A.NoiseThreshold == B.NoiseThreshold &&
         A.RecordMode == B.RecordMode && A.RecReset == B.RecReset && A.Loop == B.Loop && A.Mute == B.Mute &&
         A.NoAutoScroll == B.NoAutoScroll && A.MaxMinutes == B.MaxMinutes;
}

// What the plug-in would save after restoring the block reads back as the same settings.
void RequireRoundTrip(const TParsedState& State) {
  TWAVSample empty;
  TWAVSample& sample = State.Sample ? *State.Sample : empty;
  std::vector<std::unique_ptr<TVolMap>> maps;
  std::vector<TCustomMEnvelope*> envelopes;
  for (int i = 0; i < VolMapCount; ++i) {
    auto& map = *maps.emplace_back(std::make_unique<TVolMap>(i));
    if (static_cast<std::size_t>(i) < State.Envelopes.size()) {
      TMemoryStream stream(std::as_bytes(State.Envelopes[static_cast<std::size_t>(i)]));
      Require(map.SaveRestore(stream, false) == TFnvResult::Ok);
    }
    envelopes.push_back(&map);
  }
  TMemoryStream saved;
  Require(WriteStateBlock(saved, sample, State.Fields, envelopes));
  const auto bytes = saved.Bytes();
  const TParsedState again =
      ReadStateBlock(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  Require(again.Result == TStateResult::Ok);
  Require(again.Size == bytes.size());
  Require(SameFields(again.Fields, State.Fields));
  Require(again.Sample && again.Sample->Length() == sample.Length());
}

}  // namespace
}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace orv;
  const TParsedState state = ReadStateBlock(std::span(Data, Size));
  switch (state.Result) {
    case TStateResult::Damaged:
      return 0;
    case TStateResult::NewerVersion:
      Require(state.Version > StateVersion);
      return 0;
    case TStateResult::Ok:
      RequireSound(state, Size);
      RequireRoundTrip(state);
      return 0;
  }
  std::abort();
}
