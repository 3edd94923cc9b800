// The undo items of the "Edit" submenu: undo (which redoes right after an undo), one more step
// back, the history to jump to any step, and the switch that keeps no audio copies of large samples.
// The ring itself is the frame core's.
#include <windows.h>

#include <array>
#include <cmath>
#include <string>

#include "editor/commands/menu_table.h"

namespace orv {
namespace {

constexpr double SecondsPerDay = 86400;

// A time of day (a fraction of a day) in the user's long time format.
std::string LongTimeText(double TimeOfDay) {
  const int seconds =
      static_cast<int>(std::lround(TimeOfDay * SecondsPerDay)) % static_cast<int>(SecondsPerDay);
  SYSTEMTIME time{};
  time.wHour = static_cast<WORD>(seconds / 3600);
  time.wMinute = static_cast<WORD>(seconds / 60 % 60);
  time.wSecond = static_cast<WORD>(seconds % 60);
  std::array<char, 64> text{};
  if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, text.data(), static_cast<int>(text.size())) <= 0)
    return {};
  return text.data();
}

// Fills the history submenu, oldest first, the current state its default entry.
void FillUndoHistory(TMEnvEditor& Editor, TMenuItem& Menu, bool Titled) {
  Menu.Clear();
  if (Titled) AddQuickMenuItem(Menu, Menu.Count(), "-Undo history", {});
  for (const TMEnvEditor::TUndoHistoryEntry& entry : Editor.GetUndoHistory()) {
    TQuickMenuItem& item = AddQuickMenuItem(Menu, Menu.Count(), entry.Caption, [&Editor](TObject& Item) {
      Editor.UndoHistItemClick(static_cast<TMenuItem&>(Item));
    });
    item.Flags |= qmfNormalCaption;
    item.SetTag(entry.Back);
    item.SetHint("|^^" + LongTimeText(entry.Time) + "^" + entry.Caption);
    item.SetDefault(entry.Default);
  }
}

}  // namespace

void TMEnvEditor::UpdateUndoMenu() {
  std::string undoText, backText;
  GetUndoCaptions(undoText, backText);
  if (UndoMenu) {
    UndoMenu->SetCaption(undoText.empty() ? "Undo" : undoText);
    UndoMenu->SetEnabled(!undoText.empty());
  }
  if (UndoBackMenu) {
    UndoBackMenu->SetCaption(backText);
    UndoBackMenu->SetVisible(!backText.empty());
  }
  if (NoAudioUndoMenu) NoAudioUndoMenu->SetChecked(NoAudioUndo);
  // Entries now, so that the item opens as a submenu; they are made again when it opens.
  if (UndoHistMenu) FillUndoHistory(*this, *UndoHistMenu, false);
  // The gradient switch travels with the undo items into the envelope menu of a map editor.
  if (ViewGradientMenu) {
    ViewGradientMenu->SetChecked(ViewGradient);
    ViewGradientMenu->SetVisible(Axes[TimeAxis].Kind != AxisKindNoGrid);
  }
}

void TMEnvEditor::UndoMenuClick(TMenuItem& Sender) {
  (void)Sender;
  std::string undoText, backText;
  GetUndoCaptions(undoText, backText);
  // With nothing to undo no update opens: the owner's playback runs on undisturbed.
  if (!undoText.empty()) Undo();
}

void TMEnvEditor::UndoBackMenuClick(TMenuItem& Sender) {
  (void)Sender;
  // The caption may be stale when a shortcut reaches the item: the history decides.
  std::string undoText, backText;
  GetUndoCaptions(undoText, backText);
  if (!backText.empty())
    UndoTo(UndoPos + 1);
  else if (!undoText.empty())
    Undo();
}

void TMEnvEditor::UndoHistMenuClick(TMenuItem& Sender) {
  // Opened on its own, from the window's undo button, the list says what it is.
  const TQuickPopupMenu* active = GetActivePopupMenu();
  FillUndoHistory(*this, Sender, active == &WAVOptionsMenu && active->WindowCount() == 0);
}

void TMEnvEditor::UndoHistItemClick(TMenuItem& Sender) { UndoTo(static_cast<int>(Sender.Tag())); }

void TMEnvEditor::NoAudioUndoMenuClick(TMenuItem& Sender) { SetNoAudioUndo(Sender.Checked()); }

}  // namespace orv
