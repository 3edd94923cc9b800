// REX loop files, decoded by the vendor's decoder library, which the system loads at run time from
// the host's folder and never contains. The binding resolves the library's entries by name once;
// the import lays the rendered slices end to end into one float sample with a marker at each.
//
// Threads: user-interface thread only; the binding's state is process-wide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/sample/wav_sample.h"

#if defined(__i386__)
#define ORV_REX_CALL __attribute__((cdecl))
#else
#define ORV_REX_CALL
#endif

namespace orv {

// ---------------------------------------------------------------------------------------------------
// Records exchanged with the library: little-endian, their sizes passed along.

#pragma pack(push, 4)
struct REXInfo {
  std::int32_t Channels;
  std::int32_t SampleRate;
  std::int32_t SliceCount;
  std::int32_t Tempo;
  std::int32_t OriginalTempo;
  std::int32_t PPQLength;
  std::int32_t TimeSignNom;
  std::int32_t TimeSignDenom;
  std::int32_t BitDepth;
};

struct REXSliceInfo {
  std::int32_t PPQPos;
  std::int32_t SampleLength;  // frames
};

inline constexpr int REXCreatorTextBytes = 256;
struct REXCreatorInfo {
  char Name[REXCreatorTextBytes];
  char Copyright[REXCreatorTextBytes];
  char URL[REXCreatorTextBytes];
  char Email[REXCreatorTextBytes];
  char FreeText[REXCreatorTextBytes];
};
#pragma pack(pop)
static_assert(sizeof(REXInfo) == 36);
static_assert(sizeof(REXSliceInfo) == 8);
static_assert(sizeof(REXCreatorInfo) == 1280);

inline constexpr int REXPPQ = 15360;  // PPQ values per beat

// The library's object for one file.
using REXHandle = void*;

// The entries, all in the C calling convention; each answers 1 for success.
using TREXOpen = int(ORV_REX_CALL*)();
using TREXClose = int(ORV_REX_CALL*)();
using TREXCreate = int(ORV_REX_CALL*)(REXHandle* handle, const char* buffer, std::int32_t size,
                                      void* callback, void* userData);
using TREXDelete = int(ORV_REX_CALL*)(REXHandle* handle);
using TREXGetInfo = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t infoSize, REXInfo* info);
using TREXGetInfoFromBuffer = int(ORV_REX_CALL*)(std::int32_t size, const char* buffer, std::int32_t infoSize,
                                                 REXInfo* info);
using TREXGetCreatorInfo = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t infoSize, REXCreatorInfo* info);
using TREXGetSliceInfo = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t index, std::int32_t infoSize,
                                            REXSliceInfo* info);
using TREXSetOutputSampleRate = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t rate);
using TREXRenderSlice = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t index, std::int32_t length,
                                           float* buffers[2]);
using TREXStartPreview = int(ORV_REX_CALL*)(REXHandle handle);
using TREXStopPreview = int(ORV_REX_CALL*)(REXHandle handle);
using TREXRenderPreviewBatch = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t frames, float* buffers[2]);
using TREXSetPreviewTempo = int(ORV_REX_CALL*)(REXHandle handle, std::int32_t tempo);

// ---------------------------------------------------------------------------------------------------
// The binding

inline constexpr int REXSuccess = 1;

// Results of `LoadRexLibrary`.
enum : int {
  RexLibraryBound = 1,
  RexLibraryNoMemory = 100,  // not loaded for lack of memory or handles
  RexLibraryFailed = 101,    // any other load failure, its path unreadable, or an entry missing
  RexLibraryTooOld = 102,    // older than 1.1.1, or major version 0
  RexLibraryNotFound = 103,
  RexLibraryTooNew = 104,  // major version above 1
  RexSystemTooOld = 109,
  RexNotBound = 200,  // what a call wrapper answers without the library
};

inline constexpr std::string_view RexLibraryName = "REX Shared Library.dll";

// Where the library is loaded from; the plug-in sets it to the host's folder at creation.
extern std::string RexLibraryPath;

// Loads and binds the library once; 1 at once when it is bound, else one of the codes above (and the
// next call tries again).
int LoadRexLibrary();
// Calls the library's "Close", clears the entries and frees it; nothing when it is not loaded. A later
// `LoadRexLibrary` may load it again.
void UnloadRexLibrary();
bool RexLibraryLoaded();
// What a version of the library's file gives: 1 for 1.1.1 and later 1.x, 104 above 1, else 102.
int RexVersionResult(int major, int minor, int release);

// The call wrappers: the library's answer, or 200 when it is not bound.
int REXCreate(REXHandle& handle, const char* buffer, std::int32_t size, void* callback, void* userData);
// The library must be bound: an unbound call is a programming error.
int REXDelete(REXHandle& handle);
int REXGetInfo(REXHandle handle, std::int32_t infoSize, REXInfo& info);
int REXGetCreatorInfo(REXHandle handle, std::int32_t infoSize, REXCreatorInfo& info);
int REXGetSliceInfo(REXHandle handle, std::int32_t index, std::int32_t infoSize, REXSliceInfo& info);
int REXRenderSlice(REXHandle handle, std::int32_t index, std::int32_t length, float* buffers[2]);

// ---------------------------------------------------------------------------------------------------
// The import

inline constexpr int RexLoaded = 0;
inline constexpr int RexLoadFailed = 5;

// Loads a REX file as a float sample of one or two channels: the slices end to end, a marker
// "REX slice #n" at each start, the tempo from the loop's length in beats, the creator's texts as
// the comment. Any failure gives 5 and leaves the sample cleared; a slice that fails is silent.
int LoadRexFile(std::string_view fileName, TWAVSample& sample);

}  // namespace orv
