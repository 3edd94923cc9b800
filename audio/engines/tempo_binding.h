// The beat tracker of the outside engine library: the binding that loads the library and creates
// tracker objects, and the tracker's binary layout. A tracker is an object whose first word points
// to its table of operations; every operation takes the object first, in the library's calling
// convention. The system calls eight of the fourteen entries; the others are kept in place.
//
// Threads: user-interface thread only; the binding's state is process-wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#if defined(__i386__)
#define ORV_TEMPO_CALL __attribute__((stdcall))
#else
#define ORV_TEMPO_CALL
#endif

namespace orv {

struct ITempoTracker;

// One beat as the tracker reports it: its frame in the audio fed, and the tempo at it in BPM.
#pragma pack(push, 4)
struct TTempoBeat {
  std::int32_t Frame;
  float Tempo;
};
#pragma pack(pop)
static_assert(sizeof(TTempoBeat) == 8);

// An entry the system never calls; it answers 0.
using TTempoUnused = std::int32_t(ORV_TEMPO_CALL*)(ITempoTracker* self);

// The tracker's table of operations, entry by entry.
struct TTempoTrackerOps {
  void(ORV_TEMPO_CALL* Release)(ITempoTracker* self);
  TTempoUnused Unused2;
  // Analyses Frames frames of planar Singles, one plane per channel.
  std::int32_t(ORV_TEMPO_CALL* Process)(ITempoTracker* self, float* const* planes, std::int32_t frames);
  // The feed reached the end of the audio; more may follow when the audio is fed again.
  std::int32_t(ORV_TEMPO_CALL* EndOfInput)(ITempoTracker* self, std::int32_t flags);
  // Non-zero once a tempo estimate exists.
  std::int32_t(ORV_TEMPO_CALL* HasEstimate)(ITempoTracker* self);
  // The current estimate in BPM; 0 when the audio shows no tempo.
  double(ORV_TEMPO_CALL* Estimate)(ITempoTracker* self);
  TTempoUnused Unused7;
  TTempoUnused Unused8;
  TTempoUnused Unused9;
  TTempoUnused Unused10;
  // After the whole feed: finds the beats, no slower than LowestTempo BPM.
  std::int32_t(ORV_TEMPO_CALL* Finish)(ITempoTracker* self, float lowestTempo, std::int32_t reserved1,
                                       std::int32_t reserved2, std::int32_t reserved3);
  std::int32_t(ORV_TEMPO_CALL* BeatCount)(ITempoTracker* self);
  TTempoUnused Unused13;
  // Fills Beat with beat Index (0-based); 0 when there is no such beat, and Beat is then untouched.
  std::int32_t(ORV_TEMPO_CALL* GetBeat)(ITempoTracker* self, TTempoBeat* beat, std::int32_t index);
};
inline constexpr std::size_t TempoTrackerOpCount = 14;
static_assert(sizeof(TTempoTrackerOps) == TempoTrackerOpCount * sizeof(void*));
static_assert(offsetof(TTempoTrackerOps, Process) == 2 * sizeof(void*));
static_assert(offsetof(TTempoTrackerOps, Finish) == 10 * sizeof(void*));
static_assert(offsetof(TTempoTrackerOps, GetBeat) == 13 * sizeof(void*));

struct ITempoTracker {
  const TTempoTrackerOps* Ops;
};

using TAuftaktCreateInstance = ITempoTracker*(ORV_TEMPO_CALL*)(std::int32_t sampleRate,
                                                               std::int32_t channels);

// Releases a tracker through its own table.
struct TTempoTrackerRelease {
  void operator()(ITempoTracker* tracker) const noexcept { tracker->Ops->Release(tracker); }
};
using TTempoTrackerPtr = std::unique_ptr<ITempoTracker, TTempoTrackerRelease>;

inline constexpr const char* TempoLibraryName = "Elastique.dll";
inline constexpr const char* TempoCreateName = "Auftakt_CreateInstance";

// Where the library is loaded from on first use; the plug-in points it into the host's folder.
extern std::string TempoLibraryPath;

// A new tracker for audio of that rate and channel count; null when the library or its export is
// missing (the next call tries to load it again) or the library makes none. The floating-point
// mode is reset afterwards, whatever the library did to it.
TTempoTrackerPtr CreateTempoTracker(int sampleRate, int channels);

// Releases the library; trackers made from it must be gone. At unload, and where the path changes.
void UnloadTempoLibrary();
bool TempoLibraryLoaded();

}  // namespace orv
