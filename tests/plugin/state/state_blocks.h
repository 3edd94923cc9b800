// Blocks for the state tests: a short take, maps with points of their own, settings that differ
// from every default, and blocks laid out field by field as each version's writer laid them out.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "audio/formats/wav_writer.h"
#include "editor/frame/vol_map.h"
#include "plugin/state/state_block.h"

namespace orv::statetest {

using Bytes = std::vector<std::uint8_t>;

// The bytes are copied, so the result stays valid after the stream is gone.
inline Bytes StreamBytes(const TMemoryStream& Stream) {
  const auto bytes = Stream.Bytes();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return Bytes(data, data + bytes.size());
}

// A short stereo take with a loop, a region and a marker, and no tempo.
inline std::unique_ptr<TWAVSample> Take(int Frames = 97) {
  auto sample = std::make_unique<TWAVSample>(2, sfInt16, Frames, true);
  sample->SetSampleRate(48000, 0);
  auto values = sample->WritableValues<std::int16_t>();
  // The step of 7919 modulo 65536 spreads the values over the whole 16-bit range: index 0 gives
  // -32768, index 1 gives -24849, and index 9 wraps to -27033. As 7919 is odd, no value repeats
  // within 65536 samples, so a shifted or swapped sample shows in a comparison.
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<std::int16_t>(i * 7919 % 65536 - 32768);
  // The loop, region and marker positions are fixed, so Frames has to be greater than 70 for them
  // to lie within the take.
  sample->SetLoop(10, 60);
  sample->AddRegion("verse", 5, 40);
  sample->AddRegion("hit", 70, MarkerEnd);
  return sample;
}

// Four maps with points of their own, as the editor would hold them.
struct TMaps {
  std::vector<std::unique_ptr<TVolMap>> Maps;
  // Borrowed from Maps, in the same order. The maps live on the heap, so these stay valid while
  // Maps grows.
  std::vector<TCustomMEnvelope*> Pointers;
  TMaps() {
    for (int i = 0; i < VolMapCount; ++i) {
      auto map = std::make_unique<TVolMap>(i);
      // Each map gets other numbers, for example 2.25 and 0.3 for map 2, so envelopes that trade
      // places are noticed.
      map->InsertPoint(0.25 + i, 0.1f * static_cast<float>(i + 1));
      Pointers.push_back(map.get());
      Maps.push_back(std::move(map));
    }
  }
};

inline TPlugStateFields SomeFields() {
  TPlugStateFields f;
  f.Params = {1, 0};
  f.SelStart = 0.125;
  f.SelEnd = 0.5;
  f.ViewStart = 0.0625;
  f.ViewEnd = 0.75;
  f.NoiseThreshold = 0.03125f;
  f.RecordMode = 2;
  f.RecReset = true;
  f.Loop = true;
  // The one flag that is off among four, so a reader that swaps it with a neighbour fails the
  // comparison.
  f.Mute = false;
  f.NoAutoScroll = true;
  f.MaxMinutes = 17;
  return f;
}

inline Bytes SavedBlock(TWAVSample& Sample, const TPlugStateFields& Fields,
                        std::span<TCustomMEnvelope* const> Envs) {
  TMemoryStream stream;
  EXPECT_TRUE(WriteStateBlock(stream, Sample, Fields, Envs));
  return StreamBytes(stream);
}

inline void ExpectFields(const TPlugStateFields& Got, const TPlugStateFields& Want) {
  EXPECT_EQ(Got.Params, Want.Params);
  EXPECT_EQ(Got.SelStart, Want.SelStart);
  EXPECT_EQ(Got.SelEnd, Want.SelEnd);
  EXPECT_EQ(Got.ViewStart, Want.ViewStart);
  EXPECT_EQ(Got.ViewEnd, Want.ViewEnd);
  EXPECT_EQ(Got.NoiseThreshold, Want.NoiseThreshold);
  EXPECT_EQ(Got.RecordMode, Want.RecordMode);
  EXPECT_EQ(Got.RecReset, Want.RecReset);
  EXPECT_EQ(Got.Loop, Want.Loop);
  EXPECT_EQ(Got.Mute, Want.Mute);
  EXPECT_EQ(Got.NoAutoScroll, Want.NoAutoScroll);
  EXPECT_EQ(Got.MaxMinutes, Want.MaxMinutes);
}

// The stream is loaded into a fresh map and compared point by point, without tolerance, because
// saving must not change a value. A failed ASSERT leaves only this function; the calling test goes
// on.
inline void ExpectSameEnvelope(std::span<const std::uint8_t> Stream, const TCustomMEnvelope& Want,
                               int Index) {
  TVolMap read(Index);
  TMemoryStream in(std::as_bytes(Stream));
  ASSERT_EQ(read.SaveRestore(in, false), TFnvResult::Ok) << Index;
  ASSERT_EQ(read.Points.size(), Want.Points.size()) << Index;
  for (std::size_t p = 0; p < Want.Points.size(); ++p) {
    EXPECT_EQ(read.Points[p].Delta, Want.Points[p].Delta) << Index;
    EXPECT_EQ(read.Points[p].Value, Want.Points[p].Value) << Index;
  }
}

// The block as an older writer laid it out, built field by field.
class TBlockBuilder {
 public:
  void I32(std::int32_t V) { Put(std::bit_cast<std::uint32_t>(V), 4); }
  void F32(float V) { Put(std::bit_cast<std::uint32_t>(V), 4); }
  void F64(double V) { Put(std::bit_cast<std::uint64_t>(V), 8); }
  void U8(std::uint8_t V) { Put(V, 1); }
  void Append(const Bytes& B) { Bytes_.insert(Bytes_.end(), B.begin(), B.end()); }
  const Bytes& Get() const { return Bytes_; }

 private:
  // Writes the Count low bytes of V, lowest first: 48000 with a Count of 4 gives 80 BB 00 00.
  void Put(std::uint64_t V, int Count) {
    for (int i = 0; i < Count; ++i) Bytes_.push_back(static_cast<std::uint8_t>(V >> (8 * i)));
  }
  Bytes Bytes_;
};

// Version is only written, never used to choose the layout; the caller passes the envelopes and
// WithMaxMinutes that suit it. The image starts at offset 16. With no image and no envelopes but
// with the minutes, the block has 16 + 36 + 8 + 4 = 64 bytes.
inline Bytes OldBlock(int Version, const Bytes& Image, const TPlugStateFields& F,
                      std::span<TCustomMEnvelope* const> Envs, bool WithMaxMinutes) {
  TBlockBuilder b;
  b.I32(Version);
  b.I32(F.Params[0]);
  b.I32(F.Params[1]);
  b.I32(static_cast<std::int32_t>(Image.size()));
  b.Append(Image);
  b.F64(F.SelStart);
  b.F64(F.SelEnd);
  b.F64(F.ViewStart);
  b.F64(F.ViewEnd);
  b.F32(F.NoiseThreshold);
  for (TCustomMEnvelope* env : Envs) {
    TMemoryStream s;
    EXPECT_EQ(env->SaveRestore(s, true), TFnvResult::Ok);
    b.Append(StreamBytes(s));
  }
  b.I32(F.RecordMode);
  b.U8(F.RecReset);
  b.U8(F.Loop);
  b.U8(F.Mute);
  b.U8(F.NoAutoScroll);
  if (WithMaxMinutes) b.I32(F.MaxMinutes);
  return b.Get();
}

inline Bytes Image(TWAVSample& Sample) {
  TMemoryStream stream;
  EXPECT_TRUE(WriteWAV(Sample, stream, 0, Sample.Length() - 1, false));
  return StreamBytes(stream);
}

}  // namespace orv::statetest
