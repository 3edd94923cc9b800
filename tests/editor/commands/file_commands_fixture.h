// What the tests of the file commands add to the command fixture: a scratch folder, a user on a
// thread of its own who answers the system's modal windows (file dialogs, the format chooser, message
// boxes) one after the other, and the programs of the Unix system that Wine runs, for reading what the
// commands wrote with other programs' eyes.
#pragma once

#include <windows.h>
// The system header below needs windows.h first.
#include <commdlg.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command_fixture.h"
#include "platform/forms/win_text.h"

namespace orv::commandtest {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& Name) {
    Root_ =
        std::filesystem::temp_directory_path() / ("orv_files_" + Name + "_" + std::to_string(Counter()++));
    std::error_code ignored;
    std::filesystem::remove_all(Root_, ignored);
    std::filesystem::create_directories(Root_);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Root_, ignored);
  }
  // A Windows path in the folder, in UTF-8.
  std::string operator/(const std::string& Name) const { return Path() + "\\" + Name; }
  std::string Path() const { return Narrow(Root_.wstring()); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Root_))
      names.push_back(Narrow(entry.path().filename().wstring()));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
  std::filesystem::path Root_;
};

inline void TouchFile(const std::string& Path) {
  HANDLE file = CreateFileW(Wide(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

inline bool FileExists(const std::string& Path) {
  const DWORD attributes = GetFileAttributesW(Wide(Path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The visible and enabled top-level dialog window of this process that is not in Seen; null when
// there is none.
inline HWND ModalWindow(const std::vector<HWND>& Seen = {}) {
  struct TSearch {
    const std::vector<HWND>& Seen;
    HWND Found = nullptr;
  } search{Seen};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(param);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16];
        if (std::find(s.Seen.begin(), s.Seen.end(), window) == s.Seen.end() &&
            process == GetCurrentProcessId() && IsWindowVisible(window) && IsWindowEnabled(window) &&
            GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0) {
          s.Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// A user who answers the modal windows that the test thread opens, one step a window in order: each
// step waits for the next dialog to show, acts on it and closes it. A step that never sees its window
// is left out after ten seconds, so that the test fails instead of hanging.
class TUser {
 public:
  using TStep = std::function<void(HWND Dialog)>;
  explicit TUser(std::vector<TStep> Steps) : Steps_(std::move(Steps)) {
    Thread_ = std::thread([this] { Run(); });
  }
  TUser(const TUser&) = delete;
  TUser& operator=(const TUser&) = delete;
  ~TUser() { Thread_.join(); }
  // How many steps found their window.
  int Done() const { return Done_; }

  // The file dialog's file-name box gets Name, then OK is pressed.
  static TStep TypeFileName(std::string Name, std::string* Preset = nullptr) {
    return [Name = std::move(Name), Preset](HWND dialog) {
      if (Preset) *Preset = FileNameText(dialog);
      const int box = GetDlgItem(dialog, FileNameCombo) ? FileNameCombo : FileNameEdit;
      SendMessageW(dialog, CDM_SETCONTROLTEXT, box, reinterpret_cast<LPARAM>(Wide(Name).c_str()));
      PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    };
  }
  // The file dialog's proposed name goes to Preset, then the dialog is cancelled.
  static TStep ReadFileName(std::string* Preset) {
    return [Preset](HWND dialog) {
      *Preset = FileNameText(dialog);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    };
  }
  static TStep Press(int Button, std::string* Text = nullptr) {
    return [Button, Text](HWND dialog) {
      if (Text) *Text = BoxText(dialog);
      PostMessageW(dialog, WM_COMMAND, Button, 0);
    };
  }
  // The format chooser (its lists: saved names, format tags, formats): of the tag whose name holds
  // Tag, the last format whose text holds Format (else the first).
  static TStep ChooseFormat(std::wstring Tag, std::wstring Format) {
    return [Tag = std::move(Tag), Format = std::move(Format)](HWND dialog) {
      std::vector<HWND> boxes;
      EnumChildWindows(
          dialog,
          [](HWND child, LPARAM list) -> BOOL {
            wchar_t name[32];
            if (GetClassNameW(child, name, 32) && lstrcmpiW(name, L"ComboBox") == 0)
              reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&boxes));
      if (boxes.size() >= 2) {
        const HWND tags = boxes[boxes.size() - 2];
        const auto count = SendMessageW(tags, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
          wchar_t text[256] = {};
          if (SendMessageW(tags, CB_GETLBTEXTLEN, i, 0) >= 255) continue;
          SendMessageW(tags, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
          if (std::wstring(text).find(Tag) == std::wstring::npos) continue;
          Select(dialog, tags, i);
          const HWND formats = boxes.back();
          const auto formatCount = SendMessageW(formats, CB_GETCOUNT, 0, 0);
          LRESULT chosen = 0;
          for (LRESULT k = 0; k < formatCount; ++k) {
            std::wstring format(
                static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(formats, CB_GETLBTEXTLEN, k, 0))),
                L' ');
            SendMessageW(formats, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(format.data()));
            if (format.find(Format) != std::wstring::npos) chosen = k;
          }
          Select(dialog, formats, chosen);
          break;
        }
      }
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
  }

 private:
  static constexpr int FileNameEdit = 0x480;
  static constexpr int FileNameCombo = 0x47C;
  static constexpr int BoxTextID = 0xFFFF;

  static std::string FileNameText(HWND dialog) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
  }
  static std::string BoxText(HWND dialog) {
    wchar_t caption[256] = {}, text[256] = {};
    GetWindowTextW(dialog, caption, 256);
    GetDlgItemTextW(dialog, BoxTextID, text, 256);
    return Narrow(caption) + "|" + Narrow(text);
  }
  static void Select(HWND dialog, HWND box, LRESULT index) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
  }

  void Run() {
    // A window that was answered may show again for a moment while it closes (a file dialog after
    // its overwrite prompt): each is answered once.
    std::vector<HWND> seen;
    for (const TStep& step : Steps_) {
      HWND dialog = nullptr;
      for (int wait = 0; wait < 400 && !dialog; ++wait) {
        dialog = ModalWindow(seen);
        if (!dialog) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      if (!dialog) return;
      // A dialog shows before it has taken its first folder; give it a moment.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      step(dialog);
      ++Done_;
      seen.push_back(dialog);
    }
  }

  std::vector<TStep> Steps_;
  int Done_ = 0;
  std::thread Thread_;
};

// ---- Programs of the Unix system under Wine ------------------------------------------------------

// The Unix path of a Windows path; empty when not running under Wine.
inline std::string UnixPath(const std::string& Path) {
  using TToUnix = char*(CDECL*)(LPCWSTR);
  const auto toUnix = reinterpret_cast<TToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  char* name = toUnix(Wide(Path).c_str());
  if (!name) return {};
  std::string result(name);
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// The Windows name of a program of the Unix system in the usual folders; empty when it is missing.
inline std::string UnixTool(const std::string& Name) {
  using TToDos = WCHAR*(CDECL*)(LPCSTR);
  const auto toDos = reinterpret_cast<TToDos>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!toDos) return {};
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    WCHAR* name = toDos((std::string(folder) + Name).c_str());
    if (!name) continue;
    std::string result = Narrow(name);
    HeapFree(GetProcessHeap(), 0, name);
    if (FileExists(result)) return result;
  }
  return {};
}

struct TToolRun {
  int ExitCode = -1;
  std::string Output;  // standard output and error together
};

inline std::string ReadFile(const std::string& Path) {
  std::ifstream in(std::filesystem::path(Wide(Path)), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program of the Unix system (a name on its search path) with Unix arguments and waits for
// it. Wine gives a Unix program no process to wait for, so the shell writes the exit code into a
// file of its own once the program is done.
inline TToolRun RunTool(const std::string& Tool, const std::vector<std::string>& Args,
                        const TScratchFolder& Folder) {
  TToolRun run;
  const std::string shell = UnixTool("sh");
  if (shell.empty()) return run;
  const std::string output = Folder / "tool_output.txt";
  const std::string done = Folder / "tool_done.txt";
  DeleteFileW(Wide(done).c_str());
  std::string script = "'" + Tool + "'";
  for (const std::string& arg : Args) script += " '" + arg + "'";
  script += " >'" + UnixPath(output) + "' 2>&1; echo $? >'" + UnixPath(done) + ".part'; mv '" +
            UnixPath(done) + ".part' '" + UnixPath(done) + "'";
  std::wstring command = L"\"" + Wide(shell) + L"\" -c \"" + Wide(script) + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof(start);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(Wide(shell).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &start, &process))
    return run;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int wait = 0; wait < 1200 && !FileExists(done); ++wait) Sleep(50);
  if (!FileExists(done)) return run;
  run.ExitCode = std::atoi(ReadFile(done).c_str());
  run.Output = ReadFile(output);
  return run;
}

// The command fixture with hints recorded, an undo folder of its own and a scratch folder.
class FileCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Brackets nest (the core's own steps take it again inside a command's); these tests look at what
    // the outermost one reports.
    Editor.OnBeginUpdate = [this](TMEnvEditorCore&, bool) { ++Depth; };
    Editor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate ID) {
      --Depth;
      EXPECT_GE(Depth, 0) << "an update closed twice";
      if (Depth == 0) Ends.push_back(ID);
    };
    Editor.OnShowHint = [this](TMEnvEditorCore&, const std::string& Msg) { Hints.push_back(Msg); };
  }
  // Fires the File menu's item with that caption.
  void FireFile(std::string_view Caption) {
    TMenuItem* item = Find(*Editor.FileMenu, Caption);
    ASSERT_NE(item, nullptr) << Caption;
    Fire(*item);
  }
  bool Hinted(std::string_view Msg) const {
    return std::find(Hints.begin(), Hints.end(), Msg) != Hints.end();
  }

  TScratchFolder Scratch{"files"};
  std::vector<std::string> Hints;
};

}  // namespace orv::commandtest
