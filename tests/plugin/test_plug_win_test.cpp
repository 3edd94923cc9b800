// The plug-in object through the built library, as a host drives it: a host object of plain function
// pointers with a real mix lock, a real audio thread calling the render slot with blocks of random
// sizes, and this thread running the message loop and the idle tick. The library's heap calls are
// counted through its import table, so that the audio thread can be shown to make none.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "editor/frame/vol_map.h"
#include "plain_editor_link.h"
#include "platform/os/istream_stream.h"
#include "plugin/host_interface.h"
#include "plugin/state/state_block.h"
#include "plugin/test_plug.h"
#include "state/state_blocks.h"

namespace orv {
namespace {

// ---- Heap calls of the library, by thread ------------------------------------------------------------

std::atomic<DWORD> WatchedThread{0};
std::atomic<int> WatchedHeapCalls{0};
// While set, the watched thread's reallocations fail, as when memory runs out.
std::atomic<bool> FailWatchedGrowth{false};

void CountCall() {
  if (GetCurrentThreadId() == WatchedThread.load()) ++WatchedHeapCalls;
}

using MallocFn = void* (*)(std::size_t);
using CallocFn = void* (*)(std::size_t, std::size_t);
using ReallocFn = void* (*)(void*, std::size_t);
using AlignedFn = void* (*)(std::size_t, std::size_t);
using FreeFn = void (*)(void*);
using AlignedReallocFn = void* (*)(void*, std::size_t, std::size_t);
AlignedReallocFn RealAlignedRealloc;
FreeFn RealAlignedFree;
MallocFn RealMalloc;
CallocFn RealCalloc;
ReallocFn RealRealloc;
AlignedFn RealAligned;
FreeFn RealFree;
void* CountMalloc(std::size_t n) {
  CountCall();
  return RealMalloc(n);
}
void* CountCalloc(std::size_t n, std::size_t s) {
  CountCall();
  return RealCalloc(n, s);
}
void* CountRealloc(void* p, std::size_t n) {
  CountCall();
  return RealRealloc(p, n);
}
void* CountAligned(std::size_t n, std::size_t a) {
  CountCall();
  return RealAligned(n, a);
}
void* CountAlignedRealloc(void* p, std::size_t n, std::size_t a) {
  CountCall();
  if (FailWatchedGrowth && GetCurrentThreadId() == WatchedThread.load()) return nullptr;
  return RealAlignedRealloc(p, n, a);
}
void CountAlignedFree(void* p) {
  CountCall();
  RealAlignedFree(p);
}
void CountFree(void* p) {
  CountCall();
  RealFree(p);
}

// Points the library's imports of the C run time's heap functions at the counters.
void HookHeap(HMODULE Library) {
  static int modules = 0;
  ++modules;
  auto* base = reinterpret_cast<std::uint8_t*>(Library);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); import->Name;
       ++import) {
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const char* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
      void* hook = nullptr;
      void* real = reinterpret_cast<void*>(slots->u1.Function);
      // Both modules import the same run time: the real functions are those found first.
      if (modules > 1) real = nullptr;
      const std::string n = name;
      if (n == "malloc")
        RealMalloc = real ? reinterpret_cast<MallocFn>(real) : RealMalloc,
        hook = reinterpret_cast<void*>(&CountMalloc);
      if (n == "calloc")
        RealCalloc = real ? reinterpret_cast<CallocFn>(real) : RealCalloc,
        hook = reinterpret_cast<void*>(&CountCalloc);
      if (n == "realloc")
        RealRealloc = real ? reinterpret_cast<ReallocFn>(real) : RealRealloc,
        hook = reinterpret_cast<void*>(&CountRealloc);
      if (n == "_aligned_malloc")
        RealAligned = real ? reinterpret_cast<AlignedFn>(real) : RealAligned,
        hook = reinterpret_cast<void*>(&CountAligned);
      if (n == "_aligned_realloc")
        RealAlignedRealloc = real ? reinterpret_cast<AlignedReallocFn>(real) : RealAlignedRealloc,
        hook = reinterpret_cast<void*>(&CountAlignedRealloc);
      if (n == "_aligned_free")
        RealAlignedFree = real ? reinterpret_cast<FreeFn>(real) : RealAlignedFree,
        hook = reinterpret_cast<void*>(&CountAlignedFree);
      if (n == "free")
        RealFree = real ? reinterpret_cast<FreeFn>(real) : RealFree,
        hook = reinterpret_cast<void*>(&CountFree);
      if (!hook) continue;
      DWORD old = 0;
      VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<decltype(slots->u1.Function)>(hook);
      VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
    }
  }
}

// ---- The host -------------------------------------------------------------------------------------------

struct Host;
struct HostTable {
  TPlugWord(ORV_PLUGCALL* Dispatcher)(Host*, TPlugWord, TPlugWord, TPlugWord, TPlugWord);
  void(ORV_PLUGCALL* OnParamChanged)(Host*, TPlugWord, int, int);
  void(ORV_PLUGCALL* OnHint)(Host*, TPlugWord, const char*);
  void(ORV_PLUGCALL* Unused[4])(Host*);
  void(ORV_PLUGCALL* LockMix)(Host*);
  void(ORV_PLUGCALL* UnlockMix)(Host*);
};

constexpr int MaxBlock = 8192;

struct Host {
  const HostTable* Table;
  TPlugWord Words[13];  // the window at word 3 of the object, then the host's own
  float* TempBuffer0;
  float* TempBuffer1;
  std::recursive_mutex Mix;
  std::vector<std::string> Hints;
  std::vector<float> Temp0 = std::vector<float>(2 * MaxBlock), Temp1 = std::vector<float>(2 * MaxBlock);
};
static_assert(offsetof(Host, TempBuffer0) == 14 * sizeof(TPlugWord));

// The status texts of the hint bar are kept apart from the hints.
constexpr const char* StatusMark = "status:";
TPlugWord ORV_PLUGCALL HostDispatcher(Host* Self, TPlugWord, TPlugWord ID, TPlugWord, TPlugWord Value) {
  if (ID == HD_ShowHintMsg)
    Self->Hints.push_back(StatusMark + std::string(reinterpret_cast<const char*>(Value)));
  return ID == HD_GetHostFolder ? reinterpret_cast<TPlugWord>("C:\\NoSuchHost\\") : 0;
}
void ORV_PLUGCALL HostParamChanged(Host*, TPlugWord, int, int) {}
void ORV_PLUGCALL HostHint(Host* Self, TPlugWord, const char* Text) { Self->Hints.emplace_back(Text); }
void ORV_PLUGCALL HostNothing(Host*) {}
void ORV_PLUGCALL HostLockMix(Host* Self) { Self->Mix.lock(); }
void ORV_PLUGCALL HostUnlockMix(Host* Self) { Self->Mix.unlock(); }
constexpr HostTable TheHostTable = {HostDispatcher, HostParamChanged,
                                    HostHint,       {HostNothing, HostNothing, HostNothing, HostNothing},
                                    HostLockMix,    HostUnlockMix};

// The host as the plug-in sees it: the same words, read through the interface's class.
__attribute__((noinline)) TPellixPlugHost& HostObject(void* Raw) {
  return *static_cast<TPellixPlugHost*>(Raw);
}

// The plug-in's slots.
using DestroyFn = void(ORV_PLUGCALL*)(void*);
using DispatcherFn = TPlugWord(ORV_PLUGCALL*)(void*, TPlugWord, TPlugWord, TPlugWord);
using VoidFn = void(ORV_PLUGCALL*)(void*);
using ProcessFn = int(ORV_PLUGCALL*)(void*, int, int, int);
using RenderFn = void(ORV_PLUGCALL*)(void*, const float*, float*, int);
using CreateFn = void*(ORV_PLUGCALL*)(Host*, TPlugWord);
using StateFn = void(ORV_PLUGCALL*)(void*, IStream*, BOOL);
template <class Fn>
Fn Slot(void* Plug, int Index) {
  return reinterpret_cast<Fn>((*static_cast<void* const* const*>(Plug))[Index]);
}

constexpr int Rate = 44100;
using Clock = std::chrono::steady_clock;

// What the audio thread feeds and what comes out, in stereo frames.
struct Stream {
  std::vector<float> In;
  std::vector<float> Out;
  std::size_t Done = 0;  // frames rendered so far
};

// Drives one plug-in object as a host does. Through the built library, or with the same object of the
// layer linked in, where the tests also reach what only the window sets (the record mode, the loop).
class PlugDriver : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    if (Library) FreeLibrary(Library);
    Library = nullptr;
  }
  static void SetUpTestSuite() {
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    Library = LoadLibraryW((std::filesystem::path(module).parent_path() / L"Orvane.dll").c_str());
    ASSERT_NE(Library, nullptr);
    // Once per process: the library's heap calls and, for the object linked in, this program's.
    HookHeap(Library);
    static const bool hooked = (HookHeap(GetModuleHandleW(nullptr)), true);
    (void)hooked;
  }

  void Create(bool ThroughLibrary) {
    host.Table = &TheHostTable;
    std::fill(std::begin(host.Words), std::end(host.Words), 0);
    host.TempBuffer0 = host.Temp0.data();
    host.TempBuffer1 = host.Temp1.data();
    if (ThroughLibrary) {
      const auto create =
          reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(Library, "CreatePlugInstance")));
      ASSERT_NE(create, nullptr);
      plug = create(&host, 7);
    } else {
      local = new TTestPlug(7, HostObject(&host), MakePlainEditorLink);
      plug = static_cast<TPellixPlug*>(local);
    }
    ASSERT_NE(plug, nullptr);
    Dispatch(PD_SetSampleRate, 0, Rate);
    Dispatch(PD_SetTickInterval, 0, 20);
    Pump();
  }
  void TearDown() override {
    StopAudio();
    if (plug) Slot<DestroyFn>(plug, 0)(plug);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  TPlugWord Dispatch(int ID, TPlugWord Index, TPlugWord Value) {
    return Slot<DispatcherFn>(plug, 1)(plug, ID, Index, Value);
  }
  int Param(int Index, int Value, int Flags) { return Slot<ProcessFn>(plug, 6)(plug, Index, Value, Flags); }

  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Slot<VoidFn>(plug, 2)(plug);
  }
  bool PumpUntil(const std::function<bool()>& Done) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!Done()) {
      if (Clock::now() > end) return false;
      Pump();
      Sleep(1);
    }
    return true;
  }

  // A real audio thread renders In in blocks of random sizes from 1 to MaxBlock, in place or not,
  // under the mix lock as a host's mixer does, somewhat faster than real time, while this thread runs
  // the message loop. Returns the output.
  std::vector<float> Feed(const std::vector<float>& In, bool InPlace, unsigned Seed, bool Handle = true) {
    std::vector<float> out(In.size());
    std::atomic<bool> done{false};
    audio = std::thread([&] {
      std::mt19937 random(Seed);
      std::uniform_int_distribution<int> size(1, MaxBlock);
      std::vector<float> block(2 * MaxBlock);
      WatchedThread = GetCurrentThreadId();
      const std::size_t frames = In.size() / 2;
      for (std::size_t at = 0; at < frames;) {
        const int n =
            static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(size(random)), frames - at));
        const auto bytes = sizeof(float) * 2 * static_cast<std::size_t>(n);
        {
          const std::lock_guard lock(host.Mix);
          if (InPlace) {
            std::memcpy(block.data(), In.data() + 2 * at, bytes);
            Slot<RenderFn>(plug, 7)(plug, block.data(), block.data(), n);
            std::memcpy(out.data() + 2 * at, block.data(), bytes);
          } else {
            Slot<RenderFn>(plug, 7)(plug, In.data() + 2 * at, out.data() + 2 * at, n);
          }
        }
        at += static_cast<std::size_t>(n);
        Sleep(static_cast<DWORD>(n * 250 / Rate));
      }
      WatchedThread = 0;
      done = true;
    });
    if (Handle) {
      EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    }
    StopAudio();
    Pump();
    return out;
  }
  void StopAudio() {
    if (audio.joinable()) audio.join();
  }

  // The window handles the posted Record value when the message loop runs next.
  void StartTake() {
    Param(prmRecord, 1, ppStore);
    Pump();
    if (local) {
      ASSERT_TRUE(local->IsRecording());
    }
  }
  void EndTake() {
    Param(prmRecord, 0, ppStore);
    Pump();
    if (local) {
      ASSERT_FALSE(local->IsRecording());
    }
  }
  void Play() {
    Param(prmPlay, 1, ppStore);
    Pump();
    if (local) {
      ASSERT_TRUE(local->IsPlaying());
    }
  }

  // What came out from the first value that is not 0, Frames long.
  static std::vector<float> FromFirstSound(const std::vector<float>& Out, std::size_t Frames) {
    const auto first = std::find_if(Out.begin(), Out.end(), [](float v) { return v != 0; });
    const auto at = static_cast<std::size_t>(first - Out.begin()) & ~std::size_t{1};
    std::vector<float> played(2 * Frames, 0.0f);
    std::copy_n(Out.begin() + static_cast<std::ptrdiff_t>(at), std::min(played.size(), Out.size() - at),
                played.begin());
    return played;
  }
  static std::vector<float> Noise(std::size_t Frames, unsigned Seed, float Level) {
    std::mt19937 random(Seed);
    std::uniform_real_distribution<float> value(-Level, Level);
    std::vector<float> v(2 * Frames);
    for (auto& x : v) x = value(random);
    v[0] = Level;  // a take's first value is never silent, so that its playback can be found
    return v;
  }
  static std::vector<float> Silence(std::size_t Frames) { return std::vector<float>(2 * Frames, 0.0f); }
  static std::vector<float> Join(std::initializer_list<std::vector<float>> Parts) {
    std::vector<float> all;
    for (const auto& p : Parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // The edited sample as the object holds it, or through the library as a saved project holds it.
  std::vector<float> SampleFrames() {
    if (local) {
      const auto values = local->GetSample().Values<float>();
      return {values.begin(), values.end()};
    }
    const TParsedState state = ReadStateBlock(SaveState());
    EXPECT_EQ(state.Result, TStateResult::Ok);
    if (!state.Sample) return {};
    EXPECT_EQ(state.Sample->Format(), sfFloat32);
    const auto values = state.Sample->Values<float>();
    return {values.begin(), values.end()};
  }
  // The sample's regions, likewise.
  std::vector<TWAVRegion> SampleRegions() {
    if (local) return local->GetSample().Regions;
    const TParsedState state = ReadStateBlock(SaveState());
    return state.Sample ? state.Sample->Regions : std::vector<TWAVRegion>{};
  }
  // A host sets the record options only through a project: a block that keeps the sample.
  void SetRecordMode(int Mode, bool Reset = false) {
    if (local) {
      local->SetRecordMode(Mode);
      local->SetRecReset(Reset);
      return;
    }
    TPlugStateFields fields;
    fields.RecordMode = Mode;
    fields.RecReset = Reset;
    fields.NoiseThreshold = 0.02f;
    RestoreState(statetest::OldBlock(2, {}, fields, {}, true));
  }
  std::vector<std::uint8_t> SaveState() {
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    if (!stream) return {};
    Slot<StateFn>(plug, 3)(plug, stream, TRUE);
    std::vector<std::uint8_t> bytes;
    {
      TIStreamToStream wrapped(stream);
      wrapped.SetPosition(0);
      bytes.resize(static_cast<std::size_t>(wrapped.Size()));
      wrapped.Read(std::as_writable_bytes(std::span(bytes)));
    }
    stream->Release();
    return bytes;
  }
  void RestoreState(const std::vector<std::uint8_t>& Block) {
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
      TIStreamToStream wrapped(stream);
      wrapped.Write(std::as_bytes(std::span(Block)));
      wrapped.SetPosition(0);
    }
    Slot<StateFn>(plug, 3)(plug, stream, FALSE);
    stream->Release();
    Pump();
  }

  static HMODULE Library;
  Host host;
  void* plug = nullptr;
  TTestPlug* local = nullptr;
  std::thread audio;
};
HMODULE PlugDriver::Library = nullptr;

// ---- Through the built library ---------------------------------------------------------------------

class LibraryTake : public PlugDriver, public ::testing::WithParamInterface<bool> {};

// A take of loud input comes back bit for bit when it plays at speed 1 over silent input, and the
// audio thread makes no heap call while it records or plays.
TEST_P(LibraryTake, PlaysBackBitForBitWithoutHeapCalls) {
  const bool inPlace = GetParam();
  Create(true);
  constexpr std::size_t frames = 3 * Rate / 2;
  const auto input = Noise(frames, 11, 0.5f);
  StartTake();
  WatchedHeapCalls = 0;
  Feed(input, inPlace, 5);
  EXPECT_EQ(WatchedHeapCalls.load(), 0) << "while recording";
  EndTake();

  Play();
  const auto out = Feed(Silence(frames + Rate / 2), inPlace, 6);
  EXPECT_EQ(WatchedHeapCalls.load(), 0) << "while playing";
  // Within the kernel's reach of the sample's ends the resampler interpolates, which may round
  // the last bit; everywhere else it copies.
  const auto played = FromFirstSound(out, frames);
  constexpr std::size_t edge = 2 * 64;
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (i < edge || i >= played.size() - edge)
      ASSERT_NEAR(played[i], input[i], 1e-6f) << i << " " << played[i + 2] << " " << input[i + 2];
    else
      ASSERT_EQ(played[i], input[i]) << i;
  }
  // The play ended by itself, once.
  EXPECT_TRUE(PumpUntil([&] { return Param(prmPlay, 0, ppGet) == 0; }));
}
INSTANTIATE_TEST_SUITE_P(InPlaceOrNot, LibraryTake, ::testing::Bool());

// ---- The object in this process ----------------------------------------------------------------------

class PlugObject : public PlugDriver {
 protected:
  void SetUp() override { Create(false); }
};

// Through the built library or with the object linked in; in place or not.
class PlugTake : public PlugDriver, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
 protected:
  void SetUp() override { Create(std::get<0>(GetParam())); }
};

// The take is its input, bit for bit, whatever the blocks.
TEST_P(PlugTake, IsItsInputBitForBit) {
  SetRecordMode(rmImmediately);
  const auto input = Noise(2 * Rate, 21, 1.0f);
  StartTake();
  WatchedHeapCalls = 0;
  Feed(input, std::get<1>(GetParam()), 22);
  EXPECT_EQ(WatchedHeapCalls.load(), 0);
  EndTake();
  EXPECT_TRUE(SampleFrames() == input);
}
INSTANTIATE_TEST_SUITE_P(LibraryOrNotInPlaceOrNot, PlugTake,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// Every record mode, through the built library and with the object linked in.
class PlugModes : public PlugDriver, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Create(GetParam()); }
};

// Every record mode over the same kind of input: loud stretches with silences between.
TEST_P(PlugModes, KeepWhatTheyShould) {
  const std::size_t loud = Rate / 2, gap = 2 * Rate;
  const auto a = Noise(loud, 1, 0.5f), b = Noise(loud, 2, 0.5f);
  const auto input = Join({Silence(Rate / 2), a, Silence(gap), b});
  const std::size_t preRoll = Rate / 10, hold = Rate;
  struct Case {
    int Mode;
    std::size_t MinFrames, MaxFrames;  // the take's length
  } cases[] = {
      {rmImmediately, input.size() / 2, input.size() / 2},
      // From the pre-roll before the first loud block on, without pause: the waiting buffer is cut
      // back to 100 ms each time it passes 200 ms, and the loud block may begin silent.
      {rmOnInput, input.size() / 2 - Rate / 2, input.size() / 2 - Rate / 2 + 2 * preRoll + MaxBlock},
      // The gap shrinks to the hold with the rest of the block in which it ran out, and a pre-roll
      // that may reach the hand-over length and a block.
      {rmOnInputPauses, 2 * loud + hold, 2 * loud + hold + Rate / 5 + 2 * MaxBlock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    SetRecordMode(c.Mode, true);  // each take replaces the sample
    StartTake();
    Feed(input, c.Mode == rmOnInput, 20 + static_cast<unsigned>(c.Mode));
    EndTake();
    const auto take = SampleFrames();
    EXPECT_GE(take.size() / 2, c.MinFrames);
    EXPECT_LE(take.size() / 2, c.MaxFrames);
    // The take ends with the last loud stretch exactly.
    ASSERT_GE(take.size(), b.size());
    EXPECT_TRUE(std::equal(b.begin(), b.end(), take.end() - static_cast<std::ptrdiff_t>(b.size())));
    if (!local) continue;
    // The take is selected at its end, and the note is added to the comment once.
    EXPECT_NE(local->GetSample().Comment.find("Recorded on "), std::string::npos);
  }
  if (local) {
    EXPECT_EQ(local->GetSample().Comment.find("Recorded on "),
              local->GetSample().Comment.rfind("Recorded on "));
  }
}

// A pause that begins while the hand-over is late keeps all that came before it: the loud stretch
// and the whole hold, with the rest of the block in which the hold ran out.
TEST_P(PlugModes, APauseDuringALateHandOverLosesNothing) {
  const std::size_t loud = Rate / 2, hold = Rate;
  const auto a = Noise(loud, 9, 0.5f);
  SetRecordMode(rmOnInputPauses, true);
  StartTake();
  Feed(Join({a, Silence(3 * Rate / 2)}), false, 30, false);  // nothing is handed over meanwhile
  EndTake();
  const auto take = SampleFrames();
  EXPECT_GE(take.size() / 2, loud + hold);
  EXPECT_LE(take.size() / 2, loud + hold + MaxBlock);
  ASSERT_GE(take.size(), a.size());
  EXPECT_TRUE(std::equal(a.begin(), a.end(), take.begin()));
}

// In song mode only what plays while the song plays is recorded, and a jump leaves a marker there.
TEST_P(PlugModes, SongModeRecordsWhileTheSongPlaysAndMarksJumps) {
  SetRecordMode(rmOnSongPlayback);
  StartTake();
  Feed(Noise(Rate / 2, 3, 0.5f), false, 1);
  EXPECT_TRUE(SampleFrames().empty());
  Dispatch(PD_SetSongPlaying, 0, 1);
  const auto first = Noise(Rate / 2, 4, 0.5f);
  Feed(first, false, 2);
  Dispatch(PD_SongPosJump, 0, 0);
  const auto second = Noise(Rate / 2, 5, 0.5f);
  Feed(second, true, 3);
  Dispatch(PD_SetSongPlaying, 0, 0);
  Feed(Noise(Rate / 2, 6, 0.5f), false, 4);
  EndTake();
  EXPECT_TRUE(SampleFrames() == Join({first, second}));
  const auto regions = SampleRegions();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0].Name, "Song jump");
  EXPECT_EQ(regions[0].Start, static_cast<int>(first.size() / 2));
  EXPECT_TRUE(regions[0].IsMarker());
}
INSTANTIATE_TEST_SUITE_P(LibraryOrNot, PlugModes, ::testing::Bool());

// A take that ends before its first hand-over still saves its undo step and resets the sample.
TEST_F(PlugObject, ShortTakeResetsAndSavesUndo) {
  local->GetSample().SetLength(Rate, true);
  local->SetRecReset(true);
  local->SetRecordMode(rmImmediately);
  const int undoBefore = local->Editor().GetUndoCount();
  StartTake();
  const auto input = Noise(Rate / 20, 7, 0.5f);  // well below one hand-over
  Feed(input, false, 8);
  EndTake();
  EXPECT_TRUE(SampleFrames() == input);
  EXPECT_EQ(local->Editor().GetUndoCount(), undoBefore + 1);
}

// When the record buffer cannot grow, the take ends at the next hand-over with what was recorded
// and says why.
TEST_F(PlugObject, TakeEndsWhenMemoryRunsOut) {
  local->SetRecordMode(rmImmediately);
  StartTake();
  const auto input = Noise(4 * Rate, 23, 0.5f);
  // The window is busy: nothing is handed over while the block given at the start fills.
  FailWatchedGrowth = true;
  Feed(input, false, 24, false);
  FailWatchedGrowth = false;
  Pump();
  EXPECT_FALSE(local->IsRecording());
  EXPECT_EQ(Param(prmRecord, 0, ppGet), 0);
  const auto take = SampleFrames();
  ASSERT_GT(take.size(), 0u);
  EXPECT_LT(take.size(), input.size());
  EXPECT_TRUE(std::equal(take.begin(), take.end(), input.begin()));
  const std::lock_guard lock(host.Mix);
  EXPECT_TRUE(std::any_of(host.Hints.begin(), host.Hints.end(),
                          [](const std::string& h) { return h.find("out of memory") != std::string::npos; }));
}

// The newest minutes stay, cut in steps, and the take's selection starts where the take now does.
TEST_F(PlugObject, MaximumTimeTrimsTheOldest) {
  local->SetRecordMode(rmImmediately);
  local->SetMaxMinutes(1);
  // A minute and more already there: the take pushes the sample past 70 s.
  local->GetSample().SetLength(65 * Rate, true);
  StartTake();
  const auto input = Noise(6 * Rate, 9, 0.5f);
  Feed(input, false, 10);
  EndTake();
  // Cut back to a minute once past 70 s, then grown by what came after.
  const int length = local->GetSample().Length();
  EXPECT_GE(length, 60 * Rate);
  EXPECT_LT(length, 62 * Rate);
  EXPECT_EQ(local->GetRecordPos(), length - 6 * Rate);
  EXPECT_TRUE(std::equal(input.begin(), input.end(),
                         SampleFrames().end() - static_cast<std::ptrdiff_t>(input.size())));
}

// The takes that wait for input and the saved project use the editor's threshold, however it was set
// ("Acquire noise threshold" sets it on the editor alone), above 1 too for loud float data.
TEST_F(PlugObject, TakesAndProjectsFollowTheEditorsNoiseThreshold) {
  local->SetRecordMode(rmOnInput);
  local->Editor().SetNoiseThreshold(0.5f);
  StartTake();
  Feed(Noise(Rate / 2, 25, 0.4f), false, 26);
  EndTake();
  EXPECT_EQ(local->GetSample().Length(), 0) << "input below the threshold starts nothing";
  EXPECT_FLOAT_EQ(ReadStateBlock(SaveState()).Fields.NoiseThreshold, 0.5f);

  local->Editor().SetNoiseThreshold(1.5f);
  const auto saved = SaveState();
  local->Editor().SetNoiseThreshold(0.1f);
  RestoreState(saved);
  EXPECT_FLOAT_EQ(local->Editor().GetNoiseThreshold(), 1.5f);
}

// Looping repeats the sample exactly; scrubbing moves at the asked speed in either direction; the
// volume envelope scales what plays.
TEST_F(PlugObject, PlaybackLoopsScrubsAndFollowsTheEnvelopes) {
  TWAVSample& sample = local->GetSample();
  constexpr int length = 1000;
  const auto ramp = Noise(length, 12, 0.5f);
  sample.SetLength(length, false);
  std::copy(ramp.begin(), ramp.end(), sample.WritableValues<float>().begin());
  local->SetLoop(true);
  Play();
  auto out = Feed(Silence(5 * length), false, 13);
  out = FromFirstSound(out, 3 * length);
  // Near the loop's ends the resampler interpolates, which may round the last bit.
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < 2 * length; ++i)
      ASSERT_NEAR(out[pass * 2 * length + i], ramp[i], 1e-6f) << pass << " " << i;
  local->SetPlaying(false, false);

  // Scrubbing over a long sample: forwards twice as fast, backwards four times.
  sample.SetLength(20 * Rate, true);
  for (const double speed : {2.0, -4.0}) {
    local->SetPlaying(false, false);
    local->SetScrubSpeed(speed, true);
    const double start = local->GetPlayPos();
    if (speed < 0) local->SetScrubSpeed(speed, false);
    Feed(Silence(Rate), false, 14);
    const double moved = local->GetPlayPos() - start;
    if (speed > 0) {
      EXPECT_GT(moved, 1.5 * Rate);
      EXPECT_LT(moved, 2.0 * Rate);
    } else {
      EXPECT_LE(moved, 0);  // from the view's left edge it cannot go back: it halts there
    }
  }
  local->SetScrubSpeed(1.0, false);
  local->SetPlaying(false, false);

  // A volume envelope at a quarter: half the gain after doubling.
  sample.SetLength(length, false);
  std::copy(ramp.begin(), ramp.end(), sample.WritableValues<float>().begin());
  TVolMap* volume = local->Editor().GetVolMap(VolMapVolume);
  ASSERT_NE(volume, nullptr);
  for (auto& p : volume->Points) p.Value = 0.25f;
  local->SetLoop(false);
  Play();
  out = FromFirstSound(Feed(Silence(2 * length), false, 15), length);
  for (int i = 0; i < 2 * length; ++i) EXPECT_NEAR(out[i], 0.5f * ramp[i], 1e-6f) << i;
}

// The host's commands: sizes, rates and the faults they must not cause.
TEST_F(PlugObject, DispatcherAndParametersIgnoreWhatIsOutOfRange) {
  RECT limits{};
  POINT step{};
  EXPECT_EQ(Dispatch(PD_GetEditorSizeLimits, reinterpret_cast<TPlugWord>(&limits),
                     reinterpret_cast<TPlugWord>(&step)),
            0);
  EXPECT_EQ(limits.left, 392);
  EXPECT_EQ(limits.top, 196);
  EXPECT_EQ(limits.right, 3000);
  EXPECT_EQ(limits.bottom, 2000);
  EXPECT_EQ(step.x, 2);
  EXPECT_EQ(step.y, 2);
  for (const int id : {PD_GetEditorSizeLimits, PD_SetTimeSignature, PD_LoadSample})
    EXPECT_EQ(Dispatch(id, 0, 0), 0);
  for (const TPlugWord rate :
       {TPlugWord{0}, TPlugWord{-5}, TPlugWord{1}, TPlugWord{999}, TPlugWord{INT32_MAX}})
    Dispatch(PD_SetSampleRate, 0, rate);
  Dispatch(PD_SetTickInterval, 0, 0);
  EXPECT_EQ(Param(-1, 5, ppStore), 5);
  EXPECT_EQ(Param(2, 5, ppStore), 5);
  EXPECT_EQ(Param(prmPlay, 32768, ppScaled | ppStore), 1);
  char name[64] = "unchanged";
  Slot<void(ORV_PLUGCALL*)(void*, int, int, int, char*)>(plug, 4)(plug, 0, 5, 0, name);
  EXPECT_STREQ(name, "unchanged");
  Slot<void(ORV_PLUGCALL*)(void*, int, int, int, char*)>(plug, 4)(plug, 0, -1, 0, nullptr);
  Slot<void(ORV_PLUGCALL*)(void*, int, int, int, char*)>(plug, 4)(plug, 0, prmPlay, 0, name);
  EXPECT_STREQ(name, "^b^a^^Space ^Play");
  // Still at 44100 after rates that no device runs at: the input passes through and nothing breaks.
  const auto input = Noise(Rate / 10, 16, 0.5f);
  EXPECT_TRUE(Feed(input, false, 17) == input);
  // Metering only while shown in a host window.
  Dispatch(PD_ShowEditor, 0, 0);
  Dispatch(PD_SetMeterEnable, 0, 1);
  EXPECT_FALSE(local->IsMetering());
  Dispatch(PD_ShowEditor, 0, reinterpret_cast<TPlugWord>(GetDesktopWindow()));
  EXPECT_TRUE(local->IsMetering());
}

}  // namespace
}  // namespace orv
