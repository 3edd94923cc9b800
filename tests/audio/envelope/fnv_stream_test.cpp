/*
 * Checks the binary form of an envelope in both directions: what saving writes, and what loading
 * accepts, drops or refuses. Le builds the expected or damaged bytes by hand, so a mistake made
 * alike in the envelope's reader and writer cannot hide in a round trip. Fill sets up an envelope
 * with distinctive fields, and Saved and Load run SaveRestore over a memory stream. Saved also
 * serves as a snapshot: a refused load must leave the envelope saving to the same bytes as before
 * it. The last tests use a stream that hides its size and cuts its writes short.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "audio/envelope/envelope.h"
#include "audio/envelope/map.h"

namespace orv {
namespace {

using Bytes = std::vector<std::byte>;

// Little-endian bytes written by hand, independently of the envelope's writer.
struct Le {
  Bytes b;
  // The bits are stored as two's complement, so -1 becomes FF FF FF FF.
  Le& i32(std::int32_t v) { return put(static_cast<std::uint32_t>(v), 4); }
  Le& f32(float v) { return put(std::bit_cast<std::uint32_t>(v), 4); }
  Le& f64(double v) { return put(std::bit_cast<std::uint64_t>(v), 8); }
  Le& u8(std::uint8_t v) { return put(v, 1); }
  // Appends the low n bytes of v, lowest first: i32(2) gives 02 00 00 00. The cast to std::byte
  // keeps just the low 8 bits of each shifted value. Returning the object itself lets calls be
  // chained on a temporary; take a copy of b or of the whole Le before that statement ends.
  Le& put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::byte>(v >> (8 * i)));
    return *this;
  }
  // The settings block: Sync, three spare bytes, Enabled, decay, loop start, loop end.
  Le& settings(std::uint8_t sync, std::int32_t enabled, int decay, int start, int end) {
    return u8(sync).u8(0).u8(0).u8(0).i32(enabled).i32(decay).i32(start).i32(end);
  }
  // A version-2 point.
  Le& point(double delta, double value, float tension, std::uint8_t curve = 0, std::uint8_t arp = 0) {
    return f64(delta).f64(value).f32(tension).u8(curve).u8(arp).u8(0).u8(0);
  }
};

// Gives TMMap the other kind number, which selects the float64 Delta in streams before version 2.
class TVolMapLike : public TMMap {
 public:
  TVolMapLike() : TMMap(EnvKindVolMap) {}
};

Bytes Saved(TCustomMEnvelope& e) {
  TMemoryStream s;
  EXPECT_EQ(e.SaveRestore(s, true), TFnvResult::Ok);
  return {s.Bytes().begin(), s.Bytes().end()};
}

// The position is taken whatever the result, so a test can also see how far a refused load has
// read.
TFnvResult Load(TCustomMEnvelope& e, const Bytes& bytes, std::int64_t* position = nullptr) {
  TMemoryStream s(bytes);
  const TFnvResult r = e.SaveRestore(s, false);
  if (position) *position = s.Position();
  return r;
}

// An envelope using every stored field: curves, tension, Arp, markers, Sync and Enabled.
void Fill(TCustomMEnvelope& e) {
  e.ClearPoints();
  e.AddPoint(0, 0.25f, 0);
  e.AddPoint(0.5, 1.0f, -0.75f);
  e.AddPoint(0.125, 0.5f, 0.3f);
  e.AddPoint(2.0, 0.0f, 1.0f);
  e.Points[1].Curve = pcDoubleCurve;
  e.Points[2].Curve = pcStairs;
  e.Points[2].Arp = paNext;
  e.Points[3].Curve = pcHold;
  e.Sync = SyncTempoBased;
  e.Enabled = EnvDisabled;
  e.DecayPoint = 2;
  e.SustainLoopStart = 1;
  e.SustainLoopEnd = 3;
  // Curve and Arp were written straight into the points, past AddPoint, so the envelope has to be
  // told.
  e.Changed();
}

TEST(FnvStream, SavingWritesKindVersionCountPointsAndSettings) {
  TCustomMEnvelope e;
  Fill(e);
  // The whole is 128 bytes: 12 of header, 4 x 24 of points and 20 of settings.
  const Bytes expected = Le{}.i32(EnvKindBase)
                             .i32(2)
                             .i32(4)
                             .point(0, 0.25, 0)
                             .point(0.5, 1.0, -0.75f, pcDoubleCurve)
                             .point(0.125, 0.5, 0.3f, pcStairs, paNext)
                             .point(2.0, 0.0, 1.0f, pcHold)
                             .settings(SyncTempoBased, EnvDisabled, 2, 1, 3)
                             .b;
  EXPECT_EQ(Saved(e), expected);
}

TEST(FnvStream, RoundTripsByteForByteForEveryKind) {
  TCustomMEnvelope base;
  TMMap map;
  TVolMapLike vol;
  for (TCustomMEnvelope* e : {static_cast<TCustomMEnvelope*>(&base), static_cast<TCustomMEnvelope*>(&map),
                              static_cast<TCustomMEnvelope*>(&vol)}) {
    // A TMMap starts without these options, and a load would then drop the markers and Arp values
    // that the second save has to repeat.
    e->Options = eoAll;
    Fill(*e);
    const Bytes first = Saved(*e);
    // Empties the envelope first, so that equal bytes afterwards can come only from the load.
    e->Clear();
    std::int64_t position = 0;
    ASSERT_EQ(Load(*e, first, &position), TFnvResult::Ok) << e->Kind();
    EXPECT_EQ(position, static_cast<std::int64_t>(first.size()));
    EXPECT_EQ(Saved(*e), first) << e->Kind();
    EXPECT_EQ(e->SustainLoopEnd, 3);
    EXPECT_EQ(e->Points[2].Arp, paNext);
  }
}

// Before version 2 the Delta is float64 only for the envelopes over the audio; version 0 has no
// curve type or Arp. A version below 0 reads as 0.
TEST(FnvStream, ReadsOlderVersionsByKind) {
  // Each entry holds the first point alone, in the layout of its version and kind: 16 or 20 bytes
  // for version 1, 12 or 16 for version 0. The second point is built to match in the loop.
  const struct {
    int version;
    bool volMap;
    Bytes points;
  } cases[] = {
      {1, false, Le{}.f32(0).f32(0.5f).f32(0.25f).u8(pcHold).u8(paSame).u8(0).u8(0).b},
      {1, true, Le{}.f64(0).f32(0.5f).f32(0.25f).u8(pcHold).u8(paSame).u8(0).u8(0).b},
      {0, false, Le{}.f32(0).f32(0.5f).f32(0.25f).b},
      {0, true, Le{}.f64(0).f32(0.5f).f32(0.25f).b},
      {-3, false, Le{}.f32(0).f32(0.5f).f32(0.25f).b},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TCustomMEnvelope> e;
    if (c.volMap) {
      e = std::make_unique<TVolMapLike>();
    } else {
      e = std::make_unique<TMMap>();
    }
    e->Options = eoAll;
    Le second;
    if (c.volMap) {
      second.f64(0.75);
    } else {
      second.f32(0.75f);
    }
    second.f32(1.0f).f32(-0.5f);
    if (c.version == 1) second.u8(pcStairs).u8(0).u8(0).u8(0);
    Le stream;
    stream.i32(e->Kind()).i32(c.version).i32(2);
    stream.b.insert(stream.b.end(), c.points.begin(), c.points.end());
    stream.b.insert(stream.b.end(), second.b.begin(), second.b.end());
    // The settings block has the same layout in all of these versions.
    stream.settings(0, EnvEnabled, -1, -1, -1);
    std::int64_t position = 0;
    ASSERT_EQ(Load(*e, stream.b, &position), TFnvResult::Ok) << c.version << c.volMap;
    // Ending exactly on the last byte proves the field widths: a Delta read 4 bytes too wide or
    // too narrow would shift all that follows.
    EXPECT_EQ(position, static_cast<std::int64_t>(stream.b.size()));
    ASSERT_EQ(e->Points.size(), 2u);
    EXPECT_EQ(e->Points[0].Value, 0.5f);
    EXPECT_EQ(e->Points[0].Tension, 0.25f);
    EXPECT_EQ(e->Points[1].Delta, 0.75);
    EXPECT_EQ(e->Points[1].Tension, -0.5f);
    // Version 0 stores neither field, so its points must come out with the defaults, a single
    // curve and no Arp.
    EXPECT_EQ(e->Points[0].Curve, c.version == 1 ? pcHold : pcSingleCurve);
    EXPECT_EQ(e->Points[0].Arp, c.version == 1 ? paSame : paNone);
    EXPECT_EQ(e->Points[1].Curve, c.version == 1 ? pcStairs : pcSingleCurve);
  }
}

// A stream of another kind is left after its first 4 bytes, a newer one after 8.
TEST(FnvStream, OtherKindsAndNewerVersionsAreNotRead) {
  TMMap map;
  Fill(map);
  const Bytes before = Saved(map);
  // Apart from the one header field, both streams are well formed, so the refusal can come only
  // from the kind or the version. The positions show the order of the checks: the kind is judged
  // before the version is read.
  const struct {
    Bytes stream;
    TFnvResult result;
    std::int64_t position;
  } cases[] = {
      {Le{}.i32(EnvKindVolMap).i32(2).i32(1).point(0, 1, 0).settings(0, -1, -1, -1, -1).b,
       TFnvResult::OtherKind, 4},
      {Le{}.i32(EnvKindMap).i32(3).i32(1).point(0, 1, 0).settings(0, -1, -1, -1, -1).b,
       TFnvResult::NewerVersion, 8},
  };
  for (const auto& c : cases) {
    std::int64_t position = 0;
    EXPECT_EQ(Load(map, c.stream, &position), c.result);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(Saved(map), before);
  }
}

// Without the option, the loaded Arp values, markers and decay point are dropped; markers that are
// dropped need not lie on points.
TEST(FnvStream, OptionsDecideWhatSurvivesALoad) {
  const Bytes stream = Le{}.i32(EnvKindBase)
                           .i32(2)
                           .i32(3)
                           .point(0, 0, 0, 0, paPrevious)
                           .point(1, 1, 0, 0, paNext)
                           .point(1, 0, 0)
                           .settings(0, -1, 1, 0, 2)
                           .b;
  // Each row after the first takes away one option and expects just the fields it governs to
  // change; the others must still arrive.
  const struct {
    std::uint8_t options;
    std::uint8_t arp;
    int decay, start, end;
  } cases[] = {
      {eoAll, paNext, 1, 0, 2},
      {eoAll & ~eoArp, paNone, 1, 0, 2},
      {eoAll & ~eoDecay, paNext, -1, 0, 2},
      {eoAll & ~eoSustainLoop, paNext, -1, -1, -1},
  };
  for (const auto& c : cases) {
    TCustomMEnvelope e;
    // Has to be set before the load, since the dropping happens there.
    e.Options = c.options;
    ASSERT_EQ(Load(e, stream), TFnvResult::Ok);
    EXPECT_EQ(e.Points[1].Arp, c.arp);
    EXPECT_EQ(e.DecayPoint, c.decay);
    EXPECT_EQ(e.SustainLoopStart, c.start);
    EXPECT_EQ(e.SustainLoopEnd, c.end);
  }
  // An Arp value this system does not know is kept and written back as it was stored.
  const Bytes unknownArp =
      Le{}.i32(EnvKindBase).i32(2).i32(2).point(0, 0, 0).point(1, 1, 0, 0, 9).settings(0, -1, -1, -1, -1).b;
  TCustomMEnvelope kept;
  ASSERT_EQ(Load(kept, unknownArp), TFnvResult::Ok);
  EXPECT_EQ(kept.Points[1].Arp, 9);
  EXPECT_EQ(Saved(kept), unknownArp);
  TMMap map;  // no options: markers far off the points are dropped, not refused
  // With a single point the only valid index is 0, so 7, 50 and 90 would be refused if the options
  // kept them.
  ASSERT_EQ(Load(map, Le{}.i32(EnvKindMap).i32(2).i32(1).point(0, 1, 0).settings(0, -1, 7, 50, 90).b),
            TFnvResult::Ok);
  EXPECT_EQ(map.SustainLoopEnd, NoMarker);
}

// Every way a stream can be damaged is refused, and the envelope keeps every field.
TEST(FnvStream, DamagedStreamsAreRefusedAndChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Returns the Le by value with its settings still missing, so a case can append them or, as "no
  // settings" does, leave the stream cut off there.
  const auto two = [](double delta, double value, float tension) {
    return Le{}.i32(EnvKindBase).i32(2).i32(2).point(0, 0, 0).point(delta, value, tension);
  };
  // Two points allow the marker values 0, 1 and -1 for none; a loop needs its start below its end.
  const auto markers = [](int decay, int start, int end) {
    return Le{}
        .i32(EnvKindBase)
        .i32(2)
        .i32(2)
        .point(0, 0, 0)
        .point(1, 1, 0)
        .settings(0, -1, decay, start, end);
  };
  // Each stream has one defect, so the result names the check that caught it. In "times summing
  // beyond range" each Delta is finite, but 1e308 + 1e308 exceeds the largest double, about
  // 1.8e308. Likewise 1e300 is a fine double but far above the single range of about 3.4e38. The
  // count 0x7FFFFFFF would need some 51 GB of points where 24 bytes follow.
  const struct {
    const char* name;
    Bytes stream;
    TFnvResult result;
  } cases[] = {
      {"count 0", Le{}.i32(EnvKindBase).i32(2).i32(0).settings(0, -1, -1, -1, -1).b, TFnvResult::BadCount},
      {"count -1", Le{}.i32(EnvKindBase).i32(2).i32(-1).b, TFnvResult::BadCount},
      {"count beyond the bytes", Le{}.i32(EnvKindBase).i32(2).i32(0x7FFFFFFF).point(0, 0, 0).b,
       TFnvResult::Truncated},
      {"no settings", two(1, 1, 0).b, TFnvResult::Truncated},
      {"NaN time", two(nan, 1, 0).settings(0, -1, -1, -1, -1).b, TFnvResult::BadNumber},
      {"infinite time", two(-inf, 1, 0).settings(0, -1, -1, -1, -1).b, TFnvResult::BadNumber},
      {"times summing beyond range",
       Le{}.i32(EnvKindBase)
           .i32(2)
           .i32(3)
           .point(0, 0, 0)
           .point(1e308, 1, 0)
           .point(1e308, 0, 0)
           .settings(0, -1, -1, -1, -1)
           .b,
       TFnvResult::BadNumber},
      {"NaN value", two(1, nan, 0).settings(0, -1, -1, -1, -1).b, TFnvResult::BadNumber},
      {"value beyond single range", two(1, 1e300, 0).settings(0, -1, -1, -1, -1).b, TFnvResult::BadNumber},
      {"infinite tension", two(1, 1, std::numeric_limits<float>::infinity()).settings(0, -1, -1, -1, -1).b,
       TFnvResult::BadNumber},
      {"decay past the last point", markers(2, -1, -1).b, TFnvResult::BadMarker},
      {"loop end past the last point", markers(-1, 0, 2).b, TFnvResult::BadMarker},
      {"marker below -1", markers(-2, -1, -1).b, TFnvResult::BadMarker},
      {"loop start at its end", markers(-1, 1, 1).b, TFnvResult::BadMarker},
      {"loop start without an end", markers(-1, 0, -1).b, TFnvResult::BadMarker},
      {"curve is the deletion mark",
       Le{}.i32(EnvKindBase)
           .i32(2)
           .i32(2)
           .point(0, 0, 0, pcDeleted)
           .point(1, 1, 0)
           .settings(0, -1, -1, -1, -1)
           .b,
       TFnvResult::BadMarker},
  };
  TCustomMEnvelope e;
  Fill(e);
  // One snapshot serves all cases, because no refused load may change the envelope; a change in
  // one case would show in the later ones too.
  const Bytes before = Saved(e);
  for (const auto& c : cases) {
    EXPECT_EQ(Load(e, c.stream), c.result) << c.name;
    EXPECT_EQ(Saved(e), before) << c.name;
  }
}

TEST(FnvStream, EveryShortenedStreamIsRefused) {
  TCustomMEnvelope source;
  Fill(source);
  const Bytes whole = Saved(source);
  TCustomMEnvelope e;
  const Bytes before = Saved(e);
  // Runs from the empty stream to one byte short of the full 128, so the cut falls in the header,
  // inside and between points, and in the settings. The answer must be Truncated each time, not a
  // complaint about a number or marker that was only half there.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Load(e, part), TFnvResult::Truncated) << length;
    EXPECT_EQ(Saved(e), before) << length;
  }
}

// A stream that cannot tell its size (the host's project stream may not) is read piece by piece, and
// a count that the bytes do not back still ends in a refusal.
class TUnsizedStream final : public TStream {
 public:
  explicit TUnsizedStream(Bytes b) : inner_(b) {}
  std::size_t Read(std::span<std::byte> buffer) override { return inner_.Read(buffer); }
  std::size_t Write(std::span<const std::byte> buffer) override {
    // Returns the smaller count it really wrote, which is the only sign of trouble the writer
    // gets.
    return inner_.Write(buffer.first(buffer.size() / 2));  // a disk that fills up half-way
  }
  // The -1 withholds both position and size, so a reader cannot compare the count with the bytes
  // left before it starts.
  std::int64_t Seek(std::int64_t, TSeekOrigin) override { return -1; }

 private:
  TMemoryStream inner_;
};

TEST(FnvStream, UnsizedAndFailingStreamsEndInAResult) {
  TCustomMEnvelope e;
  Fill(e);
  const Bytes whole = Saved(e);
  TUnsizedStream ok(whole);
  TCustomMEnvelope copy;
  EXPECT_EQ(copy.SaveRestore(ok, false), TFnvResult::Ok);
  EXPECT_EQ(Saved(copy), whole);

  // One point follows where 2147483647 are announced. With no size to check against, the load has
  // to notice the end while reading, and copy must keep what the first load gave it.
  TUnsizedStream huge(Le{}.i32(EnvKindBase).i32(2).i32(0x7FFFFFFF).point(0, 0, 0).b);
  EXPECT_EQ(copy.SaveRestore(huge, false), TFnvResult::Truncated);
  EXPECT_EQ(Saved(copy), whole);

  // Saving must report the short write instead of Ok, although part of the bytes did reach the
  // stream.
  TUnsizedStream full({});
  EXPECT_EQ(e.SaveRestore(full, true), TFnvResult::WriteFailed);
}

}  // namespace
}  // namespace orv
