#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/os/message_box.h"

namespace orv {
namespace {

// The id of a message box's text control.
constexpr int BoxTextId = 0xFFFF;
constexpr int PollMs = 20;
constexpr int PollTries = 500;

struct TSeenBox {
  std::wstring Caption;
  std::wstring Text;
  HWND Owner = nullptr;
};

// Waits on another thread for the box with that caption, reads it and presses its OK button.
std::thread CloseBox(const wchar_t* caption, TSeenBox& seen) {
  return std::thread([caption, &seen] {
    for (int i = 0; i < PollTries; ++i) {
      if (const HWND box = FindWindowW(L"#32770", caption)) {
        wchar_t text[256] = {};
        GetDlgItemTextW(box, BoxTextId, text, 256);
        seen = {caption, text, GetWindow(box, GW_OWNER)};
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(PollMs);
    }
  });
}

TEST(MsgBox, ShowsTheTextUnderTheCaptionOwnedByTheApplicationWindow) {
  const HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                     nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  SetMessageBoxOwner(owner);
  TSeenBox seen;
  std::thread closer = CloseBox(L"Orvane test", seen);
  EXPECT_EQ(MsgBox("Orvane test|The take could not be saved.", MB_OK), IDOK);
  closer.join();
  EXPECT_EQ(seen.Text, L"The take could not be saved.");
  EXPECT_EQ(seen.Owner, owner);

  TSeenBox whole;
  closer = CloseBox(L"No caption part", whole);
  EXPECT_EQ(MsgBox("No caption part", MB_OK), IDOK);
  closer.join();
  EXPECT_EQ(whole.Text, L"No caption part");
  SetMessageBoxOwner(nullptr);
  DestroyWindow(owner);
}

TEST(MsgBox, TheActiveWindowOfTheThreadOwnsTheBox) {
  // An editor window the user works in keeps its boxes above it, whatever the application's window.
  const HWND fallback = CreateWindowExW(0, L"STATIC", L"application", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                        nullptr, nullptr, nullptr, nullptr);
  const HWND editor = CreateWindowExW(0, L"STATIC", L"editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                      200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(fallback, nullptr);
  ASSERT_NE(editor, nullptr);
  SetActiveWindow(editor);
  ASSERT_EQ(GetActiveWindow(), editor);
  SetMessageBoxOwner(fallback);
  TSeenBox seen;
  std::thread closer = CloseBox(L"Debug", seen);
  DebugMsg("Wrong EQ length.");
  closer.join();
  EXPECT_EQ(seen.Text, L"Wrong EQ length.");
  EXPECT_EQ(seen.Owner, editor);
  SetMessageBoxOwner(nullptr);
  DestroyWindow(editor);
  DestroyWindow(fallback);
}

}  // namespace
}  // namespace orv
