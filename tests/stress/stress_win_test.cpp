// Hard use of the built plug-in library, as a host and a restless musician would give it: the
// library from dist/ is loaded with LoadLibrary and driven only through `CreatePlugInstance` and the
// raw slots of its table, while a real audio thread renders every living instance under the host's
// mix lock. From a seed the user-interface thread throws random mouse and keys at the editor and its
// child windows, host commands with wild values, rate changes, parameter and event calls, state
// saves and restores (some damaged), showing and hiding, recording and playing, instances created
// and destroyed in any order and the library unloaded and loaded again. A closer thread drives the
// dialogs and menus that open modally (clicks and keys into them) and closes them with Escape, Enter
// and at last WM_CLOSE. A watchdog ends the process with a report when either thread stops moving.
//
// Checked: no crash, hang or unpaired mix lock, no host call from a foreign thread, and rendered
// output finite whenever the input and the sample are finite and within any audio's range; no growth
// in windows, GDI objects, handles, timers or memory over cycles of create, show and destroy and of
// loading and unloading the library; in x86, a take recorded until memory runs out keeps its audio
// and says so; an unwritable data folder, a full disk while saving and missing data files each give a
// message and lose nothing.
//
// The user-interface thread's actions follow from the seed alone; the audio thread's interleaving
// with them does not, so a failure prints the seed and the last actions taken before it.
//
// `./test Stress` runs it briefly with fixed seeds. Long by hand, for instance half an hour:
//   ORV_STRESS_SEEDS=11,12,13,14,15,16 ORV_STRESS_SECONDS=300
//     scripts/wine-run x64 build/x64/test_stress.exe --gtest_filter='Stress.Random*'
// ORV_STRESS_CYCLES and ORV_STRESS_LIBRARY_CYCLES set the growth test's cycles (200 and 20);
// ORV_STRESS_DIST names a copy of dist/<arch>/ to drive, so that a long run outlives rebuilds.
// ORV_STRESS_SMALL_DISK and ORV_STRESS_READ_ONLY name folders on a nearly full and on a read-only
// filesystem; tests/stress/with-disks makes both and runs a command with them.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "stress_host.h"

namespace orv::stress {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// ---- Settings ---------------------------------------------------------------------------------------

std::string Env(const char* Name, const char* Fallback = "") {
  const char* value = std::getenv(Name);
  return value && *value ? value : Fallback;
}
int EnvInt(const char* Name, int Fallback) {
  const std::string value = Env(Name);
  return value.empty() ? Fallback : std::atoi(value.c_str());
}
std::vector<unsigned> EnvSeeds(const char* Fallback) {
  std::vector<unsigned> seeds;
  const std::string text = Env("ORV_STRESS_SEEDS", Fallback);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    seeds.push_back(static_cast<unsigned>(std::stoul(text.substr(at, comma - at))));
    at = comma + 1;
  }
  return seeds;
}

#if defined(__x86_64__)
constexpr const wchar_t* Arch = L"x64";
#else
constexpr const wchar_t* Arch = L"x86";
#endif

// dist/<arch>/ beside the build folder that holds this program, or a copy that ORV_STRESS_DIST names.
fs::path DistFolder() {
  if (const std::string copy = Env("ORV_STRESS_DIST"); !copy.empty()) return copy;
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  return fs::path(module).parent_path().parent_path().parent_path() / L"dist" / Arch;
}
fs::path DistLibrary() { return DistFolder() / L"Plugins" / L"Orvane" / L"Orvane.dll"; }
std::string WithSeparator(const fs::path& Folder) {
  std::string text = Folder.string();
  if (!text.empty() && text.back() != '\\') text += '\\';
  return text;
}

// ---- What the last actions were, for a report from any thread -----------------------------------

std::mutex JournalMutex;
std::deque<std::string> Journal;
std::atomic<unsigned> CurrentSeed{0};
std::atomic<long long> UiBeat{0}, AudioBeat{0};
constexpr std::size_t JournalLength = 24;

void Record(std::string Action) {
  const std::lock_guard lock(JournalMutex);
  if (Journal.size() == JournalLength) Journal.pop_front();
  Journal.push_back(std::move(Action));
  ++UiBeat;
}

std::string LastActions() {
  const std::lock_guard lock(JournalMutex);
  std::string text = "seed " + std::to_string(CurrentSeed.load()) + "; last actions, oldest first:\n";
  for (const std::string& action : Journal) text += "  " + action + "\n";
  return text;
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* Info) {
  std::fprintf(stderr, "CRASH: exception %08lx at %p\n%s", Info->ExceptionRecord->ExceptionCode,
               Info->ExceptionRecord->ExceptionAddress, LastActions().c_str());
  std::fflush(stderr);
  return EXCEPTION_CONTINUE_SEARCH;
}

// Ends the process with a report when the user-interface thread or the audio thread stops moving.
class TWatchdog {
 public:
  explicit TWatchdog(int Seconds) : Limit_(Seconds) {
    SetUnhandledExceptionFilter(ReportCrash);
    Thread_ = std::thread([this] { Run(); });
  }
  ~TWatchdog() {
    Stop_ = true;
    Thread_.join();
  }

 private:
  void Run() {
    long long ui = UiBeat, audio = AudioBeat;
    auto uiSeen = Clock::now(), audioSeen = uiSeen;
    while (!Stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const auto now = Clock::now();
      if (UiBeat != ui) ui = UiBeat, uiSeen = now;
      if (AudioBeat != audio) audio = AudioBeat, audioSeen = now;
      const char* stalled = now - uiSeen > Limit_      ? "user-interface"
                            : now - audioSeen > Limit_ ? "audio"
                                                       : nullptr;
      if (!stalled) continue;
      std::fprintf(stderr, "HANG: the %s thread did not move for %d s\n%s", stalled,
                   static_cast<int>(Limit_.count()), LastActions().c_str());
      ShowWhere(stalled[0] == 'u' ? UiThread_ : AudioThread.load());
      std::fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
  // Where a stalled thread is: its instruction and the words on its stack that point into a loaded
  // library, as library and offset, which the build's address tools turn into functions.
  static void ShowWhere(DWORD ThreadId) {
    HANDLE thread = OpenThread(THREAD_ALL_ACCESS, FALSE, ThreadId);
    if (!thread || SuspendThread(thread) == static_cast<DWORD>(-1)) return;
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    if (GetThreadContext(thread, &context)) {
#if defined(__x86_64__)
      const std::uintptr_t pc = context.Rip, sp = context.Rsp;
#else
      const std::uintptr_t pc = context.Eip, sp = context.Esp;
#endif
      std::fprintf(stderr, "stalled at %s; on its stack:\n", Place(pc).c_str());
      constexpr int Words = 4096;
      int shown = 0;
      for (int i = 0; i < Words && shown < 40; ++i) {
        std::uintptr_t word = 0;
        SIZE_T read = 0;
        if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(sp + i * sizeof(word)), &word,
                               sizeof(word), &read))
          break;
        const std::string place = Place(word);
        if (place.find('+') != place.npos) std::fprintf(stderr, "  %s\n", place.c_str()), ++shown;
      }
    }
    ResumeThread(thread);
    CloseHandle(thread);
  }
  static std::string Place(std::uintptr_t Address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(Address), &module))
      return std::to_string(Address);
    wchar_t name[MAX_PATH];
    GetModuleFileNameW(module, name, MAX_PATH);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(module) + dos->e_lfanew);
    char text[64];
    std::snprintf(text, sizeof(text), "+0x%llx",
                  static_cast<unsigned long long>(Address - reinterpret_cast<std::uintptr_t>(module) +
                                                  nt->OptionalHeader.ImageBase));
    return fs::path(name).filename().string() + text;
  }

  DWORD UiThread_ = GetCurrentThreadId();
  std::chrono::seconds Limit_;
  std::atomic<bool> Stop_{false};
  std::thread Thread_;

 public:
  static inline std::atomic<DWORD> AudioThread{0};
};

// ---- Instances and the audio thread -----------------------------------------------------------------

struct TInstance {
  std::unique_ptr<TStressHost> Host;
  void* Plug = nullptr;
  HWND Window = nullptr;  // the host's window that the editor goes into
  HWND Parent = nullptr;  // the window the editor is shown in now, when shown
  bool Shown = false;
  // A damaged state that was taken as sound may hold any floats: output is then not checked.
  std::atomic<bool> Unchecked{false};
  std::atomic<long long> NonFinite{0};
};

// Renders every living instance in host-sized blocks of a changing signal, paced like a device.
class TAudioThread {
 public:
  // What the input is: a function of the frame counter when given, else a random signal.
  using TSource = std::function<void(float* In, int Frames, long long First)>;
  // Speed 1 renders in real time at 44100 Hz, higher as many times faster.
  TAudioThread(unsigned Seed, int Speed, TSource Source = {})
      : Source_(std::move(Source)), Random_(Seed), Speed_(Speed) {
    Thread_ = std::thread([this] { Run(); });
  }
  ~TAudioThread() {
    Stop_ = true;
    Thread_.join();
  }
  void Add(TInstance* Instance) {
    const std::lock_guard lock(ListMutex_);
    Live_.push_back(Instance);
  }
  // After this the thread never renders it again.
  void Remove(TInstance* Instance) {
    const std::lock_guard lock(ListMutex_);
    Live_.erase(std::remove(Live_.begin(), Live_.end(), Instance), Live_.end());
  }
  std::atomic<long long> Frames{0};

 private:
  void Fill(float* In, int Count) {
    const int kind = static_cast<int>(Random_() % 6);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const float level = std::array{0.0f, 0.5f, 1.0f, 60.0f, 1e-39f, 0.02f}[static_cast<std::size_t>(kind)];
    for (int i = 0; i < 2 * Count; ++i) {
      Phase_ += 0.031;
      In[i] = kind == 2 ? noise(Random_) : level * static_cast<float>(std::sin(Phase_));
    }
  }
  void Run() {
    TWatchdog::AudioThread = GetCurrentThreadId();
    std::vector<float> in(2 * ScratchFrames), out(2 * ScratchFrames);
    constexpr std::array Blocks = {1, 17, 64, 128, 256, 441, 512, 1024, 2048, 4096, ScratchFrames};
    while (!Stop_) {
      const int frames = Blocks[Random_() % Blocks.size()];
      if (Source_) {
        Source_(in.data(), frames, Frames);
      } else {
        Fill(in.data(), frames);
      }
      {
        const std::lock_guard lock(ListMutex_);
        for (TInstance* instance : Live_) {
          const bool inPlace = Random_() % 4 == 0;
          float* dest = out.data();
          if (inPlace) std::copy(in.begin(), in.begin() + 2 * frames, out.begin());
          EnterCriticalSection(&instance->Host->Mix);
          Slot<slot::TRender>(instance->Plug, slot::Render)(instance->Plug, inPlace ? dest : in.data(), dest,
                                                            frames);
          LeaveCriticalSection(&instance->Host->Mix);
          if (!instance->Unchecked &&
              !std::all_of(out.begin(), out.begin() + 2 * frames, [](float v) { return std::isfinite(v); }))
            ++instance->NonFinite;
        }
      }
      Frames += frames;
      ++AudioBeat;
      std::this_thread::sleep_for(std::chrono::microseconds(frames * 1000000LL / (44100LL * Speed_)));
    }
  }

  TSource Source_;
  std::mt19937 Random_;
  int Speed_;
  double Phase_ = 0;
  std::mutex ListMutex_;
  std::vector<TInstance*> Live_;
  std::atomic<bool> Stop_{false};
  std::thread Thread_;
};

// ---- Dialogs and menus: driven a little, then closed ----------------------------------------------

class TCloser {
 public:
  TCloser(unsigned Seed, DWORD UiThread) : Random_(Seed), UiThread_(UiThread) {
    Thread_ = std::thread([this] { Run(); });
  }
  ~TCloser() {
    Stop_ = true;
    Thread_.join();
  }
  void Own(HWND Window) {
    const std::lock_guard lock(Mutex_);
    Owned_.insert(Window);
  }
  void Disown(HWND Window) {
    const std::lock_guard lock(Mutex_);
    Owned_.erase(Window);
  }
  // Only Escape, never Enter nor clicks: a dialog is just closed.
  void SetGentle(bool Gentle) { Gentle_ = Gentle; }
  // The texts of every window that the closer saw, caption and child texts joined.
  std::vector<std::string> Texts() {
    const std::lock_guard lock(Mutex_);
    return Texts_;
  }
  void ClearTexts() {
    const std::lock_guard lock(Mutex_);
    Texts_.clear();
  }
  // Sees every window first, on this thread, with how often it saw it before; true leaves the window
  // alone this time (a case fills a file dialog or answers a question so).
  std::function<bool(HWND Window, const std::string& Texts, int Seen)> Handler;
  std::atomic<int> Closed{0};

 private:
  struct TSeen {
    Clock::time_point First;
    double CloseAfter;  // seconds
    int Handled = 0;
    bool Escaped = false;
    std::string Texts;
  };

 public:
  static std::string TextOf(HWND Window) {
    wchar_t text[512];
    const int length = InternalGetWindowText(Window, text, 512);
    std::string narrow;
    for (int i = 0; i < length; ++i) narrow += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return narrow;
  }
  static std::string AllTexts(HWND Window) {
    std::string all = TextOf(Window);
    for (HWND child : ChildWindows(Window))
      if (const std::string text = TextOf(child); !text.empty()) all += " | " + text;
    return all;
  }
  static bool IsFileDialog(HWND Window) {
    constexpr int FileNameCombo = 1148, FileNameEdit = 1152;
    return GetDlgItem(Window, FileNameCombo) || GetDlgItem(Window, FileNameEdit);
  }

 private:
  std::vector<HWND> ForeignWindows() {
    std::set<HWND> owned;
    {
      const std::lock_guard lock(Mutex_);
      owned = Owned_;
    }
    std::vector<HWND> windows;
    for (HWND window : TopWindows()) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId() && IsWindowVisible(window) && !owned.count(window))
        windows.push_back(window);
    }
    return windows;
  }
  void PostKey(HWND Window, WPARAM Key) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    HWND target = Window;
    if (GetGUIThreadInfo(UiThread_, &info) && info.hwndFocus &&
        (info.hwndFocus == Window || IsChild(Window, info.hwndFocus)))
      target = info.hwndFocus;
    PostMessageW(target, WM_KEYDOWN, Key, 1);
    PostMessageW(target, WM_KEYUP, Key, 0xC0000001);
  }
  void Poke(HWND Window) {
    std::vector<HWND> children;
    for (HWND child : ChildWindows(Window))
      if (IsWindowVisible(child) && IsWindowEnabled(child)) children.push_back(child);
    HWND target = Window;
    if (!children.empty() && Random_() % 2) target = children[Random_() % children.size()];
    RECT r{};
    GetClientRect(target, &r);
    const int x = r.right > 0 ? static_cast<int>(Random_() % static_cast<unsigned>(r.right)) : 0;
    const int y = r.bottom > 0 ? static_cast<int>(Random_() % static_cast<unsigned>(r.bottom)) : 0;
    constexpr std::array<WORD, 9> Keys = {VK_UP,    VK_DOWN, VK_LEFT, VK_RIGHT, VK_TAB,
                                          VK_SPACE, '1',     'A',     VK_HOME};
    if (Random_() % 3 == 0) {
      PostKey(Window, Keys[Random_() % Keys.size()]);
    } else {
      PostMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
      PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
  }
  void Run() {
    std::map<HWND, TSeen> seen;
    while (!Stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      const auto now = Clock::now();
      const std::vector<HWND> windows = ForeignWindows();
      std::erase_if(seen, [&](const auto& entry) {
        return std::find(windows.begin(), windows.end(), entry.first) == windows.end();
      });
      for (HWND window : windows) {
        auto [at, fresh] = seen.try_emplace(window, TSeen{now, 0.1 + (Random_() % 100) / 60.0});
        TSeen& s = at->second;
        if (fresh) {
          s.Texts = AllTexts(window);
          const std::lock_guard lock(Mutex_);
          Texts_.push_back(s.Texts);
          ++Closed;
        }
        if (Handler && Handler(window, s.Texts, s.Handled++)) {
          s.First = now;
          continue;
        }
        const double age = std::chrono::duration<double>(now - s.First).count();
        const bool fileDialog = IsFileDialog(window);
        if (age < s.CloseAfter) {
          if (!Gentle_ && !fileDialog && Random_() % 2) Poke(window);
        } else if (age < 4) {
          if (!s.Escaped || Random_() % 8 == 0)
            PostKey(window, !Gentle_ && !fileDialog && Random_() % 4 == 0 ? VK_RETURN : VK_ESCAPE);
          s.Escaped = true;
        } else if (age < 8) {
          PostMessageW(window, WM_CLOSE, 0, 0);
        } else {
          PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
          PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
      }
    }
  }

  std::mt19937 Random_;
  DWORD UiThread_;
  std::mutex Mutex_;
  std::set<HWND> Owned_;
  std::vector<std::string> Texts_;
  std::atomic<bool> Gentle_{false};
  std::atomic<bool> Stop_{false};
  std::thread Thread_;
};

// ---- Host windows and the message loop ---------------------------------------------------------

HWND MakeHostWindow(int Index) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvStressHost";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, L"OrvStressHost", L"Stress host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         20 + 30 * Index, 20 + 30 * Index, 1000, 440, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void Pump(int Milliseconds = 0) {
  const auto until = Clock::now() + std::chrono::milliseconds(Milliseconds);
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    ++UiBeat;
    if (Milliseconds > 0) Sleep(1);
  } while (Clock::now() < until);
}

// ---- Files the actions load ------------------------------------------------------------------------

void WriteWav(const fs::path& Path, int Frames, int Rate) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(Frames) * 2);
  for (int i = 0; i < Frames; ++i)
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<std::int16_t>(12000 * std::sin(i * 0.05) * ((i / 4000) % 2));
  auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(Path, std::ios::binary);
  const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  u32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);
  u16(out, 2);
  u32(out, static_cast<std::uint32_t>(Rate));
  u32(out, static_cast<std::uint32_t>(Rate) * 4);
  u16(out, 4);
  u16(out, 16);
  out.write("data", 4);
  u32(out, bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

struct TScratch {
  fs::path Folder;
  std::vector<std::string> SampleFiles;
  explicit TScratch(unsigned Seed) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    Folder = fs::path(temp) /
             (L"orv-stress-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(Seed));
    fs::create_directories(Folder);
    WriteWav(Folder / "take.wav", 66150, 44100);
    WriteWav(Folder / "short.wav", 10, 8000);
    // A format chunk that claims more bytes than the file holds, and a file of no bytes.
    constexpr char BrokenHeader[] = "RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\x7f";
    std::ofstream(Folder / "broken.wav", std::ios::binary).write(BrokenHeader, sizeof(BrokenHeader) - 1);
    std::ofstream(Folder / "empty.wav", std::ios::binary).close();
    for (const char* name : {"take.wav", "short.wav", "broken.wav", "empty.wav", "missing.wav", ""})
      SampleFiles.push_back((Folder / name).string());
    SampleFiles.push_back(Folder.string());
    SampleFiles.push_back(std::string(700, 'x') + ".wav");
  }
  ~TScratch() {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }
};

// ---- The random run ------------------------------------------------------------------------------

// The sample's frames from the image inside a saved state: float or 16-bit stereo.
bool ReadStateAudio(const std::vector<char>& State, std::vector<float>& Frames) {
  const char* riff = nullptr;
  for (std::size_t i = 0; i + 12 <= State.size(); ++i)
    if (std::memcmp(&State[i], "RIFF", 4) == 0 && std::memcmp(&State[i + 8], "WAVE", 4) == 0) {
      riff = &State[i];
      break;
    }
  if (!riff) return false;
  const char* end = State.data() + State.size();
  int tag = 0, channels = 0, bits = 0;
  for (const char* at = riff + 12; at + 8 <= end;) {
    std::uint32_t size = 0;
    std::memcpy(&size, at + 4, 4);
    const char* body = at + 8;
    if (std::memcmp(at, "fmt ", 4) == 0 && body + 16 <= end) {
      std::uint16_t t = 0, c = 0, b = 0;
      std::memcpy(&t, body, 2);
      std::memcpy(&c, body + 2, 2);
      std::memcpy(&b, body + 14, 2);
      tag = t, channels = c, bits = b;
    } else if (std::memcmp(at, "data", 4) == 0) {
      if (channels != 2 || static_cast<std::size_t>(end - body) < size) return false;
      if (tag == 3 && bits == 32) {
        Frames.resize(size / 4);
        std::memcpy(Frames.data(), body, Frames.size() * 4);
      } else if (tag == 1 && bits == 16) {
        Frames.resize(size / 2);
        for (std::size_t i = 0; i < Frames.size(); ++i) {
          std::int16_t v = 0;
          std::memcpy(&v, body + 2 * i, 2);
          Frames[i] = v / 32768.0f;
        }
      } else {
        return false;
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

constexpr int MaxInstances = 4;
const std::string StateDamagedHint = "The saved state is damaged";

class TStressRun {
 public:
  TStressRun(unsigned Seed, TPlugLibrary& Library)
      : Random_(Seed),
        Library_(Library),
        Scratch_(Seed),
        Audio_(Seed * 7 + 1, 1),
        Closer_(Seed * 13 + 5, GetCurrentThreadId()) {}
  ~TStressRun() { DestroyAll(); }

  // Runs actions until Seconds have passed; empty when every check held, else what failed.
  std::string Run(int Seconds) {
    const auto until = Clock::now() + std::chrono::seconds(Seconds);
    while (Clock::now() < until && Fault_.empty()) {
      Step();
      Check();
      ++Actions;
    }
    if (Fault_.empty()) {
      DestroyAll();
      Check();
    }
    return Fault_;
  }
  long long Actions = 0;
  int DialogsClosed() const { return Closer_.Closed; }

 private:
  unsigned Pick(unsigned Count) { return static_cast<unsigned>(Random_() % Count); }
  template <class T, std::size_t N>
  const T& PickOf(const std::array<T, N>& Items) {
    return Items[Pick(N)];
  }
  TInstance* AnyInstance() {
    return Instances_.empty() ? nullptr : Instances_[Pick(static_cast<unsigned>(Instances_.size()))].get();
  }
  TPlugWord Wild() {
    static constexpr std::array<long long, 14> Values = {
        0, 1, -1, 2, 7, 255, 44100, 48000, 65536, 0x7FFFFFFFLL, -0x80000000LL, 96000, 384000, 1000000000};
    return Pick(5) == 0 ? static_cast<TPlugWord>(static_cast<int>(Random_()))
                        : static_cast<TPlugWord>(PickOf(Values));
  }

  void Fail(const std::string& What) {
    if (Fault_.empty()) Fault_ = What + "\n" + LastActions();
  }

  // What holds after every action: the mix lock is free on this thread, only this thread called
  // the host, and no output went non-finite that should not have.
  void Check() {
    for (const auto& instance : Instances_) {
      TStressHost& host = *instance->Host;
      if (host.UiDepth != 0)
        Fail("the mix lock is held " + std::to_string(host.UiDepth) + " deep after a call");
      if (host.UnpairedUnlocks) Fail("the mix lock was unlocked more often than locked");
      if (host.ForeignCalls) Fail("the host was called from a thread other than the user-interface thread");
      if (instance->NonFinite && !SampleHoldsDamage(*instance))
        Fail("the output went non-finite from finite input and sample");
    }
  }

  // A sample may have taken non-finite values from a damaged state that still read as sound, through
  // a sound state saved after it or through the clipboard, or values so far beyond full scale that a
  // gain overflows them (a flipped exponent bit makes 0.5 into 1.7e38): its output is then not checked.
  bool SampleHoldsDamage(TInstance& Instance) {
    std::vector<char> state;
    std::vector<float> frames;
    if (!SaveState(Instance.Plug, state) || !ReadStateAudio(state, frames)) return false;
    // 120 dB above full scale, far beyond the headroom of any float recording.
    constexpr float Absurd = 1e6f;
    if (std::all_of(frames.begin(), frames.end(), [](float v) { return std::abs(v) < Absurd; })) return false;
    Instance.Unchecked = true;
    Instance.NonFinite = 0;
    return true;
  }

  void Step() {
    using TAction = void (TStressRun::*)();
    struct TWeighted {
      int Weight;
      TAction Action;
    };
    static constexpr std::array<TWeighted, 17> Table = {{
        {3, &TStressRun::Create},
        {2, &TStressRun::Destroy},
        {4, &TStressRun::ShowOrHide},
        {22, &TStressRun::Mouse},
        {16, &TStressRun::Key},
        {6, &TStressRun::HostCommand},
        {4, &TStressRun::Rate},
        {5, &TStressRun::Param},
        {2, &TStressRun::EventOrName},
        {3, &TStressRun::Save},
        {3, &TStressRun::Restore},
        {4, &TStressRun::RestoreDamaged},
        {4, &TStressRun::RecordOrPlay},
        {2, &TStressRun::LoadSample},
        {2, &TStressRun::Song},
        {10, &TStressRun::Idle},
        {1, &TStressRun::CycleLibrary},
    }};
    int total = 0;
    for (const TWeighted& w : Table) total += w.Weight;
    int at = static_cast<int>(Pick(static_cast<unsigned>(total)));
    for (const TWeighted& w : Table) {
      if ((at -= w.Weight) < 0) {
        (this->*w.Action)();
        break;
      }
    }
    Pump(static_cast<int>(Pick(4) == 0 ? Pick(40) : 0));
  }

  // ---- Actions ----

  void Create() {
    if (Instances_.size() >= MaxInstances || !Library_.Loaded()) return;
    auto instance = std::make_unique<TInstance>();
    instance->Window = MakeHostWindow(static_cast<int>(Instances_.size()));
    Closer_.Own(instance->Window);
    instance->Host =
        std::make_unique<TStressHost>(WithSeparator(DistFolder()), Pick(3) ? instance->Window : nullptr);
    const TPlugWord tag = static_cast<TPlugWord>(++Tags_);
    Record("create instance " + std::to_string(tag));
    instance->Plug = Library_.Create(*instance->Host, tag);
    if (!instance->Plug) {
      Fail("CreatePlugInstance gave no instance");
      DestroyWindow(instance->Window);
      return;
    }
    Dispatch(*instance, PD_SetSampleRate, 0, 44100);
    Audio_.Add(instance.get());
    Instances_.push_back(std::move(instance));
  }

  void DestroyOne(std::size_t Index) {
    TInstance& instance = *Instances_[Index];
    Record("destroy instance " + std::to_string(PlugWord(instance.Plug, 1)));
    Audio_.Remove(&instance);
    Slot<slot::TDestroy>(instance.Plug, slot::Destroy)(instance.Plug);
    // A host takes other editors out of a window before it closes it.
    for (const auto& other : Instances_)
      if (other.get() != &instance && other->Shown && other->Parent == instance.Window) {
        Record("hide editor of the window that closes");
        Dispatch(*other, PD_ShowEditor, 0, 0);
        other->Shown = false;
      }
    Closer_.Disown(instance.Window);
    DestroyWindow(instance.Window);
    Instances_.erase(Instances_.begin() + static_cast<std::ptrdiff_t>(Index));
  }
  void Destroy() {
    if (!Instances_.empty()) DestroyOne(Pick(static_cast<unsigned>(Instances_.size())));
  }
  void DestroyAll() {
    while (!Instances_.empty()) DestroyOne(Pick(static_cast<unsigned>(Instances_.size())));
  }

  TPlugWord Dispatch(TInstance& Instance, TPlugWord ID, TPlugWord Index, TPlugWord Value) {
    return Slot<slot::TDispatcher>(Instance.Plug, slot::Dispatcher)(Instance.Plug, ID, Index, Value);
  }

  void ShowOrHide() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    const bool show = !instance->Shown || Pick(4) == 0;
    TPlugWord parent = 0;
    if (show) {
      // Now and then into another instance's window, as a host that re-uses its frames does.
      TInstance* other = AnyInstance();
      parent = reinterpret_cast<TPlugWord>(Pick(5) == 0 ? other->Window : instance->Window);
    }
    Record(show ? "show editor" : "hide editor");
    Dispatch(*instance, PD_ShowEditor, 0, parent);
    instance->Shown = show;
    instance->Parent = reinterpret_cast<HWND>(parent);
    if (show && Pick(2)) {
      RECT r{};
      GetClientRect(reinterpret_cast<HWND>(parent), &r);
      const int width = static_cast<int>(300 + Pick(1200)), height = static_cast<int>(150 + Pick(700));
      if (HWND editor = EditorHandle(instance->Plug)) {
        Record("resize editor " + std::to_string(width) + "x" + std::to_string(height));
        SetWindowPos(editor, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }

  // A window of the shown editor: the panel or one of its descendants.
  HWND EditorWindow(TInstance& Instance) {
    HWND panel = EditorHandle(Instance.Plug);
    if (!panel || !IsWindow(panel) || !Instance.Shown) return nullptr;
    std::vector<HWND> windows{panel};
    for (HWND child : ChildWindows(panel))
      if (IsWindowVisible(child)) windows.push_back(child);
    return Pick(3) ? panel : windows[Pick(static_cast<unsigned>(windows.size()))];
  }

  void SetModifiers(bool Ctrl, bool Shift, bool Alt) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = Ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = Shift ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = Alt ? 0x80 : 0;
    SetKeyboardState(keys);
  }

  void Mouse() {
    TInstance* instance = AnyInstance();
    HWND window = instance ? EditorWindow(*instance) : nullptr;
    if (!window) return;
    RECT r{};
    GetClientRect(window, &r);
    const int x = static_cast<int>(Pick(static_cast<unsigned>(std::max<LONG>(r.right, 1))));
    const int y = static_cast<int>(Pick(static_cast<unsigned>(std::max<LONG>(r.bottom, 1))));
    const bool ctrl = Pick(6) == 0, shift = Pick(6) == 0;
    const WPARAM mods = (ctrl ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0);
    SetModifiers(ctrl, shift, false);
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    const unsigned kind = Pick(8);
    Record("mouse " + std::to_string(kind) + " at " + std::to_string(x) + "," + std::to_string(y) +
           (ctrl ? " ctrl" : "") + (shift ? " shift" : ""));
    auto send = [&](UINT msg, WPARAM w, int px, int py) {
      if (IsWindow(window)) SendMessageW(window, msg, w | mods, MAKELPARAM(px, py));
    };
    switch (kind) {
      case 0:
        send(WM_MOUSEMOVE, 0, x, y);
        break;
      case 1:
      case 2:
        send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(WM_LBUTTONUP, 0, x, y);
        break;
      case 3: {  // a drag
        send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        int px = x, py = y;
        for (int i = 0, steps = static_cast<int>(1 + Pick(8)); i < steps; ++i) {
          px += static_cast<int>(Pick(81)) - 40;
          py += static_cast<int>(Pick(41)) - 20;
          SetCursorPos(screen.x + px - x, screen.y + py - y);
          send(WM_MOUSEMOVE, MK_LBUTTON, px, py);
          Pump();
        }
        send(WM_LBUTTONUP, 0, px, py);
        break;
      }
      case 4:
        send(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
        send(WM_LBUTTONUP, 0, x, y);
        break;
      case 5:
        send(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        send(WM_RBUTTONUP, 0, x, y);
        break;
      case 6:
        send(WM_MBUTTONDOWN, MK_MBUTTON, x, y);
        send(WM_MBUTTONUP, 0, x, y);
        break;
      default:
        if (IsWindow(window))
          SendMessageW(window, WM_MOUSEWHEEL,
                       MAKEWPARAM(mods, (Pick(2) ? 1 : -1) * WHEEL_DELTA * (1 + Pick(3))),
                       MAKELPARAM(screen.x, screen.y));
        break;
    }
    SetModifiers(false, false, false);
  }

  void Key() {
    TInstance* instance = AnyInstance();
    if (!instance || !instance->Shown) return;
    HWND panel = EditorHandle(instance->Plug);
    if (!panel || !IsWindow(panel)) return;
    static constexpr std::array<WORD, 50> Keys = {
        'A',        'B',        'C',       'D',       'E',      'F',    'G',         'H',         'I',
        'K',        'L',        'M',       'N',       'O',      'P',    'Q',         'R',         'S',
        'T',        'U',        'V',       'X',       'Y',      'Z',    '0',         '1',         '5',
        VK_SPACE,   VK_DELETE,  VK_BACK,   VK_LEFT,   VK_RIGHT, VK_UP,  VK_DOWN,     VK_HOME,     VK_END,
        VK_PRIOR,   VK_NEXT,    VK_F1,     VK_F2,     VK_F5,    VK_ADD, VK_SUBTRACT, VK_MULTIPLY, VK_DIVIDE,
        VK_NUMPAD0, VK_DECIMAL, VK_ESCAPE, VK_RETURN, VK_INSERT};
    const WORD key = PickOf(Keys);
    const unsigned mods = Pick(8);
    const bool ctrl = mods == 1 || mods == 4, shift = mods == 2 || mods == 4, alt = mods == 3;
    Record("key " + std::to_string(key) + (ctrl ? " ctrl" : "") + (shift ? " shift" : "") +
           (alt ? " alt" : ""));
    SetFocus(panel);
    SetModifiers(ctrl, shift, alt);
    HWND target = GetFocus() ? GetFocus() : panel;
    SendMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000001 : 1);
    if (IsWindow(target)) SendMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, 0xC0000001);
    SetModifiers(false, false, false);
  }

  void HostCommand() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    static constexpr std::array<int, 16> IDs = {1, 2, 3, 6, 7, 11, 12, 13, 15, 17, 19, 21, 22, 30, -1, 1000};
    const unsigned which = Pick(4);
    if (which == 0) {
      RECT limits{};
      POINT step{};
      Record("host command size limits");
      Dispatch(*instance, PD_GetEditorSizeLimits, Pick(2) ? reinterpret_cast<TPlugWord>(&limits) : 0,
               Pick(2) ? reinterpret_cast<TPlugWord>(&step) : 0);
    } else if (which == 1) {
      std::array<std::int32_t, 3> signature = {static_cast<std::int32_t>(Wild()),
                                               static_cast<std::int32_t>(Wild()),
                                               static_cast<std::int32_t>(Wild())};
      Record("host command time signature");
      Dispatch(*instance, PD_SetTimeSignature, 0,
               Pick(5) ? reinterpret_cast<TPlugWord>(signature.data()) : 0);
    } else {
      const int id = PickOf(IDs);
      const TPlugWord index = Wild(), value = Wild();
      Record("host command " + std::to_string(id) + " (" + std::to_string(index) + ", " +
             std::to_string(value) + ")");
      Dispatch(*instance, id, index, value);
    }
  }

  void Rate() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    static constexpr std::array<long long, 12> Rates = {0,     -1,    1,     7,     8000,   11025,
                                                        22050, 44100, 48000, 96000, 192000, 0x7FFFFFFFLL};
    const TPlugWord rate = static_cast<TPlugWord>(PickOf(Rates));
    Record("rate " + std::to_string(rate));
    Dispatch(*instance, PD_SetSampleRate, 0, rate);
    // Hosts settle on a sane rate most of the time.
    if (Pick(2)) Dispatch(*instance, PD_SetSampleRate, 0, Pick(2) ? 44100 : 48000);
  }

  void Param() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    static constexpr std::array<int, 8> Flags = {
        ppStore,          ppGet,           ppStore | ppUpdateControl, ppScaled | ppStore,
        ppScaled | ppGet, ppUpdateControl, ppStore | ppFromEditor,    0x7F};
    const int index = static_cast<int>(Pick(6)) - 2, value = static_cast<int>(Wild()), flags = PickOf(Flags);
    Record("param " + std::to_string(index) + " = " + std::to_string(value) + " flags " +
           std::to_string(flags));
    Slot<slot::TProcess>(instance->Plug, slot::ProcessParam)(instance->Plug, index, value, flags);
  }

  void EventOrName() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    if (Pick(2)) {
      Record("event");
      Slot<slot::TProcess>(instance->Plug, slot::ProcessEvent)(
          instance->Plug, static_cast<int>(Wild()), static_cast<int>(Wild()), static_cast<int>(Wild()));
    } else {
      char name[1024] = {};
      const int section = static_cast<int>(Pick(3)) - 1, index = static_cast<int>(Pick(5)) - 1;
      Record("name " + std::to_string(section) + " " + std::to_string(index));
      Slot<slot::TGetName>(instance->Plug, slot::GetName)(instance->Plug, section, index,
                                                          static_cast<int>(Wild()), name);
      if (std::memchr(name, 0, sizeof(name)) == nullptr) Fail("a name overran its buffer");
    }
  }

  void Save() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    Record("save state");
    std::vector<char> bytes;
    if (!SaveState(instance->Plug, bytes)) return Fail("the state could not be read back from its stream");
    if (bytes.empty()) return Fail("the state was saved empty");
    States_.push_back(std::move(bytes));
    if (States_.size() > 6) States_.erase(States_.begin());
  }

  void Restore() {
    TInstance* instance = AnyInstance();
    if (!instance || States_.empty()) return;
    Record("restore state");
    instance->Host->Hints.clear();
    RestoreState(instance->Plug, States_[Pick(static_cast<unsigned>(States_.size()))]);
    // A state this library wrote is taken whole; one from a damaged load may hold anything.
    if (instance->Host->HasHint(StateDamagedHint)) Fail("a state the library wrote was found damaged");
  }

  void RestoreDamaged() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    std::vector<char> bytes =
        States_.empty() ? std::vector<char>(64, 'x') : States_[Pick(static_cast<unsigned>(States_.size()))];
    const unsigned kind = Pick(6);
    switch (kind) {
      case 0:
        bytes.resize(Pick(static_cast<unsigned>(bytes.size()) + 1));
        break;
      case 1:
        for (int i = 0, flips = static_cast<int>(1 + Pick(16)); i < flips && !bytes.empty(); ++i)
          bytes[Pick(static_cast<unsigned>(bytes.size()))] ^= static_cast<char>(1 + Pick(255));
        break;
      case 2:
        if (bytes.size() >= 4) {
          static constexpr std::array<std::uint32_t, 5> Words = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0,
                                                                 0x10000};
          const std::uint32_t word = PickOf(Words);
          std::memcpy(
              bytes.data() + Pick(static_cast<unsigned>(std::min<std::size_t>(bytes.size() - 3, 256))), &word,
              4);
        }
        break;
      case 3:
        for (int i = 0, more = static_cast<int>(Pick(4096)); i < more; ++i)
          bytes.push_back(static_cast<char>(Random_()));
        break;
      case 4:
        bytes.assign(Pick(512), 0);
        for (char& c : bytes) c = static_cast<char>(Random_());
        break;
      default:
        bytes.clear();
        break;
    }
    Record("restore damaged state, kind " + std::to_string(kind) + ", " + std::to_string(bytes.size()) +
           " bytes");
    instance->Host->Hints.clear();
    RestoreState(instance->Plug, bytes);
    if (!instance->Host->HasHint(StateDamagedHint)) instance->Unchecked = true;
  }

  void RecordOrPlay() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    const int index = Pick(2) ? prmRecord : prmPlay, value = Pick(3) ? 1 : 0;
    Record(std::string(index == prmRecord ? "record " : "play ") + std::to_string(value));
    Slot<slot::TProcess>(instance->Plug, slot::ProcessParam)(instance->Plug, index, value,
                                                             ppStore | ppUpdateControl);
  }

  void LoadSample() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    const std::string& file = Scratch_.SampleFiles[Pick(static_cast<unsigned>(Scratch_.SampleFiles.size()))];
    Record("load sample " + file.substr(0, 80));
    Dispatch(*instance, PD_LoadSample, 0, Pick(10) ? reinterpret_cast<TPlugWord>(file.c_str()) : 0);
  }

  void Song() {
    TInstance* instance = AnyInstance();
    if (!instance) return;
    const unsigned kind = Pick(3);
    Record(kind == 0 ? "song jump" : kind == 1 ? "song plays" : "song stops");
    if (kind == 0) Dispatch(*instance, PD_SongPosJump, 0, 0);
    if (kind > 0) Dispatch(*instance, PD_SetSongPlaying, 0, kind == 1);
  }

  void Idle() {
    for (const auto& instance : Instances_) Slot<slot::TIdle>(instance->Plug, slot::Idle)(instance->Plug);
  }

  void CycleLibrary() {
    if (Pick(3)) return;
    Record("unload and load the library");
    DestroyAll();
    Library_.Unload();
    if (GetModuleHandleW(Library_.Path().c_str()))
      return Fail("the library stayed loaded after its last instance");
    if (!Library_.Load()) Fail("the library did not load again");
  }

  std::mt19937 Random_;
  TPlugLibrary& Library_;
  TScratch Scratch_;
  TAudioThread Audio_;
  TCloser Closer_;
  std::vector<std::unique_ptr<TInstance>> Instances_;
  std::vector<std::vector<char>> States_;
  long long Tags_ = 0;
  std::string Fault_;
};

// ---- Tests ----------------------------------------------------------------------------------------

class Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    ASSERT_TRUE(fs::exists(DistLibrary())) << DistLibrary().string();
  }
  void TearDown() override { OleUninitialize(); }
};

TEST_F(Stress, RandomUseLeavesNoFault) {
  const TWatchdog watchdog(EnvInt("ORV_STRESS_WATCHDOG", 90));
  const int seconds = EnvInt("ORV_STRESS_SECONDS", 4);
  TPlugLibrary library(DistLibrary().wstring());
  ASSERT_TRUE(library.Load());
  for (unsigned seed : EnvSeeds("1,2")) {
    CurrentSeed = seed;
    TStressRun run(seed, library);
    const std::string fault = run.Run(seconds);
    std::printf("seed %u: %lld actions, %d dialogs and menus closed in %d s\n", seed, run.Actions,
                run.DialogsClosed(), seconds);
    EXPECT_EQ(fault, "") << "seed " << seed;
    if (!fault.empty()) break;
  }
}

// One instance in a host window, rendered by an audio thread, for the cases that follow one path.
class TOneInstance {
 public:
  TOneInstance(TPlugLibrary& Library, TAudioThread& Audio, HWND Window, std::string Folder)
      : Audio_(Audio), Window_(Window) {
    Instance.Host = std::make_unique<TStressHost>(std::move(Folder), Window);
    Instance.Window = Window;
    Instance.Plug = Library.Create(*Instance.Host, 1);
    if (!Instance.Plug) return;
    Dispatch(PD_SetSampleRate, 0, 44100);
    Audio_.Add(&Instance);
  }
  ~TOneInstance() {
    if (!Instance.Plug) return;
    Audio_.Remove(&Instance);
    Slot<slot::TDestroy>(Instance.Plug, slot::Destroy)(Instance.Plug);
  }
  TOneInstance(const TOneInstance&) = delete;
  TOneInstance& operator=(const TOneInstance&) = delete;

  TPlugWord Dispatch(TPlugWord ID, TPlugWord Index, TPlugWord Value) {
    return Slot<slot::TDispatcher>(Instance.Plug, slot::Dispatcher)(Instance.Plug, ID, Index, Value);
  }
  int Param(int Index, int Value, int Flags) {
    return Slot<slot::TProcess>(Instance.Plug, slot::ProcessParam)(Instance.Plug, Index, Value, Flags);
  }
  void Show(bool Shown) { Dispatch(PD_ShowEditor, 0, Shown ? reinterpret_cast<TPlugWord>(Window_) : 0); }
  void Idle() { Slot<slot::TIdle>(Instance.Plug, slot::Idle)(Instance.Plug); }
  // A key at the focused editor panel, with Ctrl or Alt held when asked.
  void Key(WORD VirtualKey, bool Ctrl = false, bool Alt = false) {
    HWND panel = EditorHandle(Instance.Plug);
    SetFocus(panel);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = Ctrl ? 0x80 : 0;
    keys[VK_MENU] = keys[VK_LMENU] = Alt ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageW(panel, Alt ? WM_SYSKEYDOWN : WM_KEYDOWN, VirtualKey, Alt ? 0x20000001 : 1);
    SendMessageW(panel, Alt ? WM_SYSKEYUP : WM_KEYUP, VirtualKey, Alt ? 0xE0000001 : 0xC0000001);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = keys[VK_MENU] = keys[VK_LMENU] = 0;
    SetKeyboardState(keys);
    Pump(20);
  }
  void LoadSample(const fs::path& File) {
    const std::string name = File.string();
    Dispatch(PD_LoadSample, 0, reinterpret_cast<TPlugWord>(name.c_str()));
    Pump(20);
  }
  // The edited sample's frames, read from a saved state.
  std::vector<float> Audio() {
    std::vector<char> state;
    std::vector<float> frames;
    if (!SaveState(Instance.Plug, state) || !ReadStateAudio(state, frames)) frames.assign(1, -99.0f);
    return frames;
  }
  TStressHost& HostObject() { return *Instance.Host; }

  TInstance Instance;

 private:
  TAudioThread& Audio_;
  HWND Window_;
};

// What may be left over per cycle: nothing of what a window or a handle is, and of memory less than
// a slow leak would leave over a hundred cycles.
void ExpectNoGrowth(const TResources& Before, const TResources& After, const char* What,
                    long long HandleAllowance = 0) {
  SCOPED_TRACE(What);
  EXPECT_LE(After.Windows, Before.Windows);
  EXPECT_LE(After.GdiObjects, Before.GdiObjects);
  EXPECT_LE(After.Handles, Before.Handles + 2 + HandleAllowance);
  EXPECT_LE(After.Timers, Before.Timers);
  EXPECT_LE(After.Threads, Before.Threads);
  constexpr long long HeapSlack = 96 * 1024, CommittedSlack = 2 * 1024 * 1024;
  EXPECT_LE(After.HeapBytes, Before.HeapBytes + HeapSlack);
  EXPECT_LE(After.CommittedBytes, Before.CommittedBytes + CommittedSlack);
}

TEST_F(Stress, CyclesOfCreateShowDestroyAndOfLoadingLeaveNothingBehind) {
  const TWatchdog watchdog(EnvInt("ORV_STRESS_WATCHDOG", 90));
  const int cycles = EnvInt("ORV_STRESS_CYCLES", 200),
            libraryCycles = EnvInt("ORV_STRESS_LIBRARY_CYCLES", 20);
  std::printf("GDI objects counted from the process's table: %s\n", GdiCountWorks() ? "yes" : "no");
  TAudioThread audio(3, 1);
  TCloser closer(5, GetCurrentThreadId());
  closer.SetGentle(true);
  HWND window = MakeHostWindow(0);
  closer.Own(window);
  TPlugLibrary library(DistLibrary().wstring());
  ASSERT_TRUE(library.Load());
  const std::string folder = WithSeparator(DistFolder());

  long long timersShown = -1;
  auto cycle = [&](int Index) {
    Record("cycle " + std::to_string(Index));
    TOneInstance one(library, audio, window, folder);
    ASSERT_NE(one.Instance.Plug, nullptr);
    one.Show(true);
    Pump(5);
    // The timer count sees the editor's own, or it would prove nothing.
    if (timersShown < 0) timersShown = MeasureResources().Timers;
    one.Idle();
    one.Param(prmPlay, 1, ppStore | ppUpdateControl);
    Pump(5);
    one.Show(false);
    Pump();
  };
  // The first cycles make what the process keeps for good: classes, fonts, the engines' tables.
  constexpr int WarmUp = 10;
  for (int i = 0; i < WarmUp; ++i) cycle(i);
  std::printf("timers while an editor is shown: %lld\n", timersShown);
  EXPECT_GT(timersShown, 0);
  Pump(50);
  const TResources start = MeasureResources();
  TResources middle;
  for (int i = 0; i < cycles; ++i) {
    cycle(WarmUp + i);
    if (i == cycles / 2) middle = MeasureResources();
  }
  Pump(50);
  const TResources end = MeasureResources();
  std::printf("%d cycles of create, show and destroy\n  after %d: %s\n  after %d: %s\n  after %d: %s\n",
              cycles, WarmUp, Describe(start).c_str(), WarmUp + cycles / 2, Describe(middle).c_str(),
              WarmUp + cycles, Describe(end).c_str());
  ExpectNoGrowth(start, end, "create, show and destroy");
  ExpectNoGrowth(middle, end, "create, show and destroy, second half");

  auto libraryCycle = [&](int Index) {
    Record("library cycle " + std::to_string(Index));
    library.Unload();
    ASSERT_EQ(GetModuleHandleW(library.Path().c_str()), nullptr) << "the library stayed loaded";
    ASSERT_TRUE(library.Load());
    cycle(Index);
  };
  constexpr int LibraryWarmUp = 2;
  for (int i = 0; i < LibraryWarmUp; ++i) libraryCycle(i);
  Pump(50);
  const TResources loaded = MeasureResources();
  const std::vector<HANDLE> handlesLoaded = OpenHandles();
  for (int i = 0; i < libraryCycles; ++i) libraryCycle(LibraryWarmUp + i);
  library.Unload();
  ASSERT_TRUE(library.Load());
  Pump(50);
  const TResources reloaded = MeasureResources();
  std::printf("%d cycles of loading and unloading the library\n  after %d: %s\n  after %d: %s\n",
              libraryCycles, LibraryWarmUp, Describe(loaded).c_str(), LibraryWarmUp + libraryCycles,
              Describe(reloaded).c_str());
  // The thread library that the C++ run-time links in statically gives each load a record of the
  // thread that first waits on a lock (a copy of its handle and an event) and a lock and condition of
  // its own (a mutex and two semaphores), and closes none of them at unload: five handles a load,
  // allowed here so that anything more still shows.
  constexpr long long ThreadLibraryHandlesPerLoad = 5;
  ExpectNoGrowth(loaded, reloaded, "loading and unloading",
                 ThreadLibraryHandlesPerLoad * (libraryCycles + 1));
  std::string grown;
  for (HANDLE handle : OpenHandles())
    if (std::find(handlesLoaded.begin(), handlesLoaded.end(), handle) == handlesLoaded.end())
      grown += " " + HandleKind(handle);
  if (!grown.empty()) std::printf("handles opened and left open:%s\n", grown.c_str());
  closer.Disown(window);
  DestroyWindow(window);
}

// An audio thread, a closer that only closes, and a host window: what the cases that follow one path share.
struct TRig {
  TRig() {
    closer.SetGentle(true);
    closer.Own(window);
  }
  ~TRig() {
    closer.Disown(window);
    DestroyWindow(window);
  }
  TRig(const TRig&) = delete;
  TRig& operator=(const TRig&) = delete;
  bool Said(const std::string& Part) {
    const std::vector<std::string> texts = closer.Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& T) { return T.find(Part) != T.npos; });
  }
  std::string AllSaid() {
    std::string all;
    for (const std::string& text : closer.Texts()) all += "  [" + text + "]\n";
    return all;
  }

  TWatchdog watchdog{EnvInt("ORV_STRESS_WATCHDOG", 90)};
  TAudioThread audio{21, 1};
  TCloser closer{23, GetCurrentThreadId()};
  HWND window = MakeHostWindow(0);
};

std::vector<char> FileBytes(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installed where its user may not write: undo steps and settings cannot go into the data folder.
TEST_F(Stress, AnUnwritableDataFolderLosesNoUndoStep) {
  const std::string folder = Env("ORV_STRESS_READ_ONLY");
  if (folder.empty()) GTEST_SKIP() << "no read-only filesystem here: run through tests/stress/with-disks";
  TRig rig;
  TScratch scratch(31);
  TPlugLibrary library((fs::path(folder) / "Orvane" / "Orvane.dll").wstring());
  ASSERT_TRUE(library.Load());
  {
    TOneInstance one(library, rig.audio, rig.window, WithSeparator(folder));
    ASSERT_NE(one.Instance.Plug, nullptr);
    one.Show(true);
    one.LoadSample(scratch.Folder / "take.wav");
    const std::vector<float> first = one.Audio();
    one.Key('N', true);  // normalize, an edit with an undo step
    const std::vector<float> second = one.Audio();
    ASSERT_NE(first, second) << "the edit did nothing";
    EXPECT_TRUE(one.HostObject().HasHint("The undo folder cannot be written: undo steps are kept in memory"));
    one.Key('Z', true);
    EXPECT_EQ(one.Audio(), first) << "undo brought back other audio";
    one.Key('Z', true);  // undo again redoes the step just undone
    EXPECT_EQ(one.Audio(), second) << "redo brought back other audio";
    one.Show(false);
    std::string hints;
    for (const std::string& hint : one.HostObject().Hints) hints += "  [" + hint + "]\n";
    std::printf("with an unwritable data folder the plug-in said:\n%s%s", hints.c_str(),
                rig.AllSaid().c_str());
  }
  library.Unload();
}

// The disk fills while a sample is saved over its own file: the file stays as it was, the sample too.
TEST_F(Stress, AFullDiskWhileSavingLosesNeitherTheFileNorTheSample) {
  const std::string disk = Env("ORV_STRESS_SMALL_DISK");
  if (disk.empty()) GTEST_SKIP() << "no small filesystem here: run through tests/stress/with-disks";
  TRig rig;
  TScratch scratch(37);
  const fs::path song = fs::path(disk) / "song.wav";
  fs::copy_file(scratch.Folder / "take.wav", song, fs::copy_options::overwrite_existing);
  const std::vector<char> original = FileBytes(song);
  {
    // The rest of the filesystem, to the last byte it takes.
    std::ofstream filler(fs::path(disk) / "filler", std::ios::binary);
    const std::vector<char> chunk(4096, 'f');
    while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && filler.flush()) {
    }
  }
  const std::string songName = song.string();
  rig.closer.Handler = [&](HWND Window, const std::string& Texts, int Seen) {
    if (TCloser::IsFileDialog(Window)) {
      if (Seen > 0) return Seen < 30;
      constexpr int FileNameCombo = 1148, FileNameEdit = 1152;
      HWND name = GetDlgItem(Window, FileNameCombo) ? GetDlgItem(Window, FileNameCombo)
                                                    : GetDlgItem(Window, FileNameEdit);
      SendMessageTimeoutA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(songName.c_str()), SMTO_ABORTIFHUNG,
                          2000, nullptr);
      PostMessageW(Window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(Window, IDOK)));
      return true;
    }
    if (Texts.find("exists") != Texts.npos || Texts.find("replace") != Texts.npos) {
      if (Seen == 0)
        PostMessageW(Window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Window, IDYES)));
      return Seen < 30;
    }
    return false;
  };
  TPlugLibrary library(DistLibrary().wstring());
  ASSERT_TRUE(library.Load());
  {
    TOneInstance one(library, rig.audio, rig.window, WithSeparator(DistFolder()));
    ASSERT_NE(one.Instance.Plug, nullptr);
    one.Show(true);
    one.LoadSample(song);
    const std::vector<float> before = one.Audio();
    ASSERT_GT(before.size(), 1000u);
    one.Key('S', true);
    Pump(200);
    EXPECT_TRUE(rig.Said("Failed saving.")) << "what was said:\n" << rig.AllSaid();
    EXPECT_TRUE(FileBytes(song) == original) << "the file on the full disk changed";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "song.wav"})) << "a failed save left a file behind";
    EXPECT_EQ(one.Audio(), before) << "the sample changed";

    // With room again the same save goes through.
    fs::remove(fs::path(disk) / "filler");
    rig.closer.ClearTexts();
    one.HostObject().Hints.clear();
    one.Key('S', true);
    Pump(200);
    EXPECT_FALSE(rig.Said("Failed saving.")) << rig.AllSaid();
    EXPECT_TRUE(one.HostObject().HasHint("Saved."));
    one.Show(false);
  }
  library.Unload();
}

// Installed without its data files: every tool that looks for one still opens, closes and changes nothing.
TEST_F(Stress, MissingDataFilesBreakNoTool) {
  TRig rig;
  TScratch scratch(41);
  const fs::path installed = scratch.Folder / "Plugins" / "Orvane";
  fs::create_directories(installed);
  fs::copy_file(DistLibrary(), installed / "Orvane.dll");
  const fs::path artwork = DistLibrary().parent_path() / "Artwork";
  if (fs::exists(artwork)) fs::copy(artwork, installed / "Artwork", fs::copy_options::recursive);
  TPlugLibrary library((installed / "Orvane.dll").wstring());
  ASSERT_TRUE(library.Load());
  {
    TOneInstance one(library, rig.audio, rig.window, WithSeparator(DistFolder()));
    ASSERT_NE(one.Instance.Plug, nullptr);
    one.Show(true);
    one.LoadSample(scratch.Folder / "take.wav");
    const std::vector<float> before = one.Audio();
    struct TToolKey {
      WORD Key;
      bool Ctrl, Alt;
    };
    constexpr TToolKey Tools[] = {{'R', true, false}, {'Q', true, false}, {'B', true, false},
                                  {'T', true, false}, {'M', true, false}, {'L', true, false},
                                  {'T', false, true}};
    for (const TToolKey& tool : Tools) {
      Record("tool key " + std::to_string(tool.Key));
      one.Key(tool.Key, tool.Ctrl, tool.Alt);
      Pump(100);
    }
    EXPECT_EQ(one.Audio(), before) << "a cancelled tool changed the sample";
    one.Show(false);
    std::printf("without data files the tools said:\n%s", rig.AllSaid().c_str());
    EXPECT_FALSE(rig.Said("Unknown error")) << rig.AllSaid();
    EXPECT_TRUE(rig.Said("Artwork\\EQ.bmp")) << "the equalizer's missing picture went unsaid";
    EXPECT_TRUE(rig.Said("Reverb\\Default.wav")) << "the reverb's missing room went unsaid";
  }
  library.Unload();
}

#if defined(__i386__)
// The take's input: each frame's two values spell its number, so the kept audio shows any frame lost,
// doubled or changed. Every value is well above the noise threshold.
float PatternLeft(long long Frame) { return 0.25f + static_cast<float>(Frame & 0xFFFF) / 131072.0f; }
float PatternRight(long long Frame) { return 0.25f + static_cast<float>((Frame >> 16) & 0xFFFF) / 131072.0f; }

TEST_F(Stress, ATakeRecordedUntilMemoryRunsOutKeepsItsAudioAndSaysSo) {
  const TWatchdog watchdog(EnvInt("ORV_STRESS_WATCHDOG", 180));
  constexpr int Speed = 24;
  TAudioThread audio(9, Speed, [](float* In, int Frames, long long First) {
    for (int i = 0; i < Frames; ++i) {
      In[2 * i] = PatternLeft(First + i);
      In[2 * i + 1] = PatternRight(First + i);
    }
  });
  TCloser closer(11, GetCurrentThreadId());
  closer.SetGentle(true);
  HWND window = MakeHostWindow(0);
  closer.Own(window);
  TPlugLibrary library(DistLibrary().wstring());
  ASSERT_TRUE(library.Load());
  TOneInstance one(library, audio, window, WithSeparator(DistFolder()));
  ASSERT_NE(one.Instance.Plug, nullptr);
  one.Show(true);
  Pump(20);

  // Most of the address space goes, so that the take meets its end in seconds rather than hours.
  std::vector<void*> reserved;
  for (std::size_t chunk : {std::size_t{64} << 20, std::size_t{4} << 20})
    while (void* block = VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS)) reserved.push_back(block);
  constexpr std::size_t LeftFree = 160 << 20, SmallChunk = 4 << 20;
  for (std::size_t freed = 0; freed < LeftFree && !reserved.empty(); freed += SmallChunk) {
    VirtualFree(reserved.back(), 0, MEM_RELEASE);
    reserved.pop_back();
  }

  Record("record until memory runs out");
  one.Param(prmRecord, 1, ppStore | ppUpdateControl);
  const auto until = Clock::now() + std::chrono::seconds(150);
  bool ended = false;
  while (!ended && Clock::now() < until) {
    Pump(20);
    one.Idle();
    ended = one.Param(prmRecord, 0, ppGet) == 0 && one.HostObject().HasHint("out of memory");
  }
  const long long rendered = audio.Frames;
  for (void* block : reserved) VirtualFree(block, 0, MEM_RELEASE);
  reserved.clear();
  Pump(50);
  ASSERT_TRUE(ended) << "the take did not end with a message after " << rendered << " frames";
  EXPECT_TRUE(one.HostObject().HasHint("Recording stopped: out of memory. What was recorded is kept."));

  std::vector<char> state;
  ASSERT_TRUE(SaveState(one.Instance.Plug, state));
  std::vector<float> frames;
  ASSERT_TRUE(ReadStateAudio(state, frames)) << "the state holds no sample image";
  const std::size_t count = frames.size() / 2;
  std::printf("the take kept %zu frames (%.0f MB) of %lld rendered\n", count, count * 8.0 / (1 << 20),
              rendered);
  ASSERT_GT(count, std::size_t{44100 * 10});
  // Frame 0 tells where the take began; from there every frame must follow.
  long long first = -1;
  for (long long candidate = 0; candidate < 65536 * 65536LL && first < 0; candidate += 65536)
    if (PatternRight(candidate) == frames[1])
      first = candidate + static_cast<long long>((frames[0] - 0.25f) * 131072.0f);
  ASSERT_GE(first, 0);
  std::size_t wrong = 0, firstWrong = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const long long n = first + static_cast<long long>(i);
    if (frames[2 * i] != PatternLeft(n) || frames[2 * i + 1] != PatternRight(n)) {
      if (!wrong) firstWrong = i;
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0u) << "first at frame " << firstWrong;
  closer.Disown(window);
}
#endif

}  // namespace
}  // namespace orv::stress
