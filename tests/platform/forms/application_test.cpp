#include "platform/forms/application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "forms_test_support.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/os/message_box.h"

namespace orv {
namespace {

class TThrower : public TCustomControl {
 protected:
  void MouseDown(TMouseButton, TShiftState, int, int) override {
    throw std::runtime_error("pressed too hard");
  }
};

// An exception in a handler is reported like the application reports one and goes no further: the
// window procedure returns and the window goes on working.
TEST(Application, NoExceptionLeavesAWindowProcedure) {
  std::string reported;
  Application().OnException = [&](TObject*, const std::exception& Error) { reported = Error.what(); };
  TForm form;
  TThrower thrower;
  thrower.SetBounds(0, 0, 50, 50);
  thrower.SetParent(&form);
  form.Show();
  test::Mouse(thrower, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  test::Mouse(thrower, WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(reported, "pressed too hard");
  EXPECT_TRUE(IsWindow(thrower.Handle()));
  Application().OnException = nullptr;
}

class TBadPainter : public TCustomControl {
 protected:
  void Paint() override { throw std::runtime_error("no paint"); }
};

// A paint that fails is reported once and still validates the window, so it is not asked again and
// again.
TEST(Application, AFailedPaintIsReportedAndNotRepeated) {
  int reports = 0;
  Application().OnException = [&](TObject*, const std::exception&) { ++reports; };
  TForm form;
  TBadPainter painter;
  painter.SetBounds(0, 0, 40, 40);
  painter.SetParent(&form);
  form.Show();
  test::Paint(form.Handle());
  test::Pump();
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(GetUpdateRect(painter.Handle(), nullptr, FALSE));
  Application().OnException = nullptr;
}

TEST(Application, PostedCallsRunAfterTheMessagesAlreadyQueued) {
  std::string order;
  TForm form;
  form.HandleNeeded();
  form.OnResize = [&](TObject&) { order += "r"; };
  PostMessageW(form.Handle(), WM_USER, 0, 0);
  Application().Post([&] { order += "p"; });
  form.SetBounds(0, 0, 123, 45);  // synchronous
  order += "s";
  test::Pump();
  EXPECT_EQ(order, "rsp");
}

// The window classes belong to this module and go at shutdown, so that the library can be unloaded
// and loaded again; the next window registers them afresh.
TEST(Application, ShutdownUnregistersTheWindowClasses) {
  std::string order;
  Application().AtShutdown([&] { order += "first"; });
  Application().AtShutdown([&] { order += "second,"; });
  HINSTANCE instance = Application().Instance();
  std::wstring name;
  {
    TForm form;
    HWND window = form.Handle();
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetClassLongPtrW(window, GCLP_HMODULE)), instance);
    wchar_t buffer[64];
    GetClassNameW(window, buffer, 64);
    name = buffer;
  }
  Application().Shutdown();
  EXPECT_EQ(order, "second,first");
  WNDCLASSEXW info{sizeof(info)};
  EXPECT_FALSE(GetClassInfoExW(instance, name.c_str(), &info));
  TForm again;
  EXPECT_TRUE(again.Handle() != nullptr);
  EXPECT_TRUE(GetClassInfoExW(instance, name.c_str(), &info));
}

TEST(Application, ItsWindowOwnsTheMessageBoxesOfTheWholeLibrary) {
  // Error boxes raised far from any form (a failed save, a wrong curve) stay modal to the host.
  const HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
  Application().SetHandle(host);
  EXPECT_EQ(MessageBoxOwner(), host);
  Application().SetHandle(nullptr);
  EXPECT_EQ(MessageBoxOwner(), nullptr);
  DestroyWindow(host);
}

TEST(Application, HintsSplitAtTheFirstBar) {
  EXPECT_EQ(GetShortHint("Set as favorite|"), "Set as favorite");
  EXPECT_EQ(GetLongHint("Set as favorite|"), "");
  EXPECT_EQ(GetLongHint("|^^L^Loop"), "^^L^Loop");
  EXPECT_EQ(GetShortHint("Close"), "Close");
  EXPECT_EQ(GetLongHint("Close"), "Close");
}

}  // namespace
}  // namespace orv
