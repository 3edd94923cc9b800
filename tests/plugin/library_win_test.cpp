// The built library, loaded as a host written in another language would load it: a table of plain
// function pointers for the host object, and calls through the raw slots of the plug-in's table.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "plugin/host_interface.h"

namespace orv {
namespace {

// The host object as a C program lays it out: its table, then words up to the scratch buffers.
struct RawHost;
using HostDispatcherFn = TPlugWord(ORV_PLUGCALL*)(RawHost*, TPlugWord, TPlugWord, TPlugWord, TPlugWord);
using HostParamChangedFn = void(ORV_PLUGCALL*)(RawHost*, TPlugWord, int, int);
using HostHintFn = void(ORV_PLUGCALL*)(RawHost*, TPlugWord, const char*);
using HostVoidFn = void(ORV_PLUGCALL*)(RawHost*);

// A caller reaches these entries by position, not by name, so their order and count are binding.
// Counting from 0, LockMix is entry 7 and UnlockMix entry 8, because the four unused ones fill 3
// to 6.
struct RawHostTable {
  HostDispatcherFn Dispatcher;
  HostParamChangedFn OnParamChanged;
  HostHintFn OnHint;
  HostVoidFn Unused[4];
  HostVoidFn LockMix;
  HostVoidFn UnlockMix;
};

struct RawHost {
  const RawHostTable* Table;
  // The table pointer is word 0 of the object, so Words[i] is word i + 1: the window is Words[2],
  // the scratch buffers are Words[13] and Words[14].
  TPlugWord Words[15];  // word 3 of the object is the window, 14 and 15 the scratch buffers
  // The test's own records lie behind the sixteen fixed words, so they shift none of them, and the
  // callbacks reach them through Self.
  std::vector<std::string> Messages;
  int Dispatches = 0;
};

// The folder is answered with a string literal, which stays valid after the call returns. Hint
// text is copied into Messages, so it need not outlive the call. Any other request gets 0, but
// still counts in Dispatches.
TPlugWord ORV_PLUGCALL HostDispatcher(RawHost* Self, TPlugWord, TPlugWord ID, TPlugWord, TPlugWord Value) {
  ++Self->Dispatches;
  if (ID == HD_GetHostFolder) return reinterpret_cast<TPlugWord>("C:\\NoSuchHost\\");
  if (ID == HD_ShowHintMsg) Self->Messages.emplace_back(reinterpret_cast<const char*>(Value));
  return 0;
}
void ORV_PLUGCALL HostParamChanged(RawHost*, TPlugWord, int, int) {}
void ORV_PLUGCALL HostHint(RawHost* Self, TPlugWord, const char* Text) { Self->Messages.emplace_back(Text); }
void ORV_PLUGCALL HostNothing(RawHost*) {}

constexpr RawHostTable HostTable = {HostDispatcher, HostParamChanged,
                                    HostHint,       {HostNothing, HostNothing, HostNothing, HostNothing},
                                    HostNothing,    HostNothing};

// The plug-in's slots as plain function pointers.
using DestroyFn = void(ORV_PLUGCALL*)(void*);
using DispatcherFn = TPlugWord(ORV_PLUGCALL*)(void*, TPlugWord, TPlugWord, TPlugWord);
using ProcessFn = int(ORV_PLUGCALL*)(void*, int, int, int);
using RenderFn = void(ORV_PLUGCALL*)(void*, const float*, float*, int);
using CreateFn = void*(ORV_PLUGCALL*)(RawHost*, TPlugWord);

// Positions in the plug-in's table. From FirstAbstractSlot up to PlugTableSize the slots are
// expected to raise an exception instead of returning.
constexpr int SlotDestroy = 0, SlotDispatcher = 1, SlotIdle = 2, SlotProcessEvent = 5, SlotProcessParam = 6,
              SlotRender = 7, FirstAbstractSlot = 8;

// The first word of the object points to its table, so one read through Plug gives the array of
// slots.
void* const* TableOf(void* Plug) { return *static_cast<void* const* const*>(Plug); }
template <class Fn>
Fn Slot(void* Plug, int Index) {
  // Nothing checks that Fn fits the slot: a wrong argument list or calling convention compiles and
  // goes wrong only in the call. DestroyFn also serves for SlotIdle, since both take just the
  // object.
  return reinterpret_cast<Fn>(TableOf(Plug)[Index]);
}
TPlugWord Word(void* Plug, int Index) { return static_cast<const TPlugWord*>(Plug)[Index]; }

// The library is looked for beside the test program, so the current directory does not matter.
std::filesystem::path LibraryPath() {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  return std::filesystem::path(module).parent_path() / L"Orvane.dll";
}

class PlugLibrary : public ::testing::Test {
 protected:
  // A failed load skips the test body, but TearDown still runs, so Unload has to accept a null
  // Library.
  void SetUp() override { ASSERT_TRUE(Load()); }
  void TearDown() override { Unload(); }

  bool Load() {
    Library = LoadLibraryW(LibraryPath().c_str());
    if (!Library) return false;
    Create =
        reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(Library, "CreatePlugInstance")));
    return Create != nullptr;
  }
  void Unload() {
    // Create keeps its old address after this, so it must not be called again until Load has
    // succeeded.
    if (Library) FreeLibrary(Library);
    Library = nullptr;
  }
  RawHost NewHost() {
    RawHost host{&HostTable, {}, {}, 0};
    host.Words[2] = 0;  // no main window: the plug-in must cope
    return host;
  }

  HMODULE Library = nullptr;
  CreateFn Create = nullptr;
};

TEST_F(PlugLibrary, ExportsOnlyCreatePlugInstance) {
  // A module handle is the address where the image is mapped, so the relative addresses in its
  // headers become pointers by adding them to base.
  const auto base = reinterpret_cast<const std::uint8_t*>(Library);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  ASSERT_NE(dir.VirtualAddress, 0u);
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  ASSERT_EQ(exports->NumberOfNames, 1u);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  EXPECT_STREQ(reinterpret_cast<const char*>(base + names[0]), "CreatePlugInstance");
}

TEST_F(PlugLibrary, ImportsOnlyWindowsLibraries) {
  const auto base = reinterpret_cast<const std::uint8_t*>(Library);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // Names here must be in lower case, because each imported name is lowered before the search:
  // KERNEL32.dll is compared as kernel32.dll.
  const std::vector<std::string> windows = {"kernel32.dll", "user32.dll",  "gdi32.dll",    "comctl32.dll",
                                            "comdlg32.dll", "ole32.dll",   "oleaut32.dll", "shell32.dll",
                                            "advapi32.dll", "msvcrt.dll",  "winmm.dll",    "msacm32.dll",
                                            "shlwapi.dll",  "version.dll", "uxtheme.dll"};
  // The import table carries no count; a descriptor whose Name is zero ends it.
  for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
       import->Name; ++import) {
    std::string name = reinterpret_cast<const char*>(base + import->Name);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(std::find(windows.begin(), windows.end(), name), windows.end()) << name;
  }
}

TEST_F(PlugLibrary, ObjectHasTheHostsLayoutAndDescription) {
  RawHost host = NewHost();
  constexpr TPlugWord Tag = 0x5eed;
  void* plug = Create(&host, Tag);
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(Word(plug, 1), Tag);
  const auto* info = reinterpret_cast<const TPellixPlugInfo*>(Word(plug, 2));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Version, 1);
  EXPECT_STREQ(info->LongName, "Orvane");
  EXPECT_STREQ(info->ShortName, "Orvane");
  EXPECT_EQ(info->Flags, 0x00C00000);
  EXPECT_EQ(info->NumParams, 2);
  EXPECT_TRUE(
      std::all_of(std::begin(info->Reserved), std::end(info->Reserved), [](int w) { return w == 0; }));
  EXPECT_EQ(Word(plug, 3), 0);  // no editor shown yet
  for (int w = 4; w < 37; ++w) EXPECT_EQ(Word(plug, w), 0) << "reserved word " << w;
  EXPECT_GE(host.Dispatches, 1);  // asked for the host's folder
  Slot<DestroyFn>(plug, SlotDestroy)(plug);
}

TEST_F(PlugLibrary, SlotsWorkThroughTheRawTable) {
  RawHost host = NewHost();
  void* plug = Create(&host, 1);
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ(Slot<DispatcherFn>(plug, SlotDispatcher)(plug, PD_SetSampleRate, 0, 48000), 0);
  Slot<DestroyFn>(plug, SlotIdle)(plug);
  EXPECT_EQ(Slot<ProcessFn>(plug, SlotProcessEvent)(plug, 0, 0, 0), 0);
  const auto param = Slot<ProcessFn>(plug, SlotProcessParam);
  // The read passes 0 as its value and must still give 1, which shows that ppGet ignores that
  // argument. prmPlay staying 0 shows that the two parameters are kept apart.
  param(plug, prmRecord, 1, ppStore);
  EXPECT_EQ(param(plug, prmRecord, 0, ppGet), 1);
  EXPECT_EQ(param(plug, prmPlay, 0, ppGet), 0);

  // Not in place the input comes through; in place nothing is disturbed.
  std::array<float, 16> in{}, out{};
  // Values run from -3.5 to 11.5 and none is zero, so a sample left unwritten in out would show.
  // The length of 8 covers all 16 floats, two for each step.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i) - 3.5f;
  Slot<RenderFn>(plug, SlotRender)(plug, in.data(), out.data(), 8);
  EXPECT_EQ(in, out);
  Slot<RenderFn>(plug, SlotRender)(plug, out.data(), out.data(), 8);
  EXPECT_EQ(in, out);
  Slot<DestroyFn>(plug, SlotDestroy)(plug);
}

// Catches a structured exception raised on this thread: the handler sends the thread back to the
// jump buffer, as a host's own handler would unwind to its call.
void* JumpBack[5];
// Shared with the handler through a global, since a vectored handler receives no argument of the
// caller's choosing. Zero means nothing was caught.
DWORD CaughtCode = 0;
// Runs as ordinary code on the thread after the handler has finished, so the jump is not made from
// inside exception dispatch. It needs an address of its own for the handler to put in the context.
[[noreturn]] __attribute__((noinline)) void ReturnFromCall() { __builtin_longjmp(JumpBack, 1); }
LONG CALLBACK CatchAbstract(EXCEPTION_POINTERS* Info) {
  if (Info->ExceptionRecord->ExceptionCode != AbstractCallException) return EXCEPTION_CONTINUE_SEARCH;
  CaughtCode = Info->ExceptionRecord->ExceptionCode;
  constexpr std::uintptr_t StackAlign = 16, CallSlot = sizeof(void*);
#if defined(__x86_64__)
  // Imitates the stack as it stands just after a call: 16-byte aligned, less one return address.
  // From 0x1238, taking 256 gives 0x1138, aligning gives 0x1130, and the slot leaves 0x1128. No
  // return address is written, which is harmless only because ReturnFromCall never returns.
  Info->ContextRecord->Rsp = ((Info->ContextRecord->Rsp - 256) & ~(StackAlign - 1)) - CallSlot;
  Info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&ReturnFromCall);
#else
  Info->ContextRecord->Esp = ((Info->ContextRecord->Esp - 256) & ~(StackAlign - 1)) - CallSlot;
  Info->ContextRecord->Eip = reinterpret_cast<DWORD>(&ReturnFromCall);
#endif
  // Resumes the thread with the edited registers, so it continues in ReturnFromCall and not at the
  // raising instruction.
  return EXCEPTION_CONTINUE_EXECUTION;
}

// The set-jump gives 0 at first and the slot is called. If the slot returns, the result is 0 and
// the caller's comparison fails; if it raises, the jump comes back here with 1 and the recorded
// code is returned. This frame must still be live when the jump happens.
__attribute__((noinline)) DWORD CallAbstractSlot(void* Plug, int Index) {
  CaughtCode = 0;
  if (__builtin_setjmp(JumpBack) == 0) {
    // Arguments the operation could not know of: it must not return to find them.
    using AnyFn = void(ORV_PLUGCALL*)(void*, int, int, int);
    Slot<AnyFn>(Plug, Index)(Plug, 1, 2, 3);
    return 0;
  }
  return CaughtCode;
}

TEST_F(PlugLibrary, OperationsEightToSeventeenRaiseAStructuredException) {
  RawHost host = NewHost();
  void* plug = Create(&host, 1);
  ASSERT_NE(plug, nullptr);
  // The 1 puts this handler ahead of those already registered. It must be removed before the test
  // ends, or a later exception with this code would jump into a frame that is gone.
  void* handler = AddVectoredExceptionHandler(1, CatchAbstract);
  ASSERT_NE(handler, nullptr);
  for (int slot = FirstAbstractSlot; slot < PlugTableSize; ++slot)
    EXPECT_EQ(CallAbstractSlot(plug, slot), AbstractCallException) << "slot " << slot;
  RemoveVectoredExceptionHandler(handler);
  // The object still works afterwards.
  EXPECT_EQ(Slot<ProcessFn>(plug, SlotProcessParam)(plug, prmPlay, 1, ppStore), 1);
  Slot<DestroyFn>(plug, SlotDestroy)(plug);
}

TEST_F(PlugLibrary, InstancesGoInAnyOrderAndProgressReachesALivingOne) {
  // A fixed seed repeats the same destruction orders on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 6; ++round) {
    constexpr int Count = 4;
    // The vector is not resized after this, so the host addresses given to Create stay valid until
    // the plug-ins are destroyed.
    std::vector<RawHost> hosts(Count, NewHost());
    std::vector<void*> plugs;
    for (int i = 0; i < Count; ++i) {
      plugs.push_back(Create(&hosts[static_cast<std::size_t>(i)], i + 1));
      ASSERT_NE(plugs.back(), nullptr);
    }
    std::shuffle(plugs.begin(), plugs.end(), random);
    for (void* plug : plugs) {
      // Every living instance still answers after others went.
      EXPECT_EQ(Slot<ProcessFn>(plug, SlotProcessParam)(plug, prmPlay, 1, ppStore), 1);
      Slot<DestroyFn>(plug, SlotIdle)(plug);
      Slot<DestroyFn>(plug, SlotDestroy)(plug);
    }
  }
}

TEST_F(PlugLibrary, LoadsAndUnloadsMoreThanOnce) {
  for (int round = 0; round < 3; ++round) {
    RawHost host = NewHost();
    void* first = Create(&host, 1);
    void* second = Create(&host, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first instance goes while the second is alive, and both go before Unload, because their
    // slots point to code inside the library.
    Slot<DestroyFn>(first, SlotIdle)(first);
    Slot<DestroyFn>(first, SlotDestroy)(first);
    Slot<DestroyFn>(second, SlotDestroy)(second);
    Unload();
    // Null shows that no reference still holds the library in the process, so the next Load maps
    // it afresh.
    EXPECT_EQ(GetModuleHandleW(LibraryPath().c_str()), nullptr);
    // Reloading also renews Create for the next round and leaves TearDown a library to free.
    ASSERT_TRUE(Load());
  }
}

}  // namespace
}  // namespace orv
