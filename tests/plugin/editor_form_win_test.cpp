// The plug-in's editor window around a real plug-in object, shown in a host's window: the layout at
// the smallest, the design and a large size (written as PNG pictures when ORV_SHEET_DIR names a
// folder), the keyboard map and the menus' shortcuts with real key messages at the focused panel, and
// the transport, shortcut, scrub and drag buttons, the labels and the meter driven by real mouse
// messages, with a real audio thread rendering where the play position must move.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../editor/frame/test_editor.h"
#include "../ui/controls/controls_support.h"
#include "../ui/graphics/sheet_png.h"
#include "audio/formats/wav_writer.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "plugin/editor_form.h"
#include "plugin/res_module.h"
#include "ui/base/mouse_capture.h"
#include "ui/menus/menu_window.h"

namespace orv {
namespace {

// The host's folder lies in the temporary folder, so that the drag-out makes its folder there and
// not in the folder that the tests run from.
const std::string& HostFolder() {
  static const std::string folder = [] {
    char path[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, path);
    return std::string(path, length) + "OrvaneEditorFormTest\\";
  }();
  return folder;
}

class FakeHost final : public TPellixPlugHost {
 public:
  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord, TPlugWord ID, TPlugWord, TPlugWord) override {
    if (ID == HD_GetHostFolder) return reinterpret_cast<TPlugWord>(HostFolder().c_str());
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
  void ORV_PLUGCALL LockMix() override { Mix.lock(); }
  void ORV_PLUGCALL UnlockMix() override { Mix.unlock(); }

  std::vector<std::string> Changes;
  // The audio thread renders under it, as a host's mixer does.
  std::recursive_mutex Mix;
  std::vector<float> Temp0 = std::vector<float>(2 * 8192), Temp1 = std::vector<float>(2 * 8192);
};

void WritePicture(HWND Window, const std::string& Name) {
  if (!test::SheetFolder()) return;
  TDIB shot;
  test::Capture(Window, shot);
  test::WriteSheetPng(shot, Name);
}

class EditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeMouseCapture();
    Host = std::make_unique<TForm>();
    Host->SetBorderStyle(TFormBorderStyle::bsNone);
    Host->SetBounds(0, 0, 1420, 820);
    Host->Show();
    FakeHostObject.TempBuffer0 = FakeHostObject.Temp0.data();
    FakeHostObject.TempBuffer1 = FakeHostObject.Temp1.data();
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
  void RightClick(const TControl& Control) {
    const LPARAM at = MAKELPARAM(Control.Left() + Control.Width() / 2, Control.Top() + Control.Height() / 2);
    SendMessageW(Panel(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(Panel(), WM_RBUTTONUP, 0, at);
    test::Pump();
  }
  // A left press at the panel's (X, Y) with the pointer there; then moves of the pointer by DX from
  // where the capture left it, as a drag does; then the release.
  void Press(int X, int Y, UINT Msg = WM_LBUTTONDOWN, WPARAM Keys = MK_LBUTTON) {
    At = {X, Y};
    POINT p{X, Y};
    ClientToScreen(Panel(), &p);
    SetCursorPos(p.x, p.y);
    SendMessageW(Panel(), Msg, Keys, MAKELPARAM(X, Y));
  }
  void Drag(int DX) {
    POINT p{};
    GetCursorPos(&p);
    SetCursorPos(p.x + DX, p.y);
    At.X += DX;
    SendMessageW(Panel(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(At.X, At.Y));
  }
  void Release() {
    SendMessageW(Panel(), WM_LBUTTONUP, 0, MAKELPARAM(At.X, At.Y));
    test::Pump();
  }
  // A real audio thread renders Frames of silence in host-sized blocks while this thread runs the
  // message loop.
  void Render(int Frames) {
    std::atomic<bool> done{false};
    std::thread audio([&] {
      std::vector<float> in(2 * RenderBlock), out(2 * RenderBlock);
      for (int at = 0; at < Frames; at += RenderBlock) {
        const std::lock_guard lock(FakeHostObject.Mix);
        Plug->RenderEffect(in.data(), out.data(), std::min(RenderBlock, Frames - at));
      }
      done = true;
    });
    while (!done) test::Pump();
    audio.join();
    test::Pump();
  }
  double PlayPos() {
    const std::lock_guard lock(FakeHostObject.Mix);
    return Plug->GetPlayPos();
  }
  static constexpr int RenderBlock = 512;
  TPoint At;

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

// "10:000 to 15:500" is wider than the label's place in the table: the label grows leftwards, its
// right edge stays by the meter and the title ends before it, so no digit is cut off.
TEST_F(EditorFormTest, ALongSelectionTextGrowsItsLabelLeftwards) {
  editortest::MakeSample(Plug->GetSample(), 44100 * 20);
  Form->WAVEditor.SampleChanged();
  Form->UpdateInfoLabels();
  const int right = Form->SelLabel.Left() + Form->SelLabel.Width();
  const int shortWidth = Form->SelLabel.Width();
  Form->WAVEditor.SetSelection(Form->WAVEditor.FrameToTime(441000), Form->WAVEditor.FrameToTime(683550));
  Form->UpdateInfoLabels();
  EXPECT_EQ(Form->SelLabel.Caption(), "10:000 to 15:500");
  EXPECT_EQ(Form->SelLabel.Left() + Form->SelLabel.Width(), right);
  EXPECT_GT(Form->SelLabel.Width(), std::max(shortWidth, 68));
  EXPECT_LE(Form->NameLabel.Left() + Form->NameLabel.Width(), Form->SelLabel.Left() - 4);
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
  // Off while a take runs: any edit would end it and drop what waits to be handed over.
  const TControl* const editing[] = {&Form->WAVEditor, &Form->FileMenuBtn, &Form->ZoomMenuBtn,
                                     &Form->UndoBtn,   &Form->DragBtn,     &Form->NameLabel};
  for (const TControl* c : editing) EXPECT_FALSE(c->Enabled()) << c->Name();
  Click(Form->RecBtn);
  EXPECT_FALSE(Plug->IsRecording());
  for (const TControl* c : editing) EXPECT_TRUE(c->Enabled()) << c->Name();
  EXPECT_EQ(FakeHostObject.Changes, (std::vector<std::string>{"0=1", "0=0", "1=1", "1=0"}));
}

// A take that the host's automation asks for while a dialog is open does not start, and nothing shows
// or stores it as running: a project saved then would start one when it is opened.
TEST_F(EditorFormTest, ATakeAskedForWhileADialogIsOpenIsShownAsNotRunning) {
  TForm dialog;
  Application().Post([&] {
    Plug->ProcessParam(prmRecord, 1, ppStore | ppUpdateControl);
    Application().Post([&] { dialog.SetModalResult(mrOk); });
  });
  dialog.ShowModal();
  test::Pump();
  EXPECT_FALSE(Plug->IsRecording());
  EXPECT_FALSE(Form->RecBtn.Down());
  EXPECT_EQ(Plug->ProcessParam(prmRecord, 0, ppGet), 0);
}

// The host's load request goes through the editor's own command: any of its file types, one undo step.
TEST_F(EditorFormTest, TheHostsLoadRequestLoadsAsTheFileMenuDoesWithUndo) {
  const std::string file = (std::filesystem::temp_directory_path() / "orvane-host-load.wav").string();
  TWAVSample loaded;
  editortest::MakeSample(loaded, 1234);
  ASSERT_TRUE(SaveWAVFile(loaded, file));
  const int before = Plug->GetSample().Length();
  const int undos = Form->WAVEditor.GetUndoCount();
  ASSERT_NE(before, 1234);
  Plug->Dispatcher(PD_LoadSample, 0, reinterpret_cast<TPlugWord>(file.c_str()));
  EXPECT_EQ(Plug->GetSample().Length(), 1234);
  EXPECT_EQ(Form->WAVEditor.GetUndoCount(), undos + 1);
  Form->WAVEditor.Undo();
  EXPECT_EQ(Plug->GetSample().Length(), before);
  std::filesystem::remove(file);
}

// The logo lights up when a host shows the editor and follows the focus the host reports; the host
// keeps the panel's window, shown in its own or back in the editor's form.
TEST_F(EditorFormTest, TheHostsShowAndFocusReachThePanelAndTheLogo) {
  EXPECT_TRUE(Form->LogoBtn.FXOn);
  Plug->Dispatcher(PD_SetFocus, 0, 0);
  EXPECT_FALSE(Form->LogoBtn.FXOn);
  Plug->Dispatcher(PD_SetFocus, 0, 1);
  EXPECT_TRUE(Form->LogoBtn.FXOn);
  for (const HWND parent : {HWND{}, Host->Handle()}) {
    Plug->Dispatcher(PD_ShowEditor, 0, reinterpret_cast<TPlugWord>(parent));
    EXPECT_EQ(Plug->EditorHandle, Panel());
  }
}

// Down held while playing selects from where it was pressed; when playback stops before the key comes
// up, the selection runs on to the sample's last frame.
TEST_F(EditorFormTest, DownArrowSelectsFromThePlayPosition) {
  editortest::MakeSample(Plug->GetSample(), 10 * 44100);
  Form->WAVEditor.SampleChanged();
  Plug->Dispatcher(PD_SetSampleRate, 0, 44100);
  TMEnvEditor& editor = Form->WAVEditor;
  for (const bool stopFirst : {false, true}) {
    SCOPED_TRACE(stopFirst);
    Plug->SetPlaying(true, false);
    Render(44100);
    const double anchor = editor.FrameToTime(PlayPos());
    SetFocus(Panel());
    SendMessageW(Panel(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(editor.GetSelEnd(), -1) << "the selection is cleared at the anchor";
    Render(44100);
    if (stopFirst) Plug->SetPlaying(false, false);
    const double end = stopFirst ? editor.FrameToTime(10 * 44100 - 1) : editor.FrameToTime(PlayPos());
    SendMessageW(Panel(), WM_KEYUP, VK_DOWN, 0xC0000001);
    test::Pump();
    EXPECT_DOUBLE_EQ(editor.GetSelStart(), anchor);
    EXPECT_DOUBLE_EQ(editor.GetSelEnd(), end);
    Plug->SetPlaying(false, false);
    editor.SetSelection(-1, -1);
  }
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

// ---- Shortcut buttons and menu shortcuts ------------------------------------------------------------

// Stands in for an item of the frame's menu for as long as the scope lives, and counts the clicks that
// reach its handler with itself as Sender.
class TItemProbe {
 public:
  TItemProbe(TMEnvEditor& Editor, TQuickMenuItem* TMEnvEditor::*Slot)
      : Editor_(Editor), Slot_(Slot), Saved_(Editor.*Slot) {
    Item.OnClick = [this](TObject& Sender) { Clicks += &Sender == &Item; };
    Editor_.*Slot_ = &Item;
  }
  TItemProbe(const TItemProbe&) = delete;
  TItemProbe& operator=(const TItemProbe&) = delete;
  ~TItemProbe() { Editor_.*Slot_ = Saved_; }

  TQuickMenuItem Item;
  int Clicks = 0;

 private:
  TMEnvEditor& Editor_;
  TQuickMenuItem* TMEnvEditor::*Slot_;
  TQuickMenuItem* Saved_;
};

TEST_F(EditorFormTest, ShortcutButtonsClickTheirMenuItemsWithEitherButton) {
  Resize(1400, 800);
  struct TCase {
    TAreaQuickBtn TSynthEditorForm::*Button;
    TQuickMenuItem* TMEnvEditor::*Left;
    TQuickMenuItem* TMEnvEditor::*Right;
  };
  const TCase cases[] = {
      {&TSynthEditorForm::NormalizeBtn, &TMEnvEditor::NormalizeMenu, &TMEnvEditor::NormalizeRegionsMenu},
      {&TSynthEditorForm::TrimNoiseBtn, &TMEnvEditor::TrimNoiseMenu, &TMEnvEditor::GateNoiseMenu},
      {&TSynthEditorForm::FadeInBtn, &TMEnvEditor::FadeInMenu, &TMEnvEditor::DeclickInMenu},
      {&TSynthEditorForm::FadeOutBtn, &TMEnvEditor::FadeOutMenu, &TMEnvEditor::DeclickOutMenu},
      {&TSynthEditorForm::StretchBtn, &TMEnvEditor::StretchMenu, &TMEnvEditor::WSPasteMenu},
      {&TSynthEditorForm::ScriptBtn, &TMEnvEditor::RunScriptMenu, nullptr},
      {&TSynthEditorForm::ReverbBtn, &TMEnvEditor::ReverbMenu, nullptr},
      {&TSynthEditorForm::BlurBtn, &TMEnvEditor::BlurMenu, nullptr},
      {&TSynthEditorForm::EqualizeBtn, &TMEnvEditor::EqualizeMenu, nullptr},
      {&TSynthEditorForm::SliceUpBtn, &TMEnvEditor::AutoMediumMenu, nullptr},
      {&TSynthEditorForm::TuneLoopBtn, &TMEnvEditor::LoopToolMenu, nullptr},
      {&TSynthEditorForm::DragBtn, nullptr, &TMEnvEditor::WCopyMenu},
  };
  for (const TCase& c : cases) {
    TAreaQuickBtn& button = Form->*c.Button;
    SCOPED_TRACE(button.Name());
    ASSERT_TRUE(button.Visible());
    std::unique_ptr<TItemProbe> left, right;
    if (c.Left) left = std::make_unique<TItemProbe>(Form->WAVEditor, c.Left);
    if (c.Right) right = std::make_unique<TItemProbe>(Form->WAVEditor, c.Right);
    const auto clicks = [](const std::unique_ptr<TItemProbe>& Probe) { return Probe ? Probe->Clicks : -1; };
    Click(button);
    EXPECT_EQ(clicks(left), c.Left ? 1 : -1);
    EXPECT_EQ(clicks(right), c.Right ? 0 : -1) << "the left button is not the right one";
    RightClick(button);
    EXPECT_EQ(clicks(left), c.Left ? 1 : -1) << "the right button is not the left one";
    EXPECT_EQ(clicks(right), c.Right ? 1 : -1);
    EXPECT_FALSE(button.Down());
  }
}

// With the frame's own items: the fade-in button fades the selection in, the undo button takes it back.
TEST_F(EditorFormTest, TheFadeInAndUndoButtonsEditTheSample) {
  Resize(1400, 800);
  TWAVSample& sample = Plug->GetSample();
  editortest::MakeSample(sample, 44100, 44100, 2, sfFloat32);
  Form->WAVEditor.SampleChanged();
  ASSERT_NE(Form->WAVEditor.FadeInMenu, nullptr);
  const auto frames = [&] {
    const auto values = sample.Values<float>();
    return std::vector<float>(values.begin(), values.end());
  };
  const std::vector<float> before = frames();
  ASSERT_NE(before[0], 0);
  Form->WAVEditor.SetSelection(0, Form->WAVEditor.FrameToTime(sample.Length()));
  Click(Form->FadeInBtn);
  const std::vector<float> faded = frames();
  EXPECT_NEAR(faded[0], 0, 1e-3) << "the fade starts from silence";
  EXPECT_NE(faded, before);
  Click(Form->UndoBtn);
  EXPECT_EQ(frames(), before);
}

// A press on the drag button that travels the system's drag distance starts the drag-out, which
// takes the mouse: the button comes up, and no drop target of ours is left on the panel.
TEST_F(EditorFormTest, TheDragButtonStartsTheDragOutOncePastTheDragDistance) {
  const TQuickBtn& drag = Form->DragBtn;
  Press(drag.Left() + drag.Width() / 2, drag.Top() + drag.Height() / 2);
  EXPECT_TRUE(drag.Down());
  EXPECT_TRUE(drag.MouseCapture());
  Drag(1);
  EXPECT_TRUE(drag.MouseCapture()) << "not yet past the drag distance";
  Drag(GetSystemMetrics(SM_CXDRAG) + 1);
  EXPECT_FALSE(drag.Down());
  EXPECT_FALSE(drag.MouseCapture());
  EXPECT_EQ(SynthResModule().DropDummy.Target(), nullptr);
  Release();
  EXPECT_FALSE(drag.Down());
}

// The marker button toggles a marker at the selection, its right press a region over it, and the right
// press on the loop button sets the loop there.
TEST_F(EditorFormTest, TheMarkerAndLoopButtonsAddAndRemoveEntriesAtTheSelection) {
  Resize(1400, 800);
  TWAVSample& sample = Plug->GetSample();
  TMEnvEditor& editor = Form->WAVEditor;
  editor.SetSelection(editor.FrameToTime(1000), editor.FrameToTime(3000));
  int first = 0, last = 0;
  ASSERT_TRUE(editor.GetSelection(first, last));
  const auto count = [&](bool Markers) {
    return std::count_if(sample.Regions.begin(), sample.Regions.end(),
                         [&](const TWAVRegion& r) { return r.IsMarker() == Markers && r.Start == first; });
  };
  Click(Form->AddMarkerBtn);
  EXPECT_EQ(count(true), 1);
  Click(Form->AddMarkerBtn);
  EXPECT_EQ(count(true), 0) << "a second click removes it";
  RightClick(Form->AddMarkerBtn);
  EXPECT_EQ(count(false), 1);
  RightClick(Form->TuneLoopBtn);
  EXPECT_EQ(sample.Loop.Start, first);
  EXPECT_EQ(sample.Loop.End, last);
}

TEST_F(EditorFormTest, TheMenusShortcutsWorkWhileThePanelHasTheFocus) {
  TQuickMenuItem& item = static_cast<TQuickMenuItem&>(
      Form->WAVEditor.WAVOptionsMenu.Items().Add(std::make_unique<TQuickMenuItem>("Probe")));
  int clicks = 0;
  item.OnClick = [&](TObject&) { ++clicks; };
  item.SetShortCut(TextToShortCut("Alt+F12"));
  SetFocus(Panel());
  constexpr LPARAM altDown = 1 | (1 << 29);
  SendMessageW(Panel(), WM_SYSKEYDOWN, VK_F12, altDown);
  SendMessageW(Panel(), WM_SYSKEYUP, VK_F12, altDown | 0xC0000000);
  test::Pump();
  EXPECT_EQ(clicks, 1);
  // A disabled item's shortcut does nothing, and the panel's own keys still reach it.
  item.SetEnabled(false);
  SendMessageW(Panel(), WM_SYSKEYDOWN, VK_F12, altDown);
  test::Pump();
  EXPECT_EQ(clicks, 1);
  Form->WAVEditor.WAVOptionsMenu.Items().Remove(item);
  Key(VK_SPACE);
  EXPECT_TRUE(Plug->IsPlaying());
  // The frame's own: S shows the spectrum, and the view button follows.
  Key('S');
  EXPECT_EQ(Form->WAVEditor.GetVisMode(), vmSpectrum);
  EXPECT_TRUE(Form->VisBtn.Down());
  Key('S');
  EXPECT_EQ(Form->WAVEditor.GetVisMode(), vmWaveform);
  EXPECT_FALSE(Form->VisBtn.Down());
}

// ---- Scrubbing ----------------------------------------------------------------------------------------

// A drag on the scrub button starts playback paused at the view's left edge, and the speed follows
// the pointer's travel: 200 pixels right is 5x, 800 and more 16x, back left runs backwards. Played by
// a real audio thread, the position moves at that speed.
TEST_F(EditorFormTest, AScrubDragSetsTheSpeedFromThePointersTravel) {
  TWAVSample& sample = Plug->GetSample();
  editortest::MakeSample(sample, 60 * 44100);
  Form->WAVEditor.SampleChanged();
  Plug->Dispatcher(PD_SetSampleRate, 0, 44100);
  TMEnvEditor& editor = Form->WAVEditor;
  editor.SetViewRange(editor.FrameToTime(20 * 44100), editor.FrameToTime(30 * 44100));
  const int left = editor.TimeToFrame(editor.XToTime(0));

  const TQuickBtn& scrub = Form->ScrubBtn;
  Press(scrub.Left() + scrub.Width() / 2, scrub.Top() + scrub.Height() / 2);
  EXPECT_TRUE(Plug->IsPlaying());
  EXPECT_EQ(Form->ScrubSpeed, 0);
  EXPECT_TRUE(Form->ScrubBtn.Down());
  EXPECT_NEAR(PlayPos(), left, 1);
  // The speed falls from normal to nothing in a few blocks, and stays there until the pointer moves.
  Render(44100 / 2);
  double from = PlayPos();
  Render(44100 / 2);
  EXPECT_NEAR(PlayPos(), from, 0.01 * 44100 / 2);

  for (int i = 0; i < 10; ++i) Drag(20);
  EXPECT_NEAR(Form->ScrubSpeed, 5.0, 1e-9);
  Render(44100);  // the speed settles
  from = PlayPos();
  Render(44100 / 2);
  EXPECT_NEAR(PlayPos() - from, 5.0 * 44100 / 2, 0.02 * 5.0 * 44100 / 2);

  for (int i = 0; i < 40; ++i) Drag(20);
  EXPECT_EQ(Form->ScrubSpeed, 16.0) << "the speed stops at 16";
  for (int i = 0; i < 40; ++i) Drag(-20);
  EXPECT_NEAR(Form->ScrubSpeed, -4.0, 1e-9);
  Render(44100);
  from = PlayPos();
  Render(44100 / 2);
  EXPECT_NEAR(PlayPos() - from, -4.0 * 44100 / 2, 0.02 * 4.0 * 44100 / 2);

  Release();
  EXPECT_EQ(Form->ScrubSpeed, NoScrub);
  EXPECT_FALSE(MouseCaptureActive());
  EXPECT_FALSE(Form->ScrubBtn.Down());
  EXPECT_TRUE(Plug->IsPlaying()) << "playback goes on at normal speed";
  Render(44100);
  from = PlayPos();
  Render(44100 / 2);
  EXPECT_NEAR(PlayPos() - from, 44100 / 2.0, 0.02 * 44100 / 2);

  // A press on the logo is a press on the scrub button; the right button on it stops playback.
  const TQuickBtn& logo = Form->LogoBtn;
  Press(logo.Left() + logo.Width() / 2, logo.Top() + logo.Height() / 2);
  EXPECT_EQ(Form->ScrubSpeed, 0);
  EXPECT_TRUE(MouseCaptureActive());
  Release();
  EXPECT_EQ(Form->ScrubSpeed, NoScrub);
  RightClick(scrub);
  EXPECT_FALSE(Plug->IsPlaying());
  EXPECT_FALSE(Form->ScrubBtn.Down());
}

TEST_F(EditorFormTest, TheKeypadScrubsWhileAKeyIsHeld) {
  TWAVSample& sample = Plug->GetSample();
  editortest::MakeSample(sample, 60 * 44100);
  Form->WAVEditor.SampleChanged();
  Plug->Dispatcher(PD_SetSampleRate, 0, 44100);
  TMEnvEditor& editor = Form->WAVEditor;
  editor.SetViewRange(editor.FrameToTime(20 * 44100), editor.FrameToTime(30 * 44100));
  const int left = editor.TimeToFrame(editor.XToTime(0));
  struct TCase {
    WORD Key;
    double Speed;
  };
  for (const TCase c :
       {TCase{VK_DIVIDE, -4}, {VK_MULTIPLY, 4}, {VK_SUBTRACT, 0.5}, {VK_ADD, 2}, {VK_NUMPAD0, 2}}) {
    SCOPED_TRACE(c.Key);
    SetFocus(Panel());
    SendMessageW(Panel(), WM_KEYDOWN, c.Key, 1);
    test::Pump();
    EXPECT_TRUE(Plug->IsPlaying());
    EXPECT_TRUE(Form->ScrubBtn.Down());
    EXPECT_NEAR(PlayPos(), left, 1) << "from the view's left edge";
    Render(44100);
    const double from = PlayPos();
    Render(44100 / 2);
    EXPECT_NEAR(PlayPos() - from, c.Speed * 44100 / 2, 0.02 * std::abs(c.Speed) * 44100 / 2);
    SendMessageW(Panel(), WM_KEYUP, c.Key, 0xC0000001);
    test::Pump();
    EXPECT_FALSE(Form->ScrubBtn.Down());
    EXPECT_TRUE(Plug->IsPlaying()) << "back to normal speed";
    Plug->SetPlaying(false, false);
  }
}

// ---- The meter, the options and the settings --------------------------------------------------------

TEST_F(EditorFormTest, TheMeterFallsAndHoldsInTheHostsTicks) {
  for (const int tick : {20, 50}) {
    Plug->Dispatcher(PD_SetTickInterval, 0, tick);
    // A full bar falls in 500 ms, a peak holds 2 s.
    EXPECT_EQ(Form->MasterMeter.DecaySpeed, std::lround(65536 * 2 / 1000.0 * tick));
    EXPECT_EQ(Form->MasterMeter.HoldDuration, 2000 / tick);
  }
}

TEST_F(EditorFormTest, PressingTheMeterSetsTheNoiseThresholdAndShowsIt) {
  const TWAVVolumeter& meter = Form->MasterMeter;
  Form->WAVEditor.SetViewNoise(false);  // the band's switch is a kept setting
  Press(meter.Left() + 4, meter.Top() + meter.Height() / 2);
  EXPECT_TRUE(Form->WAVEditor.GetViewNoise());
  EXPECT_TRUE(Form->WAVEditor.ViewNoiseBtn.Down());
  EXPECT_FLOAT_EQ(Form->WAVEditor.GetNoiseThreshold(), Form->MeterYToLevel(meter.Height() / 2));
  Drag(0);
  SendMessageW(Panel(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(At.X, meter.Top() + 10));
  EXPECT_FLOAT_EQ(Form->WAVEditor.GetNoiseThreshold(), Form->MeterYToLevel(10));
  EXPECT_GT(Form->MeterYToLevel(10), Form->MeterYToLevel(meter.Height() / 2));
  Release();
  // Over the meter without a press the threshold stays.
  SendMessageW(Panel(), WM_MOUSEMOVE, 0, MAKELPARAM(At.X, meter.Top() + meter.Height() - 5));
  EXPECT_FLOAT_EQ(Form->WAVEditor.GetNoiseThreshold(), Form->MeterYToLevel(10));
}

TEST_F(EditorFormTest, ARestoredStateShowsItsOptionsOnTheirControls) {
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  Plug->SetRecordMode(rmOnSongPlayback);
  Plug->SetRecReset(true);
  Plug->SetLoop(true);
  Plug->SetMute(true);
  Plug->SetNoAutoScroll(true);
  Plug->SetMaxMinutes(7);
  Plug->SaveRestoreState(stream, TRUE);
  Plug->SetRecordMode(rmOnInput);
  Plug->SetLoop(false);
  const LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Plug->SaveRestoreState(stream, FALSE);
  stream->Release();
  EXPECT_EQ(Form->RecModeSel.Value(), rmOnSongPlayback);
  EXPECT_TRUE(Form->RecResetBtn.Down());
  EXPECT_TRUE(Form->LoopBtn.Down());
  EXPECT_TRUE(Form->MuteBtn.Down());
  EXPECT_TRUE(Form->NoAutoScrollBtn.Down());
  EXPECT_EQ(Form->RecMaxTimeSelect.Value(), 7);
  EXPECT_EQ(Plug->GetRecordMode(), rmOnSongPlayback);
  EXPECT_FALSE(Plug->IsPlaying()) << "showing the loop does not start playback";
}

// A new instance starts with the size of the last window and the editor settings that the last one
// to close kept.
TEST_F(EditorFormTest, ANewInstanceStartsWithTheLastPanelSizeAndSettings) {
  Resize(900, 400);
  TSynthEditorForm* form = nullptr;
  const auto make = [&](TPlugWord Tag) {
    return std::make_unique<TTestPlug>(Tag, FakeHostObject, [&](TTestPlug& P) {
      auto made = std::make_unique<TSynthEditorForm>(P);
      form = made.get();
      return made;
    });
  };
  auto second = make(2);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->SynthPanel.Width(), 900);
  EXPECT_EQ(form->SynthPanel.Height(), 400);
  EXPECT_EQ(form->DragBtn.Left(), 900 - 61) << "laid out for that size";

  const bool snap = form->WAVEditor.SnapBtn.Down();
  form->WAVEditor.SnapBtn.SetDownEx(!snap, true);
  second.reset();
  auto third = make(3);
  EXPECT_EQ(form->WAVEditor.SnapBtn.Down(), !snap) << "kept when the last window closed";
  form->WAVEditor.SnapBtn.SetDownEx(snap, true);
}

// Each control that drops the frame's menu shows its own part of it: the menu buttons and the labels
// their submenus, the undo button the history, the view button the display settings.
TEST_F(EditorFormTest, EachControlDropsItsOwnPartOfTheMenu) {
  TQuickPopupMenu& menu = Form->WAVEditor.WAVOptionsMenu;
  const TMenuItem* shown = nullptr;
  Application().OnIdle = [&](TObject&, bool& Done) {
    Done = false;
    if (menu.WindowCount() == 0) return;
    shown = &menu.Windows(0).MenuItem();
    CloseActivePopupMenu();
  };
  TMEnvEditor& e = Form->WAVEditor;
  struct TCase {
    const TControl* Control;
    bool Right;
    const TMenuItem* Root;
  };
  const TCase cases[] = {
      {&Form->FileMenuBtn, false, e.FileMenu},       {&Form->FormatMenuBtn, false, e.FormatMenu},
      {&Form->EditMenuBtn, false, e.EditMenu},       {&Form->ToolsMenuBtn, false, e.ToolsMenu},
      {&Form->RegionsMenuBtn, false, e.RegionsMenu}, {&Form->ViewMenuBtn, false, e.ViewMenu},
      {&Form->SnapMenuBtn, false, e.SnapMenu},       {&Form->SelectMenuBtn, false, e.SelectMenu},
      {&Form->ZoomMenuBtn, false, e.ZoomMenu},       {&Form->UndoBtn, true, e.UndoHistMenu},
      {&Form->VisBtn, true, e.DisSetMenu},           {&Form->FormatLabel, true, e.FormatMenu},
      {&Form->NumChansLabel, true, e.FormatMenu},    {&Form->SelLabel, true, e.SelectMenu},
  };
  Resize(1400, 800);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Control->Name());
    if (!c.Root) continue;  // a part the menus do not have yet
    shown = nullptr;
    // Each drops the menu on the press.
    const LPARAM at =
        MAKELPARAM(c.Control->Left() + c.Control->Width() / 2, c.Control->Top() + c.Control->Height() / 2);
    SendMessageW(Panel(), c.Right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, c.Right ? MK_RBUTTON : MK_LBUTTON, at);
    EXPECT_EQ(shown, c.Root);
    SendMessageW(Panel(), c.Right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    test::Pump();
  }
  Application().OnIdle = nullptr;
}

}  // namespace
}  // namespace orv
