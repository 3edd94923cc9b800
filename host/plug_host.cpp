/*
 * Loads a plug-in library, keeps one instance of it and answers what that instance asks of the
 * host. `Open` goes from library to exported create function to instance, and `Close` takes the
 * same steps back. `Render` and `Close` meet at the mix lock, under which `Plug_` is cleared, so a
 * block runs through a whole instance or copies its input. Whether a parameter's changes are
 * reported is a flag in its menu entry, toggled by `Dispatcher` and read by `OnParamChanged`.
 */
#include "host/plug_host.h"

#include <cstring>

#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr TPlugWord HostTag = 1;
constexpr const char* RecordChanges = "Record changes";
constexpr int RecordChangesEntry = 0;

}  // namespace

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  const auto separator = path.find_last_of(L"\\/");
  // Keeps the separator, so `C:\Host\app.exe` gives `C:\Host\`; a path without one gives an empty
  // string.
  path.resize(separator == std::wstring::npos ? 0 : separator + 1);
  return Narrow(path);
}

TPlugHost::TPlugHost(HWND MainWindow) : Folder_(ProgramFolder()) {
  AppHandle = MainWindow;
  constexpr std::size_t StereoFloats = 2;
  // Room for the longest block that `Render` passes on: 8192 * 2 = 16384 floats each. The plain
  // pointers below go stale if either vector is resized.
  Scratch0_.assign(MaxBlockFrames * StereoFloats, 0.0f);
  Scratch1_.assign(MaxBlockFrames * StereoFloats, 0.0f);
  TempBuffer0 = Scratch0_.data();
  TempBuffer1 = Scratch1_.data();
  ParamMenus_.resize(PlugNumParams);
  for (TParamMenu& menu : ParamMenus_) {
    menu.Captions = {RecordChanges};
    menu.Entries = {{nullptr, 0}};
  }
}

TPlugHost::~TPlugHost() { Close(); }

bool TPlugHost::Open(const std::string& LibraryPath) {
  // An earlier instance goes first, even when the new library then fails to load.
  Close();
  Library_ = LoadLibraryW(Wide(LibraryPath).c_str());
  if (!Library_) {
    Error_ = "The plug-in library cannot be loaded: " + LibraryPath;
    return false;
  }
  const auto create = reinterpret_cast<TCreatePlugInstance>(
      reinterpret_cast<void*>(GetProcAddress(Library_, CreatePlugInstanceName)));
  Plug_ = create ? create(this, HostTag) : nullptr;
  if (!Plug_) {
    Error_ =
        create ? "The plug-in did not create an instance." : "The library is not a plug-in: " + LibraryPath;
    Close();
    return false;
  }
  return true;
}

void TPlugHost::Close() {
  if (Plug_) {
    TPellixPlug* plug = Plug_;
    {
      // The audio thread sees no instance from here on.
      TMixScope scope(MixLock_);
      Plug_ = nullptr;
    }
    // Outside the lock, so the audio thread need not wait for it, and before `FreeLibrary`, which
    // unmaps the instance's code.
    plug->DestroyPlug();
  }
  if (Library_) FreeLibrary(Library_);
  Library_ = nullptr;
}

void TPlugHost::Render(const float* In, float* Out, int Frames) {
  TMixScope scope(MixLock_);
  for (int done = 0; done < Frames;) {
    // A longer request is cut up: 20000 frames go as 8192, 8192 and 3616.
    const int frames = std::min(Frames - done, MaxBlockFrames);
    const std::size_t offset = static_cast<std::size_t>(done) * 2;
    if (Plug_) {
      Plug_->RenderEffect(In + offset, Out + offset, frames);
    } else if (In != Out) {
      std::memcpy(Out + offset, In + offset, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    }
    done += frames;
  }
}

bool TPlugHost::RecordsChanges(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(ParamMenus_.size())) return false;
  return (ParamMenus_[static_cast<std::size_t>(Index)].Entries[RecordChangesEntry].Flags & pmeChecked) != 0;
}

TPlugWord TPlugHost::Dispatcher(TPlugWord, TPlugWord ID, TPlugWord Index, TPlugWord Value) {
  const bool known = Index >= 0 && Index < static_cast<TPlugWord>(ParamMenus_.size());
  switch (ID) {
    case HD_GetHostFolder:
      return reinterpret_cast<TPlugWord>(Folder_.c_str());
    case HD_ShowHintMsg:
      if (OnHintText && Value) OnHintText(reinterpret_cast<const char*>(Value));
      return 0;
    case HD_GetParamMenuEntry: {
      if (!known) return 0;
      TParamMenu& menu = ParamMenus_[static_cast<std::size_t>(Index)];
      if (Value < 0 || Value >= static_cast<TPlugWord>(menu.Entries.size())) return 0;
      TParamMenuEntry& entry = menu.Entries[static_cast<std::size_t>(Value)];
      // Caption and entry are handed out as pointers into the vectors of `ParamMenus_`, which
      // therefore keep their size after the constructor.
      entry.Caption = menu.Captions[static_cast<std::size_t>(Value)].c_str();
      return reinterpret_cast<TPlugWord>(&entry);
    }
    case HD_ParamMenuClick:
      if (known && Value == RecordChangesEntry)
        ParamMenus_[static_cast<std::size_t>(Index)].Entries[RecordChangesEntry].Flags ^= pmeChecked;
      return 0;
    default:
      return 0;
  }
}

void TPlugHost::OnParamChanged(TPlugWord, int Index, int Value) {
  if (OnParamChange && RecordsChanges(Index)) OnParamChange(Index, Value);
}

void TPlugHost::OnHint(TPlugWord, const char* Text) {
  if (OnHintText && Text) OnHintText(Text);
}

}  // namespace orv
