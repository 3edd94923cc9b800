/*
 * Ties the window, the plug-in and the audio together. Open builds them in order: windows, input
 * file and script, plug-in, audio, and then the idle timer that drives the plug-in and the
 * scripted run. Run takes the host's keys out of the message queue before the editor can get them,
 * and both menu and keys end in Command. The audio callbacks use Host_, Script_ and Input_ without
 * a lock, so these are set before Audio_.Start, and Host_ is released only after Audio_.Stop.
 * ClosePlug keeps that order.
 */
#include "host/host_window.h"

#include <commdlg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/hint_bar.h"
#include "platform/forms/win_text.h"
#include "platform/os/wide_path.h"

namespace orv {
namespace {

constexpr const wchar_t* WindowClass = L"OrvaneHostWindow";
constexpr const wchar_t* HintBarClass = L"OrvaneHostHintBar";
constexpr const wchar_t* EditorClass = L"OrvaneHostEditor";
constexpr const wchar_t* Title = L"Orvane Host";
constexpr int HintBarHeight = 24;
constexpr UINT IdleTimer = 1;
constexpr UINT TickMs = 30;
constexpr int InitialWidth = 760, InitialHeight = 380;
// Two strings a pair, the list ending in an empty one.
constexpr wchar_t ProjectFilter[] = L"Orvane host projects (*.ohp)\0*.ohp\0All files\0*.*\0";
constexpr const wchar_t* ProjectExtension = L"ohp";
constexpr wchar_t SampleFilter[] =
    L"Audio files (*.wav;*.mp3;*.rx2;*.rex;*.rcy)\0*.wav;*.mp3;*.rx2;*.rex;*.rcy\0All files\0*.*\0";
// The song's time signature as the host reports it: steps per bar, steps per beat, ticks per beat.
constexpr std::int32_t TimeSignature[3] = {16, 4, 96};

// 0 stays free: Run's Commands table uses it for no command.
enum TMenuId { idOpenProject = 100, idSaveProject, idLoadSample, idExit, idSongPlay };

THostWindow* FromWindow(HWND Window) {
  return reinterpret_cast<THostWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

// The text after a tab is only shown; the keys themselves work through HostKeyOf and Run, so
// change both together.
HMENU MakeMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, idOpenProject, L"&Open project...\tCtrl+Shift+O");
  AppendMenuW(file, MF_STRING, idSaveProject, L"&Save project...\tCtrl+Shift+S");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, idLoadSample, L"&Load sample into the plug-in...");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, idExit, L"E&xit");
  HMENU song = CreatePopupMenu();
  AppendMenuW(song, MF_STRING, idSongPlay, L"&Play song\tF5");
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(song), L"&Song");
  return bar;
}

// A file name from the common dialog; empty when cancelled.
std::string AskFileName(HWND Owner, bool Save, const wchar_t* Filter = ProjectFilter,
                        const wchar_t* Extension = ProjectExtension) {
  wchar_t name[MAX_PATH] = L"";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = Owner;
  dialog.lpstrFilter = Filter;
  dialog.lpstrFile = name;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = Extension;
  dialog.Flags = Save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  const BOOL chosen = Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  return chosen ? Narrow(name) : std::string();
}

}  // namespace

THostWindow::THostWindow(THostOptions Options) : Options_(std::move(Options)) {}

// ClosePlug must come first: Script_ and Input_ are declared after Audio_, so they would be
// destroyed before it while its thread may still call them. After a normal close Window_ is
// already null and nothing is left to destroy.
THostWindow::~THostWindow() {
  ClosePlug();
  if (Window_) DestroyWindow(Window_);
}

// The editor leaves our window before the window goes, so the plug-in never finds its panel destroyed
// under it; the audio stops before the instance goes.
void THostWindow::ClosePlug() {
  // A normal close comes through here from WM_CLOSE, WM_DESTROY and the destructor; after the
  // first time Host_ is null and the plug-in is not called again.
  Audio_.Stop();
  if (Window_) KillTimer(Window_, IdleTimer);
  if (Host_ && Host_->Plug()) Host_->Plug()->Dispatcher(PD_ShowEditor, 0, 0);
  Host_.reset();
}

bool THostWindow::Open(std::string& Error) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = WindowClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  RegisterClassExW(&wc);
  wc.lpfnWndProc = HintBarProc;
  wc.lpszClassName = HintBarClass;
  // Its text and progress are laid out over its whole width: every new size paints all of it.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = EditorClass;
  wc.style = 0;
  RegisterClassExW(&wc);

  // WindowProc stores the owner and sets Window_ while this call is still running, so messages
  // sent during creation already reach Handle.
  Window_ = CreateWindowExW(0, WindowClass, Title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, InitialWidth, InitialHeight, nullptr, MakeMenu(), instance, this);
  if (!Window_) {
    Error = "The host's window cannot be made.";
    return false;
  }
  EditorArea_ = CreateWindowExW(0, EditorClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                Window_, nullptr, instance, nullptr);
  HintBar_ = CreateWindowExW(0, HintBarClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Window_, nullptr,
                             instance, this);

  if (!Options_.InputFile.empty() && !Input_.Load(Options_.InputFile)) {
    Error = "The input file cannot be read: " + Options_.InputFile;
    return false;
  }
  if (!Options_.ScriptFolder.empty()) {
    if (Input_.Empty()) {
      Error = "A scripted run records its input file: give one.";
      return false;
    }
    Script_ = std::make_unique<THostScript>(Options_.ScriptFolder, Input_.Length(), Options_.Rate);
    ScriptRunning_ = true;
  }
  Host_ = std::make_unique<TPlugHost>(Window_);
  // Both callbacks are set before Open, so that a hint sent while the plug-in loads can be shown
  // too.
  Host_->OnHintText = [this](const std::string& Text) { SetHintText(Text); };
  Host_->OnParamChange = [this](int Index, int Value) {
    SetHintText("Recorded: parameter " + std::to_string(Index) + " = " + std::to_string(Value));
  };
  if (!Host_->Open(Options_.PluginPath)) {
    Error = Host_->Error();
    return false;
  }
  TPellixPlug& plug = *Host_->Plug();
  plug.Dispatcher(PD_SetSampleRate, 0, Options_.Rate);
  plug.Dispatcher(PD_SetTickInterval, 0, TickMs);
  plug.Dispatcher(PD_ShowEditor, 0, reinterpret_cast<TPlugWord>(EditorArea_));
  plug.Dispatcher(PD_SetMeterEnable, 0, 1);
  // The plug-in gets an address here; the array has static storage, so the address stays valid
  // after the call.
  plug.Dispatcher(PD_SetTimeSignature, 0, reinterpret_cast<TPlugWord>(TimeSignature));
  if (!Options_.Sample.empty())
    plug.Dispatcher(PD_LoadSample, 0, reinterpret_cast<TPlugWord>(Options_.Sample.c_str()));
  // Comes after the sample, so the project's state is the last one applied; a failure is only
  // shown in the hint bar and the host goes on.
  if (!Options_.Project.empty() && !OpenProject(Options_.Project))
    SetHintText("The project cannot be opened.");

  TAudioSettings settings;
  settings.Rate = Options_.Rate;
  settings.BlockFrames = Options_.BlockFrames;
  settings.UseOutput = !Options_.NoDevices;
  settings.UseInput = !Options_.NoDevices;
  TAudioSource source;
  if (!Input_.Empty()) {
    // Runs on the audio thread. In a scripted run Input_ does not advance until FeedsInput is
    // true, so the input begins with the file's first frame.
    source = [this](float* In, int Frames) {
      if (Script_ && !Script_->FeedsInput()) return;  // the driver gave silence
      Input_.Feed(In, Frames);
    };
  }
  Audio_.Start(
      settings,
      [this](const float* In, float* Out, int Frames) {
        Host_->Render(In, Out, Frames);
        if (Script_) Script_->Keep(Out, Frames);
      },
      std::move(source));
  if (Audio_.OnClock()) SetHintText("No audio device: running on the clock.");

  // The timer starts after the plug-in and the audio, so the first Idle and the script's first
  // Step find both set up.
  SetTimer(Window_, IdleTimer, TickMs, nullptr);
  Layout();
  ShowWindow(Window_, SW_SHOW);
  return true;
}

THostKey HostKeyOf(WPARAM Key, bool Ctrl, bool Shift) {
  // F5 is tested first and so counts with any modifiers. Letter keys arrive as virtual-key codes,
  // equal to the capital letter whether Shift is down or not.
  if (Key == VK_F5) return hkSongPlay;
  if (!Ctrl || !Shift) return hkNone;
  if (Key == 'S') return hkSaveProject;
  if (Key == 'O') return hkOpenProject;
  return hkNone;
}

int THostWindow::Run() {
  MSG msg;
  // The order must follow THostKey: hkOpenProject is 2, and index 2 holds idOpenProject.
  static constexpr int Commands[] = {0, idSaveProject, idOpenProject, idSongPlay};  // by THostKey
  // GetMessageW returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop for both.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN) {
      const THostKey key = HostKeyOf(msg.wParam, (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                                     (GetKeyState(VK_SHIFT) & 0x8000) != 0);
      if (key != hkNone) {
        Command(Commands[key]);
        // The key is neither translated nor dispatched, so the focused window gets no key-down and
        // no character from it.
        continue;
      }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void THostWindow::Layout() {
  RECT client;
  GetClientRect(Window_, &client);
  // A client height of 300 gives the editor 276 and puts the bar at 276; below 24 the editor's
  // height is held at 0.
  const int editorHeight = std::max(0, static_cast<int>(client.bottom) - HintBarHeight);
  MoveWindow(EditorArea_, 0, 0, client.right, editorHeight, TRUE);
  MoveWindow(HintBar_, 0, editorHeight, client.right, HintBarHeight, TRUE);
  // Moving the bar may carry pixels that were never painted with it; its text is painted anew.
  InvalidateRect(HintBar_, nullptr, FALSE);
  if (Host_ && Host_->Plug() && Host_->Plug()->EditorHandle)
    MoveWindow(Host_->Plug()->EditorHandle, 0, 0, client.right, editorHeight, TRUE);
}

void THostWindow::SetHintText(std::string Text) {
  // A repeated text costs no repaint.
  if (Text == HintText_) return;
  HintText_ = std::move(Text);
  if (HintBar_) InvalidateRect(HintBar_, nullptr, FALSE);
}

bool THostWindow::SaveProject(const std::string& FileName) {
  std::vector<char> bytes;
  // The state is fetched before the file is opened, which empties it: when SaveState fails, an
  // existing project stays as it was.
  if (!Host_ || !Host_->SaveState(bytes)) return false;
  std::ofstream file(std::filesystem::path(WidePath(FileName)), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

bool THostWindow::OpenProject(const std::string& FileName) {
  std::ifstream file(std::filesystem::path(WidePath(FileName)), std::ios::binary);
  if (!file || !Host_) return false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Host_->RestoreState(bytes);
}

void THostWindow::Command(int Id) {
  switch (Id) {
    case idOpenProject:
      if (const std::string name = AskFileName(Window_, false); !name.empty() && !OpenProject(name))
        SetHintText("The project cannot be opened.");
      break;
    case idSaveProject:
      if (const std::string name = AskFileName(Window_, true); !name.empty() && !SaveProject(name))
        SetHintText("The project cannot be saved.");
      break;
    case idLoadSample:
      // The plug-in is given a pointer into name, which lives only to the end of this if
      // statement.
      if (const std::string name = AskFileName(Window_, false, SampleFilter, nullptr);
          !name.empty() && Host_ && Host_->Plug())
        Host_->Plug()->Dispatcher(PD_LoadSample, 0, reinterpret_cast<TPlugWord>(name.c_str()));
      break;
    case idExit:
      PostMessageW(Window_, WM_CLOSE, 0, 0);
      break;
    case idSongPlay:
      SongPlaying_ = !SongPlaying_;
      CheckMenuItem(GetMenu(Window_), idSongPlay, SongPlaying_ ? MF_CHECKED : MF_UNCHECKED);
      if (Host_ && Host_->Plug()) {
        // The song starts from its beginning each time.
        if (SongPlaying_) Host_->Plug()->Dispatcher(PD_SongPosJump, 0, 0);
        Host_->Plug()->Dispatcher(PD_SetSongPlaying, 0, SongPlaying_ ? 1 : 0);
      }
      break;
    default:
      break;
  }
}

LRESULT THostWindow::Handle(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO:
      if (Host_ && Host_->Plug()) {
        std::int32_t limits[4] = {};
        std::int32_t step[2] = {};
        // Only the first two limits are used, as the smallest editor width and height. For 400 and
        // 200 the client area is 400 by 224 with the hint bar, and AdjustWindowRect adds the
        // frame, title and menu.
        Host_->Plug()->Dispatcher(PD_GetEditorSizeLimits, reinterpret_cast<TPlugWord>(limits),
                                  reinterpret_cast<TPlugWord>(step));
        if (limits[0] > 0 && limits[1] > 0) {
          RECT frame{0, 0, limits[0], limits[1] + HintBarHeight};
          AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
          auto* info = reinterpret_cast<MINMAXINFO*>(LParam);
          info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        }
      }
      return 0;
    case WM_ACTIVATE:
      if (Host_ && Host_->Plug())
        Host_->Plug()->Dispatcher(PD_SetFocus, 0, LOWORD(WParam) != WA_INACTIVE ? 1 : 0);
      return 0;
    case WM_TIMER:
      if (WParam == IdleTimer && Host_ && Host_->Plug()) {
        // Idle comes before Step, so what Step pressed at the last tick has had an idle call
        // before the next phase.
        Host_->Plug()->Idle();
        if (ScriptRunning_ && !Script_->Step(*Host_->Plug(), Audio_.FramesRendered(), Window_)) {
          // Cleared so that Step is not called again; the close is posted, so the window comes
          // down after this message is done.
          ScriptRunning_ = false;
          PostMessageW(Window_, WM_CLOSE, 0, 0);
        }
      }
      return 0;
    case WM_COMMAND:
      Command(LOWORD(WParam));
      return 0;
    case WM_CLOSE:
      ClosePlug();
      DestroyWindow(Window_);
      return 0;
    case WM_DESTROY:
      ClosePlug();
      // A script error becomes exit code 1; Script_ outlives ClosePlug, so its error can still be
      // read here.
      PostQuitMessage(ScriptError().empty() ? 0 : 1);
      // Cleared so that later messages such as WM_NCDESTROY go to DefWindowProcW in WindowProc and
      // the destructor does not destroy the window again.
      Window_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(Window_, Msg, WParam, LParam);
  }
}

LRESULT CALLBACK THostWindow::WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE) {
    auto* self = static_cast<THostWindow*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->Window_ = Window;
  }
  THostWindow* self = FromWindow(Window);
  // WM_GETMINMAXINFO can arrive before WM_NCCREATE, when no owner is stored yet.
  if (!self || !self->Window_) return DefWindowProcW(Window, Msg, WParam, LParam);
  return self->Handle(Msg, WParam, LParam);
}

LRESULT CALLBACK THostWindow::HintBarProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE)
    SetWindowLongPtrW(Window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams));
  // Reports the background as erased, so the bar is not blanked before a paint and does not
  // flicker.
  if (Msg == WM_ERASEBKGND) return 1;
  if (Msg == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Window, &paint);
    RECT client;
    GetClientRect(Window, &client);
    if (THostWindow* self = FromWindow(Window)) PaintHintBar(dc, client, ParseHintMarkup(self->HintText_));
    EndPaint(Window, &paint);
    return 0;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

}  // namespace orv
