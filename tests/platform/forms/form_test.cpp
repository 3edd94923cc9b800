/*
 * Runs real forms beside a plain host window and checks modal loops, enabling, ownership,
 * placement and activation. The fixture gives the host's handle to the application object before
 * each test and takes it back afterwards. ShowModal blocks its caller, so a modal test first posts
 * the call that will end the loop, then calls ShowModal and checks the result.
 */
#include "platform/forms/form.h"

#include <gtest/gtest.h>

#include "forms_test_support.h"
#include "host_window.h"
#include "platform/forms/application.h"

namespace orv {
namespace {

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { Application().SetHandle(Host.Handle); }
  // The handle is cleared here because Host, a fixture member, destroys its window only after
  // TearDown.
  void TearDown() override { Application().SetHandle(nullptr); }
  test::THostWindow Host;
};

// The modal loop is the only loop of the layer: it runs the queue (here a posted call) until the
// result is set, and the host's window takes no input meanwhile.
TEST_F(FormTest, ShowModalDisablesTheHostUntilTheResultIsSet) {
  TForm dialog;
  dialog.SetBounds(0, 0, 200, 100);
  // Both flags start at the value the checks reject, so they pass only if the posted call has set
  // them.
  bool hostEnabledInside = true;
  bool visibleInside = false;
  Application().Post([&] {
    hostEnabledInside = IsWindowEnabled(Host.Handle) != FALSE;
    visibleInside = IsWindowVisible(dialog.Handle()) != FALSE;
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(hostEnabledInside);
  EXPECT_TRUE(visibleInside);
  EXPECT_TRUE(IsWindowEnabled(Host.Handle));
  EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  EXPECT_FALSE(dialog.Modal());
  // The host owns the dialog, so that the dialog stays above it.
  EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), Host.Handle);
}

TEST_F(FormTest, AWindowDisabledBeforeStaysDisabledAfter) {
  test::THostWindow other(50, 50, 100, 100);
  // Disabled before the loop starts: enabling every window at the end, without remembering which
  // were enabled, would fail the check below.
  EnableWindow(other.Handle, FALSE);
  TForm dialog;
  Application().Post([&] { dialog.SetModalResult(mrCancel); });
  dialog.ShowModal();
  EXPECT_FALSE(IsWindowEnabled(other.Handle));
  EXPECT_TRUE(IsWindowEnabled(Host.Handle));
}

TEST_F(FormTest, ClosingAModalFormCancelsItUnlessCloseQueryRefuses) {
  TForm dialog;
  int queries = 0;
  // The count is raised before the comparison: the first close gives 1 > 1 and is refused, the
  // second 2 > 1 and is allowed.
  dialog.OnCloseQuery = [&](TObject&, bool& CanClose) { CanClose = ++queries > 1; };
  Application().Post([&] {
    PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);  // refused
    Application().Post([&] { PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0); });
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
}

// A quit request of the host ends the dialog and stays in the queue for the host's own loop.
TEST_F(FormTest, AQuitMessageEndsTheLoopAndStaysPosted) {
  TForm dialog;
  Application().Post([] { PostQuitMessage(7); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  MSG msg;
  // Removing the message also keeps it out of the loops of later tests on this thread.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(FormTest, NestedModalFormsRestoreEachOther) {
  TForm outer, inner;
  bool outerEnabledInInner = true;
  // The outer loop runs this call, which queues the probe before it blocks in inner.ShowModal; the
  // inner loop runs the probe, and its mrYes lets this call go on to end the outer form.
  Application().Post([&] {
    Application().Post([&] {
      outerEnabledInInner = IsWindowEnabled(outer.Handle()) != FALSE;
      EXPECT_EQ(Application().ModalForm(), &inner);
      inner.SetModalResult(mrYes);
    });
    EXPECT_EQ(inner.ShowModal(), mrYes);
    EXPECT_TRUE(IsWindowEnabled(outer.Handle()));
    EXPECT_FALSE(IsWindowEnabled(Host.Handle));
    outer.SetModalResult(mrNo);
  });
  EXPECT_EQ(outer.ShowModal(), mrNo);
  EXPECT_FALSE(outerEnabledInInner);
  EXPECT_TRUE(IsWindowEnabled(Host.Handle));
  EXPECT_EQ(Application().ModalForm(), nullptr);
}

TEST_F(FormTest, OwnerCentredFormsAppearOverTheirOwner) {
  TForm dialog;
  dialog.SetBorderStyle(TFormBorderStyle::bsNone);
  dialog.SetBounds(0, 0, 100, 60);
  dialog.SetPosition(poOwnerFormCenter);
  SetActiveWindow(Host.Handle);
  dialog.Show();
  RECT host;
  GetWindowRect(Host.Handle, &host);
  // Half of the 100 by 60 size is taken from the host's centre: for a host at 300, 200 of 400 by
  // 300, left is 500 - 50 = 450 and top 350 - 30 = 320.
  EXPECT_EQ(dialog.Left(), (host.left + host.right) / 2 - 50);
  EXPECT_EQ(dialog.Top(), (host.top + host.bottom) / 2 - 30);
}

// Menu windows show over the active window without taking the activation from it.
TEST_F(FormTest, AFormThatTakesNoActivationLeavesTheActiveWindowActive) {
  struct TMenuWindow : TForm {
    void CreateParams(TCreateParams& Params) override {
      TForm::CreateParams(Params);
      Params.ExStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    }
  } menu;
  menu.SetBorderStyle(TFormBorderStyle::bsNone);
  menu.SetBounds(10, 10, 80, 120);
  SetForegroundWindow(Host.Handle);
  SetActiveWindow(Host.Handle);
  menu.Show();
  test::Pump();
  EXPECT_TRUE(IsWindowVisible(menu.Handle()));
  EXPECT_EQ(GetActiveWindow(), Host.Handle);
}

TEST_F(FormTest, ClientSizeSetBeforeTheWindowExistsHoldsAfterwards) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsSingle);
  form.SetClientSize(300, 200);
  form.HandleNeeded();
  RECT client;
  GetClientRect(form.Handle(), &client);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height; the border
  // must lie outside them.
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(form.ClientWidth(), 300);
}

}  // namespace
}  // namespace orv
