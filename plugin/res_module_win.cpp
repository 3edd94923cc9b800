/*
 * Builds the shared skin strips, wallpaper and parameter menu on the first SynthResModule call and
 * frees them at application shutdown. The menu serves whichever control popped it: each handler
 * asks WheelMenu for that control, finds its plug-in through the editor form, and uses the
 * control's tag as the parameter index. Handlers do nothing when the popping control is not a
 * TCustomSelector.
 */
#include <array>
#include <exception>
#include <memory>
#include <string>

#include "audio/sample/wav_sample.h"
#include "platform/forms/application.h"
#include "platform/forms/win_text.h"
#include "plugin/editor_form.h"
#include "plugin/plug_module.h"
#include "plugin/res_module.h"
#include "plugin/test_plug.h"

namespace orv {
namespace {

constexpr const char* ArtworkFolder = "Artwork\\";
constexpr const char* BackgroundFile = "Back.bmp";
constexpr TColor MenuTint = 0xC4BBB6;
// The two entries every parameter menu keeps above the host's.
constexpr int KeptEntries = 2;

std::unique_ptr<TSynthResModule>& Instance() {
  // Built on the first call, so no other static's initialisation order matters. The pointer is
  // returned by reference so that callers can fill and reset it.
  static std::unique_ptr<TSynthResModule> instance;
  return instance;
}

void LoadStrip(TDIBmp& Strip, const char* Resource, int Frames) {
  Strip.LoadFromResourceName(Resource);
  Strip.SetILCount(Frames);
}

// The control that popped the menu, when it is one of ours.
TCustomSelector* PoppingControl(const TQuickPopupMenu& Menu) {
  return dynamic_cast<TCustomSelector*>(Menu.PopupComponent());
}

}  // namespace

TSynthResModule::TSynthResModule() {
  struct TStrip {
    TDIBmpList* List;
    const char* Resource;
    int Frames;
    int Width;
    int Height;
  };
  const std::array<TStrip, 8> strips = {{{&PeakMeterIL, "PEAKMETER", 2, 6, 110},
                                         {&MenuBtnsIL, "MENUBUTTONS", 18, 26, 28},
                                         {&ShortcutBtnsIL, "SHORTCUTBUTTONS", 30, 33, 33},
                                         {&LogoBtnIL, "LOGOBUTTON", 2, 99, 28},
                                         {&LEDIL, "LED", 2, 7, 7},
                                         {&TransBtnsIL, "TRANSPORTBUTTONS", 6, 29, 27},
                                         {&MuteBtnIL, "WINDOWTOGGLES", 8, 15, 15},
                                         {&DigitsIL, "RECORDDIGITS", 11, 6, 9}}};
  for (const TStrip& s : strips) {
    LoadStrip(s.List->Glyph(), s.Resource, s.Frames);
    s.List->DefaultWidth = s.Width;
    s.List->DefaultHeight = s.Height;
  }
  LoadStrip(RecModesGrid, "RECORDMODES", 1);

  // The artwork beside the library may be replaced by the user; without it the built-in copy serves.
  auto background = std::make_unique<TDIBmp>();
  const std::string& folder = ModuleFolder();
  if (!folder.empty()) {
    try {
      background->LoadFromFile(folder + ArtworkFolder + BackgroundFile);
    } catch (const std::exception&) {
      // A failed load may leave the bitmap half filled; a fresh one lets the Empty test below
      // choose the built-in copy.
      background = std::make_unique<TDIBmp>();  // missing or unreadable: as if there were none
    }
  }
  if (background->Empty()) LoadStrip(*background, "EDITORBACK", 1);
  if (!background->Empty()) Background_ = std::move(background);

  // The menu look and the WAV options below live outside this object, and its destructor does not
  // put them back.
  DefaultMenuProp().Colorize(MenuTint);
  // The channel counts and formats that the WAV layer accepts: those the editor and playback handle.
  WAVLoadOptions.AcceptedChannels = ChannelBit(1) | ChannelBit(2);
  WAVLoadOptions.AcceptedFormats = FormatBit(sfInt16) | FormatBit(sfFloat32);
  WheelMenu.SetAutoHotkeys(maManual);
  WheelMenu.SetAutoLineReduction(maManual);
  WheelMenu.OnPopup = [this](TObject&) { WheelMenuPopup(); };
  // Reset at 0 and the separator at 1 are the entries KeptEntries counts; adding another fixed
  // entry means raising that constant too.
  ResetMenu = &AddQuickMenuItem(WheelMenu.Items(), 0, "&Reset", [this](TObject&) { ResetMenuClick(); });
  AddQuickMenuItem(WheelMenu.Items(), 1, "-", {});
  DropDummy.SetDragTypes(DROPEFFECT_NONE);
}

// The body runs before the members are destroyed, so DropDummy is still whole when it unregisters.
TSynthResModule::~TSynthResModule() { DropDummy.Unregister(); }

// Refills the menu at each popup, because the same menu serves different controls and plug-in
// instances.
void TSynthResModule::WheelMenuPopup() {
  TCustomSelector* control = PoppingControl(WheelMenu);
  if (!control) return;
  WheelMenu.Items().SetTag(control->Tag());
  if (TTestPlug* plug = TSynthEditorForm::PlugOfControl(*control))
    plug->FillParamMenu(
        WheelMenu.Items(), static_cast<int>(control->Tag()),
        [this](TObject& Sender) { EditEventsMenuClick(Sender); }, KeptEntries);
}

void TSynthResModule::ResetMenuClick() {
  if (TCustomSelector* control = PoppingControl(WheelMenu)) control->ResetToDefault();
}

// Tells the host which parameter is meant by the control's tag and which entry was clicked by the
// item's tag.
void TSynthResModule::EditEventsMenuClick(TObject& Sender) {
  TCustomSelector* control = PoppingControl(WheelMenu);
  auto* item = dynamic_cast<TMenuItem*>(&Sender);
  if (!control || !item) return;
  if (TTestPlug* plug = TSynthEditorForm::PlugOfControl(*control))
    plug->Host().Dispatcher(plug->Tag, HD_ParamMenuClick, static_cast<TPlugWord>(control->Tag()),
                            static_cast<TPlugWord>(item->Tag()));
}

TSynthResModule& SynthResModule() {
  auto& instance = Instance();
  if (!instance) {
    // Shutdown is registered only after construction succeeds, once per instance; if the
    // constructor throws, the pointer stays null and the next call tries again.
    instance = std::make_unique<TSynthResModule>();
    // It goes with the window layer, which the last plug-in object shuts down.
    Application().AtShutdown([] { FreeSynthResModule(); });
  }
  return *instance;
}

void FreeSynthResModule() { Instance().reset(); }

}  // namespace orv
