// Menus as data: a row per item, which one loop turns into `TQuickMenuItem`s of the editor frame's
// menus with their captions, tags, shortcuts, checks and handlers. User-interface thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/frame/env_editor.h"

namespace orv {

using TMenuRowFlags = std::uint8_t;
inline constexpr TMenuRowFlags mrDefault = 1 << 0;    // the submenu's default item
inline constexpr TMenuRowFlags mrRadio = 1 << 1;      // a radio item of the row's group
inline constexpr TMenuRowFlags mrAutoCheck = 1 << 2;  // checks and unchecks itself when clicked
inline constexpr TMenuRowFlags mrChecked = 1 << 3;    // checked from the start
inline constexpr TMenuRowFlags mrHidden = 1 << 4;     // not shown; its shortcut still works
inline constexpr TMenuRowFlags mrDisabled = 1 << 5;

using TMenuClick = void (TMEnvEditor::*)(TMenuItem& Sender);

struct TMenuRow {
  // The frame's member that keeps the item, or null.
  TQuickMenuItem* TMEnvEditor::*Item = nullptr;
  // "-" is a line, "-" and a text a titled line.
  std::string_view Caption;
  int Tag = 0;
  // As `TextToShortCut` reads it ("Ctrl+Alt+V"); empty for none.
  std::string_view ShortCut;
  TMenuClick Click = nullptr;
  TMenuRowFlags Flags = 0;
  std::string_view Hint;
  int GroupIndex = 0;
};

// Appends an item per row to Parent and returns the last one made (null for no rows).
TQuickMenuItem* AddMenuRows(TMEnvEditor& Editor, TMenuItem& Parent, std::span<const TMenuRow> Rows);

}  // namespace orv
