// The library's tracker object: the table pointer first, as callers of the library expect, then
// our tracker. No exception leaves an entry; an entry that fails answers 0.
#include <memory>
#include <new>

#include "host/engine/beat_tracker.h"

namespace orv {
namespace {

// Wraps a TBeatTracker in an object that callers reach through a table of plain functions.
// CreateBeatTrackerObject checks its arguments and hands out the object; the working entries cast
// the base pointer back and forward to the tracker inside. Audio goes in through Process, Finish
// then computes the beats that BeatCount and GetBeat read, and Release ends the object's life.
constexpr int LowestRate = 1000;
constexpr int HighestRate = 768000;
constexpr int MostChannels = 2;

struct TBeatTrackerObject : ITempoTracker {
  TBeatTrackerObject(int sampleRate, int channels);
  TBeatTracker Tracker;
};

// The cast is unchecked, so self must come from CreateBeatTrackerObject.
TBeatTracker& Of(ITempoTracker* self) { return static_cast<TBeatTrackerObject*>(self)->Tracker; }

void ORV_TEMPO_CALL Release(ITempoTracker* self) {
  // The local owner deletes the object on return; self must not be used afterwards.
  const std::unique_ptr<TBeatTrackerObject> owned(static_cast<TBeatTrackerObject*>(self));
}

std::int32_t ORV_TEMPO_CALL Unused(ITempoTracker*) { return 0; }

std::int32_t ORV_TEMPO_CALL Process(ITempoTracker* self, float* const* planes, std::int32_t frames) {
  try {
    Of(self).Process(planes, frames);
    return frames;
  } catch (...) {
    return 0;
  }
}

std::int32_t ORV_TEMPO_CALL EndOfInput(ITempoTracker* self, std::int32_t) {
  try {
    Of(self).EndOfInput();
  } catch (...) {
    // Without the mark the join may count as one more onset.
  }
  return 0;
}

std::int32_t ORV_TEMPO_CALL HasEstimate(ITempoTracker* self) {
  try {
    return Of(self).HasEstimate() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// Stays 0 until HasEstimate has answered 1; a 0 after that means no pulse was found.
double ORV_TEMPO_CALL Estimate(ITempoTracker* self) { return Of(self).Estimate(); }

std::int32_t ORV_TEMPO_CALL Finish(ITempoTracker* self, float lowestTempo, std::int32_t, std::int32_t,
                                   std::int32_t) {
  try {
    Of(self).Finish(lowestTempo);
    return Of(self).BeatCount();
  } catch (...) {
    return 0;
  }
}

std::int32_t ORV_TEMPO_CALL BeatCount(ITempoTracker* self) { return Of(self).BeatCount(); }

std::int32_t ORV_TEMPO_CALL GetBeat(ITempoTracker* self, TTempoBeat* beat, std::int32_t index) {
  return beat && Of(self).Beat(index, *beat) ? 1 : 0;
}

// Entries are matched by position, so their order must follow TTempoTrackerOps.
constexpr TTempoTrackerOps TrackerOps = {
    Release, Unused, Process, EndOfInput, HasEstimate, Estimate, Unused,
    Unused,  Unused, Unused,  Finish,     BeatCount,   Unused,   GetBeat,
};

TBeatTrackerObject::TBeatTrackerObject(int sampleRate, int channels)
    : ITempoTracker{&TrackerOps}, Tracker(sampleRate, channels) {}

}  // namespace

ITempoTracker* CreateBeatTrackerObject(int sampleRate, int channels) {
  if (sampleRate < LowestRate || sampleRate > HighestRate || channels < 1 || channels > MostChannels)
    return nullptr;
  try {
    // Ownership passes to the caller here and comes back through Release.
    return std::make_unique<TBeatTrackerObject>(sampleRate, channels).release();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace orv
