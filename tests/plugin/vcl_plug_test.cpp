// The plug-in base inside this program: progress texts, the host's menu entries, hints and progress
// with several instances, parameters re-applied, and operations whose bodies fail.
#include "plugin/vcl_plug.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio/base/progress.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/graphic_control.h"
#include "plugin/plug_info.h"
#include "plugin/plug_module.h"

namespace orv {
namespace {

// Checks the plug-in base from both sides: a recording host stands where the real one would, and a
// trial plug-in overrides the operations that the base calls. Menu entries and the folder are
// answered from the host's own fields, while hints and messages are kept with the sender's tag in
// front, so a test can tell which instance spoke. The application object and the progress hook are
// shared by the whole process, so a test that installs a handler takes it off again before the
// locals it captures go away.
class RecordingHost final : public TPellixPlugHost {
 public:
  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord Sender, TPlugWord ID, TPlugWord Index,
                                    TPlugWord Value) override {
    if (ID == HD_GetHostFolder) return reinterpret_cast<TPlugWord>(Folder);
    if (ID == HD_ShowHintMsg)
      Messages.push_back(std::to_string(Sender) + ":" + reinterpret_cast<const char*>(Value));
    // Value counts the entries from 0 and Index names the parameter. The 0 returned past the last
    // entry ends the list; the pointers handed out hold only while Entries is left unchanged.
    if (ID == HD_GetParamMenuEntry) {
      const auto n = static_cast<std::size_t>(Value);
      LastParam = static_cast<int>(Index);
      return n < Entries.size() ? reinterpret_cast<TPlugWord>(&Entries[n]) : 0;
    }
    return 0;
  }
  void ORV_PLUGCALL OnParamChanged(TPlugWord, int, int) override {}
  void ORV_PLUGCALL OnHint(TPlugWord Sender, const char* Text) override {
    Hints.push_back(std::to_string(Sender) + ":" + Text);
  }
  void ORV_PLUGCALL Reserved3() override {}
  void ORV_PLUGCALL Reserved4() override {}
  void ORV_PLUGCALL Reserved5() override {}
  void ORV_PLUGCALL Reserved6() override {}
  void ORV_PLUGCALL LockMix() override {}
  void ORV_PLUGCALL UnlockMix() override {}

  const char* Folder = nullptr;
  std::vector<TParamMenuEntry> Entries;
  std::vector<std::string> Messages, Hints;
  int LastParam = -1;
};

// A plug-in whose operations can fail and that records how its parameters are set.
class TrialPlug final : public TVclPellixPlug {
 public:
  TrialPlug(TPlugWord Tag_, TPellixPlugHost& Host) : TVclPellixPlug(Tag_, Host) { Info = &PlugInfo; }
  bool Fail = false;
  std::vector<std::vector<int>> ParamCalls;
  int Stored[PlugNumParams] = {3, 4};

 protected:
  TPlugWord DoDispatcher(TPlugWord ID, TPlugWord, TPlugWord) override {
    if (Fail) throw std::runtime_error("dispatch failed");
    return ID;
  }
  void DoRenderEffect(const float*, float*, int) override {
    if (Fail) throw std::bad_alloc();
  }
  int DoProcessParam(int Index, int Value, int Flags) override {
    ParamCalls.push_back({Index, Value, Flags});
    // Writes are echoed but not kept, so Stored stays {3, 4} however often the parameters are
    // re-applied.
    return (Flags & ppGet) ? Stored[Index] : Value;
  }
};

std::unique_ptr<TrialPlug> MakePlug(RecordingHost& Host, TPlugWord Tag) {
  return std::make_unique<TrialPlug>(Tag, Host);
}

TEST(ProgressHintText, MarksHowFarWithALetter) {
  struct Case {
    int Position, Total;
    const char* Expected;
  };
  // The expected letters fit 'a' plus Position * 20 / Total, with Position held between 0 and
  // Total: 5 of 10 gives 10, hence 'k', and a full bar gives 20, hence 'u'. INT_MAX - 1 of INT_MAX
  // rounds down to 19, hence 't'. A total of 0 or less leaves the text bare.
  const Case cases[] = {
      {0, 0, "Saving"},
      {5, -1, "Saving"},
      {0, 10, "^.aSaving"},
      {-3, 10, "^.aSaving"},
      {5, 10, "^.kSaving"},
      {10, 10, "^.uSaving"},
      {11, 10, "^.uSaving"},
      {1, 1, "^.uSaving"},
      {INT_MAX - 1, INT_MAX, "^.tSaving"},  // the product needs 64 bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressHintText(c.Position, c.Total, "Saving"), c.Expected) << c.Position << "/" << c.Total;
}

TEST(VclPellixPlug, FillsAParamMenuAfterTheKeptEntries) {
  RecordingHost host;
  host.Entries = {{"Link", 0}, {"Off", pmeDisabled}, {"Armed", pmeChecked}};
  auto plug = MakePlug(host, 1);
  TMenuItem menu;
  for (const char* caption : {"Own 1", "Own 2", "Old 1", "Old 2", "Old 3"})
    menu.Add(std::make_unique<TMenuItem>(caption));
  int clicked = -1;
  // The 2 keeps the first two items; the three old ones give way to the host's three. The count is
  // 5 before and after, so the captions are what prove the exchange.
  plug->FillParamMenu(
      menu, prmRecord,
      [&](TObject& Sender) { clicked = static_cast<int>(static_cast<TMenuItem&>(Sender).Tag()); }, 2);
  EXPECT_EQ(host.LastParam, prmRecord);
  ASSERT_EQ(menu.Count(), 5);
  EXPECT_EQ(menu.Items(1).Caption(), "Own 2");
  const struct {
    const char* Caption;
    bool Checked, Enabled;
  } expected[] = {{"Link", false, true}, {"Off", false, false}, {"Armed", true, true}};
  for (int i = 0; i < 3; ++i) {
    const TMenuItem& item = menu.Items(i + 2);
    EXPECT_EQ(item.Caption(), expected[i].Caption);
    // Tags number the host's entries, not the places in the menu: item 2 has tag 0 and item 4 has
    // tag 2, the value the click must bring back.
    EXPECT_EQ(item.Tag(), i);
    EXPECT_EQ(item.Checked(), expected[i].Checked);
    EXPECT_EQ(item.Enabled(), expected[i].Enabled);
  }
  menu.Items(4).Click();
  EXPECT_EQ(clicked, 2);

  host.Entries.clear();
  plug->FillParamMenu(menu, prmPlay, {}, 2);
  EXPECT_EQ(menu.Count(), 2);
}

TEST(VclPellixPlug, HintsAndProgressReachALivingInstanceInAnyOrder) {
  int ownHints = 0;
  // Set before the first instance is made, because this is the handler expected back once the last
  // one is gone.
  Application().OnHint = [&](TObject&) { ++ownHints; };
  RecordingHost hostA, hostB;
  auto a = MakePlug(hostA, 1);
  auto b = MakePlug(hostB, 2);
  ProgressCaption = "Work";
  DoProgress(nullptr, 1, 2);
  Application().SetHint("short|^dLong");
  // Both went to the newer instance alone. Half done gives 10, hence 'k', and only the part of the
  // hint after the bar is passed on.
  EXPECT_EQ(hostB.Messages, std::vector<std::string>{"2:^.kWork"});
  EXPECT_EQ(hostB.Hints, std::vector<std::string>{"2:^dLong"});

  // The first goes while the second lives: the second keeps both.
  a.reset();
  DoProgress(nullptr, 2, 2);
  Application().SetHint("again");
  EXPECT_EQ(hostB.Messages.back(), "2:^.uWork");
  EXPECT_EQ(hostB.Hints.back(), "2:again");
  EXPECT_TRUE(hostA.Messages.empty());

  // With none left, the handler found before the first comes back and the hook is gone.
  b.reset();
  EXPECT_FALSE(static_cast<bool>(ProgressHook));
  Application().SetHint("mine");
  // Exactly 1 also shows that the hints sent while instances lived did not reach this handler.
  EXPECT_EQ(ownHints, 1);
  Application().OnHint = nullptr;
  Application().SetHint("");
}

TEST(VclPellixPlug, ReappliesEveryStoredParameter) {
  RecordingHost host;
  auto plug = MakePlug(host, 1);
  plug->ProcessAllParams();
  // Index, value and flags of each call: a read with value 0, then a write of what the read
  // returned, one parameter after the other.
  const std::vector<std::vector<int>> expected = {
      {0, 0, ppGet}, {0, 3, ppStore | ppUpdateControl}, {1, 0, ppGet}, {1, 4, ppStore | ppUpdateControl}};
  EXPECT_EQ(plug->ParamCalls, expected);
}

TEST(VclPellixPlug, NoExceptionLeavesAnOperation) {
  RecordingHost host;
  host.Folder = "C:\\Host\\";
  auto plug = MakePlug(host, 1);
  EXPECT_EQ(plug->HostFolder(), "C:\\Host\\");
  std::vector<std::string> reported;
  Application().OnException = [&](TObject*, const std::exception& Error) {
    reported.emplace_back(Error.what());
  };
  TPellixPlug& face = *plug;
  EXPECT_EQ(face.Dispatcher(7, 0, 0), 7);
  plug->Fail = true;
  EXPECT_EQ(face.Dispatcher(7, 0, 0), 0);
  EXPECT_EQ(reported, std::vector<std::string>{"dispatch failed"});

  // A block that fails on the audio thread reports nothing and passes its input through.
  const float in[4] = {0.25f, -0.5f, 1, 2};
  float out[4] = {};
  // Two frames of two samples each. The body throws before it writes, so the zeros in out can only
  // have been replaced by the base.
  face.RenderEffect(in, out, 2);
  EXPECT_EQ(std::vector<float>(out, out + 4), std::vector<float>(in, in + 4));
  EXPECT_EQ(reported.size(), 1u);
  Application().OnException = nullptr;
}

TEST(PlayLock, TheRenderOnlyTriesItAndItsHolderMayNest) {
  StartPlugModule();
  ASSERT_TRUE(UseTryEnterCS());
  EXPECT_EQ(ModuleFolder().back(), '\\');
  TPlayLock lock;
  {
    const TPlayLockScope edit(lock);
    const TPlayLockTry again(lock);  // the same thread nests
    EXPECT_TRUE(again.Owns());
    // Starts as true so that only a refused try can make it false; the second try starts from
    // false for the same reason. It needs another thread, since the holder's own would nest, and
    // the join before the read lets a plain bool do.
    bool rendered = true;
    std::thread render([&] { rendered = TPlayLockTry(lock).Owns(); });
    render.join();
    EXPECT_FALSE(rendered);  // busy: the block skips playback instead of waiting
  }
  bool rendered = false;
  std::thread render([&] { rendered = TPlayLockTry(lock).Owns(); });
  render.join();
  EXPECT_TRUE(rendered);
}

// A control that records the pointer's coming and going.
class THoverProbe final : public TGraphicControl {
 public:
  std::vector<std::string> Log;

 protected:
  void MouseEnter() override { Log.emplace_back("enter"); }
  void MouseLeave() override { Log.emplace_back("leave"); }
};

TEST(VclPellixPlug, IdleTracksTheControlUnderThePointerUnlessADragHoldsIt) {
  RecordingHost host;
  auto plug = MakePlug(host, 1);
  TForm form;
  // Without a border the client area starts at the form's corner, so a screen point is 40 plus the
  // form's own coordinates: 40 + 20 falls in a, which spans 10 to 60 across, and 40 + 110 falls in
  // b.
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(40, 40, 200, 120);
  THoverProbe a, b;
  a.SetBounds(10, 10, 50, 40);
  a.SetHint("A|^dFirst");
  a.SetParent(&form);
  b.SetBounds(100, 10, 50, 40);
  b.SetHint("B|^^S^Second");
  b.SetParent(&form);
  form.Show();
  // No messages are dispatched in between: only the idle tick can see the pointer move.
  const auto idleAt = [&](int X, int Y) {
    SetCursorPos(X, Y);
    plug->Idle();
  };
  idleAt(40 + 20, 40 + 20);
  EXPECT_EQ(Application().MouseControl(), &a);
  ASSERT_FALSE(host.Hints.empty());
  EXPECT_EQ(host.Hints.back(), "1:^dFirst");
  idleAt(40 + 110, 40 + 20);
  EXPECT_EQ(Application().MouseControl(), &b);
  EXPECT_EQ(host.Hints.back(), "1:^^S^Second");
  EXPECT_EQ(a.Log, (std::vector<std::string>{"enter", "leave"}));

  // A drag holds the pointer: the hint and the hover stay where they were.
  SetCaptureControl(&b);
  const std::size_t hints = host.Hints.size();
  idleAt(40 + 20, 40 + 20);
  EXPECT_EQ(Application().MouseControl(), &b);
  EXPECT_EQ(host.Hints.size(), hints);
  SetCaptureControl(nullptr);

  // Off the plug-in's windows nothing is under the pointer.
  idleAt(600, 600);
  // The form ends at 240 by 160, so 600, 600 is outside it. The single enter and leave in b's log
  // also show that the tick during the drag sent neither.
  EXPECT_EQ(Application().MouseControl(), nullptr);
  EXPECT_EQ(b.Log, (std::vector<std::string>{"enter", "leave"}));
}

}  // namespace
}  // namespace orv
