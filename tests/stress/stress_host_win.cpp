/*
 * Plays the host for a plug-in library and measures what the process holds. A plug-in reaches the
 * host through a constant table of plain functions, which note hints, count calls from other
 * threads and track how deep the mix lock is held. Loading the library also redirects its timer
 * imports to wrappers, whose live sets are guarded by one mutex and read back when resources are
 * measured. The measuring functions each walk a system list and keep what belongs to this process,
 * so a caller can compare two results to see growth.
 */
#include <objidl.h>
#include <tlhelp32.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>
//
#include <mmsystem.h>

#include "stress_host.h"

namespace orv::stress {
namespace {

// ---- The host's operations --------------------------------------------------------------------------

TPlugWord ORV_PLUGCALL HostDispatcher(TStressHost* Self, TPlugWord, TPlugWord ID, TPlugWord,
                                      TPlugWord Value) {
  if (GetCurrentThreadId() != Self->UiThread) ++Self->ForeignCalls;
  // The plug-in gets a pointer into Folder's own buffer, so Folder must stay unchanged for as long
  // as the answer may be read.
  if (ID == HD_GetHostFolder) return reinterpret_cast<TPlugWord>(Self->Folder.c_str());
  if (ID == HD_ShowHintMsg && Value) Self->Note(reinterpret_cast<const char*>(Value));
  return 0;
}
void ORV_PLUGCALL HostParamChanged(TStressHost* Self, TPlugWord, int, int) {
  if (GetCurrentThreadId() != Self->UiThread) ++Self->ForeignCalls;
}
void ORV_PLUGCALL HostHint(TStressHost* Self, TPlugWord, const char* Text) {
  if (GetCurrentThreadId() != Self->UiThread) ++Self->ForeignCalls;
  if (Text) Self->Note(Text);
}
void ORV_PLUGCALL HostNothing(TStressHost*) {}
void ORV_PLUGCALL HostLockMix(TStressHost* Self) {
  // Another thread is counted and turned away before UiDepth is touched: the depth is a plain int
  // that only the user-interface thread may change.
  if (GetCurrentThreadId() != Self->UiThread) {
    ++Self->ForeignCalls;
    return;
  }
  // A critical section lets its owner enter again, so nested locks do not block; each one raises
  // the depth. Two locks in a row leave UiDepth and MaxUiDepth at 2, and two unlocks are then
  // needed before the audio thread can enter.
  EnterCriticalSection(&Self->Mix);
  Self->MaxUiDepth = std::max(Self->MaxUiDepth, ++Self->UiDepth);
}
void ORV_PLUGCALL HostUnlockMix(TStressHost* Self) {
  if (GetCurrentThreadId() != Self->UiThread) {
    ++Self->ForeignCalls;
    return;
  }
  if (Self->UiDepth == 0) {
    ++Self->UnpairedUnlocks;  // leaving a section not entered would corrupt it: refused
    return;
  }
  --Self->UiDepth;
  LeaveCriticalSection(&Self->Mix);
}

// The order must match THostTable field by field, because a plug-in calls by position. The four
// empty functions keep the unused places callable.
constexpr THostTable HostTable = {HostDispatcher, HostParamChanged,
                                  HostHint,       {HostNothing, HostNothing, HostNothing, HostNothing},
                                  HostLockMix,    HostUnlockMix};

constexpr std::size_t MaxHints = 64;

}  // namespace

// Must run on the user-interface thread, whose number is taken here and compared in every host
// call. Copying is deleted in the class, as the object holds a critical section and pointers into
// its own buffers.
TStressHost::TStressHost(std::string Folder_, HWND App) : Table(&HostTable), Folder(std::move(Folder_)) {
  InitializeCriticalSection(&Mix);
  UiThread = GetCurrentThreadId();
  // Room for ScratchFrames frames of two samples: 2 * 8192 = 16384 floats in each buffer.
  Scratch0.assign(2 * ScratchFrames, 0.0f);
  Scratch1.assign(2 * ScratchFrames, 0.0f);
  Words[AppHandleWord] = reinterpret_cast<TPlugWord>(App);
  // The plug-in sees the raw addresses, so neither buffer may be resized after this point.
  Words[TempBuffer0Word] = reinterpret_cast<TPlugWord>(Scratch0.data());
  Words[TempBuffer1Word] = reinterpret_cast<TPlugWord>(Scratch1.data());
}

// No thread may hold or wait for Mix any more, so rendering has to have stopped first.
TStressHost::~TStressHost() { DeleteCriticalSection(&Mix); }

void TStressHost::Note(const char* Text) {
  // At the limit the oldest hint goes before the new one is added: the 65th pushes out the first.
  if (Hints.size() == MaxHints) Hints.erase(Hints.begin());
  Hints.emplace_back(Text);
}

bool TStressHost::HasHint(const std::string& Part) const {
  return std::any_of(Hints.begin(), Hints.end(),
                     [&](const std::string& H) { return H.find(Part) != H.npos; });
}

// ---- Library -------------------------------------------------------------------------------------------

bool TPlugLibrary::Load() {
  // Lets go of a module loaded earlier, whose handle would otherwise be overwritten and its
  // reference lost.
  Unload();
  Module_ = LoadLibraryW(Path_.c_str());
  if (!Module_) return false;
  Create_ =
      reinterpret_cast<TCreateFn>(reinterpret_cast<void*>(GetProcAddress(Module_, "CreatePlugInstance")));
  // Without the entry point the module is of no use; unloading clears Module_, which skips the
  // timer redirection and makes the result false.
  if (!Create_) Unload();
  if (Module_) WatchTimers(Module_);
  return Module_ != nullptr;
}

// Harmless to repeat, as the destructor may do after an explicit call. Plug-ins must be destroyed
// earlier, since their code and tables go with the module.
void TPlugLibrary::Unload() {
  if (Module_) FreeLibrary(Module_);
  Module_ = nullptr;
  Create_ = nullptr;
}

// ---- State ----------------------------------------------------------------------------------------------

bool SaveState(void* Plug, std::vector<char>& Bytes) {
  Bytes.clear();
  IStream* stream = nullptr;
  // TRUE ties the memory block to the stream, so the final Release frees both.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  Slot<slot::TSaveRestore>(Plug, slot::SaveRestore)(Plug, stream, TRUE);
  STATSTG stat{};
  bool ok = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME));
  if (ok) {
    Bytes.resize(static_cast<std::size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER start{};
    ULONG read = 0;
    // The plug-in's writes leave the position at the end, hence the seek to the start. An empty
    // state skips the read and succeeds with 0 == 0; a short read makes the result false.
    ok = SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) &&
         (Bytes.empty() || SUCCEEDED(stream->Read(Bytes.data(), static_cast<ULONG>(Bytes.size()), &read))) &&
         read == Bytes.size();
  }
  stream->Release();
  return ok;
}

void RestoreState(void* Plug, const std::vector<char>& Bytes) {
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return;
  ULONG written = 0;
  if (!Bytes.empty()) stream->Write(Bytes.data(), static_cast<ULONG>(Bytes.size()), &written);
  LARGE_INTEGER start{};
  // Back to the start, or the plug-in would begin reading behind the bytes just written.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Slot<slot::TSaveRestore>(Plug, slot::SaveRestore)(Plug, stream, FALSE);
  stream->Release();
}

// ---- Timers ---------------------------------------------------------------------------------------------

namespace {

// Window timers by window and number (a thread timer by its returned number alone), periodic
// multimedia timers by number. A window's timers end with it.
std::mutex TimersMutex;
std::set<std::pair<HWND, UINT_PTR>> WindowTimers;
std::set<UINT> MediaTimers;

UINT_PTR WINAPI WatchedSetTimer(HWND Window, UINT_PTR ID, UINT Elapse, TIMERPROC Proc) {
  const UINT_PTR result = SetTimer(Window, ID, Elapse, Proc);
  if (result) {
    const std::lock_guard lock(TimersMutex);
    // With no window the system ignores the requested ID and returns a number of its own. If
    // SetTimer(nullptr, 5, ...) returns 77, the entry is {nullptr, 77}, the pair that the matching
    // KillTimer call will pass. Setting a window's timer again finds the same pair and adds
    // nothing.
    WindowTimers.insert({Window, Window ? ID : result});
  }
  return result;
}
BOOL WINAPI WatchedKillTimer(HWND Window, UINT_PTR ID) {
  const BOOL result = KillTimer(Window, ID);
  const std::lock_guard lock(TimersMutex);
  WindowTimers.erase({Window, ID});
  return result;
}
MMRESULT WINAPI WatchedTimeSetEvent(UINT Delay, UINT Resolution, LPTIMECALLBACK Proc, DWORD_PTR User,
                                    UINT Flags) {
  const MMRESULT result = timeSetEvent(Delay, Resolution, Proc, User, Flags);
  // A one-shot timer ends without a call to timeKillEvent, so recording it would leave it counted
  // for good.
  if (result && (Flags & TIME_PERIODIC)) {
    const std::lock_guard lock(TimersMutex);
    MediaTimers.insert(result);
  }
  return result;
}
MMRESULT WINAPI WatchedTimeKillEvent(UINT ID) {
  const MMRESULT result = timeKillEvent(ID);
  const std::lock_guard lock(TimersMutex);
  MediaTimers.erase(ID);
  return result;
}

struct TRedirect {
  const char* Library;
  const char* Name;
  void* Replacement;
};
const TRedirect Redirects[] = {
    {"user32.dll", "SetTimer", reinterpret_cast<void*>(&WatchedSetTimer)},
    {"user32.dll", "KillTimer", reinterpret_cast<void*>(&WatchedKillTimer)},
    {"winmm.dll", "timeSetEvent", reinterpret_cast<void*>(&WatchedTimeSetEvent)},
    {"winmm.dll", "timeKillEvent", reinterpret_cast<void*>(&WatchedTimeKillEvent)},
};

}  // namespace

// Walks the import table of the loaded module, whose handle is also its base address; the offsets
// in its headers count from there. Only imports bound through this table are redirected. The
// wrappers call the system through this program's own imports, so they do not call themselves.
void WatchTimers(HMODULE Library) {
  const auto base = reinterpret_cast<std::uint8_t*>(Library);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return;
  for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
       import->Name; ++import) {
    const char* library = reinterpret_cast<const char*>(base + import->Name);
    // Two parallel arrays: the first still holds the names, while the loader has filled the second
    // with the functions' addresses. They advance together so that a name found in one gives the
    // slot to change in the other.
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by number has no name to compare, and following it as an address would read
      // stray memory.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const char* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
      for (const TRedirect& redirect : Redirects) {
        // Library names are compared without regard to case, function names exactly.
        if (lstrcmpiA(library, redirect.Library) != 0 || std::strcmp(name, redirect.Name) != 0) continue;
        DWORD old = 0;
        // The loader may have left the table read-only, so the page is opened for the write and
        // its former protection put back.
        VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(redirect.Replacement);
        VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
      }
    }
  }
}

// ---- Windows --------------------------------------------------------------------------------------------

namespace {
BOOL CALLBACK CollectWindow(HWND Window, LPARAM List) {
  reinterpret_cast<std::vector<HWND>*>(List)->push_back(Window);
  return TRUE;
}
}  // namespace

std::vector<HWND> TopWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> ChildWindows(HWND Parent) {
  std::vector<HWND> windows;
  EnumChildWindows(Parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// ---- Measures -------------------------------------------------------------------------------------------

namespace {

// The process's table of GDI objects, whose address the process block keeps: an entry is in use
// while its type is set.
struct TGdiEntry {
  std::uint64_t Object;
  std::uint32_t Owner;
  std::uint16_t Unique;
  std::uint8_t Type;
  std::uint8_t Flags;
  std::uint64_t UserPointer;
};
// The table is indexed as an array of these entries, so any other size would read every entry
// after the first from the wrong place.
static_assert(sizeof(TGdiEntry) == 24);
constexpr std::size_t GdiTableEntries = 0x10000;
constexpr std::uint16_t StockFlag = 0x80;

const TGdiEntry* GdiTable() {
  // The process block is reached through a segment register, which differs between 64-bit and
  // 32-bit code, as does the place of the table's address within it.
  const std::uint8_t* peb = nullptr;
#if defined(__x86_64__)
  constexpr std::size_t TableOffset = 0xF8;
  asm("movq %%gs:0x60, %0" : "=r"(peb));
#else
  constexpr std::size_t TableOffset = 0x94;
  asm("movl %%fs:0x30, %0" : "=r"(peb));
#endif
  // The word there is the table's address.
  std::uintptr_t table = 0;
  std::memcpy(&table, peb + TableOffset, sizeof(table));
  return reinterpret_cast<const TGdiEntry*>(table);
}

long long CountGdiEntries() {
  const TGdiEntry* table = GdiTable();
  // With no table address, the system's own count is used instead.
  if (!table) return static_cast<long long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  long long count = 0;
  for (std::size_t i = 0; i < GdiTableEntries; ++i)
    if (table[i].Type != 0 && !(table[i].Unique & StockFlag)) ++count;
  return count;
}

void CountWindowTree(HWND Window, long long& Count) {
  // ChildWindows already returns descendants at every depth, so no recursion is needed: a window
  // with two children, one of them with a child of its own, adds 4.
  Count += 1 + static_cast<long long>(ChildWindows(Window).size());
}

long long CountWindows() {
  long long count = 0;
  for (HWND window : TopWindows()) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) CountWindowTree(window, count);
  }
  // Message-only windows are not among the top-level ones.
  for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));) {
    // The search runs over every process's message-only windows, so each is checked for its owner;
    // it ends when no window follows the last one found.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) CountWindowTree(window, count);
  }
  return count;
}

long long HeapBytesInUse() {
  std::vector<HANDLE> heaps(256);
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  heaps.resize(std::min<DWORD>(count, static_cast<DWORD>(heaps.size())));
  long long bytes = 0;
  for (HANDLE heap : heaps) {
    // The lock keeps other threads from changing the heap during the walk. Nothing inside the loop
    // may allocate from it either. A heap that cannot be locked is left out of the sum.
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    HeapUnlock(heap);
  }
  return bytes;
}

long long CommittedPrivateBytes() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  long long bytes = 0;
  auto* at = static_cast<std::uint8_t*>(info.lpMinimumApplicationAddress);
  MEMORY_BASIC_INFORMATION region{};
  while (at < info.lpMaximumApplicationAddress && VirtualQuery(at, &region, sizeof(region))) {
    // Loaded images and mapped files are committed too but are not private, so they are left out.
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
    // Steps from the region's base, not from the address queried, to land exactly on the next
    // region.
    at = static_cast<std::uint8_t*>(region.BaseAddress) + region.RegionSize;
  }
  return bytes;
}

long long CountThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  // -1 cannot be mistaken for a count, since a running process has at least one thread.
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  long long count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

// The process's count of handles where the system keeps one, else the handles found valid among the
// small numbers that handles are given out as.
long long CountHandles() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  return static_cast<long long>(OpenHandles().size());
}

long long CountTimers() {
  const std::lock_guard lock(TimersMutex);
  long long count = static_cast<long long>(MediaTimers.size());
  for (auto at = WindowTimers.begin(); at != WindowTimers.end();) {
    // A window's timers die with it without a KillTimer call, so entries of destroyed windows are
    // dropped here. Thread timers have no window and are kept; erase returns the next entry, so
    // only the other branch advances.
    if (at->first && !IsWindow(at->first)) {
      at = WindowTimers.erase(at);
    } else {
      ++count;
      ++at;
    }
  }
  return count;
}

}  // namespace

std::vector<HANDLE> OpenHandles() {
  // Handles are multiples of 4, which makes 0x10000 / 4 = 16384 probes. A handle above the last
  // probed value is not found.
  constexpr std::uintptr_t HandleStep = 4, LastProbed = 0x10000;
  std::vector<HANDLE> handles;
  for (std::uintptr_t value = HandleStep; value <= LastProbed; value += HandleStep) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
      handles.push_back(reinterpret_cast<HANDLE>(value));
  }
  return handles;
}

std::string HandleKind(HANDLE Handle) {
  using TQueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<TQueryObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  constexpr int ObjectTypeInformation = 2;
  alignas(8) unsigned char buffer[1024] = {};
  ULONG length = 0;
  // Failure of any kind gives "?", so a caller can still tally the handle under a name.
  if (!query || query(Handle, ObjectTypeInformation, buffer, sizeof(buffer), &length) != 0) return "?";
  // The information starts with the type's name as a counted wide string.
  USHORT bytes = 0;
  std::memcpy(&bytes, buffer, sizeof(bytes));
  const wchar_t* name = nullptr;
  // The pointer to the text follows two 16-bit lengths, padded to pointer size in 64-bit code, so
  // it lies sizeof(void*) in for both widths.
  std::memcpy(&name, buffer + sizeof(void*), sizeof(name));
  std::string kind;
  // The length is in bytes, two for each character: "Event" is 10 bytes and 5 steps.
  for (USHORT i = 0; name && i < bytes / 2; ++i) kind += static_cast<char>(name[i]);
  if (kind == "Thread") {
    DWORD code = 0;
    if (GetThreadId(Handle) == GetCurrentThreadId())
      kind += " (this one)";
    else if (GetExitCodeThread(Handle, &code) && code != STILL_ACTIVE)
      kind += " (ended)";
  }
  return kind;
}

// The measures are taken one after another, so with other threads running they belong to slightly
// different moments.
TResources MeasureResources() {
  TResources r;
  r.Windows = CountWindows();
  r.GdiObjects = CountGdiEntries();
  r.Handles = CountHandles();
  r.HeapBytes = HeapBytesInUse();
  r.CommittedBytes = CommittedPrivateBytes();
  r.Timers = CountTimers();
  r.Threads = CountThreads();
  return r;
}

std::string Describe(const TResources& R) {
  // Division drops the remainder: 2047 bytes are shown as 1 KB.
  return "windows " + std::to_string(R.Windows) + ", GDI objects " + std::to_string(R.GdiObjects) +
         ", handles " + std::to_string(R.Handles) + ", heap " + std::to_string(R.HeapBytes / 1024) +
         " KB, committed " + std::to_string(R.CommittedBytes / 1024) + " KB, timers " +
         std::to_string(R.Timers) + ", threads " + std::to_string(R.Threads);
}

bool GdiCountWorks() {
  constexpr int Made = 50;
  const long long before = CountGdiEntries();
  std::vector<HBRUSH> brushes;
  brushes.reserve(Made);
  for (int i = 0; i < Made; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
  const long long during = CountGdiEntries();
  for (HBRUSH brush : brushes) DeleteObject(brush);
  const long long after = CountGdiEntries();
  // Both halves matter: the count must rise by exactly 50 and return to where it began. A brush
  // that could not be made, or another thread's GDI work in between, also gives false.
  return during - before == Made && after == before;
}

}  // namespace orv::stress
