// What every editor window of the process shares: the skin strips of the window's controls, the
// wallpaper, the menu of the two parameter buttons with the host's entries for them, and the drop
// target a drag-out registers. One instance lives from the first plug-in object until the last one
// goes, with the window layer. User-interface thread only.
#pragma once

#include <memory>

#include "platform/forms/drop_target.h"
#include "ui/graphics/dibmp.h"
#include "ui/menus/quick_menu.h"

namespace orv {

class TSynthResModule {
 public:
  TSynthResModule();
  ~TSynthResModule();
  TSynthResModule(const TSynthResModule&) = delete;
  TSynthResModule& operator=(const TSynthResModule&) = delete;

  TQuickPopupMenu WheelMenu;
  TQuickMenuItem* ResetMenu = nullptr;
  TDIBmpList PeakMeterIL;
  TDIBmpList MenuBtnsIL;
  TDIBmpList ShortcutBtnsIL;
  TDIBmpList LogoBtnIL;
  TDIBmpList LEDIL;
  TDIBmpList TransBtnsIL;
  TDIBmpList MuteBtnIL;
  TDIBmpList DigitsIL;
  // The record-mode selector's two grids, unselected then selected.
  TDIBmp RecModesGrid;
  TDropDummy DropDummy;

  // Null when neither the artwork file nor the built-in copy could be read.
  TDIBmp* Background() const { return Background_.get(); }

  void WheelMenuPopup();
  void ResetMenuClick();
  void EditEventsMenuClick(TObject& Sender);

 private:
  std::unique_ptr<TDIBmp> Background_;
};

// The process's instance, made on first use.
TSynthResModule& SynthResModule();
// Frees it; the window layer's shutdown at the last plug-in object calls it.
void FreeSynthResModule();

}  // namespace orv
