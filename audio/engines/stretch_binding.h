// The binding of the time-stretch engine library: where it is loaded from, the engine object it
// creates and that object's table of operations. The library is loaded on the first request and
// stays loaded until `UnloadStretchLibrary`. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#if defined(_WIN32) && !defined(_WIN64)
#define ORV_STRETCH_CALL __attribute__((stdcall))
#else
#define ORV_STRETCH_CALL
#endif

namespace orv {

struct IStretchEngine;

// The engine's operations, in the order of its table; each takes the object first. The slots that
// the system never calls are kept so that the called ones sit where the engine puts them.
struct TStretchEngineTable {
  int(ORV_STRETCH_CALL* Release)(IStretchEngine* self);
  // With input: consumes Frames frames of the planes at In and writes one block of the engine's
  // block size into the planes at Out. Without (null, 0): one more block, or -1 when drained.
  int(ORV_STRETCH_CALL* Process)(IStretchEngine* self, float* const* in, int frames, float* const* out);
  int(ORV_STRETCH_CALL* Unused2)(IStretchEngine* self);
  // The input frames the next Process call needs to give one block.
  int(ORV_STRETCH_CALL* InputWanted)(IStretchEngine* self);
  int(ORV_STRETCH_CALL* Unused4)(IStretchEngine* self);
  // Length factor (output length / input length) and pitch factor.
  int(ORV_STRETCH_CALL* SetStretchPitch)(IStretchEngine* self, float stretch, float* pitch);
  int(ORV_STRETCH_CALL* Reset)(IStretchEngine* self);
  // Writes the frames still held into the planes at Out; their count.
  int(ORV_STRETCH_CALL* Flush)(IStretchEngine* self, float* const* out);
  int(ORV_STRETCH_CALL* Unused8)(IStretchEngine* self);
  int(ORV_STRETCH_CALL* Unused9)(IStretchEngine* self);
  int(ORV_STRETCH_CALL* SetFormantFactor)(IStretchEngine* self, float factor);
  int(ORV_STRETCH_CALL* SetFormantOrder)(IStretchEngine* self, std::int32_t order);
};

// An engine object as the library hands it out: a pointer to its table first, the rest its own.
struct IStretchEngine {
  const TStretchEngineTable* Table;
};

inline constexpr int StretchEngineSlots = 12;
static_assert(sizeof(TStretchEngineTable) == StretchEngineSlots * sizeof(void*));
static_assert(offsetof(TStretchEngineTable, InputWanted) == 3 * sizeof(void*));
static_assert(offsetof(TStretchEngineTable, SetStretchPitch) == 5 * sizeof(void*));
static_assert(offsetof(TStretchEngineTable, Flush) == 7 * sizeof(void*));
static_assert(offsetof(TStretchEngineTable, SetFormantFactor) == 10 * sizeof(void*));
static_assert(offsetof(TStretchEngineTable, SetFormantOrder) == 11 * sizeof(void*));
static_assert(sizeof(IStretchEngine) == sizeof(void*));

// The library's export: an engine of BlockSize output frames per block for Channels planes at
// SampleRate in method Mode, or null.
using TElProCreateInstance = IStretchEngine*(ORV_STRETCH_CALL*)(std::int32_t blockSize, std::int32_t channels,
                                                                float sampleRate, std::int32_t mode);
inline constexpr const char* StretchCreateName = "ElPro_CreateInstance";
inline constexpr const char* StretchLibraryName = "Elastique.dll";

// The engine methods, in the order of the tool's method list after "Resample".
enum TStretchMode : std::int32_t {
  smProDefault = 0,
  smProTransient = 1,
  smTransient = 2,
  smTonal = 3,
  smMonophonic = 4,
  smSpeech = 5,
};
inline constexpr int StretchModeCount = 6;

// Where the library is loaded from; the plug-in sets it to its host's folder.
extern std::string StretchLibraryPath;

// Loads the library on first use (a missing one is tried again on the next call) and creates an
// engine; null when the library, its export or the engine is not there.
IStretchEngine* CreateStretchEngine(int blockSize, int channels, int mode, float sampleRate);

// Frees the library and the stretcher's shared work buffers. Engines must all be released first.
void UnloadStretchLibrary();

}  // namespace orv
