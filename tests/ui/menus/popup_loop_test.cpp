// The modal loop of an open menu, driven by real messages: clicks, keys, submenus, the wheel, closing,
// and menus or items that go away while the loop runs or while a click waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu_support.h"
#include "platform/forms/form.h"

namespace orv {
namespace {

using test::Do;
using test::TStep;

// Open, Recent > (a.wav, Older > (b.wav, c.wav)), a line, Quit; every click is logged by caption.
struct RecentMenu {
  // Fixed captions and a fixed shape, so that tests can count key presses: from a fresh menu two
  // Downs reach Recent, and in its submenu two more reach Older.
  TQuickPopupMenu Menu;
  std::vector<std::string> Clicks;
  // Set when a handler runs while a menu is still active; a click should come only after the loop
  // has ended.
  bool ClickedInsideLoop = false;
  // These point into the menu's item tree. A test that removes an item does not use its pointer
  // again.
  TQuickMenuItem* Open;
  TQuickMenuItem* Recent;
  TQuickMenuItem* A;
  TQuickMenuItem* Older;
  TQuickMenuItem* B;
  TQuickMenuItem* Quit;

  // Manual hotkeys leave the captions as written here, since the tests compare them letter by
  // letter.
  RecentMenu() {
    Menu.SetAutoHotkeys(maManual);
    Open = &Add(Menu.Items(), "&Open");
    Recent = &Add(Menu.Items(), "Recent");
    A = &Add(*Recent, "a.wav");
    Older = &Add(*Recent, "Older");
    B = &Add(*Older, "b.wav");
    Add(*Older, "c.wav");
    Add(Menu.Items(), "-");
    Quit = &Add(Menu.Items(), "Quit");
  }
  // The handler keeps a pointer to this object, so a RecentMenu has to stay where it was built;
  // the caption is copied into the handler.
  TQuickMenuItem& Add(TMenuItem& Parent, const std::string& Caption) {
    // Submenu items are clicked as they open; only the others are logged.
    return AddQuickMenuItem(Parent, -1, Caption, [this, Caption](TObject& Sender) {
      if (static_cast<TMenuItem&>(Sender).Count() > 0) return;
      // An active menu at this moment means that the click came from inside the loop.
      if (GetActivePopupMenu()) ClickedInsideLoop = true;
      Clicks.push_back(Caption);
    });
  }
  // Valid only while the menu is open, so the tests ask for it from inside a step.
  HWND First() { return Menu.Windows(0).Handle(); }
  // The window of the innermost open level. With no level open the index would be -1, so this too
  // belongs inside a step.
  HWND Deepest() { return Menu.Windows(Menu.WindowCount() - 1).Handle(); }
};

TEST(PopupLoop, AClickIsPostedAndRunsAfterTheMenuHasClosed) {
  RecentMenu m;
  test::RunScripted(m.Menu, 200, 200, {Do([&] { test::PostClickAt(m.Menu.Windows(0), *m.Quit); })});
  EXPECT_EQ(m.Menu.WindowCount(), 0);
  EXPECT_EQ(GetActivePopupMenu(), nullptr);
  // The loop has returned, but the click is still a message in the queue; the pump below delivers
  // it.
  EXPECT_TRUE(m.Clicks.empty());
  test::Pump();
  EXPECT_EQ(m.Clicks, std::vector<std::string>{"Quit"});
  EXPECT_FALSE(m.ClickedInsideLoop);
}

TEST(PopupLoop, KeysWalkOpenAndActivate) {
  RecentMenu m;
  // Leaves Open and Recent as the only items that can be clicked, so moving up from nothing lands
  // on Recent.
  m.Quit->SetEnabled(false);
  std::vector<std::string> hot;
  // Notes the hot item of the innermost level. As a step of its own it runs at a later idle than
  // the step that posted the key, when that key has been handled.
  const auto note = [&] {
    TMenuItem* item = m.Menu.Windows(m.Menu.WindowCount() - 1).HotItem();
    hot.push_back(item ? item->Caption() : "");
    return true;
  };
  test::RunScripted(
      m.Menu, 200, 200,
      {Do([&] { test::PostKey(m.First(), VK_UP); }), note,    // wraps to the last that can be clicked
       Do([&] { test::PostKey(m.First(), VK_DOWN); }), note,  // wraps round, skipping line and Quit
       Do([&] { test::PostKey(m.First(), VK_DOWN); }), note,
       Do([&] { test::PostKey(m.First(), VK_RIGHT); }),  // opens Recent at once
       [&] { return m.Menu.WindowCount() == 2; }, Do([&] { test::PostKey(m.Deepest(), VK_DOWN); }), note,
       Do([&] { test::PostKey(m.Deepest(), VK_LEFT); }),  // one level back
       [&] { return m.Menu.WindowCount() == 1; }, Do([&] { test::PostKey(m.First(), VK_UP); }), note,
       Do([&] { test::PostKey(m.First(), VK_RETURN); })});
  // The five notes in order: Up gives Recent, Down wraps to &Open, Down gives Recent again, Down
  // in the submenu gives a.wav, and Up after returning gives &Open.
  EXPECT_EQ(hot, (std::vector<std::string>{"Recent", "&Open", "Recent", "a.wav", "&Open"}));
  test::Pump();
  EXPECT_EQ(m.Clicks, std::vector<std::string>{"&Open"});
}

TEST(PopupLoop, SelectByKey) {
  struct Case {
    std::vector<std::string> Captions;
    std::string Keys;
    std::vector<std::string> Hot;  // after each key
    std::string Clicked;
  };
  // Hot is empty where the key activates an item: the menu closes before the noting step gets its
  // turn. A key that matches nothing leaves the menu open with no hot item, which is noted as an
  // empty string.
  const Case cases[] = {
      {{"&Open", "Options"}, "O", {}, "&Open"},                         // an accelerator acts at once
      {{"Save", "Send", "Quit"}, "SSS", {"Save", "Send", "Save"}, ""},  // first letters cycle
      {{"Save", "Quit"}, "S", {}, "Save"},                              // the only match acts
      {{"Save", "Send"}, "X", {""}, ""},
  };
  for (const Case& c : cases) {
    TQuickPopupMenu menu;
    menu.SetAutoHotkeys(maManual);
    std::string clicked;
    for (const std::string& caption : c.Captions)
      AddQuickMenuItem(menu.Items(), -1, caption, [&clicked, caption](TObject&) { clicked = caption; });
    std::vector<std::string> hot;
    std::vector<TStep> steps;
    // The virtual key code of a letter is its upper case ASCII code, so the characters in Keys can
    // be posted as they are.
    for (const char key : c.Keys) {
      steps.push_back(
          Do([&menu, key] { test::PostKey(menu.Windows(0).Handle(), static_cast<WPARAM>(key)); }));
      // The window is looked up only while one is open, since the key before may have closed the
      // menu.
      steps.emplace_back([&] {
        TMenuItem* item = menu.WindowCount() ? menu.Windows(0).HotItem() : nullptr;
        hot.push_back(item && menu.Running() ? item->Caption() : "");
        return true;
      });
    }
    test::RunScripted(menu, 300, 300, steps);
    // Delivers the click that waits in the queue, before the caption is compared.
    test::Pump();
    EXPECT_EQ(hot, c.Hot) << c.Keys;
    EXPECT_EQ(clicked, c.Clicked) << c.Keys;
  }
}

// Injects the button at the pointer's position through the system's input, so that
// GetAsyncKeyState sees it held; a posted message would not change that state.
void SendButton(DWORD Flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = Flags;
  SendInput(1, &input, sizeof(input));
}

TEST(PopupLoop, AMenuOpenedByARightPressIgnoresThatPressesRelease) {
  RecentMenu m;
  // The pointer rests where the first item will show.
  SetCursorPos(215, 212);
  // The button is really down when the menu opens, and its release follows inside the loop.
  SendButton(MOUSEEVENTF_RIGHTDOWN);
  test::Pump();
  // The high bit tells that the button is down now. Without it the injected press never arrived,
  // and there would be nothing to test.
  if (!(GetAsyncKeyState(VK_RBUTTON) & 0x8000)) GTEST_SKIP() << "the system takes no injected input";
  DWORD released = 0;
  bool openAfterRelease = false;
  test::RunScripted(
      m.Menu, 200, 200,
      {Do([&] {
         SendButton(MOUSEEVENTF_RIGHTUP);
         // Starts the 100 ms wait of the next step, which gives the injected release time to
         // arrive before the menu is checked.
         released = GetTickCount();
       }),
       [&] { return GetTickCount() - released > 100; }, Do([&] { openAfterRelease = m.Menu.Running(); }),
       Do([&] { test::PostClickAt(m.Menu.Windows(0), *m.Quit); })});
  // The pointer leaves, so that it hovers over no later test's menu.
  SetCursorPos(1590, 990);
  test::Pump();
  EXPECT_TRUE(openAfterRelease);
  // The pointer rested on Open during the release, so a log with Quit alone also shows that the
  // release clicked nothing.
  EXPECT_EQ(m.Clicks, std::vector<std::string>{"Quit"});
}

TEST(PopupLoop, EscapeAltAndFarClicksClose) {
  struct Case {
    const char* Name;
    std::function<void(RecentMenu&)> Post;
  };
  const Case cases[] = {
      {"escape", [](RecentMenu& m) { test::PostKey(m.First(), VK_ESCAPE); }},
      {"alt",
       [](RecentMenu& m) {
         // Bit 29 marks the Alt key as held and the low 1 is the repeat count; the key-up adds the
         // two top bits that mark a release.
         PostMessageW(m.First(), WM_SYSKEYDOWN, VK_MENU, 1 | 1 << 29);
         PostMessageW(m.First(), WM_SYSKEYUP, VK_MENU, 1 | 1 << 29 | 0xC0000000);
       }},
      {"middle button",
       [](RecentMenu& m) {
         test::PostMouse(m.First(), WM_MBUTTONUP, TPoint{5, 5});
       }},
      {"non-client press", [](RecentMenu& m) { PostMessageW(m.First(), WM_NCLBUTTONDOWN, HTCAPTION, 0); }},
  };
  for (const Case& c : cases) {
    RecentMenu m;
    // The script has one step, and the next idle would close the menu by force. True therefore
    // means that the posted message closed it first.
    EXPECT_TRUE(test::RunScripted(m.Menu, 200, 200, {Do([&] { c.Post(m); })})) << c.Name;
    test::Pump();
    EXPECT_TRUE(m.Clicks.empty()) << c.Name;
  }
}

TEST(PopupLoop, APressOutsideClosesAndReachesTheControlUnderThePointer) {
  TForm form;
  // Without a border the client area starts at the form's own corner, 700,600, which makes the
  // expected point easy to work out.
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(700, 600, 200, 150);
  int presses = 0;
  TPoint where;
  form.OnMouseDown = [&](TObject&, TMouseButton, TShiftState, int X, int Y) {
    ++presses;
    where = TPoint{X, Y};
  };
  form.Show();
  test::Pump();
  RecentMenu m;
  test::RunScripted(
      m.Menu, 100, 100, {Do([&] {
        // The point lies over the form, far from every menu window.
        RECT r{};
        GetWindowRect(m.First(), &r);
        // The message carries coordinates relative to the menu window: with its left edge at 100,
        // 750 becomes 650, far outside it. On the screen the point is 750,650.
        test::PostMouse(m.First(), WM_LBUTTONDOWN, TPoint{750 - r.left, 650 - r.top}, MK_LBUTTON);
      })});
  EXPECT_EQ(m.Menu.WindowCount(), 0);
  test::Pump();
  EXPECT_EQ(presses, 1);
  // Screen point 750,650 less the form's corner 700,600, so the press was translated into the
  // form's own coordinates.
  EXPECT_EQ(where, (TPoint{50, 50}));
  EXPECT_TRUE(m.Clicks.empty());
}

TEST(PopupLoop, HoverOpensAndClosesSubmenusAfterTheirDelays) {
  RecentMenu m;
  DWORD opened = 0;
  // Taken before the menu opens, so the measured time can only be longer than the hover itself.
  const DWORD start = GetTickCount();
  test::RunScripted(
      m.Menu, 200, 200,
      {Do([&] { test::PostMouse(m.First(), WM_MOUSEMOVE, test::ItemCentre(m.Menu.Windows(0), *m.Recent)); }),
       [&] {
         // Polled at each idle until the submenu appears, and only then is the time taken.
         if (m.Menu.WindowCount() < 2) return false;
         opened = GetTickCount();
         return true;
       },
       Do([&] { test::PostMouse(m.First(), WM_MOUSEMOVE, test::ItemCentre(m.Menu.Windows(0), *m.Open)); }),
       [&] { return m.Menu.WindowCount() == 1; }});
  // The 20 ms of slack allow for the coarse steps of GetTickCount, commonly 10 to 16 ms.
  EXPECT_GE(opened - start, SubmenuDelay - 20);
  EXPECT_TRUE(m.Clicks.empty());
}

TEST(PopupLoop, ParentLevelsFadeWithTheHoverWindow) {
  RecentMenu m;
  std::vector<int> blends;
  test::RunScripted(m.Menu, 200, 200,
                    {Do([&] {
                       test::PostKey(m.First(), VK_DOWN);
                       test::PostKey(m.First(), VK_DOWN);
                       test::PostKey(m.First(), VK_RIGHT);
                     }),
                     [&] { return m.Menu.WindowCount() == 2; }, Do([&] {
                       test::PostKey(m.Deepest(), VK_DOWN);
                       test::PostKey(m.Deepest(), VK_DOWN);
                       test::PostKey(m.Deepest(), VK_RIGHT);
                     }),
                     [&] { return m.Menu.WindowCount() == 3; }, Do([&] {
                       // Item 1 of Older is c.wav. The pointer has to move over the innermost
                       // window to make it the hover window, which the next step waits for.
                       test::PostMouse(m.Deepest(), WM_MOUSEMOVE,
                                       test::ItemCentre(m.Menu.Windows(2), m.B->Parent()->Items(1)));
                     }),
                     [&] { return m.Menu.HoverWindow() == &m.Menu.Windows(2); }, Do([&] {
                       for (int i = 2; i >= 0; --i) blends.push_back(m.Menu.Windows(i).Blend());
                       // The path to the open submenu stays lit.
                       EXPECT_EQ(m.Menu.Windows(0).HotItem(), m.Recent);
                       EXPECT_EQ(m.Menu.Windows(1).HotItem(), m.Older);
                     })});
  // Listed from the innermost level outwards; each parent is 22 lower than its child: 251, 229,
  // 207.
  EXPECT_EQ(blends, (std::vector<int>{251, 229, 207}));
}

TEST(PopupLoop, ADoubleClickOnASubmenuRunsItsDefaultItem) {
  RecentMenu m;
  // b.wav sits in Older, which is still closed when it is double-clicked, so the default item runs
  // without its level being opened first.
  m.B->SetDefault(true);
  test::RunScripted(m.Menu, 200, 200,
                    {Do([&] { test::PostKey(m.First(), VK_DOWN); }), Do([&] {
                       test::PostKey(m.First(), VK_DOWN);
                       test::PostKey(m.First(), VK_RIGHT);
                     }),
                     [&] { return m.Menu.WindowCount() == 2; }, Do([&] {
                       const TPoint p = test::ItemCentre(m.Menu.Windows(1), *m.Older);
                       // With two levels open the deepest window is the one that the point was
                       // computed for.
                       test::PostMouse(m.Deepest(), WM_LBUTTONDBLCLK, p, MK_LBUTTON);
                     })});
  test::Pump();
  EXPECT_EQ(m.Clicks, std::vector<std::string>{"b.wav"});
}

TEST(PopupLoop, TheWheelScrollsColumnsAndKeysFollowTheHotItem) {
  TQuickPopupMenu menu;
  for (int i = 0; i < 120; ++i)
    AddQuickMenuItem(menu.Items(), -1, "A rather long menu entry number " + std::to_string(i), nullptr);
  // Tall items make many columns, so there is something to scroll. The first step restores the
  // value once the window has been laid out.
  DefaultMenuProp().ItemExtraHeight = 100;
  // Starts at -1, so that a step that never ran differs from a scroll offset of 0.
  int wheeled = -1;
  int afterKeys = -1;
  test::RunScripted(menu, 10, 10,
                    {Do([&] {
                       DefaultMenuProp().ItemExtraHeight = 5;
                       RECT r{};
                       GetWindowRect(menu.Windows(0).Handle(), &r);
                       // Unlike the other mouse messages, the wheel carries screen coordinates,
                       // hence the window's corner is added. The delta is a signed high word;
                       // negative means turned towards the user.
                       PostMessageW(menu.Windows(0).Handle(), WM_MOUSEWHEEL,
                                    MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                                    MAKELPARAM(r.left + 20, r.top + 20));
                     }),
                     Do([&] { wheeled = menu.Windows(0).ScrollOffset(); }), Do([&] {
                       // Puts the hot item back in the first column, from where Left wraps round
                       // to the last one.
                       menu.Windows(0).SelectItem(&menu.Items().Items(0), true, true);
                       test::PostKey(menu.Windows(0).Handle(), VK_LEFT);  // into the last column
                     }),
                     Do([&] { afterKeys = menu.Windows(0).ScrollOffset(); })});
  // Repeated in case the step that restores it never ran.
  DefaultMenuProp().ItemExtraHeight = 5;
  // One notch scrolls by as many pixels as its delta, 120.
  EXPECT_EQ(wheeled, WHEEL_DELTA);
  EXPECT_GT(afterKeys, WHEEL_DELTA);
}

TEST(PopupLoop, ASubmenuOfAnotherMenuShowsOnItsOwn) {
  RecentMenu other;
  TQuickPopupMenu menu;
  int popups = 0;
  // The event is set on the menu that owns the item, not on the one that shows it, and has to fire
  // there once.
  other.Menu.OnPopup = [&](TObject&) { ++popups; };
  int shown = 0;
  test::RunScripted(menu, 200, 200, {Do([&] {
                      // The level shown is Recent itself, with its two items a.wav and Older.
                      shown = menu.Windows(0).MenuItem().Count();
                      test::PostClickAt(menu.Windows(0), *other.A);
                    })},
                    other.Recent);
  test::Pump();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(other.Clicks, std::vector<std::string>{"a.wav"});

  // A disabled item does not open.
  other.Recent->SetEnabled(false);
  bool ran = false;
  // The step would set the flag at the first idle, so a flag still false means that the loop never
  // got that far.
  test::RunScripted(menu, 200, 200, {Do([&] { ran = true; })}, other.Recent);
  EXPECT_FALSE(ran);
}

TEST(PopupLoop, HelpComesFromTheHotItemOrItsParentsAndHintsFollowIt) {
  struct Case {
    int ItemContext, ParentContext, MenuContext;
    bool Select;
    int Expected;
  };
  // A context of 0 means none, and the search moves outwards from the hot item to the level's item
  // and then to the menu: 0, 7, 9 gives 7, and 0, 0, 9 gives 9.
  const Case cases[] = {
      {3, 7, 9, true, 3}, {0, 7, 9, true, 7},
      {0, 0, 9, true, 9}, {3, 7, 9, false, 7},  // without a hot item the level's own item counts first
      {0, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    RecentMenu m;
    m.Recent->SetHelpContext(c.ParentContext);
    m.A->SetHelpContext(c.ItemContext);
    // The part after the bar is the long hint, and that is what the application shows while the
    // item is hot.
    m.A->SetHint("Recent|Opens a.wav again");
    m.Menu.SetHelpContext(c.MenuContext);
    int helped = 0;
    Application().OnHelp = [&](int Context) { helped = Context; };
    std::string hint;
    test::RunScripted(m.Menu, 200, 200,
                      {Do([&] {
                         test::PostKey(m.First(), VK_DOWN);
                         test::PostKey(m.First(), VK_DOWN);
                         test::PostKey(m.First(), VK_RIGHT);
                       }),
                       [&] { return m.Menu.WindowCount() == 2; }, Do([&] {
                         // Left out, the submenu stays open with no hot item, and the item's own
                         // context must not count.
                         if (c.Select) test::PostKey(m.Deepest(), VK_DOWN);
                       }),
                       Do([&] {
                         hint = Application().Hint();
                         // The empty step after this one gives the loop another round to handle F1
                         // before the script closes the menu.
                         test::PostKey(m.Deepest(), VK_F1);
                       }),
                       Do([] {})});
    // The handler refers to a local of this round, so it is taken off before that goes out of
    // scope.
    Application().OnHelp = nullptr;
    EXPECT_EQ(helped, c.Expected) << c.ItemContext << " " << c.Select;
    if (c.Select) {
      EXPECT_EQ(hint, "Opens a.wav again");
    }
  }
}

// --- going away -------------------------------------------------------------------------------------

TEST(PopupLoopTeardown, AMenuDestroyedWhileItsLoopRunsClosesAndReturns) {
  auto m = std::make_unique<RecentMenu>();
  HWND first = nullptr;
  std::vector<TStep> steps{Do([&] {
                             // Kept aside, because the menu can no longer be asked for its window
                             // once it is gone.
                             first = m->First();
                             test::PostKey(first, VK_DOWN);
                           }),
                           Do([&] { m.reset(); })};
  std::size_t next = 0;
  Application().OnIdle = [&](TObject&, bool& Done) {
    Done = false;
    // After the two steps nothing closes the menu from here, so the loop has to end because its
    // menu was destroyed.
    if (next < steps.size()) steps[next++]();
  };
  // The menu is destroyed inside this call, which still has to return normally.
  m->Menu.Popup(200, 200);
  Application().OnIdle = nullptr;
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(GetActivePopupMenu(), nullptr);
  test::Pump();
  EXPECT_FALSE(IsWindow(first));
  // A new menu opens and runs as usual afterwards.
  RecentMenu again;
  test::RunScripted(again.Menu, 200, 200,
                    {Do([&] { test::PostClickAt(again.Menu.Windows(0), *again.Open); })});
  test::Pump();
  EXPECT_EQ(again.Clicks, std::vector<std::string>{"&Open"});
}

TEST(PopupLoopTeardown, ItemsDestroyedWhileShownCloseTheMenu) {
  struct Case {
    const char* Name;
    std::function<void(RecentMenu&)> Destroy;
  };
  // With three levels open, Quit is an item of the first, Older is the item whose children fill
  // the third, and Recent is the one whose children fill the second.
  const Case cases[] = {
      {"a shown item", [](RecentMenu& m) { m.Menu.Items().Remove(*m.Quit); }},
      {"the opened submenu", [](RecentMenu& m) { m.Recent->Remove(*m.Older); }},
      {"the root of a level", [](RecentMenu& m) { m.Menu.Items().Remove(*m.Recent); }},
  };
  for (const Case& c : cases) {
    RecentMenu m;
    // True only if the removal itself closed the menu, before the next idle would have forced it.
    const bool closed =
        test::RunScripted(m.Menu, 200, 200,
                          {Do([&] {
                             test::PostKey(m.First(), VK_DOWN);
                             test::PostKey(m.First(), VK_DOWN);
                             test::PostKey(m.First(), VK_RIGHT);
                           }),
                           [&] { return m.Menu.WindowCount() == 2; }, Do([&] {
                             test::PostKey(m.Deepest(), VK_DOWN);
                             test::PostKey(m.Deepest(), VK_DOWN);
                             test::PostKey(m.Deepest(), VK_RIGHT);
                           }),
                           [&] { return m.Menu.WindowCount() == 3; }, Do([&] { c.Destroy(m); })});
    EXPECT_TRUE(closed) << c.Name;
    EXPECT_EQ(m.Menu.WindowCount(), 0) << c.Name;
    // Whatever is still queued for the closed windows is delivered now and must not end in a
    // click.
    test::Pump();
    EXPECT_TRUE(m.Clicks.empty()) << c.Name;
  }
}

TEST(PopupLoopTeardown, AWaitingClickGoesNowhereOnceItsItemOrMenuIsGone) {
  // The item goes.
  {
    RecentMenu m;
    test::RunScripted(m.Menu, 200, 200, {Do([&] { test::PostClickAt(m.Menu.Windows(0), *m.Quit); })});
    // The loop has ended with the click still queued; the item goes before the pump can deliver
    // it.
    m.Menu.Items().Remove(*m.Quit);
    test::Pump();
    EXPECT_TRUE(m.Clicks.empty());
  }
  // The menu goes, while the item, which belongs to someone else, lives on.
  TMenuItem kept("Kept");
  int keptClicks = 0;
  kept.OnClick = [&](TObject&) { ++keptClicks; };
  {
    TQuickPopupMenu menu;
    menu.Items().Add(kept);
    test::RunScripted(menu, 200, 200, {Do([&] { test::PostClickAt(menu.Windows(0), kept); })});
    // Taken out while the menu still exists, so the menu is destroyed without this item in its
    // tree.
    menu.Items().Remove(kept);
  }
  test::Pump();
  EXPECT_EQ(keptClicks, 0);
}

TEST(PopupLoopTeardown, ASubmenuThatFillsItselfMayDestroyTheMenu) {
  auto m = std::make_unique<RecentMenu>();
  // Replaces the logging handler. An item with a submenu is clicked as it opens, so the menu is
  // destroyed in the middle of opening a level, and with it the item whose handler is running.
  m->Recent->OnClick = [&](TObject&) { m.reset(); };
  HWND first = nullptr;
  std::size_t step = 0;
  Application().OnIdle = [&](TObject&, bool& Done) {
    Done = false;
    if (step++ == 0) {
      first = m->First();
      test::PostKey(first, VK_DOWN);
      test::PostKey(first, VK_DOWN);
      test::PostKey(first, VK_RIGHT);
    } else if (m && step > 2000) {
      CloseActivePopupMenu();
    }
  };
  m->Menu.Popup(200, 200);
  Application().OnIdle = nullptr;
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(GetActivePopupMenu(), nullptr);
  test::Pump();
}

// `OnPopup` may show the menu narrowed to one submenu; a menu shown from a given item keeps that one,
// and a narrowing asked for once is not kept for the next time.
TEST(PopupLoop, OnPopupNarrowsAMenuShownWhole) {
  RecentMenu m;
  struct Case {
    bool Narrow;
    TMenuItem* From;
    TMenuItem* Shown;
  };
  // The order counts, because all three rows use the same menu: the last asks for no narrowing and
  // must show the whole menu, although the rows before it asked for Older.
  const Case cases[] = {
      {true, nullptr, m.Older}, {true, m.Recent, m.Recent}, {false, nullptr, &m.Menu.Items()}};
  for (const Case& c : cases) {
    // Runs as the menu pops up, before the step reads which item the first level shows.
    m.Menu.OnPopup = [&m, &c](TObject&) {
      if (c.Narrow) m.Menu.NarrowTo(*m.Older);
    };
    TMenuItem* shown = nullptr;
    // The level's item is read while the loop runs, as the window is gone afterwards.
    test::RunScripted(m.Menu, 100, 100, {Do([&] { shown = &m.Menu.Windows(0).MenuItem(); })}, c.From);
    EXPECT_EQ(shown, c.Shown);
  }
}

}  // namespace
}  // namespace orv
