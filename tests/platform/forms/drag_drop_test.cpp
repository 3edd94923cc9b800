#include <gtest/gtest.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "forms_test_support.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/drop_source.h"
#include "platform/forms/drop_target.h"
#include "platform/forms/form.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

void MouseButton(DWORD Flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = Flags;
  SendInput(1, &in, sizeof(INPUT));
}

// A drag from the program onto a window of its own, with the real system loop: the left button goes
// down over the target, the drag starts, and another thread lets the button go a moment later.
class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(100, 100, 300, 200);
    Panel.SetBounds(20, 20, 200, 120);
    Panel.SetParent(&Form);
    Form.Show();
    SetForegroundWindow(Form.Handle());
    test::Pump();
    const TPoint over = Panel.ClientToScreen(TPoint{50, 40});
    SetCursorPos(over.X, over.Y);
    test::Pump();
  }
  DWORD DragWithRelease() {
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    std::thread release([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      MouseButton(MOUSEEVENTF_LEFTUP);
    });
    const DWORD effect = Source.Execute();
    release.join();
    return effect;
  }
  TForm Form;
  TCustomControl Panel;
  TDropFileSource Source;
};

TEST_F(DragDropTest, FilesDraggedOutArriveAtATargetThatAcceptsThem) {
  TDropFileTarget target;
  ASSERT_TRUE(target.Register(Panel));
  std::vector<std::string> order;
  std::vector<std::string> dropped;
  TPoint dropPoint;
  target.OnDragOver = [&](TObject&, TShiftState, TPoint, DWORD& Effect) {
    if (order.empty() || order.back() != "over") order.emplace_back("over");
    EXPECT_EQ(Effect, static_cast<DWORD>(DROPEFFECT_COPY));
  };
  target.OnDrop = [&](TObject&, TShiftState, TPoint Point, DWORD&) {
    order.emplace_back("target drop");
    dropped = target.Files();
    dropPoint = Point;
  };
  Source.Files() = {"C:\\Samples\\beat - Kick.wav", "C:\\Samples\\beat - Snare.wav"};
  Source.OnDrop = [&](TObject&, DWORD Effect) {
    order.emplace_back("source drop");
    EXPECT_EQ(Effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(Source.Dragging());
  };
  EXPECT_EQ(DragWithRelease(), static_cast<DWORD>(DROPEFFECT_COPY));
  // The source writes its files before the target reads them.
  EXPECT_EQ(order, (std::vector<std::string>{"over", "source drop", "target drop"}));
  EXPECT_EQ(dropped, Source.Files());
  EXPECT_EQ(dropPoint, (TPoint{50, 40}));
  EXPECT_FALSE(Source.Dragging());
}

// While a drag of the program's own runs, its windows carry a target that takes nothing, and a drop
// there writes no file.
TEST_F(DragDropTest, ADummyTargetRefusesTheDropAndTheSourceWritesNothing) {
  TDropDummy dummy;
  ASSERT_TRUE(dummy.Register(Panel));
  Source.Files() = {"C:\\Samples\\take.wav"};
  int written = 0;
  Source.OnDrop = [&](TObject&, DWORD) { ++written; };
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 69, 33, 1, 24, BI_RGB};
  void* bits = nullptr;
  HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memset(bits, 0x80, 69 * 33 * 3 + 100);
  Source.SetImage(image, 0x800080, TPoint{46, 22});
  DeleteObject(image);
  EXPECT_EQ(DragWithRelease(), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(written, 0);
}

// Names from a shell drop are read whole, however long they are.
TEST(DroppedFiles, LongNamesArriveWhole) {
  const std::wstring longName = L"C:\\" + std::wstring(300, L'a') + L".wav";
  const std::wstring names = longName + L'\0' + L"C:\\b.wav" + L'\0' + L'\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  const std::vector<std::string> files = DroppedFileNames(static_cast<HDROP>(memory));
  GlobalFree(memory);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], Narrow(longName));
  EXPECT_EQ(files[1], "C:\\b.wav");
}

}  // namespace
}  // namespace orv
