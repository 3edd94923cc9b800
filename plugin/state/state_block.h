// The plug-in's state block in the host's project: the two parameter values, the edited sample as a
// RIFF WAVE image, selection and view, the noise threshold, the envelopes over the audio and the
// recording options. The writer produces version 4; the reader takes versions 0 to 4 and checks the
// whole block before anything uses it, so a short or damaged block changes nothing. User-interface
// thread, like the sample and the envelopes it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/envelope/envelope.h"
#include "audio/sample/wav_sample.h"
#include "platform/os/stream.h"

namespace orv {

inline constexpr int StateVersion = 4;
inline constexpr int StateParamCount = 2;
// The ranges of the record mode selector and of the maximum time wheel.
inline constexpr int StateRecordModeMax = 3;
inline constexpr int StateMaxMinutesMax = 99;

// Everything of the block but the sample and the envelopes.
struct TPlugStateFields {
  std::array<std::int32_t, StateParamCount> Params{};
  double SelStart = -1;
  double SelEnd = -1;
  double ViewStart = 0;
  double ViewEnd = 0;
  float NoiseThreshold = 0;
  int RecordMode = 0;
  bool RecReset = false;
  bool Loop = false;
  bool Mute = false;
  bool NoAutoScroll = false;
  int MaxMinutes = 0;
};

// Writes a version 4 block at the stream's position, which the block must end (its image length is
// the stream's size after it). False when the stream took fewer bytes than written or the image
// could not be had; what was written is then incomplete.
bool WriteStateBlock(TStream& Stream, TWAVSample& Sample, const TPlugStateFields& Fields,
                     std::span<TCustomMEnvelope* const> Envelopes);

enum class TStateResult {
  Ok,
  NewerVersion,  // a version above 4: nothing else was read
  Damaged,       // short, a length beyond the block, a sample that does not load, an envelope
                 // stream that does not read, or a value outside its range
};

// A block read whole and checked.
struct TParsedState {
  TStateResult Result = TStateResult::Damaged;
  int Version = 0;
  TPlugStateFields Fields;
  // The loaded sample, or null when the block kept the current one (a length of 0 or below).
  std::unique_ptr<TWAVSample> Sample;
  // Each stored envelope stream, in index order; reading one again gives what the check read.
  std::vector<std::span<const std::uint8_t>> Envelopes;
  // Bytes of the block, from its start.
  std::size_t Size = 0;
};

// How many envelope streams a block of Version holds.
int StateEnvelopeCount(int Version);

// Reads and checks a block at the start of Bytes; bytes after it are not looked at. Envelope streams
// are checked by reading them into maps like the editor's.
TParsedState ReadStateBlock(std::span<const std::uint8_t> Bytes);

}  // namespace orv
