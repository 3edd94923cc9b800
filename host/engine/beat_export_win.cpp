// The library's export that makes beat trackers.
#include "host/engine/beat_tracker.h"

extern "C" __declspec(dllexport) orv::ITempoTracker* ORV_TEMPO_CALL
    Auftakt_CreateInstance(std::int32_t sampleRate, std::int32_t channels) {
  return orv::CreateBeatTrackerObject(sampleRate, channels);
}
