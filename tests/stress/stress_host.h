// The stress program's side of the plug-in interface: the built library loaded as a host loads it,
// a host object laid out as a program in another language would lay it out (its table of plain
// function pointers, a mix lock that counts how deep the user-interface thread holds it), and the
// raw slots of the plug-in's table. Also what the program measures of the process: windows, GDI
// objects, handles, committed memory and the library's live timers.
//
// Everything here belongs to the user-interface thread except `TStressHost::Mix`, which the audio
// thread takes around every render, and the counters marked atomic.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/host_interface.h"

namespace orv::stress {

// ---- The host object ------------------------------------------------------------------------------

struct TStressHost;
using THostDispatcherFn = TPlugWord(ORV_PLUGCALL*)(TStressHost*, TPlugWord, TPlugWord, TPlugWord, TPlugWord);
using THostParamChangedFn = void(ORV_PLUGCALL*)(TStressHost*, TPlugWord, int, int);
using THostHintFn = void(ORV_PLUGCALL*)(TStressHost*, TPlugWord, const char*);
using THostVoidFn = void(ORV_PLUGCALL*)(TStressHost*);

struct THostTable {
  THostDispatcherFn Dispatcher;
  THostParamChangedFn OnParamChanged;
  THostHintFn OnHint;
  THostVoidFn Unused[4];
  THostVoidFn LockMix;
  THostVoidFn UnlockMix;
};

inline constexpr int ScratchFrames = 8192;
inline constexpr int AppHandleWord = 2;  // word 3 of the object, counted after the table
inline constexpr int TempBuffer0Word = 13, TempBuffer1Word = 14;

struct TStressHost {
  TStressHost(std::string Folder, HWND App);
  ~TStressHost();
  TStressHost(const TStressHost&) = delete;
  TStressHost& operator=(const TStressHost&) = delete;

  const THostTable* Table;
  TPlugWord Words[15] = {};

  std::string Folder;  // what HD_GetHostFolder answers
  CRITICAL_SECTION Mix;
  DWORD UiThread = 0;
  int UiDepth = 0;                   // how deep the user-interface thread holds the mix lock now
  int MaxUiDepth = 0;                // and the deepest it ever did
  std::atomic<int> ForeignCalls{0};  // host calls from a thread other than the user-interface thread
  std::atomic<int> UnpairedUnlocks{0};
  std::vector<std::string> Hints;  // every hint and hint message, newest last
  std::vector<float> Scratch0, Scratch1;

  void Note(const char* Text);
  bool HasHint(const std::string& Part) const;
};

// ---- The library and the plug-in's slots ------------------------------------------------------------

using TCreateFn = void*(ORV_PLUGCALL*)(TStressHost*, TPlugWord);

class TPlugLibrary {
 public:
  explicit TPlugLibrary(std::wstring Path) : Path_(std::move(Path)) {}
  ~TPlugLibrary() { Unload(); }
  bool Load();
  void Unload();
  bool Loaded() const { return Module_ != nullptr; }
  HMODULE Module() const { return Module_; }
  void* Create(TStressHost& Host, TPlugWord Tag) const { return Create_(&Host, Tag); }
  const std::wstring& Path() const { return Path_; }

 private:
  std::wstring Path_;
  HMODULE Module_ = nullptr;
  TCreateFn Create_ = nullptr;
};

namespace slot {
using TDestroy = void(ORV_PLUGCALL*)(void*);
using TDispatcher = TPlugWord(ORV_PLUGCALL*)(void*, TPlugWord, TPlugWord, TPlugWord);
using TIdle = void(ORV_PLUGCALL*)(void*);
using TSaveRestore = void(ORV_PLUGCALL*)(void*, IStream*, BOOL);
using TGetName = void(ORV_PLUGCALL*)(void*, int, int, int, char*);
using TProcess = int(ORV_PLUGCALL*)(void*, int, int, int);
using TRender = void(ORV_PLUGCALL*)(void*, const float*, float*, int);
inline constexpr int Destroy = 0, Dispatcher = 1, Idle = 2, SaveRestore = 3, GetName = 4, ProcessEvent = 5,
                     ProcessParam = 6, Render = 7;
}  // namespace slot

template <class Fn>
Fn Slot(void* Plug, int Index) {
  return reinterpret_cast<Fn>((*static_cast<void* const* const*>(Plug))[Index]);
}
inline TPlugWord PlugWord(void* Plug, int Index) { return static_cast<const TPlugWord*>(Plug)[Index]; }
inline HWND EditorHandle(void* Plug) { return reinterpret_cast<HWND>(PlugWord(Plug, 3)); }

// The plug-in's state through a stream in memory, as a host keeps it in its project.
bool SaveState(void* Plug, std::vector<char>& Bytes);
void RestoreState(void* Plug, const std::vector<char>& Bytes);

// Every top-level window, and every descendant of a window, as EnumWindows and EnumChildWindows find them.
std::vector<HWND> TopWindows();
std::vector<HWND> ChildWindows(HWND Parent);

// ---- Measures of the process --------------------------------------------------------------------------

struct TResources {
  long long Windows = 0;
  long long GdiObjects = 0;
  long long Handles = 0;
  long long HeapBytes = 0;       // in use in every heap of the process
  long long CommittedBytes = 0;  // private memory committed, which holds what the heaps hand out
  long long Timers = 0;          // the library's live window and multimedia timers
  long long Threads = 0;
};
TResources MeasureResources();
std::string Describe(const TResources& R);
// The handles open now, and what kind of object one is, to tell which kind grows.
std::vector<HANDLE> OpenHandles();
std::string HandleKind(HANDLE Handle);
// Whether the GDI count follows objects made and deleted (checked once, by making some).
bool GdiCountWorks();

// The library's timers are counted at its own calls: its imports of the timer functions are
// redirected, after each load, to wrappers that keep the live set.
void WatchTimers(HMODULE Library);

}  // namespace orv::stress
