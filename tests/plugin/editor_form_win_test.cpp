// The plug-in's editor window around a real plug-in object, shown in a host's window: the layout at
// the smallest, the design and a large size (written as PNG pictures when ORV_SHEET_DIR names a
// folder), the keyboard map with real key messages at the focused panel, and the transport buttons
// clicked with real mouse messages driving play and record through the plug-in object.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../editor/frame/test_editor.h"
#include "../platform/png/png_writer.h"
#include "../ui/controls/controls_support.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "plugin/editor_form.h"
#include "plugin/res_module.h"
#include "ui/base/mouse_capture.h"

namespace orv {
namespace {

class FakeHost final : public TPellixPlugHost {
 public:
  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord, TPlugWord ID, TPlugWord, TPlugWord) override {
    if (ID == HD_GetHostFolder) return reinterpret_cast<TPlugWord>("");
    return 0;
  }
  void ORV_PLUGCALL OnParamChanged(TPlugWord, int Index, int Value) override {
    Changes.push_back(std::to_string(Index) + "=" + std::to_string(Value));
  }
  void ORV_PLUGCALL OnHint(TPlugWord, const char*) override {}
  void ORV_PLUGCALL Reserved3() override {}
  void ORV_PLUGCALL Reserved4() override {}
  void ORV_PLUGCALL Reserved5() override {}
  void ORV_PLUGCALL Reserved6() override {}
  void ORV_PLUGCALL LockMix() override {}
  void ORV_PLUGCALL UnlockMix() override {}

  std::vector<std::string> Changes;
};

void WritePicture(HWND Window, const std::string& Name) {
  const char* folder = std::getenv("ORV_SHEET_DIR");
  if (!folder) return;
  TDIB shot;
  test::Capture(Window, shot);
  test::TPngSpec image;
  image.Width = static_cast<std::uint32_t>(shot.Width());
  image.Height = static_cast<std::uint32_t>(shot.Height());
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const std::uint32_t p = shot.GetPixel24(x, y);
      for (int shift : {16, 8, 0}) image.Samples.push_back(static_cast<std::uint16_t>(p >> shift & 0xFF));
    }
  const test::Bytes png = test::WritePng(image);
  if (FILE* f = std::fopen((std::string(folder) + "/" + Name).c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
}

class EditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeMouseCapture();
    Host = std::make_unique<TForm>();
    Host->SetBorderStyle(TFormBorderStyle::bsNone);
    Host->SetBounds(0, 0, 1420, 820);
    Host->Show();
    Plug = std::make_unique<TTestPlug>(1, FakeHostObject, [this](TTestPlug& P) {
      auto form = std::make_unique<TSynthEditorForm>(P);
      Form = form.get();
      return form;
    });
    editortest::MakeSample(Plug->GetSample(), 44100);
    Form->WAVEditor.SampleChanged();
    Form->ShowInHost(Host->Handle());
    Resize(SynthDesignWidth, SynthDesignHeight);
  }
  void TearDown() override {
    if (Form) Form->ShowInHost(nullptr);
    // The last instance shuts the window layer down: no window of the test may outlive it.
    Host.reset();
    Plug.reset();
    EndMouseCapture();
    FinalizeButtonFX();
  }

  void Resize(int Width, int Height) {
    Form->SynthPanel.SetBounds(0, 0, Width, Height);
    test::Pump();
  }
  HWND Panel() { return Form->SynthPanel.Handle(); }
  void Key(WORD VirtualKey) {
    SetFocus(Panel());
    SendMessageW(Panel(), WM_KEYDOWN, VirtualKey, 1);
    SendMessageW(Panel(), WM_KEYUP, VirtualKey, 0xC0000001);
    test::Pump();
  }
  void Click(const TControl& Control) {
    const LPARAM at = MAKELPARAM(Control.Left() + Control.Width() / 2, Control.Top() + Control.Height() / 2);
    SendMessageW(Panel(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Panel(), WM_LBUTTONUP, 0, at);
    test::Pump();
  }

  FakeHost FakeHostObject;
  std::unique_ptr<TForm> Host;
  std::unique_ptr<TTestPlug> Plug;
  TSynthEditorForm* Form = nullptr;
};

// ---- Layout ------------------------------------------------------------------------------------------

TEST_F(EditorFormTest, TheShortcutButtonsRunLeftFromTheRightEdgeAndANarrowPanelHidesTheLeftmost) {
  struct TCase {
    int Width, Height;
    int Step;
    int DragLeft;
    int UndoLeft;  // -1: hidden
    int Shown;
  };
  // At the design width the quotient 28 is raised to 32, from 805 it reaches 36.
  const TCase cases[] = {{392, 196, 32, 331, 267, 3},
                         {720, 290, 32, 659, 275, 13},
                         {805, 290, 36, 744, 276, 14},
                         {1400, 800, 36, 1339, 835, 15}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    Resize(c.Width, c.Height);
    EXPECT_EQ(Form->DragBtn.Left(), c.DragLeft);
    EXPECT_EQ(Form->SaveAsBtn.Left(), c.DragLeft - c.Step);
    EXPECT_EQ(Form->UndoBtn.Visible(), c.UndoLeft >= 0);
    if (c.UndoLeft >= 0) {
      EXPECT_EQ(Form->UndoBtn.Left(), c.UndoLeft);
    }
    int shown = 0;
    for (int i = MenuBtnCount; i < AllBtnCount; ++i)
      shown += Form->ShortcutBtns[static_cast<std::size_t>(i)]->Visible();
    EXPECT_EQ(shown, c.Shown);
    // Every shown button takes the whole step to the mouse.
    EXPECT_EQ(Form->DragBtn.GetClientRect().Right - Form->DragBtn.GetClientRect().Left, c.Step);
    // The right-hand group stays at the right edge, and the frame fills the panel below the strip.
    EXPECT_EQ(Form->MasterMeter.Left(), c.Width - 15);
    EXPECT_EQ(Form->LogoBtn.Left(), c.Width - 124);
    EXPECT_EQ(Form->SelLabel.Left() + Form->SelLabel.Width(), c.Width - 20)
        << "the label ends left of the meter";
    EXPECT_EQ(Form->WAVEditor.Width(), c.Width);
    EXPECT_EQ(Form->WAVEditor.Height(), c.Height - SynthTopHeight);
    EXPECT_EQ(LastPanelWidth, c.Width);
    EXPECT_EQ(LastPanelHeight, c.Height);
    test::Paint(Panel());
    WritePicture(Panel(), "window_" + std::to_string(c.Width) + "x" + std::to_string(c.Height) + ".png");
  }
  // At 720 the trim and normalize buttons fall below their limit; the undo button is allowed one
  // step further left.
  Resize(720, 290);
  EXPECT_FALSE(SynthResModule().DigitsIL.Glyph().Empty());
  EXPECT_EQ(SynthResModule().DigitsIL.Glyph().FrameWidth(), 6);
  EXPECT_EQ(Form->RecMaxTimeSelect.Height(), 9);
  EXPECT_EQ(Form->RecMaxTimeSelect.Width(), 12);
  EXPECT_EQ(Form->FadeInBtn.Left(), 307);
  EXPECT_FALSE(Form->TrimNoiseBtn.Visible());
  EXPECT_FALSE(Form->NormalizeBtn.Visible());
}

TEST_F(EditorFormTest, TheRevealFlashesOnlyShownButtonsAndStopsAfterTheLast) {
  Resize(392, 196);
  Form->StartReveal(2, 20);
  Form->AnimTimerTimer();
  Form->AnimTimerTimer();
  EXPECT_EQ(Form->AnimStep, 0);
  for (int tick = 0; tick < MenuBtnCount; ++tick) Form->AnimTimerTimer();
  EXPECT_EQ(Form->AnimStep, MenuBtnCount);
  // Undo, then the two at the right edge: the hidden ones between are skipped.
  Form->AnimTimerTimer();
  EXPECT_EQ(Form->AnimStep, MenuBtnCount + 1);
  Form->AnimTimerTimer();
  EXPECT_EQ(Form->AnimStep, AllBtnCount - 1);
  EXPECT_TRUE(Form->AnimTimer.Enabled());
  Form->AnimTimerTimer();
  EXPECT_EQ(Form->AnimStep, AllBtnCount);
  EXPECT_FALSE(Form->AnimTimer.Enabled());
}

TEST_F(EditorFormTest, TheInfoLineShowsTheSampleAndItsSelectionWithTheMatchingRegionsName) {
  Form->UpdateInfoLabels();
  EXPECT_EQ(Form->SmpRateLabel.Caption(), "44100Hz");
  EXPECT_EQ(Form->FormatLabel.Caption(), "16Bit int");
  EXPECT_EQ(Form->NumChansLabel.Caption(), "Stereo");
  EXPECT_EQ(Form->SelLabel.Hint(), "|^dLength");
  Form->WAVEditor.SetSelection(Form->WAVEditor.FrameToTime(1000), Form->WAVEditor.FrameToTime(2000));
  int first = 0, last = 0;
  ASSERT_TRUE(Form->WAVEditor.GetSelection(first, last));
  Plug->GetSample().AddRegion("Intro", first, last);
  Form->UpdateInfoLabels();
  EXPECT_EQ(Form->SelLabel.Hint(), "|^dSelection: Intro");
  EXPECT_NE(Form->SelLabel.Caption().find(" to "), std::string::npos);
}

// ---- Keys and buttons --------------------------------------------------------------------------------

TEST_F(EditorFormTest, TheKeysOfTheFocusedPanelDriveTransportAndFrameButtons) {
  Key(VK_SPACE);
  EXPECT_TRUE(Form->PlayBtn.Down());
  EXPECT_TRUE(Plug->IsPlaying());
  Key(VK_SPACE);
  EXPECT_FALSE(Plug->IsPlaying());

  Key('L');
  EXPECT_TRUE(Form->LoopBtn.Down());
  EXPECT_TRUE(Plug->IsPlaying()) << "switching the loop on starts playback";
  Key(VK_MEDIA_STOP);
  EXPECT_FALSE(Plug->IsPlaying());
  Key('L');

  Key('R');
  EXPECT_TRUE(Plug->IsRecording());
  Key('R');
  EXPECT_FALSE(Plug->IsRecording());

  TSelector& vol = Form->WAVEditor.EditVolSel;
  const int before = vol.Value();
  for (int i = 0; i <= vol.Max; ++i) Key('E');
  EXPECT_EQ(vol.Value(), before) << "E steps through every value and wraps";

  const bool snap = Form->WAVEditor.SnapBtn.Down();
  Key(VK_BACK);
  EXPECT_NE(Form->WAVEditor.SnapBtn.Down(), snap);
  Key(VK_VOLUME_MUTE);
  EXPECT_TRUE(Form->MuteBtn.Down());
}

TEST_F(EditorFormTest, TransportClicksReachThePlugInAndTheHost) {
  Click(Form->PlayBtn);
  EXPECT_TRUE(Plug->IsPlaying());
  Click(Form->PlayBtn);
  EXPECT_FALSE(Plug->IsPlaying());
  Click(Form->RecBtn);
  EXPECT_TRUE(Plug->IsRecording());
  EXPECT_FALSE(Form->WAVEditor.Enabled()) << "the frame is off while a take runs";
  Click(Form->RecBtn);
  EXPECT_FALSE(Plug->IsRecording());
  EXPECT_TRUE(Form->WAVEditor.Enabled());
  EXPECT_EQ(FakeHostObject.Changes, (std::vector<std::string>{"0=1", "0=0", "1=1", "1=0"}));
}

TEST_F(EditorFormTest, ACellHintOfTheRecordModesStandsThroughIdleTicks) {
  const TControl& modes = Form->RecModeSel;
  POINT cell{modes.Left() + modes.Width() / 4, modes.Top() + modes.Height() * 3 / 4};  // the lower left cell
  const LPARAM at = MAKELPARAM(cell.x, cell.y);
  ClientToScreen(Panel(), &cell);
  SetCursorPos(cell.x, cell.y);
  Plug->Idle();
  SendMessageW(Panel(), WM_MOUSEMOVE, 0, at);
  const std::string cellHint = Application().Hint();
  ASSERT_NE(cellHint, modes.Hint()) << "the selector shows its cell's hint";
  for (int tick = 0; tick < 3; ++tick) Plug->Idle();
  EXPECT_EQ(Application().Hint(), cellHint);
}

TEST_F(EditorFormTest, TheParameterMenuKeepsResetAndTheSeparatorOnce) {
  TSynthResModule& res = SynthResModule();
  for (int i = 0; i < 2; ++i) {
    res.WheelMenu.SetPopupComponent(&Form->RecBtn);
    res.WheelMenuPopup();
  }
  EXPECT_EQ(res.WheelMenu.Items().Count(), 2);
  EXPECT_EQ(res.WheelMenu.Items().Tag(), prmRecord);
  Form->RecBtn.SetDownEx(true, true);
  test::Pump();
  ASSERT_TRUE(Plug->IsRecording());
  res.ResetMenuClick();
  test::Pump();
  EXPECT_FALSE(Plug->IsRecording()) << "reset releases the button through its click";
}

}  // namespace
}  // namespace orv
