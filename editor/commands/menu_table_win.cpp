/*
 * Turns each row of a menu table into one item at the end of the parent menu, in table order, and
 * stores the item's address in the frame member the row names, so that other code can reach it
 * later.
 */
#include <string>

#include "editor/commands/menu_table.h"
#include "platform/forms/keys.h"

namespace orv {

TQuickMenuItem* AddMenuRows(TMEnvEditor& Editor, TMenuItem& Parent, std::span<const TMenuRow> Rows) {
  TQuickMenuItem* last = nullptr;
  for (const TMenuRow& row : Rows) {
    TNotifyEvent onClick;
    if (row.Click) {
      // The handler copies the member pointer out of the row but only refers to the editor, which
      // must outlive the item.
      onClick = [&Editor, click = row.Click](TObject& Sender) {
        (Editor.*click)(static_cast<TMenuItem&>(Sender));
      };
    }
    TQuickMenuItem& item =
        AddQuickMenuItem(Parent, Parent.Count(), std::string(row.Caption), std::move(onClick));
    item.SetTag(row.Tag);
    if (!row.ShortCut.empty()) item.SetShortCut(TextToShortCut(row.ShortCut));
    if (!row.Hint.empty()) item.SetHint(std::string(row.Hint));
    item.SetDefault((row.Flags & mrDefault) != 0);
    item.SetAutoCheck((row.Flags & mrAutoCheck) != 0);
    if (row.Flags & mrRadio) {
      item.SetGroupIndex(row.GroupIndex);
      item.SetRadioItem(true);
    }
    item.SetChecked((row.Flags & mrChecked) != 0);
    if (row.Flags & mrHidden) {
      item.SetVisible(false);
      item.Flags |= qmfClickIfInvisible;
    }
    item.SetEnabled((row.Flags & mrDisabled) == 0);
    if (row.Item) Editor.*row.Item = &item;
    last = &item;
  }
  return last;
}

}  // namespace orv
